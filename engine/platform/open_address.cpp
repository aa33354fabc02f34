/*
 * Checks a web address character by character and hands it to the desktop's opener as a separate
 * process. Open asks IsOpenable first, then passes the argument vector to the launcher kept in
 * per-run state, or to SpawnProgram when none is set. SpawnProgram reports only whether the
 * process started; its exit status is dropped.
 */
#include "engine/platform/open_address.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/run.h"

extern char** environ;

namespace escape {

namespace {
struct OpenerState {
    ProgramLauncher launcher;
};
OpenerState& State() { return RunContext::Current().Service<OpenerState>(); }

bool AddressChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    // strchr also matches the terminating null of its list, so a zero byte needs its own test.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the address is lowered, so the prefix must be given in lower case. The cast is
        // needed because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool OpenAddress::IsOpenable(std::string_view address) {
    std::string_view rest;
    if (StartsWithNoCase(address, "https://")) rest = address.substr(8);
    else if (StartsWithNoCase(address, "http://")) rest = address.substr(7);
    else return false;
    if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') return false;  // no host
    for (char c : address) {
        if (!AddressChar(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool OpenAddress::Open(std::string_view address) {
    if (!IsOpenable(address)) {
        Log::Warning("refused to open an address that is not a plain http: or https: address: " +
                     std::string(address));
        return false;
    }
    std::vector<std::string> argv{kOpener, std::string(address)};
    OpenerState& s = State();
    bool ok = s.launcher ? s.launcher(argv) : SpawnProgram(argv);
    if (!ok) Log::Warning(std::string("could not start ") + kOpener);
    return ok;
}

void OpenAddress::SetLauncher(ProgramLauncher launcher) { State().launcher = std::move(launcher); }

bool OpenAddress::SpawnProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // These pointers borrow the strings in argv, which must stay unchanged until the spawn
    // returns; the list must end with a null pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns an error number instead of setting errno, and searches PATH for a bare
    // program name.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Reaped off the main thread, so the game never waits for the browser.
    std::thread([pid] {
        int status = 0;
        // Without this wait the finished child would stay a zombie while the game runs. The pid is
        // captured by value because the detached thread outlives the call.
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace escape
