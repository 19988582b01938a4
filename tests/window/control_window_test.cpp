// Controls: CreateWindowEx and DestroyWindow against the real registry and
// the desktop's handlers, the class calls through the desktop and the
// notification callback.
#include "../font/text_fixture.h"
#include "control_fixture.h"

using ControlWindow = ControlTest;

// The requested position and size are odd, and the class is asked for in capitals, so one creation
// covers rounding, the case-blind class lookup and the merging of class and caller values.
TEST_F(ControlWindow, CreationMakesCoordinatesEvenAndFillsTheRecordFromTheClass) {
    HWND main = Main({100, 100, 500, 400});
    g_wmSeen.clear();
    HWND c = CreateWindowEx("TESTCTL", "caption", STYLE_VISIBLE | 0x3, 0x1000, 42, 7, 9, 31, 15, main, 0x55);
    ASSERT_NE(c, HWND_INVALID);
    // Position and size are each rounded down to even before the corners are formed: 7, 9, 31, 15
    // become 6, 8, 30, 14, so right is 6 + 30 = 36 and bottom 8 + 14 = 22.
    EXPECT_EQ(c->Rect, (Rect{6, 8, 36, 22}));
    EXPECT_EQ(c->Client, (Rect{6, 8, 36, 22}));
    EXPECT_EQ(c->Style, STYLE_VISIBLE | STYLE_CHILD | 0x3u | 0x100u) << "the class's style is added";
    // The caller's 0x1000 is joined with the 0x400 that SetUp gave the class.
    EXPECT_EQ(c->ExStyle, 0x1400u);
    EXPECT_EQ(c->BkColor, Rgb(7, 8, 9));
    EXPECT_EQ(c->WinProc, &TestControlProc);
    EXPECT_EQ(c->ID, 42);
    EXPECT_EQ(c->AddData, 0x55u);
    EXPECT_EQ(c->MainWin, main);
    EXPECT_EQ(c->Parent, main);
    EXPECT_STREQ(c->Caption, "caption");
    EXPECT_EQ(c->GlobalClip, main->GlobalClip);
    EXPECT_EQ(c->VScroll.status, SBS_DISABLED | SBS_HIDDEN);
    EXPECT_EQ(Children(main), (std::vector<HWND>{c}));
    EXPECT_EQ(ControlOf(c)->ClassInfo, FindControlClass("testctl"));
    EXPECT_EQ(FindControlClass("testctl")->useCount, 1);

    const std::vector<int> order = {MSG_NCCREATE, MSG_CREATE, MSG_SIZECHANGING, MSG_SIZECHANGED};
    std::vector<int> seen = SeenBy(c);
    // Only the start of the sequence is compared, as a visible control gets more messages
    // afterwards. Taking the smaller size keeps resize from padding a short list with zeros.
    seen.resize(std::min(seen.size(), order.size()));
    EXPECT_EQ(seen, order);
    const auto create = SeenOf(c, MSG_CREATE);
    ASSERT_EQ(create.size(), 1u);
    // The create message carries the parent in wParam and the additional data in lParam.
    EXPECT_EQ(create[0].wParam, reinterpret_cast<WPARAM>(main));
    EXPECT_EQ(create[0].lParam, 0x55);

    HWND second = Ctl(main, {0, 0, 10, 10});
    EXPECT_EQ(Children(main), (std::vector<HWND>{c, second})) << "appended";
    EXPECT_EQ(FindControlClass("testctl")->useCount, 2);
}

