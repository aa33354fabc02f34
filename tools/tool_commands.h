#pragma once
// The commands of escape-tool, callable with any streams (the tests use strings).
//
//   escape-tool encrypt --key TEXT [--base64]   standard input to standard output
//   escape-tool decrypt --key TEXT [--base64]
//   escape-tool save-dump FILE [--key TEXT]     a save file to its JSON text
//   escape-tool save-make FILE [--key TEXT]     JSON from standard input to a save file
//   escape-tool validate [ASSETS_DIR] [--skip CHECK]... [--exclude DIR]...   what an assets folder lacks
//
// The save commands take FILE only when it is a regular file (save-make also
// when it does not exist yet); a symbolic link is not followed.
#include <iosfwd>
#include <span>
#include <string>

namespace escape::tool {

enum ExitCode : int { kOk = 0, kBadInput = 1, kUsage = 2 };

// args excludes the program name. Returns the process exit code.
int Run(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err);

std::string Usage();

}  // namespace escape::tool
