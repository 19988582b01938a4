// The list box: its registration, the list-box messages on small lists,
// keys, characters and the pointer as the desktop delivers them, the
// notifications in order, the scroll-bar bookkeeping and the painted rows.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../window/control_fixture.h"
#include "controls/control_classes.h"
#include "controls/listbox_internal.h"
#include "frame_dump.h"
#include "system_fonts.h"

namespace {

// One vector serves all boxes, because the callback has no place for state of its own. Codes of
// two boxes in one test would run together, so tests clear it between steps and then compare the
// whole sequence, order included.
std::vector<int> g_listCodes;
void RecordCode(HWND, int, int code, DWORD_PTR) { g_listCodes.push_back(code); }

// Put in g_listboxTextAlloc to make each later request for a string fail, so that the error paths
// of adding and renaming can be reached on demand.
char* FailingAlloc(int) { return nullptr; }

LPARAM Text(const char* s) { return reinterpret_cast<LPARAM>(s); }
// Packs a point as the pointer messages carry it, y in the high 16 bits and x in the low 16. Both
// are masked, so a negative x could not spill into y. At(5, 25) gives 0x190005.
LPARAM At(int x, int y) { return static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF)); }

}  // namespace

// The fixture for the list-box tests. Each test gets a fresh main window and an empty code record.
// Box makes the controls, Send talks to them, and LbData gives the tests the live record behind
// the messages.
class Listbox : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The vector is a global and outlives a test, so codes left by the previous one must go
        // before this one begins.
        g_listCodes.clear();
        main_ = Main({0, 0, 400, 400});
    }

    void TearDown() override {
        // Done here and not in the tests that swap the allocator, because a failed ASSERT leaves
        // the test early and the failing allocator would then stay in force for the next one.
        g_listboxTextAlloc = FixStrAlloc;
        ControlTest::TearDown();
    }

    // A list box at (10, 20) of 200 x (rows x 20) with rows of 20 pixels.
    HWND Box(uint32_t style, int rows = 5, const std::vector<const char*>& items = {}) {
        // Each box is made at the same place in main_, so a second box in a test covers the first.
        // A test that reads pixels has to paint and grab one box before it paints another.
        HWND lb = CreateWindowEx("listbox", "", STYLE_VISIBLE | style, 0, 7, 10, 20, 200, rows * 20, main_, 0);
        EXPECT_NE(lb, HWND_INVALID);
        // The height is set before the items go in, so the row counts in the tests follow from it:
        // 5 rows give 100 pixels of client and 100 / 20 = 5 visible rows.
        EXPECT_EQ(Send(lb, LB_SETITEMHEIGHT, 0, 20), 20);
        for (const char* s : items) Send(lb, LB_ADDSTRING, 0, Text(s));
        // The callback is set after the items are added, so filling the box through the items
        // argument records nothing. A box filled later with Send or AddAll does have it in place,
        // which is why AddAll clears the record itself.
        SetNotificationCallback(lb, RecordCode);
        g_listCodes.clear();
        return lb;
    }

    static LRESULT Send(HWND lb, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessage(lb, message, wParam, lParam);
    }

    // Reads the list back through the count, length and text messages, by position. Comparing its
    // result with an expected vector therefore checks the order of the items as well as their
    // texts.
    static std::vector<std::string> Texts(HWND lb) {
        std::vector<std::string> out;
        const int n = static_cast<int>(Send(lb, LB_GETCOUNT));
        for (int i = 0; i < n; ++i) {
            // LB_GETTEXTLEN leaves out the terminator and LB_GETTEXT writes it, so the buffer is
            // one longer: "all" needs 4 bytes. The pop_back below drops the terminator again, or
            // the strings would not compare equal.
            std::string s(static_cast<size_t>(Send(lb, LB_GETTEXTLEN, i)) + 1, '\0');
            EXPECT_EQ(Send(lb, LB_GETTEXT, i, Text(s.data())), 0);
            s.pop_back();
            out.push_back(s);
        }
        return out;
    }

    // The texts count from 1 while the positions count from 0, so after AddAll(lb, Numbers(12))
    // item 0 reads "1" and item 11 reads "12".
    static std::vector<std::string> Numbers(int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i));
        return out;
    }

    // All items go in with wParam 0, so they carry tag 0. In a sorted box they land where the
    // compare function puts them, not in the order given.
    static void AddAll(HWND lb, const std::vector<std::string>& texts) {
        for (const std::string& s : texts) Send(lb, LB_ADDSTRING, 0, Text(s.c_str()));
        g_listCodes.clear();
    }

    void Paint(HWND lb) {
        // Messages still waiting are handled first, so that no late painting lands on the screen
        // after it has been cleared.
        Pump();
        // With the screen at 0, a pixel the box leaves unpainted reads as 0. Several tests rely on
        // this to show that a gap or a plain cell was not filled.
        FillScreen(0);
        // The whole client is marked for painting before MSG_PAINT is sent directly, so the rows
        // are on the screen when Paint returns and the pixels can be read at once.
        InvalidateRect(lb, nullptr, FALSE);
        Send(lb, MSG_PAINT);
    }

    // Parent of all the boxes. Two tests also look at it directly: one checks that keys are not
    // handed on to it, the other that its font changes when a tagged text is read.
    HWND main_ = nullptr;
};

// ---- Registration and life ----

TEST_F(Listbox, RegistrationNeedsTheCheckMarkPicture) {
    ControlClassInfo* c = FindControlClass("listbox");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->bkColor, WinElementColors[24]);
    EXPECT_EQ(c->cursor, GetSystemCursor(0));

    // The classes are already registered when the test starts, as the lookup above shows. They
    // have to go first, or a refused registration could not be told from the class that was there
    // before.
    TerminateControlClasses();
    const Bitmap none{};  // an empty picture, as a failed load leaves it
    ASSERT_EQ(PlaceStockBitmap("checkmark", &none), 1);
    EXPECT_EQ(RegisterListboxControl(), 0);
    EXPECT_EQ(FindControlClass("listbox"), nullptr);
    EXPECT_EQ(InitControlClasses(), 0) << "the start fails without it";
    PlaceStockBitmap("checkmark", nullptr);
}

TEST_F(Listbox, WindowMessagesAndRecordsAtCreation) {
    HWND lb = Box(0);
    // This points at the control's own record, not at a copy, so the later checks through d see
    // what each LB_SETITEMHEIGHT has just changed.
    const ListboxData* d = LbData(lb);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->current, -1);
    EXPECT_EQ(d->visibleCount, 5);
    EXPECT_EQ(d->visibleWidth, 200);
    EXPECT_EQ(d->poolSize, 16);
    // As every list: the arrows along it are its own (a grid's run both
    // ways), Tab, Enter and Esc the form's.
    EXPECT_EQ(Send(lb, MSG_GETDLGCODE), kListDlgCode);
    // The grid answers with the list's code plus DLGC_WANTLEFTRIGHT, since its cells also run
    // sideways.
    EXPECT_EQ(Send(Box(LBS_GRID), MSG_GETDLGCODE), kListDlgCode | DLGC_WANTLEFTRIGHT);
    char buf[8] = "x";
    // The window text messages are refused with -1 both for reading and for writing. The texts
    // belong to the items and are reached through LB_GETTEXT and LB_SETTEXT.
    EXPECT_EQ(Send(lb, MSG_GETTEXT, sizeof buf, Text(buf)), -1);
    EXPECT_EQ(Send(lb, MSG_GETTEXTLENGTH), -1);
    EXPECT_EQ(Send(lb, MSG_SETTEXT, 0, Text("a")), -1);
    // The higher bits of lParam are dropped: 0x10000 | 25 sets a height of 25, and 100 / 25 = 4
    // rows fit. A height of 0 would divide by zero in the same sum, so it becomes 1 and gives 100
    // rows.
    EXPECT_EQ(Send(lb, LB_SETITEMHEIGHT, 0, 0x10000 | 25), 25) << "the low 16 bits";
    EXPECT_EQ(d->visibleCount, 4);
    EXPECT_EQ(Send(lb, LB_SETITEMHEIGHT, 0, 0), 1) << "never below one pixel";
    EXPECT_EQ(d->visibleCount, 100);
}

