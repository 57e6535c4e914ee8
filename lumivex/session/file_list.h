// SPDX-License-Identifier: MIT
// The file list behind list box 1000 (and behind the frame list of an animation
// object): its commands, the selection each command leaves, the enable rules of the
// buttons and the lines the list box shows. Without Qt; the dialogs only wire to it.
#pragma once

#include "io/image_entry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumivex {

class UiService;

/// Whether the buttons of a file list are enabled, with c the count and s the selection.
struct ListButtons {
    bool add = false;          ///< c < 300
    bool remove = false;       ///< "D&elete": c > 0
    bool up = false;           ///< c > 0 and s > 0
    bool down = false;         ///< c > 0 and s < c - 1
    bool duplicate = false;    ///< c > 0
    bool sort = false;         ///< c > 1
    bool invert = false;       ///< c > 1
    bool fileInfo = false;     ///< c > 0
    bool clearAll = false;     ///< c > 0
    bool newImage = false;     ///< an entry is selected and c < 300
    bool insertAnim = false;   ///< c < 300
    bool transparency = false; ///< c > 0
    bool process = false;      ///< c > 1
    bool calcOutput = false;   ///< "&Calc Output...": c > 0
    bool operator==(const ListButtons&) const = default;
    /// The rule of control `id` of dialog 102 (the same number in the frame dialog), or
    /// nothing for a control without one.
    std::optional<bool> rule(int id) const;
};

/// The commands of a file list over entries held elsewhere. Every command that adds stops
/// at kMaxListEntries; a command that needs a selected entry does nothing without one.
/// The frame list of an animation object keeps its mask and depth records in step with
/// the frames and its frame count equal to their number.
class FileList {
public:
    /// The main file list over `entries`; nothing selected.
    explicit FileList(std::vector<ImageEntry>& entries);
    /// The frames of `animation`, with its masks, depth records and frame count in step.
    static FileList framesOf(ImageEntry& animation);

    int count() const { return static_cast<int>(entries_->size()); }
    /// The selected entry, -1 when none.
    int selection() const { return selection_; }
    /// Selects `index`; a number outside the list selects nothing.
    void select(int index);
    const ImageEntry& at(int index) const { return (*entries_)[index]; }

    /// Inserts `names` one after the other directly after the selected entry (at 0 when
    /// none), so that they end in reverse order; stops when the list is full. The
    /// selection moves to the selected position plus the number inserted, which is
    /// returned.
    int insertAfterSelection(const std::vector<std::string>& names);
    /// The same for files, named by their paths.
    int insertFilesAfterSelection(const std::vector<std::filesystem::path>& paths);
    /// "&Add": the open dialog (filter 186 showing "Graphic Files", several files), the
    /// files inserted after the selection. Returns the number inserted.
    int addFromDialog(UiService& ui);
    /// "D&elete": the selection stays at its index, or moves to the new last entry.
    void deleteSelected();
    /// "&Up" and "&Down": the selected entry swaps with its neighbour; the selection follows.
    void moveUp();
    void moveDown();
    /// "Dup&licate": a new entry of the selected one's name (nothing else copied) after it.
    void duplicate();
    /// "S&ort": exchange sort by sortName() without regard to case; the selection follows
    /// its entry.
    void sort();
    /// "&Invert Order": the entries reversed, the selection mirrored.
    void invert();
    /// "&Clear All": every entry freed and removed.
    void clear();
    /// "&New Image" and "Insert Anim": a separator (string 204) or an animation object
    /// (string 205) inserted after the selection and selected.
    void insertNewImage();
    void insertAnimation();
    /// Runs the command of button `id` (one of commandIds()); false for another id.
    bool runCommand(int id);
    /// The buttons whose command runCommand() runs: Delete, Up, Down, Duplicate, Sort,
    /// Invert Order, Clear All, New Image and Insert Anim.
    static std::vector<int> commandIds();
    /// Whether entry `index` begins an image set: the first entry, or one after a separator.
    bool firstOfImageSet(int index) const;

    ListButtons buttons() const;
    /// One line per entry, "%d\t%s" with the number from 1 and displayName(); with
    /// `backgroundFirst` (3D mode) the first line is string 187 ("back\t%s").
    std::vector<std::string> displayLines(bool backgroundFirst) const;

private:
    FileList(std::vector<ImageEntry>& entries, std::vector<ImageEntry>* masks,
             std::vector<ImageEntry>* depths, std::int32_t* frameCount);
    // The arrays that change together: the entries, then the masks and depths of frames.
    std::vector<std::vector<ImageEntry>*> arrays() const;
    bool full() const { return count() >= kMaxListEntries; }
    void insertAt(int position, const std::string& name);
    void swapEntries(int a, int b);
    void countChanged();

    std::vector<ImageEntry>* entries_;
    std::vector<ImageEntry>* masks_ = nullptr;
    std::vector<ImageEntry>* depths_ = nullptr;
    std::int32_t* frameCount_ = nullptr;
    int selection_ = -1;
};

/// True for the names that are not files: separators ('*') and animation objects ("///").
bool isListObjectName(const std::string& name);
/// What Sort compares: the name after the last '/', or the whole text of a separator or
/// an animation object.
std::string sortName(const std::string& name);
/// The name as the list box shows it: whole below 48 characters (and for separators and
/// animation objects), else "..." and the longest tail shorter than 48 characters that
/// starts at a '/' (the tail from the last '/' when every one is longer).
std::string displayName(const std::string& name);

} // namespace lumivex
