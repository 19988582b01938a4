// The "button" class: skinned push buttons, the flat default button, cell
// boxes (check, radio, three-state, on/off, arrow) and the bitmap button
// with its caption under the picture.
//
// The skins are refetched at registration, creation and every paint, so a
// button always paints with the tables of the output being drawn.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "output_state.h"
#include "text.h"
#include "window.h"
#include "controls/control_classes.h"
#include "controls/skin_strip.h"

namespace {

// Runs buttons whose kind sits in the low style bits, from input to drawing. ButtonControlProc
// gets the messages: MSG_CREATE allocates a ButtonData, kept in the window's AddData2 until
// MSG_DESTROY, and the input handlers change its state bits, notify the parent and invalidate.
// Drawing happens later in Paint, which fetches the shared picture table, lays the button out,
// turns the state bits into a painter and draws the caption last. Size requests measure cells from
// that same table. Check changes made by clicks go through BM_SETCHECK, so SetCheck stores them.
enum StockSlot {
    SK_BUTTON, SK_CHECKBOX, SK_RADIO, SK_ONOFF, SK_ONOFF_SEL, SK_PUSH_L, SK_PUSH_M, SK_PUSH_R,
    SK_HILITE_L, SK_HILITE_M, SK_HILITE_R, SK_ARROW, SK_COUNT
};

// One picture to fetch: its name, whether it has a transparent colour, and the line printed when
// it can't be had.
struct StockEntry {
    const char* name;
    bool keyed;  // colour key at pixel (0, 0)
    const char* missing;
};

// Indexed by StockSlot, so the rows must stay in the enum's order; a row out of place would paint
// one picture with another's cell grid.
constexpr StockEntry kStock[SK_COUNT] = {
    {"button", true, "GetStockBitmap failure! STOCKBMP_BUTTON\n"},
    {"checkbox", false, "GetStockBitmap failure! STOCKBMP_CHECKBOX\n"},
    {"radiobutton", false, "GetStockBitmap failure! STOCKBMP_RADIOBUTTON\n"},
    {"onoff", false, "GetStockBitmap failure! STOCKBMP_ONOFF\n"},
    {"onoffSel", false, "GetStockBitmap failure! STOCKBMP_ONOFF_HILITE\n"},
    {"pushbutton_l", true, "GetStockBitmap failure! STOCKBMP_PUSHBTN_L_NORMAL\n"},
    {"pushbutton_m", true, "GetStockBitmap failure! STOCKBMP_PUSHBTN_M_NORMAL\n"},
    {"pushbutton_r", true, "GetStockBitmap failure! STOCKBMP_PUSHBTN_R_NORMAL\n"},
    {"pushbutton_hilite_l", true, "GetStockBitmap failure! STOCKBMP_PUSHBTN_L_HILITE\n"},
    {"pushbutton_hilite_m", true, "GetStockBitmap failure! STOCKBMP_PUSHBTN_M_HILITE\n"},
    {"pushbutton_hilite_r", true, "GetStockBitmap failure! STOCKBMP_PUSHBTN_R_HILITE\n"},
    {"button_arrow", true, "GetStockBitmap failure! STOCKBMP_ARROWBTN\n"},
};

// Written by every fetch on the GUI thread; all writers store the same
// table's entries for the output drawn.
const Bitmap* g_buttonStock[SK_COUNT];

// Stops at the first missing picture. The ones after it are forgotten
// rather than kept from an earlier fetch: those may belong to a table that
// has been freed since (an output switch, a configuration reload).
bool FetchStock() {
    for (int i = 0; i < SK_COUNT; ++i) {
        // Unkeyed pictures pass -1 for both coordinates in place of a key pixel.
        const int key = kStock[i].keyed ? 0 : -1;
        g_buttonStock[i] = GetStockBitmap(kStock[i].name, key, key);
        if (!g_buttonStock[i]) {
            std::fputs(kStock[i].missing, stdout);
            for (int j = i + 1; j < SK_COUNT; ++j) g_buttonStock[j] = nullptr;
            return false;
        }
    }
    return true;
}

// A missing picture is reported but never stops the caller: the drawing and measuring helpers
// accept null slots, drawing nothing or measuring 0.
void FetchStockOrSay() {
    if (!FetchStock()) std::fputs("Load stock bitmap of Button Error!!\n", stdout);
}

// The two low bits of state hold the check value of three-state buttons (0, 1 or 2); the pushed,
// hover and focus bits live beside them, so changes must mask rather than overwrite. The image is
// borrowed: replacing it or destroying the button doesn't free it.
struct ButtonData {
    uint32_t state;
    const Bitmap* image;
};

// Null until MSG_CREATE has stored the record and again after MSG_DESTROY; ButtonControlProc tests
// for this before calling the handlers, which therefore don't.
ButtonData* Data(HWND hwnd) { return reinterpret_cast<ButtonData*>(hwnd->AddData2); }
uint32_t Kind(HWND hwnd) { return hwnd->Style & BS_TYPEMASK; }
bool Enabled(HWND hwnd) { return !(hwnd->Style & STYLE_DISABLED); }
void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }
// Asks the parent which child holds the focus. This is not the same as BST_FOCUS, which is a
// drawing bit that ButtonUp clears while the focus stays.
bool HasItsFormsFocus(HWND hwnd) { return hwnd->Parent && GetFocusChild(hwnd->Parent) == hwnd; }

// Clicks always reach the parent; the other codes need BS_NOTIFY.
void Notify(HWND hwnd, int code) {
    if (code == BN_CLICKED || (hwnd->Style & BS_NOTIFY)) NotifyParentEx(hwnd, hwnd->ID, code, 0);
}

// The two-state kinds: 2 and 3 paint as check boxes, 4 and 9 as radio buttons, 12 as the on/off
// switch.
bool IsCheckKind(uint32_t k) { return k == 2 || k == 3 || k == 4 || k == 9 || k == 12; }
bool IsThreeState(uint32_t k) { return k == 5 || k == 6; }

