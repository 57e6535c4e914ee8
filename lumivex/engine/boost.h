// SPDX-License-Identifier: MIT
// Resolution boost: when the pictures carry more detail than one output column per
// view and lenticule can show, the person may multiply the columns per view
// (dialog 153, "Resolution Enhancement"). With separators the boost always holds
// whole groups of n picture columns plus their separator.
#pragma once

#include "engine/process_dialogs.h"
#include "io/image_entry.h"
#include "project/settings_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumivex {

class UiService;

/// Everything the boost depends on.
struct BoostInputs {
    bool separators = false;
    int separatorRatio = 1;  ///< n (forced to at least 1)
    int extraImageSets = 0;  ///< M: image sets minus 1 (0 for flip)
    int pictures = 0;        ///< N
    double lineScreen = 0.0; ///< L
    double width = 0.0;      ///< W
    double height = 0.0;     ///< H
    bool vertical = true;
    std::int64_t largestWidth = 0;  ///< m: widest picture or frame
    std::int64_t largestHeight = 0; ///< l: tallest picture or frame
};

/// Samples per view the output offers (f across, g down).
struct BoostSamples {
    std::int64_t across = 0;
    std::int64_t down = 0;
};

/// f and g: vertical strips f = floor(r x (M + 1) x L x W + 0.4999) and g = floor((M + 1) x
/// N x r x L x H + 0.4999); horizontal f = floor(N x r x L x W + 0.4999) and g = floor(r x
/// L x H + 0.4999), r = n with separators, else 1; at least 1 each.
BoostSamples boostSamples(const BoostInputs& inputs);

/// Highest boost level offered: max((m x 100 / f + 99) / 100, (l x 100 / g + 99) / 100).
int highestBoostLevel(const BoostInputs& inputs);

/// The lines of list box 1143: "No Boost", then one line per level 2 .. highest.
std::vector<std::string> boostChoiceList(const BoostInputs& inputs);

/// Dialog 153 for `inputs`: its lines, with the line of `storedLevel` (the level of the
/// last run) preselected when it is offered, else "No Boost".
BoostChoice boostChoice(const BoostInputs& inputs, int storedLevel);

/// B: asks through dialog 153 when the pictures are larger than the samples offered
/// (boostChoice() with `storedLevel`); Cancel means level 1. B = level x (n + 1) with
/// separators, else the level. `chosenLevel` receives the level.
int computeBoost(const BoostInputs& inputs, int storedLevel, ProcessDialogs& dialogs,
                 int* chosenLevel = nullptr);

/// The boost of a run on `list`: `inputs` (the mode's own fields set by the caller) get
/// L, W and H from `settings` and the widest and tallest picture of the list, frames of
/// animation objects included; then computeBoost with the level of the last run as the
/// stored level, and the level chosen is remembered in settings.lastBoost.
int boostForRun(BoostInputs inputs, const std::vector<ImageEntry>& list, SettingsRecord& settings,
                ProcessDialogs& dialogs);

} // namespace lumivex
