// Text family: system fonts, logical fonts, charsets and text output.
#pragma once

#include <cstdint>

#include "common.h"

// The size of system font slot 0..8.
int GetSysFontHeight(int slot);

// Clears entries 128..255 of the character-width caches of both outputs; 1.
int InitTextBitmapBuffer();
// Measures characters 0..255 (all != 0) or 128..255 into the width caches
// with the text fonts of both outputs; 1.
int InitTTFFontWidth(int all);

// ---- Logical fonts (seam) ---------------------------------------------------
// The font subsystem brings the logical fonts and makes the system fonts
// from the configuration. Until then every system font slot is NULL, and this
// record carries the fields, in order, that device contexts read: they select
// fonts and build their text tables from the weight bits.

struct DevFont;

inline constexpr uint32_t FS_WEIGHT_BOOK = 0x04;   // weights "k" and "d": alpha ramp
inline constexpr uint32_t FS_WEIGHT_LIGHT = 0x10;  // weight "l": three key colours

struct LogFont {
    char type[16];
    char family[16];
    char charset[16];
    uint32_t style;
    int32_t size;
    int32_t rotation;
    uint16_t mbc_scale;
    uint16_t sbc_scale;
    DevFont* sbc_devfont;
    DevFont* mbc_devfont;
};

inline constexpr int SYS_LOGFONT_COUNT = 9;
// Slot 0 the single-byte default, 1 the font of a DC that selects none,
// 4 the main output's text, 6 the second output's text.
extern LogFont* g_SysLogFont[SYS_LOGFONT_COUNT];
