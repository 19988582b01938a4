// The pictures of our icons and mouse cursors, and the table of the files
// they go into.
//
// Cursors are small integer programs on a 32 x 32 grid: a body of pixels,
// then a one-pixel halo of a second colour around it (the four neighbours of
// every body pixel), so each cursor stands out on light and dark pictures
// alike. Their hot spots sit on a body pixel.
//
// Icons are drawn from shapes given as signed distances in a 32-unit square
// and sampled 4 x 4 times per pixel, so the large (32 x 32) and the small
// (16 x 16) image come from one drawing; an outline is the shape grown by one
// output pixel, so it stays one pixel wide at both sizes. A pixel is covered
// when at least half its samples hit a shape, and takes the mean colour of
// the samples that hit: edges blend between shapes, never with the screen.
// Only +, -, *, / and sqrt are used, so every build draws the same bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "bitmap_files.h"
#include "icon_files.h"

namespace iconart {

namespace {

constexpr int kCursor = 32;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
// Of the default 16 colours, for the two colour cursors.
constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kSilver{192, 192, 192};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kOlive{128, 128, 0};
constexpr Rgb kRed{255, 0, 0};

// ---------------------------------------------------------------------------
// Cursors

using Body = std::array<std::uint8_t, kCursor * kCursor>;

void Put(Body& b, int x, int y) {
    if (x >= 0 && y >= 0 && x < kCursor && y < kCursor) b[static_cast<size_t>(y * kCursor + x)] = 1;
}

bool On(const Body& b, int x, int y) {
    return x >= 0 && y >= 0 && x < kCursor && y < kCursor && b[static_cast<size_t>(y * kCursor + x)] != 0;
}

void FillRect(Body& b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) Put(b, x, y);
}

// An arrow head with its tip at (x, y), pointing along one axis (dx, dy);
// row d behind the tip is 2d + 1 pixels wide, so its sides run at 45 degrees.
void AxisHead(Body& b, int x, int y, int dx, int dy, int rows) {
    for (int d = 0; d < rows; ++d)
        for (int s = -d; s <= d; ++s) Put(b, x - dx * d + dy * s, y - dy * d + dx * s);
}

// An arrow head pointing along a diagonal (sx, sy): a right-angled triangle
// whose legs run along the axes from the tip.
void DiagonalHead(Body& b, int x, int y, int sx, int sy, int rows) {
    for (int i = 0; i < rows; ++i)
        for (int j = 0; i + j < rows; ++j) Put(b, x - sx * i, y - sy * j);
}

// Pixels whose centre lies inside the polygon (even-odd rule). The corners
// are multiples of 1/2, so every product below is exact.
void FillPolygon(Body& b, std::span<const std::array<double, 2>> pts) {
    for (int y = 0; y < kCursor; ++y) {
        for (int x = 0; x < kCursor; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            bool inside = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const auto& a = pts[i];
                const auto& c = pts[j];
                if ((a[1] > py) == (c[1] > py)) continue;
                // Crossing when px < a.x + (py - a.y) (c.x - a.x) / (c.y - a.y),
                // compared without the division.
                const double lhs = (px - a[0]) * (c[1] - a[1]);
                const double rhs = (py - a[1]) * (c[0] - a[0]);
                if ((c[1] > a[1]) ? lhs < rhs : lhs > rhs) inside = !inside;
            }
            if (inside) Put(b, x, y);
        }
    }
}

Body MirrorX(const Body& b, int cx) {
    Body out{};
    for (int y = 0; y < kCursor; ++y)
        for (int x = 0; x < kCursor; ++x)
            if (On(b, x, y)) Put(out, 2 * cx - x, y);
    return out;
}

Body Transpose(const Body& b) {
    Body out{};
    for (int y = 0; y < kCursor; ++y)
        for (int x = 0; x < kCursor; ++x)
            if (On(b, x, y)) Put(out, y, x);
    return out;
}

Body Union(const Body& a, const Body& b) {
    Body out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = a[i] | b[i];
    return out;
}

// Every body pixel in `fill`, and the uncovered four-neighbours of the body
// in `halo`.
Picture Outlined(const Body& body, Rgb fill, Rgb halo) {
    Picture p(kCursor, kCursor);
    for (int y = 0; y < kCursor; ++y) {
        for (int x = 0; x < kCursor; ++x) {
            if (On(body, x, y))
                p.Set(x, y, fill);
            else if (On(body, x - 1, y) || On(body, x + 1, y) || On(body, x, y - 1) || On(body, x, y + 1))
                p.Set(x, y, halo);
        }
    }
    return p;
}

