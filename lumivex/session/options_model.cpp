// SPDX-License-Identifier: MIT
#include "session/options_model.h"

#include "engine/checks.h"
#include "io/number_text.h"
#include "project/session.h"
#include "project/units.h"

#include <algorithm>
#include <iterator>

namespace lumivex {

using namespace options_ids;

namespace {

// A control of one of the two dialogs only (0: of both).
constexpr int kBoth = 0;
// The constructor sets dialog_ to one of these two values by the working mode, and belongs()
// compares control dialogs against it.
constexpr int kFlipOnly = 137;
constexpr int kBarrierOnly = 141;

// Links a control to a one-byte field of the record through a member pointer, so one table serves
// both reading and storing.
struct CheckField {
    int control;
    std::uint8_t SettingsRecord::*field;
    bool inverted; ///< checked while the field is 0
    bool radio;    ///< one of a group: only choosing it changes the field
    // kBoth, kFlipOnly or kBarrierOnly.
    int dialog;
};

// The check boxes and radio buttons stored in one byte each (the units are apart: they ask).
constexpr CheckField kChecks[] = {
    {kAlwaysLpi, &SettingsRecord::alwaysLpi, false, false, kBoth},
    {kUseCompression, &SettingsRecord::noCompression, true, false, kBoth},
    {kAlignmentMarks, &SettingsRecord::alignmentMarks, false, false, kBoth},
    {kResampleOutput, &SettingsRecord::resampleOutput, false, false, kBoth},
    {kHorizontal, &SettingsRecord::directionVertical, true, true, kBoth},
    {kVertical, &SettingsRecord::directionVertical, false, true, kBoth},
    {kAutoPrint, &SettingsRecord::autoPrint, false, false, kBoth},
    {kAutoSave, &SettingsRecord::autoSave, false, false, kBoth},
    {kAutoBarrier, &SettingsRecord::autoBarrier, false, false, kBarrierOnly},
    {kUseSeparators, &SettingsRecord::useSeparators, false, false, kBoth},
    {kInvertSeparations, &SettingsRecord::invertSeparations, false, false, kFlipOnly},
    {kBarrierTransparencyDefault, &SettingsRecord::barrierTransparencyDefault, false, false, kBarrierOnly},
    {kBarrierOffsetDefault, &SettingsRecord::barrierOffsetDefault, false, false, kBarrierOnly},
    {kPrintInverted, &SettingsRecord::printBlackAsWhite, false, false, kBarrierOnly},
};

// The buttons, which change the copy without a value of their own.
constexpr std::pair<int, int> kButtons[] = {
    {kSizeFromWorking, kBoth},
    {kLineScreenFromWorking, kBoth},
    {kAlignmentMarkOptions, kBoth},
    {kSeparatorSettings, kBoth},
    {kSeparatorsFromWorking, kBoth},
    {kBarrierFromWorking, kBarrierOnly},
    {kInches, kBoth},
    {kCentimetres, kBoth},
};

// An edit that shows one field of the copy as it is stored.
template <double SettingsRecord::*member> double readField(const SettingsRecord& s) {
    // Reads the field as stored, with no conversion for unit or display.
    return s.*member;
}
template <double SettingsRecord::*member> void writeField(SettingsRecord& s, double v) {
    s.*member = v;
}

// A control of kBoth belongs to either dialog; any other control belongs only to its own.
bool belongs(int controlDialog, int dialog) {
    return controlDialog == kBoth || controlDialog == dialog;
}

// Searches the table in order. Null means the control is not a table check, which includes the two
// unit radios.
const CheckField* findCheck(int control) {
    const auto* found = std::find_if(std::begin(kChecks), std::end(kChecks),
                                     [control](const CheckField& check) { return check.control == control; });
    return found == std::end(kChecks) ? nullptr : found;
}

// An edit and the value of the copy it shows.
struct EditField {
    // The edit's control id, which also keys texts_.
    int control;
    // Gives the value the edit shows, which for the line screen can differ from the stored value.
    double (*read)(const SettingsRecord&);
    void (*write)(SettingsRecord&, double);
    int dialog;
};

// The edits in the order they are shown. The line screen is shown per inch in cm units
// with the lpi option, and stored per cm.
constexpr EditField kEdits[] = {
    {kWidth, readField<&SettingsRecord::outputWidth>, writeField<&SettingsRecord::outputWidth>, kBoth},
    {kHeight, readField<&SettingsRecord::outputHeight>, writeField<&SettingsRecord::outputHeight>, kBoth},
    {kLineScreen, displayedLineScreen, storeLineScreen, kBoth},
    {kResampleResolution, readField<&SettingsRecord::resampleResolution>,
     writeField<&SettingsRecord::resampleResolution>, kBoth},
    {kBarrierTransparency, readField<&SettingsRecord::barrierTransparency>,
     writeField<&SettingsRecord::barrierTransparency>, kBarrierOnly},
    {kBarrierOffset, readField<&SettingsRecord::barrierOffsetPercent>,
     writeField<&SettingsRecord::barrierOffsetPercent>, kBarrierOnly},
};

// The edit must be one of kEdits, because the search result is dereferenced without a test.
// Callers pass only ids taken from edits() or named in kEdits.
const EditField& field(int edit) {
    return *std::find_if(std::begin(kEdits), std::end(kEdits),
                         [edit](const EditField& candidate) { return candidate.control == edit; });
}

} // namespace

// edited_ starts as the defaults copy, while working_ stays as the source of the "From Working"
// buttons. The dialog variant follows the working mode.
OptionsModel::OptionsModel(const Session& session)
    : edited_(session.defaults), working_(session.working),
      dialog_(session.working.isBarrier() ? kBarrierOnly : kFlipOnly) {
    edited_.modeFlags = session.working.modeFlags;
    // Only the edits of this dialog get a text, so text() and setText() ignore the others.
    for (const int edit : edits())
        texts_[edit] = formatNumber(field(edit).read(edited_));
}

bool OptionsModel::has(int control) const {
    // Checks, then buttons, then edits are searched. A control in none of the tables is not part
    // of the dialog.
    if (const CheckField* check = findCheck(control)) return belongs(check->dialog, dialog_);
    for (const auto& [button, dialog] : kButtons)
        if (button == control) return belongs(dialog, dialog_);
    return std::any_of(std::begin(kEdits), std::end(kEdits), [this, control](const EditField& edit) {
        return edit.control == control && belongs(edit.dialog, dialog_);
    });
}

std::vector<int> OptionsModel::edits() const {
    std::vector<int> shown;
    for (const EditField& edit : kEdits)
        if (belongs(edit.dialog, dialog_)) shown.push_back(edit.control);
    return shown;
}

std::vector<int> OptionsModel::checks() const {
    // The unit radios are listed first, although they live outside kChecks.
    std::vector<int> shown{kInches, kCentimetres};
    for (const CheckField& check : kChecks)
        if (belongs(check.dialog, dialog_)) shown.push_back(check.control);
    return shown;
}

const std::string& OptionsModel::text(int edit) const {
    // An edit without a text yields an empty string instead of an insertion into the map.
    static const std::string none;
    const auto found = texts_.find(edit);
    return found == texts_.end() ? none : found->second;
}

void OptionsModel::setText(int edit, std::string text) {
    if (texts_.count(edit)) texts_[edit] = std::move(text);
}

bool OptionsModel::showsCopy(int edit) const {
    // An untouched edit shows exactly the formatted copy. Comparing texts keeps the formatted,
    // possibly shortened value from being written back over the stored one.
    return text(edit) == formatNumber(field(edit).read(edited_));
}

void OptionsModel::commit(int edit) {
    if (showsCopy(edit)) return;
    // Text that does not parse is left alone here without any message. accept() is what reports
    // it.
    if (const auto value = parseNumber(text(edit))) field(edit).write(edited_, *value);
}

void OptionsModel::reshow(int edit) {
    // Only parseable texts are reformatted, so text that was typed wrongly stays visible for
    // accept() to report.
    if (parseNumber(text(edit))) texts_[edit] = formatNumber(field(edit).read(edited_));
}

bool OptionsModel::checked(int control) const {
    if (control == kInches) return edited_.unit == kUnitInch;
    if (control == kCentimetres) return edited_.unit == kUnitCm;
    const CheckField* check = findCheck(control);
    // A nonzero field checks the box unless the entry is inverted. For example, noCompression at 0
    // leaves "Use Compression" checked.
    return check && ((edited_.*check->field != 0) != check->inverted);
}

void OptionsModel::setChecked(int control, bool on, UiService& ui) {
    if (!has(control)) return;
    if (control == kInches || control == kCentimetres) {
        // Unchecking a unit radio means nothing; only the one chosen counts.
        if (!on) return;
        for (const int edit : edits())
            commit(edit);
        changeUnitAsking(edited_, control == kCentimetres ? kUnitCm : kUnitInch, ui);
        for (const int edit : edits())
            reshow(edit);
        return;
    }
    const CheckField* check = findCheck(control);
    // Unchecking a radio is ignored, because only choosing one changes the shared field.
    if (!check || (check->radio && !on)) return;
    // The lpi option changes how the stored line screen is shown, so the typed value is stored
    // before the change and reshown after it.
    if (control == kAlwaysLpi) commit(kLineScreen);
    // For example, checking "Use Compression" (inverted) stores 0 in noCompression, and choosing
    // Horizontal stores 0 in directionVertical.
    edited_.*check->field = on != check->inverted ? 1 : 0;
    if (control == kAlwaysLpi) reshow(kLineScreen);
}

bool OptionsModel::enabled(int control) const {
    switch (control) {
    case kAlwaysLpi:
        // The lpi option matters only in cm units, since inch units always show lpi.
        return edited_.unit == kUnitCm;
    case kResampleResolution:
        return edited_.resampleOutput != 0;
    case kBarrierTransparency:
        // The transparency and offset edits are editable only while their "default" box is off.
        return edited_.barrierTransparencyDefault == 0;
    case kBarrierOffset:
        return edited_.barrierOffsetDefault == 0;
    default:
        // Everything else is enabled exactly when it is part of this dialog.
        return has(control);
    }
}

LabelWording OptionsModel::wording() const {
    return {edited_.unit == kUnitCm, edited_.alwaysLpi != 0, barrier()};
}

void OptionsModel::fromWorking(int button) {
    if (!has(button)) return;
    std::vector<int> changed;
    switch (button) {
    case kSizeFromWorking:
        // Lengths are converted from the working unit into the unit of the copy being edited.
        edited_.outputWidth = lengthInUnit(working_.outputWidth, working_.unit, edited_.unit);
        edited_.outputHeight = lengthInUnit(working_.outputHeight, working_.unit, edited_.unit);
        changed = {kWidth, kHeight};
        break;
    case kLineScreenFromWorking:
        edited_.lineScreen = perUnitInUnit(working_.lineScreen, working_.unit, edited_.unit);
        // The row line screen follows the column line screen.
        edited_.lineScreenRows = edited_.lineScreen;
        changed = {kLineScreen};
        break;
    case kSeparatorsFromWorking:
        edited_.useSeparators = working_.useSeparators;
        edited_.separatorType = working_.separatorType;
        edited_.separatorRatio = working_.separatorRatio;
        edited_.separatorColorRgb = working_.separatorColorRgb;
        edited_.separatorColorCmyk = working_.separatorColorCmyk;
        // Separator settings have no edits, so no text is refreshed.
        break;
    case kBarrierFromWorking:
        edited_.barrierOffsetPercent = working_.barrierOffsetPercent;
        edited_.barrierTransparency = working_.barrierTransparency;
        edited_.barrierOffsetDefault = working_.barrierOffsetDefault;
        edited_.barrierTransparencyDefault = working_.barrierTransparencyDefault;
        edited_.printBlackAsWhite = working_.printBlackAsWhite;
        changed = {kBarrierTransparency, kBarrierOffset};
        break;
    default:
        break;
    }
    // The working values replace whatever the edits held.
    for (const int edit : changed)
        texts_[edit] = formatNumber(field(edit).read(edited_));
}

OptionsAcceptance OptionsModel::accept(UiService& ui) {
    // Unchanged edits are skipped. The first edit that does not parse is returned so it can take
    // the focus.
    for (const int edit : edits()) {
        if (showsCopy(edit)) continue;
        const auto value = readNumber(text(edit), ui);
        if (!value) return {false, edit};
        // Each value is stored before the next edit is read, so the copy keeps the stored values
        // even when a later edit refuses.
        field(edit).write(edited_, *value);
    }
    // The range check runs on the stored line screen only after every edit has been written. A
    // failure puts the focus on the line screen edit.
    if (checkLineScreen(edited_.lineScreen, edited_, ui) != 0) return {false, kLineScreen};
    return {true, 0};
}

} // namespace lumivex
