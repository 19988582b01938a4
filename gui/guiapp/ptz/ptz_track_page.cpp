// The PTZ menu's track page: the channel's tracks (at most 8 shown), whether
// each runs and was recorded; it records, stops recording, runs and stops a
// track. Starting a recording closes the menu so that the user can steer the
// camera with the control panel while the engine records. The page acts on
// its menu's channel and finds its rows in the list whenever it needs them.
#include <algorithm>
#include <cstdio>

#include "control_propsheet.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "ptz_menu.h"
#include "ptz_page_common.h"
#include "ptz_pages.h"
#include "ptz_tables.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

namespace {

enum {
    IDC_TRACK_RECORD = 4191,
    IDC_TRACK_STOP_RECORD = 4225,
    IDC_TRACK_RUN = 4192,
    IDC_TRACK_STOP = 4226,
};

HWND List(HWND page) { return GetDlgItem(page, IDC_PTZ_LIST); }
HWND MenuOf(HWND page) { return reinterpret_cast<HWND>(GetWindowAdditionalData(page)); }

int Channel(HWND page) { return PtzMenuChannel(MenuOf(page)); }
// The buttons' channel: 1 when none is chosen.
int ButtonChannel(HWND page) { return std::max(Channel(page), 1); }

// The row at a position from 0; NULL when there is none.
ListViewItem* RowAt(HWND page, int index) {
    return reinterpret_cast<ListViewItem*>(SendMessage(List(page), LVM_GETITEMBYINDEX, index, 0));
}

int Overflow(const char* a, const char* b) {
    return std::max(GetCtrlTextOverflow(FindOutputRecord(kPtzMenuSection, a), 4),
                    GetCtrlTextOverflow(FindOutputRecord(kPtzMenuSection, b), 4));
}

// Shows one button of a pair that lie on top of each other (Run and Stop,
// Record and Stop recording) and hides the other. The focus either of them
// had goes to the one shown, so that a second Enter stops what the first
// started; shown greyed, it keeps the focus as any greyed button does, and
// the next Enter does nothing.
void ShowOneOfPair(HWND page, int first, int second, int shown, int enabled) {
    const HWND focus = GetFocusChild(page);
    const bool focused = focus == GetDlgItem(page, first) || focus == GetDlgItem(page, second);
    for (const int id : {first, second}) {
        const HWND button = GetDlgItem(page, id);
        if (id != shown && IsPtzWindow(button)) ShowWindow(button, SW_HIDE);
    }
    const HWND button = GetDlgItem(page, shown);
    if (!IsPtzWindow(button)) return;
    ShowWindow(button, SW_SHOWNORMAL);
    SendMessage(button, MSG_ENABLE, 1, 0);
    if (focused) SetFocusChild(button);
    if (!enabled) SendMessage(button, MSG_ENABLE, 0, 0);
}

void SetStatusCell(HWND page, ListViewItem* row, int column, const char* key) {
    SetPtzListCell(List(page), row, column, PtzMenuCaption(key));
}

// The highlighted track (from 1) and its row; 0 after the "itemselect" hint.
int SelectedTrack(HWND page, ListViewItem** row) {
    const int track = GetPtzListSelection(List(page));
    if (track == 0) {
        ShowHint(page, "alarmset", "itemselect");
        return 0;
    }
    *row = RowAt(page, track - 1);
    return track;
}

void InitPage(HWND page) {
    const int w = PtzPageWidth(page);
    const int r = Overflow("recordtrack", "stoprecord");
    const int t = Overflow("starttrack", "stoptrack");
    // The list first: the sheet gives a page's first control the focus, and
    // the page opens on its tracks, not on Record track (an early Enter
    // would start recording one).
    const int cancelH = OutputRecordHeight(kPtzMenuSection, "cancel_ok");
    const HWND list = CreatePtzPageList(page, 2, PtzPageHeight(page) - cancelH - 6);
    if (IsPtzWindow(list)) {
        AddPtzListColumn(list, "sequence", w / 5, 0);
        AddPtzListColumn(list, "patternname", 3 * w / 10, 0);
        AddPtzListColumn(list, "status", 3 * w / 10, 0);
        AddPtzListColumn(list, "enabled", w / 5 - w / 20, 0);
        FillTrackList(page);
    }
    CreatePtzPageButton(page, "recordtrack", IDC_TRACK_RECORD, 1, r, r);
    CreatePtzPageButton(page, "stoprecord", IDC_TRACK_STOP_RECORD, 1, r, r);
    CreatePtzPageButton(page, "cancel_ok", IDCANCEL, 1);
    CreatePtzPageButton(page, "starttrack", IDC_TRACK_RUN, 1, t + r, t);
    CreatePtzPageButton(page, "stoptrack", IDC_TRACK_STOP, 1, t + r, t);
    UpdateTrackRunButtons(page, ButtonChannel(page));
    UpdateTrackRecordButtons(page, ButtonChannel(page));
}

void UpdateBoth(HWND page) {
    UpdateTrackRunButtons(page, ButtonChannel(page));
    UpdateTrackRecordButtons(page, ButtonChannel(page));
}

void Run(HWND page) {
    if (GetChanTrackRunning()) return;
    ListViewItem* row = nullptr;
    const int track = SelectedTrack(page, &row);
    if (track == 0) return;
    const int ch = Channel(page);
    EnginePtzRunTrack(ch, track);
    SetChanTrackRunning(1);
    SetPtzTrackRunning(ch, track, 1);
    SetStatusCell(page, row, 2, "patternrun");
    UpdateBoth(page);
}

void Stop(HWND page) {
    if (!GetChanTrackRunning()) return;
    const int ch = Channel(page);
    EnginePtzStop(ch);
    SetChanTrackRunning(0);
    ClearPtzTrackRunning(ch);
    for (int i = 0; i < PTZ_TRACK_SHOWN; ++i)
        if (ListViewItem* row = RowAt(page, i)) SetStatusCell(page, row, 2, "patternstop");
    UpdateBoth(page);
}

void Record(HWND page) {
    if (GetChanTrackRecording()) return;
    ListViewItem* row = nullptr;
    const int track = SelectedTrack(page, &row);
    if (track == 0) return;
    const int ch = Channel(page);
    EnginePtzStartTrackRecord(ch, track);
    SetChanTrackRecording(1);
    SetPtzTrackRecorded(ch, track, 1);
    SetPtzTrackBeingRecorded(ch, track);
    SetStatusCell(page, row, 3, IsPtzTrackRecorded(ch, track) ? "yeshint" : "nohint");
    g_trackRecordSession = 1;
    SendMessage(MenuOf(page), MSG_CLOSE, 0, 0);
}

void StopRecord(HWND page) {
    if (!GetChanTrackRecording()) return;
    const int ch = Channel(page);
    EnginePtzStopTrackRecord(ch, GetPtzTrackBeingRecorded(ch));
    SetChanTrackRecording(0);
    g_trackRecordSession = 0;
    UpdateBoth(page);
}

void OnCommand(HWND page, int id) {
    switch (id) {
    case IDCANCEL: SendMessage(MenuOf(page), MSG_CLOSE, 0, 0); break;
    case IDC_TRACK_RUN: Run(page); break;
    case IDC_TRACK_STOP: Stop(page); break;
    case IDC_TRACK_RECORD: Record(page); break;
    case IDC_TRACK_STOP_RECORD: StopRecord(page); break;
    default: break;
    }
}

}  // namespace

