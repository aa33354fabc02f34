#include "engine/backend/headless/headless_backend.h"

#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape {

bool HeadlessBackend::Open(RunContext&) { return true; }
bool HeadlessBackend::PollEvents(RunContext& run) { return !run.QuitRequested(); }
double HeadlessBackend::NextDelta(RunContext& run) { return run.Options().fixedStep; }
void HeadlessBackend::Present(RunContext&) {}

bool HeadlessBackend::SaveFrame(RunContext&, const std::filesystem::path& file) {
    Log::Warning("headless: drawing is not available; no frame written to " + file.string());
    return false;
}

}  // namespace escape
