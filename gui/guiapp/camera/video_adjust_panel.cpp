// The image adjust panel (see video_adjust_panel.h).
#include "video_adjust_panel.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "control.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "output_state.h"
#include "picture_set_state.h"
#include "screen_dialog.h"
#include "screen_return.h"
#include "window.h"

// Runs a modal panel whose sliders write level bytes into a picture record and send them to the
// engine at once. Opening it runs InitPanel, which picks the record to edit, takes a backup of the
// stored one and builds the controls; after that Command routes each notice to a handler. All
// handlers share g_adjust, so TakeTarget has to run before any of them. OK leaves the edited bytes
// in the target record, Exit copies the backup bytes over them, and both end in Close, which sends
// the backup values to the live video and brings the other screens back or closes them.
constexpr char kSection[] = "videoturn";

namespace {

constexpr int kIdOk = 4101;
constexpr uint32_t kPanelStyle = 0x08400000;
constexpr uint32_t kButtonStyle = 0x48020000;
constexpr uint32_t kSliderStyle = 0x08000001;
constexpr uint32_t kSliderExStyle = 0x20;

// Ascending byte values indexed by slider position, so position 5 stores 128. A stored byte that
// is not in this table has no position.
constexpr int kLevels[VIDEO_ADJUST_LEVELS] = {0, 25, 50, 75, 100, 128, 160, 192, 224, 255};

// Record bytes 40.. of the picture record: brightness, contrast, hue,
// saturation (the engine takes saturation before hue).
enum { kBrightness = 0, kContrast = 1, kHue = 2, kSaturation = 3, kImageBytes = 4 };

// Ties a control id to its caption key and to its offset within the image bytes. The offset is
// kept apart from the table order because the two differ: saturation is entry 2 here but byte 3 in
// the record.
struct Slider {
    int id;
    const char* key;
    int byte;
};
// The index in this table also indexes AdjustState::ownMoves, so adding a slider means enlarging
// that array too.
constexpr Slider kSliders[] = {
    {IDC_ADJUST_BRIGHTNESS, "brightness", kBrightness},
    {IDC_ADJUST_CONTRAST, "contrast", kContrast},
    {IDC_ADJUST_SATURATION, "saturation", kSaturation},
    {IDC_ADJUST_HUE, "chroma", kHue},
};

// State of the open panel. A null target means closed, and Command relies on that to drop late
// notices.
struct AdjustState {
    PictureConfig* target = nullptr;
    int channel = 1;
    // The stored record as it was when the panel opened. Exit restores the target from it, and
    // Close sends it to the live video.
    PictureConfig backup{};
    PictureConfig own{};  // the target when none was handed over
    // Moves the panel made itself: their change notices arrive later
    // through the queue and must not count as the user's.
    std::array<int, 4> ownMoves{};
};
AdjustState g_adjust;

// Views the record's video effect as plain bytes, so that a slider can address its value by
// offset. The kImageBytes bytes from here on are the part of the record the panel changes.
uint8_t* ImageBytes(PictureConfig* record) { return reinterpret_cast<uint8_t*>(&record->videoEffect); }

// Builds the engine's structure field by field instead of copying the bytes, because saturation
// and hue are swapped between the two layouts. It sends to g_adjust.channel whichever record is
// passed, so the backup can be sent the same way as the target.
void SendEffect(PictureConfig* record) {
    const uint8_t* b = ImageBytes(record);
    const VideoEffect effect{b[kBrightness], b[kContrast], b[kSaturation], b[kHue]};
    EngineSetVideoEffect(g_adjust.channel, &effect);
}

// Chooses the record to edit and the channel whose live video follows it. A channel number of 0
// counts as none and becomes 1.
void TakeTarget() {
    g_adjust.ownMoves.fill(0);
    int channel = 0;
    auto* target = static_cast<PictureConfig*>(GetPicEditTarget(&channel));
    const int backupChannel = GetAreaSetupChannel() != 0 ? GetAreaSetupChannel() : 1;
    // Read before the target is chosen, because the private copy below is made from it.
    ReadPictureRecord(backupChannel, &g_adjust.backup);
    if (target) {
        g_adjust.target = target;
        g_adjust.channel = channel != 0 ? channel : 1;
        return;
    }
    g_adjust.own = g_adjust.backup;
    g_adjust.target = &g_adjust.own;
    g_adjust.channel = backupChannel;
}

// Moves every slider to the level its byte holds and counts the moves that really changed a
// position. A slider going from 5 to 2 adds one to its counter, while one already at 2 adds
// nothing, since a count without a notice to match it would swallow the user's next move.
void ShowSliders(HWND panel) {
    for (size_t i = 0; i < std::size(kSliders); ++i) {
        HWND slider = GetDlgItem(panel, kSliders[i].id);
        if (!slider || slider == HWND_INVALID) continue;
        const LRESULT before = SendMessage(slider, TBM_GETPOS, 0, 0);
        const int p = VideoAdjustPosition(ImageBytes(g_adjust.target)[kSliders[i].byte]);
        SendMessage(slider, TBM_SETPOS, static_cast<WPARAM>(p), 0);
        if (SendMessage(slider, TBM_GETPOS, 0, 0) != before) ++g_adjust.ownMoves[i];
    }
}

// Places the buttons against the right edge, each at the height its layout record gives, and skips
// a button without a record. It returns the width of the default button, or 0 without one, which
// CreateSliders uses to end the sliders to the left of it.
int CreateButtons(HWND panel, int right) {
    int defaultWidth = 0;
    const struct {
        const char* key;
        int id;
    } buttons[] = {{"default", IDC_ADJUST_DEFAULT}, {"ok", kIdOk}, {"exit", IDCANCEL}};
    for (const auto& b : buttons) {
        const CtrlInfo* r = FindOutputRecord(kSection, b.key);
        if (!r) continue;
        CreateWindowEx("button", r->caption ? r->caption : "", kButtonStyle, 0, b.id, right - r->w, r->y, r->w, r->h - 2,
                       panel, 0);
        if (b.id == IDC_ADJUST_DEFAULT) defaultWidth = r->w;
    }
    return defaultWidth;
}

void CreateSliders(HWND panel, int right, int defaultWidth) {
    // The sliders start as a column after the longest label (translations).
    int shift = 0;
    // The largest overflow of the four labels is applied to every slider, so one long translation
    // moves the whole column and the sliders stay aligned.
    for (const Slider& s : kSliders)
        shift = std::max(shift, LabelsOverflow({FindOutputRecord(kSection, s.key)}));
    for (const Slider& s : kSliders) {
        const CtrlInfo* r = FindOutputRecord(kSection, s.key);
        if (!r) continue;
        // With right 600, a default button of 80 and x at 120, the slider is 600 - 80 - 120 - 10 =
        // 390 wide, which leaves a gap of 10 before the button.
        const int x = r->x + r->w + shift;
        HWND slider = CreateWindowEx("trackbar", "", kSliderStyle, kSliderExStyle, s.id, x, r->y,
                                     right - defaultWidth - x - 10, r->h, panel, 0);
        // Positions run from 0 to 9, the indexes of kLevels. The range is set here, before
        // ShowSliders sets the first positions.
        if (slider && slider != HWND_INVALID) SendMessage(slider, TBM_SETRANGE, 0, VIDEO_ADJUST_LEVELS - 1);
    }
}

// The order matters: ShowSliders reads through the target that TakeTarget sets, and the sliders
// need the button width.
void InitPanel(HWND panel) {
    TakeTarget();
    Rect rc{};
    GetClientRect(panel, &rc);
    const int defaultWidth = CreateButtons(panel, rc.right);
    CreateSliders(panel, rc.right, defaultWidth);
    ShowSliders(panel);
    if (HWND exit = GetDlgItem(panel, IDCANCEL)) SetFocusChild(exit);
}

void Paint(HWND panel) {
    HDC hdc = BeginPaint(panel);
    SetScreenTextColours(hdc);
    for (const Slider& s : kSliders) DrawRecordCaption(hdc, kSection, s.key);
    EndPaint(panel, hdc);
}

// Stores the level of the new position in the target and shows it on the live video. The default
// button is enabled again because the values may now differ from the defaults.
void OnSlider(HWND panel, const Slider& s) {
    const int p = static_cast<int>(SendDlgItemMessage(panel, s.id, TBM_GETPOS, 0, 0));
    // Keeps the index inside kLevels, whatever the control answers.
    if (p < 0 || p >= VIDEO_ADJUST_LEVELS) return;
    ImageBytes(g_adjust.target)[s.byte] = static_cast<uint8_t>(kLevels[p]);
    SendEffect(g_adjust.target);
    SendDlgItemMessage(panel, IDC_ADJUST_DEFAULT, MSG_ENABLE, 1, 0);
}

// Copies just the image bytes of the defaults, so the rest of the target record stays as it was.
// ShowSliders counts the moves it makes here; otherwise their notices would reach OnSlider and
// enable the default button again right after it is disabled.
void OnDefault(HWND panel) {
    PictureConfig defaults{};
    EngineGetDefaultVideoEffect(1, &defaults);
    std::memcpy(ImageBytes(g_adjust.target), ImageBytes(&defaults), kImageBytes);
    ShowSliders(panel);
    SendEffect(g_adjust.target);
    SendDlgItemMessage(panel, IDC_ADJUST_DEFAULT, MSG_ENABLE, 0, 0);
}

// Undoes the edit in the target before closing. The screen mode is set before MSG_CLOSE because
// Close reads it to decide whether the screens return or close.
void OnExit(HWND panel) {
    std::memcpy(ImageBytes(g_adjust.target), ImageBytes(&g_adjust.backup), kImageBytes);
    SetScreenMode(SCREEN_MODE_LIVE);
    SendEffect(g_adjust.target);
    SendMessage(panel, MSG_CLOSE, 0, 0);
}

// Leaves the chosen levels in the target for the screen that handed it over, and sends only the
// live video back to the stored values.
void OnOk(HWND panel) {
    SetScreenMode(SCREEN_MODE_LIVE);
    SendEffect(&g_adjust.backup);
    SendMessage(panel, MSG_CLOSE, 0, 0);
}

void Command(HWND panel, int id, int code) {
    // Closed: the record went with the close (a slider's change notice can
    // still be on its way through the queue while the screens come back).
    if (!g_adjust.target) return;
    for (size_t i = 0; i < std::size(kSliders); ++i) {
        if (kSliders[i].id != id) continue;
        if (code != TBN_CHANGE) return;
        // One pending notice is used up for each move ShowSliders counted; once the counter is 0,
        // a change counts as the user's.
        if (g_adjust.ownMoves[i] > 0) {
            --g_adjust.ownMoves[i];
            return;
        }
        OnSlider(panel, kSliders[i]);
        return;
    }
    if (id == IDC_ADJUST_DEFAULT) OnDefault(panel);
    if (id == kIdOk) OnOk(panel);
    if (id == IDCANCEL) OnExit(panel);
}

bool IsLive(HWND hwnd) { return hwnd && hwnd != HWND_INVALID; }

// The settings the panel was opened from take the keys again, the live
// view disabled under them as before (the panel's end enabled it); with
// them closed meanwhile, the live view keeps the keys.
void ShowScreensAgain() {
    const HWND sheet = GetPictureSetWindow();
    if (IsLive(sheet)) EnableWindow(sheet, TRUE);
    ReturnKeysToScreens(GetPreviewWindow(),
                        {GetMainMenuWindow(), GetSysMenuWindow(), GetCamSourceWindow(), sheet});
}

void CloseScreens() {
    for (HWND w : {GetPictureSetWindow(), GetCamSourceWindow(), GetSysMenuWindow(), GetMainMenuWindow()})
        if (IsLive(w)) SendMessage(w, MSG_CLOSE, 0, 0);
}

// Every way out passes through here, including an MSG_CLOSE that came without OK or Exit. The
// target is cleared before the other screens are touched, so slider notices delivered meanwhile
// find the panel closed.
void Close(HWND panel) {
    EngineStartPreview(GetCurDispDev(), GetAreaSetupSavedView(), GetAreaSetupSavedChannel());
    ResetCurFullScreenChannel();
    EndDialog(panel, 0);
    SendEffect(&g_adjust.backup);
    g_adjust.target = nullptr;
    if (GetScreenMode() == SCREEN_MODE_IDLE_RETURN)
        CloseScreens();
    else
        ShowScreensAgain();
}

}  // namespace

