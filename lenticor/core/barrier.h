// SPDX-License-Identifier: MIT
// Barrier screens: an opaque film with one clear slit per lens period, of the same
// size, period, margins and marks as the interlaced print, saved as an 8-bit grey
// TIFF at the print resolution. A barrier screen needs no views.
#pragma once

#include "core/canvas.h"
#include "core/interlace_job.h"
#include "core/pipeline.h"

#include <filesystem>
#include <optional>

namespace lenticor {

class UiService;

/// The clear slit of one period: `width` = n / N pixels starting `offset` =
/// round((n - width) / 2) pixels into the period. More views than pixels per period
/// give width 0, an opaque screen.
struct BarrierSlit {
    int width = 0;
    int offset = 0;
};

/// The slit of an image type with n pixels per period and N views (N at least 1).
BarrierSlit BarrierSlitOf(int pixelsPerPeriod, int views);

/// The canvas arithmetic of a barrier screen: both sizes at the interlacing
/// resolution (round(W R / 2.54), round(H R / 2.54), the strip direction made whole
/// periods), mark margins with the scale 1, copies and bitmap size as for prints.
CanvasGeometry BarrierGeometry(const LenticorSession& session);

/// Paints the slits over the picture area of the first copy of an 8-bit canvas:
/// 255 inside the slit, 0 elsewhere. Rows (or columns, for horizontal strips) run
/// in the parallel loop.
void PaintBarrierSlits(const PixelView& canvas, const CanvasGeometry& geometry, int pixelsPerPeriod,
                       BarrierSlit slit);

/// "Create barrier-screen": the job is switched to depth 8, one channel, paper 255
/// and ink 0 for the duration and restored afterwards whatever happens; the canvas
/// gets marks with one channel and the slits of the first copy, and is resampled
/// with sx = sy = P / R and saved without ICC profile. With `outputPath` no save
/// dialog opens. `written` only when the file was written.
CreateResult CreateBarrierScreen(LenticorSession& session, UiService& ui,
                                 const std::optional<std::filesystem::path>& outputPath = std::nullopt);

} // namespace lenticor
