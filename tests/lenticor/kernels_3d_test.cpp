// SPDX-License-Identifier: MIT
// The lens-table and ray-traced 3D kernels run through their frame hooks on small
// canvases; the pixels of the canvas are checked.
#include "core/kernels_3d.h"

#include "core/strings.h"
#include "scripted_ui.h"

#include <platform/freeimage_handles.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

using namespace lenticor;
using lenticor::testing::ScriptedUi;

namespace {

constexpr std::uint8_t kUntouched = 77;

lentSheet sheet(double lpi, double radius, double thickness, double index) {
    lentSheet s;
    s.id = 1;
    s.name = "test sheet";
    s.lpi = lpi;
    s.radius = radius;
    s.thickness = thickness;
    s.refractiveIndex = index;
    return s;
}

imgType type(int views, int n, int depth) {
    imgType t;
    t.id = 1;
    t.name = "test type";
    t.views = views;
    t.pixelsPerPeriod = n;
    t.viewsDistance = 65;
    t.viewingDistance = 500;
    t.depth = depth;
    return t;
}

platform::FreeImageBitmap greyView(int width, int height, const std::function<int(int, int)>& value) {
    platform::FreeImageBitmap view(FreeImage_Allocate(width, height, 8));
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(view.get(), y);
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<BYTE>(value(x, y));
    }
    return view;
}

// A 3D job on a tiny canvas: lpi 63.5 and n = 4 give R = 254, so a height of
// vh x 2.54 / 254 cm makes the view scale s exactly 1.
struct Job3D {
    LenticorSession session;
    CanvasGeometry geometry;

    Job3D(const lentSheet& s, const imgType& t, double widthCm, int viewWidth, int viewHeight) {
        InterlaceJob& job = session.job;
        SelectSheet(job, session.options, s);
        SelectImageType(job, session.options, t);
        job.alignmentMarks = 0;
        job.widthCm = widthCm;
        job.heightCm = viewHeight * 2.54 / job.interlacingResolution;
        job.printResolution = job.interlacingResolution;
        session.viewList.minViewWidth = viewWidth;
        session.viewList.minViewHeight = viewHeight;
        session.viewList.colorDepth = 8;
        SetPaperAndInk(job, session.viewList);
        geometry = ComputeCanvas(CanvasInputsOf(job, session.options, session.viewList));
    }

    // Runs the kernel through its hooks over an 8-bit canvas pre-filled with kUntouched.
    platform::FreeImageBitmap run(Kernel3D& kernel, const std::vector<platform::FreeImageBitmap>& views,
                                  ScriptedUi& ui, bool* finished = nullptr, int bitsPerPixel = 8) {
        if (!kernel.prepare(session.job, session.options, session.viewList, geometry, ui)) return nullptr;
        platform::FreeImageBitmap canvas(FreeImage_Allocate(
            static_cast<int>(geometry.bitmapWidth), static_cast<int>(geometry.bitmapHeight), bitsPerPixel));
        for (unsigned y = 0; y < FreeImage_GetHeight(canvas.get()); ++y)
            std::memset(FreeImage_GetScanLine(canvas.get(), y), kUntouched, FreeImage_GetPitch(canvas.get()));
        const CopyWriter writer(ViewOf(canvas.get()), geometry);
        kernel.begin(writer);
        for (size_t v = 0; v < views.size(); ++v)
            kernel.interlaceView(static_cast<int>(v), ViewOf(views[v].get()), writer);
        const bool done = kernel.finish(writer, ui);
        if (finished) *finished = done;
        return canvas;
    }
};

int pixel(FIBITMAP* canvas, long long x, long long y) {
    return FreeImage_GetScanLine(canvas, static_cast<int>(y))[x];
}

} // namespace

