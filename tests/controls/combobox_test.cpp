// The combo box: its registration and creation from its children, the
// layout and the drop-down's sizing, the list kinds' messages, keys, pointer
// and notifications in order, the spin kinds' steps at their limits, fast
// spin and the third button, and the date kind's formats, typed editing and
// calendar.
#include "combo_fixture.h"
#include "controls/listbox_internal.h"

namespace {
// A plain global, because the recorder that fills it is a window procedure and can't capture a
// local.
std::vector<int> g_passed;
}  // namespace

// ---- Registration and creation ----

TEST_F(ComboTest, RegistrationGoesOnWithoutItsPictures) {
    ControlClassInfo* c = FindControlClass("combobox");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->bkColor, WinElementColors[28]);
    EXPECT_EQ(c->cursor, GetSystemCursor(0));

    // The fixture has the class registered already, so it is removed before registering again. The
    // empty bitmap takes the arrows' place first, which makes the loading fail during the second
    // registration.
    ASSERT_EQ(DeleteControlClass("combobox"), 0);
    const Bitmap none{};
    ASSERT_EQ(PlaceStockBitmap("updownarrow", &none), 1);
    OutputCapture out;
    EXPECT_EQ(RegisterComboboxControl(), 1);
    HWND cb = Combo(CBS_SPINNUMBER);
    out.Take();
    EXPECT_NE(out.Out().find("Load stock bitmap of Combobox Error!!\n"), std::string::npos);
    // A field without a number counts as 0, so one step up shows 1.
    EXPECT_EQ(Send(cb, CB_SPIN, 0), 0) << "the control works without the arrows";
    EXPECT_EQ(Field(cb), "1");
}

TEST_F(ComboTest, EachKindBuildsItsChildren) {
    // What each kind owns: the list kinds a list, the date kind a calendar, the spin number
    // neither. All are asked for a height of 40, but the spin list keeps 0 and kinds without a
    // list hold -1. The list is put on a layer except in the simple kind, where it stays in view.
    // Kind 6 builds the children of a drop-down list.
    struct Case {
        uint32_t style;
        bool list, calendar, layered;
        int listHeight;
        uint32_t listStyle;
    } cases[] = {
        {CBS_SIMPLE, true, false, false, 40, 0x180001 | STYLE_VISIBLE | STYLE_BORDER},
        {CBS_SPINNUMBER, false, false, false, -1, 0},
        {CBS_SPINLIST | CBS_SORT, true, false, true, 0, 0x180001 | LBS_SORT | 0x20},
        {CBS_DROPDOWNLIST | CBS_GRIDLIST, true, false, true, 40, 0x100001 | LBS_GRID},
        {CBS_DATE, false, true, true, -1, 0},
        {6 | CBS_LANGFONT, true, false, true, 40, 0x180001 | LBS_LANGFONT},
    };
    for (const Case& c : cases) {
        HWND cb = Combo(c.style, {20, 20, 160, 40}, 40);
        const ComboBoxData* d = D(cb);
        ASSERT_NE(d->edit, nullptr);
        EXPECT_EQ(d->edit->ID, 100);
        // The child bit is masked on both sides, so the comparison doesn't depend on whether
        // creation adds it to the style.
        EXPECT_EQ(d->edit->Style & ~STYLE_CHILD, 0x48000800u & ~STYLE_CHILD) << c.style;
        EXPECT_EQ(d->list != nullptr, c.list) << c.style;
        EXPECT_EQ(d->calendar != nullptr, c.calendar) << c.style;
        EXPECT_EQ(d->listHeight, c.listHeight) << c.style;
        if (d->list) {
            EXPECT_EQ(d->list->ID, 101);
            EXPECT_EQ(d->list->Style & ~STYLE_CHILD & 0xFFFFFFF, c.listStyle & ~STYLE_CHILD) << c.style;
            EXPECT_EQ((d->list->ExStyle & EXSTYLE_CTRLLAYER) != 0, c.layered) << c.style;
        }
        // The low three bits of the style are the kind. Kinds 1 and 2 get CBS_AUTOWRAP although
        // the caller never asked for it, which is why the clamping test has to clear the bit by
        // hand.
        const bool spin = (c.style & 7) == 1 || (c.style & 7) == 2;
        EXPECT_EQ((cb->Style & CBS_AUTOWRAP) != 0, spin) << c.style;
        DestroyWindow(cb);
    }
    // The disabled and letter-case styles go down to the field, whose style grows from 0x48000800
    // to 0x4C000818, while CBS_CALENDARNONE goes to the calendar.
    HWND locked = Combo(CBS_DATE | STYLE_DISABLED | CBS_EDITUPPERCASE | CBS_EDITLOWERCASE | CBS_CALENDARNONE);
    EXPECT_EQ(D(locked)->edit->Style & ~STYLE_CHILD, 0x4C000818u & ~STYLE_CHILD);
    EXPECT_EQ(D(locked)->calendar->ID, 102);
    // Notify and none label, the skin kept (the chosen day is marked), a
    // drop-down's frame and ground; the language adds 3 (1 for simplified
    // Chinese).
    EXPECT_EQ(D(locked)->calendar->Style & 0xFFFF, (MCS_NOTIFY | MCS_NONE | MCS_DROPDOWN) + 3u)
        << "language 0: style + 3";
    EXPECT_EQ(Field(locked), "2026-03-15") << "today, with the year";
}

// ---- Layout ----

TEST_F(ComboTest, DropDownLayoutAndTheListAboveNearTheScreenBottom) {
    HWND cb = Combo(CBS_DROPDOWNLIST, {20, 20, 160, 44}, 60);
    // The control is 140 by 24 and the arrow picture 16 by 20. The field therefore ends at 124,
    // where the button begins, and the picture sits 2 pixels down. The list opens 2 pixels above
    // the control's bottom edge, at 22, and with its 60 pixels ends at 82.
    const ComboBoxData* d = D(cb);
    EXPECT_EQ(d->edit->Rect.right, 140 - 16);
    EXPECT_EQ(d->edit->Rect.bottom, 20);
    EXPECT_EQ(d->buttonA.left, 124);
    EXPECT_EQ(d->buttonA.top, 0);
    EXPECT_EQ(d->buttonB.top, (24 - 20) / 2);
    EXPECT_EQ(d->listRect.top, 22);
    EXPECT_EQ(d->listRect.bottom, 82);

    // This parent has only 100 pixels down to the screen's bottom. The control starts at 20, so a
    // list below would end at 20 + 82 = 102; it is put above instead, from -60 to 0.
    HWND low = Main({0, g_rcScr.bottom - 100, 600, g_rcScr.bottom});
    HWND near = Combo(CBS_DROPDOWNLIST, {20, 20, 160, 44}, 60, "", low);
    EXPECT_EQ(D(near)->listRect.top, -60);
    EXPECT_EQ(D(near)->listRect.bottom, 0);
}

