#pragma once
// Base64 with the standard alphabet, "=" padding and no line breaks.
#include <optional>
#include <string>
#include <string_view>

#include "game/data/byte_view.h"

namespace escape::base64 {

std::string Encode(ByteView bytes);
// Null when the text is not well-formed Base64 (wrong length, foreign characters, bad padding).
std::optional<Bytes> Decode(std::string_view text);

}  // namespace escape::base64
