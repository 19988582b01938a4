// The single-line edit's input: the editing state and dialog code, keys and
// typed characters, insertion and deletion under the length limit, focus,
// the input modes with their switch icon, and the range check of numeric
// edits with its message box. The record and the geometry are sledit.cpp's.
//
// GUI thread of the edit's main window only. The soft keyboard and the
// input method run on threads of their own and are reached by messages.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "config.h"
#include "control.h"
#include "output_state.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"
#include "controls/sledit_internal.h"

namespace sledit {

namespace {

enum : int {
    SC_ESC = 1,
    SC_TAB = 15,
    SC_ENTER = 28,
    SC_A = 30,
    SC_HOME = 102,
    SC_UP = 103,
    SC_LEFT = 105,
    SC_RIGHT = 106,
    SC_END = 107,
    SC_DOWN = 108,
    SC_INSERT = 110,
    SC_DELETE = 111,
    SC_PANEL_EDIT = 180,
};

constexpr int kSystemLanguageSimplifiedChinese = 2;

SLEDIT_BOXFUNC g_boxHook;

bool Editing() { return (g_dlgCode & 0x4) != 0; }
bool InAddressEditor(HWND hwnd) { return (hwnd->Style & ES_IPPART) && GetEditParentKind(hwnd) == 2; }
bool Plain(HWND hwnd) { return (hwnd->Style & (ES_READONLY | ES_NUMBER)) != 0; }
bool OnMainDisplay() { return GetCurDispDev() == GetMainDispDev(); }
bool InMainWindow(HWND hwnd) { return hwnd->Parent && IsMainWindow(hwnd->Parent); }

void SkbState(int item, int value) {
    if (g_skbWindow) SendMessage(g_skbWindow, MSG_SKB_SETSTATE, static_cast<WPARAM>(item), value);
}
void ImeState(int item, int value) {
    if (g_imeWindow) SendMessage(g_imeWindow, MSG_IME_SETSTATE, static_cast<WPARAM>(item), value);
}
bool SkbCapsLock() { return g_skbWindow && SendMessage(g_skbWindow, MSG_SKB_GETSTATE, 3, 0) != 0; }
void ImeFollow(HWND hwnd, int show) {
    if (g_imeWindow) SendMessage(hwnd, MSG_IMEFOLLOW, reinterpret_cast<WPARAM>(hwnd), show);
}

void SetMode(SleditData* d, uint32_t mode) { d->status = (d->status & ~ST_MODES) | mode; }

// ---- Keys ----

void Changed(HWND hwnd, SleditData* d, bool repaint = true) {
    if (repaint) InvalidateRect(hwnd, nullptr, TRUE);
    d->changed = 1;
    Notify(hwnd, EN_CHANGED);
    Notify(hwnd, EN_EDITED);
}

void CaretShownBySel(HWND hwnd, const SleditData* d) {
    if (HasSel(d)) HideCaret(hwnd);
    else if (!ReadOnly(hwnd)) ShowCaret(hwnd);
}

void ScrollPosIntoView(HWND hwnd, SleditData* d, int pos) {
    int x = 0;
    ScrollToPos(hwnd, d, pos, &x);
}

void SelChanged(HWND hwnd, SleditData* d, int visiblePos) {
    ScrollPosIntoView(hwnd, d, visiblePos);
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, EN_SELCHANGED);
}

void Home(HWND hwnd, SleditData* d, bool shift) {
    if (shift) {
        ScrollPosIntoView(hwnd, d, 0);
        d->selStart = 0;
        d->selEnd = d->caret;
        if (d->caret != 0) HideCaret(hwnd);
        InvalidateText(hwnd, d);
        Notify(hwnd, EN_SELCHANGED);
        return;
    }
    const bool hadSel = HasSel(d);
    d->caret = d->selStart = d->selEnd = 0;
    if (hadSel) ShowCaret(hwnd);
    if (!UpdateCaret(hwnd, d) && hadSel) InvalidateText(hwnd, d);
}

void End(HWND hwnd, SleditData* d, bool shift) {
    const int len = d->buf.length;
    if (shift) {
        d->selStart = d->caret;
        d->selEnd = len;
        CaretShownBySel(hwnd, d);
        SelChanged(hwnd, d, len);
        return;
    }
    const bool hadSel = HasSel(d);
    d->caret = len;
    if (!ReadOnly(hwnd)) {
        d->selStart = d->selEnd = len;
        if (hadSel) ShowCaret(hwnd);
    }
    if (!UpdateCaret(hwnd, d) && hadSel) InvalidateRect(hwnd, nullptr, TRUE);
}

// Left and Right without shift: the caret steps one character and any
// selection collapses to it.
void StepCaret(HWND hwnd, SleditData* d, bool forward) {
    const bool hadSel = HasSel(d);
    d->caret += forward ? NextCharLen(hwnd, d, d->caret) : -PrevCharLen(hwnd, d, d->caret);
    d->selStart = d->selEnd = d->caret;
    if (hadSel) {
        if (!ReadOnly(hwnd)) ShowCaret(hwnd);
        ActiveCaret(hwnd);
    }
    if (!UpdateCaret(hwnd, d) && (hadSel || !OnMainDisplay())) InvalidateRect(hwnd, nullptr, TRUE);
}

void ShiftLeft(HWND hwnd, SleditData* d) {
    if (!HasSel(d)) d->selStart = d->selEnd = d->caret;
    if (d->selStart >= d->caret && HasSel(d)) d->selEnd -= PrevCharLen(hwnd, d, d->selEnd);
    else d->selStart -= PrevCharLen(hwnd, d, d->selStart);
    CaretShownBySel(hwnd, d);
    SelChanged(hwnd, d, d->selStart);
}

void ShiftRight(HWND hwnd, SleditData* d) {
    if (!HasSel(d)) d->selStart = d->selEnd = d->caret;
    if (HasSel(d) && d->caret >= d->selEnd) d->selStart += NextCharLen(hwnd, d, d->selStart);
    else d->selEnd += NextCharLen(hwnd, d, d->selEnd);
    CaretShownBySel(hwnd, d);
    SelChanged(hwnd, d, d->selEnd);
}

void DeleteKey(HWND hwnd, SleditData* d) {
    if (ReadOnly(hwnd) || (d->caret >= d->buf.length && !HasSel(d))) return;
    if (HasSel(d)) {
        Insert(hwnd, d, nullptr, 0);
        return;
    }
    const int step = NextCharLen(hwnd, d, d->caret);
    d->caret += step;
    Insert(hwnd, d, nullptr, -step);
}

// Up and Down have nothing to do inside one line: in a field being edited
// they end the editing and go to the form as though the field had never
// kept them, so the focus moves on to the field above or below. A combo
// box's own edit leaves its keys to the combo box.
void LeaveForNeighbour(HWND hwnd, int scancode, DWORD status) {
    if (!Editing() || !hwnd->Parent || GetEditParentKind(hwnd) != 0) return;
    HideInputHelpers();
    g_dlgCode = DLGCODE_IDLE;
    RepaintEditedField(hwnd);
    SendMessage(hwnd->Parent, MSG_KEYDOWN, static_cast<WPARAM>(scancode), static_cast<LPARAM>(status));
}

LRESULT KeyDown(HWND hwnd, SleditData* d, int scancode, DWORD status) {
    const bool shift = (status & KS_SHIFT) != 0;
    switch (scancode) {
    case SC_ENTER:
        if (HasSel(d)) End(hwnd, d, false);
        Notify(hwnd, EN_ENTER);
        break;
    case SC_A:
        if (status & KS_CTRL) SetSel(hwnd, d, 0, d->buf.length);
        break;
    case SC_HOME: Home(hwnd, d, shift); break;
    case SC_END: End(hwnd, d, shift); break;
    case SC_LEFT:
        if (shift) ShiftLeft(hwnd, d);
        else StepCaret(hwnd, d, false);
        break;
    case SC_RIGHT:
        if (shift) ShiftRight(hwnd, d);
        else StepCaret(hwnd, d, true);
        break;
    case SC_UP:
    case SC_DOWN:
        if (GetEditDigitModeFlag()) SendMessage(hwnd, MSG_KEYDOWN, SC_ENTER, 0);
        else LeaveForNeighbour(hwnd, scancode, status);
        break;
    case SC_INSERT: d->status ^= ST_OVERWRITE; break;
    case SC_DELETE: DeleteKey(hwnd, d); break;
    default: break;
    }
    return 0;
}

// ---- Insertion ----

void DeleteSelection(HWND hwnd, SleditData* d) {
    TextBuffer& b = d->buf;
    std::memmove(b.text + d->selStart, b.text + d->selEnd, static_cast<size_t>(b.length - d->selEnd + 1));
    b.length -= d->selEnd - d->selStart;
    d->caret = d->selEnd = d->selStart;
    EnsureCapacity(&b, b.length);
    if (!ReadOnly(hwnd)) ShowCaret(hwnd);
}

// The count of typed bytes that the limit lets in (whole characters), with
// the beep and EN_MAXTEXT when it cut; -1 when an ordinary edit refuses the
// whole insertion.
int FitToLimit(HWND hwnd, SleditData* d, const char* bytes, int n) {
    if (d->limit < 0 || n <= 0) return n;
    const bool cutting = InAddressEditor(hwnd) || (hwnd->Style & ES_RIGHT);
    const bool overwrite = (d->status & ST_OVERWRITE) != 0;
    const int used = overwrite && cutting ? d->caret : d->buf.length;
    if (used + n <= d->limit) return n;
    if (!cutting) return -1;
    Ping();
    Notify(hwnd, EN_MAXTEXT);
    return CutAtChar(hwnd, bytes, n, std::max(0, d->limit - used));
}

bool PutBytes(SleditData* d, const char* bytes, int n) {
    TextBuffer& b = d->buf;
    if (d->status & ST_OVERWRITE) {
        const int newLen = std::max(b.length, d->caret + n);
        if (EnsureCapacity(&b, newLen) != 0) return false;
        std::memcpy(b.text + d->caret, bytes, static_cast<size_t>(n));
        b.length = newLen;
    } else {
        if (EnsureCapacity(&b, b.length + n) != 0) return false;
        std::memmove(b.text + d->caret + n, b.text + d->caret, static_cast<size_t>(b.length - d->caret + 1));
        std::memcpy(b.text + d->caret, bytes, static_cast<size_t>(n));
        b.length += n;
    }
    b.text[b.length] = '\0';
    return true;
}

bool RemoveBefore(HWND hwnd, SleditData* d, int k) {
    TextBuffer& b = d->buf;
    k = std::min(k, d->caret);
    // A date combo box's separators stay (right-aligned fields have no such rule).
    const bool dateField = GetEditParentKind(hwnd) == 1 && !(hwnd->Style & ES_RIGHT);
    if (dateField && d->caret > 0 && b.text[d->caret - 1] == '-') return false;
    std::memmove(b.text + d->caret - k, b.text + d->caret, static_cast<size_t>(b.length - d->caret + 1));
    b.length -= k;
    EnsureCapacity(&b, b.length);
    return true;
}

}  // namespace

