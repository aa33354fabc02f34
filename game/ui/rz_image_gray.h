#pragma once
// Grey mode for a UI image: switches the grey-mode keyword of the image's
// material with IsGray.
#include <memory>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/material.h"

namespace escape {

class RZImageGray : public Component, public IMaterialModifier {
public:
    bool m_IsGray = false;
    Ref<Image> m_image;
    std::shared_ptr<Material> m_Material;

    bool IsGray() const { return m_IsGray; }
    void SetIsGray(bool value);

    void OnCreate() override;
    std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> baseMaterial) override;

private:
    void ApplyGray();
};

}  // namespace escape
