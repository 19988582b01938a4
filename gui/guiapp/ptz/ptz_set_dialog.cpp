// The PTZ settings dialog (see ptz_set_dialog.h).
#include "ptz_set_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "alarm_numbers.h"
#include "control_edit.h"
#include "control_list.h"
#include "copy_button.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "output_state.h"
#include "ptz_tables.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Lets the user set the serial line, protocol and address of a PTZ decoder channel by channel, and
// holds changes back until they are written to the engine. InitDialog builds the controls from
// kRows and picks the channel to show. Changing the channel or copying puts the field values into
// g_editCopies through SavePtzSettings, and LoadPtzSetChannel prefers such a copy to the engine's
// record. Apply and OK reach WriteOut by the same function, which writes the fields and the
// flagged copies, saves once and drops the copies. Analog channels are numbered up to AnalogCount,
// and IP channels follow directly after.
int g_ptzSetChannel = 0;
int g_ptzSetPrevChannel = 0;
int g_ptzSetFirstChannel = 0;

namespace {

constexpr char kSection[] = "ptzset";
constexpr char kMakerProtocol[] = "selvantor";

struct PtzSetEditCopy {
    // Means something only while edited is 1: with 0, LoadPtzSetChannel reads the engine's record
    // instead and WriteOut passes the slot by.
    PtzDecoderConfig record;
    int edited;
};
// Slot channel - 1 belongs to a channel, so channel 48 has slot 47. The copies outlive the window:
// WriteOut zeroes them once they are stored, and InitDialog zeroes whatever an earlier run left.
PtzSetEditCopy g_editCopies[PTZSET_CHANNELS] = {};

// While the dialog fills its fields, their change notices are not edits.
// The notices arrive after the filling, in order: a notice of our own queued
// behind them ends the loading.
bool g_loading = false;
constexpr int kMsgLoaded = MSG_USER + 0x7F0;

// Marks the fields' notices as not edits until the end-of-loading notice.
class LoadingScope {
public:
    explicit LoadingScope(HWND dialog) : dialog_(dialog) { g_loading = true; }
    // Queued, not done here: if g_loading were cleared directly, it would be false again before
    // the fields' notices reached OnCommand, and filling the fields would count as editing them.
    ~LoadingScope() { SendNotifyMessage(dialog_, kMsgLoaded, 0, 0); }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    HWND dialog_;
};

struct FieldRow {
    int id;
    const char* key;
    const char* className;
    uint32_t style;
};
// One table drives both the creation of the fields and the captions that Paint draws. The channel
// row must stay first: filling it finds the first listed channel and the record to show, and the
// copy-to row relies on that being done.
constexpr FieldRow kRows[] = {
    {IDC_PTZSET_CHANNEL, "channel", "combobox", 0x4800004B},  {IDC_PTZSET_BAUD, "speed", "combobox", 0x4800000B},
    {IDC_PTZSET_DATA, "data", "combobox", 0x4800000B},         {IDC_PTZSET_STOP, "stop", "combobox", 0x4800000B},
    {IDC_PTZSET_PARITY, "check", "combobox", 0x4800000B},      {IDC_PTZSET_FLOW, "control", "combobox", 0x4800000B},
    {IDC_PTZSET_PROTOCOL, "type", "combobox", 0x4800010B},     {IDC_PTZSET_ADDRESS, "address", "sledit", 0x48000200},
    {IDC_PTZSET_COPYTO, "ptzcopy", "combobox", 0x4800004B},
};

// The record holds the position in this list, not the rate, so 9600 is stored as 9. Inserting or
// reordering entries would change the meaning of records already stored.
constexpr const char* kBaudRates[] = {"50",   "75",   "110",   "150",   "300",   "600",   "1200",  "2400",
                                      "4800", "9600", "19200", "38400", "57600", "76800", "115200"};
constexpr const char* kDataBits[] = {"5", "6", "7", "8"};
constexpr const char* kStopBits[] = {"1", "2"};

// What "default" puts in the serial fields: the line a recorder ships with,
// 9600 baud, 8 data bits, 1 stop bit, no parity, no flow control. The
// protocol and the address are the decoder's own and stay.
constexpr PtzDecoderConfig kDefaultLine = [] {
    // The members left at zero are choices too: stop bits 0 is the first entry of kStopBits, "1",
    // and 0 is "noset" for both parity and flow control.
    PtzDecoderConfig line{};
    line.baudRate = SERIAL_BAUD_9600;
    line.dataBits = SERIAL_DATA_BITS_8;
    return line;
}();

int AnalogCount() { return GetDeviceAbility()->analogChanCount; }

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
// A control that was not created answers 0 to every message. InitRows skips rows without a layout
// record, so callers can address any field without checking that it exists.
LRESULT Send(HWND dialog, int id, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
    const HWND item = Item(dialog, id);
    return item != HWND_INVALID && item != nullptr ? SendMessage(item, message, wParam, lParam) : 0;
}

// Every access to g_editCopies by channel number goes through here; callers must expect nullptr
// for channel 0 and for numbers above 48.
PtzSetEditCopy* CopyOf(int channel) {
    return channel >= 1 && channel <= PTZSET_CHANNELS ? &g_editCopies[channel - 1] : nullptr;
}

void SetEnabled(HWND dialog, int id, int on) { Send(dialog, id, MSG_ENABLE, on); }

// ---- channels ---------------------------------------------------------------

// Every listed channel in list order: enabled analog channels (none when the
// recorder has IP channels), then online IP channels; ip is 0 or the IP
// channel's number.
void ForEachChannel(const std::function<void(int channel, int ip)>& visit) {
    const int n = AnalogCount();
    if (EngineHasIpChannels() == 0) {
        for (int c = GetDeviceAbility()->firstChannel; c <= n; ++c)
            if (c >= 1 && EngineIsAnalogChannelEnabled(c)) visit(c, 0);
    }
    uint32_t mask = 0;
    EngineGetIpChannelMask(&mask);
    // Bit i stands for IP channel i + 1. With 4 analog channels, bit 2 is IP channel 3 and is
    // visited as channel 7. IP channels that are configured but offline are left out.
    for (int i = 0; i < IP_CHANNEL_MAX; ++i)
        if ((mask >> i & 1) && EngineIsIpChannelOnline(i + 1)) visit(n + i + 1, i + 1);
}

// The same for the write-outs and cancel: enabled analog channels from the
// first analog channel, then online IP channels.
void ForEachStoredChannel(const std::function<void(int channel, int ip)>& visit) {
    const int n = AnalogCount();
    // Unlike the listing, this does not skip the analog channels when IP channels exist, so "all
    // channels" can reach channels that the channel box does not offer.
    for (int c = std::max<int>(GetDeviceAbility()->firstChannel, 1); c <= n; ++c)
        if (EngineIsAnalogChannelEnabled(c)) visit(c, 0);
    uint32_t mask = 0;
    EngineGetIpChannelMask(&mask);
    for (int i = 0; i < IP_CHANNEL_MAX; ++i)
        if ((mask >> i & 1) && EngineIsIpChannelOnline(i + 1)) visit(n + i + 1, i + 1);
}

void AddChannels(HWND box) {
    char text[64];
    ForEachChannel([&](int channel, int ip) {
        const CtrlInfo* r = FindMainRecord(kSection, ip ? "ipcamera" : "channo_static");
        std::snprintf(text, sizeof text, "%s %d", r && r->caption ? r->caption : "", ip ? ip : channel);
        // The channel number travels as the entry's value, so CB_GETCURINDEX later gives the
        // channel itself and not its position. The two differ as soon as a channel is left out of
        // the list.
        SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(channel), reinterpret_cast<LPARAM>(text));
        // Only the first visited channel is taken, and only while the variable is 0, which is why
        // InitDialog resets it before the boxes are filled.
        if (g_ptzSetFirstChannel == 0) g_ptzSetFirstChannel = channel;
    });
}

