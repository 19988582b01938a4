// The alarm source dialog and its two list pages (see alarm_source_dialog.h).
#include "alarm_source_dialog.h"

#include <array>
#include <cstring>

#include "alarm_list.h"
#include "alarm_numbers.h"
#include "alarm_page_layout.h"
#include "alarm_settings_sheet.h"
#include "alarm_sheet_pages.h"
#include "control.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "record_page.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

// Shows the inputs and outputs on two list pages that share nearly all their code, told apart by a
// kind. Each row stores the alarm number less one, which is also the engine index. Opening a row
// stores that index as the item to edit, runs the settings sheet, and then rewrites the rows of
// both lists. The two page handles kept here let one page refresh the other, so they must be set
// when a page starts and reset when it goes.
constexpr char kSection[] = "alarmset";

namespace {

constexpr uint32_t kInListStyle = 0x484c4000;
constexpr uint32_t kOutListStyle = 0x484c0000;
constexpr size_t kCellLen = 80;

// HWND_INVALID while the page does not exist; RefreshList tests for it.
HWND g_inListPage = HWND_INVALID;
HWND g_outListPage = HWND_INVALID;

// The texts of one row: number, name, address, type or delay.
struct RowCells {
    std::array<std::array<char, kCellLen>, 4> text{};
    // The pointers lead into this object's own buffers, so the RowCells must outlive their use;
    // callers keep it in a named local.
    std::array<const char*, 4> Cells() const { return {text[0].data(), text[1].data(), text[2].data(), text[3].data()}; }
};

// Takes the number counted from 1, while the engine is asked with number - 1: number 5 reads the
// configuration of index 4. Cell 3 holds the contact type of an input or the delay of an output.
RowCells CellsOf(int kind, int number) {
    RowCells row;
    FormatAlarmText(kind, number, row.text[0].data(), kCellLen);
    FormatAlarmAddress(number, row.text[2].data(), kCellLen);
    if (kind == ALARM_INPUTS) {
        AlarmInConfig config;
        // Zeroed bytes give an empty name and type 0 when nothing is written, instead of stack
        // leftovers.
        std::memset(&config, 0, sizeof config);  // the engine may write nothing
        EngineGetAlarmInConfig(number - 1, &config);
        CopyFieldText(row.text[1].data(), kCellLen, config.name, sizeof config.name);
        LookupTypeText(kSection, kAlarmContactTypes, 2, config.type, row.text[3].data(), kCellLen);
    } else {
        AlarmOutConfig config;
        std::memset(&config, 0, sizeof config);
        EngineGetAlarmOutConfig(number - 1, &config);
        CopyFieldText(row.text[1].data(), kCellLen, config.name, sizeof config.name);
        LookupTypeText("commons", kAlarmDelays, 8, static_cast<int>(config.delay), row.text[3].data(), kCellLen);
    }
    return row;
}

// Every page other than the stored output page counts as an input page, so InitListPage has to
// store the handle before any row can be opened.
int KindOf(HWND page) { return page == g_outListPage ? ALARM_OUTPUTS : ALARM_INPUTS; }
HWND ListOf(HWND page) { return GetDlgItem(page, IDC_ALARM_LIST); }

// Appends to the list without emptying it, so it suits a list that has just been created;
// RefreshList is the one to use for rows already there.
void FillList(HWND page, int kind) {
    HWND list = ListOf(page);
    if (!list) return;
    SendMessage(list, LVM_DISABLEFLUSH, 0, 0);
    int position = 0;
    for (const int number : ListAlarmNumbers(kind)) {
        const RowCells row = CellsOf(kind, number);
        AddAlarmListRow(list, position++, number - 1, 0, row.Cells());
    }
    SendMessage(list, LVM_ENABLEFLUSH, 0, 0);
}

// The rows keep their order: each is rewritten from the alarm it was made for.
void RefreshList(HWND page, int kind) {
    // The other tab's page may not have been created yet or may be gone already, so both cases end
    // here quietly.
    if (page == HWND_INVALID || !IsWindow(page)) return;
    HWND list = ListOf(page);
    if (!list) return;
    const LRESULT count = SendMessage(list, LVM_GETITEMCOUNT, 0, 0);
    SendMessage(list, LVM_DISABLEFLUSH, 0, 0);
    for (int p = 0; p < count; ++p) {
        const int rowNumber = static_cast<int>(SendMessage(list, LVM_GETITEMDATA, p, 0));
        const RowCells row = CellsOf(kind, rowNumber + 1);
        SetAlarmListCells(list, p, row.Cells());
    }
    SendMessage(list, LVM_ENABLEFLUSH, 0, 0);
}

void OpenSettingsOfRow(HWND page, bool fromDoubleClick) {
    int rowNumber = 0;
    if (!GetSelectedAlarmRow(ListOf(page), &rowNumber)) {
        // A double click with no row selected is ignored, while the Settings button or a key tells
        // the user to select an item first.
        if (!fromDoubleClick) ShowHint(page, kSection, "itemselect");
        return;
    }
    // Must come before the sheet opens, because the sheet reads the stored item while it
    // initialises.
    SetAlarmEditItem(KindOf(page) == ALARM_INPUTS ? 0 : 1, rowNumber);
    OpenAlarmSettingsSheet(page);
    // Both lists are refreshed because the sheet holds both pages, so the user may have edited the
    // other kind as well.
    RefreshAlarmInList(g_inListPage);
    RefreshAlarmOutList(g_outListPage);
}

void InitListPage(HWND page, int kind) {
    (kind == ALARM_INPUTS ? g_inListPage : g_outListPage) = page;
    CreateLayoutButtonFit(page, kSection, "settings", IDC_ALARM_SOURCE_SETTINGS, 1, 0, BUTTON_CAPTION_PADDING);
    if (CreateOutputLayoutButton(page, "commons", "cancel_ok", IDCANCEL, 1)) SetFocusChild(GetDlgItem(page, IDCANCEL));
    HWND list = CreateAlarmList(page, kind == ALARM_INPUTS ? kInListStyle : kOutListStyle);
    if (!list) return;
    // The callback is attached before the rows are added; it reacts only to double clicks, so
    // filling the list opens nothing.
    SetNotificationCallback(list, kind == ALARM_INPUTS ? AlarmInListNotify : AlarmOutListNotify);
    Rect client{};
    GetClientRect(page, &client);
    const int w = client.right;
    // The columns take about 29/30 of the width: for w = 1500 they are 300, 400, 450 and 300,
    // together 1450.
    AddAlarmListColumn(list, 0, "list_sequence", w * 3 / 15, 0);
    AddAlarmListColumn(list, 1, "list_alarmname", w * 4 / 15, 0);
    AddAlarmListColumn(list, 2, "list_ipaddr", w * 3 / 10, 0);
    AddAlarmListColumn(list, 3, kind == ALARM_INPUTS ? "list_alarmtype" : "list_delay", w * 3 / 15, 0);
    FillList(page, kind);
}

void InitInPage(HWND page) { InitListPage(page, ALARM_INPUTS); }
void InitOutPage(HWND page) { InitListPage(page, ALARM_OUTPUTS); }

void OnListCommand(HWND page, int id, int /*code*/) {
    if (id == IDC_ALARM_SOURCE_SETTINGS)
        OpenSettingsOfRow(page, false);
    else if (id == IDCANCEL)
        CloseRecordSheet(page);
}

// Compares before resetting, so that forgetting one page leaves the other's handle usable for
// refreshes.
void Forget(HWND page) {
    if (g_inListPage == page) g_inListPage = HWND_INVALID;
    if (g_outListPage == page) g_outListPage = HWND_INVALID;
}

constexpr RecordPageOps kInOps = {InitInPage, PaintAlarmListBand, OnListCommand, Forget, {}};
constexpr RecordPageOps kOutOps = {InitOutPage, PaintAlarmListBand, OnListCommand, Forget, {}};

LRESULT ListPageProc(const RecordPageOps& ops, HWND page, int message, WPARAM wParam, LPARAM lParam) {
    // Keys that open a row are taken only while the list has the focus; on the Settings or Cancel
    // button they go on to DispatchRecordPage.
    if (message == MSG_KEYDOWN && OpensListRow(static_cast<int>(wParam)) && ListOf(page) &&
        GetFocusChild(page) == ListOf(page)) {
        OpenSettingsOfRow(page, false);
        return 0;
    }
    return DispatchRecordPage(ops, page, message, wParam, lParam);
}

// The lists come in the order input, output, and InitDialog opens the first tab.
constexpr AlarmSheetPage kPages[] = {{kSection, "alarmin", AlarmInListPageProc},
                                     {kSection, "alarmout", AlarmOutListPageProc}};

void InitDialog(HWND dialog) {
    if (HWND sheet = CreateAlarmSheet(dialog, IDC_ALARM_SOURCE_SHEET, kPages))
        SendMessage(sheet, PSM_SETACTIVEINDEX, 0, 0);
}

void OnListNotify(HWND list, int code) {
    // The list is a direct child of its page, so its parent is the page whose kind and selection
    // OpenSettingsOfRow needs.
    if (code == LVN_ITEMDBCLK) OpenSettingsOfRow(GetParent(list), true);
}

}  // namespace

