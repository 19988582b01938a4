// Key translation: key messages through the default layout to MSG_CHAR and
// MSG_KEYSYM, and the single-message translation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "queue_fixture.h"
#include "window.h"

namespace {

// Scancodes of the PC keyboard.
enum : int {
    K_1 = 2,
    K_QUOTE = 40,
    K_A = 30,
    K_E = 18,
    K_X = 45,
    K_ENTER = 28,
    K_SPACE = 57,
    K_FULLSTOP = 52,
    K_F1 = 59,
    K_LALT = 56,
    K_RALT = 100,
    K_UP = 103,
    // Keypad digit keys yield digits only with num lock on. Without it they send escape sequences,
    // and with an alt key held they feed a numeric entry instead.
    K_PAD7 = 71,
    K_PAD8 = 72,
    K_PAD5 = 76,
    K_PAD6 = 77,
};

// The two alt keys need separate masks because they translate differently: left alt with a letter
// gives a meta character, while right alt starts a hexadecimal entry.
constexpr LPARAM kShift = KS_LEFTSHIFT, kCtrl = KS_LEFTCTRL, kAlt = KS_LEFTALT,
                 kAltGr = KS_RIGHTALT, kCaps = KS_CAPSLOCK, kNum = KS_NUMLOCK;

// A key message not yet bound to a window. The status becomes the message's lParam and carries the
// modifiers held at that moment, so a released alt key is written with status 0.
struct Key {
    int message;
    int scancode;
    LPARAM status;
};
Key Down(int scancode, LPARAM status = 0) { return {MSG_KEYDOWN, scancode, status}; }
Key Up(int scancode, LPARAM status = 0) { return {MSG_KEYUP, scancode, status}; }

// Equality is defaulted so that EXPECT_EQ can compare whole vectors, which checks the order and
// number of messages as well as their values.
struct Sent {
    int message;
    WPARAM wParam;
    bool operator==(const Sent&) const = default;
};
Sent Char(WPARAM c) { return {MSG_CHAR, c}; }

// One MSG_KEYSYM per byte of the text.
std::vector<Sent> Syms(const std::string& text) {
    std::vector<Sent> sent;
    // The byte's index sits above its low eight bits, so "\033[A" becomes 0x001B, 0x015B, 0x0241.
    // The cast to uint8_t keeps a byte of 0x80 or more from sign-extending over the index.
    for (size_t i = 0; i < text.size(); ++i)
        sent.push_back({MSG_KEYSYM, static_cast<WPARAM>(i) << 8 | static_cast<uint8_t>(text[i])});
    return sent;
}

// GoogleTest finds this by argument-dependent lookup and uses it to show mismatched messages in
// hexadecimal.
void PrintTo(const Sent& s, std::ostream* os) {
    *os << (s.message == MSG_CHAR ? "CHAR " : s.message == MSG_KEYSYM ? "KEYSYM " : "? ") << std::hex
        << "0x" << s.wParam;
}

class KeyTranslation : public QueueTest {
protected:
    void SetUp() override {
        QueueTest::SetUp();
        // Selecting the layout also drops any accent or entry left pending on this thread, so a
        // test does not depend on the one before it.
        ASSERT_EQ(SetKeyboardLayout("default"), 1);
        window_ = NewMainWindow();
    }

    // Translates the keys in order; what reached the window. Each sent
    // message keeps the key status of its key message.
    std::vector<Sent> Type(const std::vector<Key>& keys) {
        std::vector<Sent> sent;
        for (const Key& key : keys) {
            const Message msg{window_, key.message, static_cast<WPARAM>(key.scancode), key.status, 0,
                              nullptr};
            // The result is 0 whether or not the key produced anything, so only the window's queue
            // tells what was translated.
            EXPECT_EQ(TranslateMessage(&msg), 0);
            Message got;
            // The queue is emptied after each key so that a message can be matched to the key that
            // caused it. For alt + 6 5 the character appears on the release of alt and therefore
            // carries that release's status, 0.
            while (PeekMessage(&got, window_, 0, 0, PM_REMOVE)) {
                EXPECT_EQ(got.lParam, key.status);
                sent.push_back({got.message, got.wParam});
            }
        }
        return sent;
    }

