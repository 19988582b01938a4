// Line clipping and stepping: the stated cases, and the clipper against a
// reference rasteriser of the unclipped line on random segments and
// rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "drawing/line_gen.h"
#include "gdi.h"
#include "rect_check.h"

namespace {

struct Seg {
    int x1, y1, x2, y2;
};

TEST(LineClipper, StatedCases) {
    const Rect rc{0, 0, 10, 20};
    struct Case {
        Seg in;
        bool kept;
        Seg out;
    } cases[] = {
        {{5, 30, 5, -10}, true, {5, 0, 5, 19}},    // vertical, clipped: always downwards
        {{5, 8, 5, 3}, true, {5, 8, 5, 3}},        // wholly inside: untouched, in the order given
        {{5, -10, 5, -1}, false, {}},              // above
        {{10, 3, 10, 8}, false, {}},               // the right column is outside
        {{-5, 4, 30, 4}, true, {0, 4, 9, 4}},      // horizontal
        {{12, 4, -5, 4}, true, {0, 4, 9, 4}},
        {{3, 20, 8, 20}, false, {}},               // the bottom row is outside
        {{-5, 2, -1, 9}, false, {}},               // both left
        {{4, 4, 4, 4}, true, {4, 4, 4, 4}},        // one point inside
        {{10, 4, 10, 4}, false, {}},               // one point outside
        {{2, 3, 7, 15}, true, {2, 3, 7, 15}},      // diagonal inside
        {{-10, -10, 30, 30}, true, {0, 0, 9, 9}},  // 45 degrees: y-major formulas
        {{20, -1, 25, 40}, false, {}},             // right of it
    };
    for (const auto& c : cases) {
        Seg s = c.in;
        SCOPED_TRACE(::testing::Message() << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2);
        EXPECT_EQ(LineClipper(&rc, &s.x1, &s.y1, &s.x2, &s.y2), c.kept);
        if (c.kept) {
            EXPECT_EQ(s.x1, c.out.x1);
            EXPECT_EQ(s.y1, c.out.y1);
            EXPECT_EQ(s.x2, c.out.x2);
            EXPECT_EQ(s.y2, c.out.y2);
        }
    }
}

// The pixels of a line: along the major axis (x when |dx| > |dy|), the minor
// coordinate nearest the true line, halves rounded towards +infinity.
std::vector<std::array<int64_t, 2>> ReferencePixels(const Seg& s) {
    const int64_t dx = int64_t{s.x2} - s.x1, dy = int64_t{s.y2} - s.y1;
    const bool xMajor = std::llabs(dx) > std::llabs(dy);
    const int64_t major0 = xMajor ? s.x1 : s.y1, minor0 = xMajor ? s.y1 : s.x1;
    int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const int64_t steps = std::llabs(dMajor), dir = dMajor > 0 ? 1 : -1;
    std::vector<std::array<int64_t, 2>> out;
    for (int64_t k = 0; k <= steps; ++k) {
        // minor = minor0 + dMinor * (dir * k) / dMajor, rounded half up.
        int64_t num = dMinor * dir * k, den = dMajor;
        if (den < 0) {
            num = -num;
            den = -den;
        }
        int64_t q = num / den, rem = num % den;
        if (rem < 0) {
            --q;
            rem += den;
        }
        const int64_t minor = minor0 + q + (2 * rem >= den ? 1 : 0);
        const int64_t major = major0 + dir * k;
        out.push_back(xMajor ? std::array<int64_t, 2>{major, minor} : std::array<int64_t, 2>{minor, major});
    }
    return out;
}

bool Inside(const Rect& rc, const std::array<int64_t, 2>& p) {
    return p[0] >= rc.left && p[0] < rc.right && p[1] >= rc.top && p[1] < rc.bottom;
}

TEST(LineClipper, ClippedEndsBoundExactlyTheUnclippedPixelsInside) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-60, 100), pos(-20, 50), side(1, 40);
    int kept = 0;
    for (int round = 0; round < 20000; ++round) {
        const int l = pos(rng), t = pos(rng);
        const Rect rc{l, t, l + side(rng), t + side(rng)};
        Seg s{coord(rng), coord(rng), coord(rng), coord(rng)};
        if (s.x1 == s.x2 || s.y1 == s.y2) continue;  // the axis cases are covered above
        const auto pixels = ReferencePixels(s);
        std::vector<size_t> in;
        for (size_t i = 0; i < pixels.size(); ++i)
            if (Inside(rc, pixels[i])) in.push_back(i);
        SCOPED_TRACE(::testing::Message() << "rect " << rc << " segment " << s.x1 << "," << s.y1
                                          << " - " << s.x2 << "," << s.y2);
        // A line's pixels inside a rectangle form one run.
        if (!in.empty()) {
            ASSERT_EQ(in.back() - in.front() + 1, in.size());
        }
        Seg c = s;
        const bool result = LineClipper(&rc, &c.x1, &c.y1, &c.x2, &c.y2);
        ASSERT_EQ(result, !in.empty());
        if (!result) continue;
        ++kept;
        const auto& first = pixels[in.front()];
        const auto& last = pixels[in.back()];
        ASSERT_EQ(c.x1, first[0]);
        ASSERT_EQ(c.y1, first[1]);
        ASSERT_EQ(c.x2, last[0]);
        ASSERT_EQ(c.y2, last[1]);
    }
    EXPECT_GT(kept, 2000);  // the random cases do exercise clipping
}

