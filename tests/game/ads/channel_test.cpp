// Sales channels: the table chosen by channel name, placeholders adapted by
// their link entry (a component added and configured, or a template in their
// place), and the rating button opening its address.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/types/all_types.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/platform/open_address.h"
#include "engine/platform/recording_java_bridge.h"
#include "engine/ui/button.h"
#include "game/ads/channel_manager.h"
#include "game/data/channel_info_vo.h"
#include "tests/support/temp_folder.h"

namespace escape {
namespace {

using namespace RZChannel;

// CfgPathFor is a plain mapping from name to path, so this test needs neither a run nor table
// files.
TEST(ChannelManager, TheTableOfEachChannelName) {
    struct Row {
        std::string name, path;
    };
    // Names match exactly, case included: "review" has its own table while "Review" gets the
    // default one. The empty name and an unlisted one such as "huawei" get the default too.
    for (const Row& r : {Row{"appstore", "Configs/ChannelAppStoreCfg"}, Row{"googleplay", "Configs/ChannelGooglePlayCfg"},
                         Row{"taptap", "Configs/ChannelTapTapCfg"}, Row{"oppo", "Configs/ChannelOppoCfg"},
                         Row{"vivo", "Configs/ChannelVivoCfg"}, Row{"m4399", "Configs/ChannelM4399Cfg"},
                         Row{"review", "Configs/ChannelReviewNoAdsCfg"}, Row{"", "Configs/ChannelDefualtCfg"},
                         Row{"Review", "Configs/ChannelDefualtCfg"}, Row{"huawei", "Configs/ChannelDefualtCfg"}}) {
        EXPECT_EQ(ChannelManager::CfgPathFor(r.name), r.path) << r.name;
    }
}

// The name is not kept between reads. Two reads make two plug-in calls, so a cache added to
// ChannelName would fail the count.
TEST(ChannelManager, ChannelNameAsksThePlugInEachTime) {
    RunContext run;
    auto bridge = std::make_shared<RecordingJavaBridge>();
    JavaBridge::Install(bridge);
    bridge->SetResult("com.rezo.rzpluginsdk.RZPluginSDK", "GetChannelName", JavaValue::String("vivo"));
    EXPECT_EQ(ChannelManager::ChannelName(), "vivo");
    EXPECT_EQ(ChannelManager::ChannelName(), "vivo");
    EXPECT_EQ(bridge->CallsOf("GetChannelName").size(), 2u);
}

// The ID is what a placeholder's link looks up. With Type 0 the Info names a component class and
// Key1 holds its address; with Type 1 it names a template under Resources. Entries 3 to 7 each
// fall short in one way, and entry 8 is well formed but has an address that is not http.
constexpr const char* kTable = R"([
  {"ID": 1, "Type": 0, "Info": "RateOpenUrlScript", "Others": {"Key1": "https://store.example/app?id=7"}},
  {"ID": 2, "Type": 1, "Info": "Channel/Badge", "Others": {}},
  {"ID": 3, "Type": 0, "Info": "", "Others": {}},
  {"ID": 4, "Type": 2, "Info": "RateOpenUrlScript", "Others": {}},
  {"ID": 5, "Type": 0, "Info": "NoSuchClass", "Others": {}},
  {"ID": 6, "Info": "RateOpenUrlScript"},
  {"ID": 7, "Type": 1, "Info": "Channel/Missing"},
  {"ID": 8, "Type": 0, "Info": "RateOpenUrlScript", "Others": {"Key1": "file:///etc/passwd"}}
])";

// Members are destroyed in reverse order, so the run goes before the list of launches and the
// folder its assets come from. The launcher set in Start holds a pointer to this world, which must
// therefore stay where it is while buttons can be pressed.
struct ChannelWorld {
    escape::testing::TempFolder folder{"escape-channel"};
    std::vector<std::vector<std::string>> launched;
    std::unique_ptr<RunContext> run;

    // A scene "Room": a parent "Row" holding "Link" (with a ChannelLink of
    // `id`, acting on `go` when given) and "Other".
    void Start(int id, const std::string& go = "", const std::string& table = "Configs/ChannelTapTapCfg") {
        // The scene names its components by class, so the types have to be registered before it is
        // loaded.
        RegisterAllTypes();
        folder.Write("Resources/" + table + ".json", kTable);
        folder.Write("Resources/Channel/Badge.json", R"({"root": {"name": "Badge"}})");
        // Starts with a comma because it is pasted straight after the ID number. For id 1 and
        // "Row/Other" the component reads "ID": 1, "Go": "Row/Other"; with an empty go the field
        // is absent, not blank.
        std::string goField = go.empty() ? "" : ", \"Go\": \"" + go + "\"";
        folder.Write("Scenes/Room.json", R"({"objects": [{"name": "Row", "children": [
            {"name": "Link", "components": [{"class": "Button"}, {"class": "ChannelLink", "ID": )" +
                                             std::to_string(id) + goField + R"(}]},
            {"name": "Other", "components": [{"class": "Button"}]}]}]})");
        RunOptions o;
        o.assetsDir = folder.Path();
        run = std::make_unique<RunContext>(o);
        // Stands in for starting a real program: it keeps the argument list and reports success,
        // so a test can compare exactly what would have been run.
        OpenAddress::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        // Comes before the scene starts, because the links look up their entries in the loaded
        // table.
        ASSERT_TRUE(ChannelManager::SP().Init(table));
        ASSERT_TRUE(run->Start("Room"));
        run->Step();
    }
    SceneObject* Find(const std::string& path) const { return run->Find(path); }
};

