// SPDX-License-Identifier: MIT
// "Create barrier-screen": arithmetic, slits and the run from canvas to TIFF.
#include "core/barrier.h"

#include "core/marks.h"
#include "core/resample.h"
#include "core/strings.h"
#include "core/ui_service.h"

#include <platform/freeimage_handles.h>
#include <platform/parallel_for.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace lenticor {

namespace {

// Status text shown once the marks are drawn, just before the slits are painted.
constexpr const char* kBarrierStatus = "Barrier-screen";
// Message numbers looked up through Str and shown through ui.message. Each early exit of
// CreateBarrierScreen uses one of them.
constexpr int kBitmapTooLargeMessage = 116;
constexpr int kGreyLimitMessage = 155;
constexpr int kBadSizeMessage = 902;
constexpr int kBadTypeMessage = 903;
// Final pixel count above which the screen is refused. It is the same figure as the 8-bit limit in
// ComputeCanvas, applied here to the barrier screen's own final size.
constexpr double kGreyByteLimit = 4296000000.0;

// NaN and infinities fail isfinite, so a size or resolution that is not a real positive number is
// rejected before any rounding or division.
bool positiveFinite(double value) {
    return std::isfinite(value) && value > 0;
}

// For the duration of the command the job is an 8-bit grey job with black ink on
// white paper; the previous values come back whatever happens.
class GreyJobScope {
public:
    // Saves the four job fields before overwriting them, so the destructor puts back exactly what
    // the session held. Because it is a scope object, the early return after a failed allocation
    // also restores them.
    explicit GreyJobScope(LenticorSession& session)
        : session_(session), depth_(session.viewList.colorDepth), channels_(session.job.channelCount),
          paper_(session.job.paperValue), ink_(session.job.inkValue) {
        session.viewList.colorDepth = 8;
        session.job.channelCount = 1;
        session.job.paperValue = 255;
        session.job.inkValue = 0;
    }
    ~GreyJobScope() {
        session_.viewList.colorDepth = depth_;
        session_.job.channelCount = channels_;
        session_.job.paperValue = paper_;
        session_.job.inkValue = ink_;
    }
    GreyJobScope(const GreyJobScope&) = delete;
    GreyJobScope& operator=(const GreyJobScope&) = delete;

private:
    // Held by reference, so the scope must not outlive the session.
    LenticorSession& session_;
    std::int32_t depth_, channels_, paper_, ink_;
};

} // namespace

// Example: n = 10 and N = 3 give width 10 / 3 = 3 and offset round(7 / 2) = 4, so pixels 4 to 6
// are clear. With n = 4 and N = 5 the width is 0 and no pixel is clear.
BarrierSlit BarrierSlitOf(int pixelsPerPeriod, int views) {
    BarrierSlit slit;
    // Zero or negative inputs return width and offset 0 instead of dividing by zero.
    if (pixelsPerPeriod < 1 || views < 1) return slit;
    slit.width = pixelsPerPeriod / views;
    slit.offset = static_cast<int>(RoundHalfAway((pixelsPerPeriod - slit.width) / 2.0));
    return slit;
}

