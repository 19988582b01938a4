// Windows family: windows, messages, dialogs, menus, input and the start and
// stop of the window system.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <ctime>

#include "common.h"
#include "gdi.h"

// Writes the width and height of an output into size[0] and size[1];
// returns 3.
int GetScreenExtentEx(int dispId, int* size);

// Aligns a dirty rectangle of an output for the engine (x to a multiple of
// align, y and height to even) and clips it to the output's screen. Returns 1
// when the result is not empty.
int SetPixelAlign(int dispId, int* x, int* y, int* w, int* h, int align);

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

// ---- Low-level events and input engines ----------------------------------
// An input engine reads one kind of input hardware; ReadLowLevelEvent turns
// what it reads into one event at a time for the event thread. The engine
// record, the key states and the timing are the event thread's alone;
// GetKeyStatus and GetShiftKeyStatus read single words from any thread.

// What a blocked wait may last: {seconds, microseconds}. ReadLowLevelEvent
// rewrites it after every read; an engine whose wait honours it counts it down
// to what is left, so {0, 0} after a wait means it expired.
struct EventTimeout {
    long seconds;
    long microseconds;
};

// The engine's button bits.
enum : int {
    ENGINE_BUTTON_RIGHT = 1,
    ENGINE_BUTTON_MIDDLE = 2,  // gives neither an event nor a status bit
    ENGINE_BUTTON_LEFT = 4,
    ENGINE_BUTTON_EXTRA1 = 8,
    ENGINE_BUTTON_EXTRA2 = 16,
};

// What wait event reports (bits), and the "which" of ReadLowLevelEvent.
enum : int { INPUT_MOUSE = 1, INPUT_KEYBOARD = 2 };

enum { INPUT_ENGINE_NAME_LEN = 16, INPUT_DEVICE_PATH_LEN = 260 };

// One kind of input hardware. An absent operation is NULL. The cursor calls
// the mouse operations with g_gdiLock and g_cursorLock held (setMouseRange:
// g_cursorLock only).
struct InputEngine {
    const char* name;
    // Fills the operation slots and prepares the input; non-zero on success.
    int (*init)(InputEngine* engine, const char* device, const char* mouseType);
    void (*term)(void);
    // Refreshes the mouse data; non-zero when there is any.
    int (*updateMouse)(void);
    // The pointer position (screen coordinates before calibration).
    void (*mousePosition)(int* x, int* y);
    void (*setMousePosition)(int x, int y);
    // ENGINE_BUTTON_ bits.
    int (*mouseButtons)(void);
    // Corners inclusive.
    void (*setMouseRange)(int minX, int minY, int maxX, int maxY);
    // Refreshes the key states; the number of keys whose state is valid, 0
    // for no key data.
    int (*updateKeyboard)(void);
    // 256 bytes by scancode, non-zero while the key is down; NULL for none.
    const uint8_t* (*keyStates)(void);
    // 1 scroll lock, 2 num lock, 4 caps lock.
    void (*setLeds)(unsigned int leds);
    // Blocks until there is input: INPUT_MOUSE and/or INPUT_KEYBOARD, 0
    // when the time-out passed, negative on error. The three middle
    // arguments are passed as NULL.
    int (*waitEvent)(int which, void* reserved1, void* reserved2, void* reserved3,
                     EventTimeout* timeout);
    char devicePath[INPUT_DEVICE_PATH_LEN];
};

// The engine in use; NULL until StartInputEngine installs one (tests install
// their own).
extern InputEngine* g_inputEngine;
// Replaces a raw pointer position by the calibrated one in place; NULL until
// SetMouseCalibrationParameters installs the transform. The cursor applies it
// to every engine position before keeping the position on the screen.
extern void (*g_mouseCalibrationHook)(int* x, int* y);
// The time-out the event thread hands to the engine's wait.
extern EventTimeout g_eventTimeout;

enum { LLE_TYPE_IDLE = 0, LLE_TYPE_KEY = 1, LLE_TYPE_MOUSE = 2 };

// Mouse event codes.
enum {
    LLE_MOUSE_MOVED = 0,
    LLE_MOUSE_LEFTDOWN = 1,
    LLE_MOUSE_LEFTUP = 2,
    LLE_MOUSE_LEFTDBLCLK = 3,
    LLE_MOUSE_RIGHTDOWN = 0x10,
    LLE_MOUSE_RIGHTUP = 0x20,
    LLE_MOUSE_RIGHTDBLCLK = 0x30,
    LLE_MOUSE_THIRDDOWN = 0x100,
    LLE_MOUSE_THIRDUP = 0x200,
};

// Key event codes. Long press and held are named for the event thread, but
// nothing produces them: a held key repeats as LLE_KEY_DOWN.
enum { LLE_KEY_DOWN = 1, LLE_KEY_UP = 2, LLE_KEY_LONGPRESS = 4, LLE_KEY_ALWAYSPRESS = 8 };

// The key-status word: key messages carry it in lParam, mouse messages in
// wParam.
enum : uint32_t {
    KS_RIGHTSHIFT = 0x1,
    KS_LEFTSHIFT = 0x2,
    KS_RIGHTALT = 0x4,
    KS_LEFTALT = 0x8,
    KS_RIGHTCTRL = 0x10,
    KS_LEFTCTRL = 0x20,
    KS_SCROLLLOCK = 0x40,
    KS_NUMLOCK = 0x80,
    KS_CAPSLOCK = 0x100,
    KS_CAPTURED = 0x400,  // a mouse message to the capture window: screen coordinates
    KS_REPEATED = 0x800,
    KS_LEFTBUTTON = 0x1000,
    KS_RIGHTBUTTON = 0x2000,
    KS_EXTRABUTTON = 0x4000,
    KS_SHIFT = KS_LEFTSHIFT | KS_RIGHTSHIFT,
    KS_CTRL = KS_LEFTCTRL | KS_RIGHTCTRL,
    KS_ALT = KS_LEFTALT | KS_RIGHTALT,
};
// Bits 16..18 of the key-status word: the lock LEDs as last set (1 scroll,
// 2 num, 4 caps, shifted by this).
inline constexpr int KS_LEDSHIFT = 16;

// The PC scan codes the key state reads.
enum : uint8_t {
    SCANCODE_LEFTCTRL = 29,
    SCANCODE_LEFTSHIFT = 42,
    SCANCODE_RIGHTSHIFT = 54,
    SCANCODE_LEFTALT = 56,
    SCANCODE_CAPSLOCK = 58,
    SCANCODE_NUMLOCK = 69,
    SCANCODE_SCROLLLOCK = 70,
    SCANCODE_RIGHTCTRL = 97,
    SCANCODE_RIGHTALT = 100,
};

struct LowLevelEvent {
    int32_t type;    // LLE_TYPE_
    int32_t count;   // idle events since input was last read (idle events only)
    int32_t status;  // left to the event thread
    int32_t event;   // LLE_MOUSE_ or LLE_KEY_ code
    int32_t x;       // mouse: x; key: the scancode
    int32_t y;       // mouse: y; key: the key-status word
    int32_t keyStatus;  // mouse: the key-status word
};

// Reads [mouse] and [event], starts the engine and clears the key state; 1,
// or 0 when the engine does not start.
int InitLowLevelEvents(void);
void TerminateLowLevelEvents(void);
// 0, -18 when [system] ial_engine, mdev or mtype cannot be read, -21 when
// the engine's init fails. The host window's engine is used whatever they say.
int StartInputEngine(void);
// which: INPUT_MOUSE | INPUT_KEYBOARD as the wait reported, 0 after a
// time-out. 1 when an event was written, 0 when there is none.
int ReadLowLevelEvent(int which, LowLevelEvent* event);
// Keys 0..255: non-zero while down as of the last key event. A key with any
// of bits 0xF000: the last engine button bits masked with key >> 8. Else 0.
int GetKeyStatus(unsigned int key);
DWORD GetShiftKeyStatus(void);
// Four reference points and a fifth shared one, device and screen; installs
// the mean of four affine fits as g_mouseCalibrationHook. 1, or 0 (nothing
// changed) when a point triple is collinear or an argument is NULL.
int SetMouseCalibrationParameters(const Point* devicePoints, const Point* screenPoints);

