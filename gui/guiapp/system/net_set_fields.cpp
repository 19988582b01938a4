// The network screens' shared field helpers (see net_set_fields.h).
#include "net_set_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "control.h"
#include "control_edit.h"
#include "gdi.h"
#include "hints.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "window.h"
#include "window_desktop.h"

// Gives the network screens one way to place, fill and read their controls. Positions come from
// the layout records of the "netset" section, and access to an existing control goes through
// NetControl, which reduces a failed lookup to HWND_INVALID. Setters then do nothing and readers
// report a failure or an unchecked box, so a screen whose layout lacks a label still works with
// the fields it has. The functions hold no state of their own.
const CtrlInfo* NetRecord(const char* key) { return FindOutputRecord(NETSET_SECTION, key); }

HWND CreateNetField(HWND parent, const char* key, const char* cls, uint32_t style, int id, int width, int shift) {
    const CtrlInfo* r = NetRecord(key);
    if (!r) return HWND_INVALID;
    // With a label at x 100, 80 wide, and a shift of 30, the field starts at 210; row and height
    // are the label's own.
    return CreateWindowEx(cls, "", style, 0, id, r->x + r->w + shift, r->y, width, r->h, parent, 0);
}

int NetLabelOverflow(std::span<const char* const> keys) {
    // Starting from 0 means labels that fit never pull the fields to the left.
    int extra = 0;
    for (const char* key : keys) extra = std::max(extra, GetCtrlTextOverflow(NetRecord(key), 4));
    return extra;
}

void PaintNetLabels(HWND window, std::span<const char* const> keys, void (*extra)(HDC hdc)) {
    HDC hdc = BeginPaint(window);
    SetScreenTextColours(hdc);
    for (const char* key : keys) DrawRecordCaption(hdc, NETSET_SECTION, key);
    // extra draws on the same HDC after the captions and before the bottom band, so it must not
    // end the paint itself.
    if (extra) extra(hdc);
    FillBottomBand(window, hdc, OutputRecordHeight(NETSET_SECTION, "hint"));
    EndPaint(window, hdc);
}

HWND NetControl(HWND parent, int id) {
    // The search is limited to parent, which matters because ids are reused: 5094 is the PPPoE
    // state on the status page and the enable box in the NTP dialog.
    HWND c = GetDlgItem(parent, id);
    return c && c != HWND_INVALID ? c : HWND_INVALID;
}

void SetNetText(HWND parent, int id, const char* text) {
    if (HWND c = NetControl(parent, id); c != HWND_INVALID)
        SendMessage(c, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void SetNetNumber(HWND parent, int id, long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    SetNetText(parent, id, text);
}

void EnableNetControl(HWND parent, int id, bool on) {
    if (HWND c = NetControl(parent, id); c != HWND_INVALID) SendMessage(c, MSG_ENABLE, on ? 1 : 0, 0);
}

bool IsNetChecked(HWND parent, int id) {
    HWND c = NetControl(parent, id);
    return c != HWND_INVALID && SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetNetChecked(HWND parent, int id, bool on) {
    if (HWND c = NetControl(parent, id); c != HWND_INVALID)
        SendMessage(c, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool ReadNetDigits(HWND parent, int id, long* value) {
    HWND c = NetControl(parent, id);
    if (c == HWND_INVALID) return false;
    char text[72] = {};
    SendMessage(c, MSG_GETTEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
    // An empty field never enters the loop and yields 0, so callers that need a number must refuse
    // 0 themselves. On a false return *value is left untouched.
    long n = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        n = std::min(n * 10 + (*p - '0'), 999999999L);
    }
    *value = n;
    return true;
}

void SetNetAddress(HWND parent, int id, uint32_t address) {
    char text[16] = {};
    if (address != 0)
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24 & 0xFF, address >> 16 & 0xFF,
                      address >> 8 & 0xFF, address & 0xFF);
    SetNetText(parent, id, text);
}

bool ReadNetAddressText(HWND parent, int id, char* out, size_t size) {
    // A size of 0 has to be refused here, because size - 1 below would wrap round.
    if (!out || size == 0) return false;
    std::memset(out, 0, size);
    HWND c = NetControl(parent, id);
    if (c == HWND_INVALID) return false;
    SendMessage(c, MSG_GETTEXT, static_cast<WPARAM>(size - 1), reinterpret_cast<LPARAM>(out));
    return true;
}

bool IsEmptyAddressText(const char* text) {
    return std::string_view(text).find_first_not_of(". ") == std::string_view::npos;
}

uint32_t ParseNetAddress(const char* text) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (std::sscanf(text, "%u.%u.%u.%u", &a, &b, &c, &d) != 4 || a > 255 || b > 255 || c > 255 || d > 255) return 0;
    return a << 24 | b << 16 | c << 8 | d;
}

int NetAddressFirstOctet(HWND parent, int id) {
    HWND c = NetControl(parent, id);
    if (c == HWND_INVALID) return -1;
    char part[8] = {};
    SendMessage(c, IPM_GETPARTTEXT, 0, reinterpret_cast<LPARAM>(part));
    part[sizeof part - 1] = '\0';
    if (!part[0]) return -1;
    int v = 0;
    // Characters other than digits are skipped, and the bound on v ends the loop before the number
    // can grow out of range.
    for (const char* p = part; *p && v < 1000; ++p)
        if (*p >= '0' && *p <= '9') v = v * 10 + (*p - '0');
    return v;
}

void ShowNetWriteError(HWND parent) {
    ShowSetParamErrorHint(parent);
    SetPowerKeyDownFlag(0);
}

int RunNetDialog(HWND host, WNDPROC proc, const char* text, const char* captionKey) {
    const MenuInfo& menu = CurrentMenuInfo();
    // A ready text wins over captionKey; with neither, or without a record, the caption passed on
    // is null.
    if (!text && captionKey) {
        const CtrlInfo* r = NetRecord(captionKey);
        text = r ? r->caption : nullptr;
    }
    return RunScreenDialog(host, proc, {menu.win_width, menu.win_height, text, SCREEN_EXSTYLE});
}
