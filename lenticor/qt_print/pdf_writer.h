// SPDX-License-Identifier: MIT
// The PDF export over Qt's PDF writer: one page of the chosen size with the final
// image at its physical size, written under a temporary name and renamed into place.
#pragma once

#include "tools/pdf_export.h"

namespace lenticor {

/// Qt's PDF output resolution, in dots per inch: positions and sizes on the page are
/// kept to 1/1200 inch.
inline constexpr int kPdfDotsPerInch = 1200;

/// The program's PdfExporter. Shows "No bitmap." without a final image, message 986
/// when the print does not fit the paper and message 987 when the file cannot be
/// written (an older file of that name stays). Needs a QGuiApplication.
bool ExportPdf(const LenticorSession& session, int paper, const std::filesystem::path& path, UiService& ui);

} // namespace lenticor
