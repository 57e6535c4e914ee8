// SPDX-License-Identifier: MIT
#include "project/units.h"

#include "io/language.h"
#include "io/ui_service.h"

namespace lumivex {

// Going to centimetres asks message 62; going to any other unit asks 67 in barrier mode and 68
// otherwise.
bool changeUnitAsking(SettingsRecord& settings, std::uint8_t newUnit, UiService& ui) {
    if (newUnit == settings.unit) return false;
    const int question = newUnit == kUnitCm ? 62 : settings.isBarrier() ? 67 : 68;
    const bool adjust = ui.ask(LangString(question), LangString(61), Icon::Question, Buttons::YesNo,
                               Answer::Yes) == Answer::Yes;
    // The unit changes whatever the answer, and only the values' conversion follows the Yes.
    changeUnit(settings, newUnit, adjust);
    return adjust;
}

} // namespace lumivex
