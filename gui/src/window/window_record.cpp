// Window records: the desktop's record, the validity and kind tests, the
// attribute accessors, the per-window element overrides and DumpWindow.
//
// No lock guards a record's fields (only its visible and invalid regions have
// mutexes of their own); handles are judged by the live-handle table
// (window_handle.cpp), never by reading through them.
#include <cstdlib>
#include <cstring>

#include "control.h"
#include "gdi.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"

// Holds the desktop's record and gives callers access to every window record by handle. The
// accessors first ask the live-handle table about the handle and touch the record only if it
// passes. Plain attributes are then read or swapped in place. Where the window must take part
// (text, a font change, a main window's cursor), a message goes to it or to the desktop. Most
// refuse the desktop through IsUsableWindow; those that test IsLiveWindowHandle alone, such as
// GetParent, accept it.
Rect g_rcScr = {0, 0, 1024, 768};

// Starts empty on the general clip heap. InitWndManagementInfo moves the region to
// g_visibleRgnHeap and sets it to the screen; TerminateDesktop puts it back on this heap before
// destroying the other.
GlobalClipInfo g_desktopClipInfo = {
    PTHREAD_MUTEX_INITIALIZER,
    {CLIPRGN_EMPTY, {0, 0, 0, 0}, nullptr, nullptr, &g_clipRectHeap},
    0,
};

namespace {

// Fields not named here stay zero from the value initialisation. MainWin has to wait until the
// record has its final address, so the initialiser of __gui_hwnd_desktop sets it.
MainWindowRecord MakeDesktopRecord() {
    MainWindowRecord rec{};
    rec.DataType = WINDOW_DATA_LIVE;
    rec.WinType = WINDOW_TYPE_DESKTOP;
    rec.Rect = {0, 0, 1024, 768};
    rec.Client = {0, 0, 1024, 768};
    rec.Style = STYLE_VISIBLE;
    rec.PrivCDC = HDC_SCREEN;
    rec.InvRgn.lock = PTHREAD_MUTEX_INITIALIZER;
    InitClipRgn(&rec.InvRgn.rgn, &g_clipRectHeap);
    rec.GlobalClip = &g_desktopClipInfo;
    rec.MenuSlot = -1;
    return rec;
}

// Queue and owner come from the desktop thread once it has started.
MainWindowRecord g_desktopRecord = MakeDesktopRecord();

bool IsDesktop(HWND hwnd) { return hwnd == __gui_hwnd_desktop; }

// A live window the accessors may read and change: not the desktop.
bool IsUsableWindow(HWND hwnd) { return !IsDesktop(hwnd) && IsLiveWindowHandle(hwnd); }

}  // namespace

// Must stay below g_desktopRecord: objects in one source file are initialised in order of
// definition, and building the record later would overwrite MainWin. Pointing MainWin at the
// record itself makes GetMainWindowHandle return the desktop for the desktop.
HWND __gui_hwnd_desktop = [] {
    g_desktopRecord.MainWin = &g_desktopRecord;
    return &g_desktopRecord;
}();

// The answer comes from the handle table, not from the record's DataType, so a handle whose record
// has been freed can still be asked about. 0 means neither live nor destroyed.
int GetWindowDataType(HWND hwnd) {
    switch (GetWindowHandleState(hwnd)) {
    case WINDOW_HANDLE_LIVE: return WINDOW_DATA_LIVE;
    case WINDOW_HANDLE_DESTROYED: return WINDOW_DATA_DESTROYED;
    default: return 0;
    }
}


// ---- Validity and kind ----

BOOL IsWindow(HWND hwnd) { return IsUsableWindow(hwnd) ? TRUE : FALSE; }

BOOL IsMainWindow(HWND hwnd) {
    return IsUsableWindow(hwnd) && hwnd->WinType == WINDOW_TYPE_MAIN ? TRUE : FALSE;
}

BOOL IsControl(HWND hwnd) {
    return IsUsableWindow(hwnd) && hwnd->WinType == WINDOW_TYPE_CONTROL ? TRUE : FALSE;
}

HWND GetControlFromHandle(HWND hwnd) { return IsControl(hwnd) ? hwnd : nullptr; }

// WinType does not tell dialogs apart, so the window's own procedure decides. Its answer is passed
// on as it is: test it for nonzero, not for equality with TRUE.
BOOL IsDialog(HWND hwnd) {
    if (!IsUsableWindow(hwnd)) return FALSE;
    return static_cast<BOOL>(CallWindowProcDirect(hwnd, MSG_ISDIALOG, 0, 0));
}

HWND GetMainWindowFromHandle(HWND hwnd) { return IsMainWindow(hwnd) ? hwnd : nullptr; }

// Gives nullptr for the desktop and for a dead handle, whereas GetMainWindowHandle gives the
// desktop itself and HWND_INVALID.
HWND GetMainWindowOf(HWND hwnd) {
    if (IsDesktop(hwnd) || !IsLiveWindowHandle(hwnd)) return nullptr;
    return hwnd->MainWin;
}

HWND GetMainWindowHandle(HWND hwnd) {
    if (!IsLiveWindowHandle(hwnd)) return HWND_INVALID;
    return hwnd->MainWin;
}

