// Controls: creation and destruction of child windows of a registered class,
// the class, hook and input-method calls that go through the desktop, and
// the notification callback.
//
// Creation and destruction run on the caller's thread; the messages to the
// control are direct calls on its main window's thread, and the desktop's
// share (linking, the class registry) is a SendMessage served on the
// desktop thread.
#include <cstdlib>
#include <cstring>

#include "control.h"
#include "output_state.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"

namespace {

// Copied whole into a new control's bar state when its merged style asks for that bar. The last
// field holds the SBS_ flags, and none are set here.
constexpr ScrollBarInfo kShownBar = {0, 100, 0, 0, 0, 10, 0};
constexpr ScrollBarInfo kNoBar = {0, 0, 0, 0, 0, 0, SBS_DISABLED | SBS_HIDDEN};

// The style of a push button that shows an image above its caption.
constexpr uint32_t kButtonImageText = 0xA;
// A class whose style has this bit gives each control a private client DC.
constexpr uint32_t kClassOwnDC = 0x20;

template <class T>
WPARAM W(T* p) { return reinterpret_cast<WPARAM>(p); }
template <class T>
LPARAM L(T* p) { return reinterpret_cast<LPARAM>(p); }

// Waits for the desktop's answer, so callers may pass pointers to their own strings and
// descriptors and use the result at once.
LRESULT ToDesktop(int message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(__gui_hwnd_desktop, message, wParam, lParam);
}

// The first matching bit wins, so EXSTYLE_MAINFONT beats both extra fonts. Away from the main
// output the other three cases all give entry 6; on it they give 7, 8 or 5.
LogFont* FontByExStyle(HWND main, uint32_t exStyle) {
    const bool mainOutput = IsCurrentOutputMain();
    if (exStyle & EXSTYLE_MAINFONT) return main->Font;
    if (exStyle & EXSTYLE_EXTRAFONT1) return g_SysLogFont[mainOutput ? 7 : 6];
    if (exStyle & EXSTYLE_EXTRAFONT2) return g_SysLogFont[mainOutput ? 8 : 6];
    return g_SysLogFont[mainOutput ? 5 : 6];
}

// A button with an image and a caption wider than the image is moved left
// so that the caption stays centred under the image. The caption is measured
// in the font the button draws it with, as the button's own size request
// measures it.
int CentreButtonCaption(const char* className, uint32_t style, const char* caption, DWORD_PTR addData,
                        LogFont* font, int x) {
    // addData may be read as a Bitmap only after this test, because for other classes and button
    // types it is whatever value the caller chose. The low four bits of the style hold the button
    // type.
    if (std::strcmp(className, "button") != 0 || (style & 0xF) != kButtonImageText) return x;
    const auto* image = reinterpret_cast<const Bitmap*>(addData);
    if (!image || !caption) return x;
    // The font is selected for the measurement only and the previous one goes back afterwards,
    // since HDC_SCREEN is not this function's own.
    LogFont* old = SelectFont(HDC_SCREEN, font);
    SIZE size{};
    GetTextExtentEx(HDC_SCREEN, caption, -1, &size, GetCurDispDev());
    SelectFont(HDC_SCREEN, old);
    return x - CaptionBitmapShift(size.cx, static_cast<int>(image->w));
}

// What one creation allocated, released together when a step fails.
struct ControlParts {
    ControlRecord* rec = nullptr;
    bool registered = false;
    bool linked = false;  // the desktop initialised the invalid region

