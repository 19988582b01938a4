// The PTZ menu's preset page: the channel's presets and whether each is
// set. "presetupdate" sets the highlighted preset through the key point
// dialog, "control" moves the camera to it, "presetclear" clears it and
// "clearall" every preset of the channel; the "Set" column shows each
// change at once, as does the cruise page of the same menu. A preset that
// is not set is neither called nor cleared: the page says so. The page acts
// on its menu's channel.
#include <algorithm>
#include <cstdio>

#include "control_propsheet.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "hints.h"
#include "output_state.h"
#include "ptz_menu.h"
#include "ptz_page_common.h"
#include "ptz_pages.h"
#include "ptz_tables.h"
#include "window.h"

namespace {

enum {
    IDC_PRESET_CLEAR = 4179,
    IDC_PRESET_CONTROL = 4145,
    IDC_PRESET_UPDATE = 4180,
    IDC_PRESET_CLEARALL = 4186,
};

HWND List(HWND page) { return GetDlgItem(page, IDC_PTZ_LIST); }
HWND MenuOf(HWND page) { return reinterpret_cast<HWND>(GetWindowAdditionalData(page)); }
int PageChannel(HWND page) { return PtzMenuChannel(MenuOf(page)); }

bool AnyPresetSet(int ch) {
    const int count = PtzPresetLimit(ch);
    for (int p = 1; p <= count; ++p)
        if (IsPtzPresetSet(ch, p)) return true;
    return false;
}

// "clearall" while the channel can clear presets and has one to clear.
void UpdateClearAllButton(HWND page, int ch) {
    const HWND button = GetDlgItem(page, IDC_PRESET_CLEARALL);
    if (IsPtzWindow(button)) SendMessage(button, MSG_ENABLE, EnginePtzCanClearPreset(ch) != 0 && AnyPresetSet(ch), 0);
}

void ShowPresetState(HWND list, int ch, int preset) {
    auto* row = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, preset - 1, 0));
    if (row == nullptr) return;
    char yesNo[64];
    PtzYesNoText(IsPtzPresetSet(ch, preset), yesNo, sizeof yesNo);
    SetPtzListCell(list, row, 2, yesNo);
}

// The list is made first: the sheet gives a page's first control the focus,
// and the page opens on its list of presets, where the keys choose one, not
// on Clear (an early Enter cleared a preset).
void InitPage(HWND page) {
    const int ch = PageChannel(page);
    const int canClear = EnginePtzCanClearPreset(ch) != 0;
    const CtrlInfo* cancel = FindOutputRecord(kPtzMenuSection, "cancel_ok");
    const int h = PtzPageHeight(page) - (cancel ? cancel->h : 0) - 6;
    const HWND list = CreatePtzPageList(page, 2, h);
    if (IsPtzWindow(list)) {
        const int w = PtzPageWidth(page);
        AddPtzListColumn(list, "sequence", w / 5, 0);
        AddPtzListColumn(list, "presetname", 2 * w / 5, 0);
        AddPtzListColumn(list, "enabled", 2 * w / 5 - w / 20, 0);
        FillPresetList(page);
    }
    CreatePtzPageButton(page, "presetclear", IDC_PRESET_CLEAR, canClear);
    CreatePtzPageButton(page, "cancel_ok", IDCANCEL, 1);
    CreatePtzPageButton(page, "control", IDC_PRESET_CONTROL, 1);
    CreatePtzPageButton(page, "presetupdate", IDC_PRESET_UPDATE, 1);
    CreatePtzPageButton(page, "clearall", IDC_PRESET_CLEARALL, canClear);
    UpdateClearAllButton(page, ch);
}

// 0 when no preset is highlighted (the hint is shown then).
int SelectedPreset(HWND page) {
    const int preset = GetPtzListSelection(List(page));
    if (preset == 0) ShowHint(page, "alarmset", "itemselect");
    return preset;
}

// The highlighted preset when it is set; 0 after the hint that says why not.
int SelectedSetPreset(HWND page, int ch) {
    const int preset = SelectedPreset(page);
    if (preset == 0 || IsPtzPresetSet(ch, preset)) return preset;
    ShowHint(page, kPtzMenuSection, "presetnotset");
    return 0;
}

// The key point dialog sets the preset on OK and shows it on the pages.
void SetPoint(HWND page) {
    const int preset = SelectedPreset(page);
    if (preset > 0) OpenKeyPointDialog(MenuOf(page), 0, preset);
}

void ClearPreset(HWND page, int ch) {
    if (EnginePtzCanClearPreset(ch) == 0) return;
    const int preset = SelectedSetPreset(page, ch);
    if (preset == 0) return;
    SetPtzPresetSet(ch, preset, 0);
    ShowPtzPresetChange(MenuOf(page), preset);
}

void ClearAllPresets(HWND page, int ch) {
    if (EnginePtzCanClearPreset(ch) == 0) return;
    const int count = PtzPresetLimit(ch);
    for (int p = 1; p <= count; ++p) SetPtzPresetSet(ch, p, 0);
    ShowPtzPresetChange(MenuOf(page), 0);
}

void OnCommand(HWND page, int id) {
    const int ch = PageChannel(page);
    switch (id) {
    case IDCANCEL:
        SendMessage(MenuOf(page), MSG_CLOSE, 0, 0);
        break;
    case IDC_PRESET_CONTROL:
        if (const int preset = SelectedSetPreset(page, ch); preset > 0 && ch >= 1) EnginePtzGotoPreset(ch, preset);
        break;
    case IDC_PRESET_UPDATE: SetPoint(page); break;
    case IDC_PRESET_CLEAR: ClearPreset(page, ch); break;
    case IDC_PRESET_CLEARALL: ClearAllPresets(page, ch); break;
    default: break;
    }
}

}  // namespace

void FillPresetList(HWND page) {
    const HWND list = List(page);
    if (!IsPtzWindow(list)) return;
    const int ch = PageChannel(page);
    const int count = PtzPresetLimit(ch);
    char text[128];
    char yesNo[64];
    for (int p = 1; p <= count; ++p) {
        ListViewItem* row = AddPtzListRow(list, p, 0);
        std::snprintf(text, sizeof text, "%02d", p);
        SetPtzListCell(list, row, 0, text);
        FormatNumberedName(text, sizeof text, PtzMenuCaption("preset_static"), p);
        SetPtzListCell(list, row, 1, text);
        PtzYesNoText(IsPtzPresetSet(ch, p), yesNo, sizeof yesNo);
        SetPtzListCell(list, row, 2, yesNo);
    }
}

void ShowPresetRows(HWND page, int preset) {
    const HWND list = IsPtzWindow(page) ? List(page) : HWND_INVALID;
    if (!IsPtzWindow(list)) return;
    const int ch = PageChannel(page);
    const int count = PtzPresetLimit(ch);
    const int first = preset > 0 ? preset : 1;
    const int last = preset > 0 ? std::min(preset, count) : count;
    for (int p = first; p <= last; ++p) ShowPresetState(list, ch, p);
    UpdateClearAllButton(page, ch);
}

LRESULT PtzPresetPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE:
        InitPage(page);
        break;
    case MSG_PAINT:
        PaintPtzPageBand(page);
        return 0;
    case MSG_COMMAND:
        OnCommand(page, LOWORD(wParam));
        break;
    default:
        break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