bool IsListed(int channel) {
    bool found = false;
    ForEachChannel([&](int c, int) { found = found || c == channel; });
    return found;
}

// ---- protocols --------------------------------------------------------------

struct ProtocolName {
    // One more than the list's name field, so that a name filling the whole field still ends in a
    // terminator.
    char text[PTZ_PROTOCOL_NAME_LEN + 1];
};

// Bounds every walk over the protocol rows: a count outside 0..PTZ_PROTOCOL_MAX is cut to the
// nearer end.
int ProtocolCount() { return std::clamp<int>(GetPtzProtocolList()->count, 0, PTZ_PROTOCOL_MAX); }

// The row is not checked here, so callers must pass one below ProtocolCount. The text is returned
// by value and lives until the end of the calling expression.
ProtocolName NameOf(int row) {
    ProtocolName name{};
    CopyFieldText(name.text, sizeof name.text, GetPtzProtocolList()->rows[row].name, PTZ_PROTOCOL_NAME_LEN);
    return name;
}

// The first match wins, so rows with the same name act as one protocol, represented by the
// earliest row. Gives -1 when no name matches exactly.
int RowByName(const char* text) {
    for (int i = 0; i < ProtocolCount(); ++i)
        if (std::strcmp(NameOf(i).text, text) == 0) return i;
    return -1;
}

