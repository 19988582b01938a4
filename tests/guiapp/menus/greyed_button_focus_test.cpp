// A button that greys itself after its work (Copy, Default, Apply) while it
// has the focus hands the focus back to where the user was: the drop-down
// before it, whose Enter only opens its list. On every screen that has such
// a button, through the input engine as a user's keyboard: the button is
// offered (a field changed by the keys), reached with Tab and pressed with
// Enter; then the focus is on that drop-down, and the next two Enters (the
// list opened and closed) store nothing, open nothing and change nothing a
// user sees. The focus went on to the next button in reading order: after
// PTZ's Copy to Default (whose Enter put the defaults back), after Default to
// Apply (which stored), after the OSD's Copy to Record (which opened the
// record settings), after Apply to OK (which stored again and closed).
#include <string>
#include <vector>

#include "alarm_handle_sheet.h"
#include "alarm_in_page.h"
#include "alarm_out_page.h"
#include "alarm_settings_sheet.h"
#include "atm_set_dialog.h"
#include "channel_grid.h"
#include "copy_button.h"
#include "disk_manager.h"
#include "display_base_page.h"
#include "display_set_sheet.h"
#include "email_set_dialog.h"
#include "engine_fixture.h"
#include "exception_set_dialog.h"
#include "form_focus.h"
#include "linkage_schedule_page.h"
#include "net_set_dialog.h"
#include "osd_page.h"
#include "picture_advanced_page.h"
#include "picture_set_sheet.h"
#include "preview_set_dialog.h"
#include "ptz_set_dialog.h"
#include "record_advanced_page.h"
#include "record_schedule_page.h"
#include "record_set_sheet.h"
#include "record_stream_page.h"
#include "rs232_set_dialog.h"
#include "schedule_edit_dialog.h"
#include "screen_harness.h"
#include "screen_state.h"
#include "shared_screen_state.h"