// A click of the auto kinds: a checked auto radio button unchecks itself;
// its siblings are the application's business.
void AutoChange(HWND hwnd) {
    // The new value goes through BM_SETCHECK, so SetCheck stores it and repaints. The three-state
    // kind cycles 0, 1, 2, 0: from 2, (2 + 1) % 3 gives 0.
    const uint32_t k = Kind(hwnd);
    const uint32_t state = Data(hwnd)->state;
    if (k == BS_AUTOCHECKBOX || k == BS_AUTORADIOBUTTON || k == BS_ONOFF)
        SendMessage(hwnd, BM_SETCHECK, (state & BST_CHECKED) ? 0 : 1, 0);
    else if (k == BS_AUTO3STATE)
        SendMessage(hwnd, BM_SETCHECK, ((state & 3) + 1) % 3, 0);
}

// Key-down and key-up both use this test, so the key that starts a press also passes when it ends
// it. Key 147 counts just for kinds 3, 9 and 12.
bool PressKey(HWND hwnd, WPARAM key) {
    const uint32_t k = Kind(hwnd);
    return key == 57 || key == KEY_ENTER || (key == 147 && (k == 3 || k == 9 || k == 12));
}

// The press is drawn at once: the pushed look (and the highlight of a
// button pressed again after the pointer left it) must not wait for the
// release.
void Press(HWND hwnd, uint32_t bits) {
    // The capture doubles as the mark of a press in progress: a key that repeats while held down
    // returns here, so BN_PUSHED isn't sent again.
    if (GetCapture() == hwnd || !Enabled(hwnd)) return;
    SetCapture(hwnd);
    Data(hwnd)->state |= bits;
    Notify(hwnd, BN_PUSHED);
    Repaint(hwnd);
}

// The release of the capture's press carries screen coordinates, however
// it is sent (what the button's window had routed to it before it took
// the capture is handed over in the capture's form as it takes it).
LRESULT ButtonUp(HWND hwnd, LPARAM lParam) {
    ButtonData* d = Data(hwnd);
    // The capture goes first, before any notification, so the parent's handlers run with the mouse
    // free.
    ReleaseCapture();
    // The cast to 16 bits keeps the sign: 0xFFFE becomes -2, as happens when the pointer is left
    // of or above the origin.
    int x = static_cast<int16_t>(lParam & 0xFFFF);
    int y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    // The client rectangle is kept in the parent's client coordinates, so the point is converted
    // with the parent and not with the button.
    if (hwnd->Parent) ScreenToClient(hwnd->Parent, &x, &y);
    const Rect& rc = hwnd->Client;
    if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) {
        // The check changes before BN_CLICKED goes out, so a handler that reads BM_GETCHECK sees
        // the new value.
        AutoChange(hwnd);
        // BST_HOVER is left set, so a button with the pointer still on it stays highlighted after
        // the click.
        d->state &= ~(BST_PUSHED | BST_FOCUS);
        Notify(hwnd, BN_UNPUSHED);
        Notify(hwnd, BN_CLICKED);
        Repaint(hwnd);
    } else if (d->state & BST_PUSHED) {
        // Released outside: the press is given up with no click and no check change. A press that
        // set no pushed bit, as the caption bitmap kind's doesn't, ends silently.
        d->state &= ~BST_PUSHED;
        Notify(hwnd, BN_UNPUSHED);
        Repaint(hwnd);
    }
    return 0;
}

// Without the capture there is no press to finish, for example when the key went down in another
// control or KillFocus already dropped the press.
void KeyUp(HWND hwnd) {
    if (GetCapture() != hwnd) return;
    Data(hwnd)->state &= ~BST_PUSHED;
    ReleaseCapture();
    Repaint(hwnd);
    AutoChange(hwnd);
    // The order is clicked, then unpushed, the reverse of a mouse release; BST_FOCUS also stays
    // set here, so the button remains highlighted.
    Notify(hwnd, BN_CLICKED);
    Notify(hwnd, BN_UNPUSHED);
}

void CharKey(HWND hwnd, WPARAM ch) {
    const uint32_t k = Kind(hwnd);
    // Characters with anything in the second byte are ignored, so that a multi-byte character
    // whose low byte equals '+' or '-' doesn't change the check.
    if ((ch & 0xFF00) || !(k == 2 || k == 3 || k == 9 || k == 12)) return;
    ButtonData* d = Data(hwnd);
    const uint32_t before = d->state;
    const int c = static_cast<int>(ch & 0xFF);
    // Sets or clears the check directly, without BN_CLICKED. A '+' on a checked box changes
    // nothing and so causes no repaint.
    if (c == '+' || c == '=') d->state |= BST_CHECKED;
    else if (c == '-') d->state &= ~BST_CHECKED;
    if (d->state != before) Repaint(hwnd);
}

// Pointing at an enabled button gives it the focus. When the pointer leaves, the outcome depends
// on whether the focus has moved elsewhere in the meantime.
void MouseInOut(HWND hwnd, bool in) {
    if (!Enabled(hwnd)) return;
    ButtonData* d = Data(hwnd);
    if (in) {
        d->state |= BST_HOVER | BST_FOCUS;
        SetFocusChild(hwnd);
        Notify(hwnd, BN_SETFOCUS);
    } else if (HasItsFormsFocus(hwnd)) {
        // The pointer moves on, the focus stays: still the field the keys
        // go to, the button keeps showing it.
        d->state &= ~BST_HOVER;
    } else {
        d->state &= ~(BST_HOVER | BST_FOCUS);
        // Sent to itself so that KillFocus runs: it drops a press still held and tells the parent
        // with BN_KILLFOCUS.
        SendMessage(hwnd, MSG_KILLFOCUS, 0, 0);
    }
    Repaint(hwnd);
}

