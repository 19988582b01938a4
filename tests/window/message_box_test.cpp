// Message boxes: the button sets, sizes and spacing per type and output, the
// placement, the letter keys and the close choice of the modal box, the
// modeless box's share of the power-key and output-switch questions, the
// system-text table, and the drawn box read back from the frame buffer.
//
// Text is measured with an 8 x 10 raw test font in the system font slots
// (every character 8 pixels wide, lines 10 high), so the expected sizes are
// plain numbers; button captions come from the project's own layout file.
#include <functional>
#include <string>

#include "../font/text_fixture.h"
#include "control_fixture.h"
#include "gui_hooks.h"
#include "gui_services.h"
#include "screen_services.h"
#include "temp_dir.h"

namespace {

constexpr int MSG_TEST_LOOK = MSG_USER + 11;  // to the spy: inspect the open box
constexpr int MSG_TEST_END = MSG_USER + 12;   // to the spy: end a box that stayed open
constexpr int kStayed = 99;                   // the result of a box ended by the test

// What a test does with the open modal box, and what it found.
struct ModalRun {
    std::function<void(HWND)> step;
    HWND box = nullptr;
    bool stayed = false;
};
ModalRun g_modal;

// A box's control as the test reads it back.
struct Item {
    int id;
    Rect rc;  // the box's client coordinates
    std::string caption;
    uint32_t kind;  // style & 0xF
};

LRESULT SpyProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_TEST_LOOK) {
        HWND box = GetTopMessageBox();
        g_modal.box = box;
        if (box) {
            // Everything the box asked for so far is painted first.
            Message msg;
            while (PeekMessage(&msg, box, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            if (g_modal.step) g_modal.step(box);
        }
        PostMessage(hwnd, MSG_TEST_END, 0, 0);
        return 0;
    }
    if (message == MSG_TEST_END) {
        HWND box = g_modal.box;
        if (box && GetWindowHandleState(box) == WINDOW_HANDLE_LIVE) {
            g_modal.stayed = true;
            EndDialog(box, kStayed);
        }
        return 0;
    }
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

std::vector<Item> ItemsOf(HWND box) {
    std::vector<Item> out;
    for (HWND c = box->FirstChild; c; c = ControlOf(c)->Next)
        out.push_back({c->ID, c->Rect, c->Caption ? c->Caption : "", c->Style & 0xF});
    return out;
}

}  // namespace

class MessageBoxTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_modal = {};
        // The push-button pictures: normal red-green-blue, focused yellow-
        // cyan-magenta, each as high as a box's button.
        MakeSkin("button", 48, 16, 9, 9, 9);
        MakeSkin("checkbox", 32, 32, 10, 10, 10);
        MakeSkin("radiobutton", 32, 48, 11, 11, 11);
        MakeSkin("onoff", 80, 40, 12, 12, 12);
        MakeSkin("onoffSel", 80, 20, 13, 13, 13);
        MakeSkin("pushbutton_l", 6, 26, 200, 0, 0);
        MakeSkin("pushbutton_m", 2, 26, 0, 200, 0);
        MakeSkin("pushbutton_r", 6, 26, 0, 0, 200);
        MakeSkin("pushbutton_hilite_l", 6, 26, 200, 200, 0);
        MakeSkin("pushbutton_hilite_m", 2, 26, 0, 200, 200);
        MakeSkin("pushbutton_hilite_r", 6, 26, 200, 0, 200);
        MakeSkin("button_arrow", 60, 40, 14, 14, 14);
        // A caption as high as the box allows for: font 0's height + 2.
        MakeSkin("caption_l", 10, 12, 200, 0, 0);
        MakeSkin("caption_m", 2, 12, 0, 200, 0);
        MakeSkin("caption_r", 10, 12, 0, 0, 200);
        LoadTestFont();
        {
            OutputCapture quiet;
            ASSERT_EQ(InitWinInfo(), 1) << "the layout with the button captions";
        }
        spy_ = Main({0, 0, 100, 100}, 0);
        ASSERT_NE(spy_, HWND_INVALID);
        spy_->WinProc = SpyProc;
    }

    void TearDown() override {
        ControlTest::TearDown();
        FreeWinInfo();
        local_SysText = SysText;
        ForgetOpenMessageBoxes();
        g_refreshSwitchRequest = 0;
        g_powerKeyDown = 0;
        g_switchKeyClose = 0;
        ResetAppServices();
        SelectFont(HDC_SCREEN, nullptr);
        if (font_) DestroyLogFont(font_);
        UnloadRawBitmapFonts();
        ResetDevFontLists();
        ClearCharWidthCaches();
    }

    // The 8 x 10 raw font as system fonts 0, 5 and 6 (the box fonts of both
    // outputs); the layout is read from its file, not from this one.
    void LoadTestFont() {
        savedEtc_ = hGuiEtc;
        const std::string path = dir_.Write("font.bin", RawFontFile(8, 10, 256, TestGlyphs()));
        const std::string cfg = "[rawbitmapfonts]\nfont_number=1\nname0=rbf-test-rrncnn-8-10-ISO8859-1\n"
                                "fontfile0=" + path + "\n";
        hGuiEtc = LoadEtcFile(dir_.Write("main.cfg", cfg).c_str());
        ASSERT_NE(hGuiEtc, nullptr);
        ASSERT_EQ(LoadRawBitmapFonts(), 1);
        font_ = BuildLogFont("rbf", "test", "ISO8859-1", fontStyleLettersToBits("rrncnn"), 10, 0);
        ASSERT_NE(font_, nullptr);
        g_SysLogFont[0] = g_SysLogFont[5] = g_SysLogFont[6] = font_;
        ClearCharWidthCaches();
        UnloadEtcFile(hGuiEtc);
        hGuiEtc = savedEtc_;
    }

    // Runs a modal box; step sees it once everything it asked for is
    // painted. A box still open after step's messages ends with kStayed.
    int Modal(DWORD type, std::function<void(HWND)> step, const char* text = "Hi",
              const char* caption = nullptr, HWND owner = nullptr) {
        g_modal = {};
        g_modal.step = std::move(step);
        PostMessage(spy_, MSG_TEST_LOOK, 0, 0);
        const int result = MessageBox(owner, text, caption, type);
        Pump();
        return result;
    }

    // A modeless box kept for the clean-up.
    HWND Modeless(DWORD type, const char* text = "Hi", const char* caption = nullptr) {
        HWND box = MyMessageBox(nullptr, text, caption, type);
        if (box != HWND_INVALID) created_.push_back(box);
        return box;
    }

    HWND spy_ = nullptr;
    TempDir dir_;
    LogFont* font_ = nullptr;
    EtcFile* savedEtc_ = nullptr;
};

