/*
 * Loads the scenes and templates below an assets folder through the engine's own loader, one file
 * at a time, and gathers what is wrong in one list. The game tables are read first, because the
 * ids taken from them are what the fields of loaded objects are compared with. Each file that
 * loads also adds to a shared set of drop target names, which the items are checked against once
 * the loading is done. The skip and exclude options decide which passes run and which files they
 * open.
 */
#include "tools/asset_validator.h"

#include <algorithm>
#include <vector>

#include "app/types/all_types.h"
#include "engine/backend/sdl/sdl_services.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/object_store.h"
#include "engine/core/resources.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_loader.h"
#include "game/data/ui_config.h"
#include "tools/game_tables.h"
#include "tools/object_checks.h"
#include "tools/text_checks.h"

namespace escape::tool {

namespace {

namespace fs = std::filesystem;

// Enabled() compares names as plain text, so a name changed here must change where it is tested
// too, and a skip entry that matches none of the tests has no effect.
constexpr std::string_view kChecks[] = {"scenes", "templates",   "ui",           "level-scenes", "pictures",
                                        "tables", "item-sounds", "drop-targets", "languages",    "text-fit"};

// The JSON files below `dir`, relative to `base`, in name order.
std::vector<std::string> JsonFiles(const fs::path& dir, const fs::path& base) {
    // A folder that does not exist gives an empty list instead of an exception, since the iterator
    // reports through the error code.
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            out.push_back(fs::relative(it->path(), base, ec).generic_string());
    }
    // Directory order is unspecified; sorting keeps the order of the problems the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

// One pass over one assets folder: Run() moves the problem list out, so a Validator serves for a
// single call.
class Validator {
public:
    // The root is made canonical before the run context gets it, so that Relative() can find the
    // same spelling at the front of paths in messages. Types and services are set up here because
    // Run() starts loading at once.
    explicit Validator(const ValidateOptions& o)
        : options_(o),
          root_(fs::weakly_canonical(o.assetsDir)),
          run_(RunOptions{.assetsDir = root_,
                          .screenWidth = static_cast<int>(kReferenceWidth),
                          .screenHeight = static_cast<int>(kReferenceHeight)}) {
        RegisterAllTypes();
        InstallSdlServices(run_);
        UIConfig::Init();
    }

    AssetProblems Run() {
        // Comes before everything else: the known ids, the level scene test, the drop targets and
        // the table and text checks all read these rows.
        tables_ = LoadGameTables(run_.GetResources(), out_);
        KnownIds ids = Ids();
        if (Enabled("ui")) UiTemplates();
        if (Enabled("scenes")) {
            for (const std::string& file : JsonFiles(root_ / "Scenes", root_))
                if (!Excluded(file)) LoadAndCheck(file, true, ids);
        }
        if (Enabled("templates")) {
            for (const std::string& file : JsonFiles(root_ / "Resources", root_))
                if (!Excluded(file)) LoadAndCheck(file, false, ids);
        }
        CheckGameTables(tables_, run_, out_, [this](std::string_view check) { return Enabled(check); });
        // Runs after both loading passes, which fill dropTargets_. With scenes skipped the set
        // would lack their names and good items would be reported, so this is skipped as well.
        if (Enabled("scenes") && Enabled("drop-targets")) DropTargets();
        if (Enabled("languages")) CheckTextLanguages(tables_, out_);
        if (Enabled("text-fit")) CheckTextFit(tables_, run_, out_);
        return std::move(out_);
    }

private:
    bool Enabled(std::string_view check) const { return !options_.skip.count(check); }
    bool Excluded(const std::string& file) const {
        // The slash after the prefix must be there: "Resources/Test" covers
        // "Resources/Test/A.json" but not "Resources/Tests/A.json".
        return std::any_of(options_.exclude.begin(), options_.exclude.end(), [&](const std::string& dir) {
            const std::string prefix = fs::path(dir).generic_string();
            return file.size() > prefix.size() && file.compare(0, prefix.size(), prefix) == 0 &&
                   file[prefix.size()] == '/';
        });
    }

    // The loaded flags tell a table that is there but empty from one without rows, where an id
    // missing from the set proves nothing.
    KnownIds Ids() const {
        KnownIds ids;
        for (const auto& [id, vo] : UIConfig::UIMaps()) ids.uiIds.insert(id);
        if (tables_.items.rows) {
            ids.bagItemsLoaded = true;
            for (const BagItemVo& item : *tables_.items.rows) ids.bagItems.insert(item.ID);
        }
        if (tables_.achievements.rows) {
            ids.achievementsLoaded = true;
            for (const AchievementVo& a : *tables_.achievements.rows) ids.achievements.insert(a.ID);
        }
        return ids;
    }

    // A Url has neither the Resources folder nor the extension: "UI/Bag" is reported as
    // "Resources/UI/Bag.json".
    void UiTemplates() {
        Resources& store = run_.GetResources();
        for (const auto& [id, vo] : UIConfig::UIMaps()) {
            Resources::ScopedErrors quiet(store);
            if (!store.FindFile(vo.Url, {".json"}))
                out_.Add("Resources/" + vo.Url + ".json", "(file)",
                         "the object template of UI id " + std::to_string(id) + " is missing");
        }
    }

