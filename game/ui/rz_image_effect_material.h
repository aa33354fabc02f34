#pragma once
// The material of a camera image effect: its shader's name and the vector
// properties set on it by name.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace escape {

class RZImageEffectMaterial {
public:
    using Vector4 = std::array<float, 4>;

    explicit RZImageEffectMaterial(std::string shaderName) : shader_(std::move(shaderName)) {}
    const std::string& ShaderName() const { return shader_; }

    void SetVector(std::string_view name, Vector4 value) { vectors_[std::string(name)] = value; }
    void SetColor(std::string_view name, Color c) { SetVector(name, {c.r, c.g, c.b, c.a}); }
    // The property's value, zero when it was never set.
    Vector4 GetVector(std::string_view name) const {
        auto it = vectors_.find(std::string(name));
        return it == vectors_.end() ? Vector4{0, 0, 0, 0} : it->second;
    }
    bool HasProperty(std::string_view name) const { return vectors_.count(std::string(name)) > 0; }

private:
    std::string shader_;
    std::map<std::string, Vector4> vectors_;
};

}  // namespace escape