TEST_F(ComboTest, SimpleKindSizesItselfToFieldAndList) {
    // The 180 pixels asked for don't count: the height becomes the field, the list's 50 and 4
    // more.
    HWND cb = Combo(CBS_SIMPLE, {20, 20, 160, 200}, 50);
    const int field = GetSysFontHeight(5) + 6;
    EXPECT_EQ(cb->Rect.bottom - cb->Rect.top, field + 50 + 4);
    EXPECT_TRUE(Shown(D(cb)->list)) << "the simple kind's list is always shown";
    EXPECT_EQ(D(cb)->list->Rect.left, WinMainMetrics[WMM_ICONX]);
    // Two pixels below the field, rounded down to even: a field 21 high puts the list at 22, not
    // 23.
    EXPECT_EQ(D(cb)->list->Rect.top, (field + 2) & ~1);
}

// ---- Sizing the drop-down ----

TEST_F(ComboTest, DropDownGrowsWithItsItemsAndMovesAboveNearTheParentBottom) {
    // No list height is given, so it follows the items: each row is the font size plus 2, and the
    // window adds 4 for its frame. At size 18 three items make 60 and a window of 64.
    HWND cb = Combo(CBS_DROPDOWNLIST, {20, 20, 160, 44});
    const int f = GetWindowFont(cb)->size;
    Add(cb, {"a", "b", "c"});
    EXPECT_EQ(D(cb)->itemCount, 3);
    EXPECT_EQ(D(cb)->listHeight, (f + 2) * 3);
    EXPECT_EQ(D(cb)->listRect.bottom - D(cb)->listRect.top, (f + 2) * 3 + 4);
    EXPECT_GE(D(cb)->listRect.top, 0);

    // The parent is 400 high and this control ends at 324, leaving 76 pixels. Six rows of 20 with
    // the frame need 124, so the list goes above, its bottom 2 pixels over the control.
    HWND low = Combo(CBS_DROPDOWNLIST, {20, 300, 160, 324});
    Add(low, {"a", "b", "c", "d", "e", "f"});
    EXPECT_EQ(D(low)->listRect.bottom, -2) << "above the control";
    EXPECT_EQ(D(low)->listRect.top, -2 - ((f + 2) * 6 + 4));
}

// The drop-down's list window stands as tall as its rows and its frame, and
// stays so when the box is laid out again (moved on its form): a window with
// the scroll bar's style is never lower than the whole bar, so the list has
// the style only while it holds more rows than it shows. A list longer than
// the room under the box shows the rows that fit, and its bar.
TEST_F(ComboTest, TheDropDownListIsAsTallAsItsRowsAndScrollsOnlyWhenTheyDoNotFit) {
    // The room is 354 pixels, 350 without the frame, which holds 17 rows of 20. After the move the
    // control ends at 48 and the room is 350, or 346 without the frame: still 17 rows.
    const struct {
        int rows;
        int shown;
    } cases[] = {{1, 1}, {2, 2}, {30, 17}};  // room under the box: 400 - 44 - 2 pixels
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows");
        HWND cb = Combo(CBS_DROPDOWNLIST, {20, 20, 160, 44});
        for (int i = 0; i < c.rows; ++i) Send(cb, CB_ADDSTRING, 0, Text(std::to_string(i).c_str()));
        const HWND list = D(cb)->list;
        const int row = GetWindowFont(cb)->size + 2;
        ASSERT_EQ(LbData(list)->itemHeight, row);
        for (const bool moved : {false, true}) {
            SCOPED_TRACE(moved ? "moved" : "as filled");
            // Only the place and width change, not the items, so the list is laid out again
            // without passing through the code that adds an item.
            if (moved) MoveWindow(cb, 30, 24, 150, 24, TRUE);
            EXPECT_EQ(list->Rect.bottom - list->Rect.top, c.shown * row + 4);
            EXPECT_EQ(LbData(list)->visibleCount, c.shown);
            const bool scrolls = c.shown < c.rows;
            EXPECT_EQ((list->Style & STYLE_VSCROLL) != 0, scrolls);
            EXPECT_EQ(scrolls && !(list->VScroll.status & SBS_HIDDEN), scrolls) << "the bar is up to scroll";
        }
        DestroyWindow(cb);
    }
}

TEST_F(ComboTest, WideTextsWidenTheListAndGridListsCountRowsOfSix) {
    // The expected widths are measured on the screen's own context, so it needs the font selected
    // first. Each width is the text, 8 pixels of margin and the vertical scroll bar.
    SelectFont(HDC_SCREEN, g_SysLogFont[0]);
    auto width = [](const std::string& text) {
        SIZE ext{};
        GetTextExtentEx(HDC_SCREEN, text.c_str(), static_cast<int>(text.size()), &ext, GetCurDispDev());
        return ext.cx + 8 + WinMainMetrics[WMM_CXVSCROLL];
    };
    const std::string wide(16, 'W'), wider(40, 'W');
    const int t = width(wide), t2 = width(wider);
    // These three conditions keep each case in its own branch: the first text must be wider than
    // the control but fit to its right, the second wider than the whole parent. Another font could
    // otherwise make two cases test the same thing.
    ASSERT_GT(t, 140);
    ASSERT_LT(t, 600 - 300) << "fits right of a control at the left";
    ASSERT_GT(t2, 600) << "wider than the parent";
    // listLeft and listRight count from the control's left edge. For a control at 20 the parent's
    // edge is therefore -20, and 140 - t lets the list end where the control ends.
    struct Case {
        int left;
        const std::string* text;
        int listLeft, listRight;
    } cases[] = {
        {20, &wide, 0, t},                  // widened to the right
        {400, &wide, 140 - t, 140},         // right-aligned with the control
        {20, &wider, -20, -20 + t2},        // at the parent's left edge
    };
    for (const Case& c : cases) {
        HWND cb = Combo(CBS_DROPDOWNLIST, {c.left, 20, c.left + 140, 44});
        Send(cb, CB_ADDSTRING, 0, Text(c.text->c_str()));
        EXPECT_EQ(D(cb)->listRect.left, c.listLeft) << c.left;
        EXPECT_EQ(D(cb)->listRect.right, c.listRight) << c.left;
        DestroyWindow(cb);
    }

    HWND grid = Combo(CBS_DROPDOWNLIST | CBS_GRIDLIST, {20, 20, 100, 44});
    for (int i = 1; i <= 13; ++i) Send(grid, CB_ADDSTRING, 0, Text(std::to_string(i).c_str()));
    const int f = GetWindowFont(grid)->size;
    // Whole-number division: 13 / 6 is 2, and 2 more make 4 rows.
    EXPECT_EQ(D(grid)->listHeight, (f + 2) * 4) << "13 / 6 + 2 rows";
    // The control is just 80 wide; a grid list doesn't go below 180, whatever its control's width.
    EXPECT_GE(D(grid)->listRect.right - D(grid)->listRect.left, 180);
}

// ---- The list messages ----

TEST_F(ComboTest, CurrentSelectionFollowsTheFieldText) {
    HWND cb = Combo(CBS_DROPDOWNLIST);
    Add(cb, {"one", "two", "three"});
    // The selection isn't stored but looked up: the field's text is compared with the items when
    // the message comes. The lookup also selects the match in the list, which is what the check on
    // the list below relies on.
    SetField(cb, "tw");
    EXPECT_EQ(Send(cb, CB_GETCURSEL), -1) << "a prefix is no match";
    SetField(cb, "two");
    EXPECT_EQ(Send(cb, CB_GETCURSEL), 1);
    EXPECT_EQ(Send(D(cb)->list, LB_GETCURSEL), 1) << "the match is selected in the list";
    EXPECT_EQ(Send(cb, CB_GETCURINDEX), 1) << "no tag: the index";
}

