// Fixed-point maths: 16.16 square root, hypotenuse and arc tangents by table
// look-up, the exported trigonometric tables, and the internal conversions
// and saturating operations. The tables are computed at compile time from
// their defining formulas; no state, no locks.
#include <bit>
#include <cerrno>
#include <cstdint>
#include <numbers>

#include "fixed_ops.h"
#include "gdi.h"

namespace {

// Works on 16.16 numbers, with angles scaled so that a full turn is 256.0. The constexpr double
// helpers feed the entry functions, which fill the tables before the program runs. At run time the
// roots scale their argument down to a kSqrtTable index, while fixatan2 divides with fixdiv and
// has fixatan search _tan_tbl. Range errors travel through errno, which the arithmetic leaves
// alone on success, so a caller that tests it must clear it first.
constexpr double kPi = std::numbers::pi;

// ---- compile-time helpers for the tables --------------------------------

constexpr int64_t RoundHalfAway(double v) {
    // The cast truncates towards zero, so the half is added to the magnitude: -2.5 becomes -(3),
    // not -2.
    return v >= 0 ? static_cast<int64_t>(v + 0.5) : -static_cast<int64_t>(-v + 0.5);
}

// Taylor series, accurate to the last bit of a double for |x| <= pi/4.
constexpr double SinSeries(double x) {
    double term = x, sum = x;
    for (int n = 1; n < 14; ++n) {
        term *= -x * x / ((2.0 * n) * (2.0 * n + 1));
        sum += term;
    }
    return sum;
}

constexpr double CosSeries(double x) {
    double term = 1, sum = 1;
    for (int n = 1; n < 14; ++n) {
        term *= -x * x / ((2.0 * n - 1) * (2.0 * n));
        sum += term;
    }
    return sum;
}

constexpr double kStep = 2 * kPi / 512;

// cos over the first quadrant (0 <= k <= 128), through the series of the
// octant nearest zero.
constexpr double CosQuadrant(int k) {
    // 128 steps are a quarter turn, so cos(k) equals sin(128 - k). Both series thus stay within
    // pi/4, and k = 128 gives exactly 0.
    return k <= 64 ? CosSeries(k * kStep) : SinSeries((128 - k) * kStep);
}

// cos of k/512 of a full turn, reduced by exact symmetries.
constexpr double CosStep(int k) {
    // The double modulo also brings negative k into 0..511, which SinStep needs: SinStep(0) asks
    // for CosStep(-128), that is 384.
    k = ((k % 512) + 512) % 512;
    if (k >= 256) return -CosStep(k - 256);
    if (k > 128) return -CosQuadrant(256 - k);
    return CosQuadrant(k);
}

constexpr double SinStep(int k) { return CosStep(k - 128); }

// asin by its series; converges for |x| <= 0.5 (term ratio below x^2).
constexpr double AsinSeries(double x) {
    double coef = 1, power = x, sum = x;
    for (int n = 0; n < 40; ++n) {
        coef *= (2.0 * n + 1) * (2.0 * n + 1) / ((2.0 * n + 2) * (2.0 * n + 3));
        power *= x * x;
        sum += coef * power;
    }
    return sum;
}

constexpr double Sqrt(double v) {
    if (v <= 0) return 0;
    double r = v < 1 ? 1 : v;
    // Newton's method. The cap ends the loop even if rounding makes r alternate between two
    // neighbouring values.
    for (int i = 0; i < 100; ++i) {
        const double next = 0.5 * (r + v / r);
        if (next == r) break;
        r = next;
    }
    return r;
}

constexpr double Acos(double t) {
    // The half-angle identity keeps the series argument at or below 0.5 where t itself is too near
    // 1 for quick convergence.
    if (t > 0.5) return 2 * AsinSeries(Sqrt((1 - t) / 2));
    if (t < -0.5) return kPi - 2 * AsinSeries(Sqrt((1 + t) / 2));
    return kPi / 2 - AsinSeries(t);
}

constexpr uint32_t IntSqrt(uint64_t v) {
    uint64_t r = 0;
    // Settles one result bit per round, from the highest down, in integers only, so the floor is
    // exact.
    for (uint64_t bit = uint64_t{1} << 62; bit; bit >>= 2) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
    }
    return static_cast<uint32_t>(r);
}

constexpr Fixed CosEntry(int i) { return static_cast<Fixed>(RoundHalfAway(CosStep(i) * 65536)); }

