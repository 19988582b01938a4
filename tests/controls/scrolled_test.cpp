// Scrolled areas, the scrolled window and its container, item lists and
// the scroll view, driven through their operations and messages in
// controls made by CreateWindowEx.
#include <algorithm>
#include <random>

#include "../window/control_fixture.h"

namespace {

// One notification as the callback received it, without the control id. Tests compare the order,
// the code and the data word, which holds the item's address for an item and 0 when a highlight is
// cleared.
struct ScrolledNotified {
    HWND hwnd;
    int code;
    DWORD_PTR data;
};
// Filled by RecordScrolledNotify and emptied in SetUp. Tests that check an exact sequence empty it
// again just before the step they measure, so earlier notifications don't count.
std::vector<ScrolledNotified> g_scrolledNotified;
void RecordScrolledNotify(HWND hwnd, int, int code, DWORD_PTR data) { g_scrolledNotified.push_back({hwnd, code, data}); }

std::vector<int> g_moves;  // visibleChanged of each moveContent call
void RecordMove(HWND, ScrolledData*, BOOL visibleChanged) { g_moves.push_back(visibleChanged); }

// Both values are divided by ten, so 31 and 33 compare equal while 10 and 20 give -1. The casts
// come before the subtraction because DWORD_PTR is unsigned and a smaller minus a larger value
// would wrap instead of going negative.
int CompareData(ItemListItem* a, ItemListItem* b) {
    return static_cast<int>(a->addData / 10) - static_cast<int>(b->addData / 10);
}

// Walks the forward links: a null item asks for the first one, and a null answer ends the walk. An
// empty list therefore gives an empty vector.
std::vector<DWORD_PTR> DataInOrder(const ItemList* list) {
    std::vector<DWORD_PTR> out;
    for (ItemListItem* e = itemlist_get_next_item(list, nullptr); e; e = itemlist_get_next_item(list, e))
        out.push_back(e->addData);
    return out;
}

bool BarShown(const ScrollBarInfo& bar) { return !(bar.status & SBS_HIDDEN); }

}  // namespace

class Scrolled : public ControlTest {
protected:
    // The bars here take no room, so an area's geometry is its window's own
    // whether they show or not: these tests are about the areas, not the
    // bars' thickness.
    void SetUp() override {
        ControlTest::SetUp();
        for (int m : {WMM_CXVSCROLL, WMM_CYVSCROLL, WMM_CXHSCROLL, WMM_CYHSCROLL}) {
            // Saved in the order of this list. TearDown walks the same four metrics in the same
            // order, so the two lists must be changed together.
            savedBars_.push_back(WinMainMetrics[m]);
            WinMainMetrics[m] = 0;
        }
        g_scrolledNotified.clear();
        g_moves.clear();
        // This code is a global shared by scrolled windows, and the Enter key changes it. Setting
        // it for each test keeps one test's key presses out of the next.
        g_scrollWndDlgCode = 0x11 | DLGC_WANTUPDOWN;
        main_ = Main({0, 0, 600, 500});
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // main_ as a parent without checking it again.
        ASSERT_NE(main_, HWND_INVALID);
    }

    void TearDown() override {
        // The base tear-down runs while the bar metrics are still zero; the saved values go back
        // afterwards.
        ControlTest::TearDown();
        int i = 0;
        for (int m : {WMM_CXVSCROLL, WMM_CYVSCROLL, WMM_CXHSCROLL, WMM_CYHSCROLL}) WinMainMetrics[m] = savedBars_[i++];
    }

    // Starts empty in each test because the framework builds a new fixture object per test, so
    // index 0 is the first metric saved by this SetUp.
    std::vector<int> savedBars_;

    // Bars show only on windows made with them, as the screens make them.
    static constexpr uint32_t kBars = STYLE_VISIBLE | STYLE_HSCROLL | STYLE_VSCROLL;

    // Takes edges, not sizes, and turns them into a width and height: {10, 10, 210, 110} makes a
    // window of 200 by 100. The callback is installed after creation, so notifications sent while
    // the control is being created are not recorded. A failed creation is returned as HWND_INVALID
    // for the caller to check.
    HWND Make(const char* cls, Rect rc, uint32_t style = STYLE_VISIBLE, DWORD_PTR data = 0, int id = 7) {
        HWND h = CreateWindowEx(cls, "", style, 0, id, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                main_, data);
        if (h != HWND_INVALID) SetNotificationCallback(h, RecordScrolledNotify);
        return h;
    }

    // A plain control of the given client size owning an area of its size.
    HWND Owner(ScrolledData* sd, int w, int h, uint32_t style = STYLE_VISIBLE) {
        HWND c = Ctl(main_, {0, 0, w, h}, 0, style);
        EXPECT_NE(c, HWND_INVALID);
        *sd = ScrolledData{};
        // The view takes its size from the window's client area, which is why the window must
        // exist first. The area belongs to the calling test, and the operations get both the
        // window and the area on each call.
        scrolled_init(c, sd, 0, 0);
        // Installed after the initialisation, so g_moves holds only moves made by later
        // operations.
        sd->moveContent = RecordMove;
        return c;
    }

    HWND main_ = nullptr;
};

// ---- Scrolled areas ----

