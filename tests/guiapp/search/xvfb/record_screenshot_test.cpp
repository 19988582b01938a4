// The record search, a search over an engine that holds record files on
// several channels and days with their lock states (the result list it
// opens), and the one-day bar, on a real X server (xvfb-run with
// SDL_VIDEODRIVER=x11): a screenshot of the host window taken by xwd must
// show the frame buffer pixel for pixel. With SVT_SHOTS_DIR set, the
// screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../record_fixture.h"
#include "channel_grid.h"
#include "control.h"
#include "one_day_bar_dialog.h"
#include "preview_bitmaps.h"
#include "record_search_dialog.h"
#include "search_result_dialog.h"
#include "search_time.h"
#include "window_shot.h"

namespace {

void FillFiles() {
    const int day = 1765785600;  // 2025-12-15 08:00
    RecordEngine::files.clear();
    for (int i = 0; i < 12; ++i)
        RecordEngine::files.push_back(MakeFile(1 + i % 4, day + i * 3600 - (i / 6) * 86400,
                                               day + i * 3600 + 1800 - (i / 6) * 86400,
                                               (100u + 37u * i) * 1024 * 1024, i % 3 == 0, i % 2));
    RecordEngine::requestFiles = static_cast<int>(RecordEngine::files.size());
}

class RecordScreensOnX : public RecordScreenTest {};

TEST_F(RecordScreensOnX, TheSearchItsResultsAndTheOneDayBarShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    FillFiles();
    LoadPreviewPopupBitmaps();
    RunModal([&] { return OpenRecordSearchDialog(Host()); }, [&](HWND search) {
        for (int c : {1, 2, 3, 4}) SendDlgItemMessage(search, ChanBoxId(c), BM_SETCHECK, 1, 0);
        char date[12];
        FormatComboDate(date, 2025, 12, 15, TRUE);
        SendDlgItemMessage(search, IDC_SEARCH_START_DATE, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(date));
        FormatComboDate(date, 2025, 12, 16, TRUE);
        SendDlgItemMessage(search, IDC_SEARCH_END_DATE, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(date));
        Pump();
        ExpectWindowShowsFrame("record_search");
        // The search lists what the engine found.
        int rows = 0;
        OnNextDialog([&](HWND results) {
            HWND list = GetDlgItem(results, IDC_RESULT_LIST);
            rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
            SendMessage(list, LVM_UNCHECKITEM, 2, 0);
            SearchResultListNotify(list, IDC_RESULT_LIST, LVN_UNCHECKED, 2);
            Pump();
            ExpectWindowShowsFrame("record_results");
            SendMessage(results, MSG_CLOSE, 0, 0);
        });
        ClickControl(search, IDC_RECORD_SEARCH);
        EXPECT_EQ(rows, 12);
        // The day in detail.
        SetSearchDaySpanStart(8, 30);
        OnNextDialog([&](HWND bar) {
            Pump();
            ExpectWindowShowsFrame("record_one_day_bar");
            SendMessage(bar, MSG_CLOSE, 0, 0);
        });
        SendDlgItemMessage(search, IDC_SEARCH_START_HOUR, CB_SETSPINVALUE, 8, 0);
        ClickControl(search, IDC_RECORD_DETAIL);
        SendMessage(search, MSG_CLOSE, 0, 0);
    });
}

}  // namespace
