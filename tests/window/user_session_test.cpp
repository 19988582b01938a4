// What a user meets, end to end: the whole window system started from our
// configuration, a dialog of the test thread, and input that the desktop
// routes as it routes the user's clicks and keys. Each check reads the
// frame buffer or what the controls hold: a click on an edit brings the
// soft keyboard, pinyin typed on the PC keyboard is committed, a drop-down
// list picks with the mouse, a button shows its press and takes a click
// whose press and release came together, a GB2312 field reads in the
// English UI, a box over a hosted dialog is drawn whole.
//
// Not in a *_threads_test program: these sessions run every thread of the
// window system over real drawing, which meets two races that the window
// system has by design and ThreadSanitizer reports (the host-window thread
// copies the frame buffer without a lock, host_window.h; the desktop thread
// sets the visible bit of the helpers' windows that their threads read).
// The queues' own threaded tests run under it.
#include "controls/combobox_internal.h"
#include "session_fixture.h"

namespace {

constexpr int kEdit = 101, kCombo = 102, kButton = 103, kOther = 104;

class UserSession : public SessionTest {
protected:
    void SetUp() override { ForgetNotes(); }

    HWND Control(HWND dialog, int id) { return GetDlgItem(dialog, id); }
};

// ---- The soft keyboard follows a click ------------------------------------------

TEST_F(UserSession, AClickOnAnEditBringsTheSoftKeyboardAndItStays) {
    StartSession(1);
    StartInputHelpers();
    HWND d = OpenDialog({200, 100, 600, 300},
                        {{"sledit", STYLE_VISIBLE | STYLE_TABSTOP, 20, 20, 200, 28, kEdit, "", 0, 0},
                         {"button", STYLE_VISIBLE | BS_PUSHBUTTON, 260, 20, 100, 28, kButton, "OK", 0, 0}});
    ASSERT_NE(d, HWND_INVALID);
    HWND skb = g_skbWindow;
    ASSERT_FALSE(IsWindowVisible(skb));
    const Point at = CentreOf(Control(d, kEdit));
    Click(at.x, at.y);
    EXPECT_TRUE(IsWindowVisible(skb)) << DumpScreenForTest("skb_after_click");
    EXPECT_EQ(GetFocusChild(d), Control(d, kEdit));
    // Drawn below the edit: its face is on the screen, not the desktop's.
    const Rect k = ScreenRectOf(skb);
    EXPECT_GE(k.top, ScreenRectOf(Control(d, kEdit)).bottom);
    ParkPointer();
    int face = 0;
    for (uint32_t p : FrameRect({k.left + 4, k.top + 4, k.right - 4, k.bottom - 4})) face += p != 0;
    EXPECT_GT(face, (k.right - k.left - 8) * (k.bottom - k.top - 8) / 2);
    // Another click on the same edit keeps it; a click on the button sends
    // it away.
    Click(at.x, at.y);
    EXPECT_TRUE(IsWindowVisible(skb));
    const Point b = CentreOf(Control(d, kButton));
    Click(b.x, b.y);
    EXPECT_FALSE(IsWindowVisible(skb));
}

// ---- Pinyin on the PC keyboard ------------------------------------------------------

TEST_F(UserSession, PinyinTypedOnThePcKeyboardIsCommittedToTheEdit) {
    StartSession(2);
    StartInputHelpers();
    HWND d = OpenDialog({200, 100, 600, 300},
                        {{"sledit", STYLE_VISIBLE | STYLE_TABSTOP, 20, 20, 300, 28, kEdit, "", 0, 0}});
    ASSERT_NE(d, HWND_INVALID);
    HWND edit = Control(d, kEdit);
    const Point at = CentreOf(edit);
    Click(at.x, at.y);
    // Chinese input, by clicks on the edit's mode icon at its right end.
    const Rect field = ScreenRectOf(edit);
    for (int i = 0; i < 4 && GetInputMode() != 4; ++i) Click(field.right - 6, at.y);
    ASSERT_EQ(GetInputMode(), 4) << DumpScreenForTest("pinyin_mode");
    ASSERT_TRUE(IsWindowVisible(g_imeWindow));
    Type("guo");
    EXPECT_EQ(TextOf(edit), "") << "composing: nothing reaches the edit yet";
    Type("1");
    const std::string text = TextOf(edit);
    ASSERT_EQ(text.size(), 2u) << "one ideograph, not the letters or the digit: \"" << text << "\"";
    EXPECT_GE(static_cast<unsigned char>(text[0]), 0xB0);
    EXPECT_GE(static_cast<unsigned char>(text[1]), 0xA1);
    // Drawn: the edit's text area holds ink now.
    ParkPointer();
    const Rect rc = ScreenRectOf(edit);
    const uint32_t bk = FramePixel(rc.right - 30, rc.top + 4);
    int ink = 0;
    for (uint32_t p : FrameRect({rc.left + 2, rc.top + 4, rc.left + 40, rc.bottom - 4})) ink += p != bk;
    EXPECT_GT(ink, 10) << DumpScreenForTest("pinyin_committed");
}

// The PC's paging keys page the candidates the input method shows: Page
// Down the next page, Page Up back, Right and Down the next candidate (and
// Up and Left back), then Space takes the highlighted one. Tab, which the
// shown input method passes on to the field, still moves on.
TEST_F(UserSession, PinyinCandidatesPageWithPageDownAndTheArrows) {
    StartSession(2);
    StartInputHelpers();
    HWND d = OpenDialog({200, 100, 600, 300},
                        {{"sledit", STYLE_VISIBLE, 20, 20, 300, 28, kEdit, "", 0, 0},
                         {"sledit", STYLE_VISIBLE, 20, 80, 300, 28, kOther, "", 0, 0}});
    ASSERT_NE(d, HWND_INVALID);
    HWND edit = Control(d, kEdit);
    const Point at = CentreOf(edit);
    Click(at.x, at.y);
    const Rect field = ScreenRectOf(edit);
    HWND ime = g_imeWindow;
    // The mode icon steps through the modes (an earlier session may have
    // left the mode at Chinese with the window hidden).
    for (int i = 0; i < 8 && !(GetInputMode() == 4 && IsWindowVisible(ime)); ++i) Click(field.right - 6, at.y);
    ASSERT_EQ(GetInputMode(), 4) << DumpScreenForTest("paging_mode");
    ASSERT_TRUE(IsWindowVisible(ime));
    const Rect candidates = ScreenRectOf(ime);
    constexpr int kPageUp = 104, kPageDown = 109, kUp = 103, kDown = 108, kLeft = 105, kRight = 106;
    // What Space commits after "zhong" and the keys given: one ideograph.
    auto chosen = [&](std::initializer_list<int> keys) {
        const std::string before = TextOf(edit);
        Type("zhong");
        for (int k : keys) {
            Key(k);
            Settle();
        }
        Type(" ");
        const std::string after = TextOf(edit);
        EXPECT_EQ(after.size(), before.size() + 2) << "keys " << testing::PrintToString(std::vector<int>(keys));
        return after.size() >= before.size() + 2 ? after.substr(before.size(), 2) : std::string();
    };
    ParkPointer();
    Type("zhong");
    ParkPointer();
    const std::vector<uint32_t> firstPage = FrameRect(candidates);
    Key(kPageDown);
    Settle();
    ParkPointer();
    EXPECT_TRUE(FrameRect(candidates) != firstPage) << "the window shows the next page"
                                                    << DumpScreenForTest("paging_next_page");
    EXPECT_EQ(TextOf(edit), "") << "paging commits nothing";
    Type(" ");
    const std::string secondPageFirst = TextOf(edit);
    ASSERT_EQ(secondPageFirst.size(), 2u);

    const std::string first = chosen({});
    EXPECT_NE(first, secondPageFirst);
    EXPECT_EQ(chosen({kPageDown}), secondPageFirst);
    EXPECT_EQ(chosen({kPageDown, kPageUp}), first);
    const std::string second = chosen({kRight});
    EXPECT_NE(second, first);
    EXPECT_EQ(chosen({kDown}), second);
    EXPECT_EQ(chosen({kRight, kRight, kLeft}), second);
    EXPECT_EQ(chosen({kDown, kUp}), first);
    // Ctrl+V is the next page too (the character the composition pages with).
    Type("zhong");
    Key(47, KS_LEFTCTRL);
    Settle();
    Type(" ");
    const std::string all = TextOf(edit);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all.substr(all.size() - 2), secondPageFirst);
    ASSERT_TRUE(IsWindowVisible(ime));
    Key(15);
    Settle();
    EXPECT_EQ(GetFocusChild(d), Control(d, kOther)) << "Tab left the field";
    EXPECT_FALSE(IsWindowVisible(ime)) << "the input method went with the field it served";
    Type("7");
    EXPECT_EQ(TextOf(edit), all);
    EXPECT_EQ(TextOf(Control(d, kOther)), "7") << "typing lands in the field Tab went to";
}

