// SPDX-License-Identifier: MIT
// The animated GIF dialog opened from the main window: width and height following each
// other through their edits, the anaglyph controls, three Saves (wigwag, plain and
// anaglyph) writing three files while the dialog stays open, its own progress bar
// moving under the wait cursor, the frame-shift refusal, and its captions in both
// languages.
#include "ui/gif_dialog.h"

#include "platform/freeimage_handles.h"

#include "core/strings.h"
#include "qt_fixtures.h"
#include "session/control_ids.h"
#include "session/dialog_texts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>

namespace lenticor {
namespace {

using testing::answerModal;
using testing::Child;
using testing::TypeInto;

/// The colour of the middle pixel of every page of the GIF at `path`, as "r,g,b".
std::vector<std::string> pageCentres(const std::filesystem::path& path) {
    std::vector<std::string> centres;
    FIMULTIBITMAP* raw = FreeImage_OpenMultiBitmap(FIF_GIF, path.c_str(), FALSE, TRUE, FALSE, 0);
    if (!raw) return centres;
    platform::FreeImageMultiBitmap gif(raw);
    for (int i = 0; i < FreeImage_GetPageCount(raw); ++i) {
        FIBITMAP* page = FreeImage_LockPage(raw, i);
        BYTE index = 0;
        FreeImage_GetPixelIndex(page, FreeImage_GetWidth(page) / 2, FreeImage_GetHeight(page) / 2, &index);
        const RGBQUAD colour = FreeImage_GetPalette(page)[index];
        centres.push_back(std::to_string(colour.rgbRed) + "," + std::to_string(colour.rgbGreen) + "," +
                          std::to_string(colour.rgbBlue));
        FreeImage_UnlockPage(raw, page, FALSE);
    }
    return centres;
}

class GifDialog : public testing::WindowFixture {
protected:
    /// The window with three views of 300 x 200 pixels, and the GIF dialog opened over
    /// it for `answer` to work.
    void withDialog(std::function<void(QDialog*)> answer, int language = 0) {
        open({view("a.png", 30, 300, 200).string(), view("b.png", 90, 300, 200).string(),
              view("c.png", 150, 300, 200).string()},
             language);
        answerModal(std::move(answer));
        click(ids::kAnimatedGif);
    }
};

TEST_F(GifDialog, WidthAndHeightFollowEachOtherThroughTheirEdits) {
    withDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), DialogName(ids::kAnimatedGifDialog));
        auto* width = Child<QLineEdit>(d, ids::kGifWidthEdit);
        auto* height = Child<QLineEdit>(d, ids::kGifHeightEdit);
        EXPECT_EQ(width->text(), "400");
        EXPECT_EQ(height->text(), "266");
        EXPECT_EQ(Child<QLineEdit>(d, ids::kGifFramesPerSecondEdit)->text(), "150");
        TypeInto(d, ids::kGifWidthEdit, "600");
        EXPECT_EQ(height->text(), "400");
        TypeInto(d, ids::kGifHeightEdit, "300");
        EXPECT_EQ(width->text(), "450");
        EXPECT_EQ(height->text(), "300");

        // The anaglyph controls wait for their box.
        const int anaglyphControls[] = {ids::kGifAnaglyphGroup, ids::kGifFrameShiftLabel,
                                        ids::kGifFrameShiftEdit, ids::kGifGreyAnaglyphRadio,
                                        ids::kGifColourAnaglyphRadio};
        for (int id : anaglyphControls)
            EXPECT_FALSE(Child<QWidget>(d, id)->isEnabled()) << id;
        Child<QAbstractButton>(d, ids::kGifAnaglyphCheck)->click();
        for (int id : anaglyphControls)
            EXPECT_TRUE(Child<QWidget>(d, id)->isEnabled()) << id;
        Child<QAbstractButton>(d, ids::kGifColourAnaglyphRadio)->click();
        EXPECT_FALSE(Child<QAbstractButton>(d, ids::kGifGreyAnaglyphRadio)->isChecked());
        d->reject();
    });
}

