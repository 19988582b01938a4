// The PTZ control panel's pictures: the eight-way direction pad, zoom in and
// out, plus and minus for zoom, focus and iris, and the auto-pan, light and
// wiper switches, each in its normal face and in its pressed (orange,
// sunken) face, and the pad's centre ring.
#include "../picture_kit.h"

namespace iconart {

namespace {

constexpr int kPad = 28;   // direction pad, zoom and switches
constexpr int kStep = 20;  // plus and minus

enum class Mark { Up, Down, Left, Right, LeftUp, RightUp, LeftDown, RightDown, In, Out, Plus, Minus, Auto, Light, Wiper };

Picture Face(int size, bool pressed) {
    Picture p(size, size);
    Bevel(p, 0, 0, size, size, pressed ? kHot : kFace, pressed);
    KeyCorners(p);
    return p;
}

// A diagonal arrow: a line from the centre to the corner and a head there.
void Diagonal(Picture& p, int dx, int dy, Rgb c) {
    const int m = kPad / 2;
    const int tipX = dx < 0 ? 6 : kPad - 7;
    const int tipY = dy < 0 ? 6 : kPad - 7;
    Line(p, m, m, tipX, tipY, 3, c);
    Fill(p, dx < 0 ? tipX : tipX - 6, tipY, 7, 2, c);
    Fill(p, tipX, dy < 0 ? tipY : tipY - 6, 2, 7, c);
}

void Magnifier(Picture& p, bool in, Rgb c) {
    Ring(p, 3, 3, 16, 14, 9, c);
    Line(p, 17, 17, 24, 24, 3, c);
    Fill(p, 7, 10, 8, 2, c);
    if (in) Fill(p, 10, 7, 2, 8, c);
}

void Bulb(Picture& p, Rgb c) {
    Disc(p, 7, 4, 14, 12, c);
    Fill(p, 11, 17, 6, 5, c);
    Fill(p, 10, 23, 8, 2, c);
}

void WiperMark(Picture& p, Rgb c) {
    Line(p, 5, 22, 22, 8, 2, c);
    Fill(p, 4, 21, 4, 4, c);
    Fill(p, 4, 24, 20, 1, c);
}

void DrawMark(Picture& p, Mark mark, Rgb c) {
    const int s = kPad;
    switch (mark) {
    case Mark::Up: Triangle(p, 6, 7, s - 12, s - 14, Dir::Up, c); break;
    case Mark::Down: Triangle(p, 6, 7, s - 12, s - 14, Dir::Down, c); break;
    case Mark::Left: Triangle(p, 7, 6, s - 14, s - 12, Dir::Left, c); break;
    case Mark::Right: Triangle(p, 7, 6, s - 14, s - 12, Dir::Right, c); break;
    case Mark::LeftUp: Diagonal(p, -1, -1, c); break;
    case Mark::RightUp: Diagonal(p, 1, -1, c); break;
    case Mark::LeftDown: Diagonal(p, -1, 1, c); break;
    case Mark::RightDown: Diagonal(p, 1, 1, c); break;
    case Mark::In: Magnifier(p, true, c); break;
    case Mark::Out: Magnifier(p, false, c); break;
    case Mark::Plus:
        Fill(p, 4, kStep / 2 - 1, kStep - 8, 3, c);
        Fill(p, kStep / 2 - 1, 4, 3, kStep - 8, c);
        break;
    case Mark::Minus: Fill(p, 4, kStep / 2 - 1, kStep - 8, 3, c); break;
    case Mark::Auto: CentredText(p, 0, 0, s, s, "A", c); break;
    case Mark::Light: Bulb(p, c); break;
    case Mark::Wiper: WiperMark(p, c); break;
    }
}

Picture Button(Mark mark, bool pressed) {
    const bool small = mark == Mark::Plus || mark == Mark::Minus;
    Picture p = Face(small ? kStep : kPad, pressed);
    DrawMark(p, mark, pressed ? kBoxInk : kInk);
    return p;
}

Picture CentreRing() {
    Picture p(kPad, kPad);
    Fill(p, 0, 0, kPad, kPad, kPanel);
    Ring(p, 0, 0, kPad, 2 * kPad - 4, 2 * kPad - 12, kFaceLight);
    return p;
}

struct Entry {
    const char* name;  // the file is <name>.bmp, the pressed one <pressed>.bmp
    const char* pressed;
    Mark mark;
};
constexpr Entry kEntries[] = {
    {"add", "ptzaddsel", Mark::Plus},
    {"reduce", "ptzreducesel", Mark::Minus},
    {"ptzlight", "ptzlightsel", Mark::Light},
    {"ptzwiper", "ptzwipersel", Mark::Wiper},
    {"ptzin", "ptzinsel", Mark::In},
    {"ptzout", "ptzoutsel", Mark::Out},
    {"ptzauto", "ptzautosel", Mark::Auto},
    {"ptzright", "ptzrightsel", Mark::Right},
    {"ptzleft", "ptzleftsel", Mark::Left},
    {"ptzup", "ptzupsel", Mark::Up},
    {"ptzdown", "ptzdownsel", Mark::Down},
    {"ptzleftup", "ptzleftupsel", Mark::LeftUp},
    {"ptzrightup", "ptzrightupsel", Mark::RightUp},
    {"ptzleftdown", "ptzleftdownsel", Mark::LeftDown},
    {"ptzrightdown", "ptzrightdownsel", Mark::RightDown},
};

}  // namespace

void AddPtzPictures(std::vector<ResourceFile>& out) {
    for (const Entry& e : kEntries)
        Add(out, std::string(e.name) + ".bmp", "PTZ control panel button", Button(e.mark, false));
    Add(out, "circle.bmp", "PTZ control panel pad centre", CentreRing());
    for (const Entry& e : kEntries)
        Add(out, std::string(e.pressed) + ".bmp", "PTZ control panel button, pressed", Button(e.mark, true));
}

}  // namespace iconart