TEST_F(Listbox, PoolRecordsComeBackAndTheSeventeenthIsItsOwn) {
    HWND lb = Box(0);
    // The pool holds 16 records, so the first 16 items use it up and the last one, at position 16,
    // needs a record from outside the range poolStart to poolEnd.
    AddAll(lb, Numbers(17));
    const ListboxData* d = LbData(lb);
    const ListboxItem* last = LbItemAt(d, 16);
    EXPECT_TRUE(last < d->poolStart || last >= d->poolEnd);
    EXPECT_TRUE(LbItemAt(d, 15) >= d->poolStart && LbItemAt(d, 15) < d->poolEnd);
    EXPECT_EQ(d->freeList, nullptr);
    EXPECT_EQ(Send(lb, LB_DELETESTRING, 16), 0);  // freed (the sanitizer watches)
    EXPECT_EQ(Send(lb, LB_DELETESTRING, 0), 0);
    // Item 0 was the first one added and so held the first pool record. Its deletion puts exactly
    // that record at the head, while the separate record freed just before does not appear in the
    // list.
    EXPECT_EQ(d->freeList, d->poolStart) << "a pool record goes to the front of the free list";
    EXPECT_EQ(Send(lb, LB_RESETCONTENT), 0);
    int free = 0;
    // After the reset all 16 pool records must be back, once each. A lost record would make the
    // count smaller, and one returned twice would make the chain wrong.
    for (const ListboxItem* r = d->freeList; r; r = r->next) ++free;
    EXPECT_EQ(free, 16);
    EXPECT_EQ(d->current, -1);
    // These 20 items take the 16 pool records and 4 separate ones, so destroying the window has
    // both kinds to give up.
    AddAll(lb, Numbers(20));  // left to MSG_DESTROY
}

// ---- The message table ----

TEST_F(Listbox, InsertionPlacesItemsByPosition) {
    // The position is a request and the index is where the item lands. With three items, 3, 10 and
    // -1 all append at index 3, and 0 puts the item in front.
    struct Case {
        int position;
        LRESULT index;
        std::vector<std::string> order;
    } cases[] = {
        {0, 0, {"x", "a", "b", "c"}},  {1, 1, {"a", "x", "b", "c"}}, {3, 3, {"a", "b", "c", "x"}},
        {10, 3, {"a", "b", "c", "x"}}, {-1, 3, {"a", "b", "c", "x"}},
    };
    for (const Case& c : cases) {
        HWND lb = Box(0, 5, {"a", "b", "c"});
        EXPECT_EQ(Send(lb, LB_INSERTSTRING, static_cast<WPARAM>(c.position), Text("x")), c.index) << c.position;
        EXPECT_EQ(Texts(lb), c.order) << c.position;
        const ListboxItem* x = LbItemAt(LbData(lb), static_cast<int>(c.index));
        EXPECT_EQ(x->flags & (LBIF_ADDED | LBIF_ALT | LBIF_ALLCELL), 0u) << "no colour flag";
        // The insertion position is also kept as the item's tag, even when it was out of range:
        // position 10 lands at index 3 but leaves tag 10. A position below 1 leaves tag 0.
        EXPECT_EQ(x->tag, c.position < 1 ? 0 : c.position);
        DestroyWindow(lb);
    }
}

TEST_F(Listbox, SortedInsertionFollowsTheCompareFunction) {
    HWND lb = Box(LBS_SORT);
    // The answers show each item's place at the time it went in: "b" at 0 in the empty list, "a"
    // at 0 before it, "c" at 2 after both. "bb" then goes between "b" and "c", also at 2, although
    // position 0 was asked for.
    EXPECT_EQ(Send(lb, LB_ADDSTRING, 0, Text("b")), 0);
    EXPECT_EQ(Send(lb, LB_ADDSTRING, 0, Text("a")), 0);
    EXPECT_EQ(Send(lb, LB_ADDSTRING, 0, Text("c")), 2);
    EXPECT_EQ(Send(lb, LB_INSERTSTRING, 0, Text("bb")), 2) << "the sort overrides the position";
    EXPECT_EQ(Send(lb, LB_ADDALTSTRING, 5, Text("a")), 1) << "equal to the first goes after it";
    EXPECT_EQ(Texts(lb), (std::vector<std::string>{"a", "a", "b", "bb", "c"}));
    EXPECT_EQ(LbItemAt(LbData(lb), 1)->flags & LBIF_ALT, LBIF_ALT);
    EXPECT_EQ(LbItemAt(LbData(lb), 1)->tag, 5);

    // The function changes only while the list is empty.
    auto reverse = [](const char* a, const char* b, size_t n) { return -std::strncmp(a, b, n); };
    // Refused because five items are already in the order of the old function, and a new one would
    // disagree with that order. The unary plus turns the lambda into a plain function pointer,
    // which the cast needs. After the reset a null function is still refused.
    EXPECT_EQ(Send(lb, LB_SETSTRCMPFUNC, 0, reinterpret_cast<LPARAM>(+reverse)), LB_ERR_ARG);
    Send(lb, LB_RESETCONTENT);
    EXPECT_EQ(Send(lb, LB_SETSTRCMPFUNC, 0, 0), LB_ERR_ARG);
    EXPECT_EQ(Send(lb, LB_SETSTRCMPFUNC, 0, reinterpret_cast<LPARAM>(+reverse)), 0);
    AddAll(lb, {"b", "a", "c"});
    EXPECT_EQ(Texts(lb), (std::vector<std::string>{"c", "b", "a"}));
}

// Long runs of sorted insertions, deletions and renames against the plain
// rule (before the first item when the text comes before it, else before
// the first later item it does not come after): a rename can leave the list
// out of order, and the insertions after it still follow the rule. The
// chain and the lookups by position agree throughout.
TEST_F(Listbox, SortedInsertionFollowsTheRuleThroughDeletionsAndRenames) {
    HWND lb = Box(LBS_SORT);
    // A plain vector that does by simple means what the list box should do with the same steps.
    // Both are compared after each step, so a failure names the step at which they part.
    std::vector<std::string> model;
    // The seed is fixed so that a failing step can be reached again by another run.
    std::mt19937 rng(1215);
    // Twelve letters with three digits make only 36 different texts, so equal texts meet often and
    // the rule for ties is tried many times.
    auto text = [&] { return std::string(1, static_cast<char>('a' + rng() % 12)) + std::to_string(rng() % 3); };
    // The first item is judged apart from the rest, which matters for ties. A text equal to the
    // first goes after it, but a text equal to a later one goes before that one. With {a0, b1},
    // another a0 goes to 1, and another b1 goes to 1 as well.
    auto place = [&](const std::string& t) {
        if (model.empty() || std::strcmp(t.c_str(), model[0].c_str()) < 0) return size_t{0};
        size_t p = 1;
        while (p < model.size() && std::strcmp(t.c_str(), model[p].c_str()) > 0) ++p;
        // The scan stops at the first item the text does not come after, even if smaller ones
        // follow. In {a0, c0, b0}, left so by a rename, b1 stops at c0 and goes to 1. A binary
        // search could answer differently here.
        return p;
    };
    for (int step = 0; step < 1500; ++step) {
        const unsigned op = rng() % 10;
        // Six draws in ten add an item, two delete, one renames and one mostly does nothing. An
        // empty model always adds, so the deletions and renames never take a remainder by zero.
        if (op < 6 || model.empty()) {
            const std::string t = text();
            const size_t p = place(t);
            ASSERT_EQ(Send(lb, LB_ADDSTRING, 0, Text(t.c_str())), static_cast<LRESULT>(p)) << "step " << step;
            model.insert(model.begin() + static_cast<long>(p), t);
        } else if (op < 8) {
            const size_t p = rng() % model.size();
            ASSERT_EQ(Send(lb, LB_DELETESTRING, p), 0);
            model.erase(model.begin() + static_cast<long>(p));
        } else if (op == 8) {
            const size_t p = rng() % model.size();
            const std::string t = text();
            ASSERT_EQ(Send(lb, LB_SETTEXT, p, Text(t.c_str())), 0);
            model[p] = t;
        } else if (step % 300 == 9) {
            // Reached when the draw is 9 and the step is 9, 309, 609, 909 or 1209, so at most five
            // times. The list can grow long between resets.
            Send(lb, LB_RESETCONTENT);
            model.clear();
        }
        std::vector<std::string> chain;
        // Walks the next pointers directly, while Texts below asks for each item by position.
        // Checking both shows that the links and any shortcut used by the lookups stay in step.
        for (const ListboxItem* item = LbData(lb)->first; item; item = item->next) chain.push_back(item->text);
        ASSERT_EQ(chain, model) << "step " << step;
        ASSERT_EQ(Texts(lb), model) << "step " << step;
    }
}

