// The harness of every screen test: the real window system, started headless
// once per test program, with the application on top of it as the program
// runs it, driven the way a user drives it.
//
// What a test gets (derive the fixture from ScreenTest):
//   - a clean start for each test: the state store, the engine's store, the
//     engine overrides and call log, the shared screen state and the hint
//     state are reset, the application start-up has run again (device
//     records, login), the current output is the main one, and a full-screen
//     window in the live view's place (Host(), also GetPreviewWindow()) is
//     open on the GUI thread, which is the test's own thread;
//   - input through the input engine, as the host window records it: keys
//     by the window system's scancode (PressKey (28) is Enter, 120 the power
//     key, 131.. the channel keys), mouse moves and clicks in screen
//     coordinates. Each call returns when the desktop has routed the input
//     and everything it caused on the GUI thread has been handled (inside
//     WhileInputUnread at once: all of it is read after act);
//   - Pump () handles whatever is pending until the GUI thread is idle;
//   - scripted answers for message boxes: AnswerNextBox (IDYES) answers the
//     next modal box (optionally after looking at it); a modal box nobody
//     scripted fails the test and is closed, so a test never hangs on one;
//     Boxes () lists every modal box answered, with its caption and text;
//     a non-blocking box (MyMessageBox) stays open: OpenBoxes () finds it,
//     and the test closes or answers it itself;
//   - modal screens: RunModal (open, steps) calls open (which runs the
//     screen's modal loop) and runs steps (dialog) inside that loop, on the
//     open dialog; OnNextDialog (steps) does the same for a dialog that input
//     opens later. A dialog the steps leave open is closed with MSG_CLOSE.
//     A modal dialog nobody scripted waits for input for ever: script every
//     one a test opens; ExpectNoScreen (act) fails on any screen act opens
//     that no script takes;
//   - the test's own windows and scopes: OpenWindow (a plain window over
//     the host), OpenRecordingWindow (one that keeps the application's
//     messages it gets: in a screen's place, for others to post to),
//     OpenDialog (a modal dialog built as the screens build theirs),
//     CaptionOverride (a layout caption changed for a scope: very long
//     texts, broken formats), LanguageScope (the configured language's
//     charset for a scope), InterfaceLanguageScope (the interface in
//     another language for a scope, as the display settings change it),
//     UseOutput (the second output current, with a host of its own);
//   - the frame buffer: Pixel (x, y); a failing test writes the frame to
//     $SVT_FRAME_DIR/<suite>.<test>.png (tests/support/frame_dump.h);
//   - ExpectLayoutLookups (lookups): every (section, key) a screen looks up
//     is answered, with a non-empty caption and no diagnostic line, by both
//     configuration files (on the second output also as the screens look
//     up there, FindOutputRecord), in English, simplified Chinese and the
//     further languages' caption files. Call it from a plain TEST (it builds the
//     layout itself; a running window system is stopped first).
//
// Example:
//
//     class RecordSearchTest : public ScreenTest {};
//
//     TEST_F(RecordSearchTest, ApplyWithoutTheRightShowsThePermissionHint) {
//         SetCurUserLogin(1, 7);  // a user without rights
//         AnswerNextBox(IDOK);
//         RunModal([&] { return OpenRecordSearchDialog(Host()); }, [&](HWND dlg) {
//             ClickControl(dlg, IDC_SEARCH);
//             PressKey(KEY_ESC);
//         });
//         ASSERT_EQ(Boxes().size(), 1u);
//         EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
//         EXPECT_EQ(GetRecordSearchWindow(), HWND_INVALID);
//     }
//
// Timers run on the window system's real clock; a screen's countdown is
// stepped with FireTimer (window, id) instead of waiting for it. Scancode 86
// is the harness's own (it marks the end of an input). A test that starts
// the window system itself shares a program with screen tests only after
// StopScreenHarness ().
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common.h"
#include "config.h"
#include "window.h"

// One modal message box the harness answered (or closed).
struct HarnessBox {
    std::string caption;
    std::string text;
    int answer;  // the button id it was answered with
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The window in the live view's place on the current output.
    HWND Host() const;

