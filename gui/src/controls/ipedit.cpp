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
    SC_DOT = 52,
    SC_SPACE = 57,
    SC_HOME = 102,
    SC_LEFT = 105,
    SC_RIGHT = 106,
    SC_END = 107,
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
};

int g_focusedPart;  // child index (0, 2, 4, ...)
int g_dlgCode = 0x11;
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

// A part always shows two digits: a digit typed into a full part without a
// selection starts the part again (the part's text selected whole, the caret
// at its end), so what is typed always enters.
void MakeRoomToType(HWND part) {
    const auto len = static_cast<int>(SendMessage(part, MSG_GETTEXTLENGTH, 0, 0));
    if (len < SendMessage(part, EM_GETLIMITTEXT, 0, 0)) return;
    char selected[4];
    if (SendMessage(part, EM_GETSELTEXT, sizeof selected, reinterpret_cast<LPARAM>(selected)) > 0) return;
    SendMessage(part, EM_SETCARETPOS, 0, len);
    SendMessage(part, EM_SETSEL, 0, 0);
}

LRESULT MacPartCharFilter(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    auto own = reinterpret_cast<WNDPROC>(GetWindowAdditionalData(hwnd));
    if (message == MSG_CHAR) {
        const WPARAM c = wParam;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex && c != 0x7F) return 0;
        if (hex) MakeRoomToType(hwnd);
    }
    return own ? own(hwnd, message, wParam, lParam) : DefaultControlProc(hwnd, message, wParam, lParam);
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
        SetWindowAdditionalData(part, reinterpret_cast<DWORD_PTR>(SetWindowCallbackProc(part, MacPartCharFilter)));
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
        return;
    }
    HWND first = Data(hwnd)->children[0];
    if (first && GetFocusChild(hwnd) != first) SetFocusChild(first);
    g_focusedPart = 0;
}

void KillFocus(HWND hwnd) {
    if (!(IsIpv4(hwnd) && g_msgBoxFlag)) ResetInputHelperState();
    if (IsMac(hwnd)) {
        g_switchIconShown = 0;
        InvalidateStrip(hwnd);
    }
    KillAllParts(hwnd);
    if (HWND first = Data(hwnd)->children[0]) SendMessage(first, MSG_KILLFOCUS, 0, 0);
}

