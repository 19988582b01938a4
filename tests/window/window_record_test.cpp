// Window records: handle validity through the live-handle table, kind and
// tree queries, focus, the accessors, element overrides and DumpWindow.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "capture.h"
#include "control.h"
#include "wm_fixture.h"

namespace {

using WindowRecords = WMTest;

// A control joined to its parent as the desktop joins it, with a class.
struct TestControlWindow {
    // Value-initialised, so the links, the procedure and the fields a test doesn't fill start at
    // zero.
    ControlRecord rec{};
    // The handle is the address of the record itself, so it must leave the live-handle table
    // before this object goes out of scope.
    HWND hwnd() { return &rec; }
};

std::string DumpText(HWND hwnd) {
    char* buf = nullptr;
    size_t len = 0;
    // open_memstream allocates the buffer and owns it until the stream is closed; buf and len are
    // dependable only after a flush or close.
    FILE* f = open_memstream(&buf, &len);
    DumpWindow(f, hwnd);
    // Closing comes before the copy because it writes out what is still buffered and sets the
    // final buf and len. The buffer then belongs to the caller, hence the free below.
    std::fclose(f);
    std::string out(buf, len);
    std::free(buf);
    return out;
}

}  // namespace

// 0, -1, the desktop, a live window and a destroyed one, through every
// validity call; a destroyed window is never read to answer.
TEST_F(WindowRecords, ValidityTable) {
    HWND live = Create({0, 0, 100, 100});
    HWND gone = Create({200, 0, 300, 100});
    ASSERT_NE(live, HWND_INVALID);
    ASSERT_NE(gone, HWND_INVALID);
    ASSERT_TRUE(DestroyMainWindow(gone));
    // The record's memory is still there at this point: destroying the window doesn't release it,
    // the cleanup at the end of the test comes later. With the field now claiming a live window,
    // the last row can pass only if the answers come from the table.
    gone->DataType = WINDOW_DATA_LIVE;  // stale bytes must not revive it

    // The failure values differ by call: GetMainWindowOf fails with null, while
    // GetMainWindowHandle and GetParent fail with HWND_INVALID and keep null for "has no parent".
    // The desktop is a special row: no window to IsWindow, yet its data type is live and it is its
    // own main window handle.
    const struct {
        HWND hwnd;
        BOOL isWindow, isMain;
        HWND mainOf, mainHandle, parent;
        int dataType;
    } cases[] = {
        {nullptr, 0, 0, nullptr, HWND_INVALID, HWND_INVALID, 0},
        {HWND_INVALID, 0, 0, nullptr, HWND_INVALID, HWND_INVALID, 0},
        {__gui_hwnd_desktop, 0, 0, nullptr, __gui_hwnd_desktop, nullptr, WINDOW_DATA_LIVE},
        {live, 1, 1, live, live, nullptr, WINDOW_DATA_LIVE},
        {gone, 0, 0, nullptr, HWND_INVALID, HWND_INVALID, WINDOW_DATA_DESTROYED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<void*>(c.hwnd));
        EXPECT_EQ(IsWindow(c.hwnd), c.isWindow);
        EXPECT_EQ(IsMainWindow(c.hwnd), c.isMain);
        EXPECT_EQ(IsControl(c.hwnd), 0);
        EXPECT_EQ(GetMainWindowFromHandle(c.hwnd), c.isMain ? c.hwnd : nullptr);
        EXPECT_EQ(GetMainWindowOf(c.hwnd), c.mainOf);
        EXPECT_EQ(GetMainWindowHandle(c.hwnd), c.mainHandle);
        EXPECT_EQ(GetParent(c.hwnd), c.parent);
        EXPECT_EQ(GetWindowDataType(c.hwnd), c.dataType);
        // Null here means a live window with no focused child. The desktop is refused like a bad
        // handle and gives HWND_INVALID.
        EXPECT_EQ(GetFocusChild(c.hwnd), c.isWindow ? nullptr : HWND_INVALID);
        EXPECT_EQ(GetWindowStyle(c.hwnd), c.isWindow ? (STYLE_VISIBLE) : 0u);
    }
    EXPECT_STREQ(GetClassName(__gui_hwnd_desktop), "ROOTWINDOW");
    EXPECT_STREQ(GetClassName(live), "MAINWINDOW");
    EXPECT_EQ(GetClassName(gone), nullptr);
    EXPECT_EQ(GetClassName(HWND_INVALID), nullptr);

    // Until here the handle is known as destroyed; after these two calls it is not known at all,
    // so the type drops from WINDOW_DATA_DESTROYED to 0. From then on only the pointer's value may
    // be used.
    MainWindowThreadCleanup(gone);
    Destroy(gone);
    EXPECT_EQ(GetWindowDataType(gone), 0) << "a freed handle is unknown";
}

