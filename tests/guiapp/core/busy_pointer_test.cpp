// The pointer over what waits for the user: work runs under the busy
// pointer, and a message box it ends with, which tells or asks something,
// and a screen it opens for the user show the arrow at once, without a move
// of the mouse, in the frame where the pointer stands; the arrow stays once
// they are answered.
#include <functional>
#include <string>

#include "busy_cursor.h"
#include "device_file_dialog.h"
#include "engine_fixture.h"
#include "gdi.h"
#include "hints.h"
#include "log_search_dialog.h"
#include "screen_harness.h"
#include "shared_screen_state.h"

namespace {

int g_logEntries = 0;

int FindLog(int, int, int, int, void* handle) {
    if (handle) static_cast<LogSearchResult*>(handle)->count = g_logEntries;
    return 0;
}
void CountLog(LogSearchResult* result) {
    if (result) result->count = g_logEntries;
}
void ReadLog(LogEntry* entry, const LogSearchResult*, int index, int) {
    if (entry) *entry = LogEntry{}, entry->time = 1000 * index, entry->major = 1, entry->minor = 3;
}

struct WaitCase {
    const char* name;
    std::function<void()> prepare;  // the engine's answers, the hand-over
    std::function<int(HWND host)> open;
    int button;            // clicked on the screen: the work
    const char* boxKey;    // the box it ends with ("section/key"), or
    bool opensScreen;      // the screen it opens for the user
};

class BusyPointerTest : public ScreenTest {
protected:
    // Whether the frame shows system cursor `index` at the pointer: every pixel
    // its mask leaves opaque holds the cursor's own colour there.
    static bool FrameShowsCursor(int index) {
        const HCURSOR cursor = GetSystemCursor(index);
        if (!cursor) return false;
        Point at{};
        GetCursorPos(&at);
        const auto* mask = reinterpret_cast<const uint32_t*>(cursor->andBits);
        const auto* image = reinterpret_cast<const uint32_t*>(cursor->xorBits);
        int opaque = 0;
        for (int y = 0; y < CURSOR_SIZE; ++y) {
            for (int x = 0; x < CURSOR_SIZE; ++x) {
                const int sx = at.x - cursor->hotX + x, sy = at.y - cursor->hotY + y;
                if (sx < 0 || sy < 0 || sx >= 1024 || sy >= 768 || mask[y * CURSOR_SIZE + x] != 0) continue;
                ++opaque;
                if ((Pixel(sx, sy) & 0xFFFFFF) != (image[y * CURSOR_SIZE + x] & 0xFFFFFF)) return false;
            }
        }
        return opaque > 0;
    }
    // The pointer as the user sees it while something waits for them.
    void ExpectArrow(const char* when) {
        EXPECT_EQ(GetCurrentCursorIdx(), NORMAL_CURSOR) << when;
        EXPECT_TRUE(FrameShowsCursor(NORMAL_CURSOR)) << when << ": the frame shows no arrow at the pointer";
        EXPECT_FALSE(FrameShowsCursor(BUSY_CURSOR)) << when << ": the frame shows the busy pointer";
    }
};

TEST_F(BusyPointerTest, WhatWaitsForTheUserAfterTheWorkShowsTheArrow) {
    EngineOverride find(&EngineOps::FindRecordFiles, FindLog);
    EngineOverride count(&EngineOps::GetLogSearchResult, CountLog);
    EngineOverride read(&EngineOps::SearchLog, ReadLog);
    const WaitCase cases[] = {
        {"a log search that finds nothing", [] { g_logEntries = 0; }, OpenLogSearchDialog, IDC_LOG_SEARCH,
         "searchlog/nologfile", false},
        {"a log search that finds entries: the list", [] { g_logEntries = 3; }, OpenLogSearchDialog, IDC_LOG_SEARCH,
         nullptr, true},
        // (It says there is none as it opens, too.)
        {"the configuration browser's device button without a device",
         [] {
             SetDevFilesMode(DEV_FILES_CONFIG);
             AnswerBoxOfOpening(IDOK);
         },
         OpenDeviceFileDialog, IDC_BROWSER_DEVICE, "searchresult/nodeviceerrorhint", false},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        size_t boxes = 0;
        bool waited = false;
        RunModal([&] { return c.open(Host()); }, [&](HWND dialog) {
            boxes = Boxes().size();
            if (c.boxKey) {
                AnswerNextBox(IDOK, [&](HWND) {
                    waited = true;
                    ExpectArrow("while the box is up");
                });
            }
            if (c.opensScreen) {
                OnNextDialog([&](HWND screen) {
                    waited = true;
                    Pump();
                    ExpectArrow("while the screen is open");
                    SendMessage(screen, MSG_CLOSE, 0, 0);
                });
            }
            const Point at = CentreOf(GetDlgItem(dialog, c.button));
            Click(at.x, at.y);
            ExpectArrow("after it");
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        EXPECT_TRUE(waited) << "nothing waited for the user";
        if (c.boxKey) {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            const std::string key(c.boxKey);
            const std::string section = key.substr(0, key.find('/'));
            EXPECT_EQ(Boxes().back().text, Caption(section.c_str(), key.substr(key.find('/') + 1).c_str()));
        }
    }
}

// Work that goes on after a box runs under the busy pointer again until it
// is done.
TEST_F(BusyPointerTest, TheBusyPointerComesBackAfterABoxWhileTheWorkGoesOn) {
    RunModal([&] { return OpenLogSearchDialog(Host()); }, [&](HWND dialog) {
        BusyCursor busy;
        AnswerNextBox(IDOK, [&](HWND) { EXPECT_EQ(GetCurrentCursorIdx(), NORMAL_CURSOR); });
        ShowHintText(dialog, "working");
        EXPECT_EQ(GetCurrentCursorIdx(), BUSY_CURSOR);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    EXPECT_EQ(GetCurrentCursorIdx(), NORMAL_CURSOR);
}

}  // namespace
