// The alarm lists (see alarm_list.h).
#include "alarm_list.h"

#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "screen_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "window.h"

// Builds and fills the list views of the alarm dialogs through list view messages. A caller makes
// the list first, then appends columns, then rows, and cell texts go in column order, so the first
// text lands in column 0. Each row carries a number in its data word, which is how a highlighted
// row is traced back to its alarm whatever its place in the list. A failed window creation comes
// back as null, so callers test only for that.
HWND CreateAlarmList(HWND dialog, uint32_t style) {
    Rect client{};
    GetClientRect(dialog, &client);
    const int h = client.bottom - OutputRecordHeight("diskmanager", "hint") - 2;
    HWND list = CreateWindowEx("ListView", "List View", style, 0, IDC_ALARM_LIST, 0, 0, client.right, h, dialog, 0);
    return list == HWND_INVALID ? nullptr : list;
}

void AddAlarmListColumn(HWND list, int index, const char* key, int width, uint32_t flags, const char* section) {
    char caption[64] = "";
    // A missing record or caption leaves the column with an empty heading; the column is still
    // added, so later column indexes stay right.
    if (const CtrlInfo* r = FindMainRecord(section, key); r && r->caption) CopyTextCut(caption, sizeof caption, r->caption);
    ListViewColumnInfo info{};
    info.index = index;
    info.width = width;
    info.text = caption;  // the list copies it
    info.flags = flags;
    SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
}

namespace {

// Text longer than the 80-byte buffer is cut. The copy lives on the stack, which is enough because
// SendMessage returns only after the list has handled the cell.
void SetCell(HWND list, ListViewItem* row, int column, const char* text) {
    char copy[80];
    CopyTextCut(copy, sizeof copy, text);
    ListViewSubItemInfo cell{};
    cell.column = column;
    cell.text = copy;
    cell.textPixel = SysPixelIndex[15];
    SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

}  // namespace

ListViewItem* AddAlarmListRow(HWND list, int position, int rowNumber, uint32_t flags,
                              std::span<const char* const> cells) {
    ListViewItemInfo info{};
    info.index = position;
    info.height = GetSysCharHeight() + 6;
    info.itemData = static_cast<DWORD_PTR>(rowNumber);
    info.flags = flags;
    const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
    // Both -1 and 0 count as a refusal; other results are the new row's handle, which the cell
    // messages need.
    if (added == -1 || added == 0) return nullptr;
    auto* row = reinterpret_cast<ListViewItem*>(added);
    for (size_t c = 0; c < cells.size(); ++c) SetCell(list, row, static_cast<int>(c), cells[c]);
    return row;
}

// A position without a row is ignored, and the row keeps its data word and flags because only the
// cells are sent again.
void SetAlarmListCells(HWND list, int position, std::span<const char* const> cells) {
    auto* row = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, position, 0));
    if (!row) return;
    for (size_t c = 0; c < cells.size(); ++c) SetCell(list, row, static_cast<int>(c), cells[c]);
}

// The result only tells whether a row was found. Index 0 is a valid engine index, so the number
// itself goes out through rowNumber, which may be null and is left alone when nothing is
// highlighted.
int GetSelectedAlarmRow(HWND list, int* rowNumber) {
    if (!list) return 0;
    const LRESULT row = SendMessage(list, LVM_GETCURRENTITEM, 0, 0);
    if (!row) return 0;
    if (rowNumber)
        *rowNumber = static_cast<int>(SendMessage(list, LVM_GETITEMDATA, 0, static_cast<LPARAM>(row)));
    return 1;
}

void PaintAlarmListBand(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    FillBottomBand(dialog, hdc, OutputRecordHeight("diskmanager", "hint"));
    EndPaint(dialog, hdc);
}