TEST(LineClipper, FarCoordinatesDoNotOverflow) {
    const Rect rc{0, 0, 1024, 768};
    Seg s{-2000000000, -1000000000, 2000000000, 1000000000};  // through (0, 0), slope 1/2
    ASSERT_TRUE(LineClipper(&rc, &s.x1, &s.y1, &s.x2, &s.y2));
    EXPECT_EQ(s.x1, 0);
    EXPECT_EQ(s.y1, 0);
    EXPECT_EQ(s.x2, 1023);
    EXPECT_EQ(s.y2, 512);  // 511.5, half rounded up
    Seg v{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    ASSERT_TRUE(LineClipper(&rc, &v.x1, &v.y1, &v.x2, &v.y2));
    EXPECT_EQ(v.x1, 0);
    EXPECT_EQ(v.y1, 0);
    EXPECT_EQ(v.x2, 767);
    EXPECT_EQ(v.y2, 767);
}

// ---- the line generator ---------------------------------------------------------

struct Recorder {
    std::vector<std::array<int, 3>> steps, hspans, vspans;
    static void Step(void* ctx, int dx, int dy) { static_cast<Recorder*>(ctx)->steps.push_back({dx, dy, 0}); }
    static void H(void* ctx, int x1, int x2, int y) { static_cast<Recorder*>(ctx)->hspans.push_back({x1, x2, y}); }
    static void V(void* ctx, int y1, int y2, int x) { static_cast<Recorder*>(ctx)->vspans.push_back({y1, y2, x}); }
};

using Spans = std::vector<std::array<int, 3>>;

Recorder Generate(int x1, int y1, int x2, int y2) {
    Recorder r;
    LineGeneratorWith(&r, x1, y1, x2, y2, Recorder::Step, LineSpanOps{Recorder::H, Recorder::V});
    return r;
}

TEST(LineGenerator, AxisLinesStepAndDiagonalsDrawSpans) {
    Recorder r = Generate(0, 0, 4, 1);
    EXPECT_EQ(r.hspans, (Spans{{1, 2, 0}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}));
    EXPECT_TRUE(r.steps.empty());

    r = Generate(0, 0, 0, 3);
    EXPECT_EQ(r.steps, (Spans{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}));
    r = Generate(5, 2, 1, 2);
    EXPECT_EQ(r.steps, (Spans{{-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}}));

    r = Generate(0, 0, 1, 4);  // y-major: one pixel per step through the vertical span
    EXPECT_EQ(r.vspans, (Spans{{1, 2, 0}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}));
    r = Generate(3, 3, 0, 0);  // 45 degrees takes the x-major branch
    EXPECT_EQ(r.hspans, (Spans{{2, 3, 2}, {1, 2, 1}, {0, 1, 0}}));
    EXPECT_TRUE(r.vspans.empty());

    r = Generate(7, 7, 7, 7);
    EXPECT_TRUE(r.steps.empty() && r.hspans.empty() && r.vspans.empty());
}

TEST(LineGenerator, LinesWithAGrowingMinorCoordinateReachTheReferencePixels) {
    // The generator rounds a tie away from the start on the minor axis, the
    // clipper's reference towards +infinity: they agree when the minor
    // coordinate grows (y for x-major lines, x for y-major ones). The
    // generator then reaches each of the reference's pixels after the start.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-30, 30);
    for (int round = 0; round < 4000; ++round) {
        Seg s{coord(rng), coord(rng), coord(rng), coord(rng)};
        if (s.x1 == s.x2 || s.y1 == s.y2) continue;
        const bool xMajor = std::abs(s.x2 - s.x1) >= std::abs(s.y2 - s.y1);
        if (xMajor ? s.y2 < s.y1 : s.x2 < s.x1) continue;
        const Recorder r = Generate(s.x1, s.y1, s.x2, s.y2);
        const auto ref = ReferencePixels(s);
        std::vector<std::array<int64_t, 2>> reached;
        for (const auto& h : r.hspans) reached.push_back({h[0], h[2]});
        for (const auto& v : r.vspans) reached.push_back({v[2], v[0]});
        const std::vector<std::array<int64_t, 2>> want(ref.begin() + 1, ref.end());
        ASSERT_EQ(reached, want)
            << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2;
    }
}

// ---- the walk from any step ------------------------------------------------------

// The pixels each step of a recorded diagonal plots: an x-major step the pixel
// it reaches and its right-hand neighbour, a y-major one the pixel it reaches.
std::vector<std::vector<std::array<int64_t, 2>>> StepPixels(const Recorder& r) {
    std::vector<std::vector<std::array<int64_t, 2>>> out;
    for (const auto& h : r.hspans) out.push_back({{h[0], h[2]}, {h[1], h[2]}});
    for (const auto& v : r.vspans) out.push_back({{v[2], v[0]}});
    return out;
}

Recorder Walk(const LineWalk& w, LineWalkState s, int64_t count) {
    Recorder r;
    LineWalkRun(&r, w, s, count, LineSpanOps{Recorder::H, Recorder::V});
    return r;
}

TEST(LineWalk, AWalkFromAnyStepContinuesExactlyAsTheWholeLine) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> coord(-40, 40);
    for (int round = 0; round < 1500; ++round) {
        const Seg s{coord(rng), coord(rng), coord(rng), coord(rng)};
        LineWalk w;
        if (!MakeLineWalk(s.x1, s.y1, s.x2, s.y2, &w)) {
            ASSERT_TRUE(s.x1 == s.x2 || s.y1 == s.y2);
            continue;
        }
        SCOPED_TRACE(::testing::Message() << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2);
        const Recorder whole = Generate(s.x1, s.y1, s.x2, s.y2);
        const Spans& all = w.xMajor ? whole.hspans : whole.vspans;
        ASSERT_EQ(static_cast<int64_t>(all.size()), w.major);
        for (int64_t k = 0; k <= w.major; ++k) {
            const LineWalkState at = LineWalkAt(w, k);
            if (k > 0) {
                const auto& step = all[k - 1];
                ASSERT_EQ(at.x, w.xMajor ? step[0] : step[2]) << "step " << k;
                ASSERT_EQ(at.y, w.xMajor ? step[2] : step[0]) << "step " << k;
            }
            const Recorder rest = Walk(w, at, w.major - k);
            ASSERT_EQ(w.xMajor ? rest.hspans : rest.vspans, Spans(all.begin() + k, all.end()))
                << "from step " << k;
        }
    }
}

