// The host window and its thread.
//
// The host-window thread owns SDL's video subsystem, the window and the
// window's surface. Drawing threads queue dirty rectangles under g_host.lock;
// the thread takes them under the same lock (so everything drawn before a
// rectangle was queued is in the frame when the thread copies it) and copies
// them from the frame buffer onto the window under g_host.frameLock, which
// guards only the buffers' replacement: a drawing thread never takes it, so
// it never waits for a copy. The copy reads the frame while drawing threads
// may draw into it (a repaint may show a half-drawn frame; the next rectangle
// queued corrects it), and ThreadSanitizer is told so. Requests that must run
// on the thread (reading the window back) go the same way.
//
// The thread sleeps in ppoll() on its wake-up descriptor and the display
// connection. Whoever queues work while it sleeps with nothing to do wakes
// it with a write to the descriptor (a few microseconds; an event sent
// through the display server would cost a round trip there), and it copies
// at once. After a copy it copies again at once while the window answers
// input (the thread handles the input itself), so a click's repaint reaches
// the window as soon as it is drawn; drawing that answers no input waits
// until 4 ms have passed since the last copy, sleeping meanwhile without
// being woken, so that drawing that goes on is not slowed by copies of
// every part as it is drawn.
#include "host_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "graphics/gal_memory.h"
#include "graphics/host_display.h"
#include "process_end.h"

#if defined(__SANITIZE_THREAD__)
#define SVT_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SVT_THREAD_SANITIZER 1
#endif
#endif

#if SVT_THREAD_SANITIZER
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// With no hook of an application's to stop it, closing the window ends the
// process at once (process_end.h), whatever its other threads are doing.
void ExitOnClose() { EndProcessAtOnce(0); }

// A frame's pixels are pages of their own (ZeroedPages), of this size.
struct FreePixels {
    size_t bytes = 0;
    void operator()(uint8_t* pixels) const { FreeZeroedPages(pixels, bytes); }
};
using FramePixels = std::unique_ptr<uint8_t, FreePixels>;

struct FrameBuffer {
    FramePixels pixels;
    int width = 0;
    int height = 0;
    int pitch = 0;
    HostFrameFormat format{};
    SDL_Surface* surface = nullptr;  // wraps pixels; made and freed by the host thread
};

// The start's answer when no display could be reached (its line is said).
constexpr int kNoDisplay = -2;

// More pending rectangles than this are merged into their bounding box.
constexpr size_t kMaxPending = 64;

// Drawing that answers no input (a screen painted by a timer, drawing that
// goes on) is copied at most this often: each copy reads the drawn part of
// the frame while drawing may go on, and copying a screen painted over and
// over as often as it is drawn would slow the drawing down. The first copy
// after a pause goes at once.
constexpr auto kPace = std::chrono::milliseconds(4);
// For this long after a press or a key whatever is drawn is copied at once:
// the answer to it. (The pointer's moves are not: the pointer drawn again,
// or a screen that follows it, is shown at the pace, and a move after a
// pause at once.)
constexpr auto kAnswerTime = std::chrono::milliseconds(25);
// An answer is drawn in a burst (a button pressed: the pointer hidden and
// shown again around each part drawn under it, then the button's face): the
// thread copies once no rectangle came for kBurstGap (after kBurstMax at
// most), so that one copy and one round trip to the display take it whole.
constexpr auto kBurstGap = std::chrono::microseconds(20);
constexpr auto kBurstMax = std::chrono::microseconds(100);
// The longest sleep while nothing is drawn (SDL's own upkeep of the window
// runs when the thread looks).
constexpr auto kIdleWait = std::chrono::milliseconds(100);
// An event another thread pushed is queued twice (see OnPushedEvent): the
// second copy is dropped when it comes. A note matches only copies stamped
// with its own millisecond, so one whose copies never both come (a queue
// emptied meanwhile) only takes room: it is forgotten when this old, long
// after any pusher's copy could still come.
constexpr Uint32 kTwinLifeMs = 60000;
// For a video driver whose connection the thread cannot wait on, it looks
// this often, as SDL itself does for such a driver.
constexpr auto kUnknownDriverLook = std::chrono::milliseconds(1);

// How the host thread sleeps: not at all, with nothing to do (anything
// queued wakes it), or until the pace allows its next copy (only what may
// not wait for it wakes it: a request, a waiting caller, the stop).
enum class Rest { Awake, Idle, Pacing };

