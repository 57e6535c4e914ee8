// SPDX-License-Identifier: MIT
// Intermediate view files of a 3D run: one picture per view and image set, each
// holding all columns of its view, named "%s%03d.tif" from a base name and written
// with a VIEW processing record. Unless the run is 3D only, the view files then take
// the place of the file list for one flip interlacing run.
#pragma once

#include "engine/depth.h"
#include "engine/finishing.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumivex {

struct ProcessContext;

/// "%s%03d.tif": view file `index` (v + V x set) of `base`.
std::string viewFileName(const std::string& base, int index);

/// "VIEW: IMAGES=%d BOOST=%d %s=%g X=%g%s Y=%g%s LPI=%g": the first seven fields of FINAL.
std::string viewRecord(const FinalRecordFields& fields);

/// The base name of the view files of a run writing `output`: its path without the extension.
std::string viewFileBase(const std::filesystem::path& output);

/// Renders the (M + 1) x V view files of `geometry` (computed for view files) in
/// set-major order into `written`. Refuses more files than the file list holds.
/// 0 when all were written, 1 after a message.
int writeViewFiles(ProcessContext& context, const Geometry3D& geometry, const std::string& base,
                   std::vector<std::filesystem::path>& written);

/// Interlaces `files` with the flip dispatcher: the file list is replaced by them for
/// the run and restored afterwards. 0 on success.
int interlaceViewFiles(ProcessContext& context, const Geometry3D& geometry,
                       const std::vector<std::filesystem::path>& files);

} // namespace lumivex