    // Works from any stage of creation. A registered handle is marked destroyed and its messages
    // dropped before it leaves the registry, and the record itself is freed last.
    void Release() {
        if (!rec) return;
        if (registered) {
            MarkWindowHandleDestroyed(rec);
            ThrowAwayMessages(rec);
            UnregisterWindowHandle(rec);
        }
        // Either pointer may be null, when one of the two allocations failed or FreeLayer has
        // already freed and cleared both; free accepts that.
        if (rec->ExStyle & EXSTYLE_CTRLLAYER) {
            std::free(rec->GlobalClip);
            std::free(rec->ZNode);
        }
        if (rec->PrivCDC) DeletePrivateDC(rec->PrivCDC);
        EmptyClipRgn(&rec->InvRgn.rgn);
        // Until MSG_DT_NEWCONTROL succeeds the lock has not been initialised, and destroying such
        // a mutex is undefined.
        if (linked) pthread_mutex_destroy(&rec->InvRgn.lock);
        FreeFixStr(rec->Caption);
        std::free(rec);
        rec = nullptr;
    }
};

struct ControlArgs {
    const char* caption;
    uint32_t style;
    uint32_t exStyle;
    int id;
    // In the parent's client coordinates, with all edges already even.
    Rect rc;
    HWND parent;
    DWORD_PTR addData;
};

// Expects a zeroed record: fields not set here, such as PrivCDC and ZNode, must be null for the
// clean-up code.
void FillControl(ControlRecord* c, const ControlArgs& a, HWND main, ControlClassInfo* cls) {
    c->DataType = WINDOW_DATA_LIVE;
    c->WinType = WINDOW_TYPE_CONTROL;
    c->Rect = a.rc;
    c->Client = a.rc;
    c->Style = a.style | STYLE_CHILD | cls->style;
    c->ExStyle = a.exStyle | cls->exStyle;
    c->BkColor = cls->bkColor;
    c->Cursor = cls->cursor;
    c->WinProc = cls->proc;
    // Chosen by the caller's bits alone, without the class's, just as CreateWindowEx does for
    // CentreButtonCaption. The two must agree or the caption is measured in the wrong font.
    c->Font = FontByExStyle(main, a.exStyle);
    c->ID = a.id;
    c->AddData = a.addData;
    // Tests the merged style, so a class can give its controls a bar that the caller did not ask
    // for.
    c->VScroll = (c->Style & STYLE_VSCROLL) ? kShownBar : kNoBar;
    c->HScroll = (c->Style & STYLE_HSCROLL) ? kShownBar : kNoBar;
    c->MainWin = main;
    c->Parent = a.parent;
    c->ClassInfo = cls;
    // Done before BuildControl can first fail, because Release empties this region whatever the
    // stage.
    InitClipRgn(&c->InvRgn.rgn, &g_invalidRgnHeap);
}

// Steps up to the record being ready for its messages; false on no memory.
bool BuildControl(ControlParts* parts, const ControlArgs& a, HWND main, ControlClassInfo* cls) {
    ControlRecord* c = parts->rec;
    FillControl(c, a, main, cls);
    // The record owns this copy, so the caller's string need not outlive the call. A null caption
    // becomes an empty one.
    c->Caption = FixStrDup(a.caption ? a.caption : "");
    if (!c->Caption) return false;
    if (a.exStyle & EXSTYLE_CTRLLAYER) {
        c->GlobalClip = static_cast<GlobalClipInfo*>(std::calloc(1, sizeof(GlobalClipInfo)));
        c->ZNode = static_cast<ZOrderNode*>(std::calloc(1, sizeof(ZOrderNode)));
        if (!c->GlobalClip || !c->ZNode) return false;
    } else {
        // Borrowed from the main window. ZNode stays null here, which tells FreeLayer to leave the
        // pointer alone.
        c->GlobalClip = main->GlobalClip;
    }
    // Noted at once, so that a failure to create the private DC below still takes the handle out
    // of the registry.
    parts->registered = RegisterWindowHandle(c) != 0;
    if (!parts->registered) return false;
    if (cls->style & kClassOwnDC) {
        c->ExStyle |= EXSTYLE_PRIVATEDC;
        c->PrivCDC = CreatePrivateClientDC(c);
        if (!c->PrivCDC) return false;
    }
    return true;
}

// HWND_INVALID is not null, so a null test alone would let it be dereferenced.
bool IsSet(HWND w) { return w && w != HWND_INVALID; }

// Mouse routing follows these three pointers without checking that the child still exists, so one
// left behind would lead into freed memory.
void ForgetInParent(HWND parent, HWND control) {
    if (!IsSet(parent)) return;
    if (parent->ActiveChild == control) parent->ActiveChild = nullptr;
    if (parent->HoverChild == control) parent->HoverChild = nullptr;
    if (parent->LayerChild == control) parent->LayerChild = nullptr;
}

// Clears both pointers after freeing, so a later Release finds nothing to free twice.
void FreeLayer(HWND control) {
    if (!(control->ExStyle & EXSTYLE_CTRLLAYER) || !control->ZNode) return;
    GlobalClipInfo* clip = control->GlobalClip;
    if (clip) {
        EmptyClipRgn(&clip->crgn);
        pthread_mutex_destroy(&clip->lock);
        std::free(clip);
    }
    std::free(control->ZNode);
    control->GlobalClip = nullptr;
    control->ZNode = nullptr;
}

}  // namespace

