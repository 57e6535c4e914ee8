// SPDX-License-Identifier: MIT
// Layer rendering of the 3D runs. For every view the layers of each image set are
// shifted by their parallax and composited, and the views are laid side by side in
// every lenticule (the direct runs) or each over a whole picture (view files and the
// composition preview).
//
// Rendering shares one per-row body: compositeLayerRow() lays one source row of
// one layer picture over one output row for every view that shows that picture.
// The in-memory strategy loads one layer at a time and runs the body over all rows
// (spread over the worker threads); the streaming strategy keeps every layer open
// for row access and runs the body once per output row, top row first. Both
// produce the same picture.
#pragma once

#include "engine/depth.h"
#include "engine/raster.h"
#include "engine/transparency.h"
#include "io/image_entry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace lumivex {

class UiService;
struct OutputFiles;

/// The output columns each picture of the lenticule fills and the position each one
/// samples. Picture t = set x V + view.
struct ViewColumns {
    std::vector<std::vector<std::int64_t>> columns;
    std::vector<std::vector<std::int64_t>> positions;
};

/// The columns of a direct run: B = 1 (t + k x N), boost (B columns per picture, spread
/// samples), or with resampling the view ((x x (Lc - 1)) / (scaleW - 1)) mod N with
/// Lc = floor(N x L x actualW + 0.4999) lens-view columns.
ViewColumns directViewColumns(const Geometry3D& geometry);

/// Every column 0 .. widthPx - 1 for picture `picture` only (a view file, or a preview eye).
ViewColumns singleViewColumns(const Geometry3D& geometry, int picture);

/// The per-layer values the compositing reads, taken from a layer entry or a frame.
struct LayerPlacement {
    TransparencyRule rule;
    bool depthMap = false; ///< variable depth from the "-depth" companion
    bool scaled = false;
    int back = 0, forward = 1000;
    int depth = 500;
    bool zeroLock = false;
    bool firstOfSet = false; ///< copied, not composited
};

/// The placement of `picture` (a list entry or frame) in the scene.
LayerPlacement placementOf(const ImageEntry& picture, bool firstOfSet);

/// One source row of a layer picture: colour values (24-bit RGB as red + green x 256 +
/// blue x 65536, CMYK as raw bytes), mask or alpha coverage, depth-map bytes and whether
/// each sample lies inside the (cropped) picture. Null arrays mean 0 / inside.
struct LayerRow {
    const std::uint32_t* colour = nullptr;
    const std::uint8_t* coverage = nullptr;
    const std::uint8_t* depth = nullptr;
    const std::uint8_t* inside = nullptr;
};

/// Rows of one layer picture, counted from the top over its sampling size.
class LayerRows {
public:
    virtual ~LayerRows() = default;
    virtual std::int64_t width() const = 0;
    virtual std::int64_t height() const = 0;
    /// Row `row` (0 = top); colour null on a read failure. Streamed sources are read forward only.
    virtual LayerRow fetch(std::int64_t row) = 0;
};

/// A layer held whole in memory (rows may be fetched in any order, from any thread).
class MemoryLayerRows : public LayerRows {
public:
    MemoryLayerRows(std::int64_t width, std::int64_t height);
    std::int64_t width() const override { return width_; }
    std::int64_t height() const override { return height_; }
    LayerRow fetch(std::int64_t row) override;
    std::uint32_t* colourRow(std::int64_t row) { return colour_.data() + row * width_; }
    std::uint8_t* coverageRow(std::int64_t row) { return coverage_.data() + row * width_; }
    std::uint8_t* depthRow(std::int64_t row) { return depth_.data() + row * width_; }
    std::uint8_t* insideRow(std::int64_t row) { return inside_.data() + row * width_; }

private:
    std::int64_t width_, height_;
    std::vector<std::uint32_t> colour_;
    std::vector<std::uint8_t> coverage_, depth_, inside_;
};

/// Loads `picture` (with its companions) whole and converts it; nullptr after the load failed.
std::unique_ptr<MemoryLayerRows> loadLayerWhole(ImageEntry& picture, UiService& ui);
/// Opens `picture` (with its companions) for row access; nullptr when it cannot be opened.
std::unique_ptr<LayerRows> openLayerStreamed(ImageEntry& picture, UiService& ui);

/// Scratch of one thread: the splatting buffer and samples of a depth-map row.
struct CompositeScratch {
    DepthRowBuffer buffer;
    std::vector<SplatSample> samples;
};

/// Lays one source row of a layer over `row` (interlaced column 0, `channels` bytes a
/// pixel) for each picture index in `targets`.
void compositeLayerRow(const Geometry3D& geometry, const ViewColumns& columns, const LayerPlacement& layer,
                       const LayerRow& source, std::int64_t sourceWidth, const std::vector<int>& targets,
                       std::uint8_t* row, int channels, CompositeScratch& scratch);

/// One picture shown by a layer entry, with the picture indices (set x V + view) that show it.
struct LayerUse {
    ImageEntry* picture = nullptr;
    int entry = 0; ///< list position of the entry (selected when the picture cannot be read)
    LayerPlacement placement;
    std::vector<int> targets;
};

/// Which frame of an animation object each view shows.
struct FrameChoice {
    int view = -1; ///< every view shows the frame of this view (0-based) of `views`; -1: each its own
    int views = 0;
};

/// The layers of a prepared list in compositing order, each distinct picture (an entry,
/// or a frame of an animation object) once. Only pictures in `pictures` (all when empty) are kept.
std::vector<LayerUse> sceneLayers(std::vector<ImageEntry>& list, const Geometry3D& geometry,
                                  const std::vector<int>& pictures = {}, FrameChoice frames = {});

/// Renders the interlaced area into `area` (widthPx x heightPx, zeroed), one layer at a
/// time. Returns 0, or 1 after a load failure (message 153; `selected` receives the
/// entry) or a confirmed abort.
int renderLayersInMemory(std::vector<LayerUse>& layers, const Geometry3D& geometry,
                         const ViewColumns& columns, const Raster& area, UiService& ui,
                         int* selected = nullptr);

/// Renders the interlaced area row by row: for every row y, `row` (the interlaced part of
/// the caller's row, widthPx pixels) is cleared, composited and handed to `emit`, which
/// returns false to stop. Returns 0, or 1 after a failure, an abort or a false emit.
int renderLayersStreamed(std::vector<LayerUse>& layers, const Geometry3D& geometry,
                         const ViewColumns& columns, std::uint8_t* row, int channels,
                         const std::function<bool(std::int64_t y)>& emit, UiService& ui,
                         int* selected = nullptr);

/// Writes the interlaced area of `layers` row by row into the TIFF (or the colour
/// separation files) of geometry.job's full size, margins included; `paintMargins(row, y)`
/// fills the margin pixels of full row y (0 = top), or may be empty. 0 when every row was
/// written and the file put in place; 1 after a message (154 when the file cannot
/// be created or written) or an abort.
int streamLayersToTiff(std::vector<LayerUse>& layers, const Geometry3D& geometry, const ViewColumns& columns,
                       const OutputFiles& files, const TiffOutputOptions& options,
                       const std::function<void(std::uint8_t* row, std::int64_t y)>& paintMargins,
                       UiService& ui, int* selected = nullptr);

} // namespace lumivex
