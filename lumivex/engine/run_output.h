// SPDX-License-Identifier: MIT
// What every Lumivex run, flip or 3D, uses around its output: where the output goes
// and with which TIFF options, the checks of its size, the in-memory output picture
// seen as rows from the top, the row-by-row sink of the streamed runs, the abort
// question, and the messages a run ends with when its output or a picture fails.
#pragma once

#include "engine/process_context.h"
#include "engine/raster.h"
#include "io/save.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lumivex {

/// Where a run writes its TIFF: context.outputPath, or the save dialog (filter 106,
/// extension "tif", overwrite prompt); nullopt when the person cancels.
std::optional<std::filesystem::path> runOutputPath(ProcessContext& context);

/// Options of a run's TIFF: the saved resolution of the run (resampled or count x B x L),
/// compression, the program's software text and the processing record `record`.
TiffOutputOptions runOutputOptions(const ProcessContext& context, bool resampled, const std::string& record);

/// Options of the TIFF a run streams to its file: runOutputOptions with the FINAL record
/// of the run by the streaming rule.
TiffOutputOptions streamedOutputOptions(const ProcessContext& context, bool resampled);

/// True when an output of width x height pixels fits the 32-bit sizes of pictures and
/// TIFF files.
bool outputFitsPictureSizes(std::int64_t width, std::int64_t height);

/// Shows message 151 and returns true when the full output of `geometry` (margins
/// included) is larger than 32-bit sizes allow, or its parallax shift is wider than
/// kMaxPictureSide; checked before anything is allocated.
bool refuseOversizedOutput(const JobGeometry& geometry, UiService& ui);

/// Shows the empty-size message and returns true when the interlaced area of `geometry`
/// has no pixels (a width, height or line screen too small).
bool refuseEmptyOutput(const JobGeometry& geometry, UiService& ui);

/// Creates the zero-filled output picture of a run. When it is larger than 32-bit sizes
/// allow or memory runs out, shows message 151 and returns false with nothing held.
bool createOutputPicture(ImageEntry& picture, std::int64_t width, std::int64_t height, int bits,
                         UiService& ui);

/// A locked picture seen row by row from the top (its DIB holds the bottom row first).
Raster pictureRaster(ImageEntry& picture, int channels);

/// The files a streamed output goes to.
struct OutputFiles {
    std::filesystem::path path;
    bool colourSeparations = false; ///< one 8-bit file per channel beside `path` instead of one TIFF
    bool invertSeparations = false; ///< separation bytes stored as they are, not as 255 minus them
};

/// The files of a streamed run as the settings of `context` ask for them.
OutputFiles runOutputFiles(const ProcessContext& context, const std::filesystem::path& path);

/// Takes the rows of a streamed output from the top: one TIFF, or one file per channel
/// for colour separations. Each file replaces its target only when close() succeeds; a
/// sink that goes before close() leaves nothing behind and the targets as they were.
class OutputRowSink {
public:
    /// Creates the file(s) for the full output of `geometry` (margins included) at its outBits.
    bool open(const OutputFiles& files, const JobGeometry& geometry, const TiffOutputOptions& options);
    /// The row to fill: fullWidth() pixels in the byte order of the pictures.
    std::uint8_t* row();
    bool writeRow();
    /// Bytes of a row in the file's order when rows can be written that way (one TIFF of
    /// 24 or 32 bits), else 0: then rows go through row() and writeRow().
    std::int64_t fileOrderRowBytes() const;
    /// A row of row()'s layout turned into the file's order, in place (any thread).
    void toFileOrder(std::uint8_t* row) const;
    /// Writes a row already in the file's order from where it lies.
    bool writeFileOrderRow(const std::uint8_t* row);
    /// True when every row was written and the file(s) are in place.
    bool close();

private:
    bool separations_ = false;
    ImageEntry tiff_;
    SeparationWriter separationWriter_;
};

/// Asks the abort question (28/29) when the person pressed Cancel; true when confirmed.
bool abortConfirmed(UiService& ui);

/// Message 151: the output is larger than memory or 32-bit sizes allow. Returns 1, the
/// status of a run that stops there.
int reportOutputTooLarge(UiService& ui);

/// Message 153 for a picture that cannot be read. Returns 1.
int reportUnreadablePicture(const std::string& name, UiService& ui);

/// Message 154 for an output file that cannot be created or written. Returns 1.
int reportWriteFailure(const std::filesystem::path& path, UiService& ui);

} // namespace lumivex
