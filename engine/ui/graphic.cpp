/*
 * Finds a graphic's rectangle and canvas through its owner, with null when it has none, and works
 * out the material it is drawn with.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace escape {

RectTransform* Graphic::GetRectTransform() const { return Owner() ? Owner()->GetRectTransform() : nullptr; }

Canvas* Graphic::GetCanvas() const { return Owner() ? Canvas::Of(*Owner()) : nullptr; }

std::shared_ptr<Material> Graphic::GetOrCreateMaterial() {
    if (!material) material = Material::Create(std::string(Material::kDefaultUiShader));
    return material;
}

std::shared_ptr<Material> Graphic::MaterialForRendering() {
    std::shared_ptr<Material> m = material;
    if (!Owner()) return m;
    // Modifiers form a chain: each gets the result of the one before, and the first may get null
    // when no material is assigned. The member itself stays unchanged.
    for (auto* modifier : Owner()->GetComponents<IMaterialModifier>()) {
        auto* c = dynamic_cast<Component*>(modifier);
        if (c && !c->IsActiveAndEnabled()) continue;
        m = modifier->GetModifiedMaterial(m);
    }
    return m;
}

float Graphic::PreferredWidth() const { return 0; }
float Graphic::PreferredHeight() const { return 0; }

}  // namespace escape
