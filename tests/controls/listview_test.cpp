// The list view: its registration and creation, columns, rows and their
// tree, cells, checks, sorting, finding and folding through its messages;
// the painted header and rows in the frame buffer; the flush flag against
// the refresh queue; and the pointer and keys as the control receives them.
// The pictures are the tests' own: a 16 x 16 check box of four one-colour
// quarters and 6 x 6 fold signs.
#include <cstring>
#include <string>
#include <vector>

#include "../window/control_fixture.h"
#include "capture.h"
#include "controls/control_classes.h"
#include "controls/listview_internal.h"
#include "engine_fixture.h"
#include "gui_engine.h"
#include "system_fonts.h"

namespace {

struct ListViewNotified {
    int code;
    DWORD_PTR data;
    DWORD_PTR wParam;  // of the message, for the codes that point at it
};
std::vector<ListViewNotified> g_listViewNotified;
void RecordListViewNotify(HWND, int, int code, DWORD_PTR data) {
    // The {wParam, lParam} pair lives only while the control reports.
    const bool pair = code >= 4 && code <= 8;
    g_listViewNotified.push_back({code, data, pair && data ? reinterpret_cast<const DWORD_PTR*>(data)[0] : 0});
}

std::vector<int> ListViewCodes() {
    std::vector<int> out;
    for (const ListViewNotified& n : g_listViewNotified) out.push_back(n.code);
    return out;
}

LPARAM P(const void* p) { return reinterpret_cast<LPARAM>(p); }
LPARAM ListViewAt(int x, int y) { return static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF)); }

// Rows compare by item data; 0 for equal data.
int ByData(ListViewItem* a, ListViewItem* b, ListViewSortInfo*) {
    return static_cast<int>(a->itemData) - static_cast<int>(b->itemData);
}
int Equal(ListViewItem*, ListViewItem*, ListViewSortInfo*) { return 0; }

int g_delays;
void CountDelay(int) { ++g_delays; }

constexpr int kRowH = 20;
constexpr int kHeadH = 20;
constexpr int kFoldW = 6;

}  // namespace

class ListViewTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_listViewNotified.clear();
        g_listViewDlgCode = 0x19;
        g_lvFlushEnabled = 1;
        MakeCheckBox();
        MakeSkin("lvfold", kFoldW, kFoldW, 250, 250, 0);
        MakeSkin("lvunfold", kFoldW, kFoldW, 0, 250, 250);
        {
            OutputCapture quiet;
            ASSERT_EQ(RegisterListViewControl(), 1);
        }
        main_ = Main({0, 0, 600, 500});
        ASSERT_NE(main_, HWND_INVALID);
    }

    void TearDown() override {
        if (GetCapture() != nullptr) ReleaseCapture();
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) ForceDestroy(*it);
        created_.clear();
        UnregisterWindowClass("ListView");
        g_lvFlushEnabled = 1;
        ControlTest::TearDown();
    }

    // Quarters: unchecked green, checked red, disabled blue, the fourth grey.
    void MakeCheckBox() {
        MakeSkin("checkbox", 16, 16, 90, 90, 90);
        Bitmap& b = skins_.back();
        const Pixel q[4] = {Green(), Red(), Blue(), Rgb(90, 90, 90)};
        for (uint32_t y = 0; y < 16; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(b.bits + y * b.pitch);
            for (uint32_t x = 0; x < 16; ++x) row[x] = q[(y >= 8) * 2 + (x >= 8)];
        }
    }
    static Pixel Green() { return Rgb(0, 200, 0); }
    static Pixel Red() { return Rgb(200, 0, 0); }
    static Pixel Blue() { return Rgb(0, 0, 200); }

    // A list view at (10, 20) of 300 x 200, header 20, with the columns of
    // the given widths.
    HWND List(uint32_t style = 0, std::vector<int> widths = {80, 60}, int w = 300, int h = 200) {
        HWND lv = CreateWindowEx("ListView", "", STYLE_VISIBLE | style, 0, 7, 10, 20, w, h, main_, 0);
        EXPECT_NE(lv, HWND_INVALID);
        if (lv == HWND_INVALID) return lv;
        SetNotificationCallback(lv, RecordListViewNotify);
        Send(lv, LVM_SETHEADERHEIGHT, kHeadH);
        for (int width : widths) Column(lv, width);
        g_listViewNotified.clear();
        return lv;
    }

    static int Column(HWND lv, int width, int index = -1, const char* text = nullptr, uint32_t flags = 0,
                      LVSORTCOMPARE compare = nullptr) {
        ListViewColumnInfo c{};
        c.index = index;
        c.width = width;
        c.text = const_cast<char*>(text);
        c.flags = flags;
        c.compare = compare;
        return static_cast<int>(Send(lv, LVM_ADDCOLUMN, 0, P(&c)));
    }

    static ListViewItem* Row(HWND lv, int index, DWORD_PTR data = 0, ListViewItem* parent = nullptr,
                             uint32_t flags = 0, int height = kRowH) {
        ListViewItemInfo info{};
        info.index = index;
        info.height = height;
        info.itemData = data;
        info.flags = flags;
        const LRESULT r = Send(lv, LVM_ADDITEM, reinterpret_cast<WPARAM>(parent), P(&info));
        return r == -1 ? nullptr : reinterpret_cast<ListViewItem*>(r);
    }

    static int SetText(HWND lv, ListViewItem* item, int column, const char* text, uint32_t flags = 0) {
        ListViewSubItemInfo s{};
        s.column = column;
        s.text = const_cast<char*>(text);
        s.flags = flags;
        s.textPixel = Rgb(250, 250, 250);
        return static_cast<int>(Send(lv, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(item), P(&s)));
    }

    static std::string Text(HWND lv, ListViewItem* item, int column) {
        char buf[64] = {};
        ListViewSubItemInfo s{};
        s.column = column;
        s.text = buf;
        s.textMax = sizeof buf;
        if (Send(lv, LVM_GETSUBITEMTEXT, reinterpret_cast<WPARAM>(item), P(&s)) != 0) return "<none>";
        return buf;
    }

    static LRESULT Send(HWND lv, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessage(lv, message, wParam, lParam);
    }

    static ListViewData* Data(HWND lv) { return LvData(lv); }

    static std::vector<DWORD_PTR> DataInOrder(HWND lv) {
        std::vector<DWORD_PTR> out;
        const int n = static_cast<int>(Send(lv, LVM_GETITEMCOUNT));
        for (int i = 0; i < n; ++i) out.push_back(Send(lv, LVM_GETITEMDATA, i));
        return out;
    }

    static int RowHeight(HWND lv, ListViewItem* item) {
        ListViewItemInfo info{};
        EXPECT_EQ(Send(lv, LVM_GETITEMINFO, reinterpret_cast<WPARAM>(item), P(&info)), 0);
        return info.height;
    }

    // The control's client point on the screen.
    static uint32_t ScreenAt(HWND lv, int x, int y) {
        ClientToScreen(lv, &x, &y);
        return ScreenPixel(x, y);
    }

    void Paint(HWND lv) {
        Pump();
        FillScreen(Rgb(1, 1, 1));
        InvalidateRect(lv, nullptr, FALSE);
        Send(lv, MSG_PAINT);
    }

    // Mouse messages as the control gets them: client points, screen ones
    // while it holds the capture, which the desktop sends with the status
    // bits g_captureForm (0: as the control's messages are documented).
    static inline WPARAM g_captureForm = KS_CAPTURED | KS_LEFTBUTTON;
    static void Mouse(HWND lv, int message, int x, int y) {
        const bool captured = GetCapture() == lv;
        if (captured) ClientToScreen(lv, &x, &y);
        Send(lv, message, captured ? g_captureForm : 0, ListViewAt(x, y));
    }
    static void Click(HWND lv, int x, int y) {
        Mouse(lv, MSG_LBUTTONDOWN, x, y);
        Mouse(lv, MSG_LBUTTONUP, x, y);
    }
    // The client y of a row's middle (rows from the top, no scrolling).
    static int RowY(int position) { return kHeadH + 1 + position * kRowH + kRowH / 2; }

    HWND main_ = nullptr;
};

// ---- Registration and life ----

TEST_F(ListViewTest, RegistrationReportsMissingFoldPicturesAndCreationNeedsTheCheckBox) {
    ControlClassInfo* c = FindControlClass("listview");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->bkColor, WinElementColors[24]);
    EXPECT_EQ(c->cursor, GetSystemCursor(0));
    ASSERT_TRUE(UnregisterWindowClass("ListView"));

    const Bitmap none{};
    PlaceStockBitmap("lvfold", &none);
    PlaceStockBitmap("lvunfold", &none);
    {
        OutputCapture out;
        EXPECT_EQ(RegisterListViewControl(), 1) << "registration goes on";
        EXPECT_EQ(out.Err(), "listview: load fold bitmap failure\nlistview: load unfold bitmap failure\n");
    }
    EXPECT_EQ(g_lvFoldBitmap, nullptr);

    PlaceStockBitmap("checkbox", &none);
    OutputCapture out;
    EXPECT_EQ(CreateWindowEx("ListView", "", STYLE_VISIBLE, 0, 1, 0, 0, 100, 100, main_, 0), HWND_INVALID);
    EXPECT_EQ(out.Out(), "GetStockBitmap failure! STOCKBMP_CHECKBOX\n");
}