// ---- Layout ----

TEST_F(MessageBoxTest, EachTypeGivesItsButtonsInOrderWithTheLayoutsCaptions) {
    struct Case {
        DWORD type;
        std::vector<int> ids;
        std::vector<std::string> captions;
    } cases[] = {
        {MB_OK, {IDOK}, {"OK"}},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, {"OK", "Cancel"}},
        {MB_OKCANCEL | MB_CANCELASPREVIOUS, {IDOK, IDCANCEL}, {"OK", "Previous"}},
        {MB_YESNO, {IDYES, IDNO}, {"Yes", "No"}},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, {"Retry", "Cancel"}},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, {"Abort", "Retry", "Ignore"}},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, {"Yes", "No", "Cancel"}},
        {6, {}, {}},
        {7, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Item> items;
        Modal(c.type, [&](HWND box) { items = ItemsOf(box); });
        ASSERT_TRUE(g_modal.box) << c.type;
        ASSERT_EQ(items.size(), c.ids.size() + 1) << c.type << ": the buttons, then the text";
        for (size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(items[i].id, c.ids[i]) << c.type;
            EXPECT_EQ(items[i].caption, c.captions[i]) << c.type;
            EXPECT_EQ(items[i].rc.right - items[i].rc.left, 80) << c.type;
            EXPECT_EQ(items[i].rc.bottom - items[i].rc.top, 26) << c.type;
            if (i > 0) EXPECT_EQ(items[i].rc.left - items[i - 1].rc.right, 10) << c.type << " gap";
        }
        EXPECT_EQ(items.back().id, 0);
        EXPECT_EQ(items.back().caption, "Hi");
    }
}

