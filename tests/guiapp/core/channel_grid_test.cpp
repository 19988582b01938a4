// The channel check-box grids on a dialog of the running window system:
// which boxes a mask and the engine's IP channels give, where they stand,
// which "all" boxes hide, what the ticks and the disabled channels do, and
// where the labels go (from the harness's text metrics) and that they are
// painted there.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "channel_grid.h"
#include "layout_buttons.h"
#include "control.h"
#include "engine_fixture.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "screen_harness.h"
#include "text.h"
#include "text_helpers.h"

namespace {

// Screen edges, so the dialog is 800 by 600 with its corner at 112, 84. The expected positions
// below are relative to the dialog and leave this offset out; only TextPixels converts to screen
// coordinates.
constexpr Rect kGridDialog{112, 84, 912, 684};
constexpr uint32_t kAll = 0xFFFFFFFFu;

// Bit 0 is IP channel 1, whatever the number of analog channels. The masks given to the grid
// functions are different: there the IP channels follow the analog ones.
uint32_t g_ipSet = 0;  // the engine's IP channels for the test
std::vector<int> g_disabledAnalog;

// Stands in for the engine's mask query. It reads g_ipSet on each call, so a test can change the
// IP channels while its dialog is open.
int IpMask(uint32_t* mask) {
    *mask = g_ipSet;
    return 0;
}

// The disabled list wins over the range check. Channels outside 1 to 16 are reported as not
// enabled, also when a test sets 24 analog channels.
int AnalogEnabled(int channel) {
    if (std::find(g_disabledAnalog.begin(), g_disabledAnalog.end(), channel) != g_disabledAnalog.end())
        return 0;
    return channel >= 1 && channel <= 16;
}

bool Contains(const std::vector<int>& v, int value) { return std::find(v.begin(), v.end(), value) != v.end(); }

// The check is not fatal and the pointer is dereferenced right after it, so pass only keys that
// exist in the "searchrecord" section.
const CtrlInfo& Record(const char* key) {
    CtrlInfo* info = nullptr;
    EXPECT_EQ(GetCtrlInfo("searchrecord", key, &info), 1) << key;
    return *info;
}

// Layout constants 1, 2, 4 and 6, and the boxes' pitch.
struct Metrics {
    // Read when a Metrics is constructed, so each object holds the layout values in force at that
    // moment.
    int l1 = GetGlobalDefine(1), l2 = GetGlobalDefine(2), l4 = GetGlobalDefine(4), l6 = GetGlobalDefine(6);
    int pitch = ChanGridPitch();
};

// A box as the tests see it.
struct Box {
    Rect rc;
    bool visible;
    bool enabled;
    int check;
};

// Takes a snapshot keyed by control id: later changes to the dialog do not show in it, and two
// children with the same id would share one entry. The walk ends on a null handle or on
// HWND_INVALID.
std::map<int, Box> ChildBoxes(HWND dialog) {
    std::map<int, Box> boxes;
    for (HWND c = GetNextChild(dialog, nullptr); c && c != HWND_INVALID; c = GetNextChild(dialog, c)) {
        Box b{};
        GetWindowRect(c, &b.rc);
        b.visible = IsWindowVisible(c) != 0;
        b.enabled = IsWindowEnabled(c) != 0;
        b.check = static_cast<int>(SendMessage(c, BM_GETCHECK, 0, 0));
        boxes[GetDlgCtrlID(c)] = b;
    }
    return boxes;
}

// A cell of the grid: column from 0, grid row 0 (analog), 1 and 2 (IP).
struct Cell {
    int id;
    int col;
    int row;
};

// Ids and columns rise together: Row(61450, 16, 0) gives 61450 to 61465 in columns 0 to 15. Rows
// with gaps in their ids have to be written out by hand.
std::vector<Cell> Row(int firstId, int count, int row) {
    std::vector<Cell> cells;
    for (int i = 0; i < count; ++i) cells.push_back({firstId + i, i, row});
    return cells;
}

std::vector<Cell> Join(std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Both ends are included; a from above to gives an empty list.
std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int c = from; c <= to; ++c) v.push_back(c);
    return v;
}

// Works on its own copy, so the caller's list stays whole: Without(Range(1, 16), {3, 4}) returns
// 14 channels.
std::vector<int> Without(std::vector<int> v, const std::vector<int>& out) {
    std::erase_if(v, [&](int c) { return Contains(out, c); });
    return v;
}

