// SPDX-License-Identifier: MIT
// The banding eliminator: weights that add up to 256 at any length, flat pictures
// staying flat, closeness to a floating-point B-spline, and the same result in
// memory, streamed, and on one or two threads.
#include "engine/banding_eliminator.h"

#include <platform/parallel_for.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace lumivex {
namespace {

// The B-spline weight in real numbers (1 = 256 units).
double exactWeight(double d, double h) {
    // Sums truncated cubes (x cubed for positive x, else 0) at distances d + 2h down to d - h,
    // then divides by 6h³. This gives the cubic B-spline at distance d for spacing h. At d = 0 it
    // is (8 - 4) / 6 = 2/3, or 170.67 units. At d = h it is (27 - 32 + 6) / 6 = 1/6, or 42.67
    // units. At d = -2h every term is zero.
    auto cube = [](double x) { return x > 0 ? x * x * x : 0.0; };
    return (cube(d + 2 * h) - 4 * cube(d + h) + 6 * cube(d) - 4 * cube(d - h)) / (6 * h * h * h);
}

// Each source/target pair must yield one weight set per target sample. Every set of four must add
// to exactly 256 and stay non-negative, whether the picture shrinks, grows or keeps its size.
TEST(BandingEliminatorTest, WeightsOfEveryTargetSampleAddUpTo256) {
    struct Case {
        std::int64_t source, target;
    };
    // The last case has an intermediate width past 200,000 pixels (a 2-metre print
    // at 2400 dpi), where cubes of the step no longer fit in 64 bits.
    const std::vector<Case> cases = {{10, 17},    {17, 10},    {3, 1000}, {1000, 3},
                                     {600, 1000}, {1000, 600}, {2, 2},    {120000, 313000}};
    for (const Case& c : cases) {
        const BsplineTaps taps = bsplineTaps(c.source, c.target);
        ASSERT_EQ(static_cast<std::int64_t>(taps.weight.size()), c.target);
        for (std::size_t i = 0; i < taps.weight.size(); ++i) {
            const auto& w = taps.weight[i];
            ASSERT_EQ(w[0] + w[1] + w[2] + w[3], 256) << c.source << " -> " << c.target << " at " << i;
            for (int k = 0; k < 4; ++k)
                ASSERT_GE(w[k], 0);
        }
    }
}

TEST(BandingEliminatorTest, WeightsStayExactForHugeSteps) {
    const std::vector<std::int64_t> steps = {3, 1000, 200000, 333333, 5000000};
    for (std::int64_t h : steps) {
        // For each step h, e takes offsets inside one step, and ds are the four tap distances e +
        // h, e, e - h and e - 2h. The reference adds 1e-9 before flooring, so a weight that is an
        // exact integer in real numbers is not floored one lower by rounding. The integer result
        // may differ from it by one unit.
        for (std::int64_t e : {std::int64_t{0}, h / 3, h / 2, h - 1}) {
            const std::int64_t ds[4] = {e + h, e, e - h, e - 2 * h};
            for (std::int64_t d : ds) {
                const double expected =
                    std::floor(256 * exactWeight(static_cast<double>(d), static_cast<double>(h)) + 1e-9);
                EXPECT_NEAR(bsplineWeight(d, h), expected, 1.0) << "h " << h << " d " << d;
                EXPECT_GE(bsplineWeight(d, h), 0) << "h " << h << " d " << d;
            }
        }
    }
    // These are the floors of the worked values of exactWeight: 170, 42 and 0.
    EXPECT_EQ(bsplineWeight(0, 600), 170);
    EXPECT_EQ(bsplineWeight(600, 600), 42);
    EXPECT_EQ(bsplineWeight(-1200, 600), 0);
}

// The picture is packed, with rows following each other and no padding, so the row stride handed
// to Raster is width × channels bytes.
struct Picture {
    std::int64_t width, height;
    int channels;
    std::vector<std::uint8_t> bytes;
    Raster raster() {
        return Raster{bytes.data(), static_cast<std::ptrdiff_t>(width * channels), width, height, channels};
    }
};

// byte is a plain function pointer, so only lambdas without captures can be passed.
// FlatPicturesStayFlat passes its level through a static for that reason.
Picture makePicture(std::int64_t width, std::int64_t height, int channels,
                    std::uint8_t (*byte)(std::int64_t, std::int64_t, int)) {
    Picture p{width, height, channels,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * channels))};
    for (std::int64_t y = 0; y < height; ++y)
        for (std::int64_t x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                p.bytes[(y * width + x) * channels + c] = byte(x, y, c);
    return p;
}

