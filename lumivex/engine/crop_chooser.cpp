// SPDX-License-Identifier: MIT
#include "engine/crop_chooser.h"

#include <algorithm>
#include <cstdlib>

namespace lumivex {
namespace {

void applyCrop(ImageEntry& picture, const CropArea& area, bool cropped) {
    picture.effectiveWidth = static_cast<std::int32_t>(area.width);
    picture.effectiveHeight = static_cast<std::int32_t>(area.height);
    picture.xOffset = static_cast<std::int32_t>(area.xOffset);
    picture.lowerOffset = static_cast<std::int32_t>(area.lowerOffset);
    picture.upperOffset = static_cast<std::int32_t>(area.upperOffset);
    picture.cropped = cropped ? 1 : 0;
}

void applyCropWithCompanions(ImageEntry& picture, const CropArea& area, bool cropped) {
    applyCrop(picture, area, cropped);
    if (picture.mask) applyCrop(*picture.mask, area, cropped);
    if (picture.depthMap) applyCrop(*picture.depthMap, area, cropped);
}

} // namespace

bool needsCropChoice(std::int64_t width, std::int64_t height, double outputShape) {
    if (width <= 0) return false;
    const std::int64_t x = roundHalf(static_cast<double>(height) * outputShape);
    return std::llabs(x - width) * 100 / width != 0;
}

std::array<CropArea, 6> cropChoices(std::int64_t width, std::int64_t height, double outputShape) {
    const bool narrow = roundHalf(static_cast<double>(height) * outputShape) > width;
    // Cutting the width keeps the full height; cutting the height keeps the full width.
    // A picture a few pixels thin against a far wider or taller output would keep no
    // column or row at all: it keeps one, so that it is sampled over a real area.
    const std::int64_t cutWidth =
        std::max<std::int64_t>(1, roundHalf(outputShape * static_cast<double>(height)));
    const std::int64_t cutHeight =
        std::max<std::int64_t>(1, roundHalf(static_cast<double>(width) / outputShape));
    auto byWidth = [&](int place) { // place 0 left, 1 centre, 2 right
        CropArea area{cutWidth, height, 0, 0, 0};
        const std::int64_t spare = width - cutWidth;
        area.xOffset = place == 0 ? 0 : place == 1 ? spare / 2 : spare;
        return area;
    };
    auto byHeight = [&](int place) { // place 0 top part, 1 middle, 2 lower part
        CropArea area{width, cutHeight, 0, 0, 0};
        const std::int64_t spare = height - cutHeight;
        if (place == 0) area.lowerOffset = spare;
        if (place == 1) area.lowerOffset = area.upperOffset = spare / 2;
        if (place == 2) area.upperOffset = spare;
        return area;
    };
    // Narrow pictures: 1-3 cut the width (left, centre, right), 4-6 the height (lower
    // part, middle, upper part); other pictures: 1-3 cut the height (top, middle,
    // bottom), 4-6 the width (left, centre, right).
    if (narrow) return {byWidth(0), byWidth(1), byWidth(2), byHeight(2), byHeight(1), byHeight(0)};
    return {byHeight(0), byHeight(1), byHeight(2), byWidth(0), byWidth(1), byWidth(2)};
}

void cropToCommonSize(ImageEntry& picture, std::int64_t commonW, std::int64_t commonH) {
    // Pictures are stored bottom row first: the rows below the common area are skipped.
    applyCropWithCompanions(picture, CropArea{commonW, commonH, 0, picture.height - commonH, 0}, true);
}

ThumbnailPlacement thumbnailPlacement(std::int64_t width, std::int64_t height, const CropArea& area) {
    // The thumbnail shows the effective area; the picture sits at minus its offsets (the
    // x offset from the left edge, the upper offset from the top row).
    const double areaWidth = static_cast<double>(std::max<std::int64_t>(area.width, 1));
    const double areaHeight = static_cast<double>(std::max<std::int64_t>(area.height, 1));
    return {static_cast<double>(-area.xOffset) / areaWidth,
            static_cast<double>(-area.upperOffset) / areaHeight, static_cast<double>(width) / areaWidth,
            static_cast<double>(height) / areaHeight};
}

CropPicture cropPicture(const ImageEntry& picture, double outputShape,
                        const std::array<std::uint32_t, 16>& customColors) {
    CropPicture crop;
    crop.name = picture.name;
    crop.width = picture.width;
    crop.height = picture.height;
    crop.outputShape = outputShape;
    crop.choices = cropChoices(picture.width, picture.height, outputShape);
    for (std::size_t i = 0; i < crop.choices.size(); ++i)
        crop.placements[i] = thumbnailPlacement(picture.width, picture.height, crop.choices[i]);
    crop.fillColor = picture.fillColor;
    crop.customColors = customColors;
    return crop;
}

bool chooseCrop(ImageEntry& picture, double outputShape, SettingsRecord& settings, ProcessDialogs& dialogs) {
    applyCropWithCompanions(picture, CropArea{picture.width, picture.height, 0, 0, 0}, false);
    if (!picture.fillSet) picture.fillColor = settings.separatorColorRgb;
    if (!needsCropChoice(picture.width, picture.height, outputShape)) return true;
    const CropPicture crop = cropPicture(picture, outputShape, std::to_array(settings.customColors));
    const std::optional<CropPick> pick = dialogs.chooseCrop(crop);
    if (!pick || pick->choice < 0 || pick->choice > 5) return false;
    applyCropWithCompanions(picture, crop.choices[static_cast<std::size_t>(pick->choice)], true);
    if (pick->fillColor != picture.fillColor) {
        picture.fillColor = pick->fillColor;
        picture.fillSet = 1;
    }
    std::copy(pick->customColors.begin(), pick->customColors.end(), settings.customColors);
    return true;
}

bool chooseQuickCrops(std::vector<ImageEntry>& list, const JobGeometry& geometry, SettingsRecord& settings,
                      ProcessDialogs& dialogs) {
    if (geometry.cropChoice != CropChoice::QuickCrop) return true;
    const double outputShape = static_cast<double>(geometry.widthPx) / static_cast<double>(geometry.heightPx);
    bool cancelled = false;
    forEachPicture(list, [&](ImageEntry& picture) {
        cancelled = cancelled || !chooseCrop(picture, outputShape, settings, dialogs);
    });
    return !cancelled;
}

} // namespace lumivex
