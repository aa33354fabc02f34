#pragma once
// One screen's record: its UI id, the path of its view's object template,
// its drawing order on the canvas (higher on top) and whether its view is
// placed in a scene and linked instead of loaded.
#include <cstdint>
#include <string>

namespace escape {

struct RZUIVo {
    int32_t UIID = 0;
    std::string Url;
    int32_t Order = 0;
    bool IsLink = false;

    static RZUIVo Create(int32_t uiid, std::string url, int32_t order, bool isLink = false) {
        RZUIVo vo;
        vo.UIID = uiid;
        vo.Url = std::move(url);
        vo.Order = order;
        vo.IsLink = isLink;
        return vo;
    }
};

}  // namespace escape
