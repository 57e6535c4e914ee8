// SPDX-License-Identifier: MIT
// The contract between the common frame of "Create interlaced image" and its kernels:
// what the frame has built for a run, and the steps it calls on a kernel in order.
#pragma once

#include "core/canvas.h"
#include "core/interlace_job.h"

#include <cstdint>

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

} // namespace lenticor