// A button showing an image above its caption keeps the caption centred
// under the image: measured with system font 1, it moves left by half of
// what the caption is wider.
TEST_F(ControlWindow, AnImageButtonMovesLeftByHalfItsWiderCaption) {
    // The device font keeps a pointer to this local object, so the font lists must be reset before
    // the test returns.
    CountingFont counting;
    counting.base = 10;  // '@' measures 10
    DevFont df{};
    std::snprintf(df.name, sizeof df.name, "ttf-cntb-rrncnn-0-0-ISO8859-1");
    df.font_ops = &counting_font::kOps;
    df.charset_ops = GetCharsetOpsByName("ISO8859-1");
    df.data = &counting;
    AppendSingleByteDevFont(&df);
    LogFont* font = BuildLogFont("ttf", "cntb", "ISO8859-1", fontStyleLettersToBits("rrncnn"), 16, 0);
    ASSERT_NE(font, nullptr);
    g_SysLogFont[0] = g_SysLogFont[1] = font;
    // Widths cached from another font would otherwise be used to measure the captions.
    ClearCharWidthCaches();

    HWND main = Main({0, 0, 400, 300});
    // A real picture: the button class draws it once it is built.
    Bitmap image{};
    ASSERT_TRUE(InitBitmap(HDC_SCREEN, 10, 10, 0, nullptr, &image));
    // Each button asks for left 100 and gets its image as additional data. A refused creation
    // gives -1, which no expectation below can mistake for a position.
    const auto x = [&](const char* cls, uint32_t style, const char* caption, const Bitmap* bmp) {
        HWND b = CreateWindowEx(cls, caption, style, 0, 1, 100, 10, 40, 40, main, reinterpret_cast<DWORD_PTR>(bmp));
        return b == HWND_INVALID ? -1 : b->Rect.left;
    };
    // Five characters of 10 pixels make 50; the caption is 50 - 10 = 40 wider than the image, so
    // the button moves left by 20, from 100 to 80.
    EXPECT_EQ(x("button", 0xA, "@@@@@", &image), 80) << "50 pixels of caption over 10 of image";
    // One character measures 10, the same as the image, so half the difference is 0 and the button
    // stays.
    EXPECT_EQ(x("button", 0xA, "@", &image), 100) << "narrower than the image";
    EXPECT_EQ(x("button", 0xA, "@@@@@", nullptr), 100) << "no image";
    EXPECT_EQ(x("button", 0x2, "@@@@@", &image), 100) << "another kind of button";
    // The class lookup ignores case, so the button is still created; only the caption adjustment
    // depends on the exact spelling.
    EXPECT_EQ(x("BUTTON", 0xA, "@@@@@", &image), 100) << "the name is compared as given";

    // The buttons hold a pointer to the image and draw with the font, so they go before both.
    Destroy(main);
    UnloadBitmap(&image);
    g_SysLogFont[0] = g_SysLogFont[1] = nullptr;
    // The font is deselected from the screen DC before it is destroyed, so that the DC is not left
    // with a dangling pointer.
    SelectFont(HDC_SCREEN, nullptr);
    DestroyLogFont(font);
    ResetDevFontLists();
    ClearCharWidthCaches();
}

TEST_F(ControlWindow, RefusedCreationsLeaveNothingBehind) {
    HWND main = Main({0, 0, 300, 300});
    g_wmSeen.clear();
    EXPECT_EQ(CreateWindowEx("nosuchclass", "", STYLE_VISIBLE, 0, 1, 0, 0, 10, 10, main, 0), HWND_INVALID);
    EXPECT_TRUE(g_wmSeen.empty() || std::none_of(g_wmSeen.begin(), g_wmSeen.end(), [&](const WmSeen& s) {
                    return s.message == MSG_NCCREATE || s.message == MSG_DT_NEWCONTROL;
                })) << "an unknown class sends nothing to a new control";

    // The test procedure reads these bits from the record's additional data, so that data must be
    // in place before MSG_NCCREATE is sent. Whichever of the two steps refuses, the parent's child
    // list and the class's use count must return to their earlier state.
    for (DWORD_PTR refuse : {TC_REFUSE_NCCREATE, TC_REFUSE_CREATE}) {
        EXPECT_EQ(Ctl(main, {0, 0, 10, 10}, refuse), HWND_INVALID) << refuse;
        EXPECT_EQ(main->FirstChild, nullptr) << refuse;
        EXPECT_EQ(FindControlClass("testctl")->useCount, 0) << refuse;
    }
    EXPECT_EQ(Ctl(main, {0, 0, 10, 10}, TC_REFUSE_CREATE, STYLE_VISIBLE, 0, EXSTYLE_CTRLLAYER), HWND_INVALID)
        << "a layered control gives back its own region and node";
    // None of these can be the parent of a control: no window, the invalid handle and the desktop.
    for (HWND parent : {static_cast<HWND>(nullptr), HWND_INVALID, __gui_hwnd_desktop})
        EXPECT_EQ(Ctl(parent, {0, 0, 10, 10}), HWND_INVALID);
}

