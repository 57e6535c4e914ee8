// SPDX-License-Identifier: MIT
// The lens preview opened from the main window after a flip run of a dark and a light
// view: the eyes see the dark view from the left and the light one from the right, the
// slider and Play sweep the angle, a sheet of another pitch shows its banding, the PDF
// export puts the print on the page at its physical size, and every text comes from
// the table in both languages.
#include "ui/lens_preview_dialog.h"

#include "core/strings.h"
#include "pdf_pages.h"
#include "qt_fixtures.h"
#include "session/control_ids.h"
#include "session/dialog_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace lenticor {
namespace {

using testing::answerModal;
using testing::Child;

constexpr BYTE kDark = 20;
constexpr BYTE kLight = 230;

class LensPreviewDialogTest : public testing::WindowFixture {
protected:
    /// The window after a flip run of the two-view type (dark view first) at P 240 = R.
    void openWithFlipPrint(int language = 0) {
        open({view("dark.png", kDark).string(), view("light.png", kLight).string()}, language);
        QTest::keyClick(control<QComboBox>(ids::kModeList), Qt::Key_Down);
        QTest::keyClick(control<QComboBox>(ids::kImageTypeList), Qt::Key_Down);
        ASSERT_EQ(model().session().job.modeFlip, 1);
        ASSERT_EQ(model().session().job.views, 2);
        type(ids::kPrintResolutionEdit, "240");
        ui->savePaths.push_back(
            QString::fromStdString((folder / ("flip" + std::to_string(language) + ".tif")).string()));
        EXPECT_FALSE(control<QAbstractButton>(ids::kLensPreview)->isEnabled());
        click(ids::kCreateInterlaced);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->runInProgress(); }, 60000));
        ASSERT_NE(model().session().finalImage, nullptr);
        ASSERT_TRUE(control<QAbstractButton>(ids::kLensPreview)->isEnabled());
    }
    void inLensPreview(std::function<void(QDialog*)> answer) {
        answerModal(std::move(answer));
        click(ids::kLensPreview);
    }
};

// The mean grey of the middle row of an eye's picture, as the dialog shows it.
int meanGrey(const QLabel* picture) {
    const QImage image = picture->pixmap().toImage();
    if (image.isNull()) return -1;
    long long sum = 0;
    for (int x = 0; x < image.width(); ++x)
        sum += qGray(image.pixel(x, image.height() / 2));
    return static_cast<int>(sum / image.width());
}

