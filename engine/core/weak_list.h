#pragma once
// A registry of objects that come and go on their own: each is listed once,
// by a lifetime handle, so an entry whose object is gone reads as absent and
// is dropped by Prune (or by the next Remove). The lists of live canvases,
// layout groups, input modules, ray casters and colliders are such registries.
#include <algorithm>
#include <vector>

#include "engine/core/object.h"

namespace escape {

template <class T>
class WeakList {
public:
    // False when it was listed already (or is null).
    bool Add(T* item) {
        if (!item || Contains(item)) return false;
        items_.emplace_back(item);
        return true;
    }
    // Removes it, and every entry whose object is gone.
    void Remove(const T* item) {
        std::erase_if(items_, [item](const Ref<T>& r) { return !r || r.Get() == item; });
    }
    void Prune() {
        std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    }
    bool Contains(const T* item) const {
        return std::any_of(items_.begin(), items_.end(), [item](const Ref<T>& r) { return r.Get() == item; });
    }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const Ref<T>& operator[](size_t i) const { return items_[i]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<Ref<T>>& Items() const { return items_; }

private:
    std::vector<Ref<T>> items_;
};

}  // namespace escape
