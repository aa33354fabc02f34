/*
 * Translates a level's progress between script words and numbers, with ParseProgress reading,
 * DescribeProgress writing and ProgressProblem wording a failed parse for a step's argument check.
 */
#pragma once
// A level's progress in scripts: locked, open or won, by name or number.
#include <optional>
#include <string>

namespace escape::script {

inline std::optional<int> ParseProgress(const std::string& s) {
    struct Name {
        const char* name;
        int type;
    };
    // The match is exact: "won" and "2" both give 2, while "Won" or "02" gives no value.
    static constexpr Name kNames[] = {{"locked", 0}, {"open", 1}, {"won", 2}, {"0", 0}, {"1", 1}, {"2", 2}};
    for (const auto& n : kNames) {
        if (s == n.name) return n.type;
    }
    return std::nullopt;
}

inline std::string DescribeProgress(int type) {
    switch (type) {
        case 0:
            return "locked (0)";
        case 1:
            return "open (1)";
        case 2:
            return "won (2)";
        // Other numbers still get a text, so 7 reads "of type 7".
        default:
            return "of type " + std::to_string(type);
    }
}

inline std::string ProgressProblem(const std::string& s) {
    return ParseProgress(s) ? std::string() : "TYPE must be locked, open, won, 0, 1 or 2, not \"" + s + "\"";
}

}  // namespace escape::script
