// The live view's popup menus (see preview_popups.h): the caption table
// every item text comes from, the menus of each screen mode and output, and
// their sub-menus of channels, layouts, presets, cruises and tracks.
//
// Item texts are copied by the menu records, so the captions and the
// buffers they are formatted in need only live while an item is inserted.
#include "preview_popups.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>

#include "area_edit_state.h"
#include "config.h"
#include "gui_services.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "live_restart.h"
#include "model_checks.h"
#include "playback_bar_buttons.h"
#include "playback_state.h"
#include "playback_tiles.h"
#include "preview_bitmaps.h"
#include "preview_window.h"
#include "picture_set_state.h"
#include "ptz_tables.h"
#include "record_search_state.h"
#include "shared_screen_state.h"
#include "text_helpers.h"
#include "user_rights.h"

namespace {

// ---- The caption table ----

enum { LIVE_KEYS = 10, PTZ_KEYS = 10, OSD_KEYS = 3, EDITOR_KEYS = 6, PLAYBACK_KEYS = 4, LIVE_CVBS_KEYS = 6 };

// The position in each key table is also the position of the item's icon, and items 0 to 6 get the
// id LIVE_MENU_SINGLE + position. The last three are picked through the LIVE_ICON_ constants. A
// key moved here must move in all those places.
constexpr const char* kLiveKeys[LIVE_KEYS] = {"single",   "multi",     "nextscreen", "playback", "ptzcontrol",
                                              "zoomin",   "mainmenu",  "startturn",  "viceout",  "stopturn"};
// The order gives the ids, from PTZ_MENU_CHANNELS up. The first four carry the sub-menus, which
// the RefreshPtz functions find again by position 0 to 3.
constexpr const char* kPtzKeys[PTZ_KEYS] = {"channelsel", "presettransfer", "cruisetransfer", "tracktransfer",
                                            "presetset",  "cruiseset",      "trackset",       "domemenu",
                                            "ptzset",     "exit"};
constexpr const char* kOsdKeys[OSD_KEYS] = {"channelpos", "timepos", "exit"};
// Serves the mask menu and the tamper menu, which pick different entries by index.
constexpr const char* kMaskKeys[EDITOR_KEYS] = {"addlocation", "dellocation", "addall", "delall", "sensity", "exit"};
constexpr const char* kMotionKeys[EDITOR_KEYS] = {"addfullscreen",   "deletefullscreen", "motiondetecton",
                                                  "motiondetectoff", "sensity",          "exit"};
constexpr const char* kPlaybackKeys[PLAYBACK_KEYS] = {"playback_rmenu_chan", "zoomin", "controlpanel", "exit"};
// The first five match kLiveKeys, but the texts are looked up with GetCvbsCtrlInfo and the sixth
// entry leads back to the main output.
constexpr const char* kLiveCvbsKeys[LIVE_CVBS_KEYS] = {"single",   "multi",      "nextscreen",
                                                       "playback", "ptzcontrol", "mainout"};

// The layout records of every item text, by table.
struct PopupCaptionTable {
    // Pointers to the layout's own records, not copies: nothing here frees them, and a key without
    // a record is null.
    CtrlInfo* live[LIVE_KEYS];
    CtrlInfo* ptz[PTZ_KEYS];
    CtrlInfo* osd[OSD_KEYS];
    CtrlInfo* mask[EDITOR_KEYS];
    CtrlInfo* motion[EDITOR_KEYS];
    CtrlInfo* playback[PLAYBACK_KEYS];
    CtrlInfo* liveCvbs[LIVE_CVBS_KEYS];
};
// Empty until LoadPopupCaptions has run; a menu built before that gets its icons but empty texts.
PopupCaptionTable g_popupCaptions = {};

using LookUp = int (*)(const char*, const char*, CtrlInfo**);

void LoadTable(LookUp lookUp, const char* section, std::span<const char* const> keys, std::span<CtrlInfo*> out) {
    // Stops at the shorter of the two spans, so a key list and a table of different lengths cannot
    // write past the end.
    for (size_t i = 0; i < keys.size() && i < out.size(); ++i) {
        CtrlInfo* info = nullptr;
        // Written on a miss too: after a reload no pointer from the earlier lookup is left behind.
        out[i] = lookUp(section, keys[i], &info) == 1 ? info : nullptr;
    }
}

// A missing record shows an empty item rather than no menu at all.
const char* Text(const CtrlInfo* info) { return info && info->caption ? info->caption : ""; }

// The caption of one record looked up now (the sub-menus' few extra keys).
const char* CaptionOf(const char* section, const char* key) {
    CtrlInfo* info = nullptr;
    // Never null, so the result can go straight into a "%s".
    return GetCtrlInfo(section, key, &info) == 1 ? Text(info) : "";
}

// ---- Building blocks ----

enum { ITEM_TEXT_LEN = 64, NAME_FIELD_LEN = 32 };

HMENU NewBitmapHeadMenu() {
    MenuItemInfo head{};
    head.type = MENU_TYPE_BITMAP;
    head.state = MENU_STATE_DISABLED;
    // The head shows a bitmap and is disabled, so it cannot be chosen as a command.
    head.typeData = &g_previewBitmaps.menuHead;
    return CreatePopupMenu(&head);
}

HMENU NewTextHeadMenu(const char* text = "", Bitmap* icon = nullptr) {
    MenuItemInfo head{};
    head.type = MENU_TYPE_TEXT;
    // The menu calls take a plain char pointer, hence the cast. The sub-menus built here lose this
    // head again in Strip, so its text can stay empty.
    head.typeData = const_cast<char*>(text);
    head.uncheckedBmp = icon;
    return CreatePopupMenu(&head);
}

// Frees a bare item list (a stripped sub-menu): hung under a holder item,
// it goes with the holder.
void FreeItemList(HMENU list) {
    if (!list) return;
    HMENU holder = NewTextHeadMenu();
    if (!holder) return;
    MenuItemInfo item{};
    item.type = MENU_TYPE_TEXT;
    item.typeData = const_cast<char*>("");
    // The list has lost its head, so it is not destroyed as a menu itself but as the sub-menu of a
    // holder that has one.
    item.subMenu = list;
    InsertMenuItem(holder, 0, TRUE, &item);
    DestroyMenu(holder);
}

// Appends an item: icon and text when an icon is given, else text only.
void AddItem(HMENU menu, int id, const char* text, Bitmap* icon = nullptr, HMENU sub = nullptr) {
    // AddItem takes over sub in every case: it goes to the menu, or is freed here or after a
    // failed insert. Callers can therefore pass a freshly built sub-menu without keeping its
    // handle.
    if (!menu) {
        FreeItemList(sub);
        return;
    }
    MenuItemInfo item{};
    item.type = icon ? MENU_TYPE_BMPTEXT : MENU_TYPE_TEXT;
    item.id = id;
    item.subMenu = sub;
    item.uncheckedBmp = icon;
    item.typeData = const_cast<char*>(text);
    // The position is the current item count, so the item lands at the end. A result other than 0
    // means it was not inserted and sub still has no owner.
    if (InsertMenuItem(menu, GetMenuItemCount(menu), TRUE, &item) != 0) FreeItemList(sub);
}

void AddSeparator(HMENU menu) {
    if (!menu) return;
    MenuItemInfo item{};
    item.type = MENU_TYPE_SEPARATOR;
    InsertMenuItem(menu, GetMenuItemCount(menu), TRUE, &item);
}

// The bare item list of a sub-menu built under a text head; none when it
// got no item.
HMENU Strip(HMENU menu) { return menu ? StripPopupHead(menu) : nullptr; }

bool IsMainOutput(int output) { return output == GetMainDispDev(); }

// Shifting a 64-bit value by a negative count or by 64 and more is undefined, so such bits give 0.
// A channel out of range thus counts as not permitted: bit 0 gives 1, bit 64 gives 0.
uint64_t MaskBit(int bit) { return bit >= 0 && bit < 64 ? uint64_t{1} << bit : 0; }

// A channel's name from its picture record, read within the record's
// 32-byte field; false when the engine refuses the record.
bool ReadChannelName(int channel, char (&out)[ITEM_TEXT_LEN]) {
    PictureConfig record{};
    // out is left untouched on this path; NameOrFormat then fills it with the fallback.
    if (EngineGetPictureConfig(channel, &record) != 0) return false;
    CopyFieldText(out, sizeof out, record.name, NAME_FIELD_LEN);
    return true;
}

// channel finds the record, number goes into the fallback text. They differ for IP channels: with
// 4 analog channels, channel 6 without a record becomes "IPCamera 2".
void NameOrFormat(int channel, char (&out)[ITEM_TEXT_LEN], const char* format, int number) {
    if (!ReadChannelName(channel, out)) std::snprintf(out, sizeof out, format, number);
}

// Capped at 64, the number of channels a user's 64-bit right mask can hold.
int AnalogCount(const DeviceAbility& ability) { return std::min<int>(ability.analogChanCount, 64); }

uint32_t IpChannelMask() {
    // Starts at 0, so if the engine writes nothing no IP channel is listed.
    uint32_t mask = 0;
    EngineGetIpChannelMask(&mask);
    return mask;
}

// ---- Sub-menus ----

// The PTZ channel's set-bits row of a table; none outside 1..32.
template <size_t N>
const uint8_t* PtzRow(uint8_t (&table)[PTZ_CHANNEL_MAX][N]) {
    const int p = GetCurPtzChannel();
    // Channels count from 1 and rows from 0. The current channel can be -2 when PTZ control was
    // entered on an empty page; the null returned then makes BitOf report every bit as clear.
    return p >= 1 && p <= PTZ_CHANNEL_MAX ? table[p - 1] : nullptr;
}

// Lowest bit first within each byte: n = 10 is bit 2 of byte 1.
bool BitOf(const uint8_t* bytes, int n) { return bytes && (bytes[n / 8] >> (n % 8) & 1); }

// Cruises and tracks: item n for each set bit n below count, "%s%02d" of
// the "ptzset" caption and n + 1, id firstId + n.
HMENU BuildNumberedSubmenu(const uint8_t* bits, int count, const char* key, int firstId) {
    const char* caption = CaptionOf("ptzset", key);
    HMENU menu = NewTextHeadMenu();
    char text[ITEM_TEXT_LEN];
    for (int n = 0; n < count; ++n) {
        if (!BitOf(bits, n)) continue;
        FormatNumberedName(text, sizeof text, caption, n + 1);
        // The id follows the bit, not the place in the menu: with bits 0 and 3 set, the two items
        // show 01 and 04 and have the ids firstId and firstId + 3.
        AddItem(menu, firstId + n, text);
    }
    return Strip(menu);
}

void ReplacePtzSubmenu(HMENU menu, int position, HMENU sub) {
    if (!menu) {
        FreeItemList(sub);
        return;
    }
    // The old list is fetched before the swap, as the item no longer leads to it afterwards. It is
    // freed only once the new one hangs there; if the swap fails, the old one stays and the new
    // one is freed.
    const HMENU old = GetSubMenu(menu, position);
    MenuItemInfo item{};
    // Limits the change to the sub-menu: the item keeps its text, icon and id.
    item.mask = MENU_INFO_SUBMENU;
    item.subMenu = sub;
    if (SetMenuItemInfo(menu, position, MENU_BY_POSITION, &item) != 0) {
        FreeItemList(sub);
        return;
    }
    FreeItemList(old);
}

// ---- Menus ----

HMENU BuildPtzPopup(std::span<Bitmap> icons) {
    HMENU menu = NewBitmapHeadMenu();
    // Same order as the first four entries of kPtzKeys, since subs[i] goes under item i.
    HMENU (*const subs[4])() = {BuildPtzChannelSubmenu, BuildPtzPresetSubmenu, BuildPtzCruiseSubmenu,
                                BuildPtzTrackSubmenu};
    for (int i = 0; i < PTZ_KEYS; ++i) {
        AddItem(menu, PTZ_MENU_CHANNELS + i, Text(g_popupCaptions.ptz[i]), &icons[static_cast<size_t>(i)],
                i < 4 ? subs[i]() : nullptr);
        // With 10 keys this is i = 8, which sets the separator between "ptzset" and "exit".
        if (i == PTZ_KEYS - 2) AddSeparator(menu);
    }
    return menu;
}

struct MenuItemSpec {
    int id;
    int key;   // index into the table's keys and icons; -1 a separator
};

// A spec's key indexes captions and icons alike, so both arrays must follow the same key table.
// Items keep the order of the specs, not that of the table.
HMENU BuildFromSpecs(std::span<const MenuItemSpec> items, CtrlInfo* const* captions, Bitmap* icons) {
    HMENU menu = NewBitmapHeadMenu();
    for (const MenuItemSpec& s : items) {
        if (s.key < 0) AddSeparator(menu);
        else AddItem(menu, s.id, Text(captions[s.key]), &icons[s.key]);
    }
    return menu;
}

HMENU BuildPlaybackPopup(bool mainOutput) {
    // The menu depends on the popup point, so g_popupPoint has to be set before it is built. The
    // tile is stored as well, so the choice later made in the menu can refer to it.
    const int tile = PlaybackTileAtPoint(g_popupPoint.x, g_popupPoint.y);
    SetPopupPlaybackTile(tile);
    const int* selected = GetSelectedPlaybackChannels();
    const int count = std::clamp(GetSelectedPlaybackChannelCount(), 0, static_cast<int>(SELECTED_PLAYBACK_CHANNELS));
    // Tiles count from 1: tile 2 is selected[1]. A point outside the selected tiles gives channel
    // 0.
    const int channel = tile >= 1 && tile <= count ? selected[tile - 1] : 0;
    Bitmap* icons = g_previewBitmaps.playbackPopupMain;
    CtrlInfo* const* text = g_popupCaptions.playback;
    HMENU menu = NewBitmapHeadMenu();
    // This item and the zoom item may be left out, so the others have no fixed position in this
    // menu and are known by their ids.
    if (PlaybackAllowsChanSwitch() == 1)
        AddItem(menu, PLAYBACK_MENU_CHANNELS, Text(text[0]), &icons[0], BuildPlaybackChannelSubmenu());
    // Zoom is offered on the main output alone, and only over a tile whose channel can be
    // selected.
    if (mainOutput && IsPlaybackChanSelectable(channel) == 1)
        AddItem(menu, PLAYBACK_MENU_ZOOM, Text(text[1]), &icons[1]);
    AddItem(menu, PLAYBACK_MENU_PANEL, Text(text[2]), &icons[2]);
    AddSeparator(menu);
    AddItem(menu, PLAYBACK_MENU_EXIT, Text(text[3]), &icons[3]);
    return menu;
}

// Playback channel items: the selected channels, or those of the record
// search, each when the user may play it back.
void AddListedChannels(HMENU menu, const int* channels, int count, uint64_t userMask) {
    char text[ITEM_TEXT_LEN];
    for (int i = 0; i < count; ++i) {
        const int c = channels[i];
        // Entries below 1 are skipped as empty. A channel above 64 gets no bit from MaskBit and is
        // left out too.
        if (c < 1 || !(userMask & MaskBit(c - 1))) continue;
        NameOrFormat(c, text, "Camera %d", c);
        // The id carries the channel number: channel 1 is CHANNEL_MENU_FIRST, as in the other
        // channel menus.
        AddItem(menu, CHANNEL_MENU_FIRST - 1 + c, text);
    }
}

void DestroyAndClear(HMENU& menu) {
    if (menu) DestroyMenu(menu);
    // Cleared so that a second call, or a failed rebuild, cannot destroy the same menu again.
    menu = 0;
}

}  // namespace