// Where the boxes of the cells stand (x and y as asked; CreateWindowEx
// makes them even).
void ExpectCells(const std::map<int, Box>& boxes, const std::vector<Cell>& cells, int firstX, int y0) {
    const Metrics m;
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.id);
        auto it = boxes.find(c.id);
        // Leaves only this helper when a box is missing: the remaining cells go unchecked, but the
        // caller carries on.
        ASSERT_NE(it, boxes.end());
        const Rect& rc = it->second.rc;
        EXPECT_EQ(rc.left, (firstX + m.pitch * c.col) & ~1);
        EXPECT_EQ(rc.top, (y0 + m.l2 * c.row) & ~1);
        // The right edge is rounded as a whole, not as the rounded left edge plus the width. A box
        // asked for at x 101 with width 24 runs from 100 to 124.
        EXPECT_EQ(rc.right, (firstX + m.pitch * c.col + m.l1) & ~1);
        EXPECT_TRUE(it->second.visible);
    }
}

// Painting dialog: the labels of the grid chosen below in white.
uint32_t g_paintLo = 0, g_paintHi = 0;
// Picks the painter in LabelDialogProc. Set it and the two masks before the dialog opens, since
// the procedure reads them whenever a paint message arrives.
bool g_ipOnly = false;

// Handles painting completely and passes every other message to the default procedure. The masks
// and the choice of grid come from globals because a window procedure receives nothing else from
// the test.
LRESULT LabelDialogProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_PAINT) {
        HDC hdc = BeginPaint(hwnd);
        // TextPixels counts pixels equal to 0xFFFFFF, so the labels must be drawn in exactly that
        // colour.
        SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
        SetDCAttr(hdc, DC_ATTR_BK_MODE, 1);
        if (g_ipOnly)
            DrawIpChanCheckBoxLabels(hdc, g_paintLo, g_paintHi);
        else
            DrawChanCheckBoxLabels(hdc, g_paintLo, g_paintHi);
        EndPaint(hwnd, hdc);
        return 0;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

// Puts the two engine queries under the test's control and opens the dialogs. A test sets the
// analog count, g_ipSet and, where needed, g_disabledAnalog first, then creates boxes or asks for
// labels inside InDialog.
class ChannelGridTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // These globals outlive a single test, so what the previous one left in them is cleared
        // here.
        g_ipSet = 0;
        g_disabledAnalog.clear();
        // After the harness's reset, which puts the simulated engine back.
        ipOverride_.emplace(&EngineOps::GetIpChannelMask, IpMask);
        enabledOverride_.emplace(&EngineOps::IsAnalogChannelEnabled, AnalogEnabled);
    }
    // The overrides come off in the reverse order of SetUp, and before the harness takes down what
    // they were laid over.
    void TearDown() override {
        enabledOverride_.reset();
        ipOverride_.reset();
        ScreenTest::TearDown();
    }
    // The field is eight bits wide, so a count above 255 would wrap. The tests use 16 and 24.
    static void SetAnalogCount(int count) { GetDeviceAbility()->analogChanCount = static_cast<uint8_t>(count); }
    // Each call opens a new dialog, so the boxes of one table case are not among the children of
    // the next. The steps capture locals by reference and must therefore run before RunModal
    // returns.
    void InDialog(const std::function<void(HWND)>& steps, WNDPROC proc = DefaultDialogProc) {
        RunModal([&] { return OpenDialog(proc, kGridDialog); }, steps);
    }
    // Pixels of the text colour within the label's text box.
    static int TextPixels(HWND dialog, HDC hdc, const ChanGridLabel& label) {
        SIZE size{};
        GetTextExtentEx(hdc, label.Text(), -1, &size, GetCurDispDev());
        // Label positions are relative to the dialog while Pixel reads the screen, hence the
        // conversion.
        int x = label.x, y = label.y;
        ClientToScreen(dialog, &x, &y);
        int n = 0;
        for (int j = y; j < y + size.cy; ++j)
            for (int i = x; i < x + size.cx; ++i) n += Pixel(i, j) == 0xFFFFFF;
        return n;
    }