void FillTrackList(HWND page) {
    const HWND list = List(page);
    if (!IsPtzWindow(list)) return;
    const int ch = Channel(page);
    const int count = PtzTrackLimit(ch);
    char text[128];
    for (int n = 1; n <= count; ++n) {
        ListViewItem* row = AddPtzListRow(list, n, LVIF_CHECKCLICK);
        std::snprintf(text, sizeof text, "%02d", n);
        SetPtzListCell(list, row, 0, text);
        FormatNumberedName(text, sizeof text, PtzMenuCaption("track_static"), n);
        SetPtzListCell(list, row, 1, text);
        SetStatusCell(page, row, 2, IsPtzTrackRunning(ch, n) ? "patternrun" : "patternstop");
        PtzYesNoText(IsPtzTrackRecorded(ch, n), text, sizeof text);
        SetPtzListCell(list, row, 3, text);
    }
}

void UpdateTrackRunButtons(HWND page, int /*ch*/) {
    const auto show = [page](int id, int enabled) { ShowOneOfPair(page, IDC_TRACK_RUN, IDC_TRACK_STOP, id, enabled); };
    if (GetChanTrackRecording()) show(IDC_TRACK_RUN, 0);
    else if (GetChanTrackRunning()) show(IDC_TRACK_STOP, 1);
    else show(IDC_TRACK_RUN, 1);
}

void UpdateTrackRecordButtons(HWND page, int ch) {
    const auto show = [page](int id, int enabled) {
        ShowOneOfPair(page, IDC_TRACK_RECORD, IDC_TRACK_STOP_RECORD, id, enabled);
    };
    if (GetChanTrackRunning()) show(IDC_TRACK_RECORD, 0);
    else if (!EnginePtzCanRecordTrack(ch)) show(IDC_TRACK_RECORD, 0);
    else if (GetChanTrackRecording()) show(IDC_TRACK_STOP_RECORD, 1);
    else show(IDC_TRACK_RECORD, 1);
}

LRESULT PtzTrackPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitPage(page); break;
    case MSG_PAINT: PaintPtzPageBand(page); return 0;
    case MSG_COMMAND: OnCommand(page, LOWORD(wParam)); break;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
