// Windows family, windows: fixed-size strings, window records and the window
// tree, main windows, controls and window classes.
#pragma once

#include <pthread.h>
#include <cstdio>

#include "common.h"
#include "gdi.h"
#include "window_messages.h"

// ---- Fixed-size strings ----------------------------------------------------
// Short strings come from one block of power-of-two slots (4 to 2048 bytes);
// longer ones, or those whose slot size has no free slot, from the general
// heap, as do all strings before InitFixStr. Any thread may allocate and
// free them.

// A buffer for `length` characters and the terminator, content undefined;
// the shared empty string for 0; NULL for a negative length or no memory.
char* FixStrAlloc(int length);
// A fixed-size copy of `str`; NULL for NULL or no memory.
char* FixStrDup(const char* str);
// Gives a string back. NULL and any string whose first byte is 0 (the shared
// empty string among them) are left alone.
void FreeFixStr(char* str);
// Allocates the block; TRUE, or FALSE when there is no memory for it.
BOOL InitFixStr();
// Frees the block; strings taken from it must not be used afterwards.
void TermFixStr();

// ---- Window records and the window tree ------------------------------------
// Every window (main window, control, the desktop) is one record; a handle is
// the record's address. Which handles are live is kept in a table of their
// own (with a generation per registration), so a handle is tested without
// reading through it: a destroyed window's memory is never read to decide.

struct LogFont;
struct MessageQueue;
struct ThreadInfo;
struct CaretInfo;
struct ControlClassInfo;
struct MenuRecord;
struct AccelTable;
typedef MenuRecord* HMENU;
typedef AccelTable* HACCEL;

// Notification callback of a control: (control, its ID, code, add data).
typedef void (*NOTIFPROC)(HWND hwnd, int id, int code, DWORD_PTR addData);

inline constexpr uint32_t STYLE_VISIBLE = 0x08000000;
inline constexpr uint32_t STYLE_DISABLED = 0x04000000;
inline constexpr uint32_t STYLE_CAPTION = 0x20000000;
inline constexpr uint32_t STYLE_CHILD = 0x40000000;
inline constexpr uint32_t STYLE_BORDER = 0x00400000;
inline constexpr uint32_t STYLE_THICKFRAME = 0x00200000;
inline constexpr uint32_t STYLE_THINFRAME = 0x00100000;
inline constexpr uint32_t STYLE_NOFRAMEHIT = 0x00800000;
inline constexpr uint32_t STYLE_VSCROLL = 0x00080000;
inline constexpr uint32_t STYLE_HSCROLL = 0x00040000;
inline constexpr uint32_t STYLE_CAPBOX1 = 0x00010000;
inline constexpr uint32_t STYLE_TABSTOP = 0x00010000;
inline constexpr uint32_t STYLE_CAPBOX2 = 0x00020000;
inline constexpr uint32_t STYLE_CAPBOX1ALT = 0x01000000;
// The style of the system's message boxes.
inline constexpr uint32_t STYLE_MSGBOX = 0x80000000;

inline constexpr uint32_t EXSTYLE_PRIVATEDC = 0x00000002;
// A main window whose keys are the front panel's own (the live view,
// playback, PTZ control): the recorder's digit keys are keys there, never
// typed into a field of it.
inline constexpr uint32_t EXSTYLE_PANELKEYS = 0x00000004;
inline constexpr uint32_t EXSTYLE_TOPMOST = 0x00000008;
inline constexpr uint32_t EXSTYLE_TRANSPARENT = 0x00000020;
inline constexpr uint32_t EXSTYLE_FULLSCREEN = 0x00000040;
inline constexpr uint32_t EXSTYLE_NOINPUTHELPERS = 0x00000080;
inline constexpr uint32_t EXSTYLE_MAINFONT = 0x00000100;
inline constexpr uint32_t EXSTYLE_EXTRAFONT1 = 0x00000200;
inline constexpr uint32_t EXSTYLE_NOSETCURSOR = 0x00000800;
inline constexpr uint32_t EXSTYLE_EXTRAFONT2 = 0x00008000;
inline constexpr uint32_t EXSTYLE_MODALDISABLED = 0x01000000;
inline constexpr uint32_t EXSTYLE_NOCLOSEBOX = 0x20000000;
inline constexpr uint32_t EXSTYLE_CTRLLAYER = 0x40000000;

enum : int16_t {
    WINDOW_TYPE_MAIN = 0x11,
    WINDOW_TYPE_CONTROL = 0x12,
    WINDOW_TYPE_DESKTOP = 0x13,
};
// DataType: the leading word of every handle record.
inline constexpr int16_t WINDOW_DATA_LIVE = 1;
inline constexpr int16_t WINDOW_DATA_DESTROYED = 0xF1;  // main window awaiting its clean-up