constexpr Fixed TanEntry(int i) {
    // The tangent has no value at a quarter turn. The lowest value here keeps entries 128..255
    // ascending, which fixatan's search relies on.
    if (i == 128) return kFixedMin;
    return static_cast<Fixed>(RoundHalfAway(SinStep(i) / CosStep(i) * 65536));
}

constexpr Fixed AcosEntry(int i) {
    // Entries 0..512 stand for cosines -1..1, and 128 / pi makes half a turn 128.0.
    return static_cast<Fixed>(RoundHalfAway(Acos((i - 256) / 256.0) * (128 / kPi) * 65536));
}

// floor(256 * sqrt(256n + 8)), exactly, as floor(sqrt(65536 * (256n + 8))).
constexpr uint16_t SqrtEntry(int n) {
    return static_cast<uint16_t>(IntSqrt(uint64_t{65536} * (256 * uint64_t(n) + 8)));
}

// Expands f(base) .. f(base + 511): the tables stay C arrays with constant
// initialisers, each entry one small compile-time evaluation.
#define SVT_T4(f, n) f((n)), f((n) + 1), f((n) + 2), f((n) + 3)
#define SVT_T16(f, n) SVT_T4(f, n), SVT_T4(f, (n) + 4), SVT_T4(f, (n) + 8), SVT_T4(f, (n) + 12)
#define SVT_T64(f, n) \
    SVT_T16(f, n), SVT_T16(f, (n) + 16), SVT_T16(f, (n) + 32), SVT_T16(f, (n) + 48)
#define SVT_T256(f, n) \
    SVT_T64(f, n), SVT_T64(f, (n) + 64), SVT_T64(f, (n) + 128), SVT_T64(f, (n) + 192)

constinit const uint16_t kSqrtTable[256] = {SVT_T256(SqrtEntry, 0)};

static_assert(SqrtEntry(0) == 724 && SqrtEntry(1) == 4159 && SqrtEntry(2) == 5837 &&
              SqrtEntry(255) == 65411);

int Bits(uint32_t v) { return std::bit_width(v); }

}  // namespace

constinit const Fixed _cos_tbl[512] = {SVT_T256(CosEntry, 0), SVT_T256(CosEntry, 256)};
constinit const Fixed _tan_tbl[256] = {SVT_T256(TanEntry, 0)};
constinit const Fixed _acos_tbl[513] = {SVT_T256(AcosEntry, 0), SVT_T256(AcosEntry, 256),
                                        AcosEntry(512)};

#undef SVT_T4
#undef SVT_T16
#undef SVT_T64
#undef SVT_T256

static_assert(CosEntry(0) == 0x10000 && CosEntry(1) == 0xFFFB && CosEntry(2) == 0xFFEC);
static_assert(CosEntry(128) == 0 && CosEntry(256) == -0x10000);
static_assert(TanEntry(0) == 0 && TanEntry(64) == 0x10000 && TanEntry(192) == -0x10000);
static_assert(AcosEntry(0) == 0x800000 && AcosEntry(256) == 0x400000 && AcosEntry(512) == 0);

// ---- internal operations -------------------------------------------------

Fixed ftofix(double v) {
    if (v > 32767.0) {
        errno = ERANGE;
        return kFixedMax;
    }
    if (v < -32767.0) {
        errno = ERANGE;
        return kFixedMin;
    }
    return static_cast<Fixed>(v >= 0 ? v * 65536.0 + 0.5 : v * 65536.0 - 0.5);
}

double fixtof(Fixed f) { return f / 65536.0; }

// Shifting as unsigned keeps the wrap defined: 32768 becomes -32768.0.
Fixed itofix(int i) { return static_cast<Fixed>(static_cast<uint32_t>(i) << 16); }

int fixtoi(Fixed f) { return (f >> 16) + ((f & 0x8000) >> 15); }

Fixed fixadd(Fixed a, Fixed b) {
    // Adds as unsigned because signed overflow is undefined; the sign tests below then detect the
    // wrap.
    const auto sum = static_cast<Fixed>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    if (a > 0 && b > 0 && sum < 0) {
        errno = ERANGE;
        return kFixedMax;
    }
    if (a < 0 && b < 0 && sum >= 0) {
        errno = ERANGE;
        return kFixedMin;
    }
    return sum;
}

