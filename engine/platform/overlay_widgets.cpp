/*
 * Builds interface pieces in code by creating an object, setting its rect and adding graphic
 * components. AddRect is the base: AddFill stretches its result over the parent, and AddButton
 * combines a rect, a panel and a label on a filling child.
 */
#include "engine/platform/overlay_widgets.h"

#include "engine/core/run.h"
#include "engine/core/transform.h"

namespace escape::overlay {

SceneObject* AddRect(SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    SceneObject* o = RunContext::Current().CreateObject(name, true);
    o->SetParent(parent, false);
    RectTransform* rt = o->GetRectTransform();
    // Equal anchors pin the rect to a single point of the parent, so sizeDelta is its whole size.
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
    return o;
}

SceneObject* AddFill(SceneObject* parent, const std::string& name) {
    SceneObject* o = AddRect(parent, name, {0, 0}, {}, {});
    RectTransform* rt = o->GetRectTransform();
    // With the anchors at opposite corners and both offset and size zero, the rect follows the
    // parent's size.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    return o;
}

Image* AddPanel(SceneObject* object, Color color, bool blocks) {
    auto* image = object->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = blocks;
    return image;
}

Text* AddLabel(SceneObject* object, const std::string& text, int fontSize, Color color) {
    auto* t = object->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

Button* AddButton(SceneObject* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 offset,
                  Vec2 size, std::function<void()> onClick) {
    SceneObject* o = AddRect(parent, name, anchor, offset, size);
    AddPanel(o, Color(0.93f, 0.93f, 0.95f, 1));
    auto* button = o->AddComponent<Button>();
    button->onClick.AddListener([fn = std::move(onClick)] {
        // An empty callback is accepted; the click then does nothing here.
        if (fn) fn();
    });
    // The font size follows the button's height, with the fraction cut off: a height of 90 gives
    // 40.5, so 40.
    AddLabel(AddFill(o, "Label"), label, static_cast<int>(size.y * 0.45f), Color(0.1f, 0.1f, 0.15f, 1));
    return button;
}

}  // namespace escape::overlay
