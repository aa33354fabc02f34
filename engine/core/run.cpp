/*
 * Builds and takes down the one RunContext that the process may have at a time. The constructor
 * settles folders and language from the options, then the environment or defaults, and hands them
 * to the resource store, scene loader and preferences. The destructor undoes the run in a fixed
 * order, with scene objects first and the current-run pointer last. In between, the Notify methods
 * pass application events on to the active components.
 */
#include "engine/core/run.h"

#include <stdlib.h>

#include <cstdlib>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"

namespace escape {

namespace {
RunContext* g_current = nullptr;

std::filesystem::path DefaultAssetsDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ESCAPE_ASSETS_DIR"); env && *env) return env;
    return "assets";
}

std::filesystem::path MakeScratchFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "escape-run-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
        Log::Error("run: could not make a scratch folder under " + base.string());
        return {};
    }
    return pattern;
}

std::string LanguageFromEnvironment() {
    // The usual POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. The value is
    // returned as it stands, for example "de_DE.UTF-8".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(name); v && *v) return v;
    }
    return "en";
}
}  // namespace

RunContext& RunContext::Current() {
    ESCAPE_ASSERT(g_current != nullptr);
    return *g_current;
}

RunContext* RunContext::CurrentOrNull() { return g_current; }

RunContext::RunContext(RunOptions options)
    : options_(std::move(options)),
      objects_(routines_, time_, scenes_),
      frames_(options_.fixedStep, time_, input_, objects_, scenes_, routines_, prefs_) {
    ESCAPE_ASSERT(g_current == nullptr);
    // The members are already built by now, so their constructors ran without a current run.
    g_current = this;
    RegisterCoreTypes();
    // Written back into the options, so Options() shows the folder in use.
    if (options_.assetsDir.empty()) options_.assetsDir = DefaultAssetsDir();
    resources_.SetRoot(options_.assetsDir / "Resources");
    scenes_.SetFolder(options_.assetsDir / "Scenes");
    screen_.SetSize(options_.screenWidth, options_.screenHeight);

    app_.identifier = options_.identifier;
    app_.platform = options_.platform;
    app_.languageTag = options_.language.empty() ? LanguageFromEnvironment() : options_.language;
    app_.systemLanguage = Application::LanguageFromTag(app_.languageTag);
    std::filesystem::path dataDir = options_.dataDir;
    std::filesystem::path configDir = options_.configDir;
    if (dataDir.empty() && !options_.useUserFolders) {
        // A run of its own (a test): a fresh folder that goes with the run.
        scratchDir_ = MakeScratchFolder();
        dataDir = scratchDir_;
    }
    // A dataDir, given or scratch, is used as it is and also holds the preferences unless
    // configDir is set. The identifier is appended only under the user's own folders.
    app_.persistentDataPath = !dataDir.empty() ? dataDir : Application::UserDataFolder() / options_.identifier;
    app_.configPath = !configDir.empty() ? configDir
                      : !dataDir.empty() ? dataDir
                                         : Application::UserConfigFolder() / options_.identifier;
    prefs_.SetFile(app_.configPath / "preferences.json");
}

RunContext::~RunContext() {
    // Every object goes, with its disable and destroy calls, before the services.
    frames_.EnterTeardown();
    // Destroy callbacks may still use preferences, routines and services, so those outlive the
    // objects. Saving comes next to catch values set in these callbacks.
    objects_.DestroyAll();
    prefs_.Save();
    // Destroying suspended frames runs the destructors of their locals, which may still need a
    // service.
    routines_.Clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    // This map held only raw pointers; the holders popped above owned the services. A service that
    // asks for another while being made is pushed after it, and so is destroyed before it.
    services_.clear();
    if (!scratchDir_.empty()) {
        std::error_code ec;
        // Done after the save, as the preferences file may lie in this folder. The error code
        // keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(scratchDir_, ec);
    }
    // Cleared last, so code called during the teardown can still use Current().
    g_current = nullptr;
}

// --- Application events -------------------------------------------------------------

void RunContext::NotifyFocus(bool focused) {
    // Set before the callbacks, so components that read it see the new state.
    app_.isFocused = focused;
    objects_.ForEachActiveComponent([&](Component& c) { c.OnApplicationFocus(focused); });
}

void RunContext::NotifyPause(bool paused) {
    objects_.ForEachActiveComponent([&](Component& c) { c.OnApplicationPause(paused); });
}

void RunContext::NotifyQuit() {
    // The window's close and the app's own end may both report it: once per run.
    if (quitNotified_) return;
    // Set before the callbacks, so a component that reports the quit again from its handler does
    // not start a second round.
    quitNotified_ = true;
    objects_.ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace escape
