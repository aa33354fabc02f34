/*
 * Plays the end of a fall and reports clicks. While Die is set and isDown is not, the camera and
 * the foot button follow this object's height. Once isDown is set, the rope drops and the camera
 * returns to the centre frame by frame; then two pieces take the rope's place and both flags are
 * cleared. Onclick works apart from this, passing the foot shown in the sprite to the state
 * machine.
 */
#include "game/effects/levels/player_ani_manager_6level.h"

#include <algorithm>

#include "engine/core/object_store.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "game/effects/levels/level_helpers.h"

namespace escape {

namespace {
Transform* ChildTransform(SceneObject* parent, const char* name) {
    SceneObject* o = parent ? parent->FindChild(name) : nullptr;
    return o ? o->GetTransform() : nullptr;
}

// Lands exactly on the target instead of overshooting: with a step of 3 towards 10, 0 gives 3 and
// 8 gives 10. The zero test keeps the division below from seeing a zero length.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    const Vec3 d = to - from;
    const float len = d.Length();
    if (len <= maxStep || len == 0) return to;
    return from + d / len * maxStep;
}
}  // namespace

void PlayerAniManager_6Level::OnStart() {
    Ani = Owner()->GetComponent<Animator>();
    render = Owner()->GetComponent<SpriteRenderer>();
    fsm = Owner()->GetComponent<StateMachine>();
    // The named objects are looked up two levels above this one; any that is not found stays null
    // and is tested before use.
    SceneObject* parent = Owner()->Parent();
    SceneObject* top = parent ? parent->Parent() : nullptr;
    dl = ChildTransform(top, "sc_sw6_dl");
    shuai = ChildTransform(top, "sc_sw6_shuai");
    ldyw = ChildTransform(top, "sc_sw6_ldyw");
    footBtn = ChildTransform(top, "sc_sw6_jy");
    MainCamera = RunContext::Current().Find("Main Camera");
}

void PlayerAniManager_6Level::OnLateUpdate() {
    if (!isDown) {
        if (!Die) return;
        const float y = GetTransform()->LocalPosition().y;
        // Maps a local height of -2.1 to 12.1 onto a camera height of 0 to 11: y = 5 gives 7.1 /
        // 14.2 * 11 = 5.5. The button keeps 4.45 below the camera.
        const float c = (y + 2.1f) / 14.2f * 11;
        if (SceneObject* cam = MainCamera.Get()) cam->GetTransform()->SetLocalPosition({0, c, -10});
        if (Transform* foot = footBtn.Get()) foot->SetLocalPosition({foot->LocalPosition().x, c - 4.45f, 0});
        return;
    }
    Transform* rope = dl.Get();
    if (!rope) return;
    const float dt = FrameDelta();
    if (rope->LocalPosition().y > -4.1f) {
        rope->SetPosition(rope->Position() - Vec3{0, 5 * dt, 0});
        if (SceneObject* cam = MainCamera.Get()) {
            Transform* ct = cam->GetTransform();
            ct->SetPosition(MoveTowards(ct->Position(), {0, 0, -10}, 5 * dt));
        }
        // The ending below waits until a frame finds the rope at -4.1 or lower.
        return;
    }
    rope->Owner()->SetActive(false);
    const Vec3 at = rope->LocalPosition();
    for (Transform* piece : {shuai.Get(), ldyw.Get()}) {
        if (!piece) continue;
        piece->SetLocalPosition(at);
        SwitchState(piece->Owner()->GetComponent<StateMachine>(), "S 2");
    }
    // Clearing both flags makes the ending run once and also stops the camera from following.
    Die = false;
    isDown = false;
}

void PlayerAniManager_6Level::StartAni() {
    if (Ani.Get()) Ani->speed = 1;
}

// Speed 0 holds the animation at its current point, and StartAni lets it go on from there.
void PlayerAniManager_6Level::PauseAni() {
    if (Ani.Get()) Ani->speed = 0;
}

// The sprite showing at the click decides the value: plt1 gives 0, plt2 and plt3 give 1, plt4 and
// plt5 give 2. With any other sprite "foot" keeps its old value.
void PlayerAniManager_6Level::Onclick() {
    if (!render.Get() || !render->sprite || !fsm.Get()) return;
    const std::string& name = render->sprite->name;
    int foot = -1;
    if (name == "sc_sw6_plt1") foot = 0;
    else if (name == "sc_sw6_plt2" || name == "sc_sw6_plt3") foot = 1;
    else if (name == "sc_sw6_plt4" || name == "sc_sw6_plt5") foot = 2;
    if (foot < 0) return;
    fsm->variables.Set("foot", foot);
}

}  // namespace escape
