/*
 * Builds scene objects from JSON, either a whole scene document or one object template, and hands
 * them to the caller only when all of it was read without error. A Builder walks the entries
 * recursively and creates the objects, and Resolve then runs the collected reference fixups once
 * the file's objects exist. A template used inside a file gets a Builder of its own, whose root is
 * then placed in the outer tree. Both entry points hold lifecycle calls back during this work,
 * call Discard on failure, and otherwise call ActivateLoaded after the hold has ended.
 */
#include "engine/core/scene_file.h"

#include <algorithm>
#include <mutex>

#include "engine/core/camera.h"
#include "engine/core/class_registry.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape {

namespace {

using nlohmann::json;

// A key outside this list fails the file, so a misspelled key is reported instead of being
// ignored. A new object key must be added here as well as in the code that reads it.
const char* const kObjectKeys[] = {"name",  "tag",   "active",     "layer",    "hidden",  "position",
                                   "rotation", "scale", "rect",    "components", "children", "template"};

bool IsObjectKey(const std::string& key) {
    for (const char* k : kObjectKeys) {
        if (key == k) return true;
    }
    return false;
}

// Turns one file's object entries into scene objects. Lifecycle calls are held
// back until the whole file has been read and its references resolved.
class Builder {
public:
    // `templateChain` names the templates being built around this file, so a
    // template that includes itself is an error instead of endless recursion.
    Builder(RunContext& run, std::string file, std::vector<std::string> templateChain = {})
        : run_(run), templateChain_(std::move(templateChain)) {
        ctx_.file = std::move(file);
        ctx_.resources = &run.GetResources();
    }

    // `depth` is the entry's level in the whole hierarchy (1 at the top),
    // carried into templates, so the recursion below stays bounded.
    bool Build(const json& entry, SceneObject* parent, const std::string& place, SceneObject*& out, int depth = 1) {
        ctx_.place = place;
        if (!entry.is_object()) return Fail("expected an object entry, found " + detail::KindName(entry));
        // Runs before the template branch and before anything is created, so plain and template
        // entries are held to the same list of keys.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (!IsObjectKey(it.key())) return Fail("unknown key \"" + it.key() + "\"");
        }
        if (entry.contains("template")) return BuildFromTemplate(entry, parent, place, out, depth);
        auto name = entry.find("name");
        if (name == entry.end() || !name->is_string()) return Fail("\"name\" must be a string");
        // The kind of transform is chosen when the object is created, so the presence of "rect" is
        // tested here although its content is read later, in ApplyObjectKeys.
        bool rect = entry.contains("rect");
        SceneObject* object = run_.CreateObject(name->get<std::string>(), rect);
        if (!parent) roots_.push_back(object);
        // Recorded before any further key can fail, so that Discard also finds an object that is
        // only half built.
        created_.push_back(object);
        if (parent) object->SetParent(parent, false);
        out = object;
        if (!ApplyObjectKeys(entry, object, place)) return false;

        if (auto comps = entry.find("components"); comps != entry.end()) {
            if (!comps->is_array()) return Fail("\"components\" must be an array");
            for (size_t i = 0; i < comps->size(); ++i) {
                if (!BuildComponent((*comps)[i], object, place + ".components[" + std::to_string(i) + "]")) return false;
            }
        }
        if (auto children = entry.find("children"); children != entry.end()) {
            if (!children->is_array()) {
                // Reading the keys and components above has moved ctx_.place on, so it is put back
                // for this message.
                ctx_.place = place;
                return Fail("\"children\" must be an array");
            }
            for (size_t i = 0; i < children->size(); ++i) {
                const std::string childPlace = place + ".children[" + std::to_string(i) + "]";
                // Refused before recursing: a file deep enough would run the stack out.
                if (depth >= kMaxObjectDepth) {
                    // With a limit of 256, an object at depth 255 may still have children, while
                    // one at depth 256 fails on its "children[0]".
                    ctx_.place = childPlace;
                    return Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
                }
                SceneObject* child = nullptr;
                if (!Build((*children)[i], object, childPlace, child, depth + 1)) return false;
            }
        }
        return true;
    }

