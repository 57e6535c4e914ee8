// SPDX-License-Identifier: MIT
// The data-safety tests of the lenticor program's batch mode (data_safety_tests.h): the
// print of an earlier run survives a view that cannot be read, its folder made unwritable
// while the new print is written, a kill mid-write and a small file system that fills.
#include "data_safety_tests.h"

#include <platform/freeimage_handles.h>

#include <random>

namespace {

using namespace data_safety;

// A grey view of noise, so that the print does not compress to nothing.
void writeView(const fs::path& path, unsigned seed) {
    platform::FreeImageBitmap view(FreeImage_Allocate(200, 150, 8));
    std::minstd_rand noise(seed);
    for (unsigned y = 0; y < 150; ++y) {
        BYTE* row = FreeImage_GetScanLine(view.get(), static_cast<int>(y));
        for (unsigned x = 0; x < 200; ++x)
            row[x] = static_cast<BYTE>(noise());
    }
    FreeImage_Save(FIF_TIFF, view.get(), path.c_str(), TIFF_NONE);
}

// A flip project of two views whose print goes to out/print.tif: 30 cm at 600 dpi, a
// 7087 x 5315 grey picture (38 MB), when `large`; else 1 cm.
fs::path writeProject(const fs::path& folder, bool large) {
    std::string text = "[Project file]\r\nLenticular Type=3\r\nImage Type=5\r\nSave as=tif\r\n";
    text.append("Alignment marks=0\r\nFlip=1\r\n3D=0\r\nWidth=").append(large ? "30" : "1");
    text.append("\r\nPrint resolution=600\r\nFileName=out/print.tif\r\n");
    text.append("[Views names]\r\n1=\"view1.tif\"\r\n2=\"view2.tif\"\r\n");
    const fs::path path = folder / (large ? "large.ini" : "small.ini");
    writeText(path, text);
    return path;
}

struct LenticorBatch {
    static Scenario make(const fs::path& work, const fs::path& logs) {
        platform::installFreeImageMessageHandler();
        makeFolders(work, {"out", "home"});
        writeView(work / "view1.tif", 1);
        writeView(work / "view2.tif", 2);
        Scenario scenario;
        const std::string home = (work / "home").string();
        for (const bool large : {true, false})
            (large ? scenario.large : scenario.small) =
                Command{builtProgram("lenticor"),
                        {"BatchMode," + writeProject(work, large).string()},
                        {"HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_DOCUMENTS_DIR=" + home}};
        scenario.target = work / "out" / "print.tif";
        scenario.oldOutput = "the print of an earlier run";
        scenario.logs = logs;
        return scenario;
    }
    static Command spoiled(const fs::path& work, Scenario& scenario) {
        writeText(work / "view2.tif", "not a picture");
        scenario.failureMessage = "Couldn't load bitmap!";
        return scenario.large;
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Lenticor, DataSafetyTest, LenticorBatch);

} // namespace