// ---- Captions ----

void LoadPopupCaptions() {
    // Has to run before the menus are built, because the texts are copied on insertion: a later
    // reload changes nothing in a menu that already exists. Sub-menus look up their few captions
    // themselves.
    PopupCaptionTable& t = g_popupCaptions;
    LoadTable(GetCtrlInfo, "preview", kLiveKeys, t.live);
    LoadTable(GetCtrlInfo, "preview", kPtzKeys, t.ptz);
    LoadTable(GetCtrlInfo, "preview", kOsdKeys, t.osd);
    LoadTable(GetCtrlInfo, "pictureset", kMaskKeys, t.mask);
    LoadTable(GetCtrlInfo, "pictureset", kMotionKeys, t.motion);
    LoadTable(GetCtrlInfo, "playback", kPlaybackKeys, t.playback);
    LoadTable(GetCvbsCtrlInfo, "preview", kLiveCvbsKeys, t.liveCvbs);
}

// ---- Live view ----

HMENU BuildLivePopupVga(LPARAM /*unused*/) {
    const int output = GetMainDispDev();
    Bitmap* icons = g_previewBitmaps.livePopupMain;
    CtrlInfo* const* text = g_popupCaptions.live;
    HMENU menu = NewBitmapHeadMenu();
    AddItem(menu, LIVE_MENU_SINGLE, Text(text[0]), &icons[0], BuildSingleChannelSubmenu(output));
    AddItem(menu, LIVE_MENU_MULTI, Text(text[1]), &icons[1], BuildLayoutSubmenu(output));
    // Relies on the ids from LIVE_MENU_SINGLE on being consecutive and in the order of kLiveKeys.
    for (int i = 2; i <= 6; ++i) AddItem(menu, LIVE_MENU_SINGLE + i, Text(text[i]), &icons[i]);
    // One item starts or stops the sequence, by the state of the current output when the menu is
    // built. Its id is the same in both cases, so the command alone does not tell which was shown.
    const bool running = GetSequenceStateEx(GetCurDispDev()) == 1;
    const int seq = running ? LIVE_ICON_STOP_SEQUENCE : LIVE_ICON_START_SEQUENCE;
    AddItem(menu, LIVE_MENU_SEQUENCE, Text(text[seq]), &icons[seq]);
    AddItem(menu, LIVE_MENU_OTHER_OUTPUT, Text(text[LIVE_ICON_OTHER_OUTPUT]), &icons[LIVE_ICON_OTHER_OUTPUT]);
    return menu;
}

