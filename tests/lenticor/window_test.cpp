// SPDX-License-Identifier: MIT
// The main window on Qt's offscreen platform, driven through its widgets with a
// scripted UI service for the modal dialogs: each control reaches the model, a create
// run from the window writes the bytes the batch form writes while the window stays
// live and refuses a second command and closing, Play steps on a timer, drops of
// mixed files, the preview's pictures, Esc and Enter, help, the program menu, and the
// captions in both languages.
#include "ui/lenticor_dlg.h"

#include "core/strings.h"
#include "qt_fixtures.h"
#include "session/control_ids.h"
#include "session/dialog_texts.h"
#include "session/entry_form.h"
#include "ui/dialog_openers.h"
#include "ui/preview_pane.h"
#include "ui/program_menu.h"
#include "ui/widgets.h"
#include "workspace_fixtures.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <deque>
#include <functional>
#include <set>

namespace lenticor {
namespace {

namespace fs = std::filesystem;

using testing::application;

// Adds three helpers to the window fixture: reading the list's rows as text, delivering a drag and
// drop of files to the window, and waiting for a create run to end.
class WindowTest : public testing::WindowFixture {
protected:
    // Joins each top-level item's first two columns with a space, giving rows such as "1
    // /…/photo.JPG" in the order the tree holds them.
    std::vector<std::string> shownRows() const {
        std::vector<std::string> rows;
        const auto* list = control<QTreeWidget>(ids::kViewListView);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(
                (list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1)).toStdString());
        return rows;
    }
    // Builds one set of file URLs and sends a drag-enter and then a drop, both to the window
    // itself, the way a real drag would arrive.
    void drop(const std::vector<fs::path>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const fs::path& path : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(path.string()));
        data.setUrls(urls);
        // The window decides here whether it takes the drag; isAccepted afterwards is what the
        // tests read as dropAccepted.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        dropAccepted = enter.isAccepted();
        // The drop is sent even when the enter was refused, so the tests can also check that a
        // refused drop adds nothing.
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &dropped);
        // Lets queued work that the drop started finish before the caller inspects the list or the
        // preview.
        QApplication::processEvents();
    }
    // qWaitFor keeps processing events while it polls, so the run's save dialog and progress
    // updates are served. It gives false after 60 seconds, and callers assert on that result.
    bool waitForRun() {
        return QTest::qWaitFor([this] { return !window->runInProgress(); }, 60000);
    }

    // Holds the answer of the last drop's enter event and keeps it until the next call to drop.
    bool dropAccepted = false;
};

