// SPDX-License-Identifier: MIT
// The model behind the two database editors: add, edit, duplicate, delete, save and
// close with the save question, working directly on the main window's arrays.
#pragma once

#include "core/ui_service.h"
#include "workspace/databases.h"

#include <string>
#include <vector>

namespace lenticor {

/// Column captions of the sheet editor (string 127) and the image-type editor (string 128).
std::vector<std::string> SheetColumnCaptions();
std::vector<std::string> ImageTypeColumnCaptions();
/// The cells of one sheet row: the name, then lenses per inch, radius, thickness and
/// refractive index with "%.4f".
std::vector<std::string> SheetRowTexts(const lentSheet& sheet);
/// The cells of one image-type row: the name, views "%d", pixels per period "%.d" (0
/// shows an empty cell), the two distances "%.4f" and the depth "%d".
std::vector<std::string> ImageTypeRowTexts(const imgType& type);

/// One editor over `Record` (lentSheet or imgType). The `modified` flag starts
/// cleared at every opening, is set by every change and cleared by a successful save.
template <typename Record> class DatabaseEditor {
public:
    DatabaseEditor(TypeDatabases& databases, UiService& ui);

    const std::vector<Record>& records() const;
    bool modified() const { return modified_; }
    /// The column captions of the editor's list (string 127 or 128).
    static std::vector<std::string> columnCaptions();
    /// The cells of every row of the list, in array order (SheetRowTexts, ImageTypeRowTexts).
    std::vector<std::vector<std::string>> rows() const;

    /// OK of the add dialog: appends the record with the next id.
    void add(Record record);
    /// OK of the add dialog in edit mode: replaces name and values; id and position stay.
    void edit(int index, Record record);
    /// Inserts "Copy of <name>" with the next id directly behind `index`.
    void duplicate(int index);
    /// Asks "Delete item '%s'?" and removes the record on OK.
    void remove(int index);
    /// "&Save": writes the user's copy; on failure shows string 121 and stays modified.
    bool save();
    /// "Close": a modified database asks string 110; OK saves, Cancel reloads both databases.
    void close();

private:
    std::vector<Record>& array();
    bool valid(int index) const;
    TypeDatabases& databases_;
    UiService& ui_;
    bool modified_ = false;
};

using SheetsEditor = DatabaseEditor<lentSheet>;
using ImageTypesEditor = DatabaseEditor<imgType>;

extern template class DatabaseEditor<lentSheet>;
extern template class DatabaseEditor<imgType>;

} // namespace lenticor
