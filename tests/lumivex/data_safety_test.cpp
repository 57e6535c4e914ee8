// SPDX-License-Identifier: MIT
// The data-safety tests of the lumivex program (data_safety_tests.h): the print of an
// earlier run survives a picture that cannot be read, its folder made unwritable while
// the new print is written, a kill mid-write and a small file system that fills.
#include "data_safety_tests.h"
#include "flip_fixtures.h"
#include "project/project_file.h"

namespace lumivex {
namespace {

using namespace data_safety;

// A project of two pictures in `folder`. Large: a streamed print of 4000 x 4800 pixels
// (57 MB uncompressed), long enough to be caught while it is written; else a small one.
fs::path writeJob(const fs::path& folder, bool large) {
    SettingsRecord s = testing::smallFlipSettings();
    s.outputWidth = large ? 50 : 0.5;
    s.outputHeight = large ? 60 : 0.3;
    s.noCompression = 1;
    std::vector<ImageEntry> entries;
    for (int t = 0; t < 2; ++t) {
        const fs::path picture = folder / ("p" + std::to_string(t) + ".tif");
        testing::writeMarkedPicture(picture, t, 16, 12);
        entries.emplace_back(picture.string());
    }
    const fs::path project = folder / (large ? "large.fpf" : "small.fpf");
    writeText(project, projectBytes(s, entries, 0, project));
    return project;
}

struct LumivexRun {
    static Scenario make(const fs::path& work, const fs::path& logs) {
        makeFolders(work, {"out", "home"});
        Scenario scenario;
        scenario.target = work / "out" / "print.tif";
        scenario.oldOutput = "the print of an earlier run";
        const std::string home = (work / "home").string();
        for (const bool large : {true, false})
            (large ? scenario.large : scenario.small) =
                Command{builtProgram("lumivex"),
                        {"--process", writeJob(work, large).string(), "--output", scenario.target.string(),
                         "--strategy", "streaming"},
                        {"XDG_CONFIG_HOME=" + home, "HOME=" + home}};
        scenario.logs = logs;
        scenario.failureMessage = "Unable to create output image";
        return scenario;
    }
    static Command spoiled(const fs::path& work, Scenario& scenario) {
        writeText(work / "p1.tif", "not a picture");
        scenario.failureMessage = "Cannot Proceed, Error Processing File!";
        return scenario.large;
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Lumivex, DataSafetyTest, LumivexRun);

} // namespace
} // namespace lumivex
