// SPDX-License-Identifier: MIT
// The layers of a 3D scene. The file list is split into image sets by separator
// entries; the first entry of a set is its background and every later one lies over
// the ones before it. Preparing the layers finds each picture's "-mask" and "-depth"
// companions, settles its transparency and depth modes, gives automatic depths to the
// layers the person did not place, and keeps placed layers between their neighbours.
#pragma once

#include "io/image_entry.h"

#include <functional>
#include <string>
#include <vector>

namespace lumivex {

class UiService;

/// Depth of the middle of the scene (tenths of a percent).
inline constexpr int kMiddleDepth = 500;

/// Reads a picture's information (size, bits, colour model); true when it is readable.
/// The default reads through the format kit; tests may count or fake the reads.
using PictureProbe = std::function<bool(ImageEntry&)>;

/// One image set: list positions [first, end) between separators.
struct ImageSet {
    int first = 0;
    int end = 0;
    bool empty() const { return first >= end; }
};

/// The image sets of the list; a list without separators is one set. `separator`
/// positions are the list positions of the separator entries in order.
std::vector<ImageSet> splitImageSets(const std::vector<ImageEntry>& list,
                                     std::vector<int>* separators = nullptr);

/// Companion file name: the picture path with `suffix` ("-mask", "-depth") before `extension`.
std::string companionName(const std::string& picturePath, const std::string& suffix,
                          const std::string& extension);

/// The companion names tried for `picturePath`, in order: each extension (TIF, GIF, PCX,
/// BMP, TGA, PNG, JPG) upper case, then lower case.
std::vector<std::string> companionCandidates(const std::string& picturePath, const std::string& suffix);

/// Looks for the "-mask" and "-depth" companions of `picture` (information already read)
/// in the extension order TIF, GIF, PCX, BMP, TGA, PNG, JPG; reports candidates of another
/// size, or depth maps that are not 8 bits, and goes on with the next extension.
void resolveCompanions(ImageEntry& picture, UiService& ui, const PictureProbe& probe);

/// Settles the depth and transparency modes of a picture with resolved companions,
/// with messages 235, 237 and 239 when a chosen mode cannot apply.
void settleLayerModes(ImageEntry& picture, UiService& ui);

/// Automatic depths, ranges, the move-anywhere rule and scaled-depth defaults for one set.
void assignSetDepths(std::vector<ImageEntry>& list, const ImageSet& set, bool moveAnywhere, UiService& ui);

/// Prepares every layer of the list. Returns 1 after a message that stops the
/// operation (155, 157, 166; `selected` then holds the entry to select), else 0.
int prepareLayers(std::vector<ImageEntry>& list, bool moveAnywhere, UiService& ui, int* selected = nullptr,
                  const PictureProbe& probe = {});

/// A depth typed as a percentage with one decimal: floor(percent x 10 + 0.4999), kept
/// inside the layer's range (range low .. range high), or 0 .. 1000 with move-anywhere.
int depthFromPercent(double percent, const ImageEntry& layer, bool moveAnywhere);

/// The depth at which a layer shifts by `parallax` (a length): floor((parallax + rear) x
/// 1000 / (rear + forward) + 0.4999), kept in range as above; the layer's depth when both
/// parallax values are 0.
int depthFromParallax(double parallax, double forward, double rear, const ImageEntry& layer,
                      bool moveAnywhere);

/// "Equally Space All Images": forgets every depth the person set (frames too), so that
/// the next Prepare layers spaces all layers again.
void clearEditedDepths(std::vector<ImageEntry>& list);

/// The entry that view v of V shows for list entry `entry`: the entry itself, or the
/// frame of an animation object chosen by frameForView (nullptr for an object without frames).
const ImageEntry* layerForView(const ImageEntry& entry, int view, int views);

} // namespace lumivex
