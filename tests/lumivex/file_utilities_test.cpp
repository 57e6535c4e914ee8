// SPDX-License-Identifier: MIT
// The models of Adjust File and Resample File: choosing a file with or without a
// processing record, the values shown in inch and cm units, OK with its refusals and
// question, and the new size that follows a typed resolution.
#include "io/number_text.h"
#include "io/units.h"
#include "picture_fixtures.h"
#include "scripted_ui.h"
#include "session/file_utilities.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

// Starts from the default settings and changes only the display unit and the always-lpi flag,
// which is stored as 1 or 0.
SettingsRecord settingsIn(std::uint8_t unit, bool alwaysLpi = false) {
    SettingsRecord settings = SettingsRecord::defaults();
    settings.unit = unit;
    settings.alwaysLpi = alwaysLpi ? 1 : 0;
    return settings;
}

// Chooses `path` through one scripted open dialog and expects it to be taken without any message.
// On failure it returns an empty RecordedFile, so the calling test goes on and reports its own
// mismatches.
RecordedFile chosen(const std::filesystem::path& path, bool requireRecord = true) {
    ScriptedUi ui;
    ui.openPaths = {path};
    // The ids 198, 199 and 200 are the language strings checked in the first test: the open
    // filter, the refusal text and its title.
    auto file = chooseRecordedFile(198, 199, 200, requireRecord, ui);
    EXPECT_TRUE(file) << path;
    EXPECT_TRUE(ui.messages.empty());
    return file.value_or(RecordedFile{});
}

// Returns the processing record text that the record reader takes from the file.
std::string artistOf(const std::filesystem::path& path) {
    return readProcessingRecord(path);
}

TEST(ChooseRecordedFile, OffersTiffFilesAndRefusesAFileWithoutARecord) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto plain = testing::recordedTiff(dir / "plain.tif", "made by hand");
    ScriptedUi ui;
    // A nullopt entry answers the open dialog with Cancel; the next call gets the plain file.
    ui.openPaths = {std::nullopt, plain};
    EXPECT_FALSE(chooseRecordedFile(198, 199, 200, true, ui)) << "Cancel";
    EXPECT_TRUE(ui.messages.empty());
    // The file's text is no processing record, so with a record required it is refused with one
    // message, and the dialog was still opened a second time.
    EXPECT_FALSE(chooseRecordedFile(198, 199, 200, true, ui));
    ASSERT_EQ(ui.openDialogs.size(), 2u);
    EXPECT_EQ(ui.openDialogs[0].filter, LangString(198));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, LangString(199));
    EXPECT_EQ(ui.messages[0].title, LangString(200));
    // Resampling needs only the resolution.
    EXPECT_EQ(chosen(plain, false).inchData.xResolution, 240);
}

TEST(AdjustFileModel, ShowsTheFileInTheUnitOfTheSettings) {
    testing::quietPictureLibraries();
    const TempDir dir;
    // The fixture is 48 x 30 pixels at 240 dpi, as the resample test shows: 0.2 x 0.125 inch at 40
    // lpi.
    const auto path = testing::recordedTiff(dir / "print.tif", "FINAL: IMAGES=3 BOOST=2 LPI=40");
    using namespace ids::adjustFile;
    struct Case {
        SettingsRecord settings;
        const char* width;
        const char* height;
        const char* lineScreen;
    };
    // For cm, 0.2 x 2.54 = 0.508, 0.125 x 2.54 = 0.3175 and 40 / 2.54 = 15.748 lpcm. With
    // always-lpi the sizes stay in cm but the line screen stays at 40.
    const Case cases[] = {
        {settingsIn(kUnitInch), "0.2", "0.125", "40"},
        {settingsIn(kUnitCm), "0.508", "0.3175", "15.748"},
        {settingsIn(kUnitCm, true), "0.508", "0.3175", "40"},
    };
    // Every case reads the same unchanged file, because showing it writes nothing.
    for (const Case& c : cases) {
        const AdjustFileModel model(chosen(path), c.settings);
        EXPECT_EQ(model.text(kFileName), path.string());
        EXPECT_EQ(model.text(kWidth), c.width);
        EXPECT_EQ(model.text(kHeight), c.height);
        EXPECT_EQ(model.text(kLineScreen), c.lineScreen);
        // The editable new line screen starts out equal to the file's current one.
        EXPECT_EQ(model.text(kNewLineScreen), c.lineScreen);
    }
}

TEST(AdjustFileModel, FortyOneTypedInEachUnitWritesFortyOneLinesPerInch) {
    testing::quietPictureLibraries();
    const TempDir dir;
    struct Case {
        SettingsRecord settings;
        const char* typed;
        const char* unit;
        double lengthScale;
    };
    // 16.14173228346 lpcm x 2.54 gives 41 lpi. The always-lpi case types 41 directly even though
    // its unit is cm.
    const Case cases[] = {
        {settingsIn(kUnitInch), "41", "inch", 1},
        {settingsIn(kUnitCm), "16.14173228346", "cm", 2.54},
        {settingsIn(kUnitCm, true), "41", "cm", 2.54},
    };
    for (const Case& c : cases) {
        // The file is written again each round, because the previous case re-labelled it as ADJ.
        const auto path = testing::recordedTiff(dir / "print.tif", "FINAL: IMAGES=3 BOOST=2 LPI=40");
        const AdjustFileModel model(chosen(path), c.settings);
        ScriptedUi ui;
        // Yes answers the single confirmation question, which lets the file be re-labelled.
        ui.answers = {Answer::Yes};
        EXPECT_TRUE(model.done(c.typed, ui).close);
        ASSERT_EQ(ui.questions.size(), 1u);
        EXPECT_EQ(ui.questions[0].text, LangString(101));
        EXPECT_EQ(ui.questions[0].title, LangString(100));
        // The record becomes ADJ with LPI=41, and the size shrinks by 41 / 40 = 1.025 in the
        // settings' unit. For inch, X = 0.2 / 1.025 ≈ 0.195; for cm, it is 0.508 / 1.025.
        EXPECT_EQ(artistOf(path),
                  "ADJ: IMAGES=3 BOOST=2 LPI=41 X=" + formatNumber(0.2 * c.lengthScale / 1.025) + c.unit +
                      " Y=" + formatNumber(0.125 * c.lengthScale / 1.025) + c.unit)
            << c.typed;
    }
}

