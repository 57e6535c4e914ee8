// SPDX-License-Identifier: MIT
// The model of `CAviDialog` (dialog 134, "Animated GIF creation"): the settings of the
// animated GIF as its controls show them. Width and height follow each other with the
// views' aspect, the anaglyph controls are enabled with "Anaglyphical image", and
// "Save" writes a file while the dialog stays open. Edits are read with the C rules
// (leading digits, none gives 0).
#pragma once

#include "tools/animated_gif.h"

#include <map>
#include <string>

namespace lenticor {

class AnimatedGifDialog {
public:
    /// Every opening starts from the initial settings of `views` (width 400, the height
    /// with the views' aspect, 150 frames per second, wigwag on, anaglyph off, grey,
    /// shift 3). `views` must outlive the dialog; Save reads it as it is then.
    explicit AnimatedGifDialog(const ViewList& views);

    /// Text of edit 1046, 1048, 1062 or 1075; empty for another control.
    const std::string& text(int control) const;
    /// An edit's text changed. The width sets the height to width x vh / vw and the
    /// height the width to height x vw / vh (32-bit, truncating); the text the dialog
    /// itself put into an edit is no change, so the two never drive each other.
    void edited(int control, const std::string& text);
    /// Check boxes 1071 and 1072, radio buttons 1073 and 1074.
    bool isChecked(int control) const;
    /// A check box or radio button was clicked; checking one radio button clears the other.
    void checkToggled(int control, bool checked);
    /// Group 1076, label 1077, edit 1075 and the two radio buttons are enabled only while
    /// "Anaglyphical image" is checked; the other controls always.
    bool isEnabled(int control) const;
    /// The settings as the controls show them.
    const GifSettings& settings() const { return settings_; }

    /// The steps of Save before writing: checks, save dialog, replace question.
    GifSaveTarget chooseTarget(UiService& ui) const;
    /// Writes the GIF to `chosen` (extension ".gif"); the progress goes to `ui`.
    GifResult write(const std::filesystem::path& chosen, UiService& ui) const;

private:
    const ViewList& views_;
    GifSettings settings_;
    std::map<int, std::string> texts_; ///< by edit
};

} // namespace lenticor