// Box and button geometry from the text width rule of each output and kind.
// Text "Hi" is 16 pixels: the rule's minimum decides; border 2, font 10 high.
TEST_F(MessageBoxTest, SizesAndSpacingFollowTheOutputAndTheKindOfBox) {
    struct Case {
        bool second;
        bool modeless;
        DWORD type;
        int textLeft, textW;
        int boxW, boxH;
        std::vector<int> buttonLefts;
    } cases[] = {
        // Main output: the text at least 320 wide.
        {false, false, MB_YESNO, 20, 320, 364, 82, {92, 182}},
        {false, true, MB_YESNO, 10, 320, 344, 82, {82, 172}},
        {false, false, MB_ABORTRETRYIGNORE, 20, 320, 364, 82, {42, 132, 222}},
        {false, false, MB_OK, 20, 320, 364, 82, {142}},
        // Second output: 320 x 3 / 4 - 10 = 230 for the modal box, 203 for
        // the modeless one (windows are made on even coordinates: the
        // modeless box of 227 and its button at 73 and text of 203 land on
        // 226, 72 and 202).
        {true, false, MB_OK, 20, 230, 274, 82, {96}},
        {true, true, MB_OK, 10, 202, 226, 82, {72}},
        // An icon area takes 32 x 32 at (10, 10) and pushes the text right.
        {false, false, MB_OK | 0x10, 52, 320, 396, 104, {158}},
        {false, false, MB_OK | 0xF0, 52, 320, 396, 104, {158}},
    };
    for (const Case& c : cases) {
        SetCurDispDev(c.second ? GetCvbsDispDev() : GetMainDispDev());
        std::vector<Item> items;
        Rect rc{};
        Rect client{};
        auto look = [&](HWND box) {
            items = ItemsOf(box);
            rc = box->Rect;
            client = box->Client;
        };
        HWND modeless = nullptr;
        if (c.modeless) {
            modeless = Modeless(c.type);
            ASSERT_NE(modeless, HWND_INVALID);
            look(modeless);
        } else {
            Modal(c.type, look);
        }
        const std::string where = std::string(c.second ? "second " : "main ") + (c.modeless ? "modeless " : "modal ") +
                                  std::to_string(c.type);
        EXPECT_EQ(rc.right - rc.left, c.boxW) << where;
        EXPECT_EQ(rc.bottom - rc.top, c.boxH) << where;
        const int bodyH = (c.type & MB_ICONMASK) ? 32 : 10;
        ASSERT_EQ(items.size(), c.buttonLefts.size() + ((c.type & MB_ICONMASK) ? 2 : 1)) << where;
        for (size_t i = 0; i < c.buttonLefts.size(); ++i) {
            EXPECT_EQ(items[i].rc.left, c.buttonLefts[i]) << where << " button " << i;
            EXPECT_EQ(items[i].rc.top, bodyH + 20) << where << " button " << i;
        }
        const Item& text = items.back();
        EXPECT_EQ(text.rc, (Rect{c.textLeft, 10, c.textLeft + c.textW, 20})) << where;
        if (c.type & MB_ICONMASK) {
            const Item& icon = items[items.size() - 2];
            EXPECT_EQ(icon.rc, (Rect{10, 10, 42, 42})) << where;
            EXPECT_EQ(icon.kind, SS_ICON) << where;
        }
        if (modeless) SendMessage(modeless, MSG_CLOSE, 0, 0);
    }
}

TEST_F(MessageBoxTest, ALongTextWrapsAtTheRulesWidthAndTheBoxGrowsDown) {
    // 16 words of 4 letters: eight to a 320-pixel line (8 x 32 + 7 x 8 = 312).
    std::string text;
    for (int i = 0; i < 16; ++i) text += i ? " abcd" : "abcd";
    std::vector<Item> items;
    Rect rc{};
    Modal(MB_OK, [&](HWND box) {
        items = ItemsOf(box);
        rc = box->Rect;
    }, text.c_str());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].rc, (Rect{20, 10, 340, 30})) << "two lines";
    EXPECT_EQ(rc.bottom - rc.top, 92);
    EXPECT_EQ(items[0].rc.top, 40) << "the buttons below the text";
}

