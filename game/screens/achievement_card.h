#pragma once
// The card that slides in when an achievement has just been earned: before
// its first frame it takes the waiting record, shows its picture and slides
// to x = -165. A card with nothing waiting stays as laid out. A tap opens the
// achievement scene and, at the end of that frame, destroys every UI view.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/event_data.h"

namespace escape {

class Image;

class AchievementCard : public Component {
public:
    // The scene a tap opens.
    static constexpr const char* kAchievementScene = "AchievementScene";
    // Where the card slides to, in its parent's local x.
    static constexpr float kShownX = -165;

    Ref<Image> m_Img;

    void OnStart() override;
    // The tap's step.
    void Click();

private:
    static Routine destroyViewsAtEndOfFrame();
};

}  // namespace escape