// HWND_INVALID means the handle is not live; nullptr means a live window without a parent. Loops
// that climb the tree must stop at both.
HWND GetParent(HWND hwnd) {
    if (!IsLiveWindowHandle(hwnd)) return HWND_INVALID;
    return hwnd->Parent;
}

// The desktop and main windows are answered first because ControlOf is meant for control records
// only.
const char* GetClassName(HWND hwnd) {
    if (!IsLiveWindowHandle(hwnd)) return nullptr;
    if (IsDesktop(hwnd)) return "ROOTWINDOW";
    if (hwnd->WinType == WINDOW_TYPE_MAIN) return "MAINWINDOW";
    ControlClassInfo* cls = ControlOf(hwnd)->ClassInfo;
    return cls ? cls->name : nullptr;
}

GlobalClipInfo* GetWindowClipInfo(HWND hwnd) {
    return IsLiveWindowHandle(hwnd) ? hwnd->GlobalClip : nullptr;
}

// ---- Attributes ----

Pixel GetWindowBkColor(HWND hwnd) { return IsUsableWindow(hwnd) ? hwnd->BkColor : 0; }

Pixel SetWindowBkColor(HWND hwnd, Pixel pixel) {
    if (!IsUsableWindow(hwnd)) return 0;
    Pixel old = hwnd->BkColor;
    hwnd->BkColor = pixel;
    return old;
}

