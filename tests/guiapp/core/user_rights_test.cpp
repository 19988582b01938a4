// User rights: the check every guarded operation makes (result and
// permission hint) over users, rights words, channel masks and channels;
// the playback panel's channel question; the PTZ window told about a
// refusal; the login asked before a menu.
#include <cstring>
#include <string>
#include <vector>

#include "app_messages.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "hints.h"
#include "screen_harness.h"
#include "login_dialog.h"
#include "user_rights.h"

namespace {

// Feeds the rights code a user table, an IP channel mask and a device type from these globals and
// checks its answers and what it shows on the screen. The fixture puts the three Serve functions
// into the engine's table, so a test only changes a global and the next engine call returns it.
// CheckUserRight answers 0 or -1 and opens a box on a refusal, so a test arranges the answer to
// that box before it calls. HasChanRight answers 1 or 0 and opens nothing. The user on whose
// behalf they ask is set by SetCurUserLogin.
UserConfig g_users{};
uint32_t g_ipMask = 0;
int g_deviceType = 0;

int ServeUsers(UserConfig* users) {
    *users = g_users;
    return 0;
}
int ServeIpMask(uint32_t* mask) {
    *mask = g_ipMask;
    return 0;
}
int ServeDeviceType() { return g_deviceType; }

class UserRightsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The globals outlive a test, so they are cleared here; a table left by an earlier test
        // could otherwise grant rights.
        g_users = UserConfig{};
        g_ipMask = 0;
        g_deviceType = 0;
        // The harness puts the simulated engine back before each test.
        g_engineOps.GetUserConfig = ServeUsers;
        g_engineOps.GetIpChannelMask = ServeIpMask;
        g_engineOps.GetDeviceType = ServeDeviceType;
    }
    // Gives a reference into the served table, so a change shows in the next GetUserConfig.
    // Assigning a new UserConfig to g_users wipes what was set through it.
    static UserRow& Row(int index) { return g_users.rows[index]; }
};

constexpr uint64_t kAll = ~uint64_t{0};
// Channel 1 is the lowest bit and channel 64 the highest. The channel must lie within 1 to 64, as
// any other shift of a 64-bit value is undefined; that is why the cases for channels 0, 65 and 255
// use kAll or 0 instead.
constexpr uint64_t Bit(int channel) { return uint64_t{1} << (channel - 1); }

struct RightCase {
    const char* name;
    // Row index in the user table; 0 is the administrator, and one case uses an index past the
    // table.
    int user;
    uint32_t rights;     // the user's rights word
    int kind;            // the mask set, CHAN_RIGHT_NONE for none
    uint64_t mask;
    uint32_t right;      // asked for
    // 0 names no channel and asks whether the right holds on some channel.
    int channel;
    uint32_t ipInUse;    // IP channels in use (bit n - 1: IP channel n)
    // Not 0 makes the served device type 0x40A3, for which IP bits do not answer a question
    // without a channel.
    int urlModel;
    int result;
};

