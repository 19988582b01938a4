// The "edit" class: a one-line field over a 512-byte buffer drawn in fixed
// cells of the system font's widest character. A byte of 0xA1 or more
// followed by another is one GB2312 character two cells wide; the caret,
// deletion and scrolling never split such a pair.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"
#include "controls/control_classes.h"

namespace {

// Runs one text field per window: EditControlProc has an EditData allocated at MSG_CREATE, keeps
// it in the window's AddData2 and frees it at MSG_DESTROY. Keys go to KeyDown and characters to
// Type; their helpers change the buffer or the caret first, then bring the view along, place the
// caret and invalidate what changed, and edits are reported to the parent. Paint draws from the
// first visible byte on. The handlers keep caretInView == caret - first and 0 <= first <= caret <=
// length, and the pixel arithmetic rests on that.
constexpr int MSG_NEEDIME_ = 336;
constexpr int MSG_NEEDSKB_ = 352;

enum : int {
    SC_BACKSPACE = 14,
    SC_ENTER = 28,
    SC_HOME = 102,
    SC_LEFT = 105,
    SC_RIGHT = 106,
    SC_END = 107,
    SC_INSERT = 110,
    SC_DELETE = 111,
};

constexpr uint32_t ST_FOCUS = 0x01;
constexpr uint32_t ST_OVERWRITE = 0x08;

// Plain data from calloc: no constructor runs, so a member that needs one would start out invalid.
struct EditData {
    uint32_t status;
    int size;
    // Holds raw bytes without a terminator, since the text may fill all EDIT_BUFFER_SIZE of them;
    // length alone marks the end.
    unsigned char buffer[EDIT_BUFFER_SIZE];
    int length;
    int caret;
    // Byte distance from first to caret, used directly as a cell count because a pair is two bytes
    // and two cells.
    int caretInView;
    int first;
    // Pixels per cell, read once in Create; all drawing and hit-testing positions are multiples of
    // it.
    int cellWidth;
    char passwordChar;
    // Margins in pixels between the client edges and the text, not the coordinates of a rectangle.
    int left, top, right, bottom;
    // Longest text in bytes that typing and SetText accept; -1 leaves the buffer size as the only
    // bound.
    int hardLimit;
};

// Null once MSG_DESTROY has cleared the slot. EditControlProc tests for that before dispatching,
// so the handlers use the result unchecked.
EditData* Data(HWND hwnd) { return reinterpret_cast<EditData*>(hwnd->AddData2); }
bool High(unsigned char c) { return c >= 0xA1; }

// Answers false out of range, so callers may pass first + 1 or the last byte. It looks at two
// bytes only: with pairs at 0-1 and 2-3 it is also true for p = 1, so p must already be the start
// of a character.
bool PairAt(const EditData* d, int p) {
    return p >= 0 && p <= d->length - 2 && High(d->buffer[p]) && High(d->buffer[p + 1]);
}
bool PairBefore(const EditData* d, int p) {
    return p > 1 && p <= d->length && High(d->buffer[p - 2]) && High(d->buffer[p - 1]);
}

int ClientWidth(HWND hwnd) { return hwnd->Client.right - hwnd->Client.left; }
int ClientHeight(HWND hwnd) { return hwnd->Client.bottom - hwnd->Client.top; }
int TextWidth(HWND hwnd, const EditData* d) { return ClientWidth(hwnd) - d->left - d->right; }

void Notify(HWND hwnd, int code) { NotifyParentEx(hwnd, hwnd->ID, code, 0); }

// With 8-pixel cells and a left margin of 1, a caret three cells into the view stands at x = 3 * 8
// + 1 = 25.
void PlaceCaret(HWND hwnd, const EditData* d) {
    SetCaretPos(hwnd, d->caretInView * d->cellWidth + d->left, d->top);
}

// Invalidates from x to the right edge, because an edit shifts everything after it but nothing
// before it.
void RedrawFrom(HWND hwnd, int x) {
    const Rect rc = {x, Data(hwnd)->top, ClientWidth(hwnd), ClientHeight(hwnd)};
    InvalidateRect(hwnd, &rc, TRUE);
}

// Backspace and Left near the left edge: bring the character before the
// caret back into view.
void ScrollBack(EditData* d) {
    // Both callers arrive with first == caret, so going back by the width of the character before
    // the caret lands on a character boundary and leaves caretInView at 1 or 2.
    const int k = PairBefore(d, d->caret) ? 2 : 1;
    d->first = std::max(0, d->first - k);
    d->caretInView = d->caret - d->first;
}

// The data is attached to the window only after every step that can fail; on failure AddData2 is
// left untouched and nothing stays allocated.
LRESULT Create(HWND hwnd) {
    auto* d = static_cast<EditData*>(std::calloc(1, sizeof(EditData)));
    if (!d) return -1;
    if (!CreateCaret(hwnd, nullptr, 1, GetSysFontHeight(2))) {
        std::free(d);
        return -1;
    }
    d->size = EDIT_BUFFER_SIZE;
    d->passwordChar = '*';
    d->left = 1;
    d->top = 1;
    d->right = 2;
    d->bottom = 1;
    d->hardLimit = -1;
    if (hwnd->Caption) {
        d->length = static_cast<int>(strnlen(hwnd->Caption, EDIT_BUFFER_SIZE));
        std::memcpy(d->buffer, hwnd->Caption, static_cast<size_t>(d->length));
    }
    if (g_SysLogFont[2]) hwnd->Font = g_SysLogFont[2];
    d->cellWidth = GetSysFontMaxWidth(2);
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d);
    return 0;
}

