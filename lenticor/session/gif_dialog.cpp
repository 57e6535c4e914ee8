// SPDX-License-Identifier: MIT
// The animated GIF dialog's model.
#include "session/gif_dialog.h"

#include "platform/ini_file.h"
#include "session/control_ids.h"

namespace lenticor {

using platform::IniFile;

// texts_ holds exactly the four edits; these are the only controls text() and edited() react to.
AnimatedGifDialog::AnimatedGifDialog(const ViewList& views)
    : views_(views), settings_(InitialGifSettings(views)),
      texts_{{ids::kGifWidthEdit, std::to_string(settings_.frameWidth)},
             {ids::kGifHeightEdit, std::to_string(settings_.frameHeight)},
             {ids::kGifFramesPerSecondEdit, std::to_string(settings_.framesPerSecond)},
             {ids::kGifFrameShiftEdit, std::to_string(settings_.frameShift)}} {}

const std::string& AnimatedGifDialog::text(int control) const {
    // A static empty string lets the returned reference outlive the call for controls without
    // text.
    static const std::string none;
    const auto shown = texts_.find(control);
    return shown == texts_.end() ? none : shown->second;
}

void AnimatedGifDialog::edited(int control, const std::string& text) {
    const auto shown = texts_.find(control);
    // The guard: an edit that already holds the text (the one the dialog put there) is no change.
    if (shown == texts_.end() || shown->second == text) return;
    shown->second = text;
    // The text is parsed once as an integer, whichever edit it came from.
    const int number = IniFile::parseInt(text);
    switch (control) {
    case ids::kGifWidthEdit:
        settings_.frameWidth = number;
        // Width and height stay linked. The other edit's text is stored directly in texts_, so
        // when the window writes it into that edit, the equality guard above returns and the two
        // edits do not keep updating each other.
        settings_.frameHeight = GifHeightForWidth(number, views_);
        texts_[ids::kGifHeightEdit] = std::to_string(settings_.frameHeight);
        break;
    case ids::kGifHeightEdit:
        settings_.frameHeight = number;
        settings_.frameWidth = GifWidthForHeight(number, views_);
        texts_[ids::kGifWidthEdit] = std::to_string(settings_.frameWidth);
        break;
    case ids::kGifFramesPerSecondEdit:
        settings_.framesPerSecond = number;
        break;
    // The frame shift edit is the only key left in texts_, so it is handled by default.
    default:
        settings_.frameShift = number;
        break;
    }
}

bool AnimatedGifDialog::isChecked(int control) const {
    switch (control) {
    case ids::kGifWigwagCheck:
        return settings_.wigwag;
    case ids::kGifAnaglyphCheck:
        return settings_.anaglyph;
    case ids::kGifGreyAnaglyphRadio:
        return !settings_.colourAnaglyph;
    case ids::kGifColourAnaglyphRadio:
        return settings_.colourAnaglyph;
    default:
        return false;
    }
}

void AnimatedGifDialog::checkToggled(int control, bool checked) {
    switch (control) {
    case ids::kGifWigwagCheck:
        settings_.wigwag = checked;
        break;
    case ids::kGifAnaglyphCheck:
        settings_.anaglyph = checked;
        break;
    case ids::kGifGreyAnaglyphRadio:
        // Only the radio that becomes checked changes the flag. The unchecked event of its partner
        // is ignored, so the pair stays exclusive.
        if (checked) settings_.colourAnaglyph = false;
        break;
    case ids::kGifColourAnaglyphRadio:
        if (checked) settings_.colourAnaglyph = true;
        break;
    default:
        break;
    }
}

bool AnimatedGifDialog::isEnabled(int control) const {
    switch (control) {
    case ids::kGifAnaglyphGroup:
    case ids::kGifFrameShiftLabel:
    case ids::kGifFrameShiftEdit:
    case ids::kGifGreyAnaglyphRadio:
    case ids::kGifColourAnaglyphRadio:
        // The frame shift and anaglyph colour controls are enabled only while the anaglyph box is
        // checked.
        return settings_.anaglyph;
    default:
        return true;
    }
}

GifSaveTarget AnimatedGifDialog::chooseTarget(UiService& ui) const {
    return ChooseGifSaveTarget(views_, settings_, ui);
}

// Writes to the path the caller passes in, normally the one chooseTarget returned, with the
// settings as they are at the time of the call.
GifResult AnimatedGifDialog::write(const std::filesystem::path& chosen, UiService& ui) const {
    return WriteAnimatedGif(views_, settings_, chosen, ui);
}

} // namespace lenticor
