// SPDX-License-Identifier: MIT
// Printing the final image: the size rule, the nine placements, question 140 and the
// device calls, through a fake printer; the batch print step; the position names.
#include "core/strings.h"
#include "fake_printer.h"
#include "scripted_ui.h"
#include "tools/printing.h"

#include <gtest/gtest.h>

#include <optional>

namespace lenticor {
namespace {

using testing::FakePrinter;
using testing::FakePrinterDevice;
using testing::ScriptedUi;

// Only the final image's size and the print resolution matter to these tests, so the 8-bit pixels
// are left as allocated.
LenticorSession sessionWithFinalImage(int width, int height, double printResolution) {
    LenticorSession session;
    session.job.printResolution = printResolution;
    session.finalImage.reset(FreeImage_Allocate(width, height, 8));
    return session;
}

TEST(PlaceOnPrintableArea, SizeRuleAndNinePositions) {
    // Each case gives the picture size, the print resolution P, the device's dots per inch, the
    // printable area in device pixels and a position from 0 to 8 (rows from the top, each row from
    // the left).
    const struct {
        int w, h;
        double p;
        DeviceResolution resolution;
        DeviceSize printable;
        int position;
        DeviceRect expected;
        bool stretched, tooLarge;
    } cases[] = {
        // 10 x 6.67 inches at P 300 on a 600 dpi device; at P 600 copied 1:1.
        {3000, 2000, 300, {600, 600}, {6800, 9000}, 0, {0, 0, 6000, 4000}, true, false},
        {3000, 2000, 600, {600, 600}, {6800, 9000}, 0, {0, 0, 3000, 2000}, false, false},
        // Centred on 4800 x 6600 at 600 dpi and P 600.
        {3000, 2000, 600, {600, 600}, {4800, 6600}, 4, {900, 2300, 3000, 2000}, false, false},
        // The nine positions of a 1001 x 501 picture: halves truncate.
        {1001, 501, 600, {600, 600}, {4800, 6600}, 0, {0, 0, 1001, 501}, false, false},
        {1001, 501, 600, {600, 600}, {4800, 6600}, 1, {1900, 0, 1001, 501}, false, false},
        {1001, 501, 600, {600, 600}, {4800, 6600}, 2, {3799, 0, 1001, 501}, false, false},
        {1001, 501, 600, {600, 600}, {4800, 6600}, 3, {0, 3050, 1001, 501}, false, false},
        {1001, 501, 600, {600, 600}, {4800, 6600}, 4, {1900, 3050, 1001, 501}, false, false},
        {1001, 501, 600, {600, 600}, {4800, 6600}, 5, {3799, 3050, 1001, 501}, false, false},
        {1001, 501, 600, {600, 600}, {4800, 6600}, 6, {0, 6099, 1001, 501}, false, false},
        {1001, 501, 600, {600, 600}, {4800, 6600}, 7, {1900, 6099, 1001, 501}, false, false},
        {1001, 501, 600, {600, 600}, {4800, 6600}, 8, {3799, 6099, 1001, 501}, false, false},
        // Any other position is the top left one.
        {1001, 501, 600, {600, 600}, {4800, 6600}, 9, {0, 0, 1001, 501}, false, false},
        {1001, 501, 600, {600, 600}, {4800, 6600}, -1, {0, 0, 1001, 501}, false, false},
        // Too wide: top right starts left of the area, top centre too (-201 / 2 truncates to -100).
        {6000, 1000, 600, {600, 600}, {4800, 6600}, 2, {-1200, 0, 6000, 1000}, false, true},
        {5001, 1000, 600, {600, 600}, {4800, 6600}, 1, {-100, 0, 5001, 1000}, false, true},
        {1000, 6601, 600, {600, 600}, {4800, 6600}, 6, {0, -1, 1000, 6601}, false, true},
        // The products are taken in single precision: 381 x (600 / 254) is 899.99999999999989
        // in double but 900 in float; 15 x (600 / 72) is 125.00000000000001 in double but
        // 124.99999 in float.
        {381, 15, 254, {600, 600}, {4800, 6600}, 0, {0, 0, 900, 35}, true, false},
        {15, 15, 72, {600, 600}, {4800, 6600}, 0, {0, 0, 124, 124}, true, false},
        // Either direction differing from P stretches.
        {100, 100, 300, {600, 300}, {4800, 6600}, 0, {0, 0, 200, 100}, true, false},
    };
    // The device size in each direction is the pixel count times device dpi / P, for example 3000
    // x 600 / 300 = 6000. Centre offsets halve the area and the picture separately: 1001 on 4800
    // gives 4800 / 2 - 1001 / 2 = 2400 - 500 = 1900, not 3799 / 2 = 1899. Right and bottom offsets
    // use the full difference, as in 6600 - 501 = 6099.
    for (const auto& c : cases) {
        const std::optional<PrintPlacement> placed =
            PlaceOnPrintableArea(c.w, c.h, c.p, c.resolution, c.printable, c.position);
        // Every case here expects a placement, the too-large ones included; only unusable sizes
        // give none.
        ASSERT_TRUE(placed) << c.w << "x" << c.h << " at position " << c.position;
        EXPECT_EQ(placed->rect, c.expected)
            << c.w << "x" << c.h << " at position " << c.position << ": " << placed->rect.x << ","
            << placed->rect.y << " " << placed->rect.width << "x" << placed->rect.height;
        EXPECT_EQ(placed->stretched, c.stretched) << c.w << "x" << c.h << " at " << c.p;
        // tooLarge is set when the placed size exceeds the printable area in either direction,
        // even by one pixel (6601 against 6600). The rect is still returned, with its negative
        // offset where there is one.
        EXPECT_EQ(placed->tooLarge, c.tooLarge) << c.w << "x" << c.h << " at position " << c.position;
    }
}

// No placement results when P is zero or negative, when a device resolution is zero, or when a
// device size would not fit an int.
TEST(PlaceOnPrintableArea, UnusableSizesPlaceNothing) {
    EXPECT_FALSE(PlaceOnPrintableArea(100, 100, 0, {600, 600}, {4800, 6600}, 0));
    EXPECT_FALSE(PlaceOnPrintableArea(100, 100, -300, {600, 600}, {4800, 6600}, 0));
    EXPECT_FALSE(PlaceOnPrintableArea(100, 100, 300, {0, 600}, {4800, 6600}, 0));
    // 30000 pixels at 1/10000 dpi would be 1.8e11 device pixels.
    EXPECT_FALSE(PlaceOnPrintableArea(30000, 100, 0.0001, {600, 600}, {4800, 6600}, 0));
}

// One run of PrintFinalImage: the picture and its position, the fake printer's printable area, the
// scripted answers, and the device calls and questions expected.
struct PrintCase {
    const char* what;
    int width, height;
    double printResolution;
    int position;
    DeviceSize printable;
    std::vector<bool> answers; ///< answers to question 140, if asked
    PrintOutcome outcome;
    std::vector<std::string> calls;
    std::vector<std::string> questions;
};

// The calls are recorded as the fake printer sees them. "stretch" appears when the device size
// differs from the picture's, and "copy" when the picture is placed 1:1.
TEST(PrintFinalImage, DeviceCallsAndQuestion140) {
    // The text of question 140 as ScriptedUi records it. Only the too-large cases expect it to be
    // asked.
    const std::string question = "Image is too large for the page. Please resize or check page orientation.";
    const PrintCase cases[] = {
        {"stretched to the device's resolution",
         3000,
         2000,
         300,
         0,
         {6800, 9000},
         {},
         PrintOutcome::printed,
         {"begin Parallo print job", "page", "stretch 0,0 6000x4000 of 3000x2000", "end page", "end",
          "released"},
         {}},
        {"copied 1:1 at the device's resolution, centred",
         3000,
         2000,
         600,
         4,
         {4800, 6600},
         {},
         PrintOutcome::printed,
         {"begin Parallo print job", "page", "copy 900,2300 of 3000x2000", "end page", "end", "released"},
         {}},
        {"too wide, OK: top right, cut off at the left",
         6000,
         1000,
         600,
         2,
         {4800, 6600},
         {true},
         PrintOutcome::printed,
         {"begin Parallo print job", "page", "copy -1200,0 of 6000x1000", "end page", "end", "released"},
         {question}},
        {"too wide, Cancel: nothing printed",
         6000,
         1000,
         600,
         2,
         {4800, 6600},
         {false},
         PrintOutcome::cancelled,
         {"begin Parallo print job", "page", "abort", "released"},
         {question}},
        {"too wide, the default button is Cancel",
         6000,
         1000,
         600,
         2,
         {4800, 6600},
         {},
         PrintOutcome::cancelled,
         {"begin Parallo print job", "page", "abort", "released"},
         {question}},
    };
    // A fresh fake printer and UI for each case keep calls and answers from carrying over to the
    // next case.
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto printer = std::make_shared<FakePrinter>();
        printer->printable = c.printable;
        ScriptedUi ui;
        // Answers are used in order. With none left, the question takes its default, Cancel, as
        // the last case shows.
        ui.answers.assign(c.answers.begin(), c.answers.end());
        const LenticorSession session = sessionWithFinalImage(c.width, c.height, c.printResolution);
        // PrintFinalImage takes ownership of the device, and every case ends with "released".
        // Declining the question aborts the job already begun, so neither "end page" nor "end" is
        // recorded.
        EXPECT_EQ(PrintFinalImage(std::make_unique<FakePrinterDevice>(printer), c.position, session, ui),
                  c.outcome);
        EXPECT_EQ(printer->calls, c.calls);
        EXPECT_EQ(ui.questions, c.questions);
        // Question 140 is asked as a question and is never shown as a message.
        EXPECT_TRUE(ui.messages.empty());
    }
}

// A refused document is released with neither abort nor end, a refused page ends the document, and
// a failed drawing aborts it. Only the drawing failure counts as failed; the two refusals count as
// refused.
TEST(PrintFinalImage, RefusalsAndMissingPieces) {
    const LenticorSession session = sessionWithFinalImage(300, 200, 600);
    const std::vector<std::string> begun = {"begin Parallo print job", "page"};
    const struct {
        const char* what;
        bool refuseDocument, refusePage, refuseDrawing;
        PrintOutcome outcome;
        std::vector<std::string> calls;
    } cases[] = {
        {"document refused",
         true,
         false,
         false,
         PrintOutcome::refused,
         {"begin Parallo print job", "released"}},
        {"page refused: the document is ended at once",
         false,
         true,
         false,
         PrintOutcome::refused,
         {"begin Parallo print job", "page", "end", "released"}},
        {"drawing failed",
         false,
         false,
         true,
         PrintOutcome::failed,
         {"begin Parallo print job", "page", "copy 0,0 of 300x200", "abort", "released"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto printer = std::make_shared<FakePrinter>();
        printer->refuseDocument = c.refuseDocument;
        printer->refusePage = c.refusePage;
        printer->refuseDrawing = c.refuseDrawing;
        ScriptedUi ui;
        EXPECT_EQ(PrintFinalImage(std::make_unique<FakePrinterDevice>(printer), 0, session, ui), c.outcome);
        EXPECT_EQ(printer->calls, c.calls);
        // The streamed front() is evaluated only when the expectation fails, which is exactly when
        // a message exists.
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
    }

    ScriptedUi ui;
    EXPECT_EQ(PrintFinalImage(nullptr, 0, session, ui), PrintOutcome::noDevice);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"No printer DC."});

    auto printer = std::make_shared<FakePrinter>();
    // The UI is reused, so its earlier message is cleared first.
    ui.messages.clear();
    // A session without a final image stops before any job begins, yet the device is still
    // released, which is its only call.
    EXPECT_EQ(PrintFinalImage(std::make_unique<FakePrinterDevice>(printer), 0, LenticorSession{}, ui),
              PrintOutcome::noImage);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"No bitmap."});
    EXPECT_EQ(printer->calls, std::vector<std::string>{"released"});
}

