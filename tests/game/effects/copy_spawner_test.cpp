// The spawners' copies are reused: a copy that is done comes back to its
// spawner and is handed out again as a new copy, so a level that spawns for
// as long as it is played makes only as many copies as it shows at once.
#include <set>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/fsm/state_machine.h"
#include "engine/render/sprite_renderer.h"

using namespace escape;
using nlohmann::json;

namespace {

using escape::testing::CallState;
using escape::testing::Machine;

json Pictured(const std::string& name, const std::string& sprite) {
    return {{"name", name}, {"components", {{{"class", "SpriteRenderer"}, {"sprite", sprite}}}}};
}

json Clip(double length, json tracks) {
    return {{"class", "Animator"},
            {"layers",
             {{{"name", "Base"},
               {"defaultState", "Go"},
               {"states", {{{"name", "Go"}, {"loop", false}, {"clip", {{"length", length}, {"tracks", tracks}}}}}}}}}};
}

json DestroySelfAfter(double seconds) {
    json destroy = {{"class", "VTDestroySelf"}, {"gameObject", "owner"}, {"delay", seconds}};
    json shown = {{"name", "Shown"}, {"actions", json::array({destroy})}};
    return Machine(json::array({shown}));
}

json Rain() {
    return json::array(
        {{{"name", "sc_sw7_rain"}, {"components", {{{"class", "SpriteRenderer"}, {"sprite", "Sprites/Sample/Bulb"}}, {{"class", "Rain_7Level"}}}}},
         {{"name", "Cloud"},
          {"components", {{{"class", "yu_7Level"}}, Machine({CallState("Start", "Cloud", "yu_7Level", "StartRain")})}}}});
}

json Chalk() {
    return json::array({{{"name", "Writing"},
                         {"components", {{{"class", "Zi_Level10"}}}},
                         {"children", {Pictured("sc_sw10_bszm", "Sprites/Sample/Bulb")}}}});
}

// The z's rise, fade and destroy themselves with a state action, as level 14's do.
json Snores() {
    json z = {{"name", "z"},
              {"components",
               {{{"class", "SpriteRenderer"}, {"sprite", "Sprites/Sample/Bulb"}},
                Clip(1.5, {{{"property", "position"}, {"keys", {{{"time", 0}, {"value", {0, 0}}}, {{"time", 1.5}, {"value", {-0.8, 1.5}}}}}}}),
                DestroySelfAfter(1.5)}}};
    return json::array(
        {{{"name", "Templates"}, {"active", false}, {"children", {z}}},
         {{"name", "Head"},
          {"components",
           {{{"class", "ZZZ_Level14"}, {"zzz", {{"object", "Templates/z"}}}, {"parent", {{"object", "Head"}, {"component", "Transform"}}}},
            Machine({CallState("Start", "Head", "ZZZ_Level14", "StartCon")})}}}});
}

json Belt() {
    json children = json::array();
    children.push_back({{"name", "thing"},
                        {"active", false},
                        {"components", {{{"class", "SpriteRenderer"}, {"sprite", "Sprites/Sample/Bulb"}, {"sortingOrder", 3}}, {{"class", "yfMove_Level23"}}}}});
    for (int i = 1; i < 12; ++i) children.push_back(Pictured("p" + std::to_string(i), "Sprites/Sample/Bulb"));
    return json::array({{{"name", "Belt"}, {"components", {{{"class", "Spawn_Level23"}}}}, {"children", children}}});
}

// Level 11's printer: seven pictures and a sheet that flies 1.2 s to where every sheet lands.
json Printer(const std::vector<std::string>& pictures, float alpha = 1) {
    json children = json::array();
    for (size_t i = 0; i < pictures.size(); ++i) children.push_back(Pictured("p" + std::to_string(i), pictures[i]));
    json sheet = Pictured("sc_sw8_zi1", pictures[0]);
    sheet["active"] = false;
    sheet["components"][0]["color"] = {1, 1, 1, alpha};
    sheet["components"].push_back(Clip(1.2, {{{"property", "position"}, {"keys", {{{"time", 0}, {"value", {0, 0}}}, {{"time", 1.2}, {"value", {1.3, -3.1}}}}}},
                                             {{"property", "rotation"}, {"keys", {{{"time", 0}, {"value", 0}}, {{"time", 1.2}, {"value", 290}}}}}}));
    children.push_back(sheet);
    return json::array({{{"name", "Tray"},
                         {"components", {{{"class", "Zi_Lvel11"}}, Machine({CallState("Go", "Tray", "Zi_Lvel11", "startSpawn")})}},
                         {"children", children}}});
}

std::vector<std::string> Sheets() {
    std::vector<std::string> out;
    for (int i = 1; i <= 7; ++i) out.push_back("SpriteAtlas/Level11#Paper" + std::to_string(i));
    return out;
}

bool IsCopy(const SceneObject* o) {
    const std::string& n = o->Name();
    return n.size() > 7 && n.compare(n.size() - 7, 7, " (Copy)") == 0;
}

struct ReuseCase {
    const char* name;
    json objects;
    const char* parent;  // where the copies are
    int seconds;
    // Copies that are never done: every one made stays (sheets that can be seen through).
    bool piles = false;
};

class CopyTest : public escape::testing::EffectsTest {};

class CopyReuse : public escape::testing::EffectsTest, public ::testing::WithParamInterface<ReuseCase> {};

// Every frame the copies under the parent are counted: how many appeared
// (spawns), how many different objects they were, and the most at once.
TEST_P(CopyReuse, MakesNoMoreCopiesThanItShowsAtOnce) {
    const ReuseCase& c = GetParam();
    Load(c.objects);
    SceneObject* parent = run.Find(c.parent);
    ASSERT_NE(parent, nullptr);
    std::set<uint64_t> distinct, previous;
    size_t spawns = 0, most = 0;
    for (int frame = 0; frame < 60 * c.seconds; ++frame) {
        run.Step();
        std::set<uint64_t> now;
        for (Transform* child : parent->GetTransform()->Children()) {
            SceneObject* o = child->Owner();
            if (!IsCopy(o) || !o->ActiveSelf()) continue;
            now.insert(o->InstanceId());
            if (!previous.count(o->InstanceId())) ++spawns;
        }
        distinct.insert(now.begin(), now.end());
        most = std::max(most, now.size());
        previous = std::move(now);
    }
    if (c.piles) {
        EXPECT_GT(spawns, 10u);
        EXPECT_EQ(distinct.size(), spawns);
        EXPECT_EQ(most, spawns);
    } else {
        ASSERT_GT(spawns, most + 2) << "too short a run: no copy was done";
        // One more than the most at once: a copy is handed out the frame after another is done.
        EXPECT_LE(distinct.size(), most + 1) << spawns << " spawns";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spawners, CopyReuse,
    ::testing::Values(ReuseCase{"Level7Rain", Rain(), "Cloud", 3}, ReuseCase{"Level10Chalk", Chalk(), "Writing", 50},
                      ReuseCase{"Level14Snores", Snores(), "Head", 8}, ReuseCase{"Level23Crossers", Belt(), "Belt", 25},
                      ReuseCase{"Level11SheetsOfOneSize", Printer(Sheets()), "Tray", 12},
                      ReuseCase{"Level11SheetsSeenThrough", Printer(Sheets(), 0.5f), "Tray", 6, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy handed out again starts as a new one: placed, pictured and sorted as
// its template, its animation and machine from the start, drawn and updated
// after every older object.
TEST_F(CopyTest, AReusedCopyStartsAsANewOne) {
    Load(Snores());
    SceneObject* head = run.Find("Head");
    SceneObject* first = nullptr;
    for (int i = 0; i < 60 && !first; ++i) {
        run.Step();
        if (head->GetTransform()->ChildCount() > 0) first = head->GetTransform()->GetChild(0)->Owner();
    }
    ASSERT_NE(first, nullptr);
    const uint64_t id = first->InstanceId();
    // Risen and gone after 1.5 s; handed out again at the next snore.
    bool gone = false, back = false;
    for (int i = 0; i < 60 * 3 && !back; ++i) {
        run.Step();
        gone = gone || first->GetTransform()->Parent() == nullptr;
        back = gone && first->GetTransform()->Parent() == head->GetTransform();
    }
    ASSERT_TRUE(back) << "the copy was not handed out again";
    EXPECT_EQ(first->InstanceId(), id);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(first->Hidden());
    EXPECT_EQ(head->GetTransform()->GetChild(head->GetTransform()->ChildCount() - 1)->Owner(), first);
    // Newest in creation order: the last sprite the frame draws among equals.
    EXPECT_EQ(run.Objects().FindObjectsOfType<SpriteRenderer>().back()->Owner(), first);
    // From the start: where the template is, and then rising again.
    EXPECT_EQ(first->GetTransform()->LocalPosition(), (Vec3{0, 0, 0}));
    run.Step();
    run.Step();
    EXPECT_LT(first->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f);
    EXPECT_GT(first->GetTransform()->LocalPosition().y, 0);
    EXPECT_EQ(first->GetComponent<StateMachine>()->ActiveStateName(), "Shown");
    // And it goes again 1.5 s later, as its machine says.
    int frames = 2;
    for (; frames < 60 * 3 && first->GetTransform()->Parent() == head->GetTransform(); ++frames) run.Step();
    EXPECT_NEAR(frames, 90, 2);
}

// Level 11: the sheet on top of the landed pile is always the last one to
// land, and only sheets under it are taken back.
TEST_F(CopyTest, Level11TheLastSheetToLandLiesOnTop) {
    Load(Printer(Sheets()));
    SceneObject* tray = run.Find("Tray");
    Transform* tf = tray->GetTransform();
    std::vector<SceneObject*> landed;  // in the order they came to rest
    std::set<uint64_t> resting;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        run.Step();
        std::set<uint64_t> now;
        SceneObject* drawnLast = nullptr;
        for (SpriteRenderer* r : run.Objects().FindObjectsOfType<SpriteRenderer>()) {
            SceneObject* o = r->Owner();
            if (!IsCopy(o) || o->GetTransform()->Parent() != tf) continue;
            auto* animator = o->GetComponent<Animator>();
            if (!animator->AtRest()) continue;
            now.insert(o->InstanceId());
            if (!resting.count(o->InstanceId())) landed.push_back(o);
            drawnLast = o;
        }
        resting = std::move(now);
        if (!landed.empty()) {
            ASSERT_NE(drawnLast, nullptr) << "frame " << frame << ": the pile is empty";
            ASSERT_EQ(drawnLast, landed.back()) << "frame " << frame << ": an older sheet is drawn on top";
        }
        // A landed sheet waits for the next spawn to be taken back: two at most.
        ASSERT_LE(resting.size(), 2u) << "frame " << frame;
    }
    EXPECT_GT(landed.size(), 15u);
}

}  // namespace
