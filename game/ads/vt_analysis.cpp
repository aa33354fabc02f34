/*
 * Hands analytics events to the adapter kept in the run's state, looking it up at each event, so
 * events sent before Init are dropped and not queued.
 */
#include "game/ads/vt_analysis.h"

#include "engine/core/run.h"

namespace escape {

namespace {
struct VTAnalysisState {
    std::shared_ptr<IAnalysisAdapter> m_AnalysisAdapter;
};
VTAnalysisState& State() { return RunContext::Current().Service<VTAnalysisState>(); }
}  // namespace

void VTAnalysis::Init(std::shared_ptr<IAnalysisAdapter> adapter) {
    State().m_AnalysisAdapter = std::move(adapter);
}

IAnalysisAdapter* VTAnalysis::AnalysisAdapter() { return State().m_AnalysisAdapter.get(); }

void VTAnalysis::CustomEvent(const std::string& eventID, const AnalysisParameters& parameters) {
    // An event without parameters reaches the adapter as an empty map.
    if (IAnalysisAdapter* a = AnalysisAdapter()) a->CustomEvent(eventID, parameters);
}

}  // namespace escape
