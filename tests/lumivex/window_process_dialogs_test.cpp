// SPDX-License-Identifier: MIT
// Process from the window on the offscreen platform: a run steered through dialogs 134,
// 132 and 153 writes what the headless run writes with the same choices, "Save Project"
// of the setup keeps its values after a Cancel, the progress dialogs show their bars and
// lines in front of the window, and their Cancel asks before it ends the run: No lets it
// go on, Yes leaves no output. A 3D run through dialog 145 writes what the headless run
// writes, or its view files named from the base name, and its Composition Preview shows
// the set and view chosen until Esc or a click.
#include "engine/composition_preview.h"
#include "engine/process.h"
#include "io/dialog_texts.h"
#include "layer_scene.h"
#include "picture_fixtures.h"
#include "program_runner.h"
#include "project/project_file.h"
#include "project/session.h"
#include "qt_application.h"
#include "scripted_dialogs.h"
#include "scripted_ui.h"
#include "session/control_ids.h"
#include "session/process_setup_model.h"
#include "ui/composition_preview_window.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/qt_ui_service.h"
#include "ui/window_process_dialogs.h"
#include "window_runs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace lumivex {
namespace {

using testing::control;
using testing::expectSameOutputAsTheCommandLine;
using testing::ScriptedUi;
using testing::TempFolder;
using testing::write3DProject;

// The fixture adds nothing to testing::QtApplicationTest.
class WindowProcessDialogsTest : public testing::QtApplicationTest {};

// Writes a project with the given settings whose entries hold only the picture paths; projectBytes
// gets selection 0 and the project's own path, and the file is opened in binary so the bytes land
// unchanged.
std::filesystem::path writeProject(const TempFolder& folder, const SettingsRecord& settings,
                                   const std::vector<std::filesystem::path>& pictures) {
    std::vector<ImageEntry> entries;
    for (const auto& picture : pictures)
        entries.emplace_back(picture.string());
    const auto project = folder / "job.fpf";
    std::ofstream(project, std::ios::binary) << projectBytes(settings, entries, 0, project);
    return project;
}

// QLineEdit::setText does not emit textEdited, so the signal is emitted by hand and the dialog
// takes the text as typed.
void type(QWidget& dialog, int edit, const QString& text) {
    auto* field = control<QLineEdit>(dialog, edit);
    field->setText(text);
    Q_EMIT field->textEdited(text);
}

// Pictures of two shapes (dialog 134), wider than the output offers (dialog 153); the
// headless run takes "Crop Images to Same Size" and the boost level stored in the project.
TEST_F(WindowProcessDialogsTest, ARunThroughTheDialogsWritesWhatTheHeadlessRunWrites) {
    TempFolder folder;
    SettingsRecord settings = testing::smallFlipSettings();
    settings.outputWidth = 0.4;
    settings.preserveAspectOff = 1;
    settings.lastBoost = 2;
    const auto project = writeProject(folder, settings, testing::markedPicturePaths(folder, {16, 20, 16}));
    const auto fromWindow = folder / "window.tif";

    ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    registerProcessDialogs(window);
    ASSERT_TRUE(model.openProject(project, ui));
    window.refresh();
    // The scripted UI answers the output's save dialog with this path.
    ui.savePaths.push_back(fromWindow);
    QStringList seen;
    // Each handler registers the next dialog's handler before clicking the button that leads on,
    // so that handler is waiting when the next modal dialog opens inside that click; seen records
    // the order in which the dialogs appear.
    testing::whenModal([&seen](QDialog& aspect) {
        seen << aspect.objectName();
        testing::whenModal([&seen](QDialog& setup) {
            seen << setup.objectName() << control<QLabel>(setup, setup_ids::kInputWidth)->text();
            EXPECT_TRUE(control(setup, setup_ids::kCropInput)->isChecked());
            testing::whenModal([&seen](QDialog& boost) {
                seen << boost.objectName()
                     << QString::number(control<QListWidget>(boost, 1143)->currentRow());
                control(boost, 1)->click();
            });
            control(setup, 1)->click();
        });
        // Button 1021 closes dialog 134 with the aspect choice that the headless run takes for
        // these pictures.
        control(aspect, 1021)->click();
    });
    control(window, ids::kProcess)->click();
    // The order shows 134, then 132 with an input width of 16, then 153 with row 1 preselected.
    EXPECT_EQ(seen, (QStringList{"dlg134", "dlg132", "16", "dlg153", "1"}));
    // The streamed message is built only when the check fails, so front() is reached only when a
    // message exists.
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;

    // The file written from the window must match what the headless run of the same project
    // writes.
    expectSameOutputAsTheCommandLine(folder, project, fromWindow);
}

// Quick crop: the thumbnail clicked in dialog 199 is the crop the engine applies.
TEST_F(WindowProcessDialogsTest, TheThumbnailClickedIsTheCropOfTheRun) {
    TempFolder folder;
    SettingsRecord settings = testing::smallFlipSettings();
    settings.outputWidth = 0.4;
    settings.preserveAspectOff = 1;
    const auto pictures = testing::markedPicturePaths(folder, {16, 20, 16});
    const auto project = writeProject(folder, settings, pictures);

    ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    registerProcessDialogs(window);
    ASSERT_TRUE(model.openProject(project, ui));
    window.refresh();
    ui.savePaths.push_back(folder / "window.tif");
    QStringList seen;
    testing::whenModal([&seen](QDialog& aspect) {
        testing::whenModal([&seen](QDialog& setup) {
            // With the aspect off, the setup offers no preserve-aspect choice.
            EXPECT_FALSE(control(setup, setup_ids::kPreserveAspect)->isEnabled());
            testing::whenModal([&seen](QDialog& boost) {
                testing::whenModal([&seen](QDialog& crop) {
                    seen << crop.objectName();
                    // Button 5406 is the thumbnail picked; seen shows that quick crop opened
                    // dialog 199 only once.
                    control(crop, 5406)->click();
                });
                control(boost, 1)->click(); // "No Boost"
            });
            control(setup, 1)->click();
        });
        // Button 1023 picks quick crop in dialog 134.
        control(aspect, 1023)->click();
    });
    control(window, ids::kProcess)->click();
    EXPECT_EQ(seen, QStringList{"dlg199"}) << "only the 20 x 12 picture is off the output's shape";

    ScriptedUi engineUi;
    SettingsRecord engineSettings = settings;
    std::vector<ImageEntry> list;
    for (const auto& picture : pictures)
        list.emplace_back(picture.string());
    ProcessContext context(engineUi, engineSettings, list);
    context.outputPath = folder / "engine.tif";
    testing::ScriptedDialogs dialogs(engineUi);
    // The engine run repeats the window's answers: quick crop, no boost (0), and crop pick 5 with
    // the settings' separator and custom colours; byte equality with window.tif shows that pick 5
    // matches the click on 5406.
    dialogs.aspectAnswers = {CropChoice::QuickCrop};
    dialogs.boostAnswers = {0};
    dialogs.cropAnswers = {CropPick{5, settings.separatorColorRgb, std::to_array(settings.customColors)}};
    ASSERT_EQ(runProcess(context, dialogs), 0);
    const std::string written = testing::readBytes(folder / "window.tif");
    EXPECT_FALSE(written.empty());
    EXPECT_TRUE(written == testing::readBytes(folder / "engine.tif"));
    // Another thumbnail makes another print: the comparison sees the choice.
    dialogs.aspectAnswers = {CropChoice::QuickCrop};
    dialogs.cropAnswers = {CropPick{3, settings.separatorColorRgb, std::to_array(settings.customColors)}};
    context.outputPath = folder / "other.tif";
    ASSERT_EQ(runProcess(context, dialogs), 0);
    // Pick 3 must give different bytes, or the equality above would prove nothing.
    EXPECT_FALSE(written == testing::readBytes(folder / "other.tif"));
}

TEST_F(WindowProcessDialogsTest, SaveProjectOfTheSetupKeepsItsValuesAfterACancel) {
    TempFolder folder;
    SettingsRecord settings = testing::smallFlipSettings();
    settings.preserveAspectOff = 1;
    const auto project = writeProject(folder, settings, testing::markedPicturePaths(folder, {16, 16, 16}));
    const auto saved = folder / "saved.fpf";

    ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    registerProcessDialogs(window);
    ASSERT_TRUE(model.openProject(project, ui));
    window.refresh();
    ui.savePaths.push_back(saved);
    testing::whenModal([](QDialog& setup) {
        // Width 0.8 is typed, then Save Project asks for the project path, takes saved.fpf from
        // savePaths and leaves the setup open; Cancel (button 2) drops the 0.9 typed next.
        type(setup, setup_ids::kWidth, "0.8");
        control(setup, setup_ids::kSaveProject)->click();
        EXPECT_TRUE(setup.isVisible());
        type(setup, setup_ids::kWidth, "0.9");
        control(setup, 2)->click();
    });
    control(window, ids::kProcess)->click();
    // Only one save dialog opened, the project's, with extension fpf; Cancel ended the command
    // before any output path was asked for.
    ASSERT_EQ(ui.saveDialogs.size(), 1u) << "the project only: Cancel ends the command";
    EXPECT_EQ(ui.saveDialogs[0].defaultExtension, "fpf");
    EXPECT_EQ(model.session().working.outputWidth, 0.8) << "stored by Save Project, not by the Cancel";
    // Save Project makes the saved file the current project and leaves Save disabled.
    EXPECT_EQ(model.session().currentProject, saved);
    EXPECT_FALSE(control(window, ids::kSave)->isEnabled());

    Session reread;
    std::vector<ImageEntry> entries;
    int selected = 0;
    // Reading saved.fpf back gives the typed 0.8 and the three pictures.
    ASSERT_TRUE(openProject(reread, saved, entries, selected, ui));
    EXPECT_EQ(reread.working.outputWidth, 0.8);
    EXPECT_EQ(entries.size(), 3u);
}

TEST_F(WindowProcessDialogsTest, ProgressDialogsShowTheirBarsAndLines) {
    struct Case {
        int dialog;
        std::vector<int> bars;
        QString line;
        bool cancel;
    };
    // Each progress dialog is checked for its bars, found by the object names ctl<id>, for the
    // text of label 1011 and for a Cancel named ctl2; dialog 140 is titled Action Status and has
    // neither bars nor Cancel.
    const std::vector<Case> cases = {
        {131, {1118, 1005}, "", true},
        {147, {1118, 1006, 1005}, "", true},
        {159, {1118}, "Processing Files!", true},
        {212, {1118}, "Processing Image!", true},
        {140, {}, "", false},
    };
    for (const Case& c : cases) {
        ProgressWindow window(c.dialog, nullptr);
        EXPECT_EQ(window.windowTitle(), c.dialog == 140 ? "Action Status" : "Progress") << c.dialog;
        EXPECT_EQ(window.findChildren<QProgressBar*>().size(), c.bars.size()) << c.dialog;
        for (const int bar : c.bars)
            EXPECT_NE(window.findChild<QProgressBar*>(QStringLiteral("ctl%1").arg(bar)), nullptr) << c.dialog;
        EXPECT_EQ(control<QLabel>(window, 1011)->text(), c.line) << c.dialog;
        EXPECT_EQ(window.findChild<QAbstractButton*>("ctl2") != nullptr, c.cancel) << c.dialog;
    }
}

// The window's service with a path for the output, handling the window's events at every
// step of a run so that a Cancel lands at once.
class EveryStepUi : public QtUiService {
public:
    std::filesystem::path output;
    // Answers every save dialog with output without showing one.
    std::optional<std::filesystem::path> saveFile(const FileDialogSpec&) override { return output; }
    // Handles the window's pending events at each step, so the zero-interval timer of the cancel
    // test fires during the run.
    bool pump() override {
        QCoreApplication::processEvents();
        return QtUiService::pump();
    }
};

TEST_F(WindowProcessDialogsTest, CancelAsksAndNoLetsTheRunGoOnWhileYesLeavesNoOutput) {
    struct Case {
        const char* what;
        bool inMemory;
        QMessageBox::StandardButton answer;
        bool output; // a file written (streamed) or Save enabled (in memory)
    };
    const std::vector<Case> cases = {
        {"streamed, No", false, QMessageBox::No, true},
        {"streamed, Yes", false, QMessageBox::Yes, false},
        {"in memory, No", true, QMessageBox::No, true},
        {"in memory, Yes", true, QMessageBox::Yes, false},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        SettingsRecord settings = c.inMemory ? testing::inMemoryFlipSettings() : testing::smallFlipSettings();
        settings.autoSave = 0;
        const auto project =
            writeProject(folder, settings, testing::markedPicturePaths(folder, {16, 16, 16}));
        EveryStepUi ui;
        ui.output = folder / "print.tif";
        MainDialogModel model{Session{}};
        MainWindow window(model, ui);
        // The service gets the window so the progress dialog can open over it; inFront checks that
        // the window is its parent.
        ui.setWindow(&window);
        ASSERT_TRUE(model.openProject(project, ui));
        window.refresh();

        bool cancelled = false, inFront = false;
        QTimer cancel;
        // Runs on each pass of the event loop; the guard lets it act once, on the first pass that
        // finds a progress dialog, where it records whether the dialog is shown over the window,
        // arms the confirmation handler and clicks Cancel (button 2).
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            ProgressWindow* progress = ui.progressWindow();
            if (cancelled || !progress) return;
            cancelled = true;
            inFront = progress->isVisible() && progress->parentWidget() == &window;
            testing::whenModal<QMessageBox>([&c](QMessageBox& box) {
                EXPECT_EQ(box.text(), "Are you sure you want to abort?") << c.what;
                EXPECT_EQ(box.windowTitle(), "Abort!!!") << c.what;
                // Yes ends the run; No lets it go on to a full output.
                box.button(c.answer)->click();
            });
            control(*progress, 2)->click();
        });
        // With interval 0 the timer fires whenever events are handled, that is at each step of the
        // run through pump.
        cancel.start(0);
        control(window, ids::kProcess)->click();
        cancel.stop();
        EXPECT_TRUE(cancelled) << c.what;
        EXPECT_TRUE(inFront) << c.what;
        // Every case, No included, must leave no progress dialog once the run ends.
        EXPECT_EQ(ui.progressWindow(), nullptr) << c.what << ": the progress dialog closes with the run";
        if (c.inMemory) {
            EXPECT_EQ(control(window, ids::kSave)->isEnabled(), c.output) << c.what;
        } else {
            EXPECT_EQ(std::filesystem::exists(ui.output), c.output) << c.what;
            if (c.output) {
                // A run that was let go on writes the whole print, 36 rows high.
                EXPECT_EQ(testing::readTiff(ui.output).height, 36) << c.what;
            }
        }
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
            ++files;
        // The three pictures and the project are always there; only a streamed run that was not
        // aborted adds the print.
        EXPECT_EQ(files, 4u + (!c.inMemory && c.output ? 1 : 0)) << c.what << ": pictures, project, output";
    }
}