struct HostState {
    std::mutex lock;  // pending rectangles, requests, start answer, sleep
    std::condition_variable answered;
    std::vector<SDL_Rect> pending;
    int frameWidth = 0;  // the frame buffer's size, for clipping what is queued
    int frameHeight = 0;
    bool repaintAll = false;
    Rest rest = Rest::Awake;  // set by the host thread, cleared by whoever wakes it
    // A caller waits for what is queued: it is copied without the pace.
    bool hurry = false;
    // Events other threads pushed, queued early by OnPushedEvent: the
    // copy SDL queues after each is dropped (taken: the first copy was
    // handled, the next is the twin).
    struct PushedTwin {
        SDL_Event event;
        bool taken;
    };
    std::vector<PushedTwin> twins;
    // One of them was queued since the thread last emptied SDL's queue: it
    // looks again before it sleeps. Set under lock.
    std::atomic<bool> pushQueued{false};
    int wakeFd = -1;      // eventfd, made at the first launch and kept
    // When the last rectangle was queued (the steady clock's count; read
    // without the lock while the thread waits for the end of a burst).
    std::atomic<int64_t> lastQueued{0};
    uint64_t queued = 0;  // rectangles handed over so far
    uint64_t shown = 0;   // of those, the ones on the window
    std::chrono::steady_clock::time_point shownAt{};  // the end of the last copy to the display
    // One request at a time (callers queue on requestCallers), numbered:
    // taken is the number of the last one the host thread took, done of
    // the last one it finished.
    std::mutex requestCallers;
    std::function<void()> request;
    uint64_t requestNumber = 0;
    uint64_t requestTaken = 0;
    uint64_t requestDone = 0;

    std::mutex frameLock;  // the frame buffers' replacement (the host thread copies under it)
    FrameBuffer frame;
    FrameBuffer second;       // the second output's frame, when one is made
    bool showSecond = false;  // the window shows the second frame (under lock)
    std::vector<SDL_Surface*> retiredSurfaces;  // wrappers the host thread must free

    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<bool> quit{false};
    int startResult = 0;
    bool startAnswered = false;
    SDL_Window* window = nullptr;
    std::atomic<bool> windowShown{false};  // for the line of a display lost
    bool closeTold = false;  // the window's close went to the hook (host thread)
    // Host thread: the end of the last copy, and until when drawing is the
    // answer to input.
    std::chrono::steady_clock::time_point copiedAt{};
    std::chrono::steady_clock::time_point answerUntil{};

    // x in the low and y in the high 32 bits: one store, so a reader never
    // pairs a new x with an old y.
    std::atomic<uint64_t> pointer{0};
    std::atomic<bool> pointerInside{false};
};

// Never destroyed (process_end.h): the process may end from the host thread
// itself, and no exit handler may try to join that thread.
HostState& g_host = NeverDestroyed<HostState>();

thread_local bool t_onHostThread = false;

// Wakes the host thread when it sleeps with nothing to do, or, for work
// that may not wait (urgent), also while it waits for the pace. Called with
// g_host.lock held, after the work was put where the thread looks.
void Wake(bool urgent = false) {
    if (g_host.rest == Rest::Awake || (g_host.rest == Rest::Pacing && !urgent)) return;
    g_host.rest = Rest::Awake;
    const uint64_t one = 1;
    if (write(g_host.wakeFd, &one, sizeof one) < 0) {
        // Only a counter at its limit refuses; the thread is awake then.
    }
    g_hostWakeUps.fetch_add(1, std::memory_order_relaxed);
}

// Work for the host thread besides SDL's events; paced: drawing may wait for
// the pace. Called with g_host.lock held.
bool HasWork(bool paced) {
    const bool drawn = !g_host.pending.empty() || g_host.repaintAll;
    return (drawn && (!paced || g_host.hurry)) || g_host.request || g_host.quit.load();
}
bool HasDrawing() { return !g_host.pending.empty() || g_host.repaintAll; }

