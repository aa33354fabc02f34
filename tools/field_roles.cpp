/*
 * Holds two fixed tables, one for fields and one for method arguments, that say what a plain text
 * or number refers to. Both are handed out as spans over static data, so callers may keep them.
 */
#include "tools/field_roles.h"

namespace escape::tool {

namespace {

// Spelling and case follow each class, as with ItemID and itemID. Columns left out stay null. In
// the last row variableName is an int variable of the machine that fsmName names, on the object in
// gameObject.
constexpr RoleOfField kRoles[] = {
    {"VTFsmChangeState", "StateName", FieldRole::MachineState, "FsmComponent"},
    {"VTAnimatorEventToState", "StateName", FieldRole::MachineState, "FsmComponent"},
    {"VTAnimatorPlay", "stateName", FieldRole::AnimatorState, "gameObject"},
    {"VTAnimatorStop", "stateName", FieldRole::AnimatorState, "gameObject"},
    {"VTAnimatorStopStart", "stateName", FieldRole::AnimatorState, "gameObject"},
    {"PlayAnimation", "stateName", FieldRole::AnimatorState, "gameObject"},
    {"SetComponentEnabled", "component", FieldRole::ComponentClass},
    {"RZUILink", "UIID", FieldRole::UiId},
    {"VTPickUpItem", "ItemID", FieldRole::BagItemId},
    {"VTDeleteBagItem", "itemID", FieldRole::BagItemId},
    {"VTAchievement", "AchievementID", FieldRole::AchievementId},
    {"VTItemDrop", "variableName", FieldRole::MachineInt, "gameObject", "fsmName"},
};

constexpr RoleOfArgument kArgumentRoles[] = {
    {"StateMachine", "SetState", ArgumentRole::MachineState},
    {"StateMachine", "SendEvent", ArgumentRole::MachineEvent},
    {"RZAnimatorCtrl", "Play", ArgumentRole::AnimatorState},
    {"VTAudioCtrl", "PlaySound", ArgumentRole::AudioClip},
    {"VTAudioCtrl", "PlayLoopSound", ArgumentRole::AudioClip},
    {"VTAudioCtrl", "StopLoopSound", ArgumentRole::AudioClip},
};

}  // namespace

std::span<const RoleOfField> FieldRoles() { return kRoles; }
std::span<const RoleOfArgument> ArgumentRoles() { return kArgumentRoles; }

}  // namespace escape::tool
