// The live-view output settings: what each output stores, several outputs
// edited in one opening, the sequence following the dwell time, refusals
// of the engine and of the right, and the IP channel counts that limit the
// sequences.
#include <algorithm>

#include "camera_fixture.h"
#include "channel_seq_dialog.h"
#include "live_layouts.h"
#include "output_state.h"
#include "preview_set_dialog.h"

namespace {

// Opens the live-view output dialog, makes choices as a user would, and checks what was stored for
// which output. WithDialog covers one modal opening; g_camera supplies the stored records and
// results and receives the new ones, while EngineCallLog tells which outputs the engine was called
// for. Edits to several outputs gather in the dialog until Apply or OK stores them together. The
// last two tests use no dialog and call the IP channel counting functions on rows built by hand.
class PreviewSetTest : public CameraScreenTest {
protected:
    void WithDialog(const std::function<void(HWND)>& steps) {
        RunModal([&] { return OpenPreviewSetDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            // OK and Cancel may have closed the dialog within the steps, so the close is sent only
            // if it still exists.
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    static std::vector<std::string> Outputs(const std::vector<EngineCallRecord>& log, const std::string& op) {
        std::vector<std::string> outputs;
        // The output id is the second argument of the two store calls. A record with fewer
        // arguments makes at() throw, which fails the test.
        for (const EngineCallRecord& r : Calls(log, op)) outputs.push_back(r.args.at(1));
        return outputs;
    }
};

TEST_F(PreviewSetTest, OpensOnTheCurrentOutputWithItsStoredSettings) {
    // The current output is asked for rather than assumed, so the test does not depend on which
    // one the harness starts with.
    const int out = GetCurDispDev();
    g_camera.previews[out] = AnalogLayout(PREVIEW_LAYOUT_9, 4);
    g_camera.previews[out].audio = 1;
    // The two numbers differ from each other and from the dwell time of 4, so a value shown in the
    // wrong box is noticed.
    g_camera.events[out] = EventOutputConfig{2, 7, {}};
    WithDialog([&](HWND dialog) {
        EXPECT_EQ(Value(dialog, IDC_PREVIEW_OUTPUT), out);
        EXPECT_EQ(Value(dialog, IDC_PREVIEW_MODE), PREVIEW_LAYOUT_9);
        EXPECT_EQ(Count(dialog, IDC_PREVIEW_MODE), 6) << "16 analog channels offer every layout";
        EXPECT_EQ(Value(dialog, IDC_PREVIEW_DWELL), 4);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_PREVIEW_AUDIO, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(Value(dialog, IDC_PREVIEW_ALARMOUT), 2);
        EXPECT_EQ(Value(dialog, IDC_PREVIEW_SWITCH), 7);
        EXPECT_TRUE(Enabled(dialog, IDC_PREVIEW_OUTPUT));
        // Filling the boxes from the stored records must not count as an edit.
        EXPECT_FALSE(Enabled(dialog, IDC_PREVIEW_APPLY));
        EXPECT_EQ(GetPreviewSetOutput(), out);
    });
}

TEST_F(PreviewSetTest, EditsEnableApplyButOutputAndLayoutChoicesDoNot) {
    const struct {
        int id;
        int value;
        bool enables;
    } cases[] = {
        {IDC_PREVIEW_DWELL, 3, true},  {IDC_PREVIEW_ALARMOUT, 2, true}, {IDC_PREVIEW_SWITCH, 9, true},
        {IDC_PREVIEW_MODE, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A new opening for each case is needed, since Apply enabled by one choice would hide the
        // effect of the next.
        WithDialog([&](HWND dialog) {
            Choose(dialog, c.id, c.value);
            // Messages still queued by the choice are handled before the button's state is read.
            Pump();
            EXPECT_EQ(Enabled(dialog, IDC_PREVIEW_APPLY), c.enables);
        });
    }
}

TEST_F(PreviewSetTest, TwoOutputsEditedInOneOpeningAreEachStoredUnderTheirOwnId) {
    const int first = GetCurDispDev();
    // Gives an output different from the current one: 3 if that is 1, otherwise 1.
    const int second = first == 1 ? 3 : 1;
    EngineCallLog log;
    WithDialog([&](HWND dialog) {
        Choose(dialog, IDC_PREVIEW_DWELL, 2);
        Choose(dialog, IDC_PREVIEW_SWITCH, 4);
        Choose(dialog, IDC_PREVIEW_OUTPUT, second);
        EXPECT_EQ(GetPreviewSetOutput(), second);
        // The value is the second output's stored 0 and not the 2 just chosen for the first, so
        // the boxes were reloaded.
        EXPECT_EQ(Value(dialog, IDC_PREVIEW_DWELL), 0) << "the chosen output's own settings come up";
        Choose(dialog, IDC_PREVIEW_MODE, PREVIEW_LAYOUT_1);
        Choose(dialog, IDC_PREVIEW_SWITCH, 9);
        Choose(dialog, IDC_PREVIEW_OUTPUT, first);
        EXPECT_EQ(Value(dialog, IDC_PREVIEW_DWELL), 2) << "the first output's edits wait for it";
        Press(dialog, IDOK);
        EXPECT_FALSE(IsWindow(dialog));
    });
    EXPECT_EQ(g_camera.previews[first].dwellTime, 2);
    // The layout of the first output was not touched, so a change here would mean that the choice
    // made for the second one leaked over.
    EXPECT_EQ(g_camera.previews[first].layout, PREVIEW_LAYOUT_4);
    EXPECT_EQ(g_camera.events[first].delay, 4);
    EXPECT_EQ(g_camera.previews[second].layout, PREVIEW_LAYOUT_1);
    EXPECT_EQ(g_camera.previews[second].dwellTime, 0);
    EXPECT_EQ(g_camera.events[second].delay, 9);
    const auto calls = log.Take();
    // The argument is a copy that is sorted and handed back. Both sides are sorted because the
    // order in which outputs are stored is left open.
    auto sorted = [](std::vector<std::string> v) { return std::sort(v.begin(), v.end()), v; };
    const std::vector<std::string> both = sorted({std::to_string(first), std::to_string(second)});
    EXPECT_EQ(sorted(Outputs(calls, "EngineSetPreviewConfig")), both);
    EXPECT_EQ(sorted(Outputs(calls, "EngineSetEventOutputConfig")), both);
    // Two outputs are stored with one save between them.
    EXPECT_EQ(g_camera.saves, 1);
}

TEST_F(PreviewSetTest, DwellCrossingZeroSwitchesTheSequenceUnlessItIsHeld) {
    const struct {
        int stored;
        int chosen;
        // States 0 and 1 follow the dwell time, while 2 and 3 are held and must come through
        // unchanged.
        int stateBefore;
        int stateAfter;
    } cases[] = {
        {0, 2, 0, 1},  // sequence starts
        {2, 0, 1, 0},  // and stops
        {0, 2, 2, 2},  // a held sequence stays
        {2, 0, 3, 3},
        {2, 5, 1, 1},  // no crossing
    };
    const int out = GetCurDispDev();
    for (const auto& c : cases) {
        // The trace shows stored and chosen as two digits, so 2 changed to 5 reads 25.
        SCOPED_TRACE(c.stored * 10 + c.chosen);
        // The stored value and the sequence state must be in place before the opening, as the
        // crossing is judged against them.
        g_camera.previews[out].dwellTime = static_cast<uint16_t>(c.stored);
        SetSequenceStateEx(c.stateBefore, out);
        WithDialog([&](HWND dialog) {
            Choose(dialog, IDC_PREVIEW_DWELL, c.chosen);
            Press(dialog, IDC_PREVIEW_APPLY);
            Pump();
            EXPECT_FALSE(Enabled(dialog, IDC_PREVIEW_APPLY)) << "a store disables apply";
        });
        EXPECT_EQ(GetSequenceStateEx(out), c.stateAfter);
    }
}

TEST_F(PreviewSetTest, AnOutputWhoseRowIsEmptyHasItsLiveViewStopped) {
    const int out = GetCurDispDev();
    g_camera.previews[out] = AnalogLayout(PREVIEW_LAYOUT_4, 0);
    // The whole row of the stored layout is emptied, so there is no page left with a tile to show.
    for (auto& s : g_camera.previews[out].rows[PREVIEW_LAYOUT_4]) s = PREVIEW_TILE_EMPTY;
    SetScreenModeEx(SCREEN_MODE_LIVE, out);
    // The log starts after the preparation, so only calls made from the dialog onwards are looked
    // at.
    EngineCallLog log;
    WithDialog([&](HWND dialog) { Press(dialog, IDOK); });
    const auto calls = log.Take();
    bool stopped = false, started = false;
    // For the start and stop calls the output id is the first argument, unlike in the store calls
    // read by Outputs.
    for (const auto& r : Calls(calls, "EngineStopPreview")) stopped |= r.args.at(0) == std::to_string(out);
    for (const auto& r : Calls(calls, "EngineStartPreview")) started |= r.args.at(0) == std::to_string(out);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(started);
}

TEST_F(PreviewSetTest, ARefusedStoreIsReportedAndKeepsTheDialogAndItsEdits) {
    const int out = GetCurDispDev();
    const int other = out == 1 ? 3 : 1;
    // The pointer selects which of the two store calls is refused, so one pass tests the layout
    // and the other the event output.
    for (int* result : {&g_camera.previewSetResult, &g_camera.eventSetResult}) {
        SCOPED_TRACE(result == &g_camera.previewSetResult ? "layout" : "event output");
        *result = -1;
        g_camera.saves = 0;
        // Two answers are queued because Apply and the first OK are both refused and report it.
        AnswerNextBox(IDOK);
        AnswerNextBox(IDOK);
        WithDialog([&](HWND dialog) {
            // The other output is edited first and then left, so the refused store has edits for
            // two outputs to keep.
            Choose(dialog, IDC_PREVIEW_OUTPUT, other);
            Choose(dialog, IDC_PREVIEW_DWELL, 3);
            Choose(dialog, IDC_PREVIEW_OUTPUT, out);
            Choose(dialog, IDC_PREVIEW_DWELL, 5);
            Press(dialog, IDC_PREVIEW_APPLY);
            Pump();
            EXPECT_TRUE(Enabled(dialog, IDC_PREVIEW_APPLY));
            Press(dialog, IDOK);
            EXPECT_TRUE(IsWindow(dialog)) << "OK stays open after a refusal";
            *result = 0;
            Press(dialog, IDOK);
            EXPECT_FALSE(IsWindow(dialog));
        });
        const auto boxes = BoxTexts(Boxes());
        // Boxes gathers messages over both passes, so a minimum is asked for and the latest text
        // is compared.
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_EQ(boxes[boxes.size() - 1], Caption("recordset", "setparamerror"));
        EXPECT_EQ(g_camera.previews[out].dwellTime, 5);
        EXPECT_EQ(g_camera.previews[other].dwellTime, 3) << "the other output's edits were kept for the retry";
        // Three attempts to store end in a single save.
        EXPECT_EQ(g_camera.saves, 1);
        // The dwell times go back to 0 so that choosing 3 and 5 is a real change again in the
        // second pass.
        g_camera.previews[out].dwellTime = 0;
        g_camera.previews[other].dwellTime = 0;
    }
}

TEST_F(PreviewSetTest, WithoutTheRightNothingIsStored) {
    SetCurUserLogin(1, 7);  // a user without rights
    AnswerNextBox(IDOK);
    EngineCallLog log;
    WithDialog([&](HWND dialog) {
        Choose(dialog, IDC_PREVIEW_DWELL, 3);
        Press(dialog, IDOK);
        // The missing right stops the store and leaves the dialog open, so WithDialog has to close
        // it.
        EXPECT_TRUE(IsWindow(dialog));
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
    EXPECT_TRUE(Calls(log.Take(), "EngineSetPreviewConfig").empty());
}

TEST_F(PreviewSetTest, ApplyThenCancelKeepsWhatApplyStored) {
    const int out = GetCurDispDev();
    WithDialog([&](HWND dialog) {
        Choose(dialog, IDC_PREVIEW_DWELL, 6);
        Press(dialog, IDC_PREVIEW_APPLY);
        // This later choice is dropped by Cancel, while the 6 that Apply already stored stays.
        Choose(dialog, IDC_PREVIEW_DWELL, 1);
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(g_camera.previews[out].dwellTime, 6);
}

TEST_F(PreviewSetTest, IpChannelCountsPerSlotsPagesAndLayouts) {
    PreviewConfig r = AnalogLayout(PREVIEW_LAYOUT_4, 0);  // 16 analog channels: 0..15
    // Row 3 (6 tiles): IP channels (values 16 and up) in slots 0, 5 and 6.
    r.rows[3][0] = 16;
    r.rows[3][5] = 17;
    r.rows[3][6] = 18;
    // Row 5 (9 tiles): in slots 27..31.
    for (int s = 27; s < 32; ++s) r.rows[5][s] = static_cast<uint8_t>(16 + s - 27);
    // Row 6 (16 tiles): three in the second page; 255 never counts.
    r.rows[6][16] = 20;
    r.rows[6][17] = 21;
    r.rows[6][31] = 47;
    r.rows[6][30] = PREVIEW_TILE_EMPTY;
    // The range includes from and excludes to: 0 to 6 in row 3 finds slots 0 and 5 but not 6,
    // giving 2. An end of 99 is cut to the row's 32 slots, so 30 to 99 in row 6 finds slot 31
    // alone. Starting at 32 gives 0, starting at 33 gives -1, and row 9, which does not exist,
    // gives 0.
    const struct {
        int from, to, row, expected;
    } slots[] = {
        {0, 6, 3, 2}, {6, 12, 3, 1}, {0, 32, 3, 3}, {30, 99, 6, 1}, {33, 40, 3, -1}, {32, 40, 3, 0}, {0, 32, 9, 0},
    };
    for (const auto& c : slots) {
        SCOPED_TRACE(c.from * 1000 + c.to * 10 + c.row);
        EXPECT_EQ(CountIpChansInSlots(c.from, c.to, c.row, r), c.expected);
    }
    // Pages of 6 split row 3 into slots 0 and 5 on the first page and 6 on the second, so the
    // larger count is 2.
    EXPECT_EQ(MaxIpChansPerPage(3, r), 2);
    // With 9 tiles the fourth page starts at slot 27, so the five channels fall on one page.
    EXPECT_EQ(MaxIpChansPerPage(5, r), 5);
    EXPECT_EQ(MaxIpChansPerPage(6, r), 3);
    // The result is the largest page count over the rows, here the 5 of row 5.
    EXPECT_EQ(MaxIpChansShown(r), 5);
}

TEST_F(PreviewSetTest, OtherOutputsCountTheirStoredRecords) {
    g_camera.previews[1].rows[6][0] = 20;
    g_camera.previews[2].rows[6][0] = 21;
    g_camera.previews[2].rows[6][1] = 22;
    g_camera.previews[3].rows[6][0] = 23;
    // Output 1 has one IP channel, output 2 has two and output 3 has one. Leaving out 1 or 3 gives
    // 3, and 0 matches no output, so the full 4 are counted.
    EXPECT_EQ(CountIpChansOtherOutputs(1), 3);
    EXPECT_EQ(CountIpChansOtherOutputs(3), 3);
    EXPECT_EQ(CountIpChansOtherOutputs(0), 4);
}

}  // namespace
