// The log result list over an engine that holds a log: every cell of every
// row left to right with the row pictures by major type, entries the engine
// leaves unwritten or counts beyond what it holds, the time sort, the
// detail's three ways in, export, playback with and without the right, the
// entry playback routine, closing and painting.
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "control.h"
#include "device_file_dialog.h"
#include "log_detail_dialog.h"
#include "log_fixture.h"
#include "log_result_dialog.h"
#include "log_types.h"
#include "playback_state.h"
#include "shared_screen_state.h"
#include "time_zones.h"

namespace {

// Sits at file scope because ServeUsers, a plain function put into the engine's table, can capture
// nothing. The test that uses it fills it before installing the override.
UserConfig g_users;

// Most expected texts come from the formatting functions for types and times, so they follow the
// loaded captions. The helpers read the list through its messages and walk the row structures
// directly.
class LogResultTest : public LogScreenTest {
protected:
    // The rows' cells, by position then column (left to right).
    struct Cell {
        std::string text;
        const void* image;
        uint32_t flags;
    };
    // Takes a snapshot of the whole list: texts are copied into strings, while the image pointers
    // still refer to what the rows hold. Rows come back in display order, so index p is list
    // position p.
    static std::vector<std::vector<Cell>> Cells(HWND list) {
        std::vector<std::vector<Cell>> rows;
        const int n = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int p = 0; p < n; ++p) {
            auto* row = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, p, 0));
            // The four cells start with empty text, no image and zero flags, so a column for which
            // the row has no sub-item reads as blank instead of shifting its neighbours.
            std::vector<Cell> cells(4);
            // The cells form a ring whose head lies inside the row, so the walk ends on returning
            // to the head's address, not on a null. The cast below relies on the link standing at
            // the start of ListViewSubItem.
            for (ListViewLink* l = row->cells.next; l != &row->cells; l = l->next) {
                auto* c = reinterpret_cast<ListViewSubItem*>(l);
                // Each cell is placed by its own column number, so the order of the links does not
                // matter. Numbers outside 0 to 3 are dropped before they can index past the
                // vector.
                if (c->column >= 0 && c->column < 4) cells[c->column] = {c->text ? c->text : "", c->image, c->flags};
            }
            rows.push_back(cells);
        }
        return rows;
    }
    static int RowTime(HWND list, int position) {
        auto* row = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, position, 0));
        // The entry's time travels in the low 32 bits of itemData. Narrowing to uint32_t first and
        // then to int brings negative times back: 0xFFFFFFFB becomes -5.
        return static_cast<int>(static_cast<uint32_t>(row->itemData));
    }
    static std::string Major(int major) {
        char t[LOG_TYPE_TEXT_LEN];
        LogMajorTypeText(major, t);
        return t;
    }
    static std::string When(int32_t time) {
        char t[DATE_TIME_TEXT_LEN];
        FormatDateTimeText(&time, 0, t);
        return t;
    }
    static std::string Minor(const LogEntry& e) {
        char t[LOG_TYPE_TEXT_LEN];
        LogMinorTypeText(&e, t);
        return t;
    }
    static std::string Param(const LogEntry& e) {
        char t[LOG_TYPE_TEXT_LEN];
        LogParamTypeText(&e, t);
        return t;
    }
    // Runs the steps while the dialog is up in its modal loop. LogEngine must be filled before the
    // call, because the dialog reads entries as it opens.
    void OpenList(const std::function<void(HWND dialog, HWND list)>& steps) {
        RunModal([&] { return OpenLogResultDialog(Host()); }, [&](HWND dialog) {
            HWND list = GetDlgItem(dialog, IDC_LOG_LIST);
            ASSERT_NE(list, nullptr);
            steps(dialog, list);
            // The steps may already have closed the dialog, so the close is sent only to a window
            // that still exists.
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
};

TEST_F(LogResultTest, EveryRowShowsItsCellsLeftToRightWithThePictureOfItsMajorType) {
    LogEntry remote = MakeEntry(1700000000, 3, 112);
    remote.remoteHost = 0xAC084C42;
    remote.paramType = 8;
    LogEntry smart = MakeEntry(1700000100, 4, 162);
    smart.extraType = 5;
    LogEntry disk = MakeEntry(1700000200, 2, 36);
    disk.extraType = 9;
    LogEntry alarm = MakeEntry(1700000300, 1, 1);
    alarm.paramType = 65536;
    LogEntry zero = MakeEntry(1700000400, 0, 3);
    LogEntry five = MakeEntry(1700000500, 5, 3);
    LogEntry all = MakeEntry(0, LOG_TYPE_ALL, 1);
    // The order here gives the positions the literal checks below use: smart is row 1, disk row 2,
    // zero row 4, five row 5 and all row 6.
    LogEngine::entries = {remote, smart, disk, alarm, zero, five, all};
    // Recording has to start before the dialog opens, or the refresh made on opening would be
    // missing from the count of two.
    EngineCallLog log;
    OpenList([&](HWND dialog, HWND list) {
        EXPECT_EQ(g_logResultWindow, dialog);
        // The columns, left to right.
        const char* keys[] = {"maintype", "recordtime", "vicetype", "paratype"};
        for (int c = 0; c < 4; ++c) {
            char text[64] = "";
            ListViewColumnInfo info{};
            info.text = text;
            info.textMax = sizeof text;
            SendMessage(list, LVM_GETCOLUMN, c, reinterpret_cast<LPARAM>(&info));
            EXPECT_EQ(text, Caption("searchlog", keys[c])) << c;
        }
        const auto rows = Cells(list);
        ASSERT_EQ(rows.size(), LogEngine::entries.size());
        // Slot and key are both major minus 1, so major 3 uses slot 2, "log_operation_bmp". The
        // range check in the loop keeps majors 0 and 5 from indexing outside these arrays.
        Bitmap pictures[4] = {};
        const char* pictureKeys[] = {"log_alarm_bmp", "log_exception_bmp", "log_operation_bmp", "log_information_bmp"};
        for (size_t p = 0; p < rows.size(); ++p) {
            SCOPED_TRACE(p);
            const LogEntry& e = LogEngine::entries[p];
            EXPECT_EQ(rows[p][0].text, Major(e.major));
            EXPECT_EQ(rows[p][1].text, When(e.time));
            EXPECT_EQ(rows[p][2].text, Minor(e));
            EXPECT_EQ(rows[p][3].text, Param(e));
            EXPECT_EQ(RowTime(list, static_cast<int>(p)), e.time);
            if (e.major >= 1 && e.major <= 4) {
                ASSERT_EQ(GetBmpInfo("searchlog", pictureKeys[e.major - 1], &pictures[e.major - 1]), 1);
                ASSERT_NE(rows[p][0].image, nullptr);
                // The row and the test hold separate Bitmap structures, so their bits are
                // compared, not the addresses of the structures.
                EXPECT_EQ(static_cast<const Bitmap*>(rows[p][0].image)->bits, pictures[e.major - 1].bits);
                EXPECT_EQ(rows[p][0].flags & LVFLAG_BITMAP, LVFLAG_BITMAP);
            } else {
                EXPECT_EQ(rows[p][0].image, nullptr) << "no picture outside the four major types";
                EXPECT_EQ(rows[p][0].flags & LVFLAG_BITMAP, 0u);
            }
        }
        EXPECT_EQ(rows[4][0].text, "Unknown Type Value: 0");
        EXPECT_EQ(rows[5][0].text, "Unknown Type Value: 5");
        EXPECT_EQ(rows[6][2].text, Caption("searchlog", "recordall"));
        EXPECT_EQ(rows[1][3].text, Caption("searchlog", "param_hddcycle"));
        EXPECT_EQ(rows[2][3].text, Caption("searchlog", "param_recplan"));
        EXPECT_EQ(GetListViewFlushEnabled(), 1);
        EXPECT_EQ(GetCurrentCursorIdx(), 0);
    });
    // Entries read one by one, 1 to n; the result refreshed on opening and
    // again on closing.
    EXPECT_EQ(LogEngine::readIndexes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    int refreshes = 0;
    // Each comparison adds 1 when the operation's name matches and 0 otherwise.
    for (const EngineCallRecord& c : log.Take()) refreshes += c.op == "EngineGetLogSearchResult";
    EXPECT_EQ(refreshes, 2);
}

// LogEngine::Read returns without touching the entry for indexes 2 and 3. Their rows therefore
// show whatever the entry held before the call, and the zero type and time expected here need it
// cleared before each read; otherwise major 3 of the first row would appear again.
TEST_F(LogResultTest, EntriesTheEngineLeavesUnwrittenShowNothingOfTheRowBefore) {
    LogEntry first = MakeEntry(1700000000, 3, 80);
    first.paramType = 2;
    LogEngine::entries = {first};
    LogEngine::reportedCount = 3;  // counts two entries more than it holds
    OpenList([&](HWND, HWND list) {
        const auto rows = Cells(list);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0][2].text, Minor(first));
        for (size_t p = 1; p < 3; ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(rows[p][0].text, "Unknown Type Value: 0");
            EXPECT_EQ(rows[p][0].image, nullptr);
            EXPECT_EQ(rows[p][1].text, When(0));
            EXPECT_EQ(rows[p][2].text, "");
            EXPECT_EQ(rows[p][3].text, "N/A");
        }
    });
}

TEST_F(LogResultTest, CountsOutsideWhatTheListTakes) {
    const struct {
        int count;
        int rows;
    } cases[] = {{0, 0}, {1, 1}, {-5, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        LogEngine::reportedCount = c.count;
        // The indexes pile up across openings, so they are cleared for each case to let the size
        // below count this opening's reads alone.
        LogEngine::readIndexes.clear();
        OpenList([&](HWND, HWND list) {
            EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), c.rows);
            EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNCOUNT, 0, 0), 4);
            EXPECT_EQ(GetListViewFlushEnabled(), 1) << "the list paints again";
        });
        EXPECT_EQ(static_cast<int>(LogEngine::readIndexes.size()), c.rows);
    }
}