// A record freed and allocated again at the same address is a new window:
// its generation differs from the one a caller kept.
TEST_F(WindowRecords, ReusedAddressesGetANewGeneration) {
    // A local record registered twice gives the same address both times, which an allocator would
    // not promise.
    MainWindowRecord rec{};
    uint32_t first = RegisterWindowHandle(&rec);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(GetWindowGeneration(&rec), first);
    // Being destroyed and being removed are two steps: a marked handle is still found in the
    // table, and the generation reads 0 once it is unregistered.
    MarkWindowHandleDestroyed(&rec);
    EXPECT_EQ(GetWindowHandleState(&rec), WINDOW_HANDLE_DESTROYED);
    UnregisterWindowHandle(&rec);
    EXPECT_EQ(GetWindowGeneration(&rec), 0u);
    uint32_t second = RegisterWindowHandle(&rec);
    EXPECT_NE(second, first);
    UnregisterWindowHandle(&rec);
    // 0 is the refusal value, so no successful registration may hand it out as a generation.
    EXPECT_EQ(RegisterWindowHandle(nullptr), 0u);
    EXPECT_EQ(RegisterWindowHandle(HWND_INVALID), 0u);
}

// Accessors change live windows only; the desktop and bad handles give the
// failure value and change nothing.
TEST_F(WindowRecords, AccessorsRefuseTheDesktopAndBadHandles) {
    HWND w = Create({0, 0, 100, 100});
    // The setters return the previous value, and a new window starts with 0. A 0 here is therefore
    // the old value, not a failure; the second set of the additional data, which returns 7, tells
    // the two apart.
    EXPECT_EQ(SetWindowBkColor(w, 0x123456), 0u);
    EXPECT_EQ(GetWindowBkColor(w), 0x123456u);
    EXPECT_EQ(SetWindowAdditionalData2(w, 7), 0u);
    EXPECT_EQ(SetWindowAdditionalData2(w, 9), 7u);
    EXPECT_EQ(SetWindowAdditionalData3(w, 5), 0u);
    EXPECT_EQ(GetWindowAdditionalData3(w), 5u);
    EXPECT_TRUE(IncludeWindowExStyle(w, EXSTYLE_TRANSPARENT));
    EXPECT_TRUE(ExcludeWindowStyle(w, STYLE_VISIBLE));
    EXPECT_EQ(GetWindowExStyle(w), EXSTYLE_TRANSPARENT);
    EXPECT_EQ(GetWindowCallbackProc(w), &TestWindowProc);
    EXPECT_EQ(SetWindowCallbackProc(w, nullptr), &TestWindowProc) << "NULL keeps the procedure";
    EXPECT_EQ(GetWindowCallbackProc(w), &TestWindowProc);
    EXPECT_STREQ(GetWindowCaption(w), "test");

    // Kept to show at the end that the refused style calls left the desktop's record as it was.
    const uint32_t desktopStyle = __gui_hwnd_desktop->Style;
    // The cast gives the list one element type; a bare nullptr would keep the compiler from
    // deducing it.
    for (HWND bad : {static_cast<HWND>(nullptr), HWND_INVALID, __gui_hwnd_desktop}) {
        EXPECT_EQ(SetWindowBkColor(bad, 1), 0u);
        EXPECT_EQ(SetWindowAdditionalData(bad, 1), 0u);
        EXPECT_FALSE(IncludeWindowStyle(bad, STYLE_DISABLED));
        EXPECT_FALSE(SetWindowExStyle(bad, 1));
        EXPECT_EQ(SetWindowCallbackProc(bad, TestWindowProc), nullptr);
        // -1 marks the failure, since 0 is the length of an empty text.
        EXPECT_EQ(GetWindowTextLength(bad), -1);
        EXPECT_FALSE(SetWindowText(bad, "x"));
        EXPECT_EQ(SetNullFocus(bad), HWND_INVALID);
        EXPECT_EQ(SetFocusChild(bad), HWND_INVALID);
    }
    EXPECT_EQ(__gui_hwnd_desktop->Style, desktopStyle);
}

