// SPDX-License-Identifier: MIT
// The view list, sheet and type selection and the other small job operations.
#include "core/interlace_job.h"

#include "core/canvas.h"
#include "core/lens_model.h"
#include "core/standard_bitmap.h"
#include "core/strings.h"
#include "core/ui_service.h"
#include "platform/picture_check.h"
#include "platform/tiff_handles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace lenticor {
namespace {

// Greyscale thumbnail scaled to fit the box with its aspect ratio kept: a 400 × 300 view in a 100
// × 100 box gives fit = 0.25 and 100 × 75. Each side is at least 1 pixel. Returns null when the
// grey copy fails.
platform::FreeImageBitmap makeThumbnail(FIBITMAP* view, int boxWidth, int boxHeight) {
    const platform::FreeImageBitmap grey = GreyscaleCopy(view);
    if (!grey) return nullptr;
    const double width = FreeImage_GetWidth(grey.get()), height = FreeImage_GetHeight(grey.get());
    const double fit = std::min(boxWidth / width, boxHeight / height);
    const int thumbWidth = std::max(1, static_cast<int>(RoundHalfAway(width * fit)));
    const int thumbHeight = std::max(1, static_cast<int>(RoundHalfAway(height * fit)));
    return platform::FreeImageBitmap(
        FreeImage_Rescale(grey.get(), thumbWidth, thumbHeight, FILTER_CATMULLROM));
}

} // namespace

// Checks, decodes and records one view, updating the list's depth, colour type, ICC carrier,
// resolution and smallest view size. With keepFileDepth the depth must match the views already in
// the list and be 8, 24 or 32 bits; the mismatch check comes first.
AddViewResult AddView(ViewList& list, const std::filesystem::path& path, UiService& ui, bool keepFileDepth,
                      int thumbnailWidth, int thumbnailHeight) {
    platform::installFreeImageMessageHandler();
    platform::routeTiffErrorsToThreadMessages(); // quiet, and FreeImage's TIFF errors say why
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        ui.message(StrFormat(105, path.string().c_str()));
        return AddViewResult::notFound;
    }
    FREE_IMAGE_FORMAT format = platform::pictureFormatOf(path);
    // The format is taken from the file's content first, and from its name only when the content
    // gives none.
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    // CMYK TIFFs stay CMYK so that a CMYK project keeps its colour type.
    const int flags = format == FIF_TIFF ? TIFF_CMYK : 0;
    std::string libraryReason;
    platform::FreeImageBitmap view(
        format == FIF_UNKNOWN ? nullptr : platform::decodePicture(path, format, flags, &libraryReason));
    if (!view) {
        ui.message(Str(106), format == FIF_UNKNOWN ? kUnknownPictureFormat : libraryReason);
        return AddViewResult::notDecoded;
    }
    const int bitsPerPixel = static_cast<int>(FreeImage_GetBPP(view.get()));
    if (keepFileDepth) {
        if (!list.views.empty() && bitsPerPixel != list.colorDepth) {
            ui.message(Str(107));
            return AddViewResult::depthMismatch;
        }
        if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) {
            ui.message(Str(108));
            return AddViewResult::unsupportedDepth;
        }
        list.colorDepth = bitsPerPixel;
    } else {
        list.colorDepth = 8;
    }
    list.colorType = FreeImage_GetColorType(view.get());

    // A 1 × 1 bitmap at the list's depth that carries the view's ICC profile. Each added view
    // replaces it, and it is null when allocation fails.
    platform::FreeImageBitmap carrier(FreeImage_Allocate(1, 1, list.colorDepth));
    if (carrier) {
        const FIICCPROFILE* profile = FreeImage_GetICCProfile(view.get());
        if (profile && profile->data && profile->size > 0)
            FreeImage_CreateICCProfile(carrier.get(), profile->data, static_cast<long>(profile->size));
    }
    list.iccCarrier = std::move(carrier);

    unsigned pixelsPerMetre = FreeImage_GetDotsPerMeterX(view.get());
    if (pixelsPerMetre == 0) pixelsPerMetre = 2835; // a file without resolution counts as 72 dpi
    list.viewPixelsPerMetre = static_cast<std::int32_t>(pixelsPerMetre);
    // Pixels per metre to dpi: 2835 × 2.54 / 100 ≈ 72.01, rounded to 72.
    list.viewDpi = static_cast<std::int32_t>(RoundHalfAway(pixelsPerMetre * 2.54 / 100.0));

    bitmapdata record;
    record.width = static_cast<std::int32_t>(FreeImage_GetWidth(view.get()));
    record.height = static_cast<std::int32_t>(FreeImage_GetHeight(view.get()));
    record.path = path.string();
    record.fileName = path.filename().string();
    record.thumbnail = makeThumbnail(view.get(), thumbnailWidth, thumbnailHeight);
    // The smallest width and height over all views, which later bound sampling and set the aspect
    // ratio.
    list.minViewWidth = std::min(list.minViewWidth, record.width);
    list.minViewHeight = std::min(list.minViewHeight, record.height);
    list.views.push_back(std::move(record));
    return AddViewResult::added;
}

