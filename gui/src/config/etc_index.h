// Hashed lookup of names (section names, keys) in the arrays of a loaded
// configuration object. An index covers positions 0..count-1 of one array
// and answers the first position whose name equals a given one, exactly as
// a scan with strcmp from the front would. The loader builds it and the
// object's own writers keep it true (names appended at the end are filed,
// an array grown by realloc is followed, a name changed in place rebuilds
// it); a lookup only reads it, and scans the array instead when the index
// does not cover it as it is (none made, memory ran out, or the array was
// changed behind the operations' back).
#pragma once

#include <cstdint>

struct EtcNameIndex;

namespace etc {

// The name at position i of the array at base; NULL for a position with no
// name (a removed section), which is never found.
using NameAt = const char* (*)(const void* base, int32_t i);

// Brings *index up to date with the array: files the positions appended
// since, or builds it anew for another array or a shorter count. False
// when memory runs out; *index is then NULL and lookups scan.
bool IndexNames(EtcNameIndex** index, const void* base, int32_t count, NameAt nameAt);

// The first position below count whose name equals name, or -1.
int32_t FindName(const EtcNameIndex* index, const void* base, int32_t count, NameAt nameAt, const char* name);

// The array was moved (grown by realloc) with its names in place.
void MoveIndex(EtcNameIndex* index, const void* to);

// Frees the index and leaves *index NULL.
void DropIndex(EtcNameIndex** index);

// The hash the index files a name under (32-bit FNV-1a of its bytes up to
// the terminator).
uint32_t NameHash(const char* name);

}  // namespace etc
