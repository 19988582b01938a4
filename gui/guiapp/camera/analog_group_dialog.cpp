// The analog channel group (see analog_group_dialog.h).
#include "analog_group_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "control.h"
#include "gdi.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "output_state.h"
#include "screen_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "window.h"

// Shows a check box per analog channel and applies the ticks on OK. The boxes start from the
// engine's state, and later ticks live only in the controls. On OK each tick is compared with the
// engine again and only differences are acted on. The live-view records of the outputs are read
// once before that loop, changed in memory and written back once after it, and the parameters are
// saved last.
constexpr char kSection[] = "setgroup";

namespace {

constexpr uint32_t kCheckStyle = 0x48000003;
constexpr int kPerLine = 8;
constexpr int kOutputs = 3;

bool Exists(HWND h) { return h && h != HWND_INVALID; }
// Clamped to 0..32, so the box ids stay inside the range that OnCommand recognises.
int AnalogCount() { return std::clamp(static_cast<int>(GetDeviceAbility()->analogChanCount), 0, static_cast<int>(GROUP_CHANNELS)); }
int Spacing() { return GetCurDispDev() == DISP_DEV_VGA ? 20 : 15; }
int LeftOfGrid() { return MeasureTextWidth("Wl", 4); }

// The grid cell of channel i (from 1) from a record's x and y.
Point GridCell(const CtrlInfo& r, int i) {
    const int s = Spacing();
    const int line = (i - 1) / kPerLine;
    const int column = (i - 1) % kPerLine + 1;
    return {r.x + (GetGlobalDefine(1) + s) * column, r.y + s + GetGlobalDefine(2) * line};
}

bool Checked(HWND dialog, int id) {
    HWND h = GetDlgItem(dialog, id);
    // A box that does not exist reads as unchecked.
    return Exists(h) && SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetCheck(HWND dialog, int id, bool on) {
    HWND h = GetDlgItem(dialog, id);
    if (Exists(h)) SendMessage(h, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CreateBoxes(HWND dialog) {
    const CtrlInfo* r = FindOutputRecord(kSection, "state_static");
    if (!r) return;
    const int c1 = GetGlobalDefine(1);
    CreateWindowEx("button", "", kCheckStyle, 0, IDC_GROUP_ALL, r->x - LeftOfGrid(), r->y + Spacing(), c1, r->h,
                   dialog, 0);
    // Stays true only if no channel is found switched off, so the "all" box is also ticked when
    // there are no analog channels.
    bool all = true;
    for (int i = 1; i <= AnalogCount(); ++i) {
        const Point p = GridCell(*r, i);
        CreateWindowEx("button", "", kCheckStyle, 0, IDC_GROUP_FIRST + i, p.x, p.y, c1, r->h, dialog, 0);
        const bool on = EngineIsAnalogChannelEnabled(i) != 0;
        SetCheck(dialog, IDC_GROUP_FIRST + i, on);
        all = all && on;
    }
    SetCheck(dialog, IDC_GROUP_ALL, all);
}

void InitDialog(HWND dialog) {
    CreateLayoutButton(dialog, "formatdisk", "ok", IDOK, 1);
    CreateLayoutButton(dialog, "formatdisk", "cancel", IDCANCEL, 1);
    CreateBoxes(dialog);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (Exists(cancel)) SetFocusChild(cancel);
}

// Empties the first slot holding value in each row from 1 on. Row 0 is left alone, and a second
// copy within the same row would stay.
void ClearFirst(PreviewConfig& record, int value) {
    for (int row = 1; row < PREVIEW_ROW_COUNT; ++row) {
        auto& slots = record.rows[row];
        auto* slot = std::find(std::begin(slots), std::end(slots), value);
        if (slot != std::end(slots)) *slot = PREVIEW_TILE_EMPTY;
    }
}

// Puts value into the first empty slot of each row from 1 on; a row without an empty slot stays as
// it is.
void FillFirstEmpty(PreviewConfig& record, int value) {
    for (int row = 1; row < PREVIEW_ROW_COUNT; ++row) {
        auto& slots = record.rows[row];
        auto* slot = std::find(std::begin(slots), std::end(slots), static_cast<uint8_t>(PREVIEW_TILE_EMPTY));
        if (slot != std::end(slots)) *slot = static_cast<uint8_t>(value);
    }
}

void ApplyAnalogChannelGroup(HWND dialog) {
    // Indexed by output number, so entry 0 is unused.
    std::array<PreviewConfig, kOutputs + 1> records{};
    for (int k = 1; k <= kOutputs; ++k) EngineGetPreviewConfig(k, &records[k]);
    const int current = GetCurDispDev();
    // The slots hold channels from 0, while the engine calls and box ids count from 1: j = 2 means
    // box 3, engine channel 3 and slot value 2.
    for (int j = 0; j < AnalogCount(); ++j) {
        const bool wanted = Checked(dialog, IDC_GROUP_FIRST + j + 1);
        const bool on = EngineIsAnalogChannelEnabled(j + 1) != 0;
        if (!wanted && on) {
            EngineDisableAnalogChannel(GetCurLoginId(), j + 1);
            // The copies carry earlier edits along the loop. If channel 2 goes off and channel 5
            // comes on in one pass, the slot freed from value 1 can be taken by value 4.
            for (int k = 1; k <= kOutputs; ++k) ClearFirst(records[k], j);
        } else if (wanted && !on) {
            EngineEnableAnalogChannel(GetCurLoginId(), j + 1);
            // A channel switched on joins the current output only. The range test also guards the
            // index into records.
            if (current >= 1 && current <= kOutputs) FillFirstEmpty(records[current], j);
        }
    }
    for (int k = 1; k <= kOutputs; ++k) EngineSetPreviewConfig(GetCurLoginId(), k, &records[k]);
    EngineSaveParams();
}

void OnCommand(HWND dialog, int id) {
    if (id == IDC_GROUP_ALL) {
        const bool on = Checked(dialog, IDC_GROUP_ALL);
        // Runs over all 32 ids whatever the channel count, because SetCheck skips boxes that do
        // not exist.
        for (int i = 1; i <= GROUP_CHANNELS; ++i) SetCheck(dialog, IDC_GROUP_FIRST + i, on);
        return;
    }
    if (id > IDC_GROUP_FIRST && id <= IDC_GROUP_FIRST + GROUP_CHANNELS) {
        // Unticking one channel also unticks "all"; ticking the last one open does not tick it.
        if (!Checked(dialog, id)) SetCheck(dialog, IDC_GROUP_ALL, false);
        return;
    }
    // Must come before the close, because the ticks are read from the controls.
    if (id == IDOK) ApplyAnalogChannelGroup(dialog);
    if (id == IDOK || id == IDCANCEL) SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void PaintStatusCaption(HWND dialog, HDC hdc) {
    const CtrlInfo* r = FindOutputRecord("ipcameraset", "camerastatus_static");
    if (!r || !r->caption) return;
    Rect client{};
    GetClientRect(dialog, &client);
    const int width = MeasureTextWidth(r->caption, 4);
    // Moves the caption left if it would pass the right edge: x 450 and width 200 in a 600-pixel
    // client give 400. A caption wider than the client starts at 0.
    const int x = r->x + width > client.right ? std::max(client.right - width, 0) : r->x;
    TextOutLen(hdc, x, r->y, r->caption, -1);
}

void PaintNumbers(HDC hdc) {
    const CtrlInfo* r = FindOutputRecord(kSection, "setgroup_default");
    if (!r) return;
    if (r->caption) TextOutLen(hdc, r->x - LeftOfGrid(), r->y + Spacing(), r->caption, -1);
    for (int i = 1; i <= AnalogCount(); ++i) {
        char text[12];
        std::snprintf(text, sizeof text, "%d", i);
        // Same cell formula as the boxes but from another record, so the offset between the two
        // records is the offset between each number and its box.
        const Point p = GridCell(*r, i);
        TextOutLen(hdc, p.x, p.y, text, -1);
    }
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    FillBottomBand(dialog, hdc, OutputRecordHeight("formatdisk", "hint"));
    SetScreenTextColours(hdc);
    PaintStatusCaption(dialog, hdc);
    PaintNumbers(hdc);
    EndPaint(dialog, hdc);
}

}  // namespace

LRESULT AnalogGroupDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND: OnCommand(dialog, static_cast<int>(wParam & 0xFFFF)); return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenAnalogGroupDialog(HWND owner) {
    const MenuInfo& menu = SystemInfo;
    char caption[32] = "";
    CopyWindowCaption(kSection, caption, sizeof caption);
    return RunScreenDialog(owner, AnalogGroupDlgProc,
                           {menu.win_width * 3 / 4, menu.win_height * 3 / 4, caption, SCREEN_EXSTYLE});
}
