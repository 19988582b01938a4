// A button that greys itself after its work (Copy, Default, Apply) keeps the
// focus it was pressed with, shows it, and takes no Enter. On every screen
// that has such a button, through the input engine as a user's keyboard and
// mouse: the button is offered (a field changed by the keys), pressed with
// Enter after Tab brought it, or clicked; then the focus is still on it, and
// one, two and three Enters store nothing, open nothing, close nothing and
// change nothing a user sees; Tab goes on from the button's place and the
// button no longer shows the focus. The focus used to be handed on: to the
// next button in reading order (after PTZ's Copy to Default, whose Enter put
// the defaults back, after the OSD's Copy to Record, which opened the record
// settings), then to the drop-down before the button, and on a form without
// one (image adjust, a page of check boxes) to OK, whose Enter closed the
// screen (in a sheet with the other pages' edits not yet applied), and a
// third Enter opened it again from the button under it.
#include <algorithm>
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
#include "display_advance_page.h"
#include "display_base_page.h"
#include "display_dst_page.h"
#include "display_set_sheet.h"
#include "email_set_dialog.h"
#include "engine_fixture.h"
#include "exception_set_dialog.h"
#include "focus_screens.h"
#include "form_focus.h"
#include "gui_state.h"
#include "linkage_schedule_page.h"
#include "menu_screens.h"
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
#include "right_set_dialog.h"
#include "rs232_set_dialog.h"
#include "schedule_edit_dialog.h"
#include "screen_harness.h"
#include "screen_state.h"
#include "shared_screen_state.h"
#include "video_adjust_panel.h"

