#pragma once
// A two-state button (the sound switch): a click flips isDisable, shows
// m_disableSp while disabled (the image's own sprite otherwise) and raises
// onValueChange, then onClick.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_event.h"

namespace escape {

using SButtonToggleEvent = UiEvent<bool>;

class RZButtonToggle : public Component, public IPointerClickHandler {
public:
    std::shared_ptr<AudioClip> BtnAudio;  // kept for the templates; nothing plays it
    bool m_interactable = true;
    std::shared_ptr<Sprite> m_disableSp;
    SButtonToggleEvent onClick;
    SButtonToggleEvent onValueChange;
    Ref<Image> m_image;
    bool m_isDisable = false;

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool value) { m_interactable = value; }
    bool isDisable() const { return m_isDisable; }
    // Only a change runs the toggle step (onValueChange; never onClick).
    void SetisDisable(bool value);

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void ToggleStep();
    Image* TheImage();
};

}  // namespace escape