// The host window's input: makes the named events "MOUSE" and "kbd" that the
// host window signals and clears the engine's copy of the pointer and
// buttons. 1; 0 when "MOUSE" cannot be made, -1 when "kbd" cannot.
int StartHostInputEngine(void);
// Closes both events; a wait on them ends.
void StopHostInputEngine(void);

// ---- Key translation and the keyboard layout ------------------------------
// Key messages carry scancodes and the key-status word; translation turns a
// key press into the bytes it types through the layout's key maps. Each
// thread keeps its own pending accent, compose and numeric entry.

struct Message;

// Selects the layout of that name ("default" is the only one) and starts
// every thread's translation afresh; 1, or 0 for an unknown name (the layout
// in use stays).
int SetKeyboardLayout(const char* name);
// For a key message below scancode 128 (not to the desktop): one byte typed
// goes to the window as MSG_CHAR, several as one MSG_KEYSYM each with wParam
// (index << 8) | byte; lParam the key status. The key message itself is left
// to the caller. Returns 0.
int TranslateMessage(const Message* msg);
// Translates one key message with a fresh state, sending nothing: 1 with the
// byte in *ch when it types exactly one, else 0.
int TranslateKeyMsgToChar(int message, WPARAM scancode, LPARAM keyStatus, WORD* ch);

// ---- Messages ---------------------------------------------------------------
// Everything that happens to a window reaches its procedure as a message.
// Numbers fall into ranges that the queues, the desktop and the default
// procedures dispatch on; numbers between two named ones still belong to
// their range. The application numbers its own messages from MSG_USER.

struct SyncMessage;

// One message as the queues hold it and the fetch calls return it.
struct Message {
    HWND hwnd;          // receiver; HWND_INVALID once ThrowAwayMessages cancelled it
    int message;        // message number
    WPARAM wParam;
    LPARAM lParam;
    uint32_t time;      // tick of the input event the message was made from, else 0
    SyncMessage* sync;  // the waiting sender of a cross-thread SendMessage, else NULL
};

