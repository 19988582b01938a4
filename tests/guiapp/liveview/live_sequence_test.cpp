// The live view's sequence and its settings as a user meets them, driven
// through the input engine into the running live-view window: the layout
// and the dwell time chosen in Settings -> Live View (a click opens each
// drop-down, the arrows move in its list, Enter takes the row; OK) are kept
// and come up again when the settings are opened next; the live view shows
// that layout, and its sequence runs with that dwell time, showing the
// layout's next screen each time its timer fires (fired by the test, never
// waited for); Stop Sequence and Start Sequence in the live view's menu, and
// Enter, stop and start it; a restart starts with none running. Checked in
// the tiles the live view draws and the timers it sets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app_messages.h"
#include "drawn_texts.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "live_picture.h"
#include "live_sequence.h"
#include "live_view_fixture.h"
#include "main_menu.h"
#include "preview_set_dialog.h"
#include "preview_window.h"
#include "settings_path.h"
#include "system_menu.h"
#include "window/menu_internal.h"
#include "window/message_queue.h"

namespace {

// The period (100 ms beats) of a timer of the window; 0 when it has none.
unsigned TimerPeriodOf(HWND hwnd, int id) {
    unsigned period = 0;
    pthread_mutex_lock(&g_timerLock);
    for (const TimerSlot* slot : g_timerSlots)
        if (slot && slot->hwnd == hwnd && slot->id == id) period = slot->period;
    pthread_mutex_unlock(&g_timerLock);
    return period;
}

std::vector<int> ChannelRun(int first, int last) {
    std::vector<int> out;
    for (int c = first; c <= last; ++c) out.push_back(c);
    return out;
}

class LiveSequenceTest : public SettingsPathTest<LiveViewTest> {
protected:
    void SetUp() override {
        SettingsPathTest<LiveViewTest>::SetUp();
        SetLoginRequired(0);
        SetCurUserLogin(0, 1);
    }
    void TearDown() override {
        if (g_trackedPopupMenu) EndTrackPopupMenu();
        LiveViewTest::TearDown();
    }

    // A drop-down's row (from 0) taken as a hand takes it: a click opens its
    // list on the row shown, the arrows move to the row, Enter takes it.
    void TakeRow(HWND dialog, int id, int from, int to) {
        ClickControl(dialog, id);
        for (int r = from; r < to; ++r) PressKey(KEY_DOWN);
        for (int r = from; r > to; --r) PressKey(KEY_UP);
        PressKey(KEY_ENTER);
    }
    // The live view's menu and its item (from 0) chosen with the keys: Down
    // takes the first item and each further Down the next. The item's text
    // as the menu drew it.
    std::string ChooseMenuItem(int item) {
        RightClick(300, 200);
        for (int i = 0; i <= item; ++i) PressKey(KEY_DOWN);
        std::string text;
        if (g_trackedPopupMenu) {
            MenuItem* chosen = PopupItems(g_trackedPopupMenu->menu);
            for (int i = 0; chosen && i < item; ++i) chosen = chosen->next;
            if (chosen && chosen->typeData) text = static_cast<const char*>(chosen->typeData);
        }
        PressKey(KEY_ENTER);
        return text;
    }

    // The current output shows these channels tile by tile, each named in
    // its tile as it was drawn since the last look.
    void ExpectScreen(const std::vector<int>& channels, const std::string& where) {
        SCOPED_TRACE(where);
        Pump();
        const std::vector<DrawnText> runs = drawn_.Take();
        LivePictureTile tiles[LIVE_MAX_TILES];
        const int count = GetLivePictureTiles(tiles, LIVE_MAX_TILES);
        std::vector<int> shown;
        for (int t = 0; t < count; ++t) shown.push_back(tiles[t].channel);
        EXPECT_EQ(shown, channels);
        for (int t = 0; t < count; ++t) {
            char name[16];
            std::snprintf(name, sizeof name, "Camera %02d", tiles[t].channel);
            const Rect& rc = tiles[t].rc;
            bool named = false;
            for (const DrawnText& r : runs)
                named |= r.hwnd == View() && r.text == name && r.box.left >= rc.left && r.box.top >= rc.top &&
                         r.box.left < rc.right && r.box.top < rc.bottom;
            EXPECT_TRUE(named) << name << " not drawn in tile " << t;
        }
    }

