// SPDX-License-Identifier: MIT
// "Cannot Find File!" (dialog 187): asked while a project loads and one of its pictures
// is missing. The name stands in 1011; one button per action of the choice.
#pragma once

#include <optional>

class QWidget;

namespace lumivex {

struct ChoiceSpec;

/// Shows dialog 187 for `choice` (title, the missing name as its text, one button per
/// option named by choice.optionControls) over `parent`. Returns the index of the option
/// clicked; nullopt when the dialog was closed.
std::optional<int> askMissingFile(const ChoiceSpec& choice, QWidget* parent);

} // namespace lumivex
