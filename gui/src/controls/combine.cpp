// The combine control: a framed box with its caption centred at the top
// around one spin-list combo box, highlighted while it has the focus or the
// pointer, passing keys and list operations to the combo box.
//
// GUI thread only; the dialog code is shared by every combine control.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "config.h"
#include "control.h"
#include "controls/control_classes.h"
#include "gdi.h"
#include "graphics.h"
#include "output_state.h"
#include "text.h"
#include "window.h"

namespace {

// Counts the terminating zero, so a caption holds at most 63 bytes.
constexpr int kCaptionSize = 64;
constexpr int kComboId = 200;
constexpr int kDlgNormal = 0x11;
constexpr int kDlgEditing = 0x4015;
constexpr int kKeyEsc = 1;
constexpr int kKeyEnter = 28;
constexpr int kKeyPanelEnter = 180;
constexpr int kBkFocused = 35;   // bkc_hilight_normal
constexpr int kBkNormal = 36;    // bkc_hilight_lostfocus
constexpr int kFgControl = 29;   // fgc_control_normal

// One per control. Create allocates it and keeps it in the window's AddData2; MSG_DESTROY frees
// it. A window whose AddData2 is 0 has no data yet or no longer, and gets only default handling.
struct CombineData {
    uint16_t flags;
    char caption[kCaptionSize];
    HWND combo;
};

// Bit 0x4 marks editing: it is clear in 0x11 and set in 0x4015. MSG_GETDLGCODE reports this value
// for whichever combine control is asked, so the state must not outlive the focus of the control
// that set it.
int g_combineDlgCode = kDlgNormal;

CombineData* DataOf(HWND hwnd) { return reinterpret_cast<CombineData*>(hwnd->AddData2); }

// Create stores the result of CreateWindowEx unchecked, so both null and HWND_INVALID have to
// count as no combo box.
bool Live(HWND w) { return w && w != HWND_INVALID; }

// The code goes back to normal before the repaint, so anything that asks for it while repainting
// already gets the normal value.
void EndEditing(HWND hwnd) {
    g_combineDlgCode = kDlgNormal;
    RepaintEditedField(hwnd);
}

// Without a combo box the answer is -1, which callers pass on as the result of the list operation.
LRESULT ToCombo(CombineData* d, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return Live(d->combo) ? SendMessage(d->combo, message, wParam, lParam) : -1;
}

// At most kCaptionSize - 1 bytes, never half of a double-byte character.
void StoreCaption(CombineData* d, const char* text) {
    int n = 0;
    // A high byte and the byte after it are taken together or not at all. With 62 single bytes
    // stored and a pair next, 62 + 2 exceeds 63 and the copy stops at 62. A high byte right before
    // the terminator counts as one, so the scan can't step past the end.
    while (text[n]) {
        const int len = (static_cast<unsigned char>(text[n]) >= 0x80 && text[n + 1]) ? 2 : 1;
        if (n + len > kCaptionSize - 1) break;
        n += len;
    }
    std::memcpy(d->caption, text, static_cast<size_t>(n));
    d->caption[n] = '\0';
}

int ComboWidth() { return 6 * GetSysCharWidth() + 20; }
int ComboHeight() { return GetSysCharHeight() + 2; }

LRESULT Create(HWND hwnd) {
    std::unique_ptr<CombineData> owned(new (std::nothrow) CombineData{});
    if (!owned) {
        std::fputs("Create Combine control failure!\n", stderr);
        return -1;
    }
    // From here the window owns the data, and MSG_DESTROY takes it back.
    CombineData* d = owned.release();
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d);
    g_combineDlgCode = kDlgNormal;
    StoreCaption(d, GetWindowCaption(hwnd) ? GetWindowCaption(hwnd) : "");
    // The two styles differ only in bit 0x8, set when this control is itself to notify its parent.
    uint32_t style = (hwnd->Style & CMBS_NOTIFY) ? 0x4800100Au : 0x48001002u;
    if (hwnd->Style & STYLE_DISABLED) style |= STYLE_DISABLED;
    const int cw = hwnd->Client.right - hwnd->Client.left, ch = hwnd->Client.bottom - hwnd->Client.top;
    const int w = ComboWidth(), h = ComboHeight();
    // Centred, but one pixel lower for the + 2. In a 200 by 60 client area, with characters 8 wide
    // and 16 high, the combo box is 68 by 18 and sits at 66, 22.
    d->combo = CreateWindowEx("combobox", "", style, 0, kComboId, (cw - w) / 2, (ch - h + 2) / 2, w, h, hwnd, 0);
    return 0;
}

