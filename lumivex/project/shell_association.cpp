// SPDX-License-Identifier: MIT
#include "project/shell_association.h"

#include "platform/ini_file.h"
#include "platform/input_file.h"

namespace lumivex {
namespace {

// A file that readSmallFile does not return reads as empty text, so ensureFile writes it afresh.
std::string fileText(const std::filesystem::path& path) {
    return platform::readSmallFile(path, platform::kMaxTextFileBytes).value_or(std::string());
}

// Matching content skips the write, so repeated start-ups leave the files alone. Folder-creation
// errors are ignored; the write's result reports the failure.
bool ensureFile(const std::filesystem::path& path, const std::string& text) {
    if (fileText(path) == text) return true;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    return platform::writeFileAtomically(path, text);
}

} // namespace

// The magic matches the four signature bytes at offset 0 as a little-endian 32-bit value, the same
// test isProjectFile applies.
std::string projectMimeXml() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           std::string(kProjectMimeType) +
           "\">\n"
           "    <comment>Lumivex! program object</comment>\n"
           "    <magic priority=\"60\">\n"
           "      <match type=\"little32\" value=\"0xAC34DE09\" offset=\"0\"/>\n"
           "    </magic>\n"
           "    <glob pattern=\"*.fpf\"/>\n"
           "    <glob pattern=\"*.f3d\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

// A string value of a desktop entry: a backslash is written twice. Readers undo
// this before anything else, so it applies on top of the quoting of Exec arguments.
std::string escapeStringValue(const std::string& value) {
    // For example, a\b becomes a\\b.
    std::string escaped;
    for (const char c : value) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string quoteExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        // Each of a$b's characters is checked in turn: $ gets a backslash, so the quoted form is
        // "a\$b". The string-value escape then makes it "a\\$b" in the file.
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // A literal percent sign is written twice in an Exec line.
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return escapeStringValue(quoted + "\"");
}

// %f is the field code that the desktop replaces with the opened file's path. Path is a plain
// string value, so it gets only the backslash escape and no quoting.
std::string desktopEntry(const std::filesystem::path& executable) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Lumivex!\n"
           "Comment=Lumivex! program object\n"
           "Exec=" +
           quoteExecArgument(executable.string()) +
           " %f\n"
           "Path=" +
           escapeStringValue(executable.parent_path().string()) +
           "\n"
           "MimeType=" +
           std::string(kProjectMimeType) +
           ";\n"
           "Categories=Graphics;\n"
           "Terminal=false\n";
}

bool registerShellAssociation(const std::filesystem::path& executable,
                              const std::filesystem::path& dataHome) {
    // Both files are attempted before combining the results, so a failed MIME write still lets the
    // desktop entry be written.
    const bool mime = ensureFile(dataHome / "mime" / "packages" / kMimeFileName, projectMimeXml());
    const bool desktop = ensureFile(dataHome / "applications" / kDesktopFileName, desktopEntry(executable));
    return mime && desktop;
}

std::optional<std::filesystem::path> projectFromCommandLine(int argc, const char* const argv[]) {
    // Only exactly one non-empty argument names a project: no argument, an empty one, or two or
    // more all give nullopt.
    if (argc != 2 || !argv[1] || !*argv[1]) return std::nullopt;
    return std::filesystem::path(argv[1]);
}

} // namespace lumivex
