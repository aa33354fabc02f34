#pragma once
// The game's input module: the standard pointer processing with a global Ban
// switch, touch or mouse chosen by whether the device supports touch at all,
// the pointer table cleared once no finger is on the screen, and a public
// lookup of a finger's current pointer data.
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/input_module.h"

namespace escape {

class RZInputModule : public PointerInputModule {
public:
    enum class InputMode { Mouse = 0, Buttons = 1 };

    float m_PrevActionTime = 0;
    Vec2 m_LastMoveVector;
    int32_t m_ConsecutiveMoveCount = 0;
    Vec2 m_LastMousePosition;
    Vec2 m_MousePosition;
    Ref<SceneObject> m_CurrentFocusedGameObject;
    bool m_Ban = false;
    std::string m_HorizontalAxis = "Horizontal";
    std::string m_VerticalAxis = "Vertical";
    std::string m_SubmitButton = "Submit";
    std::string m_CancelButton = "Cancel";
    float m_InputActionsPerSecond = 10;
    float m_RepeatDelay = 0.5f;
    bool m_ForceModuleActive = false;

    InputMode inputMode() const { return InputMode::Mouse; }
    bool allowActivationOnMobileDevice() const { return m_ForceModuleActive; }
    void SetallowActivationOnMobileDevice(bool v) { m_ForceModuleActive = v; }
    bool forceModuleActive() const { return m_ForceModuleActive; }
    void SetforceModuleActive(bool v) { m_ForceModuleActive = v; }
    float inputActionsPerSecond() const { return m_InputActionsPerSecond; }
    void SetinputActionsPerSecond(float v) { m_InputActionsPerSecond = v; }
    float repeatDelay() const { return m_RepeatDelay; }
    void SetrepeatDelay(float v) { m_RepeatDelay = v; }
    const std::string& horizontalAxis() const { return m_HorizontalAxis; }
    void SethorizontalAxis(std::string v) { m_HorizontalAxis = std::move(v); }
    const std::string& verticalAxis() const { return m_VerticalAxis; }
    void SetverticalAxis(std::string v) { m_VerticalAxis = std::move(v); }
    const std::string& submitButton() const { return m_SubmitButton; }
    void SetsubmitButton(std::string v) { m_SubmitButton = std::move(v); }
    const std::string& cancelButton() const { return m_CancelButton; }
    void SetcancelButton(std::string v) { m_CancelButton = std::move(v); }
    bool Ban() const { return m_Ban; }
    void SetBan(bool v) { m_Ban = v; }

    // The pointer data stored for the finger, or nullptr; never creates one.
    PointerEventData* GetCurPointerData(int fingerId) const { return FindPointerData(fingerId); }
    // The object the mouse's left button is over (mouse devices).
    SceneObject* CurrentFocusedGameObject() const { return m_CurrentFocusedGameObject.Get(); }

    void UpdateModule() override;
    bool IsModuleSupported() const override;
    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void Process() override;

protected:
    virtual bool ForceAutoSelect() { return false; }

private:
    bool UnfocusedOnDesktop() const;
    void ProcessTouchEvents();
    void ProcessMouseEvent(int id);
};

}  // namespace escape
