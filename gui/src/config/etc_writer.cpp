// Rewrites of configuration files: setting one value, removing a section and
// saving a whole object. Every rewrite writes a temporary file made with
// mkstemp in the target's own directory and renames it over the target, so a
// failure at any point leaves the old file whole and no predictable name is
// ever opened. A target that is a symbolic link is resolved first: the file
// it names is replaced, the link stays.
//
// No locks: two writers of one file must not run at the same time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "config.h"
#include "config/etc_grammar.h"

namespace {

std::string DirName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string ResolveTarget(const char* path) {
    char* real = realpath(path, nullptr);
    if (real == nullptr) return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// The mode a newly created file gets: 0666 less the process's umask, read
// without changing it (umask() would race with other threads).
mode_t NewFileMode() {
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    }
    return 0666 & ~mask;
}

void SyncDir(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

enum class Original { Read, Missing, Failed };

// Opens the file for update, as every writer requires of an existing file,
// and reads it whole. Only regular files are rewritten.
Original ReadOriginal(const std::string& target, std::string* text, struct stat* st) {
    const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Original::Missing : Original::Failed;
    Original result = Original::Read;
    if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) result = Original::Failed;
    char chunk[8192];
    while (result == Original::Read) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result = Original::Failed;
        else text->append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    return result;
}

// The new contents of one file: a temporary file beside the target, renamed
// over it by Commit and removed on every other path.
class FileReplacer {
public:
    explicit FileReplacer(std::string target) : target_(std::move(target)) {}
    ~FileReplacer() {
        if (stream_ != nullptr) std::fclose(stream_);
        if (!tmp_.empty() && !committed_) unlink(tmp_.c_str());
    }
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    bool Create() {
        std::string pattern = DirName(target_) + "/.tmp_etc.XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return false;
        tmp_ = name.data();
        stream_ = fdopen(fd, "wb");
        if (stream_ == nullptr) close(fd);
        return stream_ != nullptr;
    }

    void Write(std::string_view bytes) {
        if (!ok_ || bytes.empty()) return;
        if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
            std::printf("errno = %d\n", errno);
            ok_ = false;
        }
        atLineStart_ = etc::IsLineEnd(bytes.back());
    }

    // A line written after a copied last line that had no line end starts a
    // line of its own.
    void EndLine() {
        if (!atLineStart_) Write("\n");
    }

    void WriteKeyLine(std::string_view key, std::string_view value) {
        EndLine();
        std::string line;
        line.reserve(key.size() + value.size() + 2);
        line.append(key).append("=").append(value).append("\n");
        Write(line);
    }

    void WriteHeader(std::string_view prefix, std::string_view name) {
        EndLine();
        std::string line(prefix);
        line.append("[").append(name).append("]\n");
        Write(line);
    }

    // original: the replaced file, whose mode and owner the new one takes.
    int Commit(const struct stat* original) {
        if (!ok_ || std::fflush(stream_) != 0) return ETC_IO_FAILED;
        const int fd = fileno(stream_);
        if (original != nullptr) {
            // Best effort: a process that may not give the file away keeps
            // it as its own.
            if (fchown(fd, original->st_uid, original->st_gid) != 0) {
            }
            fchmod(fd, original->st_mode & 07777);
        } else {
            fchmod(fd, NewFileMode());
        }
        const bool synced = fsync(fd) == 0;
        std::FILE* stream = stream_;
        stream_ = nullptr;
        if (std::fclose(stream) != 0 || !synced) return ETC_IO_FAILED;
        if (rename(tmp_.c_str(), target_.c_str()) != 0) return ETC_IO_FAILED;
        committed_ = true;
        SyncDir(DirName(target_));
        return ETC_OK;
    }

private:
    std::string target_;
    std::string tmp_;
    std::FILE* stream_ = nullptr;
    bool ok_ = true;
    bool atLineStart_ = true;
    bool committed_ = false;
};

bool HasLineEnd(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool HasEdgeBlank(std::string_view s) {
    return !s.empty() && (etc::IsBlank(s.front()) || etc::IsBlank(s.back()));
}

// Names that a reader would parse back to something else are refused: they
// would land the value under another name or add lines to the file.
bool WritableSection(std::string_view s) {
    return !HasLineEnd(s) && s.find_first_of("];#") == std::string_view::npos && !HasEdgeBlank(s);
}

bool WritableKey(std::string_view k) {
    return !k.empty() && k.front() != '[' && !HasLineEnd(k) &&
           k.find_first_of("=;#") == std::string_view::npos && !HasEdgeBlank(k);
}

bool IsHeaderOf(const etc::Line& line, std::string_view section) {
    return line.kind == etc::LineKind::Header && line.name == section;
}

// The section's key lines are written again without comments and empty
// lines; the given key's line is replaced, or appended at the section's end.
void RewriteSection(etc::LineCursor& cursor, FileReplacer& out, std::string_view key,
                    std::string_view value) {
    out.EndLine();
    bool found = false;
    std::string_view text, raw;
    for (;;) {
        const size_t at = cursor.Position();
        if (!cursor.Next(text, raw)) break;
        const etc::Line line = etc::ParseLine(text);
        if (line.kind == etc::LineKind::Header) {
            cursor.Seek(at);
            break;
        }
        if (line.kind != etc::LineKind::Key || line.name.empty()) continue;
        if (line.name == key) {
            found = true;
            break;
        }
        out.WriteKeyLine(line.name, line.value);
    }
    out.WriteKeyLine(key, value);
    if (!found) out.Write("\n");
}

}  // namespace

