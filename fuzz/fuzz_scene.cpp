// The scene and template loader: the input is read as a scene file
// ({"objects": [...]}) and as an object template ({"root": {...}}); what loads
// is played for a few frames and then destroyed with the run. Any class that
// a shipped scene may name is known.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "fuzz/fuzz_scene_input.h"

using namespace escape;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json document;
    if (!fuzz::ReadSceneInput(data, size, document)) return 0;

    RunContext run(fuzz::AssetRunOptions("scene"));
    run.Start("");
    if (document.is_object() && document.contains("objects")) {
        const size_t before = run.Objects().ObjectCount();
        LoadResult result = LoadSceneDocument(document, "fuzz.json", run.Scenes().Active().handle);
        fuzz::Explain(result.ok ? "loaded" : result.error);
        FUZZ_CHECK(result.ok || !result.error.empty(), "a refused file without a reason");
        if (!result.ok) {
            // A file is read whole: a refused one leaves nothing behind (once the frame has ended).
            FUZZ_CHECK(result.roots.empty(), result.error);
            run.Step();
            FUZZ_CHECK(run.Objects().ObjectCount() == before, "objects of a refused file are left: " + result.error);
        }
    }
    if (document.is_object() && document.contains("root")) {
        ObjectTemplate objectTemplate;
        objectTemplate.root = document["root"];
        objectTemplate.file = "fuzz.json";
        SceneObject* first = Instantiate(objectTemplate);
        SceneObject* second = Instantiate(objectTemplate);
        FUZZ_CHECK((first == nullptr) == (second == nullptr), "one copy of a template loaded and the other did not");
        fuzz::Explain(first ? "instantiated" : "the template did not instantiate");
    }
    for (int frame = 0; frame < 3; ++frame) run.Step();
    return 0;
}