// The batch print goes to position 0 whatever the session holds. The stretch to 600 x 400 at P 300
// shows that the fake device's resolution is twice P in each direction.
TEST(PrintInBatch, DefaultPrinterAtTopLeft) {
    LenticorSession session = sessionWithFinalImage(300, 200, 300);
    session.printPosition = 8; // the window's choice does not move a batch print
    auto printer = std::make_shared<FakePrinter>();
    ScriptedUi ui;
    EXPECT_TRUE(PrintInBatch(session, ui, testing::FakePrinterOpener(printer)));
    EXPECT_EQ(printer->calls,
              (std::vector<std::string>{"begin Parallo print job", "page", "stretch 0,0 600x400 of 300x200",
                                        "end page", "end", "released"}));
    EXPECT_TRUE(ui.messages.empty());

    const struct {
        const char* what;
        PrinterOpener opener;
        std::string message;
    } failures[] = {
        {"no opener", PrinterOpener{}, "Batch processing error: the default printer could not be found."},
        {"no default printer", [] { return std::unique_ptr<PrinterDevice>(); },
         "Batch processing error: the default printer could not be found."},
        {"refused", testing::FakePrinterOpener([] {
             // The lambda is called at once, so the opener wraps a printer that is already set to
             // refuse.
             auto refusing = std::make_shared<FakePrinter>();
             refusing->refuseDocument = true;
             return refusing;
         }()),
         "Batch processing error: the image could not be printed."},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        ScriptedUi failingUi;
        EXPECT_FALSE(PrintInBatch(session, failingUi, failure.opener));
        EXPECT_EQ(failingUi.messages, std::vector<std::string>{failure.message});
    }
}

TEST(PrintPositionName, NineNamesInBothLanguages) {
    const char* names[][2] = {
        {"Top left", "Вверху слева"},          {"Top centre", "Вверху в центре"},
        {"Top right", "Вверху справа"},        {"Middle left", "Посреди слева"},
        {"Middle centre", "Посреди в центре"}, {"Middle right", "Посреди справа"},
        {"Bottom left", "Внизу слева"},        {"Bottom centre", "Внизу в центре"},
        {"Bottom right", "Внизу справа"},
    };
    for (int language : {0, 1}) {
        // SetLanguage changes a setting shared by the whole run, so it is set back to 0 below for
        // the tests that follow. A position outside 0 to 8 is named as the top left, just as
        // placement treats it.
        SetLanguage(language);
        for (int position = 0; position < kPrintPositionCount; ++position)
            EXPECT_EQ(PrintPositionName(position), names[position][language]) << position;
        EXPECT_EQ(PrintPositionName(9), names[0][language]);
    }
    SetLanguage(0);
    // A new session starts at the top left.
    EXPECT_EQ(LenticorSession{}.printPosition, 0);
}

} // namespace
} // namespace lenticor
