// SPDX-License-Identifier: MIT
#include "session/animation_object_model.h"

#include "session/control_ids.h"

#include <algorithm>
#include <iterator>

namespace lumivex {
namespace {

// The frame commands: the main list's, without the separators and objects that only the
// main list holds.
constexpr int kFrameCommands[] = {ids::kDelete, ids::kUp,          ids::kDown,    ids::kDuplicate,
                                  ids::kSort,   ids::kInvertOrder, ids::kClearAll};

// Every button of the dialog that acts on the frames.
constexpr int kButtons[] = {ids::kAdd,       ids::kDelete,      ids::kUp,          ids::kDown,
                            ids::kDuplicate, ids::kSort,        ids::kInvertOrder, ids::kFileInfo,
                            ids::kClearAll,  ids::kTransparency};

// A linear search over a short fixed id table; table order matters only to buttonIds().
template <std::size_t N> bool contains(const int (&ids)[N], int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

} // namespace

// frames_ is built from the same entry that animation_ refers to, so the caller's ImageEntry must
// outlive the model.
AnimationObjectModel::AnimationObjectModel(ImageEntry& animation, bool firstOfImageSet)
    : animation_(animation), frames_(FileList::framesOf(animation)), firstOfImageSet_(firstOfImageSet) {}

ImageEntry* AnimationObjectModel::selectedFrame() {
    // The frame list's rows index animation_.layers directly, and a negative selection means none.
    const int s = frames_.selection();
    return s < 0 ? nullptr : &animation_.layers[s];
}

bool AnimationObjectModel::enabled(int id) const {
    // An id outside kButtons is false without asking FileList, and a rule that gives no value also
    // counts as disabled.
    return contains(kButtons, id) && frames_.buttons().rule(id).value_or(false);
}

std::vector<int> AnimationObjectModel::buttonIds() {
    return {std::begin(kButtons), std::end(kButtons)};
}

bool AnimationObjectModel::runCommand(int id) {
    // There are three gates, in this order: the id is a frame command (kAdd, kFileInfo and
    // kTransparency are buttons but not commands here), the id is enabled, and FileList runs it. A
    // refused command leaves changed_ as it was.
    if (!contains(kFrameCommands, id) || !enabled(id) || !frames_.runCommand(id)) return false;
    changed_ = true;
    return true;
}

int AnimationObjectModel::addFrames(UiService& ui) {
    if (!enabled(ids::kAdd)) return 0;
    const int inserted = frames_.addFromDialog(ui);
    // A cancelled or empty dialog inserts 0 frames and leaves changed_ unset, so the main window
    // is not asked to refresh.
    if (inserted > 0) changed_ = true;
    return inserted;
}

} // namespace lumivex
