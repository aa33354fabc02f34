#pragma once
// State shared while one scene or template file is turned into objects:
// where we are (for error messages) and references waiting for every object
// of the file to exist.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core_fwd.h"

namespace escape {

// Finds an object of the file being loaded by its path ("Root/Child").
using ObjectLookup = std::function<SceneObject*(const std::string& path)>;

struct LoadContext {
    std::string file;          // the file being read, for messages
    std::string place;         // where inside it, e.g. "objects[0].components[1].m_Speed"
    std::string object;        // the path of the object whose components are being read ("Room/Door")
    Resources* resources = nullptr;
    // Each fixup resolves one reference once all objects exist; it returns
    // false and fills the message when the target is missing.
    std::vector<std::function<bool(const ObjectLookup&, std::string& error)>> fixups;

    std::string Where() const { return file + ": " + place; }
};

}  // namespace escape
