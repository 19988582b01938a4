// Every settings screen, page and editor's dialog, opened as the menus and
// the screens above it open it, over the simulated engine's own records:
// each drop-down and spin box shows a value when it opens, and OK pressed
// with nothing changed is accepted without a word. One row a screen; a new
// screen is covered by adding its row.
#include <strings.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "alarm_in_page.h"
#include "alarm_out_page.h"
#include "alarm_output_dialog.h"
#include "alarm_settings_sheet.h"
#include "alarm_source_dialog.h"
#include "analog_group_dialog.h"
#include "camera_source_dialog.h"
#include "control.h"
#include "disk_manager.h"
#include "display_advance_page.h"
#include "display_base_page.h"
#include "display_set_sheet.h"
#include "email_set_dialog.h"
#include "engine_fixture.h"
#include "exception_set_dialog.h"
#include "gui_state.h"
#include "linkage_schedule_page.h"
#include "hdd_set_dialog.h"
#include "ipc_search_dialog.h"
#include "manual_record_dialog.h"
#include "net_hdd_dialog.h"
#include "net_set_dialog.h"
#include "osd_page.h"
#include "password_edit_dialog.h"
#include "picture_advanced_page.h"
#include "picture_set_sheet.h"
#include "preview_set_dialog.h"
#include "ptz_set_dialog.h"
#include "record_advanced_page.h"
#include "record_options_dialog.h"
#include "record_schedule_page.h"
#include "record_set_sheet.h"
#include "record_stream_page.h"
#include "right_set_dialog.h"
#include "rs232_set_dialog.h"
#include "schedule_edit_dialog.h"
#include "screen_harness.h"
#include "screen_openers.h"
#include "sensitivity_dialog.h"
#include "shared_screen_state.h"
#include "start_guide.h"
#include "sys_update_dialog.h"
#include "user_edit_dialog.h"
#include "user_rights.h"
#include "user_set_dialog.h"
#include "user_table.h"
#include "video_adjust_panel.h"

namespace {

bool IsClass(HWND window, const char* name) {
    const char* cls = GetClassName(window);
    return cls && strcasecmp(cls, name) == 0;
}

template <class Visit>
void ForEachChild(HWND window, Visit visit) {
    for (HWND c = GetNextChild(window, 0); c && c != HWND_INVALID; c = GetNextChild(window, c)) visit(c);
}

HWND SheetOf(HWND dialog) {
    HWND sheet = HWND_INVALID;
    ForEachChild(dialog, [&](HWND c) {
        if (sheet == HWND_INVALID && IsClass(c, "propsheet")) sheet = c;
    });
    return sheet;
}

int SheetPageCount(HWND dialog) {
    HWND sheet = SheetOf(dialog);
    return sheet == HWND_INVALID ? 1 : static_cast<int>(SendMessage(sheet, PSM_GETPAGECOUNT, 0, 0));
}

// Page p of the dialog's sheet, made the page on show; the dialog itself
// when it has no sheet.
HWND ShowSheetPage(HWND dialog, int p) {
    HWND sheet = SheetOf(dialog);
    if (sheet == HWND_INVALID) return dialog;
    SendMessage(sheet, PSM_SETACTIVEINDEX, p, 0);
    return reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, p, 0));
}

// What a combo box shows: the text of its field.
std::string Shown(HWND box) {
    char text[128] = {};
    HWND field = GetDlgItem(box, 100);
    GetWindowText(field != HWND_INVALID && field ? field : box, text, sizeof text);
    return text;
}

// The drop-downs and spin boxes on show in window (a page, a combine box)
// that show nothing: a spin or date box always has a value to show, a list
// whenever it offers an entry.
void FindBlankBoxes(HWND window, const std::string& where, std::vector<std::string>* blank) {
    ForEachChild(window, [&](HWND c) {
        if (!IsWindowVisible(c)) return;
        if (!IsClass(c, "combobox")) return FindBlankBoxes(c, where, blank);
        const uint32_t kind = GetWindowStyle(c) & CBS_TYPEMASK;
        const bool list = kind != CBS_SPINNUMBER && kind != CBS_DATE;
        if (list && SendMessage(c, CB_GETCOUNT, 0, 0) <= 0) return;
        if (Shown(c).empty()) blank->push_back(where + " box " + std::to_string(GetDlgCtrlID(c)));
    });
}