// A window procedure: (window, message number, wParam, lParam) -> result.
typedef LRESULT (*WNDPROC)(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// Parameter words. Mouse positions travel as y << 16 | x with each half a
// signed 16-bit value, so positions left of or above the screen survive.
inline constexpr WORD LOWORD(uintptr_t l) { return static_cast<WORD>(l & 0xFFFF); }
inline constexpr WORD HIWORD(uintptr_t l) { return static_cast<WORD>((l >> 16) & 0xFFFF); }
inline constexpr int LOSWORD(uintptr_t l) { return static_cast<int16_t>(LOWORD(l)); }
inline constexpr int HISWORD(uintptr_t l) { return static_cast<int16_t>(HIWORD(l)); }
inline constexpr DWORD MAKELONG(WORD low, WORD high) {
    return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}
// lParam of a mouse message at (x, y).
inline constexpr LPARAM MAKELPARAM_XY(int x, int y) {
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

// Ranges.
inline constexpr int MSG_FIRSTMOUSEMSG = 1;       // client-area mouse, 1..9
inline constexpr int MSG_LASTMOUSEMSG = 9;
inline constexpr int MSG_NCMOUSEOFF = 9;          // non-client form = client form + 9, 10..17
inline constexpr int MSG_FIRSTNCMOUSEMSG = 10;
inline constexpr int MSG_LASTNCMOUSEMSG = 17;
inline constexpr int MSG_FIRSTKEYMSG = 18;        // key input, 18..31
inline constexpr int MSG_LASTKEYMSG = 31;
inline constexpr int MSG_FIRSTWINDOWMSG = 32;     // window and focus, 32..95
inline constexpr int MSG_LASTWINDOWMSG = 95;
inline constexpr int MSG_FIRSTCREATEMSG = 96;     // creation and destruction, 96..159
inline constexpr int MSG_LASTCREATEMSG = 159;
inline constexpr int MSG_FIRSTPAINTMSG = 160;     // showing and painting, 160..207
inline constexpr int MSG_LASTPAINTMSG = 207;
inline constexpr int MSG_FIRSTSESSIONMSG = 208;   // desktop session, 208..239
inline constexpr int MSG_LASTSESSIONMSG = 239;
inline constexpr int MSG_DT_MOUSEOFF = 224;       // screen-coordinate mouse to a main window, 225..233
inline constexpr int MSG_DT_FIRSTMOUSEMSG = 225;
inline constexpr int MSG_DT_LASTMOUSEMSG = 233;
inline constexpr int MSG_FIRSTWINDOWMGMTMSG = 240;  // window management via the desktop, 240..269
inline constexpr int MSG_LASTWINDOWMGMTMSG = 269;
inline constexpr int MSG_FIRSTCOMMANDMSG = 288;   // commands, dialogs and text, 288..319
inline constexpr int MSG_LASTCOMMANDMSG = 319;
inline constexpr int MSG_FIRSTSYSTEMMSG = 320;    // system, 320..383
inline constexpr int MSG_LASTSYSTEMMSG = 383;
inline constexpr int MSG_USER = 0x800;

// Mouse, client coordinates.
inline constexpr int MSG_LBUTTONDOWN = 1;
inline constexpr int MSG_LBUTTONUP = 2;
inline constexpr int MSG_LBUTTONDBLCLK = 3;
inline constexpr int MSG_MOUSEMOVE = 4;
inline constexpr int MSG_RBUTTONDOWN = 5;
inline constexpr int MSG_RBUTTONUP = 6;
inline constexpr int MSG_RBUTTONDBLCLK = 7;
inline constexpr int MSG_MBUTTONDOWN = 8;
inline constexpr int MSG_MBUTTONUP = 9;
// Mouse, non-client: wParam the hit code, lParam the screen position.
inline constexpr int MSG_NCLBUTTONDOWN = 10;
inline constexpr int MSG_NCLBUTTONUP = 11;
inline constexpr int MSG_NCLBUTTONDBLCLK = 12;
inline constexpr int MSG_NCMOUSEMOVE = 13;
inline constexpr int MSG_NCRBUTTONDOWN = 14;
inline constexpr int MSG_NCRBUTTONUP = 15;
inline constexpr int MSG_NCRBUTTONDBLCLK = 16;
inline constexpr int MSG_NCMBUTTONDOWN = 17;

// Keys: wParam the scancode (the character for MSG_CHAR and MSG_SYSCHAR),
// lParam the key status bits.
inline constexpr int MSG_KEYDOWN = 18;
inline constexpr int MSG_CHAR = 19;
inline constexpr int MSG_KEYUP = 20;
inline constexpr int MSG_SYSKEYDOWN = 21;
inline constexpr int MSG_SYSCHAR = 22;
inline constexpr int MSG_SYSKEYUP = 23;
inline constexpr int MSG_KEYSYM = 24;
inline constexpr int MSG_KEYLONGPRESS = 25;
inline constexpr int MSG_KEYALWAYSPRESS = 26;

// Window, focus and menu.
inline constexpr int MSG_SETCURSOR = 32;
inline constexpr int MSG_HITTEST = 33;
inline constexpr int MSG_SIZECHANGED = 34;
inline constexpr int MSG_QUERYWINDOWRECT = 35;
inline constexpr int MSG_QUERYCLIENTRECT = 36;
inline constexpr int MSG_SIZECHANGING = 37;
inline constexpr int MSG_CLIENTSIZECHANGING = 38;
inline constexpr int MSG_CSIZECHANGED = 39;
inline constexpr int MSG_IMEFOLLOW = 40;
inline constexpr int MSG_DT_OUTPUTMODECHANGED = 41;
inline constexpr int MSG_SETFOCUS = 48;
inline constexpr int MSG_KILLFOCUS = 49;
inline constexpr int MSG_MOUSEACTIVE = 50;
inline constexpr int MSG_ACTIVECHANGED = 51;
inline constexpr int MSG_POWERKEY = 53;
inline constexpr int MSG_SWITCHOUTPUTKEY = 54;
inline constexpr int MSG_INITMENUPOPUP = 64;
inline constexpr int MSG_MENU_TRACKING_ENDED = 65;
inline constexpr int MSG_HSCROLL = 66;
inline constexpr int MSG_VSCROLL = 67;
inline constexpr int MSG_NCSETCURSOR = 68;
inline constexpr int MSG_MOUSEMOVEIN = 80;
inline constexpr int MSG_MOVETORECT = 81;

// Creation and destruction.
inline constexpr int MSG_CREATE = 96;
inline constexpr int MSG_NCCREATE = 97;
inline constexpr int MSG_DESTROY = 100;
inline constexpr int MSG_CLOSE = 102;
inline constexpr int MSG_CAPBOX1 = 104;
inline constexpr int MSG_CAPBOX2 = 105;

// Showing and painting.
inline constexpr int MSG_SHOWWINDOW = 160;
inline constexpr int MSG_ERASEBKGND = 176;
inline constexpr int MSG_PAINT = 177;
inline constexpr int MSG_NCPAINT = 178;
inline constexpr int MSG_NCACTIVATE = 179;
inline constexpr int MSG_ACTIVATE = 180;
inline constexpr int MSG_REFRESHRECT = 181;

// Desktop session.
inline constexpr int MSG_DT_STARTSESSION = 208;
inline constexpr int MSG_DT_ENDSESSION = 210;
inline constexpr int MSG_DT_REINIT = 211;
inline constexpr int MSG_DT_REFRESHALL = 223;

// Window management, sent to the desktop.
inline constexpr int MSG_DT_ADDMAINWINDOW = 240;
inline constexpr int MSG_DT_REMOVEMAINWINDOW = 241;
inline constexpr int MSG_DT_SHOWACTIVATE = 242;
inline constexpr int MSG_DT_SETACTIVE = 243;
inline constexpr int MSG_DT_GETACTIVE = 244;
inline constexpr int MSG_DT_SHOWWINDOW = 245;
inline constexpr int MSG_DT_HIDEWINDOW = 246;
inline constexpr int MSG_DT_MOVEWINDOW = 247;
inline constexpr int MSG_DT_SETCAPTURE = 248;
inline constexpr int MSG_DT_GETCAPTURE = 249;
inline constexpr int MSG_MENU_CLOSED = 250;
inline constexpr int MSG_MENU_TRACK = 251;
inline constexpr int MSG_MENU_ENDTRACK = 252;
inline constexpr int MSG_DT_SCROLLWINDOW = 253;
inline constexpr int MSG_DT_CARETSTART = 254;
inline constexpr int MSG_DT_CARETSTOP = 255;
inline constexpr int MSG_DT_ENABLEWINDOW = 256;
inline constexpr int MSG_DT_ISENABLED = 257;
inline constexpr int MSG_DT_SETCURSOR = 258;
inline constexpr int MSG_DT_NEXTMAINWINDOW = 259;
inline constexpr int MSG_DT_ADDFULLSCREEN = 260;
inline constexpr int MSG_DT_SHOWLAYER = 266;
inline constexpr int MSG_DT_HIDELAYER = 267;
inline constexpr int MSG_DT_STARTDRAG = 268;
inline constexpr int MSG_DT_CANCELDRAG = 269;

// Commands, dialogs and text.
inline constexpr int MSG_COMMAND = 288;
inline constexpr int MSG_SYSCOMMAND = 289;
inline constexpr int MSG_GETDLGCODE = 290;
inline constexpr int MSG_INITDIALOG = 291;
inline constexpr int MSG_DLG_GETDEFID = 294;
inline constexpr int MSG_DLG_SETDEFID = 295;
inline constexpr int MSG_ISDIALOG = 296;
inline constexpr int MSG_INITCONTAINER = 300;
inline constexpr int MSG_CONTAINERCOMMAND = 301;
inline constexpr int MSG_FREEZECTRL = 302;
inline constexpr int MSG_FONTCHANGING = 304;
inline constexpr int MSG_FONTCHANGED = 305;
inline constexpr int MSG_GETTEXTLENGTH = 306;
inline constexpr int MSG_GETTEXT = 307;
inline constexpr int MSG_SETTEXT = 308;
inline constexpr int MSG_ENABLE = 309;

// System, soft keyboard, input method, menu tracking and classes.
inline constexpr int MSG_QUIT = 320;
inline constexpr int MSG_IDLE = 322;
inline constexpr int MSG_EVENTIDLE = 323;
inline constexpr int MSG_TIMER = 324;
inline constexpr int MSG_CARETBLINK = 325;
inline constexpr int MSG_CLOSEALLWINDOWS = 330;
inline constexpr int MSG_ACTIVITYRESUMED = 331;
inline constexpr int MSG_DELAYEDNOTIFY = 332;
inline constexpr int MSG_WANTIME = 336;
inline constexpr int MSG_ADD_IME_WINDOW = 337;
inline constexpr int MSG_REMOVE_IME_WINDOW = 338;
inline constexpr int MSG_IME_SHOW = 339;
inline constexpr int MSG_IME_HIDE = 340;
inline constexpr int MSG_IME_SETSTATE = 342;
inline constexpr int MSG_IME_GETSTATE = 343;
inline constexpr int MSG_IME_SETTARGET = 344;
inline constexpr int MSG_IME_GETTARGET = 345;
inline constexpr int MSG_SETINPUTMODE = 346;
inline constexpr int MSG_GETINPUTMODE = 347;
inline constexpr int MSG_IME_RESET = 348;
inline constexpr int MSG_WANTSKB = 352;
inline constexpr int MSG_ADD_SKB_WINDOW = 353;
inline constexpr int MSG_REMOVE_SKB_WINDOW = 354;
inline constexpr int MSG_SKB_SHOW = 355;
inline constexpr int MSG_SKB_HIDE = 356;
inline constexpr int MSG_SKB_SETSTATE = 357;
inline constexpr int MSG_SKB_GETSTATE = 358;
inline constexpr int MSG_SKB_SETTARGET = 359;
inline constexpr int MSG_SKB_GETTARGET = 360;
inline constexpr int MSG_MENU_HIDDEN = 361;
inline constexpr int MSG_TRACKMENU_SHOW = 368;
inline constexpr int MSG_TRACKMENU_HIDE = 369;
inline constexpr int MSG_DT_BROADCAST = 374;
inline constexpr int MSG_DT_REGISTERCLASS = 375;
inline constexpr int MSG_DT_UNREGISTERCLASS = 376;
inline constexpr int MSG_DT_NEWCONTROL = 377;
inline constexpr int MSG_DT_DELCONTROL = 378;
inline constexpr int MSG_DT_GETCLASS = 379;
inline constexpr int MSG_DT_CLASSINFO = 380;
inline constexpr int MSG_DT_REGKEYHOOK = 381;
inline constexpr int MSG_DT_REGMOUSEHOOK = 382;
inline constexpr int MSG_TRACKMENU_INIT = 384;

// Button-control messages the dialog item functions use.
inline constexpr int BM_GETCHECK = 0xF0F0;
inline constexpr int BM_SETCHECK = 0xF0F1;

// ---- Message queues -------------------------------------------------------
// Every thread that owns main windows has one queue; a window's messages go
// to the queue of its main window's thread. Fetching serves the calling
// thread's queue in this order: quit, messages sent from other threads,
// notify messages, posted messages, paint, timers. A fetch removes a message
// only when its remove flag equals 1.

inline constexpr int PM_NOREMOVE = 0;
inline constexpr int PM_REMOVE = 1;

// 0 queued; -1 the window has no queue; -2 the queue's ring (63 messages)
// is full and the message was dropped. MSG_PAINT only marks the queue.
int PostMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// Queued ahead of posted messages, never dropped for lack of ring room; 0,
// or -1 for a bad window, no queue or no node.
int SendNotifyMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// The procedure's result: called directly for a window of the calling
// thread, else queued and waited for. -1 bad window or no procedure; -2 the
// message was cancelled before it was dispatched.
LRESULT SendMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// Fetches from the calling thread's queue; hwnd (the desktop or a live main
// window) receives the messages the queue makes up. A number passes the
// range [first, last] when both are below 1, or when 1 <= first <= n <= last.
// 1 a message; 0 for MSG_QUIT (in *msg), nothing pending without wait, or
// bad arguments (a control handle among them).
int PeekMessageEx(Message* msg, HWND hwnd, int first, int last, BOOL wait, int remove);
int PeekMessage(Message* msg, HWND hwnd, int first, int last, int remove);
// Waits for and removes the next message; 0 for MSG_QUIT or a bad window.
int GetMessage(Message* msg, HWND hwnd);
// Looks at the oldest posted message of the window's queue alone; 1 when it
// passes the range (both 0: any), removed when remove is 1.
int PeekPostMessage(Message* msg, HWND hwnd, int first, int last, int remove);
// Blocks until something is pending for the window's queue; fetches nothing.
int WaitMessage(Message* msg, HWND hwnd);
// 1 when anything is pending for the window's queue (NULL: the calling
// thread's).
int HavePendingMessage(HWND hwnd);
// The receiver's result, also handed to a waiting sender; -1 for a message
// without a live receiver (a cancelled one answers its sender with -2).
LRESULT DispatchMessage(const Message* msg);
// Cancels every queued message for the window and its controls (they stay
// queued and are ignored), answers waiting senders with -2 and drops fired
// timers. The number of messages cancelled; -1 for a bad window.
int ThrowAwayMessages(HWND hwnd);
// Each call delivers one MSG_QUIT to the window's thread. 0, -1 no queue.
int PostQuitMessage(HWND hwnd);
// Asks the desktop to post the message to every main window.
LRESULT BroadcastMessage(int message, WPARAM wParam, LPARAM lParam);
// The owner thread of a main window or the desktop; zero otherwise.
pthread_t GetMainWinThread(HWND hwnd);

// ---- Timers -----------------------------------------------------------------
// One clock for the window system: g_tickCount advances every 10 ms and runs
// 0 .. 10,000,000, then 0 again. Window timers count 100 ms beats; at most 32
// exist at once, and a fired timer reaches its window's thread as MSG_TIMER
// (wParam the id).

extern std::atomic<uint32_t> g_tickCount;
inline constexpr uint32_t MAX_TICK_COUNT = 10000000;

// 1 installed; 0 for a window without main window, a (window, id) pair that
// exists, or no free slot. period in 100 ms beats; 0 fires on every beat.
int SetTimer(HWND hwnd, int id, unsigned int period);
// id >= 1: that timer; id < 1: every timer of the window. 1 if any went.
int KillTimer(HWND hwnd, int id);
// New period, count from 0, a pending fire dropped; 1 if found.
int ResetTimer(HWND hwnd, int id, unsigned int period);
int IsTimerInstalled(HWND hwnd, int id);
int HaveFreeTimer();
uint32_t GetTickCount();

// Host clock, sleep and files.
struct TimeOfDay {
    long seconds;
    long microseconds;
};
void SleepMs(unsigned int milliseconds);
// Seconds of the calendar clock, also stored through now when given.
time_t GetTimeNow(time_t* now);
time_t MakeTimeFromTm(struct tm* tm);
// The broken-down local time, in a buffer of the calling thread.
struct tm* ConvertToLocalTime(const time_t* time);
// Seconds of the host's local clock and its milliseconds x 1000; 0.
int GetTimeOfDay(TimeOfDay* out, void* unused);
// Reads size x count bytes in pieces of at most 1024, stopping at the first
// short piece; the number of whole items read.
size_t ReadFileChunked(void* buffer, size_t size, size_t count, FILE* file);
// Removing directory trees is not offered: does nothing and returns 1.
int DeletePath(const char* path);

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
void MainWindowThreadCleanup(HWND hwnd);
// The answer to MSG_PAINT; nothing for the desktop or a bad handle.
LRESULT UpdateWindow(HWND hwnd, BOOL erase);
// Without attributes the thread is joinable with the default stack size.
int CreateThreadForMainWindow(pthread_t* thread, pthread_attr_t* attr,
                              void* (*start)(void*), void* arg);
// Joins the thread that owns the main window; -1 for anything else.
int WaitMainWindowClose(HWND hwnd, void** result);

// ---- Painting and invalidation ---------------------------------------------
// A window draws in MSG_PAINT between BeginPaint and EndPaint, where its
// invalid region says. Invalidated rectangles are aligned to the engine's
// 8-pixel grid first.

// Adds rc (client coordinates; NULL the whole client area) to the window's
// invalid region and asks for a paint; a transparent control hands the area
// to its parent. Non-zero when an area was added; FALSE for a bad handle.
BOOL InvalidateRect(HWND hwnd, const Rect* rc, BOOL erase);
// The same for a full-screen window over the live video (the second
// output's one while that output is current), which also gives the area a
// menu slot. 1, or 0 for anything but a full-screen main window.
int PrevInvalidateRect(HWND hwnd, const Rect* rc, BOOL erase);
// The bound of the invalid region, 1; 0 for a bad handle or the desktop.
int GetUpdateRect(HWND hwnd, Rect* rc);
// A DC clipped to the invalid region, which is emptied; 0 for a bad handle.
// While no DC can be had the region stays invalid and the paint comes again
// on a later refresh beat; the DC returned then draws nothing.
HDC BeginPaint(HWND hwnd);
// Puts the caret back, releases the DC and hands a painted control's area
// to the engine (at once or through the refresh queue).
void EndPaint(HWND hwnd, HDC hdc);
// While set, a control of the other output's playback bar is also
// refreshed on that output. The flag.
int SetOtherDispPaintFlag(int flag);

// ---- The refresh queue ------------------------------------------------------
// Painted screen rectangles wait here for the timer thread, which hands them
// to the engine every 60 ms as one or two boxes.

// Queues a MSG_REFRESHRECT (wParam top << 16 | left, lParam bottom << 16 |
// right) on behalf of a window; -1 for a bad window, another message or no
// node. Never blocks beyond the queue's mutex and wakes nobody.
int SendRefreshMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// One pass of the refresh step; 1 when rectangles were handed over. Also
// stages and runs a requested output switch.
int HandleRefreshMsgs();

// ---- Output switching, menu slots and output logos -------------------------

// Frees the menu slot of the current output's top full-screen window.
void ClosePrevScrShow();
// The alpha (low byte) of every slot of both outputs; shown slots are told
// to the engine.
void RefreshMenuAlpha(int alpha);
// While 0, neither the switch nor the switch key does anything. The flag.
int EnableSwitchDispDev(int flag);
// Moves the interface to the other output (refused while a format, backup
// or upgrade runs); 1 when done or handed to the desktop thread.
int SwitchDispDev();
// Closes every screen of the current output for the power key.
void PowerKeyCloseAll();
// 1 when a mouse is connected.
int GetMouseState();
// The current output's active window; HWND_INVALID for another output id.
HWND GetActiveMainWindow();
// The event hint's rectangle on the output; zeros while it is not shown.
void GetEventHintRect(int dispId, Rect* rc);
int IsOutputHintShown(int dispId);
// 0 while the output shows a menu window or is in an editing mode.
int IsOutputFreeOfMenus(int dispId);
// Shows or hides the idle output logos and the event hint by the device
// configuration and what the outputs show.
void RefreshOutputLogos();
void RefreshEventHint();
// Hands a screen rectangle of the output to the engine at once (aligned).
void FlushScreenRect(int dispId, int left, int top, int right, int bottom);
int GetEditDigitModeFlag();
int SetEditDigitModeFlag(int flag);

// ---- The desktop: input routing, its thread and closing all screens --------
// The desktop thread runs DesktopWinProc for every message of the desktop
// queue: the input the event thread posts (keys: wParam the scancode,
// lParam the key status; mouse: wParam the status, lParam y << 16 | x), the
// timer beats and the window-management requests of other threads.

// A key or mouse hook: (hook window, target, message, wParam, lParam);
// non-zero keeps the message from its target.
typedef int (*MSGHOOK)(HWND hookWindow, HWND target, int message, WPARAM wParam,
                       LPARAM lParam);

inline constexpr int MSG_DT_QUITSTOP = 1;  // MSG_DT_ENDSESSION wParam: the program quits

LRESULT DesktopWinProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// The previous hook; one of each kind, a new one replaces the old.
MSGHOOK RegisterKeyMsgHook(HWND hookWindow, MSGHOOK hook);
MSGHOOK RegisterMouseMsgHook(HWND hookWindow, MSGHOOK hook);

// While set, the desktop ignores the power key. Each returns the flag.
int SetPowerKeyDownFlag(int flag);
int GetPowerKeyDownFlag();
int SetSwitchKeyCloseFlag(int flag);
int GetSwitchKeyCloseFlag();

// Closes every screen of both outputs for a language change (any thread
// but the desktop's); the live views of editors and playback restart.
void CloseAllWinsByChangeLang();

// Ctrl+Alt+Backspace asks the program to quit: a MSG_QUIT goes to the
// live-view window's thread, whose loop ends. A modal loop that ends on a
// quit while this is set must post the quit again, so that it reaches the
// main loop.
void RequestGuiQuit();
int IsGuiQuitRequested();

// Starts the desktop thread and waits until its session has started; 1, or
// 0 when the thread or its queue could not be made.
int StartDesktopThread();
// Ends the desktop session (even with windows left: the program quits) and
// waits for the thread. Nothing when it is not running.
void StopDesktopThread();

// ---- Window geometry, the non-client area and the default procedures ----
// Main windows and layered controls are shown, hidden, enabled and moved by
// the desktop; ordinary controls change on the caller's thread. A main
// window's Rect and Client are screen coordinates, a control's are its
// parent's client coordinates.

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 0x10;
inline constexpr int SW_SHOWNORMAL = 0x100;

// Hit codes: MSG_HITTEST answers and the wParam of non-client mouse
// messages. Codes with bit 0x10 start the default procedure's capture when
// a control answers them to a left press; codes with bit 0x20 never start a
// non-client press.
inline constexpr int HT_OUT = 1;
inline constexpr int HT_MENUBAR = 2;
inline constexpr int HT_TRANSPARENT = 3;
inline constexpr int HT_BORDER = 4;
inline constexpr int HT_CLIENT = 12;
inline constexpr int HT_ICON = 20;
inline constexpr int HT_CLOSEBUTTON = 21;
inline constexpr int HT_BOX1BUTTON = 22;
inline constexpr int HT_BOX2BUTTON = 23;
inline constexpr int HT_HSCROLL = 24;
inline constexpr int HT_VSCROLL = 25;
inline constexpr int HT_CAPTION = 33;
inline constexpr int HT_BORDER_TOP = 35;
inline constexpr int HT_BORDER_BOTTOM = 36;
inline constexpr int HT_BORDER_LEFT = 37;
inline constexpr int HT_BORDER_RIGHT = 38;
inline constexpr int HT_CORNER_TL = 39;
inline constexpr int HT_CORNER_TR = 40;
inline constexpr int HT_CORNER_BL = 41;
inline constexpr int HT_CORNER_BR = 42;

// wParam of MSG_SYSCOMMAND that closes the window.
inline constexpr WPARAM SC_CLOSE = 0xF060;
// Asks a combo box for two of its child windows (wParam and lParam point at
// the handles it fills).
inline constexpr int CB_GETCHILDREN = 0xF172;

// Positions in WinMainMetrics that the geometry reads.
enum : int {
    WMM_MINWIDTH = 0,
    WMM_BORDER = 2,
    WMM_THICKFRAME = 3,
    WMM_THINFRAME = 4,
    WMM_ICONX = 6,
    WMM_ICONY = 7,
    WMM_MENUBARY = 8,
    WMM_MENUBAROFFY = 10,
    WMM_SB_HEIGHT = 22,
    WMM_SB_WIDTH = 23,
    WMM_SB_INTERX = 24,
    WMM_CXVSCROLL = 25,
    WMM_CYVSCROLL = 26,
    WMM_CXHSCROLL = 27,
    WMM_CYHSCROLL = 28,
    WMM_MINBARLEN = 29,
};
// Positions in the window-element colours that the frame and caption read.
enum : int {
    WEC_BKC_CAPTION_NORMAL = 0,
    WEC_BKC_CAPTION_ACTIVED = 2,
    WEC_FRAME_NORMAL = 6,
    WEC_FRAME_ACTIVED = 7,
    WEC_FLAT_BORDER = 26,
    WEC_FLAT_INNER_BORDER = 27,
};

// 1 when handled; 0 for a bad handle, a full-screen main window or a
// layered control with a command other than SW_HIDE and SW_SHOW.
int ShowWindow(HWND hwnd, int command);
// The previous enabled state; 0 for a bad handle.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// The visible bit for a visible main window or a visible control whose
// ancestors are all visible; else 0.
uint32_t IsWindowVisible(HWND hwnd);
// 1 when moved; 0 when the rectangle did not change or for a bad handle.
// Coordinates are made even.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND hwnd, Rect* rc);
// (0, 0, client width, client height); g_rcScr for the desktop.
BOOL GetClientRect(HWND hwnd, Rect* rc);
void ScreenToClient(HWND hwnd, int* x, int* y);
void ClientToScreen(HWND hwnd, int* x, int* y);
void ScreenToWindow(HWND hwnd, int* x, int* y);
void WindowToScreen(HWND hwnd, int* x, int* y);
int ClientWidthToWindowWidth(uint32_t style, int width);
int ClientHeightToWindowHeight(uint32_t style, int height, BOOL hasMenu);
// The deepest visible window under the cursor; NULL when none.
HWND GetWindowUnderCursor(void);

// The message re-queued on every idle tick while a button is held (scroll
// bars, the soft keyboard's backspace). Any thread may set and read it; the
// four fields are always read as they were stored together.
struct AutoRepeatMessage {
    HWND hwnd;
    int message;
    WPARAM wParam;
    LPARAM lParam;
};
// NULL clears; a live window stores; anything else changes nothing.
void SetAutoRepeatMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
HWND GetAutoRepeatWindow(void);
// 1 and the stored message, or 0 (and a cleared record) when none.
int GetAutoRepeatMessage(AutoRepeatMessage* out);

// Adds rc (client coordinates; NULL the whole client area) to the window's
// invalid region and to those of its visible children, which are also
// painted and erased at once; with erase the window is erased too.
void InvalidateWindowRect(HWND hwnd, const Rect* rc, BOOL erase);
// A rectangle outline two pixels thick in the pen colour.
void Rectangle2(HDC hdc, int left, int top, int right, int bottom);

// The non-client area. x, y of NCHitTest are in the coordinates of Rect.
void RecalcClientArea(HWND hwnd, const Rect* newRect, Rect* out);
void NotifyClientSize(HWND hwnd);
int NCHitTest(HWND hwnd, int x, int y);
void NCPaint(HWND hwnd, HDC hdc, const Rect* clip);
void DrawFrame(HWND hwnd, HDC hdc);
void DrawCaption(HWND hwnd, HDC hdc, BOOL active);
void RedrawCaption(HWND hwnd, BOOL active);
// rc: screen coordinates for a main window, client coordinates for a
// control; NULL the whole client area.
void EraseBackground(HWND hwnd, HDC hdc, const Rect* rc);

// The default window procedures: [0] main windows, [1] dialogs, [2] controls.
// Their MSG_GETTEXT takes the buffer's size in wParam and writes at most
// size - 1 bytes of the caption and a terminating zero (nothing for size 0);
// the result is the number of bytes copied.
extern WNDPROC __gui_def_proc[3];
LRESULT DefaultWindowProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
LRESULT DefaultMainWinProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
LRESULT DefaultControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// Place (or hide) the IME and the soft keyboard for a window.
void ShowImeForWindow(HWND hwnd, int show);
void ShowSkbForWindow(HWND hwnd, int show, int dx);
// Ends the default procedures' own capture when hwnd (NULL: any) holds it.
void ReleaseDefaultCapture(HWND hwnd);
// ---- Menus ------------------------------------------------------------------
// Menu bars hung on main windows and popup menus opened with TrackPopupMenu.
// Records are built by the thread that owns the menu's window; while a popup
// is tracked the desktop thread reads it, and the application leaves it
// alone. Every handle is checked against the live menu records first.

// Every handle record begins with these two words.
struct MenuRecord {
    uint16_t category;  // MENU_CATEGORY; 255 once freed
    uint16_t cls;       // MENU_CLASS_
};
inline constexpr uint16_t MENU_CATEGORY = 2;
inline constexpr uint16_t ACCEL_CATEGORY = 3;
inline constexpr uint16_t FREED_CATEGORY = 255;
inline constexpr uint16_t MENU_CLASS_BAR = 33;
inline constexpr uint16_t MENU_CLASS_POPUP = 34;
inline constexpr uint16_t MENU_CLASS_ITEM = 35;

inline constexpr uint32_t MENU_TYPE_TEXT = 0;
inline constexpr uint32_t MENU_TYPE_BITMAP = 0x4;
inline constexpr uint32_t MENU_TYPE_NODRAW = 0x100;
inline constexpr uint32_t MENU_TYPE_RADIO = 0x200;
inline constexpr uint32_t MENU_TYPE_SEPARATOR = 0x800;
inline constexpr uint32_t MENU_TYPE_BMPTEXT = 0x10000;
inline constexpr uint32_t MENU_TYPE_SCROLLPOPUP = 0x20000;
inline constexpr uint32_t MENU_TYPE_TWOCOLUMNS = 0x40000;
inline constexpr uint32_t MENU_TYPE_THREECOLUMNS = 0x80000;

inline constexpr uint32_t MENU_STATE_DISABLED = 0x3;
inline constexpr uint32_t MENU_STATE_CHECKED = 0x8;
inline constexpr uint32_t MENU_STATE_HILITE = 0x80;

inline constexpr uint32_t MENU_INFO_STATE = 0x1;
inline constexpr uint32_t MENU_INFO_ID = 0x2;
inline constexpr uint32_t MENU_INFO_SUBMENU = 0x4;
inline constexpr uint32_t MENU_INFO_BITMAPS = 0x8;
inline constexpr uint32_t MENU_INFO_TYPE = 0x10;
inline constexpr uint32_t MENU_INFO_DATA = 0x20;

// The by-position switch in the flags of RemoveMenu, DeleteMenu,
// EnableMenuItem, CheckMenuRadioItem and SetMenuItemBitmaps.
inline constexpr uint32_t MENU_BY_POSITION = 0x400;

// Result codes.
enum : int {
    MENU_ERR_NOT_MENU = -3,
    MENU_ERR_NO_ITEM = -4,
    MENU_ERR_POSITION = -5,
    MENU_ERR_NO_MEMORY = -7,
    MENU_ERR_INVALID_INFO = -23,
};

struct MenuItemInfo {
    uint32_t mask;  // MENU_INFO_; create and insert take every field
    uint32_t type;
    uint32_t state;
    int32_t id;
    HMENU subMenu;
    Bitmap* uncheckedBmp;
    Bitmap* checkedBmp;
    DWORD_PTR itemData;
    void* typeData;    // the text for the text types, the Bitmap of a bitmap item
    uint32_t cch;      // GetMenuItemInfo: size of the caller's text buffer
};

// Module start and stop: the record heaps and the mark bitmap. Non-zero on
// success.
int InitMenuSystem();
void TerminateMenuSystem();

HMENU CreateMenu();
HMENU CreatePopupMenu(const MenuItemInfo* info);
int InsertMenuItem(HMENU menu, int item, BOOL byPosition, const MenuItemInfo* info);
int RemoveMenu(HMENU menu, int item, uint32_t flags);
int DeleteMenu(HMENU menu, int item, uint32_t flags);
int DestroyMenu(HMENU menu);
int IsMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);
int GetMenuItemID(HMENU menu, int position);
HMENU GetPopupSubMenu(HMENU popup);
HMENU StripPopupHead(HMENU popup);
HMENU GetSubMenu(HMENU menu, int position);
// The text of a type-0 item is copied into typeData (cch bytes) and always
// terminated within it.
int GetMenuItemInfo(HMENU menu, int item, BOOL byPosition, MenuItemInfo* info);
int SetMenuItemInfo(HMENU menu, int item, BOOL byPosition, const MenuItemInfo* info);
int EnableMenuItem(HMENU menu, int item, uint32_t flags);
int CheckMenuRadioItem(HMENU menu, int first, int last, int checkItem, uint32_t flags);
int SetMenuItemBitmaps(HMENU menu, int item, uint32_t flags, Bitmap* unchecked, Bitmap* checked);
HMENU SetMenu(HWND hwnd, HMENU bar);
HMENU GetMenu(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd);
// Diagnostics to the standard output.
void DumpMenu(HMENU menu);
void DumpMenuItem(HMENU item);

// ---- Accelerator tables -----------------------------------------------------
// Keys with modifier combinations mapped to commands of one window. A table
// is used by its window's thread; handles are checked against the live
// records first.

// Result codes.
enum : int {
    ACCEL_ERR_NOT_TABLE = -3,
    ACCEL_ERR_NO_MEMORY = -7,
    ACCEL_ERR_DUPLICATE = -12,
    ACCEL_ERR_NO_MATCH = -13,
    ACCEL_ERR_WRONG_WINDOW = -14,
};
// Key of an entry for key-down messages: the scancode with this bit.
inline constexpr int ACCEL_KEYDOWN = 0x100;

// Module start and stop: the two record heaps.
int InitAccel();
void TerminateAccel();

HACCEL CreateAcceleratorTable(HWND hwnd);
int DestroyAcceleratorTable(HACCEL table);
// mask: KS_ modifier bits; both bits of a pair accept either key.
int AddAccelerators(HACCEL table, int key, uint32_t mask, WPARAM wParam, LPARAM lParam);
int DeleteAccelerators(HACCEL table, int key, uint32_t mask);
// A copy whose entries stand in the same order; NULL on failure.
HACCEL CopyAcceleratorTable(HACCEL table);
int TranslateAccelerator(HACCEL table, const Message* msg);

// ---- Caret ------------------------------------------------------------------
// One blinking block per window, drawn by XOR into its client area; the
// pixels under it are kept so it goes without a repaint. Window's thread
// only. Results: 1 done, 0 no caret or refused.

// bitmap NULL: width x (height with bit 0 cleared); else the bitmap's size.
int CreateCaret(HWND hwnd, const Bitmap* bitmap, int width, int height);
int ActiveCaret(HWND hwnd);
int DestroyCaret(HWND hwnd);
uint32_t GetCaretBlinkTime(HWND hwnd);
int SetCaretBlinkTime(HWND hwnd, unsigned int ms);
int ShowCaret(HWND hwnd);
int HideCaret(HWND hwnd);
int SetCaretPos(HWND hwnd, int x, int y);
int ChangeCaretSize(HWND hwnd, int width, int height);
int GetCaretPos(HWND hwnd, Point* pt);

// ---- Popup menus ------------------------------------------------------------
// A popup opens without blocking its caller: the desktop thread owns every
// open popup and tells the owner of the choice later (MSG_COMMAND, or
// MSG_SYSCOMMAND under TPM_SYSCMD).
inline constexpr uint32_t TPM_CENTERX = 0x4;
inline constexpr uint32_t TPM_RIGHTX = 0x8;
inline constexpr uint32_t TPM_CENTERY = 0x10;
inline constexpr uint32_t TPM_BOTTOMY = 0x20;
inline constexpr uint32_t TPM_DESTROY = 0x1000;  // destroy the root's popup when tracking ends
inline constexpr uint32_t TPM_SYSCMD = 0x2000;

// 0 the desktop took the popup; -3 not a menu record; -1 refused. Open
// popups are closed first in every case.
int TrackPopupMenu(HMENU popup, uint32_t flags, int x, int y, HWND owner);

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

// ---- Dialogs ------------------------------------------------------------------
// A dialog is a main window built from a template; its controls come from an
// array of control templates. Modal dialogs run their own loop on the
// caller's thread with their host disabled; modeless ones are served by the
// caller's loop.

// One control of a dialog template; a NULL class name ends the array early.
struct ControlTemplate {
    const char* className;
    uint32_t style;  // STYLE_CHILD is added
    int32_t x, y, w, h;  // the dialog's client coordinates
    int32_t id;
    const char* caption;
    DWORD_PTR addData;
    uint32_t exStyle;
};

struct DialogTemplate {
    uint32_t style;  // STYLE_VISIBLE is ignored: the dialog shows after its initialisation
    uint32_t exStyle;
    int32_t x, y, w, h;  // screen position and size
    const char* caption;
    HICON icon;
    HMENU menu;
    int32_t controlCount;
    ControlTemplate* controls;  // may be NULL only when controlCount < 1
    DWORD_PTR addData;
};

// What a dialog function hands to CreateMainWindow: MSG_CREATE's lParam
// points at it, so the dialog procedure finds the template.
struct DialogCreateInfo {
    MainWindowCreateInfo info;
    const DialogTemplate* dlgTemplate;
};

// Control identifiers of the standard buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Dialog codes: a control's answer to MSG_GETDLGCODE.
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0100;
inline constexpr LRESULT DLGC_PUSHBUTTON = 0x0200;
inline constexpr LRESULT DLGC_CHECKBOX = 0x0800;
inline constexpr LRESULT DLGC_STATIC = 0x1000;
inline constexpr LRESULT DLGC_RADIO = 0x2000;
inline constexpr LRESULT DLGC_WANTALLKEYS2 = 0x4000;

// Scancodes the dialog navigation reads.
inline constexpr int KEY_ESC = 1;
inline constexpr int KEY_TAB = 15;
inline constexpr int KEY_ENTER = 28;
inline constexpr int KEY_UP = 103;
inline constexpr int KEY_LEFT = 105;
inline constexpr int KEY_RIGHT = 106;
inline constexpr int KEY_DOWN = 108;

// The code given to EndDialog (IDCANCEL when the dialog ended otherwise);
// -1 for an inconsistent template or a window that could not be made.
int DialogBoxIndirectParam(const DialogTemplate* dlgTemplate, HWND owner, WNDPROC proc, LPARAM param);
// The dialog window, -1 on failure. A NULL procedure is DefaultMainWinProc.
HWND CreateMainWindowIndirectParam(const DialogTemplate* dlgTemplate, HWND owner, WNDPROC proc,
                                   LPARAM param);
BOOL DestroyMainWindowIndirect(HWND dialog);
// 1 ended; 0 when the window is not a running modal dialog.
BOOL EndDialog(HWND dialog, int code);
LRESULT DefaultDialogProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

int GetDlgCtrlID(HWND control);
HWND GetDlgItem(HWND dialog, int id);
HWND GetDlgDefPushButton(HWND dialog);
HWND GetFirstPushButton(HWND dialog);
// The next (previous) visible, enabled tab stop after control, wrapping;
// control itself when there is none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (previous) visible, enabled child that is not a static,
// wrapping; NULL when every child is skipped.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
LRESULT SendDlgItemMessage(HWND dialog, int id, int message, WPARAM wParam, LPARAM lParam);
int GetDlgItemText(HWND dialog, int id, char* buffer, int size);
// A heap copy of the item's text (the caller frees it with free); NULL for
// an empty text or no memory. *length: the length, -1 without the item.
char* GetDlgItemText2(HWND dialog, int id, int* length);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
// The text read as a number (0x hexadecimal, a leading 0 octal, else
// decimal): signed for flag 0, unsigned otherwise. 0 with *ok 0 for a
// missing item or a text that holds no number.
long GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isUnsigned);
// Formats signed for flag 0, unsigned otherwise, as GetDlgItemInt reads.
BOOL SetDlgItemInt(HWND dialog, int id, long value, BOOL isUnsigned);
LRESULT CheckDlgButton(HWND dialog, int id, int check);
LRESULT CheckRadioButton(HWND dialog, int firstId, int lastId, int id);
LRESULT IsDlgButtonChecked(HWND dialog, int id);
int GetMsgBoxShowFlag();
int SetMsgBoxShowFlag(int value);