HMENU BuildLivePopupCvbs() {
    const int output = GetCvbsDispDev();
    Bitmap* icons = g_previewBitmaps.livePopupCvbs;
    CtrlInfo* const* text = g_popupCaptions.liveCvbs;
    HMENU menu = NewBitmapHeadMenu();
    AddItem(menu, LIVE_MENU_SINGLE, Text(text[0]), &icons[0], BuildSingleChannelSubmenu(output));
    AddItem(menu, LIVE_MENU_MULTI, Text(text[1]), &icons[1], BuildLayoutSubmenu(output));
    // The shorter menu of the second output: the next screen, playback and PTZ items, without
    // zoom, main menu or sequence.
    for (int i = 2; i <= 4; ++i) AddItem(menu, LIVE_MENU_SINGLE + i, Text(text[i]), &icons[i]);
    AddItem(menu, LIVE_MENU_OTHER_OUTPUT, Text(text[LIVE_ICON_CVBS_OUTPUT]), &icons[LIVE_ICON_CVBS_OUTPUT]);
    return menu;
}

HMENU BuildLayoutSubmenu(int output) {
    struct Entry {
        int id;
        const char* key;
        int minChannels;  // offered when the channel count is above this
    };
    static constexpr Entry kEntries[LAYOUT_ICON_COUNT] = {{LIVE_LAYOUT_4, "mode_screen4", 0},
                                                          {LIVE_LAYOUT_6, "mode_screen6", 4},
                                                          {LIVE_LAYOUT_8, "mode_screen8", 6},
                                                          {LIVE_LAYOUT_9, "mode_screen9", 6},
                                                          {LIVE_LAYOUT_16, "mode_screen16", 9}};
    Bitmap* icons = IsMainOutput(output) ? g_previewBitmaps.layoutPopupMain : g_previewBitmaps.layoutPopupCvbs;
    const int channels = MAX_ANALOG_CHANNELS + EngineGetIpChannelCount();
    char text[ITEM_TEXT_LEN];
    // Text for the head, which Strip takes off again at the end; the entry itself is added in the
    // loop.
    std::snprintf(text, sizeof text, "%s", CaptionOf("previewset", kEntries[0].key));
    HMENU menu = NewTextHeadMenu(text, &icons[0]);
    for (int i = 0; i < LAYOUT_ICON_COUNT; ++i) {
        // With 8 channels the layouts of 4, 6, 8 and 9 tiles are offered, as 8 is above 0, 4 and
        // 6; 16 tiles need at least 10 channels.
        if (channels <= kEntries[i].minChannels) continue;
        std::snprintf(text, sizeof text, "%s", CaptionOf("previewset", kEntries[i].key));
        AddItem(menu, kEntries[i].id, text, &icons[i]);
    }
    return Strip(menu);
}

