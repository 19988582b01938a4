// Fuzz target of the application's readers of text a user types and of the
// texts it writes for them (core/address_text.h, core/text_helpers.h): MAC
// texts, dotted quads, names, bounded copies of captions and fields, sizes,
// channel names and the time segments of the schedule pages. For every input
// it checks each function against a plain model of what its header says,
// with every buffer exactly as large as the function is told (so the address
// sanitizer catches a byte written or read past it), and the round trips:
// a MAC text written and read back, an address written and read back.
//
// Input: a language byte (English or simplified Chinese, whose GB2312 text
// has two-byte characters), sizes and numbers, then the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "address_text.h"
#include "config.h"
#include "gui_state.h"
#include "text_helpers.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "typed_text_fuzz: %s\n", what);
    std::abort();
}

bool g_gb2312 = false;

// ---- Models ------------------------------------------------------------------

int HexDigit(char c) {
    const char* digits = "0123456789abcdef";
    const char lower = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
    const char* at = lower ? std::strchr(digits, lower) : nullptr;
    return at ? static_cast<int>(at - digits) : -1;
}

// The length of the character at `at` in the language's charset.
size_t CharAt(std::string_view text, size_t at) {
    const bool lead = g_gb2312 && static_cast<unsigned char>(text[at]) >= 0x81;
    return lead && at + 1 < text.size() ? 2 : 1;
}

// The whole characters of text that fit into limit bytes.
size_t ModelCut(std::string_view text, size_t limit) {
    size_t at = 0;
    while (at < text.size() && at + CharAt(text, at) <= limit) at += CharAt(text, at);
    return at;
}

// The text without the lead byte of a two-byte character that its end cut off.
std::string_view WholeChars(std::string_view text) {
    size_t last = 0;
    for (size_t at = 0; at < text.size(); at += CharAt(text, at)) last = at;
    const bool cutLead = g_gb2312 && !text.empty() && last == text.size() - 1 &&
                         static_cast<unsigned char>(text[last]) >= 0x81;
    return cutLead ? text.substr(0, last) : text;
}

// The fields of a text split at every '.'.
std::vector<std::string> DotFields(std::string_view text) {
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == '.') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

bool ModelValidIp(std::string_view text) {
    if (text.find_first_not_of("0123456789.") != std::string_view::npos) return false;
    const std::vector<std::string> fields = DotFields(text);
    for (const std::string& f : fields)
        if (f.empty()) return false;
    if (fields.size() == 6) return true;
    if (fields.size() != 4) return false;
    for (const std::string& f : fields)
        if (f.size() > 3 || std::atoi(f.c_str()) > 255) return false;
    return true;
}

// Digits with a comma between every three, from the right.
std::string Grouped(uint64_t value) {
    std::string digits = std::to_string(value), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string ModelSize(int64_t size, std::string_view unitText) {
    if (size < 0) return "0MB";
    const std::string unit(unitText.substr(0, ModelCut(unitText, 2)));
    if (size < 1024 || unit != "MB") return Grouped(static_cast<uint64_t>(size)) + unit;
    const int64_t gigabytes = size / 1024;
    if (gigabytes >= 1000 || size % 1024 == 0) return Grouped(static_cast<uint64_t>(gigabytes)) + "GB";
    char exact[32];
    std::snprintf(exact, sizeof exact, "%.2fGB", static_cast<double>(size) / 1024.0);
    return exact;
}

int ModelSegments(const std::vector<int>& starts, const std::vector<int>& ends) {
    std::vector<std::pair<int, int>> used;
    for (size_t i = 0; i < starts.size(); ++i) {
        if (starts[i] == 0 && ends[i] == 0) continue;
        if (starts[i] >= ends[i]) return -3;
        used.emplace_back(starts[i], ends[i]);
    }
    std::sort(used.begin(), used.end());
    for (size_t i = 1; i < used.size(); ++i)
        if (used[i].first < used[i - 1].second) return -2;
    return 0;
}

// ---- Checks ------------------------------------------------------------------

void CheckMac(const std::string& text, uint8_t fill) {
    std::array<uint8_t, 6> mac;
    mac.fill(fill);
    const int written = ParseMacText(text.c_str(), mac.data());
    std::vector<int> digits;
    for (char c : text)
        if (HexDigit(c) >= 0 && digits.size() < 12) digits.push_back(HexDigit(c));
    Check(written == static_cast<int>(digits.size() / 2), "MAC bytes written");
    for (size_t i = 0; i < mac.size(); ++i) {
        const uint8_t want = i < digits.size() / 2 ? static_cast<uint8_t>(digits[2 * i] << 4 | digits[2 * i + 1]) : fill;
        Check(mac[i] == want, "MAC byte read");
    }
    // What is written reads back whole.
    std::vector<char> out(MAC_TEXT_LEN);
    FormatMacText(out.data(), mac.data());
    Check(std::strlen(out.data()) == MAC_TEXT_LEN - 1 && out[2] == ':', "MAC text form");
    std::array<uint8_t, 6> again;
    again.fill(static_cast<uint8_t>(~fill));
    Check(ParseMacText(out.data(), again.data()) == 6 && again == mac, "MAC text round trip");
}

void CheckAddress(const std::string& text, uint32_t address) {
    Check(IsValidIpText(text.c_str()) == (ModelValidIp(text) ? 1 : 0), "address text check");
    // A written address is a valid one and reads back as itself; the two
    // writers keep their texts apart.
    const std::string first = FormatIpAddr(address);
    const std::string second = FormatIpAddr2(~address);
    Check(first == FormatIpAddr(address) && second == FormatIpAddr2(~address), "address texts kept");
    Check(IsValidIpText(first.c_str()) == 1, "written address refused");
    const std::vector<std::string> fields = DotFields(first);
    uint32_t back = 0;
    for (const std::string& f : fields) back = back << 8 | static_cast<uint32_t>(std::atoi(f.c_str()));
    Check(fields.size() == 4 && back == address, "address round trip");
}

void CheckNames(const std::string& text) {
    const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool alnum = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    });
    const bool bad = text.find_first_of("\\\"'%/:*?<>|") != std::string::npos;
    Check(IsDigitsOnly(text.c_str()) == (digits ? 1 : 0), "digits check");
    Check(IsAlnumUnderscore(text.c_str()) == (alnum ? 1 : 0), "name check");
    Check(HasBadNameChar(text.c_str()) == (bad ? 1 : 0), "bad name character check");
}

