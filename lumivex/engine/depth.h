// SPDX-License-Identifier: MIT
// Depth of layers in a 3D scene: the depth value of a depth-map byte, the 3D job
// geometry (resolution, parallax shifts, sampling bases), the parallax of a layer
// in each view, and the row buffer in which a layer with a depth map is splatted
// pixel by pixel so that nearer pixels hide farther ones.
//
// Depths of whole layers are in tenths of a percent (0 rear .. 1000 forward); a
// depth-map pixel has a depth value 0 .. 2550 on the same scale x 2.55.
#pragma once

#include "engine/job_geometry.h"

#include <cstdint>
#include <vector>

namespace lumivex {

/// Largest depth of a layer (tenths of a percent): moves with the forward parallax.
inline constexpr int kMaxLayerDepth = 1000;
/// Largest depth value of a depth-map pixel.
inline constexpr int kMaxPixelDepth = 2550;

/// Depth value 0 .. 2550 of depth-map byte `g`: 10 x g, or with scaled depth
/// (back .. forward in tenths of a percent) (back x 255 + (forward - back) x g) / 100.
int depthValueOfByte(int g, bool scaled, int back, int forward);

/// What the 3D geometry is computed from (lengths and resolutions per unit).
struct Geometry3DInput {
    int views = 5;                   ///< V
    double lineScreen = 40.0;        ///< L
    double width = 8.0;              ///< W
    double height = 10.0;            ///< H
    double forward = 1.0;            ///< forward parallax (length)
    double rear = 1.0;               ///< rear parallax (length)
    bool resample = false;           ///< resample with the banding eliminator
    double resampleResolution = 300; ///< P
    int imageSetSeparators = 0;      ///< M
    int boost = 1;                   ///< B, computed with N = V
    bool viewFiles = false;          ///< the views are rendered into files (no whole lenticules)
};

/// The 3D job geometry: the run's `JobGeometry` (N = V x (M + 1), R, B, sizes and
/// parallax shifts) with the view and image-set counts.
struct Geometry3D {
    JobGeometry job;
    int views = 0;         ///< V
    int sets = 1;          ///< M + 1
    double lineScreen = 0; ///< L
    bool resample = false;
    /// Width of the shifted sampling space, minus one: scaleW + 2 x maxShift - 1.
    std::int64_t shiftedWidthMax() const { return job.scaleW + 2 * job.maxShift - 1; }
    /// Pictures side by side in a lenticule: V x (M + 1).
    int picturesPerLenticule() const { return views * sets; }
};

/// The 3D geometry of a run.
Geometry3D compute3DGeometry(const Geometry3DInput& input);

/// Rear parallax of view v: (v x rearShift x 2) / (V - 1) - rearShift (0 with fewer than 2 views).
int rearParallax(const Geometry3D& geometry, int view);
/// Forward parallax of view v: frontShift - (v x frontShift x 2) / (V - 1) (0 with fewer than 2 views).
int forwardParallax(const Geometry3D& geometry, int view);
/// Horizontal offset of a layer of `depth` (tenths of a percent) in view v: maxShift with
/// zero lock, else maxShift + f(v) + (r(v) - f(v)) x depth / 1000.
int layerOffset(const Geometry3D& geometry, int view, int depth, bool zeroLock);

/// Source column of output position x for a layer offset s: ((x + s) x wm) / (scaleW + 2 maxShift - 1),
/// kept inside 0 .. wm.
std::int64_t shiftedSourceColumn(const Geometry3D& geometry, std::int64_t x, int offset, std::int64_t wm);
/// Source row of output row y: (y x hm) / (scaleH - 1), kept inside 0 .. hm.
std::int64_t sourceRowOf(const Geometry3D& geometry, std::int64_t y, std::int64_t hm);

/// One source pixel of a depth-map layer row, ready to splat.
struct SplatSample {
    std::uint32_t colour = 0;
    int depth = 0;           ///< 0 .. 2550
    std::uint8_t weight = 0; ///< transparency weight, 0 opaque
    bool present = false;    ///< false: transparent by the on/off test; ends the run
};

/// Where the pixels of one source row land in one view.
struct SplatPlacement {
    std::int64_t shiftedWidthMax = 0; ///< scaleW + 2 maxShift - 1
    std::int64_t sourceWidthMax = 0;  ///< wm
    int maxShift = 0;
    int rear = 0;    ///< f(v)
    int forward = 0; ///< r(v)
    /// Destination column X of source column j at depth value d.
    std::int64_t destination(std::int64_t j, int depth) const;
};

/// The placement of a source row of width wm + 1 in view v.
SplatPlacement splatPlacement(const Geometry3D& geometry, int view, std::int64_t sourceWidthMax);

/// One output row of splatted pixels: per column the colour, the depth value, the
/// transparency weight and whether anything was written.
class DepthRowBuffer {
public:
    explicit DepthRowBuffer(std::int64_t width = 0) { resize(width); }
    void resize(std::int64_t width);
    /// Empties every column (before each layer row).
    void clear();
    std::int64_t width() const { return static_cast<std::int64_t>(filled_.size()); }

    /// Stores a pixel at column x when x lies in the row and `depth` is at least the
    /// depth already stored there (nearer pixels hide farther ones).
    void write(std::int64_t x, std::uint32_t colour, int depth, std::uint8_t weight);

    bool filled(std::int64_t x) const { return filled_[static_cast<std::size_t>(x)] != 0; }
    std::uint32_t colour(std::int64_t x) const { return colour_[static_cast<std::size_t>(x)]; }
    int depth(std::int64_t x) const { return depth_[static_cast<std::size_t>(x)]; }
    std::uint8_t weight(std::int64_t x) const { return weight_[static_cast<std::size_t>(x)]; }

    /// The output pixel after column x is merged over `below`: the blend by its weight
    /// when the weight is above 0, else the stored colour; `below` when x is empty.
    std::uint32_t mergedOver(std::int64_t x, std::uint32_t below) const;

private:
    std::vector<std::uint32_t> colour_;
    std::vector<int> depth_;
    std::vector<std::uint8_t> weight_;
    std::vector<std::uint8_t> filled_;
};

/// Splats one source row into `buffer`: each present pixel goes to its destination
/// column; between two present pixels of a run the gap is filled, the half nearer the
/// earlier pixel with it and the rest, from the midpoint on, with the later one. A pixel
/// that is not present ends the run. Writes outside the row are dropped.
void splatRow(const std::vector<SplatSample>& samples, const SplatPlacement& placement,
              DepthRowBuffer& buffer);

} // namespace lumivex
