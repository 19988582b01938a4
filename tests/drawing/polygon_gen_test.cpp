// Polygon generators: the monotone test, the rows of both generators, the
// even-odd rule, and a polygon that is not monotone given to the monotone
// generator.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "gdi.h"

namespace {

using Spans = std::vector<std::array<int, 3>>;

struct SpanLog {
    Spans spans;
    static void Add(void* ctx, int x1, int x2, int y) {
        static_cast<SpanLog*>(ctx)->spans.push_back({x1, x2, y});
    }
    // The pixels the spans cover, both ends included.
    std::set<std::array<int, 2>> Pixels() const {
        std::set<std::array<int, 2>> out;
        for (const auto& s : spans)
            for (int x = std::min(s[0], s[1]); x <= std::max(s[0], s[1]); ++x) out.insert({x, s[2]});
        return out;
    }
};

TEST(PolygonIsMonotoneVertical, StatedCases) {
    const std::vector<Point> tri{{0, 0}, {50, 10}, {-3, 70}};
    const std::vector<Point> openSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Point> closedSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const std::vector<Point> zigzag{{0, 0}, {5, 10}, {10, 2}, {15, 12}, {20, 1}, {0, 0}};
    const std::vector<Point> flat{{0, 5}, {10, 5}, {20, 5}, {0, 5}};
    const std::vector<Point> startMidway{{0, 5}, {5, 10}, {10, 5}, {5, 0}, {0, 5}};
    EXPECT_TRUE(PolygonIsMonotoneVertical(tri.data(), 3));
    EXPECT_FALSE(PolygonIsMonotoneVertical(openSquare.data(), 4));
    EXPECT_TRUE(PolygonIsMonotoneVertical(closedSquare.data(), 5));
    EXPECT_FALSE(PolygonIsMonotoneVertical(zigzag.data(), 6));
    EXPECT_TRUE(PolygonIsMonotoneVertical(flat.data(), 4));
    EXPECT_TRUE(PolygonIsMonotoneVertical(startMidway.data(), 5));
}

TEST(PolygonGenerators, TriangleRowsLeaveTheBottomRowOut) {
    const Point tri[] = {{0, 0}, {10, 0}, {0, 10}};
    Spans want;
    for (int y = 0; y < 10; ++y) want.push_back({0, 10 - y, y});
    SpanLog mono, general;
    EXPECT_TRUE(MonotoneVerticalPolygonGenerator(&mono, tri, 3, SpanLog::Add));
    EXPECT_TRUE(PolygonGenerator(&general, tri, 3, SpanLog::Add));
    EXPECT_EQ(mono.spans, want);
    EXPECT_EQ(general.spans, want);
}

TEST(PolygonGenerators, NothingToReport) {
    const Point two[] = {{0, 0}, {5, 5}};
    const Point flat[] = {{0, 3}, {9, 3}, {4, 3}};
    SpanLog log;
    EXPECT_TRUE(MonotoneVerticalPolygonGenerator(&log, two, 2, SpanLog::Add));
    EXPECT_TRUE(MonotoneVerticalPolygonGenerator(&log, flat, 3, SpanLog::Add));
    EXPECT_TRUE(PolygonGenerator(&log, flat, 3, SpanLog::Add));
    EXPECT_TRUE(PolygonGenerator(&log, two, 0, SpanLog::Add));
    EXPECT_TRUE(log.spans.empty());
}

TEST(PolygonGenerator, StarFillsEvenOdd) {
    // A five-pointed star in one stroke: every second vertex of a pentagon.
    std::vector<Point> star;
    for (int k = 0; k < 5; ++k) {
        const double u = -M_PI / 2 + k * 4 * M_PI / 5;
        star.push_back({static_cast<int32_t>(std::lround(100 + 90 * std::cos(u))),
                        static_cast<int32_t>(std::lround(100 + 90 * std::sin(u)))});
    }
    EXPECT_FALSE(PolygonIsMonotoneVertical(star.data(), 5));
    SpanLog log;
    ASSERT_TRUE(PolygonGenerator(&log, star.data(), 5, SpanLog::Add));
    const auto pixels = log.Pixels();
    EXPECT_FALSE(pixels.count({100, 100}));  // the centre pentagon stays empty
    EXPECT_FALSE(pixels.count({100, 110}));
    EXPECT_TRUE(pixels.count({100, 20}));    // the top point
    EXPECT_TRUE(pixels.count({60, 92}));     // inside the upper-left arm
    EXPECT_TRUE(pixels.count({140, 92}));
    EXPECT_FALSE(pixels.count({100, 185})); // between the two lower points
}

TEST(PolygonGenerators, AgreeOnConvexPolygonsAndCoverTheirInterior) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> angle(0, 2 * M_PI);
    std::uniform_int_distribution<int> radius(5, 400), count(3, 90);
    for (int round = 0; round < 200; ++round) {
        // A convex polygon, closed, with many vertices at times (tables
        // beyond the stack buffers).
        const int n = count(rng), r = radius(rng);
        std::vector<double> angles(static_cast<size_t>(n));
        for (double& a : angles) a = angle(rng);
        std::sort(angles.begin(), angles.end());
        std::vector<Point> pts;
        for (double a : angles)
            pts.push_back({static_cast<int32_t>(std::lround(500 + r * std::cos(a))),
                           static_cast<int32_t>(std::lround(600 + r * std::sin(a)))});
        pts.push_back(pts.front());
        ASSERT_TRUE(PolygonIsMonotoneVertical(pts.data(), static_cast<int>(pts.size())));
        SpanLog mono, general;
        ASSERT_TRUE(MonotoneVerticalPolygonGenerator(&mono, pts.data(), static_cast<int>(pts.size()), SpanLog::Add));
        ASSERT_TRUE(PolygonGenerator(&general, pts.data(), static_cast<int>(pts.size()), SpanLog::Add));
        // The same rows. The general generator covers the whole width an
        // edge crosses within a row, the monotone one a single position per
        // chain, so its spans lie within the general one's (give or take the
        // rounding of a pixel).
        ASSERT_EQ(mono.spans.size(), general.spans.size());
        for (size_t i = 0; i < mono.spans.size(); ++i) {
            const auto& m = mono.spans[i];
            const auto& g = general.spans[i];
            ASSERT_EQ(m[2], g[2]);
            EXPECT_GE(std::min(m[0], m[1]), std::min(g[0], g[1]) - 1) << round << " row " << m[2];
            EXPECT_LE(std::max(m[0], m[1]), std::max(g[0], g[1]) + 1) << round << " row " << m[2];
            EXPECT_GE(std::min(g[0], g[1]), 500 - r - 1);
            EXPECT_LE(std::max(g[0], g[1]), 500 + r + 1);
        }
    }
}

