// The scan code of a character typed on the US PC keyboard, as the host
// window records it: digits, lower-case letters, '.', ',', '-', space,
// Backspace ('\b'), Tab ('\t'), Enter ('\n'); 0 for any other character.
#pragma once

#include <cstring>

inline int ScancodeOf(char c) {
    static const char kRows[][11] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int kFirst[] = {2, 16, 30, 44};
    if (c == '\0') return 0;
    for (int r = 0; r < 4; ++r)
        if (const char* at = std::strchr(kRows[r], c)) return kFirst[r] + static_cast<int>(at - kRows[r]);
    switch (c) {
    case '-': return 12;
    case '\b': return 14;
    case '\t': return 15;
    case '\n': return 28;
    case ',': return 51;
    case '.': return 52;
    case ' ': return 57;
    default: return 0;
    }
}
