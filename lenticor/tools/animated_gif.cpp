// SPDX-License-Identifier: MIT
// Animated GIF previews: frames from the views, their order and time, and the file.
#include "tools/animated_gif.h"

#include "core/standard_bitmap.h"
#include "core/strings.h"
#include "platform/picture_check.h"
#include "platform/replacement_file.h"
#include "platform/tiff_handles.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lenticor {
namespace {

using platform::FreeImageBitmap;

bool hasViews(const ViewList& views) {
    return views.minViewWidth > 0 && views.minViewHeight > 0 && views.minViewWidth < kNoViewSize &&
           views.minViewHeight < kNoViewSize;
}

// value x numerator / denominator in 32-bit integers, truncating. A typed value so
// large that the product leaves 32 bits wraps around (and is refused later as a frame
// size) instead of overflowing a signed int.
int scaledIn32Bits(int value, std::int32_t numerator, std::int32_t denominator) {
    const auto product =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value) * numerator));
    return product / denominator;
}

// The view at `path`, or nullptr with `failure` (when given) saying why.
FreeImageBitmap loadFile(const std::string& path, std::string* failure = nullptr) {
    if (path.empty()) return nullptr;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN) {
        if (failure) *failure = kUnknownPictureFormat;
        return nullptr;
    }
    return platform::decodePicture(path, format, 0, failure);
}

bool isGrey(FIBITMAP* bitmap) {
    const FREE_IMAGE_COLOR_TYPE type = FreeImage_GetColorType(bitmap);
    return type == FIC_MINISBLACK || type == FIC_MINISWHITE;
}

// The view decoded and rescaled to the frame size: 8-bit grey, or 24-bit colour.
FreeImageBitmap frameSizedView(FIBITMAP* decoded, bool colour, const GifSettings& settings) {
    if (!decoded) return nullptr;
    FreeImageBitmap converted =
        colour ? FreeImageBitmap(FreeImage_ConvertTo24Bits(decoded)) : GreyscaleCopy(decoded);
    if (!converted) return nullptr;
    return FreeImageBitmap(
        FreeImage_Rescale(converted.get(), settings.frameWidth, settings.frameHeight, FILTER_LANCZOS3));
}

FreeImageBitmap quantise(FIBITMAP* frame) {
    FreeImageBitmap quantised(FreeImage_ColorQuantize(frame, FIQ_WUQUANT));
    if (!quantised) quantised.reset(FreeImage_ColorQuantize(frame, FIQ_NNQUANT));
    return quantised;
}

struct FreeImageTagDeleter {
    void operator()(FITAG* tag) const { FreeImage_DeleteTag(tag); }
};
using FreeImageTag = std::unique_ptr<FITAG, FreeImageTagDeleter>;

// SetMetadata keeps a copy of the tag, so ours is released on return.
void attachFrameTime(FIBITMAP* frame, std::uint32_t milliseconds) {
    const FreeImageTag tag(FreeImage_CreateTag());
    if (!tag) return;
    FreeImage_SetTagKey(tag.get(), "FrameTime");
    FreeImage_SetTagType(tag.get(), FIDT_LONG);
    FreeImage_SetTagCount(tag.get(), 1);
    FreeImage_SetTagLength(tag.get(), 4);
    FreeImage_SetTagValue(tag.get(), &milliseconds);
    FreeImage_SetMetadata(FIMD_ANIMATION, frame, FreeImage_GetTagKey(tag.get()), tag.get());
}

// Channel `offset` of pixel x of a row: the grey value of an 8-bit view, or one
// colour byte of a 24-bit view; a missing view reads as 0.
std::uint8_t channelAt(FIBITMAP* view, unsigned x, unsigned y, int offset) {
    if (!view) return 0;
    const BYTE* row = FreeImage_GetScanLine(view, static_cast<int>(y));
    return FreeImage_GetBPP(view) == 8 ? row[x] : row[x * 3 + static_cast<unsigned>(offset)];
}

