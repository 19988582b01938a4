// The engine's test seam: a test replaces one operation (its result, the
// bytes it writes, what it does with a callback) and reads the log of the
// calls made, with their arguments; secrets never reach the log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine_fixture.h"
#include "gui_engine.h"

namespace {

// Checks the two tools other tests use to stand between the code and the simulated engine. An
// EngineOverride swaps one member of EngineOps for as long as the object lives, and an
// EngineCallLog collects calls until Take hands them over as operation name, argument texts and
// result. Replacements are plain functions without captures, so they and the callbacks report
// through the globals below. Masking is tested last, for password arguments and for password
// fields inside records.
class EngineSeam : public EngineStateTest {};

// Where the replaced operations below leave what they were given.
EnginePlaybackPosCallback g_keptPosCallback = nullptr;
// Set by the replaced registration and read by the replaced start operation, which are two
// separate functions with no other way to share it. It keeps its value after the test ends.
EngineMotionTestCallback g_keptMotionCallback = nullptr;
// The value -1 stands for a callback that has not run. These globals outlive a single test, so a
// test that relies on -1 has to set it again itself.
int g_seenPosition = -1;
int g_seenOutput = -1;
int g_seenChannel = -1;
uint32_t g_seenRow0 = 0;

// Records only the position and the output; the unnamed parameters are accepted to match the
// callback type and ignored.
void BarPositionCallback(int, int position, int, int, int, int outputId) {
    g_seenPosition = position;
    g_seenOutput = outputId;
}

// Copies the first row's value instead of keeping the pointer, because the caller's array may be a
// local that is gone once the call returns. At least one row must be given.
void MotionRows(int channel, const uint32_t* rows) {
    g_seenChannel = channel;
    g_seenRow0 = rows[0];
}

// Writes two digits per byte in memory order, so byte n of a record starts at character 2 * n of
// the text. A 16-bit 3 on a little-endian machine reads "0300".
std::string Hex(const void* data, size_t size) {
    std::string hex;
    // Two digits and the closing zero that snprintf adds.
    char pair[3];
    for (size_t i = 0; i < size; ++i) {
        // The cast to unsigned char matters: a signed char of 0xa5 would be widened to a negative
        // int and print as ffffffa5, cut to "ff" by the buffer.
        std::snprintf(pair, sizeof pair, "%02x", static_cast<const unsigned char*>(data)[i]);
        hex += pair;
    }
    return hex;
}

TEST_F(EngineSeam, ReplacedOperationGivesItsResultAndBytesAndIsLogged) {
    // Declared outside the inner block so that one log covers the replaced call and the simulated
    // one after it.
    EngineCallLog log;
    {
        // The unary plus turns the lambda into a plain function pointer. The replacement ends with
        // the enclosing block, which is why the block exists.
        EngineOverride groups(&EngineOps::GetHddGroupMask, +[](uint32_t* mask) {
            *mask = 0x3;
            return -4;
        });
        uint32_t mask = 0;
        EXPECT_EQ(EngineGetHddGroupMask(&mask), -4);
        EXPECT_EQ(mask, 0x3u);
    }
    uint32_t mask = 0;
    EXPECT_EQ(EngineGetHddGroupMask(&mask), 15);  // the simulated engine is back
    EXPECT_EQ(mask, 127u);

    auto calls = log.Take();
    // Stops the test before the entries are indexed, as a missing call would make calls[1] read
    // past the end.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "EngineGetHddGroupMask");
    EXPECT_EQ(calls[0].result, -4);
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(calls[0].args[0], "3");  // a number out value as the number written
    EXPECT_EQ(calls[1].result, 15);
    EXPECT_EQ(calls[1].args[0], "127");
}

TEST_F(EngineSeam, LogShowsArgumentsAndRecordBytesAfterTheCall) {
    EngineCallLog log;
    PreviewConfig config{};
    config.dwellTime = 3;
    EngineGetPreviewConfig(DISP_DEV_VGA, &config);
    EnginePtzUp(5, 7, 1);
    EngineShowOutputHint(1, "PTZ", 0);
    EngineShowOutputText(3, nullptr, 0);
    int channels[PLAYBACK_CHANNEL_MAX] = {4};
    // Starts at -1 so that the "0" expected in the log can only be the value after the call, not
    // the one passed in.
    int handle = -1;
    EnginePlaybackStartByTime(9, channels, 1, 1000, 2000, 3, &handle);
    char kind[8];
    std::memset(kind, 'x', sizeof kind);  // left unwritten, without an end
    EngineGetBackupDeviceKind(0, kind);

    auto calls = log.Take();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].op, "EngineGetPreviewConfig");
    EXPECT_EQ(calls[0].args[0], "3");
    // The config is turned to hex after the call, when it holds the engine's tiles, so a log taken
    // before the call would not match.
    EXPECT_EQ(calls[0].args[1], Hex(&config, sizeof config));
    EXPECT_EQ(calls[0].args[1].substr(0, 8), "06000300");  // layout 6, dwell time kept

    EXPECT_EQ(calls[1].op, "EnginePtzUp");
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"5", "7", "1"}));
    EXPECT_EQ(calls[1].result, 1);

    EXPECT_EQ(calls[2].args, (std::vector<std::string>{"1", "PTZ", "0"}));
    EXPECT_EQ(calls[3].args[1], "(null)");

    EXPECT_EQ(calls[4].op, "EnginePlaybackStartByTime");
    EXPECT_EQ(calls[4].args,
              (std::vector<std::string>{"9", "4", "1", "1000", "2000", "3", "0"}));
    // A buffer the engine writes into is not read as a text.
    EXPECT_EQ(calls[5].args, (std::vector<std::string>{"0", "(out)"}));
}

