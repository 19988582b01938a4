// The camera list and the analog channel group: the rows of analog and IP
// channels, the buttons by selection, editing, deleting an IP channel with
// the outputs' sequences following, the rights, and switching analog
// channels on and off.
#include "analog_group_dialog.h"
#include "camera_fixture.h"
#include "camera_source_dialog.h"
#include "output_state.h"
#include "picture_set_sheet.h"
#include "shared_screen_state.h"

namespace {

// Runs the camera list dialog and the analog group dialog against the device state held in
// g_camera, and checks cells, buttons, message boxes and recorded engine calls. A test first sets
// up g_camera, then queues answers for the boxes it expects, then opens a modal dialog through
// WithDialog or WithGroup, which runs the test's steps inside it and closes it. Names and the edit
// hand-over count channels from 1, with IP channel n at 16 + n, while sequence slots hold that
// number minus one. Camera builds an IP record whose password gets its six characters without a
// terminator.
IpChannelConfig Camera(const char* address, int port) {
    IpChannelConfig r{};
    std::snprintf(r.address, sizeof r.address, "%s", address);
    r.port = port;
    std::memcpy(r.password, "hidden", 6);
    return r;
}

class CameraSourceTest : public CameraScreenTest {
protected:
    void SetUp() override {
        // The base set-up goes first so that nothing it resets can undo the two settings below.
        CameraScreenTest::SetUp();
        SetCamSourceEditable(1);
        // Names are indexed by channel number, so index 0 stays unused and IP names would start at
        // 17.
        for (int c = 1; c <= 16; ++c) g_camera.names[c] = "Cam " + std::to_string(c);
    }
    // Runs the steps inside the modal list dialog. The steps may close it themselves, hence the
    // IsWindow test before the close message. The window getter must name the dialog while it is
    // open and be invalid again afterwards.
    void WithDialog(const std::function<void(HWND)>& steps) {
        RunModal([&] { return OpenCameraSourceDialog(Host()); }, [&](HWND dialog) {
            EXPECT_EQ(GetCamSourceWindow(), dialog);
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        EXPECT_EQ(GetCamSourceWindow(), HWND_INVALID);
    }
    // Reads one row as number, name, address, port and state, so that a test can compare a whole
    // row at once. Positions count from 0, so A1 is at 0.
    static std::vector<std::string> RowCells(HWND dialog, int position) {
        std::vector<std::string> cells;
        for (int column = 0; column < 5; ++column) cells.push_back(Cell(dialog, IDC_CAMSRC_LIST, position, column));
        return cells;
    }
    // Highlighting is followed by a click notice sent by hand, because the buttons are updated
    // from the list's notice handler.
    void Select(HWND dialog, int position) {
        Highlight(dialog, IDC_CAMSRC_LIST, position);
        CamSourceListNotify(GetDlgItem(dialog, IDC_CAMSRC_LIST), IDC_CAMSRC_LIST, LVN_ITEMCLICK, 0);
        Pump();
    }
    // Two IP channels in use, D1 online and D3 offline.
    void WithIpChannels() {
        // Bit n - 1 stands for IP channel n: 0x5 has bits 0 and 2 set, which gives D1 and D3.
        g_camera.ipMask = 0x5;
        g_camera.ipRecords[1] = Camera("10.0.0.1", 8000);
        g_camera.ipRecords[3] = Camera("10.0.0.3", 80);
        g_camera.ipStates[1] = 1;
        // Records and states use the IP number, names and pictures the channel number: D1 is 16 +
        // 1 = 17, D3 is 16 + 3 = 19. With 19 unreadable, D3 has to get a made-up name.
        g_camera.names[17] = "Gate";
        g_camera.unreadablePictures.insert(19);
    }
};

TEST_F(CameraSourceTest, ADeviceWithoutIpChannelsListsItsAnalogChannels) {
    // Channel 4 is at position 3; it stays in the list and differs in its state column.
    g_camera.disabled = {4};
    WithDialog([&](HWND dialog) {
        ASSERT_EQ(RowCount(dialog, IDC_CAMSRC_LIST), 16);
        EXPECT_EQ(RowCells(dialog, 0), (std::vector<std::string>{"A1", "Cam 1", Caption("ipcameraset", "local"), "N/A",
                                                                  Caption("ipcameraset", "ipconnect")}));
        EXPECT_EQ(Cell(dialog, IDC_CAMSRC_LIST, 3, 4), Caption("ipcameraset", "ipdisconnect"));
        EXPECT_EQ(Cell(dialog, IDC_CAMSRC_LIST, 15, 0), "A16");
        EXPECT_TRUE(Visible(dialog, IDC_CAMSRC_GROUP));
        EXPECT_FALSE(Visible(dialog, IDC_CAMSRC_DELETE));
        EXPECT_FALSE(Enabled(dialog, IDC_CAMSRC_IPCHANNEL));
        EXPECT_TRUE(Enabled(dialog, IDC_CAMSRC_EDIT));
        EXPECT_TRUE(Focused(dialog, IDCANCEL));
    });
}

TEST_F(CameraSourceTest, IpRowsShowAddressPortStateAndANameEvenWhenItCannotBeRead) {
    WithIpChannels();
    g_camera.unreadablePictures.insert(2);  // an analog channel whose record fails is left out
    WithDialog([&](HWND dialog) {
        // Sixteen analog channels less A2, plus D1 and D3. The rows close up, so A3 moves to
        // position 1 and D1 to position 15.
        ASSERT_EQ(RowCount(dialog, IDC_CAMSRC_LIST), 15 + 2);
        EXPECT_EQ(Cell(dialog, IDC_CAMSRC_LIST, 1, 0), "A3");
        EXPECT_EQ(RowCells(dialog, 15), (std::vector<std::string>{"D1", "Gate", "10.0.0.1", "8000",
                                                                   Caption("ipcameraset", "status_connect")}));
        EXPECT_EQ(RowCells(dialog, 16), (std::vector<std::string>{"D3", "IPCamera 3", "10.0.0.3", "80",
                                                                   Caption("ipcameraset", "status_disconnect")}));
    });
    // Same channels, opened a second time with the IP flag set: the 15 analog rows go and the
    // buttons start out in their IP form without any row being selected.
    g_camera.hasIp = 1;
    WithDialog([&](HWND dialog) {
        EXPECT_EQ(RowCount(dialog, IDC_CAMSRC_LIST), 2) << "with IP channels the analog ones are not listed";
        EXPECT_FALSE(Visible(dialog, IDC_CAMSRC_GROUP));
        EXPECT_TRUE(Visible(dialog, IDC_CAMSRC_DELETE));
        EXPECT_TRUE(Enabled(dialog, IDC_CAMSRC_IPCHANNEL));
    });
}

TEST_F(CameraSourceTest, TheButtonsFollowTheSelectedRow) {
    WithIpChannels();
    WithDialog([&](HWND dialog) {
        // All sixteen analog channels are readable here, so they fill positions 0 to 15, D1 is at
        // 16 and D3 at 17.
        Select(dialog, 17);  // D3
        EXPECT_FALSE(Visible(dialog, IDC_CAMSRC_GROUP));
        EXPECT_TRUE(Visible(dialog, IDC_CAMSRC_DELETE));
        EXPECT_TRUE(Enabled(dialog, IDC_CAMSRC_IPCHANNEL));
        Select(dialog, 2);  // A3
        EXPECT_TRUE(Visible(dialog, IDC_CAMSRC_GROUP));
        EXPECT_FALSE(Visible(dialog, IDC_CAMSRC_DELETE));
        EXPECT_FALSE(Enabled(dialog, IDC_CAMSRC_IPCHANNEL));
    });
}

TEST_F(CameraSourceTest, EditingNeedsASwitchedOnChannelAndOpensItsPictureSettings) {
    g_camera.disabled = {2};
    // One answer for each of the two refusals below, queued before the dialog opens because a box
    // appears while the press is still being handled.
    AnswerNextBox(IDOK);
    AnswerNextBox(IDOK);
    WithDialog([&](HWND dialog) {
        Press(dialog, IDC_CAMSRC_EDIT);  // nothing selected
        Select(dialog, 1);
        Press(dialog, IDC_CAMSRC_EDIT);  // A2 is switched off
        // Position 4 is A5, a channel that is switched on, so this press gets past both refusals.
        Select(dialog, 4);
        HWND opened = HWND_INVALID;
        // The hook has to be in place before the press, since the picture settings open during it.
        // It closes them at once, and the handle it stores proves that it ran.
        OnNextDialog([&](HWND sheet) {
            opened = sheet;
            SendMessage(sheet, MSG_CLOSE, 0, 0);
        });
        Press(dialog, IDC_CAMSRC_EDIT);
        EXPECT_NE(opened, HWND_INVALID);
        EXPECT_EQ(RowCount(dialog, IDC_CAMSRC_LIST), 16) << "refilled after the picture settings";
    });
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, Caption("alarmset", "itemselect"));
    EXPECT_EQ(Boxes()[1].text, Caption("ipcameraset", "cameradisable_hint"));
    int mode = 0, channel = 0;
    // The edited channel is left in the hand-over: position 4 gives channel number 5.
    GetIpcEditChannel(&mode, &channel);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(channel, 5);
}

TEST_F(CameraSourceTest, OpenedFromTheWizardItCannotEdit) {
    // Replaces the value from SetUp and has to come before the dialog opens, as the Edit button is
    // already checked as disabled on opening.
    SetCamSourceEditable(0);
    WithDialog([&](HWND dialog) {
        EXPECT_FALSE(Enabled(dialog, IDC_CAMSRC_EDIT));
        Highlight(dialog, IDC_CAMSRC_LIST, 0);
        // A double click is a second way into editing, so it is tried along with the button;
        // neither may open a dialog or a box.
        CamSourceListNotify(GetDlgItem(dialog, IDC_CAMSRC_LIST), IDC_CAMSRC_LIST, LVN_ITEMDBCLK, 0);
        Press(dialog, IDC_CAMSRC_EDIT);
    });
    EXPECT_TRUE(Boxes().empty()) << "no dialog opened and nothing was asked";
}

TEST_F(CameraSourceTest, DeletingAnIpChannelTakesItOutOfEveryOutputsSequences) {
    WithIpChannels();
    g_camera.ipMask = 0x7;  // D1..D3
    for (int k = 1; k <= 3; ++k) {
        for (int row = 1; row < PREVIEW_ROW_COUNT; ++row) {
            // Slots hold the channel number minus one: D3 is channel 19, stored as 18. The second
            // copy in slot 25 shows how far the removal goes.
            g_camera.previews[k].rows[row][20] = 18;  // D3 twice in every row
            g_camera.previews[k].rows[row][25] = 18;
        }
    }
    // The log starts after the set-up, so it holds what the dialog itself causes.
    EngineCallLog log;
    AnswerNextBox(IDYES);
    WithDialog([&](HWND dialog) {
        // With D1 to D3 in use the IP rows are at 16, 17 and 18.
        Select(dialog, 18);  // D3
        Press(dialog, IDC_CAMSRC_DELETE);
    });
    for (int k = 1; k <= 3; ++k) {
        for (int row = 1; row < PREVIEW_ROW_COUNT; ++row) {
            EXPECT_EQ(g_camera.previews[k].rows[row][20], PREVIEW_TILE_EMPTY) << k << " " << row;
            EXPECT_EQ(g_camera.previews[k].rows[row][25], 18) << "only the first slot";
        }
    }
    const auto calls = log.Take();
    const auto deleted = Calls(calls, "EngineDeleteIpChannel");
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].args.at(1), "3");
    // Each engine call names D3 in its own way: the delete takes the IP number 3, the removal from
    // an output takes channel number 19, and the stored slots held 18. The lists are compared in
    // order, so outputs 1, 2 and 3 must follow one another.
    std::vector<std::string> stored, removed;
    for (const auto& r : Calls(calls, "EngineSetPreviewConfig")) stored.push_back(r.args.at(1));
    for (const auto& r : Calls(calls, "EngineRemoveChannelFromOutput")) removed.push_back(r.args.at(0) + "@" + r.args.at(1));
    EXPECT_EQ(stored, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(removed, (std::vector<std::string>{"19@1", "19@2", "19@3"}));
    EXPECT_EQ(g_camera.saves, 1);
    EXPECT_EQ(Boxes().at(0).text, Caption("ipcameraset", "deletehint"));
}

// The last IP channel deleted by a click on Delete: the list keeps no row
// chosen, Delete gives way to the channel group button, and the focus
// Delete had goes to it and shows there; it went nowhere.
TEST_F(CameraSourceTest, DeletingTheLastIpChannelHandsDeletesFocusToTheGroupButton) {
    g_camera.ipMask = 0x1;
    g_camera.ipRecords[1] = Camera("10.0.0.1", 8000);
    // The replacement clears the channel's bit, here ~(1u << 0) for D1, so that the refilled list
    // finds no IP channel left. The plus sign turns the lambda into a plain function pointer,
    // which works because it captures nothing.
    EngineOverride drop(&EngineOps::DeleteIpChannel, +[](int, int n, int) {
        g_camera.ipMask &= ~(1u << (n - 1));
        return 0;
    });
    AnswerNextBox(IDYES);
    WithDialog([&](HWND dialog) {
        Select(dialog, 16);  // D1
        ASSERT_TRUE(Visible(dialog, IDC_CAMSRC_DELETE));
        // A click rather than Press, because the test depends on Delete holding the focus at the
        // moment it is hidden.
        ClickControl(dialog, IDC_CAMSRC_DELETE);
        EXPECT_EQ(Boxes().at(0).text, Caption("ipcameraset", "deletehint"));
        EXPECT_EQ(RowCount(dialog, IDC_CAMSRC_LIST), 16) << "the analog channels alone";
        EXPECT_FALSE(Visible(dialog, IDC_CAMSRC_DELETE));
        ASSERT_TRUE(Visible(dialog, IDC_CAMSRC_GROUP));
        EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDC_CAMSRC_GROUP));
    });
}

