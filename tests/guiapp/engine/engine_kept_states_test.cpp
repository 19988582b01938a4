// What the simulated engine keeps of what it is told, for the run: the
// alarm outputs switched by hand, each output's playback speed, each
// output's live-view layout record and each channel's name. Each step of a
// table acts and then reads the state back as the screens read it.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "engine_fixture.h"
#include "gui_engine.h"

namespace {

// Drives the simulated engine through tables of steps and checks that it keeps what it was told,
// separately for each output, camera or channel. A step holds a call, the result expected from it
// and the state expected afterwards; the loop makes the call and then reads the state back through
// the engine's Get operations. Steps build on the ones before them, so moving or adding one
// changes what the later rows must expect. The alarm, layout and name tests finish with
// ResetEngineStore, which stands for a new start and must bring the shipped state back.
class EngineKeptStates : public EngineStateTest {};

TEST_F(EngineKeptStates, AlarmOutputsStayAsTheyWereSwitched) {
    const struct {
        const char* step;
        std::function<int()> act;  // its result, 0 for operations without one
        int result;
        // One bit for each output, counted from 0: A->2 is index 1 and gives 0x2, all four give
        // 0xF, and clearing index 0 then leaves 0xE. Indexes -1 and 4 change nothing.
        int local;   // EngineGetAlarmOutState
        // Same bit order, for the outputs of camera 3. Triggering all leaves these alone, but
        // clearing all switches them off together with the recorder's own.
        int camera;  // EngineGetIpAlarmOutState (3)
    } steps[] = {
        {"trigger A->2", [] { return EngineTriggerAlarmOut(1, 1, 1), 0; }, 0, 0x2, 0},
        {"trigger A->2 again", [] { return EngineTriggerAlarmOut(1, 1, 1), 0; }, 0, 0x2, 0},
        {"an output the recorder lacks", [] { return EngineTriggerAlarmOut(1, 4, 1), 0; }, 0, 0x2, 0},
        {"a negative output", [] { return EngineTriggerAlarmOut(1, -1, 1), 0; }, 0, 0x2, 0},
        {"clear A->2", [] { return EngineClearAlarmOut(1, 1, 1), 0; }, 0, 0, 0},
        {"trigger all", [] { return EngineTriggerAllAlarmOut(1); }, 0, 0xF, 0},
        {"clear A->1", [] { return EngineClearAlarmOut(1, 0, 1), 0; }, 0, 0xE, 0},
        {"camera 3 output 2 on", [] { return EngineSetIpAlarmOutState(1, 3, 1, 1, 1); }, 0, 0xE, 0x2},
        {"camera 3 output 9", [] { return EngineSetIpAlarmOutState(1, 3, 8, 1, 1); }, -1, 0xE, 0x2},
        {"camera 33", [] { return EngineSetIpAlarmOutState(1, 33, 0, 1, 1); }, -1, 0xE, 0x2},
        {"camera 3 output 2 off", [] { return EngineSetIpAlarmOutState(1, 3, 1, 0, 1); }, 0, 0xE, 0},
        {"camera 3 output 1 on", [] { return EngineSetIpAlarmOutState(1, 3, 0, 1, 1); }, 0, 0xE, 0x1},
        {"clear all", [] { return EngineClearAllAlarmOut(1); }, 0, 0, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        EXPECT_EQ(s.act(), s.result);
        EXPECT_EQ(EngineGetAlarmOutState(), s.local);
        EXPECT_EQ(EngineGetIpAlarmOutState(3), s.camera);
    }
    // Reading a camera number outside the range answers 0, the same as a camera with every output
    // off, while switching one is refused with -1.
    EXPECT_EQ(EngineGetIpAlarmOutState(0), 0);
    EXPECT_EQ(EngineGetIpAlarmOutState(33), 0);
    // The table ends with everything off, so the outputs are switched on first; otherwise the
    // check after the reset would prove nothing.
    EngineTriggerAllAlarmOut(1);
    ResetEngineStore();
    EXPECT_EQ(EngineGetAlarmOutState(), 0) << "a new start begins with every output off";
}

// Speed codes: 0 "XMAX" .. 3 x2, 4 normal, 5 x1/2 .. 7 x1/8, 8 single frame.
TEST_F(EngineKeptStates, EachOutputKeepsTheSpeedItWasTold) {
    // Faster lowers the code by one and slower raises it: 4 becomes 3, three more steps reach 0,
    // and the next is refused with the code kept. Slower stops at 7 and does not run on into 8,
    // the single frames; from 8, faster goes to 3, as it would from normal speed.
    const struct {
        const char* step;
        std::function<int()> act;
        // The row with three calls joins their results with |, which gives 0 only if each of them
        // gave 0.
        int result;
        // Stopping output 3 returns it alone to 4; output 1 keeps its 5 until it is started again
        // itself.
        int main, second;  // EnginePlaybackGetSpeed of outputs 3 and 1
    } steps[] = {
        {"as started", [] { return 0; }, 0, 4, 4},
        {"faster", [] { return EnginePlaybackFaster(3); }, 0, 3, 4},
        {"faster to the top", [] { return EnginePlaybackFaster(3) | EnginePlaybackFaster(3) | EnginePlaybackFaster(3); },
         0, 0, 4},
        {"past the top", [] { return EnginePlaybackFaster(3); }, -1, 0, 4},
        {"slower on the other output", [] { return EnginePlaybackSlower(1); }, 0, 0, 5},
        {"x1/8", [] { return EnginePlaybackSetSpeed(7, 3); }, 0, 7, 5},
        {"past the bottom", [] { return EnginePlaybackSlower(3); }, -1, 7, 5},
        {"single frame", [] { return EnginePlaybackSetSpeed(8, 3); }, 0, 8, 5},
        {"faster from single frames", [] { return EnginePlaybackFaster(3); }, 0, 3, 5},
        {"a code the engine lacks", [] { return EnginePlaybackSetSpeed(9, 3); }, -1, 3, 5},
        {"an output the engine lacks", [] { return EnginePlaybackFaster(7); }, -1, 3, 5},
        {"stopped", [] { return EnginePlaybackStop(3); }, 0, 4, 5},
        {"started again", [] { return EnginePlaybackInit(1); }, 0, 4, 4},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        EXPECT_EQ(s.act(), s.result);
        EXPECT_EQ(EnginePlaybackGetSpeed(3), s.main);
        EXPECT_EQ(EnginePlaybackGetSpeed(1), s.second);
    }
}

// A record read as the screens read it, into bytes the engine would leave
// as they were (every byte 0xA5 first).
constexpr uint8_t kUnwritten = 0xA5;

PreviewConfig ReadKeptLayout(int output) {
    PreviewConfig r;
    // Gives every byte a known value before the read, which the bytewise comparison in SameLayout
    // depends on.
    std::memset(&r, kUnwritten, sizeof r);
    EngineGetPreviewConfig(output, &r);
    return r;
}

// What an output never written gives: the 16-tile layout, channels 1 to 16
// in the first tiles of every row; audio and dwell time as the caller had
// them.
PreviewConfig ShippedLayout() {
    PreviewConfig r;
    // The same fill as in ReadKeptLayout: the engine does not write audio and dwell time for a
    // shipped layout, so the expected record must carry the marker there too.
    std::memset(&r, kUnwritten, sizeof r);
    r.layout = PREVIEW_LAYOUT_16;
    // Tiles hold channel numbers counted from 0: tile 0 holds 0 for channel 1 and tile 15 holds 15
    // for channel 16; the tiles after that are empty.
    for (auto& row : r.rows)
        for (int t = 0; t < PREVIEW_ROW_TILES; ++t) row[t] = t < 16 ? static_cast<uint8_t>(t) : PREVIEW_TILE_EMPTY;
    return r;
}

// A layout of four tiles, its rows backwards from channel 8, with audio and
// a dwell time.
PreviewConfig FourTiles(uint16_t dwell) {
    PreviewConfig r{};
    r.layout = PREVIEW_LAYOUT_4;
    r.audio = 1;
    // The dwell time is the only difference between the records the test builds with this
    // function, so it alone shows which of them an output kept.
    r.dwellTime = dwell;
    // Tile 0 gets 7, which is channel 8, and tile 7 gets 0, which is channel 1. Eight tiles are
    // filled although the layout shows four, so the ones out of view must be kept as well.
    for (auto& row : r.rows)
        for (int t = 0; t < PREVIEW_ROW_TILES; ++t) row[t] = t < 8 ? static_cast<uint8_t>(7 - t) : PREVIEW_TILE_EMPTY;
    return r;
}

// Compares all bytes, so both records need a known value in each of them, including fields no test
// names.
bool SameLayout(const PreviewConfig& a, const PreviewConfig& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(EngineKeptStates, EachOutputKeepsItsLayoutRecordAsWritten) {
    // Static, so that the lambdas in the table can use these records without capturing them.
    static const PreviewConfig kMain = FourTiles(4), kSecond = FourTiles(0), kMainAgain = FourTiles(1);
    const PreviewConfig shipped = ShippedLayout();
    const struct {
        const char* step;
        std::function<int()> act;
        // A null record is no error: the result is 0 and the kept layout stays. An output the
        // recorder lacks gives -1.
        int result;
        const PreviewConfig* main;    // output 3
        const PreviewConfig* second;  // output 1
    } steps[] = {
        {"as started", [] { return 0; }, 0, &shipped, &shipped},
        {"the main output written", [] { return EngineSetPreviewConfig(1, 3, &kMain); }, 0, &kMain, &shipped},
        {"the second output written", [] { return EngineSetPreviewConfig(1, 1, &kSecond); }, 0, &kMain, &kSecond},
        {"the main output again", [] { return EngineSetPreviewConfig(1, 3, &kMainAgain); }, 0, &kMainAgain, &kSecond},
        {"an output the recorder lacks", [] { return EngineSetPreviewConfig(1, 4, &kMain); }, -1, &kMainAgain,
         &kSecond},
        {"a negative output", [] { return EngineSetPreviewConfig(1, -1, &kMain); }, -1, &kMainAgain, &kSecond},
        {"no record", [] { return EngineSetPreviewConfig(1, 3, nullptr); }, 0, &kMainAgain, &kSecond},
        {"layout code 0: the shipped layout again",
         [] {
             // Layout code 0 counts as nothing written. The call succeeds, and afterwards output 3
             // leaves audio and dwell time to the reader again, as it did at the start.
             const PreviewConfig none{};
             return EngineSetPreviewConfig(1, 3, &none);
         },
         0, &shipped, &kSecond},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        EXPECT_EQ(s.act(), s.result);
        EXPECT_TRUE(SameLayout(ReadKeptLayout(3), *s.main));
        EXPECT_TRUE(SameLayout(ReadKeptLayout(1), *s.second));
    }
    EXPECT_TRUE(SameLayout(ReadKeptLayout(4), shipped)) << "an output the recorder lacks answers the shipped layout";
    // Output 1 still holds kSecond at this point, while output 3 is already back at the shipped
    // layout, so output 1 is the one that shows the reset worked.
    ResetEngineStore();
    EXPECT_TRUE(SameLayout(ReadKeptLayout(1), shipped)) << "a new start begins with the shipped layouts";
}

// The name of a channel's picture record, as the lists read it, and every
// other byte of a record read into 0xA5 bytes.
std::string KeptName(int channel, bool* restLeft = nullptr) {
    PictureConfig r;
    std::memset(&r, kUnwritten, sizeof r);
    EngineGetPictureConfig(channel, &r);
    if (restLeft) {
        PictureConfig want;
        std::memset(&want, kUnwritten, sizeof want);
        // The expected record takes over just the name that was read. If the two then match
        // everywhere, the engine wrote nothing outside that field.
        std::memcpy(want.name, r.name, sizeof r.name);
        *restLeft = std::memcmp(&r, &want, sizeof r) == 0;
    }
    // A name of 32 characters fills the field and leaves no terminator, so the search for the end
    // is bounded by the field's size.
    return std::string(r.name, strnlen(r.name, sizeof r.name));
}

int RenameChannel(int channel, const std::string& name) {
    PictureConfig r{};
    // Longer names are cut to the field. Shorter ones end in the zeros the record was initialised
    // with, and an exact fit has no terminator.
    std::memcpy(r.name, name.data(), std::min(name.size(), sizeof r.name));
    // These differ from the reader's 0xA5 bytes, so restLeft turns false if the engine hands them
    // back.
    r.videoEffect = {7, 7, 7, 7};  // the engine keeps only the name
    r.nameShown = 1;
    return EngineSetPictureConfig(1, channel, &r);
}

TEST_F(EngineKeptStates, EachChannelKeepsTheNameItsPictureWasWrittenWith) {
    const std::string full(32, 'N');  // the whole field, no terminator
    const struct {
        const char* step;
        std::function<int()> act;
        int result;
        // The channel to read back, not always the one the step wrote: after the refused write to
        // channel 0, channel 3 is read to show that it kept its name.
        int channel;
        // A channel without a stored name answers "Camera" and its number in two digits. Channel
        // 49 still answers one, although writing to it is refused.
        std::string name;
    } steps[] = {
        {"as started", [] { return 0; }, 0, 3, "Camera 03"},
        {"channel 3 renamed", [] { return RenameChannel(3, "Gate"); }, 0, 3, "Gate"},
        {"the channel beside it keeps its own", [] { return 0; }, 0, 4, "Camera 04"},
        {"the last IP channel, 32 characters", [&] { return RenameChannel(48, full); }, 0, 48, full},
        {"a channel past the last", [] { return RenameChannel(49, "Far"); }, -1, 49, "Camera 49"},
        {"channel 0", [] { return RenameChannel(0, "None"); }, -1, 3, "Gate"},
        {"no record", [] { return EngineSetPictureConfig(1, 3, nullptr); }, 0, 3, "Gate"},
        {"channel 3 renamed again", [] { return RenameChannel(3, "Yard"); }, 0, 3, "Yard"},
        {"an empty name: the channel's own again", [] { return RenameChannel(3, ""); }, 0, 3, "Camera 03"},
        {"a name in Cyrillic (8-bit)", [] { return RenameChannel(5, "\xc4\xe2\xee\xf0"); }, 0, 5, "\xc4\xe2\xee\xf0"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        EXPECT_EQ(s.act(), s.result);
        bool restLeft = false;
        EXPECT_EQ(KeptName(s.channel, &restLeft), s.name);
        EXPECT_TRUE(restLeft) << "only the name is kept";
    }
    // Channels 5 and 48 still carry written names here, so both reads below depend on the reset;
    // channel 3 already got its own name back from the empty one.
    ResetEngineStore();
    EXPECT_EQ(KeptName(5), "Camera 05") << "a new start begins with the channels' own names";
    EXPECT_EQ(KeptName(48), "Camera 48");
}

}  // namespace
