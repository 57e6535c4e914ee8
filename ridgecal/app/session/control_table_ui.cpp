// SPDX-License-Identifier: MIT
#include "control_table_ui.h"

#include "control_ids.h"

namespace ridgecal {
namespace {

// The return type is that of `fallback`, so each getter's default value also fixes its return
// type.
template <class Map, class Value> Value valueOr(const Map& map, int control, Value fallback) {
    const auto found = map.find(control);
    return found == map.end() ? fallback : found->second;
}

// Radio buttons that exclude each other: checking one clears its partner.
int radioPartner(int control) {
    switch (control) {
    case ids::kWhiteRadio:
        return ids::kGreenRadio;
    case ids::kGreenRadio:
        return ids::kWhiteRadio;
    case ids::kThinRadio:
        return ids::kThickRadio;
    case ids::kThickRadio:
        return ids::kThinRadio;
    case ids::kBilinearRadio:
        return ids::kByNeighborRadio;
    case ids::kByNeighborRadio:
        return ids::kBilinearRadio;
    default:
        return 0;
    }
}

} // namespace

std::string ControlTableUi::editText(int control) const {
    return valueOr(edits_, control, std::string());
}
int ControlTableUi::listPosition(int control) const {
    // Returns -1 for a list never set, which the session's listPositionOrFirst reads as the first
    // entry.
    return valueOr(lists_, control, -1);
}
bool ControlTableUi::isChecked(int control) const {
    return valueOr(checked_, control, false);
}
bool ControlTableUi::isEnabled(int control) const {
    // A control counts as enabled until it is explicitly disabled.
    return valueOr(enabled_, control, true);
}
ColourValue ControlTableUi::swatchColour(int control) const {
    return valueOr(swatches_, control, ColourValue{0});
}
int ControlTableUi::shownBitmap(int control) const {
    return valueOr(bitmaps_, control, 0);
}

// Only checking a button clears its partner. For example, setChecked(1007, true) also sets 1008 to
// false. Unchecking leaves the partner unchanged, and a control with no partner (partner 0)
// affects nothing else.
void ControlTableUi::setChecked(int control, bool checked) {
    checked_[control] = checked;
    if (checked)
        if (const int partner = radioPartner(control)) checked_[partner] = false;
}

void HeadlessUi::message(const std::string& text) {
    // The count decides the exit status of the headless run.
    ++messages_;
    errors_ << text << '\n';
}

} // namespace ridgecal