TEST_F(WindowProcessDialogsTest, AThreeDimensionalRunThroughItsSetupWritesWhatTheHeadlessRunWrites) {
    TempFolder folder;
    const auto project = write3DProject(folder, testing::tinyPrintSettings(), false);
    const auto fromWindow = folder / "window.tif";

    ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    registerProcessDialogs(window);
    ASSERT_TRUE(model.openProject(project, ui));
    window.refresh();
    ui.savePaths.push_back(fromWindow);
    QStringList seen;
    testing::whenModal([&seen](QDialog& setup) {
        // Dialog 145 opens with 3 views and a pixel width of 30.
        seen << setup.objectName() << control<QLineEdit>(setup, setup_ids::kViews)->text()
             << control<QLabel>(setup, setup_ids::kPixelWidth)->text();
        // The layers are wider than the print: the boost offered is taken as preselected.
        testing::whenModal([&seen](QDialog& boost) {
            seen << boost.objectName();
            control(boost, 1)->click();
        });
        // OK of the setup; dialog 153 opens next and the handler above answers it.
        control(setup, 1)->click();
    });
    control(window, ids::kProcess)->click();
    EXPECT_EQ(seen, (QStringList{"dlg145", "3", "30", "dlg153"}));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    ASSERT_FALSE(ui.progressShown.empty());
    // The first progress shown is of the views kind.
    EXPECT_EQ(ui.progressShown.front().kind, ProgressKind::Views);

    expectSameOutputAsTheCommandLine(folder, project, fromWindow);
}