// Centres the combo box in the coming client rectangle but keeps it clear of the caption. With a
// font height of 16 and a combo box 18 high, a height of 60 gives a gap of 21, which is used as it
// is; a height of 50 gives 16, below 19, so the combo box goes to 22.
void Layout(CombineData* d, const Rect* r) {
    if (!r) return;
    Rect c{};
    if (Live(d->combo)) GetWindowRect(d->combo, &c);
    const int fh = GetSysFontHeight(GetCurDispDev() == GetMainDispDev() ? 0 : 6);
    const int gap = ((r->bottom - r->top) - (c.bottom - c.top)) / 2;
    const int y = gap < fh + 3 ? fh + 6 : gap;
    const int x = ((r->right - r->left) - (c.right - c.left)) / 2;
    if (Live(d->combo)) MoveWindow(d->combo, x, y, c.right - c.left, c.bottom - c.top, FALSE);
}

void Paint(HWND hwnd, CombineData* d) {
    HDC hdc = BeginPaint(hwnd);
    const int W = hwnd->Client.right - hwnd->Client.left, H = hwnd->Client.bottom - hwnd->Client.top;
    const int len = static_cast<int>(std::strlen(d->caption));
    SIZE extent{};
    GetTextExtentEx(hdc, d->caption, len, &extent, GetCurDispDev());
    // The caption is measured first because both the text and its box hang on this value. A width
    // of 200 and a text of 60 give 70, with the box running from 69 to 131. A caption wider than
    // the window starts at a negative x.
    const int x0 = (W - extent.cx) / 2;
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, WinElementColors[kFgControl]);
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    TextOutLen(hdc, x0, 4, d->caption, len);
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, WinElementColors[kFgControl]);
    Rectangle(hdc, x0 - 1, 4, x0 + extent.cx + 1, extent.cy + 3);
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, SysPixelIndex[16]);
    Rectangle(hdc, 0, 0, W + 1, H + 1);
    EndPaint(hwnd, hdc);
}