SDL_Rect ClipToFrame(int x, int y, int w, int h, int width, int height) {
    int left = std::clamp(x, 0, width), top = std::clamp(y, 0, height);
    long long right = std::clamp<long long>(static_cast<long long>(x) + w, 0, width);
    long long bottom = std::clamp<long long>(static_cast<long long>(y) + h, 0, height);
    return {left, top, static_cast<int>(std::max<long long>(right - left, 0)),
            static_cast<int>(std::max<long long>(bottom - top, 0))};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// --- On the host thread ----------------------------------------------------

SDL_Surface* FrameSurface(FrameBuffer& frame) {
    if (!frame.pixels) return nullptr;
    if (!frame.surface) {
        frame.surface = SDL_CreateRGBSurfaceFrom(frame.pixels.get(), frame.width, frame.height,
                                                 frame.format.bitsPerPixel, frame.pitch,
                                                 frame.format.rmask, frame.format.gmask,
                                                 frame.format.bmask, 0);
    }
    return frame.surface;
}

void FreeRetiredSurfaces() {
    for (SDL_Surface* s : g_host.retiredSurfaces) SDL_FreeSurface(s);
    g_host.retiredSurfaces.clear();
}

// The frame the window shows; the frame buffer when no second frame exists.
FrameBuffer& ShownFrame(bool showSecond) {
    return showSecond && g_host.second.pixels ? g_host.second : g_host.frame;
}

// While it lives, ThreadSanitizer does not watch this thread's reads: the
// copy from the frame races by design with drawing threads that go on
// drawing into rectangles queued earlier (see the top of the file). The
// order that matters, what was drawn before a rectangle was queued before
// its copy, is the hand-over under g_host.lock; tests whose drawing never
// meets a copy set g_hostCopyWatched to have it checked.
class FrameReadsUnwatched {
public:
    FrameReadsUnwatched() : on_(!g_hostCopyWatched.load(std::memory_order_relaxed)) {
#if SVT_THREAD_SANITIZER
        if (on_) AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
#endif
    }
    ~FrameReadsUnwatched() {
#if SVT_THREAD_SANITIZER
        if (on_) AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
#endif
    }
    FrameReadsUnwatched(const FrameReadsUnwatched&) = delete;
    FrameReadsUnwatched& operator=(const FrameReadsUnwatched&) = delete;

private:
    bool on_;
};

// Copies the rectangles of the shown frame to the window's surface; false
// when there is no frame to copy from.
bool CopyFromFrame(std::vector<SDL_Rect>& rects, bool all, bool showSecond, SDL_Surface* target) {
    std::lock_guard frameLock(g_host.frameLock);
    FreeRetiredSurfaces();
    FrameBuffer& shown = ShownFrame(showSecond);
    SDL_Surface* source = FrameSurface(shown);
    if (!source) return false;
    if (all) {
        // A frame smaller than the window sits at its top left, on black.
        if (shown.width < target->w || shown.height < target->h) SDL_FillRect(target, nullptr, 0);
        rects.assign(1, SDL_Rect{0, 0, std::max(shown.width, target->w), std::max(shown.height, target->h)});
    }
    {
        FrameReadsUnwatched unwatched;
        for (SDL_Rect r : rects) {
            SDL_Rect src;
            const SDL_Rect bounds{0, 0, shown.width, shown.height};
            if (!SDL_IntersectRect(&r, &bounds, &src)) continue;
            SDL_Rect dst = src;
            SDL_BlitSurface(source, &src, target, &dst);
        }
    }
    if (void (*hook)() = g_hostCopyHook.load()) hook();
    return true;
}

// Rectangles that overlap or touch become their bounding box: one copy and
// one request to the display instead of several over the same pixels (the
// pointer's box drawn again around each part drawn under it).
void MergeTouching(std::vector<SDL_Rect>& rects) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const SDL_Rect& a = rects[i];
                const SDL_Rect& b = rects[j];
                if (a.x > b.x + b.w || b.x > a.x + a.w || a.y > b.y + b.h || b.y > a.y + a.h) continue;
                rects[i] = Union(a, b);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
}

