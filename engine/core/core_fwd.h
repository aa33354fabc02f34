#pragma once
// The names of engine/core's types, for headers that only pass them by pointer
// or reference: they need not pull in the run and everything it owns.
namespace escape {

class Object;
template <class T>
class Ref;
class SceneObject;
class Component;
class Transform;
class RectTransform;
class Camera;

class Resource;
class Resources;
class Preferences;
class RoutineRunner;
class Input;
struct Time;
struct Screen;
struct Application;

struct RunOptions;
class RunContext;
class ObjectStore;
class FrameRunner;
class SceneLoader;
struct SceneInfo;
enum class FramePhase;

// Scene handles: 0 is "no scene", kPersistentScene holds the survivors of scene loads.
using SceneHandle = int;
inline constexpr SceneHandle kPersistentScene = -1;

}  // namespace escape
