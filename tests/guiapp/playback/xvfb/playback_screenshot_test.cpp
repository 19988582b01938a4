// Playback on a real X server (run under xvfb-run with SDL_VIDEODRIVER=x11):
// live-view playback with its bar and channel panel over a day of records,
// the bar on the second output, and the record-file channel dialog. Each
// screenshot of the host window taken by xwd must show the frame buffer
// pixel for pixel. With SVT_SHOTS_DIR set, the screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../playback_fixture.h"
#include "playback_bar.h"
#include "playback_operations.h"
#include "record_search_state.h"
#include "select_chan_dialog.h"
#include "window.h"
#include "window_shot.h"

namespace {

class PlaybackOnX : public PlaybackTest {};

int TwoFiles(int) { return 2; }
int FileInfo(PlaybackFileInfo* info, int index, int) {
    info->type = index == 1 ? 0 : 1;  // a normal file, then an event file
    info->length = index == 1 ? 600 : 300;
    return 0;
}
int Total(int) { return 1200; }
int Records(int32_t* results, int*, int, int start, int) {
    std::time_t when = start;
    std::tm day{};
    localtime_r(&when, &day);
    if (day.tm_mday % 3 == 0) return 0;
    results[0] = day.tm_mday % 5 == 0 ? 1 : 0;  // an event record on every fifth day
    return 1;
}

TEST_F(PlaybackOnX, TheBarThePanelAndTheChannelDialogShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    EngineOverride files(&EngineOps::PlaybackGetFileCount, TwoFiles);
    EngineOverride info(&EngineOps::PlaybackGetFileInfo, FileInfo);
    EngineOverride total(&EngineOps::PlaybackGetTotalTime, Total);
    EngineOverride records(&EngineOps::FindRecordInTime, Records);

    // Live-view playback of channel 2: the bar and the panel.
    Select({2});
    const HWND bar = CreatePlaybackBar(Host());
    ASSERT_NE(bar, HWND_INVALID);
    PlaybackPositionCallback(0, 420, 0, 0, 0, 3);
    Pump();
    InvalidateRect(bar, nullptr, TRUE);
    Pump();
    ExpectWindowShowsFrame("playback_live");
    SendMessage(GetPbSelectWindow(), MSG_CLOSE, 0, 0);
    SendMessage(bar, MSG_CLOSE, 0, 0);
    Pump();

    // The record-file channel dialog over a search of channels 1, 3 and 5.
    int* searched = GetRecordSearchChannels();
    searched[0] = 1;
    searched[1] = 3;
    searched[2] = 5;
    SetRecordSearchChannelCount(3);
    EngineOverride file(&EngineOps::GetRecordFile, +[](int, int, RecordFileInfo* f) {
        f->channel = 3;
        return 0;
    });
    RunModal([&] { return OpenSelectChanDialog(Host()); }, [&](HWND dialog) {
        Pump();
        ExpectWindowShowsFrame("playback_selectchan");
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });

    // The bar of the second output.
    UseOutput(1);
    Select({1});
    SetPlaybackOrigin(PLAYBACK_FROM_RECORD_SEARCH, HWND_INVALID, HWND_INVALID);
    const HWND second = CreatePlaybackBar(Host());
    ASSERT_NE(second, HWND_INVALID);
    Pump();
    ExpectWindowShowsFrame("playback_second_output");
    SendMessage(second, MSG_CLOSE, 0, 0);
    Pump();
}

}  // namespace
