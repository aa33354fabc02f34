#pragma once
// escape-tool solve LEVEL: explores a level of the game as a player could
// play it and says whether it can be won, its shortest win (optionally
// written as a playthrough script), its dead ends and the machine states no
// path enters.
//
//   escape-tool solve s3 [--assets DIR] [--script FILE] [--max-states N]
//                        [--max-seconds S] [--max-depth N] [--jobs N]
//
// --jobs N: states expanded at once, each in its own copy of the run (4 by
// default; the report is the same whatever N).
//
// Exit code 0: winnable, explored whole, no dead end; 1: anything else; 2: a bad command line.
#include <iosfwd>
#include <span>
#include <string>

namespace escape::solver {

// `defaultAssets`: the folder solved when --assets is not given.
int SolveCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                 const std::string& defaultAssets);

std::string SolveUsage();

}  // namespace escape::solver
