// Controls family: control classes and the controls themselves.
#pragma once

#include "common.h"

// The handle itself when it is a control (window type 18), else NULL.
HWND GetControlFromHandle(HWND hwnd);

// ---- Control classes: the class record -------------------------------------
// What the window manager reads of a registered class; the registry itself
// keeps these records.

struct Cursor;
typedef LRESULT (*WNDPROC)(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

inline constexpr int MAXLEN_CLASSNAME = 15;

struct ControlClassInfo {
    char name[MAXLEN_CLASSNAME + 1];  // upper-cased
    uint32_t style;
    uint32_t exStyle;
    Cursor* cursor;
    Pixel bkColor;
    WNDPROC proc;
    DWORD_PTR addData;
    int32_t useCount;  // live controls of the class
    ControlClassInfo* next;
};

// The caller's description of a class; mask chooses the fields read or
// written.
struct ControlClassDesc {
    const char* name;
    uint32_t mask;
    uint32_t style;
    uint32_t exStyle;
    Cursor* cursor;
    Pixel bkColor;
    WNDPROC proc;
    DWORD_PTR addData;
};

// Mask bits of ControlClassDesc.
inline constexpr uint32_t CCI_MASK_STYLE = 0x01;  // style and ex-style
inline constexpr uint32_t CCI_MASK_CURSOR = 0x02;
inline constexpr uint32_t CCI_MASK_BKCOLOR = 0x04;
inline constexpr uint32_t CCI_MASK_PROC = 0x08;
inline constexpr uint32_t CCI_MASK_ADDDATA = 0x10;
// CopyControlClassInfo: CCI_GET copies from the record into the
// description, any other value the other way.
inline constexpr int CCI_GET = 1;
inline constexpr int CCI_SET = 2;

// Registry results.
inline constexpr int ERR_CLASS_NAME = -8;       // bad name, taken, unknown or in use
inline constexpr int ERR_CLASS_NAME_LONG = -9;  // more than MAXLEN_CLASSNAME characters
inline constexpr int ERR_CLASS_NO_MEMORY = -10;

// ---- Control classes: the registry -----------------------------------------
// Names are case-insensitive (stored upper-cased), begin with a letter and
// have at most 15 characters; a longer name is refused by every operation.
// Served on the desktop thread (the desktop's class messages), or before it
// starts and after it ends.

// 0; ERR_CLASS_NAME, ERR_CLASS_NAME_LONG or ERR_CLASS_NO_MEMORY. Takes all
// value fields whatever the mask.
int AddNewControlClass(const ControlClassDesc* desc);
// 0 removed; ERR_CLASS_NAME when unknown or while controls of it live.
int DeleteControlClass(const char* name);
ControlClassInfo* FindControlClass(const char* name);
// The masked fields of the class named in desc; 0, or ERR_CLASS_NAME.
int CopyControlClassInfo(ControlClassDesc* desc, int op);
int GetClassAdditionalDataByName(const char* name, DWORD_PTR* out);
int SetClassAdditionalDataByName(const char* name, DWORD_PTR value);
// Every chain to the standard output.
void DumpControlClasses();
// Registers the built-in classes in their order, stopping at the first
// failure; 1 when all succeed.
int InitControlClasses();
void TerminateControlClasses();
// The application's extension classes "monthcalendar" and "ListView",
// registered on the first call and removed on the matching last terminate;
// 1, or 0 when a registration failed.
int InitExtendedControls();
void TerminateExtendedControls();

// ---- Control helpers: notifications, frames, erasing, pages ---------------
// Drawn in the window element colours: a window's own override where the
// helper takes the window's colour, else the system's. Coordinates are the
// DC's; lines and outlines include both end points.

struct Bitmap;

// With a notification callback: callback(hwnd, id, code, addData) and
// nothing else. Otherwise MSG_COMMAND to the parent through
// SendNotifyMessage, wParam (code & 0xFFFF) << 16 | (id & 0xFFFF), lParam
// the control; addData reaches only the callback.
void NotifyParentEx(HWND hwnd, int id, int code, DWORD_PTR addData);

// Frame flags: the low four bits choose the form (0 raised, else sunken;
// Draw3DControlFrameEx draws sunken only for 1); FRAME_FILL fills the inside
// with the fill pixel.
inline constexpr uint32_t FRAME_SUNKEN = 0x1;
inline constexpr uint32_t FRAME_FILL = 0x10;

void Draw3DThickFrameEx(HDC hdc, HWND hwnd, int left, int top, int right, int bottom, uint32_t flags,
                        Pixel fillPixel);
void Draw3DThinFrameEx(HDC hdc, HWND hwnd, int left, int top, int right, int bottom, uint32_t flags,
                       Pixel fillPixel);
void Draw3DBorderEx(HDC hdc, HWND hwnd, int left, int top, int right, int bottom);
void DisabledTextOutEx(HDC hdc, HWND hwnd, int x, int y, const char* text);
// The corners may come in any order.
void Draw3DControlFrameEx(HDC hdc, HWND hwnd, int x0, int y0, int x1, int y1, uint32_t flags,
                          Pixel fillPixel);
// Cut corners of `corner` pixels when corner is 1 or more.
void DrawFlatControlFrameEx(HDC hdc, HWND hwnd, int x0, int y0, int x1, int y1, int corner,
                            uint32_t flags, Pixel fillPixel);
// Stretches a skin of three equal parts (left, repeated middle, right; or
// top, middle, bottom) over rc, centred across it. A skin with parts under
// one pixel draws nothing.
void DrawBoxFromBitmap(HDC hdc, const Rect* rc, const Bitmap* bitmap, BOOL horizontal, BOOL clip);

// Background erasers for MSG_ERASEBKGND (hdc 0: a client DC of their own;
// clipRect NULL: the whole client area). Nothing for a transparent control.
// All return 0.
int EraseBkgndSolid(HWND hwnd, HDC hdc, const Rect* clipRect);
int EraseBkgndTwoTone(HWND hwnd, HDC hdc, const Rect* clipRect);
int EraseBkgndTwoToneCaret(HWND hwnd, HDC hdc, const Rect* clipRect);
int EraseBkgndTwoTone3D(HWND hwnd, HDC hdc, const Rect* clipRect);

// The default procedure of property-sheet pages: key navigation, Esc as
// ID_CANCEL, Enter to the default push button, the separator line.
LRESULT DefaultPageProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// The same for the container control, without the separator; Esc with no
// focus child goes on to the default procedure.
LRESULT DefaultContainerDlgProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Button control ----------------------------------------------------------
// Kinds (style & 0xF) and style bits of "button".
inline constexpr uint32_t BS_PUSHBUTTON = 0;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 1;
inline constexpr uint32_t BS_CHECKBOX = 2;
inline constexpr uint32_t BS_AUTOCHECKBOX = 3;
inline constexpr uint32_t BS_RADIOBUTTON = 4;
inline constexpr uint32_t BS_3STATE = 5;
inline constexpr uint32_t BS_AUTO3STATE = 6;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 9;
inline constexpr uint32_t BS_CAPTIONBITMAP = 10;
inline constexpr uint32_t BS_ONOFF = 12;
inline constexpr uint32_t BS_ARROW = 13;
inline constexpr uint32_t BS_TYPEMASK = 0xF;
inline constexpr uint32_t BS_LEFTTEXT = 0x20;
inline constexpr uint32_t BS_BITMAP = 0x80;
inline constexpr uint32_t BS_ALIGNMASK = 0xF00;
inline constexpr uint32_t BS_PUSHLIKE = 0x1000;
inline constexpr uint32_t BS_MULTILINE = 0x2000;
inline constexpr uint32_t BS_NOTIFY = 0x4000;
inline constexpr uint32_t BS_REALSIZE = 0x20000;

inline constexpr uint32_t BST_UNCHECKED = 0x00;
inline constexpr uint32_t BST_CHECKED = 0x01;
inline constexpr uint32_t BST_INDETERMINATE = 0x02;
inline constexpr uint32_t BST_PUSHED = 0x04;
inline constexpr uint32_t BST_FOCUS = 0x08;
inline constexpr uint32_t BST_HOVER = 0x10;

// BM_GETCHECK and BM_SETCHECK are the dialog manager's (window.h).
inline constexpr int BM_GETSTATE = 0xF0F2;
inline constexpr int BM_SETSTATE = 0xF0F3;
inline constexpr int BM_SETSTYLE = 0xF0F4;
inline constexpr int BM_CLICK = 0xF0F5;
inline constexpr int BM_GETIMAGE = 0xF0F6;
inline constexpr int BM_SETIMAGE = 0xF0F7;

inline constexpr int BN_CLICKED = 0;
inline constexpr int BN_PUSHED = 2;
inline constexpr int BN_UNPUSHED = 3;
inline constexpr int BN_DBLCLK = 5;
inline constexpr int BN_SETFOCUS = 6;
inline constexpr int BN_KILLFOCUS = 7;

LRESULT ButtonControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Static control ------------------------------------------------------------
inline constexpr uint32_t SS_LEFT = 0;
inline constexpr uint32_t SS_CENTER = 1;
inline constexpr uint32_t SS_RIGHT = 2;
inline constexpr uint32_t SS_ICON = 3;
inline constexpr uint32_t SS_BLACKRECT = 4;
inline constexpr uint32_t SS_LIGHTFRAME = 5;
inline constexpr uint32_t SS_WHITERECT = 6;
inline constexpr uint32_t SS_BLACKFRAME = 7;
inline constexpr uint32_t SS_GRAYFRAME = 8;
inline constexpr uint32_t SS_WHITEFRAME = 9;
inline constexpr uint32_t SS_GROUPBOX = 10;
inline constexpr uint32_t SS_SIMPLE = 11;
inline constexpr uint32_t SS_LEFTNOWORDWRAP = 12;
inline constexpr uint32_t SS_BITMAP = 14;
inline constexpr uint32_t SS_TYPEMASK = 0xF;
inline constexpr uint32_t SS_NOPREFIX = 0x80;
inline constexpr uint32_t SS_NOTIFY = 0x100;
inline constexpr uint32_t SS_CENTERIMAGE = 0x200;
inline constexpr uint32_t SS_REALSIZEIMAGE = 0x800;

inline constexpr int STM_SETIMAGE = 0xF172;
inline constexpr int STM_GETIMAGE = 0xF173;
inline constexpr int STN_DBLCLK = 1;
inline constexpr int STN_CLICKED = 4;

LRESULT StaticControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Edit control ----------------------------------------------------------------
inline constexpr uint32_t ES_UPPERCASE = 0x08;
inline constexpr uint32_t ES_LOWERCASE = 0x10;
inline constexpr uint32_t ES_PASSWORD = 0x20;
inline constexpr uint32_t ES_READONLY = 0x800;

inline constexpr int EM_GETCARETPOS = 0xF0B9;
inline constexpr int EM_SETCARETPOS = 0xF0BA;
inline constexpr int EM_LIMITTEXT = 0xF0C5;
inline constexpr int EM_SETPASSWORDCHAR = 0xF0CC;
inline constexpr int EM_SETREADONLY = 0xF0CF;
inline constexpr int EM_GETPASSWORDCHAR = 0xF0D2;

inline constexpr int EN_CLICKED = 1;
inline constexpr int EN_DBLCLK = 2;
inline constexpr int EN_SETFOCUS = 0x100;
inline constexpr int EN_KILLFOCUS = 0x200;
inline constexpr int EN_CHANGE = 0x300;
inline constexpr int EN_MAXTEXT = 0x501;
inline constexpr int EN_ENTER = 0x700;

// The edit buffer's size in bytes.
inline constexpr int EDIT_BUFFER_SIZE = 512;

LRESULT EditControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
