// SPDX-License-Identifier: MIT
#include "engine/run_output.h"

#include "engine/finishing.h"
#include "io/language.h"
#include "io/ui_service.h"

#include <limits>
#include <new>

namespace lumivex {

// An output path set beforehand wins; only an empty one opens the save dialog.
std::optional<std::filesystem::path> runOutputPath(ProcessContext& context) {
    if (!context.outputPath.empty()) return context.outputPath;
    return askTiffOutputPath(context.ui);
}

// Both resolutions come from the run's snapshot; compression is on unless the settings turn it
// off.
TiffOutputOptions runOutputOptions(const ProcessContext& context, bool resampled, const std::string& record) {
    TiffOutputOptions options;
    options.xResolution = options.yResolution = savedResolutionPerInch(runSnapshot(context, resampled));
    options.compress = !context.settings.noCompression;
    options.software = softwareText(context.settings.modeFlags);
    options.artist = record;
    return options;
}

// The same options, with the processing record built from the snapshot's fields.
TiffOutputOptions streamedOutputOptions(const ProcessContext& context, bool resampled) {
    return runOutputOptions(context, resampled,
                            finalRecord(recordFields(runSnapshot(context, resampled), true)));
}

// Example: 70000 x 40000 fits, while a width of 3000000000 exceeds 2147483647; zero or negative
// sides never fit.
bool outputFitsPictureSizes(std::int64_t width, std::int64_t height) {
    // Pictures and TIFF files count their rows and columns in 32 bits.
    const std::int64_t maxSide = std::numeric_limits<std::int32_t>::max();
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide;
}

// True means refused, with the message already shown; false lets the run go on.
bool refuseOversizedOutput(const JobGeometry& geometry, UiService& ui) {
    // A parallax shift wider than any picture is refused with the output it would make.
    if (outputFitsPictureSizes(geometry.fullWidth(), geometry.fullHeight()) &&
        geometry.maxShift <= kMaxPictureSide)
        return false;
    reportOutputTooLarge(ui);
    return true;
}

// A zero or negative width or height gives its message and true.
bool refuseEmptyOutput(const JobGeometry& geometry, UiService& ui) {
    if (geometry.widthPx > 0 && geometry.heightPx > 0) return false;
    ui.message(LangString(918), LangString(152), Icon::Error);
    return true;
}

// A size beyond 32 bits or a bad_alloc from create counts as a failure like any other; every
// failure frees the picture and reports the output as too large, so the caller only checks the
// result.
bool createOutputPicture(ImageEntry& picture, std::int64_t width, std::int64_t height, int bits,
                         UiService& ui) {
    bool created = false;
    if (outputFitsPictureSizes(width, height)) {
        try {
            created = picture.create(static_cast<int>(width), static_cast<int>(height), bits);
        } catch (const std::bad_alloc&) {
            created = false;
        }
    }
    if (!created) {
        picture.free();
        reportOutputTooLarge(ui);
    }
    return created;
}

// Rows are stored bottom up: the view starts at the last stored row with a negative stride, so
// with height 100 row(0) is dibRow(99).
Raster pictureRaster(ImageEntry& picture, int channels) {
    return Raster{picture.dibRow(picture.height - 1), -static_cast<std::ptrdiff_t>(picture.stride),
                  picture.width, picture.height, channels};
}

OutputFiles runOutputFiles(const ProcessContext& context, const std::filesystem::path& path) {
    return {path, context.settings.colorSeparations != 0, context.settings.invertSeparations != 0};
}

// separations_ is set before the size check, so every later call is routed the same way even when
// opening fails.
bool OutputRowSink::open(const OutputFiles& files, const JobGeometry& geometry,
                         const TiffOutputOptions& options) {
    separations_ = files.colourSeparations;
    if (!outputFitsPictureSizes(geometry.fullWidth(), geometry.fullHeight())) return false;
    const int width = static_cast<int>(geometry.fullWidth());
    const int height = static_cast<int>(geometry.fullHeight());
    if (separations_)
        return separationWriter_.open(files.path, width, height, geometry.outBits, options,
                                      files.invertSeparations);
    return tiff_.createForRowOutput(files.path, width, height, geometry.outBits, options);
}

// The entry being filled is locked on first use; the row handed out is always its dibRow(0).
std::uint8_t* OutputRowSink::row() {
    ImageEntry& entry = separations_ ? separationWriter_.row() : tiff_;
    if (!entry.locked()) entry.lock();
    return entry.dibRow(0);
}

bool OutputRowSink::writeRow() {
    return separations_ ? separationWriter_.writeRow() : tiff_.writeRow();
}

// Zero with separations; toFileOrder and writeFileOrderRow always go to the single TIFF.
std::int64_t OutputRowSink::fileOrderRowBytes() const {
    return separations_ ? 0 : tiff_.fileOrderRowBytes();
}

void OutputRowSink::toFileOrder(std::uint8_t* row) const {
    tiff_.toFileOrder(row);
}

bool OutputRowSink::writeFileOrderRow(const std::uint8_t* row) {
    return tiff_.writeFileOrderRow(row);
}

bool OutputRowSink::close() {
    return separations_ ? separationWriter_.close() : tiff_.closeRows();
}

// Without pending input (pump false) no question is asked; the question defaults to No, so only an
// explicit Yes aborts.
bool abortConfirmed(UiService& ui) {
    if (!ui.pump()) return false;
    return ui.ask(LangString(28), LangString(29), Icon::Warning, Buttons::YesNo, Answer::No) == Answer::Yes;
}

// Each report shows its message under title 152 and returns 1.
int reportOutputTooLarge(UiService& ui) {
    ui.message(LangString(151), LangString(152), Icon::Error);
    return 1;
}

int reportUnreadablePicture(const std::string& name, UiService& ui) {
    ui.message(LangFormat(153, {name}), LangString(152), Icon::Error);
    return 1;
}

int reportWriteFailure(const std::filesystem::path& path, UiService& ui) {
    ui.message(LangFormat(154, {path.string()}), LangString(152), Icon::Error);
    return 1;
}

} // namespace lumivex
