/*
 * Makes the widgets and image effects known to the global class registry and attaches notes to a
 * few of their fields. The engine's UI, animation and audio types and the director's go in first,
 * then this game's classes, and last the field notes, which refer to classes and fields by the
 * same strings. It all runs under one once flag, so later calls return without doing anything.
 */
#include "game/ui/rz_widget_types.h"

#include <mutex>

#include "engine/anim/register_anim_types.h"
#include "engine/audio/audio_source.h"
#include "engine/core/class_registry.h"
#include "engine/ui/ui_types.h"
#include "game/core/rz_director.h"
#include "game/ui/rz_animator_ctrl.h"
#include "game/ui/rz_button_scale.h"
#include "game/ui/rz_button_toggle.h"
#include "game/ui/rz_canvas_match.h"
#include "game/ui/rz_field_attributes.h"
#include "game/ui/rz_image_gray.h"
#include "game/ui/rz_layout_safe_area.h"
#include "game/ui/rz_ui_flippable.h"
#include "game/ui/rz_vignette_component.h"

namespace escape {

void RegisterRZWidgetTypes() {
    static std::once_flag once;
    // RegisterGameUiTypes also calls RegisterUiTypes and RZDirector::RegisterTypes, under a flag
    // of its own, so those two must bear being called twice in one process.
    std::call_once(once, [] {
        RegisterUiTypes();
        RegisterAnimTypes();
        RegisterAudioTypes();
        RZDirector::RegisterTypes();
        auto& r = ClassRegistry::Global();
        r.Register<RZButtonScale>("RZButtonScale")
            .Field("scale", &RZButtonScale::scale)
            .Field("BtnAudio", &RZButtonScale::BtnAudio)
            .Field("LongAudio", &RZButtonScale::LongAudio)
            .Field("m_isLongPress", &RZButtonScale::m_isLongPress)
            .Field("onClick", &RZButtonScale::onClick)
            .Field("onLongPress", &RZButtonScale::onLongPress)
            .Field("m_image", &RZButtonScale::m_image)
            .Field("m_Interactable", &RZButtonScale::m_Interactable);
        r.Register<RZButtonToggle>("RZButtonToggle")
            .Field("BtnAudio", &RZButtonToggle::BtnAudio)
            .Field("m_interactable", &RZButtonToggle::m_interactable)
            .Field("m_disableSp", &RZButtonToggle::m_disableSp)
            .Field("onClick", &RZButtonToggle::onClick)
            .Field("onValueChange", &RZButtonToggle::onValueChange)
            .Field("m_image", &RZButtonToggle::m_image)
            .Field("m_isDisable", &RZButtonToggle::m_isDisable);
        r.Register<RZImageGray>("RZImageGray")
            .Field("m_IsGray", &RZImageGray::m_IsGray)
            .Field("m_image", &RZImageGray::m_image);
        r.Register<RZUIFlippable>("RZUIFlippable")
            .Field("m_Horizontal", &RZUIFlippable::m_Horizontal)
            .Field("m_Veritical", &RZUIFlippable::m_Veritical);
        r.Register<RZLayoutSafeArea>("RZLayoutSafeArea").Method("change", &RZLayoutSafeArea::change);
        r.Register<RZCanvasMatch>("RZCanvasMatch");
        // The cast names the exact signature of Play to bind, the one taking a std::string, so the
        // choice stays definite even if the name has several overloads. Data calls the methods by
        // these strings, so Pasue and StopBegain must keep their spelling as long as data uses it.
        r.Register<RZAnimatorCtrl>("RZAnimatorCtrl")
            .Field("m_IsAutoPlay", &RZAnimatorCtrl::m_IsAutoPlay)
            .Method("Play", static_cast<void (RZAnimatorCtrl::*)(std::string)>(&RZAnimatorCtrl::Play))
            .Method("Stop", &RZAnimatorCtrl::Stop)
            .Method("Pasue", &RZAnimatorCtrl::Pasue)
            .Method("Resume", &RZAnimatorCtrl::Resume)
            .Method("StopBegain", &RZAnimatorCtrl::StopBegain)
            .Method("StopEnd", &RZAnimatorCtrl::StopEnd)
            .Method("onRZAnimateComplete", &RZAnimatorCtrl::onRZAnimateComplete)
            .Method("onRZEvent", &RZAnimatorCtrl::onRZEvent);
        // Only the settings are registered. The camera, the material and m_uvPos are left out
        // because OnStart and OnRenderImage work them out.
        r.Register<RZVignetteComponent>("RZVignetteComponent")
            .Field("m_Color", &RZVignetteComponent::m_Color)
            .Field("m_CenterPos", &RZVignetteComponent::m_CenterPos)
            .Field("m_Intensity", &RZVignetteComponent::m_Intensity)
            .Field("m_Smooth", &RZVignetteComponent::m_Smooth);
        r.Register<RZBloomComponent>("RZBloomComponent")
            .Field("intensity", &RZBloomComponent::intensity)
            .Field("threshold", &RZBloomComponent::threshold);
        // The notes find their field by class and field name as plain strings, which the compiler
        // cannot check, so a key renamed above must be renamed here too.
        RZFieldAttributes::Annotate("RZButtonScale", "scale", RZMinAttribute(0));
        // This is the same lower bound, -0.01, that SetIntensity clamps to; the upper bound of 1.5
        // is not part of the note.
        RZFieldAttributes::Annotate("RZVignetteComponent", "m_Intensity", RZMinAttribute(RZVignetteComponent::kMinIntensity));
        RZFieldAttributes::Annotate("RZVignetteComponent", "m_Smooth", RZFieldLabelAttribute("Smoothness"));
    });
}

}  // namespace escape
