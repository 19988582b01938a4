// MAC and IPv4 address texts and the checks of the address fields, the
// fields being real "ipedit" controls of a window.
#include <cstring>
#include <string>

#include "address_text.h"
#include "control.h"
#include "screen_harness.h"

namespace {

// Checks the address helpers in two stages. The first tests call the text functions directly with
// tables of input and expected result, null pointers included. The later ones use a fixture window
// with two address controls: a case writes its text into them, and the checks read the values back
// through the window and control id. The last test feeds result codes to the hint function and
// looks at the message boxes recorded by the harness.
TEST(MacText, FormatsLowerCasePairs) {
    char out[MAC_TEXT_LEN];
    // Filling with 'x' leaves no zero byte in the buffer, so the comparison passes only if the
    // function writes its own terminator.
    std::memset(out, 'x', sizeof out);
    const uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    FormatMacText(out, mac);
    EXPECT_STREQ(out, "00:1a:2b:3c:4d:5e");
    // The buffer still holds the address from the call above, so an empty string here shows that a
    // null MAC clears the old text.
    FormatMacText(out, nullptr);
    EXPECT_STREQ(out, "") << "cleared first";
}

// Digits are paired in order and anything else is skipped; the result is the number of whole
// bytes. In "0:1:2" the digits 0 and 1 make 0x01 and the lone 2 is dropped, so the result is 1.
TEST(MacText, ParsesHexDigitsWhateverSeparatesThem) {
    struct Case {
        const char* text;
        int bytes;
        uint8_t mac[6];
    } cases[] = {
        {"00:1a:2b:3c:4d:5e", 6, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
        {"00-1A.2b 3C:4d-5E", 6, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
        {"001A2B3C4D5E", 6, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
        {"0:1:2", 1, {0x01, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},  // 0 and 1 make one byte, 2 none
        {"xyz", 0, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {"112233445566778899", 6, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66}},  // stops after 12 digits
    };
    for (const Case& c : cases) {
        uint8_t mac[6];
        // The 0xEE filler shows which bytes the parser wrote: those past the returned count must
        // keep it.
        std::memset(mac, 0xEE, sizeof mac);
        EXPECT_EQ(ParseMacText(c.text, mac), c.bytes) << c.text;
        EXPECT_EQ(std::memcmp(mac, c.mac, 6), 0) << c.text;
    }
}

// Two shapes pass: four fields of 0 to 255, or six numeric fields of any size. Five or seven
// fields fail, as do empty fields, signs, letters and a trailing space, while leading zeros are
// accepted. The 20-digit field is 2^64 + 1, which would wrap to 1 in 64 bits and pass as an octet.
TEST(IpText, ValidityTable) {
    struct Case {
        const char* text;
        int valid;
    } cases[] = {
        {"192.168.1.1", 1},    {"0.0.0.0", 1},          {"255.255.255.255", 1},
        {"256.1.1.1", 0},      {"1.1.1.256", 0},        {"1..1.1", 0},
        {".1.1.1", 0},         {"1.1.1.", 0},           {"1.1.1", 0},
        {"1.2.3.4.5.6", 1},    {"999.999.9.9.9.9", 1},  {"1.2.3.4.5", 0},
        {"1.2.3.4.5.6.7", 0},  {"a.b.c.d", 0},          {"1.2.3.4 ", 0},
        {"", 0},               {"001.002.003.004", 1},  {"1.2.3.-4", 0},
        // A field of 20 digits is far above 255, not a number that wraps.
        {"18446744073709551617.1.1.1", 0},
        {"1.1.1.18446744073709551617", 0},
        {"18446744073709551617.1.1.1.1.1", 1},  // six fields may hold anything
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidIpText(c.text), c.valid) << c.text;
    EXPECT_EQ(IsValidIpText(nullptr), 0);
}

// The servers a service reaches by name (NTP, SMTP, DDNS): what is left of
// a name after the field dropped letters it cannot hold ("ntp.." of
// "ntp.пример.рф") is no name.
TEST(HostName, ValidityTable) {
    // Brackets the label limit: cutting one character leaves 63, which is accepted, while putting
    // an "a" in front makes 65, which is refused.
    const std::string longLabel(64, 'a');
    // Four labels of 63 and three dots make 63 * 4 + 3 = 255, which is refused; without its first
    // two characters the name has 253 and passes.
    const std::string longName = std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') +
                                 "." + std::string(63, 'd');  // 255 characters
    struct Case {
        std::string text;
        int valid;
    } cases[] = {
        {"pool.ntp.org", 1},      {"smtp.example-mail.com", 1}, {"localhost", 1},     {"NTP1.Example.NET", 1},
        {"192.168.0.1", 1},       {"ntp..", 0},                 {"ntp.", 0},          {".ntp.org", 0},
        {"ntp..org", 0},          {"-ntp.org", 0},              {"ntp-.org", 0},      {"ntp org", 0},
        {"ntp_1.org", 0},         {"ntp.пример.рф", 0},         {"", 0},              {"300.1.1.1", 0},
        {"1.2.3", 0},             {"1.2.3.4.5.6", 0},           {"a" + longLabel, 0}, {longLabel.substr(1), 1},
        {longName, 0},            {longName.substr(2), 1},      {"a@b.com", 0},       {"http://ntp.org", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidHostName(c.text.c_str()), c.valid) << c.text;
    EXPECT_EQ(IsValidHostName(nullptr), 0);
}

// The first octet sits in the top byte of the word: 0xAC084C42 splits into AC, 08, 4C and 42,
// which are 172, 8, 76 and 66.
TEST(IpText, DottedQuadsOfTheEnginesWords) {
    EXPECT_STREQ(FormatIpAddr(0xAC084C42), "172.8.76.66");
    EXPECT_STREQ(FormatIpAddr(0), "0.0.0.0");
    EXPECT_STREQ(FormatIpAddr(0xFFFFFFFF), "255.255.255.255");
    EXPECT_STREQ(FormatIpAddr2(0xC0A80101), "192.168.1.1");
    // Each keeps its own text, so both go into one line.
    const std::string both = std::string(FormatIpAddr(0x0A000001)) + " " + FormatIpAddr2(0x0A0000FE);
    EXPECT_EQ(both, "10.0.0.1 10.0.0.254");
    EXPECT_EQ(CheckIpcPort(3, 80), 1);
    EXPECT_EQ(ShowIpcPortError(nullptr, -1), 0);
}

// A window with an address field (id 10) and a mask field (id 11).
class AddressFields : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The fatal check below stops the set-up on a failed window, so no control is created on
        // an invalid parent.
        window_ = OpenWindow({100, 100, 600, 400}, DefaultMainWinProc, "net");
        ASSERT_NE(window_, HWND_INVALID);
        // Field 10 lands at y = 20 and field 11 at y = 60; with a height of 30 they stay 10 pixels
        // apart.
        for (int id : {10, 11})
            ASSERT_NE(CreateWindowEx("ipedit", "", STYLE_VISIBLE | IPS_IPV4, 0, id, 20, 20 + 40 * (id - 10),
                                     200, 30, window_, 0),
                      HWND_INVALID);
        Pump();
    }
    void Set(int id, const char* text) {
        SendDlgItemMessage(window_, id, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    HWND window_ = HWND_INVALID;
};

// Any address starting with 127 counts as loopback, not just 127.0.0.1. An empty field and an id
// that names no control give the same code as an octet above 255, so a caller can't tell these
// apart by the result.
TEST_F(AddressFields, TheAddressCheckRefusesLoopbackAndBrokenOctets) {
    struct Case {
        const char* text;
        int result;
    } cases[] = {
        {"192.168.1.10", IP_CHECK_OK},      {"127.0.0.1", IP_CHECK_LOOPBACK},
        {"127.1.2.3", IP_CHECK_LOOPBACK},   {"10.0.0.1", IP_CHECK_OK},
        {"300.1.1.1", IP_CHECK_BAD_OCTET},  {"1.2.3.256", IP_CHECK_BAD_OCTET},
        {"1..3.4", IP_CHECK_BAD_OCTET},     {"", IP_CHECK_BAD_OCTET},
    };
    for (const Case& c : cases) {
        Set(10, c.text);
        EXPECT_EQ(CheckIpEditValue(window_, 10), c.result) << c.text;
    }
    EXPECT_EQ(CheckIpEditValue(window_, 99), IP_CHECK_BAD_OCTET) << "no such field";
}

TEST_F(AddressFields, HostPartsUnderThreeMaskWidths) {
    struct Case {
        const char* ip;
        const char* mask;
        int result;
    } cases[] = {
        {"192.168.1.0", "255.255.255.0", IP_CHECK_HOST_ZERO},
        {"192.168.1.255", "255.255.255.0", IP_CHECK_HOST_ONES},
        {"192.168.1.1", "255.255.255.0", IP_CHECK_OK},
        {"172.16.0.0", "255.255.0.0", IP_CHECK_HOST_ZERO},
        {"172.16.255.255", "255.255.0.0", IP_CHECK_HOST_ONES},
        {"172.16.1.0", "255.255.0.0", IP_CHECK_OK},
        {"10.0.0.0", "255.0.0.0", IP_CHECK_HOST_ZERO},
        {"10.255.255.255", "255.0.0.0", IP_CHECK_HOST_ONES},
        {"10.0.0.255", "255.0.0.0", IP_CHECK_OK},
        {"192.168.1.127", "255.255.255.128", IP_CHECK_HOST_ONES},
        {"192.168.1.128", "255.255.255.128", IP_CHECK_HOST_ZERO},
        {"192.168.1.129", "255.255.255.128", IP_CHECK_OK},
        {"192.168.3.255", "255.255.252.0", IP_CHECK_HOST_ONES},
        {"192.168.4.0", "255.255.252.0", IP_CHECK_HOST_ZERO},
    };
    for (const Case& c : cases) {
        Set(10, c.ip);
        Set(11, c.mask);
        EXPECT_EQ(CheckIpHostPart(window_, 10, 11), c.result) << c.ip << " / " << c.mask;
    }
}

TEST_F(AddressFields, EachCodeShowsItsHint) {
    struct Case {
        int code;
        const char* key;
    } cases[] = {
        {IP_CHECK_HOST_ONES, "host_err_255"},
        {IP_CHECK_HOST_ZERO, "host_err_0"},
        {IP_CHECK_LOOPBACK, "ip_err_127"},
    };
    for (const Case& c : cases) {
        // The answer is set up before the call because the hint waits in a message box until it is
        // answered.
        AnswerNextBox(IDOK);
        EXPECT_EQ(ShowIpCheckHint(window_, c.code), 0);
        // Fatal, since calling back() on an empty list is undefined.
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, Caption("netset", c.key)) << c.code;
    }
    AnswerNextBox(IDOK);
    ShowIpCheckHint(window_, IP_CHECK_BAD_OCTET);
    // Searches for the field's caption instead of comparing the whole text, because this hint
    // holds more than the caption.
    EXPECT_NE(Boxes().back().text.find(Caption("netset", "ip")), std::string::npos)
        << "the valid-value hint names the address field: " << Boxes().back().text;
    // ShowIpCheckHint returns 0 whether or not it shows a box, so the number of boxes before and
    // after is what tells that codes 0 and -5 stay silent.
    const size_t shown = Boxes().size();
    EXPECT_EQ(ShowIpCheckHint(window_, 0), 0);
    EXPECT_EQ(ShowIpCheckHint(window_, -5), 0);
    EXPECT_EQ(Boxes().size(), shown) << "other codes show nothing";
}

}  // namespace