void Insert(HWND hwnd, SleditData* d, const char* bytes, int n) {
    char masked[3] = {};
    if (bytes && (hwnd->Style & ES_PASSWORD)) {
        for (int i = 0; i < n && i < 3; ++i) masked[i] = (bytes[i] < 0x20 || bytes[i] > 0x7E) ? '*' : bytes[i];
        bytes = masked;
    }
    const RightMove move = BeginRightMove(hwnd, d, bytes, n);
    const bool removed = HasSel(d);
    if (removed) {
        DeleteSelection(hwnd, d);
        if (!bytes) n = 0;
    }
    bool done = true;
    if (bytes) {
        n = FitToLimit(hwnd, d, bytes, n);
        done = n > 0 && PutBytes(d, bytes, n);
    } else if (n < 0) {
        n = -std::min(-n, d->caret);
        done = RemoveBefore(hwnd, d, -n);
    }
    if (!done) {
        // Nothing typed or deleted; a selection that went stays gone.
        if (!removed) return;
        n = 0;
    }
    d->caret += n;
    d->selStart = d->selEnd = d->caret;
    Measure(hwnd, d);
    if (move.active) EndRightMove(hwnd, d, move);
    UpdateCaret(hwnd, d);
    Changed(hwnd, d, !move.active);
}

