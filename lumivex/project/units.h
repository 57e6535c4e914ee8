// SPDX-License-Identifier: MIT
// Switching the unit of the settings between inches and centimetres, asking first
// whether the values should follow.
#pragma once

#include "project/settings_record.h"

namespace lumivex {

class UiService;

/// Changes the unit of `settings` to `newUnit`. A real change asks (title 61, Yes/No)
/// message 62 when going to cm, and 67 (barrier mode) or 68 when going back to
/// inches; Yes converts the values (changeUnit with adjust). Returns true when the
/// values were converted.
bool changeUnitAsking(SettingsRecord& settings, std::uint8_t newUnit, UiService& ui);

} // namespace lumivex
