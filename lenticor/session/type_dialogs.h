// SPDX-License-Identifier: MIT
// The models of the two small dialogs the database editors open to add or edit a
// record: NewLntTypeDlg (dialog 143, a lens sheet, with its radius calculator) and
// CNewImgTypeDlg (dialog 145, an image type). Each holds the texts of its fields,
// checks them on OK in the order the person meets the messages, and names the field
// that gets the focus when OK is refused.
#pragma once

#include "core/job_records.h"
#include "core/ui_service.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace lenticor {

namespace text_ids {
/// The refusal at OK of a field that does not hold a number ("%s" is the field's label).
inline constexpr int kNotANumber = 1450;
/// The same for a field that takes a whole number.
inline constexpr int kNotAWholeNumber = 1451;
} // namespace text_ids

/// One field of an add dialog: its control and the member of `Record` it stands for
/// (a text, a real or a whole number).
template <typename Record> struct TypeField {
    int control;
    std::variant<std::string Record::*, double Record::*, std::int32_t Record::*> member;
};

/// The dialog that adds or edits a `Record` (lentSheet: dialog 143, imgType: dialog 145).
template <typename Record> class TypeDialog {
public:
    /// The add dialog with its initial values: every number 0, the refractive index 1.57.
    TypeDialog();
    /// The dialog in edit mode, filled with `record`.
    explicit TypeDialog(const Record& record);

    /// The dialog's number (143 or 145).
    static int dialogId();
    /// The fields in the order the dialog shows them.
    static const std::vector<TypeField<Record>>& fields();

    /// "Add New Type", or string 144 "Edit type" in edit mode.
    std::string title() const;
    bool editMode() const { return editMode_; }
    /// The text of a field's edit; numbers are shown as "%.15g" and "%d" show them.
    const std::string& text(int control) const;
    /// The person changed a field's text.
    void edited(int control, const std::string& text);

    /// "Calculate" (1174, lens sheets only): the larger of half the lens pitch and
    /// t (n - 1) / n into the radius field ("%.4f"), or string 148, 149 or 150.
    void calculateRadius(UiService& ui) requires std::same_as<Record, lentSheet>;

    /// OK: 0 when the values are taken over (record()); otherwise the control that gets
    /// the focus after the message shown. The record's checks come first (111 to 114, in
    /// that order), then every number field must hold a number (kNotANumber,
    /// kNotAWholeNumber), in the order of the fields.
    int accept(UiService& ui);
    /// The values after an accepted OK; the id is the editor's to give.
    const Record& record() const { return record_; }

private:
    Record record_;
    std::vector<std::string> texts_;
    bool editMode_;
};

using SheetTypeDialog = TypeDialog<lentSheet>;
using ImageTypeDialog = TypeDialog<imgType>;

extern template class TypeDialog<lentSheet>;
extern template class TypeDialog<imgType>;

} // namespace lenticor