// A picture whose covered pixels keep their colours, with a halo around them.
Picture WithHalo(const Picture& body, Rgb halo) {
    Picture p = body;
    for (int y = 0; y < kCursor; ++y)
        for (int x = 0; x < kCursor; ++x)
            if (!body.Covered(x, y) && (body.Covered(x - 1, y) || body.Covered(x + 1, y) ||
                                        body.Covered(x, y - 1) || body.Covered(x, y + 1)))
                p.Set(x, y, halo);
    return p;
}

// Most cursors are centred on this pixel, their hot spot.
constexpr int kC = 15;

struct CursorArt {
    Picture picture;
    int hotX;
    int hotY;
    int bitsPerPixel;
};

// The pointer: a white arrow with a black edge, the tip at the hot spot.
CursorArt ArrowCursor() {
    // The head's right side runs at 45 degrees from the tip at (1, 1) to
    // the wing at row 11; the tail leaves the head's lower edge at a slant.
    static const std::array<double, 2> kShape[] = {
        {1, 0}, {13, 12}, {8, 12}, {12, 19}, {9.5, 20}, {5.5, 13.5}, {1, 18},
    };
    Body b{};
    FillPolygon(b, kShape);
    return {Outlined(b, kWhite, kBlack), 1, 1, 1};
}

// Over text that can be edited: a beam with short serifs at both ends.
CursorArt TextBeamCursor() {
    Body b{};
    FillRect(b, kC, kC - 8, kC, kC + 8);
    for (int y : {kC - 9, kC + 9}) {
        FillRect(b, kC - 3, y, kC - 1, y);
        FillRect(b, kC + 1, y, kC + 3, y);
    }
    return {Outlined(b, kBlack, kWhite), kC, kC, 1};
}

// A double arrow across the hot spot, left to right.
Body DoubleArrowWE(int reach, int headRows) {
    Body b{};
    FillRect(b, kC - reach + 1, kC - 1, kC + reach - 1, kC + 1);
    AxisHead(b, kC - reach, kC, -1, 0, headRows);
    AxisHead(b, kC + reach, kC, 1, 0, headRows);
    return b;
}

// A double arrow from top-left to bottom-right.
Body DoubleArrowNWSE(int reach, int headRows) {
    Body b{};
    for (int y = 0; y < kCursor; ++y)
        for (int x = 0; x < kCursor; ++x)
            if (std::abs((x - kC) - (y - kC)) <= 1 && std::abs(x - kC) < reach && std::abs(y - kC) < reach)
                Put(b, x, y);
    DiagonalHead(b, kC - reach, kC - reach, -1, -1, headRows);
    DiagonalHead(b, kC + reach, kC + reach, 1, 1, headRows);
    return b;
}

CursorArt MoveCursor() {
    // Shorter heads than the sizing arrows, so the four stay apart.
    const Body we = DoubleArrowWE(11, 4);
    return {Outlined(Union(we, Transpose(we)), kBlack, kWhite), kC, kC, 1};
}

CursorArt SizeNWSECursor() { return {Outlined(DoubleArrowNWSE(8, 6), kBlack, kWhite), kC, kC, 1}; }

CursorArt SizeNESWCursor() { return {Outlined(MirrorX(DoubleArrowNWSE(8, 6), kC), kBlack, kWhite), kC, kC, 1}; }

CursorArt SizeWECursor() { return {Outlined(DoubleArrowWE(10, 6), kBlack, kWhite), kC, kC, 1}; }

CursorArt SizeNSCursor() { return {Outlined(Transpose(DoubleArrowWE(10, 6)), kBlack, kWhite), kC, kC, 1}; }

// Pointing at one spot of a picture: thin cross-hairs.
CursorArt CrossCursor() {
    Body b{};
    FillRect(b, kC - 10, kC, kC + 10, kC);
    FillRect(b, kC, kC - 10, kC, kC + 10);
    return {Outlined(b, kBlack, kWhite), kC, kC, 1};
}