// A long result: the list is on the screen, with its first rows, before
// the engine is asked for the last entry; the rest follow in order, each
// entry read once; closed while it fills, the list reads no more.
class LogResultLongTest : public LogResultTest {
protected:
    // The entry number whose reading takes the atLast snapshot. These fields are static because
    // Read is installed as a plain function and has no fixture object.
    static inline int last = 0;
    static inline std::vector<uint32_t> before, atLast;  // the list's pixels
    // Samples the screen on a coarse grid, every third line and fifth column, always in the same
    // order, so two snapshots can be compared element by element. Without a list window it returns
    // an empty vector, which the test tells apart from a drawn list.
    static std::vector<uint32_t> ListPixels() {
        HWND list = GetDlgItem(g_logResultWindow, IDC_LOG_LIST);
        if (!list || list == HWND_INVALID) return {};
        const Rect r = ScreenRectOf(list);
        std::vector<uint32_t> pixels;
        for (int y = r.top; y < r.bottom; y += 3)
            for (int x = r.left; x < r.right; x += 5) pixels.push_back(Pixel(x, y));
        return pixels;
    }
    static inline int closeAt = 0;  // the entry whose reading closes the dialog
    // Takes the snapshots before handing the entry over, so atLast shows the list as it stood
    // without the last row.
    static void Read(LogEntry* entry, const LogSearchResult* result, int index, int zero) {
        if (index == 1) before = ListPixels();
        if (index == last) atLast = ListPixels();
        // Posted, not sent: the close waits in the queue while the read returns and the current
        // slice is finished. Sending it would close the dialog in the middle of a read.
        if (index == closeAt) PostMessage(g_logResultWindow, MSG_CLOSE, 0, 0);
        LogEngine::Read(entry, result, index, zero);
    }
};