// Overrides: the first set reports the system value, a repeated set the
// equal old value; indexes outside the tables, negative ones too, are
// refused both ways and write nothing.
TEST_F(WindowRecords, ElementOverrides) {
    HWND w = Create({0, 0, 100, 100});
    // These tables are global to the process, so the values set here must be put back at the end
    // of the test or later tests would read them.
    WinMainMetrics[2] = 3;
    WinElementColors[4] = 0xAA;

    // The returned values chain: 3 from the system table, then 7 from the window's own override,
    // which the later set to 9 reports as old.
    EXPECT_EQ(SetWindowElementMetricsEx(w, 2, 7), 3);
    EXPECT_EQ(GetWindowElementMetricsEx(w, 2), 7);
    EXPECT_EQ(GetWindowElementMetricsEx(nullptr, 2), 3) << "the system value";
    uint32_t old = 0;
    // Setting 7 over 7 gives the result 2 and still fills in the old value.
    EXPECT_EQ(SetElementAttr(w, WE_ITEM_METRICS, 2, 7, &old), 2);
    EXPECT_EQ(old, 7u);
    EXPECT_EQ(SetWindowElementMetricsEx(w, 2, 9), 7);
    EXPECT_EQ(SetWindowElementColorEx(w, 4, 0xBB), 0xAAu);
    EXPECT_EQ(GetWindowElementColorEx(w, 4), 0xBBu);
    // The system colour is still 0xAA: the override belongs to the window and leaves the shared
    // table alone.
    EXPECT_EQ(GetWindowElementColorEx(nullptr, 4), 0xAAu);

    EXPECT_EQ(SetWindowElementMetricsEx(__gui_hwnd_desktop, 2, 5), 3);
    EXPECT_EQ(WinMainMetrics[2], 5) << "the desktop changes the system table";

    // The bounds are tried from both sides: just below zero, far below, the first index past the
    // end, and 65535, which is what -1 becomes in 16 bits.
    const int badMetrics[] = {-1, -100000, WE_METRICS_COUNT, 65535};
    for (int index : badMetrics) {
        EXPECT_EQ(SetWindowElementMetricsEx(w, index, 1), -1) << index;
        EXPECT_EQ(SetWindowElementMetricsEx(nullptr, index, 1), -1) << index;
        EXPECT_EQ(GetWindowElementMetricsEx(w, index), -1) << index;
    }
    // A refused colour call gives 0, not -1, because colours are unsigned.
    const int badColors[] = {-1, -43, WE_COLORS_COUNT};
    for (int index : badColors) {
        EXPECT_EQ(SetWindowElementColorEx(w, index, 1), 0u) << index;
        EXPECT_EQ(SetWindowElementColorEx(nullptr, index, 1), 0u) << index;
        EXPECT_EQ(GetWindowElementColorEx(w, index), 0u) << index;
    }
    uint32_t value = 0;
    // The lower-level call takes a 16-bit item, so -1 arrives as 65535 and must be refused as too
    // large, with its own code -3.
    EXPECT_EQ(FindElementAttr(w, WE_ITEM_METRICS, static_cast<uint16_t>(-1), &value), -3);
    WinMainMetrics[2] = 0;
    WinElementColors[4] = 0;
}

