#pragma once
// The game's event tags for the event bus; each tag's text is its name.
#include <string_view>

namespace escape {

struct VTEvent {
    // [0] bool: true = touch allowed, false = banned
    static constexpr std::string_view GameTouchBan = "GameTouchBan";
    static constexpr std::string_view GameOver = "GameOver";
    // [0] int: bag item id
    static constexpr std::string_view PickUpItem = "PickUpItem";
    // [0] int: bag item id; [1] bool: delete the whole pile
    static constexpr std::string_view DeleteItem = "DeleteItem";
    static constexpr std::string_view BagAddItem = "BagAddItem";
    // [0] the bag item being dragged
    static constexpr std::string_view BagDragItem = "BagDragItem";
    static constexpr std::string_view BagItemDropBack = "BagItemDropBack";
    // [0] int: +1 next, -1 previous, or 0 followed by [1] int: the stage to go to
    static constexpr std::string_view ChangeStage = "ChangeStage";
    static constexpr std::string_view LevelWin = "LevelWin";
    // [0] int: achievement id
    static constexpr std::string_view Achievement = "Achievement";
    static constexpr std::string_view ShowRectADS = "ShowRectADS";
    // [0] int: stage-button state
    static constexpr std::string_view VTUI_GameUI_UpdateStageBtn = "VTUI_GameUI_UpdateStageBtn";
    // [0] bool: visible; [1] int: visibility mask bit
    static constexpr std::string_view VTUI_GameUI_VisbleStageBtnBox = "VTUI_GameUI_VisbleStageBtnBox";
    // [0] the view to place under the HUD
    static constexpr std::string_view VTUI_GameUI_AddChild = "VTUI_GameUI_AddChild";
    static constexpr std::string_view VTUI_GameUI_UpdateTipBtn = "VTUI_GameUI_UpdateTipBtn";
};

// The launch class's own tags (its class takes them from here).
struct LaunchEventTags {
    // [0] the start button's sprite, or null to keep its picture
    static constexpr std::string_view ShowStartBtn = "ShowStartBnt";
    static constexpr std::string_view HideStartBtn = "HideStartBtn";
    static constexpr std::string_view StartEvent = "StartEvent";
};

// Tags of deferred execution.
struct VTExecuteTag {
    static constexpr int SaveUserData = 0;
    static constexpr int TagMaxNum = 1;  // the number of tags
};

// The game's UI ids.
struct VTUIConfig {
    static constexpr int GameUI = 1;
    static constexpr int BagPanel = 2;
    static constexpr int GameWinPanel = 3;
    static constexpr int GameLosePanel = 4;
    static constexpr int BagItemPanel = 5;
    static constexpr int AnswerPanel = 6;
    static constexpr int SetUpPanel = 7;
    static constexpr int TipPanel = 8;
    static constexpr int GuidePanel = 9;
};

}  // namespace escape
