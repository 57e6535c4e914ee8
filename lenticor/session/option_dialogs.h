// SPDX-License-Identifier: MIT
// The models of the small dialogs the main window opens on a copy of the job-wide
// options: 3D settings (exposure slider and edit), flip settings, the blank colour,
// the alignment-mark sizes and the arrangement of copies. Each starts from the
// options, follows the controls as the person changes them, and writes the options
// back only on OK (accept). Edits are read with the C rules (leading number, none gives 0).
#pragma once

#include "core/job_records.h"
#include "core/ui_service.h"

#include <array>
#include <string>

namespace lenticor {

/// `CThreeDDlg` (dialog 151): "Parallax correction" and the exposure, as slider
/// 1024 (0 to 200, exposure x 100) and edit 1025.
class ThreeDSettingsDialog {
public:
    static constexpr int kSliderMaximum = 200;

    /// Check box from the options, slider at trunc(exposure x 100) (held to its range),
    /// edit with "%f".
    explicit ThreeDSettingsDialog(const JobOptions& options);

    bool parallaxCorrection() const { return parallaxCorrection_; }
    /// Slider 1024, label 1068 and edit 1025: enabled exactly while the box is unchecked.
    bool exposureControlsEnabled() const { return !parallaxCorrection_; }
    int sliderPosition() const { return sliderPosition_; }
    const std::string& exposureText() const { return exposureText_; }
    double exposure() const { return exposure_; }

    void setParallaxCorrection(bool checked) { parallaxCorrection_ = checked; }
    /// The person moved the slider: the edit shows position / 100 ("%.2f") and the
    /// exposure follows the edit.
    void sliderMoved(int position);
    /// The edit's text changed: the exposure is its number and the slider moves to
    /// trunc(number x 100), held to 0..200; the text stays as typed (a typed 3 stays 3
    /// while the slider sits at its end).
    void exposureEdited(const std::string& text);
    /// OK: stores the 3D parallax correction and the exposure.
    void accept(JobOptions& options) const;

private:
    bool parallaxCorrection_;
    double exposure_;
    std::string exposureText_;
    int sliderPosition_ = 0;
};

/// `CFlipDlg` (dialog 152): the four check boxes and the intensity level. Its
/// "Set the blank colour..." opens BlankColourDialog, whose OK stores at once.
struct FlipSettingsDialog {
    /// The boxes and the level (radio 1126 + level) from the options.
    explicit FlipSettingsDialog(const JobOptions& options);
    /// OK: stores the four boxes and the level.
    void accept(JobOptions& options) const;

    bool intensityCorrection;   ///< 1125 "Enable"
    int intensityLevel;         ///< 0 light .. 3 maximum
    bool horizontalOrientation; ///< 1066
    bool mirrorStrips;          ///< 1067
    bool parallaxCorrection;    ///< 1053
};

/// `CBlankDlg` (dialog 162): red, green and blue as sliders 1131-1133 and edits
/// 1135-1137; channel 0 is red, 1 green, 2 blue.
class BlankColourDialog {
public:
    explicit BlankColourDialog(const JobOptions& options);

    /// Slider position and swatch value of a channel.
    int value(int channel) const { return values_[static_cast<std::size_t>(channel)]; }
    const std::string& text(int channel) const { return texts_[static_cast<std::size_t>(channel)]; }

    /// The person moved a slider: its edit and the swatch follow.
    void sliderMoved(int channel, int position);
    /// An edit's text changed: 256 and above become 255 and negative numbers 0 (the
    /// edit is rewritten); the slider and the swatch follow.
    void edited(int channel, const std::string& text);
    /// OK: stores red, green and blue as the blank colour.
    void accept(JobOptions& options) const;

private:
    std::array<int, 3> values_;
    std::array<std::string, 3> texts_;
};

/// `CMarksDlg` (dialog 135): the four mark sizes (edits 1079 top, 1082 bottom, 1081
/// left, 1080 right, "%.2f") and the mark type.
class MarksDialog {
public:
    explicit MarksDialog(const JobOptions& options);

    /// Text of a size edit; empty for another control.
    const std::string& text(int control) const;
    /// A size edit's text changed: its size is the number the text holds.
    void edited(int control, const std::string& text);
    int markType() const { return markType_; }
    void setMarkType(int type) { markType_ = type; }
    /// OK: stores the four sizes and the mark type.
    void accept(JobOptions& options) const;

private:
    struct SizeEdit {
        int control;
        double JobOptions::*size;
        std::string text;
        double value;
    };
    std::array<SizeEdit, 4> edits_;
    int markType_;
};

/// `CArrangementDlg` (dialog 139): copies across (edit 1084) and down (edit 1085), "%d".
class ArrangementDialog {
public:
    explicit ArrangementDialog(const JobOptions& options);

    /// Text of edit 1084 or 1085; empty for another control.
    const std::string& text(int control) const;
    /// An edit's text changed: its number is the integer the text begins with.
    void edited(int control, const std::string& text);
    int copiesAcross() const { return across_; }
    int copiesDown() const { return down_; }
    /// OK: a number below 1 is refused with message 961 and false (the dialog stays
    /// open); otherwise both are stored.
    bool accept(JobOptions& options, UiService& ui) const;

private:
    std::string acrossText_, downText_;
    int across_, down_;
};

} // namespace lenticor
