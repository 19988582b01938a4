// Helpers of the drawing-primitive tests: a cleared screen, the lit pixels
// of a screen area as a sorted list of points, and pixel lists built from
// rows and columns.
#pragma once

#include <algorithm>
#include <ostream>
#include <vector>

#include "dc_fixture.h"

inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

// Row by row, then by column.
inline bool operator<(const Point& a, const Point& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

inline std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "(" << p.x << "," << p.y << ")";
}

using Points = std::vector<Point>;

// The points sorted row by row, each once.
inline Points Sorted(Points pts) {
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    return pts;
}

// x0 to x1 inclusive on row y.
inline Points Row(int y, int x0, int x1, int step = 1) {
    Points out;
    for (int x = x0; x <= x1; x += step) out.push_back({x, y});
    return out;
}

// Rows y0 to y1 inclusive of column x.
inline Points Column(int x, int y0, int y1, int step = 1) {
    Points out;
    for (int y = y0; y <= y1; y += step) out.push_back({x, y});
    return out;
}

inline Points Join(std::initializer_list<Points> parts) {
    Points out;
    for (const Points& p : parts) out.insert(out.end(), p.begin(), p.end());
    return Sorted(out);
}

class DrawTest : public DCTest {
protected:
    void SetUp() override {
        DCTest::SetUp();
        FillScreen(0);
        fake_.pushed.clear();
    }

    // The pixels of area that are not 0, row by row.
    static Points Lit(Rect area) {
        Points out;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (ScreenPixel(x, y) != 0) out.push_back({x, y});
        return out;
    }

    // The pixels of area, row by row.
    static std::vector<uint32_t> Snapshot(Rect area) {
        std::vector<uint32_t> out;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) out.push_back(ScreenPixel(x, y));
        return out;
    }

    static void Clear(Rect area) {
        SurfaceRect rc = {area.left, area.top, area.right - area.left, area.bottom - area.top};
        FillSurfaceRect(g_screenSurface, &rc, 0);
    }

    std::vector<SurfaceRect> Pushed() {
        std::vector<SurfaceRect> out;
        out.swap(fake_.pushed);
        return out;
    }
};
