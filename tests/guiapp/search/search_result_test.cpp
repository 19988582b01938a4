// The record results over an engine that holds record files: every cell
// of every row with its icons, a file the engine answers -1 for and one
// without a start time (no recording, as the simulated engine's), totals of
// checked files above 4 GB, the size text's units, backup into the device
// browser, playback of a file (also while playback runs, with several
// channels and with the IP-channel question), and the lock toggle answered
// no, refused by the engine and accepted.
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "control.h"
#include "device_file_dialog.h"
#include "playback_state.h"
#include "preview_bitmaps.h"
#include "record_fixture.h"
#include "record_search_state.h"
#include "search_result_dialog.h"
#include "shared_screen_state.h"
#include "text_helpers.h"
#include "time_zones.h"

namespace {

constexpr int kDay = 1765785600;  // 2025-12-15 08:00 UTC

class SearchResultTest : public RecordScreenTest {
protected:
    struct Cell {
        std::string text;
        const void* image;
    };
    static std::vector<std::vector<Cell>> Cells(HWND list) {
        std::vector<std::vector<Cell>> rows;
        const int n = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int p = 0; p < n; ++p) {
            auto* row = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, p, 0));
            std::vector<Cell> cells(7);
            for (ListViewLink* l = row->cells.next; l != &row->cells; l = l->next) {
                auto* c = reinterpret_cast<ListViewSubItem*>(l);
                if (c->column >= 0 && c->column < 7) cells[c->column] = {c->text ? c->text : "", c->image};
            }
            rows.push_back(cells);
        }
        return rows;
    }
    static const void* IconBits(const char* key) {
        Bitmap b{};
        GetBmpInfo("searchresult", key, &b);
        return b.bits;
    }
    static const void* ImageBits(const void* image) {
        return image ? static_cast<const Bitmap*>(image)->bits : nullptr;
    }
    static std::string TotalText(HWND dialog) {
        char text[128] = "";
        SendDlgItemMessage(dialog, IDC_RESULT_TOTAL, MSG_GETTEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
        return text;
    }
    static std::string Total(const char* size) { return Caption("backupset", "totalsize") + ": " + size; }
    void Open(const std::function<void(HWND dialog, HWND list)>& steps) {
        SetFoundFileCount(static_cast<int>(RecordEngine::files.size()));
        RunModal([&] { return OpenSearchResultDialog(Host()); }, [&](HWND dialog) {
            HWND list = GetDlgItem(dialog, IDC_RESULT_LIST);
            ASSERT_NE(list, nullptr);
            steps(dialog, list);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
};

TEST_F(SearchResultTest, EveryRowShowsItsFileLeftToRight) {
    const int day = 1765785600;  // 2025-12-15 08:00 UTC
    RecordEngine::files = {MakeFile(1, day, day + 3725, 2048 * 1024, 0, 0),
                           MakeFile(16, day + 7200, day + 7261, 1023, 1, 3),
                           MakeFile(0, day + 9000, 0, 0, 1, 255)};
    LoadPreviewPopupBitmaps();  // the live view's, which the play marks come from
    Open([&](HWND dialog, HWND list) {
        EXPECT_EQ(GetSearchResultWindow(), dialog);
        const char* keys[] = {"sequence", "hdd", "starttime", "stoptime", "recordsize", "record_list_play",
                              "record_list_lock"};
        ASSERT_EQ(SendMessage(list, LVM_GETCOLUMNCOUNT, 0, 0), 7);
        for (int c = 0; c < 7; ++c) {
            char text[64] = "";
            ListViewColumnInfo info{};
            info.text = text;
            info.textMax = sizeof text;
            SendMessage(list, LVM_GETCOLUMN, c, reinterpret_cast<LPARAM>(&info));
            EXPECT_EQ(text, Caption("searchresult", keys[c])) << c;
        }
        const auto rows = Cells(list);
        ASSERT_EQ(rows.size(), 3u);
        auto when = [](int32_t t) {
            char text[DATE_TIME_TEXT_LEN];
            FormatDateTimeText(&t, 0, text);
            return std::string(text);
        };
        EXPECT_EQ(rows[0][0].text, "A1");
        EXPECT_EQ(rows[0][1].text, "1");
        EXPECT_EQ(rows[0][2].text, when(day));
        EXPECT_EQ(rows[0][3].text, "09:02:05");
        EXPECT_EQ(rows[0][4].text, "2,048KB");
        EXPECT_EQ(rows[1][0].text, "A16");
        EXPECT_EQ(rows[1][1].text, "4");
        EXPECT_EQ(rows[1][3].text, "10:01:01");
        EXPECT_EQ(rows[1][4].text, "0KB");
        EXPECT_EQ(rows[2][0].text, "") << "channel 0 has no name";
        EXPECT_EQ(rows[2][1].text, "256");
        // Play marks alternate; lock marks follow the state and the file number.
        auto* play = static_cast<Bitmap*>(GetResultPlayBitmap());
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(ImageBits(rows[0][5].image), play[1].bits);
        EXPECT_EQ(ImageBits(rows[1][5].image), play[0].bits);
        EXPECT_EQ(ImageBits(rows[0][6].image), IconBits("oddfileunlock_bmp"));
        EXPECT_EQ(ImageBits(rows[1][6].image), IconBits("evenfilelock_bmp"));
        EXPECT_EQ(ImageBits(rows[2][6].image), IconBits("oddfilelock_bmp"));
        for (int p = 0; p < 3; ++p) EXPECT_EQ(SendMessage(list, LVM_GETCHECK, p, 0), 1) << "every row checked";
        EXPECT_EQ(GetListViewFlushEnabled(), 1);
        EXPECT_EQ(GetCurrentCursorIdx(), 0);
        EXPECT_EQ(TotalText(dialog), Total("2,048KB"));
    });
}

TEST_F(SearchResultTest, FilesTheEngineCannotReadOrThatHaveNoStartAreLeftOutAndTheRowsKeepTheirFiles) {
    RecordEngine::files = {MakeFile(1, kDay, kDay, 1024, 0), MakeFile(2, kDay, kDay, 2048, 0),
                           MakeFile(3, kDay, kDay, 4096, 1), MakeFile(4, 0, 0, 8192, 0)};
    RecordEngine::unreadable = {2};
    Open([&](HWND dialog, HWND list) {
        const auto rows = Cells(list);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][0].text, "A1");
        EXPECT_EQ(rows[1][0].text, "A3");
        EXPECT_EQ(ImageBits(rows[1][6].image), IconBits("oddfilelock_bmp")) << "file 3 is odd";
        // The total counts the files the rows show: 1 KB + 4 KB.
        EXPECT_EQ(TotalText(dialog), Total("5KB"));
        // Unchecking row 1 (file 3) leaves file 1.
        SendMessage(list, LVM_UNCHECKITEM, 1, 0);
        SearchResultListNotify(list, IDC_RESULT_LIST, LVN_UNCHECKED, 1);
        EXPECT_EQ(TotalText(dialog), Total("1KB"));
    });
}

TEST_F(SearchResultTest, TheSimulatedEnginesResultsAreNoRecordings) {
    // The simulated engine writes only the channel byte of each record: no
    // start time, no recording, no row to play, lock or back up.
    ResetEngineOps();
    SetFoundFileCount(2);
    EXPECT_EQ(HasFoundRecording(), 0);
    RunModal([&] { return OpenSearchResultDialog(Host()); }, [&](HWND dialog) {
        EXPECT_TRUE(Cells(GetDlgItem(dialog, IDC_RESULT_LIST)).empty());
        EXPECT_EQ(TotalText(dialog), Total("0KB"));
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
}

TEST_F(SearchResultTest, TotalsAboveFourGigabytesAreSummedWide) {
    for (int i = 0; i < 3; ++i) RecordEngine::files.push_back(MakeFile(1, kDay, kDay, 0xFFFFFC00u, 0));
    Open([&](HWND dialog, HWND list) {
        // 3 x 4,194,303 KB = 12,582,909 KB: shown in MB.
        char expect[SIZE_TEXT_LEN];
        FormatSizeText(expect, 12582909 / 1024, "MB");
        EXPECT_EQ(TotalText(dialog), Total(expect));
        SearchResultListNotify(list, IDC_RESULT_LIST, LVN_UNCHECKALL, 0);
        EXPECT_EQ(TotalText(dialog), Total("0KB"));
        SearchResultListNotify(list, IDC_RESULT_LIST, LVN_CHECKALL, 0);
        EXPECT_EQ(TotalText(dialog), Total(expect));
        // Backup hands the browser the checked files' kilobytes.
        OnNextDialog([&](HWND browser) {
            EXPECT_EQ(GetDeviceFileState()->kind, DEV_FILES_BACKUP);
            SendMessage(browser, MSG_CLOSE, 0, 0);
        });
        ClickControl(dialog, IDC_RESULT_BACKUP);
        EXPECT_EQ(GetSearchResultBackupSize(), 12582909);
        EXPECT_EQ(GetDevFilesMode(), DEV_FILES_BACKUP);
        EXPECT_EQ(GetDevFilesSource(), DEV_FILES_FROM_RECORD_RESULTS);
        EXPECT_EQ(GetBackupFromClip(), 0);
        EXPECT_TRUE(IsWindow(dialog));
    });
}

TEST_F(SearchResultTest, TheSizeTextsUnits) {
    struct Case {
        int64_t bytes;
        int64_t size;
        const char* unit;
    };
    const Case cases[] = {
        {0, 0, "KB"},
        {100000LL * 1024, 100000, "KB"},
        {100001LL * 1024, 100001 / 1024, "MB"},
        {1000000000LL * 1024, 1000000000 / 1024, "MB"},
        {1000000001LL * 1024, 1000000001 / 1048576, "GB"},
        {-1, -1, "KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        char out[SIZE_TEXT_LEN], expect[SIZE_TEXT_LEN];
        FormatBackupSizeText(out, c.bytes);
        FormatSizeText(expect, c.size, c.unit);
        EXPECT_STREQ(out, expect);
    }
}

TEST_F(SearchResultTest, PlayingAFile) {
    RecordEngine::files = {MakeFile(3, 1000, 2000, 10, 0), MakeFile(5, 3000, 4000, 10, 0)};
    HWND search = OpenWindow({10, 10, 200, 200});
    SetRecordSearchWindow(search);
    static int startResult = 0;
    startResult = 0;
    EngineOverride start(&EngineOps::PlaybackStartByFile,
                         +[](int, int, const int32_t*, int, int, int* handle, int) {
                             if (handle) *handle = 0;
                             return startResult;
                         });
    auto starts = [](EngineCallLog& log) {
        int n = 0;
        for (const EngineCallRecord& c : log.Take()) n += c.op == "EnginePlaybackStartByFile";
        return n;
    };
    Open([&](HWND dialog, HWND list) {
        EngineCallLog log;
        // One channel searched: the file's channel and times, under the bar.
        SetRecordSearchChannelCount(1);
        SearchResultListNotify(list, IDC_RESULT_LIST, RESULT_PLAY_CLICK, 1);
        EXPECT_EQ(GetPlayFileIndex(), 2);
        EXPECT_EQ(GetSelectedPlaybackChannels()[0], 5);
        int from = 0, to = 0;
        GetPlaybackTimeRange(&from, &to);
        EXPECT_EQ(from, 3000);
        EXPECT_EQ(to, 4000);
        int kind = -1;
        HWND h1 = nullptr, h2 = nullptr;
        GetPlaybackOrigin(&kind, &h1, &h2);
        EXPECT_EQ(kind, PLAYBACK_FROM_SEARCH_RESULT);
        EXPECT_EQ(h1, dialog);
        EXPECT_EQ(h2, search);
        EXPECT_FALSE(IsWindowVisible(dialog));
        EXPECT_FALSE(IsWindowVisible(search));
        EXPECT_EQ(starts(log), 1);
        HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
        ASSERT_NE(bar, HWND_INVALID);
        // During playback on this output: nothing.
        EXPECT_EQ(PlaySearchResultFile(dialog, 0), 0);
        EXPECT_EQ(starts(log), 0);
        SendMessage(bar, MSG_CLOSE, 0, 0);
        Pump();
        ShowWindow(dialog, SW_SHOWNORMAL);
        ASSERT_EQ(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID);
        // Several channels: the channel dialog chooses; cancelled, no bar.
        SetRecordSearchChannelCount(2);
        bool chooser = false;
        OnNextDialog([&](HWND select) {
            chooser = true;
            SendMessage(select, MSG_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(PlaySearchResultFile(dialog, 0), 0);
        EXPECT_TRUE(chooser);
        EXPECT_EQ(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID);
        EXPECT_TRUE(IsWindowVisible(dialog));
        // A failed start: its error, back to live view, the list stays.
        SetRecordSearchChannelCount(1);
        startResult = -3;
        AnswerNextBox(IDOK);
        EXPECT_EQ(PlaySearchResultFile(dialog, 0), -3);
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        EXPECT_TRUE(IsWindowVisible(dialog));
        // IP channels in the way, answered no.
        startResult = -8;
        AnswerNextBox(IDNO);
        EXPECT_EQ(PlaySearchResultFile(dialog, 0), -8);
        EXPECT_EQ(Boxes().back().text, Caption("playback", "playback_err_closeipc"));
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID);
    });
    SetRecordSearchWindow(HWND_INVALID);
    DestroyMainWindow(search);
}

TEST_F(SearchResultTest, LockingAFile) {
    RecordEngine::files = {MakeFile(1, kDay, kDay, 10, 1), MakeFile(2, kDay, kDay, 10, 0)};
    Open([&](HWND dialog, HWND list) {
        auto row = [&](int p) { return reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, p, 0)); };
        auto lockBits = [&](int p) { return ImageBits(Cells(list)[p][6].image); };
        // A locked file whose lock expired, answered no: unchanged.
        RecordEngine::lockExpired = 1;
        AnswerNextBox(IDNO);
        EXPECT_EQ(ToggleSearchResultLock(dialog, row(0), 0), -1);
        EXPECT_EQ(Boxes().back().text, Caption("searchrecord", "lockexpired"));
        EXPECT_TRUE(RecordEngine::locks.empty());
        EXPECT_EQ(lockBits(0), IconBits("oddfilelock_bmp"));
        // The engine refuses: the icon stays.
        RecordEngine::lockExpired = 0;
        RecordEngine::lockAnswer = -1;
        EXPECT_EQ(ToggleSearchResultLock(dialog, row(1), 1), -1);
        EXPECT_EQ(RecordEngine::locks.back(), (std::pair<int, int>{1, 2}));
        EXPECT_EQ(lockBits(1), IconBits("evenfileunlock_bmp"));
        // Accepted: file 2 locked, file 1 unlocked.
        RecordEngine::lockAnswer = 0;
        SearchResultListNotify(list, IDC_RESULT_LIST, RESULT_LOCK_CLICK, 1);
        EXPECT_EQ(RecordEngine::locks.back(), (std::pair<int, int>{1, 2}));
        EXPECT_EQ(lockBits(1), IconBits("evenfilelock_bmp"));
        EXPECT_EQ(ToggleSearchResultLock(dialog, row(0), 0), 0);
        EXPECT_EQ(RecordEngine::locks.back(), (std::pair<int, int>{0, 1}));
        EXPECT_EQ(lockBits(0), IconBits("oddfileunlock_bmp"));
        EXPECT_EQ(GetCurrentCursorIdx(), 0);
        // A handle that is not the row's, or no row: refused.
        const size_t calls = RecordEngine::locks.size();
        EXPECT_EQ(ToggleSearchResultLock(dialog, row(1), 0), -1);
        EXPECT_EQ(ToggleSearchResultLock(dialog, nullptr, 0), -1);
        EXPECT_EQ(ToggleSearchResultLock(dialog, row(0), 7), -1);
        EXPECT_EQ(RecordEngine::locks.size(), calls);
    });
}

TEST_F(SearchResultTest, CancelClosesAndPaintsTheBand) {
    const int result = RunModal([&] { return OpenSearchResultDialog(Host()); }, [&](HWND dialog) {
        Pump();
        Rect rc{};
        GetWindowRect(dialog, &rc);
        EXPECT_EQ(Pixel(rc.right - 20, rc.bottom - 10), 0x282725u);
        EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDCANCEL));
        ClickControl(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GetSearchResultWindow(), HWND_INVALID);
}

}  // namespace
