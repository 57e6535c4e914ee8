// SPDX-License-Identifier: MIT
// The last step of every run: the interlace canvas (at R across the strips, at the
// view resolution along them) is resampled to the print resolution, optionally
// rotated about its centre, given the views' ICC profile and the resolution P, and
// saved (core/tiff_output.h: TIFF, or the BMP or PNG its name asks for). The final
// image stays in the session for printing.
#pragma once

#include "core/interlace_job.h"

#include <filesystem>

namespace lenticor {

class UiService;

/// How the canvas becomes the final image.
struct ResampleSettings {
    double scaleX = 1;   ///< sx, canvas columns to final columns
    double scaleY = 1;   ///< sy
    bool rotate = false; ///< "Rotate canvas"
    double angle = 0;    ///< degrees, folded by FoldAngle
    Interpolation interpolation = Interpolation::bicubic;
    std::uint8_t paper = 255;       ///< value of final pixels whose source lies outside the canvas
    double printResolution = 0;     ///< P, dots per inch of the final image
    FIBITMAP* iccCarrier = nullptr; ///< bitmap whose ICC profile is copied; nullptr for none
    bool cmyk = false;              ///< saved with TIFF_CMYK
};

/// Settings of a print run of the session with the given scales (rotation,
/// interpolation, paper, P, ICC carrier and CMYK flag from the job and views).
ResampleSettings PrintResampleSettings(const LenticorSession& session, double scaleX, double scaleY,
                                       bool copyIcc);

/// Resamples `canvas` into a new final image (same depth, grey palette for 8 bits,
/// resolution P, ICC profile). Returns nullptr after message 116 when the final
/// image cannot be allocated.
platform::FreeImageBitmap ResampleCanvas(FIBITMAP* canvas, const ResampleSettings& settings, UiService& ui);

/// The whole last step: resamples, releases the canvas, saves (as the format the path
/// names, PictureFormatOf; TIFF unless it ends in ".bmp" or ".png"), and keeps the final
/// image in session.finalImage. Status 124 "Ready" and runFinished() at the end.
/// False when nothing was written, after message 901 with the reason as its details
/// (the final image is kept only when allocation worked, as the person may still
/// print it). With two or more workers an 8- or 24-bit image is resampled while it
/// is being written (the file is the same).
bool ResampleAndSave(LenticorSession& session, platform::FreeImageBitmap canvas,
                     const ResampleSettings& settings, const std::filesystem::path& path, UiService& ui);

} // namespace lenticor
