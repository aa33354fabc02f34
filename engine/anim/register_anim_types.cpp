/*
 * Makes the animation components and the clip resource known to the engine. Registration ties
 * scene-file field names to members and installs LoadClip as the store's loader for clips. It has
 * to run before scenes with these components are read or clips are loaded.
 */
#include "engine/anim/register_anim_types.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"

namespace escape {

namespace {
// Turns a store path without extension into a clip. Each failure is reported to the store with the
// path and gives null, which the animator state codec turns into an error of its own.
std::shared_ptr<Resource> LoadClip(Resources& store, const std::string& path) {
    auto file = store.FindFile(path, {".json"});
    std::string text;
    if (!file || !Resources::ReadFile(*file, text)) {
        store.ReportError("resource store: no animation clip at \"" + path + "\"");
        return nullptr;
    }
    // Parsing with exceptions off yields a discarded value on bad JSON, tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        store.ReportError(path + ".json: not valid JSON");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    // The last part of the path becomes the name: "Anims/DoorOpen" gives "DoorOpen".
    clip->name = std::filesystem::path(path).filename().string();
    std::string error;
    if (!ParseAnimationClip(j, &store, *clip, error)) {
        store.ReportError(path + ".json: " + error);
        return nullptr;
    }
    return clip;
}
}  // namespace

void RegisterAnimTypes() {
    static std::once_flag once;
    // Repeated calls do nothing, and a thread arriving during the first call waits until it is
    // done.
    std::call_once(once, [] {
        RegisterCoreTypes();
        RegisterRenderTypes();
        RegisterUiTypes();
        auto& r = ClassRegistry::Global();
        r.Register<Animator>("Animator").Field("speed", &Animator::speed).Field("layers", &Animator::layers);
        // These strings are the keys scene files use, so renaming one breaks existing scenes.
        // Registering Play as a method lets an animation event start a burst by name.
        r.Register<ParticleSystem>("ParticleSystem")
            .Field("sprite", &ParticleSystem::sprite)
            .Field("burstCount", &ParticleSystem::burstCount)
            .Field("lifetime", &ParticleSystem::lifetime)
            .Field("startSpeed", &ParticleSystem::startSpeed)
            .Field("speedSpread", &ParticleSystem::speedSpread)
            .Field("drag", &ParticleSystem::drag)
            .Field("startSize", &ParticleSystem::startSize)
            .Field("endSize", &ParticleSystem::endSize)
            .Field("startColor", &ParticleSystem::startColor)
            .Field("fade", &ParticleSystem::fade)
            .Field("playOnAwake", &ParticleSystem::playOnAwake)
            .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
            .Field("sortingOrder", &ParticleSystem::sortingOrder)
            .Field("seed", &ParticleSystem::seed)
            .Method("Play", &ParticleSystem::Play);
        Resources::RegisterLoader<AnimationClip>(LoadClip, "animationClip");
    });
}

}  // namespace escape
