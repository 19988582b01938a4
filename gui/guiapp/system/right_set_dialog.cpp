// The rights dialog and the channel chooser (see right_set_dialog.h).
#include "right_set_dialog.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "caption_format.h"
#include "channel_grid.h"
#include "control.h"
#include "control_propsheet.h"
#include "gdi.h"
#include "text.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "model_checks.h"
#include "screen_dialog.h"
#include "screen_sheet.h"
#include "shared_screen_state.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "user_table.h"
#include "window.h"

// Edits one account's rights in its cached user row. A property sheet holds two tick-box pages
// driven by RightsPage tables and a page of buttons for the channel-bound rights; a button records
// its kind with SetChanRightKind and opens the chooser, which reads that kind back to pick the
// mask. Ticks reach row->rights on apply, OK and page change, while g_savedRights keeps the last
// applied word for Cancel on a rights page. Channel masks go into the row when the chooser is
// accepted and are outside that undo.
constexpr char kSection[] = "rightset";

namespace {

constexpr uint32_t kSheetStyle = 0x08000002;
constexpr uint32_t kBoxStyle = 0x48000003;
constexpr int kSheetQuery = 298;

// A box's control id is its page's firstId plus its index in the table, so the order of a table
// fixes the ids. A box left out leaves a gap and the later ids stay the same.
struct RightBox {
    const char* key;
    uint32_t bit;
    bool camera;  // left out on URL-camera models
};
// The camera box has to stay at index 2 here and in kRemoteBoxes, because RowY moves up the rows
// with an index above 2.
constexpr RightBox kLocalBoxes[] = {{"localreadlog", USER_RIGHT_LOCAL_READLOG, false},
                                    {"localsetparam", USER_RIGHT_LOCAL_SETPARAM, false},
                                    {"localcamera", USER_RIGHT_LOCAL_CAMERA, true},
                                    {"localadvance", USER_RIGHT_LOCAL_ADVANCE, false},
                                    {"localshutdown", USER_RIGHT_LOCAL_SHUTDOWN, false}};
constexpr RightBox kRemoteBoxes[] = {{"remotereadlog", USER_RIGHT_REMOTE_READLOG, false},
                                     {"remotesetparam", USER_RIGHT_REMOTE_SETPARAM, false},
                                     {"remotecamera", USER_RIGHT_REMOTE_CAMERA, true},
                                     {"remote232", USER_RIGHT_REMOTE_SERIAL, false},
                                     {"remoteout", USER_RIGHT_REMOTE_OUT, false},
                                     {"communication", USER_RIGHT_REMOTE_COMM, false},
                                     {"remotealarm", USER_RIGHT_REMOTE_ALARM, false},
                                     {"remoteadvance", USER_RIGHT_REMOTE_ADVANCE, false},
                                     {"remoteshutdown", USER_RIGHT_REMOTE_SHUTDOWN, false}};
// The channel page's buttons by kind, and the right bit of each kind.
constexpr const char* kKindKeys[CHAN_RIGHT_KIND_COUNT] = {
    "remoteprevchannel",  "localrecordchannel", "remoterecordchannel",  "localplaychannel",
    "remoteplaychannel",  "localptzctrlchannel", "remoteptzctrlchannel", "localbackupchannel"};
// Runs parallel to kKindKeys. The index is also the chanMask index and the button's offset from
// IDC_RIGHTS_CHANNEL_FIRST, so a reordering has to be made in all of them together.
constexpr uint32_t kKindBits[CHAN_RIGHT_KIND_COUNT] = {
    USER_RIGHT_REMOTE_PREVIEW, USER_RIGHT_LOCAL_RECORD, USER_RIGHT_REMOTE_RECORD, USER_RIGHT_LOCAL_PLAYBACK,
    USER_RIGHT_REMOTE_PLAYBACK, USER_RIGHT_LOCAL_PTZ,   USER_RIGHT_REMOTE_PTZ,    USER_RIGHT_LOCAL_BACKUP};

struct RightsPage {
    std::span<const RightBox> boxes;
    int firstId;
    const char* pitchFrom;  // the row pitch: y of pitchTo minus y of pitchFrom
    const char* pitchTo;
};
constexpr RightsPage kLocalPage{kLocalBoxes, IDC_RIGHTS_LOCAL_FIRST, "localreadlog", "localsetparam"};
// The remote page measures its row pitch on two rows of the local page.
constexpr RightsPage kRemotePage{kRemoteBoxes, IDC_RIGHTS_REMOTE_FIRST, "localsetparam", "localcamera"};

// The rights word as the dialog found it or as last applied. It covers row->rights only, not the
// channel masks.
uint32_t g_savedRights = 0;
// Used both to place the boxes and to paint their captions; 0 unless the model is a URL camera.
int g_rowShift = 0;

// A handle can be missing in two ways, null or HWND_INVALID, and both count as absent.
bool Exists(HWND h) { return h && h != HWND_INVALID; }

// Looks the row up afresh on each call. The result may be null, and each caller tests it.
UserRow* EditedRow() {
    int row = -1;
    GetEditUser(&row);
    return UserRowAt(row);
}

// Relies on the page's additional data holding the dialog's handle; MSG_CLOSE is sent there and
// not to the page.
HWND DialogOf(HWND page) { return reinterpret_cast<HWND>(GetWindowAdditionalData(page)); }

int RowShift(const RightsPage& p) {
    if (!IsUrlCameraModel()) return 0;
    const CtrlInfo* from = FindMainRecord(kSection, p.pitchFrom);
    const CtrlInfo* to = FindMainRecord(kSection, p.pitchTo);
    return from && to ? to->y - from->y : 0;
}

// The y of box i: rows after a hidden camera row move up one pitch.
int RowY(const RightsPage& p, size_t i, const CtrlInfo& r) {
    // With a pitch of 40, the box at index 3 with a record y of 200 lands at 160, closing the gap
    // the camera row leaves.
    const bool afterCamera = IsUrlCameraModel() && i > 2;
    return r.y - (afterCamera ? g_rowShift : 0);
}

bool BoxShown(const RightBox& b) { return !(b.camera && IsUrlCameraModel()); }

void InitRightsPage(HWND page, const RightsPage& p) {
    // Has to come before the loop, since RowY reads g_rowShift.
    g_rowShift = RowShift(p);
    CreateLayoutButton(page, "commons", "ok", IDC_RIGHTS_OK, 1);
    CreateLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    const UserRow* row = EditedRow();
    const int boxW = GetGlobalDefine(1);
    for (size_t i = 0; i < p.boxes.size(); ++i) {
        const CtrlInfo* r = FindMainRecord(kSection, p.boxes[i].key);
        if (!r || !BoxShown(p.boxes[i])) continue;
        // The box sits directly left of the record's x, where PaintRightsPage starts the caption:
        // with x 300 and boxW 30 it covers 270 to 300.
        HWND box = CreateWindowEx("button", "", kBoxStyle, 0, p.firstId + static_cast<int>(i), r->x - boxW,
                                  RowY(p, i, *r), boxW, r->h, page, 0);
        if (Exists(box) && row && (row->rights & p.boxes[i].bit)) SendMessage(box, BM_SETCHECK, 1, 0);
    }
    CreateLayoutButton(page, "commons", "apply", IDC_RIGHTS_APPLY, 0);
}

// Changes only the bits of boxes that are shown and exist. The bits of the other page and of a
// hidden camera box keep their value: a word of 0x5 with the box for 0x4 unticked becomes 0x1.
int StoreRights(HWND page, const RightsPage& p) {
    UserRow* row = EditedRow();
    if (!row) return 0;
    for (size_t i = 0; i < p.boxes.size(); ++i) {
        if (!BoxShown(p.boxes[i])) continue;
        HWND box = GetDlgItem(page, p.firstId + static_cast<int>(i));
        if (!Exists(box)) continue;
        if (SendMessage(box, BM_GETCHECK, 0, 0) == 1) row->rights |= p.boxes[i].bit;
        else row->rights &= ~p.boxes[i].bit;
    }
    return 0;
}

// The captions are painted text, not controls, so the loop has to apply the same BoxShown and RowY
// rules as InitRightsPage or they would part from their boxes.
void PaintRightsPage(HWND page, const RightsPage& p) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    for (size_t i = 0; i < p.boxes.size(); ++i) {
        const CtrlInfo* r = FindMainRecord(kSection, p.boxes[i].key);
        if (r && r->caption && BoxShown(p.boxes[i])) TextOutLen(hdc, r->x, RowY(p, i, *r), r->caption, -1);
    }
    FillBottomBand(page, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(page, hdc);
}

void EnableApply(HWND page, int on) {
    HWND apply = GetDlgItem(page, IDC_RIGHTS_APPLY);
    if (Exists(apply)) SendMessage(apply, MSG_ENABLE, on ? 1 : 0, 0);
}

// Apply: the ticks into the row, which Cancel then keeps. 0.
int ApplyRights(HWND page, const RightsPage& p) {
    StoreRights(page, p);
    // From here on Cancel goes back to this word and no longer to the one from the opening.
    if (const UserRow* row = EditedRow()) g_savedRights = row->rights;
    EnableApply(page, 0);
    return 0;
}

void RightsCommand(HWND page, const RightsPage& p, int id) {
    UserRow* row = EditedRow();
    // When this returns true, nothing is stored and the dialog stays open.
    if (SheetRefusesOk(page, id)) return;
    if (id == IDC_RIGHTS_APPLY || id == IDC_RIGHTS_OK) {
        ApplyRights(page, p);
        if (id == IDC_RIGHTS_OK) SendMessage(DialogOf(page), MSG_CLOSE, 0, 0);
    } else if (id == IDCANCEL) {
        if (row) row->rights = g_savedRights;  // every page's ticks since the last apply
        SendMessage(DialogOf(page), MSG_CLOSE, 0, 0);
    } else if (id >= p.firstId && id < p.firstId + static_cast<int>(p.boxes.size())) {
        EnableApply(page, 1);
    }
}

LRESULT RightsPageProc(const RightsPage& p, SheetPageChecks checks, HWND page, int message, WPARAM wParam,
                       LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitRightsPage(page, p); return 0;
    case MSG_PAINT: PaintRightsPage(page, p); return 0;
    case MSG_COMMAND: RightsCommand(page, p, static_cast<int>(wParam & 0xFFFF)); return 0;
    case kSheetQuery: return 1;
    case MSG_SHEETCMD: return AnswerSheetCommand(page, wParam, checks);
    default: return DefaultPageProc(page, message, wParam, lParam);
    }
}

