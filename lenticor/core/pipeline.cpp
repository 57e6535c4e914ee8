// SPDX-License-Identifier: MIT
// "Create interlaced image" and the common frame of every interlacing kernel.
#include "core/pipeline.h"

#include "core/flip_kernels.h"
#include "core/kernels_3d.h"
#include "core/marks.h"
#include "core/resample.h"
#include "core/standard_bitmap.h"
#include "core/strings.h"
#include "core/ui_service.h"
#include "platform/freeimage_handles.h"
#include "platform/input_file.h"
#include "platform/parallel_for.h"
#include "platform/paths.h"
#include "platform/picture_check.h"
#include "platform/tiff_handles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <system_error>
#include <vector>

namespace lenticor {
namespace {

// The 3D kernels keep their own hook names; this adapter lets the frame run them
// like every other kernel.
class Kernel3DInFrame : public InterlaceKernel {
public:
    // Takes ownership of the 3D kernel; it is destroyed with this adapter.
    explicit Kernel3DInFrame(std::unique_ptr<Kernel3D> kernel) : kernel_(std::move(kernel)) {}
    bool prepare(InterlaceRun& run) override {
        return kernel_->prepare(run.session.job, run.session.options, run.session.viewList, run.geometry,
                                run.ui);
    }
    // The frame calls this once, after the canvas is allocated, its view is set and the marks are
    // drawn, so the 3D kernel's begin sees a marked canvas.
    void canvasReady(InterlaceRun& run) override { kernel_->begin(writer(run)); }
    void interlaceView(InterlaceRun& run, const PixelView& view, int viewIndex) override {
        kernel_->interlaceView(viewIndex, view, writer(run));
    }
    bool finish(InterlaceRun& run) override { return kernel_->finish(writer(run), run.ui); }

private:
    // A fresh CopyWriter is built for each hook from run.canvasView and run.geometry.
    // RunInterlaceFrame sets canvasView only after prepare, so only the hooks from canvasReady on
    // are given a writer.
    static CopyWriter writer(const InterlaceRun& run) { return CopyWriter(run.canvasView, run.geometry); }
    std::unique_ptr<Kernel3D> kernel_;
};

// Flip mode gets the flip kernel. Every other job gets the 3D kernel that the options select,
// wrapped so the frame can drive it.
std::unique_ptr<InterlaceKernel> chooseKernel(const LenticorSession& session) {
    if (session.job.modeFlip) return MakeFlipKernel();
    return std::make_unique<Kernel3DInFrame>(Make3DKernel(session.options));
}

// Stores the run's arithmetic in the job record, where the rest of the program reads it.
void recordGeometry(InterlaceJob& job, const CanvasGeometry& g) {
    // This is called twice in a run, before and after the kernel's prepare, so the job keeps the
    // geometry as the kernel may have changed it.
    job.canvasWidthAtR = static_cast<std::int32_t>(g.canvasWidthAtR);
    job.canvasHeightAtR = static_cast<std::int32_t>(g.canvasHeightAtR);
    job.bitmapWidth = static_cast<std::int32_t>(g.bitmapWidth);
    job.bitmapHeight = static_cast<std::int32_t>(g.bitmapHeight);
    job.margin = static_cast<std::int32_t>(g.margin);
    job.marginBottom = static_cast<std::int32_t>(g.marginBottom);
    job.marginTop = static_cast<std::int32_t>(g.marginTop);
    job.marginLeft = static_cast<std::int32_t>(g.marginLeft);
    job.marginRight = static_cast<std::int32_t>(g.marginRight);
}

// NaN and infinity fail isfinite, and zero or negative values fail the comparison. For example,
// 0.0 gives false and 300.0 gives true.
bool positiveFinite(double value) {
    return std::isfinite(value) && value > 0;
}

// Checks the job values the arithmetic divides by before anything is allocated.
bool checkJobValues(const LenticorSession& session, const CanvasGeometry& geometry, UiService& ui) {
    const InterlaceJob& job = session.job;
    // The interlacing values are checked first (message 903), then the size and geometry (902).
    // Depth may be zero but not negative.
    if (!positiveFinite(job.interlacingResolution) || job.pixelsPerPeriod <= 0 || job.views <= 0 ||
        job.depth < 0) {
        ui.message(Str(903));
        return false;
    }
    if (!positiveFinite(job.widthCm) || !positiveFinite(job.heightCm) ||
        !positiveFinite(job.printResolution) || !geometry.valid || geometry.finalWidth <= 0 ||
        geometry.finalHeight <= 0) {
        ui.message(Str(902));
        return false;
    }
    return true;
}

} // namespace

platform::FreeImageBitmap LoadViewForJob(const std::filesystem::path& path, int colorDepth,
                                         std::string* failure) {
    // Each load sets these up itself, because LoadViewForJob runs on ParallelFor workers as well
    // as being callable on its own.
    platform::installFreeImageMessageHandler();
    platform::routeTiffErrorsToThreadMessages(); // quiet, and FreeImage's TIFF errors say why
    // Returning nullptr converts to an empty FreeImageBitmap. With a null `failure`, the reason is
    // dropped.
    const auto fail = [failure](std::string reason) {
        if (failure) *failure = std::move(reason);
        return nullptr;
    };
    // Only a regular file is looked into: reading a FIFO would wait without end.
    if (!platform::isRegularFile(path)) return fail("not a regular file");
    // The format is guessed from the file name first. If that gives nothing, it is detected from
    // the file's contents.
    FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN) format = platform::pictureFormatOf(path);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return fail(kUnknownPictureFormat);
    // Only a TIFF loaded for a 32-bit job asks for CMYK, so CMYK TIFFs stay CMYK. Every other case
    // uses the default flags.
    const int flags = format == FIF_TIFF && colorDepth == 32 ? TIFF_CMYK : 0;
    std::string loadMessages;
    platform::FreeImageBitmap decoded(platform::decodePicture(path, format, flags, &loadMessages));
    // When decoding fails, the messages the library left during the load become the reason,
    // possibly empty.
    if (!decoded || !FreeImage_HasPixels(decoded.get())) return fail(loadMessages);
    const unsigned bitsPerPixel = FreeImage_GetBPP(decoded.get());
    const FREE_IMAGE_COLOR_TYPE colourType = FreeImage_GetColorType(decoded.get());
    // The converted bitmap is returned, and `decoded` is freed on return. On failure, fail is
    // called only to record the reason, and the empty bitmap is returned.
    const auto converted = [&](FIBITMAP* conversion) {
        platform::FreeImageBitmap bitmap(conversion);
        if (!bitmap) fail(platform::takeFreeImageMessages());
        return bitmap;
    };
    // Depths 24 and 32 produce that depth; any other value, including 0 and 8, produces 8-bit
    // grey.
    switch (colorDepth) {
    case 24:
        if (bitsPerPixel == 24) return decoded;
        return converted(FreeImage_ConvertTo24Bits(decoded.get()));
    case 32:
        if (bitsPerPixel == 32) return decoded;
        return converted(FreeImage_ConvertTo32Bits(decoded.get()));
    default:
        // A grey 8-bit file is used as it is: converting would only copy it.
        if (bitsPerPixel == 8 && colourType == FIC_MINISBLACK) return decoded;
        // release hands the copy's ownership to `converted`, which wraps it again.
        return converted(GreyscaleCopy(decoded.get()).release());
    }
}