TEST_F(ListViewTest, CreationSetsTheHeaderMarginsAndDialogCode) {
    g_listViewDlgCode = 0x1D;
    HWND lv = CreateWindowEx("ListView", "", STYLE_VISIBLE, 0, 1, 0, 0, 200, 100, main_, 0);
    ASSERT_NE(lv, HWND_INVALID);
    const ListViewData* d = Data(lv);
    const int size = LvFontSize(lv);
    EXPECT_EQ(d->headerHeight, size + 6);
    EXPECT_EQ(Send(lv, SVM_GETTOPMARGIN), size + 7);
    EXPECT_EQ(Send(lv, SVM_GETLEFTMARGIN), 1);
    EXPECT_EQ(d->resizeColumn, -1);
    EXPECT_EQ(Send(lv, MSG_GETDLGCODE), kListDlgCode) << "the arrows along it are its own";
    EXPECT_EQ(Send(lv, LVM_SETHEADERHEIGHT, static_cast<WPARAM>(-5)), 1);
    EXPECT_EQ(d->headerHeight, 0) << "negative is 0";
    EXPECT_EQ(Send(lv, SVM_GETTOPMARGIN), 1);
    int column = 7, zero = 7;
    Send(lv, LVM_SETCARETPOS, 0, 33);
    EXPECT_EQ(Send(lv, LVM_GETCARETPOS, reinterpret_cast<WPARAM>(&column), P(&zero)), 33);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(zero, 0) << "always 0 through lParam";
}

// ---- Columns ----

TEST_F(ListViewTest, ColumnWidthsFollowTheMinimumRules) {
    HWND lv = List(0, {});
    struct Case {
        int given, stored;
    } cases[] = {{0, 62}, {-4, 62}, {1, 10}, {5, 10}, {10, 10}, {77, 77}};
    for (const Case& k : cases) {
        ASSERT_EQ(Column(lv, k.given), 0);
        const int last = static_cast<int>(Send(lv, LVM_GETCOLUMNCOUNT)) - 1;
        EXPECT_EQ(Send(lv, LVM_GETCOLUMNWIDTH, last), k.stored) << k.given;
    }
    EXPECT_EQ(Data(lv)->totalWidth, 62 + 62 + 10 + 10 + 10 + 77);
    EXPECT_EQ(Send(lv, SVM_GETCONTWIDTH), 300 - 2) << "never below the visible width";
    EXPECT_EQ(Send(lv, LVM_ADDCOLUMN, 0, 0), -1);
    EXPECT_EQ(Send(lv, LVM_GETCOLUMNWIDTH, 99), -1);

    // Live resizing keeps 10 at least and moves the later columns.
    ListViewColumnInfo c{};
    c.index = 0;
    c.width = 3;
    EXPECT_EQ(Send(lv, LVM_SETCOLUMN, 0, P(&c)), 0);
    EXPECT_EQ(Send(lv, LVM_GETCOLUMNWIDTH, 0), 10);
    EXPECT_EQ(LvColumnAt(Data(lv), 1)->x, 10);
    c.index = 0;
    c.width = 500;
    Send(lv, LVM_SETCOLUMN, 0, P(&c));
    EXPECT_EQ(LvColumnAt(Data(lv), 1)->x, 500);
    EXPECT_EQ(Send(lv, SVM_GETCONTWIDTH), Data(lv)->totalWidth);
    c.index = 42;
    EXPECT_EQ(Send(lv, LVM_SETCOLUMN, 0, P(&c)), -1);
}

TEST_F(ListViewTest, AMiddleColumnGivesEveryRowAnEmptyCellAndMovesLaterColumns) {
    HWND lv = List(0, {80, 60});
    ListViewItem* a = Row(lv, 0);
    ListViewItem* b = Row(lv, 1);
    SetText(lv, a, 0, "a0");
    SetText(lv, a, 1, "a1");
    SetText(lv, b, 1, "b1");
    ASSERT_EQ(Column(lv, 30, 1, "mid"), 0);
    EXPECT_EQ(Send(lv, LVM_GETCOLUMNCOUNT), 3);
    EXPECT_EQ(LvColumnAt(Data(lv), 1)->x, 80);
    EXPECT_EQ(LvColumnAt(Data(lv), 2)->x, 110);
    EXPECT_EQ(Text(lv, a, 0), "a0");
    EXPECT_EQ(Text(lv, a, 1), "<none>") << "the new cell has no text";
    EXPECT_EQ(Text(lv, a, 2), "a1");
    EXPECT_EQ(Text(lv, b, 2), "b1");

    // Deleting it moves the later column back and its cells go.
    EXPECT_EQ(Send(lv, LVM_DELETECOLUMN, 1), 0);
    EXPECT_EQ(LvColumnAt(Data(lv), 1)->x, 80);
    EXPECT_EQ(Text(lv, a, 1), "a1");
    EXPECT_EQ(Send(lv, LVM_DELETECOLUMN, 5), -1);
    // The last column takes every row with it.
    Send(lv, LVM_DELETECOLUMN, 0);
    Send(lv, LVM_DELETECOLUMN, 0);
    EXPECT_EQ(Send(lv, LVM_GETITEMCOUNT), 0);
    EXPECT_EQ(Row(lv, 0), nullptr) << "no column, no row";
}

TEST_F(ListViewTest, GetColumnCopiesWithinTheBufferSize) {
    HWND lv = List(0, {});
    Column(lv, 40, -1, "Channel name");
    Column(lv, 40);
    struct Case {
        int textMax;
        const char* expected;
    } cases[] = {{16, "Channel name"}, {13, "Channel name"}, {12, "Channel nam"}, {8, "Channel"}, {1, ""}};
    for (const Case& k : cases) {
        char buf[16];
        std::memset(buf, '#', sizeof buf);
        ListViewColumnInfo c{};
        c.text = buf;
        c.textMax = k.textMax;
        ASSERT_EQ(Send(lv, LVM_GETCOLUMN, 0, P(&c)), 0);
        EXPECT_STREQ(buf, k.expected) << k.textMax;
        if (k.textMax < 16) EXPECT_EQ(buf[k.textMax], '#') << "nothing past the buffer: " << k.textMax;
        EXPECT_EQ(c.width, 40);
    }
    char buf[4] = "xyz";
    ListViewColumnInfo c{};
    c.text = buf;
    c.textMax = sizeof buf;
    Send(lv, LVM_GETCOLUMN, 1, P(&c));
    EXPECT_STREQ(buf, "") << "a column without text";
}

// ---- Rows and the tree ----

TEST_F(ListViewTest, RowsComeInIndexOrderAndAChildMakesATree) {
    HWND lv = List();
    for (int i = 0; i < 4; ++i) Row(lv, i, 100 + i);
    Row(lv, 99, 199);  // past the children: appended
    EXPECT_EQ(DataInOrder(lv), (std::vector<DWORD_PTR>{100, 101, 102, 103, 199}));
    EXPECT_EQ(Send(lv, LVM_GETITEMINDEX, 4), 99);
    EXPECT_EQ(Send(lv, LVM_SORTBYCOLUMN, 0), 0);
    EXPECT_FALSE(GetWindowStyle(lv) & LVS_TREEVIEW);

    ListViewItem* top = reinterpret_cast<ListViewItem*>(Send(lv, LVM_GETITEMBYINDEX, 1));
    ListViewItem* c1 = Row(lv, 0, 1011, top);
    ListViewItem* c2 = Row(lv, 1, 1012, top);
    EXPECT_TRUE(GetWindowStyle(lv) & LVS_TREEVIEW);
    EXPECT_EQ(DataInOrder(lv), (std::vector<DWORD_PTR>{100, 101, 1011, 1012, 102, 103, 199}));
    EXPECT_EQ(c1->depth, 1);
    EXPECT_EQ(top->descendants, 2);
    EXPECT_EQ(Data(lv)->root.descendants, 7);
    EXPECT_EQ(Send(lv, LVM_SORTBYCOLUMN, 0), -1) << "a tree does not sort";
    EXPECT_EQ(Send(lv, LVM_SORTITEMS, 0, P(reinterpret_cast<void*>(ByData))), -1);

    struct Case {
        int which;
        ListViewItem* item;
        ListViewItem* expected;
    } cases[] = {
        {LVIR_PARENT, c2, top},          {LVIR_FIRSTCHILD, top, c1}, {LVIR_NEXTSIBLING, c1, c2},
        {LVIR_PREVSIBLING, c2, c1},      {LVIR_PREVSIBLING, c1, nullptr},
        {LVIR_PARENT, top, &Data(lv)->root}, {9, top, nullptr},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Send(lv, LVM_GETRELATEDITEM, k.which, P(k.item)), reinterpret_cast<LRESULT>(k.expected)) << k.which;

    // A grandchild goes after the whole subtree of its older sibling.
    Row(lv, 0, 10111, c1);
    Row(lv, 2, 1013, top);
    EXPECT_EQ(DataInOrder(lv), (std::vector<DWORD_PTR>{100, 101, 1011, 10111, 1012, 1013, 102, 103, 199}));
}

TEST_F(ListViewTest, DeletingRowsKeepsTheTreeSound) {
    HWND lv = List();
    ListViewItem* a = Row(lv, 0, 1);
    ListViewItem* b = Row(lv, 1, 2);
    ListViewItem* a1 = Row(lv, 0, 11, a);
    ListViewItem* a2 = Row(lv, 1, 12, a);
    Row(lv, 0, 111, a1);
    Row(lv, 1, 112, a1);
    ASSERT_EQ(Send(lv, LVM_GETITEMCOUNT), 6);

    // Deleting a first child makes its sibling the first child; its own
    // children go with it.
    EXPECT_EQ(Send(lv, LVM_DELETEITEM, 0, P(a1)), 0);
    EXPECT_EQ(a->firstChild, a2);
    EXPECT_EQ(a->descendants, 1);
    EXPECT_EQ(Data(lv)->root.descendants, 3);
    EXPECT_EQ(DataInOrder(lv), (std::vector<DWORD_PTR>{1, 12, 2}));

    // A parent with children: its whole subtree goes, nothing dangles.
    EXPECT_EQ(Send(lv, LVM_DELETEITEM, 0, P(a)), 0);
    EXPECT_EQ(DataInOrder(lv), (std::vector<DWORD_PTR>{2}));
    EXPECT_EQ(Data(lv)->root.firstChild, b);
    EXPECT_EQ(Send(lv, SVM_GETCONTHEIGHT), std::max<LRESULT>(kRowH, Send(lv, SVM_GETVISIBLEHEIGHT)));

    EXPECT_EQ(Send(lv, LVM_DELETEITEM, 0, 0), -1);
    EXPECT_EQ(Send(lv, LVM_DELETEITEM, 5, 0), -1);
    EXPECT_EQ(Send(lv, LVM_DELETEITEM, 1, 0), 0) << "position + 1";
    EXPECT_EQ(Send(lv, LVM_GETITEMCOUNT), 0);

    Row(lv, 0, 5);
    ListViewItem* p = Row(lv, 1, 6);
    Row(lv, 0, 61, p);
    EXPECT_EQ(Send(lv, LVM_DELETEALLITEMS), 0);
    EXPECT_EQ(Send(lv, LVM_GETITEMCOUNT), 0);
    EXPECT_EQ(Data(lv)->root.firstChild, nullptr);
    EXPECT_EQ(Data(lv)->root.depth, -1);
    EXPECT_NE(Row(lv, 0, 7), nullptr) << "the list works on";
}