// Looks for an exact match without rounding: 100 gives position 4, while 110 gives -1.
int VideoAdjustPosition(int value) {
    for (int p = 0; p < VIDEO_ADJUST_LEVELS; ++p)
        if (kLevels[p] == value) return p;
    return -1;
}

int OpenVideoAdjustDialog(HWND host) {
    // Multiplies before dividing to keep precision: a window of 720 by 576 gives a panel of 480 by
    // 164.
    const int w = SystemInfo.win_width * 2 / 3;
    const int h = SystemInfo.win_height * 2 / 7;
    const bool vga = GetVgaDispDevId() == GetCurDispDev();
    DialogTemplate t{};
    t.style = kPanelStyle;
    t.exStyle = SCREEN_EXSTYLE;
    t.w = w;
    t.h = h;
    t.x = vga ? 10 : 40;
    // Measured up from the bottom edge: on a screen 576 high that is not the VGA output, a panel
    // of 164 starts at 576 - 164 - 20 = 392.
    t.y = GetCurScreenHeight() - h - (vga ? 10 : 20);
    t.caption = "";
    return DialogBoxIndirectParam(&t, host, VideoAdjustPanelProc, 0);
}

LRESULT VideoAdjustPanelProc(HWND panel, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitPanel(panel); return 0;
    case MSG_PAINT: Paint(panel); return 0;
    case MSG_COMMAND:
        // The low 16 bits of wParam hold the control id and the next 16 the notification code.
        Command(panel, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    case MSG_CLOSE: Close(panel); return 0;
    case MSG_DESTROY: DestroyAllControls(panel); return 0;
    default: break;
    }
    return DefaultDialogProc(panel, message, wParam, lParam);
}
