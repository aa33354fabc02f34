#pragma once
// Copies of live scene objects: the object with its children and components,
// each component's serialised fields copied (what data can set is what a copy
// takes along) and every reference into the copied subtree pointed at the
// copy. The copy is named after the original with kCopySuffix, so the two can
// be told apart by name; it goes under `parent` (none: the active scene's top
// level) and starts its life as a freshly loaded object does, active or not as
// the original is.
#include <string_view>

#include "engine/core/core_fwd.h"

namespace escape {

inline constexpr std::string_view kCopySuffix = " (Copy)";

// nullptr when the original is gone or about to be.
SceneObject* CloneObject(const SceneObject* original, Transform* parent = nullptr, bool worldPositionStays = false);

}  // namespace escape