TEST_F(EngineSeam, ReplacementCanCallThePlaybackPositionCallback) {
    // Keeps the callback instead of dropping it, so that the test can later play the engine's part
    // and call it.
    EngineOverride keep(&EngineOps::PlaybackSetPosCallback,
                        +[](EnginePlaybackPosCallback callback, int) {
                            g_keptPosCallback = callback;
                            return 0;
                        });
    EngineCallLog log;
    EXPECT_EQ(EnginePlaybackSetPosCallback(&BarPositionCallback, DISP_DEV_CVBS), 0);
    // Must hold before the next line calls through the pointer, which would otherwise be null.
    ASSERT_EQ(g_keptPosCallback, &BarPositionCallback);
    g_keptPosCallback(0, 50, 0, 0, 0, DISP_DEV_CVBS);
    EXPECT_EQ(g_seenPosition, 50);
    EXPECT_EQ(g_seenOutput, DISP_DEV_CVBS);

    auto calls = log.Take();
    ASSERT_EQ(calls.size(), 1u);
    // A function's address differs between builds and runs, so it appears as a fixed word, while
    // the output appears as its number.
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"(ptr)", "1"}));
}

TEST_F(EngineSeam, ReplacementCanCallTheMotionTestCallback) {
    EngineOverride keep(&EngineOps::SetMotionTestCallback, +[](EngineMotionTestCallback callback) {
        g_keptMotionCallback = callback;
        return 0;
    });
    // A second replacement is active beside the first, each for its own operation. Starting the
    // test calls the kept function, so registration has to come before the start.
    EngineOverride test(&EngineOps::StartMotionTest, +[](int channel, int, void*) {
        // Only row 0 is given, and the remaining rows are zero. The array lives just for this
        // call.
        const uint32_t rows[MOTION_GRID_ROWS] = {0x5};
        if (g_keptMotionCallback) g_keptMotionCallback(channel, rows);
        return 0;
    });
    EngineSetMotionTestCallback(&MotionRows);
    EXPECT_EQ(EngineStartMotionTest(6, 3, nullptr), 0);
    EXPECT_EQ(g_seenChannel, 6);
    EXPECT_EQ(g_seenRow0, 0x5u);
}

