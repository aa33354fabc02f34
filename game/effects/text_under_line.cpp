/*
 * Underlines a text with a copy of itself whose content is a row of underscores, and makes the
 * original react to clicks. OnStart has to fetch the text and trigger first, since the later steps
 * use both.
 */
#include "game/effects/text_under_line.h"

#include <cmath>

#include "engine/core/clone.h"
#include "engine/core/object_store.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"

namespace escape {

void TextUnderLine::OnStart() {
    txt = Owner()->GetComponent<Text>();
    mEventTrigger = Owner()->GetComponent<EventTrigger>();
    CreateUnderLine();
}

void TextUnderLine::CreateUnderLine() {
    SceneObject* line = CloneObject(Owner(), GetTransform(), false);
    if (!line) return;
    // Removed at once: left in place, the copy's own OnStart would make a further copy, and so on
    // without end.
    if (auto* copied = line->GetComponent<TextUnderLine>()) RunContext::Current().Objects().DestroyImmediate(copied);
    line->GetTransform()->SetLocalPosition({0, 0, 0});
    if (Text* lineText = line->GetComponent<Text>()) {
        lineText->SetText("_");
        lineText->raycastTarget = false;
        const float unit = lineText->PreferredWidth();
        if (txt.Get() && unit > 0) {
            // Rounded to the nearest whole count, halves to the even one.
            const long n = std::lrint(txt->PreferredWidth() / unit);
            // A text narrower than half an underscore gives n = 0 and still keeps one.
            std::string underline = "_";
            while (static_cast<long>(underline.size()) < n) underline += '_';
            lineText->SetText(underline);
        }
    }
    AddTriggerListener();
}

void TextUnderLine::AddTriggerListener() {
    if (!mEventTrigger.Get()) return;
    // Each call appends a further entry, so after two calls one click reaches TriggerCallBack
    // twice.
    auto& entry = mEventTrigger->triggers.emplace_back();
    entry.event = EventTriggerType::PointerClick;
    entry.callback.AddListener([this](BaseEventData& data) { TriggerCallBack(data); });
}

}  // namespace escape
