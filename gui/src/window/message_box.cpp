// Message boxes and the system texts: the box laid out from its text, caption
// and type word, the modal box (a dialog run by MessageBox) and the modeless
// one (MyMessageBox) with its share of the power-key and output-switch
// questions, and the table that translates the built-in texts.
//
// A box runs on the thread that opened it; its flags are read by the
// desktop thread's key handling, which only ever tests them. The output
// switch the modeless box asks for is raised under g_flushLock because the
// timer thread consumes it.
#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

#include "config.h"
#include "output_state.h"
#include "process_end.h"
#include "screen_services.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"

const char* const SysText[] = {"Close", "OK",  "Next",  "Cancel", "Previous", "Yes",
                               "No",    "Abort", "Retry", "Ignore", nullptr};
const char* const* local_SysText = SysText;

namespace {

// The message boxes open now, each by its window: a box can be open on each
// output at once, so what is known of a box is kept with it. Written by the
// boxes' threads, read by the desktop thread's key routing.
struct OpenBox {
    HWND box;
    bool modeless;
    // Answered Yes while the output-switch question was pending: the box
    // asks for the switch when it closes.
    bool switchAfterClose;
};
std::mutex g_openBoxesLock;
std::vector<OpenBox>& g_openBoxes = NeverDestroyed<std::vector<OpenBox>>();

void MarkSwitchAfterClose(HWND box) {
    std::lock_guard<std::mutex> lock(g_openBoxesLock);
    for (OpenBox& b : g_openBoxes)
        if (b.box == box) b.switchAfterClose = true;
}

bool SwitchAfterClose(HWND box) {
    std::lock_guard<std::mutex> lock(g_openBoxesLock);
    return std::any_of(g_openBoxes.begin(), g_openBoxes.end(),
                       [box](const OpenBox& b) { return b.box == box && b.switchAfterClose; });
}

constexpr const char* kDefaultCaption = "SvtGUI";
constexpr uint32_t kButtonStyle = 0x08030000;
constexpr uint32_t kIconStyle = 0x08020003;
constexpr uint32_t kTextStyle = 0x08020000;
constexpr uint32_t kBoxStyle = 0xA0400000;
constexpr int kButtonW = 80;
constexpr int kButtonH = 26;
constexpr int kButtonStep = 90;  // a button and the 10-pixel gap after it
constexpr int kIconSize = 32;
constexpr int kArrowCursor = 0;
constexpr int kMainMinTextW = 320;
constexpr int kCvbsModelessMinTextW = 203;
constexpr uint32_t kMeasureFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT;

// One button of a set: its id and the built-in text its caption is found by.
struct ButtonDef {
    int id;
    const char* text;
};

struct ButtonSet {
    int count;
    ButtonDef buttons[3];
};

const ButtonSet kButtonSets[8] = {
    {1, {{IDOK, "OK"}}},
    {2, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}},
    {2, {{IDYES, "Yes"}, {IDNO, "No"}}},
    {2, {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}},
    {3, {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}}},
    {3, {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}},
    {0, {}},
    {0, {}},
};

// Everything a box is built from; the template points into it.
struct BoxBuild {
    std::array<ControlTemplate, 5> controls{};
    DialogTemplate dlg{};
};

// The layout caption of "commons" for a built-in text; NULL when the layout
// lacks it.
const char* ButtonCaption(const char* text) {
    CtrlInfo* info = nullptr;
    if (GetCtrlInfo("commons", GetSysText(text), &info) != 1 || !info) return nullptr;
    return info->caption;
}

// The smallest text width of step 3, applied to a width.
int TextWidthRule(int w, bool mainOutput, bool modeless) {
    if (mainOutput) return std::max(w, kMainMinTextW);
    if (modeless) return std::max(w, kCvbsModelessMinTextW);
    return std::max(w, kMainMinTextW) * 3 / 4 - 10;
}

// The text's wrapped rectangle at width w, measured with the output's box
// font; (0, 0, w, height) when there is nothing to measure.
Rect MeasureText(const char* text, int w, int height, bool mainOutput) {
    Rect rc = {0, 0, w, height};
    LogFont* font = GetSysLogFontByIndex(mainOutput ? 5 : 6);
    LogFont* old = font ? SelectFont(HDC_SCREEN, font) : nullptr;
    DrawTextEx2(HDC_SCREEN, text, -1, &rc, 0, kMeasureFormat, nullptr);
    if (old) SelectFont(HDC_SCREEN, old);
    return rc;
}