// Unlike SetWindowBkColor, this accepts the desktop and invalidates the whole window with erasing,
// so the new colour gets painted.
Pixel SetControlBkColor(HWND hwnd, Pixel pixel) {
    // Only 0 and -1 are refused by name; a dead handle is never written.
    if (!IsLiveWindowHandle(hwnd)) return 0;
    Pixel old = hwnd->BkColor;
    hwnd->BkColor = pixel;
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

LogFont* GetWindowFont(HWND hwnd) { return IsUsableWindow(hwnd) ? hwnd->Font : nullptr; }

// The record keeps the caller's pointer without copying the font, and the previous one is
// returned, not freed. A null font selects g_SysLogFont[1].
LogFont* SetWindowFont(HWND hwnd, LogFont* font) {
    if (!IsUsableWindow(hwnd)) return nullptr;
    if (!font) font = g_SysLogFont[1];
    // The window can veto the change: any nonzero answer leaves the old font in place.
    if (SendMessage(hwnd, MSG_FONTCHANGING, 0, reinterpret_cast<LPARAM>(font)) != 0) return nullptr;
    LogFont* old = hwnd->Font;
    hwnd->Font = font;
    // Sent after the store, so a handler that calls GetWindowFont already sees the new font.
    SendNotifyMessage(hwnd, MSG_FONTCHANGED, 0, 0);
    return old;
}

HCURSOR GetWindowCursor(HWND hwnd) { return IsUsableWindow(hwnd) ? hwnd->Cursor : nullptr; }

// A main window's cursor is changed by the desktop, whose answer is returned; a control's is just
// swapped in its record.
HCURSOR SetWindowCursor(HWND hwnd, HCURSOR cursor) {
    if (!IsUsableWindow(hwnd)) return nullptr;
    if (hwnd->WinType == WINDOW_TYPE_MAIN)
        return reinterpret_cast<HCURSOR>(SendMessage(__gui_hwnd_desktop, MSG_DT_SETCURSOR,
                                                     reinterpret_cast<WPARAM>(hwnd),
                                                     reinterpret_cast<LPARAM>(cursor)));
    if (hwnd->WinType != WINDOW_TYPE_CONTROL) return nullptr;
    HCURSOR old = hwnd->Cursor;
    hwnd->Cursor = cursor;
    return old;
}

uint32_t GetWindowStyle(HWND hwnd) { return IsUsableWindow(hwnd) ? hwnd->Style : 0; }
uint32_t GetWindowExStyle(HWND hwnd) { return IsUsableWindow(hwnd) ? hwnd->ExStyle : 0; }

namespace {

// The member pointer picks Style or ExStyle. With a field of 5 and bits of 6, setting gives 7 and
// clearing gives 1. Nothing is repainted and no region is rebuilt, so flipping STYLE_VISIBLE here
// does not show or hide a window as the z-order calls do.
BOOL ChangeBits(HWND hwnd, uint32_t WindowRecord::*field, uint32_t bits, bool set) {
    if (!IsUsableWindow(hwnd)) return FALSE;
    if (set)
        hwnd->*field |= bits;
    else
        hwnd->*field &= ~bits;
    return TRUE;
}

// A result of 0 may be the old value or a refused handle.
DWORD_PTR SwapData(HWND hwnd, DWORD_PTR WindowRecord::*field, DWORD_PTR data) {
    if (!IsUsableWindow(hwnd)) return 0;
    DWORD_PTR old = hwnd->*field;
    hwnd->*field = data;
    return old;
}

DWORD_PTR ReadData(HWND hwnd, DWORD_PTR WindowRecord::*field) {
    return IsUsableWindow(hwnd) ? hwnd->*field : 0;
}

}  // namespace

BOOL IncludeWindowStyle(HWND hwnd, uint32_t bits) { return ChangeBits(hwnd, &WindowRecord::Style, bits, true); }
BOOL ExcludeWindowStyle(HWND hwnd, uint32_t bits) { return ChangeBits(hwnd, &WindowRecord::Style, bits, false); }
BOOL IncludeWindowExStyle(HWND hwnd, uint32_t bits) { return ChangeBits(hwnd, &WindowRecord::ExStyle, bits, true); }
BOOL ExcludeWindowExStyle(HWND hwnd, uint32_t bits) { return ChangeBits(hwnd, &WindowRecord::ExStyle, bits, false); }

// Replaces the whole word, so flags missing from bits are lost, including EXSTYLE_TOPMOST, by
// which the z-order code chooses a list. Use IncludeWindowExStyle to add a flag.
BOOL SetWindowExStyle(HWND hwnd, uint32_t bits) {
    if (!IsUsableWindow(hwnd)) return FALSE;
    if (hwnd->WinType != WINDOW_TYPE_MAIN && hwnd->WinType != WINDOW_TYPE_CONTROL) return FALSE;
    hwnd->ExStyle = bits;
    return TRUE;
}

DWORD_PTR GetWindowAdditionalData(HWND hwnd) { return ReadData(hwnd, &WindowRecord::AddData); }
DWORD_PTR GetWindowAdditionalData2(HWND hwnd) { return ReadData(hwnd, &WindowRecord::AddData2); }
DWORD_PTR GetWindowAdditionalData3(HWND hwnd) { return ReadData(hwnd, &WindowRecord::AddData3); }
DWORD_PTR SetWindowAdditionalData(HWND hwnd, DWORD_PTR d) { return SwapData(hwnd, &WindowRecord::AddData, d); }
DWORD_PTR SetWindowAdditionalData2(HWND hwnd, DWORD_PTR d) { return SwapData(hwnd, &WindowRecord::AddData2, d); }
DWORD_PTR SetWindowAdditionalData3(HWND hwnd, DWORD_PTR d) { return SwapData(hwnd, &WindowRecord::AddData3, d); }

DWORD_PTR GetWindowClassAdditionalData(HWND hwnd) {
    if (!IsControl(hwnd) || !ControlOf(hwnd)->ClassInfo) return 0;
    return ControlOf(hwnd)->ClassInfo->addData;
}

// The value lives in the class, so a change shows in every control that shares this ClassInfo.
DWORD_PTR SetWindowClassAdditionalData(HWND hwnd, DWORD_PTR data) {
    if (!IsControl(hwnd) || !ControlOf(hwnd)->ClassInfo) return 0;
    DWORD_PTR old = ControlOf(hwnd)->ClassInfo->addData;
    ControlOf(hwnd)->ClassInfo->addData = data;
    return old;
}

WNDPROC GetWindowCallbackProc(HWND hwnd) { return IsUsableWindow(hwnd) ? hwnd->WinProc : nullptr; }

// A null proc changes nothing and just returns the current procedure.
WNDPROC SetWindowCallbackProc(HWND hwnd, WNDPROC proc) {
    if (!IsUsableWindow(hwnd)) return nullptr;
    WNDPROC old = hwnd->WinProc;
    if (proc) hwnd->WinProc = proc;
    return old;
}

// The pointer is the record's own string, not a copy; for a control, the next SetWindowCaption
// frees it.
const char* GetWindowCaption(HWND hwnd) { return IsUsableWindow(hwnd) ? hwnd->Caption : nullptr; }

// A main window takes the text through MSG_SETTEXT. A control's caption is replaced in the record
// with no message, by a copy that the record owns; null text leaves it without a caption.
BOOL SetWindowCaption(HWND hwnd, const char* text) {
    if (!IsUsableWindow(hwnd)) return FALSE;
    if (hwnd->WinType == WINDOW_TYPE_MAIN) return SetWindowText(hwnd, text);
    if (hwnd->WinType != WINDOW_TYPE_CONTROL) return FALSE;
    FreeFixStr(hwnd->Caption);
    hwnd->Caption = text ? FixStrDup(text) : nullptr;
    return TRUE;
}

// -1 marks a refused handle, which keeps it distinct from an empty text of length 0.
int GetWindowTextLength(HWND hwnd) {
    if (!IsUsableWindow(hwnd)) return -1;
    return static_cast<int>(SendMessage(hwnd, MSG_GETTEXTLENGTH, 0, 0));
}

int GetWindowText(HWND hwnd, char* buffer, int length) {
    if (!IsUsableWindow(hwnd)) return -1;
    return static_cast<int>(SendMessage(hwnd, MSG_GETTEXT, static_cast<WPARAM>(length),
                                        reinterpret_cast<LPARAM>(buffer)));
}

// A window answers MSG_SETTEXT with 0 for success, hence the inverted test.
BOOL SetWindowText(HWND hwnd, const char* text) {
    if (!IsUsableWindow(hwnd)) return FALSE;
    return SendMessage(hwnd, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) == 0 ? TRUE : FALSE;
}