HMENU BuildSingleChannelSubmenu(int output) {
    DeviceAbility ability{};
    // If the engine refuses, the GUI's own copy of the abilities is used instead.
    if (EngineGetAbility(&ability) != 0) ability = *GetDeviceAbility();
    const int analog = AnalogCount(ability);
    HMENU menu = NewTextHeadMenu();
    char text[ITEM_TEXT_LEN];
    CtrlInfo* record = nullptr;
    // Analog channels are listed only on a device without IP channels, and only if the layout has
    // the "channo_static" record. The record serves as a switch; its caption is not used.
    if (!EngineHasIpChannels() && GetCtrlInfo("manualrecord", "channo_static", &record) == 1) {
        for (int c = 1; c <= analog; ++c) {
            if (!IsChanShownInLayout(output, c)) continue;
            NameOrFormat(c, text, "Camera %d", c);
            AddItem(menu, CHANNEL_MENU_FIRST + c - 1, text);
        }
    }
    const uint32_t ipMask = IpChannelMask();
    for (int n = 1; n <= 32; ++n) {
        // The mask has the IP channel's own number, the layout the device-wide one. With 4 analog
        // channels, n = 2 is bit 1 of the mask and channel 6 in the layout, with the id
        // CHANNEL_MENU_FIRST + 5.
        if (!(ipMask >> (n - 1) & 1u) || !IsChanShownInLayout(output, analog + n)) continue;
        NameOrFormat(analog + n, text, "IPCamera %d", n);
        AddItem(menu, CHANNEL_MENU_FIRST + analog + n - 1, text);
    }
    return Strip(menu);
}