int RowById(int id) {
    for (int i = 0; i < ProtocolCount(); ++i)
        if (GetPtzProtocolList()->rows[i].id == id) return i;
    return -1;
}

// The id of the protocol named like the chosen entry; 0 when none.
// The protocol box may sort its entries: each carries its list row + 1.
int ChosenProtocolId(HWND dialog) {
    // Without a selection the position is negative and the result is protocol 0. Otherwise the
    // entry's value is turned back into a row, value 4 into row 3, and checked against the current
    // list.
    if (Send(dialog, IDC_PTZSET_PROTOCOL, CB_GETCURSEL) < 0) return 0;
    const int sel = static_cast<int>(Send(dialog, IDC_PTZSET_PROTOCOL, CB_GETCURINDEX)) - 1;
    if (sel < 0 || sel >= ProtocolCount()) return 0;
    const int row = RowByName(NameOf(sel).text);
    return row < 0 ? 0 : GetPtzProtocolList()->rows[row].id;
}

// Selects the entry named like the protocol of that id (none when absent).
void SelectProtocolById(HWND dialog, int id) {
    const int row = RowById(id);
    if (row < 0) return;
    // Goes by way of the name so that the entry selected is the one ChosenProtocolId reads back.
    // If rows 2 and 5 share a name, the id of row 5 selects value 3, the entry of row 2.
    const int entry = RowByName(NameOf(row).text);
    if (entry >= 0) Send(dialog, IDC_PTZSET_PROTOCOL, CB_SETCURINDEX, entry + 1);
}

// A record without a protocol takes the maker's protocol when the list
// names one exactly so; store: also write it to the engine.
void ChooseProtocol(HWND dialog, int channel, PtzDecoderConfig& record, bool store) {
    if (record.protocol != 0) {
        SelectProtocolById(dialog, record.protocol);
        return;
    }
    const int row = RowByName(kMakerProtocol);
    if (row < 0) return;
    Send(dialog, IDC_PTZSET_PROTOCOL, CB_SETCURINDEX, row + 1);
    record.protocol = static_cast<uint16_t>(GetPtzProtocolList()->rows[row].id);
    // Only InitRows asks for storing. Without the user right, or with no channel, nothing is
    // written, yet the box still shows the protocol and the engine is still switched to it below.
    if (store && channel > 0 && CheckUserRightQuiet(USER_RIGHT_LOCAL_SETPARAM, 0) == 0) {
        EngineSetPtzDecoderConfig(GetCurLoginId(), channel, &record);
        EngineSaveParams();
    }
    EngineApplyPtzProtocol(channel, record.protocol);
}

// ---- address ----------------------------------------------------------------

struct AddressRange {
    int min;
    int max;
};

// The channel's address range; a range upside down (the decoder gave its
// maximum below its minimum) would refuse every address, so it is 0..255.
AddressRange RangeOf(int channel) {
    // Only the low byte of each bound counts, so both lie in 0..255. ReadAddress depends on the
    // minimum never being negative.
    AddressRange range{EngineGetPtzAddressMin(channel) & 0xFF, EngineGetPtzAddressMax(channel) & 0xFF};
    if (range.max < range.min) range = {0, 255};
    return range;
}

void ShowAddress(HWND dialog, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SetWindowText(Item(dialog, IDC_PTZSET_ADDRESS), text);
}

// The address typed: 0 and the value, or -2 after the hint.
int ReadAddress(HWND dialog, int channel, int* value) {
    char text[128] = "";
    GetDlgItemText(dialog, IDC_PTZSET_ADDRESS, text, sizeof text);
    const HWND field = Item(dialog, IDC_PTZSET_ADDRESS);
    if (!IsDigitsOnly(text)) {
        ShowValidWantedHint(dialog, kSection, "address");
        SetFocusChild(field);
        return -2;
    }
    const AddressRange range = RangeOf(channel);
    // At most 4 digits fit the field; a longer text from elsewhere is cut
    // before it is read so that it cannot overflow.
    text[8] = '\0';
    // An empty field is no address: the decoder would be sent commands for
    // address 0, which none answers by that name.
    const long typed = text[0] ? std::strtol(text, nullptr, 10) : -1;
    // An empty field arrives here as -1, which is below every minimum RangeOf can give, so it is
    // refused with the same range hint as a number that is too large.
    if (typed < range.min || typed > range.max) {
        ShowIntRangeHint(dialog, kSection, "address", range.min, range.max);
        SetFocusChild(field);
        return -2;
    }
    *value = static_cast<int>(typed);
    return 0;
}

