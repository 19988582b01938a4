// The alarm source lists and the alarm-output chooser: rows and cells from
// the engine and the IP channels, opening the settings sheet on a row, the
// lists refreshed after it, and the masks the chooser edits by mode.
#include <array>
#include <functional>

#include "alarm_fixture.h"
#include "alarm_handle_sheet.h"
#include "alarm_in_page.h"
#include "alarm_list.h"
#include "alarm_out_chooser.h"
#include "alarm_out_page.h"
#include "alarm_source_dialog.h"
#include "exception_set_dialog.h"

namespace {

// Checks the two alarm source lists and the alarm output chooser against records held in g_alarm.
// A test fills g_alarm or the edit parameters first, then opens the dialog through InSource or
// InChooser, which run its steps while the dialog is up and close it if it is still there. The
// lists lead to a settings sheet and are read again once it closes. The chooser turns the masks of
// one linkage record into row checks and writes them back on OK, so its mode, its linkage source
// and the record must be set before it opens.
constexpr int kSourceOk = 4101;


class AlarmSourceTest : public AlarmScreenTest {
protected:
    void SetUp() override {
        AlarmScreenTest::SetUp();
        g_alarm.ipMask = 0x4;  // IP channel 3
        // Two inputs and ten outputs. Ten is more than the eight bits of a camera's output mask,
        // which is what separates the full list from the chooser's shorter one.
        g_alarm.ipCounts[3] = {2, 10};
        g_alarm.addresses[3] = "192.168.1.30";
        // Keys are zero-based, so 1 is A<-2. The second argument of NamedIn is the contact type,
        // where 1 shows as normally closed; the 7 given to NamedOut below shows as the manual
        // delay.
        g_alarm.ins[1] = NamedIn("Hall", 1);
        g_alarm.ins[3 * 256] = NamedIn("Cam door", 0);  // input 1 of IP channel 3
        g_alarm.outs[0] = NamedOut("Bell", 7);
    }
    void InSource(const std::function<void(HWND dialog)>& steps) {
        RunModal([&] { return OpenAlarmSourceDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    static HWND List(HWND page) { return GetDlgItem(page, IDC_ALARM_LIST); }
    void InChooser(int mode, const std::function<void(HWND chooser)>& steps) {
        // The mode decides which record the chooser edits, so it is set before the chooser opens.
        SetAlarmOutChooserMode(mode);
        RunModal([&] { return OpenAlarmOutChooser(Host()); }, [&](HWND chooser) {
            steps(chooser);
            if (IsWindow(chooser)) SendMessage(chooser, MSG_CLOSE, 0, 0);
        });
    }
};

TEST_F(AlarmSourceTest, ListsEveryInputAndOutputWithItsCells) {
    g_alarm.ipMask |= 0x10;  // IP channel 5: the engine writes no counts for it
    InSource([&](HWND dialog) {
        HWND in = List(Page(dialog, 0));
        // Four local inputs and two of channel 3; channel 5 is in the mask but adds no row.
        ASSERT_EQ(Rows(in), 4 + 2);
        EXPECT_EQ(Cell(in, 0, 0), "A<-1");
        EXPECT_EQ(Cell(in, 0, 2), Caption("ipcameraset", "local"));
        EXPECT_EQ(Cell(in, 0, 3), Caption("alarmset", "normallyopen"));
        EXPECT_EQ(Cell(in, 1, 1), "Hall");
        EXPECT_EQ(Cell(in, 1, 3), Caption("alarmset", "normallyclose"));
        EXPECT_EQ(Cell(in, 5, 0), "D3<-2");
        EXPECT_EQ(Cell(in, 5, 2), "192.168.1.30");
        EXPECT_EQ(Cell(in, 4, 1), "Cam door");
        EXPECT_EQ(RowNumber(in, 4), 3 * 256);
        HWND out = List(Page(dialog, 1));
        ASSERT_EQ(Rows(out), 2 + 10) << "the lists show every output of a camera";
        EXPECT_EQ(Cell(out, 0, 1), "Bell");
        EXPECT_EQ(Cell(out, 0, 3), Caption("commons", "delay_value_manual"));
        EXPECT_EQ(Cell(out, 11, 0), "D3->10");
        // Row 11 is the tenth camera output, after 2 local rows: 3 * 256 + 9 = 777.
        EXPECT_EQ(RowNumber(out, 11), 3 * 256 + 9);
    });
}

TEST_F(AlarmSourceTest, AnUnterminatedAddressStaysWithinItsField) {
    g_alarm.addresses[3] = std::string(64, '9');
    // The 64 characters fill the address field and leave no terminator, so reading must stop at
    // the field's end. Row 4 is the first camera input.
    InSource([&](HWND dialog) { EXPECT_EQ(Cell(List(Page(dialog, 0)), 4, 2), std::string(64, '9')); });
}

TEST_F(AlarmSourceTest, SettingsWithoutARowShowsItsHint) {
    // Two answers are queued, one for the button and one for the select key; both ask for settings
    // while no row is selected.
    AnswerNextBox(IDOK);
    AnswerNextBox(IDOK);
    InSource([&](HWND dialog) {
        HWND page = Page(dialog, 0);
        Notify(page, IDC_ALARM_SOURCE_SETTINGS, BN_CLICKED);
        SetFocusChild(List(page));
        SendMessage(page, MSG_KEYDOWN, ALARM_LIST_SELECT_KEY, 0);
    });
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, Caption("alarmset", "itemselect"));
}

TEST_F(AlarmSourceTest, ARowOpensItsSettingsAndBothListsAreRefreshed) {
    InSource([&](HWND dialog) {
        HWND inPage = Page(dialog, 0);
        HWND outPage = Page(dialog, 1);
        SendMessage(List(outPage), LVM_SELECTITEM, 1, 0);
        // Set up before the click, because the sheet is modal and Notify returns only after it has
        // closed. The list can therefore be checked right after Notify.
        OnNextDialog([&](HWND sheet) {
            HWND page = Page(sheet, 1);
            EXPECT_EQ(SendDlgItemMessage(sheet, 4143, PSM_GETACTIVEINDEX, 0, 0), 1);
            // The sheet counts from 1 where the list counts from 0: row number 1 becomes 2 here,
            // and 768 for D3<-1 becomes 769 further down.
            EXPECT_EQ(Value(page, IDC_ALARMOUT_NUMBER), 2);
            EXPECT_EQ(Value(Page(sheet, 0), IDC_ALARMIN_NUMBER), 1) << "the input page starts on input 1";
            SetText(page, IDC_ALARMOUT_NAME, "Strobe");
            Notify(page, kSourceOk, BN_CLICKED);
        });
        Notify(outPage, IDC_ALARM_SOURCE_SETTINGS, BN_CLICKED);
        EXPECT_EQ(Cell(List(outPage), 1, 1), "Strobe");
        // Changed behind the open list, which still holds the old name. The next sheet is closed
        // without storing anything, so the new name can reach row 0 only through the refresh that
        // follows.
        g_alarm.ins[0] = NamedIn("Renamed");  // as a sheet would have stored
        SendMessage(List(inPage), LVM_SELECTITEM, 4, 0);
        OnNextDialog([&](HWND sheet) {
            EXPECT_EQ(Value(Page(sheet, 0), IDC_ALARMIN_NUMBER), 3 * 256 + 1);
            SendMessage(sheet, MSG_CLOSE, 0, 0);
        });
        SetFocusChild(List(inPage));
        SendMessage(inPage, MSG_KEYDOWN, ALARM_LIST_SELECT_KEY, 0);
        EXPECT_EQ(Cell(List(inPage), 0, 1), "Renamed");
    });
}

TEST_F(AlarmSourceTest, TheChooserListsEightOutputsOfACameraAndEditsTheMasksOfItsMode) {
    // Static because the setters below are given pointers to these objects and the chooser writes
    // through them; they stay valid after the test has returned.
    static AlarmInConfig s_in;
    static PictureConfig s_pic;
    ExceptionConfig exc{};
    s_in = AlarmInConfig{};
    s_pic = PictureConfig{};
    s_in.linkage.alarmOutMask = 0x2;
    s_in.linkage.ipAlarmOutMask[2] = 0x81;
    s_pic.motionLinkage.alarmOutMask = 0x1;
    exc.kinds[4].ipAlarmOutMask[2] = 0x4;
    SetAlarmInEditParam(&s_in);
    SetPicEditParam(&s_pic);
    SetExceptionEditState(exc, 4);
    const struct Case {
        int mode;
        int kind;
        AlarmLinkage* linkage;
        // Rows 0 and 1 are the local outputs and rows 2 to 9 the camera's eight. The mask 0x2
        // checks row 1, 0x81 has bits 0 and 7 and checks rows 2 and 9, and 0x4 in the exception
        // record checks row 4.
        std::vector<int> checked;  // rows
    } cases[] = {
        {ALARM_CHOOSER_ALARMIN, LINKAGE_SOURCE_ALARMIN, &s_in.linkage, {1, 2, 9}},
        {ALARM_CHOOSER_DETECTION, LINKAGE_SOURCE_MOTION, &s_pic.motionLinkage, {0}},
        {ALARM_CHOOSER_DETECTION, LINKAGE_SOURCE_TAMPER, &s_pic.tamperLinkage, {}},
        {ALARM_CHOOSER_EXCEPTION, 0, &GetExceptionEditState(nullptr)->kinds[4], {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.kind));
        SetLinkageSource(1, c.kind);
        // Copied for each case, since the Cancel pass must leave the record byte for byte as it
        // was and the OK pass must keep the local mask.
        const AlarmLinkage before = *c.linkage;
        InChooser(c.mode, [&](HWND chooser) {
            HWND list = GetDlgItem(chooser, IDC_ALARM_LIST);
            // Eight camera rows although the camera has ten outputs: the mask has one bit for each
            // of eight.
            ASSERT_EQ(Rows(list), 2 + 8);
            EXPECT_EQ(Cell(list, 9, 0), "D3->8");
            for (int r = 0; r < 10; ++r)
                EXPECT_EQ(RowChecked(list, r), std::find(c.checked.begin(), c.checked.end(), r) != c.checked.end()) << r;
            SendMessage(list, LVM_CHECKITEM, 3, 0);
            Notify(chooser, IDCANCEL, BN_CLICKED);
        });
        EXPECT_EQ(std::memcmp(c.linkage, &before, sizeof before), 0) << "Cancel stores nothing";
        InChooser(c.mode, [&](HWND chooser) {
            HWND list = GetDlgItem(chooser, IDC_ALARM_LIST);
            SendMessage(list, LVM_CHECKITEM, 3, 0);  // D3->2
            // The tamper case starts with nothing checked, so it also sets row 0 and expects the
            // local mask to become 0x1. The others must keep the local mask they had.
            if (c.checked.empty()) SendMessage(list, LVM_CHECKITEM, 0, 0);
            Notify(chooser, kSourceOk, BN_CLICKED);
        });
        EXPECT_EQ(c.linkage->ipAlarmOutMask[2] & 0x2, 0x2);
        EXPECT_EQ(c.linkage->alarmOutMask, c.checked.empty() ? 0x1u : before.alarmOutMask);
    }
    // 0x81 with bit 1 added for D3->2 gives 0x83.
    EXPECT_EQ(s_in.linkage.ipAlarmOutMask[2], 0x83) << "the bits of outputs 1..8 only";
}

TEST_F(AlarmSourceTest, TheChooserKeysAndTheHeaderMark) {
    static AlarmInConfig s_in;
    s_in = AlarmInConfig{};
    // 0x3 and 0xFF check all ten rows, so the header mark starts out set and unchecking a single
    // row has to clear it.
    s_in.linkage.alarmOutMask = 0x3;
    s_in.linkage.ipAlarmOutMask[2] = 0xFF;
    SetAlarmInEditParam(&s_in);
    AnswerNextBox(IDOK);
    InChooser(ALARM_CHOOSER_ALARMIN, [&](HWND chooser) {
        HWND list = GetDlgItem(chooser, IDC_ALARM_LIST);
        SetFocusChild(list);
        SendMessage(chooser, MSG_KEYDOWN, ALARM_LIST_SELECT_KEY, 0);  // no row: the hint
        SendMessage(list, LVM_SELECTITEM, 1, 0);
        SendMessage(chooser, MSG_KEYDOWN, ALARM_LIST_SELECT_KEY, 0);
        EXPECT_EQ(RowChecked(list, 1), 0);
        // The header mark went with it: toggling all now checks every row.
        EXPECT_EQ(SendMessage(list, LVM_TOGGLECHECKALL, 0, 0), 1);
        for (int r = 0; r < Rows(list); ++r) EXPECT_EQ(RowChecked(list, r), 1);
        // All rows are checked at this point, so the same toggle now clears them. The select key
        // then checks row 1 again, which is still the selected row.
        SendMessage(chooser, MSG_KEYDOWN, ALARM_LIST_TOGGLE_ALL_KEY, 0);
        for (int r = 0; r < Rows(list); ++r) EXPECT_EQ(RowChecked(list, r), 0);
        SendMessage(chooser, MSG_KEYDOWN, ALARM_LIST_SELECT_KEY, 0);
        EXPECT_EQ(RowChecked(list, 1), 1);
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("alarmset", "itemselect"));
}

TEST_F(AlarmSourceTest, TheExceptionChooserStaysInsideTheBlock) {
    // "All" has a record of its own; any other index outside the block's
    // records edits nothing.
    for (const int index : {EXCEPTION_ALL_INDEX, static_cast<int>(EXCEPTION_KIND_COUNT), -1}) {
        SCOPED_TRACE(index);
        SetExceptionEditState(ExceptionConfig{}, index);
        InChooser(ALARM_CHOOSER_EXCEPTION, [&](HWND chooser) {
            HWND list = GetDlgItem(chooser, IDC_ALARM_LIST);
            SendMessage(list, LVM_TOGGLECHECKALL, 0, 0);
            Notify(chooser, kSourceOk, BN_CLICKED);
        });
        const ExceptionConfig empty{};
        // The chooser was confirmed with its rows checked, yet the kinds in the block stay zero
        // for all three indexes. Only the separate record for "All" takes the masks, 0x3 for the
        // two local outputs.
        EXPECT_EQ(std::memcmp(GetExceptionEditState(nullptr), &empty, sizeof empty), 0);
        const AlarmLinkage* record = GetExceptionEditRecord();
        if (index == EXCEPTION_ALL_INDEX) {
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->alarmOutMask, 0x3u);
        } else {
            EXPECT_EQ(record, nullptr);
        }
    }
}

}  // namespace
