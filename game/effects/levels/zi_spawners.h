#pragma once
// Writing effects of levels 8, 10, 11 and 14: letters shuffled, typed out in
// rows, or spawned one after another.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/effects/levels/copy_spawner.h"
#include "engine/render/sprite.h"

namespace escape {

// Level 8: every 0.6 s the children's pictures are shuffled among them.
class Zi_8Level : public Component {
public:
    std::vector<std::shared_ptr<Sprite>> ziList;

    void play();
    void OnStart() override;

private:
    Routine Shuffle();
};

// Level 10: copies of "sc_sw10_bszm" written in rows of 6 to 10, five rows,
// then the board is cleared.
class Zi_Level10 : public CopySpawner {
public:
    Ref<Transform> Item;
    int h = 0;
    int s = 0;

    void Close() { StopAllRoutines(); }
    void OnStart() override;

private:
    Routine Write();
};

// Levels 11 and 14: a copy of "sc_sw8_zi1" with one of seven pictures every 0.4 s.
class ZiSpawner : public CopySpawner {
public:
    Ref<Transform> item;
    std::array<std::shared_ptr<Sprite>, 7> sprite;

    void startSpawn();
    void OnStart() override;

private:
    Routine Spawning();
    // Landed copies that lie exactly under a later landed one go back to the pool.
    void RetireBuried();
};

class Zi_Lvel11 : public ZiSpawner {
public:
    void stopSpawn() { StopAllRoutines(); }
};

class Zi_Level14 : public ZiSpawner {};

// Level 14: copies of `zzz` under `parent`, one every 0.5 s.
class ZZZ_Level14 : public CopySpawner {
public:
    Ref<SceneObject> zzz;
    Ref<Transform> parent;

    void StartCon();
    void StopCon();

private:
    Routine Snoring();
};

}  // namespace escape
