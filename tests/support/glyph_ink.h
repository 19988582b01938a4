// Glyph ink as InkArt (ink_art.h): a text as a font draws it whole, and what
// the frame shows in a rectangle, so that a test finds a text's glyphs in a
// list row, a label or a message box and sees that none of them was cut.
// Header-only; needs a running window system (the screen DC's format).
#pragma once

#include <algorithm>
#include <utility>
#include <vector>
#include <string>

#include "frame_dump.h"
#include "gdi.h"
#include "ink_art.h"
#include "output_state.h"
#include "text.h"
#include "window.h"

// A window's rectangle on the screen (a control's own is in its parent's
// client coordinates).
inline Rect ScreenRectOf(HWND window) {
    Rect rc{};
    GetWindowRect(window, &rc);
    if (IsControl(window)) {
        ClientToScreen(GetParent(window), &rc.left, &rc.top);
        ClientToScreen(GetParent(window), &rc.right, &rc.bottom);
    }
    return rc;
}

// The text drawn with the font, whole (no clip near it), as its ink.
inline InkArt TextInk(LogFont* font, const std::string& text) {
    if (!font) return {};
    const int margin = font->size;
    SIZE size{};
    LogFont* old = SelectFont(HDC_SCREEN, font);
    GetTextExtentEx(HDC_SCREEN, text.c_str(), static_cast<int>(text.size()), &size, GetCurDispDev());
    SelectFont(HDC_SCREEN, old);
    const int w = static_cast<int>(size.cx) + 2 * margin, h = 3 * font->size;
    HDC dc = CreateCompatibleDCEx(HDC_SCREEN, w, h);
    if (!dc) return {};
    const Pixel ground = RGB2Pixel(dc, 0, 0, 0);
    SetDCAttr(dc, DC_ATTR_BRUSH_COLOR, ground);
    FillBox(dc, 0, 0, w, h);
    SelectFont(dc, font);
    SetDCAttr(dc, DC_ATTR_TEXT_COLOR, RGB2Pixel(dc, 255, 255, 255));
    SetDCAttr(dc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    TextOutLen(dc, margin, margin, text.c_str(), static_cast<int>(text.size()));
    InkArt art(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (GetPixel(dc, x, y) != ground) art[y][x] = '#';
    DeleteMemDC(dc);
    return TrimInk(art);
}

// The ink of a rectangle of the frame shown: on each scanline, every pixel
// of another colour than the one that covers most of the scanline (the
// ground of a row, a label or a box; text covers little of a line).
inline InkArt ScreenInk(const Rect& rc) {
    InkArt art;
    std::vector<uint32_t> line;
    for (int y = rc.top; y < rc.bottom; ++y) {
        line.clear();
        for (int x = rc.left; x < rc.right; ++x) line.push_back(ShownFramePixel(x, y));
        // The majority vote (Boyer and Moore): the colour of more than half
        // of the line, where there is one.
        uint32_t ground = 0;
        int lead = 0;
        for (uint32_t p : line) {
            if (lead == 0) ground = p;
            lead += p == ground ? 1 : -1;
        }
        std::string row(line.size(), '.');
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] != ground) row[i] = '#';
        art.push_back(std::move(row));
    }
    return art;
}

// Where the art shows the part: the top-left corner (column, row) of the
// first box of the part's size whose every pixel, ink or none, is the
// part's; (-1, -1) when there is none.
inline Point FindInk(const InkArt& art, const InkArt& part) {
    if (part.empty() || art.size() < part.size()) return {-1, -1};
    const size_t w = part[0].size();
    for (size_t top = 0; top + part.size() <= art.size(); ++top) {
        for (size_t left = 0; left + w <= art[top].size(); ++left) {
            bool same = true;
            for (size_t r = 0; same && r < part.size(); ++r) same = art[top + r].compare(left, w, part[r]) == 0;
            if (same) return {static_cast<int>(left), static_cast<int>(top)};
        }
    }
    return {-1, -1};
}

inline bool HoldsInk(const InkArt& art, const InkArt& part) { return FindInk(art, part).x >= 0; }

// The art as lines, for a failure's message.
inline std::string InkText(const InkArt& art) {
    std::string out;
    for (const std::string& row : art) out += row + "\n";
    return out;
}
