#pragma once
// Small builders for the plug-in's overlay pieces: rect objects, flat
// images, texts and buttons made in code (the overlay has no object template).
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace escape::overlay {

// A rect object under `parent`, anchored at `anchor` (of the parent), offset
// by `offset` canvas units, `size` canvas units.
SceneObject* AddRect(SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size);
// A rect filling its parent.
SceneObject* AddFill(SceneObject* parent, const std::string& name);
// A flat colour on the object; `blocks`: it takes the pointer, so taps do not reach what lies beneath.
Image* AddPanel(SceneObject* object, Color color, bool blocks = true);
// A text filling the object, centred.
Text* AddLabel(SceneObject* object, const std::string& text, int fontSize, Color color = Color::White());
// A button with a flat face and a centred "Label" child.
Button* AddButton(SceneObject* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 offset,
                  Vec2 size, std::function<void()> onClick);

}  // namespace escape::overlay