// The hosting tree and the child lists answer only for their own members.
TEST_F(WindowRecords, TreesAnswerForTheirOwnMembers) {
    HWND host = Create({0, 0, 400, 400});
    HWND a = Create({10, 10, 50, 50}, STYLE_VISIBLE, 0, host);
    HWND b = Create({20, 20, 60, 60}, STYLE_VISIBLE, 0, host);
    // Hosted by b, not by host: a valid main window that is still a stranger to host's list.
    HWND other = Create({500, 0, 600, 100}, STYLE_VISIBLE, 0, b);

    EXPECT_EQ(GetHosting(host), __gui_hwnd_desktop);
    EXPECT_EQ(GetHosting(a), host);
    EXPECT_EQ(GetFirstHosted(host), a);
    EXPECT_EQ(GetNextHosted(host, nullptr), GetFirstHosted(host));
    EXPECT_EQ(GetNextHosted(host, a), b);
    // Null is the end of the list; HWND_INVALID, as in the next check, says the question itself
    // was wrong. A loop over hosted windows has to tell them apart.
    EXPECT_EQ(GetNextHosted(host, b), nullptr);
    EXPECT_EQ(GetNextHosted(host, other), HWND_INVALID) << "hosted by another window";
    EXPECT_EQ(GetNextHosted(HWND_INVALID, a), HWND_INVALID);

    TestControlWindow c1, c2;
    for (TestControlWindow* c : {&c1, &c2}) {
        // The fields are filled before the handle is registered, since from then on the window
        // calls take it for a live control and may read them. Only then is it linked into the
        // host's child list.
        c->rec.DataType = WINDOW_DATA_LIVE;
        c->rec.WinType = WINDOW_TYPE_CONTROL;
        c->rec.Parent = host;
        c->rec.MainWin = host;
        c->rec.GlobalClip = host->GlobalClip;
        RegisterWindowHandle(c->hwnd());
        ToDesktop(MSG_DT_NEWCONTROL, host, reinterpret_cast<LPARAM>(c->hwnd()));
    }
    EXPECT_EQ(GetNextChild(host, nullptr), c1.hwnd());
    EXPECT_EQ(GetNextChild(host, c1.hwnd()), c2.hwnd());
    EXPECT_EQ(GetNextChild(host, c2.hwnd()), nullptr);
    // The list is linked both ways and new controls go to its end, so c1 comes before c2.
    EXPECT_EQ(c2.rec.Prev, c1.hwnd());
    EXPECT_EQ(GetNextChild(a, c1.hwnd()), HWND_INVALID) << "a child of another window";
    EXPECT_EQ(GetNextChild(__gui_hwnd_desktop, nullptr), HWND_INVALID);
    EXPECT_EQ(GetNextChild(host, HWND_INVALID), HWND_INVALID);
    EXPECT_EQ(GetParent(c1.hwnd()), host);
    EXPECT_TRUE(IsControl(c1.hwnd()));
    EXPECT_FALSE(IsMainWindow(c1.hwnd()));

    // Focus: a control already focused sends nothing; SetNullFocus tells
    // the old one.
    Pump();
    g_wmSeen.clear();
    c1.rec.WinProc = TestWindowProc;
    c2.rec.WinProc = TestWindowProc;
    // SetFocusChild returns the control that now has the focus, not the one before it. The
    // repeated call returns the same but must add no second MSG_SETFOCUS.
    EXPECT_EQ(SetFocusChild(c1.hwnd()), c1.hwnd());
    EXPECT_EQ(SetFocusChild(c1.hwnd()), c1.hwnd());
    Pump();
    EXPECT_EQ(SeenBy(c1.hwnd()), std::vector<int>{MSG_SETFOCUS});
    EXPECT_EQ(SetFocusChild(c2.hwnd()), c2.hwnd());
    // Takes the parent, not the control, and returns the control that lost the focus.
    EXPECT_EQ(SetNullFocus(host), c2.hwnd());
    EXPECT_EQ(GetFocusChild(host), nullptr);
    Pump();
    EXPECT_EQ(SeenBy(c1.hwnd()), (std::vector<int>{MSG_SETFOCUS, MSG_KILLFOCUS}));
    EXPECT_EQ(SeenBy(c2.hwnd()), (std::vector<int>{MSG_SETFOCUS, MSG_KILLFOCUS}));

    EXPECT_EQ(ToDesktop(MSG_DT_DELCONTROL, host, reinterpret_cast<LPARAM>(c1.hwnd())), 0);
    // The second removal finds c1 no longer in the list and is refused with -1.
    EXPECT_EQ(ToDesktop(MSG_DT_DELCONTROL, host, reinterpret_cast<LPARAM>(c1.hwnd())), -1);
    EXPECT_EQ(host->FirstChild, c2.hwnd());
    // Removing the head must also clear the back link of its successor, or c2 would point at a
    // record that is gone.
    EXPECT_EQ(c2.rec.Prev, nullptr);
    ToDesktop(MSG_DT_DELCONTROL, host, reinterpret_cast<LPARAM>(c2.hwnd()));
    // Both records are locals while the host lives on in the fixture, so they have to be out of
    // its child list and out of the handle table before they go. The invalid region is emptied as
    // well, because nothing else does it for a hand-made control.
    for (TestControlWindow* c : {&c1, &c2}) {
        EmptyClipRgn(&c->rec.InvRgn.rgn);
        UnregisterWindowHandle(c->hwnd());
    }
}

