#pragma once
// Levels 23, 29 and 30: spawned things crossing the screen, a three-digit
// code, and a draining health bar.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/slider.h"
#include "game/effects/levels/copy_spawner.h"

namespace escape {

// Level 23: every 0.5 s a copy of child 0 with the picture of one of the first 12 children.
class Spawn_Level23 : public CopySpawner {
public:
    Ref<Transform> item;
    void OnStart() override;

private:
    Routine Spawning();
};

// Level 23: moves right, passes in front around x = 1.25 and goes at x = 8.3.
class yfMove_Level23 : public Component {
public:
    void OnUpdate() override;
};

// Level 29: three digits; "119" or "911" opens.
class Number_Level29 : public Component {
public:
    int time = 0;
    std::string str1, str2, str3;
    void Number(std::string a);
};

// Level 30: a health bar that drains until Add fills it to 100.
class Hp_Level30 : public Component {
public:
    Ref<Slider> val;
    void StartCor();
    void Add();
    void OnStart() override;

private:
    Routine Drain();
};

}  // namespace escape