TEST_F(ControlWindow, FontsFollowTheExtendedStyleAndTheOutput) {
    LogFont fonts[9]{};
    // The fonts are told apart by address alone. The controls below are created without
    // STYLE_VISIBLE, so creation does not paint them with these empty records.
    for (int i = 0; i < 9; ++i) g_SysLogFont[i] = &fonts[i];
    HWND main = Main({0, 0, 300, 300});
    LogFont own{};
    main->Font = &own;
    // EXSTYLE_MAINFONT wins over an extra font flag and holds on both outputs. Without it the
    // flags choose among fonts 7, 8 and 5 on the main output, while the second output uses font 6
    // whatever they say.
    struct Case {
        uint32_t exStyle;
        LogFont* mainOutput;
        LogFont* secondOutput;
    } cases[] = {
        {EXSTYLE_MAINFONT | EXSTYLE_EXTRAFONT1, &own, &own},
        {EXSTYLE_EXTRAFONT1, &fonts[7], &fonts[6]},
        {EXSTYLE_EXTRAFONT2, &fonts[8], &fonts[6]},
        {0, &fonts[5], &fonts[6]},
    };
    for (const Case& c : cases) {
        SetCurDispDev(GetMainDispDev());
        EXPECT_EQ(Ctl(main, {0, 0, 10, 10}, 0, 0, 0, c.exStyle)->Font, c.mainOutput) << c.exStyle;
        SetCurDispDev(GetCvbsDispDev());
        EXPECT_EQ(Ctl(main, {0, 0, 10, 10}, 0, 0, 0, c.exStyle)->Font, c.secondOutput) << c.exStyle;
    }
    // The current output is global state, so it is put back to the main one.
    SetCurDispDev(GetMainDispDev());
}

TEST_F(ControlWindow, AControlIsPaintedAtOnceOnlyInAVisibleParent) {
    HWND shown = Main({0, 0, 200, 200});
    HWND hidden = Main({0, 0, 200, 200}, 0);
    g_wmSeen.clear();
    HWND a = Ctl(shown, {0, 0, 20, 20});
    HWND b = Ctl(hidden, {0, 0, 20, 20});
    HWND c = Ctl(shown, {0, 0, 20, 20}, 0, 0);
    // There is no Pump between the creations and these checks, so the paint has to come from
    // CreateWindowEx itself and not from the queue.
    EXPECT_FALSE(SeenOf(a, MSG_PAINT).empty());
    EXPECT_TRUE(SeenOf(b, MSG_PAINT).empty());
    EXPECT_TRUE(SeenOf(c, MSG_PAINT).empty()) << "a hidden control is not painted either";
}

