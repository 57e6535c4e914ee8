// SPDX-License-Identifier: MIT
#include "engine/layers.h"

#include "engine/animation.h"
#include "engine/depth.h"
#include "io/language.h"
#include "io/ui_service.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace lumivex {
namespace {

/// Companion extensions in the order they are tried. Files made on other systems
/// carry either spelling, so each is tried upper case first, then lower case.
constexpr std::array<const char*, 7> kCompanionExtensions = {".TIF", ".GIF", ".PCX", ".BMP",
                                                             ".TGA", ".PNG", ".JPG"};

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool defaultProbe(ImageEntry& entry, UiService& ui) {
    // The probe used when prepareLayers is given none.
    return entry.readInformation(ui);
}

void showWarning(UiService& ui, int textId, int titleId, std::initializer_list<std::string> args) {
    ui.message(LangFormat(textId, args), LangString(titleId), Icon::Warning);
}

enum class CompanionKind { Mask, Depth };

/// The first usable companion of `picture`, or none.
std::unique_ptr<ImageEntry> findCompanion(const ImageEntry& picture, CompanionKind kind, UiService& ui,
                                          const PictureProbe& probe) {
    // The suffix that follows the picture's stem in the companion's name.
    const std::string suffix = kind == CompanionKind::Mask ? "-mask" : "-depth";
    // Seven extensions, two spellings each: fourteen candidate names, tried in order.
    const std::vector<std::string> candidates = companionCandidates(picture.name, suffix);
    // Candidates come in pairs, the two spellings of one extension.
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        const std::string& path = candidates[index];
        std::error_code error;
        // Missing paths and non-regular files are skipped; the error_code form keeps the check
        // from throwing.
        if (!std::filesystem::is_regular_file(path, error)) continue;
        auto candidate = std::make_unique<ImageEntry>(path);
        candidate->identify();
        // Files that cannot be identified or probed are skipped silently and the search goes on.
        if (candidate->error || !probe(*candidate)) continue;
        const bool sizeDiffers = candidate->width != picture.width || candidate->height != picture.height;
        const bool depthNot8 = !sizeDiffers && kind == CompanionKind::Depth && candidate->bits != 8;
        // Accepted when its size matches the picture and, for a depth map, it has 8 bits a sample.
        if (!sizeDiffers && !depthNot8) return candidate;
        // A size mismatch warns with different texts for mask and depth map; a wrong depth-map bit
        // depth has its own text.
        if (sizeDiffers && kind == CompanionKind::Mask)
            showWarning(ui, 230, 231, {picture.name, path});
        else if (sizeDiffers)
            showWarning(ui, 232, 233, {picture.name, path});
        else
            showWarning(ui, 234, 233, {picture.name, path});
        // With the loop's ++index this jumps to the next extension: a rejected ".PCX" at index 2
        // becomes 3, then 4, ".BMP".
        index |= 1; // the other spelling names the same file on a case-blind disk
    }
    return nullptr;
}

bool isFixedDepthLayer(const ImageEntry& entry) {
    // Fixed-depth layers are plain entries in depth mode 1; animation objects never count.
    return entry.kind != kKindAnimation && entry.depthMode == 1;
}

/// Reads, resolves and settles one picture (a list entry or a frame). False when it cannot be read.
bool preparePicture(ImageEntry& picture, UiService& ui, const PictureProbe& probe) {
    picture.identify();
    // The error flag of an earlier failure is not looked at: the picture is read afresh.
    if (picture.kind == kKindUnrecognised || !probe(picture)) {
        picture.error = 1;
        return false;
    }
    // Companions are found before the modes are settled, because the modes depend on which
    // companions exist.
    resolveCompanions(picture, ui, probe);
    settleLayerModes(picture, ui);
    return true;
}

} // namespace

// Separators close sets and belong to none: [A, separator, B] gives {0, 1} and {2, 3}. There is
// always at least one set; a leading or trailing separator yields an empty set.
std::vector<ImageSet> splitImageSets(const std::vector<ImageEntry>& list, std::vector<int>* separators) {
    std::vector<ImageSet> sets;
    if (separators) separators->clear();
    int first = 0;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (list[static_cast<std::size_t>(i)].kind != kKindSeparator) continue;
        sets.push_back({first, i});
        if (separators) separators->push_back(i);
        first = i + 1;
    }
    sets.push_back({first, static_cast<int>(list.size())});
    return sets;
}

std::string companionName(const std::string& picturePath, const std::string& suffix,
                          const std::string& extension) {
    const std::filesystem::path path(picturePath);
    // The companion sits beside the picture: "dir/photo.jpg" with "-mask" and ".TIF" gives
    // "dir/photo-mask.TIF".
    std::filesystem::path companion = path.parent_path() / (path.stem().string() + suffix + extension);
    return companion.string();
}

std::vector<std::string> companionCandidates(const std::string& picturePath, const std::string& suffix) {
    std::vector<std::string> names;
    for (const char* extension : kCompanionExtensions)
        for (const std::string& spelling : {std::string(extension), lowerCase(extension)})
            names.push_back(companionName(picturePath, suffix, spelling));
    return names;
}

