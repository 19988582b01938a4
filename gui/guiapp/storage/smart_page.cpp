// The disk manager's S.M.A.R.T. page: the monitoring switch and the disk
// whose attributes the list would show (see disk_manager.h). The attribute
// list keeps its columns and no rows: no engine operation reads attributes.
#include <algorithm>

#include "control.h"
#include "disk_manager.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hdd_texts.h"
#include "hints.h"
#include "layout_buttons.h"
#include "log_detail_dialog.h"
#include "record_page.h"
#include "screen_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Handles one page of the disk manager's sheet through the callbacks that SmartPageProc gives to
// DispatchRecordPage. InitPage loads the engine's configuration into g_smart and builds the
// switch, the disk box and the list from it and from the sheet's disk table. Touching the switch
// enables the apply button. Apply and ok both check the user's right and then call
// StoreSmartConfig; apply keeps the page open and reads the configuration back, while ok closes
// the sheet.
constexpr char kSection[] = "diskmanager";

namespace {

constexpr uint32_t kCheckStyle = 0x48000003;
constexpr uint32_t kComboStyle = 0x4800000b;
constexpr int kOk = 4101;
constexpr int kApply = 4185;
constexpr const char* kLabels[] = {"advance_enable", "advance_hdd", "advance_smartinfo"};

// config is the configuration last read from the engine or sent to it. chosenDisk is a disk id as
// HddIdOf gives it, not a row, and stays -1 while no disk is listed.
struct SmartState {
    SmartConfig config{};
    int chosenDisk = -1;
};
SmartState g_smart;

void CreateDiskBox(HWND page, const CtrlInfo& r) {
    // A caption wider than its record pushes the box right and narrows it by the same amount, so
    // the right edge stays in place: 130 pixels in a record of 100 gives 30 for both.
    const int over = std::max(MeasureTextWidth(r.caption, 4) - r.w, 0);
    HWND box = CreateWindowEx("combobox", "", kComboStyle, 0, IDC_SMART_DISK, r.x + r.w + over, r.y,
                              GetGlobalDefine(0) - over, r.h, page, 0);
    if (box == HWND_INVALID || !box) return;
    for (int row = 0; row < GetDiskCount(); ++row) {
        // The item carries the id, while the text shows id + 1: bus 1, number 0 is id 2 and reads
        // as 3.
        const int id = HddIdOf(*GetDiskRow(row));
        char text[HDD_TEXT_LEN];
        FormatTextCut(text, sizeof text, "%s %d", r.caption ? r.caption : "", id + 1);
        SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(text));
        // The first disk listed becomes the chosen one, matching the selection of the first item
        // after the loop.
        if (g_smart.chosenDisk < 0) g_smart.chosenDisk = id;
    }
    SendMessage(box, CB_SETCURSEL, 0, 0);
}

void InitPage(HWND page) {
    g_smart = SmartState{};
    EngineGetSmartConfig(&g_smart.config);
    CreateOutputLayoutButton(page, "commons", "ok", kOk, 1);
    CreateOutputLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    if (const CtrlInfo* r = FindOutputRecord(kSection, "advance_enable")) {
        CreateWindowEx("button", "", kCheckStyle, 0, IDC_SMART_ENABLE, r->x + r->w, r->y, r->w, r->h - 2, page, 0);
        SendDlgItemMessage(page, IDC_SMART_ENABLE, BM_SETCHECK, g_smart.config.enabled ? 1 : 0, 0);
    }
    // The list page reads the disks first; the table is the sheet's.
    if (GetDiskCount() == 0) ReloadDiskTable();
    // Has to follow the reload above, since the box is filled just once from the disk table.
    if (const CtrlInfo* r = FindOutputRecord(kSection, "advance_hdd")) CreateDiskBox(page, *r);
    if (const CtrlInfo* r = FindOutputRecord(kSection, "advance_smartinfo")) {
        Rect client{};
        GetClientRect(page, &client);
        // Leaves the same margin on the right as on the left: a 600 pixel page with x = 20 gives a
        // list of 560.
        const int w = client.right - 2 * r->x;
        HWND list = CreateWindowEx("ListView", "", 0x484c4000, 0, IDC_DISK_LIST, r->x, r->y + GetGlobalDefine(1), w,
                                   r->h, page, 0);
        if (list && list != HWND_INVALID) AddSmartListColumns(list, w);
    }
    CreateOutputLayoutButton(page, "commons", "apply", kApply, 0);
}

void PaintPage(HWND page) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    for (const char* key : kLabels) DrawRecordCaption(hdc, kSection, key);
    FillBottomBand(page, hdc, OutputRecordHeight("commons", "hint"));
    EndPaint(page, hdc);
}

// Stores the switch: 0, or -1 when turning monitoring off was declined. The
// question comes only when monitoring was on: left off, nothing is turned
// off.
int StoreSmartConfig(HWND page) {
    // Taken before the next line overwrites the flag, which until then holds the earlier setting.
    const bool wasOn = g_smart.config.enabled != 0;
    g_smart.config.enabled = SendDlgItemMessage(page, IDC_SMART_ENABLE, BM_GETCHECK, 0, 0) == 1 ? 1 : 0;
    if (wasOn && !g_smart.config.enabled && AskHint(page, kSection, "disable_smart_hint") != IDYES) {
        // Puts the flag back so that the next try sees monitoring as on and asks again.
        g_smart.config.enabled = 1;
        return -1;
    }
    // Parameters are saved only once the engine has accepted the configuration.
    if (EngineSetSmartConfig(GetCurLoginId(), &g_smart.config) == 0) EngineSaveParams();
    return 0;
}

void OnCommand(HWND page, int id, int code) {
    switch (id) {
    case IDC_SMART_ENABLE: SendDlgItemMessage(page, kApply, MSG_ENABLE, 1, 0); return;
    case IDC_SMART_DISK:
        if (code == CBN_SELCHANGE) {
            // Gives the id the item was added under, so it can be stored as the chosen disk
            // directly.
            g_smart.chosenDisk = static_cast<int>(SendDlgItemMessage(page, IDC_SMART_DISK, CB_GETCURINDEX, 0, 0));
            SendDlgItemMessage(page, IDC_DISK_LIST, LVM_DELETEALLITEMS, 0, 0);
        }
        return;
    case kApply:
        // The right comes first: a user without it is never asked the question about turning
        // monitoring off.
        if (CheckUserRight(page, USER_RIGHT_LOCAL_ADVANCE, 0) != 0 || StoreSmartConfig(page) != 0) return;
        // Nothing is left to apply until the switch is touched again. The configuration is then
        // read back, so the page goes on from what the engine really holds.
        SendDlgItemMessage(page, kApply, MSG_ENABLE, 0, 0);
        EngineGetSmartConfig(&g_smart.config);
        SendDlgItemMessage(page, IDC_DISK_LIST, LVM_DELETEALLITEMS, 0, 0);
        return;
    case kOk:
        if (CheckUserRight(page, USER_RIGHT_LOCAL_ADVANCE, 0) != 0 || StoreSmartConfig(page) != 0) return;
        CloseRecordSheet(page);
        return;
    case IDCANCEL: CloseRecordSheet(page); return;
    default: return;
    }
}

}  // namespace

LRESULT SmartPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    static constexpr RecordPageOps kOps = {InitPage, PaintPage, OnCommand, nullptr, {}};
    return DispatchRecordPage(kOps, page, message, wParam, lParam);
}
