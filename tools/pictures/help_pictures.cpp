// The help sheets' pictures: the front panels of the two panel models (an
// English and a Chinese print of each), their direction pads and jog
// shuttles, and the playback tool bar. Every key carries the number of its
// line in the help text, so the numbers follow the pages' key lists.
#include <string>

#include "../picture_kit.h"

namespace iconart {

namespace {

constexpr Rgb kBody{34, 38, 46};
constexpr int kKey = 30;    // a panel key's face
constexpr int kPitch = 36;  // from one key to the next

// A numbered key at (x, y).
void Key(Picture& p, int x, int y, int number, bool hot = false) {
    Bevel(p, x, y, kKey, kKey, hot ? kHot : kFace);
    CentredText(p, x, y, kKey, kKey, std::to_string(number), kInk);
}

void Body(Picture& p) {
    Fill(p, 0, 0, p.w, p.h, kBody);
    Outline(p, 0, 0, p.w, p.h, kFaceLight);
}

// The language print of a panel: a band along its top edge.
void Print(Picture& p, bool chinese) {
    Fill(p, 8, 6, p.w - 16, 10, chinese ? kRed : kBlue);
    Text(p, 12, 8, chinese ? "CN" : "EN", 1, kInk);
}

// A panel of `count` keys in two rows, numbered from `first`.
Picture Panel(int first, int count, bool chinese) {
    const int perRow = (count + 1) / 2;
    Picture p(perRow * kPitch + 16, 2 * kPitch + 32);
    Body(p);
    Print(p, chinese);
    for (int i = 0; i < count; ++i)
        Key(p, 10 + (i % perRow) * kPitch, 24 + (i / perRow) * kPitch, first + i);
    return p;
}

// Enter in the middle of the four arrows; numbers in the given order:
// enter, left (backward), right (forward), up, down.
Picture Direction(int enter, int left, int right, int up, int down) {
    const int size = 3 * kPitch + 12;
    Picture p(size, size);
    Body(p);
    const int c = 6 + kPitch;
    Key(p, c, c, enter, true);
    Key(p, c - kPitch, c, left);
    Key(p, c + kPitch, c, right);
    Key(p, c, c - kPitch, up);
    Key(p, c, c + kPitch, down);
    return p;
}

// The jog dial inside the shuttle ring, with its four numbered marks:
// ring left, ring right (at the edges), dial left, dial right (inside).
Picture Shuttle(int outLeft, int outRight, int inLeft, int inRight) {
    const int h = 3 * kPitch + 12;
    const int w = 4 * kPitch + 16;
    Picture p(w, h);
    Body(p);
    const int ring = h - 12;
    Disc(p, (w - ring) / 2, 6, ring, 2 * ring, kFaceDark);
    Disc(p, (w - ring) / 2 + 14, 20, ring - 28, 2 * (ring - 28), kFace);
    const int y = (h - kKey) / 2;
    Key(p, 4, y, outLeft);
    Key(p, w - kKey - 4, y, outRight);
    Key(p, w / 2 - kKey - 3, y, inLeft);
    Key(p, w / 2 + 3, y, inRight);
    return p;
}

// The playback bar's fourteen buttons.
Picture ToolBar() {
    constexpr int count = 14;
    Picture p(count * kPitch + 12, kPitch + 12);
    VerticalGradient(p, 0, 0, p.w, p.h, kCaptionTop, kCaptionBottom);
    for (int i = 0; i < count; ++i) Key(p, 6 + i * kPitch, 9, i + 1);
    return p;
}

}  // namespace

void AddHelpPictures(std::vector<ResourceFile>& out) {
    // The standard panel: keys 1-12 on the panel, 13-17 on the pad, 18-21
    // on the shuttle.
    Add(out, "help_epanel.bmp", "help: front panel, English", Panel(1, 12, false));
    Add(out, "help_cpanel.bmp", "help: front panel, Chinese", Panel(1, 12, true));
    Add(out, "help_direction.bmp", "help: direction keys", Direction(13, 14, 15, 16, 17));
    Add(out, "help_shuttle.bmp", "help: jog shuttle", Shuttle(18, 19, 20, 21));
    // The second panel model: the pad first (1-5), the panel 6-17, the
    // shuttle 18-21.
    Add(out, "help09_direction.bmp", "help: second panel's direction keys", Direction(1, 2, 3, 4, 5));
    Add(out, "help09_epanel.bmp", "help: second front panel, English", Panel(6, 12, false));
    Add(out, "help09_cpanel.bmp", "help: second front panel, Chinese", Panel(6, 12, true));
    Add(out, "help09_shuttle.bmp", "help: second panel's jog shuttle", Shuttle(19, 18, 20, 21));
    Add(out, "help_playback.bmp", "help: playback tool bar", ToolBar());
}

}  // namespace iconart