// Copies the rectangles to the window; false when nothing went to the
// display.
bool CopyToWindow(std::vector<SDL_Rect>& rects, bool all, bool showSecond) {
    SDL_Surface* target = SDL_GetWindowSurface(g_host.window);
    if (!target || !CopyFromFrame(rects, all, showSecond, target) || rects.empty()) return false;
    // The window's surface is this thread's own: it goes to the display
    // (a round trip to the display server) with no lock held.
    SDL_UpdateWindowSurfaceRects(g_host.window, rects.data(), static_cast<int>(rects.size()));
    g_hostFramesShown.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// Copies what was queued, unless it is paced (and nobody waits for it), and
// runs a waiting request; true when there was either (the thread then looks
// again at once: more may have come).
bool Present(bool paced) {
    std::vector<SDL_Rect> rects;
    bool all = false;
    bool showSecond;
    uint64_t queued;
    std::function<void()> request;
    uint64_t number = 0;
    {
        std::lock_guard lock(g_host.lock);
        if (!paced || g_host.hurry) {
            rects.swap(g_host.pending);
            all = std::exchange(g_host.repaintAll, false);
            queued = g_host.queued;
            g_host.hurry = false;
        } else {
            queued = g_host.shown;
        }
        showSecond = g_host.showSecond;
        request = std::move(g_host.request);
        g_host.request = nullptr;
        if (request) number = g_host.requestTaken = g_host.requestNumber;
    }
    const bool copying = all || !rects.empty();
    if (!copying && !request) return false;
    MergeTouching(rects);
    const bool presented = copying && CopyToWindow(rects, all, showSecond);
    const auto presentedAt = std::chrono::steady_clock::now();
    if (copying) g_host.copiedAt = presentedAt;
    if (request) request();
    {
        std::lock_guard lock(g_host.lock);
        g_host.shown = queued;
        if (presented) g_host.shownAt = presentedAt;
        if (request) g_host.requestDone = number;
    }
    g_host.answered.notify_all();
    return true;
}

// Input reached the window: what is drawn for a while now is its answer.
void Answering() { g_host.answerUntil = std::chrono::steady_clock::now() + kAnswerTime; }

// Waits, without sleeping, until no rectangle came for kBurstGap (kBurstMax
// at most from start).
void AwaitBurstEnd(std::chrono::steady_clock::time_point start) {
    using Clock = std::chrono::steady_clock;
    for (auto now = start; now - start < kBurstMax; now = Clock::now()) {
        const Clock::time_point last(Clock::duration(g_host.lastQueued.load(std::memory_order_relaxed)));
        if (now - last >= kBurstGap) return;
        std::this_thread::yield();
    }
}

// Whether drawing queued now waits for the pace (host thread).
bool Paced(std::chrono::steady_clock::time_point now) {
    return now >= g_host.answerUntil && now - g_host.copiedAt < kPace;
}

// Gives the window the keyboard's focus. A display without a window
// manager (a recorder's own output) gives it to nobody when the window of
// another client that had it closes, and no key would reach us again. Not
// asked of SDL's focus flag first: SDL tells a loss of the focus some
// 200 ms late (in case it comes back), and a press in that time would find
// the window still focused. Called after a press is recorded, so that the
// round trip to the display it costs does not hold the press back.
void TakeFocus() { SDL_SetWindowInputFocus(g_host.window); }

// Whether the pointer is inside the client area now.
bool SetPointer(int x, int y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(g_host.window, &w, &h);
    bool inside = x >= 0 && y >= 0 && x < w && y < h;
    g_host.pointerInside.store(inside);
    if (inside) {
        g_host.pointer.store(static_cast<uint32_t>(x) | uint64_t{static_cast<uint32_t>(y)} << 32);
    }
    return inside;
}

// The modifiers as they stood when the key went down or up: the event's own,
// not the keyboard's state after every event pumped since.
uint32_t KeyModifiers(const SDL_KeyboardEvent& key) {
    const uint16_t mod = key.keysym.mod;
    uint32_t m = 0;
    if (mod & KMOD_SHIFT) m |= HOST_MOD_SHIFT;
    if (mod & KMOD_CTRL) m |= HOST_MOD_CTRL;
    if (mod & KMOD_ALT) m |= HOST_MOD_ALT;
    return m;
}

// A key with alt held (and no control key), the alt keys themselves and F10
// are the host's system keys: they are not recorded.
bool IsSystemKey(const SDL_KeyboardEvent& key) {
    SDL_Scancode code = key.keysym.scancode;
    if (code == SDL_SCANCODE_LALT || code == SDL_SCANCODE_RALT || code == SDL_SCANCODE_F10)
        return true;
    return (key.keysym.mod & KMOD_ALT) && !(key.keysym.mod & KMOD_CTRL);
}

void OnKey(const SDL_KeyboardEvent& key) {
    if (IsSystemKey(key)) return;
    bool released = key.type == SDL_KEYUP;
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    uint16_t high = HostKeyWordHigh(key.keysym.scancode, released, key.repeat != 0, shift);
    if (high == 0) return;
    Answering();
    SetHostKeyRecord(0, high, KeyModifiers(key), released ? 0 : 1, 0);
    HostSignalEvent(g_hostKeyEvent.load());
}

// When the host took an event from the user: SDL stamps it as it queues
// it, and this thread may get to it much later on a busy machine.
std::chrono::steady_clock::time_point TakenAt(Uint32 timestamp) {
    const auto now = std::chrono::steady_clock::now();
    const Uint32 age = SDL_GetTicks() - timestamp;
    // A stamp from the future, or one older than anything still queued
    // could be, is no stamp.
    if (age > 60000) return now;
    return now - std::chrono::milliseconds(age);
}

void OnButton(const SDL_MouseButtonEvent& button) {
    int32_t state = 0;
    switch (button.button) {
    case SDL_BUTTON_LEFT: state = HOST_BUTTON_LEFT; break;
    case SDL_BUTTON_RIGHT: state = HOST_BUTTON_RIGHT; break;
    case SDL_BUTTON_MIDDLE: state = HOST_BUTTON_MIDDLE; break;
    default: return;  // the side buttons are not the system's, down or up
    }
    if (button.type != SDL_MOUSEBUTTONDOWN) state = 0;
    Answering();
    SetPointer(button.x, button.y);
    HostButtonRecord record{state, button.x, button.y, g_host.pointerInside.load(), TakenAt(button.timestamp)};
    SetHostButtonRecord(record);
    HostSignalEvent(g_hostMouseEvent.load());
    if (state != 0) TakeFocus();  // the keys may have gone elsewhere
}

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // SDL follows the close of its last window with a quit: that is the
        // same close, told once. A quit of its own (a signal) is told.
        if (!std::exchange(g_host.closeTold, false)) g_hostCloseHook();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            g_host.closeTold = true;
            g_hostCloseHook();
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            std::lock_guard lock(g_host.lock);
            g_host.repaintAll = true;
        } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            g_host.pointerInside.store(false);
        }
        break;
    case SDL_MOUSEMOTION:
        NoteHostPointerMoved(event.motion.x, event.motion.y, SetPointer(event.motion.x, event.motion.y));
        HostSignalEvent(g_hostMouseEvent.load());
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnButton(event.button);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key);
        break;
    default:
        break;
    }
}

