// SPDX-License-Identifier: MIT
// The printing dialog opened from the main window after a barrier run, printing
// through a private print queue: the default queue named, a position chosen and the
// picture measured where the queue received it; the position kept for the next
// opening; Qt's print dialog as the setup (Cancel keeps the queue, OK a PDF file that
// then receives the print); no printer ("N/A", "No printer DC."); the pictures and
// names of the nine position buttons; the captions in both languages.
#include "ui/printing_dialog.h"

#include "core/strings.h"
#include "pdf_pages.h"
#include "private_cups.h"
#include "qt_fixtures.h"
#include "session/control_ids.h"
#include "session/dialog_texts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QToolButton>

namespace lenticor {
namespace {

using suite_testing::PdfPage;
using suite_testing::PlacedImage;
using suite_testing::PrivateCupsScheduler;
using testing::answerModal;
using testing::Child;

// Every test process gets its own scheduler before Qt first asks for printers.
class PrintingEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        scheduler_ = std::make_unique<PrivateCupsScheduler>();
        if (scheduler_->running()) scheduler_->becomeClient();
    }
    void TearDown() override { scheduler_.reset(); }
    static PrivateCupsScheduler& scheduler() { return *scheduler_; }

private:
    static inline std::unique_ptr<PrivateCupsScheduler> scheduler_;
};

[[maybe_unused]] const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new PrintingEnvironment);

class PrintingDialogTest : public testing::WindowFixture {
protected:
    static PrivateCupsScheduler& scheduler() { return PrintingEnvironment::scheduler(); }

    /// The window after a barrier run of two views of 300 x 150 pixels at P 300.
    void openWithFinalImage(int language = 0) {
        ASSERT_TRUE(scheduler().running()) << scheduler().failure();
        open({view("a.png").string(), view("b.png").string()}, language);
        type(ids::kPrintResolutionEdit, "300");
        ui->savePaths.push_back(QString::fromStdString((folder / "screen.tif").string()));
        click(ids::kCreateBarrier);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->runInProgress(); }, 60000));
        ASSERT_NE(model().session().finalImage, nullptr);
        ASSERT_TRUE(control<QAbstractButton>(ids::kPrintImage)->isEnabled());
    }
    /// Presses "Print image..." and lets `answer` work the dialog.
    void inPrintingDialog(std::function<void(QDialog*)> answer) {
        answerModal(std::move(answer));
        click(ids::kPrintImage);
    }
    int finalWidth() { return static_cast<int>(FreeImage_GetWidth(model().session().finalImage.get())); }
    int finalHeight() { return static_cast<int>(FreeImage_GetHeight(model().session().finalImage.get())); }

    /// Checks that `pdf` carries the final image at position `position` of a printable
    /// area of `printable` device pixels at 1200 dpi that starts at `origin` points.
    void expectPlaced(const std::filesystem::path& pdf, int position, QSize printable, QPointF origin) {
        const PdfPage page = suite_testing::ReadPdfPage(pdf);
        ASSERT_FALSE(page.images.empty()) << page.failure;
        // P 300 on Qt's 1200 dpi: four device pixels a picture pixel, 0.06 points each.
        const int w = finalWidth() * 4, h = finalHeight() * 4;
        const int xs[] = {0, printable.width() / 2 - w / 2, printable.width() - w};
        const int ys[] = {0, printable.height() / 2 - h / 2, printable.height() - h};
        int rows = 0;
        for (const PlacedImage& band : page.images) {
            EXPECT_EQ(band.pixelWidth, finalWidth());
            EXPECT_NEAR(band.left, origin.x() + xs[position % 3] * 0.06, 0.01);
            EXPECT_NEAR(band.width, w * 0.06, 0.01);
            rows += band.pixelHeight;
        }
        EXPECT_EQ(rows, finalHeight());
        EXPECT_NEAR(page.images.front().top, origin.y() + ys[position / 3] * 0.06, 0.01);
        const PlacedImage& last = page.images.back();
        EXPECT_NEAR(last.top + last.height, origin.y() + (ys[position / 3] + h) * 0.06, 0.01);
        EXPECT_EQ(suite_testing::PdfInfoField(pdf, "Title"), kPrintJobName);
    }
};

// The queue's page: Letter less 18 points left and right and 36 at the top and bottom,
// 8 x 10 inches at 1200 dpi.
const QSize kQueuePrintable(9600, 12000);
const QPointF kQueueOrigin(18, 36);