// Paint fills no background, so the new colour shows only because the invalidation asks for an
// erase.
void Highlight(HWND hwnd, bool on) {
    SetWindowBkColor(hwnd, WinElementColors[on ? kBkFocused : kBkNormal]);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Notify(HWND hwnd, int code) {
    if (hwnd->Style & CMBS_NOTIFY) NotifyParentEx(hwnd, hwnd->ID, code, 0);
}

// Whether a press lands on the combo box's field (where the combo box sits
// when it is centred).
bool OnField(HWND hwnd, CombineData* d, LPARAM lParam) {
    HWND edit = nullptr, list = nullptr;
    if (!Live(d->combo) || ToCombo(d, CB_GETCHILDREN, reinterpret_cast<WPARAM>(&edit),
                                   reinterpret_cast<LPARAM>(&list)) != 0 || !Live(edit))
        return false;
    // The field's rectangle is taken as relative to the combo box, so the centring offset is added
    // before comparing with the pointer. With an offset of 66, a field from 0 to 50 covers x from
    // 66 up to but not including 116.
    Rect f{};
    GetWindowRect(edit, &f);
    const int cw = hwnd->Client.right - hwnd->Client.left, ch = hwnd->Client.bottom - hwnd->Client.top;
    const int dx = (cw - ComboWidth()) / 2, dy = (ch - ComboHeight()) / 2;
    const int x = LOWORD(lParam), y = HIWORD(lParam);
    return x >= f.left + dx && x < f.right + dx && y >= f.top + dy && y < f.bottom + dy;
}

int GetCaption(CombineData* d, int size, char* buffer) {
    if (size <= 0 || !buffer) return 0;
    // Room is kept for the terminator: a size of 5 yields 4 bytes and returns 4. A buffer of
    // kCaptionSize bytes holds any stored caption whole.
    const int n = std::min(size - 1, static_cast<int>(std::strlen(d->caption)));
    std::memcpy(buffer, d->caption, static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

// The CMBM_ messages; false for any other.
bool OwnMessage(HWND hwnd, CombineData* d, int message, WPARAM wParam, LPARAM lParam, LRESULT* r) {
    switch (message) {
    case CMBM_GETCOMBOBOX:
        if (lParam) *reinterpret_cast<HWND*>(lParam) = d->combo;
        *r = 0;
        return true;
    case CMBM_ADDSTRING: *r = ToCombo(d, CB_ADDSTRING, wParam, lParam); return true;
    case CMBM_SETCURSEL: *r = ToCombo(d, CB_SETCURSEL, wParam, lParam); return true;
    case CMBM_SETCAPTION: {
        *r = 0;
        if (!lParam) return true;
        StoreCaption(d, reinterpret_cast<const char*>(lParam));
        // Only the top strip is invalidated; the 4 matches the height at which Paint starts the
        // caption.
        const Rect strip = {0, 0, hwnd->Rect.right, GetSysCharHeight() + 4};
        InvalidateRect(hwnd, &strip, TRUE);
        return true;
    }
    case CMBM_GETCURSEL: *r = ToCombo(d, CB_GETCURSEL); return true;
    case CMBM_GETCAPTION:
        *r = GetCaption(d, static_cast<int>(wParam), reinterpret_cast<char*>(lParam));
        return true;
    case CMBM_GETCURINDEX: *r = ToCombo(d, CB_GETCURINDEX); return true;
    default: return false;
    }
}

// The window messages that end here; false for those that go on to the
// default procedure.
bool WindowMessage(HWND hwnd, CombineData* d, int message, WPARAM wParam, LPARAM lParam, LRESULT* r) {
    *r = 0;
    switch (message) {
    case MSG_DESTROY: {
        // The combo box goes while the data is still in place, since its destruction may send
        // messages back here. AddData2 is then cleared before the data is freed, so later messages
        // fall through to the default procedure.
        if (Live(d->combo)) DestroyWindow(d->combo);
        hwnd->AddData2 = 0;
        std::unique_ptr<CombineData> gone(d);
        return true;
    }
    case MSG_CLIENTSIZECHANGING: Layout(d, reinterpret_cast<const Rect*>(lParam)); return true;
    case MSG_PAINT: Paint(hwnd, d); return true;
    case MSG_MOUSEMOVEIN:
        // The pointer passing gives the focus; once it has moved on, the
        // focus stays, and in sight.
        SetFocusChild(hwnd);
        Highlight(hwnd, wParam != 0 || (hwnd->Parent && GetFocusChild(hwnd->Parent) == hwnd));
        return true;
    case MSG_FONTCHANGED:
        if (Live(d->combo)) SetWindowFont(d->combo, GetWindowFont(hwnd));
        return true;
    // Its spin list steps with Up and Down whether or not Enter started editing.
    case MSG_GETDLGCODE: *r = g_combineDlgCode | DLGC_WANTUPDOWN | DLGC_SPINFIELD; return true;
    // A press on the field ends here with 0; one elsewhere goes on to the default procedure.
    case MSG_LBUTTONDOWN: return OnField(hwnd, d, lParam);
    case MSG_LBUTTONDBLCLK:
    case MSG_MOUSEMOVE:
    case MSG_RBUTTONDOWN:
    case MSG_RBUTTONDBLCLK: return true;
    case MSG_KEYDOWN:
        if (wParam == kKeyEnter || wParam == kKeyPanelEnter) {
            // Enter toggles: 0x11 becomes 0x4015, and the next Enter brings back 0x11. Returning
            // false lets the key reach the default procedure as well.
            g_combineDlgCode = (g_combineDlgCode & 0x4) ? kDlgNormal : kDlgEditing;
            RepaintEditedField(hwnd);
            return false;
        }
        // Outside editing, Esc goes to the combo box like other keys.
        if (wParam == kKeyEsc && (g_combineDlgCode & 0x4)) {  // ends the editing, as in every field
            EndEditing(hwnd);
            return true;
        }
        *r = ToCombo(d, MSG_KEYDOWN, wParam, lParam);
        return true;
    default: return OwnMessage(hwnd, d, message, wParam, lParam, r);
    }
}

// What happens before the default procedure for the rest.
void BeforeDefault(HWND hwnd, CombineData* d, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_SETFOCUS:
        SetFocusChild(hwnd);
        Highlight(hwnd, true);
        Notify(hwnd, CMBN_SETFOCUS);
        break;
    case MSG_KILLFOCUS:
        // The dialog code is shared, so editing left on here would carry over to the next combine
        // control that gets the focus.
        if (g_combineDlgCode & 0x4) EndEditing(hwnd);
        Highlight(hwnd, false);
        ToCombo(d, MSG_KILLFOCUS);
        Notify(hwnd, CMBN_KILLFOCUS);
        break;
    case MSG_ENABLE: ToCombo(d, MSG_ENABLE, wParam, lParam); break;
    case MSG_COMMAND:
        // The low word holds the sender's id and the high word its code. The change is passed on
        // under this control's own ID, and only with CMBS_NOTIFY.
        if ((wParam & 0xFFFF) == kComboId && ((wParam >> 16) & 0xFFFF) == CBN_EDITCHANGE)
            Notify(hwnd, CMBN_CHANGED);
        break;
    default: break;
    }
}

}  // namespace

// MSG_CREATE comes first because it makes the data the other handlers need. WindowMessage may then
// settle a message with its result; what it declines passes through BeforeDefault and always ends
// in the default procedure.
LRESULT CombineControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) return Create(hwnd);
    CombineData* d = DataOf(hwnd);
    if (!d) return DefaultControlProc(hwnd, message, wParam, lParam);
    LRESULT r = 0;
    if (WindowMessage(hwnd, d, message, wParam, lParam, &r)) return r;
    BeforeDefault(hwnd, d, message, wParam, lParam);
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

// Returns 1 on success and 0 on failure, turning round AddNewControlClass, where 0 is success. The
// class starts with the unfocused background that Highlight later swaps per window.
int RegisterCombineControl() {
    ControlClassDesc desc{};
    desc.name = "combine";
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = WinElementColors[kBkNormal];
    desc.proc = CombineControlProc;
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
