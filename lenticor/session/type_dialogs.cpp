// SPDX-License-Identifier: MIT
// The add and edit dialogs' models.
#include "session/type_dialogs.h"

#include "core/strings.h"
#include "platform/ini_file.h"
#include "platform/number_text.h"
#include "session/control_ids.h"
#include "session/dialog_texts.h"
#include "workspace/c_format.h"
#include "workspace/databases.h"

#include <algorithm>

namespace lenticor {
namespace {

// Combines the lambdas into one visitor, so std::visit calls the lambda whose parameter type
// matches the pointer-to-member alternative held by a field's variant.
template <typename... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Spelled out for compilers without deduction for aggregates (clang 14, the checked build).
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// The overloads are selected by a null pointer of the record type. A new sheet starts with
// refractive index 1.57, and every other member keeps what lentSheet's default construction gives
// it.
lentSheet initialValues(const lentSheet*) {
    lentSheet sheet;
    sheet.refractiveIndex = 1.57;
    return sheet;
}
imgType initialValues(const imgType*) {
    return imgType{};
}

// The template's static members reach these per-record overloads through a null pointer cast, so
// no template specialisation is needed.
int dialogIdOf(const lentSheet*) {
    return ids::kSheetTypeDialog;
}
int dialogIdOf(const imgType*) {
    return ids::kImageTypeDialog;
}

// The table is built once, on the first call. Its order fixes the index of each text in texts_ and
// the order in which accept reports unreadable numbers.
const std::vector<TypeField<lentSheet>>& fieldsOf(const lentSheet*) {
    static const std::vector<TypeField<lentSheet>> fields = {
        {ids::kTypeNameEdit, &lentSheet::name},
        {ids::kLensesPerInchEdit, &lentSheet::lpi},
        {ids::kRadiusEdit, &lentSheet::radius},
        {ids::kThicknessEdit, &lentSheet::thickness},
        {ids::kRefractiveIndexEdit, &lentSheet::refractiveIndex},
    };
    return fields;
}
const std::vector<TypeField<imgType>>& fieldsOf(const imgType*) {
    static const std::vector<TypeField<imgType>> fields = {
        {ids::kTypeNameEdit, &imgType::name},
        {ids::kViewsEdit, &imgType::views},
        {ids::kPixelsPerPeriodEdit, &imgType::pixelsPerPeriod},
        {ids::kViewsDistanceEdit, &imgType::viewsDistance},
        {ids::kViewingDistanceEdit, &imgType::viewingDistance},
        {ids::kDepthEdit, &imgType::depth},
    };
    return fields;
}

// A field's label as a message names it: without its '&' and its closing ':'.
std::string fieldName(int dialog, int control) {
    // A caption "&Views: " comes out as "Views": every '&' is removed, then any mix of trailing
    // colons and spaces.
    std::string label = DialogCaption(dialog, control);
    std::erase(label, '&');
    while (!label.empty() && (label.back() == ':' || label.back() == ' '))
        label.pop_back();
    return label;
}

// Only the first "%s" is replaced by the field's label. A text without "%s" is shown as it stands.
std::string notANumberMessage(int dialog, int control, bool whole) {
    std::string text =
        DialogCaption(kCommonButtons, whole ? text_ids::kNotAWholeNumber : text_ids::kNotANumber);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, fieldName(dialog, control));
    return text;
}

// The record's own checks: the string to show and the field at fault; message 0 passes.
struct Refusal {
    // A value of 0 means the checks passed, and focus is then not used.
    int message;
    int focus;
};

// For sheets only the name goes through CheckNewSheet, so any refusal here puts the focus on the
// name edit.
Refusal checkRecord(const TypeDialog<lentSheet>& dialog) {
    return {CheckNewSheet(dialog.text(ids::kTypeNameEdit)), ids::kTypeNameEdit};
}

Refusal checkRecord(const TypeDialog<imgType>& dialog) {
    const std::string& views = dialog.text(ids::kViewsEdit);
    const int message =
        CheckNewImageType(dialog.text(ids::kTypeNameEdit), views, dialog.text(ids::kPixelsPerPeriodEdit));
    switch (message) {
    // The focus goes to the views edit when the views text parses to 0 or less, otherwise to the
    // pixels edit. Views "0" with pixels "8" focuses views; views "4" with pixels "0" focuses
    // pixels.
    case 112: // the count that is not above 0, the views first
        return {message,
                platform::IniFile::parseInt(views) <= 0 ? ids::kViewsEdit : ids::kPixelsPerPeriodEdit};
    case 113: // the views must be fewer
        return {message, ids::kViewsEdit};
    case 114: // the pixels must be a whole multiple of the views
        return {message, ids::kPixelsPerPeriodEdit};
    // This covers a pass (0, where the focus is ignored) and every other message, such as 111,
    // which points at the name.
    default:
        return {message, ids::kTypeNameEdit};
    }
}

} // namespace

