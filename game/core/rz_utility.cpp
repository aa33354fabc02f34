/*
 * Implements the static helpers for geometry, colours, time, randomness, files, scene objects and
 * touches. The geometry and colour helpers work on their arguments alone, while those that ask
 * about the language, input, scenes or image writers go through RunContext::Current() and so
 * answer for the current run. Random picks share one engine per run, seeded from GetRandomSeed
 * until SetRandomSeed replaces its state. The pointer hook is the exception: it is a function
 * static, so it stays set from one run to the next.
 */
#include "game/core/rz_utility.h"

#include <sys/random.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/ui/event_system.h"

namespace escape {

namespace {
// Held as a service of the run and seeded when constructed, so SetRandomSeed makes the later picks
// of that run repeatable.
struct RandomSource {
    std::mt19937 engine{static_cast<uint32_t>(RZUtility::GetRandomSeed())};
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamps before the cast, so 2.0 gives 255 and a negative channel 0; 0.5 becomes 127.5 and rounds
// to 128.
int ChannelByte(float channel) {
    if (std::isnan(channel)) return 0;  // clamping cannot place it, and the cast would be undefined
    float v = std::nearbyint(channel * 255.0f);  // the default rounding: halves to even
    return static_cast<int>(std::clamp(v, 0.0f, 255.0f));
}

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
}  // namespace

bool RZUtility::IsChinese() {
    SystemLanguage lang = RunContext::Current().App().systemLanguage;
    return lang == SystemLanguage::Chinese || lang == SystemLanguage::ChineseSimplified;
}

int RZUtility::RenederSorting(const RZRendererSortKey& a, const RZRendererSortKey& b) {
    if (a.sortingLayerID != b.sortingLayerID) return a.sortingLayerID < b.sortingLayerID ? -1 : 1;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder ? -1 : 1;
    if (a.z != b.z) return a.z < b.z ? -1 : 1;
    return 0;
}

// Positive angles turn counter-clockwise: a quarter turn takes (1, 0) to (0, 1).
void RZUtility::RotateSelf(float radians, Vec2& normalize) {
    float c = std::cos(radians), s = std::sin(radians);
    Vec2 v = normalize;
    normalize = Vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}

// Rotates the offset from the pivot `rotate`, then adds the pivot back: (3, 1) about (1, 1) by a
// quarter turn gives (1, 3).
Vec2 RZUtility::RotatePos(float radians, Vec2 org, Vec2 rotate) {
    Vec2 offset = org - rotate;
    RotateSelf(radians, offset);
    return rotate + offset;
}

bool RZUtility::EqualColor32(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool RZUtility::isFileExists(const std::filesystem::path& path) {
    std::error_code ec;
    // With the error code a failed lookup answers false instead of throwing; a directory is false
    // too.
    return std::filesystem::is_regular_file(path, ec);
}

bool RZUtility::SaveJPG(const std::filesystem::path& path, const RZImageView& texture) {
    RZJpegWriter* writer = RZImageWriters::Of().jpeg.get();
    if (!writer) {
        Log::Error("RZUtility.SaveJPG: no JPEG writer in this run; " + path.string() + " was not written");
        return false;
    }
    if (!texture.Valid()) {
        Log::Error("RZUtility.SaveJPG: the image for " + path.string() + " has no pixels or a wrong size");
        return false;
    }
    return writer->WriteJpeg(path, texture, 100);
}

// Looks only at the roots of the active scene, not at their children; the first match wins, and
// null means no active scene or no such root.
SceneObject* RZUtility::GetTopObject(std::string_view name) {
    RunContext& run = RunContext::Current();
    SceneHandle active = run.Scenes().Active().handle;
    if (active == 0) return nullptr;
    for (SceneObject* o : run.Objects().RootObjects(active)) {
        if (o->Name() == name) return o;
    }
    return nullptr;
}

// Only touch 0 counts, so a second finger landing while the first is held gives -1.
int RZUtility::InputDown() {
    const Input& input = RunContext::Current().GetInput();
    if (input.TouchCount() < 1) return -1;
    const Touch& first = input.GetTouch(0);
    return first.phase == TouchPhase::Began ? first.fingerId : -1;
}

std::function<bool(int)>& RZUtility::PointerOverUiHook() {
    // Registration, like the class registry: empty unless something replaces the event system's answer.
    static std::function<bool(int)> hook;
    return hook;
}

bool RZUtility::IsPointerOverGameObject(int fingerId) {
    if (auto& hook = PointerOverUiHook()) return hook(fingerId);
    const EventSystem* events = EventSystem::CurrentOrNull();
    return events && events->IsPointerOverGameObject(fingerId);
}

// Local 01:00:00 on 2 January 1970 gives 86400 + 3600 = 90000, whatever the time zone.
int32_t RZUtility::GetTimeStamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t whole = system_clock::to_time_t(now);
    double fraction = duration<double>(now - system_clock::from_time_t(whole)).count();
    std::tm local{};
    localtime_r(&whole, &local);
    // The local calendar time read as if it had no zone: seconds since m_datatime.
    double seconds = static_cast<double>(timegm(&local)) - static_cast<double>(m_datatime) + fraction;
    return static_cast<int32_t>(static_cast<int64_t>(std::nearbyint(seconds)));
}

int32_t RZUtility::GetRandomSeed() {
    uint8_t bytes[4] = {};
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked, so the loop continues from where it stopped;
    // the fallback overwrites all four.
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0) {
            // getrandom only fails before the pool is ready or when interrupted; fall back.
            std::random_device device;
            uint32_t v = device();
            for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
            break;
        }
        got += static_cast<size_t>(n);
    }
    uint32_t v = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                 (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(v);
}

bool RZUtility::IsWifi() { return RunContext::Current().App().reachableViaLocalArea; }

float RZUtility::Angle(Vec3 cen, Vec3 first, Vec3 second) {
    Vec3 a = first - cen, b = second - cen;
    float la = a.Length(), lb = b.Length();
    // A point that coincides with the centre has no direction; returning 0 also avoids dividing by
    // zero.
    if (la < 1e-15f || lb < 1e-15f) return 0;
    float cosine = (a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb);
    // Rounding can push the cosine just past 1, where acos would give NaN.
    return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kRadToDeg;
}

// The line is y = kx + b, so a vertical one cannot be given. For pLine (0, 0), k = 1 and pOut (2,
// 0), b is 0 and the foot is (1, 1).
void RZUtility::GetProjectivePoint(Vec2 pLine, float k, Vec2 pOut, Vec2& pProject) {
    float b = pLine.y - k * pLine.x;
    pProject.x = (pOut.x + (pOut.y - b) * k) / (k * k + 1);
    pProject.y = b + k * pProject.x;
}

// Angle is unsigned, so the side decides the sign: a target straight to the right gives -90, to
// the left 90, and equal positions give 0.
float RZUtility::GetTargetAngle(Vec2 curPos, Vec2 targetPos) {
    float angle = Angle(Vec3(), Vec3(0, 1), Vec3(targetPos - curPos));
    return curPos.x < targetPos.x ? -angle : angle;
}

// Touching edges count as inside, so a rectangle contains itself.
bool RZUtility::Contains(const Rect& rectA, const Rect& rectB) {
    return rectB.x >= rectA.x && rectB.y >= rectA.y && rectB.xMax() <= rectA.xMax() && rectB.yMax() <= rectA.yMax();
}

void RZUtility::DestroyChildren(Transform* tf) {
    if (!tf) return;
    RunContext& run = RunContext::Current();
    // Last to first, so the indices still to visit hold even if a destroyed child leaves the list.
    for (size_t i = tf->ChildCount(); i-- > 0;) run.Objects().Destroy(tf->GetChild(i)->Owner());
}

void RZUtility::ResetLocalTransform(Transform* t) {
    if (!t) return;
    t->SetLocalPosition(Vec3());
    t->SetLocalRotation(0);
    t->SetLocalScale(Vec3::One());
}

std::string RZUtility::ColorToHex(const Color& color) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", ChannelByte(color.r), ChannelByte(color.g),
                  ChannelByte(color.b), ChannelByte(color.a));
    return buf;
}

