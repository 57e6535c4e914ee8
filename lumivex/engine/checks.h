// SPDX-License-Identifier: MIT
// Checks made before and while a Process run is set up: the preparation check of
// the file list (readable pictures, no RGB/CMYK mix, shapes and common size), the
// line-screen range check shared by every dialog that takes a line screen or
// barrier pitch, the resample-resolution warning and the checks of the 3D setup.
#pragma once

#include "engine/job_geometry.h"
#include "io/image_entry.h"
#include "project/settings_record.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumivex {

class UiService;

/// Dialog 134: one button per way of treating pictures of unequal shape. Every button is
/// shown; the two that may not apply are disabled.
struct AspectChoice {
    bool distortSelectedEnabled = true; ///< 1029: the selected list entry is a picture
    bool quickCropEnabled = true;       ///< 1023: the list holds RGB pictures

    /// True when the button of `choice` can be pressed.
    bool allows(CropChoice choice) const {
        return (choice == CropChoice::CropSame || choice == CropChoice::DistortOut) ||
               (choice == CropChoice::DistortSelected && distortSelectedEnabled) ||
               (choice == CropChoice::QuickCrop && quickCropEnabled);
    }
};

/// Shape value of a picture: height x 1000 / width (integer division; 0 for no width).
int shapeValue(std::int64_t width, std::int64_t height);

/// Dialog 134 as the preparation check asks it: the way chosen, nullopt on Cancel.
using AskAspect = std::function<std::optional<CropChoice>(const AspectChoice&)>;

/// Checks the list before any dialog. Fills outBits, outChannels, firstRGB, firstCMYK,
/// sizeMismatch, the crop choice (dialog 134 through `askAspect` when shapes differ; the
/// answer of a disabled button is refused) and commonW/commonH, resets every picture's
/// effective size and counts the image sets. Returns 0 to go on, 1 after a message or
/// when the person cancelled; `selected` is moved to the entry at fault.
int preparationCheck(std::vector<ImageEntry>& list, const SettingsRecord& settings, JobGeometry& geometry,
                     int& selected, UiService& ui, const AskAspect& askAspect);

/// True when `perInch` lies in one of the allowed line-screen ranges (lines per inch).
bool lineScreenAllowed(double perInch);

/// The allowed ranges as the message lists them: "9-11, 14-16, ..., or 59-63" per
/// inch, or each bound divided by 2.54 and rounded to one decimal per cm.
std::string lineScreenRangeList(bool perInch);

/// Checks a line screen given per unit of `settings` (barrier pitch in barrier mode);
/// shows message 223/222 (title 224) or 226/225 (title 227) when it is refused.
/// Returns 0 when allowed.
int checkLineScreen(double perUnit, const SettingsRecord& settings, UiService& ui);

/// Lowest resample resolution worth printing: N x k x L, k = n + 2 with separators, else 1.
double minimumResampleResolution(int pictures, const SettingsRecord& settings);

/// Asks message 210 when resampling at less than the minimum; true to go on.
bool confirmResampleResolution(int pictures, const SettingsRecord& settings, UiService& ui);

/// A field of the setup dialogs (its control number), where the focus goes after a refusal.
enum class SetupField {
    None = 0,          ///< the focus stays where it is
    LineScreen = 1000, ///< line screen or barrier pitch
    Forward = 1110,    ///< 3D parallax forward
    Rear = 1111,       ///< 3D parallax rear
    Views = 1117       ///< number of 3D views
};

/// The outcome of the checks a setup dialog makes on OK.
struct SetupCheck {
    bool accepted = true;
    SetupField field = SetupField::None; ///< the field at fault when refused
};

/// The checks of the 3D setup: negative parallax (message 145, the negative field), both
/// parallax values zero (question 148, No refuses with the forward field), fewer than two
/// views (message 147, the views field).
SetupCheck check3DSetup(double forward, double rear, int views, UiService& ui);

/// "%g" formatting of a number, as every message and record shows numbers.
std::string formatG(double value);

} // namespace lumivex
