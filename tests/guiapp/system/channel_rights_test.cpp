// Channel rights as an administrator grants them and a user meets them: an
// account added at level Low in Settings -> Users, its rights set on the
// Local page and in the channel choosers (local playback of channels 1 to
// 3, local PTZ of channel 1), the interface locked and the user logged in;
// then the main menu's items and the live view's Play and PTZ keys are
// granted on the ticked channels and refused on the others. Everything is
// pressed, clicked and typed through the input engine into the real live
// view, over the simulated engine's user table and its level defaults.
#include <cstring>
#include <functional>
#include <string>

#include "channel_grid.h"
#include "control.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "live_view_fixture.h"
#include "login_dialog.h"
#include "main_menu.h"
#include "playback_state.h"
#include "preview_keys.h"
#include "ptz_control.h"
#include "record_search_dialog.h"
#include "right_set_dialog.h"
#include "sheet_input.h"
#include "shutdown_dialog.h"
#include "system_menu.h"
#include "user_edit_dialog.h"
#include "user_rights.h"
#include "user_set_dialog.h"

namespace {

constexpr int kRightsLocalReadLog = IDC_RIGHTS_LOCAL_FIRST;  // "localreadlog", the page's first box
constexpr int kRightsSheetPages = 3;

class ChannelRightsTest : public SheetInputTest<LiveViewTest> {
protected:
    void SetUp() override {
        SheetInputTest<LiveViewTest>::SetUp();
        SetLoginRequired(0);
        SetCurUserLogin(0, 1);
        SwitchLiveLayout(LIVE_LAYOUT_16);
    }
    void TearDown() override {
        SetLoginRequired(0);
        SetCurUserLogin(0, 1);
        SetScreenMode(SCREEN_MODE_LIVE);
        SheetInputTest<LiveViewTest>::TearDown();
    }

    // The channel chooser of a kind, opened from the channel page: the boxes
    // of the channels given ticked, every other one unticked (the "all" box
    // clicked off first when it is on), then OK.
    void ChooseChannels(HWND channelPage, int kind, std::initializer_list<int> channels) {
        OnNextDialog([&](HWND chooser) {
            if (Checked(chooser, IDC_CHAN_ALL_ANALOG)) ClickControl(chooser, IDC_CHAN_ALL_ANALOG);
            for (int c = 1; c <= 16; ++c)
                if (Checked(chooser, ChanBoxId(c))) ClickControl(chooser, ChanBoxId(c));
            for (int c : channels) ClickControl(chooser, ChanBoxId(c));
            ClickControl(chooser, IDC_RIGHTS_OK);
            EXPECT_FALSE(IsWindow(chooser));
        });
        ClickControl(channelPage, IDC_RIGHTS_CHANNEL_FIRST + kind);
    }

    // Settings -> Users -> Add: "carol", password "123", level Low as the
    // dialog offers it first; Rights: the Local page as the level gives it
    // (log search ticked), local playback of channels 1 to 3 and local PTZ
    // of channel 1; OK. Then Shutdown -> Lock.
    void AddUserAndLock() {
        OnNextDialog([&](HWND menu) {
            OnNextDialog([&](HWND settings) {
                OnNextDialog([&](HWND list) {
                    OnNextDialog([&](HWND edit) { FillNewUser(edit); });
                    ClickControl(list, IDC_USER_ADD);
                    ClickControl(list, IDCANCEL);
                });
                ClickControl(settings, IDC_SYS_USER);
                ClickControl(settings, IDC_SYS_EXIT);
            });
            ClickControl(menu, IDC_MAIN_CONFIG);
            OnNextDialog([&](HWND shutdown) { ClickControl(shutdown, IDC_SHUTDOWN_LOCK); });
            ClickControl(menu, IDC_MAIN_SHUTDOWN);
        });
        PressKey(PANEL_KEY_MENU);
        Pump();
        ASSERT_EQ(GetMainMenuWindow(), HWND_INVALID) << "Lock closes the menus";
    }

    void FillNewUser(HWND edit) {
        TypeInto(edit, IDC_USEREDIT_NAME, "carol");
        TypeInto(edit, IDC_USEREDIT_PASSWORD, "123");
        TypeInto(edit, IDC_USEREDIT_CONFIRM, "123");
        EXPECT_EQ(Text(edit, IDC_USEREDIT_LEVEL), Caption("userset", "low"));
        OnNextDialog([&](HWND rights) {
            HWND local = SheetPage(rights, IDC_RIGHTS_SHEET, 0);
            EXPECT_TRUE(Checked(local, kRightsLocalReadLog)) << "the Low level searches the log";
            for (int i = 1; i < kRightsSheetPages; ++i) PressNextPageKey();
            ASSERT_EQ(ActivePage(rights, IDC_RIGHTS_SHEET), 2);
            HWND channels = SheetPage(rights, IDC_RIGHTS_SHEET, 2);
            ChooseChannels(channels, CHAN_RIGHT_LOCAL_PLAYBACK, {1, 2, 3});
            ChooseChannels(channels, CHAN_RIGHT_LOCAL_PTZ, {1});
            ClickControl(channels, IDCANCEL);  // the page's Close
            EXPECT_FALSE(IsWindow(rights));
        });
        ClickControl(edit, IDC_USEREDIT_RIGHTS);
        ClickControl(edit, IDC_USEREDIT_OK);
        EXPECT_FALSE(IsWindow(edit)) << "the account was not stored";
    }

