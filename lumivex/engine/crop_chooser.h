// SPDX-License-Identifier: MIT
// Quick crop: for a picture whose shape differs from the output's, six ways to cut
// it to the output shape (three along each axis). A choice sets the picture's
// effective size and offsets; samples outside the picture take its fill colour.
#pragma once

#include "engine/job_geometry.h"
#include "engine/process_dialogs.h"
#include "io/image_entry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumivex {

struct SettingsRecord;

/// x = floor(height x a + 0.4999); true when |x - width| x 100 / width is not 0.
bool needsCropChoice(std::int64_t width, std::int64_t height, double outputShape);

/// The six choices (index 0 .. 5 for choices 1 .. 6) for a picture and output shape a = widthPx / heightPx.
/// A cut size is at least one pixel.
std::array<CropArea, 6> cropChoices(std::int64_t width, std::int64_t height, double outputShape);

/// "Crop Images to Same Size" for a picture sampled through its crop (3D layers): the
/// top-left `commonW` x `commonH` of the picture and of its companions.
void cropToCommonSize(ImageEntry& picture, std::int64_t commonW, std::int64_t commonH);

/// Where a picture of width x height lies in the thumbnail of crop `area`.
ThumbnailPlacement thumbnailPlacement(std::int64_t width, std::int64_t height, const CropArea& area);

/// Dialog 199 for `picture` against output shape `outputShape`: its six choices and
/// their thumbnails, its fill colour and the custom colours.
CropPicture cropPicture(const ImageEntry& picture, double outputShape,
                        const std::array<std::uint32_t, 16>& customColors);

/// Runs the chooser for one picture (and its companions): resets its crop, gives it the
/// RGB separator colour of `settings` as fill colour unless it has its own, and when it is
/// off the output shape asks dialog 199. The fill colour and the custom colours (kept in
/// `settings`) come back from the dialog. Returns false when the person cancels.
bool chooseCrop(ImageEntry& picture, double outputShape, SettingsRecord& settings, ProcessDialogs& dialogs);

/// Quick crop of a run: when the crop choice of `geometry` is quick crop, runs the chooser
/// for every picture of `list` (frames of animation objects included) against the shape
/// of the interlaced area. Returns false when the person cancels one; true otherwise.
bool chooseQuickCrops(std::vector<ImageEntry>& list, const JobGeometry& geometry, SettingsRecord& settings,
                      ProcessDialogs& dialogs);

} // namespace lumivex
