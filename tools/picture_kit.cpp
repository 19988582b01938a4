// The drawing kit of our bitmap pictures (see picture_kit.h).
#include "picture_kit.h"

#include <algorithm>

namespace iconart {

namespace {

// The 5 x 7 letters of the labels, a row a byte, bit 4 leftmost.
struct Glyph {
    char ch;
    // The low five bits of a row are its pixels: 'L' is six rows of 0x10, the leftmost column
    // alone, then 0x1F, the full width.
    std::uint8_t rows[7];
};
constexpr Glyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}}, {'b', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
};

// The match is exact, so of the small letters only a and b are found; a null result tells Text to
// leave a gap.
const Glyph* FindGlyph(char ch) {
    for (const Glyph& g : kFont)
        if (g.ch == ch) return &g;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Drawing primitives

void Fill(Picture& p, int x, int y, int w, int h, Rgb c) {
    // The far edges x + w and y + h are left out, so a width or height of zero or less draws
    // nothing; parts beyond the picture are dropped by Set.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) p.Set(i, j, c);
}

// The four edges lie inside the box and what they enclose keeps its colours.
void Outline(Picture& p, int x, int y, int w, int h, Rgb c) {
    Fill(p, x, y, w, 1, c);
    Fill(p, x, y + h - 1, w, 1, c);
    Fill(p, x, y, 1, h, c);
    Fill(p, x + w - 1, y, 1, h, c);
}

// A raised (or, pressed, sunken) face with one-pixel edges.
void Bevel(Picture& p, int x, int y, int w, int h, Rgb face, bool pressed) {
    // The face goes first because the edges are drawn over it; the lower and right edges come last
    // and so own the top-right and bottom-left corners.
    Fill(p, x, y, w, h, face);
    const Rgb tl = pressed ? kFaceDark : kFaceLight, br = pressed ? kFaceLight : kFaceDark;
    Fill(p, x, y, w, 1, tl);
    Fill(p, x, y, 1, h, tl);
    Fill(p, x, y + h - 1, w, 1, br);
    Fill(p, x + w - 1, y, 1, h, br);
}

Rgb Mix(Rgb a, Rgb b, int num, int den) {
    // The product is taken before the division, which cuts towards zero: from 70 to 30 at 1/3
    // gives 70 - 13 = 57. den must not be 0, and num from 0 to den keeps the result between the
    // two colours.
    auto m = [&](int u, int v) { return static_cast<std::uint8_t>(u + (v - u) * num / den); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

void VerticalGradient(Picture& p, int x, int y, int w, int h, Rgb top, Rgb bottom) {
    // Dividing by h - 1 makes the last row exactly `bottom`; the floor of 1 keeps a single row
    // from dividing by zero, and it gets `top`.
    for (int j = 0; j < h; ++j) Fill(p, x, y + j, w, 1, Mix(top, bottom, j, std::max(1, h - 1)));
}


// An arrow head centred in the box, rows of 2d + 1 pixels.
void Arrow(Picture& p, int x, int y, int w, int h, Dir d, Rgb c) {
    const bool vertical = d == Dir::Up || d == Dir::Down;
    // The head takes at most about half the box each way: 16 x 16 gives 16 / 4 = 4 rows, the
    // widest 7 pixels.
    const int rows = std::max(1, (vertical ? std::min(w, 2 * h) : std::min(h, 2 * w)) / 4);
    const int cx = x + w / 2, cy = y + h / 2;
    for (int r = 0; r < rows; ++r) {
        // Row 0 is the tip. With 4 rows off runs from -2 to 1, and Down and Right subtract it to
        // turn the same head round.
        const int off = r - rows / 2;
        for (int s = -r; s <= r; ++s) {
            switch (d) {
            case Dir::Up: p.Set(cx + s, cy + off, c); break;
            case Dir::Down: p.Set(cx + s, cy - off, c); break;
            case Dir::Left: p.Set(cx + off, cy + s, c); break;
            case Dir::Right: p.Set(cx - off, cy + s, c); break;
            }
        }
    }
}

// A disc of radius r (in half pixels) centred in the box.
void Disc(Picture& p, int x, int y, int size, int r2x, Rgb c) {
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            // Offsets are doubled to stay whole numbers, measured from the middle of the box to
            // pixel centres: size 4 gives -3, -1, 1, 3 and size 5 gives -4 to 4, so both are
            // symmetrical.
            const int dx = 2 * i + 1 - size, dy = 2 * j + 1 - size;
            if (dx * dx + dy * dy <= r2x * r2x) p.Set(x + i, y + j, c);
        }
    }
}

void CheckTick(Picture& p, int x, int y, int size, Rgb c) {
    // Down-right from a third of the way, then up-right to the corner.
    const int m = size / 3, base = size - size / 4;
    // At size 13, m is 4 and base 10: this stroke covers columns 2 to 6, its top going from row 5
    // down to row 9.
    for (int i = 0; i <= m; ++i) Fill(p, x + size / 5 + i, y + base - m + i - 1, 1, 2, c);
    // Starts on the column where the first stroke ended, so the two join, and ends in the box's
    // last column: 6 to 12 at size 13, rising to row 3.
    for (int i = 0; i + m < size - size / 5; ++i) Fill(p, x + size / 5 + m + i, y + base - i - 1, 1, 2, c);
}

// Each letter takes 5 columns and a gap, less the gap after the last: three letters at scale 2 are
// 36 - 2 = 34 wide. Empty text gives -scale.
int TextWidth(std::string_view text, int scale) { return static_cast<int>(text.size()) * 6 * scale - scale; }

void Text(Picture& p, int x, int y, std::string_view text, int scale, Rgb c) {
    for (char ch : text) {
        if (const Glyph* g = FindGlyph(ch)) {
            for (int r = 0; r < 7; ++r)
                for (int b = 0; b < 5; ++b)
                    if (g->rows[r] & (0x10 >> b)) Fill(p, x + b * scale, y + r * scale, scale, scale, c);
        }
        // Letters without a glyph advance too, which keeps the drawn width equal to TextWidth.
        x += 6 * scale;
    }
}

// The label centred in the box, at twice the size when it fits.
void CentredText(Picture& p, int x, int y, int w, int h, std::string_view text, Rgb c) {
    int scale = 2;
    // Double size needs 4 spare columns and 2 spare rows: two letters want a box of at least 26 x
    // 16. Scale 1 is not checked against the box, so a longer label runs over its sides.
    if (TextWidth(text, scale) + 4 > w || 7 * scale + 2 > h) scale = 1;
    Text(p, x + (w - TextWidth(text, scale)) / 2, y + (h - 7 * scale) / 2, text, scale, c);
}

// The four corner pixels in the key colour: rounded to the eye.
void KeyCorners(Picture& p) {
    // Belongs after the rest of the drawing, since a later fill over a corner would replace the
    // key colour.
    for (int x : {0, p.w - 1})
        for (int y : {0, p.h - 1}) p.Set(x, y, kKeyColour);
}

void Add(std::vector<ResourceFile>& out, const std::string& file, const char* role, Picture p) {
    ResourceFile f;
    f.path = std::string("bmp/") + file;
    f.role = role;
    // The bytes are written before the picture is moved into the entry, as the move would leave p
    // empty. The entry joins the list last, so a failure in writing leaves the list as it was.
    f.bytes = WriteBmp(p);
    f.images.push_back(std::move(p));
    out.push_back(std::move(f));
}

}  // namespace iconart