    // Resolves every reference of the file against its own objects.
    bool Resolve() {
        // Waiting until the entries are built lets a component refer to an object that comes later
        // in the file. Fixups run in the order they were added, and the first failure ends the
        // loop.
        ObjectLookup lookup = [this](const std::string& path) { return Lookup(path); };
        for (auto& fixup : ctx_.fixups) {
            std::string err;
            if (!fixup(lookup, err)) {
                error_ = err;
                return false;
            }
        }
        return true;
    }

    // Matches the first path segment against the top-level names and leaves the rest to FindChild.
    // For "Root/Child/Leaf" the slash is at 4, so the root name is "Root" and the search below it
    // is for "Child/Leaf". Names are compared when the fixups run, so a template object at the top
    // level is found by the name its entry gave it.
    SceneObject* Lookup(const std::string& path) const {
        size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        for (SceneObject* root : roots_) {
            if (root->Name() != rootName) continue;
            if (slash == std::string::npos) return root;
            // A miss does not end the search, because another top-level object may have the same
            // name. A path without a slash takes the first match.
            if (SceneObject* found = root->FindChild(std::string_view(path).substr(slash + 1))) return found;
        }
        return nullptr;
    }

    const std::string& Error() const { return error_; }
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    // Top-level objects of the file plus objects that templates created under parents.
    std::vector<SceneObject*> TopLevelCreated() const { return roots_; }

private:
    bool Fail(const std::string& what) {
        error_ = ctx_.Where() + ": " + what;
        return false;
    }

    bool ApplyObjectKeys(const json& entry, SceneObject* object, const std::string& place) {
        std::string err;
        // Picks the codec from the type of the variable passed in. A missing key counts as success
        // and leaves the variable as it was; a bad value records the error under the key's own
        // place, such as "objects[2].scale".
        auto read = [&](const char* key, auto& value) {
            auto it = entry.find(key);
            if (it == entry.end()) return true;
            ctx_.place = place + "." + key;
            using V = std::decay_t<decltype(value)>;
            if (!FieldCodec<V>::Read(*it, value, ctx_, err)) return Fail(err);
            return true;
        };
        // Start values come from the object itself, so a missing key keeps what is there: the
        // defaults on a new object, the template's values on a template entry. The setters below
        // run only after all seven keys have been read without error.
        std::string tag = object->Tag();
        bool active = object->ActiveSelf(), hidden = object->Hidden();
        int layer = object->Layer();
        Transform* t = object->GetTransform();
        Vec3 position = t->LocalPosition(), scale = t->LocalScale();
        float rotation = t->LocalRotation();
        if (!read("tag", tag) || !read("active", active) || !read("layer", layer) || !read("hidden", hidden) ||
            !read("position", position) || !read("rotation", rotation) || !read("scale", scale))
            return false;
        object->SetTag(tag);
        object->SetLayer(layer);
        object->SetHidden(hidden);
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
        t->SetLocalScale(scale);
        object->SetActive(active);
        if (auto r = entry.find("rect"); r != entry.end()) {
            ctx_.place = place + ".rect";
            if (!r->is_object()) return Fail("\"rect\" must be an object");
            // The object of a template entry got its transform from the template, so "rect" on
            // such an entry is refused when the template's root has no rect transform.
            RectTransform* rt = object->GetRectTransform();
            if (!rt) return Fail("\"rect\" on an object without a rect transform");
            for (auto it = r->begin(); it != r->end(); ++it) {
                // Points straight at the member, so unlike the keys above a rect value is stored
                // as soon as it is read. Members the entry does not name keep their values.
                Vec2* slot = it.key() == "anchorMin"          ? &rt->anchorMin
                             : it.key() == "anchorMax"        ? &rt->anchorMax
                             : it.key() == "pivot"            ? &rt->pivot
                             : it.key() == "anchoredPosition" ? &rt->anchoredPosition
                             : it.key() == "sizeDelta"        ? &rt->sizeDelta
                                                              : nullptr;
                ctx_.place = place + ".rect." + it.key();
                if (!slot) return Fail("unknown rect key");
                if (!FieldCodec<Vec2>::Read(it.value(), *slot, ctx_, err)) return Fail(err);
            }
        }
        return true;
    }

