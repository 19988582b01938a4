// The pictures of the window system's stock and system bitmaps, drawn with
// the kit of picture_kit.h, and the BMP writer.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "bitmap_files.h"
#include "picture_kit.h"

namespace iconart {

namespace {

// The stock bitmaps are loaded once without a colour key, so no picture of
// ours holds the key colour: what lies outside a rounded or pointed shape
// is drawn in the panel colour the controls stand on (the menus' and
// dialogs' background, [menuinfo] win_bkcolor).
constexpr Rgb kOutside = kPanel;

// The four corner pixels in the panel colour: rounded to the eye.
void RoundCorners(Picture& p) {
    // Runs after the face is drawn in both pictures that use it; a bevel or fill drawn later would
    // cover these four pixels again.
    for (int x : {0, p.w - 1})
        for (int y : {0, p.h - 1}) p.Set(x, y, kOutside);
}

// ---------------------------------------------------------------------------
// Soft keyboards: the key boxes of [chskb_metrics] and [nuskb_metrics]

constexpr KeyBox kFullMain[] = {
    {"char_escape", "ESC", 6, 6, 40}, {"char_1", "1", 49, 6, 40}, {"char_2", "2", 92, 6, 40},
    {"char_3", "3", 135, 6, 40},      {"char_4", "4", 178, 6, 40}, {"char_5", "5", 221, 6, 40},
    {"char_6", "6", 264, 6, 40},      {"char_7", "7", 307, 6, 40}, {"char_8", "8", 350, 6, 40},
    {"char_9", "9", 393, 6, 40},      {"char_0", "0", 436, 6, 40}, {"char_q", "Q", 6, 42, 40},
    {"char_w", "W", 49, 42, 40},      {"char_e", "E", 92, 42, 40}, {"char_r", "R", 135, 42, 40},
    {"char_t", "T", 178, 42, 40},     {"char_y", "Y", 221, 42, 40}, {"char_u", "U", 264, 42, 40},
    {"char_i", "I", 307, 42, 40},     {"char_o", "O", 350, 42, 40}, {"char_p", "P", 393, 42, 40},
    {"char_punc", ",.", 436, 42, 40}, {"char_a", "A", 27, 78, 40}, {"char_s", "S", 70, 78, 40},
    {"char_d", "D", 113, 78, 40},     {"char_f", "F", 156, 78, 40}, {"char_g", "G", 199, 78, 40},
    {"char_h", "H", 242, 78, 40},     {"char_j", "J", 285, 78, 40}, {"char_k", "K", 328, 78, 40},
    {"char_l", "L", 371, 78, 40},     {"char_caps", "CAPS", 414, 78, 62}, {"char_z", "Z", 49, 114, 40},
    {"char_x", "X", 92, 114, 40},     {"char_c", "C", 135, 114, 40}, {"char_v", "V", 178, 114, 40},
    {"char_b", "B", 221, 114, 40},    {"char_n", "N", 264, 114, 40}, {"char_m", "M", 307, 114, 40},
    {"char_remove", "DEL", 350, 114, 126}, {"char_space", "SPACE", 92, 150, 255},
    {"char_enter", "ENTER", 350, 150, 126},
};

// The keys in the same order as kFullMain, on a tighter grid: columns 32 apart (30 wide, gap 2)
// and rows 27 apart (24 high, gap 3). The last column ends at 324 + 30 = 354 and the last row at
// 112 + 24 = 136, which with a margin of 4 gives the 358 x 140 that FullKeyboard states. Moving a
// box means checking that size, and the configuration's key boxes with it.
constexpr KeyBox kFullCvbs[] = {
    {"char_escape", "ESC", 4, 4, 30}, {"char_1", "1", 36, 4, 30}, {"char_2", "2", 68, 4, 30},
    {"char_3", "3", 100, 4, 30},      {"char_4", "4", 132, 4, 30}, {"char_5", "5", 164, 4, 30},
    {"char_6", "6", 196, 4, 30},      {"char_7", "7", 228, 4, 30}, {"char_8", "8", 260, 4, 30},
    {"char_9", "9", 292, 4, 30},      {"char_0", "0", 324, 4, 30}, {"char_q", "Q", 4, 31, 30},
    {"char_w", "W", 36, 31, 30},      {"char_e", "E", 68, 31, 30}, {"char_r", "R", 100, 31, 30},
    {"char_t", "T", 132, 31, 30},     {"char_y", "Y", 164, 31, 30}, {"char_u", "U", 196, 31, 30},
    {"char_i", "I", 228, 31, 30},     {"char_o", "O", 260, 31, 30}, {"char_p", "P", 292, 31, 30},
    {"char_punc", ",.", 324, 31, 30}, {"char_a", "A", 20, 58, 30}, {"char_s", "S", 52, 58, 30},
    {"char_d", "D", 84, 58, 30},      {"char_f", "F", 116, 58, 30}, {"char_g", "G", 148, 58, 30},
    {"char_h", "H", 180, 58, 30},     {"char_j", "J", 212, 58, 30}, {"char_k", "K", 244, 58, 30},
    {"char_l", "L", 276, 58, 30},     {"char_caps", "CAPS", 308, 58, 46}, {"char_z", "Z", 36, 85, 30},
    {"char_x", "X", 68, 85, 30},      {"char_c", "C", 100, 85, 30}, {"char_v", "V", 132, 85, 30},
    {"char_b", "B", 164, 85, 30},     {"char_n", "N", 196, 85, 30}, {"char_m", "M", 228, 85, 30},
    {"char_remove", "DEL", 260, 85, 94}, {"char_space", "SPACE", 68, 112, 188},
    {"char_enter", "ENTER", 260, 112, 94},
};

// Columns are 43 apart and rows 36, as on the full keyboard. The "0" key spans two columns and the
// gap between them: 40 + 3 + 40 = 83. The right column ends at 135 + 60 = 195 and the bottom row
// at 114 + 32 = 146, so a margin of 6 gives the 201 x 152 in NumericKeyboard.
constexpr KeyBox kNumMain[] = {
    {"char_1", "1", 6, 6, 40},        {"char_2", "2", 49, 6, 40},   {"char_3", "3", 92, 6, 40},
    {"char_4", "4", 6, 42, 40},       {"char_5", "5", 49, 42, 40},  {"char_6", "6", 92, 42, 40},
    {"char_7", "7", 6, 78, 40},       {"char_8", "8", 49, 78, 40},  {"char_9", "9", 92, 78, 40},
    {"char_escape", "ESC", 135, 6, 60}, {"char_0", "0", 6, 114, 83}, {"char_comma", ".", 92, 114, 40},
    {"char_remove", "DEL", 135, 42, 60}, {"char_space", "SPACE", 135, 78, 60},
    {"char_enter", "ENTER", 135, 114, 60},
};

// The same layout with columns 32 apart and rows 27: "0" is 30 + 2 + 30 = 62 wide, and the margin
// of 4 after 145 and 109 gives 149 x 113.
constexpr KeyBox kNumCvbs[] = {
    {"char_1", "1", 4, 4, 30},        {"char_2", "2", 36, 4, 30},   {"char_3", "3", 68, 4, 30},
    {"char_4", "4", 4, 31, 30},       {"char_5", "5", 36, 31, 30},  {"char_6", "6", 68, 31, 30},
    {"char_7", "7", 4, 58, 30},       {"char_8", "8", 36, 58, 30},  {"char_9", "9", 68, 58, 30},
    {"char_escape", "ESC", 100, 4, 45}, {"char_0", "0", 4, 85, 62}, {"char_comma", ".", 68, 85, 30},
    {"char_remove", "DEL", 100, 31, 45}, {"char_space", "SPACE", 100, 58, 45},
    {"char_enter", "ENTER", 100, 85, 45},
};

// Takes its geometry from the face alone, so the picture and the key boxes agree as long as the
// tables do. Key heights come from face.keyH, since a KeyBox holds none.
Picture KeyboardPicture(const KeyboardFace& face) {
    Picture p(face.w, face.h);
    // The gaps between the keys get their colour from this panel only; WriteBmp throws on a pixel
    // nobody painted. It must come before the keys, which are drawn over it.
    Bevel(p, 0, 0, face.w, face.h, kPanel);
    for (const KeyBox& k : face.keys) {
        Bevel(p, k.x, k.y, k.w, face.keyH, kFace);
        CentredText(p, k.x, k.y, k.w, face.keyH, k.label, kInk);
    }
    RoundCorners(p);
    return p;
}

// The caps key lit, drawn over the letters face at the caps key's box.
Picture CapsLit(const KeyboardFace& face) {
    // Finds the caps key by its configuration name, not by position or label, so the table can be
    // reordered freely. The result has the size of that key only, 62 x 32 on the main output and
    // 46 x 24 on the second, and is drawn from (0, 0) instead of the key's place in the face.
    for (const KeyBox& k : face.keys) {
        if (std::strcmp(k.key, "char_caps") != 0) continue;
        Picture p(k.w, face.keyH);
        Bevel(p, 0, 0, k.w, face.keyH, kHot);
        CentredText(p, 0, 0, k.w, face.keyH, k.label, kBoxInk);
        return p;
    }
    // Reached when no key of the face is named "char_caps", as with the numeric faces; an
    // exception stops the build of the files instead of writing a wrong picture.
    throw FormatError("a keyboard face without a caps key");
}

// ---------------------------------------------------------------------------
// Window parts

Picture CaptionPiece(int w, int h, int side) {
    // `side` is negative for the left end, positive for the right end and 0 for the middle. The
    // middle gets no vertical edge and its gradient changes only from top to bottom, so copies of
    // it set side by side show no seams.
    Picture p(w, h);
    VerticalGradient(p, 0, 0, w, h, kCaptionTop, kCaptionBottom);
    Fill(p, 0, 0, w, 1, kFaceLight);
    Fill(p, 0, h - 1, w, 1, kFaceDark);
    if (side < 0) Fill(p, 0, 0, 1, h, kFaceLight);
    if (side > 0) Fill(p, w - 1, 0, 1, h, kFaceDark);
    return p;
}

// A frame corner: the two edges that meet there, light on the upper and
// left sides, dark on the others.
Picture Corner(int size, bool right, bool bottom) {
    Picture p(size, size);
    Fill(p, 0, 0, size, size, kFace);
    // The horizontal edge is drawn first and the vertical one over it, so the pixel they share
    // takes the vertical edge's colour: dark at the top right, light at the bottom left.
    Fill(p, 0, bottom ? size - 1 : 0, size, 1, bottom ? kFaceDark : kFaceLight);
    Fill(p, right ? size - 1 : 0, 0, 1, size, right ? kFaceDark : kFaceLight);
    return p;
}

// Caption boxes: first box, second box, first box in its other state, close.
Picture CaptionBoxes(int cell) {
    Picture p(4 * cell, cell);
    for (int i = 0; i < 4; ++i) {
        // The marks keep a margin of a quarter cell, so they scale with the box: 4 pixels in a
        // 16-pixel cell, leaving a mark 8 wide, and 3 in a 12-pixel cell, leaving 6.
        const int x = i * cell, m = cell / 4;
        Bevel(p, x, 0, cell, cell, i == 3 ? kRed : kFace);
        switch (i) {
        case 0: Fill(p, x + m, cell - m - 2, cell - 2 * m, 2, kInk); break;
        case 1: Outline(p, x + m, m, cell - 2 * m, cell - 2 * m, kInk); Fill(p, x + m, m, cell - 2 * m, 2, kInk); break;
        // Two outlines, each 2 pixels smaller than the mark area and shifted against each other by
        // 2. In a 16-pixel cell they are 6 x 6 at (6, 4) and (4, 6), and together fill the same 8
        // x 8 area as the single box of case 1.
        case 2: Outline(p, x + m + 2, m, cell - 2 * m - 2, cell - 2 * m - 2, kInk);
                Outline(p, x + m, m + 2, cell - 2 * m - 2, cell - 2 * m - 2, kInk); break;
        default:
            // Both diagonals of the cross in one pass: in a 16-pixel cell, d runs from 0 to 7 and
            // sets (4 + d, 4 + d) and (11 - d, 4 + d).
            for (int d = 0; d < cell - 2 * m; ++d) {
                p.Set(x + m + d, m + d, kInk);
                p.Set(x + cell - m - 1 - d, m + d, kInk);
            }
        }
    }
    return p;
}

// Scroll-bar arrows: up, down, left, right; enabled above, disabled below.
Picture ScrollArrows(int cell) {
    Picture p(4 * cell, 2 * cell);
    const Dir dirs[] = {Dir::Up, Dir::Down, Dir::Left, Dir::Right};
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i) {
            Bevel(p, i * cell, row * cell, cell, cell, row == 0 ? kFace : kDimFace);
            Arrow(p, i * cell, row * cell, cell, cell, dirs[i], row == 0 ? kInk : kDimInk);
        }
    return p;
}

// ---------------------------------------------------------------------------
// Controls

Picture CheckBoxes(int cell) {
    Picture p(2 * cell, 2 * cell);
    // The boxes below leave a one-pixel margin in their cells; this fill covers it, and without it
    // WriteBmp would reject the picture.
    Fill(p, 0, 0, p.w, p.h, kPanel);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            // In a 16-pixel cell the box is 14 x 14 at (1, 1) and the tick gets the 12 x 12 inside
            // it. Column 1 is the checked state, row 1 the disabled one.
            const int x = col * cell + 1, y = row * cell + 1, s = cell - 2;
            Bevel(p, x, y, s, s, row == 0 ? kWhite : kDimInk, true);
            if (col == 1) CheckTick(p, x + 1, y + 1, s - 2, row == 0 ? kBoxInk : kDimFace);
        }
    return p;
}

