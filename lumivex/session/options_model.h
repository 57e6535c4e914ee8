// SPDX-License-Identifier: MIT
// The model of the Options dialog, without Qt: dialog 137 in flip mode and 141 in
// barrier mode. It edits a copy of the defaults and keeps the text of every edit as the
// person typed it; the copy changes through the check boxes, the units, the "From
// Working" buttons and the dialogs the Options open, and OK reads the edits back.
// An edit whose text still reads as the copy's value keeps the value's full precision,
// so switching units back and forth, or opening and closing the dialog, loses nothing.
#pragma once

#include "io/language.h"
#include "project/settings_record.h"

#include <map>
#include <string>
#include <vector>

namespace lumivex {

class UiService;
struct Session;

/// Controls of the Options dialogs that have no number of their own: the barrier
/// defaults of dialog 141 are named by the ids of their captions (io/dialog_texts.h).
namespace options_ids {
inline constexpr int kWidth = 1015;
inline constexpr int kHeight = 1013;
inline constexpr int kSizeFromWorking = 1034;
inline constexpr int kInches = 1030;
inline constexpr int kCentimetres = 1031;
inline constexpr int kAlwaysLpi = 1173;
inline constexpr int kLineScreen = 1035;
inline constexpr int kLineScreenFromWorking = 1036;
inline constexpr int kUseCompression = 1049;
inline constexpr int kAlignmentMarks = 1114;
inline constexpr int kAlignmentMarkOptions = 1295; ///< opens dialog 158
inline constexpr int kResampleOutput = 1177;
inline constexpr int kResampleResolution = 1176;
inline constexpr int kHorizontal = 1009;
inline constexpr int kVertical = 1010;
inline constexpr int kAutoPrint = 1041;
inline constexpr int kAutoSave = 1042;
inline constexpr int kAutoBarrier = 1054; ///< 141 only
inline constexpr int kUseSeparators = 1178;
inline constexpr int kSeparatorSettings = 1179; ///< opens dialog 162
inline constexpr int kSeparatorsFromWorking = 1186;
inline constexpr int kInvertSeparations = 1294;   ///< 137 only
inline constexpr int kBarrierFromWorking = 1040;  ///< 141 only
inline constexpr int kBarrierTransparency = 1431; ///< 141 only
inline constexpr int kBarrierTransparencyDefault = 1432;
inline constexpr int kBarrierOffset = 1433;
inline constexpr int kBarrierOffsetDefault = 1434;
inline constexpr int kPrintInverted = 1435;
} // namespace options_ids

/// What OK made of the dialog.
struct OptionsAcceptance {
    bool accepted = false;
    int focus = 0; ///< the edit at fault when refused
};

class OptionsModel {
public:
    /// The dialog over a copy of `session`'s defaults, in the working mode (the dialog
    /// shown, its labels and its unit question follow that mode).
    explicit OptionsModel(const Session& session);

    /// 137 (flip) or 141 (barrier).
    int dialog() const { return dialog_; }
    bool barrier() const { return dialog_ == 141; }
    /// Whether `control` belongs to this dialog (some belong to one of the two only).
    bool has(int control) const;
    /// The edits of this dialog, in the order they are shown.
    std::vector<int> edits() const;
    /// The check boxes and radio buttons of this dialog.
    std::vector<int> checks() const;

    /// The text of an edit.
    const std::string& text(int edit) const;
    /// The person typed in an edit.
    void setText(int edit, std::string text);
    bool checked(int control) const;
    /// Sets a check box, or chooses a radio button (`on` false does nothing for one).
    /// Choosing the other unit asks whether the values follow (message 62, or 67/68 back
    /// to inches) and shows them converted on Yes; 1173 shows the line screen per inch
    /// or per cm as it now reads.
    void setChecked(int control, bool on, UiService& ui);
    /// The enable rule of a control: 1173 in cm only, 1176 with 1177, a barrier value
    /// while its "Default" is not set.
    bool enabled(int control) const;
    /// How the unit labels read.
    LabelWording wording() const;

    /// A "From Working" button (1034, 1036, 1186, 1040): the working values in the
    /// dialog, expressed in the dialog's unit.
    void fromWorking(int button);

    /// The copy as edited so far, for the dialogs the Options open (158, 162): the check
    /// boxes read it directly, the edits keep what was typed.
    SettingsRecord& settings() { return edited_; }

    /// OK: every edit must hold a number (message 921, focus on it) and the line screen
    /// must lie in an allowed range (messages 222-227, focus on 1035). On success
    /// settings() holds the new defaults.
    OptionsAcceptance accept(UiService& ui);

private:
    // An edit changed by the person is read into the copy when it holds a number.
    void commit(int edit);
    // The edit shows the copy's value again, unless it holds text that is no number.
    void reshow(int edit);
    bool showsCopy(int edit) const;

    SettingsRecord edited_;
    SettingsRecord working_;
    int dialog_;
    std::map<int, std::string> texts_;
};

} // namespace lumivex
