// Writes a surface (the frame buffer or any other) to an image file, for
// failing tests and for looking at the screen: binary PPM ("P6") or PNG,
// chosen by the path's extension (".png", anything else PPM). Pixels are
// read through the surface's own format, so 8-, 16-, 24- and 32-bit surfaces
// all come out as 8-bit RGB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Surface;

// The surface's pixels as 0xRRGGBB, row after row; empty for a surface
// without pixels.
std::vector<uint32_t> SurfaceToRgb(const Surface* surface);

// What the host window shows, 1024 x 768 as 0xRRGGBB: the screen surface, or
// while the window shows the second output's frame, that frame at the top
// left on black. Empty without a screen.
std::vector<uint32_t> ShownFrameToRgb();
// One pixel of it (0 outside).
uint32_t ShownFramePixel(int x, int y);

// False when the surface has no pixels or the file cannot be written.
bool WriteSurfaceImage(const Surface* surface, const std::string& path);
// The same for w x h pixels of 0xRRGGBB.
bool WriteRgbImage(const std::vector<uint32_t>& rgb, int w, int h, const std::string& path);

// Writes the frame shown to $SVT_FRAME_DIR/<name>.png when that variable
// names a directory and there is a screen, and returns the path, else "".
std::string DumpScreenForTest(const std::string& name);

// Makes every test that fails while a screen exists write it with
// DumpScreenForTest as "<suite>.<test>" at its first failed assertion. The
// test programs' main calls it.
void DumpFramesOfFailingTests();
