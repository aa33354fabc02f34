// The bag's steps: dragging an item out of the bag onto an object as a finger
// would, and expectations about what the bag holds.
#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/script/step_registry.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "game/data/vt_event.h"
#include "game/inventory/bag_item.h"
#include "game/inventory/bag_panel.h"
#include "game/inventory/drag_component.h"
#include "game/inventory/drag_manager.h"
#include "game/ui/rz_ui_mananger.h"

namespace escape::script {

namespace {

// Frames of the pull out of the slot and of the carry to the target.
constexpr int kPullFrames = 4;
constexpr int kCarryFrames = 6;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The whole text must be a number no lower than `min`, so "3a" fails, and "-1" fails with a min of
// 0. `out` may be changed even on failure.
bool ParseInt(const std::string& s, int& out, int min) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= min;
}

BagPanelCtrl* Bag() { return RZUIMananger::SP().GetUICtrl<BagPanelCtrl>(VTUIConfig::BagPanel); }

// "3x1, 5x2" in item order.
std::string Contents(const BagPanelCtrl& bag) {
    // Copied into an ordered map so that messages list items by id whatever the order of m_Items.
    // Null slots are left out, but a slot with a pile of 0 is still listed and makes the bag count
    // as not empty.
    std::map<int, int> sorted;
    for (const auto& [id, slot] : bag.m_Items) {
        if (slot) sorted[id] = slot->PileNum();
    }
    std::string out;
    for (const auto& [id, count] : sorted) out += (out.empty() ? "" : ", ") + std::to_string(id) + "x" + std::to_string(count);
    return out;
}

// Starts at i = 1 because the finger is already at `from`, and ends exactly on `to`. A pull of 75
// in 4 frames moves to 18.75, 37.5, 56.25 and 75, one frame run after each.
bool Move(StepContext& ctx, Vec2 from, Vec2 to, int frames) {
    for (int i = 1; i <= frames; ++i) {
        ctx.Run().GetInput().PointerMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        if (!ctx.RunFrames(1)) return false;
    }
    return true;
}

// Where the finger of a drag held by "drag-item ... over" rests, for "drop".
std::optional<Vec2>& HeldAt() {
    // Set by a drag that holds and emptied by Drop. A static shared by both steps, it outlives the
    // single step that set it.
    static std::optional<Vec2> at;
    return at;
}

// Works in the order check, press, pull, carry, release. All lookups and screen points are settled
// before the finger goes down, so a wrong id or path sends no input. A full drag runs 1 + 4 + 6 +
// 2 = 13 frames.
bool DragItem(StepContext& ctx, const ScriptLine& line) {
    int id = 0;
    ParseInt(line.args[0], id, 0);
    // "over" keeps the finger down at PATH, so the drag can be looked at.
    const bool hold = line.args[1] == "over";
    // PATH is everything after "to" or "over", so it may hold spaces.
    const std::string word = " " + line.args[1] + " ";
    // Cuts after the first " to " or " over ": in "12 to Box/Lid" the word is found at 2 and is 4
    // long, so the path starts at 6. Further spaces are trimmed next.
    std::string path = line.rest.substr(line.rest.find(word) + word.size());
    path.erase(0, path.find_first_not_of(' '));
    BagPanelCtrl* bag = Bag();
    if (!bag || !bag->View()) return ctx.Fail("found no bag on the screen");
    BagItem* slot = bag->GetItem(id);
    if (!slot) {
        std::string held = Contents(*bag);
        return ctx.Fail("found no item " + std::to_string(id) + " in the bag" +
                        (held.empty() ? " (it is empty)" : " (it holds " + held + ")"));
    }
    if (!slot->Owner()->ActiveInHierarchy()) return ctx.Fail("found the slot of item " + std::to_string(id) + " hidden");
    SceneObject* target = ctx.FindAny(path);
    if (!target) return ctx.Fail("found no object at " + Quoted(path));
    if (!target->ActiveInHierarchy()) return ctx.Fail("found " + Quoted(path) + " inactive");
    std::optional<Vec2> from = ScreenCenterOf(*slot->Owner());
    std::optional<Vec2> to = ctx.ScreenPointOf(*target);
    if (!from) return ctx.Fail("found the slot of item " + std::to_string(id) + " on no canvas");
    if (!to) return ctx.Fail("found " + Quoted(path) + " with no screen point");
    // Needed for the test after the pull: a drag left over from before would look as if this pull
    // had lifted the item.
    if (DragManager::SP().CurDrag()) return ctx.Fail("found a drag already in progress");

    auto* handle = slot->GetComponent<ScrollRectDragComponent>();
    // Goes 20 past the component's threshold so the pull clearly exceeds it; with the fallback of
    // 55 the finger moves 75.
    float pull = (handle ? handle->m_Threshold : 55.0f) + 20;
    Vec2 lifted = *from + Vec2(0, pull);
    ctx.Run().GetInput().PointerDown(0, *from);
    if (!ctx.RunFrames(1) || !Move(ctx, *from, lifted, kPullFrames)) return false;
    if (!DragManager::SP().CurDrag()) {
        // Lifts the finger and runs a frame before failing, so the pointer is not left pressed.
        ctx.Run().GetInput().PointerUp(0, lifted);
        ctx.RunFrames(1);
        return ctx.Fail("found the pull on item " + std::to_string(id) + " lifting nothing out of the bag");
    }
    if (!Move(ctx, lifted, *to, kCarryFrames)) return false;
    if (hold) {
        // No release here: the finger stays down, and Drop needs this point to lift it at the same
        // place.
        HeldAt() = *to;
        return true;
    }
    ctx.Run().GetInput().PointerUp(0, *to);
    return ctx.RunFrames(2);
}

bool Drop(StepContext& ctx, const ScriptLine&) {
    // Taken and cleared in one go, so a second drop without a new held drag fails.
    std::optional<Vec2> at = std::exchange(HeldAt(), std::nullopt);
    if (!at) return ctx.Fail("found no drag held by drag-item ... over");
    ctx.Run().GetInput().PointerUp(0, *at);
    return ctx.RunFrames(2);
}

bool ExpectBag(StepContext& ctx, const ScriptLine& line) {
    int id = 0, want = 0;
    ParseInt(line.args[0], id, 0);
    ParseInt(line.args[1], want, 0);
    BagPanelCtrl* bag = Bag();
    if (!bag) return ctx.Fail("found no bag registered");
    BagItem* slot = bag->GetItem(id);
    // An item without a slot counts as 0, so "expect-bag 7 0" passes when item 7 is absent.
    int got = slot ? slot->PileNum() : 0;
    if (got == want) return true;
    std::string held = Contents(*bag);
    return ctx.Fail("found " + std::to_string(got) + " of item " + std::to_string(id) +
                    (held.empty() ? " (the bag is empty)" : " (the bag holds " + held + ")"));
}

bool ExpectBagEmpty(StepContext& ctx, const ScriptLine&) {
    BagPanelCtrl* bag = Bag();
    if (!bag) return ctx.Fail("found no bag registered");
    std::string held = Contents(*bag);
    if (held.empty()) return true;
    return ctx.Fail("found the bag holding " + held);
}

}  // namespace

