#pragma once
// The engine configuration asset "RZEngineConfig": the reference resolution
// and how it is fitted to the screen, whether scene cameras get the 2D ray
// caster, the camera's far distance, and the launch class by module and
// class name. Fields missing from the asset keep the constructor's defaults.
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/resources.h"

namespace escape {

enum class ScreenAdaptationEnum : int32_t { FixHeight = 0, FixWidth = 1 };

class RZDirector;

class RZEngineConfig : public ConfigAsset {
public:
    static constexpr const char* RZEngineConfigFileName = "RZEngineConfig";
    static constexpr const char* RZUICanavsSortingLayer = "RZUILayer";

    RZEngineConfig();

    float CameraPosZ() const { return -10.0f; }

    Vec2 ReferenceResolution() const { return m_ReferenceResolution; }
    ScreenAdaptationEnum GetScreenAdaptationEnum() const { return m_ScreenAdaptationEnum; }
    bool UseEventSystem() const { return m_UseEventSystem; }
    float CameraFar() const { return m_CameraFar; }
    const std::string& AssemblyName() const { return m_AssemblyName; }
    const std::string& LaunchClassName() const { return m_LaunchClassName; }

    // For authoring tools; the program never calls them.
    void SetAssemblyName(std::string name) { m_AssemblyName = std::move(name); }
    void SetLaunchClassName(std::string name) { m_LaunchClassName = std::move(name); }

    // The values the director works from; tests and tools may set them.
    Vec2 m_ReferenceResolution;
    ScreenAdaptationEnum m_ScreenAdaptationEnum;
    bool m_UseEventSystem;
    float m_CameraFar;
    std::string m_AssemblyName;
    std::string m_LaunchClassName;

    // Registers the asset class with its fields (idempotent).
    static void RegisterClass();
};

}  // namespace escape