FreeImageBitmap plainFrame(const std::string& path, const GifSettings& settings, UiService& ui) {
    std::string failure;
    const FreeImageBitmap decoded = loadFile(path, &failure);
    const bool colour = decoded && !isGrey(decoded.get());
    FreeImageBitmap sized = frameSizedView(decoded.get(), colour, settings);
    if (!sized) {
        ui.message("Error", failure);
        return nullptr;
    }
    if (!colour) return sized;
    FreeImageBitmap quantised = quantise(sized.get());
    if (!quantised) ui.message("Error");
    return quantised;
}

// Red from the left eye, green and blue from the right eye: grey values for grey
// anaglyphs, the views' own channels for colour anaglyphs.
FreeImageBitmap anaglyphFrame(FIBITMAP* frame, const ViewList& views, GifFrame pair,
                              const GifSettings& settings, UiService& ui) {
    const auto eye = [&](int index) {
        const FreeImageBitmap decoded = loadFile(views.views[static_cast<std::size_t>(index)].path);
        return frameSizedView(decoded.get(), settings.colourAnaglyph, settings);
    };
    const FreeImageBitmap left = eye(pair.first), right = eye(pair.second);
    for (unsigned y = 0; y < FreeImage_GetHeight(frame); ++y) {
        BYTE* row = FreeImage_GetScanLine(frame, static_cast<int>(y));
        for (unsigned x = 0; x < FreeImage_GetWidth(frame); ++x) {
            row[x * 3 + FI_RGBA_RED] = channelAt(left.get(), x, y, FI_RGBA_RED);
            row[x * 3 + FI_RGBA_GREEN] = channelAt(right.get(), x, y, FI_RGBA_GREEN);
            row[x * 3 + FI_RGBA_BLUE] = channelAt(right.get(), x, y, FI_RGBA_BLUE);
        }
    }
    FreeImageBitmap quantised = quantise(frame);
    if (!quantised) ui.message("Error");
    return quantised;
}

} // namespace

GifSettings InitialGifSettings(const ViewList& views) {
    GifSettings settings;
    settings.frameHeight = GifHeightForWidth(settings.frameWidth, views);
    return settings;
}

int GifHeightForWidth(int width, const ViewList& views) {
    if (!hasViews(views)) return width;
    return scaledIn32Bits(width, views.minViewHeight, views.minViewWidth);
}

int GifWidthForHeight(int height, const ViewList& views) {
    if (!hasViews(views)) return height;
    return scaledIn32Bits(height, views.minViewWidth, views.minViewHeight);
}

int GifFrameTime(int framesPerSecond) {
    if (framesPerSecond < 1) return 0;
    const float time = 1000.0f / static_cast<float>(framesPerSecond) + 0.5f;
    return static_cast<int>(time);
}

std::vector<GifFrame> GifFrameOrder(int viewCount, const GifSettings& settings) {
    std::vector<GifFrame> frames;
    if (settings.anaglyph) {
        const int shift = settings.frameShift;
        for (int j = 0; j <= viewCount - shift - 1; ++j)
            frames.push_back({j, j + shift});
        if (settings.wigwag)
            for (int j = viewCount - shift - 2; j >= 1; --j)
                frames.push_back({j, j + shift});
    } else {
        for (int j = 0; j < viewCount; ++j)
            frames.push_back({j, -1});
        if (settings.wigwag)
            for (int j = viewCount - 2; j >= 1; --j)
                frames.push_back({j, -1});
    }
    return frames;
}

std::filesystem::path GifOutputPath(const std::filesystem::path& chosen) {
    std::filesystem::path output = chosen;
    return output.replace_extension(".gif");
}

int CheckGifSettings(const GifSettings& settings, int viewCount) {
    if (settings.anaglyph && settings.frameShift >= viewCount) return 154;
    if (settings.anaglyph && settings.frameShift < 0) return 954;
    if (settings.frameWidth < 1 || settings.frameHeight < 1) return 953;
    if (settings.framesPerSecond < 1) return 952;
    return 0;
}

