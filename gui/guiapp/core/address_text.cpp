// MAC and IPv4 address texts and the address checks (see address_text.h).
#include "address_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "control.h"
#include "hints.h"
#include "window.h"

namespace {

// Converts MAC and IPv4 addresses between bytes, words and text, and checks addresses typed as
// text or into the octet fields of a dialog control. The text checks split the input into fields
// at the dots and judge each field. The dialog checks first read the four octets through
// ReadOctets and then answer with an IP_CHECK code, which ShowIpCheckHint turns into a message.
// CheckIpEditValue judges the octets themselves, whereas CheckIpHostPart takes them as numbers and
// looks only at the host bits, so a full check needs both.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A field of digits, 0..9 only and at most a few of them, read as a number;
// -1 when it is empty, 1000 when it is longer than three digits.
int FieldValue(std::string_view field) {
    if (field.empty()) return -1;
    // The length limit keeps the sum below from overflowing, and 1000 fails the callers' test
    // against 255. Leading zeros are accepted, so "007" is 7.
    if (field.size() > 3) return 1000;
    int value = 0;
    for (char c : field) value = value * 10 + (c - '0');
    return value;
}

// The text of each octet of an "ipedit" control (children 0, 2, 4 and 6).
using OctetTexts = std::array<std::array<char, 8>, 4>;

// The octets are the even children of the control, hence the index 2 * i.
OctetTexts ReadOctets(HWND dialog, int id) {
    OctetTexts texts{};
    for (int i = 0; i < 4; ++i)
        SendDlgItemMessage(dialog, id, IPM_GETPARTTEXT, static_cast<WPARAM>(2 * i),
                           reinterpret_cast<LPARAM>(texts[i].data()));
    // Guarantees a terminator in each buffer before the texts are read as strings.
    for (auto& t : texts) t.back() = '\0';
    return texts;
}

// A host part and the bits that belong to it (step 2 of the host check).
struct HostPart {
    uint32_t host;
    uint32_t mask;
};

HostPart HostOf(const uint32_t ip[4], const uint32_t mask[4]) {
    const uint32_t address = ip[0] << 24 | ip[1] << 16 | ip[2] << 8 | ip[3];
    if (mask[0] != 255) return {address, (~mask[0] & 0xFF) << 24 | 0xFFFFFF};
    if (mask[1] != 255) return {address & 0xFFFFFF, (~mask[1] & 0xFF) << 16 | 0xFFFF};
    if (mask[2] != 255) return {address & 0xFFFF, (~mask[2] & 0xFF) << 8 | 0xFF};
    return {ip[3], ~mask[3] & 0xFF};
}

void WriteDottedQuad(char* out, size_t size, uint32_t address) {
    std::snprintf(out, size, "%u.%u.%u.%u", address >> 24 & 0xFF, address >> 16 & 0xFF,
                  address >> 8 & 0xFF, address & 0xFF);
}

}  // namespace

// A null mac6 leaves an empty text, and a null out does nothing.
void FormatMacText(char* out, const uint8_t* mac6) {
    if (!out) return;
    std::memset(out, 0, MAC_TEXT_LEN);
    if (!mac6) return;
    std::snprintf(out, MAC_TEXT_LEN, "%02x:%02x:%02x:%02x:%02x:%02x", mac6[0], mac6[1], mac6[2],
                  mac6[3], mac6[4], mac6[5]);
}

// Even digits are held in high and odd ones complete a byte. In "00:1a:2" the fourth digit stores
// 0x1A in mac6[1], and the lone 2 is dropped, so the result is 2. The limit of 12 digits keeps the
// index within six bytes.
int ParseMacText(const char* text, uint8_t* mac6) {
    if (!text || !mac6) return 0;
    int digits = 0;
    int high = 0;
    for (const char* p = text; *p && digits < 12; ++p) {
        const int v = HexValue(*p);
        if (v < 0) continue;
        if (digits % 2 == 0) {
            high = v;
        } else {
            mac6[digits / 2] = static_cast<uint8_t>(high << 4 | v);
        }
        ++digits;
    }
    return digits / 2;
}

int IsValidIpText(const char* text) {
    if (!text) return 0;
    std::vector<std::string_view> fields;
    const std::string_view all(text);
    size_t start = 0;
    // Runs one step past the last character, so that the end of the text closes the last field
    // just as a dot does. An empty text therefore gives one empty field, which is refused below.
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i] != '.') {
            if (all[i] < '0' || all[i] > '9') return 0;
            continue;
        }
        fields.push_back(all.substr(start, i - start));
        if (fields.size() > 6) return 0;  // more than five dots
        start = i + 1;
    }
    for (std::string_view f : fields)
        if (f.empty()) return 0;
    // Six fields are accepted without a range check, unlike the four of a dotted quad.
    if (fields.size() == 6) return 1;
    if (fields.size() != 4) return 0;
    for (std::string_view f : fields)
        if (FieldValue(f) > 255) return 0;
    return 1;
}

