// The DDNS dialog: one dynamic-DNS account per service type. What the user
// types for one type is kept while they look at another, so switching
// types loses nothing. Stored passwords are never shown: the password
// fields start empty, and left empty they keep the stored one.
#include <array>
#include <cstring>

#include "address_text.h"
#include "control.h"
#include "control_edit.h"
#include "control_list.h"
#include "dialog_fields.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "net_set_dialog.h"
#include "net_set_fields.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

namespace {

// Edits the DDNS part of the engine's network service record through a working copy in g_ddns.
// InitDialog loads the record and shows the account of its type. A change of type first files the
// shown fields with ReadDdnsDialog in mode 1 and then shows the other account; ok uses mode 0,
// which also checks the names and writes the whole record. Cancel just closes, so the working copy
// is dropped. g_ddns.type must always name the account in the fields, because reading them files
// them under it.
constexpr uint32_t kTypeStyle = 0x4C00000B;
constexpr uint32_t kEditStyle = 0x48000000;
constexpr uint32_t kPasswordStyle = 0x48000020;
constexpr int kEnableWidth = 20;
constexpr int kSlotCount = 10;
// The full size of the record's field: a password may use every byte and then has no end byte
// there.
constexpr size_t kPasswordLen = sizeof(DdnsEntry::password);
constexpr int kLanguageWithoutLastType = 2;
// The position is the type number sent to the box, so the order must not change.
constexpr std::array<const char*, 4> kTypes = {"ddns_type_IPServer", "ddns_type_DynDns", "ddns_type_peanuthull",
                                               "ddns_type_noip"};
constexpr const char* kLabels[] = {"ddnsenable", "ddnstype", "ddnsip", "domainname", "ddnsuser", "ddnspwd",
                                   "ddnscheck"};

// What was typed for one type. Until edited is set by a change of type, entry is empty and the
// record's account is shown instead.
struct Slot {
    DdnsEntry entry;
    bool edited;
};

struct DdnsState {
    NetServiceConfig edit;
    std::array<Slot, kSlotCount> slots;
    int type;  // whose account the fields show
};
DdnsState g_ddns{};

// What each type uses: type 0 the server only, 2 and 4 all but the server.
bool UsesServer(int type) { return type == 0 || type == 1 || type == 3; }
bool UsesAccount(int type) { return type >= 1 && type <= 4; }

void EnableDdnsControls(HWND dialog, int type, bool on) {
    EnableNetControl(dialog, IDC_DDNS_TYPE, on);
    // For a type outside 0..4 only the type box is enabled, so another can be chosen. When
    // switching off, the type does not matter and every field is disabled.
    if (on && (type < 0 || type > 4)) return;
    EnableNetControl(dialog, IDC_DDNS_SERVER, on && UsesServer(type));
    for (int id : {IDC_DDNS_DOMAIN, IDC_DDNS_USER, IDC_DDNS_PASSWORD, IDC_DDNS_CONFIRM})
        EnableNetControl(dialog, id, on && UsesAccount(type));
}

void ShowText(HWND dialog, int id, const char* field, size_t size) {
    char text[65] = {};
    CopyFieldText(text, sizeof text, field, size);
    SetNetText(dialog, id, text);
}

void FillDdnsFields(HWND dialog, const DdnsEntry& e, int type) {
    ShowText(dialog, IDC_DDNS_SERVER, e.server, sizeof e.server);
    if (type > 4) return;
    // Emptied each time an account is shown, so a password typed for one type cannot be stored
    // under another.
    EmptyField(dialog, IDC_DDNS_PASSWORD);
    EmptyField(dialog, IDC_DDNS_CONFIRM);
    if (type == 0) {
        EmptyField(dialog, IDC_DDNS_DOMAIN);
        EmptyField(dialog, IDC_DDNS_USER);
        return;
    }
    // Types 2 and 4 use no server, so the text set at the top is taken out again.
    if (!UsesServer(type)) EmptyField(dialog, IDC_DDNS_SERVER);
    ShowText(dialog, IDC_DDNS_DOMAIN, e.domain, sizeof e.domain);
    ShowText(dialog, IDC_DDNS_USER, e.user, sizeof e.user);
}

void ShowDdnsEntry(HWND dialog, int type) {
    if (type < 0 || type >= DDNS_TYPE_COUNT) return;
    // An account typed earlier in this dialog wins over the one in the record.
    const Slot& slot = g_ddns.slots[static_cast<size_t>(type)];
    FillDdnsFields(dialog, slot.edited ? slot.entry : g_ddns.edit.ddns[type], type);
}

void CreateEdit(HWND dialog, const char* key, uint32_t style, int id, int limit) {
    HWND edit = CreateNetField(dialog, key, "sledit", style, id, GetGlobalDefine(0));
    if (edit != HWND_INVALID && edit) SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

void CreateTypeBox(HWND dialog) {
    HWND box = CreateNetField(dialog, "ddnstype", "combobox", kTypeStyle, IDC_DDNS_TYPE, GetGlobalDefine(0));
    if (box == HWND_INVALID || !box) return;
    // In that one language the last type is not offered: the box holds types 0..2 instead of 0..3,
    // and the remaining numbers stay the same.
    const size_t count = SystemInfo.language == kLanguageWithoutLastType ? kTypes.size() - 1 : kTypes.size();
    for (size_t i = 0; i < count; ++i) {
        const CtrlInfo* r = NetRecord(kTypes[i]);
        SendMessage(box, CB_ADDSTRING, i, reinterpret_cast<LPARAM>(r && r->caption ? r->caption : ""));
    }
    SendMessage(box, CB_SETCURINDEX, static_cast<WPARAM>(g_ddns.type), 0);
}

void InitDialog(HWND dialog) {
    g_ddns = DdnsState{};
    EngineGetNetServiceConfig(&g_ddns.edit);
    // A type this dialog does not know opens as the first one.
    g_ddns.type = g_ddns.edit.ddnsType < DDNS_TYPE_COUNT ? g_ddns.edit.ddnsType : 0;
    CreateOutputLayoutButton(dialog, "commons", "ok", IDC_NET_OK, 1);
    CreateOutputLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    FocusField(dialog, IDCANCEL);
    CreateNetField(dialog, "ddnsenable", "button", NET_CHECK_STYLE, IDC_DDNS_ENABLE, kEnableWidth);
    CreateTypeBox(dialog);
    CreateEdit(dialog, "ddnsip", kEditStyle, IDC_DDNS_SERVER, 48);
    CreateEdit(dialog, "domainname", kEditStyle, IDC_DDNS_DOMAIN, 48);
    CreateEdit(dialog, "ddnsuser", kEditStyle, IDC_DDNS_USER, 16);
    CreateEdit(dialog, "ddnspwd", kPasswordStyle, IDC_DDNS_PASSWORD, kPasswordLen);
    CreateEdit(dialog, "ddnscheck", kPasswordStyle, IDC_DDNS_CONFIRM, kPasswordLen);
    SetNetChecked(dialog, IDC_DDNS_ENABLE, g_ddns.edit.ddnsEnabled != 0);
    // Comes after all the fields are created, because they are filled and enabled by their ids.
    ShowDdnsEntry(dialog, g_ddns.type);
    EnableDdnsControls(dialog, g_ddns.type, g_ddns.edit.ddnsEnabled != 0);
}

// The shown fields into the account of the current type; false after a
// password mismatch (its hint shown).
bool ReadAccount(HWND dialog, DdnsEntry& account) {
    // Uses the remembered type and not the box: during a change of type the box already shows the
    // new one while the fields still belong to the old one.
    const int type = g_ddns.type;
    // One byte more than the record's field, so that a password of full length still has an end.
    char password[kPasswordLen + 1] = {};
    char confirm[kPasswordLen + 1] = {};
    // A field the type does not use is not read, and the account keeps its old value there.
    if (type != 2 && type != 4) ReadFieldText(dialog, IDC_DDNS_SERVER, account.server, sizeof account.server);
    if (type != 0) {
        ReadFieldText(dialog, IDC_DDNS_DOMAIN, account.domain, sizeof account.domain);
        ReadFieldText(dialog, IDC_DDNS_USER, account.user, sizeof account.user);
        ReadFieldText(dialog, IDC_DDNS_PASSWORD, password, sizeof password);
        ReadFieldText(dialog, IDC_DDNS_CONFIRM, confirm, sizeof confirm);
    }
    // For type 0 both buffers are still empty, so they match and the stored password is kept.
    if (std::strncmp(password, confirm, kPasswordLen) != 0) {
        ShowHint(dialog, "setpasswd", "setpasswd_clue");
        EmptyField(dialog, IDC_DDNS_PASSWORD);
        EmptyField(dialog, IDC_DDNS_CONFIRM);
        FocusField(dialog, IDC_DDNS_PASSWORD);
        return false;
    }
    // Copies the full field and not just the typed characters, so no tail of a longer old password
    // is left behind.
    if (password[0]) std::memcpy(account.password, password, kPasswordLen);
    return true;
}

// An account stored while DDNS is on must name its server and domain so
// that the service can reach them; false after the hint of the first one
// that does not (the fields a type leaves out are not looked at).
bool AccountNamesAreReachable(HWND dialog, int type, const DdnsEntry& account) {
    // One row for each name to check, with the field to focus and the key for the hint. used is
    // false where the type does without the name.
    struct Name {
        const char* text;
        size_t size;
        int id;
        const char* key;
        bool used;
    };
    const Name names[] = {
        {account.server, sizeof account.server, IDC_DDNS_SERVER, "ddnsip", type != 2 && type != 4},
        {account.domain, sizeof account.domain, IDC_DDNS_DOMAIN, "domainname", type != 0},
    };
    for (const Name& n : names) {
        char text[sizeof account.server + 1] = {};
        CopyFieldText(text, sizeof text, n.text, n.size);
        // A name the type does not use passes unchecked; for type 0, an empty domain is therefore
        // no obstacle.
        if (!n.used || IsValidHostName(text)) continue;
        ShowValidWantedHint(dialog, NETSET_SECTION, n.key);
        FocusField(dialog, n.id);
        return false;
    }
    return true;
}

void ChooseType(HWND dialog) {
    const LRESULT chosen = SendDlgItemMessage(dialog, IDC_DDNS_TYPE, CB_GETCURINDEX, 0, 0);
    // The fields are read in under the old type before g_ddns.type changes. If the passwords
    // differ or the choice is out of range, the box goes back to the old type, so that box and
    // fields still agree.
    if (ReadDdnsDialog(dialog, 1) != 0 || chosen < 0 || chosen >= DDNS_TYPE_COUNT) {
        SendDlgItemMessage(dialog, IDC_DDNS_TYPE, CB_SETCURINDEX, static_cast<WPARAM>(g_ddns.type), 0);
        return;
    }
    g_ddns.type = static_cast<int>(chosen);
    // On is certain here, since the type box is itself disabled while DDNS is off.
    EnableDdnsControls(dialog, g_ddns.type, true);
    ShowDdnsEntry(dialog, g_ddns.type);
}

void Command(HWND dialog, int id, int code) {
    switch (id) {
    // Only enables or disables the controls; the typed text stays and is back in use when the
    // switch is set again.
    case IDC_DDNS_ENABLE: EnableDdnsControls(dialog, g_ddns.type, IsNetChecked(dialog, IDC_DDNS_ENABLE)); break;
    case IDC_DDNS_TYPE:
        if (code == CBN_SELCHANGE) ChooseType(dialog);
        break;
    case IDC_NET_OK:
        // The dialog closes only after the record was written; a missing right, a bad field or a
        // refused write leaves it open.
        if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) == 0 && ReadDdnsDialog(dialog, 0) == 0)
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        break;
    case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); break;
    default: break;
    }
}

}  // namespace