    // The menu key asks for a login: carol with her password.
    void LogInAsCarol(const std::function<void(HWND menu)>& inMenu) {
        OnNextDialog([&](HWND login) {
            HWND users = GetDlgItem(login, IDC_LOGIN_USER);
            const int count = static_cast<int>(SendMessage(users, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                SendMessage(users, CB_SETCURSEL, i, 0);
                if (Text(login, IDC_LOGIN_USER) == "carol") break;
            }
            ASSERT_EQ(Text(login, IDC_LOGIN_USER), "carol");
            TypeInto(login, IDC_LOGIN_PASSWORD, "123");
            OnNextDialog([&](HWND menu) {
                inMenu(menu);
                ClickControl(menu, IDCANCEL);
            });
            ClickControl(login, IDC_LOGIN_OK);
        });
        PressKey(PANEL_KEY_MENU);
        Pump();
    }

    // A live-view key pressed: refused with the permission box, or acting
    // without any box.
    void PressExpecting(int key, bool refused) {
        const size_t before = Boxes().size();
        if (refused) AnswerNextBox(IDOK);
        PressKey(key);
        Pump();
        ASSERT_EQ(Boxes().size(), before + (refused ? 1 : 0)) << (refused ? "not refused" : "refused");
        if (refused) EXPECT_EQ(Boxes().back().text, Caption("userset", "permission"));
    }

    // A right click on channel c's tile of the 16-tile layout, then an item
    // of its menu taken with the keys (Down to the item, Enter).
    void PopupItemOn(int channel, int downs) {
        const int col = (channel - 1) % 4, row = (channel - 1) / 4;
        RightClick(128 + 256 * col, 96 + 192 * row);
        for (int i = 0; i < downs; ++i) PressKey(KEY_DOWN);
        PressKey(KEY_ENTER);
    }
    // What a way to playback or PTZ led to: playback or PTZ control on the
    // channel when granted, the live view when refused; back to it after.
    void ExpectPlayback(bool granted) {
        const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
        EXPECT_EQ(bar != HWND_INVALID, granted) << "the playback bar";
        if (bar == HWND_INVALID) return;
        PressKey(KEY_ESC);
        Pump();
        EXPECT_EQ(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID);
    }
    void ExpectPtz(int channel, bool granted) {
        EXPECT_EQ(GetScreenMode() == SCREEN_MODE_PTZ, granted);
        EXPECT_EQ(GetPtzCtrlWindow() != HWND_INVALID, granted) << "the PTZ panel";
        if (GetScreenMode() != SCREEN_MODE_PTZ) return;
        EXPECT_EQ(GetCurPtzChannel(), channel);
        PressKey(KEY_ESC);
        Pump();
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    }
};

TEST_F(ChannelRightsTest, ARightTickedForAChannelIsGrantedThereAndRefusedElsewhere) {
    AddUserAndLock();
    const UserConfig* users = GetUserConfig();
    int carol = -1;
    for (int r = 0; r < USER_COUNT; ++r)
        if (std::strncmp(users->rows[r].name, "carol", USER_NAME_LEN) == 0) carol = r;
    ASSERT_GT(carol, 0) << "the account was not added";
    const std::string refused = Caption("userset", "permission");

    // The main menu: Record is refused (no record channel ticked), Search
    // opens the record search (playback of channels 1 to 3).
    bool searchOpened = false;
    LogInAsCarol([&](HWND menu) {
        AnswerNextBox(IDOK);
        const size_t before = Boxes().size();
        ClickControl(menu, IDC_MAIN_RECORD);
        ASSERT_EQ(Boxes().size(), before + 1) << "Record was not refused";
        EXPECT_EQ(Boxes().back().text, refused);
        OnNextDialog([&](HWND search) {
            searchOpened = true;
            ClickControl(search, IDCANCEL);
        });
        ClickControl(menu, IDC_MAIN_SEARCH);
    });
    ASSERT_EQ(GetCurUserIndex(), carol) << "carol is not logged in";
    EXPECT_TRUE(searchOpened) << "Search was refused";

    // The live view's Play and PTZ keys take the page's first channel, 1.
    PressExpecting(PANEL_KEY_PLAY, false);
    ExpectPlayback(true);
    PressExpecting(PANEL_KEY_PTZ, false);
    ExpectPtz(1, true);

    // Playback and PTZ Control of a right-clicked tile's menu, channel by
    // channel.
    const struct {
        int channel;
        bool play, ptz;
    } cases[] = {{1, true, true}, {2, true, false}, {3, true, false}, {4, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.channel));
        size_t before = Boxes().size();
        if (!c.play) AnswerNextBox(IDOK);
        PopupItemOn(c.channel, 4);  // "Playback"
        Pump();
        ASSERT_EQ(Boxes().size(), before + (c.play ? 0 : 1)) << "playback";
        if (!c.play) EXPECT_EQ(Boxes().back().text, refused);
        ExpectPlayback(c.play);
        before = Boxes().size();
        if (!c.ptz) AnswerNextBox(IDOK);
        PopupItemOn(c.channel, 5);  // "PTZ Control"
        Pump();
        ASSERT_EQ(Boxes().size(), before + (c.ptz ? 0 : 1)) << "PTZ control";
        if (!c.ptz) EXPECT_EQ(Boxes().back().text, refused);
        ExpectPtz(c.channel, c.ptz);
        ASSERT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    }
}

}  // namespace
