// The event search's result list at 100, 1,000 and 4,000 events found: from
// its opening to the end of the list's first paint (the dialog shown with
// its first rows, each read from the engine and filled). Goal: within a
// frame (16.7 ms) at 4,000 rows. Beside it, as for the record search's
// list: filled_ms, from the opening to the last event read (the rows after
// the first ones come in slices after the first paint), which grows
// linearly with the rows, and slice_ms, the longest slice: what a click
// made while the list fills may wait for before it is handled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "app_messages.h"
#include "bench_app.h"
#include "config.h"
#include "control.h"
#include "event_condition.h"
#include "event_result_dialog.h"
#include "graphics/host_window.h"
#include "gui_engine.h"
#include "list_first_paint.h"
#include "screen_dialog.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_events = 0;
bool g_measureFill = false;  // the time the last event is read, when a filling is measured
Clock::time_point g_opened, g_filled;
double g_longestSlice = 0;  // seconds

int ServeCount(int, int) { return g_events; }

int ServeEvent(int, int index, EventSearchResult* event) {
    if (index < 1 || index > g_events || !event) return -1;
    if (g_measureFill && index == g_events) {
        g_filled = Clock::now();
        g_measureFill = false;
    }
    std::memset(event, 0, sizeof *event);
    const int channel = 1 + index % 16;
    event->type = EVENT_TYPE_MOTION;
    event->sources = 1ull << (channel - 1);
    event->source = channel;
    event->start = 1765785600 + 600 * index;
    event->end = event->start + 30;
    return 0;
}

constexpr int kClose = MSG_USER + 0x100;

// The result dialog, its list's first paint timed and its slices timed;
// after the first paint it closes, or waits for the last event when the
// filling is measured.
LRESULT Measured(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    if (message == kClose) {
        if (g_measureFill) {
            PostMessage(dialog, kClose, 0, 0);  // behind the next slice
            return 0;
        }
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        return 0;
    }
    const Clock::time_point start = Clock::now();
    const LRESULT result = EventResultDialogProc(dialog, message, wParam, lParam);
    if (message == MSG_EVENT_FILL)
        g_longestSlice = std::max(g_longestSlice, std::chrono::duration<double>(Clock::now() - start).count());
    if (message == MSG_INITDIALOG)
        listpaint::Watch(dialog, IDC_EVENT_RESULT_LIST, [](HWND list) { PostMessage(GetParent(list), kClose, 0, 0); });
    return result;
}

// Opens the list and returns the seconds from the opening to the end of the
// list's first paint.
double OpenToFirstPaint(HWND host) {
    g_opened = Clock::now();
    listpaint::g_painted = g_opened;
    RunScreenDialog(host, Measured, {SystemInfo.win_width, SystemInfo.win_height, "", SCREEN_EXSTYLE_FRAMED});
    HostFlush();
    return std::chrono::duration<double>(listpaint::g_painted - g_opened).count();
}

class EventWorld {
public:
    explicit EventWorld(int events) {
        g_events = events;
        g_engineOps.GetSearchResultCount = ServeCount;
        g_engineOps.GetSearchResult = ServeEvent;
        GetEventSearchCondition()->type = EVENT_TYPE_MOTION;
    }
    ~EventWorld() { g_measureFill = false; }
    EventWorld(const EventWorld&) = delete;
    EventWorld& operator=(const EventWorld&) = delete;

    BenchApp app;
};

void BM_EventResultOpen(benchmark::State& state) {
    EventWorld world(static_cast<int>(state.range(0)));
    if (!world.app.ok()) return state.SkipWithError("InitGUI failed");
    // Once before: the rows' memory then comes from the heap as it does when
    // the list is opened again (first_open_ms is that first opening).
    const double first = OpenToFirstPaint(world.app.host());
    // The whole list filled twice, the second time measured.
    for (int round = 0; round < 2; ++round) {
        g_measureFill = true;
        g_longestSlice = 0;
        OpenToFirstPaint(world.app.host());
    }
    state.counters["filled_ms"] = std::chrono::duration<double, std::milli>(g_filled - g_opened).count();
    state.counters["slice_ms"] = g_longestSlice * 1e3;
    for (auto _ : state) state.SetIterationTime(OpenToFirstPaint(world.app.host()));
    state.counters["first_open_ms"] = first * 1e3;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventResultOpen)->Arg(100)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