// The cases run in order and each one starts from the state the previous ones left, so reordering
// or removing one changes what the later checks see. For example, the width of 12 makes the height
// 6.00, and typing a height of 3 then brings the width back to 6.00.
TEST_F(WindowTest, EveryControlReachesTheModel) {
    const std::vector<std::string> four = {view("a.png").string(), view("b.png").string(),
                                           view("c.png").string(), view("d.png").string()};
    open(four);
    // What the person does, and what the model holds afterwards.
    const struct {
        const char* what;
        std::function<void()> act;
        std::function<bool()> reached;
    } cases[] = {
        {"width edit", [&] { type(ids::kWidthEdit, "12"); },
         [&] { return model().text(ids::kWidthEdit) == "12"; }},
        {"height edit follows the width", [] {},
         [&] { return control<QLineEdit>(ids::kHeightEdit)->text() == "6.00"; }},
        {"height edit", [&] { type(ids::kHeightEdit, "3"); },
         [&] { return model().text(ids::kWidthEdit) == "6.00"; }},
        {"print resolution edit", [&] { type(ids::kPrintResolutionEdit, "600"); },
         [&] { return model().session().job.printResolution == 600; }},
        {"rotate canvas", [&] { click(ids::kRotateCanvasCheck); },
         [&] {
             // Ticking rotate canvas must also enable the angle edit, which is typed into by the
             // next case.
             return model().isChecked(ids::kRotateCanvasCheck) &&
                    control<QLineEdit>(ids::kAngleEdit)->isEnabled();
         }},
        {"angle edit", [&] { type(ids::kAngleEdit, "-12.5"); },
         [&] { return model().session().job.rotationAngle == -12.5; }},
        {"alignment marks", [&] { click(ids::kAlignmentMarksCheck); },
         [&] { return !model().isChecked(ids::kAlignmentMarksCheck); }},
        {"mode list", [&] { QTest::keyClick(control<QComboBox>(ids::kModeList), Qt::Key_Down); },
         [&] { return model().listPosition(ids::kModeList) == 1; }},
        {"sheet list", [&] { QTest::keyClick(control<QComboBox>(ids::kSheetList), Qt::Key_Down); },
         [&] { return model().listPosition(ids::kSheetList) == 1; }},
        {"image type list", [&] { QTest::keyClick(control<QComboBox>(ids::kImageTypeList), Qt::Key_Down); },
         [&] { return model().listPosition(ids::kImageTypeList) == 1; }},
        {"interpolation list",
         [&] { QTest::keyClick(control<QComboBox>(ids::kInterpolationList), Qt::Key_Down); },
         [&] { return model().listPosition(ids::kInterpolationList) == 1; }},
        {"Calculate", [&] { click(ids::kCalculate); },
         [&] { return control<QLineEdit>(ids::kPrintResolutionEdit)->text() == "160.000000"; }},
        {"canvas labels", [] {},
         [&] {
             // The label must show exactly the model's text, and the width and height set earlier
             // must have made that text something other than "0.00".
             return control<QLabel>(ids::kCanvasWidthLabel)->text() ==
                        QString::fromStdString(model().text(ids::kCanvasWidthLabel)) &&
                    model().text(ids::kCanvasWidthLabel) != "0.00";
         }},
        {"slider", [&] { QTest::keyClick(control<QSlider>(ids::kFrameSlider), Qt::Key_Right); },
         [&] { return model().sliderPosition() == 2; }},
        {">>", [&] { click(ids::kLastFrame); },
         [&] { return control<QSlider>(ids::kFrameSlider)->value() == 4; }},
        {">", [&] { click(ids::kNextFrame); }, [&] { return model().sliderPosition() == 1; }},
        {"<", [&] { click(ids::kPreviousFrame); }, [&] { return model().sliderPosition() == 4; }},
        {"<<", [&] { click(ids::kFirstFrame); }, [&] { return model().sliderPosition() == 1; }},
        {"frame shift edit", [&] { type(ids::kFrameShiftEdit, "2"); },
         [&] { return model().text(ids::kFrameShiftEdit) == "2"; }},
        {"anaglyph check", [&] { click(ids::kAnaglyphCheck); },
         [&] {
             // In anaglyph mode the slider's range shrinks to two frames, even though four views
             // are loaded.
             return model().isChecked(ids::kAnaglyphCheck) &&
                    control<QSlider>(ids::kFrameSlider)->maximum() == 2;
         }},
        {"Play", [&] { click(ids::kPlayCheck); }, [&] { return model().isChecked(ids::kPlayCheck); }},
        {"Play unchecked", [&] { click(ids::kPlayCheck); },
         [&] { return !model().isChecked(ids::kPlayCheck); }},
        {"Help", [&] { click(ids::kHelp); },
         [&] { return ui->messages == std::vector<std::string>{Str(115)}; }},
        {"Save project",
         [&] {
             // The save dialog is answered with a path that has no extension, and the project
             // lands as saved.ini. The title checked is that of the last save dialog shown.
             ui->savePaths.push_back(QString::fromStdString((folder / "saved").string()));
             click(ids::kSaveProject);
         },
         [&] { return fs::exists(folder / "saved.ini") && ui->saveDialogs.back().title == "Save project"; }},
        {"Clear queue", [&] { click(ids::kClearQueue); },
         [&] {
             // The queue must be empty in both places: in the model's rows and in the tree widget.
             return model().viewRows().empty() &&
                    control<QTreeWidget>(ids::kViewListView)->topLevelItemCount() == 0;
         }},
        {"Load project",
         [&] {
             // Each queued open answer is a list of paths. The file saved two cases earlier is
             // loaded back.
             ui->openPaths.push_back({QString::fromStdString((folder / "saved.ini").string())});
             click(ids::kLoadProject);
         },
         // A project brings as many views as its image type takes: "Two views" was chosen.
         [&] { return model().viewRows().size() == 2 && shownRows().size() == 2; }},
    };
    // On a failure, the message adds the last text the scripted UI showed, if there is one.
    for (const auto& c : cases) {
        c.act();
        EXPECT_TRUE(c.reached()) << c.what << (ui->messages.empty() ? "" : ": " + ui->messages.back());
    }
    // Every call the window made on the scripted UI must have come from the GUI thread.
    EXPECT_TRUE(ui->onGuiThread == std::vector<bool>(ui->onGuiThread.size(), true));
}