    HWND window_ = nullptr;
};

// A single resulting byte arrives as MSG_CHAR and a longer sequence as one MSG_KEYSYM per byte.
// Meta sets the top bit, 0x61 to 0xE1. A decimal entry builds up as 6, then 6 * 10 + 5 = 65, which
// is 'A'; in the long entry only the low byte of 2^32 + 65 remains, again 65. The hexadecimal
// entry a 7 gives 0xA7. A compose pair without a combination sends both bytes, but accent and
// space send the accent alone.
TEST_F(KeyTranslation, KeysToCharacters) {
    const struct Case {
        const char* what;
        std::vector<Key> keys;
        // An empty list means that no message at all may reach the window.
        std::vector<Sent> sent;
    } cases[] = {
        {"a", {Down(K_A)}, {Char('a')}},
        {"shift + 1", {Down(K_1, kShift)}, {Char(0x21)}},
        {"right shift + a", {Down(K_A, KS_RIGHTSHIFT)}, {Char('A')}},
        {"caps lock: a", {Down(K_A, kCaps)}, {Char('A')}},
        {"caps lock: shift + a", {Down(K_A, kCaps | kShift)}, {Char('a')}},
        {"caps lock: 1 stays 1", {Down(K_1, kCaps)}, {Char('1')}},
        {"ctrl + a", {Down(K_A, kCtrl)}, {Char(0x01)}},
        {"ctrl + caps lock + a", {Down(K_A, kCtrl | kCaps)}, {Char(0x01)}},
        {"left alt + a is meta", {Down(K_A, kAlt)}, {Char(0xE1)}},
        {"enter", {Down(K_ENTER)}, {Char('\r')}},
        {"F1", {Down(K_F1)}, {{MSG_KEYSYM, 0x001B}, {MSG_KEYSYM, 0x015B}, {MSG_KEYSYM, 0x025B}, {MSG_KEYSYM, 0x0341}}},
        {"shift + F1 is F11", {Down(K_F1, kShift)}, Syms("\033[23~")},
        {"the recorder's up key", {Down(K_UP)}, Syms("\033[A")},
        {"keypad 8, num lock off", {Down(K_PAD8)}, Syms("\033[A")},
        {"keypad 8, num lock on", {Down(K_PAD8, kNum)}, {Char('8')}},
        {"keypad 5, num lock off", {Down(K_PAD5)}, Syms("\033[G")},
        {"keypad 7, num lock off", {Down(K_PAD7)}, Syms("\033[1~")},
        {"keypad full stop, num lock off", {Down(83)}, Syms("\033[3~")},
        {"keypad enter", {Down(96)}, {Char('\r')}},
        {"keypad *", {Down(55)}, {Char('*')}},
        {"compose ' e", {Down(K_FULLSTOP, kCtrl), Down(K_QUOTE), Down(K_E)}, {Char(0xE9)}},
        {"compose ' x", {Down(K_FULLSTOP, kCtrl), Down(K_QUOTE), Down(K_X)}, Syms("'x")},
        {"compose ' space", {Down(K_FULLSTOP, kCtrl), Down(K_QUOTE), Down(K_SPACE)}, {Char('\'')}},
        {"compose ' '", {Down(K_FULLSTOP, kCtrl), Down(K_QUOTE), Down(K_QUOTE)}, {Char('\'')}},
        {"compose ` a", {Down(K_FULLSTOP, kCtrl), Down(41), Down(K_A)}, {Char(0xE0)}},
        {"compose A E", {Down(K_FULLSTOP, kCtrl), Down(K_A, kShift), Down(K_E, kShift)}, {Char(0xC6)}},
        {"compose s s", {Down(K_FULLSTOP, kCtrl), Down(31), Down(31)}, {Char(0xDF)}},
        {"compose ' enter", {Down(K_FULLSTOP, kCtrl), Down(K_QUOTE), Down(K_ENTER)}, Syms("'\r")},
        {"alt + keypad 6 5, alt released",
         {Down(K_LALT, kAlt), Down(K_PAD6, kAlt), Down(K_PAD5, kAlt), Up(K_PAD5, kAlt), Up(K_LALT)},
         {Char('A')}},
        {"alt numeric entry past 32 bits keeps the low byte",
         {Down(K_LALT, kAlt), Down(75, kAlt), Down(80, kAlt), Down(73, kAlt), Down(75, kAlt),
          Down(73, kAlt), Down(K_PAD6, kAlt), Down(K_PAD7, kAlt), Down(81, kAlt), Down(K_PAD6, kAlt),
          Down(79, kAlt), Up(K_LALT)},
         {Char('A')}},  // 4294967361 = 2^32 + 65
        {"right alt hexadecimal entry a 7", {Down(K_A, kAltGr), Down(K_PAD7, kAltGr), Up(K_RALT)}, {Char(0xA7)}},
        {"a modifier released without an entry", {Down(K_LALT, kAlt), Up(K_LALT)}, {}},
        {"a key released within the entry does not end it",
         {Down(K_PAD6, kAlt), Up(K_PAD6, kAlt), Down(K_PAD5, kAlt), Up(K_LALT)}, {Char('A')}},
        {"shift + alt + a finds no map", {Down(K_A, kShift | kAlt)}, {}},
        {"ctrl + right alt + a finds no map", {Down(K_A, kCtrl | kAltGr)}, {}},
        {"scancodes of 128 and more", {Down(128), Down(150), Down(189)}, {}},
        // The recorder's digits: this window's keys go to no field.
        {"the recorder's digit keys, with no field for them", {Down(131), Down(140), Up(131)}, {}},
        {"a key release types nothing", {Up(K_A)}, {}},
        {"caps lock itself", {Down(58)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Type(c.keys), c.sent);
        SetKeyboardLayout("default");  // no pending accent or entry carries over
    }
}

// The system variants must share the entry state with the plain ones: 6 and 5 arrive as
// MSG_SYSKEYDOWN and the release of alt as MSG_SYSKEYUP completes 65. MSG_CHAR has to be ignored,
// since a loop that translates each message it fetches would otherwise translate its own output
// again.
TEST_F(KeyTranslation, SystemKeyMessagesTranslateAsKeys) {
    EXPECT_EQ(Type({{MSG_SYSKEYDOWN, K_A, kAlt}}), (std::vector<Sent>{Char(0xE1)}));
    EXPECT_EQ(Type({{MSG_SYSKEYDOWN, K_PAD6, kAlt}, {MSG_SYSKEYDOWN, K_PAD5, kAlt},
                    {MSG_SYSKEYUP, K_LALT, 0}}),
              (std::vector<Sent>{Char('A')}));
    // A long-press or held-key message of a modifier ends an entry too.
    EXPECT_EQ(Type({{MSG_KEYDOWN, K_PAD6, kAlt}, {MSG_KEYDOWN, K_PAD5, kAlt},
                    {MSG_KEYLONGPRESS, K_LALT, 0}}),
              (std::vector<Sent>{Char('A')}));
    // Other messages are not key messages.
    EXPECT_EQ(Type({{MSG_CHAR, K_A, 0}, {MSG_USER, K_A, 0}}), std::vector<Sent>{});
}

TEST_F(KeyTranslation, TheDesktopIsNeverTranslatedFor) {
    BecomeDesktopThread();
    // The three keys would give a plain character, an escape sequence and a meta character for an
    // ordinary window, so both kinds of posted message are covered.
    for (const Key& key : {Down(K_A), Down(K_F1), Down(K_A, kAlt)}) {
        const Message msg{__gui_hwnd_desktop, key.message, static_cast<WPARAM>(key.scancode),
                          key.status, 0, nullptr};
        EXPECT_EQ(TranslateMessage(&msg), 0);
    }
    // A null message is accepted and also gives 0.
    EXPECT_EQ(TranslateMessage(nullptr), 0);
    EXPECT_EQ(HavePendingMessage(__gui_hwnd_desktop), 0);
}

TEST_F(KeyTranslation, DesktopKeysLeaveTheStateAlone) {
    // This is the key that begins a compose for an ordinary window; only the window handle
    // differs.
    const Message compose{__gui_hwnd_desktop, MSG_KEYDOWN, K_FULLSTOP, kCtrl, 0, nullptr};
    TranslateMessage(&compose);
    // Had the desktop's key begun a compose, the quote would be held back as its first half and
    // nothing would arrive here.
    EXPECT_EQ(Type({Down(K_QUOTE)}), (std::vector<Sent>{Char('\'')}));
}

TEST_F(KeyTranslation, SelectingALayoutStartsAfresh) {
    EXPECT_EQ(Type({Down(K_FULLSTOP, kCtrl)}), std::vector<Sent>{});
    // Names are matched exactly, including case, so "Default" is refused. The cast gives the null
    // entry the same type as the others, without which the list's element type could not be
    // deduced.
    for (const char* name : {"us", "Default", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(SetKeyboardLayout(name), 0) << (name ? name : "NULL");
    // An unknown name keeps the layout and the state: compose still pending.
    EXPECT_EQ(Type({Down(K_QUOTE), Down(K_E)}), (std::vector<Sent>{Char(0xE9)}));

    // With the accent pending, the next e would become 0xE9. Selecting the same layout again must
    // discard the accent, so a plain e follows.
    Type({Down(K_FULLSTOP, kCtrl), Down(K_QUOTE)});
    ASSERT_EQ(SetKeyboardLayout("default"), 1);
    EXPECT_EQ(Type({Down(K_E)}), (std::vector<Sent>{Char('e')}));
}

// This call can report only one character. Sequences of several bytes, compose prefixes and
// numeric entries therefore give 0, and so do releases. The digit keys 131 to 140 do give
// characters here, although TranslateMessage sends nothing for them to a window without a field.
TEST_F(KeyTranslation, OneMessageToOneCharacter) {
    const struct {
        int message;
        int scancode;
        LPARAM status;
        int result;
        // Compared only when the result is 1; the 0 in the other rows is a filler.
        WORD ch;
    } cases[] = {
        {MSG_KEYDOWN, K_A, 0, 1, 'a'},
        {MSG_SYSKEYDOWN, K_A, kAlt, 1, 0xE1},
        {MSG_KEYDOWN, K_1, kShift, 1, '!'},
        {MSG_KEYDOWN, K_ENTER, 0, 1, '\r'},
        {MSG_KEYDOWN, K_PAD8, kNum, 1, '8'},
        {MSG_KEYDOWN, K_F1, 0, 0, 0},         // four bytes
        {MSG_KEYDOWN, K_FULLSTOP, kCtrl, 0, 0},  // compose: nothing yet
        {MSG_KEYDOWN, K_PAD6, kAlt, 0, 0},    // an entry never completes here
        {MSG_KEYUP, K_LALT, 0, 0, 0},
        {MSG_KEYUP, K_A, 0, 0, 0},
        {MSG_KEYDOWN, 150, 0, 0, 0},
        // The recorder's digit keys are the keypad's digits, num lock or not;
        // its channel keys above 10 are no digits.
        {MSG_KEYDOWN, 131, 0, 1, '1'},
        {MSG_KEYDOWN, 139, kNum, 1, '9'},
        {MSG_KEYDOWN, 140, 0, 1, '0'},
        {MSG_KEYDOWN, 141, 0, 0, 0},
        {MSG_KEYUP, 131, 0, 0, 0},
        {MSG_KEYDOWN, K_A, kShift | kAlt, 0, 0},
        {MSG_KEYLONGPRESS, K_A, 0, 0, 0},
        {MSG_CHAR, K_A, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scancode);
        // No row expects 0xFFFF, so a write made on the way to a result of 0 would show.
        WORD ch = 0xFFFF;
        EXPECT_EQ(TranslateKeyMsgToChar(c.message, c.scancode, c.status, &ch), c.result);
        if (c.result) EXPECT_EQ(ch, c.ch);
        else EXPECT_EQ(ch, 0xFFFF) << "untouched";
    }
    // It keeps no state and leaves the message loop's state alone.
    Type({Down(K_FULLSTOP, kCtrl), Down(K_QUOTE)});
    WORD ch = 0;
    // The accent is pending on this very thread, yet the call must answer with the plain e.
    EXPECT_EQ(TranslateKeyMsgToChar(MSG_KEYDOWN, K_E, 0, &ch), 1);
    EXPECT_EQ(ch, 'e');
    // The accent is still there for the message loop, so the call above neither used nor cleared
    // it.
    EXPECT_EQ(Type({Down(K_E)}), (std::vector<Sent>{Char(0xE9)}));
}

}  // namespace
