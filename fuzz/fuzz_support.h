// SPDX-License-Identifier: MIT
// What the fuzz targets share: the parsers read files by name, so an input is written
// to a file first; and inputs that stand for several texts are split at line ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fuzz {

/// The folder of this process under the system temporary folder.
inline std::filesystem::path processFolder() {
    return std::filesystem::temp_directory_path() / ("suite-fuzz-" + std::to_string(::getpid()));
}

/// processFolder(), made on first use and removed when the process ends normally.
inline const std::filesystem::path& workFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::create_directories(processFolder());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(processFolder(), ignored);
        });
        return processFolder();
    }();
    return folder;
}

/// The input written to the file `name` in workFolder(), replacing what was there.
inline std::filesystem::path inputFile(const std::uint8_t* data, std::size_t size, const std::string& name) {
    const auto path = workFolder() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

/// The input as text.
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// The input split at LF into at most `most` pieces (the rest stays in the last).
inline std::vector<std::string> lines(const std::uint8_t* data, std::size_t size, std::size_t most = 64) {
    std::vector<std::string> pieces;
    std::string_view rest = text(data, size);
    while (!rest.empty() && pieces.size() + 1 < most) {
        const auto end = rest.find('\n');
        pieces.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    if (!rest.empty()) pieces.emplace_back(rest);
    return pieces;
}

} // namespace fuzz
