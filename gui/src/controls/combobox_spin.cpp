// The combo box's spin kinds: the spin-number kind (a number stepped by
// two arrows, keys or the third button, its range, steps and format) and
// the spin-list kind (the same arrows walking a hidden list). GUI thread
// only.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "control.h"
#include "controls/combobox_internal.h"
#include "engine_port.h"
#include "gdi.h"
#include "window.h"
#include "window/window_internal.h"

namespace {

int PicW(const char* name) {
    const Bitmap* b = CbPicture(name);
    return b ? static_cast<int>(b->w) : 0;
}
int PicH(const char* name) {
    const Bitmap* b = CbPicture(name);
    return b ? static_cast<int>(b->h) : 0;
}

// The format is checked (CbSpinFormatOk) before it is stored, so it takes
// exactly one int.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void FormatValue(const char* format, int value, char* out, int size) {
    std::snprintf(out, static_cast<size_t>(size), format ? format : "%d", value);
}
bool ScanValue(const char* format, const char* text, int* value) {
    return std::sscanf(text, format ? format : "%d", value) == 1;
}
#pragma GCC diagnostic pop

void ShowValue(ComboBoxData* d, int value) {
    char text[CB_SPIN_TEXT];
    FormatValue(d->spinFormat, value, text, CB_SPIN_TEXT);
    CbSetFieldText(d, text);
}

void RepaintButtons(HWND hwnd, ComboBoxData* d, bool a, bool b) {
    if (a) InvalidateRect(hwnd, &d->buttonA, FALSE);
    if (b) InvalidateRect(hwnd, &d->buttonB, FALSE);
}

void Hover(HWND hwnd, ComboBoxData* d, uint16_t on) {
    const uint16_t off = on == CB_STATE_OVER_A ? CB_STATE_OVER_B : CB_STATE_OVER_A;
    d->state = static_cast<uint16_t>((d->state | on) & ~off);
}

// The field's text replaced without the field's own notifications (the
// caller sends CBN_EDITCHANGE once).
void SetFieldQuietly(ComboBoxData* d, const char* text) {
    if (d->edit) d->edit->Style |= CB_EDIT_QUIET;
    CbSetFieldText(d, text);
    if (d->edit) d->edit->Style &= ~CB_EDIT_QUIET;
}

void ShowValueQuietly(ComboBoxData* d, int value) {
    char text[CB_SPIN_TEXT];
    FormatValue(d->spinFormat, value, text, CB_SPIN_TEXT);
    SetFieldQuietly(d, text);
}

// The digits the range's widest end has: a typed number never grows longer.
int MostDigits(const ComboBoxData* d) {
    char lo[CB_SPIN_TEXT], hi[CB_SPIN_TEXT];
    const int a = std::snprintf(lo, sizeof lo, "%d", d->spinMin < 0 ? -d->spinMin : d->spinMin);
    const int b = std::snprintf(hi, sizeof hi, "%d", d->spinMax < 0 ? -d->spinMax : d->spinMax);
    return std::max(a, b);
}

// A digit or an erase typed into the spin number's field. The field stays
// read-only for everything else (a click in it must not start free text),
// so it takes the character with that bit lifted. A number the range
// cannot hold, or one longer than its widest end, starts again from the
// digit just typed (23 for an hour, then 5: 5), so that a user can type a
// whole new value over the old one; a digit the range cannot hold alone
// leaves the field as it was. The caret stays at the end of what is shown.
LRESULT TypeIntoSpin(HWND field, WNDPROC kept, WPARAM ch, LPARAM lParam) {
    HWND combo = field->Parent;
    ComboBoxData* d = combo ? CbData(combo) : nullptr;
    if (!d || !kept || (field->Style & STYLE_DISABLED)) return 0;
    char before[CB_SPIN_TEXT] = {};
    CbFieldText(d, before, CB_SPIN_TEXT);
    field->Style &= ~CB_EDIT_READONLY;
    const LRESULT r = kept(field, MSG_CHAR, ch, lParam);
    field->Style |= CB_EDIT_READONLY;
    d->state |= CB_STATE_TYPED;
    if (ch == 127) return r;
    char text[CB_SPIN_TEXT] = {};
    const int len = CbFieldText(d, text, CB_SPIN_TEXT);
    int value = 0;
    if (std::sscanf(text, "%d", &value) == 1 && value <= d->spinMax && len <= MostDigits(d)) return r;
    const int digit = static_cast<int>(ch - '0');
    if (digit <= d->spinMax) ShowValueQuietly(d, digit);
    else SetFieldQuietly(d, before);
    SendMessage(field, EM_SETCARETPOS, 0, CbFieldText(d, text, CB_SPIN_TEXT));
    CbNotify(combo, CBN_EDITCHANGE);
    return r;
}

