// The advanced picture page: switches and the buttons that follow them, the
// linkage sheet editing the page's copy, the reboot question after a
// schedule change, copies that keep each channel's motion record mask, and
// refused writes.
#include <functional>

#include "alarm_handle_sheet.h"
#include "linkage_record.h"
#include "picture_advanced_page.h"
#include "picture_fixture.h"

namespace {

// Drives the advanced picture page through its own controls and checks the records that reach the
// engine kept in g_picture. A test prepares g_picture, queues answers for expected message boxes,
// runs its steps inside OnAdvanced while the sheet is open, and then reads Written, LastWrite and
// Boxes, which outlast the dialog. Choices on the page change an edit record shared with the
// linkage and schedule dialogs, and Apply or OK sends that record and the pending copies to the
// engine. Engine records persist between two openings in one test, so a second opening starts from
// what the first one stored.
constexpr int kAdvancedOk = 4101;

class AdvancedPageTest : public PictureScreenTest {
protected:
    // Page index 1 is the advanced page. The dialog handle is dropped because these steps work on
    // the page alone.
    void OnAdvanced(int channel, const std::function<void(HWND page)>& steps) {
        OnPage(channel, 1, [&](HWND, HWND page) { steps(page); });
    }
};

struct SwitchCase {
    int check;
    std::vector<int> followers;
    // The lambdas in the table capture nothing, so they convert to this plain pointer and let a
    // row pick its own record field.
    void (*turnOn)(PictureConfig*);
};

TEST_F(AdvancedPageTest, SwitchesShowTheRecordAndTheirButtonsFollowThem) {
    const SwitchCase cases[] = {
        {IDC_ADV_MASKS, {IDC_ADV_MASK_SET}, [](PictureConfig* r) { r->masksEnabled = 1; }},
        {IDC_ADV_TAMPER, {IDC_ADV_TAMPER_SET, IDC_ADV_TAMPER_LINK}, [](PictureConfig* r) { r->tamperEnabled = 1; }},
        {IDC_ADV_MOTION, {IDC_ADV_MOTION_SET, IDC_ADV_MOTION_LINK}, [](PictureConfig* r) { r->motionEnabled = 1; }},
        {IDC_ADV_VIDEO_LOSS, {IDC_ADV_LOSS_LINK}, [](PictureConfig* r) { r->videoLossEnabled = 1; }},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.check);
        // The previous pass wrote its result back into this record, so it is rebuilt to have
        // exactly one switch on.
        g_picture.records[2] = NamedPicture("Cam 2");
        c.turnOn(&g_picture.records[2]);
        g_picture.writes.clear();
        OnAdvanced(1, [&](HWND page) {
            // The page opens on channel 1, whose fixture record has the switches at zero, so the
            // change seen after choosing channel 2 comes from loading that record.
            EXPECT_FALSE(Checked(page, c.check));
            for (int id : c.followers) EXPECT_FALSE(Enabled(page, id)) << id;
            Choose(page, IDC_ADV_CHANNEL, 2);
            EXPECT_EQ(GetAreaSetupChannel(), 2);
            EXPECT_TRUE(Checked(page, c.check));
            for (int id : c.followers) EXPECT_TRUE(Enabled(page, id)) << id;
            // SetCheck also sends the click notification, which is what makes the page update the
            // buttons behind the switch.
            SetCheck(page, c.check, 0);
            for (int id : c.followers) EXPECT_FALSE(Enabled(page, id)) << id;
            EXPECT_TRUE(Enabled(page, IDC_PICTURE_APPLY));
            Click(page, IDC_PICTURE_APPLY);
        });
        const PictureConfig* w = LastWrite(2);
        ASSERT_NE(w, nullptr);
        // The OR is zero only if the four fields are all zero, so it also catches a switch that
        // was turned on by mistake.
        EXPECT_EQ(w->masksEnabled | w->tamperEnabled | w->motionEnabled | w->videoLossEnabled, 0u);
        EXPECT_STREQ(w->name, "Cam 2") << "the page writes only its own fields";
    }
}

TEST_F(AdvancedPageTest, TheLinkageSheetEditsThePageCopy) {
    g_picture.records[1].motionEnabled = 1;
    OnAdvanced(1, [&](HWND page) {
        // The steps are registered before the click, because the sheet opens from within that
        // click.
        OnNextDialog([&](HWND sheet) {
            int number = 0;
            int kind = 0;
            GetLinkageSource(&number, &kind);
            EXPECT_EQ(number, 1);
            EXPECT_EQ(kind, LINKAGE_SOURCE_MOTION);
            auto* record = static_cast<PictureConfig*>(GetPicEditParam());
            ASSERT_NE(record, nullptr);
            // Both getters give the same pointer, so the sheet writes straight into the page's
            // record and nothing has to be copied back when it closes.
            EXPECT_EQ(record, GetAdvancedEditRecord());
            record->motionLinkage.actions = ALARM_ACTION_EMAIL;  // as the action page stores it
            SendMessage(sheet, MSG_CLOSE, 0, 0);
        });
        Click(page, IDC_ADV_MOTION_LINK);
        // No control of the page was changed here, so Apply must become enabled from the return of
        // the linkage sheet.
        EXPECT_TRUE(Enabled(page, IDC_PICTURE_APPLY));
        Click(page, IDC_PICTURE_APPLY);
    });
    const PictureConfig* w = LastWrite(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->motionLinkage.actions, static_cast<uint32_t>(ALARM_ACTION_EMAIL));
}

