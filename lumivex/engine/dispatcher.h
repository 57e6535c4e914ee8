// SPDX-License-Identifier: MIT
// The flip dispatcher: mark margins, the choice between interlacing in memory and
// streaming row by row, the four variants in both forms (one body per output row
// shared by both, so they produce the same picture), separators, marks, the
// banding eliminator and the finishing step.
//
// Rows are counted from the top everywhere: output row 0 is the top row of the
// saved file and source row 0 the top row of each picture's sampled area.
#pragma once

#include "engine/process_context.h"
#include "io/save.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumivex {

/// Sizes the memory rule looks at, per picture.
struct PictureFootprint {
    std::int64_t fullBytes = 0;      ///< width x height x bits / 8
    std::int64_t streamingBytes = 0; ///< one row for TIFF pictures, else the full size
};

/// The footprint of one entry and its mask and depth companions.
std::vector<PictureFootprint> pictureFootprints(const ImageEntry& entry);

/// Streaming when output bytes + the largest full picture >= the sum of the streaming
/// sizes (64-bit sums); in memory otherwise, and always for horizontal strips with
/// separators that average adjacent pictures.
Strategy chooseStrategy(std::int64_t outputBytes, const std::vector<PictureFootprint>& pictures,
                        bool horizontalAveragedSeparators);

/// Where a run writes its TIFF: context.outputPath, or the save dialog (filter 106,
/// extension "tif", overwrite prompt); nullopt when the person cancels.
std::optional<std::filesystem::path> runOutputPath(ProcessContext& context);

/// Options of a run's TIFF: the saved resolution of the run (resampled or count x B x L),
/// compression, the program's software text and the processing record `record`.
TiffOutputOptions runOutputOptions(const ProcessContext& context, bool resampled, const std::string& record);

/// True when an output of width x height pixels fits the 32-bit sizes of pictures and
/// TIFF files.
bool outputFitsPictureSizes(std::int64_t width, std::int64_t height);

/// Shows message 151 and returns true when the full output of `geometry` (margins
/// included) is larger than 32-bit sizes allow; checked before anything is allocated.
bool refuseOversizedOutput(const JobGeometry& geometry, UiService& ui);

/// Creates the zero-filled output picture of a run; false, with nothing held, when it
/// is larger than 32-bit sizes allow or memory runs out (the caller shows message 151).
bool createOutputPicture(ImageEntry& picture, std::int64_t width, std::int64_t height, int bits);

/// The files a streamed output goes to.
struct OutputFiles {
    std::filesystem::path path;
    bool colourSeparations = false; ///< one 8-bit file per channel beside `path` instead of one TIFF
    bool invertSeparations = false; ///< separation bytes stored as they are, not as 255 minus them
};

/// Takes the rows of a streamed output from the top: one TIFF, or one file per channel
/// for colour separations. Files are written under temporary names and renamed into
/// place by close(); a sink that goes before close() leaves nothing behind.
class OutputRowSink {
public:
    /// Creates the file(s) for the full output of `geometry` (margins included) at its outBits.
    bool open(const OutputFiles& files, const JobGeometry& geometry, const TiffOutputOptions& options);
    /// The row to fill: fullWidth() pixels in the byte order of the pictures.
    std::uint8_t* row();
    bool writeRow();
    /// True when every row was written and the file(s) are in place.
    bool close();

private:
    bool separations_ = false;
    ImageEntry tiff_;
    SeparationWriter separationWriter_;
};

/// Asks the abort question (28/29) when the person pressed Cancel; true when confirmed.
bool abortConfirmed(UiService& ui);

/// Runs the flip dispatcher for context.list with context.geometry already holding
/// N, B, the sizes and the picture-mode facts: margins, strategy, variant, banding
/// eliminator, finishing. 0 on success, 1 on failure or abort (everything released).
int runFlipDispatcher(ProcessContext& context);

} // namespace lumivex