// ---- PTZ ----

HMENU BuildPtzPopupVga() { return BuildPtzPopup(g_previewBitmaps.ptzPopupMain); }
HMENU BuildPtzPopupCvbs() { return BuildPtzPopup(g_previewBitmaps.ptzPopupCvbs); }

HMENU BuildPtzChannelSubmenu() {
    UserConfig users{};
    EngineGetUserConfig(&users);
    const int user = GetCurUserIndex();
    // Without a valid user row the mask is 0, so no channel is listed and the item gets no
    // sub-menu.
    const uint64_t mask = user >= 0 && user < USER_COUNT ? users.rows[user].chanMask[CHAN_RIGHT_LOCAL_PTZ] : 0;
    const int analog = AnalogCount(*GetDeviceAbility());
    HMENU menu = NewTextHeadMenu();
    char text[ITEM_TEXT_LEN];
    if (!EngineHasIpChannels()) {
        for (int c = 1; c <= analog; ++c) {
            if (!EngineIsAnalogChannelEnabled(c) || !(mask & MaskBit(c - 1))) continue;
            // A refused record is named as the single-channel menu names it,
            // never from what the engine left behind.
            NameOrFormat(c, text, "Camera %d", c);
            AddItem(menu, CHANNEL_MENU_FIRST + c - 1, text);
        }
    }
    const uint32_t ipMask = IpChannelMask();
    for (int n = 1; n <= 32; ++n) {
        // Unlike the single-channel menu, this one leaves out IP channels that are offline;
        // EnterPtzOnChannel refuses them as well.
        if (!(ipMask >> (n - 1) & 1u) || !EngineIsIpChannelOnline(n) || !(mask & MaskBit(analog + n - 1))) continue;
        NameOrFormat(analog + n, text, "IPCamera %d", n);
        AddItem(menu, CHANNEL_MENU_FIRST + analog + n - 1, text);
    }
    return Strip(menu);
}