void resolveCompanions(ImageEntry& picture, UiService& ui, const PictureProbe& probe) {
    // Any earlier companions are replaced, or dropped when none is found now.
    picture.mask = findCompanion(picture, CompanionKind::Mask, ui, probe);
    picture.depthMap = findCompanion(picture, CompanionKind::Depth, ui, probe);
}

void settleLayerModes(ImageEntry& picture, UiService& ui) {
    const bool hasDepthMap = picture.depthMap != nullptr;
    // Depth mode 0 is chosen automatically: 2 with a depth map, 1 without.
    if (picture.depthMode == 0) {
        picture.depthMode = hasDepthMap ? 2 : 1;
    } else if (picture.depthMode == 2 && !hasDepthMap) {
        showWarning(ui, 235, 236, {picture.name});
        picture.depthMode = 1;
    }
    const bool hasMask = picture.mask != nullptr;
    const bool hasAlpha = picture.extraChannel != 0;
    // Transparency mode 0 is chosen automatically: 1 with a mask, 2 with an extra channel, 3
    // otherwise. A requested mode whose companion or channel is missing warns and falls back the
    // same way.
    if (picture.transparencyMode == 0) {
        picture.transparencyMode = hasMask ? 1 : hasAlpha ? 2 : 3;
    } else if (picture.transparencyMode == 1 && !hasMask) {
        showWarning(ui, 237, 238, {picture.name});
        picture.transparencyMode = hasAlpha ? 2 : 3;
    } else if (picture.transparencyMode == 2 && !hasAlpha) {
        showWarning(ui, 239, 240, {picture.name});
        picture.transparencyMode = hasMask ? 1 : 3;
    }
}

void assignSetDepths(std::vector<ImageEntry>& list, const ImageSet& set, bool moveAnywhere, UiService& ui) {
    auto entry = [&list](int i) -> ImageEntry& { return list[static_cast<std::size_t>(i)]; };
    // A set of one entry sits at the middle depth unless its depth was edited.
    if (set.end - set.first == 1) {
        if (!entry(set.first).depthEdited) entry(set.first).depth = kMiddleDepth;
    } else {
        int fixedCount = 0;
        for (int i = set.first; i < set.end; ++i)
            fixedCount += isFixedDepthLayer(entry(i)) ? 1 : 0;
        int k = 0;
        for (int i = set.first; i < set.end; ++i) {
            ImageEntry& layer = entry(i);
            if (!isFixedDepthLayer(layer)) continue;
            if (!layer.depthEdited)
                layer.depth = fixedCount == 1 ? kMiddleDepth : k * 1000 / (fixedCount - 1);
            ++k;
        }
    }

    for (int i = set.first; i < set.end; ++i) {
        ImageEntry& layer = entry(i);
        const bool animation = layer.kind == kKindAnimation;
        // Only animation objects and unedited variable-depth entries are placed between their
        // neighbours.
        if (!animation && (layer.depthMode != 2 || layer.depthEdited)) continue;
        layer.rangeLow = 0;
        layer.rangeHigh = 1000;
        // The range runs from the nearest fixed layer before to the nearest after, 0 and 1000 when
        // there is none: fixed layers at 250 and 750 put the layer at 500.
        for (int j = i - 1; j >= set.first; --j)
            if (isFixedDepthLayer(entry(j))) {
                layer.rangeLow = entry(j).depth;
                break;
            }
        for (int j = i + 1; j < set.end; ++j)
            if (isFixedDepthLayer(entry(j))) {
                layer.rangeHigh = entry(j).depth;
                break;
            }
        layer.depth = (layer.rangeLow + layer.rangeHigh) / 2;
        for (ImageEntry& frame : layer.layers) {
            // A frame lies where its object lies: between the same fixed layers.
            frame.rangeLow = layer.rangeLow;
            frame.rangeHigh = layer.rangeHigh;
            if (!frame.depthEdited) frame.depth = layer.depth;
        }
    }

    if (!moveAnywhere) {
        for (int i = set.first; i < set.end; ++i) {
            ImageEntry& layer = entry(i);
            if (layer.kind == kKindAnimation) continue;
            const int lo = i == set.first ? 0 : entry(i - 1).depth;
            const int hi = i + 1 == set.end ? 1000 : entry(i + 1).depth;
            // Runs in list order, so a depth reset here feeds the next layer's bounds.
            if ((layer.depth < lo || layer.depth > hi) && layer.depthEdited) {
                ui.message(LangFormat(156, {layer.name}), LangString(152), Icon::Error);
                // Neighbours at 200 and 600 give 400; with neighbours out of order (300 then 200)
                // std::max keeps the result at 300.
                layer.depth = (lo + std::max(lo, hi)) / 2;
                layer.depthEdited = 0;
            }
        }
    }

    for (int i = set.first; i < set.end; ++i) {
        ImageEntry& layer = entry(i);
        auto scaledDefaults = [](ImageEntry& picture, int low, int high) {
            // Edited pictures keep their scaled-depth range; the others take the range found
            // above.
            if (picture.depthEdited) return;
            picture.scaledDepthBack = low;
            picture.scaledDepthForward = high;
        };
        scaledDefaults(layer, layer.rangeLow, layer.rangeHigh);
        for (ImageEntry& frame : layer.layers)
            scaledDefaults(frame, frame.rangeLow, frame.rangeHigh);
    }
}

