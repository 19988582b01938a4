// Dialogs: main windows built from templates, the modal loop, modeless
// dialogs, ending a modal dialog, the default dialog procedure with its
// keyboard navigation and default push button, a form's fields in reading
// order for Tab, the arrows and Enter (dialogs and property-sheet pages
// alike), the dialog-item helpers and the message-box flag.
//
// Everything runs on the thread that owns the dialog; the modal loop serves
// every window of that thread while the dialog runs. The desktop's share
// (showing, enabling, activating) goes through its messages. The list of
// running modal dialogs is also read by the desktop thread (the output
// switch), under its own lock, which is taken alone.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "config.h"
#include "output_state.h"
#include "process_end.h"
#include "window.h"
#include "window/window_internal.h"

namespace {

// The element colour of dialog backgrounds.
constexpr int kDialogBkColor = 41;
// The default push button's style bit (a button's own style).
constexpr uint32_t kDefPushStyle = 0x1;
// The text buffer of the number helpers.
constexpr int kIntTextSize = 100;

LRESULT DlgCode(HWND control) {
    return control ? SendMessage(control, MSG_GETDLGCODE, 0, 0) : 0;
}

bool IsSet(HWND w) { return w && w != HWND_INVALID; }

HWND NextSibling(HWND c) { return ControlOf(c)->Next; }
HWND PrevSibling(HWND c) { return ControlOf(c)->Prev; }

HWND LastChild(HWND dialog) {
    HWND c = dialog->FirstChild;
    while (c && NextSibling(c)) c = NextSibling(c);
    return c;
}

HWND FindChild(HWND dialog, bool (*match)(HWND, LRESULT), LRESULT arg) {
    if (!IsWindow(dialog)) return nullptr;
    for (HWND c = dialog->FirstChild; c; c = NextSibling(c))
        if (match(c, arg)) return c;
    return nullptr;
}

// The owner's main window, or the second output's full-screen window in
// place of the main output's while the second output is current.
HWND ChooseHost(HWND owner) {
    HWND host = GetMainWindowHandle(owner);
    if (!IsSet(host)) return nullptr;
    if (!IsCurrentOutputMain() && host != __gui_hwnd_desktop && (host->ExStyle & EXSTYLE_FULLSCREEN))
        host = GetOtherFullScreenWindow(GetMainDispDev());
    return host;
}

void BuildCreateInfo(DialogCreateInfo* dci, const DialogTemplate* t, HWND owner, WNDPROC proc,
                     bool modal) {
    MainWindowCreateInfo& info = dci->info;
    info = {};
    info.Style = (t->style & ~STYLE_VISIBLE) | (modal ? STYLE_NOFRAMEHIT : 0);
    info.ExStyle = t->exStyle;
    info.Caption = t->caption ? t->caption : "";
    info.Menu = t->menu;
    info.Icon = t->icon;
    info.Cursor = GetSystemCursor(0);
    info.Hosting = ChooseHost(owner);
    info.WinProc = proc;
    info.Left = t->x;
    info.Top = t->y;
    info.Right = t->x + t->w;
    info.Bottom = t->y + t->h;
    info.BkColor = WinElementColors[kDialogBkColor];
    info.AddData = t->addData;
    dci->dlgTemplate = t;
}

bool TemplateConsistent(const DialogTemplate* t) {
    return t && !(t->controlCount >= 1 && !t->controls);
}

HWND CreateTemplateControl(HWND dialog, const ControlTemplate& c) {
    return CreateWindowEx(c.className, c.caption, c.style | STYLE_CHILD, c.exStyle, c.id, c.x, c.y, c.w,
                          c.h, dialog, c.addData);
}

// Disables the host for the dialog's time and drops the key messages that
// wait at the head of its ring: they were meant for the host, not for the
// dialog that now takes the keys. True when it disabled the host (another
// modal dialog over it may have done so already).
bool DisableHost(HWND host) {
    if (!host || host == __gui_hwnd_desktop || !IsMainWindow(host)) return false;
    const bool disabled = IsWindowEnabled(host);
    if (disabled) {
        EnableWindow(host, FALSE);
        IncludeWindowExStyle(host, EXSTYLE_MODALDISABLED);
    }
    Message msg;
    while (PeekPostMessage(&msg, host, MSG_KEYDOWN, MSG_KEYUP, PM_REMOVE)) {
    }
    return disabled;
}

void InitialiseAndShow(HWND dialog, LPARAM param) {
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (SendMessage(dialog, MSG_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && first)
        SetFocusChild(first);
    ShowWindow(dialog, SW_SHOWNORMAL);
}

void EndWithCancelControl(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !(cancel->Style & STYLE_DISABLED) && (cancel->Style & STYLE_VISIBLE))
        EndDialog(dialog, IDCANCEL);
}

bool SkippedInGroup(HWND c) {
    if ((c->Style & STYLE_DISABLED) || !(c->Style & STYLE_VISIBLE)) return true;
    return (DlgCode(c) & DLGC_STATIC) != 0;
}

bool IsTabStop(HWND c) {
    return (c->Style & STYLE_TABSTOP) && (c->Style & STYLE_VISIBLE) && !(c->Style & STYLE_DISABLED);
}

// ---- The default dialog procedure's cases ----

LRESULT CreateControls(HWND dialog, LPARAM lParam) {
    const auto* dci = reinterpret_cast<const DialogCreateInfo*>(lParam);
    const DialogTemplate* t = dci ? dci->dlgTemplate : nullptr;
    if (!t || !t->controls) return 0;
    for (int i = 0; i < t->controlCount; ++i) {
        const ControlTemplate& c = t->controls[i];
        if (!c.className) break;
        if (CreateTemplateControl(dialog, c) == HWND_INVALID) {
            DestroyAllControls(dialog);
            return -1;
        }
    }
    return 0;
}

LRESULT DialogKey(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND focus = GetFocusChild(dialog);
    if (!IsSet(focus)) focus = nullptr;
    const LRESULT code = DlgCode(focus);
    // Tab leaves even a control that is taking every key (a field being
    // edited, a list): a keyboard has no other way out of it.
    if (wParam == KEY_TAB && !(code & DLGC_WANTTAB)) {
        HWND next = NextFormField(dialog, focus, (lParam & KS_SHIFT) != 0);
        if (next && next != focus) FocusFormField(next);
        return 0;
    }
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTALLKEYS2))
        return __gui_def_proc[0](dialog, MSG_KEYDOWN, wParam, lParam);
    switch (static_cast<int>(wParam)) {
    case KEY_ESC:
        g_msgBoxShown = 0;
        NoteMessageBoxClosed(dialog);
        if (GetDlgItem(dialog, IDCANCEL))
            SendMessage(dialog, MSG_COMMAND, IDCANCEL, 0);
        else
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        return 0;
    case KEY_TAB: return __gui_def_proc[0](dialog, MSG_KEYDOWN, wParam, lParam);
    case KEY_ENTER:
        if (EnterInFormField(dialog, focus)) return 0;
        return __gui_def_proc[0](dialog, MSG_KEYDOWN, wParam, lParam);
    case KEY_UP:
    case KEY_DOWN:
    case KEY_LEFT:
    case KEY_RIGHT: {
        if (ControlTakesArrow(ArrowDlgCode(focus, static_cast<int>(wParam)), static_cast<int>(wParam)))
            return __gui_def_proc[0](dialog, MSG_KEYDOWN, wParam, lParam);
        const bool previous = wParam == KEY_UP || wParam == KEY_LEFT;
        HWND next = NextFormFieldByArrow(dialog, focus, previous);
        if (next && next != focus && !(code & DLGC_STATIC)) FocusFormField(next);
        return 0;
    }
    default: return __gui_def_proc[0](dialog, MSG_KEYDOWN, wParam, lParam);
    }
}

