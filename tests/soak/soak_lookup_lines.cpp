// The layout lookups that failed during a run, and input that did not get
// its turn. The layout database prints one line on standard error for each
// failed lookup ("4There is no control named ...", "Error Section Name :
// ...", ...): a screen that looks up what its layout does not hold shows
// another control's caption and rectangle, or none. The desktop prints one
// when input waited past its limit for a screen that never got to it. For
// the run, the process's standard error stream is one of the soak's own that
// hands every byte on to file descriptor 2 at once and keeps those lines.
// The sanitizers write to the descriptor themselves and are not delayed.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "soak.h"

namespace {

// The failure lines of the layout lookups, as the layout database prints
// them: a place number and "There is no ...", the second output's lookup of
// a window it has no layout for, and a layout constant out of range.
bool IsLookupFailure(std::string_view line) {
    if (line.starts_with("Error Section Name") || line.starts_with("Error index of global value defines!"))
        return true;
    size_t digits = 0;
    while (digits < line.size() && digits < 2 && line[digits] >= '0' && line[digits] <= '9') ++digits;
    return digits > 0 && line.substr(digits).starts_with("There is no ");
}

// The desktop's lines for input that did not get its turn: a screen that
// held the keys and clicks after it past the limit, or a burst beyond what
// the desktop holds. No run of the soak may make either.
bool IsInputTurnFailure(std::string_view line) {
    return line.starts_with("DESKTOP: ") &&
           (line.find(" input events waited ") != std::string_view::npos ||
            line.find(" input dropped") != std::string_view::npos);
}

}  // namespace

SoakLookupLines::SoakLookupLines(const SoakJournal& journal) : journal_(journal) {
    const cookie_io_functions_t io = {nullptr, &SoakLookupLines::Write, nullptr, nullptr};
    stream_ = fopencookie(this, "w", io);
    if (!stream_) return;
    std::fflush(stderr);
    setvbuf(stream_, nullptr, _IOLBF, 4096);
    saved_ = stderr;
    stderr = stream_;
}

SoakLookupLines::~SoakLookupLines() {
    if (!stream_) return;
    std::fflush(stream_);
    stderr = saved_;
    std::fclose(stream_);
}

ssize_t SoakLookupLines::Write(void* cookie, const char* data, size_t size) {
    auto* self = static_cast<SoakLookupLines*>(cookie);
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(STDERR_FILENO, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    self->Scan(std::string_view(data, size));
    return static_cast<ssize_t>(size);
}

void SoakLookupLines::Scan(std::string_view text) {
    std::lock_guard hold(lock_);
    for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
        pending_.append(text.substr(0, end));
        if (IsLookupFailure(pending_) || IsInputTurnFailure(pending_)) {
            Seen& seen = seen_[pending_];
            if (seen.count++ == 0) seen.firstEvent = journal_.Count();
        }
        pending_.clear();
    }
    // A line this long is no lookup's: keep only its start.
    if (pending_.size() < 256) pending_.append(text.substr(0, 256 - pending_.size()));
}

std::map<std::string, SoakLookupLines::Seen> SoakLookupLines::Lines() const {
    std::lock_guard hold(lock_);
    return seen_;
}

bool SoakLookupLines::Report() const {
    const auto lines = Lines();
    if (lines.empty()) return true;
    uint64_t total = 0;
    for (const auto& [line, seen] : lines) total += seen.count;
    std::fprintf(stderr, "soak: %llu layout lookups failed or input waited too long, %zu different lines:\n",
                 static_cast<unsigned long long>(total), lines.size());
    for (const auto& [line, seen] : lines)
        std::fprintf(stderr, "  %llu x %s (first after event %llu)\n", static_cast<unsigned long long>(seen.count),
                     line.c_str(), static_cast<unsigned long long>(seen.firstEvent));
    std::fflush(stderr);
    return false;
}
