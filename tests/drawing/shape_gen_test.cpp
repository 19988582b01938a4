// Circle, ellipse and arc generators: the stated small cases, and the shapes
// they trace against the true circle and ellipse.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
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
    // Row -> the union of its spans, relative to cx, as [min x, max x]; the
    // spans of one row are centred, so the union is one run.
    std::map<int, std::pair<int, int>> Rows() const {
        std::map<int, std::pair<int, int>> rows;
        for (const auto& s : spans) {
            auto [it, fresh] = rows.try_emplace(s[2], s[0], s[1]);
            if (!fresh) {
                it->second.first = std::min(it->second.first, s[0]);
                it->second.second = std::max(it->second.second, s[1]);
            }
        }
        return rows;
    }
};

TEST(CircleGenerator, SmallRadii) {
    SpanLog zero;
    CircleGenerator(&zero, 7, 9, 0, SpanLog::Add);
    EXPECT_EQ(zero.spans, (Spans{{7, 7, 9}}));
    SpanLog one;
    CircleGenerator(&one, 7, 9, 1, SpanLog::Add);
    EXPECT_EQ(one.spans, (Spans{{7, 7, 10}, {7, 7, 8}, {6, 8, 9}}));
}

TEST(CircleGenerator, RowsFollowTheCircle) {
    for (int r : {2, 5, 13, 40, 101}) {
        SCOPED_TRACE(r);
        SpanLog log;
        CircleGenerator(&log, 0, 0, r, SpanLog::Add);
        for (const auto& s : log.spans) ASSERT_LE(s[0], s[1]);
        const auto rows = log.Rows();
        ASSERT_EQ(rows.size(), static_cast<size_t>(2 * r + 1));
        for (const auto& [y, run] : rows) {
            EXPECT_EQ(run.first, -run.second) << y;  // symmetric
            // The end pixel of each row lies within half a pixel of the
            // circle, and the next one out beyond it.
            EXPECT_NEAR(std::hypot(run.second, y), r, 0.5 + 1e-9) << y;
            EXPECT_GT(std::hypot(run.second + 1, y), r) << y;
        }
    }
}

TEST(EllipseGenerator, RadiiBelowOneCountAsOneAndEqualRadiiMakeACircle) {
    SpanLog zero, one;
    EllipseGenerator(&zero, 3, 4, 0, -5, SpanLog::Add);
    EllipseGenerator(&one, 3, 4, 1, 1, SpanLog::Add);
    EXPECT_EQ(zero.spans, one.spans);
    EXPECT_FALSE(one.spans.empty());
}

TEST(EllipseGenerator, RowsFollowTheEllipse) {
    const std::pair<int, int> radii[] = {{30, 10}, {10, 30}, {25, 25}, {60, 3}, {3, 60}, {7, 8}};
    for (const auto& [rx, ry] : radii) {
        SCOPED_TRACE(::testing::Message() << rx << "x" << ry);
        SpanLog log;
        EllipseGenerator(&log, 0, 0, rx, ry, SpanLog::Add);
        for (const auto& s : log.spans) ASSERT_LE(s[0], s[1]);
        const auto rows = log.Rows();
        EXPECT_EQ(rows.begin()->first, -ry);
        EXPECT_EQ(rows.rbegin()->first, ry);
        for (const auto& [y, run] : rows) {
            EXPECT_EQ(run.first, -run.second) << y;
            // The end pixel of each row lies on the ellipse to within about a
            // pixel of the smaller radius.
            const double f = std::hypot(double(run.second) / rx, double(y) / ry);
            EXPECT_NEAR(f, 1.0, 1.0 / std::min(rx, ry)) << y;
        }
    }
}

struct PointLog {
    std::vector<std::array<int, 2>> points;
    static void Add(void* ctx, int x, int y) { static_cast<PointLog*>(ctx)->points.push_back({x, y}); }
};

PointLog Arc(int r, int angle, int sweep) {
    PointLog log;
    CircleArcGenerator(&log, 100, 200, r, angle, sweep, PointLog::Add);
    return log;
}