// For these buttons the model's enabled state is not enough. The widget is enabled only when
// DialogOpenerFor has an opener for the button's dialog.
TEST_F(WindowTest, ButtonsThatOpenADialogWaitForTheirDialog) {
    open({view("a.png").string()});
    ui->messages.clear();
    // The model would open these; each is enabled once the program has its dialog.
    for (int id : {ids::kMarksSize, ids::kNesting, ids::kSettings, ids::kEditQueue, ids::kOpenSheetDatabase,
                   ids::kOpenImageTypeDatabase, ids::kAnimatedGif}) {
        ASSERT_TRUE(model().isEnabled(id)) << id;
        // A null opener means the program has no dialog for this button, so the widget must stay
        // disabled.
        const bool dialogThere = DialogOpenerFor(model().dialogOf(id)) != nullptr;
        EXPECT_EQ(control<QPushButton>(id)->isEnabled(), dialogThere) << id;
    }
    // Print waits for a final image as well.
    EXPECT_FALSE(control<QPushButton>(ids::kPrintImage)->isEnabled());
    for (int id : {ids::kCreateInterlaced, ids::kCreateBarrier, ids::kCalculate, ids::kClearQueue,
                   ids::kSaveProject, ids::kLoadProject, ids::kHelp})
        EXPECT_TRUE(control<QPushButton>(id)->isEnabled()) << id;
}

// Letters, commas and spaces are dropped as they are typed. So "1a2,-x.5 e" leaves "12-.5", and a
// Backspace then reaches the model as "12-.".
TEST_F(WindowTest, NumericEditsTakeDigitsMinusAndPointOnly) {
    open();
    for (int id : {ids::kWidthEdit, ids::kHeightEdit, ids::kPrintResolutionEdit}) {
        type(id, "1a2,-x.5 e");
        EXPECT_EQ(control<QLineEdit>(id)->text().toStdString(), "12-.5") << id;
        QTest::keyClick(control<QLineEdit>(id), Qt::Key_Backspace);
        EXPECT_EQ(model().text(id), "12-.") << id;
    }
}

// A project of four views for the "Four views" type of the test databases, in 3D mode
// as batch mode runs it.
fs::path writeProject(WorkFolder& folder, const std::vector<fs::path>& views) {
    // Lines end in CRLF, and the keys are spelled as written here. FileName makes the batch run
    // write batch.tif beside job.ini.
    std::string text =
        "[Project file]\r\nLenticular Type=1\r\nImage Type=1\r\nSave as=tif\r\nAlignment marks=1\r\n"
        "Top alignment marks=0.2\r\nBottom alignment marks=0.2\r\nLeft alignment marks=0.2\r\n"
        "Right alignment marks=0.2\r\n3D=1\r\nFlip=0\r\nWidth=4\r\nHight=2\r\n"
        "Print resolution=300\r\nInterpolation=0\r\nRotation=1\r\nAngle=5\r\nFileName=batch.tif\r\n"
        "[Views names]\r\n";
    // Views are numbered from 1, and each path is in double quotes.
    for (std::size_t i = 0; i < views.size(); ++i)
        text += std::to_string(i + 1) + "=\"" + views[i].string() + "\"\r\n";
    writeText(folder / "project" / "job.ini", text);
    return folder / "project" / "job.ini";
}

