// SPDX-License-Identifier: MIT
// "Create interlaced image": the checks, the output path, the kernel choice and
// the common frame every kernel runs in (canvas at R, marks, views one at a time,
// post-passes, resampling and saving).
#pragma once

#include "core/canvas.h"
#include "core/interlace_job.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace lenticor {

class UiService;

/// One interlacing run: what the common frame has built so far. Kernels read the
/// session and the geometry and write the canvas; the frame owns the canvas.
struct InterlaceRun {
    InterlaceRun(LenticorSession& runSession, UiService& runUi) : session(runSession), ui(runUi) {}
    LenticorSession& session;
    UiService& ui;
    CanvasGeometry geometry;          ///< arithmetic of this run (a kernel may adjust it in prepare)
    platform::FreeImageBitmap canvas; ///< allocated by the frame after prepare
    PixelView canvasView;             ///< view of `canvas`
    int channels = 1;                 ///< job channel count
    std::uint8_t paper = 255;
    std::uint8_t ink = 0;
    bool copyIcc = true; ///< the final image takes the views' ICC profile
};

/// A kernel of the common frame. The frame calls, in order: prepare, (canvas
/// allocation, resolution R, paper and ink, marks), canvasReady, then
/// interlaceView for every view that loads, then finish, then resamples and saves.
class InterlaceKernel {
public:
    virtual ~InterlaceKernel() = default;
    /// Before the canvas is allocated; may adjust run.geometry. False stops the run
    /// (the kernel has shown its message).
    virtual bool prepare(InterlaceRun& run) {
        (void)run;
        return true;
    }
    /// After the canvas is allocated and the marks are drawn, before view 0.
    virtual void canvasReady(InterlaceRun& run) { (void)run; }
    /// Fills the strips of view `viewIndex` (0-based) from its decoded pixels.
    virtual void interlaceView(InterlaceRun& run, const PixelView& view, int viewIndex) = 0;
    /// Post-passes after the last view. False when the person asked to stop (nothing is written).
    virtual bool finish(InterlaceRun& run) {
        (void)run;
        return true;
    }
};

/// Outcome of "Create interlaced image".
enum class CreateResult {
    written,   ///< the TIFF file is written and the final image kept
    cancelled, ///< the person said Cancel (question or save dialog); nothing changed
    refused,   ///< a check failed and its message was shown; nothing written
    failed,    ///< allocation or writing failed after its message; nothing written
};

/// "Create interlaced image". With `outputPath` (batch mode) no save dialog opens
/// and the file is written there; the mode of the job is used as it stands.
CreateResult CreateInterlacedImage(LenticorSession& session, UiService& ui,
                                   const std::optional<std::filesystem::path>& outputPath = std::nullopt);

/// Steps 5 and 6 of a run, shared with the barrier screen: the extension from the
/// output type list ("tif" for 32-bit jobs) and the path, from `given` or the save
/// dialog (strings 133 and 132); the chosen path's extension is replaced.
/// nullopt when the dialog was cancelled.
std::optional<std::filesystem::path> ChooseOutputPath(const LenticorSession& session, UiService& ui,
                                                      const std::optional<std::filesystem::path>& given);

/// Runs `kernel` in the common frame and writes the result to `outputPath`.
CreateResult RunInterlaceFrame(LenticorSession& session, UiService& ui, InterlaceKernel& kernel,
                               const std::filesystem::path& outputPath);

/// Decodes a view for interlacing at the job's depth: 8-bit grey for 8-bit jobs,
/// 24-bit or 32-bit otherwise (CMYK TIFFs stay CMYK). nullptr when it cannot be read;
/// `failure`, when given, then says why (the library's words, possibly empty).
platform::FreeImageBitmap LoadViewForJob(const std::filesystem::path& path, int colorDepth,
                                         std::string* failure = nullptr);

} // namespace lenticor
