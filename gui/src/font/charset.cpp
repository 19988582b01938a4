// The table of charset records in search order, the look-ups by name, the
// operations every single-byte charset shares and the per-thread text extent
// that neighbour-reading conversions stay inside. The records are constant;
// the extent is thread-local, so nothing here takes a lock.
#include <array>
#include <cctype>
#include <cstring>

#include "font/charset_internal.h"

namespace charset {

namespace {

// Search order: the more specific record comes first wherever several accept
// one name (every name of parts 10 to 16 also holds "8859-1"; GBK takes the
// GB2312 names too).
const std::array<const CharsetOps*, CHARSET_COUNT> kCharsets = {
    &g_usAscii,   &g_iso8859_16, &g_iso8859_15, &g_iso8859_14, &g_iso8859_13, &g_iso8859_11,
    &g_iso8859_10, &g_iso8859_9, &g_iso8859_7,  &g_iso8859_6,  &g_iso8859_5,  &g_iso8859_4,
    &g_iso8859_3, &g_iso8859_2,  &g_iso8859_1,  &g_gbk,        &g_gb2312,     &g_big5,
    &g_euckr,     &g_jisx0201,   &g_jisx0208,   &g_utf8,
};

constexpr int kNameTestChars = 16;

// The first 16 characters of the name, upper-cased and terminated.
struct UpperName {
    char text[kNameTestChars + 1];
    explicit UpperName(const char* name) {
        int i = 0;
        for (; name && i < kNameTestChars && name[i]; ++i)
            text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
        text[i] = '\0';
    }
};

thread_local TextExtent t_extent = {nullptr, nullptr};

bool IsDelimiter(unsigned char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

}  // namespace

bool NameHas(const char* name, const char* a, const char* b) {
    const UpperName upper(name);
    return std::strstr(upper.text, a) && (!b || std::strstr(upper.text, b));
}

TextExtent CurrentTextExtent() { return t_extent; }

int SbLenFirstChar(const unsigned char* mstr, int len) { return len > 0 && mstr[0] ? 1 : 0; }

unsigned int SbCharOffset(const unsigned char* mchar, int len) { return len > 0 ? mchar[0] : 0; }

int SbNrCharsInStr(const unsigned char*, int len) { return len > 0 ? len : 0; }

int SbLenFirstSubstr(const unsigned char*, int len) { return len > 0 ? len : 0; }

int SbPosFirstChar(const unsigned char*, int) { return 0; }

const unsigned char* SbNextWord(const unsigned char* mstr, int len, WordInfo* word,
                                bool stopAtHigh) {
    *word = WordInfo{};
    if (len <= 0) return nullptr;
    int i = 0;
    while (i < len && !IsDelimiter(mstr[i]) && !(stopAtHigh && mstr[i] >= 0x80)) ++i;
    word->len = i;
    if (i < len && IsDelimiter(mstr[i])) {
        word->delimiter = mstr[i];
        while (i < len && mstr[i] == word->delimiter) {
            ++word->nr_delimiters;
            ++i;
        }
    }
    return mstr + word->len + word->nr_delimiters;
}

const unsigned char* SbGetNextWord(const unsigned char* mstr, int len, WordInfo* word) {
    return SbNextWord(mstr, len, word, false);
}

}  // namespace charset

using namespace charset;

const CharsetOps* MatchCharsetOps(const char* name) {
    if (!name) return nullptr;
    for (const CharsetOps* ops : kCharsets)
        if (ops->is_this_charset(name) == 0) return ops;
    return nullptr;
}

const CharsetOps* GetCharsetOpsByName(const char* name) {
    if (!name) return nullptr;
    const UpperName upper(name);
    for (const CharsetOps* ops : kCharsets)
        if (std::strcmp(ops->name, upper.text) == 0) return ops;
    return nullptr;
}

int IsCharsetOpsOfName(const char* name, const CharsetOps* ops) {
    if (!name || !ops) return 0;
    for (const CharsetOps* each : kCharsets)
        if (each == ops) return ops->is_this_charset(name) == 0 ? 1 : 0;
    return 0;
}

// A text inside the current one keeps the current one: its neighbours are
// bytes of the same text.
CharsetTextScope::CharsetTextScope(const unsigned char* text, int len)
    : m_prevStart(t_extent.start), m_prevEnd(t_extent.end) {
    if (!text || len <= 0) {
        t_extent = {nullptr, nullptr};
        return;
    }
    const bool inside = t_extent.start && text >= t_extent.start && text + len <= t_extent.end;
    if (!inside) t_extent = {text, text + len};
}

CharsetTextScope::~CharsetTextScope() { t_extent = {m_prevStart, m_prevEnd}; }
