#pragma once
// The UI framework's event tags. Two have no "RZ" prefix; the strings are
// exactly these.
namespace escape {

struct RZUIEvent {
    static constexpr const char* UICreate = "RZUICreate";          // [0] UI id
    static constexpr const char* UIShow = "RZUIShow";              // [0] UI id
    static constexpr const char* UIHide = "RZUIHide";              // [0] UI id
    static constexpr const char* UIDestory = "RZUIDestory";        // [0] UI id
    static constexpr const char* UIDestoryAll = "UIDestoryAll";    // no arguments
    static constexpr const char* UIAddCanvas = "RZUIAddCanvas";    // [0] the RZUIBaseView
    static constexpr const char* UIRemoveCanvas = "UIRemoveCanvas";  // [0] the RZUIBaseView
    static constexpr const char* UIUserData = "RZUIUserData";      // [0] UI id, [1] any object (may be null)
};

}  // namespace escape
