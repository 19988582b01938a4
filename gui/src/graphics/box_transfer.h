// The five per-pixel loops that put a clipped box of a bitmap onto a
// surface: colour key, whole-bitmap alpha and per-pixel alpha, alone or
// keyed. dst and src point at the box's first pixel; w and h are at least 1.
// Each returns 0, or -1 with nothing drawn for pixel sizes it cannot blend
// (one byte; PutBoxColorKey copies bytes there).
#pragma once

#include <cstdint>

#include "gdi.h"
#include "graphics.h"

int PutBoxAlphaChannel(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int h,
                       const Bitmap* bitmap);
int PutBoxAlphaChannelKey(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int h,
                          const Bitmap* bitmap);
int PutBoxAlphaValue(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int h,
                     const Bitmap* bitmap);
int PutBoxAlphaValueKey(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int h,
                        const Bitmap* bitmap);
int PutBoxColorKey(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int h,
                   const Bitmap* bitmap);
