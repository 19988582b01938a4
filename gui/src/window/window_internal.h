// What the window manager's modules share beyond the exported interface:
// the element-override list, the z-order lists and visible regions, the
// desktop's window-management handlers and the neighbours they call.
#pragma once

#include <vector>

#include "gdi.h"
#include "config.h"
#include "engine_port.h"
#include "window.h"
#include "window/message_queue.h"

// ---- Element overrides (window_element.cpp) ----
int FindElementAttr(HWND hwnd, uint16_t item, uint16_t index, uint32_t* value);
int SetElementAttr(HWND hwnd, uint16_t item, uint16_t index, uint32_t value, uint32_t* old);
int FreeElementAttrs(HWND hwnd);

// ---- Windows left at the stop (window_handle.cpp, main_window.cpp,
// control_window.cpp) ----
// Every handle the table still holds, live or destroyed.
std::vector<HWND> RegisteredWindowHandles();
// The last steps of a control's destruction, which need no message: its
// handle leaves the table and the record and what it holds are freed.
void FreeControlRecord(HWND control);
// The main windows the stop found (live or destroyed, not cleaned up): each
// freed with its parts, its handle out of the table, its queue released.
void FreeMainWindowsLeftAtStop(const std::vector<HWND>& mains);
// The main windows the calling thread still has open, destroyed as a close
// destroys them (each told, so that its MSG_DESTROY frees what it owns) and
// cleaned up; a handle is judged when its turn comes, one may have gone with
// another. The stop's first step, while the desktop runs.
void DestroyMainWindowsOfThread();
// DestroyMainWindow (not for a full-screen window) that hands what the
// window had to successor: the activation, when the window has it and
// successor can take it, and with it the keys queued for the window (typed
// after whatever closes it), in their place among the input behind them. A
// modal dialog's end passes its host, enabled first, so that no key finds
// the dialog gone and its host still disabled.
BOOL DestroyMainWindowFor(HWND hwnd, HWND successor);

// ---- Z-order and visible regions (zorder.cpp) ----
extern ZOrderInfo g_topmostZOrder;
extern ZOrderInfo g_vgaZOrder;
extern ZOrderInfo g_cvbsZOrder;
// Guards the links and counts of the three lists against the lookups of
// other threads. Only the desktop thread changes the lists, and it walks
// them without the lock; it takes the lock only around a change. Nothing
// else is taken while it is held.
extern pthread_mutex_t g_zorderLock;

extern BlockDataHeap g_visibleRgnHeap;
extern BlockDataHeap g_invalidRgnHeap;

extern HWND g_vgaTopMenuWindow;
extern HWND g_cvbsTopMenuWindow;
extern HWND g_captureWindow;
// Set and cleared by the desktop as the helpers register; read by every
// thread without a lock.
extern std::atomic<HWND> g_imeWindow;
extern std::atomic<HWND> g_skbWindow;
// Raised and lowered by SetMsgBoxShowFlag, for a dialog of the application
// that stands for a box; GetMsgBoxShowFlag also counts the open boxes.
extern int g_msgBoxShown;

// One open popup of the tracked chain; desktop thread only once handed to
// the desktop. The creator fills the position, popup, bar, owner, flags and
// links; the layout and drawing fill the rest.
struct MenuItem;
struct MenuBar;
struct TrackingMenu {
    Rect rc;            // screen coordinates, even
    Rect upBox;         // all 0 while no up arrow is shown
    Rect downBox;       // all 0 while no down arrow is shown
    Rect itemArea;      // where the items are drawn
    Rect curItemRect;   // the item last found under the pointer
    MenuItem* firstVisible;
    MenuItem* menu;     // a popup head or the first item of a list
    MenuBar* menuBar;   // the bar that opened the chain, or NULL
    int32_t downArrow;  // 0/1
    int32_t upArrow;    // 0/1
    int32_t hiliteDropped;
    int32_t barIndex;   // -1 for TrackPopupMenu; read from the root only
    MenuItem* hilited;
    HWND owner;
    uint32_t flags;     // TPM_
    TrackingMenu* prev;  // parent
    TrackingMenu* next;  // child
    int32_t slot;        // menu slot index, -1 none
};
extern TrackingMenu* g_trackedPopupMenu;