// ---- fields -----------------------------------------------------------------

void ShowSerialFields(HWND dialog, const PtzDecoderConfig& record) {
    // Baud rate, data bits and stop bits are chosen by position, parity and flow control by the
    // value each entry carries. SavePtzSettings must read each field back in the same way.
    Send(dialog, IDC_PTZSET_BAUD, CB_SETCURSEL, record.baudRate);
    Send(dialog, IDC_PTZSET_DATA, CB_SETCURSEL, record.dataBits);
    Send(dialog, IDC_PTZSET_STOP, CB_SETCURSEL, record.stopBits);
    Send(dialog, IDC_PTZSET_PARITY, CB_SETCURINDEX, record.parity);
    Send(dialog, IDC_PTZSET_FLOW, CB_SETCURINDEX, record.flowControl);
}

// Their changes are the default's, which marks the channel edited itself.
void ShowDefaultLine(HWND dialog) {
    LoadingScope loading(dialog);
    ShowSerialFields(dialog, kDefaultLine);
}

// Every entry gets the value 0, so boxes filled here can be told apart only by position, which is
// how the serial fields use them.
template <size_t N>
void AddTexts(HWND box, const char* const (&texts)[N]) {
    for (const char* text : texts) SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void AddCaptions(HWND box, std::initializer_list<const char*> keys) {
    int value = 0;
    for (const char* key : keys) {
        const CtrlInfo* r = FindMainRecord(kSection, key);
        SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(value++),
                    reinterpret_cast<LPARAM>(r && r->caption ? r->caption : ""));
    }
}

void FillRow(HWND dialog, HWND field, int id) {
    switch (id) {
    case IDC_PTZSET_CHANNEL: AddChannels(field); break;
    case IDC_PTZSET_BAUD: AddTexts(field, kBaudRates); break;
    case IDC_PTZSET_DATA: AddTexts(field, kDataBits); break;
    case IDC_PTZSET_STOP: AddTexts(field, kStopBits); break;
    // The values count up from 0 in the order of the keys: "noset" is 0, "odd" 1 and "even" 2.
    // These are the numbers kept in the record, so the order must not change.
    case IDC_PTZSET_PARITY: AddCaptions(field, {"noset", "odd", "even"}); break;
    case IDC_PTZSET_FLOW: AddCaptions(field, {"noset", "softcontrol", "hardcontrol"}); break;
    case IDC_PTZSET_PROTOCOL:
        for (int i = 0; i < ProtocolCount(); ++i)
            SendMessage(field, CB_ADDSTRING, static_cast<WPARAM>(i + 1), reinterpret_cast<LPARAM>(NameOf(i).text));
        break;
    case IDC_PTZSET_ADDRESS: SendMessage(field, EM_LIMITTEXT, 4, 0); break;
    case IDC_PTZSET_COPYTO: {
        // The grid's all cell, as on every other Copy To: the channels'
        // cells after it are numbered as the channels.
        AddAllItem(dialog, IDC_PTZSET_COPYTO);
        // Filling this box may not choose the first channel. If none was listed before and an IP
        // channel comes online between the two fills, AddChannels would name a channel that the
        // channel box does not hold.
        const int first = g_ptzSetFirstChannel;
        AddChannels(field);
        g_ptzSetFirstChannel = first;
        break;
    }
    default: break;
    }
}

int FieldWidth() {
    // Narrows the fields to three fifths when the dialog is not on the main display and the main
    // display is the VGA one: a width of 250 becomes 150.
    const int w = GetGlobalDefine(0);
    return GetCurDispDev() != GetMainDispDev() && GetMainDispDev() == GetVgaDispDevId() ? w * 3 / 5 : w;
}

PtzDecoderConfig EngineRecord(int channel) {
    PtzDecoderConfig record{};
    EngineGetPtzDecoderConfig(channel, &record);
    return record;
}