HMENU BuildPtzPresetSubmenu() {
    PtzDecoderConfig decoder{};
    EngineGetPtzDecoderConfig(GetCurPtzChannel(), &decoder);
    const uint8_t* bits = PtzRow(g_ptzPresetSetBits);
    // Outside the table's channels there is no row: the count is 0 and the loop below does not
    // run.
    const int set = bits ? CountBits(bits, PTZ_PRESET_BIT_BYTES) : 0;
    const int items = std::min(set, static_cast<int>(PTZ_PRESET_MENU_ITEMS));
    const char* caption = CaptionOf("ptzset", "preset");
    HMENU menu = NewTextHeadMenu();
    char text[ITEM_TEXT_LEN];
    // Two counters: preset walks the bits, k counts the items added. The loop ends when the menu
    // is full or, at the latest, after the last bit.
    for (int preset = 1, k = 0; k < items && preset <= PTZ_PRESET_BIT_BYTES * 8; ++preset) {
        if (!BitOf(bits, preset - 1)) continue;
        FormatNumberedName(text, sizeof text, caption, preset);
        // Here the id follows the place in the menu, unlike cruises and tracks: if presets 3 and 7
        // are set, they get PTZ_MENU_FIRST_PRESET and the id after it. To find the preset, the set
        // bits have to be counted again.
        AddItem(menu, PTZ_MENU_FIRST_PRESET + k++, text);
    }
    return Strip(menu);
}

HMENU BuildPtzCruiseSubmenu() {
    // The sub-menu covers 32 cruises, that is the first four bytes of the row; the tracks below
    // need one byte.
    return BuildNumberedSubmenu(PtzRow(g_ptzRouteSetBits), 32, "cruise", PTZ_MENU_FIRST_CRUISE);
}
HMENU BuildPtzTrackSubmenu() {
    return BuildNumberedSubmenu(PtzRow(g_ptzTrackRecordedBits), 8, "track", PTZ_MENU_FIRST_TRACK);
}

