// SPDX-License-Identifier: MIT
// The File Information window on the offscreen platform: the fields and the thumbnail
// of every kind of entry, a large picture loaded by "&View" or by a click on the
// thumbnail, the window opened by "File I&nfo", names, and German texts.
#include "io/language.h"
#include "picture_fixtures.h"
#include "platform/paths.h"
#include "qt_application.h"
#include "scripted_ui.h"
#include "session/control_ids.h"
#include "ui/file_information_dialog.h"
#include "ui/main_window.h"

#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using namespace ids::fileInfo;
using testing::control;
using testing::ScriptedUi;
using testing::TempDir;
using testing::whenModal;

using FileInformationDialogTest = testing::QtApplicationTest;

// Saves a pattern bitmap of the given size and bits per pixel as a PNG in the temporary folder. It
// returns the full path so that a case can use it as the entry name.
std::string writePng(const TempDir& dir, const std::string& name, int width, int height, int bpp) {
    const std::string path = (dir / name).string();
    FreeImage_Save(FIF_PNG, testing::patternBitmap(width, height, bpp).get(), path.c_str(), 0);
    return path;
}

// Reads the text of the label that carries control id `id`, which is how each information field is
// shown.
QString field(QDialog& dialog, int id) {
    return control<QLabel>(dialog, id)->text();
}

// Unpacks the fixture colour with the low byte as red, the next as green and the third as blue.
// For example, 0x00332211 becomes qRgb(0x11, 0x22, 0x33).
QRgb patternRgb(int x, int y) {
    const std::uint32_t c = testing::patternColour(x, y);
    return qRgb(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
}

TEST_F(FileInformationDialogTest, EveryKindOfEntryShowsItsFieldsAndThumbnail) {
    testing::quietPictureLibraries();
    TempDir dir;
    ScriptedUi ui;
    struct Case {
        std::string name;
        const char* fields; // width height depth mode alpha
        const char* text;   // in place of a picture, "" when one shows
        QSize picture;      // the image the thumbnail draws
        bool view;
    };
    // The five cases are a 3D separator, a path that does not exist, a 40 x 30 picture drawn at
    // its own size, and a 32-bit picture scaled to 260 x 195 (40 x 30 times 6.5 fits 260 x 200).
    // The last is a 600 x 40 picture that stays unloaded, with View left on.
    const Case cases[] = {
        {"*** New 3D Image ***",
         "-NA- -NA- -NA- -NA- ",
         "Separates images in a multi-image 3D project.",
         {},
         false},
        {(dir / "missing.png").string(),
         "ERROR! ERROR! ERROR! ERROR! ",
         "This Image Cannot Be Loaded!",
         {},
         false},
        {writePng(dir, "small.png", 40, 30, 24), "40 30 24 RGB ", "", {40, 30}, false},
        {writePng(dir, "alpha.png", 40, 30, 32), "40 30 32 RGB alpha", "", {260, 195}, false},
        {writePng(dir, "large.png", 600, 40, 24),
         "600 40 24 RGB ",
         "Large Image! Click view to Load.",
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEntry entry(c.name);
        FileInformationDialog dialog(nullptr, entry, ui);
        // The object name and title are the same for every kind of entry.
        EXPECT_EQ(dialog.objectName(), "dlg129");
        EXPECT_EQ(dialog.windowTitle(), "File Information");
        EXPECT_EQ(field(dialog, kFileName).toStdString(), c.name);
        // The five fields are joined with single blanks. A picture without alpha has an empty
        // alpha field, which is why the expected strings end in a blank.
        EXPECT_EQ(field(dialog, kWidth) + " " + field(dialog, kHeight) + " " + field(dialog, kDepth) + " " +
                      field(dialog, kColourMode) + " " + field(dialog, kAlpha),
                  c.fields);
        EXPECT_EQ(dialog.thumbnail()->text(), c.text);
        if (c.picture.isValid())
            EXPECT_EQ(dialog.thumbnail()->picture().size(), c.picture);
        else
            EXPECT_TRUE(dialog.thumbnail()->picture().isNull());
        EXPECT_EQ(control(dialog, kView)->isEnabled(), c.view);
        EXPECT_EQ(control<QLabel>(dialog, kWidth)->accessibleName(), "Width");
        EXPECT_EQ(dialog.thumbnail()->accessibleName(), "Thumbnail");
        testing::expectControlsNamed(dialog, 2);
        // Describing the entry for the dialog must leave the caller's list entry without pixel
        // data.
        EXPECT_TRUE(entry.dib.empty()) << "the list entry keeps no pixels";
    }

    // A small picture is drawn as it is: upright, its own colours.
    ImageEntry small(cases[2].name);
    FileInformationDialog dialog(nullptr, small, ui);
    const QImage& shown = dialog.thumbnail()->picture();
    for (const auto& [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {17, 11}})
        EXPECT_EQ(shown.pixel(x, y), patternRgb(x, y)) << x << "," << y;

    // A 3 x 2 TIFF with four samples per pixel and separated photometry is a CMYK file. Each of
    // its two rows holds 12 zero bytes, which is 3 pixels times 4 samples.
    testing::TiffSpec cmykSpec;
    cmykSpec.width = 3;
    cmykSpec.height = 2;
    cmykSpec.samples = 4;
    cmykSpec.photometric = PHOTOMETRIC_SEPARATED;
    const auto cmykPath = dir / "cmyk.tif";
    ASSERT_TRUE(testing::writeTiff(cmykPath, cmykSpec, std::vector(2, std::vector<std::uint8_t>(12))));
    ImageEntry cmyk(cmykPath.string());
    FileInformationDialog cmykDialog(nullptr, cmyk, ui);
    EXPECT_EQ(cmykDialog.thumbnail()->text(), "Cannot view CMYK Image Files!");
    EXPECT_FALSE(control(cmykDialog, kView)->isEnabled());
    // Calling view() directly, past the disabled button, must still leave the thumbnail without a
    // picture.
    cmykDialog.view();
    EXPECT_TRUE(cmykDialog.thumbnail()->picture().isNull()) << "View does nothing for CMYK";
}

TEST_F(FileInformationDialogTest, ViewOrAClickLoadsALargePicture) {
    testing::quietPictureLibraries();
    TempDir dir;
    ScriptedUi ui;
    const std::string large = writePng(dir, "large.png", 600, 40, 24);
    // The same large picture is loaded twice, once through the View button and once through a left
    // press on the thumbnail, and both paths must give the same result.
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "click" : "View");
        ImageEntry entry(large);
        FileInformationDialog dialog(nullptr, entry, ui);
        ASSERT_TRUE(dialog.thumbnail()->picture().isNull());
        if (click) {
            // The press at (10, 10) is given as both the local and the scene position and is sent
            // straight to the thumbnail widget.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(dialog.thumbnail(), &press);
        } else {
            control(dialog, kView)->click();
        }
        const QImage& thumbnail = dialog.thumbnail()->picture();
        ASSERT_EQ(thumbnail.size(), QSize(260, 17)); // 600 x 40 fitted into 260 x 200
        EXPECT_TRUE(dialog.thumbnail()->text().isEmpty());
        // Nearest sampling: thumbnail pixel (j, i) from picture pixel (j x 599 / 259, i x 39 / 16),
        // rows counted from the bottom as the pictures store them.
        for (const auto& [j, i] : {std::pair{0, 0}, {259, 16}, {100, 5}, {7, 10}}) {
            // Qt counts rows from the top, so thumbnail row i counted from the bottom is row 16 -
            // i. The source row from the bottom is i*39/16. For i = 5 that is 12, which is picture
            // row 27 from the top, and for j = 100 the source column is 100*599/259 = 231.
            const int top = 16 - i, pictureTop = 39 - i * 39 / 16;
            EXPECT_EQ(thumbnail.pixel(j, top), patternRgb(j * 599 / 259, pictureTop)) << j << "," << i;
        }
        // Once the full picture is loaded, View turns off.
        EXPECT_FALSE(control(dialog, kView)->isEnabled()) << "nothing left to load";
    }
}