// The field's own procedure, kept in its first additional-data word by the
// digit filter.
LRESULT DigitFilter(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    auto kept = reinterpret_cast<WNDPROC>(hwnd->AddData);
    if (message == MSG_CHAR) {
        if ((wParam >= '0' && wParam <= '9') || wParam == 127) return TypeIntoSpin(hwnd, kept, wParam, lParam);
        return 0;
    }
    return kept ? kept(hwnd, message, wParam, lParam) : DefaultControlProc(hwnd, message, wParam, lParam);
}

void StepNumber(HWND hwnd, ComboBoxData* d, int step, bool up) {
    const int shown = CbSpinValue(d);
    int64_t next = static_cast<int64_t>(shown) + (up ? step : -static_cast<int64_t>(step));
    if (hwnd->Style & CBS_AUTOWRAP) {
        if (next > d->spinMax) next = d->spinMin;
        if (next < d->spinMin) next = d->spinMax;
    } else {
        next = std::clamp<int64_t>(next, d->spinMin, d->spinMax);
    }
    if (next == shown) return;
    ShowValueQuietly(d, static_cast<int>(next));
    CbNotify(hwnd, CBN_EDITCHANGE);
}

}  // namespace

bool CbSpinFormatOk(const char* format) {
    if (!format) return false;
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ 0", *p)) ++p;
        int width = 0;
        while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
        if (width > CB_SPIN_TEXT || (*p != 'd' && *p != 'i')) return false;
        ++conversions;
    }
    return conversions == 1;
}

int CbSpinValue(ComboBoxData* d) {
    char text[CB_SPIN_TEXT] = {};
    CbFieldText(d, text, CB_SPIN_TEXT);
    int value = 0;
    return ScanValue(d->spinFormat, text, &value) ? value : 0;
}

void CbSpinKeepInRange(HWND hwnd, ComboBoxData* d) {
    if (!d->edit || !(d->state & CB_STATE_TYPED)) return;
    d->state &= ~CB_STATE_TYPED;
    char text[CB_SPIN_TEXT] = {}, shown[CB_SPIN_TEXT] = {};
    CbFieldText(d, text, CB_SPIN_TEXT);
    const int value = std::clamp(CbSpinValue(d), d->spinMin, d->spinMax);
    FormatValue(d->spinFormat, value, shown, CB_SPIN_TEXT);
    if (std::strcmp(text, shown) == 0) return;
    ShowValueQuietly(d, value);
    CbNotify(hwnd, CBN_EDITCHANGE);
}

void CbSpinInstallFilter(ComboBoxData* d) {
    if (!d->edit) return;
    d->edit->AddData = reinterpret_cast<DWORD_PTR>(d->edit->WinProc);
    d->edit->WinProc = DigitFilter;
}

// Range, step and fast step are kept: they are the caller's, set once after
// creation, and a later move or resize must not undo them.
void CbSpinLayout(HWND hwnd, ComboBoxData* d, int w, int h) {
    const int uw = PicW("updownarrow"), uh = PicH("updownarrow");
    const int lw = PicW("leftrightarrow"), lh = PicH("leftrightarrow");
    Rect field{};
    if (hwnd->Style & CBS_SPINVERT) {
        d->buttonBitmap = CbPicture("updownarrow");
        field = {0, uh / 2 + 2, w, h - uh / 2 - 2};
        const int a = (w - uw) / 2;
        d->buttonA = {a, 0, a + uw, uh / 2};
        d->buttonB = {a, h - uh / 2, a + uw, h};
    } else if (hwnd->Style & CBS_SPINHORZ) {
        d->buttonBitmap = CbPicture("leftrightarrow");
        field = {uw / 2 + 4, 0, w - uw / 2 - 4, h};
        const int c = (h - lh) / 2;
        d->buttonA = {w - uw / 2 - 2, c, w - 2, c + uh};
        d->buttonB = {0, c, lw / 2, c + uh};
    } else {
        d->buttonBitmap = CbPicture("updownarrow");
        field = {0, 0, w - uw, h};
        const int m = h / 2;
        d->buttonA = {w - uw, m - uh / 4, w, m};
        d->buttonB = {w - uw, m, w, m + uh / 4};
    }
    if (d->edit)
        MoveWindow(d->edit, field.left, field.top, field.right - field.left, field.bottom - field.top, TRUE);
}