// Over a column border that can be dragged: two bars with arrows out of them.
CursorArt ColumnCursor() {
    Body b{};
    FillRect(b, kC - 1, kC - 8, kC - 1, kC + 8);
    FillRect(b, kC + 1, kC - 8, kC + 1, kC + 8);
    FillRect(b, kC - 6, kC - 1, kC - 2, kC + 1);
    FillRect(b, kC + 2, kC - 1, kC + 6, kC + 1);
    AxisHead(b, kC - 10, kC, -1, 0, 5);
    AxisHead(b, kC + 10, kC, 1, 0, 5);
    return {Outlined(b, kBlack, kWhite), kC, kC, 1};
}

// While a long operation runs: an hourglass in the default 16 colours, sand
// running from the upper bulb into the lower one.
CursorArt BusyCursor() {
    Picture p(kCursor, kCursor);
    for (int x = kC - 7; x <= kC + 7; ++x) {
        p.Set(x, kC - 11, kBlue);
        p.Set(x, kC - 10, kNavy);
        p.Set(x, kC + 10, kBlue);
        p.Set(x, kC + 11, kNavy);
    }
    for (int y = kC - 9; y <= kC + 9; ++y) {
        const int d = std::abs(y - kC);
        const int half = 1 + d * 5 / 9;  // the glass narrows to a neck of 3 pixels
        for (int x = kC - half; x <= kC + half; ++x) {
            const bool shaded = x == kC + half;  // the glass's far side
            const bool upperSand = y < kC && d <= 5;
            const bool lowerSand = y > kC && d >= 5;
            const bool stream = x == kC && d < 5;
            if (upperSand || lowerSand || stream)
                p.Set(x, y, shaded ? kOlive : kYellow);
            else
                p.Set(x, y, shaded ? kSilver : kWhite);
        }
    }
    return {WithHalo(p, kBlack), kC, kC, 4};
}

// Refused here: a red ring with a bar across it.
CursorArt NoEntryCursor() {
    Picture p(kCursor, kCursor);
    for (int y = 0; y < kCursor; ++y) {
        for (int x = 0; x < kCursor; ++x) {
            const int dx = x - kC, dy = y - kC;
            const int d2 = dx * dx + dy * dy;
            const bool ring = d2 >= 43 && d2 <= 90;  // radii 6.5 to 9.5
            const bool bar = d2 < 43 && std::abs(dx - dy) <= 1;
            if (ring || bar) p.Set(x, y, kRed);
        }
    }
    return {WithHalo(p, kBlack), kC, kC, 4};
}

// ---------------------------------------------------------------------------
// Icons

// A shape as a signed distance in design units: negative inside.
using Shape = std::function<double(double, double)>;
using Paint = std::function<Rgb(double, double)>;

struct Layer {
    Shape shape;
    Paint paint;
};

constexpr double kDesign = 32.0;
constexpr int kSamples = 4;

Shape Disc(double cx, double cy, double r) {
    return [=](double x, double y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r; };
}

// A stroke of radius r along the segment a-b, with round ends.
Shape Capsule(double ax, double ay, double bx, double by, double r) {
    return [=](double x, double y) {
        const double vx = bx - ax, vy = by - ay;
        const double wx = x - ax, wy = y - ay;
        const double t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0, 1.0);
        const double dx = wx - vx * t, dy = wy - vy * t;
        return std::sqrt(dx * dx + dy * dy) - r;
    };
}

// A rectangle from (x0, y0) to (x1, y1) with corners rounded by r, the
// corners lying r outside it.
Shape RoundRect(double x0, double y0, double x1, double y1, double r) {
    return [=](double x, double y) {
        const double dx = std::max({x0 - x, 0.0, x - x1});
        const double dy = std::max({y0 - y, 0.0, y - y1});
        if (dx > 0 || dy > 0) return std::sqrt(dx * dx + dy * dy) - r;
        return -std::min({x - x0, x1 - x, y - y0, y1 - y}) - r;
    };
}

// A triangle with corners (ax, ay), (bx, by), (cx, cy), grown by r with
// round corners.
Shape RoundTriangle(double ax, double ay, double bx, double by, double cx, double cy, double r) {
    const Shape e0 = Capsule(ax, ay, bx, by, 0), e1 = Capsule(bx, by, cx, cy, 0), e2 = Capsule(cx, cy, ax, ay, 0);
    return [=](double x, double y) {
        const double d = std::min({e0(x, y), e1(x, y), e2(x, y)});
        auto side = [&](double px, double py, double qx, double qy) {
            return (qx - px) * (y - py) - (qy - py) * (x - px);
        };
        const double s0 = side(ax, ay, bx, by), s1 = side(bx, by, cx, cy), s2 = side(cx, cy, ax, ay);
        const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
        return (inside ? -d : d) - r;
    };
}

