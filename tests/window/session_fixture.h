// The whole window system as the program starts it (InitGUI with every
// thread), in a world of its own: a temporary folder with "run/" as the
// working directory and "res/" beside it, whose configuration files are
// copies (the test chooses the UI language without touching the tests' own
// copy of res/) and whose other folders link to that copy (with its
// rendered fonts). The test thread plays a screen's GUI thread: its
// windows, its loop (with key translation), and input posted to the desktop
// queue as the event thread posts it, which the desktop routes as it routes
// the user's.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "capture.h"
#include "config.h"
#include "control.h"
#include "frame_dump.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "key_scancodes.h"
#include "temp_dir.h"
#include "text.h"
#include "wait_until.h"
#include "window.h"
#include "window/ime_internal.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

// What the controls of a dialog made with NotingDialogProc told it (the id
// and code of each MSG_COMMAND), and how often it was asked to close, which
// it does not do (Esc with no cancel button asks that).
inline std::mutex g_dialogNotesLock;
inline std::vector<std::pair<int, int>> g_dialogNotes;
inline int g_dialogCloses = 0;

inline LRESULT NotingDialogProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_COMMAND) {
        std::lock_guard<std::mutex> lock(g_dialogNotesLock);
        g_dialogNotes.emplace_back(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
    }
    if (message == MSG_CLOSE) {
        std::lock_guard<std::mutex> lock(g_dialogNotesLock);
        ++g_dialogCloses;
        return 0;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

// The codes control id told the dialog, in order.
inline std::vector<int> NotesOf(int id) {
    std::lock_guard<std::mutex> lock(g_dialogNotesLock);
    std::vector<int> out;
    for (const auto& [from, code] : g_dialogNotes)
        if (from == id) out.push_back(code);
    return out;
}

inline int ClosesAsked() {
    std::lock_guard<std::mutex> lock(g_dialogNotesLock);
    return g_dialogCloses;
}

inline void ForgetNotes() {
    std::lock_guard<std::mutex> lock(g_dialogNotesLock);
    g_dialogNotes.clear();
    g_dialogCloses = 0;
}

class SessionTest : public ::testing::Test {
protected:
    // language: 1 English, 2 simplified Chinese. A start after a
    // StopSession runs in the world (and the language) of the first.
    void StartSession(int language) {
        namespace fs = std::filesystem;
        const fs::path world = world_.Path();
        if (!fs::exists(world / "run")) MakeWorld(language);
        if (savedCwd_.empty()) {
            char cwd[4096];
            ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
            savedCwd_ = cwd;
        }
        ASSERT_EQ(chdir((world / "run").c_str()), 0);
        SetCurDispDev(DISP_DEV_VGA);
        SetMainDispDev(DISP_DEV_VGA);
        SetCvbsDispDev(DISP_DEV_CVBS);
        OutputCapture quiet;
        const int started = InitGUI(0, nullptr);
        quiet.Take();
        ASSERT_EQ(started, 0) << quiet.Err();
        running_ = true;
        ASSERT_EQ(InitExtendedControls(), 1);  // as the program's entry does
    }

    // Stops what StartSession started, as the program's close does; the
    // windows left open are destroyed first.
    void StopSession() {
        if (!running_) return;
        for (HWND w : {g_skbWindow.load(), g_imeWindow.load()})
            if (w) PostMessage(w, MSG_CLOSE, 0, 0);
        WaitFor([] { return g_skbThreadRunning == 0 && g_imeThreadRunning == 0; });
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
            if (GetWindowHandleState(*it) == WINDOW_HANDLE_LIVE) DestroyMainWindow(*it);
            if (GetWindowHandleState(*it) == WINDOW_HANDLE_DESTROYED) MainWindowThreadCleanup(*it);
        }
        windows_.clear();
        OutputCapture quiet;
        TerminateExtendedControls();
        TerminateGUI(0);
        running_ = false;
    }

    void TearDown() override {
        StopSession();
        if (!savedCwd_.empty()) EXPECT_EQ(chdir(savedCwd_.c_str()), 0);
    }

    // A combo box's items, and the one it shows.
    static void FillCombo(HWND combo, std::initializer_list<const char*> items, int shown) {
        for (const char* item : items) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(shown), 0);
    }

    // The pointer parked where it covers nothing the checks read.
    void ParkPointer() {
        SetCursorPos(1020, 760);
        MoveTo(1020, 760);
        Settle();
    }

    // Both input helpers on their threads, as the live view starts them.
    void StartInputHelpers() {
        OutputCapture quiet;
        ASSERT_NE(SKBWindow(nullptr), HWND_INVALID);
        ASSERT_NE(GBIMEWindow(nullptr), HWND_INVALID);
        ASSERT_TRUE(WaitFor([] { return g_skbWindow.load() && g_imeWindow.load(); }));
    }

    // A modeless dialog of the test thread, shown and drawn.
    HWND OpenDialog(Rect rc, std::vector<ControlTemplate> controls, WNDPROC proc = nullptr,
                    HWND host = nullptr, const char* caption = "Session") {
        DialogTemplate t{};
        t.style = STYLE_VISIBLE | STYLE_CAPTION | STYLE_BORDER;
        t.x = rc.left;
        t.y = rc.top;
        t.w = rc.right - rc.left;
        t.h = rc.bottom - rc.top;
        t.caption = caption;
        t.controlCount = static_cast<int>(controls.size());
        t.controls = controls.data();
        HWND d = CreateMainWindowIndirectParam(&t, host, proc ? proc : DefaultDialogProc, 0);
        if (d != HWND_INVALID) {
            windows_.push_back(d);
            ShowWindow(d, SW_SHOWNORMAL);
            Settle();
        }
        return d;
    }

    // Input as the event thread posts it to the desktop: a click at a new
    // place comes as a move, then the button.
    static void PostInput(int message, WPARAM wParam, LPARAM lParam) {
        PostMessage(__gui_hwnd_desktop, message, wParam, lParam);
    }
    static void MoveTo(int x, int y) { PostInput(MSG_MOUSEMOVE, 0, MAKELPARAM_XY(x, y)); }
    static void Press(int x, int y) {
        MoveTo(x, y);
        PostInput(MSG_LBUTTONDOWN, KS_LEFTBUTTON, MAKELPARAM_XY(x, y));
    }
    static void Release(int x, int y) { PostInput(MSG_LBUTTONUP, 0, MAKELPARAM_XY(x, y)); }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
        Settle();
    }
    // A key typed on the PC keyboard (scan code, key status).
    void Key(int scancode, DWORD status = 0) {
        PostInput(MSG_KEYDOWN, static_cast<WPARAM>(scancode), status);
        PostInput(MSG_KEYUP, static_cast<WPARAM>(scancode), status);
    }
    // Keys as their scan codes on the US keyboard (key_scancodes.h).
    void Type(const std::string& keys) {
        for (char c : keys) {
            if (const int scancode = ScancodeOf(c)) Key(scancode);
            Settle();
        }
    }

    // The test thread's loop until it, the desktop and the helpers have done
    // everything they were given: the others sleep on their queues with
    // nothing waiting, twice in a row with nothing for the test thread in
    // between (what one of them handed another meanwhile has been taken up).
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int settled = 0;
        while (settled < 2) {
            bool still = !PumpOnce();
            for (HWND w : {__gui_hwnd_desktop, g_imeWindow.load(), g_skbWindow.load()})
                if (w && !QueueOwnerAsleep(w)) still = false;
            if (DesktopHeldInput() > 0) still = false;  // input waiting for its turn
            settled = still ? settled + 1 : 0;
            if (still) continue;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the session never settled";
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    bool PumpOnce() {
        if (windows_.empty()) return false;
        bool any = false;
        Message msg;
        while (PeekMessage(&msg, windows_.front(), 0, 0, PM_REMOVE)) {
            any = true;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return any;
    }

    template <class Done>
    static bool WaitFor(Done done) {
        return WaitUntil(done);
    }

    static uint32_t FramePixel(int x, int y) {
        const Surface* s = g_screenSurface;
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
    // Pixels of a screen rectangle, row after row.
    static std::vector<uint32_t> FrameRect(const Rect& rc) {
        std::vector<uint32_t> out;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) out.push_back(FramePixel(x, y));
        return out;
    }
    // A control's rectangle on the screen.
    static Rect ScreenRectOf(HWND hwnd) {
        Rect rc = hwnd->Rect;  // a control's lies in its parent's client area
        if (hwnd->WinType == WINDOW_TYPE_CONTROL && hwnd->Parent) {
            ClientToScreen(hwnd->Parent, &rc.left, &rc.top);
            ClientToScreen(hwnd->Parent, &rc.right, &rc.bottom);
        }
        return rc;
    }
    static Point CentreOf(HWND hwnd) {
        const Rect rc = ScreenRectOf(hwnd);
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    // The session's folders: run/, and res/ beside it with configuration
    // files of the language given.
    void MakeWorld(int language) {
        namespace fs = std::filesystem;
        const fs::path res = SVT_TEST_RES_DIR;
        const fs::path world = world_.Path();
        fs::create_directories(world / "run");
        fs::create_directories(world / "res" / "conf");
        for (const auto& entry : fs::directory_iterator(res)) {
            if (entry.path().filename() == "conf") continue;
            fs::create_directory_symlink(entry.path(), world / "res" / entry.path().filename());
        }
        for (const char* name : {"1024x768.cfg", "720x576.cfg"}) {
            std::string text = TempDir::Read((res / "conf" / name).string());
            text = std::regex_replace(text, std::regex("\nlanguage=[0-9]+\n"),
                                      "\nlanguage=" + std::to_string(language) + "\n");
            world_.Write(std::string("res/conf/") + name, text);
        }
    }

    static std::string TextOf(HWND hwnd) {
        char buf[256] = {};
        SendMessage(hwnd, MSG_GETTEXT, sizeof buf - 1, reinterpret_cast<LPARAM>(buf));
        return buf;
    }

    TempDir world_;
    std::string savedCwd_;
    bool running_ = false;
    std::vector<HWND> windows_;
};
