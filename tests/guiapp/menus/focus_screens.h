// Every form a user walks with the keys, for the tables of the focus: the
// start's pages, every screen the menus open (menu_screens.h), the dialogs
// those screens open from their buttons, and the windows that stay open
// beside the live view (the PTZ menu). Each form is reached as a user
// reaches it: the screen opened as its caller opens it, a sheet's pages
// with the recorder's Next key, a dialog of a button with a click on it.
//
// Left out, each for its own keys: the live view and its editors, the
// playback bar and its channel and date panel (the arrows and digits are
// playback's), and the PTZ control panel (the arrows steer the camera).
//
//     class MyTest : public FocusScreenTest {};
//     ForEachForm([&](HWND form, const FocusScreen& s) { ... });
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app_startup.h"
#include "backup_progress_dialog.h"
#include "channel_grid.h"
#include "email_set_dialog.h"
#include "event_condition.h"
#include "event_channel_select.h"
#include "form_focus.h"
#include "gui_engine.h"
#include "lang_select_dialog.h"
#include "list_screens.h"
#include "login_dialog.h"
#include "menu_pictures.h"
#include "menu_screens.h"
#include "panel_open_dialog.h"
#include "picture_set_state.h"
#include "ptz_menu.h"
#include "record_schedule_page.h"
#include "record_search_dialog.h"
#include "record_stream_page.h"
#include "resolution_confirm_dialog.h"
#include "screen_harness.h"
#include "screen_openers.h"
#include "select_chan_dialog.h"
#include "start_guide.h"
#include "video_adjust_panel.h"

namespace focus_screens {

// A dialog a screen opens from a button: the page of its sheet the button
// stands on (-1: the screen itself), the button, and a control clicked
// first when the button needs a choice made.
struct ButtonDialog {
    const char* name = nullptr;
    int page = -1;
    int id = 0;
    int first = 0;
};

// Up and Down in a grid of pictures (the menus) go to the picture straight
// below and above, in its column: there a user reads the pictures as a
// grid, and Down to the picture on the right would be no move down at all.
// Tab and the arrows along a row keep the reading order.
enum class Walk { Reading, Grid };

struct FocusScreen {
    const char* name;
    std::function<int(HWND host)> open;      // a modal screen, or
    std::function<HWND(HWND host)> create;   // one that stays open beside the live view
    Walk walk = Walk::Reading;
    ButtonDialog dialogs[2] = {};
};

// The image adjust panel over channel 1's edit copy, as the area set-up
// hands it over.
inline int OpenImageAdjust(HWND host) {
    static PictureConfig picture{};
    EngineGetPictureConfig(1, &picture);
    SetAreaSetupChannel(1);
    SetPicEditTarget(1, &picture);
    return OpenVideoAdjustDialog(host);
}

template <int Page>
HWND CreatePtzMenuAt(HWND host) {
    SetCurPtzChannel(1);
    SetPtzMenuStartPage(Page);
    return CreatePtzMenuWindow(host);
}

// The results of a search for motion, as the event search opens them.
inline int OpenMotionEvents(HWND host) {
    const EventSearchCondition kept = *GetEventSearchCondition();
    GetEventSearchCondition()->type = EVENT_TYPE_MOTION;
    const int result = OpenEventResultDialog(host);
    *GetEventSearchCondition() = kept;
    return result;
}

inline std::vector<FocusScreen> EveryScreen() {
    std::vector<FocusScreen> all = {
        {"LanguagePage", OpenLangSelectDialog},
        {"WizardWelcome", OpenStartGuideDialog},
        {"WizardPassword", OpenGuidePasswdDialog},
        {"WizardTime", OpenGuideTimeDialog},
        {"WizardDisks", OpenGuideDiskDialog},
        {"WizardRecord", OpenGuideRecordDialog},
        {"WizardNetwork", OpenGuideNetDialog},
        {"WizardCameras", OpenGuideIpcDialog},
        {"Login", OpenLoginDialog},
        {"FrontPanel", OpenPanelOpenDialog},
        {"PlaybackChannels", OpenSelectChanDialog},
        {"EventPlaybackChannels", OpenEventChannelSelect},
        {"LogEntry", screen_openers::OpenLogEntry},
        {"UpgradeFile", screen_openers::OpenDeviceFiles<DEV_FILES_UPGRADE>},
        {"LogExport", screen_openers::OpenDeviceFiles<DEV_FILES_LOG_EXPORT>},
        {"BackupProgress", OpenBackupProgressDialog},
        {"Format", screen_openers::OpenFirstDiskFormat},
        {"ResolutionConfirmation", OpenResolutionConfirmDialog},
        {"MaskSensitivity", screen_openers::OpenSensitivity<SCREEN_MODE_MASK_EDIT>},
        {"MotionSensitivity", screen_openers::OpenSensitivity<SCREEN_MODE_MOTION_EDIT>},
        {"ImageAdjust", OpenImageAdjust},
        {"AlarmInputOutputs", screen_openers::OpenOutputChooser<ALARM_CHOOSER_ALARMIN>},
        {"ExceptionOutputs", screen_openers::OpenOutputChooser<ALARM_CHOOSER_EXCEPTION>},
        {"Email", OpenEmailSetDialog},
        {"PresetKeyPoints", screen_openers::OpenKeyPoints<0>},
        {"CruiseKeyPoints", screen_openers::OpenKeyPoints<1>},
        {"PtzPresets", nullptr, CreatePtzMenuAt<1>},
        {"PtzCruises", nullptr, CreatePtzMenuAt<2>},
        {"PtzTracks", nullptr, CreatePtzMenuAt<3>},
    };
    for (const menu_screens::MenuScreen& s : menu_screens::kMenuScreens) {
        FocusScreen screen{s.name, s.open};
        const std::string name = s.name;
        if (name == "MainMenu" || name == "SettingsMenu" || name == "MaintenanceMenu") screen.walk = Walk::Grid;
        if (name == "EventResults") screen.open = OpenMotionEvents;
        if (name == "RecordSearch") screen.dialogs[0] = {"OneDayBar", -1, IDC_RECORD_DETAIL, ChanBoxId(1)};
        if (name == "RecordSettings") {
            screen.dialogs[0] = {"RecordOptions", 0, IDC_STREAM_OPTIONS};
            screen.dialogs[1] = {"Schedule", 2, IDC_SCHEDULE_EDIT};
        }
        all.push_back(screen);
    }
    return all;
}

}  // namespace focus_screens

