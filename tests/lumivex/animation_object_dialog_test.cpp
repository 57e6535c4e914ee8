// SPDX-License-Identifier: MIT
// The "3D Animation Object" dialog on the offscreen platform: its names and captions (also
// in German), the frame commands of its buttons with the masks and depth records in step,
// Add up to 300 frames, File Info on the selected frame, the Transparency Depth hook with
// the object and whether it begins its image set, the dialog opened by a double click in
// the main window, and a project saved with frames added here that the command line runs.
#include "animation_frames.h"
#include "io/language.h"
#include "layer_scene.h"
#include "picture_fixtures.h"
#include "platform/paths.h"
#include "program_runner.h"
#include "project/project_file.h"
#include "qt_application.h"
#include "scripted_ui.h"
#include "session/control_ids.h"
#include "ui/animation_object_dialog.h"
#include "ui/file_information_dialog.h"
#include "ui/main_window.h"

#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using testing::animationOf;
using testing::control;
using testing::framesAligned;
using testing::ScriptedUi;
using testing::TempFolder;
using testing::whenModal;

using AnimationObjectDialogTest = testing::QtApplicationTest;

// The dialog's frame list uses the same control id as the main window's file list.
QListWidget* frameList(QWidget& dialog) {
    return control<QListWidget>(dialog, ids::kFileList);
}

// Line texts in order, each "row number, tab, path", for example "1\t/f/c.tif".
QStringList lines(QListWidget* list) {
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    return shown;
}

// The person picks line `row` of a list, as a click does.
void pick(QListWidget* list, int row) {
    // setCurrentRow changes the selection through Qt, so the dialog's selection handlers run as
    // they do for a click.
    list->setCurrentRow(row);
}

// The main window's double click on line `row`.
void doubleClick(MainWindow& window, int row) {
    QListWidget* list = control<QListWidget>(window, ids::kFileList);
    pick(list, row);
    // The signal is emitted directly, since the offscreen platform has no real mouse input.
    Q_EMIT list->itemDoubleClicked(list->item(row));
}

TEST_F(AnimationObjectDialogTest, ControlsAreNamedAndShowTheFrames) {
    ScriptedUi ui;
    // Tags out of order, so the list shows that the dialog keeps the frames' own order.
    ImageEntry animation = animationOf({"c", "a"});
    AnimationObjectModel model(animation, false);
    AnimationObjectDialog dialog(nullptr, model, ui);
    EXPECT_EQ(dialog.objectName(), "dlg166");
    EXPECT_EQ(dialog.windowTitle(), "3D Animation Object");
    testing::expectControlsNamed(dialog, 11);
    EXPECT_EQ(frameList(dialog)->accessibleName(), "Frames");
    EXPECT_EQ(control(dialog, ids::kTransparency)->text(), "Transparenc&y\nDepth");
    EXPECT_EQ(control(dialog, ids::kTransparency)->accessibleName(), "Transparency Depth");
    EXPECT_EQ(control(dialog, ids::kInvertOrder)->accessibleName(), "Invert Order");
    EXPECT_EQ(lines(frameList(dialog)), (QStringList{"1\t/f/c.tif", "2\t/f/a.tif"}));
    // Nothing is selected at first, which keeps Up and Transparency Depth disabled.
    EXPECT_EQ(frameList(dialog)->currentRow(), -1);
    EXPECT_FALSE(control(dialog, ids::kUp)->isEnabled());
    EXPECT_FALSE(control(dialog, ids::kTransparency)->isEnabled()) << "nothing to open yet";
    // Picking the last of two rows enables Up but not Down.
    pick(frameList(dialog), 1);
    EXPECT_TRUE(control(dialog, ids::kUp)->isEnabled());
    EXPECT_FALSE(control(dialog, ids::kDown)->isEnabled());
}