// The administrator skips the rights word, but a named channel is still looked up in the right's
// mask, if it has one. Another user needs the bit in the word first, then the channel's bit.
// Without a channel, one analog bit is enough, while an IP bit counts only if that IP channel is
// in use: Bit(18) is IP channel 2 after 16 analog ones, so 0x2 grants it and 0x1 does not. A named
// IP channel is granted with none in use. An empty mask without a channel refuses a user but not
// the administrator.
const RightCase kRightCases[] = {
    // The administrator: no rights word, any right without a channel.
    {"admin setparam", 0, 0, CHAN_RIGHT_NONE, 0, USER_RIGHT_LOCAL_SETPARAM, 0, 0, 0, 0},
    {"admin shutdown on a channel", 0, 0, CHAN_RIGHT_NONE, 0, USER_RIGHT_LOCAL_SHUTDOWN, 5, 0, 0, 0},
    {"admin a bit outside the table", 0, 0, CHAN_RIGHT_NONE, 0, 0x400, 0, 0, 0, 0},
    {"admin PTZ channel 3 without its bit", 0, 0, CHAN_RIGHT_LOCAL_PTZ, kAll & ~Bit(3), USER_RIGHT_LOCAL_PTZ, 3, 0, 0, -1},
    {"admin PTZ channel 3 with its bit", 0, 0, CHAN_RIGHT_LOCAL_PTZ, Bit(3), USER_RIGHT_LOCAL_PTZ, 3, 0, 0, 0},
    {"admin channel 48", 0, 0, CHAN_RIGHT_LOCAL_PLAYBACK, kAll, USER_RIGHT_LOCAL_PLAYBACK, 48, 0, 0, 0},
    {"admin channel 49", 0, 0, CHAN_RIGHT_LOCAL_PLAYBACK, kAll, USER_RIGHT_LOCAL_PLAYBACK, 49, 0, 0, 0},
    {"admin channel 64", 0, 0, CHAN_RIGHT_LOCAL_PLAYBACK, kAll, USER_RIGHT_LOCAL_PLAYBACK, 64, 0, 0, 0},
    {"admin channel 65 is past every mask", 0, 0, CHAN_RIGHT_LOCAL_PLAYBACK, kAll, USER_RIGHT_LOCAL_PLAYBACK, 65, 0, 0, -1},
    {"admin channel 255 from a layout byte", 0, 0, CHAN_RIGHT_LOCAL_PTZ, kAll, USER_RIGHT_LOCAL_PTZ, 255, 0, 0, -1},
    {"admin backup on channel 0 of an empty mask", 0, 0, CHAN_RIGHT_LOCAL_BACKUP, 0, USER_RIGHT_LOCAL_BACKUP, 0, 0, 0, 0},
    // A user: the rights word first.
    {"user without the right", 1, USER_RIGHT_LOCAL_RECORD, CHAN_RIGHT_LOCAL_PLAYBACK, kAll, USER_RIGHT_LOCAL_PLAYBACK, 0, 0, 0, -1},
    {"user without setparam", 1, 0, CHAN_RIGHT_NONE, 0, USER_RIGHT_LOCAL_SETPARAM, 0, 0, 0, -1},
    {"user with setparam", 1, USER_RIGHT_LOCAL_SETPARAM, CHAN_RIGHT_NONE, 0, USER_RIGHT_LOCAL_SETPARAM, 3, 0, 0, 0},
    // A channel right ticked on no channel grants it nowhere, for some
    // channel neither (its bit comes with every level).
    {"user playback, empty mask, no channel", 1, USER_RIGHT_LOCAL_PLAYBACK, CHAN_RIGHT_LOCAL_PLAYBACK, 0, USER_RIGHT_LOCAL_PLAYBACK, 0, 0, 0, -1},
    {"user record, empty mask, no channel", 1, USER_RIGHT_LOCAL_RECORD, CHAN_RIGHT_LOCAL_RECORD, 0, USER_RIGHT_LOCAL_RECORD, 0, 0, 0, -1},
    {"user log search: no mask to ask", 1, USER_RIGHT_LOCAL_READLOG, CHAN_RIGHT_NONE, 0, USER_RIGHT_LOCAL_READLOG, 0, 0, 0, 0},
    {"user playback, empty mask, channel 2", 1, USER_RIGHT_LOCAL_PLAYBACK, CHAN_RIGHT_LOCAL_PLAYBACK, 0, USER_RIGHT_LOCAL_PLAYBACK, 2, 0, 0, -1},
    {"user playback, an analog bit", 1, USER_RIGHT_LOCAL_PLAYBACK, CHAN_RIGHT_LOCAL_PLAYBACK, Bit(16), USER_RIGHT_LOCAL_PLAYBACK, 0, 0, 0, 0},
    {"user playback, IP bits only, IP channel in use", 1, USER_RIGHT_LOCAL_PLAYBACK, CHAN_RIGHT_LOCAL_PLAYBACK, Bit(18), USER_RIGHT_LOCAL_PLAYBACK, 0, 0x2, 0, 0},
    {"user playback, IP bits only, URL model", 1, USER_RIGHT_LOCAL_PLAYBACK, CHAN_RIGHT_LOCAL_PLAYBACK, Bit(18), USER_RIGHT_LOCAL_PLAYBACK, 0, 0x2, 1, -1},
    {"user playback, IP bits only, channel not in use", 1, USER_RIGHT_LOCAL_PLAYBACK, CHAN_RIGHT_LOCAL_PLAYBACK, Bit(18), USER_RIGHT_LOCAL_PLAYBACK, 0, 0x1, 0, -1},
    {"user playback, IP channel 17 asked", 1, USER_RIGHT_LOCAL_PLAYBACK, CHAN_RIGHT_LOCAL_PLAYBACK, Bit(17), USER_RIGHT_LOCAL_PLAYBACK, 17, 0, 0, 0},
    {"user playback, channel 48", 1, USER_RIGHT_LOCAL_PLAYBACK, CHAN_RIGHT_LOCAL_PLAYBACK, Bit(48), USER_RIGHT_LOCAL_PLAYBACK, 48, 0, 0, 0},
    {"user playback, channel 49", 1, USER_RIGHT_LOCAL_PLAYBACK, CHAN_RIGHT_LOCAL_PLAYBACK, Bit(49), USER_RIGHT_LOCAL_PLAYBACK, 49, 0, 0, 0},
    {"user playback, channel 65", 1, USER_RIGHT_LOCAL_PLAYBACK, CHAN_RIGHT_LOCAL_PLAYBACK, kAll, USER_RIGHT_LOCAL_PLAYBACK, 65, 0, 0, -1},
    {"user the other mask's bit", 1, USER_RIGHT_LOCAL_PTZ, CHAN_RIGHT_REMOTE_PTZ, kAll, USER_RIGHT_LOCAL_PTZ, 4, 0, 0, -1},
    {"a user row outside the table", 40, ~0u, CHAN_RIGHT_NONE, 0, USER_RIGHT_LOCAL_SETPARAM, 0, 0, 0, -1},
};