TEST_F(ListViewTest, FoldingHidesTheSubtreeAndKeepsFoldedDescendantsHidden) {
    HWND lv = List();
    ListViewItem* top = Row(lv, 0, 1);
    ListViewItem* a = Row(lv, 0, 11, top);
    ListViewItem* a1 = Row(lv, 0, 111, a);
    ListViewItem* b = Row(lv, 1, 12, top);
    Row(lv, 1, 2);
    const int visible = static_cast<int>(Send(lv, SVM_GETVISIBLEHEIGHT));
    ASSERT_GT(visible, 0);

    EXPECT_EQ(Send(lv, LVM_FOLDITEM, 1, P(a)), 0);
    EXPECT_EQ(RowHeight(lv, a1), 0);
    EXPECT_EQ(Send(lv, LVM_FOLDITEM, 1, P(top)), 0);
    for (ListViewItem* r : {a, a1, b}) EXPECT_EQ(RowHeight(lv, r), 0);
    EXPECT_EQ(RowHeight(lv, top), kRowH);
    EXPECT_EQ(Data(lv)->svdata.ilist.totalHeight, 2 * kRowH);

    // A row added under a folded parent takes no room until it unfolds.
    ListViewItem* late = Row(lv, 2, 13, top);
    EXPECT_EQ(RowHeight(lv, late), 0);
    ListViewItem* deep = Row(lv, 1, 112, a);
    EXPECT_EQ(RowHeight(lv, deep), 0) << "its grandparent is folded";

    EXPECT_EQ(Send(lv, LVM_FOLDITEM, 0, P(top)), 0);
    EXPECT_EQ(RowHeight(lv, a), kRowH);
    EXPECT_EQ(RowHeight(lv, b), kRowH);
    EXPECT_EQ(RowHeight(lv, late), kRowH);
    EXPECT_EQ(RowHeight(lv, a1), 0) << "a folded child keeps its rows hidden";
    EXPECT_EQ(RowHeight(lv, deep), 0);
    EXPECT_EQ(Data(lv)->svdata.ilist.totalHeight, 5 * kRowH);

    EXPECT_EQ(Send(lv, LVM_FOLDITEM, 0, P(top)), 0) << "already unfolded: no change";
    EXPECT_EQ(Send(lv, LVM_FOLDITEM, 1, 0), -1);
    // The key navigation skips the hidden rows.
    Send(lv, LVM_SELECTITEM, 1);
    Send(lv, MSG_KEYDOWN, KEY_DOWN);
    EXPECT_EQ(reinterpret_cast<ListViewItem*>(Send(lv, LVM_GETCURRENTITEM)), b);
}

// ---- Cells, checks, finding ----

TEST_F(ListViewTest, CellTextsAreCopiedAndReadWithinTheCallersSize) {
    HWND lv = List();
    ListViewItem* r = Row(lv, 0, 1);
    EXPECT_EQ(SetText(lv, r, 0, "Front door camera"), 0);
    EXPECT_EQ(SetText(lv, r, 1, nullptr), 0);
    EXPECT_EQ(Text(lv, r, 1), "") << "NULL sets an empty text";
    EXPECT_EQ(SetText(lv, r, 2, "x"), -1) << "no such cell";
    ListViewSubItemInfo s{};
    s.row = 3;
    EXPECT_EQ(Send(lv, LVM_SETSUBITEM, 0, P(&s)), -1) << "no such row";
    EXPECT_EQ(Send(lv, LVM_SETSUBITEM, 0, 0), -1);

    s.row = 0;
    s.column = 0;
    EXPECT_EQ(Send(lv, LVM_GETSUBITEMTEXTLEN, 0, P(&s)), 17);
    char buf[12];
    std::memset(buf, '#', sizeof buf);
    s.text = buf;
    s.textMax = 6;
    EXPECT_EQ(Send(lv, LVM_GETSUBITEMTEXT, 0, P(&s)), 0);
    EXPECT_STREQ(buf, "Front");
    EXPECT_EQ(buf[6], '#') << "nothing past the size";
    s.textMax = 0;
    EXPECT_EQ(Send(lv, LVM_GETSUBITEMTEXT, 0, P(&s)), -1) << "no size, no copy";

    ListViewItem* fresh = Row(lv, 1, 2);
    s.row = 1;
    s.textMax = sizeof buf;
    EXPECT_EQ(Send(lv, LVM_GETSUBITEMTEXT, 0, P(&s)), -1) << "a cell never set has no text";
    EXPECT_EQ(Send(lv, LVM_GETSUBITEMTEXTLEN, 0, P(&s)), -1);
    s.text = const_cast<char*>("replaced");
    EXPECT_EQ(Send(lv, LVM_SETSUBITEMTEXT, reinterpret_cast<WPARAM>(fresh), P(&s)), 0);
    EXPECT_EQ(Text(lv, fresh, 0), "replaced");

    // Flags add up and are never removed.
    SetText(lv, r, 1, "", LVFLAG_BAR);
    SetText(lv, r, 1, "", LVFLAG_CHECKBOX);
    EXPECT_EQ(LvCellAt(r, 1)->flags, LVFLAG_BAR | LVFLAG_CHECKBOX);
}

// A row's cells keep short texts in the row's own memory and longer ones
// apart; cells of a column added later are apart too. Every text reads back
// whatever its length and what it replaced, a cell given its own text keeps
// it, and cells, columns and rows go without a leak or a second free (the
// sanitizers watch).
TEST_F(ListViewTest, CellTextsReadBackAcrossLengthsOwnTextsAndColumnsAddedAndRemoved) {
    HWND lv = List(0, {80, 60});
    ListViewItem* a = Row(lv, 0);
    ListViewItem* b = Row(lv, 1);
    const std::string shorter(31, 's'), edge(32, 'e'), longer(60, 'l'), none;
    for (const std::string& t : {shorter, edge, longer, none, shorter, longer, edge, shorter}) {
        ASSERT_EQ(SetText(lv, a, 0, t.c_str()), 0);
        EXPECT_EQ(Text(lv, a, 0), t) << t.size() << " bytes";
    }
    for (const std::string& t : {shorter, longer}) {
        SetText(lv, a, 1, t.c_str());
        ASSERT_EQ(SetText(lv, a, 1, LvCellAt(a, 1)->text), 0);
        EXPECT_EQ(Text(lv, a, 1), t) << "its own text, " << t.size() << " bytes";
        ListViewSubItemInfo s{};
        s.column = 1;
        s.text = LvCellAt(a, 1)->text;
        ASSERT_EQ(Send(lv, LVM_SETSUBITEMTEXT, reinterpret_cast<WPARAM>(a), P(&s)), 0);
        EXPECT_EQ(Text(lv, a, 1), t) << "its own text again, " << t.size() << " bytes";
    }
    SetText(lv, b, 0, longer.c_str());
    SetText(lv, b, 1, "b1");

    // A column in front: each row gets a new cell, which takes texts of
    // every length too, and the old cells move along with theirs.
    ASSERT_EQ(Column(lv, 30, 0, "first"), 0);
    for (const std::string& t : {shorter, longer, edge}) {
        ASSERT_EQ(SetText(lv, a, 0, t.c_str()), 0);
        EXPECT_EQ(Text(lv, a, 0), t) << "added cell, " << t.size() << " bytes";
    }
    SetText(lv, b, 0, "b0");
    EXPECT_EQ(Text(lv, a, 1), shorter);
    EXPECT_EQ(Text(lv, a, 2), longer);
    EXPECT_EQ(Text(lv, b, 1), longer);
    EXPECT_EQ(Text(lv, b, 2), "b1");

    // A column the rows were made with goes, then a row, then the added
    // column: what is left reads as before.
    ASSERT_EQ(Send(lv, LVM_DELETECOLUMN, 1), 0);
    EXPECT_EQ(Text(lv, a, 0), edge);
    EXPECT_EQ(Text(lv, a, 1), longer);
    EXPECT_EQ(Text(lv, b, 1), "b1");
    ASSERT_EQ(Send(lv, LVM_DELETEITEM, 0, P(a)), 0);
    ASSERT_EQ(Send(lv, LVM_DELETECOLUMN, 0), 0);
    EXPECT_EQ(Text(lv, b, 0), "b1");
    ASSERT_EQ(SetText(lv, b, 0, longer.c_str()), 0);
    EXPECT_EQ(Text(lv, b, 0), longer);
}

