// SPDX-License-Identifier: MIT
#include "session/file_list.h"

#include "io/language.h"
#include "io/ui_service.h"
#include "session/control_ids.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace lumivex {
namespace {

constexpr std::size_t kShortNameLimit = 48;
constexpr char kSeparator = '/';

// Characters, not bytes: a UTF-8 name is measured by what the list box shows.
std::size_t characterCount(std::string_view text) {
    // Counts every byte that is not a UTF-8 continuation byte (bit pattern 10xxxxxx), so a
    // two-byte "é" counts once.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Compares byte by byte after tolower, so "Beta" and "beta" are equal and a name that is a prefix
// of another sorts first.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The buttons whose enable rule is one of the list's.
constexpr std::pair<int, bool ListButtons::*> kListRules[] = {
    {ids::kAdd, &ListButtons::add},
    {ids::kDelete, &ListButtons::remove},
    {ids::kUp, &ListButtons::up},
    {ids::kDown, &ListButtons::down},
    {ids::kDuplicate, &ListButtons::duplicate},
    {ids::kSort, &ListButtons::sort},
    {ids::kInvertOrder, &ListButtons::invert},
    {ids::kFileInfo, &ListButtons::fileInfo},
    {ids::kClearAll, &ListButtons::clearAll},
    {ids::kNewImage, &ListButtons::newImage},
    {ids::kInsertAnim, &ListButtons::insertAnim},
    {ids::kTransparency, &ListButtons::transparency},
    {ids::kProcess, &ListButtons::process},
    {ids::kCalcOutput, &ListButtons::calcOutput},
};

// The buttons that are commands of the list itself.
constexpr std::pair<int, void (FileList::*)()> kListCommands[] = {
    {ids::kDelete, &FileList::deleteSelected},
    {ids::kUp, &FileList::moveUp},
    {ids::kDown, &FileList::moveDown},
    {ids::kDuplicate, &FileList::duplicate},
    {ids::kSort, &FileList::sort},
    {ids::kInvertOrder, &FileList::invert},
    {ids::kClearAll, &FileList::clear},
    {ids::kNewImage, &FileList::insertNewImage},
    {ids::kInsertAnim, &FileList::insertAnimation},
};

} // namespace

std::optional<bool> ListButtons::rule(int id) const {
    for (const auto& [control, member] : kListRules)
        if (control == id) return this->*member;
    return std::nullopt;
}

FileList::FileList(std::vector<ImageEntry>& entries) : entries_(&entries) {}

// Both mask and depth pointers are dereferenced here, so only framesOf() may use this constructor.
// resize adds default records or drops extra ones until each array has one record per frame.
// countChanged() then makes the frame count agree.
FileList::FileList(std::vector<ImageEntry>& entries, std::vector<ImageEntry>* masks,
                   std::vector<ImageEntry>* depths, std::int32_t* frameCount)
    : entries_(&entries), masks_(masks), depths_(depths), frameCount_(frameCount) {
    // Records read from a project may lack their mask and depth records: make them one each.
    for (auto* array : {masks_, depths_})
        array->resize(entries_->size());
    countChanged();
}

FileList FileList::framesOf(ImageEntry& animation) {
    return FileList(animation.layers, &animation.layerMasks, &animation.layerDepths, &animation.layerCount);
}

std::vector<std::vector<ImageEntry>*> FileList::arrays() const {
    std::vector<std::vector<ImageEntry>*> all{entries_};
    for (auto* array : {masks_, depths_})
        if (array) all.push_back(array);
    return all;
}

// The main list has no frame count, so only a frame list writes its count back after an insert,
// delete or clear.
void FileList::countChanged() {
    if (frameCount_) *frameCount_ = count();
}

void FileList::select(int index) {
    selection_ = index >= 0 && index < count() ? index : -1;
}

// A default record is inserted at the same index in every array, so masks and depths stay aligned
// with their frames; `position` must lie in 0..count(). The entry is looked up only after all
// inserts, because an insert may reallocate.
void FileList::insertAt(int position, const std::string& name) {
    for (auto* array : arrays())
        array->emplace(array->begin() + position);
    ImageEntry& entry = (*entries_)[position];
    entry.name = name;
    entry.kind = identifyKind(name);
    countChanged();
}

// Swapping in every array keeps a frame together with its mask and depth record.
void FileList::swapEntries(int a, int b) {
    for (auto* array : arrays())
        std::swap((*array)[a], (*array)[b]);
}

// Every name goes in at the same fixed position, pushing earlier ones down. With entry 2 selected,
// A, B and C end at 5, 4 and 3, and the selection becomes 2 + 3 = 5, which is A. With nothing
// selected, position is 0, and `select` limits the result to the list.
int FileList::insertAfterSelection(const std::vector<std::string>& names) {
    const int position = selection_ + 1;
    int inserted = 0;
    for (const auto& name : names) {
        if (full()) break;
        insertAt(position, name);
        ++inserted;
    }
    if (inserted > 0) select(selection_ + inserted);
    return inserted;
}

int FileList::addFromDialog(UiService& ui) {
    FileDialogSpec spec{LangString(186), "", {}, false};
    spec.filterIndex = 1; // "Graphic Files"
    return insertFilesAfterSelection(ui.openFiles(spec));
}

// An empty list of paths inserts nothing and returns 0.
int FileList::insertFilesAfterSelection(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> names;
    names.reserve(paths.size());
    for (const auto& path : paths)
        names.push_back(path.string());
    return insertAfterSelection(names);
}

void FileList::deleteSelected() {
    if (selection_ < 0) return;
    for (auto* array : arrays())
        array->erase(array->begin() + selection_);
    countChanged();
    // The selection keeps its index unless the last entry went. Deleting index 2 of three leaves 1
    // selected; deleting the only entry gives min(0, -1) = -1, so nothing is selected.
    select(std::min(selection_, count() - 1));
}

void FileList::moveUp() {
    if (selection_ <= 0) return;
    swapEntries(selection_, selection_ - 1);
    --selection_;
}

void FileList::moveDown() {
    if (selection_ < 0 || selection_ >= count() - 1) return;
    swapEntries(selection_, selection_ + 1);
    ++selection_;
}

void FileList::duplicate() {
    if (selection_ < 0 || full()) return;
    // The name is copied because the insert may reallocate the vector and leave a reference into
    // it dangling.
    const std::string name = at(selection_).name; // the insertion may move the entries
    insertAt(selection_ + 1, name);
    ++selection_;
}

void FileList::sort() {
    // The exchange sort as the program has always done it: not stable in general.
    const int n = count();
    for (int i = 0; i < n - 1; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // Entry i is swapped with every later entry that sorts before it, and the selection
            // index is moved through each swap. Because sortName() is compared, "/b/Alpha.tif"
            // sorts before "/a/zeta.tif".
            if (!lessIgnoringCase(sortName(at(j).name), sortName(at(i).name))) continue;
            swapEntries(i, j);
            if (selection_ == i)
                selection_ = j;
            else if (selection_ == j)
                selection_ = i;
        }
    }
}

