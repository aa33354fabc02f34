#pragma once
// Serialised fields whose type does not say what they name: a string that is
// a state of another machine, an int that is a UI id. Types say the rest
// (events, event targets, object references, variables, resources), so only
// these need listing; the validator's tests check each names a registered field.
#include <span>

namespace escape::tool {

enum class FieldRole {
    MachineState,    // a state of the machine in the companion field
    AnimatorState,   // a state of the animator on the companion field's object
    ComponentClass,  // a registered component class
    UiId,            // a UI id of the game's UI table
    BagItemId,       // an item of the bag item table
    AchievementId,   // an achievement of the achievement table
    MachineInt,      // an int variable of the machine named by `machineName` on the companion's object
};

struct RoleOfField {
    const char* className;
    const char* field;
    FieldRole role;
    const char* companion = nullptr;    // the field the role is read against
    const char* machineName = nullptr;  // for MachineInt: the field naming the machine (none: no check)
};

std::span<const RoleOfField> FieldRoles();

// Methods that data may call (UI events, CallMethod, animation events) whose
// text argument names something.
enum class ArgumentRole {
    MachineState,   // a state of a machine on the called object
    MachineEvent,   // an event a machine on the called object takes
    AnimatorState,  // a state of the called object's animator
    AudioClip,      // an audio clip's resource path
};

struct RoleOfArgument {
    const char* className;
    const char* method;
    ArgumentRole role;
};

std::span<const RoleOfArgument> ArgumentRoles();

}  // namespace escape::tool