// ---- A drop-down list picked with the mouse --------------------------------------

TEST_F(UserSession, AnItemPickedWithTheMouseFillsTheFieldAndIsReported) {
    StartSession(1);
    HWND d = OpenDialog({200, 100, 600, 400},
                        {{"combobox", STYLE_VISIBLE | CBS_DROPDOWNLIST | CBS_NOTIFY, 20, 20, 200, 28, kCombo, "", 0,
                          0}},
                        NotingDialogProc);
    ASSERT_NE(d, HWND_INVALID);
    HWND cb = Control(d, kCombo);
    FillCombo(cb, {"first", "second", "third"}, 0);
    Settle();
    ASSERT_EQ(TextOf(cb), "first");
    // Open with a click on the field's arrow, then pick the second row.
    const Rect field = ScreenRectOf(cb);
    Click(field.right - 8, field.top + 10);
    std::vector<int> notes = NotesOf(kCombo);
    ASSERT_NE(std::find(notes.begin(), notes.end(), CBN_DROPDOWN), notes.end());
    const ComboBoxData* data = reinterpret_cast<const ComboBoxData*>(cb->AddData2);
    ASSERT_NE(data, nullptr);
    HWND list = data->list;
    ASSERT_TRUE(IsWindowVisible(list)) << DumpScreenForTest("combo_dropped");
    const Rect rows = ScreenRectOf(list);
    const int rowH = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(rowH, 0);
    Click(rows.left + 20, rows.top + rowH + rowH / 2);
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(TextOf(cb), "second");
    EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 1);
    notes = NotesOf(kCombo);
    EXPECT_NE(std::find(notes.begin(), notes.end(), CBN_SELCHANGE), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), CBN_CLOSEUP), notes.end());
}

