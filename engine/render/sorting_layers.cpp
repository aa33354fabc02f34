/*
 * Keeps the ordered layer names, where a name's position is its drawing order. "Default" stays at
 * index 0, which lets the lookups use 0 as the fallback for unknown names.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>

#include "engine/core/log.h"

namespace escape {

SortingLayers::SortingLayers() : names_{"Default", "RZUILayer"} {}

void SortingLayers::SetNames(std::vector<std::string> names) {
    names_.clear();
    names_.push_back("Default");
    for (auto& n : names) {
        // Also drops a second "Default": the names "A", "Default", "", "A" leave "Default", "A".
        if (n.empty() || std::find(names_.begin(), names_.end(), n) != names_.end()) continue;
        names_.push_back(std::move(n));
    }
}

int SortingLayers::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

int SortingLayers::LayerValue(std::string_view name) const {
    int index = IndexOf(name);
    return index < 0 ? 0 : index;
}

int SortingLayers::DrawIndex(std::string_view name) {
    int index = IndexOf(name);
    if (index >= 0) return index;
    // Remembers reported names, so a lookup repeated for each draw does not flood the log.
    if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), name) == reportedUnknown_.end()) {
        reportedUnknown_.emplace_back(name);
        Log::Warning("sorting layers: no layer named \"" + std::string(name) + "\"; drawn in \"Default\"");
    }
    return 0;
}

}  // namespace escape