LRESULT KeyDownMessage(HWND hwnd, SleditData* d, int scancode, DWORD status) {
    // Tab, and Enter outside editing, that the input method passed on while
    // it is shown: its form's, as the keyboard's are when it is hidden (Tab
    // moves on, Enter confirms or moves on).
    const bool formKey = scancode == SC_TAB || (scancode == SC_ENTER && !Editing());
    if ((status & KS_FROM_IME) && formKey && hwnd->Parent)
        return SendMessage(hwnd->Parent, MSG_KEYDOWN, static_cast<WPARAM>(scancode),
                           static_cast<LPARAM>(status & ~static_cast<DWORD>(KS_FROM_IME)));
    const bool wasEditing = Editing();
    switch (scancode) {
    case SC_ENTER:
        if (Editing()) {
            HideInputHelpers();
            g_dlgCode = DLGCODE_IDLE;
        } else {
            g_dlgCode = DLGCODE_EDITING;
        }
        break;
    case SC_PANEL_EDIT:
        if (!Editing()) g_dlgCode = DLGCODE_EDITING;
        if (!wasEditing) {
            g_editedField = hwnd;
            RepaintEditedField(hwnd);
        }
        return 0;
    case SC_ESC:
        g_dlgCode = DLGCODE_IDLE;
        SetSel(hwnd, d, 0, 0);
        ShowCaret(hwnd);
        HideInputHelpers();
        SendMessage(hwnd, MSG_SETINPUTMODE, 0, 0);
        break;
    default: break;
    }
    if (Editing() && !wasEditing) g_editedField = hwnd;
    if (Editing() != wasEditing) RepaintEditedField(hwnd);
    return KeyDown(hwnd, d, scancode, status);
}