TEST_F(Scrolled, AreaOperationsKeepTheOriginInsideTheContent) {
    // The content starts as large as the view, 100 by 80, and the setters hold it at least that
    // large. A setter returns the new size when it changes something and 0 when the size stays as
    // it was.
    ScrolledData sd;
    HWND c = Owner(&sd, 100, 80);
    EXPECT_EQ(sd.visWidth, 100);
    EXPECT_EQ(sd.visHeight, 80);
    EXPECT_EQ(sd.contWidth, 100);
    EXPECT_EQ(sd.hPage, 100);
    EXPECT_EQ(sd.vLine, 15);

    // Width below the view stores the view; the same value again is a no-op.
    EXPECT_EQ(scrolled_set_cont_width(c, &sd, 50), 0);
    EXPECT_EQ(sd.contWidth, 100);
    EXPECT_EQ(scrolled_set_cont_width(c, &sd, -5), 0);
    EXPECT_EQ(scrolled_set_cont_width(c, &sd, 300), 300);
    EXPECT_EQ(scrolled_set_cont_height(c, &sd, 200), 200);
    // The two size changes above may have moved the content, so the log is emptied to show that
    // repeating a width makes no moveContent call.
    g_moves.clear();
    EXPECT_EQ(scrolled_set_cont_width(c, &sd, 300), 0);
    EXPECT_TRUE(g_moves.empty());

    // The largest origin is content minus view: 300 - 100 = 200 across and 200 - 80 = 120 down, so
    // 1000, 1000 ends at 200, 120. A negative coordinate leaves its axis alone, and with both
    // negative the result is 0.
    struct Case {
        int x, y;
        int result, contX, contY;
    } cases[] = {
        {50, 40, 1, 50, 40},     {1000, 1000, 1, 200, 120}, {-1, -1, 0, 200, 120},
        {-1, 10, 1, 200, 10},    {0, -7, 1, 0, 10},
    };
    // The cases share one area, and each starts from the origin the one before left: the fourth
    // still has x at 200 because its own x is negative. Their order matters.
    for (const Case& k : cases) {
        EXPECT_EQ(scrolled_set_cont_pos(c, &sd, k.x, k.y), k.result) << k.x << "," << k.y;
        EXPECT_EQ(sd.contX, k.contX) << k.x << "," << k.y;
        EXPECT_EQ(sd.contY, k.contY) << k.x << "," << k.y;
    }

    // Shrinking the content pulls the origin back to the new maximum.
    scrolled_set_cont_pos(c, &sd, 200, 120);
    // The new largest origin is 150 - 100 = 50, so the old x of 200 can't stay.
    EXPECT_EQ(scrolled_set_cont_width(c, &sd, 150), 150);
    EXPECT_EQ(sd.contX, 50);

    // Least scroll that shows a point; negative leaves the axis.
    scrolled_set_cont_pos(c, &sd, 0, 0);
    // The view must end on column 120 itself: 120 - 100 + 1 = 21, showing columns 21 to 120. Row 5
    // is already in view, so y stays at 0.
    scrolled_make_pos_visible(c, &sd, 120, 5);
    EXPECT_EQ(sd.contX, 21);
    EXPECT_EQ(sd.contY, 0);
    // Column 3 lies left of the view that starts at 21, so the origin moves back exactly to it.
    scrolled_make_pos_visible(c, &sd, 3, -1);
    EXPECT_EQ(sd.contX, 3);

    int x = 10, y = 10;
    // Converting subtracts the origin, here 3 across and 0 down: 10 becomes 7.
    EXPECT_EQ(scrolled_content_to_visible(&sd, &x, &y), 0);
    EXPECT_EQ(x, 7);
    // Without a y pointer the answer is -1, yet x is still converted, from 7 to 4. The opposite
    // conversion accepts a missing y and answers 0, so the two results can't be read alike.
    EXPECT_EQ(scrolled_content_to_visible(&sd, &x, nullptr), -1);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(scrolled_visible_to_content(&sd, &x, nullptr), 0);
    EXPECT_EQ(x, 7);
}

// With a view of 100 by 80 on content of 250 by 200, the origin ends at 150 across and 120 down. A
// line is 15 and a page is the size of the view, so a page right from 15 gives 115, and the next,
// 215, is cut to 150.
TEST_F(Scrolled, ScrollCodesMoveByLinesAndPagesAndStopAtTheEnds) {
    ScrolledData sd;
    HWND c = Owner(&sd, 100, 80);
    scrolled_set_cont_width(c, &sd, 250);
    scrolled_set_cont_height(c, &sd, 200);
    // Horizontal codes 3 and 4 step by a line and 7 and 8 by a page; vertical ones are 1, 2, 5 and
    // 6. Code 9 goes to the given position, with 999 cut to 150 and -4 ignored. The last case
    // sends horizontal code 4 to the vertical side, which leaves y at 7.
    struct Case {
        bool horizontal;
        int code, pos;
        int expect;
    } cases[] = {
        {true, 4, 0, 15},   {true, 8, 0, 115},  {true, 8, 0, 150},  {true, 3, 0, 135},
        {true, 7, 0, 35},   {true, 7, 0, 0},    {true, 9, 999, 150}, {true, 10, 0, 150},
        {true, 9, -4, 150}, {false, 2, 0, 15},  {false, 6, 0, 95},   {false, 6, 0, 120},
        {false, 5, 0, 40},  {false, 1, 0, 25},  {false, 9, 7, 7},    {false, 4, 0, 7},
    };
    // The origin carries over from case to case, so each expected value depends on the rows before
    // it. The horizontal and vertical rows keep separate positions.
    for (const Case& k : cases) {
        if (k.horizontal)
            scrolled_hscroll(c, &sd, k.code, k.pos);
        else
            scrolled_vscroll(c, &sd, k.code, k.pos);
        EXPECT_EQ(k.horizontal ? sd.contX : sd.contY, k.expect) << k.horizontal << " code " << k.code;
    }
}

TEST_F(Scrolled, BarsFollowTheModeAndCarryRangePageAndPosition) {
    ScrolledData sd;
    HWND c = Owner(&sd, 100, 80, kBars);
    // Mode 1 shows the bar when the content is wider than the view: 100 on 100 hides it, 101 shows
    // it. Mode 0 shows it even when all fits, and mode 2 hides it even at 400.
    struct Case {
        int mode, contW;
        bool hShown;
    } cases[] = {{1, 100, false}, {0, 100, true}, {1, 101, true}, {2, 400, false}};
    for (const Case& k : cases) {
        sd.barMode = k.mode;
        // The width is written straight into the area, past the setter, so the direct call below
        // is what decides whether the bar shows.
        sd.contWidth = k.contW;
        scrolled_set_hscrollinfo(c, &sd);
        EXPECT_EQ(BarShown(c->HScroll), k.hShown) << "mode " << k.mode << " width " << k.contW;
    }
    sd.barMode = 1;
    scrolled_set_cont_height(c, &sd, 300);
    scrolled_set_cont_pos(c, &sd, -1, 60);
    ScrollInfo info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    ASSERT_TRUE(GetScrollInfo(c, SB_VERT, &info));
    EXPECT_TRUE(BarShown(c->VScroll));
    EXPECT_EQ(info.nMin, 0);
    // The range includes its last value, so a height of 300 ends at 299. With a page of 80 the
    // furthest position is 299 - 80 + 1 = 220, the same as content minus view.
    EXPECT_EQ(info.nMax, 299);
    EXPECT_EQ(info.nPage, 80u);
    EXPECT_EQ(info.nPos, 60);
}

