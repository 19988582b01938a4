// The pictures the live-view window and the start-up load: the popup menus'
// head and icons (live view, layouts, PTZ, playback, the area editors), the
// picture buttons of the main menu, the settings menu and the shutdown
// dialog with their highlighted twins, the result lists' play marks and the
// device browser's file and folder marks. [popupmenu], [startmenu] and the
// window sections "playback", "pictureset", "mainmenu", "systemmenu" and
// "searchresult" of both configuration files name them.
//
// Every glyph is drawn in a square box of any size (u = size / 20 is its
// line unit), so the 20-pixel menu icons and the 64-pixel buttons share it.
#include <algorithm>
#include <string>
#include <vector>

#include "liveview_pictures.h"
#include "picture_kit.h"

namespace iconart {

namespace {

// At this size one twentieth of the box is one pixel, so the numbers handed to At in the glyphs
// are pixel positions in a menu icon.
constexpr int kIcon = 20;    // popup menu icons
// The glyph gets the inner 48 of these pixels, since ButtonPicture keeps 8 free on each side for
// the bevels.
constexpr int kButton = 64;  // picture buttons of the menus
// Smaller than the 20 units of the glyph grid, so At rounds some neighbouring steps to the same
// pixel and U falls back to 1.
constexpr int kMark = 16;    // list marks

// The square a glyph is drawn into: its top left corner, its side and the colour beneath it.
// Glyphs place their parts in twentieths of the side through At and take line widths from U, which
// is what lets one routine serve several sizes.
struct Box {
    int x, y, s;
    // Glyphs paint their holes and gaps in this colour, so it must equal the ground already drawn,
    // or the cut-outs show as patches. The default suits pictures that lie on the menu panel, and
    // callers there leave it out.
    Rgb face = kPanel;  // what lies under the glyph
    // Whole pixels, at least 1, because a box below 20 would otherwise get lines of width 0. A
    // 48-pixel box gives 2, a 16-pixel box gives 1.
    int U() const { return s / 20 > 0 ? s / 20 : 1; }
    // Multiplies before dividing, so little is lost to rounding: At(3) in a 48-pixel box is 144 /
    // 20 = 7, while 3 * (48 / 20) would give 6. The result rounds down, so At(a) + At(b) can be a
    // pixel short of At(a + b).
    int At(int n) const { return n * s / 20; }  // n twentieths of the box
};

// ---- Glyphs ----

// Tiles of a live-view layout as its grid cells: `cells` per side, with the
// first tile spanning `big` cells when big > 1.
void LayoutGlyph(Picture& p, Box b, int cells, int big, Rgb ink, Rgb fill) {
    // The grid covers units 3 to 17, leaving an equal margin on all sides. The fill comes first
    // because the lines are drawn over it.
    const int x0 = b.x + b.At(3), y0 = b.y + b.At(3), w = b.At(14);
    Fill(p, x0, y0, w, w, fill);
    const int u = b.U();
    // There is one more line than there are cells, since both outer edges are drawn too; cells
    // must not be 0, as it is the divisor below.
    for (int k = 0; k <= cells; ++k) {
        // Spreads the lines over w - u rather than w, so the last one still lies inside the
        // square. With w = 14, u = 1 and two cells they start at 0, 6 and 13.
        const int at = k * (w - u) / cells;
        const bool insideBig = big > 1 && k > 0 && k < big;
        // Grid lines stop where the big tile covers them.
        const int from = insideBig ? big * (w - u) / cells : 0;
        Fill(p, x0 + at, y0 + from, u, w - from, ink);
        Fill(p, x0 + from, y0 + at, w - from, u, ink);
    }
}

void SingleGlyph(Picture& p, Box b, Rgb ink) { LayoutGlyph(p, b, 1, 1, ink, kFace); }

void ArrowGlyph(Picture& p, Box b, Dir d, Rgb ink) {
    // The head spans units 4 to 16 in height, so its middle is at 10, where the shaft lies.
    Triangle(p, b.x + b.At(6), b.y + b.At(4), b.At(9), b.At(12), d, ink);
    // The shaft sits left of the head whatever d is, which fits Dir::Right, the direction the
    // next-screen icon passes. It runs one unit into the head so that no seam shows.
    Fill(p, b.x + b.At(3), b.y + b.At(9), b.At(4), b.At(2), ink);
}

void RewindGlyph(Picture& p, Box b, Rgb ink) {
    // The two heads are 8 units wide and start at 2 and 10, so they meet without a gap and leave 2
    // units free on both sides.
    Triangle(p, b.x + b.At(2), b.y + b.At(5), b.At(8), b.At(10), Dir::Left, ink);
    Triangle(p, b.x + b.At(10), b.y + b.At(5), b.At(8), b.At(10), Dir::Left, ink);
}

void PtzGlyph(Picture& p, Box b, Rgb ink) {
    // The four arrows mirror each other about the centre at unit 10: the upper one takes units 1
    // to 5, the lower one 15 to 19, and the side pair follows the same numbers across.
    Triangle(p, b.x + b.At(7), b.y + b.At(1), b.At(6), b.At(4), Dir::Up, ink);
    Triangle(p, b.x + b.At(7), b.y + b.At(15), b.At(6), b.At(4), Dir::Down, ink);
    Triangle(p, b.x + b.At(1), b.y + b.At(7), b.At(4), b.At(6), Dir::Left, ink);
    Triangle(p, b.x + b.At(15), b.y + b.At(7), b.At(4), b.At(6), Dir::Right, ink);
    Disc(p, b.x + b.At(6), b.y + b.At(6), b.At(8), b.At(7), ink);
}

void MagnifierGlyph(Picture& p, Box b, Rgb ink, bool plus) {
    const int u = b.U();
    // The lens spans units 2 to 14, so its centre is at 8; the plus sign and the event button's
    // dot are placed by that centre, not by the middle of the box.
    Ring(p, b.x + b.At(2), b.y + b.At(2), b.At(12), b.At(12), b.At(12) - 3 * u, ink);
    Line(p, b.x + b.At(12), b.y + b.At(12), b.x + b.At(17), b.y + b.At(17), 2 * u, ink);
    if (plus) {
        // Half the line width is taken off so that the bar straddles the lens centre: with u = 2
        // it starts one pixel above it, with u = 1 it starts right on it.
        Fill(p, b.x + b.At(5), b.y + b.At(8) - u / 2, b.At(6), u, ink);
        Fill(p, b.x + b.At(8) - u / 2, b.y + b.At(5), u, b.At(6), ink);
    }
}

void BarsGlyph(Picture& p, Box b, Rgb ink) {
    // Bars 2 units high at a pitch of 4 leave gaps as high as the bars themselves.
    for (int row : {5, 9, 13}) Fill(p, b.x + b.At(4), b.y + b.At(row), b.At(12), b.At(2), ink);
}

void PlayGlyph(Picture& p, Box b, Rgb ink) { Triangle(p, b.x + b.At(5), b.y + b.At(3), b.At(11), b.At(14), Dir::Right, ink); }

// The flag picks the action shown, not a state read from anywhere: the start entry passes true and
// gets the triangle, the stop entry passes false and gets the red square.
void SequenceGlyph(Picture& p, Box b, bool running) {
    const int u = b.U();
    Ring(p, b.x + b.At(2), b.y + b.At(2), b.At(16), b.At(16), b.At(16) - 3 * u, running ? kOn : kInk);
    if (running) Triangle(p, b.x + b.At(8), b.y + b.At(6), b.At(6), b.At(8), Dir::Right, kOn);
    else Fill(p, b.x + b.At(7), b.y + b.At(7), b.At(6), b.At(6), kRed);
}

void MonitorGlyph(Picture& p, Box b, Rgb ink) {
    const int u = b.U();
    Fill(p, b.x + b.At(2), b.y + b.At(3), b.At(16), b.At(11), ink);
    // The frame is what remains of the solid block after a smaller block, u less on every side, is
    // laid over it. The screen has its own colour, so b.face plays no part.
    Fill(p, b.x + b.At(2) + u, b.y + b.At(3) + u, b.At(16) - 2 * u, b.At(11) - 2 * u, kCaptionBottom);
    Fill(p, b.x + b.At(9), b.y + b.At(14), b.At(2), b.At(3), ink);
    Fill(p, b.x + b.At(5), b.y + b.At(17), b.At(10), u, ink);
}

void CameraGlyph(Picture& p, Box b, Rgb ink) {
    Fill(p, b.x + b.At(2), b.y + b.At(6), b.At(11), b.At(8), ink);
    // The lens begins at unit 12 while the body ends at 13, so the two overlap and read as one
    // shape after rounding.
    Triangle(p, b.x + b.At(12), b.y + b.At(5), b.At(6), b.At(10), Dir::Left, ink);
    Disc(p, b.x + b.At(5), b.y + b.At(8), b.At(4), b.At(4), kRed);
}

// A letter or two with a small arrow (the PTZ calls: preset, cruise, track).
void LabelGlyph(Picture& p, Box b, const char* label, Rgb ink, bool transfer) {
    // With the arrow, the text is centred in the left 14 units alone, which keeps it clear of the
    // arrow at units 14 to 19. Without it, the label has the whole box, as two-letter labels such
    // as "P+" need.
    CentredText(p, b.x, b.y, transfer ? b.At(14) : b.s, b.s, label, ink);
    if (transfer) Triangle(p, b.x + b.At(14), b.y + b.At(6), b.At(5), b.At(8), Dir::Right, kHot);
}

void CrossGlyph(Picture& p, Box b, Rgb ink) {
    const int u = b.U();
    Line(p, b.x + b.At(4), b.y + b.At(4), b.x + b.At(15), b.y + b.At(15), 2 * u, ink);
    Line(p, b.x + b.At(15), b.y + b.At(4), b.x + b.At(4), b.y + b.At(15), 2 * u, ink);
}

void PanelGlyph(Picture& p, Box b, Rgb ink) {
    const int u = b.U();
    Outline(p, b.x + b.At(2), b.y + b.At(3), b.At(16), b.At(14), ink);
    Fill(p, b.x + b.At(2), b.y + b.At(13), b.At(16), b.At(4), ink);
    // Cut out of the solid bar in the ground colour and kept u away from the bar's upper and lower
    // edges; in a 20-pixel icon that leaves a mark 2 pixels high.
    Triangle(p, b.x + b.At(8), b.y + b.At(13) + u, b.At(4), b.At(4) - 2 * u, Dir::Right, b.face);
}

void ClockGlyph(Picture& p, Box b, Rgb ink) {
    const int u = b.U();
    Ring(p, b.x + b.At(2), b.y + b.At(2), b.At(16), b.At(16), b.At(16) - 2 * u, ink);
    // Both hands start at unit 10, the centre of a ring that spans 2 to 18. The upright one is a
    // unit longer, so they can be told apart.
    Line(p, b.x + b.At(10), b.y + b.At(10), b.x + b.At(10), b.y + b.At(5), u, ink);
    Line(p, b.x + b.At(10), b.y + b.At(10), b.x + b.At(14), b.y + b.At(10), u, ink);
}

void SignGlyph(Picture& p, Box b, bool plus, Rgb ink) {
    // The minus sign is the plus sign without its upright, so the add and delete icons share the
    // same level bar.
    Fill(p, b.x + b.At(4), b.y + b.At(9), b.At(12), b.At(2), ink);
    if (plus) Fill(p, b.x + b.At(9), b.y + b.At(4), b.At(2), b.At(12), ink);
}

void SensitivityGlyph(Picture& p, Box b, Rgb ink) {
    for (int i = 0; i < 4; ++i) {
        // Heights grow by 3 units per bar: 4, 7, 10 and 13.
        const int h = b.At(4 + 3 * i);
        // Subtracting the height from unit 17 stands all bars on one base line. In a 20-pixel icon
        // the last bar starts at x = 15, y = 4 and is the highlighted one.
        Fill(p, b.x + b.At(3 + 4 * i), b.y + b.At(17) - h, b.At(3), h, i == 3 ? kHot : ink);
    }
}

void DetectGlyph(Picture& p, Box b, bool on) {
    const int u = b.U();
    Ring(p, b.x + b.At(3), b.y + b.At(3), b.At(14), b.At(14), b.At(14) - 2 * u, on ? kOn : kRed);
    if (on) Disc(p, b.x + b.At(7), b.y + b.At(7), b.At(6), b.At(6), kOn);
    else Line(p, b.x + b.At(5), b.y + b.At(15), b.x + b.At(15), b.y + b.At(5), 2 * u, kRed);
}

void RecordGlyph(Picture& p, Box b) { Disc(p, b.x + b.At(3), b.y + b.At(3), b.At(14), b.At(14), kRed); }

// A warning triangle with its mark.
void AlarmGlyph(Picture& p, Box b) {
    // This glyph takes no ink: its colours are fixed, so it looks the same on a plain and a
    // highlighted button apart from the face around it.
    Triangle(p, b.x + b.At(1), b.y + b.At(2), b.At(18), b.At(16), Dir::Up, kHot);
    Fill(p, b.x + b.At(9), b.y + b.At(7), b.At(2), b.At(6), kFaceDark);
    Fill(p, b.x + b.At(9), b.y + b.At(14), b.At(2), b.At(2), kFaceDark);
}

void DiskGlyph(Picture& p, Box b, Rgb ink) {
    const int u = b.U();
    Fill(p, b.x + b.At(3), b.y + b.At(5), b.At(14), b.At(10), ink);
    Fill(p, b.x + b.At(3) + u, b.y + b.At(5) + u, b.At(14) - 2 * u, b.At(10) - 2 * u, kFaceDark);
    // The platter's centre is unit 10 both ways, the middle of the case; the small lamp is drawn
    // last because it may touch the platter's edge.
    Disc(p, b.x + b.At(6), b.y + b.At(6), b.At(8), b.At(8), kDimInk);
    Disc(p, b.x + b.At(14), b.y + b.At(12), b.At(2), b.At(2), kOn);
}

void GearGlyph(Picture& p, Box b, Rgb ink) {
    const int u = b.U();
    // Four bars crossing at the centre give the eight teeth. The disc then covers their inner
    // parts, and the hole has to come last, or the bars would show through it.
    Fill(p, b.x + b.At(9), b.y + b.At(2), b.At(2), b.At(16), ink);
    Fill(p, b.x + b.At(2), b.y + b.At(9), b.At(16), b.At(2), ink);
    Line(p, b.x + b.At(5), b.y + b.At(5), b.x + b.At(15), b.y + b.At(15), 2 * u, ink);
    Line(p, b.x + b.At(15), b.y + b.At(5), b.x + b.At(5), b.y + b.At(15), 2 * u, ink);
    Disc(p, b.x + b.At(4), b.y + b.At(4), b.At(12), b.At(12), ink);
    Disc(p, b.x + b.At(7), b.y + b.At(7), b.At(6), b.At(6), b.face);
}

void WrenchGlyph(Picture& p, Box b, Rgb ink) {
    const int u = b.U();
    // The handle ends at (12, 8), inside the square the ring takes up from (9, 2), so that the two
    // parts join.
    Line(p, b.x + b.At(5), b.y + b.At(15), b.x + b.At(12), b.y + b.At(8), 3 * u, ink);
    Ring(p, b.x + b.At(9), b.y + b.At(2), b.At(9), b.At(9), b.At(4), ink);
}

void QuestionGlyph(Picture& p, Box b, Rgb ink) {
    // The letter is taken as 7 * scale pixels high, so dividing by 8 keeps it within the box: 48
    // gives scale 6 and 42 pixels, 24 gives scale 3 and 21. The lower limit keeps the scale from
    // becoming 0 in a box under 8 pixels.
    const int scale = std::max(1, b.s / 8);
    Text(p, b.x + (b.s - TextWidth("?", scale)) / 2, b.y + (b.s - 7 * scale) / 2, "?", scale, ink);
}

void PowerGlyph(Picture& p, Box b, Rgb ink) {
    const int u = b.U();
    Ring(p, b.x + b.At(3), b.y + b.At(4), b.At(14), b.At(14), b.At(14) - 3 * u, ink);
    // Opens the ring at the top by painting over it in the ground colour. The bar must follow,
    // since it stands in the cleared gap.
    Fill(p, b.x + b.At(7), b.y + b.At(2), b.At(6), b.At(6), b.face);
    Fill(p, b.x + b.At(9), b.y + b.At(2), b.At(2), b.At(8), ink);
}

void RebootGlyph(Picture& p, Box b, Rgb ink) {
    const int u = b.U();
    Ring(p, b.x + b.At(3), b.y + b.At(3), b.At(14), b.At(14), b.At(14) - 3 * u, ink);
    // Clears the ring's upper right part first; the arrow head then goes into that gap and makes
    // the open ring read as a turning arrow.
    Fill(p, b.x + b.At(11), b.y + b.At(2), b.At(7), b.At(7), b.face);
    Triangle(p, b.x + b.At(11), b.y + b.At(3), b.At(7), b.At(5), Dir::Down, ink);
}

void LockGlyph(Picture& p, Box b, Rgb ink) {
    const int u = b.U();
    Ring(p, b.x + b.At(5), b.y + b.At(2), b.At(10), b.At(10), b.At(10) - 3 * u, ink);
    // The body starts at unit 8 and hides the lower part of the ring, which reaches to 12, so only
    // the shackle's arch remains visible.
    Fill(p, b.x + b.At(4), b.y + b.At(8), b.At(12), b.At(10), ink);
    // The keyhole is a hole in the body, hence the ground colour.
    Fill(p, b.x + b.At(9), b.y + b.At(11), b.At(2), b.At(4), b.face);
}

void NetworkGlyph(Picture& p, Box b, Rgb ink) {
    const int u = b.U();
    // The links are drawn before the nodes, which then cover the line ends.
    Line(p, b.x + b.At(10), b.y + b.At(5), b.x + b.At(4), b.y + b.At(15), 2 * u, ink);
    Line(p, b.x + b.At(10), b.y + b.At(5), b.x + b.At(16), b.y + b.At(15), 2 * u, ink);
    Line(p, b.x + b.At(4), b.y + b.At(15), b.x + b.At(16), b.y + b.At(15), 2 * u, ink);
    // Top left corners of the nodes, in units. A node is 6 wide, so adding 3 gives its centre,
    // which must match the line ends above: (7, 2) gives (10, 5), (1, 12) gives (4, 15) and (13,
    // 12) gives (16, 15).
    static constexpr int kNodes[][2] = {{7, 2}, {1, 12}, {13, 12}};
    for (const auto& at : kNodes) Disc(p, b.x + b.At(at[0]), b.y + b.At(at[1]), b.At(6), b.At(6), kHot);
}

void PictureGlyph(Picture& p, Box b, Rgb ink) {
    Outline(p, b.x + b.At(2), b.y + b.At(4), b.At(16), b.At(12), ink);
    Triangle(p, b.x + b.At(4), b.y + b.At(8), b.At(10), b.At(7), Dir::Up, kOn);
    Disc(p, b.x + b.At(12), b.y + b.At(6), b.At(4), b.At(4), kHot);
}

void UserGlyph(Picture& p, Box b, Rgb ink) {
    Disc(p, b.x + b.At(6), b.y + b.At(2), b.At(8), b.At(8), ink);
    Disc(p, b.x + b.At(3), b.y + b.At(11), b.At(14), b.At(14), ink);
    Fill(p, b.x + b.At(2), b.y + b.At(18), b.At(16), b.At(3), b.face);
}

void SerialGlyph(Picture& p, Box b, Rgb ink) {
    Outline(p, b.x + b.At(2), b.y + b.At(5), b.At(16), b.At(10), ink);
    CentredText(p, b.x + b.At(2), b.y + b.At(5), b.At(16), b.At(10), "232", ink);
}

void FileGlyph(Picture& p, Box b, Rgb ink) {
    Fill(p, b.x + b.At(4), b.y + b.At(2), b.At(12), b.At(16), ink);
    // The page's corner is first removed in the ground colour, then the folded flap is drawn into
    // the same square; the other way round the flap would be wiped out.
    Fill(p, b.x + b.At(12), b.y + b.At(2), b.At(4), b.At(4), b.face);
    Triangle(p, b.x + b.At(12), b.y + b.At(2), b.At(4), b.At(4), Dir::Left, kDimInk);
    // In the 16-pixel browser mark these rows land on pixels 6, 8 and 11, unevenly spaced because
    // At rounds down.
    for (int row : {8, 11, 14}) Fill(p, b.x + b.At(6), b.y + b.At(row), b.At(8), b.U(), kDimInk);
}

void FolderGlyph(Picture& p, Box b, bool back) {
    const Rgb folder{220, 180, 80};
    Fill(p, b.x + b.At(2), b.y + b.At(4), b.At(7), b.At(3), folder);
    // The body starts at unit 6, above the tab's lower end at 7, so no line of background
    // separates them.
    Fill(p, b.x + b.At(2), b.y + b.At(6), b.At(16), b.At(11), folder);
    if (back) Triangle(p, b.x + b.At(6), b.y + b.At(8), b.At(8), b.At(6), Dir::Up, kFaceDark);
}

// ---- Pictures ----

Picture IconPicture(int size, Rgb bg) {
    Picture p(size, size);
    Fill(p, 0, 0, size, size, bg);
    return p;
}

// A popup menu icon: the glyph on the menu's dark panel.
template <class Draw>
Picture MenuIcon(Draw draw) {
    Picture p = IconPicture(kIcon, kPanel);
    // The glyph's box keeps its default face, which is the panel colour filled in above; change
    // one and the other has to follow.
    draw(p, Box{0, 0, kIcon});
    return p;
}

// A picture button of the menus: a raised face, framed in orange and
// lighter when highlighted, the glyph in its middle.
template <class Draw>
Picture ButtonPicture(bool selected, Draw draw) {
    Picture p(kButton, kButton);
    // For a highlighted button this orange bevel remains visible just as a rim 4 pixels wide,
    // because the inner bevel covers the rest.
    Bevel(p, 0, 0, kButton, kButton, selected ? kHot : kFace);
    // Computed before drawing because both the inner bevel and the glyph's cut-outs need the same
    // colour; a glyph given plain kFace would leave patches on the lighter button.
    const Rgb face = selected ? Mix(kFace, kFaceLight, 1, 3) : kFace;
    if (selected) Bevel(p, 4, 4, kButton - 8, kButton - 8, face, true);
    draw(p, Box{8, 8, kButton - 16, face});
    // Runs after the glyph, as the last step, so that nothing is painted over the corners it
    // treats.
    KeyCorners(p);
    return p;
}

Picture MenuHead() {
    Picture p(120, kIcon);
    VerticalGradient(p, 0, 0, p.w, p.h, kCaptionTop, kCaptionBottom);
    // Drawn after the gradient, which covers the full height and would hide it.
    Fill(p, 0, p.h - 1, p.w, 1, kHot);
    return p;
}

Picture PlayMark(Rgb row) {
    // The mark's ground is the colour of the list row it stands on, so the square does not show;
    // callers must pass the colour the list uses.
    Picture p = IconPicture(kMark, row);
    PlayGlyph(p, Box{0, 0, kMark}, kOn);
    return p;
}

// One menu button, from which AddButtons makes two pictures.
struct ButtonArt {
    const char* file;  // without ".bmp"; the highlighted twin adds "_sel"
    const char* role;
    // A plain function pointer, so a lambda given here must capture nothing; what it needs comes
    // through the box or from constants.
    void (*draw)(Picture&, Box);
};

void AddButtons(std::vector<ResourceFile>& out, const std::vector<ButtonArt>& buttons) {
    // The plain pictures of the whole list are added first and the highlighted ones after them, in
    // the same order.
    for (bool selected : {false, true})
        for (const ButtonArt& b : buttons) {
            // "mainmenu_disk" becomes "mainmenu_disk.bmp" and then "mainmenu_disk_sel.bmp"; the
            // two names must differ by this ending alone to remain a pair.
            const std::string file = std::string(b.file) + (selected ? "_sel.bmp" : ".bmp");
            const std::string role = std::string(b.role) + (selected ? ", highlighted" : "");
            Add(out, file, role.c_str(), ButtonPicture(selected, b.draw));
        }
}

void AddPopupIcons(std::vector<ResourceFile>& out) {
    Add(out, "menu_head.bmp", "popup menus: head", MenuHead());
    // Takes any callable, unlike ButtonArt, because MenuIcon is a template. It holds out by
    // reference and is used within this function only.
    auto icon = [&](const char* file, const char* role, auto draw) { Add(out, file, role, MenuIcon(draw)); };
    icon("menu_singlepic.bmp", "live menu: one channel", [](Picture& p, Box b) { SingleGlyph(p, b, kInk); });
    icon("menu_multipic.bmp", "live menu: layouts", [](Picture& p, Box b) { LayoutGlyph(p, b, 2, 1, kInk, kFace); });
    icon("menu_nextscr.bmp", "live menu: next screen", [](Picture& p, Box b) { ArrowGlyph(p, b, Dir::Right, kInk); });
    icon("menu_replay.bmp", "live menu: playback", [](Picture& p, Box b) { RewindGlyph(p, b, kInk); });
    icon("menu_ptzctrl.bmp", "live menu: PTZ", [](Picture& p, Box b) { PtzGlyph(p, b, kInk); });
    icon("menu_zoomin.bmp", "live and playback menus: zoom", [](Picture& p, Box b) { MagnifierGlyph(p, b, kInk, true); });
    icon("menu_mainmenu.bmp", "live menu: main menu", [](Picture& p, Box b) { BarsGlyph(p, b, kInk); });
    icon("menu_startcruise.bmp", "live menu: start the sequence", [](Picture& p, Box b) { SequenceGlyph(p, b, true); });
    icon("menu_stopcruise.bmp", "live menu: stop the sequence", [](Picture& p, Box b) { SequenceGlyph(p, b, false); });
    icon("menu_vout.bmp", "live menu: the other output", [](Picture& p, Box b) { MonitorGlyph(p, b, kInk); });
    // The number of tiles is cells * cells - big * big + 1: 3 and 2 give 9 - 4 + 1 = 6, 4 and 3
    // give 16 - 9 + 1 = 8. With big = 1 it is the plain square of cells.
    static constexpr struct {
        const char* file;
        int cells, big;
    } kLayouts[] = {{"submenu_4div.bmp", 2, 1}, {"submenu_6div.bmp", 3, 2}, {"submenu_8div.bmp", 4, 3},
                    {"submenu_9div.bmp", 3, 1}, {"submenu_16div.bmp", 4, 1}};
    for (const auto& l : kLayouts) {
        Picture p = IconPicture(kIcon, kPanel);
        LayoutGlyph(p, Box{0, 0, kIcon}, l.cells, l.big, kInk, kFace);
        Add(out, l.file, "layout menu: a layout's tiles", std::move(p));
    }
    icon("menu_channelsel.bmp", "PTZ, playback and OSD menus: channels", [](Picture& p, Box b) { CameraGlyph(p, b, kInk); });
    icon("menu_ptzpresettransfer.bmp", "PTZ menu: call a preset", [](Picture& p, Box b) { LabelGlyph(p, b, "P", kInk, true); });
    icon("menu_ptzcruisetransfer.bmp", "PTZ menu: call a cruise", [](Picture& p, Box b) { LabelGlyph(p, b, "C", kInk, true); });
    icon("menu_ptztracktransfer.bmp", "PTZ menu: call a track", [](Picture& p, Box b) { LabelGlyph(p, b, "T", kInk, true); });
    icon("menu_preset.bmp", "PTZ menu: set presets", [](Picture& p, Box b) { LabelGlyph(p, b, "P+", kInk, false); });
    icon("menu_cruiseset.bmp", "PTZ menu: set cruises", [](Picture& p, Box b) { LabelGlyph(p, b, "C+", kInk, false); });
    icon("menu_trackset.bmp", "PTZ menu: set tracks", [](Picture& p, Box b) { LabelGlyph(p, b, "T+", kInk, false); });
    icon("menu_domemenu.bmp", "PTZ menu: the dome's menu", [](Picture& p, Box b) { BarsGlyph(p, b, kHot); });
    icon("menu_ptzset.bmp", "PTZ menu: PTZ settings", [](Picture& p, Box b) { GearGlyph(p, b, kInk); });
    icon("ptzexit.bmp", "popup menus: exit", [](Picture& p, Box b) { CrossGlyph(p, b, kRed); });
    icon("menu_panel.bmp", "playback menu: the control bar", [](Picture& p, Box b) { PanelGlyph(p, b, kInk); });
    icon("menu_time.bmp", "OSD menu: the date and time box", [](Picture& p, Box b) { ClockGlyph(p, b, kInk); });
    icon("menu_add.bmp", "area menus: add an area", [](Picture& p, Box b) { SignGlyph(p, b, true, kOn); });
    icon("menu_delete.bmp", "area menus: delete an area", [](Picture& p, Box b) { SignGlyph(p, b, false, kRed); });
    icon("menu_addall.bmp", "area menus: the whole picture", [](Picture& p, Box b) { LayoutGlyph(p, b, 4, 1, kInk, kRed); });
    icon("menu_deleteall.bmp", "area menus: nothing", [](Picture& p, Box b) {
        // Filled with the panel colour and drawn in dim lines, so the tiles look empty beside the
        // red ones of the whole-picture icon. The cross goes on top afterwards.
        LayoutGlyph(p, b, 4, 1, kDimInk, kPanel);
        CrossGlyph(p, b, kRed);
    });
    icon("menu_sensitivity.bmp", "area menus: sensitivity", [](Picture& p, Box b) { SensitivityGlyph(p, b, kInk); });
    icon("menu_detecton.bmp", "motion menu: show detection", [](Picture& p, Box b) { DetectGlyph(p, b, true); });
    icon("menu_detectoff.bmp", "motion menu: hide detection", [](Picture& p, Box b) { DetectGlyph(p, b, false); });
}

void AddMenuButtons(std::vector<ResourceFile>& out) {
    // Ink is fixed in each entry, so a highlighted twin differs in its face and rim, not in the
    // glyph's ink. The live-view entry fills its tiles with kCaptionBottom, since kFace would
    // vanish into a plain button.
    AddButtons(out, {
        {"mainmenu_record", "main menu: manual record", [](Picture& p, Box b) { RecordGlyph(p, b); }},
        {"mainmenu_search", "main menu: record search", [](Picture& p, Box b) { MagnifierGlyph(p, b, kInk, false); }},
        {"mainmenu_event", "main menu: event search", [](Picture& p, Box b) {
             MagnifierGlyph(p, b, kInk, false);
             // Spans units 5 to 11 and is thus centred on unit 8, the middle of the lens.
             Disc(p, b.x + b.At(5), b.y + b.At(5), b.At(6), b.At(6), kHot);
         }},
        {"mainmenu_alarm", "main menu: alarm output", [](Picture& p, Box b) { AlarmGlyph(p, b); }},
        {"mainmenu_disk", "main menu: disks", [](Picture& p, Box b) { DiskGlyph(p, b, kInk); }},
        {"mainmenu_config", "main menu: settings", [](Picture& p, Box b) { GearGlyph(p, b, kInk); }},
        {"mainmenu_maintenance", "main menu: maintenance", [](Picture& p, Box b) { WrenchGlyph(p, b, kInk); }},
        {"mainmenu_help", "main menu: help", [](Picture& p, Box b) { QuestionGlyph(p, b, kInk); }},
        {"mainmenu_shutdown", "main menu and shutdown: shut down", [](Picture& p, Box b) { PowerGlyph(p, b, kInk); }},
        {"shutdown_lock", "shutdown: lock", [](Picture& p, Box b) { LockGlyph(p, b, kInk); }},
        {"shutdown_reboot", "shutdown: restart", [](Picture& p, Box b) { RebootGlyph(p, b, kInk); }},
        {"sysmenu_display", "settings menu: display", [](Picture& p, Box b) { MonitorGlyph(p, b, kInk); }},
        {"sysmenu_image", "settings menu: picture", [](Picture& p, Box b) { PictureGlyph(p, b, kInk); }},
        {"sysmenu_record", "settings menu: record", [](Picture& p, Box b) { RecordGlyph(p, b); }},
        {"sysmenu_network", "settings menu: network", [](Picture& p, Box b) { NetworkGlyph(p, b, kInk); }},
        {"sysmenu_alarm", "settings menu: alarms", [](Picture& p, Box b) { AlarmGlyph(p, b); }},
        {"sysmenu_ptz", "settings menu: PTZ", [](Picture& p, Box b) { PtzGlyph(p, b, kInk); }},
        {"sysmenu_serial", "settings menu: serial port", [](Picture& p, Box b) { SerialGlyph(p, b, kInk); }},
        {"sysmenu_preview", "settings menu: live view", [](Picture& p, Box b) { LayoutGlyph(p, b, 2, 1, kInk, kCaptionBottom); }},
        {"sysmenu_exception", "settings menu: exceptions", [](Picture& p, Box b) {
             AlarmGlyph(p, b);
             // A box of half the size in the lower right quarter, drawn over the warning sign. On
             // a button it is 24 pixels wide and starts at (32, 32), so the cross gets the thinner
             // lines of a small glyph.
             CrossGlyph(p, Box{b.x + b.At(10), b.y + b.At(10), b.At(10)}, kRed);
         }},
        {"sysmenu_user", "settings menu: users", [](Picture& p, Box b) { UserGlyph(p, b, kInk); }},
    });
    // Larger than a menu icon, so it is built by hand instead of through MenuIcon.
    Picture help = IconPicture(24, kPanel);
    QuestionGlyph(help, Box{0, 0, 24}, kHot);
    Add(out, "mainmenu_hint_help.bmp", "main menu: the hint bar's help mark", std::move(help));
}

void AddListMarks(std::vector<ResourceFile>& out) {
    // The two marks differ in their ground alone; swapping the colours would make the squares
    // visible in the rows.
    Add(out, "result_play_even.bmp", "result lists: play, even rows", PlayMark(kFaceLight));
    Add(out, "result_play_odd.bmp", "result lists: play, odd rows", PlayMark(kFace));
    Picture file = IconPicture(kMark, kPanel);
    // The default face of the box matches the panel colour just filled in, which the page's cut
    // corner relies on.
    FileGlyph(file, Box{0, 0, kMark}, kInk);
    Add(out, "browser_file.bmp", "device browser: a file", std::move(file));
    Picture folder = IconPicture(kMark, kPanel);
    FolderGlyph(folder, Box{0, 0, kMark}, false);
    Add(out, "browser_folder.bmp", "device browser: a folder", std::move(folder));
    Picture back = IconPicture(kMark, kPanel);
    FolderGlyph(back, Box{0, 0, kMark}, true);
    Add(out, "browser_folder_up.bmp", "device browser: the folder above", std::move(back));
}

}  // namespace

Picture LiveViewPlaceholder(int w, int h) {
    Picture p(w, h);
    VerticalGradient(p, 0, 0, w, h, Rgb{28, 38, 52}, Rgb{10, 14, 20});
    // A quarter of the shorter side, so the camera fits wide and tall outputs alike, but at least
    // 20 pixels, below which the glyph's units would merge.
    const int size = std::max(20, std::min(w, h) / 4);
    // Centred across, but raised by a quarter of its size to make room for the words. For 1280 x
    // 720 the size is 180, and the box starts at (550, 225).
    const Box b{(w - size) / 2, (h - size) / 2 - size / 4, size, Rgb{20, 28, 38}};
    CameraGlyph(p, b, kDimInk);
    // Lettering grows with the camera: size 180 gives scale 4, and anything under 80 stays at 1.
    const int scale = std::max(1, size / 40);
    const char* label = "LIVE VIDEO";
    // Placed an eighth of the camera's size below its box: for 1280 x 720 that is 225 + 180 + 22 =
    // 427. The width is measured at the same scale as the drawing, or the words would be off
    // centre.
    Text(p, (w - TextWidth(label, scale)) / 2, b.y + size + size / 8, label, scale, kDimInk);
    return p;
}

void AddLiveViewPictures(std::vector<ResourceFile>& out) {
    // The three groups share nothing but out, so none depends on another; their order decides only
    // the order in which pictures are added.
    AddPopupIcons(out);
    AddMenuButtons(out);
    AddListMarks(out);
}

}  // namespace iconart
