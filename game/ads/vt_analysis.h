#pragma once
// The game's analytics façade: forwards to the adapter installed with Init,
// and does nothing without one. The adapter belongs to the run.
#include <memory>
#include <string>

#include "game/ads/ianalysis_adapter.h"

namespace escape {

class VTAnalysis {
public:
    VTAnalysis() = delete;

    // Installs the adapter (nullptr removes it).
    static void Init(std::shared_ptr<IAnalysisAdapter> adapter);
    // The installed adapter, or nullptr.
    static IAnalysisAdapter* AnalysisAdapter();
    static void CustomEvent(const std::string& eventID, const AnalysisParameters& parameters = {});
};

}  // namespace escape