// The list of the current output.
ZOrderInfo* CurrentZOrder();
bool IsCurrentOutputMain();

int InitDesktop();
int InitWndManagementInfo();
void TerminateDesktop();

void InitZOrderInfo(ZOrderInfo* info, HWND desktop);
void InsertZOrderNode(HWND hwnd, ZOrderNode* node);
// Into the given list (full-screen windows of the other output).
void InsertZOrderNodeInto(ZOrderInfo* list, ZOrderNode* node);
void RemoveZOrderNode(HWND hwnd);
void MoveToTopOfZOrder(HWND hwnd);
BOOL IsTopOfZOrder(HWND hwnd);
BOOL IsAboveInZOrder(HWND a, HWND b);
void AddHostedWindow(HWND host, HWND hwnd);
void RemoveHostedWindow(HWND host, HWND hwnd);
void LinkLayerToParents(HWND control, BOOL set);
void InitGlobalClipInfo(HWND hwnd);
void InitInvalidRegionInfo(HWND hwnd);

HWND GetMainWindowAtPoint(int x, int y);
HWND GetTopFullScreenWindow();
HWND GetOtherFullScreenWindow(int dispId);
// The application's full-screen window (the live view) serves both outputs:
// when the current output's list holds no full-screen window, the other
// list's first one moves to the bottom of the current list. The window
// moved, or NULL. Desktop thread (output switch).
HWND BringFullScreenWindowAlong();
HWND GetTopMessageBox();
void CloseTopMessageBox();
// The open modal dialogs (IsModalDialogOpen's) other than except.
int CountOpenModalDialogs(HWND except);
int IsInCurrentZOrder(HWND hwnd);

void LockClipInfo(HWND hwnd);
void UnlockClipInfo(HWND hwnd);
void ResetClipInfoToRect(HWND hwnd, const Rect* rc);
void SubtractRectFromAll(const Rect* rc);
void RecalcAllClipRegions();
void RecalcDesktopClipRegion(bool withPopups);
void LockAllClipInfos();
void UnlockAllClipInfos();

void ExcludeFromLowerWindows(HWND hwnd);
// Into the given list's lower windows (full-screen windows added to the
// other output's list).
void ExcludeFromLowerWindowsIn(ZOrderInfo* list, HWND hwnd);
void ClipShownWindow(HWND hwnd);
HWND RaiseMainWindow(HWND hwnd, int reason, LPARAM lParam);
HWND ActivateMainWindow(HWND hwnd);
// The window that takes the activation from one going away: preferred when
// it can take it (shown, enabled, no input helper), else the first that can
// in z-order.
HWND FirstActivatableWindow(HWND preferred = nullptr);
HWND NextVisibleMainWindow(HWND hwnd);
HWND HideMainWindow(HWND hwnd);
void UncoverWindowArea(HWND hwnd);
HWND GetCurrentActiveWindow();
void SetCurrentActiveWindow(HWND hwnd);
// The window whose client area stands for a full-screen window while the
// second output is current.
HWND PaintTargetOf(HWND hwnd);

enum { RAISE_MOUSE = 1, RAISE_ALTTAB = 2, RAISE_SHOWACTIVATE = 3, RAISE_LAYER = 4 };
inline constexpr int MSG_LAYERHIDDEN = 0x34;  // to the parent of a layered control hidden by a raise

// ---- The input method's mark (ime_window.cpp) ----
// The key-status bit of a key the input method passed on to its target
// field: while it is shown it takes the keys, and the field hands Tab and
// Enter on to its form as the keyboard would have.
inline constexpr LPARAM KS_FROM_IME = 0x200;

// ---- The focus chain (window_tree.cpp) ----
// A control's own part takes the focus inside it (a drop-down's field) as
// the control's MSG_SETFOCUS asks: on up the chain only while the control
// itself is on its main window's focus path. Focus notices are queued: one
// that arrives after the focus moved on (a sheet's pages are each shown as
// they are added, then the first again) must not pull the focus back to the
// control's hidden page, where the keys would then go.
void FocusControlPart(HWND part);

