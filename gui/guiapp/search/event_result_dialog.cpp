// The event result list (see event_result_dialog.h).
#include "event_result_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "app_messages.h"
#include "busy_cursor.h"
#include "config.h"
#include "control.h"
#include "event_channel_select.h"
#include "event_condition.h"
#include "event_results.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "list_slices.h"
#include "live_layout_state.h"
#include "playback_bar.h"
#include "playback_operations.h"
#include "playback_state.h"
#include "process_end.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "text.h"
#include "text_helpers.h"
#include "time_zones.h"
#include "user_rights.h"
#include "window.h"

// Shows the events the engine found as list rows and starts playback of the one picked. Opening
// creates the list and the two seconds boxes; MSG_EVENT_FILL then adds further rows slice by slice
// until the fill ends or the dialog closes. A click on a play cell and the play key both end in
// PlayEventResult, which reads the event again by its number, sets the shared playback state and
// starts one channel directly or opens the channel dialog. The channel-select-cancelled flag then
// decides whether the playback bar replaces the screens.
constexpr char kSection[] = "eventresult";

namespace {

constexpr uint32_t kListStyle = 0x484C4000;
constexpr uint32_t kComboStyle = 0x4800000B;
constexpr uint32_t kCheckAllColumn = 16;
constexpr uint32_t kCheckRow = 4;

constexpr TypeTextRow kEventTypes[] = {
    {"eventtype_alarm", EVENT_TYPE_ALARM_IN},
    {"eventtype_motion", EVENT_TYPE_MOTION},
};

// The order matters: InitDialog offers the first 7 rows for the time before an event and all 8 for
// the time after, so the play-to-the-end entry must stay last.
constexpr TypeTextRow kSeconds[] = {
    {"delay_value_5", 5},     {"delay_value_10", 10},   {"delay_value_30", 30},
    {"delay_value_60", 60},   {"delay_value_120", 120}, {"delay_value_300", 300},
    {"delay_value_600", 600}, {"delay_value_max", EVENT_POST_TO_SEARCH_END},
};

std::array<Bitmap, 2> g_playPictures{};  // odd, even rows

HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_EVENT_RESULT_LIST); }

// The zeroed record keeps stale data out when nothing is written; callers must still test answer
// for -1 before using it.
void ReadResult(int index, EventSearchResult* result, int* answer) {
    std::memset(result, 0, sizeof *result);  // the engine may write nothing
    *answer = EngineGetSearchResult(GetCurDispDev(), index, result);
}

// ---- The rows ---------------------------------------------------------------------

void AddColumns(HWND list, int w) {
    const bool vga = GetVgaDispDevId() == GetMainDispDev();
    struct Column {
        const char* key;
        int width;
        uint32_t flags;
    };
    // The widths are fractions of the client width and leave a rest free. For w = 1200 the VGA set
    // is 200, 550, 300 and 120 (1170 in all), the other 240, 500, 240 and 120 (1100).
    const Column columns[] = {{"event_source", vga ? w / 6 : w / 5, kCheckAllColumn},
                              {"event_start", vga ? 11 * w / 24 : 5 * w / 12, 0},
                              {"event_end", vga ? w / 4 : w / 5, 0},
                              {"event_play", w / 10, 0}};
    for (int i = 0; i < 4; ++i) {
        char caption[64] = "";
        if (const CtrlInfo* r = FindMainRecord(kSection, columns[i].key); r && r->caption)
            CopyTextCut(caption, sizeof caption, r->caption);
        ListViewColumnInfo info{};
        info.index = i;
        info.width = columns[i].width;
        info.text = caption;
        info.flags = columns[i].flags;
        SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
    }
}