void KillFocus(HWND hwnd) {
    ButtonData* d = Data(hwnd);
    d->state &= ~(BST_FOCUS | BST_HOVER);
    // Losing the focus in mid-press cancels it: with the capture gone, the later key or mouse
    // release fails its capture test and makes no click.
    if (GetCapture() == hwnd) {
        ReleaseCapture();
        d->state &= ~BST_PUSHED;
    }
    Notify(hwnd, BN_KILLFOCUS);
    Repaint(hwnd);
}

// Kinds that hold no check answer 0. For three-state kinds the mixed bit is looked at first and
// gives 2.
LRESULT GetCheck(HWND hwnd) {
    const uint32_t k = Kind(hwnd), s = Data(hwnd)->state;
    if (IsCheckKind(k)) return s & BST_CHECKED;
    if (IsThreeState(k)) return (s & BST_INDETERMINATE) ? 2 : (s & BST_CHECKED);
    return 0;
}

// Returns the whole earlier state word, with its pushed, hover and focus bits, not just the
// earlier check value.
LRESULT SetCheck(HWND hwnd, WPARAM wParam) {
    ButtonData* d = Data(hwnd);
    const uint32_t before = d->state, k = Kind(hwnd);
    if (IsCheckKind(k)) {
        // Bit 0 of wParam decides, and a disabled button of these kinds keeps its check.
        if (Enabled(hwnd)) d->state = (wParam & 1) ? (d->state | BST_CHECKED) : (d->state & ~BST_CHECKED);
    } else if (IsThreeState(k)) {
        // Replaces the two low bits and keeps the rest; a value above 2 is ignored.
        if (wParam <= 2) d->state = (d->state & ~3u) | static_cast<uint32_t>(wParam);
    }
    if (d->state != before) Repaint(hwnd);
    return before;
}

// The click asked for by message: no capture is taken and BN_PUSHED and BN_UNPUSHED aren't sent.
// Kinds 3, 9 and 12 toggle before BN_CLICKED, so a handler reads the new check.
void Click(HWND hwnd) {
    const uint32_t k = Kind(hwnd), s = Data(hwnd)->state;
    if (k == 3 || k == 9 || k == 12) SendMessage(hwnd, BM_SETCHECK, (s & BST_CHECKED) ? 0 : 1, 0);
    else if (k == BS_AUTO3STATE) SendMessage(hwnd, BM_SETCHECK, 2 - (s & 3), 0);
    Notify(hwnd, BN_CLICKED);
    Repaint(hwnd);
}

// Acts on a real change alone; enabling an enabled button or disabling a disabled one leaves state
// and screen as they are.
LRESULT EnableButton(HWND hwnd, bool enable) {
    if (enable && !Enabled(hwnd)) {
        hwnd->Style &= ~STYLE_DISABLED;
        Repaint(hwnd);
    } else if (!enable && Enabled(hwnd)) {
        // Greying moves no focus. A Copy, Default or Apply that greys itself
        // after its work keeps the focus it was pressed with, and shows it:
        // the next Enter finds a button that takes none and does nothing,
        // where any field it were handed to would act on it (OK stores and
        // closes, Default resets, a check box ticks, a list opens), and Tab
        // and the arrows go on from its place.
        hwnd->Style |= STYLE_DISABLED;
        Data(hwnd)->state = HasItsFormsFocus(hwnd) ? BST_FOCUS : 0;
        Repaint(hwnd);
    }
    return 0;
}

// Type 1 switches the button to showing a picture, type 2 back to text, and other types leave the
// style alone. A null image keeps the present picture and doesn't repaint. The earlier picture is
// returned and stays the caller's to free.
LRESULT SetImage(HWND hwnd, WPARAM type, LPARAM image) {
    ButtonData* d = Data(hwnd);
    const Bitmap* before = d->image;
    if (type == 1) hwnd->Style |= BS_BITMAP;
    else if (type == 2) hwnd->Style &= ~BS_BITMAP;
    if (image) {
        d->image = reinterpret_cast<const Bitmap*>(image);
        Repaint(hwnd);
    }
    return reinterpret_cast<LRESULT>(before);
}

LRESULT SetText(HWND hwnd, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    // Null text counts as empty. If the allocation fails the caption stays null, which
    // PaintCaption and CaptionBitmapSize both test for.
    const int len = text ? static_cast<int>(std::strlen(text)) : 0;
    FreeFixStr(hwnd->Caption);
    hwnd->Caption = FixStrAlloc(len);
    if (hwnd->Caption) {
        if (len > 0) std::memcpy(hwnd->Caption, text, static_cast<size_t>(len));
        hwnd->Caption[len] = '\0';
    }
    Repaint(hwnd);
    return 0;
}

// ---- Size requests ----

int Height(int slot, int divisor) {
    // The height of one cell when the divisor is the picture's number of rows, or of the whole
    // picture with 1. A missing picture gives 0, so size requests then collapse that side.
    const Bitmap* b = g_buttonStock[slot];
    return b ? static_cast<int>(b->h / static_cast<uint32_t>(divisor)) : 0;
}
int Width(int slot, int divisor) {
    const Bitmap* b = g_buttonStock[slot];
    return b ? static_cast<int>(b->w / static_cast<uint32_t>(divisor)) : 0;
}

