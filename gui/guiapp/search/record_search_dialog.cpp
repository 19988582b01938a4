// The record search dialog (see record_search_dialog.h).
#include "record_search_dialog.h"

#include "channel_grid.h"
#include "config.h"
#include "control.h"
#include "gdi.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "one_day_bar_dialog.h"
#include "playback_bar.h"
#include "playback_operations.h"
#include "playback_state.h"
#include "screen_dialog.h"
#include "search_result_dialog.h"
#include "search_time.h"
#include "shared_screen_state.h"
#include "user_rights.h"
#include "window.h"

// Runs the record search form: it creates the controls from layout records, keeps the channel
// boxes in step with their two select-all boxes, and starts one of three actions. Search and
// Detail have BuildRecordSearchRequest read the controls, then open the result list or the one-day
// bar; Play uses PrepareRecordSearchPlayback and starts playback itself. The dialog registers its
// window on creation so that Play can hide it and name it as the place to return to, and the ways
// out clear that registration. The choices live in the controls until an action reads them.
constexpr char kSection[] = "searchrecord";

namespace {

constexpr uint32_t kListStyle = 0x48000003;  // drop-down list
constexpr int kEditLen = 0;                  // layout constant cv_edit_len

struct FilterRow {
    const char* key;
    int value;
};
// The value travels with the caption into the combo box and is not the row's place in the table:
// the manual type is the sixth row but carries 6, as 5 is not used.
constexpr FilterRow kRecordTypes[] = {
    {"recordtype_time", 0},         {"recordtype_motion", 1}, {"recordtype_alarm", 2},
    {"recordtype_motionalarm", 3},  {"recordtype_motion_alarm", 4}, {"recordtype_manual", 6},
    {"recordall", PLAYBACK_FILTER_ALL},
};
constexpr FilterRow kFileStatus[] = {
    {"file_status_unlock", 0}, {"file_status_lock", 1}, {"type_all", PLAYBACK_FILTER_ALL}};

int AnalogCount() { return GetDeviceAbility()->analogChanCount; }

// The current user's playback channels, low word first.
void PlaybackMask(uint32_t* lo, uint32_t* hi) {
    const int user = GetCurUserIndex();
    uint64_t mask = 0;
    // The index is checked before it reaches the table; a user outside it gets an empty mask, so
    // no channel is granted.
    if (user >= 0 && user < USER_COUNT) mask = GetUserConfig()->rows[user].chanMask[CHAN_RIGHT_LOCAL_PLAYBACK];
    *lo = static_cast<uint32_t>(mask);
    *hi = static_cast<uint32_t>(mask >> 32);
}

// The array is taken by reference so that N follows the table's length, and rows can be added
// without changing a count. The box starts where the caption's layout record ends.
template <size_t N>
void CreateFilterCombo(HWND dialog, const char* key, int id, const FilterRow (&rows)[N], const char* rowSection) {
    const CtrlInfo* r = FindOutputRecord(kSection, key);
    if (!r) return;
    HWND combo = CreateWindowEx("combobox", "", kListStyle, 0, id, r->x + r->w, r->y, GetGlobalDefine(kEditLen), r->h,
                                dialog, 0);
    if (!combo || combo == HWND_INVALID) return;
    for (const FilterRow& row : rows) {
        const CtrlInfo* caption = FindMainRecord(rowSection, row.key);
        // A row without a caption in the layout is left out of the list, while the others keep
        // their own values.
        if (caption && caption->caption)
            SendMessage(combo, CB_ADDSTRING, row.value, reinterpret_cast<LPARAM>(caption->caption));
    }
    // The preselection follows the filling, since the row it selects has to exist first.
    SendMessage(combo, CB_SETCURINDEX, PLAYBACK_FILTER_ALL, 0);
}

void CreateDetailButton(HWND dialog) {
    const CtrlInfo* r = FindOutputRecord(kSection, "detail");
    if (!r) return;
    // Half the overflow goes to the left and the whole of it to the width, so the button grows
    // evenly about its centre: x 100 and width 60 with an overflow of 10 becomes 95 and 70.
    const int o = GetCtrlTextOverflow(r, 4);
    CreateWindowEx("button", r->caption ? r->caption : "", LAYOUT_BUTTON_STYLE, 0, IDC_RECORD_DETAIL, r->x - o / 2,
                   r->y, r->w + o, r->h - 2, dialog, 0);
}

void InitDialog(HWND dialog) {
    SetRecordSearchWindow(dialog);
    DeviceAbility ability{};
    EngineGetAbility(&ability);  // asked as the engine expects; the cached record is used
    // The refresh must precede PlaybackMask, which takes the channel rights from the user
    // configuration.
    RefreshUserConfig();
    CreateLayoutButton(dialog, kSection, "search", IDC_RECORD_SEARCH, 1);
    MarkFormDefault(dialog, IDC_RECORD_SEARCH);
    if (CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    uint32_t lo, hi;
    PlaybackMask(&lo, &hi);
    // Paint makes the same choice with the same mask; the two must agree, or the labels would not
    // match the boxes created here.
    if (EngineHasIpChannels() != 0) CreateIpChanCheckBoxes(dialog, lo, hi);
    else CreateChanCheckBoxes(dialog, lo, hi);
    CreateFilterCombo(dialog, "file_type", IDC_RECORD_FILE_TYPE, kRecordTypes, kSection);
    CreateFilterCombo(dialog, "file_status", IDC_RECORD_FILE_STATUS, kFileStatus, "commons");
    CreateSearchTimeFields(dialog, kSection, "start_time", 0);
    CreateDetailButton(dialog);
    CreateSearchTimeFields(dialog, kSection, "stop_time", 1);
    CreateLayoutButton(dialog, kSection, "play", IDC_RECORD_PLAY, 1);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    uint32_t lo, hi;
    PlaybackMask(&lo, &hi);
    if (EngineHasIpChannels() != 0) DrawIpChanCheckBoxLabels(hdc, lo, hi);
    else DrawChanCheckBoxLabels(hdc, lo, hi);
    DrawRecordCaption(hdc, kSection, "file_type");
    DrawRecordCaption(hdc, kSection, "file_status");
    PaintSearchTimeLabel(hdc, kSection, "start_time");
    PaintSearchTimeLabel(hdc, kSection, "stop_time");
    FillBottomBand(dialog, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(dialog, hdc);
}

void HideIfOpen(HWND hwnd) {
    // The window is hidden, not destroyed, so its controls keep their state for when it is shown
    // again.
    if (hwnd && hwnd != HWND_INVALID && IsWindow(hwnd)) ShowWindow(hwnd, SW_HIDE);
}

// Time playback of the ticked channels over the dialog's range, under the
// playback bar: the channels and the range are read as Search reads them,
// with its hints, and playback runs before the bar comes (which plays on
// what it finds). The search and the main menu make way for it and come
// back when the bar closes.
void Play(HWND dialog) {
    // The steps that can fail come first: rights, the request, then the start of playback. A
    // failure at any of them returns while the search and menu are still visible.
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_PLAYBACK, 0) != 0) return;
    if (const int r = PrepareRecordSearchPlayback(dialog); r != 0) {
        ShowRecordSearchError(dialog, r);
        return;
    }
    if (StartFileWithIpRetry(dialog, [](void*) { return RestartTimePlayback(); }, nullptr) != 0) return;
    // Both windows are handed over as the origin before they are hidden, so that the way back is
    // known once the bar takes over.
    SetPlaybackOrigin(PLAYBACK_FROM_RECORD_SEARCH, GetRecordSearchWindow(), GetMainMenuWindow());
    HideIfOpen(GetRecordSearchWindow());
    HideIfOpen(GetMainMenuWindow());
    if (HWND live = GetPreviewWindow(); live && live != HWND_INVALID) EnableWindow(live, TRUE);
    SetPlaybackAudioOn(1);
    CreatePlaybackBar(dialog);
}

void Search(HWND dialog) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_PLAYBACK, 0) != 0) return;
    const int r = BuildRecordSearchRequest(dialog, RECORD_SEARCH_PLAY_TIME, 0);
    if (r != 0) ShowRecordSearchError(dialog, r);
    // Too many files is a warning here, not a stop: the hint is shown and the result list still
    // opens. Other errors end after their hint.
    if (r == 0 || r == RECORD_SEARCH_TOO_MANY) OpenSearchResultDialog(dialog);
}