void InitRows(HWND dialog, PtzDecoderConfig& record) {
    for (const FieldRow& row : kRows) {
        const CtrlInfo* r = FindOutputRecord(kSection, row.key);
        if (r == nullptr) continue;
        const HWND field = CreateWindowEx(row.className, "", row.style, 0, row.id, r->x + r->w, r->y, FieldWidth(),
                                          r->h, dialog, 0);
        if (field == HWND_INVALID || field == nullptr) continue;
        FillRow(dialog, field, row.id);
        if (row.id == IDC_PTZSET_CHANNEL) {
            const int ptz = GetCurPtzChannel();
            // A PTZ channel the list does not hold (none chosen, or beyond
            // the list) shows the first listed channel instead.
            g_ptzSetChannel = GetScreenMode() == SCREEN_MODE_PTZ && IsListed(ptz) ? ptz : g_ptzSetFirstChannel;
            // Selects by channel number. With no listed channel the number is 0 and the record
            // keeps the zeros it was given by InitDialog.
            SendMessage(field, CB_SETCURINDEX, g_ptzSetChannel, 0);
            if (g_ptzSetChannel > 0) record = EngineRecord(g_ptzSetChannel);
        }
    }
    // The fields are set after the loop because the record is read while the channel row is
    // handled, before the other fields exist.
    ShowSerialFields(dialog, record);
    ChooseProtocol(dialog, g_ptzSetChannel, record, true);
    ShowAddress(dialog, record.address);
    Send(dialog, IDC_PTZSET_COPYTO, CB_SETCURSEL, 0);
    if (const CtrlInfo* copy = FindOutputRecord(kSection, "copy"))
        CreateCopyButton(dialog, copy, copy->y, LAYOUT_BUTTON_STYLE_DISABLED);
    EnableCopyButton(dialog, IDC_PTZSET_CHANNEL, 1);
}

void InitDialog(HWND dialog) {
    // Covers the whole set-up, so that selecting the first channel does not run ChangeChannel on a
    // half-built dialog.
    LoadingScope loading(dialog);
    g_ptzSetChannel = g_ptzSetPrevChannel = g_ptzSetFirstChannel = 0;
    SetPtzSetWindow(dialog);
    std::memset(g_editCopies, 0, sizeof g_editCopies);
    EngineGetPtzProtocolCount();
    PtzDecoderConfig record{};
    InitRows(dialog, record);
    CreateOutputLayoutButton(dialog, kSection, "default", IDC_PTZSET_DEFAULT, 1);
    CreateOutputLayoutButton(dialog, "commons", "apply", IDC_PTZSET_APPLY, 0);
    CreateOutputLayoutButton(dialog, "commons", "ok", IDC_PTZSET_OK, 1);
    CreateOutputLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    // Channel 0 here means that nothing is listed. Only cancel remains to press, and the fields
    // show the common settings instead of a channel's record.
    if (g_ptzSetChannel == 0) {
        for (int id : {IDC_PTZSET_DEFAULT, IDC_PTZSET_APPLY, IDC_PTZSET_OK}) ShowWindow(Item(dialog, id), SW_HIDE);
    }
    SetFocusChild(Item(dialog, IDCANCEL));
    if (g_ptzSetChannel == 0) ShowPtzCommonSettings(dialog);
    EnablePtzSerialFields(dialog, g_ptzSetChannel);
    g_ptzSetPrevChannel = g_ptzSetChannel;
}

// ---- the write-out ------------------------------------------------------------

void WriteChannel(int channel, const PtzDecoderConfig& source, int from) {
    PtzDecoderConfig stored = EngineRecord(channel);
    // Presets, routes and tracks kept for the old protocol do not carry over to another one. The
    // comparison needs the stored record as it was, so it comes before the merge replaces the
    // protocol.
    if (stored.protocol != source.protocol) ClearPtzChannelTables(channel);
    MergePtzDecoderConfig(from, channel, &source, &stored);
    EngineSetPtzDecoderConfig(GetCurLoginId(), channel, &stored);
    EngineApplyPtzProtocol(channel, stored.protocol);
}