TEST_F(UserRightsTest, CheckTable) {
    for (const RightCase& c : kRightCases) {
        SCOPED_TRACE(c.name);
        g_users = UserConfig{};
        // The user outside the table has no row to fill, so his rights go to row 1. With all bits
        // set there, a refusal can come only from the index and not from missing rights.
        const int row = c.user < USER_COUNT ? c.user : 1;
        Row(row).rights = c.rights;
        if (c.kind != CHAN_RIGHT_NONE) Row(row).chanMask[c.kind] = c.mask;
        g_ipMask = c.ipInUse;
        g_deviceType = c.urlModel ? 0x40A3 : 0;
        SetCurUserLogin(c.user, 1);
        // The list of boxes grows over the whole loop, so a case is judged by the difference: one
        // more after a refusal, none after a grant.
        const size_t before = Boxes().size();
        // Arranged before the call, because the box opens inside CheckUserRight. A granted case
        // arranges nothing, as no box would use up the answer.
        if (c.result != 0) AnswerNextBox(IDOK);
        EXPECT_EQ(CheckUserRight(Host(), c.right, c.channel), c.result);
        ASSERT_EQ(Boxes().size(), before + (c.result != 0 ? 1 : 0));
        if (c.result != 0) {
            EXPECT_EQ(Boxes().back().text, Caption("userset", "permission"));
        }
    }
}