// The pictures' size, with room under them for the caption. A caption wider
// than the picture widens the button evenly on both sides (its creation moved
// it left by as much), so the picture, drawn centred, stays in place.
LRESULT CaptionBitmapSize(HWND hwnd, const Rect& p, Rect* r) {
    // AddData holds the normal picture, AddData3 the one for the pushed and highlighted looks.
    if (!hwnd->AddData) {
        std::fputs("Please Set the Normal Bitmap of MAINWIN_BUTTON!", stderr);
        return -1;
    }
    // Stored back, not just used here, because Painting reads AddData3 when the button is pushed
    // or highlighted and would otherwise draw no picture.
    if (!hwnd->AddData3) hwnd->AddData3 = hwnd->AddData;
    const auto* a = reinterpret_cast<const Bitmap*>(hwnd->AddData);
    const auto* b = reinterpret_cast<const Bitmap*>(hwnd->AddData3);
    int w = static_cast<int>(std::max(a->w, b->w));
    int h = static_cast<int>(std::max(a->h, b->h));
    if (hwnd->Caption && hwnd->Caption[0]) {
        // Measured in the font the caption is drawn with, whatever font the
        // screen DC holds (a language change leaves the single-byte system
        // font there).
        SIZE size{};
        LogFont* old = SelectFont(HDC_SCREEN, hwnd->Font ? hwnd->Font : g_SysLogFont[1]);
        GetTextExtentEx(HDC_SCREEN, hwnd->Caption, -1, &size, GetCurDispDev());
        SelectFont(HDC_SCREEN, old);
        const int pictureW = static_cast<int>(a->w);
        // The shift counts once for each side: a picture 40 wide with a shift of 10 asks for 60,
        // unless the second picture is wider still.
        w = std::max(w, pictureW + 2 * CaptionBitmapShift(static_cast<int>(size.cx), pictureW));
        // Room for one and a half text lines: a text height of 16 adds 24.
        if (size.cx > 0) h += (3 * static_cast<int>(size.cy)) >> 1;
    }
    *r = {p.left, p.top, p.left + w, p.top + h};
    return 0;
}

LRESULT SizeChanging(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // Copied by value before the result is written, so the request stays intact even if both
    // parameters point at the same rectangle. Kinds without a case below keep the size asked for.
    const Rect p = *reinterpret_cast<const Rect*>(wParam);
    Rect* r = reinterpret_cast<Rect*>(lParam);
    *r = p;
    const uint32_t k = Kind(hwnd);
    switch (k) {
    case 0:
        if (hwnd->Style & BS_REALSIZE) r->bottom = p.top + Height(SK_HILITE_L, 1);
        break;
    case 2:
    case 3:
        // With alignment 0x400 the height asked for is kept, since CellY then sets the box at the
        // bottom of the area; otherwise the height shrinks to one cell.
        if ((hwnd->Style & BS_ALIGNMASK) != 0x400) r->bottom = p.top + Height(SK_CHECKBOX, 2);
        break;
    case 4:
    case 9:
        // The radio sheet has 2 columns and 3 rows, so a 48 by 72 picture makes a 24 by 24 button.
        r->right = p.left + Width(SK_RADIO, 2);
        r->bottom = p.top + Height(SK_RADIO, 3);
        break;
    case 10: return CaptionBitmapSize(hwnd, p, r);
    case 12:
        r->right = p.left + Width(SK_ONOFF, 2);
        r->bottom = p.top + Height(SK_ONOFF, 2);
        break;
    case 13:
        r->right = p.left + Width(SK_ARROW, 3);
        r->bottom = p.top + Height(SK_ARROW, 2);
        break;
    default: break;
    }
    return 0;
}

// ---- Painting ----

struct Layout {
    // K is the whole button, T the caption's area and B the strip for the check or radio cell, all
    // measured from the button's own top-left corner.
    Rect K, T, B;
};

Layout LayOut(HWND hwnd, uint32_t style) {
    const int w = hwnd->Client.right - hwnd->Client.left, h = hwnd->Client.bottom - hwnd->Client.top;
    Layout l{{0, 0, w, h}, {2, 2, w - 1, h - 1}, {0, 0, 0, 0}};
    const uint32_t k = style & BS_TYPEMASK;
    // Push buttons and push-like kinds have no cell, so B stays empty and the caption gets nearly
    // the whole button.
    if (k == 0 || k == 1 || (style & BS_PUSHLIKE)) return l;
    if (style & BS_LEFTTEXT) {
        l.T = {1, 1, w - 18, h - 1};
        l.B = {w, 0, w - 1, h - 1};
        return l;
    }
    // The caption strip lies at the bottom, one system character high plus 8: with height 100 and
    // characters of 16 it starts at 76. Other kinds start their text at 18, clear of the 16-wide
    // cell strip, except with alignment 0x400, where the text spans the button.
    if (k == BS_CAPTIONBITMAP) l.T = {0, h - GetSysCharHeight() - 8, w, h};
    else if ((style & BS_ALIGNMASK) == 0x400) l.T = {2, 2, w - 1, h - 1};
    else l.T = {18, 2, w - 1, h - 1};
    l.B = {0, 0, 16, h - 1};
    return l;
}

void Cell(HDC hdc, int slot, int cols, int rows, int col, int row, int x, int y) {
    const Bitmap* b = g_buttonStock[slot];
    if (!b) return;
    // Column 1, row 2 of a 48 by 72 sheet with 2 columns and 3 rows is the 24 by 24 part at (24,
    // 48).
    const int cw = static_cast<int>(b->w / static_cast<uint32_t>(cols));
    const int ch = static_cast<int>(b->h / static_cast<uint32_t>(rows));
    FillBoxWithBitmapPart(hdc, x, y, cw, ch, 0, 0, b, col * cw, row * ch);
}

// With left text the cell sits flush with the right edge, measured from K by its real width;
// otherwise it starts at the strip's left.
int CellX(const Layout& l, uint32_t style, int slot, int cols) {
    if (!(style & BS_LEFTTEXT)) return l.B.left;
    const Bitmap* b = g_buttonStock[slot];
    return l.K.right - (b ? static_cast<int>(b->w / static_cast<uint32_t>(cols)) : 0);
}

int CellY(const Layout& l, uint32_t style, int ch, bool check) {
    const int bh = l.B.bottom - l.B.top;
    if (check && (style & BS_ALIGNMASK) == 0x400) return l.B.bottom - ch;
    // Centres a cell lower than the strip: bottom 30 and cell height 20 give 5. A taller one
    // starts at the top and isn't moved above it.
    return ch < bh ? l.B.top + (l.B.bottom - ch) / 2 : l.B.top;
}

void DrawCheckCell(HDC hdc, const Layout& l, uint32_t style, int col, int row) {
    const int ch = Height(SK_CHECKBOX, 2);
    Cell(hdc, SK_CHECKBOX, 2, 2, col, row, CellX(l, style, SK_CHECKBOX, 2), CellY(l, style, ch, true));
}