std::optional<std::filesystem::path> ChooseOutputPath(const LenticorSession& session, UiService& ui,
                                                      const std::optional<std::filesystem::path>& given) {
    // A given path is used exactly as given: its extension is not changed and no replace question
    // is asked.
    if (given) return given;
    static const char* const kOutputTypes[] = {"BMP", "PNG", "TIF"};
    const int index = session.job.outputTypeIndex;
    // Index 0 gives BMP, 1 gives PNG and 2 gives TIF. Any other index, such as -1 or 5, falls back
    // to TIF. A 32-bit list then forces "tif" whatever the index.
    std::string extension = index >= 0 && index <= 2 ? kOutputTypes[index] : "TIF";
    if (session.viewList.colorDepth == 32) extension = "tif";
    FileDialogSpec spec;
    spec.title = Str(133);
    spec.filter = Str(132);
    spec.pathMustExist = true;
    spec.overwritePrompt = false; // the extension changes after the dialog: asked below
    std::optional<std::filesystem::path> chosen = ui.saveFile(spec);
    // An empty path from the dialog counts as a cancel.
    if (!chosen || chosen->empty()) return std::nullopt;
    // For example, "print.png" with index 0 becomes "print.BMP", and ConfirmReplace then asks
    // about that final name.
    chosen->replace_extension(extension);
    if (!ConfirmReplace(*chosen, ui)) return std::nullopt;
    return chosen;
}

