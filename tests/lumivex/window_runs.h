// SPDX-License-Identifier: MIT
// What the tests of runs started from the window share: a tiny layered 3D project, and
// the check that a run from the window wrote what `lumivex --process` writes.
#pragma once

#include "layer_scene.h"
#include "picture_fixtures.h"
#include "program_runner.h"
#include "project/project_file.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lumivex::testing {

// What a run from the window wrote is what `lumivex --process` writes for the project.
inline void expectSameOutputAsTheCommandLine(const TempFolder& folder, const std::filesystem::path& project,
                                             const std::filesystem::path& fromWindow) {
    const auto headless = folder / "headless.tif";
    const auto outcome =
        runProgram("--process '" + project.string() + "' --output '" + headless.string() + "'", folder);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    const std::string written = readBytes(fromWindow);
    EXPECT_FALSE(written.empty());
    EXPECT_TRUE(written == readBytes(headless));
}

// A tiny layered scene (layer_scene.h) saved as a 3D project: the background and, in front
// of it, a layer of its own colours whose left half is keyed out (black), as one image set;
// with `secondSet` a second set follows whose front layer is an animation object of three
// frames, frame k red 60 x (k + 1). The output keeps its size: the setup does not fit it
// into the pictures' shape (which the parallax widens), as the headless run does not.
inline std::filesystem::path write3DProject(const TempFolder& folder, SettingsRecord settings,
                                            bool secondSet) {
    settings.preserveAspectOff = 1;
    writePicture(fileIn(folder, "bg.tif"), kSceneWidth, kSceneHeight, 24, backgroundPixel);
    writePicture(fileIn(folder, "front.tif"), kSceneWidth, kSceneHeight, 24, [](int x, int y) {
        return x < kSceneWidth / 2 ? Rgba{} : Rgba{200, 20 * y, 100, 0};
    });
    std::vector<ImageEntry> list;
    list.emplace_back(fileIn(folder, "bg.tif"));
    list.emplace_back(fileIn(folder, "front.tif"));
    if (secondSet) {
        for (int k = 0; k < 3; ++k)
            writePicture(fileIn(folder, "frame" + std::to_string(k) + ".tif"), kSceneWidth, kSceneHeight, 24,
                         [k](int x, int) {
                             return x < kSceneWidth / 2 ? Rgba{} : Rgba{60 * (k + 1), 0, 0, 0};
                         });
        list.emplace_back("*** New 3D Image ***");
        list.emplace_back(fileIn(folder, "bg.tif"));
        ImageEntry& animation = list.emplace_back("/// 3D Animation Object (double click to expand) ///");
        for (int k = 0; k < 3; ++k)
            animation.layers.emplace_back(fileIn(folder, "frame" + std::to_string(k) + ".tif"));
        animation.layerCount = 3;
    }
    for (ImageEntry& entry : list)
        entry.identify();
    ScriptedUi ui;
    const auto project = folder / "scene.f3d";
    EXPECT_TRUE(saveProject(project, settings, list, 0, ui));
    return project;
}

} // namespace lumivex::testing
