// Loading configuration tables: the table template (JSON object mapper plus
// indexing) against a bare nlohmann/json parse of the same text, against
// nlohmann's own mapping into the same records (parse, then get<> through a
// from_json, as a nlohmann user writes it) and against simdjson, on a
// generated table of 1,000 rows of 10 fields and on the tables the game ships.
#include <benchmark/benchmark.h>

#include <simdjson.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/summary.h"
#include "engine/core/resources.h"
#include "engine/core/run.h"
#include "engine/json/json_mapper.h"
#include "game/data/achievement_vo.h"
#include "game/data/answer_vo.h"
#include "game/data/bag_item_combine_vo.h"
#include "game/data/bag_item_vo.h"
#include "game/data/cfg_1key_mgr_template.h"
#include "game/data/cfg_list_mgr_template.h"
#include "game/data/level_vo.h"
#include "game/data/name_model.h"
#include "game/data/tip_vo.h"

namespace {

using namespace escape;

// --- The generated table ---------------------------------------------------------------------

struct BenchRow : ITabItemWith1Key<int> {
    int ID = 0;
    std::string Name;
    std::string Path;
    int Order = 0;
    bool Enabled = false;
    int Weight = 0;
    std::vector<std::string> Tags;
    std::vector<int> Counts;
    std::string Sound;
    LangTexts LangTxt;

