// SPDX-License-Identifier: MIT
#include "project/settings_check.h"

#include <cmath>

namespace lumivex {
namespace {

// NaN and both infinities fail isfinite, so they are refused along with out-of-range values; the
// bounds are inclusive, so 10,000 passes and 10,000.001 does not.
bool within(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

} // namespace

// The integer counts need only range checks. The two barrier values are only required to be
// finite: any finite offset or transparency passes.
bool settingsValuesUsable(const SettingsRecord& s) {
    return within(s.outputWidth, 0, kMaxPrintLength) && within(s.outputHeight, 0, kMaxPrintLength) &&
           within(s.lineScreen, 0, kMaxPerUnit) && within(s.lineScreenRows, 0, kMaxPerUnit) &&
           within(s.parallaxForward, -kMaxPrintLength, kMaxPrintLength) &&
           within(s.parallaxRear, -kMaxPrintLength, kMaxPrintLength) &&
           within(s.resampleResolution, 0, kMaxPerUnit) && std::isfinite(s.barrierOffsetPercent) &&
           std::isfinite(s.barrierTransparency) && s.viewCount >= 0 && s.viewCount <= kMaxViewsOrRatio &&
           s.separatorRatio >= 0 && s.separatorRatio <= kMaxViewsOrRatio;
}

} // namespace lumivex
