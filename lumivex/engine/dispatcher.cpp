// SPDX-License-Identifier: MIT
#include "engine/dispatcher.h"

#include "engine/banding_eliminator.h"
#include "engine/finishing.h"
#include "engine/marks.h"
#include "engine/run_output.h"
#include "engine/run_strategy.h"
#include "engine/strip_plan.h"
#include "io/dialog_texts.h"
#include "io/language.h"
#include "io/ui_service.h"
#include "platform/replacement_file.h"

#include <platform/parallel_for.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace lumivex {
namespace {

// One list entry seen as rows of pixel values over its sampled area, read either
// from the whole picture in memory or forward from its file.
class EntryRows : public PictureRows {
public:
    EntryRows(ImageEntry& entry, std::int64_t width, std::int64_t height, bool streaming)
        : entry_(entry), width_(width), height_(height), streaming_(streaming),
          values_(static_cast<std::size_t>(std::max<std::int64_t>(width, 1))) {}

    std::int64_t samplingWidth() const override { return width_; }
    std::int64_t samplingHeight() const override { return height_; }

    const std::uint32_t* fetch(std::int64_t row) override {
        if (row == heldRow_) return values_.data();
        if (streaming_) {
            if (!entry_.fetchRow(static_cast<int>(row))) return nullptr;
            entry_.rowPixels(values_.data(), static_cast<int>(width_));
        } else {
            // The whole picture is stored bottom row first; row 0 here is its top row.
            entry_.getPixels(static_cast<int>(entry_.samplingHeight() - 1 - row), values_.data(),
                             static_cast<int>(width_));
        }
        heldRow_ = row;
        return values_.data();
    }

private:
    ImageEntry& entry_;
    std::int64_t width_, height_;
    bool streaming_;
    std::vector<std::uint32_t> values_;
    std::int64_t heldRow_ = -1;
};

// Everything the row bodies read: the plan of the interlace axis and, per picture,
// its rows and the map of the samples it puts into a row.
struct FlipJob {
    bool vertical = true;
    int channels = 3;
    StripPlan plan;
    SeparatorFill separatorFill;
    bool marks = false;
    MarkPattern pattern{1, 50};
    MarkPositionRule markRule;
    std::int64_t largestScaleAlong = 0;  // scale index along the strips' axis
    std::int64_t largestScaleAcross = 0; // scale index of the other axis (rows for vertical strips)
};

// One picture open for a run: its rows and the map of the samples it puts into a row.
// The picture's pixels (or its open file) are released when the state goes.
struct PictureState {
    ImageEntry* entry = nullptr; // set once the picture is open
    std::unique_ptr<EntryRows> rows;
    SampleMap samples;           // positions of one output row that come from this picture
    std::int64_t largestRow = 0; // hm

