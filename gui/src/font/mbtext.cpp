// Text in the charsets of a logical font: character walks, word splits and
// conversions to and from UCS-2. The multi-byte device font's charset is
// asked first; the single-byte one takes what it refuses. Nothing here holds
// state beyond the call.
#include <cstring>

#include "font/charset_internal.h"

namespace {

// Cuts mixed text into characters and words and converts it to and from UCS-2, using the two
// charsets of a logical font. FirstChar picks the charset for one character, and WalkChars and
// MBS2WCS repeat that choice along a text. ConvertToBytes does the opposite conversion. The word
// functions instead cut the text into runs of one charset and let that charset find the words. A
// null font counts as having no charsets.
const CharsetOps* MbCharset(const LogFont* font) {
    return font && font->mbc_devfont ? font->mbc_devfont->charset_ops : nullptr;
}

const CharsetOps* SbCharset(const LogFont* font) {
    return font && font->sbc_devfont ? font->sbc_devfont->charset_ops : nullptr;
}

const unsigned char* Bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// Length of the first character and the charset that took it (0, NULL when
// neither does).
int FirstChar(const LogFont* font, const unsigned char* m, int len, const CharsetOps** taker) {
    *taker = nullptr;
    if (!m || len <= 0) return 0;
    if (const CharsetOps* mb = MbCharset(font)) {
        // Zero and negative lengths both count as a refusal and pass the character on to the
        // single-byte charset.
        if (const int n = mb->len_first_char(m, len); n > 0) {
            *taker = mb;
            return n;
        }
    }
    if (const CharsetOps* sb = SbCharset(font)) {
        if (const int n = sb->len_first_char(m, len); n > 0) {
            *taker = sb;
            return n;
        }
    }
    return 0;
}

// Calls visit(position, length) for each character until one is refused;
// the number of characters.
template <class Visit>
int WalkChars(const LogFont* font, const unsigned char* m, int len, Visit visit) {
    int count = 0;
    const CharsetOps* taker = nullptr;
    for (int pos = 0; pos < len;) {
        const int n = FirstChar(font, m + pos, len - pos, &taker);
        // A refused character ends the walk instead of being skipped, so the result may cover just
        // the front of the text.
        if (n <= 0) break;
        visit(pos, n);
        ++count;
        pos += n;
    }
    return count;
}

// Splits a run with one charset; adds each word found at `base` + its offset.
// The bytes consumed (less than len only when the charset finds no word).
int SplitRun(const CharsetOps* ops, const unsigned char* m, int len, int base, int* count,
             int* pos_words, WordInfo* info_words) {
    int used = 0;
    while (used < len) {
        WordInfo word;
        if (!ops->get_next_word(m + used, len - used, &word)) break;
        const int step = word.len + word.nr_delimiters;
        // A word of no bytes would keep this loop in place for ever.
        if (step <= 0) break;
        // The index runs on across calls, so the words of successive runs fill the arrays without
        // gaps. Each word takes at least one byte, so arrays of as many entries as the text has
        // bytes are large enough.
        if (pos_words) pos_words[*count] = base + used;
        if (info_words) info_words[*count] = word;
        ++*count;
        used += step;
    }
    return used;
}

int ConvertToBytes(const LogFont* font, UChar16 wc, unsigned char* out) {
    int n = 0;
    if (const CharsetOps* mb = MbCharset(font)) n = mb->from_unicode(wc, out);
    if (n == 0)
        if (const CharsetOps* sb = SbCharset(font)) n = sb->from_unicode(wc, out);
    // 0 from both charsets, or no charset at all, becomes -1, which keeps failure apart from the 0
    // that WC2MB returns for a zero character.
    return n > 0 ? n : -1;
}

}  // namespace

int GetFirstMCharLen(const LogFont* font, const char* mstr, int len) {
    const CharsetOps* taker = nullptr;
    return FirstChar(font, Bytes(mstr), len, &taker);
}

// Walks from the start, because a byte near the end of multi-byte text does not show by itself
// where its character begins. The cost grows with the text, and after a refusal the result is the
// last character accepted before it.
int GetLastMCharLen(const LogFont* font, const char* mstr, int len) {
    if (!mstr) return 0;
    int last = 0;
    WalkChars(font, Bytes(mstr), len, [&last](int, int n) { last = n; });
    return last;
}

int GetTextMCharInfo(const LogFont* font, const char* mstr, int len, int* pos_chars) {
    if (!mstr) return 0;
    int count = 0;
    // A null pos_chars just counts, so a caller can size its array with a first call.
    return WalkChars(font, Bytes(mstr), len, [&](int pos, int) {
        if (pos_chars) pos_chars[count] = pos;
        ++count;
    });
}

