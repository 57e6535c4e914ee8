// SPDX-License-Identifier: MIT
// The option dialogs' models.
#include "session/option_dialogs.h"

#include "core/strings.h"
#include "platform/ini_file.h"
#include "session/control_ids.h"
#include "workspace/c_format.h"

#include <algorithm>
#include <cmath>

namespace lenticor {
namespace {

using platform::IniFile;

// trunc(exposure x 100) where the slider can show it.
int exposureSliderPosition(double exposure) {
    // Truncates toward zero, so an exposure of 1.257 gives 125.7 and then position 125. Anything
    // above 2.0 stops at the slider's end, 200.
    const double position = std::trunc(exposure * 100);
    // NaN fails every comparison, so it lands here together with zero and negative exposures, at
    // position 0.
    if (!(position > 0)) return 0; // also NaN
    return static_cast<int>(std::min(position, double{ThreeDSettingsDialog::kSliderMaximum}));
}

// The function-local static lives for the whole program run, so text() can return a reference for
// a control it does not know.
const std::string& noText() {
    static const std::string empty;
    return empty;
}

} // namespace

ThreeDSettingsDialog::ThreeDSettingsDialog(const JobOptions& options)
    : parallaxCorrection_(options.parallax3D != 0), exposure_(options.exposure) {
    // The opening text uses "%f", six decimals (1.5 shows as "1.500000"). Slider moves rewrite it
    // with "%.2f".
    exposureText_ = FormatInCLocale("%f", exposure_);
    sliderPosition_ = exposureSliderPosition(exposure_);
}

void ThreeDSettingsDialog::sliderMoved(int position) {
    sliderPosition_ = std::clamp(position, 0, kSliderMaximum);
    // Position 137 gives "1.37", and the exposure is parsed back from that text, so the stored
    // value is exactly what the edit shows.
    exposureText_ = FormatInCLocale("%.2f", sliderPosition_ / 100.0);
    exposure_ = IniFile::parseDouble(exposureText_);
}

void ThreeDSettingsDialog::exposureEdited(const std::string& text) {
    exposureText_ = text;
    exposure_ = IniFile::parseDouble(text);
    // Only the slider follows the typed number; the text is never rewritten here.
    sliderPosition_ = exposureSliderPosition(exposure_);
}

void ThreeDSettingsDialog::accept(JobOptions& options) const {
    options.parallax3D = parallaxCorrection_ ? 1 : 0;
    options.exposure = exposure_;
}

// The level is clamped both when it is read and in accept, so a stored 7 is shown as 3 and written
// back as 3.
FlipSettingsDialog::FlipSettingsDialog(const JobOptions& options)
    : intensityCorrection(options.intensityCorrection != 0),
      intensityLevel(std::clamp(options.intensityLevel, 0, 3)),
      horizontalOrientation(options.horizontalOrientation != 0), mirrorStrips(options.mirrorStrips != 0),
      parallaxCorrection(options.flipParallaxCorrection != 0) {}

void FlipSettingsDialog::accept(JobOptions& options) const {
    options.intensityCorrection = intensityCorrection ? 1 : 0;
    options.intensityLevel = std::clamp(intensityLevel, 0, 3);
    options.horizontalOrientation = horizontalOrientation ? 1 : 0;
    options.mirrorStrips = mirrorStrips ? 1 : 0;
    options.flipParallaxCorrection = parallaxCorrection ? 1 : 0;
}

BlankColourDialog::BlankColourDialog(const JobOptions& options)
    : values_{std::clamp(options.blankRed, 0, 255), std::clamp(options.blankGreen, 0, 255),
              std::clamp(options.blankBlue, 0, 255)} {
    // The texts come from the clamped values, so a stored red of 300 opens as "255".
    for (std::size_t channel = 0; channel < 3; ++channel)
        texts_[channel] = std::to_string(values_[channel]);
}

void BlankColourDialog::sliderMoved(int channel, int position) {
    if (channel < 0 || channel > 2) return;
    // The slider goes through edited() so that the text and the value cannot drift apart.
    edited(channel, std::to_string(std::clamp(position, 0, 255)));
}

void BlankColourDialog::edited(int channel, const std::string& text) {
    if (channel < 0 || channel > 2) return;
    const auto index = static_cast<std::size_t>(channel);
    // Only the leading number counts: "12abc" gives 12 and keeps its text, and "abc" gives 0,
    // which is in range, so the edit still shows "abc".
    const int number = IniFile::parseInt(text);
    values_[index] = std::clamp(number, 0, 255);
    // A number outside 0..255 is rewritten in its edit; anything else stays as typed.
    texts_[index] = number == values_[index] ? text : std::to_string(values_[index]);
}

void BlankColourDialog::accept(JobOptions& options) const {
    options.blankRed = values_[0];
    options.blankGreen = values_[1];
    options.blankBlue = values_[2];
}

// Each edit carries a pointer to its JobOptions field, so the constructor and accept can loop over
// all four. A stored 1.237 is filled as "1.24", so OK without changes stores 1.24.
MarksDialog::MarksDialog(const JobOptions& options)
    : edits_{SizeEdit{ids::kTopMarkEdit, &JobOptions::topMarkSize, {}, 0},
             SizeEdit{ids::kBottomMarkEdit, &JobOptions::bottomMarkSize, {}, 0},
             SizeEdit{ids::kLeftMarkEdit, &JobOptions::leftMarkSize, {}, 0},
             SizeEdit{ids::kRightMarkEdit, &JobOptions::rightMarkSize, {}, 0}},
      markType_(options.markType) {
    // Filling the edits is a change of their text: the sizes become what "%.2f" shows.
    for (SizeEdit& edit : edits_)
        edited(edit.control, FormatInCLocale("%.2f", options.*edit.size));
}

const std::string& MarksDialog::text(int control) const {
    for (const SizeEdit& edit : edits_)
        if (edit.control == control) return edit.text;
    return noText();
}

void MarksDialog::edited(int control, const std::string& text) {
    // An unknown control matches no edit and changes nothing.
    for (SizeEdit& edit : edits_)
        if (edit.control == control) {
            edit.text = text;
            edit.value = IniFile::parseDouble(text);
        }
}

void MarksDialog::accept(JobOptions& options) const {
    // The pointer to member writes the field that edit was built with.
    for (const SizeEdit& edit : edits_)
        options.*edit.size = edit.value;
    options.markType = markType_;
}

ArrangementDialog::ArrangementDialog(const JobOptions& options)
    : acrossText_(std::to_string(options.copiesAcross)), downText_(std::to_string(options.copiesDown)),
      across_(options.copiesAcross), down_(options.copiesDown) {}

const std::string& ArrangementDialog::text(int control) const {
    if (control == ids::kCopiesAcrossEdit) return acrossText_;
    if (control == ids::kCopiesDownEdit) return downText_;
    return noText();
}

void ArrangementDialog::edited(int control, const std::string& text) {
    if (control == ids::kCopiesAcrossEdit) {
        acrossText_ = text;
        // Only the leading integer counts: "3x" gives 3, and an empty text gives 0.
        across_ = IniFile::parseInt(text);
    } else if (control == ids::kCopiesDownEdit) {
        downText_ = text;
        down_ = IniFile::parseInt(text);
    }
}

bool ArrangementDialog::accept(JobOptions& options, UiService& ui) const {
    // The range is checked only at OK; an edit holding "0" or nothing gives 0, is refused here and
    // leaves the options untouched.
    if (across_ < 1 || down_ < 1) {
        ui.message(Str(961));
        return false;
    }
    options.copiesAcross = across_;
    options.copiesDown = down_;
    return true;
}

} // namespace lenticor
