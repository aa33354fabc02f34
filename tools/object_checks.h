#pragma once
// Checks of a loaded scene or template that its loading does not make:
// references that game actions read as none, variables that actions bind,
// events sent to machines that take none of them, states, animator states,
// animation-event methods, and the ids and class names fields hold.
#include <set>
#include <string>
#include <vector>

#include "engine/core/core_fwd.h"
#include "tools/asset_problems.h"

namespace escape::tool {

// What the tables hold, for the fields that name their records.
struct KnownIds {
    std::set<int> uiIds;
    std::set<int> bagItems;
    std::set<int> achievements;
    bool bagItemsLoaded = false;
    bool achievementsLoaded = false;
};

struct LoadedFile {
    std::string file;  // as reported, "Scenes/Level1.json"
    std::vector<SceneObject*> roots;
    bool isScene = true;   // objects named by event targets are looked for in scenes only
    bool isLevel = false;  // a level record's scene
};

// Adds to `dropTargets` the names of the objects that take dropped items.
void CheckLoadedObjects(const LoadedFile& loaded, const KnownIds& ids, AssetProblems& out,
                        std::set<std::string>& dropTargets);

}  // namespace escape::tool
