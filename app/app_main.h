#pragma once
// The escape executable: reads the command line, opens the backend, starts
// the first scene and runs frames until the run ends. Returns the exit code.
#include <string>
#include <vector>

namespace escape::app {

int AppMain(const std::vector<std::string>& args);

}  // namespace escape::app
