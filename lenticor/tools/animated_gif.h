// SPDX-License-Identifier: MIT
// Animated GIF previews of the view list: the views one after another, optionally
// as red/cyan anaglyphs of two views a fixed number of positions apart, optionally
// running forward and back ("Wigwag"). Written as a multi-page GIF through FreeImage
// with the frame time as animation metadata.
#pragma once

#include "core/interlace_job.h"
#include "core/ui_service.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace lenticor {

/// The settings of the GIF dialog.
struct GifSettings {
    int frameWidth = 400;  ///< pixels
    int frameHeight = 400; ///< pixels; follows the width with the views' aspect
    int framesPerSecond = 150;
    bool wigwag = true;
    bool anaglyph = false;
    bool colourAnaglyph = false; ///< false: grey anaglyph
    int frameShift = 3;          ///< views between the two eyes of an anaglyph frame
};

/// Initial settings for a view list: width 400 and the height 400 x vh / vw.
GifSettings InitialGifSettings(const ViewList& views);

/// Width edit changed: width x vh / vw; height edit changed: height x vw / vh, both in
/// 32-bit integer arithmetic (truncating). A list without views keeps the value.
int GifHeightForWidth(int width, const ViewList& views);
int GifWidthForHeight(int height, const ViewList& views);

/// Frame time in milliseconds: (1000 / frames per second + 0.5) in single precision,
/// truncated (150 gives 7, 7 gives 143). Frames per second below 1 give 0.
int GifFrameTime(int framesPerSecond);

/// One frame: a view, or for anaglyphs the left eye `first` and the right eye `second`.
struct GifFrame {
    int first = 0;
    int second = -1; ///< -1 for plain frames
    bool operator==(const GifFrame&) const = default;
};

/// The frames of `viewCount` views in the order they are written. Wigwag runs back
/// without repeating the first and last frame.
std::vector<GifFrame> GifFrameOrder(int viewCount, const GifSettings& settings);

/// The written file: the chosen path with its extension replaced by ".gif".
std::filesystem::path GifOutputPath(const std::filesystem::path& chosen);

/// Outcome of a Save.
enum class GifResult { written, refused, nothing, failed };

/// Checks the settings against the list (message 154 for a shift not below the view
/// count with anaglyph on; zero sizes, frame rates and negative shifts are refused
/// with their own messages). 0 when the settings can be written, else the string number.
int CheckGifSettings(const GifSettings& settings, int viewCount);

/// Writes the GIF of `views` to GifOutputPath(chosen) through a temporary file, so a
/// failed write keeps an older file (message 121, with the reason as its details). Grey views give grey
/// frames, colour views colour frames (Wu quantisation, neural-net quantisation as the fallback). Views with
/// an empty path are skipped; a plain view that cannot be read shows "Error" and gives no frame; a missing
/// anaglyph eye reads as black.
GifResult WriteAnimatedGif(const ViewList& views, const GifSettings& settings,
                           const std::filesystem::path& chosen, UiService& ui);

/// Where "Save" writes, or why it writes nothing.
struct GifSaveTarget {
    std::optional<std::filesystem::path> chosen; ///< the path the person chose
    GifResult result = GifResult::nothing;       ///< refused or nothing when there is no path
};

/// The steps of "Save" before the file is written: the checks of CheckGifSettings
/// before the save dialog opens, nothing for an empty list, the save dialog (strings
/// 133 and 139), the question before an existing file of the ".gif" name is replaced
/// (ConfirmReplace; No gives `nothing`).
GifSaveTarget ChooseGifSaveTarget(const ViewList& views, const GifSettings& settings, UiService& ui);

/// "Save" of the dialog: ChooseGifSaveTarget, then WriteAnimatedGif.
GifResult SaveAnimatedGif(const ViewList& views, const GifSettings& settings, UiService& ui);

} // namespace lenticor
