// The soft keyboard ("The Softkey Window"): a hidden topmost main window on
// a thread of its own whose key boxes post scancodes to the edit it serves
// (or to the input method's window), with its letters and digits faces; and
// the input-mode switch the edits call, with the calls that hide both input
// helpers.
//
// The keyboard's state is written only by its own thread; other threads
// read g_skbWindow and g_skbCapsLock and otherwise talk to it by messages.
// The input-mode functions run on their caller's thread and only notify.
#include <semaphore.h>
#include <strings.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "config.h"
#include "control.h"
#include "engine_port.h"
#include "graphics.h"
#include "output_state.h"
#include "process_end.h"
#include "window.h"
#include "window/ime_internal.h"
#include "window/message_queue.h"
#include "window/skb_place.h"
#include "window/window_internal.h"

// Turns presses on the drawn key boxes into key messages and input-mode changes for the edit being
// served. StartHelperThread runs SkbThread, which creates the window, reports it back, dispatches
// its messages and cleans up after the close. SkbWinProc takes every message and first checks that
// the pictures fit the current output. A press goes through HitTest to a key code, which PostKey
// posts to keyTarget, while mode changes go to target. From the edits' side, SetInputMode records
// the mode and sends the matching face as state item 2, which leads to FitToFace.
std::atomic<int> g_skbCapsLock;
std::atomic<int> g_skbThreadRunning;
std::atomic<int> g_inputMode;
std::atomic<int> g_helperUsers;

namespace {

enum { FACE_LETTERS = 0, FACE_DIGITS = 1, FACE_CHINESE = 2 };
enum { KEY_CAPS = 31 };
enum {
    SC_ESCAPE = 1,
    SC_BACKSPACE = 14,
    SC_ENTER = 28,
    SC_CAPSLOCK = 58,
};
enum { IME_ITEM_CHINESE = 1, IME_ITEM_SHOWN = 5, IME_ITEM_SYMBOLS = 6 };
enum : uint32_t { WEC_BKC_CONTROL_DEF = 28 };
enum : LPARAM { KS_CAPSLOCK = 0x100 };

// Entry i is the code of box i in the position table, so the two must keep the same order.
// KEY_CAPS depends on it too: entry 31 is 58, which is SC_CAPSLOCK.
constexpr int kFullCodes[42] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 16, 17, 18,
                                19, 20, 21, 22, 23, 24, 25, 130, 30, 31, 32, 33, 34, 35,
                                36, 37, 38, 58, 44, 45, 46, 47, 48, 49, 50, 14, 57, 28};
constexpr int kDigitCodes[15] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 11, 52, 14, 57, 28};

struct SkbState {
    HWND target = HWND_INVALID;
    // Where key presses go: the input method's window if there is one, otherwise the edit. Mode
    // changes and focus go to target instead.
    HWND keyTarget = HWND_INVALID;
    int shown = 0;
    int face = FACE_LETTERS;
    int hovered = -1;
    // Meaningful while hovered is 0 or more. It keeps the last key's rectangle after that, so the
    // next MouseMove can still repaint the place.
    Rect hilite{};
    const Bitmap* letters = nullptr;
    const Bitmap* digits = nullptr;
    const Bitmap* capsLit = nullptr;
    int dispId = 0;
    // What lies around the field served, for the place of each face.
    SkbSurroundings around;
    bool placed = false;
};
SkbState& g_skb = NeverDestroyed<SkbState>();

bool IsWindowHandle(HWND w) { return w && w != HWND_INVALID && IsLiveWindowHandle(w); }
// The shared handle is read once into a local, so the handle tested is the one returned even if
// another thread changes g_imeWindow in between.
HWND Ime() {
    HWND ime = g_imeWindow;
    return IsWindowHandle(ime) ? ime : nullptr;
}
WPARAM W(HWND w) { return reinterpret_cast<WPARAM>(w); }
bool IsMainOutput() { return GetCurDispDev() == GetMainDispDev(); }