Fixed fixmul(Fixed a, Fixed b) { return ftofix(fixtof(a) * fixtof(b)); }

Fixed fixdiv(Fixed a, Fixed b) {
    if (b == 0) {
        errno = ERANGE;
        // 0 / 0 also ends here and gives kFixedMax.
        return a < 0 ? kFixedMin : kFixedMax;
    }
    return ftofix(fixtof(a) / fixtof(b));
}

int fixceil(Fixed x) {
    // From this value on, adding 0xFFFF below would overflow a signed 32-bit integer.
    if (x >= 0x7FFF0001) {
        errno = ERANGE;
        return 0x7FFF;
    }
    return (x + 0xFFFF) >> 16;
}

// ---- exported functions --------------------------------------------------

Fixed fixsqrt(Fixed x) {
    if (x <= 0) {
        if (x < 0) errno = EDOM;
        return 0;
    }
    // The shift must be even so that its root is the whole shift s / 2; it leaves an index of at
    // most 7 bits. The final >> 4 removes the table's extra factor of 16. For 4.0 (0x40000), s is
    // 12, the index 64 and the entry 32775, giving 0x2001C, about 2.0004.
    const int s = Bits(static_cast<uint32_t>(x >> 6)) & ~1;
    return static_cast<Fixed>((uint32_t{kSqrtTable[x >> s]} << (s / 2)) >> 4);
}

Fixed fixhypot(Fixed x, Fixed y) {
    const uint64_t xx = static_cast<uint64_t>(int64_t{x} * x);
    const uint64_t yy = static_cast<uint64_t>(int64_t{y} * y);
    const uint64_t sum = xx + yy;
    const uint64_t high = sum >> 32;
    // A sum of 2^62 or more has a root of at least 2^31, too large for Fixed.
    if (high > 0x3FFFFFFF) {
        errno = ERANGE;
        return kFixedMax;
    }
    if (high != 0) {
        // For legs 3.0 and 4.0, high is 25, s is 6 and the index 100; entry 40966 << 3 gives
        // 0x50030, about 5.0007.
        const int s = (Bits(static_cast<uint32_t>(high)) + 2) & ~1;
        const uint32_t index = static_cast<uint32_t>(sum >> s) >> 24;
        return static_cast<Fixed>(uint32_t{kSqrtTable[index]} << (s / 2));
    }
    // No zero test here: (0, 0) gives the table's first entry, 45.
    const uint32_t v = static_cast<uint32_t>(sum) >> 16;
    const int s = Bits(v >> 6) & ~1;
    return static_cast<Fixed>((uint32_t{kSqrtTable[v >> s]} << (s / 2)) >> 4);
}

Fixed fixatan(Fixed x) {
    // The tangent ascends within each half of the table but drops between them, so the sign picks
    // the half to search.
    int lo = x >= 0 ? 0 : 128;
    int hi = x >= 0 ? 127 : 255;
    int c;
    int64_t d;
    do {
        c = (lo + hi) >> 1;
        d = int64_t{x} - _tan_tbl[c];
        if (d > 0)
            lo = c + 1;
        else if (d < 0)
            hi = c - 1;
    } while (lo <= hi && d != 0);
    // Without an exact match, c is the last entry probed, so the result is a multiple of 0.5. For
    // 1.0 the search ends at entry 64, giving 0x200000, an eighth of a turn.
    return x >= 0 ? (c << 15) : (c << 15) - 0x800000;
}

Fixed fixatan2(Fixed y, Fixed x) {
    if (x == 0) {
        if (y == 0) {
            errno = EDOM;
            return 0;
        }
        return y >= 0 ? 0x400000 : -0x400000;
    }
    // An ERANGE left from earlier would otherwise be taken for an overflow of this division.
    errno = 0;
    Fixed r = fixdiv(y, x);
    // The quotient is too large for Fixed, so the direction is treated as vertical, and the error
    // is not passed on.
    if (errno) {
        errno = 0;
        return y >= 0 ? 0x400000 : -0x400000;
    }
    r = fixatan(r);
    if (x >= 0) return r;
    // fixatan covers only the right half-plane, so half a turn is added or taken off: y = 1.0, x =
    // -1.0 gives -0x200000 + 0x800000 = 0x600000, or 96.0.
    return y >= 0 ? r + 0x800000 : r - 0x800000;
}