// ---- A form's keys (dialog.cpp): the default dialog and page procedures ----
// The field Tab moves the focus to from `from` (NULL: none yet), the one
// before it with previous (Shift+Tab): the next tab stop when the form marks
// any, else its next field (visible, enabled, not static), in reading order
// (by their places on the screen: row by row from the top, each row from the
// left), round from the last to the first; `from` when there is no other.
// A `from` of the form that is no field itself (a button greyed under the
// focus keeps it) is walked on from at its place.
HWND NextFormField(HWND form, HWND from, bool previous);
// The field an arrow across the focused control moves to: the next field in
// the same reading order for Down and Right, the one before it for Up and
// Left (previous), over every field whether or not the form marks tab stops;
// with `from` NULL the first field (the last with previous).
HWND NextFormFieldByArrow(HWND form, HWND from, bool previous);
// Whether an arrow key is the focused control's own by its dialog code
// (the arrows along a spin box, a list or a slider): it goes to the
// control; the other arrows move the focus through the form.
// The focused control's dialog code for an arrow the form is routing: the
// key goes in wParam, so that a control can take an arrow only while it has
// somewhere to go with it (a list's columns past its edge).
inline LRESULT ArrowDlgCode(HWND control, int key) {
    return control ? SendMessage(control, MSG_GETDLGCODE, static_cast<WPARAM>(key), 0) : 0;
}
inline bool ControlTakesArrow(LRESULT code, int key) {
    if (key == KEY_UP || key == KEY_DOWN) return (code & DLGC_WANTUPDOWN) != 0;
    if (key == KEY_LEFT || key == KEY_RIGHT) return (code & DLGC_WANTLEFTRIGHT) != 0;
    return false;
}
// Enter in the form's focused control: false unless that control is a field
// the user types into (it wants the soft keyboard) or a spin box
// (DLGC_SPINFIELD). Then the form's default button (MSG_DLG_GETDEFID) is
// pressed as a click presses it (MSG_COMMAND with its id) when it is shown
// and enabled; without one the focus moves on to the next field
// (FocusFormField).
bool EnterInFormField(HWND form, HWND focus);
// The focus moved to next by a key (Tab, Enter): the soft keyboard and the
// input method that served the field left behind go, as a click on another
// control sends them (else typing would go on into that field through the
// input method).
void FocusFormField(HWND next);

// ---- Window-management messages (desktop_wm.cpp) ----
// Runs messages 240..269 for the desktop procedure; a drag in progress ends
// first.
LRESULT DispatchDesktopWindowMessage(int message, WPARAM wParam, LPARAM lParam);
// The other window-management messages the desktop procedure hands on
// (330, 337..358, 374..382); FALSE when the message is none of them.
BOOL HandleDesktopManagementMessage(int message, WPARAM wParam, LPARAM lParam, LRESULT* result);

HWND AddMainWindow(HWND hwnd, ZOrderNode* node);
HWND AddFullScreenWindow(HWND hwnd, ZOrderNode* node);
// successor: the window that takes the activation when the removed one has
// it (a modal dialog's host), else the first in z-order that can.
HWND RemoveMainWindow(HWND hwnd, HWND successor = nullptr);
HWND ShowMainWindow(HWND hwnd, int activate);
// The desktop forgets a window removed or hidden as the window the mouse is
// over (and its press and capture); what now lies under the pointer takes it
// over as a move there would, or, without hover, only gives the pointer its
// shape (a modal dialog's host: a control hovered would take the focus from
// the field the screen has just chosen).
void ForgetMouseWindow(HWND hwnd, bool hover = true);
HWND SetCaptureWindow(HWND hwnd);
int CloseAllMainWindows();
// words: {message, wParam, lParam}, as BroadcastMessage sends them.
int BroadcastToMainWindows(const LPARAM* words);
void AddControlToParent(HWND parent, HWND control);
int RemoveControlFromParent(HWND parent, HWND control);
void MoveWindowArea(HWND hwnd, const Rect* rc);
void MoveLayerWindow(HWND hwnd, const Rect* rc);
int ScrollWindowPixels(HWND hwnd, const int* scroll);

extern HWND g_caretWindow;
extern uint32_t g_caretBlinkTime;
extern HWND g_keyHookWindow;
extern void* g_keyHook;
extern HWND g_mouseHookWindow;
extern void* g_mouseHook;