TEST_F(Listbox, FindingMatchesWholeTextsFromTheStart) {
    // The search begins at the start index itself and runs to the end without wrapping: "10" from
    // 2 is not found although it stands at 1. From 1, "1" passes over "10" and gives 3. A start of
    // -5 or 99 counts as 0, and an empty text finds nothing.
    HWND lb = Box(0, 5, {"1", "10", "2", "1"});
    struct Case {
        int message;
        int start;
        const char* text;
        LRESULT result;
    } cases[] = {
        {LB_FINDSTRING, 0, "1", 0},       {LB_FINDSTRING, 1, "1", 3},  {LB_FINDSTRING, 1, "10", 1},
        {LB_FINDSTRING, 2, "10", LB_ERR_ARG}, {LB_FINDSTRING, -5, "2", 2}, {LB_FINDSTRING, 99, "1", 0},
        {LB_FINDSTRING, 0, "", LB_ERR_ARG},   {LB_FINDSTRING, 0, "3", LB_ERR_ARG},
        {LB_FINDSTRINGEXACT, 1, "1", 3},  {LB_FINDSTRINGEXACT, 0, "10", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(lb, c.message, static_cast<WPARAM>(c.start), Text(c.text)), c.result)
            << c.start << " " << c.text;
    HWND two = Box(0, 5, {"1", "10"});
    EXPECT_EQ(Send(two, LB_FINDSTRING, 1, Text("1")), LB_ERR_ARG) << "10 does not match 1";
}

TEST_F(Listbox, MultipleSelectionCountsWithAndWithoutABuffer) {
    HWND lb = Box(LBS_MULTIPLESEL, 5, {"a", "b", "c", "d"});
    // In LB_SETSEL wParam is the new state and lParam the item. State 1 selects, 0 clears and -1
    // flips. Item 1 is flipped on and cleared again below, which leaves 0, 2 and 3 selected.
    for (int i : {0, 2, 3}) EXPECT_EQ(Send(lb, LB_SETSEL, 1, i), 0);
    EXPECT_EQ(Send(lb, LB_SETSEL, static_cast<WPARAM>(-1), 1), 0);  // toggled on
    EXPECT_EQ(Send(lb, LB_SETSEL, 0, 1), 0);                         // and cleared
    EXPECT_EQ(Send(lb, LB_GETSELCOUNT), 3);
    int out[4] = {-1, -1, -1, -1};
    // wParam is the room in the array. With room for 2 of the 3 selected items, the answer is the
    // number written, not the number selected.
    EXPECT_EQ(Send(lb, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(out)), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], -1) << "nothing written past the maximum";
    EXPECT_EQ(Send(lb, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(out)), 3);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(Send(lb, LB_GETSELITEMS, 2, 0), 3) << "a NULL array counts them all";
    out[0] = -1;
    EXPECT_EQ(Send(lb, LB_GETSELITEMS, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(out)), 0);
    EXPECT_EQ(out[0], -1) << "no room, nothing written";
    EXPECT_EQ(Send(lb, LB_GETSEL, 2), 1);
    EXPECT_EQ(Send(lb, LB_GETSEL, 1), 0);
    // The current index is a caret only.
    EXPECT_EQ(Send(lb, LB_SETCURSEL, 1), -1);
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 1);
    EXPECT_EQ(Send(lb, LB_GETSEL, 1), 0);
    // The items have tag 0, so the answer is the index of the current item, 1, even though that
    // item is not selected.
    EXPECT_EQ(Send(lb, LB_GETSELTAG), 1);
    Send(lb, LB_RESETCONTENT);
    // An empty multiple-selection list refuses a new current index. An empty single-selection list
    // accepts the same message and answers -1 for the old one, as the next test shows.
    EXPECT_EQ(Send(lb, LB_SETCURSEL, 0), LB_ERR_ARG);
}

TEST_F(Listbox, SingleSelectionAndTags) {
    HWND lb = Box(0, 5, {"a", "b", "c"});
    EXPECT_EQ(Send(lb, LB_GETCURSEL), LB_ERR_ARG);
    // LB_SETCURSEL answers with the index that was current before, so -1 here means there was none
    // and is not an error. Errors are LB_ERR_ARG.
    EXPECT_EQ(Send(lb, LB_SETCURSEL, 2), -1);
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 2);
    EXPECT_EQ(Send(lb, LB_SETCURSEL, static_cast<WPARAM>(-1)), 2) << "out of range means item 0";
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 0);
    EXPECT_EQ(Send(lb, LB_SETCARETINDEX, 7), 0);
    EXPECT_EQ(Send(lb, LB_GETCARETINDEX), 0);
    EXPECT_EQ(Send(lb, LB_GETSELTAG), 0) << "tag 0: the index";
    EXPECT_EQ(Send(lb, LB_SETSEL, 1, 0), LB_ERR_ARG) << "single selection";

    HWND tags = Box(0, 5);
    for (int tag : {4, 9, 4}) Send(tags, LB_ADDSTRING, static_cast<WPARAM>(tag), Text("t"));
    Send(tags, LB_SETCURSEL, 1);
    EXPECT_EQ(Send(tags, LB_GETSELTAG), 9);
    // Selects both items tagged 4 and clears the one tagged 9, so this single-selection box ends
    // with two selected items. The current item is still 1, which is no longer selected.
    EXPECT_EQ(Send(tags, LB_SELECTTAG, 4), 1) << "current stays";
    EXPECT_EQ(Send(tags, LB_GETSELCOUNT), 2);
    EXPECT_EQ(Send(tags, LB_GETSEL, 1), 0);

    // An empty single-selection list clears its selected item.
    HWND one = Box(0, 5, {"a"});
    Send(one, LB_SETCURSEL, 0);
    EXPECT_EQ(Send(one, LB_DELETESTRING, 0), 0);
    EXPECT_EQ(Send(one, LB_SETCURSEL, 0), -1);
}

TEST_F(Listbox, BadIndexesAndArgumentsAnswerMinusThree) {
    HWND lb = Box(LBS_CHECKBOX, 5);
    // A box with check boxes takes a pointer to a ListboxItemInfo where a plain box takes the text
    // itself. Passing the wrong kind would have the control read a string as a record, or the
    // other way round.
    ListboxItemInfo info{"a", 0, nullptr};
    Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&info));
    char buf[8];
    Rect rc;
    // The box holds one item, so 1 is the first index out of range. LB_GETITEMRECT is tried with 2
    // because it allows 1, the place just after the last item. LB_SETSEL fails for another reason:
    // the box has single selection.
    struct Case {
        int message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {LB_DELETESTRING, 1, 0},           {LB_DELETESTRING, static_cast<WPARAM>(-1), 0},
        {LB_GETSEL, 1, 0},                 {LB_GETTEXT, 1, Text(buf)},
        {LB_GETTEXTLEN, 5, 0},             {LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rc)},
        {LB_GETITEMDATA, 0, 0},            {LB_SETITEMDATA, 3, reinterpret_cast<LPARAM>(&info)},
        {LB_SETTEXT, 1, Text("b")},        {LB_SETTEXT, 0, 0},
        {LB_GETCHECKMARK, 1, 0},           {LB_SETCHECKMARK, 1, 1},
        {LB_GETITEMADDDATA, 1, 0},         {LB_SETITEMADDDATA, 1, 5},
        {LB_ADDSTRING, 0, 0},              {LB_SETSEL, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(lb, c.message, c.wParam, c.lParam), LB_ERR_ARG) << std::hex << c.message;
    HWND plain = Box(0, 5, {"a"});
    EXPECT_EQ(Send(plain, LB_ADDSTRING, 0, Text("")), LB_ERR_ARG);
    EXPECT_EQ(Send(plain, LB_GETCHECKMARK, 0), LB_ERR_ARG) << "no check boxes";
    EXPECT_EQ(Send(plain, LB_GETITEMDATA, 0, reinterpret_cast<LPARAM>(&info)), LB_ERR_ARG);
    EXPECT_EQ(Send(plain, LB_GETCOUNT), 1);
    EXPECT_EQ(Send(plain, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc)), 0) << "one past the end is allowed";
    // Row 1 of 20-pixel rows runs from 20 to 40, although no item is there yet.
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(rc.bottom, 40);
    EXPECT_EQ(Send(plain, LB_SETITEMADDDATA, 0, 0xABCD), 0);
    EXPECT_EQ(Send(plain, LB_GETITEMADDDATA, 0), 0xABCD);
}