TEST_F(LogResultLongTest, ALongResultIsShownAtOnceAndFillsInOrder) {
    // Static fields outlive a test, so the closing point is set explicitly. Entries count from 1,
    // so 0 matches no read.
    closeAt = 0;
    // This makes 10243 entries: 1 to 2048 on opening, 2049 to 10240 in one full slice, and 10241
    // to 10243 in a short last one.
    const int n = 2048 + 8192 + 3;  // the opening's rows, a whole slice and a few more
    // Times rise with the entry number, so position p, which holds entry p + 1, must show 1001 +
    // p. Majors cycle through 1 to 4.
    for (int i = 1; i <= n; ++i) LogEngine::entries.push_back(MakeEntry(1000 + i, 1 + i % 4, 1));
    last = n;
    // Replaces the reader that SetUp installed; this one still passes each call on to
    // LogEngine::Read, so the indexes are recorded as before.
    g_engineOps.SearchLog = Read;
    OpenList([&](HWND, HWND list) {
        // Rows beyond the opening's arrive in later slices, so the messages are run before the
        // full count is checked.
        Pump();
        ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), n);
        // Positions 2047 and 2048 lie on either side of the join between the opening's rows and
        // the first slice, where a row lost or doubled would show.
        for (int p : {0, 2047, 2048, n - 1}) EXPECT_EQ(RowTime(list, p), 1001 + p) << p;
    });
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i + 1;
    EXPECT_EQ(LogEngine::readIndexes, order) << "each entry once, in order";
    ASSERT_FALSE(before.empty());
    EXPECT_NE(atLast, before) << "the list was drawn before its last row came";

    // Closed while the first slice after the opening is added: that slice
    // ends, and no further one is read.
    LogEngine::readIndexes.clear();
    // Entry 2049 is the first one after the opening's 2048, so the close is queued as the slice
    // begins.
    closeAt = 2049;
    // The steps are empty because the reader itself asks for the close.
    RunModal([&] { return OpenLogResultDialog(Host()); }, [&](HWND) {});
    Pump();
    // The total is 10240: the slice under way runs to its end, and the last three entries are
    // never asked for.
    EXPECT_EQ(static_cast<int>(LogEngine::readIndexes.size()), 2048 + 8192);
}