int IconIndex(DWORD type) {
    const DWORD icon = type & MB_ICONMASK;
    return icon >= 0x10 && icon <= 0x40 ? static_cast<int>(icon >> 4) : 0;
}

// Steps 1 to 10 of the layout; modeless selects MyMessageBox's values.
void BuildBox(BoxBuild* b, const char* text, const char* caption, DWORD type, bool modeless) {
    const bool mainOutput = IsCurrentOutputMain();
    const ButtonSet& set = kButtonSets[type & MB_TYPEMASK];
    const int n = set.count;
    const int rowW = n > 0 ? kButtonW * n + 20 * (n - 1) : 0;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const ButtonDef& def = set.buttons[i];
        const bool previous = def.id == IDCANCEL && (type & MB_CANCELASPREVIOUS);
        b->controls[count++] = {"button", kButtonStyle, 0, 0, kButtonW, kButtonH, def.id,
                                ButtonCaption(previous ? "Previous" : def.text), 0, 0};
    }
    const int iconIndex = IconIndex(type);
    const bool iconArea = (type & MB_ICONMASK) != 0;
    const int iconW = iconArea ? kIconSize : 0;
    if (iconArea)
        b->controls[count++] = {"static", kIconStyle, 10, 10, kIconSize, kIconSize, 0, "Hello",
                                reinterpret_cast<DWORD_PTR>(iconIndex ? LargeSystemIcon[iconIndex] : nullptr),
                                0};

    const int fontSlot = mainOutput ? 0 : 6;
    const int w = TextWidthRule(rowW + (modeless ? 10 : 20), mainOutput, modeless);
    Rect t = MeasureText(text, w, GetSysFontHeight(fontSlot), mainOutput);
    const int textW = TextWidthRule(t.right - t.left, mainOutput, modeless);
    const int textH = t.bottom - t.top;
    b->controls[count++] = {"static", kTextStyle, iconW + (modeless ? 10 : 20), 10, textW, textH, 0,
                            text, 0, 0};

    const int border = WinMainMetrics[WMM_BORDER];
    const int boxW = std::max(textW, rowW) + iconW + 2 * border + (modeless ? 20 : 40);
    const int bodyH = std::max(textH, iconW);
    const int boxH = bodyH + kButtonH + 2 * border + 30 + GetSysFontHeight(fontSlot) + 2;
    for (int i = 0; i < n; ++i) {
        b->controls[i].x = ((boxW - rowW) >> 1) + kButtonStep * i;
        b->controls[i].y = bodyH + 20;
    }

    DialogTemplate& d = b->dlg;
    d.style = kBoxStyle;
    d.exStyle = EXSTYLE_NOCLOSEBOX;
    d.w = boxW;
    d.h = boxH;
    d.caption = caption ? caption : kDefaultCaption;
    d.icon = iconIndex ? SmallSystemIcon[iconIndex] : nullptr;
    d.menu = nullptr;
    d.controlCount = count;
    d.controls = b->controls.data();
    d.addData = 0;
}

bool HasButton(HWND box, int id) { return id >= IDOK && id <= IDNO && GetDlgItem(box, id) != nullptr; }

// The button a letter answers (A, I, N, R, Y in either case); 0 for none.
int LetterButton(WPARAM ch) {
    if (ch & 0xFF00) return 0;
    switch (static_cast<char>(ch | 0x20)) {
    case 'a': return IDABORT;
    case 'i': return IDIGNORE;
    case 'n': return IDNO;
    case 'r': return IDRETRY;
    case 'y': return IDYES;
    default: return 0;
    }
}

// What closing the box chooses: Cancel, else Ignore, else No, else OK; 0
// when it has none of them.
int CloseChoice(HWND box) {
    for (int id : {IDCANCEL, IDIGNORE, IDNO, IDOK})
        if (HasButton(box, id)) return id;
    return 0;
}

void FocusFirstButton(HWND box) {
    if (HWND first = GetFirstPushButton(box)) SetFocusChild(first);
}

LRESULT EndBox(HWND box, int id) {
    NoteMessageBoxClosed(box);
    EndDialog(box, id);
    return 0;
}