TEST(ChannelLink, ATypeZeroRatingEntryMakesTheButtonOpenItsAddress) {
    ChannelWorld w;
    w.Start(1);
    auto* rate = w.Find("Row/Link")->GetComponent<RateOpenUrlScript>();
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->m_URL, "https://store.example/app?id=7");
    EXPECT_EQ(rate->m_Btn, w.Find("Row/Link")->GetComponent<Button>());
    // Adding and configuring the component opens nothing. The address is used when the button is
    // clicked.
    EXPECT_TRUE(w.launched.empty());
    rate->m_Btn->onClick.Invoke();
    // The address travels as one argument of its own, with its query string unchanged.
    EXPECT_EQ(w.launched, (std::vector<std::vector<std::string>>{{"xdg-open", "https://store.example/app?id=7"}}));
}

// The link still sits on "Row/Link", but the component is added to the object named by Go and the
// link's own object gets none.
TEST(ChannelLink, WithGoSetItActsOnThatObjectInstead) {
    ChannelWorld w;
    w.Start(1, "Row/Other");
    EXPECT_EQ(w.Find("Row/Link")->GetComponent<RateOpenUrlScript>(), nullptr);
    ASSERT_NE(w.Find("Row/Other")->GetComponent<RateOpenUrlScript>(), nullptr);
}

// The new child is found as "Badge", the root name inside the template, and not under the
// placeholder's name.
TEST(ChannelLink, ATypeOneEntryPutsTheTemplateUnderTheParentInPlaceOfThePlaceholder) {
    ChannelWorld w;
    w.Start(2);
    EXPECT_EQ(w.Find("Row/Link"), nullptr);
    ASSERT_NE(w.Find("Row/Badge"), nullptr);
}

TEST(ChannelLink, EntriesThatLeaveThePlaceholderUnchanged) {
    struct Row {
        int id;
        std::string why;
    };
    // Each row breaks one condition for acting. Row 7 matters most: the placeholder must survive
    // when its template cannot be loaded, so it may not be removed before the load has succeeded.
    for (const Row& r : {Row{3, "empty Info"}, Row{4, "type 2"}, Row{5, "no such class"}, Row{6, "no type given"},
                         Row{7, "a missing template"}, Row{99, "no entry"}}) {
        // A new world for each row, so that nothing an earlier entry did can reach the next one.
        ChannelWorld w;
        LogCapture log;
        w.Start(r.id);
        SceneObject* link = w.Find("Row/Link");
        ASSERT_NE(link, nullptr) << r.why;
        EXPECT_EQ(link->GetComponent<RateOpenUrlScript>(), nullptr) << r.why;
        // The count also catches an added component of some other class, which the check for
        // RateOpenUrlScript would miss.
        EXPECT_EQ(link->Components().size(), 3u) << r.why;  // transform, button, link
        EXPECT_EQ(w.Find("Row/Badge"), nullptr) << r.why;
    }
}

// The refusal comes at the click and not when the entry is read: entry 8 still gets its component,
// and pressing the button launches nothing and logs why.
TEST(ChannelLink, AStoreAddressThatIsNotHttpIsRefused) {
    ChannelWorld w;
    w.Start(8);
    LogCapture log;
    w.Find("Row/Link")->GetComponent<RateOpenUrlScript>()->m_Btn->onClick.Invoke();
    EXPECT_TRUE(w.launched.empty());
    EXPECT_TRUE(log.Contains("refused to open"));
}

TEST(ChannelManager, TheReviewTableIsLoadedForTheReviewChannel) {
    ChannelWorld w;
    // The same entries are written under the review path, so finding entry 1 shows that Init read
    // the path it was given.
    w.Start(1, "", ChannelManager::CfgPathFor("review"));
    EXPECT_NE(ChannelInfoVoCfgMgr::SP().GetConfig(1), nullptr);
    // A path without a table makes Init return false.
    EXPECT_FALSE(ChannelManager::SP().Init("Configs/Nothing"));
}

}  // namespace
}  // namespace escape