TEST_F(Scrolled, MarginsWiderThanTheClientLeaveAnEmptyViewNotAWrappedOne) {
    ScrolledData sd;
    HWND c = Owner(&sd, 100, 80);
    Rect margins = {60, 50, 60, 50};
    // The margins add up to 120 across and 100 down in a client of 100 by 80. Both differences are
    // -20, and the view must stop at 0.
    scrolled_set_margins(&sd, &margins);
    EXPECT_EQ(sd.visWidth, 0);
    EXPECT_EQ(sd.visHeight, 0);
    EXPECT_GE(sd.contWidth, 0);
    Rect some = {5, -1, 5, -1};  // negative fields keep their margin
    scrolled_set_margins(&sd, &some);
    // Only left and right change: 100 - 5 - 5 = 90. Top and bottom keep their 50 each, so the
    // height is still 0.
    EXPECT_EQ(sd.visWidth, 90);
    EXPECT_EQ(sd.visHeight, 0);
    EXPECT_EQ(sd.topMargin, 50);
    (void)c;
}

TEST_F(Scrolled, ClientSizeChangeKeepsFittedContentFitted) {
    ScrolledData sd;
    HWND c = Owner(&sd, 100, 80);
    scrolled_set_cont_height(c, &sd, 300);
    // The new client size is passed in directly and the window itself is not resized. The height
    // was set to 300, more than the view, so it is kept while the width follows.
    scrolled_recalc_areas(c, &sd, 60, 40);
    EXPECT_EQ(sd.contWidth, 60);  // was exactly the view: follows it
    EXPECT_EQ(sd.contHeight, 300);
    scrolled_recalc_areas(c, &sd, 60, 500);
    EXPECT_EQ(sd.contHeight, 500);  // never below the view
}

// ---- Scrolled window and container ----

TEST_F(Scrolled, ScrolledWindowFillsItsContainerAndScrollsItToTheEnd) {
    HWND sw = Make("scrollwnd", {10, 10, 210, 110}, kBars);
    ASSERT_NE(sw, HWND_INVALID);
    // No control inside has the focus yet, so the answer is null. The container has to be found as
    // the window's one child instead.
    HWND container = reinterpret_cast<HWND>(SendMessage(sw, SVM_GETFOCUSCHILD, 0, 0));
    EXPECT_EQ(container, nullptr);
    const std::vector<HWND> kids = Children(sw);
    ASSERT_EQ(kids.size(), 1u);
    container = kids[0];
    EXPECT_EQ(GetWindowCallbackProc(container), DefaultContainerProc);
    EXPECT_TRUE(GetWindowStyle(sw) & 0x00200000);

    const ControlTemplate ctrls[] = {
        {"testctl", STYLE_VISIBLE, 0, 0, 40, 20, 101, "a", 0, 0},
        {"testctl", STYLE_VISIBLE, 300, 200, 40, 20, 102, "b", 0, 0},
        {"nosuchclass", STYLE_VISIBLE, 0, 40, 40, 20, 103, "c", 0, 0},
        {"testctl", STYLE_VISIBLE, 0, 80, 40, 20, 104, "d", 0, 0},
    };
    // Adding stops at the first control that can't be created: the unknown class of 103 also keeps
    // 104 from being made, while 101 and 102 stay. The answer is 0 even so, so success has to be
    // judged by looking the controls up.
    EXPECT_EQ(SendMessage(sw, SVM_ADDCTRLS, 4, reinterpret_cast<LPARAM>(ctrls)), 0);
    EXPECT_EQ(Children(container).size(), 2u);
    EXPECT_NE(SendMessage(sw, SVM_GETCTRL, 102, 0), 0);
    EXPECT_EQ(SendMessage(sw, SVM_GETCTRL, 104, 0), 0);

    Rect client{};
    GetClientRect(sw, &client);
    const int visW = static_cast<int>(SendMessage(sw, SVM_GETVISIBLEWIDTH, 0, 0));
    const int visH = static_cast<int>(SendMessage(sw, SVM_GETVISIBLEHEIGHT, 0, 0));
    // The view equals the whole client area because SetUp made the bars take no room.
    EXPECT_EQ(visW, client.right);
    EXPECT_EQ(visH, client.bottom);
    SendMessage(sw, SVM_SETCONTRANGE, 600, 400);
    EXPECT_TRUE(BarShown(sw->HScroll));
    EXPECT_TRUE(BarShown(sw->VScroll));
    // Position 10000 is past the end and is cut to content minus view. The scrolling shows in the
    // container's own place: it is as large as the content and moves to a negative offset, so a
    // view 200 wide would put its left edge at -400.
    SendMessage(sw, MSG_HSCROLL, 9, 10000);
    SendMessage(sw, MSG_VSCROLL, 9, 10000);
    Rect rc{};
    GetWindowRect(container, &rc);
    EXPECT_EQ(rc.left, -(600 - visW));
    EXPECT_EQ(rc.top, -(400 - visH));
    EXPECT_EQ(rc.right - rc.left, 600);

    // Arrow keys scroll by lines, Up and Down as soon as it has the focus;
    // Enter and Esc toggle the shared code.
    SendMessage(sw, MSG_KEYDOWN, KEY_UP, 0);
    // One line up from the end, and a line is 15.
    EXPECT_EQ(SendMessage(sw, SVM_GETCONTENTY, 0, 0), 400 - visH - 15);
    EXPECT_EQ(SendMessage(sw, MSG_GETDLGCODE, 0, 0), 0x11 | DLGC_WANTUPDOWN);
    SendMessage(sw, MSG_KEYDOWN, KEY_ENTER, 0);
    // Enter adds 0x4000 to the shared code and Esc takes it out again.
    EXPECT_EQ(SendMessage(sw, MSG_GETDLGCODE, 0, 0), 0x4011 | DLGC_WANTUPDOWN);
    SendMessage(sw, MSG_KEYDOWN, KEY_ESC, 0);
    EXPECT_EQ(g_scrollWndDlgCode, 0x11u | DLGC_WANTUPDOWN);

    // A reset removes the container's controls, shrinks the content to the view and returns the
    // origin to 0. With content that fits, the horizontal bar hides again.
    SendMessage(sw, SVM_RESETCONTENT, 0, 0);
    EXPECT_TRUE(Children(container).empty());
    EXPECT_EQ(SendMessage(sw, SVM_GETCONTWIDTH, 0, 0), visW);
    EXPECT_EQ(SendMessage(sw, SVM_GETCONTHEIGHT, 0, 0), visH);
    EXPECT_EQ(SendMessage(sw, SVM_GETCONTENTX, 0, 0), 0);
    EXPECT_EQ(SendMessage(sw, SVM_GETCONTENTY, 0, 0), 0);
    EXPECT_FALSE(BarShown(sw->HScroll));
}