// Three rows, highlighted, normal and disabled, unlike the check boxes, which have no highlighted
// row and so hold the disabled state in row 1.
Picture RadioButtons(int cell) {
    Picture p(2 * cell, 3 * cell);
    Fill(p, 0, 0, p.w, p.h, kPanel);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) {
            const int x = col * cell, y = row * cell;
            const Rgb ring = row == 0 ? kHot : row == 1 ? kFaceLight : kDimInk;
            // Three discs in the same cell, each smaller than the last, drawn from the largest
            // down: with a 16-pixel cell the sizes are 14, 11 and 7. What stays visible of the
            // first is the ring, and the last is the dot of the checked state. Any other order
            // would hide the smaller discs.
            Disc(p, x, y, cell, cell - 2, ring);
            Disc(p, x, y, cell, cell - 5, row == 2 ? kDimFace : kWhite);
            if (col == 1) Disc(p, x, y, cell, cell / 2 - 1, row == 2 ? kDimInk : kBoxInk);
        }
    return p;
}

// Column 0 is off and column 1 on; row 0 is enabled and a further row disabled. With `rows` 1, as
// for the highlighted switch, only the enabled pair is made.
Picture OnOff(int w, int h, int rows, bool hilite) {
    Picture p(2 * w, rows * h);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 2; ++col) {
            const int x = col * w, y = row * h;
            const bool enabled = row == 0;
            Bevel(p, x, y, w, h, col == 1 && enabled ? kOn : kDimFace, true);
            // The knob takes half the width less one pixel, which leaves a one-pixel margin at the
            // outer end in both positions: for w = 40 it is 19 wide and covers x 1 to 19 when off,
            // 20 to 38 when on.
            Bevel(p, x + (col == 1 ? w / 2 : 1), y + 1, w / 2 - 1, h - 2, enabled ? kFaceLight : kDimInk);
            // Comes last because it runs along the outer pixels of the groove, which the bevel has
            // already painted.
            if (hilite) Outline(p, x, y, w, h, kHot);
        }
    return p;
}

