/*
 * Walks the objects of one loaded file and reports references, names and ids in their fields that
 * lead to nothing. A Checker first gathers the whole object tree, since variables, events and
 * names may point anywhere in it, and then visits each component. Fields go through CheckFields;
 * state machines are followed further, action by action, and animators through the events of their
 * clips. A field with a known role is judged together with its companion fields on the same
 * object. Findings go to the caller's problem list, and the names of drop objects to a set the
 * caller also provides.
 */
#include "tools/object_checks.h"

#include <algorithm>
#include <map>
#include <optional>
#include <typeindex>

#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/fsm/fsm_action.h"
#include "engine/fsm/fsm_state.h"
#include "engine/fsm/state_machine.h"
#include "game/level/actions/vt_action.h"
#include "tools/field_roles.h"
#include "tools/field_values.h"
#include "tools/method_calls.h"

namespace escape::tool {

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The loader's "file: place: what" without the file and place, which the problem gives its own way.
std::string WhatOf(const std::string& message) {
    // Keeps what follows the second ": ", so "a.json: Door: no object" gives "no object". A
    // message with fewer than two separators is returned whole, and later separators stay in the
    // text.
    size_t first = message.find(": ");
    size_t second = first == std::string::npos ? first : message.find(": ", first + 2);
    return second == std::string::npos ? message : message.substr(second + 2);
}

// A machine without an owner still gets a readable name, "(no object) : " followed by its FsmName.
std::string MachineName(const StateMachine& m) {
    return (m.Owner() ? m.Owner()->Path() : std::string("(no object)")) + " : " + m.FsmName();
}

// Serves one file. It holds references to its arguments and plain pointers to objects it does not
// own, so the loaded file has to stay alive while it is used.
class Checker {
public:
    Checker(const LoadedFile& loaded, const KnownIds& ids, AssetProblems& out,
            std::set<std::string>& dropTargets)
        : loaded_(loaded), ids_(ids), out_(out), dropTargets_(dropTargets) {
        // Done in the constructor so that objects_ and byName_ are complete before Run checks the
        // first object; a reference may point further down the tree.
        for (SceneObject* root : loaded.roots) Collect(root);
    }

    void Run() {
        if (loaded_.isScene) CheckCamera();
        if (loaded_.isLevel) CheckLevelScene();
        for (SceneObject* o : objects_) CheckObject(*o);
    }

private:
    // Parents come before their children, and roots in the order of loaded.roots. byName_ keeps
    // equal names in insertion order, which Reached depends on when it takes the first match.
    void Collect(SceneObject* o) {
        objects_.push_back(o);
        byName_.emplace(o->Name(), o);
        for (Transform* child : o->GetTransform()->Children()) Collect(child->Owner());
    }

    void Problem(const std::string& place, const std::string& what) { out_.Add(loaded_.file, place, what); }

    // A local, a global of the run, or a global a machine of the file declares
    // (the machines declare theirs when they start).
    bool HasVariable(StateMachine& machine, const Bound& bound) const {
        // The machine's own lookup comes first; the scan over every machine in the file runs only
        // when that fails. Both go by name and type together.
        if (machine.FindVariable(bound.name, bound.type)) return true;
        return std::any_of(objects_.begin(), objects_.end(), [&](SceneObject* o) {
            auto machines = o->GetComponents<StateMachine>();
            return std::any_of(machines.begin(), machines.end(), [&](StateMachine* m) {
                return m->globalVariables.Find(bound.name, bound.type);
            });
        });
    }

    // Every scene becomes active with a main camera the director prepares.
    void CheckCamera() {
        // Tag and Camera must sit on the same object; a tagged object without a Camera does not
        // count.
        const bool found = std::any_of(objects_.begin(), objects_.end(), [](SceneObject* o) {
            return o->Tag() == "MainCamera" && o->GetComponent<Camera>();
        });
        if (!found) Problem("(file)", "no object tagged \"MainCamera\" with a Camera");
    }

