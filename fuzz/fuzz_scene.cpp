// The scene and template loader: the input is read as a scene file
// ({"objects": [...]}) and as an object template ({"root": {...}}); what loads
// is played for a few frames and then destroyed with the run. Any class that
// a shipped scene may name is known.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/types/all_types.h"
#include "engine/core/json_text.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace escape;

RunOptions Options() {
    RunOptions o;
    o.assetsDir = ESCAPE_ASSETS_DIR;
    o.dataDir = "/tmp/escape-fuzz-scene";
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static const bool registered = [] {
        RegisterAllTypes();
        return true;
    }();
    (void)registered;

    nlohmann::json document;
    std::string error;
    if (!ParseJsonText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", document, error)) return 0;

    RunContext run(Options());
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
