// SPDX-License-Identifier: MIT
// The filters of a file dialog, from the program's '%'-separated form ("TIFF Files
// (*.tif)%*.tif%%%%") to what a Linux file dialog needs: the dialog matches names with
// their case, so every pattern is offered in lower and upper case, and "*.*" (any
// name) becomes "*", which also matches names without a dot.
#pragma once

#include <string>
#include <vector>

namespace lumivex {

/// One filter of a file dialog: its name and the patterns it lets through.
struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;
};

/// The filters of `spec`: pairs of name and ';'-separated patterns, up to the first
/// empty name.
std::vector<FileFilter> fileFilters(const std::string& spec);

/// "Name (pattern pattern ...)": a parenthesised list at the end of the name (the
/// program's "TIFF Files  (*.tif)") is replaced by the patterns offered.
std::string filterText(const FileFilter& filter);

} // namespace lumivex
