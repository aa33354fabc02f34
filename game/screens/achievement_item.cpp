/*
 * Sets a slot's picture, colour and mask together, so a slot can change either way. Picture and
 * mask are each skipped when missing.
 */
#include "game/screens/achievement_item.h"

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace escape {

void AchievementItem::SetAchievementImage(const std::string& path) {
    Image* img = m_Img.Get();
    Image* mask = m_Mask.Get();
    if (path.empty()) {
        if (img) {
            img->SetSprite(nullptr);
            img->color = m_DisableColor;
        }
        if (mask) mask->Owner()->SetActive(true);
        return;
    }
    if (img) {
        img->SetSprite(RunContext::Current().GetResources().Load<Sprite>(path));
        // White also removes the disabled colour left by an earlier empty path.
        img->color = Color::White();
    }
    if (mask) mask->Owner()->SetActive(false);
}

}  // namespace escape
