// The combo box's record and what its three modules share: combobox.cpp
// (the procedure, creation, layout, painting, focus and the list kinds),
// combobox_spin.cpp (the spin-number and spin-list kinds) and
// combobox_date.cpp (the date kind). GUI thread only.
#pragma once

#include "control.h"
#include "gdi.h"
#include "window.h"

// state bits
inline constexpr uint16_t CB_STATE_DROPPED = 0x20;
inline constexpr uint16_t CB_STATE_OVER_A = 0x40;
inline constexpr uint16_t CB_STATE_OVER_B = 0x80;
inline constexpr uint16_t CB_STATE_TYPED = 0x100;  // digits typed into the spin number since its focus came
inline constexpr uint16_t CB_STATE_HOVERED = 0x200;  // the focus look the pointer lends, coming or going

// Child ids.
inline constexpr int CB_ID_EDIT = 100;
inline constexpr int CB_ID_LIST = 101;
inline constexpr int CB_ID_CALENDAR = 102;

// Dialog codes: the class-wide answer to MSG_GETDLGCODE.
inline constexpr int CB_DLGC_NORMAL = 0x11;
inline constexpr int CB_DLGC_LIST = 0x4011;
inline constexpr int CB_DLGC_EDITING = 0x4015;

// Field style bits the combo box sets and clears.
inline constexpr uint32_t CB_EDIT_READONLY = 0x0800;
inline constexpr uint32_t CB_EDIT_TYPING = 0x0200;
inline constexpr uint32_t CB_EDIT_QUIET = 0x20000;

// Keys.
enum : int {
    CB_KEY_ESC = 1,
    CB_KEY_ENTER = 28,
    CB_KEY_HOME = 102,
    CB_KEY_UP = 103,
    CB_KEY_PAGEUP = 104,
    CB_KEY_LEFT = 105,
    CB_KEY_RIGHT = 106,
    CB_KEY_END = 107,
    CB_KEY_DOWN = 108,
    CB_KEY_PAGEDOWN = 109,
    CB_KEY_CARETEND = 147,
    CB_KEY_PANELENTER = 180,
};

inline constexpr int CB_DATE_TEXT = 12;  // the date texts' size, terminator included
inline constexpr int CB_SPIN_TEXT = 50;  // a spin value's text, terminator included

struct ComboBoxData {
    uint16_t state;
    HWND edit;  // NULL when the kind has none or its creation failed
    HWND list;
    HWND calendar;
    const Bitmap* buttonBitmap;
    Rect buttonA;
    Rect buttonB;
    Rect listRect;
    int listHeight;  // -1: no list
    int itemCount;
    int spinMin;
    int spinMax;
    int spinStep;
    int spinFastStep;
    char* spinFormat;  // a fixed-size string of the record
    char textAtDrop[128];  // what the field showed when the list last dropped: Esc puts it back
};

inline ComboBoxData* CbData(HWND hwnd) { return reinterpret_cast<ComboBoxData*>(hwnd->AddData2); }
inline int CbKind(HWND hwnd) { return static_cast<int>(hwnd->Style & CBS_TYPEMASK); }
inline bool CbIsSpin(HWND hwnd) { return CbKind(hwnd) == 1 || CbKind(hwnd) == 2; }

// Shared module state (combobox.cpp).
extern int g_comboDlgCode;
// The four stock pictures, fetched at registration, creation and painting;
// NULL when missing.
const Bitmap* CbPicture(const char* name);
// Whether point (x, y) of the combo box lies in rc.
bool CbInRect(const Rect& rc, int x, int y);
// A notification with CBS_NOTIFY only (CbNotify) or always (CbNotifyAlways).
void CbNotify(HWND hwnd, int code);
void CbNotifyAlways(HWND hwnd, int code);
// The field's text, at most size - 1 bytes and always terminated.
int CbFieldText(ComboBoxData* d, char* buffer, int size);
void CbSetFieldText(ComboBoxData* d, const char* text);
// A drop-down whose list or calendar has closed with the form's focus on it
// shows that focus on its field (the whole text marked).
void CbMarkFocusedField(HWND hwnd, ComboBoxData* d);
// The focus look a box the pointer passes over takes while it is there and
// gives back as the pointer leaves: MSG_SETFOCUS or MSG_KILLFOCUS sent to
// the box, which then leaves alone what belongs to the box that has the
// form's focus (the class-wide dialog code of a box being edited, the input
// helpers).
void CbHoverFocus(HWND hwnd, ComboBoxData* d, bool in);
// A child notification (MSG_COMMAND from child id with code), also used for
// keys with the scancode as id and code 0.
void CbChildNotify(HWND hwnd, ComboBoxData* d, int id, int code);

// Spin kinds (combobox_spin.cpp).
void CbSpinLayout(HWND hwnd, ComboBoxData* d, int w, int h);
void CbSpinPaint(HWND hwnd, ComboBoxData* d, HDC hdc);
void CbSpinInstallFilter(ComboBoxData* d);
// When the spin number loses the focus after digits were typed into it: a
// number out of its range or its format (an hour typed as 0 and 7, a field
// emptied) becomes the nearest value of the range in its format, with
// CBN_EDITCHANGE.
void CbSpinKeepInRange(HWND hwnd, ComboBoxData* d);
LRESULT CbSpinStep(HWND hwnd, ComboBoxData* d, int message, WPARAM wParam);
void CbSpinButtonDown(HWND hwnd, ComboBoxData* d, int x, int y);
void CbSpinButtonUp(HWND hwnd, ComboBoxData* d);
void CbSpinMouseMove(HWND hwnd, ComboBoxData* d, int x, int y);
void CbSpinMouseInOut(HWND hwnd, ComboBoxData* d, WPARAM entered);
void CbSpinThirdButton(HWND hwnd, ComboBoxData* d, int message, int x, int y);
// 1 when the key is done, 0 when it goes on to the kind handler.
int CbSpinKey(HWND hwnd, ComboBoxData* d, int scancode);
LRESULT CbSpinNumberMessage(HWND hwnd, ComboBoxData* d, int message, WPARAM wParam, LPARAM lParam);
int CbSpinValue(ComboBoxData* d);
// 1 when the format holds exactly one integer conversion (%d or %i, with
// flags and width) besides literal text and "%%".
bool CbSpinFormatOk(const char* format);

// Date kind (combobox_date.cpp).
struct ComboDate {
    int year;
    int month;
    int day;
};
// 1 valid, 0 invalid, by the current date format.
int ParseComboDate(HWND calendar, const char* text, ComboDate* date);
void CbDateFromCalendar(HWND hwnd, ComboBoxData* d);
void CbDateToggle(HWND hwnd, ComboBoxData* d);
void CbDateCalendarNotify(HWND hwnd, ComboBoxData* d, int code);
LRESULT CbDateKey(HWND hwnd, ComboBoxData* d, WPARAM scancode, LPARAM lParam);
LRESULT CbDateMessage(HWND hwnd, ComboBoxData* d, int message, WPARAM wParam, LPARAM lParam);
// The saved text of typed editing, shared by every date combo box.
const char* CbSavedDateText();
// Empties the saved and scratch texts (a fresh start for tests).
void CbClearDateTexts();
// Where the no-date text comes from: the caption of "mc_none_static" in
// window section "preview" unless a test replaces it (NULL restores it).
// The source answers NULL when the layout has no such control.
void SetComboNoDateSource(const char* (*source)());
