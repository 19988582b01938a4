// What the checks of OK and Play say and the screens whose layout was
// mended, in English, Russian and simplified Chinese (each chosen on the
// language page), on a real X server (run under xvfb-run with
// SDL_VIDEODRIVER=x11): the settings sheets with their bottom row, a sheet's
// OK refusing another page's value (shot while its hint is up), the record
// search refusing to play a range that ends before it starts, the one-day
// bar, the camera search refusing an address, the channel sequence refusing
// a channel twice, the login and sensitivity dialogs, the channel dialog of
// playback and the wizard's date page. A screenshot of the host window taken
// by xwd must show the frame buffer pixel for pixel; with SVT_SHOTS_DIR set,
// the screenshots are kept there as checks_<language>_<screen>.png.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "alarm_settings_sheet.h"
#include "channel_grid.h"
#include "channel_seq_dialog.h"
#include "control.h"
#include "display_advance_page.h"
#include "display_set_sheet.h"
#include "email_set_dialog.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "ipc_search_dialog.h"
#include "lang_page_fixture.h"
#include "lang_select_dialog.h"
#include "login_dialog.h"
#include "one_day_bar_dialog.h"
#include "picture_set_sheet.h"
#include "picture_set_state.h"
#include "preview_set_dialog.h"
#include "ptz_set_dialog.h"
#include "record_search_dialog.h"
#include "record_set_sheet.h"
#include "record_stream_page.h"
#include "right_set_dialog.h"
#include "screen_shots.h"
#include "search_time.h"
#include "select_chan_dialog.h"
#include "sensitivity_dialog.h"
#include "shared_screen_state.h"
#include "sheet_input.h"
#include "start_guide.h"
#include "user_rights.h"
#include "user_table.h"
#include "window_shot.h"