void DrawRadioCell(HDC hdc, const Layout& l, uint32_t style, int col, int row) {
    const int ch = Height(SK_RADIO, 3);
    Cell(hdc, SK_RADIO, 2, 3, col, row, CellX(l, style, SK_RADIO, 2), CellY(l, style, ch, false));
}

void Outline(HDC hdc, Pixel pen, int x0, int y0, int x1, int y1) {
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, pen);
    Rectangle(hdc, x0, y0, x1, y1);
}

// Ends at their own width with a repeated middle between them. If one of the three pieces is
// missing nothing is drawn, rather than a broken button.
void Skin(HDC hdc, const Rect& K, int l, int m, int r) {
    const Bitmap* lb = g_buttonStock[l];
    const Bitmap* mb = g_buttonStock[m];
    const Bitmap* rb = g_buttonStock[r];
    if (!lb || !mb || !rb) return;
    const int lw = static_cast<int>(lb->w), rw = static_cast<int>(rb->w);
    FillBoxWithBitmap(hdc, K.left, K.top, 0, 0, lb);
    FillBoxWithBitmap(hdc, K.right - rw, K.top, 0, 0, rb);
    // The middle piece every two columns, each over the one before, in one
    // call where the piece allows it.
    const int count = (K.right - K.left - lw - rw) >> 1;
    // A width of 100 with ends of 10 gives (100 - 20) >> 1 = 40 steps of 2 pixels. With no room
    // for a middle the two ends suffice; the loop below runs when DrawSkinRepeat declines the
    // piece.
    if (count < 1 || DrawSkinRepeat(hdc, K.left + lw, K.top, count, 2, mb)) return;
    for (int i = 0; i < count; ++i) FillBoxWithBitmap(hdc, K.left + lw + 2 * i, K.top, 0, 0, mb);
}

// 16.16 channel steps of the gradient box.
struct Channel {
    // value is the colour of the next line, with the 8-bit channel above bit 16; start is kept so
    // that the second half of the box can begin again from the same colour.
    int32_t value, step, start;
};

int32_t FixedStep(int s, int e, int n) {
    if (n == 0) return s << 16;
    // Going from 100 to 200 over 50 lines is 2 per line, stored as 131072. The limits below keep
    // the rounded result within 32 bits.
    const double q = (static_cast<double>(e - s) * 65536.0) / std::abs(n);
    if (q > 32767.0 * 65536.0) return 0x7FFFFFFF;
    if (q < -32767.0 * 65536.0) return static_cast<int32_t>(0x80000001u);
    return static_cast<int32_t>(std::lround(q));
}

void GradientLines(HDC hdc, Channel* c, int x0, int y0, int x1, int y1) {
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR,
              RGB2Pixel(hdc, static_cast<uint8_t>(c[0].value >> 16), static_cast<uint8_t>(c[1].value >> 16),
                        static_cast<uint8_t>(c[2].value >> 16)));
    MoveTo(hdc, x0, y0);
    LineTo(hdc, x1, y1);
    // Advances after drawing, so the first line has the exact start colour, and the order of calls
    // decides the shades.
    for (int i = 0; i < 3; ++i) c[i].value += c[i].step;
}

void GradientBox(HDC hdc, const Rect& rc, bool pushed) {
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    uint8_t s[3], e[3];
    Pixel2RGB(hdc, WinElementColors[pushed ? 33 : 31], &s[0], &s[1], &s[2]);
    Pixel2RGB(hdc, WinElementColors[pushed ? 34 : 32], &e[0], &e[1], &e[2]);
    // Both halves run outwards from the middle. With b 40 the top line comes 20 steps after the
    // start: the pushed box divides by 20 and reaches the end colour there, while the normal one
    // divides by 40 and gets halfway.
    const int n = pushed ? b / 2 : b - t;
    Channel c[3];
    for (int i = 0; i < 3; ++i) c[i] = {s[i] << 16, FixedStep(s[i], e[i], n), s[i] << 16};
    for (int y = b / 2; y >= t + 2; --y) GradientLines(hdc, c, l, y, r, y);
    // The last two lines of each half are shortened at both ends, so the fill stays inside the cut
    // corners of the outline.
    GradientLines(hdc, c, l + 1, t + 1, r - 2, t + 1);
    GradientLines(hdc, c, l + 2, t, r - 3, t);
    // Back to the start colour, so the lower half mirrors the upper one instead of continuing from
    // its last shade.
    for (Channel& ch : c) ch.value = ch.start;
    for (int y = b / 2 + 1; y <= b - 3; ++y) GradientLines(hdc, c, l, y, r, y);
    GradientLines(hdc, c, l + 1, b - 2, r - 2, b - 2);
    GradientLines(hdc, c, l + 2, b - 1, r - 3, b - 1);
    // Eight corners of the cut-off rectangle, with the first repeated as the ninth point to close
    // the line.
    const Point pts[] = {{l + 2, t}, {r - 3, t}, {r - 1, t + 2}, {r - 1, b - 3}, {r - 3, b - 1},
                         {l + 2, b - 1}, {l, b - 3}, {l, t + 2}, {l + 2, t}};
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, SysPixelIndex[7]);
    PolyLineTo(hdc, pts, 9);
}

// Moves the caption one pixel down and right for the pressed look; the button and its cell stay
// where they are.
void Shift(Layout* l) {
    l->T.left += 1;
    l->T.top += 1;
    l->T.right += 1;
    l->T.bottom += 1;
}

void CaptionPicture(HDC hdc, HWND hwnd, const Rect& K, DWORD_PTR picture) {
    const auto* b = reinterpret_cast<const Bitmap*>(picture);
    if (!b) return;
    const int kw = K.right - K.left, bw = static_cast<int>(b->w);
    // A picture 40 wide in a button 60 wide is drawn 10 from the left; one as wide as the button
    // or wider starts at the left edge.
    FillBoxWithBitmap(hdc, bw < kw ? K.left + (kw - bw) / 2 : K.left, K.top, 0, 0, b);
    (void)hwnd;
}

