/*
 * Holds a grey flag and writes it to whichever material the image currently uses. The flag is
 * applied again at creation, on each change and whenever a material passes through
 * GetModifiedMaterial.
 */
#include "game/ui/rz_image_gray.h"
#include "engine/core/scene_object.h"

namespace escape {

void RZImageGray::OnCreate() {
    if (m_image) return;
    Image* image = GetComponent<Image>();
    m_image = Ref<Image>(image);
    m_Material = Material::Create(std::string(Material::kDefaultUiShader));
    if (image) image->material = m_Material;
    ApplyGray();
}

std::shared_ptr<Material> RZImageGray::GetModifiedMaterial(std::shared_ptr<Material> baseMaterial) {
    // A null base keeps the material already held; the argument itself is returned unchanged
    // either way.
    if (baseMaterial) m_Material = baseMaterial;
    ApplyGray();
    return baseMaterial;
}

void RZImageGray::ApplyGray() {
    Image* image = m_image.Get();
    if (!image) return;
    // An image given in the data may have no material of its own yet.
    if (!m_Material) m_Material = image->GetOrCreateMaterial();
    m_Material->SetGreyMode(m_IsGray);
}

void RZImageGray::SetIsGray(bool value) {
    if (value == m_IsGray) return;
    m_IsGray = value;
    ApplyGray();
}

}  // namespace escape