// The bits collected in seen must not overlap, otherwise a lookup by bit could find the wrong row.
// The lookup has to return the table's own row, so addresses are compared.
TEST_F(UserRightsTest, TheTableNamesEveryBitOnceWithItsMask) {
    uint32_t seen = 0;
    for (const UserRightInfo& info : UserRightTable) {
        EXPECT_EQ(seen & info.bit, 0u) << info.key;
        seen |= info.bit;
        EXPECT_EQ(FindUserRight(info.bit), &info);
        if (info.maskKind != CHAN_RIGHT_NONE) {
            // The link runs both ways: a row names its mask, and kUserChannelMaskRights leads from
            // that mask back to the row's bit. A change to one table must be made in the other.
            EXPECT_EQ(kUserChannelMaskRights[info.maskKind], info.bit) << info.key;
        }
    }
    // No row has this bit, although CheckUserRight grants it to the administrator, who is not
    // checked against the table.
    EXPECT_EQ(FindUserRight(0x400), nullptr);
    EXPECT_EQ(FindUserRight(USER_RIGHT_LOCAL_BACKUP)->maskKind, CHAN_RIGHT_LOCAL_BACKUP);
    EXPECT_STREQ(FindUserRight(USER_RIGHT_REMOTE_SERIAL)->key, "remote232");
}

// This question differs from CheckUserRight. The administrator gets channels 1 to 48 whatever the
// mask holds, and 0 and 49 are refused even with a full mask. Another user is judged by the mask
// alone: channel 5 is granted with an empty rights word, and channel 6 is refused although the
// word has the right. For a right that has no mask, the administrator gets 1 and the user 0.
TEST_F(UserRightsTest, ChannelRightsOfThePlaybackPanel) {
    struct Case {
        const char* name;
        int user;
        uint32_t rights;
        uint64_t playbackMask;
        uint32_t right;
        int channel;
        int result;
    } cases[] = {
        {"admin channel 1", 0, 0, 0, USER_RIGHT_LOCAL_PLAYBACK, 1, 1},
        {"admin channel 48", 0, 0, 0, USER_RIGHT_LOCAL_PLAYBACK, 48, 1},
        {"admin channel 49", 0, 0, kAll, USER_RIGHT_LOCAL_PLAYBACK, 49, 0},
        {"admin channel 0", 0, 0, kAll, USER_RIGHT_LOCAL_PLAYBACK, 0, 0},
        {"admin a right without mask", 0, 0, 0, USER_RIGHT_LOCAL_SETPARAM, 3, 1},
        {"user with the bit", 2, 0, Bit(48), USER_RIGHT_LOCAL_PLAYBACK, 48, 1},
        {"user with the bit, right not in the word", 2, 0, Bit(5), USER_RIGHT_LOCAL_PLAYBACK, 5, 1},
        {"user without the bit", 2, USER_RIGHT_LOCAL_PLAYBACK, Bit(5), USER_RIGHT_LOCAL_PLAYBACK, 6, 0},
        {"user a right without mask", 2, USER_RIGHT_LOCAL_SETPARAM, kAll, USER_RIGHT_LOCAL_SETPARAM, 1, 0},
    };
    for (const Case& c : cases) {
        g_users = UserConfig{};
        Row(c.user).rights = c.rights;
        Row(c.user).chanMask[CHAN_RIGHT_LOCAL_PLAYBACK] = c.playbackMask;
        SetCurUserLogin(c.user, 1);
        EXPECT_EQ(HasChanRight(c.right, c.channel), c.result) << c.name;
    }
    EXPECT_TRUE(Boxes().empty()) << "the panel's question shows nothing";
    EXPECT_EQ(IsAdminUser(0), 1);
    EXPECT_EQ(IsAdminUser(1), 0);
    EXPECT_EQ(IpChansInRights(), 1);
    // The type served so far was 0. The changed type must take effect at once, without a new login
    // or set-up.
    g_deviceType = 0x40E0;
    EXPECT_EQ(IpChansInRights(), 0);
}

