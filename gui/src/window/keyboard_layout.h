// Keyboard layouts as key translation reads them: key maps chosen by the
// modifiers, the function-key strings and the accent table.
#pragma once

#include <cstdint>

// Key-map entries at or above this carry a type (high byte - 0xF0) and a
// value (low byte); lower ones are character codes.
inline constexpr uint16_t KEY_ENTRY_TYPED = 0xF000;
inline constexpr int KEY_MAP_SIZE = 128;  // entries of a map, by scancode
inline constexpr int KEY_MAP_COUNT = 256;
inline constexpr int FUNCTION_STRING_COUNT = 256;

enum KeyType : uint8_t {
    KT_CHARACTER = 0,
    KT_FUNCTION = 1,
    KT_SPECIAL = 2,
    KT_KEYPAD = 3,
    KT_DEAD = 4,
    KT_CONSOLE = 5,
    KT_CURSOR = 6,
    KT_MODIFIER = 7,
    KT_META = 8,
    KT_NUMERIC = 9,
    KT_LOCK = 10,
    KT_LETTER = 11,
    KT_STICKY = 12,
    KT_DEAD2 = 13,
};

struct AccentEntry {
    uint8_t accent;  // pending accent (or first character of a composition)
    uint8_t base;    // character typed next
    uint8_t result;  // ISO 8859-1
};

struct KeyboardLayout {
    const uint16_t* const* keyMaps;      // KEY_MAP_COUNT maps of KEY_MAP_SIZE entries, NULL: none
    const AccentEntry* accents;
    int accentCount;
    const char* const* functionStrings;  // FUNCTION_STRING_COUNT, NULL: none
};

using KeyboardLayoutInit = void (*)(KeyboardLayout* layout);

// The init of the layout of that name, NULL for a name the table lacks. The
// table has one row, "default".
KeyboardLayoutInit FindKeyboardLayout(const char* name);