    bool BuildComponent(const json& entry, SceneObject* object, const std::string& place) {
        ctx_.place = place;
        // A template's tree is attached to its outer parent only after it is built, so for
        // components inside a template this path starts at the template's root.
        ctx_.object = object->Path();
        if (!entry.is_object()) return Fail("expected a component object, found " + detail::KindName(entry));
        auto cls = entry.find("class");
        if (cls == entry.end() || !cls->is_string()) return Fail("a component needs a \"class\" string");
        const std::string className = cls->get<std::string>();
        // An optional component is left out of programs that do not link its
        // class (tools and tests of the lower layers), instead of failing the file.
        bool optional = false;
        if (auto opt = entry.find("optional"); opt != entry.end()) {
            ctx_.place = place + ".optional";
            std::string err;
            if (!FieldCodec<bool>::Read(*opt, optional, ctx_, err)) return Fail(err);
            ctx_.place = place;
        }
        const ClassInfo* info = ClassRegistry::Global().Find(className);
        // Decided before the fields are read, so the fields of a component that is left out are
        // not checked. For a registered class "optional" makes no difference.
        if (!info && optional) {
            Log::Info(ctx_.Where() + ": the class \"" + className + "\" is not in this program; the component is left out");
            return true;
        }
        if (!info) return Fail("the class \"" + className + "\" is not registered");
        if (!info->create) return Fail("the class \"" + className + "\" cannot be created from data");
        {
            // Only component classes may stand here; check before attaching.
            std::unique_ptr<Object> probe = info->create();
            // The probe is a throwaway instance that dies at the end of this block. Transforms are
            // components too, but an object gets its own when it is created, so they are refused
            // in the component list.
            if (!dynamic_cast<Component*>(probe.get()) || dynamic_cast<Transform*>(probe.get()))
                return Fail("the class \"" + className + "\" is not a component");
        }
        // AddComponent returns nullptr for an unknown class, one without a create function or one
        // that is not a component. Those cases have been refused above, which is why the result is
        // used without a test.
        Component* component = object->AddComponent(className);
        // The default nlohmann::json object iterates its keys in sorted order, so fields are set
        // alphabetically and not in the order written in the file. A field reader must not depend
        // on another field having been read first.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key == "class" || key == "optional") continue;
            ctx_.place = place + "." + key;
            // "class", "optional" and "enabled" are taken before the field lookup, so a registered
            // field with one of these names could not be set from a file.
            if (key == "enabled") {
                bool enabled = true;
                std::string err;
                if (!FieldCodec<bool>::Read(it.value(), enabled, ctx_, err)) return Fail(err);
                component->SetEnabled(enabled);
                continue;
            }
            const FieldInfo* field = info->FindField(key);
            if (!field) return Fail("\"" + className + "\" has no field \"" + key + "\"");
            std::string err;
            if (!field->read(*component, it.value(), ctx_, err)) return Fail(err);
        }
        return true;
    }

    // Builds the template's tree with an inner Builder, places its root under `parent` or among
    // this file's top-level objects, and then applies the entry's own keys on top of what the
    // template set.
    bool BuildFromTemplate(const json& entry, SceneObject* parent, const std::string& place, SceneObject*& out,
                           int depth) {
        auto path = entry.find("template");
        if (!path->is_string()) return Fail("\"template\" must be a path");
        const std::string tplPath = path->get<std::string>();
        // The chain holds the templates currently open, not those already finished. If A uses B
        // and B uses A, the chain is A, B when A comes up again and the build stops; using B twice
        // side by side is fine.
        if (std::find(templateChain_.begin(), templateChain_.end(), tplPath) != templateChain_.end())
            return Fail("the template \"" + tplPath + "\" includes itself");
        // A chain of templates whose roots use the next one adds no level, but recurses all the same.
        if (templateChain_.size() >= static_cast<size_t>(kMaxObjectDepth))
            return Fail("templates nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        std::shared_ptr<ObjectTemplate> tpl;
        std::string why;
        {
            // The scope gathers what the load reports, so the reason can go into this file's
            // single error. The text must be copied into `why` before the scope ends. LoadTemplate
            // reports nothing for a file it cannot find, hence the fallback wording.
            Resources::ScopedErrors errors(run_.GetResources());
            tpl = run_.GetResources().Load<ObjectTemplate>(tplPath);
            why = errors.Text().empty() ? "there is no such template" : errors.Text();
        }
        if (!tpl) return Fail("the template \"" + tplPath + "\" could not be loaded: " + why);
        // The template's own references resolve inside the template.
        std::vector<std::string> chain = templateChain_;
        chain.push_back(tplPath);
        Builder inner(run_, tpl->file, std::move(chain));
        SceneObject* root = nullptr;
        // The template's root takes the level of the entry that uses it: an entry at depth 3 gives
        // a root at depth 3, with its children at 4. Resolve runs here, while the root still has
        // the name used inside the template.
        bool ok = inner.Build(tpl->root, nullptr, "root", root, depth) && inner.Resolve();
        if (root) {
            if (parent) {
                root->SetParent(parent, false);
            } else {
                // Joining roots_ makes the template's root reachable for this file's own
                // references.
                roots_.push_back(root);
            }
            created_.push_back(root);
        }
        if (!ok) return Fail("in the template \"" + path->get<std::string>() + "\": " + inner.Error());
        out = root;
        // Renaming must come after inner.Resolve(). If the template's root is "Door" and the entry
        // names it "Exit", references inside the template still find "Door/Handle", while the
        // outer file uses "Exit/Handle".
        if (auto name = entry.find("name"); name != entry.end()) {
            if (!name->is_string()) return Fail("\"name\" must be a string");
            root->SetName(name->get<std::string>());
        }
        return ApplyObjectKeys(entry, root, place);
    }

    RunContext& run_;
    std::vector<std::string> templateChain_;
    LoadContext ctx_;
    std::string error_;
    std::vector<SceneObject*> roots_;    // top-level objects of this file
    std::vector<SceneObject*> created_;  // everything to discard on failure (tops of subtrees)

public:
    // Removes what this builder made (for a failed file).
    void Discard() {
        // Reduces created_ to the objects whose parent is not in the list as well. With A and its
        // child B recorded, only A is passed on and B goes with it.
        std::vector<SceneObject*> tops;
        for (SceneObject* o : created_) {
            if (!o->Parent() || std::find(created_.begin(), created_.end(), o->Parent()) == created_.end()) tops.push_back(o);
        }
        run_.Objects().DiscardLoaded(tops);
        // The lists hold plain pointers to objects that have just been discarded, so they are
        // emptied at once.
        roots_.clear();
        created_.clear();
    }
};