// The argument checks here accept what the steps later parse without testing the result; loosening
// one means adding a test in its step.
void RegisterInventorySteps(StepRegistry& r) {
    r.Add({"drag-item", "drag-item ITEM-ID to|over PATH", 3, -1,
           [](const ScriptLine& l) {
               int id = 0;
               if (!ParseInt(l.args[0], id, 0)) return "ITEM-ID must be an item id, not " + Quoted(l.args[0]);
               // DragItem takes any word but "over" as a drag that releases, so other words must
               // be refused here.
               if (l.args[1] != "to" && l.args[1] != "over")
                   return "say drag-item ITEM-ID to PATH (or over PATH), not " + Quoted(l.args[1]);
               return std::string();
           },
           DragItem});
    r.Add({"drop", "drop", 0, 0, nullptr, Drop});
    r.Add({"expect-bag", "expect-bag ITEM-ID COUNT", 2, 2,
           [](const ScriptLine& l) {
               int n = 0;
               if (!ParseInt(l.args[0], n, 0)) return "ITEM-ID must be an item id, not " + Quoted(l.args[0]);
               if (!ParseInt(l.args[1], n, 0)) return "COUNT must be a count from 0, not " + Quoted(l.args[1]);
               return std::string();
           },
           ExpectBag});
    r.Add({"expect-bag-empty", "expect-bag-empty", 0, 0, nullptr, ExpectBagEmpty});
}

}  // namespace escape::script
