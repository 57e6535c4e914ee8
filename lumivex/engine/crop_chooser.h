// SPDX-License-Identifier: MIT
// Quick crop: for a picture whose shape differs from the output's, six ways to cut
// it to the output shape (three along each axis). A choice sets the picture's
// effective size and offsets; samples outside the picture take its fill colour.
#pragma once

#include "engine/job_geometry.h"
#include "io/image_entry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumivex {

class UiService;
class ProcessDialogs;
struct SettingsRecord;

/// Effective size and offsets of one crop choice (offsets may be negative).
struct CropArea {
    std::int64_t width = 0, height = 0;
    std::int64_t xOffset = 0, lowerOffset = 0, upperOffset = 0;
};

/// Where a picture lies in one thumbnail of dialog 199, in fractions of the thumbnail's
/// width and height from its top left; parts outside [0, 1] are cut off, and the
/// thumbnail's area the picture leaves free shows the fill colour.
struct ThumbnailPlacement {
    double left = 0, top = 0, width = 1, height = 1;
};

/// Dialog 199 for one picture whose shape differs from the output's.
struct CropPicture {
    std::string name;                   ///< the picture file (loaded by the dialog for its thumbnails)
    std::int64_t width = 0, height = 0; ///< its size in pixels
    double outputShape = 1;             ///< a = widthPx / heightPx: the shape of every thumbnail
    std::array<CropArea, 6> choices{};  ///< effective size and offsets of thumbnails 1 .. 6
    std::array<ThumbnailPlacement, 6> placements{};
    std::uint32_t fillColor = 0;                  ///< the thumbnails' background; "Choose Color" changes it
    std::array<std::uint32_t, 16> customColors{}; ///< the colour chooser's custom colours
};

/// The answer of dialog 199.
struct CropPick {
    int choice = 0;              ///< 0 .. 5 for thumbnails 1 .. 6
    std::uint32_t fillColor = 0; ///< the fill colour, as "Choose Color" left it
    std::array<std::uint32_t, 16> customColors{};
};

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

/// Dialog 199 asked as a choice between "Choice 1" .. "Choice 6" through ui.choose (the
/// second, the centred cut, is the default); the colours stay as they are. nullopt on Cancel.
std::optional<CropPick> askCropChoice(const CropPicture& picture, UiService& ui);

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
