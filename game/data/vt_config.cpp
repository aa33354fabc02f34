/*
 * Loads the configuration asset on first use and keeps it for the current run, answering with
 * built-in defaults while it cannot be found.
 */
#include "game/data/vt_config.h"

#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape {

namespace {
struct VTConfigHolder {
    // Shared ownership keeps the asset alive, so references returned by SP() stay valid as long as
    // the run's holder.
    std::shared_ptr<VTConfig> loaded;
    VTConfig defaults;
    bool reportedMissing = false;
};
}  // namespace

void RegisterDataTypes() {
    static std::once_flag once;
    // The registry is global while the holder is per run, so a second run must not register the
    // type again.
    std::call_once(once, [] {
        ClassRegistry::Global()
            .Register<VTConfig>("VTConfig")
            .Field("m_Type", &VTConfig::m_Type)
            .Field("m_OpenLevelNum", &VTConfig::m_OpenLevelNum)
            .Field("m_VTStageTransitionInterval", &VTConfig::m_VTStageTransitionInterval);
    });
}

const VTConfig& VTConfig::SP() {
    auto& holder = RunContext::Current().Service<VTConfigHolder>();
    if (!holder.loaded) {
        RegisterDataTypes();
        holder.loaded = RunContext::Current().GetResources().Load<VTConfig>(kVTConfigPath);
        if (!holder.loaded) {
            // Logged once per run, although each further SP() call tries the load again.
            if (!holder.reportedMissing) Log::Error("VTConfig: the game configuration asset is missing; using defaults");
            holder.reportedMissing = true;
            return holder.defaults;
        }
    }
    return *holder.loaded;
}

}  // namespace escape