namespace greyed_focus_tests {

constexpr int kTab = 15, kEnter = 28, kDown = 108, kSpace = 57, kNextPage = 156;
constexpr int kApply = 4185;

// What a user changes first, so that the button is offered.
enum class Offer {
    None,   // offered as the screen opens
    Drop,   // a drop-down set to its next entry: Enter, Down, Enter
    Tick,   // a check box ticked or unticked: Space
    Type,   // a digit typed into a text field
    Press,  // another button pressed: Enter (Copy, which offers Apply)
};

struct GreyingButton {
    const char* name;  // a test name: letters and digits only
    int (*open)(HWND host);
    int page;  // the page of the screen's sheet the button stands on
    int via;   // a button of that page opening the dialog it stands on, 0: none
    Offer offer;
    int field;   // the control the offer changes
    int button;  // the button that greys itself
    int heir;    // the drop-down the focus goes back to
};

// The picture settings over channel 1, as the camera list opens them on
// its first row: Copy is offered from one channel.
int OpenPictureOfChannelOne(HWND host) {
    SetIpcEditChannel(0, 1);
    return OpenPictureSetDialog(host);
}

// Fields the screens number in their own files: the exception kind and its
// audio warning box, the ATM's address and its type.
constexpr int kExceptionKind = 5726, kExceptionAudio = 5727, kAtmAddress = 5697, kAtmType = 5698;

const GreyingButton kGreyingButtons[] = {
    {"PtzCopy", OpenPtzSetDialog, 0, 0, Offer::Type, IDC_PTZSET_ADDRESS, IDC_COPY_BUTTON, IDC_PTZSET_COPYTO},
    {"PtzDefault", OpenPtzSetDialog, 0, 0, Offer::None, 0, IDC_PTZSET_DEFAULT, IDC_PTZSET_COPYTO},
    {"PtzApply", OpenPtzSetDialog, 0, 0, Offer::Type, IDC_PTZSET_ADDRESS, IDC_PTZSET_APPLY, IDC_PTZSET_COPYTO},
    {"OsdCopy", OpenPictureOfChannelOne, 0, 0, Offer::None, 0, IDC_PICTURE_COPY, IDC_OSD_COPY_TO},
    {"OsdApply", OpenPictureOfChannelOne, 0, 0, Offer::Tick, IDC_OSD_SHOW_NAME, IDC_PICTURE_APPLY, IDC_OSD_COPY_TO},
    {"DetectionCopy", OpenPictureOfChannelOne, 1, 0, Offer::None, 0, IDC_PICTURE_COPY, IDC_ADV_COPY_TO},
    {"DetectionApply", OpenPictureOfChannelOne, 1, 0, Offer::Tick, IDC_ADV_MASKS, IDC_PICTURE_APPLY,
     IDC_ADV_COPY_TO},
    {"StreamCopy", OpenRecordSetDialog, 0, 0, Offer::None, 0, IDC_COPY_BUTTON, IDC_STREAM_COPY_TO},
    {"StreamApply", OpenRecordSetDialog, 0, 0, Offer::Drop, IDC_STREAM_QUALITY, IDC_SETTINGS_APPLY,
     IDC_STREAM_COPY_TO},
    {"RecordAdvancedApply", OpenRecordSetDialog, 1, 0, Offer::Drop, IDC_ADVANCED_RECOVERY, kApply,
     IDC_ADVANCED_ESATA},
    {"ScheduleCopy", OpenRecordSetDialog, 2, 0, Offer::None, 0, IDC_COPY_BUTTON, IDC_SCHEDULE_COPY_TO},
    {"ScheduleEditApply", OpenRecordSetDialog, 2, IDC_SCHEDULE_EDIT, Offer::Tick, IDC_SCHEDULE_ENABLE, kApply,
     IDC_SCHEDULE_SEGMENT_TYPE + 7},
    {"AlarmInCopy", OpenAlarmSettingsSheet, 0, 0, Offer::None, 0, IDC_COPY_BUTTON, IDC_ALARMIN_COPY_TO},
    {"AlarmInApply", OpenAlarmSettingsSheet, 0, 0, Offer::Drop, IDC_ALARMIN_TYPE, kApply, IDC_ALARMIN_COPY_TO},
    {"AlarmOutCopy", OpenAlarmSettingsSheet, 1, 0, Offer::None, 0, IDC_COPY_BUTTON, IDC_ALARMOUT_COPY_TO},
    {"AlarmOutApply", OpenAlarmSettingsSheet, 1, 0, Offer::Drop, IDC_ALARMOUT_DELAY, kApply, IDC_ALARMOUT_DAY},
    {"LinkageScheduleCopy", OpenAlarmHandleDialog, 0, 0, Offer::None, 0, IDC_COPY_BUTTON, IDC_LINKAGE_COPY_TO},
    {"LinkageScheduleApply", OpenAlarmHandleDialog, 0, 0, Offer::Press, IDC_COPY_BUTTON, kApply,
     IDC_LINKAGE_COPY_TO},
    {"ExceptionApply", OpenExceptionSetDialog, 0, 0, Offer::Tick, kExceptionAudio, kApply, kExceptionKind},
    {"SerialPortDefault", OpenRs232SetDialog, 0, 0, Offer::Drop, IDC_RS232_BAUD, IDC_RS232_DEFAULT, IDC_RS232_MODE},
    {"LiveViewOutputApply", OpenPreviewSetDialog, 0, 0, Offer::Drop, IDC_PREVIEW_DWELL, IDC_PREVIEW_APPLY,
     IDC_PREVIEW_SWITCH},
    {"EmailApply", OpenEmailSetDialog, 0, 0, Offer::Tick, IDC_EMAIL_AUTH, kApply, IDC_EMAIL_RECEIVER_SEL},
    {"EmailAdvancedApply", OpenEmailSetDialog, 1, 0, Offer::Tick, IDC_EMAIL_ATTACH, kApply, IDC_EMAIL_INTERVAL},
    {"SmartApply", OpenDiskManagerDialog, 1, 0, Offer::Tick, IDC_SMART_ENABLE, kApply, IDC_SMART_DISK},
    {"DiskGroupApply", OpenDiskManagerDialog, 2, 0, Offer::Tick, IDC_CHAN_ALL_ANALOG, kApply, IDC_GROUP_BOX},
    {"NetworkApply", OpenNetSetDialog, 0, 0, Offer::Drop, IDC_NET_CARDTYPE, IDC_NET_APPLY, IDC_NET_CARDTYPE},
    {"DisplayApply", OpenDisplaySetDialog, 0, 0, Offer::Tick, IDC_DISPLAY_WIZARD, IDC_DISPLAY_APPLY,
     IDC_DISPLAY_DATE_FORMAT},
    {"AtmDefault", OpenAtmSetDialog, 0, 0, Offer::Type, kAtmAddress, IDC_ATM_DEFAULT, kAtmType},
};

void PrintTo(const GreyingButton& b, std::ostream* os) { *os << b.name; }

std::string Named(HWND c) { return c ? form_focus::Where(c) : std::string("no field"); }

class GreyedButtonFocusTest : public ScreenTest, public testing::WithParamInterface<GreyingButton> {
protected:
    // Tab until the control has its form's focus.
    bool TabTo(HWND form, int id) {
        const HWND field = GetDlgItem(form, id);
        for (int i = 0; i < 80 && form_focus::Focused(form) != field; ++i) PressKey(kTab);
        return field && form_focus::Focused(form) == field;
    }