// ---- Message boxes ------------------------------------------------------------
// A message box is a dialog laid out from its text, caption and type word:
// up to three buttons, an optional icon and the text wrapped to a computed
// width. MessageBox runs it modally on the caller's thread; MyMessageBox
// opens it modelessly, served by the caller's loop.

// The type word: button set (type & MB_TYPEMASK), icon, position.
inline constexpr DWORD MB_OK = 0;
inline constexpr DWORD MB_OKCANCEL = 1;
inline constexpr DWORD MB_YESNO = 2;
inline constexpr DWORD MB_RETRYCANCEL = 3;
inline constexpr DWORD MB_ABORTRETRYIGNORE = 4;
inline constexpr DWORD MB_YESNOCANCEL = 5;
inline constexpr DWORD MB_TYPEMASK = 0x7;
// The Cancel button (id 2) captioned with the text for "Previous".
inline constexpr DWORD MB_CANCELASPREVIOUS = 0x8;
// 0x10..0x40: system icon 1..4; any other non-zero value keeps the icon's
// place without an icon.
inline constexpr DWORD MB_ICONMASK = 0xF0;
inline constexpr DWORD MB_ALIGNCENTER = 0x00000;
inline constexpr DWORD MB_ALIGNTOPLEFT = 0x10000;
inline constexpr DWORD MB_ALIGNBTMLEFT = 0x20000;
inline constexpr DWORD MB_ALIGNTOPRIGHT = 0x30000;
inline constexpr DWORD MB_ALIGNBTMRIGHT = 0x40000;
inline constexpr DWORD MB_ALIGNMASK = 0x70000;
// Placed within the owner's window rectangle instead of the screen.
inline constexpr DWORD MB_BASEDONPARENT = 0x80000;