// How many bytes from the first visible one fill the text area: the byte
// whose cells go past the width is the last one drawn.
int VisibleBytes(HWND hwnd, const EditData* d) {
    const int w = TextWidth(hwnd, d);
    int cells = 0, p = d->first;
    while (p < d->length) {
        int step = 1, add = 1;
        if (High(d->buffer[p])) {
            if (PairAt(d, p)) step = add = 2;
            else if (p + 1 < d->length) add = 0;
        }
        p += step;
        cells += add;
        if (cells * d->cellWidth > w) break;
    }
    return p - d->first;
}

// Returns false when there is nothing to draw, and the caller then passes the message on to the
// default procedure.
bool Paint(HWND hwnd) {
    EditData* d = Data(hwnd);
    HDC hdc = BeginPaint(hwnd);
    const int n = VisibleBytes(hwnd, d);
    if (n == 0) {
        EndPaint(hwnd, hdc);
        return false;
    }
    char* masked = nullptr;
    const char* text = reinterpret_cast<const char*>(d->buffer + d->first);
    if (hwnd->Style & ES_PASSWORD) {
        masked = FixStrAlloc(n);
        if (masked) {
            // One mask character per byte, so a pair shows two and the caret's cell positions
            // still match what is drawn.
            std::memset(masked, d->passwordChar, static_cast<size_t>(n));
            masked[n] = '\0';
        }
        // If the allocation failed this makes text null and nothing is drawn, rather than the
        // password itself.
        text = masked;
    }
    const Rect area = {d->left, d->top, ClientWidth(hwnd) - d->right, ClientHeight(hwnd) - d->bottom};
    ClipRectIntersect(hdc, &area);
    SelectFont(hdc, hwnd->Font);
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, hwnd->BkColor);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, WinElementColors[(hwnd->Style & STYLE_DISABLED) ? 30 : 29]);
    if (text) TextOutLen(hdc, d->left, d->top, text, n);
    FreeFixStr(masked);
    EndPaint(hwnd, hdc);
    return true;
}

void ClickAt(HWND hwnd, int x) {
    EditData* d = Data(hwnd);
    int count = 0, p = d->first;
    // The caret goes to the nearer side of a cell: with 8-pixel cells, 13 pixels into the text
    // passes the middles at 4 and 12 and gives count = 2, while 12 pixels gives 1. A pair is
    // judged by the middle of its first cell and then stepped over whole.
    while (p < d->length && count * d->cellWidth + d->cellWidth / 2 < x - d->left) {
        if (PairAt(d, p)) {
            count += 2;
            p += 2;
        } else {
            if (!(High(d->buffer[p]) && p + 1 < d->length)) ++count;
            ++p;
        }
    }
    if (count != d->caretInView) {
        d->caret += count - d->caretInView;
        d->caret = std::clamp(d->caret, 0, d->length);
        d->caretInView = count;
        PlaceCaret(hwnd, d);
    }
}

