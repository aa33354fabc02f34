/*
 * Actions that set, add to and compare variables. OnEnter runs the step through OnEnterThen, which
 * finishes the action unless everyFrame is set, and OnUpdate repeats the same step. Inputs are
 * read again at each step, so a variable changed in between is picked up.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/fsm/state_machine.h"
#include "engine/fsm/stock_actions.h"

namespace escape {

namespace {
// The common shape of "do it on entering, again each frame when asked".
template <class A, class F>
void OnEnterThen(A& action, bool everyFrame, F&& step) {
    // The step comes before Finish, so an event sent by a comparison goes out while the action is
    // still unfinished.
    step();
    if (!everyFrame) action.Finish();
}

// Integer arithmetic stops at the ends of the int range: overflowing an int is
// undefined, and a counter that wrapped would read as its opposite.
int SaturateToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
// Widening first keeps the sum exact: 2147483647 + 1 is 2147483648 in 64 bits, then clamped back
// to 2147483647.
int SaturatingAdd(int a, int b) { return SaturateToInt(static_cast<int64_t>(a) + b); }
}  // namespace

void SetIntValue::OnEnter() { OnEnterThen(*this, everyFrame, [&] { Set(intVariable, Get(intValue)); }); }
void SetIntValue::OnUpdate() { Set(intVariable, Get(intValue)); }

void IntAdd::OnEnter() {
    OnEnterThen(*this, everyFrame, [&] { Set(intVariable, SaturatingAdd(Get(intVariable), Get(add))); });
}
// Adds per update, not per second: an add of 2 on entering and on three updates raises the
// variable by 8.
void IntAdd::OnUpdate() { Set(intVariable, SaturatingAdd(Get(intVariable), Get(add))); }

void IntCompare::Compare() {
    int a = Get(integer1), b = Get(integer2);
    // Exactly one of the three events is chosen: 3 against 5 sends lessThan.
    const FsmEvent& e = a == b ? equal : (a < b ? lessThan : greaterThan);
    SendEvent(FsmEventTarget::Self(), e);
}
void IntCompare::OnEnter() { OnEnterThen(*this, everyFrame, [&] { Compare(); }); }
void IntCompare::OnUpdate() { Compare(); }

void SetFloatValue::OnEnter() { OnEnterThen(*this, everyFrame, [&] { Set(floatVariable, Get(floatValue)); }); }
void SetFloatValue::OnUpdate() { Set(floatVariable, Get(floatValue)); }

void SetBoolValue::OnEnter() { OnEnterThen(*this, everyFrame, [&] { Set(boolVariable, Get(boolValue)); }); }
void SetBoolValue::OnUpdate() { Set(boolVariable, Get(boolValue)); }

void BoolTest::Test() { SendEvent(FsmEventTarget::Self(), Get(boolVariable) ? isTrue : isFalse); }
void BoolTest::OnEnter() { OnEnterThen(*this, everyFrame, [&] { Test(); }); }
void BoolTest::OnUpdate() { Test(); }

void SetStringValue::OnEnter() { OnEnterThen(*this, everyFrame, [&] { Set(stringVariable, Get(stringValue)); }); }
void SetStringValue::OnUpdate() { Set(stringVariable, Get(stringValue)); }

void StringCompare::Compare() {
    bool same = Get(stringVariable) == Get(compareTo);
    // Stored before the event is sent, so whatever reacts to the event reads the new result.
    Set(storeResult, same);
    SendEvent(FsmEventTarget::Self(), same ? equalEvent : notEqualEvent);
}
void StringCompare::OnEnter() { OnEnterThen(*this, everyFrame, [&] { Compare(); }); }
void StringCompare::OnUpdate() { Compare(); }

}  // namespace escape