TEST(AdjustFileModel, RefusalsAndNoKeepTheDialogOpenAndTheFileAsItWas) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto path = testing::recordedTiff(dir / "print.tif", "FINAL: IMAGES=3 BOOST=2 LPI=40");
    // The bytes before any OK, used to prove that no case writes to the file.
    const auto before = testing::readBytes(path);
    const AdjustFileModel model(chosen(path), settingsIn(kUnitInch));
    struct Case {
        const char* typed;
        std::size_t messages;
        std::size_t questions;
    };
    // "forty" is no number and "35" is refused; each gets one message and no question. "41" is
    // taken and asked about, and No then declines it.
    for (const Case& c : {Case{"forty", 1, 0}, Case{"35", 1, 0}, Case{"41", 0, 1}}) {
        ScriptedUi ui;
        // Only the "41" case reaches the question, so only it uses this No.
        ui.answers = {Answer::No};
        const FileDialogDone outcome = model.done(c.typed, ui);
        EXPECT_FALSE(outcome.close) << c.typed;
        // In every case the dialog stays open and focus goes back to the new line screen field.
        EXPECT_EQ(outcome.focus, ids::adjustFile::kNewLineScreen);
        EXPECT_EQ(ui.messages.size(), c.messages) << c.typed;
        EXPECT_EQ(ui.questions.size(), c.questions) << c.typed;
        EXPECT_EQ(testing::readBytes(path), before) << c.typed;
    }
}

TEST(ResampleFileModel, ShowsTheFileAndTheSizeOfATypedResolution) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto path = testing::recordedTiff(dir / "print.tif", "FINAL: IMAGES=3 BOOST=2 LPI=40");
    using namespace ids::resampleFile;
    // No record is required, and the model is not const because editResolution changes its new
    // size.
    ResampleFileModel model(chosen(path, false), settingsIn(kUnitCm));
    // The sizes are in pixels, so the cm unit of the settings does not change them.
    EXPECT_EQ(model.text(kWidth), "48");
    EXPECT_EQ(model.text(kHeight), "30");
    EXPECT_EQ(model.text(kResolution), "240");
    // A resolution of 0 or text that is no number leaves the new size blank instead of showing a
    // value.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"300", "60", "37"}, // 48 / 240 x 300, and 37.5 + 0.4999 rounds down
        {"240", "48", "30"},
        {"0", "", ""},
        {"fast", "", ""},
    };
    for (const auto& [typed, width, height] : cases) {
        // Each edit recomputes the new width and height from the original 48 x 30 at 240.
        model.editResolution(typed);
        EXPECT_EQ(model.text(kNewWidth), width) << typed;
        EXPECT_EQ(model.text(kNewHeight), height) << typed;
    }
}

TEST(ResampleFileModel, OkWritesWhereTheSaveDialogSaysWithTheRecord) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto path = testing::recordedTiff(dir / "print.tif", "FINAL: IMAGES=3 BOOST=2 LPI=40");
    const ResampleFileModel model(chosen(path, false), settingsIn(kUnitInch));

    // At 5 dpi the new size is 48 x 5 / 240 = 1 by 30 x 5 / 240 = 0.625, which rounds to 1. It is
    // refused with a message that names 1 x 1, before any save dialog.
    ScriptedUi tiny;
    EXPECT_FALSE(model.done("5", tiny));
    EXPECT_TRUE(tiny.saveDialogs.empty()) << "refused before asking for the output";
    ASSERT_EQ(tiny.messages.size(), 1u);
    EXPECT_EQ(tiny.messages[0].text, LangFormat(932, {"1", "1"}));

    // With no save path scripted, the save dialog is cancelled and done returns nothing.
    ScriptedUi cancelled;
    EXPECT_FALSE(model.done("300", cancelled));
    ASSERT_EQ(cancelled.saveDialogs.size(), 1u);
    EXPECT_EQ(cancelled.saveDialogs[0].filter, LangString(106));
    EXPECT_EQ(cancelled.saveDialogs[0].defaultExtension, "tif");

    ScriptedUi ui;
    ui.savePaths = {dir / "out.tif"};
    // done only describes the output. The resampling itself happens in run, which is called
    // separately.
    const auto output = model.done("300", ui);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->path, dir / "out.tif");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.tif")) << "written by run(), once the dialog is closed";
    // The run writes the file and shows exactly one progress window.
    EXPECT_TRUE(model.run(*output, ui));
    EXPECT_EQ(ui.progressShown.size(), 1u);
    const auto data = readProcessingData(dir / "out.tif", true, false);
    ASSERT_TRUE(data);
    // At 300 dpi the output is 60 x 37, and the processing record is copied over unchanged.
    EXPECT_EQ(data->imageWidth, 60);
    EXPECT_EQ(data->imageHeight, 37);
    EXPECT_FLOAT_EQ(data->xResolution, 300);
    EXPECT_EQ(data->record, "FINAL: IMAGES=3 BOOST=2 LPI=40");
}

} // namespace
} // namespace lumivex
