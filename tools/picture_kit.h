// The drawing kit of our bitmap pictures: the palette of the look, integer
// drawing primitives, a 5 x 7 letter font for labels, and the step that adds
// a picture to the list of files. Every picture is drawn with these alone, so
// every build writes the same bytes. The look: slate-blue faces with a light
// upper-left and a dark lower-right edge, orange for what is highlighted,
// green for what is on.
//
// The screens' pictures live in tools/pictures/, one file per screen family,
// each adding its files through one function that screen_pictures.cpp calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bitmap_files.h"

namespace iconart {

inline constexpr Rgb kFace{72, 96, 128};
inline constexpr Rgb kFaceLight{150, 172, 200};
inline constexpr Rgb kFaceDark{24, 32, 48};
inline constexpr Rgb kPanel{40, 60, 80};
inline constexpr Rgb kInk{240, 240, 240};
inline constexpr Rgb kDimInk{120, 130, 140};
inline constexpr Rgb kDimFace{60, 66, 74};
inline constexpr Rgb kHot{230, 140, 40};
inline constexpr Rgb kHotLight{250, 200, 120};
inline constexpr Rgb kOn{60, 180, 80};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBoxInk{20, 20, 20};
inline constexpr Rgb kCaptionTop{70, 110, 170};
inline constexpr Rgb kCaptionBottom{30, 50, 90};
inline constexpr Rgb kRed{210, 40, 40};
inline constexpr Rgb kGreen{40, 170, 60};
inline constexpr Rgb kBlue{50, 90, 210};

void Fill(Picture& p, int x, int y, int w, int h, Rgb c);
void Outline(Picture& p, int x, int y, int w, int h, Rgb c);
// A raised (or, pressed, sunken) face with one-pixel edges.
void Bevel(Picture& p, int x, int y, int w, int h, Rgb face, bool pressed = false);
// a + (b - a) * num / den, per channel.
Rgb Mix(Rgb a, Rgb b, int num, int den);
void VerticalGradient(Picture& p, int x, int y, int w, int h, Rgb top, Rgb bottom);

enum class Dir { Up, Down, Left, Right };
// An arrow head centred in the box, rows of 2d + 1 pixels.
void Arrow(Picture& p, int x, int y, int w, int h, Dir d, Rgb c);
// A disc of radius r2x half pixels centred in the size x size box.
void Disc(Picture& p, int x, int y, int size, int r2x, Rgb c);
void CheckTick(Picture& p, int x, int y, int size, Rgb c);

// Labels in the 5 x 7 letter font (digits, capitals, a, b and . , + -),
// scaled by an integer; letters it lacks leave a gap.
int TextWidth(std::string_view text, int scale);
void Text(Picture& p, int x, int y, std::string_view text, int scale, Rgb c);
// The label centred in the box, at twice the size when it fits.
void CentredText(Picture& p, int x, int y, int w, int h, std::string_view text, Rgb c);
// The four corner pixels in the key colour: rounded to the eye.
void KeyCorners(Picture& p);

// Appends the picture as "bmp/<file>", written as a BMP file.
void Add(std::vector<ResourceFile>& out, const std::string& file, const char* role, Picture p);

// The screens' pictures (tools/pictures/*.cpp), added after the window
// system's own.
void AddScreenPictures(std::vector<ResourceFile>& out);

}  // namespace iconart