Shape Grow(Shape s, double by) {
    return [=](double x, double y) { return s(x, y) - by; };
}

Shape Unite(std::initializer_list<Shape> parts) {
    std::vector<Shape> all(parts);
    return [=](double x, double y) {
        double d = std::numeric_limits<double>::infinity();
        for (const Shape& s : all) d = std::min(d, s(x, y));
        return d;
    };
}

Paint Flat(Rgb c) {
    return [=](double, double) { return c; };
}

// Light at the top-left, dark at the bottom-right, in `steps` bands across
// the square; the sampling smooths the band edges.
Paint Diagonal(Rgb light, Rgb dark, int steps = 8) {
    return [=](double x, double y) {
        const double t = std::clamp((x + y) / (2 * kDesign), 0.0, 1.0);
        const int k = std::min(steps - 1, static_cast<int>(t * steps));
        auto mix = [&](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(a + (b - a) * k / (steps - 1));
        };
        return Rgb{mix(light.r, dark.r), mix(light.g, dark.g), mix(light.b, dark.b)};
    };
}

// The layers of an icon for a given size: `px` design units make one pixel.
using Drawing = std::function<std::vector<Layer>(double px)>;

Picture RenderIcon(int size, const Drawing& draw) {
    const double px = kDesign / size;
    const std::vector<Layer> layers = draw(px);
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int hits = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double dx = (x + (sx + 0.5) / kSamples) * px;
                    const double dy = (y + (sy + 0.5) / kSamples) * px;
                    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
                        if (it->shape(dx, dy) > 0) continue;
                        const Rgb c = it->paint(dx, dy);
                        r += c.r;
                        g += c.g;
                        b += c.b;
                        ++hits;
                        break;
                    }
                }
            }
            if (2 * hits < kSamples * kSamples) continue;
            auto mean = [&](int sum) { return static_cast<std::uint8_t>((sum + hits / 2) / hits); };
            p.Set(x, y, Rgb{mean(r), mean(g), mean(b)});
        }
    }
    return p;
}

// A round badge: a disc shaded in `light` to `dark` with a one-pixel rim in
// `rim`, under a glyph of `ink`.
Drawing Badge(Rgb light, Rgb dark, Rgb rim, Rgb ink, Shape glyph) {
    return [=](double px) {
        // Half a pixel inside the square, or the small image's rim would
        // touch its edges in single pixels.
        const double r = 15 - px / 2;
        return std::vector<Layer>{
            {Disc(16, 16, r), Flat(rim)},
            {Disc(16, 16, r - px), Diagonal(light, dark)},
            {glyph, Flat(ink)},
        };
    };
}

// The window system's own icon: a camera lens on a slate-blue tile, with
// the red dot of a recording.
Drawing AppIcon() {
    return [](double px) {
        const Shape tile = RoundRect(5, 5, 27, 27, 3);
        return std::vector<Layer>{
            {tile, Flat({16, 24, 36})},
            {Grow(tile, -px), Diagonal({84, 112, 148}, {30, 45, 62})},
            {Disc(15, 17, 8.5 + px), Flat({12, 16, 24})},
            {Disc(15, 17, 8.5), Diagonal({236, 240, 244}, {136, 146, 160})},
            {Disc(15, 17, 5.5), Flat({12, 16, 24})},
            {Disc(15, 17, 5.5 - px), Diagonal({40, 64, 112}, {8, 12, 28})},
            {Disc(13, 15, 1.6), Flat(kWhite)},
            {Disc(24.5, 7.5, 3.6 + px), Flat({80, 8, 8})},
            {Disc(24.5, 7.5, 3.6), Diagonal({255, 96, 80}, {176, 16, 16})},
        };
    };
}

Drawing ErrorIcon() {
    const Shape cross = Unite({Capsule(10.5, 10.5, 21.5, 21.5, 2.3), Capsule(21.5, 10.5, 10.5, 21.5, 2.3)});
    return Badge({240, 90, 80}, {150, 16, 16}, {88, 8, 8}, kWhite, cross);
}

