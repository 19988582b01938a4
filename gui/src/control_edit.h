// Controls family, edits: the edit, single-line edit and address edit controls.
#pragma once

#include "common.h"

// ---- Edit control ----------------------------------------------------------------
inline constexpr uint32_t ES_UPPERCASE = 0x08;
inline constexpr uint32_t ES_LOWERCASE = 0x10;
inline constexpr uint32_t ES_PASSWORD = 0x20;
inline constexpr uint32_t ES_READONLY = 0x800;

inline constexpr int EM_GETCARETPOS = 0xF0B9;
inline constexpr int EM_SETCARETPOS = 0xF0BA;
inline constexpr int EM_LIMITTEXT = 0xF0C5;
inline constexpr int EM_SETPASSWORDCHAR = 0xF0CC;
inline constexpr int EM_SETREADONLY = 0xF0CF;
inline constexpr int EM_GETPASSWORDCHAR = 0xF0D2;

inline constexpr int EN_CLICKED = 1;
inline constexpr int EN_DBLCLK = 2;
inline constexpr int EN_SETFOCUS = 0x100;
inline constexpr int EN_KILLFOCUS = 0x200;
inline constexpr int EN_CHANGE = 0x300;
inline constexpr int EN_MAXTEXT = 0x501;
inline constexpr int EN_ENTER = 0x700;

// The edit buffer's size in bytes.
inline constexpr int EDIT_BUFFER_SIZE = 512;

LRESULT EditControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Single-line edit ----------------------------------------------------------
// The "sledit" class: one line of multi-byte text in a buffer that grows and
// shrinks in blocks of 32 bytes, edited with keys, characters and the mouse,
// with selection, password masking, a length limit, numeric ranges, a tip
// text and the input-mode switch icon. Offsets are bytes; the messages that
// take a character index count multi-byte characters of the window font.
// Limits and copies cut at character boundaries, never inside a GB2312 pair.
inline constexpr uint32_t ES_CENTER = 0x1;
inline constexpr uint32_t ES_RIGHT = 0x2;
inline constexpr uint32_t ES_NOSWITCHICON = 0x40;
inline constexpr uint32_t ES_NOCHINESE = 0x100;
inline constexpr uint32_t ES_NUMBER = 0x200;
inline constexpr uint32_t ES_NOAUTOSELECT = 0x400;
inline constexpr uint32_t ES_TIP = 0x8000;
inline constexpr uint32_t ES_IPPART = 0x10000;
inline constexpr uint32_t ES_SELECTONSET = 0x20000;

inline constexpr int EM_GETSELTEXT = 0xF0B0;
inline constexpr int EM_SETSEL = 0xF0B1;
inline constexpr int EM_GETSELPOS = 0xF0B3;
inline constexpr int EM_GETLIMITTEXT = 0xF0C3;
inline constexpr int EM_SETNUMRANGE = 0xF0CD;
inline constexpr int EM_SETTIPTEXT = 0xF0DE;
inline constexpr int EM_GETTIPTEXT = 0xF0DF;

inline constexpr int EN_EDITED = 3;
inline constexpr int EN_CHANGED = 0x300;
inline constexpr int EN_SELCHANGED = 0x603;
inline constexpr int EN_CONTENTCHANGED = 0x604;

// Input modes (status bits of an edit; MSG_SETINPUTMODE's wParam).
inline constexpr uint32_t SLEDIT_MODE_LOWER = 0x10;
inline constexpr uint32_t SLEDIT_MODE_DIGIT = 0x20;
inline constexpr uint32_t SLEDIT_MODE_CHINESE = 0x40;
inline constexpr uint32_t SLEDIT_MODE_UPPER = 0x80;
inline constexpr uint32_t SLEDIT_MODE_PUNCT = 0x100;

// The longest tip text in bytes.
inline constexpr int SLEDIT_TIP_MAX = 63;

LRESULT SleditProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
int RegisterSleditClass();
// The switch icon of the focused edit shows (1) or not (0); the window
// manager clears it on clicks elsewhere.
void SetSleditSwitchIconVisible(int visible);
// What the edit's parent is: 1 a date combo box, 2 an address editor, 3
// another combo box, 0 anything else.
int GetEditParentKind(HWND edit);
// The range check's message box goes through this when set (tests record
// it); NULL shows the real box.
typedef int (*SLEDIT_BOXFUNC)(HWND owner, const char* text, const char* caption, DWORD type);
void SetSleditMessageBoxHook(SLEDIT_BOXFUNC hook);

// ---- Address edit -------------------------------------------------------------
// The "ipedit" class: an IPv4 address (four decimal parts) or a MAC-like
// one (six two-digit hexadecimal parts) as a row of "sledit" parts with
// separators between them.
inline constexpr uint32_t IPS_IPV4 = 1;
inline constexpr uint32_t IPS_MAC = 2;
inline constexpr uint32_t IPS_KINDMASK = 7;
inline constexpr uint32_t IPS_READONLY = 0x4;
inline constexpr uint32_t IPS_NOTIFY = 0x8;

// lParam 0 the previous part, 1 the next, 2 the next because the part is full
inline constexpr int IPM_MOVEPART = 0xB6;
inline constexpr int IPM_GETLASTPART = 0xF140;
inline constexpr int IPM_GETPARTTEXT = 0xF141;  // wParam child index, lParam 5-byte buffer
inline constexpr int IPM_SHOWCARET = 0xF142;

inline constexpr int IPN_DBLCLK = 1;
inline constexpr int IPN_EDITED = 4;
inline constexpr int IPN_CLICKED = 6;

// The bytes MSG_GETTEXT of an address editor writes at most, terminator
// included.
inline constexpr int IPEDIT_TEXT_MAX = 18;

LRESULT IpeditProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
int RegisterIpeditClass();
void SetIpeditSwitchIconVisible(int visible);
int GetIpeditSwitchIconVisible();
// Set by a part's range check just before its message box opens.
void SetIpeditMsgBoxFlag(int flag);
