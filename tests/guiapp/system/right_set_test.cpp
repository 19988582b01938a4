// The rights dialog and the channel chooser over the cached user table:
// ticks on both pages, cancel back to the last apply, the URL-camera rows,
// and the masks the chooser stores (playback covering backup, offline IP
// PTZ bits kept, analog counts near and past the mask's 64 bits).
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "channel_grid.h"
#include "control.h"
#include "control_propsheet.h"
#include "engine_fixture.h"
#include "font/text_run_seam.h"
#include "layout_buttons.h"
#include "gui_state.h"
#include "right_set_dialog.h"
#include "screen_harness.h"
#include "shared_screen_state.h"
#include "user_rights.h"
#include "user_table.h"

namespace {

// These tests drive the rights dialog and the channel chooser through real window messages and
// then read the edited user's row in the cached table. The engine's answers are faked: the
// functions below read g_analog and g_ipMask on each call, so a test can change either one after
// installing its override. SetUp puts both back, so no test inherits another's channel counts.
int g_analog = 16;
uint32_t g_ipMask = 0;
int ServeAbility(DeviceAbility* a) {
    // The count travels as one byte, so a test can ask for at most 255 analog channels; the 200
    // used below still fits.
    a->analogChanCount = static_cast<uint8_t>(g_analog);
    a->alarmInCount = 16;
    a->alarmOutCount = 4;
    return 0;
}
int ServeIpMask(uint32_t* mask) {
    *mask = g_ipMask;
    return 0;
}
int Offline(int) { return 0; }

class RightSetTest : public ScreenTest {
protected:
    // The engine gets the users before RefreshUserConfig, because the tests read the table through
    // GetUserConfig. The row chosen by SetEditUser is the one Row() returns, and it starts with
    // the log right alone, so any other bit seen later came from a test's ticks.
    void SetUp() override {
        ScreenTest::SetUp();
        g_analog = 16;
        g_ipMask = 0;
        UserConfig users{};
        std::strcpy(users.rows[0].name, "admin");
        std::strcpy(users.rows[1].name, "alice");
        users.rows[1].rights = USER_RIGHT_LOCAL_READLOG;
        EngineSetUserConfig(0, &users);
        RefreshUserConfig();
        SetCurUserLogin(0, 1);
        SetEditUser(USER_EDIT_EDIT, 1);
    }
    // A reference into the table itself: a test that writes through it prepares the masks the
    // dialogs work on, without a store to the engine.
    static UserRow& Row() { return GetUserConfig()->rows[1]; }
    // The boxes and buttons of a tab are children of its page, not of the dialog, so tests need
    // the page's handle before GetDlgItem can find them.
    static HWND Page(HWND dialog, int index) {
        return reinterpret_cast<HWND>(SendMessage(GetDlgItem(dialog, IDC_RIGHTS_SHEET), PSM_GETPAGE, index, 0));
    }
    // BM_SETCHECK changes the box but notifies nobody, so the command a click would send follows
    // by hand. Without it the page's handler would not run, and the state that depends on it, such
    // as the Apply button, would stay as it was.
    static void Tick(HWND page, int id, int state) {
        SendMessage(GetDlgItem(page, id), BM_SETCHECK, state, 0);
        SendMessage(page, MSG_COMMAND, id, 0);
    }
    void WithRights(const std::function<void(HWND)>& steps) {
        RunModal([&] { return OpenRightSetDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            // Steps may have closed the dialog already. If not, it is closed here, since a modal
            // dialog left open would keep RunModal from returning.
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    // The chooser of kind over a row whose masks are all set; steps tick boxes.
    void WithChooser(int kind, const std::function<void(HWND)>& steps) {
        // The kind has to be set before the dialog opens, because OpenChanRightDialog takes only
        // the parent window.
        SetChanRightKind(kind);
        RunModal([&] { return OpenChanRightDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
};

TEST_F(RightSetTest, TicksOfBothPagesReachTheRowAndCancelRestoresTheLastApply) {
    WithRights([&](HWND dialog) {
        HWND local = Page(dialog, 0);
        HWND remote = Page(dialog, 1);
        EXPECT_EQ(SendMessage(GetDlgItem(local, IDC_RIGHTS_LOCAL_FIRST), BM_GETCHECK, 0, 0), 1) << "log search held";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(local, IDC_RIGHTS_APPLY)));
        Tick(local, IDC_RIGHTS_LOCAL_FIRST + 1, 1);  // parameter settings
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(local, IDC_RIGHTS_APPLY)));
        ClickControl(local, IDC_RIGHTS_APPLY);
        EXPECT_EQ(Row().rights, USER_RIGHT_LOCAL_READLOG | USER_RIGHT_LOCAL_SETPARAM);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(local, IDC_RIGHTS_APPLY)));
        Tick(local, IDC_RIGHTS_LOCAL_FIRST + 4, 1);   // shutdown
        SendMessage(GetDlgItem(dialog, IDC_RIGHTS_SHEET), PSM_SETACTIVEINDEX, 1, 0);
        Pump();
        Tick(remote, IDC_RIGHTS_REMOTE_FIRST + 8, 1);  // remote shutdown
        SendMessage(GetDlgItem(dialog, IDC_RIGHTS_SHEET), PSM_SETACTIVEINDEX, 0, 0);
        Pump();
        // The two shutdown ticks are in the row although Apply was not clicked again. Cancel
        // therefore can't just close; it has to put back the rights of the last apply, which the
        // check after the dialog proves.
        EXPECT_EQ(Row().rights, USER_RIGHT_LOCAL_READLOG | USER_RIGHT_LOCAL_SETPARAM | USER_RIGHT_LOCAL_SHUTDOWN |
                                    USER_RIGHT_REMOTE_SHUTDOWN);
        ClickControl(local, IDCANCEL);
        EXPECT_FALSE(IsWindow(dialog));
    });
    EXPECT_EQ(Row().rights, USER_RIGHT_LOCAL_READLOG | USER_RIGHT_LOCAL_SETPARAM);
}

TEST_F(RightSetTest, WithoutAUsableChannelTheChannelTabIsHidden) {
    // The unary plus turns the lambda into a plain function pointer.
    EngineOverride none(&EngineOps::IsAnalogChannelEnabled, +[](int) { return 0; });
    WithRights([&](HWND dialog) {
        EXPECT_EQ(SendMessage(GetDlgItem(dialog, IDC_RIGHTS_SHEET), PSM_SHOWPAGE, 2, 0), -1);
    });
}

TEST_F(RightSetTest, TheChooserStoresTheTickedChannels) {
    EngineOverride ability(&EngineOps::GetAbility, ServeAbility);
    // All bits start set, so a cleared bit can only come from a store.
    for (uint64_t& m : Row().chanMask) m = ~uint64_t{0};
    // Local backup of channel 3 only: playback keeps channel 3 too.
    WithChooser(CHAN_RIGHT_LOCAL_BACKUP, [&](HWND dialog) {
        // Only the boxes change here and no command is sent; OK reads their state when it stores.
        for (int c = 1; c <= 16; ++c) SendMessage(GetDlgItem(dialog, ChanBoxId(c)), BM_SETCHECK, c == 3, 0);
        ClickControl(dialog, IDC_RIGHTS_OK);
    });
    // Channel c is bit c - 1, so channel 3 alone gives 0x4. The mask 0xFFFF limits the check to
    // the 16 analog channels.
    EXPECT_EQ(Row().chanMask[CHAN_RIGHT_LOCAL_BACKUP] & 0xFFFF, 0x4u);
    WithChooser(CHAN_RIGHT_LOCAL_PLAYBACK, [&](HWND dialog) {
        // Every playback box is cleared, yet the stored mask keeps 0x4, because the backup mask
        // saved just before still holds channel 3.
        for (int c = 1; c <= 16; ++c) SendMessage(GetDlgItem(dialog, ChanBoxId(c)), BM_SETCHECK, 0, 0);
        ClickControl(dialog, IDC_RIGHTS_OK);
    });
    EXPECT_EQ(Row().chanMask[CHAN_RIGHT_LOCAL_PLAYBACK] & 0xFFFF, 0x4u) << "playback covers backup";
    // Unticking a channel unticks "all".
    WithChooser(CHAN_RIGHT_REMOTE_PREVIEW, [&](HWND dialog) {
        EXPECT_EQ(SendMessage(GetDlgItem(dialog, IDC_CHAN_ALL_ANALOG), BM_GETCHECK, 0, 0), 1);
        Tick(dialog, ChanBoxId(16), 0);
        EXPECT_EQ(SendMessage(GetDlgItem(dialog, IDC_CHAN_ALL_ANALOG), BM_GETCHECK, 0, 0), 0);
        ClickControl(dialog, IDCANCEL);
    });
    EXPECT_EQ(Row().chanMask[CHAN_RIGHT_REMOTE_PREVIEW], ~uint64_t{0}) << "cancel stores nothing";
}

TEST_F(RightSetTest, OfflineIpChannelsKeepTheirPtzBitsAndNoBitPast63IsTouched) {
    EngineOverride ability(&EngineOps::GetAbility, ServeAbility);
    EngineOverride ip(&EngineOps::GetIpChannelMask, ServeIpMask);
    EngineOverride offline(&EngineOps::IsIpChannelOnline, Offline);
    g_ipMask = 0x3;
    UserRow& row = Row();
    // No box ticked at all: online-or-not decides for the PTZ kinds.
    for (int kind : {int{CHAN_RIGHT_LOCAL_PTZ}, int{CHAN_RIGHT_LOCAL_RECORD}}) {
        // The mask starts at zero, so PTZ bits found afterwards were set by the store itself and
        // are not left over from before.
        row.chanMask[kind] = 0;
        SetChanRightKind(kind);
        EXPECT_EQ(StoreChanRightMask(HWND_INVALID, kind == CHAN_RIGHT_LOCAL_PTZ ? USER_RIGHT_LOCAL_PTZ
                                                                                : USER_RIGHT_LOCAL_RECORD), 0);
        // IP channels follow the analog ones: with 16 analog channels, IP channels 1 and 2 are
        // bits 16 and 17.
        const uint64_t ipBits = (row.chanMask[kind] >> 16) & 0x3;
        EXPECT_EQ(ipBits, kind == CHAN_RIGHT_LOCAL_PTZ ? 0x3u : 0x0u) << kind;
        EXPECT_EQ(row.chanMask[kind] & 0xFFFF, 0u);
    }
    // 60 and 200 analog channels: the walk stops at bit 63.
    for (int analog : {60, 200}) {
        // With 60 analog channels only bits 60 to 63 remain for the 32 IP channels; with 200 the
        // analog channels alone pass the end. Shifting a 64-bit value by 64 or more is undefined,
        // so the walk has to end at bit 63.
        g_analog = analog;
        g_ipMask = 0xFFFFFFFF;
        EXPECT_EQ(StoreChanRightMask(HWND_INVALID, USER_RIGHT_REMOTE_RECORD), 0);
        EXPECT_EQ(row.chanMask[CHAN_RIGHT_REMOTE_RECORD], 0u) << analog;
    }
    EXPECT_EQ(StoreChanRightMask(HWND_INVALID, 0x40), -1) << "a bit without a mask";
}

TEST_F(RightSetTest, AChooserOverSixtyAnalogChannelsStaysInsideTheMask) {
    EngineOverride ability(&EngineOps::GetAbility, ServeAbility);
    EngineOverride ip(&EngineOps::GetIpChannelMask, ServeIpMask);
    g_analog = 60;
    g_ipMask = 0xFFFFFFFF;
    // Starting from zero shows that the bits checked below come from the ticked boxes.
    Row().chanMask[CHAN_RIGHT_REMOTE_RECORD] = 0;
    WithChooser(CHAN_RIGHT_REMOTE_RECORD, [&](HWND dialog) {
        Tick(dialog, IDC_CHAN_ALL_ANALOG, 1);
        Tick(dialog, IDC_CHAN_ALL_IP, 1);
        ClickControl(dialog, IDC_RIGHTS_OK);
        EXPECT_FALSE(IsWindow(dialog));
    });
    // The grid's 48 boxes are ticked by "all"; the analog channels 49..60
    // and IP channels 1..4 (bits 60..63) have no box and are cleared, and
    // nothing is written past bit 63.
    EXPECT_EQ(Row().chanMask[CHAN_RIGHT_REMOTE_RECORD], uint64_t{0xFFFFFFFFFFFF});
}

TEST_F(RightSetTest, TheChooserAsksForTheCameraRight) {
    SetCurUserLogin(1, 2);
    for (uint64_t& m : Row().chanMask) m = ~uint64_t{0};
    WithChooser(CHAN_RIGHT_REMOTE_PREVIEW, [&](HWND dialog) {
        Tick(dialog, ChanBoxId(1), 0);
        // The answer is queued before the click, since the message box opens while the click is
        // still being handled.
        AnswerNextBox(IDOK);
        ClickControl(dialog, IDC_RIGHTS_OK);
        // The refused OK leaves the chooser open, and WithChooser then closes it. Channel 1 was
        // unticked, so a full mask afterwards shows that neither step stored anything.
        EXPECT_TRUE(IsWindow(dialog));
    });
    EXPECT_EQ(Boxes().back().text, Caption("userset", "permission"));
    EXPECT_EQ(Row().chanMask[CHAN_RIGHT_REMOTE_PREVIEW], ~uint64_t{0});
}

TEST_F(RightSetTest, LayoutLookups) {
    ExpectLayoutLookups({{"rightset", "local"}, {"rightset", "remote"}, {"rightset", "channel"}, {"rightset", "chantitle"},
                         {"rightset", "localreadlog"}, {"rightset", "localsetparam"}, {"rightset", "localcamera"},
                         {"rightset", "localadvance"}, {"rightset", "localshutdown"}, {"rightset", "remotereadlog"},
                         {"rightset", "remotesetparam"}, {"rightset", "remotecamera"}, {"rightset", "remote232"},
                         {"rightset", "remoteout"}, {"rightset", "communication"}, {"rightset", "remotealarm"},
                         {"rightset", "remoteadvance"}, {"rightset", "remoteshutdown"},
                         {"rightset", "remoteprevchannel"}, {"rightset", "localrecordchannel"},
                         {"rightset", "remoterecordchannel"}, {"rightset", "localplaychannel"},
                         {"rightset", "remoteplaychannel"}, {"rightset", "localptzctrlchannel"},
                         {"rightset", "remoteptzctrlchannel"}, {"rightset", "localbackupchannel"},
                         {"pictureset", "set"}, {"netset", "hint"}, {"commons", "apply"}});
}

struct ChooserRun {
    HWND hwnd;
    Rect box;
    std::string text;
};
// Global because the observer's signature has no room for a context argument.
std::vector<ChooserRun> g_chooserRuns;

void KeepChooserRun(HWND hwnd, const Rect& box, const char* text, int len) {
    // The text is copied, so a run doesn't depend on the caller's buffer after the call. A
    // negative length is raised to 0, as the cast to size_t would otherwise make it huge.
    g_chooserRuns.push_back({hwnd, box, std::string(text, static_cast<size_t>(std::max(len, 0)))});
}

// The channel chooser's title names the right in the language's own order
// (two captions set side by side read "Sauvegarde locale Canaux"), and its
// "all" label keeps a label's gap from the first channel's number, also
// where the word is wider than English's ("Tous" ran into the "1").
TEST_F(RightSetTest, TheChooserTitleNamesItsRightAndItsAllLabelClearsTheNumbers) {
    const struct {
        int language;       // caption index
        const char* title;  // in the language's charset
    } cases[] = {
        {0, "Channels: Local backup"},
        {6, "Canaux : Sauvegarde locale"},
        {10, "Kan\xe4le: Lokale Sicherung"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the chooser opens, so that its title and labels are built in this language.
        InterfaceLanguageScope language(c.language);
        WithChooser(CHAN_RIGHT_KIND_COUNT - 1, [&](HWND dialog) {
            EXPECT_STREQ(GetWindowCaption(dialog), c.title);
            // Runs are cleared and the observer installed just before a full repaint, then removed
            // after Pump, so the list holds what that repaint drew. With the observer off the
            // vector no longer grows, which keeps the pointers taken below valid.
            g_chooserRuns.clear();
            g_textRunObserver = KeepChooserRun;
            InvalidateRect(dialog, nullptr, TRUE);
            Pump();
            g_textRunObserver = nullptr;
            const std::string all = Caption("searchrecord", "all_static");
            const ChooserRun* allRun = nullptr;
            const ChooserRun* first = nullptr;
            for (const ChooserRun& r : g_chooserRuns) {
                // Text drawn by child controls is skipped, so both boxes compared below belong to
                // the same window. The first match wins, and "1" has to match whole, so "10"
                // doesn't count.
                if (r.hwnd != dialog) continue;
                if (!allRun && r.text == all) allRun = &r;
                if (!first && r.text == "1") first = &r;
            }
            ASSERT_NE(allRun, nullptr);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(allRun->box.top, first->box.top) << "one line";
            // A distance of exactly LABEL_FIELD_GAP still passes.
            EXPECT_LE(allRun->box.right + LABEL_FIELD_GAP, first->box.left) << all << " runs into the 1";
        });
    }
}

}  // namespace