TEST_F(CameraSourceTest, DeleteAndTheGroupNeedTheCameraRight) {
    WithIpChannels();
    SetCurUserLogin(1, 7);  // a user without rights
    EngineCallLog log;
    AnswerNextBox(IDOK);
    AnswerNextBox(IDOK);
    WithDialog([&](HWND dialog) {
        // D1 is selected, so Delete is on show and the group button is hidden. Pressing the hidden
        // button still reaches its handler, which is why a second permission box is expected.
        Select(dialog, 16);
        Press(dialog, IDC_CAMSRC_DELETE);
        Press(dialog, IDC_CAMSRC_GROUP);
    });
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
    EXPECT_EQ(Boxes()[1].text, Caption("userset", "permission"));
    EXPECT_TRUE(Calls(log.Take(), "EngineDeleteIpChannel").empty());
}

TEST_F(CameraSourceTest, AnsweringNoKeepsTheChannel) {
    WithIpChannels();
    EngineCallLog log;
    AnswerNextBox(IDNO);
    WithDialog([&](HWND dialog) {
        Select(dialog, 16);
        Press(dialog, IDC_CAMSRC_DELETE);
    });
    // The question comes before any change: after No neither the channel nor a stored sequence may
    // have been touched.
    const auto calls = log.Take();
    EXPECT_TRUE(Calls(calls, "EngineDeleteIpChannel").empty());
    EXPECT_TRUE(Calls(calls, "EngineSetPreviewConfig").empty());
}

