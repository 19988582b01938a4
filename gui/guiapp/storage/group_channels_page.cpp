// The disk manager's group page: which channels record to an HDD group
// (see disk_manager.h).
#include <algorithm>
#include <cstdint>

#include "channel_grid.h"
#include "control.h"
#include "disk_manager.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "record_page.h"
#include "screen_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Edits which channels record to an HDD group: a check box per channel stands for one bit of a
// 64-bit mask, analog channels from bit 0 and IP channels right behind the analog count. Choosing
// a group ticks the boxes from the engine's mask, and OK or Apply builds a mask from the boxes and
// writes it back if it differs. The ticks are the only record of pending edits, so choosing
// another group reloads them without storing. RefreshGroupPage reloads an open page from outside,
// finding it through the window that InitPage registers.
constexpr char kSection[] = "diskmanager";

namespace {

constexpr uint32_t kComboStyle = 0x4800000b;
constexpr int kOk = 4101;
constexpr int kApply = 4185;
constexpr int kGroupCount = 16;
constexpr int kMaxChannelBits = 64;

int AnalogCount() { return GetDeviceAbility()->analogChanCount; }

uint32_t IpMask() {
    uint32_t mask = 0;
    EngineGetIpChannelMask(&mask);
    return mask;
}

uint64_t GroupChannels(int group) {
    uint64_t mask = 0;
    EngineGetHddGroupChannels(group, &mask);
    return mask;
}

// FillGroupBox adds and selects entries with the group number as index, so the value read here is
// taken as the group number, not as a position in the list.
int ChosenGroup(HWND page) {
    return static_cast<int>(SendDlgItemMessage(page, IDC_GROUP_BOX, CB_GETCURINDEX, 0, 0));
}

void Check(HWND page, int id, bool on) { SendDlgItemMessage(page, id, BM_SETCHECK, on ? 1 : 0, 0); }
bool Checked(HWND page, int id) { return SendDlgItemMessage(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// IP channel n sits at bit analog + n - 1: with 16 analog channels, IP channel 3 is bit 18 and box
// ChanBoxId(19). The bounds at kMaxChannelBits keep each shift below the mask's width. Disabled
// channels are skipped and do not count against the "all" box, which ends up ticked when no
// channel of its kind is present.
void LoadGroupChannels(HWND page, int group) {
    const uint64_t mask = GroupChannels(group);
    const int analog = AnalogCount();
    bool allAnalog = true;
    for (int i = 1; i <= analog && i <= kMaxChannelBits; ++i) {
        if (EngineIsAnalogChannelEnabled(i) == 0) continue;
        const bool on = (mask >> (i - 1)) & 1;
        Check(page, ChanBoxId(i), on);
        allAnalog = allAnalog && on;
    }
    Check(page, IDC_CHAN_ALL_ANALOG, allAnalog);
    const uint32_t ip = IpMask();
    bool allIp = true;
    for (int n = 1; n <= 32 && analog + n <= kMaxChannelBits; ++n) {
        if (!((ip >> (n - 1)) & 1)) continue;
        const bool on = (mask >> (analog + n - 1)) & 1;
        Check(page, ChanBoxId(analog + n), on);
        allIp = allIp && on;
    }
    Check(page, IDC_CHAN_ALL_IP, allIp);
}

void FillGroupBox(HWND page) {
    HWND box = GetDlgItem(page, IDC_GROUP_BOX);
    if (!box || box == HWND_INVALID) return;
    uint32_t groups = 0;
    EngineGetHddGroupMask(&groups);
    int first = -1;
    for (int n = 1; n <= kGroupCount; ++n) {
        // Here bit n means group n, without the minus one of the channel masks: 0x0A gives groups
        // 1 and 3, and group 1 is selected.
        if (!((groups >> n) & 1)) continue;
        char text[8];
        FormatTextCut(text, sizeof text, "%d", n);
        SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(text));
        if (first < 0) first = n;
    }
    if (first < 0) return;
    SendMessage(box, CB_SETCURINDEX, static_cast<WPARAM>(first), 0);
    LoadGroupChannels(page, first);
}

// InitPage and PaintPage both take their masks from here, so that the boxes and their labels cover
// the same channels.
void GridMasks(uint32_t* lo, uint32_t* hi) {
    *lo = 0xFFFFFFFF;
    *hi = 0xFFFFFFFF;
}

void InitPage(HWND page) {
    SetGroupPage(page);
    CreateOutputLayoutButton(page, "commons", "ok", kOk, 1);
    CreateOutputLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    uint32_t lo, hi;
    GridMasks(&lo, &hi);
    if (EngineHasIpChannels())
        CreateIpChanCheckBoxes(page, lo, hi);
    else
        CreateChanCheckBoxes(page, lo, hi);
    if (const CtrlInfo* r = FindOutputRecord(kSection, "belong"))
        CreateWindowEx("combobox", "", kComboStyle, 0, IDC_GROUP_BOX, r->x + r->w, r->y, GetGlobalDefine(0), r->h,
                       page, 0);
    // Must follow the creation of the check boxes and the group box, because it fills the one and
    // ticks the others.
    FillGroupBox(page);
    CreateOutputLayoutButton(page, "commons", "apply", kApply, 0);
}

void PaintPage(HWND page) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    uint32_t lo, hi;
    GridMasks(&lo, &hi);
    if (EngineHasIpChannels())
        DrawIpChanCheckBoxLabels(hdc, lo, hi);
    else
        DrawChanCheckBoxLabels(hdc, lo, hi);
    DrawRecordCaption(hdc, kSection, "belong");
    FillBottomBand(page, hdc, OutputRecordHeight("commons", "hint"));
    EndPaint(page, hdc);
}

// Stores the chosen group's channels when they changed: 0, -12 without a
// disk.
int StoreGroupChannels(HWND page) {
    if (GetDiskCount() < 1) return -12;
    const int group = ChosenGroup(page);
    const int bits = std::min(AnalogCount() + 32, kMaxChannelBits);
    uint64_t mask = 0;
    // Loading goes through ChanBoxId, so bit k matches only as long as ChanBoxId(k + 1) is
    // IDC_CHAN_BOX_FIRST + k.
    for (int k = 0; k < bits; ++k)
        if (Checked(page, IDC_CHAN_BOX_FIRST + k)) mask |= uint64_t{1} << k;
    if (mask == GroupChannels(group)) return 0;
    // The engine takes the mask as two halves, low word first: bit 33 travels as bit 1 of the high
    // word.
    EngineSetHddGroupChannels(GetCurLoginId(), group, static_cast<uint32_t>(mask), static_cast<uint32_t>(mask >> 32),
                              1);
    EngineSaveParams();
    return 0;
}

void AllBoxes(HWND page, bool analog) {
    const bool on = Checked(page, analog ? IDC_CHAN_ALL_ANALOG : IDC_CHAN_ALL_IP);
    const int count = AnalogCount();
    if (analog) {
        for (int i = 1; i <= count && i <= kMaxChannelBits; ++i) Check(page, ChanBoxId(i), on);
        return;
    }
    const uint32_t ip = IpMask();
    for (int n = 1; n <= 32 && count + n <= kMaxChannelBits; ++n)
        if ((ip >> (n - 1)) & 1) Check(page, ChanBoxId(count + n), on);
}

void OnCommand(HWND page, int id, int code) {
    if (id >= IDC_CHAN_BOX_FIRST && id < IDC_CHAN_BOX_FIRST + kMaxChannelBits) {
        // Unticking one channel also clears the "all" box of its kind; ticking the last missing
        // channel does not set it again.
        if (!Checked(page, id))
            Check(page, id - IDC_CHAN_BOX_FIRST < AnalogCount() ? IDC_CHAN_ALL_ANALOG : IDC_CHAN_ALL_IP, false);
        SendDlgItemMessage(page, kApply, MSG_ENABLE, 1, 0);
        return;
    }
    switch (id) {
    case IDC_GROUP_BOX:
        if (code == CBN_SELCHANGE) {
            LoadGroupChannels(page, ChosenGroup(page));
            SendDlgItemMessage(page, kApply, MSG_ENABLE, 1, 0);
        }
        return;
    case IDC_CHAN_ALL_ANALOG:
    case IDC_CHAN_ALL_IP:
        AllBoxes(page, id == IDC_CHAN_ALL_ANALOG);
        SendDlgItemMessage(page, kApply, MSG_ENABLE, 1, 0);
        return;
    case kApply:
    case kOk:
        // Without the right nothing is stored and the page stays open with its ticks.
        if (CheckUserRight(page, USER_RIGHT_LOCAL_ADVANCE, 0) != 0) return;
        StoreGroupChannels(page);
        if (id == kOk)
            CloseRecordSheet(page);
        else
            SendDlgItemMessage(page, kApply, MSG_ENABLE, 0, 0);
        return;
    case IDCANCEL: CloseRecordSheet(page); return;
    default: return;
    }
}

void ForgetPage(HWND page) {
    // Clears the registration only if it is still this page's, so a page registered later stays
    // known.
    if (GetGroupPage() == page) SetGroupPage(HWND_INVALID);
}

}  // namespace

void RefreshGroupPage() {
    HWND page = GetGroupPage();
    if (!page || page == HWND_INVALID || !IsWindow(page)) return;
    SendDlgItemMessage(page, IDC_GROUP_BOX, CB_RESETCONTENT, 0, 0);
    // Every box is cleared first because FillGroupBox ticks nothing when no group exists, and
    // LoadGroupChannels passes over disabled channels; old ticks would otherwise remain. Pending
    // edits are dropped and the first group is selected again.
    for (int k = 0; k < kMaxChannelBits; ++k) Check(page, IDC_CHAN_BOX_FIRST + k, false);
    Check(page, IDC_CHAN_ALL_ANALOG, false);
    Check(page, IDC_CHAN_ALL_IP, false);
    SendDlgItemMessage(page, kApply, MSG_ENABLE, 0, 0);
    FillGroupBox(page);
}

LRESULT GroupChannelsPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    static constexpr RecordPageOps kOps = {InitPage, PaintPage, OnCommand, ForgetPage, {}};
    return DispatchRecordPage(kOps, page, message, wParam, lParam);
}