HWND FindButton(HWND page, const std::string& caption) {
    HWND found = HWND_INVALID;
    ForEachChild(page, [&](HWND c) {
        if (found != HWND_INVALID || !IsClass(c, "button") || !IsWindowVisible(c)) return;
        char text[64] = {};
        GetWindowText(c, text, sizeof text);
        if (caption == text) found = c;
    });
    return found;
}

// A screen as a user reaches it.
struct SettingsScreen {
    const char* name;
    // The state the screen that opens it hands over (a chosen row, channel
    // or user), before it opens.
    std::function<void()> handOver;
    std::function<int(HWND)> open;
    // Pages whose OK is pressed unchanged; every other page has none (a list
    // and its buttons, or a "Close").
    std::vector<int> okPages;
    // A dialog opened from another screen: that screen's row, the page of it
    // (-1 its dialog) and the controls clicked there, the last one opening it.
    const SettingsScreen* from = nullptr;
    int fromPage = -1;
    std::vector<int> clicks;
};

void NoHandOver() {}

PictureConfig g_areaRecord;

// The area set-up's hand-over to the live view: the advanced page's record
// of channel 1 in the given editing mode.
std::function<void()> AreaEditing(int mode) {
    return [mode] {
        EngineGetPictureConfig(1, &g_areaRecord);
        SetPicEditParam(&g_areaRecord);
        SetScreenMode(mode);
    };
}

const SettingsScreen kDisplay{"display", NoHandOver, OpenDisplaySetDialog, {0, 1, 2}};
const SettingsScreen kPicture{"picture", [] { SetIpcEditChannel(1, 1); }, OpenPictureSetDialog, {0, 1}};
const SettingsScreen kRecord{"record", [] { SetRecordSetOrigin(RECORD_SET_FROM_SYSTEM_MENU); }, OpenRecordSetDialog,
                             {0, 1}};
const SettingsScreen kAlarmIn{"alarm settings", [] { SetAlarmEditItem(0, 0); }, OpenAlarmSettingsSheet, {0, 1}};
const SettingsScreen kPreview{"live view", NoHandOver, OpenPreviewSetDialog, {0}};
const SettingsScreen kUsers{"user edit", [] { SetEditUser(USER_EDIT_EDIT, 1); }, OpenUserEditDialog, {0}};
const SettingsScreen kRights{"rights", [] { SetEditUser(USER_EDIT_EDIT, 1); }, OpenRightSetDialog, {0, 1}};
const SettingsScreen kDisks{"disk manager", NoHandOver, OpenDiskManagerDialog, {1, 2}};

