#pragma once
#include "engine/backend/backend.h"

namespace escape {

// No display: fixed steps, no events of its own (tests and scripts inject input).
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(BackendOptions options) : options_(options) {}
    bool Open(RunContext& run) override;
    bool PollEvents(RunContext& run) override;
    double NextDelta(RunContext& run) override;
    void Present(RunContext& run) override;
    bool SaveFrame(RunContext& run, const std::filesystem::path& file) override;
    std::string Name() const override { return "headless"; }

private:
    BackendOptions options_;
};

}  // namespace escape
