// SPDX-License-Identifier: MIT
#include "session/process_setup_model.h"

#include "io/number_text.h"
#include "io/ui_service.h"

#include <algorithm>
#include <iterator>

namespace lumivex {

using namespace setup_ids;

namespace {

struct CheckField {
    int control;
    std::uint8_t SettingsRecord::*field;
    bool inverted; ///< checked while the field is 0
    bool radio;    ///< one of a group: only choosing it changes the field
};

// The check boxes and radio buttons stored in the settings ("Crop Input Images" is the
// setup's own).
constexpr CheckField kChecks[] = {
    {kResampleOutput, &SettingsRecord::resampleOutput, false, false},
    {kAlignmentMarks, &SettingsRecord::alignmentMarks, false, false},
    {kHorizontal, &SettingsRecord::directionVertical, true, true},
    {kVertical, &SettingsRecord::directionVertical, false, true},
    {kPreserveAspect, &SettingsRecord::preserveAspectOff, true, false},
    {kUseSeparators, &SettingsRecord::useSeparators, false, false},
    {kColorSeparations, &SettingsRecord::colorSeparations, false, false},
};

const CheckField* findCheck(int control) {
    const auto* found = std::find_if(std::begin(kChecks), std::end(kChecks),
                                     [control](const CheckField& check) { return check.control == control; });
    return found == std::end(kChecks) ? nullptr : found;
}

// The value an edit shows, as stored (the line screen per inch with the lpi option in cm).
double storedValue(const SettingsRecord& s, int edit) {
    switch (edit) {
    case kLineScreen:
        return displayedLineScreen(s);
    case kWidth:
        return s.outputWidth;
    case kHeight:
        return s.outputHeight;
    default:
        return s.resampleResolution;
    }
}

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
    default:
        s.resampleResolution = value;
        break;
    }
}

} // namespace

ProcessSetupModel::ProcessSetupModel(ProcessSetup& setup) : setup_(setup) {
    openSetup(setup_);
    for (const int edit : edits())
        texts_[edit] = formatNumber(storedValue(setup_.settings, edit));
}

std::vector<int> ProcessSetupModel::edits() {
    return {kLineScreen, kWidth, kHeight, kResampleResolution};
}

std::vector<int> ProcessSetupModel::checks() {
    std::vector<int> shown;
    for (const CheckField& check : kChecks)
        shown.push_back(check.control);
    shown.push_back(kCropInput);
    return shown;
}

std::vector<int> ProcessSetupModel::shownValues() {
    return {kPixelWidth, kPixelHeight, kPictureCount, kInputWidth, kInputHeight, kColorMode};
}

const std::string& ProcessSetupModel::text(int edit) const {
    static const std::string none;
    const auto found = texts_.find(edit);
    return found == texts_.end() ? none : found->second;
}

bool ProcessSetupModel::showsStored(int edit) const {
    return text(edit) == formatNumber(storedValue(setup_.settings, edit));
}

void ProcessSetupModel::reshow(int edit) {
    texts_[edit] = formatNumber(storedValue(setup_.settings, edit));
}

void ProcessSetupModel::setText(int edit, std::string text) {
    if (!texts_.count(edit)) return;
    texts_[edit] = std::move(text);
    const auto value = parseNumber(texts_[edit]);
    if (!value || showsStored(edit)) return;
    store(setup_.settings, edit, *value);
    if (edit == kWidth || edit == kHeight) {
        const bool width = edit == kWidth;
        followInputShape(setup_, width ? SetupLength::Width : SetupLength::Height);
        if (keepsInputShape(setup_)) reshow(width ? kHeight : kWidth);
    }
}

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
    const CheckField* check = findCheck(control);
    return check && ((setup_.settings.*check->field != 0) != check->inverted);
}

void ProcessSetupModel::setChecked(int control, bool on) {
    if (!enabled(control)) return;
    SettingsRecord& s = setup_.settings;
    if (control == kCropInput) {
        setup_.cropInput = on;
    } else {
        const CheckField* check = findCheck(control);
        if (!check || (check->radio && !on)) return;
        s.*check->field = on != check->inverted ? 1 : 0;
        // One file per colour channel cannot be resampled afterwards.
        if (control == kColorSeparations && on) s.resampleOutput = 0;
    }
    if ((control == kPreserveAspect || control == kCropInput) && keepsInputShape(setup_)) {
        fitIntoInputShape(setup_);
        reshow(kWidth);
        reshow(kHeight);
    }
}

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

void ProcessSetupModel::settingsChanged() {
    for (const int edit : edits())
        if (parseNumber(text(edit))) reshow(edit);
}

SetupAcceptance ProcessSetupModel::validate(UiService& ui) {
    for (const int edit : edits()) {
        if (showsStored(edit)) continue;
        const auto value = readNumber(text(edit), ui);
        if (!value) return {false, edit};
        store(setup_.settings, edit, *value);
    }
    const SetupCheck check = checkSetup(setup_, ui);
    if (!check.accepted) return {false, static_cast<int>(check.field)};
    return {true, 0};
}

SetupAcceptance ProcessSetupModel::accept(UiService& ui) {
    const SetupAcceptance outcome = validate(ui);
    if (outcome.accepted) setup_.cropChoice = acceptedCropChoice(setup_);
    return outcome;
}

} // namespace lumivex