const SettingsScreen kScreens[] = {
    // The settings menu.
    kDisplay,
    {"camera list", [] { SetCamSourceEditable(1); }, OpenCameraSourceDialog, {}},
    kPicture,
    kRecord,
    {"record options", NoHandOver, nullptr, {0}, &kRecord, 0, {IDC_STREAM_OPTIONS}},
    {"schedule edit", NoHandOver, nullptr, {0}, &kRecord, 2, {IDC_SCHEDULE_EDIT}},
    {"network", NoHandOver, OpenNetSetDialog, {0}},
    {"ntp", NoHandOver, OpenNtpDialog, {0}},
    {"host and ports", NoHandOver, OpenHostDialog, {0}},
    {"ddns", NoHandOver, OpenDdnsDialog, {0}},
    {"pppoe", NoHandOver, OpenPppoeDialog, {0}},
    {"e-mail", NoHandOver, OpenEmailSetDialog, {0, 1}},
    {"alarm sources", NoHandOver, OpenAlarmSourceDialog, {}},
    kAlarmIn,
    {"alarm handling", NoHandOver, nullptr, {0, 1, 2}, &kAlarmIn, 0, {IDC_ALARMIN_HANDLING, IDC_ALARMIN_HANDLE}},
    {"motion handling", NoHandOver, nullptr, {0, 1, 2}, &kPicture, 1, {IDC_ADV_MOTION, IDC_ADV_MOTION_LINK}},
    {"ptz", NoHandOver, OpenPtzSetDialog, {0}},
    {"rs-232", NoHandOver, OpenRs232SetDialog, {0}},
    kPreview,
    {"channel sequence", NoHandOver, nullptr, {0}, &kPreview, -1, {IDC_PREVIEW_SEQUENCE}},
    {"exception", NoHandOver, OpenExceptionSetDialog, {0}},
    {"users", NoHandOver, OpenUserSetDialog, {}},
    kUsers,
    // A new account has no name yet, and a password change needs the old
    // password typed: neither is confirmed unchanged.
    {"user add", [] { SetEditUser(USER_EDIT_ADD, 2); }, OpenUserEditDialog, {}},
    {"password", [] { SetEditUser(USER_EDIT_OWN_PASSWORD, 0); }, OpenEditPasswordDialog, {}},
    kRights,
    {"channel rights", NoHandOver, nullptr, {0}, &kRights, 2, {IDC_RIGHTS_CHANNEL_FIRST}},
    // The camera list's dialogs.
    {"analog group", NoHandOver, OpenAnalogGroupDialog, {0}},
    // Its form adds a camera found on the network: with none found it has
    // no address to add.
    {"camera search", NoHandOver, OpenIpcSearchDialog, {}},
    // The live view's editors.
    {"image adjust", [] { SetScreenMode(SCREEN_MODE_LIVE); }, OpenVideoAdjustDialog, {0}},
    {"tamper sensitivity", AreaEditing(SCREEN_MODE_TAMPER_EDIT), OpenSensitivityDialog, {0}},
    {"motion sensitivity", AreaEditing(SCREEN_MODE_MOTION_EDIT), OpenSensitivityDialog, {0}},
    // The maintenance menu; adding a network disk needs its address typed.
    kDisks,
    {"hdd settings", [] { ReloadDiskTable(); SetChosenDiskRow(0); }, OpenHddSetDialog, {0}},
    {"network disk", NoHandOver, OpenNetHddDialog, {}},
    {"upgrade", NoHandOver, screen_openers::OpenUpgrade, {}},
    // The main menu's screens that act at once.
    {"manual record", NoHandOver, OpenManualRecordDialog, {}},
    {"alarm output", NoHandOver, OpenAlarmOutputDialog, {}},
    // The start-up wizard's pages: Next instead of OK.
    {"wizard password", NoHandOver, OpenGuidePasswdDialog, {}},
    {"wizard time", NoHandOver, OpenGuideTimeDialog, {}},
    {"wizard disks", NoHandOver, OpenGuideDiskDialog, {}},
    {"wizard record", NoHandOver, OpenGuideRecordDialog, {}},
    {"wizard network", NoHandOver, OpenGuideNetDialog, {}},
    {"wizard cameras", NoHandOver, OpenGuideIpcDialog, {}},
};

