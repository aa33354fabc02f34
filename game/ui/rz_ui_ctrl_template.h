/*
 * Ties one screen's record to at most one view and carries it through loading, showing, hiding and
 * destruction. Show on an unloaded screen only notes the request and returns false; the manager
 * then calls CreateUI, which loads the view and sends UIShow, so that Show runs again and
 * succeeds. A view that belongs to a scene enters through Link instead. Subclasses add behaviour
 * through the empty hooks.
 */
#pragma once
// The controller over one view type T. The view is instantiated from the
// record's object template on the first show (or create request), and is
// kept, hidden or shown, until it is destroyed.
#include <memory>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "game/core/rz_event_manager.h"
#include "game/ui/rz_ui_base_ctrl.h"
#include "game/ui/rz_ui_base_view.h"
#include "game/ui/rz_ui_event.h"
#include "game/core/rz_ui_vo.h"

namespace escape {

template <class T>
class RZUICtrlTemplate : public RZUIBaseCtrl {
    static_assert(std::is_base_of_v<RZUIBaseView, T>, "the view type derives from RZUIBaseView");

public:
    explicit RZUICtrlTemplate(RZUIVo uivo) : m_uivo(std::move(uivo)) {
        m_view = nullptr;
        m_isShow = false;
        m_isLogicShow = false;
        m_isLoadingRes = false;
        m_isUIRelationShip = true;
    }

    bool IsUILoaded() const { return m_view.Get() != nullptr; }
    const RZUIVo& UIVo() const { return m_uivo; }
    T* View() const { return m_view.Get(); }

    void CreateUI() override {
        if (m_isLoadingRes || IsUILoaded()) return;
        loadUI();
    }

    void DestoryUI() override {
        T* view = m_view.Get();
        if (!view) return;
        // The order matters. The canvas drops its entry while the view still exists, CtrlDestroy
        // stops the view's OnDestroy from coming back here, and destoryed() can still use View().
        // The object is destroyed last, when the state is already reset.
        RZEventManager::SP().ExecuteEvent(RZUIEvent::UIRemoveCanvas, {RZArg(static_cast<Object*>(view))});
        view->CtrlDestroy();
        destoryed();
        m_view = nullptr;
        m_isShow = false;
        m_isLogicShow = false;
        m_isLoadingRes = false;
        // User data goes with the view, so a later show has none unless it is sent again.
        m_userData = RZArg();
        RunContext::Current().Objects().Destroy(view->Owner());
    }

    bool Show() override {
        // Noted even when there is no view yet; loadOver reads it to decide whether to send the
        // show event.
        m_isLogicShow = true;
        if (m_isLoadingRes || !IsUILoaded()) return false;
        m_isShow = true;
        m_view->Show();
        showed();
        return true;
    }

    void Hide() override {
        m_isShow = false;
        // This also withdraws a show left pending by a failed load, so a later create request does
        // not show the view.
        m_isLogicShow = false;
        hided();
        if (T* view = m_view.Get()) view->Hide();
    }

    void Link(SceneObject* go) override {
        T* component = go ? go->GetComponent<T>() : nullptr;
        if (!component) {
            // Every link names a screen whose view type is on its object; a
            // wrong one is reported and changes nothing.
            Log::Error("RZUILink: the object \"" + (go ? go->Path() : std::string("(none)")) +
                       "\" carries no view of UI id " + std::to_string(m_uivo.UIID));
            return;
        }
        // A different view is destroyed first, or it would live on with no controller tracking it.
        // The flags are set after this call because DestoryUI clears them.
        if (IsUILoaded() && m_view.Get() != component) DestoryUI();
        m_isLoadingRes = false;
        // The scene's view counts as shown from the start, without Show() or the showed() hook
        // running.
        m_isShow = true;
        m_isLogicShow = true;
        m_view = component;
        component->Init(this, m_uivo);
        created();
    }

    bool CompareView(RZUIBaseView* view) override {
        return view && static_cast<RZUIBaseView*>(m_view.Get()) == view;
    }

protected:
    virtual void clickCloseUI() { RZEventManager::SP().ExecuteEvent(RZUIEvent::UIHide, {RZArg(m_uivo.UIID)}); }
    virtual void created() {}
    virtual void destoryed() {}
    virtual void showed() {}
    virtual void hided() {}
    virtual void loadUI() {
        m_isLoadingRes = true;
        std::shared_ptr<ObjectTemplate> prefab = RunContext::Current().GetResources().Load<ObjectTemplate>(m_uivo.Url);
        loadOver(prefab);
    }

    RZUIVo m_uivo;
    Ref<T> m_view;

private:
    void loadOver(const std::shared_ptr<ObjectTemplate>& prefab) {
        m_isLoadingRes = false;
        if (!prefab) {
            // The show stays requested, so the next show request tries again.
            Log::Error("RZUI: the view template \"" + m_uivo.Url + "\" of UI id " + std::to_string(m_uivo.UIID) +
                       " could not be loaded");
            return;
        }
        SceneObject* go = Instantiate(*prefab);
        if (!go) return;
        T* view = go->GetComponent<T>();
        if (!view) {
            Log::Error("RZUI: the view template \"" + m_uivo.Url + "\" has no view component of UI id " +
                       std::to_string(m_uivo.UIID) + " on its root; the instance is removed");
            // Nothing else holds this instance, so it would otherwise stay behind.
            RunContext::Current().Objects().Destroy(go);
            return;
        }
        // Set before created() so that the hook can already use View().
        m_view = view;
        view->Init(this, m_uivo);
        created();
        // The view is in place by now, so the Show this event leads to returns true and no second
        // load starts.
        if (m_isLogicShow) RZEventManager::SP().ExecuteEvent(RZUIEvent::UIShow, {RZArg(m_uivo.UIID)});
    }
};

}  // namespace escape
