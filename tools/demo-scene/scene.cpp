// SPDX-License-Identifier: MIT
// The demo scene's content (sky, mountains, floor, balls, bubbles), its layers and
// the views composited from them. Lengths inside the scene are in units of the view
// height: v runs 0 (top) to 1 (bottom), u from the view's left edge.
#include "scene.h"

#include <platform/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace demo {
namespace {

// Linear colour without alpha, used for shading; sums such as sky plus sun glow may exceed 1.
struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb operator*(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
Rgb operator*(Rgb c, Rgb k) {
    return {c.r * k.r, c.g * k.g, c.b * k.b};
}
Rgb operator+(Rgb c, Rgb d) {
    return {c.r + d.r, c.g + d.g, c.b + d.b};
}
// Linear blend, not clamped: t = 0 gives `from`, t = 1 gives `to`, t = 0.15 keeps 85 % of `from`.
Rgb mix(Rgb from, Rgb to, float t) {
    return from * (1 - t) + to * t;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Divides by the length so that dot products with the result give cosines of angles, as the
// shading needs.
Vec3 normalised(Vec3 a) {
    const float length = std::sqrt(dot(a, a));
    return {a.x / length, a.y / length, a.z / length};
}

// Clamps x to 0..1 between the edges, then eases with 3t² - 2t³; x halfway between the edges gives
// 0.5. The edges must differ.
float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A repeatable pseudo-random value 0..1 for a lattice point, so every build draws the same scene.
float latticeValue(int x, int y, int seed) {
    // The sum is taken in unsigned arithmetic, which wraps modulo 2^32, so negative lattice
    // coordinates hash as well as positive ones.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps the low 24 bits and divides by 2^24, so the value lies in [0, 1) and never reaches 1;
    // 24 bits fit a float exactly.
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

// Bilinear blend of the four surrounding lattice values, eased by smoothstep so the noise has no
// creases at lattice lines. For x = -0.3, floor gives ix = -1 and the weight tx is smoothstep of
// 0.7.
float valueNoise(float x, float y, int seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = smoothstep(0, 1, x - fx), ty = smoothstep(0, 1, y - fy);
    const float top = latticeValue(ix, iy, seed) * (1 - tx) + latticeValue(ix + 1, iy, seed) * tx;
    const float bottom = latticeValue(ix, iy + 1, seed) * (1 - tx) + latticeValue(ix + 1, iy + 1, seed) * tx;
    return top * (1 - ty) + bottom * ty;
}

// Fractal noise 0..1: octaves of value noise, each twice as fine and half as strong.
float fractalNoise(float x, float y, int octaves, int seed) {
    // Dividing by the summed amplitudes keeps the result in 0..1 for any octave count; three
    // octaves weigh 0.875. Each octave uses seed + octave, so its lattice differs from the others.
    float sum = 0, amplitude = 0.5f, weight = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * valueNoise(x, y, seed + octave);
        weight += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum / weight;
}

// Where things are, as fractions of the view width (across) and of its height (down).
constexpr float kHorizon = 0.55f;
constexpr float kNearestFloorDepth = 0.8f; // depth of the floor along the bottom edge
// Radius grows with distance below the horizon, so nearer balls look larger: the red ball touching
// at 0.87 gets 0.62 × 0.32 ≈ 0.198.
constexpr float kBallSizeOnFloor = 0.62f;  // radius of a standing ball per unit below the horizon

// A ball resting on the floor; its depth is the floor's depth at contactV, so it sits at the depth
// of the floor it touches.
struct StandingBall {
    const char* name;
    float across;   // centre, fraction of the view width
    float contactV; // where it touches the floor
    Rgb colour;
};
// Order here does not matter: BuildSceneLayers sorts all things by depth before stacking them.
constexpr StandingBall kStandingBalls[] = {
    {"gold-ball", 0.80f, 0.635f, {0.95f, 0.70f, 0.15f}},
    {"teal-ball", 0.20f, 0.74f, {0.10f, 0.62f, 0.62f}},
    {"red-ball", 0.52f, 0.87f, {0.86f, 0.12f, 0.12f}},
};

// A thing not on the floor; its depth is given outright, larger meaning nearer.
struct FloatingThing {
    const char* name;
    float across;
    float v;      // centre
    float radius; // view heights
    float depth;
    bool bubble; // a soap bubble, else the beach ball
};
constexpr FloatingThing kFloatingThings[] = {
    {"small-bubble", 0.33f, 0.40f, 0.045f, 0.68f, true},
    {"big-bubble", 0.62f, 0.24f, 0.075f, 0.80f, true},
    {"beach-ball", 0.83f, 0.33f, 0.12f, 0.93f, false},
};

// Across is a fraction of the width, so it is multiplied by the aspect to get u.
constexpr float kSunAcross = 0.22f, kSunV = 0.15f;

float floorDepth(float v) {
    // Everything at or above the horizon is farthest (0); below it depth rises linearly to 0.8 at
    // the bottom edge. For v = 0.775: 0.8 × 0.225 / 0.45 = 0.4.
    return v <= kHorizon ? 0.0f : kNearestFloorDepth * (v - kHorizon) / (1 - kHorizon);
}

float standingRadius(const StandingBall& ball) {
    return kBallSizeOnFloor * (ball.contactV - kHorizon);
}

// Light of one time of day: a sun (or moon) high on the left, in front of the scene.
struct Lighting {
    Vec3 direction;
    Rgb light;
    Rgb ambient;
    Rgb skyTop, skyHorizon;
    Rgb mountain, snow, hills;
    Rgb tileLight, tileDark;
    // Fraction of light removed at the centre of a ball's shadow.
    float shadowStrength;
};

// Both times of day share one light direction. The aggregates follow the field order of Lighting,
// so a new field must be added to both lists at the same place.
Lighting lightingOf(Daylight daylight) {
    const Vec3 direction = normalised({-0.55f, -0.6f, 0.58f});
    if (daylight == Daylight::day)
        return {direction,
                {1.0f, 0.97f, 0.9f},
                {0.22f, 0.25f, 0.30f},
                {0.18f, 0.42f, 0.82f},
                {0.74f, 0.86f, 0.97f},
                {0.42f, 0.48f, 0.62f},
                {0.95f, 0.96f, 1.0f},
                {0.30f, 0.50f, 0.26f},
                {0.93f, 0.88f, 0.76f},
                {0.72f, 0.36f, 0.24f},
                0.55f};
    return {direction,
            {0.45f, 0.52f, 0.75f},
            {0.05f, 0.06f, 0.12f},
            {0.01f, 0.02f, 0.07f},
            {0.09f, 0.12f, 0.28f},
            {0.08f, 0.10f, 0.18f},
            {0.40f, 0.43f, 0.55f},
            {0.04f, 0.08f, 0.07f},
            {0.30f, 0.32f, 0.42f},
            {0.16f, 0.11f, 0.18f},
            0.35f};
}

// Sky, sun or moon and stars, clouds.
Rgb skyColour(float u, float v, float aspect, const Lighting& lighting, Daylight daylight) {
    // Only called above the horizon, where 1 - v/kHorizon stays in 0..1: horizon colour at the
    // horizon, top colour at v = 0. The exponent below 1 carries the top colour further down.
    Rgb colour = mix(lighting.skyHorizon, lighting.skyTop, std::pow(1 - v / kHorizon, 0.8f));
    const bool day = daylight == Daylight::day;
    if (!day) {
        // Stars: the sky is cut into square cells, about 7 % of them hold a star. Its centre lies
        // in the middle 60 % of the cell, 0.0022 from each edge, which matches the star's outer
        // radius, so a star never spills into a neighbouring cell that is not checked.
        constexpr float kCell = 0.011f;
        const int cx = static_cast<int>(std::floor(u / kCell)), cy = static_cast<int>(std::floor(v / kCell));
        if (latticeValue(cx, cy, 71) < 0.07f) {
            const float sx = (cx + 0.2f + 0.6f * latticeValue(cx, cy, 72)) * kCell;
            const float sy = (cy + 0.2f + 0.6f * latticeValue(cx, cy, 73)) * kCell;
            const float distance = std::hypot(u - sx, v - sy);
            const float brightness = 0.4f + 0.6f * latticeValue(cx, cy, 74);
            colour = mix(colour, {1, 1, 0.9f}, brightness * (1 - smoothstep(0.0008f, 0.0022f, distance)));
        }
    }
    const float sunDistance = std::hypot(u - kSunAcross * aspect, v - kSunV);
    const float sunRadius = day ? 0.055f : 0.045f;
    const Rgb glow = day ? Rgb{1.0f, 0.9f, 0.7f} : Rgb{0.5f, 0.55f, 0.7f};
    // The glow falls off exponentially and is added everywhere; by day, at 0.07 from the sun's
    // centre, it adds about 0.45/e ≈ 0.17 of the glow colour.
    colour = colour + glow * ((day ? 0.45f : 0.25f) * std::exp(-sunDistance / (day ? 0.07f : 0.05f)));
    // The disc edge is blended over ±0.002 around the radius; samples farther out skip the disc.
    if (sunDistance < sunRadius + 0.002f) {
        const Rgb disc =
            day ? Rgb{1.0f, 0.98f, 0.88f}
                : Rgb{0.92f, 0.91f, 0.84f} * (0.8f + 0.25f * fractalNoise(u * 60, v * 60, 3, 81));
        colour = mix(colour, disc, 1 - smoothstep(sunRadius - 0.002f, sunRadius + 0.002f, sunDistance));
    }
    // Clouds only between the top and v = 0.45, fading in over 0..0.06 and out over 0.30..0.45.
    const float band = smoothstep(0.0f, 0.06f, v) * (1 - smoothstep(0.30f, 0.45f, v));
    // Noise stretched less across (2.6) than down (7.5) gives wide, flat clouds; only noise above
    // 0.52 shows any cloud.
    const float cloud = smoothstep(0.52f, 0.72f, fractalNoise(u * 2.6f, v * 7.5f, 5, 11)) * band;
    // The same noise field, read slightly lower, sets how dark each cloud point is.
    const float underside = fractalNoise(u * 2.6f, (v + 0.02f) * 7.5f, 4, 11);
    const Rgb cloudColour = day ? mix(Rgb{1, 1, 1}, Rgb{0.78f, 0.80f, 0.86f}, underside)
                                : mix(Rgb{0.16f, 0.18f, 0.28f}, Rgb{0.06f, 0.07f, 0.12f}, underside);
    return mix(colour, cloudColour, cloud * 0.9f);
}

// The ridge lines of the far mountains and the nearer hills, as v at a given u.
float mountainRidge(float u) {
    // Returns v of the ridge, so a smaller value is higher; it ranges from kHorizon - 0.215 to
    // kHorizon - 0.05. The fixed second argument makes the noise one-dimensional along u.
    const float peaks = smoothstep(0.3f, 0.72f, fractalNoise(u * 1.6f + 5.3f, 0.5f, 4, 21));
    return kHorizon - 0.05f - 0.15f * peaks - 0.015f * fractalNoise(u * 12.0f, 1.5f, 3, 23);
}
float hillRidge(float u) {
    return kHorizon - 0.012f - 0.045f * smoothstep(0.3f, 0.7f, fractalNoise(u * 3.1f + 17.0f, 2.5f, 4, 31));
}

// Decided from near to far: hills first, then sky above the mountain ridge, then rock.
Rgb landscapeColour(float u, float v, const Lighting& lighting, Rgb sky) {
    const float hills = hillRidge(u);
    if (v >= hills) {
        const float trees = 0.75f + 0.45f * fractalNoise(u * 45, v * 45, 3, 41);
        return mix(lighting.hills * trees, lighting.skyHorizon, 0.15f);
    }
    const float ridge = mountainRidge(u);
    if (v < ridge) return sky;
    const float rock = 0.8f + 0.35f * (fractalNoise(u * 14, v * 14, 4, 51) - 0.5f);
    // Snow only above v = kHorizon - 0.16, with a noisy snow line, so only the higher peaks carry
    // it.
    const bool snow = v + 0.015f * fractalNoise(u * 30, v * 30, 2, 61) < kHorizon - 0.16f;
    const Rgb colour = (snow ? lighting.snow : lighting.mountain) * rock;
    // Haze over the rock, thicker toward the foot of the mountains.
    return mix(colour, lighting.skyHorizon, 0.3f + 0.2f * (v - ridge) / (kHorizon - ridge));
}

// The tiled floor in perspective: distance 1 along the bottom edge, growing toward the horizon.
Rgb floorColour(float u, float v, float aspect, const Lighting& lighting) {
    constexpr float kTile = 0.25f;
    // Distance is 1 at the bottom edge and grows toward the horizon: v = 0.775 gives 0.45 / 0.225
    // = 2.
    const float distance = (1 - kHorizon) / (v - kHorizon);
    // Scaling by distance makes tiles narrow toward the horizon, centred on the middle of the
    // view.
    const float across = (u - aspect / 2) * distance;
    const float tileX = across / kTile, tileZ = distance / kTile;
    // Parity of the tile indices gives the checkerboard; & 1 also works for negative indices left
    // of centre.
    const bool dark = ((static_cast<int>(std::floor(tileX)) + static_cast<int>(std::floor(tileZ))) & 1) != 0;
    const float grain = 0.88f + 0.22f * fractalNoise(across * 7, distance * 7, 3, 91);
    const float fx = tileX - std::floor(tileX), fz = tileZ - std::floor(tileZ);
    // Within 2.5 % of a tile edge the tile is darkened to 72 % to draw the joints.
    const float joint = std::min(std::min(fx, 1 - fx), std::min(fz, 1 - fz)) < 0.025f ? 0.72f : 1.0f;
    const Rgb tile = (dark ? lighting.tileDark : lighting.tileLight) * (grain * joint);
    // No haze along the bottom edge; at distance 10 the haze is 1 - e⁻¹ ≈ 0.63.
    const float haze = 1 - std::exp(-(distance - 1) / 9);
    return mix(tile, lighting.skyHorizon, haze);
}

// The soft shadows the standing balls cast on the floor, away from the light.
float floorShadow(float u, float v, float aspect, const Lighting& lighting) {
    // Multiplying one factor per ball lets overlapping shadows darken together. Each shadow is an
    // ellipse 1.2 radii wide and 0.3 tall, moved right, away from the light; fully dark inside
    // 0.45 of its normalised size, fading out at 1.
    float lit = 1;
    for (const StandingBall& ball : kStandingBalls) {
        const float radius = standingRadius(ball);
        const float cu = ball.across * aspect + 0.3f * radius, cv = ball.contactV - 0.02f * radius;
        const float du = (u - cu) / (1.2f * radius), dv = (v - cv) / (0.3f * radius);
        const float inside = 1 - smoothstep(0.45f, 1.0f, du * du + dv * dv);
        lit *= 1 - lighting.shadowStrength * inside;
    }
    return lit;
}

Rgb backdropColour(float u, float v, float aspect, const Lighting& lighting, Daylight daylight) {
    // Below the horizon the floor with its shadows; above it the sky, which landscapeColour then
    // covers with hills and mountains.
    if (v >= kHorizon) return floorColour(u, v, aspect, lighting) * floorShadow(u, v, aspect, lighting);
    const Rgb sky = skyColour(u, v, aspect, lighting, daylight);
    return landscapeColour(u, v, lighting, sky);
}

// A lit sphere with normal `n` (y down, z toward the viewer).
Rgb shadedSphere(Vec3 n, Rgb base, const Lighting& lighting) {
    const float diffuse = std::max(0.0f, dot(n, lighting.direction));
    const Vec3 halfway = normalised({lighting.direction.x, lighting.direction.y, lighting.direction.z + 1});
    const float specular = std::pow(std::max(0.0f, dot(n, halfway)), 48.0f);
    const float bounce = std::max(0.0f, n.y) * 0.12f;
    return base * (lighting.ambient + lighting.light * diffuse) + base * (lighting.tileLight * bounce) +
           lighting.light * (0.6f * specular);
}

// Six coloured panels and white caps, on a ball tilted toward the viewer.
Rgb beachBallPanel(Vec3 n) {
    const float tilt = 0.55f, turn = 0.35f;
    const Vec3 tilted{n.x, n.y * std::cos(tilt) - n.z * std::sin(tilt),
                      n.y * std::sin(tilt) + n.z * std::cos(tilt)};
    const Vec3 turned{tilted.x * std::cos(turn) - tilted.y * std::sin(turn),
                      tilted.x * std::sin(turn) + tilted.y * std::cos(turn), tilted.z};
    if (std::abs(turned.y) > 0.9f) return {0.96f, 0.96f, 0.94f};
    constexpr Rgb kPanels[] = {{0.90f, 0.12f, 0.10f}, {0.96f, 0.96f, 0.94f}, {0.12f, 0.30f, 0.85f},
                               {0.98f, 0.82f, 0.10f}, {0.96f, 0.96f, 0.94f}, {0.10f, 0.65f, 0.25f}};
    // atan2 gives -π..π; adding π gives 0..2π, and % 6 folds the exact 2π case back to panel 0.
    const float angle = std::atan2(turned.x, turned.z) + std::numbers::pi_v<float>;
    const int panel = static_cast<int>(angle / (2 * std::numbers::pi_v<float>)*6) % 6;
    return kPanels[panel];
}

// A thin soap film: clear in the middle, coloured and brighter toward its rim, with a highlight.
Rgba bubbleColour(float du, float dv, Daylight daylight) {
    // rr runs from 0 at the centre to 1 at the rim; rim = rr² keeps the colour near the edge.
    const float rr = du * du + dv * dv;
    const float rim = rr * rr;
    const float hue = 0.5f + 0.5f * std::sin(5 * std::atan2(dv, du) + 9 * rr);
    const Rgb film{0.55f + 0.45f * hue, 0.75f + 0.25f * (1 - hue), 1.0f};
    float alpha = 0.06f + 0.6f * rim;
    // Colour is premultiplied by alpha, as RenderView's blending expects: alpha is 0.06 in the
    // middle and 0.66 at the rim.
    Rgb colour = film * alpha;
    // A Gaussian highlight up and to the left adds to both colour and alpha, alpha capped at 1. At
    // night only the colour dims.
    const float highlight = std::exp(-((du + 0.4f) * (du + 0.4f) + (dv + 0.45f) * (dv + 0.45f)) / 0.02f);
    colour = colour + Rgb{1, 1, 1} * (0.85f * highlight);
    alpha = std::min(1.0f, alpha + 0.85f * highlight);
    if (daylight == Daylight::night) colour = colour * 0.45f;
    return {colour.r, colour.g, colour.b, alpha};
}

Rgba opaque(Rgb colour) {
    return {colour.r, colour.g, colour.b, 1};
}

// Maps layer pixels to scene positions: the layer starts maxShift pixels left of the view.
struct LayerFrame {
    int margin;
    float height;
    float u(float x) const { return (x - static_cast<float>(margin)) / height; }
    float v(float y) const { return y / height; }
};

using SceneSampler = std::function<Rgba(float u, float v)>;

// The mean of n x n samples spread evenly over the pixel at (x, y).
Rgba meanOfSamples(const LayerFrame& frame, int x, int y, int n, const SceneSampler& sample) {
    Rgba sum;
    for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
            const Rgba s = sample(frame.u(x + (sx + 0.5f) / n), frame.v(y + (sy + 0.5f) / n));
            sum.r += s.r;
            sum.g += s.g;
            sum.b += s.b;
            sum.a += s.a;
        }
    const float count = static_cast<float>(n * n);
    return {sum.r / count, sum.g / count, sum.b / count, sum.a / count};
}

// Largest per-channel difference, used by paint to tell an edge from flat colour.
float largestDifference(const Rgba& a, const Rgba& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// Fills the pixels of `picture` inside the box (in scene units) so that edges come out
// smooth: 2 x 2 samples a pixel, and 4 x 4 where those disagree (an edge, a fine pattern).
void paint(Picture& picture, const LayerFrame& frame, float left, float top, float right, float bottom,
           const SceneSampler& sample) {
    // The box is turned into pixels with a one-pixel border, clamped to the picture. Pixels
    // outside it are left as they were.
    const int x0 = std::max(0, static_cast<int>(std::floor(left * frame.height)) + frame.margin - 1);
    const int x1 =
        std::min(picture.width, static_cast<int>(std::ceil(right * frame.height)) + frame.margin + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(top * frame.height)) - 1);
    const int y1 = std::min(picture.height, static_cast<int>(std::ceil(bottom * frame.height)) + 1);
    // Rows run in parallel; each task writes only its own row.
    platform::ParallelFor(y0, y1, 1, [&](std::int64_t row) {
        const int y = static_cast<int>(row);
        for (int x = x0; x < x1; ++x) {
            Rgba corners[4];
            // Four samples at the quarter points: bit 0 of k picks the column offset, bit 1 the
            // row offset.
            for (int k = 0; k < 4; ++k)
                corners[k] =
                    sample(frame.u(x + 0.25f + 0.5f * (k & 1)), frame.v(y + 0.25f + 0.5f * (k >> 1)));
            float spread = 0;
            for (int k = 1; k < 4; ++k)
                spread = std::max(spread, largestDifference(corners[0], corners[k]));
            // Under 2/255 of spread the four samples are averaged; otherwise 16 fresh samples are
            // taken.
            picture.at(x, y) = spread > 2.0f / 255
                                   ? meanOfSamples(frame, x, y, 4, sample)
                                   : Rgba{(corners[0].r + corners[1].r + corners[2].r + corners[3].r) / 4,
                                          (corners[0].g + corners[1].g + corners[2].g + corners[3].g) / 4,
                                          (corners[0].b + corners[1].b + corners[2].b + corners[3].b) / 4,
                                          (corners[0].a + corners[1].a + corners[2].a + corners[3].a) / 4};
        }
    });
}

// A sphere of `radius` around (cu, cv) drawn by `surface` from its normal.
SceneSampler sphereSampler(float cu, float cv, float radius, const std::function<Rgba(Vec3)>& surface) {
    // The capture is by value, so `surface` is copied and the sampler outlives the argument.
    // Outside the unit disc it returns clear; inside, the normal has z = sqrt(1 - rr), toward the
    // viewer.
    return [=](float u, float v) -> Rgba {
        const float du = (u - cu) / radius, dv = (v - cv) / radius;
        const float rr = du * du + dv * dv;
        if (rr >= 1) return {};
        return surface({du, dv, std::sqrt(1 - rr)});
    };
}

} // namespace

Picture::Picture(int pictureWidth, int pictureHeight)
    : width(pictureWidth), height(pictureHeight),
      pixels(static_cast<std::size_t>(pictureWidth) * static_cast<std::size_t>(pictureHeight)) {}

int SceneSize::maxShift() const {
    // At least 1 pixel: widths 150, 240 and 120 give 2, 3 and 1. Layers are this much wider on
    // each side so every shift stays inside them.
    return std::max(1, width / 75);
}

bool SceneLayer::flat() const {
    // True when every row shares the first row's depth; an empty list counts as flat and front()
    // is never read.
    return std::all_of(rowDepth.begin(), rowDepth.end(), [&](float d) { return d == rowDepth.front(); });
}

std::vector<SceneLayer> BuildSceneLayers(const SceneSize& size, Daylight daylight) {
    const Lighting lighting = lightingOf(daylight);
    const float aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
    const LayerFrame frame{size.maxShift(), static_cast<float>(size.height)};
    const int layerWidth = size.width + 2 * size.maxShift();
    // The margin in scene units; the backdrop is painted from -margin to aspect + margin so the
    // whole widened layer is covered.
    const float margin = static_cast<float>(size.maxShift()) / frame.height;

    std::vector<SceneLayer> layers;
    SceneLayer backdrop{"backdrop", Picture(layerWidth, size.height), {}};
    for (int y = 0; y < size.height; ++y)
        backdrop.rowDepth.push_back(floorDepth((static_cast<float>(y) + 0.5f) / frame.height));
    paint(backdrop.picture, frame, -margin, 0, aspect + margin, 1,
          [&](float u, float v) { return opaque(backdropColour(u, v, aspect, lighting, daylight)); });
    layers.push_back(std::move(backdrop));

    struct Placed {
        float depth;
        SceneLayer layer;
    };
    std::vector<Placed> things;
    for (const StandingBall& ball : kStandingBalls) {
        // The centre sits one radius above the contact point, so the ball rests on the floor.
        const float radius = standingRadius(ball), cu = ball.across * aspect, cv = ball.contactV - radius;
        SceneLayer layer{ball.name, Picture(layerWidth, size.height), {}};
        paint(layer.picture, frame, cu - radius, cv - radius, cu + radius, cv + radius,
              sphereSampler(cu, cv, radius,
                            [&](Vec3 n) { return opaque(shadedSphere(n, ball.colour, lighting)); }));
        things.push_back({floorDepth(ball.contactV), std::move(layer)});
    }
    for (const FloatingThing& thing : kFloatingThings) {
        const float cu = thing.across * aspect, cv = thing.v, radius = thing.radius;
        SceneLayer layer{thing.name, Picture(layerWidth, size.height), {}};
        const SceneSampler sampler =
            thing.bubble ? SceneSampler([=](float u, float v) -> Rgba {
                const float du = (u - cu) / radius, dv = (v - cv) / radius;
                return du * du + dv * dv >= 1 ? Rgba{} : bubbleColour(du, dv, daylight);
            })
                         : sphereSampler(cu, cv, radius, [&](Vec3 n) {
                               return opaque(shadedSphere(n, beachBallPanel(n), lighting));
                           });
        paint(layer.picture, frame, cu - radius, cv - radius, cu + radius, cv + radius, sampler);
        things.push_back({thing.depth, std::move(layer)});
    }
    // Stable sort, far to near, so RenderView covers far layers with near ones; equal depths keep
    // declaration order.
    std::stable_sort(things.begin(), things.end(),
                     [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
    for (Placed& thing : things) {
        // One depth on every row, so these layers are flat.
        thing.layer.rowDepth.assign(static_cast<std::size_t>(size.height), thing.depth);
        layers.push_back(std::move(thing.layer));
    }
    return layers;
}

float CameraPosition(int view, int views) {
    // Spreads views evenly from -1 to 1: view 2 of 5 gives 0. Fewer than two views give 0 and
    // avoid a division by zero.
    return views < 2 ? 0.0f : 2.0f * static_cast<float>(view) / static_cast<float>(views - 1) - 1.0f;
}

float ParallaxShift(const SceneSize& size, float camera, float depth) {
    // Depth 0 shifts by camera × maxShift, with the camera; the zero-parallax depth does not move;
    // nearer depths shift against the camera. Half the zero-parallax depth shifts by half.
    return camera * static_cast<float>(size.maxShift()) * (1 - depth / kZeroParallaxDepth);
}

Picture RenderView(const std::vector<SceneLayer>& layers, const SceneSize& size, float camera) {
    Picture view(size.width, size.height);
    // Layers are stacked in vector order, each over those before it; rows run in parallel.
    platform::ParallelFor(0, size.height, 1, [&](std::int64_t row) {
        const int y = static_cast<int>(row);
        for (const SceneLayer& layer : layers) {
            const Picture& picture = layer.picture;
            // Output column x shows layer column x + margin - shift, between two pixels.
            const float start = static_cast<float>(size.maxShift()) -
                                ParallaxShift(size, camera, layer.rowDepth[static_cast<std::size_t>(y)]);
            for (int x = 0; x < size.width; ++x) {
                const float source = static_cast<float>(x) + start;
                // Clamping keeps shifts beyond maxShift inside the layer, repeating its edge
                // pixels.
                const int left = std::clamp(static_cast<int>(std::floor(source)), 0, picture.width - 1);
                const int right = std::min(left + 1, picture.width - 1);
                // Fractional shifts blend two neighbouring columns: source 41.5 takes half of each
                // of columns 41 and 42.
                const float t = std::clamp(source - std::floor(source), 0.0f, 1.0f);
                const Rgba& a = picture.at(left, y);
                const Rgba& b = picture.at(right, y);
                const Rgba over{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                                a.a + (b.a - a.a) * t};
                // Clear pixels leave the view untouched.
                if (over.a <= 0) continue;
                Rgba& under = view.at(x, y);
                // Premultiplied "over": the new colour plus what lies below, scaled by the
                // uncovered fraction.
                const float keep = 1 - over.a;
                under = {over.r + under.r * keep, over.g + under.g * keep, over.b + under.b * keep,
                         over.a + under.a * keep};
            }
        }
    });
    return view;
}

} // namespace demo