// Opens every screen of the list in turn and runs a table's steps on each
// of its forms: the screen (each page of its sheet, shown with the Next
// key), then each dialog it opens from a button.
class FocusScreenTest : public ListScreenTest<ScreenTest> {
protected:
    using FormSteps = std::function<void(HWND form, const std::string& where)>;

    void SetUp() override {
        ScreenTest::SetUp();
        // The wizard's first page starts the input helpers: not here, where
        // they would outlive the test.
        g_previewStartupOps.startIme = [](HWND) { return HWND_INVALID; };
        g_previewStartupOps.startSkb = [](HWND) { return HWND_INVALID; };
        pictures_.Load();
    }
    void TearDown() override {
        ResetPreviewStartupOps();
        SetScreenMode(SCREEN_MODE_LIVE);
        ScreenTest::TearDown();
    }

    // The screens `only` names (all without it).
    void ForEachForm(const FormSteps& steps, const std::function<bool(const std::string& name)>& only = {}) {
        const listed_rows::Served served;
        for (const focus_screens::FocusScreen& s : focus_screens::EveryScreen()) {
            if (only && !only(s.name)) continue;
            SCOPED_TRACE(s.name);
            current_ = &s;
            OnScreen(s, [&](HWND window) { OnForms(window, s, s.name, steps); });
        }
        current_ = nullptr;
    }

    // The screen whose forms the steps see now.
    const focus_screens::FocusScreen& Current() const { return *current_; }

private:
    void OnScreen(const focus_screens::FocusScreen& s, const std::function<void(HWND)>& steps) {
        OnListScreen({s.name, [] {}, s.open, s.create}, steps);
    }

    void OnForms(HWND window, const focus_screens::FocusScreen& s, const std::string& name, const FormSteps& steps) {
        const int pages = form_focus::PageCount(window);
        for (int page = 0; page < pages && IsWindow(window); ++page) {
            if (page > 0) PressKey(kNextPageKey);
            steps(form_focus::FormOf(window), pages > 1 ? name + ", page " + std::to_string(page) : name);
        }
        for (const focus_screens::ButtonDialog& d : s.dialogs) {
            if (!d.name || !IsWindow(window)) continue;
            SCOPED_TRACE(d.name);
            // Round the sheet to the button's page.
            for (int i = 0; d.page >= 0 && i < pages && PageOf(window) != d.page; ++i) PressKey(kNextPageKey);
            const HWND from = d.page >= 0 ? form_focus::FormOf(window) : window;
            bool opened = false;
            OnNextDialog([&](HWND dialog) {
                opened = true;
                OnForms(dialog, focus_screens::FocusScreen{d.name}, name + " -> " + d.name, steps);
                if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
            });
            if (d.first) ClickControl(from, d.first);
            ClickControl(from, d.id);
            EXPECT_TRUE(opened) << d.name << " opens";
        }
    }

    // The index of the page on show of the window's sheet.
    static int PageOf(HWND window) {
        for (HWND c = window->FirstChild; c; c = ControlOf(c)->Next)
            if (form_focus::IsShownSheet(c)) return static_cast<int>(SendMessage(c, PSM_GETACTIVEINDEX, 0, 0));
        return -1;
    }

    const focus_screens::FocusScreen* current_ = nullptr;
    StandInMenuPictures pictures_;
};