TEST_F(ComboTest, LongItemsAndFieldsNeverOverflowTheComparison) {
    HWND cb = Combo(CBS_DROPDOWNLIST);
    // The comparison works on at most 127 bytes. The lengths stand on both sides of that limit:
    // 127 fits whole and 128 is one too many.
    const std::string longText(200, 'x'), edge(127, 'y'), over(128, 'y');
    Add(cb, {longText.c_str(), over.c_str(), edge.c_str()});
    SetField(cb, longText.c_str());
    EXPECT_EQ(Send(cb, CB_GETCURSEL), -1) << "an item of 128 bytes or more is never equal";
    SetField(cb, over.c_str());
    // The field holds the same text as item 1, but cut to 127 bytes it equals item 2. Item 1
    // itself is too long ever to match.
    EXPECT_EQ(Send(cb, CB_GETCURSEL), 2) << "the field is read as its first 127 bytes";
    SetField(cb, edge.c_str());
    EXPECT_EQ(Send(cb, CB_GETCURINDEX), 2);
}

TEST_F(ComboTest, TagsSelectItemsAndUnknownTagsEmptyTheField) {
    HWND cb = Combo(CBS_DROPDOWNLIST);
    // The tags run 10, 11, 12, so no tag can be mistaken for an index.
    Add(cb, {"low", "mid", "high"}, 10);
    EXPECT_EQ(Send(cb, CB_SETCURINDEX, 11), 0);
    EXPECT_EQ(Field(cb), "mid");
    EXPECT_EQ(Send(cb, CB_GETCURINDEX), 11);
    // An unknown tag is an error and clears the field, while an index out of range, tried next,
    // quietly selects the first item. Callers can't treat the two messages alike.
    EXPECT_EQ(Send(cb, CB_SETCURINDEX, 99), LB_ERR_ARG);
    EXPECT_EQ(Field(cb), "");
    EXPECT_EQ(Send(cb, CB_SETCURSEL, 7), 0) << "the list box takes a missing index as the first";
    EXPECT_EQ(Field(cb), "low");
    EXPECT_EQ(Send(cb, CB_SETCURSEL, 2), 0);
    EXPECT_EQ(Field(cb), "high");
}

TEST_F(ComboTest, DeletingAndResettingKeepTheCountTrue) {
    HWND cb = Combo(CBS_DROPDOWNLIST);
    Add(cb, {"a", "b", "c"});
    EXPECT_EQ(Send(cb, CB_DELETESTRING, 2), 0);
    EXPECT_EQ(Field(cb), "b") << "the new last item";
    EXPECT_EQ(D(cb)->itemCount, 2);
    // A refused deletion must leave itemCount alone: the drop-down's height is computed from it
    // and would otherwise lose a row that is still there.
    EXPECT_EQ(Send(cb, CB_DELETESTRING, 5), LB_ERR_ARG);
    EXPECT_EQ(D(cb)->itemCount, 2);

    EXPECT_EQ(Send(cb, CB_RESETCONTENT), 0);
    EXPECT_EQ(Send(cb, CB_GETCOUNT), 0);
    EXPECT_EQ(Field(cb), "");
    EXPECT_EQ(D(cb)->itemCount, 0);
    // If the reset had left the old count of 2, this one item would give a list three rows high.
    Add(cb, {"z"});
    EXPECT_EQ(D(cb)->listHeight, GetWindowFont(cb)->size + 2) << "sized for the one item it holds";
}

// ---- Dropping and closing ----

TEST_F(ComboTest, KeysDropAndCloseTheList) {
    HWND cb = Combo(CBS_DROPDOWNLIST | CBS_NOTIFY);
    Add(cb, {"a", "b"});
    // Sets only the field's text, not the list's selection, so the check on LB_GETCURSEL after
    // dropping shows that opening looks the text up.
    SetField(cb, "b");
    EXPECT_EQ(Send(cb, CB_GETDROPPEDSTATE), 0);
    Send(cb, MSG_KEYDOWN, K_ENTER);
    EXPECT_TRUE(Shown(D(cb)->list));
    EXPECT_EQ(Send(cb, CB_GETDROPPEDSTATE), 1);
    EXPECT_EQ(Send(cb, MSG_GETDLGCODE), 0x4011);
    // While the list is open it holds the focus among the children; closing gives it back to the
    // field.
    EXPECT_EQ(GetFocusChild(cb), D(cb)->list);
    EXPECT_EQ(Send(D(cb)->list, LB_GETCURSEL), 1) << "the field's item";
    Send(cb, MSG_KEYDOWN, K_ENTER);
    EXPECT_FALSE(Shown(D(cb)->list));
    EXPECT_EQ(Send(cb, CB_GETDROPPEDSTATE), 0);
    EXPECT_EQ(Send(cb, MSG_GETDLGCODE), 0x11);
    EXPECT_EQ(GetFocusChild(cb), D(cb)->edit);
    // Enter accepts and Esc, below, cancels. Both send how the choice ended before CBN_CLOSEUP, so
    // a parent knows the outcome by the time the list is gone.
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}));

    Send(cb, MSG_KEYDOWN, K_DOWN);
    EXPECT_TRUE(Shown(D(cb)->list));
    Send(cb, MSG_KEYDOWN, K_ESC);
    EXPECT_FALSE(Shown(D(cb)->list));
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    Send(cb, MSG_KEYDOWN, K_ESC);
    EXPECT_TRUE(Codes().empty()) << "Esc on a closed list";
}

TEST_F(ComboTest, TheMouseDropsAndTheDesktopClosesWithoutReopening) {
    HWND cb = Combo(CBS_DROPDOWNLIST | CBS_NOTIFY);
    Add(cb, {"a", "b"});
    const Rect a = D(cb)->buttonA;
    Send(cb, MSG_LBUTTONDOWN, 0, At(a.left + 2, a.top + 2));
    EXPECT_TRUE(Shown(D(cb)->list));
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN}));

    // A press on the arrow: the desktop hides the list first, then the press
    // arrives and must close, not open again.
    int sx = a.left + 2, sy = a.top + 2;
    // MSG_LAYERHIDDEN carries the press in screen coordinates, unlike the button messages, which
    // use the control's own.
    ClientToScreen(cb, &sx, &sy);
    ShowWindow(D(cb)->list, SW_HIDE);
    Send(cb, MSG_LAYERHIDDEN, 1, At(sx, sy));
    // The list is already hidden, yet the state still says dropped. That remembered state makes
    // the press that follows close the list; without it the arrow would open it again.
    EXPECT_EQ(Send(cb, CB_GETDROPPEDSTATE), 1);
    Send(cb, MSG_LBUTTONDOWN, 0, At(a.left + 2, a.top + 2));
    EXPECT_FALSE(Shown(D(cb)->list));
    EXPECT_EQ(Send(cb, CB_GETDROPPEDSTATE), 0);
    Send(cb, MSG_LBUTTONUP, 0, At(a.left + 2, a.top + 2));
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_CLICKED}));

    // A press elsewhere closes for good.
    Send(cb, MSG_LBUTTONDOWN, 0, At(a.left + 2, a.top + 2));
    ShowWindow(D(cb)->list, SW_HIDE);
    // This point isn't on the arrow, so no closing press will follow and the state is dropped at
    // once. The next press on the arrow then finds a closed list.
    Send(cb, MSG_LAYERHIDDEN, 1, At(500, 390));
    EXPECT_EQ(Send(cb, CB_GETDROPPEDSTATE), 0);
    Send(cb, MSG_LBUTTONDOWN, 0, At(a.left + 2, a.top + 2));
    EXPECT_TRUE(Shown(D(cb)->list)) << "opens again";
}

