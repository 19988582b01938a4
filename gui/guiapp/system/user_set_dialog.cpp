// The account list (see user_set_dialog.h).
#include "user_set_dialog.h"

#include <cstring>

#include "address_text.h"
#include "control.h"
#include "control_listview.h"
#include "gdi.h"
#include "graphics.h"
#include "text.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "list_choice.h"
#include "output_state.h"
#include "password_edit_dialog.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "user_edit_dialog.h"
#include "user_rights.h"
#include "user_table.h"
#include "window.h"

// Shows the used rows of the cached user table in a list and starts the changes to them.
// InitDialog re-reads the table, builds the controls and calls FillUserList, which the add, delete
// and edit paths call again after their work. Adding and editing name the row through SetEditUser,
// which must come before the next dialog opens. A list position serves as the table row as well,
// so the used rows must stand together from row 0 with no gaps; RemoveUserRow closes the gap a
// deletion leaves.
constexpr char kSection[] = "userset";

namespace {

constexpr uint32_t kListStyle = 0x484C4000;
constexpr int kCellLen = 64;

bool Exists(HWND h) { return h && h != HWND_INVALID; }
HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_USER_LIST); }

const TypeTextRow kLevelTexts[] = {{"low", 0}, {"middle", 1}, {"high", 2}};

void CreateButtons(HWND dialog) {
    struct Button {
        const char* key;
        int id;
    };
    constexpr Button kButtons[] = {{"adduser", IDC_USER_ADD}, {"deleteuser", IDC_USER_DELETE}, {"edituser", IDC_USER_EDIT}};
    // The row grows to the left and keeps its right edge.
    int remaining = 0;
    for (const Button& b : kButtons) remaining += GetCtrlTextOverflow(FindMainRecord(kSection, b.key), 4);
    // remaining holds the overflow of this button and those after it. If they grow by 10, 0 and 6
    // pixels, the shifts are -16, -6 and -6, and the last button ends at its old right edge.
    for (const Button& b : kButtons) remaining -= CreateLayoutButtonFit(dialog, kSection, b.key, b.id, 1, -remaining, 4);
}