TEST(LensTableKernel, SamplesViewColumnsAndWeighsThemWithTheLightTable) {
    // d = 0: kd = 1, period a samples view columns a - m + g. d = 1: kd = 3, s' = 1/3,
    // and period a samples view columns 3 (g + (a - m) / 3).
    for (int depth : {0, 1}) {
        Job3D job(sheet(63.5, 0.3, 0.5, 1.55), type(2, 4, depth), 0.4, 64, 6);
        ASSERT_TRUE(job.geometry.valid);
        ASSERT_EQ(job.geometry.canvasWidthAtR, 40);
        ASSERT_NEAR(job.geometry.viewScale, 1.0, 1e-9);
        std::vector<platform::FreeImageBitmap> views;
        views.push_back(greyView(64, 6, [](int x, int y) { return (x * 37 + y * 11) % 256; }));
        views.push_back(greyView(64, 6, [](int x, int y) { return (x * 53 + y * 29 + 7) % 256; }));
        ScriptedUi ui;
        auto kernel = MakeLensTableKernel();
        auto canvas = job.run(*kernel, views, ui);
        ASSERT_TRUE(canvas) << (ui.messages.empty() ? "" : ui.messages[0]);
        EXPECT_TRUE(ui.messages.empty());

        const LensInputs inputs = LensInputsOf(job.session.job);
        const LensValues lens = ComputeLensValues(inputs);
        const double exposure = job.session.options.exposure;
        const int m = 4 * depth, kd = 2 * depth + 1;
        for (int v = 0; v < 2; ++v) {
            const LightTable table = BuildLightTable(inputs, lens, v);
            const int lo = (1 - v) * 2; // c = 2; view 0 owns the right end of each period
            for (int a = m; a < 40 - m; a += 4)
                for (int r = 0; r < 6; ++r)
                    for (int i = lo; i < lo + 2; ++i) {
                        double light = 0;
                        for (int g = 0; g < 4; ++g) {
                            const int column = (g + (a - m) / kd) * kd;
                            light += table.at(i, g) * (255 - pixel(views[v].get(), column, r));
                        }
                        const int expected = static_cast<int>(
                            std::clamp(std::floor(255 - exposure * light + 0.5), 0.0, 255.0));
                        ASSERT_EQ(pixel(canvas.get(), a + i - m, r), expected)
                            << "d " << depth << " view " << v << " a " << a << " i " << i << " r " << r;
                    }
        }
    }
}

TEST(LensTableKernel, UniformWhiteViewsGiveWhiteAndNothingOutsideTheStrips) {
    // White views carry no light to take away: every pixel stays paper. N = 3 with n = 8
    // leaves positions 6 and 7 of every period to no view.
    Job3D job(sheet(31.75, 0.5, 0.9, 1.55), type(3, 8, 0), 0.8, 80, 4);
    ASSERT_EQ(job.geometry.canvasWidthAtR, 80);
    std::vector<platform::FreeImageBitmap> views;
    for (int v = 0; v < 3; ++v)
        views.push_back(greyView(80, 4, [](int, int) { return 255; }));
    ScriptedUi ui;
    auto kernel = MakeLensTableKernel();
    auto canvas = job.run(*kernel, views, ui);
    ASSERT_TRUE(canvas);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 80; ++x)
            EXPECT_EQ(pixel(canvas.get(), x, y), x % 8 < 6 ? 255 : kUntouched) << x;
}

TEST(RayTracedKernel, DepthPointsLimit) {
    // K = (2d + 1) n: 5 x 50 = 250 is accepted, 5 x 51 = 255 refused with the message.
    struct Case {
        int n;
        bool accepted;
    };
    for (const Case c : {Case{50, true}, Case{51, false}}) {
        Job3D job(sheet(60, 0.25, 0.45, 1.57), type(2, c.n, 2), 1.0, 4000, 4);
        ScriptedUi ui;
        auto kernel = MakeRayTracedKernel();
        const bool prepared =
            kernel->prepare(job.session.job, job.session.options, job.session.viewList, job.geometry, ui);
        EXPECT_EQ(prepared, c.accepted) << c.n;
        if (c.accepted) {
            EXPECT_TRUE(ui.messages.empty());
        } else {
            EXPECT_EQ(ui.messages, std::vector<std::string>{"Decrease the Depth value!"});
        }
    }
}

namespace {

// Value of each column after painting views of constant value: the mean of the
// samples of every ray that landed on it, rounded once.
std::vector<int> columnMeans(const RayMap& map, const std::vector<int>& viewValues) {
    std::vector<long long> sum(map.hits.size(), 0);
    for (size_t v = 0; v < map.raysByEye.size(); ++v)
        for (const RayMap::Ray& ray : map.raysByEye[v])
            sum[ray.landing] += viewValues[v];
    std::vector<int> mean(map.hits.size(), 0);
    for (size_t x = 0; x < mean.size(); ++x)
        if (map.hits[x] > 0) mean[x] = static_cast<int>(std::floor(double(sum[x]) / map.hits[x] + 0.5));
    return mean;
}

} // namespace