// Pairs the suspend and resume calls by scope, so the early returns on failure resume the
// lifecycle too. Those returns call Discard first, while the hold is still in force.
struct LifecycleHold {
    ObjectStore& objects;
    explicit LifecycleHold(ObjectStore& o) : objects(o) { objects.SuspendLifecycle(); }
    ~LifecycleHold() { objects.ResumeLifecycle(); }
};

// Loader for ObjectTemplate resources. A missing or unreadable file gives nullptr without a
// report, while bad JSON or a missing "root" is also reported to the store. Only the outer shape
// is checked here; the content of "root" is checked each time it is built.
std::shared_ptr<Resource> LoadTemplate(Resources& store, const std::string& path) {
    auto file = store.FindFile(path, {".json"});
    if (!file) return nullptr;
    std::string text;
    if (!Resources::ReadFile(*file, text)) return nullptr;
    json document;
    std::string error;
    if (!ParseJsonText(text, file->string(), document, error)) {
        store.ReportError(error);
        return nullptr;
    }
    if (!document.is_object() || !document.contains("root") || !document["root"].is_object()) {
        store.ReportError(file->string() + ": an object template needs a \"root\" object");
        return nullptr;
    }
    auto tpl = std::make_shared<ObjectTemplate>();
    // The document is local and not needed again, so its tree is moved instead of copied.
    tpl->root = std::move(document["root"]);
    tpl->file = file->string();
    return tpl;
}

}  // namespace

