// The record results over an engine that holds record files: every cell
// of every row with its icons, a file the engine answers -1 for and one
// without a start time (no recording, as the simulated engine's), totals of
// checked files above 4 GB, the size text's units, backup into the device
// browser, playback of a file (also while playback runs, with several
// channels and with the IP-channel question), the lock toggle answered
// no, refused by the engine and accepted, and a long result that opens with
// its first rows and fills after, with clicks made while it fills.
#include <cstring>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app_messages.h"
#include "control.h"
#include "device_file_dialog.h"
#include "list_rows.h"
#include "playback_state.h"
#include "preview_bitmaps.h"
#include "record_fixture.h"
#include "record_search_state.h"
#include "screen_dialog.h"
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
    RecordEngine::devices = 1;  // the browser then opens without its no-device box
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

// A long result: the list is on the screen, with its first rows, before
// the engine is asked for the last file; the rest follow in order, each file
// read once. What a user does while it fills holds for the rows that come
// after; closed while it fills, the list reads no more.
class SearchResultLongTest : public SearchResultTest {
protected:
    static constexpr int kOpening = 256, kSlice = 1024;
    static constexpr int kFiles = kOpening + kSlice + 3;  // the opening's rows, a slice and a few more
    static inline std::vector<int> reads;
    static inline int closeAt = 0;                 // the file whose reading closes the dialog
    static inline std::vector<uint32_t> atLast;    // the first row on the screen as the last file is read
    static inline std::function<void(HWND dialog, HWND list)> whileFilling;
    static inline int rowsWhenActing = 0;

    void SetUp() override {
        SearchResultTest::SetUp();
        reads.clear();
        closeAt = 0;
        atLast.clear();
        whileFilling = nullptr;
        rowsWhenActing = 0;
        for (int i = 1; i <= kFiles; ++i)
            RecordEngine::files.push_back(
                MakeFile(1 + i % 16, kDay + 600 * i, kDay + 600 * i + 599, (1 + i % 5) << 20, 0));
        g_engineOps.GetRecordFileInfo = ReadInfo;
        SetFoundFileCount(kFiles);
    }

    static HWND ListOfOpenDialog() { return GetDlgItem(GetSearchResultWindow(), IDC_RESULT_LIST); }

    static int ReadInfo(void* handle, RecordFileInfo* file) {
        const int n = handle ? *static_cast<int*>(handle) : 0;
        reads.push_back(n);
        if (n == kFiles) atLast = FirstRowBand(ListOfOpenDialog());
        if (n == closeAt) PostMessage(GetSearchResultWindow(), MSG_CLOSE, 0, 0);
        return RecordEngine::GetInfo(handle, file);
    }

    // The frame's pixels across the middle lines of the list's first row,
    // over its first five columns.
    static std::vector<uint32_t> FirstRowBand(HWND list) {
        if (!list || list == HWND_INVALID || SendMessage(list, LVM_GETITEMCOUNT, 0, 0) < 1) return {};
        const Point mid = ListRowPoint(list, 0);
        const int left = ScreenRectOf(list).left;
        int width = 0;
        for (int c = 0; c < 5; ++c) width += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, c, 0));
        std::vector<uint32_t> band;
        for (int y = mid.y - 3; y <= mid.y + 3; ++y)
            for (int x = left; x < left + width; ++x) band.push_back(Pixel(x, y));
        return band;
    }

    // The dialog's own procedure, but whileFilling runs as the first slice
    // after the opening's rows comes up (the list still filling).
    static LRESULT Watched(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
        if (message == MSG_RESULT_FILL && whileFilling) {
            const auto act = std::move(whileFilling);
            whileFilling = nullptr;
            HWND list = GetDlgItem(dialog, IDC_RESULT_LIST);
            rowsWhenActing = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
            act(dialog, list);
        }
        return SearchResultDialogProc(dialog, message, wParam, lParam);
    }
    void OpenWatched(const std::function<void(HWND dialog, HWND list)>& steps) {
        RunModal([&] { return RunMenuScreen(Host(), Watched, "searchresult", SystemInfo, SCREEN_EXSTYLE_FRAMED); },
                 [&](HWND dialog) {
                     steps(dialog, GetDlgItem(dialog, IDC_RESULT_LIST));
                     if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
                 });
    }

    // The total line for the files whose rows are checked.
    static std::string TotalOfChecked(HWND list) {
        int64_t bytes = 0;
        for (int p = 0; p < kFiles; ++p)
            if (SendMessage(list, LVM_GETCHECK, p, 0) == 1) bytes += RecordEngine::files[p].size;
        char size[SIZE_TEXT_LEN];
        FormatBackupSizeText(size, bytes);
        return Total(size);
    }
};

