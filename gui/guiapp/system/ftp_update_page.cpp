// The upgrade sheet's FTP page: the server to upgrade from. Its "update"
// hands the server's address to the engine side as the local page hands
// its file (the same right and busy checks, the same progress and end);
// an address that is not one is refused with the address hint.
#include "address_text.h"
#include "control.h"
#include "gui_services.h"
#include "hints.h"
#include "screen_dialog.h"
#include "sys_update_dialog.h"
#include "text_helpers.h"
#include "upgrade_pages.h"
#include "upgrade_watch.h"
#include "user_rights.h"
#include "window.h"

namespace {

constexpr uint32_t kAddressStyle = 0x48000221;

void CreateAddressField(HWND page) {
    const CtrlInfo* r = FindOutputRecord(kSysUpdateSection, "ftp_address");
    if (!r) return;
    HWND field = CreateWindowEx("ipedit", "", kAddressStyle, 0, IDC_UPDATE_FTP_ADDRESS,
                                r->x + 2 * MeasureTextWidth("Wl", 4), r->y, GetGlobalDefine(0), r->h, page, 0);
    if (field != HWND_INVALID && field) SendMessage(field, EM_LIMITTEXT, FTP_ADDRESS_CHARS, 0);
}

void InitPage(HWND page) {
    CreateUpgradePageButtons(page);
    SetUpgradeBusyFlag(0);
    CreateUpgradeProgress(page, "ftp_static", IDC_UPDATE_FTP_LABEL);
    // The label above the bar stays: it names the field.
    HWND label = GetDlgItem(page, IDC_UPDATE_FTP_LABEL);
    if (label != HWND_INVALID && label) ShowWindow(label, SW_SHOW);
    CreateAddressField(page);
    FocusUpgradeCancel(page);
}

void Update(HWND page) {
    if (CheckUserRight(page, USER_RIGHT_LOCAL_ADVANCE, 0) != 0) return;
    if (!UpgradeMayStart(page)) return;
    if (const int code = CheckIpEditValue(page, IDC_UPDATE_FTP_ADDRESS); code != IP_CHECK_OK) {
        ShowIpCheckHint(page, code);
        SetFocusChild(GetDlgItem(page, IDC_UPDATE_FTP_ADDRESS));
        return;
    }
    StartUpgradeRequest(page);
}

}  // namespace

LRESULT FtpUpdatePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (message) {
    case MSG_INITPAGE: InitPage(page); return 0;
    case MSG_COMMAND:
        if (static_cast<int>(wParam & 0xFFFF) == IDCANCEL) CancelUpgradePage(page);
        if (static_cast<int>(wParam & 0xFFFF) == IDC_UPDATE_START) Update(page);
        return 0;
    default:
        if (HandleUpgradePageMessage(page, message, wParam, lParam, &result)) return result;
        break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