// ---- Channel page ---------------------------------------------------------------

void CreateKindButton(HWND page, int kind, int extra, const char* caption) {
    const CtrlInfo* r = FindMainRecord(kSection, kKindKeys[kind]);
    if (!r) return;
    CreateWindowEx("button", caption, 0x48020000, 0, IDC_RIGHTS_CHANNEL_FIRST + kind, r->x + r->w + extra, r->y,
                   GetGlobalDefine(0) - extra / 4, r->h, page, 0);
}

void InitChannelPage(HWND page) {
    int extra = 0;
    // One shared value, the largest overflow of all the captions, keeps the buttons in a column
    // when the records are aligned. It starts at 0, so it never pulls them left.
    for (const char* key : kKindKeys) extra = std::max(extra, GetCtrlTextOverflow(FindMainRecord(kSection, key), 4));
    SetChanRightKind(0);
    const CtrlInfo* set = FindMainRecord("pictureset", "set");
    const char* caption = set && set->caption ? set->caption : "";
    CreateKindButton(page, CHAN_RIGHT_LOCAL_BACKUP, extra, caption);
    CreateLayoutButton(page, "commons", "cancel_ok", IDCANCEL, 1);
    // Makes the kinds below CHAN_RIGHT_LOCAL_BACKUP, whose button was made above. A kind numbered
    // after it would get no button.
    for (int k = 0; k < CHAN_RIGHT_LOCAL_BACKUP; ++k) CreateKindButton(page, k, extra, caption);
}

