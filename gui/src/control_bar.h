// Controls family, bars: the tool bars, the progress bar and the track bar.
#pragma once

#include "common.h"
#include "control_class.h"

// ---- New tool bar ---------------------------------------------------------------
// The "newtoolbar" class: buttons whose looks are the cells of one image (a
// row of cells a button: normal, hot, pressed, disabled), with texts below
// or beside, check buttons, menu areas handled by a callback, separators and
// breaks into a new row or column. A click notifies the parent with the
// button's id (right button: the id with NTB_RIGHT_CLICK).

inline constexpr uint32_t NTBS_TEXT = 0x1;
inline constexpr uint32_t NTBS_TEXTBESIDE = 0x2;
inline constexpr uint32_t NTBS_HOTFRAME = 0x4;
inline constexpr uint32_t NTBS_THINSEPARATOR = 0x8;
inline constexpr uint32_t NTBS_VERTICAL = 0x10;
inline constexpr uint32_t NTBS_WRAP = 0x20;

// Kinds (the low four bits of an item's flags) and state bits. Any other
// kind is sized like a separator and drawn like a button.
inline constexpr int NTBK_PUSH = 1;
inline constexpr int NTBK_MENU = 2;  // a button with a menu area
inline constexpr int NTBK_SEPARATOR = 3;
inline constexpr int NTBK_CHECK = 5;
inline constexpr int NTBK_BREAK = 8;  // a new row (or column)
inline constexpr int NTBK_MASK = 0xF;
inline constexpr int NTBIS_DISABLED = 0x10;
inline constexpr int NTBIS_CHECKED = 0x20;

// Mask bits of NewToolbarItemInfo (read by query and change).
inline constexpr int NTBIF_FLAGS = 0x1;
inline constexpr int NTBIF_ID = 0x2;
inline constexpr int NTBIF_TEXT = 0x4;
inline constexpr int NTBIF_TIP = 0x8;
inline constexpr int NTBIF_CELL = 0x10;
inline constexpr int NTBIF_CALLBACK = 0x20;
inline constexpr int NTBIF_ADDDATA = 0x40;

inline constexpr int NTBM_APPENDITEM = 0xFE00;
inline constexpr int NTBM_QUERYITEM = 0xFE01;   // wParam the item's id
inline constexpr int NTBM_CHANGEITEM = 0xFE02;  // wParam the item's id
inline constexpr int NTBM_ENABLEITEM = 0xFE03;  // wParam the id, lParam non-zero enables
inline constexpr int NTBM_SETIMAGE = 0xFE04;

inline constexpr int NTB_RIGHT_CLICK = 0x8000;  // or-ed into the id of a right-button click

inline constexpr int NTB_TEXT_LEN = 15;  // bytes of a button's text
inline constexpr int NTB_TIP_LEN = 255;

// The image and its grid; 0 columns means 4, a cell size of 0 the image's
// size divided by the columns or rows.
struct NewToolbarImageInfo {
    Bitmap* image;  // not owned
    int nr_rows;
    int nr_cols;
    int w_cell;
    int h_cell;
};

// Called on a release in a button's menu area: the item rectangle in screen
// coordinates and the release point as the control received it.
typedef void (*NTB_CALLBACK)(HWND hwnd, int id, const Rect* rc, int x, int y);

// The caller's item. Query copies the text (NTB_TEXT_LEN bytes and the
// terminator) and the tip (NTB_TIP_LEN and the terminator) into the
// caller's buffers.
struct NewToolbarItemInfo {
    int which;  // NTBIF_ mask bits; not read when appending
    int flags;  // kind and state
    int id;
    char* text;
    char* tip;
    int bmp_cell;  // the button's row of cells
    NTB_CALLBACK hotspot_proc;
    Rect rc_hotspot;  // the menu area, relative to the item's top-left corner
    DWORD_PTR add_data;
};

struct NewToolbarItem {
    NewToolbarItem* next;
    NewToolbarItem* prev;
    int flags;
    int id;
    int bmp_cell;
    char text[NTB_TEXT_LEN + 1];
    char tip[NTB_TIP_LEN + 1];
    Rect rc_item;
    Rect rc_text;
    Rect rc_hotspot;
    NTB_CALLBACK hotspot_proc;
    DWORD_PTR add_data;
};

// The control's record, in its second additional-data word.
struct NewToolbarData {
    NewToolbarItem* head;
    NewToolbarItem* tail;
    uint32_t style;
    Bitmap* image;
    int nr_rows, nr_cols, w_cell, h_cell;
    int nr_items;
    NewToolbarItem* hot;
    int pressed;
};

LRESULT NewToolbarControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Tool bar -------------------------------------------------------------------
// The "toolbar" class: one row of picture buttons of one size (the high and
// low 16 bits of the creation's additional data are the width and height),
// each with a normal, a highlighted and a pressed picture loaded from files.
// The highlighted and pressed pictures are drawn at once on mouse events; a
// press and release on one button notifies the parent with its id.