TEST_F(LensPreviewDialogTest, EyesSeeTheFlipChangeAsTheAngleSweeps) {
    openWithFlipPrint();
    inLensPreview([](QDialog* d) {
        EXPECT_EQ(d->objectName(), DialogName(ids::kLensPreviewDialog));
        auto* slider = Child<QSlider>(d, ids::kLensAngleSlider);
        const auto* left = Child<QLabel>(d, ids::kLensLeftPicture);
        const auto* right = Child<QLabel>(d, ids::kLensRightPicture);
        EXPECT_EQ(Child<QLineEdit>(d, ids::kLensPitchEdit)->text(), "60.0000");
        EXPECT_EQ(Child<QLineEdit>(d, ids::kLensDistanceEdit)->text(), "600.0");
        // From 15 degrees left the dark view, from 15 degrees right the light one; the
        // marks around the print are a small part of the picture.
        slider->setValue(-150);
        EXPECT_EQ(Child<QLabel>(d, ids::kLensAngleValue)->text(), "-15.0");
        EXPECT_LT(meanGrey(left), (kDark + kLight) / 2 - 40);
        EXPECT_LT(meanGrey(right), (kDark + kLight) / 2 - 40);
        EXPECT_TRUE(Child<QLabel>(d, ids::kLensLeftCrosstalk)->text().endsWith("(View #1)"));
        slider->setValue(150);
        EXPECT_GT(meanGrey(left), (kDark + kLight) / 2 + 40);
        EXPECT_GT(meanGrey(right), (kDark + kLight) / 2 + 40);
        EXPECT_TRUE(Child<QLabel>(d, ids::kLensRightCrosstalk)->text().endsWith("(View #2)"));
        // The flip happens near head-on.
        const QString flips = Child<QLabel>(d, ids::kLensFlipAngles)->text();
        EXPECT_FALSE(flips.isEmpty());
        bool nearHeadOn = false;
        for (const QString& change : flips.split(", "))
            nearHeadOn = nearHeadOn || std::abs(change.section(' ', 0, 0).toDouble()) < 5;
        EXPECT_TRUE(nearHeadOn) << flips.toStdString();
        EXPECT_EQ(Child<QLabel>(d, ids::kLensBanding)->text(), "none");

        // Play sweeps the slider on its own; unchecking stops it.
        auto* play = Child<QCheckBox>(d, ids::kLensPlayCheck);
        play->click();
        const int start = slider->value();
        EXPECT_TRUE(QTest::qWaitFor([&] { return slider->value() != start; }, 5000));
        play->click();
        const int stopped = slider->value();
        QTest::qWait(3 * CLensPreviewDlg::kPlayStepMilliseconds);
        EXPECT_EQ(slider->value(), stopped);

        // A sheet 0.5 % off the print's pitch bands every 1 / 0.3 inch.
        testing::TypeInto(d, ids::kLensPitchEdit, "60.3");
        EXPECT_NEAR(Child<QLabel>(d, ids::kLensBanding)->text().toDouble(), 25.4 / 0.3, 25.4 / 0.3 * 0.03);
        // A sheet the lenses cannot make: the measures say why, no picture is shown.
        testing::TypeInto(d, ids::kLensPitchEdit, "0");
        EXPECT_EQ(Child<QLabel>(d, ids::kLensLeftCrosstalk)->text().toStdString(), Str(983));
        EXPECT_TRUE(left->pixmap().isNull());
        d->reject();
    });
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(LensPreviewDialogTest, ExportsThePrintToPdfAtItsPhysicalSize) {
    openWithFlipPrint();
    const int width = static_cast<int>(FreeImage_GetWidth(model().session().finalImage.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(model().session().finalImage.get()));
    const struct {
        const char* paper;
        double pageWidth; // points
        double pageHeight;
    } cases[] = {
        // The print's own size, rounded up to whole points as PDF pages come.
        {"Print", std::ceil(width * 72.0 / 240), std::ceil(height * 72.0 / 240)},
        {"A4", 595, 842},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        const std::filesystem::path pdf = folder / (std::string(c.paper) + ".pdf");
        ui->savePaths.push_back(QString::fromStdString(pdf.string()));
        inLensPreview([&](QDialog* d) {
            Child<QComboBox>(d, ids::kLensPaperList)->setCurrentIndex(*PdfPaperByName(c.paper));
            Child<QAbstractButton>(d, ids::kLensExportPdf)->click();
            d->reject();
        });
        EXPECT_TRUE(ui->messages.empty()) << ui->messages.front();
        const suite_testing::PdfPage page = suite_testing::ReadPdfPage(pdf);
        ASSERT_FALSE(page.images.empty()) << page.failure;
        EXPECT_NEAR(page.width, c.pageWidth, 0.01);
        EXPECT_NEAR(page.height, c.pageHeight, 0.01);
        // One pixel is 1/240 inch, 0.3 points; the print is centred.
        double rows = 0;
        for (const suite_testing::PlacedImage& band : page.images) {
            EXPECT_EQ(band.pixelWidth, width);
            EXPECT_NEAR(band.width, width * 0.3, 0.06);
            EXPECT_NEAR(band.left, (c.pageWidth - width * 0.3) / 2, 0.06);
            rows += band.height;
        }
        EXPECT_NEAR(rows, height * 0.3, 0.06);
        EXPECT_NEAR(page.images.front().top, (c.pageHeight - height * 0.3) / 2, 0.06);
    }
}

TEST_F(LensPreviewDialogTest, TextsComeFromTheTableInBothLanguages) {
    for (int language : {0, 1}) {
        openWithFlipPrint(language);
        inLensPreview([language](QDialog* d) {
            const std::set<QString> values = {
                ControlName(ids::kLensAngleValue), ControlName(ids::kLensLeftCrosstalk),
                ControlName(ids::kLensRightCrosstalk), ControlName(ids::kLensFlipAngles),
                ControlName(ids::kLensBanding)};
            testing::ExpectTextsFromTheTable(*d, language, {}, values);
            d->reject();
        });
    }
}

} // namespace
} // namespace lenticor
