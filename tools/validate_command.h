#pragma once
// escape-tool validate [ASSETS_DIR] [--skip CHECK]... [--exclude DIR]...
// Prints every problem of the folder (default: the shipped assets) as one
// line "FILE: PLACE: what is missing" and exits 1 when there is any.
#include <iosfwd>
#include <span>
#include <string>

namespace escape::tool {

int RunValidate(std::span<const std::string> args, std::ostream& out, std::ostream& err);

std::string ValidateUsage();

}  // namespace escape::tool