TEST_F(WindowTest, CreateRunWritesTheBatchBytesWhileTheWindowStaysLive) {
    std::vector<fs::path> views;
    for (const char* name : {"v0.png", "v1.png", "v2.png", "v3.png"})
        views.push_back(view(name, static_cast<BYTE>(40 + 50 * views.size())));
    const fs::path project = writeProject(folder, views);

    // The reference run has its own scripted UI and store, so nothing it does touches the window's
    // fixture.
    testing::ScriptedUi batchUi;
    platform::SettingsStore batchStore{folder / "batch-store.ini"};
    CommandLineRequest batch;
    batch.batchMode = true;
    batch.projectPath = project.string();
    // The batch form returns 0 on success. Its output is the byte-for-byte reference for the
    // window's run.
    ASSERT_EQ(RunBatchForm(batch, batchStore, folder / "none.ini", batchUi), 0);
    const std::string batchBytes = readText(folder / "project" / "batch.tif");
    ASSERT_FALSE(batchBytes.empty());

    open();
    ui->openPaths.push_back({QString::fromStdString(project.string())});
    click(ids::kLoadProject);
    // Loading the project must leave the window ready to create.
    ASSERT_TRUE(control<QPushButton>(ids::kCreateInterlaced)->isEnabled());

    // While the save dialog is open the run is under way on its worker.
    struct {
        // Each default is the opposite of the expected result, so if the hook never runs, every
        // one of the checks after the run fails.
        bool running = false, createEnabled = true, closed = true, dropTaken = true;
        int progressMaximum = -1;
    } seen;
    // The scripted UI calls this hook while its save dialog is open, that is, in the middle of the
    // run.
    ui->whileSaveDialogOpen = [&] {
        seen.running = window->runInProgress();
        seen.createEnabled = control<QPushButton>(ids::kCreateInterlaced)->isEnabled();
        // close() returning false means the window refused to close while a run was under way.
        seen.closed = window->close();
        click(ids::kCreateBarrier); // ignored: no second command during a run
        // A drop during the run must be refused at the enter event; the view count at the end
        // confirms that nothing was added.
        drop({views[0]});
        seen.dropTaken = dropAccepted;
    };
    // The answer is a .png name, but the output file is written as window.TIF, so the extension
    // comes from the output type.
    ui->savePaths.push_back(QString::fromStdString((folder / "out" / "window.png").string()));
    fs::create_directories(folder / "out");
    // Counts runEnded emissions; exactly one is expected for the single run.
    QSignalSpy ended(window.get(), &CLenticorDlg::runEnded);
    click(ids::kCreateInterlaced);
    // The click has returned while the run waits for its save dialog: the run works on
    // a worker, and the window's own event loop answers it.
    EXPECT_TRUE(window->runInProgress());
    // The save dialog has not been shown yet when the click returns; the run asks for it later,
    // through the window's event loop.
    EXPECT_TRUE(ui->saveDialogs.empty());
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(ended.count(), 1);
    // front() is read only when the check fails, which is exactly when the list is non-empty.
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front();

    EXPECT_TRUE(seen.running);
    EXPECT_FALSE(seen.createEnabled);
    EXPECT_FALSE(seen.closed);
    EXPECT_FALSE(seen.dropTaken);
    EXPECT_TRUE(window->isVisible());
    // Exactly one save dialog was shown, so the barrier click during the run asked for no file.
    EXPECT_EQ(ui->saveDialogs.size(), 1u); // the click on the barrier button started nothing
    EXPECT_TRUE(ui->onGuiThread == std::vector<bool>(ui->onGuiThread.size(), true));
    // The chosen name gets the output type's extension (the list's item "TIF"), and the
    // bytes are the batch run's.
    const std::string windowBytes = readText(folder / "out" / "window.TIF");
    EXPECT_EQ(windowBytes.size(), batchBytes.size());
    EXPECT_TRUE(windowBytes == batchBytes);
    // After the run the status label shows string 124, and the progress bar ends at 4.
    EXPECT_EQ(control<QLabel>(ids::kStatusLabel)->text().toStdString(), Str(124));
    EXPECT_EQ(control<QProgressBar>(ids::kProgressBar)->value(), 4);
    EXPECT_TRUE(control<QPushButton>(ids::kCreateInterlaced)->isEnabled());
    EXPECT_TRUE(control<QSlider>(ids::kFrameSlider)->isEnabled());
    EXPECT_TRUE(control<QPushButton>(ids::kPrintImage)->isEnabled()); // there is a final image now
    EXPECT_EQ(model().viewRows().size(), 4u);                         // the dropped view was not added
}

