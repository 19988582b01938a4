// Read/write streams over standard-library files and memory blocks, and the
// byte-order readers and writers over them. A stream belongs to one caller at a
// time; nothing here is shared, so there is no lock.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics.h"

namespace {

// The operands are promoted to int, so the shift keeps bits above 16 and the cast drops them:
// 0x1234 gives 0x123400 | 0x12, cut to 0x3412.
uint16_t Swap16(uint16_t v) { return static_cast<uint16_t>((v << 8) | (v >> 8)); }

uint32_t Swap32(uint32_t v) {
    return (v << 24) | ((v << 8) & 0x00FF0000u) | ((v >> 8) & 0x0000FF00u) | (v >> 24);
}

uint64_t Swap64(uint64_t v) {
    uint32_t lo = static_cast<uint32_t>(v);
    uint32_t hi = static_cast<uint32_t>(v >> 32);
    // Each half is reversed on its own and the halves change places, so the low word's bytes end
    // up on top.
    return (static_cast<uint64_t>(Swap32(lo)) << 32) | Swap32(hi);
}

// The byte order of this platform is little-endian; these say so in one place.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "streams assume a little-endian host");

// --- file streams -----------------------------------------------------------

int32_t FileSeek(ReadWriteStream* s, int32_t offset, int32_t whence) {
    // Gives the new position from the start of the file. One that does not fit the 32-bit result
    // is reported as -1, although fseek has moved the file by then.
    if (std::fseek(s->file.fp, offset, whence) != 0) return -1;
    long pos = std::ftell(s->file.fp);
    if (pos < 0 || pos > INT32_MAX) return -1;
    return static_cast<int32_t>(pos);
}

int32_t FileRead(ReadWriteStream* s, void* ptr, int32_t size, int32_t maxnum) {
    // A negative size or count would become a huge size_t in the casts below, so both are turned
    // away first.
    if (size <= 0 || maxnum <= 0) return 0;
    return static_cast<int32_t>(std::fread(ptr, static_cast<size_t>(size),
                                           static_cast<size_t>(maxnum), s->file.fp));
}

int32_t FileWrite(ReadWriteStream* s, const void* ptr, int32_t size, int32_t num) {
    if (size <= 0 || num <= 0) return 0;
    return static_cast<int32_t>(std::fwrite(ptr, static_cast<size_t>(size),
                                            static_cast<size_t>(num), s->file.fp));
}

// The stream itself is freed whether or not it owns the FILE, so it must not be used after this
// call.
int32_t FileClose(ReadWriteStream* s) {
    if (s->file.autoclose) std::fclose(s->file.fp);
    VURO_FreeRW(s);
    return 0;
}

// feof turns true only after a read has run into the end, whereas MemEof is already true once the
// position reaches it.
int32_t FileEof(ReadWriteStream* s) { return std::feof(s->file.fp); }

// --- memory streams ---------------------------------------------------------

// Positions are kept as distances from base so that no pointer is ever formed
// outside the block.
int32_t MemSeek(ReadWriteStream* s, int32_t offset, int32_t whence) {
    const int64_t length = s->mem.end - s->mem.base;
    int64_t origin;
    switch (whence) {
    case SEEK_SET: origin = 0; break;
    case SEEK_CUR: origin = s->mem.current - s->mem.base; break;
    case SEEK_END: origin = length; break;
    default:
        std::printf("Unknown value for 'whence'\n");
        return -1;
    }
    // The sum is 64-bit, so it cannot overflow before it is clamped. In a 10-byte block, SEEK_END
    // with +5 lands on 10 and SEEK_SET with -3 lands on 0; neither is an error.
    int64_t target = origin + offset;
    if (target < 0) target = 0;
    if (target > length) target = length;
    s->mem.current = s->mem.base + target;
    return static_cast<int32_t>(target);
}

// The number of whole objects of `size` bytes, at most `maxnum`, that fit
// between current and end.
int32_t MemFit(const ReadWriteStream* s, int32_t size, int32_t maxnum) {
    if (size <= 0 || maxnum <= 0) return 0;
    const int64_t avail = s->mem.end - s->mem.current;
    // The division drops a partial object: with 10 bytes left, size 4 and maxnum 5 the result is
    // 2, and the last 2 bytes stay unread.
    const int64_t fit = avail / size;
    return static_cast<int32_t>(fit < maxnum ? fit : maxnum);
}

int32_t MemRead(ReadWriteStream* s, void* ptr, int32_t size, int32_t maxnum) {
    int32_t n = MemFit(s, size, maxnum);
    if (n == 0) return 0;
    size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(size);
    std::memcpy(ptr, s->mem.current, bytes);
    s->mem.current += bytes;
    return n;
}

// The block never grows: what does not fit is left out, and the count returned tells how many
// whole objects were stored.
int32_t MemWrite(ReadWriteStream* s, const void* ptr, int32_t size, int32_t num) {
    int32_t n = MemFit(s, size, num);
    if (n == 0) return 0;
    size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(size);
    std::memcpy(s->mem.current, ptr, bytes);
    s->mem.current += bytes;
    return n;
}

// Frees only the stream; the memory block stays with whoever supplied it.
int32_t MemClose(ReadWriteStream* s) {
    VURO_FreeRW(s);
    return 0;
}

// The stream structure was supplied by the caller of VURO_InitMemRW, so there is nothing to free.
int32_t MemCloseInPlace(ReadWriteStream*) { return 0; }

int32_t MemEof(ReadWriteStream* s) { return s->mem.current >= s->mem.end; }

void SetUpMem(ReadWriteStream* s, void* mem, int size) {
    s->seek = MemSeek;
    s->read = MemRead;
    s->write = MemWrite;
    s->close = MemClose;
    s->eof = MemEof;
    s->type = RWSTREAM_TYPE_MEM;
    uint8_t* base = static_cast<uint8_t*>(mem);
    // No block holds nothing, whatever size comes with it.
    size_t length = size > 0 && base != nullptr ? static_cast<size_t>(size) : 0;
    // A block that would reach past the top of the address space ends there.
    const uintptr_t room = UINTPTR_MAX - reinterpret_cast<uintptr_t>(base);
    if (length > room) length = room;
    // With a null block all three pointers are null, so MemFit finds no room and MemEof is true
    // from the start.
    s->mem.base = base;
    s->mem.current = base;
    s->mem.end = base + length;
}

template <class T>
bool ReadWhole(ReadWriteStream* src, T* value) {
    *value = 0;
    // A file read that stops midway may have filled some of the bytes, so the value is cleared
    // again on failure and callers get 0 rather than a fragment.
    if (src->read(src, value, sizeof(T), 1) == 1) return true;
    *value = 0;
    return false;
}

template <class T>
int WriteWhole(ReadWriteStream* dst, T value) {
    // The whole value is one object, so a partial write counts as 0.
    return dst->write(dst, &value, sizeof(T), 1) == 1 ? 1 : 0;
}

template <class T>
T ReadWholeFromFile(FILE* src) {
    T value = 0;
    if (std::fread(&value, sizeof(T), 1, src) != 1) value = 0;
    return value;
}

template <class T>
int WriteWholeToFile(FILE* dst, T value) {
    return std::fwrite(&value, sizeof(T), 1, dst) == 1 ? 1 : 0;
}

}  // namespace

