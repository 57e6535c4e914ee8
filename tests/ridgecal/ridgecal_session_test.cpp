// SPDX-License-Identifier: MIT
// The current form's dialog logic with a scripted person: settings, lists, colour,
// compression and the Generate flow.
#include "ridgecal_session.h"
#include "test_support.h"

#include <platform/ini_file.h>

namespace ridgecal {
namespace {

using fixtures::ScriptedUi;
using fixtures::TempFolder;

// Records what the flow hands the renderer instead of drawing.
struct RecordingRenderer {
    // Holds one entry per renderer call, in call order, with the parameters and the path the flow
    // chose.
    std::vector<std::pair<LpiTestParams, std::filesystem::path>> calls;
    PitchTestRenderer renderer() {
        // The lambda captures this, so the recorder must outlive any session given the renderer.
        // Returning true reports success without drawing anything.
        return [this](const LpiTestParams& p, const std::filesystem::path& path, LpiTestCallbacks&) {
            calls.emplace_back(p, path);
            return true;
        };
    }
};

// This runs the real renderer from the first-start defaults, through the file dialog, to a TIFF on
// disk.
TEST(RidgecalSession, FirstStartShowsTheDefaultsAndGeneratesTheKnownPicture) {
    TempFolder folder;
    ScriptedUi ui;
    RidgecalSession session(ui, RidgecalStorage::inFolder(folder.path()));
    session.start();
    const std::pair<int, const char*> edits[] = {{ids::kStartLpi, "60"},        {ids::kStepLpi, "0.1"},
                                                 {ids::kStripWidth, "10"},      {ids::kStripHeight, "1"},
                                                 {ids::kGaps, "0.1"},           {ids::kStripNumber, "10"},
                                                 {ids::kPrintResolution, "300"}};
    for (const auto& [id, text] : edits)
        EXPECT_EQ(ui.editText(id), text) << id;
    EXPECT_EQ(ui.listPosition(ids::kBackgroundList), 0);
    EXPECT_EQ(ui.listPosition(ids::kStripsList), 0);
    EXPECT_EQ(ui.listPosition(ids::kScalingList), 0);
    EXPECT_EQ(ui.listPosition(ids::kCompressionList), 1); // LZW
    // Compression value 5 is the one that goes with list position 1 in CompressionListPosition.
    EXPECT_EQ(session.compression(), 5u);
    EXPECT_EQ(ui.swatchColour(ids::kColourButton), kWhiteValue);
    EXPECT_EQ(ui.shownBitmap(ids::kStripsPicture), ids::kThinLinesBitmap);
    // start() sets the status once, to an empty string.
    EXPECT_EQ(ui.statuses, std::vector<std::string>{""});

    // The answer has no extension; generate() appends ".tif", which is why the file read back is
    // out.tif.
    ui.fileAnswers.push_back((folder / "out").string());
    EXPECT_TRUE(session.generate());
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].title, "Save bitmap");
    EXPECT_EQ(ui.fileRequests[0].filterName, "TIFF files");
    EXPECT_EQ(ui.fileRequests[0].patterns, "*.tif");
    const auto t = fixtures::ReadTiff(folder / "out.tif");
    ASSERT_TRUE(t.ok);
    // The sizes come from the default settings at 300 dpi, rounded half away from zero: 10 cm wide
    // is 1181.1 pixels, so 1181. Each 1 cm strip is 118.1, so 118 rows, and each 0.1 cm gap is
    // 11.8, so 12 rows. Ten bands of 130 rows give 1300.
    EXPECT_EQ(t.width, 1181u);
    EXPECT_EQ(t.height, 1300u);
    EXPECT_EQ(t.strips, 10u);
    EXPECT_EQ(t.bitsPerSample, 8);
    // A White background with Bilinear scaling gives a grey picture: one 8-bit sample per pixel.
    EXPECT_EQ(t.samplesPerPixel, 1);
    EXPECT_TRUE(ui.messages.empty());
    // Generate is disabled while the flow pumps UI events during rendering, and enabled again once
    // it ends with status "Ready".
    EXPECT_FALSE(ui.generateEnabledDuringPumps);
    EXPECT_GT(ui.pumps, 0);
    EXPECT_TRUE(ui.isEnabled(ids::kGenerate));
    EXPECT_EQ(ui.statuses.back(), "Ready");
}

// The typed name is used as it stands and ".tif" is appended even when the name already ends in
// it. A cancelled dialog (nullopt) or an empty answer calls no renderer and shows no message, and
// Generate stays enabled.
TEST(RidgecalSession, ChosenNameGetsTifAppendedAsItStands) {
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"test", "test.tif"},
        {"test.tif", "test.tif.tif"},
        {"a.b/c", "a.b/c.tif"},
        {std::nullopt, std::nullopt},
        {"", std::nullopt}};
    for (const auto& [answer, written] : cases) {
        TempFolder folder;
        ScriptedUi ui;
        RecordingRenderer recorder;
        RidgecalSession session(ui, RidgecalStorage::inFolder(folder.path()), recorder.renderer());
        session.start();
        ui.fileAnswers.push_back(answer);
        session.generate();
        if (written) {
            ASSERT_EQ(recorder.calls.size(), 1u);
            EXPECT_EQ(recorder.calls[0].second, *written);
        } else {
            EXPECT_TRUE(recorder.calls.empty());
        }
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(ui.isEnabled(ids::kGenerate));
    }
}

