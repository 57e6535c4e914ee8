// SPDX-License-Identifier: MIT
// The Adjust File and Resample File windows on the offscreen platform: their fields and
// names, OK that re-labels or resamples the file, the new size following the typed
// resolution, the menu commands that choose the file first, and German captions.
#include "io/language.h"
#include "picture_fixtures.h"
#include "platform/paths.h"
#include "qt_application.h"
#include "scripted_ui.h"
#include "session/control_ids.h"
#include "ui/file_utility_dialogs.h"
#include "ui/main_window.h"

#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using testing::control;
using testing::ScriptedUi;
using testing::TempDir;
using testing::whenModal;

using FileUtilityDialogsTest = testing::QtApplicationTest;

std::filesystem::path writeRecorded(const std::filesystem::path& path) {
    testing::TiffSpec spec;
    spec.width = 48;
    spec.height = 30;
    spec.photometric = PHOTOMETRIC_MINISBLACK;
    spec.artist = "FINAL: IMAGES=3 BOOST=2 LPI=40";
    spec.xResolution = spec.yResolution = 240;
    EXPECT_TRUE(testing::writeTiff(
        path, spec, std::vector<std::vector<std::uint8_t>>(30, std::vector<std::uint8_t>(48, 9))));
    return path;
}

RecordedFile recorded(const std::filesystem::path& path) {
    auto data = readProcessingData(path, true, false);
    EXPECT_TRUE(data);
    return {path, data.value_or(ProcessingData{})};
}

QString shown(QDialog& dialog, int id) {
    return control<QLineEdit>(dialog, id)->text();
}

QString labelOf(QDialog& dialog, int id) {
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("lbl%1").arg(id));
    EXPECT_NE(label, nullptr) << id;
    return label ? label->text() : QString();
}

TEST_F(FileUtilityDialogsTest, AdjustFileShowsTheFileAndReLabelsItOnOk) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto path = writeRecorded(dir / "print.tif");
    using namespace ids::adjustFile;
    SettingsRecord settings = SettingsRecord::defaults();
    settings.unit = kUnitCm;
    ScriptedUi ui;
    AdjustFileDialog dialog(nullptr, AdjustFileModel(recorded(path), settings), ui);
    EXPECT_EQ(dialog.objectName(), "dlg164");
    EXPECT_EQ(dialog.windowTitle(), "Adjust File");
    testing::expectControlsNamed(dialog, 6);
    EXPECT_EQ(shown(dialog, kFileName).toStdString(), path.string());
    EXPECT_EQ(shown(dialog, kWidth), "0.508");
    EXPECT_EQ(shown(dialog, kHeight), "0.3175");
    EXPECT_EQ(shown(dialog, kLineScreen), "15.748");
    EXPECT_TRUE(control<QLineEdit>(dialog, kLineScreen)->isReadOnly());
    EXPECT_EQ(labelOf(dialog, kWidth), "Width (cm):");
    EXPECT_EQ(labelOf(dialog, kNewLineScreen), "&Line Screen (lpcm):");
    EXPECT_EQ(control<QLineEdit>(dialog, kNewLineScreen)->accessibleName(), "Line Screen (lpcm)");

    // A refused line screen keeps the dialog open; Yes to the question re-labels the file.
    control<QLineEdit>(dialog, kNewLineScreen)->setText("3");
    control(dialog, 1)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(ui.messages.size(), 1u);
    control<QLineEdit>(dialog, kNewLineScreen)->setText("16.14173228346");
    ui.answers = {Answer::Yes};
    control(dialog, 1)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(readProcessingRecord(path).rfind("ADJ: IMAGES=3 BOOST=2 LPI=41 X=", 0), 0u);
}