CanvasGeometry BarrierGeometry(const LenticorSession& session) {
    CanvasInputs in = CanvasInputsOf(session.job, session.options, session.viewList);
    const double resolution = in.interlacingResolution;
    // The screen is always grey, whatever the depth of the views.
    in.colorDepth = 8;
    // Both directions are at R: the direction that keeps view pixels in a print takes
    // the size of the edits here, so the view scale becomes 1.
    const long long width = RoundHalfAway(in.widthCm * resolution / 2.54);
    const long long height = RoundHalfAway(in.heightCm * resolution / 2.54);
    CanvasGeometry g;
    // The products are checked before the casts below. A NaN or non-positive product, or a size
    // beyond int, returns the default geometry with valid false.
    if (!positiveFinite(in.widthCm * resolution) || !positiveFinite(in.heightCm * resolution) || width < 1 ||
        height < 1 || width > INT_MAX || height > INT_MAX)
        return g;
    in.minViewWidth = static_cast<int>(width);
    in.minViewHeight = static_cast<int>(height);
    g = ComputeCanvas(in);
    if (!g.valid) return g;

    // Margins across the strips with the scale 1: truncated(size / 2.54 x R), at
    // least one pixel for a positive size; a negative size counts as 0.
    const auto acrossMargin = [&](double sizeCm) -> long long {
        if (!in.alignmentMarks || !(sizeCm > 0)) return 0;
        return std::max(1LL, static_cast<long long>(sizeCm / 2.54 * resolution));
    };
    // Only the margins computed with the view scale in ComputeCanvas are replaced. The
    // whole-period margins of the strip direction keep their sizes.
    if (!g.horizontalStrips) {
        g.marginBottom = acrossMargin(in.bottomMarkSize);
        g.marginTop = acrossMargin(in.topMarkSize);
    } else {
        g.marginLeft = acrossMargin(in.leftMarkSize);
        g.marginRight = acrossMargin(in.rightMarkSize);
    }
    g.viewScale = 1;
    // Bitmap sizes are recomputed because the margins and the view scale changed.
    g.bitmapWidth = g.copyWidth() * g.copiesAcross + g.marginLeft + g.marginRight;
    g.bitmapHeight = g.copyHeight() * g.copiesDown + g.marginBottom + g.marginTop;

    // One scale P / R serves both directions because both sides are at R. Example: P = 1200 and R
    // = 300 give 4, so a 3000 x 2000 bitmap becomes 12000 x 8000.
    g.scaleX = g.scaleY = in.printResolution / resolution;
    g.finalWidth = RoundHalfAway(g.bitmapWidth * g.scaleX);
    g.finalHeight = RoundHalfAway(g.bitmapHeight * g.scaleY);
    if (in.rotateCanvas && in.rotationAngle != 0)
        RotatedSize(g.finalWidth, g.finalHeight, in.rotationAngle, g.finalWidth, g.finalHeight);
    // The product is taken in doubles so two large sizes cannot overflow. Only the grey limit
    // applies.
    g.limit = static_cast<double>(g.finalWidth) * static_cast<double>(g.finalHeight) > kGreyByteLimit
                  ? LimitCode::grey
                  : LimitCode::fits;
    return g;
}

void PaintBarrierSlits(const PixelView& canvas, const CanvasGeometry& g, int n, BarrierSlit slit) {
    if (n < 1) return;
    // One period of the screen: opaque, the slit clear.
    std::vector<std::uint8_t> period(static_cast<size_t>(n), 0);
    // Starting at max(offset, 0) and stopping at n means a slit reaching past the period only
    // clears its part inside the period.
    for (int i = std::max(slit.offset, 0); i < slit.offset + slit.width && i < n; ++i)
        period[i] = 255;
    const long long left = g.marginLeft, bottom = g.marginBottom;
    const long long pictureWidth = g.copyWidth(), pictureHeight = g.copyHeight();

    if (!g.horizontalStrips) {
        // One row of the first copy, written into every row.
        std::vector<std::uint8_t> row(static_cast<size_t>(std::max(pictureWidth, 0LL)));
        for (long long x = 0; x < pictureWidth; ++x)
            row[x] = period[x % n];
        platform::ParallelFor(0, pictureHeight, 1, [&](std::int64_t r) {
            // Both ends of the row are checked, so memcpy never writes past the canvas. A row
            // outside it is skipped.
            if (!canvas.contains(left, bottom + r) || !canvas.contains(left + pictureWidth - 1, bottom + r))
                return;
            std::memcpy(canvas.pixel(left, bottom + r), row.data(), row.size());
        });
        return;
    }
    // With horizontal strips each column is one task, and values follow y mod n counted from the
    // bottom margin.
    platform::ParallelFor(0, pictureWidth, 1, [&](std::int64_t x0) {
        for (long long y = 0; y < pictureHeight; ++y)
            if (canvas.contains(left + x0, bottom + y)) *canvas.pixel(left + x0, bottom + y) = period[y % n];
    });
}