namespace {

// Tests explicit ASCII ranges rather than the C library's character classes, so the result doesn't
// depend on the locale.
bool IsHostLabel(std::string_view label) {
    constexpr size_t kMaxLabel = 63;
    if (label.empty() || label.size() > kMaxLabel || label.front() == '-' || label.back() == '-') return false;
    for (char c : label) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && c != '-') return false;
    }
    return true;
}

bool IsAllDigitsAndDots(std::string_view text) { return text.find_first_not_of("0123456789.") == std::string_view::npos; }

}  // namespace

// A text of digits and dots must pass IsValidIpText and have exactly three dots, since that
// function also accepts six fields. Anything else is checked label by label.
int IsValidHostName(const char* text) {
    constexpr size_t kMaxName = 253;
    if (!text || !text[0]) return 0;
    // Reads at most 254 characters, just enough to tell a name of 253 from a longer one.
    const std::string_view name(text, strnlen(text, kMaxName + 1));
    if (name.size() > kMaxName) return 0;
    // Digits and dots alone are an address, never a name: "1.2.3" or
    // "300.1.1.1" is a mistyped address.
    if (IsAllDigitsAndDots(name)) return IsValidIpText(text) && std::count(name.begin(), name.end(), '.') == 3;
    size_t start = 0;
    // Each pass checks the label from start to the next dot. After a final dot start equals the
    // length, which yields an empty label, so "host." is refused, as is "a..b".
    for (size_t dot = name.find('.'); ; dot = name.find('.', start)) {
        if (!IsHostLabel(name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
            return 0;
        if (dot == std::string_view::npos) return 1;
        start = dot + 1;
    }
}

int CheckIpEditValue(HWND dialog, int ipEditId) {
    const OctetTexts octets = ReadOctets(dialog, ipEditId);
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const std::string_view t(octets[i].data());
        if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos)
            return IP_CHECK_BAD_OCTET;
        values[i] = FieldValue(t);
        if (values[i] > 255) return IP_CHECK_BAD_OCTET;
    }
    return values[0] == 127 ? IP_CHECK_LOOPBACK : IP_CHECK_OK;
}

// Meant for octets that CheckIpEditValue has accepted, because here a text is simply converted and
// cut to 8 bits.
int CheckIpHostPart(HWND dialog, int ipEditId, int maskEditId) {
    const OctetTexts ipTexts = ReadOctets(dialog, ipEditId);
    const OctetTexts maskTexts = ReadOctets(dialog, maskEditId);
    uint32_t ip[4], mask[4];
    for (int i = 0; i < 4; ++i) {
        ip[i] = static_cast<uint32_t>(std::atoi(ipTexts[i].data())) & 0xFF;
        mask[i] = static_cast<uint32_t>(std::atoi(maskTexts[i].data())) & 0xFF;
    }
    const HostPart part = HostOf(ip, mask);
    const uint32_t masked = part.host & part.mask;
    if (masked == 0) return IP_CHECK_HOST_ZERO;
    if (masked == part.mask) return IP_CHECK_HOST_ONES;
    return IP_CHECK_OK;
}

int ShowIpCheckHint(HWND parent, int code) {
    switch (code) {
    case IP_CHECK_HOST_ONES: ShowHint(parent, "netset", "host_err_255"); break;
    case IP_CHECK_HOST_ZERO: ShowHint(parent, "netset", "host_err_0"); break;
    case IP_CHECK_LOOPBACK: ShowHint(parent, "netset", "ip_err_127"); break;
    case IP_CHECK_BAD_OCTET: ShowValidWantedHint(parent, "netset", "ip"); break;
    default: break;
    }
    return 0;
}

const char* FormatIpAddr(uint32_t address) {
    static char text[16];
    WriteDottedQuad(text, sizeof text, address);
    return text;
}

const char* FormatIpAddr2(uint32_t address) {
    static char text[16];
    WriteDottedQuad(text, sizeof text, address);
    return text;
}

int CheckIpcPort(int /*vendor*/, int /*port*/) { return 1; }
int ShowIpcPortError(HWND /*parent*/, int /*code*/) { return 0; }