int prepareLayers(std::vector<ImageEntry>& list, bool moveAnywhere, UiService& ui, int* selected,
                  const PictureProbe& probe) {
    // The caller's probe is used when given, otherwise each picture's own information read.
    const PictureProbe read =
        probe ? probe : PictureProbe([&ui](ImageEntry& e) { return defaultProbe(e, ui); });
    // Records the list position of the failing entry for the caller and returns 1.
    auto stop = [selected](int index) {
        if (selected) *selected = index;
        return 1;
    };
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        ImageEntry& entry = list[static_cast<std::size_t>(i)];
        entry.identify();
        if (entry.kind == kKindSeparator) continue;
        if (entry.kind == kKindAnimation) {
            // Animation objects always take variable depth.
            entry.depthMode = 2;
            if (entry.layers.empty()) {
                // An object without frames would leave its views with nothing to show.
                ui.message(LangFormat(157, {entry.name}), LangString(165), Icon::Error);
                return stop(i);
            }
            // The first unreadable frame stops the run at its object's position.
            for (ImageEntry& frame : entry.layers) {
                if (!preparePicture(frame, ui, read)) {
                    ui.message(LangFormat(157, {frame.name}), LangString(165), Icon::Error);
                    return stop(i);
                }
            }
            continue;
        }
        if (!preparePicture(entry, ui, read)) {
            ui.message(LangFormat(155, {entry.name}), LangString(165), Icon::Error);
            return stop(i);
        }
    }

    // Empty sets are checked only after every picture has been read.
    std::vector<int> separators;
    const std::vector<ImageSet> sets = splitImageSets(list, &separators);
    for (std::size_t s = 0; s < sets.size(); ++s) {
        if (!sets[s].empty()) continue;
        // The separator that closes an empty set, or the last one when the list ends in a separator.
        const int separator = s < separators.size() ? separators[s]
                              : separators.empty()  ? 0
                                                    : separators.back();
        ui.message(LangString(166), LangString(165), Icon::Error);
        return stop(separator);
    }
    // Depths are assigned only when every set passed the checks.
    for (const ImageSet& set : sets)
        assignSetDepths(list, set, moveAnywhere, ui);
    return 0;
}

namespace {

int clampDepth(double depth, const ImageEntry& layer, bool moveAnywhere) {
    // The range narrows to the layer's own range unless moveAnywhere, and stays within 0 ..
    // kMaxLayerDepth.
    const int low = moveAnywhere ? 0 : std::max(0, layer.rangeLow);
    const int high = moveAnywhere ? kMaxLayerDepth : std::min(kMaxLayerDepth, layer.rangeHigh);
    // Rounds halves down: 12.5 gives 12, 12.51 gives 13.
    const auto rounded = static_cast<std::int64_t>(std::floor(depth + 0.4999));
    // std::max keeps the clamp valid when the range is inverted, where std::clamp would need low
    // not above high.
    return static_cast<int>(std::clamp<std::int64_t>(rounded, low, std::max(low, high)));
}

} // namespace

int depthFromPercent(double percent, const ImageEntry& layer, bool moveAnywhere) {
    // Percent becomes depth units: 37.5 % gives 375 before clamping.
    return clampDepth(percent * 10, layer, moveAnywhere);
}

int depthFromParallax(double parallax, double forward, double rear, const ImageEntry& layer,
                      bool moveAnywhere) {
    // A zero or negative span gives no mapping, so the depth stays as it is.
    if (forward + rear <= 0) return layer.depth;
    // Linear mapping: a parallax of -rear gives 0 and +forward gives kMaxLayerDepth; with rear 10
    // and forward 30, parallax 0 gives a quarter of kMaxLayerDepth.
    return clampDepth((parallax + rear) * kMaxLayerDepth / (rear + forward), layer, moveAnywhere);
}

void clearEditedDepths(std::vector<ImageEntry>& list) {
    // Entries and their frames all lose their edited flag.
    for (ImageEntry& entry : list) {
        entry.depthEdited = 0;
        for (ImageEntry& frame : entry.layers)
            frame.depthEdited = 0;
    }
}

const ImageEntry* layerForView(const ImageEntry& entry, int view, int views) {
    if (entry.kind != kKindAnimation) return &entry;
    // An animation object without frames shows nothing for any view.
    if (entry.layers.empty()) return nullptr;
    const int frameCount = static_cast<int>(entry.layers.size());
    return &entry.layers[static_cast<std::size_t>(frameForView(view, views, frameCount))];
}

} // namespace lumivex
