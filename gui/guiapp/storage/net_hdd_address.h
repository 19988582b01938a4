// The one conversion between an address typed as dotted text and the
// network-disk entry's 4-byte address (first octet in the high byte, as
// every address word of the engine's records), and the checks of a network
// disk's path. No state.
#pragma once

#include <cstddef>
#include <cstdint>

// A dotted quad of four fields 0..255 into *out: 1; anything else (also the
// six-field form the address field accepts) 0, *out untouched.
int ParseNetHddAddress(const char* text, uint32_t* out);
// The dotted text of an address into out (size bytes); "" for 0.0.0.0.
void FormatNetHddAddress(uint32_t address, char* out, size_t size);

// Longest path the entry keeps with its end: 127 bytes.
inline constexpr size_t NET_HDD_PATH_MAX = 127;
// 1 for a path that may reach the engine: 1..127 bytes, no control
// character, no ".." component; else 0.
int IsSafeNetHddPath(const char* path);
