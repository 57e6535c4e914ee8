// SPDX-License-Identifier: MIT
#include "io/save.h"

#include "io/dialog_texts.h"
#include "io/kit.h"
#include "io/language.h"
#include "io/ui_service.h"

#include <cstring>

namespace lumivex {

// Builds the titles and file names a save needs and writes a finished picture either as one TIFF
// through the kit writer or as colour separations. savePicture locks the picture and settles the
// path through the dialog and the existing-file question. It then shows the status box, calls
// writeSeparationFiles or kitWriteTiffFile, and closes the box. Separations go through
// SeparationWriter, whose calls must come as open, then writeRow once per output row top row
// first, then close.
std::string programTitle(int modeFlags) {
    switch (modeFlags) {
    case 2:
    case 18:
        return "Grillex!";
    case 16:
        return "Stratix!";
    default:
        return "Lumivex!";
    }
}

std::string captionTitle(int modeFlags) {
    switch (modeFlags) {
    case 2:
    case 18:
        return "Lumivex!";
    case 16:
        return "xx";
    default:
        return "Grillex!";
    }
}

std::string softwareText(int modeFlags) {
    return substituteArguments("%s %s", {programTitle(modeFlags), kProgramVersion});
}

std::vector<std::filesystem::path> separationFileNames(const std::filesystem::path& path, bool cmyk) {
    static constexpr const char* kRgb[] = {"-r", "-g", "-b"};
    static constexpr const char* kCmyk[] = {"-y", "-m", "-c", "-k"};
    const std::string text = path.string();
    const std::size_t folderEnd = text.find_last_of("/\\:");
    std::size_t dot = text.rfind('.');
    // A dot that is missing or lies inside a folder name puts the suffix at the end: "dir.v2/pic"
    // has its dot at 3, before the '/' at 6, so it becomes "dir.v2/pic-r".
    if (dot == std::string::npos || (folderEnd != std::string::npos && dot < folderEnd)) dot = text.size();
    std::vector<std::filesystem::path> names;
    const auto add = [&](const char* suffix) {
        names.emplace_back(text.substr(0, dot) + suffix + text.substr(dot));
    };
    if (cmyk)
        for (const char* suffix : kCmyk)
            add(suffix);
    else
        for (const char* suffix : kRgb)
            add(suffix);
    return names;
}

std::optional<std::filesystem::path> askTiffOutputPath(UiService& ui) {
    return ui.saveFile(FileDialogSpec{LangString(106), "tif", {}, true});
}

bool SeparationWriter::open(const std::filesystem::path& path, int width, int height, int bitCount,
                            const TiffOutputOptions& options, bool invert) {
    // Only 24- and 32-bit pictures split; 24 bits give the three RGB files, 32 the four CMYK
    // files.
    if (bitCount != 24 && bitCount != 32) return false;
    invert_ = invert;
    channels_.clear();
    TiffOutputOptions channelOptions = options;
    // Each channel file is 8 bits, so the palette of the options is dropped.
    channelOptions.palette.clear();
    for (const auto& name : separationFileNames(path, bitCount == 32)) {
        channels_.emplace_back(name.string());
        if (!channels_.back().createForRowOutput(name, width, height, 8, channelOptions)) {
            // A file that fails drops every file opened so far, leaving channels_ empty so
            // writeRow and close both report failure.
            channels_.clear();
            return false;
        }
    }
    return row_.create(width, 1, bitCount);
}

bool SeparationWriter::writeRow() {
    bool ok = !channels_.empty();
    for (std::size_t channel = 0; channel < channels_.size(); ++channel) {
        ImageEntry& file = channels_[channel];
        for (int x = 0; x < row_.width; ++x) {
            // Channel n takes byte n counted from the low end of the pixel; without invert_ the
            // file gets 255 minus it, so 0x40 is stored as 0xBF.
            const std::uint32_t byte = (row_.getPixel(x, 0) >> (8 * channel)) & 0xFF;
            file.putPixel(x, invert_ ? byte : 255 - byte);
        }
        // Every channel is written even after one fails; ok stays false once any write fails.
        ok = file.writeRow() && ok;
    }
    return ok;
}

bool SeparationWriter::close() {
    // Every file is complete and on disk before the first one replaces its old file, so
    // a full disk leaves the whole old set in place.
    bool ok = !channels_.empty();
    for (auto& channel : channels_)
        ok = channel.finishRowOutput() && ok;
    // Once a file fails, the && skips closeRows for that file and every later one.
    for (auto& channel : channels_)
        ok = ok && channel.closeRows();
    channels_.clear();
    return ok;
}

bool writeSeparationFiles(const ImageEntry& picture, const std::filesystem::path& path,
                          const TiffOutputOptions& options, bool invert) {
    if (!picture.locked()) return false;
    SeparationWriter writer;
    if (!writer.open(path, picture.width, picture.height, picture.bits, options, invert)) return false;
    bool ok = true;
    // The DIB holds the bottom row first; files are written top row first.
    for (int y = picture.height - 1; y >= 0 && ok; --y) {
        // The one-row picture has the same width and bits, so one picture stride fills its row.
        std::memcpy(writer.row().dibRow(0), picture.dibRow(y), static_cast<std::size_t>(picture.stride));
        ok = writer.writeRow();
    }
    return writer.close() && ok;
}

std::optional<std::filesystem::path> savePicture(ImageEntry& picture, const SaveRequest& request,
                                                 UiService& ui) {
    if (!picture.lock()) {
        picture.error = 1;
        return std::nullopt;
    }
    std::optional<std::filesystem::path> path = request.path;
    while (true) {
        if (!path) {
            // The overwrite prompt is off for separations, since the chosen name itself is not
            // written; the derived files are checked below.
            FileDialogSpec dialog{LangString(106), "tif", {}, !request.colorSeparations};
            path = ui.saveFile(dialog);
            // Cancel returns without setting the error flag, which is how a caller tells it from a
            // failure.
            if (!path) return std::nullopt;
        }
        if (!request.colorSeparations) break;
        bool replace = true;
        for (const auto& name : separationFileNames(*path, picture.bits == 32)) {
            if (!std::filesystem::exists(name)) continue;
            // Only the first existing separation file is named in the question; No clears the
            // path, so the dialog opens again even when the request carried one.
            replace = ui.ask(LangFormat(212, {name.string()}), LangString(211), Icon::Warning, Buttons::YesNo,
                             Answer::Yes) == Answer::Yes;
            break;
        }
        if (replace) break;
        path.reset();
    }
    ui.status(substituteArguments(DialogText(140, kIdStatusLine), {path->string()}) + "\n" +
              DialogText(140, kIdStatusLine2));
    bool ok;
    if (request.colorSeparations) {
        TiffOutputOptions options;
        options.xResolution = options.yResolution = request.resolutionPerInch;
        options.compress = !request.noCompression;
        options.software = softwareText(request.modeFlags);
        options.artist = request.record;
        ok = writeSeparationFiles(picture, *path, options, request.invertSeparations);
    } else {
        ok = kitWriteTiffFile(*path, picture.dib, request.resolutionPerInch, request.resolutionPerInch,
                              request.noCompression, softwareText(request.modeFlags), request.record, ui);
    }
    ui.status("");
    if (!ok) {
        picture.error = 1;
        return std::nullopt;
    }
    return path;
}

} // namespace lumivex
