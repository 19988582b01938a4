// The "ipedit" class: a network address edited part by part. An IPv4
// address is four "sledit" number parts with "." separators, a MAC-like one
// six two-digit hexadecimal parts with ":" separators and an input-mode icon
// at the right end. The editor lays out its parts from its width, moves the
// focus between them, joins and splits the address text and reports its
// parts' clicks and edits.
//
// GUI thread only, no locks. The module state (focused part, dialog code,
// icon and message-box flags) belongs to the editor that has the focus; the
// part last clicked is each editor's own.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config.h"
#include "control.h"
#include "gdi.h"
#include "output_state.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"
#include "controls/control_classes.h"

namespace {

constexpr int kChildren = 11;
constexpr int kFirstId = 100;
constexpr uint32_t kPartStyle = 0x48010400;  // child, visible, ES_IPPART, ES_NOAUTOSELECT

enum : int {
    SC_ESC = 1,
    SC_BACKSPACE = 14,
    SC_ENTER = 28,
    SC_SEMICOLON = 39,  // ':' with Shift
    SC_DOT = 52,
    SC_SPACE = 57,
    SC_HOME = 102,
    SC_UP = 103,
    SC_LEFT = 105,
    SC_RIGHT = 106,
    SC_END = 107,
    SC_DOWN = 108,
    SC_DELETE = 111,
    SC_SWITCH = 154,
    SC_PANEL_EDIT = 180,
};

struct IpeditData {
    uint16_t word;
    HWND children[kChildren];
    Rect sepRects[kChildren];
    Rect partRects[kChildren];
    int clickedPart;  // number of the part last hit by a click on this editor
    // The child index + 1 of the part a full part handed the focus to, while
    // nothing was typed there; 0 when none. The '.' a user types out of
    // habit after the third digit then stays where the focus already went.
    int movedOnTo;
    bool focused;  // between its MSG_SETFOCUS and MSG_KILLFOCUS
    // The part a click entered, until the button is up: its digits stay
    // selected whole through the presses the part gets (the editor's and
    // the one its main window routes to it) and the pointer's moves (no
    // selection is dragged across two or three digits).
    HWND enteredByClick;
    // The part gets its press from the editor (GiveClick); the press its
    // main window routes on to the part under the pointer as well comes
    // later, maybe after the release, and would take the caret and the
    // capture again: it is dropped.
    HWND routedPressDue;
    bool givingPress;
};

int g_focusedPart;  // child index (0, 2, 4, ...)
int g_dlgCode = 0x11;
// Set while an arrow the field does not keep goes back to its form: the
// field then answers without DLGC_WANTLEFTRIGHT, and a form that hands the
// key straight back finds it ignored.
bool g_handingBack;
// Every main window's destruction clears it, on whichever thread that
// window lives (the input helpers' included).
std::atomic<int> g_switchIconShown;
int g_msgBoxFlag;

IpeditData* Data(HWND hwnd) { return reinterpret_cast<IpeditData*>(hwnd->AddData2); }
uint32_t Kind(HWND hwnd) { return hwnd->Style & IPS_KINDMASK; }
bool IsMac(HWND hwnd) { return Kind(hwnd) == IPS_MAC; }
bool IsIpv4(HWND hwnd) { return Kind(hwnd) == IPS_IPV4; }
int LastPart(HWND hwnd) { return IsMac(hwnd) ? 10 : 6; }
bool Editing() { return (g_dlgCode & 0x4) != 0; }
int ClientW(HWND hwnd) { return hwnd->Client.right - hwnd->Client.left; }
int ClientH(HWND hwnd) { return hwnd->Client.bottom - hwnd->Client.top; }
bool Inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
WPARAM W(const void* p) { return reinterpret_cast<WPARAM>(p); }

HWND Focused(HWND hwnd) {
    const int i = std::clamp(g_focusedPart, 0, LastPart(hwnd));
    return Data(hwnd)->children[i];
}

// A missing picture prints its line; the pictures are looked up where they
// are drawn (the stock table keeps them loaded).
void LoadIcons() {
    struct {
        const char* name;
        const char* line;
    } const icons[] = {
        {"switch_chrh", "GetStockBitmap failure! STOCKBMP_SWITCHCHRH\n"},
        {"switch_chrl", "GetStockBitmap failure! STOCKBMP_SWITCHCHRL\n"},
        {"switch_num", "GetStockBitmap failure! STOCKBMP_SWITCHNUM\n"},
    };
    for (const auto& icon : icons) {
        if (!GetStockBitmap(icon.name, -1, -1)) {
            std::fputs(icon.line, stdout);
            return;
        }
    }
}

const Bitmap* LowerIcon() { return GetStockBitmap("switch_chrl", -1, -1); }
const Bitmap* DigitIcon() { return GetStockBitmap("switch_num", -1, -1); }

int IconWidth() {
    const Bitmap* icon = LowerIcon();
    return icon ? static_cast<int>(icon->w) : 0;
}
Rect IconStrip(HWND hwnd) { return {ClientW(hwnd) - IconWidth(), 0, ClientW(hwnd), ClientH(hwnd)}; }
void InvalidateStrip(HWND hwnd) {
    const Rect strip = IconStrip(hwnd);
    InvalidateRect(hwnd, &strip, TRUE);
}

int SkbFace() { return g_skbWindow ? static_cast<int>(SendMessage(g_skbWindow, MSG_SKB_GETSTATE, 2, 0)) : 0; }
void SkbFaceSet(int face) {
    if (g_skbWindow) SendMessage(g_skbWindow, MSG_SKB_SETSTATE, 2, face);
}
void ImeActive() {
    if (g_imeWindow) SendMessage(g_imeWindow, MSG_IME_SETSTATE, 1, 1);
}

// The widest of the characters a part shows, in the parts' text font (a
// proportional font's "D" is wider than half its height).
int WidestDigit(HWND hwnd) {
    const LogFont* font = GetSysLogFontByIndex(GetCurDispDev() == GetVgaDispDevId() ? 3 : 6);
    if (!font) return 0;
    HDC hdc = GetClientDC(hwnd);
    SelectFont(hdc, const_cast<LogFont*>(font));
    int widest = 0;
    const char* digits = IsMac(hwnd) ? "0123456789ABCDEF" : "0123456789";
    for (const char* c = digits; *c; ++c) {
        SIZE size{};
        GetTextExtentEx(hdc, c, 1, &size, GetCurDispDev());
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    ReleaseDC(hdc);
    return widest;
}

// The width a digit is given: half the system font's height (the raw
// fonts' cell), or more when the parts' font draws wider digits, so no part
// clips its text.
int UnitWidth(HWND hwnd) {
    const int cell = GetCurDispDev() == GetVgaDispDevId() ? GetSysFontHeight(0) / 2 + 1 : 8;
    return std::max(cell, WidestDigit(hwnd));
}
// The width of a ":" between two MAC parts, in the font the separators
// draw with (read-only parts draw in the editor's font).
int ColonWidth(HWND hwnd) {
    HDC hdc = GetClientDC(hwnd);
    if (hwnd->Font) SelectFont(hdc, hwnd->Font);
    SIZE size{};
    GetTextExtentEx(hdc, ":", 1, &size, GetCurDispDev());
    ReleaseDC(hdc);
    return static_cast<int>(size.cx);
}

// The columns of a MAC-like editor: six parts of two digits, five ":"
// between them and, right of the last part and clear of it, the strip of
// the input-mode icon at the editor's right end. The separators are as wide
// as a digit and a few pixels when the editor has the room, and narrow
// down to their ":" (centred) when it has not, so that the editor keeps
// the width of the column it stands in; what is left over widens the last
// part. Windows stand at even places with even widths (the window manager
// rounds them down), so every column is even.
struct MacColumns {
    int part;    // a part's width
    int sep;     // a separator's width
    int last;    // the last part's width
    int needed;  // the narrowest editor
};

MacColumns MacLayout(HWND hwnd, int have) {
    const int w = UnitWidth(hwnd);
    MacColumns c{};
    c.part = 2 * w + 4;
    const auto even = [](int n) { return (n + 1) & ~1; };
    const int roomy = even(w + 4), tight = std::min(roomy, even(ColonWidth(hwnd) + 2));
    const int fixed = 6 * c.part + IconWidth();
    c.needed = even(fixed + 5 * tight);
    const int width = std::max(have, c.needed);
    c.sep = std::clamp(((width - fixed) / 5) & ~1, tight, roomy);
    c.last = c.part + width - fixed - 5 * c.sep;
    return c;
}

int NeededWidth(HWND hwnd) {
    return IsMac(hwnd) ? MacLayout(hwnd, 0).needed : 15 * UnitWidth(hwnd) + 18;
}

// A part's text, at most 4 bytes and terminated.
int PartText(HWND part, char (&text)[6]) {
    const auto n = SendMessage(part, MSG_GETTEXT, 5, reinterpret_cast<LPARAM>(text));
    const int len = static_cast<int>(std::clamp<LRESULT>(n, 0, 5));
    text[len] = '\0';
    return len;
}

// ---- Creation ----

// What reaches a number part as a character (keys, the soft keyboard) and
// the clicks on it pass the address field's own rules first (Typing and
// Mouse, below).
LRESULT PartProc(HWND part, int message, WPARAM wParam, LPARAM lParam);

void FilterPartChars(HWND part) {
    SetWindowAdditionalData(part, reinterpret_cast<DWORD_PTR>(SetWindowCallbackProc(part, PartProc)));
}

HWND MakeChild(HWND hwnd, int index, const char* caption, uint32_t style, int x, int width) {
    HWND c = CreateWindowEx("sledit", caption, style, 0, kFirstId + index, x, 0, width, ClientH(hwnd), hwnd, 0);
    return c == HWND_INVALID ? nullptr : c;
}

void MakeIpv4(HWND hwnd, IpeditData* d, uint32_t style, int extra) {
    const int w = UnitWidth(hwnd), h = ClientH(hwnd);
    for (int k = 0; k < 4; ++k) {
        const int x = k * (4 * w + 4), width = 3 * w + 6 + (k == 3 ? extra : 0);
        HWND part = MakeChild(hwnd, 2 * k, "", style | ES_NUMBER | ES_NOSWITCHICON, x, width);
        d->children[2 * k] = part;
        d->partRects[k] = {x, 0, x + width, h};
        if (!part) continue;
        SendMessage(part, EM_LIMITTEXT, 3, 0);
        FilterPartChars(part);
        const uint32_t high = hwnd->Style & 0xF0;
        const bool firstNarrow = k == 0 && (high == 0x20 || high == 0x80);
        SendMessage(part, EM_SETNUMRANGE, firstNarrow ? 1 : 0, firstNarrow ? 223 : 255);
    }
    for (int k = 0; k < 3; ++k) {
        const int x = (4 * k + 3) * w + 4 * k + 6;
        // The dot fills the gap up to the next part and does not reach
        // over its first digit.
        d->children[2 * k + 1] = MakeChild(hwnd, 2 * k + 1, ".", style | ES_READONLY | ES_NUMBER, x, w - 2);
        d->sepRects[k] = {x, 0, x + w + 2, h};
    }
}

void MakeMac(HWND hwnd, IpeditData* d, uint32_t style) {
    const MacColumns c = MacLayout(hwnd, ClientW(hwnd));
    const int h = ClientH(hwnd), pitch = c.part + c.sep;
    style |= ES_LOWERCASE;
    for (int k = 0; k < 6; ++k) {
        // No part draws the icon: the editor draws it in its own strip.
        const int x = k * pitch, width = k == 5 ? c.last : c.part;
        HWND part = MakeChild(hwnd, 2 * k, "", style | ES_NOSWITCHICON, x, width);
        d->children[2 * k] = part;
        d->partRects[k] = {x, 0, x + width, h};
        if (!part) continue;
        SendMessage(part, EM_LIMITTEXT, 2, 0);
        FilterPartChars(part);
    }
    for (int k = 0; k < 5; ++k) {
        const int x = k * pitch + c.part;
        d->children[2 * k + 1] = MakeChild(hwnd, 2 * k + 1, ":", style | ES_READONLY | ES_NUMBER | ES_CENTER, x, c.sep);
        d->sepRects[k] = {x, 0, x + c.sep, h};
    }
}

LRESULT SetText(HWND hwnd, const char* text);

LRESULT Create(HWND hwnd) {
    auto* d = static_cast<IpeditData*>(std::calloc(1, sizeof(IpeditData)));
    if (!d) {
        std::fputs("Create ComboBox control failure!\n", stderr);
        return -1;
    }
    LoadIcons();
    g_dlgCode = 0x11;
    int extra = 0;
    const int needed = NeededWidth(hwnd), have = hwnd->Rect.right - hwnd->Rect.left;
    if (have > needed) {
        extra = have - needed;
    } else {
        hwnd->Rect.right = hwnd->Rect.left + needed;
        hwnd->Client.right += needed - have;
    }
    d->word = 0;
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d);
    uint32_t style = kPartStyle | (hwnd->Style & STYLE_DISABLED);
    if (hwnd->Style & IPS_READONLY) style |= ES_READONLY;
    if (IsIpv4(hwnd)) MakeIpv4(hwnd, d, style, extra);
    else if (IsMac(hwnd)) MakeMac(hwnd, d, style);
    if ((IsIpv4(hwnd) || IsMac(hwnd)) && hwnd->Caption && hwnd->Caption[0]) SetText(hwnd, hwnd->Caption);
    return 0;
}

// ---- Text ----

LRESULT GetText(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    IpeditData* d = Data(hwnd);
    std::string address;
    const int parts = IsMac(hwnd) ? 6 : IsIpv4(hwnd) ? 4 : 0;
    for (int k = 0; k < parts; ++k) {
        char text[6] = {};
        const int n = d->children[2 * k] ? PartText(d->children[2 * k], text) : 0;
        if (k) address += IsMac(hwnd) ? ':' : '.';
        if (IsMac(hwnd) && n < 2) address += n == 0 ? "00" : "0";
        address += text;
    }
    char* out = reinterpret_cast<char*>(lParam);
    const auto size = static_cast<intptr_t>(wParam);
    if (!out || size <= 0) return 0;
    const size_t n = std::min<size_t>(address.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, address.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

// Segments longer than 4 bytes keep their first 4 (the parts' limits cut
// them further); when the separators run out, the part takes the head of
// the rest and the parts after it stay empty.
LRESULT SetText(HWND hwnd, const char* text) {
    IpeditData* d = Data(hwnd);
    const char sep = IsMac(hwnd) ? ':' : '.';
    const int parts = IsMac(hwnd) ? 6 : IsIpv4(hwnd) ? 4 : 0;
    const size_t tail = IsMac(hwnd) ? 2 : 3;
    std::string_view rest = text;
    for (int k = 0; k < parts; ++k) {
        char segment[5] = {};
        const size_t at = rest.find(sep);
        std::string_view piece = at == std::string_view::npos ? rest.substr(0, tail) : rest.substr(0, at);
        piece = piece.substr(0, 4);
        if (!piece.empty()) std::memcpy(segment, piece.data(), piece.size());
        rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at + 1);
        if (d->children[2 * k]) SendMessage(d->children[2 * k], MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(segment));
    }
    return 0;
}

// ---- Focus ----

// Where a part's caret stands and how much of it is selected, in
// characters (one byte each).
struct PartCaret {
    int caret;
    int len;
    int selected;
    bool Whole() const { return len > 0 && selected == len; }
};

PartCaret CaretOf(HWND part) {
    char text[6];
    const int len = PartText(part, text);
    int index = 0;
    SendMessage(part, EM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&index));
    char selected[6] = {};
    const auto n = SendMessage(part, EM_GETSELTEXT, sizeof selected - 1, reinterpret_cast<LPARAM>(selected));
    return {std::clamp(index, 0, len), len, static_cast<int>(std::clamp<LRESULT>(n, 0, len))};
}

void SelectWhole(HWND part) {
    char text[6];
    SendMessage(part, EM_SETCARETPOS, 0, PartText(part, text));
    SendMessage(part, EM_SETSEL, 0, 0);
}

void KillAllParts(HWND hwnd) {
    IpeditData* d = Data(hwnd);
    for (int i = 0; i <= LastPart(hwnd); i += 2) {
        if (!d->children[i]) continue;
        HideCaret(d->children[i]);
        SendMessage(d->children[i], MSG_KILLFOCUS, 0, 0);
    }
}

void SetFocus(HWND hwnd) {
    if (IsIpv4(hwnd) && g_msgBoxFlag) {
        if (g_focusedPart > 0) g_focusedPart -= 2;
        g_msgBoxFlag = 0;
        Data(hwnd)->focused = true;
        return;
    }
    IpeditData* d = Data(hwnd);
    HWND first = d->children[0];
    if (first && GetFocusChild(hwnd) != first) SetFocusChild(first);
    g_focusedPart = 0;
    // Entered (by Tab, an arrow), the field takes new digits in place of the
    // first part's old ones; the focus given again to a field that has it
    // (its screen activated again) leaves what is typed as it is.
    if (first && !d->focused) SelectWhole(first);
    d->focused = true;
}

void KillFocus(HWND hwnd) {
    Data(hwnd)->focused = false;
    Data(hwnd)->enteredByClick = nullptr;
    Data(hwnd)->routedPressDue = nullptr;
    if (!(IsIpv4(hwnd) && g_msgBoxFlag)) ResetInputHelperState();
    // Left, the field is no longer being edited (back in it, the arrows
    // would still be its own with nothing to show it).
    if (Editing() && !(IsIpv4(hwnd) && g_msgBoxFlag)) {
        g_dlgCode = 0x99;
        RepaintEditedField(hwnd);
    }
    if (IsMac(hwnd)) {
        g_switchIconShown = 0;
        InvalidateStrip(hwnd);
    }
    KillAllParts(hwnd);
    if (HWND first = Data(hwnd)->children[0]) SendMessage(first, MSG_KILLFOCUS, 0, 0);
}

// The focus on the part `step` parts away, its digits selected: what is
// typed next takes their place.
void FocusPart(HWND hwnd, int step) {
    KillAllParts(hwnd);
    g_focusedPart = std::clamp(g_focusedPart + step, 0, LastPart(hwnd));
    HWND part = Focused(hwnd);
    SelectWhole(part);
    SendMessage(part, MSG_SETFOCUS, 0, 0);
    if (g_imeWindow) {
        SendMessage(g_imeWindow, MSG_IME_SETSTATE, 1, 1);
        SendMessage(g_imeWindow, MSG_IME_SETTARGET, W(part), 0);
    }
    ShowCaret(part);
}

// next: 0 the previous part, 1 the next (a '.' or a space), 2 the next
// because the part is full.
void MovePart(HWND hwnd, LPARAM next) {
    IpeditData* d = Data(hwnd);
    const bool afterFullPart = d->movedOnTo == g_focusedPart + 1;
    d->movedOnTo = 0;
    if (next == 1 && afterFullPart) return;
    // A full MAC part moves on as an IPv4 one does (it once stayed, and the
    // next pair typed replaced it).
    if (next == 0 && g_focusedPart > 0) {
        FocusPart(hwnd, -2);
    } else if (next != 0 && g_focusedPart < LastPart(hwnd)) {
        FocusPart(hwnd, 2);
        if (next == 2) d->movedOnTo = g_focusedPart + 1;
    }
}

// ---- Typing ----
//
// An address is typed whole, part after part: a part that is full moves on
// to the next as its digits are typed (Sledit sends IPM_MOVEPART), a
// separator (':' in a MAC part, '.' or a space in either) moves on after a
// digit, and a digit typed into a part that is full goes where it can
// enter: over the digit after the caret, or at the end of the part on into
// the next one. Nothing typed is lost but past the last part's end, where
// the part beeps.

bool IsHexChar(WPARAM c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsSeparatorChar(HWND hwnd, WPARAM c) { return c == '.' || c == ' ' || (IsMac(hwnd) && c == ':'); }

// False when the digit went elsewhere (into the next part).
bool MakeRoomFor(HWND hwnd, HWND part, WPARAM c) {
    const PartCaret at = CaretOf(part);
    if (at.selected > 0 || at.len < SendMessage(part, EM_GETLIMITTEXT, 0, 0)) return true;
    if (at.caret < at.len) {
        SendMessage(part, EM_SETSEL, 0, at.caret + 1);  // the digit after the caret
        return true;
    }
    const int index = part->ID - kFirstId;
    if (index >= LastPart(hwnd)) return true;
    g_focusedPart = index;
    Data(hwnd)->movedOnTo = 0;
    FocusPart(hwnd, 2);
    SendMessage(Focused(hwnd), MSG_CHAR, c, 0);
    return false;
}

// Whether the part's own procedure gets the character.
bool PartTakesChar(HWND part, WPARAM c) {
    HWND hwnd = part->Parent;
    if (!hwnd || !Data(hwnd)) return true;
    if (IsSeparatorChar(hwnd, c)) {
        // A number part moves on by itself ('.' and space); a MAC part
        // would type them.
        if (IsIpv4(hwnd)) return true;
        if (CaretOf(part).caret > 0) SendMessage(hwnd, IPM_MOVEPART, 0, 1);
        return false;
    }
    const bool digit = IsMac(hwnd) ? IsHexChar(c) : c >= '0' && c <= '9';
    if (!digit) return !IsMac(hwnd) || c == 0x7F || c == 8;
    return MakeRoomFor(hwnd, part, c);
}

// ---- Mouse ----

// The part a click selects: separators first, then parts; the last hit
// wins. -1 for none.
int HitPart(HWND hwnd, int x, int y, int seps, int parts) {
    const IpeditData* d = Data(hwnd);
    int hit = -1;
    for (int k = 0; k < seps; ++k)
        if (Inside(d->sepRects[k], x, y)) hit = k + 1;
    for (int k = 0; k < parts; ++k)
        if (Inside(d->partRects[k], x, y)) hit = k;
    return hit;
}

// False when the click on the icon ends there.
bool ClickMacIcon(HWND hwnd, int x, int y) {
    HWND last = Data(hwnd)->children[10];
    if (!g_switchIconShown) {
        SkbFaceSet(0);
        if (last) SendMessage(last, MSG_SETINPUTMODE, SLEDIT_MODE_LOWER, 0);
        InvalidateStrip(hwnd);
        g_switchIconShown = 1;
        return true;
    }
    InvalidateStrip(hwnd);
    if (!Inside(IconStrip(hwnd), x, y)) return true;
    const bool letters = SkbFace() == 0;
    SkbFaceSet(letters ? 1 : 0);
    if (last) SendMessage(last, MSG_SETINPUTMODE, letters ? SLEDIT_MODE_DIGIT : SLEDIT_MODE_LOWER, 0);
    return false;
}

// The part clicked takes new digits in place of its old ones: they are
// selected whole (PartProc), a pair or three digits being quicker typed
// again than reached one by one. The part has the focus before it takes
// the press, as it has when a click reaches it straight: the press then
// leaves its input mode and its caret shown.
void GiveClick(HWND hwnd, int part, WPARAM wParam, int x, int y) {
    IpeditData* d = Data(hwnd);
    HWND selected = d->children[2 * part];
    if (!selected) return;
    for (int i = 0; i <= LastPart(hwnd); i += 2) {
        if (i == 2 * part || !d->children[i]) continue;
        HideCaret(d->children[i]);
        if (i == LastPart(hwnd)) SendMessage(d->children[i], MSG_SETINPUTMODE, 0, 0);
    }
    KillAllParts(hwnd);
    SendMessage(selected, MSG_SETFOCUS, 0, 0);
    d->enteredByClick = selected;
    d->routedPressDue = Inside(d->partRects[part], x, y) ? selected : nullptr;
    const int partX = part == 0 ? x : x - d->sepRects[part - 1].right;
    d->givingPress = true;
    SendMessage(selected, MSG_LBUTTONDOWN, wParam, static_cast<LPARAM>((y & 0xFFFF) << 16 | (partX & 0xFFFF)));
    d->givingPress = false;
    SetCapture(selected);
    if (g_imeWindow) SendMessage(g_imeWindow, MSG_IME_SETTARGET, W(selected), 0);
    SendMessage(selected, MSG_MOUSEACTIVE, HT_CLIENT, d->partRects[part].left);
}

void ButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    if (Editing() && hwnd->Parent && GetFocusChild(hwnd->Parent) == hwnd) RepaintEditedField(hwnd);
    g_dlgCode = 0x99;
    SetFocusChild(hwnd);
    IpeditData* d = Data(hwnd);
    int hit = -1;
    if (IsIpv4(hwnd)) {
        hit = HitPart(hwnd, x, y, 3, 4);
    } else if (IsMac(hwnd)) {
        hit = HitPart(hwnd, x, y, 5, 0);
        if (!ClickMacIcon(hwnd, x, y)) return;
        // The icon's strip belongs to the last part, whose mode it shows.
        const int part = HitPart(hwnd, x, y, 0, 6);
        if (part >= 0) hit = part;
        else if (Inside(IconStrip(hwnd), x, y)) hit = 5;
    } else {
        return;
    }
    ImeActive();
    d->movedOnTo = 0;
    if (hit >= 0) d->clickedPart = hit;
    g_focusedPart = 2 * d->clickedPart;
    GiveClick(hwnd, d->clickedPart, wParam, x, y);
}

bool IsPartClickMessage(int message) {
    return message == MSG_LBUTTONDOWN || message == MSG_LBUTTONUP || message == MSG_NCLBUTTONUP;
}

LRESULT PartProc(HWND part, int message, WPARAM wParam, LPARAM lParam) {
    auto own = reinterpret_cast<WNDPROC>(GetWindowAdditionalData(part));
    IpeditData* d = part->Parent ? Data(part->Parent) : nullptr;
    const bool clicked = d && d->enteredByClick == part;
    if (message == MSG_CHAR) {
        // What is typed before the button is up stays typed.
        if (clicked) d->enteredByClick = nullptr;
        if (!PartTakesChar(part, wParam)) return 0;
    }
    if (clicked && (message == MSG_MOUSEMOVE || message == MSG_NCMOUSEMOVE)) return 0;
    if (message == MSG_LBUTTONDOWN && d && !d->givingPress && d->routedPressDue == part) {
        d->routedPressDue = nullptr;
        return 0;
    }
    const LRESULT r = own ? own(part, message, wParam, lParam) : DefaultControlProc(part, message, wParam, lParam);
    if (clicked && IsPartClickMessage(message)) {
        SelectWhole(part);
        if (message != MSG_LBUTTONDOWN) d->enteredByClick = nullptr;
    }
    return r;
}

// ---- Keys ----

bool IsSeparatorKey(int scancode) { return scancode == SC_DOT || scancode == SC_SPACE || scancode == SC_SEMICOLON; }
// Shift, Ctrl, Alt and Caps Lock, left and right.
bool IsModifierKey(int scancode) {
    for (int key : {42, 54, 29, 97, 56, 100, 58})
        if (scancode == key) return true;
    return false;
}

// The keys that type into a part: digits (the keyboard's and a remote's),
// Backspace, the separators, and in a MAC part the hex letters.
bool TypedKey(HWND hwnd, int scancode) {
    if ((scancode >= 2 && scancode <= 11) || scancode == SC_BACKSPACE) return true;
    if (IsPanelDigitKey(scancode)) return true;
    if (scancode == SC_DOT || scancode == SC_SPACE) return true;
    if (!IsMac(hwnd)) return false;
    for (int key : {30, 48, 46, 32, 18, 33, int{SC_SEMICOLON}})
        if (scancode == key) return true;
    return false;
}

void TypeIntoPart(HWND part, int scancode, LPARAM status) {
    WORD ch = 0;
    if (scancode == SC_SEMICOLON)
        ch = ':';  // with Shift or without: a MAC part's separator
    else
        TranslateKeyMsgToChar(MSG_KEYDOWN, static_cast<WPARAM>(scancode), status, &ch);
    if (ch & 0xFF) SendMessage(part, MSG_CHAR, ch & 0xFF, status);
}

// Left and Right walk the field: the caret through a part's digits, and at
// a part's edge (or from a part entered whole) on to the part beside.
// False when the arrow leads past the first or the last part.
bool ArrowInField(HWND hwnd, int scancode, LPARAM status) {
    HWND part = Focused(hwnd);
    const PartCaret at = CaretOf(part);
    const bool left = scancode == SC_LEFT;
    const bool inside = (status & KS_SHIFT) || (!at.Whole() && (left ? at.caret > 0 : at.caret < at.len));
    if (inside) {
        SendMessage(part, MSG_KEYDOWN, static_cast<WPARAM>(scancode), status);
        return true;
    }
    if (left ? g_focusedPart == 0 : g_focusedPart >= LastPart(hwnd)) return false;
    Data(hwnd)->movedOnTo = 0;
    FocusPart(hwnd, left ? -2 : 2);
    return true;
}

// A key the field does not keep goes to its form as though the field had
// never wanted it: the focus moves on to the field beside, above or below.
void HandBack(HWND hwnd, int scancode, LPARAM status) {
    if (!hwnd->Parent) return;
    g_handingBack = true;
    SendMessage(hwnd->Parent, MSG_KEYDOWN, static_cast<WPARAM>(scancode), status);
    g_handingBack = false;
}

void ClearIcon(HWND hwnd) {
    if (!IsMac(hwnd)) return;
    g_switchIconShown = 0;
    InvalidateStrip(hwnd);
}

void EndEditing(HWND hwnd) {
    g_dlgCode = 0x99;
    HideInputHelpers();
    ClearIcon(hwnd);
}

// Enter, the keypad's Enter and Esc start and end the editing (the field
// then keeps Esc, Enter and the arrows), and the field shows it.
void EditingKey(HWND hwnd, int scancode) {
    const bool was = Editing();
    switch (scancode) {
    case SC_ENTER:
        if (Editing()) EndEditing(hwnd);
        else g_dlgCode = 0x9D;
        break;
    case SC_PANEL_EDIT:
        if (IsMac(hwnd)) {
            g_switchIconShown = 1;
            InvalidateStrip(hwnd);
        }
        if (!Editing()) g_dlgCode = 0x9D;
        break;
    case SC_SWITCH:
        if (IsMac(hwnd) && g_switchIconShown) InvalidateStrip(hwnd);
        break;
    case SC_ESC: EndEditing(hwnd); break;
    default: break;
    }
    if (Editing() != was) RepaintEditedField(hwnd);
}

LRESULT KeyDown(HWND hwnd, int scancode, LPARAM status) {
    if (g_handingBack) return 0;  // a form that hands the key straight back
    // Any key but a separator (and the Shift that types ':') ends the wait
    // for the separator typed out of habit after a full part (MovePart).
    if (!IsSeparatorKey(scancode) && !IsModifierKey(scancode)) Data(hwnd)->movedOnTo = 0;
    EditingKey(hwnd, scancode);
    if (IsMac(hwnd) && g_focusedPart == LastPart(hwnd) && g_switchIconShown) InvalidateStrip(hwnd);
    HWND part = Focused(hwnd);
    if (!part) return 0;  // a kind without parts
    if (scancode == SC_LEFT || scancode == SC_RIGHT) {
        // Past its first or last part the arrow leaves the field, unless it
        // is being edited (then the arrows are the field's alone).
        if (!ArrowInField(hwnd, scancode, status) && !Editing()) HandBack(hwnd, scancode, status);
        return 0;
    }
    if (Editing() && (scancode == SC_UP || scancode == SC_DOWN)) {
        // Nothing to do across one line: the editing ends and the focus
        // moves on to the field above or below.
        EndEditing(hwnd);
        RepaintEditedField(hwnd);
        HandBack(hwnd, scancode, status);
        return 0;
    }
    if (TypedKey(hwnd, scancode)) {
        TypeIntoPart(part, scancode, status);
        return 0;
    }
    // While it is edited the part takes the other keys too (Enter ends its
    // own editing); before, only the editing keys that move no focus
    // (Delete removes the digit after the caret as Backspace removes the
    // one before it).
    if (Editing() || scancode == SC_ENTER || scancode == SC_DELETE || scancode == SC_HOME || scancode == SC_END)
        SendMessage(part, MSG_KEYDOWN, static_cast<WPARAM>(scancode), status);
    return 0;
}

// ---- Notifications and painting ----

void PartCommand(HWND hwnd, WPARAM wParam) {
    const int id = static_cast<int>(wParam & 0xFFFF), code = static_cast<int>((wParam >> 16) & 0xFFFF);
    if (id < kFirstId || id > kFirstId + 10 || (id - kFirstId) % 2) return;
    if (IsMac(hwnd) && id == kFirstId + 10 && g_switchIconShown) InvalidateStrip(hwnd);
    const bool notify = (hwnd->Style & IPS_NOTIFY) != 0;
    // Typing in the part the focus moved on to (the on-screen keyboard's
    // characters come here without a key) ends the wait for a '.'; the full
    // part's own change arrives after the move (notifications queue).
    IpeditData* d = Data(hwnd);
    if ((code == EN_CHANGED && id - kFirstId + 1 == d->movedOnTo) || code == EN_CLICKED) d->movedOnTo = 0;
    if (code == EN_DBLCLK && notify) NotifyParentEx(hwnd, hwnd->ID, IPN_DBLCLK, 0);
    else if (code == EN_CLICKED) NotifyParentEx(hwnd, hwnd->ID, IPN_CLICKED, 0);
    else if (code == EN_EDITED && notify) NotifyParentEx(hwnd, hwnd->ID, IPN_EDITED, 0);
}

bool Paint(HWND hwnd) {
    if (!IsMac(hwnd) || !g_switchIconShown) return false;
    HDC hdc = BeginPaint(hwnd);
    const int face = SkbFace();
    const Bitmap* icon = face == 0 ? LowerIcon() : face == 1 ? DigitIcon() : nullptr;
    if (icon) {
        const int h = static_cast<int>(icon->h);
        FillBoxWithBitmap(hdc, ClientW(hwnd) - IconWidth(), (ClientH(hwnd) - h) / 2, static_cast<int>(icon->w), h,
                          icon);
    }
    EndPaint(hwnd, hdc);
    return true;
}

void EraseEdited(HWND hwnd, HDC hdc, const Rect* clip) {
    const bool own = hdc == HDC_SCREEN;
    HDC dc = own ? GetClientDC(hwnd) : hdc;
    if (!dc) return;
    if (clip) ClipRectIntersect(dc, clip);
    SetDCAttr(dc, DC_ATTR_BRUSH_COLOR, EditedFieldGround(hwnd));
    FillBox(dc, 0, 0, ClientW(hwnd), ClientH(hwnd));
    if (own) ReleaseDC(dc);
}

LRESULT Forward(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    HWND part = Focused(hwnd);
    return part ? SendMessage(part, message, wParam, lParam) : 0;
}

// Messages answered without the default procedure; false in *handled for
// the rest.
LRESULT Answer(HWND hwnd, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
    IpeditData* d = Data(hwnd);
    *handled = true;
    switch (message) {
    // The arrows along the field move between its parts whether or not
    // it is being edited; past its ends they go back to the form.
    case MSG_GETDLGCODE: return g_dlgCode | (g_handingBack ? 0 : DLGC_WANTLEFTRIGHT);
    case MSG_KEYDOWN: return KeyDown(hwnd, static_cast<int>(wParam), lParam);
    case MSG_CHAR: return 0;
    case MSG_GETTEXTLENGTH: return Forward(hwnd, message, 0, 0);
    case MSG_GETTEXT: return GetText(hwnd, wParam, lParam);
    case MSG_WANTIME: return 0;
    case MSG_WANTSKB: return (hwnd->Style & 0x800) ? 0 : 1;
    case EM_SETSEL:
    case EM_GETCARETPOS:
    case EM_SETCARETPOS:
    case EM_GETLIMITTEXT: return Forward(hwnd, message, wParam, lParam);
    case IPM_GETLASTPART:
        if (!IsIpv4(hwnd) && !IsMac(hwnd)) return -1;
        return reinterpret_cast<LRESULT>(d->children[LastPart(hwnd)]);
    case IPM_SHOWCARET: ShowCaret(Focused(hwnd)); return 0;
    default: *handled = false; return 0;
    }
}

// Messages with an effect before the default procedure.
void Prepare(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    IpeditData* d = Data(hwnd);
    switch (message) {
    case MSG_LBUTTONDOWN: ButtonDown(hwnd, wParam, lParam); break;
    case MSG_LBUTTONUP: Forward(hwnd, message, wParam, lParam); break;
    case MSG_MOUSEMOVE: {
        const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
        if (IsMac(hwnd) && g_switchIconShown && Inside(IconStrip(hwnd), x, y)) SetCursorEx(GetSystemCursor(0), FALSE);
        break;
    }
    case MSG_SETFOCUS: SetFocus(hwnd); break;
    case MSG_KILLFOCUS: KillFocus(hwnd); break;
    case MSG_COMMAND: PartCommand(hwnd, wParam); break;
    case MSG_ENABLE:
        for (HWND c : d->children)
            if (c) SendMessage(c, MSG_ENABLE, wParam, lParam);
        break;
    case IPM_MOVEPART: MovePart(hwnd, lParam); break;
    case IPM_GETPARTTEXT:
        if (wParam < kChildren && d->children[wParam] && lParam)
            SendMessage(d->children[wParam], MSG_GETTEXT, 5, lParam);
        break;
    default: break;
    }
}

}  // namespace

