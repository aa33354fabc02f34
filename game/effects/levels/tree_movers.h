#pragma once
// Levels 4 and 30: a tree that slides left and jumps back once it is past
// x = -8.5.
#include "engine/core/component.h"

namespace escape {

class Tree_Level4 : public Component {
public:
    bool isStart = true;
    void Close() { isStart = false; }
    void OnUpdate() override;
};

class tree_Level30 : public Component {
public:
    void OnUpdate() override;
};

}  // namespace escape