// In 3D-only mode (16) the view files are the whole output: named from the base name (the
// project's path without its extension at first, else the base last confirmed), one per
// view counted from 1 in the progress dialog, and no output file is asked for.
TEST_F(WindowProcessDialogsTest, ViewFilesAreNamedFromTheBaseNameAndModeSixteenAsksNoOutput) {
    TempFolder folder;
    SettingsRecord settings = testing::tinyPrintSettings();
    settings.modeFlags = kMode3d;
    settings.generateViewFiles = 1;
    const auto project = write3DProject(folder, settings, false);

    ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    registerProcessDialogs(window);
    ASSERT_TRUE(model.openProject(project, ui));
    window.refresh();
    // The base goes into a folder of its own, created before the run.
    const std::string base = (folder / "views" / "eye").string();
    std::filesystem::create_directory(folder / "views");
    QStringList shownBases;
    testing::whenModal([&](QDialog& setup) {
        auto* baseName = control<QLineEdit>(setup, setup_ids::kBaseName);
        // The field first shows the project's path without its extension; the base typed next
        // becomes the base last confirmed.
        shownBases << baseName->text();
        EXPECT_TRUE(baseName->isEnabled());
        type(setup, setup_ids::kBaseName, QString::fromStdString(base));
        testing::whenModal([](QDialog& boost) { control(boost, 1)->click(); });
        control(setup, 1)->click();
    });
    control(window, ids::kProcess)->click();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    // With mode 16 no save dialog opens.
    EXPECT_TRUE(ui.saveDialogs.empty()) << "3D only: the view files are the output";
    // The progress dialog counts the views from 1, while the file names count from 000.
    EXPECT_EQ(ui.viewStatuses, (std::vector<std::string>{"VIEW 1", "VIEW 2", "VIEW 3"}));
    for (int view = 0; view < 3; ++view) {
        const auto file = base + "00" + std::to_string(view) + ".tif";
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const testing::WrittenTiff written = testing::readPrint(file);
        EXPECT_EQ(written.width, testing::kPrintWidth);
        EXPECT_EQ(written.artist.rfind("VIEW: IMAGES=2", 0), 0u) << written.artist;
    }
    // Three views, so there is no fourth file.
    EXPECT_FALSE(std::filesystem::exists(base + "003.tif"));

    // Without a current project the base last confirmed comes back.
    model.session().currentProject.clear();
    testing::whenModal([&](QDialog& setup) {
        // With no current project the field shows the base typed in the run above; Cancel (2) ends
        // the command.
        shownBases << control<QLineEdit>(setup, setup_ids::kBaseName)->text();
        control(setup, 2)->click();
    });
    control(window, ids::kProcess)->click();
    EXPECT_EQ(shownBases, (QStringList{QString::fromStdString((folder / "scene").string()),
                                       QString::fromStdString(base)}));
}