// Every failure returns HWND_INVALID, not null. The control can refuse twice by a nonzero answer:
// to MSG_NCCREATE, before the desktop knows it, and to MSG_CREATE, once it is linked.
HWND CreateWindowEx(const char* className, const char* caption, uint32_t style, uint32_t exStyle,
                    int id, int x, int y, int w, int h, HWND parent, DWORD_PTR addData) {
    HWND main = GetMainWindowOf(parent);
    if (!main || !className) return HWND_INVALID;
    auto* cls = reinterpret_cast<ControlClassInfo*>(ToDesktop(MSG_DT_GETCLASS, 0, L(className)));
    if (!cls) return HWND_INVALID;
    ControlParts parts;
    parts.rec = static_cast<ControlRecord*>(std::calloc(1, sizeof(ControlRecord)));
    if (!parts.rec) return HWND_INVALID;
    x = CentreButtonCaption(className, style, caption, addData, FontByExStyle(main, exStyle), x);
    // Clearing the lowest bit rounds down to even: x 15 and w 101 become 14 and 100, so the right
    // edge is 114. Negative values also go down, -3 to -4. The caption shift comes first so that
    // its result is rounded too.
    x &= ~1;
    y &= ~1;
    w &= ~1;
    h &= ~1;
    const ControlArgs args = {caption, style, exStyle, id, {x, y, x + w, y + h}, parent, addData};
    if (!BuildControl(&parts, args, main, cls)) {
        parts.Release();
        return HWND_INVALID;
    }
    HWND c = parts.rec;
    Rect proposed = args.rc;
    // The desktop is asked only if the control accepted MSG_NCCREATE, so a refused control never
    // has to be unlinked.
    if (SendMessage(c, MSG_NCCREATE, 0, L(c)) != 0 || ToDesktop(MSG_DT_NEWCONTROL, W(parent), L(c)) < 0) {
        parts.Release();
        return HWND_INVALID;
    }
    parts.linked = true;
    if (SendMessage(c, MSG_CREATE, W(parent), static_cast<LPARAM>(addData)) != 0) {
        // The desktop already has the control linked, so it must be unlinked before its memory
        // goes. FreeLayer also destroys the layer's clip lock, which Release does not.
        ToDesktop(MSG_DT_DELCONTROL, W(parent), L(c));
        FreeLayer(c);
        parts.Release();
        return HWND_INVALID;
    }
    SendMessage(c, MSG_SIZECHANGING, W(&proposed), L(&c->Rect));
    SendMessage(c, MSG_SIZECHANGED, W(&c->Rect), 0);
    // A control under a hidden parent is not painted now, even if its own style says visible.
    if ((parent->Style & STYLE_VISIBLE) && (c->Style & STYLE_VISIBLE)) UpdateWindow(c, TRUE);
    return c;
}

// A nonzero answer to MSG_DESTROY keeps the control, and nothing has been changed by then.
// Children go first, while their parent's record still exists.
BOOL DestroyWindow(HWND hwnd) {
    if (!IsControl(hwnd)) return FALSE;
    if (SendMessage(hwnd, MSG_DESTROY, 0, 0) != 0) return FALSE;
    DestroyAllControls(hwnd);
    KillTimer(hwnd, 0);
    FreeWindowCaret(hwnd);
    HWND parent = hwnd->Parent;
    ForgetInParent(parent, hwnd);
    if (ToDesktop(MSG_DT_DELCONTROL, W(parent), L(hwnd)) != 0) return FALSE;
    // Must come before the record is freed, as it reads the capture child's MainWin and clears the
    // global pointer to it.
    ReleaseDefaultCapture(hwnd);
    hwnd->Style &= ~STYLE_VISIBLE;
    ThrowAwayMessages(hwnd);
    FreeControlRecord(hwnd);
    return TRUE;
}