TEST(RidgecalSession, StoredCompressionOutsideTheListSelectsNoneButStaysInForce) {
    struct Case {
        std::optional<int> stored;
        int position;
        std::uint32_t used;
    };
    // List positions 0 to 3 hold values 1, 5, 32946 and 32773. With nothing stored, 5 is used at
    // position 1. A stored 7 matches no entry, so the list shows position 0, yet 7 is still what
    // reaches the renderer.
    for (const Case c : {Case{std::nullopt, 1, 5}, Case{1, 0, 1}, Case{32946, 2, 32946},
                         Case{32773, 3, 32773}, Case{7, 0, 7}}) {
        TempFolder folder;
        const auto storage = RidgecalStorage::inFolder(folder.path());
        if (c.stored) StoreCompression(storage, static_cast<std::uint32_t>(*c.stored));
        ScriptedUi ui;
        RecordingRenderer recorder;
        RidgecalSession session(ui, storage, recorder.renderer());
        session.start();
        EXPECT_EQ(ui.listPosition(ids::kCompressionList), c.position);
        ui.fileAnswers.push_back((folder / "a").string());
        session.generate();
        ASSERT_EQ(recorder.calls.size(), 1u);
        EXPECT_EQ(recorder.calls[0].first.compression, c.used);
    }
}

// Starting from a stored 7 shows that each compressionChosen() call overwrites the stored value
// with the one at the new list position.
TEST(RidgecalSession, ChangingTheCompressionListStoresTheValueAtOnce) {
    TempFolder folder;
    const auto storage = RidgecalStorage::inFolder(folder.path());
    StoreCompression(storage, 7);
    ScriptedUi ui;
    RidgecalSession session(ui, storage);
    session.start();
    for (const auto& [position, value] : {std::pair{2, 32946u}, std::pair{3, 32773u}, std::pair{0, 1u}}) {
        ui.setListPosition(ids::kCompressionList, position);
        session.compressionChosen();
        EXPECT_EQ(session.compression(), value);
        EXPECT_EQ(LoadCompression(storage), value);
    }
}

TEST(RidgecalSession, PickingAColourSwitchesToCustomAndWritesTheColourAtOnce) {
    TempFolder folder;
    const auto storage = RidgecalStorage::inFolder(folder.path());
    ScriptedUi ui;
    RecordingRenderer recorder;
    RidgecalSession session(ui, storage, recorder.renderer());
    session.start();
    // Cancelling the colour dialog leaves the list alone and writes nothing, so no settings file
    // exists yet.
    ui.colourAnswers.push_back(std::nullopt); // cancelled: nothing changes
    session.colourButtonClicked();
    EXPECT_EQ(ui.listPosition(ids::kBackgroundList), 0);
    EXPECT_FALSE(std::filesystem::exists(storage.settingsWrite));

    ui.colourAnswers.push_back(ColourValue{0x123456});
    session.colourButtonClicked();
    EXPECT_EQ(ui.listPosition(ids::kBackgroundList), 2);
    EXPECT_EQ(ui.swatchColour(ids::kColourButton), 0x123456u);
    // 0x123456 is 1193046. Because no file existed, the section holds only this key.
    EXPECT_EQ(fixtures::FileBytes(storage.settingsWrite), "[Project file]\r\nBgColorValue=1193046\r\n");

    ui.fileAnswers.push_back((folder / "a").string());
    session.generate();
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].first.background, Background::Custom);
    // The renderer gets the stored value with its low byte as red and its third byte as blue:
    // 0x123456 becomes red 0x56, green 0x34, blue 0x12.
    EXPECT_EQ(recorder.calls[0].first.backgroundColour, (Rgb{0x56, 0x34, 0x12}));
}

TEST(RidgecalSession, BackgroundListShowsWhiteGreenOrTheCustomColourReadAgain) {
    TempFolder folder;
    const auto storage = RidgecalStorage::inFolder(folder.path());
    ScriptedUi ui;
    RidgecalSession session(ui, storage);
    session.start();
    // The colour is stored after start(). Choosing position 2 later still shows 65280 in the
    // swatch, so backgroundChosen() reads the colour again from settingsRead.
    StoreCustomColour(storage.settingsRead, storage.settingsWrite,
                      65280); // written by another copy meanwhile
    for (const auto& [position, swatch] :
         {std::pair{1, kGreenValue}, std::pair{2, 65280u}, std::pair{0, kWhiteValue}}) {
        ui.setListPosition(ids::kBackgroundList, position);
        session.backgroundChosen();
        EXPECT_EQ(ui.swatchColour(ids::kColourButton), swatch);
    }
    // Strips position 1 shows the thick-lines picture.
    ui.setListPosition(ids::kStripsList, 1);
    session.stripsChosen();
    EXPECT_EQ(ui.shownBitmap(ids::kStripsPicture), ids::kThickLinesBitmap);
}

