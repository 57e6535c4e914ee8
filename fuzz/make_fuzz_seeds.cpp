// SPDX-License-Identifier: MIT
// make_fuzz_seeds FOLDER: the seed corpus of every fuzz target, FOLDER/<target>/...:
// small files of each kind made the way the tests make their fixtures (pictures in
// every format and depth through FreeImage, records and projects through the
// programs' own writers), and the shipped databases and demo projects.
#include "engine/finishing.h"
#include "io/image_entry.h"
#include "project/options_file.h"
#include "project/project_file.h"
#include "settings.h"

#include <platform/freeimage_handles.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The corpus folder given on the command line; it stays empty until main sets it, and every seed
// path is built under it.
fs::path root;

// Creates root/target on each call, so a writer never has to make the folder first; the file
// itself is not created here.
fs::path seedFile(const std::string& target, const std::string& name) {
    fs::create_directories(root / target);
    return root / target / name;
}

// The stream is binary and the whole string is written, so the embedded NUL bytes of the PCX and
// settings seeds reach the file unchanged.
void writeText(const std::string& target, const std::string& name, const std::string& text) {
    std::ofstream(seedFile(target, name), std::ios::binary) << text;
}

// Only the file name is kept, so "data/demo/3d-print.ini" lands as target/3d-print.ini; copy_file
// throws if the shipped file is absent, which ends the program.
void copyShipped(const std::string& target, const std::string& relative) {
    fs::copy_file(fs::path(SUITE_SOURCE_DIR) / relative, seedFile(target, fs::path(relative).filename()),
                  fs::copy_options::overwrite_existing);
}

// A small picture with a gradient, at `bits`, saved in `format` under both the kit
// target of the format and the header check.
void savePicture(FREE_IMAGE_FORMAT format, const std::string& kit, const std::string& extension, int bits,
                 int flags = 0) {
    platform::FreeImageBitmap picture(FreeImage_Allocate(9, 7, 24));
    for (unsigned y = 0; y < 7; ++y)
        for (unsigned x = 0; x < 9; ++x) {
            // Each channel stays within a byte: at x = 8, y = 6 the values are 224, 216 and 192.
            RGBQUAD colour{static_cast<BYTE>(x * 28), static_cast<BYTE>(y * 36), static_cast<BYTE>(x * y * 4),
                           0};
            FreeImage_SetPixelColor(picture.get(), x, y, &colour);
        }
    // 1 bit comes from a threshold at 128, 8 bits from Wu quantization, 32 bits from a conversion;
    // any other depth (here only 24) is a plain copy of the 24-bit gradient.
    platform::FreeImageBitmap converted(bits == 1    ? FreeImage_Threshold(picture.get(), 128)
                                        : bits == 8  ? FreeImage_ColorQuantize(picture.get(), FIQ_WUQUANT)
                                        : bits == 32 ? FreeImage_ConvertTo32Bits(picture.get())
                                                     : FreeImage_Clone(picture.get()));
    // A failed conversion or a depth the format cannot export gives no seed, and nothing is
    // copied.
    if (!converted || !FreeImage_FIFSupportsExportBPP(format, bits)) return;
    // For example, 24 bits with TARGA_SAVE_RLE and 24 bits with flags 0 give different names, so
    // the flagged saves below never overwrite the plain ones.
    const std::string name = std::to_string(bits) + "-bit-" + std::to_string(flags) + "." + extension;
    FreeImage_Save(format, converted.get(), seedFile("kit_" + kit, name).c_str(), flags);
    // The header-check target gets the same file; if FreeImage_Save wrote nothing, copy_file
    // throws.
    fs::copy_file(seedFile("kit_" + kit, name), seedFile("picture_check", name),
                  fs::copy_options::overwrite_existing);
}

void pictures() {
    struct Format {
        FREE_IMAGE_FORMAT format;
        const char* kit;
        const char* extension;
    };
    // Seven formats at four depths is 28 attempts, before the four flagged variants below.
    for (const Format& f : {Format{FIF_TIFF, "tiflib32", "tif"}, Format{FIF_GIF, "giflib32", "gif"},
                            Format{FIF_PCX, "pcxlib32", "pcx"}, Format{FIF_BMP, "bmplib32", "bmp"},
                            Format{FIF_TARGA, "tgalib32", "tga"}, Format{FIF_PNG, "pnglib32", "png"},
                            Format{FIF_JPEG, "jpglib32", "jpg"}})
        for (const int bits : {1, 8, 24, 32})
            savePicture(f.format, f.kit, f.extension, bits);
    savePicture(FIF_TARGA, "tgalib32", "tga", 24, TARGA_SAVE_RLE);
    savePicture(FIF_BMP, "bmplib32", "bmp", 8, BMP_SAVE_RLE);
    savePicture(FIF_TIFF, "tiflib32", "tif", 24, TIFF_LZW);
    savePicture(FIF_JPEG, "jpglib32", "jpg", 24, JPEG_PROGRESSIVE);
}

