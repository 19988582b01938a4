// The single-line edit's record and the routines its files share
// (sledit.cpp: record, buffer, layout, caret, text messages and painting;
// sledit_input.cpp: keys, characters, focus, input modes and the range
// check). GUI thread of the edit's main window only.
#pragma once

#include <atomic>
#include <cstdint>

#include "common.h"
#include "control.h"
#include "window.h"

struct Bitmap;
struct LogFont;

namespace sledit {

inline constexpr uint32_t ST_FOCUS = 0x1;
inline constexpr uint32_t ST_OVERWRITE = 0x8;
inline constexpr uint32_t ST_MODES =
    SLEDIT_MODE_LOWER | SLEDIT_MODE_DIGIT | SLEDIT_MODE_CHINESE | SLEDIT_MODE_UPPER | SLEDIT_MODE_PUNCT;

inline constexpr int DLGCODE_IDLE = 0x99;
inline constexpr int DLGCODE_EDITING = 0x9D;

struct TextBuffer {
    char* text;  // heap, zero-terminated
    int32_t length;
    int32_t blockSize;
    int32_t capacity;
};

struct SleditData {
    uint32_t status;
    int32_t caret;
    int32_t selStart;
    int32_t selEnd;
    int32_t scrollX;
    int32_t contentWidth;
    Rect textRect;
    int32_t visibleWidth;
    int32_t textStartX;
    int32_t caretY;
    int32_t leftMargin, topMargin, rightMargin, bottomMargin;
    int32_t blockSize;
    TextBuffer buf;
    char* tip;
    int32_t limit;
    int32_t rangeMin;
    int32_t rangeMax;
    int32_t passwordChar;
    int32_t changed;
    const LogFont* ownFont;  // what SetWindowFont gave the edit, NULL before
};

// Module state (sledit.cpp).
extern int g_dlgCode;
extern HWND g_editedField;  // the field whose editing g_dlgCode tells of (the last one it began in)
extern std::atomic<int> g_switchIconShown;  // any GUI thread may hide it
// The five switch icons; NULL where a stock picture is missing.
enum { ICON_LOWER, ICON_UPPER, ICON_DIGIT, ICON_CHINESE, ICON_PUNCT, ICON_COUNT };
const Bitmap* Icon(int slot);

inline SleditData* Data(HWND hwnd) { return reinterpret_cast<SleditData*>(hwnd->AddData2); }
inline bool HasSel(const SleditData* d) { return d->selStart != d->selEnd; }
inline bool ReadOnly(HWND hwnd) { return (hwnd->Style & ES_READONLY) != 0; }

void Notify(HWND hwnd, int code);
// Prints the line of the first picture missing.
void LoadSwitchIcons();
int IconWidth();
bool ShowsSwitchIcon(HWND hwnd);
const LogFont* WindowFont(HWND hwnd);

// Buffer.
int EnsureCapacity(TextBuffer* buf, int need);
int SetContent(HWND hwnd, SleditData* d, const char* text);
// The largest count of whole characters of text[0..len) that is at most max.
int CutAtChar(HWND hwnd, const char* text, int len, int max);
int NextCharLen(HWND hwnd, const SleditData* d, int at);
int PrevCharLen(HWND hwnd, const SleditData* d, int at);

// Layout, caret, selection.
void Layout(HWND hwnd, SleditData* d, bool full);
void Measure(HWND hwnd, SleditData* d);
int PrefixWidth(HWND hwnd, const SleditData* d, int bytes);
bool ScrollToPos(HWND hwnd, SleditData* d, int pos, int* x);
void PlaceCaret(HWND hwnd, SleditData* d, int x);
bool UpdateCaret(HWND hwnd, SleditData* d);
int SetSel(HWND hwnd, SleditData* d, int start, int end);
void HitTest(HWND hwnd, SleditData* d, int clientX, bool extend);
void InvalidateText(HWND hwnd, const SleditData* d);
// Draws the field (icon, text, selection) on an open paint DC.
void DrawField(HWND hwnd, SleditData* d, HDC hdc);

// Right-aligned edits (sledit_right.cpp): what an edit about to happen
// moves, taken before it; afterwards the unchanged pixels are moved (or the
// field is repainted when they cannot be).
struct RightMove {
    bool active;     // false: the edit repaints the field
    bool inserting;
    int origin;      // client x of the text start
    int left, right; // client x of the edit's ends (equal for typing)
    int width;       // the text's width
};
RightMove BeginRightMove(HWND hwnd, const SleditData* d, const char* bytes, int n);
void EndRightMove(HWND hwnd, SleditData* d, const RightMove& m);

// Editing (sledit_input.cpp).
void Insert(HWND hwnd, SleditData* d, const char* bytes, int n);
LRESULT KeyDownMessage(HWND hwnd, SleditData* d, int scancode, DWORD status);
LRESULT CharMessage(HWND hwnd, SleditData* d, WPARAM wParam);
void FocusGained(HWND hwnd, SleditData* d);
void FocusLost(HWND hwnd, SleditData* d);
void SetInputModeMessage(HWND hwnd, SleditData* d, WPARAM mode);
LRESULT GetInputModeMessage(const SleditData* d);
void ClickIcon(HWND hwnd, SleditData* d, int x, int y);
bool OnSwitchIcon(HWND hwnd, const SleditData* d, int x, int y);
// Before a paint: an out-of-range number is replaced by the bound it
// passed and reported in a message box. False when the field did not
// outlive the box (its dialog closed meanwhile): it and d are gone.
bool CheckRange(HWND hwnd, SleditData* d);

}  // namespace sledit