    // ---- Input ----
    void KeyDown(int scancode);
    void KeyUp(int scancode);
    void PressKey(int scancode);  // down, then up
    void MoveMouse(int x, int y);
    void Click(int x, int y);       // left button, at a screen position
    // Clicks at one place in quick succession, each press within the
    // double-click time of the one before (as a quick hand makes them; Click
    // keeps its clicks apart): the host has each press at the tick it had
    // the one before, however long the screen took over that one.
    void ClicksInARow(int x, int y, int count);
    // Each character's key (key_scancodes.h: digits, letters, '.', space,
    // Backspace as '\b'), pressed and released.
    void Type(const std::string& keys);
    void RightClick(int x, int y);
    // A left click seen through by what it does instead of by the marker:
    // the marker is a key, and any key puts the on-screen keyboard away. It
    // returns once the click has come all the way (its press routed, its
    // release read), done () holds and the desktop, the input helpers and
    // the GUI thread have nothing more to do (false, with a failure, when
    // that never came). For clicks with the soft keyboard up, or on the
    // keyboard itself. quick: the press follows the click before within the
    // double-click time, as ClicksInARow's do.
    bool ClickUntil(int x, int y, const std::function<bool()>& done, bool quick = false);
    // The left button pressed at (x, y) and held, the pointer moved there
    // first, each routed by the desktop and handled (unless the screen is
    // busy); Release lets it go. A drag: Press, MoveMouse, Release.
    void Press(int x, int y);
    // A press whose handling the test takes in hand, for the orders a loaded
    // machine makes: the pointer moved to (x, y) and the left button pressed
    // there, routed by the desktop, and the GUI thread's messages handled up
    // to the first one for which stop (message) holds, which is left
    // queued. Release (x, y) then lets the button go at that point of the
    // press's handling and handles everything after it.
    void PressUntil(int x, int y, const std::function<bool(const Message&)>& stop);
    void Release(int x, int y);
    // Runs act (clicks and keys) while the GUI thread is busy elsewhere: each
    // input is routed by the desktop, and only then does the screen handle
    // all of it, as a busy screen meets a quick hand.
    void WhileScreenBusy(const std::function<void()>& act);
    // Runs act (moves, presses, releases, clicks) while the event thread is
    // held before its next read: the host window records all of it before
    // any of it is read, as on a loaded machine where the reader gets the
    // processor late. Then the reader goes on, and the call returns once all
    // of it has been routed and handled. act's mouse input is pushed, not
    // settled one by one (ClickUntil and PressUntil wait for what their
    // input does: not in act); a key (recorded at once, not by the window
    // in its turn) fails the test.
    void WhileInputUnread(const std::function<void()>& act);
    // Handles everything on the GUI thread until the input made so far has
    // all been routed (each in its turn) and handled: for steps scripted for
    // a screen that input opened, which the rest of that input then meets.
    void HandleInputMade();
    // The client area of a window or control, and its centre, in screen
    // coordinates.
    static Rect ScreenRectOf(HWND hwnd);
    static Point CentreOf(HWND hwnd);
    void ClickControl(HWND dialog, int id);
    // ---- A control (id) of a dialog ----
    static bool Enabled(HWND window, int id);   // exists and is enabled
    static bool Checked(HWND window, int id);   // a check box or radio button
    static std::string Text(HWND window, int id);  // its text, up to 127 bytes
    static int Value(HWND window, int id);      // a combo box's current index
    // Handles what is pending on the GUI thread until it is idle.
    void Pump();
    // Sends MSG_TIMER for (window, id) as the timer would, and pumps.
    void FireTimer(HWND hwnd, int id);

    // ---- Message boxes ----
    // The next modal message box is answered with id (IDOK, IDYES, IDNO);
    // look, when given, sees the box first (drawn, on the frame buffer).
    void AnswerNextBox(int id, std::function<void(HWND box)> look = {});
    // The next modal message box is left open for the test's own input (a
    // key or a click made or queued already) to answer; it is listed in
    // Boxes () with answer -1.
    void LeaveNextBoxToInput();
    // The modal boxes answered so far in this test.
    const std::vector<HarnessBox>& Boxes() const;
    // The text of the box window (a non-blocking one, say): its static text.
    static std::string BoxText(HWND box);
    // The message boxes open now on the GUI thread, topmost first.
    static std::vector<HWND> OpenBoxes();

    // A plain main window over the host, shown (probes, a window in a
    // screen's place, fields to check).
    HWND OpenWindow(Rect rc, WNDPROC proc = DefaultMainWinProc, const char* caption = "window");
    // A plain window that records the application's messages it receives
    // (MSG_USER and up), in order: Received (window).
    HWND OpenRecordingWindow(Rect rc, const char* caption = "recorder");
    static std::vector<int> Received(HWND hwnd);
    // A modal dialog built as the screens build theirs (style 0x28400000,
    // ex-style 0x20000000, no controls in the template, additional data 0)
    // with proc, at rc, hosted by the host; what DialogBoxIndirectParam
    // returns. Run it through RunModal.
    int OpenDialog(WNDPROC proc, Rect rc);

