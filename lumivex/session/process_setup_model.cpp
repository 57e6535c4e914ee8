// SPDX-License-Identifier: MIT
#include "session/process_setup_model.h"

#include "engine/view_files.h"
#include "io/number_text.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace lumivex {

using namespace setup_ids;

namespace {

// Each entry ties a control to a byte of SettingsRecord through a pointer to member. Horizontal
// and Vertical share directionVertical: Horizontal is inverted, so it reads as checked while the
// byte is 0.
struct CheckField {
    int control;
    std::uint8_t SettingsRecord::*field;
    bool inverted; ///< checked while the field is 0
    bool radio;    ///< one of a group: only choosing it changes the field
};

// The check boxes and radio buttons stored in the settings ("Crop Input Images" is the
// setup's own).
constexpr CheckField kFlipChecks[] = {
    {kResampleOutput, &SettingsRecord::resampleOutput, false, false},
    {kAlignmentMarks, &SettingsRecord::alignmentMarks, false, false},
    {kHorizontal, &SettingsRecord::directionVertical, true, true},
    {kVertical, &SettingsRecord::directionVertical, false, true},
    {kPreserveAspect, &SettingsRecord::preserveAspectOff, true, false},
    {kUseSeparators, &SettingsRecord::useSeparators, false, false},
    {kColorSeparations, &SettingsRecord::colorSeparations, false, false},
};

// The 3D table has no direction radios and no separators, shows alignment marks under their own
// control and adds view-file generation.
constexpr CheckField k3DChecks[] = {
    {kResampleOutput, &SettingsRecord::resampleOutput, false, false},
    {kAlignmentMarks3D, &SettingsRecord::alignmentMarks, false, false},
    {kPreserveAspect, &SettingsRecord::preserveAspectOff, true, false},
    {kGenerateViewFiles, &SettingsRecord::generateViewFiles, false, false},
    {kColorSeparations, &SettingsRecord::colorSeparations, false, false},
};

// The table follows the current settings' 3D flag, so a control can be found in one mode and
// missing in the other.
std::span<const CheckField> checkTable(const SettingsRecord& s) {
    if (s.is3d()) return k3DChecks;
    return kFlipChecks;
}

// Controls that are not in the current table, kCropInput among them, give null.
const CheckField* findCheck(const SettingsRecord& s, int control) {
    const std::span<const CheckField> table = checkTable(s);
    const auto found = std::find_if(table.begin(), table.end(),
                                    [control](const CheckField& check) { return check.control == control; });
    return found == table.end() ? nullptr : &*found;
}

// The value a number edit shows, as stored (the line screen per inch with the lpi option in cm).
double storedValue(const SettingsRecord& s, int edit) {
    // Any edit not named here, kResampleResolution included, reads the resample resolution.
    switch (edit) {
    case kLineScreen:
        return displayedLineScreen(s);
    case kWidth:
        return s.outputWidth;
    case kHeight:
        return s.outputHeight;
    case kViews:
        return s.viewCount;
    case kForward:
        return s.parallaxForward;
    case kRear:
        return s.parallaxRear;
    default:
        return s.resampleResolution;
    }
}

// This mirrors storedValue. The view count is truncated to int32 by the cast, and the line screen
// goes through storeLineScreen.
void store(SettingsRecord& s, int edit, double value) {
    switch (edit) {
    case kLineScreen:
        storeLineScreen(s, value);
        break;
    case kWidth:
        s.outputWidth = value;
        break;
    case kHeight:
        s.outputHeight = value;
        break;
    case kViews:
        s.viewCount = static_cast<std::int32_t>(value);
        break;
    case kForward:
        s.parallaxForward = value;
        break;
    case kRear:
        s.parallaxRear = value;
        break;
    default:
        s.resampleResolution = value;
        break;
    }
}

// The number a typed text stands for: the views are a whole number.
std::optional<double> parsedValue(int edit, const std::string& text) {
    // The views accept only a whole number; a text that is not whole gives no value, so nothing is
    // stored for it.
    if (edit != kViews) return parseNumber(text);
    const std::optional<int> whole = parseWholeNumber(text);
    return whole ? std::optional<double>(*whole) : std::nullopt;
}

} // namespace

// The model edits the caller's setup in place. The setup is opened first, the base name is clipped
// to kBaseNameLength, and then every edit shows its stored value, which also creates the texts_
// entries that setText requires.
ProcessSetupModel::ProcessSetupModel(ProcessSetup& setup) : setup_(setup) {
    openSetup(setup_);
    if (setup_.viewFileBase.size() > static_cast<std::size_t>(kBaseNameLength))
        setup_.viewFileBase.resize(kBaseNameLength);
    for (const int edit : edits())
        reshow(edit);
}

