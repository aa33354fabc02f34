#pragma once
// What the win and the lose panel do alike: their show (the level's picture,
// the adverts, the sound) and their close one frame after the player leaves.
#include <memory>

#include "engine/audio/audio_clip.h"

namespace escape {

class Image;
class RZUIBaseCtrl;
class Transform;

// The six show steps: the picture in the controller's user data (if any) in
// `tagImg`, the banner hidden, the rectangle advert placed at `adsBox`, the
// sound played once, the user data consumed.
void ShowLevelEndPanel(RZUIBaseCtrl& ctrl, Image* tagImg, Transform* adsBox, const std::shared_ptr<AudioClip>& clip);

// Raises "RZUIDestory" with `uiid` at the end of the current frame, from the
// director's routine runner (the panel's own object is about to go).
void DestroyPanelAtFrameEnd(int uiid);

}  // namespace escape