TEST_F(ComboTest, AClickInTheDroppedListChoosesItsItem) {
    HWND cb = Combo(CBS_DROPDOWNLIST | CBS_NOTIFY);
    Add(cb, {"a", "b", "c"});
    Send(cb, MSG_KEYDOWN, K_ENTER);
    // Throws away the code of the opening, so the list compared below starts with the click.
    Codes();
    Rect row{};
    ASSERT_EQ(Send(D(cb)->list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row)), 0);
    const LPARAM third = At(row.left + 3, (row.top + row.bottom) / 2);
    Send(D(cb)->list, MSG_LBUTTONDOWN, 0, third);
    Send(D(cb)->list, MSG_LBUTTONUP, 0, third);
    // The list's own notifications reach the combo box through the queue, so the field and the
    // codes are right only after it has been emptied.
    Pump();
    std::vector<int> codes = Codes();
    std::erase(codes, CBN_SETFOCUS);  // the focus moving between the children
    // The list is closed before CBN_SELCHANGE goes out, so a parent handling the change meets a
    // combo box that is no longer dropped.
    EXPECT_EQ(codes, (std::vector<int>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_EQ(Field(cb), "c");
    EXPECT_FALSE(Shown(D(cb)->list));
}

// The pointer moving over the dropped list selects the row under it first,
// as a user's pointer does on its way to the row: the click still fills
// the field and reports one selection change.
TEST_F(ComboTest, AClickOnTheRowThePointerSelectedIsStillAPick) {
    HWND cb = Combo(CBS_DROPDOWNLIST | CBS_NOTIFY);
    Add(cb, {"a", "b", "c"});
    Send(cb, CB_SETCURSEL, 0);
    Send(cb, MSG_KEYDOWN, K_ENTER);
    Codes();
    Rect row{};
    ASSERT_EQ(Send(D(cb)->list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)), 0);
    const LPARAM second = At(row.left + 3, (row.top + row.bottom) / 2);
    Send(D(cb)->list, MSG_MOUSEMOVE, 0, second);
    ASSERT_EQ(Send(D(cb)->list, LB_GETCURSEL), 1) << "hovering selects";
    Send(D(cb)->list, MSG_LBUTTONDOWN, 0, second);
    Send(D(cb)->list, MSG_LBUTTONUP, 0, second);
    Pump();
    std::vector<int> codes = Codes();
    std::erase(codes, CBN_SETFOCUS);
    EXPECT_EQ(codes, (std::vector<int>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_EQ(Field(cb), "b");
    EXPECT_EQ(Send(cb, CB_GETCURSEL), 1);
}

TEST_F(ComboTest, FocusNotificationsAndTheThirdButtonStepping) {
    HWND cb = Combo(CBS_DROPDOWNLIST | CBS_NOTIFY);
    Add(cb, {"a", "b", "c"});
    Send(cb, MSG_SETFOCUS);
    EXPECT_EQ(GetFocusChild(cb), D(cb)->edit);
    Send(cb, MSG_KEYDOWN, K_ENTER);
    // Losing the focus with the list open counts as cancelling: the closing codes go out first and
    // CBN_KILLFOCUS last.
    Send(cb, MSG_KILLFOCUS);
    EXPECT_FALSE(Shown(D(cb)->list));
    EXPECT_NE(D(cb)->edit->Style & CB_EDIT_READONLY, 0u);
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP,
                                          CBN_KILLFOCUS}));

    SetFocusChild(D(cb)->edit);
    const LPARAM onField = At(4, 4);
    Send(cb, MSG_MBUTTONDOWN, 0, onField);
    EXPECT_TRUE(Codes().empty()) << "nothing matches the empty field";
    // Here a press steps forward and the release steps back, both round the ends: from 2 the press
    // goes to 0, "a", and the release to 2, "c". The spin kinds use the two the other way round.
    Send(cb, CB_SETCURSEL, 2);
    Send(cb, MSG_MBUTTONDOWN, 0, onField);
    EXPECT_EQ(Field(cb), "a") << "forward from the last wraps";
    Send(cb, MSG_MBUTTONUP, 0, onField);
    EXPECT_EQ(Field(cb), "c") << "back from the first wraps";
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE, CBN_SELENDOK, CBN_SELCHANGE}));
}

TEST_F(ComboTest, TheHomeKeyAndTheFieldReportToTheParent) {
    HWND simple = Combo(CBS_SIMPLE | CBS_NOTIFY, {20, 20, 160, 120}, 40);
    // The list is still empty. Of the two keys only Home reports a change here; Up leaves no code.
    Send(simple, MSG_KEYDOWN, K_HOME);
    Send(simple, MSG_KEYDOWN, K_UP);
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELCHANGE}));
    Add(simple, {"apple", "banana"});
    SetFocusChild(D(simple)->edit);
    SetField(simple, "banana");
    // Imitates the field's own notification: the code is in the high word and 100, the field's ID,
    // in the low one. On this code the combo box looks the field's text up in its list and then
    // reports CBN_EDITCHANGE.
    Send(simple, MSG_COMMAND, (3 << 16) | 100);
    EXPECT_EQ(Send(D(simple)->list, LB_GETCURSEL), 1) << "the item equal to the field";
    Send(simple, MSG_COMMAND, (EN_DBLCLK << 16) | 100);
    Send(simple, MSG_COMMAND, (EN_CLICKED << 16) | 100);
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_EDITCHANGE, CBN_DBLCLK, CBN_CLICKED}));
}

// ---- Spin number ----

TEST_F(ComboTest, SpinStepsWrapOrClampAtTheLimits) {
    // The range starts as 0 to 100, with steps of 1 and 5; down is 0 for up and 1 for down.
    // Wrapping goes to the opposite limit and carries nothing over: 3 - 5 is -2 and shows 100, not
    // 99. Without wrapping it stops at 0. A step that leaves the value where it was, 100 up
    // without wrapping, isn't reported.
    struct Case {
        bool wrap;
        int start, message;
        WPARAM down;
        int shown;
        bool notified;
    } cases[] = {
        {true, 100, CB_SPIN, 0, 0, true},       {false, 100, CB_SPIN, 0, 100, false},
        {true, 3, CB_FASTSPIN, 1, 100, true},   {false, 3, CB_FASTSPIN, 1, 0, true},
        {true, 0, CB_SPIN, 1, 100, true},       {false, 50, CB_FASTSPIN, 0, 55, true},
    };
    for (const Case& c : cases) {
        HWND cb = Combo(CBS_SPINNUMBER | CBS_NOTIFY);
        if (!c.wrap) cb->Style &= ~CBS_AUTOWRAP;
        ASSERT_EQ(Send(cb, CB_SETSPINVALUE, static_cast<WPARAM>(c.start)), 0);
        Codes();
        Send(cb, c.message, c.down);
        EXPECT_EQ(Send(cb, CB_GETSPINVALUE), c.shown) << c.start << " wrap " << c.wrap;
        EXPECT_EQ(Codes() == std::vector<int>{CBN_EDITCHANGE}, c.notified) << c.start;
        // The quiet bit must be clear after each step, also after the one that changed nothing.
        EXPECT_EQ(D(cb)->edit->Style & CB_EDIT_QUIET, 0u);
        DestroyWindow(cb);
    }
}

