// SPDX-License-Identifier: MIT
#include "engine/layer_rendering.h"

#include "engine/animation.h"
#include "engine/layers.h"
#include "engine/run_output.h"
#include "engine/strip_plan.h"
#include "io/ui_service.h"
#include "platform/parallel_for.h"

#include <algorithm>
#include <cstring>

namespace lumivex {
namespace {

/// Output rows composited between two pumps of the window (in-memory strategy).
constexpr std::int64_t kRowsPerPump = 32;

/// Where the converted samples of one row go.
struct RowTarget {
    // Destination for the packed colour value of each sampled column; convertRow writes one
    // element per column, so every array needs samplingWidth() elements.
    std::uint32_t* colour;
    std::uint8_t* coverage;
    std::uint8_t* depth;
    std::uint8_t* inside;
};

/// The alpha byte of a CMYK picture with an extra channel: the fifth byte of the pixel,
/// beyond the 32-bit pixel value. Row access holds the current row as DIB row 0.
int cmykAlpha(const ImageEntry& picture, int x, int bottomUpRow, bool streamed) {
    // Gives alpha 0 unless the picture is CMYK with an extra channel, has at least five bytes a
    // pixel and is locked, so dibRow() below is only read from a held picture.
    if (!picture.cmyk || !picture.extraChannel || picture.bytesPerPixel < 5 || !picture.locked()) return 0;
    // A cropped picture is sampled with its crop offsets, so sampling column x reads picture
    // column x + xOffset.
    const int column = x + (picture.cropped ? picture.xOffset : 0);
    // With row access the single buffered row is DIB row 0; a whole picture is addressed
    // bottom-up, shifted by lowerOffset when cropped.
    const int row = streamed ? 0 : bottomUpRow + (picture.cropped ? picture.lowerOffset : 0);
    // Samples that fall outside the stored picture have alpha 0. The height bound is skipped when
    // streamed because the row is then always 0.
    if (column < 0 || column >= picture.width || row < 0 || (!streamed && row >= picture.height)) return 0;
    if (streamed && picture.kind != kKindTif) return 0; // other formats hold no CMYK with alpha
    // The alpha byte follows the four CMYK bytes: with five bytes a pixel, column 3 reads byte 3 x
    // 5 + 4 = 19 of the row.
    return picture.dibRow(row)[static_cast<std::int64_t>(column) * picture.bytesPerPixel + 4];
}

/// Converts source row `row` (from the top) of a picture with its companions: the picture
/// and companions are either loaded whole (`streamed` false) or hold that row for row access.
void convertRow(const ImageEntry& picture, std::int64_t row, bool streamed, const RowTarget& target) {
    // One output element per column of the sampling size, which may differ from the stored size
    // when the picture is cropped.
    const std::int64_t width = picture.samplingWidth();
    // Rows are counted from the top here but the pictures are addressed bottom-up: with a sampling
    // height of 100, row 0 maps to 99 and row 99 to 0.
    const int bottomUpRow = static_cast<int>(picture.samplingHeight() - 1 - row);
    const ImageEntry* mask = picture.mask.get();
    const ImageEntry* depthMap = picture.depthMap.get();
    // Only 32-bit non-CMYK pixels are read as blue, green, red, alpha; other depths keep their
    // value as the colour.
    const bool rgbWithAlpha = picture.bits == 32 && !picture.cmyk;
    // Computed once per row: whether the row lies within the stored picture, always true when the
    // picture is not cropped.
    const bool rowInside = !picture.cropped || (bottomUpRow + picture.lowerOffset >= 0 &&
                                                bottomUpRow + picture.lowerOffset < picture.height);
    // Reads the same column from the picture or a companion; row access uses the buffered row, a
    // whole picture the bottom-up row.
    auto sample = [&](const ImageEntry& entry, int x) {
        return streamed ? entry.rowPixel(x) : entry.getPixel(x, bottomUpRow);
    };
    for (int x = 0; x < width; ++x) {
        const std::uint32_t value = sample(picture, x);
        std::uint32_t colour = value;
        int alpha = 0;
        if (rgbWithAlpha) {
            // 32-bit RGB pixels are blue, green, red, alpha in memory: turn them into a colour value.
            colour = ((value >> 16) & 0xFFu) | (value & 0xFF00u) | ((value & 0xFFu) << 16);
            alpha = static_cast<int>(value >> 24);
        } else if (picture.cmyk && picture.extraChannel) {
            alpha = cmykAlpha(picture, x, bottomUpRow, streamed);
        }
        int coverage = 0;
        // Mask coverage is the low byte of the mask sample; without a loaded mask it stays 0.
        if (picture.transparencyMode == kTransparencyMask && mask)
            coverage = static_cast<int>(sample(*mask, x) & 0xFFu);
        // In alpha mode the alpha found above replaces any mask coverage.
        if (picture.transparencyMode == kTransparencyAlpha) coverage = alpha;
        target.colour[x] = colour;
        target.coverage[x] = static_cast<std::uint8_t>(coverage);
        // Depth is the low byte of the depth-map sample, or 0 when the picture has no depth map.
        target.depth[x] = depthMap ? static_cast<std::uint8_t>(sample(*depthMap, x) & 0xFFu) : 0;
        // A sample is inside only when both its row and its column lie within the cropped picture.
        target.inside[x] = rowInside && (!picture.cropped ||
                                         (x + picture.xOffset >= 0 && x + picture.xOffset < picture.width));
    }
}

bool loadWhole(ImageEntry& entry, UiService& ui) {
    // The lock is attempted only after a successful load; either failing makes the whole load
    // fail.
    return entry.load(ui) && entry.lock();
}

/// A layer read row by row; the picture and its companions stay open until it goes.
class StreamedLayerRows : public LayerRows {
public:
    // The four row buffers are sized once to the sampling width and reused for every fetched row.
    explicit StreamedLayerRows(ImageEntry& picture)
        : picture_(picture), colour_(static_cast<std::size_t>(picture.samplingWidth())),
          coverage_(colour_.size()), depth_(colour_.size()), inside_(colour_.size()) {}
    // Closes only the entries whose row input is still open, companions before the picture.
    ~StreamedLayerRows() override {
        for (ImageEntry* entry : {picture_.mask.get(), picture_.depthMap.get(), &picture_})
            if (entry && entry->rowInputOpen()) entry->closeRows();
    }
    std::int64_t width() const override { return static_cast<std::int64_t>(colour_.size()); }
    std::int64_t height() const override { return picture_.samplingHeight(); }