TEST(LineWalk, TheStepsInARectangleAreExactlyThoseThatPlotInsideIt) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coord(-30, 60), pos(-10, 40), side(1, 25);
    int found = 0;
    for (int round = 0; round < 8000; ++round) {
        const Seg s{coord(rng), coord(rng), coord(rng), coord(rng)};
        LineWalk w;
        if (!MakeLineWalk(s.x1, s.y1, s.x2, s.y2, &w)) continue;
        const int l = pos(rng), t = pos(rng);
        const Rect rc{l, t, l + side(rng), t + side(rng)};
        SCOPED_TRACE(::testing::Message() << "rect " << rc << " segment " << s.x1 << "," << s.y1
                                          << " - " << s.x2 << "," << s.y2);
        const auto steps = StepPixels(Generate(s.x1, s.y1, s.x2, s.y2));
        std::vector<int64_t> in;
        for (size_t i = 0; i < steps.size(); ++i) {
            const bool hit = std::any_of(steps[i].begin(), steps[i].end(),
                                         [&](const auto& p) { return Inside(rc, p); });
            if (hit) in.push_back(static_cast<int64_t>(i) + 1);
        }
        int64_t first = -1, last = -1;
        const bool any = LineWalkStepsIn(w, rc, &first, &last);
        ASSERT_EQ(any, !in.empty());
        if (!any) continue;
        ++found;
        ASSERT_EQ(last - first + 1, static_cast<int64_t>(in.size()));  // one run
        ASSERT_EQ(first, in.front());
        ASSERT_EQ(last, in.back());
    }
    EXPECT_GT(found, 1000);
}

TEST(LineWalk, FarEndsGiveOnlyTheStepsNextToTheRectangle) {
    // Slope 1/2 through (0, 0): the step at column -1 reaches into the
    // rectangle with its right-hand neighbour, and row floor((x + 1) / 2)
    // stays inside up to the last column.
    LineWalk w;
    ASSERT_TRUE(MakeLineWalk(-2000000000, -1000000000, 2000000000, 1000000000, &w));
    int64_t first = 0, last = 0;
    ASSERT_TRUE(LineWalkStepsIn(w, Rect{0, 0, 1024, 768}, &first, &last));
    EXPECT_EQ(first, 1999999999);
    EXPECT_EQ(last, 2000001023);
    const LineWalkState at = LineWalkAt(w, first);
    EXPECT_EQ(at.x, -1);
    EXPECT_EQ(at.y, 0);
    const LineWalkState end = LineWalkAt(w, last);
    EXPECT_EQ(end.x, 1023);
    EXPECT_EQ(end.y, 512);

    ASSERT_TRUE(MakeLineWalk(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX - 1, &w));
    EXPECT_EQ(w.major, int64_t{UINT32_MAX});
    EXPECT_TRUE(LineWalkStepsIn(w, Rect{0, 0, 1024, 768}, &first, &last));
    EXPECT_LE(last - first, 1024);
    EXPECT_FALSE(LineWalkStepsIn(w, Rect{0, 0, 0, 768}, &first, &last));  // empty rectangle
}

}  // namespace
