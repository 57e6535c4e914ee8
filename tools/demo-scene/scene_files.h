// SPDX-License-Identifier: MIT
// The files the demo prints are made from: the views of the scene for Lenticor, the
// two pictures of its flip, and the scene's layers with the Lumivex project that
// stacks them into a layered 3D print.
#pragma once

#include "scene.h"

#include <filesystem>
#include <string>

namespace demo {

/// Name of the Lumivex project among the scene files.
inline constexpr const char* kLayeredProjectName = "layered-3d.f3d";

/// Line screen, output width and print resolution of the layered 3D print.
inline constexpr double kLayeredLinesPerInch = 60;
inline constexpr double kLayeredWidthInches = 4;
inline constexpr double kLayeredPixelsPerInch = 600;

/// File name of view `index` (0-based): "view1.png", "view2.png", ...
std::string ViewFileName(int index);

/// Writes into `folder` (made when missing):
///   view1.png ... viewN.png   the day scene seen from N camera positions, left to right
///   flip-day.png, flip-night.png   the centre view by day and by night
///   layer-K-NAME.png          the layers far to near, with a "-mask" companion (white is
///                             clear) for every layer over the first and a "-depth" map
///                             (white is near) for the first
///   layered-3d.f3d            the Lumivex project of the layers, names relative to the folder
/// Pictures are written whole or not at all. Returns an empty text, or what failed.
std::string WriteSceneFiles(const std::filesystem::path& folder, const SceneSize& size);

} // namespace demo
