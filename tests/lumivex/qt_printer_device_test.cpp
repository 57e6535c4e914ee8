// SPDX-License-Identifier: MIT
// The Qt printer device and the print dialog: through a private print queue (the
// default queue's page, the job arriving with the picture at its printed size and
// place, nothing sent after Cancel; the line-screen test on its pages) and into PDF files through Qt
// (document name, pixels right side up in their colours, lossless bands).
#include "engine/line_screen_test.h"
#include "engine/printing.h"
#include "io/language.h"
#include "pdf_pages.h"
#include "private_cups.h"
#include "scripted_ui.h"
#include "ui/qt_printer_device.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPageLayout>
#include <QPrintDialog>
#include <QTimer>

#include <array>
#include <random>
#include <sstream>
#include <utility>

namespace lumivex {
namespace {

using suite_testing::PdfPage;
using suite_testing::PrivateCupsScheduler;
using testing::ScriptedUi;

// Every test process gets its own scheduler, and a Qt application that prints through it.
class PrintingEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        scheduler_ = std::make_unique<PrivateCupsScheduler>();
        if (scheduler_->running()) scheduler_->becomeClient();
        application_ = std::make_unique<QApplication>(argumentCount_, arguments_.data());
    }
    void TearDown() override {
        application_.reset();
        scheduler_.reset();
    }
    static PrivateCupsScheduler& scheduler() { return *scheduler_; }

private:
    static inline std::unique_ptr<PrivateCupsScheduler> scheduler_;
    std::unique_ptr<QApplication> application_;
    int argumentCount_ = 1;
    char name_[32] = "lumivex_qt_printer_device_test";
    std::array<char*, 2> arguments_{name_, nullptr};
};

[[maybe_unused]] const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new PrintingEnvironment);

class QtPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scheduler().running()) << scheduler().failure();
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() / ("lumivex-qt-print-" + std::to_string(random()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    static PrivateCupsScheduler& scheduler() { return PrintingEnvironment::scheduler(); }
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

    std::filesystem::path folder_;
};

// A 24-bit picture whose top row is red, bottom row blue and the rest green.
ImageEntry threeBands(int width, int height) {
    ImageEntry picture;
    picture.create(width, height, 24);
    for (int y = 0; y < height; ++y) // DIB row 0 is the bottom one
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, y == 0 ? 0xFF0000u : y == height - 1 ? 0x0000FFu : 0x00FF00u);
    return picture;
}

// Accepts (or rejects) the next print dialog once it is up, noting its options.
struct PrintDialogAnswer {
    bool accept = true;
    bool seen = false;
    bool pageRange = true, selection = true, toFile = false;
};
void answerPrintDialog(PrintDialogAnswer& answer) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, &answer] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog && ++*tries < 400) return;
        timer->stop();
        timer->deleteLater();
        if (!dialog) return;
        answer.seen = true;
        answer.pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
        answer.selection = dialog->testOption(QAbstractPrintDialog::PrintSelection);
        answer.toFile = dialog->testOption(QAbstractPrintDialog::PrintToFile);
        if (answer.accept)
            dialog->accept();
        else
            dialog->reject();
    });
    timer->start(5);
}

// The UI service of the window with its print dialog.
class DialogUi : public ScriptedUi {
public:
    std::unique_ptr<PrinterDevice> choosePrinter() override {
        ++printDialogs;
        return RunPrintDialog(nullptr);
    }
};

TEST_F(QtPrinting, TheJobArrivesAtTheQueueAtItsPrintedSizeAndPlace) {
    // Letter less the driver's margins: 8 x 10 inches printable, from 18 points in and 36 down.
    const struct {
        const char* what;
        PrintLengths lengths;
        double left, top, width, height; // points
    } cases[] = {
        {"fits: top left", {1, 0.5}, 18, 36, 72, 36},
        {"wider than the area: centred across", {10, 2}, 18 - 72, 36, 720, 144},
    };
    ImageEntry picture = threeBands(120, 60);
    int jobs = scheduler().receivedJobs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogUi ui;
        PrintDialogAnswer answer;
        answerPrintDialog(answer);
        ASSERT_EQ(printPicture({&picture, {}}, c.lengths, "Vexel! Image", ui), PrintOutcome::Printed);
        EXPECT_TRUE(answer.seen);
        EXPECT_FALSE(answer.pageRange);
        EXPECT_FALSE(answer.selection);
        EXPECT_TRUE(answer.toFile);
        ++jobs;
        ASSERT_TRUE(scheduler().waitForCompletedJobs(jobs)) << scheduler().log();
        const PdfPage page = suite_testing::ReadPdfPage(scheduler().jobFile());
        ASSERT_EQ(page.images.size(), 1u) << page.failure;
        EXPECT_DOUBLE_EQ(page.width, 612);
        EXPECT_DOUBLE_EQ(page.height, 792);
        EXPECT_NEAR(page.images[0].left, c.left, 0.01);
        EXPECT_NEAR(page.images[0].top, c.top, 0.01);
        EXPECT_NEAR(page.images[0].width, c.width, 0.01);
        EXPECT_NEAR(page.images[0].height, c.height, 0.01);
        EXPECT_EQ(page.images[0].pixelWidth, 120);
        EXPECT_TRUE(ui.messages.empty());
    }

    // Cancel in the print dialog sends nothing.
    DialogUi ui;
    PrintDialogAnswer cancel{false};
    answerPrintDialog(cancel);
    EXPECT_EQ(printPicture({&picture, {}}, {1, 1}, "Vexel! Image", ui), PrintOutcome::Cancelled);
    EXPECT_TRUE(cancel.seen);
    EXPECT_EQ(scheduler().receivedJobs(), jobs);
}