private:
    // Optional, so that the overrides start in SetUp after the harness's reset and not when the
    // fixture is constructed.
    std::optional<EngineOverride<int (*)(uint32_t*)>> ipOverride_;
    std::optional<EngineOverride<int (*)(int)>> enabledOverride_;
};

// ---- Boxes ----

struct GridCase {
    const char* name;
    int analog;
    // Here bit 0 is IP channel 1, but in lo and hi the IP channels come after the analog ones.
    uint32_t ipSet;
    // Bit 0 of lo is channel 1 and bit 0 of hi is channel 33. With 16 analog channels, IP channel
    // 1 is bit 16 of lo and IP channel 17 is bit 0 of hi.
    uint32_t lo, hi;
    std::vector<Cell> cells;
    bool analogAllShown;
    bool ipAllShown;
};

constexpr int kIp1 = IDC_CHAN_BOX_FIRST + 16;  // IP channel 1 with 16 analog channels

// A box's id follows its channel, but its column follows its place among the boxes shown. The mask
// 0x8101 has bits 0, 8 and 15, so channels 1, 9 and 16 get ids 61450, 61458 and 61465 in columns
// 0, 1 and 2.
TEST_F(ChannelGridTest, TheFullGridHasABoxPerChannelOfTheMaskInItsCell) {
    // IP channel 32 after 16 analog channels is channel 48, which is bit 15 of hi and id kIp1 +
    // 31. With 24 analog channels the first IP id moves to the first id plus 24, though only 16
    // analog boxes are made. A mask bit without an engine channel, as 0x00020000 with only IP
    // channel 1 present, gives no box.
    const std::vector<GridCase> cases = {
        {"only channel 5", 16, 0, 1u << 4, 0, {{61454, 0, 0}}, true, false},
        {"IP channels 1 and 3, every channel", 16, 0x5, kAll, kAll,
         Join(Row(61450, 16, 0), {{61466, 0, 1}, {61468, 1, 1}}), true, true},
        {"20 IP channels", 16, 0xFFFFF, kAll, kAll,
         Join(Join(Row(61450, 16, 0), Row(kIp1, 16, 1)), Row(kIp1 + 16, 4, 2)), true, true},
        {"no analog bit", 16, 0x3, 0x00030000u, 0, {{kIp1, 0, 1}, {kIp1 + 1, 1, 1}}, false, true},
        {"gaps in the mask", 16, 0, 0x8101u, 0, {{61450, 0, 0}, {61458, 1, 0}, {61465, 2, 0}}, true, false},
        {"24 analog channels: 16 boxes", 24, 0x1, kAll, kAll,
         Join(Row(61450, 16, 0), {{IDC_CHAN_BOX_FIRST + 24, 0, 1}}), true, true},
        {"IP channel 32 in the high word", 16, 0x80000000u, 0, 1u << 15, {{kIp1 + 31, 0, 1}}, false, true},
        {"the bit of an IP channel that does not exist", 16, 0x1, 0x00020000u, 0, {}, false, false},
        {"empty mask", 16, 0xFF, 0, 0, {}, false, false},
    };
    const CtrlInfo& s = Record("state_static");
    const Metrics m;
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetAnalogCount(c.analog);
        g_ipSet = c.ipSet;
        InDialog([&](HWND dialog) {
            int originX = 0;
            GetChanGridOrigin(&originX, nullptr);
            CreateChanCheckBoxes(dialog, c.lo, c.hi);
            const auto boxes = ChildBoxes(dialog);
            // The channel boxes and the two "all" boxes, nothing more.
            EXPECT_EQ(boxes.size(), c.cells.size() + 2);
            ExpectCells(boxes, c.cells, m.l4 + s.x, s.y);
            // Guards the at() calls below, which throw on a missing id. A failure leaves only the
            // lambda, so the next case still runs.
            ASSERT_TRUE(boxes.count(IDC_CHAN_ALL_ANALOG) && boxes.count(IDC_CHAN_ALL_IP));
            const Box& analogAll = boxes.at(IDC_CHAN_ALL_ANALOG);
            const Box& ipAll = boxes.at(IDC_CHAN_ALL_IP);
            EXPECT_EQ(analogAll.rc.left, originX & ~1);
            EXPECT_EQ(analogAll.rc.top, s.y & ~1);
            EXPECT_EQ(ipAll.rc.left, originX & ~1);
            EXPECT_EQ(ipAll.rc.top, (s.y + m.l2) & ~1);
            // Both "all" boxes exist in every case, even with an empty mask; a row without boxes
            // only hides its own.
            EXPECT_EQ(analogAll.visible, c.analogAllShown);
            EXPECT_EQ(ipAll.visible, c.ipAllShown);
            for (const auto& [id, box] : boxes) EXPECT_EQ(box.check, 0) << id;
        });
    }
}

