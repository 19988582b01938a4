// Our icons and mouse cursors: the pictures, drawn by small programs in
// icon_pictures.cpp, and the writers of the .ico and .cur files that the
// window system reads them from. The generator (gen_icons.cpp) and the test
// that keeps res/ in step with it (tests/config/icon_resources_test.cpp) link
// the same code, so a committed file is exactly what the generator writes.
//
// The files keep to what the window system's readers accept:
// - .ico: type 1; every image 16 or 32 pixels square at 1, 4 or 8 bits per
//   pixel with a colour table of 1 << bits entries; image 0 is the large
//   icon (32 x 32), image 1 the small one (16 x 16).
// - .cur: type 2, one 32 x 32 image at 1 or 4 bits per pixel with its hot
//   spot; the image size in the information header counts the XOR image and
//   the AND mask exactly, so the mask is the last 128 bytes of the data. A
//   4-bit cursor is drawn in the window system's default 16 colours whatever
//   its colour table says, so its table holds those colours.
// Rows are stored bottom row first and padded to 4 bytes; an AND bit of 1
// leaves the screen, and a pixel left transparent has XOR value 0 (black).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace iconart {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A picture as the file formats store it: a colour and a covered flag per
// pixel, top row first. An uncovered pixel shows the screen beneath.
struct Picture {
    Picture() = default;
    Picture(int width, int height);

    int w = 0;
    int h = 0;
    std::vector<Rgb> colour;
    std::vector<std::uint8_t> covered;

    bool Covered(int x, int y) const;
    Rgb At(int x, int y) const;
    // Covers (x, y) with a colour; points outside the picture are ignored.
    void Set(int x, int y, Rgb c);
};

// The colours of 4-bit pictures without a colour table of their own; 4-bit
// cursors are shown in them.
extern const Rgb kDefaultPalette16[16];

// A picture that breaks a rule of the file format it is written in.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct IconImage {
    const Picture* picture;
    int bitsPerPixel;  // 1, 4 or 8
};

// An .ico file holding the images in the order given. Colour tables are
// built from the colours each picture uses, black first (a transparent
// pixel's XOR value); FormatError when a picture is not 16 or 32 pixels
// square or uses more colours than its depth holds.
std::vector<std::uint8_t> WriteIco(std::span<const IconImage> images);

// A .cur file of one 32 x 32 picture with its hot spot. At 1 bit per pixel
// every covered pixel must be black or white, at 4 bits one of the default
// 16 colours; FormatError otherwise.
std::vector<std::uint8_t> WriteCur(const Picture& picture, int hotX, int hotY, int bitsPerPixel);

// One file of res/.
struct ResourceFile {
    std::string path;  // below res/, e.g. "cursor/arrow.cur"
    std::string role;  // what the window system shows it for
    std::vector<std::uint8_t> bytes;
    // What the file was written from: the images in file order, and for a
    // cursor its hot spot (-1, -1 for an icon).
    std::vector<Picture> images;
    int hotX = -1;
    int hotY = -1;
};

// Every icon and cursor file, in the order of the configuration keys
// (icon0..icon4, then cursor0..cursor10), then the bitmaps of res/bmp/
// (bitmap_files.h).
std::vector<ResourceFile> BuildResourceFiles();

// Writes every file below `resDir` (making the icon/, cursor/ and bmp/ folders);
// each file is written beside its target and renamed over it. Throws
// std::filesystem::filesystem_error or std::runtime_error on failure.
void WriteResourceFiles(const std::filesystem::path& resDir);

}  // namespace iconart