TEST_F(FileInformationDialogTest, FileInfoOpensItForTheSelectedEntry) {
    testing::quietPictureLibraries();
    TempDir dir;
    const std::string small = writePng(dir, "small.png", 40, 30, 24);
    ScriptedUi ui;
    // The model gets one dropped file, and that file is selected before the window refreshes its
    // controls.
    MainDialogModel model(Session{});
    MainWindow window(model, ui);
    model.drop({small}, ui);
    model.select(0);
    window.refresh();
    // File Info stays disabled until registerFileInformationCommand has attached the dialog to the
    // window.
    EXPECT_FALSE(control(window, ids::kFileInfo)->isEnabled()) << "no dialog registered yet";
    registerFileInformationCommand(window);
    ASSERT_TRUE(control(window, ids::kFileInfo)->isEnabled());
    QString shownName;
    // The handler runs once the dialog is modal. It reads the file name and accepts the dialog,
    // and that lets the blocking click below return.
    whenModal<FileInformationDialog>([&](FileInformationDialog& dialog) {
        shownName = field(dialog, kFileName);
        dialog.accept();
    });
    // The click blocks inside the dialog's modal loop until the handler above accepts it.
    control(window, ids::kFileInfo)->click();
    EXPECT_EQ(shownName.toStdString(), small);
}

TEST_F(FileInformationDialogTest, SpeaksGermanWithTheGermanLibrary) {
    TempDir folder;
    // The German library is copied under the standard library name into a temporary folder, and
    // the program folder is pointed there, so that loadLanguageLibrary picks it up instead of the
    // default texts.
    std::filesystem::copy_file(platform::programDir() / "Lumivex_lang_de.so", folder / kLanguageLibraryName);
    platform::setProgramDirOverride(folder.path());
    ScriptedUi ui;
    ASSERT_EQ(loadLanguageLibrary(ui), LanguageLoad::Loaded);
    {
        ImageEntry separator("*** New 3D Image ***");
        FileInformationDialog dialog(nullptr, separator, ui);
        EXPECT_EQ(dialog.windowTitle(), "Dateiinformationen");
        // The "not available" text of the separator entry comes from the library too.
        EXPECT_EQ(field(dialog, kWidth), "-n.v.-");
        EXPECT_EQ(dialog.thumbnail()->text(), "Trennt die Bilder eines 3D-Projekts mit mehreren Bildern.");
        EXPECT_EQ(control(dialog, kView)->text(), "&Anzeigen");
        EXPECT_EQ(control<QLabel>(dialog, kWidth)->accessibleName(), "Breite");
        EXPECT_EQ(dialog.thumbnail()->accessibleName(), "Vorschaubild");
    }
    // Unloading and clearing the override puts back the default texts and program folder for the
    // tests that follow.
    unloadLanguageLibrary();
    platform::setProgramDirOverride({});
}

} // namespace
} // namespace lumivex