// Reverses ColorToHex to within the rounding to bytes: 0.5 is written as 80 and reads back as 128
// / 255, about 0.502.
Color RZUtility::HexToColor(std::string_view hex) {
    int bytes[4];
    bool ok = hex.size() == 8;
    for (size_t i = 0; ok && i < 4; ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        ok = hi >= 0 && lo >= 0;
        bytes[i] = hi * 16 + lo;
    }
    if (!ok) {
        Log::Warning("RZUtility.HexToColor: \"" + std::string(hex) + "\" is not eight hexadecimal digits");
        return Color::Clear();
    }
    return Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
}

// Hours wrap at 24 and minutes at 60: 90061 seconds gives "01:01:01" with isHour and "01:01"
// without.
std::string RZUtility::TimeToString(int time, bool isHour) {
    std::string text;
    if (isHour) text = TwoDigits(time / 3600 % 24) + ":";
    return text + TwoDigits(time / 60 % 60) + ":" + TwoDigits(time % 60);
}

void RZUtility::SetRandomSeed(uint32_t seed) { RunContext::Current().Service<RandomSource>().engine.seed(seed); }

// Both bounds are inclusive, hence count - 1. The count must be at least 1, since 0 would wrap
// around; both list helpers return early on an empty list.
size_t RZUtility::RandomIndex(size_t count) {
    std::uniform_int_distribution<size_t> pick(0, count - 1);
    return pick(RunContext::Current().Service<RandomSource>().engine);
}

// One set of writers per run; SaveJPG takes its JPEG writer from here.
RZImageWriters& RZImageWriters::Of() { return RunContext::Current().Service<RZImageWriters>(); }

}  // namespace escape
