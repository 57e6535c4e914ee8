// SPDX-License-Identifier: MIT
// Lens values, light tables, exposure, fine profile and eye positions.
#include "core/lens_model.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lenticor;

namespace {

// A sheet with a pitch of 1 mm, radius 1 mm and thickness 1.5 mm: the half
// aperture angle is atan(1 / (2 x 0.5)) = pi / 4 exactly.
LensInputs squareSheet() {
    LensInputs in;
    in.lensesPerInch = 25.4;
    in.radius = 1.0;
    in.thickness = 1.5;
    in.refractiveIndex = 1.5;
    in.viewsDistance = 65;
    in.viewingDistance = 500;
    in.views = 2;
    in.pixelsPerPeriod = 2;
    return in;
}

LensInputs typicalSheet() {
    LensInputs in;
    in.lensesPerInch = 60;
    in.radius = 0.25;
    in.thickness = 0.45;
    in.refractiveIndex = 1.57;
    in.viewsDistance = 65;
    in.viewingDistance = 600;
    in.views = 8;
    in.pixelsPerPeriod = 16;
    return in;
}

} // namespace

TEST(LensModel, ValuesOfTheSquareSheetByHand) {
    const LensInputs in = squareSheet();
    ASSERT_EQ(CheckLensInputs(in), LensProblem::none);
    const LensValues lens = ComputeLensValues(in);
    const double pi = std::acos(-1.0);
    EXPECT_NEAR(lens.pitch, 1.0, 1e-12);
    EXPECT_NEAR(lens.halfApertureAngle, pi / 4, 1e-12);
    EXPECT_NEAR(lens.apertureWidth, std::sqrt(2.0), 1e-12); // 2 x 1 x sin(pi/4)
    EXPECT_NEAR(lens.viewSpacing, 65, 1e-12);               // 65 is below 2 x 500 x tan(pi/4) / 1
    EXPECT_NEAR(lens.spread, 0.8, 1e-12);                   // 1 x 2.4 / (2 x 1.5)
    // x(1) = (1.5 - 1) x sqrt(2) / 2 = sqrt(2) / 4 on the positive side, x(2) its mirror.
    ASSERT_EQ(lens.profilePosition.size(), 2u);
    EXPECT_NEAR(lens.profilePosition[0], std::sqrt(2.0) / 4, 1e-12);
    EXPECT_NEAR(lens.profilePosition[1], -std::sqrt(2.0) / 4, 1e-12);
    EXPECT_NEAR(lens.profileSlope[0], std::asin(std::sqrt(2.0) / 4), 1e-12);
    EXPECT_NEAR(lens.profileHeight[0], 0.5 + std::sqrt(1 - 0.125), 1e-12);
    EXPECT_NEAR(lens.viewDirection[0], -std::atan(32.5 / 500), 1e-12);
    EXPECT_NEAR(lens.viewDirection[1], std::atan(32.5 / 500), 1e-12);
}

TEST(LensModel, ExposureOfTheSquareSheetByHand) {
    // Worked out on paper: the lateral offsets G(r, g) = r sqrt(2) - g - (sqrt(2) - 1) / 2
    // are -0.207107, -1.207107, 1.207107 and 0.207107; refracted at index 1.5 they leave
    // at J = -0.030861, -0.881719, 0.881719 and 0.030861. Each weight is the mean of 20
    // Gaussian samples of width 0.8 over J - dir - 0.8 .. J - dir + 0.8.
    const LensInputs in = squareSheet();
    const LensValues lens = ComputeLensValues(in);
    const LightTable first = BuildLightTable(in, lens, 0);
    const double expectedFirst[2][2] = {{0.726632843, 0.434582750}, {0.358539622, 0.722504529}};
    for (int r = 0; r < 2; ++r)
        for (int g = 0; g < 2; ++g)
            EXPECT_NEAR(first.at(r, g), expectedFirst[r][g], 1e-8) << r << "," << g;
    // S = 4.484519487, E = N n / S = 4 / S.
    EXPECT_NEAR(ComputeExposure(in), 4 / 4.484519487, 1e-8);
}

TEST(LensModel, ViewSpacingIsLimitedByTheAperture) {
    LensInputs in = squareSheet();
    in.views = 5;
    in.pixelsPerPeriod = 10;
    in.viewsDistance = 1000; // wider than 2 x 500 x tan(pi/4) / 4 = 250
    EXPECT_NEAR(ComputeLensValues(in).viewSpacing, 250, 1e-9);
    in.viewsDistance = 100;
    EXPECT_NEAR(ComputeLensValues(in).viewSpacing, 100, 1e-12);
}