void Backspace(HWND hwnd, EditData* d) {
    if ((hwnd->Style & ES_READONLY) || d->caret <= 0) return;
    // Measured before the bytes move, since afterwards the character before the caret is a
    // different one.
    const int k = PairBefore(d, d->caret) ? 2 : 1;
    std::memmove(d->buffer + d->caret - k, d->buffer + d->caret, static_cast<size_t>(d->length - d->caret));
    d->length -= k;
    d->caret -= k;
    d->caretInView -= k;
    int from;
    // At the left edge with text still hidden, the view scrolls so that the next character to
    // delete can be seen. With first = 4 and caret = 5, deleting a single byte gives caret 4, and
    // ScrollBack then sets first = 3 and caretInView = 1 if another single byte precedes it. All
    // cells shift, hence the repaint from the margin.
    if (d->caretInView <= 0 && d->caret > 0) {
        if (d->caretInView < 0) d->first = d->caret;
        d->caretInView = 0;
        ScrollBack(d);
        from = d->left;
    } else {
        if (d->caretInView < 0) d->first = d->caretInView = 0;
        from = d->caretInView * d->cellWidth + d->left;
    }
    PlaceCaret(hwnd, d);
    RedrawFrom(hwnd, from);
    Notify(hwnd, EN_CHANGE);
}

// The caret and the view stay put; only the text from the caret on closes up.
void Delete(HWND hwnd, EditData* d) {
    if ((hwnd->Style & ES_READONLY) || d->caret >= d->length) return;
    const int k = PairAt(d, d->caret) ? 2 : 1;
    std::memmove(d->buffer + d->caret, d->buffer + d->caret + k, static_cast<size_t>(d->length - d->caret - k));
    d->length -= k;
    RedrawFrom(hwnd, d->caretInView * d->cellWidth + d->left);
    Notify(hwnd, EN_CHANGE);
}