    // The key the table is indexed by; its type has to agree with the int given to
    // ITabItemWith1Key and to BenchRowCfgMgr. The generated IDs are all different.
    int GetKey1() const { return ID; }
    // The object mapper's view of the record. The same ten names appear in from_json,
    // SimdjsonRows, SameRow and GeneratedText, so a new field has to go into all of them. If
    // SameRow lacks it, the readers can disagree on it without the checks noticing.
    static constexpr auto JsonFields() {
        return json::Fields(json::Field("ID", &BenchRow::ID), json::Field("Name", &BenchRow::Name),
                            json::Field("Path", &BenchRow::Path), json::Field("Order", &BenchRow::Order),
                            json::Field("Enabled", &BenchRow::Enabled), json::Field("Weight", &BenchRow::Weight),
                            json::Field("Tags", &BenchRow::Tags), json::Field("Counts", &BenchRow::Counts),
                            json::Field("Sound", &BenchRow::Sound), json::Field("LangTxt", &BenchRow::LangTxt));
    }
};

class BenchRowCfgMgr : public CCfg1KeyMgrTemplate<BenchRowCfgMgr, int, BenchRow> {};

// The same record for nlohmann's get<>, member by member as its documentation
// shows (for json and ordered_json alike).
template <class BasicJson>
void from_json(const BasicJson& j, BenchRow& row) {
    // at() throws when a key is absent, so each row must carry all ten fields.
    j.at("ID").get_to(row.ID);
    j.at("Name").get_to(row.Name);
    j.at("Path").get_to(row.Path);
    j.at("Order").get_to(row.Order);
    j.at("Enabled").get_to(row.Enabled);
    j.at("Weight").get_to(row.Weight);
    j.at("Tags").get_to(row.Tags);
    j.at("Counts").get_to(row.Counts);
    j.at("Sound").get_to(row.Sound);
    j.at("LangTxt").get_to(row.LangTxt);
}

bool SameRow(const BenchRow& a, const BenchRow& b) {
    return a.ID == b.ID && a.Name == b.Name && a.Path == b.Path && a.Order == b.Order && a.Enabled == b.Enabled &&
           a.Weight == b.Weight && a.Tags == b.Tags && a.Counts == b.Counts && a.Sound == b.Sound &&
           a.LangTxt == b.LangTxt;
}

// Empty when both read the same rows, otherwise what differs.
std::string Differ(const std::vector<BenchRow>& rows, const std::vector<BenchRow>& mapped) {
    if (rows.size() != mapped.size()) return "different row counts";
    // Rows are compared by position, so the same rows in another order count as different. Only
    // the first mismatch is reported.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!SameRow(rows[i], mapped[i])) return "rows differ at " + std::to_string(i);
    return {};
}

// The text is built on the first call and kept until exit, so the reference stays valid. It holds
// nothing random, which makes each run measure the same bytes.
const std::string& GeneratedText() {
    static const std::string text = [] {
        // The ordered type writes the keys in the order listed below; plain nlohmann::json would
        // sort them by name.
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (int i = 0; i < 1000; ++i) {
            std::string n = std::to_string(i);
            // For i = 40 this gives ID 10040, Name i40, Order 40, Enabled true (40 % 3 is 1),
            // Weight 480 (1480 % 1000), Counts 5 and 7, and Sound Sfx/c0. The remainders vary the
            // values while keeping them reproducible.
            rows.push_back({{"ID", 10000 + i},
                            {"Name", "i" + n},
                            {"Path", "L" + n},
                            {"Order", i},
                            {"Enabled", i % 3 != 0},
                            {"Weight", (i * 37) % 1000},
                            {"Tags", {"s" + std::to_string(i % 5)}},
                            {"Counts", {i % 7, i % 11}},
                            {"Sound", "Sfx/c" + std::to_string(i % 4)},
                            {"LangTxt", {{"en", "Item " + n}, {"zh-cn", "物品" + n}}}});
        }
        // Without an indent argument dump() writes no line breaks or padding, so the parsers are
        // timed on dense text.
        return rows.dump();
    }();
    return text;
}

// A hand-written mapping of the same rows with simdjson's on-demand API: the
// most a mapper could hope for.
bool SimdjsonRows(simdjson::ondemand::parser& parser, const simdjson::padded_string& text,
                  std::vector<BenchRow>& out) {
    // Clearing keeps the vector's capacity, so repeated calls with the same text don't grow it
    // again. The strings and lists inside the rows are still allocated anew.
    out.clear();
    simdjson::ondemand::document doc;
    // get() returns an error code that is zero on success, so a true condition here and below
    // means failure. The document reads from both the parser and the padded text, which must
    // outlive it.
    if (parser.iterate(text).get(doc)) return false;
    simdjson::ondemand::array rows;
    if (doc.get_array().get(rows)) return false;
    for (auto element : rows) {
        simdjson::ondemand::object obj;
        if (element.get_object().get(obj)) return false;
        BenchRow row;
        // On-demand parsing moves forward through the text and decodes a value when it is asked
        // for, so each value is read while its field is the current one.
        for (auto field : obj) {
            std::string_view key;
            if (field.unescaped_key().get(key)) return false;
            auto value = field.value();
            // The chain accepts the fields in any order. A key outside the ten is passed over, and
            // an absent one leaves the member at its default, where from_json would throw. The
            // strings are copied because the views point into the parser's buffer, which the next
            // iterate() reuses.
            if (key == "ID") row.ID = static_cast<int>(value.get_int64().value_unsafe());
            else if (key == "Name") row.Name = std::string(value.get_string().value_unsafe());
            else if (key == "Path") row.Path = std::string(value.get_string().value_unsafe());
            else if (key == "Order") row.Order = static_cast<int>(value.get_int64().value_unsafe());
            else if (key == "Enabled") row.Enabled = value.get_bool().value_unsafe();
            else if (key == "Weight") row.Weight = static_cast<int>(value.get_int64().value_unsafe());
            else if (key == "Sound") row.Sound = std::string(value.get_string().value_unsafe());
            else if (key == "Tags") {
                simdjson::ondemand::array tags;
                if (value.get_array().get(tags)) return false;
                for (auto t : tags) row.Tags.emplace_back(t.get_string().value_unsafe());
            } else if (key == "Counts") {
                simdjson::ondemand::array counts;
                if (value.get_array().get(counts)) return false;
                for (auto c : counts) row.Counts.push_back(static_cast<int>(c.get_int64().value_unsafe()));
            } else if (key == "LangTxt") {
                simdjson::ondemand::object texts;
                if (value.get_object().get(texts)) return false;
                for (auto lang : texts) {
                    std::string_view k = lang.unescaped_key().value_unsafe();
                    row.LangTxt.emplace(std::string(k), std::string(lang.value().get_string().value_unsafe()));
                }
            }
        }
        // The row is declared inside the loop, so Tags, Counts and LangTxt start empty for the
        // next element after this move.
        out.push_back(std::move(row));
    }
    return true;
}

// The asset holds its own copy of the text. Benchmarks are registered with raw pointers into it,
// so whoever calls this has to keep the shared_ptr until they have run.
std::shared_ptr<TextAsset> MakeText(const std::string& text, const std::string& path) {
    auto asset = std::make_shared<TextAsset>();
    asset->text = text;
    asset->path = path;
    return asset;
}

// Times a complete load into a fresh manager. The table is declared inside the loop, so no
// iteration starts with rows from the one before, and its destruction is part of the measured
// time. The context is created once, outside the timing.
template <class Mgr>
void LoadTable(benchmark::State& state, const TextAsset* text) {
    escape::RunContext context;
    for (auto _ : state) {
        Mgr table;
        bool ok = table.Init(text);
        if (!ok) {
            // SkipWithError doesn't leave a range-based loop by itself, so the break is needed.
            state.SkipWithError(("the table did not load: " + text->path).c_str());
            break;
        }
        benchmark::DoNotOptimize(table.ItemTable());
    }
    // Total bytes over all iterations, from which the library works out a throughput: 1,000
    // iterations over 200,000 bytes count as 200,000,000 bytes. Set after the loop, when the
    // iteration count is final.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->text.size()));
}

// Maps the text into rows without a manager, so the gap between this and LoadTable over the same
// text is what Init costs beyond the mapping. Freeing the rows is timed here too.
template <class Row>
void MapOnly(benchmark::State& state, const std::string* text) {
    for (auto _ : state) {
        auto rows = json::JsonMapper::ToList<Row>(*text, "bench");
        if (!rows) {
            state.SkipWithError(rows.error.Message().c_str());
            break;
        }
        benchmark::DoNotOptimize(*rows);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

// The parsed tree is a temporary, so each iteration pays for building it and for tearing it down.
// parse() throws on malformed text, hence no branch for a failed result.
void NlohmannParse(benchmark::State& state, const std::string* text) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(*text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

// The counterpart of NlohmannParse for the type that keeps keys in file order. It stores an
// object's members in a vector instead of a sorted map, so its allocation pattern and cost differ.
void NlohmannOrderedParse(benchmark::State& state, const std::string* text) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(*text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

// Parse, then nlohmann's get<> into the records through from_json above.
template <class BasicJson>
void NlohmannGet(benchmark::State& state, const std::string* text) {
    // Both mappings are compared before the timed loop, so the check costs nothing in the figure.
    // Returning here skips the benchmark rather than timing two readers that do different work.
    auto mapped = json::JsonMapper::ToList<BenchRow>(*text, "bench");
    if (!mapped) return state.SkipWithError(mapped.error.Message().c_str());
    if (std::string why = Differ(BasicJson::parse(*text).template get<std::vector<BenchRow>>(), *mapped); !why.empty())
        return state.SkipWithError(("nlohmann's get<> and the object mapper: " + why).c_str());
    // Parsing stays inside the loop because the figure is for the whole way from text to records;
    // the intermediate tree is built and dropped each time.
    for (auto _ : state) {
        auto rows = BasicJson::parse(*text).template get<std::vector<BenchRow>>();
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

// Parses the document without mapping it into records. The parser lives outside the loop, so its
// buffers are reused between iterations, and the element is valid only until the next parse.
void SimdjsonDom(benchmark::State& state, const std::string* text) {
    simdjson::dom::parser parser;
    // simdjson reads a little past the end of its input, so the text is copied once into a buffer
    // with the padding it requires.
    simdjson::padded_string padded(*text);
    for (auto _ : state) {
        simdjson::dom::element doc;
        if (parser.parse(padded).get(doc)) {
            state.SkipWithError("simdjson could not parse the text");
            break;
        }
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

void SimdjsonMapped(benchmark::State& state, const std::string* text) {
    simdjson::ondemand::parser parser;
    simdjson::padded_string padded(*text);
    // Shared by the check and the timed loop, so the vector has already grown to full size when
    // timing starts.
    std::vector<BenchRow> rows;
    // The hand mapping must read what the object mapper reads.
    auto mapped = json::JsonMapper::ToList<BenchRow>(*text, "bench");
    if (!mapped || !SimdjsonRows(parser, padded, rows))
        return state.SkipWithError("simdjson and the object mapper read different rows");
    // Equal success isn't enough: a field mapped wrongly would make the hand mapping look cheaper
    // than it is. A mismatch in the thirteenth row ends the message with "rows differ at 12".
    if (std::string why = Differ(rows, *mapped); !why.empty())
        return state.SkipWithError(("simdjson and the object mapper: " + why).c_str());
    for (auto _ : state) {
        if (!SimdjsonRows(parser, padded, rows)) {
            state.SkipWithError("simdjson could not map the rows");
            break;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

// --- The shipped tables ----------------------------------------------------------------------

struct Shipped {
    // Serves as the file name without .json and as the middle part of the benchmark names, from
    // which Summarise looks the figures up again.
    std::string name;  // "LevelCfg"
    // Held by shared_ptr so that the asset keeps its address when the vector of tables grows; the
    // registered benchmarks point at it.
    std::shared_ptr<TextAsset> text;
};

// The tables found at registration, kept for the summary. RunAndSummarise takes a plain function
// pointer, which can't carry state, so Summarise reaches the list through here. Its order is the
// order of the RegisterShipped calls.
std::vector<Shipped>& ShippedTables() {
    static std::vector<Shipped> tables;
    return tables;
}

// Returns nullptr and adds nothing to the list when the file can't be read, so the summary doesn't
// mention that table. Otherwise the list owns the asset and the pointer holds until exit.
const TextAsset* ReadShipped(const std::string& name) {
    std::filesystem::path file = std::filesystem::path(ESCAPE_ASSETS_DIR) / "Resources" / "Configs" / (name + ".json");
    std::string text;
    if (!Resources::ReadFile(file, text)) return nullptr;
    ShippedTables().push_back({name, MakeText(text, "Configs/" + name)});
    return ShippedTables().back().text.get();
}

// Registers four benchmarks over one text: the load through Mgr and three bare parses to hold it
// against. The suffixes are repeated in Summarise, so a renamed one has to change there as well.
template <class Mgr>
void RegisterShipped(const std::string& name) {
    const TextAsset* text = ReadShipped(name);
    if (!text) {
        // A missing table is reported and left out, and the remaining tables are still measured.
        std::fprintf(stderr, "tables: Configs/%s is not in the assets; not measured\n", name.c_str());
        return;
    }
    using escape::bench::WithSpread;
    WithSpread(benchmark::RegisterBenchmark(("Shipped/" + name + "/mapper").c_str(), LoadTable<Mgr>, text));
    WithSpread(benchmark::RegisterBenchmark(("Shipped/" + name + "/nlohmann").c_str(), NlohmannParse, &text->text));
    WithSpread(benchmark::RegisterBenchmark(("Shipped/" + name + "/nlohmann_ordered").c_str(), NlohmannOrderedParse,
                                            &text->text));
    WithSpread(benchmark::RegisterBenchmark(("Shipped/" + name + "/simdjson_dom").c_str(), SimdjsonDom, &text->text));
}

class NameCfgMgr : public CCfgListMgrTemplate<NameCfgMgr, NameModel> {};

// Looks each figure up by its full name after the run. A name that doesn't match its registration,
// or a benchmark that wasn't selected on the command line, gives NaN, which carries through to the
// ratios built from it.
void Summarise(const escape::bench::Results& r) {
    using namespace escape::bench;
    PrintHeading("Generated table (" + std::to_string(GeneratedText().size() / 1024) +
                 " KB, 1,000 rows of 10 fields; [lowest .. highest] over the repetitions)");
    const std::string load = "Generated/mapper", mapOnly = "Generated/map_only", bare = "Generated/nlohmann",
                      ordered = "Generated/nlohmann_ordered", get = "Generated/nlohmann_get",
                      orderedGet = "Generated/nlohmann_ordered_get";
    // Scales a range from nanoseconds to microseconds, to match the division by 1e3 beside it:
    // 2,000,000 to 2,400,000 ns becomes 2,000 to 2,400 us.
    auto us = [&](const std::string& name) { return r.NsRange(name).Scaled(1e-3); };
    PrintFigure("table template load (parse + map + index)", r.Ns(load) / 1e3, "us", us(load));
    PrintFigure("JSON object mapper alone (parse + map)", r.Ns(mapOnly) / 1e3, "us", us(mapOnly));
    PrintFigure("bare nlohmann::json parse", r.Ns(bare) / 1e3, "us", us(bare));
    PrintFigure("bare nlohmann::ordered_json parse", r.Ns(ordered) / 1e3, "us", us(ordered));
    PrintFigure("nlohmann::json parse + get<> (from_json)", r.Ns(get) / 1e3, "us", us(get));
    PrintFigure("nlohmann::ordered_json parse + get<> (from_json)", r.Ns(orderedGet) / 1e3, "us", us(orderedGet));
    PrintFigure("simdjson DOM parse", r.Ns("Generated/simdjson_dom") / 1e3, "us", us("Generated/simdjson_dom"));
    PrintFigure("simdjson on-demand, mapped by hand", r.Ns("Generated/simdjson_mapped") / 1e3, "us",
                us("Generated/simdjson_mapped"));
    // A load of 2,600 us against a parse of 2,000 us gives 1.3 and just meets the limit. With
    // ranges of 2,500 to 2,700 and 1,900 to 2,100 the spread runs from 2,500 / 2,100, about 1.19,
    // to 2,700 / 1,900, about 1.42.
    PrintTarget("table load / bare nlohmann::json parse", r.Ns(load) / r.Ns(bare), "x", true, 1.3,
                Ratio(r.NsRange(load), r.NsRange(bare)));
    PrintFigure("table load / bare nlohmann::ordered_json parse", r.Ns(load) / r.Ns(ordered), "x",
                Ratio(r.NsRange(load), r.NsRange(ordered)));
    PrintFigure("table load / nlohmann::json parse + get<>", r.Ns(load) / r.Ns(get), "x",
                Ratio(r.NsRange(load), r.NsRange(get)));
    PrintFigure("table load / nlohmann::ordered_json parse + get<>", r.Ns(load) / r.Ns(orderedGet), "x",
                Ratio(r.NsRange(load), r.NsRange(orderedGet)));
    PrintFigure("mapper alone / nlohmann::json parse + get<>", r.Ns(mapOnly) / r.Ns(get), "x",
                Ratio(r.NsRange(mapOnly), r.NsRange(get)));
    PrintFigure("table load / simdjson DOM parse", r.Ns(load) / r.Ns("Generated/simdjson_dom"), "x",
                Ratio(r.NsRange(load), r.NsRange("Generated/simdjson_dom")));
    PrintHeading("Shipped tables (table load, and its ratio to the bare parses)");
    double total = 0, totalBare = 0, totalOrdered = 0;
    Range totalSpread{0, 0}, bareSpread{0, 0}, orderedSpread{0, 0};
    // Adds the lowest figures together and the highest together, so the sum spans the case where
    // all tables are at their fastest at once to the one where all are at their slowest.
    auto add = [](Range& sum, const Range& part) {
        sum.lo += part.lo;
        sum.hi += part.hi;
    };
    for (const Shipped& s : ShippedTables()) {
        const std::string base = "Shipped/" + s.name;
        double m = r.Ns(base + "/mapper");
        double b = r.Ns(base + "/nlohmann");
        double o = r.Ns(base + "/nlohmann_ordered");
        // A table lacking either figure is left out before anything is added, so the load total
        // and the bare total cover the same tables. Adding a single NaN would spoil the whole sum.
        if (std::isnan(m) || std::isnan(b)) continue;
        total += m;
        totalBare += b;
        totalOrdered += o;
        add(totalSpread, r.NsRange(base + "/mapper"));
        add(bareSpread, r.NsRange(base + "/nlohmann"));
        add(orderedSpread, r.NsRange(base + "/nlohmann_ordered"));
        PrintFigure(s.name + " (" + std::to_string(s.text->text.size()) + " B): load", m / 1e3, "us",
                    us(base + "/mapper"));
        PrintFigure(s.name + ": load / bare nlohmann::json parse", m / b, "x",
                    Ratio(r.NsRange(base + "/mapper"), r.NsRange(base + "/nlohmann")));
        PrintFigure(s.name + ": load / bare nlohmann::ordered_json parse", m / o, "x",
                    Ratio(r.NsRange(base + "/mapper"), r.NsRange(base + "/nlohmann_ordered")));
    }
    PrintFigure("every shipped table: load", total / 1e3, "us", totalSpread.Scaled(1e-3));
    // This divides the sums instead of averaging the ratios, so slow tables weigh more. Loads of
    // 100 and 1,000 us against parses of 50 and 1,000 us give 1,100 / 1,050, about 1.05, where the
    // mean of the ratios would be 1.5.
    PrintTarget("every shipped table: load / bare nlohmann::json parse", total / totalBare, "x", true, 1.3,
                Ratio(totalSpread, bareSpread));
    PrintFigure("every shipped table: load / bare nlohmann::ordered_json parse", total / totalOrdered, "x",
                Ratio(totalSpread, orderedSpread));
}

}  // namespace

int main(int argc, char** argv) {
    // Owns the text that the registered benchmarks point into, so it has to last until
    // RunAndSummarise returns.
    static const std::shared_ptr<TextAsset> generated = MakeText(GeneratedText(), "Configs/BenchTable");
    const std::string* text = &generated->text;
    using escape::bench::WithSpread;
    // The unit changes how the console shows these benchmarks; Results still gives nanoseconds,
    // which is why Summarise divides by 1e3.
    auto micro = [](benchmark::internal::Benchmark* b) { WithSpread(b)->Unit(benchmark::kMicrosecond); };
    micro(benchmark::RegisterBenchmark("Generated/mapper", LoadTable<BenchRowCfgMgr>, generated.get()));
    micro(benchmark::RegisterBenchmark("Generated/map_only", MapOnly<BenchRow>, text));
    micro(benchmark::RegisterBenchmark("Generated/nlohmann", NlohmannParse, text));
    micro(benchmark::RegisterBenchmark("Generated/nlohmann_ordered", NlohmannOrderedParse, text));
    micro(benchmark::RegisterBenchmark("Generated/nlohmann_get", NlohmannGet<nlohmann::json>, text));
    micro(benchmark::RegisterBenchmark("Generated/nlohmann_ordered_get", NlohmannGet<nlohmann::ordered_json>, text));
    micro(benchmark::RegisterBenchmark("Generated/simdjson_dom", SimdjsonDom, text));
    micro(benchmark::RegisterBenchmark("Generated/simdjson_mapped", SimdjsonMapped, text));

    // Registration has to come before RunAndSummarise, which picks from the benchmarks known by
    // then. Each type must be the manager for the table named beside it, as its Init is what gets
    // timed.
    RegisterShipped<LevelVoCfgMgr>("LevelCfg");
    RegisterShipped<TipVoCfgMgr>("TipCfg");
    RegisterShipped<AnswerVoCfgMgr>("AnswerCfg");
    RegisterShipped<BagItemVoCfgMgr>("BagItemCfg");
    RegisterShipped<BagItemCombineVoCfgMgr>("BagItemCombineCfg");
    RegisterShipped<AchievementVoCfgMgr>("AchievementCfg");
    RegisterShipped<NameCfgMgr>("NameCfg");
    return escape::bench::RunAndSummarise(argc, argv, Summarise);
}
