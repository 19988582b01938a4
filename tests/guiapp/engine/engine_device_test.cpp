// The simulated engine's device-wide records and operations, and its test
// seam.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine_fixture.h"
#include "app_startup.h"
#include "gui_engine.h"

namespace {

// Calls the simulated engine's device-wide operations directly and checks their answers:
// abilities, device and network settings, the user store with its logins, and the override and
// call log that tests hook in with. Many tests take the same path: a record is zeroed or filled
// with a marker byte, passed to a Set or Get call, and read back into a second record, so that
// leftovers cannot pass for an answer. Logins and the user configuration share one store, so what
// is written through one call decides what the other answers. Each test counts on starting from
// the engine's defaults.
class EngineDevice : public EngineStateTest {};

TEST_F(EngineDevice, AbilityWritesOnlyItsThreeValues) {
    DeviceAbility ability;
    // A marker in every byte tells a field the engine leaves alone from one it sets to zero;
    // firstChannel gets a value of its own for the same reason.
    std::memset(&ability, 0xAB, sizeof ability);
    ability.firstChannel = 7;
    EXPECT_EQ(EngineGetAbility(&ability), 0);
    EXPECT_EQ(ability.alarmInCount, 16);
    EXPECT_EQ(ability.alarmOutCount, 4);
    EXPECT_EQ(ability.analogChanCount, 16);
    EXPECT_EQ(ability.firstChannel, 7);
    // The serial number goes only into a record whose start is still empty. Here reserved0 already
    // begins with 0xAB, so it has to stay; the zeroed record below receives the text.
    EXPECT_EQ(ability.reserved0[0], 0xAB);
    EXPECT_EQ(ability.chanCapacity, 0xAB);

    // A record never filled gets the recorder's serial number at its start.
    DeviceAbility fresh{};
    EngineGetAbility(&fresh);
    EXPECT_STREQ(reinterpret_cast<const char*>(fresh.reserved0), "SV1600-0000-0001");
}

TEST_F(EngineDevice, DeviceConfigDefaultsAndLanguageThree) {
    DeviceConfig config{};
    EXPECT_EQ(EngineGetDeviceConfig(&config), 0);
    EXPECT_EQ(config.language, 1u);
    EXPECT_STREQ(config.deviceName, "Ostrovel");
    EXPECT_EQ(config.deviceNo, 255u);
    // The values the interface runs with where the record holds none.
    EXPECT_EQ(config.display[1].videoStandard, VIDEO_STANDARD_PAL);
    // The helper gives a pointer into the record itself: the same call is used further down to
    // write the mode of output 3 before the record is stored.
    EXPECT_EQ(DeviceConfigOutputRow(&config, 3)->mode, 3);
    EXPECT_EQ(config.mouseScale, 3);
    EXPECT_EQ(config.mouseThreshold, 5);
    EXPECT_EQ(config.display[1].brightness, 5) << "the menus at the middle brightness";

    // Language 3 is the one value in this record that does not come back as it was written: the
    // read below expects 20.
    config.language = 3;
    // A stored 0 must stay 0, although the same field reads 5 from a record that was never
    // written. The mouse threshold below follows the same rule, so the defaults may fill in only
    // for a missing record, not for every zero.
    config.display[1].brightness = 0;  // the darkest step, chosen
    config.deviceNo = 9;
    std::strcpy(config.deviceName, "Gate");
    config.display[1].videoStandard = VIDEO_STANDARD_NTSC;
    DeviceConfigOutputRow(&config, 3)->mode = 13;
    config.mouseScale = 1;
    config.mouseThreshold = 0;
    EXPECT_EQ(EngineSetDeviceConfig(0, &config), 0);
    DeviceConfig back{};
    EngineGetDeviceConfig(&back);
    EXPECT_EQ(back.language, 20u);
    EXPECT_EQ(back.deviceNo, 9u);
    EXPECT_STREQ(back.deviceName, "Gate");
    EXPECT_EQ(back.display[1].videoStandard, VIDEO_STANDARD_NTSC) << "a stored value is kept";
    EXPECT_EQ(DeviceConfigOutputRow(&back, 3)->mode, 13);
    EXPECT_EQ(back.mouseScale, 1);
    EXPECT_EQ(back.mouseThreshold, 0);
    EXPECT_EQ(back.display[1].brightness, 0);
}

TEST_F(EngineDevice, DefaultAdministratorIsSeededIntoAnEmptyStore) {
    UserConfig users{};
    EXPECT_EQ(EngineGetUserConfig(&users), 0);
    const UserRow& admin = users.rows[0];
    EXPECT_STREQ(admin.name, "admin");
    EXPECT_STREQ(admin.password, "80716");
    for (uint8_t b : admin.reserved1) EXPECT_EQ(b, 0xFF);
    // Masks of record, playback, PTZ and 0x100 are full; the others empty.
    const uint64_t all = ~uint64_t{0};
    // Kinds 1, 3, 5 and 7 carry all 64 bits and kinds 0, 2, 4 and 6 carry none, so an order of
    // masks shifted by one place fails at every index.
    const uint64_t expected[8] = {0, all, 0, all, 0, all, 0, all};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(admin.chanMask[i], expected[i]) << "mask " << i;
    EXPECT_EQ(admin.level, USER_LEVEL_HIGH);
    // An empty name marks a row without a user, so the row after the administrator must be unused.
    EXPECT_EQ(users.rows[1].name[0], '\0');
}

TEST_F(EngineDevice, ChangedPasswordSurvivesRereads) {
    UserConfig users{};
    EngineGetUserConfig(&users);
    std::strcpy(users.rows[0].password, "new-secret");
    std::strcpy(users.rows[1].name, "guard");
    std::strcpy(users.rows[1].password, "1234");
    EXPECT_EQ(EngineSetUserConfig(0, &users), 0);

    UserConfig back{};
    EngineGetUserConfig(&back);
    // The second read is deliberate repetition: seeding that ran again on a store already in use
    // would put the default password back over the changed one.
    EngineGetUserConfig(&back);
    EXPECT_STREQ(back.rows[0].name, "admin");
    EXPECT_STREQ(back.rows[0].password, "new-secret");
    EXPECT_STREQ(back.rows[1].name, "guard");

    int loginId = 0;
    EXPECT_EQ(EngineLogin("admin", "80716", 0, 0, 0, &loginId, 0), ENGINE_LOGIN_BAD_PASSWORD);
    EXPECT_EQ(EngineLogin("admin", "new-secret", 0, 0, 0, &loginId, 0), 0);
    EXPECT_NE(loginId, 0);
}

// Row 0 cleared while another user stays: the store is not empty, so the
// default administrator is not brought back, by a read nor by a login.
TEST_F(EngineDevice, ClearingRowZeroBesideOtherUsersDoesNotBringTheDefaultBack) {
    UserConfig users{};
    EngineGetUserConfig(&users);
    std::memset(&users.rows[0], 0, sizeof users.rows[0]);
    // The remaining user sits in row 3 with rows 0 to 2 empty, so whether the store is empty
    // cannot be judged from the first row or by stopping at the first gap.
    std::strcpy(users.rows[3].name, "guard");
    std::strcpy(users.rows[3].password, "1234");
    EXPECT_EQ(EngineSetUserConfig(0, &users), 0);

    int loginId = 0;
    // This login comes before any read of the changed store and the same one below comes after a
    // read, so seeding by either operation would show.
    EXPECT_EQ(EngineLogin("admin", "80716", 0, 0, 0, &loginId, 0), ENGINE_LOGIN_BAD_PASSWORD);
    UserConfig back{};
    EngineGetUserConfig(&back);
    EXPECT_EQ(back.rows[0].name[0], '\0');
    EXPECT_STREQ(back.rows[3].name, "guard");
    EXPECT_EQ(EngineLogin("admin", "80716", 0, 0, 0, &loginId, 0), ENGINE_LOGIN_BAD_PASSWORD);
    EXPECT_EQ(EngineLogin("guard", "1234", 0, 0, 0, &loginId, 0), 0);

    // Once no user is left the store is empty again and gets its default.
    UserConfig none{};
    // Writing a record without users succeeds and empties the store. The login that follows has no
    // read before it, so it must seed the default account by itself.
    EXPECT_EQ(EngineSetUserConfig(0, &none), 0);
    EXPECT_EQ(EngineLogin("admin", "80716", 0, 0, 0, &loginId, 0), 0);
}

// A level's defaults as a recorder ships them, written over whatever the
// row held (rights and masks; name, password, level and MAC stay): every
// channel right's bit at both levels, its channels as the level grants
// them; a level no account can have, or no row, is refused and nothing
// changes.
TEST_F(EngineDevice, LevelRightsAreWhatARecorderShipsForTheLevel) {
    // These bits are expected at both the low and the middle level. What differs is the masks: a
    // low user holds the playback right's bit, for example, yet only kinds 0 and 3 are granted
    // channels.
    constexpr uint32_t kChannelRights = USER_RIGHT_LOCAL_PTZ | USER_RIGHT_LOCAL_RECORD | USER_RIGHT_LOCAL_PLAYBACK |
                                        USER_RIGHT_LOCAL_BACKUP | USER_RIGHT_REMOTE_PTZ | USER_RIGHT_REMOTE_RECORD |
                                        USER_RIGHT_REMOTE_PLAYBACK | USER_RIGHT_REMOTE_PREVIEW;
    constexpr uint64_t kAll = ~uint64_t{0};
    const struct Case {
        const char* name;
        int level;
        int result;
        uint32_t rights;
        uint64_t masks[8];  // by channel-right kind, as kUserChannelMaskRights
    } cases[] = {
        {"low", USER_LEVEL_LOW, 0, kChannelRights | USER_RIGHT_LOCAL_READLOG | USER_RIGHT_REMOTE_READLOG,
         {kAll, 0, 0, kAll, 0, 0, 0, 0}},
        {"middle", USER_LEVEL_MIDDLE, 0,
         kChannelRights | USER_RIGHT_LOCAL_READLOG | USER_RIGHT_LOCAL_SETPARAM | USER_RIGHT_REMOTE_READLOG |
             USER_RIGHT_REMOTE_SETPARAM | USER_RIGHT_REMOTE_COMM | USER_RIGHT_REMOTE_ALARM,
         {kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll}},
        {"high (the administrator's)", USER_LEVEL_HIGH, -1, 0x5A5A5A5A, {}},
        {"no level", -1, -1, 0x5A5A5A5A, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserRow row{};
        std::strcpy(row.name, "carol");
        std::strcpy(row.password, "123");
        // The row's own level stays 1 whichever level a case passes: the call fills in the rights
        // for a level but does not record that level in the row.
        row.level = 1;
        row.mac[0] = 0x1A;
        row.rights = 0x5A5A5A5A;
        // Neither this mask nor the rights value above is a default of any level, so a field the
        // call forgets to overwrite is noticed.
        for (uint64_t& m : row.chanMask) m = 0x1234;
        const UserRow before = row;
        ASSERT_EQ(EngineSetUserLevelRights(&row, c.level), c.result);
        if (c.result != 0) {
            // The whole row is compared, not just rights and masks, because a refusal must come
            // before the first write.
            EXPECT_EQ(std::memcmp(&row, &before, sizeof row), 0) << "a refused level changed the row";
            continue;
        }
        EXPECT_EQ(row.rights, c.rights);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(row.chanMask[k], c.masks[k]) << "kind " << k;
        EXPECT_STREQ(row.name, "carol");
        EXPECT_STREQ(row.password, "123");
        EXPECT_EQ(row.level, 1);
        EXPECT_EQ(row.mac[0], 0x1A);
    }
    EXPECT_EQ(EngineSetUserLevelRights(nullptr, USER_LEVEL_LOW), -1);
}

TEST_F(EngineDevice, LoginChecksTheUserStore) {
    // The pair of empty strings is a case of its own because unused rows have empty names, and a
    // plain comparison could take one of them for an account. Names are case-sensitive, and a null
    // name or password is answered like a wrong one.
    struct Case {
        const char* user;
        const char* password;
        int result;
    } cases[] = {
        {"admin", "80716", 0},
        {"admin", "80717", ENGINE_LOGIN_BAD_PASSWORD},
        {"admin", "", ENGINE_LOGIN_BAD_PASSWORD},
        {"nobody", "80716", ENGINE_LOGIN_BAD_PASSWORD},
        {"", "", ENGINE_LOGIN_BAD_PASSWORD},
        {"Admin", "80716", ENGINE_LOGIN_BAD_PASSWORD},
        {nullptr, "80716", ENGINE_LOGIN_BAD_PASSWORD},
        {"admin", nullptr, ENGINE_LOGIN_BAD_PASSWORD},
    };
    for (const Case& c : cases) {
        // A value the engine would not be expected to hand out: a refused login must leave the
        // caller's id exactly as it was, not reset it to 0.
        int loginId = -5;
        EXPECT_EQ(EngineLogin(c.user, c.password, 0, 0, 0, &loginId, 0), c.result)
            << (c.user ? c.user : "(null)");
        if (c.result != 0) {
            EXPECT_EQ(loginId, -5);
        }
    }
}

TEST_F(EngineDevice, DefaultAccountIsASetting) {
    EngineDefaultAccount account{"keeper", "2468"};
    // The account has to be set before the first read, since that read finds the store empty and
    // seeds it. From then on the usual administrator does not exist and its login is refused.
    SetEngineDefaultAccount(account);
    UserConfig users{};
    EngineGetUserConfig(&users);
    EXPECT_STREQ(users.rows[0].name, "keeper");
    int loginId = 0;
    EXPECT_EQ(EngineLogin("keeper", "2468", 0, 0, 0, &loginId, 0), 0);
    EXPECT_EQ(EngineLogin("admin", "80716", 0, 0, 0, &loginId, 0), ENGINE_LOGIN_BAD_PASSWORD);
}

// The README tells a newcomer the login that works: the default
// administrator the engine seeds, which it accepts.
TEST_F(EngineDevice, TheLoginTheReadmeNamesIsTheDefaultAdministrators) {
    std::ifstream in(std::string(SVT_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << in.rdbuf();
    // Runs of white space become one space, so a line break inside the README's sentence does not
    // hide it. The result needs a name of its own because the match keeps iterators into this
    // string.
    const std::string flat = std::regex_replace(text.str(), std::regex("\\s+"), " ");
    std::smatch m;
    // An unreadable README leaves the text empty and also ends here; the groups used below exist
    // only after a match.
    ASSERT_TRUE(std::regex_search(flat, m, std::regex("user `([^`]+)` with password `([^`]+)`")))
        << "the README names no login";
    const EngineDefaultAccount account = GetEngineDefaultAccount();
    EXPECT_EQ(m[1].str(), account.name);
    // A plain comparison prints only true or false on failure, whereas EXPECT_EQ would print both
    // passwords.
    EXPECT_TRUE(m[2].str() == account.password) << "the README's password is not the default administrator's";
    int loginId = 0;
    EXPECT_EQ(EngineLogin(m[1].str().c_str(), m[2].str().c_str(), 0, 0, 0, &loginId, 0), 0);
}

TEST_F(EngineDevice, NetConfigDefaults) {
    // A null record is accepted with result 0, and the defaults below must still be given
    // afterwards.
    EXPECT_EQ(EngineGetNetConfig(nullptr), 0);
    NetConfig net;
    // The marker bytes mean that the zeros expected below, such as dhcpEnabled and the empty
    // pppoeUser, have to be written by the engine.
    std::memset(&net, 0x5A, sizeof net);
    EXPECT_EQ(EngineGetNetConfig(&net), 0);
    EXPECT_EQ(net.mtu, 3600u);
    // Addresses are numbers with the first octet in the top byte. The mask 0xFFFFFF00 keeps the
    // top three bytes, and these are 0xAC084C both here and in the gateway, so the two share a
    // subnet.
    EXPECT_EQ(net.ipAddress, 0xAC084C42u);
    EXPECT_EQ(net.subnetMask, 0xFFFFFF00u);
    EXPECT_EQ(net.servicePort, 8000);
    EXPECT_EQ(net.httpPort, 80);
    EXPECT_EQ(net.netType, NET_TYPE_AUTO);
    for (uint8_t b : net.mac) EXPECT_EQ(b, 0x30);
    EXPECT_EQ(net.gateway, 0xAC084C01u);
    EXPECT_EQ(net.reserved2[0], 0);
    EXPECT_EQ(net.pppoeUser[0], '\0');
    EXPECT_EQ(net.dhcpEnabled, 0);
}

TEST_F(EngineDevice, WizardAndProtocols) {
    WizardConfig wizard{0, 1};
    EXPECT_EQ(EngineGetWizardConfig(&wizard), 0);
    EXPECT_EQ(wizard.startWizard, 1);
    EXPECT_EQ(wizard.panelNoticeOff, 1);
    EXPECT_EQ(EngineSetWizardConfig(&wizard), 0);

    EXPECT_EQ(EngineGetPtzProtocolCount(), 3);
    // The list's count must agree with the engine's. The first row has id 1, so a protocol's id is
    // not its row index.
    const PtzProtocolList* list = GetPtzProtocolList();
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(list->rows[0].id, 1);
    EXPECT_STREQ(list->rows[0].name, "SELVANTOR");
    EXPECT_STREQ(list->rows[1].name, "PELCO-D");
    EXPECT_STREQ(list->rows[2].name, "PELCO-P");
}

TEST_F(EngineDevice, OverrideAndCallLog) {
    // The unary plus turns the lambda into a plain function pointer, a type that template argument
    // deduction can match with the EngineOps member.
    EngineOverride failing(&EngineOps::GetAbility, +[](DeviceAbility*) { return -7; });
    EngineCallLog log;
    DeviceAbility ability{};
    EXPECT_EQ(EngineGetAbility(&ability), -7);
    int loginId = 0;
    EngineLogin("admin", "80716", 0, 0, 0, &loginId, 0);
    EngineSaveParams();

    auto calls = log.Take();
    // Stops the test on a wrong count, since the checks below index the three calls in the order
    // they were made.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, "EngineGetAbility");
    // The log records the override's answer, so replaced operations are logged like the engine's
    // own.
    EXPECT_EQ(calls[0].result, -7);
    EXPECT_EQ(calls[0].args.size(), 1u);
    // A record is logged as text with two characters for each byte, so a record of 4 bytes would
    // give 8 characters.
    EXPECT_EQ(calls[0].args[0].size(), 2 * sizeof(DeviceAbility));
    EXPECT_EQ(calls[1].op, "EngineLogin");
    EXPECT_EQ(calls[1].args[0], "admin");
    EXPECT_EQ(calls[1].args[1], "***");  // the password never reaches the log
    EXPECT_EQ(calls[2].op, "EngineSaveParams");
    EXPECT_TRUE(calls[2].args.empty());
}

TEST_F(EngineDevice, StartUpLogsTheAdministratorIn) {
    // The log must exist before the start-up runs, or its login would not be recorded.
    EngineCallLog log;
    EXPECT_EQ(AppStartup(), 1);
    EXPECT_EQ(GetDeviceAbility()->analogChanCount, 16);
    EXPECT_STREQ(GetUserConfig()->rows[0].name, "admin");
    EXPECT_NE(GetCurLoginId(), 0);
    // The login id is asked for again with the other output current: start-up has to leave a user
    // logged in there as well.
    SetCurDispDev(DISP_DEV_CVBS);
    EXPECT_NE(GetCurLoginId(), 0);
    EXPECT_EQ(GetCurUserIndex(), 0);

    bool loggedIn = false;
    // Each login call overwrites the flag, so the last one decides; with no login in the log it
    // stays false and the test fails.
    for (const auto& call : log.Take())
        if (call.op == "EngineLogin") loggedIn = call.result == 0;
    EXPECT_TRUE(loggedIn);
}

}  // namespace
