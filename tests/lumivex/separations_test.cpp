// SPDX-License-Identifier: MIT
// Saving a finished picture: separation file names, channel files holding 255 minus
// each byte (or the byte when inverted), the replace question, program titles, and
// the single TIFF through the kit.
#include "child_process.h"
#include "io/processing_record.h"
#include "io/save.h"
#include "picture_fixtures.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

// The suffix goes before the last dot of the file name only. A dot in a folder such as v1.2 is not
// an extension, and a.b.tif splits at its last dot. CMYK yields four files in y, m, c, k order.
TEST(SeparationNames, SuffixGoesBeforeTheExtension) {
    struct Case {
        const char* path;
        bool cmyk;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"/prints/out.tif", false, {"/prints/out-r.tif", "/prints/out-g.tif", "/prints/out-b.tif"}},
        {"/prints/out.tif",
         true,
         {"/prints/out-y.tif", "/prints/out-m.tif", "/prints/out-c.tif", "/prints/out-k.tif"}},
        {"/prints/out", false, {"/prints/out-r", "/prints/out-g", "/prints/out-b"}},
        {"/v1.2/out", false, {"/v1.2/out-r", "/v1.2/out-g", "/v1.2/out-b"}},
        {"a.b.tif", false, {"a.b-r.tif", "a.b-g.tif", "a.b-b.tif"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        // The names come back as paths and are turned into strings to compare with the expected
        // list.
        for (const auto& name : separationFileNames(c.path, c.cmyk))
            names.push_back(name.string());
        EXPECT_EQ(names, c.names) << c.path;
    }
}

TEST(ProgramTitles, FollowTheMode) {
    // Modes 17 and 18 are 16 above modes 1 and 2 and give the same titles. Mode 16 gives Stratix!
    // with the caption xx.
    const std::tuple<int, const char*, const char*> cases[] = {{1, "Lumivex!", "Grillex!"},
                                                               {17, "Lumivex!", "Grillex!"},
                                                               {2, "Grillex!", "Lumivex!"},
                                                               {18, "Grillex!", "Lumivex!"},
                                                               {16, "Stratix!", "xx"}};
    for (const auto& [mode, title, caption] : cases) {
        EXPECT_EQ(programTitle(mode), title) << mode;
        EXPECT_EQ(captionTitle(mode), caption) << mode;
    }
    // softwareText appends the version 4.3 to the program title of the mode.
    EXPECT_EQ(softwareText(17), "Lumivex! 4.3");
}

// channelRow reads every scanline from 0 up to row in order, since libtiff may not read a
// compressed strip from its middle. The buffer holds one byte per pixel, because each separation
// file is read as a single channel. If the open fails, the expectation fails and the bytes stay
// zero.
std::vector<std::uint8_t> channelRow(const std::filesystem::path& path, int row, int width) {
    auto file = platform::TiffFile::open(path, "r");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width));
    EXPECT_TRUE(file) << path;
    if (file) {
        for (int y = 0; y <= row; ++y)
            EXPECT_EQ(TIFFReadScanline(file.get(), bytes.data(), static_cast<std::uint32_t>(y), 0), 1);
    }
    return bytes;
}

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override { testing::quietPictureLibraries(); }
    TempDir dir;
    ScriptedUi ui;
};

TEST_F(SaveTest, SeparationFilesHoldEachChannelInvertedUnlessAskedNotTo) {
    struct Case {
        int bits;
        bool invert;
    };
    // There are 24 and 32 bits, each with and without inversion. At 32 bits the names are the four
    // CMYK files, so the loop below checks four channels.
    for (const Case c : {Case{24, false}, Case{24, true}, Case{32, false}, Case{32, true}}) {
        SCOPED_TRACE(std::to_string(c.bits) + (c.invert ? " inverted" : ""));
        ImageEntry picture;
        ASSERT_TRUE(picture.create(3, 2, c.bits));
        // Top row (DIB row 1) holds distinct bytes per channel.
        picture.setPixel(0, 1, 0x04030201);
        picture.setPixel(2, 1, 0x40302010);
        // The all-FF middle pixel of the bottom row reads as 0 normally and as 255 when inverted.
        picture.setPixel(1, 0, 0xFFFFFFFF);
        const auto path = dir / ("sep" + std::to_string(c.bits) + (c.invert ? "i" : "") + ".tif");
        SaveRequest request;
        request.path = path;
        request.resolutionPerInch = 200;
        request.colorSeparations = true;
        request.invertSeparations = c.invert;
        request.record = "FINAL: IMAGES=2";
        ASSERT_EQ(savePicture(picture, request, ui), path);
        const auto names = separationFileNames(path, c.bits == 32);
        for (std::size_t channel = 0; channel < names.size(); ++channel) {
            const auto top = channelRow(names[channel], 0, 3);
            const auto bottom = channelRow(names[channel], 1, 3);
            const int first = static_cast<int>(channel) + 1;
            const int last = (static_cast<int>(channel) + 1) * 16;
            EXPECT_EQ(top[0], c.invert ? first : 255 - first) << channel;
            EXPECT_EQ(top[2], c.invert ? last : 255 - last) << channel;
            EXPECT_EQ(bottom[1], c.invert ? 255 : 0) << channel;
            // Every channel file carries the same processing record.
            EXPECT_EQ(readProcessingRecord(names[channel]), "FINAL: IMAGES=2");
        }
        EXPECT_FALSE(std::filesystem::exists(path)) << "no combined file with separations";
    }
}