// Copies into a buffer of exactly size bytes.
void CheckCopies(const std::string& text, size_t size, const std::string& field) {
    const size_t cut = CutTextLength(text, size);
    Check(cut == ModelCut(text, size), "cut length");
    Check(cut <= size && cut <= text.size() && (text.size() > size || cut == text.size()), "cut bounds");
    if (size == 0) return;

    std::vector<char> out(size, '\x7f');
    const size_t copied = CopyTextCut(out.data(), size, text.c_str());
    Check(copied == ModelCut(text, size - 1) && out[copied] == '\0', "copy length");
    Check(std::memcmp(out.data(), text.data(), copied) == 0, "copy text");

    std::vector<char> formatted(size, '\x7f');
    Check(FormatTextCut(formatted.data(), size, "%s", text.c_str()) == copied &&
              std::strcmp(formatted.data(), out.data()) == 0,
          "formatted copy");

    // A field of an outside record: no terminator of its own, read to its end
    // and not a byte further; a two-byte character the field cut off is left out.
    std::vector<char> record(field.begin(), field.end());
    std::vector<char> fromField(size, '\x7f');
    const size_t n = CopyFieldText(fromField.data(), size, record.data(), record.size());
    const std::string_view whole = WholeChars(std::string_view(field.data(), strnlen(field.data(), field.size())));
    Check(n == ModelCut(whole, size - 1) && fromField[n] == '\0', "field copy length");
    Check(std::memcmp(fromField.data(), whole.data(), n) == 0, "field copy text");
}

void CheckSize(int64_t size, const std::string& unit) {
    std::vector<char> out(SIZE_TEXT_LEN, '\x7f');
    FormatSizeText(out.data(), size, unit.c_str());
    Check(std::memchr(out.data(), '\0', out.size()) != nullptr, "size text unterminated");
    Check(out.data() == ModelSize(size, unit), "size text");
}

void CheckChannel(int channel, uint8_t analog) {
    GetDeviceAbility()->analogChanCount = analog;
    std::vector<char> out(CHAN_NAME_TEXT_LEN, '\x7f');
    const int rc = FormatChanName(channel, out.data());
    if (channel < 1) {
        Check(rc == -2 && out[0] == '\x7f', "channel below 1 written");
        return;
    }
    const std::string want =
        channel <= analog ? "A" + std::to_string(channel) : "D" + std::to_string(channel - analog);
    Check(rc == 0 && out.data() == want, "channel name");
}

void CheckSegments(FuzzedDataProvider& input) {
    const size_t count = input.ConsumeIntegralInRange<size_t>(0, 8);
    std::vector<int> starts(count), ends(count);
    for (size_t i = 0; i < count; ++i) {
        // Mostly minutes of a day, now and then anything.
        const bool wide = input.ConsumeIntegralInRange<int>(0, 7) == 0;
        starts[i] = wide ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange<int>(0, 1440);
        ends[i] = wide ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange<int>(0, 1440);
    }
    const int rc = CheckTimeSegments(static_cast<int>(count), starts.data(), ends.data());
    Check(rc == ModelSegments(starts, ends), "time segments");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    g_gb2312 = input.ConsumeBool();
    SystemInfo.language = LangIndexToCode(g_gb2312 ? 1 : 0);

    const size_t copySize = input.ConsumeIntegralInRange<size_t>(0, 64);
    const uint8_t fill = input.ConsumeIntegral<uint8_t>();
    const uint32_t address = input.ConsumeIntegral<uint32_t>();
    const int64_t bytes = input.ConsumeBool() ? input.ConsumeIntegral<int64_t>()
                                              : input.ConsumeIntegralInRange<int64_t>(-2, 4 << 20);
    const int channel = input.ConsumeIntegralInRange<int>(-2, 300);
    const uint8_t analog = input.ConsumeIntegral<uint8_t>();
    CheckSegments(input);
    const std::string unit = input.ConsumeRandomLengthString(4);
    const std::string field = input.ConsumeRandomLengthString(48);
    const std::string text = std::string(input.ConsumeRemainingBytesAsString().c_str());

    CheckMac(text, fill);
    CheckAddress(text, address);
    CheckNames(text);
    CheckCopies(text, copySize, field);
    CheckSize(bytes, std::string(unit.c_str()));
    CheckChannel(channel, analog);
    return 0;
}
