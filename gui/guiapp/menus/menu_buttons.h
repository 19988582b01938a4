// The picture buttons of the main, maintenance and settings menus and the
// shutdown dialog, and the hint bar the three menus share.
//
// A picture button is its layout record's caption box with the picture
// centred above it: the button's rectangle takes the wider of the two. The
// hint bar is a dark band along the bottom (as high as "netset" / "hint")
// with the help picture at its left, the focused button's description in
// its static text (id 0) and the exit button at the right.
//
//     MenuButtonLayout layout;
//     CreateMenuPictureButton(dlg, FindMainRecord("mainmenu", "record"), id,
//                             MENU_PICTURE_STYLE, &bitmaps[0], &bitmaps[9], &layout);
//
// A record the layout lacks leaves its button out; a missing picture is an
// empty one (the caption alone). GUI thread only.
#pragma once

#include <cstdint>
#include <span>

#include "common.h"
#include "config.h"

struct MenuButtonLayout {
    int pressed;  // always 0
    int bitmapX;
    int bitmapY;
    int left;
    int top;
    int right;
    int bottom;
};

// Visible child, notifies its focus, caption below a picture.
inline constexpr uint32_t MENU_PICTURE_STYLE = 0x4800400A;
// The same without focus notifications (shutdown dialog).
inline constexpr uint32_t MENU_PICTURE_STYLE_QUIET = 0x4800000A;
// The hint text's id.
inline constexpr int MENU_HINT_ID = 0;

// Where the picture and the button go for record r, a picture of bw x bh
// and a font fontHeight high.
MenuButtonLayout LayOutMenuButton(const CtrlInfo& r, int bw, int bh, int fontHeight);

// The button (its rectangle from LayOutMenuButton with the current font),
// normal picture as its additional data, the selected one as its third;
// HWND_INVALID and nothing made when r is NULL. layout may be NULL.
HWND CreateMenuPictureButton(HWND dialog, const CtrlInfo* r, int id, uint32_t style, const Bitmap* normal,
                             const Bitmap* selected, MenuButtonLayout* layout);

// One picture button of a menu: its record (NULL: left out), id and
// pictures (NULL: none).
struct MenuPictureButton {
    const CtrlInfo* record;
    int id;
    const Bitmap* normal;
    const Bitmap* selected;
};
// Makes the buttons in order; the first one made gets the focus.
void CreateMenuPictureButtons(HWND dialog, std::span<const MenuPictureButton> buttons, uint32_t style);

// The menu's hint bar: the exit button from "mainmenu" / "exit" with exitId
// (left out when the record is missing) and the hint text between the help
// picture and the exit button. exitWidth is the room the exit button takes
// at the right of the bottom row (MenuExitRoom).
void CreateMenuHintBar(HWND dialog, int exitWidth);
// The room the exit button of a layout record takes at the right of the
// dialog's bottom row: its width when it stands flush right, up to its left
// edge when the layout places it further left (the hint text must end
// before it, or it covers the button's left end); 0 without a record.
int MenuExitRoom(HWND dialog, const CtrlInfo* exit);
// The exit button of the main and maintenance menus ("mainmenu" / "exit");
// its room (MenuExitRoom), 0 when it was not made.
int CreateMenuExitButton(HWND dialog, int exitId);
// Height of the bar: "netset" / "hint".
int MenuHintBarHeight();
// Paints the bar and the help picture (NULL or empty: none).
void PaintMenuHintBar(HWND dialog, HDC hdc, const Bitmap* help);
// Shows the caption of (section, key) in the hint text, or empties it for a
// NULL key.
void SetMenuHint(HWND dialog, const char* section, const char* key);

// Focus moves of the picture-button grids: the button up or down from
// `from` in a table of {id, up, down} rows; 0 when `from` is not in it.
struct MenuFocusMove {
    int id;
    int up;
    int down;
};
int NextMenuFocus(const MenuFocusMove* table, int count, int from, bool up);
// MSG_KEYDOWN of a picture-button menu: up (103) and down (108) move the
// focus by the table, down and up the grid's columns; true when the key was
// one of them and a picture button had the focus (handled). From any other
// field (the menu's Exit) they are the dialog's: the reading order, as
// everywhere else.
bool MoveMenuFocus(HWND dialog, const MenuFocusMove* table, int count, int scancode);

// The bitmap i of a table the live view handed over (void* of the state
// store, `count` entries), or an empty picture.
const Bitmap* MenuBitmapAt(void* table, int count, int i);
