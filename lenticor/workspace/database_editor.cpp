// SPDX-License-Identifier: MIT
#include "workspace/database_editor.h"

#include "core/strings.h"
#include "workspace/c_format.h"

namespace lenticor {
namespace {

// These overloads pick the per-type helper from the record type, so one template body serves both
// editors.
std::int32_t nextIdOf(const std::vector<lentSheet>& sheets) {
    return NextSheetId(sheets);
}
std::int32_t nextIdOf(const std::vector<imgType>& types) {
    return NextImageTypeId(types);
}
bool saveArray(const std::vector<lentSheet>& sheets) {
    return SaveSheets(sheets);
}
bool saveArray(const std::vector<imgType>& types) {
    return SaveImageTypes(types);
}
const char* fileNameOf(const std::vector<lentSheet>&) {
    return kSheetsFileName;
}
const char* fileNameOf(const std::vector<imgType>&) {
    return kImageTypesFileName;
}

// The sheet editor asks with a fixed English text; the image-type editor with string 109.
std::string deleteQuestion(const lentSheet& sheet) {
    return "Delete item '" + sheet.name + "'?";
}
std::string deleteQuestion(const imgType& type) {
    return StrFormat(109, type.name.c_str());
}

// A null pointer of the record type only picks the overload, because columnCaptions is static and
// has no array to pass.
std::vector<std::string> columnCaptionsOf(const lentSheet*) {
    return SheetColumnCaptions();
}
std::vector<std::string> columnCaptionsOf(const imgType*) {
    return ImageTypeColumnCaptions();
}
std::vector<std::string> rowTexts(const lentSheet& sheet) {
    return SheetRowTexts(sheet);
}
std::vector<std::string> rowTexts(const imgType& type) {
    return ImageTypeRowTexts(type);
}

// Returns a reference into the shared databases, so every change made through the editor is at
// once the array the main window reads.
std::vector<lentSheet>& arrayOf(TypeDatabases& databases, const lentSheet*) {
    return databases.sheets;
}
std::vector<imgType>& arrayOf(TypeDatabases& databases, const imgType*) {
    return databases.imageTypes;
}

} // namespace

std::vector<std::string> SheetColumnCaptions() {
    return SplitFields(Str(127), ';');
}
std::vector<std::string> ImageTypeColumnCaptions() {
    return SplitFields(Str(128), ';');
}

std::vector<std::string> SheetRowTexts(const lentSheet& sheet) {
    return {sheet.name, FormatInCLocale("%.4f", sheet.lpi), FormatInCLocale("%.4f", sheet.radius),
            FormatInCLocale("%.4f", sheet.thickness), FormatInCLocale("%.4f", sheet.refractiveIndex)};
}

std::vector<std::string> ImageTypeRowTexts(const imgType& type) {
    return {type.name,
            FormatInCLocale("%d", type.views),
            FormatInCLocale("%.d", type.pixelsPerPeriod),
            FormatInCLocale("%.4f", type.viewsDistance),
            FormatInCLocale("%.4f", type.viewingDistance),
            FormatInCLocale("%d", type.depth)};
}

template <typename Record> std::vector<Record>& DatabaseEditor<Record>::array() {
    return arrayOf(databases_, static_cast<const Record*>(nullptr));
}

// Each mutator below returns without change or question for an index outside the array, negative
// ones included.
template <typename Record> bool DatabaseEditor<Record>::valid(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < records().size();
}

template <typename Record>
DatabaseEditor<Record>::DatabaseEditor(TypeDatabases& databases, UiService& ui)
    : databases_(databases), ui_(ui) {}

// Reuses array() through const_cast and hands back only a const view.
template <typename Record> const std::vector<Record>& DatabaseEditor<Record>::records() const {
    return const_cast<DatabaseEditor*>(this)->array();
}

template <typename Record> std::vector<std::string> DatabaseEditor<Record>::columnCaptions() {
    return columnCaptionsOf(static_cast<const Record*>(nullptr));
}

template <typename Record> std::vector<std::vector<std::string>> DatabaseEditor<Record>::rows() const {
    std::vector<std::vector<std::string>> rows;
    for (const Record& record : records())
        rows.push_back(rowTexts(record));
    return rows;
}

// The incoming id is always replaced. Example: ids 3 and 7 give the new record id 8.
template <typename Record> void DatabaseEditor<Record>::add(Record record) {
    record.id = nextIdOf(array());
    array().push_back(std::move(record));
    modified_ = true;
}

// The id is copied from the replaced record into the incoming one before assignment, so the new
// values cannot change it.
template <typename Record> void DatabaseEditor<Record>::edit(int index, Record record) {
    if (!valid(index)) return;
    Record& target = array()[static_cast<std::size_t>(index)];
    record.id = target.id;
    target = std::move(record);
    modified_ = true;
}

// The copy is taken before the insert, which may reallocate the array. Its id is computed after
// the insert, over an array that still holds the original's id, so ids 1, 2, 5 give the copy 6.
template <typename Record> void DatabaseEditor<Record>::duplicate(int index) {
    if (!valid(index)) return;
    Record copy = array()[static_cast<std::size_t>(index)];
    copy.name = "Copy of " + copy.name;
    auto& records = array();
    const auto inserted = records.insert(records.begin() + index + 1, std::move(copy));
    inserted->id = nextIdOf(records);
    modified_ = true;
}

template <typename Record> void DatabaseEditor<Record>::remove(int index) {
    if (!valid(index)) return;
    // Cancel returns before the erase, so the array and the modified flag stay as they were.
    if (!ui_.ask(deleteQuestion(array()[static_cast<std::size_t>(index)]), Buttons::okCancel, true)) return;
    array().erase(array().begin() + index);
    modified_ = true;
}

template <typename Record> bool DatabaseEditor<Record>::save() {
    if (!saveArray(array())) {
        ui_.message(StrFormat(121, UserDatabasePath(fileNameOf(array())).string().c_str()));
        return false;
    }
    modified_ = false;
    return true;
}

// An unmodified editor closes without a question. On Cancel, LoadDatabases replaces both arrays
// from their files, so unsaved changes in the other array are dropped too. The result of save() is
// not checked: its own message is shown and the edited arrays stay in memory.
template <typename Record> void DatabaseEditor<Record>::close() {
    if (!modified_) return;
    if (ui_.ask(Str(110), Buttons::okCancel, true))
        save();
    else
        LoadDatabases(databases_);
}

// These explicit instantiations match the extern template declarations of the header, so the
// member definitions are compiled only in this file.
template class DatabaseEditor<lentSheet>;
template class DatabaseEditor<imgType>;

} // namespace lenticor
