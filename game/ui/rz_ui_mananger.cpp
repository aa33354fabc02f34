/*
 * Owns the screen controllers by id and turns UI events into calls on them. The handlers take the
 * id from the first argument and do nothing, without a log entry, when it has no controller.
 */
#include "game/ui/rz_ui_mananger.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/core/rz_event_manager.h"
#include "game/ui/rz_ui_event.h"

namespace escape {

RZUIMananger::RZUIMananger() {
    auto& bus = RZEventManager::SP();
    bus.AddEvent<&RZUIMananger::_onCreateUI>(RZUIEvent::UICreate, this);
    bus.AddEvent<&RZUIMananger::_onShowUI>(RZUIEvent::UIShow, this);
    bus.AddEvent<&RZUIMananger::_onHideUI>(RZUIEvent::UIHide, this);
    bus.AddEvent<&RZUIMananger::_onDestroyUI>(RZUIEvent::UIDestory, this);
    bus.AddEvent<&RZUIMananger::_onDestroyUIAll>(RZUIEvent::UIDestoryAll, this);
    bus.AddEvent<&RZUIMananger::_onUserData>(RZUIEvent::UIUserData, this);
}

// The manager lives as long as the run; its registrations go with the event
// bus, which may already be gone when the run's singletons are taken down.
RZUIMananger::~RZUIMananger() = default;

// Takes ownership of the controller. On a duplicate id the registered one stays and the one passed
// in is destroyed on return.
bool RZUIMananger::RegisterUICtrl(int32_t uiName, std::unique_ptr<RZUIBaseCtrl> ctrl) {
    if (!ctrl) return false;
    if (m_UIDics.count(uiName)) {
        Log::Error("RZUIMananger: UI id " + std::to_string(uiName) + " is already registered");
        return false;
    }
    m_UIDics.emplace(uiName, std::move(ctrl));
    return true;
}

void RZUIMananger::RemoveUICtrl(int32_t uiName) {
    auto it = m_UIDics.find(uiName);
    if (it == m_UIDics.end()) return;
    // The view holds a plain pointer to its controller; DestoryUI clears it before the controller
    // is deleted.
    it->second->DestoryUI();
    m_UIDics.erase(uiName);  // by key: DestoryUI may have changed the map
}

RZUIBaseCtrl* RZUIMananger::GetUICtrl(int32_t uiName) const {
    auto it = m_UIDics.find(uiName);
    return it == m_UIDics.end() ? nullptr : it->second.get();
}

// An empty list gives 0, which could also be a registered id, so the handlers check for arguments
// first.
int32_t RZUIMananger::IdOf(RZArgs args) { return args.empty() ? 0 : args[0].AsInt(); }

void RZUIMananger::_onCreateUI(const std::string&, RZArgs args) {
    if (args.empty()) return;
    if (RZUIBaseCtrl* ctrl = GetUICtrl(IdOf(args))) ctrl->CreateUI();
}

void RZUIMananger::_onShowUI(const std::string&, RZArgs args) {
    if (args.empty()) return;
    RZUIBaseCtrl* ctrl = GetUICtrl(IdOf(args));
    if (!ctrl) return;
    // Show returns false while there is no view. CreateUI then loads one and sends UIShow again; a
    // failed load sends nothing, so this cannot loop.
    if (!ctrl->Show()) ctrl->CreateUI();
}

void RZUIMananger::_onHideUI(const std::string&, RZArgs args) {
    if (args.empty()) return;
    RZUIBaseCtrl* ctrl = GetUICtrl(IdOf(args));
    // A screen neither shown nor asked for is skipped, so its hided() hook does not run.
    if (ctrl && ctrl->IsShow()) ctrl->Hide();
}

void RZUIMananger::_onDestroyUI(const std::string&, RZArgs args) {
    if (args.empty()) return;
    if (RZUIBaseCtrl* ctrl = GetUICtrl(IdOf(args))) ctrl->DestoryUI();
}

void RZUIMananger::_onDestroyUIAll(const std::string&, RZArgs) {
    // A controller's hook may register or remove controllers; walk a snapshot of the ids.
    std::vector<int32_t> ids;
    for (auto& [id, ctrl] : m_UIDics) ids.push_back(id);
    for (int32_t id : ids) {
        // Looked up afresh for each id, since an earlier controller's hook may have removed it.
        if (RZUIBaseCtrl* ctrl = GetUICtrl(id)) ctrl->DestoryUI();
    }
}

void RZUIMananger::_onUserData(const std::string&, RZArgs args) {
    if (args.empty()) return;
    // Leaving out the second argument clears the stored data. No view is needed, so data can be
    // sent ahead of the show event and be ready for the created() and showed() hooks.
    if (RZUIBaseCtrl* ctrl = GetUICtrl(IdOf(args))) ctrl->SetUserData(args.size() > 1 ? args[1] : RZArg());
}

}  // namespace escape