TEST_F(MessageBoxTest, TheBoxIsPlacedOnTheScreenOrTheOwnerAndKeptInsideTheScreen) {
    HWND owner = Main({100, 100, 500, 400});
    HWND nearEdge = Main({900, 100, 1000, 200});
    ASSERT_NE(owner, HWND_INVALID);
    ASSERT_NE(nearEdge, HWND_INVALID);
    struct Case {
        DWORD type;
        int x, y;
        bool nearEdge = false;
    } cases[] = {
        {MB_ALIGNCENTER, 362, 334},
        {MB_ALIGNTOPLEFT, 0, 0},
        {MB_ALIGNBTMLEFT, 0, 668},
        {MB_ALIGNTOPRIGHT, 724, 0},
        {MB_ALIGNBTMRIGHT, 724, 668},
        {0x50000, 0, 0},
        {0x70000, 0, 0},
        {MB_BASEDONPARENT | MB_ALIGNCENTER, 150, 200},
        {MB_BASEDONPARENT | MB_ALIGNTOPLEFT, 100, 100},
        {MB_BASEDONPARENT | MB_ALIGNBTMRIGHT, 200, 300},
        // On an owner near the right edge: pushed back inside the screen.
        {MB_BASEDONPARENT | MB_ALIGNCENTER, 724, 100, true},
        {MB_BASEDONPARENT | MB_ALIGNBTMLEFT, 724, 100, true},
    };
    for (const Case& c : cases) {
        DialogTemplate t{};
        t.w = 300;
        t.h = 100;
        PlaceMessageBox(c.nearEdge ? nearEdge : owner, c.type, &t);
        EXPECT_EQ(t.x, c.x) << std::hex << c.type;
        EXPECT_EQ(t.y, c.y) << std::hex << c.type;
    }
    DialogTemplate t{};
    t.w = 300;
    t.h = 100;
    PlaceMessageBox(HWND_INVALID, MB_BASEDONPARENT | MB_ALIGNTOPLEFT, &t);
    EXPECT_EQ(t.x, 0) << "no owner: the screen";

    // The second output's screen is the reference while it is current.
    SetCurDispDev(GetCvbsDispDev());
    int size[2] = {};
    GetScreenExtentEx(GetCvbsDispDev(), size);
    PlaceMessageBox(nullptr, MB_ALIGNCENTER, &t);
    EXPECT_EQ(t.x, (size[0] - 300) / 2);
    EXPECT_EQ(t.y, (size[1] - 100) / 2);
}

TEST_F(MessageBoxTest, TheCaptionIsTheGivenOneOrTheSystemsName) {
    std::string caption;
    Modal(MB_OK, [&](HWND box) { caption = box->Caption; });
    EXPECT_EQ(caption, "SvtGUI");
    Modal(MB_OK, [&](HWND box) { caption = box->Caption; }, "Hi", "Attention");
    EXPECT_EQ(caption, "Attention");
    HWND box = Modeless(MB_OK);
    ASSERT_NE(box, HWND_INVALID);
    EXPECT_STREQ(box->Caption, "SvtGUI");
    EXPECT_EQ(box->Style & 0xE0400000u, 0xA0400000u) << "a message box with caption and border";
    EXPECT_TRUE(box->ExStyle & EXSTYLE_NOCLOSEBOX);
}

TEST_F(MessageBoxTest, TheIconTypesShowTheSystemIconsInTheBoxAndTheCaption) {
    // The desktop's start loaded the system icons from the project's files.
    ASSERT_TRUE(LargeSystemIcon[1] && SmallSystemIcon[1] && LargeSystemIcon[2] && SmallSystemIcon[2]);
    struct Case {
        DWORD type;
        HICON large, small;
    } cases[] = {
        {0x10, LargeSystemIcon[1], SmallSystemIcon[1]},
        {0x20, LargeSystemIcon[2], SmallSystemIcon[2]},
        {0x50, nullptr, nullptr},  // the area without an icon
    };
    for (const Case& c : cases) {
        HWND box = Modeless(MB_OK | c.type);
        ASSERT_NE(box, HWND_INVALID);
        const std::vector<Item> items = ItemsOf(box);
        ASSERT_EQ(items.size(), 3u);
        HWND icon = ControlOf(box->FirstChild)->Next;
        EXPECT_EQ(items[1].caption, "Hello");
        EXPECT_EQ(reinterpret_cast<HICON>(icon->AddData), c.large) << c.type;
        EXPECT_EQ(MainWindowOf(box)->Icon, c.small) << c.type;
        SendMessage(box, MSG_CLOSE, 0, 0);
    }
}