TEST_F(ListViewTest, ChecksOfDisabledRowsReadZero) {
    HWND lv = List();
    ListViewItem* on = Row(lv, 0, 1);
    ListViewItem* off = Row(lv, 1, 2, nullptr, LVIF_DISABLE);
    EXPECT_EQ(off->enabled, 0);
    EXPECT_EQ(Send(lv, LVM_CHECKITEM, 0), 0);
    EXPECT_EQ(Send(lv, LVM_GETCHECK, 0), 1);
    EXPECT_EQ(Send(lv, LVM_CHECKITEM, 0, P(off)), 0);
    EXPECT_EQ(off->checked, 0) << "a disabled row is not checked";
    off->checked = 1;
    EXPECT_EQ(Send(lv, LVM_GETCHECK, 1), 0) << "checked but disabled reads 0";
    EXPECT_EQ(Send(lv, LVM_GETCHECK, 7), -1);
    EXPECT_EQ(Send(lv, LVM_UNCHECKITEM, 0, P(on)), 0);
    EXPECT_EQ(Send(lv, LVM_GETCHECK, 0), 0);

    // The toggle checks every row, disabled ones too, and reports nothing.
    off->checked = 0;
    EXPECT_EQ(Send(lv, LVM_TOGGLECHECKALL), 1);
    EXPECT_EQ(on->checked + off->checked, 2);
    EXPECT_EQ(Send(lv, LVM_TOGGLECHECKALL), 0);
    EXPECT_EQ(on->checked + off->checked, 0);
    EXPECT_TRUE(g_listViewNotified.empty());
    EXPECT_EQ(Send(lv, LVM_SETHEADERCHECK, 1), 0);
    EXPECT_EQ(LvFirstColumn(Data(lv))->checkState, 1);
    HWND bare = List(0, {});
    EXPECT_EQ(Send(bare, LVM_TOGGLECHECKALL), -1);
    EXPECT_EQ(Send(bare, LVM_SETHEADERCHECK, 1), -1);
}

TEST_F(ListViewTest, FindByDataAndByLeadingTexts) {
    HWND lv = List();
    ListViewItem* a = Row(lv, 0, 10);
    ListViewItem* b = Row(lv, 1, 20);
    ListViewItem* b1 = Row(lv, 0, 30, b);
    SetText(lv, a, 0, "cam");
    SetText(lv, a, 1, "1");
    SetText(lv, b, 0, "cam");
    SetText(lv, b, 1, "2");
    SetText(lv, b1, 0, "cam");  // column 1 never set: its text is NULL

    const char* camTwo[] = {"cam", "2"};
    const char* camEmpty[] = {"cam", ""};
    const char* camNull[] = {"cam", nullptr};
    struct Case {
        ListViewItem* parent;
        uint32_t flags;
        int count;
        const char** texts;
        DWORD_PTR data;
        ListViewItem* expected;
    } cases[] = {
        {nullptr, LVFF_ADDDATA, 0, nullptr, 20, b},  {nullptr, LVFF_ADDDATA, 0, nullptr, 99, nullptr},
        {nullptr, LVFF_TEXT, 2, camTwo, 0, b},       {nullptr, LVFF_TEXT, 1, camTwo, 0, a},
        {nullptr, LVFF_TEXT, 2, camEmpty, 0, b1},    {nullptr, LVFF_TEXT, 2, camNull, 0, b1},
        {b, LVFF_TEXT, 1, camTwo, 0, b1},            {b, LVFF_ADDDATA, 0, nullptr, 20, nullptr},
        {nullptr, LVFF_TEXT | LVFF_ADDDATA, 1, camTwo, 30, b1}, {nullptr, 0, 1, camTwo, 10, nullptr},
        {nullptr, LVFF_TEXT, 3, camTwo, 0, nullptr},
    };
    int i = 0;
    for (const Case& k : cases) {
        ListViewFindInfo f{};
        f.flags = k.flags;
        f.columnCount = k.count;
        f.texts = k.texts;
        f.itemData = k.data;
        const LRESULT r = Send(lv, LVM_FINDITEM, reinterpret_cast<WPARAM>(k.parent), P(&f));
        EXPECT_EQ(reinterpret_cast<ListViewItem*>(r), k.expected) << "case " << i;
        ++i;
    }
    EXPECT_EQ(Send(lv, LVM_FINDITEM, 0, 0), 0);

    // The root record, as LVM_GETRELATEDITEM hands it out, stands for the
    // whole list and has no row to fold.
    auto* root = reinterpret_cast<ListViewItem*>(Send(lv, LVM_GETRELATEDITEM, LVIR_PARENT, P(a)));
    ListViewFindInfo f{};
    f.flags = LVFF_ADDDATA;
    f.itemData = 30;
    EXPECT_EQ(reinterpret_cast<ListViewItem*>(Send(lv, LVM_FINDITEM, reinterpret_cast<WPARAM>(root), P(&f))), b1);
    EXPECT_EQ(Send(lv, LVM_FOLDITEM, 1, P(root)), 0);
    EXPECT_EQ(Data(lv)->svdata.ilist.totalHeight, 3 * kRowH);
}

// ---- Sorting ----

TEST_F(ListViewTest, SortingOrdersByTheCompareThenTheSecondColumn) {
    HWND lv = List(0, {});
    Column(lv, 50, -1, "a", 0, ByData);
    Column(lv, 50);
    const struct {
        DWORD_PTR data;
        const char* second;
    } rows[] = {{3, "b"}, {1, "z"}, {2, nullptr}, {1, "a"}, {2, "c"}};
    int i = 0;
    for (const auto& r : rows) {
        ListViewItem* item = Row(lv, i++, r.data);
        if (r.second) SetText(lv, item, 1, r.second);
    }
    ListViewItem* noText = reinterpret_cast<ListViewItem*>(Send(lv, LVM_GETITEMBYINDEX, 2));
    EXPECT_EQ(Send(lv, LVM_SORTBYCOLUMN, 0), 0);
    EXPECT_EQ(DataInOrder(lv), (std::vector<DWORD_PTR>{1, 1, 2, 2, 3}));
    EXPECT_EQ(Text(lv, reinterpret_cast<ListViewItem*>(Send(lv, LVM_GETITEMBYINDEX, 0)), 1), "a");
    EXPECT_EQ(reinterpret_cast<ListViewItem*>(Send(lv, LVM_GETITEMBYINDEX, 2)), noText)
        << "a cell without text sorts as the empty text";
    EXPECT_EQ(Send(lv, LVM_SORTBYCOLUMN, 5), -1);
    EXPECT_EQ(Send(lv, LVM_SORTITEMS, 0, 0), 0) << "NULL: the first column's compare";

    // Equal rows keep their order, with or without a second column.
    HWND flat = List(0, {50});
    for (int k = 0; k < 5; ++k) Row(flat, k, 40 + k);
    EXPECT_EQ(Send(flat, LVM_SORTITEMS, 0, P(reinterpret_cast<void*>(Equal))), 0);
    EXPECT_EQ(DataInOrder(flat), (std::vector<DWORD_PTR>{40, 41, 42, 43, 44}));
    HWND none = List(0, {});
    EXPECT_EQ(Send(none, LVM_SORTITEMS, 0, 0), -1) << "no column to take the compare from";
}

// ---- Drawing ----

TEST_F(ListViewTest, RowsAreStripedAndTheCurrentRowFollowsTheFocus) {
    HWND lv = List();
    for (int i = 0; i < 3; ++i) Row(lv, i, i);
    Row(lv, 3, 3, nullptr, LVIF_DISABLE);
    const Pixel bk = GetWindowBkColor(lv);
    const Pixel black = SysPixelIndex[16];
    Send(lv, LVM_SELECTITEM, 1);
    Paint(lv);
    EXPECT_EQ(ScreenAt(lv, 40, RowY(0)), black) << "even rows";
    EXPECT_EQ(ScreenAt(lv, 40, RowY(2)), black);
    EXPECT_EQ(ScreenAt(lv, 40, RowY(1)), WinElementColors[37]) << "current row, no focus";
    EXPECT_EQ(ScreenAt(lv, 120, RowY(1)), WinElementColors[37]) << "every cell of it";
    EXPECT_EQ(ScreenAt(lv, 40, RowY(3)), bk) << "odd row";
    EXPECT_EQ(ScreenAt(lv, 40, RowY(5)), bk) << "below the last row";

    SetFocusChild(lv);
    Pump();
    Paint(lv);
    EXPECT_EQ(ScreenAt(lv, 40, RowY(1)), WinElementColors[35]) << "with the focus";

    // A disabled current row and a control without highlight show stripes.
    Send(lv, LVM_SELECTITEM, 3);
    Paint(lv);
    EXPECT_EQ(ScreenAt(lv, 40, RowY(3)), bk);
    Send(lv, LVM_SELECTITEM, 0);
    IncludeWindowStyle(lv, LVS_NOHILIGHT);
    Paint(lv);
    EXPECT_EQ(ScreenAt(lv, 40, RowY(0)), black);
}

TEST_F(ListViewTest, HeaderOutlinesFillsAndTheCheckAllBox) {
    HWND lv = List(0, {});
    Column(lv, 60, -1, nullptr, LVCF_CHECKALL);
    Column(lv, 40);
    Paint(lv);
    const Pixel black = SysPixelIndex[16];
    const Pixel bk = GetWindowBkColor(lv);
    EXPECT_EQ(ScreenAt(lv, 1, 10), black) << "outline left of column 0";
    EXPECT_EQ(ScreenAt(lv, 30, 0), black) << "outline top";
    EXPECT_EQ(ScreenAt(lv, 59, 10), black) << "outline right";
    EXPECT_EQ(ScreenAt(lv, 40, 10), bk);
    EXPECT_EQ(ScreenAt(lv, 2 + 3, (kHeadH - 8) / 2 + 3), Green()) << "unchecked quarter";
    EXPECT_EQ(ScreenAt(lv, 101, 10), black) << "outline after the last column";
    EXPECT_EQ(ScreenAt(lv, 200, 10), bk) << "fill after the last column";

    Send(lv, LVM_SETHEADERCHECK, 1);
    SetFocusChild(lv);
    Pump();
    Paint(lv);
    EXPECT_EQ(ScreenAt(lv, 2 + 3, (kHeadH - 8) / 2 + 3), Red()) << "checked quarter";
    EXPECT_EQ(ScreenAt(lv, 80, 10), WinElementColors[35]) << "focus without rows lights the header";
}