namespace {

// Walks one set of screens through three languages, with each language's name in the picture
// prefix. The fixture's methods each cover a group of screens: plain ones go through Shot, while
// those that must first be driven to a refusal run inside RunModal and are shot by ShootHint or
// ExpectWindowShowsFrame. A handler for a box or an inner dialog is set before the click that
// raises it. Screen mode, edited user and picture record are shared state, so a method sets them
// before opening a dialog, and the screen mode and the record pointer are put back afterwards.
int TwelveIpChannels(uint32_t* mask) {
    *mask = 0xFFF;
    return 0;
}

class ChecksOnX : public SheetInputTest<ModalShots<LangPageTest>> {
protected:
    // The hint a click raises, shot while it is up.
    void ShootHint(HWND window, int id, const std::string& name) {
        // The answer is queued before the click because the hint is modal: the click does not
        // return until the box is closed. The queued step takes the picture first, and IDOK then
        // ends the box.
        AnswerNextBox(IDOK, [&](HWND) { ExpectWindowShowsFrame(name); });
        ClickControl(window, id);
    }
    static void SetDate(HWND dialog, int id, int day) {
        char text[12];
        // Year and month are fixed, so the day alone orders two dates: a start of 20 and an end of
        // 15 make a range that ends before it starts.
        FormatComboDate(text, 2026, 12, day, TRUE);
        SendDlgItemMessage(dialog, id, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }

    void SheetsWithTheirBottomRow(const std::string& prefix) {
        SetAlarmEditItem(0, 0);
        UserConfig users{};
        // The whole configuration is read, one name changed and the whole written back, so the
        // other rows and the rest of row 1 keep their values.
        EngineGetUserConfig(&users);
        std::strcpy(users.rows[1].name, "alice");
        EngineSetUserConfig(GetCurLoginId(), &users);
        RefreshUserConfig();
        // Picks the row just named alice as the edited user before the rights sheet in the table
        // below is opened.
        SetEditUser(USER_EDIT_EDIT, 1);
        const struct {
            const char* name;
            std::function<int()> open;
        } sheets[] = {
            {"record", [&] { return OpenRecordSetDialog(Host()); }},
            {"alarm", [&] { return OpenAlarmSettingsSheet(Host()); }},
            {"picture", [&] { return OpenPictureSetDialog(Host()); }},
            {"email", [&] { return OpenEmailSetDialog(Host()); }},
            {"display", [&] { return OpenDisplaySetDialog(Host()); }},
            {"rights", [&] { return OpenRightSetDialog(Host()); }},
            {"ptz", [&] { return OpenPtzSetDialog(Host()); }},
        };
        // The name completes the prefix: checks_russian_ and record give checks_russian_record.
        // Names must differ within the table, or two sheets would share a picture name.
        for (const auto& sheet : sheets) Shot(sheet.open, prefix + sheet.name);
    }

    void SheetOkRefusals(const std::string& prefix) {
        RunModal([&] { return OpenRecordSetDialog(Host()); }, [&](HWND dialog) {
            HWND stream = SheetPage(dialog, IDC_RECORD_SHEET, 0);
            ClickControl(stream, IDC_STREAM_RATE_SWITCH);
            TypeInto(stream, IDC_STREAM_CUSTOM_RATE, "99999999");
            // Leaves the bad rate behind on page 0, so that OK on page 1 has to refuse a value
            // that is not on the page in view.
            PressNextPageKey();
            ShootHint(SheetPage(dialog, IDC_RECORD_SHEET, 1), kSheetOk, prefix + "record_ok_refused");
            // Lets the sheet handle what the closed hint left pending, so the second picture shows
            // the page it has settled on.
            Pump();
            ExpectWindowShowsFrame(prefix + "record_back_on_the_stream_page");
            // A refused OK leaves the dialog open, so it is closed by hand to let RunModal return.
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        RunModal([&] { return OpenDisplaySetDialog(Host()); }, [&](HWND dialog) {
            const LRESULT pages = SendDlgItemMessage(dialog, IDC_DISPLAY_SHEET, PSM_GETPAGECOUNT, 0, 0);
            // The count is asked of the sheet, so an added page needs no change here. With four
            // pages the last index is 3 and the key is pressed three times, from page 0 to page 3.
            const int last = static_cast<int>(pages) - 1;
            for (int i = 0; i < last; ++i) PressNextPageKey();
            TypeInto(SheetPage(dialog, IDC_DISPLAY_SHEET, last), IDC_ADV_NUMBER, "0");
            // Moves away from the page holding the 0 before OK is pressed, the reverse of the
            // record sheet's case: the bad value is on the last page and OK on the first.
            ClickFirstTab(dialog, IDC_DISPLAY_SHEET);
            ShootHint(SheetPage(dialog, IDC_DISPLAY_SHEET, 0), kSheetOk, prefix + "display_ok_refused");
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }

    void SearchScreens(const std::string& prefix) {
        RunModal([&] { return OpenRecordSearchDialog(Host()); }, [&](HWND dialog) {
            SendDlgItemMessage(dialog, ChanBoxId(1), BM_SETCHECK, 1, 0);
            Pump();
            ExpectWindowShowsFrame(prefix + "record_search");
            // Set before the click on the detail button, which opens the bar as a dialog of its
            // own. The handler must close the bar, or the search dialog below would never get
            // control back.
            OnNextDialog([&](HWND bar) {
                Pump();
                ExpectWindowShowsFrame(prefix + "one_day_bar");
                SendMessage(bar, MSG_CLOSE, 0, 0);
            });
            ClickControl(dialog, IDC_RECORD_DETAIL);
            SetDate(dialog, IDC_SEARCH_START_DATE, 20);
            SetDate(dialog, IDC_SEARCH_END_DATE, 15);
            ShootHint(dialog, IDC_RECORD_PLAY, prefix + "record_search_play_refused");
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }

    void CameraScreens(const std::string& prefix) {
        RunModal([&] { return OpenIpcSearchDialog(Host()); }, [&](HWND dialog) {
            // An octet ends at 255, so 999 cannot be part of an IPv4 address.
            TypeInto(dialog, IDC_IPCS_ADDR, "999.1.1.1");
            ShootHint(dialog, IDOK, prefix + "camera_search_address_refused");
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        RunModal([&] { return OpenPreviewSetDialog(Host()); }, [&](HWND settings) {
            OnNextDialog([&](HWND sequence) {
                HWND tile = GetDlgItem(sequence, IDC_SEQ_TILE_FIRST + 1);
                SendMessage(tile, CMBM_SETCURSEL, 0, 0);  // A1, which tile 1 shows
                // The change is reported to the dialog by hand, in the form of a combo box's own
                // notice: the code in the upper 16 bits, the tile's id in the lower 16 and the
                // tile's handle as the last parameter.
                SendMessage(sequence, MSG_COMMAND, (CMBN_CHANGED << 16) | (IDC_SEQ_TILE_FIRST + 1),
                            reinterpret_cast<LPARAM>(tile));
                ShootHint(sequence, IDOK, prefix + "channel_sequence_refused");
                SendMessage(sequence, MSG_CLOSE, 0, 0);
            });
            ClickControl(settings, IDC_PREVIEW_SEQUENCE);
            SendMessage(settings, MSG_CLOSE, 0, 0);
        });
        // Static, so the address given to SetPicEditParam outlives this call; the same record
        // serves all three languages. The pointer is still cleared at the end, so that no later
        // screen edits it.
        static PictureConfig record{};
        SetPicEditParam(&record);
        SetScreenMode(SCREEN_MODE_MOTION_EDIT);
        Shot([&] { return OpenSensitivityDialog(HWND_INVALID); }, prefix + "sensitivity");
        SetScreenMode(SCREEN_MODE_LIVE);
        SetPicEditParam(nullptr);
    }

    void OtherScreens(const std::string& prefix) {
        Shot([&] { return OpenLoginDialog(Host()); }, prefix + "login");
        {
            // The override is confined to this block, so the twelve channels are served for this
            // one shot and not for the wizard page after it.
            EngineOverride ip(&EngineOps::GetIpChannelMask, TwelveIpChannels);
            Shot([&] { return OpenSelectChanDialog(Host()); }, prefix + "playback_channels");
        }
        SetScreenMode(SCREEN_MODE_GUIDE);
        Shot([&] { return OpenGuideTimeDialog(Host()); }, prefix + "wizard_date_and_time");
        // Back to live mode, from which the next language's round starts.
        SetScreenMode(SCREEN_MODE_LIVE);
    }
};

TEST_F(ChecksOnX, TheRefusalsAndTheMendedScreensInThreeLanguages) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    const struct {
        int index;
        // English comes last, so the test ends with index 0 chosen.
        const char* name;
    } languages[] = {{2, "russian"}, {1, "chinese"}, {0, "english"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        Choose(language.index);
        // Stops the test if the choice did not take, since the pictures would otherwise be kept
        // under the wrong language's name.
        ASSERT_EQ(SystemInfo.language, LangIndexToCode(language.index));
        const std::string prefix = std::string("checks_") + language.name + "_";
        SheetsWithTheirBottomRow(prefix);
        SheetOkRefusals(prefix);
        SearchScreens(prefix);
        CameraScreens(prefix);
        OtherScreens(prefix);
    }
}

}  // namespace
