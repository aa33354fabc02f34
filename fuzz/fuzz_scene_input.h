#pragma once
// What the targets that read scene data share (fuzz_scene, fuzz_fsm): every
// class a shipped scene may name is registered, and the input is read as JSON.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/types/all_types.h"
#include "engine/core/json_text.h"
#include "fuzz/fuzz_check.h"

namespace escape::fuzz {

// Readies the target (quiet log, the classes registered once) and reads the
// input; false when it is no JSON.
inline bool ReadSceneInput(const std::uint8_t* data, std::size_t size, nlohmann::json& out) {
    QuietLog();
    static const bool registered = [] {
        RegisterAllTypes();
        return true;
    }();
    (void)registered;
    std::string error;
    return ParseJsonText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", out, error);
}

}  // namespace escape::fuzz