// The drop-downs that open on their first entry, by screen: what to edit (a
// channel, an input, a day, a disk, a copy target "All"), or a value whose
// first entry is what a recorder ships with (the year first, 24 hours, no
// parity, normally open, no redundancy). Any other box on its first entry
// shows it only because a record the engine never filled holds 0 there.
constexpr int kSequenceTileBox = 200;  // the first tile's box of the channel sequence
const std::map<std::string, std::set<int>> kFirstEntries = {
    {"display", {IDC_DISPLAY_LANGUAGE, IDC_DISPLAY_RESOLUTION, IDC_DISPLAY_DATE_FORMAT, IDC_ADV_TRANSPARENCY}},
    {"picture", {IDC_OSD_CHANNEL, IDC_OSD_DATE_FORMAT, IDC_OSD_HOUR_FORMAT, IDC_OSD_COPY_TO, IDC_ADV_CHANNEL,
                 IDC_ADV_COPY_TO}},
    {"record", {IDC_STREAM_CHANNEL, IDC_STREAM_KIND, IDC_STREAM_TYPE, IDC_STREAM_RESOLUTION, IDC_STREAM_RATE_TYPE,
                IDC_STREAM_QUALITY, IDC_STREAM_FRAME_RATE, IDC_STREAM_COPY_TO, IDC_ADVANCED_RECOVERY,
                IDC_ADVANCED_ESATA, IDC_SCHEDULE_CHANNEL, IDC_SCHEDULE_COPY_TO}},
    {"record options", {IDC_OPTIONS_PRE_RECORD, IDC_OPTIONS_POST_RECORD, IDC_OPTIONS_REDUNDANCY}},
    {"schedule edit", {IDC_SCHEDULE_ALL_DAY_TYPE, IDC_SCHEDULE_SEGMENT_TYPE, IDC_SCHEDULE_SEGMENT_TYPE + 1,
                       IDC_SCHEDULE_SEGMENT_TYPE + 2, IDC_SCHEDULE_SEGMENT_TYPE + 3, IDC_SCHEDULE_SEGMENT_TYPE + 4,
                       IDC_SCHEDULE_SEGMENT_TYPE + 5, IDC_SCHEDULE_SEGMENT_TYPE + 6, IDC_SCHEDULE_SEGMENT_TYPE + 7}},
    {"ddns", {IDC_DDNS_TYPE}},
    {"e-mail", {IDC_EMAIL_RECEIVER_SEL, IDC_EMAIL_INTERVAL}},
    {"alarm settings", {IDC_ALARMIN_NUMBER, IDC_ALARMIN_TYPE, IDC_ALARMIN_COPY_TO, IDC_ALARMOUT_NUMBER,
                        IDC_ALARMOUT_DELAY, IDC_ALARMOUT_COPY_TO}},
    {"alarm handling", {IDC_LINKAGE_DAY}},
    {"motion handling", {IDC_LINKAGE_DAY}},
    {"ptz", {IDC_PTZSET_CHANNEL, IDC_PTZSET_STOP, IDC_PTZSET_PARITY, IDC_PTZSET_FLOW, IDC_PTZSET_COPYTO}},
    {"rs-232", {IDC_RS232_STOP, IDC_RS232_PARITY, IDC_RS232_FLOW, IDC_RS232_MODE}},
    {"live view", {IDC_PREVIEW_DWELL}},
    {"channel sequence", {kSequenceTileBox}},
    // The account edited is a low one; a new one starts low.
    {"user edit", {IDC_USEREDIT_LEVEL}},
    {"user add", {IDC_USEREDIT_LEVEL}},
    {"camera search", {IDC_IPCS_CHANNEL, IDC_IPCS_REMOTE, IDC_IPCS_VENDOR}},
    {"disk manager", {IDC_SMART_DISK, IDC_GROUP_BOX}},
    {"network disk", {IDC_NETHDD_ENTRY, IDC_NETHDD_TYPE}},
    {"wizard time", {IDC_GUIDE_DATE_FORMAT}},
};

// The list drop-downs on show in window that show their first entry, and
// the sliders at their lowest step.
void FindFirstEntries(HWND window, std::vector<HWND>* found) {
    ForEachChild(window, [&](HWND c) {
        if (!IsWindowVisible(c)) return;
        if (IsClass(c, "trackbar")) {
            if (SendMessage(c, TBM_GETPOS, 0, 0) == SendMessage(c, TBM_GETMIN, 0, 0)) found->push_back(c);
            return;
        }
        if (!IsClass(c, "combobox")) return FindFirstEntries(c, found);
        const uint32_t kind = GetWindowStyle(c) & CBS_TYPEMASK;
        if (kind == CBS_SPINNUMBER || kind == CBS_DATE) return;
        if (SendMessage(c, CB_GETCOUNT, 0, 0) > 1 && SendMessage(c, CB_GETCURSEL, 0, 0) == 0) found->push_back(c);
    });
}

class SettingsValuesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A second account for the user dialogs to edit.
        UserConfig users{};
        EngineGetUserConfig(&users);
        std::strcpy(users.rows[1].name, "alice");
        std::strcpy(users.rows[1].password, "12345");
        EngineSetUserConfig(GetCurLoginId(), &users);
        RefreshUserConfig();
    }

    // Runs steps on the screen, opened the way its row says.
    void InScreen(const SettingsScreen& s, const std::function<void(HWND)>& steps) {
        if (!s.from) {
            s.handOver();
            RunModal([&] { return s.open(Host()); }, steps);
            return;
        }
        InScreen(*s.from, [&](HWND parent) {
            HWND page = s.fromPage < 0 ? parent : ShowSheetPage(parent, s.fromPage);
            Pump();
            s.handOver();
            OnNextDialog(steps);
            for (int id : s.clicks) ClickControl(page, id);
            if (IsWindow(parent)) SendMessage(parent, MSG_CLOSE, 0, 0);
        });
    }
    void CloseIfOpen(HWND dialog) {
        if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
    }
};

TEST_F(SettingsValuesTest, EveryBoxShowsAValueWhenItsScreenOpens) {
    for (const SettingsScreen& s : kScreens) {
        SCOPED_TRACE(s.name);
        bool opened = false;
        std::vector<std::string> blank;
        InScreen(s, [&](HWND dialog) {
            opened = true;
            const int pages = SheetPageCount(dialog);
            for (int p = 0; p < pages; ++p) {
                HWND page = ShowSheetPage(dialog, p);
                Pump();
                FindBlankBoxes(page, "page " + std::to_string(p), &blank);
            }
            CloseIfOpen(dialog);
        });
        EXPECT_TRUE(opened);
        for (const std::string& b : blank) ADD_FAILURE() << s.name << ": " << b << " shows nothing";
    }
}

TEST_F(SettingsValuesTest, OkWithNothingChangedIsAccepted) {
    for (const SettingsScreen& s : kScreens) {
        for (int p : s.okPages) {
            // A box OK raises fails the test with its text (the harness).
            SCOPED_TRACE(std::string(s.name) + ", page " + std::to_string(p));
            bool closed = false;
            InScreen(s, [&](HWND dialog) {
                HWND page = ShowSheetPage(dialog, p);
                Pump();
                HWND ok = FindButton(page, Caption("commons", "ok"));
                ASSERT_NE(ok, HWND_INVALID) << "no OK";
                const Point at = CentreOf(ok);
                Click(at.x, at.y);
                closed = !IsWindow(dialog);
                CloseIfOpen(dialog);
            });
            EXPECT_TRUE(closed) << "OK left the screen open";
        }
    }
}

// A record never filled holds 0 everywhere: a drop-down whose first entry
// (a slider whose lowest step) is not what a recorder ships must not show it
// for that reason (the PTZ decoders' 50 baud and 5 bits, the card type "10M
// half duplex", the menus at their darkest).
TEST_F(SettingsValuesTest, NoDropDownOpensOnItsFirstEntryByChance) {
    for (const SettingsScreen& s : kScreens) {
        SCOPED_TRACE(s.name);
        const auto allowed = kFirstEntries.find(s.name);
        std::vector<std::string> chance;
        InScreen(s, [&](HWND dialog) {
            const int pages = SheetPageCount(dialog);
            for (int p = 0; p < pages; ++p) {
                HWND page = ShowSheetPage(dialog, p);
                Pump();
                std::vector<HWND> first;
                FindFirstEntries(page, &first);
                for (HWND box : first) {
                    const int id = GetDlgCtrlID(box);
                    if (allowed != kFirstEntries.end() && allowed->second.count(id)) continue;
                    const bool slider = IsClass(box, "trackbar");
                    chance.push_back("page " + std::to_string(p) + (slider ? " slider " : " box ") +
                                     std::to_string(id) + (slider ? " at its lowest step" : " on its first entry \"" +
                                     Shown(box) + "\""));
                }
            }
            CloseIfOpen(dialog);
        });
        for (const std::string& c : chance) ADD_FAILURE() << s.name << ": " << c;
    }
}

}  // namespace