void Left(HWND hwnd, EditData* d) {
    if (d->caret <= 0) return;
    const int k = PairBefore(d, d->caret) ? 2 : 1;
    d->caret -= k;
    d->caretInView -= k;
    // The caret never leaves the view: stepping left of the first visible
    // byte scrolls the view with it.
    if (d->caretInView < 0) {
        d->first = d->caret;
        d->caretInView = 0;
    }
    if (d->caretInView == 0 && d->caret > 0) {
        ScrollBack(d);
        InvalidateRect(hwnd, nullptr, TRUE);
    } else if (d->caretInView == 0 && d->first != 0) {
        d->first = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    PlaceCaret(hwnd, d);
}

// k is the caret's step and s the scroll if that step leaves the view. s is never less than k, and
// it covers whole characters at the left edge.
void Right(HWND hwnd, EditData* d) {
    if (d->caret >= d->length) return;
    int s, k;
    if (PairAt(d, d->first)) {
        s = 2;
        k = PairAt(d, d->caret) ? 2 : 1;
    } else if (PairAt(d, d->caret)) {
        k = 2;
        // Two cells are needed, but with a single byte first and a pair behind it, scrolling by 2
        // would split that pair. With first = 0, a pair at 1-2 and the caret crossing a pair from
        // 5 to 7, first becomes 3 and caretInView 4.
        s = PairAt(d, d->first + 1) ? 3 : 2;
    } else {
        s = k = 1;
    }
    d->caret += k;
    d->caretInView += k;
    if (d->caretInView * d->cellWidth > TextWidth(hwnd, d)) {
        // The minimum keeps first from passing the caret in a field narrower than the scroll step.
        d->first = std::min(d->first + s, d->caret);
        d->caretInView = d->caret - d->first;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    PlaceCaret(hwnd, d);
}

void Home(HWND hwnd, EditData* d) {
    if (d->caret <= 0) return;
    d->caret = d->caretInView = 0;
    PlaceCaret(hwnd, d);
    // Tested before first is cleared, as only a scrolled view has to be repainted.
    if (d->first != 0) InvalidateRect(hwnd, nullptr, TRUE);
    d->first = 0;
}

// Moves the view right until the rest of the text is narrower than the text area. With 10 single
// bytes, 8-pixel cells and w = 47, f stops at 5, where 40 pixels remain. It starts from the
// present first, so the view never moves left here.
void End(HWND hwnd, EditData* d) {
    if (d->caret >= d->length) return;
    const int w = TextWidth(hwnd, d);
    int f = d->first;
    while (f < d->length && (d->length - f) * d->cellWidth >= w) f += PairAt(d, f) ? 2 : 1;
    d->caret = d->length;
    d->caretInView = d->length - f;
    PlaceCaret(hwnd, d);
    if (f != d->first) {
        d->first = f;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

// Moving the caret works in a read-only field too; Backspace and Delete check the style
// themselves.
void KeyDown(HWND hwnd, int key) {
    EditData* d = Data(hwnd);
    switch (key) {
    case SC_BACKSPACE: Backspace(hwnd, d); break;
    case SC_DELETE: Delete(hwnd, d); break;
    case SC_ENTER: Notify(hwnd, EN_ENTER); break;
    case SC_HOME: Home(hwnd, d); break;
    case SC_LEFT: Left(hwnd, d); break;
    case SC_RIGHT: Right(hwnd, d); break;
    case SC_END: End(hwnd, d); break;
    case SC_INSERT: d->status ^= ST_OVERWRITE; break;
    default: break;
    }
}

// The change of length that typing n bytes at the caret makes.
int LengthChange(const EditData* d, int n) {
    if (!(d->status & ST_OVERWRITE) || d->caret >= d->length) return n;
    if (PairAt(d, d->caret)) return n == 2 ? 0 : -1;
    return n == 2 ? 1 : 0;
}

void Type(HWND hwnd, WPARAM wParam) {
    EditData* d = Data(hwnd);
    if (hwnd->Style & ES_READONLY) return;
    unsigned char bytes[2];
    int n = 1;
    bytes[0] = static_cast<unsigned char>(wParam & 0xFF);
    // A nonzero second byte marks a two-byte character, low byte first. It skips the control-code
    // filter and the case conversion, which apply to single bytes only.
    if (wParam & 0xFF00) {
        bytes[1] = static_cast<unsigned char>((wParam >> 8) & 0xFF);
        n = 2;
    } else {
        if (bytes[0] < 32 || bytes[0] == 127) return;
        if (hwnd->Style & ES_UPPERCASE) bytes[0] = static_cast<unsigned char>(std::toupper(bytes[0]));
        else if (hwnd->Style & ES_LOWERCASE) bytes[0] = static_cast<unsigned char>(std::tolower(bytes[0]));
    }
    const int delta = LengthChange(d, n);
    // Tests the length after the edit, so a field filled exactly to its limit still accepts
    // overwriting that adds nothing. A refused character leaves text and caret as they were.
    if (d->length + delta > EDIT_BUFFER_SIZE || (d->hardLimit >= 0 && d->length + delta > d->hardLimit)) {
        Ping();
        Notify(hwnd, EN_MAXTEXT);
        return;
    }
    // Makes the gap match the new character before it is copied in. Typing a pair over 'a' in "ab"
    // shifts both letters right by one, then the pair covers the old 'a' and 'b' follows it, for a
    // length of 3.
    if (delta == -1)
        std::memmove(d->buffer + d->caret, d->buffer + d->caret + 1, static_cast<size_t>(d->length - d->caret - 1));
    else if (delta > 0)
        std::memmove(d->buffer + d->caret + delta, d->buffer + d->caret, static_cast<size_t>(d->length - d->caret));
    std::memcpy(d->buffer + d->caret, bytes, static_cast<size_t>(n));
    d->caret += n;
    d->caretInView += n;
    d->length += delta;
    int from;
    if (d->caretInView * d->cellWidth > TextWidth(hwnd, d)) {
        // The same scroll rule as in Right: whole characters leave at the left edge, and at least
        // n cells are freed.
        if (PairAt(d, d->first)) d->first += 2;
        else if (n == 2) d->first += PairAt(d, d->first + 1) ? 3 : 2;
        else d->first += 1;
        d->first = std::min(d->first, d->caret);
        d->caretInView = d->caret - d->first;
        from = d->left;
    } else {
        // Starts at the cell where the typed character begins; what stands before it has not
        // changed.
        from = (d->caretInView - n) * d->cellWidth + d->left;
    }
    PlaceCaret(hwnd, d);
    RedrawFrom(hwnd, from);
    Notify(hwnd, EN_CHANGE);
}

// wParam is the caller's buffer size (GetWindowText passes its own), so at
// most wParam - 1 bytes and the terminator are written.
LRESULT GetText(const EditData* d, WPARAM wParam, LPARAM lParam) {
    char* out = reinterpret_cast<char*>(lParam);
    const auto room = static_cast<intptr_t>(wParam);
    // A size too large for intptr_t turns negative here and is refused like zero, with nothing
    // written.
    if (!out || room <= 0) return 0;
    const int n = static_cast<int>(std::min<intptr_t>(room - 1, d->length));
    std::memcpy(out, d->buffer, static_cast<size_t>(n));
    out[n] = '\0';
    return n;
}

// Null text empties the field. Unlike typing, this ignores ES_READONLY and sends no EN_CHANGE.
LRESULT SetText(HWND hwnd, LPARAM lParam) {
    EditData* d = Data(hwnd);
    const char* text = reinterpret_cast<const char*>(lParam);
    int n = text ? static_cast<int>(strnlen(text, EDIT_BUFFER_SIZE)) : 0;
    if (d->hardLimit >= 0) n = std::min(n, d->hardLimit);
    if (n > 0) std::memcpy(d->buffer, text, static_cast<size_t>(n));
    d->length = n;
    // A caret past the new end goes home together with the view: caret 5 with a new text of 3
    // bytes resets to 0, while with 8 bytes it stays at 5.
    if (n < d->caret) {
        d->caret = d->caretInView = d->first = 0;
        if (d->status & ST_FOCUS) SetCaretPos(hwnd, d->left, d->top);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT SetCaret(HWND hwnd, LPARAM lParam) {
    EditData* d = Data(hwnd);
    // Offsets count bytes, and the position just after the last byte is valid.
    if (lParam < 0 || lParam > d->length) return -1;
    d->caret = static_cast<int>(lParam);
    // No scrolling, except that a caret left of the view brings the view
    // to it rather than sitting at a negative cell.
    if (d->caret < d->first) {
        d->first = d->caret;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    d->caretInView = d->caret - d->first;
    if (d->status & ST_FOCUS) PlaceCaret(hwnd, d);
    return 0;
}

// ST_FOCUS makes repeated messages harmless: the parent hears of each change once. The caret is
// placed before it is shown because SetText and SetCaret do not move it while the field lacks the
// focus.
LRESULT Focus(HWND hwnd, bool on) {
    EditData* d = Data(hwnd);
    if (on && !(d->status & ST_FOCUS)) {
        d->status |= ST_FOCUS;
        PlaceCaret(hwnd, d);
        ShowCaret(hwnd);
        ActiveCaret(hwnd);
        Notify(hwnd, EN_SETFOCUS);
    } else if (!on && (d->status & ST_FOCUS)) {
        d->status &= ~ST_FOCUS;
        HideCaret(hwnd);
        Notify(hwnd, EN_KILLFOCUS);
    }
    return 0;
}

LRESULT EditMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
    EditData* d = Data(hwnd);
    *handled = true;
    switch (message) {
    case MSG_KEYDOWN: KeyDown(hwnd, static_cast<int>(wParam & 0xFFFF)); return 0;
    case MSG_CHAR: Type(hwnd, wParam); return 0;
    case MSG_ERASEBKGND:
        return EraseBkgndTwoToneCaret(hwnd, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    case MSG_GETDLGCODE: return 0x99;
    case MSG_FONTCHANGING: return -1;
    case MSG_GETTEXTLENGTH: return d->length;
    case MSG_GETTEXT: return GetText(d, wParam, lParam);
    case MSG_SETTEXT: return SetText(hwnd, lParam);
    case MSG_ENABLE:
        // True only when the request differs from the present state, so the XOR flips the style
        // the right way. The repaint is needed because the text colour depends on it.
        if ((wParam != 0) == ((hwnd->Style & STYLE_DISABLED) != 0)) {
            hwnd->Style ^= STYLE_DISABLED;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case MSG_NEEDIME_:
    case MSG_NEEDSKB_: return (hwnd->Style & ES_READONLY) ? 0 : 1;
    case EM_GETCARETPOS:
        // Both output pointers are optional; the caret's byte offset is also the return value.
        if (wParam) *reinterpret_cast<int*>(wParam) = 0;
        if (lParam) *reinterpret_cast<int*>(lParam) = d->caret;
        return d->caret;
    case EM_SETCARETPOS: return SetCaret(hwnd, lParam);
    case EM_LIMITTEXT:
        // Negative values are ignored, and one above the buffer size removes the limit. Lowering
        // the limit does not cut text already present; it only affects later typing and SetText.
        if (static_cast<intptr_t>(wParam) >= 0)
            d->hardLimit = wParam > static_cast<WPARAM>(EDIT_BUFFER_SIZE) ? -1 : static_cast<int>(wParam);
        return 0;
    case EM_SETPASSWORDCHAR:
        if ((hwnd->Style & ES_PASSWORD) && d->passwordChar != static_cast<char>(wParam & 0xFF)) {
            d->passwordChar = static_cast<char>(wParam & 0xFF);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case EM_SETREADONLY:
        hwnd->Style = wParam ? (hwnd->Style | ES_READONLY) : (hwnd->Style & ~ES_READONLY);
        return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(d->passwordChar);
    default: *handled = false; return 0;
    }
}

}  // namespace

LRESULT EditControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) {
        if (Create(hwnd) != 0) return -1;
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    EditData* d = Data(hwnd);
    if (!d) return DefaultControlProc(hwnd, message, wParam, lParam);
    switch (message) {
    // The cast keeps the sign: 0xFFFB is -5, left of the field, and puts the caret before the
    // first visible character.
    case MSG_LBUTTONDOWN: ClickAt(hwnd, static_cast<int16_t>(lParam & 0xFFFF)); break;
    case MSG_LBUTTONUP: Notify(hwnd, EN_CLICKED); break;
    case MSG_LBUTTONDBLCLK: Notify(hwnd, EN_DBLCLK); break;
    case MSG_WANTDBLCLK: return wParam == MSG_LBUTTONDBLCLK;
    case MSG_SETCURSOR:
        if (hwnd->Style & STYLE_DISABLED) {
            SetCursorEx(GetSystemCursor(0), FALSE);
            return 0;
        }
        break;
    case MSG_SETFOCUS: Focus(hwnd, true); break;
    case MSG_KILLFOCUS: Focus(hwnd, false); break;
    case MSG_DESTROY:
        DestroyCaret(hwnd);
        std::free(d);
        // Cleared before the default procedure runs, so messages arriving after this find no data
        // and take the default path.
        hwnd->AddData2 = 0;
        break;
    case MSG_PAINT:
        if (Paint(hwnd)) return 0;
        break;
    default: {
        bool handled = false;
        const LRESULT r = EditMessage(hwnd, message, wParam, lParam, &handled);
        if (handled) return r;
        break;
    }
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

// Returns 1 when AddNewControlClass answers 0, and 0 for any other result.
int RegisterEditControl() {
    ControlClassDesc desc{};
    desc.name = "edit";
    desc.cursor = GetSystemCursor(1);
    desc.bkColor = WinElementColors[24];
    desc.proc = EditControlProc;
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