TEST_F(FileUtilityDialogsTest, ResampleFileShowsTheNewSizeAndWritesTheOutput) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto path = writeRecorded(dir / "print.tif");
    using namespace ids::resampleFile;
    ScriptedUi ui;
    ResampleFileDialog dialog(nullptr, ResampleFileModel(recorded(path), SettingsRecord::defaults()), ui);
    EXPECT_EQ(dialog.objectName(), "dlg165");
    EXPECT_EQ(dialog.windowTitle(), "Resample File");
    testing::expectControlsNamed(dialog, 8);
    EXPECT_EQ(shown(dialog, kWidth), "48");
    EXPECT_EQ(shown(dialog, kResolution), "240");
    EXPECT_EQ(shown(dialog, kNewResolution), "240");
    EXPECT_EQ(shown(dialog, kNewWidth), "48");
    control<QLineEdit>(dialog, kNewResolution)->setText("300");
    EXPECT_EQ(shown(dialog, kNewWidth), "60");
    EXPECT_EQ(shown(dialog, kNewHeight), "37");
    EXPECT_EQ(control<QLineEdit>(dialog, kNewWidth)->accessibleName(), "New Width (pixels)");

    ui.savePaths = {dir / "out.tif"};
    control(dialog, 1)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_TRUE(dialog.output());
    EXPECT_EQ(dialog.output()->path, dir / "out.tif");
    EXPECT_DOUBLE_EQ(dialog.output()->resolution, 300);
}

TEST_F(FileUtilityDialogsTest, TheMenuCommandsChooseTheFileFirst) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto path = writeRecorded(dir / "print.tif");
    ScriptedUi ui;
    MainDialogModel model(Session{});
    MainWindow window(model, ui);
    EXPECT_FALSE(window.menuAction(ids::kAdjustFile)->isEnabled()) << "nothing registered yet";
    registerFileUtilityCommands(window);
    ASSERT_TRUE(window.menuAction(ids::kAdjustFile)->isEnabled());
    ASSERT_TRUE(window.menuAction(ids::kResampleFile)->isEnabled());

    ui.openPaths = {std::nullopt};
    window.menuAction(ids::kAdjustFile)->trigger();
    ASSERT_EQ(ui.openDialogs.size(), 1u);
    EXPECT_EQ(ui.openDialogs[0].filter, LangString(198));

    QString adjustShown, resampleShown;
    whenModal<AdjustFileDialog>([&](AdjustFileDialog& dialog) {
        adjustShown = shown(dialog, ids::adjustFile::kLineScreen);
        dialog.reject();
    });
    ui.openPaths = {path};
    window.menuAction(ids::kAdjustFile)->trigger();
    EXPECT_EQ(adjustShown, "40");

    // OK closes the dialog first; the progress window of the run then stands alone.
    whenModal<ResampleFileDialog>([&](ResampleFileDialog& dialog) {
        resampleShown = shown(dialog, ids::resampleFile::kResolution);
        control<QLineEdit>(dialog, ids::resampleFile::kNewResolution)->setText("300");
        control(dialog, 1)->click();
    });
    ui.openPaths = {path};
    ui.savePaths = {dir / "out.tif"};
    window.menuAction(ids::kResampleFile)->trigger();
    EXPECT_EQ(resampleShown, "240");
    EXPECT_EQ(ui.openDialogs.back().filter, LangString(201));
    ASSERT_EQ(ui.progressShown.size(), 1u);
    EXPECT_EQ(ui.progressShown[0].kind, ProgressKind::Rows);
    const auto out = readProcessingData(dir / "out.tif", true, false);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->imageWidth, 60);
}

TEST_F(FileUtilityDialogsTest, SpeaksGermanWithTheGermanLibrary) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto path = writeRecorded(dir / "print.tif");
    TempDir folder;
    std::filesystem::copy_file(platform::programDir() / "Lumivex_lang_de.so", folder / kLanguageLibraryName);
    platform::setProgramDirOverride(folder.path());
    ScriptedUi ui;
    ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded);
    {
        AdjustFileDialog adjust(nullptr, AdjustFileModel(recorded(path), SettingsRecord::defaults()), ui);
        EXPECT_EQ(adjust.windowTitle(), "Datei anpassen");
        EXPECT_EQ(labelOf(adjust, ids::adjustFile::kNewLineScreen), "&Rasterweite (lpi):");
        EXPECT_EQ(control(adjust, 2)->text(), "Abbrechen");
        ResampleFileDialog resample(nullptr, ResampleFileModel(recorded(path), SettingsRecord::defaults()),
                                    ui);
        EXPECT_EQ(resample.windowTitle(), "Datei neu berechnen");
        EXPECT_EQ(labelOf(resample, ids::resampleFile::kNewHeight), "Neue Höhe (Pixel):");
    }
    unloadLanguageLibrary();
    platform::setProgramDirOverride({});
}

} // namespace
} // namespace lumivex