LRESULT SetDefaultButton(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND button = GetDlgItem(dialog, static_cast<int>(wParam));
    if (button && !(DlgCode(button) & DLGC_PUSHBUTTON))
        return __gui_def_proc[0](dialog, MSG_DLG_SETDEFID, wParam, lParam);
    HWND old = GetDlgDefPushButton(dialog);
    if (old) {
        ExcludeWindowStyle(old, kDefPushStyle);
        InvalidateRect(old, nullptr, TRUE);
    }
    if (button) {
        IncludeWindowStyle(button, kDefPushStyle);
        InvalidateRect(button, nullptr, TRUE);
    }
    return reinterpret_cast<LRESULT>(old);
}

// The dialogs whose modal loops run, innermost last. An entry leaves before
// its record is freed, so a handle here is never another window's; while its
// window is live (shown or hidden) the dialog is open, and once it is
// destroyed its loop ends at its next look at the queue. holdsHost: the
// dialog disabled its host (or had it given back) and its end enables it;
// one opened over a host another modal dialog held already leaves it to
// that one.
struct ModalEntry {
    HWND dialog;
    bool holdsHost;
};
std::mutex g_modalLock;
std::vector<ModalEntry>& g_modalDialogs = NeverDestroyed<std::vector<ModalEntry>>();
// Modal dialogs being made: from before their window exists until their
// loop is listed. One counts as open from its start: made (its controls
// created) on the output that is current then, it must not be left there
// by a switch while its host goes along.
int g_modalDialogsMade = 0;

