#pragma once
// Implemented by components that decide whether their scene object takes a
// pointer hit of the 2D ray caster.
namespace escape {

class IRZRaycastFilter {
public:
    virtual ~IRZRaycastFilter() = default;
    virtual bool IsRaycastValid() = 0;
};

}  // namespace escape
