/*
 * Narrows a list of sound driver names to those whose server, device file or card shows up on the
 * machine. The probes reach the system only through the three functions of SoundMachine, so the
 * choice can also be run against made-up answers; ThisMachine fills them with the real environment
 * and file system.
 */
#include "engine/backend/sdl/sound_drivers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace escape {

namespace {

std::string RuntimeDir(const SoundMachine& m) {
    const char* dir = m.env("XDG_RUNTIME_DIR");
    return dir && *dir ? dir : "";
}

// The file can be there and still report no card, so its text is searched too; an unreadable file
// reads as empty and counts as no card.
bool HasSoundCard(const SoundMachine& m) {
    std::string cards = m.readSmallFile("/proc/asound/cards");
    return !cards.empty() && cards.find("no soundcards") == std::string::npos;
}

bool Available(std::string_view driver, const SoundMachine& m) {
    if (driver == "pulseaudio") {
        const char* server = m.env("PULSE_SERVER");
        if (server && *server) return true;
        std::string dir = RuntimeDir(m);
        return !dir.empty() && m.exists(dir + "/pulse/native");
    }
    if (driver == "pipewire") {
        const char* remote = m.env("PIPEWIRE_REMOTE");
        if (remote && *remote) return true;
        std::string dir = RuntimeDir(m);
        return !dir.empty() && m.exists(dir + "/pipewire-0");
    }
    if (driver == "jack") {
        std::string dir = RuntimeDir(m);
        return !dir.empty() && m.exists(dir + "/jack");
    }
    if (driver == "alsa") return HasSoundCard(m);
    if (driver == "dsp") return m.exists("/dev/dsp");
    // Drivers that write to files or nowhere are never chosen unasked; others
    // (sndio, nas, arts, esd) are rare on Linux and noisy when absent.
    return false;
}

}  // namespace

std::vector<std::string> SoundDriversToTry(const std::vector<std::string>& offered, const SoundMachine& machine) {
    // An empty variable counts as unset. The named driver is returned without checking that it is
    // offered or available.
    if (const char* chosen = machine.env("SDL_AUDIODRIVER"); chosen && *chosen) return {chosen};
    std::vector<std::string> out;
    // Keeps the offered order: pulseaudio, alsa, dsp on a machine with just a card leaves alsa.
    std::copy_if(offered.begin(), offered.end(), std::back_inserter(out),
                 [&](const std::string& d) { return Available(d, machine); });
    return out;
}

SoundMachine ThisMachine() {
    SoundMachine m;
    m.env = [](const char* name) -> const char* { return std::getenv(name); };
    m.exists = [](const std::string& path) {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    };
    m.readSmallFile = [](const std::string& path) {
        std::ifstream in(path);
        std::string text;
        // Reading up to a NUL takes a text file whole, line breaks included.
        if (in) std::getline(in, text, '\0');
        return text;
    };
    return m;
}

}  // namespace escape
