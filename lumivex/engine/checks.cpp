// SPDX-License-Identifier: MIT
#include "engine/checks.h"

#include "io/language.h"
#include "io/number_text.h"
#include "io/ui_service.h"

#include <algorithm>
#include <cmath>

namespace lumivex {
namespace {

// Closed ranges of allowed line screens, lines per inch.
constexpr double kLineScreenRanges[][2] = {{9, 11},  {14, 16}, {19, 21}, {29, 31},
                                           {39, 41}, {49, 51}, {59, 63}};

// Pictures whose shape and size count: plain entries and the frames of animation objects.
struct CountedPicture {
    // The picture lives inside the caller's list or inside an entry's layers, so it stays valid
    // only while that list is left unchanged.
    ImageEntry* picture;
    // The position is 1-based, so 0 in firstRGB or firstCMYK can mean that no such picture exists.
    // Frames carry the position of their animation entry.
    int listPosition;
};

void showEntryError(int id, const std::string& name, UiService& ui) {
    ui.message(LangFormat(id, {name}), LangString(152), Icon::Error);
}

} // namespace

std::string formatG(double value) {
    return formatNumber(value);
}

// The integer ratio makes nearby shapes compare equal: 1500 x 1000 and 1503 x 1002 both give 666.
int shapeValue(std::int64_t width, std::int64_t height) {
    return width > 0 ? static_cast<int>(height * 1000 / width) : 0;
}

int preparationCheck(std::vector<ImageEntry>& list, const SettingsRecord& settings, JobGeometry& geometry,
                     int& selected, UiService& ui, const AskAspect& askAspect) {
    // These outputs are reset before any early return, so a refused check leaves no values behind
    // from an earlier run.
    geometry.imageSets.clear();
    geometry.firstRGB = geometry.firstCMYK = 0;
    geometry.outBits = 24;
    geometry.outChannels = 3;
    geometry.sizeMismatch = false;
    geometry.cropChoice = CropChoice::None;
    const bool mode3d = settings.is3d();
    std::vector<CountedPicture> pictures;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        ImageEntry& entry = list[i];
        if (entry.name.empty()) continue;
        entry.identify();
        if (entry.kind == kKindSeparator || entry.kind == kKindAnimation) {
            if (!mode3d) {
                selected = i;
                showEntryError(208, entry.name, ui);
                return 1;
            }
            if (entry.kind == kKindSeparator) {
                // Separators are stored as 0-based list indices and add no picture to the shape
                // and size checks.
                geometry.imageSets.push_back(i);
                continue;
            }
            for (ImageEntry& frame : entry.layers) {
                frame.identify();
                if (!frame.readInformation(ui)) {
                    selected = i;
                    // A frame that cannot be read is reported by the frame's name, but the
                    // selection moves to its animation entry.
                    showEntryError(157, frame.name, ui);
                    return 1;
                }
                pictures.push_back({&frame, i + 1});
            }
            continue;
        }
        entry.error = 0;
        if (entry.kind == kKindUnrecognised || !entry.readInformation(ui)) {
            selected = i;
            showEntryError(155, entry.name, ui);
            return 1;
        }
        pictures.push_back({&entry, i + 1});
    }
    for (const CountedPicture& counted : pictures) {
        int& first = counted.picture->cmyk ? geometry.firstCMYK : geometry.firstRGB;
        if (first == 0) first = counted.listPosition;
    }
    if (geometry.firstRGB && geometry.firstCMYK) {
        // The later of the two first positions is converted back to a 0-based index. For example,
        // RGB first at 2 and CMYK first at 5 selects entry 4.
        selected = std::max(geometry.firstRGB, geometry.firstCMYK) - 1;
        ui.message(LangString(158), LangString(152), Icon::Error);
        return 1;
    }
    // A single CMYK picture makes the output 32-bit with 4 channels; otherwise it stays 24-bit
    // RGB.
    if (geometry.firstCMYK) {
        geometry.outBits = 32;
        geometry.outChannels = 4;
    }
    for (const CountedPicture& counted : pictures) {
        ImageEntry& picture = *counted.picture;
        picture.effectiveWidth = picture.width;
        picture.effectiveHeight = picture.height;
        picture.xOffset = picture.lowerOffset = picture.upperOffset = 0;
        picture.cropped = 0;
    }
    // With no pictures, commonW and commonH keep whatever values they held before.
    if (pictures.empty()) return 0;

