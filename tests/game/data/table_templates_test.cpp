/*
 * Checks four config table templates (one key, one key with groups, two keys, plain list) through
 * small managers that share the same Row. A test opens a RunContext, wraps JSON in a TextAsset,
 * hands it to Init and reads the result back through SP(). Tables are tied to the run, so the
 * RunContext comes before the first SP() call and a new run starts with empty tables. Some rules
 * show only in the log, and there a LogCapture is opened ahead of the Init it watches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/data/cfg_1group_mgr_template.h"
#include "game/data/cfg_1key_mgr_template.h"
#include "game/data/cfg_2key_mgr_template.h"
#include "game/data/cfg_list_mgr_template.h"

namespace {

namespace json = escape::json;
using escape::LogCapture;
using escape::TextAsset;

// One record type serves every manager here. The two-key table files a record under GetKey1 and
// then GetKey2, while the one-key, group and list tests look at Key alone.
struct Row : escape::ITabItemWith2Key<int, int> {
    int Key = 0;
    int Sub = 0;
    std::string Name;
    int GetKey1() const { return Key; }
    int GetKey2() const { return Sub; }
    // Ties JSON member names to fields. A member left out of the text keeps the default above, so
    // {"Key":5} loads with Sub 0 and an empty Name; a member not listed here is logged as unknown.
    static constexpr auto JsonFields() {
        return json::Fields(json::Field("Key", &Row::Key), json::Field("Sub", &Row::Sub), json::Field("Name", &Row::Name));
    }
};

// Each manager passes itself as the first template argument, so SP() hands back that very class
// and its table stays apart from those of the others.
class OneKey : public escape::CCfg1KeyMgrTemplate<OneKey, int, Row> {};
class Groups : public escape::CCfg1GroupMgrTemplate<Groups, int, Row> {};
class TwoKeys : public escape::CCfg2KeyMgrTemplate<TwoKeys, int, int, Row> {};
class List : public escape::CCfgListMgrTemplate<List, Row> {};

// Init takes a raw pointer, so the caller holds the returned shared_ptr for as long as the call
// needs the text. The path matters too: load errors are looked up in the log by it.
std::shared_ptr<TextAsset> Text(std::string text) {
    auto t = std::make_shared<TextAsset>();
    t->path = "Configs/TestCfg";
    t->text = std::move(text);
    return t;
}

// Compares whole lines, unlike Contains as used with fragments below, so a count of 1 means
// exactly one line with this text.
int Count(const LogCapture& log, const std::string& line) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.text == line;
    return n;
}

TEST(CCfg1KeyMgrTemplate, DuplicateKeyKeepsTheFirstRecordAndLoadsOn) {
    escape::RunContext run;
    LogCapture log;
    auto text = Text(R"([{"Key":7,"Name":"first"},{"Key":3,"Name":"other"},{"Key":7,"Name":"second"}])");
    // The repeated key 7 at index 2 is logged, yet the load still counts as a success.
    EXPECT_TRUE(OneKey::SP().Init(text.get()));
    ASSERT_NE(OneKey::SP().GetConfig(7), nullptr);
    EXPECT_EQ(OneKey::SP().GetConfig(7)->Name, "first");
    EXPECT_EQ(OneKey::SP()[3]->Name, "other");
    EXPECT_EQ(OneKey::SP().ItemTable().size(), 2u);
    // The captured text still has its {0} style placeholders, so the expected line is written with
    // them.
    EXPECT_EQ(Count(log, "[ERROR] Failed to init TabManager:{0}, multi key:{1}, line:{2}"), 1);
    EXPECT_TRUE(log.Contains("Configs/TestCfg: [2]: duplicate key 7"));
}

TEST(CCfg1GroupMgrTemplate, GroupsKeepTheTextOrder) {
    escape::RunContext run;
    auto text = Text(R"([{"Key":2,"Name":"a"},{"Key":1,"Name":"b"},{"Key":2,"Name":"c"}])");
    ASSERT_TRUE(Groups::SP().Init(text.get()));
    const auto& table = Groups::SP().ItemTable();
    ASSERT_EQ(table.size(), 2u);
    // Groups come out in ascending key order, although key 2 stands first in the text; only the
    // records inside a group follow the text.
    EXPECT_EQ(table.begin()->first, 1);
    const auto* two = Groups::SP().GetGroup(2);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[0].Name, "a");
    EXPECT_EQ((*two)[1].Name, "c");
    EXPECT_EQ(Groups::SP()[1]->at(0).Name, "b");
}

TEST(CCfg2KeyMgrTemplate, RepeatedKeyPairStopsWithTheRecordsBeforeIt) {
    escape::RunContext run;
    LogCapture log;
    auto text = Text(R"([{"Key":1,"Sub":1,"Name":"a"},{"Key":1,"Sub":2,"Name":"b"},{"Key":1,"Sub":1,"Name":"c"},
                         {"Key":2,"Sub":1,"Name":"d"}])");
    // Unlike the one-key table, a repeat here ends the load with false. Index 2 repeats the pair
    // (1, 1), so index 3 with the unused pair (2, 1) is not reached.
    EXPECT_FALSE(TwoKeys::SP().Init(text.get()));
    EXPECT_EQ(TwoKeys::SP().GetConfig(1, 1)->Name, "a");
    EXPECT_EQ(TwoKeys::SP()(1, 2)->Name, "b");
    EXPECT_FALSE(TwoKeys::SP().Has(2, 1));
    EXPECT_EQ(TwoKeys::SP().GetGroup(1)->size(), 2u);
    EXPECT_EQ(Count(log, "[ERROR] Failed to init TabManager:{0}, multi key1:{1}, key2:{2}, line:{2}"), 1);
    // What it holds stays: a second load is refused.
    EXPECT_FALSE(TwoKeys::SP().Init(text.get()));
}

TEST(CCfg2KeyMgrTemplate, LookupsFindNothingForEitherMissingKey) {
    escape::RunContext run;
    auto text = Text(R"([{"Key":1,"Sub":5}])");
    ASSERT_TRUE(TwoKeys::SP().Init(text.get()));
    EXPECT_TRUE(TwoKeys::SP().Has(1, 5));
    EXPECT_EQ(TwoKeys::SP().GetConfig(1, 6), nullptr);
    EXPECT_EQ(TwoKeys::SP().GetConfig(2, 5), nullptr);
    EXPECT_EQ(TwoKeys::SP().GetGroup(2), nullptr);
}

TEST(CCfgListMgrTemplate, KeepsEveryRecordInOrder) {
    escape::RunContext run;
    auto text = Text(R"([{"Key":5},{"Key":5},{"Key":1}])");
    ASSERT_TRUE(List::SP().Init(text.get()));
    // Key 5 appears twice and both records stay, because the list does not look at keys.
    ASSERT_EQ(List::SP().ItemTable().size(), 3u);
    EXPECT_EQ(List::SP()[2].Key, 1);
}

TEST(CCfg1KeyMgrTemplate, AbsentKeysFindNull) {
    escape::RunContext run;
    auto text = Text(R"([{"Key":1}])");
    ASSERT_TRUE(OneKey::SP().Init(text.get()));
    EXPECT_EQ(OneKey::SP().GetConfig(2), nullptr);
    EXPECT_FALSE(OneKey::SP().Has(2));
    EXPECT_TRUE(OneKey::SP().Has(1));
    ASSERT_TRUE(Groups::SP().Init(text.get()));
    EXPECT_EQ(Groups::SP().GetGroup(2), nullptr);
}

// The load rules every template shares, run against each of the four.
template <class M>
void CheckLoadRules(const char* which) {
    // Adds the template's label to failures, as the same assertions run for four types.
    SCOPED_TRACE(which);
    escape::RunContext run;
    LogCapture log;
    auto& m = M::SP();
    // A missing text.
    EXPECT_FALSE(m.Init(nullptr));
    EXPECT_TRUE(log.Contains("[ERROR] Failed to init TabManager:{0}, text is null"));
    // An empty array loads as an empty table, and a later load is accepted.
    auto empty = Text("[]");
    EXPECT_TRUE(m.Init(empty.get()));
    EXPECT_TRUE(m.ItemTable().empty());
    // Text that is not JSON, or does not fit, fails without filling anything.
    for (const char* bad : {"not json", "{\"Key\":1}", "[{\"Key\":\"one\"}]", ""}) {
        // Drops the messages of the previous input, so the path found below must come from this
        // one.
        log.Clear();
        auto t = Text(bad);
        EXPECT_FALSE(m.Init(t.get())) << bad;
        EXPECT_TRUE(m.ItemTable().empty()) << bad;
        EXPECT_TRUE(log.Contains("Configs/TestCfg")) << bad;
    }
    auto good = Text(R"([{"Key":4,"Sub":1}])");
    EXPECT_TRUE(m.Init(good.get()));
    EXPECT_EQ(m.ItemTable().size(), 1u);
    // A filled table refuses another load and stays as it was.
    log.Clear();
    // Two records, so a replaced or extended table would show a size other than 1.
    auto other = Text(R"([{"Key":8},{"Key":9}])");
    EXPECT_FALSE(m.Init(other.get()));
    EXPECT_EQ(m.ItemTable().size(), 1u);
    EXPECT_TRUE(log.Contains("[ERROR] Failed to init TabManager:{0}, already inited"));
}

TEST(TableTemplates, SharedLoadRules) {
    CheckLoadRules<OneKey>("1-key");
    CheckLoadRules<Groups>("1-group");
    CheckLoadRules<TwoKeys>("2-key");
    CheckLoadRules<List>("list");
}

TEST(TableTemplates, EachRunStartsWithEmptyTables) {
    auto text = Text(R"([{"Key":1}])");
    {
        // The inner braces end this run before the next one opens, which is what the test is
        // about.
        escape::RunContext run;
        ASSERT_TRUE(OneKey::SP().Init(text.get()));
    }
    escape::RunContext run;
    EXPECT_TRUE(OneKey::SP().ItemTable().empty());
}

// Every operation of a template is a virtual slot, the indexers included: a
// manager that redefines one is reached through the template it derives from.
class NegativeAlias : public escape::CCfg1KeyMgrTemplate<NegativeAlias, int, Row> {
public:
    // Maps -3 to 3 before the lookup, so a negative key finds the record of its positive twin.
    const Row* operator[](const int& key) const override { return GetConfig(key < 0 ? -key : key); }
};
class WrappingList : public escape::CCfgListMgrTemplate<WrappingList, Row> {
public:
    // Wraps the index round the table: with two records, index 3 becomes 3 % 2 = 1. The table must
    // hold at least one record, since its size is the divisor.
    const Row& operator[](size_t index) const override { return m_ItemTable[index % m_ItemTable.size()]; }
};

TEST(TableTemplates, IndexersAreVirtualSlots) {
    escape::RunContext run;
    auto text = Text(R"([{"Key":3,"Name":"three"},{"Key":4,"Name":"four"}])");
    ASSERT_TRUE(NegativeAlias::SP().Init(text.get()));
    // The base type is the point of this reference: keyed[-3] reaches the override only by virtual
    // dispatch, and the template's own indexer would look for key -3.
    const escape::CCfg1KeyMgrTemplate<NegativeAlias, int, Row>& keyed = NegativeAlias::SP();
    ASSERT_NE(keyed[-3], nullptr);
    EXPECT_EQ(keyed[-3]->Name, "three");
    ASSERT_TRUE(WrappingList::SP().Init(text.get()));
    const escape::CCfgListMgrTemplate<WrappingList, Row>& list = WrappingList::SP();
    EXPECT_EQ(list[3].Name, "four");
}

TEST(TableTemplates, UnknownMembersAreReportedNotFatal) {
    escape::RunContext run;
    LogCapture log;
    auto text = Text(R"([{"Key":1,"Nmae":"typo"}])");
    EXPECT_TRUE(OneKey::SP().Init(text.get()));
    EXPECT_TRUE(log.Contains("Configs/TestCfg: [0].Nmae: no such field"));
}

}  // namespace
