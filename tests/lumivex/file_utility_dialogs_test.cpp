// SPDX-License-Identifier: MIT
// The Print File, Adjust File and Resample File windows on the offscreen platform: their
// fields and names, Print that prints at the typed line screen, OK that re-labels or
// resamples the file, the sizes following what is typed, the menu commands that choose
// the file first, Print of the last result with the window busy, and German captions.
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
#include <QRadioButton>

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using testing::control;
using testing::ScriptedUi;
using testing::TempDir;
using testing::whenModal;

using FileUtilityDialogsTest = testing::QtApplicationTest;

// Writes a 48 x 30 grey TIFF with every pixel 9 at 240 dpi and a FINAL record: 0.2 x 0.125 inch at
// 40 lpi.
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

// Reads the file's processing data and pairs it with the path, so a dialog can be built without
// the file chooser. Failed reads give empty data.
RecordedFile recorded(const std::filesystem::path& path) {
    auto data = readProcessingData(path, true, false);
    EXPECT_TRUE(data);
    return {path, data.value_or(ProcessingData{})};
}

// Text of the line edit that has control id `id`.
QString shown(QDialog& dialog, int id) {
    return control<QLineEdit>(dialog, id)->text();
}

// Labels are found by the object name "lbl" followed by the control id. A missing label fails the
// check and yields empty text.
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
    // The model is built directly, so no open dialog is involved here.
    AdjustFileDialog dialog(nullptr, AdjustFileModel(recorded(path), settings), ui);
    EXPECT_EQ(dialog.objectName(), "dlg164");
    EXPECT_EQ(dialog.windowTitle(), "Adjust File");
    // Checks that the dialog's 6 controls carry their names.
    testing::expectControlsNamed(dialog, 6);
    EXPECT_EQ(shown(dialog, kFileName).toStdString(), path.string());
    EXPECT_EQ(shown(dialog, kWidth), "0.508");
    EXPECT_EQ(shown(dialog, kHeight), "0.3175");
    EXPECT_EQ(shown(dialog, kLineScreen), "15.748");
    // Only the new line screen can be edited; the current one is read-only.
    EXPECT_TRUE(control<QLineEdit>(dialog, kLineScreen)->isReadOnly());
    EXPECT_EQ(labelOf(dialog, kWidth), "Width (cm):");
    // The '&' marks the mnemonic in the label, and the accessible name drops it.
    EXPECT_EQ(labelOf(dialog, kNewLineScreen), "&Line Screen (lpcm):");
    EXPECT_EQ(control<QLineEdit>(dialog, kNewLineScreen)->accessibleName(), "Line Screen (lpcm)");

    // A refused line screen keeps the dialog open; Yes to the question re-labels the file.
    control<QLineEdit>(dialog, kNewLineScreen)->setText("3");
    // Control id 1 is the OK button. "3" is refused, so the dialog is not accepted; result() still
    // holds its starting value of Rejected.
    control(dialog, 1)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(ui.messages.size(), 1u);
    // 16.14173228346 lpcm is 41 lpi, so the file gets LPI=41.
    control<QLineEdit>(dialog, kNewLineScreen)->setText("16.14173228346");
    ui.answers = {Answer::Yes};
    control(dialog, 1)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // rfind at position 0 checks only the prefix, so the size part of the record is not compared.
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
    // Resample File has 8 named controls.
    testing::expectControlsNamed(dialog, 8);
    EXPECT_EQ(shown(dialog, kWidth), "48");
    EXPECT_EQ(shown(dialog, kResolution), "240");
    // The new resolution starts at the current 240, so the new width starts at 48.
    EXPECT_EQ(shown(dialog, kNewResolution), "240");
    EXPECT_EQ(shown(dialog, kNewWidth), "48");
    // setText fires the change signal, so the new size follows at once: 48 x 300 / 240 = 60, and
    // 37.5 rounds down to 37.
    control<QLineEdit>(dialog, kNewResolution)->setText("300");
    EXPECT_EQ(shown(dialog, kNewWidth), "60");
    EXPECT_EQ(shown(dialog, kNewHeight), "37");
    EXPECT_EQ(control<QLineEdit>(dialog, kNewWidth)->accessibleName(), "New Width (pixels)");

    ui.savePaths = {dir / "out.tif"};
    // OK with a scripted save path accepts the dialog and keeps the output for a later run instead
    // of writing it.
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
    // The menu actions stay disabled until the file utility commands are registered.
    EXPECT_FALSE(window.menuAction(ids::kAdjustFile)->isEnabled()) << "nothing registered yet";
    registerFileUtilityCommands(window);
    ASSERT_TRUE(window.menuAction(ids::kAdjustFile)->isEnabled());
    ASSERT_TRUE(window.menuAction(ids::kResampleFile)->isEnabled());

    // The first trigger cancels the open dialog, so no Adjust File dialog appears.
    ui.openPaths = {std::nullopt};
    window.menuAction(ids::kAdjustFile)->trigger();
    ASSERT_EQ(ui.openDialogs.size(), 1u);
    EXPECT_EQ(ui.openDialogs[0].filter, LangString(198));

    QString adjustShown, resampleShown;
    // The handler is set before the trigger that opens the modal dialog. It reads the shown line
    // screen and closes the dialog.
    whenModal<AdjustFileDialog>([&](AdjustFileDialog& dialog) {
        adjustShown = shown(dialog, ids::adjustFile::kLineScreen);
        dialog.reject();
    });
    ui.openPaths = {path};
    window.menuAction(ids::kAdjustFile)->trigger();
    // Default settings are in inches, so the file's own 40 lpi is shown.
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
    // Resample File opens with a different filter from Adjust File, because it does not need a
    // record.
    EXPECT_EQ(ui.openDialogs.back().filter, LangString(201));
    ASSERT_EQ(ui.progressShown.size(), 1u);
    // The run after the dialog reports progress by rows.
    EXPECT_EQ(ui.progressShown[0].kind, ProgressKind::Rows);
    const auto out = readProcessingData(dir / "out.tif", true, false);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->imageWidth, 60);
}

