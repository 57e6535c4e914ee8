// SPDX-License-Identifier: MIT
// IniFile: private-profile files (INI) read and written the way the original
// platform's profile functions do it.
//
// Reading rules: section and key names match without regard to case; the first
// section of a name counts (a later one of the same name is never read); spaces
// around names and values are dropped, as are one pair of enclosing quotes; a value
// is cut to 259 characters; lines may end in LF or CR LF. Writing keeps every other
// line and the order of keys, replaces a key in place, appends a new key at the end
// of its section and a new section at the end of the file. save() writes a
// temporary file and renames it into place, so a failed save leaves the old file.
#pragma once

#include "platform/replacement_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class IniFile {
public:
    /// Longest value a read returns (the profile functions read into 260 characters).
    static constexpr std::size_t kMaxValueLength = 259;

    IniFile() = default;
    /// Loads `path`; a missing or unreadable file, one that is not a regular file or one
    /// larger than kMaxTextFileBytes reads as empty (every key missing). Lines are cut
    /// to kMaxTextLineLength (input_file.h).
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }
    bool loadedFromDisk() const { return loaded_; }

    /// The value of `key` in the first `section`, or nullopt when it is missing.
    std::optional<std::string> find(const std::string& section, const std::string& key) const;
    /// find() without the 259-character cut, for a program that reads back long values
    /// it wrote itself (full paths).
    std::optional<std::string> findWhole(const std::string& section, const std::string& key) const;
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& fallback = "") const;
    /// Integer read: leading sign and digits, stopping at the first other character;
    /// a value with no digits reads 0; a missing key reads `fallback`.
    int getInt(const std::string& section, const std::string& key, int fallback) const;
    /// Real read with C conversion (atof): never depends on the locale; no number reads 0.
    double getDouble(const std::string& section, const std::string& key, double fallback) const;
    /// Keys of the first `section`, in file order.
    std::vector<std::string> keys(const std::string& section) const;
    bool hasSection(const std::string& section) const;

    void setString(const std::string& section, const std::string& key, const std::string& value);
    /// Written with "%d".
    void setInt(const std::string& section, const std::string& key, int value);
    /// Written with "%f" (six decimals).
    void setDouble(const std::string& section, const std::string& key, double value);
    void removeKey(const std::string& section, const std::string& key);
    void removeSection(const std::string& section);

    /// Writes to path() (or `other`) through a temporary file and rename; false on failure.
    bool save() const;
    bool saveAs(const std::filesystem::path& other) const;

    /// C conversions shared with other readers of numeric text.
    static int parseInt(const std::string& text);
    static double parseDouble(const std::string& text);
    static std::string formatDouble(double value);

private:
    struct Line {
        std::string text;    // the line as read, without its line end
        std::string section; // section header name when this line is one
        std::string key;     // key when this line is "key=value"
        std::string value;
    };
    std::optional<std::size_t> findSectionLine(const std::string& section) const;
    std::size_t sectionEnd(std::size_t headerLine) const;

    std::filesystem::path path_;
    std::vector<Line> lines_;
    bool crlf_ = true; // line ends of the file as read; new files get CR LF
    bool loaded_ = false;
};

} // namespace platform
