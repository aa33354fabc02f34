#pragma once
// The desktop plug-in's native dialog, drawn in the game: a dimmed screen
// that takes every tap, a box with the title and the message, and the
// buttons the call asked for. One panel, "PluginOverlay/Dialog", shows the
// newest open dialog; its buttons are "OK" (the OK label; submits) and
// "Cancel" (the close label; cancels), each with a "Label".
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace escape {

class DialogPanel : public Component {
public:
    static constexpr const char* kName = "Dialog";
    // The player's answer to the dialog shown.
    using Answered = std::function<void(int id, bool submit)>;

    struct Content {
        int id = 0;
        std::string title;
        std::string message;
        std::string okLabel;      // empty: no OK button
        std::string cancelLabel;  // empty: no Cancel button
    };

    // Main thread: shows `content` on the run's overlay (made when need be).
    static DialogPanel& Show(const Content& content, Answered answered);
    // Hides the panel of the run, if any.
    static void Hide();
    static DialogPanel* Find();

    int ShownId() const { return content_.id; }

private:
    void Press(bool submit);
    Content content_;
    Answered answered_;
};

}  // namespace escape
