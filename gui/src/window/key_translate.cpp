// Key translation: key messages to the characters they type, through the
// keyboard layout's key maps, function strings, dead keys, compose and
// numeric entry with Alt and the keypad. The recorder's digit keys are typed
// as the keypad's digits with num lock on, where the keys go to a control
// that takes characters.
//
// Each thread that translates keeps its own state (a pending accent, compose,
// an open numeric entry), so the GUI thread and the input-method thread never
// mix their keys. Selecting a layout starts every thread afresh: the states
// carry the layout generation they were made under. The layout's tables are
// constant once published.
#include <array>
#include <atomic>
#include <mutex>

#include "window.h"
#include "window/ime_internal.h"
#include "window/keyboard_layout.h"

namespace {

constexpr int kMaxOutput = 51;

struct KeyTranslationState {
    uint32_t keyStatus = 0;
    uint32_t prevKeyStatus = 0;
    uint8_t numericValue = 0;  // modulo 256: only the low byte is ever sent
    bool numericOpen = false;
    uint8_t pendingAccent = 0;  // 0: none
    bool compose = false;       // the next character becomes the pending accent
    uint8_t keyType = 0;
    std::array<uint8_t, kMaxOutput> out{};
    int outCount = 0;
};

// The tables of the table's one layout, handed out by its init on the first
// selection and constant from then on.
std::mutex g_layoutLock;
KeyboardLayout g_layoutTables{};
bool g_layoutTablesFilled = false;
std::atomic<const KeyboardLayout*> g_layout{nullptr};
std::atomic<uint32_t> g_layoutGeneration{0};

struct ThreadTranslation {
    uint32_t generation = 0;
    KeyTranslationState state;
};

thread_local ThreadTranslation t_translation;

KeyTranslationState& ThreadState() {
    const uint32_t generation = g_layoutGeneration.load(std::memory_order_acquire);
    if (t_translation.generation != generation) t_translation = {generation, {}};
    return t_translation.state;
}

void Append(KeyTranslationState& s, uint8_t byte) {
    if (s.outCount < kMaxOutput) s.out[s.outCount++] = byte;
}

void AppendString(KeyTranslationState& s, const char* text) {
    for (; text && *text; ++text) Append(s, static_cast<uint8_t>(*text));
}

void AppendUtf8(KeyTranslationState& s, uint16_t c) {
    if (c < 0x80) {
        Append(s, static_cast<uint8_t>(c));
    } else if (c < 0x800) {
        Append(s, static_cast<uint8_t>(0xC0 | c >> 6));
        Append(s, static_cast<uint8_t>(0x80 | (c & 0x3F)));
    } else {
        Append(s, static_cast<uint8_t>(0xE0 | c >> 12));
        Append(s, static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
        Append(s, static_cast<uint8_t>(0x80 | (c & 0x3F)));
    }
}

void AppendCursor(KeyTranslationState& s, int v) {
    static constexpr char kLetters[] = "BDCA";  // down, left, right, up
    if (v < 0 || v > 3) return;
    Append(s, 0x1B);
    Append(s, '[');
    Append(s, static_cast<uint8_t>(kLetters[v]));
}

// The map the modifiers of the key status choose; -1 when it does not exist.
int MapIndex(const KeyboardLayout& layout, uint32_t status) {
    int index = 0;
    if (layout.keyMaps[1]) {
        if (status & KS_SHIFT) index += 1;
    } else {
        if (status & KS_LEFTSHIFT) index += 16;
        if (status & KS_RIGHTSHIFT) index += 32;
    }
    if (layout.keyMaps[4]) {
        if (status & KS_CTRL) index += 4;
    } else {
        if (status & KS_LEFTCTRL) index += 64;
        if (status & KS_RIGHTCTRL) index += 128;
    }
    if (status & KS_LEFTALT) index += 8;
    if (status & KS_RIGHTALT) index += 2;
    return layout.keyMaps[index] ? index : -1;
}

// Pending accent d with the character c: the composed character, or c after
// d was written out when the two do not compose.
uint8_t Combine(const KeyboardLayout& layout, KeyTranslationState& s, uint8_t c) {
    const uint8_t d = s.pendingAccent;
    s.pendingAccent = 0;
    for (int i = 0; i < layout.accentCount; ++i)
        if (layout.accents[i].accent == d && layout.accents[i].base == c) return layout.accents[i].result;
    if (c == ' ' || c == d) return d;
    Append(s, d);
    return c;
}

void OnCharacter(const KeyboardLayout& layout, KeyTranslationState& s, uint8_t c) {
    if (s.pendingAccent) c = Combine(layout, s, c);
    if (s.compose) {
        s.compose = false;
        s.pendingAccent = c;
    } else {
        Append(s, c);
    }
}

void OnDeadKey(const KeyboardLayout& layout, KeyTranslationState& s, uint8_t accent) {
    if (s.pendingAccent) accent = Combine(layout, s, accent);
    s.pendingAccent = accent;
}

void OnSpecial(KeyTranslationState& s, int v) {
    if (v == 1) {  // enter
        if (s.pendingAccent) {
            Append(s, s.pendingAccent);
            s.pendingAccent = 0;
        }
        Append(s, '\r');
    } else if (v == 14) {
        s.compose = true;
    }
}

void OnKeypad(const KeyboardLayout& layout, KeyTranslationState& s, int v) {
    static constexpr char kPadChars[] = "0123456789+-*/\r,.?()";
    auto function = [&](int index) { AppendString(s, layout.functionStrings[index]); };
    if (!(s.keyStatus & KS_NUMLOCK)) {
        switch (v) {
        case 0: return function(21);
        case 1: return function(23);
        case 3: return function(25);
        case 7: return function(20);
        case 9: return function(24);
        case 15:
        case 16: return function(22);
        case 2: return AppendCursor(s, 0);
        case 4: return AppendCursor(s, 1);
        case 6: return AppendCursor(s, 2);
        case 8: return AppendCursor(s, 3);
        case 5: return AppendString(s, "\033[G");
        default: break;
        }
    }
    if (v < static_cast<int>(sizeof kPadChars) - 1) Append(s, static_cast<uint8_t>(kPadChars[v]));
}

void OnNumeric(KeyTranslationState& s, int v) {
    if (v > 25) return;
    const unsigned base = v <= 9 ? 10 : 16;
    const unsigned digit = v <= 9 ? v : v - 10;
    s.numericValue = static_cast<uint8_t>(s.numericOpen ? s.numericValue * base + digit : digit);
    s.numericOpen = true;
}

// The entry of scancode k under the state's key status; false without a map.
bool ReadEntry(const KeyboardLayout& layout, const KeyTranslationState& s, int k, uint16_t* entry) {
    const int index = MapIndex(layout, s.keyStatus);
    if (index < 0) return false;
    *entry = layout.keyMaps[index][k];
    return true;
}

void TranslatePress(const KeyboardLayout& layout, KeyTranslationState& s, int k) {
    uint16_t e = 0;
    if (!ReadEntry(layout, s, k, &e)) return;
    if (e < KEY_ENTRY_TYPED) {
        s.keyType = KT_CHARACTER;
        AppendUtf8(s, e);
        return;
    }
    int type = (e >> 8) - 0xF0;
    uint8_t value = e & 0xFF;
    s.keyType = static_cast<uint8_t>(type);
    if (type == KT_LETTER) {
        type = KT_CHARACTER;
        const int other = MapIndex(layout, s.keyStatus) ^ 1;
        if ((s.keyStatus & KS_CAPSLOCK) && layout.keyMaps[other]) value = layout.keyMaps[other][k] & 0xFF;
    }
    static constexpr uint8_t kDeadAccents[] = {'`', '\'', '^', '~', '"', ','};
    switch (type) {
    case KT_CHARACTER: return OnCharacter(layout, s, value);
    case KT_FUNCTION: return AppendString(s, layout.functionStrings[value]);
    case KT_SPECIAL: return OnSpecial(s, value);
    case KT_KEYPAD: return OnKeypad(layout, s, value);
    case KT_DEAD:
        if (value < sizeof kDeadAccents) OnDeadKey(layout, s, kDeadAccents[value]);
        return;
    case KT_CURSOR: return AppendCursor(s, value);
    case KT_META: return Append(s, static_cast<uint8_t>(value | 0x80));
    case KT_NUMERIC: return OnNumeric(s, value);
    case KT_DEAD2: return OnDeadKey(layout, s, value);
    default: return;
    }
}

// Releasing a modifier ends a numeric entry with its character.
void TranslateRelease(const KeyboardLayout& layout, KeyTranslationState& s, int k) {
    uint16_t e = 0;
    if (!ReadEntry(layout, s, k, &e) || e < KEY_ENTRY_TYPED) return;
    s.keyType = static_cast<uint8_t>((e >> 8) - 0xF0);
    if (s.keyType != KT_MODIFIER) return;
    if (s.keyStatus != s.prevKeyStatus && s.numericOpen) {
        Append(s, s.numericValue);
        s.numericOpen = false;
        s.numericValue = 0;
    }
}

bool IsPress(int message) { return message == MSG_KEYDOWN || message == MSG_SYSKEYDOWN; }

bool IsRelease(int message) {
    return message == MSG_KEYUP || message == MSG_SYSKEYUP || message == MSG_KEYLONGPRESS ||
           message == MSG_KEYALWAYSPRESS;
}

// The PC keypad key a recorder digit key is typed as (131 .. 139 the digits
// 1 .. 9, 140 the 0); 0 for any other key.
int KeypadScancodeOf(WPARAM scancode) {
    static constexpr uint8_t kKeypadDigits[] = {79, 80, 81, 75, 76, 77, 71, 72, 73, 82};
    if (scancode > SCANCODE_PANEL_DIGIT_0 || !IsPanelDigitKey(static_cast<int>(scancode))) return 0;
    return kKeypadDigits[scancode - SCANCODE_PANEL_DIGIT_1];
}

// Runs the translation of one key message on the state; false for a message
// that is not translated.
bool Translate(KeyTranslationState& s, WPARAM scancode, LPARAM status, bool press, bool release) {
    const KeyboardLayout* layout = g_layout.load(std::memory_order_acquire);
    if (!layout || !(press || release)) return false;
    s.keyStatus = static_cast<uint32_t>(status);
    int k = static_cast<int>(scancode);
    if (const int keypad = KeypadScancodeOf(scancode)) {
        // A remote has no num lock: its digits are the keypad's with the
        // lock on, whatever state the PC keyboard's lock is in.
        k = keypad;
        s.keyStatus |= KS_NUMLOCK;
    } else if (scancode >= KEY_MAP_SIZE) {
        return false;
    }
    if (press) TranslatePress(*layout, s, k);
    else TranslateRelease(*layout, s, k);
    return true;
}

// A control that takes typed characters: a field that wants the soft
// keyboard (a text, number, password or address field) or a spin box.
bool TakesCharacters(HWND c) {
    return SendMessage(c, MSG_WANTSKB, 0, 0) != 0 || (SendMessage(c, MSG_GETDLGCODE, 0, 0) & DLGC_SPINFIELD) != 0;
}

// Whether the keys of hwnd type characters: it is the input method's window,
// or a control that takes them, or the focus passes its keys down to one,
// in a window whose keys are not the front panel's own.
bool KeysTypeCharacters(HWND hwnd) {
    if (IsImeWindowRecord(hwnd)) return true;
    const HWND main = GetMainWindowOf(hwnd);
    if (!main || (main->ExStyle & EXSTYLE_PANELKEYS)) return false;
    constexpr int kDeepestFocus = 16;  // a form in a page in a sheet in a dialog is four
    HWND w = hwnd;
    for (int depth = 0; depth < kDeepestFocus && w && IsWindow(w); ++depth) {
        if (w->WinType == WINDOW_TYPE_CONTROL && TakesCharacters(w)) return true;
        const HWND focus = GetFocusChild(w);
        if (!focus || focus == HWND_INVALID || focus == w) return false;
        w = focus;
    }
    return false;
}

}  // namespace

int SetKeyboardLayout(const char* name) {
    const KeyboardLayoutInit init = FindKeyboardLayout(name);
    if (!init) return 0;
    {
        std::lock_guard lock(g_layoutLock);
        if (!g_layoutTablesFilled) {
            init(&g_layoutTables);
            g_layoutTablesFilled = true;
        }
    }
    g_layout.store(&g_layoutTables, std::memory_order_release);
    g_layoutGeneration.fetch_add(1, std::memory_order_acq_rel);
    return 1;
}

int TranslateMessage(const Message* msg) {
    KeyTranslationState& s = ThreadState();
    s.outCount = 0;
    if (!msg || msg->hwnd == __gui_hwnd_desktop) return 0;
    const bool press = IsPress(msg->message), release = IsRelease(msg->message);
    // Where nothing takes characters a recorder digit is the key it is (the
    // live view's, playback's and PTZ control's channel key), not a digit.
    if ((press || release) && KeypadScancodeOf(msg->wParam) && !KeysTypeCharacters(msg->hwnd)) return 0;
    if (Translate(s, msg->wParam, msg->lParam, press, release)) s.prevKeyStatus = static_cast<uint32_t>(msg->lParam);
    if (s.outCount == 1) {
        SendNotifyMessage(msg->hwnd, MSG_CHAR, s.out[0], msg->lParam);
    } else {
        for (int i = 0; i < s.outCount; ++i)
            SendNotifyMessage(msg->hwnd, MSG_KEYSYM, static_cast<WPARAM>(i) << 8 | s.out[i], msg->lParam);
    }
    return 0;
}

int TranslateKeyMsgToChar(int message, WPARAM scancode, LPARAM keyStatus, WORD* ch) {
    KeyTranslationState s;
    const bool press = message == MSG_KEYDOWN || message == MSG_SYSKEYDOWN;
    const bool release = message == MSG_KEYUP || message == MSG_SYSKEYUP;
    if (!Translate(s, scancode, keyStatus, press, release) || s.outCount != 1) return 0;
    if (ch) *ch = s.out[0];
    return 1;
}
