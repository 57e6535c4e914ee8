// SPDX-License-Identifier: MIT
// The page of a PDF export: paper by name, the print upright or turned, centred, and a
// page of the print's own size, all in whole points as PDF pages come.
#include "tools/pdf_export.h"

#include <gtest/gtest.h>

namespace lenticor {
namespace {

constexpr double kPoint = 25.4 / 72;

TEST(PdfExport, PaperByNameWithoutCase) {
    EXPECT_EQ(PdfPaperByName("Print"), 0);
    EXPECT_EQ(PdfPaperByName("a4"), 1);
    EXPECT_EQ(PdfPaperByName("LETTER"), 4);
    EXPECT_EQ(PdfPaperByName("A44"), std::nullopt);
    EXPECT_EQ(PdfPaperByName(""), std::nullopt);
}

TEST(PdfExport, PrintCentredUprightTurnedOrRefused) {
    const int a4 = *PdfPaperByName("A4");
    const struct {
        const char* what;
        int width;
        int height;
        double resolution;
        int paper;
        bool fits;
        double pageWidthPt;
        double pageHeightPt;
    } cases[] = {
        {"upright on A4", 1200, 1800, 300, a4, true, 595, 842},            // 4 x 6 inch
        {"turned on A4", 3000, 1800, 300, a4, true, 842, 595},             // 10 x 6 inch
        {"too large for A4 either way", 3600, 2700, 300, a4, false, 0, 0}, // 12 x 9 inch
        {"the print's own page", 1200, 1800, 300, 0, true, 288, 432},
        {"own page rounded up to a point", 1001, 1000, 300, 0, true, 241, 240},
        {"no resolution", 100, 100, 0, a4, false, 0, 0},
        {"no picture", 0, 100, 300, a4, false, 0, 0},
        {"unknown paper", 100, 100, 300, kPdfPaperCount, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PdfPageLayout> page = LayOutPdfPage(c.width, c.height, c.resolution, c.paper);
        ASSERT_EQ(page.has_value(), c.fits);
        if (!page) continue;
        EXPECT_NEAR(page->pageWidthMm, c.pageWidthPt * kPoint, 1e-9);
        EXPECT_NEAR(page->pageHeightMm, c.pageHeightPt * kPoint, 1e-9);
        EXPECT_DOUBLE_EQ(page->printWidthMm, c.width * 25.4 / c.resolution);
        EXPECT_DOUBLE_EQ(page->printHeightMm, c.height * 25.4 / c.resolution);
        EXPECT_NEAR(page->leftMm * 2 + page->printWidthMm, page->pageWidthMm, 1e-9);
        EXPECT_NEAR(page->topMm * 2 + page->printHeightMm, page->pageHeightMm, 1e-9);
        EXPECT_GE(page->leftMm, 0);
        EXPECT_GE(page->topMm, 0);
    }
}

} // namespace
} // namespace lenticor