TEST_F(LogResultTest, TheTimeColumnSortsByEntryTime) {
    // The extreme times catch a comparison made by subtraction: INT32_MAX minus -5 does not fit in
    // 32 bits and could turn the order round. The right order is INT32_MIN, -5, 100, 300,
    // INT32_MAX.
    LogEngine::entries = {MakeEntry(300, 1, 1), MakeEntry(INT32_MAX, 1, 1), MakeEntry(-5, 1, 1),
                          MakeEntry(100, 1, 1), MakeEntry(INT32_MIN, 1, 1)};
    OpenList([&](HWND, HWND list) {
        auto* r0 = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, 0, 0));
        auto* r1 = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, 1, 0));
        EXPECT_LT(CompareLogTime(r0, r1, nullptr), 0);
        EXPECT_GT(CompareLogTime(r1, r0, nullptr), 0);
        // Column 1 is the record time, counting from 0 at the left.
        EXPECT_EQ(SendMessage(list, LVM_SORTBYCOLUMN, 1, 0), 0);
        std::vector<int> times;
        for (int p = 0; p < 5; ++p) times.push_back(RowTime(list, p));
        std::vector<int> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(times, sorted);
        EXPECT_EQ(times.front(), INT32_MIN);
        EXPECT_EQ(times.back(), INT32_MAX);
    });
}

TEST_F(LogResultTest, TheDetailOpensByKeyDoubleClickAndButton) {
    LogEngine::entries = {MakeEntry(100, 1, 1), MakeEntry(200, 2, 33), MakeEntry(300, 3, 80)};
    // The stored index counts from 1 while list positions count from 0, so position 2 is stored as
    // 3. Setting it beforehand gives the detail button an entry to open with no row selected.
    SetSelectedLogIndex(1);
    OpenList([&](HWND dialog, HWND list) {
        // Key 147 with no row selected: the hint.
        SetFocusChild(list);
        // The answer must be arranged before the key is sent, since SendMessage does not return
        // until the box is dismissed. The OnNextDialog calls below come first for the same reason.
        AnswerNextBox(IDOK);
        SendMessage(dialog, MSG_KEYDOWN, LOG_DETAIL_KEY, 0);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, Caption("alarmset", "itemselect"));
        // "detail" with nothing selected opens the stored entry.
        OnNextDialog([&](HWND detail) {
            EXPECT_EQ(g_logDetailIndex, 1);
            EXPECT_EQ(GetHosting(detail), dialog);
            SendMessage(detail, MSG_CLOSE, 0, 0);
        });
        ClickControl(dialog, IDC_LOG_DETAIL);
        // Key 147 on the third row.
        SendMessage(list, LVM_SELECTITEM, 2, 0);
        // Not while another control has the focus.
        SendMessage(dialog, MSG_KEYDOWN, LOG_DETAIL_KEY, 0);
        // The third row is selected by now, so a key that had been acted on would have stored 3
        // here.
        EXPECT_EQ(GetSelectedLogIndex(), 1);
        SetFocusChild(list);
        OnNextDialog([&](HWND detail) {
            EXPECT_EQ(g_logDetailIndex, 3);
            EXPECT_EQ(g_logDetailEntry.time, 300);
            SendMessage(detail, MSG_CLOSE, 0, 0);
        });
        SendMessage(dialog, MSG_KEYDOWN, LOG_DETAIL_KEY, 0);
        EXPECT_EQ(GetSelectedLogIndex(), 3);
        // A double click on the second row, hosted by the list's parent.
        SendMessage(list, LVM_SELECTITEM, 1, 0);
        OnNextDialog([&](HWND detail) {
            EXPECT_EQ(g_logDetailIndex, 2);
            EXPECT_EQ(GetHosting(detail), dialog);
            SendMessage(detail, MSG_CLOSE, 0, 0);
        });
        // The notification routine is called directly, as the list would call it, so the row comes
        // from the selection made above and not from a mouse position.
        LogResultListNotify(list, IDC_LOG_LIST, LVN_ITEMDBCLK, 0);
        EXPECT_EQ(GetSelectedLogIndex(), 2);
        // Enter on the list opens the row as key 147 does.
        OnNextDialog([&](HWND detail) {
            EXPECT_EQ(g_logDetailIndex, 2);
            SendMessage(detail, MSG_CLOSE, 0, 0);
        });
        SendMessage(dialog, MSG_KEYDOWN, 28, 0);
        // Other notifications and other keys open nothing.
        LogResultListNotify(list, IDC_LOG_LIST, LVN_ITEMCLICK, 0);
        SendMessage(dialog, MSG_KEYDOWN, 57, 0);
    });
    // The single box is the hint from the first key; none of the later steps raised another.
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(LogResultTest, ExportOpensTheDeviceBrowserForTheLog) {
    // Starts from a different mode, so the check after the dialog proves that the export button
    // changed it.
    SetDevFilesMode(DEV_FILES_BACKUP);
    std::string caption;
    OpenList([&](HWND dialog, HWND) {
        OnNextDialog([&](HWND browser) {
            // The caption is copied while the browser still exists, because it is compared after
            // the window has gone. A null caption becomes an empty string.
            caption = GetWindowCaption(browser) ? GetWindowCaption(browser) : "";
            EXPECT_EQ(GetDeviceFileState()->kind, DEV_FILES_LOG_EXPORT);
            SendMessage(browser, MSG_CLOSE, 0, 0);
        });
        AnswerNextBox(IDOK);  // no removable device: the browser says so as it opens
        ClickControl(dialog, IDC_LOG_DUMPOUT);
        EXPECT_TRUE(IsWindow(dialog));
    });
    EXPECT_EQ(GetDevFilesMode(), DEV_FILES_LOG_EXPORT);
    EXPECT_EQ(caption, Caption("searchlog", "loghandle_title"));
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, Caption("searchresult", "nodeviceerrorhint"));
}