bool LoadBitmaps() {
    g_skb.letters = GetStockBitmap("SKBctrlbtn_chr", 0, 0);
    if (!g_skb.letters) {
        fprintf(stderr, "SKB: Load the char skb bitmap failure!\n");
        return false;
    }
    g_skb.digits = GetStockBitmap("SKBctrlbtn_num", 0, 0);
    if (!g_skb.digits) {
        fprintf(stderr, "SKB: Load the number skb bitmap failure!\n");
        return false;
    }
    g_skb.capsLit = GetStockBitmap("capslock_skb", -1, -1);
    if (!g_skb.capsLit) {
        fprintf(stderr, "SKB: Load the capslock bitmap failure!\n");
        return false;
    }
    // Set last, after all three pictures are loaded: a load that fails after an output switch
    // leaves the old id here, and the next message tries again.
    g_skb.dispId = GetCurDispDev();
    return true;
}

// The Chinese face has no picture of its own and shows the letters. A change between those two
// faces therefore leaves the window's size as it is.
const Bitmap* FacePicture() { return g_skb.face == FACE_DIGITS ? g_skb.digits : g_skb.letters; }

// The window is as large as the face it shows, so that the keypad covers
// no more than its keys and what a larger face covered shows again; it
// stands where that size leaves the other fields of the field's window
// clear.
void FitToFace(HWND hwnd) {
    const Bitmap* face = FacePicture();
    if (!face) return;
    const int w = static_cast<int>(face->w), h = static_cast<int>(face->h);
    if (g_skb.placed) {
        const SkbSpot spot = ChooseSkbSpot(g_skb.around, w, h);
        g_skbCoversFields = spot.coversFields;
        MoveWindow(hwnd, spot.x, spot.y, w, h, TRUE);
        return;
    }
    // Before the first MSG_SKB_PLACE, and after an output switch, no surroundings are known: the
    // top left corner stays and the size alone changes.
    MoveWindow(hwnd, hwnd->Rect.left, hwnd->Rect.top, w, h, TRUE);
}

// After an output switch the pictures of the other output are used.
bool BitmapsForCurrentOutput(HWND hwnd) {
    if (g_skb.dispId == GetCurDispDev()) return true;
    if (!LoadBitmaps()) return false;
    g_skb.placed = false;  // the surroundings were the other output's
    const Bitmap* face = FacePicture();
    MoveWindow(hwnd, 0, 0, face->w, face->h, TRUE);
    return true;
}

struct FaceTable {
    const SkbKeyPos* boxes;
    int count;
    int height;
    const int* codes;
};

FaceTable TableOf(int face) {
    const bool main = IsMainOutput();
    if (face == FACE_DIGITS)
        return {main ? g_nuSkb_Pos : g_cvbs_nuSkb_Pos, std::min(g_nuSkb_num, 15),
                main ? g_nuSkb_charh : g_cvbs_nuSkb_charh, kDigitCodes};
    // The count is capped at the length of the code table, so an index from HitTest can be used in
    // codes without a further check. Boxes past the 42nd would answer to no press.
    return {main ? g_chSkb_Pos : g_cvbs_chSkb_Pos, std::min(g_chSkb_num, 42),
            main ? g_chSkb_charh : g_cvbs_chSkb_charh, kFullCodes};
}

// Box borders belong to no key.
int HitTest(const FaceTable& t, int x, int y) {
    for (int i = 0; i < t.count; ++i) {
        const SkbKeyPos& b = t.boxes[i];
        // Both comparisons are strict: a box with x 10 and w 30 is hit from 11 to 39, while 10 and
        // 40 miss. Where boxes overlap, the first in the table wins.
        if (b.x < x && x < b.x + b.w && b.y < y && y < b.y + t.height) return i;
    }
    return -1;
}

Rect KeyRect(const FaceTable& t, int i) {
    const SkbKeyPos& b = t.boxes[i];
    return {b.x, b.y, b.x + b.w, b.y + t.height};
}

