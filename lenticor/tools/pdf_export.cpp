// SPDX-License-Identifier: MIT
// Laying the print out on the page of a PDF export.
#include "tools/pdf_export.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace lenticor {

namespace {

// PDF pages come in whole points (1/72 inch) from Qt's writer, so the layout uses the
// page as it will be: paper sizes to the nearest point, the print's own size rounded
// up so the print always fits.
double wholePoints(double mm, bool roundUp) {
    const double points = mm * 72 / 25.4;
    // A size a hair above a whole point from the arithmetic stays that point.
    const double whole = roundUp ? std::ceil(points - 1e-6) : std::round(points);
    return whole * 25.4 / 72;
}

} // namespace

std::optional<int> PdfPaperByName(const std::string& name) {
    for (int i = 0; i < kPdfPaperCount; ++i) {
        const std::string candidate = kPdfPaperSizes[i].name;
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (std::size_t c = 0; c < name.size() && same; ++c)
            same = std::tolower(static_cast<unsigned char>(candidate[c])) ==
                   std::tolower(static_cast<unsigned char>(name[c]));
        if (same) return i;
    }
    return std::nullopt;
}

std::optional<PdfPageLayout> LayOutPdfPage(int width, int height, double printResolution, int paper) {
    if (paper < 0 || paper >= kPdfPaperCount || width <= 0 || height <= 0 || !(printResolution > 0) ||
        !std::isfinite(printResolution))
        return std::nullopt;
    PdfPageLayout layout;
    layout.printWidthMm = width * 25.4 / printResolution;
    layout.printHeightMm = height * 25.4 / printResolution;
    const PaperSize& size = kPdfPaperSizes[paper];
    if (size.widthMm == 0) {
        layout.pageWidthMm = wholePoints(layout.printWidthMm, true);
        layout.pageHeightMm = wholePoints(layout.printHeightMm, true);
        // The conversion back from points may leave the page a hair below the print.
        layout.leftMm = std::max(0.0, (layout.pageWidthMm - layout.printWidthMm) / 2);
        layout.topMm = std::max(0.0, (layout.pageHeightMm - layout.printHeightMm) / 2);
        return layout;
    }
    const double paperWidth = wholePoints(size.widthMm, false);
    const double paperHeight = wholePoints(size.heightMm, false);
    const auto fits = [&](double pageWidth, double pageHeight) {
        return layout.printWidthMm <= pageWidth && layout.printHeightMm <= pageHeight;
    };
    if (fits(paperWidth, paperHeight)) {
        layout.pageWidthMm = paperWidth;
        layout.pageHeightMm = paperHeight;
    } else if (fits(paperHeight, paperWidth)) {
        layout.pageWidthMm = paperHeight;
        layout.pageHeightMm = paperWidth;
    } else {
        return std::nullopt;
    }
    layout.leftMm = (layout.pageWidthMm - layout.printWidthMm) / 2;
    layout.topMm = (layout.pageHeightMm - layout.printHeightMm) / 2;
    return layout;
}

} // namespace lenticor