TEST_F(Listbox, TextsAreReplacedInPlaceOrAnew) {
    HWND lb = Box(0, 5, {"medium"});
    EXPECT_EQ(Send(lb, LB_SETTEXT, 0, Text("a much longer text")), 0);
    EXPECT_EQ(Texts(lb), std::vector<std::string>{"a much longer text"});
    g_listboxTextAlloc = FailingAlloc;
    // The text "x" would fit in the space of the old one, yet the rename still needs a new string
    // and fails without it. The old text is still there afterwards, so it must not be given up
    // before the new string is in hand.
    EXPECT_EQ(Send(lb, LB_SETTEXT, 0, Text("x")), LB_ERR_ARG);
    EXPECT_EQ(Texts(lb), std::vector<std::string>{"a much longer text"}) << "kept when no string could be had";
    EXPECT_EQ(Send(lb, LB_ADDSTRING, 0, Text("y")), LB_ERR_SPACE);
    EXPECT_EQ(Send(lb, LB_GETCOUNT), 1);
    // Item 0 holds the first pool record and the failed addition had taken the second. It is at
    // the head of the free list again, so a failed addition costs no record.
    EXPECT_EQ(LbData(lb)->freeList, LbData(lb)->poolStart + 1) << "the record went back";
}

TEST_F(Listbox, SetItemDataLeavesTheItemWholeWhenTheTextCannotBeHad) {
    HWND lb = Box(LBS_CHECKBOX | LBS_USEICON, 5);
    Bitmap picture{};
    ListboxItemInfo info{"ab", LBIF_PARTCHECKED, nullptr};
    ASSERT_EQ(Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(Send(lb, LB_GETCHECKMARK, 0), 2);

    ListboxItemInfo longer{"a longer text", LBIF_CHECKED | LBIF_BITMAP, &picture};
    g_listboxTextAlloc = FailingAlloc;
    EXPECT_EQ(Send(lb, LB_SETITEMDATA, 0, reinterpret_cast<LPARAM>(&longer)), LB_ERR_SPACE);
    // The fields start with values the item does not have, so the checks below show which ones the
    // message fills: flags and image are overwritten, and text keeps the null it was given.
    ListboxItemInfo got{nullptr, -1, &picture};
    EXPECT_EQ(Send(lb, LB_GETITEMDATA, 0, reinterpret_cast<LPARAM>(&got)), 0);
    EXPECT_EQ(got.flags, LBIF_PARTCHECKED) << "flags unchanged";
    EXPECT_EQ(got.image, nullptr) << "image unchanged";
    EXPECT_EQ(got.text, nullptr) << "the text pointer is not touched";
    EXPECT_EQ(Texts(lb), std::vector<std::string>{"ab"});

    g_listboxTextAlloc = FixStrAlloc;
    // The same record that was refused is now taken whole: text, flags and image change together.
    // The refusal above had changed none of the three.
    EXPECT_EQ(Send(lb, LB_SETITEMDATA, 0, reinterpret_cast<LPARAM>(&longer)), 0);
    EXPECT_EQ(Send(lb, LB_GETITEMDATA, 0, reinterpret_cast<LPARAM>(&got)), 0);
    EXPECT_EQ(got.flags, LBIF_CHECKED | LBIF_BITMAP);
    EXPECT_EQ(got.image, &picture);
    EXPECT_EQ(Texts(lb), std::vector<std::string>{"a longer text"});
    ListboxItemInfo shorter{"z", LBIF_CHECKED | LBIF_PARTCHECKED, nullptr};
    EXPECT_EQ(Send(lb, LB_SETITEMDATA, 0, reinterpret_cast<LPARAM>(&shorter)), 0);
    EXPECT_EQ(Texts(lb), std::vector<std::string>{"z"});
    EXPECT_EQ(LbItemAt(LbData(lb), 0)->flags & (LBIF_MARK_BITS | LBIF_IS_BITMAP),
              LBIF_MARK_CHECKED | LBIF_MARK_PARTLY | LBIF_IS_BITMAP)
        << "both marks may be set; the bitmap flag is never cleared here";
    // 7 names no mark. The message still answers 0, and the item then reads as unchecked although
    // both marks were set before.
    EXPECT_EQ(Send(lb, LB_SETCHECKMARK, 0, 7), 0);
    EXPECT_EQ(Send(lb, LB_GETCHECKMARK, 0), 0);
}

TEST_F(Listbox, TopIndexDeletionAndScrollBars) {
    HWND lb = Box(STYLE_VSCROLL, 5);
    EXPECT_TRUE(lb->VScroll.status & SBS_HIDDEN);
    // With 12 items and 5 rows the last top index is 12 - 5 = 7, which is where a request for 99
    // ends. The bar's maxPos is the last item's index, 11, and its page is the 5 visible rows.
    AddAll(lb, Numbers(12));
    EXPECT_FALSE(lb->VScroll.status & SBS_HIDDEN);
    EXPECT_EQ(lb->VScroll.maxPos, 11);
    EXPECT_EQ(lb->VScroll.pageStep, 5);
    EXPECT_EQ(Send(lb, LB_SETTOPINDEX, 99), 0);
    EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 7);
    EXPECT_EQ(lb->VScroll.curPos, 7);
    EXPECT_EQ(Send(lb, LB_SETCURSEL, 3), -1);
    EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 3);
    // Rows 6 to 10 are now visible, and current, which was 3, lies above them, so it is moved to
    // the first visible row.
    EXPECT_EQ(Send(lb, LB_SETTOPINDEX, 6), 0);
    EXPECT_EQ(Send(lb, LB_GETCARETINDEX), 6) << "current moved into the visible rows";
    // An item above the visible rows is removed, so the top index drops from 6 to 5 and the same
    // texts stay in view. Six more deletions leave 5 items, which fit the 5 rows.
    Send(lb, LB_DELETESTRING, 0);
    EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 5);
    for (int i = 0; i < 6; ++i) Send(lb, LB_DELETESTRING, 0);
    EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 0) << "a list that fits shows from the top";
    EXPECT_TRUE(lb->VScroll.status & SBS_HIDDEN);

    HWND always = Box(STYLE_VSCROLL | LBS_SBALWAYS, 5, {"a"});
    EXPECT_FALSE(always->VScroll.status & SBS_HIDDEN);
    // With LBS_SBALWAYS the bar keeps its place but is disabled while there is nothing to scroll,
    // instead of being hidden.
    EXPECT_TRUE(always->VScroll.status & SBS_DISABLED);
    Send(always, LB_SETTOPINDEX, 3);
    EXPECT_EQ(Send(always, LB_GETTOPINDEX), 0) << "shorter than the box";
}

TEST_F(Listbox, ShownBarsTakeTheirRoomFromTheClientArea) {
    // Items 2 + (186 + 2) + 2 = 192 pixels wide (no font here, so the texts
    // measure nothing): wider than the 184 left beside a vertical bar, not
    // than the whole 200.
    Bitmap wide{};
    ASSERT_TRUE(InitBitmap(HDC_SCREEN, 186, 4, 0, nullptr, &wide));
    const ListboxItemInfo info{"w", LBIF_BITMAP, &wide};
    HWND lb = Box(STYLE_VSCROLL | STYLE_HSCROLL | LBS_USEICON, 5);
    const ListboxData* d = LbData(lb);
    for (int i = 0; i < 2; ++i) Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(d->maxItemWidth, 192);
    EXPECT_TRUE(lb->VScroll.status & SBS_HIDDEN);
    EXPECT_TRUE(lb->HScroll.status & SBS_HIDDEN) << "fits the whole width";
    EXPECT_EQ(d->visibleWidth, 200);

    // The bars depend on each other. Twelve rows need 240 pixels of 100, so the vertical bar
    // appears and leaves 200 - 16 = 184. The 192-pixel items no longer fit, so the horizontal bar
    // follows and leaves 84 pixels, or 4 whole rows.
    for (int i = 0; i < 10; ++i) Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_FALSE(lb->VScroll.status & SBS_HIDDEN);
    EXPECT_EQ(d->visibleWidth, 200 - 16) << "the vertical bar's width comes off the client";
    EXPECT_FALSE(lb->HScroll.status & SBS_HIDDEN) << "judged against the narrowed client";
    EXPECT_EQ(d->visibleCount, (100 - 16) / 20) << "and the horizontal bar's height";
    int minPos = -1, maxPos = -1;
    EXPECT_TRUE(GetScrollRange(lb, SB_HORZ, &minPos, &maxPos));
    EXPECT_EQ(maxPos, 192);
    Rect rc;
    GetClientRect(lb, &rc);
    EXPECT_EQ(rc.right - rc.left, 184);
    EXPECT_EQ(rc.bottom - rc.top, 84);

    Send(lb, LB_RESETCONTENT);
    EXPECT_TRUE(lb->VScroll.status & SBS_HIDDEN);
    EXPECT_TRUE(lb->HScroll.status & SBS_HIDDEN);
    GetClientRect(lb, &rc);
    EXPECT_EQ(rc.right - rc.left, 200) << "hidden bars give their room back";
    EXPECT_EQ(rc.bottom - rc.top, 100);
    // Unloaded after the reset, when no item refers to the picture any more.
    UnloadBitmap(&wide);
}