TEST_F(MessageBoxTest, ABoxThatCannotBeMadeSaysSo) {
    // Without the static class the text control cannot be made.
    ASSERT_EQ(DeleteControlClass("static"), 0);
    EXPECT_EQ(MessageBox(nullptr, "Hi", nullptr, MB_OK), -1);
    EXPECT_EQ(MyMessageBox(nullptr, "Hi", nullptr, MB_OK), HWND_INVALID);
    EXPECT_EQ(GetMsgBoxShowFlag(), 0);
    EXPECT_EQ(CountOpenMessageBoxes(false), 0);
    Pump();
}

// ---- The modal box's answers ----

TEST_F(MessageBoxTest, LetterKeysAnswerWithTheirButtonWhenTheBoxHasIt) {
    struct Case {
        DWORD type;
        WPARAM ch;
        int result;
    } cases[] = {
        {MB_YESNO, 'Y', IDYES},       {MB_YESNO, 'y', IDYES},
        {MB_YESNO, 'n', IDNO},        {MB_YESNO, 'a', kStayed},
        {MB_ABORTRETRYIGNORE, 'A', IDABORT}, {MB_ABORTRETRYIGNORE, 'r', IDRETRY},
        {MB_ABORTRETRYIGNORE, 'I', IDIGNORE}, {MB_RETRYCANCEL, 'R', IDRETRY},
        {MB_OK, 'y', kStayed},        {MB_OKCANCEL, 'o', kStayed},
        // A character with a second byte is no letter.
        {MB_YESNO, 0x100 | 'y', kStayed},
    };
    for (const Case& c : cases) {
        int shownWhileOpen = -1;
        const int result = Modal(c.type, [&](HWND box) {
            shownWhileOpen = GetMsgBoxShowFlag();
            PostMessage(box, MSG_CHAR, c.ch, 0);
        });
        EXPECT_EQ(result, c.result) << c.type << " " << c.ch;
        EXPECT_EQ(shownWhileOpen, 1);
        if (c.result != kStayed) EXPECT_EQ(GetMsgBoxShowFlag(), 0) << c.type << " " << c.ch;
    }
}

TEST_F(MessageBoxTest, ClosingChoosesCancelThenIgnoreThenNoThenOk) {
    const int expected[8] = {IDOK, IDCANCEL, IDNO, IDCANCEL, IDIGNORE, IDCANCEL, kStayed, kStayed};
    for (DWORD type = 0; type < 8; ++type) {
        const int result = Modal(type, [](HWND box) { PostMessage(box, MSG_CLOSE, 0, 0); });
        EXPECT_EQ(result, expected[type]) << type;
        EXPECT_EQ(g_modal.stayed, expected[type] == kStayed) << type << ": a box without those buttons stays";
    }
}