int GetTextWordInfo(const LogFont* font, const char* mstr, int len, int* pos_words,
                    WordInfo* info_words) {
    const CharsetOps* mb = MbCharset(font);
    const CharsetOps* sb = SbCharset(font);
    if (!mstr || !sb) return 0;
    const unsigned char* m = Bytes(mstr);
    int count = 0;
    for (int pos = 0; pos < len;) {
        // 0 means a multi-byte character starts here, a positive value is the number of bytes
        // before the next one, and a negative value means there is none.
        const int first = mb ? mb->pos_first_char(m + pos, len - pos) : -1;
        const CharsetOps* ops = first == 0 ? mb : sb;
        // Two single-byte characters, two 2-byte ones and a last single byte give runs of 2, 4 and
        // 1 bytes. A word therefore does not cross from one charset into the other.
        const int run = first == 0 ? mb->len_first_substr(m + pos, len - pos)
                                   : first > 0 ? first : len - pos;
        const int used = SplitRun(ops, m + pos, run, pos, &count, pos_words, info_words);
        // No word was found at this position, so another round would repeat the same call.
        if (used <= 0) break;
        pos += used;
    }
    return count;
}

int GetFirstWord(const LogFont* font, const char* mstr, int len, WordInfo* word_info) {
    WordInfo local;
    // The word is cleared before the arguments are checked, so an early return leaves the caller
    // an empty one.
    WordInfo* word = word_info ? word_info : &local;
    *word = WordInfo{};
    const CharsetOps* mb = MbCharset(font);
    const CharsetOps* sb = SbCharset(font);
    if (!mstr || !sb || len <= 0) return 0;
    const unsigned char* m = Bytes(mstr);
    const int first = mb ? mb->pos_first_char(m, len) : -1;
    if (first == 0)
        mb->get_next_word(m, mb->len_first_substr(m, len), word);
    else
        sb->get_next_word(m, first > 0 ? first : len, word);
    // Includes the delimiters after the word, so adding it to the text position gives the start of
    // the next word.
    return word->len + word->nr_delimiters;
}

int MB2WC(const LogFont* font, UChar16* wc, const char* mstr, int len) {
    const CharsetOps* taker = nullptr;
    const unsigned char* m = Bytes(mstr);
    const int n = FirstChar(font, m, len, &taker);
    // A positive length guarantees that taker is set. A null wc asks for the length alone.
    if (n > 0 && wc) {
        const CharsetTextScope scope(m, len);
        *wc = taker->to_unicode(m, n);
    }
    return n;
}

int WC2MB(const LogFont* font, UChar16 wc, unsigned char* mchar) {
    if (!mchar || wc == 0) return 0;
    // Converting into scratch first keeps mchar unchanged when the character has no bytes in
    // either charset.
    unsigned char scratch[16];
    const int n = ConvertToBytes(font, wc, scratch);
    if (n > 0) std::memcpy(mchar, scratch, static_cast<size_t>(n));
    return n;
}

int MBS2WCS(const LogFont* font, UChar16* dest, const char* mstr, int len, int n) {
    if (!mstr) return -1;
    const bool terminated = len < 0;
    if (terminated) len = static_cast<int>(std::strlen(mstr));
    const unsigned char* m = Bytes(mstr);
    const CharsetTextScope scope(m, len);
    int count = 0;
    bool atZero = false;
    for (int pos = 0; count < n;) {
        if (pos >= len || m[pos] == 0) {
            // True at a zero byte or at the end of a terminated string, but not when a counted
            // text simply runs out. "ab" with len -1 and n 5 stores two characters and a zero;
            // with len 2 it stores no zero. Both return 2.
            atZero = pos < len || terminated;
            break;
        }
        const CharsetOps* taker = nullptr;
        const int k = FirstChar(font, m + pos, len - pos, &taker);
        // An unreadable character ends the conversion with the count so far, not with an error.
        if (k <= 0) break;
        if (dest) dest[count] = taker->to_unicode(m + pos, k);
        ++count;
        pos += k;
    }
    if (atZero && dest && count < n) dest[count] = 0;
    return count;
}

int WCS2MBS(const LogFont* font, unsigned char* dest, const UChar16* wcs, int wcslen, int n) {
    if (!wcs) return -1;
    int bytes = 0;
    bool atZero = false;
    for (int i = 0; wcslen < 0 || i < wcslen; ++i) {
        if (wcs[i] == 0) {
            atZero = true;
            break;
        }
        unsigned char scratch[16];
        const int k = ConvertToBytes(font, wcs[i], scratch);
        // Unlike MBS2WCS, one character that cannot be converted fails the whole call; bytes
        // already written to dest stay there.
        if (k < 0) return -1;
        // Characters are not split: with n 3 and two 2-byte characters, the first is stored and 2
        // is returned. atZero is still false then, so the spare byte gets no terminator.
        if (bytes + k > n) break;
        // At most 4 bytes: a loop beats a call to memcpy here.
        for (int j = 0; dest && j < k; ++j) dest[bytes + j] = scratch[j];
        bytes += k;
    }
    if (atZero && dest && bytes < n) dest[bytes] = 0;
    return bytes;
}