TEST(RayTracedKernel, ColumnsBecomeTheMeanOfTheirRaysAndGapsAreFilled) {
    // Thick sheets of fine lenses (pitch 0.2 mm, R = 508): the rays of both eyes cross.
    // At 0.8 mm some columns are hit by one ray of each eye, at 1.0 mm some by three rays
    // of the first eye alone; others by none.
    int mixedColumns = 0, emptyColumns = 0, sharedDarkColumns = 0;
    for (double thickness : {0.8, 1.0}) {
        Job3D job(sheet(127, 0.3, thickness, 1.55), type(2, 4, 0), 2.0, 400, 3);
        ASSERT_EQ(job.geometry.canvasWidthAtR, 400);
        // A dark first view: adding rounded shares ray by ray would turn three shares of
        // 1 / 3 into 0.
        const std::vector<int> values = {1, 200};
        std::vector<platform::FreeImageBitmap> views;
        for (int v : values)
            views.push_back(greyView(400, 3, [v](int, int) { return v; }));
        ScriptedUi ui;
        auto kernel = MakeRayTracedKernel();
        bool finished = false;
        auto canvas = job.run(*kernel, views, ui, &finished);
        ASSERT_TRUE(canvas) << (ui.messages.empty() ? "" : ui.messages[0]);
        EXPECT_TRUE(finished);
        EXPECT_EQ(ui.pumps, 399); // one pending message per gap-filling step
        EXPECT_NEAR(job.session.job.lensApertureWidth, 0.2, 1e-12); // the pitch
        EXPECT_NEAR(job.session.job.outputWidthMm, 20, 1e-12);

        const RayMap map = TraceRays(LensInputsOf(job.session.job), 0, job.geometry, 2.0, 508);
        const std::vector<int> expected = columnMeans(map, values);
        long long lastHit = 0;
        for (long long x = 0; x < 400; ++x) {
            if (map.hits[x] > 0) {
                for (int y = 0; y < 3; ++y)
                    ASSERT_EQ(pixel(canvas.get(), x, y), expected[x]) << x;
                int fromEye[2] = {0, 0};
                for (int e = 0; e < 2; ++e)
                    for (const auto& ray : map.raysByEye[e])
                        fromEye[e] += ray.landing == x;
                if (fromEye[0] == 1 && fromEye[1] == 1) {
                    // One ray from each eye: the mean of 1 and 200 is 100.5, rounded 101.
                    EXPECT_EQ(pixel(canvas.get(), x, 0), 101) << x;
                    ++mixedColumns;
                }
                if (fromEye[0] >= 3 && fromEye[1] == 0) {
                    EXPECT_EQ(pixel(canvas.get(), x, 0), 1) << x; // the dark sample survives
                    ++sharedDarkColumns;
                }
                lastHit = x;
            } else {
                ++emptyColumns;
                long long next = x + 1;
                while (next < 400 && map.hits[next] == 0)
                    ++next;
                if (next == 400) continue; // after the last hit nothing closes the gap
                const long long middle = (lastHit + next) / 2;
                const int source =
                    x <= middle ? pixel(canvas.get(), lastHit, 0) : pixel(canvas.get(), next, 0);
                for (int y = 0; y < 3; ++y)
                    ASSERT_EQ(pixel(canvas.get(), x, y), source) << "gap column " << x;
            }
        }
        EXPECT_GT(mixedColumns + sharedDarkColumns, 0);
        // The hit map counts every ray that reached the picture.
        long long rays = 0, hits = 0;
        for (const auto& eye : map.raysByEye)
            rays += static_cast<long long>(eye.size());
        for (std::int32_t h : map.hits)
            hits += h;
        EXPECT_EQ(rays, hits);
    }
    EXPECT_GT(mixedColumns, 0);
    EXPECT_GT(emptyColumns, 0);
    EXPECT_GT(sharedDarkColumns, 0);
}