int ProcessSetupModel::dialog() const {
    return is3d() ? kDialog3D : kDialog;
}

std::vector<int> ProcessSetupModel::edits() const {
    if (is3d())
        return {kLineScreen, kViews, kWidth, kHeight, kResampleResolution, kForward, kRear, kBaseName};
    return {kLineScreen, kWidth, kHeight, kResampleResolution};
}

// kCropInput is not in either table because it lives in the setup, not in the settings, so it is
// appended last.
std::vector<int> ProcessSetupModel::checks() const {
    std::vector<int> shown;
    for (const CheckField& check : checkTable(setup_.settings))
        shown.push_back(check.control);
    shown.push_back(kCropInput);
    return shown;
}

std::vector<int> ProcessSetupModel::shownValues() const {
    if (is3d()) return {kPixelWidth, kPixelHeight, kPictureCount, kInputWidth, kInputHeight};
    return {kPixelWidth, kPixelHeight, kPictureCount, kInputWidth, kInputHeight, kColorMode};
}

// For an edit that has never been shown, a static empty string is returned, so the reference stays
// valid.
const std::string& ProcessSetupModel::text(int edit) const {
    static const std::string none;
    const auto found = texts_.find(edit);
    return found == texts_.end() ? none : found->second;
}

std::string ProcessSetupModel::storedText(int edit) const {
    if (is3d() && edit == kBaseName) return setup_.viewFileBase;
    return formatNumber(storedValue(setup_.settings, edit));
}

// A text equal to the formatting of the stored value carries nothing new, so the stored value
// keeps its full precision instead of its rounded text.
bool ProcessSetupModel::showsStored(int edit) const {
    return text(edit) == storedText(edit);
}

void ProcessSetupModel::reshow(int edit) {
    texts_[edit] = storedText(edit);
}

// Edits without a shown text are ignored. For a number edit the text is always kept, but it is
// stored only when it parses and differs from the stored formatting; text that does not parse is
// reported later by readEdits.
void ProcessSetupModel::setText(int edit, std::string text) {
    if (!texts_.count(edit)) return;
    // The base name is stored at once, clipped to kBaseNameLength, with no parsing.
    if (is3d() && edit == kBaseName) {
        if (text.size() > static_cast<std::size_t>(kBaseNameLength)) text.resize(kBaseNameLength);
        setup_.viewFileBase = text;
        texts_[edit] = std::move(text);
        return;
    }
    texts_[edit] = std::move(text);
    const auto value = parsedValue(edit, texts_[edit]);
    if (!value || showsStored(edit)) return;
    store(setup_.settings, edit, *value);
    // A new width or height lets followInputShape adjust the setup. While the input shape is kept,
    // the other length's edit is reshown with its new stored value.
    if (edit == kWidth || edit == kHeight) {
        const bool width = edit == kWidth;
        followInputShape(setup_, width ? SetupLength::Width : SetupLength::Height);
        if (keepsInputShape(setup_)) reshow(width ? kHeight : kWidth);
    }
}

// These are read-only values computed from the setup. The input size shows string 900 while it is
// unknown, and the colour mode shows 902 for CMYK and 901 otherwise.
std::string ProcessSetupModel::shownValue(int control) const {
    const PixelSize pixels = setupPixelSize(setup_);
    const bool inputKnown = setupCropState(setup_).inputSizeKnown;
    switch (control) {
    case kPixelWidth:
        return std::to_string(pixels.width);
    case kPixelHeight:
        return std::to_string(pixels.height);
    case kPictureCount:
        return std::to_string(setupPicturesPerLenticule(setup_));
    case kInputWidth:
        return inputKnown ? std::to_string(setup_.commonW) : LangString(900);
    case kInputHeight:
        return inputKnown ? std::to_string(setup_.commonH) : LangString(900);
    case kColorMode:
        return LangString(setup_.cmyk ? 902 : 901);
    default:
        return {};
    }
}

bool ProcessSetupModel::checked(int control) const {
    if (control == kCropInput) return setup_.cropInput;
    const CheckField* check = findCheck(setup_.settings, control);
    // A field that is nonzero, compared against the inverted flag, decides the state. Horizontal
    // with directionVertical 0 gives (false != true), so it reads as checked.
    return check && ((setup_.settings.*check->field != 0) != check->inverted);
}

