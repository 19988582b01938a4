// The default procedure of property-sheet pages and its twin for the
// container control: key navigation among the page's controls (Tab and the
// arrows across a field walk its fields in reading order, dialog.cpp's), Esc
// as ID_CANCEL, Enter in a field to the default push button as in a dialog,
// the default push button's id, and (pages only) the separator line along
// the top.
//
// Runs on the thread of the page's main window; no state of its own.
#include "control.h"
#include "gdi.h"
#include "window.h"
#include "window/window_internal.h"

namespace {

// The separator line's element colour.
constexpr int kSeparatorColour = 35;
constexpr uint32_t kDefPushStyle = 0x1;
// With no focus child, every test of its code finds the bit.
constexpr LRESULT kNoFocusCode = ~static_cast<LRESULT>(0);

LRESULT Default(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    return __gui_def_proc[2] ? __gui_def_proc[2](hwnd, message, wParam, lParam) : 0;
}

HWND FocusOf(HWND hwnd) {
    HWND f = GetFocusChild(hwnd);
    return f == HWND_INVALID ? nullptr : f;
}

LRESULT CodeOf(HWND control) {
    return control ? SendMessage(control, MSG_GETDLGCODE, 0, 0) : kNoFocusCode;
}

void PaintSeparator(HWND hwnd) {
    HDC hdc = BeginPaint(hwnd);
    Rect rc;
    GetClientRect(hwnd, &rc);
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, GetWindowElementColorEx(hwnd, kSeparatorColour));
    for (int y = 0; y < 2; ++y) {
        MoveTo(hdc, rc.left, y);
        LineTo(hdc, rc.right, y);
    }
    EndPaint(hwnd, hdc);
}

LRESULT PageKey(HWND hwnd, WPARAM wParam, LPARAM lParam, bool container) {
    HWND focus = FocusOf(hwnd);
    const LRESULT code = CodeOf(focus);
    const int key = static_cast<int>(wParam & 0xFFFF);
    // Tab leaves even a control that is taking every key (a field being
    // edited, a list): a keyboard has no other way out of it.
    if (key == KEY_TAB && !(focus && (code & DLGC_WANTTAB))) {
        HWND next = NextFormField(hwnd, focus, (lParam & KS_SHIFT) != 0);
        if (next && next != focus) FocusFormField(next);
        return 0;
    }
    if (focus && (code & (DLGC_WANTALLKEYS | DLGC_WANTALLKEYS2)))
        return Default(hwnd, MSG_KEYDOWN, wParam, lParam);
    switch (key) {
    case KEY_ESC:
        if (container && (code & DLGC_WANTALLKEYS)) break;
        SendMessage(hwnd, MSG_COMMAND, IDCANCEL, 0);
        return 0;
    case KEY_TAB: break;
    case KEY_ENTER:
        // As in a dialog: in a field it presses the default button (or
        // moves on); on a button, a check box, a drop-down, a list or a
        // slider it is the control's.
        if (!(code & DLGC_PUSHBUTTON) && EnterInFormField(hwnd, focus)) return 0;
        break;
    case KEY_UP:
    case KEY_DOWN:
    case KEY_LEFT:
    case KEY_RIGHT: {
        if (focus && ControlTakesArrow(ArrowDlgCode(focus, key), key)) break;
        const bool previous = key == KEY_UP || key == KEY_LEFT;
        HWND next = NextFormFieldByArrow(hwnd, focus, previous);
        if (next != focus && focus && next && !(code & DLGC_STATIC)) FocusFormField(next);
        return 0;
    }
    default: break;
    }
    return Default(hwnd, MSG_KEYDOWN, wParam, lParam);
}

LRESULT SetDefaultButton(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    HWND button = GetDlgItem(hwnd, static_cast<int>(wParam));
    if (!button || !(CodeOf(button) & DLGC_PUSHBUTTON)) return Default(hwnd, MSG_DLG_SETDEFID, wParam, lParam);
    HWND old = GetDlgDefPushButton(hwnd);
    if (old) {
        ExcludeWindowStyle(old, kDefPushStyle);
        InvalidateRect(old, nullptr, TRUE);
    }
    IncludeWindowStyle(button, kDefPushStyle);
    InvalidateRect(button, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT PageProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam, bool container) {
    switch (message) {
    case MSG_PAINT:
        if (container) break;
        PaintSeparator(hwnd);
        return 0;
    case MSG_KEYDOWN: return PageKey(hwnd, wParam, lParam, container);
    case MSG_DESTROY: DestroyAllControls(hwnd); break;
    case MSG_DLG_GETDEFID: {
        HWND def = GetDlgDefPushButton(hwnd);
        return def ? def->ID : 0;
    }
    case MSG_DLG_SETDEFID: return SetDefaultButton(hwnd, wParam, lParam);
    default: break;
    }
    return Default(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT DefaultPageProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    return PageProc(hwnd, message, wParam, lParam, false);
}

LRESULT DefaultContainerDlgProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    return PageProc(hwnd, message, wParam, lParam, true);
}