// A window's invalid area; a non-zero lock count makes invalidation skip it.
struct InvalidRegionInfo {
    pthread_mutex_t lock;
    ClipRegion rgn;
    int32_t lockCount;
    // A paint that found no DC: the window waits for the refresh step of
    // another epoch before the paint search finds it again.
    int32_t deferred;
    uint32_t deferEpoch;
    // Set by BeginPaint when it takes the region: what is invalid after
    // that was invalidated while the window painted, and waits for its next
    // paint (the default MSG_PAINT empties only a region nobody painted).
    int32_t taken;
};

// Scroll-bar status bits.
inline constexpr uint8_t SBS_DISABLED = 0x01;
inline constexpr uint8_t SBS_HIDDEN = 0x02;

struct ScrollBarInfo {
    int32_t minPos;
    int32_t maxPos;
    int32_t curPos;
    int32_t pageStep;
    int32_t barStart;  // thumb offset from the end of the first arrow, pixels
    int32_t barLen;    // thumb length, pixels
    uint8_t status;    // SBS_
};

// One node of a window's element-override list (circular, around a sentinel
// that carries no item).
struct WindowElementAttr {
    WindowElementAttr* next;
    WindowElementAttr* prev;
    uint16_t item;   // WE_ITEM_
    uint16_t index;
    uint32_t value;
};
enum : uint16_t { WE_ITEM_METRICS = 1, WE_ITEM_COLOR = 2 };
inline constexpr int WE_METRICS_COUNT = 31;  // [mainwinmetrics] minwidth .. defbarlen
inline constexpr int WE_COLORS_COUNT = 43;   // [windowelementcolors] bkc_caption_normal .. bkc_tip
// The system's window metrics and element colours (WinMainMetrics,
// WinElementColors) are the configuration's tables, declared in config.h.

// A z-order list node: one per main window and per layered control.
struct ZOrderNode {
    HWND hwnd;
    ZOrderNode* next;  // the next lower node
};

struct ZOrderInfo {
    int32_t count;
    HWND desktop;
    ZOrderNode* top;
};

// The part common to every window.
struct WindowRecord {
    int16_t DataType;  // WINDOW_DATA_
    int16_t WinType;   // WINDOW_TYPE_
    ::Rect Rect;       // screen coordinates for main windows, else the parent's client's
    ::Rect Client;     // same coordinates as Rect
    uint32_t Style;
    uint32_t ExStyle;
    Pixel BkColor;
    HMENU Menu;
    HACCEL Accel;
    HCURSOR Cursor;
    HICON Icon;
    HMENU SysMenu;
    LogFont* Font;
    HDC PrivCDC;  // private client DC (EXSTYLE_PRIVATEDC) or 0
    InvalidRegionInfo InvRgn;
    GlobalClipInfo* GlobalClip;  // the visible region the window draws through
    ZOrderNode* ZNode;
    CaretInfo* Caret;
    DWORD_PTR AddData;
    DWORD_PTR AddData2;
    DWORD_PTR AddData3;
    WNDPROC WinProc;
    char* Caption;  // fixed-size string
    int32_t ID;
    ScrollBarInfo VScroll;
    ScrollBarInfo HScroll;
    HWND MainWin;  // itself for a main window
    HWND Parent;   // NULL for main windows
    HWND FirstChild;
    HWND ActiveChild;
    HWND HoverChild;
    HWND LayerChild;
    NOTIFPROC NotifCallback;
    WindowElementAttr* ElementAttrs;
};

struct MainWindowRecord : WindowRecord {
    HWND Hosting;  // NULL: the desktop
    HWND FirstHosted;
    HWND NextHosted;
    MessageQueue* MsgQueue;
    GlobalClipInfo ClipInfo;
    pthread_t OwnerThread;
    ThreadInfo* ThreadRec;
    uint32_t Dirty;
    uint32_t RefreshPending;
    int32_t MenuSlot;  // -1 none
    // 1 from the start of the window's destruction: it begins once, and a
    // close handled meanwhile (by what the destruction itself sends) finds
    // it begun.
    int32_t Destroying;
};

struct ControlRecord : WindowRecord {
    HWND Next;
    HWND Prev;
    ControlClassInfo* ClassInfo;
};

// The main-window form of a record whose WinType is main or desktop.
inline MainWindowRecord* MainWindowOf(HWND hwnd) { return static_cast<MainWindowRecord*>(hwnd); }
inline ControlRecord* ControlOf(HWND hwnd) { return static_cast<ControlRecord*>(hwnd); }