// Button ids beyond IDOK and IDCANCEL.
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The built-in system texts, NULL-ended: "Close", "OK", "Next", "Cancel",
// "Previous", "Yes", "No", "Abort", "Retry", "Ignore".
extern const char* const SysText[];
// The current system-text table, in SysText's order (SysText itself unless a
// translation is installed); the desktop points it back at SysText when its
// session starts.
extern const char* const* local_SysText;

// The chosen button's id; 2 when the box ended otherwise; -1 when it could
// not be made. A NULL caption is "SvtGUI".
int MessageBox(HWND owner, const char* text, const char* caption, DWORD type);
// The open box; HWND_INVALID when it could not be made.
HWND MyMessageBox(HWND owner, const char* text, const char* caption, DWORD type);
// Sounds nothing in this system.
void MessageBeep();
// The current table's text at text's place in SysText; text itself when no
// translation is installed or SysText does not hold it.
const char* GetSysText(const char* text);

// ---- Start and stop of the window system ---------------------------------
// InitGUI runs on the application's first thread before any other window
// system thread exists; TerminateGUI stops and joins every thread the start
// made before it releases the modules.

// 0 when the window system is up; the failed step's result otherwise (a
// line on the standard error stream first). Both arguments are ignored.
int InitGUI(int argc, const char** argv);
// how >= 0 waits for the desktop thread to end (it is sent the end of its
// session); called on the desktop thread, it does not wait for itself.
void TerminateGUI(int how);
// TerminateGUI (code below 1 as it is, else negated). On the desktop thread
// the process then ends with its output flushed.
void ExitGUISafely(int code);
// 1 when the desktop answers MSG_DT_REINIT (wParam flag) with 0.
int ReinitDesktopEx(BOOL flag);
// The event thread's conversion: one low-level event into the desktop
// queue's posted ring (a button at a new place is preceded by a move).
void LowLevelEventToMessage(const LowLevelEvent* event);
// Input devices under path; this system counts none.
int CountInputDevices(const char* path);
// Test seam: the start step (1..25, 100 the desktop's own start) that
// InitGUI takes as failed; -1 none.
extern int g_initGuiFailStep;