    void MakeOffer(HWND form, const GreyingButton& b) {
        if (b.offer == Offer::None) return;
        ASSERT_TRUE(TabTo(form, b.field)) << "Tab reaches the field " << b.field;
        CatchReactions([&] {
            switch (b.offer) {
            case Offer::Drop:
                PressKey(kEnter);
                PressKey(kDown);
                PressKey(kEnter);
                break;
            case Offer::Tick: PressKey(kSpace); break;
            case Offer::Type: Type("1"); break;
            case Offer::Press: PressKey(kEnter); break;
            case Offer::None: break;
            }
        });
    }

    // On the form the button stands on, in the screen (dialog).
    void PressAndFollow(HWND dialog, HWND form, const GreyingButton& b) {
        MoveMouse(1, 1);
        MakeOffer(form, b);
        const HWND button = GetDlgItem(form, b.button);
        ASSERT_TRUE(button && IsWindowEnabled(button)) << "the button is offered";
        ASSERT_TRUE(TabTo(form, b.button));
        CatchReactions([&] { PressKey(kEnter); });
        ASSERT_TRUE(IsWindow(dialog));
        ASSERT_FALSE(IsWindowEnabled(button)) << "the button greys after its work";
        EXPECT_EQ(form_focus::Focused(form), GetDlgItem(form, b.heir))
            << "the focus went to " << Named(form_focus::Focused(form));
        // The next Enter opens the drop-down's list, the one after closes it.
        const std::string before = screen_state::StateOf(dialog);
        EngineCallLog log;
        const Reactions met = CatchReactions([&] {
            PressKey(kEnter);
            PressKey(kEnter);
        });
        std::string acts;
        for (const EngineCallRecord& call : log.TakeWithoutRefreshCalls())
            if (!screen_state::IsQuestion(call.op)) acts += " " + call.op;
        EXPECT_EQ(acts, "") << "Enter stored";
        EXPECT_TRUE(met.screens.empty()) << "Enter opened " << testing::PrintToString(met.screens);
        EXPECT_TRUE(met.boxes.empty()) << "Enter brought " << met.boxes.size() << " box(es)";
        ASSERT_TRUE(IsWindow(dialog)) << "Enter closed the screen";
        EXPECT_EQ(screen_state::StateOf(dialog), before) << "Enter changed what the screen shows";
    }
};

TEST_P(GreyedButtonFocusTest, TheFocusGoesBackToTheDropDownBeforeItAndEnterChangesNothing) {
    const GreyingButton& b = GetParam();
    RunModal([&] { return b.open(Host()); }, [&](HWND dialog) {
        for (int i = 0; i < b.page; ++i) PressKey(kNextPage);
        const HWND page = form_focus::FormOf(dialog);
        if (!b.via) {
            PressAndFollow(dialog, page, b);
            return;
        }
        bool opened = false;
        OnNextDialog([&](HWND inner) {
            opened = true;
            PressAndFollow(inner, inner, b);
            if (IsWindow(inner)) SendMessage(inner, MSG_CLOSE, 0, 0);
        });
        ASSERT_TRUE(TabTo(page, b.via));
        PressKey(kEnter);
        EXPECT_TRUE(opened);
    });
}

INSTANTIATE_TEST_SUITE_P(Screens, GreyedButtonFocusTest, testing::ValuesIn(kGreyingButtons),
                         [](const testing::TestParamInfo<GreyingButton>& info) { return std::string(info.param.name); });

}  // namespace greyed_focus_tests
