// Windows family, messages: the message record and the message numbers, the
// message queues of the GUI threads, the window timers and the host clock.
#pragma once

#include <pthread.h>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <ctime>

#include "common.h"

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
// Asked (called directly, on the window's thread) before a double click in
// a window's client area is delivered: wParam the double-click message
// (MSG_LBUTTONDBLCLK or MSG_RBUTTONDBLCLK), lParam the point (client
// coordinates). 1: the window acts on a double click there (a list opens
// the row, an edit selects). Anything else: the second press is one more
// click and comes as the button-down. The default procedures ask the child
// under the point and answer 0 where there is none.
inline constexpr int MSG_WANTDBLCLK = 333;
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