// A printer of 100 dpi that notes the size drawn and whether the window was usable meanwhile.
class NotingPrinter : public PrinterDevice {
public:
    // Filled in as the print proceeds. width and height keep only the target of the last band
    // drawn.
    struct Notes {
        std::string document;
        double width = 0, height = 0;
        bool windowEnabledWhileDrawing = true;
    };
    NotingPrinter(Notes& notes, QWidget* window) : notes_(notes), window_(window) {}
    bool beginDocument(const std::string& name) override {
        notes_.document = name;
        return true;
    }
    bool beginPage() override { return true; }
    // At 100 dots per inch, a length in inches maps to device units times 100.
    DeviceResolution resolution() const override { return {100, 100}; }
    // An 8 x 10 inch page at 100 dpi.
    DeviceSize printableSize() const override { return {800, 1000}; }
    bool drawBand(const RgbBand&, const DeviceArea& target) override {
        notes_.width = target.width;
        notes_.height = target.height;
        // The window is optional. When it is given, this records whether the window was enabled
        // while a band was being drawn.
        if (window_) notes_.windowEnabledWhileDrawing = window_->isEnabled();
        return true;
    }
    bool endPage() override { return true; }
    bool endDocument() override { return true; }
    void abortDocument() override {}

private:
    Notes& notes_;
    QWidget* window_;
};

