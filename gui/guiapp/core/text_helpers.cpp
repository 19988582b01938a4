// Bounded caption copies, name checks, sizes, channel names, time segments,
// keyed-value captions and text measures (see text_helpers.h). Pure
// functions; the fonts and the layout they read belong to the GUI thread.
#include "text_helpers.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "text.h"

namespace {

// Captions are single-byte text in every language but simplified Chinese,
// whose GB2312 opens a two-byte character with a byte from 0x81 on.
bool CaptionsAreGb2312() { return LangCodeToIndex(SystemInfo.language) == 1; }

// The minimum keeps a lead byte standing last in the text at length 1, so a caller never steps
// past the end; at must be below text.size().
size_t CharLength(std::string_view text, size_t at, bool gb2312) {
    const bool lead = gb2312 && static_cast<unsigned char>(text[at]) >= 0x81;
    return std::min<size_t>(lead ? 2 : 1, text.size() - at);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The thousands groups of a non-negative number, lowest first.
std::vector<long long> Groups(long long value) {
    std::vector<long long> groups;
    // The body runs once even for 0, so the result always has at least one group; 1234567 gives
    // 567, 234, 1.
    do {
        groups.push_back(value % 1000);
        value /= 1000;
    } while (value > 0);
    return groups;
}

}  // namespace

// Walks from the first byte, because a byte from 0x81 on may also be the second half of a
// character and cannot be judged on its own at the limit. One ASCII letter followed by a two-byte
// character, with limit 2, gives 1.
size_t CutTextLength(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text.size();
    const bool gb2312 = CaptionsAreGb2312();
    size_t at = 0;
    while (at < text.size()) {
        const size_t n = CharLength(text, at, gb2312);
        if (at + n > limit) break;
        at += n;
    }
    return at;
}

size_t CopyTextCut(char* out, size_t size, const char* text) {
    if (!out || size == 0) return 0;
    const std::string_view from = text ? std::string_view(text) : std::string_view();
    // One byte of size is kept back for the terminator, so size 1 yields an empty string.
    const size_t n = CutTextLength(from, size - 1);
    if (n > 0) std::memcpy(out, from.data(), n);
    out[n] = '\0';
    return n;
}

// Two cuts in turn: first to the whole characters the field really holds, then to what out can
// take.
size_t CopyFieldText(char* out, size_t size, const char* field, size_t fieldSize) {
    if (!out || size == 0) return 0;
    // strnlen stops at fieldSize, as a completely filled field has no terminator to stop at.
    std::string_view text = field ? std::string_view(field, strnlen(field, fieldSize)) : std::string_view();
    // A lead byte at the field's end lost its pair to the field's size.
    const bool gb2312 = CaptionsAreGb2312();
    size_t whole = 0;
    while (whole < text.size()) {
        const bool lead = gb2312 && static_cast<unsigned char>(text[whole]) >= 0x81;
        // CharLength would count this lone lead byte as a character of one byte, which is why the
        // field is walked here first.
        if (lead && whole + 1 >= text.size()) break;
        whole += lead ? 2 : 1;
    }
    text = text.substr(0, whole);
    const size_t n = CutTextLength(text, size - 1);
    if (n > 0) std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return n;
}

// Formats the whole text into a temporary string and cuts it afterwards, since vsnprintf's own
// truncation could split a two-byte character. A format error leaves "".
size_t FormatTextCut(char* out, size_t size, const char* format, ...) {
    if (!out || size == 0) return 0;
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // The measuring call uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string whole(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
    // The extra byte is the string's own terminator, which vsnprintf overwrites with another '\0'.
    if (needed > 0) std::vsnprintf(whole.data(), whole.size() + 1, format, again);
    va_end(again);
    return CopyTextCut(out, size, whole.c_str());
}

int IsDigitsOnly(const char* text) {
    if (!text) return 0;
    for (const char* p = text; *p; ++p)
        if (!IsDigit(*p)) return 0;
    return 1;
}

int IsAlnumUnderscore(const char* text) {
    if (!text) return 0;
    for (const char* p = text; *p; ++p)
        if (!IsDigit(*p) && !IsLetter(*p) && *p != '_') return 0;
    return 1;
}

int HasBadNameChar(const char* text) {
    if (!text) return 0;
    return std::strpbrk(text, "\\\"'%/:*?<>|") != nullptr ? 1 : 0;
}

// Scales at most once, from MB to GB, then writes the number by groups. Two decimals appear only
// for a gigabyte value below 1000 that is not whole; from 1000 on the fraction is dropped, so
// 1024500 MB becomes 1,000GB.
void FormatSizeText(char* out, int64_t size, const char* unitText) {
    if (!out) return;
    if (size < 0) {
        std::snprintf(out, SIZE_TEXT_LEN, "0MB");
        return;
    }
    char unit[3] = {};
    CopyTextCut(unit, sizeof unit, unitText);
    double exact = 0;
    bool gigabytes = false;
    // Only an exact "MB" is scaled: 1536 with "KB" stays 1,536KB.
    if (size >= 1024 && std::strcmp(unit, "MB") == 0) {
        std::snprintf(unit, sizeof unit, "GB");
        exact = static_cast<double>(size) / 1024.0;
        size /= 1024;
        gigabytes = true;
    }
    const std::vector<long long> groups = Groups(size);
    if (groups.size() == 1) {
        // size now holds the truncated quotient, so a difference from exact means a remainder:
        // 1536 gives 1.5 against 1, while 2048 gives 2.0 against 2 and prints without decimals.
        if (gigabytes && exact != static_cast<double>(size))
            std::snprintf(out, SIZE_TEXT_LEN, "%.2fGB", exact);
        else
            std::snprintf(out, SIZE_TEXT_LEN, "%lld%s", groups[0], unit);
        return;
    }
    // Highest group first, then the others with three digits each.
    int at = std::snprintf(out, SIZE_TEXT_LEN, "%lld", groups.back());
    // Starts at the group below the highest, already written, and pads with zeros so that 1005
    // reads 1,005. The tests on at end the loop once the buffer is full or snprintf has failed.
    for (size_t i = groups.size() - 1; i-- > 0 && at > 0 && at < static_cast<int>(SIZE_TEXT_LEN);)
        at += std::snprintf(out + at, SIZE_TEXT_LEN - at, ",%03lld", groups[i]);
    if (at > 0 && at < static_cast<int>(SIZE_TEXT_LEN)) std::snprintf(out + at, SIZE_TEXT_LEN - at, "%s", unit);
}

int CountBits(const uint8_t* bytes, int length) {
    if (!bytes) return 0;
    int count = 0;
    for (int i = 0; i < length; ++i) count += std::popcount(static_cast<unsigned>(bytes[i]));
    return count;
}

size_t FormatNumberedName(char* out, size_t size, const char* caption, int number) {
    return FormatTextCut(out, size, "%s %d", caption != nullptr ? caption : "", number);
}

// With 16 analog channels, 16 gives A16 and 17 gives D1.
int FormatChanName(int channel, char* out) {
    if (!out) return -1;
    if (channel < 1) return -2;
    const int analog = GetDeviceAbility()->analogChanCount;
    if (channel <= analog)
        std::snprintf(out, CHAN_NAME_TEXT_LEN, "A%d", channel);
    else
        std::snprintf(out, CHAN_NAME_TEXT_LEN, "D%d", channel - analog);
    return 0;
}

// Checks the order of all segments before comparing any pair, so -3 wins over -2 when both apply,
// and the overlap test can rely on every used segment having a positive length.
int CheckTimeSegments(int count, const int* starts, const int* ends) {
    if (count <= 0) return 0;
    if (!starts || !ends) return -3;
    auto used = [&](int i) { return starts[i] != 0 || ends[i] != 0; };
    for (int i = 0; i < count; ++i)
        if (used(i) && starts[i] >= ends[i]) return -3;
    for (int i = 0; i < count; ++i) {
        if (!used(i)) continue;
        for (int k = i + 1; k < count; ++k) {
            if (!used(k)) continue;
            // Two segments overlap exactly when one of them starts inside the other, so both
            // directions are tested. The end is exclusive: 480..720 and 720..900 pass, 480..720
            // and 719..900 give -2.
            const bool kInI = starts[k] >= starts[i] && starts[k] < ends[i];
            const bool iInK = starts[i] >= starts[k] && starts[i] < ends[k];
            if (kInI || iInK) return -2;
        }
    }
    return 0;
}

void DelayEveryTenth(int counter) {
    // Counter 0 pauses too, so a loop counting from 0 pauses on its first row.
    if (counter % 10 == 0) EngineDelayUs(10);
}

int IsSpecialResolution(int code) { return code == 16 || code == 17 || code == 19 ? 1 : 0; }

int IsSpecialIpcType(int code) {
    return code == 31 || code == 32 || code == 41 || code == 42 ? 1 : 0;
}

int IsValidLangIndex(int index) { return index >= 0 && index <= 14 ? 1 : 0; }

// The first row with the value decides. A matching row returns 0 even when its caption is missing,
// so a caller that needs text must also look at out.
int LookupTypeText(const char* section, const TypeTextRow* table, int count, int value, char* out,
                   size_t size) {
    if (!out || size == 0) return -1;
    out[0] = '\0';
    for (int i = 0; table && i < count; ++i) {
        if (table[i].value != value) continue;
        // One byte longer than the field and zeroed, so the copied key always ends.
        char key[sizeof table[i].key + 1] = {};
        std::memcpy(key, table[i].key, sizeof table[i].key);  // a full key has no end of its own
        CtrlInfo* info = nullptr;
        if (section && GetCtrlInfo(section, key, &info) == 1 && info) CopyTextCut(out, size, info->caption);
        return 0;
    }
    FormatTextCut(out, size, "%s: %d", "Unknown Type Value", value);
    return -1;
}

// Returns either the layout's own caption or a literal, so callers must neither free nor change
// it.
const char* NotAvailableText() {
    CtrlInfo* info = nullptr;
    if (GetCtrlInfo("commons", "notavailable", &info) == 1 && info && info->caption) return info->caption;
    return "N/A";
}

// extra is not added for a NULL text, which gives plain 0.
int MeasureTextWidth(const char* text, int extra) {
    if (!text) return 0;
    SIZE size{};
    GetTextExtentEx(HDC_SCREEN, text, -1, &size, GetCurDispDev());
    return size.cx + extra;
}

int FieldTextTop(HDC hdc, int top, int height) {
    // A field keeps a pixel of margin above and below its text box and
    // centres its line in it.
    constexpr int kMargin = 1;
    // With height 24 and a font 16 high, (24 - 2 - 16 - 1) / 2 is 2, so the line starts at top +
    // 3. A font too high for the field stays at top + 1 instead of moving above it.
    return top + kMargin + std::max(0, (height - 2 * kMargin - GetFontHeight(hdc) - 1) / 2);
}

int MeasureTextHeight(const char* text, int extra) {
    if (!text) return 0;
    SIZE size{};
    GetTextExtentEx(HDC_SCREEN, text, -1, &size, GetCurDispDev());
    return size.cy + extra;
}