// A refusal is announced to the PTZ window in two steps, one message before the box and one after
// it, so that window can tell how long the box stands. Neither is sent while the PTZ menu is open
// or outside the PTZ screen.
TEST_F(UserRightsTest, ARefusalOverThePtzScreenTellsThePtzWindowAroundTheBox) {
    HWND ptz = OpenRecordingWindow({0, 0, 200, 100}, "ptz");
    ASSERT_NE(ptz, HWND_INVALID);
    SetPtzCtrlWindow(ptz);
    SetScreenMode(SCREEN_MODE_PTZ);
    // The user table is still empty from the set-up, so the check refuses in all three cases and a
    // box opens.
    SetCurUserLogin(1, 1);  // a user without rights
    const std::vector<int> around = {MSG_PTZ_HINT_BEGIN, MSG_PTZ_HINT_END};
    struct Case {
        const char* name;
        int mode, menuOpen;
        std::vector<int> whileOpen, after;  // what the PTZ window got, in order
    } cases[] = {
        {"PTZ screen", SCREEN_MODE_PTZ, 0, {MSG_PTZ_HINT_BEGIN}, around},
        {"PTZ menu open", SCREEN_MODE_PTZ, 1, {}, {}},
        {"live view", SCREEN_MODE_LIVE, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreenMode(c.mode);
        SetPtzMenuOpen(c.menuOpen);
        // The window keeps its messages from case to case, so only those after this position
        // belong to the current one.
        const size_t before = Received(ptz).size();
        std::vector<int> whileOpen;
        // This runs while the box is still open. The hint flag must be 1 then in all three cases,
        // also in those that send no message, and the messages so far may include the first of the
        // pair but not the second.
        AnswerNextBox(IDOK, [&](HWND) {
            EXPECT_EQ(GetPtzHintFlag(), 1);
            const std::vector<int> got = Received(ptz);
            whileOpen.assign(got.begin() + static_cast<long>(before), got.end());
        });
        EXPECT_EQ(CheckUserRight(Host(), USER_RIGHT_LOCAL_PTZ, 2), -1);
        // Lets messages still waiting reach the window before the final list is taken.
        Pump();
        const std::vector<int> got = Received(ptz);
        EXPECT_EQ(whileOpen, c.whileOpen);
        EXPECT_EQ(std::vector<int>(got.begin() + static_cast<long>(before), got.end()), c.after);
        EXPECT_EQ(GetPtzHintFlag(), 0);
    }
}

// A login is asked for if either setting is on. The result is 1 when the menu may open and 0 when
// the user cancels. On success the screen goes from PTZ to live view, even if no login was needed;
// after a cancel it stays on PTZ.
TEST_F(UserRightsTest, LoginBeforeAMenu) {
    struct Case {
        const char* name;
        int required, opPassword;
        bool loginAccepted;  // else the user cancels the login dialog
        int result;
        int mode;  // afterwards
    } cases[] = {
        {"not required", 0, 0, false, 1, SCREEN_MODE_LIVE},
        {"required, granted", 1, 0, true, 1, SCREEN_MODE_LIVE},
        {"required, refused", 1, 0, false, 0, SCREEN_MODE_PTZ},
        {"operation password, granted", 0, 1, true, 1, SCREEN_MODE_LIVE},
        {"operation password, refused", 0, 1, false, 0, SCREEN_MODE_PTZ},
    };
    std::strcpy(Row(0).name, "admin");  // the login dialog lists named users only
    // Any name and password are accepted, so the outcome depends only on the button pressed. The
    // plus sign turns the lambda into a plain function pointer.
    EngineOverride accept(&EngineOps::Login, +[](const char*, const char*, int, int, int, int* id, int) {
        *id = 1;
        return 0;
    });
    for (const Case& c : cases) {
        SetLoginRequired(c.required);
        GetDeviceConfig()->opPassword = static_cast<uint32_t>(c.opPassword);
        SetScreenMode(SCREEN_MODE_PTZ);
        // The handler is set up only where a dialog is expected, since in the first case nothing
        // would open to use it.
        if (c.required || c.opPassword)
            OnNextDialog([&](HWND login) { ClickControl(login, c.loginAccepted ? IDC_LOGIN_OK : IDCANCEL); });
        EXPECT_EQ(RequireLogin(Host()), c.result) << c.name;
        EXPECT_EQ(GetScreenMode(), c.mode) << c.name;
    }
}

}  // namespace
