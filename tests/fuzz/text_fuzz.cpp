// Fuzz target of the charsets and the multi-byte text functions: text from
// captions and input reaches them unchecked. The first two bytes choose a
// single-byte and a multi-byte charset, the rest is the text, held in a
// buffer of its exact size so that any read past it is caught. For every
// input it checks that
// - each charset's lengths, positions and words stay inside the text;
// - each character converts to UCS-2 and, where the value converts back, the
//   bytes read as the same value (the Arabic record reads shaped forms, so it
//   only converts);
// - the font's walks, word splits and string conversions stay inside the
//   text and their output arrays.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "text.h"

namespace {

const char* const kNames[CHARSET_COUNT] = {
    "US-ASCII",   "ISO8859-16", "ISO8859-15", "ISO8859-14", "ISO8859-13", "ISO8859-11",
    "ISO8859-10", "ISO8859-9",  "ISO8859-7",  "ISO8859-6",  "ISO8859-5",  "ISO8859-4",
    "ISO8859-3",  "ISO8859-2",  "ISO8859-1",  "GBK",        "GB2312-0",   "BIG5",
    "EUC-KR",     "JISX0201-1", "JISX0208-1", "UTF-8",
};

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckCharset(const CharsetOps& ops, const unsigned char* m, int len) {
    Check(ops.len_first_substr(m, len) <= len);
    const int pos = ops.pos_first_char(m, len);
    Check(pos >= -1 && pos < (len > 0 ? len : 1));
    if (ops.bytes_per_char == 1 || len % 2 == 0) Check(ops.nr_chars_in_str(m, len) <= len);
    for (int at = 0; at < len;) {
        const int n = ops.len_first_char(m + at, len - at);
        Check(n >= 0 && n <= len - at);
        if (n == 0) {
            ++at;
            continue;
        }
        ops.char_offset(m + at, n);
        const UChar16 wc = ops.to_unicode(m + at, n);
        unsigned char out[8];
        const int k = ops.from_unicode(wc, out);
        Check(k >= 0 && k <= ops.bytes_maxlen_char);
        if (k > 0 && std::strcmp(ops.name, "ISO8859-6") != 0) Check(ops.to_unicode(out, k) == wc);
        at += n;
    }
    for (int at = 0; at < len;) {
        WordInfo word;
        const unsigned char* next = ops.get_next_word(m + at, len - at, &word);
        if (!next) break;
        Check(next > m + at && next <= m + len);
        at = static_cast<int>(next - m);
    }
}

void CheckFont(const LogFont* font, const char* text, int len) {
    std::vector<int> pos(static_cast<size_t>(len) + 1);
    const int chars = GetTextMCharInfo(font, text, len, pos.data());
    Check(chars >= 0 && chars <= len);
    for (int i = 1; i < chars; ++i) Check(pos[i] > pos[i - 1]);
    std::vector<WordInfo> words(static_cast<size_t>(len) + 1);
    const int nwords = GetTextWordInfo(font, text, len, pos.data(), words.data());
    Check(nwords >= 0 && nwords <= len);
    GetFirstWord(font, text, len, words.data());
    GetLastMCharLen(font, text, len);

    std::vector<UChar16> wide(static_cast<size_t>(chars) + 1);
    const int n = MBS2WCS(font, wide.data(), text, len, static_cast<int>(wide.size()));
    Check(n >= 0 && n <= chars);
    std::vector<unsigned char> back(static_cast<size_t>(n) * 4);
    const int bytes = WCS2MBS(font, back.data(), wide.data(), n, static_cast<int>(back.size()));
    Check(bytes >= -1 && bytes <= static_cast<int>(back.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;  // two choices and at least one byte of text
    const CharsetOps* sb = GetCharsetOpsByName(kNames[data[0] % CHARSET_COUNT]);
    const CharsetOps* mb = GetCharsetOpsByName(kNames[data[1] % CHARSET_COUNT]);
    const int len = static_cast<int>(size - 2);
    std::vector<char> text(data + 2, data + size);  // exactly the text, no terminator
    const auto* m = reinterpret_cast<const unsigned char*>(text.data());

    CheckCharset(*sb, m, len);
    CheckCharset(*mb, m, len);

    DevFont sbFont{};
    DevFont mbFont{};
    sbFont.charset_ops = sb;
    mbFont.charset_ops = mb;
    LogFont font{};
    font.sbc_devfont = &sbFont;
    font.mbc_devfont = mb->bytes_maxlen_char > 1 ? &mbFont : nullptr;
    CheckFont(&font, text.data(), len);
    return 0;
}