// The look to draw. Pushed and highlighted say nothing of the check, so the painters of checkable
// kinds read BST_CHECKED again for those two.
enum Painter { P_NORMAL, P_CHECKED, P_PUSHED, P_HILITE, P_INDETERMINATE };

void PaintPushLike(HDC hdc, Layout* l, Painter p) {
    if (p == P_NORMAL) GradientBox(hdc, l->K, false);
    else if (p == P_CHECKED) GradientBox(hdc, l->K, true);
    else if (p == P_PUSHED || p == P_HILITE) {
        GradientBox(hdc, l->K, true);
        Shift(l);
    }
}

void PaintDefPush(HDC hdc, HWND hwnd, const Rect& K, Painter p) {
    if (p == P_CHECKED || p == P_INDETERMINATE) return;
    const Pixel pen = p == P_PUSHED ? static_cast<Pixel>(GetDCAttr(hdc, DC_ATTR_PEN_COLOR)) : SysPixelIndex[7];
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, p == P_HILITE ? RGB2Pixel(hdc, 71, 207, 49) : hwnd->BkColor);
    // The fill comes before the outline, which would otherwise be painted over.
    FillBox(hdc, K.left, K.top, K.right - K.left, K.bottom - K.top);
    Outline(hdc, pen, K.left, K.top, K.right - 1, K.bottom - 1);
}

void PaintCheck(HDC hdc, HWND hwnd, const Layout& l, uint32_t style, Painter p) {
    const bool on = Data(hwnd)->state & BST_CHECKED;
    // In the check box sheet the columns are unchecked and checked, the rows enabled and disabled.
    const int row = Enabled(hwnd) ? 0 : 1;
    if (p == P_NORMAL) DrawCheckCell(hdc, l, style, 0, row);
    else if (p == P_CHECKED) DrawCheckCell(hdc, l, style, 1, row);
    else if (p == P_PUSHED) DrawCheckCell(hdc, l, style, on ? 1 : 0, 0);
    else if (p == P_HILITE) {
        DrawCheckCell(hdc, l, style, on ? 1 : 0, 0);
        const int cw = Width(SK_CHECKBOX, 2), ch = Height(SK_CHECKBOX, 2);
        const int x = CellX(l, style, SK_CHECKBOX, 2), y = CellY(l, style, ch, true);
        // Two frames, the second one pixel further in, make a border two pixels thick around the
        // highlighted box.
        Outline(hdc, WinElementColors[35], x, y, x + cw - 2, y + ch - 2);
        Outline(hdc, WinElementColors[35], x + 1, y + 1, x + cw - 3, y + ch - 3);
    } else if (p == P_INDETERMINATE && IsThreeState(style & BS_TYPEMASK)) {
        // The mixed mark comes from the general button sheet, as a 16 by 16 part centred in
        // height: a strip bottom of 30 puts it at 7.
        if (g_buttonStock[SK_BUTTON])
            FillBoxWithBitmapPart(hdc, l.B.left, l.B.top + (l.B.bottom - 16) / 2, 16, 16, 0, 0,
                                  g_buttonStock[SK_BUTTON], 32, 0);
    }
}

void PaintRadio(HDC hdc, HWND hwnd, const Layout& l, uint32_t style, Painter p) {
    const int col = (Data(hwnd)->state & BST_CHECKED) ? 1 : 0;
    // The radio sheet orders its rows differently from the check box sheet: 0 highlighted, 1
    // normal, 2 disabled.
    const int row = Enabled(hwnd) ? 1 : 2;
    if (p == P_NORMAL) DrawRadioCell(hdc, l, style, 0, row);
    else if (p == P_CHECKED) DrawRadioCell(hdc, l, style, 1, row);
    else if (p == P_PUSHED) DrawRadioCell(hdc, l, style, col, 1);
    else if (p == P_HILITE) DrawRadioCell(hdc, l, style, col, 0);
}

void PaintOnOff(HDC hdc, HWND hwnd, const Rect& K, Painter p) {
    const int col = (Data(hwnd)->state & BST_CHECKED) ? 1 : 0;
    const int row = Enabled(hwnd) ? 0 : 1;
    if (p == P_NORMAL) Cell(hdc, SK_ONOFF, 2, 2, 0, row, K.left, K.top);
    else if (p == P_CHECKED) Cell(hdc, SK_ONOFF, 2, 2, 1, row, K.left, K.top);
    else if (p == P_PUSHED) Cell(hdc, SK_ONOFF, 2, 2, col, 0, K.left, K.top);
    else if (p == P_HILITE) Cell(hdc, SK_ONOFF_SEL, 2, 1, col, 0, K.left, K.top);
}

void PaintArrow(HDC hdc, HWND hwnd, uint32_t style, const Rect& K, Painter p) {
    if (p == P_CHECKED || p == P_INDETERMINATE) return;
    const bool other = (style & BS_ALIGNMASK) == 0x700;
    const int col = other ? 1 : 0;
    // A disabled arrow uses the third column, where the row tells the two arrows apart; in the
    // first two columns the column does that and the row marks the highlight.
    int c = 2, r = other ? 0 : 1;
    if (Enabled(hwnd)) {
        c = col;
        r = p == P_HILITE ? 1 : 0;
    }
    Cell(hdc, SK_ARROW, 3, 2, c, r, K.left, K.top);
}

