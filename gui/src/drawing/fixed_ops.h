// Internal 16.16 fixed-point operations of the drawing layer: conversions
// and saturating arithmetic for the spline and the monotone polygon
// generator. Like the exported functions they report overflow through errno
// (ERANGE) and saturate to 0x7FFFFFFF or -0x7FFFFFFF (never 0x80000000).
#pragma once

#include "gdi.h"

constexpr Fixed kFixedMax = 0x7FFFFFFF;
constexpr Fixed kFixedMin = -0x7FFFFFFF;

// v * 65536 rounded half away from zero; ERANGE outside +-32767.0.
Fixed ftofix(double v);
double fixtof(Fixed f);
// A plain shift: values beyond +-32767 wrap, as callers expect.
Fixed itofix(int i);
// Rounds halves upwards: 1.5 gives 2, -1.5 gives -1.
int fixtoi(Fixed f);
// The wrapped sum, saturated with ERANGE when two operands of one sign wrap.
Fixed fixadd(Fixed a, Fixed b);
Fixed fixmul(Fixed a, Fixed b);
// Division by 0 saturates towards the dividend's sign with ERANGE.
Fixed fixdiv(Fixed a, Fixed b);
// The smallest integer not below x; 0x7FFF with ERANGE from 0x7FFF0001 up.
int fixceil(Fixed x);