TEST_F(PrintingDialogTest, PrintsAtTheChosenPositionOnTheDefaultQueue) {
    openWithFinalImage();
    const int before = scheduler().receivedJobs();
    inPrintingDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), DialogName(ids::kPrintDialog));
        EXPECT_EQ(Child<QLabel>(d, ids::kPrinterLabel)->text().toStdString(), PrivateCupsScheduler::kQueue);
        EXPECT_EQ(Child<QLabel>(d, ids::kPositionLabel)->text(), "Top left");
        EXPECT_TRUE(Child<QToolButton>(d, ids::kPositionButtons[0])->isChecked());
        Child<QToolButton>(d, ids::kPositionButtons[4])->click();
        EXPECT_EQ(Child<QLabel>(d, ids::kPositionLabel)->text(), "Middle centre");
        EXPECT_FALSE(Child<QToolButton>(d, ids::kPositionButtons[0])->isChecked());
        Child<QAbstractButton>(d, 1)->click(); // Print
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front();
    ASSERT_TRUE(scheduler().waitForCompletedJobs(before + 1)) << scheduler().log();
    expectPlaced(scheduler().jobFile(), 4, kQueuePrintable, kQueueOrigin);

    // The next opening starts at the chosen position; Cancel prints nothing.
    inPrintingDialog([](QDialog* d) {
        EXPECT_TRUE(Child<QToolButton>(d, ids::kPositionButtons[4])->isChecked());
        EXPECT_EQ(Child<QLabel>(d, ids::kPositionLabel)->text(), "Middle centre");
        Child<QToolButton>(d, ids::kPositionButtons[8])->click();
        d->reject();
    });
    EXPECT_EQ(model().session().printPosition, 8);
    EXPECT_EQ(scheduler().receivedJobs(), before + 1);
}

TEST_F(PrintingDialogTest, SetupPrinterCancelKeepsTheQueueOkChoosesAPdfFile) {
    openWithFinalImage();
    const std::filesystem::path pdf = folder / "chosen.pdf";
    QPageLayout chosenPage;
    inPrintingDialog([&](QDialog* d) {
        auto* label = Child<QLabel>(d, ids::kPrinterLabel);
        auto* printing = qobject_cast<CPrnDlg*>(d);
        ASSERT_NE(printing, nullptr);
        const QPrinter* queue = printing->printer();
        answerModal<QPrintDialog>([](QPrintDialog* setup) { setup->reject(); });
        Child<QAbstractButton>(d, ids::kSetupPrinter)->click();
        EXPECT_EQ(label->text().toStdString(), PrivateCupsScheduler::kQueue);
        EXPECT_EQ(printing->printer(), queue);

        // OK on Qt's own dialog with its printer list on "Print to File (PDF)".
        answerModal<QPrintDialog>([&](QPrintDialog* setup) {
            auto* printers = setup->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* file = setup->findChild<QLineEdit*>(QStringLiteral("filename"));
            EXPECT_TRUE(printers && file);
            if (printers && file) {
                printers->setCurrentIndex(printers->count() - 1);
                file->setText(QString::fromStdString(pdf.string()));
            }
            setup->accept();
        });
        Child<QAbstractButton>(d, ids::kSetupPrinter)->click();
        EXPECT_EQ(label->text().toStdString(), pdf.string());
        ASSERT_NE(printing->printer(), nullptr);
        chosenPage = printing->printer()->pageLayout();
        Child<QToolButton>(d, ids::kPositionButtons[2])->click();
        Child<QAbstractButton>(d, 1)->click();
    });
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front();
    // On the page the setup chose (the queue's, which it started from).
    expectPlaced(pdf, 2, chosenPage.paintRectPixels(1200).size(),
                 chosenPage.paintRect(QPageLayout::Point).topLeft());
}

TEST(PrintingDialogWithoutPrinter, NamesNoneAndSaysSoOnPrint) {
    testing::application();
    LenticorSession session;
    session.job.printResolution = 300;
    session.finalImage.reset(FreeImage_Allocate(30, 20, 24));
    PrintingDialog values(session);
    testing::ScriptedUi ui;
    CPrnDlg dialog(values, nullptr, ui);
    dialog.show();
    EXPECT_EQ(Child<QLabel>(&dialog, ids::kPrinterLabel)->text(), "N/A");
    Child<QAbstractButton>(&dialog, 1)->click();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"No printer DC."});
    EXPECT_FALSE(dialog.isVisible());
}

TEST(PrintingDialogWithoutPrinter, PositionButtonsCaptionsAndNamesInBothLanguages) {
    testing::application();
    for (int language : {0, 1}) {
        SetLanguage(language);
        LenticorSession session;
        session.printPosition = 6;
        PrintingDialog values(session);
        testing::ScriptedUi ui;
        CPrnDlg dialog(values, nullptr, ui);
        std::set<QString> texts;
        for (const DialogText& row : kDialogTexts)
            texts.insert(QString::fromUtf8(language == 1 && row.russian ? row.russian : row.english));
        for (int position = 0; position < kPrintPositionCount; ++position) {
            auto* button = Child<QToolButton>(&dialog, ids::kPositionButtons[position]);
            EXPECT_EQ(button->accessibleName().toStdString(), PrintPositionName(position));
            EXPECT_EQ(button->isChecked(), position == 6);
            EXPECT_FALSE(button->icon().isNull());
            texts.insert(button->accessibleName());
        }
        EXPECT_EQ(Child<QLabel>(&dialog, ids::kPositionLabel)->text().toStdString(), PrintPositionName(6));
        const std::set<QString> valueLabels = {ControlName(ids::kPrinterLabel),
                                               ControlName(ids::kPositionLabel)};
        for (const auto& [where, text] : testing::ShownTexts(dialog, valueLabels)) {
            EXPECT_FALSE(text.isEmpty()) << where.toStdString();
            EXPECT_TRUE(texts.count(text))
                << language << " " << where.toStdString() << ": " << text.toStdString();
        }
        EXPECT_EQ(testing::UnnamedControls(dialog), std::vector<std::string>{});
    }
    SetLanguage(0);
}

} // namespace
} // namespace lenticor