// The desktop window: a window DC of it counts as visible and covers g_rcScr.
extern HWND __gui_hwnd_desktop;
// {0, 0, screen width, screen height}.
extern Rect g_rcScr;
// The desktop's visible region.
extern GlobalClipInfo g_desktopClipInfo;

// Validity and kind (no messages).
BOOL IsWindow(HWND hwnd);
BOOL IsMainWindow(HWND hwnd);
BOOL IsControl(HWND hwnd);
BOOL IsDialog(HWND hwnd);
HWND GetMainWindowFromHandle(HWND hwnd);
HWND GetMainWindowOf(HWND hwnd);
HWND GetMainWindowHandle(HWND hwnd);
HWND GetParent(HWND hwnd);
const char* GetClassName(HWND hwnd);

// The trees.
HWND GetHosting(HWND hwnd);
HWND GetFirstHosted(HWND hwnd);
HWND GetNextHosted(HWND host, HWND hosted);
HWND GetNextChild(HWND hwnd, HWND child);
HWND GetNextMainWindow(HWND hwnd);

// Focus, activation and capture.
HWND SetFocusChild(HWND hwnd);
HWND GetFocusChild(HWND hwnd);
HWND SetNullFocus(HWND hwnd);
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow(void);
HWND SetCapture(HWND hwnd);
HWND GetCapture(void);
HWND ReleaseCapture(void);

// Attributes.
Pixel GetWindowBkColor(HWND hwnd);
Pixel SetWindowBkColor(HWND hwnd, Pixel pixel);
Pixel SetControlBkColor(HWND hwnd, Pixel pixel);
LogFont* GetWindowFont(HWND hwnd);
LogFont* SetWindowFont(HWND hwnd, LogFont* font);
HCURSOR GetWindowCursor(HWND hwnd);
HCURSOR SetWindowCursor(HWND hwnd, HCURSOR cursor);
uint32_t GetWindowStyle(HWND hwnd);
uint32_t GetWindowExStyle(HWND hwnd);
BOOL IncludeWindowStyle(HWND hwnd, uint32_t bits);
BOOL ExcludeWindowStyle(HWND hwnd, uint32_t bits);
BOOL IncludeWindowExStyle(HWND hwnd, uint32_t bits);
BOOL ExcludeWindowExStyle(HWND hwnd, uint32_t bits);
BOOL SetWindowExStyle(HWND hwnd, uint32_t bits);
DWORD_PTR GetWindowAdditionalData(HWND hwnd);
DWORD_PTR SetWindowAdditionalData(HWND hwnd, DWORD_PTR data);
DWORD_PTR GetWindowAdditionalData2(HWND hwnd);
DWORD_PTR SetWindowAdditionalData2(HWND hwnd, DWORD_PTR data);
DWORD_PTR GetWindowAdditionalData3(HWND hwnd);
DWORD_PTR SetWindowAdditionalData3(HWND hwnd, DWORD_PTR data);
DWORD_PTR GetWindowClassAdditionalData(HWND hwnd);
DWORD_PTR SetWindowClassAdditionalData(HWND hwnd, DWORD_PTR data);
WNDPROC GetWindowCallbackProc(HWND hwnd);
WNDPROC SetWindowCallbackProc(HWND hwnd, WNDPROC proc);
const char* GetWindowCaption(HWND hwnd);
BOOL SetWindowCaption(HWND hwnd, const char* text);
int GetWindowTextLength(HWND hwnd);
int GetWindowText(HWND hwnd, char* buffer, int length);
BOOL SetWindowText(HWND hwnd, const char* text);

// Element overrides: metrics by [mainwinmetrics] position, colours by
// [windowelementcolors] position. Indexes outside the tables (negative ones
// too) are refused.
int GetWindowElementMetricsEx(HWND hwnd, int index);
int SetWindowElementMetricsEx(HWND hwnd, int index, int value);
Pixel GetWindowElementColorEx(HWND hwnd, int index);
Pixel SetWindowElementColorEx(HWND hwnd, int index, Pixel value);

// Prints the record as text lines; the result of the last print.
int DumpWindow(FILE* stream, HWND hwnd);

