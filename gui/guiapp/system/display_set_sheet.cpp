// The display settings sheet (see display_set_sheet.h).
#include "display_set_sheet.h"

#include <array>

#include "config.h"
#include "control.h"
#include "display_advance_page.h"
#include "display_base_page.h"
#include "display_dst_page.h"
#include "gui_state.h"
#include "screen_dialog.h"
#include "screen_sheet.h"
#include "shared_screen_state.h"
#include "window.h"

// Runs the modal display settings sheet and owns the state its pages share through
// GetDisplaySetState. InitSheet clears that state and loads the device record before it creates
// the pages, which read both. The ways of closing meet in MSG_CLOSE, where CloseSheet brings date
// format, brightness and mouse speed back in line with what is stored.
constexpr char kSection[] = "displayset";

namespace {

constexpr uint32_t kSheetStyle = 0x08000001;
constexpr SheetPage kPages[] = {
    {"baseset", DisplayBasePageProc}, {"dstset", DisplayDstPageProc}, {"advanceset", DisplayAdvancePageProc}};
// Summer time is not kept in simplified Chinese: no daylight-saving page.
constexpr SheetPage kPagesWithoutDst[] = {{"baseset", DisplayBasePageProc}, {"advanceset", DisplayAdvancePageProc}};
constexpr int kSimplifiedChinese = 2;
constexpr int kBrightnessSteps = 10;
// The row is the video standard minus 1, the column the brightness step.
constexpr std::array<std::array<int, kBrightnessSteps>, 2> kLevels{{
    {0, 3, 10, 20, 25, 30, 35, 40, 50, 63},   // NTSC
    {0, 10, 20, 26, 35, 38, 44, 50, 56, 63},  // PAL
}};

DisplaySetState g_displaySet{};

void InitSheet(HWND dialog) {
    g_displaySet = DisplaySetState{};
    // Must come before CreateScreenSheet: the daylight-saving page fills its controls from this
    // record without reading the engine itself.
    EngineGetDeviceConfig(GetDeviceConfig());
    SetDisplaySetWindow(dialog);
    if (SystemInfo.language == kSimplifiedChinese)
        CreateScreenSheet(dialog, IDC_DISPLAY_SHEET, kSheetStyle, kSection, kPagesWithoutDst, 0);
    else
        CreateScreenSheet(dialog, IDC_DISPLAY_SHEET, kSheetStyle, kSection, kPages, 0);
}

void CloseSheet(HWND dialog) {
    DeviceConfig* config = GetDeviceConfig();
    // Reading the record again drops changes in the shared copy that never reached the engine, so
    // the steps below work from stored values.
    EngineGetDeviceConfig(config);
    SetDateFormat(config->dateFormat);
    const int level = BrightnessLevel(config->display[1].videoStandard, config->display[1].brightness);
    if (level >= 0) {
        // Both outputs get the level worked out from display[1].
        for (int output : {1, 2}) EngineSetVideoOutputMode(output, level);
    }
    int scale = 0, threshold = 0;
    GetMouseParams(&scale, &threshold);
    // Puts the speed held in the shared state back unless an apply has set mouseApplied; an
    // unchanged speed is not written again.
    if (!g_displaySet.mouseApplied && (scale != g_displaySet.mouseScale || threshold != g_displaySet.mouseThreshold))
        SetMouseParams(g_displaySet.mouseScale, g_displaySet.mouseThreshold);
    SetDisplaySetWindow(HWND_INVALID);
    EndDialog(dialog, 0);
}

}  // namespace

DisplaySetState& GetDisplaySetState() { return g_displaySet; }

int BrightnessLevel(int standard, int brightness) {
    // The range test protects the table lookup below. Step 5 gives 30 for standard 1 and 38 for
    // standard 2, while step 10 gives -1 and CloseSheet then leaves the outputs alone.
    if (standard < 1 || standard > 2 || brightness < 0 || brightness >= kBrightnessSteps) return -1;
    return kLevels[static_cast<size_t>(standard - 1)][static_cast<size_t>(brightness)];
}

LRESULT DisplaySetSheetProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitSheet(dialog); break;
    case MSG_COMMAND:
        if (static_cast<int>(wParam & 0xFFFF) == IDCANCEL) {
            // Cancel goes through MSG_CLOSE so that CloseSheet's restoring steps run, and returns
            // here so that the default procedure does not handle it too.
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        break;
    case MSG_CLOSE: CloseSheet(dialog); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenDisplaySetDialog(HWND owner) {
    char caption[64] = {};
    CopyWindowCaption(kSection, caption, sizeof caption);
    const MenuInfo& menu = CurrentMenuInfo();
    return RunScreenDialog(owner, DisplaySetSheetProc, {menu.win_width, menu.win_height, caption, SCREEN_EXSTYLE_FRAMED});
}
