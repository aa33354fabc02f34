#pragma once
// The base of the level behaviours that spawn copies of a template. A copy
// whose destruction is requested (by the spawner, by the copy's own
// behaviour or by a state action) comes back to its spawner instead of being
// freed: deactivated, out of its parent and hidden from listings; the next
// spawn hands it out again as a new copy, placed, pictured and animated as
// its template is, and newest in the drawing and update order. So a level
// that spawns for as long as it is played makes copies only up to the most
// it shows at once.
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_keeper.h"

namespace escape {

class CopySpawner : public Component, public IObjectKeeper {
public:
    void Keep(SceneObject& copy) override;
    void OnDestroy() override;
    // Copies kept for reuse.
    size_t KeptCount() const { return kept_.size(); }

protected:
    // A copy of `original` under `parent` (nullptr when the original is gone),
    // a kept one when there is one.
    SceneObject* SpawnCopy(const SceneObject* original, Transform* parent);
    // True for a copy this spawner handed out.
    bool IsOwnCopy(const SceneObject* object) const;

private:
    std::vector<Ref<SceneObject>> kept_;
};

}  // namespace escape
