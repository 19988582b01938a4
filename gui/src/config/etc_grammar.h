// The line grammar of configuration files, shared by the loader, the
// per-lookup reader and the rewriters so that all of them see the same
// sections, keys and values in a file.
//
// A line ends at a line feed, a carriage return, a CR LF pair or a zero
// byte, so files with CR LF line ends read the same as others. A line
// has no length limit: splitting a long line would turn its tail into keys
// or headers of its own.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace etc {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }

enum class LineKind { Blank, Comment, Header, Key };

// One classified line. For a header, name is the section name; for a key
// line, name is the key (without trailing blanks) and value the text after
// the first "=", exactly as written.
struct Line {
    LineKind kind = LineKind::Blank;
    std::string_view name;
    std::string_view value;
};

// The position of the first of three bytes in text, or npos. Each search
// stops where an earlier one found its byte; memchr keeps the byte-by-byte
// work out of the loops of the callers, which run over every line of a file.
inline size_t FirstOf(std::string_view text, char a, char b, char c) {
    if (text.empty()) return std::string_view::npos;
    size_t end = text.size();
    for (const char x : {a, b, c})
        if (const void* hit = std::memchr(text.data(), x, end)) end = static_cast<const char*>(hit) - text.data();
    return end == text.size() ? std::string_view::npos : end;
}

inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

inline Line ParseLine(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    Line line;
    if (text.empty()) return line;
    if (text.front() == ';' || text.front() == '#') {
        line.kind = LineKind::Comment;
        return line;
    }
    if (text.front() == '[') {
        text.remove_prefix(1);
        line.kind = LineKind::Header;
        line.name = TrimBlanks(text.substr(0, FirstOf(text, ']', ';', '#')));
        return line;
    }
    const size_t end = FirstOf(text, '=', ';', '#');
    std::string_view key = text.substr(0, end);
    while (!key.empty() && IsBlank(key.back())) key.remove_suffix(1);
    line.kind = LineKind::Key;
    line.name = key;
    if (end != std::string_view::npos && text[end] == '=') line.value = text.substr(end + 1);
    return line;
}

// Walks the lines of a buffer. raw is the line with its line end (none for a
// last line without one), for copying lines unchanged.
class LineCursor {
public:
    explicit LineCursor(std::string_view buffer) : buffer_(buffer) {}

    bool Next(std::string_view& text, std::string_view& raw) {
        if (pos_ >= buffer_.size()) return false;
        const std::string_view rest = buffer_.substr(pos_);
        const size_t length = FirstOf(rest, '\n', '\r', '\0');
        const size_t end = length == std::string_view::npos ? buffer_.size() : pos_ + length;
        text = buffer_.substr(pos_, end - pos_);
        size_t next = end;
        if (end < buffer_.size()) {
            next = end + 1;
            if (buffer_[end] == '\r' && next < buffer_.size() && buffer_[next] == '\n') ++next;
        }
        raw = buffer_.substr(pos_, next - pos_);
        pos_ = next;
        return true;
    }
    size_t Position() const { return pos_; }
    void Seek(size_t pos) { pos_ = pos; }
    std::string_view Rest() const { return buffer_.substr(pos_); }

private:
    std::string_view buffer_;
    size_t pos_ = 0;
};

// Reads the lines of an open stream one at a time, by the same rule as
// LineCursor, so a lookup can stop at the first match.
class StreamLines {
public:
    explicit StreamLines(std::FILE* file) : file_(file) {}

    bool Next(std::string_view& text) {
        line_.clear();
        if (afterCR_) {
            afterCR_ = false;
            if ((pos_ < end_ || Fill()) && chunk_[pos_] == '\n') ++pos_;
        }
        bool any = false;
        for (;;) {
            if (pos_ == end_ && !Fill()) {
                text = line_;
                return any;
            }
            any = true;
            // memchr, not a loop over the bytes: a lookup reads a layout
            // file of some 190 KB from its start.
            const size_t length = FirstOf(std::string_view(chunk_ + pos_, end_ - pos_), '\n', '\r', '\0');
            const size_t stop = length == std::string_view::npos ? end_ : pos_ + length;
            line_.append(chunk_ + pos_, stop - pos_);
            if (stop < end_) {
                afterCR_ = chunk_[stop] == '\r';
                pos_ = stop + 1;
                text = line_;
                return true;
            }
            pos_ = end_;
        }
    }

private:
    bool Fill() {
        pos_ = 0;
        end_ = std::fread(chunk_, 1, sizeof chunk_, file_);
        return end_ > 0;
    }

    std::FILE* file_;
    std::string line_;
    char chunk_[4096];
    size_t pos_ = 0;
    size_t end_ = 0;
    bool afterCR_ = false;  // a line feed right after is part of that line end
};

}  // namespace etc