ReadWriteStream* VURO_AllocRW(void) {
    // The zeroed memory leaves the function pointers null until one of the set-up functions fills
    // them.
    auto* area = static_cast<ReadWriteStream*>(std::calloc(1, sizeof(ReadWriteStream)));
    if (!area) std::fprintf(stderr, "Out of memory");
    return area;
}

void VURO_FreeRW(ReadWriteStream* area) { std::free(area); }

// On failure fp is left open even with autoclose set, so the caller still has to close it.
ReadWriteStream* VURO_RWFromFP(FILE* fp, int autoclose) {
    if (!fp) return nullptr;
    ReadWriteStream* s = VURO_AllocRW();
    if (!s) return nullptr;
    s->seek = FileSeek;
    s->read = FileRead;
    s->write = FileWrite;
    s->close = FileClose;
    s->eof = FileEof;
    s->type = RWSTREAM_TYPE_FILE;
    s->file.autoclose = autoclose;
    s->file.fp = fp;
    return s;
}

ReadWriteStream* VURO_RWFromFile(const char* file, const char* mode) {
    FILE* fp = (file && mode) ? std::fopen(file, mode) : nullptr;
    if (!fp) {
        std::printf("Couldn't open %s\n", file ? file : "(null)");
        return nullptr;
    }
    // The FILE was opened here and nobody else holds it, so the stream must close it.
    ReadWriteStream* s = VURO_RWFromFP(fp, 1);
    if (!s) std::fclose(fp);
    return s;
}

