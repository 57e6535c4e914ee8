// SPDX-License-Identifier: MIT
// The 1.0 form's dialog logic: first start, keys, Save with the format extension.
#include "ridgecal10_session.h"
#include "test_support.h"

#include <platform/ini_file.h>

namespace ridgecal {
namespace {

using fixtures::ScriptedUi;
using fixtures::TempFolder;

// With an empty folder there is no settings file, so start() shows the first-start values: Green,
// Bilinear and Thin checked, position 2 in the format list, and the usual edit texts.
TEST(Ridgecal10Session, FirstStartGivesGreenBilinearThinAndTheUsualSizes) {
    TempFolder folder;
    ScriptedUi ui;
    Ridgecal10Session session(ui, RidgecalStorage::inFolder(folder.path()));
    session.start();
    EXPECT_TRUE(ui.isChecked(ids::kGreenRadio));
    EXPECT_FALSE(ui.isChecked(ids::kWhiteRadio));
    EXPECT_TRUE(ui.isChecked(ids::kBilinearRadio));
    EXPECT_TRUE(ui.isChecked(ids::kThinRadio));
    EXPECT_EQ(ui.listPosition(ids::kFormatList), 2);
    const std::pair<int, const char*> edits[] = {{ids::kStartLpi, "60"},    {ids::kStepLpi, "0.1"},
                                                 {ids::kStripWidth, "10"},  {ids::kStripHeight, "1"},
                                                 {ids::kStripNumber, "10"}, {ids::kPrintResolution, "300"}};
    for (const auto& [id, text] : edits)
        EXPECT_EQ(ui.editText(id), text) << id;
}

// A section with only White and Width shows the rule that any missing key reads as 1. For the
// radios, 0 selects White, Bilinear or Thin and 1 selects Green, ByNeighbor or Thick, so White=0
// gives White while the absent Bilinear and Fifty give ByNeighbor and Thick.
TEST(Ridgecal10Session, MissingKeysReadAsOne) {
    TempFolder folder;
    const auto storage = RidgecalStorage::inFolder(folder.path());
    // The file is written at settingsWrite before the session is built, so start() must find it
    // through the same storage.
    ASSERT_TRUE(
        platform::writeFileAtomically(storage.settingsWrite, "[Project file]\r\nWhite=0\r\nWidth=12\r\n"));
    ScriptedUi ui;
    Ridgecal10Session session(ui, storage);
    session.start();
    EXPECT_TRUE(ui.isChecked(ids::kWhiteRadio));
    EXPECT_TRUE(ui.isChecked(ids::kByNeighborRadio));
    EXPECT_TRUE(ui.isChecked(ids::kThickRadio));
    EXPECT_EQ(ui.editText(ids::kStripWidth), "12");
    EXPECT_EQ(ui.editText(ids::kStartLpi), "1");
    EXPECT_EQ(ui.editText(ids::kPrintResolution), "1");
}

// The output path keeps the chosen folder and file stem but replaces any extension with the one
// for the format at that list position; position 2 gives ".TIF", and a dot in a folder name such
// as "d.x" is not taken as an extension.
TEST(Ridgecal10Session, SaveWritesUnderTheChosenNameWithTheFormatExtension) {
    EXPECT_EQ(Ridgecal10OutputPath("/d/pic.png", 2), "/d/pic.TIF");
    EXPECT_EQ(Ridgecal10OutputPath("/d/pic", 2), "/d/pic.TIF");
    EXPECT_EQ(Ridgecal10OutputPath("/d.x/pic.tif", 2), "/d.x/pic.TIF");

    TempFolder folder;
    ScriptedUi ui;
    Ridgecal10Session session(ui, RidgecalStorage::inFolder(folder.path()));
    session.start();
    // The person answers "pic.png", but the picture is written as pic.TIF because the format list
    // is still at its first-start position 2.
    ui.fileAnswers.push_back((folder / "pic.png").string());
    EXPECT_TRUE(session.save());
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].filterName, "Image files");
    EXPECT_EQ(ui.fileRequests[0].patterns, "*.bmp;*.png;*.tif;*.jpg");
    const auto t = fixtures::ReadTiff(folder / "pic.TIF");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.width, 1181u);
    // The picture has three samples per pixel because the first-start background is Green, which
    // needs RGB.
    EXPECT_EQ(t.height, 1180u); // ten strips of 118 rows, no gaps
    EXPECT_EQ(t.samplesPerPixel, 3);
    EXPECT_TRUE(ui.generateEnabledDuringPumps); // the Save button stays enabled in this form
}

// saveSettings writes the whole section again, with CRLF endings and keys in a fixed order.
// Checking White and Thick stores White=0, Bilinear=0 and Fifty=1.
TEST(Ridgecal10Session, SettingsAreWrittenWholeInKeyOrder) {
    TempFolder folder;
    const auto storage = RidgecalStorage::inFolder(folder.path());
    ScriptedUi ui;
    Ridgecal10Session session(ui, storage);
    session.start();
    ui.setChecked(ids::kWhiteRadio, true);
    ui.setChecked(ids::kThickRadio, true);
    ui.setEditText(ids::kStripNumber, "4");
    session.saveSettings();
    EXPECT_EQ(fixtures::FileBytes(storage.settingsWrite),
              "[Project file]\r\nWhite=0\r\nBilinear=0\r\nFifty=1\r\nWidth=10\r\nHeight=1\r\nStepLpi=0.1\r\n"
              "StartLpi=60\r\nPrintResolution=300\r\nStripNumber=4\r\n");
}

} // namespace
} // namespace ridgecal
