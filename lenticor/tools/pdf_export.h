// SPDX-License-Identifier: MIT
// The page of a PDF export: the final image at its physical size (1/P inch a pixel),
// centred on a page of a standard size turned the way it fits, or on a page exactly as
// large as the print, so a print shop can take the file as it is.
#pragma once

#include "core/job_records.h"
#include "core/ui_service.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lenticor {

/// A page size the export offers. A size of 0 x 0 is the print's own size.
struct PaperSize {
    const char* name; ///< as typed on the command line, compared without case
    double widthMm;
    double heightMm;
};

/// The page sizes, the print's own first.
inline constexpr PaperSize kPdfPaperSizes[] = {
    {"Print", 0, 0},          {"A4", 210, 297},        {"A3", 297, 420},          {"A2", 420, 594},
    {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}, {"Tabloid", 279.4, 431.8},
};
inline constexpr int kPdfPaperCount = static_cast<int>(std::size(kPdfPaperSizes));

/// The index of the page size named `name` (without case); nullopt for an unknown name.
std::optional<int> PdfPaperByName(const std::string& name);

/// A page and where the print lies on it, in millimetres from the top-left corner.
struct PdfPageLayout {
    double pageWidthMm = 0;
    double pageHeightMm = 0;
    double leftMm = 0;
    double topMm = 0;
    double printWidthMm = 0;
    double printHeightMm = 0;
};

/// The page for a w x h picture at `printResolution` on paper `paper` (index into
/// kPdfPaperSizes): upright when the print fits so, else turned; the print centred.
/// Pages are whole points: paper sizes to the nearest, the print's own size rounded up.
/// nullopt when the print fits the paper neither way, the resolution is not above 0,
/// the picture is empty or the index is unknown.
std::optional<PdfPageLayout> LayOutPdfPage(int width, int height, double printResolution, int paper);

/// Writes the session's final image on paper `paper` into the PDF file `path`; true
/// when it was written. The program plugs in one over its PDF writer.
using PdfExporter = std::function<bool(const LenticorSession& session, int paper,
                                       const std::filesystem::path& path, UiService& ui)>;

} // namespace lenticor
