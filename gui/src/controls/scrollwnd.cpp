// The "scrollwnd" control and its "container" child: ordinary controls on
// a plane larger than the view, moved by the negative scroll offsets, and
// the dialog code that all scrolled windows share.
//
// No locks: each control runs on its thread; the shared dialog code is the
// GUI thread's.
#include <cstdlib>

#include "config.h"
#include "control.h"
#include "controls/control_classes.h"
#include "gdi.h"
#include "graphics.h"
#include "window.h"

// Up and Down scroll the window as soon as it has the focus, as a list's
// current row moves (the arrows across it move on); Enter makes every key
// its own until Enter or Esc again.
uint32_t g_scrollWndDlgCode = 0x11 | DLGC_WANTUPDOWN;

namespace {

// KeyDown compares g_scrollWndDlgCode with this value, so the two initial values must stay equal.
// If they differed, the first Enter would select idle instead of active.
constexpr uint32_t kDlgCodeIdle = 0x11 | DLGC_WANTUPDOWN;
// Idle plus bit 0x4000, the bit Esc tests to see whether there is a mode to leave.
constexpr uint32_t kDlgCodeActive = 0x4011 | DLGC_WANTUPDOWN;
constexpr uint32_t kContainerFocus = 0x10;
constexpr int kWecControlDef = 28;
constexpr int kWecHilightNormal = 35;
constexpr uint32_t kStyleBorder = 0x00400000;
constexpr uint32_t kStyleThinFrame = 0x00100000;
constexpr uint32_t kStyleThickFrame = 0x00200000;
constexpr uint32_t kStyleNotifyCtrl = 0x40000000;

// Allocated by the container's own MSG_CREATE and freed by its MSG_DESTROY. The scrolled window
// only borrows it.
struct ContainerData {
    HWND scrollWnd;
    uint32_t flags;
};

struct ScrollWndData {
    // Must stay the first member: MoveContainer gets a ScrolledData pointer and casts it to the
    // whole record.
    ScrolledData scrdata;
    // Null when the container could not be created; the window then lives on without one, so every
    // use tests it.
    HWND container;
    ContainerData* containerData;
};

ScrollWndData* DataOf(HWND hwnd) { return reinterpret_cast<ScrollWndData*>(GetWindowAdditionalData2(hwnd)); }

// Positions are in the container's plane, not the view's. The first failure ends the loop
// silently: if the second of three controls fails, the first stays and the third is never tried.
void AddControls(HWND container, int count, const ControlTemplate* ctrls) {
    if (!ctrls || count < 1) return;
    for (int i = 0; i < count; ++i) {
        const ControlTemplate& t = ctrls[i];
        if (CreateWindowEx(t.className, t.caption, t.style | kStyleNotifyCtrl, t.exStyle, t.id, t.x, t.y, t.w, t.h,
                           container, t.addData) == HWND_INVALID)
            return;
    }
}

// The scrolled window's mover: the container follows the content origin
// and the parent repaints where the view lies.
void MoveContainer(HWND hwnd, ScrolledData* sd, BOOL) {
    ScrollWndData* data = reinterpret_cast<ScrollWndData*>(sd);
    // With contX 30 and contY 50 the container sits at (-30, -50) in its full content size, so the
    // view's top left corner shows content point (30, 50).
    if (data->container && IsWindow(data->container))
        MoveWindow(data->container, -sd->contX, -sd->contY, sd->contWidth, sd->contHeight, FALSE);
    HWND parent = GetParent(hwnd);
    if (IsWindow(hwnd) && parent && IsWindow(parent)) {
        Rect rc{};
        GetWindowRect(hwnd, &rc);
        InvalidateRect(parent, &rc, FALSE);
    }
}

void UpdateBars(HWND hwnd, ScrolledData* sd) {
    scrolled_set_hscrollinfo(hwnd, sd);
    scrolled_set_vscrollinfo(hwnd, sd);
}

// Only a failed allocation refuses the window; a missing container does not.
int OnCreate(HWND hwnd) {
    auto* data = static_cast<ScrollWndData*>(std::calloc(1, sizeof(ScrollWndData)));
    if (!data) return -1;
    // The slot stays 0 until the record is complete, so a message reaching this window while its
    // container is being built goes to DefaultScrolledProc and never sees a half-filled record.
    SetWindowAdditionalData2(hwnd, 0);
    ShowScrollBar(hwnd, SB_HORZ, FALSE);
    ShowScrollBar(hwnd, SB_VERT, FALSE);
    ScrolledData* sd = &data->scrdata;
    scrolled_init(hwnd, sd, 0, 0);
    sd->moveContent = MoveContainer;
    data->container = CreateWindowEx("container", "", STYLE_VISIBLE, 0, 0, 0, 0, sd->contWidth, sd->contHeight, hwnd, 0);
    // HWND_INVALID becomes null here so that a plain null test is enough everywhere else.
    if (data->container == HWND_INVALID) {
        data->container = nullptr;
    } else {
        // The container's MSG_CREATE has already run under DefaultContainerProc, so its record
        // exists by now.
        data->containerData = reinterpret_cast<ContainerData*>(GetWindowAdditionalData2(data->container));
    }
    const auto* info = reinterpret_cast<const ScrollWndInfo*>(GetWindowAdditionalData(hwnd));
    if (data->container && info) {
        // A replacement procedure has to pass messages on to DefaultContainerProc: the focus flag
        // is kept there, and the container's record is freed there on MSG_DESTROY.
        if (info->containerProc) SetWindowCallbackProc(data->container, info->containerProc);
        AddControls(data->container, info->count, info->controls);
    }
    // Sent after the template controls are made, so the handler can find them. It is sent without
    // creation data too, with 0 as the parameter.
    if (data->container) SendMessage(data->container, MSG_INITCONTAINER, 0, info ? static_cast<LPARAM>(info->param) : 0);
    SetWindowAdditionalData2(hwnd, reinterpret_cast<DWORD_PTR>(data));
    UpdateBars(hwnd, sd);
    // The thick frame takes the place of the border if there is one, otherwise of the thin frame:
    // 0x00400000 becomes 0x00200000, and so does 0x00100000.
    if (GetWindowStyle(hwnd) & kStyleBorder)
        ExcludeWindowStyle(hwnd, kStyleBorder);
    else
        ExcludeWindowStyle(hwnd, kStyleThinFrame);
    IncludeWindowStyle(hwnd, kStyleThickFrame);
    return 0;
}

// Empties the container but keeps it, its procedure and its record. The content size is reset
// before the container is moved to it, and the bars are set last, from the new values.
void ResetContent(HWND hwnd, ScrollWndData* data) {
    ScrolledData* sd = &data->scrdata;
    if (data->container) DestroyAllControls(data->container);
    if (sd->barMode != SCROLLED_BAR_ALWAYS) {
        ShowScrollBar(hwnd, SB_HORZ, FALSE);
        ShowScrollBar(hwnd, SB_VERT, FALSE);
    }
    scrolled_init_contsize(hwnd, sd);
    MoveContainer(hwnd, sd, FALSE);
    scrolled_set_visible(hwnd, sd);
    UpdateBars(hwnd, sd);
    // MoveContainer invalidates only the parent's area, so the emptied container is invalidated as
    // a whole here.
    if (data->container) InvalidateRect(data->container, nullptr, TRUE);
}

// The mode is one global shared by all scrollwnd windows. It changes only the MSG_GETDLGCODE
// answer; the arrows scroll in either mode.
void KeyDown(HWND hwnd, int key) {
    switch (key) {
    case KEY_ESC:
        if (g_scrollWndDlgCode & 0x4000) g_scrollWndDlgCode = kDlgCodeIdle;
        break;
    case KEY_ENTER: g_scrollWndDlgCode = g_scrollWndDlgCode == kDlgCodeIdle ? kDlgCodeActive : kDlgCodeIdle; break;
    // ScrollWndMessage has no case for the scroll messages, so these pass through it to
    // DefaultScrolledProc, which does the scrolling.
    case KEY_UP: SendMessage(hwnd, MSG_VSCROLL, 1, 0); break;
    case KEY_DOWN: SendMessage(hwnd, MSG_VSCROLL, 2, 0); break;
    case KEY_LEFT: SendMessage(hwnd, MSG_HSCROLL, 3, 0); break;
    case KEY_RIGHT: SendMessage(hwnd, MSG_HSCROLL, 4, 0); break;
    default: break;
    }
}

void Paint(HWND hwnd, const ScrollWndData* data) {
    HDC hdc = BeginPaint(hwnd);
    Rect rc{};
    GetClientRect(hwnd, &rc);
    // The focus is read from the container's flag, which the container sets when ScrollWndMessage
    // forwards the focus messages. Without a container the outline keeps its plain colour.
    const bool focus = data->containerData && (data->containerData->flags & kContainerFocus);
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, focus ? GetWindowElementColorEx(hwnd, kWecHilightNormal) : SysPixelIndex[16]);
    Rectangle(hdc, rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1);
    EndPaint(hwnd, hdc);
}

