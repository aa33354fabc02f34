#pragma once
// Base of everything drawn on a canvas: a colour, whether pointer ray casts
// hit it, and a material (nullptr: the stock UI material). Graphics are drawn
// in hierarchy order, so later siblings and children lie on top.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/core_fwd.h"
#include "engine/core/math.h"
#include "engine/ui/material.h"

namespace escape {

class Canvas;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;  // nullptr: the default UI material

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

    // The material the backend draws with, after every modifier on the object
    // had its say (see IMaterialModifier).
    std::shared_ptr<Material> MaterialForRendering();
    // The assigned material, or a new default one that is then kept.
    std::shared_ptr<Material> GetOrCreateMaterial();

    // Called for a screen point inside the rectangle; graphics may refuse
    // (e.g. transparent parts). Default: hit.
    virtual bool Raycast(Vec2 screenPoint, const Camera* eventCamera) const {
        (void)screenPoint;
        (void)eventCamera;
        return true;
    }
    // Size the content would like (texts and images override).
    virtual float PreferredWidth() const;
    virtual float PreferredHeight() const;

    // Asks for the mesh and material to be rebuilt before the next drawing.
    void SetVerticesDirty() { ++verticesVersion_; }
    void SetMaterialDirty() { ++materialVersion_; }
    unsigned VerticesVersion() const { return verticesVersion_; }
    unsigned MaterialVersion() const { return materialVersion_; }

private:
    unsigned verticesVersion_ = 0;
    unsigned materialVersion_ = 0;
};

// Implemented by components that change the material of the graphic on their
// object before it is drawn (grey mode, masks).
class IMaterialModifier {
public:
    virtual ~IMaterialModifier() = default;
    virtual std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> baseMaterial) = 0;
};

// A corner of a graphic's quad; mesh modifiers may move them (mirroring).
struct UIVertex {
    Vec3 position;
    Color color;
    Vec2 uv;
};

// Implemented by components that change the vertices of the graphic on their object.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyVertices(std::vector<UIVertex>& verts) = 0;
};

}  // namespace escape