TEST_F(ListViewTest, TreeSignsAndCheckBoxesSitAtTheirIndents) {
    HWND lv = List();
    ListViewItem* top = Row(lv, 0, 1);
    ListViewItem* child = Row(lv, 0, 2, top);
    Row(lv, 0, 3, child);
    ListViewItem* leaf = Row(lv, 1, 4);
    SetText(lv, leaf, 0, "", LVFLAG_CHECKBOX);
    Send(lv, LVM_CHECKITEM, 0, P(leaf));
    Paint(lv);
    // The text box starts 2 pixels into the cell, the cell 1 into the client.
    const int box = 3, signY = kHeadH + 1 + 2 + (kRowH - 4 - kFoldW) / 2;
    EXPECT_EQ(ScreenAt(lv, box + 1, signY + 1), Rgb(0, 250, 250)) << "unfolded sign at depth 0";
    EXPECT_EQ(ScreenAt(lv, box + 2 * kFoldW + 1, signY + kRowH + 1), Rgb(0, 250, 250)) << "depth 1: 2w in";
    EXPECT_NE(ScreenAt(lv, box + 1, signY + kRowH + 1), Rgb(0, 250, 250));

    Send(lv, LVM_FOLDITEM, 1, P(child));
    Paint(lv);
    EXPECT_EQ(ScreenAt(lv, box + 2 * kFoldW + 1, signY + kRowH + 1), Rgb(250, 250, 0)) << "folded sign";
    // The last visible row is the leaf, at position 2: its check box is
    // 2 pixels into the cell, checked.
    const int leafTop = kHeadH + 1 + 2 * kRowH;
    EXPECT_EQ(ScreenAt(lv, 1 + 2 + 3, leafTop + (kRowH - 8) / 2 + 3), Red());
    leaf->flags |= LVIF_DISABLE;
    leaf->enabled = 0;
    Paint(lv);
    EXPECT_EQ(ScreenAt(lv, 1 + 2 + 3, leafTop + (kRowH - 8) / 2 + 3), Blue()) << "disabled quarter";
}

// A row whose first-column clicks toggle its check mark shows the mark in
// that column even when no cell asks for a check box: unchecked, checked,
// and only in the first column.
TEST_F(ListViewTest, ARowToggledByClicksShowsItsCheckMark) {
    HWND lv = List();
    ListViewItem* a = Row(lv, 0, 1, nullptr, LVIF_CHECKCLICK);
    SetText(lv, a, 0, "A1");
    SetText(lv, a, 1, "x");
    Row(lv, 1, 2);  // no check click: no box
    const int boxX = 1 + 2 + 3, boxY = kHeadH + 1 + (kRowH - 8) / 2 + 3;
    Paint(lv);
    EXPECT_EQ(ScreenAt(lv, boxX, boxY), Green()) << "unchecked quarter";
    EXPECT_NE(ScreenAt(lv, boxX, boxY + kRowH), Green()) << "a plain row has no box";
    EXPECT_NE(ScreenAt(lv, 1 + 80 + 3, boxY), Green()) << "the second column has none";
    Click(lv, 1 + 50, RowY(0));
    ASSERT_EQ(a->checked, 1);
    Paint(lv);
    EXPECT_EQ(ScreenAt(lv, boxX, boxY), Red()) << "checked quarter";
}

TEST_F(ListViewTest, BarsFillTheirSpanAndComboCellsDrawNoText) {
    HWND lv = List();
    ListViewItem* r = Row(lv, 0, 1);
    ListViewSubItemInfo s{};
    s.column = 1;
    s.flags = LVFLAG_BAR;
    s.barPixel = Rgb(9, 99, 199);
    s.barStart = 10;
    s.barEnd = 30;
    s.text = const_cast<char*>("");
    ASSERT_EQ(Send(lv, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(r), P(&s)), 0);
    Paint(lv);
    const int cellLeft = 1 + 80;
    EXPECT_EQ(ScreenAt(lv, cellLeft + 10, RowY(0)), Rgb(9, 99, 199));
    EXPECT_EQ(ScreenAt(lv, cellLeft + 29, RowY(0)), Rgb(9, 99, 199));
    EXPECT_EQ(ScreenAt(lv, cellLeft + 30, RowY(0)), SysPixelIndex[16]);

    // The combo-box cell makes a child of that class over the cell once.
    s.column = 0;
    s.row = 0;
    s.flags = LVFLAG_COMBOBOX;
    s.text = const_cast<char*>("choice");
    Send(lv, LVM_SETSUBITEM, 0, P(&s));
    Send(lv, LVM_SETSUBITEM, 0, P(&s));
    std::vector<HWND> boxes = Children(lv);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_STREQ(GetClassName(boxes[0]), "COMBOBOX");
    EXPECT_EQ(boxes[0]->Rect.right - boxes[0]->Rect.left, 80);
    EXPECT_EQ(boxes[0]->Rect.bottom - boxes[0]->Rect.top, kRowH);
}

// ---- Combo-box cells ----

// The box of a combo-box cell: a real drop-down combo box, made once, at the
// cell's place in content coordinates (the sum of the earlier column widths,
// the row height times the row position), sized to the cell, with the cell
// text in its field. The list view asks nothing more of it, so scrolling and
// resizing columns leave it where it was made.
TEST_F(ListViewTest, ComboCellIsADropDownBoxHoldingTheCellText) {
    HWND lv = List(0, {80, 60, 200});
    for (int i = 0; i < 20; ++i) Row(lv, i, i);
    ListViewSubItemInfo s{};
    s.row = 2;
    s.column = 1;
    s.flags = LVFLAG_COMBOBOX;
    s.text = const_cast<char*>("Weekly");
    ASSERT_EQ(Send(lv, LVM_SETSUBITEM, 0, P(&s)), 0);
    s.text = const_cast<char*>("Daily");
    ASSERT_EQ(Send(lv, LVM_SETSUBITEM, 0, P(&s)), 0) << "setting it again keeps the one box";
    std::vector<HWND> boxes = Children(lv);
    ASSERT_EQ(boxes.size(), 1u);
    HWND box = boxes[0];
    EXPECT_STREQ(GetClassName(box), "COMBOBOX");
    EXPECT_EQ(box->Style & 7u, 3u) << "drop-down kind";
    EXPECT_EQ(box->Style & (STYLE_VISIBLE | 0x40000000u), STYLE_VISIBLE | 0x40000000u);
    EXPECT_EQ(box->ExStyle, 0u);
    EXPECT_EQ(GetDlgCtrlID(box), 2);
    char text[32] = {};
    GetWindowText(box, text, sizeof text);
    EXPECT_STREQ(text, "Weekly") << "the text it was made with";
    HWND edit = nullptr, list = nullptr;
    ASSERT_EQ(Send(box, CB_GETCHILDREN, reinterpret_cast<WPARAM>(&edit), P(&list)), 0);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(GetClassName(edit), "SLEDIT");
    EXPECT_FALSE(list->Style & STYLE_VISIBLE) << "closed until opened";
    EXPECT_EQ(Text(lv, reinterpret_cast<ListViewItem*>(Send(lv, LVM_GETITEMBYINDEX, 2)), 1), "Daily") << "the cell keeps its own text";
    const Rect made = {80, 2 * kRowH, 80 + 60, 3 * kRowH};
    EXPECT_EQ(box->Rect.left, made.left);
    EXPECT_EQ(box->Rect.top, made.top);
    EXPECT_EQ(box->Rect.right, made.right);
    EXPECT_EQ(box->Rect.bottom, made.bottom);

    // Named by its handle, the row's own position places the box; the row
    // field of the record is left over then.
    s.row = 7;
    s.column = 0;
    ASSERT_EQ(Send(lv, LVM_SETSUBITEM, Send(lv, LVM_GETITEMBYINDEX, 4), P(&s)), 0);
    ASSERT_EQ(Children(lv).size(), 2u);
    HWND byHandle = Children(lv)[1];
    EXPECT_EQ(GetDlgCtrlID(byHandle), 4);
    EXPECT_EQ(byHandle->Rect.left, 0);
    EXPECT_EQ(byHandle->Rect.top, 4 * kRowH);

    struct Step {
        const char* what;
        void (*run)(HWND);
    } steps[] = {
        {"scrolled down", [](HWND w) { Send(w, LVM_VSCROLL, SB_PAGEDOWN); }},
        {"scrolled right", [](HWND w) { Send(w, MSG_HSCROLL, SB_PAGERIGHT); }},
        {"first column widened",
         [](HWND w) {
             ListViewColumnInfo c{};
             c.index = 0;
             c.width = 120;
             Send(w, LVM_SETCOLUMN, 0, P(&c));
         }},
    };
    for (const Step& step : steps) {
        step.run(lv);
        Pump();
        EXPECT_EQ(box->Rect.left, made.left) << step.what;
        EXPECT_EQ(box->Rect.top, made.top) << step.what;
    }
    EXPECT_GT(Send(lv, SVM_GETCONTENTY), 0) << "the list did scroll";
}

// The cell under a box draws its stripe but never its text; the same text in
// a plain cell of the row does show. Row 0's cell lies below its box (which
// the row position puts at the top of the client area), so the list view's
// own pixels are seen.
TEST_F(ListViewTest, ComboCellDrawsItsBackgroundButNoText) {
    ASSERT_TRUE(EnsureSystemFonts());
    HWND lv = List();
    ListViewItem* r = Row(lv, 0, 1);
    SetText(lv, r, 0, "MMMM");
    SetText(lv, r, 1, "MMMM", LVFLAG_COMBOBOX);
    ASSERT_EQ(Children(lv).size(), 1u);
    Paint(lv);
    const Pixel ink = Rgb(250, 250, 250);
    auto inked = [&](int left, int right) {
        int n = 0;
        for (int y = kHeadH + 1 + 2; y < kHeadH + 1 + kRowH - 2; ++y)
            for (int x = left; x < right; ++x) n += ScreenAt(lv, x, y) == ink;
        return n;
    };
    EXPECT_GT(inked(1 + 2, 1 + 78), 0) << "plain cell";
    EXPECT_EQ(inked(1 + 80 + 2, 1 + 80 + 58), 0) << "combo-box cell";
    EXPECT_EQ(ScreenAt(lv, 1 + 80 + 30, RowY(0)), SysPixelIndex[16]) << "its stripe";
}

