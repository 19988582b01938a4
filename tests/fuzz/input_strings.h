// The strings of a fuzz input, taken as FuzzedDataProvider's
// ConsumeRandomLengthString takes them ("\\" is one backslash, a backslash
// before anything else ends the string, at most max bytes), so inputs and
// corpora stay interchangeable with targets that use the provider. The runs
// between backslashes are found with memchr and copied whole: the provider's
// byte-at-a-time loop was an eighth of a layout target's time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzzinput {

class InputStrings {
public:
    InputStrings(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    std::string Take(size_t max) {
        std::string out;
        while (out.size() < max && size_ != 0) {
            if (data_[0] != '\\') {
                const void* hit = std::memchr(data_, '\\', size_);
                size_t n = hit != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(hit) - data_) : size_;
                n = std::min(n, max - out.size());
                out.append(reinterpret_cast<const char*>(data_), n);
                Advance(n);
                continue;
            }
            Advance(1);
            if (size_ == 0) {
                out += '\\';  // a backslash at the very end stands for itself
                break;
            }
            const char next = static_cast<char>(data_[0]);
            Advance(1);
            if (next != '\\') break;
            out += '\\';
        }
        return out;
    }

    std::string Rest() {
        std::string out(reinterpret_cast<const char*>(data_), size_);
        Advance(size_);
        return out;
    }

private:
    void Advance(size_t n) {
        data_ += n;
        size_ -= n;
    }

    const uint8_t* data_;
    size_t size_;
};

}  // namespace fuzzinput