template <typename Record> int TypeDialog<Record>::dialogId() {
    return dialogIdOf(static_cast<const Record*>(nullptr));
}

template <typename Record> const std::vector<TypeField<Record>>& TypeDialog<Record>::fields() {
    return fieldsOf(static_cast<const Record*>(nullptr));
}

// The delegated constructor fills texts_ from the initial values and sets edit mode, so editMode_
// must be reset after it returns.
template <typename Record>
TypeDialog<Record>::TypeDialog() : TypeDialog(initialValues(static_cast<const Record*>(nullptr))) {
    editMode_ = false;
}

// texts_ is filled in fields() order, so texts_[i] always belongs to fields()[i]. "%.15g" shows
// 1.57 as "1.57".
template <typename Record>
TypeDialog<Record>::TypeDialog(const Record& record) : record_(record), editMode_(true) {
    // Numbers as the standard exchange of a field shows them: "%.15g" and "%d".
    for (const TypeField<Record>& field : fields())
        texts_.push_back(std::visit(
            Overloaded{[&](std::string Record::*text) { return record.*text; },
                       [&](double Record::*real) { return FormatInCLocale("%.15g", record.*real); },
                       [&](std::int32_t Record::*whole) { return FormatInCLocale("%d", record.*whole); }},
            field.member));
}

// The title is string 144 in edit mode; otherwise it is the caption of control 0 of the dialog.
template <typename Record> std::string TypeDialog<Record>::title() const {
    return editMode_ ? Str(144) : DialogCaption(dialogId(), 0);
}

// For a control that is not a field, this returns a reference to a static empty string rather than
// failing.
template <typename Record> const std::string& TypeDialog<Record>::text(int control) const {
    static const std::string none;
    const auto& all = fields();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].control == control) return texts_[i];
    return none;
}

// A control that is not a field is ignored.
template <typename Record> void TypeDialog<Record>::edited(int control, const std::string& text) {
    const auto& all = fields();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].control == control) texts_[i] = text;
}

// The calculation works on the current, unaccepted texts, and record_ is not touched. On failure
// only the message is shown and the radius text stays as it was.
template <typename Record>
void TypeDialog<Record>::calculateRadius(UiService& ui) requires std::same_as<Record, lentSheet> {
    const RadiusCalculation result = CalculateRadius(text(ids::kLensesPerInchEdit), text(ids::kThicknessEdit),
                                                     text(ids::kRefractiveIndexEdit));
    if (result.messageId) {
        ui.message(Str(result.messageId));
        return;
    }
    edited(ids::kRadiusEdit, result.radiusText);
}

template <typename Record> int TypeDialog<Record>::accept(UiService& ui) {
    if (const Refusal refusal = checkRecord(*this); refusal.message) {
        ui.message(Str(refusal.message));
        return refusal.focus;
    }
    // Parsing writes into a copy, so a refused OK leaves record_ exactly as it was, even after
    // earlier fields parsed.
    Record taken = record_;
    const auto& all = fields();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string& text = texts_[i];
        const bool read = std::visit(Overloaded{[&](std::string Record::*name) {
                                                    taken.*name = text;
                                                    return true;
                                                },
                                                [&](double Record::*real) {
                                                    const auto number = platform::parseNumber(text);
                                                    if (number) taken.*real = *number;
                                                    return number.has_value();
                                                },
                                                [&](std::int32_t Record::*whole) {
                                                    const auto number = platform::parseWholeNumber(text);
                                                    if (number) taken.*whole = *number;
                                                    return number.has_value();
                                                }},
                                     all[i].member);
        // The first field that cannot be read stops the loop, and its control gets the focus.
        if (!read) {
            const bool wholeNumber = std::holds_alternative<std::int32_t Record::*>(all[i].member);
            ui.message(notANumberMessage(dialogId(), all[i].control, wholeNumber));
            return all[i].control;
        }
    }
    // record_ changes only after every field has been read.
    record_ = std::move(taken);
    return 0;
}

// The member definitions live only in this file, so these two instantiations are the only record
// types that other files can use with the extern declarations.
template class TypeDialog<lentSheet>;
template class TypeDialog<imgType>;

} // namespace lenticor
