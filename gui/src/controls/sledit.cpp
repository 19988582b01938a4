// The "sledit" class: the one-line text field of the dialogs. This file
// owns the record, the text buffer, the geometry of text, caret and
// scrolling, the selection, painting and the text messages; keys,
// characters, focus, input modes and the range check are in
// sledit_input.cpp. Offsets are bytes into a multi-byte string; every cut of
// the text (limits, copies) stops at a character boundary so a GB2312 pair
// is never split.
//
// GUI thread of the edit's main window only; the module state describes the
// one edit that has the focus.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "output_state.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"
#include "controls/control_classes.h"
#include "controls/sledit_internal.h"

namespace sledit {

int g_dlgCode = DLGCODE_IDLE;
HWND g_editedField = nullptr;
std::atomic<int> g_switchIconShown;

namespace {

constexpr int WEC_DISABLED_TEXT = 5;
constexpr int WEC_NORMAL_TEXT = 29;
constexpr int WEC_HILIGHT = 35;

struct IconName {
    int slot;
    const char* stock;
    const char* line;
};
// Loading order and failure lines.
constexpr IconName kIcons[] = {
    {ICON_UPPER, "switch_chrh", "GetStockBitmap failure! STOCKBMP_SWITCHCHRH\n"},
    {ICON_LOWER, "switch_chrl", "GetStockBitmap failure! STOCKBMP_SWITCHCHRL\n"},
    {ICON_DIGIT, "switch_num", "GetStockBitmap failure! STOCKBMP_SWITCHNUM\n"},
    {ICON_CHINESE, "switch_chinese", "GetStockBitmap failure! STOCKBMP_SWITCHCHIN\n"},
    {ICON_PUNCT, "switch_punc", "GetStockBitmap failure! STOCKBMP_SWITCHPUNC\n"},
};

bool OnMainDisplay() { return GetCurDispDev() == GetMainDispDev(); }
int SysFontHeight() { return GetSysFontHeight(OnMainDisplay() ? 0 : 6); }
bool Plain(HWND hwnd) { return (hwnd->Style & (ES_READONLY | ES_NUMBER)) != 0; }
int ClientW(HWND hwnd) { return hwnd->Client.right - hwnd->Client.left; }
int ClientH(HWND hwnd) { return hwnd->Client.bottom - hwnd->Client.top; }

// A client DC with the edit's text font, released with the scope.
class TextDC {
public:
    explicit TextDC(HWND hwnd) : hdc_(GetClientDC(hwnd)) {
        if (const LogFont* f = WindowFont(hwnd)) SelectFont(hdc_, const_cast<LogFont*>(f));
    }
    ~TextDC() { ReleaseDC(hdc_); }
    TextDC(const TextDC&) = delete;
    TextDC& operator=(const TextDC&) = delete;
    HDC get() const { return hdc_; }

private:
    HDC hdc_;
};

int Extent(HDC hdc, const char* text, int len) {
    if (len <= 0) return 0;
    SIZE size{};
    GetTextExtentEx(hdc, text, len, &size, GetCurDispDev());
    return size.cx;
}

int StarWidth(HDC hdc) { return Extent(hdc, "*", 1); }

int Capacity(int n, int block) { return ((n + 1) / block + 1) * block; }

}  // namespace

void Notify(HWND hwnd, int code) { NotifyParentEx(hwnd, hwnd->ID, code, 0); }

// The pictures are looked up where they are used (the stock table keeps
// them loaded), so a picture placed or replaced later is the one drawn.
const Bitmap* Icon(int slot) {
    for (const IconName& icon : kIcons)
        if (icon.slot == slot) return GetStockBitmap(icon.stock, -1, -1);
    return nullptr;
}

void LoadSwitchIcons() {
    for (const IconName& icon : kIcons) {
        if (!GetStockBitmap(icon.stock, -1, -1)) {
            std::fputs(icon.line, stdout);
            return;
        }
    }
}

// A missing picture takes no room and draws nothing.
int IconWidth() {
    const Bitmap* icon = Icon(ICON_LOWER);
    return icon ? static_cast<int>(icon->w) : 0;
}

bool ShowsSwitchIcon(HWND hwnd) { return !(hwnd->Style & (ES_NOSWITCHICON | ES_READONLY | ES_NUMBER)); }

// An edit given a font of its own (SetWindowFont: a field of GB2312 text
// in a Latin UI, say) draws in it; read-only edits draw in their parent's
// font, the others in the current output's text font. Measuring, hit
// testing and painting all use it so the caret lands where the glyphs are.
const LogFont* WindowFont(HWND hwnd) {
    const SleditData* d = Data(hwnd);
    if (d && d->ownFont && d->ownFont == hwnd->Font) return hwnd->Font;
    if (ReadOnly(hwnd) && hwnd->Font) return hwnd->Font;
    const LogFont* f = GetSysLogFontByIndex(OnMainDisplay() ? 3 : 6);
    return f ? f : hwnd->Font;
}

// ---- Buffer ----

int EnsureCapacity(TextBuffer* buf, int need) {
    const int b = buf->blockSize;
    if (buf->capacity >= need + 1 && need + 1 >= buf->capacity - b) return 0;
    const int cap = Capacity(need, b);
    char* grown = static_cast<char*>(std::realloc(buf->text, static_cast<size_t>(cap)));
    if (!grown) return buf->capacity >= need + 1 ? 0 : -1;  // a failed shrink keeps the larger buffer
    buf->text = grown;
    buf->capacity = cap;
    return 0;
}

int CutAtChar(HWND hwnd, const char* text, int len, int max) {
    if (max >= len) return len;
    const LogFont* f = WindowFont(hwnd);
    int at = 0;
    while (at < len) {
        int n = f ? GetFirstMCharLen(f, text + at, len - at) : 1;
        if (n <= 0) n = 1;
        if (at + n > max) break;
        at += n;
    }
    return at;
}

int NextCharLen(HWND hwnd, const SleditData* d, int at) {
    if (at >= d->buf.length) return 0;
    const LogFont* f = WindowFont(hwnd);
    const int n = f ? GetFirstMCharLen(f, d->buf.text + at, d->buf.length - at) : 1;
    return std::clamp(n, 1, d->buf.length - at);
}

int PrevCharLen(HWND hwnd, const SleditData* d, int at) {
    if (at <= 0) return 0;
    const LogFont* f = WindowFont(hwnd);
    const int n = f ? GetLastMCharLen(f, d->buf.text, at) : 1;
    return std::clamp(n, 1, at);
}

// The new text replaces the old; a length limit keeps its first whole
// characters. -1 (the old text kept) when no buffer could be had.
int SetContent(HWND hwnd, SleditData* d, const char* text) {
    int len = static_cast<int>(std::min<size_t>(std::strlen(text), INT_MAX - 64));
    if (d->limit >= 0) len = CutAtChar(hwnd, text, len, d->limit);
    const int size = len ? len : d->blockSize;
    const int cap = Capacity(size, d->blockSize);
    char* fresh = static_cast<char*>(std::malloc(static_cast<size_t>(cap)));
    if (!fresh) return -1;
    len = std::min(len, cap - 1);
    std::memcpy(fresh, text, static_cast<size_t>(len));
    fresh[len] = '\0';
    std::free(d->buf.text);
    d->buf.text = fresh;
    d->buf.length = len;
    d->buf.capacity = cap;
    return 0;
}

namespace {

int ByteOfIndex(HWND hwnd, const SleditData* d, LPARAM index) {
    if (index < 0) return -1;
    int at = 0;
    for (LPARAM i = 0; i < index; ++i) {
        if (at >= d->buf.length) return -1;
        at += NextCharLen(hwnd, d, at);
    }
    return at;
}

int IndexOfByte(HWND hwnd, const SleditData* d, int offset) {
    int count = 0;
    for (int at = 0; at < offset && at < d->buf.length; at += NextCharLen(hwnd, d, at)) ++count;
    return count;
}

}  // namespace

// ---- Layout, caret and selection ----

namespace {

Rect TextRect(HWND hwnd, const SleditData* d) {
    Rect r{d->leftMargin, d->topMargin, 0, ClientH(hwnd) - d->bottomMargin};
    // A part of an address editor holds a few digits and no more: it keeps
    // the narrow margin of a plain edit, so the parts stand close enough to
    // fit their editor's column.
    const bool narrow = Plain(hwnd) || (hwnd->Style & ES_IPPART);
    r.right = ClientW(hwnd) - (narrow ? d->rightMargin : 4 * d->rightMargin);
    // Only an edit that draws the input-mode icon keeps its room: the parts
    // of an address editor without one keep their whole width for their
    // digits.
    if (g_switchIconShown && ShowsSwitchIcon(hwnd)) r.right -= IconWidth();
    return r;
}

bool Snap(SleditData* d) {
    if (d->scrollX > d->leftMargin + d->rightMargin) return false;
    d->scrollX = 0;
    return true;
}

}  // namespace

void Layout(HWND hwnd, SleditData* d, bool full) {
    d->textRect = TextRect(hwnd, d);
    d->visibleWidth = d->textRect.right - d->textRect.left;
    if (full) d->scrollX = 0;
    else Snap(d);
    d->contentWidth = d->visibleWidth;
    if (full) Measure(hwnd, d);
    d->caretY = d->topMargin + (d->textRect.bottom - d->textRect.top - SysFontHeight() - 1) / 2;
}

void Measure(HWND hwnd, SleditData* d) {
    const int textW = PrefixWidth(hwnd, d, d->buf.length);
    const int old = d->contentWidth;
    d->contentWidth = std::max(textW, d->visibleWidth);
    const int change = d->contentWidth - old;
    if (hwnd->Style & ES_RIGHT) d->scrollX += change;
    else if (hwnd->Style & ES_CENTER) d->scrollX += change >> 1;
    if (d->scrollX + d->visibleWidth > d->contentWidth) d->scrollX = d->contentWidth - d->visibleWidth;
    else if (d->scrollX < 0) d->scrollX = 0;
    const int spare = d->visibleWidth - textW;
    if (spare < 0) d->textStartX = Plain(hwnd) ? 0 : d->leftMargin + 2;
    else if (hwnd->Style & ES_RIGHT) d->textStartX = spare;
    else if (hwnd->Style & ES_CENTER) d->textStartX = spare >> 1;
    else d->textStartX = Plain(hwnd) ? 0 : d->leftMargin;
}

int PrefixWidth(HWND hwnd, const SleditData* d, int bytes) {
    if (bytes <= 0) return 0;
    TextDC dc(hwnd);
    if (hwnd->Style & ES_PASSWORD) return bytes * StarWidth(dc.get());
    return Extent(dc.get(), d->buf.text, std::min(bytes, d->buf.length));
}

namespace {

bool ScrollToX(SleditData* d, int x) {
    if (x - d->scrollX > d->visibleWidth) d->scrollX = x - d->visibleWidth;
    else if (x < d->scrollX) d->scrollX = x;
    else return false;
    return true;
}

}  // namespace

bool ScrollToPos(HWND hwnd, SleditData* d, int pos, int* x) {
    *x = d->textStartX + PrefixWidth(hwnd, d, pos);
    return ScrollToX(d, *x);
}

void PlaceCaret(HWND hwnd, SleditData* d, int x) {
    Snap(d);
    const int v = x - d->scrollX;
    if (v < 0 || v > d->visibleWidth) HideCaret(hwnd);
    else if (!ReadOnly(hwnd)) SetCaretPos(hwnd, v + d->leftMargin, d->caretY);
}

bool UpdateCaret(HWND hwnd, SleditData* d) {
    const int before = d->scrollX;
    int x = 0;
    ScrollToPos(hwnd, d, d->caret, &x);
    PlaceCaret(hwnd, d, x);
    const bool moved = d->scrollX != before;
    if (moved) InvalidateRect(hwnd, nullptr, TRUE);
    return moved;
}

void InvalidateText(HWND hwnd, const SleditData* d) { InvalidateRect(hwnd, &d->textRect, TRUE); }

namespace {

// The parent draws its input-mode icon in a strip at its right end when it
// is a MAC-like address editor and this edit is its last part. The question
// goes only to such a parent: the same message number means something else
// to other classes.
void InvalidateParentIconStrip(HWND hwnd) {
    HWND parent = hwnd->Parent;
    if (GetEditParentKind(hwnd) != 2 || (parent->Style & IPS_KINDMASK) != IPS_MAC) return;
    if (reinterpret_cast<HWND>(SendMessage(parent, IPM_GETLASTPART, 0, 0)) != hwnd) return;
    const int w = parent->Client.right - parent->Client.left;
    const Rect strip{w - IconWidth(), 0, w, parent->Client.bottom - parent->Client.top};
    InvalidateRect(parent, &strip, TRUE);
}

}  // namespace

int SetSel(HWND hwnd, SleditData* d, int start, int end) {
    if (d->buf.length == 0) return -1;
    if (end < 0 || end > d->buf.length) end = d->buf.length;
    start = std::clamp(start, 0, end);
    d->selStart = start;
    d->selEnd = end;
    HideCaret(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    InvalidateParentIconStrip(hwnd);
    return end - start;
}

void HitTest(HWND hwnd, SleditData* d, int clientX, bool extend) {
    const int dist = clientX - d->leftMargin + d->scrollX - d->textStartX;
    int b = 0, w = 0;
    if (dist > 0 && d->buf.length > 0) {
        TextDC dc(hwnd);
        if (hwnd->Style & ES_PASSWORD) {
            const int star = std::max(1, StarWidth(dc.get()));
            b = std::min(d->buf.length, dist / star);
            w = b * star;
        } else {
            int fit = 0;
            SIZE size{};
            b = GetTextExtentPoint(dc.get(), d->buf.text, d->buf.length, dist, &fit, nullptr, nullptr, &size);
            b = std::clamp(b, 0, d->buf.length);
            w = Extent(dc.get(), d->buf.text, b);
        }
    }
    if (!extend) {
        d->selStart = d->selEnd = 0;
        d->caret = b;
        PlaceCaret(hwnd, d, d->textStartX + w);
    } else {
        d->selStart = std::min(d->caret, b);
        d->selEnd = std::max(d->caret, b);
    }
}

// ---- Text messages ----

namespace {

LRESULT GetText(HWND hwnd, const SleditData* d, WPARAM wParam, LPARAM lParam) {
    char* out = reinterpret_cast<char*>(lParam);
    const auto size = static_cast<intptr_t>(wParam);
    if (!out || size <= 0) return 0;
    const int max = static_cast<int>(std::min<intptr_t>(size, d->buf.length));
    const int n = CutAtChar(hwnd, d->buf.text, d->buf.length, max);
    std::memcpy(out, d->buf.text, static_cast<size_t>(n));
    if (n < size) out[n] = '\0';
    return n;
}

LRESULT SetText(HWND hwnd, SleditData* d, WPARAM wParam, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    if (!text) return -1;
    std::string masked;
    if (hwnd->Style & ES_PASSWORD) {
        masked = text;
        for (char& c : masked)
            if (c < 0x20 || c > 0x7E) c = '*';
        text = masked.c_str();
    }
    SetContent(hwnd, d, text);
    d->selStart = 0;
    d->selEnd = (hwnd->Style & ES_SELECTONSET) ? d->buf.length : 0;
    if (wParam == 1 && !ReadOnly(hwnd)) d->caret = d->selStart = d->selEnd = d->buf.length;
    else d->caret = 0;
    Measure(hwnd, d);
    UpdateCaret(hwnd, d);
    InvalidateRect(hwnd, nullptr, TRUE);
    d->changed = 1;
    Notify(hwnd, EN_CHANGED);
    return 0;
}

void CutToLimit(HWND hwnd, SleditData* d) {
    const int n = CutAtChar(hwnd, d->buf.text, d->buf.length, d->limit);
    d->buf.length = n;
    d->buf.text[n] = '\0';
    EnsureCapacity(&d->buf, n);
    d->caret = std::min(d->caret, n);
    d->selStart = std::min(d->selStart, n);
    d->selEnd = std::min(d->selEnd, n);
    Measure(hwnd, d);
    UpdateCaret(hwnd, d);
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, EN_MAXTEXT);
}

LRESULT LimitText(HWND hwnd, SleditData* d, WPARAM wParam) {
    const auto limit = static_cast<intptr_t>(wParam);
    if (limit < 0) return 0;
    d->limit = static_cast<int>(std::min<intptr_t>(limit, INT_MAX));
    if (d->buf.length > d->limit) CutToLimit(hwnd, d);
    return 0;
}

LRESULT SetTip(HWND hwnd, SleditData* d, WPARAM wParam, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    if (!(hwnd->Style & ES_TIP) || !d->tip || !text) return -1;
    const size_t avail = strnlen(text, static_cast<size_t>(std::min<WPARAM>(wParam, SLEDIT_TIP_MAX + 4)));
    const int n = CutAtChar(hwnd, text, static_cast<int>(avail), SLEDIT_TIP_MAX);
    std::memcpy(d->tip, text, static_cast<size_t>(n));
    d->tip[n] = '\0';
    if (d->buf.length == 0) InvalidateRect(hwnd, nullptr, TRUE);
    return n;
}

// At most size - 1 bytes and the terminator: the buffer is the caller's.
LRESULT GetTip(HWND hwnd, const SleditData* d, WPARAM wParam, LPARAM lParam) {
    if (!(hwnd->Style & ES_TIP) || !d->tip) return -1;
    const int len = static_cast<int>(std::strlen(d->tip));
    char* out = reinterpret_cast<char*>(lParam);
    const auto size = static_cast<intptr_t>(wParam);
    if (out && size > 0) {
        const int n = CutAtChar(hwnd, d->tip, len, static_cast<int>(std::min<intptr_t>(size - 1, SLEDIT_TIP_MAX)));
        std::memcpy(out, d->tip, static_cast<size_t>(n));
        out[n] = '\0';
    }
    return len;
}

LRESULT GetSelText(HWND hwnd, const SleditData* d, WPARAM wParam, LPARAM lParam) {
    char* out = reinterpret_cast<char*>(lParam);
    const auto size = static_cast<intptr_t>(wParam);
    // A password leaves its field only through MSG_GETTEXT, which its
    // dialog asks for; a selection copy of it would go anywhere.
    if (!out || size <= 0 || !HasSel(d) || (hwnd->Style & ES_PASSWORD)) return 0;
    const int len = d->selEnd - d->selStart;
    const int n = CutAtChar(hwnd, d->buf.text + d->selStart, len, static_cast<int>(std::min<intptr_t>(size, len)));
    std::memcpy(out, d->buf.text + d->selStart, static_cast<size_t>(n));
    return n;
}

void StoreInts(WPARAM wParam, LPARAM lParam, int first, int second) {
    if (wParam) *reinterpret_cast<int*>(wParam) = first;
    if (lParam) *reinterpret_cast<int*>(lParam) = second;
}

LRESULT SetSelMessage(HWND hwnd, SleditData* d, LPARAM lParam) {
    const int at = ByteOfIndex(hwnd, d, lParam);
    if (at < 0) return -1;
    return SetSel(hwnd, d, std::min(d->caret, at), std::max(d->caret, at));
}

LRESULT GetSelPos(HWND hwnd, const SleditData* d, WPARAM wParam, LPARAM lParam) {
    const int pos = d->caret == d->selStart ? d->selEnd : d->selStart;
    StoreInts(wParam, lParam, 0, IndexOfByte(hwnd, d, pos));
    return pos;
}

LRESULT SetCaretPosMessage(HWND hwnd, SleditData* d, LPARAM lParam) {
    const int at = ByteOfIndex(hwnd, d, lParam);
    if (at < 0) return -1;
    d->caret = at;
    d->selStart = d->selEnd = 0;
    UpdateCaret(hwnd, d);
    return d->caret;
}

LRESULT SetNumRange(HWND hwnd, SleditData* d, WPARAM wParam, LPARAM lParam) {
    const auto lo = static_cast<intptr_t>(wParam);
    const auto hi = static_cast<intptr_t>(lParam);
    if ((hwnd->Style & ES_NUMBER) && lo >= 0 && hi >= 0 && hi > lo && hi <= INT_MAX) {
        d->rangeMin = static_cast<int>(lo);
        d->rangeMax = static_cast<int>(hi);
    }
    return 0;
}

LRESULT Enable(HWND hwnd, WPARAM wParam) {
    const bool disabled = (hwnd->Style & STYLE_DISABLED) != 0;
    if ((wParam != 0) != disabled) return 0;
    if (wParam) {
        hwnd->Style &= ~STYLE_DISABLED;
    } else {
        hwnd->Style |= STYLE_DISABLED;
        HideInputHelpers();
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

int CaretHeight() { return SysFontHeight() - 4; }

void FontChanged(HWND hwnd, SleditData* d) {
    Layout(hwnd, d, true);  // the text is measured again in the new font
    d->caret = 0;
    DestroyCaret(hwnd);
    CreateCaret(hwnd, nullptr, 1, CaretHeight());
    PlaceCaret(hwnd, d, d->textStartX);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Messages that read and write text, caret, selection and settings; false
// in *handled for the rest.
LRESULT TextMessage(HWND hwnd, SleditData* d, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
    *handled = true;
    switch (message) {
    case MSG_GETTEXTLENGTH: return d->buf.length;
    case MSG_GETTEXT: return GetText(hwnd, d, wParam, lParam);
    case MSG_SETTEXT: return SetText(hwnd, d, wParam, lParam);
    case EM_GETSELTEXT: return GetSelText(hwnd, d, wParam, lParam);
    case EM_SETSEL: return SetSelMessage(hwnd, d, lParam);
    case EM_GETSELPOS: return GetSelPos(hwnd, d, wParam, lParam);
    case 0xF0B4:
    case 0xF0B5:
    case 0xF0B6: return 0;
    case EM_GETCARETPOS: StoreInts(wParam, lParam, 0, IndexOfByte(hwnd, d, d->caret)); return d->caret;
    case EM_SETCARETPOS: return SetCaretPosMessage(hwnd, d, lParam);
    case EM_GETLIMITTEXT: return d->limit;
    case EM_LIMITTEXT: return LimitText(hwnd, d, wParam);
    case EM_SETPASSWORDCHAR:
        if (d->passwordChar != static_cast<int>(wParam & 0xFF)) {
            d->passwordChar = static_cast<int>(wParam & 0xFF);
            if (hwnd->Style & ES_PASSWORD) InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case EM_SETNUMRANGE: return SetNumRange(hwnd, d, wParam, lParam);
    case EM_SETREADONLY:
        hwnd->Style = wParam ? (hwnd->Style | ES_READONLY) : (hwnd->Style & ~ES_READONLY);
        return 0;
    case EM_GETPASSWORDCHAR: StoreInts(0, lParam, 0, d->passwordChar); return 0;
    case EM_SETTIPTEXT: return SetTip(hwnd, d, wParam, lParam);
    case EM_GETTIPTEXT: return GetTip(hwnd, d, wParam, lParam);
    default: *handled = false; return 0;
    }
}

// ---- Painting ----

void SetColors(HWND hwnd, HDC hdc) {
    const bool disabled = (hwnd->Style & STYLE_DISABLED) != 0;
    Pixel ink = WinElementColors[disabled ? WEC_DISABLED_TEXT : WEC_NORMAL_TEXT];
    if (!disabled && IsFieldBeingEdited(hwnd)) ink = EditedFieldInk(hwnd);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, ink);
    SetDCAttr(hdc, DC_ATTR_BK_MODE, 1);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, hwnd->BkColor);
}

const Bitmap* ModeIcon(uint32_t status) {
    if (status & SLEDIT_MODE_LOWER) return Icon(ICON_LOWER);
    if (status & SLEDIT_MODE_UPPER) return Icon(ICON_UPPER);
    if (status & SLEDIT_MODE_DIGIT) return Icon(ICON_DIGIT);
    if (status & SLEDIT_MODE_CHINESE) return Icon(ICON_CHINESE);
    if (status & SLEDIT_MODE_PUNCT) return Icon(ICON_PUNCT);
    return nullptr;
}

// Only the field that has the focus shows its input mode. Drawing never
// moves the focus: a field left behind that painted itself back into the
// focus would take the keys typed into the field the user chose.
void DrawIcon(HWND hwnd, HDC hdc, const SleditData* d) {
    if (!ShowsSwitchIcon(hwnd) || !(d->status & ST_MODES) || !(d->status & ST_FOCUS)) return;
    const Bitmap* icon = ModeIcon(d->status);
    if (!icon) return;
    const int w = static_cast<int>(icon->w), h = static_cast<int>(icon->h);
    FillBoxWithBitmap(hdc, ClientW(hwnd) - w, (ClientH(hwnd) - h) / 2, w, h, icon);
}

void DrawSelected(HWND hwnd, HDC hdc, const SleditData* d, const char* text, int x, int y) {
    const int s = d->selStart, e = d->selEnd;
    SetColors(hwnd, hdc);
    TextOutLen(hdc, x, y, text, s);
    const int before = Extent(hdc, text, s);
    SIZE sel{};
    GetTextExtentEx(hdc, text + s, e - s, &sel, GetCurDispDev());
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, WinElementColors[WEC_HILIGHT]);
    FillBox(hdc, x + before, y, sel.cx, sel.cy);
    TextOutLen(hdc, x + before, y, text + s, e - s);
    TextOutLen(hdc, x + before + sel.cx, y, text + e, d->buf.length - e);
}

}  // namespace

void DrawField(HWND hwnd, SleditData* d, HDC hdc) {
    if (ReadOnly(hwnd) && hwnd->Parent) hwnd->Font = hwnd->Parent->Font;
    if (const LogFont* f = WindowFont(hwnd)) SelectFont(hdc, const_cast<LogFont*>(f));
    if ((hwnd->Style & ES_TIP) && d->tip && d->buf.length == 0 && GetFocusChild(hwnd->Parent) != hwnd) {
        SetColors(hwnd, hdc);
        TextOutLen(hdc, d->leftMargin, d->caretY, d->tip, -1);
        return;
    }
    char* masked = nullptr;
    const char* text = d->buf.text;
    if ((hwnd->Style & ES_PASSWORD) && d->buf.length > 0) {
        masked = FixStrAlloc(d->buf.length);
        if (masked) {
            std::memset(masked, d->passwordChar, static_cast<size_t>(d->buf.length));
            masked[d->buf.length] = '\0';
        }
        text = masked;
    }
    DrawIcon(hwnd, hdc, d);
    ClipRectIntersect(hdc, &d->textRect);
    const int x = d->textStartX - d->scrollX + d->leftMargin;
    if (text && HasSel(d)) {
        DrawSelected(hwnd, hdc, d, text, x, d->caretY);
    } else if (text) {
        SetColors(hwnd, hdc);
        TextOutLen(hdc, x, d->caretY, text, d->buf.length);
    }
    FreeFixStr(masked);
}

namespace {

// The field that has the focus is framed in the focus colour, as a list, a
// scrolled text or a check box marks theirs: its marked text alone shows
// nothing while the field is empty, and its caret is too thin a mark to be
// found across a room (it blinks, too).
void DrawFocusFrame(HWND hwnd, HDC hdc, const SleditData* d) {
    if (!(d->status & ST_FOCUS)) return;
    const int w = ClientW(hwnd), h = ClientH(hwnd);
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, WinElementColors[WEC_HILIGHT]);
    for (int i = 0; i < 2 && w - 1 - i > i && h - 1 - i > i; ++i) Rectangle(hdc, i, i, w - 1 - i, h - 1 - i);
}

// The range check runs before the paint opens: its modal box must not find
// a pooled DC taken by this paint.
void Paint(HWND hwnd, SleditData* d) {
    if ((hwnd->Style & ES_NUMBER) && !HasSel(d) && !CheckRange(hwnd, d)) return;
    HDC hdc = BeginPaint(hwnd);
    DrawFocusFrame(hwnd, hdc, d);
    DrawField(hwnd, d, hdc);
    EndPaint(hwnd, hdc);
}

// ---- Mouse ----

void ButtonDown(HWND hwnd, SleditData* d, LPARAM lParam) {
    const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    if (y < d->textRect.top || y > d->textRect.bottom) return;
    if (!(g_switchIconShown && OnSwitchIcon(hwnd, d, x, y))) HitTest(hwnd, d, x, false);
    const int kind = GetEditParentKind(hwnd);
    if (kind != 1 && kind != 3) {
        ActiveCaret(hwnd);
        ShowCaret(hwnd);
        SetCapture(hwnd);
    }
    if (HasSel(d)) SetSel(hwnd, d, 0, 0);
    ClickIcon(hwnd, d, x, y);
}

void ScrollSelEndIntoView(HWND hwnd, SleditData* d, int pos) {
    int x = 0;
    ScrollToPos(hwnd, d, pos, &x);
}

// Returns false after a one-character step that did not scroll (no repaint).
bool DragOutside(HWND hwnd, SleditData* d, int x, int y, int w, int h) {
    if (y < 0) {
        d->scrollX = 0;
        d->selStart = 0;
        d->selEnd = d->caret;
    } else if (y >= h) {
        d->selStart = d->caret;
        d->selEnd = d->buf.length;
        d->scrollX = d->contentWidth - d->visibleWidth;
    } else if (x < 0) {
        if (d->selEnd == d->buf.length) {
            HitTest(hwnd, d, 0, true);
            ScrollSelEndIntoView(hwnd, d, d->selStart);
        } else if (d->selStart > 0) {
            d->selStart -= PrevCharLen(hwnd, d, d->selStart);
            int px = 0;
            return ScrollToPos(hwnd, d, d->selStart, &px);
        }
    } else {
        if (d->selStart == 0) HitTest(hwnd, d, w - 1, true);
        if (d->selEnd == d->buf.length) return true;
        d->selEnd += NextCharLen(hwnd, d, d->selEnd);
        int px = 0;
        return ScrollToPos(hwnd, d, d->selEnd, &px);
    }
    return true;
}

// A move while the edit holds the capture carries screen coordinates,
// however it is sent (what its window had routed to it before the capture
// took hold is handed over in the capture's form as it takes it).
void DragSelect(HWND hwnd, SleditData* d, LPARAM lParam) {
    int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    ScreenToClient(hwnd, &x, &y);
    const int w = ClientW(hwnd), h = ClientH(hwnd);
    bool repaint = true;
    if (x >= 0 && y >= 0 && x < w && y < h) {
        HitTest(hwnd, d, x, true);
        ScrollSelEndIntoView(hwnd, d, d->caret == d->selStart ? d->selEnd : d->selStart);
    } else {
        repaint = DragOutside(hwnd, d, x, y, w, h);
    }
    if (HasSel(d)) HideCaret(hwnd);
    else ShowCaret(hwnd);
    if (repaint) InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT MouseMessage(HWND hwnd, SleditData* d, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
    *handled = true;
    switch (message) {
    case MSG_LBUTTONDOWN: ButtonDown(hwnd, d, lParam); break;
    case MSG_LBUTTONUP:
    case MSG_NCLBUTTONUP:
        if (GetCapture() == hwnd) ReleaseCapture();
        Notify(hwnd, EN_CLICKED);
        if (HasSel(d)) Notify(hwnd, EN_SELCHANGED);
        break;
    case MSG_LBUTTONDBLCLK:
        SetFocusChild(hwnd);
        SendMessage(hwnd, MSG_SETFOCUS, 0, 0);
        SetSel(hwnd, d, 0, d->buf.length);
        Notify(hwnd, EN_DBLCLK);
        break;
    case MSG_MOUSEMOVE: {
        const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
        if (g_switchIconShown && !Plain(hwnd) && OnSwitchIcon(hwnd, d, x, y))
            SetCursorEx(GetSystemCursor(0), FALSE);
        // Only a held button drags: the capture outlives it until the
        // release is handled.
        if (GetCapture() == hwnd && CaptureMoveWithButton(wParam)) DragSelect(hwnd, d, lParam);
        *handled = true;
        return 0;
    }
    default: *handled = false; break;
    }
    return 0;
}

// ---- Life ----

LRESULT Create(HWND hwnd) {
    g_dlgCode = DLGCODE_IDLE;
    auto* d = static_cast<SleditData*>(std::calloc(1, sizeof(SleditData)));
    if (!d) return -1;
    LoadSwitchIcons();
    g_switchIconShown = 0;
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d);
    d->leftMargin = d->topMargin = d->bottomMargin = 1;
    d->rightMargin = GetMainDispDev() != GetVgaDispDevId() ? 1 : 2;
    d->passwordChar = '*';
    d->blockSize = d->buf.blockSize = 32;
    d->limit = d->rangeMin = d->rangeMax = -1;
    if ((hwnd->Style & ES_TIP) && !(d->tip = FixStrAlloc(SLEDIT_TIP_MAX + 1))) {
        std::free(d);
        hwnd->AddData2 = 0;
        return -1;
    }
    if (d->tip) d->tip[0] = '\0';
    if (SetContent(hwnd, d, hwnd->Caption ? hwnd->Caption : "") != 0) {
        FreeFixStr(d->tip);
        std::free(d);
        hwnd->AddData2 = 0;
        return -1;
    }
    if (hwnd->Style & ES_PASSWORD) {
        if (LogFont* f = GetSysLogFontByIndex(0)) hwnd->Font = f;
    } else if (ReadOnly(hwnd) && hwnd->Parent) {
        hwnd->Font = hwnd->Parent->Font;
    }
    Layout(hwnd, d, true);
    CreateCaret(hwnd, nullptr, 1, CaretHeight());
    return 0;
}

void Destroy(HWND hwnd, SleditData* d) {
    DestroyCaret(hwnd);
    FreeFixStr(d->tip);
    std::free(d->buf.text);
    std::free(d);
    hwnd->AddData2 = 0;
}

LRESULT OwnMessage(HWND hwnd, SleditData* d, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
    *handled = true;
    switch (message) {
    case MSG_PAINT: Paint(hwnd, d); return 0;
    case MSG_ERASEBKGND:
        return EraseBkgndTwoToneCaret(hwnd, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    case MSG_CLIENTSIZECHANGING: Layout(hwnd, d, true); return 0;
    case MSG_FONTCHANGING:
        if (hwnd->Style & ES_PASSWORD) return -1;
        d->ownFont = reinterpret_cast<const LogFont*>(lParam);
        return 0;
    case MSG_FONTCHANGED: FontChanged(hwnd, d); return 0;
    case MSG_ENABLE: return Enable(hwnd, wParam);
    case MSG_GETDLGCODE: return g_dlgCode;
    case MSG_KEYDOWN: return KeyDownMessage(hwnd, d, static_cast<int>(wParam), static_cast<DWORD>(lParam));
    case MSG_CHAR: return CharMessage(hwnd, d, wParam);
    case MSG_WANTIME:
        // The input method shows what is typed in its own window: never over
        // a password.
        return (Plain(hwnd) || (hwnd->Style & ES_PASSWORD) || (d->status & SLEDIT_MODE_DIGIT)) ? 0 : 1;
    case MSG_WANTSKB: return ReadOnly(hwnd) ? 0 : 1;
    case MSG_GETINPUTMODE: return GetInputModeMessage(d);
    case MSG_WANTDBLCLK: {
        // A double click selects the text; on the mode icon every click steps
        // the mode.
        const int x = LOSWORD(lParam), y = HISWORD(lParam);
        const bool onIcon = g_switchIconShown && !Plain(hwnd) && OnSwitchIcon(hwnd, d, x, y);
        return wParam == MSG_LBUTTONDBLCLK && !onIcon ? 1 : 0;
    }
    default: return TextMessage(hwnd, d, message, wParam, lParam, handled);
    }
}

}  // namespace

}  // namespace sledit

using namespace sledit;

LRESULT SleditProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) {
        if (Create(hwnd) != 0) return -1;
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    SleditData* d = Data(hwnd);
    if (!d) return DefaultControlProc(hwnd, message, wParam, lParam);
    bool handled = false;
    switch (message) {
    case MSG_DESTROY: Destroy(hwnd, d); break;
    case MSG_SETCURSOR:
        if ((hwnd->Style & STYLE_DISABLED) || ReadOnly(hwnd)) {
            SetCursorEx(GetSystemCursor(0), FALSE);
            return 0;
        }
        break;
    case MSG_SETFOCUS: FocusGained(hwnd, d); break;
    case MSG_KILLFOCUS: FocusLost(hwnd, d); break;
    case MSG_SETINPUTMODE: SetInputModeMessage(hwnd, d, wParam); break;
    default: {
        const LRESULT r = MouseMessage(hwnd, d, message, wParam, lParam, &handled);
        if (handled) {
            if (message == MSG_MOUSEMOVE) return r;
            break;
        }
        const LRESULT own = OwnMessage(hwnd, d, message, wParam, lParam, &handled);
        if (handled) return own;
        break;
    }
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

void SetSleditSwitchIconVisible(int visible) { sledit::g_switchIconShown = visible ? 1 : 0; }

int GetEditParentKind(HWND edit) {
    if (!IsWindow(edit) || !edit->Parent || edit->Parent->WinType != WINDOW_TYPE_CONTROL) return 0;
    const char* cls = GetClassName(edit->Parent);
    if (!cls) return 0;
    if (strcasecmp(cls, "ipedit") == 0) return 2;
    if (strcasecmp(cls, "combobox") == 0) return (edit->Parent->Style & 0x4) ? 1 : 3;
    return 0;
}

int RegisterSleditClass() {
    ControlClassDesc desc{};
    desc.name = "sledit";
    desc.cursor = GetSystemCursor(1);
    desc.bkColor = WinElementColors[24];
    desc.proc = SleditProc;
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