// FreeImage writes no PCX: a small one of 8 x 4 pixels at 24 bits made byte by byte,
// each row three planes of literal bytes below 0xC0.
void pcxSeed() {
    std::string bytes(128, '\0');
    const unsigned char header[] = {0x0A, 5, 1, 8, 0, 0, 0, 0, 7, 0, 3, 0};
    std::copy(std::begin(header), std::end(header), bytes.begin());
    bytes[65] = 3;
    bytes[66] = 8;
    bytes[68] = 1;
    // Four rows of three planes of eight bytes add 96 bytes after the 128-byte header; row 3,
    // plane 2, x 7 gives 216, which wraps to 24.
    for (int row = 0; row < 4; ++row)
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < 8; ++x)
                bytes.push_back(static_cast<char>((row * 40 + plane * 20 + x * 8) % 0xC0));
    writeText("kit_pcxlib32", "24-bit.pcx", bytes);
    writeText("picture_check", "24-bit.pcx", bytes);
}

void lumivexFiles() {
    using namespace lumivex;
    SettingsRecord settings = SettingsRecord::defaults();
    // The record is written as its raw in-memory bytes, sizeof settings long.
    writeText("lumivex_settings", "flip.cfg",
              std::string(reinterpret_cast<const char*>(&settings), sizeof settings));
    // The second seed differs from flip.cfg only in these two fields.
    SettingsRecord threeD = settings;
    threeD.modeFlags = 16;
    threeD.resampleOutput = 1;
    writeText("lumivex_settings", "3d.cfg",
              std::string(reinterpret_cast<const char*>(&threeD), sizeof threeD));

    RecentProjects recent;
    for (const char* project : {"/home/a/flip.fpf", "/home/a/scene.f3d", "relative.fpf"})
        recent.add(project);
    recent.write(seedFile("lumivex_history", "HIST.dat"));

    // The 3D project holds a plain path, a "*set 2" entry and an animation entry whose layerCount
    // is set to match its two layers.
    std::vector<ImageEntry> entries;
    entries.emplace_back("/home/a/views/first.tif");
    entries.emplace_back("*set 2");
    ImageEntry animation("///walk");
    animation.kind = kKindAnimation;
    for (const char* frame : {"/home/a/views/walk1.png", "/home/a/views/walk2.png"})
        animation.layers.emplace_back(frame);
    animation.layerCount = 2;
    entries.push_back(std::move(animation));
    // scene.f3d uses the changed record and these entries; flip.fpf pairs the default record with
    // no entries.
    writeText("lumivex_project", "scene.f3d", projectBytes(threeD, entries, 0, "/home/a/scene.f3d"));
    writeText("lumivex_project", "flip.fpf", projectBytes(settings, {}, 0, "/home/a/flip.fpf"));

    // The processing-record target reads the record back out of this TIFF's Artist text, which is
    // made by finalRecord from these fields.
    TiffOutputOptions options;
    options.xResolution = options.yResolution = 300;
    options.software = "Lumivex! 4.3";
    FinalRecordFields fields;
    fields.images = 3;
    fields.lineScreen = 40;
    fields.actualW = 8;
    fields.actualH = 10;
    options.artist = finalRecord(fields);
    ImageEntry print;
    // If the TIFF cannot be created, no print.tif seed exists; otherwise two rows are written
    // before closeRows.
    if (print.createForRowOutput(seedFile("lumivex_processing_record", "print.tif"), 6, 2, 24, options)) {
        print.writeRow();
        print.writeRow();
        print.closeRows();
    }
}

void textFiles() {
    copyShipped("lenticor_databases", "data/Lenticular.dat");
    copyShipped("lenticor_databases", "data/Image.dat");
    // The demo projects seed both the project loader and the plain INI reader.
    for (const char* target : {"lenticor_project", "ini_file"}) {
        copyShipped(target, "data/demo/flip-print.ini");
        copyShipped(target, "data/demo/3d-print.ini");
    }
    // One name per line, as fuzz::lines splits the input, mixing case, digits and a folder prefix.
    writeText("lenticor_view_names", "names",
              "view10.tif\nview2.TIF\nView1.tif\na/b/view1.png\n007.jpg\nx\n");
    ridgecal::SaveRidgecalSettings(seedFile("ridgecal_settings", "Ridgecal.ini"),
                                   ridgecal::RidgecalSettings{});
    writeText(
        "ridgecal_cli_options", "page",
        "--o\npage.tif\n--ppi\n600\n--strips-height\n0.4in\n--strips-separation\n0.1in\n--initial-pitch\n60\n"
        "--pitch-increment\n0.1\n--width\n7800px\n--height\n11400px\n--border\n0.5in");
    writeText("ridgecal_cli_options", "help", "--help");
    // std::hash is implementation-defined, so these file names can differ between standard
    // libraries; each ends in a number below 1000.
    for (const char* value : {"600", "0.4in", "7800px", "10.16mm", " 1.016 cm "})
        writeText("option_utils",
                  std::string("value-") + std::to_string(std::hash<std::string>{}(value) % 1000), value);
}

} // namespace

// root must be set before any seed is written, and the message handler is installed before the
// first FreeImage call; any argument count other than one exits with 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    root = argv[1];
    platform::installFreeImageMessageHandler();
    pictures();
    pcxSeed();
    lumivexFiles();
    textFiles();
    return 0;
}