    PictureState() = default;
    PictureState(const PictureState&) = delete;
    PictureState& operator=(const PictureState&) = delete;
    ~PictureState() {
        if (entry) entry->free();
    }
};

// Opens picture `index` (whole or for rows) and prepares its sample map. The sampled
// size is the common size with crop-same, else the picture's own sampling size.
bool openPicture(ProcessContext& context, const FlipJob& job, int index, bool streaming,
                 PictureState& state) {
    ImageEntry& entry = context.list[index];
    const bool opened = streaming ? entry.openForRows(context.ui) : entry.load(context.ui);
    if (!opened) {
        context.selected = index;
        reportUnreadablePicture(entry.name, context.ui);
        return false;
    }
    const bool cropSame = context.geometry.cropChoice == CropChoice::CropSame;
    const std::int64_t w = cropSame ? context.geometry.commonW : entry.samplingWidth();
    const std::int64_t h = cropSame ? context.geometry.commonH : entry.samplingHeight();
    state.entry = &entry;
    state.rows = std::make_unique<EntryRows>(entry, w, h, streaming);
    state.largestRow = h - 1;
    if (job.vertical)
        state.samples = ownedSamples(job.plan, index, w - 1, job.largestScaleAlong);
    else
        state.samples = allSamples(context.geometry.widthPx, w - 1, job.largestScaleAcross);
    return true;
}

// Source row of a picture for interlaced row y (0 = top of the interlaced area).
std::int64_t sourceRowFor(const FlipJob& job, const PictureState& state, std::int64_t y) {
    if (job.vertical) return scaleIndex(y, state.largestRow, job.largestScaleAcross);
    return scaleIndex(job.plan.sourcePosition[y], state.largestRow, job.largestScaleAlong);
}

// The one body of every variant: the samples of one picture into interlaced row y.
bool fillFromPicture(const FlipJob& job, PictureState& state, std::int64_t y, std::uint8_t* interiorRow) {
    const std::uint32_t* values = state.rows->fetch(sourceRowFor(job, state, y));
    if (!values) return false;
    scatterSamples(interiorRow, job.channels, state.samples, values);
    return true;
}

std::int64_t interiorOffset(const JobGeometry& geometry, int channels) {
    return geometry.left * channels;
}

// Per-row additions that do not depend on pictures: separator columns of vertical
// strips, then the marks.
void finishRow(const FlipJob& job, const JobGeometry& geometry, std::uint8_t* row, std::int64_t outputRow,
               bool interior) {
    if (interior && job.vertical)
        fillSeparatorColumns(row + interiorOffset(geometry, job.channels), job.channels, job.plan,
                             job.separatorFill);
    if (job.marks)
        paintMarksInRow(row, outputRow, job.channels, geometry, job.vertical, job.pattern, job.markRule);
}

// Horizontal strips: a row that belongs to no picture.
void fillNonPictureRow(const FlipJob& job, const JobGeometry& geometry, std::uint8_t* interiorRow,
                       std::int32_t owner) {
    if (owner == StripPlan::kSeparator && !job.separatorFill.averageAdjacent)
        fillPixels(interiorRow, job.channels, geometry.widthPx, job.separatorFill.colour);
}

// Progress in thousandths of `total`, then the abort question; false when an abort was confirmed.
LineProgress progressWithAbort(UiService& ui) {
    return [&ui](std::int64_t done, std::int64_t total) {
        ui.progress(ProgressBar::Total, static_cast<int>(done * 1000 / std::max<std::int64_t>(total, 1)),
                    1000);
        return !abortConfirmed(ui);
    };
}

int runInMemory(ProcessContext& context, const FlipJob& job) {
    JobGeometry& g = context.geometry;
    UiService& ui = context.ui;
    ImageEntry& output = context.result.output;
    output.free();
    context.result.outputInMemory = false;
    if (!createOutputPicture(output, g.fullWidth(), g.fullHeight(), g.outBits, ui)) return 1;
    const Raster raster = pictureRaster(output, job.channels);
    auto interior = [&](std::int64_t y) { return raster.row(y + g.top) + interiorOffset(g, job.channels); };
    auto fail = [&] {
        output.free();
        return 1;
    };
    const int pictures = static_cast<int>(context.list.size());
    ui.showProgress(ProgressKind::Pictures);
    for (int t = 0; t < pictures; ++t) {
        ui.progress(ProgressBar::Total, t, pictures);
        ui.status(context.list[t].name);
        PictureState state;
        if (!openPicture(context, job, t, false, state)) return fail();
        const std::int64_t lines = job.vertical ? g.heightPx : job.plan.length;
        for (std::int64_t y = 0; y < lines; ++y) {
            if ((job.vertical || job.plan.owner[y] == t) && !fillFromPicture(job, state, y, interior(y)))
                return fail();
            ui.progress(ProgressBar::Input, static_cast<int>(y + 1), static_cast<int>(lines));
            if (abortConfirmed(ui)) return fail();
        }
    }
    ui.progress(ProgressBar::Total, pictures, pictures);
    if (job.plan.separatorWidth > 0) {
        ui.status(LangString(161));
        if (!job.vertical) {
            for (std::int64_t y = 0; y < job.plan.length; ++y) {
                if (!job.plan.isSeparator(y)) continue;
                if (job.separatorFill.averageAdjacent) {
                    std::int64_t before = 0, after = 0;
                    separatorNeighbours(job.plan, y, before, after);
                    averageBytes(interior(y), interior(before), interior(after), g.widthPx * job.channels);
                } else {
                    fillNonPictureRow(job, g, interior(y), StripPlan::kSeparator);
                }
            }
        }
    }
    if (job.marks) ui.status(LangString(159));
    for (std::int64_t y = 0; y < g.fullHeight(); ++y) {
        const bool inside = y >= g.top && y < g.top + g.heightPx;
        finishRow(job, g, raster.row(y), y, inside);
    }
    ui.status(LangString(160));
    context.result.outputInMemory = true;
    return 0;
}

// 0 written, 1 failure or abort, 2 the save dialog was cancelled. With `unresampled`
// the print is written into a temporary file beside the output, made here, and
// context.result.writtenPath names that file; the output itself is left for the resampling.
int runStreaming(ProcessContext& context, const FlipJob& job, bool resampled,
                 std::unique_ptr<platform::ReplacementFile>* unresampled = nullptr) {
    JobGeometry& g = context.geometry;
    UiService& ui = context.ui;
    const auto path = runOutputPath(context);
    if (!path) return 2;
    ui.showProgress(ProgressKind::Rows);
    const int pictures = static_cast<int>(context.list.size());
    std::vector<PictureState> states(pictures);
    OutputFiles files = runOutputFiles(context, *path);
    TiffOutputOptions options = streamedOutputOptions(context, resampled);
    if (unresampled) {
        *unresampled = std::make_unique<platform::ReplacementFile>(*path);
        if (!(*unresampled)->ready()) return reportWriteFailure(*path, ui);
        files.path = (*unresampled)->temporaryPath();
        options.intoTemporaryFile = true;
    }
    OutputRowSink sink;
    if (!sink.open(files, g, options)) return reportWriteFailure(*path, ui);
    for (int t = 0; t < pictures; ++t)
        if (!openPicture(context, job, t, true, states[t])) return 1;
    ui.status(DialogText(159, kIdStatusLine));
    const LineProgress progress = progressWithAbort(ui);
    const std::int64_t rowBytes = g.fullWidth() * job.channels;
    // A worker makes the rows (reading every picture forward) into a ring while this
    // thread writes them, asks about Cancel and shows the progress. Where the file takes
    // rows as they are made, the worker also puts them in the file's byte order and this
    // thread writes them straight from the ring: the writer is the slower side.
    const bool fileOrder = sink.fileOrderRowBytes() == rowBytes;
    constexpr std::int64_t kRowsAhead = 32;
    std::vector<std::uint8_t> ring(static_cast<std::size_t>(kRowsAhead * rowBytes));
    const auto slot = [&](std::int64_t outputRow) {
        return ring.data() + (outputRow % kRowsAhead) * rowBytes;
    };
    const auto makeRow = [&](std::int64_t outputRow) {
        std::uint8_t* row = slot(outputRow);
        std::memset(row, 0, static_cast<std::size_t>(rowBytes));
        const std::int64_t y = outputRow - g.top;
        const bool inside = y >= 0 && y < g.heightPx;
        bool ok = true;
        if (inside) {
            std::uint8_t* interiorRow = row + interiorOffset(g, job.channels);
            if (job.vertical) {
                for (PictureState& state : states)
                    ok = ok && fillFromPicture(job, state, y, interiorRow);
            } else {
                const std::int32_t owner = job.plan.owner[y];
                if (owner >= 0)
                    ok = fillFromPicture(job, states[owner], y, interiorRow);
                else
                    fillNonPictureRow(job, g, interiorRow, owner);
            }
        }
        finishRow(job, g, row, outputRow, inside);
        if (fileOrder) sink.toFileOrder(row);
        return ok;
    };
    // The writer takes the rows in batches: one wait and one release per batch rather
    // than per row keeps the two threads from waking each other thousands of times.
    constexpr std::int64_t kRowsPerBatch = 8;
    enum class Ending { allWritten, failed, aborted } ending = Ending::allWritten;
    platform::ProduceAheadOfConsumer(
        g.fullHeight(), makeRow,
        [&](platform::ProducedItems& rows) {
            for (std::int64_t outputRow = 0; outputRow < g.fullHeight(); ++outputRow) {
                if (outputRow % kRowsPerBatch == 0) {
                    rows.release(outputRow);
                    if (!rows.waitFor(outputRow + kRowsPerBatch)) {
                        ending = Ending::failed;
                        return;
                    }
                }
                bool written = false;
                if (fileOrder) {
                    written = sink.writeFileOrderRow(slot(outputRow));
                } else {
                    std::memcpy(sink.row(), slot(outputRow), static_cast<std::size_t>(rowBytes));
                    written = sink.writeRow();
                }
                if (!written) {
                    ending = Ending::failed;
                    return;
                }
                if (!progress(outputRow, g.fullHeight())) {
                    ending = Ending::aborted;
                    return;
                }
            }
        },
        {kRowsAhead, true});
    if (ending == Ending::failed) return reportWriteFailure(*path, ui);
    if (ending == Ending::aborted) return 1;
    if (!sink.close()) return reportWriteFailure(*path, ui);
    context.result.writtenPath = files.path;
    return 0;
}

// Mark lengths across and along, in units, for the banding eliminator's new size.
void markLengths(const SettingsRecord& s, double& markWidth, double& markHeight) {
    markWidth = markHeight = 0;
    if (!s.alignmentMarks) return;
    markWidth = markSizeLength(s.markSizes[0]) + markSizeLength(s.markSizes[1]);
    markHeight = markSizeLength(s.markSizes[2]) + markSizeLength(s.markSizes[3]);
}

BandingSizes bandingSizesFor(const ProcessContext& context) {
    double markWidth = 0, markHeight = 0;
    markLengths(context.settings, markWidth, markHeight);
    return bandingSizes(context.geometry.actualW, context.geometry.actualH, markWidth, markHeight,
                        context.settings.resampleResolution, context.settings.directionVertical != 0);
}

// Resamples an in-memory picture; replaces it by the result. 0 done, 1 failure/abort.
int resamplePictureInMemory(ProcessContext& context, ImageEntry& picture, int channels) {
    const BandingSizes sizes = bandingSizesFor(context);
    context.ui.showProgress(ProgressKind::Resampling);
    ImageEntry resampled;
    if (!createOutputPicture(resampled, sizes.widthNew, sizes.heightNew, picture.bits, context.ui)) return 1;
    context.ui.status(DialogText(212, kIdStatusLine));
    if (!eliminateBanding(pictureRaster(picture, channels), pictureRaster(resampled, channels),
                          sizes.intermediate, context.settings.directionVertical != 0,
                          progressWithAbort(context.ui)))
        return 1;
    picture = std::move(resampled);
    return 0;
}

// Rows of a written file, read forward, in the byte order of the bitmaps.
class FileRows : public RowInput {
public:
    FileRows(ImageEntry& file, std::int64_t width, int channels)
        : file_(file), width_(width), channels_(channels), row_(static_cast<std::size_t>(width * channels)) {}
    const std::uint8_t* fetch(std::int64_t row) override {
        if (!file_.fetchRow(static_cast<int>(row))) return nullptr;
        for (std::int64_t x = 0; x < width_; ++x)
            storePixel(row_.data() + x * channels_, file_.rowPixel(static_cast<int>(x)), channels_);
        return row_.data();
    }

private:
    ImageEntry& file_;
    std::int64_t width_;
    int channels_;
    std::vector<std::uint8_t> row_;
};

class EntryRowOutput : public RowOutput {
public:
    explicit EntryRowOutput(ImageEntry& output) : output_(output) {}
    bool write(const std::uint8_t* row) override {
        if (!output_.locked()) output_.lock();
        std::memcpy(output_.dibRow(0), row, static_cast<std::size_t>(output_.width) * output_.bytesPerPixel);
        return output_.writeRow();
    }

private:
    ImageEntry& output_;
};

// Streaming, vertical strips: the unresampled print at `unresampled` is resampled into
// the replacement of `path`, which takes the output's place only when complete.
int resampleWrittenFile(ProcessContext& context, int channels, const std::filesystem::path& unresampled,
                        const std::filesystem::path& path) {
    const BandingSizes sizes = bandingSizesFor(context);
    context.ui.showProgress(ProgressKind::Resampling);
    ImageEntry source(unresampled.string());
    if (!source.openForRows(context.ui)) return reportUnreadablePicture(path.string(), context.ui);
    ImageEntry target;
    FinalRecordFields fields = recordFields(runSnapshot(context, true), true);
    fields.separators = 0;
    if (!outputFitsPictureSizes(sizes.widthNew, sizes.heightNew) ||
        !target.createForRowOutput(path, static_cast<int>(sizes.widthNew), static_cast<int>(sizes.heightNew),
                                   context.geometry.outBits,
                                   runOutputOptions(context, true, finalRecord(fields))))
        return reportWriteFailure(path, context.ui);
    context.ui.status(DialogText(212, kIdStatusLine));
    FileRows input(source, source.width, channels);
    EntryRowOutput output(target);
    const int result = eliminateBandingRows(input, source.width, source.height, channels, sizes, output,
                                            progressWithAbort(context.ui));
    source.free();
    if (result != 0) {
        target.free(); // discards the unfinished replacement
        if (result == 1) reportWriteFailure(path, context.ui);
        return 1;
    }
    if (!target.closeRows()) return reportWriteFailure(path, context.ui);
    return 0;
}

FlipJob makeJob(const ProcessContext& context) {
    const JobGeometry& g = context.geometry;
    const SettingsRecord& s = context.settings;
    FlipJob job;
    job.vertical = s.directionVertical != 0;
    job.channels = g.outChannels;
    const Variant variant = chooseVariant(s.useSeparators != 0, g.B, s.separatorRatio);
    job.plan = buildStripPlan(variant, g.N, g.B, s.separatorRatio, job.vertical ? g.widthPx : g.heightPx);
    job.largestScaleAlong = (job.vertical ? g.scaleW : g.scaleH) - 1;
    job.largestScaleAcross = (job.vertical ? g.scaleH : g.scaleW) - 1;
    job.separatorFill.averageAdjacent = s.separatorType == 1;
    job.separatorFill.colour = g.cmyk() ? s.separatorColorCmyk : s.separatorColorRgb;
    job.marks = s.alignmentMarks != 0;
    job.pattern = MarkPattern(static_cast<std::int64_t>(g.N) * g.B, s.markBlackness);
    job.markRule = plainMarkRule(g, job.vertical);
    return job;
}

} // namespace