// Desktop input routing state (desktop.cpp).
extern HWND g_mouseOverWindow;
extern HWND g_buttonWindow;
extern int g_buttonState;

// ---- Neighbours of the window records (desktop_drag.cpp, ipedit.cpp, geometry.cpp) ----
int do_drag_drop_window(int message, int x, int y);
void SetIpeditSwitchIconVisible(int visible);
void ForgetAutoRepeatWindow(HWND hwnd);
// Configuration services (LoadSystemBitmapsAndIcons, FreeSystemBitmapsAndIcons,
// LoadMainWinMetrics) are the configuration's, declared in config.h.

// ---- The desktop procedure and its thread (desktop.cpp, desktop_drag.cpp,
// desktop_thread.cpp) ----
// Routing state; desktop thread only.
extern int g_altKeyDown;
extern int g_altKeyUsed;
// Raised and lowered by the application's threads too.
extern std::atomic<int> g_powerKeyDown;
extern std::atomic<int> g_switchKeyClose;
// Forgets a quit request once the session that saw it has ended (the
// desktop's stop; test fixtures that play the desktop by hand).
void ClearGuiQuitRequest();
extern uint32_t g_caretElapsed;  // ms since the caret last blinked

// Sets the current output's active window without the activation
// messages, for a thread that had the desktop close every screen (wParam
// the window).
inline constexpr int MSG_DT_SETTOPMENUWINDOW = 333;
// Notified to the desktop when the last queue owing an input has settled:
// the input held for its turn goes on (input_gate.cpp).
inline constexpr int MSG_DT_INPUTSETTLED = 335;

void RouteKeyMessage(int message, int scancode, DWORD status);
void RouteMouseMessage(int message, DWORD status, int x, int y);
// The pointer stood still while what lies under it changed. A window under
// it closed or hid: the window now under it takes the pointer over as if it
// had moved there, its shape and its hover (RoutePointerStill). A window
// opened or was raised over it, its window was enabled again (a modal
// dialog ended), a popup menu closed, the output switched: the window under
// it gives the pointer its shape at once, and the hover waits for a move
// (ReshapePointer), so that a screen opened by a key keeps its own focus.
// Nothing while a button is held, a window has the capture, or a popup menu
// or a drag owns the pointer; the mouse hook is not asked (no user touched
// anything). Desktop thread.
void RoutePointerStill();
void ReshapePointer();
int CallKeyMsgHook(HWND target, int message, WPARAM wParam, LPARAM lParam);
int CallMouseMsgHook(HWND target, int message, WPARAM wParam, LPARAM lParam);

// Outline dragging (messages 268 and 269).
int StartDragWindow(HWND hwnd, const int* codeAndPoint);
int CancelDragWindow(HWND hwnd);
HWND GetDraggedWindow();
Rect GetDragOutline();

// The desktop thread's record, loop step and timers. Seconds come from the
// window system's tick (g_tickCount / 100), so tests move the clock.
struct DesktopTimers {
    uint32_t idleStamp;
    int idleClosed;
    uint32_t notifyStamp;
    int delayedNotifyDone;
    // Set by the thread closing every screen, read by output switching.
    std::atomic<int> otherOutputPending;
};
extern DesktopTimers g_desktopTimers;
uint32_t DesktopNowSeconds();
void InitDesktopRecord();
// The checks made before each message and its dispatch; a sent message is
// answered.
void HandleDesktopMessage(const Message& msg);
// Restarts both counts at now.
void ResetDesktopTimers();
int IdleTimeoutSeconds(int setting);
int IsIdleTimeoutAllowed(int dispId);
void IdleCloseAllScreens();
int StampUserActivity(HWND hookWindow, HWND target, int message, WPARAM wParam, LPARAM lParam);
void StopOtherOutputPlayback(int dispId);

// The background picture.
extern Bitmap g_bgPicture;
extern int g_bgPictureX;
extern int g_bgPictureY;
extern HDC g_desktopDC;
int GetBgPicturePosition();
void ComputeBgPictureOrigin(int code, int w, int h, int* x, int* y);
// 1 with g_bgPicture loaded, else 0.
int LoadBgPicture();
void UnloadBgPicture();
int GetDesktopConfigValue(const char* section, const char* key, char* buffer, int size);

