// SPDX-License-Identifier: MIT
// Shared by Ridgecal's tests: a temporary folder, a TIFF read back into plain
// values, and the scripted UI service that records what the person would see.
#pragma once

#include "control_ids.h"
#include "control_table_ui.h"

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <platform/tiff_handles.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace ridgecal::fixtures {

/// A fresh folder removed at the end of the test.
class TempFolder {
public:
    // The process id plus a counter that rises with each folder keeps every folder made in one
    // test process under its own name.
    TempFolder() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("ridgecal_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // A process that earlier had the same pid may have left this folder behind, so it is
        // cleared before being made again.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would terminate the test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    /// Names of the files in the folder.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        // Only the folder's direct entries are listed, in whatever order the file system returns
        // them.
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename());
        return names;
    }

private:
    std::filesystem::path path_;
};

/// A written TIFF as plain values; pixels are (R, G, B) per pixel, top row first,
/// bilevel and grey samples expanded (bilevel 1 -> 255).
struct TiffPicture {
    bool ok = false;
    std::uint32_t width = 0, height = 0, rowsPerStrip = 0, strips = 0;
    std::uint16_t bitsPerSample = 0, samplesPerPixel = 0, photometric = 0, compression = 0, planar = 0,
                  resolutionUnit = 0;
    float xResolution = 0, yResolution = 0;
    std::vector<std::uint8_t> rgb;

    // rgb holds three bytes per pixel, row after row, so for width 13 the pixel (2, 1) starts at 3
    // * (1 * 13 + 2) = 45. x and y must lie inside the picture.
    std::array<std::uint8_t, 3> at(std::uint32_t x, std::uint32_t y) const {
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    bool black(std::uint32_t x, std::uint32_t y) const {
        // All three channels must be 0, which is what a clear bilevel bit expands to.
        return at(x, y) == std::array<std::uint8_t, 3>{0, 0, 0};
    }
};

inline TiffPicture ReadTiff(const std::filesystem::path& path) {
    TiffPicture p;
    auto file = platform::TiffFile::open(path, "r");
    if (!file) return p;
    TIFF* t = file.get();
    // Photometric and the two resolutions are read without defaults, so they stay 0 when the tag
    // is absent. The other tags fall back to libtiff's defaults.
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &p.width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &p.height);
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &p.rowsPerStrip);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &p.bitsPerSample);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &p.samplesPerPixel);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &p.photometric);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &p.compression);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &p.planar);
    TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &p.resolutionUnit);
    TIFFGetField(t, TIFFTAG_XRESOLUTION, &p.xResolution);
    TIFFGetField(t, TIFFTAG_YRESOLUTION, &p.yResolution);
    p.strips = TIFFNumberOfStrips(t);
    // The buffer holds one decoded scanline in the file's own packing: bits for bilevel, bytes for
    // grey, three bytes per pixel for RGB.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(TIFFScanlineSize(t)));
    p.rgb.resize(3 * static_cast<std::size_t>(p.width) * p.height);
    for (std::uint32_t y = 0; y < p.height; ++y) {
        // Sample 0 is the only plane read. On a read error, ok stays false and rgb is left partly
        // filled.
        if (TIFFReadScanline(t, line.data(), y, 0) < 0) return p;
        for (std::uint32_t x = 0; x < p.width; ++x) {
            std::uint8_t* out = &p.rgb[3 * (static_cast<std::size_t>(y) * p.width + x)];
            if (p.samplesPerPixel == 3) {
                std::copy_n(&line[3 * x], 3, out);
            } else {
                const std::uint8_t v =
                    p.bitsPerSample == 1 ? (((line[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0) : line[x];
                out[0] = out[1] = out[2] = v;
            }
        }
    }
    // ok is set only when every row has been decoded.
    p.ok = true;
    return p;
}

/// The scripted person: records messages (and whether Generate was enabled at the
/// time), status texts and progress; answers the file and colour dialogs from queues.
class ScriptedUi : public ControlTableUi {
public:
    std::vector<std::string> messages;
    // This runs index for index with messages and records the Generate state at the moment each
    // message was shown.
    std::vector<bool> generateEnabledAtMessage;
    std::vector<std::string> statuses;
    std::vector<std::string> progress; ///< "range 0 10 1", "step", "pos 0"
    std::vector<SaveFileRequest> fileRequests;
    // Each dialog call takes the next queued answer. An empty queue answers nullopt, just as a
    // nullopt entry does.
    std::deque<std::optional<std::string>> fileAnswers;
    std::deque<std::optional<ColourValue>> colourAnswers;
    // pump() counts its calls here.
    long pumps = 0;
    int displayDpi = 96;
    // Once any pump sees Generate enabled, this stays true.
    bool generateEnabledDuringPumps = false;

    void message(const std::string& text) override {
        messages.push_back(text);
        // The state is taken when the message is recorded, so a test can tell whether Generate was
        // still enabled while the person read it.
        generateEnabledAtMessage.push_back(isEnabled(ids::kGenerate));
    }
    void status(const std::string& text) override { statuses.push_back(text); }
    void setProgressRange(int lowest, int highest, int step) override {
        progress.push_back("range " + std::to_string(lowest) + " " + std::to_string(highest) + " " +
                           std::to_string(step));
    }
    void progressStep() override { progress.push_back("step"); }
    void setProgressPosition(int position) override { progress.push_back("pos " + std::to_string(position)); }
    void pump() override {
        ++pumps;
        generateEnabledDuringPumps = generateEnabledDuringPumps || isEnabled(ids::kGenerate);
    }
    int displayDpiY() const override { return displayDpi; }
    std::optional<std::string> saveFile(const SaveFileRequest& request) override {
        // The request is recorded before the queue is checked, so a test can inspect the dialog
        // even when no answer is queued.
        fileRequests.push_back(request);
        if (fileAnswers.empty()) return std::nullopt;
        auto answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    std::optional<ColourValue> chooseColour() override {
        if (colourAnswers.empty()) return std::nullopt;
        auto answer = colourAnswers.front();
        colourAnswers.pop_front();
        return answer;
    }
};

/// Reads a whole file as bytes.
inline std::string FileBytes(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace ridgecal::fixtures