// The preview of dialog 145 on the window's list: dialog 168 offers the image sets, 169
// the views (the second set holds an animation object), 171 the kind; the borderless
// window shows the picture of that set and view and closes on Esc, or on a click.
TEST_F(WindowProcessDialogsTest, CompositionPreviewShowsTheSetAndViewChosenUntilEscOrAClick) {
    TempFolder folder;
    SettingsRecord settings = testing::tinyPrintSettings();
    settings.viewCount = 5;
    const auto project = write3DProject(folder, settings, true);

    ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    registerProcessDialogs(window);
    ASSERT_TRUE(model.openProject(project, ui));
    window.refresh();
    // The working settings are taken after the project is opened, so the expected picture is drawn
    // with what the window uses.
    settings = model.session().working;

    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const auto expected = [&](int view) {
        // Screen size, image set index 1 (the second set, listed as Image set 2), the given view
        // and the interlaced kind, matching the choices made in the dialogs below.
        PreviewRequest request{screen.width(), screen.height(), 1, view, PreviewType::Interlaced};
        ScriptedUi quiet;
        auto picture = renderCompositionPreview(model.entries(), settings, request, quiet);
        EXPECT_TRUE(picture);
        // The preview buffer is wrapped as BGR888 rows of width x 3 bytes; copy() gives the QImage
        // its own pixels, because the buffer goes away with picture.
        return picture ? QImage(picture->pixels.data(), static_cast<int>(picture->width),
                                static_cast<int>(picture->height), static_cast<int>(picture->width * 3),
                                QImage::Format_BGR888)
                             .copy()
                       : QImage();
    };
    const QImage lastView = expected(5);
    ASSERT_FALSE(lastView.isNull());
    // If views 5 and 1 looked alike, matching view 5 would not prove that the chosen view was
    // used.
    ASSERT_NE(lastView, expected(1)) << "the frames of the views differ";

    for (const bool byClick : {false, true}) {
        QStringList seen;
        QImage shown;
        bool frameless = false;
        testing::whenModal([&](QDialog& setup) {
            testing::whenModal([&](QDialog& sets) {
                seen << sets.objectName();
                // Combo 1200 of dialog 168 lists the two sets, and the second one is chosen.
                auto* combo = control<QComboBox>(sets, 1200);
                seen << QString::number(combo->count()) << combo->itemText(1);
                combo->setCurrentIndex(1);
                testing::whenModal([&](QDialog& views) {
                    seen << views.objectName();
                    // View 5 is typed into edit 1006 of dialog 169.
                    type(views, 1006, "5");
                    testing::whenModal([&](QDialog& kind) {
                        seen << kind.objectName();
                        // This only chooses the interlaced kind; OK (button 1) below opens the
                        // preview.
                        control(kind, kIdInterlacedPreview)->click();
                        // Registered before OK is clicked, because the preview is the next modal
                        // dialog; it must be a CompositionPreviewWindow and borderless.
                        testing::whenModal([&](QDialog& preview) {
                            seen << preview.objectName();
                            auto* previewWindow = qobject_cast<CompositionPreviewWindow*>(&preview);
                            ASSERT_NE(previewWindow, nullptr);
                            shown = previewWindow->picture();
                            frameless = preview.windowFlags().testFlag(Qt::FramelessWindowHint);
                            if (byClick) {
                                QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                                // The event is sent synchronously, so the preview must already be
                                // hidden on the next line, whether closed by the click or by Esc.
                                QCoreApplication::sendEvent(&preview, &click);
                            } else {
                                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                                QCoreApplication::sendEvent(&preview, &escape);
                            }
                            EXPECT_FALSE(preview.isVisible());
                            // Once the preview closes, dialog 145 comes back, and its Cancel
                            // (button 2) ends the command.
                            testing::whenModal([&](QDialog& back) {
                                seen << back.objectName();
                                control(back, 2)->click();
                            });
                        });
                        control(kind, 1)->click();
                    });
                    control(views, 1)->click();
                });
                control(sets, 1)->click();
            });
            control(setup, setup_ids::kCompositionPreview)->click();
        });
        control(window, ids::kProcess)->click();
        // The whole path: 168 with two sets, then 169, 171 and the preview, then 145 again.
        EXPECT_EQ(seen,
                  (QStringList{"dlg168", "2", "Image set 2", "dlg169", "dlg171", "Vexel-Preview", "dlg145"}))
            << byClick;
        EXPECT_TRUE(frameless);
        EXPECT_EQ(shown, lastView) << byClick;
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    }
}

} // namespace
} // namespace lumivex