class ModalDialogMade {
public:
    ModalDialogMade() {
        std::lock_guard<std::mutex> lock(g_modalLock);
        ++g_modalDialogsMade;
    }
    ~ModalDialogMade() { Done(); }
    ModalDialogMade(const ModalDialogMade&) = delete;
    ModalDialogMade& operator=(const ModalDialogMade&) = delete;
    void Done() {
        std::lock_guard<std::mutex> lock(g_modalLock);
        if (counted_) --g_modalDialogsMade;
        counted_ = false;
    }

private:
    bool counted_ = true;
};

void EnterModalLoop(HWND dialog) {
    std::lock_guard<std::mutex> lock(g_modalLock);
    g_modalDialogs.push_back({dialog, false});
}

void LeaveModalLoop(HWND dialog) {
    std::lock_guard<std::mutex> lock(g_modalLock);
    std::erase_if(g_modalDialogs, [dialog](const ModalEntry& e) { return e.dialog == dialog; });
}

void SetHoldsHost(HWND dialog, bool holds) {
    std::lock_guard<std::mutex> lock(g_modalLock);
    for (ModalEntry& e : g_modalDialogs)
        if (e.dialog == dialog) e.holdsHost = holds;
}

bool HoldsHost(HWND dialog) {
    std::lock_guard<std::mutex> lock(g_modalLock);
    for (const ModalEntry& e : g_modalDialogs)
        if (e.dialog == dialog) return e.holdsHost;
    return false;
}

// The innermost (last opened) running modal dialog that qualifies; NULL
// when none.
template <typename Qualifies>
HWND InnermostModalDialogWhere(Qualifies qualifies) {
    std::lock_guard<std::mutex> lock(g_modalLock);
    for (auto e = g_modalDialogs.rbegin(); e != g_modalDialogs.rend(); ++e)
        if (IsLiveWindowHandle(e->dialog) && qualifies(e->dialog)) return e->dialog;
    return nullptr;
}

// The innermost running modal dialog hosted by host other than except;
// NULL when none.
HWND InnermostModalDialogOf(HWND host, HWND except) {
    return InnermostModalDialogWhere(
        [&](HWND dialog) { return dialog != except && MainWindowOf(dialog)->Hosting == host; });
}

}  // namespace

int CountOpenModalDialogs(HWND except) {
    std::lock_guard<std::mutex> lock(g_modalLock);
    return g_modalDialogsMade + static_cast<int>(std::count_if(g_modalDialogs.begin(), g_modalDialogs.end(),
                                                               [except](const ModalEntry& e) {
                                                                   return e.dialog != except &&
                                                                          IsLiveWindowHandle(e.dialog);
                                                               }));
}

int IsModalDialogOpen() { return CountOpenModalDialogs(nullptr) > 0 ? 1 : 0; }

HWND ReturnHostToModalDialog(HWND host) {
    if (!IsMainWindow(host)) return nullptr;
    const HWND dialog = InnermostModalDialogOf(host, nullptr);
    if (!dialog) {
        EnableWindow(host, TRUE);
        ExcludeWindowExStyle(host, EXSTYLE_MODALDISABLED);
        return nullptr;
    }
    if (IsWindowEnabled(host)) EnableWindow(host, FALSE);
    IncludeWindowExStyle(host, EXSTYLE_MODALDISABLED);
    SetHoldsHost(dialog, true);
    return dialog;
}

HWND GetInnermostModalDialog() {
    const pthread_t self = pthread_self();
    const HWND found = InnermostModalDialogWhere(
        [self](HWND dialog) { return pthread_equal(MainWindowOf(dialog)->OwnerThread, self) != 0; });
    return found && IsWindowVisible(found) ? found : nullptr;
}

// ---- Modal and modeless dialogs ----