Drawing QuestionIcon() {
    // An arc over the top and down the right to 45 degrees below the
    // horizontal, a stem curving back to the middle, and the dot.
    constexpr double cx = 16, cy = 11.5, mid = 4.8, half = 2.2;
    constexpr double k = 0.7071067811865476;  // cos 45
    const Shape ring = [=](double x, double y) {
        const double d = std::abs(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - mid) - half;
        const bool onArc = y <= cy || (x >= cx && y - cy <= x - cx);
        return onArc ? d : 1.0;
    };
    const double ex = cx + mid * k, ey = cy + mid * k;
    const Shape glyph = Unite({
        ring,
        Disc(cx - mid, cy, half),
        Capsule(ex, ey, cx, ey + 3.2, half),
        Capsule(cx, ey + 3.2, cx, ey + 4.4, half),
        Disc(cx, 25, 2.4),
    });
    return Badge({70, 190, 200}, {10, 96, 120}, {4, 48, 60}, kWhite, glyph);
}

Drawing WarningIcon() {
    return [](double px) {
        const Shape sign = RoundTriangle(16, 5.5, 27.5, 26, 4.5, 26, 2.5);
        return std::vector<Layer>{
            {sign, Flat({96, 64, 0})},
            {Grow(sign, -px), Diagonal({255, 232, 96}, {232, 160, 0})},
            {Unite({Capsule(16, 12, 16, 19.5, 2.0), Disc(16, 24, 2.1)}), Flat({24, 20, 16})},
        };
    };
}

Drawing InformationIcon() {
    const Shape glyph = Unite({Disc(16, 9.5, 2.5), Capsule(16, 15, 16, 23, 2.2)});
    return Badge({100, 150, 240}, {20, 60, 160}, {8, 28, 88}, kWhite, glyph);
}

ResourceFile IconFile(std::string name, std::string role, const Drawing& draw) {
    ResourceFile f{"icon/" + std::move(name), std::move(role), {}, {RenderIcon(32, draw), RenderIcon(16, draw)}};
    const IconImage images[] = {{&f.images[0], 8}, {&f.images[1], 8}};
    f.bytes = WriteIco(images);
    return f;
}

ResourceFile CursorFile(std::string name, std::string role, CursorArt art) {
    ResourceFile f{"cursor/" + std::move(name), std::move(role), {}, {std::move(art.picture)}, art.hotX, art.hotY};
    f.bytes = WriteCur(f.images[0], art.hotX, art.hotY, art.bitsPerPixel);
    return f;
}

}  // namespace

std::vector<ResourceFile> BuildResourceFiles() {
    std::vector<ResourceFile> files;
    files.push_back(IconFile("svtgui.ico", "icon0: the window system's own icon", AppIcon()));
    files.push_back(IconFile("error.ico", "icon1: message boxes of type 0x10 (an error)", ErrorIcon()));
    files.push_back(IconFile("question.ico", "icon2: message boxes of type 0x20 (a question)", QuestionIcon()));
    files.push_back(IconFile("warning.ico", "icon3: message boxes of type 0x30 (a warning)", WarningIcon()));
    files.push_back(IconFile("information.ico", "icon4: message boxes of type 0x40 (information)", InformationIcon()));
    files.push_back(CursorFile("arrow.cur", "cursor0: the normal arrow", ArrowCursor()));
    files.push_back(CursorFile("textbeam.cur", "cursor1: over edit fields", TextBeamCursor()));
    files.push_back(CursorFile("move.cur", "cursor2: dragging a window by its caption", MoveCursor()));
    files.push_back(CursorFile("size_nwse.cur", "cursor3: sizing at the top-left or bottom-right corner", SizeNWSECursor()));
    files.push_back(CursorFile("size_nesw.cur", "cursor4: sizing at the top-right or bottom-left corner", SizeNESWCursor()));
    files.push_back(CursorFile("size_we.cur", "cursor5: sizing at the left or right edge", SizeWECursor()));
    files.push_back(CursorFile("size_ns.cur", "cursor6: sizing at the top or bottom edge", SizeNSCursor()));
    files.push_back(CursorFile("cross.cur", "cursor7: pointing at one spot of a picture", CrossCursor()));
    files.push_back(CursorFile("column.cur", "cursor8: over a list's column border", ColumnCursor()));
    files.push_back(CursorFile("busy.cur", "cursor9: busy while a long operation runs", BusyCursor()));
    files.push_back(CursorFile("noentry.cur", "cursor10: refused here", NoEntryCursor()));
    for (ResourceFile& f : BuildBitmapFiles()) files.push_back(std::move(f));
    return files;
}

}  // namespace iconart