// `side` works as in CaptionPiece: negative left end, 0 repeated middle, positive right end. Only
// the ends have a vertical edge and cut corners, so the middle can be repeated to any button
// width.
Picture PushButton(int w, int h, int side, bool hilite) {
    Picture p(w, h);
    VerticalGradient(p, 0, 0, w, h, hilite ? kHotLight : kFaceLight, hilite ? kHot : kFace);
    Fill(p, 0, 0, w, 1, kFaceLight);
    Fill(p, 0, h - 1, w, 1, kFaceDark);
    if (side < 0) {
        Fill(p, 0, 0, 1, h, kFaceLight);
        // Set after the edge lines, which run through these corner pixels and would otherwise
        // paint over the cut.
        p.Set(0, 0, kOutside);
        p.Set(0, h - 1, kOutside);
    }
    if (side > 0) {
        Fill(p, w - 1, 0, 1, h, kFaceDark);
        p.Set(w - 1, 0, kOutside);
        p.Set(w - 1, h - 1, kOutside);
    }
    return p;
}

// Unchecked, checked and indeterminate marks in 16 x 16 cells.
Picture ButtonMarks(int cell) {
    Picture p(3 * cell, cell);
    Fill(p, 0, 0, p.w, p.h, kOutside);
    for (int i = 0; i < 3; ++i) {
        const int x = i * cell + 2, s = cell - 4;
        Bevel(p, x, 2, s, s, kWhite, true);
        if (i == 1) CheckTick(p, x + 1, 3, s - 2, kBoxInk);
        // A bar centred in the box: with a cell of 16 the box covers 2 to 13 and the bar 5 to 10
        // across, in rows 7 and 8.
        if (i == 2) Fill(p, x + 3, cell / 2 - 1, s - 6, 2, kBoxInk);
    }
    return p;
}