TEST_F(Listbox, ReadingATextGivesTheParentThatLanguagesFont) {
    ASSERT_TRUE(EnsureSystemFonts());
    {
        OutputCapture quiet;
        ASSERT_EQ(InitLangBoxFont(), 1);
    }
    // Kept because reading a tagged text replaces the parent's font, even with null for a tag out
    // of range. It has to be put back before the plain box can show that it leaves the font alone.
    LogFont* own = main_->Font;
    HWND lb = Box(LBS_LANGFONT, 5);
    // Tags count from 1 and the font table from 0, so tag 2 selects langbox_font[1].
    Send(lb, LB_ADDSTRING, 2, Text("zh"));
    Send(lb, LB_ADDSTRING, 16, Text("none"));
    char buf[8];
    Send(lb, LB_GETTEXT, 0, Text(buf));
    ASSERT_NE(langbox_font[1], nullptr);
    EXPECT_EQ(main_->Font, langbox_font[1]);
    EXPECT_STREQ(main_->Font->mbc_devfont ? main_->Font->mbc_devfont->charset_ops->name : "", "GB2312-0")
        << "the second language's charset";
    Send(lb, LB_GETTEXT, 1, Text(buf));
    EXPECT_EQ(main_->Font, nullptr) << "a tag outside 1..15 names no font";
    main_->Font = own;
    HWND plain = Box(0, 5, {"a"});
    Send(plain, LB_GETTEXT, 0, Text(buf));
    EXPECT_EQ(main_->Font, own);
}

// ---- Keys, characters and the pointer ----

TEST_F(Listbox, NavigationKeysMoveTheCaretAndTheTop) {
    // Twelve items in five rows, so the last top is 7. A page moves current and top by 5 and stops
    // at the ends: from 9 and 7, page down would reach 14 and 12 and stays at 11 and 7. Down from
    // 4 leaves the rows 0 to 4, so the top follows to 1.
    struct Case {
        const char* name;
        int startCurrent;
        int startTop;
        int key;
        int current;
        int top;
    } cases[] = {
        {"down", 0, 0, KEY_DOWN, 1, 0},          {"down past the page", 4, 0, KEY_DOWN, 5, 1},
        {"down wraps", 11, 7, KEY_DOWN, 0, 0},   {"up", 5, 3, KEY_UP, 4, 3},
        {"up above the top", 3, 3, KEY_UP, 2, 2}, {"up wraps", 0, 0, KEY_UP, 11, 7},
        {"page down", 1, 1, 109, 6, 6},          {"page down near the end", 9, 7, 109, 11, 7},
        {"page up", 8, 6, 104, 3, 1},            {"page up at the start", 2, 1, 104, 0, 0},
        {"home", 9, 7, 102, 0, 0},               {"end", 0, 0, 107, 11, 7},
        {"left is up", 2, 0, KEY_LEFT, 1, 0},    {"right is down", 2, 0, KEY_RIGHT, 3, 0},
    };
    for (const Case& c : cases) {
        HWND lb = Box(LBS_NOTIFY, 5);
        AddAll(lb, Numbers(12));
        Send(lb, LB_SETCURSEL, static_cast<WPARAM>(c.startCurrent));
        Send(lb, LB_SETTOPINDEX, static_cast<WPARAM>(c.startTop));
        // Setting the current item can move the top, and setting the top can move the current
        // item. Writing the field last makes each case start from exactly the pair in its row.
        LbData(lb)->current = c.startCurrent;
        g_listCodes.clear();
        Send(lb, MSG_KEYDOWN, static_cast<WPARAM>(c.key), 0);
        EXPECT_EQ(Send(lb, LB_GETCARETINDEX), c.current) << c.name;
        EXPECT_EQ(Send(lb, LB_GETTOPINDEX), c.top) << c.name;
        EXPECT_EQ(Send(lb, LB_GETCURSEL), c.current) << c.name << ": the selection follows";
        EXPECT_EQ(g_listCodes, std::vector<int>{LBN_SELCHANGE}) << c.name;
        DestroyWindow(lb);
    }
    // Three items in ten rows: wrapping to the last item must leave the top at 0, since 3 - 10
    // would give a negative top.
    HWND small = Box(0, 10, {"a", "b", "c"});
    Send(small, LB_SETCURSEL, 0);
    Send(small, MSG_KEYDOWN, KEY_UP, 0);
    EXPECT_EQ(Send(small, LB_GETCARETINDEX), 2);
    EXPECT_EQ(Send(small, LB_GETTOPINDEX), 0);
}

TEST_F(Listbox, OtherKeysEndHereAndAnEmptyListPassesThemOn) {
    HWND lb = Box(LBS_NOTIFY, 5, {"a"});
    g_wmSeen.clear();
    EXPECT_EQ(Send(lb, MSG_KEYDOWN, 30 /* A */, 0), 0);
    EXPECT_EQ(Send(lb, MSG_KEYDOWN, KEY_ENTER, 0), 0);
    EXPECT_EQ(g_listCodes, std::vector<int>{LBN_ENTER});
    EXPECT_TRUE(SeenOf(main_, MSG_KEYDOWN).empty()) << "not handed on to the parent";
    HWND none = Box(LBS_NOTIFY, 5);
    Send(none, MSG_KEYDOWN, KEY_ENTER, 0);
    Send(none, MSG_KEYDOWN, KEY_DOWN, 0);
    EXPECT_TRUE(g_listCodes.empty()) << "an empty list does nothing of its own";
}

TEST_F(Listbox, TypedCharactersFindTheNextWholeTextWrapping) {
    HWND lb = Box(LBS_NOTIFY, 5);
    // The fives stand at 1 and 3, and "15" between them must not match. The search starts after
    // the current item and wraps. Nine items in five rows allow a top of at most 4, so finding "9"
    // at 7 shows rows 4 to 8.
    AddAll(lb, {"1", "5", "15", "5", "3", "7", "8", "9", "10"});
    Send(lb, MSG_CHAR, '5', 0);
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 1);
    EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 1) << "enough rows follow it";
    Send(lb, MSG_CHAR, '5', 0);
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 3);
    EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 3);
    Send(lb, MSG_CHAR, '5', 0);
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 1) << "wrapped to the start";
    Send(lb, MSG_CHAR, '9', 0);
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 7);
    EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 4) << "the last full page";
    // Nothing reads "4", so the current item stays. The next character would find "1" at index 0
    // if its high byte were ignored.
    Send(lb, MSG_CHAR, '4', 0);
    Send(lb, MSG_CHAR, 0x100 | '1', 0);  // a two-byte character: not searched
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 7);
    // The first find makes its item current before selecting it, so with
    // nothing selected before the selection step reports no move.
    EXPECT_EQ(g_listCodes, (std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
}

TEST_F(Listbox, ClicksSelectAndCheckMarksToggle) {
    HWND lb = Box(LBS_NOTIFY | LBS_CHECKBOX | LBS_AUTOCHECK, 5);
    for (const char* s : {"a", "b", "c"}) {
        ListboxItemInfo info{s, 0, nullptr};
        Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&info));
    }
    g_listCodes.clear();
    // y 25 is in row 25 / 20 = 1, and x 5 is within the mark, which starts at 2 and is 11 wide.
    // The click therefore toggles the mark and also selects the row.
    Send(lb, MSG_LBUTTONDOWN, 0, At(5, 25));
    EXPECT_EQ(g_listCodes, (std::vector<int>{LBN_CLICKCHECKMARK, LBN_SELCHANGE}));
    EXPECT_EQ(Send(lb, LB_GETCHECKMARK, 1), 1);
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 1);
    g_listCodes.clear();
    // The same place again: the mark goes back to unchecked, and since the row was already
    // selected, the second code is LBN_SELCANCEL and not LBN_SELCHANGE.
    Send(lb, MSG_LBUTTONDOWN, 0, At(5, 25));
    EXPECT_EQ(g_listCodes, (std::vector<int>{LBN_CLICKCHECKMARK, LBN_SELCANCEL}));
    EXPECT_EQ(Send(lb, LB_GETCHECKMARK, 1), 0);
    g_listCodes.clear();
    Send(lb, MSG_LBUTTONDOWN, 0, At(20, 45));
    EXPECT_EQ(g_listCodes, (std::vector<int>{LBN_CLICKED, LBN_SELCHANGE})) << "code 7 before code 1";
    EXPECT_EQ(Send(lb, LB_GETCHECKMARK, 2), 0);
    EXPECT_EQ(Send(lb, LB_GETCARETINDEX), 2);
    g_listCodes.clear();
    Send(lb, MSG_CHAR, ' ', 0);
    EXPECT_EQ(g_listCodes, std::vector<int>{LBN_CLICKCHECKMARK});
    EXPECT_EQ(Send(lb, LB_GETCHECKMARK, 2), 1) << "Space toggles the current item's mark";
    g_listCodes.clear();
    // y 65 is row 3 and the items end at row 2, so this click adds no code. The double click on
    // row 0 accounts for the one that is recorded.
    Send(lb, MSG_LBUTTONDOWN, 0, At(20, 65));  // below the last item
    Send(lb, MSG_LBUTTONDBLCLK, 0, At(20, 5));
    EXPECT_EQ(g_listCodes, std::vector<int>{LBN_DBLCLK});

    // Without the notify style nothing is told.
    HWND quiet = Box(LBS_CHECKBOX | LBS_AUTOCHECK, 5);
    ListboxItemInfo info{"q", 0, nullptr};
    Send(quiet, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&info));
    Send(quiet, MSG_LBUTTONDOWN, 0, At(5, 5));
    Send(quiet, MSG_KEYDOWN, KEY_ENTER, 0);
    EXPECT_TRUE(g_listCodes.empty());
    EXPECT_EQ(Send(quiet, LB_GETCHECKMARK, 0), 1);
}

