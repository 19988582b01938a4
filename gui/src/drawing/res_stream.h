// Bounded reading of icon and cursor files: a read/write stream over a file
// or a memory block whose size is known, read field by field with every
// offset and block checked against that size, so that no size or offset a
// file holds can make a reader read past its end. Little-endian fields.
// No state beyond the object; one thread at a time.
#pragma once

#include <cstdint>
#include <cstdio>

#include "graphics.h"

class ResourceStream {
public:
    // The `size` bytes at mem (a negative size counts as 0).
    ResourceStream(const void* mem, int size) {
        VURO_InitMemRW(&mem_, const_cast<void*>(mem), size);
        stream_ = &mem_;
        size_ = size > 0 ? size : 0;
    }
    // The file opened with "rb"; not ok() when it cannot be opened or measured.
    explicit ResourceStream(const char* fileName) {
        std::FILE* fp = fileName ? std::fopen(fileName, "rb") : nullptr;
        if (!fp) return;
        stream_ = VURO_RWFromFP(fp, 1);
        if (!stream_) {
            std::fclose(fp);
            return;
        }
        const int32_t end = stream_->seek(stream_, 0, SEEK_END);
        size_ = end > 0 ? end : 0;
        if (end < 0 || stream_->seek(stream_, 0, SEEK_SET) != 0) size_ = -1;
    }
    ~ResourceStream() {
        if (stream_) stream_->close(stream_);
    }
    ResourceStream(const ResourceStream&) = delete;
    ResourceStream& operator=(const ResourceStream&) = delete;

    bool ok() const { return stream_ != nullptr && size_ >= 0; }
    int64_t size() const { return size_; }
    int64_t Remaining() const { return ok() ? size_ - pos_ : 0; }

    // false when the offset lies past the end.
    bool Seek(int64_t offset) {
        if (!ok() || offset < 0 || offset > size_) return false;
        if (stream_->seek(stream_, static_cast<int32_t>(offset), SEEK_SET) != offset) return false;
        pos_ = offset;
        return true;
    }
    bool Skip(int64_t n) { return n >= 0 && Seek(pos_ + n); }
    // Exactly n bytes, or false.
    bool Read(void* dst, int64_t n) {
        if (!ok() || n < 0 || n > Remaining()) return false;
        if (n == 0) return true;
        if (stream_->read(stream_, dst, 1, static_cast<int32_t>(n)) != n) return false;
        pos_ += n;
        return true;
    }
    bool U8(uint8_t* v) { return Read(v, 1); }
    bool U16(uint16_t* v) {
        uint8_t b[2];
        if (!Read(b, 2)) return false;
        *v = static_cast<uint16_t>(b[0] | b[1] << 8);
        return true;
    }
    bool U32(uint32_t* v) {
        uint8_t b[4];
        if (!Read(b, 4)) return false;
        *v = b[0] | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
             static_cast<uint32_t>(b[3]) << 24;
        return true;
    }

private:
    ReadWriteStream mem_{};
    ReadWriteStream* stream_ = nullptr;
    int64_t size_ = 0;
    int64_t pos_ = 0;
};
