// Components marked optional: left out where their class is not linked, built
// (and checked) like any other where it is.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/camera.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "tests/support/temp_folder.h"

namespace {

using escape::testing::TempAssets;

// Loads a small scene whose object "A" has a child "B" and the case's components array, then
// checks the outcome after one frame. A non-empty `error` selects the failing path, where that
// text must appear in the load error and "A" must not exist. An empty one selects the success
// path, which counts the cameras on "A". Between them the cases tell an unknown class apart from a
// known class with bad data, with the optional flag on, off, absent or of the wrong kind.
struct OptionalCase {
    const char* name;
    const char* components;  // the "components" array of object "A"
    const char* error;       // part of the load error, or "" when the file loads
    int cameras;             // cameras on "A" once loaded
};

class OptionalComponents : public ::testing::TestWithParam<OptionalCase> {};

TEST_P(OptionalComponents, LoadOrFailAsTheClassAndDataSay) {
    const OptionalCase& c = GetParam();
    escape::RegisterCoreTypes();
    TempAssets assets;
    assets.Write("Scenes/S.json", std::string(R"({"objects":[{"name":"A","children":[{"name":"B"}],"components":)") +
                                      c.components + "}]}");
    escape::RunContext run({.assetsDir = assets.Root()});
    // True here only means the request was taken: the cases with bad data pass this line too, and
    // their error is read after the Step.
    ASSERT_TRUE(run.Scenes().LoadScene("S"));
    run.Step();
    const std::string error = run.Scenes().LastLoadError();
    if (*c.error) {
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(run.Find("A"), nullptr);  // nothing of a failed file stays
        return;
    }
    ASSERT_EQ(error, "");
    escape::SceneObject* a = run.Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(run.Find("A/B"), nullptr);
    EXPECT_EQ(static_cast<int>(a->GetComponents<escape::Camera>().size()), c.cameras);
    if (c.cameras > 0) {
        // The cases that load a camera give it size 3 in their JSON, so a new case with cameras
        // has to do the same.
        EXPECT_FLOAT_EQ(a->GetComponent<escape::Camera>()->orthographicSize, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionalComponents,
    ::testing::Values(
        OptionalCase{"UnlinkedClassIsLeftOut",
                     R"([{"class":"NotInThisProgram","optional":true,"anything":1},{"class":"Camera","orthographicSize":3}])",
                     "", 1},
        OptionalCase{"LinkedClassIsBuilt", R"([{"class":"Camera","optional":true,"orthographicSize":3}])", "", 1},
        OptionalCase{"NotOptionalByDefault", R"([{"class":"NotInThisProgram"}])", "is not registered", 0},
        OptionalCase{"OptionalFalseStillFails", R"([{"class":"NotInThisProgram","optional":false}])",
                     "is not registered", 0},
        OptionalCase{"BadFieldOfALinkedClassFails", R"([{"class":"Camera","optional":true,"zoom":2}])",
                     "components[0].zoom: \"Camera\" has no field \"zoom\"", 0},
        OptionalCase{"OptionalMustBeABoolean", R"([{"class":"NotInThisProgram","optional":"yes"}])",
                     "components[0].optional", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
