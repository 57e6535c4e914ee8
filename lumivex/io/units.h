// SPDX-License-Identifier: MIT
// Length units: lengths in inches or centimetres, per-unit values per inch or per cm.
#pragma once

namespace lumivex {

/// Inches in one centimetre (per-inch value x this = per-cm value).
inline constexpr double kInchPerCm = 0.39370078740157477;
/// Centimetres in one inch.
inline constexpr double kCmPerInch = 2.54;

} // namespace lumivex
