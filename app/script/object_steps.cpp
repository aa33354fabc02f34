#include <cmath>
#include <string>

#include "app/script/numbers.h"
#include "app/script/step_context.h"
#include "app/script/step_registry.h"
#include "engine/fsm/state_machine.h"

namespace escape::script {

// Steps that look at an object's state: its machine's active state and its scale.
void RegisterObjectSteps(StepRegistry& r) {
    r.Add({"expect-state", "expect-state PATH STATE", 2, 2, nullptr, [](StepContext& ctx, const ScriptLine& line) {
               SceneObject* o = ctx.Find(line.args[0]);
               StateMachine* m = o ? o->GetComponent<StateMachine>() : nullptr;
               if (!m) return ctx.Fail("no state machine on " + line.args[0]);
               if (m->ActiveStateName() != line.args[1]) return ctx.Fail("the state is " + m->ActiveStateName());
               return true;
           }});
    r.Add({"expect-scale", "expect-scale PATH X",
           2, 2,
           [](const ScriptLine& l) {
               float v = 0;
               return ParseDecimal(l.args[1], v) ? std::string() : "X must be a finite number";
           },
           [](StepContext& ctx, const ScriptLine& line) {
               SceneObject* o = ctx.Find(line.args[0]);
               if (!o) return ctx.Fail("no object " + line.args[0]);
               float want = 0;
               ParseDecimal(line.args[1], want);
               float got = o->GetTransform()->LocalScale().x;
               if (std::abs(got - want) > 1e-3f) return ctx.Fail("the scale is " + std::to_string(got));
               return true;
           }});
}

}  // namespace escape::script