void Detail(HWND dialog) {
    // Day mode checks the channels and stores the day's span without running the request; the bar
    // asks the engine for its records itself. A 17th checked channel is refused here, matching the
    // bar's 16 rows.
    const int r = BuildRecordSearchRequest(dialog, RECORD_SEARCH_DAY, 0);
    if (r != 0) {
        ShowRecordSearchError(dialog, r);
        return;
    }
    OpenOneDayBarDialog(dialog);
}

void CheckRange(HWND dialog, int first, int count, int state) {
    for (int n = first; n < first + count; ++n) SendDlgItemMessage(dialog, IDC_CHAN_BOX_FIRST + n, BM_SETCHECK, state, 0);
}

// Narrows the state to 0 or 1, so that the result can go straight into BM_SETCHECK through
// CheckRange.
int Checked(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0) == 1 ? 1 : 0; }

void OnCommand(HWND dialog, int id) {
    const int analog = AnalogCount();
    if (id >= IDC_CHAN_BOX_FIRST && id < IDC_CHAN_BOX_FIRST + analog + 32) {
        // Unchecking one channel clears the select-all box of its group, as the group is no longer
        // complete. Checking a channel does not set that box, even if it was the last one missing.
        // With 16 analog channels, box 15 belongs to the analog group and box 16 to the IP group.
        if (Checked(dialog, id) == 0)
            SendDlgItemMessage(dialog, id - IDC_CHAN_BOX_FIRST < analog ? IDC_CHAN_ALL_ANALOG : IDC_CHAN_ALL_IP,
                               BM_SETCHECK, 0, 0);
        return;
    }
    switch (id) {
    case IDC_RECORD_SEARCH: Search(dialog); break;
    case IDC_RECORD_DETAIL: Detail(dialog); break;
    case IDC_RECORD_PLAY: Play(dialog); break;
    case IDC_CHAN_ALL_ANALOG: CheckRange(dialog, 0, analog, Checked(dialog, IDC_CHAN_ALL_ANALOG)); break;
    case IDC_CHAN_ALL_IP: CheckRange(dialog, analog, 32, Checked(dialog, IDC_CHAN_ALL_IP)); break;
    default: break;
    }
}

// Every way out leaves the registry empty: the cancel step ends the dialog
// without its MSG_CLOSE.
void Forget(HWND dialog) {
    // The comparison keeps a late MSG_DESTROY from clearing the registration of another search
    // window, and makes a second call harmless.
    if (GetRecordSearchWindow() == dialog) SetRecordSearchWindow(HWND_INVALID);
}

}  // namespace

LRESULT RecordSearchDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        // Only the registration is dropped here; the message must still reach DefaultDialogProc
        // below, which does the ending.
        if ((wParam & 0xFFFF) == IDCANCEL) Forget(dialog);  // the default procedure ends the dialog with 2
        else OnCommand(dialog, static_cast<int>(wParam & 0xFFFF));
        break;
    case MSG_CLOSE:
        SetRecordSearchWindow(HWND_INVALID);
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY:
        Forget(dialog);
        DestroyAllControls(dialog);
        return 0;
    case 0x12A: return 1;
    case MSG_SHEETCMD: return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenRecordSearchDialog(HWND owner) {
    return RunMenuScreen(owner, RecordSearchDialogProc, kSection, SystemInfo, SCREEN_EXSTYLE_FRAMED);
}