// The position must stay that of the item in BuildPtzPopup. The sub-menu is built anew, so changed
// rights and cameras gone offline are taken into account.
void RefreshPtzChannelSubmenu(HMENU menu) { ReplacePtzSubmenu(menu, 0, BuildPtzChannelSubmenu()); }
void RefreshPtzPresetSubmenu(HMENU menu) { ReplacePtzSubmenu(menu, 1, BuildPtzPresetSubmenu()); }
void RefreshPtzCruiseSubmenu(HMENU menu) { ReplacePtzSubmenu(menu, 2, BuildPtzCruiseSubmenu()); }
void RefreshPtzTrackSubmenu(HMENU menu) { ReplacePtzSubmenu(menu, 3, BuildPtzTrackSubmenu()); }

// ---- Area editors and zoom ----

HMENU BuildOsdPopup() {
    // Each pair is the command id and the index into the keys and icons; {0, -1} is the separator
    // before the exit.
    static constexpr MenuItemSpec kItems[] = {{5168, 0}, {5169, 1}, {0, -1}, {5170, 2}};
    return BuildFromSpecs(kItems, g_popupCaptions.osd, g_previewBitmaps.osdPopup);
}

HMENU BuildMaskPopup() {
    static constexpr MenuItemSpec kItems[] = {{5313, 1}, {5315, 3}, {0, -1}, {5317, 5}};
    return BuildFromSpecs(kItems, g_popupCaptions.mask, g_previewBitmaps.maskPopup);
}

HMENU BuildTamperPopup() {
    // Takes the captions and icons of the mask menu, with the sensitivity item (4) where that one
    // has "delall" (3). Ids 5313 and 5317 occur in both menus, so only the screen mode tells them
    // apart.
    static constexpr MenuItemSpec kItems[] = {{5313, 1}, {5316, 4}, {0, -1}, {5317, 5}};
    return BuildFromSpecs(kItems, g_popupCaptions.mask, g_previewBitmaps.maskPopup);
}

HMENU BuildMotionPopup() {
    // Room for the longest case: two fixed items, the test item for an analog channel, then
    // sensitivity, separator and exit. For other channels n ends at 5.
    MenuItemSpec items[6] = {{5328, 0}, {5329, 1}};
    size_t n = 2;
    // The detection display exists for analog channels only.
    if (GetAreaSetupChannel() <= MAX_ANALOG_CHANNELS)
        items[n++] = g_motionTestOn ? MenuItemSpec{5331, 3} : MenuItemSpec{5330, 2};
    items[n++] = {5332, 4};
    items[n++] = {0, -1};
    items[n++] = {5333, 5};
    return BuildFromSpecs(std::span(items, n), g_popupCaptions.motion, g_previewBitmaps.motionPopup);
}

HMENU BuildZoomPopup() {
    HMENU menu = NewBitmapHeadMenu();
    // The zoom menu has no table of its own and borrows the exit entry of the playback menu, index
    // 3 of both captions and icons.
    AddItem(menu, ZOOM_MENU_EXIT, Text(g_popupCaptions.playback[3]), &g_previewBitmaps.playbackPopupMain[3]);
    return menu;
}

// ---- Playback ----

HMENU BuildPlaybackPopupVga() { return BuildPlaybackPopup(true); }
HMENU BuildPlaybackPopupCvbs() { return BuildPlaybackPopup(false); }

