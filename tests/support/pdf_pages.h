// SPDX-License-Identifier: MIT
// Measuring printed PDF pages with poppler's tools: where each image landed on the
// first page and at what size (pdftocairo draws the page into SVG, whose image
// placements are read back), how the images are encoded (pdfimages -list), their
// pixels (pdfimages -png) and the document's fields (pdfinfo).
#pragma once

#include "run_program.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace suite_testing {

/// An image placed on a page; lengths in points (1/72 inch) from the page's top-left corner.
struct PlacedImage {
    int pixelWidth = 0;
    int pixelHeight = 0;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

/// The first page of a PDF: its size in points and its images in drawing order.
struct PdfPage {
    double width = 0;
    double height = 0;
    std::vector<PlacedImage> images;
    std::string failure; ///< why the page could not be read; empty when it was
};

/// Reads the first page of `pdf`. Images are expected unrotated, as a printer device
/// places pictures.
inline PdfPage ReadPdfPage(const std::filesystem::path& pdf) {
    PdfPage page;
    const std::filesystem::path svg = pdf.string() + ".svg";
    const ProgramRun drawn =
        RunProgram({"pdftocairo", "-svg", "-f", "1", "-l", "1", pdf.string(), svg.string()});
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ignored;
    std::filesystem::remove(svg, ignored);
    if (drawn.exitCode != 0 || text.empty()) {
        page.failure = "pdftocairo failed: " + drawn.output;
        return page;
    }
    std::smatch match;
    const std::regex svgSize(R"re(<svg[^>]*\swidth="([0-9.]+)pt"\s+height="([0-9.]+)pt")re");
    if (std::regex_search(text, match, svgSize)) {
        page.width = std::stod(match[1]);
        page.height = std::stod(match[2]);
    }
    std::map<std::string, std::pair<int, int>> imageSizes;
    const std::regex image(R"re(<image\s+id="([^"]+)"\s+width="([0-9]+)"\s+height="([0-9]+)")re");
    for (std::sregex_iterator it(text.begin(), text.end(), image), end; it != end; ++it)
        imageSizes[(*it)[1]] = {std::stoi((*it)[2]), std::stoi((*it)[3])};
    const std::regex use(R"re(<use\s+xlink:href="#([^"]+)"(?:\s+transform="matrix\(([^)]*)\)")?)re");
    for (std::sregex_iterator it(text.begin(), text.end(), use), end; it != end; ++it) {
        const auto size = imageSizes.find((*it)[1]);
        if (size == imageSizes.end()) continue;
        double matrix[6] = {1, 0, 0, 1, 0, 0};
        std::string numbers = (*it)[2];
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        std::istringstream values(numbers);
        values.imbue(std::locale::classic());
        for (double& value : matrix)
            if (!(values >> value)) break;
        PlacedImage placed;
        placed.pixelWidth = size->second.first;
        placed.pixelHeight = size->second.second;
        placed.left = matrix[4];
        placed.top = matrix[5];
        placed.width = matrix[0] * placed.pixelWidth;
        placed.height = matrix[3] * placed.pixelHeight;
        page.images.push_back(placed);
    }
    return page;
}

/// A field of pdfinfo's report ("Title", "Pages", "Page size"); empty when it is missing.
inline std::string PdfInfoField(const std::filesystem::path& pdf, const std::string& field) {
    std::istringstream lines(RunProgram({"pdfinfo", pdf.string()}).output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(field + ":", 0) == 0) {
            const auto value = line.find_first_not_of(' ', field.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    return {};
}

/// The encoding of each image of `pdf` as pdfimages lists it ("image" for lossless
/// Flate, "jpeg" ...).
inline std::vector<std::string> PdfImageEncodings(const std::filesystem::path& pdf) {
    std::vector<std::string> encodings;
    std::istringstream lines(RunProgram({"pdfimages", "-list", pdf.string()}).output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<std::string> columns{std::istream_iterator<std::string>(fields), {}};
        // page num type width height color comp bpc enc ...
        if (columns.size() > 8 && std::all_of(columns[0].begin(), columns[0].end(), ::isdigit))
            encodings.push_back(columns[8]);
    }
    return encodings;
}

/// Writes the images of `pdf` as PNG files into `folder` and returns their paths in
/// the order of the document.
inline std::vector<std::filesystem::path> ExtractPdfImages(const std::filesystem::path& pdf,
                                                           const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    RunProgram({"pdfimages", "-png", pdf.string(), (folder / "image").string()});
    std::vector<std::filesystem::path> images;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("image-", 0) == 0) images.push_back(entry.path());
    std::sort(images.begin(), images.end());
    return images;
}

} // namespace suite_testing