void WriteOut(HWND dialog, const PtzDecoderConfig& record) {
    const int target = static_cast<int>(Send(dialog, IDC_PTZSET_CHANNEL, CB_GETCURINDEX));
    // The value 0 stands for all channels. Analog channels take the record whole; IP channels go
    // through WriteChannel, whose merge leaves their stored serial settings alone.
    if (target == 0) {
        ForEachStoredChannel([&](int channel, int ip) {
            if (ip == 0) {
                if (EngineRecord(channel).protocol != record.protocol) ClearPtzChannelTables(channel);
                EngineSetPtzDecoderConfig(GetCurLoginId(), channel, &record);
                EngineApplyPtzProtocol(channel, record.protocol);
            } else {
                WriteChannel(channel, record, channel);
            }
        });
    } else {
        // The shown channel is written from the fields, not from its edit copy, which can be older
        // than what the fields hold now. That is why the loop below leaves it out.
        WriteChannel(target, record, target);
        for (int c = 1; c <= PTZSET_CHANNELS; ++c) {
            const PtzSetEditCopy* copy = CopyOf(c);
            if (c != target && copy->edited) WriteChannel(c, copy->record, c);
        }
    }
    // One save after all channels are set. The copies are dropped afterwards, so the next channel
    // change reads the engine's records again.
    EngineSaveParams();
    std::memset(g_editCopies, 0, sizeof g_editCopies);
}

// ---- commands ---------------------------------------------------------------

void ChangeChannel(HWND dialog) {
    // The box already shows the new channel, while g_ptzSetChannel still names the old one, so the
    // fields are saved under the channel they belong to. A refused address puts the box back and
    // the user stays on the old channel.
    if (g_ptzSetChannel != 0 && SavePtzSettings(dialog, 1) != 0) {
        Send(dialog, IDC_PTZSET_CHANNEL, CB_SETCURINDEX, g_ptzSetChannel);
        return;
    }
    g_ptzSetPrevChannel = g_ptzSetChannel;
    g_ptzSetChannel = static_cast<int>(Send(dialog, IDC_PTZSET_CHANNEL, CB_GETCURINDEX));
    UpdateCopyButton(dialog, IDC_PTZSET_CHANNEL, 1);
    if (g_ptzSetChannel == 0) {
        SetEnabled(dialog, IDC_PTZSET_APPLY, 1);
        EnablePtzSerialFields(dialog, g_ptzSetFirstChannel);
        return;
    }
    LoadPtzSetChannel(dialog, g_ptzSetChannel);
    SetEnabled(dialog, IDC_PTZSET_DEFAULT, 1);
}

// Only switches buttons. The changed values stay in the fields until a channel change or a copy
// moves them to an edit copy, or a write-out reads them.
void MarkEdited(HWND dialog) {
    SetEnabled(dialog, IDC_PTZSET_APPLY, 1);
    SetEnabled(dialog, IDC_PTZSET_DEFAULT, 1);
    EnableCopyButton(dialog, IDC_PTZSET_CHANNEL, 1);
}

void ChangeProtocol(HWND dialog) {
    // With no single channel shown, the switch goes to the channel that was shown before.
    const int channel = g_ptzSetChannel != 0 ? g_ptzSetChannel : g_ptzSetPrevChannel;
    EngineApplyPtzProtocol(channel, ChosenProtocolId(dialog));
    MarkEdited(dialog);
}

void Copy(HWND dialog) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) != 0 || g_ptzSetChannel == 0) return;
    const int target = static_cast<int>(Send(dialog, IDC_PTZSET_COPYTO, CB_GETCURINDEX));
    // Copying a channel onto itself only gives a hint. Any other target receives an edit copy, and
    // the engine's record stays as it is until apply or OK.
    if (target == g_ptzSetChannel) {
        ShowHint(dialog, "pictureset", "samechan");
    } else if (CopyPtzSettings(dialog, g_ptzSetChannel, target) == 0) {
        SetEnabled(dialog, IDC_PTZSET_APPLY, 1);
        SetEnabled(dialog, IDC_PTZSET_DEFAULT, 1);
    }
    SetEnabled(dialog, IDC_COPY_BUTTON, 0);
}

// 0 when stored.
int Store(HWND dialog) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return -1;
    return SavePtzSettings(dialog, 0);
}