// DumpWindow prints handles as pointers; a destroyed window gets only the
// invalid-data line.
TEST_F(WindowRecords, DumpWindowLines) {
    HWND w = Create({10, 20, 110, 220});
    const std::string text = DumpText(w);
    char head[96];
    std::snprintf(head, sizeof head, "=============== Main Window %p==================\n",
                  static_cast<void*>(w));
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // check.
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_NE(text.find("Rect        -- (10, 20, 110, 220)\n"), std::string::npos);
    EXPECT_NE(text.find("Style       -- 8000000\n"), std::string::npos);
    EXPECT_NE(text.find("Caption     -- test\n"), std::string::npos);
    // The C library prints a null pointer as (nil). GetHosting answers the desktop for a window
    // created like this one, but the dump shows null.
    EXPECT_NE(text.find("Hosting     -- (nil)\n"), std::string::npos);
    // The closing line is 43 characters long with its newline. A shorter dump would make the
    // subtraction wrap and substr throw.
    EXPECT_EQ(text.substr(text.size() - 43), "=================== End ==================\n");

    ASSERT_TRUE(DestroyMainWindow(w));
    EXPECT_EQ(DumpText(w), "DumpWindow: Invalid DataType!\n");
    EXPECT_EQ(DumpText(HWND_INVALID), "DumpWindow: Invalid DataType!\n");
}