void PaintChannelPage(HWND page) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    for (const char* key : kKindKeys) DrawRecordCaption(hdc, kSection, key);
    FillBottomBand(page, hdc, OutputRecordHeight("netset", "hint"));
    EndPaint(page, hdc);
}

// ---- Chooser ----------------------------------------------------------------------

int ChooserAnalogCount() {
    DeviceAbility a{};
    EngineGetAbility(&a);
    return std::min<int>(a.analogChanCount, USER_MASK_CHANNELS);
}

void InitChooser(HWND dialog) {
    const UserRow* row = EditedRow();
    const int kind = GetChanRightKind();
    // Without a row or with a kind out of range the mask is 0 and no box starts ticked.
    const uint64_t mask = row && kind >= 0 && kind < CHAN_RIGHT_KIND_COUNT ? row->chanMask[kind] : 0;
    const auto lo = static_cast<uint32_t>(mask);
    // The box helpers take the mask in two halves: bit 32 of the mask is bit 0 of hi.
    const auto hi = static_cast<uint32_t>(mask >> 32);
    CreateLayoutButton(dialog, "commons", "ok", IDC_RIGHTS_OK, 1);
    CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    if (EngineHasIpChannels()) {
        CreateIpChanCheckBoxes(dialog, ~0u, ~0u);
        SetIpChanCheckBoxes(dialog, lo, hi);
    } else {
        CreateChanCheckBoxes(dialog, ~0u, ~0u);
        SetChanCheckBoxes(dialog, lo, hi, 0);
    }
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (Exists(cancel)) SetFocusChild(cancel);
}

