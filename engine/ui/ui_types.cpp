/*
 * Fills the global class registry with the UI component classes, so that scene data can name a
 * class and set its members by string. One function does all the work, inside a one-time guard: it
 * first has the core, render and 2D physics types registered, then adds the UI classes one chain
 * at a time. A chain gives the class name, the base if one is declared, and the names under which
 * members and methods can be reached. Bases come before the classes that name them, and a derived
 * entry lists just what it adds. The strings are the contract with the data files, while the C++
 * members behind them can be renamed freely.
 */
#include "engine/ui/ui_types.h"

#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/core/scene_file.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/render_types.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_module.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/physics2d_raycaster.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_codecs.h"

namespace escape {

// Call this before any scene that holds UI components is loaded. Repeated calls cost little, so a
// caller need not track whether another one has already registered the types.
void RegisterUiTypes() {
    // The flag is shared by every caller in the process. Threads that arrive during the first call
    // wait until it has finished, so none returns to a half-filled registry. If the body throws,
    // the flag stays unset and the next call runs the whole body again from the top. Nothing
    // called from the body may call RegisterUiTypes, since it would wait on itself.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCoreTypes();
        RegisterRenderTypes();  // images and their sprites
        RegisterPhysics2DTypes();
        auto& r = ClassRegistry::Global();
        // Registered with no fields, purely as the base that Button, Toggle, ScrollRect and others
        // name below.
        r.Register<UIBehaviour>("UIBehaviour");
        r.Register<Canvas>("Canvas")
            .Field("renderMode", &Canvas::renderMode)
            .Field("worldCamera", &Canvas::worldCamera)
            .Field("planeDistance", &Canvas::planeDistance)
            .Field("sortingLayerName", &Canvas::sortingLayerName)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("overrideSorting", &Canvas::overrideSorting);
        r.Register<CanvasScaler>("CanvasScaler")
            .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
            .Field("scaleFactor", &CanvasScaler::scaleFactor)
            .Field("referenceResolution", &CanvasScaler::referenceResolution)
            .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
            .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
            .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
        // Image and Text take these three fields through Base, so a field added here reaches both
        // without touching their entries.
        r.Register<Graphic>("Graphic")
            .Abstract()
            .Field("color", &Graphic::color)
            .Field("raycastTarget", &Graphic::raycastTarget)
            .Field("material", &Graphic::material);
        r.Register<Image>("Image")
            .Base<Graphic>()
            .Field("sprite", &Image::sprite)
            .Field("overrideSprite", &Image::overrideSprite)
            .Field("type", &Image::type)
            .Field("preserveAspect", &Image::preserveAspect)
            .Field("fillCenter", &Image::fillCenter)
            .Method("SetNativeSize", &Image::SetNativeSize);
        r.Register<Text>("Text")
            .Base<Graphic>()
            .Field("text", &Text::text)
            .Field("font", &Text::font)
            .Field("fontSize", &Text::fontSize)
            .Field("fontStyle", &Text::fontStyle)
            .Field("alignment", &Text::alignment)
            .Field("horizontalOverflow", &Text::horizontalOverflow)
            .Field("verticalOverflow", &Text::verticalOverflow)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("supportRichText", &Text::supportRichText);
        r.Register<RectMask2D>("RectMask2D").Base<UIBehaviour>();
        // The interactable flag is bound separately on Button, Toggle and Slider, because the base
        // they share has no such field. A new control has to list its own.
        r.Register<Button>("Button")
            .Base<UIBehaviour>()
            .Field("interactable", &Button::interactable)
            .Field("onClick", &Button::onClick);
        r.Register<EventTrigger>("EventTrigger").Base<UIBehaviour>().Field("triggers", &EventTrigger::triggers);
        // The isOn entry binds the member itself, while Flip and SetIsOn are reachable by name as
        // methods.
        r.Register<Toggle>("Toggle")
            .Base<UIBehaviour>()
            .Field("isOn", &Toggle::isOn)
            .Field("interactable", &Toggle::interactable)
            .Field("graphic", &Toggle::graphic)
            .Field("onValueChanged", &Toggle::onValueChanged)
            .Method("Flip", &Toggle::Flip)
            .Method("SetIsOn", &Toggle::SetIsOn);
        // Two names lead to the same member: a component with "m_Value": 0.5 and one with "value":
        // 0.5 end up with the same m_Value. Keep both entries, or data written with the dropped
        // name no longer reaches the slider.
        r.Register<Slider>("Slider")
            .Base<UIBehaviour>()
            .Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect)
            .Field("direction", &Slider::direction)
            .Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("wholeNumbers", &Slider::wholeNumbers)
            .Field("interactable", &Slider::interactable)
            .Field("m_Value", &Slider::m_Value)
            .Field("value", &Slider::m_Value)
            .Field("onValueChanged", &Slider::onValueChanged);
        r.Register<ScrollRect>("ScrollRect")
            .Base<UIBehaviour>()
            .Field("content", &ScrollRect::content)
            .Field("viewport", &ScrollRect::viewport)
            .Field("horizontal", &ScrollRect::horizontal)
            .Field("vertical", &ScrollRect::vertical)
            .Field("movementType", &ScrollRect::movementType)
            .Field("elasticity", &ScrollRect::elasticity)
            .Field("inertia", &ScrollRect::inertia)
            .Field("decelerationRate", &ScrollRect::decelerationRate)
            .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
        // Holds what the horizontal and grid groups have in common. Spacing is left out because
        // each of them binds a spacing member of its own.
        r.Register<LayoutGroup>("LayoutGroup")
            .Base<UIBehaviour>()
            .Abstract()
            .Field("padding", &LayoutGroup::padding)
            .Field("childAlignment", &LayoutGroup::childAlignment);
        r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup")
            .Base<LayoutGroup>()
            .Field("spacing", &HorizontalLayoutGroup::spacing)
            .Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth)
            .Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight)
            .Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth)
            .Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight)
            .Field("reverseArrangement", &HorizontalLayoutGroup::reverseArrangement);
        r.Register<GridLayoutGroup>("GridLayoutGroup")
            .Base<LayoutGroup>()
            .Field("cellSize", &GridLayoutGroup::cellSize)
            .Field("spacing", &GridLayoutGroup::spacing)
            .Field("startCorner", &GridLayoutGroup::startCorner)
            .Field("startAxis", &GridLayoutGroup::startAxis)
            .Field("constraint", &GridLayoutGroup::constraint)
            .Field("constraintCount", &GridLayoutGroup::constraintCount);
        // UiSystem runs fitters before layout groups, so the fit modes loaded here affect the
        // sizes a group then measures.
        r.Register<ContentSizeFitter>("ContentSizeFitter")
            .Base<UIBehaviour>()
            .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
            .Field("verticalFit", &ContentSizeFitter::verticalFit);
        r.Register<BaseRaycaster>("BaseRaycaster").Abstract();
        r.Register<GraphicRaycaster>("GraphicRaycaster")
            .Base<BaseRaycaster>()
            .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
        r.Register<Physics2DRaycaster>("Physics2DRaycaster")
            .Base<BaseRaycaster>()
            .Field("eventMask", &Physics2DRaycaster::eventMask)
            .Field("maxRayIntersections", &Physics2DRaycaster::maxRayIntersections);
        // Three levels that add no fields: the two abstract ones give the chain of bases, and
        // StandaloneInputModule is the concrete class at its end.
        r.Register<BaseInputModule>("BaseInputModule").Abstract();
        r.Register<PointerInputModule>("PointerInputModule").Base<BaseInputModule>().Abstract();
        r.Register<StandaloneInputModule>("StandaloneInputModule").Base<PointerInputModule>();
    });
}

}  // namespace escape