TEST_F(AdvancedPageTest, AScheduleChangeAsksTheRebootQuestionOnceOverSeveralChannels) {
    // IDNO declines the reboot, yet the four writes below are still expected: the answer does not
    // cancel the store.
    AnswerNextBox(IDNO);
    OnAdvanced(1, [&](HWND page) {
        // Index 0 of the copy list means the whole set of channels, while index 3 in the copy test
        // below means channel 3 alone.
        Choose(page, IDC_ADV_COPY_TO, 0);
        GetAdvancedEditRecord()->tamperSchedule.day[2][0] = {8, 0, 12, 0};  // as the schedule page stores it
        Click(page, IDC_PICTURE_COPY);
        Click(page, IDC_PICTURE_APPLY);
    });
    EXPECT_EQ(Written(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Boxes().size(), 1u) << "one question for all channels";
    // Storing again without a change asks nothing.
    OnAdvanced(1, [&](HWND page) {
        // This gives Apply something to store while the schedule stays equal to the one stored by
        // the first opening. Boxes still counts the earlier question, so 1 means no new one.
        SetCheck(page, IDC_ADV_MASKS, 1);
        Click(page, IDC_PICTURE_APPLY);
    });
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(AdvancedPageTest, CopyToAllKeepsEachChannelsMotionRecordMask) {
    // The masks differ per channel, from 0x200 for channel 1 to 0x1000 for channel 4, so a mask
    // copied over from channel 1 would show.
    for (int c = 1; c <= 4; ++c) g_picture.records[c].motionRecordChannels = uint64_t{1} << (c + 8);
    OnAdvanced(1, [&](HWND page) {
        SetCheck(page, IDC_ADV_MOTION, 1);
        GetAdvancedEditRecord()->motionSensitivity = 3;
        GetAdvancedEditRecord()->masks[1] = {10, 20, 30, 40};
        Choose(page, IDC_ADV_COPY_TO, 3);
        Click(page, IDC_PICTURE_COPY);  // 3 is pending now
        Choose(page, IDC_ADV_COPY_TO, 0);
        Click(page, IDC_PICTURE_COPY);  // again over the pending one
        Click(page, kAdvancedOk);
    });
    // Channel 3 was copied to twice but appears once: a second copy replaces the pending one
    // instead of adding a write.
    EXPECT_EQ(Written(), (std::vector<int>{1, 2, 3, 4}));
    for (int c = 1; c <= 4; ++c) {
        SCOPED_TRACE(c);
        const PictureConfig* w = LastWrite(c);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->motionEnabled, 1);
        EXPECT_EQ(w->motionSensitivity, 3);
        EXPECT_EQ(w->masks[1].w, 30);
        EXPECT_EQ(w->motionRecordChannels, uint64_t{1} << (c + 8));
    }
    // OK has closed the sheet, and the shared window handle must be reset with it.
    EXPECT_EQ(GetPictureSetWindow(), HWND_INVALID);
}

TEST_F(AdvancedPageTest, ARefusedChannelFailsTheStoreButTheOthersAreWrittenAndSaved) {
    // The engine logs a write before refusing it, so channel 2 still appears in the list of
    // writes.
    g_picture.refused = {2};
    AnswerNextBox(IDOK);
    OnAdvanced(1, [&](HWND page) {
        SetCheck(page, IDC_ADV_VIDEO_LOSS, 1);
        Choose(page, IDC_ADV_COPY_TO, 0);
        Click(page, IDC_PICTURE_COPY);
        Click(page, IDC_PICTURE_APPLY);
        EXPECT_EQ(Written(), (std::vector<int>{1, 2, 3, 4}));
        // One refusal does not hold back the save for the channels that were accepted.
        EXPECT_EQ(g_picture.saves, 1);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, Caption("recordset", "setparamerror"));
        EXPECT_TRUE(Enabled(page, IDC_PICTURE_APPLY));
        g_picture.refused.clear();
        g_picture.writes.clear();
        Click(page, IDC_PICTURE_APPLY);
        // Channel 1 is written again as the page's own channel and channel 2 as the one left
        // pending, while 3 and 4 are done.
        EXPECT_EQ(Written(), (std::vector<int>{1, 2})) << "the refused channel stayed pending";
        EXPECT_EQ(LastWrite(2)->videoLossEnabled, 1u);
        EXPECT_FALSE(Enabled(page, IDC_PICTURE_APPLY));
    });
}

TEST_F(AdvancedPageTest, ARefusedPageChannelKeepsItsEdits) {
    g_picture.refused = {1};
    AnswerNextBox(IDOK);
    OnAdvanced(1, [&](HWND page) {
        SetCheck(page, IDC_ADV_TAMPER, 1);
        Click(page, IDC_PICTURE_APPLY);
        // After a refusal the page must keep showing the edit and not reload the stored record, or
        // the retry would have nothing to send.
        EXPECT_TRUE(Checked(page, IDC_ADV_TAMPER));
        g_picture.refused.clear();
        Click(page, IDC_PICTURE_APPLY);
    });
    EXPECT_EQ(LastWrite(1)->tamperEnabled, 1);
}

TEST_F(AdvancedPageTest, TheOsdPagesChannelCarriesOverHere) {
    OnPage(1, 0, [&](HWND dialog, HWND osd) {
        Choose(osd, 5152, 3);
        // The page is fetched by index without being made active, so it must have followed the
        // channel while the OSD page was in front.
        HWND page = Page(dialog, 1);
        EXPECT_EQ(Value(page, IDC_ADV_CHANNEL), 3);
        EXPECT_EQ(GetAreaSetupChannel(), 3);
        EXPECT_TRUE(Enabled(page, IDC_PICTURE_APPLY));
        EXPECT_TRUE(Enabled(page, IDC_PICTURE_COPY));
    });
}

}  // namespace