    DrawnTexts drawn_;
};

TEST_F(LiveSequenceTest, TheLayoutAndDwellTimeSetAreKeptAndTheSequenceRunsWithThem) {
    const int main = GetMainDispDev();
    InSettingsScreen(IDC_SYS_PREVIEW, [&](HWND dialog) {
        EXPECT_EQ(Value(dialog, IDC_PREVIEW_MODE), PREVIEW_LAYOUT_16);
        EXPECT_EQ(Value(dialog, IDC_PREVIEW_DWELL), 0);
        TakeRow(dialog, IDC_PREVIEW_MODE, PREVIEW_LAYOUT_16 - 1, PREVIEW_LAYOUT_4 - 1);  // 4 Screens
        TakeRow(dialog, IDC_PREVIEW_DWELL, 0, 4);                                         // 60 s
        ClickControl(dialog, IDOK);
        EXPECT_FALSE(IsWindow(dialog)) << "OK did not close the settings";
    });
    InSettingsScreen(IDC_SYS_PREVIEW, [&](HWND dialog) {
        EXPECT_EQ(Value(dialog, IDC_PREVIEW_MODE), PREVIEW_LAYOUT_4) << "the layout was forgotten";
        EXPECT_EQ(Value(dialog, IDC_PREVIEW_DWELL), 4) << "the dwell time was forgotten";
        ClickControl(dialog, IDCANCEL);
    });
    // The settings reach the live view: its layout, and the sequence the
    // dwell time started, on a timer of 60 s.
    Repaint();
    ExpectScreen(ChannelRun(1, 4), "the layout set");
    EXPECT_EQ(GetSequenceStateEx(main), 1);
    EXPECT_EQ(TimerPeriodOf(View(), TIMER_SEQUENCE), 600u);
    EXPECT_EQ(TimerPeriodOf(View(), TIMER_SEQUENCE + 1), 0u) << "the second output's sequence does not run";
    // Each dwell time the next screen, round to the first.
    for (const auto& screen : {ChannelRun(5, 8), ChannelRun(9, 12), ChannelRun(13, 16), ChannelRun(1, 4)}) {
        FireTimer(View(), TIMER_SEQUENCE);
        ExpectScreen(screen, "the sequence's next screen");
    }
    // The menu's item reads Stop Sequence and stops it; a fire already on
    // its way then changes nothing.
    EXPECT_EQ(ChooseMenuItem(7), Caption("preview", "stopturn"));
    EXPECT_EQ(GetSequenceStateEx(main), 0);
    EXPECT_EQ(TimerPeriodOf(View(), TIMER_SEQUENCE), 0u);
    FireTimer(View(), TIMER_SEQUENCE);
    ExpectScreen(ChannelRun(1, 4), "stopped");
    // Start Sequence runs it again.
    EXPECT_EQ(ChooseMenuItem(7), Caption("preview", "startturn"));
    EXPECT_EQ(GetSequenceStateEx(main), 1);
    EXPECT_EQ(TimerPeriodOf(View(), TIMER_SEQUENCE), 600u);
    FireTimer(View(), TIMER_SEQUENCE);
    ExpectScreen(ChannelRun(5, 8), "started from the menu");
    // Enter stops it and starts it.
    PressKey(KEY_ENTER);
    EXPECT_EQ(GetSequenceStateEx(main), 0);
    EXPECT_EQ(TimerPeriodOf(View(), TIMER_SEQUENCE), 0u);
    PressKey(KEY_ENTER);
    EXPECT_EQ(GetSequenceStateEx(main), 1);
    FireTimer(View(), TIMER_SEQUENCE);
    ExpectScreen(ChannelRun(9, 12), "started by Enter");
    // A restart of the interface starts with no sequence running, on the
    // layout kept.
    Recreate();
    Repaint();
    EXPECT_EQ(GetSequenceStateEx(main), 0);
    EXPECT_EQ(TimerPeriodOf(View(), TIMER_SEQUENCE), 0u);
    ExpectScreen(ChannelRun(1, 4), "after a restart");
}

// Each output keeps its own settings and runs its own sequence: the second
// output's chosen in the same opening (Output, then its layout and dwell
// time) steps on its own timer, and a new dwell time for a running sequence
// takes effect at once.
TEST_F(LiveSequenceTest, EachOutputRunsItsOwnSequenceWithItsOwnDwellTime) {
    const int main = GetMainDispDev(), second = GetCvbsDispDev();
    InSettingsScreen(IDC_SYS_PREVIEW, [&](HWND dialog) {
        TakeRow(dialog, IDC_PREVIEW_DWELL, 0, 2);  // 10 s on the main output
        TakeRow(dialog, IDC_PREVIEW_OUTPUT, main - 1, second - 1);
        EXPECT_EQ(GetPreviewSetOutput(), second);
        TakeRow(dialog, IDC_PREVIEW_MODE, PREVIEW_LAYOUT_16 - 1, PREVIEW_LAYOUT_9 - 1);
        TakeRow(dialog, IDC_PREVIEW_DWELL, 0, 1);  // 5 s
        ClickControl(dialog, IDOK);
    });
    EXPECT_EQ(GetSequenceStateEx(main), 1);
    EXPECT_EQ(GetSequenceStateEx(second), 1);
    EXPECT_EQ(TimerPeriodOf(View(), TIMER_SEQUENCE), 100u);
    EXPECT_EQ(TimerPeriodOf(View(), TIMER_SEQUENCE + 1), 50u);
    EXPECT_EQ(GetPreviewLayoutEx(second), LIVE_LAYOUT_9);
    EXPECT_EQ(GetPreviewLayoutEx(main), LIVE_LAYOUT_16);
    FireTimer(View(), TIMER_SEQUENCE + 1);
    EXPECT_EQ(GetLivePage(second, 9), 1) << "the second output's next screen";
    FireTimer(View(), TIMER_SEQUENCE + 1);
    EXPECT_EQ(GetLivePage(second, 9), 0) << "round to its first";
    // The main output's 16 tiles hold every channel: one screen, which its
    // sequence keeps showing.
    FireTimer(View(), TIMER_SEQUENCE);
    ExpectScreen(ChannelRun(1, 16), "the main output's one screen");
    // 120 s for the running main sequence.
    InSettingsScreen(IDC_SYS_PREVIEW, [&](HWND dialog) {
        TakeRow(dialog, IDC_PREVIEW_DWELL, 2, 5);
        ClickControl(dialog, IDOK);
    });
    EXPECT_EQ(GetSequenceStateEx(main), 1);
    EXPECT_EQ(TimerPeriodOf(View(), TIMER_SEQUENCE), 1200u);
    EXPECT_EQ(TimerPeriodOf(View(), TIMER_SEQUENCE + 1), 50u);
    // No dwell time stops it.
    InSettingsScreen(IDC_SYS_PREVIEW, [&](HWND dialog) {
        TakeRow(dialog, IDC_PREVIEW_DWELL, 5, 0);
        ClickControl(dialog, IDOK);
    });
    EXPECT_EQ(GetSequenceStateEx(main), 0);
    EXPECT_EQ(TimerPeriodOf(View(), TIMER_SEQUENCE), 0u);
}

TEST(LiveSequenceDwell, EachCodeIsItsDwellTimeInBeats) {
    const struct {
        int code;
        unsigned beats;
    } cases[] = {{-1, 0}, {0, 0}, {1, 50}, {2, 100}, {3, 200}, {4, 600}, {5, 1200}, {6, 3000}, {7, 0}, {65535, 0}};
    for (const auto& c : cases) EXPECT_EQ(SequenceDwellBeats(c.code), c.beats) << c.code;
}

}  // namespace
