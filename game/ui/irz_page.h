#pragma once
// Something that can show one of its pages (the page view, for its indicator).
#include <cstdint>

namespace escape {

class IRZPage {
public:
    virtual ~IRZPage() = default;
    virtual void ShowPage(int32_t index) = 0;
};

}  // namespace escape
