// SPDX-License-Identifier: MIT
// The Qt printer device: through a private print queue (the default queue's
// resolution and printable area, every position measured in the document the queue
// received, nothing sent after Cancel) and into PDF files through Qt (size and place,
// pixels right side up in their colours, bands, a fresh printer per attempt).
#include "pdf_pages.h"
#include "private_cups.h"
#include "qt_print/qt_printer_device.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPageLayout>

#include <array>
#include <random>

namespace lenticor {
namespace {

using suite_testing::PdfPage;
using suite_testing::PlacedImage;
using suite_testing::PrivateCupsScheduler;
using testing::ScriptedUi;

// Every test process gets its own scheduler, and a Qt application that prints through it.
class PrintingEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        scheduler_ = std::make_unique<PrivateCupsScheduler>();
        if (scheduler_->running()) scheduler_->becomeClient();
        application_ = std::make_unique<QGuiApplication>(argumentCount_, arguments_.data());
    }
    void TearDown() override {
        application_.reset();
        scheduler_.reset();
    }
    static PrivateCupsScheduler& scheduler() { return *scheduler_; }

private:
    static inline std::unique_ptr<PrivateCupsScheduler> scheduler_;
    std::unique_ptr<QGuiApplication> application_;
    int argumentCount_ = 1;
    char name_[32] = "qt_printer_device_test";
    std::array<char*, 2> arguments_{name_, nullptr};
};

[[maybe_unused]] const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new PrintingEnvironment);

class QtPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scheduler().running()) << scheduler().failure();
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() / ("lenticor-qt-print-" + std::to_string(random()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    static PrivateCupsScheduler& scheduler() { return PrintingEnvironment::scheduler(); }
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

    /// A PDF setup on a page of 600 x 800 points with margins of 12, 21, 30 and 41 points
    /// (left, top, right, bottom): a printable area of 558 x 738 points, 9300 x 12300
    /// pixels at 1200 dpi.
    std::unique_ptr<QPrinter> pdfSetup(const std::filesystem::path& file) const {
        auto setup = std::make_unique<QPrinter>(QPrinter::HighResolution);
        setup->setOutputFormat(QPrinter::PdfFormat);
        setup->setOutputFileName(QString::fromStdString(file.string()));
        setup->setPageLayout(QPageLayout(QPageSize(QSizeF(600, 800), QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(12, 21, 30, 41), QPageLayout::Point));
        return setup;
    }

    std::filesystem::path folder_;
};

// A picture whose top row is `top`, bottom row `bottom` and the rest `middle`; 24-bit
// unless `bitsPerPixel` says otherwise (8: grey ramp, values from the red byte; 32:
// tagged CMYK, the four bytes of each colour as C, M, Y, K).
platform::FreeImageBitmap makePicture(int width, int height, int bitsPerPixel, std::array<BYTE, 4> top,
                                      std::array<BYTE, 4> middle, std::array<BYTE, 4> bottom) {
    platform::FreeImageBitmap picture(FreeImage_Allocate(width, height, bitsPerPixel));
    if (bitsPerPixel == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(picture.get());
        for (int i = 0; i < 256; ++i)
            palette[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    }
    if (bitsPerPixel == 32) FreeImage_GetICCProfile(picture.get())->flags |= FIICC_COLOR_IS_CMYK;
    const int step = bitsPerPixel / 8;
    for (int y = 0; y < height; ++y) {
        // FreeImage's row 0 is the bottom one.
        const std::array<BYTE, 4>& colour = y == 0 ? bottom : y == height - 1 ? top : middle;
        BYTE* row = FreeImage_GetScanLine(picture.get(), y);
        for (int x = 0; x < width; ++x) {
            BYTE* pixel = row + x * step;
            if (bitsPerPixel == 8) {
                pixel[0] = colour[0];
            } else if (bitsPerPixel == 32) {
                std::copy(colour.begin(), colour.end(), pixel);
            } else {
                pixel[FI_RGBA_RED] = colour[0];
                pixel[FI_RGBA_GREEN] = colour[1];
                pixel[FI_RGBA_BLUE] = colour[2];
            }
        }
    }
    return picture;
}

LenticorSession sessionWith(platform::FreeImageBitmap picture, double printResolution) {
    LenticorSession session;
    session.job.printResolution = printResolution;
    session.finalImage = std::move(picture);
    return session;
}

// Red, green and blue of pixel (x, y) of an extracted picture, y from the top.
std::array<int, 3> rgbAt(const std::filesystem::path& png, int x, int y) {
    platform::FreeImageBitmap loaded(FreeImage_Load(FIF_PNG, png.c_str(), 0));
    if (!loaded) return {-1, -1, -1};
    platform::FreeImageBitmap rgb(FreeImage_ConvertTo24Bits(loaded.get()));
    const BYTE* pixel =
        FreeImage_GetScanLine(rgb.get(), static_cast<int>(FreeImage_GetHeight(rgb.get())) - 1 - y) + 3 * x;
    return {pixel[FI_RGBA_RED], pixel[FI_RGBA_GREEN], pixel[FI_RGBA_BLUE]};
}

TEST_F(QtPrinting, DefaultQueuePrintsAtQtsResolutionOnItsPrintableArea) {
    EXPECT_EQ(DefaultPrinterName().toStdString(), PrivateCupsScheduler::kQueue);
    const std::unique_ptr<QPrinter> setup = DefaultPrinterSetup();
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->copyCount(), 1);
    EXPECT_EQ(setup->pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(setup->pageLayout().pageSize().id(), QPageSize::Letter);
    const std::unique_ptr<QtPrinterDevice> device = MakePrinterDevice(*setup);
    ASSERT_TRUE(device);
    // The queue's driver says 600 dpi; Qt renders its document at 1200 dpi in high
    // resolution mode and the queue gets that document as it is.
    EXPECT_EQ(device->resolution().dx, 1200);
    EXPECT_EQ(device->resolution().dy, 1200);
    // Letter less the driver's margins (18 points left and right, 36 top and bottom):
    // 8 x 10 inches.
    EXPECT_EQ(device->printableSize().width, 9600);
    EXPECT_EQ(device->printableSize().height, 12000);
    EXPECT_EQ(device->printer().printerName().toStdString(), PrivateCupsScheduler::kQueue);
}

TEST_F(QtPrinting, NinePositionsThroughTheQueue) {
    // 300 x 200 pixels at P 300: one inch by two thirds, 1200 x 800 device pixels.
    const LenticorSession session =
        sessionWith(makePicture(300, 200, 24, {0, 0, 0}, {90, 90, 90}, {0, 0, 0}), 300);
    const int xs[] = {0, 4200, 8400};
    const int ys[] = {0, 5600, 11200};
    const int before = scheduler().receivedJobs();
    for (int position = 0; position < kPrintPositionCount; ++position) {
        SCOPED_TRACE("position " + std::to_string(position));
        ScriptedUi ui;
        ASSERT_EQ(PrintFinalImage(OpenDefaultPrinter(), position, session, ui), PrintOutcome::printed);
        ASSERT_TRUE(scheduler().waitForCompletedJobs(before + position + 1)) << scheduler().log();
        const PdfPage page = suite_testing::ReadPdfPage(scheduler().jobFile());
        ASSERT_EQ(page.images.size(), 1u) << page.failure;
        const PlacedImage& placed = page.images.front();
        // Device pixels are 0.06 points; the printable area starts 18 points in and 36 down.
        EXPECT_NEAR(placed.left, 18 + xs[position % 3] * 0.06, 0.01);
        EXPECT_NEAR(placed.top, 36 + ys[position / 3] * 0.06, 0.01);
        EXPECT_NEAR(placed.width, 72, 0.01);
        EXPECT_NEAR(placed.height, 48, 0.01);
        EXPECT_EQ(placed.pixelWidth, 300);
        EXPECT_EQ(placed.pixelHeight, 200);
    }
}

TEST_F(QtPrinting, CancelOnQuestion140SendsNothing) {
    // 12 inches wide on 8.
    const LenticorSession session =
        sessionWith(makePicture(3600, 10, 24, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}), 300);
    ScriptedUi ui;
    ui.answers = {false};
    const int before = scheduler().receivedJobs();
    EXPECT_EQ(PrintFinalImage(OpenDefaultPrinter(), 2, session, ui), PrintOutcome::cancelled);
    EXPECT_EQ(ui.questions.size(), 1u);
    // Documents go to the queue when their painting ends; none was begun.
    EXPECT_EQ(scheduler().receivedJobs(), before);

    // OK prints the part that fits: the picture starts 4 inches left of the area.
    ui.answers = {true};
    ASSERT_EQ(PrintFinalImage(OpenDefaultPrinter(), 2, session, ui), PrintOutcome::printed);
    ASSERT_TRUE(scheduler().waitForCompletedJobs(before + 1)) << scheduler().log();
    const PdfPage page = suite_testing::ReadPdfPage(scheduler().jobFile());
    ASSERT_EQ(page.images.size(), 1u) << page.failure;
    EXPECT_NEAR(page.images.front().left, 18 - 4 * 72, 0.01);
    EXPECT_NEAR(page.images.front().width, 12 * 72, 0.01);
}

TEST_F(QtPrinting, PdfThroughQtStretchedAndOneToOne) {
    const struct {
        const char* what;
        int width, height;
        double printResolution;
        int position;
        double left, top, placedWidth, placedHeight; // points
    } cases[] = {
        // 600 x 400 at P 300: 2400 x 1600 device pixels at (9300 - 2400, 12300 - 1600).
        {"stretched, bottom right", 600, 400, 300, 8, 12 + 6900 * 0.06, 21 + 10700 * 0.06, 144, 96},
        // At P 1200 copied 1:1, centred: (4650 - 120, 6150 - 60).
        {"1:1, centred", 240, 120, 1200, 4, 12 + 4530 * 0.06, 21 + 6090 * 0.06, 14.4, 7.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path pdf = *this / (std::to_string(c.position) + ".pdf");
        const std::unique_ptr<QPrinter> setup = pdfSetup(pdf);
        const std::unique_ptr<QtPrinterDevice> device = MakePrinterDevice(*setup);
        ASSERT_TRUE(device);
        EXPECT_EQ(device->printableSize().width, 9300);
        EXPECT_EQ(device->printableSize().height, 12300);
        const LenticorSession session = sessionWith(
            makePicture(c.width, c.height, 24, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}), c.printResolution);
        ScriptedUi ui;
        ASSERT_EQ(PrintFinalImage(MakePrinterDevice(*setup), c.position, session, ui), PrintOutcome::printed);
        const PdfPage page = suite_testing::ReadPdfPage(pdf);
        ASSERT_EQ(page.images.size(), 1u) << page.failure;
        EXPECT_DOUBLE_EQ(page.width, 600);
        EXPECT_DOUBLE_EQ(page.height, 800);
        EXPECT_NEAR(page.images[0].left, c.left, 0.01);
        EXPECT_NEAR(page.images[0].top, c.top, 0.01);
        EXPECT_NEAR(page.images[0].width, c.placedWidth, 0.01);
        EXPECT_NEAR(page.images[0].height, c.placedHeight, 0.01);
        EXPECT_EQ(suite_testing::PdfImageEncodings(pdf), std::vector<std::string>{"image"});
        EXPECT_EQ(suite_testing::PdfInfoField(pdf, "Title"), "Parallo print job");
    }
}

TEST_F(QtPrinting, PicturesArriveRightSideUpInTheirColours) {
    const struct {
        const char* what;
        int bitsPerPixel;
        std::array<BYTE, 4> top, middle, bottom;
        std::array<int, 3> topRgb, bottomRgb;
    } cases[] = {
        {"24-bit B,G,R", 24, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 0, 0}, {0, 0, 255}},
        {"8-bit grey", 8, {30}, {128}, {220}, {30, 30, 30}, {220, 220, 220}},
        // Cyan ink alone; 100 cyan, 30 yellow and 50 black.
        {"CMYK", 32, {255, 0, 0, 0}, {0, 0, 0, 0}, {100, 0, 30, 50}, {0, 255, 255}, {125, 205, 181}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path pdf = *this / (std::to_string(c.bitsPerPixel) + ".pdf");
        const LenticorSession session =
            sessionWith(makePicture(4, 3, c.bitsPerPixel, c.top, c.middle, c.bottom), 1200);
        ScriptedUi ui;
        ASSERT_EQ(PrintFinalImage(MakePrinterDevice(*pdfSetup(pdf)), 0, session, ui), PrintOutcome::printed);
        const auto images = suite_testing::ExtractPdfImages(pdf, *this / c.what);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(rgbAt(images[0], 3, 0), c.topRgb);
        EXPECT_EQ(rgbAt(images[0], 0, 2), c.bottomRgb);
    }
}

TEST_F(QtPrinting, BandsMeetWithoutAGap) {
    // 100 x 30 colour pixels, seven rows (2100 bytes) per band: bands of 7, 7, 7, 7 and 2 rows.
    const LenticorSession session =
        sessionWith(makePicture(100, 30, 24, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}), 300);
    const std::filesystem::path pdf = *this / "bands.pdf";
    ScriptedUi ui;
    ASSERT_EQ(PrintFinalImage(MakePrinterDevice(*pdfSetup(pdf), 2100), 0, session, ui),
              PrintOutcome::printed);
    const PdfPage page = suite_testing::ReadPdfPage(pdf);
    ASSERT_EQ(page.images.size(), 5u) << page.failure;
    double top = 21;
    for (std::size_t i = 0; i < page.images.size(); ++i) {
        const PlacedImage& band = page.images[i];
        EXPECT_EQ(band.pixelHeight, i < 4 ? 7 : 2);
        EXPECT_EQ(band.pixelWidth, 100);
        EXPECT_NEAR(band.left, 12, 0.01);
        EXPECT_NEAR(band.top, top, 0.01);
        // 4 device pixels (0.24 points) per picture row.
        EXPECT_NEAR(band.height, band.pixelHeight * 0.24, 0.01);
        top = band.top + band.height;
    }
    const auto images = suite_testing::ExtractPdfImages(pdf, *this / "bands");
    ASSERT_EQ(images.size(), 5u);
    // Each band holds its own rows (the row buffer is reused from band to band): red on
    // top, green, blue at the bottom.
    for (std::size_t i = 0; i < images.size(); ++i)
        EXPECT_EQ(rgbAt(images[i], 0, 0), (std::array<int, 3>{i == 0 ? 255 : 0, i == 0 ? 0 : 255, 0})) << i;
    EXPECT_EQ(rgbAt(images.front(), 0, 1), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(rgbAt(images.back(), 99, 1), (std::array<int, 3>{0, 0, 255}));
}

TEST_F(QtPrinting, EveryPrintGetsAFreshPrinter) {
    const LenticorSession session =
        sessionWith(makePicture(20, 10, 24, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}), 600);
    ScriptedUi ui;
    // Qt cannot begin a PDF in a missing folder; the setup is not spent by that.
    const std::unique_ptr<QPrinter> setup = pdfSetup(*this / "missing/x.pdf");
    EXPECT_EQ(PrintFinalImage(MakePrinterDevice(*setup), 0, session, ui), PrintOutcome::failed);
    EXPECT_FALSE(std::filesystem::exists(*this / "missing/x.pdf"));
    setup->setOutputFileName(QString::fromStdString((*this / "x.pdf").string()));
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::filesystem::remove(*this / "x.pdf");
        EXPECT_EQ(PrintFinalImage(MakePrinterDevice(*setup), 0, session, ui), PrintOutcome::printed);
        EXPECT_EQ(suite_testing::ReadPdfPage(*this / "x.pdf").images.size(), 1u);
    }
    EXPECT_TRUE(ui.messages.empty());

    // A queue that has gone away gives no device, not another queue.
    const std::unique_ptr<QPrinter> queueSetup = DefaultPrinterSetup();
    ASSERT_TRUE(queueSetup);
    const auto removed = suite_testing::RunProgram({"lpadmin", "-x", PrivateCupsScheduler::kQueue},
                                                   scheduler().clientEnvironment());
    ASSERT_EQ(removed.exitCode, 0) << removed.output;
    EXPECT_FALSE(MakePrinterDevice(*queueSetup));
    EXPECT_FALSE(OpenDefaultPrinter());
    EXPECT_EQ(PrintFinalImage(OpenDefaultPrinter(), 0, session, ui), PrintOutcome::noDevice);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"No printer DC."});
}

} // namespace
} // namespace lenticor