TEST_F(SearchResultLongTest, ALongResultIsShownAtOnceAndFillsInOrder) {
    OpenWatched([&](HWND dialog, HWND list) {
        Pump();
        ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), kFiles);
        int misplaced = 0, unchecked = 0;
        for (int p = 0; p < kFiles; ++p) {
            const auto* row = reinterpret_cast<const ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, p, 0));
            misplaced += !row || row->itemData != static_cast<DWORD_PTR>(p + 1);
            unchecked += SendMessage(list, LVM_GETCHECK, p, 0) != 1;
        }
        EXPECT_EQ(misplaced, 0);
        EXPECT_EQ(unchecked, 0);
        EXPECT_EQ(ListCellText(list, kFiles - 1, 2).empty(), false);
        EXPECT_EQ(TotalText(dialog), TotalOfChecked(list));
        EXPECT_EQ(GetCurrentCursorIdx(), 0);
        // The first row as the screen shows it now, with its texts: the same
        // when the last file was read.
        const std::vector<uint32_t> band = FirstRowBand(list);
        EXPECT_GE(std::set<uint32_t>(band.begin(), band.end()).size(), 3u) << "the row has its texts";
        EXPECT_EQ(atLast, band) << "the first rows were on the screen before the last file was read";
    });
    std::vector<int> order(kFiles);
    for (int i = 0; i < kFiles; ++i) order[i] = i + 1;
    EXPECT_EQ(reads, order) << "each file once, in order";

    // Closed while the first slice after the opening is added: that slice
    // ends, and no further one is read.
    reads.clear();
    closeAt = kOpening + 1;
    OpenWatched([&](HWND, HWND) { Pump(); });
    Pump();
    EXPECT_EQ(static_cast<int>(reads.size()), kOpening + kSlice);
}

TEST_F(SearchResultLongTest, WhatAUserDoesWhileItFillsHoldsForTheRowsAfter) {
    struct Case {
        const char* what;
        std::function<void(HWND dialog, HWND list)> act;
        bool firstChecked, othersChecked;
    };
    const Case cases[] = {
        {"the first row's check box, then the start time's header (the list does not sort)",
         [&](HWND, HWND list) {
             const Point box = ListCheckBoxPoint(list, 0);
             Click(box.x, box.y);
             const Point header = ListHeaderPoint(list, 2);
             Click(header.x, header.y);
         },
         false, true},
        {"the header's check box, which unchecks every row",
         [&](HWND, HWND list) {
             const Point header = ListHeaderPoint(list, 0);
             Click(header.x, header.y);
         },
         false, false},
        {"the header's check box twice",
         [&](HWND, HWND list) {
             const Point header = ListHeaderPoint(list, 0);
             Click(header.x, header.y);
             Click(header.x, header.y);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        whileFilling = c.act;
        OpenWatched([&](HWND dialog, HWND list) {
            Pump();
            EXPECT_GT(rowsWhenActing, 0);
            EXPECT_LT(rowsWhenActing, kFiles) << "the list was still filling";
            ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), kFiles);
            EXPECT_EQ(SendMessage(list, LVM_GETCHECK, 0, 0) == 1, c.firstChecked);
            int othersWrong = 0, misplaced = 0;
            for (int p = 1; p < kFiles; ++p) {
                othersWrong += (SendMessage(list, LVM_GETCHECK, p, 0) == 1) != c.othersChecked;
                const auto* row = reinterpret_cast<const ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, p, 0));
                misplaced += !row || row->itemData != static_cast<DWORD_PTR>(p + 1);
            }
            EXPECT_EQ(othersWrong, 0);
            EXPECT_EQ(misplaced, 0);
            EXPECT_EQ(TotalText(dialog), TotalOfChecked(list));
        });
    }
}

TEST_F(SearchResultLongTest, BackupWhileItFillsTakesEveryFile) {
    RecordEngine::devices = 1;  // the browser then opens without its no-device box
    int rowsAtBrowser = 0;
    whileFilling = [&](HWND dialog, HWND list) {
        OnNextDialog([&, list](HWND browser) {
            rowsAtBrowser = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
            SendMessage(browser, MSG_CLOSE, 0, 0);
        });
        ClickControl(dialog, IDC_RESULT_BACKUP);
    };
    OpenWatched([&](HWND, HWND) { Pump(); });
    EXPECT_LT(rowsWhenActing, kFiles);
    EXPECT_EQ(rowsAtBrowser, kFiles);
    int64_t bytes = 0;
    for (const RecordFileInfo& f : RecordEngine::files) bytes += f.size;
    EXPECT_EQ(GetSearchResultBackupSize(), bytes / 1024);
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
