// SPDX-License-Identifier: MIT
// The values of the small option dialogs that the menu, Options, Process and the
// transparency dialogs open: "Alignment Mark Options" (158) and "Separator Options"
// (162). Each works on a plain copy taken from a settings record and stored back into
// one on OK, so the same dialog serves the defaults copy (Options) and the working
// copy (the menu, Process).
#pragma once

#include "project/settings_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumivex {

/// Sides of the mark sizes, in the order the settings record keeps them.
enum MarkSide : int { kMarkLeft = 0, kMarkRight = 1, kMarkTop = 2, kMarkBottom = 3 };

/// What dialog 158 edits.
struct MarkOptions {
    bool enabled = false;                ///< 1114 "&Alignment Marks"
    std::array<std::uint8_t, 4> sizes{}; ///< by MarkSide: index 0 .. 7 into kMarkSizes, kMarkSizeNone
    int blackness = 50;                  ///< slider 1291, percent
    bool operator==(const MarkOptions&) const = default;
};

/// The range of the blackness slider and its tick interval.
inline constexpr int kMinBlackness = 1;
inline constexpr int kMaxBlackness = 50;
inline constexpr int kBlacknessTick = 10;

/// The mark options of `settings`. A stored blackness of 0 (the engine draws it as 50)
/// reads as 50, others are held to the slider's range; a size index beyond 8 reads as
/// none.
MarkOptions markOptionsOf(const SettingsRecord& settings);
/// Stores `options` into `settings`.
void storeMarkOptions(const MarkOptions& options, SettingsRecord& settings);

/// The lines of a mark-size combo box: "None", then the sizes 0.25 ... 4.00 with
/// string 114 (inches) or string 912 (cm).
std::vector<std::string> markSizeLines(bool centimetres);
/// The combo line of a stored size index (none is line 0, index i is line i + 1).
int markSizeLine(std::uint8_t index);
/// The stored size index of a combo line.
std::uint8_t markSizeIndex(int line);
/// What 1292 shows for a blackness: "min" (string 913) for the lowest, else "%d%".
std::string blacknessText(int percent);

/// What dialog 162 edits.
struct SeparatorOptions {
    int ratio = 2;                ///< 1180: n
    bool averageAdjacent = false; ///< 1181 "&Average Adjacent Images", else 1127 "&Fixed Color:"
    std::uint32_t rgb = 0x7F7F7F; ///< the fixed colour of RGB pictures (1183, swatch 1185)
    std::uint32_t cmyk = 0;       ///< the fixed colour of CMYK pictures, packed (1066, dialog 151)
    bool operator==(const SeparatorOptions&) const = default;
};

/// The range of the separator ratio.
inline constexpr int kMinSeparatorRatio = 1;
inline constexpr int kMaxSeparatorRatio = 99;

/// The separator options of `settings`, the ratio held to its range (the engine takes
/// a stored 0 as 1).
SeparatorOptions separatorOptionsOf(const SettingsRecord& settings);
/// Stores `options` into `settings` (the type as 1 average, 0 fixed colour).
void storeSeparatorOptions(const SeparatorOptions& options, SettingsRecord& settings);
/// What 1184 shows: "(separator ratio 1:%d)".
std::string separatorRatioText(int ratio);

} // namespace lumivex