TEST_F(Listbox, PointerTrackingMovesTheSelectionNotTheCaret) {
    HWND lb = Box(0, 5, {"a", "b", "c"});
    Send(lb, LB_SETCURSEL, 0);
    // y 45 is row 2. In a single-selection box LB_GETCURSEL reports the selected item and
    // LB_GETCARETINDEX the current one, and here the two differ.
    Send(lb, MSG_MOUSEMOVE, 0, At(30, 45));
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 2);
    EXPECT_EQ(Send(lb, LB_GETCARETINDEX), 0);
}

TEST_F(Listbox, FocusAndScrollMessages) {
    HWND lb = Box(LBS_NOTIFY, 5);
    AddAll(lb, Numbers(12));
    Send(lb, MSG_SETFOCUS);
    // A second focus message while the box has the focus does not report LBN_SETFOCUS again.
    Send(lb, MSG_SETFOCUS);
    Send(lb, MSG_KILLFOCUS);
    EXPECT_EQ(g_listCodes, (std::vector<int>{LBN_SETFOCUS, LBN_SELCANCEL, LBN_KILLFOCUS}));
    // Each case starts from the top the one before left, so their order matters. Codes 1 and 2
    // move by one row, 5 and 6 by a page of 5, and 9 and 10 go to the position in lParam. All stop
    // at 0 and at 12 - 5 = 7.
    struct Case {
        int code;
        LPARAM lParam;
        int top;
    } cases[] = {{2, 0, 1}, {1, 0, 0}, {1, 0, 0}, {6, 0, 5}, {6, 0, 7}, {5, 0, 2}, {5, 0, 0}, {9, 4, 4}, {10, 50, 7}};
    for (const Case& c : cases) {
        Send(lb, MSG_VSCROLL, static_cast<WPARAM>(c.code), c.lParam);
        EXPECT_EQ(Send(lb, LB_GETTOPINDEX), c.top) << c.code;
    }
    HWND short3 = Box(0, 5, {"a", "b", "c"});
    for (LPARAM thumb : {LPARAM{2}, LPARAM{-4}}) {
        Send(short3, MSG_VSCROLL, 9, thumb);
        EXPECT_EQ(Send(short3, LB_GETTOPINDEX), 0) << "a thumb never puts the top above the first item";
    }
    Send(lb, MSG_MBUTTONUP);
    EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 6) << "the third button scrolls up on release";
    Send(lb, MSG_MBUTTONDOWN);
    EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 7);

    HWND wide = Box(STYLE_HSCROLL, 5, {"x"});
    // Written directly, since without a font the text measures nothing. With 500 pixels of item in
    // a width of 200 the offset can reach 300: one step gives 1, a page 201, the next page stops
    // at 300, and two pages back give 100 and 0.
    LbData(wide)->maxItemWidth = 500;
    Send(wide, MSG_HSCROLL, 4);
    EXPECT_EQ(LbData(wide)->hOffset, 1);
    Send(wide, MSG_HSCROLL, 8);
    EXPECT_EQ(LbData(wide)->hOffset, 201);
    Send(wide, MSG_HSCROLL, 8);
    EXPECT_EQ(LbData(wide)->hOffset, 300);
    Send(wide, MSG_HSCROLL, 7);
    EXPECT_EQ(LbData(wide)->hOffset, 100);
    Send(wide, MSG_HSCROLL, 7);
    EXPECT_EQ(LbData(wide)->hOffset, 0);
    Send(wide, MSG_HSCROLL, 9, -20);
    EXPECT_EQ(LbData(wide)->hOffset, 0);
}

TEST_F(Listbox, GridKeysMoveByCellAndClicksHitCells) {
    HWND lb = Box(LBS_GRID | LBS_NOTIFY, 4);  // cells 200 / 6 + 1 = 34 wide
    // Sixteen cells in rows of six fill two rows and four cells of the third. The End key goes to
    // 15, and column 4 of row 2 would be cell 16, which does not exist.
    AddAll(lb, Numbers(16));
    Send(lb, LB_SETCURSEL, 0);
    g_listCodes.clear();
    Send(lb, MSG_KEYDOWN, KEY_RIGHT, 0);
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 1);
    Send(lb, MSG_KEYDOWN, 107 /* End */, 0);
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 15);
    EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 0) << "the grid's top stays";
    EXPECT_EQ(g_listCodes, (std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE}));
    g_listCodes.clear();
    // x is 71 and 71 / 34 = 2, y is 25 and 25 / 20 = 1, so the cell is 6 + 2 = 8.
    Send(lb, MSG_LBUTTONDOWN, 0, At(2 * 34 + 3, 25));
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 8) << "row 1, column 2";
    Send(lb, MSG_LBUTTONDOWN, 0, At(4 * 34 + 3, 45));
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 16 - 16 + 8) << "past the last cell of a short row: nothing";
    // The second click hit no cell, so all the codes here come from the first.
    EXPECT_EQ(g_listCodes, (std::vector<int>{LBN_CLICKED, LBN_SELCHANGE}));
    Send(lb, MSG_VSCROLL, 2);
    Send(lb, MSG_MBUTTONDOWN);
    EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 0) << "the grid does not scroll";
}

// ---- Painting ----

TEST_F(Listbox, SelectedRowsCheckMarksAndSeparatorsArePainted) {
    HWND lb = Box(LBS_CHECKBOX, 5);
    const ListboxItemInfo items[] = {{"a", LBIF_CHECKED, nullptr}, {"b", 0, nullptr}, {"c", LBIF_PARTCHECKED, nullptr}};
    for (const ListboxItemInfo& info : items) Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&info));
    Send(lb, LB_SETCURSEL, 1);
    Paint(lb);
    // The box's client starts at (10, 20); row r's top is 1 + 20 r.
    const Pixel hilight = WinElementColors[35], frame = WinElementColors[6];
    // Row 1 starts at 21 and its bar at 22, 18 pixels high, so it covers y 22 to 39 and x 0 to
    // 199. The two checks are its first and last corners, and y 41 already belongs to the next
    // row.
    EXPECT_EQ(ScreenPixel(10, 20 + 22), hilight) << "bar from x 0, y + 1";
    EXPECT_EQ(ScreenPixel(209, 20 + 39), hilight) << "w wide, itemHeight - 2 high";
    EXPECT_NE(ScreenPixel(100, 20 + 41), hilight) << "not the next row";
    EXPECT_NE(ScreenPixel(100, 20 + 10), hilight) << "not the row above";
    // Marks at (2, y + 4), 11 x 11: checked red, unchecked green, partly blue.
    EXPECT_EQ(ScreenPixel(10 + 2, 20 + 1 + 4), Rgb(200, 0, 0));
    EXPECT_EQ(ScreenPixel(10 + 12, 20 + 1 + 14), Rgb(200, 0, 0));
    EXPECT_EQ(ScreenPixel(10 + 13, 20 + 1 + 4), Rgb(0, 0, 0)) << "one cell wide";
    EXPECT_EQ(ScreenPixel(10 + 2, 20 + 21 + 4), Rgb(0, 200, 0));
    EXPECT_EQ(ScreenPixel(10 + 2, 20 + 41 + 4), Rgb(0, 0, 200));
    // The separator under each row from x + 1 (x = 2 + 13 + 0 for no image)
    // to w - 3 past it, at y + itemHeight.
    EXPECT_EQ(ScreenPixel(10 + 16, 20 + 21), frame);
    EXPECT_NE(ScreenPixel(10 + 15, 20 + 21), frame);
    if (HasFailure()) DumpScreenForTest("listbox_rows");
}