TEST_F(FileUtilityDialogsTest, PrintFileChoosesADiskFileAndPrintsAtTheTypedLineScreen) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto path = writeRecorded(dir / "print.tif"); // 0.2 x 0.125 inch at 40 lpi
    using namespace ids::printFile;
    SettingsRecord settings = SettingsRecord::defaults();
    settings.modeFlags = kModeFlip;
    settings.unit = kUnitCm;
    ScriptedUi ui;
    // With no run output given, only a disk file can be printed.
    PrintFileDialog dialog(nullptr, PrintFileModel(settings, nullptr), ui);
    EXPECT_EQ(dialog.objectName(), "dlg163");
    EXPECT_EQ(dialog.windowTitle(), "Print File");
    // Print File has 11 named controls.
    testing::expectControlsNamed(dialog, 11);
    // Without a run's output only a disk file can be printed, once it is chosen.
    EXPECT_FALSE(control(dialog, kOutputFile)->isEnabled());
    EXPECT_TRUE(control(dialog, kDiskFile)->isChecked());
    EXPECT_FALSE(control(dialog, kPrint)->isEnabled());
    EXPECT_EQ(control(dialog, kPrint)->text(), "&Print");
    EXPECT_EQ(labelOf(dialog, kFromWidth), "Width (cm):");
    EXPECT_EQ(labelOf(dialog, kPrintHeight), "Height (cm):");
    // Both line screens in one unit.
    EXPECT_EQ(labelOf(dialog, kFromLineScreen), "Line Screen (lpcm):");
    EXPECT_EQ(labelOf(dialog, kLineScreen), "&Line Screen (lpcm):");
    EXPECT_EQ(control<QLineEdit>(dialog, kLineScreen)->accessibleName(), "Line Screen (lpcm)");

    ui.openPaths = {path};
    // Select File uses the scripted open path and fills in the file's sizes in cm.
    control(dialog, kSelectFile)->click();
    EXPECT_EQ(shown(dialog, kFileName).toStdString(), path.string());
    EXPECT_EQ(shown(dialog, kFromWidth), "0.508");
    EXPECT_EQ(shown(dialog, kFromLineScreen), "15.748");
    EXPECT_EQ(shown(dialog, kLineScreen), "15.748");
    EXPECT_EQ(shown(dialog, kPrintWidth), "0.508");
    EXPECT_TRUE(control(dialog, kPrint)->isEnabled());
    // 50 lpi gives 0.508 x 40 / 50 = 0.4064 and 0.3175 x 0.8 = 0.254 cm.
    control<QLineEdit>(dialog, kLineScreen)->setText("19.685039370078741"); // 50 lpi
    EXPECT_EQ(shown(dialog, kPrintWidth), "0.4064");
    EXPECT_EQ(shown(dialog, kPrintHeight), "0.254");
    EXPECT_EQ(shown(dialog, kLineScreen), "19.685039370078741") << "kept as typed";

    // A refused line screen keeps the dialog open.
    control<QLineEdit>(dialog, kLineScreen)->setText("3");
    // "3" is refused with a message, and the dialog stays open.
    control(dialog, kPrint)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(ui.messages.size(), 1u);
    control<QLineEdit>(dialog, kLineScreen)->setText("19.685039370078741");
    // The accepted job keeps its lengths in inches whatever the unit: 0.2 x 40 / 50 = 0.16.
    control(dialog, kPrint)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.job());
    EXPECT_EQ(dialog.job()->file, path);
    EXPECT_NEAR(dialog.job()->lengths.width, 0.16, 1e-12);
    // The print dialog only comes after the Print File dialog has closed.
    EXPECT_EQ(ui.printDialogs, 0) << "printing waits until the dialog has closed";
}

