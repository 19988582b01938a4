// The area set-up hand-over: per mode the right check, the hidden screens,
// the editor's message, the saved live-view channel and layout and the edit
// target; the getters the live view and the window system read; and the
// areas an editor moved reaching the engine with the next Apply.
#include <functional>

#include "app_messages.h"
#include "area_setup.h"
#include "gui_services.h"
#include "osd_page.h"
#include "picture_advanced_page.h"
#include "picture_fixture.h"
#include "picture_set_state.h"
#include "video_adjust_panel.h"

namespace {

// Puts a recording window where the live view would be, so the tests can read back which messages
// the area set-up sends there.
class AreaSetupTest : public PictureScreenTest {
protected:
    // The window is registered after the base set-up, and from then on a message meant for the
    // preview window shows up in Received(recorder_).
    void SetUp() override {
        PictureScreenTest::SetUp();
        recorder_ = OpenRecordingWindow({0, 0, 100, 100}, "live view");
        SetPreviewWindow(recorder_);
    }
    // The preview window goes back to Host() before the base tear-down, so the setting no longer
    // names recorder_ while the screen is taken down.
    void TearDown() override {
        SetPreviewWindow(Host());
        PictureScreenTest::TearDown();
    }
    HWND recorder_ = nullptr;
};

// The start values differ on purpose: the picture and area set-up channels begin at 0, while the
// saved channel, the saved view and the OSD channel begin at 1.
TEST_F(AreaSetupTest, TheGettersStartAsTheWindowSystemExpects) {
    EXPECT_EQ(GetAreaSetupSavedChannel(), 1);
    EXPECT_EQ(GetAreaSetupSavedView(), 1);
    EXPECT_EQ(GetPictureSetChannel(), 0) << "the record settings then start on their first channel";
    EXPECT_EQ(GetAreaSetupChannel(), 0);
    EXPECT_EQ(GetOsdEditChannel(), 1) << "the default channel while no OSD channel is chosen";
}

// One row of the table below: the sheet page that holds the button (0 for OSD, 1 for advanced),
// the button, and the screen mode and live-view message its click must lead to.
struct ModeCase {
    int page;
    int button;
    int mode;
    int message;
};

TEST_F(AreaSetupTest, EachSetupButtonHandsItsChannelAndRecordToTheLiveView) {
    const ModeCase cases[] = {
        {0, IDC_OSD_SET, SCREEN_MODE_OSD_EDIT, MSG_EDIT_OSD},
        {1, IDC_ADV_MASK_SET, SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK},
        {1, IDC_ADV_TAMPER_SET, SCREEN_MODE_TAMPER_EDIT, MSG_EDIT_TAMPER},
        {1, IDC_ADV_MOTION_SET, SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION},
    };
    // The page is opened on channel 2, so that channel's record has all three detections on before
    // their set buttons are pressed.
    g_picture.records[2].masksEnabled = 1;
    g_picture.records[2].tamperEnabled = 1;
    g_picture.records[2].motionEnabled = 1;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // Channel 3 differs from the edited channel 2, so the checks can tell the saved channel
        // (3) from the channel of the edit target (2).
        SetCurPtzChannel(3);
        // Cleared for each row, otherwise the record handed over by an earlier advanced row could
        // satisfy the GetPicEditParam check of a later one.
        SetPicEditParam(nullptr);
        g_picture.shown.clear();
        EngineCallLog log;
        OnPage(2, c.page, [&](HWND dialog, HWND page) {
            Click(page, c.button);
            EXPECT_EQ(GetScreenMode(), c.mode);
            EXPECT_FALSE(IsWindowVisible(dialog)) << "the sheet makes room for the live picture";
            EXPECT_EQ(GetDispSwitchEnabled(), 0);
            // One recorder serves all four rows, so the check looks at the latest message.
            EXPECT_EQ(Received(recorder_).back(), c.message);
            int channel = 0;
            void* target = GetPicEditTarget(&channel);
            EXPECT_EQ(channel, 2);
            // The page decides which record is edited: the OSD page hands over its own, and the
            // three detection editors share the advanced one.
            EXPECT_EQ(target, c.page == 0 ? static_cast<void*>(GetOsdEditRecord())
                                          : static_cast<void*>(GetAdvancedEditRecord()));
            if (c.page == 1) EXPECT_EQ(GetPicEditParam(), target) << "the detection record of the editors";
            // Apply has to stay usable after the hand-over, because the areas moved in an editor
            // reach the engine through it.
            EXPECT_TRUE(Enabled(page, IDC_PICTURE_APPLY));
            // No editor runs here to allow output switching again. Left at 0, the flag would let
            // the next row's check pass without its click doing anything.
            EnableDispSwitch(1);
        });
        EXPECT_EQ(g_picture.shown, (std::vector<std::pair<int, int>>{{GetCurDispDev(), 2}}));
        EXPECT_EQ(GetAreaSetupSavedChannel(), 3);
        EXPECT_EQ(GetAreaSetupSavedView(), GetCurLayoutWindowCount());
    }
}

// The right is checked before anything is handed over: a refusal returns -1 and leaves the sheet
// visible, the mode live, and the recorder and the list of shown channels empty.
TEST_F(AreaSetupTest, WithoutTheRightNothingChanges) {
    SetCurUserLogin(1, 7);  // a user without rights
    // The answer is queued first, since the message box comes up inside the StartAreaSetup call.
    AnswerNextBox(IDOK);
    OnPage(1, 0, [&](HWND dialog, HWND page) {
        EXPECT_EQ(StartAreaSetup(page, SCREEN_MODE_OSD_EDIT), -1);
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    });
    EXPECT_TRUE(Received(recorder_).empty());
    EXPECT_TRUE(g_picture.shown.empty());
}

