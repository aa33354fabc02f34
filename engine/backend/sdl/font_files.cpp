/*
 * Resolves two font families to file paths. For each family, fontconfig is asked first and its
 * answer is kept only if the name really matches and the file exists; otherwise a fixed path is
 * tried. A font found neither way stays empty in the result and is logged, as an error for Latin
 * and a warning for CJK.
 */
#include "engine/backend/sdl/font_files.h"

#include <algorithm>
#include <cctype>

#include <fontconfig/fontconfig.h>

#include "engine/core/log.h"

namespace escape {

namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which plain
    // char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The file of an installed font of exactly this family, through fontconfig.
std::optional<std::filesystem::path> MatchFamily(const std::string& family) {
    if (!FcInit()) return std::nullopt;
    std::optional<std::filesystem::path> found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // FcFontMatch expects a pattern that has been through both substitutions, so these two calls
    // have to come before it.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        // fontconfig always answers with something; accept it only when the family is the one asked for.
        bool sameFamily = false;
        FcChar8* name = nullptr;
        // A font can carry several family names, for example one per language, so each is
        // compared, ignoring ASCII case.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (Lower(reinterpret_cast<const char*>(name)) == Lower(family)) sameFamily = true;
        }
        FcChar8* file = nullptr;
        // The string belongs to the match pattern; copying it into a path lets the result outlive
        // the FcPatternDestroy below.
        if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            std::error_code ec;
            std::filesystem::path path(reinterpret_cast<const char*>(file));
            if (std::filesystem::is_regular_file(path, ec)) found = path;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// Returns the first candidate that is a regular file; a path that cannot be examined counts as
// absent, as the error_code overload does not throw.
std::optional<std::filesystem::path> FirstExisting(std::initializer_list<const char*> candidates) {
    for (const char* c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) return std::filesystem::path(c);
    }
    return std::nullopt;
}

}  // namespace

FontFiles FindFontFiles() {
    FontFiles files;
    files.latin = MatchFamily("DejaVu Sans");
    if (!files.latin) files.latin = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    files.cjk = MatchFamily("WenQuanYi Micro Hei");
    if (!files.cjk) files.cjk = FirstExisting({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"});
    // Nothing else in the program uses fontconfig: give its caches back.
    FcFini();
    if (!files.latin)
        Log::Error("text: the font DejaVu Sans is missing (install the package fonts-dejavu-core); texts are not drawn");
    if (!files.cjk)
        Log::Warning("text: the font WenQuanYi Micro Hei is missing (install the package fonts-wqy-microhei); "
                     "Chinese, Japanese and Korean texts are drawn without their characters");
    return files;
}

}  // namespace escape