CreateResult RunInterlaceFrame(LenticorSession& session, UiService& ui, InterlaceKernel& kernel,
                               const std::filesystem::path& outputPath) {
    InterlaceRun run(session, ui);
    // The geometry is computed again from the session, not taken from the caller, so a direct call
    // gets the same arithmetic.
    run.geometry = ComputeCanvas(CanvasInputsOf(session.job, session.options, session.viewList));
    InterlaceJob& job = session.job;
    recordGeometry(job, run.geometry);
    // This fills the job's channel count, paper and ink, which the next three lines copy into the
    // run.
    SetPaperAndInk(job, session.viewList);
    run.channels = job.channelCount;
    run.paper = static_cast<std::uint8_t>(job.paperValue);
    run.ink = static_cast<std::uint8_t>(job.inkValue);
    // A refusal comes before any allocation, so nothing has to be released.
    if (!kernel.prepare(run)) return CreateResult::refused;
    recordGeometry(job, run.geometry);

    // A colour depth of 0 is treated as an 8-bit job.
    const int depth = session.viewList.colorDepth == 0 ? 8 : session.viewList.colorDepth;
    // The sizes are checked before being narrowed to int. Out of range, `canvas` stays empty and
    // message 116 is shown, as for a failed allocation.
    if (run.geometry.bitmapWidth > 0 && run.geometry.bitmapHeight > 0 &&
        run.geometry.bitmapWidth <= INT_MAX && run.geometry.bitmapHeight <= INT_MAX)
        run.canvas = platform::allocateClearedBitmap(static_cast<int>(run.geometry.bitmapWidth),
                                                     static_cast<int>(run.geometry.bitmapHeight), depth);
    if (!run.canvas) {
        ui.message(Str(116));
        return CreateResult::failed;
    }
    // Per inch to per metre: 254 ppi × 100 / 2.54 = 10000 dots per metre.
    const unsigned dotsPerMetre =
        static_cast<unsigned>(RoundHalfAway(job.interlacingResolution * 100 / 2.54));
    FreeImage_SetDotsPerMeterX(run.canvas.get(), dotsPerMetre);
    FreeImage_SetDotsPerMeterY(run.canvas.get(), dotsPerMetre);
    run.canvasView = ViewOf(run.canvas.get());

    // The marks go on before canvasReady, so a kernel starts from a canvas that already carries
    // them.
    DrawAlignmentMarks(run.canvas.get(), run.geometry, job, session.options, session.viewList.colorType,
                       run.channels, ui);
    kernel.canvasReady(run);

    const int viewCount = job.views;
    // Decoding is serial inside FreeImage and costs several times the interlacing of a
    // view, so with two workers two views are decoded side by side. They are still
    // interlaced and reported one after the other in view order, on this thread; at
    // most one view more than before is held in memory.
    const int viewsPerBatch = std::min(2, platform::parallelThreads());
    // These are indexed by slot within a batch and reused by every batch.
    std::vector<platform::FreeImageBitmap> decoded(static_cast<std::size_t>(viewsPerBatch));
    std::vector<std::string> failures(static_cast<std::size_t>(viewsPerBatch));
    ui.progress(0, viewCount);
    for (int batchStart = 0; batchStart < viewCount; batchStart += viewsPerBatch) {
        // For example, with 5 views and batches of 2, the batches are views 0–1, 2–3, then 4 alone
        // with batchCount 1.
        const int batchCount = std::min(viewsPerBatch, viewCount - batchStart);
        // Each slot writes only its own entries in `decoded` and `failures`, so the workers share
        // nothing they write.
        platform::ParallelFor(0, batchCount, 1, [&](std::int64_t slot) {
            const bitmapdata& record = session.viewList.views[static_cast<std::size_t>(batchStart + slot)];
            const auto index = static_cast<std::size_t>(slot);
            failures[index].clear();
            decoded[index] = LoadViewForJob(record.path, depth, &failures[index]);
        });
        for (int slot = 0; slot < batchCount; ++slot) {
            const int v = batchStart + slot;
            // The status line counts views from one (v + 1).
            ui.status(StrFormat(147, v + 1));
            const bitmapdata& record = session.viewList.views[static_cast<std::size_t>(v)];
            // Moving the bitmap out empties the slot, and the view is freed at the end of this
            // iteration.
            const platform::FreeImageBitmap view = std::move(decoded[static_cast<std::size_t>(slot)]);
            // An unreadable view is reported and skipped: it is not interlaced, progress does not
            // advance, and the run goes on.
            if (!view) {
                ui.message(StrFormat(119, v), failures[static_cast<std::size_t>(slot)]);
                continue;
            }
            const PixelView pixels = ViewOf(view.get());
            // The file may have changed since it was listed; a smaller view would be read past its end.
            if (pixels.width < session.viewList.minViewWidth ||
                pixels.height < session.viewList.minViewHeight) {
                ui.message(StrFormat(904, record.path.c_str()));
                ui.message(StrFormat(119, v));
                continue;
            }
            kernel.interlaceView(run, pixels, v);
            ui.progress(v + 1, viewCount);
        }
    }
    // false from finish means the run was cancelled. The canvas is released with `run`.
    if (!kernel.finish(run)) return CreateResult::cancelled;

    ui.status(Str(145));
    const ResampleSettings settings =
        PrintResampleSettings(session, run.geometry.scaleX, run.geometry.scaleY, run.copyIcc);
    // The canvas is handed over, and ResampleAndSave frees it once the file is written.
    const bool written = ResampleAndSave(session, std::move(run.canvas), settings, outputPath, ui);
    if (!written) return CreateResult::failed;
    // The run's settings are recorded only after a successful write, alongside the finalImage kept
    // by ResampleAndSave.
    session.finalImageRun = FinalImageRun{session.job, session.options, session.viewList.minViewWidth,
                                          session.viewList.minViewHeight};
    return CreateResult::written;
}

