#pragma once
// Sorting layers: an ordered list of names, drawn first to last. "Default" is
// always first; "RZUILayer" follows it for the UI canvas. Per run
// (RunContext::Service<SortingLayers>()).
#include <string>
#include <string_view>
#include <vector>

namespace escape {

class SortingLayers {
public:
    SortingLayers();

    const std::vector<std::string>& Names() const { return names_; }
    // Replaces the list; "Default" is put first when it is missing, repeated names are dropped.
    void SetNames(std::vector<std::string> names);
    // The layer's position in the drawing order, or -1 when there is no such layer.
    int IndexOf(std::string_view name) const;
    // The layer's sorting value: 0 for "Default" and for names that are not layers.
    int LayerValue(std::string_view name) const;
    // The index used for drawing: unknown names draw as "Default" (logged once per name).
    int DrawIndex(std::string_view name);

private:
    std::vector<std::string> names_;
    std::vector<std::string> reportedUnknown_;
};

}  // namespace escape