namespace {
// Holds the message numbers in order of arrival. An initialisation message is followed by its
// lParam, so one such message takes two entries.
std::vector<int> g_containerSaw;
// Notes the two messages of interest and then passes each message on, so the container keeps its
// default behaviour under an application's procedure.
LRESULT AppContainerProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_INITCONTAINER || message == MSG_COMMAND) g_containerSaw.push_back(message);
    if (message == MSG_INITCONTAINER) g_containerSaw.push_back(static_cast<int>(lParam));
    return DefaultContainerProc(hwnd, message, wParam, lParam);
}
}  // namespace

TEST_F(Scrolled, CreationRecordFillsTheContainerAndCommandsReachTheParent) {
    g_containerSaw.clear();
    const ControlTemplate ctrls[] = {{"testctl", STYLE_VISIBLE, 0, 0, 40, 20, 55, "a", 0, 0}};
    // The record names the container's procedure, one control template and the value 42, which
    // reaches that procedure as the lParam of MSG_INITCONTAINER.
    ScrollWndInfo info = {AppContainerProc, 1, ctrls, 42};
    HWND sw = Make("scrollwnd", {0, 0, 200, 100}, STYLE_VISIBLE, reinterpret_cast<DWORD_PTR>(&info));
    ASSERT_NE(sw, HWND_INVALID);
    HWND container = Children(sw)[0];
    EXPECT_EQ(GetWindowCallbackProc(container), AppContainerProc);
    // Comparing the whole log also shows that the initialisation came once and that creating the
    // button sent no command.
    EXPECT_EQ(g_containerSaw, (std::vector<int>{MSG_INITCONTAINER, 42}));
    HWND button = reinterpret_cast<HWND>(SendMessage(sw, SVM_GETCTRL, 55, 0));
    ASSERT_NE(button, nullptr);

    g_wmSeen.clear();
    // The low word 0x37 is the control id 55 and the high word 1 is the notification code. The
    // parent must get the same wParam and lParam under the message MSG_CONTAINERCOMMAND.
    SendMessage(container, MSG_COMMAND, 0x10037, reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(g_containerSaw.back(), MSG_COMMAND);
    // The queue is run before counting, so a posted message has reached the main window by then.
    Pump();
    const std::vector<WmSeen> seen = SeenOf(main_, MSG_CONTAINERCOMMAND);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].wParam, 0x10037u);
    EXPECT_EQ(seen[0].lParam, reinterpret_cast<LPARAM>(button));

    // The container keeps the focus flag that chooses the outline colour
    // (the outline itself lies under the container, which covers the view).
    struct ContainerRecord {
        HWND scrollWnd;
        uint32_t flags;
    };
    // ContainerRecord copies the start of the control's own record, so the order and types of its
    // two fields must match the control's. The pointer stays valid while the container lives, and
    // flags is read afresh after each message.
    const auto* rec = reinterpret_cast<const ContainerRecord*>(GetWindowAdditionalData2(container));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->scrollWnd, sw);
    // The focus messages go to the scrolled window, yet the flag 0x10 changes in the container's
    // record.
    SendMessage(sw, MSG_SETFOCUS, 0, 0);
    EXPECT_EQ(rec->flags, 0x10u);
    SendMessage(sw, MSG_KILLFOCUS, 0, 0);
    EXPECT_EQ(rec->flags, 0u);
}

// ---- Item lists ----

TEST_F(Scrolled, ItemListPlacesByIndexAfterBeforeAndSorted) {
    ItemList list;
    itemlist_init(&list, main_);
    // The list links these items in place and hands back their addresses, so the vector must not
    // grow while they are linked.
    std::vector<ItemListItem> items(8);
    for (size_t i = 0; i < items.size(); ++i) items[i].addData = i;
    // In the inputs -1 means no neighbour or no index. Item 2 asks for index 9 in a list of two
    // and is appended. Item 6 has both neighbours, and after wins. With a neighbour given, the
    // reported position is the count before the add: item 4 lands at 2 but reports 4.
    struct Case {
        int item, after, before, index;
        int position;
        std::vector<DWORD_PTR> order;
    } cases[] = {
        {0, -1, -1, -1, 0, {0}},
        {1, -1, -1, 0, 0, {1, 0}},
        {2, -1, -1, 9, 2, {1, 0, 2}},
        {3, -1, -1, 1, 1, {1, 3, 0, 2}},
        {4, 3, -1, 0, 4, {1, 3, 4, 0, 2}},   // after wins over the index; reports the count
        {5, -1, 1, 3, 5, {5, 1, 3, 4, 0, 2}},  // before
        {6, 2, 1, -1, 6, {5, 1, 3, 4, 0, 2, 6}},
    };
    for (const Case& k : cases) {
        // A value the list would not report, so a position left unwritten shows up as a failure.
        int pos = -99;
        ASSERT_EQ(itemlist_add_item(&list, &items[k.item], k.after >= 0 ? &items[k.after] : nullptr,
                                    k.before >= 0 ? &items[k.before] : nullptr, k.index, &pos),
                  0);
        EXPECT_EQ(pos, k.position) << "item " << k.item;
        EXPECT_EQ(DataInOrder(&list), k.order) << "item " << k.item;
    }
    EXPECT_EQ(list.count, 7);
    EXPECT_EQ(itemlist_get_item_index(&list, &items[4]), 3);
    EXPECT_EQ(itemlist_getitem_byindex(&list, 7), nullptr);
    // A null item means starting from the far end: the previous of null is the last item, as the
    // next of null is the first.
    EXPECT_EQ(itemlist_get_prev_item(&list, nullptr), &items[6]);
    EXPECT_EQ(itemlist_get_next_item(&list, &items[6]), nullptr);

    // Selection: highlight marks, deleting unlinks from both rings.
    itemlist_hilight_item(&list, &items[3]);
    // Highlighting a second item makes it current but keeps the mark on the first, so both are in
    // the selection ring.
    itemlist_hilight_item(&list, &items[4]);
    EXPECT_EQ(items[3].flags & ITEM_SELECTED, ITEM_SELECTED);
    itemlist_del_item(&list, &items[4]);
    EXPECT_EQ(list.current, nullptr);
    // The ring runs through list.selection itself. With one marked item left, both of its links
    // must point to that item.
    EXPECT_EQ(list.selection.selNext, &items[3]);
    EXPECT_EQ(list.selection.selPrev, &items[3]);
    EXPECT_EQ(list.count, 6);
}