// Its "all" box stands under the "all" label, as in the full grid, not
// in the cell before the first box.
TEST_F(ChannelGridTest, TheIpOnlyGridPutsItsAllBoxUnderItsLabel) {
    // The IP channels start in row 0 here, and the seventeenth opens row 1. The mask 0x000A0000
    // has bits 17 and 19, which are IP channels 2 and 4; they fill columns 0 and 1.
    const std::vector<GridCase> cases = {
        {"17 IP channels", 16, 0x1FFFF, kAll, kAll, Join(Row(kIp1, 16, 0), {{kIp1 + 16, 0, 1}}), false, true},
        {"IP channels 2 and 4 of the mask", 16, 0xF, 0x000A0000u, 0, {{kIp1 + 1, 0, 0}, {kIp1 + 3, 1, 0}},
         false, true},
        {"no IP channel", 16, 0, kAll, kAll, {}, false, false},
    };
    const CtrlInfo& s = Record("state_static");
    const Metrics m;
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetAnalogCount(c.analog);
        g_ipSet = c.ipSet;
        InDialog([&](HWND dialog) {
            CreateIpChanCheckBoxes(dialog, c.lo, c.hi);
            const auto boxes = ChildBoxes(dialog);
            // One more than the cells, not two: this grid has no "all" box for analog channels,
            // not even a hidden one.
            EXPECT_EQ(boxes.size(), c.cells.size() + 1);
            EXPECT_EQ(boxes.count(IDC_CHAN_ALL_ANALOG), 0u);
            ExpectCells(boxes, c.cells, m.l4 + s.x, s.y);
            ASSERT_TRUE(boxes.count(IDC_CHAN_ALL_IP));
            const Box& ipAll = boxes.at(IDC_CHAN_ALL_IP);
            int originX = 0;
            GetChanGridOrigin(&originX, nullptr);
            EXPECT_EQ(ipAll.rc.left, originX & ~1);
            EXPECT_NE(ipAll.rc.left, (m.l4 + s.x - m.l1) & ~1);
            EXPECT_EQ(ipAll.rc.top, s.y & ~1);
            EXPECT_EQ(ipAll.visible, c.ipAllShown);
        });
    }
}

// ---- Ticks ----

struct TickCase {
    const char* name;
    uint32_t ipSet;
    std::vector<int> disabled;  // analog channels the engine reports disabled
    // Nonzero makes SetChanCheckBoxes ask which analog channels are enabled. The disabled ones
    // then lose their tick, are greyed and no longer count towards the "all" box.
    int checkValid;
    uint32_t lo, hi;
    std::vector<int> ticked;    // channels
    bool analogAll, ipAll;
};