// Arrow buttons, as the button painter reads their cells (column, row):
// pointing left in column 0 and right in column 1, normal in row 0 and
// highlighted in row 1; column 2 holds the disabled arrows, right in row 0
// and left in row 1.
Picture ArrowButtons(int cell) {
    Picture p(3 * cell, 2 * cell);
    Fill(p, 0, 0, p.w, p.h, kOutside);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            const int x = col * cell + 1, y = row * cell + 1;
            const bool disabled = col == 2;
            // In column 2 the row no longer means normal or highlighted but picks the direction:
            // row 0 gives right, row 1 left. That is the reverse of the order of columns 0 and 1,
            // so it can't be derived from `col`.
            const bool left = disabled ? row == 1 : col == 0;
            // The row's highlight is left out for column 2; otherwise the disabled left arrow,
            // which sits in row 1, would get the hot face.
            Bevel(p, x, y, cell - 2, cell - 2, !disabled && row == 1 ? kHot : kFace);
            Arrow(p, x, y, cell - 2, cell - 2, left ? Dir::Left : Dir::Right, disabled ? kDimInk : kInk);
        }
    return p;
}

Picture ArrowFace(int w, int h, Dir d) {
    Picture p(w, h);
    Bevel(p, 0, 0, w, h, kFace);
    Arrow(p, 0, 0, w, h, d, kInk);
    return p;
}

// Four rows: up hot, up, down hot, down.
Picture UpDown(int w, int row) {
    Picture p(w, 4 * row);
    // The hot face comes first in each pair, so even cells are hot, and the first two cells point
    // up: i = 2 is the hot down arrow, i = 3 the plain one. `row` is the height of one cell; 8
    // gives a picture 32 high.
    for (int i = 0; i < 4; ++i) {
        Bevel(p, 0, i * row, w, row, i % 2 == 0 ? kHot : kFace);
        Arrow(p, 0, i * row, w, row, i < 2 ? Dir::Up : Dir::Down, kInk);
    }
    return p;
}