Picture resampled(Picture& source, std::int64_t width, std::int64_t height, std::int64_t intermediate,
                  bool vertical) {
    // Builds a target of the requested size with the source's channel count, and requires
    // eliminateBanding to report success.
    Picture target{width, height, source.channels,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * source.channels))};
    EXPECT_TRUE(eliminateBanding(source.raster(), target.raster(), intermediate, vertical, nullptr));
    return target;
}

// Interlaced-looking content: stripes of two views with a gradient and an edge.
std::uint8_t stripes(std::int64_t x, std::int64_t y, int c) {
    // view cycles 0, 1, 2 across columns, adds a step of 60 past column 20, and wraps at 256. For
    // x = 22, y = 1, c = 0 the byte is (90 + 3 + 0 + 60) % 256 = 153.
    const int view = static_cast<int>(x % 3);
    return static_cast<std::uint8_t>((view * 90 + y * 3 + c * 40 + (x > 20 ? 60 : 0)) % 256);
}

// A single level everywhere must come back unchanged in every byte. Since each weight set adds to
// 256, the levels 0 and 255 expose any rounding that strays by one.
TEST(BandingEliminatorTest, FlatPicturesStayFlat) {
    for (const bool vertical : {true, false}) {
        for (const std::uint8_t level :
             {std::uint8_t{255}, std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{128}}) {
            // It is static because makePicture takes a captureless function, and it is set before
            // each picture is built.
            static std::uint8_t current;
            current = level;
            Picture flat = makePicture(37, 23, 3, [](std::int64_t, std::int64_t, int) { return current; });
            Picture out = resampled(flat, 50, 31, vertical ? 83 : 52, vertical);
            for (std::uint8_t byte : out.bytes)
                ASSERT_EQ(byte, level) << "vertical " << vertical;
        }
    }
}

// Two passes in real numbers along rows, nearest rows down; the result floored.
std::vector<double> referenceRow(const Picture& source, std::int64_t row, std::int64_t intermediate,
                                 std::int64_t width, int c) {
    // One resampling pass to count samples. Output i sits at i × (n - 1) / h in source steps: base
    // is the whole part, e the remainder. Taps run from base - 1 to base + 2, clamped to the ends.
    // For n = 61 and count = 150, h = 149, and i = 1 gives base 0, e = 60, with tap -1 clamped to
    // 0.
    auto pass = [](const std::vector<double>& in, std::int64_t count) {
        std::vector<double> out(count);
        const std::int64_t h = count - 1;
        const std::int64_t n = static_cast<std::int64_t>(in.size());
        for (std::int64_t i = 0; i < count; ++i) {
            const std::int64_t base = i * (n - 1) / h;
            const std::int64_t e = i * (n - 1) % h;
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                const std::int64_t tap = std::clamp<std::int64_t>(base - 1 + k, 0, n - 1);
                sum += exactWeight(static_cast<double>(e - (k - 1) * h), static_cast<double>(h)) * in[tap];
            }
            out[i] = sum;
        }
        return out;
    };
    // One channel of one source row, as doubles.
    std::vector<double> line(source.width);
    for (std::int64_t x = 0; x < source.width; ++x)
        line[x] = source.bytes[(row * source.width + x) * source.channels + c];
    // The row goes from source width to intermediate, then from intermediate to target width.
    return pass(pass(line, intermediate), width);
}

TEST(BandingEliminatorTest, StaysWithinTwoOfAFloatingPointBspline) {
    Picture source = makePicture(61, 19, 3, stripes);
    const std::int64_t width = 90, height = 25, intermediate = 150;
    Picture out = resampled(source, width, height, intermediate, true);
    // Each output row is compared with the reference row of the source line nearestLine picks. The
    // tolerance of 2 covers integer weights and rounding over two passes.
    for (std::int64_t y = 0; y < height; ++y) {
        const std::int64_t row = nearestLine(y, source.height, height);
        for (int c = 0; c < 3; ++c) {
            const std::vector<double> reference = referenceRow(source, row, intermediate, width, c);
            for (std::int64_t x = 0; x < width; ++x)
                ASSERT_NEAR(out.bytes[(y * width + x) * 3 + c], std::floor(reference[x]), 2.0)
                    << "x " << x << " y " << y << " c " << c;
        }
    }
}