// The margin takes in more than the outline Paint draws: {10, 20, 40, 50} becomes {10, 20, 48,
// 52}. Use it for each repaint of a highlight, so that the old outline goes completely.
Rect Widened(const Rect& rc) { return {rc.left, rc.top, rc.right + 8, rc.bottom + 2}; }

bool DisplayActive() {
    HWND top = IsMainOutput() ? g_vgaTopMenuWindow : g_cvbsTopMenuWindow;
    return IsWindowHandle(top);
}

// Waits for the input method's answer. Without an input method the result is 0, the same as a
// plain no, so a caller to whom the difference matters has to check Ime() itself, as SymbolKey
// does.
LRESULT AskIme(int item) {
    HWND ime = Ime();
    return ime ? SendMessage(ime, MSG_IME_GETSTATE, static_cast<WPARAM>(item), 0) : 0;
}

void PostToTarget(int message, WPARAM wParam) {
    if (IsWindowHandle(g_skb.target)) PostMessage(g_skb.target, message, wParam, 0);
}

void RepaintCapsKey(HWND hwnd) {
    const FaceTable t = TableOf(FACE_LETTERS);
    if (t.count > KEY_CAPS) {
        const Rect rc = KeyRect(t, KEY_CAPS);
        InvalidateRect(hwnd, &rc, FALSE);
    }
}

// The target belongs to the screen's thread, which may free it meanwhile:
// its record is read inside a use section.
bool TargetIsAddressInDigits() {
    WindowUseSection use;
    HWND t = g_skb.target;
    if (!IsWindowHandle(t)) return false;
    const char* cls = GetClassName(t);
    return cls && strcasecmp(cls, "IPEDIT") == 0 && (t->Style & 0x2);
}

// Switches capitals and tells the edit. Switching off has no condition; switching on is refused
// for an address box in its digit state, and it leaves the Chinese face, hiding the input method
// if that is shown.
void CapsKey() {
    if (g_skbCapsLock) {
        g_skbCapsLock = 0;
        PostToTarget(MSG_SETINPUTMODE, SLEDIT_MODE_LOWER);
        return;
    }
    if (TargetIsAddressInDigits()) return;
    g_skbCapsLock = 1;
    PostToTarget(MSG_SETINPUTMODE, SLEDIT_MODE_UPPER);
    if (g_skb.face == FACE_CHINESE) {
        // Set directly, without FitToFace: both faces use the same picture, so there is nothing to
        // move.
        g_skb.face = FACE_LETTERS;
        if (AskIme(IME_ITEM_SHOWN)) SendMessage(Ime(), MSG_IME_HIDE, 0, 0);
    }
}

void PostKey(int code, LPARAM status) {
    if (!IsWindowHandle(g_skb.keyTarget)) return;
    PostMessage(g_skb.keyTarget, MSG_KEYDOWN, static_cast<WPARAM>(code), status);
    // A held backspace goes on deleting until ButtonUp clears the repeat. Other keys post one
    // message for each press.
    if (code == SC_BACKSPACE) SetAutoRepeatMessage(g_skb.keyTarget, MSG_KEYDOWN, SC_BACKSPACE, status);
}

// Finishes typing on Escape or Enter and ignores other codes. With a top window on the output, the
// keyboard hides, together with the input method if that was taking the keys. With no such window,
// both helpers are closed.
void EscapeOrEnter(HWND hwnd, int code, bool fromLetters) {
    if (code != SC_ESCAPE && code != SC_ENTER) return;
    PostToTarget(MSG_SETINPUTMODE, 0);
    HWND ime = Ime();
    if (DisplayActive()) {
        if (ime && g_skb.keyTarget == ime) SendMessage(ime, MSG_IME_HIDE, 0, 0);
        // An input method exists but the keys were going to the edit: the keyboard stays up.
        if (ime && g_skb.keyTarget != ime) return;
        SendMessage(hwnd, MSG_SKB_HIDE, 0, 0);
        return;
    }
    // Nothing to type into: both helpers close.
    if (ime) {
        if (fromLetters) SendMessage(ime, MSG_CLOSE, 0, 0);
        else PostMessage(ime, MSG_CLOSE, 0, 0);
    }
    // Posted, because the button handler that called this is still running on the window: the
    // close destroys it, and must wait until the present message is done.
    PostMessage(hwnd, MSG_CLOSE, 0, 0);
}