// ---- Window scroll bars ------------------------------------------------------
// A window with STYLE_HSCROLL or STYLE_VSCROLL carries a bar of its own; the
// calls fail for the desktop, a dead handle or a bar whose style bit is not
// set. The window's thread only.

inline constexpr int SB_HORZ = 1;
inline constexpr int SB_VERT = 2;

inline constexpr int SB_LINEUP = 1;
inline constexpr int SB_LINEDOWN = 2;
inline constexpr int SB_LINELEFT = 3;
inline constexpr int SB_LINERIGHT = 4;
inline constexpr int SB_PAGEUP = 5;
inline constexpr int SB_PAGEDOWN = 6;
inline constexpr int SB_PAGELEFT = 7;
inline constexpr int SB_PAGERIGHT = 8;
inline constexpr int SB_THUMBPOSITION = 9;
inline constexpr int SB_ENDSCROLL = 11;

inline constexpr int HT_SB_NONE = 128;
inline constexpr int HT_SB_LEFTARROW = 129;
inline constexpr int HT_SB_RIGHTARROW = 130;
inline constexpr int HT_SB_LEFTSPACE = 131;
inline constexpr int HT_SB_RIGHTSPACE = 132;
inline constexpr int HT_SB_UPARROW = 133;
inline constexpr int HT_SB_DOWNARROW = 134;
inline constexpr int HT_SB_UPSPACE = 135;
inline constexpr int HT_SB_DOWNSPACE = 136;
inline constexpr int HT_SB_THUMB = 137;

