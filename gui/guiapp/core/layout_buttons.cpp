// Bottom-row buttons from the layout and the caption overflow measure (see
// layout_buttons.h).
#include "layout_buttons.h"

#include <algorithm>
#include <cstring>

#include "control.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

namespace {

// The key's record, or NULL when the layout does not hold it.
const CtrlInfo* FindRecord(const char* section, const char* key) {
    // Both names are checked before the lookup, so a caller may pass NULL and gets the same answer
    // as for a missing key.
    if (!section || !key) return nullptr;
    CtrlInfo* info = nullptr;
    if (GetCtrlInfo(section, key, &info) != 1) return nullptr;
    return info;
}

// The layout's OK is its form's default: Enter in a text field or spin box
// of the form presses it.
uint32_t ButtonStyle(const char* key, int enabled) {
    // The default flag is added to either style, so an "ok" button created disabled is still its
    // form's default once it is enabled. Only the exact key "ok" gets it; other confirming buttons
    // go through MarkFormDefault.
    const uint32_t style = enabled ? LAYOUT_BUTTON_STYLE : LAYOUT_BUTTON_STYLE_DISABLED;
    return key && std::strcmp(key, "ok") == 0 ? style | BS_FORMDEFAULT : style;
}

// With a client bottom of 600 and h of 40 the button's top is 561 and its height 38. It covers
// rows 561 to 598, which leaves one row free above and below inside a 40-pixel band.
bool CreateOnBottomRow(HWND parent, const CtrlInfo& info, int id, uint32_t style, int x, int w) {
    Rect client{};
    if (!GetClientRect(parent, &client)) return false;
    HWND button = CreateWindowEx("button", info.caption ? info.caption : "", style, 0, id, x,
                                 client.bottom - info.h + 1, w, info.h - 2, parent, 0);
    // A refused creation may show as HWND_INVALID or as NULL, so both count as failure.
    return button != HWND_INVALID && button != nullptr;
}

}  // namespace

int CreateLayoutButton(HWND parent, const char* section, const char* key, int id, int enabled) {
    const CtrlInfo* info = FindRecord(section, key);
    if (!info) return 0;
    return CreateOnBottomRow(parent, *info, id, ButtonStyle(key, enabled), info->x, info->w) ? 1 : 0;
}

int CreateOutputLayoutButton(HWND parent, const char* section, const char* key, int id, int enabled) {
    // The names are checked here because FindOutputRecord passes section on to HasCvbsLayout
    // before testing it.
    const CtrlInfo* info = section && key ? FindOutputRecord(section, key) : nullptr;
    if (!info) return 0;
    return CreateOnBottomRow(parent, *info, id, ButtonStyle(key, enabled), info->x, info->w) ? 1 : 0;
}

int CreateLayoutButtonFit(HWND parent, const char* section, const char* key, int id, int enabled,
                          int xOffset, int extra) {
    const CtrlInfo* info = FindRecord(section, key);
    if (!info) return 0;
    // Only the width grows, while x moves by the offset alone. For w 80 and a caption measuring 95
    // the widening is 15: this button becomes 95 wide and the caller shifts the next one by 15.
    const int widening = GetCtrlTextOverflow(info, extra);
    CreateOnBottomRow(parent, *info, id, ButtonStyle(key, enabled), xOffset + info->x, info->w + widening);
    return widening;
}

void MarkFormDefault(HWND form, int id) {
    HWND button = GetDlgItem(form, id);
    if (button && button != HWND_INVALID) IncludeWindowStyle(button, BS_FORMDEFAULT);
}

int GetCtrlTextOverflow(const CtrlInfo* record, int extra) {
    if (!record || !record->caption) return 0;
    // The floor of 0 means a short caption never narrows its button or pulls the next field to the
    // left.
    return std::max(0, MeasureTextWidth(record->caption, extra) - record->w);
}

int LabelsOverflow(std::initializer_list<const CtrlInfo*> labels) {
    int overflow = 0;
    for (const CtrlInfo* label : labels) overflow = std::max(overflow, GetCtrlTextOverflow(label, LABEL_FIELD_GAP));
    // Adding 1 and clearing the lowest bit rounds up: 5 becomes 6, while 6 and 0 stay as they are.
    return (overflow + 1) & ~1;
}