// A barrier run on four views at 300 dpi must write a non-empty file and enable Print, as an
// interlaced run does.
TEST_F(WindowTest, BarrierRunFromTheWindowWritesItsScreen) {
    open({view("a.png").string(), view("b.png").string(), view("c.png").string(), view("d.png").string()});
    type(ids::kPrintResolutionEdit, "300");
    ui->savePaths.push_back(QString::fromStdString((folder / "screen.TIF").string()));
    click(ids::kCreateBarrier);
    // The run may finish before this check, so either a running state or a written file passes.
    EXPECT_TRUE(window->runInProgress() || fs::exists(folder / "screen.TIF"));
    ASSERT_TRUE(waitForRun());
    EXPECT_GT(fs::file_size(folder / "screen.TIF"), 0u);
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front();
    EXPECT_TRUE(control<QPushButton>(ids::kPrintImage)->isEnabled());
}

// Play advances the slider from the timer while the test's own event loop keeps running. Each
// view's value can be read back as the red of the preview's top-left pixel.
TEST_F(WindowTest, PlayStepsOnATimerWithoutBlocking) {
    open({view("a.png", 10).string(), view("b.png", 20).string(), view("c.png", 30).string()});
    // The timer is found by its object name. Its default interval is kPlayStepMilliseconds, and it
    // is cut to 5 ms so the sweep ends quickly.
    auto* timer = window->findChild<QTimer*>(QStringLiteral("playTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), kPlayStepMilliseconds);
    timer->setInterval(5);

    click(ids::kPlayCheck); // returns at once: the frames come from the timer
    EXPECT_TRUE(control<QAbstractButton>(ids::kPlayCheck)->isChecked());
    EXPECT_TRUE(timer->isActive());
    // Both lists start with the frame shown before the first tick. After that, the loop records a
    // frame only when the slider has moved.
    std::vector<int> shown{control<QSlider>(ids::kFrameSlider)->value()};
    std::vector<int> greys{qRed(window->findChild<CPreviewPane*>()->picture().pixel(0, 0))};
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const int position = control<QSlider>(ids::kFrameSlider)->value();
            if (position != shown.back()) {
                shown.push_back(position);
                greys.push_back(qRed(window->findChild<CPreviewPane*>()->picture().pixel(0, 0)));
            }
            // The wait ends when Play unchecks itself, not after a fixed number of ticks.
            return !control<QAbstractButton>(ids::kPlayCheck)->isChecked();
        },
        5000));
    // Play goes forward to the last frame, comes back to the first and then stops: 1, 2, 3, 2, 1
    // for three views.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 2, 1}));
    // The preview follows each step: its pixel reads 10, 20 and 30, the values the three views
    // were made with.
    EXPECT_EQ(greys, (std::vector<int>{10, 20, 30, 20, 10}));
    EXPECT_FALSE(timer->isActive());

    // A change of the list stops Play.
    click(ids::kPlayCheck);
    ASSERT_TRUE(timer->isActive());
    // Dropping a view changes the list, and that must stop the timer and untick Play.
    drop({view("d.png")});
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(control<QAbstractButton>(ids::kPlayCheck)->isChecked());
}