int OpenAlarmSourceDialog(HWND host) {
    const CtrlInfo* title = FindMainRecord(kSection, "alarmsource");
    char caption[64] = {};
    // The title is cut to fit the 64-byte buffer, and a missing record gives an empty caption.
    CopyTextCut(caption, sizeof caption, title ? title->caption : "");
    return RunScreenDialog(host, AlarmSourceDialogProc,
                           {CurrentMenuInfo().win_width, CurrentMenuInfo().win_height, caption, SCREEN_EXSTYLE_FRAMED});
}

LRESULT AlarmSourceDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    return AlarmSheetDialogProc(dialog, message, wParam, lParam, InitDialog);
}

LRESULT AlarmInListPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return ListPageProc(kInOps, page, message, wParam, lParam);
}

LRESULT AlarmOutListPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return ListPageProc(kOutOps, page, message, wParam, lParam);
}

void AlarmInListNotify(HWND list, int /*id*/, int code, DWORD_PTR /*data*/) { OnListNotify(list, code); }
void AlarmOutListNotify(HWND list, int /*id*/, int code, DWORD_PTR /*data*/) { OnListNotify(list, code); }

void FillAlarmInList(HWND page) { FillList(page, ALARM_INPUTS); }
void FillAlarmOutList(HWND page) { FillList(page, ALARM_OUTPUTS); }
void RefreshAlarmInList(HWND page) { RefreshList(page, ALARM_INPUTS); }
void RefreshAlarmOutList(HWND page) { RefreshList(page, ALARM_OUTPUTS); }
