#pragma once
// Which of SDL's sound drivers are worth trying on this machine. Trying one
// that has nothing behind it is not free: the ALSA library writes a dozen
// lines of errors when there is no sound card. So each driver is tried only
// where its server or device is there; none left means the run stays silent.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace escape {

struct SoundMachine {
    std::function<const char*(const char*)> env;                  // an environment variable, or nullptr
    std::function<bool(const std::string&)> exists;               // whether a file exists
    std::function<std::string(const std::string&)> readSmallFile;  // a file's text, empty when unreadable
};

// The drivers to try, in SDL's order of preference, from those SDL offers.
// A driver named in SDL_AUDIODRIVER is the only one tried (the user chose it).
std::vector<std::string> SoundDriversToTry(const std::vector<std::string>& offered, const SoundMachine& machine);

// The machine this process runs on.
SoundMachine ThisMachine();

}  // namespace escape