// ---- A button's press --------------------------------------------------------------

TEST_F(UserSession, APushButtonShowsItsPressAndTakesAClickQueuedWhole) {
    StartSession(1);
    HWND d = OpenDialog({200, 100, 600, 300},
                        {{"button", STYLE_VISIBLE | BS_PUSHBUTTON | BS_NOTIFY, 20, 20, 120, 30, kButton, "Press", 0,
                          0},
                         {"button", STYLE_VISIBLE | BS_PUSHBUTTON, 200, 20, 120, 30, kOther, "Other", 0, 0}},
                        NotingDialogProc);
    ASSERT_NE(d, HWND_INVALID);
    HWND b = Control(d, kButton);
    const Rect rc = ScreenRectOf(b);
    const Point at = CentreOf(b);
    const Rect face{rc.left + 8, rc.top + 3, rc.right - 8, rc.bottom - 3};
    ParkPointer();
    const std::vector<uint32_t> idle = FrameRect(face);

    // The press alone: drawn at once, different from the idle look.
    Press(at.x, at.y);
    Settle();
    MoveTo(at.x, rc.bottom + 40);  // the pointer off the picture, the button still held
    Settle();
    EXPECT_NE(FrameRect(face), idle) << DumpScreenForTest("button_pressed");
    Release(at.x, rc.bottom + 40);
    Settle();
    std::vector<int> notes = NotesOf(kButton);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), BN_CLICKED), 0) << "released outside";

    // Pressed again after the pointer left it: highlighted again.
    ParkPointer();
    const std::vector<uint32_t> away = FrameRect(face);
    Press(at.x, at.y);
    Settle();
    MoveTo(at.x, rc.bottom + 40);
    Settle();
    EXPECT_NE(FrameRect(face), away) << DumpScreenForTest("button_pressed_again");
    Release(at.x, at.y);
    Settle();

    // Press and release queued together, before the button can take the
    // capture: still one click.
    ForgetNotes();
    Press(at.x, at.y);
    Release(at.x, at.y);
    Settle();
    notes = NotesOf(kButton);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), BN_CLICKED), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

// ---- GB2312 in the English UI ---------------------------------------------------------

