// SPDX-License-Identifier: MIT
// The model of the File Transparency Options dialog (150) and its animation twin (167,
// the same dialog on the frames of one object), without Qt. It edits the per-layer
// settings of the entries in place: the transparency mode and its flags, the key colour,
// the depth mode, the depth typed in percent or as a parallax length, the zero lock and
// the scaled depth. It keeps a copy of every layer's settings from the moment it opened,
// so that Cancel puts them back.
#pragma once

#include "io/image_entry.h"
#include "project/settings_record.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lumivex {

/// Controls of dialogs 150 and 167 by number.
namespace transparency_ids {
inline constexpr int kDialog = 150;
inline constexpr int kAnimationDialog = 167;
inline constexpr int kFiles = 1000;
inline constexpr int kMaskMode = 1124;
inline constexpr int kAlphaMode = 1122;
inline constexpr int kFixedColorMode = 1125;
inline constexpr int kChooseColor = 1127;
inline constexpr int kSwatch = 1154;
inline constexpr int kVariation = 1126;
inline constexpr int kVariableTransparency = 1114;
inline constexpr int kInvert = 1053;
inline constexpr int kVariableDepth = 1196;
inline constexpr int kDepth = 1014;
inline constexpr int kDepthSpin = 1136;
inline constexpr int kParallax = 1201;
inline constexpr int kZeroLock = 1206;
inline constexpr int kScaledDepth = 1205;
inline constexpr int kScaledForward = 1208;
inline constexpr int kScaledForwardSpin = 1138;
inline constexpr int kScaledBack = 1207;
inline constexpr int kScaledBackSpin = 1137;
inline constexpr int kRangeHigh = 1110;
inline constexpr int kRangeLow = 1111;
inline constexpr int kMoveAnywhere = 1199; ///< hidden in 167
inline constexpr int kEquallySpace = 1155;
} // namespace transparency_ids

/// The settings of one layer that the dialog edits (what Cancel puts back).
struct LayerSettings {
    std::int32_t transparencyMode = 0;
    std::uint32_t keyColor = 0;
    std::int32_t variation = 0;
    std::int32_t variableTransparency = 0;
    std::int32_t invertTransparency = 0;
    std::int32_t depthMode = 0;
    std::int32_t depthEdited = 0;
    std::int32_t depth = 0;
    std::int32_t rangeLow = 0;
    std::int32_t rangeHigh = 0;
    std::int32_t zeroLock = 0;
    std::int32_t scaledDepth = 0;
    std::int32_t scaledDepthBack = 0;
    std::int32_t scaledDepthForward = 0;

    /// The settings `layer` holds now.
    static LayerSettings of(const ImageEntry& layer);
    /// Puts these settings into `layer`.
    void applyTo(ImageEntry& layer) const;
    bool operator==(const LayerSettings&) const = default;
};

class TransparencyModel {
public:
    /// Runs Prepare layers again on the whole list (after the move-anywhere choice and the
    /// equal spacing); returns 1 when it stopped after a message.
    using PrepareLayers = std::function<int()>;

    /// The dialog on `layers` (the file list for 150, an object's frames for 167); the
    /// parallax values, the unit and the move-anywhere choice come from `settings`.
    /// Prepare layers has already run on `layers`; the first entry is selected.
    TransparencyModel(std::vector<ImageEntry>& layers, SettingsRecord& settings, PrepareLayers prepare,
                      bool animationFrames = false);

    /// 150, or 167 on the frames of an animation object.
    int dialog() const;
    /// 167 on the frames of an object that opens its image set: the frames are its
    /// background, so nothing shows through them and the transparency controls (modes,
    /// key colour, variation, variable transparency, invert) are disabled.
    void setBackgroundFrames(bool background) { backgroundFrames_ = background; }
    /// The layers (or frames) the dialog lists.
    const std::vector<ImageEntry>& layers() const { return layers_; }
    /// The lines of list 1000, as the main list shows them: the first layer of 150 is
    /// the background ("back"), the frames of 167 are numbered.
    std::vector<std::string> lines() const;
    /// The list entry whose settings the controls show (-1 with an empty list).
    int selected() const { return selected_; }
    void select(int index);

    /// Enable rules of the selected layer: mask mode only with a mask companion, alpha
    /// mode only with an extra channel; invert not in fixed-colour mode; variable depth
    /// only with a depth map; scaled depth only with variable depth. A separator
    /// disables every control of the layer, an animation object its transparency and
    /// depth controls (its frames are edited in 167).
    bool enabled(int control) const;
    /// Whether a check box is set or a mode is the chosen one.
    bool checked(int control) const;
    /// Sets a check box or chooses a mode (`on` false does nothing for a mode). Mask mode
    /// switches variable transparency off when the mask is not 8 bits, fixed colour
    /// always; "Allow layers to move anywhere" re-runs Prepare layers.
    void setChecked(int control, bool on);

    /// The text of the depth, parallax, scaled forward and back edits (as typed, or as
    /// the stored value shows), and of the range statics ("-NA-" for a separator).
    std::string text(int control) const;
    /// The person typed in an edit: a number is stored at once, clamped to what the layer
    /// may take, and marks the depth as set by the person; other text is kept as it is.
    void setText(int control, std::string text);
    /// A spin box stepped the value by `tenths` tenths of a percent.
    void step(int control, int tenths);

    /// Key colour of the selected layer, and whether it is chosen as CMYK (dialog 151)
    /// rather than with the RGB chooser.
    std::uint32_t keyColor() const;
    bool keyColorIsCmyk() const;
    void setKeyColor(std::uint32_t color);

    /// "Equally Space All Images": forgets every depth the person set and re-runs Prepare
    /// layers.
    void equallySpace();

    /// Cancel: every layer (and frame) gets back the settings it had when the dialog
    /// opened, and the move-anywhere choice too.
    void cancel();
    /// The frames of entry `index` were edited in their own dialog (166), whose commands
    /// take effect at once and may add, remove or reorder them: Cancel leaves those frames
    /// as they are now, rather than give old settings to frames that moved.
    void keepFramesOf(int index);

private:
    ImageEntry* layer();
    const ImageEntry* layer() const;
    bool isObjectOrSeparator() const;
    bool freeRange(const ImageEntry& l) const;
    void storeDepth(int control, int tenths);
    void applyTypedText(int control);
    int storedTenths(int control) const;
    void forgetTyped();

    std::vector<ImageEntry>& layers_;
    SettingsRecord& settings_;
    PrepareLayers prepare_;
    bool animationFrames_;
    bool backgroundFrames_ = false;
    int selected_ = -1;
    std::map<int, std::string> typed_; ///< edits of the selected layer not yet shown again
    std::vector<LayerSettings> opened_;
    std::vector<std::vector<LayerSettings>> openedFrames_;
    std::uint8_t openedMoveAnywhere_ = 0;
};

} // namespace lumivex
