// SPDX-License-Identifier: MIT
// The data-safety tests of the ridgecal-cli program (data_safety_tests.h): the page of
// an earlier run survives refused options, its folder made unwritable while the new page
// is written, a kill mid-write and a small file system that fills.
#include "data_safety_tests.h"

namespace {

using namespace data_safety;

struct RidgecalCliRun {
    // A page of 13 x 19 in at `ppi` (3900 x 5700 pixels at 300 ppi) when `large`, else 2 x 2 in.
    static Command page(const fs::path& work, const fs::path& target, bool large, const std::string& ppi) {
        const std::string home = (work / "home").string();
        return {builtProgram("ridgecal-cli"),
                {"--o", target.string(), "--ppi", ppi, "--strips-height", "0.4in", "--strips-separation",
                 "0.1in", "--initial-pitch", "60", "--pitch-increment", "0.1", "--width",
                 large ? "13in" : "2in", "--height", large ? "19in" : "2in", "--border", "0.1in"},
                {"HOME=" + home, "XDG_CONFIG_HOME=" + home}};
    }
    static Scenario make(const fs::path& work, const fs::path& logs) {
        makeFolders(work, {"out", "home"});
        Scenario scenario;
        scenario.target = work / "out" / "page.tif";
        scenario.oldOutput = "the page of an earlier run";
        scenario.large = page(work, scenario.target, true, "300");
        scenario.small = page(work, scenario.target, false, "50");
        scenario.logs = logs;
        scenario.failureMessage = "Caught exception: ";
        scenario.killAfterBytes = 256u << 10;
        scenario.fileSystemBytes = 1u << 20;
        return scenario;
    }
    // A ppi that no output format can hold.
    static Command spoiled(const fs::path& work, Scenario& scenario) {
        scenario.failureMessage = "The page is too large for TIF files";
        return page(work, scenario.target, true, "100000");
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(RidgecalCli, DataSafetyTest, RidgecalCliRun);

} // namespace