TEST_F(WindowTest, DropOfMixedFilesAddsTheViewsByTheirExtension) {
    open();
    // Writes a text file that is not a picture and returns its path. It is called inside the
    // initializer below.
    const auto notes = [&] {
        writeText(folder / "views" / "notes.txt", "not a picture");
        return folder / "views" / "notes.txt";
    };
    // This path is never created, so it stands for a dropped file that does not exist.
    const fs::path missing = folder / "views" / "gone.tif";
    const std::vector<fs::path> dropped = {view("view10.tif"), view("photo.JPG"), view("photo.Jpg"),
                                           view("view9.png"),  notes(),           missing,
                                           view("view1.BMP"),  view("scan.jpeg")};
    // Of the eight dropped paths, four become rows. photo.Jpg, scan.jpeg and notes.txt add no row
    // and raise no message.
    drop(dropped);
    EXPECT_TRUE(dropAccepted);
    // Rows come in the order shown, with view9 before view10, and not in the order they were
    // dropped.
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"1 " + (folder / "views" / "photo.JPG").string(),
                                                     "2 " + (folder / "views" / "view1.BMP").string(),
                                                     "3 " + (folder / "views" / "view9.png").string(),
                                                     "4 " + (folder / "views" / "view10.tif").string()}));
    // The only message is the one for the missing file.
    EXPECT_EQ(ui->messages, std::vector<std::string>{"File not found: " + missing.string() + "!"});
    // The slider's range matches the four views that were added.
    EXPECT_EQ(control<QSlider>(ids::kFrameSlider)->maximum(), 4);
    EXPECT_EQ(control<QLineEdit>(ids::kWidthEdit)->text(), "10.58"); // 300 pixels at 72 dpi
    EXPECT_TRUE(control<QPushButton>(ids::kCreateInterlaced)->isEnabled());
    EXPECT_FALSE(window->findChild<CPreviewPane*>()->picture().isNull());
}

// A 640 by 160 view has a 4:1 aspect, so its thumbnail is kPreviewWidth wide and a quarter of that
// high.
TEST_F(WindowTest, PreviewShowsTheThumbnailFittedToThePane) {
    open({view("wide.png", 77, 640, 160).string()});
    auto* pane = window->findChild<CPreviewPane*>(ControlName(ids::kPreviewPane));
    ASSERT_NE(pane, nullptr);
    // The thumbnail fits the pane's client box; the pane scales it to its client area.
    EXPECT_EQ(pane->picture().size(), QSize(CLenticorDlg::kPreviewWidth, CLenticorDlg::kPreviewWidth / 4));
    // The thumbnail keeps the view's value of 77 in every channel.
    EXPECT_EQ(pane->picture().pixel(5, 5), qRgb(77, 77, 77));
    const QImage painted = pane->grab().toImage();
    const PreviewPlacement place = pane->placement();
    // The middle of the placed picture, offset by the pane's contents rectangle, must show the
    // picture.
    const QPoint inside =
        pane->contentsRect().topLeft() + QPoint(place.left + place.width / 2, place.top + place.height / 2);
    // This point lies above the picture, halfway up its top margin, so the check relies on
    // place.top being greater than 0. There the pane must show its Button palette colour.
    const QPoint outside = pane->contentsRect().topLeft() + QPoint(place.left + 2, place.top / 2);
    EXPECT_EQ(painted.pixel(inside), qRgb(77, 77, 77));
    EXPECT_EQ(QColor(painted.pixel(outside)), pane->palette().color(QPalette::Button));
}