// row is the handle LVM_ADDITEM answered, not a row number. A null picture leaves the cell without
// an image.
void SetCell(HWND list, ListViewItem* row, int column, char* text, uint32_t flags, Bitmap* picture) {
    ListViewSubItemInfo cell{};
    cell.flags = flags;
    cell.column = column;
    cell.text = text;
    cell.textPixel = SysPixelIndex[15];
    cell.image = picture;
    SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

void SourceText(const EventSearchResult& result, char* out) {
    if (result.type == EVENT_TYPE_ALARM_IN) {
        FormatAlarmSourceText(&result, out);
    } else {
        FormatChanName(result.source, out);
    }
}

// i is the engine's event number, counted from 1, while the list counts from 0: event 1 asks for
// list index 0. When the list refuses the row, no cell is set, since there is no row handle to
// address.
void AddRow(HWND list, int i, const EventSearchResult& result, int type) {
    ListViewItemInfo info{};
    info.index = i - 1;
    info.height = GetSysCharHeight() + 6;
    info.flags = kCheckRow;
    const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
    if (added == -1 || added == 0) return;
    auto* row = reinterpret_cast<ListViewItem*>(added);
    // CreateList adds columns only for a known event type. For other types every cell goes to
    // column 0, so no column is addressed that was never added.
    const bool known = IsEventSearchType(type);
    char source[EVENT_SOURCE_TEXT_LEN] = "";
    SourceText(result, source);
    SetCell(list, row, 0, source, LVFLAG_CHECKBOX, nullptr);
    char start[DATE_TIME_TEXT_LEN] = "";
    FormatDateTimeText(&result.start, 0, start);
    SetCell(list, row, known ? 1 : 0, start, 0, nullptr);
    // The end shows the time of day only, without a date, and gmtime_r applies no zone shift: 3725
    // seconds read as 01:02:05.
    const time_t endSeconds = result.end;
    struct tm end {};
    gmtime_r(&endSeconds, &end);
    char endText[16];
    std::snprintf(endText, sizeof endText, "%02d:%02d:%02d", end.tm_hour, end.tm_min, end.tm_sec);
    SetCell(list, row, known ? 2 : 0, endText, 0, nullptr);
    // Event 1 takes the odd picture at index 0, event 2 the even one at index 1. The cell gets a
    // pointer into the shared array, or null when that picture failed to load.
    Bitmap* picture = &g_playPictures[i % 2 ? 0 : 1];
    char empty[1] = "";
    SetCell(list, row, known ? 3 : 0, empty, LVFLAG_BITMAP, picture->bits ? picture : nullptr);
}

// A long result opens with its first rows and fills in slices
// (list_slices.h); an event row costs about what a record file's row does.
constexpr int kRowsAtOpening = 256;
constexpr int kRowsPerSlice = 1024;

std::unique_ptr<ListSlices>& g_fill = NeverDestroyed<std::unique_ptr<ListSlices>>();  // the open list's, for its life

// Checking the owner keeps a fill message or a close of one dialog from touching a fill that
// belongs to another.
ListSlices* FillOf(HWND dialog) { return g_fill && g_fill->dialog == dialog ? g_fill.get() : nullptr; }

// A row for each event the engine reads; what it cannot read is left out.
void StartFill(HWND dialog, HWND list, int type) {
    // Assigning a new fill drops any earlier one.
    g_fill = std::make_unique<ListSlices>();
    g_fill->dialog = dialog;
    g_fill->message = MSG_EVENT_FILL;
    g_fill->perSlice = kRowsPerSlice;
    // A negative count becomes 0, which leaves the list empty.
    g_fill->count = std::max(EngineGetSearchResultCount(0, GetCurDispDev()), 0);
    // The type is captured by value because later slices call this after StartFill has returned.
    g_fill->add = [type](HWND l, int i) {
        EventSearchResult result;
        int answer = 0;
        ReadResult(i, &result, &answer);
        if (answer != -1) AddRow(l, i, result, type);
    };
    StartSlices(list, g_fill.get(), kRowsAtOpening);
}

void FillMore(HWND dialog) {
    HWND list = List(dialog);
    if (ListSlices* fill = FillOf(dialog); fill && list) NextSlice(list, fill);
}

// ---- Opening -----------------------------------------------------------------------

void CreateSecondsCombo(HWND dialog, const char* key, int id, int rows) {
    const CtrlInfo* r = FindOutputRecord(kSection, key);
    if (!r) return;
    // The box stands directly right of its caption and has the same width: a record at x 100 with
    // w 80 puts it at 180. Paint draws the caption from the same key.
    HWND combo = CreateWindowEx("combobox", "", kComboStyle, 0, id, r->x + r->w, r->y, r->w, r->h, dialog, 0);
    if (!combo || combo == HWND_INVALID) return;
    for (int n = 0; n < rows; ++n) {
        char caption[64] = "";
        if (const CtrlInfo* c = FindMainRecord("commons", kSeconds[n].key); c && c->caption)
            CopyTextCut(caption, sizeof caption, c->caption);
        // Each entry carries its seconds as the added value beside the text; a missing caption
        // still adds the entry, with empty text.
        SendMessage(combo, CB_ADDSTRING, static_cast<WPARAM>(kSeconds[n].value), reinterpret_cast<LPARAM>(caption));
    }
    SendMessage(combo, CB_SETCURINDEX, EVENT_SECONDS_DEFAULT, 0);
}

void CreateList(HWND dialog, int type) {
    const CtrlInfo* r = FindOutputRecord(kSection, "eventresult_list");
    if (!r) return;
    HWND list = CreateWindowEx("ListView", "List View", kListStyle, 0, IDC_EVENT_RESULT_LIST, r->x, r->y, r->w, r->h,
                               dialog, 0);
    if (!list || list == HWND_INVALID) return;
    // The row number arrives as addData, and the list's parent is the dialog. The type is read
    // from the shared condition at the time of the click, not captured at creation.
    SetNotificationCallback(list, [](HWND l, int, int code, DWORD_PTR addData) {
        if (code != EVENT_PLAY_CELL_CLICK || !IsEventSearchType(GetEventSearchCondition()->type)) return;
        PlayEventResult(GetParent(l), static_cast<int>(addData));
    });
    Rect client{};
    GetClientRect(dialog, &client);
    // Columns must exist before the fill starts, because the first rows set their cells by column
    // number.
    if (IsEventSearchType(type)) AddColumns(list, client.right);
    StartFill(dialog, list, type);
}

void InitDialog(HWND dialog) {
    SetPowerKeyDownFlag(1);
    // Lives until InitDialog returns, so it spans the list's first rows as well.
    BusyCursor busy;
    SetEventResultWindow(dialog);
    // The pictures must be loaded before CreateList, since AddRow checks their bits as it sets the
    // play cell. A failed load is cleared to an empty Bitmap so that this check sees null.
    for (size_t i = 0; i < g_playPictures.size(); ++i)
        if (GetBmpInfo("playback", i == 0 ? "result_play_odd_bmp" : "result_play_even_bmp", &g_playPictures[i]) != 1)
            g_playPictures[i] = Bitmap{};
    CreateList(dialog, GetEventSearchCondition()->type);
    CreateSecondsCombo(dialog, "eventresult_ahead", IDC_EVENT_PRE_SECONDS, 7);
    // Stores the same default the box has just been given, so box and stored value agree before
    // the user changes anything.
    SetEventPreSeconds(EVENT_SECONDS_DEFAULT);
    CreateSecondsCombo(dialog, "eventresult_delay", IDC_EVENT_POST_SECONDS, 8);
    SetEventPostSeconds(EVENT_SECONDS_DEFAULT);
    if (CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    SetPowerKeyDownFlag(0);
}

// ---- Commands and painting ------------------------------------------------------

void OnCommand(HWND dialog, int id, int code) {
    if (id == IDCANCEL) {
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        return;
    }
    if (code != CBN_SELCHANGE) return;
    // The value is handed on as the seconds; any other id that sends this code changes nothing.
    const int value = static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURINDEX, 0, 0));
    if (id == IDC_EVENT_PRE_SECONDS) SetEventPreSeconds(value);
    if (id == IDC_EVENT_POST_SECONDS) SetEventPostSeconds(value);
}