Picture LeftRight(int half, int h) {
    Picture p(2 * half, h);
    for (int i = 0; i < 2; ++i) {
        Bevel(p, i * half, 0, half, h, kFace);
        Arrow(p, i * half, 0, half, h, i == 0 ? Dir::Left : Dir::Right, kInk);
    }
    return p;
}

Picture DateFace(int size) {
    Picture p(size, size);
    Bevel(p, 0, 0, size, size, kFace);
    Fill(p, 3, 3, size - 6, size - 6, kWhite);
    Fill(p, 3, 3, size - 6, 3, kRed);
    // Rows of day dots below the red header, three pixels apart and clear of the border. With size
    // 16 that is y = 7 and 10, x = 4, 7 and 10, so six dots.
    for (int y = 7; y < size - 4; y += 3)
        for (int x = 4; x < size - 4; x += 3) p.Set(x, y, kBoxInk);
    return p;
}

// Checked, unchecked and partly checked, in cells of `cell` pixels.
Picture CheckMarks(int cell) {
    // The order of the cells differs from ButtonMarks: checked comes first and unchecked second.
    // For 11-pixel cells the partly checked block is 5 x 5, from 3 to 7 both ways.
    Picture p(3 * cell, cell);
    for (int i = 0; i < 3; ++i) {
        const int x = i * cell;
        Fill(p, x, 0, cell, cell, kWhite);
        Outline(p, x, 0, cell, cell, kFaceDark);
        if (i == 0) CheckTick(p, x + 1, 1, cell - 2, kBoxInk);
        if (i == 2) Fill(p, x + 3, 3, cell - 6, cell - 6, kDimInk);
    }
    return p;
}

Picture Mark(int w, int h, Rgb c) {
    Picture p(w, h);
    Fill(p, 0, 0, w, h, c);
    Outline(p, 0, 0, w, h, kFaceDark);
    return p;
}

// ---- Tool bar buttons (the tool bar tests' pictures) ----

enum class ToolMark { Play, Stop, Record };

// Draws only the mark, so the caller must have painted the face first. `ink` applies to Play and
// Stop; Record is red in each look, including the disabled cell of the strip.
void DrawToolMark(Picture& p, int x, int y, int size, ToolMark mark, Rgb ink) {
    switch (mark) {
    case ToolMark::Play: Arrow(p, x, y, size, size, Dir::Right, ink); break;
    // The side is what two rounded-down thirds leave over, which keeps the square centred for any
    // size: 24 gives 8 + 8 + 8, 16 gives 5 + 6 + 5.
    case ToolMark::Stop: Fill(p, x + size / 3, y + size / 3, size - 2 * (size / 3), size - 2 * (size / 3), ink); break;
    case ToolMark::Record: Disc(p, x, y, size, size / 2, kRed); break;
    }
}

// One look of a tool bar button: 0 normal, 1 highlighted, 2 pressed.
Picture ToolButton(int size, ToolMark mark, int look) {
    Picture p(size, size);
    Bevel(p, 0, 0, size, size, look == 1 ? kHot : kFace, look == 2);
    // Darkens all but the outermost pixels of the pressed bevel, so its edge still shows. It has
    // to come before the mark, which it would erase.
    if (look == 2) Fill(p, 1, 1, size - 2, size - 2, kFaceDark);
    DrawToolMark(p, 0, 0, size, mark, kInk);
    return p;
}

// The cells of a new tool bar: a row a button, the columns normal, hot,
// pressed and disabled, each look with a face colour of its own.
Picture ToolStrip(int cell, std::span<const ToolMark> marks) {
    // Indexed by column, in the order the strip is described with: normal, hot, pressed, disabled.
    const Rgb faces[4] = {kFace, kHot, kFaceDark, kDimFace};
    Picture p(4 * cell, static_cast<int>(marks.size()) * cell);
    for (int row = 0; row < static_cast<int>(marks.size()); ++row) {
        for (int col = 0; col < 4; ++col) {
            Bevel(p, col * cell, row * cell, cell, cell, faces[col], col == 2);
            DrawToolMark(p, col * cell, row * cell, cell, marks[static_cast<size_t>(row)], col == 3 ? kDimInk : kInk);
        }
    }
    return p;
}

Picture FocusFrame(int w, int h) {
    Picture p(w, h);
    Fill(p, 0, 0, w, h, kPanel);
    Outline(p, 0, 0, w, h, kHot);
    // A second outline one pixel further in makes the frame two pixels thick.
    Outline(p, 1, 1, w - 2, h - 2, kHot);
    return p;
}