void Cancel(HWND dialog) {
    // Undoes the protocol switches made by ChangeProtocol and by loading channels, using the
    // stored records. Edit copies need no undoing, since they never reached the engine.
    ForEachStoredChannel([](int channel, int) { EngineApplyPtzProtocol(channel, EngineRecord(channel).protocol); });
    SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void OnCommand(HWND dialog, int id, int code) {
    // Relies on the field ids running without a gap from 4864 to 4872. Default, apply and OK have
    // ids outside this range and keep working while the fields load.
    if (g_loading && id >= IDC_PTZSET_CHANNEL && id <= IDC_PTZSET_COPYTO) return;
    switch (id) {
    case IDC_PTZSET_CHANNEL:
        if (code == CBN_SELCHANGE) ChangeChannel(dialog);
        break;
    case IDC_PTZSET_BAUD:
    case IDC_PTZSET_FLOW:
        if (code == CBN_SELCHANGE) MarkEdited(dialog);
        break;
    case IDC_PTZSET_ADDRESS:
        if (code == EN_CHANGE || code == 3) MarkEdited(dialog);
        break;
    case IDC_PTZSET_PROTOCOL:
        if (code == CBN_SELCHANGE) ChangeProtocol(dialog);
        break;
    case IDC_PTZSET_COPYTO:
        if (code == CBN_SELCHANGE) EnableCopyButton(dialog, IDC_PTZSET_CHANNEL, 1);
        break;
    case IDC_COPY_BUTTON: Copy(dialog); break;
    case IDC_PTZSET_DEFAULT:
        ShowDefaultLine(dialog);
        SetEnabled(dialog, IDC_PTZSET_APPLY, 1);
        // Stays off until the next edit. The loading scope in ShowDefaultLine matters here:
        // without it, the baud field's late notice would run MarkEdited and switch the button on
        // again.
        SetEnabled(dialog, IDC_PTZSET_DEFAULT, 0);
        EnableCopyButton(dialog, IDC_PTZSET_CHANNEL, 1);
        break;
    case IDC_PTZSET_APPLY:
        if (Store(dialog) == 0) {
            SetEnabled(dialog, IDC_PTZSET_APPLY, 0);
            EnableCopyButton(dialog, IDC_PTZSET_CHANNEL, 1);
        }
        break;
    case IDC_PTZSET_OK:
        if (Store(dialog) == 0) SendMessage(dialog, MSG_CLOSE, 0, 0);
        break;
    case IDCANCEL: Cancel(dialog); break;
    default: break;
    }
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    for (const FieldRow& row : kRows) DrawRecordCaption(hdc, kSection, row.key);
    FillBottomBand(dialog, hdc, OutputRecordHeight(kSection, "hint"));
    EndPaint(dialog, hdc);
}

}  // namespace

int OpenPtzSetDialog(HWND owner) {
    char caption[64] = {};
    CopyWindowCaption(kSection, caption, sizeof caption);
    const MenuInfo& menu = GetCurDispDev() == GetMainDispDev() ? SystemInfo : CVBS_SysInfo;
    return RunScreenDialog(owner, PtzSetDialogProc, {menu.win_width, menu.win_height, caption, SCREEN_EXSTYLE_FRAMED});
}

LRESULT PtzSetDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND: OnCommand(dialog, LOWORD(wParam), HIWORD(wParam)); break;
    case MSG_CLOSE:
        // Withdraws the handle that InitDialog published before the dialog ends, so that it does
        // not outlive the window.
        SetPtzSetWindow(HWND_INVALID);
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    case kMsgLoaded: g_loading = false; return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int SavePtzSettings(HWND dialog, int mode) {
    const int channel = g_ptzSetChannel != 0 ? g_ptzSetChannel : g_ptzSetPrevChannel;
    PtzDecoderConfig record{};
    // No selection reads as a negative position, which as an unsigned number would be huge; it
    // becomes 0, the first rate of the list.
    record.baudRate = static_cast<uint32_t>(std::max<LRESULT>(Send(dialog, IDC_PTZSET_BAUD, CB_GETCURSEL), 0));
    record.dataBits = static_cast<uint8_t>(Send(dialog, IDC_PTZSET_DATA, CB_GETCURSEL));
    record.stopBits = static_cast<uint8_t>(Send(dialog, IDC_PTZSET_STOP, CB_GETCURSEL));
    record.parity = static_cast<uint8_t>(Send(dialog, IDC_PTZSET_PARITY, CB_GETCURINDEX));
    record.flowControl = static_cast<uint8_t>(Send(dialog, IDC_PTZSET_FLOW, CB_GETCURINDEX));
    record.protocol = static_cast<uint16_t>(ChosenProtocolId(dialog));
    int address = 0;
    // Comes before either mode acts, so a refused address leaves both the edit copies and the
    // engine untouched.
    if (ReadAddress(dialog, channel, &address) != 0) return -2;
    record.address = static_cast<uint16_t>(address);
    if (mode == 0) {
        WriteOut(dialog, record);
        return 0;
    }
    // Flags the channel even when its values equal the stored ones. With channel 0 there is no
    // slot, so nothing is kept.
    if (PtzSetEditCopy* copy = CopyOf(g_ptzSetChannel)) *copy = {record, 1};
    return 0;
}

