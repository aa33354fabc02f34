/*
 * Checks the texts of the game tables in two passes that both report into the same AssetProblems.
 * CheckTextLanguages reads only the tables and looks for missing or empty texts. CheckTextFit
 * builds the screen that shows each table under an inactive root of the reference size, takes that
 * screen's largest text as the box, and measures the table's strings with the box's own font,
 * size, line spacing and wrapping. The root has to be sized before a screen is built under it, and
 * goes last, after each screen has been removed.
 */
#include "tools/text_checks.h"

#include <cmath>
#include <string>

#include "engine/core/object_store.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/text_metrics.h"
#include "engine/ui/text.h"
#include "game/data/ui_config.h"
#include "game/data/vt_event.h"

namespace escape::tool {

namespace {

// At(3, "LangTxt") gives "[3].LangTxt"; the index counts from zero, unlike the number in a level
// title.
std::string At(size_t i, std::string_view field) {
    return "[" + std::to_string(i) + "]." + std::string(field);
}

template <class T>
void CheckLangTexts(const Table<T>& table, AssetProblems& out) {
    if (!table.rows) return;
    for (size_t i = 0; i < table.rows->size(); ++i) {
        const LangTexts& texts = (*table.rows)[i].LangTxt;
        for (std::string_view lang : kLanguages) {
            auto it = texts.find(lang);
            // A missing entry and an empty one are reported alike, one problem for each language.
            if (it == texts.end() || it->second.empty())
                out.Add(table.File(), At(i, "LangTxt"), "no \"" + std::string(lang) + "\" text");
        }
    }
}

// NameCfg spells the codes as field names.
void NameTexts(const Table<NameModel>& table, AssetProblems& out) {
    if (!table.rows) return;
    for (size_t i = 0; i < table.rows->size(); ++i) {
        const NameModel& n = (*table.rows)[i];
        // The pairs point into the row, so the texts are not copied; the names keep their
        // underscores because the report gives them as field names.
        const std::pair<const char*, const std::string*> fields[] = {
            {"zh_cn", &n.zh_cn}, {"zh_hk", &n.zh_hk}, {"jp", &n.jp}, {"ko", &n.ko}, {"en", &n.en}};
        for (const auto& [name, value] : fields) {
            if (value->empty()) out.Add(table.File(), At(i, name), "no text");
        }
    }
}

// Goes depth first, an object's own texts before those of its children; this order decides ties in
// BoxOf.
void CollectTexts(SceneObject* o, std::vector<Text*>& out) {
    for (Text* t : o->GetComponents<Text>()) out.push_back(t);
    for (Transform* child : o->GetTransform()->Children()) CollectTexts(child->Owner(), out);
}

// The screen's text box: its largest text, the body the record's text goes in.
Text* BoxOf(SceneObject* screen) {
    std::vector<Text*> texts;
    CollectTexts(screen, texts);
    Text* best = nullptr;
    // Starts below zero so that a text of zero area can still be chosen. The comparison is strict,
    // so of 200 x 50 and 100 x 100 the one found first stays.
    float bestArea = -1;
    for (Text* t : texts) {
        RectTransform* rt = t->GetRectTransform();
        // Skipping these means that a box returned here has a RectTransform, which Fits and the
        // callers use without a test.
        if (!rt) continue;
        const Vec2 size = rt->Size();
        if (size.x * size.y > bestArea) {
            best = t;
            bestArea = size.x * size.y;
        }
    }
    return best;
}

// Rounds up, so 100.2 by 40 reads "101 x 40".
std::string Size(Vec2 v) {
    return std::to_string(static_cast<int>(std::ceil(v.x))) + " x " +
           std::to_string(static_cast<int>(std::ceil(v.y)));
}

// The object's path from below `root` ("TipPanel/Body").
std::string PathBelow(SceneObject* object, SceneObject* root) {
    std::string path = object->Path();
    // The slash keeps the prefix from matching an object whose name merely begins with the root's
    // name.
    const std::string prefix = root->Path() + "/";
    return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

// Whether `text` fits the text box `box`; when not, what it needs.
bool Fits(const Text* box, const std::string& text, Vec2& need) {
    const Vec2 boxSize = box->GetRectTransform()->Size();
    const bool wrap = box->horizontalOverflow == HorizontalWrapMode::Wrap;
    // With wrapping, the text is broken at the box width and only the height is judged; without
    // it, the width is compared as well.
    need = MeasureText(text, box->font, static_cast<float>(box->fontSize), wrap ? boxSize.x : 0);
    // Scaled before the comparison, so the reported need includes the spacing: a height of 40 at
    // spacing 1.2 becomes 48, too much for a box of 47 even with the slack.
    need.y *= box->lineSpacing;
    // Half a unit of slack: measures are rounded to whole pixels.
    return !(need.y > boxSize.y + 0.5f || (!wrap && need.x > boxSize.x + 0.5f));
}

// A screen's template laid out under the reference screen for measuring, with
// the text box its texts are measured in; gone again when it goes out of scope.
class MeasuredScreen {
public:
    // A failed step leaves screen_ null. A screen can be loaded and still have no box, so callers
    // test Loaded() first and then Box().
    MeasuredScreen(int uiId, RunContext& run, SceneObject* screenRoot) : run_(run) {
        vo_ = UIConfig::GetRZUIVo(uiId);
        if (!vo_) return;
        // Stays in scope to the end of the constructor, so it covers the instantiation as well as
        // the load.
        Resources::ScopedErrors quiet(run.GetResources());
        if (!run.GetResources().Load<ObjectTemplate>(vo_->Url)) return;
        screen_ = InstantiateTemplate(vo_->Url, screenRoot->GetTransform());
        if (screen_) box_ = BoxOf(screen_);
    }
    ~MeasuredScreen() {
        if (screen_) run_.Objects().DestroyImmediate(screen_);
    }
    // A copy would make two destructors destroy the same screen.
    MeasuredScreen(const MeasuredScreen&) = delete;
    MeasuredScreen& operator=(const MeasuredScreen&) = delete;

    bool Loaded() const { return screen_ != nullptr; }
    Text* Box() const { return box_; }
    // Url() and File() read through vo_, so call them only once Loaded() is true.
    const std::string& Url() const { return vo_->Url; }
    std::string File() const { return "Resources/" + vo_->Url + ".json"; }

private:
    RunContext& run_;
    const RZUIVo* vo_ = nullptr;
    SceneObject* screen_ = nullptr;
    Text* box_ = nullptr;
};

template <class T>
void FitTable(const Table<T>& table, int uiId, RunContext& run, SceneObject* screenRoot, AssetProblems& out) {
    if (!table.rows) return;
    MeasuredScreen screen(uiId, run, screenRoot);
    if (!screen.Loaded()) return;
    Text* box = screen.Box();
    if (!box) {
        out.Add(screen.File(), "(file)", "no text box for the texts of " + table.path);
        return;
    }
    const Vec2 boxSize = box->GetRectTransform()->Size();
    for (size_t i = 0; i < table.rows->size(); ++i) {
        // Goes through the languages the row has; absent ones are left to CheckTextLanguages.
        for (const auto& [lang, text] : (*table.rows)[i].LangTxt) {
            Vec2 need;
            if (!Fits(box, text, need))
                out.Add(table.File(), At(i, "LangTxt") + "." + lang,
                        "the text needs " + Size(need) + " but the box " +
                            PathBelow(box->Owner(), screenRoot) + " of " + screen.Url() + " is " + Size(boxSize));
        }
    }
}

// The HUD's title: the level's number, a space and its name, in every language.
void FitNames(const Table<NameModel>& table, RunContext& run, SceneObject* screenRoot, AssetProblems& out) {
    if (!table.rows) return;
    MeasuredScreen screen(VTUIConfig::GameUI, run, screenRoot);
    if (!screen.Loaded()) return;
    Text* box = screen.Box();
    if (!box) {
        out.Add(screen.File(), "(file)", "no text box for the level titles of " + table.path);
        return;
    }
    for (size_t i = 0; i < table.rows->size(); ++i) {
        const NameModel& n = (*table.rows)[i];
        const std::pair<const char*, const std::string*> fields[] = {
            {"zh_cn", &n.zh_cn}, {"zh_hk", &n.zh_hk}, {"jp", &n.jp}, {"ko", &n.ko}, {"en", &n.en}};
        for (const auto& [name, value] : fields) {
            Vec2 need;
            // The level number is the row index plus one: the first row is measured as "1 " and
            // its name but reported as [0].
            if (!Fits(box, std::to_string(i + 1) + " " + *value, need))
                out.Add(table.File(), At(i, name),
                        "the title needs " + Size(need) + " but the box " + PathBelow(box->Owner(), screenRoot) +
                            " of " + screen.Url() + " is " + Size(box->GetRectTransform()->Size()));
        }
    }
}

}  // namespace

void CheckTextLanguages(const GameTables& tables, AssetProblems& out) {
    CheckLangTexts(tables.tips, out);
    CheckLangTexts(tables.answers, out);
    NameTexts(tables.names, out);
}

void CheckTextFit(const GameTables& tables, RunContext& run, AssetProblems& out) {
    SceneObject* root = run.CreateObject("ReferenceScreen", true);
    root->SetActive(false);  // the screens are measured, not run
    // The cast is unchecked and relies on the root having been created with a RectTransform.
    static_cast<RectTransform*>(root->GetTransform())->SetRootSize({kReferenceWidth, kReferenceHeight});
    FitTable(tables.tips, VTUIConfig::TipPanel, run, root, out);
    FitTable(tables.answers, VTUIConfig::AnswerPanel, run, root, out);
    FitNames(tables.names, run, root, out);
    run.Objects().DestroyImmediate(root);
}

}  // namespace escape::tool