// The track bar's knobs: the across knob points down at the groove (its
// lower corners are the panel's colour) and the upright one has rounded
// corners.
Picture AcrossKnob(int w, int h) {
    Picture p(w, h);
    Fill(p, 0, 0, w, h, kOutside);
    // The upper part is a plain block and the last 6 rows are kept for the point: of a height of
    // 20, rows 0 to 13 are body and 14 to 19 the point.
    const int body = h - 6;
    Fill(p, 0, 0, w, body, kFaceLight);
    Fill(p, 0, 0, w, 1, kWhite);
    Fill(p, 0, 0, 1, body, kWhite);
    Fill(p, w - 1, 0, 1, body, kFaceDark);
    // A grip line two pixels wide, 3 pixels clear of the body's top and bottom: x 4 and 5, y 3 to
    // 10 for the 10 x 20 knob.
    Fill(p, w / 2 - 1, 3, 2, body - 6, kFaceDark);
    for (int j = 0; j < 6; ++j) {
        // Each row of the point is narrower on both sides. For w = 10 the integer division gives
        // insets 0, 1, 2, 3, 4 and 5, so widths 10, 8, 6, 4, 2 and 0.
        const int inset = (j + 1) * w / 12;
        const int width = w - 2 * inset;
        // At w = 10 this ends the loop at the sixth row, which keeps the panel colour laid down at
        // the start; a width of 0 has no pixels for the edges set below.
        if (width < 1) break;
        Fill(p, inset, body + j, width, 1, kFaceLight);
        p.Set(inset, body + j, kWhite);
        p.Set(w - 1 - inset, body + j, kFaceDark);
    }
    return p;
}

Picture UprightKnob(int w, int h) {
    Picture p(w, h);
    Bevel(p, 0, 0, w, h, kFaceLight);
    Fill(p, 3, h / 2 - 1, w - 6, 2, kFaceDark);
    RoundCorners(p);
    return p;
}

// The month calendar's background: the panel colour under its title and
// week-day row, large enough for every calendar the screens open (a
// picture is drawn at its own size and cut to the calendar), so a new
// month is never drawn over the old one.
Picture CalendarBack(int w, int h) {
    Picture p(w, h);
    Fill(p, 0, 0, w, h, kPanel);
    return p;
}

Picture Track(int w, int h) {
    Picture p(w, h);
    Fill(p, 0, 0, w, h, kPanel);
    // A groove 4 pixels wide in the middle, x 8 to 11 for a width of 20, with the panel colour
    // left on both sides.
    Bevel(p, w / 2 - 2, 0, 4, h, kFaceDark, true);
    return p;
}

Picture Fold(int size, bool folded) {
    Picture p(size, size);
    Fill(p, 0, 0, size, size, kWhite);
    Outline(p, 0, 0, size, size, kDimInk);
    // The horizontal bar is common to both marks; the vertical one added for a folded row turns
    // the minus into a plus. An odd size puts them exactly in the middle: for 9, row and column 4,
    // running from 2 to 6.
    Fill(p, 2, size / 2, size - 4, 1, kBoxInk);
    if (folded) Fill(p, size / 2, 2, 1, size - 4, kBoxInk);
    return p;
}

Picture ModeMark(int w, int h, std::string_view label) {
    Picture p(w, h);
    Bevel(p, 0, 0, w, h, kFace);
    // TextWidth must be asked with the same scale, here 1, that Text draws with, or the label is
    // off centre. The integer division rounds down: a height of 16 puts the label at y = (16 - 7)
    // / 2 = 4.
    Text(p, (w - TextWidth(label, 1)) / 2, (h - 7) / 2, label, 1, kInk);
    return p;
}

// ---------------------------------------------------------------------------
// The files


// The pictures whose size follows the output: caption bars, push buttons,
// the keyboard faces and the system bitmaps.
void AddOutputPictures(std::vector<ResourceFile>& out, bool cvbs) {
    // The suffix keeps the two outputs' files apart, as both calls add the same base names to one
    // list: "caption_l.bmp" for the main output, "caption_l_cvbs.bmp" for the second. The ends and
    // middle of a bar share one height variable so that they join.
    const char* sfx = cvbs ? "_cvbs" : "";
    const int captionH = cvbs ? 20 : 26, buttonH = cvbs ? 22 : 28, box = cvbs ? 12 : 16;
    auto name = [&](const char* base) { return std::string(base) + sfx + ".bmp"; };
    Add(out, name("caption_l"), "caption bar, left end", CaptionPiece(6, captionH, -1));
    Add(out, name("caption_m"), "caption bar, repeated middle", CaptionPiece(8, captionH, 0));
    Add(out, name("caption_r"), "caption bar, right end", CaptionPiece(6, captionH, 1));
    Add(out, name("pushbutton_l"), "push button, left end", PushButton(6, buttonH, -1, false));
    Add(out, name("pushbutton_m"), "push button, repeated middle", PushButton(8, buttonH, 0, false));
    Add(out, name("pushbutton_r"), "push button, right end", PushButton(6, buttonH, 1, false));
    Add(out, name("pushbutton_hilite_l"), "highlighted push button, left end", PushButton(6, buttonH, -1, true));
    Add(out, name("pushbutton_hilite_m"), "highlighted push button, middle", PushButton(8, buttonH, 0, true));
    Add(out, name("pushbutton_hilite_r"), "highlighted push button, right end", PushButton(6, buttonH, 1, true));
    Add(out, name("skb_letters"), "soft keyboard, letters face", KeyboardPicture(FullKeyboard(cvbs)));
    Add(out, name("skb_digits"), "soft keyboard, digits face", KeyboardPicture(NumericKeyboard(cvbs)));
    Add(out, name("skb_capslock"), "soft keyboard, caps key lit", CapsLit(FullKeyboard(cvbs)));
    Add(out, name("captionboxes"), "system bitmap 0: caption boxes", CaptionBoxes(box));
    Add(out, name("scrollarrows"), "system bitmap 1: scroll-bar arrows", ScrollArrows(box));
}