void FocusPart(HWND hwnd, int step) {
    KillAllParts(hwnd);
    g_focusedPart += step;
    HWND part = Focused(hwnd);
    char text[6];
    const int len = PartText(part, text);
    SendMessage(part, EM_SETCARETPOS, 0, len);
    SendMessage(part, EM_SETSEL, 0, 0);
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
    int index = 0;
    SendMessage(Focused(hwnd), EM_GETSELPOS, 0, reinterpret_cast<LPARAM>(&index));
    if (IsMac(hwnd) && index == 2 && !(g_skbWindow && IsWindowVisible(g_skbWindow))) return;
    if (next == 0 && g_focusedPart > 0) {
        FocusPart(hwnd, -2);
    } else if (next != 0 && g_focusedPart < LastPart(hwnd)) {
        FocusPart(hwnd, 2);
        if (next == 2) d->movedOnTo = g_focusedPart + 1;
    }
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

void GiveClick(HWND hwnd, int part, WPARAM wParam, int x, int y) {
    IpeditData* d = Data(hwnd);
    HWND selected = d->children[2 * part];
    if (!selected) return;
    for (int i = 0; i <= LastPart(hwnd); i += 2)
        if (i != 2 * part && d->children[i]) SendMessage(d->children[i], MSG_KILLFOCUS, 0, 0);
    const int partX = part == 0 ? x : x - d->sepRects[part - 1].right;
    SendMessage(selected, MSG_LBUTTONDOWN, wParam, static_cast<LPARAM>((y & 0xFFFF) << 16 | (partX & 0xFFFF)));
    SetCapture(selected);
    if (g_imeWindow) SendMessage(g_imeWindow, MSG_IME_SETTARGET, W(selected), 0);
    for (int i = 0; i <= LastPart(hwnd); i += 2) {
        if (i == 2 * part || !d->children[i]) continue;
        HideCaret(d->children[i]);
        if (i == LastPart(hwnd)) SendMessage(d->children[i], MSG_SETINPUTMODE, 0, 0);
    }
    KillAllParts(hwnd);
    SendMessage(selected, MSG_SETFOCUS, 0, 0);
    SendMessage(selected, MSG_MOUSEACTIVE, HT_CLIENT, d->partRects[part].left);
}

void ButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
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

// ---- Keys ----

// Widths in the font the part draws with (its caret stands in those), with
// the current display's widths.
int PartTextWidth(HWND part, const char* text, int len) {
    if (len <= 0) return 0;
    HDC hdc = GetClientDC(part);
    const bool main = GetCurDispDev() == GetMainDispDev();
    LogFont* font = (part->Style & ES_READONLY) ? part->Font : GetSysLogFontByIndex(main ? 3 : 6);
    if (font) SelectFont(hdc, font);
    SIZE size{};
    GetTextExtentEx(hdc, text, len, &size, GetCurDispDev());
    ReleaseDC(hdc);
    return size.cx;
}

void StepFocus(HWND hwnd, int step) {
    Data(hwnd)->movedOnTo = 0;
    HideCaret(Focused(hwnd));
    KillAllParts(hwnd);
    g_focusedPart += step;
    SendMessage(Focused(hwnd), MSG_SETFOCUS, 0, 0);
    ShowCaret(Focused(hwnd));
}

// The keys that type into a part. '.' and space after a number move on to
// the next number: the part takes them as characters and decides.
bool TypedKey(HWND hwnd, int scancode) {
    if ((scancode >= 2 && scancode <= 11) || scancode == SC_BACKSPACE) return true;
    if (IsIpv4(hwnd)) return scancode == SC_DOT || scancode == SC_SPACE;
    if (!IsMac(hwnd)) return false;
    for (int hex : {30, 48, 46, 32, 18, 33})
        if (scancode == hex) return true;
    return false;
}

void TypeIntoPart(HWND part, int scancode, LPARAM status) {
    WORD ch = 0;
    TranslateKeyMsgToChar(MSG_KEYDOWN, static_cast<WPARAM>(scancode), status, &ch);
    SendMessage(part, MSG_CHAR, ch & 0xFF, status);
}

LRESULT PartKeyDown(HWND hwnd, int scancode, LPARAM status) {
    HWND part = Focused(hwnd);
    if (IsMac(hwnd) && g_focusedPart == 10 && g_switchIconShown) InvalidateStrip(hwnd);
    Point caret{};
    char text[6];
    if (scancode == SC_LEFT || scancode == SC_RIGHT) {
        GetCaretPos(part, &caret);
        const int len = PartText(part, text);
        if (scancode == SC_LEFT && g_focusedPart > 0 &&
            (len == 0 || (caret.x >= 1 && caret.x < 1 + PartTextWidth(part, text, 1)))) {
            StepFocus(hwnd, -2);
            return 0;
        }
        if (scancode == SC_RIGHT) {
            const int width = PartTextWidth(part, text, len);
            if (caret.x >= (g_focusedPart == 0 ? width : width - 1)) {
                if (g_focusedPart < LastPart(hwnd)) StepFocus(hwnd, 2);
                return 0;
            }
        }
    } else if (TypedKey(hwnd, scancode)) {
        TypeIntoPart(part, scancode, status);
        return 0;
    }
    SendMessage(part, MSG_KEYDOWN, static_cast<WPARAM>(scancode), status);
    return 0;
}

void ClearIcon(HWND hwnd) {
    if (!IsMac(hwnd)) return;
    g_switchIconShown = 0;
    InvalidateStrip(hwnd);
}

LRESULT KeyDown(HWND hwnd, int scancode, LPARAM status) {
    // Any key but a '.' or a space ends the wait for the '.' after a full
    // part (MovePart).
    if (scancode != SC_DOT && scancode != SC_SPACE) Data(hwnd)->movedOnTo = 0;
    switch (scancode) {
    case SC_ENTER:
        if (Editing()) {
            g_dlgCode = 0x99;
            HideInputHelpers();
            ClearIcon(hwnd);
        } else {
            g_dlgCode = 0x9D;
        }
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
    case SC_ESC:
        g_dlgCode = 0x99;
        HideInputHelpers();
        ClearIcon(hwnd);
        break;
    default: break;
    }
    if (Editing()) return PartKeyDown(hwnd, scancode, status);
    // Before Enter the arrows stay the dialog's, but what is typed still
    // goes into the part that has the focus, as it does in any field, and so
    // do the editing keys that move no focus (Delete removes the digit after
    // the caret as Backspace removes the one before it).
    if (TypedKey(hwnd, scancode)) TypeIntoPart(Focused(hwnd), scancode, status);
    else if (scancode == SC_DELETE || scancode == SC_HOME || scancode == SC_END)
        SendMessage(Focused(hwnd), MSG_KEYDOWN, static_cast<WPARAM>(scancode), status);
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
    case MSG_GETDLGCODE: return g_dlgCode;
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