    // A level scene runs on LevelScene, on one of its root objects, with a starting stage among its stages.
    void CheckLevelScene() {
        const ClassRegistry& registry = ClassRegistry::Global();
        const ClassInfo* levelScene = registry.Find("LevelScene");
        // With no such class in the registry there is nothing to look for, so no problem is given.
        if (!levelScene) return;
        for (SceneObject* root : loaded_.roots) {
            for (const auto& c : root->Components()) {
                const ClassInfo* cls = registry.ClassOf(*c);
                if (!cls || !cls->IsA(*levelScene)) continue;
                const std::vector<FieldValue> fields = FieldsOf(*c, cls);
                const FieldValue* total = Named(fields, "m_TotalStage");
                const FieldValue* current = Named(fields, "m_CurStage");
                // Either number stays unset when its field is absent or gives no constant integer,
                // and the tests that need it are then skipped.
                auto totalStages = total ? IntOf(total->info->type, total->value) : std::nullopt;
                auto curStage = current ? IntOf(current->info->type, current->value) : std::nullopt;
                const std::string place = root->Path() + " > " + cls->name;
                // A total of 0 is reported by itself, as no current stage could fit it. With a
                // total of 3, current stages 1 to 3 pass and 4 gives "stage 4 is not among the
                // level's 1..3".
                if (totalStages && *totalStages < 1)
                    Problem(place + ".m_TotalStage",
                            "is " + std::to_string(*totalStages) + "; a level has a stage at least");
                else if (totalStages && curStage && (*curStage < 1 || *curStage > *totalStages))
                    Problem(place + ".m_CurStage", "stage " + std::to_string(*curStage) +
                                                       " is not among the level's 1.." +
                                                       std::to_string(*totalStages));
                // The first LevelScene found settles the matter; later ones are not looked at.
                return;
            }
        }
        Problem("(file)", "no root object carries LevelScene");
    }

    void CheckObject(SceneObject& o) {
        const ClassRegistry& registry = ClassRegistry::Global();
        for (const auto& c : o.Components()) {
            const ClassInfo* cls = registry.ClassOf(*c);
            if (!cls) continue;
            const std::string place = o.Path() + " > " + cls->name;
            // No machine is passed for a component, so CheckFields leaves out the test of bound
            // variables. The object itself serves as the owner for owner-default fields.
            CheckFields(place, *c, cls, nullptr, &o);
            if (auto* machine = dynamic_cast<StateMachine*>(c.get())) CheckMachine(o.Path(), *machine);
            if (auto* animator = dynamic_cast<Animator*>(c.get())) CheckAnimationEvents(place, o, *animator);
        }
    }

    // Checks that each state name the machine jumps to exists, then goes through the actions of
    // each state. An empty start state is accepted. Places are built from the object's path and
    // FsmName rather than the component's class, so machines on one object can be told apart by
    // name.
    void CheckMachine(const std::string& objectPlace, StateMachine& m) {
        const std::string machinePlace = objectPlace + " > " + m.FsmName();
        if (!m.startState.empty() && !m.FindState(m.startState))
            Problem(machinePlace + ".startState", "no state " + Quoted(m.startState));
        for (const FsmTransition& t : m.globalTransitions) {
            if (!m.FindState(t.to)) Problem(machinePlace + ".globalTransitions", "no state " + Quoted(t.to));
        }
        const ClassRegistry& registry = ClassRegistry::Global();
        for (FsmState& s : m.states) {
            const std::string statePlace = machinePlace + " > " + s.name;
            for (const FsmTransition& t : s.transitions) {
                if (!m.FindState(t.to)) Problem(statePlace + ".transitions", "no state " + Quoted(t.to));
            }
            for (size_t i = 0; i < s.actions.size(); ++i) {
                const FsmAction& a = *s.actions[i];
                const ClassInfo* cls = registry.ClassOf(a);
                if (!cls) continue;
                // The index counts all actions of the state from zero, so a CallMethod in third
                // place is "CallMethod[2]" even if it is the only one of its class.
                const std::string place = statePlace + " > " + cls->name + "[" + std::to_string(i) + "]";
                CheckFields(place, a, cls, &m, m.Owner());
                CheckSentEvents(place, a, cls, m);
                NoteDropTarget(a, cls, m.Owner());
            }
        }
    }

