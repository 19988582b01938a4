// Glyph ink as text, for comparing what was drawn with what should be:
// rows of '#' (ink) and '.' (none), cut to the box of the ink, so that two
// drawings compare whatever their place. Header-only.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

using InkArt = std::vector<std::string>;

// The art cut to the rows and columns that hold ink; empty without ink.
inline InkArt TrimInk(const InkArt& art) {
    int top = -1, bottom = -1, left = 1 << 20, right = -1;
    for (int r = 0; r < static_cast<int>(art.size()); ++r) {
        const size_t first = art[r].find('#');
        if (first == std::string::npos) continue;
        if (top < 0) top = r;
        bottom = r;
        left = std::min(left, static_cast<int>(first));
        right = std::max(right, static_cast<int>(art[r].rfind('#')));
    }
    InkArt out;
    for (int r = top; top >= 0 && r <= bottom; ++r) out.push_back(art[r].substr(left, right - left + 1));
    return out;
}
