// Types shared by every family of the window system's interface and by the
// application: integer words, message parameters, handles, rectangles and
// palette colours.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;

// Message parameters, procedure results and window additional data carry
// pointers on this platform, so they are pointer-sized.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uintptr_t DWORD_PTR;

// A window handle points to a window record; 0 and HWND_INVALID mean no window.
struct WindowRecord;
typedef WindowRecord* HWND;
#define HWND_INVALID (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))

// A device-context handle points to a device context; 0 is the screen DC.
struct DeviceContext;
typedef DeviceContext* HDC;
#define HDC_SCREEN (static_cast<HDC>(nullptr))

// A value in the pixel format of the surface it is drawn on.
typedef uint32_t Pixel;

// {left, top, right, bottom}: covers left <= x < right, top <= y < bottom.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct Point {
    int32_t x;
    int32_t y;
};

// One palette colour, 8 bits a channel.
struct RGBEntry {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};
