// SPDX-License-Identifier: MIT
// Resample File: a finished TIFF (or any picture the program reads) written again at
// another resolution by nearest sampling, row by row, with its processing record.
#pragma once

#include "io/image_entry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lumivex {

class UiService;

/// Size of a resampled picture in pixels.
struct ResampledSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

/// The size at `newResolution` of a picture of width x height pixels at `oldResolution`:
/// floor(width / old x new + 0.4999) by floor(height x (new / old) + 0.4999); nothing
/// unless both resolutions are positive and the size is finite.
std::optional<ResampledSize> resampledSize(std::int64_t width, std::int64_t height, double oldResolution,
                                           double newResolution);

/// Shows message 932 (title 203) and returns false when `size` is missing or below 2
/// pixels either way (the sampling divides by the new size less one).
bool checkResampledSize(const std::optional<ResampledSize>& size, UiService& ui);

/// Bits of the resampled file: 32 from 25 bits up, 8 below 9 bits, else 24.
int resampledBits(int sourceBits);

/// The source index of output index `index` when `sourceCount` samples become
/// `newCount` (at least 2): index x (sourceCount - 1) / (newCount - 1) in 64-bit integers.
std::int64_t nearestSource(std::int64_t index, std::int64_t sourceCount, std::int64_t newCount);

/// What the resampled file is written with besides its pixels.
struct ResampleOutput {
    std::filesystem::path path; ///< may be the input: it is replaced only when complete
    double resolution = 0;      ///< pixels per inch, both directions
    std::string record;         ///< the processing record carried over
    std::string software;       ///< Software tag
    bool compress = true;
};

/// Resamples the picture at `input` (whose resolution is `oldResolution`) to
/// output.resolution and writes it to output.path, showing progress dialog 159 over the
/// rows. Refuses a new size below 2 pixels either way (message 932, title 203); an
/// unreadable input gives message 26 (title 27), an output that cannot be written
/// message 24 (title 25). A confirmed abort discards the output. Palette pictures keep
/// their colour map. True when the output is in place.
bool resampleFile(const std::filesystem::path& input, double oldResolution, const ResampleOutput& output,
                  UiService& ui);

} // namespace lumivex
