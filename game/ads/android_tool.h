#pragma once
// A long toast with a text, shown by the platform on its UI thread.
#include <string>

namespace escape {

class AndroidTool {
public:
    AndroidTool() = delete;
    static void ShowToast(const std::string& context);
};

}  // namespace escape
