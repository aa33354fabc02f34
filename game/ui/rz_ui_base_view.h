#pragma once
// The base component of every view, on the view's root scene object.
#include <cstdint>

#include "engine/core/component.h"
#include "game/core/rz_ui_vo.h"

namespace escape {

class RZUIBaseCtrl;

class RZUIBaseView : public Component {
public:
    int32_t m_uiID = 0;
    RZUIBaseCtrl* m_ctrl = nullptr;  // not owned; the controllers live for the run
    int32_t m_Oder = 0;

    int32_t Oder() const { return m_Oder; }

    // First show: attach to the canvas; later shows: activate in place.
    virtual void Show();
    virtual void Hide();
    // Asks for this screen to be hidden.
    virtual void CloseView();

    void Init(RZUIBaseCtrl* ctrl, const RZUIVo& vo);
    void CtrlDestroy() { m_ctrl = nullptr; }

    // A view that dies with its scene or parent resets its controller.
    void OnDestroy() override;
};

}  // namespace escape