inline constexpr int TLBM_APPENDITEM = 0xFE00;

inline constexpr int TOOLBAR_PATH_LEN = 266;

// The caller's button; an empty highlighted or pressed name uses the normal
// picture.
struct ToolbarItemInfo {
    int insPos;  // not used
    int id;
    char NBmpPath[TOOLBAR_PATH_LEN];
    char HBmpPath[TOOLBAR_PATH_LEN];
    char DBmpPath[TOOLBAR_PATH_LEN];
    DWORD_PTR dwAddData;  // not used
};

struct ToolbarItem {
    int id;
    int index;
    Rect rc;
    Bitmap* normal;  // owned; highlighted and pressed may be the same one
    Bitmap* highlighted;
    Bitmap* pressed;
    ToolbarItem* next;
};

// The control's record, in its second additional-data word.
struct ToolbarData {
    int count;
    int itemWidth, itemHeight;
    ToolbarItem* first;
    ToolbarItem* last;
    int pressed;  // index of the button the left button went down on
    int down;     // 1 while the left button is held after such a press
    int hover;    // index of the button under the mouse
};

LRESULT ToolbarControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Progress bar -------------------------------------------------------------
// "progressbar": a position within a range (0 .. 100 at creation, step 10)
// as blocks in a sunken frame, or a continuous bar with its percentage when
// blocks would be under 4 pixels. The ends of a range are ordered as signed
// numbers.
inline constexpr uint32_t PBS_NOTIFY = 0x1;
inline constexpr uint32_t PBS_VERTICAL = 0x2;

inline constexpr int PBM_SETRANGE = 0xF0A0;  // wParam, lParam: the two ends
inline constexpr int PBM_SETSTEP = 0xF0A1;
inline constexpr int PBM_SETPOS = 0xF0A2;
inline constexpr int PBM_DELTAPOS = 0xF0A3;
inline constexpr int PBM_STEPIT = 0xF0A4;

inline constexpr int PBN_REACHMAX = 1;
inline constexpr int PBN_REACHMIN = 2;

// The bar's record in its second additional-data word; pos stays within
// min .. max, step never above max - min.
struct ProgressData {
    int32_t min;
    int32_t max;
    int32_t pos;
    int32_t step;
};

LRESULT ProgressBarControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Track bar ------------------------------------------------------------------
// "trackbar": a slider over a range (0 .. 10 at creation) in three looks: a
// skinned horizontal thumb over a groove (optionally with the current label
// over it), a vertical thumb, and segmented green cells. With the focus,
// which its outline shows, it takes the arrows along it at once (Left and
// Right, upright Up and Down: dialog code 0x11 with DLGC_WANTLEFTRIGHT or
// DLGC_WANTUPDOWN); no key starts or ends a mode for them.
inline constexpr uint32_t TBS_NOTIFY = 0x1;
inline constexpr uint32_t TBS_VERTICAL = 0x2;
inline constexpr uint32_t TBS_TIP = 0x8;
inline constexpr uint32_t TBS_HOVER = 0x20;  // state: the mouse is over it
inline constexpr uint32_t TBS_SEGMENTED = 0x40;
inline constexpr uint32_t TBS_THINFILL = 0x100;
inline constexpr uint32_t TBS_FOCUS = 0x1000;  // state: it has the focus

inline constexpr int TBM_SETRANGE = 0xF090;
inline constexpr int TBM_GETMIN = 0xF091;
inline constexpr int TBM_SETPOS = 0xF092;
inline constexpr int TBM_GETPOS = 0xF093;
inline constexpr int TBM_SETLINESIZE = 0xF094;
inline constexpr int TBM_GETLINESIZE = 0xF095;
inline constexpr int TBM_SETPAGESIZE = 0xF096;
inline constexpr int TBM_GETPAGESIZE = 0xF097;
inline constexpr int TBM_SETTIP = 0xF098;     // wParam start label, lParam end label (NULL keeps)
inline constexpr int TBM_SETCURTIP = 0xF099;  // wParam the current label
inline constexpr int TBM_GETTIP = 0xF09A;     // wParam, lParam: buffers of TB_LABEL_SIZE bytes
inline constexpr int TBM_SETTICKFREQ = 0xF09B;
inline constexpr int TBM_GETTICKFREQ = 0xF09C;
inline constexpr int TBM_SETMIN = 0xF09D;
inline constexpr int TBM_SETMAX = 0xF09E;
inline constexpr int TBM_GETMAX = 0xF09F;

inline constexpr int TB_LABEL_SIZE = 32;  // 31 characters and the terminator

inline constexpr int TBN_REACHMIN = 1;
inline constexpr int TBN_REACHMAX = 2;
inline constexpr int TBN_CHANGE = 3;
inline constexpr int TBN_STARTDRAG = 4;
inline constexpr int TBN_STOPDRAG = 5;
inline constexpr int TBN_DRAG = 6;
inline constexpr int TBN_KEYCHANGE = 7;

LRESULT TrackBarControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