TEST_F(Scrolled, ItemListSortsStablyAndInsertsInOrder) {
    ItemList list;
    itemlist_init(&list, main_);
    // Tens decide the order; units tell equal items apart.
    const DWORD_PTR data[] = {31, 10, 32, 20, 11, 33};
    std::vector<ItemListItem> items(6);
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].addData = data[i];
        itemlist_add_item(&list, &items[i], nullptr, nullptr, -1, nullptr);
    }
    // A missing comparison or a third argument of 2 is refused with -1 and no sorting.
    EXPECT_EQ(itemlist_sort_items(&list, nullptr, 0), -1);
    EXPECT_EQ(itemlist_sort_items(&list, CompareData, 2), -1);
    EXPECT_EQ(itemlist_sort_items(&list, CompareData, 0), 0);
    // 31, 32 and 33 compare equal and keep the order in which they were added, as do 10 and 11.
    EXPECT_EQ(DataInOrder(&list), (std::vector<DWORD_PTR>{10, 11, 20, 31, 32, 33}));
    EXPECT_EQ(list.flags & ITEMLIST_FROZEN, 0);

    list.flags |= ITEMLIST_SORTED;
    list.compare = CompareData;
    ItemListItem extra{};
    extra.addData = 25;
    int pos = -1;
    itemlist_add_item(&list, &extra, nullptr, nullptr, 0, &pos);  // the index is ignored
    // 25 compares equal to 20 and goes after it, behind 10, 11 and 20, which is position 3.
    EXPECT_EQ(pos, 3);
    ItemListItem last{};
    last.addData = 34;  // equal to the 3x items: after them
    itemlist_add_item(&list, &last, nullptr, nullptr, 0, &pos);
    EXPECT_EQ(pos, 7);

    // An init operation that refuses leaves the list as it was.
    list.init = [](HWND, ItemListItem*) { return -1; };
    ItemListItem refused{};
    EXPECT_EQ(itemlist_add_item(&list, &refused, nullptr, nullptr, -1, nullptr), -1);
    EXPECT_EQ(list.count, 8);
}