inline constexpr uint32_t SIF_RANGE = 1;
inline constexpr uint32_t SIF_PAGE = 2;
inline constexpr uint32_t SIF_POS = 4;

struct ScrollInfo {
    uint32_t cbSize;  // not read
    uint32_t fMask;   // SIF_
    int32_t nMin;
    int32_t nMax;
    uint32_t nPage;
    int32_t nPos;
};

BOOL GetScrollPos(HWND hwnd, int bar, int* pos);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
// The position is kept within min .. max - (page - 1) (page 2 or more).
BOOL SetScrollPos(HWND hwnd, int bar, int pos);
BOOL SetScrollRange(HWND hwnd, int bar, int a, int b);
BOOL SetScrollInfo(HWND hwnd, int bar, const ScrollInfo* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, ScrollInfo* info);
// 1 when the state changed; 0 when it already was so, or on failure.
BOOL EnableScrollBar(HWND hwnd, int bar, BOOL enable);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
// The part of the bar under a point (Rect's coordinates); HT_SB_NONE.
int HScrollPartAt(HWND hwnd, int x, int y);
int VScrollPartAt(HWND hwnd, int x, int y);
// Moves the children inside clip (all without one) by (dx, dy) and has the
// desktop move the client pixels inside scroll (the client area without
// one), invalidating what is uncovered. Nothing for dx = dy = 0 or for the
// desktop or a dead handle. Blocks while the desktop moves the pixels.
void ScrollWindow(HWND hwnd, int dx, int dy, const Rect* scroll, const Rect* clip);

