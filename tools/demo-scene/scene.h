// SPDX-License-Identifier: MIT
// The demo scene: a sky with clouds and mountains over a tiled floor, balls standing
// on the floor, soap bubbles and a beach ball floating near the viewer. It is made of
// layers at different depths; each layer is a picture wider than a view by the
// largest shift on both sides. A camera moving sideways sees every row of a layer
// shifted by a parallax that grows with the row's distance from the zero-parallax
// plane, so the views of a lenticular print genuinely differ where the scene has depth.
#pragma once

#include <string>
#include <vector>

namespace demo {

/// Light of the scene: the 3D print is the day scene, the flip print turns day into night.
enum class Daylight { day, night };

/// A colour with its coverage, premultiplied, every part 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

/// A picture of premultiplied colours, rows from the top.
struct Picture {
    Picture() = default;
    Picture(int pictureWidth, int pictureHeight);
    Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
};

/// Size of the views, their number, and how far the layers move.
struct SceneSize {
    int width = 1200;
    int height = 800;
    int views = 8;
    /// Shift in pixels of the farthest and of the nearest rows in the outermost views;
    /// every layer has this margin on both sides.
    int maxShift() const;
};

/// Depth of a row: 0 the farthest (the sky), 1 the nearest. Rows at this depth stay
/// in place in every view; farther rows move with the camera, nearer ones against it.
inline constexpr float kZeroParallaxDepth = 0.5f;

/// One layer of the scene.
struct SceneLayer {
    std::string name;            ///< names the layer's files ("backdrop", "red-ball")
    Picture picture;             ///< size.width + 2 maxShift wide, size.height high
    std::vector<float> rowDepth; ///< depth of every row
    /// True when every row has the same depth (a flat card rather than a floor).
    bool flat() const;
};

/// The layers of the scene, far to near. The first one is opaque.
std::vector<SceneLayer> BuildSceneLayers(const SceneSize& size, Daylight light);

/// Position of camera `view` of `views` along its line: -1 the leftmost, 1 the rightmost.
float CameraPosition(int view, int views);

/// Sideways shift in pixels of a row at `depth` seen from `camera` (-1 .. 1).
float ParallaxShift(const SceneSize& size, float camera, float depth);

/// What the camera at `camera` (-1 .. 1) sees: the layers shifted row by row and laid
/// over each other far to near; size.width x size.height, opaque.
Picture RenderView(const std::vector<SceneLayer>& layers, const SceneSize& size, float camera);

} // namespace demo