// 0 is also a valid answer, so *handled, not the result, tells the caller whether to run the
// default procedure.
LRESULT ScrollWndMessage(HWND hwnd, ScrollWndData* data, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
    *handled = true;
    switch (message) {
    case MSG_MBUTTONDOWN: SendMessage(hwnd, MSG_VSCROLL, 2, 0); return 0;
    case MSG_MBUTTONUP: SendMessage(hwnd, MSG_VSCROLL, 1, 0); return 0;
    case MSG_KEYDOWN: KeyDown(hwnd, static_cast<int>(wParam)); return 0;
    case MSG_SETFOCUS:
    case MSG_KILLFOCUS:
        // Forwarded first: the container updates its flag and invalidates this window, so the next
        // Paint picks the right colour.
        if (data->container) SendMessage(data->container, message, 0, 0);
        // The thick frame shows the focus (in the frame's active colour):
        // drawn again at each change, else the colour the frame was last
        // drawn in (a scroll draws it) stays once the focus has gone, and
        // shows nothing before.
        SendMessage(hwnd, MSG_NCACTIVATE, GetFocusChild(GetParent(hwnd)) == hwnd ? 1 : 0, 0);
        return 0;
    case MSG_ERASEBKGND: return EraseBkgndSolid(hwnd, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    case MSG_PAINT: Paint(hwnd, data); return 0;
    case MSG_GETDLGCODE: return g_scrollWndDlgCode;
    case SVM_ADDCTRLS:
        if (data->container) AddControls(data->container, static_cast<int>(wParam), reinterpret_cast<const ControlTemplate*>(lParam));
        return 0;
    case SVM_GETCTRL: {
        HWND c = data->container ? GetDlgItem(data->container, static_cast<int>(wParam)) : nullptr;
        return reinterpret_cast<LRESULT>(c);
    }
    case SVM_RESETCONTENT: ResetContent(hwnd, data); return 0;
    case SVM_SETCONTAINERPROC:
        // A null procedure is ignored and the current one stays.
        if (data->container && lParam) SetWindowCallbackProc(data->container, reinterpret_cast<WNDPROC>(lParam));
        return 0;
    case SVM_GETFOCUSCHILD: return reinterpret_cast<LRESULT>(data->container ? GetFocusChild(data->container) : nullptr);
    default: *handled = false; return 0;
    }
}

}  // namespace

