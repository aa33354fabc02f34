/*
 * Turns the running level into text the search can compare and replay: one string for its
 * observable state, lists of machine states, and the script lines a player could carry out now.
 * Each query walks the active scene afresh into a depth-first list and picks machines, gauges or
 * tap targets from it, so an unchanged scene reads the same twice. Buttons of the screens over the
 * level come from a separate walk that is not limited to that scene. The bag and the main camera
 * are reached through static lookups, not through the run passed in, so both must belong to that
 * run.
 */
#include "app/solver/level_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "app/script/stage_buttons.h"
#include "engine/core/camera.h"
#include "engine/core/clone.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/fsm/state_machine.h"
#include "engine/physics2d/collider2d.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/data/vt_event.h"
#include "game/inventory/bag_item.h"
#include "game/inventory/bag_panel.h"
#include "game/inventory/vt_item_drag.h"
#include "game/level/level_scene.h"
#include "game/ui/rz_button_scale.h"
#include "game/ui/rz_ui_mananger.h"

namespace escape::solver {

namespace {

// Adding 0.0 turns a negative zero into a plain one: -0.004 rounds to -0.0 and would print
// "-0.00", making a second state out of the same value.
std::string Rounded(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::round(v * 100.0) / 100.0 + 0.0);
    return text;
}

// Strings are quoted so that the text "true" and the flag true stay different in the state.
std::string ValueText(const FsmVariable& var) {
    struct Visitor {
        const FsmVariable& var;
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return Rounded(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
        std::string operator()(const Ref<SceneObject>& v) const {
            // A reference with no live object still says which kind it is, by the variable's own
            // resource flag.
            if (SceneObject* o = v.Get()) return o->Path();
            return var.resource ? "resource" : "null";
        }
        std::string operator()(const Vec3& v) const {
            return Rounded(v.x) + "," + Rounded(v.y) + "," + Rounded(v.z);
        }
    };
    return std::visit(Visitor{var}, var.value);
}

SceneHandle LevelSceneHandle(RunContext& run) { return run.Scenes().Active().handle; }

bool IsSpawnedCopy(const SceneObject& object) {
    const std::string& name = object.Name();
    // The size is tested first because the subtraction below would wrap around for a name shorter
    // than the suffix.
    return name.size() >= kCopySuffix.size() &&
           name.compare(name.size() - kCopySuffix.size(), kCopySuffix.size(), kCopySuffix) == 0;
}

// The objects of the running scene, depth first from each root. Copies that
// the level spawns while it runs (paper, rain, z's, chalk) are scenery that
// keeps coming: counted, the level would never hold still and no two visits
// of a state would look alike.
void Walk(SceneObject* object, std::vector<SceneObject*>& out) {
    // Returning here drops the whole branch, children included. Inactive objects are kept, since
    // the state's "shown" line needs a digit for them too.
    if (!object || object->IsDestroyRequested() || IsSpawnedCopy(*object)) return;
    out.push_back(object);
    for (Transform* child : object->GetTransform()->Children()) Walk(child->Owner(), out);
}

std::vector<SceneObject*> SceneObjects(RunContext& run) {
    std::vector<SceneObject*> out;
    for (SceneObject* root : run.Objects().RootObjects(LevelSceneHandle(run))) Walk(root, out);
    return out;
}

std::vector<StateMachine*> Machines(const std::vector<SceneObject*>& objects) {
    std::vector<StateMachine*> out;
    for (SceneObject* o : objects) {
        for (const auto& c : o->Components()) {
            if (auto* m = dynamic_cast<StateMachine*>(c.get()); m && !c->IsDestroyRequested()) out.push_back(m);
        }
    }
    return out;
}

// Active states and the full list of states are both built on this name, so the two can be matched
// as plain strings.
std::string MachineName(StateMachine& m) { return m.Owner()->Path() + "#" + m.FsmName(); }

BagPanelCtrl* Bag() { return RZUIMananger::SP().GetUICtrl<BagPanelCtrl>(VTUIConfig::BagPanel); }

// The bag's items by id, with their counts.
std::map<int, int> BagContents() {
    // Sorted by id, so the order in which items were picked up cannot make two equal bags read
    // differently.
    std::map<int, int> items;
    if (BagPanelCtrl* bag = Bag()) {
        for (const auto& [id, slot] : bag->m_Items) {
            if (BagItem* item = slot.Get()) items[id] = item->PileNum();
        }
    }
    return items;
}

bool OnScreen(RunContext& run, Vec2 p) {
    const Screen& screen = run.GetScreen();
    // The far edges are outside: on a screen 960 wide, x = 959.5 is on it and x = 960 is not.
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(screen.width) && p.y < static_cast<float>(screen.height);
}

// An object the main camera shows, at a point that lands on its own collider.
bool TappableInView(RunContext& run, SceneObject& object, const Collider2D& collider) {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    Vec3 world = object.GetTransform()->Position();
    if (!OnScreen(run, camera->WorldToScreenPoint(world).xy())) return false;
    // The tap point is the object's position, so an object whose collider is set off to one side
    // and does not cover that position is not offered.
    return collider.OverlapPoint(world.xy());
}

// A UI element a finger can press now.
bool Pressable(SceneObject& o) {
    if (!o.ActiveInHierarchy() || !o.GetRectTransform()) return false;
    // Where an object has both components, Button alone decides and RZButtonScale is not asked.
    if (auto* button = o.GetComponent<Button>()) return button->IsInteractable();
    if (auto* scaled = o.GetComponent<RZButtonScale>()) return scaled->IsActiveAndEnabled() && scaled->interactable();
    return false;
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The last name of a path tail ("/GameUI/PushBtn": "PushBtn").
std::string_view LastName(std::string_view tail) {
    size_t slash = tail.rfind('/');
    return slash == std::string_view::npos ? tail : tail.substr(slash + 1);
}

// The buttons of the screens over the level that belong to playing it, where pressable now.
std::vector<std::string> OfferedButtons(RunContext& run, const std::vector<std::string>& hudButtons) {
    std::vector<std::string> offered;
    if (hudButtons.empty()) return offered;
    std::vector<SceneObject*> everything;
    // No scene handle is passed here, unlike in SceneObjects: these buttons belong to screens
    // outside the level's scene.
    for (SceneObject* root : run.Objects().RootObjects()) Walk(root, everything);
    for (SceneObject* o : everything) {
        // The object's own name first: its path is built (every settling frame
        // asks) only for the few objects whose name ends like a button's.
        std::string path;
        for (const std::string& tail : hudButtons) {
            // A cheap filter that loses nothing, as a path ends in its object's name. For the tail
            // "/GameUI/PushBtn", any object named "PushBtn" passes here, and the full path then
            // rejects one under another parent.
            if (!EndsWith(o->Name(), LastName(tail))) continue;
            if (path.empty()) path = o->Path();
            if (EndsWith(path, tail) && Pressable(*o)) offered.push_back(path);
        }
    }
    return offered;
}

std::vector<Slider*> Gauges(const std::vector<SceneObject*>& objects) {
    std::vector<Slider*> out;
    for (SceneObject* o : objects) {
        if (!o->ActiveInHierarchy()) continue;
        auto* slider = o->GetComponent<Slider>();
        if (!slider || !slider->IsActiveAndEnabled()) continue;
        // A bar is seen where its fill is drawn.
        RectTransform* fill = slider->fillRect.Get();
        // A slider with no fill assigned counts as shown; one whose fill is hidden does not.
        if (!fill || fill->Owner()->ActiveInHierarchy()) out.push_back(slider);
    }
    return out;
}

}  // namespace

bool GaugeShown(RunContext& run) { return !Gauges(SceneObjects(run)).empty(); }

const std::vector<std::string>& PlayerButtons() {
    static const std::vector<std::string> buttons{"/GameUI/PushBtn", "/BagItemPanel/Box/OkBtn"};
    return buttons;
}

// Two moments count as the same state exactly when these texts are equal, so whatever is added
// here splits states and whatever is left out merges them. The order of the parts and of the
// objects must stay fixed.
std::string ObservedState(RunContext& run, const std::vector<std::string>& hudButtons) {
    std::string out;
    if (auto* level = run.Objects().FindObjectOfType<LevelScene>()) {
        out += "stage " + std::to_string(level->m_CurStage);
        // Which stage buttons the player can press: a level may take them away.
        for (bool next : {false, true}) out += script::StageButtonProblem(run, next).empty() ? " +" : " -";
        out += "\n";
    }
    const std::vector<SceneObject*> objects = SceneObjects(run);
    for (StateMachine* m : Machines(objects)) {
        out += MachineName(*m) + "=" + m->ActiveStateName();
        for (const FsmVariable& var : m->variables.Items()) out += " " + var.name + ":" + ValueText(var);
        out += "\n";
    }
    // Whole units keep a draining bar to few states: 7.4 and 6.6 both read 7.
    for (Slider* gauge : Gauges(objects))
        out += "gauge " + gauge->Owner()->Path() + "=" + std::to_string(static_cast<long>(std::lround(gauge->Value()))) + "\n";
    out += "bag";
    for (const auto& [id, count] : BagContents()) out += " " + std::to_string(id) + "x" + std::to_string(count);
    out += "\noffered";
    for (const std::string& path : OfferedButtons(run, hudButtons)) out += " " + path;
    out += "\nshown ";
    // The object's own flag, not the one inherited from its parents: hiding a parent changes one
    // digit, and a child switched under a hidden parent still shows up as a change.
    for (SceneObject* o : objects) out += o->ActiveSelf() ? '1' : '0';
    return out;
}

std::vector<std::string> ActiveMachineStates(RunContext& run) {
    std::vector<std::string> out;
    for (StateMachine* m : Machines(SceneObjects(run))) {
        std::string state = m->ActiveStateName();
        // A machine that is in no state has an empty name here and is left out.
        if (!state.empty()) out.push_back(MachineName(*m) + ":" + state);
    }
    return out;
}

std::vector<std::string> AllMachineStates(RunContext& run) {
    std::vector<std::string> out;
    for (StateMachine* m : Machines(SceneObjects(run))) {
        for (const FsmState& state : m->states) out.push_back(MachineName(*m) + ":" + state.name);
    }
    return out;
}

// Drag targets are gathered during the object walk and paired with the bag's items at the end, so
// the drags come last.
std::vector<std::string> PlayerActions(RunContext& run, const std::vector<std::string>& hudButtons) {
    std::vector<std::string> actions;
    std::vector<std::string> dropTargets;
    std::set<std::string> seen;
    auto add = [&](std::string action) {
        // The set only filters repeats, while the vector keeps first-come order. A button found
        // both over the level and in its scene is listed once, at its earlier place.
        if (seen.insert(action).second) actions.push_back(std::move(action));
    };
    // The buttons over the level first: the bag pop-up's OK before anything else.
    for (const std::string& path : OfferedButtons(run, hudButtons)) add("press " + path);
    for (SceneObject* o : SceneObjects(run)) {
        if (!o->ActiveInHierarchy()) continue;
        auto* collider = o->GetComponent<Collider2D>();
        if (collider && collider->IsActiveAndEnabled() && TappableInView(run, *o, *collider)) {
            add("tap " + o->Path());
            // Reached only for objects that can be tapped, so a drop target out of view gets no
            // drag.
            auto* drop = o->GetComponent<VTItemDropComponent>();
            if (drop && drop->IsActiveAndEnabled() && drop->RaycasetValid) dropTargets.push_back(o->Path());
        }
        if (Pressable(*o)) add("press " + o->Path());
    }
    // At stage 1 of 3 only "next" can be offered, at stage 3 only "previous", and a level of one
    // stage offers neither.
    if (auto* level = run.Objects().FindObjectOfType<LevelScene>(); level && level->m_TotalStage > 1) {
        // Only the stage buttons the HUD shows and lets a finger press.
        if (level->m_CurStage < level->m_TotalStage && script::StageButtonProblem(run, true).empty()) add("stage next");
        if (level->m_CurStage > 1 && script::StageButtonProblem(run, false).empty()) add("stage previous");
    }
    // One drag per item id and target, whatever the count: two ids and three targets give six
    // lines.
    for (const auto& [id, count] : BagContents()) {
        for (const std::string& target : dropTargets) add("drag-item " + std::to_string(id) + " to " + target);
    }
    return actions;
}

}  // namespace escape::solver