TEST_F(QtPrinting, PdfThroughQtRightSideUpInTheirColoursUnderTheDocumentName) {
    // 200 x 100 pixels printed 2 x 1 inch at 1200 dpi: drawn as they are, in bands of 9 rows.
    ImageEntry picture = threeBands(200, 100);
    const std::filesystem::path pdf = *this / "print.pdf";
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pdf.string()));
    printer->setPageLayout(QPageLayout(QPageSize(QSizeF(600, 800), QPageSize::Point), QPageLayout::Portrait,
                                       QMarginsF(12, 21, 30, 41), QPageLayout::Point));
    ScriptedUi ui;
    ui.printers.push_back(std::make_unique<QtPrinterDevice>(std::move(printer)));
    ASSERT_EQ(printPicture({&picture, {}}, {2, 1}, "Grillex! Image", ui, 9 * 600), PrintOutcome::Printed);
    EXPECT_EQ(suite_testing::PdfInfoField(pdf, "Title"), "Grillex! Image");
    const PdfPage page = suite_testing::ReadPdfPage(pdf);
    ASSERT_EQ(page.images.size(), 12u) << page.failure; // 11 bands of 9 rows and one of 1
    EXPECT_NEAR(page.images.front().left, 12, 0.01);
    EXPECT_NEAR(page.images.front().top, 21, 0.01);
    EXPECT_NEAR(page.images.back().top + page.images.back().height, 21 + 72, 0.01);
    for (const std::string& encoding : suite_testing::PdfImageEncodings(pdf))
        EXPECT_EQ(encoding, "image") << "lossless";
    const auto images = suite_testing::ExtractPdfImages(pdf, *this / "images");
    ASSERT_EQ(images.size(), 12u);
    // Red on top of the first band, blue at the bottom of the last.
    const auto rgbAt = [](const std::filesystem::path& png, int y) {
        const QImage image(QString::fromStdString(png.string()));
        const QRgb pixel = image.pixel(0, y);
        return std::array<int, 3>{qRed(pixel), qGreen(pixel), qBlue(pixel)};
    };
    EXPECT_EQ(rgbAt(images.front(), 0), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgbAt(images.front(), 1), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(rgbAt(images.back(), 0), (std::array<int, 3>{0, 0, 255}));
}

TEST_F(QtPrinting, TheLineScreenTestArrivesAtTheQueueOnItsPages) {
    LineScreenTestSpec spec;
    spec.start = 40;
    spec.step = 0.1;
    spec.stripHeight = 0.5;
    DialogUi ui;
    PrintDialogAnswer answer;
    answerPrintDialog(answer);
    const int jobs = scheduler().receivedJobs();
    ASSERT_EQ(printLineScreenTest(spec, ui), TestOutcome::Done);
    EXPECT_TRUE(answer.seen);
    ASSERT_TRUE(scheduler().waitForCompletedJobs(jobs + 1)) << scheduler().log();
    const std::filesystem::path job = scheduler().jobFile();
    EXPECT_EQ(suite_testing::PdfInfoField(job, "Title"), LangString(42));
    // Strips of a label line and two bands of half an inch each on 10 printable inches:
    // eight strips on the first page, three on the second.
    EXPECT_EQ(suite_testing::PdfInfoField(job, "Pages"), "2");
    const PdfPage page = suite_testing::ReadPdfPage(job);
    ASSERT_EQ(page.images.size(), 8u * 3) << page.failure;
    for (int strip = 0; strip < 8; ++strip) {
        const auto& label = page.images[3 * strip];
        const auto& doublet = page.images[3 * strip + 1];
        const auto& triplet = page.images[3 * strip + 2];
        // Across the printable area: 8 inches from 18 points in.
        EXPECT_NEAR(label.left, 18, 0.01);
        EXPECT_NEAR(label.width, 576, 0.01);
        // Each band is one pattern row stretched to half an inch, right under the one before.
        EXPECT_EQ(doublet.pixelHeight, 1);
        EXPECT_NEAR(doublet.height, 36, 0.01);
        EXPECT_NEAR(doublet.top, label.top + label.height, 0.01);
        EXPECT_NEAR(triplet.top, doublet.top + 36, 0.01);
    }
    EXPECT_NEAR(page.images[0].top, 36, 0.01);
    // Drawn at the device's 1200 dpi: 9600 pixels across (the page drawing above scales
    // wide images down, pdfimages lists them as they are).
    std::istringstream listed(suite_testing::RunProgram({"pdfimages", "-list", job.string()}).output);
    std::vector<std::pair<int, int>> sizes; // width, height of each image
    for (std::string line; std::getline(listed, line);) {
        std::istringstream fields(line);
        std::string pageNumber, number, type;
        int width = 0, height = 0;
        if (fields >> pageNumber >> number >> type >> width >> height && type == "image")
            sizes.emplace_back(width, height);
    }
    ASSERT_EQ(sizes.size(), 11u * 3);
    EXPECT_EQ(sizes[0].first, 9600);
    EXPECT_EQ(sizes[1], (std::pair<int, int>{9600, 1}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(QtPrinting, TheDefaultPrinterTakesTheQueuesPageAndPrintableArea) {
    const std::unique_ptr<QPrinter> printer = DefaultPrinter();
    EXPECT_EQ(printer->printerName().toStdString(), PrivateCupsScheduler::kQueue);
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::Letter);
    // Qt renders at 1200 dpi whatever the driver says (600); Letter less its margins is 8 x 10 inches.
    QtPrinterDevice queue(DefaultPrinter());
    EXPECT_EQ(queue.resolution().dx, 1200);
    EXPECT_EQ(queue.printableSize().width, 9600);
    EXPECT_EQ(queue.printableSize().height, 12000);
}

} // namespace
} // namespace lumivex