void Painting(HDC hdc, HWND hwnd, uint32_t style, Layout* l, Painter p) {
    const uint32_t k = style & BS_TYPEMASK;
    // BS_PUSHLIKE replaces the look of the checkable kinds alone; on other kinds the style bit
    // doesn't change which painter runs.
    const bool pushLike = (style & BS_PUSHLIKE) && ((k >= 2 && k <= 6) || k == 9 || k == 12);
    if (pushLike) {
        PaintPushLike(hdc, l, p);
        return;
    }
    switch (k) {
    case 0:
        if (p == P_NORMAL || p == P_PUSHED) Skin(hdc, l->K, SK_PUSH_L, SK_PUSH_M, SK_PUSH_R);
        if (p == P_HILITE) Skin(hdc, l->K, SK_HILITE_L, SK_HILITE_M, SK_HILITE_R);
        if (p == P_PUSHED || p == P_HILITE) Shift(l);
        break;
    case 1: PaintDefPush(hdc, hwnd, l->K, p); break;
    case 2: case 3: case 5: case 6: PaintCheck(hdc, hwnd, *l, style, p); break;
    case 4: case 9: PaintRadio(hdc, hwnd, *l, style, p); break;
    case 10:
        if (p == P_NORMAL) CaptionPicture(hdc, hwnd, l->K, hwnd->AddData);
        else if (p == P_PUSHED || p == P_HILITE) CaptionPicture(hdc, hwnd, l->K, hwnd->AddData3);
        break;
    case 12: PaintOnOff(hdc, hwnd, l->K, p); break;
    case 13: PaintArrow(hdc, hwnd, style, l->K, p); break;
    default: break;
    }
}

void DrawImage(HDC hdc, HWND hwnd, uint32_t style, const Layout& l) {
    const Bitmap* img = Data(hwnd)->image;
    if (!img) return;
    const int kw = l.K.right - l.K.left, kh = l.K.bottom - l.K.top;
    const int iw = static_cast<int>(img->w), ih = static_cast<int>(img->h);
    // Without BS_REALSIZE the picture is stretched to the button less a margin: a button 40 wide
    // gives it 35, starting at 2.
    if (!(style & BS_REALSIZE)) {
        FillBoxWithBitmap(hdc, 2, 2, kw - 5, kh - 5, img);
    } else if (iw > kw) {
        FillBoxWithBitmap(hdc, 2, 2, kw - 5, ih, img);
    } else if (ih > kh) {
        FillBoxWithBitmap(hdc, 2, 2, iw, kh - 5, img);
    } else {
        const int tw = l.T.right - l.T.left, th = l.T.bottom - l.T.top;
        // A picture that fits keeps its size and is centred in the caption's area, so it moves
        // along when a painter has shifted that area.
        FillBoxWithBitmap(hdc, l.T.left + (tw - iw) / 2, l.T.top + (th - ih) / 2, 0, 0, img);
    }
}

uint32_t TextFormat(uint32_t style) {
    uint32_t format = (style & BS_MULTILINE) ? 0x10 : 0x20;
    const uint32_t k = style & BS_TYPEMASK;
    if (k == 0 || k == 1 || k == 10 || (style & BS_PUSHLIKE)) return format | 0x05;
    const uint32_t align = style & BS_ALIGNMASK;
    // The alignment is one field, not separate flags, so choosing one direction leaves the other
    // at its default: 0x200 gives 0x12 | 0x24 = 0x36, and 0x400 gives 0x10 | 0x21 = 0x31.
    format = align == 0x200 ? 0x12 : align == 0x300 ? 0x11 : 0x10;
    return format | (align == 0x400 ? 0x21 : align == 0x800 ? 0x28 : 0x24);
}

void PaintCaption(HDC hdc, HWND hwnd, uint32_t style, Layout* l) {
    SelectFont(hdc, hwnd->Font);
    // These bits say what the button shows. Text is drawn when none is set or BS_LEFTTEXT alone,
    // the picture for BS_BITMAP alone, and nothing for other combinations.
    const uint32_t textBits = style & 0xF0;
    if (textBits != 0 && textBits != BS_LEFTTEXT) {
        if (textBits == BS_BITMAP) DrawImage(hdc, hwnd, style, *l);
        return;
    }
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, hwnd->BkColor);
    // The disabled colour wins over the caption bitmap kind's own colour.
    Pixel text = !Enabled(hwnd) ? WinElementColors[30]
                 : (style & BS_TYPEMASK) == BS_CAPTIONBITMAP ? SysPixelIndex[15]
                                                              : WinElementColors[23];
    // The value 15 in AddData picks another pair of colours and overrides the choice above, the
    // disabled colour included.
    if (hwnd->AddData == 15) {
        SetDCAttr(hdc, DC_ATTR_BK_COLOR, SysPixelIndex[15]);
        text = SysPixelIndex[16];
    }
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, text);
    if (hwnd->Caption && hwnd->Caption[0]) DrawTextEx2(hdc, hwnd->Caption, -1, &l->T, 0, TextFormat(style), nullptr);
}

void Paint(HWND hwnd) {
    HDC hdc = BeginPaint(hwnd);
    // Comes before the painters, which measure and draw from the picture table.
    FetchStockOrSay();
    const uint32_t style = hwnd->Style;
    Layout l = LayOut(hwnd, style);
    const uint32_t s = Data(hwnd)->state;
    // A pushed button is painted twice, first pushed and then in the look its other bits call for.
    // With the focus bit set, a push button's caption is therefore shifted twice, from (2, 2) to
    // (4, 4).
    if (s & BST_PUSHED) Painting(hdc, hwnd, style, &l, P_PUSHED);
    // The first match wins: hover or focus hides the checked and mixed looks, which is why the
    // highlight painters look the check up themselves.
    const Painter p = (s & (BST_HOVER | BST_FOCUS)) ? P_HILITE
                      : (s & BST_CHECKED)           ? P_CHECKED
                      : (s & BST_INDETERMINATE)     ? P_INDETERMINATE
                                                    : P_NORMAL;
    Painting(hdc, hwnd, style, &l, p);
    PaintCaption(hdc, hwnd, style, &l);
    EndPaint(hwnd, hdc);
}

// Tells the form how to treat the button's keys. BS_FORMDEFAULT matters for kind 0 alone, adding
// the default-button code to the ordinary one.
LRESULT DlgCode(uint32_t style) {
    switch (style & BS_TYPEMASK) {
    case 0: return (style & BS_FORMDEFAULT) ? DLGC_PUSHBUTTON | DLGC_DEFPUSHBUTTON : DLGC_PUSHBUTTON;
    case 13: return DLGC_PUSHBUTTON;
    case 1: return DLGC_DEFPUSHBUTTON;
    case 2: case 3: case 12: return 0x2008;
    case 4: case 9: return 0x2400;
    case 5: case 6: return DLGC_CHECKBOX;
    default: return 0;
    }
}