namespace {

bool NumberChar(unsigned c) { return (c >= '0' && c <= '9') || c == 8 || c == ' ' || c == '.' || c == '-'; }

void Backspace(HWND hwnd, SleditData* d) {
    if (d->caret == 0 && !HasSel(d)) {
        if (InAddressEditor(hwnd)) SendMessage(hwnd->Parent, IPM_MOVEPART, 0, 0);
        return;
    }
    if (HasSel(d)) Insert(hwnd, d, nullptr, 0);
    else Insert(hwnd, d, nullptr, -PrevCharLen(hwnd, d, d->caret));
}

}  // namespace

LRESULT CharMessage(HWND hwnd, SleditData* d, WPARAM wParam) {
    if (wParam == 0x7F) wParam = 8;
    if (ReadOnly(hwnd)) return 0;
    char bytes[3] = {static_cast<char>(wParam & 0xFF), static_cast<char>((wParam >> 8) & 0xFF),
                     static_cast<char>((wParam >> 16) & 0xFF)};
    const int n = bytes[2] ? 3 : bytes[1] ? 2 : 1;
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (hwnd->Style & ES_NUMBER) {
        if (n != 1 || !NumberChar(first)) return 0;
        if (first == ' ' || first == '.') {
            if (d->caret != 0 && InAddressEditor(hwnd)) SendMessage(hwnd->Parent, IPM_MOVEPART, 0, 1);
            return 0;
        }
    }
    if (n == 1) {
        if ((hwnd->Style & ES_UPPERCASE) && first >= 'a' && first <= 'z') bytes[0] = static_cast<char>(first - 32);
        else if ((hwnd->Style & ES_LOWERCASE) && first >= 'A' && first <= 'Z') bytes[0] = static_cast<char>(first + 32);
        if (first < 0x20 && first != 8) return 0;
        if (first == 8) {
            Backspace(hwnd, d);
            return 0;
        }
    }
    Insert(hwnd, d, bytes, n);
    if (InAddressEditor(hwnd) && d->caret == d->limit) SendMessage(hwnd->Parent, IPM_MOVEPART, 0, 2);
    return 0;
}

// ---- Focus ----

