// Our stock and system bitmaps (res/bmp/*.bmp): the pictures of caption
// bars, frame corners, buttons, check boxes, arrows, the soft keyboard's
// faces and the input-mode marks that [bitmapinfo] of both configuration
// files names, drawn by small programs in bitmap_pictures.cpp and written as
// uncompressed 8-bit BMP files with the picture's own colour table (rows
// bottom first, padded to 4 bytes), which the window system's BMP reader
// takes as they are.
//
// A picture drawn with a colour key keeps the key colour, magenta, in the
// places that must not be drawn, and in its pixel (0, 0): the stock pictures
// get their key from the position the control names, the layout's named
// pictures from that pixel when it holds magenta.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "icon_files.h"

namespace iconart {

inline constexpr Rgb kKeyColour{255, 0, 255};

// A .bmp file of the picture; every pixel must be covered, with at most 256
// colours.
std::vector<std::uint8_t> WriteBmp(const Picture& picture);

// One key of a soft keyboard's face: its box in the picture (the
// configuration's key box: x, y, width; every key is `h` high) and its label.
struct KeyBox {
    const char* key;    // the configuration key without "_x", "_y", "_w"
    const char* label;
    int x, y, w;
};

struct KeyboardFace {
    const char* section;  // "chskb_metrics" or "nuskb_metrics"
    int w, h;             // the picture
    int keyH;             // char_h
    std::span<const KeyBox> keys;
};

// The faces of the full and the numeric soft keyboard on the main output
// (cvbs false) and on the second output.
KeyboardFace FullKeyboard(bool cvbs);
KeyboardFace NumericKeyboard(bool cvbs);

// Every bitmap file, path below res/ ("bmp/..."), with its picture as the
// one image.
std::vector<ResourceFile> BuildBitmapFiles();

// The pictures of the tool bar tests, path "toolbar/...": 24 x 24 buttons
// "<play|stop|record>_<normal|hot|pressed>.bmp" and "strip.bmp", 16 x 16
// cells of the same three marks (rows) in four looks (columns: normal, hot,
// pressed, disabled). The tests write them where they load them from; they
// are not resources of the program.
std::vector<ResourceFile> BuildToolbarPictures();

}  // namespace iconart