// Opens the input method on its symbols for the edit. Capitals are dropped first, even if the rest
// is then refused: when there is no input method, when it reports symbols already, or when the
// edit does not want it.
void SymbolKey(HWND hwnd) {
    if (g_skbCapsLock) {
        g_skbCapsLock = 0;
        RepaintCapsKey(hwnd);
    }
    HWND ime = Ime();
    HWND t = g_skb.target;
    if (!ime || AskIme(IME_ITEM_SYMBOLS) != 0 || !IsWindowHandle(t)) return;
    // Asked on the target's own thread, which alone may free it.
    if (SendMessage(t, MSG_WANTIME, 0, 0) != 1) return;
    if (g_skb.face != FACE_LETTERS && g_skb.face != FACE_CHINESE) return;
    // The order matters: the input method leaves Chinese input, is shown and learns its edit
    // before the symbol key reaches it, so that the key acts on a window that is ready.
    SendMessage(ime, MSG_IME_SETSTATE, IME_ITEM_CHINESE, 0);
    SendMessage(ime, MSG_IME_SHOW, 0, 0);
    SendMessage(ime, MSG_IME_SETTARGET, W(t), 0);
    PostMessage(t, MSG_SETINPUTMODE, SLEDIT_MODE_PUNCT, 0);
    SendMessage(ime, MSG_KEYDOWN, IME_SYMBOL_KEY, 0);
    SendMessage(ime, MSG_KEYUP, IME_SYMBOL_KEY, 0);
    // Holds the keyboard's thread for 100000 microseconds, a tenth of a second, between the key
    // and its character. No other keyboard message is handled meanwhile.
    g_enginePort.DelayUs(100000);
    SendMessage(ime, MSG_CHAR, IME_SYMBOL_KEY, 0);
}

void DigitsButtonDown(HWND hwnd, int x, int y) {
    const FaceTable t = TableOf(FACE_DIGITS);
    const int key = HitTest(t, x, y);
    if (key < 0) return;
    const int code = t.codes[key];
    if (DisplayActive() && code != SC_ESCAPE && code != IME_SYMBOL_KEY) PostKey(code, 0);
    EscapeOrEnter(hwnd, code, false);
}

void LettersButtonDown(HWND hwnd, int x, int y) {
    const FaceTable t = TableOf(FACE_LETTERS);
    const int key = HitTest(t, x, y);
    if (key < 0) return;
    const int code = t.codes[key];
    // Done before the key is posted, so the caps key travels with its new state: pressed while
    // capitals are off, code 58 goes out with KS_CAPSLOCK; pressed while they are on, it goes out
    // with 0.
    if (key == KEY_CAPS) CapsKey();
    if (DisplayActive()) {
        if (code == SC_CAPSLOCK) RepaintCapsKey(hwnd);
        if (g_skbCapsLock && code != IME_SYMBOL_KEY) PostKey(code, KS_CAPSLOCK);
        else if (code != SC_ESCAPE && code != IME_SYMBOL_KEY) PostKey(code, 0);
    }
    EscapeOrEnter(hwnd, code, true);
    if (code == IME_SYMBOL_KEY) SymbolKey(hwnd);
}

void ButtonUp(int x, int y) {
    // Comes before every early return, so a release between keys or on another face also ends a
    // repeating backspace.
    SetAutoRepeatMessage(nullptr, 0, 0, 0);
    if (g_skb.face != FACE_LETTERS) return;
    const FaceTable t = TableOf(FACE_LETTERS);
    const int key = HitTest(t, x, y);
    // The press of this key has just opened the input method; going on would hide it again on
    // release.
    if (key >= 0 && t.codes[key] == IME_SYMBOL_KEY) return;
    HWND ime = Ime();
    if (!ime || AskIme(IME_ITEM_SHOWN) != 1) return;
    // Posted, not sent: the edit's thread may at this moment be waiting on
    // this thread to hide the keyboard, and waiting on it back would hang
    // both.
    if (key != KEY_CAPS) PostToTarget(MSG_SETINPUTMODE, SLEDIT_MODE_LOWER);
    PostMessage(ime, MSG_IME_HIDE, 0, 0);
}

