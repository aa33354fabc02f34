#pragma once
// The lose panel's view: home, replay and the tip (a plain button), the box
// the rectangle advert is placed in, the level's end picture and the sound.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/ui/rz_ui_base_view.h"

namespace escape {

class Button;
class Image;
class RZButtonScale;

class GameLosePanel : public RZUIBaseView {
public:
    Ref<RZButtonScale> HomeBtn;
    Ref<RZButtonScale> ResetBtn;
    Ref<Button> TipBtn;
    Ref<Transform> AdsBox;
    Ref<Image> TagImg;
    std::shared_ptr<AudioClip> audioClip;
};

}  // namespace escape
