#pragma once
// The framework's box of small static functions: language, drawing order,
// 2D geometry, colours, time, randomness, files, scene objects and touches.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core_fwd.h"
#include "engine/core/math.h"
#include "game/core/rz_image_writer.h"

namespace escape {

// A colour of 8 bits per channel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// What a renderer is sorted by: its sorting layer's value, its order within
// the layer, and the z of its position.
struct RZRendererSortKey {
    int sortingLayerID = 0;
    int sortingOrder = 0;
    float z = 0;
};

class RZUtility {
public:
    // The epoch of GetTimeStamp: 1970-01-01 00:00:00, no time zone attached.
    static constexpr int64_t m_datatime = 0;

    static bool IsChinese();
    // Negative, 0 or positive: by sorting layer, then sorting order, then z, each ascending.
    static int RenederSorting(const RZRendererSortKey& a, const RZRendererSortKey& b);
    // Rotates in place by `radians` counter-clockwise.
    static void RotateSelf(float radians, Vec2& normalize);
    static Vec2 RotatePos(float radians, Vec2 org, Vec2 rotate);
    static bool EqualColor32(Color32 colorA, Color32 colorB);
    static bool isFileExists(const std::filesystem::path& path);
    // JPEG at quality 100 through the run's image writer; false without a writer or on failure.
    static bool SaveJPG(const std::filesystem::path& path, const RZImageView& texture);
    static SceneObject* GetTopObject(std::string_view name);
    // The finger id of the first touch when it began in this frame, else -1.
    static int InputDown();
    // Whether the run's event system has that pointer over a UI object (false without one).
    static bool IsPointerOverGameObject(int fingerId);
    // Local wall-clock seconds since m_datatime, rounded to nearest (halves to even).
    static int32_t GetTimeStamp();
    // Four bytes of the system's cryptographically strong random source.
    static int32_t GetRandomSeed();
    static bool IsWifi();
    // The unsigned angle in degrees between first - cen and second - cen.
    static float Angle(Vec3 cen, Vec3 first, Vec3 second);
    // The foot of the perpendicular from pOut onto the line through pLine with slope k.
    static void GetProjectivePoint(Vec2 pLine, float k, Vec2 pOut, Vec2& pProject);
    // The rotation about z (degrees) that turns the up direction towards the target.
    static float GetTargetAngle(Vec2 curPos, Vec2 targetPos);
    // True when rectB lies wholly inside rectA.
    static bool Contains(const Rect& rectA, const Rect& rectB);
    static void DestroyChildren(Transform* tf);
    static void ResetLocalTransform(Transform* t);
    template <class T>
    static std::optional<T> GetRandomItemFromList(const std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        return list[RandomIndex(list.size())];
    }
    template <class T>
    static std::optional<T> GetRandomItemFromListDelete(std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        size_t i = RandomIndex(list.size());
        T item = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return item;
    }
    // Eight upper-case hexadecimal digits: red, green, blue, alpha.
    static std::string ColorToHex(const Color& color);
    // From eight hexadecimal digits without "#"; anything else is logged and gives transparent black.
    static Color HexToColor(std::string_view hex);
    static std::string TimeToString(int time, bool isHour);
    // The smallest int has no positive counterpart: it gives the largest.
    static int Abs(int num) { return num < 0 ? (num == INT32_MIN ? INT32_MAX : -num) : num; }
    static float Abs(float num) { return num < 0 ? -num : num; }
    static bool IsOdd(int num) { return (num & 1) != 0; }

    // The run's random source for the list helpers; seeded from GetRandomSeed
    // unless a seed is set (scripted runs and tests set one).
    static void SetRandomSeed(uint32_t seed);
    // Replaces the run's event system as the judge of IsPointerOverGameObject
    // when set (empty by default).
    static std::function<bool(int fingerId)>& PointerOverUiHook();

private:
    static size_t RandomIndex(size_t count);
};

}  // namespace escape