    // Files in messages are relative to the assets folder, wherever it is.
    std::string Relative(std::string text) const {
        const std::string prefix = root_.generic_string() + "/";
        // The search resumes at the place of the cut, because the rest of the text has moved up to
        // it.
        for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
            text.erase(at, prefix.size());
        return text;
    }

    // An item's UseTarget names an object of some scene that takes dropped items.
    void DropTargets() {
        if (!tables_.items.rows) return;
        // Indices count from zero, so the second target of the third item is placed at
        // "[2].UseTarget[1]".
        for (size_t i = 0; i < tables_.items.rows->size(); ++i) {
            const BagItemVo& item = (*tables_.items.rows)[i];
            for (size_t k = 0; k < item.UseTarget.size(); ++k) {
                const std::string& name = item.UseTarget[k];
                if (!dropTargets_.count(name))
                    out_.Add(tables_.items.File(),
                             "[" + std::to_string(i) + "].UseTarget[" + std::to_string(k) + "]",
                             "no object of a scene or template takes dropped items under the name \"" + name +
                                 "\"");
            }
        }
    }

    // Matches by file name without folder or extension: "Scenes/Level3.json" is a level scene when
    // some level's Path is "Level3". Without level rows no file is one.
    bool IsLevelScene(const std::string& file) const {
        if (!tables_.levels.rows) return false;
        const std::string name = fs::path(file).stem().string();
        return std::any_of(tables_.levels.rows->begin(), tables_.levels.rows->end(),
                           [&](const LevelVo& l) { return l.Path == name; });
    }

    // "FILE: PLACE: what" from the loader, as one problem.
    void AddLoadError(const std::string& file, const std::string& error) {
        // Shortened first, so that the file part cut off below is already relative to the assets
        // folder.
        std::string text = Relative(error);
        std::string where = file;
        if (size_t colon = text.find(": "); colon != std::string::npos) {
            where = text.substr(0, colon);
            text.erase(0, colon + 2);
        }
        std::string place = "(file)";
        // "Scenes/A.json: Door: no such class" splits into file, place "Door" and the rest. With a
        // single separator the place stays "(file)", and with none the file being loaded is named
        // as well.
        if (size_t colon = text.find(": "); colon != std::string::npos) {
            place = text.substr(0, colon);
            text.erase(0, colon + 2);
        }
        out_.Add(where, place, text);
    }

    // A scene loads as the game loads it; a template is loaded as a scene of
    // its one root, which is how its paths read (they start at the root's name).
    void LoadAndCheck(const std::string& file, bool isScene, const KnownIds& ids) {
        std::string text;
        if (!Resources::ReadFile(root_ / file, text)) {
            out_.Add(file, "(file)", "could not be read");
            return;
        }
        nlohmann::json document;
        std::string error;
        if (!ParseJsonText(text, file, document, error)) {
            AddLoadError(file, error);
            return;
        }
        if (!isScene) {
            // JSON without a "root" is taken to be something other than a template and passed over
            // without a problem.
            if (!document.is_object() || !document.contains("root")) return;
            if (!document["root"].is_object()) {
                out_.Add(file, "root", "an object template needs a \"root\" object");
                return;
            }
            // A root named "Bag" becomes {"objects": [{"name": "Bag"}]}. The explicit array()
            // keeps the one-element list an array.
            document = nlohmann::json{{"objects", nlohmann::json::array({document["root"]})}};
        }
        // Loaded inactive: the objects are read and their references resolved,
        // but no component runs, so nothing of the game needs to be running.
        if (document.is_object() && document.contains("objects") && document["objects"].is_array()) {
            for (auto& entry : document["objects"]) {
                if (entry.is_object()) entry["active"] = false;
            }
        }
        // Clears what the previous file left, including objects of a load that failed, since that
        // path returns before the clean-up at the end.
        run_.Objects().DestroyAllButPersistent();
        run_.GetResources().ClearCache();
        SceneInfo scene = run_.Scenes().BeginScene(fs::path(file).stem().string());
        run_.Scenes().SetActive(scene);
        LoadResult result = LoadSceneDocument(document, file, scene.handle);
        // The loader hands back one error, so a file that fails to load adds one problem and its
        // objects are not checked further.
        if (!result.ok) {
            AddLoadError(file, result.error);
            return;
        }
        CheckLoadedObjects({file, result.roots, isScene, isScene && IsLevelScene(file)}, ids, out_,
                           dropTargets_);
        // Only now, because the checks above read the live objects behind result.roots.
        run_.Objects().DestroyAllButPersistent();
    }

    // Held by reference: the caller's options must outlive the Validator.
    const ValidateOptions& options_;
    // Declared before run_, whose initialiser reads it; members are initialised in declaration
    // order.
    fs::path root_;
    RunContext run_;
    GameTables tables_;
    AssetProblems out_;
    std::set<std::string> dropTargets_;  // of every scene and template
};

}  // namespace

// The span points at a static array, so it stays valid for the whole program.
std::span<const std::string_view> ValidatorChecks() { return kChecks; }

AssetProblems ValidateAssets(const ValidateOptions& options) {
    // The loader logs what it refuses; the problems say it once, on standard output.
    LogCapture quiet;
    return Validator(options).Run();
}

}  // namespace escape::tool
