// escape-tool: the game's data from the command line (cipher, save files).
#include <iostream>
#include <string>
#include <vector>

#include "tools/tool_commands.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    int code = escape::tool::Run(args, std::cin, std::cout, std::cerr);
    std::cout.flush();
    return std::cout.good() ? code : escape::tool::kBadInput;
}