// Empties the list and resets the minimum sizes and the copy counts, so the next AddView starts
// without a depth constraint.
void ClearViews(ViewList& list, JobOptions& options) {
    list.views.clear();
    list.minViewWidth = kNoViewSize;
    list.minViewHeight = kNoViewSize;
    options.copiesAcross = 1;
    options.copiesDown = 1;
}

void RecomputeLensValues(InterlaceJob& job, JobOptions& options) {
    // Interlacing resolution = lenses per inch × pixels per period, for example 60 × 12 = 720.
    job.interlacingResolution = job.lensesPerInch * job.pixelsPerPeriod;
    // In 64 bits: the values come from a database file; beyond 32 bits no canvas is made.
    job.margin = static_cast<std::int32_t>(
        std::clamp<long long>(static_cast<long long>(job.depth) * job.pixelsPerPeriod, INT32_MIN, INT32_MAX));
    const LensInputs inputs = LensInputsOf(job);
    // The aperture belongs to the sheet: a flip job's parallax pass needs it even for an
    // image type the 3D lens model refuses (n above its table limit, a single view).
    job.lensApertureWidth = SheetApertureWidth(inputs);
    options.exposure = ComputeExposure(inputs); // 0 for a sheet or type the lens model refuses
}

// The sheet fields are copied before recomputation, which reads them.
void SelectSheet(InterlaceJob& job, JobOptions& options, const lentSheet& sheet) {
    job.lensesPerInch = sheet.lpi;
    job.lensRadius = sheet.radius;
    job.thickness = sheet.thickness;
    job.refractiveIndex = sheet.refractiveIndex;
    job.sheetId = sheet.id;
    RecomputeLensValues(job, options);
}

// The type fields are copied before recomputation, which reads n and depth.
void SelectImageType(InterlaceJob& job, JobOptions& options, const imgType& type) {
    job.views = type.views;
    job.pixelsPerPeriod = type.pixelsPerPeriod;
    job.viewsDistance = type.viewsDistance;
    job.viewingDistance = type.viewingDistance;
    job.depth = type.depth;
    job.imageTypeId = type.id;
    RecomputeLensValues(job, options);
}

void SetMode(InterlaceJob& job, const JobOptions& options, bool flip) {
    job.modeFlip = flip ? 1 : 0;
    job.mode3D = flip ? 0 : 1;
    // Horizontal strips exist only in flip mode; 3D jobs always get vertical strips.
    job.horizontalStrips = flip && options.horizontalOrientation != 0 ? 1 : 0;
}

void SetPaperAndInk(InterlaceJob& job, const ViewList& list) {
    // Channels per pixel from the depth: 24 gives 3, 32 gives 4, anything else 1.
    job.channelCount = list.colorDepth == 24 ? 3 : list.colorDepth == 32 ? 4 : 1;
    // CMYK ink adds to 0-valued paper; RGB and grey ink is 0 on 255-valued paper, with the ink
    // sign flipped accordingly.
    if (list.isCmyk()) {
        job.inkSign = 1;
        job.inkValue = 255;
        job.paperValue = 0;
    } else {
        job.inkSign = -1;
        job.inkValue = 0;
        job.paperValue = 255;
    }
}

// Rounds a value to what the format prints, so the stored value equals the shown one: 12.3456 with
// "%.2f" becomes 12.35. When formatting fails or needs 64 characters or more, the value comes back
// unchanged.
double AsShownInEdit(double value, const char* format) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, format, value);
    if (length <= 0 || length >= static_cast<int>(sizeof text)) return value; // no edit holds such a number
    return std::strtod(text, nullptr);
}

void SetWidthCm(InterlaceJob& job, const ViewList& list, double widthCm) {
    job.widthCm = widthCm;
    // The height follows the smallest view's aspect ratio: 1200 × 800 with a 15 cm width gives
    // 10.00 cm. Without views only the width changes.
    if (list.hasViews())
        job.heightCm = AsShownInEdit(list.minViewHeight * widthCm / list.minViewWidth, "%.2f");
}

void SetHeightCm(InterlaceJob& job, const ViewList& list, double heightCm) {
    job.heightCm = heightCm;
    if (list.hasViews())
        job.widthCm = AsShownInEdit(list.minViewWidth * heightCm / list.minViewHeight, "%.2f");
}

void SetPrintResolution(InterlaceJob& job, double printResolution) {
    job.printResolution = printResolution;
    // The rotation angle is derived from the new print resolution and stored at two decimals.
    job.rotationAngle = AsShownInEdit(SuggestedAngle(printResolution, job.interlacingResolution), "%.2f");
}

void CalculatePrintResolution(InterlaceJob& job) {
    // Sets the print resolution to the interlacing resolution, rounded to the six decimals "%f"
    // shows, which also updates the rotation angle.
    SetPrintResolution(job, AsShownInEdit(job.interlacingResolution, "%f"));
}

} // namespace lenticor
