// The record settings' advanced page (see record_advanced_page.h).
#include "record_advanced_page.h"

#include "busy_cursor.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "record_page.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "shutdown_notice.h"
#include "text.h"
#include "user_rights.h"
#include "window.h"

// Builds, paints and stores two combo boxes that together edit one engine record, EsataConfig. The
// page keeps no copy of that record: InitPage fills the boxes from one read, and ApplyEsataConfig
// reads again and lays the box values over the result. Apply and OK both go through ApplyPage,
// which checks the user's right before anything is written. A different use value takes the path
// through StoreEsataUse, where the user has to agree first.
constexpr char kSection[] = "recordset";

namespace {

constexpr uint32_t kComboStyle = 0x4800000b;
constexpr int kOk = 4101;
constexpr int kApply = 4185;

struct Choice {
    const char* section;
    const char* key;
    int value;
};
constexpr Choice kRecoveryChoices[] = {{"commons", "no", 0}, {"commons", "yes", 1}};
constexpr Choice kEsataChoices[] = {{kSection, "sataforbackup", 0}, {kSection, "sataforrecord", 1}};

// A box's value, or fallback when the box is missing or has no choice.
int BoxValue(HWND page, int id, int fallback) {
    HWND box = GetDlgItem(page, id);
    if (!box || box == HWND_INVALID) return fallback;
    const int v = static_cast<int>(SendMessage(box, CB_GETCURINDEX, 0, 0));
    return v >= 0 ? v : fallback;
}

void CreateBox(HWND page, const char* key, int id, const Choice (&choices)[2], int shown) {
    const CtrlInfo* info = FindOutputRecord(kSection, key);
    // Without a layout record there is no box. BoxValue then returns its fallback, so storing the
    // page writes the engine's own value back.
    if (!info) return;
    // The two boxes stay a column after the longer label (translations).
    const int shift = LabelsOverflow({FindOutputRecord(kSection, "diskrecover"), FindOutputRecord(kSection, "sata")});
    HWND box = CreateWindowEx("combobox", "", kComboStyle, 0, id, info->x + info->w + shift, info->y,
                              GetGlobalDefine(0), info->h, page, 0);
    if (box == HWND_INVALID || !box) return;
    for (const Choice& c : choices) {
        const CtrlInfo* cap = FindMainRecord(c.section, c.key);
        // A caption that is not found still adds an item with empty text, so its value stays
        // selectable.
        SendMessage(box, CB_ADDSTRING, c.value, reinterpret_cast<LPARAM>(cap && cap->caption ? cap->caption : ""));
    }
    SendMessage(box, CB_SETCURINDEX, shown, 0);
}

void InitPage(HWND page) {
    EsataConfig config{};
    EngineGetEsataConfig(&config);
    CreateOutputLayoutButton(page, "commons", "ok", kOk, 1);
    CreateOutputLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    CreateBox(page, "diskrecover", IDC_ADVANCED_RECOVERY, kRecoveryChoices, config.recovery);
    CreateBox(page, "sata", IDC_ADVANCED_ESATA, kEsataChoices, config.use);
    CreateOutputLayoutButton(page, "commons", "apply", kApply, 0);
}

void PaintPage(HWND page) {
    HDC hdc = BeginPaint(page);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, static_cast<uint32_t>(SystemInfo.background));
    for (const char* key : {"diskrecover", "sata"})
        if (const CtrlInfo* info = FindOutputRecord(kSection, key); info && info->caption)
            TextOutLen(hdc, info->x, info->y, info->caption, -1);
    FillBottomBand(page, hdc, OutputRecordHeight("commons", "hint"));
    EndPaint(page, hdc);
}

// The eSATA use changed: asked, written on yes, then the rebooting notice.
int StoreEsataUse(HWND page, EsataConfig config) {
    // Any answer but 1 returns with nothing written. A changed recovery choice, already in config
    // by now, is dropped with it.
    if (AskRebootHint(page, kSection, "esatafun_change") != 1) return -1;
    // Display switching stays off during the write. The inner block ends busy's lifetime before
    // switching is allowed again and the notice opens.
    EnableDispSwitch(0);
    {
        BusyCursor busy;
        config.use = static_cast<uint8_t>(BoxValue(page, IDC_ADVANCED_ESATA, config.use));
        if (EngineSetEsataConfig(GetCurLoginId(), &config) == 0) EngineSaveParams();
    }
    EnableDispSwitch(1);
    ShowShutdownNotice(page, 1);
    return 0;
}

// Apply, and the first step of OK: 0 when stored.
int ApplyPage(HWND page) {
    // The right comes first because || stops at the first failure: a user without it is not asked
    // about the restart.
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0 || ApplyEsataConfig(page) != 0) return -1;
    // Reached only after success, so a refused Apply leaves the button as it was and can be tried
    // again.
    SendDlgItemMessage(page, kApply, MSG_ENABLE, 0, 0);
    return 0;
}

void OnCommand(HWND page, int id, int code) {
    switch (id) {
    case IDC_ADVANCED_RECOVERY:
    case IDC_ADVANCED_ESATA:
        if (code == CBN_SELCHANGE) SendDlgItemMessage(page, kApply, MSG_ENABLE, 1, 0);
        return;
    case kApply: ApplyPage(page); return;
    case kOk:
        if (ApplyPage(page) == 0) CloseRecordSheet(page);
        return;
    case IDCANCEL: CloseRecordSheet(page); return;
    default: return;
    }
}

}  // namespace

int ApplyEsataConfig(HWND page) {
    EsataConfig config{};
    // This read gives both the fallbacks and the value to compare with. With use 0 stored, a box
    // at 1 goes to StoreEsataUse, while a box at 0 falls through to the plain write.
    EngineGetEsataConfig(&config);
    config.recovery = static_cast<uint8_t>(BoxValue(page, IDC_ADVANCED_RECOVERY, config.recovery));
    // A changed eSATA use needs a restart: asked first, then written alone.
    if (BoxValue(page, IDC_ADVANCED_ESATA, config.use) != config.use) return StoreEsataUse(page, config);
    if (EngineSetEsataConfig(GetCurLoginId(), &config) == 0) EngineSaveParams();
    return 0;
}

LRESULT RecordAdvancedPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    static constexpr RecordPageOps kOps = {InitPage, PaintPage, OnCommand, nullptr, {nullptr, ApplyPage}};
    return DispatchRecordPage(kOps, page, message, wParam, lParam);
}
