#pragma once
// A fresh run with the director started on a small scene (a main camera and
// a canvas), so widgets see the director's screen adaptation and the
// scheduler runs every frame.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/run.h"
#include "tests/support/temp_folder.h"

namespace widgettest {

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts a run on a w x h screen (and an optional safe area) and boots the director.
    escape::RunContext& Boot(int w = 1080, int h = 1920);
    escape::RunContext& Run() { return *context_; }
    escape::SceneObject* NewUiObject(const std::string& name);

    escape::testing::TempFolder folder_{"escape-widgets"};
    std::filesystem::path dir_ = folder_.Path();
    std::unique_ptr<escape::RunContext> context_;
};

}  // namespace widgettest
