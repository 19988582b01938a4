// The manual record dialog (see manual_record_dialog.h).
#include "manual_record_dialog.h"

#include <cstdint>

#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "model_checks.h"
#include "screen_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Shows one check box per channel, in an analog and an IP group that each have an "all" box, and
// starts or stops manual recording as soon as a box is clicked. InitDialog first fills g_manual
// with the engine's recording mask and the user's channel rights, then creates the boxes from it;
// painting uses the same counts and BoxPlace, so texts and boxes line up. Both groups share one
// bit numbering: analog channels from bit 0, IP channels from analogCount, and a channel's control
// id is IDC_MANUAL_CHANNEL plus its bit. Closing the dialog sends nothing to the engine.
constexpr char kSection[] = "manualrecord";

namespace {

constexpr uint32_t kCheckStyle = 0x4800000c;
constexpr uint32_t kCheckStyleDisabled = 0x4c00000c;
constexpr int kMaxChannels = 64;
constexpr int kRowLength = 8;

// Filled at opening and not updated by clicks: afterwards the boxes themselves hold what is
// checked. The two shown counts serve as the next free grid place while boxes are created, and
// later tell the painting which groups exist.
struct ManualState {
    uint64_t recording = 0;  // the engine's mask at opening
    uint64_t userMask = 0;
    int analogCount = 0;
    int analogShown = 0;
    int ipShown = 0;
};
ManualState g_manual;

int Shift() { return GetCurDispDev() != GetVgaDispDevId() ? 2 : 0; }
int Indent() { return GetCurDispDev() != GetVgaDispDevId() ? 20 : 0; }
// With a GetGlobalDefine(1) of 20 the boxes stand 40 apart on the VGA output and 36 on another
// one, where Indent also moves the grid 20 to the right.
int Pitch() { return 2 * (GetGlobalDefine(1) - Shift()); }
int Row() { return GetGlobalDefine(28); }

HWND Box(HWND dialog, int id) { return GetDlgItem(dialog, id); }
// A failed lookup may give NULL or HWND_INVALID, so both are tested.
bool Exists(HWND dialog, int id) {
    HWND h = Box(dialog, id);
    return h && h != HWND_INVALID;
}
int Checked(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void Check(HWND dialog, int id, int on) { SendDlgItemMessage(dialog, id, BM_SETCHECK, on ? 1 : 0, 0); }

// Starts or stops one channel. The engine takes the 64-bit mask as two halves: bit 35 becomes low
// 0 and high 8. The range is checked first because a shift by 64 or more, or by a negative number,
// is undefined.
void Record(int bit, int start) {
    if (bit < 0 || bit >= kMaxChannels) return;
    const uint64_t mask = uint64_t{1} << bit;
    const auto low = static_cast<uint32_t>(mask);
    const auto high = static_cast<uint32_t>(mask >> 32);
    if (start)
        EngineStartManualRecord(GetCurLoginId(), low, high, 1);
    else
        EngineStopManualRecord(GetCurLoginId(), low, high, 1);
}

uint32_t IpMask() {
    uint32_t mask = 0;
    EngineGetIpChannelMask(&mask);
    return mask;
}

// The range test must stand before the shift. A userMask of 0, as left for a user index out of
// range, refuses every channel.
bool UserMay(int bit) { return bit >= 0 && bit < kMaxChannels && (g_manual.userMask >> bit) & 1; }

// The place of the k-th shown box (from 0) of a grid starting at top.
void BoxPlace(const CtrlInfo& state, int k, int top, int* x, int* y) {
    *x = GetGlobalDefine(4) + state.x + Indent() + (k % kRowLength) * Pitch();
    *y = top + (k / kRowLength) * Row();
}

// Boxes are packed without gaps: a user with rights to channels 1 and 3 only gets them at places 0
// and 1, while their ids still carry bits 0 and 2. Each box is created greyed and enabled only
// when the engine reports its channel as enabled.
void CreateAnalogBoxes(HWND dialog, const CtrlInfo& state) {
    int enabledCount = 0, checkedCount = 0;
    for (int n = 0; n < g_manual.analogCount; ++n) {
        if (!UserMay(n)) continue;
        int x, y;
        BoxPlace(state, g_manual.analogShown++, state.y, &x, &y);
        HWND box = CreateWindowEx("button", "", kCheckStyleDisabled, 0, IDC_MANUAL_CHANNEL + n, x, y,
                                  GetGlobalDefine(1), state.h, dialog, 0);
        if (box == HWND_INVALID || !box || EngineIsAnalogChannelEnabled(n + 1) == 0) continue;
        SendMessage(box, MSG_ENABLE, 1, 0);
        ++enabledCount;
        if ((g_manual.recording >> n) & 1) {
            Check(dialog, IDC_MANUAL_CHANNEL + n, 1);
            ++checkedCount;
        }
    }
    if (g_manual.analogShown == 0) {
        ShowWindow(Box(dialog, IDC_MANUAL_ALL_ANALOG), SW_HIDE);
        return;
    }
    const bool on = enabledCount > 0 || (EngineHasIpChannels() == 0 && g_manual.recording == 0);
    SendMessage(Box(dialog, IDC_MANUAL_ALL_ANALOG), MSG_ENABLE, on ? 1 : 0, 0);
    // Greyed boxes do not count: with 8 shown, 6 enabled and those 6 recording, the "all" box is
    // checked. Without the test for more than zero, 0 of 0 would check it too.
    if (on && enabledCount > 0 && checkedCount == enabledCount) Check(dialog, IDC_MANUAL_ALL_ANALOG, 1);
}

// Needs the final analogShown, so it runs after CreateAnalogBoxes: with analog boxes shown, the IP
// grid starts two rows lower, which leaves room for 16 boxes at 8 a row.
void CreateIpBoxes(HWND dialog, const CtrlInfo& state) {
    const int top = g_manual.analogShown > 0 ? state.y + 2 * Row() : state.y;
    const int g1 = GetGlobalDefine(1);
    // Created before it is known whether the group gets any box; it is hidden at the end if none
    // was added.
    CreateWindowEx("button", "", kCheckStyle, 0, IDC_MANUAL_ALL_IP, GetGlobalDefine(4) + state.x + Indent() - 2 * g1,
                   top, g1, state.h, dialog, 0);
    const uint32_t ip = IpMask();
    int checkedCount = 0;
    for (int p = 0; p < 32; ++p) {
        // With 16 analog channels, the third IP channel (p = 2) is bit 18 in the recording mask,
        // in the rights mask and in the control id.
        const int bit = g_manual.analogCount + p;
        if (!((ip >> p) & 1) || !UserMay(bit)) continue;
        int x, y;
        BoxPlace(state, g_manual.ipShown++, top, &x, &y);
        CreateWindowEx("button", "", kCheckStyle, 0, IDC_MANUAL_CHANNEL + bit, x, y, g1, state.h, dialog, 0);
        if ((g_manual.recording >> bit) & 1) {
            Check(dialog, IDC_MANUAL_CHANNEL + bit, 1);
            ++checkedCount;
        }
    }
    // The empty group has to be tested first, since 0 checked of 0 shown would otherwise count as
    // all checked.
    if (g_manual.ipShown == 0)
        ShowWindow(Box(dialog, IDC_MANUAL_ALL_IP), SW_HIDE);
    else if (checkedCount == g_manual.ipShown)
        Check(dialog, IDC_MANUAL_ALL_IP, 1);
}

void InitDialog(HWND dialog) {
    // The state outlives the dialog, so it is reset at each opening; otherwise the shown counts
    // would go on from the last one and push the boxes down the grid.
    g_manual = ManualState{};
    g_manual.recording = EngineGetManualRecordMask();
    RefreshUserConfig();
    DeviceAbility ability{};
    EngineGetAbility(&ability);
    g_manual.analogCount = GetDeviceAbility()->analogChanCount;
    const int user = GetCurUserIndex();
    // An index outside the rows leaves userMask at 0, and no channel box is created.
    if (user >= 0 && user < USER_COUNT) g_manual.userMask = GetUserConfig()->rows[user].chanMask[CHAN_RIGHT_LOCAL_RECORD];
    CreateOutputLayoutButton(dialog, "commons", "cancel_ok", IDCANCEL, 1);
    // The focus starts on the closing button, not on a box that starts or stops a recording.
    if (HWND close = Box(dialog, IDCANCEL); close && close != HWND_INVALID) SetFocusChild(close);
    const CtrlInfo* state = FindOutputRecord(kSection, "state_static");
    // Every position below derives from this record; without it the dialog has only its closing
    // button.
    if (!state) return;
    const int g1 = GetGlobalDefine(1);
    CreateWindowEx("button", "", kCheckStyleDisabled, 0, IDC_MANUAL_ALL_ANALOG,
                   GetGlobalDefine(4) + state->x + Indent() - 2 * g1, state->y, g1, state->h, dialog, 0);
    // When the engine reports IP channels, the analog boxes are left out: analogShown stays 0, the
    // next line hides their "all" box and the IP grid takes the first row.
    if (EngineHasIpChannels() == 0) CreateAnalogBoxes(dialog, *state);
    if (g_manual.analogShown == 0) ShowWindow(Box(dialog, IDC_MANUAL_ALL_ANALOG), SW_HIDE);
    CreateIpBoxes(dialog, *state);
}

// A negative y means the record's own y. A missing record or caption paints nothing.
void PaintCaption(HDC hdc, const char* section, const char* key, int dx, int y) {
    if (const CtrlInfo* info = FindOutputRecord(section, key); info && info->caption)
        TextOutLen(hdc, info->x + dx, y < 0 ? info->y : y, info->caption, -1);
}

// The channel numbers above a group's boxes, on the number row.
void PaintGroup(HDC hdc, HWND dialog, const CtrlInfo& state, int numberTop, int boxTop, int firstBit, int lastBit,
                int groupBase) {
    // Counts existing boxes only, in the same bit order in which they were created, so that each
    // number lands above its own box.
    int k = 0;
    for (int bit = firstBit; bit < lastBit; ++bit) {
        if (!Exists(dialog, IDC_MANUAL_CHANNEL + bit)) continue;
        int x, y;
        BoxPlace(state, k++, boxTop, &x, &y);
        char number[8];
        // Numbering restarts in each group: bit 18 with a group base of 16 is shown as 3.
        FormatTextCut(number, sizeof number, "%d", bit - groupBase + 1);
        // The distance of the box from the grid's top carries over to its number, so a second row
        // of boxes gets its own row of numbers.
        TextOutLen(hdc, x, numberTop + (y - boxTop), number, -1);
    }
}

void PaintDialog(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, static_cast<uint32_t>(SystemInfo.background));
    const CtrlInfo* state = FindOutputRecord(kSection, "state_static");
    const CtrlInfo* all = FindOutputRecord(kSection, "all_static");
    if (state && all) {
        const int numberY = all->y + GetGlobalDefine(29);
        // Must match the two rows by which CreateIpBoxes moves its grid down, or the IP numbers
        // and captions would miss their boxes.
        const int shift = g_manual.analogShown > 0 ? 2 * Row() : 0;
        if (g_manual.analogShown > 0) {
            PaintGroup(hdc, dialog, *state, numberY, state->y, 0, g_manual.analogCount, 0);
            PaintCaption(hdc, kSection, "state_static", 0, -1);
            PaintCaption(hdc, kSection, "channo_static", 0, -1);
            PaintCaption(hdc, kSection, "all_static", Indent(), numberY);
        }
        if (g_manual.ipShown > 0) {
            PaintGroup(hdc, dialog, *state, numberY + shift, state->y + shift, g_manual.analogCount,
                       g_manual.analogCount + 32, g_manual.analogCount);
            const CtrlInfo* ipState = FindMainRecord("searchrecord", "state_static");
            const CtrlInfo* ipCam = FindMainRecord("searchrecord", "ipcamera");
            if (ipState && ipState->caption) TextOutLen(hdc, state->x, state->y + shift, ipState->caption, -1);
            if (ipCam && ipCam->caption) TextOutLen(hdc, state->x, numberY + shift, ipCam->caption, -1);
            PaintCaption(hdc, kSection, "all_static", Indent(), numberY + shift);
        }
    }
    const CtrlInfo* hint = FindOutputRecord(kSection, "hint");
    FillBottomBand(dialog, hdc, hint ? hint->h : 0);
    EndPaint(dialog, hdc);
}

// The "all" box already has its new state when the command arrives, so that state is what each
// channel gets. Channels that are disabled, or that the user has no right to, are passed over, as
// when their boxes were enabled.
void AllAnalog(HWND dialog) {
    const int c = Checked(dialog, IDC_MANUAL_ALL_ANALOG);
    for (int n = 0; n < g_manual.analogCount; ++n) {
        if (EngineIsAnalogChannelEnabled(n + 1) == 0 || !UserMay(n)) continue;
        Record(n, c);
        Check(dialog, IDC_MANUAL_CHANNEL + n, c);
    }
}

void AllIp(HWND dialog) {
    // Comes before the box is read: when the check fails it has cleared the "all" box, and no
    // channel is touched.
    if (CheckManualRecordDisk(dialog, IDC_MANUAL_ALL_IP) != 0) return;
    const int c = Checked(dialog, IDC_MANUAL_ALL_IP);
    // The mask is asked for again, so the loop goes by the IP channels the engine has now, not
    // those at opening.
    const uint32_t ip = IpMask();
    for (int p = 0; p < 32; ++p) {
        const int bit = g_manual.analogCount + p;
        if (!((ip >> p) & 1) || !UserMay(bit)) continue;
        Record(bit, c);
        Check(dialog, IDC_MANUAL_CHANNEL + bit, c);
    }
}

// Stopping one channel also clears its group's "all" box, as not all are recording any more.
// Checking the last open box by hand does not set the "all" box.
void OneChannel(HWND dialog, int bit) {
    if (Checked(dialog, IDC_MANUAL_CHANNEL + bit)) {
        Record(bit, 1);
        return;
    }
    Record(bit, 0);
    Check(dialog, bit < g_manual.analogCount ? IDC_MANUAL_ALL_ANALOG : IDC_MANUAL_ALL_IP, 0);
}

void OnCommand(HWND dialog, int id) {
    // The channel ids form a run of 64, so they are matched as a range before the single ids; the
    // difference is the channel's bit.
    if (id >= IDC_MANUAL_CHANNEL && id < IDC_MANUAL_CHANNEL + kMaxChannels) {
        OneChannel(dialog, id - IDC_MANUAL_CHANNEL);
        return;
    }
    switch (id) {
    case IDCANCEL:
    case 4101: SendMessage(dialog, MSG_CLOSE, 0, 0); return;
    case IDC_MANUAL_ALL_ANALOG: AllAnalog(dialog); return;
    case IDC_MANUAL_ALL_IP: AllIp(dialog); return;
    default: return;
    }
}

}  // namespace

// Any result but 0 from FindUsableDisk counts as failure: the given box is unchecked, so that it
// does not show a recording that was not started, and the code is handed back for the caller to
// stop on.
int CheckManualRecordDisk(HWND dialog, int boxId) {
    const int r = FindUsableDisk();
    if (r != 0) Check(dialog, boxId, 0);
    return r;
}

int OpenManualRecordDialog(HWND owner) {
    // The menus check the right too; the dialog must not rely on its callers.
    if (CheckUserRight(owner, USER_RIGHT_LOCAL_RECORD, 0) != 0) return -1;
    return RunMenuScreen(owner, ManualRecordDialogProc, kSection, CurrentMenuInfo(), SCREEN_EXSTYLE);
}

// Initialisation goes on to DefaultDialogProc after the boxes are made; painting, commands,
// closing and destruction are finished here and return 0.
LRESULT ManualRecordDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: PaintDialog(dialog); return 0;
    case MSG_COMMAND: OnCommand(dialog, static_cast<int>(wParam & 0xFFFF)); return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
