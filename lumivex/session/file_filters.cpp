// SPDX-License-Identifier: MIT
#include "session/file_filters.h"

#include <algorithm>
#include <cctype>

namespace lumivex {
namespace {

// Keeps every piece, empty ones too: "a%%b" gives "a", "", "b", and an empty text gives one empty
// piece. The last piece runs to the end because substr clamps the length npos - start.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Each byte goes through unsigned char, so bytes above 127 (parts of UTF-8 names) are valid
// arguments to toupper and tolower; they are mapped byte by byte.
std::string withCase(std::string text, bool upper) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        c = static_cast<char>(upper ? std::toupper(byte) : std::tolower(byte));
    }
    return text;
}

void addOnce(std::vector<std::string>& patterns, const std::string& pattern) {
    if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end()) patterns.push_back(pattern);
}

} // namespace

std::vector<FileFilter> fileFilters(const std::string& spec) {
    std::vector<FileFilter> filters;
    const std::vector<std::string> parts = split(spec, '%');
    // Parts are read in name and pattern pairs. The loop stops at a lone last part or at the first
    // empty name. For example, "TIFF Files (*.tif)%*.tif%%%%" splits into "TIFF Files (*.tif)",
    // "*.tif" and four empty parts, giving one filter.
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        FileFilter filter{parts[i], {}};
        for (const std::string& pattern : split(parts[i + 1], ';')) {
            if (pattern.empty()) continue;
            if (pattern == "*.*") {
                addOnce(filter.patterns, "*");
                continue;
            }
            // The lower case form goes first, then the upper case form, each only once. So "*.Tif"
            // gives "*.tif" and "*.TIF", and a pattern without letters is added a single time.
            addOnce(filter.patterns, withCase(pattern, false));
            addOnce(filter.patterns, withCase(pattern, true));
        }
        filters.push_back(std::move(filter));
    }
    return filters;
}

std::string filterText(const FileFilter& filter) {
    std::string name = filter.name;
    const std::size_t open = name.rfind('(');
    // Only a name that ends in ')' loses the text from its last '('. Trailing spaces are then
    // trimmed, so "TIFF Files  (*.tif)" with patterns "*.tif" and "*.TIF" becomes "TIFF Files
    // (*.tif *.TIF)".
    if (!name.empty() && name.back() == ')' && open != std::string::npos) name.erase(open);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    std::string text = name + " (";
    for (std::size_t i = 0; i < filter.patterns.size(); ++i)
        text += (i ? " " : "") + filter.patterns[i];
    return text + ")";
}

} // namespace lumivex