// BMP fields are little-endian, low byte first; writing them byte by byte gives the same file on a
// host of either byte order. 0x1234 becomes 34 12.
void PutU16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

// Works in two passes: the first checks each pixel and builds the colour table and the index of
// each pixel, the second writes headers, table and rows. The header comes first in the file but
// holds offsets that depend on the number of colours, so nothing can be written before the first
// pass is done. Bad input ends in a FormatError, never in a partial result.
std::vector<std::uint8_t> WriteBmp(const Picture& p) {
    if (p.w <= 0 || p.h <= 0) throw FormatError("an empty bitmap");
    // The colour table: the picture's colours in the order they first
    // appear from the top row down.
    std::vector<Rgb> palette;
    // One byte per pixel, top row first and without padding; the flip and the padding happen only
    // when the rows are written.
    std::vector<std::uint8_t> index(static_cast<size_t>(p.w) * static_cast<size_t>(p.h));
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            if (!p.Covered(x, y))
                throw FormatError("an uncovered pixel at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            auto it = std::find(palette.begin(), palette.end(), p.At(x, y));
            if (it == palette.end()) {
                // Checked before the insertion, so the table never exceeds 256 entries and the
                // largest index, 255, still fits the byte it is stored in.
                if (palette.size() == 256) throw FormatError("more than 256 colours in a bitmap");
                // The iterator must be taken from insert: adding a colour may move the vector's
                // storage, which makes the one from find invalid, and the index below is computed
                // from it.
                it = palette.insert(palette.end(), p.At(x, y));
            }
            index[static_cast<size_t>(y * p.w + x)] = static_cast<std::uint8_t>(it - palette.begin());
        }
    }
    // Rounds the row up to a multiple of 4 bytes, as the format demands: a width of 6 takes 8
    // bytes, 8 stays 8, and 482 takes 484.
    const std::uint32_t row = (static_cast<std::uint32_t>(p.w) + 3) & ~3u;
    const std::uint32_t data = row * static_cast<std::uint32_t>(p.h);
    // The pixels start after the 14-byte file header, the 40-byte info header and 4 bytes per
    // colour; with 5 colours that is 54 + 20 = 74.
    const std::uint32_t offset = 54 + 4 * static_cast<std::uint32_t>(palette.size());
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutU32(out, offset + data);
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, static_cast<std::uint32_t>(p.w));
    // A positive height tells the reader that the rows are stored bottom first, which the loop at
    // the end must match.
    PutU32(out, static_cast<std::uint32_t>(p.h));
    PutU16(out, 1);
    PutU16(out, 8);
    PutU32(out, 0);  // no compression
    PutU32(out, data);
    PutU32(out, 2835);  // 72 dots per inch
    PutU32(out, 2835);
    // The number of table entries actually written. A 0 here would mean the full 256 for an 8-bit
    // picture, and the reader would look for the table's end in the wrong place.
    PutU32(out, static_cast<std::uint32_t>(palette.size()));
    PutU32(out, 0);
    for (const Rgb& c : palette) {
        // A colour table entry is stored blue, green, red and a zero byte, not in the order of the
        // Rgb members' names.
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = p.h - 1; y >= 0; --y) {
        for (int x = 0; x < p.w; ++x) out.push_back(index[static_cast<size_t>(y * p.w + x)]);
        for (std::uint32_t pad = static_cast<std::uint32_t>(p.w); pad < row; ++pad) out.push_back(0);
    }
    return out;
}

// The width and height are those of the key table plus its margin: 436 + 40 + 6 = 482 and 150 + 32
// + 6 = 188 on the main output. The returned span points into a constant table that lives as long
// as the program, so a face can be copied and kept.
KeyboardFace FullKeyboard(bool cvbs) {
    return cvbs ? KeyboardFace{"chskb_metrics", 358, 140, 24, kFullCvbs}
                : KeyboardFace{"chskb_metrics", 482, 188, 32, kFullMain};
}

KeyboardFace NumericKeyboard(bool cvbs) {
    return cvbs ? KeyboardFace{"nuskb_metrics", 149, 113, 24, kNumCvbs}
                : KeyboardFace{"nuskb_metrics", 201, 152, 32, kNumMain};
}

