// Screenshots of the host window taken by the X server's own tool (xwd, from
// x11-apps), for the tests that run on a real X server (xvfb-run with
// SDL_VIDEODRIVER=x11) and compare what the window shows with the frame
// buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct XwdImage {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row after row
};

// A true-colour ZPixmap dump of 24 or 32 bits a pixel; false for anything
// else or a short file.
bool ParseXwd(const std::string& bytes, XwdImage* image);

// Runs the xwd program on the window "SvtGUI", keeps the dump at path and
// reads it; false when the program fails or the dump is not readable.
bool XwdScreenshot(const char* xwd, const std::string& path, XwdImage* image);

// The pixels of the window's top-left width x height that differ from
// expected (0xRRGGBB, width pixels a row); the first one's place in *x, *y.
int CountMismatches(const XwdImage& shot, const std::vector<uint32_t>& expected, int width, int height,
                    int* x, int* y);

// Adds a failure unless a screenshot of the window "SvtGUI" shows the frame
// buffer's 1024 x 768 pixels exactly, once the window thread has sent what
// was drawn and the X server has shown it (retried for a few seconds). With
// SVT_SHOT_DIR set, the screenshot and the frame are kept there as
// <name>.png and <name>_frame.png. For tests under xvfb-run with
// SDL_VIDEODRIVER=x11; xwd is the path of the xwd program.
void ExpectWindowShowsFrame(const char* xwd, const std::string& name);
