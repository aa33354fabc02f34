// The state-machine reader: the input is the fields of a StateMachine
// component (states, transitions, actions with their parameters, variables,
// as the scenes give them), loaded on an object and run for a few frames with
// an event sent to it, so that the loaded machine is also entered and left.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/fsm/state_machine.h"
#include "fuzz/fuzz_scene_input.h"

using namespace escape;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json fields;
    if (!fuzz::ReadSceneInput(data, size, fields) || !fields.is_object()) return 0;
    fields["class"] = "StateMachine";

    RunContext run(fuzz::AssetRunOptions("fsm"));
    run.Start("");
    nlohmann::json document = {{"objects", nlohmann::json::array({{{"name", "Box"}, {"components", {fields}}}})}};
    LoadResult result = LoadSceneDocument(document, "fuzz.json", run.Scenes().Active().handle);
    FUZZ_CHECK(result.ok || result.roots.empty(), result.error);
    fuzz::Explain(result.ok ? "loaded" : result.error);
    if (!result.ok) return 0;
    StateMachine* machine = result.roots[0]->GetComponent<StateMachine>();
    FUZZ_CHECK(machine != nullptr, "a loaded machine that is not on its object");
    run.Step();
    // The events the machine's own transitions name (the first few), so that they are taken.
    int sent = 0;
    if (fields.contains("states") && fields["states"].is_array())
        for (const auto& state : fields["states"])
            if (state.is_object() && state.contains("transitions") && state["transitions"].is_array())
                for (const auto& t : state["transitions"])
                    if (sent < 16 && t.is_object() && t.contains("event") && t["event"].is_string()) {
                        ++sent;
                        machine->SendEvent(t["event"].get<std::string>());
                        run.Step();
                    }
    run.Step();
    return 0;
}