TEST_F(ControlWindow, ClassesWithTheirOwnDCAndLayeredControls) {
    ControlClassDesc desc{};
    desc.name = "owndc";
    desc.style = 0x20;
    desc.proc = TestControlProc;
    ASSERT_EQ(AddNewControlClass(&desc), 0);
    HWND main = Main({0, 0, 300, 300});
    // The caller passes no extended style; the private DC and the flag that marks it come from the
    // class.
    HWND own = CreateWindowEx("owndc", "", STYLE_VISIBLE, 0, 1, 0, 0, 20, 20, main, 0);
    ASSERT_NE(own, HWND_INVALID);
    EXPECT_NE(own->PrivCDC, nullptr);
    EXPECT_TRUE(own->ExStyle & EXSTYLE_PRIVATEDC);

    HWND layer = Ctl(main, {10, 10, 50, 50}, 0, STYLE_VISIBLE, 2, EXSTYLE_CTRLLAYER);
    ASSERT_NE(layer, HWND_INVALID);
    // A plain control shares its main window's clip region, as the creation test shows; a layered
    // one has its own, along with a z-order node, and both must be released with it.
    EXPECT_NE(layer->GlobalClip, main->GlobalClip);
    EXPECT_NE(layer->ZNode, nullptr);
    EXPECT_EQ(DestroyWindow(layer), TRUE);
    EXPECT_EQ(DestroyWindow(own), TRUE);  // the sanitizer sees the DC and region freed
}

TEST_F(ControlWindow, DestroyingTheFocusChildLeavesNoFocusAndSendsNoKillFocus) {
    HWND main = Main({0, 0, 300, 300});
    HWND a = Ctl(main, {0, 0, 20, 20});
    HWND inner = Ctl(a, {0, 0, 10, 10});
    HWND b = Ctl(main, {20, 0, 40, 20});
    SetFocusChild(a);
    // Delivers the focus messages of SetFocusChild first, so that what is recorded after the clear
    // belongs to the destruction.
    Pump();
    g_wmSeen.clear();
    EXPECT_EQ(DestroyWindow(a), TRUE);
    // A kill-focus message that was posted instead of sent would show up here, before the record
    // is searched.
    Pump();
    EXPECT_EQ(main->ActiveChild, nullptr);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(inner)) << "children go first";
    EXPECT_EQ(Children(main), (std::vector<HWND>{b}));
    for (const WmSeen& s : g_wmSeen) EXPECT_NE(s.message, MSG_KILLFOCUS);
    // Three controls used the class; destroying the first also took its inner child, which leaves
    // one.
    EXPECT_EQ(FindControlClass("testctl")->useCount, 1);

    HWND stubborn = Ctl(main, {0, 0, 10, 10}, TC_REFUSE_DESTROY);
    EXPECT_EQ(DestroyWindow(stubborn), FALSE);
    EXPECT_TRUE(IsWindow(stubborn));
    // Lifts the refusal so that destroying the main window can take this control too, and the use
    // count can reach 0.
    stubborn->AddData = 0;
    EXPECT_EQ(DestroyWindow(main), FALSE) << "not a control";
    for (HWND bad : {static_cast<HWND>(nullptr), HWND_INVALID, __gui_hwnd_desktop}) EXPECT_EQ(DestroyWindow(bad), FALSE);

    Destroy(main);
    EXPECT_FALSE(IsWindow(b)) << "a main window takes its controls with it";
    EXPECT_EQ(FindControlClass("testctl")->useCount, 0);
}

// A control destroyed with its caret blinking (its class never destroyed
// the caret) leaves the desktop no caret to blink: the beat would read the
// freed record; the caret itself goes with the control.
TEST_F(ControlWindow, AControlGoesWithItsBlinkingCaret) {
    HWND main = Main({0, 0, 300, 300});
    // A layered control has a region and node of its own to give back, so its destruction is
    // checked separately from a plain one's.
    for (const bool layered : {false, true}) {
        SCOPED_TRACE(layered ? "layered" : "plain");
        HWND c = Ctl(main, {0, 0, 40, 20}, 0, STYLE_VISIBLE, 0, layered ? EXSTYLE_CTRLLAYER : 0);
        ASSERT_NE(c, HWND_INVALID);
        ASSERT_EQ(CreateCaret(c, nullptr, 2, 10), 1);
        ASSERT_EQ(ActiveCaret(c), 1);
        // The control must own the active caret at this point, or the null check after the
        // destruction would prove nothing.
        ASSERT_EQ(g_caretWindow, c);
        EXPECT_EQ(DestroyWindow(c), TRUE);
        EXPECT_EQ(g_caretWindow, nullptr);
    }
    Destroy(main);
}

