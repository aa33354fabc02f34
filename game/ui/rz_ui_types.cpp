/*
 * Fills the global class registry with the UI classes that data can name, along with the fields it
 * can set and the methods it can call. RegisterGameUiTypes is the entry point: it registers the
 * engine's UI types and the director's, then has RegisterClasses add this game's views, input
 * module, raycaster and paging classes. The registry is the shared state, and a once flag keeps
 * the sequence to one completed pass.
 */
#include "game/ui/rz_ui_types.h"

#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/ui/ui_codecs.h"
#include "engine/ui/ui_types.h"
#include "game/core/rz_director.h"
#include "game/ui/rz_2d_raycaster.h"
#include "game/ui/rz_event_trigger_listener.h"
#include "game/ui/rz_input_module.h"
#include "game/ui/rz_page_indicator.h"
#include "game/ui/rz_page_view.h"
#include "game/ui/rz_ui_base_view.h"
#include "game/ui/rz_ui_canvas.h"
#include "game/ui/rz_ui_link.h"

namespace escape {

namespace {

void RegisterClasses() {
    auto& r = ClassRegistry::Global();
    r.Register<RZUIBaseView>("RZUIBaseView").Method("CloseView", &RZUIBaseView::CloseView);
    r.Register<RZUICanvas>("RZUICanvas");
    r.Register<RZUILink>("RZUILink").Field("UIID", &RZUILink::UIID);
    r.Register<RZInputModule>("RZInputModule")
        .Base<PointerInputModule>()
        .Field("m_HorizontalAxis", &RZInputModule::m_HorizontalAxis)
        .Field("m_VerticalAxis", &RZInputModule::m_VerticalAxis)
        .Field("m_SubmitButton", &RZInputModule::m_SubmitButton)
        .Field("m_CancelButton", &RZInputModule::m_CancelButton)
        .Field("m_InputActionsPerSecond", &RZInputModule::m_InputActionsPerSecond)
        .Field("m_RepeatDelay", &RZInputModule::m_RepeatDelay)
        .Field("m_ForceModuleActive", &RZInputModule::m_ForceModuleActive);
    // The string is the key data is matched by and need not equal the member's name:
    // m_MaxRayIntersections fills maxRayIntersections. Members can be renamed freely, but a
    // changed string cuts off the data written with it.
    r.Register<RZ2DRaycaster>("RZ2DRaycaster")
        .Base<Physics2DRaycaster>()
        .Field("m_MaxRayIntersections", &RZ2DRaycaster::maxRayIntersections);
    r.Register<RZEventTriggerListener>("RZEventTriggerListener")
        .Field("RaycasetValid", &RZEventTriggerListener::RaycasetValid);
    r.Register<RZPageView>("RZPageView")
        .Base<ScrollRect>()
        .Field("pageIndicator", &RZPageView::pageIndicator)
        .Field("pageDamp", &RZPageView::pageDamp)
        .Field("dragEnableOutSide", &RZPageView::dragEnableOutSide)
        .Field("autoInit", &RZPageView::autoInit)
        .Field("onScrollOver", &RZPageView::onScrollOver)
        .Field("onPageChange", &RZPageView::onPageChange)
        .Method("NextPage", &RZPageView::NextPage)
        .Method("PrevPage", &RZPageView::PrevPage);
    r.Register<RZPageIndicator>("RZPageIndicator")
        .Base<UIBehaviour>()
        .Field("defaultState", &RZPageIndicator::defaultState)
        .Field("selectedState", &RZPageIndicator::selectedState)
        .Field("interactive", &RZPageIndicator::interactive)
        .Field("space", &RZPageIndicator::space)
        .Field("material", &RZPageIndicator::material)
        .Field("m_layer", &RZPageIndicator::m_layer);
}

}  // namespace

void RegisterGameUiTypes() {
    static std::once_flag once;
    // A second thread calling at the same time waits here until the first has finished. If a
    // registration throws, the flag stays unset and the next call runs the list again.
    std::call_once(once, [] {
        RegisterUiTypes();
        RZDirector::RegisterTypes();
        RegisterClasses();
    });
}

}  // namespace escape
