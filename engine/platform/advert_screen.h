#pragma once
// A full-screen advert of the desktop plug-in: a backdrop that takes every
// tap, a small animated "advert" picture, a countdown of the advert's
// seconds and a close button. Closing reports whether the countdown had run
// out; the screen then goes. Objects: "PluginOverlay/RewardedVideo" or
// "PluginOverlay/Interstitial", with "Picture", "Countdown" and "Close".
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace escape {

class Text;
class RectTransform;

class AdvertScreen : public Component {
public:
    static constexpr const char* kRewardedName = "RewardedVideo";
    static constexpr const char* kInterstitialName = "Interstitial";
    // Told once, on the close press: true when the countdown had run out.
    using Closed = std::function<void(bool watched)>;

    // Main thread: opens the screen of advert `adsId` on the run's overlay
    // (replacing one of the same name that is still open).
    static AdvertScreen* Open(const std::string& objectName, const std::string& adsId, float seconds, Closed closed);
    // The open screen of that advert, or nullptr.
    static AdvertScreen* Find(const std::string& adsId);

    const std::string& AdsId() const { return adsId_; }
    float Remaining() const;
    bool Watched() const { return Remaining() <= 0; }
    // The close button's press.
    void Close();
    // Goes without telling anyone (the advert was destroyed).
    void Drop();

    void OnUpdate() override;

private:
    void Refresh();

    std::string adsId_;
    float seconds_ = 0;
    float elapsed_ = 0;
    Closed closed_;
    Ref<Text> countdown_;
    Ref<RectTransform> bars_[3];
};

}  // namespace escape
