#pragma once
// The base of every screen controller. A controller lives for the whole run;
// its view comes and goes.
#include "engine/core/core_fwd.h"

#include "game/core/rz_arg.h"

namespace escape {

class RZUIBaseView;

class RZUIBaseCtrl {
public:
    RZUIBaseCtrl() = default;
    virtual ~RZUIBaseCtrl() = default;
    RZUIBaseCtrl(const RZUIBaseCtrl&) = delete;
    RZUIBaseCtrl& operator=(const RZUIBaseCtrl&) = delete;

    bool IsUIRelationShip() const { return m_isUIRelationShip; }
    // Shown, or a show has been asked for.
    bool IsShow() const { return m_isShow || m_isLogicShow; }
    bool IsLogicShow() const { return m_isLogicShow; }
    // Data handed to the screen before it is shown (may be null).
    const RZArg& UserData() const { return m_userData; }
    void SetUserData(RZArg data) { m_userData = std::move(data); }

    virtual void CreateUI() {}
    virtual void DestoryUI() {}
    virtual bool Show() { return false; }
    virtual void Hide() {}
    virtual void Link(SceneObject* obj) { (void)obj; }
    virtual bool CompareView(RZUIBaseView* view) {
        (void)view;
        return false;
    }

protected:
    bool m_isShow = false;
    bool m_isLogicShow = false;
    bool m_isLoadingRes = false;
    bool m_isUIRelationShip = true;
    RZArg m_userData;
};

}  // namespace escape