void AddColumns(HWND list, int w) {
    struct Column {
        const char* key;
        int width;
    };
    // Each goes in at position 0: the list shows them in the reverse order.
    const Column columns[] = {{"macaddr", w * 3 / 8}, {"priority", w * 9 / 40}, {"username", w * 11 / 40},
                              {"sequence", w / 10}};
    // Shown left to right, the columns are sequence, username, priority and macaddr, the 0 to 3
    // that AddUserRow fills. A width of 800 gives them 80, 220, 180 and 300, 780 in all, so 20
    // pixels stay free.
    for (const Column& c : columns) {
        char caption[kCellLen] = "";
        if (const CtrlInfo* r = FindMainRecord(kSection, c.key); r && r->caption) CopyTextCut(caption, sizeof caption, r->caption);
        ListViewColumnInfo info{};
        info.index = 0;
        info.width = c.width;
        info.text = caption;
        SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void InitDialog(HWND dialog) {
    CreateButtons(dialog);
    // FillUserList reads only the cached table, so the refresh has to come before it.
    RefreshUserConfig();
    CreateLayoutButton(dialog, "commons", "cancel_ok", IDCANCEL, 1);
    Rect client{};
    GetClientRect(dialog, &client);
    const CtrlInfo* close = FindMainRecord("commons", "cancel_ok");
    // Leaves a strip free at the bottom for the close button: a client height of 600 and a button
    // height of 40 give a list 556 high.
    const int h = client.bottom - (close ? close->h : 0) - 4;
    HWND list = CreateWindowEx("ListView", "List View", kListStyle, 0, IDC_USER_LIST, 0, 0, client.right, h, dialog, 0);
    if (Exists(list)) {
        SetNotificationCallback(list, UserListNotify);
        AddColumns(list, client.right);
    }
    FillUserList(dialog);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (Exists(cancel)) SetFocusChild(cancel);
}

void SetCell(HWND list, ListViewItem* row, int column, const char* text) {
    char copy[kCellLen];
    CopyTextCut(copy, sizeof copy, text);
    ListViewSubItemInfo cell{};
    cell.column = column;
    cell.text = copy;
    cell.textPixel = SysPixelIndex[15];
    SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

void AddUserRow(HWND list, int position, const UserRow& user) {
    ListViewItemInfo info{};
    info.index = position;
    info.height = GetSysCharHeight() + 6;
    const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
    // The reply is used as the row's pointer, so both -1 and 0 mean there is no row to fill.
    if (added == -1 || added == 0) return;
    auto* row = reinterpret_cast<ListViewItem*>(added);
    char text[kCellLen];
    FormatTextCut(text, sizeof text, "%d", position + 1);
    SetCell(list, row, 0, text);
    CopyUserName(text, sizeof text, user);
    SetCell(list, row, 1, text);
    LookupTypeText(kSection, kLevelTexts, 3, user.level, text, sizeof text);
    SetCell(list, row, 2, text);
    char mac[MAC_TEXT_LEN];
    FormatMacText(mac, user.mac);
    SetCell(list, row, 3, mac);
}

// The list position of the highlighted row; 0 when none is highlighted.
int SelectedPosition(HWND dialog, bool* any) {
    HWND list = List(dialog);
    int index = 0;
    const LRESULT row = Exists(list) ? SendMessage(list, LVM_GETCURRENTITEM, 0, reinterpret_cast<LPARAM>(&index)) : 0;
    if (any) *any = row != 0;
    // An index outside the table also becomes 0, so callers can pass the result on as a row; only
    // any tells a highlighted row 0 from no highlight.
    return row == 0 || index < 0 || index >= USER_COUNT ? 0 : index;
}

void AddUser(HWND dialog) {
    if (!IsAdminUser(GetCurUserIndex())) {
        ShowPermissionHint(dialog);
        return;
    }
    const int row = FindFreeUserRow(*GetUserConfig());
    if (row < 0) {
        ShowHint(dialog, kSection, "user_limit_hint");
        return;
    }
    SetEditUser(USER_EDIT_ADD, row);
    // FillUserList empties the list and the highlight goes with it, so the choice is taken before
    // and restored after.
    const ListChoice chosen = TakeListChoice(List(dialog));
    OpenUserEditDialog(dialog);
    FillUserList(dialog);
    RestoreListChoice(List(dialog), chosen);
}

void DeleteUser(HWND dialog) {
    bool any = false;
    const int row = SelectedPosition(dialog, &any);
    if (!any) {
        ShowHint(dialog, "alarmset", "itemselect");
        return;
    }
    if (!IsAdminUser(GetCurUserIndex())) {
        ShowPermissionHint(dialog);
        return;
    }
    if (AskHint(dialog, kSection, "deleteuserhint") != IDYES) return;
    // RemoveUserRow refuses row 0 on its own; this check comes first so that the user sees a
    // reason.
    if (IsAdminUser(row)) {
        ShowHint(dialog, kSection, "adminhint");
        return;
    }
    if (RemoveUserRow(*GetUserConfig(), row) == 0) SaveUserConfig(dialog);
    FillUserList(dialog);
}

// The button insists on a highlighted row, while a double-click or a key goes straight to
// EditSelectedUser, which takes row 0 when none is highlighted.
void EditUser(HWND dialog) {
    bool any = false;
    SelectedPosition(dialog, &any);
    if (!any) {
        ShowHint(dialog, "alarmset", "itemselect");
        return;
    }
    EditSelectedUser(dialog);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    FillBottomBand(dialog, hdc, OutputRecordHeight("diskmanager", "hint"));
    EndPaint(dialog, hdc);
}

}  // namespace

int FillUserList(HWND dialog) {
    HWND list = List(dialog);
    if (!Exists(list)) return 0;
    SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
    const UserConfig& users = *GetUserConfig();
    int position = 0;
    for (const UserRow& user : users.rows)
        if (IsUsedUserRow(user)) AddUserRow(list, position++, user);
    return 0;
}

int EditSelectedUser(HWND dialog) {
    const int cur = GetCurUserIndex();
    const int sel = SelectedPosition(dialog, nullptr);
    // A user who is not an administrator may open only their own row: for user 2, position 2
    // passes, while position 0, also the result of no highlight, is refused.
    if (!IsAdminUser(cur) && sel != cur) {
        ShowPermissionHint(dialog);
        return -1;
    }
    SetEditUser(USER_EDIT_EDIT, sel);
    // The account edited stays chosen once its screen closes.
    const ListChoice chosen = TakeListChoice(List(dialog));
    if (sel == cur)
        OpenEditPasswordDialog(dialog);
    else
        OpenUserEditDialog(dialog);
    FillUserList(dialog);
    RestoreListChoice(List(dialog), chosen);
    return 0;
}

void UserListNotify(HWND list, int /*id*/, int code, DWORD_PTR /*addData*/) {
    if (code == LVN_ITEMDBCLK) EditSelectedUser(GetParent(list));
}

LRESULT UserSetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_KEYDOWN:
        // The key opens a row only while the list has the focus; otherwise it goes on to
        // DefaultDialogProc.
        if (OpensListRow(static_cast<int>(wParam)) && GetFocusChild(dialog) == List(dialog)) {
            EditSelectedUser(dialog);
            return 0;
        }
        break;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDC_USER_ADD: AddUser(dialog); return 0;
        case IDC_USER_DELETE: DeleteUser(dialog); return 0;
        case IDC_USER_EDIT: EditUser(dialog); return 0;
        case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); return 0;
        default: break;
        }
        break;
    // Closing saves nothing itself, because deleting and the account dialog's OK each save the
    // table as they go.
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenUserSetDialog(HWND owner) {
    const MenuInfo& menu = SystemInfo;
    return RunMenuScreen(owner, UserSetDlgProc, kSection, menu, SCREEN_EXSTYLE_FRAMED);
}