// ---- Neighbours of the desktop (scrollbar.cpp) ----
extern int g_sbButtonHeld;       // a scroll-bar part is pressed

// ---- Geometry and the default procedures (geometry.cpp, nonclient.cpp,
// default_proc.cpp, default_mouse.cpp) ----
// The frame width the style selects and the caption height (the height of
// the stock bitmap "caption_l"; 0 while it cannot be had).
int GetWindowFrameWidth(uint32_t style);
int GetCaptionHeight();
// The child of hwnd under (x, y), client coordinates of hwnd, with its hit
// code; NULL when none.
HWND ChildAtPoint(HWND hwnd, int x, int y, int* code);
// The default procedures' own capture and non-client press.
extern HWND g_defCaptureChild;
extern HWND g_defCaptureMain;
extern int g_ncButtonDown;
extern int g_ncButtonCurrent;
// The mouse messages of the default main-window procedure (1..17, 225..233).
LRESULT DefaultMouseMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// To a main window from the desktop: the pointer, standing still at the
// screen point lParam, takes the shape a move there would give it (the
// innermost enabled control there is asked with MSG_SETCURSOR); nothing is
// hovered or told of a move.
inline constexpr int MSG_POINTERSHAPE = 82;
void ShapePointerAt(HWND hwnd, LPARAM screenPt);
// To the current output's full-screen window from SwitchDispDev on another
// thread: its thread has the desktop carry out the output switch now. A
// switch a Yes asked for (wParam SWITCH_TURN_TELL) that the desktop refuses,
// or that was refused already (SWITCH_TURN_REFUSED), is answered with why.
inline constexpr int MSG_SWITCHOUTPUTTURN = 83;
inline constexpr WPARAM SWITCH_TURN_TELL = 1;
inline constexpr WPARAM SWITCH_TURN_REFUSED = 2;
// The default answer to MSG_WANTDBLCLK: the answer of the child under the
// point, 0 where there is none.
LRESULT DefaultDoubleClickAnswer(HWND hwnd, WPARAM message, LPARAM lParam);

// ---- Neighbours of the default procedures (scrollbar.cpp, the text output, sledit.cpp) ----
// Scroll bars (scrollbar.cpp): their rectangles in the coordinates of Rect,
// the thumb arithmetic, drawing (window coordinates) and tracking (0 not
// handled, 1 handled, -1 ended).
void HScrollBarRect(HWND hwnd, Rect* rc);
void VScrollBarRect(HWND hwnd, Rect* rc);
void ThumbGeometry(HWND hwnd, int bar, const Rect* rc);
void DrawScrollBars(HWND hwnd, HDC hdc);
// The thumb pictures in the box (left, top) .. (right, bottom): the end
// along the bar exclusive, the end across it inclusive.
void DrawHThumb(HDC hdc, int left, int top, int right, int bottom);
void DrawVThumb(HDC hdc, int left, int top, int right, int bottom);
int TrackHScrollBar(HWND hwnd, int message, int x, int y);
int TrackVScrollBar(HWND hwnd, int message, int x, int y);
// Text output (the glyph rendering module's): one line at (x, y) with its
// width as the result; the extent of a text with the widths of the given
// output.
struct SIZE;
int TextOutLen(HDC hdc, int x, int y, const char* text, int len);
void GetTextExtentEx(HDC hdc, const char* text, int len, SIZE* size, int dispId);
// The edits' input-mode icons and the input helpers' state.
void SetSleditSwitchIconVisible(int visible);

// ---- Start and stop (gui_start.cpp) ----
// Posts the engine-event semaphore: the engine-event thread then fetches one
// event record from the engine and has it handled. Nothing in the system
// posts it; this is the engine's door (and the tests'), for the thread that
// started the window system, while it runs.
void WakeEngineEventThread();
// Called on the event thread before each wait for input (tests: a hook that
// holds the thread there leaves what the host window records unread, as a
// busy machine leaves it, until the hook lets the thread go).
extern std::atomic<void (*)()> g_eventWaitHook;

