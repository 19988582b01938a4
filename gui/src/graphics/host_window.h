// The host platform layer: the one window on the host desktop that shows the
// frame buffer, the input it records, and the named auto-reset events that
// tell the input engine about that input.
//
// The window shows one of two frames: the frame buffer (the main output's
// screen) or, while the interface is on the second output, that output's
// smaller frame at its top left.
//
// The window belongs to the host-window thread (SDL's video calls are tied to
// the thread that made the window). Other threads reach it only through the
// calls below: the drawing thread hands over dirty rectangles under a small
// lock, the input engine waits on the events and reads the records. The frame
// buffer itself is read by the host-window thread without any lock that a
// drawing thread takes, so drawing never waits for a copy to the window and
// a repaint may show a frame half drawn; the next pushed rectangle corrects
// it. What was drawn before a rectangle was pushed is in the frame when the
// host-window thread copies that rectangle.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// --- Named auto-reset events ----------------------------------------------

struct HostEvent;

// Creates the event of that name, unsignalled, or opens it when it exists
// (each open is closed once). NULL when no memory is left.
HostEvent* HostCreateEvent(const char* name);
// The last close of an event wakes its waiters; the record stays valid (a
// pointer loaded before the close may still be signalled, which does
// nothing) and is reused when the name is created again.
void HostCloseEvent(HostEvent* event);
// Signals an event; a NULL or closed event is ignored.
void HostSignalEvent(HostEvent* event);
// Waits until one of the two events is signalled and resets it. Returns 0 for
// the first, 1 for the second (the first wins when both are set), -1 when the
// time-out (milliseconds, negative for none) passed, both events are NULL, or
// either is closed (also while waiting).
int HostWaitEither(HostEvent* first, HostEvent* second, int timeoutMs);

// --- Input records ---------------------------------------------------------

// The last key message: the scan word carries in bits 16..23 the scan code,
// bit 24 the extended-key flag, bit 30 the previous key state and bit 31 the
// transition; the low 16 bits are 0.
struct HostKeyRecord {
    uint32_t scan;
    uint32_t modifiers;  // 0x100 shift, 0x200 control, 0x400 alt
    uint8_t pressed;     // 1 down, 0 up
    uint8_t last;        // always 0; the input engine ignores a record while it is not
};

enum { HOST_MOD_SHIFT = 0x100, HOST_MOD_CTRL = 0x200, HOST_MOD_ALT = 0x400 };
enum { HOST_BUTTON_LEFT = 1, HOST_BUTTON_RIGHT = 2, HOST_BUTTON_MIDDLE = 4 };

// A button message as the window had it: the buttons, where the pointer
// was, and when the host took it from the user (the host's own clock).
struct HostButtonRecord {
    int32_t state;  // 1 left down, 2 right down, 4 middle down, 0 after any release
    int32_t x, y;   // client coordinates
    bool inside;    // the pointer was in the client area
    std::chrono::steady_clock::time_point at;
};

// The input engine's events ("MOUSE" first, "kbd" second); NULL until it
// creates them, and then the host window signals them.
extern std::atomic<HostEvent*> g_hostMouseEvent;
extern std::atomic<HostEvent*> g_hostKeyEvent;
// The last button message: 1 left down, 2 right down, 4 middle down, 0 after
// any release.
extern std::atomic<int32_t> g_hostMouseButtons;

// The last key record. Setting one also queues it for the input engine.
HostKeyRecord GetHostKeyRecord();
void SetHostKeyRecord(uint16_t low, uint16_t high, uint32_t modifiers, uint8_t pressed,
                      uint8_t last);
// Stores the button state of a button message and queues it with its place
// and time (SetHostMouseButtons: the pointer as it stands, now).
void SetHostButtonRecord(const HostButtonRecord& record);
void SetHostMouseButtons(int32_t state);

// Every key record, button state and run of moves in the order the window
// got them, so that two messages handled before the input engine wakes are
// both seen (the events are auto-reset: two signals may wake it once). Each
// queue keeps the newest 64; *more tells whether others wait behind the one
// taken.
bool TakeHostKeyRecord(HostKeyRecord* record, bool* more);
// The mouse's queue holds the button states and the moves between them.
// Moves with nothing queued between them (no button and no key) are one run,
// at the place of its newest move inside the client area (inside: one was);
// a button state or a key ends the run, and a move after it starts the next.
// So a move before a click is read before it at its own place, and one after
// it after it: the pointer ends where the mouse ended.
struct HostMouseInput {
    bool moved;  // a run of moves; else a button state
    // A run's place and inside; its state and time are those the window had
    // at its first move (the reader keeps the buttons of the state before it).
    HostButtonRecord record;
};
bool TakeHostMouseInput(HostMouseInput* input, bool* more);
// The window queues a move of the pointer to (x, y), in client coordinates.
void NoteHostPointerMoved(int x, int y, bool inside);
// Which input the window had first, the mouse's (a button state or a move)
// or a key, so that a key typed before a click is read before it, and a
// move before a key (the pointer passing over a button, then Enter) before
// the key, however late the reader wakes: HOST_INPUT_BUTTON or
// HOST_INPUT_KEY, 0 when nothing waits.
enum { HOST_INPUT_BUTTON = 1, HOST_INPUT_KEY = 2 };
int HostOlderQueuedInput();
// Forgets what was queued (input from before the engine started).
void ClearHostInputQueues();
// The pointer in client coordinates; false while it is outside the client area
// (the last position inside is kept in x and y).
bool GetHostPointerPos(int* x, int* y);