// Answers the engine's user query with a copy of g_users and 0 for success.
int ServeUsers(UserConfig* users) {
    *users = g_users;
    return 0;
}

TEST_F(LogResultTest, PlayNeedsThePlaybackRight) {
    // Clears every row, so neither user is given a right here. User 0 is let through all the same,
    // while user 1 is refused.
    g_users = UserConfig{};
    std::strcpy(g_users.rows[0].name, "admin");
    std::strcpy(g_users.rows[1].name, "guest");  // no rights at all
    EngineOverride users(&EngineOps::GetUserConfig, ServeUsers);
    // Gives the origin a known value, so the refused attempt can be shown to leave it alone.
    SetPlaybackOrigin(PLAYBACK_FROM_LIVE, HWND_INVALID, HWND_INVALID);
    // The refused user goes first, because the allowed one changes the origin to PLAYBACK_FROM_LOG
    // and the "nothing changed" check would then fail.
    for (int user : {1, 0}) {
        SCOPED_TRACE(user);
        SetCurUserLogin(user, 1);
        // Takes the place of the log search screen, so the test can watch it being hidden for
        // playback and shown again afterwards.
        HWND search = OpenWindow({100, 100, 300, 300});
        SetLogSearchWindow(search);
        OpenList([&](HWND dialog, HWND) {
            if (user == 1) {
                AnswerNextBox(IDOK);
                ExpectNoScreen([&] { ClickControl(dialog, IDC_LOG_PLAY); });
            } else {
                ClickControl(dialog, IDC_LOG_PLAY);
            }
            int kind = -1;
            HWND hidden1 = nullptr, hidden2 = nullptr;
            GetPlaybackOrigin(&kind, &hidden1, &hidden2);
            if (user == 1) {
                ASSERT_EQ(Boxes().size(), 1u);
                EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
                EXPECT_EQ(kind, PLAYBACK_FROM_LIVE) << "nothing changed";
                EXPECT_TRUE(IsWindowVisible(dialog));
                EXPECT_TRUE(IsWindowVisible(search));
            } else {
                EXPECT_EQ(kind, PLAYBACK_FROM_LOG);
                EXPECT_EQ(hidden1, dialog);
                EXPECT_EQ(hidden2, search);
                EXPECT_FALSE(IsWindowVisible(dialog));
                EXPECT_FALSE(IsWindowVisible(search));
                EXPECT_EQ(IsPlaybackAudioOn(), 1);
                // The playback bar took over; closing it brings the log back.
                const HWND bar = GetPlaybackBarWindowEx(3);
                ASSERT_NE(bar, HWND_INVALID);
                EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
                SendMessage(bar, MSG_CLOSE, 0, 0);
                EXPECT_EQ(GetPlaybackBarWindowEx(3), HWND_INVALID);
                EXPECT_TRUE(IsWindowVisible(dialog));
                EXPECT_TRUE(IsWindowVisible(search));
            }
        });
        // The registered handle is withdrawn before the window is destroyed, so the shared state
        // does not keep pointing at a dead window.
        SetLogSearchWindow(HWND_INVALID);
        DestroyMainWindow(search);
    }
}