void SetBox(HWND dialog, int id, int state) {
    HWND box = GetDlgItem(dialog, id);
    if (Exists(box)) SendMessage(box, BM_SETCHECK, state, 0);
}

// Gives -1 for a missing box, so that it can be told from an unticked one, which gives 0.
int BoxState(HWND dialog, int id) {
    HWND box = GetDlgItem(dialog, id);
    return Exists(box) ? static_cast<int>(SendMessage(box, BM_GETCHECK, 0, 0)) : -1;
}

void ChooserCommand(HWND dialog, int id) {
    const int analog = ChooserAnalogCount();
    if (id == IDC_CHAN_ALL_ANALOG) {
        // The "all" box already has its new state when the command arrives, and that state is
        // copied to its group.
        const int state = BoxState(dialog, id);
        for (int i = 0; i < analog; ++i) SetBox(dialog, IDC_CHAN_BOX_FIRST + i, state);
    } else if (id == IDC_CHAN_ALL_IP) {
        const int state = BoxState(dialog, id);
        // IP boxes follow the analog ones: with 16 analog channels they use offsets 16 to 47. With
        // 40 the loop ends after 24, at the last mask bit.
        for (int i = 0; i < 32 && analog + i < USER_MASK_CHANNELS; ++i) SetBox(dialog, IDC_CHAN_BOX_FIRST + analog + i, state);
    } else if (id >= IDC_CHAN_BOX_FIRST && id < IDC_CHAN_BOX_FIRST + USER_MASK_CHANNELS) {
        // Any box unticked unticks its group's "all" box.
        if (BoxState(dialog, id) == 0) SetBox(dialog, id - IDC_CHAN_BOX_FIRST < analog ? IDC_CHAN_ALL_ANALOG : IDC_CHAN_ALL_IP, 0);
    } else if (id == IDC_RIGHTS_OK) {
        // On a refusal the chooser stays open and the row is unchanged.
        if (CheckUserRight(dialog, USER_RIGHT_LOCAL_CAMERA, 0) != 0) return;
        SaveChanRightSelection(dialog);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    } else if (id == IDCANCEL) {
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    }
}