// On failure `ok` stays false, `roots` stays empty and `error` says why. An empty "objects" array
// is a valid scene with no roots.
LoadResult LoadSceneDocument(const json& document, const std::string& file, SceneHandle scene) {
    RunContext& run = RunContext::Current();
    LoadResult result;
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        result.error = file + ": a scene needs an \"objects\" array";
        return result;
    }
    Builder builder(run, file);
    {
        // The braces end the hold before ActivateLoaded is called, while the builder lives outside
        // them because its roots are still needed afterwards.
        LifecycleHold hold(run.Objects());
        const json& objects = document["objects"];
        bool ok = true;
        for (size_t i = 0; ok && i < objects.size(); ++i) {
            SceneObject* object = nullptr;
            ok = builder.Build(objects[i], nullptr, "objects[" + std::to_string(i) + "]", object);
        }
        ok = ok && builder.Resolve();
        if (!ok) {
            result.error = builder.Error();
            builder.Discard();
            return result;
        }
        // Done while lifecycle calls are still held, so the roots already belong to `scene` when
        // they are activated.
        for (SceneObject* root : builder.Roots()) run.Objects().SetObjectScene(root, scene);
    }
    result.ok = true;
    result.roots = builder.Roots();
    run.Objects().ActivateLoaded(result.roots);
    return result;
}

// Builds from the stored JSON on each call, so copies share no objects. Levels are counted from
// the template's root, whatever the depth of `parent`.
SceneObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent, bool worldPositionStays) {
    RunContext& run = RunContext::Current();
    // The chain starts with this template's own path, so a use of itself further down is caught
    // the first time it appears.
    Builder builder(run, objectTemplate.file, {objectTemplate.path});
    SceneObject* root = nullptr;
    {
        LifecycleHold hold(run.Objects());
        bool ok = builder.Build(objectTemplate.root, nullptr, "root", root) && builder.Resolve();
        if (!ok) {
            Log::Error(builder.Error());
            builder.Discard();
            return nullptr;
        }
        // A scene is set here only for a root without a parent; otherwise
        // SceneObject::OnParentChanged takes over the parent's scene.
        if (parent) {
            root->GetTransform()->SetParent(parent, worldPositionStays);
        } else {
            run.Objects().SetObjectScene(root, run.Scenes().Active().handle);
        }
    }
    run.Objects().ActivateLoaded({root});
    return root;
}

SceneObject* InstantiateTemplate(std::string_view path, Transform* parent, bool worldPositionStays) {
    // The shared pointer stays in this function until Instantiate returns, which keeps the JSON it
    // reads by reference alive.
    auto tpl = RunContext::Current().GetResources().Load<ObjectTemplate>(path);
    if (!tpl) {
        Log::Error("no object template \"" + std::string(path) + "\"");
        return nullptr;
    }
    return Instantiate(*tpl, parent, worldPositionStays);
}

void RegisterCoreTypes() {
    // Further calls do nothing, and a thread that arrives during the first call waits for it to
    // finish.
    static std::once_flag once;
    std::call_once(once, [] {
        auto& r = ClassRegistry::Global();
        r.Register<Transform>("Transform").Abstract();
        r.Register<RectTransform>("RectTransform").Base<Transform>().Abstract();
        // These strings are the keys a "Camera" entry may hold in a file. Renaming one makes each
        // file that still uses the old key fail with "has no field".
        r.Register<Camera>("Camera")
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("depth", &Camera::depth)
            .Field("cullingMask", &Camera::cullingMask)
            .Field("rect", &Camera::rect);
        Resources::RegisterLoader<ObjectTemplate>(LoadTemplate, "template");
    });
}

}  // namespace escape