// Repaints the key left and the key entered. Between keys hovered becomes -1, and Paint then draws
// no outline.
void MouseMove(HWND hwnd, int x, int y) {
    Rect old = Widened(g_skb.hilite);
    InvalidateRect(hwnd, &old, FALSE);
    const FaceTable t = TableOf(g_skb.face == FACE_DIGITS ? FACE_DIGITS : FACE_LETTERS);
    const int key = HitTest(t, x, y);
    g_skb.hovered = key;
    if (key < 0) return;
    g_skb.hilite = KeyRect(t, key);
    Rect now = Widened(g_skb.hilite);
    InvalidateRect(hwnd, &now, FALSE);
}

// Gives the mode that matches what the keyboard shows now, for the edit to take up when the
// pointer comes in. A face outside the three gives -1, and PointerInOut then posts nothing.
int PointerModeCode() {
    switch (g_skb.face) {
    case FACE_LETTERS: {
        HWND ime = Ime();
        if (ime && (ime->Style & STYLE_VISIBLE)) return SLEDIT_MODE_PUNCT;
        return g_skbCapsLock ? SLEDIT_MODE_UPPER : SLEDIT_MODE_LOWER;
    }
    case FACE_DIGITS: return SLEDIT_MODE_DIGIT;
    case FACE_CHINESE: return AskIme(IME_ITEM_SYMBOLS) == 1 ? SLEDIT_MODE_PUNCT : SLEDIT_MODE_CHINESE;
    default: return -1;
    }
}

// The target, which takes the soft keyboard, gets the focus. It belongs to
// the screen's thread: asked there, and focused inside a use section (the
// focus walk only posts), since that thread may free it meanwhile.
bool FocusTarget(HWND t) {
    // Sent before the use section opens, since the edit's own thread has to answer. The edit may
    // go between the answer and the section, hence the second check of the handle.
    if (!IsWindowHandle(t) || SendMessage(t, MSG_WANTSKB, 0, 0) != 1) return false;
    WindowUseSection use;
    if (!IsWindowHandle(t)) return false;
    const bool setBit = !(t->Style & 0x400);
    // The style bit is set just for the focus call and cleared again if it was clear before, so
    // the edit's style ends as it began.
    if (setBit) t->Style |= 0x400;
    SetFocusChild(t);
    if (setBit) t->Style &= ~0x400u;
    return true;
}

void PointerInOut(HWND hwnd, WPARAM entered) {
    HWND t = g_skb.target;
    if (entered) {
        if (!FocusTarget(t)) return;
        const int code = PointerModeCode();
        if (code >= 0) PostMessage(t, MSG_SETINPUTMODE, static_cast<WPARAM>(code), 0);
        return;
    }
    if (g_skb.hovered >= 0) {
        Rect rc = Widened(g_skb.hilite);
        InvalidateRect(hwnd, &rc, FALSE);
        g_skb.hovered = -1;
    }
}

// Draws from back to front: the face, the lit caps key over it, then the outline of the key under
// the pointer. A later step covers an earlier one, so the order has to stay.
void Paint(HWND hwnd) {
    HDC hdc = BeginPaint(hwnd);
    const Bitmap* face = FacePicture();
    if (face) FillBoxWithBitmap(hdc, 0, 0, face->w, face->h, face);
    const FaceTable t = TableOf(FACE_LETTERS);
    if (g_skbCapsLock && g_skb.face != FACE_DIGITS && g_skb.capsLit && t.count > KEY_CAPS)
        FillBoxWithBitmap(hdc, t.boxes[KEY_CAPS].x, t.boxes[KEY_CAPS].y, g_skb.capsLit->w,
                          g_skb.capsLit->h, g_skb.capsLit);
    if (g_skb.hovered >= 0) {
        SetDCAttr(hdc, DC_ATTR_PEN_COLOR, SysPixelIndex[8]);
        Rectangle(hdc, g_skb.hilite.left, g_skb.hilite.top, g_skb.hilite.right - 1,
                  g_skb.hilite.bottom - 1);
    }
    EndPaint(hwnd, hdc);
}