// A resolution of 100 is refused before any file dialog opens. The message is shown while Generate
// is disabled, and Generate is usable again afterwards, so a second attempt with 300 renders.
TEST(RidgecalSession, ResolutionMessageLeavesGenerateUsable) {
    TempFolder folder;
    ScriptedUi ui;
    RecordingRenderer recorder;
    RidgecalSession session(ui, RidgecalStorage::inFolder(folder.path()), recorder.renderer());
    session.start();
    ui.setEditText(ids::kPrintResolution, "100");
    EXPECT_FALSE(session.generate());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Print Resolution is too small"});
    EXPECT_EQ(ui.generateEnabledAtMessage, std::vector<bool>{false});
    EXPECT_TRUE(ui.fileRequests.empty());
    EXPECT_TRUE(ui.isEnabled(ids::kGenerate));

    ui.setEditText(ids::kPrintResolution, "300");
    ui.fileAnswers.push_back((folder / "a").string());
    EXPECT_TRUE(session.generate());
    EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST(RidgecalSession, EditsAreReadAsLeadingNumbers) {
    struct Case {
        const char* gap;
        const char* count;
        double gapCm;
        int strips;
    };
    // Each edit is read from its leading number. "abc" and "" give 0, "0.25cm" gives 0.25, and "
    // 1e-1" skips the space and reads the exponent, giving 0.1. The strip count is cut toward
    // zero: "3.9" gives 3 and "-2.5" gives -2.
    for (const Case c : {Case{"abc", "10", 0, 10}, Case{"0.25cm", "3.9", 0.25, 3},
                         Case{" 1e-1", "-2.5", 0.1, -2}, Case{"", "", 0, 0}}) {
        TempFolder folder;
        ScriptedUi ui;
        RidgecalSession session(ui, RidgecalStorage::inFolder(folder.path()));
        session.start();
        ui.setEditText(ids::kGaps, c.gap);
        ui.setEditText(ids::kStripNumber, c.count);
        const LpiTestParams p = ReadRidgecalInputs(ui, 0, 5);
        EXPECT_DOUBLE_EQ(p.gapCm, c.gapCm) << c.gap;
        EXPECT_EQ(p.stripCount, c.strips) << c.count;
    }
}

TEST(RidgecalSession, SettingsAreWrittenWholeInKeyOrderAndKeepTheCustomColour) {
    TempFolder folder;
    const auto storage = RidgecalStorage::inFolder(folder.path());
    ScriptedUi ui;
    RidgecalSession session(ui, storage);
    session.start();
    // The custom colour is set before the background is switched to Green. It must survive into
    // the saved section as BgColorValue=255 even though Green is showing.
    session.customColourChosen(255);
    ui.setListPosition(ids::kBackgroundList, 1); // Green showing when the dialog closes
    session.backgroundChosen();
    ui.setListPosition(ids::kScalingList, 1);
    // Gaps is stored as the raw edit text ("no gap"), not as its parsed value of 0, and a new
    // session shows that same text again.
    ui.setEditText(ids::kGaps, "no gap");
    ui.setEditText(ids::kStripNumber, "12");
    session.saveSettings();
    EXPECT_EQ(fixtures::FileBytes(storage.settingsWrite),
              "[Project "
              "file]\r\nBgColor=1\r\nScaling=1\r\nStripes=0\r\nBgColorValue=255\r\nWidth=10\r\nHeight=1\r\n"
              "StepLpi=0.1\r\nGaps=no gap\r\nStartLpi=60\r\nPrintResolution=300\r\nStripNumber=12\r\n");

    ScriptedUi again;
    RidgecalSession reopened(again, storage);
    reopened.start();
    EXPECT_EQ(again.listPosition(ids::kBackgroundList), 1);
    EXPECT_EQ(again.editText(ids::kGaps), "no gap");
    // Choosing Custom in the new session shows the colour kept from before, 255.
    again.setListPosition(ids::kBackgroundList, 2);
    reopened.backgroundChosen();
    EXPECT_EQ(again.swatchColour(ids::kColourButton), 255u);
}

TEST(RidgecalSession, ListPositionsTheListsDoNotHaveSelectTheFirstEntry) {
    TempFolder folder;
    const auto storage = RidgecalStorage::inFolder(folder.path());
    // BgColor=7 and Scaling=-1 lie outside their lists, so both lists fall back to position 0.
    // Stripes=1 is valid, so it selects the thick lines and their picture.
    ASSERT_TRUE(platform::writeFileAtomically(storage.settingsWrite,
                                              "[Project file]\r\nBgColor=7\r\nScaling=-1\r\nStripes=1\r\n"));
    ScriptedUi ui;
    RidgecalSession session(ui, storage);
    session.start();
    EXPECT_EQ(ui.listPosition(ids::kBackgroundList), 0);
    EXPECT_EQ(ui.listPosition(ids::kScalingList), 0);
    EXPECT_EQ(ui.listPosition(ids::kStripsList), 1);
    EXPECT_EQ(ui.shownBitmap(ids::kStripsPicture), ids::kThickLinesBitmap);
}

} // namespace
} // namespace ridgecal