TEST_F(AnimationObjectDialogTest, ButtonsKeepMasksAndDepthsWithTheirFrames) {
    struct Case {
        std::vector<int> clicks; // the buttons, each after picking line 1
        const char* frames;
        int selection;
    };
    // Start "c a b" and pick row 1 before every click; for the mixed case, Down gives "c b a",
    // Invert gives "a b c", Up on b gives "b a c" and Delete on a gives "b c" with row 1 selected.
    const Case cases[] = {
        {{ids::kDelete}, "c b", 1},
        {{ids::kUp}, "a c b", 0},
        {{ids::kDown}, "c b a", 2},
        {{ids::kDuplicate}, "c a +a b", 2},
        {{ids::kSort}, "a b c", 0},
        {{ids::kInvertOrder}, "b a c", 1},
        {{ids::kDown, ids::kInvertOrder, ids::kUp, ids::kDelete}, "b c", 1},
        {{ids::kClearAll}, "", -1},
    };
    ScriptedUi ui;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.clicks));
        // Each case gets a fresh object and dialog, while the scripted UI is shared.
        ImageEntry animation = animationOf({"c", "a", "b"});
        AnimationObjectModel model(animation, false);
        AnimationObjectDialog dialog(nullptr, model, ui);
        for (const int id : c.clicks) {
            pick(frameList(dialog), 1);
            control(dialog, id)->click();
        }
        EXPECT_EQ(framesAligned(animation), c.frames);
        EXPECT_TRUE(model.changed());
        // The list shows every frame, so its count equals layerCount.
        EXPECT_EQ(frameList(dialog)->count(), animation.layerCount) << "the list shows every frame";
        EXPECT_EQ(frameList(dialog)->currentRow(), c.selection);
    }
}

TEST_F(AnimationObjectDialogTest, AddTakesSeveralFilesAndStopsAt300Frames) {
    ScriptedUi ui;
    ImageEntry animation = animationOf({"a"});
    AnimationObjectModel model(animation, false);
    AnimationObjectDialog dialog(nullptr, model, ui);
    pick(frameList(dialog), 0);
    // Queued for the dialog's next request for files; the new frames come after the selected one,
    // in reverse of the given order, with cleared records.
    ui.openPathLists.push_back({"/f/x.tif", "/f/y.tif", "/f/z.tif"});
    control(dialog, ids::kAdd)->click();
    EXPECT_EQ(framesAligned(animation), "a +z +y +x");
    EXPECT_EQ(lines(frameList(dialog)).last(), "4\t/f/x.tif");
    EXPECT_EQ(frameList(dialog)->currentRow(), 3);

    std::vector<std::filesystem::path> many;
    // Added to the four frames already there, this would pass the limit, so the count stops at
    // kMaxListEntries and Add is disabled.
    for (int i = 0; i < 400; ++i)
        many.push_back("/f/n" + std::to_string(i) + ".tif");
    ui.openPathLists.push_back(many);
    control(dialog, ids::kAdd)->click();
    EXPECT_EQ(animation.layerCount, kMaxListEntries);
    EXPECT_EQ(animation.layerMasks.size(), animation.layers.size());
    EXPECT_EQ(animation.layerDepths.size(), animation.layers.size());
    EXPECT_EQ(frameList(dialog)->count(), kMaxListEntries);
    EXPECT_FALSE(control(dialog, ids::kAdd)->isEnabled());
}

TEST_F(AnimationObjectDialogTest, FileInfoShowsTheSelectedFrame) {
    testing::quietPictureLibraries();
    ScriptedUi ui;
    ImageEntry animation = animationOf({"a", "b"});
    AnimationObjectModel model(animation, false);
    AnimationObjectDialog dialog(nullptr, model, ui);
    pick(frameList(dialog), 1);
    // Both ways of asking for File Info must show frame b.
    for (const bool doubleClick : {false, true}) {
        QString shown;
        // whenModal handles the next modal File Information dialog: it reads its file-name label
        // and accepts it.
        whenModal<FileInformationDialog>([&shown](FileInformationDialog& info) {
            shown = control<QLabel>(info, ids::fileInfo::kFileName)->text();
            info.accept();
        });
        if (doubleClick)
            Q_EMIT frameList(dialog)->itemDoubleClicked(frameList(dialog)->item(1));
        else
            control(dialog, ids::kFileInfo)->click();
        EXPECT_EQ(shown, "/f/b.tif") << doubleClick;
    }
    EXPECT_FALSE(model.changed()) << "looking changes nothing";
}

// The list of the main window: a picture, objects at 1 and 3, a separator between them.
std::vector<std::string> mixedList() {
    // Row 0 is a picture, rows 1 and 3 are objects and row 2 is the separator.
    return {"/p/bg.tif", testing::kAnimationName, "*** New 3D Image ***", testing::kAnimationName};
}

