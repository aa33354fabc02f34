/*
 * Checks the mapping between JSON text and structs that describe themselves through a static
 * JsonFields table, in both directions, and the insertion-ordered map it can fill. A read returns
 * a result that converts to true on success and gives access to the value; on failure it carries
 * the resource name, the path of the member and the problem. Unknown members do not fail a read
 * but are listed in the result. Sample and Inner serve most tests, with defaults that let a kept
 * value be told apart from a read one.
 */
#include "engine/json/json_mapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using escape::json::JsonMapper;
using escape::json::OrderedMap;
namespace json = escape::json;

// The values are written out because JSON holds the number: 1 reads as Second, while the text
// "First" is refused.
enum class Mode { First = 0, Second = 1 };

struct Inner {
    std::string ID;
    int Type = 0;
    bool IsTip = false;
    // The table ties each JSON name to a member, and its order is the order of writing. A member
    // left out here would be neither written nor filled, and its name in a text would count as
    // unknown.
    static constexpr auto JsonFields() {
        return json::Fields(json::Field("ID", &Inner::ID), json::Field("Type", &Inner::Type),
                            json::Field("IsTip", &Inner::IsTip));
    }
};

// The scalar defaults mostly differ from zero, so a member that was wrongly reset shows up. Maybe
// can tell an absent list from an empty one, which Names cannot. Texts sorts by key, whereas Items
// keeps the order of insertion.
struct Sample {
    int Count = 7;
    float Scale = 8.55f;
    bool Flag = true;
    std::string Name = "default";
    Mode Kind = Mode::First;
    std::vector<std::string> Names;
    std::optional<std::vector<std::string>> Maybe;
    std::vector<int> Numbers;
    std::map<std::string, std::string> Texts;
    OrderedMap<std::string, Inner> Items;
    static constexpr auto JsonFields() {
        return json::Fields(json::Field("Count", &Sample::Count), json::Field("Scale", &Sample::Scale),
                            json::Field("Flag", &Sample::Flag), json::Field("Name", &Sample::Name),
                            json::Field("Kind", &Sample::Kind), json::Field("Names", &Sample::Names),
                            json::Field("Maybe", &Sample::Maybe), json::Field("Numbers", &Sample::Numbers),
                            json::Field("Texts", &Sample::Texts), json::Field("Items", &Sample::Items));
    }
};

// The text gives Name before Count, the reverse of the declaration, so members must be matched by
// name and not by position.
TEST(JsonMapper, MissingMembersKeepDefaultsAndOrderDoesNotMatter) {
    auto r = JsonMapper::ToObject<Sample>(R"({"Name":"x","Count":3})", "t");
    ASSERT_TRUE(r) << r.error.Message();
    EXPECT_EQ(r->Count, 3);
    EXPECT_EQ(r->Name, "x");
    EXPECT_FLOAT_EQ(r->Scale, 8.55f);
    EXPECT_TRUE(r->Flag);
    EXPECT_FALSE(r->Maybe.has_value());
    EXPECT_TRUE(r->Names.empty());
}

