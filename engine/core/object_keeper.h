#pragma once
// A component that takes back the scene objects it made instead of letting
// them be destroyed, to hand them out again (a spawner's pool of copies). An
// object names its keeper (SceneObject::SetKeeper); when a requested
// destruction of that object (Destroy, at once or delayed) would complete, the
// store clears the request and gives the object to the keeper. A keeper that
// is gone or going lets the object be destroyed as usual, and so do
// DestroyImmediate, scene loads and the end of the run.
#include "engine/core/core_fwd.h"

namespace escape {

class IObjectKeeper {
public:
    // `object` is alive again (nothing of its subtree is marked for
    // destruction) and still where it was: the keeper deactivates and holds it.
    virtual void Keep(SceneObject& object) = 0;

protected:
    ~IObjectKeeper() = default;
};

}  // namespace escape