// Turns a host key (an SDL scancode) into the scan word's high half by its
// PC set-1 code; 0 for a key that has no code.
uint16_t HostScanWordHigh(int sdlScancode, bool released, bool repeat);
// The recorder key (front panel or remote) that a host key stands for, or 0
// (host_keys.cpp lists them).
int HostPanelKeyCode(int sdlScancode);
// The recorder's playback key that a host key stands for with Shift held, or
// 0 (the speeds and frame steps, on the numeric keypad).
int HostShiftedPanelKeyCode(int sdlScancode);
// The scan word's high half that the window records for a host key: the
// recorder key's code when the key stands for one (with shift: the shifted
// one first; a key comes up with the code it went down with), else its PC
// code.
uint16_t HostKeyWordHigh(int sdlScancode, bool released, bool repeat, bool shift = false);

// --- The window and its frame buffer ---------------------------------------

struct HostFrameFormat {
    int bitsPerPixel;  // 32 or 16
    uint32_t rmask, gmask, bmask;
};

// The depth of the host display: 32, 24, 16, 15 or 8 (0 when it is none of
// them). A non-zero g_hostDepthOverride stands in for the host's answer.
int HostProbeDepth();
extern std::atomic<int> g_hostDepthOverride;

// Starts the host-window thread (unless HostWindowLaunch already has) and
// waits until it has made the window (or failed). 0 on success, -1 on
// failure (the line has been printed).
int HostWindowStart(const char* title, int clientWidth, int clientHeight);
// Starts the host-window thread without waiting: the host's own start (its
// display connection, input method and session bus) runs while the caller
// goes on. HostWindowStart takes its answer; HostWindowStop ends a window
// nobody asked for after all. Nothing when the thread runs.
void HostWindowLaunch(const char* title, int clientWidth, int clientHeight);
// Destroys the window and ends the thread; nothing when none runs.
void HostWindowStop();
bool HostWindowRunning();

// Makes a new frame buffer (replacing the old one, whose address becomes
// invalid) of the size and format; NULL when it cannot. The pitch is written.
uint8_t* HostSetFrameBuffer(int width, int height, const HostFrameFormat& format, int* pitch);
// The second output's frame: width x height pixels of the format in rows of
// pitch bytes, zeroed, replacing the old one (whose address becomes
// invalid); NULL when it cannot be made.
uint8_t* HostSetSecondFrame(int width, int height, int pitch, const HostFrameFormat& format);
// Frees the frame buffer and the second frame; the window shows the frame
// buffer again.
void HostFreeFrameBuffer();
// Which frame the window shows: the second frame (while the second output is
// current) at the window's top left on black, or the frame buffer. The
// rectangles queued are copied from the frame shown; a change repaints the
// whole window. Without a second frame the frame buffer is shown.
void HostShowSecondFrame(bool second);
bool HostShowsSecondFrame();

// Queues rectangles {x, y, w, h} of the frame buffer for the window; each is
// first clipped to the frame buffer, and an empty one is dropped. Never waits
// for the host thread's copy. A host thread asleep is woken (a write to its
// descriptor) and copies at once. What is drawn while the window answers
// input (for 25 ms after a press or a key) is copied as soon as the thread
// can; other drawing at most every 4 ms, so that a screen drawn over and
// over is not copied as often.
void HostUpdateRects(const int (*rects)[4], int count);
// Repaints the whole window from the frame buffer.
void HostRepaint();
// Blocks until every rectangle queued so far is on the window, which hurries
// them past the 4 ms (tests, the first frame), and gives the time the last
// copy to the display ended.
void HostFlush(std::chrono::steady_clock::time_point* shownAt = nullptr);
// The same without hurrying them: when the window shows them of itself
// (benchmarks).
void HostWaitShown(std::chrono::steady_clock::time_point* shownAt = nullptr);
// Reads back the window's client area as 0xRRGGBB pixels (tests); false when
// there is no window.
bool HostReadWindow(uint32_t* out, int width, int height);
// How many times the window has shown new pixels since the process started
// (a watchdog's sign of life).
extern std::atomic<uint64_t> g_hostFramesShown;

// The wake-ups given to the host-window thread (benchmarks), and the work it
// found queued when something other than a wake-up ended a sleep that work
// should have ended (rectangles while it had nothing to do; a request, a
// hurried flush or the stop at any time): a wake-up that was lost (tests).
extern std::atomic<uint64_t> g_hostWakeUps;
extern std::atomic<uint64_t> g_hostMissedWakeUps;
// The host-window thread's sleeps until the 4 ms allowed its next copy.
extern std::atomic<uint64_t> g_hostPacedWaits;

// What closing the window does: by default the process ends with status 0.
// Tests put their own hook here.
extern void (*g_hostCloseHook)();
// Called on the host-window thread each time it has copied rectangles from
// the frame, before it lets the frame go (tests: a hook that holds the
// thread there holds it in its copy).
extern std::atomic<void (*)()> g_hostCopyHook;
// Under ThreadSanitizer the host-window thread's reads of the frame are not
// watched (they race by design with drawing that goes on); tests whose
// drawing never meets a copy set this so that the sanitizer checks the
// hand-over of what was drawn.
extern std::atomic<bool> g_hostCopyWatched;
