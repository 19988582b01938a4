// What the PTZ menu's pages share (see ptz_page_common.h).
#include "ptz_page_common.h"

#include <algorithm>

#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

namespace {

// Helpers with which the PTZ menu's pages build and read their controls. Layout records supply
// captions and button places, while the page's client size fixes the bottom row and the list
// width. A page makes its list, adds columns, then adds rows and fills their cells through the row
// pointer it got back. Missing records and failed rows are tolerated, giving empty text, no button
// or a skipped cell.
constexpr uint32_t kListStyle = 0x484C4000;

}  // namespace

HWND CreatePtzPageButton(HWND page, const char* key, int id, int enabled, int shiftLeft, int widen) {
    const CtrlInfo* r = FindOutputRecord(kPtzMenuSection, key);
    if (r == nullptr) return HWND_INVALID;
    const int h = PtzPageHeight(page);
    // Only x and the sizes come from the record; y is counted from the page's bottom. With a page
    // 400 high and a record 30 high, the button starts at 371 and is 28 high, ending one pixel
    // above the edge.
    return CreateWindowEx("button", r->caption ? r->caption : "",
                          enabled ? LAYOUT_BUTTON_STYLE : LAYOUT_BUTTON_STYLE_DISABLED, 0, id, r->x - shiftLeft,
                          h - r->h + 1, r->w + widen, r->h - 2, page, 0);
}

// The id must equal IDC_PTZ_LIST, by which the pages look the list up. A page too low for its
// buttons gives a height of 0, not a negative one.
HWND CreatePtzPageList(HWND page, int y, int h) {
    return CreateWindowEx("ListView", "List View", kListStyle, 0, 4155, 0, y, PtzPageWidth(page), std::max(h, 0),
                          page, 0);
}

void AddPtzListColumn(HWND list, const char* key, int width, int checkColumn) {
    char caption[64] = "";
    CopyTextCut(caption, sizeof caption, PtzMenuCaption(key));
    ListViewColumnInfo info{};
    info.index = 1000;  // appended
    info.width = width;
    info.text = caption;
    info.flags = checkColumn ? LVCF_CHECKALL : 0;
    SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
}

ListViewItem* AddPtzListRow(HWND list, int position, uint32_t flags) {
    ListViewItemInfo info{};
    info.index = position;
    info.height = GetCurFontHeight() + 6;
    info.flags = flags;
    const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
    // Both values count as failure; anything else is the new row's pointer.
    if (added == -1 || added == 0) return nullptr;
    return reinterpret_cast<ListViewItem*>(added);
}

void SetPtzListCell(HWND list, ListViewItem* row, int column, const char* text) {
    // Lets callers pass the result of AddPtzListRow straight on without checking it.
    if (row == nullptr) return;
    char copy[128] = "";
    CopyTextCut(copy, sizeof copy, text);
    ListViewSubItemInfo cell{};
    cell.column = column;
    cell.text = copy;
    cell.textPixel = SysPixelIndex[15];
    SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

int GetPtzListSelection(HWND list) {
    if (!IsPtzWindow(list)) return 0;
    int position = 0;
    // The message's result tells whether a row is highlighted, and the position comes back through
    // the pointer. Raising it to 1 keeps 0 free to mean "none".
    if (SendMessage(list, LVM_GETCURRENTITEM, 0, reinterpret_cast<LPARAM>(&position)) == 0) return 0;
    return std::max(position, 1);
}

const char* PtzMenuCaption(const char* key) {
    const CtrlInfo* r = FindMainRecord(kPtzMenuSection, key);
    return r != nullptr && r->caption != nullptr ? r->caption : "";
}

void PtzYesNoText(int yes, char* out, size_t size) {
    const CtrlInfo* r = FindMainRecord("commons", yes ? "yes" : "no");
    CopyTextCut(out, size, r != nullptr && r->caption != nullptr ? r->caption : "");
}

// BeginPaint and EndPaint must stay paired even when the band's height is 0, as they also mark the
// page as painted.
void PaintPtzPageBand(HWND page) {
    HDC hdc = BeginPaint(page);
    FillBottomBand(page, hdc, PtzHintBandHeight());
    EndPaint(page, hdc);
}

int PtzHintBandHeight() {
    const CtrlInfo* r = FindMainRecord("netset", "hint");
    return r != nullptr ? r->h : 0;
}

int PtzPageWidth(HWND page) {
    Rect rc{};
    GetClientRect(page, &rc);
    return rc.right - rc.left;
}

int PtzPageHeight(HWND page) {
    Rect rc{};
    GetClientRect(page, &rc);
    return rc.bottom - rc.top;
}

// The caption is stored as a pointer, so the caller's buffer must live until the window is
// created. Callers add their own addData afterwards.
DialogTemplate PtzWindowTemplate(const Rect& rc, uint32_t exStyle, const char* caption) {
    DialogTemplate t{};
    t.style = SCREEN_STYLE;
    t.exStyle = exStyle;
    t.x = rc.left;
    t.y = rc.top;
    t.w = rc.right - rc.left;
    t.h = rc.bottom - rc.top;
    t.caption = caption;
    return t;
}