    // Goes over one field list in three rounds: each field by its type, then the fields together
    // as a call by name, then the fields that have a role. A null machine turns off the variable
    // test.
    void CheckFields(const std::string& place, const Object& object, const ClassInfo* cls,
                     StateMachine* machine, SceneObject* owner) {
        const std::vector<FieldValue> fields = FieldsOf(object, cls);
        for (const FieldValue& f : fields) {
            const std::string fieldPlace = place + "." + f.info->name;
            if (const std::string* missing = MissingRef(f.info->type, f.value))
                Problem(fieldPlace, WhatOf(*missing));
            const std::vector<MethodCall> calls = CallsInField(f.info->type, f.value);
            // The index in the place is the position among the calls found in this field.
            for (size_t k = 0; k < calls.size(); ++k)
                CheckCall(fieldPlace + "[" + std::to_string(k) + "]", calls[k]);
            if (machine) {
                if (auto bound = BoundOf(f.info->type, f.value); bound && !HasVariable(*machine, *bound))
                    Problem(fieldPlace, std::string("no ") + FsmVarTypeName(bound->type) + " variable " +
                                            Quoted(bound->name) + " in " + MachineName(*machine) +
                                            " or the globals");
            }
        }
        if (auto call = CallOfAction(fields, owner)) CheckCall(place, *call);
        // Roles hold for derived classes too. A role is passed over when its class is not
        // registered or the object has no field of that name.
        for (const RoleOfField& role : FieldRoles()) {
            const ClassInfo* roleClass = ClassRegistry::Global().Find(role.className);
            if (!roleClass || !cls->IsA(*roleClass)) continue;
            const FieldValue* f = Named(fields, role.field);
            if (!f) continue;
            CheckRole(place + "." + role.field, role, *f, fields, owner);
        }
    }

    // Audio clips are looked up in the resources of the current run, so a run has to be current
    // while the checks go on.
    void CheckCall(const std::string& place, const MethodCall& call) {
        if (auto missing = MissingInCall(call, RunContext::Current().GetResources()))
            Problem(place, *missing);
    }

    // An action that calls a method by name (CallMethod): its object, class, method and argument.
    static std::optional<MethodCall> CallOfAction(const std::vector<FieldValue>& fields, SceneObject* owner) {
        const FieldValue* method = Named(fields, "method");
        const FieldValue* argument = Named(fields, "argument");
        const FieldValue* component = Named(fields, "component");
        const FieldValue* target = Named(fields, "gameObject");
        // The FsmArgument type tells such an action from a class that merely has fields with the
        // same names.
        if (!method || !argument || !Is<FsmArgument>(argument->info->type)) return std::nullopt;
        MethodCall call;
        // Only a constant name can be read before the run; otherwise the method stays empty.
        if (auto name = TextOf(method->info->type, method->value)) call.method = *name;
        if (component) {
            if (auto name = TextOf(component->info->type, component->value)) call.component = *name;
        }
        // Without a target field the owner is called. A target that cannot be known before the run
        // drops the call, while a known but null object is passed on and ignored by MissingInCall.
        auto object =
            target ? ObjectOf(target->info->type, target->value, owner) : std::optional<SceneObject*>(owner);
        if (!object) return std::nullopt;
        call.target = *object;
        const auto& a = *static_cast<const FsmArgument*>(argument->value);
        // Text held in a variable is not known yet, so only a constant string becomes the call's
        // text.
        if (const auto* text = std::get_if<FsmString>(&a); text && text->mode == FsmString::Mode::Constant)
            call.text = text->value;
        return call;
    }