// Mode 1 files the shown account in memory for a change of type; mode 0 also checks the names and
// writes to the engine. Returns 0, or -2 once the user has been shown the reason.
int ReadDdnsDialog(HWND dialog, int mode) {
    NetServiceConfig& edit = g_ddns.edit;
    const bool enabled = IsNetChecked(dialog, IDC_DDNS_ENABLE);
    edit.ddnsEnabled = enabled ? 1 : 0;
    edit.ddnsType = static_cast<uint8_t>(g_ddns.type);
    // With DDNS off the fields are not read: only the flag and the type change, and the accounts
    // stay as they were.
    if (enabled) {
        // The typed account goes over what the record holds for this type
        // (what was last typed for it, after a switch of type).
        Slot& slot = g_ddns.slots[static_cast<size_t>(g_ddns.type)];
        // Works on a copy, so a mismatch or a bad name leaves the record's account as it was.
        DdnsEntry account = edit.ddns[g_ddns.type];
        if (!ReadAccount(dialog, account)) return -2;
        if (mode == 0 && !AccountNamesAreReachable(dialog, g_ddns.type, account)) return -2;
        edit.ddns[g_ddns.type] = account;
        // From now on ShowDdnsEntry takes this type from the slot.
        if (mode == 1) {
            slot.entry = account;
            slot.edited = true;
        }
    }
    if (mode != 0) return 0;
    // Writes the whole record, so accounts typed for other types before a change of type are
    // stored too, and the settings this dialog does not touch go back as loaded.
    if (EngineSetNetServiceConfig(GetCurLoginId(), &edit) != 0) {
        ShowNetWriteError(dialog);
        return -2;
    }
    EngineSaveParams();
    return 0;
}

LRESULT DdnsDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: PaintNetLabels(dialog, kLabels); return 0;
    case MSG_COMMAND:
        Command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenDdnsDialog(HWND host) { return RunNetDialog(host, DdnsDialogProc, "DDNS"); }