// Expects a control the desktop has already unlinked; its region lock is therefore initialised and
// is destroyed unconditionally.
void FreeControlRecord(HWND hwnd) {
    if (hwnd->PrivCDC) DeletePrivateDC(hwnd->PrivCDC);
    hwnd->PrivCDC = nullptr;
    MarkWindowHandleDestroyed(hwnd);
    ForgetAutoRepeatWindow(hwnd);
    FreeLayer(hwnd);
    EmptyClipRgn(&hwnd->InvRgn.rgn);
    pthread_mutex_destroy(&hwnd->InvRgn.lock);
    FreeFixStr(hwnd->Caption);
    hwnd->Caption = nullptr;
    FreeElementAttrs(hwnd);
    // Unregistered before the free, because the allocator may give the same address to a new
    // control straight away.
    UnregisterWindowHandle(hwnd);
    std::free(ControlOf(hwnd));
}

void DestroyAllControls(HWND hwnd) {
    if (!IsWindow(hwnd)) return;
    HWND child = hwnd->FirstChild;
    while (child) {
        // Read before the call, since DestroyWindow frees the child. A child that refuses stays,
        // and the loop goes on to the next.
        HWND next = ControlOf(child)->Next;
        DestroyWindow(child);
        child = next;
    }
}

// ---- Classes, hooks and the input method through the desktop ----

BOOL RegisterWindowClass(const ControlClassDesc* desc) {
    if (!desc) return FALSE;
    // The desktop answers 0 for success, which becomes TRUE here and in the three calls below.
    return ToDesktop(MSG_DT_REGISTERCLASS, 0, L(desc)) == 0;
}

BOOL UnregisterWindowClass(const char* name) {
    if (!name) return FALSE;
    return ToDesktop(MSG_DT_UNREGISTERCLASS, 0, L(name)) == 0;
}

BOOL GetWindowClassInfo(ControlClassDesc* desc) {
    if (!desc || !desc->name) return FALSE;
    return ToDesktop(MSG_DT_CLASSINFO, CCI_GET, L(desc)) == 0;
}

BOOL SetWindowClassInfo(const ControlClassDesc* desc) {
    if (!desc || !desc->name) return FALSE;
    return ToDesktop(MSG_DT_CLASSINFO, CCI_SET, L(desc)) == 0;
}

// Returns the callback that was replaced, so the caller can put it back. Null means either that
// none was set or that the window was not accepted.
NOTIFPROC SetNotificationCallback(HWND hwnd, NOTIFPROC callback) {
    if (hwnd == __gui_hwnd_desktop || !IsWindow(hwnd)) return nullptr;
    NOTIFPROC old = hwnd->NotifCallback;
    hwnd->NotifCallback = callback;
    return old;
}

NOTIFPROC GetNotificationCallback(HWND hwnd) {
    if (hwnd == __gui_hwnd_desktop || !IsWindow(hwnd)) return nullptr;
    return hwnd->NotifCallback;
}

int RegisterIMEWindow(HWND hwnd) { return static_cast<int>(ToDesktop(MSG_ADD_IME_WINDOW, W(hwnd), 0)); }
int UnregisterIMEWindow(HWND hwnd) { return static_cast<int>(ToDesktop(MSG_REMOVE_IME_WINDOW, W(hwnd), 0)); }
int GetIMEStatus(int item) { return static_cast<int>(ToDesktop(MSG_IME_GETSTATE, static_cast<WPARAM>(item), 0)); }
int SetIMEStatus(int item, int value) {
    return static_cast<int>(ToDesktop(MSG_IME_SETSTATE, static_cast<WPARAM>(item), value));
}
