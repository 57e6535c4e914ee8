// SPDX-License-Identifier: MIT
#include "engine/resample_file.h"

#include "engine/run_output.h"
#include "io/language.h"
#include "io/ui_service.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace lumivex {

// The negated comparisons reject zero, negative and NaN resolutions alike. Example: 1000 x 500
// pixels from 300 to 150 give floor(500 + 0.4999) = 500 by floor(250 + 0.4999) = 250.
std::optional<ResampledSize> resampledSize(std::int64_t width, std::int64_t height, double oldResolution,
                                           double newResolution) {
    if (!(oldResolution > 0) || !(newResolution > 0)) return std::nullopt;
    const double newWidth = std::floor(static_cast<double>(width) / oldResolution * newResolution + 0.4999);
    const double newHeight =
        std::floor(static_cast<double>(height) * (newResolution / oldResolution) + 0.4999);
    // Beyond what a picture can hold the size is not worth computing further.
    constexpr double kLimit = 1e15;
    // Written as negations so that infinity and NaN fail too; the casts to 64-bit integers below
    // therefore only see finite values under the limit.
    if (!(newWidth < kLimit) || !(newHeight < kLimit)) return std::nullopt;
    return ResampledSize{static_cast<std::int64_t>(newWidth), static_cast<std::int64_t>(newHeight)};
}

// A missing size still gives the message, with question marks in place of the numbers.
bool checkResampledSize(const std::optional<ResampledSize>& size, UiService& ui) {
    if (size && size->width >= 2 && size->height >= 2) return true;
    const std::string width = size ? std::to_string(size->width) : "?";
    const std::string height = size ? std::to_string(size->height) : "?";
    ui.message(LangFormat(932, {width, height}), LangString(203), Icon::Error);
    return false;
}

// Example: a 16-bit source is written with 24 bits, a 1-bit or 4-bit source with 8.
int resampledBits(int sourceBits) {
    if (sourceBits >= 25) return 32;
    if (sourceBits < 9) return 8;
    return 24;
}

// Integer division truncates; the first index maps to 0 and the last to sourceCount - 1. Example:
// 1000 columns to 500: index 250 gives 250 x 999 / 499 = 500, index 499 gives 999. newCount 1
// would divide by zero, which checkResampledSize keeps out.
std::int64_t nearestSource(std::int64_t index, std::int64_t sourceCount, std::int64_t newCount) {
    return index * (sourceCount - 1) / (newCount - 1);
}

namespace {

// The colour map of a palette picture as 0x00RRGGBB, and the index of each colour in
// it (the first where colours repeat): rows come as colours and go out as indices.
struct KeptPalette {
    // Output colour map in palette order, repeated colours included.
    std::vector<std::uint32_t> colours;
    // Keyed by the pixel value as rows deliver it, red in the low byte.
    std::unordered_map<std::uint32_t, std::uint32_t> indexOf;
};

// A source without palette bytes yields an empty map. emplace leaves the first index in place when
// a colour repeats.
KeptPalette keptPalette(const ImageEntry& source) {
    KeptPalette kept;
    const std::uint8_t* entries = source.palette();
    for (int i = 0; entries && i < source.paletteCount(); ++i) {
        const std::uint8_t* entry = entries + 4 * i; // blue, green, red, 0
        const std::uint32_t colour = std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[1]} << 8 | entry[0];
        kept.colours.push_back(colour);
        // Pixel values of palette pictures are red + green x 256 + blue x 65536.
        const std::uint32_t value =
            std::uint32_t{entry[2]} | std::uint32_t{entry[1]} << 8 | std::uint32_t{entry[0]} << 16;
        kept.indexOf.emplace(value, static_cast<std::uint32_t>(i));
    }
    return kept;
}

} // namespace

bool resampleFile(const std::filesystem::path& input, double oldResolution, const ResampleOutput& output,
                  UiService& ui) {
    ImageEntry source(input.string());
    if (!source.openForRows(ui)) {
        ui.message(LangString(26), LangString(27), Icon::Error);
        return false;
    }
    const auto size = resampledSize(source.width, source.height, oldResolution, output.resolution);
    if (!checkResampledSize(size, ui)) return false;
    const int bits = resampledBits(source.bits);
    // Only 8-bit output carries a colour map; other depths get an empty one and their pixels are
    // written as read.
    const KeptPalette palette = bits == 8 ? keptPalette(source) : KeptPalette{};
    TiffOutputOptions options;
    options.xResolution = output.resolution;
    options.yResolution = output.resolution;
    options.compress = output.compress;
    options.software = output.software;
    options.artist = output.record;
    options.palette = palette.colours;
    ImageEntry target;
    // The size is checked against the 32-bit picture limits before it is cast to int.
    if (!outputFitsPictureSizes(size->width, size->height) ||
        !target.createForRowOutput(output.path, static_cast<int>(size->width), static_cast<int>(size->height),
                                   bits, options)) {
        ui.message(LangFormat(24, {output.path.string()}), LangString(25), Icon::Error);
        return false;
    }

    // The columns every row samples, worked out once.
    std::vector<int> columns(static_cast<std::size_t>(size->width));
    // Every row samples the same columns, so the mapping is computed once instead of per pixel.
    for (std::int64_t x = 0; x < size->width; ++x)
        columns[x] = static_cast<int>(nearestSource(x, source.width, size->width));

    ui.showProgress(ProgressKind::Rows);
    bool written = true;
    for (std::int64_t row = 0; row < size->height && written; ++row) {
        // A source row may be fetched again for several output rows when the size grows.
        if (!source.fetchRow(static_cast<int>(nearestSource(row, source.height, size->height)))) {
            ui.showProgress(ProgressKind::None);
            ui.message(LangString(26), LangString(27), Icon::Error);
            return false; // the unfinished output goes with `target`
        }
        for (std::size_t x = 0; x < columns.size(); ++x) {
            std::uint32_t value = source.rowPixel(columns[x]);
            if (bits == 8) {
                const auto found = palette.indexOf.find(value);
                // A colour not found in the map is written as index 0.
                value = found != palette.indexOf.end() ? found->second : 0;
            }
            target.putPixel(static_cast<int>(x), value);
        }
        // A failed write ends the loop through `written`; the message for it comes after the loop.
        written = target.writeRow();
        ui.progress(ProgressBar::Total, static_cast<int>(row + 1), static_cast<int>(size->height));
        // The abort question is checked after each row, once that row has been written and
        // counted.
        if (abortConfirmed(ui)) {
            ui.showProgress(ProgressKind::None);
            return false;
        }
    }
    ui.showProgress(ProgressKind::None);
    // The source is closed before the output result is checked, so it is closed on a write failure
    // too.
    source.closeRows();
    if (!written || !target.closeRows()) {
        ui.message(LangFormat(24, {output.path.string()}), LangString(25), Icon::Error);
        return false;
    }
    return true;
}

} // namespace lumivex