void AnswerStart(int result) {
    {
        std::lock_guard lock(g_host.lock);
        g_host.startResult = result;
        g_host.startAnswered = true;
    }
    g_host.answered.notify_all();
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The display's connection broke (its server ended), at any moment from
// the first connection SDL's video start makes (inside XOpenDisplay, in the
// middle of its handshake) to the window's end. Xlib's own handler says so
// in its own words and ends the process with exit(), on this thread and in
// the middle of SDL's call, while the program's other threads go on: no
// line named the display, and the exit handlers met what those threads
// used. It ends here at once, with its line (process_end.h).
int EndOnDisplayLost(Display*) {
    HostSayDisplayLost(g_host.windowShown.load());
    EndProcessAtOnce(1);
}

void* g_xlib = nullptr;                          // our hold on Xlib, while our handler is set
XIOErrorHandler g_xlibIOErrorHandler = nullptr;  // Xlib's, while ours is set
#endif

// Sets (on) or puts back (off) the end above, on a start that may take X.
// Xlib's handler is the library's own, for every connection: it is set in
// the library SDL's X11 driver will load, loaded here first (SDL's own load
// then finds it), before SDL's first connection, and held until it is put
// back once SDL has quit.
void EndAtOnceWhenTheDisplayIsLost(bool on) {
#if defined(SDL_VIDEO_DRIVER_X11)
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    if (on == (g_xlib != nullptr)) return;
    if (on) {
        if (!HostMayShowOnX()) return;
        g_xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!g_xlib) return;  // no Xlib: SDL has no X display either
        if (auto set = reinterpret_cast<SetHandler>(dlsym(g_xlib, "XSetIOErrorHandler")))
            g_xlibIOErrorHandler = set(EndOnDisplayLost);
        return;
    }
    if (auto set = reinterpret_cast<SetHandler>(dlsym(g_xlib, "XSetIOErrorHandler")))
        set(std::exchange(g_xlibIOErrorHandler, nullptr));
    dlclose(std::exchange(g_xlib, nullptr));
#else
    (void)on;
#endif
}

// The display connection the thread can wait on: X's socket; -1 for a
// driver without one (dummy) or one the thread cannot reach.
int DisplayConnection() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(g_host.window, &info)) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

// How long a sleep may last without a wake-up or input.
std::chrono::milliseconds LongestSleep(int display) {
    if (display >= 0) return kIdleWait;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool inputOfItsOwn = !driver || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0);
    return inputOfItsOwn ? kUnknownDriverLook : kIdleWait;
}

// An event pushed by another thread: SDL runs this watch before it queues
// the event, and wakes no thread that waits outside SDL. Waking the host
// thread here let it find nothing on a shared core (it ran before the
// pusher had queued the event) and wait for its next look. So the watch
// queues the event itself and wakes the thread once it is there; the copy
// SDL queues after the watch is its twin, which the thread drops.
int OnPushedEvent(void*, SDL_Event* event) {
    if (t_onHostThread) return 0;
    SDL_Event early = *event;
    {
        // Noted before it is queued: the thread may take it at once.
        std::lock_guard lock(g_host.lock);
        g_host.twins.push_back({early, false});
    }
    const bool queued = SDL_PeepEvents(&early, 1, SDL_ADDEVENT, 0, 0) == 1;
    std::lock_guard lock(g_host.lock);
    if (queued) {
        g_host.pushQueued.store(true);
        Wake(true);
    } else {
        // A full queue, which refuses SDL's own copy too: the note goes.
        const auto same = [&](const HostState::PushedTwin& t) {
            return !t.taken && std::memcmp(&t.event, &early, sizeof early) == 0;
        };
        const auto it = std::find_if(g_host.twins.rbegin(), g_host.twins.rend(), same);
        if (it != g_host.twins.rend()) g_host.twins.erase(std::next(it).base());
    }
    return 0;
}

// Whether event is the second copy of an event another thread pushed: each
// such push is queued twice (noted first), the first copy handled and
// the second dropped. Copies of equal bytes are told apart by count alone,
// which is all that matters for events alike.
bool IsPushedTwin(const SDL_Event& event) {
    std::lock_guard lock(g_host.lock);
    auto& twins = g_host.twins;
    if (twins.empty()) return false;
    const Uint32 now = SDL_GetTicks();
    std::erase_if(twins, [now](const HostState::PushedTwin& t) {
        return now - t.event.common.timestamp > kTwinLifeMs;
    });
    const auto same = [&](const HostState::PushedTwin& t, bool taken) {
        return t.taken == taken && std::memcmp(&t.event, &event, sizeof event) == 0;
    };
    const auto taken = std::find_if(twins.begin(), twins.end(), [&](const auto& t) { return same(t, true); });
    if (taken != twins.end()) {
        twins.erase(taken);
        return true;
    }
    const auto first = std::find_if(twins.begin(), twins.end(), [&](const auto& t) { return same(t, false); });
    if (first != twins.end()) first->taken = true;
    return false;
}

// SDL's queue pumped once and emptied. Not with SDL_PollEvent: its marker
// event goes through SDL's watches, whose lock a pusher holds while they
// run, and the thread would wait for a pusher that has already queued its
// event (OnPushedEvent).
void HandleEvents() {
    g_host.pushQueued.store(false);
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        if (!IsPushedTwin(event)) HandleEvent(event);
}