// Random edits of a list checked after each against a plain model of it:
// the order both ways, every position looked up by index and by item, the
// remembered position of the last lookup, and the selection marks. Lookups
// at random places between the edits leave that position anywhere, so every
// edit meets it before, at and after the place it changes.
TEST_F(Scrolled, ItemListKeepsPositionsAndMarksThroughEdits) {
    ItemList list;
    itemlist_init(&list, main_);
    ScrolledData area{};
    std::vector<ItemListItem> items(48);
    // The values run from 0 to 29, so the comparison sees just three groups, 0, 1 and 2. With 48
    // items there are many equal ones, which shows whether sorting and sorted adds keep their
    // order.
    for (size_t i = 0; i < items.size(); ++i) items[i].addData = i * 7 % 30;
    // model is the expected order, marked the marked items in the order they were marked, and
    // spare the items outside the list. Between steps each item is in either model or spare.
    std::vector<ItemListItem*> model, marked, spare;
    for (ItemListItem& it : items) spare.push_back(&it);
    // A fixed seed repeats the run with the same library. The order std::shuffle produces may
    // differ between standard libraries, and with it the later edits.
    std::mt19937 rng(20261215);
    // n must not be 0, as it is the divisor; the callers check for an empty list first.
    auto pick = [&](size_t n) { return static_cast<int>(rng() % n); };
    auto positionOf = [&](const ItemListItem* item) {
        return static_cast<int>(std::find(model.begin(), model.end(), item) - model.begin());
    };
    // A failed ASSERT leaves just this lambda, not the test, so the loop has to look for failures
    // itself after each call.
    auto check = [&](int step) {
        ASSERT_EQ(list.count, static_cast<int>(model.size())) << "step " << step;
        if (list.cursor) {
            EXPECT_EQ(positionOf(list.cursor), list.cursorIndex) << "the remembered position, step " << step;
        }
        std::vector<ItemListItem*> forward, backward;
        for (ItemListItem* e = itemlist_get_next_item(&list, nullptr); e; e = itemlist_get_next_item(&list, e))
            forward.push_back(e);
        for (ItemListItem* e = itemlist_get_prev_item(&list, nullptr); e; e = itemlist_get_prev_item(&list, e))
            backward.insert(backward.begin(), e);
        ASSERT_EQ(forward, model) << "step " << step;
        ASSERT_EQ(backward, model) << "step " << step;
        std::vector<ItemListItem*> ring;
        // The ring closes on list.selection, which is not an item, so reaching it ends the walk.
        // With nothing marked it points to itself and the ring is empty.
        for (ItemListItem* e = list.selection.selNext; e != &list.selection; e = e->selNext) ring.push_back(e);
        EXPECT_EQ(ring, marked) << "step " << step;
        // This covers the items outside the list too, so deleting a marked item must clear its
        // flag as well as unlink it.
        for (ItemListItem& it : items)
            EXPECT_EQ((it.flags & ITEM_SELECTED) != 0, std::count(marked.begin(), marked.end(), &it) == 1);
        // Lookups in a shuffled order, each from wherever the last one left off.
        std::vector<int> order(model.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        std::shuffle(order.begin(), order.end(), rng);
        for (int p : order) {
            EXPECT_EQ(itemlist_getitem_byindex(&list, p), model[p]) << "step " << step << " position " << p;
            // A lookup by index must leave the remembered position on the item it found. The
            // lookup by item that follows may move it, so the next index starts from somewhere
            // else.
            EXPECT_EQ(list.cursorIndex, p);
            const int q = order[static_cast<size_t>(pick(order.size()))];
            EXPECT_EQ(itemlist_get_item_index(&list, model[q]), q) << "step " << step << " position " << q;
        }
        for (ItemListItem* e : spare) EXPECT_EQ(itemlist_get_item_index(&list, e), -1) << "step " << step;
        EXPECT_EQ(itemlist_getitem_byindex(&list, static_cast<int>(model.size())), nullptr);
        if (!model.empty()) itemlist_getitem_byindex(&list, pick(model.size()));
    };
    auto take = [&](std::vector<ItemListItem*>& v, int i) {
        ItemListItem* e = v[i];
        v.erase(v.begin() + i);
        return e;
    };
    for (int step = 0; step < 3000; ++step) {
        // Numbers 0 to 3 add, 4 and 5 delete, 6 moves, 7 marks and 8 sorts on every fifth step; 9
        // changes nothing. With no spare item left, an add falls through to the delete branch, so
        // a full list shrinks again.
        const int op = pick(10);
        const int n = static_cast<int>(model.size());
        if (op <= 3 && !spare.empty()) {  // add: by index, after, before, sorted
            ItemListItem* item = take(spare, pick(spare.size()));
            const int how = n ? pick(4) : 0;
            ItemListItem* after = how == 1 ? model[pick(n)] : nullptr;
            ItemListItem* before = how == 2 ? model[pick(n)] : nullptr;
            // Runs from -1 to n + 1, so it includes values below and above the valid places, and
            // both mean the end of the list.
            const int index = pick(n + 3) - 1;
            if (how == 3) {
                // The flag is on for this one add and cleared right after it, since the list as a
                // whole is usually not in order.
                list.flags |= ITEMLIST_SORTED;
                list.compare = CompareData;
            }
            int pos = -1;
            ASSERT_EQ(itemlist_add_item(&list, item, after, before, index, &pos), 0);
            list.flags &= ~ITEMLIST_SORTED;
            int at = index < 0 || index >= n ? n : index;
            if (after) at = positionOf(after) + 1;
            if (before) at = positionOf(before);
            // The expected place is before the first item that compares greater, even in an
            // unsorted list. With tens 2, 0 and a new 1 the scan stops at once, at position 0.
            if (how == 3) {
                at = 0;
                while (at < n && CompareData(item, model[at]) >= 0) ++at;
            }
            model.insert(model.begin() + at, item);
            // An add beside a neighbour reports the old count, n, and not the place where the item
            // landed.
            EXPECT_EQ(pos, how == 1 || how == 2 ? n : at);
        } else if (op <= 5 && n > 0) {  // delete
            const int i = pick(n);
            itemlist_del_item(&list, model[i]);
            std::erase(marked, model[i]);
            spare.push_back(take(model, i));
        } else if (op == 6 && n > 1) {  // move before another item or to the end
            ItemListItem* item = take(model, pick(n));
            // The item has already left the model, which now holds n - 1 items. That makes b = n -
            // 1 the case for moving to the end, and the item can't be chosen as its own neighbour.
            const int b = pick(n);
            ItemListItem* before = b < n - 1 ? model[b] : nullptr;
            itemlist_move_item(&list, item, before);
            model.insert(before ? model.begin() + b : model.end(), item);
        } else if (op == 7 && n > 0) {  // mark by highlighting, or mark or unmark by position
            const int i = pick(n), how = pick(3);
            ItemListItem* e = model[i];
            if (how == 0) itemlist_hilight_item(&list, e);
            else DefaultItemViewProc(main_, SVM_MARKITEM, i, how == 1, &area, &list);
            // Marking an item that is already marked must not move it in the ring, so marked gains
            // it just once.
            const bool was = std::count(marked.begin(), marked.end(), e) == 1;
            if (how == 2) std::erase(marked, e);
            else if (!was) marked.push_back(e);
        } else if (op == 8 && n > 0 && step % 5 == 0) {  // sort (stable)
            // Sorting moves the items but must leave the order of the selection ring as it was;
            // check compares that ring with the untouched marked.
            ASSERT_EQ(itemlist_sort_items(&list, CompareData, 0), 0);
            std::stable_sort(model.begin(), model.end(),
                             [](ItemListItem* a, ItemListItem* b) { return CompareData(a, b) < 0; });
        }
        check(step);
        // After a mismatch the list and the model no longer agree, so further steps would report
        // follow-on failures.
        if (HasFatalFailure() || HasFailure()) return;
    }
}

// ---- Scroll view ----

class ScrollView : public Scrolled {
protected:
    void SetUp() override {
        Scrolled::SetUp();
        if (HasFatalFailure()) return;
    }

    // h is the height of the window, not of the view. The default margins take 5 on each side, so
    // a height of 40 shows 30 and the width of 200 shows 190.
    HWND View(int h, uint32_t style = STYLE_VISIBLE) {
        HWND v = Make("scrollview", {0, 0, 200, h}, style);
        EXPECT_NE(v, HWND_INVALID);
        return v;
    }

    // The new item's address comes back through wParam and its index as the message's result.
    // Index -1 appends, and height 0 asks for the default of 16. The item stays null if the
    // message stores none.
    static ScrollViewItem* Add(HWND v, int height, int index = -1, DWORD_PTR data = 0, int* result = nullptr) {
        ScrollViewItemInfo info = {index, height, data};
        ScrollViewItem* item = nullptr;
        const LRESULT r = SendMessage(v, SVM_ADDITEM, reinterpret_cast<WPARAM>(&item), reinterpret_cast<LPARAM>(&info));
        if (result) *result = static_cast<int>(r);
        return item;
    }

    static int ContHeight(HWND v) { return static_cast<int>(SendMessage(v, SVM_GETCONTHEIGHT, 0, 0)); }
    static ScrollViewData* Data(HWND v) { return reinterpret_cast<ScrollViewData*>(GetWindowAdditionalData2(v)); }
};

TEST_F(ScrollView, DefaultItemsAndContentHeightAfterFreezeAndThaw) {
    HWND v = View(40);  // visible height 30
    ASSERT_EQ(SendMessage(v, SVM_GETVISIBLEHEIGHT, 0, 0), 30);
    EXPECT_EQ(SendMessage(v, SVM_GETLEFTMARGIN, 0, 0), 5);
    ScrollViewItem* a = Add(v, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->height, 16);
    Add(v, 0);
    Add(v, 0);
    // Three items of 16 plus one extra pixel: 48 + 1 = 49.
    EXPECT_EQ(ContHeight(v), 49);
    SendMessage(v, MSG_FREEZECTRL, 1, 0);
    Add(v, 10);
    EXPECT_EQ(ContHeight(v), 49);  // frozen: no update
    SendMessage(v, MSG_FREEZECTRL, 0, 0);
    // The item added while frozen counts now. The height set on thawing is the plain sum, 48 + 10
    // = 58, without the extra pixel seen after an ordinary add.
    EXPECT_EQ(ContHeight(v), 58);

    ScrollViewItemInfo info = {-1, 0, 0};
    // A null wParam is allowed when the caller doesn't need the item's address; the index is still
    // returned.
    EXPECT_EQ(SendMessage(v, SVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info)), 4);
    EXPECT_EQ(SendMessage(v, SVM_COUNTITEMS, 0, 0), 5);
}

