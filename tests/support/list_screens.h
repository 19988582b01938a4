// The screens that show a list, for the tables that walk them: engine
// answers, given through the engine override seam, that fill their lists
// with a few rows (recorded files for the record search's results, the
// handle counting them; three motion events for the event search's results;
// a count of 8 for PTZ presets and tracks), and a fixture mixin that opens a
// screen as a user does, shows its page and runs the table's steps on it.
//
//     class MyTest : public ListScreenTest<ScreenTest> {};
//     OnListScreen({"disks", [] {}, OpenDiskManagerDialog, nullptr}, [&](HWND window) { ... });
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine_fixture.h"
#include "gui_engine.h"
#include "screen_harness.h"
#include "window.h"

namespace listed_rows {

inline int ServeRecordFile(void* handle, RecordFileInfo* file) {
    const int n = handle ? *static_cast<int*>(handle) : 0;
    std::memset(file, 0, sizeof *file);
    file->channel = static_cast<uint8_t>(n);
    file->start = 1765785600 + 60 * n;
    file->stop = file->start + 30;
    file->size = 1024 * 1024;
    return 0;
}
inline int ServeEventCount(int, int) { return 3; }
inline int ServeEvent(int, int index, EventSearchResult* result) {
    std::memset(result, 0, sizeof *result);
    result->type = EVENT_TYPE_MOTION;
    result->sources = 1;
    result->source = index;
    result->start = 3600 * index;
    result->end = result->start + 60;
    return 0;
}
inline int ServeCount8(int) { return 8; }

// The answers above, for the life of the object (made after the harness
// reset the engine table).
class Served {
public:
    Served()
        : files_(&EngineOps::GetRecordFileInfo, ServeRecordFile),
          eventCount_(&EngineOps::GetSearchResultCount, ServeEventCount),
          events_(&EngineOps::GetSearchResult, ServeEvent),
          presets_(&EngineOps::GetPtzPresetCount, ServeCount8),
          tracks_(&EngineOps::GetPtzTrackCount, ServeCount8) {}

private:
    EngineOverride<decltype(EngineOps::GetRecordFileInfo)> files_;
    EngineOverride<decltype(EngineOps::GetSearchResultCount)> eventCount_;
    EngineOverride<decltype(EngineOps::GetSearchResult)> events_;
    EngineOverride<decltype(EngineOps::GetPtzPresetCount)> presets_;
    EngineOverride<decltype(EngineOps::GetPtzTrackCount)> tracks_;
};

}  // namespace listed_rows

// A screen as the tables open it.
struct ListScreen {
    const char* name;
    std::function<void()> prepare;             // engine answers and hand-overs
    std::function<int(HWND host)> openModal;   // a modal screen, or
    std::function<HWND(HWND host)> openPanel;  // a modeless one
    int nextPages = 0;                         // the recorder's Next key to the page wanted
    int fill = 0;                              // a button that fills the list (a search), 0 none
    bool empty = false;                        // a list the simulated engine leaves empty
};

template <class Base>
class ListScreenTest : public Base {
protected:
    static constexpr int kNextPageKey = 156;

    // Opens the screen, shows its page, runs steps on the screen's window
    // and closes it again.
    void OnListScreen(const ListScreen& s, const std::function<void(HWND window)>& steps) {
        s.prepare();
        const auto run = [&](HWND window) {
            for (int i = 0; i < s.nextPages; ++i) this->PressKey(kNextPageKey);
            if (s.fill) SendMessage(window, MSG_COMMAND, static_cast<WPARAM>(s.fill), 0);
            steps(window);
        };
        if (s.openModal) {
            this->RunModal([&] { return s.openModal(this->Host()); }, [&](HWND dialog) {
                run(dialog);
                if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
            });
            return;
        }
        HWND panel = s.openPanel(this->Host());
        this->Pump();
        ASSERT_TRUE(panel && panel != HWND_INVALID);
        run(panel);
        SendMessage(panel, MSG_CLOSE, 0, 0);
        this->Pump();
    }
};