TEST_F(SaveTest, ExistingSeparationFileAsksAndNoOpensTheDialogAgain) {
    ImageEntry picture;
    ASSERT_TRUE(picture.create(2, 2, 24));
    const auto first = dir / "first.tif";
    const auto second = dir / "second.tif";
    // Only the green file of the first name exists, so exactly one question is expected, and it
    // names first-g.tif.
    std::ofstream(dir / "first-g.tif") << "old";
    ui.answers = {Answer::No};
    // Answering No to the replace question reopens the save dialog. The dialog then yields
    // second.tif, whose files don't exist, so the save goes ahead without asking again.
    ui.savePaths = {first, second};
    SaveRequest request;
    request.colorSeparations = true;
    request.resolutionPerInch = 100;
    EXPECT_EQ(savePicture(picture, request, ui), second);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text, (dir / "first-g.tif").string() + "\nDo you want to replace it?");
    EXPECT_EQ(ui.questions[0].title, "File Exists");
    ASSERT_EQ(ui.saveDialogs.size(), 2u);
    EXPECT_FALSE(ui.saveDialogs[0].overwritePrompt) << "separations ask for themselves";
    // Declining leaves the old file's bytes untouched.
    EXPECT_EQ(testing::readBytes(dir / "first-g.tif"), "old");
    EXPECT_TRUE(std::filesystem::exists(dir / "second-b.tif"));

    // With no save path queued, the dialog returns nothing and savePicture fails.
    ScriptedUi cancelling;
    EXPECT_FALSE(savePicture(picture, SaveRequest{}, cancelling));
    EXPECT_EQ(picture.error, 0) << "Cancel is not an error";
}

// A set of separation files replaces the old set only when every file of it is complete:
// a disk that fills while the set is written leaves every old file as it was and no
// other file beside them.
TEST_F(SaveTest, SeparationSetOnAFullDiskKeepsTheOldSet) {
    for (const int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        TempDir folder;
        const auto path = folder / "print.tif";
        const auto names = separationFileNames(path, bits == 32);
        // Each old file gets distinct contents so that any replaced file shows.
        for (const auto& name : names)
            std::ofstream(name) << "old " << name.filename().string();
        // Each uncompressed channel file of 400 x 300 pixels needs 120,000 bytes.
        const int code = child::run(
            [&] {
                ImageEntry picture;
                if (!picture.create(400, 300, bits)) return 10;
                SaveRequest request;
                request.path = path;
                request.resolutionPerInch = 100;
                request.colorSeparations = true;
                request.noCompression = true;
                ScriptedUi replacing;
                // Yes answers the replace question, so the save really tries to overwrite the old
                // set.
                replacing.answers = {Answer::Yes};
                return savePicture(picture, request, replacing) ? 11 : 0;
            },
            {30, 64 * 1024});
        EXPECT_EQ(code, 0) << "the save of a set that did not fit is a failure";
        for (const auto& name : names)
            EXPECT_TRUE(testing::readBytes(name) == "old " + name.filename().string()) << name << " replaced";
        // Only the old set may remain in the folder. One extra entry means a partial or temporary
        // file stayed behind.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
            ++files;
        EXPECT_EQ(files, names.size()) << "a temporary file was left";
    }
}

TEST_F(SaveTest, SingleTiffGoesThroughTheKitWithTitleAndRecord) {
    ImageEntry picture;
    ASSERT_TRUE(picture.create(4, 2, 24));
    // 0x0000FF at x 0 of DIB row 1 is the top-left pixel. Its low byte comes out as the first
    // sample, red, of scanline 0.
    picture.setPixel(0, 1, 0x0000FF);
    SaveRequest request;
    request.path = dir / "whole.tif";
    request.resolutionPerInch = 160;
    request.noCompression = true;
    // Mode 2 takes the title Grillex!, which the software tag shows with the version.
    request.modeFlags = 2;
    request.record = "FINAL: IMAGES=4 BOOST=1";
    ASSERT_EQ(savePicture(picture, request, ui), dir / "whole.tif");
    auto file = platform::TiffFile::open(dir / "whole.tif", "r");
    ASSERT_TRUE(file);
    const char* software = nullptr;
    std::uint16_t compression = 0;
    TIFFGetField(file.get(), TIFFTAG_SOFTWARE, &software);
    TIFFGetField(file.get(), TIFFTAG_COMPRESSION, &compression);
    EXPECT_STREQ(software, "Grillex! 4.3");
    EXPECT_EQ(compression, COMPRESSION_NONE);
    // One row is 4 pixels of 3 bytes.
    std::uint8_t row[12];
    ASSERT_EQ(TIFFReadScanline(file.get(), row, 0, 0), 1);
    EXPECT_EQ(row[0], 0xFF) << "top-left pixel red";
    // The first status text announces the save with the full path.
    EXPECT_EQ(ui.statuses.front(), "Saving file " + (dir / "whole.tif").string() + ".\nPlease Wait ...");
}

} // namespace
} // namespace lumivex