// The simulated engine keeps no callback: registering one calls nothing.
TEST_F(EngineSeam, SimulatedEngineNeverCallsBack) {
    // Earlier tests in the same process may have left 50 and 6 here, which would look like a
    // callback made by the simulated engine.
    g_seenPosition = -1;
    g_seenChannel = -1;
    EnginePlaybackSetPosCallback(&BarPositionCallback, DISP_DEV_VGA);
    EngineSetMotionTestCallback(&MotionRows);
    int handle = 1;
    int32_t channels[PLAYBACK_CHANNEL_MAX] = {1};
    EnginePlaybackStartByFile(1, 1, channels, 1, DISP_DEV_VGA, &handle, 1);
    EngineStartMotionTest(1, 3, nullptr);
    EXPECT_EQ(g_seenPosition, -1);
    EXPECT_EQ(g_seenChannel, -1);
}

TEST_F(EngineSeam, ResultsOfEveryWidthReachTheLog) {
    // Static, so the lambda below can use it without a capture and still convert to a function
    // pointer.
    static const AlarmStatusEntry entry{};
    // The return type is spelled out because the lambda would otherwise return a pointer to
    // AlarmStatusEntry, and the function pointer types would not match.
    EngineOverride item(&EngineOps::GetListItem,
                        +[](const void*, int) -> const void* { return &entry; });
    // Bit 40 lies outside 32 bits, so a result narrowed to int on its way to the log would arrive
    // as 0.
    EngineOverride mask(&EngineOps::GetManualRecordMask, +[] { return uint64_t{1} << 40; });
    EngineCallLog log;
    // Points at a real entry beforehand, so the zeros expected in the log show that the engine
    // cleared it. The sixteen digits assume 8-byte pointers.
    const void* list = &entry;
    EngineGetAlarmStatusList(DISP_DEV_VGA, &list);
    IpcSearchResult found{};
    EXPECT_EQ(EngineGetListItem(&found, 1), &entry);
    EXPECT_EQ(EngineGetManualRecordMask(), uint64_t{1} << 40);
    EXPECT_EQ(EngineGetPtzAddressMax(1), 255);
    EngineBeginHddChange();

    auto calls = log.Take();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].args[1], "0000000000000000");  // the list handle written: none
    EXPECT_EQ(calls[1].result, static_cast<long long>(reinterpret_cast<intptr_t>(&entry)));
    EXPECT_EQ(calls[1].args[0], "(ptr)");
    EXPECT_EQ(calls[2].result, 1LL << 40);
    EXPECT_EQ(calls[3].result, 255);
    EXPECT_EQ(calls[4].op, "EngineBeginHddChange");
    EXPECT_TRUE(calls[4].args.empty());
}

TEST_F(EngineSeam, NothingIsLoggedUnlessALogRuns) {
    EngineGetPtzPresetCount(1);
    {
        // Only the call inside this block may be recorded; those before and after it use other
        // channels and must leave no trace.
        EngineCallLog log;
        EngineGetPtzPresetCount(2);
        EXPECT_EQ(log.Take().size(), 1u);
    }
    EngineGetPtzPresetCount(3);
    // Asks for the log without a running EngineCallLog, which also shows that the closed one left
    // nothing behind.
    EXPECT_TRUE(EngineCallLogTake().empty());
}