void SetState(HWND hwnd, WPARAM item, LPARAM value) {
    switch (item) {
    case 1: g_skb.shown = static_cast<int>(value); break;
    case 2:
        // Edits may ask for the same face again and again; without this check each request would
        // choose a place and move the window anew.
        if (g_skb.face == static_cast<int>(value)) break;
        g_skb.face = static_cast<int>(value);
        FitToFace(hwnd);
        break;
    case 3: g_skbCapsLock = value != 0; break;
    default: break;
    }
}

LRESULT GetState(WPARAM item) {
    switch (item) {
    case 1: return g_skb.shown;
    case 2: return g_skb.face;
    default: return 0;
    }
}

// Does nothing if already shown, so a repeated request keeps the capitals state. A real opening
// starts with capitals off and no key highlighted.
void Show(HWND hwnd) {
    if (g_skb.shown) return;
    if (g_skb.face == FACE_LETTERS || SystemInfo.language == 1) {
        if (AskIme(IME_ITEM_SHOWN) == 1) PostMessage(Ime(), MSG_IME_HIDE, 0, 0);
    }
    g_skb.hovered = -1;
    ShowWindow(hwnd, SW_SHOW);
    g_skb.shown = 1;
    g_skbCapsLock = 0;
}

void Hide(HWND hwnd) {
    if (!g_skb.shown) return;
    g_skb.hovered = -1;
    ShowWindow(hwnd, SW_HIDE);
    g_skb.shown = 0;
    // Late mode changes find no edit and are dropped. keyTarget keeps its value, and PostKey
    // checks that it is still alive before posting.
    g_skb.target = HWND_INVALID;
}

void SetTarget(WPARAM wParam) {
    HWND t = reinterpret_cast<HWND>(wParam);
    g_skb.target = t;
    // An input method takes the keys even when the edit is HWND_INVALID. Without one, an invalid
    // edit leaves the earlier keyTarget in place.
    if (HWND ime = Ime()) g_skb.keyTarget = ime;
    else if (t != HWND_INVALID) g_skb.keyTarget = t;
}

LRESULT SkbWinProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (!BitmapsForCurrentOutput(hwnd)) return 0;
    const int x = LOSWORD(static_cast<uintptr_t>(lParam)), y = HISWORD(static_cast<uintptr_t>(lParam));
    switch (message) {
    case MSG_SKB_SHOW: Show(hwnd); break;
    case MSG_SKB_HIDE: Hide(hwnd); break;
    case MSG_SKB_SETSTATE:
        SetState(hwnd, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case MSG_SKB_GETSTATE: return GetState(wParam);
    case MSG_SKB_SETTARGET: SetTarget(wParam); break;
    case MSG_SKB_GETTARGET: return W(g_skb.target);
    case MSG_SKB_PLACE:
        if (lParam) {
            // Copied because later face changes choose a place from it again, long after the
            // sender's structure may be gone.
            g_skb.around = *reinterpret_cast<const SkbSurroundings*>(lParam);
            g_skb.placed = true;
            FitToFace(hwnd);
        }
        return 0;
    case MSG_PAINT: Paint(hwnd); break;
    case MSG_LBUTTONDOWN:
        if (g_skb.face == FACE_DIGITS) DigitsButtonDown(hwnd, x, y);
        else LettersButtonDown(hwnd, x, y);
        break;
    case MSG_LBUTTONUP: ButtonUp(x, y); break;
    case MSG_MOUSEMOVE: MouseMove(hwnd, x, y); break;
    case MSG_SIZECHANGING: KeepHelperOnScreen(wParam, lParam); return 0;
    case MSG_MOUSEMOVEIN: PointerInOut(hwnd, wParam); break;
    case MSG_NCCREATE:
        g_skb.shown = 0;
        g_skb.face = FACE_LETTERS;
        SendMessage(__gui_hwnd_desktop, MSG_ADD_SKB_WINDOW, W(hwnd), 0);
        break;
    case MSG_CLOSE:
        // The desktop forgets the window before it is destroyed, and the quit message then ends
        // the loop in SkbThread. The return skips the default handling, which would work on a
        // destroyed window.
        SendMessage(__gui_hwnd_desktop, MSG_REMOVE_SKB_WINDOW, W(hwnd), 0);
        DestroyMainWindow(hwnd);
        PostQuitMessage(hwnd);
        return 0;
    default: break;
    }
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

void* SkbThread(void* arg) {
    auto* start = static_cast<HelperStart*>(arg);
    HWND hwnd = CreateSoftKeyboardWindow();
    start->window = hwnd;
    // The start record lies on the stack of StartHelperThread, which may return as soon as this is
    // posted: nothing may touch start after this line.
    sem_post(&start->started);
    if (hwnd != HWND_INVALID) {
        Message msg;
        while (GetMessage(&msg, hwnd)) {
            // Covers one dispatch and ends before GetMessage waits again, so the thread holds no
            // use of its own when it reaches EndHelperWindow.
            HelperUse use;
            DispatchMessage(&msg);
        }
        EndHelperWindow(hwnd);
    }
    g_skbThreadRunning = 0;
    return nullptr;
}

}  // namespace