TEST_F(Listbox, GridCellsAreBandedByKind) {
    HWND lb = Box(LBS_GRID, 4);
    // One cell of each kind: added, alternate, inserted and selected. The last one is added like
    // the first, so its different colours show that selection wins over the kind.
    Send(lb, LB_ADDSTRING, 0, Text("1"));
    Send(lb, LB_ADDALTSTRING, 0, Text("2"));
    Send(lb, LB_INSERTSTRING, 5, Text("3"));
    Send(lb, LB_ADDSTRING, 0, Text("4"));
    Send(lb, LB_SETCURSEL, 3);
    Paint(lb);
    // cw = (200 - 5) / 6 = 32; cell j at x0 = 33 j + 1, y0 = 1; bands of
    // (2 * 20 - 4) / 5 = 7 and 20 - 2 - 7 = 11 pixels.
    auto at = [&](int j, int y) { return ScreenPixel(10 + 33 * j + 1, 20 + y); };
    EXPECT_EQ(at(0, 1), Rgb(85, 85, 85));
    EXPECT_EQ(at(0, 7), Rgb(85, 85, 85));
    EXPECT_EQ(at(0, 8), Rgb(64, 64, 64));
    EXPECT_EQ(at(0, 18), Rgb(64, 64, 64));
    EXPECT_EQ(at(1, 1), Rgb(120, 87, 125));
    EXPECT_EQ(at(1, 8), Rgb(111, 74, 117));
    EXPECT_EQ(at(2, 1), Rgb(0, 0, 0)) << "an inserted cell has no bands";
    EXPECT_EQ(at(3, 1), Rgb(83, 126, 171)) << "selected";
    EXPECT_EQ(at(3, 8), Rgb(25, 79, 139));
    EXPECT_EQ(ScreenPixel(10 + 33 * 0 + 1 + 32, 20 + 1), Rgb(0, 0, 0)) << "cw wide";
    if (HasFailure()) DumpScreenForTest("listbox_grid");
}

TEST_F(Listbox, AnAllCellNumbersTheFollowingCellsFromOne) {
    HWND lb = Box(LBS_GRID, 4);
    Send(lb, LB_ADDALLITEM, 0, Text("all"));
    AddAll(lb, Numbers(15));
    // Adding the all cell does not set the flag. It is set by the painting below, so code that
    // reads it earlier sees it clear.
    EXPECT_EQ(LbData(lb)->flags & LBF_ALLCELL_SEEN, 0u);
    Paint(lb);
    EXPECT_EQ(LbData(lb)->flags & LBF_ALLCELL_SEEN, LBF_ALLCELL_SEEN) << "stays for the life of the control";
    EXPECT_EQ(ScreenPixel(10 + 1, 20 + 1), Rgb(85, 85, 85)) << "the all cell takes the added colours";
}

TEST_F(Listbox, GridCellLabelsCountFromOneOrAfterTheAllCell) {
    HWND plain = Box(LBS_GRID, 4);
    AddAll(plain, Numbers(16));
    HWND all = Box(LBS_GRID, 4);
    Send(all, LB_ADDALLITEM, 0, Text("all"));
    AddAll(all, Numbers(15));
    auto labels = [](HWND lb) {
        std::vector<std::string> out;
        ListboxData* d = LbData(lb);
        for (int i = 0; i < d->count; ++i) {
            char buf[16];
            // The label is asked for directly, with the row and column of a grid six cells wide,
            // so the numbering can be checked without a font and without painting.
            LbCellLabel(d, LbItemAt(d, i), i / 6, i % 6, buf, sizeof buf);
            out.push_back(buf);
        }
        return out;
    };
    // The expected labels for the second box are an empty one and then 1 to 15. Cell 1 reads "1"
    // there, while in the plain grid it reads "2".
    std::vector<std::string> from1 = Numbers(16), after(1, "");
    for (int i = 1; i <= 15; ++i) after.push_back(std::to_string(i));
    EXPECT_EQ(labels(plain), from1);
    // No layout is loaded here, so it has no manualrecord / all_static: the
    // all cell reads nothing, and the cells after it count from 1 all the same.
    EXPECT_EQ(labels(all), after);
}

// ---- Drawn text ----

// Texts and cell numbers drawn with the system fonts. What is checked is
// where the ink falls against the measured extent at the painted place, not
// the shapes of the glyphs.
class ListboxText : public Listbox {
protected:
    void SetUp() override {
        Listbox::SetUp();
        ASSERT_TRUE(EnsureSystemFonts());  // before any box takes its font
    }

    // A copy of a box's client area, kept so that it can be compared after the box has been
    // painted again with other texts. The pixels are stored row by row from the top left.
    struct Frame {
        Rect client;  // screen coordinates
        std::vector<Pixel> pixels;
        // Takes client coordinates and does not check them, so callers must stay within the client
        // area.
        Pixel At(int x, int y) const {
            return pixels[static_cast<size_t>(y * (client.right - client.left) + x)];
        }
    };

    // The box's client area as it is on the screen now (client coordinates).
    static Frame Grab(HWND lb) {
        Frame f;
        Rect rc;
        GetClientRect(lb, &rc);
        int x = 0, y = 0;
        // Turns the client's origin into its screen position in place. From here on x and y are
        // screen coordinates, as ScreenPixel expects.
        ClientToScreen(lb, &x, &y);
        f.client = {x, y, x + rc.right - rc.left, y + rc.bottom - rc.top};
        for (int j = y; j < f.client.bottom; ++j)
            for (int i = x; i < f.client.right; ++i) f.pixels.push_back(ScreenPixel(i, j));
        return f;
    }

    // Measures in the box's own client context, so the result follows the font the box draws with.
    // The -1 measures up to the terminator.
    static SIZE Extent(HWND lb, const char* text) {
        HDC hdc = GetClientDC(lb);
        SIZE size{};
        GetTextExtentEx(hdc, text, -1, &size, GetCurDispDev());
        ReleaseDC(hdc);
        return size;
    }

    static int FontHeight(HWND lb) {
        HDC hdc = GetClientDC(lb);
        const int h = GetFontHeight(hdc);
        ReleaseDC(hdc);
        return h;
    }

    // The ink of each expected band (client coordinates, cut to the client
    // area): its bounding box and pixel count, and the ink found in no band.
    struct InkReport {
        // The right and bottom edges are exclusive, as in the bands. A band without ink keeps its
        // inverted start values, so callers check the count before they use its bounds.
        std::vector<Rect> bounds;
        std::vector<int> counts;
        int stray = 0;
    };

    // Sorts each ink pixel of the client into the first band that holds it. Where two bands
    // overlap, the earlier one gets the pixel. Ink in no band is counted as stray, which shows
    // text drawn outside its place.
    template <class IsInk>
    static InkReport Ink(const Frame& f, const std::vector<Rect>& bands, IsInk isInk) {
        InkReport out;
        out.bounds.assign(bands.size(), Rect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN});
        out.counts.assign(bands.size(), 0);
        const int w = f.client.right - f.client.left, h = f.client.bottom - f.client.top;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!isInk(x, y)) continue;
                size_t b = 0;
                while (b < bands.size() && !(x >= bands[b].left && x < bands[b].right && y >= bands[b].top &&
                                             y < bands[b].bottom))
                    ++b;
                if (b == bands.size()) {
                    ++out.stray;
                    continue;
                }
                Rect& r = out.bounds[b];
                r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
                ++out.counts[b];
            }
        return out;
    }
};

