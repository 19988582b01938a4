// The small wrappers of the host's clock, sleep and file reading that the
// window manager and the input method use.
#include <cerrno>
#include <cstring>
#include <ctime>

#include "window.h"

namespace {

inline constexpr size_t READ_PIECE = 1024;

}  // namespace

void SleepMs(unsigned int milliseconds) {
    timespec left{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

time_t GetTimeNow(time_t* now) { return std::time(now); }

time_t MakeTimeFromTm(struct tm* tm) { return tm ? std::mktime(tm) : static_cast<time_t>(-1); }

struct tm* ConvertToLocalTime(const time_t* time) {
    // Each thread converts into its own buffer: the shared one of the
    // standard call would be overwritten by another thread's conversion.
    thread_local struct tm buffer;
    if (!time || !localtime_r(time, &buffer)) return nullptr;
    return &buffer;
}

int GetTimeOfDay(TimeOfDay* out, void* /*unused*/) {
    if (!out) return 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local{};
    localtime_r(&now.tv_sec, &local);
    local.tm_isdst = -1;
    out->seconds = static_cast<long>(std::mktime(&local));
    out->microseconds = (now.tv_nsec / 1000000L) * 1000L;
    return 0;
}

size_t ReadFileChunked(void* buffer, size_t size, size_t count, FILE* file) {
    if (!buffer || !file || size == 0 || count == 0 || count > SIZE_MAX / size) return 0;
    const size_t total = size * count;
    auto* bytes = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < total) {
        const size_t piece = total - done < READ_PIECE ? total - done : READ_PIECE;
        const size_t got = std::fread(bytes + done, 1, piece, file);
        done += got;
        if (got < piece) break;
    }
    return done / size;
}

int DeletePath(const char* /*path*/) { return 1; }