CreateResult CreateInterlacedImage(LenticorSession& session, UiService& ui,
                                   const std::optional<std::filesystem::path>& outputPath) {
    platform::installFreeImageMessageHandler();
    platform::routeTiffErrorsToThreadMessages(); // quiet, and FreeImage's TIFF errors say why
    ViewList& list = session.viewList;
    InterlaceJob& job = session.job;
    // An empty list is refused before any computation or dialog.
    if (list.views.empty()) {
        ui.message(Str(152));
        return CreateResult::refused;
    }
    if (job.views <= 0) {
        ui.message(Str(903));
        return CreateResult::refused;
    }
    const auto listed = static_cast<long long>(list.views.size());
    // With more files listed than job.views, agreeing goes on, and the frame reads only the first
    // job.views files. With fewer, the run is refused.
    if (listed > job.views && !ui.ask(Str(117), Buttons::okCancel, true)) return CreateResult::cancelled;
    if (listed < job.views) {
        ui.message(StrFormat(118, static_cast<int>(listed), job.views));
        return CreateResult::refused;
    }

    // This geometry serves only the checks below; RunInterlaceFrame computes its own.
    const CanvasGeometry geometry = ComputeCanvas(CanvasInputsOf(job, session.options, list));
    if (!checkJobValues(session, geometry, ui)) return CreateResult::refused;
    // Each too-large colour type has its own message; only `fits` goes on.
    switch (geometry.limit) {
    case LimitCode::grey:
        ui.message(Str(155));
        return CreateResult::refused;
    case LimitCode::rgb:
        ui.message(Str(156));
        return CreateResult::refused;
    case LimitCode::cmyk:
        ui.message(Str(157));
        return CreateResult::refused;
    case LimitCode::fits:
        break;
    }

    // The dialog opens only after every check has passed.
    const std::optional<std::filesystem::path> path = ChooseOutputPath(session, ui, outputPath);
    if (!path) return CreateResult::cancelled;
    // A folder that cannot take the file is reported now, before minutes of work.
    const std::filesystem::path folder =
        path->has_parent_path() ? path->parent_path() : std::filesystem::path(".");
    std::error_code error;
    // The error_code overload makes a missing folder return false instead of throwing.
    if (!std::filesystem::is_directory(folder, error) || !platform::isWritableDir(folder)) {
        ui.message(StrFormat(901, path->string().c_str()));
        return CreateResult::refused;
    }

    // Any earlier final image and its run record are cleared first, so a failed run leaves neither
    // behind.
    session.finalImage.reset();
    session.finalImageRun.reset();
    // The kernel lives until RunInterlaceFrame returns.
    const std::unique_ptr<InterlaceKernel> kernel = chooseKernel(session);
    return RunInterlaceFrame(session, ui, *kernel, *path);
}

} // namespace lenticor
