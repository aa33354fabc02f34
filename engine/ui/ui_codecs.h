/*
 * Turns json into materials, padding and fit modes. Each Read returns true on success, or false
 * with a message in error.
 */
#pragma once
// How the UI toolkit's own field types are read from data.
#include <memory>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/material.h"

namespace escape {

// A material in data: a shader name, or {"shader": name, "keywords": [...]}.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static bool Read(const nlohmann::json& j, std::shared_ptr<Material>& out, LoadContext&, std::string& error) {
        // Cleared first, so null means no material.
        out.reset();
        if (j.is_null()) return true;
        if (j.is_string()) {
            out = Material::Create(j.get<std::string>());
            return true;
        }
        if (!j.is_object()) {
            error = "expected null, a shader name or {\"shader\": ..., \"keywords\": [...]}, found " + detail::KindName(j);
            return false;
        }
        std::string shader(Material::kDefaultUiShader);
        // A missing or non-string "shader" leaves the default shader in place.
        if (auto s = j.find("shader"); s != j.end() && s->is_string()) shader = s->get<std::string>();
        out = Material::Create(shader);
        // The key may be absent, but when present it must be an array, so null is refused. The
        // material already exists at this point and stays in out if a keyword fails.
        if (auto k = j.find("keywords"); k != j.end()) {
            if (!k->is_array()) {
                error = "\"keywords\" must be an array of strings";
                return false;
            }
            for (auto& kw : *k) {
                if (!kw.is_string()) {
                    error = "\"keywords\" must be an array of strings";
                    return false;
                }
                out->EnableKeyword(kw.get<std::string>());
            }
        }
        return true;
    }
};

// Padding as [left, right, top, bottom].
template <>
struct FieldCodec<RectOffset> {
    static bool Read(const nlohmann::json& j, RectOffset& out, LoadContext&, std::string& error) {
        // Four floats are written starting at left, so RectOffset must keep left, right, top and
        // bottom adjacent and in this order.
        return detail::ReadFloats(j, &out.left, 4, "an array of 4 numbers (left, right, top, bottom)", error);
    }
};

// A fit mode: 0 (unconstrained) or 2 (preferred size).
template <>
struct FieldCodec<ContentSizeFitter::FitMode> {
    static bool Read(const nlohmann::json& j, ContentSizeFitter::FitMode& out, LoadContext&, std::string& error) {
        // Comparing as long long keeps large numbers from narrowing to a valid mode: 4294967296
        // would become 0 as a 32-bit int. A 1 is refused, and so is 2.0, which json holds as a
        // float.
        if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 2)) {
            out = static_cast<ContentSizeFitter::FitMode>(j.get<int>());
            return true;
        }
        error = "expected a fit mode: 0 (unconstrained) or 2 (preferred size), found " + j.dump();
        return false;
    }
};

}  // namespace escape
