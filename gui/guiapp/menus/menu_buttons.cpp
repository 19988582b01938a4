// Picture buttons and the hint bar of the menus (see menu_buttons.h).
#include "menu_buttons.h"

#include <algorithm>

#include "gdi.h"
#include "gui_state.h"
#include "screen_dialog.h"
#include "window.h"

namespace {

// Builds and paints the parts the picture menus share: picture buttons, the exit button, the hint
// bar and the focus moves between buttons. A menu makes its exit button first, passes the returned
// room to CreateMenuHintBar, and later calls PaintMenuHintBar from its paint handler. Positions
// come from layout records, the current font and the client rectangle; the only thing kept here is
// an empty picture that stands in for missing ones.
constexpr uint32_t kTextStyle = 0x48000000;
constexpr uint32_t kButtonStyle = 0x48020000;
constexpr int kMsgSetBkColor = 310;  // the static's background
constexpr const char kMenuSection[] = "mainmenu";

// One shared empty picture, so that code given a missing picture still gets a valid pointer; its
// size of 0 leaves only the caption.
const Bitmap kNoPicture{};

int BitmapW(const Bitmap* b) { return b ? static_cast<int>(b->w) : 0; }
int BitmapH(const Bitmap* b) { return b ? static_cast<int>(b->h) : 0; }

}  // namespace

// For a caption box at x 100, y 200, 80 wide, a 60 x 50 picture and a font height of 20, the
// picture goes to 110, 140 and the button spans 100 to 180 by 140 to 220. With a picture 120 wide,
// it starts at 80 and sets the sides: 80 to 200. The bottom follows the font height, not the
// record's height.
MenuButtonLayout LayOutMenuButton(const CtrlInfo& r, int bw, int bh, int fontHeight) {
    MenuButtonLayout l{};
    l.bitmapX = r.x + r.w / 2 - bw / 2;
    l.bitmapY = r.y - bh - fontHeight / 2;
    const bool captionWider = r.x < l.bitmapX;
    l.left = captionWider ? r.x : l.bitmapX;
    l.right = captionWider ? r.x + r.w : l.bitmapX + bw;
    l.top = l.bitmapY;
    l.bottom = r.y + fontHeight;
    return l;
}

HWND CreateMenuPictureButton(HWND dialog, const CtrlInfo* r, int id, uint32_t style, const Bitmap* normal,
                             const Bitmap* selected, MenuButtonLayout* layout) {
    if (!r) return HWND_INVALID;
    if (!normal) normal = &kNoPicture;
    if (!selected) selected = &kNoPicture;
    const MenuButtonLayout l = LayOutMenuButton(*r, BitmapW(normal), BitmapH(normal), GetCurFontHeight());
    if (layout) *layout = l;
    // The button is given the addresses of the pictures, so these must stay in place as long as
    // the button exists.
    HWND button = CreateWindowEx("button", r->caption ? r->caption : "", style, 0, id, l.left, l.top,
                                 l.right - l.left, l.bottom - l.top, dialog, reinterpret_cast<DWORD_PTR>(normal));
    if (button != HWND_INVALID && button) SetWindowAdditionalData3(button, reinterpret_cast<DWORD_PTR>(selected));
    return button;
}

int MenuHintBarHeight() {
    const CtrlInfo* r = FindMainRecord("netset", "hint");
    return r ? r->h : 0;
}

void CreateMenuPictureButtons(HWND dialog, std::span<const MenuPictureButton> buttons, uint32_t style) {
    bool focused = false;
    for (const MenuPictureButton& b : buttons) {
        HWND button = CreateMenuPictureButton(dialog, b.record, b.id, style, b.normal, b.selected, nullptr);
        // The focus goes to the first button really made, so a missing first record does not leave
        // the menu without a focused button.
        if (!focused && button != HWND_INVALID && button) {
            SetFocusChild(button);
            focused = true;
        }
    }
}

int MenuExitRoom(HWND dialog, const CtrlInfo* exit) {
    Rect rc{};
    if (!exit || !GetClientRect(dialog, &rc)) return 0;
    // With a client width of 800, an exit button 80 wide at x 700 takes 100, up to its left edge;
    // at x 750 only 50 would be left, so its own width of 80 counts.
    return std::max(exit->w, rc.right - exit->x);
}