TEST(RayTracedKernel, RaysLandWhereTheLensBendsThemWorkedOutByHand) {
    // Pitch 0.2 mm, rc 0.3, t 0.8, index 1.55, N = 2, n = 4, d = 0, W = 2 cm: W0 = 400,
    // 20 pixels per mm, Dpx = 10000, sv = 200 mm so O = 4000 and the eyes sit at columns
    // 200 - 2000 - 4000 = -1800 and 2200. Profile point k at x = (2.5 - k) 0.05 mm.
    // Displacement round(sin(ang - asin(sin(A) / 1.55)) ht 20), A = atan2(eye - x, 10000) + ang:
    struct Case {
        int eye;
        long long source; // column u + a - m, sampled from the view
        long long landing;
    };
    const Case landed[] = {
        {0, 200, 203}, {0, 201, 203}, {0, 202, 204}, {0, 203, 204}, // +3.40, +2.50, +1.54, +0.51
        {1, 200, 199}, {1, 201, 199}, {1, 202, 200}, {1, 203, 200}, // -0.50, -1.54, -2.49, -3.40
        {1, 396, 396}, {1, 399, 396},                               // -0.32, -3.21
    };
    // Rays that would land beside the picture (in the marks) are dropped.
    const Case dropped[] = {{0, 399, 400}, {1, 0, -1}, {1, 3, -1}};

    Job3D job(sheet(127, 0.3, 0.8, 1.55), type(2, 4, 0), 2.0, 400, 3);
    ASSERT_EQ(job.geometry.canvasWidthAtR, 400);
    const RayMap map = TraceRays(LensInputsOf(job.session.job), 0, job.geometry, 2.0, 508);
    ASSERT_EQ(map.raysByEye.size(), 2u);
    auto landingOf = [&](int eye, long long source) -> std::optional<long long> {
        for (const RayMap::Ray& ray : map.raysByEye[eye])
            if (ray.sourceColumn == source) return ray.landing;
        return std::nullopt;
    };
    for (const Case& c : landed)
        EXPECT_EQ(landingOf(c.eye, c.source), std::optional<long long>(c.landing))
            << c.eye << " " << c.source;
    for (const Case& c : dropped)
        EXPECT_EQ(landingOf(c.eye, c.source), std::nullopt) << c.eye << " " << c.source;
    // Columns 203 and 199 each take at least the two rays listed above.
    EXPECT_GE(map.hits[203], 2);
    EXPECT_GE(map.hits[199], 2);
}

TEST(RayTracedKernel, StoppingDuringGapFillingWritesNothingFurther) {
    Job3D job(sheet(63.5, 0.3, 0.5, 1.55), type(2, 4, 0), 4.0, 400, 3);
    std::vector<platform::FreeImageBitmap> views;
    for (int v : {100, 201})
        views.push_back(greyView(400, 3, [v](int, int) { return v; }));
    ScriptedUi ui;
    ui.stopWhenPumped = true;
    auto kernel = MakeRayTracedKernel();
    bool finished = true;
    job.run(*kernel, views, ui, &finished);
    EXPECT_FALSE(finished);
    EXPECT_EQ(ui.pumps, 1);
}

TEST(Kernels3D, BadSheetsTypesAndExposuresAreRefusedWithAMessage) {
    struct Case {
        const char* what;
        lentSheet s;
        imgType t;
        double exposure; // NaN: keep the computed one
        int message;
    };
    const double keep = std::nan("");
    const Case cases[] = {
        {"thickness equal to the radius", sheet(63.5, 0.3, 0.3, 1.55), type(2, 4, 0), keep, 923},
        {"radius 0", sheet(63.5, 0, 0.5, 1.55), type(2, 4, 0), keep, 922},
        {"refractive index 1", sheet(63.5, 0.3, 0.5, 1.0), type(2, 4, 0), keep, 924},
        {"lpi 0", sheet(0, 0.3, 0.5, 1.55), type(2, 4, 0), keep, 921},
        {"N > n", sheet(63.5, 0.3, 0.5, 1.55), type(5, 4, 0), keep, 927},
        {"N = 1", sheet(63.5, 0.3, 0.5, 1.55), type(1, 4, 0), keep, 925},
        {"exposure 0", sheet(63.5, 0.3, 0.5, 1.55), type(2, 4, 0), 0.0, 930},
        {"exposure infinite", sheet(63.5, 0.3, 0.5, 1.55), type(2, 4, 0), HUGE_VAL, 930},
        {"n above 255", sheet(63.5, 0.3, 0.5, 1.55), type(2, 256, 0), keep, 931},
    };
    for (const Case& c : cases) {
        for (bool rayTraced : {false, true}) {
            // The ray-traced kernel needs no exposure and refuses K = 256 before anything else.
            if (rayTraced && (c.message == 930 || c.message == 931)) continue;
            Job3D job(c.s, c.t, 0.4, 64, 6);
            if (!std::isnan(c.exposure)) job.session.options.exposure = c.exposure;
            ScriptedUi ui;
            auto kernel = rayTraced ? MakeRayTracedKernel() : MakeLensTableKernel();
            EXPECT_FALSE(
                kernel->prepare(job.session.job, job.session.options, job.session.viewList, job.geometry, ui))
                << c.what;
            ASSERT_EQ(ui.messages.size(), 1u) << c.what;
            EXPECT_EQ(ui.messages[0], Str(c.message)) << c.what;
            EXPECT_FALSE(ui.messages[0].empty()) << c.what;
        }
    }
    // A lens whose arc cannot span its pitch cannot be traced.
    Job3D narrow(sheet(25.4, 0.3, 0.5, 1.55), type(2, 4, 0), 0.4, 64, 6);
    ScriptedUi ui;
    EXPECT_FALSE(MakeRayTracedKernel()->prepare(narrow.session.job, narrow.session.options,
                                                narrow.session.viewList, narrow.geometry, ui));
    EXPECT_EQ(ui.messages, std::vector<std::string>{Str(929)});
}