TEST_F(ScrollView, DeleteAndHeightAnswerTheirOwnResults) {
    HWND v = View(100);
    ScrollViewItem* a = Add(v, 20);
    Add(v, 30);
    EXPECT_EQ(SendMessage(v, SVM_SETITEMHEIGHT, 0, 20), -1);  // unchanged
    EXPECT_EQ(SendMessage(v, SVM_SETITEMHEIGHT, 0, -3), -1);
    EXPECT_EQ(SendMessage(v, SVM_SETITEMHEIGHT, 9, 10), -1);  // no such item
    // Here 0 really means no height, unlike in an add, where it selects the default. The result is
    // the old height, so -1 alone marks a refusal and 0 can be a success.
    EXPECT_EQ(SendMessage(v, SVM_SETITEMHEIGHT, 0, 0), 20);
    EXPECT_EQ(SendMessage(v, SVM_SETITEMHEIGHT, 0, 5), 0);    // the old height, 0
    EXPECT_EQ(a->height, 5);
    // The total follows each change: 5 + 30 = 35, and 30 once the first item is deleted.
    EXPECT_EQ(Data(v)->ilist.totalHeight, 35);
    EXPECT_EQ(SendMessage(v, SVM_DELITEM, 5, 0), -1);
    EXPECT_EQ(SendMessage(v, SVM_DELITEM, 0, 0), 0);
    EXPECT_EQ(Data(v)->ilist.totalHeight, 30);
    EXPECT_EQ(SendMessage(v, SVM_COUNTITEMS, 0, 0), 1);
}

TEST_F(ScrollView, KeysWrapSkipEmptyItemsAndNotifyInOrder) {
    HWND v = View(100);
    ScrollViewItem* it[4];
    for (int i = 0; i < 4; ++i) it[i] = Add(v, 10, -1, 100 + i);
    SendMessage(v, SVM_SETITEMHEIGHT, 2, 0);  // the third takes no room
    auto current = [&] { return static_cast<int>(SendMessage(v, SVM_GETHILIGHT, 0, 0)); };
    // The steps build on each other. Up with no highlight picks the last item, and Down from there
    // wraps to the first. Between items 1 and 3 both directions pass over item 2, which has no
    // height.
    struct Step {
        int key;
        int expect;
    } steps[] = {
        {KEY_UP, 3},   {KEY_DOWN, 0}, {KEY_UP, 3},         {KEY_UP, 1},
        {KEY_DOWN, 3}, {102 /* home */, 0}, {107 /* end */, 3},
    };
    for (const Step& s : steps) {
        SendMessage(v, MSG_KEYDOWN, s.key, 0);
        EXPECT_EQ(current(), s.expect) << "key " << s.key;
    }
    // With the first item empty too, Home lands on the second; Up from
    // there finds only empty items before it and runs out: nothing changes.
    SendMessage(v, SVM_SETITEMHEIGHT, 0, 0);
    SendMessage(v, MSG_KEYDOWN, 102, 0);
    EXPECT_EQ(current(), 1);
    g_scrolledNotified.clear();
    SendMessage(v, MSG_KEYDOWN, KEY_UP, 0);
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(g_scrolledNotified.empty());

    SendMessage(v, MSG_KEYDOWN, KEY_DOWN, 0);
    // One key press gives exactly two notifications: the item being left comes first, then the
    // newly highlighted one. Item 2 is passed over without any.
    ASSERT_EQ(g_scrolledNotified.size(), 2u);
    EXPECT_EQ(g_scrolledNotified[0].code, SVN_LEAVEITEM);
    EXPECT_EQ(g_scrolledNotified[0].data, reinterpret_cast<DWORD_PTR>(it[1]));
    EXPECT_EQ(g_scrolledNotified[1].code, SVN_HILIGHTCHANGE);
    EXPECT_EQ(g_scrolledNotified[1].data, reinterpret_cast<DWORD_PTR>(it[3]));
}

TEST_F(ScrollView, ClicksHighlightItemsAndBelowThemClearTheHighlight) {
    HWND v = View(100);
    ScrollViewItem* a = Add(v, 20);
    ScrollViewItem* b = Add(v, 20);
    // The position is packed with y in the high word and x in the low word.
    auto click = [&](int x, int y) { SendMessage(v, MSG_LBUTTONDOWN, 0, (y << 16) | x); };
    // Less the top margin of 5, the click is at 25 in the content, where b covers 20 to 39. The
    // click is reported before the change of highlight.
    click(10, 5 + 25);  // in b
    ASSERT_EQ(g_scrolledNotified.size(), 2u);
    EXPECT_EQ(g_scrolledNotified[0].code, SVN_ITEMCLICK);
    EXPECT_EQ(g_scrolledNotified[1].code, SVN_HILIGHTCHANGE);
    EXPECT_EQ(g_scrolledNotified[1].data, reinterpret_cast<DWORD_PTR>(b));
    EXPECT_EQ(scrollview_is_item_hilight(v, b), 1);
    // Marks the first item by position while the highlight stays on b, so two items are selected
    // for the next click to clear.
    SendMessage(v, SVM_MARKITEM, 0, 1);
    EXPECT_EQ(scrollview_is_item_selected(a), 1);

    g_scrolledNotified.clear();
    click(10, 5 + 60);  // below the items
    // Row 60 of the content is past the two items, which end at 40. No item click is reported,
    // just a change with data 0, and a's separate mark goes as well.
    ASSERT_EQ(g_scrolledNotified.size(), 1u);
    EXPECT_EQ(g_scrolledNotified[0].code, SVN_HILIGHTCHANGE);
    EXPECT_EQ(g_scrolledNotified[0].data, 0u);
    EXPECT_EQ(SendMessage(v, SVM_GETHILIGHT, 0, 0), -1);
    EXPECT_EQ(scrollview_is_item_selected(a), 0);
    EXPECT_EQ(scrollview_is_item_selected(b), 0);

    g_scrolledNotified.clear();
    click(2, 10);  // in the margin: nothing
    EXPECT_TRUE(g_scrolledNotified.empty());

    // Style 0x1 keeps the click notification back.
    HWND quiet = View(100, STYLE_VISIBLE | SVS_NOCLICKNOTIFY);
    Add(quiet, 20);
    g_scrolledNotified.clear();
    SendMessage(quiet, MSG_LBUTTONDOWN, 0, (10 << 16) | 10);
    ASSERT_EQ(g_scrolledNotified.size(), 1u);
    EXPECT_EQ(g_scrolledNotified[0].code, SVN_HILIGHTCHANGE);
}