LRESULT MessageBoxProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG:
        FocusFirstButton(hwnd);
        HideInputHelpers();
        NoteMessageBoxOpen(hwnd, false);
        hwnd->AddData = static_cast<DWORD_PTR>(lParam);
        return 0;
    case MSG_DESTROY: NoteMessageBoxClosed(hwnd); break;
    case MSG_CHAR: {
        // The box is gone once ended: nothing is passed on after that.
        const int id = LetterButton(wParam);
        if (id && HasButton(hwnd, id)) return EndBox(hwnd, id);
        break;
    }
    case MSG_CLOSE:
        if (const int id = CloseChoice(hwnd)) return EndBox(hwnd, id);
        break;
    case MSG_COMMAND:
        if (HasButton(hwnd, static_cast<int>(wParam))) return EndBox(hwnd, static_cast<int>(wParam));
        break;
    case MSG_NCLBUTTONDBLCLK: return 0;
    default: break;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

// The power-key question answered: Yes closes every screen and starts the
// shutdown (the box stays); No lowers the flag. true: keep the box open.
bool AnswerPowerKey(int id) {
    if (id == IDYES) {
        PowerKeyCloseAll();
        g_screenServices.RunShutdown(GetTopFullScreenWindow());
        return true;
    }
    if (id == IDNO) SetPowerKeyDownFlag(0);
    return false;
}

// The box closes without a Yes to the output-switch question the switch key
// left pending: the question is over, and a later close is no switch.
void ForgetSwitchQuestion(HWND box) {
    if (!SwitchAfterClose(box)) SetSwitchKeyCloseFlag(0);
}

LRESULT ModelessCommand(HWND hwnd, WPARAM wParam) {
    FocusFirstButton(hwnd);
    const int id = static_cast<int>(wParam);
    if (!HasButton(hwnd, id)) return 0;
    if (g_screenServices.GetPlaybackBoxIdleEx(GetCurDispDev()) == 0 && GetPowerKeyDownFlag()) {
        if (AnswerPowerKey(id)) return 0;
    } else if (GetSwitchKeyCloseFlag() == 1) {
        // The output-switch question: Yes switches when the box closes, any
        // other answer ends the question.
        if (id == IDYES)
            MarkSwitchAfterClose(hwnd);
        else
            SetSwitchKeyCloseFlag(0);
    }
    SendMessage(hwnd, MSG_CLOSE, 0, 0);
    return 0;
}

LRESULT ModelessClose(HWND hwnd) {
    const bool switchAfterClose = SwitchAfterClose(hwnd);
    NoteMessageBoxClosed(hwnd);
    g_screenServices.SetPlaybackBoxIdle(1, GetPlaybackBarWindowEx(GetCurDispDev()));
    g_screenServices.SetMsgBoxWindow(HWND_INVALID);
    if (DestroyMainWindow(hwnd)) MainWindowThreadCleanup(hwnd);
    if (switchAfterClose) {
        pthread_mutex_lock(&g_flushLock);
        RaiseSwitchRequestLocked();
        pthread_mutex_unlock(&g_flushLock);
    }
    return 0;
}

LRESULT MyMessageBoxProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG:
        SetActiveWindow(hwnd);
        NoteMessageBoxOpen(hwnd, true);
        g_screenServices.SetMsgBoxWindow(hwnd);
        FocusFirstButton(hwnd);
        HideInputHelpers();
        hwnd->AddData = static_cast<DWORD_PTR>(lParam);
        return 0;
    case MSG_KEYDOWN:
        // Esc dismisses the box unanswered: a pending output-switch
        // question ends with it.
        if (wParam == KEY_ESC) ForgetSwitchQuestion(hwnd);
        return DefaultDialogProc(hwnd, message, wParam, lParam);
    case MSG_CHAR: {
        const int id = LetterButton(wParam);
        if (id && HasButton(hwnd, id)) {
            ForgetSwitchQuestion(hwnd);
            SendMessage(hwnd, MSG_CLOSE, 0, 0);
            return 0;
        }
        break;
    }
    case MSG_COMMAND: return ModelessCommand(hwnd, wParam);
    case MSG_CLOSE: return ModelessClose(hwnd);
    case MSG_DESTROY:
        NoteMessageBoxClosed(hwnd);
        DestroyAllControls(hwnd);
        return 0;
    case MSG_NCLBUTTONDBLCLK: return 0;
    default: break;
    }
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