void CbSpinPaint(HWND hwnd, ComboBoxData* d, HDC hdc) {
    if (hwnd->Style & CBS_SPINHORZ) {
        const Bitmap* l = CbPicture("leftrightarrow");
        if (!l) return;
        const int half = static_cast<int>(l->w) / 2, lh = static_cast<int>(l->h);
        FillBoxWithBitmapPart(hdc, d->buttonA.left, d->buttonA.top, half, lh, 0, 0, l, half, 0);
        FillBoxWithBitmapPart(hdc, d->buttonB.left, d->buttonB.top, half, lh, 0, 0, l, 0, 0);
        return;
    }
    const Bitmap* u = CbPicture("updownarrow");
    if (!u) return;
    const int uw = static_cast<int>(u->w), row = static_cast<int>(u->h) / 4;
    const int rowA = (d->state & CB_STATE_OVER_A) ? 0 : 1;
    const int rowB = (d->state & CB_STATE_OVER_B) ? 2 : 3;
    FillBoxWithBitmapPart(hdc, d->buttonA.left, d->buttonA.top, uw, row, 0, 0, u, 0, rowA * row);
    FillBoxWithBitmapPart(hdc, d->buttonB.left, d->buttonB.top, uw, row, 0, 0, u, 0, rowB * row);
}

LRESULT CbSpinStep(HWND hwnd, ComboBoxData* d, int message, WPARAM wParam) {
    const bool fast = message == CB_FASTSPIN;
    if (CbKind(hwnd) == 1) {
        StepNumber(hwnd, d, fast ? d->spinFastStep : d->spinStep, wParam == 0);
        return CbSpinNumberMessage(hwnd, d, message, wParam, 0);
    }
    if (d->list) SendMessage(d->list, MSG_KEYDOWN, wParam == 0 ? CB_KEY_UP : CB_KEY_DOWN, 0);
    if (!fast) CbNotify(hwnd, CBN_EDITCHANGE);
    // In the list handler the same number adds nothing: there is no text.
    return LB_ERR_ARG;
}

void CbSpinButtonDown(HWND hwnd, ComboBoxData* d, int x, int y) {
    const bool onA = CbInRect(d->buttonA, x, y);
    SetCapture(hwnd);
    if (CbKind(hwnd) == 1) {
        const WPARAM dir = onA ? 0 : 1;
        SendMessage(hwnd, CB_SPIN, dir, 0);
        SetAutoRepeatMessage(hwnd, CB_FASTSPIN, dir, 0);
    } else {
        const WPARAM dir = onA ? 1 : 0;
        SendMessage(hwnd, CB_SPIN, dir, 0);
        SetAutoRepeatMessage(hwnd, CB_FASTSPIN, dir, 0);
        CbNotify(hwnd, CBN_EDITCHANGE);
    }
}

void CbSpinButtonUp(HWND hwnd, ComboBoxData* d) {
    (void)d;
    SetAutoRepeatMessage(nullptr, 0, 0, 0);
    if (CbKind(hwnd) == 2) CbNotify(hwnd, CBN_EDITCHANGE);
    ReleaseCapture();
}

void CbSpinMouseMove(HWND hwnd, ComboBoxData* d, int x, int y) {
    const bool inA = CbInRect(d->buttonA, x, y), inB = CbInRect(d->buttonB, x, y);
    if (inA && !(d->state & CB_STATE_OVER_A)) {
        Hover(hwnd, d, CB_STATE_OVER_A);
        RepaintButtons(hwnd, d, true, true);
    } else if (inB && !(d->state & CB_STATE_OVER_B)) {
        Hover(hwnd, d, CB_STATE_OVER_B);
        RepaintButtons(hwnd, d, true, true);
    }
    if (!inA && (d->state & CB_STATE_OVER_A)) {
        d->state &= ~CB_STATE_OVER_A;
        RepaintButtons(hwnd, d, true, false);
    }
    if (!inB && (d->state & CB_STATE_OVER_B)) {
        d->state &= ~CB_STATE_OVER_B;
        RepaintButtons(hwnd, d, false, true);
    }
}