TEST_F(UserSession, AGb2312FieldReadsInTheEnglishUi) {
    StartSession(1);
    ASSERT_EQ(GetSysLogFontByIndex(3)->mbc_devfont, nullptr) << "the English UI's text font is Latin";
    const char* text = "\xD6\xD0\xCE\xC4";  // two ideographs
    HWND d = OpenDialog({200, 100, 600, 300},
                        {{"sledit", STYLE_VISIBLE | ES_NOSWITCHICON, 20, 20, 200, 28, kEdit, text, 0, 0}});
    ASSERT_NE(d, HWND_INVALID);
    HWND edit = Control(d, kEdit);
    LogFont* gb = CreateLogFontByName("rbf-song-rrncnn-16-16-GB2312-0");
    ASSERT_NE(gb, nullptr);
    SetWindowFont(edit, gb);
    InvalidateRect(edit, nullptr, TRUE);
    Settle();
    ParkPointer();
    // The same text drawn with that font into a memory DC of the edit's
    // colours, at the edit's text origin, is what the screen shows.
    const Rect rc = ScreenRectOf(edit);
    // The text is light on the edit's dark two-tone face.
    auto isInk = [](uint32_t p) { return (p >> 16) >= 0xC0 && ((p >> 8) & 0xFF) >= 0xC0 && (p & 0xFF) >= 0xC0; };
    int ink = 0;
    for (uint32_t p : FrameRect({rc.left, rc.top, rc.left + 40, rc.bottom})) ink += isInk(p);
    SIZE gbSize{};
    HDC screen = GetClientDC(edit);
    SelectFont(screen, gb);
    GetTextExtentEx(screen, text, -1, &gbSize, GetCurDispDev());
    ReleaseDC(screen);
    EXPECT_EQ(gbSize.cx, 32) << "two 16-pixel ideographs";
    // The ink spans the ideographs' width, not four Latin-1 letters'.
    int right = 0;
    for (int x = rc.left; x < rc.right; ++x)
        for (int y = rc.top; y < rc.bottom; ++y)
            if (isInk(FramePixel(x, y))) right = std::max(right, x - rc.left);
    EXPECT_GT(ink, 20) << DumpScreenForTest("gb2312_english");
    EXPECT_LE(right, 2 + gbSize.cx + 4);
    DestroyMainWindow(d);
    MainWindowThreadCleanup(d);
    windows_.clear();
    DestroyLogFont(gb);
}

// ---- A box over a hosted dialog ------------------------------------------------------

TEST_F(UserSession, ABoxOverAHostedDialogShowsItsButtons) {
    StartSession(1);
    HWND outer = OpenDialog({100, 100, 700, 600}, {}, nullptr, nullptr, "Outer");
    ASSERT_NE(outer, HWND_INVALID);
    HWND inner = OpenDialog({150, 150, 550, 450}, {}, nullptr, outer, "Inner");
    ASSERT_NE(inner, HWND_INVALID);
    ASSERT_EQ(MainWindowOf(inner)->Hosting, outer);
    HWND box = MyMessageBox(inner, "Nested", "Box", MB_YESNO);
    ASSERT_NE(box, HWND_INVALID);
    windows_.push_back(box);
    Settle();
    ParkPointer();
    ASSERT_NE(box->FirstChild, nullptr);
    // Every button is drawn (its face is not the box's plain background),
    // and the box's client area has its background colour.
    const uint32_t back = FramePixel(box->Client.left + 3, box->Client.top + 3);
    int buttons = 0;
    for (HWND c = box->FirstChild; c; c = ControlOf(c)->Next) {
        if (c->ID == 0) continue;
        ++buttons;
        const Rect rc = ScreenRectOf(c);
        int differing = 0;
        for (uint32_t p : FrameRect(rc)) differing += p != back;
        EXPECT_GT(differing, (rc.right - rc.left) * (rc.bottom - rc.top) / 2)
            << c->ID << DumpScreenForTest("nested_box");
    }
    EXPECT_EQ(buttons, 2);
    EXPECT_NE(back, 0u) << "the box's background, not the desktop's black";
}

// A window system closed while a box was up and started again in the same
// process (the program restarted in another language) counts no box as
// shown: a box flag left up would send the new desktop's keys and closes to
// a box that is gone.
TEST_F(UserSession, AStartAfterACloseWithABoxUpShowsNoBox) {
    StartSession(1);
    HWND dialog = OpenDialog({100, 100, 500, 400}, {}, nullptr, nullptr, "Dialog");
    ASSERT_NE(dialog, HWND_INVALID);
    HWND box = MyMessageBox(dialog, "Left open", "Box", MB_YESNO);
    ASSERT_NE(box, HWND_INVALID);
    windows_.push_back(box);
    Settle();
    ASSERT_EQ(GetMsgBoxShowFlag(), 1);
    StopSession();

    StartSession(1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GetMsgBoxShowFlag(), 0);
    EXPECT_EQ(GetTopMessageBox(), nullptr);
    HWND next = OpenDialog({100, 100, 500, 400}, {}, nullptr, nullptr, "Next");
    ASSERT_NE(next, HWND_INVALID);
    EXPECT_EQ(GetTopMessageBox(), nullptr);
}

}  // namespace
