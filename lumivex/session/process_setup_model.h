// SPDX-License-Identifier: MIT
// The model of the Process Setup dialogs, without Qt: 132 for flip and barrier runs, 145
// for 3D runs (the mode of the settings decides). It edits a ProcessSetup: the edits keep
// the text as the person typed it and store every text that reads as a number at once,
// so the output pixel size and the coupled length of "Preserve Aspect Ratio" follow each
// keystroke; OK reads what is left and makes the checks of the run in their order.
#pragma once

#include "engine/process_setup.h"
#include "io/language.h"
#include "io/ui_service.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace lumivex {

/// Controls of dialogs 132 and 145 by number (the 3D dialog shares most of them).
namespace setup_ids {
inline constexpr int kDialog = 132;
inline constexpr int kLineScreen = 1000;
inline constexpr int kWidth = 1001;
inline constexpr int kHeight = 1002;
inline constexpr int kPixelWidth = 1006;
inline constexpr int kPixelHeight = 1107;
inline constexpr int kResampleOutput = 1177;
inline constexpr int kResampleResolution = 1176;
inline constexpr int kAlignmentMarks = 1114;
inline constexpr int kAlignmentMarkOptions = 1295; ///< opens dialog 158
inline constexpr int kPictureCount = 1008;
inline constexpr int kInputWidth = 1004;
inline constexpr int kInputHeight = 1005;
inline constexpr int kHorizontal = 1009;
inline constexpr int kVertical = 1010;
inline constexpr int kColorMode = 1050;
inline constexpr int kSizeFromInput = 1025;
inline constexpr int kPreserveAspect = 1023;
inline constexpr int kCropInput = 1021;
inline constexpr int kUseSeparators = 1178;
inline constexpr int kSeparatorSettings = 1179; ///< opens dialog 162
inline constexpr int kColorSeparations = 1120;
inline constexpr int kSaveProject = 1042;

// Dialog 145 only.
inline constexpr int kDialog3D = 145;
inline constexpr int kViews = 1117;
inline constexpr int kAlignmentMarks3D = 1121; ///< 1114 is "Generate View Files" here
inline constexpr int kForward = 1110;
inline constexpr int kRear = 1111;
inline constexpr int kGenerateViewFiles = 1114;
inline constexpr int kBaseName = 1118;
inline constexpr int kBrowseBaseName = 1108;
inline constexpr int kTransparency = 1100;       ///< opens dialog 150
inline constexpr int kCompositionPreview = 1194; ///< opens dialogs 168, 169, 171 and the preview
/// Longest base name of the view files.
inline constexpr int kBaseNameLength = 511;
} // namespace setup_ids

/// What OK (or the validation of "Save Project") made of the dialog.
struct SetupAcceptance {
    bool accepted = false;
    int focus = 0; ///< the edit at fault when refused (0: the focus stays)
};

class ProcessSetupModel {
public:
    /// The dialog on `setup`, which it edits in place; openSetup() is applied here.
    explicit ProcessSetupModel(ProcessSetup& setup);

    const ProcessSetup& setup() const { return setup_; }
    /// The settings as edited so far, for the dialogs 132 opens (158, 162).
    SettingsRecord& settings() { return setup_.settings; }

    /// 132, or 145 for a 3D run.
    int dialog() const;
    bool is3d() const { return setup_.settings.is3d(); }

    /// The edits in the order they are shown (the base name of the view files is the one
    /// that holds text rather than a number).
    std::vector<int> edits() const;
    /// The check boxes and radio buttons.
    std::vector<int> checks() const;
    /// The fields that only show a value (pixel size, picture count, input size, colour mode).
    std::vector<int> shownValues() const;

    const std::string& text(int edit) const;
    /// The person typed in an edit: a number is stored at once (W or H moving the other
    /// length while the input shape is kept).
    void setText(int edit, std::string text);
    /// The text of a shown value ("-NA-" for an input size that means nothing).
    std::string shownValue(int control) const;

    bool checked(int control) const;
    /// Sets a check box or chooses a radio button (`on` false does nothing for one).
    /// "Color Separations" clears "Resample Output"; "Preserve Aspect Ratio" fits the
    /// output into the input shape when it is set.
    void setChecked(int control, bool on);
    /// Enable rules: 1176 with 1177, 1177 without 1120, 1021/1023/1025 by the crop choice;
    /// in 145 the base name and its "Browse" with 1114, "Composition Preview" not for CMYK.
    bool enabled(int control) const;
    /// The words of the unit and mode labels.
    LabelWording wording() const;

    /// "Calculate Output Size from Input Size".
    void outputSizeFromInput();
    /// The settings of dialogs 158 and 162 changed: the edits show them again.
    void settingsChanged();

    /// The save dialog of "Browse" (1108): TIFF files, the base name proposed.
    FileDialogSpec baseNameDialog() const;
    /// The file chosen there: its path without the extension becomes the base name.
    void chooseBaseName(const std::filesystem::path& chosen);

    /// Every number edit that does not show its stored value is read: message 921 (922 for
    /// the views) and the focus on the first that holds no number.
    SetupAcceptance readEdits(UiService& ui);
    /// The first step of OK and of "Save Project": every edit must hold a number (message
    /// 921, or 922 for the views; focus on it), then the checks of the run (the line-screen
    /// range with the focus on 1000; in 132 the resample question 210 whose No keeps the
    /// dialog open; in 145 the parallax and view checks), and in 145 a base name while
    /// view files are generated (message 940, focus on 1118).
    SetupAcceptance validate(UiService& ui);
    /// OK: validate(), and on success the crop choice takes 1021 and 1023 into account
    /// (acceptedCropChoice()).
    SetupAcceptance accept(UiService& ui);

private:
    // The edit shows the stored value again.
    void reshow(int edit);
    bool showsStored(int edit) const;
    std::string storedText(int edit) const;

    ProcessSetup& setup_;
    std::map<int, std::string> texts_;
};

} // namespace lumivex