TEST(CircleArcGenerator, WalksConnectedPixelsOnTheCircle) {
    for (int r : {1, 6, 25, 80}) {
        for (const auto& [a, sweep] : std::vector<std::pair<int, int>>{
                 {0, 5760}, {0, 23039}, {3000, 9000}, {-7000, 12000}, {20000, 8000}, {500, 20000}}) {
            SCOPED_TRACE(::testing::Message() << "r " << r << " from " << a << " sweep " << sweep);
            const PointLog log = Arc(r, a, sweep);
            ASSERT_FALSE(log.points.empty());
            for (size_t i = 0; i < log.points.size(); ++i) {
                const double dx = log.points[i][0] - 100, dy = log.points[i][1] - 200;
                EXPECT_NEAR(std::hypot(dx, dy), r, 1.0);
                if (i > 0) {
                    EXPECT_LE(std::abs(log.points[i][0] - log.points[i - 1][0]), 1);
                    EXPECT_LE(std::abs(log.points[i][1] - log.points[i - 1][1]), 1);
                }
            }
            // It starts at the point of the start angle (y grows downwards).
            const double u = a * M_PI / 11520;
            EXPECT_EQ(log.points.front()[0], 100 + std::lround(r * std::cos(u)));
            EXPECT_EQ(log.points.front()[1], 200 + std::lround(-r * std::sin(u)));
        }
    }
    // A quarter from 0 degrees runs up to the top of the circle.
    const PointLog quarter = Arc(10, 0, 5760);
    EXPECT_EQ(quarter.points.front(), (std::array<int, 2>{110, 200}));
    EXPECT_EQ(quarter.points.back(), (std::array<int, 2>{100, 190}));
}

TEST(CircleArcGenerator, NegativeSweepWalksTheSameArc) {
    for (const auto& [a, sweep] : std::vector<std::pair<int, int>>{{9000, -4000}, {0, -5760}, {100, -20000}}) {
        const PointLog neg = Arc(30, a, sweep), pos = Arc(30, a + sweep, -sweep);
        EXPECT_EQ(neg.points, pos.points) << a << " " << sweep;
    }
}

TEST(CircleArcGenerator, ArcEndingInItsStartQuadrantGoesRound) {
    // 351 degrees from 15.6: the end lies behind the start in the same
    // quadrant, so the walk goes round the circle to it.
    const PointLog log = Arc(40, 1000, 22500);
    const double u = 23500 * M_PI / 11520;
    EXPECT_GT(log.points.size(), 200u);  // about 351/360 of the 8-connected perimeter
    EXPECT_EQ(log.points.back(),
              (std::array<int, 2>{100 + static_cast<int>(std::lround(40 * std::cos(u))),
                                  200 + static_cast<int>(std::lround(-40 * std::sin(u)))}));
    // A short arc inside one quadrant stays short.
    EXPECT_LT(Arc(40, 1000, 1000).points.size(), 15u);
    // The same near the start of the turn, where the quadrant test sees the
    // rounded pixels: 359.4 to 0.6 degrees is two degrees.
    EXPECT_LT(Arc(40, 23000, 160).points.size(), 5u);
}

TEST(CircleArcGenerator, WholeTurnAndZeroRadiusGiveOnePoint) {
    EXPECT_EQ(Arc(20, 1234, 23040).points, (std::vector<std::array<int, 2>>{Arc(20, 1234, 0).points.front()}));
    EXPECT_EQ(Arc(0, 0, 9000).points, (std::vector<std::array<int, 2>>{{100, 200}}));
}

TEST(CircleArcGenerator, NegativeRadiusEnds) {
    // Not a meaningful request, but it must neither hang nor stray far.
    const PointLog log = Arc(-15, 0, 9000);
    for (const auto& p : log.points) EXPECT_LE(std::hypot(p[0] - 100, p[1] - 200), 16.5);
}

}  // namespace