TEST_F(MessageBoxTest, ButtonsAnswerByCommandAndByTheKeyboard) {
    struct Case {
        DWORD type;
        WPARAM command;
        int result;
    } cases[] = {
        {MB_YESNO, IDYES, IDYES},
        {MB_YESNO, IDNO, IDNO},
        {MB_YESNO, IDOK, kStayed},  // no such button
        {MB_YESNO, 8, kStayed},
        {MB_OKCANCEL, IDCANCEL, IDCANCEL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Modal(c.type, [&](HWND box) { PostMessage(box, MSG_COMMAND, c.command, 0); }), c.result)
            << c.type << " " << c.command;

    // Enter on the focused first push button clicks it; Tab moves on first.
    auto press = [](HWND box, WPARAM key, LPARAM status = 0) {
        PostMessage(box, MSG_KEYDOWN, key, status);
        PostMessage(box, MSG_KEYUP, key, status);
    };
    int focus = 0;
    EXPECT_EQ(Modal(MB_YESNOCANCEL, [&](HWND box) {
                  HWND f = GetFocusChild(box);
                  focus = f ? f->ID : 0;
                  press(box, KEY_ENTER);
              }),
              IDYES);
    EXPECT_EQ(focus, IDYES) << "the first push button has the focus";
    EXPECT_EQ(Modal(MB_YESNOCANCEL, [&](HWND box) {
                  press(box, KEY_TAB);
                  press(box, KEY_ENTER);
              }),
              IDNO);
    // Escape ends with the Cancel button, or asks the box to close.
    EXPECT_EQ(Modal(MB_YESNOCANCEL, [&](HWND box) { press(box, KEY_ESC); }), IDCANCEL);
    EXPECT_EQ(Modal(MB_YESNO, [&](HWND box) { press(box, KEY_ESC); }), IDNO);
}

// ---- The modeless box ----

TEST_F(MessageBoxTest, AModelessBoxTellsTheApplicationWhileItIsOpen) {
    SetPlaybackBoxIdle(0, nullptr);
    HWND box = Modeless(MB_YESNO);
    ASSERT_NE(box, HWND_INVALID);
    EXPECT_EQ(CountOpenMessageBoxes(true), 1);
    EXPECT_EQ(GetMsgBoxShowFlag(), 1);
    EXPECT_EQ(GetMsgBoxWindow(), box);
    EXPECT_EQ(GetActiveWindow(), box);
    EXPECT_EQ(GetFocusChild(box), GetDlgItem(box, IDYES));
    EXPECT_EQ(box->AddData, static_cast<DWORD_PTR>(MB_YESNO));

    PostMessage(box, MSG_CHAR, 'n', 0);
    Pump();
    EXPECT_EQ(GetWindowHandleState(box), WINDOW_HANDLE_UNKNOWN) << "destroyed and freed";
    EXPECT_EQ(CountOpenMessageBoxes(true), 0);
    EXPECT_EQ(GetMsgBoxShowFlag(), 0);
    EXPECT_EQ(GetMsgBoxWindow(), HWND_INVALID);
    EXPECT_EQ(GetPlaybackBoxIdleEx(GetCurDispDev()), 1);

    // A letter without its button and a close by the desktop.
    box = Modeless(MB_OK);
    ASSERT_NE(box, HWND_INVALID);
    PostMessage(box, MSG_CHAR, 'y', 0);
    Pump();
    EXPECT_EQ(GetWindowHandleState(box), WINDOW_HANDLE_LIVE);
    CloseTopMessageBox();
    Pump();
    EXPECT_EQ(GetWindowHandleState(box), WINDOW_HANDLE_UNKNOWN);
}

TEST_F(MessageBoxTest, ThePowerKeyQuestionOverPlaybackIsAnsweredByTheBox) {
    // No: the power-key flag goes down and the box closes.
    SetPlaybackBoxIdle(0, nullptr);
    SetPowerKeyDownFlag(1);
    HWND box = Modeless(MB_YESNO);
    ASSERT_NE(box, HWND_INVALID);
    PostMessage(box, MSG_COMMAND, IDNO, 0);
    Pump();
    EXPECT_EQ(GetPowerKeyDownFlag(), 0);
    EXPECT_EQ(GetWindowHandleState(box), WINDOW_HANDLE_UNKNOWN);

    // Yes: every screen is closed for the power key (the box with them)
    // and the shutdown starts; the answer itself closes nothing. The
    // shutdown is the application's (its notice is a modal screen of its
    // own, tested with the menus): here it is only counted.
    static int s_shutdowns;
    s_shutdowns = 0;
    const ScreenServices saved = g_screenServices;
    g_screenServices.RunShutdown = [](HWND) {
        ++s_shutdowns;
        return 1;
    };
    SetPlaybackBoxIdle(0, nullptr);
    SetPowerKeyDownFlag(1);
    box = Modeless(MB_YESNO);
    ASSERT_NE(box, HWND_INVALID);
    g_wmSeen.clear();
    PostMessage(box, MSG_COMMAND, IDYES, 0);
    Pump();
    g_screenServices = saved;
    EXPECT_FALSE(SeenOf(__gui_hwnd_desktop, MSG_CLOSEALLWINDOWS).empty());
    EXPECT_EQ(s_shutdowns, 1);
    EXPECT_EQ(GetPowerKeyDownFlag(), 1) << "the shutdown keeps the key's flag";
}

// The output switch key over a non-blocking box asks its question in a box
// that replaces the open one: the key's window is gone when the answer
// comes, and nothing of it is read after (the sanitizer tree sees a read).
TEST_F(MessageBoxTest, TheOutputSwitchQuestionMayCloseTheBoxTheKeyReached) {
    SetPlaybackBoxIdle(0, nullptr);
    const HWND box = Modeless(MB_YESNO);
    ASSERT_NE(box, HWND_INVALID);
    const ScreenServices saved = g_screenServices;
    g_screenServices.AskOutputSwitch = [](HWND hwnd) {
        SendMessage(hwnd, MSG_CLOSE, 0, 0);
        return 1;
    };
    PostMessage(box, MSG_SWITCHOUTPUTKEY, 0, 0);
    Pump();
    g_screenServices = saved;
    EXPECT_EQ(GetWindowHandleState(box), WINDOW_HANDLE_UNKNOWN);
    g_refreshSwitchRequest = 0;
}

TEST_F(MessageBoxTest, AYesToThePendingOutputSwitchAsksForTheSwitchWhenTheBoxCloses) {
    struct Case {
        int pending;
        WPARAM answer;
        int request;
    } cases[] = {{1, IDYES, 1}, {1, IDNO, 0}, {0, IDYES, 0}};
    for (const Case& c : cases) {
        g_switchKeyClose = c.pending;
        g_refreshSwitchRequest = 0;
        HWND box = Modeless(MB_YESNO);
        ASSERT_NE(box, HWND_INVALID);
        PostMessage(box, MSG_COMMAND, c.answer, 0);
        Pump();
        EXPECT_EQ(GetWindowHandleState(box), WINDOW_HANDLE_UNKNOWN);
        EXPECT_EQ(g_refreshSwitchRequest.load(), c.request) << c.pending << " " << c.answer;
    }
}

// ---- System texts ----

TEST_F(MessageBoxTest, SystemTextsAreTranslatedThroughTheCurrentTable) {
    EXPECT_STREQ(GetSysText("OK"), "OK");
    EXPECT_STREQ(GetSysText("Unknown"), "Unknown");
    const char* const swapped[] = {"Close", "Yes", "Next", "Cancel", "Previous", "OK",
                                   "No",    "Abort", "Retry", "Ignore", nullptr};
    local_SysText = swapped;
    EXPECT_STREQ(GetSysText("OK"), "Yes") << "the table's second entry";
    EXPECT_STREQ(GetSysText("Yes"), "OK");
    EXPECT_STREQ(GetSysText("Unknown"), "Unknown");
    // The buttons' captions are looked up by the translated text.
    std::vector<Item> items;
    Modal(MB_YESNO, [&](HWND box) { items = ItemsOf(box); });
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].caption, "OK");
    EXPECT_EQ(items[0].id, IDYES);

    // A table that ends early answers with the text itself past its end.
    const char* const shortTable[] = {"Fermer", "D'accord", nullptr};
    local_SysText = shortTable;
    EXPECT_STREQ(GetSysText("OK"), "D'accord");
    EXPECT_STREQ(GetSysText("Ignore"), "Ignore");
    // A text the layout lacks leaves the button without a caption (the
    // layout says which key it lacked).
    {
        OutputCapture capture;
        Modal(MB_OK, [&](HWND box) { items = ItemsOf(box); });
        capture.Take();
        EXPECT_EQ(capture.Err(), "4There is no control named \"D'accord\" in window \"commons\"\n");
    }
    ASSERT_GE(items.size(), 1u);
    EXPECT_EQ(items[0].caption, "");

    local_SysText = nullptr;
    EXPECT_STREQ(GetSysText("OK"), "OK");
    local_SysText = shortTable;
    ResetSysTextTable();
    EXPECT_EQ(local_SysText, SysText);
}