// A box lives as long as its cell: deleting the row, every row, the column or
// the list view takes it away; a box the application destroyed first is not
// touched again.
TEST_F(ListViewTest, ComboCellBoxGoesWithItsCell) {
    struct Case {
        const char* what;
        void (*remove)(HWND lv, ListViewItem* row);
        bool listViewGoes;
    } cases[] = {
        {"row deleted", [](HWND lv, ListViewItem* row) { Send(lv, LVM_DELETEITEM, 0, P(row)); }, false},
        {"all rows deleted", [](HWND lv, ListViewItem*) { Send(lv, LVM_DELETEALLITEMS); }, false},
        {"column deleted", [](HWND lv, ListViewItem*) { Send(lv, LVM_DELETECOLUMN, 1); }, false},
        {"list view destroyed", [](HWND lv, ListViewItem*) { DestroyWindow(lv); }, true},
    };
    for (const Case& c : cases) {
        HWND lv = List();
        ListViewItem* keep = Row(lv, 0, 1);
        ListViewItem* row = Row(lv, 1, 2);
        SetText(lv, keep, 0, "stays", LVFLAG_COMBOBOX);
        SetText(lv, row, 1, "goes", LVFLAG_COMBOBOX);
        std::vector<HWND> boxes = Children(lv);
        ASSERT_EQ(boxes.size(), 2u) << c.what;
        c.remove(lv, row);
        Pump();
        EXPECT_FALSE(IsWindow(boxes[1])) << c.what;
        if (c.listViewGoes) {
            EXPECT_FALSE(IsWindow(boxes[0])) << c.what;
            EXPECT_FALSE(IsWindow(lv)) << c.what;
            continue;
        }
        const bool allGone = std::strcmp(c.what, "all rows deleted") == 0;
        EXPECT_EQ(IsWindow(boxes[0]) != FALSE, !allGone) << c.what;
        Paint(lv);
        created_.push_back(lv);
    }

    // Destroyed by the application before its row goes.
    HWND lv = List();
    ListViewItem* row = Row(lv, 0, 1);
    SetText(lv, row, 0, "x", LVFLAG_COMBOBOX);
    HWND box = Children(lv).at(0);
    ASSERT_TRUE(DestroyWindow(box));
    HWND other = CreateWindowEx("combobox", "", STYLE_VISIBLE | 3, 0, 9, 0, 100, 60, 20, main_, 0);
    ASSERT_NE(other, HWND_INVALID);
    EXPECT_EQ(Send(lv, LVM_DELETEITEM, 1), 0);
    EXPECT_TRUE(IsWindow(other)) << "no window of another parent is touched";
    EXPECT_TRUE(DestroyWindow(lv));
    DestroyWindow(other);
}

// A press over the box, as the window manager delivers it from the screen:
// the list view answers it first (the row under that point becomes current,
// as its own handling does for every press), then the routing of the
// default procedure gives it to the box, which opens its list.
TEST_F(ListViewTest, APressOnTheBoxOpensItsList) {
    HWND lv = List();
    Row(lv, 0, 1);
    ListViewItem* r1 = Row(lv, 1, 2);
    ListViewItem* r2 = Row(lv, 2, 3);
    SetText(lv, r2, 0, "one", LVFLAG_COMBOBOX);
    HWND box = Children(lv).at(0);
    HWND edit = nullptr, list = nullptr;
    Send(box, CB_GETCHILDREN, reinterpret_cast<WPARAM>(&edit), P(&list));
    ASSERT_NE(list, nullptr);
    Pump();
    g_listViewNotified.clear();
    int x = box->Rect.left + 10, y = box->Rect.top + 5;
    ClientToScreen(lv, &x, &y);
    PostMessage(main_, MSG_LBUTTONDOWN + MSG_DT_MOUSEOFF, 0, ListViewAt(x, y));
    Pump();
    EXPECT_TRUE(list->Style & STYLE_VISIBLE) << "the box got the press";
    // Row 2's box covers the upper part of row 1 on the screen.
    EXPECT_EQ(Send(lv, LVM_GETCURRENTITEM), reinterpret_cast<LRESULT>(r1));
    EXPECT_EQ(ListViewCodes(), (std::vector<int>{20, 1, 2})) << "cell, click and selection of row 1";
    PostMessage(main_, MSG_LBUTTONUP + MSG_DT_MOUSEOFF, 0, ListViewAt(x, y));
    Pump();
}

TEST_F(ListViewTest, LongTextsPauseTheEngineEvery51Characters) {
    HWND lv = List();
    ListViewItem* r = Row(lv, 0, 1);
    SetText(lv, r, 0, std::string(30, 'a').c_str());
    SetText(lv, r, 1, std::string(30, 'b').c_str());
    g_delays = 0;
    EngineOverride<void (*)(int)> delay(&EngineOps::DelayUs, CountDelay);
    Data(lv)->drawnChars = 0;
    Paint(lv);
    EXPECT_EQ(g_delays, 1);
    EXPECT_EQ(Data(lv)->drawnChars, 0) << "the count starts again";
}

TEST_F(ListViewTest, WithoutFlushThePaintStaysOffTheScreen) {
    ASSERT_EQ(InitRefreshQueue(), 1);
    HWND lv = List();
    Row(lv, 0, 1);
    Pump();
    HandleRefreshMsgs();
    std::vector<Rect> refreshed;
    EngineOverride<int (*)(int, const RefreshRect*)> record(
        &EngineOps::RefreshDisplayRect, [](int, const RefreshRect*) { return 0; });
    EXPECT_EQ(GetListViewFlushEnabled(), 1);
    Send(lv, LVM_DISABLEFLUSH);
    EXPECT_EQ(GetListViewFlushEnabled(), 0);
    Paint(lv);
    EXPECT_EQ(ScreenAt(lv, 40, RowY(0)), SysPixelIndex[16]) << "the frame buffer is drawn";
    EXPECT_EQ(HandleRefreshMsgs(), 0) << "but nothing is queued";

    Send(lv, LVM_ENABLEFLUSH);
    Paint(lv);
    EXPECT_GT(HandleRefreshMsgs(), 0);
    TerminateRefreshQueue();
}

// ---- Pointer and keys ----

TEST_F(ListViewTest, HeaderClicksToggleTheOrderAndSort) {
    HWND lv = List(0, {});
    Column(lv, 60, -1, "by data", 0, ByData);
    Column(lv, 60, -1, "no compare");
    for (DWORD_PTR d : {2, 3, 1}) Row(lv, static_cast<int>(d), d);
    ListViewColumn* first = LvFirstColumn(Data(lv));
    EXPECT_EQ(first->sortState, 0);
    Click(lv, 30, 10);
    EXPECT_EQ(first->sortState, 2);
    EXPECT_EQ(DataInOrder(lv), (std::vector<DWORD_PTR>{1, 2, 3}));
    Click(lv, 30, 10);
    EXPECT_EQ(first->sortState, 1);
    EXPECT_EQ(DataInOrder(lv), (std::vector<DWORD_PTR>{3, 2, 1}));
    EXPECT_EQ(GetCapture(), nullptr) << "the release gives the capture back";

    // Released outside the pressed cell: no sort.
    Mouse(lv, MSG_LBUTTONDOWN, 30, 10);
    Mouse(lv, MSG_LBUTTONUP, 90, 10);
    EXPECT_EQ(first->sortState, 1);

    ListViewColumn* second = LvColumnAt(Data(lv), 1);
    Pump();
    Click(lv, 90, 10);
    EXPECT_EQ(second->sortState, 2);
    EXPECT_EQ(DataInOrder(lv), (std::vector<DWORD_PTR>{3, 2, 1})) << "no compare, no sort";
}

// The release and the moves of a press on the header are screen points as
// documented, whether or not they carry the desktop's capture flag: a
// heading's click sorts, a border follows the pointer.
TEST_F(ListViewTest, TheHeadersReleaseAndMovesAreScreenPointsWithOrWithoutTheCaptureFlag) {
    for (const WPARAM form : {WPARAM{KS_CAPTURED | KS_LEFTBUTTON}, WPARAM{0}}) {
        SCOPED_TRACE(form);
        g_captureForm = form;
        HWND lv = List(0, {});
        Column(lv, 80, -1, "by data", 0, ByData);
        Column(lv, 60, -1, "no compare");
        for (DWORD_PTR d : {2, 3, 1}) Row(lv, static_cast<int>(d), d);
        Click(lv, 30, 10);
        EXPECT_EQ(DataInOrder(lv), (std::vector<DWORD_PTR>{1, 2, 3}));
        Mouse(lv, MSG_LBUTTONDOWN, 80, 5);  // column 0's border
        Mouse(lv, MSG_MOUSEMOVE, 150, 5);
        Mouse(lv, MSG_LBUTTONUP, 150, 5);
        EXPECT_EQ(Send(lv, LVM_GETCOLUMNWIDTH, 0), 150);
        EXPECT_EQ(GetCapture(), nullptr);
        DestroyWindow(lv);
    }
    g_captureForm = KS_CAPTURED | KS_LEFTBUTTON;
}

TEST_F(ListViewTest, CheckAllFromTheHeaderSkipsDisabledRowsAndHonoursTheLocks) {
    HWND lv = List(0, {});
    Column(lv, 60, -1, nullptr, LVCF_CHECKALL);
    ListViewItem* on = Row(lv, 0, 1);
    ListViewItem* off = Row(lv, 1, 2, nullptr, LVIF_DISABLE);
    Click(lv, 30, 10);
    EXPECT_EQ(ListViewCodes(), (std::vector<int>{LVN_CHECKALL}));
    EXPECT_EQ(on->checked, 1);
    EXPECT_EQ(off->checked, 0) << "disabled rows are skipped";
    g_listViewNotified.clear();
    Click(lv, 30, 10);
    EXPECT_EQ(ListViewCodes(), (std::vector<int>{LVN_UNCHECKALL}));
    EXPECT_EQ(on->checked, 0);

    for (int lock : {LVM_LOCKCHECKALL, LVM_LOCKCHECK}) {
        Send(lv, lock, 1);
        g_listViewNotified.clear();
        Click(lv, 30, 10);
        EXPECT_TRUE(g_listViewNotified.empty()) << std::hex << lock;
        EXPECT_EQ(on->checked, 0);
        Send(lv, lock, 0);
    }
}

