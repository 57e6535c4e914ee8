// SPDX-License-Identifier: MIT
// The two 3D kernels. Both model the cylindrical lens of the sheet and the eye
// positions of the viewer and run inside the common frame of an interlacing run:
//
//   prepare (before the canvas is allocated) -> begin (canvas allocated, marks
//   drawn) -> interlaceView for every loaded view -> finish (post-pass).
//
// Strips are always vertical. Every write goes through CopyWriter, so every copy
// of the grid receives the same pixels in one pass. Rows of the canvas are
// scanlines (y = 0 is the bottom row as displayed); views are read with the
// same convention.
#pragma once

#include "core/canvas.h"
#include "core/interlace_job.h"
#include "core/lens_model.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lenticor {

class UiService;

/// Frame hooks of a 3D kernel. One object serves one run.
class Kernel3D {
public:
    virtual ~Kernel3D() = default;
    /// Checks the job and builds the run's tables before anything large is allocated.
    /// Returns false after showing a message when the job cannot be printed; nothing
    /// is written then. May update the job as the kernel requires (ray-traced: the
    /// output width in mm and the lens aperture width).
    virtual bool prepare(InterlaceJob& job, const JobOptions& options, const ViewList& views,
                         const CanvasGeometry& geometry, UiService& ui) = 0;
    /// Called once the canvas is allocated and the marks are drawn, before view 0.
    virtual void begin(const CopyWriter& writer) = 0;
    /// Interlaces view `view` (0..N-1), given with the canvas's channel count.
    virtual void interlaceView(int view, const PixelView& viewPixels, const CopyWriter& writer) = 0;
    /// Post-pass after the last view. Returns false when the person stopped the run.
    virtual bool finish(const CopyWriter& writer, UiService& ui) = 0;
};

/// The lens-table kernel (3D parallax correction off): every output pixel is the
/// paper value less the exposure-weighted light of the n view samples of its period.
std::unique_ptr<Kernel3D> MakeLensTableKernel();

/// The ray-traced kernel (3D parallax correction on): rays from every eye position
/// through the fine lens profile land on canvas columns; each column becomes the
/// mean of the samples that land on it and the columns no ray reaches are filled
/// from their neighbours.
std::unique_ptr<Kernel3D> MakeRayTracedKernel();

/// Where the rays of the ray-traced kernel land: for every eye (view) the rays that
/// reach the picture, and how many rays hit each picture column.
struct RayMap {
    struct Ray {
        long long sourceColumn; ///< canvas column sampled from the view (a + u (2d + 1) - m)
        long long landing;      ///< picture column, 0 at the left edge of the first copy
    };
    std::vector<std::vector<Ray>> raysByEye; ///< index: eye i - 1, which shows view i - 1
    std::vector<std::int32_t> hits;          ///< one count per picture column
};

/// Traces the rays of every eye through the fine profile of K = (2d + 1) n points.
/// The inputs must pass CheckLensInputs and CheckFineProfile, the geometry must be
/// valid; `widthCm` and `interlacingResolution` give W0 = round(W R / 2.54).
RayMap TraceRays(const LensInputs& inputs, int depth, const CanvasGeometry& geometry, double widthCm,
                 double interlacingResolution);

/// The kernel the options choose.
std::unique_ptr<Kernel3D> Make3DKernel(const JobOptions& options);

/// Shows the message for a sheet or image type the lens model refuses and returns
/// false; returns true for a usable one.
bool AcceptLensInputs(const LensInputs& inputs, UiService& ui);

/// Largest (2d + 1) n the ray-traced kernel accepts, and the message it shows above it.
inline constexpr int kMaxRayTracedDepthPoints = kMaxFineProfilePoints;

} // namespace lenticor