TEST_F(FileUtilityDialogsTest, PrintAndPrintFileOfTheWindowPrintWithTheWindowBusy) {
    testing::quietPictureLibraries();
    const TempDir dir;
    ScriptedUi ui;
    MainDialogModel model(Session{});
    // The window's working settings are in flip mode, while the stored result below comes from a
    // barrier run.
    model.session().working = SettingsRecord::defaults();
    model.session().working.modeFlags = kModeFlip;
    MainWindow window(model, ui);
    registerPrintCommands(window);
    EXPECT_FALSE(control(window, ids::kPrint)->isEnabled()) << "no result to print";
    ASSERT_TRUE(window.menuAction(ids::kPrintFile)->isEnabled());

    // The result of a barrier run in memory: 1 x 0.5 inch with no marks.
    RunResult result;
    result.run.settings = SettingsRecord::defaults();
    result.run.settings.modeFlags = kModeBarrier;
    result.run.settings.unit = kUnitInch;
    result.run.settings.alignmentMarks = 0;
    result.run.settings.lineScreen = 40;
    result.run.geometry.actualW = 1;
    result.run.geometry.actualH = 0.5;
    // Two pictures with B = 1 at 40 lpi give 2 x 1 x 40 = 80 pixels per inch, so the 80 x 40
    // output is 1 x 0.5 inch.
    result.run.geometry.B = 1;
    result.run.pictureCount = 2;
    result.output.create(80, 40, 24);
    result.outputInMemory = true;
    result.printEnabled = true;
    // The result is kept for the list's current selection. The refresh that follows lets Print
    // become enabled.
    model.results().keep(std::move(result), model.list().selection());
    window.refresh();
    ASSERT_TRUE(control(window, ids::kPrint)->isEnabled());

    NotingPrinter::Notes notes;
    // The scripted UI hands this printer to the next print.
    ui.printers.push_back(std::make_unique<NotingPrinter>(notes, window.centralWidget()));
    control(window, ids::kPrint)->click();
    EXPECT_EQ(ui.printDialogs, 1);
    // The document name follows the barrier mode of the stored run.
    EXPECT_EQ(notes.document, "Grillex! Image");
    // 1 x 0.5 inch at 100 dpi is drawn as 100 x 50 device units.
    EXPECT_DOUBLE_EQ(notes.width, 100);
    EXPECT_DOUBLE_EQ(notes.height, 50);
    // The window is disabled while bands are drawn and enabled again once printing ends.
    EXPECT_FALSE(notes.windowEnabledWhileDrawing);
    EXPECT_TRUE(window.centralWidget()->isEnabled());

    // Print File starts on the output; at 50 lpi it prints at 0.8 inch.
    QString fromWidth;
    // A result exists, so Print File starts on the run's output and shows its 1 inch width.
    whenModal<PrintFileDialog>([&](PrintFileDialog& dialog) {
        EXPECT_TRUE(control(dialog, ids::printFile::kOutputFile)->isChecked());
        fromWidth = shown(dialog, ids::printFile::kFromWidth);
        // At 50 lpi the 1 inch width becomes 40 / 50 = 0.8 inch, which is 80 device units.
        control<QLineEdit>(dialog, ids::printFile::kLineScreen)->setText("50");
        control(dialog, ids::printFile::kPrint)->click();
    });
    // The notes are cleared and a new printer is queued for the second print.
    notes = {};
    ui.printers.push_back(std::make_unique<NotingPrinter>(notes, window.centralWidget()));
    window.menuAction(ids::kPrintFile)->trigger();
    EXPECT_EQ(fromWidth, "1");
    EXPECT_EQ(ui.printDialogs, 2);
    // The name here follows the window's flip mode, not the mode of the stored run.
    EXPECT_EQ(notes.document, "Vexel! Image") << "named by the mode of the window";
    EXPECT_DOUBLE_EQ(notes.width, 80);
    EXPECT_FALSE(notes.windowEnabledWhileDrawing);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileUtilityDialogsTest, SpeaksGermanWithTheGermanLibrary) {
    testing::quietPictureLibraries();
    const TempDir dir;
    const auto path = writeRecorded(dir / "print.tif");
    TempDir folder;
    // Copies the German library into a fresh folder under the name the loader looks for, then
    // points the program directory at that folder.
    std::filesystem::copy_file(platform::programDir() / "Lumivex_lang_de.so", folder / kLanguageLibraryName);
    platform::setProgramDirOverride(folder.path());
    ScriptedUi ui;
    ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded);
    {
        AdjustFileDialog adjust(nullptr, AdjustFileModel(recorded(path), SettingsRecord::defaults()), ui);
        EXPECT_EQ(adjust.windowTitle(), "Datei anpassen");
        // Default settings are in inches, so the German label still says lpi.
        EXPECT_EQ(labelOf(adjust, ids::adjustFile::kNewLineScreen), "&Rasterweite (lpi):");
        EXPECT_EQ(control(adjust, 2)->text(), "Abbrechen");
        ResampleFileDialog resample(nullptr, ResampleFileModel(recorded(path), SettingsRecord::defaults()),
                                    ui);
        EXPECT_EQ(resample.windowTitle(), "Datei neu berechnen");
        EXPECT_EQ(labelOf(resample, ids::resampleFile::kNewHeight), "Neue Höhe (Pixel):");
        PrintFileDialog print(nullptr, PrintFileModel(SettingsRecord::defaults(), nullptr), ui);
        EXPECT_EQ(print.windowTitle(), "Datei drucken");
        EXPECT_EQ(control(print, ids::printFile::kPrint)->text(), "&Drucken");
        EXPECT_EQ(control(print, ids::printFile::kSelectFile)->text(), "Datei &wählen");
        EXPECT_EQ(labelOf(print, ids::printFile::kFromLineScreen), "Rasterweite (lpi):");
    }
    // The library is unloaded only after the dialogs in the block above are destroyed.
    unloadLanguageLibrary();
    // Clearing the override sends later tests back to the real program directory.
    platform::setProgramDirOverride({});
}

} // namespace
} // namespace lumivex