int CreateMenuExitButton(HWND dialog, int exitId) {
    const CtrlInfo* exit = FindMainRecord(kMenuSection, "exit");
    Rect rc{};
    if (!exit || !GetClientRect(dialog, &rc)) return 0;
    // The button leaves one pixel free above and below: with a bottom of 600 and a record height
    // of 40 it covers rows 561 to 598 of the band's 560 to 599.
    HWND button = CreateWindowEx("button", exit->caption ? exit->caption : "", kButtonStyle, 0, exitId, exit->x,
                                 rc.bottom - exit->h + 1, exit->w, exit->h - 2, dialog, 0);
    return button != HWND_INVALID && button ? MenuExitRoom(dialog, exit) : 0;
}

void CreateMenuHintBar(HWND dialog, int exitWidth) {
    Rect rc{};
    if (!GetClientRect(dialog, &rc)) return;
    const int hb = MenuHintBarHeight();
    const int f = GetCurFontHeight();
    const Bitmap* help = MenuBitmapAt(GetMainMenuBitmaps(), 19, 18);
    const int x = GetCurCharSize() + BitmapW(help) + 2;
    const int right = rc.right - exitWidth - 2;
    // The static is moved down by half the spare height so that text drawn at its top sits
    // mid-bar: with a bottom of 600, a bar of 40 and a font height of 20 it starts at 570, not
    // 560.
    HWND hint = CreateWindowEx("static", "", kTextStyle, 0, MENU_HINT_ID, x, rc.bottom + (hb - f) / 2 - hb,
                               right - x, hb, dialog, 0);
    if (hint != HWND_INVALID && hint) {
        HDC hdc = GetClientDC(dialog);
        SendMessage(hint, kMsgSetBkColor, 0, static_cast<LPARAM>(RGB2Pixel(hdc, 40, 39, 37)));
        ReleaseDC(hdc);
    }
}

void PaintMenuHintBar(HWND dialog, HDC hdc, const Bitmap* help) {
    const int hb = MenuHintBarHeight();
    // The band is filled first because the picture is drawn over it; without a usable picture the
    // band alone remains.
    FillBottomBand(dialog, hdc, hb);
    Rect rc{};
    if (!help || help->w == 0 || !help->bits || !GetClientRect(dialog, &rc)) return;
    FillBoxWithBitmap(hdc, GetCurCharSize(), rc.bottom + (hb - BitmapH(help)) / 2 - hb, BitmapW(help),
                      BitmapH(help), help);
}

// A record or caption that is missing also empties the text, so the hint of the previous button
// never lingers.
void SetMenuHint(HWND dialog, const char* section, const char* key) {
    const CtrlInfo* r = key ? FindMainRecord(section, key) : nullptr;
    const char* text = r && r->caption ? r->caption : "";
    SendDlgItemMessage(dialog, MENU_HINT_ID, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// 0 doubles as "no move", so a table must not use 0 as a button id.
int NextMenuFocus(const MenuFocusMove* table, int count, int from, bool up) {
    for (int i = 0; table && i < count; ++i)
        if (table[i].id == from) return up ? table[i].up : table[i].down;
    return 0;
}

bool MoveMenuFocus(HWND dialog, const MenuFocusMove* table, int count, int scancode) {
    if (scancode != KEY_UP && scancode != KEY_DOWN) return false;
    HWND focus = GetFocusChild(dialog);
    if (focus == HWND_INVALID || !focus) return false;
    const int next = NextMenuFocus(table, count, GetDlgCtrlID(focus), scancode == KEY_UP);
    if (next == 0) return false;
    HWND target = GetDlgItem(dialog, next);
    if (target != HWND_INVALID && target) SetFocusChild(target);
    // The key counts as handled even when the target button was not made; the focus then stays
    // where it was.
    return true;
}

// The table carries no length of its own, so count must match what it really holds. The result is
// never null, though the picture may be empty.
const Bitmap* MenuBitmapAt(void* table, int count, int i) {
    if (!table || i < 0 || i >= count) return &kNoPicture;
    return static_cast<const Bitmap*>(table) + i;
}