TEST(LensModel, LightTablesOfMirroredViewsAreMirrored) {
    // The lens is symmetric about its axis and the eye positions about the centre, so
    // view v seen through point r at position g equals view N-1-v through the mirrored
    // point and position.
    const LensInputs in = typicalSheet();
    const LensValues lens = ComputeLensValues(in);
    const int n = in.pixelsPerPeriod;
    for (int v = 0; v < in.views; ++v) {
        const LightTable table = BuildLightTable(in, lens, v);
        const LightTable mirror = BuildLightTable(in, lens, in.views - 1 - v);
        for (int r = 0; r < n; ++r)
            for (int g = 0; g < n; ++g) {
                ASSERT_TRUE(std::isfinite(table.at(r, g)));
                ASSERT_GE(table.at(r, g), 0.0);
                ASSERT_LE(table.at(r, g), 1.0);
                EXPECT_NEAR(table.at(r, g), mirror.at(n - 1 - r, n - 1 - g), 1e-9);
            }
    }
    const double exposure = ComputeExposure(in);
    EXPECT_GT(exposure, 0);
    EXPECT_TRUE(std::isfinite(exposure));
}

TEST(LensModel, DegenerateSheetsAndTypesAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(LensInputs&);
        LensProblem expected;
    };
    const Case cases[] = {
        {"thickness equal to the radius", [](LensInputs& in) { in.thickness = in.radius; },
         LensProblem::thickness},
        {"thinner than the radius", [](LensInputs& in) { in.thickness = 0.1; }, LensProblem::thickness},
        {"radius 0", [](LensInputs& in) { in.radius = 0; }, LensProblem::radius},
        {"refractive index 1", [](LensInputs& in) { in.refractiveIndex = 1; }, LensProblem::refractiveIndex},
        {"lpi 0", [](LensInputs& in) { in.lensesPerInch = 0; }, LensProblem::lensesPerInch},
        {"N = 1", [](LensInputs& in) { in.views = 1; }, LensProblem::viewCount},
        {"N > n", [](LensInputs& in) { in.views = 17; }, LensProblem::viewsAbovePixels},
        {"n = 1",
         [](LensInputs& in) {
             in.pixelsPerPeriod = 1;
             in.views = 1;
         },
         LensProblem::viewCount},
        {"n = 256", [](LensInputs& in) { in.pixelsPerPeriod = 256; }, LensProblem::tooManyPixels},
        {"NaN viewing distance", [](LensInputs& in) { in.viewingDistance = std::nan(""); },
         LensProblem::viewingDistance},
    };
    for (const Case& c : cases) {
        LensInputs in = typicalSheet();
        c.spoil(in);
        EXPECT_EQ(CheckLensInputs(in), c.expected) << c.what;
        // The exposure of a refused sheet is 0, never NaN or infinite.
        EXPECT_EQ(ComputeExposure(in), 0.0) << c.what;
    }
}

TEST(LensModel, FineProfileLimits) {
    LensInputs in = typicalSheet();
    // K = (2d + 1) n: 5 x 50 = 250 is accepted, 5 x 51 = 255 refused.
    EXPECT_EQ(CheckFineProfile(in, 5 * 50), FineProfileProblem::none);
    EXPECT_EQ(CheckFineProfile(in, 5 * 51), FineProfileProblem::tooManyPoints);
    // A pitch of 1 mm over a lens of radius 0.25 mm: the arc cannot span it.
    in.lensesPerInch = 25.4;
    EXPECT_EQ(CheckFineProfile(in, 16), FineProfileProblem::lensNarrowerThanPitch);
}

TEST(LensModel, FineProfileIsSymmetricAndFinite) {
    const LensInputs in = typicalSheet();
    const FineProfile profile = ComputeFineProfile(in, 48);
    ASSERT_EQ(profile.slope.size(), 48u);
    for (int k = 0; k < 48; ++k) {
        EXPECT_TRUE(std::isfinite(profile.slope[k]) && std::isfinite(profile.height[k]));
        EXPECT_NEAR(profile.slope[k], -profile.slope[47 - k], 1e-12);
        EXPECT_NEAR(profile.height[k], profile.height[47 - k], 1e-12);
        EXPECT_GT(profile.height[k], in.thickness - in.radius);
    }
    EXPECT_GT(profile.slope[0], 0); // point 1 on the positive side
}

TEST(LensModel, EyePositions) {
    struct Case {
        int views;
        long long width, spacing;
        std::vector<long long> expected;
    };
    const Case cases[] = {
        {3, 1001, 10, {491, 501, 511}},      // odd: centred on round(500.5) = 501
        {4, 1000, 11, {483, 494, 505, 516}}, // even: 500 - round(5.5) + (i - 2) x 11
        {2, 100, 0, {50, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EyePositions(c.views, c.width, c.spacing), c.expected) << c.views;
}

TEST(LensModel, FresnelTransmission) {
    // Straight on, both polarisations lose ((nu - 1) / (nu + 1))^2.
    EXPECT_NEAR(FresnelTransmission(0, 0, 1.5), 1 - 0.04, 1e-12);
    // Oblique rays lose more.
    const double incidence = 0.8;
    const double refracted = std::asin(std::sin(incidence) / 1.5);
    const double oblique = FresnelTransmission(incidence, refracted, 1.5);
    EXPECT_LT(oblique, 0.96);
    EXPECT_GT(oblique, 0.5);
}