// A window of rows gives exactly the rows of the whole walk that lie in it,
// for random (self-crossing) polygons and windows that cut them anywhere;
// and a polygon two billion rows tall is walked over the window's rows only.
TEST(PolygonGenerator, AWindowOfRowsGivesTheWholeWalksRowsInIt) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-300, 300), count(3, 12);
    for (int round = 0; round < 300; ++round) {
        std::vector<Point> pts(static_cast<size_t>(count(rng)));
        for (Point& p : pts) p = {coord(rng), coord(rng)};
        const int n = static_cast<int>(pts.size());
        int from = coord(rng), to = coord(rng);
        if (from > to) std::swap(from, to);
        SpanLog whole, window;
        ASSERT_TRUE(PolygonGenerator(&whole, pts.data(), n, SpanLog::Add));
        ASSERT_TRUE(PolygonGeneratorInRows(&window, pts.data(), n, SpanLog::Add, from, to));
        Spans want;
        for (const auto& span : whole.spans)
            if (span[2] >= from && span[2] <= to) want.push_back(span);
        ASSERT_EQ(window.spans, want) << "round " << round << " rows " << from << ".." << to;
    }

    const Point tall[] = {{0, -1000000000}, {1000000000, 1000000000}, {0, 1000000000}};
    SpanLog log;
    ASSERT_TRUE(PolygonGeneratorInRows(&log, tall, 3, SpanLog::Add, 0, 767));
    ASSERT_EQ(log.spans.size(), 768u);
    // Row 0 lies half way down: the right edge has gone half way across.
    EXPECT_EQ(log.spans[0][0], 0);
    EXPECT_NEAR(log.spans[0][1], 500000000, 2);
    EXPECT_EQ(log.spans[767][2], 767);
}

TEST(MonotoneVerticalPolygonGenerator, PolygonThatIsNotMonotoneIsRefused) {
    // Its chains go down and up again, so each traces more rows than the
    // polygon is high: the row table must not be overrun.
    const Point zigzag[] = {{0, 0}, {10, 300}, {20, 10}, {30, 300}, {40, 0}, {50, 400}, {-5, 390}};
    SpanLog log;
    EXPECT_FALSE(MonotoneVerticalPolygonGenerator(&log, zigzag, 7, SpanLog::Add));
    EXPECT_TRUE(log.spans.empty());
    const Point big[] = {{0, 0}, {10, 3000}, {20, 10}, {30, 3000}, {40, 0}, {50, 4000}, {-5, 3900}};
    EXPECT_FALSE(MonotoneVerticalPolygonGenerator(&log, big, 7, SpanLog::Add));  // heap-sized table
    EXPECT_TRUE(log.spans.empty());
    // The general generator fills it.
    EXPECT_TRUE(PolygonGenerator(&log, zigzag, 7, SpanLog::Add));
    EXPECT_FALSE(log.spans.empty());
}

}  // namespace
