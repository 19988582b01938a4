// The mouse calibration: four affine fits of device points to screen points,
// whose mean the cursor applies to every raw pointer position.
//
// g_calibrationLock guards the coefficients: the cursor reads them (holding
// its own locks, so this one comes last) while any thread may install new
// ones. The products of 32-bit coordinates and 10-bit fixed-point
// coefficients need more than 64 bits, so they are reckoned in 128.
#include <array>
#include <climits>
#include <mutex>

#include "window.h"

void (*g_mouseCalibrationHook)(int* x, int* y) = nullptr;

namespace {

using Wide = __int128;

struct Fit {
    Wide a, b, c;  // x' = a x + b y + c, 10-bit fixed point
    Wide d, e, f;  // y' = d x + e y + f
};

std::mutex g_calibrationLock;
std::array<Fit, 4> g_fits;

// The fit mapping device points p0..p2 to screen points q0..q2; false when
// the device points are collinear.
bool FitTriple(const Point& p0, const Point& p1, const Point& p2, const Point& q0, const Point& q1,
               const Point& q2, Fit* fit) {
    const Wide dx1 = Wide{p0.x} - p1.x, dx2 = Wide{p1.x} - p2.x;
    const Wide dy1 = Wide{p0.y} - p1.y, dy2 = Wide{p1.y} - p2.y;
    const Wide ux1 = Wide{q0.x} - q1.x, ux2 = Wide{q1.x} - q2.x;
    const Wide uy1 = Wide{q0.y} - q1.y, uy2 = Wide{q1.y} - q2.y;
    const Wide d1 = dx1 * dy2 - dx2 * dy1;
    const Wide d2 = dy1 * dx2 - dy2 * dx1;
    if (d1 == 0 || d2 == 0) return false;
    fit->a = (ux1 * dy2 - ux2 * dy1) * 1024 / d1;
    fit->b = (ux1 * dx2 - ux2 * dx1) * 1024 / d2;
    fit->c = Wide{q0.x} * 1024 - fit->a * p0.x - fit->b * p0.y;
    fit->d = (uy1 * dy2 - uy2 * dy1) * 1024 / d1;
    fit->e = (uy1 * dx2 - uy2 * dx1) * 1024 / d2;
    fit->f = Wide{q0.y} * 1024 - fit->d * p0.x - fit->e * p0.y;
    return true;
}

int ClampToInt(Wide v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

void Calibrate(int* x, int* y) {
    Wide sumX = 0, sumY = 0;
    {
        std::lock_guard lock(g_calibrationLock);
        for (const Fit& fit : g_fits) {
            sumX += fit.a * *x + fit.b * *y + fit.c;
            sumY += fit.d * *x + fit.e * *y + fit.f;
        }
    }
    // The mean of four fits in 10-bit fixed point.
    *x = ClampToInt(sumX >> 12);
    *y = ClampToInt(sumY >> 12);
}

}  // namespace

int SetMouseCalibrationParameters(const Point* devicePoints, const Point* screenPoints) {
    if (!devicePoints || !screenPoints) return 0;
    const Point* p = devicePoints;
    const Point* q = screenPoints;
    // Each fit shares the fifth point; the four fits go round the other four.
    static constexpr int kTriples[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
    std::array<Fit, 4> fits{};
    for (int i = 0; i < 4; ++i) {
        const int m = kTriples[i][0], n = kTriples[i][1];
        // A collinear triple leaves the transform in use as it was.
        if (!FitTriple(p[m], p[n], p[4], q[m], q[n], q[4], &fits[i])) return 0;
    }
    {
        std::lock_guard lock(g_calibrationLock);
        g_fits = fits;
    }
    if (g_mouseCalibrationHook != Calibrate) g_mouseCalibrationHook = Calibrate;  // written once
    return 1;
}