TEST_F(GifDialog, ThreeSavesWriteThreeFilesWhileTheDialogStaysOpen) {
    const std::filesystem::path first = folder / "first.png", second = folder / "second",
                                third = folder / "third.gif";
    std::vector<int> progress;
    std::vector<bool> waitCursor;
    bool openAfterSaves = false;
    QString frameTimeEdit;
    withDialog([&](QDialog* d) {
        ui->savePaths = {QString::fromStdString(first.string()), QString::fromStdString(second.string()),
                         QString::fromStdString(third.string())};
        TypeInto(d, ids::kGifWidthEdit, "60");
        auto* bar = Child<QProgressBar>(d, ids::kGifProgressBar);
        QObject::connect(bar, &QProgressBar::valueChanged, d, [&](int value) {
            progress.push_back(value);
            const QCursor* cursor = QApplication::overrideCursor();
            waitCursor.push_back(cursor && cursor->shape() == Qt::WaitCursor);
        });
        auto* save = Child<QAbstractButton>(d, ids::kGifSave);
        save->click();
        Child<QAbstractButton>(d, ids::kGifWigwagCheck)->click();
        save->click();
        Child<QAbstractButton>(d, ids::kGifAnaglyphCheck)->click();
        TypeInto(d, ids::kGifFrameShiftEdit, "1");
        save->click();
        openAfterSaves = d->isVisible();
        Child<QAbstractButton>(d, ids::kGifClose)->click();
    });
    EXPECT_TRUE(openAfterSaves);
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front();
    ASSERT_EQ(ui->saveDialogs.size(), 3u);
    EXPECT_EQ(ui->saveDialogs[0].title, Str(133));
    // A ".png" name is written as ".gif"; a name without extension gets it. The views'
    // greys are 30, 90 and 150: wigwag runs forward and back, plain once, and the
    // anaglyphs of shift 1 put view j in red and view j + 1 in green and blue.
    EXPECT_EQ(pageCentres(folder / "first.gif"),
              (std::vector<std::string>{"30,30,30", "90,90,90", "150,150,150", "90,90,90"}));
    EXPECT_EQ(pageCentres(folder / "second.gif"),
              (std::vector<std::string>{"30,30,30", "90,90,90", "150,150,150"}));
    EXPECT_EQ(pageCentres(third), (std::vector<std::string>{"30,90,90", "90,150,150"}));
    // The bar counts the frames of each file and returns to 0.
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 0, 1, 2, 3, 0, 1, 2, 0}));
    EXPECT_EQ(waitCursor, std::vector<bool>(progress.size(), true));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(GifDialog, FrameShiftNotBelowTheViewCountIsRefused) {
    withDialog([&](QDialog* d) {
        Child<QAbstractButton>(d, ids::kGifAnaglyphCheck)->click();
        TypeInto(d, ids::kGifFrameShiftEdit, "3");
        Child<QAbstractButton>(d, ids::kGifSave)->click();
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    EXPECT_EQ(ui->messages, std::vector<std::string>{Str(154)});
    EXPECT_TRUE(ui->saveDialogs.empty());
}

TEST_F(GifDialog, EveryCaptionComesFromTheTableInBothLanguages) {
    for (int language : {0, 1}) {
        std::set<QString> tableTexts;
        for (const DialogText& row : kDialogTexts)
            tableTexts.insert(QString::fromUtf8(language == 1 && row.russian ? row.russian : row.english));
        withDialog(
            [&](QDialog* d) {
                for (const auto& [where, text] : testing::ShownTexts(*d)) {
                    EXPECT_FALSE(text.isEmpty()) << where.toStdString();
                    EXPECT_TRUE(tableTexts.count(text))
                        << language << " " << where.toStdString() << ": " << text.toStdString();
                }
                EXPECT_EQ(testing::UnnamedControls(*d), std::vector<std::string>{});
                d->reject();
            },
            language);
    }
}

} // namespace
} // namespace lenticor
