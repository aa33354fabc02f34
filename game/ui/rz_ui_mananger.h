#pragma once
// The UI manager: the registry of screen controllers by UI id, driven by the
// UI events on the event bus. It owns the controllers for the whole run.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/core/rz_arg.h"
#include "game/core/rz_singleton.h"
#include "game/ui/rz_ui_base_ctrl.h"

namespace escape {

class RZUIMananger : public RZSingleton<RZUIMananger> {
public:
    RZUIMananger();
    ~RZUIMananger();

    // Adds the controller under the id; a second registration of an id is
    // refused (logged, false) and the first one stays.
    bool RegisterUICtrl(int32_t uiName, std::unique_ptr<RZUIBaseCtrl> ctrl);
    void RemoveUICtrl(int32_t uiName);
    RZUIBaseCtrl* GetUICtrl(int32_t uiName) const;
    template <class C>
    C* GetUICtrl(int32_t uiName) const {
        return dynamic_cast<C*>(GetUICtrl(uiName));
    }

    std::map<int32_t, std::unique_ptr<RZUIBaseCtrl>> m_UIDics;

private:
    friend class RZSingleton<RZUIMananger>;
    static int32_t IdOf(RZArgs args);
    void _onCreateUI(const std::string& tag, RZArgs args);
    void _onShowUI(const std::string& tag, RZArgs args);
    void _onHideUI(const std::string& tag, RZArgs args);
    void _onDestroyUI(const std::string& tag, RZArgs args);
    void _onDestroyUIAll(const std::string& tag, RZArgs args);
    void _onUserData(const std::string& tag, RZArgs args);
};

}  // namespace escape