int runFlipDispatcher(ProcessContext& context) {
    JobGeometry& g = context.geometry;
    SettingsRecord& s = context.settings;
    const bool vertical = s.directionVertical != 0;
    // Colour separations exclude resampling (the setup dialog clears it).
    const bool resample = s.resampleOutput && !s.colorSeparations;
    setMarkMargins(g, s.alignmentMarks != 0, {s.markSizes[0], s.markSizes[1], s.markSizes[2], s.markSizes[3]},
                   resample);
    // The strip plan and the rows are sized by the output: refuse what cannot be made first.
    if (refuseOversizedOutput(g, context.ui)) return 1;
    // Averaged separators between horizontal strips read the rows on both sides: in memory only.
    const bool horizontalAveraged = !vertical && s.useSeparators && s.separatorType == 1;
    const Strategy strategy = strategyForRun(context, horizontalAveraged);
    context.strategyUsed = strategy;
    context.resampled = false;
    RunResult& result = context.result;
    const FlipJob job = makeJob(context);
    const int count = g.N;
    context.pictureCount = count; // the resolution of files written before finishing

    if (strategy == Strategy::InMemory) {
        if (runInMemory(context, job) != 0) return 1;
        if (resample) {
            if (resamplePictureInMemory(context, result.output, job.channels) != 0) {
                result.output.free();
                result.outputInMemory = false;
                return 1;
            }
            context.resampled = true;
        }
        return finishRun(context, count, FinishMode::InMemory);
    }

    if (!resample)
        return runStreaming(context, job, false) != 0 ? 1 : finishRun(context, count, FinishMode::Written);
    // The unresampled print goes to a temporary file beside the output (removed with
    // `unresampled`): the output is replaced by the resampled print or not at all.
    std::unique_ptr<platform::ReplacementFile> unresampled;
    if (runStreaming(context, job, true, &unresampled) != 0) return 1;
    const std::filesystem::path output = unresampled->target();
    context.resampled = true;
    if (vertical) {
        if (resampleWrittenFile(context, job.channels, result.writtenPath, output) != 0) return 1;
        result.writtenPath = output;
        return finishRun(context, count, FinishMode::Written);
    }
    // Horizontal strips: the written file is resampled in memory and saved to the output.
    ImageEntry written(result.writtenPath.string());
    if (!written.load(context.ui)) return reportUnreadablePicture(output.string(), context.ui);
    unresampled.reset();
    result.writtenPath = output;
    result.output = std::move(written);
    if (resamplePictureInMemory(context, result.output, job.channels) != 0) {
        result.output.free();
        return 1;
    }
    result.outputInMemory = true;
    return finishRun(context, count, FinishMode::Resave);
}

} // namespace lumivex
