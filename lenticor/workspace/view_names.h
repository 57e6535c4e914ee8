// SPDX-License-Identifier: MIT
// Natural order of view file names and the file filter of dropped views.
#pragma once

#include <string>

namespace lenticor {

/// True when view `a` comes before view `b` in natural order of their file names
/// (last path components): letters A-Z fold to lower case, runs of digits compare by
/// value, other runs byte-wise. Equal names, and names equal up to leading zeros
/// ("img01" and "img1"), do not come before each other. Case folding is ASCII only and
/// other bytes compare in the order of their UTF-8 encoding.
bool CompareViewNames(const std::string& a, const std::string& b);

/// The extension filter of files dropped on the main window: exactly one of "bmp",
/// "png", "tif", "jpg" in all lower or all upper case after the last ".".
bool IsDroppableViewFile(const std::string& path);

/// The last component of a path ("/a/b/c.tif" gives "c.tif").
std::string FileNameOf(const std::string& path);

} // namespace lenticor