// The live-handle table. Creation registers a record (a new generation each
// time), destruction marks it destroyed, the final free removes it. Records
// made outside the window manager (tests) register themselves the same way.
enum : int {
    WINDOW_HANDLE_UNKNOWN = 0,
    WINDOW_HANDLE_LIVE = 1,
    WINDOW_HANDLE_DESTROYED = 2,
};
// The generation given to this registration; 0 when no memory.
uint32_t RegisterWindowHandle(HWND hwnd);
void MarkWindowHandleDestroyed(HWND hwnd);
// Returns once no thread can still be using the record through a lookup it
// made before (see WindowUseSection): the caller may free it then.
void UnregisterWindowHandle(HWND hwnd);
int GetWindowHandleState(HWND hwnd);
// The generation of a registered handle, 0 otherwise: a handle kept across
// time is the same window only while its generation is unchanged.
uint32_t GetWindowGeneration(HWND hwnd);
// The desktop or a registered live record.
BOOL IsLiveWindowHandle(HWND hwnd);
// Live, or a destroyed main window not yet cleaned up.
BOOL IsKnownWindowHandle(HWND hwnd);
// WINDOW_DATA_LIVE or WINDOW_DATA_DESTROYED by the table, else 0 (also for 0
// and HWND_INVALID).
int GetWindowDataType(HWND hwnd);
// The window's GlobalClip (a control without EXSTYLE_CTRLLAYER shares its
// main window's); NULL for a handle that is not live.
GlobalClipInfo* GetWindowClipInfo(HWND hwnd);
// 1 while a popup menu is tracked, else 0.
int IsMenuPopup();

// ---- Main windows -------------------------------------------------------------

struct MainWindowCreateInfo {
    uint32_t Style;
    uint32_t ExStyle;
    const char* Caption;  // copied; must not be NULL
    HMENU Menu;
    HCURSOR Cursor;
    HICON Icon;
    HWND Hosting;  // NULL or the desktop: none; any live window stands for its main window
    WNDPROC WinProc;
    int32_t Left, Top, Right, Bottom;  // screen coordinates; the adjusted rectangle comes back
    Pixel BkColor;
    DWORD_PTR AddData;
};

// The new window, or HWND_INVALID with nothing left allocated.
HWND CreateMainWindow(MainWindowCreateInfo* info);
// 1 destroyed (the record waits for MainWindowThreadCleanup); 0 for a handle
// that is not a main window, a full-screen window or a refused MSG_DESTROY.
BOOL DestroyMainWindow(HWND hwnd);
// A full-screen window stays for the whole run: its owner ends it at the
// program's stop, after its loop, as DestroyMainWindow ends other windows (1,
// the record then waits for MainWindowThreadCleanup). 0 for a handle that is
// not a full-screen main window or a refused MSG_DESTROY.
BOOL DestroyFullScreenWindow(HWND hwnd);
void MainWindowThreadCleanup(HWND hwnd);
// The answer to MSG_PAINT; nothing for the desktop or a bad handle.
LRESULT UpdateWindow(HWND hwnd, BOOL erase);
// Without attributes the thread is joinable with the default stack size.
int CreateThreadForMainWindow(pthread_t* thread, pthread_attr_t* attr,
                              void* (*start)(void*), void* arg);
// Joins the thread that owns the main window; -1 for anything else.
int WaitMainWindowClose(HWND hwnd, void** result);

// ---- Controls and window classes -------------------------------------------
// A control is a child window of a registered class. Creation and
// destruction run on the caller's thread; the class registry, the hooks and
// the input-method registration are reached through the desktop.

struct ControlClassDesc;

// The control's handle; HWND_INVALID when the parent has no main window, the
// class is not registered, memory runs out, or the control or the desktop
// refuses it (nothing allocated is left behind). Coordinates are made even.
HWND CreateWindowEx(const char* className, const char* caption, uint32_t style, uint32_t exStyle,
                    int id, int x, int y, int w, int h, HWND parent, DWORD_PTR addData);
// 1 destroyed and freed; 0 for a handle that is not a control, a refused
// MSG_DESTROY or a desktop that could not unlink it. The parent's area is
// not invalidated.
BOOL DestroyWindow(HWND hwnd);
// Destroys every child control of a window, children first.
void DestroyAllControls(HWND hwnd);
BOOL RegisterWindowClass(const ControlClassDesc* desc);
BOOL UnregisterWindowClass(const char* name);
// Fills the fields desc->mask chooses from the class named in desc.
BOOL GetWindowClassInfo(ControlClassDesc* desc);
BOOL SetWindowClassInfo(const ControlClassDesc* desc);
// The previous callback; NULL for the desktop or a handle that is not live.
NOTIFPROC SetNotificationCallback(HWND hwnd, NOTIFPROC callback);
NOTIFPROC GetNotificationCallback(HWND hwnd);
// The desktop's answers (negative when another input-method window is
// registered, or none is).
int RegisterIMEWindow(HWND hwnd);
int UnregisterIMEWindow(HWND hwnd);
int GetIMEStatus(int item);
int SetIMEStatus(int item, int value);
