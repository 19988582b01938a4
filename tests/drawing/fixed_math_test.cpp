// Fixed-point maths: the exported tables against their defining formulas,
// the stated values of the functions with their errno reports, and the
// internal conversions and saturating operations.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <numbers>

#include "drawing/fixed_ops.h"
#include "gdi.h"

namespace {

// round() of the formulas as written, in long double.
long long Round(long double v) { return std::llround(v); }

// The tables are compared for exact equality, so one unit in the last place fails. The three index
// scales differ: a full circle in 512 steps for the cosine, half a circle in 256 for the tangent,
// and the range -1 to 1 in 512 steps for the arc cosine.
TEST(FixedTables, EveryEntryFollowsItsFormula) {
    const long double pi = std::numbers::pi_v<long double>;
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(_cos_tbl[i], Round(std::cos(i * 2 * pi / 512) * 65536)) << "cos " << i;
    for (int i = 0; i < 256; ++i) {
        // Index 128 is a quarter turn, where the tangent has no finite value; the table holds the
        // negative saturation limit there, and rounding the formula's huge result would not fit.
        const long long want = i == 128 ? -0x7FFFFFFF : Round(std::tan(i * pi / 256) * 65536);
        ASSERT_EQ(_tan_tbl[i], want) << "tan " << i;
    }
    // The bound is inclusive because both ends of -1 to 1 have an entry, 513 in all. The factor
    // 128 / pi gives angles with 256 units to the circle: index 256 is acos(0), 64 units, stored
    // as 0x400000.
    for (int i = 0; i <= 512; ++i)
        ASSERT_EQ(_acos_tbl[i], Round(std::acos((i - 256) / 256.0L) * (128 / pi) * 65536)) << "acos " << i;
    EXPECT_EQ(_cos_tbl[0], 0x10000);
    EXPECT_EQ(_cos_tbl[1], 0xFFFB);
    EXPECT_EQ(_cos_tbl[2], 0xFFEC);
    EXPECT_EQ(_acos_tbl[0], 0x800000);
    EXPECT_EQ(_acos_tbl[256], 0x400000);
    EXPECT_EQ(_acos_tbl[512], 0);
}

// CASE fills the fields by position, so their order must match its braces.
struct Case {
    const char* what;
    Fixed got;
    Fixed want;
    int err;  // errno expected afterwards
    int gotErr;
};

// The lambda runs on the spot, giving each case a fresh errno; a stale error would otherwise leak
// in, since most of these functions do not clear it on success. The result goes into v first, so
// errno is read after the call.
#define CASE(expr, want, err)                                       \
    [] {                                                            \
        errno = 0;                                                  \
        const Fixed v = (expr);                                     \
        return Case{#expr, v, static_cast<Fixed>(want), err, errno}; \
    }()

TEST(FixedMaths, StatedValuesAndErrors) {
    // Saturation is symmetric, at 0x7FFFFFFF and -0x7FFFFFFF. fixtoi rounds halves upwards: 1.5
    // gives 2, but -1.5 gives -1.
    const Case cases[] = {
        CASE(fixsqrt(0x10000), 65550, 0),  // the table's precision
        CASE(fixsqrt(0), 0, 0),
        CASE(fixsqrt(-1), 0, EDOM),
        CASE(fixsqrt(0x40000), 131100, 0),  // sqrt(4) ~ 2
        CASE(fixhypot(0x10000, 0), 65550, 0),
        CASE(fixhypot(0, 0), 45, 0),
        CASE(fixhypot(0x7FFFFFFF, 0x7FFFFFFF), 0x7FFFFFFF, ERANGE),
        CASE(fixhypot(0xC000, 0), 49172, 0),  // low word read unsigned
        CASE(fixhypot(0x30000, 0x40000), 327728, 0),  // 3-4-5 (5.0007), through the high word
        CASE(fixatan(0), 0, 0),
        CASE(fixatan(0x10000), 0x200000, 0),
        CASE(fixatan(-0x10000), -0x200000, 0),
        CASE(fixatan2(0, 0), 0, EDOM),
        CASE(fixatan2(0x10000, 0), 0x400000, 0),
        CASE(fixatan2(-0x10000, 0), -0x400000, 0),
        CASE(fixatan2(0, -0x10000), 0x800000, 0),
        CASE(fixatan2(-0x10000, -0x10000), -0x600000, 0),
        CASE(fixatan2(0x7FFFFFFF, 1), 0x400000, 0),  // the overflow of y / x is cleared
        CASE(fixatan2(-0x7FFFFFFF, 1), -0x400000, 0),
        CASE(ftofix(32767.0), 0x7FFF0000, 0),
        CASE(ftofix(32767.5), 0x7FFFFFFF, ERANGE),
        CASE(ftofix(-32767.5), -0x7FFFFFFF, ERANGE),
        CASE(ftofix(-0.5), -0x8000, 0),
        CASE(ftofix(1.0 / 131072), 1, 0),  // half a unit rounds away from zero
        CASE(fixadd(0x7FFFFFFF, 1), 0x7FFFFFFF, ERANGE),
        CASE(fixadd(-0x7FFFFFFF, -2), -0x7FFFFFFF, ERANGE),
        CASE(fixadd(0x7FFFFFFF, -1), 0x7FFFFFFE, 0),
        CASE(fixmul(0x18000, -0x20000), -0x30000, 0),
        CASE(fixmul(0x7FFF0000, 0x20000), 0x7FFFFFFF, ERANGE),
        CASE(fixdiv(0x10000, 0), 0x7FFFFFFF, ERANGE),
        CASE(fixdiv(-0x10000, 0), -0x7FFFFFFF, ERANGE),
        CASE(fixdiv(0x30000, 0x20000), 0x18000, 0),
        CASE(itofix(3), 0x30000, 0),
        CASE(itofix(40000), static_cast<Fixed>(0x9C400000u), 0),  // a plain shift wraps
        CASE(fixtoi(0x18000), 2, 0),
        CASE(fixtoi(-0x18000), -1, 0),
        CASE(fixtoi(0x17FFF), 1, 0),
        CASE(fixceil(0x10001), 2, 0),
        CASE(fixceil(-0x18000), -1, 0),
        CASE(fixceil(0x7FFF0000), 0x7FFF, 0),
        CASE(fixceil(0x7FFF0001), 0x7FFF, ERANGE),
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
        EXPECT_EQ(c.gotErr, c.err) << c.what;
    }
    EXPECT_DOUBLE_EQ(fixtof(-0x18000), -1.5);
}

TEST(FixedMaths, FunctionsOtherThanAtan2LeaveErrnoAloneOnSuccess) {
    // An arbitrary non-zero value shows up a function that clears errno as well as one that sets
    // it.
    errno = 12345;
    fixsqrt(0x20000);
    fixhypot(3, 4);
    fixatan(0x8000);
    ftofix(1.5);
    EXPECT_EQ(errno, 12345);
    fixatan2(0x10000, 0x10000);
    EXPECT_EQ(errno, 0);
}

TEST(FixedMaths, RootsAndAnglesStayCloseToTheTrueValues) {
    // The look-up index keeps five to seven bits, so a root is within 1/64
    // of the true value; the arc tangent is within its half-degree steps.
    for (int64_t v = 0x100; v < 0x7FFF0000; v += v / 7 + 1) {
        // The 64-bit counter can step past the Fixed range without overflowing; the loop bound
        // keeps this cast in range.
        const auto x = static_cast<Fixed>(v);
        const double want = std::sqrt(x / 65536.0);
        // The relative part covers large roots; the added 0.01 matters for small ones, such as
        // 0.0625 for x = 0x100, where 1/64 is only about 0.001.
        EXPECT_NEAR(fixsqrt(x) / 65536.0, want, want / 64 + 0.01) << x;
        // Halving both legs keeps the hypotenuse at about 0.71 x, so it cannot saturate.
        const double h = std::hypot(x / 2, x / 2) / 65536.0;
        EXPECT_NEAR(fixhypot(x / 2, x / 2) / 65536.0, h, h / 64 + 0.01) << x;
    }
    for (double t = -50; t <= 50; t += 0.37) {
        const double degrees = std::atan(t) * 128 / std::numbers::pi;  // binary degrees
        EXPECT_NEAR(fixatan(static_cast<Fixed>(t * 65536)) / 65536.0, degrees, 0.51) << t;
    }
    // Steps of 7 from -179 end at 178 and miss both axes and the half turn, where the sign of the
    // angle flips.
    for (int deg = -179; deg <= 180; deg += 7) {
        const double u = deg * std::numbers::pi / 180;
        // Both coordinates lie on a circle of radius 16.0 in fixed point; only their ratio and
        // signs determine the angle.
        const Fixed y = static_cast<Fixed>(std::sin(u) * 0x100000), x = static_cast<Fixed>(std::cos(u) * 0x100000);
        // For example, 45 degrees becomes 32 units, which is 0x200000 as a Fixed.
        const double want = deg * 256.0 / 360;
        EXPECT_NEAR(fixatan2(y, x) / 65536.0, want, 0.51) << deg;
    }
}

}  // namespace