// Lines along the rows (contiguous pixels) and along the columns (pixels a row
// apart) take different loops; both give the same bytes.
TEST(BandingEliminatorTest, HorizontalFormIsTheVerticalFormTransposed) {
    for (const int channels : {3, 4}) {
        SCOPED_TRACE(channels);
        // source is built with x and y swapped in stripes, so it is exactly the transpose of
        // transposed. Resampling one down and the other across must give transposed bytes, checked
        // at three and four channels.
        Picture source = makePicture(19, 61, channels,
                                     [](std::int64_t x, std::int64_t y, int c) { return stripes(y, x, c); });
        Picture transposed = makePicture(61, 19, channels, stripes);
        Picture down = resampled(source, 25, 90, 150, false);
        Picture across = resampled(transposed, 90, 25, 150, true);
        for (std::int64_t y = 0; y < 90; ++y)
            for (std::int64_t x = 0; x < 25; ++x)
                for (int c = 0; c < channels; ++c)
                    ASSERT_EQ(down.bytes[(y * 25 + x) * channels + c],
                              across.bytes[(x * 90 + y) * channels + c])
                        << "x " << x << " y " << y << " c " << c;
    }
}

TEST(BandingEliminatorTest, ThreadsDoNotChangeTheResult) {
    Picture source = makePicture(200, 300, 3, stripes);
    Picture one, two;
    {
        // Each ParallelThreadLimit lives only inside its braces, so the two runs use limits of one
        // and two threads. Their bytes must match.
        platform::ParallelThreadLimit limit(1);
        one = resampled(source, 333, 500, 555, true);
    }
    {
        platform::ParallelThreadLimit limit(2);
        two = resampled(source, 333, 500, 555, true);
    }
    EXPECT_EQ(one.bytes, two.bytes);
}

// Hands out rows of a Picture by pointer, and fails the test if any row is asked for twice or out
// of order.
class VectorRows : public RowInput {
public:
    explicit VectorRows(const Picture& p) : picture_(p) {}
    const std::uint8_t* fetch(std::int64_t row) override {
        EXPECT_GT(row, last_) << "rows are read forward, each once";
        last_ = row;
        // Returns a pointer into the packed bytes, so the picture must outlive this reader.
        return picture_.bytes.data() + row * picture_.width * picture_.channels;
    }

private:
    const Picture& picture_;
    std::int64_t last_ = -1;
};

// Collects each written row of rowBytes_ bytes in order, and always reports success.
class VectorOutput : public RowOutput {
public:
    explicit VectorOutput(std::int64_t rowBytes) : rowBytes_(rowBytes) {}
    bool write(const std::uint8_t* row) override {
        bytes.insert(bytes.end(), row, row + rowBytes_);
        return true;
    }
    std::vector<std::uint8_t> bytes;

private:
    std::int64_t rowBytes_;
};

// The streamed form must give the same bytes as the in-memory one for the same sizes. It calls the
// progress callback once per output row, 31 times, and returns 0 when it runs to the end.
TEST(BandingEliminatorTest, StreamedRowsMatchTheInMemoryPicture) {
    Picture source = makePicture(40, 12, 3, stripes);
    const BandingSizes sizes{70, 31, 117};
    Picture inMemory = resampled(source, sizes.widthNew, sizes.heightNew, sizes.intermediate, true);
    VectorRows input(source);
    VectorOutput output(sizes.widthNew * 3);
    int lines = 0;
    EXPECT_EQ(eliminateBandingRows(input, 40, 12, 3, sizes, output,
                                   [&](std::int64_t, std::int64_t) { return ++lines < 1000; }),
              0);
    EXPECT_EQ(output.bytes, inMemory.bytes);
    EXPECT_EQ(lines, 31);
    VectorRows again(source);
    // A callback that answers false once done reaches 5 stops the run early, and the call then
    // returns 2.
    VectorOutput stopped(sizes.widthNew * 3);
    EXPECT_EQ(eliminateBandingRows(again, 40, 12, 3, sizes, stopped,
                                   [](std::int64_t done, std::int64_t) { return done < 5; }),
              2);
}

TEST(BandingEliminatorTest, SizesFollowTheResampleResolution) {
    // 2 x 3 inch with marks 0.5 across and 0.25 down, at 300 ppi.
    const BandingSizes vertical = bandingSizes(2.0, 3.0, 0.5, 0.25, 300, true);
    // The expected sizes agree with (2 + 0.5) × 300 = 750 and (3 + 0.25) × 300 = 975. The
    // intermediate differs with direction: 1250 vertical, 1625 horizontal.
    EXPECT_EQ(vertical.widthNew, 750);
    EXPECT_EQ(vertical.heightNew, 975);
    EXPECT_EQ(vertical.intermediate, 1250);
    const BandingSizes horizontal = bandingSizes(2.0, 3.0, 0.5, 0.25, 300, false);
    EXPECT_EQ(horizontal.intermediate, 1625);
    EXPECT_EQ(nearestLine(0, 10, 1), 0);
    EXPECT_EQ(nearestLine(4, 10, 5), 9);
}

} // namespace
} // namespace lumivex
