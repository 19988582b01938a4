// Input-method tables: the ".tab" files with their ".phr" phrase and ".lx"
// association companions, the set of methods (the built-in code method and
// up to nine tables from [imeinfo]), and the lookup that fills the
// composition's candidates from the keys typed so far.
//
// Everything here belongs to the input-method thread (the window is made
// and run there), so nothing takes a lock. Every number read from a file is
// checked against the file's size and the table's own bounds before it
// indexes anything: a table that does not hold together is refused whole.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "config.h"
#include "window/ime_internal.h"

// Turns typed key numbers into pages of candidate text. StartInputMethods fills the method slots
// and picks the current table. FindKeyRange packs the typed keys into two code words and narrows
// the range of records, and FillCandidates, which relies on that range, writes one page into the
// slots. CommitCandidate sends a chosen text, clears the composition and reuses the same range and
// page fields for the phrases that may follow. The composition, the window state and the current
// table are shared by all these steps.
ImeComposition g_imeComp;
ImeState g_imeState;
ImeTable* g_imeMethods[IME_MAX_METHODS];
int g_imeMethodCount;
int g_imeCurrentMethod;
ImeTable* g_imeCurrentTable;
int g_imeAssocEnabled;

namespace {

// FindKeyRange reads the entry after a key's own as the end of its range, so key 62 needs entry
// 63.
constexpr int kMaxKeyNumber = 62;  // the key index ends at entry 63
// Both fill loops test this before adding an entry, so the last one taken may carry the total past
// it.
constexpr int kCandidateBytes = 57;

// Each key takes six bits, the first in bits 24 to 29. Two keys therefore give 0x3FFC0000, the top
// twelve of the thirty bits used.
uint32_t Mask1(int n) {
    static constexpr uint32_t kMasks[] = {0, 0x3F000000, 0x3FFC0000, 0x3FFFF000, 0x3FFFFFC0,
                                          0x3FFFFFFF};
    return kMasks[std::clamp(n, 0, 5)];
}
// Keys six to ten sit in the second word: with seven keys it is compared under the mask for two.
uint32_t Mask2(int n) { return n <= 5 ? 0 : Mask1(n - 5); }

// Only the bits of the keys typed so far are compared, so a record with a longer code matches
// while its beginning is being typed.
bool Matches(const ImeKeyRecord& r) {
    const int n = g_imeComp.count;
    return (r.key1 & Mask1(n)) == g_imeComp.code1 && (r.key2 & Mask2(n)) == g_imeComp.code2;
}

// Seeking from the file's start makes each read independent of where the last one stopped.
bool ReadAt(FILE* f, long offset, void* out, size_t size) {
    if (!f || offset < 0 || fseek(f, offset, SEEK_SET) != 0) return false;
    return ReadFileChunked(out, size, 1, f) == 1;
}

bool ReadIntAt(FILE* f, long offset, int32_t* value) { return ReadAt(f, offset, value, 4); }

long FileSize(FILE* f) {
    struct stat st;
    if (fstat(fileno(f), &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

// A table's own numbers, checked before anything is indexed with them.
bool HeaderHoldsTogether(const ImeTableHeader& h, const char* path) {
    if (h.recordCount < 0) {
        fprintf(stderr, "IME: %s: %d key records announced\n", path, h.recordCount);
        return false;
    }
    for (int c = 0; c < 128; ++c) {
        if (h.keyMap[c] > kMaxKeyNumber) {
            fprintf(stderr, "IME: %s: key map of %d is %d, above %d\n", path, c, h.keyMap[c],
                    kMaxKeyNumber);
            return false;
        }
    }
    for (int k = 0; k < 64; ++k) {
        // An entry equal to the count is allowed, as it marks the end of the last range.
        if (h.keyIndex[k] > h.recordCount) {
            fprintf(stderr, "IME: %s: key index %d points past the %d records\n", path, k,
                    h.recordCount);
            return false;
        }
    }
    if (h.phraseCount < 0) {
        fprintf(stderr, "IME: %s: negative phrase count\n", path);
        return false;
    }
    return true;
}

// The file must stand just behind the header, where LoadImeTable's read leaves it, because the
// records are read from there on.
bool ReadRecords(ImeTable& t, FILE* f, const char* path) {
    const int32_t count = t.header.recordCount;
    const long size = FileSize(f);
    // A failed size query counts as no records, so a table that announces some is refused.
    const long available = size < 0 ? 0 : (size - static_cast<long>(sizeof(ImeTableHeader))) /
                                              static_cast<long>(sizeof(ImeKeyRecord));
    // The count decides the allocation only once the file can back it.
    if (count < 0 || count > available || count > 0xFFFF) {
        fprintf(stderr, "IME: %s: %d key records announced, the file holds %ld\n", path, count,
                available);
        return false;
    }
    t.records.resize(static_cast<size_t>(count));
    if (count > 0 &&
        ReadFileChunked(t.records.data(), sizeof(ImeKeyRecord), static_cast<size_t>(count), f) !=
            static_cast<size_t>(count)) {
        fprintf(stderr, "IME: %s: short key records\n", path);
        return false;
    }
    return true;
}

bool OpenCompanions(ImeTable& t, const char* path) {
    char name[IME_PATH_LEN];
    if (snprintf(name, sizeof name, "%s.phr", path) >= static_cast<int>(sizeof name)) return false;
    t.phrases.reset(fopen(name, "rb"));
    if (snprintf(name, sizeof name, "%s.lx", path) >= static_cast<int>(sizeof name)) return false;
    t.assoc.reset(fopen(name, "rb"));
    // If only one file opened, the table's own handle closes it when the caller drops the table.
    return t.phrases && t.assoc;
}

// This method has no key records and no companion files; its key map gives 1 to 9 their own values
// and a to f the values 10 to 15.
std::unique_ptr<ImeTable> BuiltInMethod() {
    auto t = std::unique_ptr<ImeTable>(new (std::nothrow) ImeTable);
    if (!t) return nullptr;
    ImeTableHeader& h = t->header;
    std::memcpy(h.magic, "CCEGB", 6);
    std::strcpy(h.name, "IntCode");
    std::strcpy(h.label, "\xA1\xBE\xC4\xDA\xC2\xEB\xA1\xBF");  // 【内码】
    std::strcpy(h.selectKeys, "0123456789abcdef");
    h.autoCommit = 1;
    for (int c = '1'; c <= '9'; ++c) h.keyMap[c] = static_cast<uint8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) h.keyMap[c] = static_cast<uint8_t>(c - 'a' + 10);
    const char* names = "0123456789ABCDEF";
    std::memcpy(h.keyNames, names, 16);
    return t;
}

void ClearSlotsFrom(int i) {
    for (; i < IME_CANDIDATES; ++i) g_imeComp.cand[i][0] = '\0';
}

// After a filled page: where the next one starts.
void SetPageAfter(int a, int filled, bool moreFollow) {
    ImeComposition& c = g_imeComp;
    const int perPage = g_imeCurrentTable ? g_imeCurrentTable->header.perPage : IME_PER_PAGE;
    if (moreFollow && filled == perPage) {
        c.nextPage = a;
        c.more = 1;
    } else if (c.more) {
        c.nextPage = c.rangeStart;
    } else {
        c.more = 0;
    }
}

void FillSymbolPage() {
    ImeComposition& c = g_imeComp;
    c.more = 1;
    // A start outside the rows begins again at the first one, which also keeps the row index below
    // within the table.
    if (c.curPage <= 0 || c.curPage >= IME_SYMBOL_ROWS) {
        c.curPage = 0;
        g_imeState.symbolsLeft = IME_SYMBOL_ROWS;
    }
    // The rows left after the page start bound the page as well, so a page
    // start reached by paging back never shows rows past the table.
    const int count = std::min({IME_PER_PAGE, g_imeState.symbolsLeft, IME_SYMBOL_ROWS - c.curPage});
    // At least one row is shown even when the count of rows left has run out. A page starting at
    // row 30 shows that single row, and the next start, 31, wraps to 0.
    c.candCount = std::max(count, 1);
    for (int i = 0; i < c.candCount; ++i) {
        const char* text = g_imePunct[c.curPage + i].text;
        StoreCandidate(i, text, static_cast<int>(std::strlen(text)));
    }
    ClearSlotsFrom(c.candCount);
    c.nextPage = c.curPage + c.candCount;
    if (c.nextPage >= IME_SYMBOL_ROWS) {
        c.nextPage = 0;
        g_imeState.symbolsLeft = IME_SYMBOL_ROWS;
    }
}

}  // namespace

int JoinImeTablePath(const char* folder, const char* name, char* out, size_t size) {
    // Refusing a slash and a double dot keeps the name inside the folder; an empty name is refused
    // too.
    if (!folder || !name || !*name || std::strchr(name, '/') || std::strstr(name, "..")) return -1;
    // The companions add four bytes (".phr") to the whole ".tab" path.
    const size_t need = std::strlen(folder) + std::strlen(name) + 4 + 4 + 1;
    // A folder of 10 bytes and a name of 5 need 10 + 5 + 4 + 4 + 1 = 24 bytes.
    if (need > size || size > IME_PATH_LEN) return -1;
    const int written = snprintf(out, size, "%s%s.tab", folder, name);
    return written >= 0 && static_cast<size_t>(written) < size ? 0 : -1;
}

// Gives a table that the caller owns and releases with FreeImeTable, or null. Until the final
// release the smart pointer holds it, so each early return frees whatever was loaded.
ImeTable* LoadImeTable(const char* path) {
    if (!path || std::strlen(path) + 4 + 1 > IME_PATH_LEN) return nullptr;
    auto t = std::unique_ptr<ImeTable>(new (std::nothrow) ImeTable);
    if (!t) return nullptr;
    FilePtr f(fopen(path, "rb"));
    if (!f || ReadFileChunked(&t->header, sizeof(ImeTableHeader), 1, f.get()) != 1) return nullptr;
    ImeTableHeader& h = t->header;
    // The page size and the first five selection keys replace what the file says, so every loaded
    // table pages by five.
    h.perPage = IME_PER_PAGE;
    std::memcpy(h.selectKeys, "12345", 5);
    // The file's text fields may lack a terminator; ending them here bounds later string reads.
    h.selectKeys[sizeof h.selectKeys - 1] = '\0';
    h.label[sizeof h.label - 1] = '\0';
    // Six bytes take in the terminator, so a longer word that begins the same way is refused.
    if (std::strncmp(h.magic, "CCEGB", 6) != 0) {
        fprintf(stderr, "IME: %s is no input-method table\n", path);
        return nullptr;
    }
    if (!HeaderHoldsTogether(h, path) || !ReadRecords(*t, f.get(), path)) return nullptr;
    f.reset();
    // A table without phrases needs no companions, and both handles stay null.
    if (h.phraseCount < 1) return t.release();
    if (!OpenCompanions(*t, path)) {
        printf("Load Phrase/Assoc File error!\n");
        return nullptr;
    }
    return t.release();
}

void FreeImeTable(ImeTable* table) { delete table; }

// ---- The method set ----

void ReleaseInputMethod(int index) {
    if (index < 0 || index >= IME_MAX_METHODS || !g_imeMethods[index]) return;
    // Releasing the method in use falls back to the built-in one and turns Chinese input off.
    if (index == g_imeCurrentMethod) {
        g_imeState.chinese = 0;
        g_imeCurrentMethod = 0;
        g_imeCurrentTable = g_imeMethods[0];
    }
    // This matters when the built-in method itself goes: the fallback above has just pointed at
    // it, and the pointer would otherwise outlive the table.
    if (g_imeCurrentTable == g_imeMethods[index]) g_imeCurrentTable = nullptr;
    FreeImeTable(g_imeMethods[index]);
    g_imeMethods[index] = nullptr;
}

void ReleaseAllInputMethods() {
    // Going downwards frees the built-in method last, so the fallback to slot 0 still finds a live
    // table.
    for (int i = IME_MAX_METHODS - 1; i >= 0; --i) ReleaseInputMethod(i);
    g_imeMethodCount = 0;
    g_imeCurrentMethod = 0;
    g_imeCurrentTable = nullptr;
}

void SelectInputMethod(int index) {
    if (index < 0 || index >= IME_MAX_METHODS || !g_imeMethods[index]) return;
    g_imeCurrentMethod = index;
    g_imeCurrentTable = g_imeMethods[index];
    // Typed keys and record positions belong to the old table and mean nothing in the new one, so
    // they are dropped.
    ResetComposition();
    g_imeAssocEnabled = index != 0;
}

namespace {

// Gives the number of tables loaded, or -1 at the first failure. Tables loaded before it stay in
// their slots for the caller to release.
int LoadConfiguredTables(const char* folder) {
    char value[16];
    int n = 0;
    if (GetGuiEtcValue("imeinfo", "imenumber", value, 11) != ETC_OK) return -1;
    n = atoi(value);
    // Text that is not a number reads as 0 and so counts as a failure.
    if (n <= 0) return -1;
    // Slot 0 holds the built-in method, which leaves nine: a setting of 12 loads 9.
    n = std::min(n, IME_MAX_METHODS - 1);
    for (int i = 0; i < n; ++i) {
        char key[16], name[65], path[IME_PATH_LEN];
        snprintf(key, sizeof key, "ime%d", i);
        if (GetGuiEtcValue("imeinfo", key, name, sizeof name) != ETC_OK) return -1;
        printf("IME: Loading Input Method %d: %s\n", i, name);
        if (JoinImeTablePath(folder, name, path, sizeof path) != 0) {
            fprintf(stderr, "IME: refused table name \"%s\"\n", name);
            return -1;
        }
        g_imeMethods[1 + i] = LoadImeTable(path);
        if (!g_imeMethods[1 + i]) return -1;
    }
    return n;
}

}  // namespace

int StartInputMethods() {
    char folder[IME_PATH_LEN + 1];
    if (GetGuiEtcValue("imeinfo", "imetabpath", folder, IME_PATH_LEN + 1) != ETC_OK) {
        fprintf(stderr, "IME: Get imetab file path error!\n");
        return 0;
    }
    g_imeState.shown = 0;
    g_imeState.chinese = 1;
    g_imeState.fullWidth = 0;
    g_imeState.punct = 1;
    g_imeCurrentMethod = 0;
    g_imeMethods[0] = BuiltInMethod().release();
    if (!g_imeMethods[0]) {
        fprintf(stderr, "IME: load_input_method");
        return 0;
    }
    g_imeMethodCount = 1;
    g_imeAssocEnabled = 1;
    if (!GetStockBitmap("IMEctrlbtn", 0, 0)) {
        fprintf(stderr, "IME: Load the control button failure!\n");
        ReleaseAllInputMethods();
        return 0;
    }
    const int n = LoadConfiguredTables(folder);
    // The method count does not yet include the tables of a partial load, but the release walks
    // all ten slots and so frees them too.
    if (n < 0) {
        ReleaseAllInputMethods();
        return 0;
    }
    g_imeMethodCount += n;
    // The first configured table is preferred over the built-in method.
    if (g_imeMethodCount > 1) g_imeCurrentMethod = 1;
    g_imeCurrentTable = g_imeMethods[g_imeCurrentMethod];
    ResetComposition();
    return 1;
}

// ---- The composition ----

void ResetComposition() {
    ImeComposition& c = g_imeComp;
    c = ImeComposition{};
    // The symbol page is window state and outlives the reset, so its row count starts over with
    // it.
    if (g_imeState.symbolPage) {
        c.candCount = IME_PER_PAGE;
        g_imeState.symbolsLeft = IME_SYMBOL_ROWS;
    }
}

void StoreCandidate(int slot, const char* text, int len) {
    if (slot < 0 || slot >= IME_CANDIDATES) return;
    int n = 0;
    // A byte of 0x80 or above starts a GB2312 pair: keep pairs whole.
    while (n < len && n < IME_SLOT_SIZE - 1) {
        const int step = static_cast<unsigned char>(text[n]) >= 0x80 ? 2 : 1;
        // Nineteen bytes are left for text, so ten two-byte characters are cut to nine, 18 bytes,
        // rather than leaving half a pair.
        if (n + step > IME_SLOT_SIZE - 1 || n + step > len) break;
        n += step;
    }
    std::memcpy(g_imeComp.cand[slot], text, static_cast<size_t>(n));
    g_imeComp.cand[slot][n] = '\0';
}

// Finds where the records for the typed keys begin. It relies on records sorted by code, and on
// having run for each shorter length since the first key, because it continues from the cached
// start.
void FindKeyRange() {
    ImeComposition& c = g_imeComp;
    // FillCandidates puts these back when the new keys match nothing.
    c.saved = {c.rangeStart, c.rangeEnd, c.more, c.nextPage, c.curPage};
    const ImeTable* t = g_imeCurrentTable;
    const int n = c.count;
    if (!t || n < 1) {
        c.rangeStart = c.rangeEnd = 0;
        return;
    }
    c.code1 = c.code2 = 0;
    for (int i = 0; i < std::min(n, 10); ++i) {
        const uint32_t k = static_cast<uint32_t>(c.keys[i]) & 0x3F;
        // Keys 1 and 2 give 1 << 24 | 2 << 18, which is 0x01080000; keys past the tenth do not
        // count.
        if (i < 5) c.code1 |= k << (24 - 6 * i);
        else c.code2 |= k << (24 - 6 * (i - 5));
    }
    const int k1 = std::clamp(c.keys[0], 0, kMaxKeyNumber);
    // A longer code cannot begin earlier than its own prefix, so the search resumes at the start
    // found with one key fewer.
    int start = n == 1 ? t->header.keyIndex[k1] : c.startCache[n - 1];
    const int end = t->header.keyIndex[k1 + 1];
    start = std::clamp(start, 0, static_cast<int>(t->records.size()));
    while (start < end) {
        const ImeKeyRecord& r = t->records[static_cast<size_t>(start)];
        const uint32_t m1 = r.key1 & Mask1(n);
        // Stops at the first record not below the typed code. That record may still be a higher
        // one, which is why FillCandidates tests the match itself.
        if (m1 > c.code1 || (m1 == c.code1 && (r.key2 & Mask2(n)) >= c.code2)) break;
        ++start;
    }
    c.rangeStart = start;
    c.rangeEnd = end;
    c.startCache[n] = start;
}

void FillCandidates(int a) {
    ImeComposition& c = g_imeComp;
    const ImeTable* t = g_imeCurrentTable;
    c.noMatch = 0;
    int i = 0, total = 0;
    const int end = t ? std::min(c.rangeEnd, static_cast<int>(t->records.size())) : 0;
    const int perPage = t ? t->header.perPage : 0;
    a = std::max(a, 0);
    while (a < end && i < perPage && total <= kCandidateBytes &&
           Matches(t->records[static_cast<size_t>(a)])) {
        const ImeKeyRecord& r = t->records[static_cast<size_t>(a)];
        char text[IME_MAX_PHRASE + 1];
        int len;
        // Values from 0xA1A1 up are a character with its first byte in the low half: 0xA1B0
        // becomes the bytes B0 A1. Smaller values are phrase numbers.
        if (r.word >= 0xA1A1) {
            text[0] = static_cast<char>(r.word & 0xFF);
            text[1] = static_cast<char>(r.word >> 8);
            text[2] = '\0';
            len = 2;
        } else {
            len = ReadPhraseText(t, r.word, text);
        }
        StoreCandidate(i, text, len);
        total += len;
        ++i;
        ++a;
    }
    if (i > 0) {
        c.candCount = i;
        ClearSlotsFrom(i);
        c.matched = c.count;
        SetPageAfter(a, i, a < end && Matches(t->records[static_cast<size_t>(a)]));
    } else if (g_imeState.symbolPage) {
        FillSymbolPage();
    } else {
        // The slots and their count are untouched here, so the earlier candidates stay, and the
        // restored range keeps paging in step with them.
        c.rangeStart = c.saved.rangeStart;
        c.rangeEnd = c.saved.rangeEnd;
        c.more = c.saved.more;
        c.nextPage = c.saved.nextPage;
        c.curPage = c.saved.curPage;
        c.noMatch = 1;
        c.matched = c.count;
        c.highlight = 0;
    }
}

// Offsets are four-byte numbers from byte 4 on, and the text is counted from 4 + 4n. With 100
// phrases, phrase 3 has its offsets at bytes 16 and 20; if they are 40 and 46, six bytes are read
// at 444. A bad number or a failed read yields the text "error", so the buffer is terminated on
// every path.
int ReadPhraseText(const ImeTable* t, int p, char* buf) {
    static const char kError[] = "error";
    int32_t first = 0, second = 0;
    const int32_t n = t ? t->header.phraseCount : 0;
    if (!t || !t->phrases || p < 0 || p >= n ||
        !ReadIntAt(t->phrases.get(), 4 + 4L * p, &first) ||
        !ReadIntAt(t->phrases.get(), 4 + 4L * p + 4, &second) || first < 0) {
        std::strcpy(buf, kError);
        return 5;
    }
    // The wider type keeps the subtraction from overflowing on extreme offsets.
    const int64_t len = static_cast<int64_t>(second) - first;
    if (len < 1 || len > IME_MAX_PHRASE ||
        !ReadAt(t->phrases.get(), 4 + 4L * n + first, buf, static_cast<size_t>(len))) {
        std::strcpy(buf, kError);
        return 5;
    }
    buf[len] = '\0';
    return static_cast<int>(len);
}

void FindAssociationRange(int code) {
    ImeComposition& c = g_imeComp;
    // Cleared first, so each early return leaves an empty range and no associations.
    c.rangeStart = c.rangeEnd = 0;
    const ImeTable* t = g_imeCurrentTable;
    const int b1 = (code >> 8) & 0xFF, b2 = code & 0xFF;
    if (!t || !t->assoc || code < 0xB0A1 || b1 > 0xF7 || b2 < 0xA1 || b2 > 0xFE) return;
    // Rows hold 94 characters from 0xB0A1 on: 0xB1A3 is 94 + 2 = 96, so its start is read at byte
    // 384 and its end at 388.
    const long index = (b1 - 0xB0) * 94L + (b2 - 0xA1);
    int32_t first, second;
    if (!ReadIntAt(t->assoc.get(), 4 * index, &first) ||
        !ReadIntAt(t->assoc.get(), 4 * index + 4, &second) || first < 0 || second < first ||
        second > 0x7FFFFFFF - IME_ASSOC_CHARS)
        return;
    // The 72 rows of 94 characters need 6768 start words and one closing word; the lists follow
    // these 6769, so positions are shifted by that many.
    c.rangeStart = first + IME_ASSOC_CHARS;
    c.rangeEnd = second + IME_ASSOC_CHARS;
}

// Here a counts four-byte words in the association file, each holding a phrase number. An
// unreadable word ends the page with what it has so far.
void FillAssociations(int a) {
    ImeComposition& c = g_imeComp;
    const ImeTable* t = g_imeCurrentTable;
    c.candCount = 0;
    int total = 0;
    const int perPage = t ? t->header.perPage : 0;
    while (t && c.candCount < perPage && a < c.rangeEnd && total <= kCandidateBytes) {
        int32_t p;
        if (!ReadIntAt(t->assoc.get(), 4L * a, &p)) break;
        char text[IME_MAX_PHRASE + 1];
        const int len = ReadPhraseText(t, p, text);
        // The phrase starts with the character just committed; a phrase
        // shorter than that loses what it has.
        const int skip = std::min(2, len);
        StoreCandidate(c.candCount, text + skip, len - skip);
        ++c.candCount;
        // The whole phrase counts towards the limit, including the leading character that is not
        // shown.
        total += len;
        ++a;
    }
    ClearSlotsFrom(c.candCount);
    SetPageAfter(a, c.candCount, a < c.rangeEnd);
}

void CommitCandidate(const char* text, DWORD) {
    char committed[IME_SLOT_SIZE];
    // The copy is needed because the reset below clears the candidate slots, and text may point
    // into one.
    snprintf(committed, sizeof committed, "%s", text);
    SendImeText(committed);
    const size_t len = std::strlen(committed);
    // Bytes B0 A1 give 0xB0A1. A Latin ending such as "ab" gives 0x6162, below the first character
    // with associations, so nothing is offered.
    const int last = len >= 2 ? (static_cast<unsigned char>(committed[len - 2]) << 8) |
                                    static_cast<unsigned char>(committed[len - 1])
                              : 0;
    ResetComposition();
    const ImeTable* t = g_imeCurrentTable;
    if (!g_imeAssocEnabled || !t || !t->phrases) return;
    ImeComposition& c = g_imeComp;
    // This has to follow the reset, which would wipe the range it finds.
    FindAssociationRange(last);
    c.curPage = c.rangeStart;
    c.more = 0;
    FillAssociations(c.rangeStart);
    // Without a phrase to offer, the composition stays out of association mode.
    if (c.candCount > 0) c.assocMode = 1;
}