void FileList::invert() {
    for (auto* array : arrays())
        std::reverse(array->begin(), array->end());
    // The selection is mirrored: index 0 of five entries becomes 4.
    if (selection_ >= 0) selection_ = count() - 1 - selection_;
}

void FileList::clear() {
    for (auto* array : arrays())
        array->clear();
    countChanged();
    selection_ = -1;
}

void FileList::insertNewImage() {
    // New Image needs a selection, while Insert Anim inserts at 0 without one.
    if (selection_ < 0) return;
    insertAfterSelection({LangString(204)});
}

void FileList::insertAnimation() {
    insertAfterSelection({LangString(205)});
}

// Looks the id up in kListCommands and calls the member function through its pointer. Add is not
// in the table, because it needs a UiService, so runCommand returns false for it.
bool FileList::runCommand(int id) {
    const auto found = std::find_if(std::begin(kListCommands), std::end(kListCommands),
                                    [id](const auto& command) { return command.first == id; });
    if (found == std::end(kListCommands)) return false;
    (this->*found->second)();
    return true;
}

std::vector<int> FileList::commandIds() {
    std::vector<int> found;
    for (const auto& command : kListCommands)
        found.push_back(command.first);
    return found;
}

bool FileList::firstOfImageSet(int index) const {
    // Index 0 counts as the first of a set even in an empty list. Any other index outside the list
    // gives false.
    return index == 0 || (index > 0 && index < count() && identifyKind(at(index - 1).name) == kKindSeparator);
}

// The rules depend only on the count and the selection, so they are read again after each command.
ListButtons FileList::buttons() const {
    const int c = count();
    const int s = selection_;
    ListButtons b;
    b.add = c < kMaxListEntries;
    b.remove = b.duplicate = b.fileInfo = b.clearAll = b.transparency = b.calcOutput = c > 0;
    b.up = c > 0 && s > 0;
    b.down = c > 0 && s < c - 1;
    b.sort = b.invert = b.process = c > 1;
    b.newImage = s >= 0 && c < kMaxListEntries;
    b.insertAnim = c < kMaxListEntries;
    return b;
}

std::vector<std::string> FileList::displayLines(bool backgroundFirst) const {
    std::vector<std::string> lines;
    lines.reserve(entries_->size());
    for (int i = 0; i < count(); ++i) {
        const std::string shown = displayName(at(i).name);
        // In 3D mode the first entry is shown with format 187 instead of its number.
        if (i == 0 && backgroundFirst)
            lines.push_back(LangFormat(187, {shown}));
        else
            lines.push_back(std::to_string(i + 1) + "\t" + shown);
    }
    return lines;
}

bool isListObjectName(const std::string& name) {
    const ImageKind kind = identifyKind(name);
    return kind == kKindSeparator || kind == kKindAnimation;
}

std::string sortName(const std::string& name) {
    if (isListObjectName(name)) return name;
    const std::size_t last = name.rfind(kSeparator);
    return last == std::string::npos ? name : name.substr(last + 1);
}

std::string displayName(const std::string& name) {
    if (isListObjectName(name) || characterCount(name) < kShortNameLimit) return name;
    // Tries each '/' from the left; the first tail shorter than 48 characters is the longest such
    // tail. For example, a 50-character name with '/' at 0 and 10 is shown as "..." plus its
    // 40-character tail from index 10.
    for (std::size_t at = name.find(kSeparator); at != std::string::npos;
         at = name.find(kSeparator, at + 1)) {
        if (characterCount(std::string_view(name).substr(at)) < kShortNameLimit)
            return "..." + name.substr(at);
    }
    // Reached when every tail from a '/' is 48 characters or longer; a long name without any '/'
    // is returned whole.
    const std::size_t last = name.rfind(kSeparator);
    return last == std::string::npos ? name : "..." + name.substr(last);
}

} // namespace lumivex
