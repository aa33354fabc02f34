#pragma once
// A run with every class registered, objects built from scene data, and the
// effects' random source seeded so each test repeats.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/types/all_types.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_object.h"
#include "game/effects/effects_random.h"

namespace escape::testing {

// A state named `name` whose entry calls `method` of `cls` on `object` (as a level machine calls an effect).
inline nlohmann::json CallState(const char* name, const char* object, const char* cls, const char* method,
                                nlohmann::json argument = nullptr) {
    nlohmann::json action = {{"class", "CallMethod"},
                             {"gameObject", {{"object", object}}},
                             {"component", cls},
                             {"method", method}};
    if (!argument.is_null()) action["argument"] = std::move(argument);
    return {{"name", name}, {"actions", {action}}};
}

inline nlohmann::json Machine(nlohmann::json states) {
    return {{"class", "StateMachine"}, {"states", std::move(states)}};
}

class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() {
        RegisterAllTypes();
        SetEffectsRandomSeed(7);
    }

    // Builds the objects of {"objects": objects}; fails the test on bad data.
    std::vector<SceneObject*> Load(const nlohmann::json& objects) {
        LoadResult result = LoadSceneDocument(nlohmann::json{{"objects", objects}}, "level.json",
                                              run.Scenes().Active().handle);
        EXPECT_TRUE(result.ok) << result.error;
        return result.roots;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) run.Step();
    }

    // A machine whose start state calls `method` on the component `cls` of `object`.
    static nlohmann::json CallOnStart(const char* object, const char* cls, const char* method,
                                      nlohmann::json argument = nullptr) {
        return Machine({CallState("Start", object, cls, method, std::move(argument))});
    }

    RunContext run;
};

}  // namespace escape::testing