// Both pages open on channel 1. Choosing 3 on the advanced page moves the area set-up channel and
// the edit target to 3, while the OSD channel stays at 1.
TEST_F(AreaSetupTest, TheOsdEditorKeepsTheOsdChannelWhileTheMaskEditorUsesTheAdvancedOne) {
    g_picture.records[3].masksEnabled = 1;
    OnPage(1, 1, [&](HWND dialog, HWND page) {
        Choose(page, IDC_ADV_CHANNEL, 3);
        Click(page, IDC_ADV_MASK_SET);
        EXPECT_EQ(GetAreaSetupChannel(), 3);
        EXPECT_EQ(GetOsdEditChannel(), 1);
        int channel = 0;
        GetPicEditTarget(&channel);
        EXPECT_EQ(channel, 3);
        (void)dialog;
        EnableDispSwitch(1);
    });
}

// The OSD boxes show what the page's fields say when the set button is
// pressed, stored or not: the name typed and the formats chosen.
TEST_F(AreaSetupTest, TheOsdSetButtonHandsOverTheNameAndFormatsThePageShows) {
    OnPage(1, 0, [&](HWND, HWND page) {
        SetText(page, IDC_OSD_NAME, "Front door");
        Choose(page, IDC_OSD_DATE_FORMAT, 2);
        Choose(page, IDC_OSD_HOUR_FORMAT, 1);
        SetCheck(page, IDC_OSD_SHOW_DATE, 1);
        SetCheck(page, IDC_OSD_SHOW_WEEK, 1);
        Click(page, IDC_OSD_SET);
        // Starts zeroed, so the values 2, 1 and 1 expected below can come only from GetOsdBoxLook.
        OsdBoxLook look{};
        ASSERT_TRUE(GetOsdBoxLook(&look));
        EXPECT_STREQ(look.name, "Front door");
        EXPECT_EQ(look.dateFormat, 2);
        EXPECT_EQ(look.hourFormat, 1);
        EXPECT_EQ(look.weekShown, 1);
        EXPECT_STREQ(GetOsdEditRecord()->name, "Cam 1") << "stored only by Apply or OK";
        // Ends the edit by hand, as no OSD editor runs in this test to return to the live picture.
        SetScreenMode(SCREEN_MODE_LIVE);
        EnableDispSwitch(1);
    });
}

// With the sheet on channel 0 the OSD channel falls back to 1, so the pair recorded for the live
// picture holds 1 and not 0.
TEST_F(AreaSetupTest, OsdChannelZeroShowsTheDefaultChannel) {
    OnPage(0, 0, [&](HWND, HWND page) {
        EXPECT_EQ(GetOsdEditChannel(), 1) << "the advanced page's first channel";
        Click(page, IDC_OSD_SET);
        EnableDispSwitch(1);
    });
    EXPECT_EQ(g_picture.shown, (std::vector<std::pair<int, int>>{{GetCurDispDev(), 1}}));
}

// Plays the whole round trip: tick the masks, press the set button, change the record behind
// GetPicEditTarget in place, return to live and press Apply. The write for channel 1 must then
// carry both the moved area and the ticked box.
TEST_F(AreaSetupTest, AfterTheEditorApplyWritesTheMovedAreas) {
    OnPage(1, 1, [&](HWND, HWND page) {
        SetCheck(page, IDC_ADV_MASKS, 1);
        Click(page, IDC_ADV_MASK_SET);
        // What the mask editor leaves in the handed-over record.
        auto* record = static_cast<PictureConfig*>(GetPicEditTarget(nullptr));
        record->masks[0] = {16, 32, 64, 48};
        SetScreenMode(SCREEN_MODE_LIVE);
        EnableDispSwitch(1);
        Click(page, IDC_PICTURE_APPLY);
    });
    const PictureConfig* w = LastWrite(1);
    ASSERT_NE(w, nullptr);
    // The four numbers of the first mask as 16-bit little-endian values: 16 becomes 16, 0 and 48
    // becomes 48, 0. Comparing raw bytes at offset 1712 also pins where the masks lie in the
    // record.
    const uint8_t expected[8] = {16, 0, 32, 0, 64, 0, 48, 0};
    EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(w) + 1712, expected, 8), 0);
    EXPECT_EQ(w->masksEnabled, 1u);
}

TEST_F(AreaSetupTest, ImageAdjustRunsThePanelAndAllowsOutputSwitchingAfter) {
    OnPage(1, 1, [&](HWND dialog, HWND page) {
        // Registered before the click, because the panel opens and closes within it; the checks
        // after the click see the state once the panel has gone.
        OnNextDialog([&](HWND panel) {
            EXPECT_EQ(GetScreenMode(), SCREEN_MODE_IMAGE_ADJUST);
            EXPECT_FALSE(IsWindowVisible(dialog));
            SendMessage(panel, MSG_COMMAND, IDCANCEL, 0);
        });
        Click(page, IDC_ADV_IMAGE_ADJUST);
        EXPECT_EQ(GetDispSwitchEnabled(), 1);
        EXPECT_TRUE(IsWindowVisible(dialog)) << "the panel shows the sheet again";
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    });
}

}  // namespace