    // Repeated fetches of the same row reuse the converted buffers; converted_ starts at -1 so the
    // first fetch always reads.
    LayerRow fetch(std::int64_t row) override {
        if (row != converted_) {
            // Advances the picture and each companion to the requested row unless it already holds
            // it; any read failure returns an empty row, whose null colour the caller takes as a
            // failure.
            for (ImageEntry* entry : {&picture_, picture_.mask.get(), picture_.depthMap.get()}) {
                if (entry && entry->currentRow != row && !entry->fetchRow(static_cast<int>(row))) return {};
            }
            convertRow(picture_, row, true,
                       {colour_.data(), coverage_.data(), depth_.data(), inside_.data()});
            // Recorded only after every entry has been read and converted, so a failed read leaves
            // the next fetch retrying the row.
            converted_ = row;
        }
        return {colour_.data(), coverage_.data(), depth_.data(), inside_.data()};
    }

private:
    ImageEntry& picture_;
    std::vector<std::uint32_t> colour_;
    std::vector<std::uint8_t> coverage_, depth_, inside_;
    std::int64_t converted_ = -1;
};

// Shows the unreadable-picture message and, when asked, reports the list position of the failing
// entry.
void reportLoadFailure(const LayerUse& layer, UiService& ui, int* selected) {
    reportUnreadablePicture(layer.picture->name, ui);
    if (selected) *selected = layer.entry;
}

} // namespace

ViewColumns directViewColumns(const Geometry3D& geometry) {
    const JobGeometry& job = geometry.job;
    const int pictures = geometry.picturesPerLenticule();
    ViewColumns result;
    // One column list and one position list per picture of the lenticule; a count of zero or less
    // yields no lists and an early return.
    result.columns.resize(static_cast<std::size_t>(std::max(0, pictures)));
    result.positions.resize(result.columns.size());
    if (pictures <= 0) return result;
    if (geometry.resample) {
        // No whole number of pixels per lenticule: each column belongs to the lens-view column it falls in.
        const std::int64_t lensViewColumns = roundHalf(pictures * geometry.lineScreen * job.actualW);
        // Kept at 1 or more so the division below stays defined when scaleW is 1 or less.
        const std::int64_t largestColumn = std::max<std::int64_t>(1, job.scaleW - 1);
        for (std::int64_t x = 0; x < job.widthPx; ++x) {
            // With 4 pictures, 9 lens-view columns and scaleW 5 (divisor 4): x = 2 gives (2 x 8) /
            // 4 = 4, picture 0; x = 3 gives 24 / 4 = 6, picture 2.
            const auto t = static_cast<std::size_t>(
                ((x * std::max<std::int64_t>(0, lensViewColumns - 1)) / largestColumn) % pictures);
            result.columns[t].push_back(x);
            // Without a strip plan each output column samples its own position.
            result.positions[t].push_back(x);
        }
        return result;
    }
    // The strip plan decides each column's owner and sampled position: Plain when B is 1, Boost
    // otherwise, over the whole widthPx.
    const StripPlan plan =
        buildStripPlan(job.B == 1 ? Variant::Plain : Variant::Boost, pictures, job.B, 0, job.widthPx);
    for (std::int64_t x = 0; x < plan.length; ++x) {
        const std::int32_t owner = plan.owner[static_cast<std::size_t>(x)];
        // Columns the plan gives to no valid picture index are not listed, so compositing never
        // writes them.
        if (owner < 0 || owner >= pictures) continue;
        result.columns[static_cast<std::size_t>(owner)].push_back(x);
        result.positions[static_cast<std::size_t>(owner)].push_back(
            plan.sourcePosition[static_cast<std::size_t>(x)]);
    }
    return result;
}

ViewColumns singleViewColumns(const Geometry3D& geometry, int picture) {
    ViewColumns result;
    // At least picture + 1 lists, so `picture` is a valid index even beyond the pictures of one
    // lenticule; all other lists stay empty.
    const auto count = static_cast<std::size_t>(std::max(picture + 1, geometry.picturesPerLenticule()));
    result.columns.resize(count);
    result.positions.resize(count);
    // A negative picture gives lists that fill no column.
    if (picture < 0) return result;
    auto& columns = result.columns[static_cast<std::size_t>(picture)];
    for (std::int64_t x = 0; x < geometry.job.widthPx; ++x)
        columns.push_back(x);
    // Every column samples its own position.
    result.positions[static_cast<std::size_t>(picture)] = columns;
    return result;
}

LayerPlacement placementOf(const ImageEntry& picture, bool firstOfSet) {
    LayerPlacement placement;
    placement.rule.mode = picture.transparencyMode;
    placement.rule.variable = picture.variableTransparency != 0;
    placement.rule.variation = picture.variation != 0;
    placement.rule.invert = picture.invertTransparency != 0;
    placement.rule.keyColour = picture.keyColor;
    // The depth map is used only in depth mode 2 and only when the companion was found.
    placement.depthMap = picture.depthMode == 2 && picture.depthMap != nullptr;
    placement.scaled = picture.scaledDepth != 0;
    placement.back = picture.scaledDepthBack;
    placement.forward = picture.scaledDepthForward;
    // Kept within 0 .. kMaxLayerDepth whatever the entry holds.
    placement.depth = std::clamp(picture.depth, 0, kMaxLayerDepth);
    placement.zeroLock = picture.zeroLock != 0;
    placement.firstOfSet = firstOfSet;
    return placement;
}

// Each of the four planes holds width x height samples; row r starts at element r x width.
MemoryLayerRows::MemoryLayerRows(std::int64_t width, std::int64_t height)
    : width_(width), height_(height), colour_(static_cast<std::size_t>(width * height)),
      coverage_(colour_.size()), depth_(colour_.size()), inside_(colour_.size()) {}

LayerRow MemoryLayerRows::fetch(std::int64_t row) {
    // Out-of-range rows return an empty row, whose null colour callers take as a failure.
    if (row < 0 || row >= height_) return {};
    return {colourRow(row), coverageRow(row), depthRow(row), insideRow(row)};
}

std::unique_ptr<MemoryLayerRows> loadLayerWhole(ImageEntry& picture, UiService& ui) {
    // The picture is loaded first, then its mask and depth map; any failure gives nullptr.
    if (!loadWhole(picture, ui)) return nullptr;
    for (ImageEntry* companion : {picture.mask.get(), picture.depthMap.get()})
        if (companion && !loadWhole(*companion, ui)) return nullptr;
    auto rows = std::make_unique<MemoryLayerRows>(picture.samplingWidth(), picture.samplingHeight());
    // Rows are converted in parallel: each call writes only its own row slices and only reads the
    // loaded entries.
    platform::ParallelFor(0, rows->height(), 1, [&](std::int64_t row) {
        convertRow(picture, row, false,
                   {rows->colourRow(row), rows->coverageRow(row), rows->depthRow(row), rows->insideRow(row)});
    });
    picture.free(); // the converted rows are all the run needs; companions go with the picture
    return rows;
}

std::unique_ptr<LayerRows> openLayerStreamed(ImageEntry& picture, UiService& ui) {
    // Entries already open for rows are reused; the first one that cannot be opened makes the
    // whole call return nullptr.
    for (ImageEntry* entry : {&picture, picture.mask.get(), picture.depthMap.get()})
        if (entry && !entry->rowInputOpen() && !entry->openForRows(ui)) return nullptr;
    return std::make_unique<StreamedLayerRows>(picture);
}

void compositeLayerRow(const Geometry3D& geometry, const ViewColumns& columns, const LayerPlacement& layer,
                       const LayerRow& source, std::int64_t sourceWidth, const std::vector<int>& targets,
                       std::uint8_t* row, int channels, CompositeScratch& scratch) {
    // An empty row or zero width leaves the output untouched.
    if (!source.colour || sourceWidth <= 0) return;
    // Last source column index, handed to the column-shifting helpers.
    const std::int64_t wm = sourceWidth - 1;
    // Without an inside array every sample counts as inside; without coverage every coverage is 0.
    auto inside = [&](std::int64_t j) { return !source.inside || source.inside[j] != 0; };
    auto coverage = [&](std::int64_t j) {
        return source.coverage ? static_cast<int>(source.coverage[j]) : 0;
    };

    if (!layer.depthMap) {
        for (int t : targets) {
            // Picture indices are set x V + view, so the remainder gives the view.
            const int view = t % geometry.views;
            // With a fixed depth the whole row shifts by one offset per view.
            const int offset = layerOffset(geometry, view, layer.depth, layer.zeroLock);
            const auto& outColumns = columns.columns[static_cast<std::size_t>(t)];
            const auto& positions = columns.positions[static_cast<std::size_t>(t)];
            for (std::size_t i = 0; i < outColumns.size(); ++i) {
                const std::int64_t j = shiftedSourceColumn(geometry, positions[i], offset, wm);
                std::uint8_t* pixel = row + outColumns[i] * channels;
                // The first layer of a set is stored outright, even outside its picture, so it
                // replaces whatever the row held for that view.
                if (layer.firstOfSet) {
                    storePixel(pixel, source.colour[j], channels);
                } else if (inside(j)) {
                    storePixel(
                        pixel,
                        compositePixel(layer.rule, source.colour[j], coverage(j), loadPixel(pixel, channels)),
                        channels);
                }
            }
        }
        return;
    }

    // A depth map moves every pixel by its own parallax: splat the row once per view.
    std::vector<SplatSample>& samples = scratch.samples;
    samples.resize(static_cast<std::size_t>(sourceWidth));
    // Variable transparency carries a per-sample weight into the splat, except in fixed-colour
    // mode, where samples are either present or absent.
    const bool blends = layer.rule.variable && layer.rule.mode != kTransparencyFixedColour;
    for (std::int64_t j = 0; j < sourceWidth; ++j) {
        SplatSample& sample = samples[static_cast<std::size_t>(j)];
        sample.colour = source.colour[j];
        // Each sample gets its own depth from the depth byte (0 without a map), scaled by the
        // placement's range when asked.
        sample.depth =
            depthValueOfByte(source.depth ? source.depth[j] : 0, layer.scaled, layer.back, layer.forward);
        sample.weight = 0;
        // The first layer of a set is always present, so it covers every column it reaches.
        if (layer.firstOfSet) {
            sample.present = true;
        } else if (!inside(j)) {
            sample.present = false;
        } else if (blends) {
            sample.present = true;
            sample.weight = static_cast<std::uint8_t>(transparencyWeight(layer.rule, coverage(j)));
        } else {
            sample.present = !isTransparentPixel(layer.rule, sample.colour, coverage(j));
        }
    }
    // Resized only when the job width changes, so one scratch serves many rows.
    if (scratch.buffer.width() != geometry.job.scaleW) scratch.buffer.resize(geometry.job.scaleW);
    for (int t : targets) {
        const int view = t % geometry.views;
        SplatPlacement placement = splatPlacement(geometry, view, wm);
        // Zero lock removes all parallax for this layer, whatever the view.
        if (layer.zeroLock) placement.rear = placement.forward = 0;
        // Cleared per view because each view splats the same samples to different places.
        scratch.buffer.clear();
        splatRow(samples, placement, scratch.buffer);
        const auto& outColumns = columns.columns[static_cast<std::size_t>(t)];
        const auto& positions = columns.positions[static_cast<std::size_t>(t)];
        for (std::size_t i = 0; i < outColumns.size(); ++i) {
            // Positions no sample reached keep the pixel already in the row.
            if (!scratch.buffer.filled(positions[i])) continue;
            std::uint8_t* pixel = row + outColumns[i] * channels;
            storePixel(pixel, scratch.buffer.mergedOver(positions[i], loadPixel(pixel, channels)), channels);
        }
    }
}

std::vector<LayerUse> sceneLayers(std::vector<ImageEntry>& list, const Geometry3D& geometry,
                                  const std::vector<int>& pictures, FrameChoice frames) {
    std::vector<LayerUse> layers;
    const std::vector<ImageSet> sets = splitImageSets(list);
    for (std::size_t s = 0; s < sets.size(); ++s) {
        // Entries are taken set by set in list order, which is the order the layers are
        // composited.
        for (int i = sets[s].first; i < sets[s].end; ++i) {
            ImageEntry& entry = list[static_cast<std::size_t>(i)];
            // Duplicate pictures are only looked for among the uses of this entry.
            const std::size_t firstUseOfEntry = layers.size();
            for (int view = 0; view < geometry.views; ++view) {
                const int t = static_cast<int>(s) * geometry.views + view;
                // With a non-empty filter, picture indices outside it get no target.
                if (!pictures.empty() && std::find(pictures.begin(), pictures.end(), t) == pictures.end())
                    continue;
                ImageEntry* picture = &entry;
                if (entry.kind == kKindAnimation) {
                    // An animation object without frames contributes nothing to any view.
                    if (entry.layers.empty()) continue;
                    const int frameCount = static_cast<int>(entry.layers.size());
                    // With frames.view set every view shows the frame of that one view; otherwise
                    // each view picks its own frame.
                    const int frame = frames.view >= 0 ? frameForView(frames.view, frames.views, frameCount)
                                                       : frameForView(view, geometry.views, frameCount);
                    picture = &entry.layers[static_cast<std::size_t>(frame)];
                }
                // Views showing the same picture, such as several views on one animation frame,
                // share one use and gain extra targets.
                auto use =
                    std::find_if(layers.begin() + static_cast<std::ptrdiff_t>(firstUseOfEntry), layers.end(),
                                 [picture](const LayerUse& u) { return u.picture == picture; });
                if (use == layers.end()) {
                    // Copying instead of compositing applies to the first entry of the set,
                    // including each frame of an animation in that position.
                    layers.push_back({picture, i, placementOf(*picture, i == sets[s].first), {}});
                    use = layers.end() - 1;
                }
                use->targets.push_back(t);
            }
        }
    }
    return layers;
}

int renderLayersInMemory(std::vector<LayerUse>& layers, const Geometry3D& geometry,
                         const ViewColumns& columns, const Raster& area, UiService& ui, int* selected) {
    const std::int64_t rows = area.height;
    for (std::size_t l = 0; l < layers.size(); ++l) {
        LayerUse& layer = layers[l];
        // Overall progress counts finished layers.
        ui.progress(ProgressBar::Total, static_cast<int>(l), static_cast<int>(layers.size()));
        ui.status(layer.picture->name);
        // Only one layer is held at a time: its converted rows are released when `source` goes at
        // the end of the iteration.
        auto source = loadLayerWhole(*layer.picture, ui);
        if (!source) {
            reportLoadFailure(layer, ui, selected);
            return 1;
        }
        const std::int64_t hm = source->height() - 1;
        // Rows are composited in batches of kRowsPerPump so progress and abort checks run between
        // batches.
        for (std::int64_t first = 0; first < rows; first += kRowsPerPump) {
            const std::int64_t last = std::min(rows, first + kRowsPerPump);
            platform::ParallelFor(first, last, 1, [&](std::int64_t y) {
                // Each row gets its own scratch because the rows run on several threads at once.
                CompositeScratch scratch;
                // Threads write disjoint output rows and MemoryLayerRows allows concurrent fetches
                // of source rows.
                compositeLayerRow(geometry, columns, layer.placement,
                                  source->fetch(sourceRowOf(geometry, y, hm)), source->width(), layer.targets,
                                  area.row(y), area.channels, scratch);
            });
            ui.progress(ProgressBar::Input, static_cast<int>(last), static_cast<int>(rows));
            // An abort returns with the area only partly composited.
            if (abortConfirmed(ui)) return 1;
        }
    }
    ui.progress(ProgressBar::Total, static_cast<int>(layers.size()), static_cast<int>(layers.size()));
    return 0;
}

int renderLayersStreamed(std::vector<LayerUse>& layers, const Geometry3D& geometry,
                         const ViewColumns& columns, std::uint8_t* row, int channels,
                         const std::function<bool(std::int64_t y)>& emit, UiService& ui, int* selected) {
    // All layers are opened before the first row is produced, so an unreadable picture stops the
    // run before any output row.
    std::vector<std::unique_ptr<LayerRows>> sources;
    for (LayerUse& layer : layers) {
        // Every picture stays open for the whole run: rows are read forward only.
        sources.push_back(openLayerStreamed(*layer.picture, ui));
        if (!sources.back()) {
            reportLoadFailure(layer, ui, selected);
            return 1;
        }
    }
    // One scratch serves every call because rows are composited one after another on this thread.
    CompositeScratch scratch;
    const std::int64_t rowBytes = geometry.job.widthPx * channels;
    for (std::int64_t y = 0; y < geometry.job.heightPx; ++y) {
        // Only the interlaced widthPx pixels are cleared; the caller owns the rest of its row.
        std::memset(row, 0, static_cast<std::size_t>(rowBytes));
        for (std::size_t l = 0; l < layers.size(); ++l) {
            // Each layer maps output row y to its own source row, through sourceRowOf and its own
            // height.
            const LayerRow source = sources[l]->fetch(sourceRowOf(geometry, y, sources[l]->height() - 1));
            // A failed read (null colour) stops the run with the load-failure message.
            if (!source.colour) {
                reportLoadFailure(layers[l], ui, selected);
                return 1;
            }
            // Layers in list order, so later layers land over earlier ones.
            compositeLayerRow(geometry, columns, layers[l].placement, source, sources[l]->width(),
                              layers[l].targets, row, channels, scratch);
        }
        // A false emit stops the run with 1.
        if (!emit(y)) return 1;
        ui.progress(ProgressBar::Total, static_cast<int>(y + 1), static_cast<int>(geometry.job.heightPx));
        if (abortConfirmed(ui)) return 1;
    }
    return 0;
}

int streamLayersToTiff(std::vector<LayerUse>& layers, const Geometry3D& geometry, const ViewColumns& columns,
                       const OutputFiles& files, const TiffOutputOptions& options,
                       const std::function<void(std::uint8_t* row, std::int64_t y)>& paintMargins,
                       UiService& ui, int* selected) {
    const JobGeometry& job = geometry.job;
    const int channels = job.outChannels;
    // Every write failure is reported against the output path, and the report's result is
    // returned.
    auto cannotWrite = [&] { return reportWriteFailure(files.path, ui); };
    OutputRowSink output;
    if (!output.open(files, job, options)) return cannotWrite();
    std::uint8_t* row = output.row();
    // Margin rows cover the full width, margins included.
    const auto rowBytes = static_cast<std::size_t>(job.fullWidth() * channels);
    // Margin rows are cleared and then painted, if a painter is given, before being written.
    auto writeMarginRow = [&](std::int64_t y) {
        std::memset(row, 0, rowBytes);
        if (paintMargins) paintMargins(row, y);
        return output.writeRow();
    };
    // Top margin rows 0 .. top - 1 come first.
    for (std::int64_t y = 0; y < job.top; ++y)
        if (!writeMarginRow(y)) return cannotWrite();
    // Cleared once: renderLayersStreamed clears only the interlaced part, so the margins start as
    // zero and are left to paintMargins.
    std::memset(row, 0, rowBytes);
    bool written = true;
    // The interlaced area starts left pixels into the row, after the left margin.
    const int rendered = renderLayersStreamed(
        layers, geometry, columns, row + job.left * channels, channels,
        [&](std::int64_t y) {
            // Rendered row y is full row y + top.
            if (paintMargins) paintMargins(row, y + job.top);
            written = output.writeRow();
            return written;
        },
        ui, selected);
    // Checked before `rendered`, because a failed write also makes the render return 1 and must be
    // reported as a write failure.
    if (!written) return cannotWrite();
    if (rendered != 0) return 1; // the unfinished file is removed with `output`
    // Bottom margin rows follow the interlaced area up to the full height.
    for (std::int64_t y = job.top + job.heightPx; y < job.fullHeight(); ++y)
        if (!writeMarginRow(y)) return cannotWrite();
    // A failed close is reported like any write failure.
    if (!output.close()) return cannotWrite();
    return 0;
}

} // namespace lumivex
