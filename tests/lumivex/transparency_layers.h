// SPDX-License-Identifier: MIT
// What the tests of the transparency dialog and of its model share: companions of a
// chosen depth, settings with a parallax, and the controls of one layer.
#pragma once

#include "io/image_entry.h"
#include "project/settings_record.h"
#include "session/transparency_model.h"

#include <memory>
#include <vector>

namespace lumivex::testing {

/// A mask or depth-map companion of `bits` bits.
inline std::unique_ptr<ImageEntry> companion(int bits) {
    auto entry = std::make_unique<ImageEntry>("c.tif");
    entry->bits = bits;
    return entry;
}

/// Default settings with 0.2 forward and 0.1 rear parallax, layers kept in their range.
inline SettingsRecord parallaxSettings() {
    SettingsRecord s = SettingsRecord::defaults();
    s.parallaxForward = 0.2;
    s.parallaxRear = 0.1;
    s.layersMoveAnywhere = 0;
    return s;
}

/// The controls that follow the selected layer, in the order enable tables list them.
inline const std::vector<int> kLayerControls = {transparency_ids::kMaskMode,
                                                transparency_ids::kAlphaMode,
                                                transparency_ids::kFixedColorMode,
                                                transparency_ids::kChooseColor,
                                                transparency_ids::kSwatch,
                                                transparency_ids::kVariation,
                                                transparency_ids::kVariableTransparency,
                                                transparency_ids::kInvert,
                                                transparency_ids::kVariableDepth,
                                                transparency_ids::kDepth,
                                                transparency_ids::kDepthSpin,
                                                transparency_ids::kParallax,
                                                transparency_ids::kZeroLock,
                                                transparency_ids::kScaledDepth,
                                                transparency_ids::kScaledForward,
                                                transparency_ids::kScaledBack};

} // namespace lumivex::testing