// Each way of failing has its own result: -50 without a selected row, -1 for a channel that cannot
// be played and -40 when the engine refuses the request.
TEST_F(LogResultTest, TheEntryPlaybackRoutine) {
    // MakeEntry zeroes the whole entry, so its channel is 0, which the routine takes as no
    // channel.
    LogEntry noChannel = MakeEntry(5000, 1, 3);
    LogEntry onThree = MakeEntry(5000, 1, 3);
    onThree.channel = 3;
    LogEntry outside = MakeEntry(5000, 1, 3);
    outside.channel = 999;
    LogEngine::entries = {noChannel, onThree, outside};
    // Static so that the captureless lambda below can read it; a lambda with captures would not
    // convert to the function pointer the engine table takes. The initializer runs once per
    // process, hence the separate assignment for repeated runs.
    static int refuse = 0;
    refuse = 0;
    EngineOverride set(&EngineOps::PlaybackSetChannels,
                       +[](const PlaybackRequest*, int, int*) { return refuse ? -1 : 2; });
    EngineCallLog log;
    OpenList([&](HWND dialog, HWND list) {
        EXPECT_EQ(PlayLogEntry(dialog), -50) << "no row selected";
        SendMessage(list, LVM_SELECTITEM, 0, 0);
        EXPECT_EQ(PlayLogEntry(dialog), -1) << "no channel";
        SendMessage(list, LVM_SELECTITEM, 2, 0);
        EXPECT_EQ(PlayLogEntry(dialog), -1) << "no such channel";
        SendMessage(list, LVM_SELECTITEM, 1, 0);
        // Drops the calls recorded so far, so that the search for the channel request sees only
        // what the next play causes.
        log.Take();
        EXPECT_EQ(PlayLogEntry(dialog), 0);
        EXPECT_EQ(GetSelectedPlaybackChannelCount(), 1);
        EXPECT_EQ(GetSelectedPlaybackChannels()[0], 3);
        int start = 0, stop = 0;
        GetPlaybackTimeRange(&start, &stop);
        // The range runs from 60 before the entry's time to 600 after it: 4940 to 5600 for an
        // entry at 5000.
        EXPECT_EQ(start, 5000 - 60);
        EXPECT_EQ(stop, 5000 + 600);
        // The 2 is what the override returned: the engine's non-negative answer is kept as the
        // number of files found.
        EXPECT_EQ(GetFoundFileCount(), 2);
        bool sent = false;
        for (const EngineCallRecord& c : log.Take()) sent = sent || c.op == "EnginePlaybackSetChannels";
        EXPECT_TRUE(sent);
        refuse = 1;
        EXPECT_EQ(PlayLogEntry(dialog), -40);
        // After the refusal, display switching must be enabled again, or the screen would stay
        // locked for a playback that never began.
        EXPECT_EQ(GetDispSwitchEnabled(), 1);
    });
}

TEST_F(LogResultTest, ReturnClosesAndPaintsItsBand) {
    // Calls RunModal directly instead of OpenList, because the test needs the dialog's return
    // value and closes it with its own button.
    const int result = RunModal([&] { return OpenLogResultDialog(Host()); }, [&](HWND dialog) {
        // Lets pending paint messages run first, since the next check reads pixels from the
        // screen.
        Pump();
        Rect rc{};
        GetWindowRect(dialog, &rc);
        // The point is 20 pixels in from the left edge and 10 up from the bottom, inside the band
        // the dialog paints along its lower edge.
        EXPECT_EQ(Pixel(rc.left + 20, rc.bottom - 10), 0x282725u);
        EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDCANCEL));
        ClickControl(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
    // Closing must reset the shared handle to HWND_INVALID, the value ListPixels and other users
    // of such handles treat as no window.
    EXPECT_EQ(g_logResultWindow, HWND_INVALID);
}

}  // namespace