// Work that took the window before the close may still be on its way in:
// its sends are answered until it lets go, so that none lands in a freed
// queue, reads a freed record or waits on an answer that never comes.
void EndHelperWindow(HWND hwnd) {
    while (g_helperUsers.load() != 0) {
        ThrowAwayMessages(hwnd);
        std::this_thread::yield();
    }
    // Sweeps up what arrived between the last pass of the loop and the moment the count reached 0.
    ThrowAwayMessages(hwnd);
    MainWindowThreadCleanup(hwnd);
}

bool IsInputHelperWindow(HWND hwnd) {
    return hwnd && hwnd != HWND_INVALID && (hwnd->WinProc == SkbWinProc || IsImeWindowRecord(hwnd));
}

// A proposed rectangle (wParam) moved into the screen (lParam), its size
// kept.
void KeepHelperOnScreen(WPARAM wParam, LPARAM lParam) {
    // Each side that sticks out shifts the rectangle back by the excess. On a screen 1280 wide,
    // left 1000 and right 1400 become 880 and 1280; left -20 and right 380 become 0 and 400.
    Rect rc = *reinterpret_cast<const Rect*>(wParam);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    const int sw = g_rcScr.right - g_rcScr.left, sh = g_rcScr.bottom - g_rcScr.top;
    if (rc.left < 0) rc = {0, rc.top, w, rc.bottom};
    if (rc.top < 0) rc = {rc.left, 0, rc.right, h};
    if (rc.right > sw) rc = {sw - w, rc.top, sw, rc.bottom};
    if (rc.bottom > sh) rc = {rc.left, sh - h, rc.right, sh};
    *reinterpret_cast<Rect*>(lParam) = rc;
}

HWND CreateSoftKeyboardWindow() {
    g_skb = SkbState{};
    g_skbCapsLock = 0;
    // Has to follow the reset of the state, which clears the picture pointers, and come before the
    // window is created, which takes its size from the letters picture.
    if (!LoadBitmaps()) return HWND_INVALID;
    MainWindowCreateInfo info{};
    info.Style = 0x80000000;
    info.ExStyle = EXSTYLE_TOPMOST;
    info.Caption = "The Softkey Window";
    info.WinProc = SkbWinProc;
    info.Right = static_cast<int32_t>(g_skb.letters->w);
    info.Bottom = static_cast<int32_t>(g_skb.letters->h);
    info.BkColor = WinElementColors[WEC_BKC_CONTROL_DEF];
    HWND hwnd = CreateMainWindow(&info);
    if (hwnd != HWND_INVALID) ShowWindow(hwnd, SW_HIDE);
    return hwnd;
}

