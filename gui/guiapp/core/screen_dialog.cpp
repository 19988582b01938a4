// Modal screens' templates, per-output layout lookups and the bottom band
// (see screen_dialog.h).
#include "screen_dialog.h"

#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "text.h"
#include "text_helpers.h"
#include "window.h"

int RunScreenDialogIn(HWND owner, WNDPROC proc, const ScreenDialogSize& size, int screenW, int screenH) {
    DialogTemplate t{};
    t.style = SCREEN_STYLE;
    t.exStyle = size.exStyle;
    t.w = size.w;
    t.h = size.h;
    // On a 1280-wide screen an 800-wide dialog starts at 240. A dialog larger than the screen gets
    // a negative start and hangs over both sides equally.
    t.x = (screenW - size.w) / 2;
    t.y = (screenH - size.h) / 2;
    t.caption = size.caption ? size.caption : "";
    // The call is modal and returns only when the dialog ends, so the template on the stack and
    // the caller's caption stay valid while it runs.
    return DialogBoxIndirectParam(&t, owner, proc, 0);
}

int RunScreenDialog(HWND owner, WNDPROC proc, const ScreenDialogSize& size) {
    return RunScreenDialogIn(owner, proc, size, GetCurScreenWidth(), GetCurScreenHeight());
}

const CtrlInfo* FindMainRecord(const char* section, const char* key) {
    if (!section || !key) return nullptr;
    CtrlInfo* info = nullptr;
    return GetCtrlInfo(section, key, &info) == 1 ? info : nullptr;
}

const CtrlInfo* FindOutputRecord(const char* section, const char* key) {
    // Only a dozen windows have a layout of their own on the second output; the
    // others show their main one there.
    if (GetCurDispDev() == GetMainDispDev() || !HasCvbsLayout(section)) return FindMainRecord(section, key);
    // FindMainRecord checks its own arguments, but this path reaches the second output's lookup
    // first, so key is tested here.
    if (!key) return nullptr;
    CtrlInfo* info = nullptr;
    // A key that the window's own layout lacks falls back to the main record, so that layout need
    // only hold what differs.
    if (GetCvbsCtrlInfo(section, key, &info) == 1 && info) return info;
    return FindMainRecord(section, key);
}

int OutputRecordHeight(const char* section, const char* key) {
    const CtrlInfo* info = FindOutputRecord(section, key);
    // The 0 for a missing record can go straight to FillBottomBand, which then paints nothing.
    return info ? info->h : 0;
}

void CopyWindowCaption(const char* section, char* out, size_t size) {
    if (!out || size == 0) return;
    // The buffer is emptied before the lookup, so a missing section leaves a valid empty string
    // rather than old text.
    out[0] = '\0';
    WinInfo info{};
    if (section && GetWinInfo(section, &info) == 1) CopyFieldText(out, size, info.caption, sizeof info.caption);
}

// The test is against the VGA display, not the main output, so the choice holds whichever of the
// two is main.
const MenuInfo& CurrentMenuInfo() { return GetCurDispDev() == GetVgaDispDevId() ? SystemInfo : CVBS_SysInfo; }

int RunMenuScreen(HWND owner, WNDPROC proc, const char* section, const MenuInfo& menu, uint32_t exStyle) {
    // The caption lives in this frame, which is enough because RunScreenDialog returns only after
    // the dialog has closed.
    char caption[64] = {};
    CopyWindowCaption(section, caption, sizeof caption);
    return RunScreenDialog(owner, proc, {menu.win_width, menu.win_height, caption, exStyle});
}

int OnSecondOutputOfVga() {
    return GetVgaDispDevId() == GetMainDispDev() && GetCurDispDev() != GetMainDispDev() ? 1 : 0;
}

void SetScreenTextColours(HDC hdc) {
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
    // The background comes from SystemInfo on both outputs, unlike the sizes CurrentMenuInfo
    // selects.
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, static_cast<uint32_t>(SystemInfo.background));
}

void DrawRecordCaption(HDC hdc, const char* section, const char* key) {
    const CtrlInfo* r = FindOutputRecord(section, key);
    // The length -1 draws the whole string up to its terminator.
    if (r && r->caption) TextOutLen(hdc, r->x, r->y, r->caption, -1);
}

void FillBottomBand(HWND hwnd, HDC hdc, int h) {
    Rect client{};
    // A height of 0 or less, as from a missing "hint" record, leaves the window untouched.
    if (h <= 0 || !GetClientRect(hwnd, &client)) return;
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, RGB2Pixel(hdc, 40, 39, 37));
    // With a client bottom of 600 and h of 40 the band starts at row 560 and spans the full client
    // width.
    FillBox(hdc, 0, client.bottom - h, client.right - client.left, h);
}