TEST_F(ControlWindow, ClassCallsGoThroughTheDesktop) {
    g_wmSeen.clear();
    EXPECT_FALSE(RegisterWindowClass(nullptr));
    EXPECT_FALSE(UnregisterWindowClass(nullptr));
    // The zeroed description has no name, so neither call can tell which class is meant, and both
    // refuse before involving the desktop.
    ControlClassDesc noName{};
    EXPECT_FALSE(GetWindowClassInfo(&noName));
    EXPECT_FALSE(SetWindowClassInfo(&noName));
    EXPECT_TRUE(g_wmSeen.empty()) << "nothing was sent";

    ControlClassDesc desc{};
    desc.name = "viadesk";
    desc.proc = TestControlProc;
    desc.addData = 9;
    EXPECT_TRUE(RegisterWindowClass(&desc));
    EXPECT_FALSE(RegisterWindowClass(&desc)) << "taken";
    // The second registration also reached the desktop, which refused it because the name was
    // taken; hence two messages.
    EXPECT_EQ(SeenOf(__gui_hwnd_desktop, MSG_DT_REGISTERCLASS).size(), 2u);
    ControlClassDesc query{};
    query.name = "VIADESK";
    // The mask selects the fields to transfer. It stays set when the same description is passed to
    // SetWindowClassInfo, so just the additional data changes there, from 9 to 11.
    query.mask = CCI_MASK_ADDDATA;
    EXPECT_TRUE(GetWindowClassInfo(&query));
    EXPECT_EQ(query.addData, 9u);
    query.addData = 11;
    EXPECT_TRUE(SetWindowClassInfo(&query));
    DWORD_PTR data = 0;
    // Reads the registry directly instead of through the desktop, to confirm that the change was
    // stored.
    EXPECT_EQ(GetClassAdditionalDataByName("viadesk", &data), 0);
    EXPECT_EQ(data, 11u);
    EXPECT_TRUE(UnregisterWindowClass("ViaDesk"));
    EXPECT_FALSE(UnregisterWindowClass("ViaDesk"));
}

TEST_F(ControlWindow, NotificationCallbacksAndInputMethodCalls) {
    HWND main = Main({0, 0, 300, 300});
    HWND c = Ctl(main, {0, 0, 20, 20});
    // A lambda without captures converts to a plain function pointer, which can be compared by
    // address below.
    NOTIFPROC cb = [](HWND, int, int, DWORD_PTR) {};
    // Setting a callback returns the one it replaces: null the first time, then cb when it is
    // cleared.
    EXPECT_EQ(SetNotificationCallback(c, cb), nullptr);
    EXPECT_EQ(GetNotificationCallback(c), cb);
    EXPECT_EQ(SetNotificationCallback(c, nullptr), cb);
    for (HWND bad : {static_cast<HWND>(nullptr), HWND_INVALID, __gui_hwnd_desktop}) {
        EXPECT_EQ(SetNotificationCallback(bad, cb), nullptr);
        EXPECT_EQ(GetNotificationCallback(bad), nullptr);
    }

    HWND ime = Main({0, 0, 100, 50}, 0);
    EXPECT_EQ(RegisterIMEWindow(ime), 0);
    EXPECT_EQ(g_imeWindow, ime);
    // The refused window must not displace the registered one, which can still be unregistered on
    // the next line.
    EXPECT_LT(RegisterIMEWindow(main), 0) << "one input-method window at a time";
    EXPECT_EQ(UnregisterIMEWindow(ime), 0);
    EXPECT_EQ(g_imeWindow, nullptr);
    // The slot is already empty, so unregistering the same window again is an error.
    EXPECT_LT(UnregisterIMEWindow(ime), 0);
}