TEST_F(ChannelGridTest, TicksFollowTheMaskAndTheAllBoxesCompleteRows) {
    const uint32_t every16 = 0xFFFFu;
    // Channels 3 and 4 are bits 2 and 3, so this is 0xFFF3.
    const uint32_t without3and4 = every16 & ~0xCu;
    const std::vector<int> noThreeFour = Without(Range(1, 16), {3, 4});
    std::vector<int> withIp = Range(1, 16);
    // IP channels 1 and 3, the bits of 0x5, count as channels 17 and 19 after 16 analog ones.
    withIp.insert(withIp.end(), {17, 19});
    // Where the engine has no IP channel, the IP "all" box is expected ticked because nothing in
    // its row is missing. The last case has one IP channel outside the mask, so there it stays
    // clear.
    const std::vector<TickCase> cases = {
        {"every channel", 0x5, {}, 0, kAll, kAll, withIp, true, true},
        {"channel 2 missing", 0, {}, 0, every16 & ~0x2u, 0, Without(Range(1, 16), {2}), false, true},
        // Disabled channels do not count: the valid ones complete the row.
        {"3 and 4 disabled, left out of the mask", 0, {3, 4}, 1, without3and4, 0, noThreeFour, true, true},
        {"3 and 4 disabled, in the mask", 0, {3, 4}, 1, every16, 0, noThreeFour, true, true},
        // Without checkValid the same channels count.
        {"3 and 4 disabled, not checked", 0, {3, 4}, 0, without3and4, 0, noThreeFour, false, true},
        {"one IP channel of two", 0x5, {}, 0, every16 | (1u << 16), 0, Range(1, 17), true, false},
        {"empty mask", 0x1, {}, 0, 0, 0, {}, false, false},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetAnalogCount(16);
        g_ipSet = c.ipSet;
        g_disabledAnalog = c.disabled;
        InDialog([&](HWND dialog) {
            // Boxes are made for every existing channel, so a channel left out of the case's mask
            // still has a box that must show no tick.
            CreateChanCheckBoxes(dialog, kAll, kAll);
            SetChanCheckBoxes(dialog, c.lo, c.hi, c.checkValid);
            const auto boxes = ChildBoxes(dialog);
            for (const auto& [id, box] : boxes) {
                // The "all" boxes stand for no single channel, so the id arithmetic below does not
                // apply to them.
                if (id == IDC_CHAN_ALL_ANALOG || id == IDC_CHAN_ALL_IP) continue;
                // The reverse of the id rule: 61466 - 61450 + 1 is channel 17, the first IP
                // channel.
                const int channel = id - IDC_CHAN_BOX_FIRST + 1;
                EXPECT_EQ(box.check, Contains(c.ticked, channel) ? 1 : 0) << "channel " << channel;
                const bool disabled = c.checkValid && Contains(c.disabled, channel);
                EXPECT_EQ(box.enabled, !disabled) << "channel " << channel;
            }
            EXPECT_EQ(boxes.at(IDC_CHAN_ALL_ANALOG).check, c.analogAll ? 1 : 0);
            EXPECT_EQ(boxes.at(IDC_CHAN_ALL_IP).check, c.ipAll ? 1 : 0);
        });
    }
}

TEST_F(ChannelGridTest, TheIpOnlyGridTicksItsRow) {
    SetAnalogCount(16);
    g_ipSet = 0x3;
    InDialog([&](HWND dialog) {
        CreateIpChanCheckBoxes(dialog, kAll, kAll);
        SetIpChanCheckBoxes(dialog, 1u << 17, 0);  // IP channel 2
        EXPECT_EQ(SendDlgItemMessage(dialog, kIp1, BM_GETCHECK, 0, 0), 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, kIp1 + 1, BM_GETCHECK, 0, 0), 1);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_CHAN_ALL_IP, BM_GETCHECK, 0, 0), 0);
        // Bits 16 and 17 are both IP channels, so the row is now complete. Using the same dialog
        // shows that the "all" box is updated by a later call too.
        SetIpChanCheckBoxes(dialog, 3u << 16, 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_CHAN_ALL_IP, BM_GETCHECK, 0, 0), 1);
    });
}

// ---- Labels ----

struct Expected {
    std::string text;
    int x;
    int y;
};

int TextWidth(HDC hdc, const std::string& text) {
    SIZE size{};
    GetTextExtentEx(hdc, text.c_str(), -1, &size, GetCurDispDev());
    return size.cx;
}

// The order of the list counts as well as its content. The fatal count check comes first so that
// want is not indexed past its end.
void ExpectLabels(const ChanGridLabels& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.count, static_cast<int>(want.size()));
    for (int i = 0; i < got.count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::string(got.items[i].Text()), want[i].text);
        EXPECT_EQ(got.items[i].x, want[i].x);
        EXPECT_EQ(got.items[i].y, want[i].y);
    }
}

// The masks of the label tests: analog channels 1, 2 and 16, IP channels 1
// to 18 (the second IP row holds 17 and 18).
constexpr uint32_t kLabelLo = 0x8003u | (0xFFFFu << 16), kLabelHi = 0x3;