TEST_F(ListboxText, ListRowsDrawTheirTextsInsideTheirBands) {
    struct Case {
        const char* name;
        uint32_t style;
        int selected;  // -1: none
        int hOffset;
    } cases[] = {
        {"plain", 0, -1, 0},
        {"selected row over its bar", 0, 1, 0},
        {"after the check mark", LBS_CHECKBOX, -1, 0},
        {"scrolled sideways", STYLE_HSCROLL, -1, 9},
    };
    const char* texts[] = {"Mango", "Kiwi", "Watermelon, lime and pear salad bowls"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND lb = Box(c.style, 5);
        // Rows of 24 pixels put the three rows at y 1, 25 and 49, all within the 100-pixel client,
        // and leave room above and below the text for centring to show.
        Send(lb, LB_SETITEMHEIGHT, 0, 24);
        for (const char* t : texts) {
            const ListboxItemInfo info{t, 0, nullptr};
            Send(lb, LB_ADDSTRING, 0, (c.style & LBS_CHECKBOX) ? reinterpret_cast<LPARAM>(&info) : Text(t));
        }
        if (c.selected >= 0) Send(lb, LB_SETCURSEL, c.selected);
        if (c.hOffset) {
            // Goes to a fixed offset. It needs an item wider than the client, which the long third
            // text provides.
            ASSERT_EQ(Send(lb, MSG_HSCROLL, 10, c.hOffset), 0);
            ASSERT_EQ(LbData(lb)->hOffset, c.hOffset);
        }
        Paint(lb);
        const Frame with = Grab(lb);
        // The same rows with empty texts: what differs is the texts' ink.
        for (int i = 0; i < 3; ++i) Send(lb, LB_SETTEXT, i, Text(""));
        Paint(lb);
        const Frame without = Grab(lb);

        const LogFont* font = GetWindowFont(lb);
        ASSERT_NE(font, nullptr);
        const int cw = with.client.right - with.client.left, ch = with.client.bottom - with.client.top;
        const int fh = FontHeight(lb);
        std::vector<Rect> bands;
        for (int r = 0; r < 3; ++r) {
            // x: 2, the 13 of a mark, + 2; y: the row's top + (24 - size) / 2.
            const int x = 2 - c.hOffset + ((c.style & LBS_CHECKBOX) ? 13 : 0) + 2;
            const int y = 1 + 24 * r + (24 - font->size) / 2;
            const SIZE ext = Extent(lb, texts[r]);
            bands.push_back({std::max(x, 0), y, std::min<int>(x + ext.cx, cw), std::min(y + fh, ch)});
        }
        const InkReport ink = Ink(with, bands, [&](int x, int y) { return with.At(x, y) != without.At(x, y); });
        EXPECT_EQ(ink.stray, 0) << "ink outside every text's extent";
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(texts[r]);
            ASSERT_GT(ink.counts[r], 0) << "the row's text is drawn";
            // The ink spans the measured extent: no narrower than it by more
            // than a glyph's side bearing.
            EXPECT_LE(ink.bounds[r].left, bands[r].left + 2);
            // A text cut by the client's edge ends within a glyph of it.
            EXPECT_GE(ink.bounds[r].right, bands[r].right - (bands[r].right == cw ? font->size : 3));
            // Ink at least half the font size high rules out a stray line or dot passing for the
            // text.
            EXPECT_GE(ink.bounds[r].bottom - ink.bounds[r].top, font->size / 2);
        }
        EXPECT_EQ(bands[2].right, cw) << "the long text runs to the client's edge";
        if (HasFailure()) DumpScreenForTest(std::string("listbox_text_") + c.name);
    }
}

TEST_F(ListboxText, GridNumbersSitCentredInTheirCellsAndTheSelectionIsWrittenBelow) {
    HWND lb = Box(LBS_GRID, 5);
    Send(lb, LB_SETITEMHEIGHT, 0, 24);
    // Cells 0 to 5 are added ones, 6 is alternate, 7 is inserted and 8 is the selected one. That
    // puts three cells in the second row, one of each remaining kind.
    for (int i = 0; i < 6; ++i) Send(lb, LB_ADDSTRING, 0, Text("cam"));
    Send(lb, LB_ADDALTSTRING, 0, Text("cam"));
    Send(lb, LB_INSERTSTRING, 7, Text("cam"));  // a plain cell: no bands
    Send(lb, LB_ADDSTRING, 0, Text("Camera 9"));
    Send(lb, LB_SETCURSEL, 8);
    Paint(lb);
    const Frame f = Grab(lb);
    const ListboxData* d = LbData(lb);
    ASSERT_EQ(d->count, 9);

    // Cells of cw = (w - 5) / 6 at (cw + 1) j; a number at y + 1 (y + 2
    // selected), centred; the selected item's text at (1, 24 rows + 2).
    const int w = f.client.right - f.client.left, cw = (w - 5) / 6, fh = FontHeight(lb);
    std::vector<Rect> bands;
    for (int i = 0; i < d->count; ++i) {
        const std::string label = std::to_string(i + 1);
        const SIZE ext = Extent(lb, label.c_str());
        // Cell 8 is in row 1, so its number starts at 24 + 2 = 26, one pixel lower than the 25 of
        // its neighbours. The item's own text goes below the two rows, at 48 + 2 = 50.
        const int j = i % 6, x = (cw + 1) * j + (cw - ext.cx) / 2, y = 24 * (i / 6) + (i == 8 ? 2 : 1);
        bands.push_back({x, y, x + ext.cx, y + fh});
    }
    const SIZE below = Extent(lb, "Camera 9");
    bands.push_back({1, 24 * 2 + 2, 1 + below.cx, 24 * 2 + 2 + fh});

    // Ink: whatever is not the cleared screen or a cell's band colour.
    std::vector<Pixel> fills = {0};
    // Samples cells 0, 6 and 8 in their leftmost column, where a centred number does not reach.
    // The bands are 8 and 14 pixels high, so y 1 lies in the upper one and y 22 is the last line
    // of the lower. The inserted cell 7 needs no sample, as its ground is the cleared 0.
    for (int i : {0, 6, 8})
        for (int y : {1, 22}) {
            const int row = 24 * (i / 6), x = (cw + 1) * (i % 6) + 1;
            fills.push_back(f.At(x, row + y));
        }
    const InkReport ink = Ink(f, bands, [&](int x, int y) {
        return std::find(fills.begin(), fills.end(), f.At(x, y)) == fills.end();
    });
    EXPECT_EQ(ink.stray, 0) << "ink outside every number's extent";
    for (size_t b = 0; b < bands.size(); ++b) {
        SCOPED_TRACE(b < 9 ? std::to_string(b + 1) : std::string("the selection below"));
        ASSERT_GT(ink.counts[b], 0);
        EXPECT_LE(ink.bounds[b].left, bands[b].left + 2);
        EXPECT_GE(ink.bounds[b].right, bands[b].right - 3);
    }
    if (HasFailure()) DumpScreenForTest("listbox_grid_text");
}

TEST_F(ListboxText, LanguageFontRowsAreDrawnInTheirTagsFont) {
    {
        OutputCapture quiet;
        ASSERT_EQ(InitLangBoxFont(), 1);
    }
    ASSERT_NE(langbox_font[1], nullptr);
    const char zh[] = "\xD6\xD0\xCE\xC4";  // two GB2312 characters
    HWND lb = Box(LBS_LANGFONT, 5);
    Send(lb, LB_SETITEMHEIGHT, 0, 24);
    // The text is measured below in the box's own font and in the tag's font, so the width of the
    // ink tells which one was used.
    Send(lb, LB_ADDSTRING, 2, Text(zh));  // tag 2: the second language's font
    Paint(lb);
    const Frame with = Grab(lb);
    Send(lb, LB_SETTEXT, 0, Text(""));
    Paint(lb);
    const Frame without = Grab(lb);

    HDC hdc = GetClientDC(lb);
    SIZE plain{}, own{};
    GetTextExtentEx(hdc, zh, -1, &plain, GetCurDispDev());
    // The first measurement uses the font the context came with, so the language font must be
    // selected between the two. The font height is also read after it, because the band is for
    // text drawn in that font.
    SelectFont(hdc, langbox_font[1]);
    GetTextExtentEx(hdc, zh, -1, &own, GetCurDispDev());
    const int fh = GetFontHeight(hdc);
    ReleaseDC(hdc);
    // If both fonts gave nearly the same width, the checks on the ink could not tell them apart,
    // so the test stops here.
    ASSERT_GT(std::abs(static_cast<int>(own.cx - plain.cx)), 4) << "the two fonts measure the text apart";

    const int y = 1 + (24 - langbox_font[1]->size) / 2;
    // x is 2 + 2 = 4 as for a plain row, and the width is that of the language font. Text drawn in
    // the other font would leave stray ink if wider and end short of the right edge if narrower.
    const std::vector<Rect> band = {{4, y, 4 + static_cast<int>(own.cx), y + fh}};
    const InkReport ink = Ink(with, band, [&](int x, int yy) { return with.At(x, yy) != without.At(x, yy); });
    EXPECT_EQ(ink.stray, 0);
    ASSERT_GT(ink.counts[0], 0);
    EXPECT_LE(ink.bounds[0].left, band[0].left + 2);
    EXPECT_GE(ink.bounds[0].right, band[0].right - 3) << "as wide as the language font makes it";
    if (HasFailure()) DumpScreenForTest("listbox_langfont");
}