    // The role says what the field's value names, and the companion, where there is one, is the
    // neighbouring field that says where to look. Empty texts and values that cannot be read as
    // constants are let through, since there is nothing to compare before the run.
    void CheckRole(const std::string& place, const RoleOfField& role, const FieldValue& f,
                   const std::vector<FieldValue>& fields, SceneObject* owner) {
        const FieldValue* companion = role.companion ? Named(fields, role.companion) : nullptr;
        switch (role.role) {
            case FieldRole::MachineState: {
                auto name = TextOf(f.info->type, f.value);
                StateMachine* target =
                    companion ? MachineOf(companion->info->type, companion->value) : nullptr;
                // A machine that MachineOf does not give is not reported here; only a known
                // machine can be said to lack the state.
                if (name && !name->empty() && target && !target->FindState(*name))
                    Problem(place, "the machine " + MachineName(*target) + " has no state " + Quoted(*name));
                return;
            }
            case FieldRole::AnimatorState: {
                auto name = TextOf(f.info->type, f.value);
                if (!name || name->empty() || !companion) return;
                auto object = ObjectOf(companion->info->type, companion->value, owner);
                // Two different cases end here: the object cannot be known before the run, or it
                // is known to be null. The order matters, as *object may be read only once object
                // is set.
                if (!object || !*object) return;
                auto* animator = (*object)->GetComponent<Animator>();
                if (!animator) {
                    Problem(place,
                            "the object " + (*object)->Path() + " has no Animator to play " + Quoted(*name));
                    return;
                }
                for (const AnimatorLayerDef& layer : animator->layers) {
                    for (const AnimatorStateDef& s : layer.states) {
                        // A match in one layer is enough and leaves the whole method, so the
                        // problem below means that no layer has the state.
                        if (s.name == *name) return;
                    }
                }
                Problem(place, "the Animator of " + (*object)->Path() + " has no state " + Quoted(*name));
                return;
            }
            case FieldRole::ComponentClass: {
                auto name = TextOf(f.info->type, f.value);
                if (!name || name->empty()) return;
                const ClassInfo* cls = ClassRegistry::Global().Find(*name);
                const ClassInfo* component = ClassRegistry::Global().Find<Component>();
                // A registered class that is not a component is refused with the same message as
                // an unknown one.
                if (!cls || (component && !cls->IsA(*component)))
                    Problem(place, "no component class " + Quoted(*name));
                return;
            }
            case FieldRole::UiId: {
                auto id = IntOf(f.info->type, f.value);
                // There is no loaded flag for UI ids as there is for bag items and achievements,
                // so the set must be filled beforehand; with an empty set each constant id is a
                // problem.
                if (id && !ids_.uiIds.count(*id)) Problem(place, "no UI id " + std::to_string(*id));
                return;
            }
            case FieldRole::BagItemId: {
                auto id = IntOf(f.info->type, f.value);
                // If the item table did not load, the id set proves nothing and every id would be
                // reported, hence the flag. Achievements are handled the same way.
                if (id && ids_.bagItemsLoaded && !ids_.bagItems.count(*id))
                    Problem(place, "no bag item " + std::to_string(*id) + " in Configs/BagItemCfg");
                return;
            }
            case FieldRole::MachineInt: {
                auto name = TextOf(f.info->type, f.value);
                const FieldValue* fsm = role.machineName ? Named(fields, role.machineName) : nullptr;
                auto fsmName = fsm ? TextOf(fsm->info->type, fsm->value) : std::nullopt;
                // The lookup needs a variable name, a machine name and an object field; if one of
                // them is absent or empty there is nothing to judge.
                if (!name || name->empty() || !fsmName || fsmName->empty() || !companion) return;
                auto object = ObjectOf(companion->info->type, companion->value, owner);
                if (!object || !*object) return;
                StateMachine* target = nullptr;
                // The loop does not stop at a match, so of several machines with the same name the
                // last one is used.
                for (StateMachine* m : (*object)->GetComponents<StateMachine>()) {
                    if (m->FsmName() == *fsmName) target = m;
                }
                if (!target)
                    Problem(place,
                            "the object " + (*object)->Path() + " has no machine named " + Quoted(*fsmName));
                else if (!HasVariable(*target, {*name, FsmVarType::Int}))
                    Problem(place, "no int variable " + Quoted(*name) + " in " + MachineName(*target) +
                                       " or the globals");
                return;
            }
            case FieldRole::AchievementId: {
                auto id = IntOf(f.info->type, f.value);
                if (id && ids_.achievementsLoaded && !ids_.achievements.count(*id))
                    Problem(place, "no achievement " + std::to_string(*id) + " in Configs/AchievementCfg");
                return;
            }
        }
    }

