#pragma once
// A material for UI graphics: the shader it is drawn with and the shader
// keywords switched on. Grey mode is one such keyword; the drawing backend
// reads GreyMode() and draws the graphic in grey.
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace escape {

class Material {
public:
    // The keyword of the UI shader that turns grey mode on.
    static constexpr std::string_view kGreyModeKeyword = "UI_GRAY";
    // The stock UI shader's name.
    static constexpr std::string_view kDefaultUiShader = "RezoUI/Default";

    Material() = default;
    explicit Material(std::string shaderName) : shader_(std::move(shaderName)) {}

    // A new material drawn with the named shader (materials of one shader share nothing).
    static std::shared_ptr<Material> Create(std::string shaderName) {
        return std::make_shared<Material>(std::move(shaderName));
    }

    const std::string& ShaderName() const { return shader_; }

    void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    void DisableKeyword(std::string_view keyword) {
        if (auto it = keywords_.find(std::string(keyword)); it != keywords_.end()) keywords_.erase(it);
    }
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(std::string(keyword)) > 0; }
    const std::set<std::string>& Keywords() const { return keywords_; }

    bool GreyMode() const { return IsKeywordEnabled(kGreyModeKeyword); }
    void SetGreyMode(bool on) {
        if (on) {
            EnableKeyword(kGreyModeKeyword);
        } else {
            DisableKeyword(kGreyModeKeyword);
        }
    }

private:
    std::string shader_{kDefaultUiShader};
    std::set<std::string> keywords_;
};

}  // namespace escape