void OnPlayKey(HWND dialog) {
    // Starting at -1 makes an unwritten index count as no row, which brings the hint instead of
    // playback.
    int index = -1;
    const LRESULT row = SendMessage(List(dialog), LVM_GETCURRENTITEM, 0, reinterpret_cast<LPARAM>(&index));
    if (row == 0 || row == -1 || index < 0) {
        ShowHint(dialog, "alarmset", "itemselect");
        return;
    }
    PlayEventResult(dialog, index);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    DrawRecordCaption(hdc, kSection, "eventresult_ahead");
    DrawRecordCaption(hdc, kSection, "eventresult_delay");
    FillBottomBand(dialog, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(dialog, hdc);
}

// ---- Playing --------------------------------------------------------------------------

int PlaySingleChannel(HWND dialog, uint64_t sources, uint64_t permitted) {
    const int channel = FirstMaskChannel(sources);
    SetSelectedPlaybackChannelCount(1);
    ClearSelectedPlaybackChannels();
    // The channel is written after the clear, which would otherwise wipe it.
    GetSelectedPlaybackChannels()[0] = channel;
    // Channels count from 1 and 0 means none; testing 0 first keeps the shift from going to -1.
    // Channel 5 is checked against bit 4.
    if (channel == 0 || !(permitted >> (channel - 1) & 1)) {
        ShowPermissionHint(dialog);
        return -1;
    }
    // PlayEventResult reads this flag afterwards to decide whether to show the bar, so this path
    // must set it to 0 itself.
    SetChannelSelectCancelled(0);
    EnterPlaybackMode();
    const int r = RestartEventPlayback();
    if (r == 0) return 0;
    // Playback mode was entered before the start, so a failed start has to undo it before the
    // error is shown.
    LeavePlaybackMode();
    ShowPlaybackErrorAndLeave(dialog, r);
    return r;
}

void HideIfOpen(HWND hwnd) {
    if (hwnd && hwnd != HWND_INVALID && IsWindow(hwnd)) ShowWindow(hwnd, SW_HIDE);
}

// The result list, the search and the main menu make way for the bar.
void ShowPlaybackOver(HWND dialog) {
    // Records the list and the search window as the playback's origin before they are hidden. They
    // are only hidden, not closed, so their windows still exist while the bar is up.
    SetPlaybackOrigin(PLAYBACK_FROM_EVENT, dialog, GetEventSearchWindow());
    HideIfOpen(dialog);
    HideIfOpen(GetEventSearchWindow());
    HideIfOpen(GetMainMenuWindow());
    if (HWND live = GetPreviewWindow(); live && live != HWND_INVALID) EnableWindow(live, TRUE);
    CreatePlaybackBar(dialog);
}

}  // namespace

