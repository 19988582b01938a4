// The playback bar's pictures: the frame pieces (left and right ends, the
// interval, the middle piece tiled in 200-pixel steps, the legend's title
// piece), the transport, audio and clip buttons in three looks (normal,
// selected: an orange face, disabled: a dim face with dim ink) and the small
// panel and hide buttons. Drawn at 32 pixels, the bar's button size.
#include "../picture_kit.h"

namespace iconart {

namespace {

// The marks place their shapes at fixed pixel positions inside a 32 by 32 picture and do not
// scale, so another size here means redrawing every mark.
constexpr int kButton = 32;
// All the frame pieces share this height, so they line up when set side by side.
constexpr int kFrameHeight = 34;
constexpr Rgb kBar{34, 44, 58};
constexpr Rgb kBarLight{70, 86, 108};

enum class Look { Normal, Selected, Disabled };

using Mark = void (*)(Picture&, Rgb ink);

// The order matters: the bar colour goes down first, the bevel is inset by one pixel so that a rim
// of it stays visible, and the mark goes on top of the face. The corners are keyed last, on the
// finished picture.
Picture Button(Look look, Mark mark) {
    Picture p(kButton, kButton);
    // Selected changes only the face and keeps the normal ink; Disabled changes both, the ink in
    // the mark call below.
    const Rgb face = look == Look::Selected ? kHot : look == Look::Disabled ? kDimFace : kFace;
    Fill(p, 0, 0, kButton, kButton, kBar);
    Bevel(p, 1, 1, kButton - 2, kButton - 2, face);
    mark(p, look == Look::Disabled ? kDimInk : kInk);
    KeyCorners(p);
    return p;
}

// Covers rows 9 to 22, the same rows as the 14-pixel-high triangles it stands beside; x is its
// left edge.
void Bar(Picture& p, int x, Rgb ink) { Fill(p, x, 9, 3, 14, ink); }
void PlayMark(Picture& p, Rgb ink) { Triangle(p, 11, 8, 12, 16, Dir::Right, ink); }
void BackPlayMark(Picture& p, Rgb ink) { Triangle(p, 9, 8, 12, 16, Dir::Left, ink); }
void StopMark(Picture& p, Rgb ink) { Fill(p, 10, 10, 12, 12, ink); }
// Columns 10 to 13 and 18 to 21, which leaves 10 free columns on either side.
void PauseMark(Picture& p, Rgb ink) {
    Fill(p, 10, 9, 4, 14, ink);
    Fill(p, 18, 9, 4, 14, ink);
}
// The short dash in columns 6 to 8, at mid height, is all that tells this mark from the plain
// pause.
void PauseBackMark(Picture& p, Rgb ink) {
    PauseMark(p, ink);
    Fill(p, 6, 15, 3, 2, ink);
}
// The pieces abut: bar in columns 8 to 10, triangles from 11 and from 17. Moving one means moving
// the others.
void ToFrontMark(Picture& p, Rgb ink) {
    Bar(p, 8, ink);
    Triangle(p, 11, 9, 6, 14, Dir::Left, ink);
    Triangle(p, 17, 9, 6, 14, Dir::Left, ink);
}
void ToEndMark(Picture& p, Rgb ink) {
    Triangle(p, 9, 9, 6, 14, Dir::Right, ink);
    Triangle(p, 15, 9, 6, 14, Dir::Right, ink);
    Bar(p, 21, ink);
}
void FrameBackMark(Picture& p, Rgb ink) {
    Bar(p, 9, ink);
    Triangle(p, 13, 9, 9, 14, Dir::Left, ink);
}
void FrameForwardMark(Picture& p, Rgb ink) {
    Triangle(p, 10, 9, 9, 14, Dir::Right, ink);
    Bar(p, 20, ink);
}
void FastMark(Picture& p, Rgb ink) {
    Triangle(p, 7, 9, 9, 14, Dir::Right, ink);
    Triangle(p, 16, 9, 9, 14, Dir::Right, ink);
}
void SlowMark(Picture& p, Rgb ink) {
    Triangle(p, 8, 9, 9, 14, Dir::Right, ink);
    Text(p, 19, 12, "1", 1, ink);
}
// The box and the left-pointing triangle overlap at column 11, so they read as one speaker; the
// two bars to the right are the sound waves.
void SoundMark(Picture& p, Rgb ink) {
    Fill(p, 8, 13, 4, 6, ink);
    Triangle(p, 11, 8, 7, 16, Dir::Left, ink);
    Fill(p, 20, 12, 2, 8, ink);
    Fill(p, 23, 10, 2, 12, ink);
}
void NoSoundMark(Picture& p, Rgb ink) {
    Fill(p, 8, 13, 4, 6, ink);
    Triangle(p, 11, 8, 7, 16, Dir::Left, ink);
    Line(p, 19, 11, 25, 21, 2, ink);
    Line(p, 25, 11, 19, 21, 2, ink);
}
void ClipMark(Picture& p, Rgb ink) {
    Ring(p, 6, 16, 9, 9, 5, ink);
    Ring(p, 6, 7, 9, 9, 5, ink);
    Line(p, 13, 12, 25, 22, 2, ink);
    Line(p, 13, 20, 25, 10, 2, ink);
}
// The square takes kRed instead of the ink passed in, so it keeps its colour in all three looks.
void ClipEndMark(Picture& p, Rgb ink) {
    ClipMark(p, ink);
    Fill(p, 22, 22, 6, 6, kRed);
}
void ExitMark(Picture& p, Rgb ink) {
    Line(p, 10, 10, 22, 22, 3, ink);
    Line(p, 22, 10, 10, 22, 3, ink);
}

// The name is the file name stem; it stays empty for the pause buttons, whose stem comes from
// AddButtonLooks' pause argument.
struct Named {
    const char* name;
    Mark mark;
};

// The transport buttons, in the bar's order (the file name stem).
constexpr Named kTransport[] = {
    {"tofront", ToFrontMark}, {"framebackward", FrameBackMark}, {"backplay", BackPlayMark},
    {"play", PlayMark},       {"stop", StopMark},               {"frameforward", FrameForwardMark},
    {"fast", FastMark},       {"fwdslow", SlowMark},            {"toend", ToEndMark},
};
constexpr Named kAudioClip[] = {
    {"sound", SoundMark}, {"nosound", NoSoundMark}, {"clip", ClipMark}, {"clipend", ClipEndMark}};

// A frame piece: the bar's face with a light top edge.
Picture FramePiece(int w) {
    Picture p(w, kFrameHeight);
    VerticalGradient(p, 0, 0, w, kFrameHeight, kBarLight, kBar);
    // Drawn after the gradient, which also covers row 0 and would hide this edge.
    Fill(p, 0, 0, w, 1, kFaceLight);
    return p;
}

// The light edge is two pixels wide on the outer side: for w = 30 and left false it fills columns
// 28 and 29.
Picture EndPiece(int w, bool left) {
    Picture p = FramePiece(w);
    Fill(p, left ? 0 : w - 2, 0, 2, kFrameHeight, kFaceLight);
    return p;
}

Picture Interval() {
    Picture p = FramePiece(6);
    // A dark groove in the middle two of the six columns, stopping 4 pixels short of the top and
    // bottom.
    Fill(p, 2, 4, 2, kFrameHeight - 8, kFaceDark);
    return p;
}

// With bar set, a flat bar replaces the arrow and dir is ignored. Any look other than Selected
// gets the normal face.
Picture SmallButton(Look look, Dir dir, bool bar) {
    Picture p(20, 16);
    Fill(p, 0, 0, 20, 16, kBar);
    Bevel(p, 0, 0, 20, 16, look == Look::Selected ? kHot : kFace);
    if (bar) {
        Fill(p, 5, 7, 10, 2, kInk);
    } else {
        Arrow(p, 4, 3, 12, 10, dir, kInk);
    }
    return p;
}

// Adds three files per button. With an empty pause, "play" gives pb_play, pb_playSel and
// pb_dis_play; with pause "play" the names are pb_pause_play, pb_pauseSel_play and
// pb_dis_pause_play, and n.name is not used.
void AddButtonLooks(std::vector<ResourceFile>& out, const Named& n, const std::string& pause) {
    const std::string stem = pause.empty() ? std::string(n.name) : "pause_" + pause;
    Add(out, "pb_" + stem + ".bmp", "playback bar button", Button(Look::Normal, n.mark));
    const std::string sel = pause.empty() ? std::string(n.name) + "Sel" : "pauseSel_" + pause;
    Add(out, "pb_" + sel + ".bmp", "playback bar button, selected", Button(Look::Selected, n.mark));
    Add(out, "pb_dis_" + stem + ".bmp", "playback bar button, disabled", Button(Look::Disabled, n.mark));
}

}  // namespace

void AddPlaybackPictures(std::vector<ResourceFile>& out) {
    for (const Named& n : kTransport) AddButtonLooks(out, n, "");
    for (const Named& n : kAudioClip) AddButtonLooks(out, n, "");
    AddButtonLooks(out, {"", PauseBackMark}, "backplay");
    AddButtonLooks(out, {"", PauseMark}, "play");
    // Exit has no disabled picture, so it is added directly and not through AddButtonLooks.
    Add(out, "pb_exit.bmp", "playback bar exit", Button(Look::Normal, ExitMark));
    Add(out, "pb_exitSel.bmp", "playback bar exit, selected", Button(Look::Selected, ExitMark));
    Add(out, "pb_up.bmp", "playback bar show panel", SmallButton(Look::Normal, Dir::Up, false));
    Add(out, "pb_upSel.bmp", "playback bar show panel, selected", SmallButton(Look::Selected, Dir::Up, false));
    Add(out, "pb_down.bmp", "playback bar hide panel", SmallButton(Look::Normal, Dir::Down, false));
    Add(out, "pb_downSel.bmp", "playback bar hide panel, selected", SmallButton(Look::Selected, Dir::Down, false));
    Add(out, "pb_hide.bmp", "playback bar hide", SmallButton(Look::Normal, Dir::Down, true));
    Add(out, "pb_hideSel.bmp", "playback bar hide, selected", SmallButton(Look::Selected, Dir::Down, true));
    Add(out, "pb_titleleft.bmp", "playback bar left end", EndPiece(12, true));
    Add(out, "pb_titleright.bmp", "playback bar right end", EndPiece(30, false));
    // The width equals the tiling step, and the piece has no side edges, so copies join without a
    // visible border.
    Add(out, "pb_titlemiddle.bmp", "playback bar middle (tiled by 200)", FramePiece(200));
    Add(out, "pb_titleinterval.bmp", "playback bar interval", Interval());
    Add(out, "pb_title.bmp", "playback bar legend", FramePiece(200));
}

}  // namespace iconart