TEST_F(ComboTest, SpinRangeValueAndPaceMessages) {
    HWND cb = Combo(CBS_SPINNUMBER);
    // The range is still 0 to 100, and both ends are checked. The value is refused, not clamped,
    // while a new range below does pull the old value in.
    EXPECT_EQ(Send(cb, CB_SETSPINVALUE, 101), LB_ERR_ARG);
    EXPECT_EQ(Send(cb, CB_SETSPINVALUE, static_cast<WPARAM>(-1)), LB_ERR_ARG);
    EXPECT_EQ(Field(cb), "") << "a refused value leaves the field";
    EXPECT_EQ(Send(cb, CB_SETSPINVALUE, 40), 0);
    EXPECT_EQ(Send(cb, CB_SETSPINRANGE, 9, 8), LB_ERR_ARG);
    EXPECT_EQ(Send(cb, CB_SETSPINRANGE, 50, 60), 0);
    EXPECT_EQ(Field(cb), "50") << "pulled into the new range";
    int lo = 0, hi = 0, step = 0, fast = 0;
    Send(cb, CB_GETSPINRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    EXPECT_EQ(lo, 50);
    EXPECT_EQ(hi, 60);
    // A 0 leaves that part as it was, so the fast step can be set without knowing the single one.
    Send(cb, CB_SETSPINPACE, 0, 3);
    Send(cb, CB_GETSPINPACE, reinterpret_cast<WPARAM>(&step), reinterpret_cast<LPARAM>(&fast));
    EXPECT_EQ(step, 1) << "0 keeps the step";
    EXPECT_EQ(fast, 3);

    // Moving or resizing keeps what the caller set.
    MoveWindow(cb, 40, 40, 200, 30, TRUE);
    Send(cb, CB_GETSPINRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    Send(cb, CB_GETSPINPACE, reinterpret_cast<WPARAM>(&step), reinterpret_cast<LPARAM>(&fast));
    EXPECT_EQ(lo, 50);
    EXPECT_EQ(hi, 60);
    EXPECT_EQ(fast, 3);
    EXPECT_EQ(Send(cb, CB_CLEARTEXT), 0);
    // The answer is 0 although the range starts at 50: an empty field isn't pulled into the range
    // when it is read.
    EXPECT_EQ(Send(cb, CB_GETSPINVALUE), 0) << "no number counts as 0";
}

TEST_F(ComboTest, SpinFormatsMustTakeOneNumber) {
    HWND cb = Combo(CBS_SPINNUMBER);
    // The format is used both ways: 7 is written as "007 h", and the value is read back out of
    // that text.
    EXPECT_EQ(Send(cb, CB_SETSPINFORMAT, 0, Text("%03d h")), 0);
    Send(cb, CB_SETSPINVALUE, 7);
    EXPECT_EQ(Field(cb), "007 h");
    EXPECT_EQ(Send(cb, CB_GETSPINVALUE), 7);
    // The number is the one argument the format gets, so a string, a second number, none at all,
    // or another size or type is refused. A width of 100 is refused too, as are %n and the # flag.
    for (const char* bad : {"%s", "%d %d", "no number", "%n", "%100d", "%5.2f", "%#d", "%ld"})
        EXPECT_EQ(Send(cb, CB_SETSPINFORMAT, 0, Text(bad)), LB_ERR_ARG) << bad;
    EXPECT_EQ(Send(cb, CB_SETSPINFORMAT, 0, 0), LB_ERR_ARG);
    // A doubled percent sign is plain text and isn't counted as a conversion, so one number
    // remains: 9 becomes "%+9".
    EXPECT_EQ(Send(cb, CB_SETSPINFORMAT, 0, Text("%%%+d")), 0);
    Send(cb, CB_SETSPINVALUE, 9);
    EXPECT_EQ(Field(cb), "%+9");
}

TEST_F(ComboTest, TheSpinFieldTakesOnlyDigits) {
    HWND cb = Combo(CBS_SPINNUMBER);
    HWND field = D(cb)->edit;
    // The filter passes on to the field's own procedure, kept in its first
    // additional-data word: a recorder around it sees what gets through.
    ASSERT_EQ(field->AddData, reinterpret_cast<DWORD_PTR>(SleditProc));
    // The unary plus turns the lambda into a plain function pointer, which can then be stored as a
    // number. The recorder calls SleditProc itself, so the field goes on working.
    field->AddData = reinterpret_cast<DWORD_PTR>(+[](HWND h, int m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == MSG_CHAR) g_passed.push_back(static_cast<int>(w));
        return SleditProc(h, m, w, l);
    });
    g_passed.clear();
    // Letters, the minus sign and the blank are stopped. Code 127 isn't a digit but passes, since
    // the filter leaves it to the field.
    for (int ch : {int('a'), int('-'), int(' '), int('5'), int('Z'), int('0'), 127})
        Send(field, MSG_CHAR, static_cast<WPARAM>(ch));
    EXPECT_EQ(g_passed, (std::vector<int>{'5', '0', 127}));
    field->AddData = reinterpret_cast<DWORD_PTR>(SleditProc);
}

// Digits typed into the number (the field selected whole as the focus
// comes): they replace it, go on while the number fits the range and its
// widest end, and start again from the digit that made it too big; a digit
// too big alone changes nothing. Leaving puts a number below the range or
// in another form back into it.
TEST_F(ComboTest, DigitsTypedIntoTheNumberStayInItsRange) {
    // "25" in 0 to 23: 2 fits, 25 doesn't, so the number starts again as 5. "123" goes 1, 12, then
    // 3. In 1 to 5 the 9 is too big even alone, so the 3 set before stays, and "29" keeps its 2.
    // Too small is allowed while typing: 0 in 1 to 31 shows until the focus goes and then becomes
    // 1; "07" becomes 7.
    struct Case {
        int lo, hi;
        const char* typed;
        const char* shown;  // after the typing
        const char* left;   // after the focus went
    } cases[] = {
        {0, 23, "7", "7", "7"},      {0, 23, "07", "07", "7"},  {0, 23, "25", "5", "5"},
        {0, 23, "123", "3", "3"},    {0, 59, "59", "59", "59"}, {1, 5, "9", "3", "3"},
        {1, 31, "0", "0", "1"},      {1, 5, "29", "2", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HWND cb = Combo(CBS_SPINNUMBER | CBS_NOTIFY, {20, 20, 160, 44});
        Send(cb, CB_SETSPINRANGE, static_cast<WPARAM>(c.lo), c.hi);
        Send(cb, CB_SETSPINVALUE, 3);
        SetFocusChild(cb);
        Pump();
        g_codes.clear();
        // The characters go to the combo box and not to the field, so handing them on to the child
        // is tested as well.
        for (const char* p = c.typed; *p; ++p) Send(cb, MSG_CHAR, static_cast<WPARAM>(*p));
        Pump();  // the field's notifications come queued
        EXPECT_EQ(Field(cb), c.shown);
        // A result of 3 equals the value set before typing, so no code is demanded there.
        if (std::string(c.shown) != "3") EXPECT_FALSE(Codes().empty()) << "the parent hears of the change";
        Send(cb, MSG_KILLFOCUS);
        EXPECT_EQ(Field(cb), c.left);
        ForceDestroy(cb);
    }
}

TEST_F(ComboTest, HeldArrowsRepeatTheFastStepUntilReleased) {
    HWND cb = Combo(CBS_SPINNUMBER | CBS_NOTIFY, {20, 20, 160, 44});
    Send(cb, CB_SETSPINVALUE, 10);
    const Rect a = D(cb)->buttonA, b = D(cb)->buttonB;
    Send(cb, MSG_LBUTTONDOWN, 0, At(a.left + 1, a.top + 1));
    EXPECT_EQ(Send(cb, CB_GETSPINVALUE), 11);
    // The press made a single step, 10 to 11, and set up the message to repeat while the button is
    // held: CB_FASTSPIN with 0, upwards.
    AutoRepeatMessage rep{};
    ASSERT_EQ(GetAutoRepeatMessage(&rep), 1);
    EXPECT_EQ(rep.hwnd, cb);
    EXPECT_EQ(rep.message, CB_FASTSPIN);
    EXPECT_EQ(rep.wParam, 0u);
    EXPECT_EQ(GetCapture(), cb);
    // The idle tick sends the repeat once, adding the fast step: 11 + 5 = 16. No real waiting is
    // needed.
    SendMessage(main_, MSG_IDLE, 0, 0);  // an idle tick while held
    Pump();
    EXPECT_EQ(Send(cb, CB_GETSPINVALUE), 16);
    Send(cb, MSG_LBUTTONUP, 0, At(a.left + 1, a.top + 1));
    // The release must end both the repeat and the capture; either one left behind would go on
    // changing the number or taking the pointer.
    EXPECT_EQ(GetAutoRepeatMessage(&rep), 0);
    EXPECT_NE(GetCapture(), cb);
    Send(cb, MSG_LBUTTONDOWN, 0, At(b.left + 1, b.top + 1));
    Send(cb, MSG_LBUTTONUP, 0, At(b.left + 1, b.top + 1));
    EXPECT_EQ(Send(cb, CB_GETSPINVALUE), 15);
    // In order: the press to 11, the repeat to 16, the release, the second arrow's press to 15 and
    // its release.
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_EDITCHANGE, CBN_EDITCHANGE, CBN_CLICKED, CBN_EDITCHANGE, CBN_CLICKED}));
}

