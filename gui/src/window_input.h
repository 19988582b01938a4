// Windows family, input: low-level events and the input engines, key translation
// and the keyboard layout, the soft keyboard and the input method.
#pragma once

#include <atomic>
#include <cstddef>

#include "common.h"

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
    // Ticks since the host had the button change mouse buttons reports last
    // (a press read late on a busy machine counts from when it was made);
    // NULL or 0 when the engine cannot tell.
    int (*buttonsAge)(void);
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

// The recorder's digit keys, 1 .. 9 then 0 (the front panel's and the
// remote's; the host puts them on the PC keypad's digits). Where the live
// view, playback and PTZ control take them they are channel keys; wherever
// the keys go to a control that takes characters they type their digits,
// as the keypad's digit keys do with num lock on.
inline constexpr int SCANCODE_PANEL_DIGIT_1 = 131;
inline constexpr int SCANCODE_PANEL_DIGIT_0 = 140;
inline constexpr bool IsPanelDigitKey(int scancode) {
    return scancode >= SCANCODE_PANEL_DIGIT_1 && scancode <= SCANCODE_PANEL_DIGIT_0;
}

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
// (index << 8) | byte; lParam the key status. A recorder digit key types its
// digit only where the window's keys go to a control that takes characters
// (a field that wants the soft keyboard, a spin box) or to the input method,
// never in a window with EXSTYLE_PANELKEYS.
// The key message itself is left to the caller. Returns 0.
int TranslateMessage(const Message* msg);
// Translates one key message with a fresh state, sending nothing: 1 with the
// byte in *ch when it types exactly one (a recorder digit key its digit),
// else 0.
int TranslateKeyMsgToChar(int message, WPARAM scancode, LPARAM keyStatus, WORD* ch);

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