// Sleeps until a wake-up, input on the display connection or the time-out:
// with nothing to do the longest, with drawing that waits for the pace
// until the pace allows its copy (SDL's queue was emptied just before, and
// the copies' round trips to the display left nothing unread behind it).
// False when the window is to stop.
bool Sleep(int display, std::chrono::milliseconds longest) {
    const auto now = std::chrono::steady_clock::now();
    const bool paced = Paced(now);
    std::chrono::nanoseconds wait;
    bool pacing;
    {
        std::lock_guard lock(g_host.lock);
        if (HasWork(paced) || g_host.pushQueued.load()) return !g_host.quit.load();
        pacing = HasDrawing();
        g_host.rest = pacing ? Rest::Pacing : Rest::Idle;
        wait = pacing ? g_host.copiedAt + kPace - now : std::chrono::nanoseconds(longest);
    }
    const timespec limit{static_cast<time_t>(wait.count() / 1000000000), static_cast<long>(wait.count() % 1000000000)};
    pollfd fds[2] = {{g_host.wakeFd, POLLIN, 0}, {display, POLLIN, 0}};
    if (pacing) g_hostPacedWaits.fetch_add(1, std::memory_order_relaxed);
    ppoll(fds, display >= 0 ? 2 : 1, &limit, nullptr);
    uint64_t count;
    if (read(g_host.wakeFd, &count, sizeof count) < 0) {
        // Nothing was written: input or the time-out ended the sleep.
    }
    std::lock_guard lock(g_host.lock);
    if (g_host.rest != Rest::Awake) {
        // Work found here that the sleep did not have to wait for was queued
        // without the wake-up it needed.
        if (HasWork(g_host.rest == Rest::Pacing)) g_hostMissedWakeUps.fetch_add(1, std::memory_order_relaxed);
        g_host.rest = Rest::Awake;
    }
    return !g_host.quit.load();
}

// Clears the window to black, what it shows before the first frame anyway.
// The window's first copy to the display is by far its slowest (both sides
// fault in the shared memory that carries it, the display server reads it
// all: about 100 ms on a busy machine, a millisecond later on): done here,
// it runs while the start goes on, and the first frame does not wait for it.
void ClearWindow() {
    SDL_Surface* surface = SDL_GetWindowSurface(g_host.window);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, 0);
    SDL_UpdateWindowSurface(g_host.window);
}

void SetHints() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The frame is copied to the window's own surface: no GL renderer (and no
    // GL driver loaded into the process) is needed for that.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL's own grab of the pointer while a button is held costs every
    // press and release round trips to the display server before the press
    // reaches us; the window keeps the pointer's events until the release
    // anyway (the display server grabs the pointer for the window pressed).
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // SDL drops a click that comes within 10 ms of the window's getting or
    // losing the keyboard's focus (a click that only focuses the window):
    // here every click counts, the one that brings the keys back too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

// A pause while the display is waited for; false once the window is to stop.
bool PauseUnlessStopped(std::chrono::milliseconds pause) {
    std::unique_lock lock(g_host.lock);
    return !g_host.answered.wait_for(lock, pause, [] { return g_host.quit.load(); });
}

void HostWindowThread(std::string title, int width, int height) {
    t_onHostThread = true;
    EndAtOnceWhenTheDisplayIsLost(true);
    if (!HostStartVideo(SetHints, PauseUnlessStopped)) {
        EndAtOnceWhenTheDisplayIsLost(false);
        AnswerStart(kNoDisplay);
        return;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); !driver || std::strcmp(driver, "x11") != 0)
        EndAtOnceWhenTheDisplayIsLost(false);  // another driver was taken
    g_host.closeTold = false;
    {
        std::lock_guard lock(g_host.lock);
        g_host.twins.clear();  // a push the last window's stop cut short
    }
    g_host.window = SDL_CreateWindow(title.c_str(), 0, 0, width, height, SDL_WINDOW_SHOWN);
    if (!g_host.window) {
        SDL_Quit();
        EndAtOnceWhenTheDisplayIsLost(false);
        AnswerStart(-1);
        return;
    }
    g_host.windowShown.store(true);
    SDL_ShowCursor(SDL_DISABLE);  // the window system draws its own pointer
    TakeFocus();
    SDL_AddEventWatch(OnPushedEvent, nullptr);
    const int display = DisplayConnection();
    const auto longest = LongestSleep(display);
    {
        // A stop that came while the window was being made (a launched
        // window nobody took) leaves it stopped: the loop below ends at once.
        std::lock_guard lock(g_host.lock);
        if (!g_host.quit.load()) g_host.running.store(true);
    }
    AnswerStart(0);
    ClearWindow();

    do {
        HandleEvents();
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            const bool paced = Paced(now);
            if (!paced) AwaitBurstEnd(now);
            if (!Present(paced)) break;
            HandleEvents();
        }
    } while (Sleep(display, longest));

    SDL_DelEventWatch(OnPushedEvent, nullptr);
    {
        std::lock_guard frameLock(g_host.frameLock);
        for (FrameBuffer* f : {&g_host.frame, &g_host.second}) {
            if (f->surface) SDL_FreeSurface(f->surface);
            f->surface = nullptr;
        }
        FreeRetiredSurfaces();
    }
    SDL_DestroyWindow(g_host.window);
    g_host.window = nullptr;
    g_host.windowShown.store(false);
    SDL_Quit();  // SDL is ours alone: this also frees its hints
    EndAtOnceWhenTheDisplayIsLost(false);
}