    // A drop action makes its object (its owner by default) take the items that name it.
    void NoteDropTarget(const FsmAction& action, const ClassInfo* cls, SceneObject* owner) {
        const ClassInfo* drop = ClassRegistry::Global().Find("VTItemDrop");
        if (!drop || !cls->IsA(*drop)) return;
        const std::vector<FieldValue> fields = FieldsOf(action, cls);
        const FieldValue* target = Named(fields, "gameObject");
        auto object =
            target ? ObjectOf(target->info->type, target->value, owner) : std::optional<SceneObject*>(owner);
        // Only the name is kept, so objects with equal names merge into one entry. The set is
        // added to and never cleared here, which lets it gather names over several files.
        if (object && *object) dropTargets_.insert((*object)->Name());
    }

    // The machines a target reaches, when that can be known before the run;
    // nullopt for broadcasts and targets bound to variables.
    std::optional<std::vector<StateMachine*>> Reached(const std::string& place, const FsmEventTarget& target,
                                                      StateMachine& self) {
        // An empty list differs from nullopt: the target was followed but led to no machine, and
        // where that is a problem it has been reported here. CheckSentEvents tests no event in
        // either case.
        std::vector<StateMachine*> out;
        switch (target.kind) {
            case FsmEventTarget::Kind::Self:
                out.push_back(&self);
                return out;
            case FsmEventTarget::Kind::Broadcast:
                return std::nullopt;
            case FsmEventTarget::Kind::Machine:
                if (StateMachine* m = target.machine.Get()) out.push_back(m);
                return out;
            case FsmEventTarget::Kind::Object: {
                SceneObject* object = nullptr;
                // A name takes precedence: when objectName is set, target.object is not read.
                if (!target.objectName.empty()) {
                    auto [from, to] = byName_.equal_range(target.objectName);
                    if (from == to) {
                        // Found by name in the whole scene at run time: a template's
                        // target may live in the scene that uses it.
                        if (loaded_.isScene) Problem(place, "no object named " + Quoted(target.objectName));
                        return out;
                    }
                    // Of several objects with this name the first in tree order is taken, the one
                    // Collect met first.
                    object = from->second;
                } else {
                    // The target's object member is handed over as if it were a field of its own,
                    // with the sending machine's owner as the default.
                    auto o = ObjectOf(typeid(FsmOwnerDefault), &target.object, self.Owner());
                    if (!o) return std::nullopt;
                    object = *o;
                }
                if (!object) return out;
                for (StateMachine* m : object->GetComponents<StateMachine>()) {
                    // An empty fsmName takes all machines of the object, otherwise only those with
                    // that name.
                    if (target.fsmName.empty() || m->FsmName() == target.fsmName) out.push_back(m);
                }
                if (out.empty())
                    Problem(place, "the object " + object->Path() + " has no machine" +
                                       (target.fsmName.empty() ? std::string()
                                                               : " named " + Quoted(target.fsmName)));
                return out;
            }
        }
        return std::nullopt;
    }