// FreeImage keeps rows bottom-up, and the conversion must flip them into QImage's top-down order
// for both palette and 24-bit pixels.
TEST(PreviewPicture, FreeImageRowsBecomeQImageRows) {
    application();
    platform::installFreeImageMessageHandler();
    // Scanline 0 is the bottom row: it must land at the bottom of the QImage.
    const struct {
        const char* what;
        int bitsPerPixel;
        std::function<void(FIBITMAP*)> fill;
        QRgb top, bottom;
    } cases[] = {
        {"8-bit grey", 8,
         [](FIBITMAP* b) {
             // An identity grey palette makes index i show grey i, so the stored bytes 30 and 200
             // can be read back directly.
             RGBQUAD* palette = FreeImage_GetPalette(b);
             for (int i = 0; i < 256; ++i)
                 palette[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
             // Scanline 0, which is the bottom row, gets 30, and scanline 1 gets 200. Hence 200 is
             // expected at the top and 30 at the bottom.
             FreeImage_GetScanLine(b, 0)[0] = 30;
             FreeImage_GetScanLine(b, 1)[0] = 200;
         },
         qRgb(200, 200, 200), qRgb(30, 30, 30)},
        {"24-bit", 24,
         [](FIBITMAP* b) {
             BYTE* bottom = FreeImage_GetScanLine(b, 0);
             // FI_RGBA_RED and the other channel offsets give each byte's place within a pixel, so
             // the checks do not depend on FreeImage's byte order.
             bottom[FI_RGBA_RED] = 255;
             BYTE* top = FreeImage_GetScanLine(b, 1);
             top[FI_RGBA_BLUE] = 255;
             top[FI_RGBA_GREEN] = 10;
         },
         qRgb(0, 10, 255), qRgb(255, 0, 0)},
    };
    for (const auto& c : cases) {
        // FreeImageBitmap takes the allocation made by FreeImage_Allocate and frees it at the end
        // of each loop pass.
        platform::FreeImageBitmap bitmap(FreeImage_Allocate(1, 2, c.bitsPerPixel));
        c.fill(bitmap.get());
        const QImage image = ToQImage(ToRgbPicture(bitmap.get()));
        ASSERT_EQ(image.size(), QSize(1, 2)) << c.what;
        EXPECT_EQ(image.pixel(0, 0), c.top) << c.what;
        EXPECT_EQ(image.pixel(0, 1), c.bottom) << c.what;
    }
    // Rows of an odd width: QImage pads its rows, the picture does not.
    platform::FreeImageBitmap odd(FreeImage_Allocate(3, 2, 24));
    // Three bytes per pixel puts the third pixel of the bottom scanline at byte 6. In the QImage
    // that pixel is (2, 1).
    BYTE* last = FreeImage_GetScanLine(odd.get(), 0) + 2 * 3;
    last[FI_RGBA_GREEN] = 99;
    EXPECT_EQ(ToQImage(ToRgbPicture(odd.get())).pixel(2, 1), qRgb(0, 99, 0));
    // An empty picture must turn into a null QImage.
    EXPECT_TRUE(ToQImage(RgbPicture{}).isNull());
}

// Esc, Return and Enter, sent to both the window and an edit, must leave the window open. Only
// close() ends it, and only close() writes the settings.
TEST_F(WindowTest, EscAndEnterNeverEndTheProgramTheCloseBoxDoes) {
    open();
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(window.get(), key);
        QTest::keyClick(control<QLineEdit>(ids::kWidthEdit), key);
        QApplication::processEvents();
        EXPECT_TRUE(window->isVisible()) << key;
    }
    // Nothing was written to the settings path before close.
    EXPECT_FALSE(fs::exists(settingsPath));
    // With no run under way, close() is accepted.
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fs::exists(settingsPath)); // written on the way out
}

