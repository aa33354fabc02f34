#include "game/launch/launch.h"

#include <memory>

#include "engine/core/run.h"
#include "game/ads/channel_manager.h"
#include "game/ads/rz_plugin_sdk_mgr.h"
#include "game/ads/vt_plugin_sdk_util.h"
#include "game/core/rz_execute_mgr.h"
#include "game/data/achievement_vo.h"
#include "game/data/answer_vo.h"
#include "game/data/bag_item_combine_vo.h"
#include "game/data/bag_item_vo.h"
#include "game/data/level_vo.h"
#include "game/data/tip_vo.h"
#include "game/data/ui_config.h"
#include "game/data/vt_config.h"
#include "game/data/vt_user_data_manager.h"
#include "game/inventory/bag_item_panel.h"
#include "game/inventory/bag_panel.h"
#include "game/inventory/drag_manager.h"
#include "game/inventory/vt_atlas_manager.h"
#include "game/level/level_manager.h"
#include "game/screens/achievement_mgr.h"
#include "game/screens/answer_panel_ctrl.h"
#include "game/screens/fixed_level_list.h"
#include "game/screens/game_lose_panel_ctrl.h"
#include "game/screens/game_ui_ctrl.h"
#include "game/screens/game_win_panel_ctrl.h"
#include "game/screens/guide_panel_ctrl.h"
#include "game/screens/set_up_panel_ctrl.h"
#include "game/screens/tip_panel_ctrl.h"
#include "game/ui/rz_ui_mananger.h"

namespace escape {

namespace {

// The controller C of a UI id, made with the id's record.
template <class C>
void RegisterCtrl(int uiid) {
    const RZUIVo* record = UIConfig::GetRZUIVo(uiid);
    if (!record) return;  // logged by the table
    RZUIMananger::SP().RegisterUICtrl(uiid, std::make_unique<C>(*record));
}

// A table from its text resource; a missing or bad one is logged by the table.
template <class Mgr>
void LoadTable(const char* path) {
    auto text = RunContext::Current().GetResources().LoadText(path);
    Mgr::SP().Init(text.get());
}

}  // namespace

const std::string& Launch::Key() { return VTPluginSDKUtil::LaunchKey(); }

void Launch::Register() { RZLaunchRegistry::Register<Launch>(kAssemblyName, kClassName); }

void Launch::StartUp() {
    RunContext::Current().GetInput().SetMultiTouchEnabled(false);
    UIConfig::Init();
    _initUI();
    _initVanta();
}

void Launch::_initUI() {
    // In the order of the UI ids' table.
    RegisterCtrl<GameUICtrl>(VTUIConfig::GameUI);
    RegisterCtrl<BagPanelCtrl>(VTUIConfig::BagPanel);
    RegisterCtrl<GameWinPanelCtrl>(VTUIConfig::GameWinPanel);
    RegisterCtrl<GameLosePanelCtrl>(VTUIConfig::GameLosePanel);
    RegisterCtrl<BagItemPanelCtrl>(VTUIConfig::BagItemPanel);
    RegisterCtrl<AnswerPanelCtrl>(VTUIConfig::AnswerPanel);
    RegisterCtrl<SetUpPanelCtrl>(VTUIConfig::SetUpPanel);
    RegisterCtrl<TipPanelCtrl>(VTUIConfig::TipPanel);
    RegisterCtrl<GuidePanelCtrl>(VTUIConfig::GuidePanel);
}

void Launch::_initVanta() {
    VTPluginSDKUtil::Init(Key());
    LevelManager::SP().Init(nullptr);
    DragManager::SP().Init();
    // Nothing may ask for a save before this.
    RZExecuteMgr::SP().Init(VTExecuteTag::TagMaxNum);
    AchievementMgr::SP().Init();
    _initRes();
    _initCfg();
    // Needs the level table for the first run's open levels.
    VTUserDataManager::SP().Init();
    LevelManager::SP().LevelOverAction.Connect(&ItemSpecification::LevelOver);
    _initChannel();
}

void Launch::_initRes() {
    VTConfig::SP().Init();
    VTAtlasManager::SP().LoadAtlas(VTAtlasManager::kItemAtlas);
}

void Launch::_initCfg() {
    LoadTable<BagItemVoCfgMgr>("Configs/BagItemCfg");
    // The bag's combinations name items of the table just loaded.
    LoadTable<BagItemCombineVoCfgMgr>(kBagItemCombineCfgPath);
    LoadTable<LevelVoCfgMgr>("Configs/LevelCfg");
    LoadTable<TipVoCfgMgr>("Configs/TipCfg");
    LoadTable<AnswerVoCfgMgr>("Configs/AnswerCfg");
    LoadTable<AchievementVoCfgMgr>("Configs/AchievementCfg");
}

void Launch::_initChannel() {
    using RZChannel::ChannelManager;
    ChannelManager::SP().Init(ChannelManager::CfgPathFor(RZPluginSDK::RZPluginSDKMgr::ChannelName()));
}

}  // namespace escape