CreateResult CreateBarrierScreen(LenticorSession& session, UiService& ui,
                                 const std::optional<std::filesystem::path>& outputPath) {
    platform::installFreeImageMessageHandler();
    ui.progress(0, 1);
    const InterlaceJob& job = session.job;
    // Checked before BarrierGeometry and BarrierSlitOf, so neither sees a zero period, zero views
    // or a bad resolution.
    if (job.pixelsPerPeriod < 1 || job.views < 1 || job.depth < 0 ||
        !positiveFinite(job.interlacingResolution)) {
        ui.message(Str(kBadTypeMessage));
        return CreateResult::refused;
    }
    const CanvasGeometry geometry = BarrierGeometry(session);
    // BarrierGeometry does not check P, so a non-positive or non-finite print resolution is
    // refused here with the size message.
    if (!positiveFinite(job.printResolution) || !geometry.valid || geometry.copyWidth() <= 0 ||
        geometry.copyHeight() <= 0 || geometry.finalWidth <= 0 || geometry.finalHeight <= 0) {
        ui.message(Str(kBadSizeMessage));
        return CreateResult::refused;
    }
    if (geometry.limit != LimitCode::fits) {
        ui.message(Str(kGreyLimitMessage));
        return CreateResult::refused;
    }
    // Asked only after every check passes, so a refused job never opens a save dialog. An empty
    // result means cancelled.
    const std::optional<std::filesystem::path> path = ChooseOutputPath(session, ui, outputPath);
    if (!path) return CreateResult::cancelled;

    bool written = false;
    {
        // From here to the closing brace the session is a grey job. The scope ends before the
        // final progress call.
        const GreyJobScope greyJob(session);
        platform::FreeImageBitmap canvas;
        // Sizes beyond int are never allocated. The canvas stays empty and gets the same message
        // as a failed allocation.
        if (geometry.bitmapWidth <= INT_MAX && geometry.bitmapHeight <= INT_MAX)
            canvas = platform::allocateClearedBitmap(static_cast<int>(geometry.bitmapWidth),
                                                     static_cast<int>(geometry.bitmapHeight), 8);
        if (!canvas) {
            ui.message(Str(kBitmapTooLargeMessage));
            return CreateResult::failed;
        }
        // Dots per metre = R x 100 / 2.54. Example: R = 254 gives 10000.
        const auto dotsPerMetre =
            static_cast<unsigned>(RoundHalfAway(job.interlacingResolution * 100 / 2.54));
        FreeImage_SetDotsPerMeterX(canvas.get(), dotsPerMetre);
        FreeImage_SetDotsPerMeterY(canvas.get(), dotsPerMetre);
        const PixelView view = ViewOf(canvas.get());
        // Everything outside the slits and the marks is opaque, further copies included.
        for (int y = 0; y < view.height; ++y)
            std::memset(view.pixel(0, y), 0, static_cast<size_t>(view.width));

        // Marks are drawn while the grey settings are in force, before the slits.
        DrawAlignmentMarks(canvas.get(), geometry, session.job, session.options, session.viewList.colorType,
                           1, ui);
        ui.status(kBarrierStatus);
        PaintBarrierSlits(view, geometry, job.pixelsPerPeriod, BarrierSlitOf(job.pixelsPerPeriod, job.views));
        const ResampleSettings settings =
            PrintResampleSettings(session, geometry.scaleX, geometry.scaleY, false);
        // A barrier screen holds no views: nothing may read it as an interlaced print.
        session.finalImageRun.reset();
        // The canvas is moved in and not used after this line.
        written = ResampleAndSave(session, std::move(canvas), settings, *path, ui);
    }
    ui.progress(1, 1);
    return written ? CreateResult::written : CreateResult::failed;
}

} // namespace lenticor
