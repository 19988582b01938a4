// Settings screens' property sheets (see screen_sheet.h).
#include "screen_sheet.h"

#include "control.h"
#include "screen_dialog.h"
#include "window.h"

HWND CreateScreenSheet(HWND dialog, int id, uint32_t style, const char* section, std::span<const SheetPage> pages,
                       intptr_t tabIcon) {
    Rect rc{};
    GetClientRect(dialog, &rc);
    HWND sheet = CreateWindowEx("propsheet", "", style | STYLE_VISIBLE, 0, id, 0, 0, rc.right, rc.bottom + 5, dialog, 0);
    if (sheet == HWND_INVALID || !sheet) return HWND_INVALID;
    for (const SheetPage& page : pages) {
        const CtrlInfo* key = FindOutputRecord(section, page.key);
        if (!key) continue;
        DialogTemplate t{};
        t.caption = key->caption ? key->caption : "";
        t.icon = reinterpret_cast<HICON>(tabIcon);
        t.addData = reinterpret_cast<DWORD_PTR>(dialog);
        SendMessage(sheet, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&t), reinterpret_cast<LPARAM>(page.proc));
    }
    SendMessage(sheet, PSM_SETACTIVEINDEX, 0, 0);
    return sheet;
}