// Numbers centred on their cells except in the second IP row, captions
// beside the rows moved left by the half shift.
std::vector<Expected> FullGridLabels(HDC hdc, int half, int originX) {
    const Metrics m;
    const CtrlInfo& al = Record("all_static");
    const CtrlInfo& s = Record("state_static");
    const CtrlInfo& channo = Record("channo_static");
    const CtrlInfo& ip = Record("ipcamera");
    // Start of the number columns, shared by every row. The rows differ in whether the centring is
    // applied on top of it.
    const int nx = m.l6 + al.x;
    // Moves a third of the box width right and half the text width left, each division rounding
    // down. With l1 at 24 and a number 15 wide, x is nx + 8 - 7.
    auto centred = [&](int value, int cell, int y) {
        const std::string t = std::to_string(value);
        return Expected{t, nx + m.l1 / 3 + m.pitch * cell - TextWidth(hdc, t) / 2, y};
    };
    // The numbers of a row come before its captions. Channel 16 stands in cell 2, as only three
    // analog channels are in the mask.
    std::vector<Expected> want = {
        centred(1, 0, al.y), centred(2, 1, al.y), centred(16, 2, al.y),
        {s.caption, s.x - half, s.y}, {channo.caption, channo.x - half, channo.y}, {al.caption, originX, al.y},
    };
    // IP numbers start again from 1, one row step below the analog ones.
    for (int k = 0; k < 16; ++k) want.push_back(centred(k + 1, k, al.y + m.l2));
    // The second IP row starts at nx itself, without the centring used above it.
    want.push_back({"17", nx, al.y + 2 * m.l2});
    want.push_back({"18", nx + m.pitch, al.y + 2 * m.l2});
    want.push_back({s.caption, s.x - half, s.y + m.l2});
    // This record has its own y, so no row step is added, unlike the state and "all" captions that
    // are used again for the IP row.
    want.push_back({ip.caption, ip.x - half, ip.y});
    want.push_back({al.caption, originX, al.y + m.l2});
    return want;
}

TEST_F(ChannelGridTest, LabelsStandWhereTheTextMetricsPutThem) {
    SetAnalogCount(16);
    g_ipSet = 0x3FFFF;  // 18 IP channels
    InDialog([&](HWND dialog) {
        HDC hdc = GetClientDC(dialog);
        // Starting from -1 makes the checks fail if the call leaves its outputs untouched.
        int originX = -1, half = -1;
        GetChanGridOrigin(&originX, &half);
        EXPECT_EQ(half, 0) << "the English caption fits its room";
        EXPECT_EQ(originX, Record("all_static").x);
        ChanGridLabels labels{};
        GetChanGridLabels(hdc, kLabelLo, kLabelHi, &labels);
        ExpectLabels(labels, FullGridLabels(hdc, 0, originX));
        // No channel: no label at all.
        GetChanGridLabels(hdc, 0, 0, &labels);
        // The list still held the full grid's labels before this call, so a zero shows that the
        // count is set afresh.
        EXPECT_EQ(labels.count, 0);
        ReleaseDC(hdc);
    });
}

TEST_F(ChannelGridTest, AWideAllCaptionMovesTheColumnAndHalfAsMuchTheCaptions) {
    const std::string wide = "All channels at once";
    CaptionOverride all("searchrecord", "all_static", wide);
    // By how much the measured caption, with its gap, exceeds the room given by layout constant 6.
    const int shift = MeasureTextWidth(wide.c_str(), LABEL_FIELD_GAP) - GetGlobalDefine(6);
    // Without a real overflow the checks below would only repeat the unshifted case.
    ASSERT_GT(shift, 0);
    SetAnalogCount(16);
    g_ipSet = 0x3FFFF;
    InDialog([&](HWND dialog) {
        int originX = 0, half = 0;
        GetChanGridOrigin(&originX, &half);
        EXPECT_EQ(originX, Record("all_static").x - shift);
        // Integer division: a shift of 31 moves the captions by 15 while the column moves by the
        // full 31.
        EXPECT_EQ(half, shift / 2);
        HDC hdc = GetClientDC(dialog);
        ChanGridLabels labels{};
        GetChanGridLabels(hdc, kLabelLo, kLabelHi, &labels);
        ExpectLabels(labels, FullGridLabels(hdc, shift / 2, originX));
        ReleaseDC(hdc);
        // The "all" boxes follow the column.
        CreateChanCheckBoxes(dialog, kLabelLo, kLabelHi);
        Rect rc{};
        GetWindowRect(GetDlgItem(dialog, IDC_CHAN_ALL_ANALOG), &rc);
        EXPECT_EQ(rc.left, originX & ~1);
    });
    // Either output pointer may be left out.
    GetChanGridOrigin(nullptr, nullptr);
}