// Runs fn on the host thread and waits for it; false when no window runs or
// the window stops before fn was taken (then fn never runs). Once the host
// thread has taken fn, the caller waits for it to finish even while the
// window stops, since fn may write into the caller's memory.
bool RunOnHostThread(std::function<void()> fn) {
    std::lock_guard oneAtATime(g_host.requestCallers);
    std::unique_lock lock(g_host.lock);
    if (!g_host.running.load()) return false;
    g_host.request = std::move(fn);
    const uint64_t number = ++g_host.requestNumber;
    Wake(true);
    g_host.answered.wait(lock, [number] {
        return g_host.requestDone >= number ||
               (!g_host.running.load() && g_host.requestTaken < number);
    });
    g_host.request = nullptr;  // not taken: it never runs
    return g_host.requestDone >= number;
}

}  // namespace

void (*g_hostCloseHook)() = ExitOnClose;
std::atomic<uint64_t> g_hostWakeUps{0};
std::atomic<uint64_t> g_hostMissedWakeUps{0};
std::atomic<uint64_t> g_hostPacedWaits{0};
std::atomic<void (*)()> g_hostCopyHook{nullptr};
std::atomic<bool> g_hostCopyWatched{false};
std::atomic<uint64_t> g_hostFramesShown{0};
std::atomic<int> g_hostDepthOverride{0};

bool GetHostPointerPos(int* x, int* y) {
    const uint64_t at = g_host.pointer.load();
    if (x) *x = static_cast<int32_t>(static_cast<uint32_t>(at));
    if (y) *y = static_cast<int32_t>(static_cast<uint32_t>(at >> 32));
    return g_host.pointerInside.load();
}

int HostProbeDepth() {
    if (int depth = g_hostDepthOverride.load()) return depth;
    SDL_DisplayMode mode{};
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &mode) != 0 ||
        mode.format == SDL_PIXELFORMAT_UNKNOWN)
        return 32;
    switch (SDL_BYTESPERPIXEL(mode.format)) {
    case 1: return 8;
    case 2: return SDL_BITSPERPIXEL(mode.format) == 15 ? 15 : 16;
    case 3: return 24;
    case 4: return 32;
    default: return 0;
    }
}

void HostWindowLaunch(const char* title, int clientWidth, int clientHeight) {
    if (g_host.thread.joinable()) return;
    {
        std::lock_guard lock(g_host.lock);
        g_host.startAnswered = false;
        g_host.quit.store(false);
        if (g_host.wakeFd < 0) g_host.wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (g_host.wakeFd < 0) {
            // Without its descriptor the thread could not be woken.
            g_host.startResult = -1;
            g_host.startAnswered = true;
            return;
        }
    }
    g_host.thread = std::thread(HostWindowThread, std::string(title ? title : ""), clientWidth,
                                clientHeight);
}

int HostWindowStart(const char* title, int clientWidth, int clientHeight) {
    HostWindowLaunch(title, clientWidth, clientHeight);
    std::unique_lock lock(g_host.lock);
    g_host.answered.wait(lock, [] { return g_host.startAnswered; });
    const int failure = g_host.startResult;
    const int result = failure == 0 && g_host.running.load() ? 0 : -1;
    lock.unlock();
    if (failure != 0) {
        // Said here, not on the host thread: the line comes when the start
        // that needs the window learns of it, as the start's other lines do.
        // A display never reached has said so in its own line.
        if (failure != kNoDisplay) {
            std::printf("Couldn't create window");
            std::fflush(stdout);
        }
        if (g_host.thread.joinable()) g_host.thread.join();
    }
    return result;
}

void HostWindowStop() {
    if (!g_host.thread.joinable()) return;
    {
        std::lock_guard lock(g_host.lock);
        g_host.quit.store(true);
        Wake(true);
        g_host.running.store(false);
        g_host.request = nullptr;  // a request not taken yet never runs
    }
    g_host.answered.notify_all();
    if (g_host.thread.get_id() != std::this_thread::get_id()) g_host.thread.join();
    else g_host.thread.detach();
    std::lock_guard lock(g_host.lock);
    g_host.pending.clear();
}

bool HostWindowRunning() { return g_host.running.load(); }

namespace {

// Under frameLock: the frame's wrapper goes to the host thread to be freed,
// and the frame takes the new pixels (none for an empty one).
void ReplaceFrame(FrameBuffer& frame, FrameBuffer next) {
    if (frame.surface) {
        // The old wrapper points into the old pixels: it must not be used again.
        frame.surface->pixels = nullptr;
        g_host.retiredSurfaces.push_back(frame.surface);
    }
    frame = std::move(next);
}

// Zeroed pixels for rows of rowBytes; null for a size the frame cannot have.
FramePixels NewFramePixels(int width, int height, long long rowBytes, const HostFrameFormat& format) {
    if (width <= 0 || height <= 0 || (format.bitsPerPixel != 32 && format.bitsPerPixel != 16))
        return nullptr;
    const long long bytes = rowBytes * height;
    if (rowBytes < static_cast<long long>(width) * (format.bitsPerPixel / 8) || rowBytes > INT32_MAX ||
        bytes > INT32_MAX)
        return nullptr;
    const auto size = static_cast<size_t>(bytes);
    return FramePixels(static_cast<uint8_t*>(ZeroedPages(size)), FreePixels{size});
}

}  // namespace

