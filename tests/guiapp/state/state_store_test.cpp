// The application state store: per-output selection, by-id rules, the
// live-view tables and the utilities.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "capture.h"
#include "engine_fixture.h"
#include "gui_state.h"

namespace {

// Checks the application's state store through its getters and setters, without opening any
// dialog. Plain accessors work on the current output, which SetCurDispDev picks, while the Ex
// forms name an output by id, so many tests write under one output, switch, and read from the
// other. Each test counts on the fixture for a fresh store with the main output current. The later
// tests cover the helpers beside the store: month lengths, date text, screen sizes, the device
// configuration and the shared buffers.
class StateStore : public EngineStateTest {};

TEST_F(StateStore, ScreenModeFollowsTheCurrentOutput) {
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    // No output was chosen before the set, so the mode lands on DISP_DEV_VGA, the output that is
    // current at the start, and the second output keeps 0.
    EXPECT_EQ(GetScreenModeEx(DISP_DEV_VGA), SCREEN_MODE_PLAYBACK);
    EXPECT_EQ(GetScreenModeEx(DISP_DEV_CVBS), 0);
    SetCurDispDev(DISP_DEV_CVBS);
    EXPECT_EQ(GetScreenMode(), 0);
    SetScreenMode(SCREEN_MODE_ZOOM);
    SetCurDispDev(DISP_DEV_VGA);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
    EXPECT_EQ(GetScreenModeEx(DISP_DEV_CVBS), SCREEN_MODE_ZOOM);
}

TEST_F(StateStore, ByIdAccessorsAndTheThirdId) {
    // The mode comes first and the id second, the reverse of SetPreviewLayoutEx below. This setter
    // has no slot for id 2, so the mode must turn up nowhere, neither under id 2 nor on a real
    // output.
    SetScreenModeEx(SCREEN_MODE_OSD_EDIT, 2);
    EXPECT_EQ(GetScreenModeEx(2), 0);
    EXPECT_EQ(GetScreenModeEx(DISP_DEV_VGA), 0);
    EXPECT_EQ(GetScreenModeEx(DISP_DEV_CVBS), 0);

    // Id 2 reads the second output's copies of the playback bar and layout.
    SetCurDispDev(DISP_DEV_CVBS);
    // A made-up handle is enough, as the test only compares what comes back and sends it no
    // message.
    HWND bar = reinterpret_cast<HWND>(0x1000);
    SetPlaybackBarWindow(bar);
    SetPreviewLayout(4368);
    SetCurDispDev(DISP_DEV_VGA);
    EXPECT_EQ(GetPlaybackBarWindowEx(2), bar);
    EXPECT_EQ(GetPreviewLayoutEx(2), 4368);
    EXPECT_EQ(GetPlaybackBarWindowEx(DISP_DEV_VGA), HWND_INVALID);
    EXPECT_EQ(GetPreviewLayoutEx(DISP_DEV_VGA), PREVIEW_LAYOUT_ONE);

    SetPreviewLayoutEx(2, 4370);  // no output of that id: nothing changes
    // Id 2 reads the second output's layout but cannot write it. Reading through DISP_DEV_CVBS
    // shows that 4370 did not reach the copy behind that alias.
    EXPECT_EQ(GetPreviewLayoutEx(DISP_DEV_CVBS), 4368);
}

TEST_F(StateStore, SequenceStateUsesThreeSlots) {
    // The arguments are state, then id: state 1 goes to id 2. Unlike the screen mode, the sequence
    // state has a slot of its own for id 2, so neither real output changes.
    SetSequenceStateEx(1, 2);
    EXPECT_EQ(GetSequenceStateEx(2), 1);
    EXPECT_EQ(GetSequenceStateEx(DISP_DEV_VGA), 0);
    EXPECT_EQ(GetSequenceStateEx(DISP_DEV_CVBS), 0);
    SetSequenceStateEx(11, DISP_DEV_CVBS);
    EXPECT_EQ(GetSequenceStateEx(DISP_DEV_CVBS), 11);
    EXPECT_EQ(GetSequenceStateEx(2), 1);
}

TEST_F(StateStore, UserLoginOnOneOrBothOutputs) {
    struct Case {
        uint32_t opPassword;
        int expectedOnOther;
    } cases[] = {{0, 4}, {1, 0}};
    for (const Case& c : cases) {
        // Without the reset, the login that the first round put on both outputs would still be
        // read on the second output in the next round. The reset also takes the store off
        // DISP_DEV_CVBS, where the round before ended.
        ResetStateStore();
        GetDeviceConfig()->opPassword = c.opPassword;
        // With opPassword 0 one login serves both outputs, so the second one reads user 4 and
        // login 77. With 1 each output logs in by itself, and the second one stays at 0 and 0.
        SetCurUserLogin(4, 77);
        EXPECT_EQ(GetCurUserIndex(), 4);
        EXPECT_EQ(GetCurLoginId(), 77);
        SetCurDispDev(DISP_DEV_CVBS);
        EXPECT_EQ(GetCurUserIndex(), c.expectedOnOther) << "opPassword " << c.opPassword;
        EXPECT_EQ(GetCurLoginId(), c.expectedOnOther ? 77 : 0);
    }
}

TEST_F(StateStore, PictureEditorFlagOnlyOnTheMainOutput) {
    SetCurDispDev(DISP_DEV_CVBS);
    SetPicEditActive(1);
    EXPECT_EQ(GetPicEditActive(), 0);
    SetCurDispDev(DISP_DEV_VGA);
    // Reading on the main output shows that the set made on the second one was dropped, not passed
    // on to this one.
    EXPECT_EQ(GetPicEditActive(), 0);
    SetPicEditActive(1);
    EXPECT_EQ(GetPicEditActive(), 1);
    SetCurDispDev(DISP_DEV_CVBS);
    // The flag is still 1 on the main output; the getter answers 0 because the second output is
    // current.
    EXPECT_EQ(GetPicEditActive(), 0);
}

TEST_F(StateStore, OptionalOutPointersAreSkipped) {
    HWND a = reinterpret_cast<HWND>(0x10), b = reinterpret_cast<HWND>(0x20);
    SetPlaybackOrigin(PLAYBACK_FROM_LOG, a, b);
    int kind = 0;
    HWND second = nullptr;
    GetPlaybackOrigin(&kind, nullptr, &second);
    EXPECT_EQ(kind, PLAYBACK_FROM_LOG);
    EXPECT_EQ(second, b);

    SetIpcEditChannel(1, 9);
    int channel = 0;
    GetIpcEditChannel(nullptr, &channel);
    EXPECT_EQ(channel, 9);

    SetEditUser(2, 5);
    // The return value is the user and the optional out value the list row, so a caller that wants
    // only the user may pass null.
    EXPECT_EQ(GetEditUser(nullptr), 2);

    int record = 0;
    EXPECT_EQ(SetPicEditTarget(6, &record), 0);
    // The store keeps the address itself, not a copy of the record, so the record must live as
    // long as anyone may fetch it.
    EXPECT_EQ(GetPicEditParam(), &record);
    int picChannel = 0;
    EXPECT_EQ(GetPicEditTarget(&picChannel), &record);
    EXPECT_EQ(picChannel, 6);
}

TEST_F(StateStore, InitialValues) {
    EXPECT_EQ(GetPreviewWindow(), HWND_INVALID);
    EXPECT_EQ(GetLoginWindow(), HWND_INVALID);
    EXPECT_EQ(GetPreviewLayout(), 4364);
    EXPECT_EQ(GetPlayFileIndex(), 1);
    EXPECT_EQ(GetSelectedLogIndex(), 1);
    EXPECT_EQ(GetFormatTarget(), 1);
    int row = 0;
    EXPECT_EQ(GetEditUser(&row), 0);
    // Row -1 goes with user 0 at the start, so callers must be ready for a row that is no list
    // position.
    EXPECT_EQ(row, -1);
    EXPECT_EQ(GetBackupProgressStyle(), 0);
    EXPECT_EQ(GetPtzCtrlStartValue(), 0);
    EXPECT_EQ(GetDelayedNotifyMode(), 1);
    EXPECT_EQ(GetVgaDispDevId(), 3);
}

TEST_F(StateStore, LiveViewTablesByOutputId) {
    for (int id : {1, 2, 3}) {
        EXPECT_EQ(GetOutputPtzChannel(id), 1);
        EXPECT_EQ(GetOutputLayoutMode(id), 1);
        EXPECT_EQ(GetOutputLayoutModeCopy(id), 1);
        EXPECT_EQ(GetOutputLayoutPage(id), 1);
        EXPECT_EQ(GetOutputFullScreenChannel(id), 255);
    }
    EXPECT_EQ(GetCurLayoutWindowCount(), 1);
    EXPECT_EQ(GetCurFullScreenChannel(), 255);
    EXPECT_EQ(ResetCurFullScreenChannel(), 0);
    EXPECT_EQ(GetCurFullScreenChannel(), 255);

    SetCurPtzChannel(7);
    // The main output has id 3, so the plain setter fills that entry alone and id 1 keeps its
    // starting channel.
    EXPECT_EQ(GetOutputPtzChannel(3), 7);
    EXPECT_EQ(GetOutputPtzChannel(1), 1);
}

TEST_F(StateStore, OutOfRangeIdsAndChannelsAreRefused) {
    for (int id : {0, 4, -1, 1000}) {
        EXPECT_EQ(GetOutputPtzChannel(id), 1);
        EXPECT_EQ(GetOutputLayoutPage(id), 1);
        EXPECT_EQ(GetOutputFullScreenChannel(id), 255);
    }
    // A current id outside 1..3 neither writes nor reads past the tables.
    SetCurDispDev(9);
    SetCurPtzChannel(5);
    // The getter falls back to 1, the same value a fresh table gives, instead of the 5 that was
    // just refused.
    EXPECT_EQ(GetCurPtzChannel(), 1);
    EXPECT_EQ(ResetCurFullScreenChannel(), 0);
    // A valid output has to be current again, or the loop below would pass because of the bad
    // output id and never reach the channel check.
    SetCurDispDev(DISP_DEV_VGA);

    for (int channel : {0, 33, -4}) {
        SetCurPtzChannel(channel);
        // The flags must not fall back to the channel selected before. Had they gone to channel 1,
        // the getters below would return 1.
        SetChanCruiseRunning(1);
        SetChanTrackRunning(1);
        SetChanTrackRecording(1);
        EXPECT_EQ(GetChanCruiseRunning(), 0);
        EXPECT_EQ(GetChanTrackRunning(), 0);
        EXPECT_EQ(GetChanTrackRecording(), 0);
    }
}

TEST_F(StateStore, PtzFlagsFollowTheSelectedChannel) {
    SetCurPtzChannel(32);
    SetChanCruiseRunning(1);
    SetChanTrackRecording(1);
    EXPECT_EQ(GetChanCruiseRunning(), 1);
    SetCurPtzChannel(1);
    EXPECT_EQ(GetChanCruiseRunning(), 0);
    // The second output selects its own channel.
    SetCurDispDev(DISP_DEV_CVBS);
    SetCurPtzChannel(32);
    // The flags belong to the channel, not to the output: recording was set from the main output,
    // and the second one sees it once it selects channel 32 too.
    EXPECT_EQ(GetChanTrackRecording(), 1);
}

TEST_F(StateStore, DaysInMonth) {
    struct Case {
        int year, month, days;
    } cases[] = {{1900, 2, 28}, {2000, 2, 29}, {2024, 2, 29}, {2023, 2, 28}, {2023, 8, 31},
                 {2023, 4, 30}, {2023, 12, 31}, {2023, 13, -1}, {2023, 0, -1}};
    // 1900 divides by 100 but not by 400 and is no leap year, while 2000 is one. Months outside 1
    // to 12 give -1, so a caller must check before using the result as a count.
    for (const Case& c : cases)
        EXPECT_EQ(GetDaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST_F(StateStore, FormatDateText) {
    struct Case {
        int format;
        const char* text;
    } cases[] = {{0, "2024-03-09"}, {1, "03-09-2024"}, {2, "09-03-2024"}, {3, "unchanged"}};
    for (const Case& c : cases) {
        // The text is filled in beforehand so that the unknown format 3 can be seen to leave the
        // buffer alone.
        char buffer[FORMAT_DATE_TEXT_LEN] = "unchanged";
        SetDateFormat(c.format);
        FormatDateText(buffer, 2024, 3, 9);
        EXPECT_STREQ(buffer, c.text) << "format " << c.format;
    }
    // Extreme values are cut to the buffer, never written past it.
    char buffer[FORMAT_DATE_TEXT_LEN + 8];
    std::memset(buffer, 'x', sizeof buffer);
    SetDateFormat(0);
    // Each number takes 11 characters, so with two dashes the full text would need 35. The cut
    // text must still end in a null inside the buffer, and the x just behind it must survive.
    FormatDateText(buffer, -2147483647, -2147483647, -2147483647);
    EXPECT_EQ(std::strlen(buffer), FORMAT_DATE_TEXT_LEN - 1u);
    EXPECT_EQ(buffer[FORMAT_DATE_TEXT_LEN], 'x');
}

TEST_F(StateStore, DispScreenSize) {
    struct Case {
        int dispId;
        uint8_t vgaMode;
        uint8_t videoStandard;
        int width, height, result;
        const char* out;
    } cases[] = {
        {3, 1, 0, 800, 600, 0, ""},          {3, 2, 0, 800, 600, 0, ""},
        {3, 3, 0, 1024, 768, 0, ""},         {3, 4, 0, 1024, 768, 0, ""},
        {3, 10, 0, 1024, 768, 0, ""},        {3, 5, 0, 1280, 1024, 0, ""},
        {3, 12, 0, 1280, 1024, 0, ""},       {3, 13, 0, 1920, 1080, 0, ""},
        {3, 7, 0, 1024, 768, -1, "alloc Screen param error!\n"},
        {1, 0, 1, 704, 480, 0, ""},          {1, 0, 2, 704, 576, 0, ""},
        {2, 0, 9, 704, 576, 0, ""},
    };
    // Id 3 takes its size from the VGA mode; ids 1 and 2 take it from the video standard, where 1
    // gives 480 lines and the other values tried give 576. The unknown mode 7 still fills in 1024
    // by 768 but returns -1 and prints a message, so the size is usable even on failure.
    for (const Case& c : cases) {
        DeviceConfig config{};
        // The output table starts at 0 while display ids start at 1, hence the minus one.
        config.output[DISP_DEV_VGA - 1].mode = c.vgaMode;
        config.display[1].videoStandard = c.videoStandard;
        int size[2] = {0, 0};
        OutputCapture capture;
        EXPECT_EQ(GetDispScreenSize(config, c.dispId, size), c.result);
        EXPECT_EQ(capture.Out(), c.out);
        EXPECT_EQ(size[0], c.width) << "id " << c.dispId << " mode " << int(c.vgaMode);
        EXPECT_EQ(size[1], c.height);
    }
}

TEST_F(StateStore, DeviceConfigBeforeStartUp) {
    DeviceConfig* config = GetDeviceConfig();
    EXPECT_EQ(config->language, 1u);
    EXPECT_EQ(config->deviceNo, 255u);
    EXPECT_STREQ(config->deviceName, "Ostrovel");
    // Once filled, it is not read again.
    config->deviceNo = 12;
    // Both calls give the same shared object, so the change stays; a fresh fill would bring back
    // 255.
    EXPECT_EQ(GetDeviceConfig()->deviceNo, 12u);
}

TEST_F(StateStore, SharedResults) {
    LogSearchResult* result = GetLogSearchResult();
    EXPECT_EQ(result->count, 0);
    char* text = GetClearedTextBuffer();
    std::strcpy(text, "scratch");
    // Each call empties the one shared buffer, so text taken from it must be used or copied before
    // the next call.
    EXPECT_EQ(GetClearedTextBuffer()[0], '\0');
    EXPECT_EQ(MaxOf4(3, -1, 9, 2), 9);
    EXPECT_EQ(MinOf4(3, -1, 9, 2), -1);
}

TEST_F(StateStore, ScreenSizeAndFontOfTheCurrentOutput) {
    EXPECT_EQ(GetCurScreenWidth(), 1024);
    EXPECT_EQ(GetCurScreenHeight(), 768);
    SetCurDispDev(DISP_DEV_CVBS);
    EXPECT_EQ(GetCurScreenWidth(), 704);
    EXPECT_EQ(GetCurScreenHeight(), 576);
    EXPECT_EQ(GetCurCharSize(), GetCurFontHeight());
}

}  // namespace