void LoadPtzSetChannel(HWND dialog, int channel) {
    LoadingScope loading(dialog);
    const PtzSetEditCopy* copy = CopyOf(channel);
    // Unsaved edits win over the engine's record, so returning to a channel shows what the user
    // left there.
    PtzDecoderConfig record = copy != nullptr && copy->edited ? copy->record : EngineRecord(channel);
    ShowSerialFields(dialog, record);
    ChooseProtocol(dialog, channel, record, false);
    const AddressRange range = RangeOf(channel);
    // An address outside the decoder's range is shown as the maximum: with a range of 0..31, a
    // stored 200 appears as 31. The stored record changes only with a write-out.
    ShowAddress(dialog, record.address >= range.min && record.address <= range.max ? record.address : range.max);
    EnablePtzSerialFields(dialog, channel);
}

void EnablePtzSerialFields(HWND dialog, int channel) {
    // The serial line belongs to analog channels, so its fields are off for IP channels. With 4
    // analog channels, 4 switches them on and 5 off; 0 counts as analog.
    const int on = channel <= AnalogCount() ? 1 : 0;
    for (int id : {IDC_PTZSET_BAUD, IDC_PTZSET_DATA, IDC_PTZSET_STOP, IDC_PTZSET_FLOW, IDC_PTZSET_PARITY})
        SetEnabled(dialog, id, on);
}

void MergePtzDecoderConfig(int from, int to, const PtzDecoderConfig* source, PtzDecoderConfig* target) {
    // The target is overwritten with the stored record of channel "to" before anything is taken
    // from the source, so the two pointers must not name the same record.
    if (source == nullptr || target == nullptr) return;
    *target = EngineRecord(to);
    const int n = AnalogCount();
    // The line settings pass only between analog channels. With 4 of them, copying 2 to 3 takes
    // everything, while copying 2 to 6 takes only protocol and address.
    if (from <= n && to <= n) {
        target->baudRate = source->baudRate;
        target->dataBits = source->dataBits;
        target->stopBits = source->stopBits;
        target->parity = source->parity;
        target->flowControl = source->flowControl;
    }
    target->protocol = source->protocol;
    target->address = source->address;
}

int CopyPtzSettings(HWND dialog, int from, int target) {
    SavePtzSettings(dialog, 1);
    const PtzSetEditCopy* source = CopyOf(from);
    if (source == nullptr) return 0;
    const PtzDecoderConfig record = source->record;
    const auto copyTo = [&](int channel) {
        PtzSetEditCopy* copy = CopyOf(channel);
        // The source keeps the copy just made from the fields. Every other target is built on its
        // stored record, so earlier unsaved edits of that channel are replaced.
        if (copy == nullptr || channel == from) return;
        PtzDecoderConfig merged{};
        MergePtzDecoderConfig(from, channel, &record, &merged);
        *copy = {merged, 1};
    };
    if (target == 0) ForEachStoredChannel([&](int channel, int) { copyTo(channel); });
    else copyTo(target);
    return 0;
}

void ShowPtzCommonSettings(HWND dialog) {
    LoadingScope loading(dialog);
    PtzDecoderConfig record{};
    EngineGetPtzCopyConfig(&record);
    const int sel = static_cast<int>(Send(dialog, IDC_PTZSET_CHANNEL, CB_GETCURINDEX));
    if (sel <= AnalogCount()) ShowSerialFields(dialog, record);
    SelectProtocolById(dialog, record.protocol);
    const int row = RowById(record.protocol);
    // A protocol that is no longer in the list is applied as 0.
    const int id = row < 0 ? 0 : GetPtzProtocolList()->rows[row].id;
    if (sel == 0) ForEachStoredChannel([&](int channel, int) { EngineApplyPtzProtocol(channel, id); });
    else EngineApplyPtzProtocol(sel, id);
    ShowAddress(dialog, record.address);
    if (sel != 0) return;
    ForEachStoredChannel([&](int channel, int) {
        // Flags every stored channel with the whole record, serial settings included. For IP
        // channels the merge in WriteChannel later leaves those settings out.
        if (PtzSetEditCopy* copy = CopyOf(channel)) *copy = {record, 1};
    });
}

// The pointer leads into the live table: later edits show through it, and a write-out zeroes what
// it points to.
const PtzDecoderConfig* GetPtzSetEditCopy(int channel, int* edited) {
    const PtzSetEditCopy* copy = CopyOf(channel);
    if (edited != nullptr) *edited = copy != nullptr ? copy->edited : 0;
    return copy != nullptr ? &copy->record : nullptr;
}