uint8_t* HostSetFrameBuffer(int width, int height, const HostFrameFormat& format, int* pitch) {
    const long long rowBytes = static_cast<long long>(width) * (format.bitsPerPixel / 8);
    FramePixels pixels = NewFramePixels(width, height, rowBytes, format);
    if (!pixels) return nullptr;
    uint8_t* frame = pixels.get();
    {
        std::lock_guard frameLock(g_host.frameLock);
        ReplaceFrame(g_host.frame, FrameBuffer{std::move(pixels), width, height, static_cast<int>(rowBytes), format, nullptr});
    }
    {
        std::lock_guard lock(g_host.lock);
        g_host.frameWidth = width;
        g_host.frameHeight = height;
    }
    if (pitch) *pitch = static_cast<int>(rowBytes);
    return frame;
}

uint8_t* HostSetSecondFrame(int width, int height, int pitch, const HostFrameFormat& format) {
    FramePixels pixels = NewFramePixels(width, height, pitch, format);
    if (!pixels) return nullptr;
    std::lock_guard frameLock(g_host.frameLock);
    ReplaceFrame(g_host.second, FrameBuffer{std::move(pixels), width, height, pitch, format, nullptr});
    return g_host.second.pixels.get();
}

void HostFreeFrameBuffer() {
    {
        std::lock_guard frameLock(g_host.frameLock);
        ReplaceFrame(g_host.frame, FrameBuffer{});
        ReplaceFrame(g_host.second, FrameBuffer{});
    }
    // The next frames start on the main output.
    std::lock_guard lock(g_host.lock);
    g_host.showSecond = false;
    g_host.frameWidth = 0;
    g_host.frameHeight = 0;
}

void HostShowSecondFrame(bool second) {
    std::lock_guard lock(g_host.lock);
    if (g_host.showSecond == second) return;
    g_host.showSecond = second;
    g_host.repaintAll = true;
    Wake();
}

bool HostShowsSecondFrame() {
    std::lock_guard lock(g_host.lock);
    return g_host.showSecond;
}

void HostUpdateRects(const int (*rects)[4], int count) {
    // The host thread takes the rectangles under the same lock, after what
    // was drawn before this call: that is the whole hand-over.
    std::lock_guard lock(g_host.lock);
    const int width = g_host.frameWidth, height = g_host.frameHeight;
    for (int i = 0; i < count; ++i) {
        SDL_Rect r = ClipToFrame(rects[i][0], rects[i][1], rects[i][2], rects[i][3], width, height);
        if (r.w <= 0 || r.h <= 0) continue;
        if (g_host.pending.size() >= kMaxPending) {
            SDL_Rect box = g_host.pending.front();
            for (const SDL_Rect& p : g_host.pending) box = Union(box, p);
            g_host.pending.assign(1, Union(box, r));
        } else {
            g_host.pending.push_back(r);
        }
        g_host.queued++;
    }
    g_host.lastQueued.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                            std::memory_order_relaxed);
    Wake();
}

void HostRepaint() {
    std::lock_guard lock(g_host.lock);
    g_host.repaintAll = true;
    Wake();
}

namespace {

// Waits until every rectangle queued so far is on the window; hurried: they
// go without the pace.
void WaitShown(bool hurried, std::chrono::steady_clock::time_point* shownAt) {
    std::unique_lock lock(g_host.lock);
    if (g_host.running.load()) {
        const uint64_t target = g_host.queued;
        if (hurried && g_host.shown < target) {
            g_host.hurry = true;
            Wake(true);
        }
        g_host.answered.wait(lock, [&] { return g_host.shown >= target || !g_host.running.load(); });
    }
    if (shownAt) *shownAt = g_host.shownAt;
}

}  // namespace

void HostFlush(std::chrono::steady_clock::time_point* shownAt) { WaitShown(true, shownAt); }

void HostWaitShown(std::chrono::steady_clock::time_point* shownAt) { WaitShown(false, shownAt); }

bool HostReadWindow(uint32_t* out, int width, int height) {
    bool ok = false;
    bool ran = RunOnHostThread([&] {
        SDL_Surface* surface = SDL_GetWindowSurface(g_host.window);
        if (!surface || surface->w < width || surface->h < height) return;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
        if (!rgb) return;
        SDL_LockSurface(rgb);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch);
            for (int x = 0; x < width; ++x) out[static_cast<size_t>(y) * width + x] = row[x] & 0xFFFFFF;
        }
        SDL_UnlockSurface(rgb);
        SDL_FreeSurface(rgb);
        ok = true;
    });
    return ran && ok;
}