LRESULT ScrollWndCtrlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) {
        if (OnCreate(hwnd) < 0) return -1;
        return DefaultScrolledProc(hwnd, message, wParam, lParam);
    }
    ScrollWndData* data = DataOf(hwnd);
    if (!data) return DefaultScrolledProc(hwnd, message, wParam, lParam);
    if (message == MSG_DESTROY) {
        // Destroying the container also frees the record containerData points to, so that pointer
        // must not be used afterwards.
        if (data->container && IsWindow(data->container)) DestroyWindow(data->container);
        // Cleared before the free, so the default call below and any later message take the path
        // without a record.
        SetWindowAdditionalData2(hwnd, 0);
        std::free(data);
        return DefaultScrolledProc(hwnd, message, wParam, lParam);
    }
    bool handled = false;
    const LRESULT r = ScrollWndMessage(hwnd, data, message, wParam, lParam, &handled);
    return handled ? r : DefaultScrolledProc(hwnd, message, wParam, lParam);
}

LRESULT DefaultContainerProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    auto* data = reinterpret_cast<ContainerData*>(GetWindowAdditionalData2(hwnd));
    switch (message) {
    case MSG_CREATE: {
        auto* rec = static_cast<ContainerData*>(std::calloc(1, sizeof(ContainerData)));
        if (!rec) return -1;
        // calloc leaves the flags 0, so a new container starts without the focus.
        rec->scrollWnd = GetParent(hwnd);
        SetWindowAdditionalData2(hwnd, reinterpret_cast<DWORD_PTR>(rec));
        break;
    }
    case MSG_DESTROY:
        // The children go while the record is still in its slot, so a command they send on the way
        // out can still be forwarded.
        DestroyAllControls(hwnd);
        SetWindowAdditionalData2(hwnd, 0);
        std::free(data);
        break;
    case MSG_SETFOCUS:
        if (data) {
            data->flags |= kContainerFocus;
            InvalidateRect(data->scrollWnd, nullptr, TRUE);
        }
        break;
    case MSG_KILLFOCUS:
        if (data) {
            data->flags &= ~kContainerFocus;
            InvalidateRect(data->scrollWnd, nullptr, TRUE);
        }
        // Unlike MSG_SETFOCUS, this ends here and never reaches DefaultContainerDlgProc.
        return 0;
    case MSG_ERASEBKGND: return EraseBkgndSolid(hwnd, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    case MSG_COMMAND:
        // The controls' commands skip the scrolled window and go to its parent under another
        // message number, parameters unchanged; the default dialog code still gets the original.
        if (data && IsWindow(data->scrollWnd))
            SendNotifyMessage(GetParent(data->scrollWnd), MSG_CONTAINERCOMMAND, wParam, lParam);
        break;
    default: break;
    }
    return DefaultContainerDlgProc(hwnd, message, wParam, lParam);
}

namespace {

// Turns AddNewControlClass's 0 for success into 1, the result the register functions return.
int AddScrollClass(const char* name, WNDPROC proc) {
    ControlClassDesc desc{};
    desc.name = name;
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = WinElementColors[kWecControlDef];
    desc.proc = proc;
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}

}  // namespace

int RegisterContainerControl() { return AddScrollClass("container", DefaultContainerProc); }

// The container class comes first because OnCreate makes a window of it; if that fails,
// "scrollwnd" is not registered either.
int RegisterScrollWndControl() {
    if (!RegisterContainerControl()) return 0;
    return AddScrollClass("scrollwnd", ScrollWndCtrlProc);
}
