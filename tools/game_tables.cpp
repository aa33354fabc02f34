/*
 * Turns JSON configuration tables into typed rows and then looks for references in them that lead
 * nowhere. LoadGameTables fills one optional row list per table, and a table that fails leaves its
 * list unset after one problem line. CheckGameTables hands the result to a checker that walks the
 * rows, tests scenes, sprites, templates and classes, and compares ids between tables. A check
 * that needs a table with no rows set is skipped, so one bad file does not set off a problem for
 * each record that refers to it. Everything found goes to the caller's AssetProblems.
 */
#include "tools/game_tables.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/audio/audio_clip.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/resources.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/json/json_mapper.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_atlas.h"
#include "game/inventory/vt_atlas_manager.h"

namespace escape::tool {

namespace {

// An early return leaves table.rows unset, which the checks read as not loaded. A list that is set
// but empty is different: references into it are still reported.
template <class T>
void Load(Resources& store, Table<T>& table, AssetProblems& out) {
    auto text = store.LoadText(table.path);
    if (!text) {
        out.Add(table.File(), "(file)", "the table is missing");
        return;
    }
    auto mapped = json::JsonMapper::ToObject<std::vector<T>>(text->text, table.path);
    if (!mapped) {
        out.Add(table.File(), "(file)", mapped.error.Message());
        return;
    }
    // Unknown members are reported but do not reject the table; the rows are kept all the same.
    for (const std::string& member : mapped.unknownMembers)
        out.Add(table.File(), member, "names no field of the record");
    table.rows = std::move(*mapped);
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
// Places a problem by zero-based row: the Path of the third row becomes "[2].Path".
std::string At(size_t i, std::string_view field) {
    return "[" + std::to_string(i) + "]." + std::string(field);
}

// Loads a resource of kind R quietly: the problem line says what is missing.
template <class R>
bool Exists(Resources& store, const std::string& path) {
    // An empty or unsafe path counts as missing and never reaches the loader.
    if (path.empty() || !Resources::IsSafePath(path)) return false;
    Resources::ScopedErrors quiet(store);
    return store.Load<R>(path) != nullptr;
}

// Borrows the tables, the run and the problem list by reference, so all three must outlive it.
// Each pass first makes sure the rows it walks are set.
class TableChecker {
public:
    TableChecker(const GameTables& t, RunContext& run, AssetProblems& out)
        : t_(t), run_(run), store_(run.GetResources()), out_(out) {}

    // Levels runs without a switch here because it mixes several of them and asks for each inside.
    // enabled_ has to be set before the first pass, since calling an empty std::function throws.
    void Run(const std::function<bool(std::string_view)>& enabled) {
        enabled_ = enabled;
        Levels();
        if (enabled_("pictures")) Answers();
        if (enabled_("tables")) Items();
        if (enabled_("tables")) Combinations();
        if (enabled_("pictures")) Achievements();
        if (enabled_("tables")) Channels();
    }

private:
    template <class T>
    void Picture(const Table<T>& table, size_t i, std::string_view field, const std::string& path) {
        if (!Exists<Sprite>(store_, path)) out_.Add(table.File(), At(i, field), "no sprite " + Quoted(path));
    }

    void Levels() {
        if (!t_.levels.rows) return;
        const auto& rows = *t_.levels.rows;
        // All ids are gathered before the walk because NextID may name a later row.
        std::set<std::string> ids;
        for (const LevelVo& l : rows) ids.insert(l.ID);
        for (size_t i = 0; i < rows.size(); ++i) {
            const LevelVo& l = rows[i];
            const std::string& file = t_.levels.File();
            if (enabled_("level-scenes") && !run_.Scenes().Exists(l.Path))
                out_.Add(file, At(i, "Path"), "no scene " + Quoted(l.Path));
            if (!enabled_("tables")) continue;
            // AnswerID is matched against LevelID in both tips and answers, not against a row's
            // own id. With AnswerID 7, some tip and some answer must each have LevelID 7;
            // whichever of the two tables did not load is left out.
            if (t_.tips.rows && std::none_of(t_.tips.rows->begin(), t_.tips.rows->end(),
                                             [&](const TipVo& tip) { return tip.LevelID == l.AnswerID; }))
                out_.Add(file, At(i, "AnswerID"),
                         "no tip with LevelID " + std::to_string(l.AnswerID) + " in " + t_.tips.path);
            if (t_.answers.rows && std::none_of(t_.answers.rows->begin(), t_.answers.rows->end(),
                                                [&](const AnswerVo& a) { return a.LevelID == l.AnswerID; }))
                out_.Add(file, At(i, "AnswerID"),
                         "no answer with LevelID " + std::to_string(l.AnswerID) + " in " + t_.answers.path);
            // An empty NextID is accepted as naming no level.
            if (!l.NextID.empty() && !ids.count(l.NextID))
                out_.Add(file, At(i, "NextID"), "no level " + Quoted(l.NextID));
        }
        // Pictures get a walk of their own, so their problems are added after all the other level
        // problems.
        if (enabled_("pictures")) {
            for (size_t i = 0; i < rows.size(); ++i) Picture(t_.levels, i, "Img", rows[i].Img);
        }
    }

    void Answers() {
        if (!t_.answers.rows) return;
        for (size_t i = 0; i < t_.answers.rows->size(); ++i)
            Picture(t_.answers, i, "TipImg", (*t_.answers.rows)[i].TipImg);
    }

    void Items() {
        if (!t_.items.rows) return;
        const auto& rows = *t_.items.rows;
        const std::string& file = t_.items.File();
        // Held for the whole pass, so the atlas load stays quiet; a failed atlas shows up as a
        // problem on each item's IconUrl instead.
        Resources::ScopedErrors quiet(store_);
        auto atlas = store_.Load<SpriteAtlas>(VTAtlasManager::kItemAtlas);
        for (size_t i = 0; i < rows.size(); ++i) {
            const BagItemVo& item = rows[i];
            if (!atlas)
                out_.Add(file, At(i, "IconUrl"),
                         std::string("no atlas ") + Quoted(VTAtlasManager::kItemAtlas));
            else if (!atlas->GetSprite(item.IconUrl))
                out_.Add(file, At(i, "IconUrl"),
                         std::string("the atlas ") + Quoted(VTAtlasManager::kItemAtlas) + " has no sprite " +
                             Quoted(item.IconUrl));
            // Exists calls an empty path missing, so an item without a sound has to be let through
            // first. CustomPrefab is treated the same way.
            if (enabled_("item-sounds") && !item.Sound.empty() && !Exists<AudioClip>(store_, item.Sound))
                out_.Add(file, At(i, "Sound"), "no audio clip " + Quoted(item.Sound));
            if (!item.CustomPrefab.empty() && !Exists<ObjectTemplate>(store_, item.CustomPrefab))
                out_.Add(file, At(i, "CustomPrefab"), "no object template " + Quoted(item.CustomPrefab));
            // Looked up only for items marked as combinable. Despite its name, CombineItemID is
            // compared with the ID of a combination record, not of another item.
            if (item.IsCanCombine && t_.combinations.rows &&
                std::none_of(t_.combinations.rows->begin(), t_.combinations.rows->end(),
                             [&](const BagItemCombineVo& c) { return c.ID == item.CombineItemID; }))
                out_.Add(
                    file, At(i, "CombineItemID"),
                    "no combination " + std::to_string(item.CombineItemID) + " in " + t_.combinations.path);
        }
    }

    // Also answers false when the item table did not load, so a caller must rule that out first or
    // every id would look missing. Combinations does so with its early return.
    bool HasItem(int id) const {
        return t_.items.rows && std::any_of(t_.items.rows->begin(), t_.items.rows->end(),
                                            [id](const BagItemVo& item) { return item.ID == id; });
    }

    void Combinations() {
        if (!t_.combinations.rows || !t_.items.rows) return;
        const auto& rows = *t_.combinations.rows;
        const std::string& file = t_.combinations.File();
        for (size_t i = 0; i < rows.size(); ++i) {
            const BagItemCombineVo& c = rows[i];
            if (!HasItem(c.ItemID))
                out_.Add(file, At(i, "ItemID"), "no bag item " + std::to_string(c.ItemID));
            // The place carries both indexes: a bad second entry in the first record is
            // "[0].Items[1]".
            for (size_t k = 0; k < c.Items.size(); ++k) {
                if (!HasItem(c.Items[k]))
                    out_.Add(file, At(i, "Items") + "[" + std::to_string(k) + "]",
                             "no bag item " + std::to_string(c.Items[k]));
            }
            // Only the lengths are compared: three Items with two ItemNums give "has 2 numbers for
            // 3 items".
            if (c.ItemNums.size() != c.Items.size())
                out_.Add(file, At(i, "ItemNums"),
                         "has " + std::to_string(c.ItemNums.size()) + " numbers for " +
                             std::to_string(c.Items.size()) + " items");
        }
    }

    void Achievements() {
        if (!t_.achievements.rows) return;
        for (size_t i = 0; i < t_.achievements.rows->size(); ++i)
            Picture(t_.achievements, i, "Path", (*t_.achievements.rows)[i].Path);
    }

    // Type decides how Info is read: 1 makes it the path of an object template, 0 the name of a
    // registered class. Rows of other types are not checked.
    void Channels() {
        const ClassRegistry& registry = ClassRegistry::Global();
        const ClassInfo* component = registry.Find<Component>();
        for (const Table<ChannelInfoVo>& table : t_.channels) {
            if (!table.rows) continue;
            for (size_t i = 0; i < table.rows->size(); ++i) {
                const ChannelInfoVo& c = (*table.rows)[i];
                if (c.Type == 1 && !Exists<ObjectTemplate>(store_, c.Info))
                    out_.Add(table.File(), At(i, "Info"), "no object template " + Quoted(c.Info));
                if (c.Type == 0) {
                    const ClassInfo* cls = registry.Find(c.Info);
                    // If Component itself is not registered there is no base to compare with, and
                    // any known class passes.
                    if (!cls || (component && !cls->IsA(*component)))
                        out_.Add(table.File(), At(i, "Info"), "no component class " + Quoted(c.Info));
                }
            }
        }
    }

    const GameTables& t_;
    RunContext& run_;
    Resources& store_;
    AssetProblems& out_;
    std::function<bool(std::string_view)> enabled_;
};

}  // namespace

GameTables LoadGameTables(Resources& store, AssetProblems& out) {
    GameTables t;
    Load(store, t.levels, out);
    Load(store, t.tips, out);
    Load(store, t.answers, out);
    Load(store, t.items, out);
    Load(store, t.combinations, out);
    Load(store, t.achievements, out);
    Load(store, t.names, out);
    namespace fs = std::filesystem;
    // With the error code, a Configs folder that cannot be opened yields an empty walk instead of
    // an exception, and so no channel tables.
    std::error_code ec;
    std::vector<std::string> channelPaths;
    for (const auto& entry : fs::directory_iterator(store.Root() / "Configs", ec)) {
        const std::string stem = entry.path().stem().string();
        // Prefix and suffix take 7 and 3 characters, so a length above 10 asks for something
        // between them: "ChannelXCfg" (11) is taken, "ChannelCfg" (10) is not.
        if (entry.path().extension() == ".json" && stem.rfind("Channel", 0) == 0 && stem.size() > 10 &&
            stem.compare(stem.size() - 3, 3, "Cfg") == 0)
            channelPaths.push_back("Configs/" + stem);
    }
    // Directory order is unspecified; sorting gives the tables, and so their problems, the same
    // order on each run.
    std::sort(channelPaths.begin(), channelPaths.end());
    for (const std::string& path : channelPaths) {
        Table<ChannelInfoVo> table{path};
        // The table is kept even if this fails, with its rows unset; Channels skips such entries.
        Load(store, table, out);
        t.channels.push_back(std::move(table));
    }
    return t;
}

void CheckGameTables(const GameTables& tables, RunContext& run, AssetProblems& out,
                     const std::function<bool(std::string_view)>& enabled) {
    TableChecker(tables, run, out).Run(enabled);
}

}  // namespace escape::tool
