// Controls family: control classes and the controls themselves.
#pragma once

#include "common.h"

// The handle itself when it is a control (window type 18), else NULL.
HWND GetControlFromHandle(HWND hwnd);

// ---- Control classes: the class record -------------------------------------
// What the window manager reads of a registered class; the registry itself
// keeps these records.

struct Cursor;
typedef LRESULT (*WNDPROC)(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

inline constexpr int MAXLEN_CLASSNAME = 15;

struct ControlClassInfo {
    char name[MAXLEN_CLASSNAME + 1];  // upper-cased
    uint32_t style;
    uint32_t exStyle;
    Cursor* cursor;
    Pixel bkColor;
    WNDPROC proc;
    DWORD_PTR addData;
    int32_t useCount;  // live controls of the class
    ControlClassInfo* next;
};

// The caller's description of a class; mask chooses the fields read or
// written.
struct ControlClassDesc {
    const char* name;
    uint32_t mask;
    uint32_t style;
    uint32_t exStyle;
    Cursor* cursor;
    Pixel bkColor;
    WNDPROC proc;
    DWORD_PTR addData;
};

int AddNewControlClass(const ControlClassDesc* desc);
int DeleteControlClass(const char* name);
ControlClassInfo* FindControlClass(const char* name);
int CopyControlClassInfo(ControlClassDesc* desc, int which);
