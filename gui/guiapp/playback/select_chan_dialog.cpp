// The record-file channel dialog (see select_chan_dialog.h).
#include "select_chan_dialog.h"

#include <algorithm>
#include <cstdio>

#include "channel_grid.h"
#include "config.h"
#include "control_button.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "playback_bar.h"
#include "playback_operations.h"
#include "playback_state.h"
#include "screen_dialog.h"
#include "text.h"
#include "window.h"

namespace {

// Lets the user choose which channels of a record search play together with the channel of the
// chosen file. Opening reads the engine's channel counts, puts the file's channel into entry 0 of
// the selection and builds the check boxes from that. OK gathers the ticks into the selection,
// starts file playback and closes the dialog only when the start succeeded. The flag for a
// cancelled selection is set from opening on and cleared by that success alone, so every other way
// out counts as cancelled.
constexpr char kSection[] = "selectchan";
constexpr int kIpChannels = 32;
constexpr int kRowBoxes = 16;
constexpr uint32_t kBoxStyle = 0x4C000003;  // visible, disabled auto check box

// What the dialog holds while it is open (one dialog at a time).
struct SelectChanState {
    DeviceAbility ability = {};
};
SelectChanState g_selectChan;

// IP channel n carries the channel number AnalogCount() + n throughout: with 16 analog channels,
// IP channel 3 is channel 19.
int AnalogCount() { return g_selectChan.ability.analogChanCount; }

// Bit n - 1 stands for IP channel n. The mask starts at 0, so if the engine writes nothing, no IP
// channel appears.
uint32_t IpChannelMask() {
    uint32_t mask = 0;
    EngineGetIpChannelMask(&mask);
    return mask;
}

int BoxId(int channel) { return IDC_SELECTCHAN_BOX_BASE + channel; }
// Valid once InitDialog has stored the file's channel; before that it is whatever the last
// selection left.
int FileChannel() { return GetSelectedPlaybackChannels()[0]; }

// The first analog box: the ability record's first channel, or 1 when that
// byte names no analog channel (the simulated engine leaves it 0, which
// would put a box on the analog "all" box's id).
int FirstAnalogChannel() {
    const int first = g_selectChan.ability.firstChannel;
    return first >= 1 && first <= AnalogCount() ? first : 1;
}

void SetCheck(HWND dialog, int id, int checked) {
    const HWND box = GetDlgItem(dialog, id);
    // A channel may have no box, as an IP channel missing from the mask has none, so callers can
    // loop over a whole group without checking.
    if (IsWindowHandle(box)) SendMessage(box, BM_SETCHECK, checked, 0);
}

int IsChecked(HWND dialog, int id) {
    const HWND box = GetDlgItem(dialog, id);
    // A missing box counts as unticked.
    return IsWindowHandle(box) && SendMessage(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void Enable(HWND dialog, int id) {
    const HWND box = GetDlgItem(dialog, id);
    if (IsWindowHandle(box)) SendMessage(box, MSG_ENABLE, 1, 0);
}

void AddBox(HWND dialog, int id, int x, int y, int w, int h) {
    CreateWindowEx("button", "", kBoxStyle, 0, id, x, y, w, h, dialog, 0);
}

// A box of a record-search channel can be ticked; the file's channel is.
void PrepareBox(HWND dialog, int channel, int allId) {
    if (!IsRecordSearchChannel(channel)) return;
    Enable(dialog, BoxId(channel));
    // One channel that can be ticked is enough to enable the group's "all" box; without one it
    // stays disabled as created.
    Enable(dialog, allId);
    if (channel == FileChannel()) SetCheck(dialog, BoxId(channel), 1);
}

void CreateBoxes(HWND dialog) {
    const CtrlInfo* s = FindMainRecord(kSection, "state_static");
    if (!s) return;
    const int l1 = GetGlobalDefine(1), l2 = GetGlobalDefine(2), l3 = GetGlobalDefine(3), l4 = GetGlobalDefine(4);
    const int pitch = ChanGridPitch();
    // The "all" boxes stand under their labels, as in the channel grids.
    int allX = 0;
    GetChanGridOrigin(&allX, nullptr);
    AddBox(dialog, IDC_CHAN_ALL_ANALOG, allX, s->y + l3, l1, s->h);
    // The boxes keep the column of their channel number even if the first channel is not 1, so
    // that they stand under the painted numbers.
    for (int c = FirstAnalogChannel(); c <= AnalogCount() && c <= kRowBoxes; ++c) {
        AddBox(dialog, BoxId(c), s->x + l4 + pitch * (c - 1), s->y + l3, l1, s->h);
        PrepareBox(dialog, c, IDC_CHAN_ALL_ANALOG);
    }
    AddBox(dialog, IDC_CHAN_ALL_IP, allX, s->y + l2 + l3, l1, s->h);
    const uint32_t mask = IpChannelMask();
    int k = 0;
    for (int n = 1; n <= kIpChannels; ++n) {
        if (!(mask >> (n - 1) & 1)) continue;
        ++k;
        // The place follows k, the count of IP channels present, not the channel number. With
        // channels 1 and 3 present, channel 3 stands in column 1, right beside channel 1. The 17th
        // wraps to column 0 of the next row.
        const int x = s->x + l4 + pitch * ((k - 1) % kRowBoxes);
        const int y = k <= kRowBoxes ? s->y + l2 + l3 : s->y + 2 * l2;
        AddBox(dialog, BoxId(AnalogCount() + n), x, y, l1, s->h);
        PrepareBox(dialog, AnalogCount() + n, IDC_CHAN_ALL_IP);
    }
    if (k == 0) ShowWindow(GetDlgItem(dialog, IDC_CHAN_ALL_IP), SW_HIDE);
}

void InitDialog(HWND dialog) {
    RecordFileInfo file{};
    const int index = GetPlayFileIndex();
    g_selectChan.ability = {};
    // Cleared again on failure, so that a partly filled record cannot produce boxes.
    if (EngineGetAbility(&g_selectChan.ability) != 0) g_selectChan.ability = {};
    // Stays off while the dialog is open; MSG_CLOSE turns it on again.
    EnableDispSwitch(0);
    SetChannelSelectCancelled(1);
    EngineGetRecordFile(GetCurDispDev(), index, &file);
    ClearSelectedPlaybackChannels();
    // Must come before CreateBoxes, which reads entry 0 to decide which box starts ticked. The
    // record was zeroed, so a read that fills nothing leaves channel 0, which matches no box.
    GetSelectedPlaybackChannels()[0] = file.channel;
    CreateBoxes(dialog);
    CreateLayoutButton(dialog, "commons", "ok", IDC_SELECTCHAN_OK, 1);
    CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (IsWindowHandle(cancel)) SetFocusChild(cancel);
}

// A channel number centred over its box (boxes k = 0.. of a row).
void DrawNumber(HDC hdc, int k, int y, int number) {
    const int l1 = GetGlobalDefine(1);
    const CtrlInfo* al = FindMainRecord(kSection, "all_static");
    if (!al) return;
    char text[8] = {};
    std::snprintf(text, sizeof text, "%d", number);
    SIZE size{};
    GetTextExtentEx(hdc, text, -1, &size, GetCurDispDev());
    // Half the text width is taken off so that one and two digit numbers are centred on the same
    // point. The column repeats every 16 boxes.
    TextOutLen(hdc, GetGlobalDefine(6) + al->x + l1 / 3 + ChanGridPitch() * (k % kRowBoxes) - size.cx / 2, y, text,
               -1);
}

void DrawCaptionAt(HDC hdc, const char* key, int x, int y) {
    const CtrlInfo* r = FindMainRecord(kSection, key);
    if (r && r->caption) TextOutLen(hdc, x, y, r->caption, -1);
}

void PaintDialog(HWND dialog) {
    const HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    int gridX = 0;
    int half = 0;
    GetChanGridOrigin(&gridX, &half);
    const int l2 = GetGlobalDefine(2), l3 = GetGlobalDefine(3);
    DrawRecordCaption(hdc, kSection, "selecthint");
    const CtrlInfo* s = FindMainRecord(kSection, "state_static");
    const CtrlInfo* channo = FindMainRecord(kSection, "channo_static");
    const CtrlInfo* al = FindMainRecord(kSection, "all_static");
    if (s) DrawCaptionAt(hdc, "state_static", s->x - half, s->y + l3);
    if (channo) DrawCaptionAt(hdc, "channo_static", channo->x - half, channo->y + l3);
    if (al) {
        DrawCaptionAt(hdc, "all_static", gridX, al->y + l3);
        for (int c = 1; c <= AnalogCount(); ++c)
            DrawNumber(hdc, c - 1, al->y + (c <= kRowBoxes ? 0 : l2) + l3, c);
        const uint32_t mask = IpChannelMask();
        // Counts from 0 where CreateBoxes counts from 1. Both must wrap after the 16th channel
        // present, or numbers and boxes drift apart.
        int k = 0;
        for (int n = 1; n <= kIpChannels; ++n) {
            if (!(mask >> (n - 1) & 1)) continue;
            // Paints the IP channel's own number, so channel 19 of a device with 16 analog
            // channels reads 3.
            DrawNumber(hdc, k, al->y + (k < kRowBoxes ? l2 : 2 * l2) + l3, n);
            ++k;
        }
        if (k > 0) {
            if (s) DrawCaptionAt(hdc, "state_static", s->x - half, s->y + l2 + l3);
            if (channo) DrawCaptionAt(hdc, "ipcamera", channo->x - half, channo->y + l2 + l3);
            DrawCaptionAt(hdc, "all_static", gridX, al->y + l2 + l3);
        }
    }
    FillBottomBand(dialog, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(dialog, hdc);
}

// The channel of a box id, 0 for another id.
int ChannelOfBox(int id) {
    // The upper limit covers all 32 possible IP channels, including those without a box. 0 can
    // serve as "none" because channels start at 1.
    const int channel = id - IDC_SELECTCHAN_BOX_BASE;
    return channel >= 1 && channel <= AnalogCount() + kIpChannels ? channel : 0;
}

// "All" ticks, or unticks, the record-search channels of its group; the
// file's channel stays ticked.
void TickGroup(HWND dialog, int first, int last, int checked) {
    for (int c = first; c <= last; ++c) {
        // Channels outside the search keep their disabled, unticked boxes.
        if (!IsRecordSearchChannel(c)) continue;
        SetCheck(dialog, BoxId(c), checked || c == FileChannel() ? 1 : 0);
    }
}

// Ticking the file's box first undoes a click that has just unticked it. If the clicked box is now
// unticked, "all" no longer holds for its group and loses its tick. Ticking the last open box does
// not set "all".
void ChannelBoxCommand(HWND dialog, int channel) {
    SetCheck(dialog, BoxId(FileChannel()), 1);
    if (IsChecked(dialog, BoxId(channel))) return;
    SetCheck(dialog, channel <= AnalogCount() ? IDC_CHAN_ALL_ANALOG : IDC_CHAN_ALL_IP, 0);
}

void OkCommand(HWND dialog) {
    // An output that already has a playback bar is left alone: the dialog stays open and nothing
    // is collected.
    if (IsWindowHandle(GetPlaybackBarWindowEx(GetCurDispDev()))) return;
    CollectSelectChanChecks(dialog);
    RecordFileInfo file{};
    EngineGetRecordFile(GetCurDispDev(), GetPlayFileIndex(), &file);
    // Set before the restart, so that the playback starts with the range of the chosen file.
    SetPlaybackTimeRange(file.start, file.stop);
    EnterPlaybackMode();
    int result = RestartFilePlayback();
    if (result != 0) {
        // A failed start counts as cancelled until a later one succeeds; the live view comes back
        // before any message appears.
        SetChannelSelectCancelled(1);
        LeavePlaybackMode();
        if (result != PLAYBACK_ERR_CLOSE_IPC) {
            ShowPlaybackError(dialog, result);
            return;
        }
        // Any answer but yes returns to the open dialog, where the user can change the ticks and
        // try again.
        if (AskHintNoSwitch(dialog, "playback", "playback_err_closeipc") != IDYES) return;
        result = RestartFilePlayback();
        HideIpChannelsForPlayback(1);
        EnterPlaybackMode();
        if (result != 0) {
            SetChannelSelectCancelled(1);
            LeavePlaybackMode();
            ShowPlaybackError(dialog, result);
            // The IP channels stay hidden while some playback bar is still open, since its
            // playback may depend on it.
            if (!AnyPlaybackBar()) HideIpChannelsForPlayback(0);
            return;
        }
    }
    // Cleared before the close message, so that the flag is already right when the dialog ends.
    SetChannelSelectCancelled(0);
    SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void OnCommand(HWND dialog, int id) {
    switch (id) {
    case IDC_CHAN_ALL_ANALOG: TickGroup(dialog, 1, AnalogCount(), IsChecked(dialog, id)); return;
    case IDC_CHAN_ALL_IP:
        TickGroup(dialog, AnalogCount() + 1, AnalogCount() + kIpChannels, IsChecked(dialog, id));
        return;
    case IDCANCEL:
        SetChannelSelectCancelled(1);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        return;
    case IDC_SELECTCHAN_OK: OkCommand(dialog); return;
    default: break;
    }
    if (const int channel = ChannelOfBox(id)) ChannelBoxCommand(dialog, channel);
}

}  // namespace

// The order is the file's channel, then the others ascending: with file channel 5 and ticks on 2,
// 5 and 7 the selection becomes 5, 2, 7 with a count of 3. Collecting stops at 48 entries. Storing
// the count also sets the output's tile count.
int CollectSelectChanChecks(HWND dialog) {
    int* selected = GetSelectedPlaybackChannels();
    int count = 1;  // the file's channel stays first
    for (int c = 1; c <= AnalogCount() + kIpChannels && count < SELECTED_PLAYBACK_CHANNELS; ++c) {
        if (c == selected[0] || !IsRecordSearchChannel(c) || !IsChecked(dialog, BoxId(c))) continue;
        selected[count++] = c;
    }
    SetSelectedPlaybackChannelCount(count);
    return 0;
}

int OpenSelectChanDialog(HWND owner) {
    return RunMenuScreen(owner, SelectChanDialogProc, kSection, SystemInfo, SCREEN_EXSTYLE_FRAMED);
}

LRESULT SelectChanDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); return 0;
    case MSG_PAINT: PaintDialog(dialog); return 0;
    case MSG_COMMAND: {
        // The control's id is in the low 16 bits; the rest of wParam is dropped before the id is
        // compared.
        const int id = static_cast<int>(wParam & 0xFFFF);
        OnCommand(dialog, id);
        return 0;
    }
    case MSG_CLOSE:
        // Cancel and a successful OK both come through this message, which makes it the one place
        // that turns output switching back on.
        EnableDispSwitch(1);
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
