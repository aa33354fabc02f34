#pragma once
// An action parameter holding references to other objects of the scene
// (an owner-default object, a machine, an event target) that the scene may
// name wrongly. The package fails a whole file over a reference it cannot
// resolve; for a game action that would stop the level over one bad step, so
// here the reference reads as none and the package's message is kept for the
// action to report with its context. Written in scene files exactly as the
// parameter it wraps.
#include <string>
#include <utility>

#include "engine/core/field_codec.h"
#include "engine/core/field_copy.h"

namespace escape {

template <class T>
struct VTSceneRef {
    T value{};
    std::string missing;  // the package's message for a reference that found nothing

    VTSceneRef() = default;
    VTSceneRef(T v) : value(std::move(v)) {}
    bool IsMissing() const { return !missing.empty(); }
};

template <class T>
struct FieldCodec<VTSceneRef<T>> {
    static bool Read(const nlohmann::json& j, VTSceneRef<T>& out, LoadContext& ctx, std::string& error) {
        out.missing.clear();
        const size_t first = ctx.fixups.size();
        if (!FieldCodec<T>::Read(j, out.value, ctx, error)) return false;
        // The references this read left for later resolve as before; one that
        // fails leaves its slot empty and its message here.
        std::string* missing = &out.missing;
        for (size_t i = first; i < ctx.fixups.size(); ++i) {
            ctx.fixups[i] = [inner = std::move(ctx.fixups[i]), missing](const ObjectLookup& lookup, std::string&) {
                std::string why;
                if (!inner(lookup, why) && missing->empty()) *missing = why;
                return true;
            };
        }
        return true;
    }
};

template <class T>
struct FieldRemap<VTSceneRef<T>> {
    static void Apply(VTSceneRef<T>& ref, const ObjectRemap& remap) { FieldRemap<T>::Apply(ref.value, remap); }
};

template <class T>
struct FieldCopy<VTSceneRef<T>> {
    static void Copy(VTSceneRef<T>& to, const VTSceneRef<T>& from, const ObjectRemap& remap) {
        FieldCopy<T>::Copy(to.value, from.value, remap);
        to.missing = from.missing;
    }
};

}  // namespace escape
