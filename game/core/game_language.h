#pragma once
// The game's language code for a system language: texts of tips, answers,
// level names and advert messages are picked by it, "en" being the fall-back.
#include <string>

#include "engine/core/application.h"

namespace escape {

inline std::string GameLanguageCode(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified: return "zh-cn";
        case SystemLanguage::ChineseTraditional: return "zh-hk";
        case SystemLanguage::Japanese: return "jp";
        case SystemLanguage::Korean: return "ko";
        default: return "en";
    }
}

}  // namespace escape
