// SPDX-License-Identifier: MIT
// The values a settings record read from a file may hold. A record is outside input
// (an options file, the head of a project): values no dialog can make are refused where
// they enter, so that the engine's arithmetic stays within its ranges.
#pragma once

#include "project/settings_record.h"

namespace lumivex {

/// Longest output width or height and largest parallax, in the record's unit: 10,000
/// (254 m in inches); no press or lens sheet comes near it.
inline constexpr double kMaxPrintLength = 10'000;
/// Highest line screen and resample resolution, per unit: 100,000 (the line screens
/// accepted by a run stop at 63 lpi, printers at a few thousand dpi).
inline constexpr double kMaxPerUnit = 100'000;
/// Most views of a 3D print and largest separator ratio: 1,000 (a lens holds a few dozen views).
inline constexpr int kMaxViewsOrRatio = 1'000;

/// True when every length, line screen, resolution and count of `settings` is a finite
/// number within the limits above (lengths and rates not negative, parallax either way,
/// barrier values finite). Checked on every record read from a file.
bool settingsValuesUsable(const SettingsRecord& settings);

} // namespace lumivex