void PaintChooser(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    if (EngineHasIpChannels()) DrawIpChanCheckBoxLabels(hdc, ~0u, ~0u);
    else DrawChanCheckBoxLabels(hdc, ~0u, ~0u);
    FillBottomBand(dialog, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(dialog, hdc);
}

// Compares the whole word, so a combination of several right bits gives -1 just like an unknown
// one.
int KindOfBit(uint32_t bit) {
    for (int k = 0; k < CHAN_RIGHT_KIND_COUNT; ++k)
        if (kKindBits[k] == bit) return k;
    return -1;
}

// Indexed by sheet page number, so the order has to match the first two entries of kSheetPages.
constexpr RightsPage kPages[] = {kLocalPage, kRemotePage};

}  // namespace

int StoreLocalRights(HWND page) { return StoreRights(page, kLocalPage); }
int StoreRemoteRights(HWND page) { return StoreRights(page, kRemotePage); }

int StoreChanRightMask(HWND dialog, uint32_t rightBit) {
    UserRow* row = EditedRow();
    const int kind = KindOfBit(rightBit);
    if (!row || kind < 0) return -1;
    // Starts with every bit set, and the loops only clear. A channel they skip therefore ends up
    // allowed, whatever the row held before.
    uint64_t mask = ~uint64_t{0};
    const int analog = ChooserAnalogCount();
    // With 4 analog channels and only the first and third ticked, bits 1 and 3 are cleared and the
    // low four bits read 0101. A missing box gives -1 and is cleared like an unticked one.
    for (int i = 0; i < analog; ++i)
        if (BoxState(dialog, IDC_CHAN_BOX_FIRST + i) != 1) mask &= ~(uint64_t{1} << i);
    uint32_t ipMask = 0;
    EngineGetIpChannelMask(&ipMask);
    const bool ptz = rightBit == USER_RIGHT_LOCAL_PTZ || rightBit == USER_RIGHT_REMOTE_PTZ;
    // Channels past bit 63 have no bit; offline IP channels keep their PTZ bits.
    for (int i = 0; i < 32 && analog + i < USER_MASK_CHANNELS; ++i) {
        // Bit i stands for IP channel i + 1. With 16 analog channels, i = 2 is IP channel 3, with
        // its box at offset 18 and its right in bit 18.
        if (!((ipMask >> i) & 1)) continue;
        if (ptz && !EngineIsIpChannelOnline(i + 1)) continue;
        if (BoxState(dialog, IDC_CHAN_BOX_FIRST + analog + i) != 1) mask &= ~(uint64_t{1} << (analog + i));
    }
    // Replaces the whole mask of this kind. The step below then adds the backup bits to playback:
    // playback 0001 with backup 0110 becomes 0111, so playback unticked on a channel that still
    // has backup comes back.
    row->chanMask[kind] = mask;
    // Local playback always covers local backup.
    if (kind == CHAN_RIGHT_LOCAL_PLAYBACK || kind == CHAN_RIGHT_LOCAL_BACKUP)
        row->chanMask[CHAN_RIGHT_LOCAL_PLAYBACK] |= row->chanMask[CHAN_RIGHT_LOCAL_BACKUP];
    return 0;
}

// The range test guards the kKindBits lookup; StoreChanRightMask then turns the bit back into the
// same kind.
int SaveChanRightSelection(HWND dialog) {
    const int kind = GetChanRightKind();
    if (kind < 0 || kind >= CHAN_RIGHT_KIND_COUNT) return -1;
    return StoreChanRightMask(dialog, kKindBits[kind]);
}

LRESULT LocalRightsPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    // The lambda captures nothing, so it names its page's table itself. It lets the sheet's own
    // command apply the ticks the same way as the Apply button.
    constexpr SheetPageChecks kChecks{nullptr, [](HWND p) { return ApplyRights(p, kLocalPage); }};
    return RightsPageProc(kLocalPage, kChecks, page, message, wParam, lParam);
}
LRESULT RemoteRightsPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    constexpr SheetPageChecks kChecks{nullptr, [](HWND p) { return ApplyRights(p, kRemotePage); }};
    return RightsPageProc(kRemotePage, kChecks, page, message, wParam, lParam);
}