void CbSpinMouseInOut(HWND hwnd, ComboBoxData* d, WPARAM entered) {
    if (!entered) {
        // The pointer leaving the spin box that has the focus (a click in
        // its number gave it) leaves it focused: Up and Down still step it,
        // and it shows so.
        CbHoverFocus(hwnd, d, false);
        const bool a = d->state & CB_STATE_OVER_A, b = d->state & CB_STATE_OVER_B;
        d->state &= ~(CB_STATE_OVER_A | CB_STATE_OVER_B);
        RepaintButtons(hwnd, d, a, b);
        return;
    }
    Point pt{};
    GetCursorPos(&pt);
    int x = pt.x, y = pt.y;
    ScreenToClient(hwnd, &x, &y);
    CbHoverFocus(hwnd, d, true);
    if (CbInRect(d->buttonA, x, y)) {
        Hover(hwnd, d, CB_STATE_OVER_A);
        RepaintButtons(hwnd, d, true, false);
    } else if (CbInRect(d->buttonB, x, y)) {
        Hover(hwnd, d, CB_STATE_OVER_B);
        RepaintButtons(hwnd, d, false, true);
    } else if (d->state & (CB_STATE_OVER_A | CB_STATE_OVER_B)) {
        d->state &= ~(CB_STATE_OVER_A | CB_STATE_OVER_B);
        RepaintButtons(hwnd, d, true, true);
    }
}

void CbSpinThirdButton(HWND hwnd, ComboBoxData* d, int message, int x, int y) {
    if (!d->edit || !CbInRect(d->edit->Rect, x, y)) return;
    HideInputHelpers();
    SetFocusChild(hwnd);
    const bool press = message == MSG_MBUTTONDOWN;
    if (CbKind(hwnd) == 1)
        SendMessage(hwnd, CB_SPIN, press ? 1 : 0, 0);
    else
        SendMessage(hwnd, CB_SPIN, press ? 0 : 1, 0);
    g_enginePort.DelayUs(40000);
}

int CbSpinKey(HWND hwnd, ComboBoxData* d, int scancode) {
    (void)d;
    const bool number = CbKind(hwnd) == 1;
    switch (scancode) {
    case CB_KEY_ESC:
        if (g_comboDlgCode & 0x4) {
            g_comboDlgCode = CB_DLGC_NORMAL;
            RepaintEditedField(hwnd);
        }
        return 1;
    case CB_KEY_ENTER:
    case CB_KEY_PANELENTER:
        g_comboDlgCode = (g_comboDlgCode & 0x4) ? CB_DLGC_NORMAL : CB_DLGC_EDITING;
        RepaintEditedField(hwnd);
        return 1;
    case CB_KEY_UP: SendMessage(hwnd, CB_SPIN, number ? 0 : 1, 0); return 0;
    case CB_KEY_DOWN: SendMessage(hwnd, CB_SPIN, number ? 1 : 0, 0); return 0;
    case CB_KEY_PAGEUP: SendMessage(hwnd, CB_FASTSPIN, 0, 0); return 0;
    case CB_KEY_PAGEDOWN: SendMessage(hwnd, CB_FASTSPIN, 1, 0); return 0;
    default: return 0;
    }
}

LRESULT CbSpinNumberMessage(HWND hwnd, ComboBoxData* d, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CB_SETSPINFORMAT: {
        const char* format = reinterpret_cast<const char*>(lParam);
        if (!CbSpinFormatOk(format)) return LB_ERR_ARG;
        char* copy = FixStrDup(format);
        if (!copy) return LB_ERR_ARG;
        FreeFixStr(d->spinFormat);
        d->spinFormat = copy;
        return 0;
    }
    case CB_SETSPINRANGE: {
        const int lo = static_cast<int>(wParam), hi = static_cast<int>(lParam);
        if (lo > hi) return LB_ERR_ARG;
        d->spinMin = lo, d->spinMax = hi;
        const int shown = CbSpinValue(d);
        if (shown < lo) ShowValue(d, lo);
        if (shown > hi) ShowValue(d, hi);
        return 0;
    }
    case CB_GETSPINRANGE:
        if (wParam) *reinterpret_cast<int*>(wParam) = d->spinMin;
        if (lParam) *reinterpret_cast<int*>(lParam) = d->spinMax;
        return 0;
    case CB_SETSPINVALUE: {
        const int v = static_cast<int>(wParam);
        if (v < d->spinMin || v > d->spinMax) return LB_ERR_ARG;
        ShowValue(d, v);
        return 0;
    }
    case CB_GETSPINVALUE: return CbSpinValue(d);
    case CB_SETSPINPACE:
        if (wParam) d->spinStep = static_cast<int>(wParam);
        if (lParam) d->spinFastStep = static_cast<int>(lParam);
        return 0;
    case CB_GETSPINPACE:
        if (wParam) *reinterpret_cast<int*>(wParam) = d->spinStep;
        if (lParam) *reinterpret_cast<int*>(lParam) = d->spinFastStep;
        return 0;
    case CB_CLEARTEXT: CbSetFieldText(d, ""); return 0;
    default: return DefaultControlProc(hwnd, message, wParam, lParam);
    }
}