// ---- Drawing ----

TEST_F(MessageBoxTest, TheDrawnBoxShowsItsButtonsAtTheirPlaces) {
    FillScreen(0);
    Rect rc{};
    std::vector<Item> items;
    uint32_t left[2] = {}, right[2] = {}, gap = 0, below = 0, outside = 0, inside = 0;
    Modal(MB_YESNO, [&](HWND box) {
        rc = box->Rect;
        items = ItemsOf(box);
        ASSERT_EQ(items.size(), 3u);
        for (int i = 0; i < 2; ++i) {
            int x = items[i].rc.left + 1, y = items[i].rc.top + 1;
            ClientToScreen(box, &x, &y);
            left[i] = ScreenPixel(x, y) & 0xFFFFFF;
            x = items[i].rc.right - 2;
            y = items[i].rc.top + 1;
            ClientToScreen(box, &x, &y);
            right[i] = ScreenPixel(x, y) & 0xFFFFFF;
        }
        int x = items[0].rc.right + 5, y = items[0].rc.top + 5;
        ClientToScreen(box, &x, &y);
        gap = ScreenPixel(x, y) & 0xFFFFFF;
        x = items[0].rc.left + 5;
        y = items[0].rc.bottom + 2;
        ClientToScreen(box, &x, &y);
        below = ScreenPixel(x, y) & 0xFFFFFF;
        outside = ScreenPixel(rc.left - 1, rc.top + 30) & 0xFFFFFF;
        inside = ScreenPixel(box->Client.left + 2, box->Client.top + 2) & 0xFFFFFF;
    });
    const uint32_t bk = WinElementColors[41] & 0xFFFFFF;
    EXPECT_EQ(rc, (Rect{330, 342, 694, 424})) << "centred on the screen (343 made even)";
    EXPECT_EQ(left[0], Rgb(200, 200, 0) & 0xFFFFFF) << "Yes has the focus: its picture is lit";
    EXPECT_EQ(right[0], Rgb(200, 0, 200) & 0xFFFFFF);
    EXPECT_EQ(left[1], Rgb(200, 0, 0) & 0xFFFFFF) << "No in its plain picture";
    EXPECT_EQ(right[1], Rgb(0, 0, 200) & 0xFFFFFF);
    EXPECT_EQ(gap, bk) << "10 pixels of the box's background between them";
    EXPECT_EQ(below, bk) << "10 pixels of the box below the buttons";
    EXPECT_EQ(inside, bk);
    EXPECT_EQ(outside, 0u) << "nothing drawn left of the box";
}