HWND StartHelperThread(const std::atomic<HWND>& window, std::atomic<int>& running,
                       void* (*thread)(void*)) {
    // Null means that the helper already has a window and nothing was started; HWND_INVALID means
    // that the thread or its window could not be made.
    if (window) return nullptr;
    HelperStart start{};
    start.window = HWND_INVALID;
    sem_init(&start.started, 0, 0);
    pthread_t id;
    // Set before the thread exists: a thread that fails at once stores 0 at its end, and a 1
    // written after that would stay for good.
    running = 1;
    if (CreateThreadForMainWindow(&id, nullptr, thread, &start) != 0) {
        running = 0;
        sem_destroy(&start.started);
        return HWND_INVALID;
    }
    pthread_detach(id);
    // A signal can cut the wait short. Going on then would destroy the semaphore and the record
    // while the new thread still uses them.
    while (sem_wait(&start.started) != 0) {
    }
    sem_destroy(&start.started);
    return start.window;
}

HWND SKBWindow(HWND) { return StartHelperThread(g_skbWindow, g_skbThreadRunning, SkbThread); }

// ---- Input modes ----

void HideInputHelpers() {
    HelperUse use;
    HWND skb = g_skbWindow, ime = g_imeWindow;
    if (IsWindowHandle(skb) && IsWindowVisible(skb)) SendNotifyMessage(skb, MSG_SKB_HIDE, 0, 0);
    if (IsWindowHandle(ime) && IsWindowVisible(ime)) SendNotifyMessage(ime, MSG_IME_HIDE, 0, 0);
}

void HideInputHelpersEx() {
    HideInputHelpers();
    g_inputMode = 0;
}

// The helpers keep no state of their own for the edits to reset.
void ResetInputHelperState() {}

int GetInputMode() { return g_inputMode; }

// Records the mode first, so GetInputMode reports it even when no helper window exists. An unknown
// mode counts as lower case: mode 1 with the letters face.
void SetInputMode(int mode) {
    HelperUse use;  // an edit's thread looks at the input method's window
    HWND skb = g_skbWindow;
    if (!IsWindowHandle(skb)) skb = nullptr;
    HWND ime = Ime();
    auto face = [skb](int f) {
        if (skb) SendNotifyMessage(skb, MSG_SKB_SETSTATE, 2, f);
    };
    switch (mode) {
    case SLEDIT_MODE_DIGIT:
        g_inputMode = 0;
        face(FACE_DIGITS);
        break;
    case SLEDIT_MODE_UPPER:
        g_inputMode = 2;
        face(FACE_LETTERS);
        break;
    case SLEDIT_MODE_CHINESE:
        g_inputMode = 4;
        // Without an input method the face is left alone, though the mode is already recorded as
        // 4.
        if (!ime) break;
        face(FACE_CHINESE);
        // A window already in view is hidden first, then switched to Chinese and shown again, so
        // the change of state happens while it is hidden.
        if (IsWindowVisible(ime)) SendNotifyMessage(ime, MSG_IME_HIDE, 0, 0);
        SendNotifyMessage(ime, MSG_IME_SETSTATE, IME_ITEM_CHINESE, 1);
        SendNotifyMessage(ime, MSG_IME_SHOW, 0, 0);
        break;
    case SLEDIT_MODE_PUNCT:
        g_inputMode = 3;
        if (!skb) break;
        face(FACE_CHINESE);
        if (!ime) break;
        SendNotifyMessage(ime, MSG_IME_SETSTATE, IME_ITEM_CHINESE, 0);
        SendNotifyMessage(ime, MSG_IME_SHOW, 0, 0);
        SendNotifyMessage(ime, MSG_KEYDOWN, IME_SYMBOL_KEY, 0);
        SendNotifyMessage(ime, MSG_CHAR, IME_SYMBOL_KEY, 0);
        break;
    default:
        g_inputMode = 1;
        face(FACE_LETTERS);
        break;
    }
}
