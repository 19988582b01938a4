// DumpWindow: a window record as text lines, for diagnostics. Handles print
// as pointers. Only live records are read; a destroyed or unknown handle
// gets the one invalid-data line.
#include <cstdio>

#include "control.h"
#include "window.h"

namespace {

// Prints the fields that main windows and controls share, so both dumps begin alike. The result is
// that of the last print alone; DumpMain and DumpControl ignore it.
int DumpCommon(FILE* f, HWND w) {
    const Rect& r = w->Rect;
    const Rect& c = w->Client;
    std::fprintf(f, "Rect        -- (%d, %d, %d, %d)\n", r.left, r.top, r.right, r.bottom);
    std::fprintf(f, "Client      -- (%d, %d, %d, %d)\n", c.left, c.top, c.right, c.bottom);
    // The casts make each value match %lx whatever the field's own width, since variadic arguments
    // are not converted to the format.
    std::fprintf(f, "Style       -- %lx\n", static_cast<unsigned long>(w->Style));
    std::fprintf(f, "ExStyle     -- %lx\n", static_cast<unsigned long>(w->ExStyle));
    std::fprintf(f, "PrivCDC     -- %p\n", static_cast<void*>(w->PrivCDC));
    std::fprintf(f, "AddData     -- %lx\n", static_cast<unsigned long>(w->AddData));
    std::fprintf(f, "AddData2    -- %lx\n", static_cast<unsigned long>(w->AddData2));
    std::fprintf(f, "WinProc     -- %p\n", reinterpret_cast<void*>(w->WinProc));
    // A null caption is replaced by text because %s needs a valid string.
    std::fprintf(f, "Caption     -- %s\n", w->Caption ? w->Caption : "(null)");
    return std::fprintf(f, "ID          -- %d\n", w->ID);
}

// Lists direct children only, without descending into theirs. With no children it prints nothing
// and returns 0.
int DumpChildren(FILE* f, HWND w) {
    int r = 0;
    // The parent holds just the first child; the rest are reached through the Next link in each
    // child's control record.
    for (HWND child = w->FirstChild; child; child = ControlOf(child)->Next) {
        ControlClassInfo* cls = ControlOf(child)->ClassInfo;
        // A child without a class still gets its line, ending in "(null)(0)".
        r = std::fprintf(f, "    Child   -- %p(%d), %s(%d)\n", static_cast<void*>(child), child->ID,
                         cls ? cls->name : "(null)", cls ? cls->useCount : 0);
    }
    return r;
}

// Fields of the main window's own record are read through m, the common ones through w. Linked
// objects such as the menu and queue print as addresses and are not followed.
void DumpMain(FILE* f, HWND w) {
    MainWindowRecord* m = MainWindowOf(w);
    std::fprintf(f, "=============== Main Window %p==================\n", static_cast<void*>(w));
    DumpCommon(f, w);
    std::fprintf(f, "FirstChild  -- %p\n", static_cast<void*>(w->FirstChild));
    DumpChildren(f, w);
    std::fprintf(f, "ActiveChild -- %p\n", static_cast<void*>(w->ActiveChild));
    std::fprintf(f, "Hosting     -- %p\n", static_cast<void*>(m->Hosting));
    std::fprintf(f, "FirstHosted -- %p\n", static_cast<void*>(m->FirstHosted));
    std::fprintf(f, "NextHosted  -- %p\n", static_cast<void*>(m->NextHosted));
    std::fprintf(f, "BkColor     -- %d\n", static_cast<int>(w->BkColor));
    std::fprintf(f, "Menu        -- %p\n", static_cast<void*>(w->Menu));
    std::fprintf(f, "Accel       -- %p\n", static_cast<void*>(w->Accel));
    std::fprintf(f, "Cursor      -- %p\n", static_cast<void*>(w->Cursor));
    std::fprintf(f, "Icon        -- %p\n", static_cast<void*>(w->Icon));
    std::fprintf(f, "SysMenu     -- %p\n", static_cast<void*>(w->SysMenu));
    std::fprintf(f, "MsgQueue    -- %p\n", static_cast<void*>(m->MsgQueue));
}

// Takes every live window whose type is not main, so it cannot assume a true control.
void DumpControl(FILE* f, HWND w) {
    ControlRecord* c = ControlOf(w);
    std::fprintf(f, "=============== Control %p==================\n", static_cast<void*>(w));
    DumpCommon(f, w);
    std::fprintf(f, "FirstChild  -- %p\n", static_cast<void*>(w->FirstChild));
    std::fprintf(f, "ActiveChild -- %p\n", static_cast<void*>(w->ActiveChild));
    std::fprintf(f, "Parent      -- %p\n", static_cast<void*>(w->Parent));
    // Next is read only for the control type; any other type prints a null pointer here.
    HWND next = w->WinType == WINDOW_TYPE_CONTROL ? c->Next : nullptr;
    std::fprintf(f, "Next        -- %p\n", static_cast<void*>(next));
    DumpChildren(f, w);
}

}  // namespace

int DumpWindow(FILE* stream, HWND hwnd) {
    // The check must precede the WinType read below: it looks the address up in the handle table,
    // without touching a record that may be freed.
    if (!IsLiveWindowHandle(hwnd)) return std::fprintf(stream, "DumpWindow: Invalid DataType!\n");
    if (hwnd->WinType == WINDOW_TYPE_MAIN)
        DumpMain(stream, hwnd);
    else
        DumpControl(stream, hwnd);
    return std::fprintf(stream, "=================== End ==================\n");
}
