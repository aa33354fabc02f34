/*
 * Pins down constants that other code and data depend on: the table of UI screens with their ids,
 * and the texts and numbers of the event tags. The screen table belongs to the current run and is
 * empty until UIConfig::Init, so those tests create a RunContext first. The tag tests only compare
 * constants and need no run.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/data/ui_config.h"
#include "game/data/vt_event.h"

namespace {

using namespace escape;

struct UiCase {
    int id;
    const char* url;
    int order;
    bool isLink;
};

TEST(UIConfig, HoldsTheNineScreenRecords) {
    RunContext run;
    UIConfig::Init();
    // The last id is written as the number 9 and is tied to its constant further down, so
    // renumbering the screens fails the test.
    const UiCase cases[] = {{VTUIConfig::GameUI, "GameUI", 0, false},
                            {VTUIConfig::BagPanel, "BagPanel", 0, true},
                            {VTUIConfig::GameWinPanel, "GameWinPanel", 10, false},
                            {VTUIConfig::GameLosePanel, "GameLosePanel", 10, false},
                            {VTUIConfig::BagItemPanel, "BagItemPanel", 0, false},
                            {VTUIConfig::AnswerPanel, "AnswerPanel", 0, false},
                            {VTUIConfig::SetUpPanel, "SetUpPanel", 0, false},
                            {VTUIConfig::TipPanel, "TipPanel", 0, false},
                            {9, "GuidePanel", 20, false}};
    // The count catches an extra record, which looking up the nine known ids would not reveal.
    EXPECT_EQ(UIConfig::UIMaps().size(), 9u);
    for (const auto& c : cases) {
        const RZUIVo* vo = UIConfig::GetRZUIVo(c.id);
        // Stops the test here, because the lines below dereference the record.
        ASSERT_NE(vo, nullptr) << c.id;
        EXPECT_EQ(vo->UIID, c.id);
        EXPECT_EQ(vo->Url, c.url);
        EXPECT_EQ(vo->Order, c.order) << c.url;
        EXPECT_EQ(vo->IsLink, c.isLink) << c.url;
    }
    EXPECT_EQ(VTUIConfig::GuidePanel, 9);
    EXPECT_EQ(VTUIConfig::BagPanel, 2);
}

TEST(UIConfig, UnknownIdOrNoTableGivesNullAndALogLine) {
    RunContext run;
    LogCapture log;
    // A new run starts without a table, even if an earlier test in the same process has called
    // Init.
    EXPECT_EQ(UIConfig::GetRZUIVo(1), nullptr);
    EXPECT_TRUE(log.Contains("Init has not run"));
    UIConfig::Init();
    // 10 lies just past GuidePanel's 9, and 0 is not the id of any screen. Both give null rather
    // than a default record.
    EXPECT_EQ(UIConfig::GetRZUIVo(10), nullptr);
    EXPECT_EQ(UIConfig::GetRZUIVo(0), nullptr);
    EXPECT_TRUE(log.Contains("no UI record for id 10"));
}

struct TagCase {
    std::string_view tag;
    std::string_view expected;
};

// Builds the expected text from the field's own name with the # operator, so a tag whose text is
// misspelt differs from it.
#define ESCAPE_TAG(field) TagCase{VTEvent::field, #field}

TEST(VTEvent, EachTagIsItsFieldName) {
    const TagCase cases[] = {ESCAPE_TAG(GameTouchBan),
                             ESCAPE_TAG(GameOver),
                             ESCAPE_TAG(PickUpItem),
                             ESCAPE_TAG(DeleteItem),
                             ESCAPE_TAG(BagAddItem),
                             ESCAPE_TAG(BagDragItem),
                             ESCAPE_TAG(BagItemDropBack),
                             ESCAPE_TAG(ChangeStage),
                             ESCAPE_TAG(LevelWin),
                             ESCAPE_TAG(Achievement),
                             ESCAPE_TAG(ShowRectADS),
                             ESCAPE_TAG(VTUI_GameUI_UpdateStageBtn),
                             ESCAPE_TAG(VTUI_GameUI_VisbleStageBtnBox),
                             ESCAPE_TAG(VTUI_GameUI_AddChild),
                             ESCAPE_TAG(VTUI_GameUI_UpdateTipBtn)};
    // Both sides are string views, so the characters are compared and not the addresses.
    for (const auto& c : cases) EXPECT_EQ(c.tag, c.expected);
}

TEST(LaunchEventTags, KeepTheirOwnTexts) {
    // The start-button tag's text differs from its field name.
    EXPECT_EQ(LaunchEventTags::ShowStartBtn, "ShowStartBnt");
    EXPECT_EQ(LaunchEventTags::HideStartBtn, "HideStartBtn");
    EXPECT_EQ(LaunchEventTags::StartEvent, "StartEvent");
    // Tags count from 0 and TagMaxNum stands one past SaveUserData; it is the value that GameStart
    // hands to RZExecuteMgr::Init.
    EXPECT_EQ(VTExecuteTag::SaveUserData, 0);
    EXPECT_EQ(VTExecuteTag::TagMaxNum, 1);
}

}  // namespace