int PlayEventResult(HWND dialog, int row) {
    // With a bar already open on this output, nothing is changed and the call counts as done.
    if (GetPlaybackBarWindowEx(GetCurDispDev()) != HWND_INVALID) return 0;
    const uint64_t permitted = ReadUserPlaybackMask();
    // List rows count from 0 and the engine's events from 1, so row 0 plays event 1.
    SetPlayFileIndex(row + 1);
    SetPlayFileCount(EngineGetSearchResultCount(0, GetCurDispDev()));
    EventSearchResult result;
    int answer = 0;
    ReadResult(row + 1, &result, &answer);
    if (answer == -1) return -1;
    // The 64-bit mask goes over as low and high halves: channel 33, bit 32, becomes bit 0 of the
    // second.
    SetPlaybackChannelMask(static_cast<uint32_t>(result.sources), static_cast<uint32_t>(result.sources >> 32));
    SetPlaybackTimeRange(ComputeEventPlayStart(&result), ComputeEventPlayEnd(&result));
    if (HasSeveralChannels(result.sources)) {
        // One channel that is in the event, permitted and playable is enough to open the choice;
        // with none, the dialog would have nothing to tick.
        if (!(result.sources & permitted & EVENT_PLAYABLE_CHANNELS)) {
            ShowPermissionHint(dialog);
            return -1;
        }
        OpenEventChannelSelect(dialog);
    } else if (const int r = PlaySingleChannel(dialog, result.sources, permitted); r != 0) {
        return r;
    }
    // Both paths report through this flag. Cancelling the channel dialog leaves it at 1, so the
    // list stays up and the result is still 0.
    if (IsChannelSelectCancelled() == 0) ShowPlaybackOver(dialog);
    return 0;
}

LRESULT EventResultDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        OnCommand(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        // OnCommand has already sent MSG_CLOSE and so ended the dialog; the default handling must
        // not get the same cancel too.
        if ((wParam & 0xFFFF) == IDCANCEL) return 0;
        break;
    case MSG_KEYDOWN:
        if (static_cast<int>(wParam) == EVENT_KEY_PLAY) OnPlayKey(dialog);
        break;
    case MSG_CLOSE:
        if (FillOf(dialog)) g_fill.reset();  // closed while it fills: no more events are read
        SetEventResultWindow(HWND_INVALID);
        EndDialog(dialog, 0);
        return 0;
    case MSG_EVENT_FILL: FillMore(dialog); return 0;
    case MSG_DESTROY:
        // Covers a destroy without a close before it; after MSG_CLOSE the fill is already gone and
        // this does nothing.
        if (FillOf(dialog)) g_fill.reset();
        DestroyAllControls(dialog);
        return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenEventResultDialog(HWND host) {
    char caption[64] = "";
    LookupTypeText("searchevent", kEventTypes, 2, GetEventSearchCondition()->type, caption, sizeof caption);
    // A type that is not searchable opens with an empty title, whatever the lookup wrote.
    if (!IsEventSearchType(GetEventSearchCondition()->type)) caption[0] = '\0';
    return RunScreenDialog(host, EventResultDialogProc,
                           {SystemInfo.win_width, SystemInfo.win_height, caption, SCREEN_EXSTYLE_FRAMED});
}