LRESULT IpeditProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) {
        if (Create(hwnd) != 0) return -1;
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    IpeditData* d = Data(hwnd);
    if (!d) return DefaultControlProc(hwnd, message, wParam, lParam);
    switch (message) {
    case MSG_DESTROY:
        DestroyAllControls(hwnd);
        std::free(d);
        hwnd->AddData2 = 0;
        return 0;
    case MSG_PAINT:
        if (Paint(hwnd)) return 0;
        break;
    case MSG_ERASEBKGND:
        // Being edited, the field is light between its parts and under its
        // icon as its parts are.
        if (IsFieldBeingEdited(hwnd)) {
            EraseEdited(hwnd, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
            return 0;
        }
        break;
    case MSG_SETTEXT:
        if (!lParam) return -1;
        SetText(hwnd, reinterpret_cast<const char*>(lParam));
        break;
    case MSG_SIZECHANGING: {
        // The editor keeps the width its parts need.
        const LRESULT r = DefaultControlProc(hwnd, message, wParam, lParam);
        if (auto* rc = reinterpret_cast<Rect*>(lParam); rc && rc->right - rc->left < NeededWidth(hwnd))
            rc->right = rc->left + NeededWidth(hwnd);
        return r;
    }
    default: {
        bool handled = false;
        const LRESULT r = Answer(hwnd, message, wParam, lParam, &handled);
        if (handled) return r;
        Prepare(hwnd, message, wParam, lParam);
        break;
    }
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

void SetIpeditSwitchIconVisible(int visible) { g_switchIconShown = visible; }
int GetIpeditSwitchIconVisible() { return g_switchIconShown; }
void SetIpeditMsgBoxFlag(int flag) { g_msgBoxFlag = flag; }

int RegisterIpeditClass() {
    ControlClassDesc desc{};
    desc.name = "ipedit";
    desc.cursor = GetSystemCursor(1);
    desc.bkColor = WinElementColors[28];
    desc.proc = IpeditProc;
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