int DialogBoxIndirectParam(const DialogTemplate* dlgTemplate, HWND owner, WNDPROC proc, LPARAM param) {
    if (!TemplateConsistent(dlgTemplate)) return -1;
    int result = IDCANCEL;
    ModalDialogMade made;
    DialogCreateInfo dci;
    BuildCreateInfo(&dci, dlgTemplate, owner, proc, true);
    HWND dialog = CreateMainWindow(&dci.info);
    if (dialog == HWND_INVALID) return -1;
    dialog->AddData2 = reinterpret_cast<DWORD_PTR>(&result);
    EnterModalLoop(dialog);
    made.Done();
    SetHoldsHost(dialog, DisableHost(MainWindowOf(dialog)->Hosting));
    InitialiseAndShow(dialog, param);
    Message msg;
    while (GetMessage(&msg, dialog)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (IsMainWindow(dialog)) {
        // A quit ended the loop while the dialog is still open: the quit
        // belongs to the thread's main loop, and the dialog must not outlive
        // the frame that holds its result.
        if (msg.message == MSG_QUIT && IsGuiQuitRequested()) PostQuitMessage(dialog);
        EndDialog(dialog, result);
    }
    LeaveModalLoop(dialog);
    MainWindowThreadCleanup(dialog);
    return result;
}

HWND CreateMainWindowIndirectParam(const DialogTemplate* dlgTemplate, HWND owner, WNDPROC proc,
                                   LPARAM param) {
    if (!TemplateConsistent(dlgTemplate)) return HWND_INVALID;
    DialogCreateInfo dci;
    BuildCreateInfo(&dci, dlgTemplate, owner, proc ? proc : DefaultMainWinProc, false);
    HWND dialog = CreateMainWindow(&dci.info);
    if (dialog == HWND_INVALID) return HWND_INVALID;
    // A procedure that ends in DefaultDialogProc made the controls at
    // MSG_CREATE already; a second set would duplicate every identifier.
    const int count = dialog->FirstChild ? 0 : dlgTemplate->controlCount;
    for (int i = 0; i < count; ++i) {
        if (CreateTemplateControl(dialog, dlgTemplate->controls[i]) == HWND_INVALID) {
            if (DestroyMainWindow(dialog)) MainWindowThreadCleanup(dialog);
            return HWND_INVALID;
        }
    }
    InitialiseAndShow(dialog, param);
    return dialog;
}

BOOL DestroyMainWindowIndirect(HWND dialog) {
    if (DestroyMainWindow(dialog)) MainWindowThreadCleanup(dialog);
    return TRUE;
}

BOOL EndDialog(HWND dialog, int code) {
    if (!IsMainWindow(dialog)) return FALSE;
    int* result = reinterpret_cast<int*>(dialog->AddData2);
    if (!result) return FALSE;
    *result = code;
    HWND host = GetHosting(dialog);
    HWND active = GetActiveWindow();
    if (!IsSet(host) || host == __gui_hwnd_desktop || !IsMainWindow(host) ||
        !(host->ExStyle & EXSTYLE_MODALDISABLED)) {
        DestroyMainWindow(dialog);
        return TRUE;
    }
    // Opened over a host that another modal dialog held already (a box the
    // host opened while a screen over it ran): that one still holds it,
    // disabled, and takes the keys back.
    if (!HoldsHost(dialog)) {
        if (HWND holder = InnermostModalDialogOf(host, dialog)) {
            DestroyMainWindowFor(dialog, holder);
            if (active == dialog && IsWindowVisible(holder)) SetActiveWindow(holder);
            return TRUE;
        }
    }
    // The host takes input again before the dialog goes, and the desktop
    // hands it the keys as it takes the dialog away: a key typed right after
    // OK or Esc never finds the dialog gone and its host still disabled,
    // and the keys the dialog had not yet read reach the host in order.
    EnableWindow(host, TRUE);
    ExcludeWindowExStyle(host, EXSTYLE_MODALDISABLED);
    DestroyMainWindowFor(dialog, host);
    if (active == dialog && IsWindowVisible(host)) {
        ShowWindow(host, SW_SHOWNORMAL);
        SetActiveWindow(host);
    }
    return TRUE;
}

LRESULT DefaultDialogProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_CREATE: return CreateControls(hwnd, lParam);
    case MSG_KEYDOWN: return DialogKey(hwnd, wParam, lParam);
    case MSG_CLOSE: EndWithCancelControl(hwnd); return 0;
    case MSG_COMMAND:
        if (wParam == IDCANCEL) EndWithCancelControl(hwnd);
        break;
    case MSG_DLG_GETDEFID: {
        HWND def = GetDlgDefPushButton(hwnd);
        return def ? def->ID : 0;
    }
    case MSG_DLG_SETDEFID: return SetDefaultButton(hwnd, wParam, lParam);
    case MSG_ISDIALOG: return 1;
    default: break;
    }
    return __gui_def_proc[0](hwnd, message, wParam, lParam);
}