// Disabled controls are ignored, and clearing a radio button does nothing. Choosing Horizontal
// (on, inverted) stores 0 and choosing Vertical stores 1.
void ProcessSetupModel::setChecked(int control, bool on) {
    if (!enabled(control)) return;
    SettingsRecord& s = setup_.settings;
    if (control == kCropInput) {
        setup_.cropInput = on;
    } else {
        const CheckField* check = findCheck(s, control);
        if (!check || (check->radio && !on)) return;
        s.*check->field = on != check->inverted ? 1 : 0;
        // One file per colour channel cannot be resampled afterwards.
        if (control == kColorSeparations && on) s.resampleOutput = 0;
    }
    // Changing preserve aspect or crop input while the input shape is kept fits the size to that
    // shape and shows both lengths again.
    if ((control == kPreserveAspect || control == kCropInput) && keepsInputShape(setup_)) {
        fitIntoInputShape(setup_);
        reshow(kWidth);
        reshow(kHeight);
    }
}

// The first switch applies in both modes. The base name, its browse button and the composition
// preview are governed only in 3D; everything else is enabled.
bool ProcessSetupModel::enabled(int control) const {
    const SetupCropState state = setupCropState(setup_);
    switch (control) {
    case kResampleResolution:
        return setup_.settings.resampleOutput != 0;
    case kResampleOutput:
        return setup_.settings.colorSeparations == 0;
    case kCropInput:
        return state.cropInputEnabled;
    case kPreserveAspect:
        return state.preserveAspectEnabled;
    case kSizeFromInput:
        return state.sizeFromInputEnabled;
    default:
        break;
    }
    if (!is3d()) return true;
    switch (control) {
    case kBaseName:
    case kBrowseBaseName:
        return setup_.settings.generateViewFiles != 0;
    case kCompositionPreview:
        return !setup_.cmyk;
    default:
        return true;
    }
}

LabelWording ProcessSetupModel::wording() const {
    const SettingsRecord& s = setup_.settings;
    return {s.unit == kUnitCm, s.alwaysLpi != 0, s.isBarrier()};
}

void ProcessSetupModel::outputSizeFromInput() {
    if (!enabled(kSizeFromInput)) return;
    lumivex::outputSizeFromInput(setup_);
    reshow(kWidth);
    reshow(kHeight);
}

// After another dialog changes the settings, edits whose text still parses are reset to the stored
// values. Text that is not a number stays, so OK still reports it, and the base name is left
// untouched.
void ProcessSetupModel::settingsChanged() {
    for (const int edit : edits())
        if (edit != kBaseName && parsedValue(edit, text(edit))) reshow(edit);
}

FileDialogSpec ProcessSetupModel::baseNameDialog() const {
    // Only the base is kept: the file chosen is never written, so nothing asks to replace it.
    return FileDialogSpec{LangString(106), "tif", setup_.viewFileBase, false};
}

// The chosen path is reduced to its view-file base and passes through setText, so it is clipped
// like typed text.
void ProcessSetupModel::chooseBaseName(const std::filesystem::path& chosen) {
    setText(kBaseName, viewFileBase(chosen));
}

// Edits still showing their stored value are skipped. The first edit that fails is returned as the
// focus, and edits read before it stay stored in the settings.
SetupAcceptance ProcessSetupModel::readEdits(UiService& ui) {
    for (const int edit : edits()) {
        if (showsStored(edit)) continue;
        std::optional<double> value;
        if (edit == kViews) {
            if (const auto views = readWholeNumber(text(edit), ui)) value = *views;
        } else {
            value = readNumber(text(edit), ui);
        }
        if (!value) return {false, edit};
        store(setup_.settings, edit, *value);
    }
    return {true, 0};
}

// The checks run in order: the edits are read, then checkSetup runs, then a 3D setup that
// generates view files must have a non-empty base name (message 940, title 941).
SetupAcceptance ProcessSetupModel::validate(UiService& ui) {
    if (const SetupAcceptance read = readEdits(ui); !read.accepted) return read;
    const SetupCheck check = checkSetup(setup_, ui);
    if (!check.accepted) return {false, static_cast<int>(check.field)};
    if (is3d() && setup_.settings.generateViewFiles && setup_.viewFileBase.empty()) {
        ui.message(LangString(940), LangString(941), Icon::Error);
        return {false, kBaseName};
    }
    return {true, 0};
}

SetupAcceptance ProcessSetupModel::accept(UiService& ui) {
    const SetupAcceptance outcome = validate(ui);
    // The crop choice is recorded only when every check has passed.
    if (outcome.accepted) setup_.cropChoice = acceptedCropChoice(setup_);
    return outcome;
}

} // namespace lumivex
