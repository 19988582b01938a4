// The menus' pictures: the maintenance menu's five buttons (normal and
// selected: an orange face for the selected one) and the attention picture
// of the small notices, one per output.
#include "../picture_kit.h"

namespace iconart {

namespace {

constexpr int kButton = 64;

using Mark = void (*)(Picture&, Rgb ink);

void Lines(Picture& p, int x, int y, int w, int count, Rgb ink) {
    for (int i = 0; i < count; ++i) Fill(p, x, y + i * 6, w, 2, ink);
}

// An arrow up out of a tray.
void UpdateMark(Picture& p, Rgb ink) {
    Arrow(p, 20, 10, 24, 18, Dir::Up, ink);
    Fill(p, 29, 26, 6, 14, ink);
    Fill(p, 14, 44, 36, 4, ink);
    Fill(p, 14, 36, 4, 10, ink);
    Fill(p, 46, 36, 4, 10, ink);
}

// A page of lines.
void LogMark(Picture& p, Rgb ink) {
    Outline(p, 16, 10, 32, 44, ink);
    Outline(p, 17, 11, 30, 42, ink);
    Lines(p, 22, 18, 20, 6, ink);
}

// A circle of arrows back to the start.
void DefaultMark(Picture& p, Rgb ink) {
    Disc(p, 12, 12, 40, 40, ink);
    Disc(p, 18, 18, 28, 28, kFace);
    Fill(p, 30, 10, 14, 16, kFace);
    Arrow(p, 30, 10, 12, 14, Dir::Left, ink);
}

// A sheet with a cog mark.
void ConfigurationMark(Picture& p, Rgb ink) {
    Outline(p, 14, 10, 36, 44, ink);
    Disc(p, 20, 20, 24, 22, ink);
    Disc(p, 20, 20, 24, 8, kFace);
    Fill(p, 30, 16, 4, 32, ink);
    Fill(p, 16, 30, 32, 4, ink);
    Disc(p, 20, 20, 24, 8, kFace);
}

// The letter of information in a ring.
void InfoMark(Picture& p, Rgb ink) {
    Disc(p, 10, 10, 44, 44, ink);
    Disc(p, 14, 14, 36, 34, kFace);
    Fill(p, 29, 18, 6, 6, ink);
    Fill(p, 29, 27, 6, 18, ink);
    Fill(p, 25, 43, 14, 3, ink);
}

Picture MenuButton(Mark mark, bool selected) {
    Picture p(kButton, kButton);
    Bevel(p, 0, 0, kButton, kButton, selected ? kHot : kFace);
    if (selected) {
        // The marks cut their holes in the plain face colour: keep the face
        // plain under them and edge it orange.
        Fill(p, 3, 3, kButton - 6, kButton - 6, kFace);
    }
    mark(p, selected ? kHotLight : kInk);
    KeyCorners(p);
    return p;
}

// An exclamation mark on an orange disc.
Picture Clue(int size) {
    Picture p(size, size);
    Fill(p, 0, 0, size, size, Rgb{80, 60, 40});  // the dialogs' background
    Disc(p, 0, 0, size, 2 * size - 2, kHot);
    const int bar = size / 8 > 2 ? size / 8 : 2;
    Fill(p, (size - bar) / 2, size / 5, bar, size / 2, kBoxInk);
    Fill(p, (size - bar) / 2, size * 3 / 4, bar, bar, kBoxInk);
    return p;
}

struct MenuPicture {
    const char* name;
    Mark mark;
};

constexpr MenuPicture kMaintain[] = {
    {"update", UpdateMark}, {"log", LogMark}, {"default", DefaultMark},
    {"configuration", ConfigurationMark}, {"info", InfoMark},
};

}  // namespace

void AddMenuPictures(std::vector<ResourceFile>& out) {
    for (const MenuPicture& m : kMaintain) {
        Add(out, std::string(m.name) + ".bmp", "maintenance menu button", MenuButton(m.mark, false));
        Add(out, std::string(m.name) + "_sel.bmp", "maintenance menu button, selected", MenuButton(m.mark, true));
    }
    Add(out, "setpasswd_clue.bmp", "attention picture of the notices", Clue(40));
    Add(out, "setpasswd_clue_cvbs.bmp", "attention picture of the notices, second output", Clue(32));
}

}  // namespace iconart