// ---- Navigation ----

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog) || !dialog->FirstChild) return control;
    if (control && !IsControl(control)) control = nullptr;
    HWND start = previous ? (control ? PrevSibling(control) : LastChild(dialog))
                          : (control ? NextSibling(control) : dialog->FirstChild);
    auto step = previous ? PrevSibling : NextSibling;
    for (HWND c = start; c; c = step(c))
        if (IsTabStop(c)) return c;
    for (HWND c = previous ? LastChild(dialog) : dialog->FirstChild; c; c = step(c))
        if (IsTabStop(c)) return c;
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) return nullptr;
    if (control && !IsControl(control)) control = nullptr;
    if (!control) {
        control = previous ? LastChild(dialog) : dialog->FirstChild;
        if (!control) return nullptr;
    }
    auto step = previous ? PrevSibling : NextSibling;
    for (HWND c = step(control); c; c = step(c))
        if (!SkippedInGroup(c)) return c;
    for (HWND c = previous ? LastChild(dialog) : dialog->FirstChild; c; c = step(c))
        if (!SkippedInGroup(c)) return c;
    return nullptr;
}

// ---- A form's fields in reading order ----
//
// A form is a dialog or a property-sheet page. Its fields are the children
// the arrows reach (visible, enabled, not static); Tab walks its tab stops
// instead where it marks any. Both walk them in reading order, the order of
// their places on the screen rather than of their creation: row by row from
// the top, each row from the left. A field joins the row of the topmost
// field still open when its top lies in that field's upper half, so that a
// label-high field and a taller button beside it count as one row.

namespace {

std::vector<HWND> InReadingOrder(std::vector<HWND> fields) {
    std::stable_sort(fields.begin(), fields.end(), [](HWND a, HWND b) {
        return a->Rect.top != b->Rect.top ? a->Rect.top < b->Rect.top : a->Rect.left < b->Rect.left;
    });
    for (auto row = fields.begin(); row != fields.end();) {
        const Rect& first = (*row)->Rect;
        const int band = first.top + std::max(1, (first.bottom - first.top) / 2);
        auto end = std::find_if(row, fields.end(), [band](HWND c) { return c->Rect.top >= band; });
        std::stable_sort(row, end, [](HWND a, HWND b) { return a->Rect.left < b->Rect.left; });
        row = end;
    }
    return fields;
}

// The fields in reading order, with `from` at its own place among them when
// it is a control of the form but no field (a button greyed under the
// focus, which keeps it): the keys go on from where it stands.
std::vector<HWND> FieldsOf(HWND form, bool (*qualifies)(HWND), HWND from = nullptr) {
    std::vector<HWND> fields;
    for (HWND c = form->FirstChild; c; c = NextSibling(c))
        if (qualifies(c) || c == from) fields.push_back(c);
    return InReadingOrder(std::move(fields));
}

bool IsField(HWND c) { return !SkippedInGroup(c); }

bool HasTabStop(HWND form) {
    for (HWND c = form->FirstChild; c; c = NextSibling(c))
        if (c->Style & STYLE_TABSTOP) return true;
    return false;
}

// The field after `from` in the order (before it with previous), round from
// the last to the first; the first (last) when `from` is none of them.
HWND Neighbour(const std::vector<HWND>& order, HWND from, bool previous) {
    if (order.empty()) return from;
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end()) return previous ? order.back() : order.front();
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    const std::ptrdiff_t i = at - order.begin();
    return order[static_cast<size_t>((i + (previous ? n - 1 : 1)) % n)];
}

// A field the user types into (it wants the soft keyboard) or steps (a spin
// box).
bool TakesEnterAsField(HWND c) {
    return SendMessage(c, MSG_WANTSKB, 0, 0) != 0 || (DlgCode(c) & DLGC_SPINFIELD) != 0;
}

}  // namespace

HWND NextFormField(HWND form, HWND from, bool previous) {
    if (!IsWindow(form)) return from;
    if (from && !IsControl(from)) from = nullptr;
    // Tab stops, where a form marks them, are its own choice of fields.
    return Neighbour(FieldsOf(form, HasTabStop(form) ? IsTabStop : IsField, from), from, previous);
}

HWND NextFormFieldByArrow(HWND form, HWND from, bool previous) {
    if (!IsWindow(form)) return from;
    if (from && !IsControl(from)) from = nullptr;
    return Neighbour(FieldsOf(form, IsField, from), from, previous);
}

