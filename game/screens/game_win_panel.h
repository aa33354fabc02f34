#pragma once
// The win panel's view: home, next level and replay, the box the rectangle
// advert is placed in, the level's end picture and the panel's sound.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/ui/rz_ui_base_view.h"

namespace escape {

class Image;
class RZButtonScale;

class GameWinPanel : public RZUIBaseView {
public:
    Ref<RZButtonScale> HomeBtn;
    Ref<RZButtonScale> NextBtn;
    Ref<RZButtonScale> ResetBtn;
    Ref<Transform> AdsBox;
    Ref<Image> TagImg;
    std::shared_ptr<AudioClip> audioClip;
};

}  // namespace escape