namespace {

// Read by TextProc on each MSG_FONTCHANGING, so a test sets it before changing fonts.
LogFont* g_refusedFont;

// Refuses one font, answers the text messages from a fixed caption.
LRESULT TextProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Non-zero refuses the font and 0 lets it through; for MSG_SETTEXT below, -1 is the refusal.
    case MSG_FONTCHANGING: return reinterpret_cast<LogFont*>(lParam) == g_refusedFont ? 1 : 0;
    // One more than the four letters of the caption "test", so a length of 5 can only have come
    // from this answer.
    case MSG_GETTEXTLENGTH: return 5;
    case MSG_SETTEXT: return std::string(reinterpret_cast<const char*>(lParam)) == "no" ? -1 : 0;
    default: return TestWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// Font and text changes go through the window's procedure, which may refuse
// them; a control's caption is its own copy.
TEST_F(WindowRecords, FontAndTextAskTheWindow) {
    HWND w = Create({0, 0, 100, 100});
    SetWindowCallbackProc(w, TextProc);
    // Bare addresses with no font behind them: they may be stored and compared, but nothing may
    // draw with them before the window gets a real font again further down.
    LogFont* fontA = reinterpret_cast<LogFont*>(0x1000);
    LogFont* fontB = reinterpret_cast<LogFont*>(0x2000);
    g_refusedFont = fontB;
    LogFont* original = GetWindowFont(w);
    EXPECT_EQ(SetWindowFont(w, fontA), original);
    // Null means refused here, whereas success returns the previous font. The font set before
    // stays in place.
    EXPECT_EQ(SetWindowFont(w, fontB), nullptr) << "refused";
    EXPECT_EQ(GetWindowFont(w), fontA);
    // Clears away the messages of the first font change, so the MSG_FONTCHANGED found below
    // belongs to the change to NULL.
    Pump();
    g_wmSeen.clear();
    SetWindowFont(w, nullptr);
    EXPECT_EQ(GetWindowFont(w), g_SysLogFont[1]) << "NULL means system font 1";
    Pump();
    EXPECT_TRUE(Saw(w, MSG_FONTCHANGED, true));

    EXPECT_EQ(GetWindowTextLength(w), 5);
    EXPECT_TRUE(SetWindowText(w, "yes"));
    EXPECT_FALSE(SetWindowText(w, "no"));
    // The main window's caption goes through MSG_SETTEXT, so TextProc can refuse it. The control
    // below has no procedure, and its caption is stored directly.
    EXPECT_FALSE(SetWindowCaption(w, "no")) << "a main window's caption is its text";

    TestControlWindow c;
    c.rec.DataType = WINDOW_DATA_LIVE;
    c.rec.WinType = WINDOW_TYPE_CONTROL;
    c.rec.MainWin = w;
    c.rec.Parent = w;
    RegisterWindowHandle(c.hwnd());
    // A writable array, so that changing it afterwards shows whether the control kept the pointer
    // or the characters.
    char text[] = "caption";
    EXPECT_TRUE(SetWindowCaption(c.hwnd(), text));
    text[0] = 'X';
    EXPECT_STREQ(GetWindowCaption(c.hwnd()), "caption") << "a copy";
    EXPECT_TRUE(SetWindowCaption(c.hwnd(), nullptr));
    EXPECT_EQ(GetWindowCaption(c.hwnd()), nullptr);
    UnregisterWindowHandle(c.hwnd());
}

// The table under churn: registrations, destructions and removals in mixed
// order leave exactly the expected handles known; a full table refuses.
TEST(WindowHandleTable, ChurnAndCapacity) {
    // Made-up addresses, for example 0x100230 for i = 1. The table must treat a handle as a plain
    // key and never read through it.
    auto handle = [](size_t i) { return reinterpret_cast<HWND>(0x100000 + i * 0x230); };
    constexpr size_t kCount = 3000;
    // Repeated with the same handles, so entries left over from one round would upset the states
    // checked in the next.
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < kCount; ++i) ASSERT_NE(RegisterWindowHandle(handle(i)), 0u);
        // The remainder of i by 3 decides the fate: 0 is marked destroyed, 1 is removed, 2 stays
        // live. Handles 0, 1 and 2 thus end as destroyed, unknown and live, with 1000 of each
        // kind.
        for (size_t i = 0; i < kCount; i += 3) MarkWindowHandleDestroyed(handle(i));
        for (size_t i = 1; i < kCount; i += 3) UnregisterWindowHandle(handle(i));
        for (size_t i = 0; i < kCount; ++i) {
            const int expected = i % 3 == 0   ? WINDOW_HANDLE_DESTROYED
                                 : i % 3 == 1 ? WINDOW_HANDLE_UNKNOWN
                                              : WINDOW_HANDLE_LIVE;
            ASSERT_EQ(GetWindowHandleState(handle(i)), expected) << round << " " << i;
        }
        // Covers all three kinds, including the third that was already removed: removing an
        // unknown handle must do no harm.
        for (size_t i = 0; i < kCount; ++i) UnregisterWindowHandle(handle(i));
        for (size_t i = 0; i < kCount; ++i) ASSERT_EQ(GetWindowHandleState(handle(i)), 0) << i;
    }
    std::vector<HWND> held;
    for (size_t i = 0;; ++i) {
        // Stops the otherwise endless loop if registration never refuses.
        ASSERT_LT(i, 100000u) << "the table never fills";
        if (!RegisterWindowHandle(handle(i))) break;
        held.push_back(handle(i));
    }
    EXPECT_GE(held.size(), 4096u);
    // The refused registration must not have pushed out or damaged an entry that was there before
    // it.
    for (HWND h : held) EXPECT_EQ(GetWindowHandleState(h), WINDOW_HANDLE_LIVE);
    for (HWND h : held) UnregisterWindowHandle(h);
    // Emptying the table must make its slots usable again. The handle is removed at once because
    // the table is shared by the tests of this process.
    EXPECT_NE(RegisterWindowHandle(handle(0)), 0u) << "room again";
    UnregisterWindowHandle(handle(0));
}
