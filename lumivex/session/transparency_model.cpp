// SPDX-License-Identifier: MIT
// The File Transparency Options model: enable rules, mode switches, depth edits and Cancel.
#include "session/transparency_model.h"

#include "engine/depth.h"
#include "engine/layers.h"
#include "io/language.h"
#include "io/number_text.h"
#include "io/picture_format.h"
#include "session/file_list.h"

#include <utility>

namespace lumivex {

using namespace transparency_ids;

namespace {

// The stored values of a layer's transparency mode (mask, alpha, fixed colour) and of its depth
// mode (fixed, variable). checked() compares ImageEntry fields with them, and setChecked() writes
// them.
inline constexpr std::int32_t kModeMask = 1;
inline constexpr std::int32_t kModeAlpha = 2;
inline constexpr std::int32_t kModeFixedColor = 3;
inline constexpr std::int32_t kDepthFixed = 1;
inline constexpr std::int32_t kDepthVariable = 2;
// Text 900, shown for what a separator has not got.
inline constexpr int kNotApplicableText = 900;

// These are the controls that setBackgroundFrames(true) disables in enabled(): the three modes,
// the colour button and swatch, variation, variable transparency and invert. The depth controls
// stay governed by the per-layer rules.
bool isTransparencyControl(int control) {
    switch (control) {
    case kMaskMode:
    case kAlphaMode:
    case kFixedColorMode:
    case kChooseColor:
    case kSwatch:
    case kVariation:
    case kVariableTransparency:
    case kInvert:
        return true;
    default:
        return false;
    }
}

// setText() accepts text only for these four edits. For any other control, text() returns an empty
// string apart from the two range statics.
bool isDepthEdit(int control) {
    return control == kDepth || control == kParallax || control == kScaledForward || control == kScaledBack;
}

// The edit a spin box steps.
int editOfSpin(int spin) {
    // Any control that is not one of the three spins yields 0, and step() then does nothing. The
    // parallax edit has no spin.
    switch (spin) {
    case kDepthSpin:
        return kDepth;
    case kScaledForwardSpin:
        return kScaledForward;
    case kScaledBackSpin:
        return kScaledBack;
    default:
        return 0;
    }
}

} // namespace

// This is aggregate initialisation in the declaration order of LayerSettings. A field added there
// must also be added in the same place here and assigned in applyTo(), or Cancel would not put it
// back.
LayerSettings LayerSettings::of(const ImageEntry& layer) {
    return {layer.transparencyMode,   layer.keyColor,          layer.variation,   layer.variableTransparency,
            layer.invertTransparency, layer.depthMode,         layer.depthEdited, layer.depth,
            layer.rangeLow,           layer.rangeHigh,         layer.zeroLock,    layer.scaledDepth,
            layer.scaledDepthBack,    layer.scaledDepthForward};
}

void LayerSettings::applyTo(ImageEntry& layer) const {
    layer.transparencyMode = transparencyMode;
    layer.keyColor = keyColor;
    layer.variation = variation;
    layer.variableTransparency = variableTransparency;
    layer.invertTransparency = invertTransparency;
    layer.depthMode = depthMode;
    layer.depthEdited = depthEdited;
    layer.depth = depth;
    layer.rangeLow = rangeLow;
    layer.rangeHigh = rangeHigh;
    layer.zeroLock = zeroLock;
    layer.scaledDepth = scaledDepth;
    layer.scaledDepthBack = scaledDepthBack;
    layer.scaledDepthForward = scaledDepthForward;
}

// The constructor takes a snapshot of every entry and of each frame in its layers, so that
// cancel() can restore both. The move-anywhere choice is kept as well. With an empty list,
// selected_ stays -1 and layer() returns null.
TransparencyModel::TransparencyModel(std::vector<ImageEntry>& layers, SettingsRecord& settings,
                                     PrepareLayers prepare, bool animationFrames)
    : layers_(layers), settings_(settings), prepare_(std::move(prepare)), animationFrames_(animationFrames),
      openedMoveAnywhere_(settings.layersMoveAnywhere) {
    for (const ImageEntry& entry : layers_) {
        opened_.push_back(LayerSettings::of(entry));
        std::vector<LayerSettings> frames;
        for (const ImageEntry& frame : entry.layers)
            frames.push_back(LayerSettings::of(frame));
        openedFrames_.push_back(std::move(frames));
    }
    if (!layers_.empty()) selected_ = 0;
}

int TransparencyModel::dialog() const {
    return animationFrames_ ? kAnimationDialog : kDialog;
}

std::vector<std::string> TransparencyModel::lines() const {
    return FileList(layers_).displayLines(!animationFrames_);
}

// An index outside the list is ignored, and the current selection stays. Typed texts belong to the
// layer being left, so they are dropped and the edits show the new layer's stored values.
void TransparencyModel::select(int index) {
    if (index < 0 || index >= static_cast<int>(layers_.size())) return;
    selected_ = index;
    forgetTyped();
}

// This returns null only while nothing is selected. Callers that dereference it without a check
// rely on enabled() having passed, and enabled() refuses those controls when there is no layer.
ImageEntry* TransparencyModel::layer() {
    return selected_ < 0 ? nullptr : &layers_[static_cast<std::size_t>(selected_)];
}

const ImageEntry* TransparencyModel::layer() const {
    return selected_ < 0 ? nullptr : &layers_[static_cast<std::size_t>(selected_)];
}

// A missing layer counts too, so every per-layer control is disabled while nothing is selected.
bool TransparencyModel::isObjectOrSeparator() const {
    const ImageEntry* l = layer();
    return l == nullptr || l->kind == kKindSeparator || l->kind == kKindAnimation;
}

// Only a variable-depth layer is held between the fixed layers around it; a fixed layer
// may be typed anywhere (Prepare layers keeps it between its neighbours later), so a
// range left zeroed or from an earlier variable depth cannot pin it.
bool TransparencyModel::freeRange(const ImageEntry& l) const {
    return settings_.layersMoveAnywhere != 0 || l.depthMode != kDepthVariable;
}

// The order of the tests matters. The list and Equally Space are always usable, and move-anywhere
// depends only on the dialog. Next, no layer, a separator or an animation object disables the
// rest. Background frames then disable only the transparency controls, and the per-layer rules
// come last. The depth, parallax and zero-lock controls fall to the default and stay enabled.
bool TransparencyModel::enabled(int control) const {
    if (control == kFiles || control == kEquallySpace) return true;
    if (control == kMoveAnywhere) return !animationFrames_;
    if (isObjectOrSeparator()) return false;
    if (backgroundFrames_ && isTransparencyControl(control)) return false;
    const ImageEntry& l = *layer();
    const bool fixedColor = l.transparencyMode == kModeFixedColor;
    const bool variableDepth = l.depthMode == kDepthVariable;
    switch (control) {
    case kMaskMode:
        return l.mask != nullptr;
    case kAlphaMode:
        return l.extraChannel != 0;
    case kVariableTransparency:
        // A weight needs an 8-bit mask or the alpha byte: the switches that turn it off
        // would be undone at once otherwise.
        return !fixedColor && !(l.transparencyMode == kModeMask && (!l.mask || l.mask->bits != 8));
    // Invert is refused only in fixed-colour mode. Mask and alpha both allow it.
    case kInvert:
        return !fixedColor;
    case kVariableDepth:
        return l.depthMap != nullptr;
    case kScaledDepth:
        return variableDepth;
    case kScaledForward:
    case kScaledForwardSpin:
    case kScaledBack:
    case kScaledBackSpin:
        // For example, scaled forward is enabled only when depthMode is variable (2) and the
        // scaled-depth box is set.
        return variableDepth && l.scaledDepth != 0;
    default:
        return true;
    }
}

// Move-anywhere reads the shared settings even with no layer. Every other control reads unchecked
// when there is no layer or when it is not a check box or mode.
bool TransparencyModel::checked(int control) const {
    if (control == kMoveAnywhere) return settings_.layersMoveAnywhere != 0;
    const ImageEntry* l = layer();
    if (l == nullptr) return false;
    switch (control) {
    case kMaskMode:
        return l->transparencyMode == kModeMask;
    case kAlphaMode:
        return l->transparencyMode == kModeAlpha;
    case kFixedColorMode:
        return l->transparencyMode == kModeFixedColor;
    case kVariation:
        return l->variation != 0;
    case kVariableTransparency:
        return l->variableTransparency != 0;
    case kInvert:
        return l->invertTransparency != 0;
    case kVariableDepth:
        return l->depthMode == kDepthVariable;
    case kZeroLock:
        return l->zeroLock != 0;
    case kScaledDepth:
        return l->scaledDepth != 0;
    default:
        return false;
    }
}

// Move-anywhere is a list-wide setting. It re-runs Prepare layers when a hook was given, and it
// drops typed texts because the stored depths may have moved. Every other control must pass
// enabled(), which also guarantees that a layer exists before it is dereferenced.
void TransparencyModel::setChecked(int control, bool on) {
    if (control == kMoveAnywhere) {
        if (animationFrames_) return;
        settings_.layersMoveAnywhere = on ? 1 : 0;
        if (prepare_) prepare_();
        forgetTyped();
        return;
    }
    if (!enabled(control)) return;
    ImageEntry& l = *layer();
    const std::int32_t flag = on ? 1 : 0;
    switch (control) {
    case kMaskMode:
        if (!on) return;
        l.transparencyMode = kModeMask;
        // enabled() let mask mode through only with a mask, so mask is non-null here. A mask that
        // is not 8 bits cannot carry a weight, which matches the variable-transparency enable
        // rule.
        if (l.mask->bits != 8) l.variableTransparency = 0;
        break;
    case kAlphaMode:
        if (on) l.transparencyMode = kModeAlpha;
        break;
    case kFixedColorMode:
        if (!on) return;
        l.transparencyMode = kModeFixedColor;
        l.variableTransparency = 0;
        break;
    case kVariation:
        l.variation = flag;
        break;
    case kVariableTransparency:
        l.variableTransparency = flag;
        break;
    case kInvert:
        l.invertTransparency = flag;
        break;
    case kVariableDepth:
        l.depthMode = on ? kDepthVariable : kDepthFixed;
        // The range belonged to the variable depth; a fixed layer starts from the whole depth.
        if (!on) {
            l.rangeLow = 0;
            l.rangeHigh = kMaxLayerDepth;
        }
        // Typed texts are dropped so that the edits and range statics show the stored values under
        // the new mode.
        forgetTyped();
        break;
    case kZeroLock:
        l.zeroLock = flag;
        // Releasing the zero lock stores the depth text still typed, but only if there is one and
        // it reads as a number.
        if (!on) applyTypedText(kDepth);
        break;
    case kScaledDepth:
        l.scaledDepth = flag;
        break;
    default:
        break;
    }
}

// The depth edit, the parallax edit and any other control all read the layer's depth. The parallax
// therefore has no stored value of its own and is derived from the depth.
int TransparencyModel::storedTenths(int control) const {
    const ImageEntry& l = *layer();
    switch (control) {
    case kScaledForward:
        return l.scaledDepthForward;
    case kScaledBack:
        return l.scaledDepthBack;
    default:
        return l.depth;
    }
}

// When the range is free, the range statics show 0 to kMaxLayerDepth; otherwise they show the
// layer's range. Parallax example: with forward 2, rear 3 and a depth of kMaxLayerDepth/2, the
// result is 5/2 - 3 = -0.5. A depth of 0 gives -3, and kMaxLayerDepth gives +2.
std::string TransparencyModel::text(int control) const {
    const ImageEntry* l = layer();
    if (control == kRangeHigh || control == kRangeLow) {
        if (l == nullptr || l->kind == kKindSeparator) return LangString(kNotApplicableText);
        const bool free = freeRange(*l);
        if (control == kRangeHigh) return formatDepth(free ? kMaxLayerDepth : l->rangeHigh);
        return formatDepth(free ? 0 : l->rangeLow);
    }
    if (!isDepthEdit(control) || l == nullptr || l->kind == kKindSeparator) return {};
    // Typed text takes precedence, so text that is not a number stays shown exactly as typed.
    if (const auto typed = typed_.find(control); typed != typed_.end()) return typed->second;
    if (control == kParallax) {
        const double forward = settings_.parallaxForward;
        const double rear = settings_.parallaxRear;
        return formatNumber(l->depth * (rear + forward) / kMaxLayerDepth - rear);
    }
    return formatDepth(storedTenths(control));
}

// Any control other than the two scaled edits writes the depth. That is how typed parallax input
// lands in depth.
void TransparencyModel::storeDepth(int control, int tenths) {
    ImageEntry& l = *layer();
    switch (control) {
    case kScaledForward:
        l.scaledDepthForward = tenths;
        break;
    case kScaledBack:
        l.scaledDepthBack = tenths;
        break;
    default:
        l.depth = tenths;
        break;
    }
    // Scaled values count as placed too: Prepare layers would put the range back over them.
    l.depthEdited = 1;
}

// This does nothing when no text was typed for the control, when the layer is missing, a separator
// or an object, or when the text is not a number. In every case the text stays in typed_. Parallax
// text is converted through the parallax settings, and the other edits as a percent. Both
// conversions receive the free-range flag.
void TransparencyModel::applyTypedText(int control) {
    const auto typed = typed_.find(control);
    if (typed == typed_.end() || isObjectOrSeparator()) return;
    const std::optional<double> value = parseNumber(typed->second);
    if (!value) return;
    const ImageEntry& l = *layer();
    const bool free = freeRange(l);
    const int tenths = control == kParallax ? depthFromParallax(*value, settings_.parallaxForward,
                                                                settings_.parallaxRear, l, free)
                                            : depthFromPercent(*value, l, free);
    storeDepth(control, tenths);
}

// Only enabled depth edits take text. Because typed_ is cleared first, at most one edit holds
// typed text at any time.
void TransparencyModel::setText(int control, std::string text) {
    if (!isDepthEdit(control) || !enabled(control)) return;
    // The depth and the parallax show one value: typing in one shows the other anew.
    typed_.clear();
    typed_[control] = std::move(text);
    applyTypedText(control);
}

// The step is added to the stored value, not to any typed text, and converted back as a percent.
// For example, 500 tenths stepped by 10 becomes 51.0, which goes through the same conversion that
// typed percent text uses.
void TransparencyModel::step(int control, int tenths) {
    const int edit = editOfSpin(control);
    if (edit == 0 || !enabled(control)) return;
    const ImageEntry& l = *layer();
    forgetTyped();
    storeDepth(edit, depthFromPercent((storedTenths(edit) + tenths) / 10.0, l, freeRange(l)));
}

// The key colour reads 0 when nothing is selected.
std::uint32_t TransparencyModel::keyColor() const {
    const ImageEntry* l = layer();
    return l == nullptr ? 0 : l->keyColor;
}

bool TransparencyModel::keyColorIsCmyk() const {
    const ImageEntry* l = layer();
    return l != nullptr && l->cmyk != 0;
}

// A new colour is silently ignored while the colour button is disabled, for example for background
// frames.
void TransparencyModel::setKeyColor(std::uint32_t color) {
    if (enabled(kChooseColor)) layer()->keyColor = color;
}

// Every depth the person set is forgotten, and Prepare layers then places the layers again. Typed
// texts would show the old values, so they are dropped.
void TransparencyModel::equallySpace() {
    clearEditedDepths(layers_);
    if (prepare_) prepare_();
    forgetTyped();
}

// Settings are restored by index, stopping at the shorter of the list and its snapshot; the frames
// of each entry are restored the same way. Anything past the snapshots keeps its current settings.
void TransparencyModel::cancel() {
    for (std::size_t i = 0; i < layers_.size() && i < opened_.size(); ++i) {
        opened_[i].applyTo(layers_[i]);
        std::vector<ImageEntry>& frames = layers_[i].layers;
        for (std::size_t f = 0; f < frames.size() && f < openedFrames_[i].size(); ++f)
            openedFrames_[i][f].applyTo(frames[f]);
    }
    settings_.layersMoveAnywhere = openedMoveAnywhere_;
    forgetTyped();
}

// This retakes the snapshot of one entry's frames from their present state, so a later cancel()
// restores those frames to how they are now. An index outside the list or the snapshots is
// ignored.
void TransparencyModel::keepFramesOf(int index) {
    if (index < 0 || index >= static_cast<int>(layers_.size()) ||
        index >= static_cast<int>(openedFrames_.size()))
        return;
    std::vector<LayerSettings>& frames = openedFrames_[static_cast<std::size_t>(index)];
    frames.clear();
    for (const ImageEntry& frame : layers_[static_cast<std::size_t>(index)].layers)
        frames.push_back(LayerSettings::of(frame));
}

void TransparencyModel::forgetTyped() {
    typed_.clear();
}

} // namespace lumivex
