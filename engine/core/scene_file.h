#pragma once
// Scene and object-template files (the format is described in
// docs/scene-format.md). A file is read whole: when anything in it is wrong,
// one error names the file and the place, and nothing of it is left behind.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"

namespace escape {

// Objects of a file nest at most this many levels deep (a top-level object is
// level 1), counting the levels inside the templates they use; templates may
// use templates this many deep. Deeper files are refused with the place.
inline constexpr int kMaxObjectDepth = 256;

// An object template: one root object with its children and components.
class ObjectTemplate : public Resource {
public:
    nlohmann::json root;
    std::string file;
};

struct LoadResult {
    bool ok = false;
    std::string error;  // "file: place: what is wrong"
    std::vector<SceneObject*> roots;
};

// Builds the objects of a scene document ({"objects": [...]}) into `scene`
// and activates them.
LoadResult LoadSceneDocument(const nlohmann::json& document, const std::string& file, SceneHandle scene);

// A deep copy of the template's objects; references inside the template are
// remapped to the copy. Returns nullptr (and logs) on failure.
SceneObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr,
                         bool worldPositionStays = false);
// Same, from the resource store path of a template.
SceneObject* InstantiateTemplate(std::string_view path, Transform* parent = nullptr, bool worldPositionStays = false);

// Registers the engine core's component classes and resource kinds (idempotent).
void RegisterCoreTypes();

}  // namespace escape
