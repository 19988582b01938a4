// The channel sequence over the output settings' edit copy: the choices a
// tile offers, what a tile change writes, paging through the slots, cancel,
// slot values without a choice, and the sequence check.
#include "camera_fixture.h"
#include "channel_seq_dialog.h"
#include "output_state.h"
#include "preview_set_dialog.h"

namespace {

// Drives the channel sequence dialog from inside the output settings dialog and checks what its
// tiles show and what they write to the shared edit copy. WithSequence opens the settings, presses
// their sequence button and runs the test's steps on the dialog that appears, then closes both.
// The steps work tiles by choice position, while the edit copy holds channel values: A1 is 0, D1
// is 16. A position therefore equals a value just as long as no channel before it is left out. The
// last test calls the sequence check directly, without a dialog.
class ChannelSeqTest : public CameraScreenTest {
protected:
    // Opens the output settings, then the sequence from their "set" button,
    // and runs steps on the sequence dialog (closed after unless the steps
    // closed it); output, when given, is chosen first.
    void WithSequence(const std::function<void(HWND)>& steps, int output = -1) {
        // The two dialogs are nested: the sequence runs while the settings handle the button
        // press, so its hook is set before that press. The settings are closed without OK. An
        // output of -1 leaves the one they open with, since 0 is a real choice, the auxiliary
        // output.
        RunModal([&] { return OpenPreviewSetDialog(Host()); }, [&](HWND settings) {
            if (output >= 0) Choose(settings, IDC_PREVIEW_OUTPUT, output);
            OnNextDialog([&](HWND dialog) {
                steps(dialog);
                Pump();
                if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
            });
            Press(settings, IDC_PREVIEW_SEQUENCE);
            SendMessage(settings, MSG_CLOSE, 0, 0);
        });
    }
    static HWND Tile(HWND dialog, int k) { return GetDlgItem(dialog, IDC_SEQ_TILE_FIRST + k); }
    // Returns a position in the tile's choice list, not a channel value.
    static int Shown(HWND dialog, int k) {
        return static_cast<int>(SendMessage(Tile(dialog, k), CMBM_GETCURSEL, 0, 0));
    }
    // The caption is the slot number counted from 1 over all pages, so it tells which page is on
    // show.
    static std::string TileCaption(HWND dialog, int k) {
        char text[16] = {};
        SendMessage(Tile(dialog, k), CMBM_GETCAPTION, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // The tile wraps a combo box; the tile is asked for that inner window first, and the texts are
    // then read from it in order.
    static std::vector<std::string> Choices(HWND dialog, int k) {
        HWND combo = HWND_INVALID;
        SendMessage(Tile(dialog, k), CMBM_GETCOMBOBOX, 0, reinterpret_cast<LPARAM>(&combo));
        std::vector<std::string> texts;
        const int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[16] = {};
            SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }
    // As the user steps tile k to the choice at position.
    void Pick(HWND dialog, int k, int position) {
        // The notice is sent by hand after the selection, since it is what tells the dialog to
        // write the slot. A test that wants the selection alone sends CMBM_SETCURSEL without it.
        SendMessage(Tile(dialog, k), CMBM_SETCURSEL, static_cast<WPARAM>(position), 0);
        Notify(dialog, IDC_SEQ_TILE_FIRST + k, CMBN_CHANGED);
    }
    static void ChooseLayout(HWND dialog, int index) {
        SendDlgItemMessage(dialog, IDC_SEQ_LAYOUT, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        Notify(dialog, IDC_SEQ_LAYOUT, CBN_SELCHANGE);
    }
};

TEST_F(ChannelSeqTest, XStoresAnEmptySlotInEveryLayoutRow) {
    WithSequence([&](HWND dialog) {
        std::vector<std::string> expected;
        // Sixteen analog channels take positions 0 to 15, which puts "X" at 16.
        for (int i = 1; i <= 16; ++i) expected.push_back("A" + std::to_string(i));
        expected.emplace_back("X");
        EXPECT_EQ(Choices(dialog, 0), expected);
        EXPECT_EQ(TileCaption(dialog, 1), "2");
        Pick(dialog, 1, 16);  // "X"
        Pick(dialog, 2, 9);   // A10
        Pick(dialog, 9, 2);   // A3, which tile 2 showed: no channel twice
        // Read while the dialog is still open: the changes reach the edit copy at once, before OK.
        // Row 0 is left out of the loop because the layout rows start at 1.
        const PreviewConfig& e = *GetPreviewSetEditCopy();
        for (int row = 1; row < PREVIEW_ROW_COUNT; ++row) {
            EXPECT_EQ(e.rows[row][1], PREVIEW_TILE_EMPTY) << row;
            EXPECT_EQ(e.rows[row][2], 9) << row;
        }
        Press(dialog, IDOK);
    });
}

TEST_F(ChannelSeqTest, ChoicesLeaveOutSwitchedOffChannelsAndOfferIpChannelsInUse) {
    g_camera.disabled = {2};
    g_camera.ipMask = 0x5;  // D1 and D3
    WithSequence([&](HWND dialog) {
        const auto choices = Choices(dialog, 0);
        // Fifteen analog channels without A2, then D1, D3 and "X". From A3 on, each analog channel
        // sits one position lower than its value.
        ASSERT_EQ(choices.size(), 18u);
        EXPECT_EQ(choices[1], "A3");
        EXPECT_EQ(choices[15], "D1");
        EXPECT_EQ(choices[16], "D3");
        // Position 16 is D3 here, yet the stored value must be 18: the choice has to be
        // translated, not written as it is.
        Pick(dialog, 0, 16);
        EXPECT_EQ(GetPreviewSetEditCopy()->rows[3][0], 16 + 2) << "D3 is channel value A + 2";
    });
    g_camera.hasIp = 1;
    WithSequence([&](HWND dialog) { EXPECT_EQ(Choices(dialog, 0), (std::vector<std::string>{"D1", "D3", "X"})); });
}

TEST_F(ChannelSeqTest, TheSixTileLayoutPagesThroughTheSlots) {
    const int out = GetCurDispDev();
    // Set before the dialogs open, because the edit copy is filled from the output's record.
    g_camera.previews[out] = AnalogLayout(PREVIEW_LAYOUT_6, 0);
    WithSequence([&](HWND dialog) {
        EXPECT_FALSE(Enabled(dialog, IDC_SEQ_PREV));
        // Five presses lead to page 6. Five full pages cover 5 * 6 = 30 of the 32 slots, so the
        // last page has slots 31 and 32 and hides its other four tiles.
        for (int page = 2; page <= 6; ++page) Press(dialog, IDC_SEQ_NEXT);
        Pump();
        EXPECT_EQ(TileCaption(dialog, 0), "31");
        EXPECT_EQ(TileCaption(dialog, 1), "32");
        for (int k = 2; k < 6; ++k) EXPECT_FALSE(IsWindowVisible(Tile(dialog, k))) << k;
        EXPECT_FALSE(Enabled(dialog, IDC_SEQ_NEXT));
        EXPECT_TRUE(Enabled(dialog, IDC_SEQ_PREV));
        Press(dialog, IDC_SEQ_PREV);
        Pump();
        EXPECT_EQ(TileCaption(dialog, 0), "25");
        for (int k = 2; k < 6; ++k) EXPECT_TRUE(IsWindowVisible(Tile(dialog, k))) << k;
        EXPECT_TRUE(Enabled(dialog, IDC_SEQ_NEXT));
        // Position 16 is "X". Tile index 5 on page 5 is slot index 4 * 6 + 5 = 29.
        Pick(dialog, 5, 16);
        EXPECT_EQ(GetPreviewSetEditCopy()->rows[1][29], PREVIEW_TILE_EMPTY) << "tile 6 of page 5 is slot 30";
    });
}

TEST_F(ChannelSeqTest, TheOneTileLayoutStopsAtItsFirstAndLastPage) {
    const int out = GetCurDispDev();
    g_camera.previews[out] = AnalogLayout(PREVIEW_LAYOUT_1, 0);
    WithSequence([&](HWND dialog) {
        Press(dialog, IDC_SEQ_PREV);  // nothing before page 1
        EXPECT_EQ(TileCaption(dialog, 0), "1");
        // With one tile there are 32 pages, so 31 presses reach the last one; the other eight must
        // change nothing.
        for (int page = 2; page <= 40; ++page) Press(dialog, IDC_SEQ_NEXT);
        Pump();
        EXPECT_EQ(TileCaption(dialog, 0), "32");
        EXPECT_FALSE(Enabled(dialog, IDC_SEQ_NEXT));
        EXPECT_FALSE(IsWindowVisible(Tile(dialog, 1)));
    });
}

TEST_F(ChannelSeqTest, TheAuxiliaryOutputHasOneTileAndOnePage) {
    WithSequence(
        [&](HWND dialog) {
            EXPECT_FALSE(Enabled(dialog, IDC_SEQ_LAYOUT));
            EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SEQ_LAYOUT, CB_GETCURSEL, 0, 0), 0);
            EXPECT_FALSE(Enabled(dialog, IDC_SEQ_NEXT));
            EXPECT_FALSE(IsWindowVisible(Tile(dialog, 1)));
        },
        0);
}

TEST_F(ChannelSeqTest, CancelRestoresEverySlotChangedOnAnyPage) {
    PreviewConfig before{};
    // The copy is taken by value, as the pointer leads to the data the steps are about to change.
    // It is declared outside the steps so that it can be compared after both dialogs have closed.
    WithSequence([&](HWND dialog) {
        before = *GetPreviewSetEditCopy();
        ChooseLayout(dialog, 1);  // 4 tiles
        // With four tiles to a page the three picks change slot indexes 0, then 4 + 3 = 7, then 8
        // + 1 = 9, one on each page.
        Pick(dialog, 0, 16);
        Press(dialog, IDC_SEQ_NEXT);
        Pick(dialog, 3, 2);
        Press(dialog, IDC_SEQ_NEXT);
        Pick(dialog, 1, 5);
        // Makes sure the picks did change the copy; otherwise the comparison after Cancel would
        // prove nothing.
        EXPECT_NE(std::memcmp(&before, GetPreviewSetEditCopy(), sizeof before), 0);
        Press(dialog, IDCANCEL);
    });
    // The settings dialog has closed; its edit copy stays readable.
    EXPECT_EQ(std::memcmp(&before, GetPreviewSetEditCopy(), sizeof before), 0);
}

TEST_F(ChannelSeqTest, SlotValuesWithoutAChoiceKeepTheTilesSelection) {
    // Bit 31 is D32 with value 16 + 31 = 47. It is the one IP channel, so it takes position 16 and
    // "X" moves to 17.
    g_camera.ipMask = 0x80000000u;  // D32: channel value 47
    const struct {
        int value;
        // The cases sit at the edges: 47 is the last IP value and has a choice, 48 and 63 bound a
        // range that has none, and from 64 up a value shows as "X".
        int shown;  // -1: the tile keeps what it showed
    } cases[] = {{47, 16}, {48, -1}, {63, -1}, {64, 17}, {200, 17}, {255, 17}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const int out = GetCurDispDev();
        g_camera.previews[out] = AnalogLayout(PREVIEW_LAYOUT_1, 0);
        g_camera.previews[out].rows[1][1] = static_cast<uint8_t>(c.value);
        WithSequence([&](HWND dialog) {
            // Position 5 is a mark, set without a notice. After paging to slot 2, the tile still
            // shows 5 if the slot's value has no choice.
            SendMessage(Tile(dialog, 0), CMBM_SETCURSEL, 5, 0);
            Press(dialog, IDC_SEQ_NEXT);
            EXPECT_EQ(TileCaption(dialog, 0), "2");
            EXPECT_EQ(Shown(dialog, 0), c.shown < 0 ? 5 : c.shown);
        });
    }
}

// OK keeps only a sequence the live view can show; the dialog stays open
// with the hint, and a mended sequence closes it.
TEST_F(ChannelSeqTest, OkRefusesAChannelTwiceAndMoreIpChannelsThanTheDeviceDecodes) {
    g_camera.ipMask = 0x3;  // D1 and D2
    // Room for one decoded IP channel, so D1 alone would pass and D1 with D2 must not.
    GetDeviceAbility()->chanCapacity = 1;
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> picks;  // tile, choice position
        std::string hint;
    } cases[] = {
        {"A1 in tiles 1 and 2", {{1, 0}}, Caption("previewset", "seq_twice_hint")},
        {"two IP channels for one decoder", {{0, 16}, {1, 17}}, Caption("previewset", "seq_ipchan_hint")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes add up over the cases, so each case counts from where it started. One answer is
        // queued, as the second OK must not ask anything.
        const size_t boxes = Boxes().size();
        AnswerNextBox(IDOK);
        WithSequence([&](HWND dialog) {
            for (auto [tile, position] : c.picks) Pick(dialog, tile, position);
            ClickControl(dialog, IDOK);
            EXPECT_TRUE(IsWindow(dialog)) << "OK refused";
            // Position 18 follows A1 to A16, D1 and D2. Emptying tile index 1 mends both cases: it
            // held the second A1 in one and D2 in the other.
            Pick(dialog, 1, 18);  // "X"
            ClickControl(dialog, IDOK);
            EXPECT_FALSE(IsWindow(dialog));
        });
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(Boxes().back().text, c.hint);
    }
}

TEST_F(ChannelSeqTest, TheCheckFindsRepeatedChannelsAndTooManyIpChannels) {
    GetDeviceAbility()->chanCapacity = 4;
    for (int k = 1; k <= 3; ++k) g_camera.previews[k] = AnalogLayout(PREVIEW_LAYOUT_16, 0);
    // Value 20 is D5. It uses one of the four decoders whenever another output's sequence is
    // checked.
    g_camera.previews[3].rows[6][0] = 20;  // one IP channel on the VGA output
    const struct {
        const char* name;
        int layoutIndex;
        int output;
        std::vector<std::pair<int, int>> slots;  // row 6 slot, value
        // 0 accepts, -1 means a repeated channel, -2 too many IP channels. For output 1 the VGA
        // channel counts too: 4 + 1 exceeds 4, while 3 + 1 just fits. Checking output 3 itself
        // replaces its old record, so four fit.
        int expected;
    } cases[] = {
        {"analog only", 5, 1, {}, 0},
        {"a channel twice", 5, 1, {{20, 3}}, -1},
        {"empty slots may repeat", 5, 1, {{20, 255}, {21, 255}}, 0},
        {"four IP channels with the VGA output's one", 5, 1, {{0, 16}, {1, 17}, {2, 18}, {3, 19}}, -2},
        {"three fit", 5, 1, {{0, 16}, {1, 17}, {2, 18}}, 0},
        {"the output's own record is not counted twice", 5, 3, {{0, 16}, {1, 17}, {2, 18}, {3, 19}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewConfig r = AnalogLayout(PREVIEW_LAYOUT_16, 0);
        // Layout index 5 goes with row 6. Starting from a fresh record keeps one case's slots out
        // of the next.
        for (auto [slot, value] : c.slots) r.rows[6][slot] = static_cast<uint8_t>(value);
        EXPECT_EQ(CheckChannelSequence(r, c.layoutIndex, c.output), c.expected);
    }
    // Layout index 6 first spreads row 1 over rows 1..7, "X" as empty.
    PreviewConfig r = AnalogLayout(PREVIEW_LAYOUT_16, 0);
    // The check changes the record it is given: row 1 holds the choice for "X", which must arrive
    // as the empty slot value in each row, and the 9 in row 5 has to be overwritten.
    r.rows[1][4] = SEQ_EMPTY_CHOICE;
    r.rows[5][4] = 9;
    EXPECT_EQ(CheckChannelSequence(r, 6, 1), 0);
    for (int row = 1; row < PREVIEW_ROW_COUNT; ++row) EXPECT_EQ(r.rows[row][4], PREVIEW_TILE_EMPTY) << row;
}

}  // namespace