// ---- Message boxes (message_box.cpp) ----
// The boxes open now, by their windows (a box can be open on each output at
// once): a box counts from its MSG_INITDIALOG until it is answered or
// destroyed. Any thread.
void NoteMessageBoxOpen(HWND box, bool modeless);
void NoteMessageBoxClosed(HWND box);
std::vector<HWND> OpenMessageBoxes();
// The open boxes, or only the modeless ones (the power key leaves its flag
// to such a box).
int CountOpenMessageBoxes(bool modelessOnly);
// None open (the desktop's start).
void ForgetOpenMessageBoxes();
// Points local_SysText at SysText.
void ResetSysTextTable();
// Sets the template's x and y from the type's position bits, its w and h.
void PlaceMessageBox(HWND owner, DWORD type, DialogTemplate* dlgTemplate);

// ---- Painting, the refresh queue, menu slots and output switching
// (painting.cpp, refresh_queue.cpp, menu_slots.cpp, output_switch.cpp) ----
// Held around the direct refreshes of screen rectangles and while an output
// switch is requested.
extern pthread_mutex_t g_flushLock;
// Raised (under g_flushLock) by whoever asks for an output switch; the
// refresh step accepts it into the pending mark and switches one quiet
// pass later.
extern std::atomic<int> g_refreshSwitchRequest;
extern std::atomic<int> g_refreshSwitchPending;
// Under g_flushLock, by the answer to the output question: Yes raises the
// request, and the input that answered owes its turn until the switch is
// carried out or refused (input_gate.cpp); No takes back a request not yet
// accepted.
void RaiseSwitchRequestLocked();
void DropSwitchRequestLocked();
// By SwitchDispDev: whether the switch it makes is one a Yes asked for (a
// refusal is then told); reading it clears it.
bool TakeSwitchAskedByYes();
extern MessageQueue* g_refreshQueue;
extern HWND g_lastRefreshMainWindow;
// The union of the areas invalidated in full-screen windows since the last
// flush; empty means the whole screen.
extern Rect g_fullScreenDirtyRect;
extern std::atomic<int> g_otherDispPaintFlag;
extern std::atomic<int> g_switchDispEnabled;
extern pthread_mutex_t g_dispSwitchLock;
extern std::atomic<int> g_dispSwitching;
extern std::atomic<int> g_mousePresent;
extern std::atomic<int> g_eventHintShown[3];   // by output id - 1
extern std::atomic<int> g_outputLogoShown[4];  // by output id

// The refresh queue's start and end; 1, or 0 without memory.
int InitRefreshQueue();
void TerminateRefreshQueue();
// The box (right and bottom exclusive) to the engine, aligned for the
// current output; nothing when it aligns to an empty area.
void FlushRefreshRect(int left, int top, int right, int bottom);
// False when the two overlap or touch; true when their left edges lie more
// than 700 or their tops more than 200 pixels apart.
BOOL IsRefreshRectFar(const Rect* a, const Rect* b);

// The DC BeginPaint hands out while none can be had: it names no live DC.
HDC GetPaintSinkDC();
// Asks again for the paints put off for want of a DC (the refresh step).
void RetryDeferredPaints();

// The menu slots of each output and the marks of the slots taken by
// full-screen areas.
extern MenuSlotTable g_vgaMenuSlots;
extern MenuSlotTable g_cvbsMenuSlots;
extern int32_t g_vgaSlotOwned[MENU_SLOT_COUNT];
extern int32_t g_cvbsSlotOwned[MENU_SLOT_COUNT];
int IsFullScreenRect(int x, int y, int w, int h);
void UpdateMenuSlotFullFlag();
// After a main window's paint: the window shows through a slot.
void UpdateMenuSlotForWindow(HWND hwnd);
// An area of a full-screen window over the video; whole: all of it.
void UpdateFullScreenMenuSlot(HWND hwnd, const Rect* area, BOOL whole);
// Every slot of the output emptied, the engine told after each (the power
// key's form recomputes the full flag first).
void ClearMenuSlots(int dispId);
void ClearMenuSlotsForPowerKey(int dispId);
// Frees slot 0 when it stands for the whole screen, before a main window is
// hidden.
void TidyMenuSlotsForHide();
// The window's own slot given back (hiding, moving).
void ReleaseMenuSlot(HWND hwnd);
// A destroyed window's slot given back; a slot standing for the whole
// screen goes in its place.
void ReleaseMenuSlotOnDestroy(HWND hwnd);
// 1 when one of the current output's menu-slot rectangles lies within rc.
int CoversMenuSlot(const Rect* rc);
// Both tables and their marks back to zero (start and tests).
void ResetMenuSlots();