void FocusGained(HWND hwnd, SleditData* d) {
    if (d->status & ST_FOCUS) return;
    d->status |= ST_FOCUS;
    InvalidateRect(hwnd, nullptr, TRUE);  // its focus frame
    ActiveCaret(hwnd);
    if (!ReadOnly(hwnd)) ShowCaret(hwnd);
    if (!(hwnd->Style & ES_NOAUTOSELECT)) {
        if (!(g_skbWindow && IsWindowVisible(g_skbWindow))) {
            if (SetSel(hwnd, d, 0, d->buf.length) <= 0 && (hwnd->Style & ES_TIP)) InvalidateRect(hwnd, nullptr, TRUE);
        }
    } else {
        // The caret where it was left, scrolled into view again (a field
        // left scrolled shows its start, FocusLost).
        UpdateCaret(hwnd, d);
        ShowCaret(hwnd);
    }
    if (GetEditDigitModeFlag() && (hwnd->Style & ES_PASSWORD) && InMainWindow(hwnd)) {
        SendMessage(hwnd, MSG_KEYDOWN, SC_PANEL_EDIT, 0);
        d->status |= SLEDIT_MODE_DIGIT;
        SetInputMode(SLEDIT_MODE_DIGIT);
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    Notify(hwnd, EN_SETFOCUS);
}

void FocusLost(HWND hwnd, SleditData* d) {
    if (!(d->status & ST_FOCUS)) return;
    d->status &= ~ST_FOCUS;
    HideCaret(hwnd);
    bool repaint = true;  // the focus frame goes
    if (HasSel(d)) {
        d->selStart = d->selEnd = d->caret;
        repaint = true;
    }
    // The mode goes with the focus, whatever the module's flag says: a click
    // on another field clears the flag before this field hears that it
    // lost the focus, and a field that kept its mode would keep its icon.
    if (g_switchIconShown || (d->status & ST_MODES)) {
        g_switchIconShown = 0;
        d->status &= ~ST_MODES;
        Layout(hwnd, d, false);
        repaint = true;
        if (!InAddressEditor(hwnd)) ResetInputHelperState();
    }
    // Only the field being edited ends the editing: one that merely lent
    // the pointer its focus look (a spin box's or drop-down's own edit,
    // passed over) leaves the editing of the field the keys go to.
    if (Editing() && (g_editedField == hwnd || !g_editedField)) {
        g_dlgCode = DLGCODE_IDLE;
        repaint = true;
    }
    if (GetEditDigitModeFlag() && (hwnd->Style & ES_PASSWORD) && InMainWindow(hwnd)) {
        g_dlgCode = DLGCODE_IDLE;
        d->status &= ~SLEDIT_MODE_DIGIT;
        repaint = true;
    }
    if ((hwnd->Style & ES_TIP) && d->buf.length == 0) repaint = true;
    if (!OnMainDisplay() && !g_switchIconShown) repaint = true;
    // A field typed past its width was scrolled to keep the caret in view;
    // left, it shows its text from the first character again, as it does
    // when it is opened (the caret stays where it was).
    if (d->scrollX != 0) {
        d->scrollX = 0;
        PlaceCaret(hwnd, d, d->textStartX + PrefixWidth(hwnd, d, d->caret));
        repaint = true;
    }
    if (repaint) InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, EN_KILLFOCUS);
    if (d->changed) {
        d->changed = 0;
        Notify(hwnd, EN_CONTENTCHANGED);
    }
}

// ---- Input modes and the switch icon ----

