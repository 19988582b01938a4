// The main, maintenance and settings menus in the running window system:
// the focus paths of the three grids, the hint that follows the focus, the
// rights each button checks and the screen it opens, the device- and
// user-dependent buttons, the records the layout lacks, every way of
// closing, the closing steps of the main menu and the picture buttons'
// rectangles on the frame buffer.
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_messages.h"
#include "config.h"
#include "control.h"
#include "engine_fixture.h"
#include "gui_services.h"
#include "gui_state.h"
#include "help_dialog.h"
#include "live_restart.h"
#include "main_menu.h"
#include "maintain_menu.h"
#include "menu_buttons.h"
#include "preview_window.h"
#include "screen_dialog.h"
#include "screen_harness.h"
#include "shared_screen_state.h"
#include "shutdown_dialog.h"
#include "system_menu.h"
#include "text.h"

namespace {

// What the overridden user query serves. A test may change a row between two menus; the next query
// returns the changed table.
UserConfig g_users;

int ServeUsers(UserConfig* users) {
    *users = g_users;
    return 0;
}

// A layout record changed for a scope: another width, or a name nobody
// looks up (the record is then missing).
class RecordEdit {
public:
    // Keeps a pointer to the layout's own record and a copy of its contents, so edits through the
    // pointer are what a menu opened afterwards looks up. A record that is not found fails the
    // test and leaves the pointer null.
    RecordEdit(const char* section, const char* key) {
        CtrlInfo* info = nullptr;
        if (GetCtrlInfo(section, key, &info) == 1) {
            info_ = info;
            saved_ = *info;
        } else {
            ADD_FAILURE() << "no record " << section << " / " << key;
        }
    }
    // Restores through the kept pointer and not by a second lookup, since a hidden record no
    // longer answers to its name.
    ~RecordEdit() {
        if (info_) *info_ = saved_;
    }
    // A copy would write the saved record back a second time, at the end of its own scope.
    RecordEdit(const RecordEdit&) = delete;
    RecordEdit& operator=(const RecordEdit&) = delete;
    // Usable where the constructor found its record; otherwise the pointer is null.
    CtrlInfo* operator->() { return info_; }
    // Changes the first letter of the name, so "alarm" becomes "#larm" and a lookup of "alarm"
    // finds nothing. The destructor brings the name back with the rest.
    void Hide() {
        if (info_) info_->name[0] = '#';
    }

private:
    CtrlInfo* info_ = nullptr;
    CtrlInfo saved_{};
};

// Serves two accounts: row 0, the administrator, and row 1, a guest without rights. Tests start as
// the administrator and switch with SetCurUserLogin.
class MenuTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Clears rights a former test may have given the guest.
        g_users = UserConfig{};
        std::strcpy(g_users.rows[0].name, "admin");
        std::strcpy(g_users.rows[1].name, "guest");  // no rights at all
        // Set after the base class's SetUp, so the harness's own start cannot undo it.
        users_.emplace(&EngineOps::GetUserConfig, ServeUsers);
        // The first argument is the row in g_users.
        SetCurUserLogin(0, 1);
    }
    void TearDown() override {
        // Ends the override before the harness takes its own state down.
        users_.reset();
        ScreenTest::TearDown();
    }
    std::optional<EngineOverride<decltype(EngineOps::GetUserConfig)>> users_;

    // One id serves the hint bar of all three menus, so this works on whichever of them is open.
    static std::string HintText(HWND dialog) {
        char text[256] = {};
        SendDlgItemMessage(dialog, MENU_HINT_ID, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }
    static std::string CaptionOf(HWND dialog, int id) {
        char text[128] = {};
        SendDlgItemMessage(dialog, id, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // A control that is not there may come back as HWND_INVALID or as null; both count as missing.
    static bool Exists(HWND dialog, int id) {
        HWND control = GetDlgItem(dialog, id);
        return control != HWND_INVALID && control != nullptr;
    }
    // Gives -1 when no control has the focus, so a comparison with a button's id fails instead of
    // asking a missing window for its id.
    static int FocusId(HWND dialog) {
        HWND focus = GetFocusChild(dialog);
        return focus != HWND_INVALID && focus ? GetDlgCtrlID(focus) : -1;
    }
    // Clicks the button; a dialog the click opens is closed at once.
    void ClickClosingWhatOpens(HWND dialog, int id) {
        // Queued before the click, because the click returns only after the opened dialog has
        // ended.
        OnNextDialog([](HWND opened) { SendMessage(opened, MSG_CLOSE, 0, 0); });
        ClickControl(dialog, id);
    }
};

// One menu as the tests see it. Its registry function gives the window while the menu is open and
// HWND_INVALID afterwards, and open runs the menu until it closes.
struct Menu {
    const char* name;
    int (*open)(HWND);
    HWND (*registry)();
    int exitId;
};
// The main menu leaves by the standard IDCANCEL; the other two have exit ids of their own.
const Menu kMain{"main", OpenMainMenu, GetMainMenuWindow, IDCANCEL};
const Menu kMaintain{"maintenance", OpenMaintainMenu, GetMaintainMenuWindow, IDC_MAINTAIN_EXIT};
const Menu kSystem{"settings", OpenSystemMenu, GetSysMenuWindow, IDC_SYS_EXIT};

// ---- Focus and hints ----

struct Move {
    // The button to start on and where the focus must be after one Up or one Down from it.
    int from, up, down;
};

// Up and Down stay in a column and wrap at its ends. In the main menu's three columns, 4784 goes
// down to 4787, then 4790, then back to 4784. The maintenance menu has three buttons over two, so
// 4786 is alone in its column and keeps the focus.
TEST_F(MenuTest, UpAndDownWalkEveryButtonOfTheThreeGrids) {
    struct Grid {
        const Menu* menu;
        std::vector<Move> moves;
    };
    // Moves are listed in reading order, since the exit button's checks take the first and last of
    // them as the ends of the grid. The settings menu has rows of four, four and two: its first
    // two columns hold three buttons, the others two, where Up and Down lead to the same one. Main
    // and maintenance ids both start at 4784, so an id needs its menu.
    const Grid grids[] = {
        {&kMain,
         {{4784, 4790, 4787}, {4785, 4791, 4788}, {4786, 4792, 4789}, {4787, 4784, 4790}, {4788, 4785, 4791},
          {4789, 4786, 4792}, {4790, 4787, 4784}, {4791, 4788, 4785}, {4792, 4789, 4786}}},
        {&kMaintain, {{4784, 4787, 4787}, {4785, 4788, 4788}, {4786, 4786, 4786}, {4787, 4784, 4784}, {4788, 4785, 4785}}},
        {&kSystem,
         {{6400, 6408, 6404}, {6401, 6409, 6405}, {6402, 6406, 6406}, {6403, 6407, 6407}, {6404, 6400, 6408},
          {6405, 6401, 6409}, {6406, 6402, 6402}, {6407, 6403, 6403}, {6408, 6404, 6400}, {6409, 6405, 6401}}},
    };
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.menu->name);
        RunModal([&] { return g.menu->open(Host()); }, [&](HWND dialog) {
            // Read before anything here moves the focus.
            EXPECT_EQ(FocusId(dialog), g.moves[0].from) << "the first button starts with the focus";
            for (const Move& m : g.moves) {
                // The focus is put back before each key, so one wrong move does not shift the
                // results after it.
                SetFocusChild(GetDlgItem(dialog, m.from));
                PressKey(KEY_UP);
                EXPECT_EQ(FocusId(dialog), m.up) << "up from " << m.from;
                SetFocusChild(GetDlgItem(dialog, m.from));
                PressKey(KEY_DOWN);
                EXPECT_EQ(FocusId(dialog), m.down) << "down from " << m.from;
            }
            // On the exit button, in no column, the two keys follow the
            // reading order as on every other screen: Up to the last picture,
            // Down round to the first.
            SetFocusChild(GetDlgItem(dialog, g.menu->exitId));
            PressKey(KEY_UP);
            EXPECT_EQ(FocusId(dialog), g.moves.back().from);
            SetFocusChild(GetDlgItem(dialog, g.menu->exitId));
            PressKey(KEY_DOWN);
            EXPECT_EQ(FocusId(dialog), g.moves.front().from);
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
}

// Covers the hint of the starting button, a change by key and the exit button, which has no
// description.
TEST_F(MenuTest, TheHintBarShowsTheFocusedButtonsDescription) {
    RunModal([&] { return OpenMainMenu(Host()); }, [&](HWND dialog) {
        // Lets pending messages run first, so the hint set for the starting focus is there to be
        // read.
        Pump();
        EXPECT_EQ(HintText(dialog), Caption("mainmenu", "record_hint"));
        PressKey(KEY_DOWN);
        EXPECT_EQ(HintText(dialog), Caption("mainmenu", "alarm_hint"));
        // The focus moves without a key here, and the old hint must go all the same.
        SetFocusChild(GetDlgItem(dialog, IDCANCEL));
        Pump();
        EXPECT_EQ(HintText(dialog), "") << "no button, no hint";
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    RunModal([&] { return OpenMaintainMenu(Host()); }, [&](HWND dialog) {
        // Down from the first maintenance button leads to the one below it, the fourth in reading
        // order.
        PressKey(KEY_DOWN);
        EXPECT_EQ(HintText(dialog), Caption("mainmenu", "configuration_hint"));
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    RunModal([&] { return OpenSystemMenu(Host()); }, [&](HWND dialog) {
        // Up from the first settings button wraps to the bottom of its column, 6408, so the hint
        // is that of the ninth button.
        PressKey(KEY_UP);
        EXPECT_EQ(HintText(dialog), Caption("systemmenu", "exception_hint"));
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
}

// The hint text ends before the exit button wherever the layout places it:
// a hint reaching under the button covered its left end.
TEST_F(MenuTest, TheHintBarEndsBeforeTheExitButton) {
    for (const Menu* m : {&kMain, &kMaintain, &kSystem}) {
        SCOPED_TRACE(m->name);
        RunModal([&] { return m->open(Host()); }, [&](HWND dialog) {
            Rect hint{}, exit{};
            ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog, MENU_HINT_ID), &hint));
            ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog, m->exitId), &exit));
            // With the check below this leaves a gap of one to seven pixels: for an exit button at
            // 900 the hint has to end between 893 and 899.
            EXPECT_LT(hint.right, exit.left);
            EXPECT_GT(hint.right, exit.left - 8) << "and reaches up to it";
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
}

// ---- Rights and what opens ----

struct Action {
    // The menu is part of the key, because the main and maintenance menus use the same button ids.
    const Menu* menu;
    int id;
    const char* opens;             // the screen's opener (for the trace)
    const char* section = nullptr;  // or the window section of the real screen
    const char* captionKey = nullptr;  // the key naming the screen, when not its section
};

// The buttons that ask for a right first. The opener's name alone is enough in most rows, since a
// refused click has no caption to compare.
const Action kGuarded[] = {
    {&kMain, IDC_MAIN_RECORD, "OpenManualRecordDialog"},
    {&kMain, IDC_MAIN_SEARCH, "OpenRecordSearchDialog"},
    {&kMain, IDC_MAIN_EVENT_SEARCH, "OpenEventSearchDialog", "searchevent"},
    {&kMain, IDC_MAIN_ALARM, "OpenAlarmOutputDialog"},
    {&kMain, IDC_MAIN_DISK, "OpenDiskManagerDialog"},
    {&kMaintain, IDC_MAINTAIN_UPDATE, "OpenSysUpdateDialog"},
    {&kMaintain, IDC_MAINTAIN_LOG, "OpenLogSearchDialog"},
    {&kMaintain, IDC_MAINTAIN_DEFAULT, "OpenDefaultSetDialog"},
    {&kMaintain, IDC_MAINTAIN_INFO, "OpenSystemInfoDialog"},
};

// Walks the guarded buttons as the guest. A refusal must show the hint, open no screen and leave
// the menu open and registered.
TEST_F(MenuTest, ARefusedRightShowsThePermissionHintAndKeepsTheMenuOpen) {
    SetCurUserLogin(1, 2);
    for (const Action& a : kGuarded) {
        SCOPED_TRACE(std::string(a.menu->name) + " " + std::to_string(a.id));
        // The box is modal, so its answer is queued before the menu opens.
        AnswerNextBox(IDOK);
        RunModal([&] { return a.menu->open(Host()); }, [&](HWND dialog) {
            ExpectNoScreen([&] { ClickControl(dialog, a.id); });
            EXPECT_TRUE(IsWindow(dialog));
            EXPECT_EQ(a.menu->registry(), dialog);
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        // Asserted first, since back() needs at least one box.
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, Caption("userset", "permission"));
    }
    // A user with the rights, but not the administrator, still may not
    // restore the defaults.
    g_users.rows[1].rights = ~0u;
    // The menu is opened anew, so it works from the changed rights. The refusal must then come
    // from the user not being the administrator, as no right is missing.
    AnswerNextBox(IDOK);
    RunModal([&] { return OpenMaintainMenu(Host()); }, [&](HWND dialog) {
        ClickControl(dialog, IDC_MAINTAIN_DEFAULT);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    EXPECT_EQ(Boxes().back().text, Caption("userset", "permission"));
}

TEST_F(MenuTest, EachButtonOpensItsScreen) {
    // The screens are recognised by their captions, taken from the section, or from the third key
    // where the title is stored under another name. The log button and the buttons that lead to
    // menus or the shutdown dialog have tests of their own.
    const Action actions[] = {
        {&kMain, IDC_MAIN_RECORD, "OpenManualRecordDialog", "manualrecord"},
        {&kMain, IDC_MAIN_SEARCH, "OpenRecordSearchDialog", "searchrecord"},
        {&kMain, IDC_MAIN_EVENT_SEARCH, "OpenEventSearchDialog", "searchevent"},
        {&kMain, IDC_MAIN_ALARM, "OpenAlarmOutputDialog", "alarmoutput"},
        {&kMain, IDC_MAIN_DISK, "OpenDiskManagerDialog", "diskmanager"},
        {&kMain, IDC_MAIN_HELP, "OpenHelpDialog", "help"},
        {&kMaintain, IDC_MAINTAIN_UPDATE, "OpenSysUpdateDialog", "sysupdate"},
        {&kMaintain, IDC_MAINTAIN_DEFAULT, "OpenDefaultSetDialog", "defaultset"},
        {&kMaintain, IDC_MAINTAIN_CONFIGURATION, "OpenDeviceFileDialog", "configuration"},
        {&kMaintain, IDC_MAINTAIN_INFO, "OpenSystemInfoDialog", "systeminform"},
        {&kSystem, IDC_SYS_DISPLAY, "OpenDisplaySetDialog", "displayset"},
        {&kSystem, IDC_SYS_PICTURE, "OpenCameraSourceDialog", "pictureset", "camerasource"},
        {&kSystem, IDC_SYS_RECORD, "OpenRecordSetDialog", "recordset"},
        {&kSystem, IDC_SYS_NETWORK, "OpenNetSetDialog", "netset"},
        {&kSystem, IDC_SYS_ALARM, "OpenAlarmSourceDialog", "alarmset", "alarmsource"},
        {&kSystem, IDC_SYS_PTZ, "OpenPtzSetDialog", "ptzset"},
        {&kSystem, IDC_SYS_RS232, "OpenRs232SetDialog", "232set"},
        {&kSystem, IDC_SYS_PREVIEW, "OpenPreviewSetDialog", "previewset"},
        {&kSystem, IDC_SYS_EXCEPTION, "OpenExceptionSetDialog", "systemmenu", "exception"},
        {&kSystem, IDC_SYS_USER, "OpenUserSetDialog", "userset"},
    };
    // These three start at values other than those expected at the end, so the final checks prove
    // that the buttons set them.
    SetDevFilesMode(DEV_FILES_BACKUP);
    SetCamSourceEditable(0);
    SetRecordSetOrigin(RECORD_SET_FROM_GUIDE);
    // Runs as the administrator, so no right stands in the way.
    for (const Action& a : actions) {
        SCOPED_TRACE(a.opens);
        // Fresh for each button: if nothing opens it stays empty and the caption comparison fails.
        std::string opened;
        // The configuration files and the upgrade without a removable device
        // (the simulated engine has none) say so as they open, over the
        // browser.
        if ((a.id == IDC_MAINTAIN_CONFIGURATION || a.id == IDC_MAINTAIN_UPDATE) && a.menu == &kMaintain)
            AnswerNextBox(IDOK);
        RunModal([&] { return a.menu->open(Host()); }, [&](HWND dialog) {
            OnNextDialog([&](HWND screen) {
                const char* text = GetWindowCaption(screen);
                // A window without a caption gives null, which a string cannot be built from.
                opened = text ? text : "";
                SendMessage(screen, MSG_CLOSE, 0, 0);
            });
            ClickControl(dialog, a.id);
            // The click has returned, so the screen is closed again and the menu must still be the
            // registered window.
            EXPECT_EQ(a.menu->registry(), dialog) << "back in the menu";
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        if (a.captionKey) {
            EXPECT_EQ(opened, Caption(a.section, a.captionKey));
        } else {
            char caption[32];
            CopyWindowCaption(a.section, caption, sizeof caption);
            EXPECT_EQ(opened, caption);
        }
    }
    // Counted over the whole loop: any further box, such as a refused right, would raise the
    // number.
    ASSERT_EQ(Boxes().size(), 2u) << "the upgrade's and the configuration files'";
    for (const HarnessBox& box : Boxes()) EXPECT_EQ(box.text, Caption("searchresult", "nodeviceerrorhint"));
    EXPECT_EQ(GetDevFilesMode(), DEV_FILES_CONFIG) << "the browser opens for the configuration";
    EXPECT_EQ(GetCamSourceEditable(), 1);
    EXPECT_EQ(GetRecordSetOrigin(), RECORD_SET_FROM_SYSTEM_MENU);
    // The other front panel has its own help sheet.
    for (int kind : {0, 1, 7}) {
        SCOPED_TRACE(kind);
        // Static, because a lambda turned into a plain function pointer cannot capture the loop's
        // variable.
        static int s_kind;
        s_kind = kind;
        // Lives for one pass of the loop, so each kind starts from the unchanged engine.
        EngineOverride panel(&EngineOps::GetHelpPanelKind, +[] { return s_kind; });
        WNDPROC opened = nullptr;
        RunModal([&] { return OpenMainMenu(Host()); }, [&](HWND dialog) {
            OnNextDialog([&](HWND sheet) {
                // The two help sheets are told apart by their window procedure, not by their text.
                opened = GetWindowCallbackProc(sheet);
                SendMessage(sheet, MSG_CLOSE, 0, 0);
            });
            ClickControl(dialog, IDC_MAIN_HELP);
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        // Kind 0 gives the one sheet and both other values tried, 1 and 7, give the other, so the
        // choice is zero against nonzero.
        EXPECT_EQ(opened, kind != 0 ? Help09DlgProc : HelpDlgProc);
    }
}

// Kept apart from the table above because it checks more than the caption: the search registers
// itself, is hosted by the menu and unregisters when it closes.
TEST_F(MenuTest, TheLogButtonOpensTheLogSearchOverTheMaintenanceMenu) {
    RunModal([&] { return OpenMaintainMenu(Host()); }, [&](HWND menu) {
        OnNextDialog([&](HWND opened) {
            EXPECT_EQ(GetLogSearchWindow(), opened);
            EXPECT_EQ(GetHosting(opened), menu);
            SendMessage(opened, MSG_CLOSE, 0, 0);
        });
        ClickControl(menu, IDC_MAINTAIN_LOG);
        // By now the click has returned, so the search has ended and its registry must be empty
        // again.
        EXPECT_EQ(GetLogSearchWindow(), HWND_INVALID);
        EXPECT_EQ(GetMaintainMenuWindow(), menu) << "back in the menu";
        SendMessage(menu, MSG_CLOSE, 0, 0);
    });
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MenuTest, TheMenuButtonsOpenTheMenusAndTheShutdownDialogOverTheMainMenu) {
    const struct {
        int id;
        HWND (*registry)();
    } buttons[] = {{IDC_MAIN_CONFIG, GetSysMenuWindow}, {IDC_MAIN_MAINTENANCE, GetMaintainMenuWindow}};
    for (const auto& b : buttons) {
        RunModal([&] { return OpenMainMenu(Host()); }, [&](HWND menu) {
            OnNextDialog([&](HWND opened) {
                // Checked from inside the opened menu: it has to be registered by the time it
                // runs, not after it ends.
                EXPECT_EQ(b.registry(), opened);
                // The submenu has to belong to the main menu and not to the window the main menu
                // was opened over.
                EXPECT_EQ(GetHosting(opened), menu);
                SendMessage(opened, MSG_CLOSE, 0, 0);
            });
            ClickControl(menu, b.id);
            EXPECT_EQ(b.registry(), HWND_INVALID);
            SendMessage(menu, MSG_CLOSE, 0, 0);
        });
    }
    RunModal([&] { return OpenMainMenu(Host()); }, [&](HWND menu) {
        ClickClosingWhatOpens(menu, IDC_MAIN_SHUTDOWN);
        EXPECT_TRUE(IsWindow(menu));
        SendMessage(menu, MSG_CLOSE, 0, 0);
    });
}

// For the guest the same button carries another caption and hint and opens the password screen in
// place of the user list.
TEST_F(MenuTest, ANonAdministratorChangesOnlyHisOwnPassword) {
    SetCurUserLogin(1, 2);
    RunModal([&] { return OpenSystemMenu(Host()); }, [&](HWND dialog) {
        EXPECT_EQ(CaptionOf(dialog, IDC_SYS_USER), Caption("systemmenu", "editpasswd"));
        // Moved there by hand, as the menu starts with its focus on the first button.
        SetFocusChild(GetDlgItem(dialog, IDC_SYS_USER));
        Pump();
        EXPECT_EQ(HintText(dialog), Caption("systemmenu", "editpasswd_hint"));
        std::string opened;
        OnNextDialog([&](HWND screen) {
            const char* text = GetWindowCaption(screen);
            opened = text ? text : "";
            SendMessage(screen, MSG_CLOSE, 0, 0);
        });
        ClickControl(dialog, IDC_SYS_USER);
        EXPECT_EQ(opened, Caption("userset", "editpasswd"));
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    // Starts at a value no row has, so a call that leaves it untouched fails the check below.
    int row = -1;
    EXPECT_EQ(GetEditUser(&row), 3);
    // Row 1 is the guest's own, so the screen was opened over the account that is logged in.
    EXPECT_EQ(row, 1);
    // The administrator keeps the user list.
    SetCurUserLogin(0, 1);
    RunModal([&] { return OpenSystemMenu(Host()); }, [&](HWND dialog) {
        EXPECT_EQ(CaptionOf(dialog, IDC_SYS_USER), Caption("systemmenu", "userset"));
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
}

TEST_F(MenuTest, WithoutAUsableChannelRecordAndPtzSettingsOpenNothing) {
    // Reports every analog channel as disabled until the test ends; it captures nothing, so it can
    // serve as a plain function.
    EngineOverride none(&EngineOps::IsAnalogChannelEnabled, +[](int) { return 0; });
    for (int id : {int{IDC_SYS_RECORD}, int{IDC_SYS_PTZ}}) {
        AnswerNextBox(IDOK);
        RunModal([&] { return OpenSystemMenu(Host()); }, [&](HWND dialog) {
            // The administrator has the rights here, so it is the lack of a channel that stops the
            // click.
            ExpectNoScreen([&] { ClickControl(dialog, id); });
            EXPECT_TRUE(IsWindow(dialog));
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        // The hint tells this refusal from one for a missing right, which would show the
        // permission text.
        EXPECT_EQ(Boxes().back().text, Caption("mainmenu", "noavailablechan")) << id;
    }
}

// Row -1 belongs to nobody. The menu still opens, but its buttons have no user to check against.
TEST_F(MenuTest, AUserOutsideTheTableMakesTheMainMenuDoNothing) {
    SetCurUserLogin(-1, 0);
    RunModal([&] { return OpenMainMenu(Host()); }, [&](HWND dialog) {
        // Help is not among the guarded buttons, so a click that opens nothing here is not an
        // ordinary refusal.
        ExpectNoScreen([&] { ClickControl(dialog, IDC_MAIN_HELP); });
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    // No permission hint either: the click is dropped in silence.
    EXPECT_TRUE(Boxes().empty());
}

// ---- Records the layout lacks ----

TEST_F(MenuTest, AMissingRecordLeavesItsButtonOut) {
    {
        // Each edit sits in a block of its own, so its record is back before the next one is
        // hidden.
        RecordEdit record("mainmenu", "alarm");
        record.Hide();
        RunModal([&] { return OpenMainMenu(Host()); }, [&](HWND dialog) {
            EXPECT_FALSE(Exists(dialog, IDC_MAIN_ALARM));
            EXPECT_TRUE(Exists(dialog, IDC_MAIN_DISK));
            PressKey(KEY_DOWN);  // from record to the missing alarm button
            // The key does not jump over the gap to the third button of the column; the focus
            // stays where it was.
            EXPECT_EQ(FocusId(dialog), IDC_MAIN_RECORD);
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    {
        // The first button is the one that normally takes the focus, so leaving it out tests the
        // choice of the next.
        RecordEdit first("systemmenu", "display");
        first.Hide();
        RunModal([&] { return OpenSystemMenu(Host()); }, [&](HWND dialog) {
            EXPECT_FALSE(Exists(dialog, IDC_SYS_DISPLAY));
            EXPECT_EQ(FocusId(dialog), IDC_SYS_PICTURE) << "the first button there takes the focus";
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    {
        // The maintenance menu takes its exit button from the main menu's section, so hiding this
        // record affects it as well.
        RecordEdit exit("mainmenu", "exit");
        exit.Hide();
        RunModal([&] { return OpenMaintainMenu(Host()); }, [&](HWND dialog) {
            EXPECT_FALSE(Exists(dialog, IDC_MAINTAIN_EXIT));
            EXPECT_TRUE(Exists(dialog, MENU_HINT_ID)) << "the hint bar stays";
            // Without an exit button the menu is closed by message.
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
}

// ---- Closing ----

TEST_F(MenuTest, EveryWayOfClosingEmptiesTheRegistry) {
    // The exit button, the Esc key, the plain close message and the menus' own close message.
    enum Road { EXIT, ESCAPE, OWN_CLOSE, CLOSE_MENU };
    for (const Menu* m : {&kMain, &kMaintain, &kSystem}) {
        for (Road road : {EXIT, ESCAPE, OWN_CLOSE, CLOSE_MENU}) {
            if (road == CLOSE_MENU && m == &kSystem) continue;  // the settings menu has no such message
            SCOPED_TRACE(std::string(m->name) + " road " + std::to_string(road));
            RunModal([&] { return m->open(Host()); }, [&](HWND dialog) {
                // Confirms the entry is filled first; without this an empty registry at the end
                // would prove nothing.
                EXPECT_EQ(m->registry(), dialog);
                switch (road) {
                case EXIT: ClickControl(dialog, m->exitId); break;
                case ESCAPE: PressKey(KEY_ESC); break;
                case OWN_CLOSE: SendMessage(dialog, MSG_CLOSE, 0, 0); break;
                case CLOSE_MENU: SendMessage(dialog, MSG_CLOSE_MENU, 0, 0); break;
                }
                // Still inside the menu's run: the window must be gone as soon as the click, key
                // or message has been handled.
                EXPECT_FALSE(IsWindow(dialog));
            });
            EXPECT_EQ(m->registry(), HWND_INVALID);
        }
    }
}

// Closes the main menu twice, first with a language switch and a resolution change waiting, then
// with nothing waiting. The live view must resume both times, and the second time nothing else may
// open.
TEST_F(MenuTest, ClosingTheMainMenuFinishesWhatWaitedForIt) {
    // The live view's resume reads the device record fresh; the language
    // switch's end rebuilds the live view's popup menus; the pending
    // resolution opens its confirmation.
    auto resumeReads = [](EngineCallLog& log) {
        // Taking the calls also empties the log, so each count covers the time since the last
        // Take.
        const auto calls = log.Take();
        return std::count_if(calls.begin(), calls.end(), [](auto& c) { return c.op == "EngineGetDeviceConfig"; });
    };
    // Both are set before the menu opens, as its closing steps look for them.
    SetLangSwitching(1);
    SetResolutionPending(1);
    EngineCallLog log;
    HWND confirmation = HWND_INVALID;
    RunModal([&] { return OpenMainMenu(Host()); }, [&](HWND dialog) {
        // Throws away the calls made while opening, so a device record read counted later comes
        // from the closing.
        log.Take();
        // Queued before the click on Cancel, because the confirmation opens while that click is
        // still being handled.
        OnNextDialog([&](HWND opened) {
            confirmation = opened;
            EXPECT_EQ(GetResolutionConfirmWindow(), opened);
            ClickControl(opened, IDOK);
        });
        ClickControl(dialog, IDCANCEL);
    });
    // At least one read, as the number of reads is not what matters here.
    EXPECT_GE(resumeReads(log), 1);
    EXPECT_NE(confirmation, HWND_INVALID) << "the pending change is confirmed";
    EXPECT_EQ(GetResolutionPending(), 0);
    // The menus the live view keeps are built again (and freed here).
    PreviewMenus& menus = g_previewMenus;
    for (HMENU* menu : {&menus.ptzMain, &menus.ptzCvbs, &menus.osd, &menus.mask, &menus.tamper, &menus.motion,
                        &menus.playbackMain, &menus.playbackCvbs, &menus.zoom}) {
        EXPECT_NE(IsMenu(*menu), 0);
        // Destroyed and then set to 0, so that no later user of the set finds a freed handle.
        DestroyMenu(*menu);
        *menu = 0;
    }
    EXPECT_EQ(GetLangSwitching(), 0);
    EXPECT_EQ(GetResolutionPending(), 0);
    // Nothing waiting: the live view is only resumed.
    ExpectNoScreen([&] {
        RunModal([&] { return OpenMainMenu(Host()); }, [&](HWND dialog) {
            // Discards the opening's calls again, as in the first round.
            log.Take();
            // Closed by message this time, where the first round used the button, so the resume is
            // seen on two roads.
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    });
    EXPECT_GE(resumeReads(log), 1);
}

// The request is not handled by the menu itself: it passes the message on to its host and closes.
TEST_F(MenuTest, TheImageAdjustRequestGoesToTheHostAndClosesTheMenu) {
    // Takes the place of the usual host because it keeps the messages it receives.
    HWND host = OpenRecordingWindow({0, 0, 200, 100}, "live view");
    for (const Menu* m : {&kMain, &kSystem}) {
        SCOPED_TRACE(m->name);
        RunModal([&] { return m->open(host); }, [&](HWND dialog) {
            SendMessage(dialog, MSG_OPEN_VIDEO_ADJUST, 0, 0);
            EXPECT_FALSE(IsWindow(dialog));
        });
        // Lets messages still in the queue reach the host before they are counted.
        Pump();
        EXPECT_EQ(m->registry(), HWND_INVALID);
    }
    // One message from each of the two menus, so none was lost or sent twice.
    EXPECT_EQ(Received(host), (std::vector<int>{MSG_OPEN_VIDEO_ADJUST, MSG_OPEN_VIDEO_ADJUST}));
}

// ---- Picture buttons ----

TEST(MenuButtonLayoutRule, ThePictureCentresOverTheCaptionAndTheWiderOfTheTwoMakesTheButton) {
    CtrlInfo r{};
    r.x = 100;
    r.y = 200;
    r.w = 140;
    // A box 140 wide at x 100 has its centre at 170, so a picture of 64 starts at 138. The box is
    // wider and sets the sides, 100 to 240. The picture ends half a caption height above the
    // caption: 200 - 64 - 8 = 128. The button ends below the caption, at 200 + 16.
    const MenuButtonLayout wide = LayOutMenuButton(r, 64, 64, 16);
    EXPECT_EQ(wide.bitmapX, 100 + 70 - 32);
    EXPECT_EQ(wide.bitmapY, 200 - 64 - 8);
    EXPECT_EQ(wide.left, 100);
    EXPECT_EQ(wide.right, 240);
    EXPECT_EQ(wide.top, wide.bitmapY);
    EXPECT_EQ(wide.bottom, 216);
    r.w = 40;
    // A box of 40 has its centre at 120, so the picture runs from 88 to 152. It is wider than the
    // box on both sides and now sets the button's edges.
    const MenuButtonLayout narrow = LayOutMenuButton(r, 64, 64, 16);
    EXPECT_EQ(narrow.left, narrow.bitmapX);
    EXPECT_EQ(narrow.right, narrow.bitmapX + 64);
    EXPECT_EQ(narrow.pressed, 0);
}

// The button sizes itself to the wider of its picture and its caption text,
// and a caption text wider than the picture moves it left by half the excess
// so that both stay centred: the record's box decides where the button is
// asked to go.
TEST_F(MenuTest, OnTheFrameBufferAPictureButtonCoversTheWiderOfCaptionAndPicture) {
    // The two cases pull in opposite directions: a wide box with a text expected to be narrower
    // than the picture, then a narrow box with a long text.
    struct Case {
        const char* name;
        int boxWidth;         // the record's w
        const char* caption;  // the button's text
    } cases[] = {
        {"caption box wider, short text", 140, "Log"},
        {"caption box narrower, long text", 40, "Search the recorder's log"},
    };
    constexpr int bw = 64;  // the maintenance pictures
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Width and caption are both put back at the end of each pass, so the cases do not mix.
        RecordEdit log("mainmenu", "log");
        log->w = c.boxWidth;
        CaptionOverride text("mainmenu", "log", c.caption);
        // The expected width is measured with the system font at index 1 instead of being written
        // down, so the test holds for whatever font is loaded. The former font is selected again
        // afterwards.
        LogFont* old = SelectFont(HDC_SCREEN, g_SysLogFont[1]);
        SIZE size{};
        GetTextExtentEx(HDC_SCREEN, c.caption, -1, &size, GetCurDispDev());
        SelectFont(HDC_SCREEN, old);
        const int textW = static_cast<int>(size.cx);
        RunModal([&] { return OpenMaintainMenu(Host()); }, [&](HWND dialog) {
            Pump();
            HWND button = GetDlgItem(dialog, IDC_MAINTAIN_LOG);
            ASSERT_TRUE(Exists(dialog, IDC_MAINTAIN_LOG));
            // Where the picture would start if centred on the box: for a box of 140 that is x +
            // 38, for a box of 40 it is x - 12.
            const int bitmapX = log->x + log->w / 2 - bw / 2;
            // The smaller of the two is asked for: x for the wide box, x - 12 for the narrow one.
            const int asked = log->x < bitmapX ? log->x : bitmapX;
            // Half of what the text has over the picture goes to the left. A text of 164 would
            // move the narrow case by 50, to x - 62; a text of 64 or less moves nothing.
            const int left = asked - std::max(0, textW - bw) / 2;
            Rect rc{};  // in the dialog's client area
            GetWindowRect(button, &rc);
            EXPECT_NEAR(rc.left, left, 1);
            EXPECT_NEAR(rc.right - rc.left, std::max(bw, textW), 1);
            // The same rule as in the layout test above: picture height plus half the font height
            // over the caption's y.
            EXPECT_NEAR(rc.top, log->y - bw - GetCurFontHeight() / 2, 1);
            // The picture shows in the button, not the dialog's background.
            int ox = 0, oy = 0;
            ClientToScreen(dialog, &ox, &oy);
            const int mid = ox + (rc.left + rc.right) / 2;
            // Compares a point on the button's middle line with one six pixels left of the button
            // at the same height. Equal colours would mean that the picture was not drawn.
            EXPECT_NE(Pixel(mid, oy + rc.top + 20), Pixel(ox + rc.left - 6, oy + rc.top + 20));
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
}

TEST_F(MenuTest, TheMaintenancePicturesLoadFromTheLayout) {
    for (const char* key : kMaintainMenuBitmapKeys) {
        // Zeroed for each key, so the sizes below can come only from this load and not from the
        // previous picture.
        Bitmap b{};
        EXPECT_EQ(GetBmpInfo("mainmenu", key, &b), 1) << key;
        // The frame buffer test above counts on this size in its own constant.
        EXPECT_EQ(b.w, 64u) << key;
        EXPECT_EQ(b.h, 64u) << key;
    }
}

// Gathers the records by key lists, one text and one hint for each button, and checks them without
// opening a menu.
TEST(MenuLayout, EveryRecordTheMenusLookUpIsThere) {
    std::vector<LayoutLookup> lookups = {{"mainmenu", "exit"}, {"mainmenu", "maintenance"}, {"netset", "hint"},
                                         {"systemmenu", "exit"}, {"systemmenu", "cameraedit"},
                                         {"systemmenu", "editpasswd"}, {"systemmenu", "editpasswd_hint"},
                                         {"mainmenu", "noavailablechan"}, {"mainmenu", "addipc_hint"}};
    // Static, so the characters the lookups point to outlive the loop that collects them.
    static const std::vector<std::string> keys = {
        "record", "search", "event_search", "alarm", "disk", "config", "maintenance", "mainhelp", "shutdown",
        "update", "log", "default", "configuration", "info"};
    static std::vector<std::string> hints;
    // A static vector keeps its contents if the test runs again in the same process; without
    // clearing, the hints would pile up.
    hints.clear();
    // All hints are built before the first c_str() is taken below. Adding to the vector later
    // could move its strings and leave the collected pointers dangling.
    for (const std::string& k : keys) hints.push_back(k + "_hint");
    for (size_t i = 0; i < keys.size(); ++i) {
        lookups.push_back({"mainmenu", keys[i].c_str()});
        lookups.push_back({"mainmenu", hints[i].c_str()});
    }
    static const std::vector<std::string> sys = {"display", "pictureset", "recordset", "netset", "alarmset",
                                                 "ptzset",  "232set",     "previewset", "exception", "userset"};
    static std::vector<std::string> sysHints;
    sysHints.clear();
    // Filled completely first, for the same reason as the main menu's hints.
    for (const std::string& k : sys) sysHints.push_back(k + "_hint");
    for (size_t i = 0; i < sys.size(); ++i) {
        lookups.push_back({"systemmenu", sys[i].c_str()});
        lookups.push_back({"systemmenu", sysHints[i].c_str()});
    }
    ExpectLayoutLookups(lookups);
}

}  // namespace