TEST_F(ListViewTest, ColumnBordersResizeWithAMinimum) {
    HWND lv = List(0, {80, 60});
    // The border of column 0 is at content x 79..80, client x 80..81.
    EXPECT_EQ(Send(lv, MSG_SETCURSOR, 0, ListViewAt(80, 5)), 0) << "the sizing cursor";
    Mouse(lv, MSG_LBUTTONDOWN, 80, 5);
    EXPECT_TRUE(Data(lv)->state & LVST_RESIZING);
    Mouse(lv, MSG_MOUSEMOVE, 5, 5);
    EXPECT_EQ(Send(lv, LVM_GETCOLUMNWIDTH, 0), 80) << "left of x + 10: nothing";
    Mouse(lv, MSG_MOUSEMOVE, 150, 5);
    EXPECT_EQ(Send(lv, LVM_GETCOLUMNWIDTH, 0), 150);
    EXPECT_EQ(LvColumnAt(Data(lv), 1)->x, 150);
    Mouse(lv, MSG_MOUSEMOVE, 400, 5);
    Mouse(lv, MSG_LBUTTONUP, 400, 5);
    EXPECT_FALSE(Data(lv)->state & LVST_RESIZING);
    EXPECT_EQ(Send(lv, SVM_GETCONTWIDTH), 400 + 60) << "the content follows on release";
}

TEST_F(ListViewTest, RowClicksCheckFoldAndReportCells) {
    HWND lv = List();
    ListViewItem* a = Row(lv, 0, 1, nullptr, LVIF_CHECKCLICK);
    Row(lv, 0, 11, a);
    Row(lv, 1, 2, nullptr, LVIF_CHECKCLICK | LVIF_DISABLE);  // position 2

    // A click on the fold sign (content x 0..2w+4) folds, then the check
    // toggles and the cell reports.
    Click(lv, 1 + 5, RowY(0));
    EXPECT_EQ(ListViewCodes(),
              (std::vector<int>{LVN_FOLDED, LVN_CHECKED, LVN_CELLCLICK + 0, SVN_ITEMCLICK, SVN_HILIGHTCHANGE}));
    EXPECT_EQ(g_listViewNotified[0].data, reinterpret_cast<DWORD_PTR>(a));
    EXPECT_EQ(g_listViewNotified[1].data, 0u) << "the row's position";
    EXPECT_EQ(a->checked, 1);
    EXPECT_TRUE(a->flags & LVIF_FOLD);
    g_listViewNotified.clear();
    Click(lv, 1 + 5, RowY(0));
    EXPECT_EQ(ListViewCodes()[0], LVN_UNFOLDED);
    EXPECT_EQ(ListViewCodes()[1], LVN_UNCHECKED);

    // The check lock stops checking, not unchecking.
    Send(lv, LVM_LOCKCHECK, 1);
    Click(lv, 1 + 50, RowY(0));
    EXPECT_EQ(a->checked, 0);
    a->checked = 1;
    Click(lv, 1 + 50, RowY(0));
    EXPECT_EQ(a->checked, 0);

    // The second column reports 21; a disabled row nothing; below every row 3.
    g_listViewNotified.clear();
    Click(lv, 1 + 100, RowY(1));
    EXPECT_EQ(ListViewCodes()[0], LVN_CELLCLICK + 1);
    EXPECT_EQ(g_listViewNotified[0].data, 1u);
    g_listViewNotified.clear();
    Click(lv, 1 + 100, RowY(2));
    EXPECT_EQ(ListViewCodes(), (std::vector<int>{SVN_ITEMCLICK, SVN_HILIGHTCHANGE})) << "only the scroll view's";
    g_listViewNotified.clear();
    Click(lv, 1 + 100, RowY(6));
    EXPECT_EQ(ListViewCodes()[0], LVN_CLICKOUTSIDE);
}

TEST_F(ListViewTest, NotificationCodesOfTheOtherButtonsAndKeys) {
    HWND lv = List();
    Row(lv, 0, 1);
    Row(lv, 1, 2, nullptr, LVIF_DISABLE);
    struct Case {
        int message, x, y;
        std::vector<int> codes;
    } cases[] = {
        {MSG_RBUTTONDOWN, 30, RowY(0), {LVN_ITEMRDOWN}},
        {MSG_RBUTTONUP, 30, RowY(0), {LVN_ITEMRUP}},
        {MSG_RBUTTONDOWN, 30, 10, {LVN_HEADRDOWN}},
        {MSG_RBUTTONUP, 30, 10, {LVN_HEADRUP}},
        {MSG_RBUTTONUP, 30, RowY(1), {}},
        {MSG_LBUTTONDBLCLK, 30, RowY(0), {LVN_ITEMDBCLK}},
        {MSG_LBUTTONDBLCLK, 30, RowY(1), {}},
    };
    for (const Case& k : cases) {
        g_listViewNotified.clear();
        Send(lv, k.message, 0x55, ListViewAt(k.x, k.y));
        std::vector<int> seen;
        for (int c : ListViewCodes())
            if (c != SVN_ITEMCLICK && c != SVN_HILIGHTCHANGE) seen.push_back(c);
        EXPECT_EQ(seen, k.codes) << k.message << " at " << k.y;
        for (const ListViewNotified& n : g_listViewNotified)
            if (!k.codes.empty() && n.code == k.codes.front() && n.code != LVN_ITEMDBCLK) EXPECT_EQ(n.wParam, 0x55u);
    }

    // Every key is reported; the arrows along the list are its own at once,
    // so no key (Enter, Esc) changes what the list asks of its form.
    for (const int key : {KEY_ENTER, KEY_DOWN, KEY_ENTER, KEY_ESC, KEY_UP}) {
        g_listViewNotified.clear();
        Send(lv, MSG_KEYDOWN, key);
        EXPECT_EQ(ListViewCodes().front(), LVN_KEYDOWN) << key;
        EXPECT_EQ(g_listViewNotified.front().wParam, static_cast<DWORD_PTR>(key));
        EXPECT_EQ(Send(lv, MSG_GETDLGCODE), kListDlgCode) << key;
    }
}

// A list with the focus shows it: its header lit while no row is current,
// then the row the arrows make current; Space ticks that row's check box as
// a click on it does.
TEST_F(ListViewTest, AFocusedListShowsItAndSpaceTicksTheCurrentRow) {
    constexpr int kSpace = 57;
    const Pixel focus = WinElementColors[35];
    HWND lv = List();
    for (int i = 0; i < 2; ++i) Row(lv, i, i, nullptr, LVIF_CHECKCLICK);
    Row(lv, 2, 2);  // no check box
    Paint(lv);
    EXPECT_NE(ScreenAt(lv, 100, 10), focus) << "no focus, no light";
    SetFocusChild(lv);
    Pump();
    Paint(lv);
    EXPECT_EQ(ScreenAt(lv, 100, 10), focus) << "the header shows the focus while no row is current";
    EXPECT_NE(ScreenAt(lv, 40, RowY(0)), focus);

    Send(lv, MSG_KEYDOWN, KEY_DOWN);
    Paint(lv);
    EXPECT_EQ(ScreenAt(lv, 40, RowY(0)), focus) << "Down makes the first row current";
    EXPECT_NE(ScreenAt(lv, 100, 10), focus) << "and the header lets go";

    const struct {
        int key;
        int row;
        int checked;               // the row's check after the key
        std::vector<int> codes;    // besides the key's own report
    } steps[] = {
        {kSpace, 0, 1, {LVN_CHECKED}},
        {kSpace, 0, 0, {LVN_UNCHECKED}},
        {KEY_DOWN, 1, 0, {SVN_LEAVEITEM, SVN_HILIGHTCHANGE}},
        {kSpace, 1, 1, {LVN_CHECKED}},
        {KEY_DOWN, 2, 0, {SVN_LEAVEITEM, SVN_HILIGHTCHANGE}},
        {kSpace, 2, 0, {}},  // a row without a box
    };
    for (const auto& step : steps) {
        g_listViewNotified.clear();
        Send(lv, MSG_KEYDOWN, step.key);
        int current = -1;
        Send(lv, LVM_GETCURRENTITEM, 0, P(&current));
        EXPECT_EQ(current, step.row) << step.key;
        EXPECT_EQ(Send(lv, LVM_GETCHECK, step.row), step.checked) << step.key << " on row " << step.row;
        std::vector<int> seen = ListViewCodes();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), LVN_KEYDOWN);
        seen.erase(seen.begin());
        EXPECT_EQ(seen, step.codes) << step.key << " on row " << step.row;
    }
    Send(lv, MSG_KEYDOWN, KEY_UP);
    Send(lv, LVM_LOCKCHECK, 1);
    Send(lv, MSG_KEYDOWN, kSpace);
    EXPECT_EQ(Send(lv, LVM_GETCHECK, 1), 0) << "the check lock keeps it clear, as for a click";
    Send(lv, MSG_KEYDOWN, kSpace);
    EXPECT_EQ(Send(lv, LVM_GETCHECK, 1), 0);

    // The rows gone, the header shows the focus again; without the focus
    // it is plain.
    Send(lv, LVM_DELETEALLITEMS);
    Paint(lv);
    EXPECT_EQ(ScreenAt(lv, 100, 10), focus);
    HWND other = Ctl(main_, {400, 20, 450, 40});
    SetFocusChild(other);
    Pump();
    Paint(lv);
    EXPECT_NE(ScreenAt(lv, 100, 10), focus);
}

