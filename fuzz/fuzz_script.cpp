// The playthrough-script parser: the text is split into steps and checked
// against every step the game's scripts may use. Writing the split lines out
// again ("step rest", one a line) and splitting that gives the same steps.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "app/script/step_registry.h"
#include "engine/ui/canvas.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace escape;

const script::StepRegistry& Steps() {
    static const script::StepRegistry steps = [] {
        script::StepRegistry s;
        script::RegisterBasicSteps(s);
        script::RegisterObjectSteps(s);
        script::RegisterGameSteps(s);
        script::RegisterInventorySteps(s);
        s.AddScreenPointFinder([](const SceneObject& o) { return ScreenCenterOf(o); });
        return s;
    }();
    return steps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    script::Script first = script::SplitScript(text, "fuzz.script");
    const std::string problem = script::CheckScript(first, Steps());
    FUZZ_CHECK(problem.empty() || problem.rfind("fuzz.script:", 0) == 0, problem);

    std::string written;
    for (const auto& line : first.lines) written += line.text + "\n";
    script::Script second = script::SplitScript(written, "fuzz.script");
    FUZZ_CHECK(second.lines.size() == first.lines.size(), written);
    for (size_t i = 0; i < first.lines.size(); ++i) {
        FUZZ_CHECK(second.lines[i].step == first.lines[i].step, written);
        FUZZ_CHECK(second.lines[i].args == first.lines[i].args, written);
        FUZZ_CHECK(second.lines[i].rest == first.lines[i].rest, written);
    }
    return 0;
}
