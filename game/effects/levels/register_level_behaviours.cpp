/*
 * Enters the per-level components in the global class registry under string names, with the fields
 * and methods that can be reached by name. Each chained call adds to the type that begins its
 * statement. The strings are separate from the C++ identifiers, so renaming a member leaves the
 * name that lookups use unchanged.
 */
#include "game/effects/levels/register_level_behaviours.h"

#include "engine/core/class_registry.h"
#include "game/effects/levels/level22.h"
#include "game/effects/levels/level23_29_30.h"
#include "game/effects/levels/player_ani_manager_6level.h"
#include "game/effects/levels/rain_7level.h"
#include "game/effects/levels/tree_movers.h"
#include "game/effects/levels/zi_spawners.h"

namespace escape {

// Has no guard of its own against a second run; RegisterEffectTypes calls it inside its call_once.
void RegisterLevelBehaviourTypes() {
    auto& r = ClassRegistry::Global();
    // Close() only clears isStart, so the tree halts where it is, and setting the field again
    // resumes the slide from there.
    r.Register<Tree_Level4>("Tree_Level4").Field("isStart", &Tree_Level4::isStart).Method("Close", &Tree_Level4::Close);
    r.Register<PlayerAniManager_6Level>("PlayerAniManager_6Level")
        .Field("isDown", &PlayerAniManager_6Level::isDown)
        .Field("Die", &PlayerAniManager_6Level::Die)
        .Method("Move", &PlayerAniManager_6Level::Move)
        .Method("StartAni", &PlayerAniManager_6Level::StartAni)
        .Method("PauseAni", &PlayerAniManager_6Level::PauseAni)
        .Method("Onclick", &PlayerAniManager_6Level::Onclick);
    r.Register<yu_7Level>("yu_7Level").Method("StartRain", &yu_7Level::StartRain);
    r.Register<Rain_7Level>("Rain_7Level");
    r.Register<Zi_8Level>("Zi_8Level").Method("play", &Zi_8Level::play);
    // Write() draws h afresh when it starts but takes s as it finds it: s = 2 set beforehand
    // starts two rows down, 0.32 below the template.
    r.Register<Zi_Level10>("Zi_Level10")
        .Field("h", &Zi_Level10::h)
        .Field("s", &Zi_Level10::s)
        .Method("Close", &Zi_Level10::Close);
    // startSpawn is listed here alone; the two entries below name this type as their base instead
    // of repeating it.
    r.Register<ZiSpawner>("ZiSpawner").Abstract().Method("startSpawn", &ZiSpawner::startSpawn);
    r.Register<Zi_Lvel11>("Zi_Lvel11").Base<ZiSpawner>().Method("stopSpawn", &Zi_Lvel11::stopSpawn);
    r.Register<Zi_Level14>("Zi_Level14").Base<ZiSpawner>();
    // The class never assigns zzz or parent itself, so they must be set before StartCon. StopCon
    // destroys every child of parent, copies or not, so nothing else should be kept there.
    r.Register<ZZZ_Level14>("ZZZ_Level14")
        .Field("zzz", &ZZZ_Level14::zzz)
        .Field("parent", &ZZZ_Level14::parent)
        .Method("StartCon", &ZZZ_Level14::StartCon)
        .Method("StopCon", &ZZZ_Level14::StopCon);
    r.Register<Move_Level22>("Move_Level22")
        .Field("Spr", &Move_Level22::Spr)
        .Field("left", &Move_Level22::left)
        .Field("right", &Move_Level22::right)
        .Field("zs", &Move_Level22::zs)
        .Field("pos", &Move_Level22::pos)
        .Field("sprit", &Move_Level22::sprit)
        .Method("StartCon", &Move_Level22::StartCon);
    r.Register<Collider1_Level22>("Collider1_Level22").Field("ins", &Collider1_Level22::ins);
    r.Register<Qiang_Level22>("Qiang_Level22")
        .Field("move", &Qiang_Level22::move)
        .Field("left", &Qiang_Level22::left)
        .Field("right", &Qiang_Level22::right);
    r.Register<Random_Level22>("Random_Level22")
        .Field("lbFsm", &Random_Level22::lbFsm)
        .Field("mvFsm", &Random_Level22::mvFsm)
        .Field("left", &Random_Level22::left)
        .Field("right", &Random_Level22::right)
        .Field("desNum", &Random_Level22::desNum)
        .Field("time", &Random_Level22::time)
        .Method("RandomNum", &Random_Level22::RandomNum);
    r.Register<Spawn_Level23>("Spawn_Level23");
    r.Register<yfMove_Level23>("yfMove_Level23");
    r.Register<Number_Level29>("Number_Level29")
        .Field("time", &Number_Level29::time)
        .Field("str1", &Number_Level29::str1)
        .Field("str2", &Number_Level29::str2)
        .Field("str3", &Number_Level29::str3)
        .Method("Number", &Number_Level29::Number);
    r.Register<Hp_Level30>("Hp_Level30").Method("StartCor", &Hp_Level30::StartCor).Method("Add", &Hp_Level30::Add);
    r.Register<tree_Level30>("tree_Level30");
}

}  // namespace escape
