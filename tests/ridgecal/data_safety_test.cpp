// SPDX-License-Identifier: MIT
// The data-safety tests of both ridgecal programs, "--generate PATH"
// (data_safety_tests.h): the pitch test of an earlier run survives refused settings, its
// folder made unwritable while the new picture is written, a kill mid-write and a small
// file system that fills. Each program runs from a hard link beside its settings file.
#include "data_safety_tests.h"
#include "settings.h"

namespace ridgecal {
namespace {

using namespace data_safety;

// `Current`: the current form (ridgecal), else the 1.0 form (ridgecal-1.0).
template <bool Current> struct RidgecalForm {
    static constexpr const char* kProgram = Current ? "ridgecal" : "ridgecal-1.0";

    // The settings in `folder`: 200 x 13 cm of RGB strips at 300 dpi (92 MB
    // uncompressed) in "large", 1 cm in "small", at `resolution` dpi.
    static void writeSettings(const fs::path& folder, const char* resolution = "300") {
        const std::string width = folder.filename() == "large" ? "200" : "1";
        if constexpr (Current) {
            RidgecalSettings s;
            s.background = 1; // green: RGB
            s.width = width;
            s.printResolution = resolution;
            SaveRidgecalSettings(folder / kSettingsFileName, s);
        } else {
            Ridgecal10Settings s;
            s.white = 1; // green: RGB
            s.width = width;
            s.startLpi = "60";
            s.stepLpi = "0.1";
            s.stripNumber = "10";
            s.printResolution = resolution;
            SaveRidgecal10Settings(folder / kSettingsFileName, s);
        }
    }
    // The program run from a hard link in `folder`, beside the settings it reads.
    static Command programIn(const fs::path& folder, const fs::path& target, const fs::path& home) {
        const fs::path program = folder / kProgram;
        std::error_code error;
        fs::create_hard_link(builtProgram(kProgram), program, error);
        if (error) fs::copy_file(builtProgram(kProgram), program);
        writeSettings(folder);
        return {program,
                {"--generate", target.string()},
                {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + home.string()}};
    }
    static Scenario make(const fs::path& work, const fs::path& logs) {
        makeFolders(work, {"large", "small", "out", "home"});
        Scenario scenario;
        scenario.target = work / "out" / "pitch.tif";
        scenario.oldOutput = "the pitch test of an earlier run";
        scenario.large = programIn(work / "large", scenario.target, work / "home");
        scenario.small = programIn(work / "small", scenario.target, work / "home");
        scenario.logs = logs;
        scenario.failureMessage = "Couldn't save the image.";
        if (Current) scenario.cannotCreateMessage = "Cannot create TIFF image!";
        scenario.killAfterBytes = 256u << 10;
        scenario.fileSystemBytes = 1u << 20;
        return scenario;
    }
    // A print resolution of 10 dpi, too small for the strips' pitch.
    static Command spoiled(const fs::path& work, Scenario& scenario) {
        writeSettings(work / "large", "10");
        scenario.failureMessage = "Print Resolution is too small";
        return scenario.large;
    }
};

using BothForms = ::testing::Types<RidgecalForm<true>, RidgecalForm<false>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Ridgecal, DataSafetyTest, BothForms);

} // namespace
} // namespace ridgecal