// Both help pages exist here, so clicking Help opens the language's page and shows no message. In
// the first test the same click produced Str(115).
TEST_F(WindowTest, HelpOpensThePageOfTheLanguage) {
    writeText(folder.programDir() / "help" / "help_eng.htm", "<html></html>");
    writeText(folder.programDir() / "help" / "help.htm", "<html></html>");
    for (int language : {0, 1}) {
        // The window is reopened for each language before its click.
        open({}, language);
        openedPages.clear();
        click(ids::kHelp);
        EXPECT_EQ(openedPages, std::vector<fs::path>{HelpFilePath(language)}) << language;
        EXPECT_TRUE(ui->messages.empty());
    }
}

TEST_F(WindowTest, ProgramMenuOffersAboutAndTheLanguageDialog) {
    open();
    auto* menuButton = window->findChild<QToolButton*>(ControlName(text_ids::kMenuButton));
    ASSERT_NE(menuButton, nullptr);
    EXPECT_FALSE(menuButton->accessibleName().isEmpty());
    QStringList contextCommands, buttonCommands;
    for (QAction* action : window->actions())
        if (!action->isSeparator()) contextCommands << action->objectName();
    for (QAction* action : menuButton->menu()->actions())
        if (!action->isSeparator()) buttonCommands << action->objectName();
    // The window's actions, without separators, are exactly cmd16 and cmd32, and the menu button
    // offers the same commands in the same order.
    EXPECT_EQ(contextCommands, (QStringList{"cmd16", "cmd32"}));
    EXPECT_EQ(buttonCommands, contextCommands);

    // The modal dialogs are answered by whoever is on top once they are shown.
    using testing::answerModal;
    QString aboutName;
    // The handler is set before the action is triggered. It gets the modal dialog once it is
    // shown, records the dialog's name and accepts it.
    answerModal([&](QDialog* d) {
        aboutName = d->objectName();
        d->accept();
    });
    window->findChild<QAction*>(QStringLiteral("cmd16"))->trigger();
    EXPECT_EQ(aboutName, DialogName(kAboutDialog));

    answerModal([](QDialog* d) {
        // Picks the second language in the dialog's list before accepting.
        d->findChild<QComboBox*>(ControlName(ids::kLanguageList))->setCurrentIndex(1);
        d->accept();
    });
    window->findChild<QAction*>(QStringLiteral("cmd32"))->trigger();
    EXPECT_EQ(model().storedLanguage(), 1);
    // The choice is stored and message 104 is shown, while Language() stays 0 for the current run.
    EXPECT_EQ(ui->messages, std::vector<std::string>{Str(104)});
    EXPECT_EQ(Language(), 0); // the change applies at the next start
    window.reset();
    // The stored language, read back after the window is destroyed, is 1.
    EXPECT_EQ(store.getInt("Lenticor", "Language", 0), 1);
}

// For each language, every text shown must be non-empty and found in kDialogTexts. A row's Russian
// text is used for language 1, and its English text when the row has no Russian one.
TEST_F(WindowTest, EveryCaptionComesFromTheTableInBothLanguages) {
    for (int language : {0, 1}) {
        open({}, language);
        std::set<QString> tableTexts;
        for (const DialogText& row : kDialogTexts)
            tableTexts.insert(QString::fromUtf8(language == 1 && row.russian ? row.russian : row.english));
        // These three labels are passed to ShownTexts as modelValues: they show values from the
        // model, like the canvas width checked in the first test.
        const std::set<QString> modelValues = {ControlName(ids::kCanvasWidthLabel),
                                               ControlName(ids::kCanvasHeightLabel),
                                               ControlName(ids::kStatusLabel)};
        for (const auto& [where, text] : testing::ShownTexts(*window, modelValues)) {
            EXPECT_FALSE(text.isEmpty()) << where.toStdString();
            EXPECT_TRUE(tableTexts.count(text))
                << language << " " << where.toStdString() << ": " << text.toStdString();
        }
        // Every control of the dialog can be named by a screen reader.
        EXPECT_EQ(testing::UnnamedControls(*window), std::vector<std::string>{});
    }
}

} // namespace
} // namespace lenticor