// A modal box waits for its user: the pointer is the arrow while it is up,
// whatever work showed the busy one before it, and the pointer it found
// comes back when it is answered, for the work that goes on after it.
class ArrowWhileAsking {
public:
    ArrowWhileAsking() : found_(SetCursorEx(GetSystemCursor(kArrowCursor), FALSE)) {}
    ~ArrowWhileAsking() {
        if (found_) SetCursorEx(found_, FALSE);
    }
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    HCURSOR found_;
};

}  // namespace

void PlaceMessageBox(HWND owner, DWORD type, DialogTemplate* t) {
    Rect ref{};
    if (!(type & MB_BASEDONPARENT) || !GetWindowRect(owner, &ref)) {
        int size[2] = {0, 0};
        GetScreenExtentEx(GetCurDispDev(), size);
        ref = {0, 0, size[0], size[1]};
    }
    int x = 0, y = 0;
    switch (type & MB_ALIGNMASK) {
    case MB_ALIGNCENTER:
        x = ref.left + (ref.right - ref.left - t->w) / 2;
        y = ref.top + (ref.bottom - ref.top - t->h) / 2;
        break;
    case MB_ALIGNTOPLEFT: x = ref.left, y = ref.top; break;
    case MB_ALIGNBTMLEFT: x = ref.left, y = ref.bottom - t->h; break;
    case MB_ALIGNTOPRIGHT: x = ref.right - t->w, y = ref.top; break;
    case MB_ALIGNBTMRIGHT: x = ref.right - t->w, y = ref.bottom - t->h; break;
    default: break;
    }
    if (x + t->w > g_rcScr.right) x = g_rcScr.right - t->w;
    if (y + t->h > g_rcScr.bottom) y = g_rcScr.bottom - t->h;
    t->x = x;
    t->y = y;
}

int MessageBox(HWND owner, const char* text, const char* caption, DWORD type) {
    BoxBuild b;
    BuildBox(&b, text ? text : "", caption, type, false);
    PlaceMessageBox(owner, type, &b.dlg);
    ArrowWhileAsking arrow;
    return DialogBoxIndirectParam(&b.dlg, owner, MessageBoxProc, static_cast<LPARAM>(type));
}

HWND MyMessageBox(HWND owner, const char* text, const char* caption, DWORD type) {
    BoxBuild b;
    BuildBox(&b, text ? text : "", caption, type, true);
    PlaceMessageBox(owner, type, &b.dlg);
    return CreateMainWindowIndirectParam(&b.dlg, owner, MyMessageBoxProc, static_cast<LPARAM>(type));
}

void MessageBeep() { Ping(); }

const char* GetSysText(const char* text) {
    const char* const* table = local_SysText;
    if (!text || !table || table == SysText) return text;
    // A translation shorter than SysText ends where its NULL stands.
    for (int i = 0; SysText[i] && table[i]; ++i)
        if (std::strcmp(SysText[i], text) == 0) return table[i];
    return text;
}

void ResetSysTextTable() { local_SysText = SysText; }

void NoteMessageBoxOpen(HWND box, bool modeless) {
    std::lock_guard<std::mutex> lock(g_openBoxesLock);
    if (std::none_of(g_openBoxes.begin(), g_openBoxes.end(), [box](const OpenBox& b) { return b.box == box; }))
        g_openBoxes.push_back({box, modeless, false});
}

void NoteMessageBoxClosed(HWND box) {
    std::lock_guard<std::mutex> lock(g_openBoxesLock);
    std::erase_if(g_openBoxes, [box](const OpenBox& b) { return b.box == box; });
}

std::vector<HWND> OpenMessageBoxes() {
    std::lock_guard<std::mutex> lock(g_openBoxesLock);
    std::vector<HWND> boxes;
    for (const OpenBox& b : g_openBoxes) boxes.push_back(b.box);
    return boxes;
}

int CountOpenMessageBoxes(bool modelessOnly) {
    std::lock_guard<std::mutex> lock(g_openBoxesLock);
    return static_cast<int>(std::count_if(g_openBoxes.begin(), g_openBoxes.end(),
                                          [modelessOnly](const OpenBox& b) { return b.modeless || !modelessOnly; }));
}

void ForgetOpenMessageBoxes() {
    std::lock_guard<std::mutex> lock(g_openBoxesLock);
    g_openBoxes.clear();
}