// Two-digit numbers keep a gap between them, as wide in every font, and
// every number stays centred over its box.
TEST_F(ChannelGridTest, TwoDigitNumbersStandApartOverTheirBoxes) {
    SetAnalogCount(16);
    InDialog([&](HWND dialog) {
        CreateChanCheckBoxes(dialog, 0xFFFF, 0);
        HDC hdc = GetClientDC(dialog);
        ChanGridLabels labels{};
        GetChanGridLabels(hdc, 0xFFFF, 0, &labels);
        // The 16 numbers come first in the list and the captions follow, so the loop may index
        // items 0 to 15 directly.
        ASSERT_GE(labels.count, 16);
        for (int i = 0; i < 16; ++i) {
            const ChanGridLabel& label = labels.items[i];
            const int width = TextWidth(hdc, label.Text());
            SCOPED_TRACE(label.Text());
            // The last number has no neighbour in its row, and the item after it is a caption.
            if (i < 15) EXPECT_GE(labels.items[i + 1].x - (label.x + width), 8) << "the gap to the next number";
            Rect box{};
            GetWindowRect(GetDlgItem(dialog, ChanBoxId(i + 1)), &box);
            // The tolerance takes up the halved text width and the rounding of the box to an even
            // position.
            EXPECT_NEAR(label.x + width / 2, box.left + 8, 2) << "over the box's mark";
        }
        ReleaseDC(hdc);
    });
}

TEST_F(ChannelGridTest, TheIpOnlyGridsNumbersAreNotCentred) {
    SetAnalogCount(16);
    g_ipSet = 0x1FFFF;
    InDialog([&](HWND dialog) {
        const Metrics m;
        const CtrlInfo& al = Record("all_static");
        HDC hdc = GetClientDC(dialog);
        ChanGridLabels labels{};
        GetIpChanGridLabels(hdc, kAll, kAll, &labels);
        std::vector<Expected> want;
        // The plain column start plus the pitch, with neither the third of a box nor the half text
        // width that the full grid uses.
        for (int k = 0; k < 16; ++k) want.push_back({std::to_string(k + 1), m.l6 + al.x + m.pitch * k, al.y});
        want.push_back({"17", m.l6 + al.x, al.y + m.l2});
        // This grid takes its state and IP captions from records of its own and does not move them
        // by a half shift.
        const CtrlInfo& state = Record("nvr_state_static");
        const CtrlInfo& ip = Record("nvr_ipcamera");
        want.push_back({state.caption, state.x, state.y});
        want.push_back({ip.caption, ip.x, ip.y});
        want.push_back({al.caption, al.x, al.y});
        ExpectLabels(labels, want);
        // The masks still ask for every channel, so an empty list here can only come from the
        // engine having no IP channel.
        g_ipSet = 0;
        GetIpChanGridLabels(hdc, kAll, kAll, &labels);
        EXPECT_EQ(labels.count, 0);
        ReleaseDC(hdc);
    });
}

// The painters draw every label of their list: each label's text box on the
// frame buffer holds pixels of the text colour.
TEST_F(ChannelGridTest, ThePaintersDrawEveryLabelOfTheirList) {
    SetAnalogCount(16);
    g_ipSet = 0x3FFFF;
    // The painter must use the same masks as the list fetched below, or labels would be looked for
    // that were not drawn.
    g_paintLo = kAll;
    g_paintHi = kAll;
    for (bool ipOnly : {false, true}) {
        SCOPED_TRACE(ipOnly ? "IP-only grid" : "full grid");
        g_ipOnly = ipOnly;
        InDialog(
            [&](HWND dialog) {
                // Lets the pending paint run before the frame buffer is read.
                Pump();
                HDC hdc = GetClientDC(dialog);
                ChanGridLabels labels{};
                if (ipOnly)
                    GetIpChanGridLabels(hdc, kAll, kAll, &labels);
                else
                    GetChanGridLabels(hdc, kAll, kAll, &labels);
                // An empty list would let the loop below pass without looking at a single pixel.
                ASSERT_GT(labels.count, 0);
                for (int i = 0; i < labels.count; ++i)
                    EXPECT_GT(TextPixels(dialog, hdc, labels.items[i]), 0) << labels.items[i].Text();
                ReleaseDC(hdc);
            },
            LabelDialogProc);
    }
}

}  // namespace
