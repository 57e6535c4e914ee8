// SPDX-License-Identifier: MIT
// Laying the print out on the page of a PDF export.
#include "tools/pdf_export.h"

#include <cctype>
#include <cmath>

namespace lenticor {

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
        layout.pageWidthMm = layout.printWidthMm;
        layout.pageHeightMm = layout.printHeightMm;
        return layout;
    }
    const auto fits = [&](double pageWidth, double pageHeight) {
        return layout.printWidthMm <= pageWidth && layout.printHeightMm <= pageHeight;
    };
    if (fits(size.widthMm, size.heightMm)) {
        layout.pageWidthMm = size.widthMm;
        layout.pageHeightMm = size.heightMm;
    } else if (fits(size.heightMm, size.widthMm)) {
        layout.pageWidthMm = size.heightMm;
        layout.pageHeightMm = size.widthMm;
    } else {
        return std::nullopt;
    }
    layout.leftMm = (layout.pageWidthMm - layout.printWidthMm) / 2;
    layout.topMm = (layout.pageHeightMm - layout.printHeightMm) / 2;
    return layout;
}

} // namespace lenticor