    const ImageEntry& reference = *pictures.front().picture;
    const int referenceShape = shapeValue(reference.width, reference.height);
    geometry.commonW = reference.width;
    geometry.commonH = reference.height;
    bool shapesDiffer = false;
    for (const CountedPicture& counted : pictures) {
        const ImageEntry& picture = *counted.picture;
        shapesDiffer |= shapeValue(picture.width, picture.height) != referenceShape;
        geometry.sizeMismatch |= picture.width != reference.width || picture.height != reference.height;
        // Width and height are minimised separately, so the common size may take its width and its
        // height from different pictures.
        geometry.commonW = std::min<std::int64_t>(geometry.commonW, picture.width);
        geometry.commonH = std::min<std::int64_t>(geometry.commonH, picture.height);
    }
    if (shapesDiffer) {
        AspectChoice aspect;
        // This test also guards the list[selected] read further down, since DistortSelected is
        // accepted only when this button is enabled.
        aspect.distortSelectedEnabled = selected >= 0 && selected < static_cast<int>(list.size()) &&
                                        list[selected].kind != kKindSeparator &&
                                        list[selected].kind != kKindAnimation;
        aspect.quickCropEnabled = !geometry.firstCMYK;
        const std::optional<CropChoice> chosen = askAspect(aspect);
        // Cancel, or the answer of a disabled button, returns 1 without any message.
        if (!chosen || !aspect.allows(*chosen)) return 1;
        geometry.cropChoice = *chosen;
        if (geometry.cropChoice == CropChoice::DistortSelected) {
            geometry.commonW = list[selected].width;
            geometry.commonH = list[selected].height;
        }
    }
    return 0;
}

bool lineScreenAllowed(double perInch) {
    // The ranges are closed, so 11 and 63 are allowed while 12 is refused.
    for (const auto& range : kLineScreenRanges)
        if (perInch >= range[0] && perInch <= range[1]) return true;
    return false;
}

std::string lineScreenRangeList(bool perInch) {
    auto shown = [perInch](double bound) {
        // For cm, each bound is converted and rounded to one decimal. For example, 9 per inch
        // gives 3.543..., then floor(35.43 + 0.5) x 0.1 = 3.5.
        return perInch ? bound : std::floor(bound * kInchPerCm * 10 + 0.5) * 0.1;
    };
    std::string list;
    const std::size_t count = std::size(kLineScreenRanges);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) list += ", ";
        // "or " goes before the last range only when there is more than one range.
        if (i + 1 == count && count > 1) list += "or ";
        list += formatG(shown(kLineScreenRanges[i][0])) + "-" + formatG(shown(kLineScreenRanges[i][1]));
    }
    return list;
}

int checkLineScreen(double perUnit, const SettingsRecord& settings, UiService& ui) {
    // The ranges are stored per inch, so a value given per cm is converted before the comparison.
    const double perInch = settings.unit == kUnitCm ? perUnit * kCmPerInch : perUnit;
    if (lineScreenAllowed(perInch)) return 0;
    // The message lists the ranges per inch when the unit is inch or when settings.alwaysLpi is
    // set; otherwise it lists them per cm.
    const bool inchWording = settings.unit == kUnitInch || settings.alwaysLpi;
    const std::string ranges = lineScreenRangeList(inchWording);
    if (settings.isBarrier())
        ui.message(LangFormat(inchWording ? 223 : 222, {ranges}), LangString(224), Icon::Warning);
    else
        ui.message(LangFormat(inchWording ? 226 : 225, {ranges}), LangString(227), Icon::Warning);
    return 1;
}

double minimumResampleResolution(int pictures, const SettingsRecord& settings) {
    // For example, separators with ratio 2 give k = 4, and 10 pictures at L = 60 need at least
    // 2400.
    const int k = settings.useSeparators ? settings.separatorRatio + 2 : 1;
    return static_cast<double>(pictures) * k * settings.lineScreen;
}

bool confirmResampleResolution(int pictures, const SettingsRecord& settings, UiService& ui) {
    // The warning applies only when output resampling is switched on.
    if (!settings.resampleOutput) return true;
    const double minimum = minimumResampleResolution(pictures, settings);
    if (settings.resampleResolution >= minimum) return true;
    return ui.ask(LangFormat(210, {formatG(minimum)}), LangString(209), Icon::Warning, Buttons::YesNo,
                  Answer::Yes) == Answer::Yes;
}

SetupCheck check3DSetup(double forward, double rear, int views, UiService& ui) {
    // The negative check comes first. When both values are negative, the focus goes to the forward
    // field.
    if (forward < 0 || rear < 0) {
        ui.message(LangString(145), LangString(141), Icon::Error);
        return {false, forward < 0 ? SetupField::Forward : SetupField::Rear};
    }
    // Only both values at exactly zero lead to the question, and any answer other than Yes refuses
    // the setup.
    if (forward == 0 && rear == 0 &&
        ui.ask(LangString(148), LangString(149), Icon::Question, Buttons::YesNo, Answer::Yes) != Answer::Yes)
        return {false, SetupField::Forward};
    if (views < 2) {
        ui.message(LangString(147), LangString(146), Icon::Error);
        return {false, SetupField::Views};
    }
    // A default SetupCheck means accepted, with SetupField::None.
    return {};
}

} // namespace lumivex