// The desktop's share of an output switch (wParam, lParam 0).
inline constexpr int MSG_DT_SWITCHOUTPUT = 334;
// What the desktop thread does of SwitchDispDev; 1 when switched.
int CarryOutSwitchDispDev();

// ---- Neighbours of painting (the caret, the list view) ----
// The caret taken off the screen for a paint and put back after it.
void TakeCaretAwayForPaint(HWND hwnd);
void PutCaretBackAfterPaint(HWND hwnd, HDC hdc);
// 0 while the list views hold their flush back (controls/listview_draw.cpp).
int GetListViewFlushEnabled();
int PrevInvalidateRect(HWND hwnd, const Rect* rc, BOOL erase);
// ---- Caret (caret.cpp) ----
// One per window at most, on the window's thread only.
struct CaretInfo {
    int32_t x, y;           // client coordinates
    uint8_t* saveUnder;     // the screen pixels under the caret
    uint8_t* caretBits;     // saveUnder with the pattern applied
    const Bitmap* userBitmap;
    int32_t createdW, createdH;  // bounds for ChangeCaretSize
    int32_t byteSize;       // pitch x current height
    Bitmap bmp;             // the current block; bits points at the buffer drawn next
    int32_t shown;          // logically visible
    int32_t drawn;          // caret pixels on the screen now
    HWND owner;
    int32_t blinkTime;      // ms, at least 100
};
// Reads the screen under the caret into the save-under buffer and applies
// the pattern (painting calls it after drawing).
void GetCaretBitmaps(CaretInfo* caret);
// Draws the caret pixels (caretPixels) or puts the save-under pixels back at
// the caret's place, through a client DC of its window.
void DrawCaretBlock(CaretInfo* caret, bool caretPixels);
// Frees a window's caret with the window (no drawing); the desktop stops
// blinking it when it was the blinking one.
// Frees a window's caret with the window (nothing drawn); the desktop stops
// blinking it when it was the blinking one.
void FreeWindowCaret(HWND hwnd);
// The blink step for MSG_CARETBLINK: 1 when the caret toggled.
int BlinkCaret(HWND hwnd);

// ---- Popup tracking (menu_track.cpp) ----
// Desktop side of messages 250..252; desktop thread only. The default
// main-window procedure reads and writes a bar's hover state through
// GetMenuBarHilite and SetMenuBarHilite (menubar.cpp).
int StartTrackPopupMenu(TrackingMenu* record);
// Ends every open popup; 1, or 0 when none was tracked.
int EndTrackPopupMenu();
// Unlinks the deepest record, hides and frees it; 1 when it headed the chain.
int EndTrackingMenuRecord(TrackingMenu* record);
// A tracked popup's share of a message; 0 consumed, non-zero passes it on.
// Mouse messages carry the screen x in wParam and y in lParam.
int TrackingMenuProc(TrackingMenu* menu, int message, WPARAM wParam, LPARAM lParam);

// ---- Menu bars (menubar.cpp) ----
// Window coordinates for the item rectangle, screen coordinates for hits.
MenuItem* GetMenuBarItemRect(HWND hwnd, int position, Rect* rc);
// kind: 0 normal, 1 hovered, 2 pressed. 1 when the item exists.
int HiliteMenuBarItem(HWND hwnd, int position, int kind);
int HitTestMenuBar(HWND hwnd, int x, int y);
void PaintMenuBar(HWND hwnd, HDC hdc, const Rect* clip);
void DrawMenuBar(HWND hwnd);
// 0 handed to the desktop; -3 no bar or no sub menu; -1 refused.
int TrackMenuBar(HWND hwnd, int position);
// The bar's hovered item (-1 none) as the default procedure keeps it.
int GetMenuBarHilite(HWND hwnd);
void SetMenuBarHilite(HWND hwnd, int position, int hover);
