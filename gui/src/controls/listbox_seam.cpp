// Seam: what the list box needs of modules not built yet.
// - The window scroll bars: until their module lands these calls keep the
//   window record's bar fields, so the bookkeeping can be read back;
//   nothing is drawn and the client area does not change when a bar is
//   shown or hidden.
// - The language fonts of the language list ("langbox_font" of the
//   configuration): no table is loaded yet, so every entry is missing,
//   unless a test fills the stand-in table.
#include "controls/listbox_internal.h"

namespace {

ScrollBarInfo* BarOf(HWND hwnd, int bar) {
    if (bar == LB_SB_VERT) return (hwnd->Style & STYLE_VSCROLL) ? &hwnd->VScroll : nullptr;
    return (hwnd->Style & STYLE_HSCROLL) ? &hwnd->HScroll : nullptr;
}

}  // namespace

void LbScrollSetInfo(HWND hwnd, int bar, int minPos, int maxPos, int page, int pos, BOOL) {
    if (ScrollBarInfo* sb = BarOf(hwnd, bar)) {
        sb->minPos = minPos;
        sb->maxPos = maxPos;
        sb->pageStep = page;
        sb->curPos = pos;
    }
}

void LbScrollSetPos(HWND hwnd, int bar, int pos, BOOL) {
    if (ScrollBarInfo* sb = BarOf(hwnd, bar)) sb->curPos = pos;
}

void LbScrollEnable(HWND hwnd, int bar, BOOL enable) {
    if (ScrollBarInfo* sb = BarOf(hwnd, bar))
        sb->status = enable ? (sb->status & ~SBS_DISABLED) : (sb->status | SBS_DISABLED);
}

void LbScrollShow(HWND hwnd, int bar, BOOL show) {
    if (ScrollBarInfo* sb = BarOf(hwnd, bar))
        sb->status = show ? (sb->status & ~SBS_HIDDEN) : (sb->status | SBS_HIDDEN);
}

LogFont* g_langboxFontSeam[LB_LANG_FONTS];

LogFont* LbLangFont(int tag) {
    if (tag < 1 || tag > LB_LANG_FONTS) return nullptr;
    return g_langboxFontSeam[tag - 1];
}