// ---- Soft keyboard and input method -----------------------------------------
// The soft keyboard ("The Softkey Window") and the input method ("The IME
// Window") each run a hidden topmost main window on a thread of their own;
// other threads reach them by messages only. The input-mode functions run
// on the caller's thread and only notify.

// Starts the soft keyboard once: its window, or 0 when it runs already, or
// HWND_INVALID when its thread could not make it. The argument is ignored.
HWND SKBWindow(HWND hosting);
// Starts the input method once, the same way (HWND_INVALID also when its
// tables cannot be loaded).
HWND GBIMEWindow(HWND hosting);
// Soft-keyboard caps lock (0/1), written by the soft keyboard's thread.
extern std::atomic<int> g_skbCapsLock;

// Hides a visible soft keyboard and a visible input-method window.
void HideInputHelpers();
// The same, then input mode 0.
void HideInputHelpersEx();
void ResetInputHelperState();
// mode: 0x10 lower, 0x20 digits, 0x40 Chinese, 0x80 upper, 0x100 symbols.
void SetInputMode(int mode);
// 0 digits, 1 letters, 2 capital letters, 3 symbols, 4 Chinese.
int GetInputMode();

// One key record of an input-method table file (little-endian).
struct ImeKeyRecord {
    uint32_t key1;       // keys 1..5, 6 bits each, key 1 in bits 24..29
    uint32_t key2;       // keys 6..10
    uint16_t word;       // >= 0xA1A1: a GB2312 character (bytes in file order); else a phrase
    uint16_t frequency;
};
static_assert(sizeof(ImeKeyRecord) == 12);

// The 416-byte header of a ".tab" file.
struct ImeTableHeader {
    char magic[6];        // "CCEGB"
    char name[24];
    char label[16];       // GB2312, shown in the window
    char selectKeys[16];  // the first five become '1'..'5' at load
    uint8_t autoCommit;
    uint8_t pad;
    int32_t totalKeys;
    int32_t maxCodeLength;
    int32_t perPage;      // 5 after loading
    int32_t recordCount;
    uint8_t keyMap[128];  // ASCII -> key number 1..62, 0 none
    char keyNames[64];    // key number -> the character shown
    uint16_t keyIndex[64];
    int32_t phraseCount;  // 0: no phrase and association files
    uint32_t reserved[3];
};
static_assert(sizeof(ImeTableHeader) == 416);
static_assert(offsetof(ImeTableHeader, autoCommit) == 62);
static_assert(offsetof(ImeTableHeader, keyMap) == 80);
static_assert(offsetof(ImeTableHeader, keyIndex) == 272);
static_assert(offsetof(ImeTableHeader, phraseCount) == 400);

struct ImeTable;
// The table of a ".tab" path with its ".phr" and ".lx" companions; NULL with
// a line when it cannot be read or does not hold together.
ImeTable* LoadImeTable(const char* path);
void FreeImeTable(ImeTable* table);