namespace greyed_focus_tests {

constexpr int kTab = 15, kEnter = 28, kDown = 108, kRight = 106, kSpace = 57, kNextPage = 156;
constexpr int kApply = 4185;

// What a user changes first, so that the button is offered.
enum class Offer {
    None,   // offered as the screen opens
    Drop,   // a drop-down set to its next entry: Enter, Down, Enter
    Tick,   // a check box ticked or unticked: Space
    Type,   // a digit typed into a text field
    Press,  // another button pressed: Enter (Copy, which offers Apply)
    Slide,  // a slider moved: Right
    Retick, // a check box ticked and unticked again: Space, Space
};

struct GreyingButton {
    const char* name;  // a test name: letters and digits only
    int (*open)(HWND host);
    int page;  // the page of the screen's sheet the button stands on
    int via;   // a button of that page opening the dialog it stands on, 0: none
    Offer offer;
    int field;   // the control the offer changes
    int button;  // the button that greys itself
};

// The picture settings open over one channel: Copy is offered from it.
using menu_screens::OpenPictureOfChannelOne;

// Alarm handling as an alarm input's Handle opens it: its record channels,
// its arming schedule and its actions.
int OpenAlarmInputHandling(HWND host) {
    static AlarmInConfig input{};
    EngineGetAlarmInConfig(0, &input);
    SetAlarmInEditParam(&input);
    SetLinkageSource(1, LINKAGE_SOURCE_ALARMIN);
    return OpenAlarmHandleDialog(host);
}

// Fields the screens number in their own files: the exception kind's audio
// warning box, the ATM's address.
constexpr int kExceptionAudio = 5727, kAtmAddress = 5697;

const GreyingButton kGreyingButtons[] = {
    {"PtzCopy", OpenPtzSetDialog, 0, 0, Offer::Type, IDC_PTZSET_ADDRESS, IDC_COPY_BUTTON},
    {"PtzDefault", OpenPtzSetDialog, 0, 0, Offer::None, 0, IDC_PTZSET_DEFAULT},
    {"PtzApply", OpenPtzSetDialog, 0, 0, Offer::Type, IDC_PTZSET_ADDRESS, IDC_PTZSET_APPLY},
    {"OsdCopy", OpenPictureOfChannelOne, 0, 0, Offer::None, 0, IDC_PICTURE_COPY},
    {"OsdApply", OpenPictureOfChannelOne, 0, 0, Offer::Tick, IDC_OSD_SHOW_NAME, IDC_PICTURE_APPLY},
    {"DetectionCopy", OpenPictureOfChannelOne, 1, 0, Offer::None, 0, IDC_PICTURE_COPY},
    {"DetectionApply", OpenPictureOfChannelOne, 1, 0, Offer::Tick, IDC_ADV_MASKS, IDC_PICTURE_APPLY},
    {"StreamCopy", OpenRecordSetDialog, 0, 0, Offer::None, 0, IDC_COPY_BUTTON},
    {"StreamApply", OpenRecordSetDialog, 0, 0, Offer::Drop, IDC_STREAM_QUALITY, IDC_SETTINGS_APPLY},
    {"RecordAdvancedApply", OpenRecordSetDialog, 1, 0, Offer::Drop, IDC_ADVANCED_RECOVERY, kApply},
    {"ScheduleCopy", OpenRecordSetDialog, 2, 0, Offer::None, 0, IDC_COPY_BUTTON},
    {"ScheduleEditApply", OpenRecordSetDialog, 2, IDC_SCHEDULE_EDIT, Offer::Tick, IDC_SCHEDULE_ENABLE, kApply},
    {"AlarmInCopy", OpenAlarmSettingsSheet, 0, 0, Offer::None, 0, IDC_COPY_BUTTON},
    {"AlarmInApply", OpenAlarmSettingsSheet, 0, 0, Offer::Drop, IDC_ALARMIN_TYPE, kApply},
    {"AlarmOutCopy", OpenAlarmSettingsSheet, 1, 0, Offer::None, 0, IDC_COPY_BUTTON},
    {"AlarmOutApply", OpenAlarmSettingsSheet, 1, 0, Offer::Drop, IDC_ALARMOUT_DELAY, kApply},
    {"LinkageScheduleCopy", OpenAlarmHandleDialog, 0, 0, Offer::None, 0, IDC_COPY_BUTTON},
    {"LinkageScheduleApply", OpenAlarmHandleDialog, 0, 0, Offer::Press, IDC_COPY_BUTTON, kApply},
    {"ExceptionApply", OpenExceptionSetDialog, 0, 0, Offer::Tick, kExceptionAudio, kApply},
    {"SerialPortDefault", OpenRs232SetDialog, 0, 0, Offer::Drop, IDC_RS232_BAUD, IDC_RS232_DEFAULT},
    {"LiveViewOutputApply", OpenPreviewSetDialog, 0, 0, Offer::Drop, IDC_PREVIEW_DWELL, IDC_PREVIEW_APPLY},
    {"EmailApply", OpenEmailSetDialog, 0, 0, Offer::Tick, IDC_EMAIL_AUTH, kApply},
    {"EmailAdvancedApply", OpenEmailSetDialog, 1, 0, Offer::Tick, IDC_EMAIL_ATTACH, kApply},
    {"SmartApply", OpenDiskManagerDialog, 1, 0, Offer::Tick, IDC_SMART_ENABLE, kApply},
    {"DiskGroupApply", OpenDiskManagerDialog, 2, 0, Offer::Tick, IDC_CHAN_ALL_ANALOG, kApply},
    {"NetworkApply", OpenNetSetDialog, 0, 0, Offer::Drop, IDC_NET_CARDTYPE, IDC_NET_APPLY},
    {"DisplayApply", OpenDisplaySetDialog, 0, 0, Offer::Tick, IDC_DISPLAY_WIZARD, IDC_DISPLAY_APPLY},
    {"AtmDefault", OpenAtmSetDialog, 0, 0, Offer::Type, kAtmAddress, IDC_ATM_DEFAULT},
    // Forms without a drop-down list, where the focus went on to OK.
    {"ImageAdjustDefault", focus_screens::OpenImageAdjust, 0, 0, Offer::Slide, IDC_ADJUST_BRIGHTNESS,
     IDC_ADJUST_DEFAULT},
    {"HandlingChannelsApply", OpenAlarmInputHandling, 0, 0, Offer::Tick, IDC_CHAN_BOX_FIRST, kApply},
    {"HandlingActionsApply", OpenAlarmInputHandling, 2, 0, Offer::Tick, IDC_ACTION_POPSCREEN, kApply},
    {"EmailAdvancedWithoutAttachmentApply", OpenEmailSetDialog, 1, 0, Offer::Tick, IDC_EMAIL_SSL, kApply},
    {"LocalRightsApply", menu_screens::OpenAdministratorsRights, 0, 0, Offer::Tick, IDC_RIGHTS_LOCAL_FIRST,
     IDC_RIGHTS_APPLY},
    {"RemoteRightsApply", menu_screens::OpenAdministratorsRights, 1, 0, Offer::Tick, IDC_RIGHTS_REMOTE_FIRST,
     IDC_RIGHTS_APPLY},
    {"DaylightSavingOffApply", OpenDisplaySetDialog, 1, 0, Offer::Retick, IDC_DST_ENABLE, kApply},
    {"DisplayAdvancedApply", OpenDisplaySetDialog, 2, 0, Offer::Tick, IDC_ADV_EVENT_HINT, kApply},
};

void PrintTo(const GreyingButton& b, std::ostream* os) { *os << b.name; }

std::string Named(HWND c) { return c ? form_focus::Where(c) : std::string("no field"); }

// How the button is pressed.
enum class Way { Keys, Mouse };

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
            case Offer::Slide: PressKey(kRight); break;
            case Offer::Retick:
                PressKey(kSpace);
                PressKey(kSpace);
                break;
            case Offer::None: break;
            }
        });
    }

    // What the control shows: a digest of every pixel of its place.
    static uint64_t LookOf(HWND c) {
        uint64_t h = 1469598103934665603ull;
        for (const uint32_t p : Pixels(ScreenRectOf(c))) h = (h ^ p) * 1099511628211ull;
        return h;
    }

    // Tab goes on from the button's place: to the first field Tab walks
    // that reads after it, round to the first when none does.
    static bool GoesOnFrom(HWND form, HWND button, HWND next) {
        if (form_focus::ReadsAfter(button, next)) return true;
        std::vector<HWND> walked = form_focus::FieldsOf(form);
        const bool stops = std::any_of(walked.begin(), walked.end(), [](HWND c) { return c->Style & STYLE_TABSTOP; });
        for (HWND c : walked)
            if ((!stops || (c->Style & STYLE_TABSTOP)) && form_focus::ReadsAfter(button, c)) return false;
        return true;
    }

    // On the form the button stands on, in the screen (dialog).
    void PressAndFollow(HWND dialog, HWND form, const GreyingButton& b, Way way) {
        MoveMouse(1, 1);
        MakeOffer(form, b);
        const HWND button = GetDlgItem(form, b.button);
        ASSERT_TRUE(button && IsWindowEnabled(button)) << "the button is offered";
        if (way == Way::Keys) {
            ASSERT_TRUE(TabTo(form, b.button));
            CatchReactions([&] { PressKey(kEnter); });
        } else {
            const Point at = CentreOf(button);
            CatchReactions([&] { Click(at.x, at.y); });
            MoveMouse(1, 1);
        }
        ASSERT_TRUE(IsWindow(dialog));
        ASSERT_FALSE(IsWindowEnabled(button)) << "the button greys after its work";
        EXPECT_EQ(form_focus::Focused(form), button) << "the focus went to " << Named(form_focus::Focused(form));
        const uint64_t focusedLook = LookOf(button);
        const std::string before = screen_state::StateOf(dialog);
        EngineCallLog log;
        for (int enters = 1; enters <= 3; ++enters) {
            SCOPED_TRACE(testing::Message() << enters << " Enter(s) after the greying");
            const Reactions met = CatchReactions([&] { PressKey(kEnter); });
            std::string acts;
            for (const EngineCallRecord& call : log.TakeWithoutRefreshCalls())
                if (!screen_state::IsQuestion(call.op)) acts += " " + call.op;
            EXPECT_EQ(acts, "") << "Enter stored";
            EXPECT_TRUE(met.screens.empty()) << "Enter opened " << testing::PrintToString(met.screens);
            EXPECT_TRUE(met.boxes.empty()) << "Enter brought " << met.boxes.size() << " box(es)";
            ASSERT_TRUE(IsWindow(dialog)) << "Enter closed the screen";
            EXPECT_EQ(screen_state::StateOf(dialog), before) << "Enter changed what the screen shows";
            EXPECT_EQ(form_focus::Focused(form), button) << "Enter moved the focus to " << Named(form_focus::Focused(form));
        }
        // The keys go on from there, and the focus is shown where it is.
        CatchReactions([&] { PressKey(kTab); });
        const HWND next = form_focus::Focused(form);
        ASSERT_TRUE(next && next != button && IsWindowVisible(next) && IsWindowEnabled(next))
            << "Tab went to " << Named(next);
        EXPECT_TRUE(GoesOnFrom(form, button, next)) << "Tab went from the button at " << Named(button) << " to "
                                                    << Named(next);
        EXPECT_NE(LookOf(button), focusedLook) << "the greyed button showed the focus no otherwise than without it";
    }

    void Run(Way way) {
        const GreyingButton& b = GetParam();
        RunModal([&] { return b.open(Host()); }, [&](HWND dialog) {
            for (int i = 0; i < b.page; ++i) PressKey(kNextPage);
            const HWND page = form_focus::FormOf(dialog);
            if (!b.via) {
                PressAndFollow(dialog, page, b, way);
                return;
            }
            bool opened = false;
            OnNextDialog([&](HWND inner) {
                opened = true;
                PressAndFollow(inner, inner, b, way);
                if (IsWindow(inner)) SendMessage(inner, MSG_CLOSE, 0, 0);
            });
            ASSERT_TRUE(TabTo(page, b.via));
            PressKey(kEnter);
            EXPECT_TRUE(opened);
        });
    }
};

TEST_P(GreyedButtonFocusTest, PressedByTheKeysItKeepsTheFocusAndEntersDoNothing) { Run(Way::Keys); }

TEST_P(GreyedButtonFocusTest, ClickedItKeepsTheFocusAndEntersDoNothing) { Run(Way::Mouse); }

INSTANTIATE_TEST_SUITE_P(Screens, GreyedButtonFocusTest, testing::ValuesIn(kGreyingButtons),
                         [](const testing::TestParamInfo<GreyingButton>& info) { return std::string(info.param.name); });

}  // namespace greyed_focus_tests