TEST_F(EngineSeam, PasswordArgumentsAreMasked) {
    EngineCallLog log;
    const uint8_t mac[6] = {0, 0x11, 0x22, 0x33, 0x44, 0x55};
    EngineTestIpc(2, "cam-secret", 0xC0A8010A, 0xFFFFFF00, 8000, mac, 1, 2, 3, 4, 5, 1);
    // A null password is logged as "(null)" and not as stars, so the log still tells a missing
    // password from a given one.
    EngineTestIpc(2, nullptr, 0, 0, 0, mac, 0, 0, 0, 0, 0, 1);

    auto calls = log.Take();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "EngineTestIpc");
    ASSERT_EQ(calls[0].args.size(), 12u);
    EXPECT_EQ(calls[0].args[0], "2");
    EXPECT_EQ(calls[0].args[1], "***");
    EXPECT_EQ(calls[0].args[2], std::to_string(0xC0A8010Au));
    EXPECT_EQ(calls[0].args[11], "1");
    EXPECT_EQ(calls[1].args[1], "(null)");
    for (const auto& call : calls)
        for (const auto& arg : call.args) EXPECT_EQ(arg.find("cam-secret"), std::string::npos);
}

// A record's password field goes to the log as '*' bytes; the rest of the
// record as it is.
TEST_F(EngineSeam, PasswordFieldsOfRecordsAreMasked) {
    // Records are logged as hex, so searching for the plain text would find nothing even if it
    // leaked. The secret would appear as 733363723374.
    const std::string secretHex = Hex("s3cr3t", 6);
    EngineCallLog log;

    UserConfig users{};
    std::strcpy(users.rows[0].name, "admin");
    std::strcpy(users.rows[0].password, "s3cr3t");
    // The last row is filled as well as the first, so masking that stopped after row 0 would be
    // caught.
    std::strcpy(users.rows[31].password, "s3cr3t");
    EngineSetUserConfig(1, &users);

    EmailConfig email{};
    std::strcpy(email.user, "mailer");
    std::strcpy(email.password, "s3cr3t");
    EngineSetEmailConfig(1, &email);

    IpChannelConfig camera{};
    std::strcpy(camera.address, "10.0.0.2");
    std::strcpy(camera.password, "s3cr3t");
    EngineSetIpChannelConfig(1, 1, &camera, 1);

    NetServiceConfig service{};
    std::strcpy(service.ddns[0].password, "s3cr3t");
    // The last service entry is set for the same reason: every entry's password has to be covered.
    std::strcpy(service.ddns[DDNS_TYPE_COUNT - 1].password, "s3cr3t");
    EngineSetNetServiceConfig(1, &service);

    NetConfig net{};
    std::strcpy(net.pppoePassword, "s3cr3t");
    EngineSetNetConfig(1, &net);

    auto calls = log.Take();
    ASSERT_EQ(calls.size(), 5u);
    // Position of the record among each call's arguments, in the order of the calls above; the IP
    // channel call has one more argument in front of it.
    const size_t recordArg[] = {1, 1, 2, 1, 1};
    for (size_t i = 0; i < calls.size(); ++i) {
        const std::string& record = calls[i].args[recordArg[i]];
        EXPECT_EQ(record.find(secretHex), std::string::npos) << calls[i].op;
        // Six stars in hex, the length of the secret, prove that the field was replaced and not
        // simply left out of the log.
        EXPECT_NE(record.find("2a2a2a2a2a2a"), std::string::npos) << calls[i].op;
    }
    const std::string& userHex = calls[0].args[1];
    EXPECT_EQ(userHex.substr(0, 10), Hex("admin", 5));
    std::string stars;
    // The stars cover the full field and not just the six characters used, so the log does not
    // give away the password's length.
    for (int i = 0; i < USER_PASSWORD_LEN; ++i) stars += "2a";
    // The offset is doubled because each byte takes two characters in the log.
    EXPECT_EQ(userHex.substr(2 * offsetof(UserRow, password), stars.size()), stars);
    EXPECT_NE(calls[1].args[1].find(Hex("mailer", 6)), std::string::npos);
    EXPECT_NE(calls[2].args[2].find(Hex("10.0.0.2", 8)), std::string::npos);
    // The caller's records keep their passwords.
    EXPECT_STREQ(users.rows[0].password, "s3cr3t");
    // Masking must happen on the log's own text or copy; doing it in place would destroy the
    // password the caller still needs.
    EXPECT_STREQ(email.password, "s3cr3t");
}

}  // namespace