TEST_F(AnimationObjectDialogTest, DoubleClickOpensItAndTransparencyDepthGetsTheObject) {
    ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    for (const auto& name : mixedList())
        model.entries().emplace_back(name);
    struct Call {
        const ImageEntry* animation;
        bool firstOfImageSet;
    };
    std::vector<Call> calls;
    // The hook stands in for Transparency Depth, recording which entry it got and whether that
    // entry begins its image set.
    registerAnimationObjectCommand(window, [&calls](ImageEntry& animation, bool first) {
        calls.push_back({&animation, first});
        // Changes the object, as a real depth command does, so that the call has an effect.
        animation.layers[0].depth = 250; // as 167 would
    });
    window.refresh();
    for (const int row : {1, 3}) {
        SCOPED_TRACE(row);
        // One frame, so the dialog has a line to show.
        model.entries()[row].layers.emplace_back("/f/a.tif");
        model.entries()[row].layerCount = 1;
        QString opened;
        whenModal<AnimationObjectDialog>([&opened](AnimationObjectDialog& dialog) {
            opened = dialog.objectName() + " " + lines(frameList(dialog)).join(",");
            control(dialog, ids::kTransparency)->click();
            // The control with id 1, which this test uses to leave the dialog after the hook has
            // run.
            control(dialog, 1)->click();
        });
        doubleClick(window, row);
        EXPECT_EQ(opened, "dlg166 1\t/f/a.tif");
        ASSERT_FALSE(calls.empty());
        // Pointer equality shows the hook got the model's own entry, not a copy.
        EXPECT_EQ(calls.back().animation, &model.entries()[row]);
        // Only row 3 follows the separator, so only it begins its image set.
        EXPECT_EQ(calls.back().firstOfImageSet, row == 3) << "the object after the separator begins its set";
    }
    EXPECT_EQ(calls.size(), 2u);

    // A double click on a picture is not the object's dialog.
    registerFileInformationCommand(window);
    QString opened;
    // This handler takes any modal dialog, so the name alone tells which dialog a picture opens.
    whenModal([&opened](QDialog& dialog) {
        opened = dialog.objectName();
        dialog.accept();
    });
    doubleClick(window, 0);
    EXPECT_EQ(opened, "dlg129");
}

TEST_F(AnimationObjectDialogTest, AChangeDropsTheResultOfTheLastRunAndLookingDoesNot) {
    ScriptedUi ui;
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    registerAnimationObjectCommand(window);
    model.entries().emplace_back(testing::kAnimationName);
    struct Case {
        const char* what;
        std::function<void(AnimationObjectDialog&)> act;
        bool saveAfter;
    };
    const Case cases[] = {
        {"OK alone", [](AnimationObjectDialog&) {}, true},
        {"Add",
         [&ui](AnimationObjectDialog& dialog) {
             ui.openPathLists.push_back({"/f/a.tif"});
             control(dialog, ids::kAdd)->click();
         },
         false},
    };
    for (const Case& c : cases) {
        RunResult kept;
        // Each case starts from a kept run result with Save enabled, so the case alone decides
        // whether it stays enabled.
        kept.saveEnabled = true;
        model.select(0);
        model.results().keep(std::move(kept), 0);
        window.refresh();
        ASSERT_TRUE(model.results().saveEnabled());
        whenModal<AnimationObjectDialog>([&c](AnimationObjectDialog& dialog) {
            c.act(dialog);
            dialog.accept();
        });
        // With the object selected, the window's File Info button opens the object's dialog.
        control(window, ids::kFileInfo)->click();
        EXPECT_EQ(model.results().saveEnabled(), c.saveAfter) << c.what;
    }
    // One frame in the end, the one Add put there.
    EXPECT_EQ(model.entries()[0].layerCount, 1);
}

TEST_F(AnimationObjectDialogTest, SpeaksGermanWithTheGermanLibrary) {
    TempFolder folder;
    // The German library is copied under the name the loader looks for, and the program folder is
    // pointed at this folder.
    std::filesystem::copy_file(platform::programDir() / "Lumivex_lang_de.so", folder / kLanguageLibraryName);
    platform::setProgramDirOverride(folder.path());
    ScriptedUi ui;
    ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded);
    {
        ImageEntry animation = animationOf({"a"});
        AnimationObjectModel model(animation, false);
        AnimationObjectDialog dialog(nullptr, model, ui);
        EXPECT_EQ(dialog.windowTitle(), "3D-Animationsobjekt");
        EXPECT_EQ(control(dialog, ids::kAdd)->text(), "&Hinzufügen");
        EXPECT_EQ(control(dialog, ids::kTransparency)->text(), "Transparen&z\nTiefe");
        EXPECT_EQ(control(dialog, ids::kTransparency)->accessibleName(), "Transparenz Tiefe");
        EXPECT_EQ(frameList(dialog)->accessibleName(), "Einzelbilder");
    }
    // Undoes the library load and the program folder change, so later tests use the default
    // language and folders.
    unloadLanguageLibrary();
    platform::setProgramDirOverride({});
}

