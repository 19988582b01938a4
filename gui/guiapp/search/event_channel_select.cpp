// The event channel dialog (see event_channel_select.h).
#include "event_channel_select.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "channel_grid.h"
#include "config.h"
#include "control_button.h"
#include "event_condition.h"
#include "event_results.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "output_state.h"
#include "playback_operations.h"
#include "playback_state.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "text.h"
#include "text_helpers.h"
#include "window.h"

constexpr char kSection[] = "selectchan";

namespace {

constexpr int kIpChannels = 32;
constexpr uint32_t kBoxStyle = 0x4C000003;  // visible, disabled auto check box

// Layout constants of the grid (config.h: GetGlobalDefine).
constexpr int kCheckboxLen = 1;
constexpr int kCheckboxHeight = 2;
constexpr int kLineInterval = 3;
constexpr int kFirstBoxOffset = 4;
constexpr int kAllAndFirst = 6;

// What the open dialog read at opening; boxes, numbers and OK all go by it,
// so a box id always names the channel its number shows.
struct EventChanState {
    int analogCount = 0;
    uint64_t userMask = 0;   // channels the user may play back
    uint64_t eventMask = 0;  // channels the event concerns
    uint32_t ipMask = 0;     // IP channels that exist
};
EventChanState g_eventChan;

// Bit i stands for channel i + 1. Playback takes channels 1..48 only, so a
// bit above that is never held (and no shift ever passes bit 63).
bool Holds(uint64_t mask, int bit) { return bit >= 0 && bit < EVENT_CHANNEL_BITS && (mask >> bit & 1) != 0; }

int BoxId(int bit) { return IDC_CHAN_BOX_FIRST + bit; }
int AnalogCount() { return g_eventChan.analogCount; }

// Calls visit (bit, number, slot) for every channel of a row that gets a
// box: the user may play it, and the row has room (16 boxes).
template <class Visit>
void ForEachAnalogBox(Visit visit) {
    int slot = 0;
    for (int n = 0; n < AnalogCount() && slot < CHAN_GRID_ROW_BOXES; ++n)
        if (Holds(g_eventChan.userMask, n)) visit(n, n + 1, slot++);
}

template <class Visit>
void ForEachIpBox(Visit visit) {
    int slot = 0;
    for (int k = 0; k < kIpChannels && slot < CHAN_GRID_ROW_BOXES; ++k) {
        const int bit = AnalogCount() + k;
        if ((g_eventChan.ipMask >> k & 1) && Holds(g_eventChan.userMask, bit)) visit(bit, k + 1, slot++);
    }
}

HWND Box(HWND dialog, int id) {
    const HWND box = GetDlgItem(dialog, id);
    return IsWindowHandle(box) ? box : HWND_INVALID;
}

bool IsChecked(HWND dialog, int id) {
    const HWND box = Box(dialog, id);
    return box != HWND_INVALID && SendMessage(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool IsEnabledBox(HWND dialog, int id) {
    const HWND box = Box(dialog, id);
    return box != HWND_INVALID && IsWindowEnabled(box);
}

void SetCheck(HWND dialog, int id, int checked) {
    if (const HWND box = Box(dialog, id); box != HWND_INVALID) SendMessage(box, BM_SETCHECK, checked, 0);
}

void Enable(HWND dialog, int id) {
    if (const HWND box = Box(dialog, id); box != HWND_INVALID) SendMessage(box, MSG_ENABLE, 1, 0);
}

void AddBox(HWND dialog, int id, int x, int y, int w, int h) {
    CreateWindowEx("button", "", kBoxStyle, 0, id, x, y, w, h, dialog, 0);
}

// ---- Opening ---------------------------------------------------------------------

void ReadEventState() {
    g_eventChan = {};
    g_eventChan.userMask = ReadUserPlaybackMask();
    DeviceAbility ability{};
    if (EngineGetAbility(&ability) == -1) ability = {};
    g_eventChan.analogCount = std::clamp(static_cast<int>(ability.analogChanCount), 0, EVENT_CHANNEL_BITS);
    uint32_t ipMask = 0;
    EngineGetIpChannelMask(&ipMask);
    g_eventChan.ipMask = ipMask;
}

// The event's channels and its play range.
void ReadEvent() {
    EventSearchResult event;
    std::memset(&event, 0, sizeof event);  // the engine may write nothing
    if (EngineGetSearchResult(GetCurDispDev(), GetPlayFileIndex(), &event) == -1)
        std::memset(&event, 0, sizeof event);
    g_eventChan.eventMask = event.sources;
    const int start = ComputeEventPlayStart(&event);
    SetPlaybackTimeRange(start, ComputeEventPlayEnd(&event));
    ClearSelectedPlaybackChannels();
}

void CreateBoxes(HWND dialog) {
    const CtrlInfo* s = FindMainRecord(kSection, "state_static");
    if (!s) return;
    int gridX = 0;
    GetChanGridOrigin(&gridX, nullptr);
    const int cw = GetGlobalDefine(kCheckboxLen), pitch = ChanGridPitch();
    const int firstX = s->x + GetGlobalDefine(kFirstBoxOffset);
    const int analogY = s->y + GetGlobalDefine(kLineInterval);
    const int ipY = analogY + GetGlobalDefine(kCheckboxHeight);

    AddBox(dialog, IDC_CHAN_ALL_ANALOG, gridX, analogY, cw, s->h);
    bool analogEnabled = false;
    ForEachAnalogBox([&](int bit, int, int slot) {
        AddBox(dialog, BoxId(bit), firstX + pitch * slot, analogY, cw, s->h);
        if (!Holds(g_eventChan.eventMask, bit)) return;
        Enable(dialog, BoxId(bit));
        analogEnabled = true;
    });
    if (analogEnabled) Enable(dialog, IDC_CHAN_ALL_ANALOG);

    AddBox(dialog, IDC_CHAN_ALL_IP, gridX, ipY, cw, s->h);
    bool anyIp = false;
    ForEachIpBox([&](int bit, int, int slot) {
        anyIp = true;
        AddBox(dialog, BoxId(bit), firstX + pitch * slot, ipY, cw, s->h);
        if (!Holds(g_eventChan.eventMask, bit)) return;
        Enable(dialog, BoxId(bit));
        Enable(dialog, IDC_CHAN_ALL_IP);
    });
    if (!anyIp) ShowWindow(GetDlgItem(dialog, IDC_CHAN_ALL_IP), SW_HIDE);
}

void InitDialog(HWND dialog) {
    EnableDispSwitch(0);
    SetChannelSelectCancelled(1);
    ReadEventState();
    ReadEvent();
    CreateBoxes(dialog);
    CreateLayoutButton(dialog, "commons", "ok", IDC_EVENT_CHAN_OK, 1);
    if (CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
}

// ---- Painting ----------------------------------------------------------------------

void DrawCaptionAt(HDC hdc, const CtrlInfo* record, int x, int y) {
    if (record && record->caption) TextOutLen(hdc, x, y, record->caption, -1);
}

void DrawNumber(HDC hdc, const CtrlInfo& all, int y, int number, int slot) {
    char text[8] = {};
    std::snprintf(text, sizeof text, "%d", number);
    const int cw = GetGlobalDefine(kCheckboxLen);
    const int x = GetGlobalDefine(kAllAndFirst) + all.x + cw / 3 - MeasureTextWidth(text, 0) / 2 +
                  ChanGridPitch() * slot;
    TextOutLen(hdc, x, y, text, -1);
}

void PaintGrid(HDC hdc) {
    int gridX = 0;
    GetChanGridOrigin(&gridX, nullptr);
    const int line = GetGlobalDefine(kLineInterval);
    const int rowPitch = GetGlobalDefine(kCheckboxHeight);
    const CtrlInfo* state = FindMainRecord(kSection, "state_static");
    const CtrlInfo* channo = FindMainRecord(kSection, "channo_static");
    const CtrlInfo* all = FindMainRecord(kSection, "all_static");
    if (state) DrawCaptionAt(hdc, state, state->x, state->y + line);
    if (channo) DrawCaptionAt(hdc, channo, channo->x, channo->y + line);
    if (!all) return;
    DrawCaptionAt(hdc, all, gridX, all->y + line);
    ForEachAnalogBox([&](int, int number, int slot) { DrawNumber(hdc, *all, all->y + line, number, slot); });
    bool anyIp = false;
    ForEachIpBox([&](int, int number, int slot) {
        anyIp = true;
        DrawNumber(hdc, *all, all->y + rowPitch + line, number, slot);
    });
    if (!anyIp) return;
    if (state) DrawCaptionAt(hdc, state, state->x, state->y + rowPitch + line);
    if (channo) DrawCaptionAt(hdc, FindMainRecord(kSection, "ipcamera"), channo->x, channo->y + rowPitch + line);
    DrawCaptionAt(hdc, all, gridX, all->y + rowPitch + line);
}

void PaintDialog(HWND dialog) {
    const HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    DrawRecordCaption(hdc, kSection, "selecthint");
    PaintGrid(hdc);
    FillBottomBand(dialog, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(dialog, hdc);
}

// ---- Commands ----------------------------------------------------------------------

// "All" ticks or unticks the boxes of its row that can be ticked: a box of
// a channel the event does not concern stays as it is.
void TickRow(HWND dialog, int firstBit, int endBit, int checked) {
    for (int bit = firstBit; bit < endBit; ++bit)
        if (IsEnabledBox(dialog, BoxId(bit))) SetCheck(dialog, BoxId(bit), checked);
}

// Unticking a channel unticks its row's "all" box. Only the first sixteen
// box ids and the last IP channel's take part, as the grid always had it.
void ChannelBoxCommand(HWND dialog, int id) {
    const int bit = id - IDC_CHAN_BOX_FIRST;
    if (!(bit >= 0 && bit < CHAN_GRID_ROW_BOXES) && bit != 47) return;
    if (IsChecked(dialog, id)) return;
    SetCheck(dialog, bit < AnalogCount() ? IDC_CHAN_ALL_ANALOG : IDC_CHAN_ALL_IP, 0);
}

// The ticked boxes that can be ticked, as a channel mask.
uint64_t GatherChosen(HWND dialog) {
    uint64_t mask = 0;
    for (int bit = 0; bit < std::min(AnalogCount() + kIpChannels, EVENT_CHANNEL_BITS); ++bit)
        if (IsEnabledBox(dialog, BoxId(bit)) && IsChecked(dialog, BoxId(bit))) mask |= uint64_t{1} << bit;
    return mask;
}

// The chosen channels become the output's selected ones; their count.
int SelectChosen(uint64_t mask) {
    ClearSelectedPlaybackChannels();
    int* selected = GetSelectedPlaybackChannels();
    int count = 0;
    for (int bit = 0; bit < EVENT_CHANNEL_BITS && count < SELECTED_PLAYBACK_CHANNELS; ++bit)
        if (mask >> bit & 1) selected[count++] = bit + 1;
    SetSelectedPlaybackChannelCount(count);
    return count;
}

void RestoreChannelCount() { SetSelectedPlaybackChannelCount(GetSavedPlaybackChannelCount()); }

// After a failed start: live view again unless the output still plays.
void NoteFailedStart() {
    if (!IsWindowHandle(GetPlaybackBarWindowEx(GetCurDispDev()))) LeavePlaybackMode();
    SetChannelSelectCancelled(1);
}

int StartChosen() {
    SetChannelSelectCancelled(0);
    EnterPlaybackMode();
    return RestartEventPlayback();
}

// The retry after the user agreed to close the IP channels of the other
// outputs' live views: they go first, then the start runs again.
int StartWithIpChannelsClosed() {
    HideIpChannelsForPlayback(1);
    EnterPlaybackMode();
    const int result = RestartEventPlayback();
    if (result != 0) {
        NoteFailedStart();
        RestoreChannelCount();
    }
    return result;
}

// 0 once playback runs; else the failure is shown (or the question was
// declined) and the dialog stays open.
int StartPlayback(HWND dialog) {
    int result = StartChosen();
    if (result == 0) return 0;
    NoteFailedStart();
    if (result != PLAYBACK_ERR_CLOSE_IPC) {
        RestoreChannelCount();
        ShowPlaybackError(dialog, result);
        return result;
    }
    result = RetryWithIpChannelsClosed(dialog, StartWithIpChannelsClosed);
    if (result != 0) RestoreChannelCount();
    return result;
}

void OkCommand(HWND dialog) {
    const uint64_t chosen = GatherChosen(dialog);
    if (chosen == 0) {
        ShowHint(dialog, kSection, "selectedchan_hint");
        return;
    }
    const int count = SelectChosen(chosen);
    if (StartPlayback(dialog) != 0) return;
    SetChannelSelectCancelled(0);
    SetSavedPlaybackChannelCount(count);
    SetPlaybackOrigin(PLAYBACK_FROM_EVENT, GetEventResultWindow(), GetEventSearchWindow());
    SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void OnCommand(HWND dialog, int id) {
    switch (id) {
    case IDC_CHAN_ALL_ANALOG: TickRow(dialog, 0, AnalogCount(), IsChecked(dialog, id)); return;
    case IDC_CHAN_ALL_IP:
        TickRow(dialog, AnalogCount(), AnalogCount() + kIpChannels, IsChecked(dialog, id));
        return;
    case IDC_EVENT_CHAN_OK: OkCommand(dialog); return;
    case IDCANCEL:
        SetChannelSelectCancelled(1);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        return;
    default: ChannelBoxCommand(dialog, id); return;
    }
}

void CloseDialog(HWND dialog) {
    if (GetHosting(dialog) == GetPreviewWindow()) SetScreenMode(SCREEN_MODE_PLAYBACK);
    EnableDispSwitch(1);
    EndDialog(dialog, 0);
}

}  // namespace

int OpenEventChannelSelect(HWND host) {
    if (host == GetPreviewWindow()) SetScreenMode(SCREEN_MODE_LIVE);
    return RunMenuScreen(host, EventChannelSelectProc, kSection, SystemInfo, SCREEN_EXSTYLE_FRAMED);
}

LRESULT EventChannelSelectProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: PaintDialog(dialog); return 0;
    case MSG_COMMAND:
        OnCommand(dialog, static_cast<int>(wParam & 0xFFFF));
        if ((wParam & 0xFFFF) == IDCANCEL) return 0;  // already closed here
        break;
    case MSG_CLOSE: CloseDialog(dialog); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
