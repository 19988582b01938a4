// The OSD page (see osd_page.h).
#include "osd_page.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "area_setup.h"
#include "control.h"
#include "copy_button.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "live_picture.h"
#include "model_checks.h"
#include "picture_advanced_page.h"
#include "picture_set_sheet.h"
#include "picture_set_state.h"
#include "record_channel_list.h"
#include "record_page.h"
#include "record_set_sheet.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Lets the user edit how the name, date and time are overlaid on a channel's picture, then writes
// the result to the engine. The state sits in g_osd: the picture record being edited, the overlay
// values taken out of it, and a table of values waiting per channel. InitPage builds the controls
// and loads a channel, and ReadFields brings the controls back into g_osd before a check, store or
// copy. Copies and refused writes go into the table, which a later store of a single channel works
// through. Channel 0 stands for all channels.
constexpr char kSection[] = "pictureset";

namespace {

constexpr int kIdOk = 4101;
constexpr uint32_t kListStyle = 0x4800004b;
constexpr uint32_t kChoiceStyle = 0x4800000b;
constexpr uint32_t kEditStyle = 0x48000000;
constexpr uint32_t kCheckStyle = 0x48000003;
constexpr uint32_t kButtonStyle = 0x48020000;
constexpr uint32_t kButtonOffStyle = 0x4c020000;
// Room for a name read from the field: 31 bytes, its terminator, and one
// byte to spare so that an over-long text shows as such.
constexpr int kNameRead = OSD_NAME_BYTES + 1;

constexpr const char* kLabelKeys[] = {"channelsel", "channelname", "displayname", "displaydate", "displayweek",
                                      "datetype",   "hourtype",    "osdattrib",   "channelpos",  "osdcopy"};

// Values that still have to reach the engine for one channel. While pending is 0 the other two
// members carry nothing.
struct OsdPending {
    OsdSettings osd;
    uint32_t pending;
    char name[OSD_NAME_BYTES];
};

// The osd member is a working copy of the overlay part of edit: TakeOsdSettings fills it from
// there and PutOsdSettings puts it back. Code that changes one has to bring the other into line.
struct OsdPageState {
    PictureConfig edit{};
    OsdSettings osd{};
    std::array<OsdPending, PICTURE_CHANNELS> pending{};
};
OsdPageState g_osd;

// Channels count from 1, so channel 1 uses slot 0. Channel 0 (all) and numbers past
// PICTURE_CHANNELS give null, which callers taking a channel from outside must test for.
OsdPending* PendingOf(int channel) {
    if (channel < 1 || channel > PICTURE_CHANNELS) return nullptr;
    return &g_osd.pending[channel - 1];
}

void ClearPending() { g_osd.pending.fill(OsdPending{}); }

void Enable(HWND page, int id, int on) { SendDlgItemMessage(page, id, MSG_ENABLE, on ? 1 : 0, 0); }
void Check(HWND page, int id, int on) { SendDlgItemMessage(page, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
int Checked(HWND page, int id) { return SendDlgItemMessage(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
int Value(HWND page, int id) { return static_cast<int>(SendDlgItemMessage(page, id, CB_GETCURINDEX, 0, 0)); }
void Show(HWND page, int id, int value) { SendDlgItemMessage(page, id, CB_SETCURINDEX, static_cast<WPARAM>(value), 0); }

// A name kept in the record's 32 bytes, terminated whatever the engine left.
void CopyName(char (&out)[OSD_NAME_BYTES], const char* name, size_t nameSize) {
    char text[kNameRead] = {};
    CopyFieldText(text, sizeof text, name, nameSize);
    CopyTextCut(out, sizeof out, text);
}

// The field cuts its text by bytes: a GB2312 lead byte left at the end
// without its second byte is no character and goes.
void DropHalfCharacter(char (&name)[OSD_NAME_BYTES]) {
    // Probes the active encoding with one two-byte character: if a cut at 1 byte yields length 0,
    // the pair counts as a single character and the text is GB2312.
    const bool gb2312 = CutTextLength("\xb0\xa1", 1) == 0;
    const size_t n = strnlen(name, sizeof name);
    // The empty test also guards the index n - 1. A last byte below 0x81 is no lead byte, so the
    // name is already whole.
    if (!gb2312 || n == 0 || static_cast<unsigned char>(name[n - 1]) < 0x81) return;
    // If a cut just before the last byte is a character boundary, that byte stands alone. For
    // "A\xb0", n is 2 and the cut at 1 stays 1, so the byte goes; for "\xb0\xa1" the cut at 1
    // falls back to 0 and both bytes stay.
    if (CutTextLength(std::string_view(name, n), n - 1) == n - 1) name[n - 1] = '\0';
}

// ---- Creation ---------------------------------------------------------------

struct Offsets {
    int check;     // the check boxes move right by the widest label overflow
    int position;  // the "set" button by the overflow of its row's label
};

Offsets MeasureOffsets() {
    Offsets o{};
    for (const char* key : {"displayname", "displaydate", "displayweek"})
        o.check = std::max(o.check, GetCtrlTextOverflow(FindOutputRecord(kSection, key), 4));
    // Past a third of the field width, the boxes line up with the fields' right edge instead. With
    // a field width of 200 and a box width of 20, an overflow of 70 exceeds 66 and becomes 180, so
    // the box ends at 200.
    if (o.check > GetGlobalDefine(0) / 3) o.check = GetGlobalDefine(0) - GetGlobalDefine(1);
    o.position = GetCtrlTextOverflow(FindOutputRecord(kSection, "channelpos"), 4);
    return o;
}

// Places the control directly right of its caption's layout record, at the common field width.
// Without a record nothing is created and the result is null.
HWND CreateField(HWND page, const char* key, const char* cls, uint32_t style, int id) {
    const CtrlInfo* r = FindOutputRecord(kSection, key);
    if (!r) return nullptr;
    return CreateWindowEx(cls, "", style, 0, id, r->x + r->w, r->y, GetGlobalDefine(0), r->h, page, 0);
}

void CreateCheck(HWND page, const char* key, int id, int offset) {
    const CtrlInfo* r = FindOutputRecord(kSection, key);
    if (r) CreateWindowEx("button", "", kCheckStyle, 0, id, r->x + r->w + offset, r->y, GetGlobalDefine(1), r->h, page, 0);
}

// Item i carries firstValue + i as its value, the number that Show and Value work with. A missing
// caption still adds a blank item, so that value remains selectable.
void AddChoices(HWND page, int id, const char* const* keys, int count, int firstValue) {
    for (int i = 0; i < count; ++i) {
        const CtrlInfo* cap = FindMainRecord(kSection, keys[i]);
        SendDlgItemMessage(page, id, CB_ADDSTRING, static_cast<WPARAM>(firstValue + i),
                           reinterpret_cast<LPARAM>(cap && cap->caption ? cap->caption : ""));
    }
}

constexpr const char* kDateKeys[] = {"osdype0", "osdype1", "osdype2", "osdype3", "osdype4", "osdype5"};
constexpr const char* kHourKeys[] = {"hour_type0", "hour_type1"};
constexpr const char* kAttribKeys[] = {"osdattrib1", "osdattrib2", "osdattrib3", "osdattrib4"};

// Chinese dates come in six forms; the other languages know three.
int DateFormatCount() { return SystemInfo.language == 2 ? 6 : 3; }

void CreateButtons(HWND page, const Offsets& o) {
    const CtrlInfo* row = FindOutputRecord(kSection, "channelpos");
    const CtrlInfo* set = FindOutputRecord(kSection, "set");
    // The offset is added to the left edge and taken off the width, so the right edge stays in
    // line with the fields: with a width of 200 and an offset of 30 the button is 170 wide.
    if (row && set)
        CreateWindowEx("button", set->caption ? set->caption : "", kButtonStyle, 0, IDC_OSD_SET,
                       row->x + row->w + o.position, row->y, GetGlobalDefine(0) - o.position, row->h - 2, page, 0);
    if (const CtrlInfo* copy = FindOutputRecord(kSection, "copy"))
        CreateWindowEx("button", copy->caption ? copy->caption : "", kButtonOffStyle, 0, IDC_PICTURE_COPY, copy->x,
                       copy->y, copy->w, copy->h - 2, page, 0);
}

void CreateControls(HWND page, const Offsets& o) {
    CreateField(page, "channelsel", "combobox", kListStyle, IDC_OSD_CHANNEL);
    FillPictureChannels(page, IDC_OSD_CHANNEL, 0);
    // The limit of one byte less than the record's name leaves room for the terminator.
    if (HWND name = CreateField(page, "channelname", "sledit", kEditStyle, IDC_OSD_NAME))
        SendMessage(name, EM_LIMITTEXT, OSD_NAME_BYTES - 1, 0);
    CreateCheck(page, "displayname", IDC_OSD_SHOW_NAME, o.check);
    CreateCheck(page, "displaydate", IDC_OSD_SHOW_DATE, o.check);
    CreateCheck(page, "displayweek", IDC_OSD_SHOW_WEEK, o.check);
    CreateField(page, "datetype", "combobox", kChoiceStyle, IDC_OSD_DATE_FORMAT);
    AddChoices(page, IDC_OSD_DATE_FORMAT, kDateKeys, DateFormatCount(), 0);
    CreateField(page, "hourtype", "combobox", kChoiceStyle, IDC_OSD_HOUR_FORMAT);
    AddChoices(page, IDC_OSD_HOUR_FORMAT, kHourKeys, 2, 0);
    CreateField(page, "osdattrib", "combobox", kChoiceStyle, IDC_OSD_ATTRIBUTE);
    // Attribute values run from 1 to 4, unlike the date and hour formats, which start at 0.
    AddChoices(page, IDC_OSD_ATTRIBUTE, kAttribKeys, 4, 1);
    CreateField(page, "osdcopy", "combobox", kListStyle, IDC_OSD_COPY_TO);
    FillPictureChannels(page, IDC_OSD_COPY_TO, 1);
    // Selects by position, not by value as Show does: the first entry is chosen whatever channel
    // it stands for.
    SendDlgItemMessage(page, IDC_OSD_COPY_TO, CB_SETCURSEL, 0, 0);
    CreateButtons(page, o);
}

// The channel the page opens on: the first listed one on the URL-camera
// models, else the one the camera dialogs handed over (0: all).
int StartChannel() {
    if (IsUrlCameraModel()) {
        const RecordChannelList list = ListRecordChannels(EngineHasIpChannels() == 0, 1, 0);
        // With no channel listed the page opens on 0, all channels.
        return list.count > 0 ? list.channels[0] : 0;
    }
    int mode = 0;
    int channel = 0;
    GetIpcEditChannel(&mode, &channel);
    return channel;
}

// Needs the current channel set beforehand, because for channel 0 the name field is left blank:
// one name can't stand for all channels.
void ShowValues(HWND page) {
    char name[kNameRead] = {};
    if (GetPictureSetChannel() != 0) CopyFieldText(name, sizeof name, g_osd.edit.name, sizeof g_osd.edit.name);
    SetDlgItemText(page, IDC_OSD_NAME, name);
    Check(page, IDC_OSD_SHOW_NAME, g_osd.osd.nameShown != 0);
    Check(page, IDC_OSD_SHOW_DATE, g_osd.osd.dateShown != 0);
    Check(page, IDC_OSD_SHOW_WEEK, g_osd.osd.weekShown != 0);
    // The weekday is shown as part of the date, so its box can be used just while the date box is
    // ticked.
    Enable(page, IDC_OSD_SHOW_WEEK, g_osd.osd.dateShown != 0);
    Show(page, IDC_OSD_DATE_FORMAT, g_osd.osd.dateFormat);
    Show(page, IDC_OSD_HOUR_FORMAT, g_osd.osd.hourFormat);
    Show(page, IDC_OSD_ATTRIBUTE, g_osd.osd.osdAttribute);
}

void EnableFields(HWND page) {
    // Walks the whole id range from the name field to the copy list, so a control given an id in
    // between is enabled too. The week box is left out because it follows the date box.
    for (int id = IDC_OSD_NAME; id <= IDC_OSD_COPY_TO; ++id)
        if (id != IDC_OSD_SHOW_WEEK) Enable(page, id, 1);
    Enable(page, IDC_OSD_SET, 1);
}

void InitPage(HWND page) {
    const Offsets o = MeasureOffsets();
    // Values still waiting from an earlier opening of the page, for instance after Cancel, are
    // dropped here.
    ClearPending();
    CreateLayoutButton(page, "commons", "ok", kIdOk, 1);
    CreateLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    CreateControls(page, o);
    const int channel = StartChannel();
    // Must come before ShowValues, which asks for this channel to decide whether a name is shown.
    SetPictureSetChannel(channel);
    Show(page, IDC_OSD_CHANNEL, channel);
    if (ReadPictureRecord(channel, &g_osd.edit) != 0) ShowIpcRecordHint(page);
    g_osd.osd = TakeOsdSettings(g_osd.edit);
    ShowValues(page);
    CreateLayoutButton(page, kSection, "record", IDC_OSD_RECORD, 1);
    CreateLayoutButton(page, "commons", "apply", IDC_PICTURE_APPLY, 0);
    EnableFields(page);
    Enable(page, IDC_OSD_SHOW_WEEK, g_osd.osd.dateShown != 0);
    UpdateCopyButtonPair(page, IDC_OSD_CHANNEL, IDC_OSD_COPY_TO);
}

void Paint(HWND page) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    // The row labels are no child windows; they are drawn again on each paint.
    for (const char* key : kLabelKeys) DrawRecordCaption(hdc, kSection, key);
    FillBottomBand(page, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(page, hdc);
}

// ---- Channels -----------------------------------------------------------------

void LoadChannel(HWND page, int channel) {
    // Waiting values win over the engine's record, so returning to a channel shows what was copied
    // to it or what a refused write left behind.
    if (OsdPending* p = PendingOf(channel); p && p->pending) {
        PutOsdSettings(p->osd, &g_osd.edit);
        std::memcpy(g_osd.edit.name, p->name, sizeof g_osd.edit.name);
    } else if (ReadPictureRecord(channel, &g_osd.edit) != 0) {
        ShowIpcRecordHint(page);
        // Without this the fields would show the previous channel's values under the new channel's
        // number.
        std::memset(&g_osd.edit, 0, sizeof g_osd.edit);
    }
    g_osd.osd = TakeOsdSettings(g_osd.edit);
    EnableFields(page);
    UpdateCopyButtonPair(page, IDC_OSD_CHANNEL, IDC_OSD_COPY_TO);
    ShowValues(page);
}

void OnChannelChosen(HWND page) {
    const int channel = Value(page, IDC_OSD_CHANNEL);
    SetPictureSetChannel(channel);
    // For all channels the other fields keep what they show, and a store then writes those values
    // to each listed channel. The name field is emptied and locked.
    if (channel == 0) {
        SetDlgItemText(page, IDC_OSD_NAME, "");
        Enable(page, IDC_OSD_NAME, 0);
    } else {
        Enable(page, IDC_OSD_NAME, 1);
        LoadChannel(page, channel);
    }
    Enable(page, IDC_PICTURE_APPLY, 1);
    FollowOsdChannel(channel);
}

// ---- Store ----------------------------------------------------------------------

// The page's fields into g_osd.osd (and the edited name into the edit copy);
// -20 for a name with a refused character.
int ReadFields(HWND page) {
    char text[kNameRead] = {};
    // Reads up to 32 bytes, one more than a name may have; the zeroed buffer keeps the text
    // terminated.
    SendDlgItemMessage(page, IDC_OSD_NAME, MSG_GETTEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
    // Checked before g_osd is touched, so a refused name leaves the edited record and values as
    // they were.
    if (HasBadNameChar(text)) return -20;
    char name[OSD_NAME_BYTES] = {};
    CopyTextCut(name, sizeof name, text);
    DropHalfCharacter(name);
    // Compares the full 32 bytes, zero padding included; a difference also marks the channel menu
    // as out of date.
    if (std::memcmp(name, g_osd.edit.name, sizeof name) != 0) {
        SetChanMenuDirty(1);
        std::memcpy(g_osd.edit.name, name, sizeof name);
    }
    // Starts again from the record, so a setting that isn't read from a control below keeps the
    // record's value.
    g_osd.osd = TakeOsdSettings(g_osd.edit);
    g_osd.osd.nameShown = Checked(page, IDC_OSD_SHOW_NAME);
    g_osd.osd.dateShown = Checked(page, IDC_OSD_SHOW_DATE);
    // With the date hidden the week box is disabled, and the week flag just taken from the record
    // stands. Ticking the date again can then bring the earlier choice back.
    if (g_osd.osd.dateShown) g_osd.osd.weekShown = static_cast<uint8_t>(Checked(page, IDC_OSD_SHOW_WEEK));
    g_osd.osd.dateFormat = static_cast<uint8_t>(Value(page, IDC_OSD_DATE_FORMAT));
    g_osd.osd.hourFormat = static_cast<uint8_t>(Value(page, IDC_OSD_HOUR_FORMAT));
    g_osd.osd.osdAttribute = static_cast<uint8_t>(Value(page, IDC_OSD_ATTRIBUTE));
    return 0;
}

// Replaces what was waiting for the channel. Channel 0 has no entry and is ignored; a null name
// leaves the entry's earlier name.
void Remember(int channel, const OsdSettings& osd, const char* name) {
    OsdPending* p = PendingOf(channel);
    if (!p) return;
    p->pending = 1;
    p->osd = osd;
    if (name) CopyName(p->name, name, OSD_NAME_BYTES);
}

// Reads the channel's record, puts the OSD values (and a name) into it and
// writes it back: 1 when the engine refused it.
int WriteChannel(int channel, const OsdSettings& osd, const char* name) {
    PictureConfig record{};
    ReadPictureRecord(channel, &record);
    // Replaces just the overlay part; the rest of the record goes back as it was read.
    PutOsdSettings(osd, &record);
    if (name) CopyName(record.name, name, OSD_NAME_BYTES);
    return EngineSetPictureConfig(GetCurLoginId(), channel, &record) != 0;
}

// Writes every pending entry but skip's; a refused one stays pending, the
// rest are cleared. The count of refusals.
int WritePending(int skip) {
    int refused = 0;
    for (int c = 1; c <= PICTURE_CHANNELS; ++c) {
        OsdPending* p = PendingOf(c);
        // The skipped channel has just been written by the caller. The loop stays within 1 to
        // PICTURE_CHANNELS, so the entry is not null.
        if (c == skip || !p->pending) continue;
        if (WriteChannel(c, p->osd, p->name)) {
            ++refused;
            continue;
        }
        *p = OsdPending{};
    }
    return refused;
}

// Writes the shown channel first, then the values waiting for others, and saves once after all of
// them. A refusal of any of these gives -1, though the accepted channels stay stored.
int StoreOne(int channel) {
    // StoreOsdPage takes the values out of edit again afterwards. After a refusal edit is not read
    // anew, so without this line the user's changes would be lost there.
    PutOsdSettings(g_osd.osd, &g_osd.edit);
    // Over the engine's record, not the copy read at loading: the other page
    // of the sheet may have stored the channel's detection since.
    const bool refused = WriteChannel(channel, g_osd.osd, g_osd.edit.name) != 0;
    // A refused channel keeps the page's edits for the next store.
    if (refused) Remember(channel, g_osd.osd, g_osd.edit.name);
    const int others = WritePending(channel);
    EngineSaveParams();
    if (!refused) {
        // Reads back what the engine now holds, and clears the channel's entry, which LoadChannel
        // would otherwise prefer to the stored record.
        ReadPictureRecord(channel, &g_osd.edit);
        if (OsdPending* p = PendingOf(channel)) *p = OsdPending{};
    }
    return refused || others ? -1 : 0;
}

// Writes the page's values to each listed channel, but not a name from the page. Refused channels
// are remembered and the loop carries on with the rest.
int StoreAll() {
    int refused = 0;
    const RecordChannelList list = ListRecordChannels(1, 1, 0);
    for (int i = 0; i < list.count; ++i) {
        const int c = list.channels[i];
        OsdPending* p = PendingOf(c);
        // Just a name already waiting for the channel is sent along; null makes WriteChannel keep
        // the name in the engine's record.
        const char* name = p && p->pending ? p->name : nullptr;
        if (!WriteChannel(c, g_osd.osd, name)) {
            if (p) *p = OsdPending{};
            continue;
        }
        ++refused;
        // The refused channel keeps its own name for the next store.
        PictureConfig current{};
        // WritePending sends an entry's name whatever it holds, so an entry without the current
        // name would blank it on the next store.
        if (!name) ReadPictureRecord(c, &current);
        Remember(c, g_osd.osd, name ? name : current.name);
    }
    EngineSaveParams();
    // After a store to all channels, channel 1's record stands for them on the page.
    ReadPictureRecord(1, &g_osd.edit);
    return refused ? -1 : 0;
}

// ---- Commands ---------------------------------------------------------------

}  // namespace

// Combines the edited record with what the controls show at this moment, without changing g_osd or
// storing anything.
OsdBoxLook ReadOsdPageLook(HWND page) {
    OsdBoxLook look = OsdBoxLookOf(g_osd.edit);
    char text[kNameRead] = {};
    SendDlgItemMessage(page, IDC_OSD_NAME, MSG_GETTEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
    // An empty field keeps the record's name in the look, whereas ReadFields would take the empty
    // name over.
    if (text[0] != '\0') {
        char name[OSD_NAME_BYTES] = {};
        CopyTextCut(name, sizeof name, text);
        DropHalfCharacter(name);
        std::memcpy(look.name, name, sizeof look.name);
    }
    const int date = Value(page, IDC_OSD_DATE_FORMAT), hour = Value(page, IDC_OSD_HOUR_FORMAT);
    // A negative value means no item is selected; the record's format then stays.
    if (date >= 0) look.dateFormat = static_cast<uint8_t>(date);
    if (hour >= 0) look.hourFormat = static_cast<uint8_t>(hour);
    // The weekday needs both boxes ticked here, while ReadFields keeps the stored week flag when
    // the date is hidden.
    look.weekShown = Checked(page, IDC_OSD_SHOW_DATE) && Checked(page, IDC_OSD_SHOW_WEEK) ? 1 : 0;
    return look;
}

namespace {

void Changed(HWND page) {
    Enable(page, IDC_PICTURE_APPLY, 1);
    UpdateCopyButtonPair(page, IDC_OSD_CHANNEL, IDC_OSD_COPY_TO);
}

// Handles a refused name, with the focus put back on its field, and a refused write. Other results
// pass silently.
void ShowStoreHint(HWND page, int result) {
    if (result == -20) {
        ShowNameHint(page, kSection, "channelname");
        SetFocusChild(GetDlgItem(page, IDC_OSD_NAME));
    } else if (result == -1) {
        ShowSetParamErrorHint(page);
    }
}

// Writes nothing to the engine, but a successful check does move the field values into g_osd.
int CheckPage(HWND page) {
    const int result = ReadFields(page);
    if (result != 0) ShowStoreHint(page, result);
    return result;
}

// Apply, and the first step of OK: 0 when stored.
int ApplyPage(HWND page) {
    // The right is tested before the fields are read, so a user without it changes nothing. The
    // result of -1 also keeps OK from closing the sheet.
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return -1;
    const int result = StoreOsdPage(page, 0);
    if (result != 0) {
        ShowStoreHint(page, result);
        return result;
    }
    Enable(page, IDC_PICTURE_APPLY, 0);
    UpdateCopyButtonPair(page, IDC_OSD_CHANNEL, IDC_OSD_COPY_TO);
    return 0;
}

void OnCopy(HWND page) {
    const int result = CopyOsdPage(page, GetPictureSetChannel(), Value(page, IDC_OSD_COPY_TO));
    if (result == 0) {
        Enable(page, IDC_PICTURE_COPY, 0);
        // The copy has just been remembered, not written, so Apply must be available to store it.
        Enable(page, IDC_PICTURE_APPLY, 1);
    } else if (result == -20) {
        ShowStoreHint(page, result);
    }
}

void OnDateShown(HWND page) {
    const int shown = Checked(page, IDC_OSD_SHOW_DATE);
    Enable(page, IDC_OSD_SHOW_WEEK, shown);
    // Restores the week choice last held in g_osd, from loading or the last reading of the fields.
    if (shown) Check(page, IDC_OSD_SHOW_WEEK, g_osd.osd.weekShown != 0);
    Changed(page);
}

void OnRecordSettings(HWND page) {
    SetRecordSetOrigin(RECORD_SET_FROM_PICTURE_SET);
    OpenRecordSetDialog(page);
}

void Command(HWND page, int id, int code) {
    switch (id) {
    case IDC_OSD_CHANNEL:
        if (code == CBN_SELCHANGE) OnChannelChosen(page);
        break;
    case IDC_OSD_NAME:
        if (code == EN_EDITED) Changed(page);  // typed by the user, not set by the page
        break;
    case IDC_OSD_SHOW_NAME:
    case IDC_OSD_SHOW_WEEK: Changed(page); break;
    case IDC_OSD_SHOW_DATE: OnDateShown(page); break;
    case IDC_OSD_DATE_FORMAT:
    case IDC_OSD_HOUR_FORMAT:
    case IDC_OSD_ATTRIBUTE:
        if (code == CBN_SELCHANGE) Changed(page);
        break;
    case IDC_OSD_COPY_TO:
        if (code == CBN_SELCHANGE) UpdateCopyButtonPair(page, IDC_OSD_CHANNEL, IDC_OSD_COPY_TO);
        break;
    case IDC_OSD_SET: StartAreaSetup(page, SCREEN_MODE_OSD_EDIT); break;
    case IDC_OSD_RECORD: OnRecordSettings(page); break;
    case IDC_PICTURE_COPY: OnCopy(page); break;
    case IDC_PICTURE_APPLY: ApplyPage(page); break;
    case kIdOk:
        // After a failed store the sheet stays open with the user's input.
        if (ApplyPage(page) == 0) CloseRecordSheet(page);
        break;
    case IDCANCEL: CloseRecordSheet(page); break;
    default: break;
    }
}

constexpr RecordPageOps kOps = {InitPage, Paint, Command, nullptr, {CheckPage, ApplyPage}};

}  // namespace

LRESULT OsdPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return DispatchRecordPage(kOps, page, message, wParam, lParam);
}

// Mode 1 remembers the fields for a later store; other modes write to the engine at once. Returns
// 0, -20 for a refused name, or -1 when a write was refused.
int StoreOsdPage(HWND page, int mode) {
    if (const int r = ReadFields(page); r != 0) return r;
    const int channel = GetPictureSetChannel();
    if (mode == 1) {
        // For all channels there is no entry to fill; the values just stay in g_osd.
        if (channel != 0) Remember(channel, g_osd.osd, g_osd.edit.name);
        return 0;
    }
    const int result = channel != 0 ? StoreOne(channel) : StoreAll();
    // The store may have read the record again, so the values are taken anew; after a store to all
    // channels they are channel 1's.
    g_osd.osd = TakeOsdSettings(g_osd.edit);
    // A name stored (this channel's or one waiting for another) is the one
    // its tiles show.
    RereadLiveChannelNames();
    return result;
}

// Copies by way of the waiting table, without writing to the engine. Copying channel 1 to 3 leaves
// entries for both; the next Apply on channel 1 writes 1 and then 3 through WritePending. Returns
// -2 when source and target are the same, after showing the hint itself.
int CopyOsdPage(HWND page, int source, int target) {
    // Brings the fields into g_osd.osd, which the copy reads below. It works on the page's current
    // channel, so source has to be that channel.
    const int remembered = StoreOsdPage(page, 1);
    if (source == target) {
        ShowHint(page, kSection, "samechan");
        return remembered != 0 ? remembered : -2;
    }
    if (remembered != 0) return remembered;
    auto copyTo = [&](int c) {
        OsdPending* p = PendingOf(c);
        if (!p) return;
        // The target keeps its own name: one already waiting stays, otherwise the name is fetched
        // from the engine's record, because a later store writes the entry's name too.
        const bool named = p->pending && p->name[0] != '\0';
        p->pending = 1;
        p->osd = g_osd.osd;
        if (named) return;
        PictureConfig record{};
        ReadPictureRecord(c, &record);
        CopyName(p->name, record.name, sizeof record.name);
    };
    const RecordChannelList targets = PictureCopyTargets(source, target);
    for (int i = 0; i < targets.count; ++i) copyTo(targets.channels[i]);
    return 0;
}

// Hands out the live record, not a copy. Overlay changes made through the pointer are picked up by
// the next ReadFields, and loading another channel overwrites them.
PictureConfig* GetOsdEditRecord() { return &g_osd.edit; }
