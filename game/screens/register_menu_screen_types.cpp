/*
 * Enters the achievement, settings and guide components in the global ClassRegistry, so that data
 * can name them, their fields and some of their methods. The shared UI and widget registrations
 * run ahead of the entries made here, and a once flag keeps repeated calls from registering twice.
 */
#include "game/screens/register_menu_screen_types.h"

#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/screens/achievement_card.h"
#include "game/screens/achievement_item.h"
#include "game/screens/achievement_scene.h"
#include "game/screens/guide_panel_ctrl.h"
#include "game/screens/set_up_panel.h"
#include "game/ui/rz_button_scale.h"
#include "game/ui/rz_button_toggle.h"
#include "game/ui/rz_page_view.h"
#include "game/ui/rz_ui_types.h"
#include "game/ui/rz_widget_types.h"

namespace escape {

void RegisterMenuScreenTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterGameUiTypes();
        RegisterRZWidgetTypes();
        auto& r = ClassRegistry::Global();
        // The compiler checks the member pointers but not the strings. Renaming a member breaks
        // the build here, while changing a string compiles and cuts off data that still uses the
        // old name.
        r.Register<AchievementItem>("AchievementItem")
            .Field("m_DisableColor", &AchievementItem::m_DisableColor)
            .Field("m_Img", &AchievementItem::m_Img)
            .Field("m_Mask", &AchievementItem::m_Mask);
        r.Register<AchievementCard>("AchievementCard").Field("m_Img", &AchievementCard::m_Img).Method(
            "Click", &AchievementCard::Click);
        r.Register<AchievementScene>("AchievementScene")
            .Field("m_PagePrefab", &AchievementScene::m_PagePrefab)
            .Field("m_ItemPrefab", &AchievementScene::m_ItemPrefab)
            .Field("m_PageView", &AchievementScene::m_PageView)
            .Field("m_PreBtn", &AchievementScene::m_PreBtn)
            .Field("m_NextBtn", &AchievementScene::m_NextBtn)
            .Field("m_Num", &AchievementScene::m_Num)
            .Method("ClickBack", &AchievementScene::ClickBack);
        // No click methods are listed because SetUpPanelCtrl::created() binds the clicks in code.
        // The controller tests the references it reads for null, so a control left out of the
        // template loses just its own function.
        r.Register<SetUpPanel>("SetUpPanel")
            .Base<RZUIBaseView>()
            .Field("Box", &SetUpPanel::Box)
            .Field("RateBtn", &SetUpPanel::RateBtn)
            .Field("SoundToggle", &SetUpPanel::SoundToggle)
            .Field("SoundSlider", &SetUpPanel::SoundSlider)
            .Field("ReplayBtn", &SetUpPanel::ReplayBtn)
            .Field("HomeBtn", &SetUpPanel::HomeBtn)
            .Field("HelpBtn", &SetUpPanel::HelpBtn)
            .Field("AnswerBtn", &SetUpPanel::AnswerBtn);
        // GuidePanel adds no members to RZUIBaseView, so a name and a base are enough.
        r.Register<GuidePanel>("GuidePanel").Base<RZUIBaseView>();
    });
}

}  // namespace escape