HMENU BuildPlaybackChannelSubmenu() {
    const UserConfig* users = GetUserConfig();
    const int user = GetCurUserIndex();
    const bool known = users && user >= 0 && user < USER_COUNT;
    // Without a user record or a valid index the mask is 0, which leaves the menu empty rather
    // than showing every channel.
    const uint64_t mask = known ? users->rows[user].chanMask[CHAN_RIGHT_LOCAL_PLAYBACK] : 0;
    int origin = PLAYBACK_FROM_LIVE;
    GetPlaybackOrigin(&origin, nullptr, nullptr);
    const int selected = GetSelectedPlaybackChannelCount();
    HMENU menu = NewTextHeadMenu();
    // With two or more channels selected, the choice is limited to these, whatever playback was
    // started from.
    if (selected >= 2) {
        const int count = std::min(selected, static_cast<int>(SELECTED_PLAYBACK_CHANNELS));
        AddListedChannels(menu, GetSelectedPlaybackChannels(), count, mask);
        return Strip(menu);
    }
    // Origin 8 is treated as an event here: both limit the list by GetPlaybackChannelMask.
    const bool byEvent = origin == PLAYBACK_FROM_EVENT || origin == 8;
    // Any origin besides events, the live view and the record search takes its channels from the
    // record search's channel list.
    if (!byEvent && origin != PLAYBACK_FROM_LIVE && origin != PLAYBACK_FROM_RECORD_SEARCH) {
        const int count = std::clamp(GetRecordSearchChannelCount(), 0, static_cast<int>(RECORD_SEARCH_CHANNELS));
        AddListedChannels(menu, GetRecordSearchChannels(), count, mask);
        return Strip(menu);
    }
    const int analog = AnalogCount(*GetDeviceAbility());
    const bool hasIp = EngineHasIpChannels() != 0;
    const uint32_t ipMask = IpChannelMask();
    const uint64_t eventMask = GetPlaybackChannelMask();
    char text[ITEM_TEXT_LEN];
    // i is the channel number less 1 and serves as the bit number in both the event mask and the
    // right mask.
    for (int i = 0; i < 32; ++i) {
        if (byEvent && !(eventMask & MaskBit(i))) continue;
        if (!(mask & MaskBit(i))) continue;
        if (i < analog) {
            // As in the other channel menus, a device with IP channels lists no analog ones.
            if (hasIp) continue;
            NameOrFormat(i + 1, text, "Camera %d", i + 1);
        } else {
            // The IP bit of entry i counts from the analog channels, as the
            // PTZ channel menu counts it.
            const int ip = i - analog;
            // ip counts from 0: with 4 analog channels, i = 5 is channel 6, bit 1 of the mask, and
            // is shown as number 2 if it has no name.
            if (!(ipMask >> ip & 1u)) continue;
            if (!ReadChannelName(i + 1, text))
                std::snprintf(text, sizeof text, "%s %d", CaptionOf("preview", "chan_ipc"), ip + 1);
        }
        AddItem(menu, CHANNEL_MENU_FIRST + i, text);
    }
    return Strip(menu);
}

void ShowPlaybackPopup(int output, HWND hwnd) {
    // An open selection panel is put away before the menu comes up. Window, button and flag are
    // changed together, so that they agree on the panel being hidden.
    if (GetPbSelectShownEx(output)) {
        const HWND panel = GetPbSelectWindow();
        if (panel != HWND_INVALID && panel != nullptr) ShowWindow(panel, SW_HIDE);
        ShowPlaybackPanelButton(GetPlaybackBarWindowEx(output), 0);
        SetPbSelectShownEx(output, 0);
    }
    const bool mainOutput = IsMainOutput(output);
    // A reference, so the new handle lands in g_previewMenus, where the next call finds it and
    // destroys it.
    HMENU& menu = mainOutput ? g_previewMenus.playbackMain : g_previewMenus.playbackCvbs;
    // Built anew each time, because the items depend on the point, the selected channels and the
    // user's rights of the moment.
    DestroyAndClear(menu);
    menu = mainOutput ? BuildPlaybackPopupVga() : BuildPlaybackPopupCvbs();
    if (menu) TrackPopupMenu(menu, 0, g_popupPoint.x, g_popupPoint.y, hwnd);
}

void RebuildPreviewPopups() {
    PreviewMenus& m = g_previewMenus;
    // All nine are destroyed before the captions are loaded and the menus built again, so no
    // handle is overwritten while its menu still exists. The live view's menus are not among them.
    for (HMENU* menu : {&m.playbackMain, &m.playbackCvbs, &m.ptzMain, &m.ptzCvbs, &m.osd, &m.mask, &m.tamper,
                        &m.motion, &m.zoom})
        DestroyAndClear(*menu);
    LoadPopupCaptions();
    m.playbackMain = BuildPlaybackPopupVga();
    m.playbackCvbs = BuildPlaybackPopupCvbs();
    m.ptzMain = BuildPtzPopupVga();
    m.ptzCvbs = BuildPtzPopupCvbs();
    m.osd = BuildOsdPopup();
    m.mask = BuildMaskPopup();
    m.tamper = BuildTamperPopup();
    m.motion = BuildMotionPopup();
    m.zoom = BuildZoomPopup();
}

void FormatMenuChannelName(int channel, char* out, size_t size) {
    // Without a buffer nothing is written.
    if (!out || size == 0) return;
    const int analog = AnalogCount(*GetDeviceAbility());
    char text[ITEM_TEXT_LEN];
    // Falls back to the same names as the menus, so a channel without a record reads the same
    // wherever it is shown.
    if (channel <= analog)
        NameOrFormat(channel, text, "Camera %d", channel);
    else
        NameOrFormat(channel, text, "IPCamera %d", channel - analog);
    // The name is first made at the full 64 bytes and then cut to the caller's size, which may be
    // smaller.
    CopyTextCut(out, size, text);
}