TEST_F(ComboTest, ThirdButtonAndKeysStepTheNumber) {
    HWND cb = Combo(CBS_SPINNUMBER, {20, 20, 160, 44});
    Send(cb, CB_SETSPINVALUE, 20);
    const LPARAM onField = At(2, 2);
    Send(cb, MSG_MBUTTONDOWN, 0, onField);
    EXPECT_EQ(Send(cb, CB_GETSPINVALUE), 19) << "the press steps down";
    Send(cb, MSG_MBUTTONUP, 0, onField);
    // Two releases after a single press: each steps up by itself, 19 to 21, without being paired
    // with a press.
    Send(cb, MSG_MBUTTONUP, 0, onField);
    EXPECT_EQ(Send(cb, CB_GETSPINVALUE), 21) << "the release steps up";
    Send(cb, MSG_MBUTTONDOWN, 0, At(139, 2));
    EXPECT_EQ(Send(cb, CB_GETSPINVALUE), 21) << "only on the field";

    // The cases build on each other from 21: the arrow keys step by 1 and the page keys by the
    // fast step, so 21 + 5 is 26 and then 21 again.
    struct Case {
        int key;
        int value;
    } keys[] = {{K_UP, 22}, {K_DOWN, 21}, {K_PGUP, 26}, {K_PGDN, 21}};
    for (const Case& k : keys) {
        Send(cb, MSG_KEYDOWN, static_cast<WPARAM>(k.key));
        EXPECT_EQ(Send(cb, CB_GETSPINVALUE), k.value) << k.key;
    }
    Send(cb, MSG_KEYDOWN, K_ENTER);
    EXPECT_EQ(Send(cb, MSG_GETDLGCODE), 0x4015 | DLGC_WANTUPDOWN | DLGC_SPINFIELD);
    // Esc only leaves the state that Enter entered, while key 180 toggles like Enter: pressed
    // twice, it ends where it began.
    Send(cb, MSG_KEYDOWN, K_ESC);
    EXPECT_EQ(Send(cb, MSG_GETDLGCODE), 0x11 | DLGC_WANTUPDOWN | DLGC_SPINFIELD);
    Send(cb, MSG_KEYDOWN, 180);
    Send(cb, MSG_KEYDOWN, 180);
    EXPECT_EQ(Send(cb, MSG_GETDLGCODE), 0x11 | DLGC_WANTUPDOWN | DLGC_SPINFIELD);
}

TEST_F(ComboTest, SpinArrowsPaintTheirHoverRows) {
    HWND cb = Combo(CBS_SPINNUMBER, {20, 20, 160, 44});
    const Rect a = D(cb)->buttonA, b = D(cb)->buttonB;
    // Each arrow shows one of the picture's four rows, so a button is 12 wide and 24 / 4 = 6 high.
    EXPECT_EQ(a.right - a.left, 12);
    EXPECT_EQ(a.bottom - a.top, 6);
    EXPECT_EQ(b.top, 12);
    auto pixel = [&](const Rect& r) {
        int x = r.left + 2, y = r.top + 2;
        ClientToScreen(cb, &x, &y);
        return ScreenPixel(x, y);
    };
    InvalidateRect(cb, nullptr, TRUE);
    UpdateWindow(cb, TRUE);
    EXPECT_EQ(pixel(a), Rgb(0, 255, 0));
    EXPECT_EQ(pixel(b), Rgb(255, 255, 255));
    Send(cb, MSG_MOUSEMOVE, 0, At(a.left + 1, a.top + 1));
    EXPECT_EQ(D(cb)->state & (CB_STATE_OVER_A | CB_STATE_OVER_B), CB_STATE_OVER_A);
    // Nothing is invalidated by the test here, so the new colour shows that the move itself marked
    // the arrows for painting.
    UpdateWindow(cb, TRUE);
    EXPECT_EQ(pixel(a), Rgb(255, 0, 0));
    Send(cb, MSG_MOUSEMOVE, 0, At(b.left + 1, b.top + 1));
    UpdateWindow(cb, TRUE);
    // Going straight from one arrow to the other must repaint both, or the first would stay in its
    // hover colour.
    EXPECT_EQ(pixel(a), Rgb(0, 255, 0));
    EXPECT_EQ(pixel(b), Rgb(0, 0, 255));
}

