// The exception settings: the kinds offered, the boxes kept per kind until
// the block is stored, "All" with its own record, and the alarm-output
// chooser editing the record shown.
#include <string>
#include <vector>

#include "alarm_fixture.h"
#include "alarm_list.h"
#include "alarm_out_chooser.h"
#include "exception_set_dialog.h"
#include "output_state.h"

namespace {

constexpr int kKind = 5726;
constexpr int kAudio = 5727;
constexpr int kUpload = 5728;
constexpr int kEmail = 5729;
constexpr int kAlarmOut = 5730;
constexpr int kOutputs = 4187;
constexpr int kApply = 4185;
constexpr int kOk = 4101;

struct ExceptionEngine {
    ExceptionConfig block{};
    std::vector<ExceptionConfig> writes;
};
ExceptionEngine g_exc;

// The comma expression copies the block and then returns 0 for success.
int GetBlock(ExceptionConfig* block) { return *block = g_exc.block, 0; }
// Notes the write and also takes it over as the current block, so a later read gives back what was
// stored.
int SetBlock(int, const ExceptionConfig* block) {
    g_exc.writes.push_back(*block);
    g_exc.block = *block;
    return 0;
}

class ExceptionSetTest : public AlarmScreenTest {
protected:
    void SetUp() override {
        AlarmScreenTest::SetUp();
        // The block and the list of writes outlive a test, so both start empty here.
        g_exc = ExceptionEngine{};
        g_engineOps.GetExceptionConfig = GetBlock;
        g_engineOps.SetExceptionConfig = SetBlock;
        g_alarm.ipMask = 0x4;  // IP channel 3 with two outputs
        g_alarm.ipCounts[3] = {0, 2};
    }
    void InDialog(const std::function<void(HWND dialog)>& steps) {
        RunModal([&] { return OpenExceptionSetDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    // Steps through the entries with CB_SETCURSEL and collects their values. It leaves the last
    // kind selected in the box, while the check boxes go on showing the record that was shown
    // before.
    static std::vector<int> KindValues(HWND dialog) {
        std::vector<int> values;
        const int count = static_cast<int>(SendDlgItemMessage(dialog, kKind, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            SendDlgItemMessage(dialog, kKind, CB_SETCURSEL, i, 0);
            values.push_back(Value(dialog, kKind));
        }
        return values;
    }
};

TEST_F(ExceptionSetTest, OffersTheKindsOfTheDeviceAndShowsTheFirstRecord) {
    g_exc.block.kinds[0].actions = ALARM_ACTION_AUDIO | ALARM_ACTION_ALARM_OUT;
    const struct {
        int hasIp;
        // With hasIp set, kinds 6 and 7 are not offered. The entry 255 stands first in the list,
        // yet the dialog opens on kind 1.
        std::vector<int> kinds;
    } cases[] = {{0, {255, 1, 2, 3, 4, 5, 6, 7, 13}}, {1, {255, 1, 2, 3, 4, 5, 13}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hasIp);
        g_alarm.hasIp = c.hasIp;
        InDialog([&](HWND dialog) {
            EXPECT_EQ(Value(dialog, kKind), 1);
            EXPECT_EQ(KindValues(dialog), c.kinds);
            EXPECT_TRUE(Checked(dialog, kAudio));
            EXPECT_FALSE(Checked(dialog, kUpload));
            EXPECT_FALSE(Checked(dialog, kEmail));
            EXPECT_TRUE(Checked(dialog, kAlarmOut));
            EXPECT_TRUE(Enabled(dialog, kOutputs));
            // Nothing has been changed yet, and moving through the kinds does not count as a
            // change.
            EXPECT_FALSE(Enabled(dialog, kApply));
            EXPECT_EQ(Text(dialog, kOutputs), Caption("alarmset", "alarmoutset"));
        });
    }
}

TEST_F(ExceptionSetTest, BoxesAreKeptPerKindAndReachTheEngineOnlyOnApply) {
    g_exc.block.kinds[1].actions = ALARM_ACTION_UPLOAD;
    InDialog([&](HWND dialog) {
        SetCheck(dialog, kEmail, 1);
        EXPECT_TRUE(Enabled(dialog, kApply));
        Choose(dialog, kKind, 2);  // disk error: its own boxes
        EXPECT_FALSE(Checked(dialog, kEmail));
        EXPECT_TRUE(Checked(dialog, kUpload));
        Choose(dialog, kKind, 1);
        EXPECT_TRUE(Checked(dialog, kEmail)) << "kept while the other kind was shown";
        EXPECT_TRUE(g_exc.writes.empty());
        Notify(dialog, kApply, BN_CLICKED);
        ASSERT_EQ(g_exc.writes.size(), 1u);
        EXPECT_EQ(g_exc.writes[0].kinds[0].actions, uint32_t{ALARM_ACTION_EMAIL});
        // The record of kind 2 was shown but not edited, so it is written back with its own
        // action, untouched by the boxes of kind 1.
        EXPECT_EQ(g_exc.writes[0].kinds[1].actions, uint32_t{ALARM_ACTION_UPLOAD});
        EXPECT_EQ(g_alarm.saves, 1);
        EXPECT_FALSE(Enabled(dialog, kApply));
    });
}

TEST_F(ExceptionSetTest, AllKindsGetTheBoxesAndTheOutputsChosenForAll) {
    for (const int hasIp : {0, 1}) {
        SCOPED_TRACE(hasIp);
        // Two passes share this test; without the reset the second would find two writes and the
        // records stored by the first.
        g_exc = ExceptionEngine{};
        g_alarm.hasIp = hasIp;
        g_exc.block.kinds[0].alarmOutMask = 0x1;  // disk full: A->1
        // A different action is put in beforehand so that an overwritten record can be told from
        // one left alone. With hasIp at 0, kinds 6 and 7 are offered and must lose the popup
        // action: the boxes replace the old actions and are not added to them.
        for (const int untouched : {6, 7, 8, 12, 14, 32})
            g_exc.block.kinds[untouched - 1].actions = ALARM_ACTION_POPUP;
        InDialog([&](HWND dialog) {
            SetCheck(dialog, kAudio, 1);
            SetCheck(dialog, kAlarmOut, 1);
            // Chosen after the boxes were set on kind 1. The record for "All" takes over what is
            // shown, including the mask 0x1, which the chooser then starts from.
            Choose(dialog, kKind, EXCEPTION_ALL_KINDS);
            EXPECT_TRUE(Checked(dialog, kAudio)) << "the boxes stay";
            OnNextDialog([&](HWND chooser) {
                HWND list = GetDlgItem(chooser, IDC_ALARM_LIST);
                EXPECT_EQ(RowChecked(list, 0), 1) << "started from the record shown";
                SendMessage(list, LVM_CHECKITEM, 3, 0);  // D3->2
                Notify(chooser, kOk, BN_CLICKED);
            });
            Notify(dialog, kOutputs, BN_CLICKED);
            Notify(dialog, kOk, BN_CLICKED);
        });
        ASSERT_EQ(g_exc.writes.size(), 1u);
        const ExceptionConfig& stored = g_exc.writes[0];
        // These kinds must all end with the same actions, A->1 from the record shown and D3->2
        // from the chooser. The loop after it covers the kinds that were not offered in this pass.
        std::vector<int> offered = {1, 2, 3, 4, 5, 13};
        if (!hasIp) offered.insert(offered.end(), {6, 7});
        for (const int kind : offered) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(stored.kinds[kind - 1].actions, uint32_t{ALARM_ACTION_AUDIO | ALARM_ACTION_ALARM_OUT});
            EXPECT_EQ(stored.kinds[kind - 1].alarmOutMask, 0x1u);
            EXPECT_EQ(stored.kinds[kind - 1].ipAlarmOutMask[2], 0x2);
        }
        for (const int kind : {6, 7, 8, 12, 14, 32}) {
            if (!hasIp && (kind == 6 || kind == 7)) continue;
            EXPECT_EQ(stored.kinds[kind - 1].actions, uint32_t{ALARM_ACTION_POPUP}) << kind;
            EXPECT_EQ(stored.kinds[kind - 1].alarmOutMask, 0u) << kind;
        }
    }
}

TEST_F(ExceptionSetTest, TheChooserEditsTheRecordOfTheKindShown) {
    InDialog([&](HWND dialog) {
        Choose(dialog, kKind, 13);
        SetCheck(dialog, kAlarmOut, 1);
        OnNextDialog([&](HWND chooser) {
            SendDlgItemMessage(chooser, IDC_ALARM_LIST, LVM_CHECKITEM, 1, 0);  // A->2
            Notify(chooser, kOk, BN_CLICKED);
        });
        Notify(dialog, kOutputs, BN_CLICKED);
        EXPECT_TRUE(g_exc.writes.empty()) << "the chooser stores into the copy only";
        // Index 12 belongs to kind 13. Row 1 of the chooser is A->2, so the mask becomes 0x2, and
        // the record of kind 1 stays at 0.
        int index = -1;
        const ExceptionConfig* block = GetExceptionEditState(&index);
        EXPECT_EQ(index, 12);
        EXPECT_EQ(block->kinds[12].alarmOutMask, 0x2u);
        EXPECT_EQ(block->kinds[0].alarmOutMask, 0u);
    });
}

TEST_F(ExceptionSetTest, TheOutputsButtonFollowsTheAlarmOutBox) {
    InDialog([&](HWND dialog) {
        EXPECT_FALSE(Enabled(dialog, kOutputs));
        SetCheck(dialog, kAlarmOut, 1);
        EXPECT_TRUE(Enabled(dialog, kOutputs));
        SetCheck(dialog, kAlarmOut, 0);
        EXPECT_FALSE(Enabled(dialog, kOutputs));
        g_exc.block.kinds[1].actions = ALARM_ACTION_ALARM_OUT;
        // Puts the changed record into the dialog's copy while the dialog is open. Choosing kind 2
        // then loads kinds[1], and the button must follow the loaded box without a click on it.
        SetExceptionEditState(g_exc.block, 0);
        Choose(dialog, kKind, 2);
        EXPECT_TRUE(Enabled(dialog, kOutputs)) << "shown with the kind's record";
    });
}

TEST_F(ExceptionSetTest, TheEmailButtonOpensTheEmailSettings) {
    std::string opened;
    InDialog([&](HWND dialog) {
        OnNextDialog([&](HWND email) {
            const char* text = GetWindowCaption(email);
            opened = text ? text : "";
            SendMessage(email, MSG_CLOSE, 0, 0);
        });
        Notify(dialog, 4200, BN_CLICKED);
        // Apply becomes available after the email button although no box was changed.
        EXPECT_TRUE(Enabled(dialog, kApply));
    });
    EXPECT_EQ(opened, Caption("netset", "email"));
}

TEST_F(ExceptionSetTest, CancelAndARefusedRightStoreNothing) {
    InDialog([&](HWND dialog) {
        SetCheck(dialog, kAudio, 1);
        Notify(dialog, IDCANCEL, BN_CLICKED);
        EXPECT_FALSE(IsWindow(dialog));
    });
    // The user changes only after the first dialog, so cancelling is tested with full rights and
    // OK without them.
    SetCurUserLogin(1, 1);  // a user without rights
    AnswerNextBox(IDOK);
    InDialog([&](HWND dialog) {
        SetCheck(dialog, kAudio, 1);
        Notify(dialog, kOk, BN_CLICKED);
        // The refused OK leaves the dialog up, and InDialog closes it. The single box counted
        // below is the hint for the missing right; Cancel showed none.
        EXPECT_TRUE(IsWindow(dialog)) << "stays open";
    });
    EXPECT_TRUE(g_exc.writes.empty());
    EXPECT_EQ(g_alarm.saves, 0);
    EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace
