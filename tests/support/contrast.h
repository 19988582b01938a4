// The relative luminance of a colour and the contrast ratio of two (the
// WCAG 2 formulas), for tests that check that text reads on its background
// (4.5 : 1 or more); and how far apart two colours lie, for tests that check
// that two fills are told apart at a glance.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Of a colour given as 0xRRGGBB.
inline double Luminance(uint32_t rgb) {
    auto channel = [](uint32_t v) {
        const double c = static_cast<double>(v & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

inline double Contrast(uint32_t a, uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The straight distance of two colours (0xRRGGBB) in RGB space: 0 for one
// colour, about 441 for black and white.
inline double ColourDistance(uint32_t a, uint32_t b) {
    auto d = [&](int shift) {
        return static_cast<double>((a >> shift) & 0xFF) - static_cast<double>((b >> shift) & 0xFF);
    };
    return std::sqrt(d(16) * d(16) + d(8) * d(8) + d(0) * d(0));
}

// 0xBBGGRR (the order of the configuration files' colours) as 0xRRGGBB.
inline uint32_t RgbOfBgr(uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}