// ---- Spin list ----

TEST_F(ComboTest, TheSpinListWalksItsHiddenList) {
    // The list exists but is never shown; it only holds the items and the selection the arrows
    // walk through. Steps finish through the queue, hence the Pump before each look at the field.
    HWND cb = Combo(CBS_SPINLIST | CBS_NOTIFY, {20, 20, 160, 44});
    Add(cb, {"low", "mid", "high"});
    Send(cb, CB_SETCURSEL, 0);
    Codes();
    EXPECT_FALSE(Shown(D(cb)->list));
    Send(cb, MSG_KEYDOWN, K_UP);
    Pump();
    EXPECT_EQ(Field(cb), "mid") << "up is the next item";
    Send(cb, MSG_KEYDOWN, K_PGDN);
    Pump();
    EXPECT_EQ(Field(cb), "high");
    Send(cb, MSG_KEYDOWN, K_DOWN);
    Pump();
    EXPECT_EQ(Field(cb), "mid");
    // The single-step keys report an edit change and a selection change, the page key only the
    // selection change: two, one and two codes.
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_EDITCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_EDITCHANGE,
                                          CBN_SELCHANGE}));
    // The step is made although the result is an error value, so the result can't tell a caller
    // whether the item changed: from "mid" it still goes to "high".
    EXPECT_EQ(Send(cb, CB_SPIN, 1), LB_ERR_ARG) << "steps, and adds nothing";
    EXPECT_EQ(Send(cb, CB_GETCOUNT), 3);
    Pump();
    EXPECT_EQ(Field(cb), "high");
    const Rect a = D(cb)->buttonA;
    Send(cb, MSG_LBUTTONDOWN, 0, At(a.left + 1, a.top + 1));
    Pump();
    EXPECT_EQ(Field(cb), "low") << "the increasing arrow is the next item, round to the first";
    Send(cb, MSG_LBUTTONUP, 0, At(a.left + 1, a.top + 1));
    Send(cb, MSG_MBUTTONDOWN, 0, At(2, 2));
    Pump();
    // From the first item back round to the last, the reverse of the arrow just tried.
    EXPECT_EQ(Field(cb), "high") << "the third button's press is the previous item";
}

// ---- Date ----

TEST_F(ComboTest, OneDateInTheThreeFormats) {
    // Each format is checked in both directions: the date is written with and without its year,
    // then the full text is read back through a control. Formats other than 0 to 2 are written
    // like format 0 but not read, so the getters answer 0.
    struct Case {
        int format;
        const char* full;
        const char* shortForm;
    } cases[] = {
        {0, "2012-02-29", "02-29"},
        {1, "02-29-2012", "02-29"},
        {2, "29-02-2012", "29-02"},
        {7, "2012-02-29", "2012-02-29"},  // any other format: the first, always with the year
    };
    for (const Case& c : cases) {
        SetDateFormat(c.format);
        char text[12];
        FormatComboDate(text, 2012, 2, 29, TRUE);
        EXPECT_STREQ(text, c.full) << c.format;
        FormatComboDate(text, 2012, 2, 29, FALSE);
        EXPECT_STREQ(text, c.shortForm) << c.format;
        HWND cb = Combo(CBS_DATE);
        SetField(cb, c.full);
        EXPECT_EQ(Send(cb, CB_GETYEAR), c.format == 7 ? 0 : 2012) << "any other format reads nothing";
        EXPECT_EQ(Send(cb, CB_GETMONTH), c.format == 7 ? 0 : 2);
        EXPECT_EQ(Send(cb, CB_GETDAY), c.format == 7 ? 0 : 29);
        DestroyWindow(cb);
    }
}

