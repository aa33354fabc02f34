#pragma once
// The game's ordinary button: grows to `scale` while pressed, raises onClick
// on a click, and with isLongPress raises onLongPress on every frame it is
// held. A non-interactable button is drawn grey and ignores the pointer.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_event.h"

namespace escape {

class RZButtonScale : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    float scale = 1.1f;
    std::shared_ptr<AudioClip> BtnAudio;   // kept for the templates; nothing plays them
    std::shared_ptr<AudioClip> LongAudio;
    bool m_isLongPress = false;
    UiEvent<> onClick;
    UiEvent<> onLongPress;
    Ref<Image> m_image;
    bool m_Interactable = true;
    bool m_isDown = false;

    bool interactable() const { return m_Interactable; }
    void Setinteractable(bool value);
    bool isLongPress() const { return m_isLongPress; }
    // Takes effect at once: a live button starts or stops its hold step.
    void SetisLongPress(bool value);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    // Runs every frame while registered with the scheduler.
    void HoldStep(float dlt);

private:
    void AddHoldStep();
    void RemoveHoldStep();
    bool holdRegistered_ = false;
};

}  // namespace escape