std::vector<ResourceFile> BuildBitmapFiles() {
    std::vector<ResourceFile> out;
    AddOutputPictures(out, false);
    AddOutputPictures(out, true);
    Add(out, "corner_lt.bmp", "frame corner, top left", Corner(8, false, false));
    Add(out, "corner_rt.bmp", "frame corner, top right", Corner(8, true, false));
    Add(out, "corner_lb.bmp", "frame corner, bottom left", Corner(8, false, true));
    Add(out, "corner_rb.bmp", "frame corner, bottom right", Corner(8, true, true));
    Add(out, "cal_alarm.bmp", "calendar: a day with alarm records", Mark(10, 10, kRed));
    Add(out, "cal_plan.bmp", "calendar: a day with scheduled records", Mark(10, 10, kGreen));
    Add(out, "cal_record.bmp", "calendar: a day with manual records", Mark(10, 10, kBlue));
    Add(out, "cal_focus.bmp", "calendar: the focused day", FocusFrame(28, 20));
    Add(out, "cal_back.bmp", "calendar: background", CalendarBack(480, 360));
    Add(out, "mode_chinese.bmp", "input mode: Chinese", ModeMark(20, 16, "CN"));
    Add(out, "mode_punc.bmp", "input mode: symbols", ModeMark(20, 16, ",."));
    Add(out, "mode_lower.bmp", "input mode: small letters", ModeMark(20, 16, "ab"));
    Add(out, "mode_upper.bmp", "input mode: capital letters", ModeMark(20, 16, "AB"));
    Add(out, "mode_digits.bmp", "input mode: digits", ModeMark(20, 16, "12"));
    Add(out, "button.bmp", "button marks: unchecked, checked, indeterminate", ButtonMarks(16));
    Add(out, "checkbox.bmp", "check box: unchecked, checked; enabled, disabled", CheckBoxes(16));
    Add(out, "radiobutton.bmp", "radio button: unchecked, checked; highlighted, normal, disabled", RadioButtons(16));
    Add(out, "onoff.bmp", "switch: off, on; enabled, disabled", OnOff(40, 20, 2, false));
    Add(out, "onoff_sel.bmp", "highlighted switch: off, on", OnOff(40, 20, 1, true));
    Add(out, "button_arrow.bmp", "arrow button: left, right, disabled; normal, highlighted", ArrowButtons(16));
    Add(out, "downarrow.bmp", "drop-down button (its height is the field's: the text with accents and descenders)", ArrowFace(16, 22, Dir::Down));
    Add(out, "date.bmp", "date button", DateFace(16));
    Add(out, "updownarrow.bmp", "spin buttons: up hot, up, down hot, down", UpDown(16, 8));
    Add(out, "leftrightarrow.bmp", "spin buttons: left, right", LeftRight(16, 16));
    Add(out, "checkmark.bmp", "list marks: checked, unchecked, partly checked", CheckMarks(11));
    Add(out, "trackbar_hslider.bmp", "horizontal track bar's knob", AcrossKnob(10, 20));
    Add(out, "trackbar_vbg.bmp", "vertical track bar's track", Track(20, 100));
    Add(out, "trackbar_vslider.bmp", "vertical track bar's knob", UprightKnob(20, 10));
    Add(out, "lvfold.bmp", "list view: a folded row", Fold(9, true));
    Add(out, "lvunfold.bmp", "list view: an unfolded row", Fold(9, false));
    Add(out, "imectrl.bmp", "input method's control button", ModeMark(20, 16, "CN"));
    AddScreenPictures(out);
    return out;
}

std::vector<ResourceFile> BuildToolbarPictures() {
    std::vector<ResourceFile> out;
    // Wraps Add to put the file under "toolbar/": it replaces the path of the entry just appended,
    // so Add must be given `name` as a copy or reference that stays intact for the next line.
    auto add = [&](std::string name, const char* role, Picture p) {
        Add(out, name, role, std::move(p));
        out.back().path = "toolbar/" + name;
    };
    const struct {
        const char* name;
        ToolMark mark;
    } marks[] = {{"play", ToolMark::Play}, {"stop", ToolMark::Stop}, {"record", ToolMark::Record}};
    // The position in this list is the `look` that ToolButton takes, so the order has to stay
    // normal, hot, pressed.
    const char* looks[] = {"normal", "hot", "pressed"};
    for (const auto& m : marks)
        for (int look = 0; look < 3; ++look)
            add(std::string(m.name) + "_" + looks[look] + ".bmp", "tool bar button", ToolButton(24, m.mark, look));
    // The order here is the order of the strip's rows. With 16-pixel cells, three marks and four
    // looks make a picture of 64 x 48.
    const ToolMark strip[] = {ToolMark::Play, ToolMark::Stop, ToolMark::Record};
    add("strip.bmp", "new tool bar cells: play, stop, record; normal, hot, pressed, disabled", ToolStrip(16, strip));
    return out;
}

}  // namespace iconart