// Frames added through the dialog are saved with the project from the window, read back
// in their order, and the command line's run of that project writes what its run of the
// same project written in code writes.
TEST_F(AnimationObjectDialogTest, ProjectWithFramesAddedHereRunsFromTheCommandLine) {
    using namespace testing;
    TempFolder folder;
    writePicture(fileIn(folder, "bg.tif"), kSceneWidth, kSceneHeight, 24, backgroundPixel);
    std::vector<std::filesystem::path> frames;
    for (int k = 0; k < 3; ++k) {
        frames.push_back(folder / ("frame" + std::to_string(k) + ".tif"));
        // Left half Rgba{}, right half red 60, 120 and 180 for frames 0 to 2, so every frame is
        // different.
        writePicture(frames.back().string(), kSceneWidth, kSceneHeight, 24, [k](int x, int) {
            return x < kSceneWidth / 2 ? Rgba{} : Rgba{60 * (k + 1), 0, 0, 0};
        });
    }
    SettingsRecord settings = tinyPrintSettings();
    settings.preserveAspectOff = 1;
    ScriptedUi ui;
    std::vector<ImageEntry> start;
    start.emplace_back(fileIn(folder, "bg.tif")).identify();
    const auto startProject = folder / "start.f3d";
    // The starting project holds only the background.
    ASSERT_TRUE(saveProject(startProject, settings, start, 0, ui));

    // In the window: the object inserted after the background, three frames added at once
    // (the dialog's list gives them last first), the project saved.
    MainDialogModel model{Session{}};
    MainWindow window(model, ui);
    registerAnimationObjectCommand(window);
    ASSERT_TRUE(model.openProject(startProject, ui));
    window.refresh();
    pick(control<QListWidget>(window, ids::kFileList), 0);
    // With row 0 picked, the object is inserted after the background, giving two lines.
    control(window, ids::kInsertAnim)->click();
    ASSERT_EQ(model.list().count(), 2);
    // Queued last first, because the dialog's list reverses them; the frames end up as 0, 1, 2, as
    // the loop below checks.
    ui.openPathLists.push_back({frames[2], frames[1], frames[0]});
    whenModal<AnimationObjectDialog>([](AnimationObjectDialog& dialog) {
        control(dialog, ids::kAdd)->click();
        control(dialog, 1)->click();
    });
    doubleClick(window, 1);
    const auto fromWindow = folder / "window.f3d";
    // The path for the save dialog that the project command asks for.
    ui.savePaths.push_back(fromWindow);
    ASSERT_TRUE(window.runCommand(ids::kSaveProject));
    ASSERT_TRUE(std::filesystem::exists(fromWindow));

    ScriptedUi readUi;
    // Read with a separate scripted UI, so messages from the load stay apart from those of the
    // window.
    const auto loaded = loadProject(fromWindow, readUi);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->entries.size(), 2u);
    const ImageEntry& animation = loaded->entries[1];
    EXPECT_EQ(animation.kind, kKindAnimation);
    ASSERT_EQ(animation.layerCount, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(animation.layers[k].name, frames[k].string());

    // The same project written in code: the background, then an object with the frames in order.
    std::vector<ImageEntry> inCode;
    inCode.emplace_back(fileIn(folder, "bg.tif"));
    ImageEntry& object = inCode.emplace_back(kAnimationName);
    for (const auto& frame : frames)
        object.layers.emplace_back(frame.string());
    object.layerCount = 3;
    for (ImageEntry& entry : inCode)
        entry.identify();
    const auto codeProject = folder / "code.f3d";
    ASSERT_TRUE(saveProject(codeProject, settings, inCode, 0, ui));

    std::string written[2];
    for (int i = 0; i < 2; ++i) {
        const auto output = folder / ("out" + std::to_string(i) + ".tif");
        const auto project = i == 0 ? fromWindow : codeProject;
        // Paths are quoted so folder names with spaces stay single arguments.
        const auto outcome =
            runProgram("--process '" + project.string() + "' --output '" + output.string() + "'", folder);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        written[i] = readBytes(output);
    }
    EXPECT_FALSE(written[0].empty());
    // Compared inside EXPECT_TRUE, so a failure does not print the bytes of two whole pictures.
    EXPECT_TRUE(written[0] == written[1]);
}

} // namespace
} // namespace lumivex