    // An action's events go to its one event target, or to its own machine.
    void CheckSentEvents(const std::string& place, const FsmAction& action, const ClassInfo* cls,
                         StateMachine& self) {
        const std::vector<FieldValue> fields = FieldsOf(action, cls);
        const FsmEventTarget* target = nullptr;
        std::string targetField;
        int targets = 0;
        for (const FieldValue& f : fields) {
            if (const FsmEventTarget* t = TargetOf(f.info->type, f.value)) {
                target = t;
                targetField = f.info->name;
                ++targets;
            }
        }
        // With two or more targets it cannot be told which event goes to which, so none is
        // checked.
        if (targets > 1) return;
        std::optional<std::vector<StateMachine*>> machines;
        // Reached may add a problem itself. Resolving the target once, and only when an event is
        // really set, keeps that problem from being repeated for each event or raised for an
        // action that sends nothing.
        bool resolved = false;
        for (const FieldValue& f : fields) {
            if (!Is<FsmEvent>(f.info->type)) continue;
            const auto& event = *static_cast<const FsmEvent*>(f.value);
            if (event.IsNone()) continue;
            if (!resolved) {
                machines = target
                               ? Reached(place + "." + targetField, *target, self)
                               : std::optional<std::vector<StateMachine*>>(std::vector<StateMachine*>{&self});
                resolved = true;
            }
            if (!machines || machines->empty()) continue;
            // One machine that takes the event is enough. If none does, a single problem names
            // them all, separated by commas.
            const bool taken = std::any_of(machines->begin(), machines->end(), [&](StateMachine* m) {
                return VTAction::TakesEvent(*m, event.name);
            });
            if (!taken) {
                std::string names;
                for (StateMachine* m : *machines) names += (names.empty() ? "" : ", ") + MachineName(*m);
                Problem(place + "." + f.info->name,
                        "no state of " + names + " takes the event " + Quoted(event.name));
            }
        }
    }

    // An animation event calls a method by name on the animated object's components.
    void CheckAnimationEvents(const std::string& place, SceneObject& o, const Animator& animator) {
        const ClassRegistry& registry = ClassRegistry::Global();
        for (const AnimatorLayerDef& layer : animator.layers) {
            for (const AnimatorStateDef& s : layer.states) {
                if (!s.clip) continue;
                for (const AnimEvent& e : s.clip->events) {
                    // The empty component name lets the call fit a component of any class on the
                    // object, so MissingInCall can judge the text by the method alone.
                    if (const auto* text = std::get_if<std::string>(&e.argument))
                        CheckCall(place + " > " + layer.name + " > " + s.name, {&o, "", e.function, *text});
                    // This looks for the method itself, whatever the argument is; one component
                    // whose class has it is enough. Components of unregistered classes cannot
                    // count.
                    const bool found =
                        std::any_of(o.Components().begin(), o.Components().end(), [&](const auto& c) {
                            const ClassInfo* cls = registry.ClassOf(*c);
                            return cls && cls->FindMethod(e.function);
                        });
                    if (!found)
                        Problem(place + " > " + layer.name + " > " + s.name,
                                "no component of " + o.Path() + " has the method " + Quoted(e.function) +
                                    " the clip's event calls");
                }
            }
        }
    }

    const LoadedFile& loaded_;
    const KnownIds& ids_;
    AssetProblems& out_;
    // Belongs to the caller; NoteDropTarget only adds to it.
    std::set<std::string>& dropTargets_;
    std::vector<SceneObject*> objects_;
    // A multimap because objects in one file may share a name.
    std::multimap<std::string, SceneObject*> byName_;
};

}  // namespace

void CheckLoadedObjects(const LoadedFile& loaded, const KnownIds& ids, AssetProblems& out,
                        std::set<std::string>& dropTargets) {
    // The checker is gone after this statement; what it found stays in out and dropTargets.
    Checker(loaded, ids, out, dropTargets).Run();
}

}  // namespace escape::tool