LRESULT ChannelRightsPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitChannelPage(page); return 0;
    case MSG_PAINT: PaintChannelPage(page); return 0;
    case MSG_COMMAND: {
        const int id = static_cast<int>(wParam & 0xFFFF);
        if (id == IDCANCEL) {
            // Only closes. Unlike Cancel on the rights pages it does not put g_savedRights back,
            // so ticks already stored by a page change stay in the row.
            SendMessage(DialogOf(page), MSG_CLOSE, 0, 0);
        } else if (id >= IDC_RIGHTS_CHANNEL_FIRST && id < static_cast<int>(IDC_RIGHTS_CHANNEL_FIRST) + static_cast<int>(CHAN_RIGHT_KIND_COUNT)) {
            // Has to precede the opening: the chooser's title, its first ticks and its saving all
            // read this kind.
            SetChanRightKind(id - IDC_RIGHTS_CHANNEL_FIRST);
            OpenChanRightDialog(page);
        }
        return 0;
    }
    case kSheetQuery: return 1;
    // There is nothing to apply here, since the chooser writes its masks itself.
    case MSG_SHEETCMD: return 0;
    default: return DefaultPageProc(page, message, wParam, lParam);
    }
}

LRESULT RightSetDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: {
        // Taken before the sheet exists, so no page can have changed the row yet.
        if (const UserRow* row = EditedRow()) g_savedRights = row->rights;
        g_rowShift = 0;
        static constexpr SheetPage kSheetPages[] = {
            {"local", LocalRightsPageProc}, {"remote", RemoteRightsPageProc}, {"channel", ChannelRightsPageProc}};
        HWND sheet = CreateScreenSheet(dialog, IDC_RIGHTS_SHEET, kSheetStyle, kSection, kSheetPages, 0);
        // Hides the channel page, index 2, when there is no usable channel.
        if (Exists(sheet) && HasUsableChannel(8) == 0) SendMessage(sheet, PSM_SHOWPAGE, 2, 0);
        break;
    }
    case MSG_COMMAND: {
        const int id = static_cast<int>(wParam & 0xFFFF);
        const int code = static_cast<int>((wParam >> 16) & 0xFFFF);
        if (id == IDC_RIGHTS_SHEET && code == PSN_PAGECHANGED) {
            // The ticks of both pages reach the row whichever page shows.
            HWND sheet = GetDlgItem(dialog, IDC_RIGHTS_SHEET);
            // OK on a page stores only that page's boxes, so the other page's ticks must have
            // reached the row by now. g_savedRights is left alone, which lets Cancel still undo
            // them.
            for (int i = 0; i < 2; ++i) {
                auto page = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, i, 0));
                if (Exists(page)) StoreRights(page, kPages[i]);
            }
            return 0;
        }
        if (id == IDC_RIGHTS_OK || id == IDCANCEL) {
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        break;
    }
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

LRESULT ChanRightDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitChooser(dialog); break;
    case MSG_PAINT: PaintChooser(dialog); return 0;
    case MSG_COMMAND: ChooserCommand(dialog, static_cast<int>(wParam & 0xFFFF)); return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenRightSetDialog(HWND owner) {
    if (!EditedRow()) return -1;
    return RunMenuScreen(owner, RightSetDialogProc, kSection, SystemInfo, SCREEN_EXSTYLE_FRAMED);
}

int OpenChanRightDialog(HWND owner) {
    if (!EditedRow()) return -1;
    const int kind = GetChanRightKind();
    static char title[128];
    // The buffer is static and would otherwise show the previous title when the kind has no
    // caption.
    title[0] = '\0';
    // The title names the right in the language's own order ("Channels:
    // Local backup"): two captions set side by side read wrongly in most.
    const CtrlInfo* a = kind >= 0 && kind < CHAN_RIGHT_KIND_COUNT ? FindMainRecord(kSection, kKindKeys[kind]) : nullptr;
    if (a && a->caption) FormatLayoutCaption(title, sizeof title, kSection, "chantitle", a->caption);
    return RunScreenDialog(owner, ChanRightDialogProc,
                           {SystemInfo.win_width, SystemInfo.win_height, title, SCREEN_EXSTYLE_FRAMED});
}