void SetInputModeMessage(HWND hwnd, SleditData* d, WPARAM mode) {
    switch (mode) {
    case SLEDIT_MODE_LOWER:
    case SLEDIT_MODE_DIGIT:
    case SLEDIT_MODE_CHINESE:
    case SLEDIT_MODE_UPPER:
    case SLEDIT_MODE_PUNCT:
        if (!Plain(hwnd)) g_switchIconShown = 1;
        if (!(mode == SLEDIT_MODE_CHINESE && (hwnd->Style & ES_NOCHINESE))) SetMode(d, static_cast<uint32_t>(mode));
        break;
    case 0:
        SetMode(d, 0);
        g_switchIconShown = 0;
        break;
    default: d->status |= static_cast<uint32_t>(mode); break;
    }
    Layout(hwnd, d, false);
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT GetInputModeMessage(const SleditData* d) {
    for (uint32_t m : {SLEDIT_MODE_CHINESE, SLEDIT_MODE_PUNCT, SLEDIT_MODE_UPPER, SLEDIT_MODE_LOWER, SLEDIT_MODE_DIGIT})
        if (d->status & m) return m;
    return 0;
}

// Only an edit that draws the icon has one to click: the parts of an
// address editor leave the clicks at their right end to their text.
bool OnSwitchIcon(HWND hwnd, const SleditData* d, int x, int y) {
    if (!ShowsSwitchIcon(hwnd)) return false;
    const int w = hwnd->Client.right - hwnd->Client.left;
    return x >= w - IconWidth() && x < w && y >= d->textRect.top && y < d->textRect.bottom;
}

namespace {

uint32_t LetterMode() { return SkbCapsLock() ? SLEDIT_MODE_UPPER : SLEDIT_MODE_LOWER; }

void StepMode(HWND hwnd, SleditData* d) {
    const bool chinese = !(hwnd->Style & (ES_PASSWORD | ES_NOCHINESE)) &&
                         SystemInfo.language == kSystemLanguageSimplifiedChinese;
    const uint32_t mode = d->status & ST_MODES;
    const bool letters = (mode & (SLEDIT_MODE_LOWER | SLEDIT_MODE_UPPER)) != 0;
    uint32_t next;
    if (letters && chinese) {
        SetInputMode(SLEDIT_MODE_CHINESE);
        SkbState(2, 2);
        SkbState(3, 0);
        ImeState(1, 1);
        ImeState(3, 1);
        SendMessage(hwnd, MSG_IMEFOLLOW, reinterpret_cast<WPARAM>(hwnd), 1);
        next = SLEDIT_MODE_CHINESE;
    } else if ((mode & (SLEDIT_MODE_CHINESE | SLEDIT_MODE_PUNCT)) && chinese) {
        SkbState(2, 1);
        ImeFollow(hwnd, 0);
        SetInputMode(SLEDIT_MODE_DIGIT);
        next = SLEDIT_MODE_DIGIT;
    } else if (mode & SLEDIT_MODE_DIGIT) {
        next = LetterMode();
        SetInputMode(static_cast<int>(next));
        SkbState(2, 0);
        ImeFollow(hwnd, 0);
    } else if (letters) {
        SetInputMode(SLEDIT_MODE_DIGIT);
        SkbState(2, 1);
        ImeFollow(hwnd, 0);
        next = SLEDIT_MODE_DIGIT;
    } else {
        return;
    }
    SetMode(d, next);
}

void FirstClick(HWND hwnd, SleditData* d) {
    g_switchIconShown = 1;
    SendNotifyMessage(hwnd, MSG_CLIENTSIZECHANGING, 0, 0);
    if (hwnd->Style & (ES_NUMBER | ES_PASSWORD)) {
        SetInputMode(SLEDIT_MODE_DIGIT);
        SkbState(2, 1);
        SetMode(d, SLEDIT_MODE_DIGIT);
    } else {
        SetMode(d, LetterMode());
        SkbState(2, 0);
    }
    ImeFollow(hwnd, 0);
}

}  // namespace

void ClickIcon(HWND hwnd, SleditData* d, int x, int y) {
    if (g_skbWindow && !IsWindowVisible(g_skbWindow)) g_switchIconShown = 0;
    const bool ipv4Part = (hwnd->Style & ES_NOSWITCHICON) && GetEditParentKind(hwnd) == 2 &&
                          (hwnd->Parent->Style & IPS_IPV4);
    if (ipv4Part) {
        if (g_skbWindow) {
            SkbState(2, 1);
            d->status = SLEDIT_MODE_DIGIT;
            SetInputMode(SLEDIT_MODE_DIGIT);
        }
        g_switchIconShown = 1;
    } else if (g_switchIconShown && !Plain(hwnd) && OnSwitchIcon(hwnd, d, x, y)) {
        SetCursorEx(GetSystemCursor(0), FALSE);
        StepMode(hwnd, d);
    } else if (!g_switchIconShown && !ReadOnly(hwnd)) {
        FirstClick(hwnd, d);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

// ---- Range check ----

namespace {

// strtol's reading of a decimal number, held inside int.
int ReadNumber(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = std::min<long long>(value * 10 + (*text - '0'), INT_MAX + 1LL);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The first whole characters of text that fit size - 1 bytes, terminated.
void CopyCut(HWND hwnd, char* out, int size, const char* text, int len) {
    const int n = CutAtChar(hwnd, text, len, size - 1);
    std::memcpy(out, text, static_cast<size_t>(n));
    out[n] = '\0';
}

// The box's caption and text from the layout; false when either is missing.
// The text is a format of three integers only when it carries exactly
// those (checked when the captions load); otherwise it is shown as it is.
bool BoxTexts(HWND hwnd, int typed, int lo, int hi, char (&caption)[16], char (&text)[256]) {
    CtrlInfo* error = nullptr;
    CtrlInfo* errorip = nullptr;
    if (GetCtrlInfo("preview", "error", &error) != 1 || GetCtrlInfo("preview", "errorip", &errorip) != 1) return false;
    if (!error || !error->caption || !errorip || !errorip->caption) return false;
    CopyCut(hwnd, caption, sizeof caption, error->caption, static_cast<int>(std::strlen(error->caption)));
    std::string formatted = errorip->caption;
    if (const char* format = GetCtrlFormat("preview", "errorip")) {
        const int n = std::snprintf(nullptr, 0, format, typed, lo, hi);
        if (n >= 0) {
            formatted.assign(static_cast<size_t>(n) + 1, '\0');
            std::snprintf(formatted.data(), formatted.size(), format, typed, lo, hi);
            formatted.resize(static_cast<size_t>(n));
        }
    }
    CopyCut(hwnd, text, sizeof text, formatted.c_str(), static_cast<int>(formatted.size()));
    return true;
}

void HideHelpersForBox() {
    if (g_skbWindow && SendMessage(g_skbWindow, MSG_SKB_GETSTATE, 1, 0) == 1) {
        ShowWindow(g_skbWindow, SW_HIDE);
        PostMessage(g_skbWindow, MSG_SKB_HIDE, 0, 0);
    }
    if (g_imeWindow && SendMessage(g_imeWindow, MSG_IME_GETSTATE, 1, 0) == 1)
        SendNotifyMessage(g_imeWindow, MSG_IME_HIDE, 0, 0);
}

}  // namespace

bool CheckRange(HWND hwnd, SleditData* d) {
    if (d->rangeMin < 0 || d->rangeMax < 0) return true;
    char number[64];
    CopyCut(hwnd, number, sizeof number, d->buf.text, d->buf.length);
    const int typed = ReadNumber(number);
    int bound;
    if (d->buf.length > 0 && typed < d->rangeMin) bound = d->rangeMin;
    else if (typed > d->rangeMax) bound = d->rangeMax;
    else return true;
    char replacement[16];
    std::snprintf(replacement, sizeof replacement, "%d", bound);
    if (SetContent(hwnd, d, replacement) == 0) {
        d->caret = std::min(d->caret, d->buf.length);
        d->selStart = d->selEnd = 0;
        Measure(hwnd, d);
    }
    char caption[16], text[256];
    if (!BoxTexts(hwnd, typed, d->rangeMin, d->rangeMax, caption, text)) return true;
    HideHelpersForBox();
    if (GetEditParentKind(hwnd) == 2) SetIpeditMsgBoxFlag(1);
    HWND parent = hwnd->Parent;
    HWND owner = IsMainWindow(parent) ? parent : parent->Parent;
    // The box's loop runs the other windows' input too: the field's dialog
    // may close under it (after an output switch, a box is hosted by the
    // other output's window and leaves the dialog taking keys).
    const uint32_t generation = GetWindowGeneration(hwnd);
    if (g_boxHook) g_boxHook(owner, text, caption, 0);
    else MessageBox(owner, text, caption, 0);
    if (GetWindowGeneration(hwnd) != generation) return false;
    SetFocusChild(hwnd);
    return true;
}

}  // namespace sledit

void SetSleditMessageBoxHook(SLEDIT_BOXFUNC hook) { sledit::g_boxHook = hook; }