// Scale is written as the integer 2 and must still fill a float. Maybe is given an empty array, so
// it has to hold a value that is an empty list.
TEST(JsonMapper, ReadsEveryKindOfField) {
    auto r = JsonMapper::ToObject<Sample>(
        R"({"Items":{"s2":{"Type":2,"ID":"s2"},"s1":{"ID":"s1","Type":1,"IsTip":true}},
            "Kind":1,"Scale":2,"Names":["a","b"],"Maybe":[],"Numbers":[3,-4],
            "Texts":{"en":"Hello","zh-cn":"你好"},"Flag":false})",
        "t");
    ASSERT_TRUE(r) << r.error.Message();
    EXPECT_EQ(r->Kind, Mode::Second);
    EXPECT_FLOAT_EQ(r->Scale, 2.0f);
    EXPECT_EQ(r->Names, (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(r->Maybe.has_value());
    EXPECT_TRUE(r->Maybe->empty());
    EXPECT_EQ(r->Numbers, (std::vector<int>{3, -4}));
    EXPECT_EQ(r->Texts.at("zh-cn"), "你好");
    ASSERT_EQ(r->Items.size(), 2u);
    // The ordered map keeps the order of the text, not the key order.
    EXPECT_EQ(r->Items.begin()->first, "s2");
    EXPECT_TRUE(r->Items.get("s1")->IsTip);
}

TEST(JsonMapper, WritesCompactInDeclarationOrderAndMapOrder) {
    Sample s;
    s.Items.emplace("s10", Inner{"s10", 1, false});
    s.Items.emplace("s2", Inner{"s2", 2, true});
    s.Texts = {{"zh-cn", "b"}, {"en", "a"}};
    s.Maybe = std::vector<std::string>{"t"};
    // Items stays in insertion order, s10 before s2, while Texts comes out sorted although zh-cn
    // was given first. Scale must be written from the float's own digits: widened to double, 8.55f
    // is about 8.5500002.
    EXPECT_EQ(JsonMapper::ToJson(s),
              R"({"Count":7,"Scale":8.55,"Flag":true,"Name":"default","Kind":0,"Names":[],"Maybe":["t"],)"
              R"("Numbers":[],"Texts":{"en":"a","zh-cn":"b"},)"
              R"("Items":{"s10":{"ID":"s10","Type":1,"IsTip":false},"s2":{"ID":"s2","Type":2,"IsTip":true}}})");
}

TEST(JsonMapper, RoundTripKeepsValuesAndOrder) {
    Sample s;
    s.Count = -12;
    // Quotes and a newline have to be escaped on writing and restored on reading, and the
    // non-ASCII letters must survive both ways.
    s.Name = "名前 \"quoted\"\n";
    s.Items.emplace("b", Inner{"b", 2, true});
    s.Items.emplace("a", Inner{"a", 1, false});
    std::string text = JsonMapper::ToJson(s);
    auto back = JsonMapper::ToObject<Sample>(text, "t");
    ASSERT_TRUE(back) << back.error.Message();
    EXPECT_EQ(back->Name, s.Name);
    EXPECT_EQ(back->Count, -12);
    // Writing the result again and comparing texts covers each listed field without an equality
    // operator, including the order b before a in Items.
    EXPECT_EQ(JsonMapper::ToJson(*back), text);
}

TEST(JsonMapper, ListOfRecordsInTextOrder) {
    auto r = JsonMapper::ToList<Inner>(R"([{"ID":"b"},{"ID":"a","Type":3}])", "Configs/X");
    ASSERT_TRUE(r) << r.error.Message();
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ((*r)[0].ID, "b");
    EXPECT_EQ((*r)[1].Type, 3);
}

// The path starts with the index in the list, so a misspelt name can be found in a long file even
// though the read succeeds.
TEST(JsonMapper, UnknownMembersAreSkippedAndListed) {
    auto r = JsonMapper::ToList<Inner>(R"([{"ID":"a","Typo":1}])", "Configs/X");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at(0).ID, "a");
    EXPECT_EQ(r.unknownMembers, (std::vector<std::string>{"[0].Typo"}));
}

// The member path must match exactly, while the fragment only has to occur somewhere in the
// problem.
struct BadCase {
    const char* text;
    const char* member;   // expected member path in the error
    const char* fragment; // expected in the problem text
};

class JsonMapperErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonMapperErrors, NameResourceMemberAndWhatWasFound) {
    const BadCase& c = GetParam();
    auto r = JsonMapper::ToList<Sample>(c.text, "Configs/Bad");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error.resource, "Configs/Bad");
    EXPECT_EQ(r.error.member, c.member);
    EXPECT_NE(r.error.problem.find(c.fragment), std::string::npos) << r.error.problem;
    // rfind with position 0 can match only at the start, so this requires the message to begin
    // with the resource name.
    EXPECT_EQ(r.error.Message().rfind("Configs/Bad", 0), 0u);
}

// The path is empty when the document as a whole is at fault. For [{},{"Count":"3"}] the first
// element passes and the second gives [1].Count. 1e300 is a valid double but too large for a
// float, so it is refused at its member, whereas 1e400 fails in parsing, before any member is
// known.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonMapperErrors,
    ::testing::Values(BadCase{"", "", "not valid JSON"}, BadCase{"[{\"Count\":1},", "", "not valid JSON"},
                      BadCase{"{\"Count\":1}", "", "expected a JSON array, found an object"},
                      BadCase{"[1]", "[0]", "expected an object, found an integer (1)"},
                      BadCase{"[{},{\"Count\":\"3\"}]", "[1].Count", "found a string (\"3\")"},
                      BadCase{"[{\"Count\":2.5}]", "[0].Count", "expected an integer, found a number (2.5)"},
                      BadCase{"[{\"Count\":3000000000}]", "[0].Count", "from -2147483648 to 2147483647"},
                      BadCase{"[{\"Count\":-3000000000}]", "[0].Count", "from -2147483648"},
                      BadCase{"[{\"Flag\":1}]", "[0].Flag", "expected a boolean"},
                      BadCase{"[{\"Scale\":\"x\"}]", "[0].Scale", "expected a number"},
                      BadCase{"[{\"Scale\":1e300}]", "[0].Scale", "within the range of a float"},
                      BadCase{"[{\"Scale\":-3.5e38}]", "[0].Scale", "within the range of a float"},
                      BadCase{"[{\"Names\":[\"a\",2]}]", "[0].Names[1]", "expected a string"},
                      BadCase{"[{\"Names\":\"a\"}]", "[0].Names", "expected an array"},
                      BadCase{"[{\"Texts\":{\"en\":5}}]", "[0].Texts.en", "expected a string"},
                      BadCase{"[{\"Items\":{\"s1\":{\"Type\":true}}}]", "[0].Items.s1.Type", "expected an integer"},
                      BadCase{"[{\"Kind\":\"First\"}]", "[0].Kind", "expected an integer"},
                      // Grammatical JSON, but beyond a double: refused, not thrown through.
                      BadCase{"[{\"Scale\":1e400}]", "", "number overflow"},
                      BadCase{"[{\"Count\":-1e400}]", "", "number overflow"}));