// A box over a main window that is itself hosted (a box a dialog opens):
// the paint search reaches every hosting level, so the box shows its
// buttons and background, not only its frame.
TEST_F(MessageBoxTest, ABoxOverAHostedWindowIsDrawnWhole) {
    MainWindowCreateInfo info{};
    info.Style = STYLE_VISIBLE;
    info.Caption = "inner";
    info.WinProc = DefaultMainWinProc;
    info.Hosting = spy_;
    info.Right = info.Bottom = 60;
    HWND inner = CreateMainWindow(&info);
    ASSERT_NE(inner, HWND_INVALID);
    created_.push_back(inner);
    ASSERT_EQ(MainWindowOf(inner)->Hosting, spy_);
    FillScreen(0);
    uint32_t yes = 0, no = 0, inside = 0;
    HWND host = nullptr;
    Modal(
        MB_YESNO,
        [&](HWND box) {
            host = MainWindowOf(box)->Hosting;
            const std::vector<Item> items = ItemsOf(box);
            ASSERT_EQ(items.size(), 3u);
            auto at = [&](const Item& i) {
                int x = i.rc.left + 1, y = i.rc.top + 1;
                ClientToScreen(box, &x, &y);
                return ScreenPixel(x, y) & 0xFFFFFF;
            };
            yes = at(items[0]);
            no = at(items[1]);
            inside = ScreenPixel(box->Client.left + 2, box->Client.top + 2) & 0xFFFFFF;
        },
        "Hi", nullptr, inner);
    EXPECT_EQ(host, inner);
    EXPECT_EQ(yes, Rgb(200, 200, 0) & 0xFFFFFF);
    EXPECT_EQ(no, Rgb(200, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(inside, WinElementColors[41] & 0xFFFFFF);
}