    // ---- Modal screens ----
    // Calls open, runs steps on the dialog it opens (inside its modal loop)
    // and returns what open returned.
    int RunModal(const std::function<int()>& open, std::function<void(HWND dialog)> steps);
    void OnNextDialog(std::function<void(HWND dialog)> steps);
    // Runs act and fails the test for each screen it opened that no dialog
    // script (RunModal, OnNextDialog) took: a dialog, met where the
    // next-dialog hook meets one (so that a modal one cannot hold the test),
    // or any other main window of the test thread that was not open before.
    // Message boxes are the box scripts' concern. What opened is closed.
    void ExpectNoScreen(const std::function<void()>& act);
    // What a user's click on something unknown met: the modal boxes it
    // showed, each answered with "no" (or "cancel", else its only button),
    // and the captions of the screens it opened, each closed again. Nothing
    // of it fails the test: the test judges what came back.
    struct Reactions {
        std::vector<HarnessBox> boxes;
        std::vector<std::string> screens;
    };
    Reactions CatchReactions(const std::function<void()>& act);

    // A window of the program that stays open for the whole program like the
    // host (the real live-view window): never closed as a test's leftover.
    static void KeepWindow(HWND hwnd);

    // ---- Outputs and pixels ----
    // Makes dispId the current output and puts the host on it.
    void UseOutput(int dispId);
    static uint32_t Pixel(int x, int y);  // 0xRRGGBB of the frame shown (the current output's)
    static std::vector<uint32_t> Pixels(const Rect& rc);  // those of a rectangle, row by row
    // The caption of a layout control, "" when it is missing.
    static std::string Caption(const char* section, const char* key);
};

// Gives a layout control another caption for the life of the object (a
// very long caption, a broken format), checked again as a loaded caption is;
// the old caption comes back at the end. The control must exist.
class CaptionOverride {
public:
    CaptionOverride(const char* section, const char* key, std::string caption);
    ~CaptionOverride();
    CaptionOverride(const CaptionOverride&) = delete;
    CaptionOverride& operator=(const CaptionOverride&) = delete;

private:
    CtrlInfo* info_ = nullptr;
    char* saved_ = nullptr;
    std::string caption_;
};

// How long a wait for input (the marker through the desktop, a click's
// effect) may take before the test fails, for the life of the object (30 s
// otherwise: a loaded machine can hold the desktop thread for seconds).
// Steps scripted for a screen that the input opened, which run inside the
// wait, are the test's time and not the wait's.
class InputWaitScope {
public:
    explicit InputWaitScope(std::chrono::milliseconds wait);
    ~InputWaitScope();
    InputWaitScope(const InputWaitScope&) = delete;
    InputWaitScope& operator=(const InputWaitScope&) = delete;

private:
    std::chrono::milliseconds saved_;
};

// The configured language for the life of the object (the charset of the
// captions; the captions themselves are not reloaded).
class LanguageScope {
public:
    explicit LanguageScope(int code);
    ~LanguageScope();
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    int saved_;
};

// The interface in another language for the life of the object, as the
// display settings change it (captions, fonts and widths made again): the
// language of caption index `index`; the language before comes back after.
class InterfaceLanguageScope {
public:
    explicit InterfaceLanguageScope(int index);
    ~InterfaceLanguageScope();
    InterfaceLanguageScope(const InterfaceLanguageScope&) = delete;
    InterfaceLanguageScope& operator=(const InterfaceLanguageScope&) = delete;

private:
    int saved_;
};

// Stops the window system the harness started (nothing when none runs);
// the next ScreenTest starts it again.
void StopScreenHarness();

// The answer to a box a screen shows by itself as it opens (the device
// browser without a removable device), scripted by a table's open function,
// which is no test: as ScreenTest::AnswerNextBox.
void AnswerBoxOfOpening(int id);

struct LayoutLookup {
    const char* section;
    const char* key;
};
// Adds a failure for every lookup a configuration file or a language cannot
// answer with a non-empty caption, or answers with a diagnostic line.
void ExpectLayoutLookups(const std::vector<LayoutLookup>& lookups);
