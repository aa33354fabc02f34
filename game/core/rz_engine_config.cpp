/*
 * Supplies the configuration's defaults and registers its fields by name, so that loaded assets
 * can override them.
 */
#include "game/core/rz_engine_config.h"

#include "engine/core/class_registry.h"

namespace escape {

RZEngineConfig::RZEngineConfig()
    : m_ReferenceResolution(640, 1136),
      m_ScreenAdaptationEnum(ScreenAdaptationEnum::FixHeight),
      m_UseEventSystem(true),
      m_CameraFar(1000) {}

// The strings are the field names looked up in the asset, so renaming one leaves that field at its
// default for existing assets.
void RZEngineConfig::RegisterClass() {
    ClassRegistry::Global()
        .Register<RZEngineConfig>("RZEngineConfig")
        .Field("m_ReferenceResolution", &RZEngineConfig::m_ReferenceResolution)
        .Field("m_ScreenAdaptationEnum", &RZEngineConfig::m_ScreenAdaptationEnum)
        .Field("m_UseEventSystem", &RZEngineConfig::m_UseEventSystem)
        .Field("m_CameraFar", &RZEngineConfig::m_CameraFar)
        .Field("m_AssemblyName", &RZEngineConfig::m_AssemblyName)
        .Field("m_LaunchClassName", &RZEngineConfig::m_LaunchClassName);
}

}  // namespace escape