struct Wide {
    std::int64_t Signed = 0;
    std::uint64_t Unsigned = 0;
    static constexpr auto JsonFields() {
        return json::Fields(json::Field("Signed", &Wide::Signed), json::Field("Unsigned", &Wide::Unsigned));
    }
};

// Whole numbers written with an exponent reach the 64-bit limits as doubles,
// where the largest value rounds up to one beyond the range.
TEST(JsonMapper, WideIntegersWrittenAsDoublesStayWithinTheirRange) {
    struct WideCase {
        const char* text;
        bool fits;
    };
    // 9.223372036854775807e18 becomes the double 2^63, one above the signed maximum, and that
    // maximum rounds to the same double, so comparing with <= in doubles would let it in. The
    // lowest value, -2^63, is exact and fits. The unsigned limit rounds up to 2^64 in the same
    // way.
    const WideCase cases[] = {
        {R"({"Signed":9.223372036854775807e18})", false}, {R"({"Signed":-9.223372036854775808e18})", true},
        {R"({"Signed":-9.3e18})", false},                 {R"({"Signed":4.0e18})", true},
        {R"({"Unsigned":1.8446744073709551615e19})", false}, {R"({"Unsigned":1.0e19})", true},
        {R"({"Unsigned":-1.0})", false},
    };
    for (const auto& c : cases) {
        auto r = JsonMapper::ToObject<Wide>(c.text, "t");
        EXPECT_EQ(static_cast<bool>(r), c.fits) << c.text;
        if (!c.fits) {
            EXPECT_NE(r.error.problem.find("an integer from"), std::string::npos) << r.error.problem;
        }
    }
}

// The value decides and not the spelling: 3.0 has no fraction and is accepted, while 2.5 is
// refused in the error cases above.
TEST(JsonMapper, WholeNumberWrittenWithFractionIsAnInteger) {
    auto r = JsonMapper::ToObject<Sample>(R"({"Count":3.0})", "t");
    ASSERT_TRUE(r) << r.error.Message();
    EXPECT_EQ(r->Count, 3);
}

// Null differs from an absent member: it replaces the default, so Name loses its "default", and
// Maybe ends without a value rather than with an empty list.
TEST(JsonMapper, NullForTextsListsAndMapsReadsAsEmpty) {
    auto r = JsonMapper::ToObject<Sample>(R"({"Name":null,"Names":null,"Texts":null,"Maybe":null})", "t");
    ASSERT_TRUE(r) << r.error.Message();
    EXPECT_EQ(r->Name, "");
    EXPECT_TRUE(r->Names.empty());
    EXPECT_FALSE(r->Maybe.has_value());
}

TEST(OrderedMap, KeepsFirstInsertionAndOrder) {
    OrderedMap<std::string, int> m;
    EXPECT_TRUE(m.emplace("z", 1).second);
    EXPECT_TRUE(m.emplace("a", 2).second);
    // As with the standard maps, emplace on an existing key changes nothing and returns false, so
    // z keeps 1.
    EXPECT_FALSE(m.emplace("z", 3).second);
    EXPECT_EQ(*m.get("z"), 1);
    // Indexing with a new key appends it at the end, which is why b follows a in the loop below
    // although z comes first.
    m["b"] = 4;
    std::vector<std::string> keys;
    for (auto& [k, v] : m) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "b"}));
    EXPECT_TRUE(m.erase("a"));
    EXPECT_FALSE(m.contains("a"));
    EXPECT_EQ(m.size(), 2u);
}

}  // namespace
