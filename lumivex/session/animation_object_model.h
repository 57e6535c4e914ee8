// SPDX-License-Identifier: MIT
// The model of the "3D Animation Object" dialog (166), without Qt: the frame list of one
// animation object with the commands of the main list (its masks and depth records kept
// in step by FileList's frame form), the enable rules of the buttons, and whether the
// person changed anything, so that the main window knows to refresh.
#pragma once

#include "session/file_list.h"

#include <string>
#include <vector>

namespace lumivex {

class UiService;

class AnimationObjectModel {
public:
    /// The frames of `animation`; `firstOfImageSet` when the object begins its image set
    /// (its frames are then backgrounds).
    AnimationObjectModel(ImageEntry& animation, bool firstOfImageSet);
    AnimationObjectModel(const AnimationObjectModel&) = delete;
    AnimationObjectModel& operator=(const AnimationObjectModel&) = delete;

    ImageEntry& animation() { return animation_; }
    bool firstOfImageSet() const { return firstOfImageSet_; }
    const FileList& frames() const { return frames_; }
    /// The lines of the frame list, "%d\t%s" from 1.
    std::vector<std::string> lines() const { return frames_.displayLines(false); }
    /// The selected frame, or null.
    ImageEntry* selectedFrame();
    /// True once a command changed the frames or their settings.
    bool changed() const { return changed_; }

    /// The enable rule of button `id` (the main dialog's numbers: ids::kAdd ...
    /// ids::kTransparency); false for a button the dialog does not have.
    bool enabled(int id) const;
    /// The buttons of the dialog that act on the frames, in the order they are shown.
    static std::vector<int> buttonIds();

    /// The person selected line `row` (-1: none).
    void select(int row) { frames_.select(row); }
    /// One of the frame commands: ids::kDelete, kUp, kDown, kDuplicate, kSort,
    /// kInvertOrder, kClearAll. False for another id or a disabled one.
    bool runCommand(int id);
    /// "&Add": several pictures through the open dialog, inserted after the selection;
    /// no more than 300 frames. Returns the number inserted.
    int addFrames(UiService& ui);
    /// The settings of the frames were edited in a dialog of their own (167).
    void framesEdited() { changed_ = true; }

private:
    ImageEntry& animation_;
    FileList frames_;
    bool firstOfImageSet_;
    bool changed_ = false;
};

} // namespace lumivex