TEST_F(ComboTest, DateParsingChecksEachFieldInOrder) {
    HWND cb = Combo(CBS_DATE);
    HWND cal = D(cb)->calendar;
    // filled shows how far the parser came: a part is stored only after it passes, and got starts
    // as zeros. "2012-02-30" leaves year and month but no day. The years accepted lie between 1969
    // and 2038, both excluded. When the year comes last, a wrong day is found before the year is
    // stored: "02-29-2011" keeps only the month, "31-04-2020" nothing.
    struct Case {
        int format;
        const char* text;
        int valid;
        ComboDate filled;
    } cases[] = {
        {0, "2012-02-29", 1, {2012, 2, 29}}, {0, "2011-02-29", 0, {2011, 2, 0}},
        {0, "2012-02-30", 0, {2012, 2, 0}},  {0, "2038-01-01", 0, {0, 0, 0}},
        {0, "1969-12-31", 0, {0, 0, 0}},     {0, "2012-13-01", 0, {2012, 0, 0}},
        {0, "20120-1-1", 0, {0, 0, 0}},      {0, "2012/01/01", 0, {0, 0, 0}},
        {0, "2012-01-001", 1, {2012, 1, 1}}, {0, "2012-01-00001", 0, {2012, 1, 0}},
        {1, "02-29-2011", 0, {0, 2, 0}},     {1, "12-31-2037", 1, {2037, 12, 31}},
        {2, "31-04-2020", 0, {0, 0, 0}},     {2, "30-04-2020", 1, {2020, 4, 30}},
        {2, "15-03", 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetDateFormat(c.format);
        ComboDate got{};
        EXPECT_EQ(ParseComboDate(cal, c.text, &got), c.valid) << c.format << " " << c.text;
        EXPECT_EQ(got.year, c.filled.year) << c.text;
        EXPECT_EQ(got.month, c.filled.month) << c.text;
        EXPECT_EQ(got.day, c.filled.day) << c.text;
    }
}

TEST_F(ComboTest, TypedBadDatesAreReplacedOnEnter) {
    HWND cb = Combo(CBS_DATE | CBS_NOTIFY);
    ASSERT_EQ(Field(cb), "2026-03-15");
    HWND field = D(cb)->edit;
    // On the date kind Enter starts and ends typing. At the start the present text is saved, so a
    // bad entry can be replaced by it later.
    Send(cb, MSG_KEYDOWN, K_ENTER);
    EXPECT_EQ(field->Style & CB_EDIT_READONLY, 0u) << "typing";
    EXPECT_NE(field->Style & CB_EDIT_TYPING, 0u);
    EXPECT_EQ(Send(cb, MSG_GETDLGCODE), 0x4015);
    EXPECT_STREQ(CbSavedDateText(), "2026-03-15");
    // Ten characters are the full length of yyyy-mm-dd.
    EXPECT_EQ(Send(field, EM_GETLIMITTEXT), 10);

    for (const char* bad : {"2038-01-01", "2012-02-30", "garbage"}) {
        // Enter toggles, so it is sent only if the field is read-only. On the first pass typing is
        // already on, and another Enter would end it before the bad text is in.
        if (field->Style & CB_EDIT_READONLY) Send(cb, MSG_KEYDOWN, K_ENTER);
        SetField(cb, bad);
        Send(cb, MSG_KEYDOWN, K_ENTER);
        EXPECT_EQ(Field(cb), "2026-03-15") << bad;
        EXPECT_NE(field->Style & CB_EDIT_READONLY, 0u);
        EXPECT_EQ(Send(cb, MSG_GETDLGCODE), 0x11);
    }
    Send(cb, MSG_KEYDOWN, K_ENTER);
    SetField(cb, "");
    SetFocusChild(field);
    for (const char* p = "2012-02-29"; *p; ++p) Send(field, MSG_CHAR, static_cast<WPARAM>(*p));
    ASSERT_EQ(Field(cb), "2012-02-29") << "typed";
    // Esc ends the typing as Enter does and isn't an undo: the text is checked, and a valid date
    // stays.
    Send(cb, MSG_KEYDOWN, K_ESC);
    EXPECT_EQ(Field(cb), "2012-02-29") << "a leap day stays";
    EXPECT_EQ(Send(cb, CB_GETYEAR), 2012);
    EXPECT_EQ(Send(cb, CB_GETMONTH), 2);
    EXPECT_EQ(Send(cb, CB_GETDAY), 29);
    const std::vector<int> codes = Codes();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[0], CBN_SELCHANGE);
    // How many codes lie between depends on the texts and characters typed, so only the first and
    // the last two are compared.
    EXPECT_EQ(std::vector<int>(codes.end() - 2, codes.end()), (std::vector<int>{CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboTest, TheDropDownCalendarChoosesADate) {
    HWND cb = Combo(CBS_DATE | CBS_NOTIFY, {20, 20, 160, 44});
    HWND cal = D(cb)->calendar;
    EXPECT_FALSE(Shown(cal));
    // Changing the field doesn't move the calendar. It takes over the date when it opens, and the
    // two checks after the press show it.
    SetField(cb, "2020-07-04");
    const Rect a = D(cb)->buttonA;
    Send(cb, MSG_LBUTTONDOWN, 0, At(a.left + 1, a.top + 1));
    EXPECT_TRUE(Shown(cal));
    EXPECT_EQ(Send(cal, MCM_GETCURYEAR), 2020) << "the calendar learns the field's date";
    EXPECT_EQ(Send(cal, MCM_GETCURMONTH), 7);
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN}));

    // A step of the month keeps it open; a click on a day chooses it.
    Send(cal, MSG_KEYDOWN, 105);  // left: the day before
    Pump();
    EXPECT_EQ(Field(cb), "2020-07-03");
    EXPECT_TRUE(Shown(cal)) << "a key step keeps it open";
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELCHANGE}));
    McLayoutRects l;
    McLayout(cal, reinterpret_cast<MonthCalData*>(cal->AddData2), &l);
    // The grid counts from its first cell, so the 9th lies 8 cells after the 1st. If the month
    // starts in column 3 the slot is 11: 11 / 7 is row 1 and 11 % 7 column 4, both counted from 0.
    // The click goes to the middle of that cell.
    const int slot = static_cast<int>(Send(cal, MCM_GETFIRSTWEEKDAY)) + 9 - 1;
    Send(cal, MSG_LBUTTONDOWN, 0,
         At(l.grid.left + (slot % 7) * l.cellW + l.cellW / 2, l.grid.top + (slot / 7) * l.cellH + l.cellH / 2));
    Pump();
    EXPECT_FALSE(Shown(cal));
    EXPECT_EQ(Field(cb), "2020-07-09");
    // Both the calendar's selection and its click are reported as CBN_SELCHANGE, one before and
    // one after the closing.
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_EQ(Send(cb, CB_GETDAY), 9);
    Send(cb, MSG_COMMAND, (MCN_DBLCLK << 16) | 102);
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELCHANGE})) << "other codes only report";

    SetField(cb, "nonsense");
    Send(cb, MSG_LBUTTONDOWN, 0, At(a.left + 1, a.top + 1));
    // The calendar still stands on the 9th from the click, and the unreadable text is replaced
    // from there.
    EXPECT_EQ(Field(cb), "2020-07-09") << "a bad field is rebuilt from the calendar";
}

TEST_F(ComboTest, AOneYearRangeShowsTheShortFormAndGettersFallBack) {
    SetDateFormat(2);
    HWND cb = Combo(CBS_DATE);
    // A range of one year makes the year superfluous, so the field drops it at once: format 2
    // shows day and month.
    Send(cb, CB_SETYEARRANGE, 2010, 2010);
    EXPECT_EQ(Field(cb), "15-03");
    // A text without a year is refused as a whole, so the month is 0. CB_GETYEAR alone can ask the
    // calendar, and reading leaves the field as it is.
    EXPECT_EQ(Send(cb, CB_GETMONTH), 0) << "the short form does not parse";
    EXPECT_EQ(Send(cb, CB_GETYEAR), Send(D(cb)->calendar, MCM_GETCURYEAR)) << "the calendar's year";
    EXPECT_EQ(Field(cb), "15-03");
}

TEST_F(ComboTest, NoDateNeedsItsTextAndIsCutWhole) {
    HWND cb = Combo(CBS_DATE);
    HWND cal = D(cb)->calendar;
    // A year of -1 asks for "no date". It takes effect only if the source supplies a text to show;
    // with null both the field and the calendar's mode stay.
    Send(cb, CB_SETYEAR, static_cast<WPARAM>(-1));
    EXPECT_EQ(Field(cb), "2026-03-15") << "no layout text: nothing changes";
    EXPECT_EQ(Send(cal, MCM_GETKEYMODE), 0);

    // Ten ASCII bytes, then a GB2312 pair that would end past the 11th.
    g_noDate = "No date at \xC1\xE3";
    Send(cb, CB_SETYEAR, static_cast<WPARAM>(-1));
    EXPECT_EQ(Send(cal, MCM_GETKEYMODE), 1);
    // The words and their closing blank already fill the 11 bytes, leaving no room for the
    // two-byte character after them.
    EXPECT_EQ(Field(cb), "No date at ") << "11 bytes, the pair left out";
    EXPECT_EQ(Send(cb, CB_GETYEAR), -1);
    EXPECT_EQ(Send(cb, CB_GETMONTH), -1);
    // Reading the parts in this state gives -1 and must not rewrite the field with a date.
    EXPECT_EQ(Field(cb), "No date at ");
    // Two letters and five pairs make 12 bytes. The limit of 11 falls inside the fifth pair, which
    // is dropped whole, leaving 10 bytes, since half a character would be unreadable.
    g_noDate = "No\xC1\xE3\xC1\xE3\xC1\xE3\xC1\xE3\xC1\xE3";
    // A date change from the calendar, whose ID is 102, refills the field. The calendar is still
    // in its no-date mode, so the new text is shown instead of a date.
    Send(cb, MSG_COMMAND, (MCN_DATECHANGE << 16) | 102);
    EXPECT_EQ(Field(cb), "No\xC1\xE3\xC1\xE3\xC1\xE3\xC1\xE3");
    // Setting a real year leaves the no-date mode, with no separate message needed.
    Send(cb, CB_SETYEAR, 2015);
    EXPECT_EQ(Send(cal, MCM_GETKEYMODE), 0);
    EXPECT_EQ(Send(cal, MCM_GETCURYEAR), 2015);
}