bool EnterInFormField(HWND form, HWND focus) {
    if (!IsWindow(form) || !focus || !IsControl(focus) || !TakesEnterAsField(focus)) return false;
    const LRESULT id = SendMessage(form, MSG_DLG_GETDEFID, 0, 0);
    HWND button = id ? GetDlgItem(form, static_cast<int>(id)) : nullptr;
    if (button && (button->Style & STYLE_VISIBLE) && !(button->Style & STYLE_DISABLED)) {
        SendMessage(form, MSG_COMMAND, static_cast<WPARAM>(id), 0);
        return true;
    }
    HWND next = NextFormField(form, focus, false);
    if (next && next != focus) FocusFormField(next);
    return true;
}

void FocusFormField(HWND next) {
    SetFocusChild(next);
    ShowSkbForWindow(next, 0, 0);
    ShowImeForWindow(next, 0);
}

// ---- Items ----

int GetDlgCtrlID(HWND control) {
    if (!IsWindow(control)) return -1;
    return control->ID;
}

HWND GetDlgItem(HWND dialog, int id) {
    return FindChild(dialog, [](HWND c, LRESULT arg) { return c->ID == arg; }, id);
}

HWND GetDlgDefPushButton(HWND dialog) {
    return FindChild(dialog, [](HWND c, LRESULT) { return (DlgCode(c) & DLGC_DEFPUSHBUTTON) != 0; }, 0);
}

HWND GetFirstPushButton(HWND dialog) {
    return FindChild(dialog, [](HWND c, LRESULT) { return (DlgCode(c) & DLGC_PUSHBUTTON) != 0; }, 0);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, int message, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, message, wParam, lParam) : -1;
}

int GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
    HWND c = GetDlgItem(dialog, id);
    if (!c || !buffer || size < 1) return 0;
    return static_cast<int>(SendMessage(c, MSG_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

char* GetDlgItemText2(HWND dialog, int id, int* length) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        if (length) *length = -1;
        return nullptr;
    }
    const LRESULT n = SendMessage(c, MSG_GETTEXTLENGTH, 0, 0);
    if (length) *length = static_cast<int>(n);
    if (n < 1 || n > INT32_MAX - 1) return nullptr;
    auto* text = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
    if (!text) return nullptr;
    text[0] = '\0';
    // MSG_GETTEXT takes the buffer's size, terminator included.
    SendMessage(c, MSG_GETTEXT, static_cast<WPARAM>(n + 1), reinterpret_cast<LPARAM>(text));
    text[n] = '\0';
    return text;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    HWND c = GetDlgItem(dialog, id);
    return c && SendMessage(c, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) == 0;
}

long GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isUnsigned) {
    if (ok) *ok = FALSE;
    char text[kIntTextSize] = {};
    if (GetDlgItemText(dialog, id, text, kIntTextSize) < 1 || !text[0]) return 0;
    char* end = nullptr;
    errno = 0;
    const long value = isUnsigned ? static_cast<long>(std::strtoul(text, &end, 0)) : std::strtol(text, &end, 0);
    // A text without a number is no success, whatever it converts to.
    if (end == text) return 0;
    if (ok) *ok = TRUE;
    return value;
}

BOOL SetDlgItemInt(HWND dialog, int id, long value, BOOL isUnsigned) {
    char text[kIntTextSize];
    if (isUnsigned)
        std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value));
    else
        std::snprintf(text, sizeof text, "%ld", value);
    return SetDlgItemText(dialog, id, text);
}

LRESULT CheckDlgButton(HWND dialog, int id, int check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) return 0;
    const LRESULT code = DlgCode(c);
    if (code & DLGC_RADIO) return SendMessage(c, BM_SETCHECK, check ? 1 : 0, 0);
    if (code & DLGC_CHECKBOX) return SendMessage(c, BM_SETCHECK, static_cast<WPARAM>(check), 0);
    return 0;
}

LRESULT CheckRadioButton(HWND dialog, int, int, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, BM_SETCHECK, 1, 0) : 0;
}

LRESULT IsDlgButtonChecked(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, BM_GETCHECK, 0, 0) : -1;
}

int GetMsgBoxShowFlag() { return g_msgBoxShown || CountOpenMessageBoxes(false) > 0 ? 1 : 0; }

int SetMsgBoxShowFlag(int value) {
    g_msgBoxShown = value;
    return value;
}