int SetValueToEtcFile(const char* path, const char* section, const char* key, const char* value) {
    if (path == nullptr || section == nullptr || key == nullptr || value == nullptr)
        return ETC_IO_FAILED;
    if (!WritableSection(section) || !WritableKey(key) || HasLineEnd(value)) return ETC_IO_FAILED;

    const std::string target = ResolveTarget(path);
    FileReplacer out(target);
    if (!out.Create()) return ETC_TMPFILE_FAILED;

    std::string text;
    struct stat st {};
    switch (ReadOriginal(target, &text, &st)) {
    case Original::Missing:
        out.WriteHeader("", section);
        out.WriteKeyLine(key, value);
        return out.Commit(nullptr);
    case Original::Failed:
        return ETC_IO_FAILED;
    case Original::Read:
        break;
    }

    etc::LineCursor cursor(text);
    std::string_view line, raw;
    bool found = false;
    while (!found && cursor.Next(line, raw)) {
        out.Write(raw);
        found = IsHeaderOf(etc::ParseLine(line), section);
    }
    if (found) {
        RewriteSection(cursor, out, key, value);
        out.Write(cursor.Rest());
    } else {
        out.WriteHeader("\n", section);
        out.WriteKeyLine(key, value);
    }
    return out.Commit(&st);
}

int RemoveSectionInEtcFile(const char* path, const char* section) {
    if (path == nullptr || section == nullptr) return ETC_NO_SECTION;
    const std::string target = ResolveTarget(path);
    std::string text;
    struct stat st {};
    if (ReadOriginal(target, &text, &st) != Original::Read) return ETC_NO_SECTION;
    FileReplacer out(target);
    if (!out.Create()) return ETC_TMPFILE_FAILED;

    etc::LineCursor cursor(text);
    std::string_view line, raw;
    bool found = false;
    while (!found && cursor.Next(line, raw)) {
        found = IsHeaderOf(etc::ParseLine(line), section);
        if (!found) out.Write(raw);
    }
    if (!found) return ETC_NO_SECTION;
    for (;;) {
        const size_t at = cursor.Position();
        if (!cursor.Next(line, raw)) break;
        if (etc::ParseLine(line).kind == etc::LineKind::Header) {
            cursor.Seek(at);
            break;
        }
    }
    out.Write(cursor.Rest());
    return out.Commit(&st);
}

namespace {

// What an object holds may come from callers rather than from a file: a
// name or value that would not read back as it stands (a line end, a "]" in
// a section name, a key that opens a header or holds "=", ";" or "#") would
// rewrite the file's layout. An empty key reads back as itself.
bool SavesAsItStands(const EtcFile& etc) {
    auto text = [](const char* s) { return s != nullptr ? std::string_view(s) : std::string_view(); };
    for (int32_t i = 0; i < etc.section_count; ++i) {
        const EtcSection& sec = etc.sections[i];
        if (sec.name == nullptr) continue;
        if (!WritableSection(sec.name)) return false;
        for (int32_t k = 0; k < sec.key_count; ++k) {
            const std::string_view key = text(sec.keys[k]);
            if ((!key.empty() && !WritableKey(key)) || HasLineEnd(text(sec.values[k]))) return false;
        }
    }
    return true;
}

}  // namespace

int SaveEtcToFile(EtcFile* etc, const char* path) {
    if (etc == nullptr) return ETC_NO_OBJECT;
    if (path == nullptr || !SavesAsItStands(*etc)) return ETC_IO_FAILED;
    const std::string target = ResolveTarget(path);
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return ETC_IO_FAILED;
    FileReplacer out(target);
    if (!out.Create()) return ETC_IO_FAILED;

    auto text = [](const char* s) { return s != nullptr ? std::string_view(s) : std::string_view(); };
    for (int32_t i = 0; i < etc->section_count; ++i) {
        const EtcSection& sec = etc->sections[i];
        if (sec.name == nullptr) continue;
        out.WriteHeader("", sec.name);
        for (int32_t k = 0; k < sec.key_count; ++k) out.WriteKeyLine(text(sec.keys[k]), text(sec.values[k]));
        out.Write("\n");
    }
    return out.Commit(exists ? &st : nullptr);
}