GifResult WriteAnimatedGif(const ViewList& views, const GifSettings& settings,
                           const std::filesystem::path& chosen, UiService& ui) {
    const int viewCount = static_cast<int>(views.views.size());
    if (const int problem = CheckGifSettings(settings, viewCount)) {
        ui.message(Str(problem));
        return GifResult::refused;
    }
    if (viewCount == 0) return GifResult::nothing;
    platform::installFreeImageMessageHandler();
    platform::routeTiffErrorsToThreadMessages(); // quiet, and FreeImage's TIFF errors say why

    // The anaglyph frame is made once for the whole file; a frame size that cannot be
    // allocated would otherwise end in an empty file without a word.
    FreeImageBitmap anaglyphCanvas;
    if (settings.anaglyph) {
        anaglyphCanvas.reset(FreeImage_Allocate(settings.frameWidth, settings.frameHeight, 24));
        if (!anaglyphCanvas) {
            ui.message(Str(116));
            return GifResult::failed;
        }
    }
    const std::filesystem::path output = GifOutputPath(chosen);
    platform::ReplacementFile file(output);
    // The pages wait in memory and are written to the temporary file once all are there.
    platform::FreeImageMultiBitmap gif(
        file.ready() ? FreeImage_OpenMultiBitmap(FIF_GIF, "", TRUE, FALSE, TRUE, 0) : nullptr);
    if (!gif) {
        ui.message(StrFormat(121, output.string().c_str()), file.error());
        return GifResult::failed;
    }
    const auto frameTime = static_cast<std::uint32_t>(GifFrameTime(settings.framesPerSecond));
    const std::vector<GifFrame> frames = GifFrameOrder(viewCount, settings);
    int appended = 0;
    for (std::size_t position = 0; position < frames.size(); ++position) {
        const GifFrame pair = frames[position];
        const std::string& path = views.views[static_cast<std::size_t>(pair.first)].path;
        if (!path.empty()) {
            FreeImageBitmap frame = settings.anaglyph
                                        ? anaglyphFrame(anaglyphCanvas.get(), views, pair, settings, ui)
                                        : plainFrame(path, settings, ui);
            if (frame) {
                attachFrameTime(frame.get(), frameTime);
                FreeImage_AppendPage(gif.get(), frame.get());
                ++appended;
            }
        }
        ui.progress(static_cast<int>(position) + 1, static_cast<int>(frames.size()));
    }
    ui.progress(0, static_cast<int>(frames.size()));
    if (appended == 0) return GifResult::failed; // every frame has shown its message
    platform::FreeImageFileIo io(file.descriptor());
    platform::takeFreeImageMessages(); // left over from earlier work on this thread
    const bool saved = io && FreeImage_SaveMultiBitmapToHandle(FIF_GIF, gif.get(), io.io(), io.handle(), 0);
    const std::string libraryReason = platform::takeFreeImageMessages();
    if (!(io.close() && saved && file.commit())) {
        ui.message(StrFormat(121, output.string().c_str()), !file.error().empty() ? file.error()
                                                            : !io.error().empty() ? io.error()
                                                                                  : libraryReason);
        return GifResult::failed;
    }
    return GifResult::written;
}

GifSaveTarget ChooseGifSaveTarget(const ViewList& views, const GifSettings& settings, UiService& ui) {
    // Settings that cannot give a file are refused before the save dialog opens; only
    // the frame-shift refusal comes even for an empty list, the others need views.
    const int viewCount = static_cast<int>(views.views.size());
    const int problem = CheckGifSettings(settings, viewCount);
    if (problem == 154 || (problem != 0 && viewCount > 0)) {
        ui.message(Str(problem));
        return {std::nullopt, GifResult::refused};
    }
    if (viewCount == 0) return {};
    FileDialogSpec spec;
    spec.title = Str(133);
    spec.filter = Str(139);
    spec.defaultExtension = "gif";
    spec.overwritePrompt = false; // the extension becomes ".gif" after the dialog: asked below
    auto chosen = ui.saveFile(spec);
    if (!chosen || chosen->empty() || !ConfirmReplace(GifOutputPath(*chosen), ui)) return {};
    return {std::move(chosen), GifResult::nothing};
}

GifResult SaveAnimatedGif(const ViewList& views, const GifSettings& settings, UiService& ui) {
    const GifSaveTarget target = ChooseGifSaveTarget(views, settings, ui);
    if (!target.chosen) return target.result;
    return WriteAnimatedGif(views, settings, *target.chosen, ui);
}

} // namespace lenticor
