#pragma once
// One slot of the achievement scene: an earned achievement shows its picture
// in white; an unearned one is drawn in m_DisableColor under its mask.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace escape {

class Image;

class AchievementItem : public Component {
public:
    Color m_DisableColor = Color(0.35f, 0.35f, 0.35f, 1);
    Ref<Image> m_Img;
    Ref<Image> m_Mask;

    // Earned when `path` names the achievement's sprite; unearned when it is empty.
    void SetAchievementImage(const std::string& path);
};

}  // namespace escape