ReadWriteStream* VURO_RWFromMem(void* mem, int size) {
    ReadWriteStream* s = VURO_AllocRW();
    if (!s) return nullptr;
    SetUpMem(s, mem, size);
    return s;
}

void VURO_InitMemRW(ReadWriteStream* area, void* mem, int size) {
    SetUpMem(area, mem, size);
    // Must follow SetUpMem, which installs MemClose; that would pass the caller's own structure to
    // free.
    area->close = MemCloseInPlace;
}

int VURO_RWgetc(ReadWriteStream* area) {
    uint8_t byte = 0;
    if (area->read(area, &byte, 1, 1) != 1) return -1;
    // The byte is unsigned, so 0xFF comes back as 255 and cannot be mistaken for the -1 of a
    // failed read.
    return byte;
}

// A failed read gives 0, the same as a stored zero; the readers below share this.
uint16_t ReadLE16(ReadWriteStream* src) {
    uint16_t v;
    ReadWhole(src, &v);
    return v;
}

uint16_t ReadBE16(ReadWriteStream* src) {
    uint16_t v;
    ReadWhole(src, &v);
    // The bytes 12 34 load as 0x3412 on this host and swap to 0x1234. The 0 of a failed read is
    // unchanged by the swap.
    return Swap16(v);
}

uint32_t ReadLE32(ReadWriteStream* src) {
    uint32_t v;
    ReadWhole(src, &v);
    return v;
}

uint32_t ReadBE32(ReadWriteStream* src) {
    uint32_t v;
    ReadWhole(src, &v);
    return Swap32(v);
}

uint64_t ReadLE64(ReadWriteStream* src) {
    uint64_t v;
    ReadWhole(src, &v);
    return v;
}

uint64_t ReadBE64(ReadWriteStream* src) {
    uint64_t v;
    ReadWhole(src, &v);
    return Swap64(v);
}

int WriteLE16(ReadWriteStream* dst, uint16_t value) { return WriteWhole(dst, value); }
// The value is swapped before it is stored, so its most significant byte goes out first.
int WriteBE16(ReadWriteStream* dst, uint16_t value) { return WriteWhole(dst, Swap16(value)); }
int WriteLE32(ReadWriteStream* dst, uint32_t value) { return WriteWhole(dst, value); }
int WriteBE32(ReadWriteStream* dst, uint32_t value) { return WriteWhole(dst, Swap32(value)); }
int WriteLE64(ReadWriteStream* dst, uint64_t value) { return WriteWhole(dst, value); }
int WriteBE64(ReadWriteStream* dst, uint64_t value) { return WriteWhole(dst, Swap64(value)); }

// These four work on a FILE directly, without a stream, but keep the same results: 0 for a failed
// read, and 1 or 0 for a write.
uint16_t ReadLE16FromFile(FILE* src) { return ReadWholeFromFile<uint16_t>(src); }
uint32_t ReadLE32FromFile(FILE* src) { return ReadWholeFromFile<uint32_t>(src); }
int WriteLE16ToFile(FILE* dst, uint16_t value) { return WriteWholeToFile(dst, value); }
int WriteLE32ToFile(FILE* dst, uint32_t value) { return WriteWholeToFile(dst, value); }