LRESULT Create(HWND hwnd) {
    // Zeroed memory means a new button starts unchecked, not pushed and without focus. If it can't
    // be had, -1 makes the creation fail; missing pictures don't.
    auto* d = static_cast<ButtonData*>(std::calloc(1, sizeof(ButtonData)));
    if (!d) return -1;
    d->image = reinterpret_cast<const Bitmap*>(hwnd->AddData);
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d);
    FetchStockOrSay();
    return 0;
}

LRESULT GetImage(HWND hwnd, WPARAM wParam) {
    if (!(hwnd->Style & BS_BITMAP)) return 0;
    // The 1 written for the caller is the same type number that SetImage takes for a picture.
    if (wParam) *reinterpret_cast<int*>(wParam) = 1;
    return reinterpret_cast<LRESULT>(Data(hwnd)->image);
}

LRESULT InputMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
    *handled = true;
    switch (message) {
    case MSG_LBUTTONDOWN:
        // The caption bitmap kind is captured and reported like the others but gets no pushed bit,
        // so the press doesn't change its look.
        Press(hwnd, Kind(hwnd) == BS_CAPTIONBITMAP ? 0 : BST_PUSHED | BST_FOCUS);
        break;
    case MSG_LBUTTONUP:
        // A release counts only if the press began here and took the capture; without it, dragging
        // onto a button and letting go would click it.
        if (GetCapture() == hwnd && Enabled(hwnd)) return ButtonUp(hwnd, lParam);
        break;
    case MSG_LBUTTONDBLCLK: Notify(hwnd, BN_DBLCLK); break;
    case MSG_KEYDOWN:
        if (PressKey(hwnd, wParam)) Press(hwnd, BST_PUSHED | BST_FOCUS);
        break;
    case MSG_KEYUP:
        if (PressKey(hwnd, wParam)) KeyUp(hwnd);
        break;
    case MSG_CHAR: CharKey(hwnd, wParam); break;
    case MSG_SETFOCUS:
        if (Enabled(hwnd)) {
            // Sets hover together with focus, so a button reached by key gets the same highlight
            // as one under the pointer; KillFocus clears both.
            Data(hwnd)->state |= BST_FOCUS | BST_HOVER;
            Notify(hwnd, BN_SETFOCUS);
            Repaint(hwnd);
        } else if (HasItsFormsFocus(hwnd)) {
            // A greyed button that kept the focus shows it again when its
            // screen has the keys back (a box over it closed).
            Data(hwnd)->state |= BST_FOCUS;
            Repaint(hwnd);
        }
        break;
    case MSG_KILLFOCUS: KillFocus(hwnd); break;
    case MSG_MOUSEMOVEIN: MouseInOut(hwnd, wParam != 0); break;
    default: *handled = false; break;
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT ButtonControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) {
        if (Create(hwnd) != 0) return -1;
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    // Messages that arrive before creation or after destruction find no record and get the default
    // handling, which spares the handlers a null test.
    if (!Data(hwnd)) return DefaultControlProc(hwnd, message, wParam, lParam);
    switch (message) {
    case MSG_DESTROY:
        std::free(Data(hwnd));
        // Cleared so that the test above catches messages still arriving after the record is
        // freed.
        hwnd->AddData2 = 0;
        break;
    case MSG_HITTEST: {
        const int x = static_cast<int>(wParam), y = static_cast<int>(lParam);
        const Rect& rc = hwnd->Client;
        return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom ? HT_CLIENT : HT_OUT;
    }
    case MSG_SIZECHANGING: return SizeChanging(hwnd, wParam, lParam);
    case MSG_CLIENTSIZECHANGING: return 0;
    case MSG_PAINT: Paint(hwnd); return 0;
    case MSG_GETDLGCODE: return DlgCode(hwnd->Style);
    case MSG_SETTEXT: SetText(hwnd, lParam); break;
    case MSG_ENABLE: return EnableButton(hwnd, wParam != 0);
    case BM_GETCHECK: return GetCheck(hwnd);
    case BM_SETCHECK: return SetCheck(hwnd, wParam);
    case BM_GETSTATE: return Data(hwnd)->state;
    case BM_SETSTATE: {
        ButtonData* d = Data(hwnd);
        // Reports just the earlier pushed bit, and repaints only when that bit changed.
        const uint32_t before = d->state & BST_PUSHED;
        d->state = wParam ? (d->state | BST_PUSHED) : (d->state & ~BST_PUSHED);
        if ((d->state & BST_PUSHED) != before) Repaint(hwnd);
        return before;
    }
    case BM_SETSTYLE:
        // Replaces the low 16 bits, where kind, alignment and content lie, and keeps the window's
        // general styles above them: 0x08000003 with wParam 9 becomes 0x08000009. The screen is
        // refreshed if the low word of lParam is non-zero.
        hwnd->Style = (hwnd->Style & 0xFFFF0000u) | static_cast<uint32_t>(wParam & 0xFFFF);
        if (lParam & 0xFFFF) Repaint(hwnd);
        break;
    case BM_CLICK: Click(hwnd); break;
    case BM_GETIMAGE: return GetImage(hwnd, wParam);
    case BM_SETIMAGE: return SetImage(hwnd, wParam, lParam);
    default: {
        bool handled = false;
        return InputMessage(hwnd, message, wParam, lParam, &handled);
    }
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

int RegisterButtonControl() {
    FetchStockOrSay();
    ControlClassDesc desc{};
    desc.name = "button";
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = WinElementColors[28];
    desc.proc = ButtonControlProc;
    // Turns the class call's 0 for success into 1 for the caller. A failed picture fetch above
    // doesn't prevent registration.
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
