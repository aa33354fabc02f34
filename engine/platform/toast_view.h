#pragma once
// The desktop plug-in's toast: a line of text near the bottom of the screen,
// "PluginOverlay/Toast", shown for two seconds and faded out over half a
// second. It takes no taps. A new toast replaces the one showing.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace escape {

class Image;
class Text;

class ToastView : public Component {
public:
    static constexpr const char* kName = "Toast";
    static constexpr float kShowSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.5f;

    // Main thread: shows `text` on the run's overlay.
    static ToastView& Show(const std::string& text);
    static ToastView* Find();

    float Alpha() const;
    void OnUpdate() override;

private:
    void Apply();
    float age_ = 0;
    Ref<Image> back_;
    Ref<Text> text_;
};

}  // namespace escape