TEST(Kernels3D, OptionChoosesTheKernel) {
    // The ray-traced kernel refuses K above 250, the lens-table kernel does not care.
    Job3D job(sheet(60, 0.25, 0.45, 1.57), type(2, 51, 2), 1.0, 4000, 4);
    for (int parallax : {0, 1}) {
        job.session.options.parallax3D = parallax;
        ScriptedUi ui;
        const bool prepared =
            Make3DKernel(job.session.options)
                ->prepare(job.session.job, job.session.options, job.session.viewList, job.geometry, ui);
        EXPECT_EQ(prepared, parallax == 0);
    }
}

TEST(Kernels3D, ColourJobsAreInterlacedChannelByChannel) {
    // Each channel of an RGB job comes out as a grey job of that channel alone would.
    const std::function<int(int, int)> patterns[3] = {
        [](int x, int y) { return (x * 37 + y * 11) % 256; },
        [](int x, int y) { return (x * 5 + y * 90 + 30) % 256; },
        [](int x, int) { return x < 100 ? 20 : 240; },
    };
    for (bool rayTraced : {false, true}) {
        const auto makeKernel = [&] { return rayTraced ? MakeRayTracedKernel() : MakeLensTableKernel(); };
        Job3D colourJob(sheet(127, 0.3, 0.8, 1.55), type(2, 4, 0), 2.0, 400, 3);
        colourJob.session.viewList.colorDepth = 24;
        colourJob.session.viewList.colorType = FIC_RGB;
        SetPaperAndInk(colourJob.session.job, colourJob.session.viewList);
        std::vector<platform::FreeImageBitmap> colourViews;
        for (int v = 0; v < 2; ++v) {
            platform::FreeImageBitmap view(FreeImage_Allocate(400, 3, 24));
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 400; ++x)
                    for (int c = 0; c < 3; ++c)
                        FreeImage_GetScanLine(view.get(), y)[3 * x + c] =
                            static_cast<BYTE>(patterns[c](x + 50 * v, y));
            colourViews.push_back(std::move(view));
        }
        ScriptedUi ui;
        auto colourKernel = makeKernel();
        const auto colour = colourJob.run(*colourKernel, colourViews, ui, nullptr, 24);
        ASSERT_TRUE(colour) << rayTraced;
        for (int c = 0; c < 3; ++c) {
            Job3D greyJob(sheet(127, 0.3, 0.8, 1.55), type(2, 4, 0), 2.0, 400, 3);
            std::vector<platform::FreeImageBitmap> greyViews;
            for (int v = 0; v < 2; ++v)
                greyViews.push_back(
                    greyView(400, 3, [&, v](int x, int y) { return patterns[c](x + 50 * v, y); }));
            auto greyKernel = makeKernel();
            const auto grey = greyJob.run(*greyKernel, greyViews, ui);
            ASSERT_TRUE(grey);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 400; ++x)
                    ASSERT_EQ(FreeImage_GetScanLine(colour.get(), y)[3 * x + c], pixel(grey.get(), x, y))
                        << (rayTraced ? "ray-traced" : "lens-table") << " channel " << c << " at " << x << ","
                        << y;
        }
    }
}