// Opens the group dialog on its own, without the camera list behind it. Box ids are
// IDC_GROUP_FIRST plus the channel number, counted from 1.
class AnalogGroupTest : public CameraScreenTest {
protected:
    void WithGroup(const std::function<void(HWND)>& steps) {
        RunModal([&] { return OpenAnalogGroupDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    // Sets the box and then sends the click notice, so that the dialog's handler sees the change
    // and can bring the other boxes into line.
    static void Tick(HWND dialog, int id, bool on) {
        SendDlgItemMessage(dialog, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        Notify(dialog, id, BN_CLICKED);
    }
    static bool Ticked(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
    static Rect Place(HWND dialog, int id) {
        Rect r{};
        GetWindowRect(GetDlgItem(dialog, id), &r);
        return r;
    }
};

TEST_F(AnalogGroupTest, TheBoxesShowWhichChannelsAreOnAndContinueOnASecondLine) {
    // One channel off is enough to leave the "all" box unticked.
    g_camera.disabled = {5};
    WithGroup([&](HWND dialog) {
        EXPECT_TRUE(Ticked(dialog, IDC_GROUP_FIRST + 1));
        EXPECT_FALSE(Ticked(dialog, IDC_GROUP_FIRST + 5));
        EXPECT_FALSE(Ticked(dialog, IDC_GROUP_ALL));
        const Rect first = Place(dialog, IDC_GROUP_FIRST + 1), eighth = Place(dialog, IDC_GROUP_FIRST + 8);
        // Eight boxes fit on a line, so box 9 must lie lower than box 1 and start at the same left
        // edge.
        const Rect ninth = Place(dialog, IDC_GROUP_FIRST + 9);
        EXPECT_EQ(first.top, eighth.top);
        EXPECT_GT(ninth.top, first.top);
        EXPECT_EQ(ninth.left, first.left);
        // The link works both ways: "all" ticks the sixteen boxes, and taking one tick away clears
        // "all" again.
        Tick(dialog, IDC_GROUP_ALL, true);
        for (int i = 1; i <= 16; ++i) EXPECT_TRUE(Ticked(dialog, IDC_GROUP_FIRST + i)) << i;
        Tick(dialog, IDC_GROUP_FIRST + 3, false);
        EXPECT_FALSE(Ticked(dialog, IDC_GROUP_ALL));
    });
}

TEST_F(AnalogGroupTest, OkSwitchesChannelsAndTheSequencesFollow) {
    g_camera.disabled = {5};
    const int current = GetCurDispDev();
    // Slots hold channel minus one, so 2 is channel 3. Its usual place is slot 2, and slot 30 gets
    // a second copy that must survive.
    for (int k = 1; k <= 3; ++k) g_camera.previews[k].rows[2][30] = 2;  // channel 3 a second time
    // A full row without channel 3: switching a channel on leaves it as it is.
    for (auto& slot : g_camera.previews[current].rows[6]) slot = 0;
    // Row 4 keeps channel 8 in slot 0 and is empty after that, which makes slot 1 the first free
    // one for channel 5.
    for (auto& slot : g_camera.previews[current].rows[4]) slot = PREVIEW_TILE_EMPTY;
    g_camera.previews[current].rows[4][0] = 7;
    EngineCallLog log;
    WithGroup([&](HWND dialog) {
        Tick(dialog, IDC_GROUP_FIRST + 3, false);
        Tick(dialog, IDC_GROUP_FIRST + 5, true);
        Press(dialog, IDOK);
    });
    const auto calls = log.Take();
    ASSERT_EQ(Calls(calls, "EngineDisableAnalogChannel").size(), 1u);
    EXPECT_EQ(Calls(calls, "EngineDisableAnalogChannel")[0].args.at(1), "3");
    ASSERT_EQ(Calls(calls, "EngineEnableAnalogChannel").size(), 1u);
    EXPECT_EQ(Calls(calls, "EngineEnableAnalogChannel")[0].args.at(1), "5");
    // Three stores in all, although the current output both loses channel 3 and gains channel 5.
    EXPECT_EQ(Calls(calls, "EngineSetPreviewConfig").size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        // On the current output channel 5 takes the slot channel 3 left.
        EXPECT_EQ(g_camera.previews[k].rows[2][2], k == current ? 4 : PREVIEW_TILE_EMPTY) << k;
        EXPECT_EQ(g_camera.previews[k].rows[2][30], 2) << "only the first slot of channel 3 empties";
    }
    EXPECT_EQ(g_camera.previews[current].rows[4][1], 4) << "channel 5 takes the first empty slot";
    for (int s = 0; s < PREVIEW_ROW_TILES; ++s) EXPECT_EQ(g_camera.previews[current].rows[6][s], 0) << s;
    for (int k = 1; k <= 3; ++k) {
        if (k != current) {
            EXPECT_EQ(g_camera.previews[k].rows[4][16], PREVIEW_TILE_EMPTY) << "only the current output";
        }
    }
    EXPECT_EQ(g_camera.saves, 1);
}

}  // namespace
