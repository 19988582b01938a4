// Per-call scratch arrays of the generators: small sizes live in the object
// (on the caller's stack), larger ones come zero-filled from the general
// heap. The allocation can fail; callers test ok() and report it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <type_traits>

template <class T, size_t N>
class ScratchArray {
    static_assert(std::is_trivial_v<T>, "scratch elements are plain records");

public:
    explicit ScratchArray(size_t count) : count_(count) {
        if (count > N) heap_.reset(static_cast<T*>(std::calloc(count, sizeof(T))));
    }
    bool ok() const { return count_ <= N || heap_ != nullptr; }
    size_t size() const { return count_; }
    T* data() { return count_ <= N ? local_ : heap_.get(); }
    T& operator[](size_t i) { return data()[i]; }

private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    size_t count_;
    T local_[N];
    std::unique_ptr<T, Free> heap_;
};