TEST_F(ListViewTest, UpNotifyReportsOneClickOnRelease) {
    HWND lv = List(LVS_UPNOTIFY);
    Row(lv, 0, 1);
    Send(lv, LVM_SETCARETPOS, 1, 4);
    g_listViewNotified.clear();
    Mouse(lv, MSG_LBUTTONDOWN, 30, RowY(0));
    for (int c : ListViewCodes()) EXPECT_NE(c, LVN_ITEMCLICK) << "nothing on the press";
    g_listViewNotified.clear();
    Mouse(lv, MSG_LBUTTONUP, 30, RowY(0));
    ASSERT_EQ(ListViewCodes(), (std::vector<int>{LVN_ITEMCLICK}));
    EXPECT_EQ(g_listViewNotified[0].data, 1u) << "the caret column";
}

// ---- Indents, application headers, caret ----

namespace {

std::vector<std::pair<int, Rect>> g_headerCalls;
void RecordHeader(HWND, int column, HDC, const Rect* rc) { g_headerCalls.emplace_back(column, *rc); }

}  // namespace

TEST_F(ListViewTest, ContentIndentsByDepthWithAndWithoutFoldPictures) {
    // A 4 x 4 magenta picture in the first cell shows where the content starts.
    MakeSkin("lvtest_image", 4, 4, 250, 0, 250);
    const Bitmap* image = &skins_.back();
    struct Case {
        bool pictures;
        int depth0, depth1;  // content x of a childless row at depth 0 and 1
    } cases[] = {{true, 3 + 2 * kFoldW, 3 + 4 * kFoldW}, {false, 3 + 10, 3 + 20}};
    for (const Case& k : cases) {
        const Bitmap* fold = g_lvFoldBitmap;
        if (!k.pictures) g_lvFoldBitmap = nullptr;
        HWND lv = List();
        ListViewItem* top = Row(lv, 0, 1);
        ListViewItem* child = Row(lv, 0, 2, top);
        ListViewItem* leaf = Row(lv, 1, 3);
        for (ListViewItem* r : {child, leaf}) {
            ListViewSubItemInfo s{};
            s.flags = LVFLAG_BITMAP;
            s.image = const_cast<Bitmap*>(image);
            s.text = const_cast<char*>("");
            Send(lv, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(r), P(&s));
        }
        Paint(lv);
        const Pixel magenta = Rgb(250, 0, 250);
        EXPECT_EQ(ScreenAt(lv, k.depth1, RowY(1)), magenta) << k.pictures;
        EXPECT_NE(ScreenAt(lv, k.depth1 - 1, RowY(1)), magenta) << k.pictures;
        EXPECT_EQ(ScreenAt(lv, k.depth0, RowY(2)), magenta) << k.pictures;
        EXPECT_NE(ScreenAt(lv, k.depth0 - 1, RowY(2)), magenta) << k.pictures;
        g_lvFoldBitmap = fold;
        DestroyWindow(lv);
    }
}

TEST_F(ListViewTest, TheApplicationDrawsTheHeaderOnlyWithBothOperations) {
    HWND lv = List(0, {80, 60});
    ListViewHeaderDraw ops{RecordHeader, nullptr};
    Send(lv, LVM_SETHEADERDRAW, 0, P(&ops));
    g_headerCalls.clear();
    Paint(lv);
    EXPECT_TRUE(g_headerCalls.empty());
    EXPECT_EQ(ScreenAt(lv, 1, 10), SysPixelIndex[16]) << "drawn the standard way";

    ops.column = RecordHeader;
    Send(lv, LVM_SETHEADERDRAW, 0, P(&ops));
    Paint(lv);
    ASSERT_EQ(g_headerCalls.size(), 3u);
    EXPECT_EQ(g_headerCalls[0].first, 0);
    EXPECT_EQ(g_headerCalls[0].second, (Rect{0, 0, 300, kHeadH}));
    EXPECT_EQ(g_headerCalls[1].second, (Rect{-1, 0, 80, kHeadH}));
    EXPECT_EQ(g_headerCalls[2].first, 1);
    EXPECT_EQ(g_headerCalls[2].second, (Rect{79, 0, 140, kHeadH}));
    EXPECT_NE(ScreenAt(lv, 1, 10), SysPixelIndex[16]) << "nothing else is drawn";

    // Without a header the rows start at the top margin.
    Send(lv, LVM_SETHEADERHEIGHT, 0);
    Row(lv, 0, 1);
    g_headerCalls.clear();
    Paint(lv);
    EXPECT_TRUE(g_headerCalls.empty());
    EXPECT_EQ(ScreenAt(lv, 40, 2), SysPixelIndex[16]) << "row 0 from y 1";
}

TEST_F(ListViewTest, TheCaretMarksTheColumnOffsetOrScrolls) {
    HWND lv = List(LVS_WITHCARET, {80, 60});
    Point pt{};
    ASSERT_EQ(GetCaretPos(lv, &pt), 1);
    EXPECT_EQ(pt.x, 0);
    g_lvCaretShown = 0;
    EXPECT_EQ(Send(lv, LVM_SETCARETPOS, 1, 5), 0);
    EXPECT_EQ(g_lvCaretShown, 1);
    ASSERT_EQ(GetCaretPos(lv, &pt), 1);
    EXPECT_EQ(pt.x, 85);
    EXPECT_EQ(pt.y, LvFontSize(lv) + 7);

    // Past the client width the control asks itself to scroll (code 10).
    g_wmSeen.clear();
    Send(lv, LVM_SETCARETPOS, 1, 400);
    EXPECT_EQ(Data(lv)->caretOffset, 400);
    ASSERT_EQ(GetCaretPos(lv, &pt), 1);
    EXPECT_EQ(pt.x, 85) << "not moved";
}

TEST_F(ListViewTest, ACellChangeInvalidatesItsRowOnlyWhereItShows) {
    HWND lv = List();
    for (int i = 0; i < 40; ++i) Row(lv, i, i);
    auto fresh = [&] {
        Pump();
        EmptyClipRgn(&lv->InvRgn.rgn);
    };
    ListViewSubItemInfo s{};
    s.text = const_cast<char*>("new");
    fresh();
    s.row = 2;
    ASSERT_EQ(Send(lv, LVM_SETSUBITEMTEXT, 0, P(&s)), 0);
    const std::vector<Rect> invalid = InvalidOf(lv);
    ASSERT_FALSE(invalid.empty());
    // The row, widened to the invalidation grid.
    EXPECT_GE(invalid.front().bottom - invalid.front().top, kRowH);
    EXPECT_LE(invalid.front().bottom - invalid.front().top, kRowH + 4);

    fresh();
    s.row = 35;  // below the visible rows
    ASSERT_EQ(Send(lv, LVM_SETSUBITEMTEXT, 0, P(&s)), 0);
    EXPECT_TRUE(InvalidOf(lv).empty());
    Send(lv, SVM_SETCONTPOS, static_cast<WPARAM>(-1), 30 * kRowH);
    fresh();
    ASSERT_EQ(Send(lv, LVM_SETSUBITEMTEXT, 0, P(&s)), 0);
    EXPECT_FALSE(InvalidOf(lv).empty()) << "scrolled into view";

    fresh();
    Send(lv, MSG_FREEZECTRL, 1);
    Send(lv, LVM_SETSUBITEMTEXT, 0, P(&s));
    EXPECT_TRUE(InvalidOf(lv).empty()) << "frozen";
    Send(lv, MSG_FREEZECTRL, 0);
    EXPECT_FALSE(InvalidOf(lv).empty()) << "the thaw repaints";
}

TEST_F(ListViewTest, WithoutFoldPicturesTheSignsAreTexts) {
    ASSERT_TRUE(EnsureSystemFonts());
    const Bitmap* fold = g_lvFoldBitmap;
    g_lvFoldBitmap = nullptr;
    HWND lv = List();
    Row(lv, 0, 1);
    ListViewItem* parent = Row(lv, 1, 2);  // position 1: background stripe, black text
    Row(lv, 0, 21, parent);
    // The text box's height square at the content start of the row.
    auto inkInSign = [&] {
        int ink = 0;
        const int top = kHeadH + 1 + kRowH + 2;
        for (int y = top; y < top + kRowH - 4; ++y)
            for (int x = 3; x < 3 + kRowH - 4; ++x) ink += ScreenAt(lv, x, y) == SysPixelIndex[16];
        return ink;
    };
    Paint(lv);
    const int unfolded = inkInSign();
    EXPECT_GT(unfolded, 0) << "\"--\"";
    Send(lv, LVM_FOLDITEM, 1, P(parent));
    Paint(lv);
    const int folded = inkInSign();
    EXPECT_GT(folded, 0) << "\"+\"";
    EXPECT_NE(folded, unfolded);
    g_lvFoldBitmap = fold;
}

TEST_F(ListViewTest, PressedHeaderCellFollowsThePointerAndTheMiddleButtonScrolls) {
    HWND lv = List(0, {80, 60});
    Mouse(lv, MSG_LBUTTONDOWN, 30, 10);
    EXPECT_TRUE(Data(lv)->state & LVST_INHEAD);
    Mouse(lv, MSG_MOUSEMOVE, 100, 10);
    EXPECT_FALSE(Data(lv)->state & LVST_INHEAD) << "left the pressed cell";
    Mouse(lv, MSG_MOUSEMOVE, 40, 10);
    EXPECT_TRUE(Data(lv)->state & LVST_INHEAD) << "back in";
    Mouse(lv, MSG_LBUTTONUP, 40, 10);
    EXPECT_FALSE(Data(lv)->state & (LVST_HEADPRESSED | LVST_INHEAD | LVST_CAPTURED));

    for (int i = 0; i < 30; ++i) Row(lv, i, i);
    const LRESULT line = Send(lv, SVM_GETVSCROLLVAL);
    Send(lv, MSG_MBUTTONDOWN, 0, ListViewAt(40, RowY(0)));
    EXPECT_EQ(Send(lv, SVM_GETCONTENTY), line);
    Send(lv, MSG_MBUTTONUP, 0, ListViewAt(40, RowY(0)));
    EXPECT_EQ(Send(lv, SVM_GETCONTENTY), 0);
    Send(lv, LVM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(Send(lv, SVM_GETCONTENTY), Send(lv, SVM_GETVSCROLLPAGEVAL));
}