TEST_F(ScrollView, SortedViewIgnoresTheIndex) {
    HWND v = View(100, STYLE_VISIBLE | SVS_AUTOSORT);
    // The comparison must be in place before the first adds, because a sorted view uses it to find
    // each place. The index in the request is then overridden: 10 asks for 1 and gets 0, 20 asks
    // for 0 and gets 1.
    SendMessage(v, SVM_SETCOMPAREOP, 0, reinterpret_cast<LPARAM>(CompareData));
    int index = -1;
    Add(v, 0, -1, 30, &index);
    EXPECT_EQ(index, 0);
    Add(v, 0, 1, 10, &index);
    EXPECT_EQ(index, 0);
    Add(v, 0, 0, 20, &index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(DataInOrder(&Data(v)->ilist), (std::vector<DWORD_PTR>{10, 20, 30}));
}

TEST_F(ScrollView, MovingToAnItemScrollsItIntoViewAndDrawsOnlyVisibleItems) {
    HWND v = View(50);  // visible height 40
    for (int i = 0; i < 6; ++i) Add(v, 20, -1, i);
    SendMessage(v, SVM_SETHILIGHT, 4, 1);
    EXPECT_EQ(SendMessage(v, SVM_GETCONTENTY, 0, 0), 100 - 40 + 1);  // bottom of item 4 shown
    // Static because the draw operation is a plain function pointer, and a lambda turned into one
    // can't capture locals. It outlives the test body, so it is cleared before use.
    static std::vector<std::pair<DWORD_PTR, int>> drawn;
    drawn.clear();
    SendMessage(v, SVM_SETDRAWOP, 0,
                reinterpret_cast<LPARAM>(+[](HWND, ItemListItem* item, HDC, const Rect* rc) {
                    drawn.push_back({item->addData, rc->top});
                }));
    HDC hdc = GetClientDC(v);
    // Called directly with a client device context, so the test doesn't depend on when a paint
    // message arrives.
    scrollview_draw(v, hdc, Data(v));
    ReleaseDC(hdc);
    ASSERT_FALSE(drawn.empty());
    // Item 2 ends at window y 4, above the view's top 5: skipped. Item 5
    // starts at 44, inside the view that ends at 45: drawn.
    EXPECT_EQ(drawn.front().first, 3u);
    // The top margin plus the heights of the three items before it, less the origin: 5 + 60 - 61 =
    // 4. The item starts above the view and is still drawn.
    EXPECT_EQ(drawn.front().second, 5 + 60 - 61);
    EXPECT_EQ(drawn.back().first, 5u);

    SendMessage(v, SVM_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(v, SVM_COUNTITEMS, 0, 0), 0);
    // With no items the content falls back to the height of the view, 40.
    EXPECT_EQ(ContHeight(v), 40);
    EXPECT_EQ(SendMessage(v, SVM_GETCONTENTY, 0, 0), 0);
}

TEST_F(ScrollView, BaseProcedureScrollsByPagesAndFollowsTheClientSize) {
    HWND v = View(50, kBars);  // visible 190 x 40
    for (int i = 0; i < 10; ++i) Add(v, 20);
    EXPECT_EQ(ContHeight(v), 201);
    EXPECT_TRUE(BarShown(v->VScroll));
    // The content is no wider than the view, so only the vertical bar is needed for 201 rows in a
    // view of 40.
    EXPECT_FALSE(BarShown(v->HScroll));
    // A page is the view's height of 40, so the origin goes 0, 40, 80 and back to 40. The Right
    // key must leave the vertical position alone.
    struct Step {
        int key;
        int contY;
    } steps[] = {{109 /* page down */, 40}, {109, 80}, {104 /* page up */, 40}, {KEY_RIGHT, 40}};
    for (const Step& s : steps) {
        SendMessage(v, MSG_KEYDOWN, s.key, 0);
        EXPECT_EQ(SendMessage(v, SVM_GETCONTENTY, 0, 0), s.contY) << "key " << s.key;
    }

    Rect margins{};
    SendMessage(v, SVM_GETMARGINS, 0, reinterpret_cast<LPARAM>(&margins));
    EXPECT_EQ(margins.left, 5);
    EXPECT_EQ(margins.bottom, 5);
    // The client grows: the view follows, minus the margins; margins wider
    // than the new client leave an empty view.
    Rect client = {0, 0, 200, 100};
    // The message carries the new client rectangle and the window is not resized. The view becomes
    // 200 - 10 = 190 by 100 - 10 = 90.
    EXPECT_EQ(SendMessage(v, MSG_CLIENTSIZECHANGING, 0, reinterpret_cast<LPARAM>(&client)), 0);
    EXPECT_EQ(SendMessage(v, SVM_GETVISIBLEHEIGHT, 0, 0), 90);
    EXPECT_EQ(SendMessage(v, SVM_GETVISIBLEWIDTH, 0, 0), 190);
    EXPECT_EQ(ContHeight(v), 201);
    client = {0, 0, 6, 8};
    SendMessage(v, MSG_CLIENTSIZECHANGING, 0, reinterpret_cast<LPARAM>(&client));
    // 6 - 10 and 8 - 10 are both negative, and the view must stop at 0 in each direction.
    EXPECT_EQ(SendMessage(v, SVM_GETVISIBLEWIDTH, 0, 0), 0);
    EXPECT_EQ(SendMessage(v, SVM_GETVISIBLEHEIGHT, 0, 0), 0);
}
