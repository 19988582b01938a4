// The live-view window's pictures (see preview_bitmaps.h), looked up by
// (section, key) in the order the window loads them.
#include "preview_bitmaps.h"

#include <span>
#include <vector>

#include "config.h"
#include "gui_state.h"
#include "process_end.h"

// Fills one global set of picture tables from named bitmaps, driven by a single list of groups.
// Groups() ties each key table to its section, its lookup, its load stage and the slots it fills;
// LoadStage walks that list and loads the groups of one stage. The public loaders each run one
// stage, and two of them then hand finished tables to other modules. GetPreviewBitmapNames
// flattens the same list, so the names it reports are the names the loaders look up.
PreviewBitmaps g_previewBitmaps = {};

namespace {

// A key's position is its LiveMenuIcon value, so the order here must follow that enum.
constexpr const char* kLiveKeys[LIVE_ICON_COUNT] = {
    "menu_singlepic_bmp", "menu_multipic_bmp", "menu_nextscr_bmp",     "menu_replay_bmp",
    "menu_ptzctrl_bmp",   "menu_zoomin_bmp",   "menu_mainmenu_bmp",    "menu_startcruise_bmp",
    "menu_vout_bmp",      "menu_stopcruise_bmp"};
// Not a plain prefix of kLiveKeys: the first five match, but slot 5 (LIVE_ICON_CVBS_OUTPUT) holds
// menu_vout_bmp, where the main table has menu_zoomin_bmp.
constexpr const char* kLiveCvbsKeys[LIVE_ICON_CVBS_COUNT] = {
    "menu_singlepic_bmp", "menu_multipic_bmp", "menu_nextscr_bmp",
    "menu_replay_bmp",    "menu_ptzctrl_bmp",  "menu_vout_bmp"};
constexpr const char* kLayoutKeys[LAYOUT_ICON_COUNT] = {
    "submenu_4div_bmp", "submenu_6div_bmp", "submenu_8div_bmp", "submenu_9div_bmp",
    "submenu_16div_bmp"};
constexpr const char* kPtzKeys[PTZ_ICON_COUNT] = {
    "menu_channelsel_bmp", "menu_ptzpresettransfer_bmp", "menu_ptzcruisetransfer_bmp",
    "menu_ptztracktransfer_bmp", "menu_preset_bmp", "menu_cruiseset_bmp", "menu_trackset_bmp",
    "menu_domemenu_bmp", "menu_ptzset_bmp", "ptzexit_bmp"};
constexpr const char* kPlaybackKeys[PLAYBACK_ICON_COUNT] = {
    "menu_channelsel_bmp", "menu_zoomin_bmp", "menu_panel_bmp", "ptzexit_bmp"};
constexpr const char* kMaskKeys[EDITOR_ICON_COUNT] = {
    "menu_add_bmp", "menu_delete_bmp", "menu_addall_bmp", "menu_deleteall_bmp",
    "menu_sensitivity_bmp", "ptzexit_bmp"};
// Same length as kMaskKeys but another order: menu_addall_bmp is slot 0 here and slot 2 there, so
// an index from one table does not fit the other.
constexpr const char* kMotionKeys[EDITOR_ICON_COUNT] = {
    "menu_addall_bmp", "menu_deleteall_bmp", "menu_detecton_bmp", "menu_detectoff_bmp",
    "menu_sensitivity_bmp", "ptzexit_bmp"};
constexpr const char* kOsdKeys[OSD_ICON_COUNT] = {"menu_channelsel_bmp", "menu_time_bmp", "ptzexit_bmp"};
// Nine pictures, their nine _sel variants in the same order, then help_bmp: the variant of picture
// i is at i + 9, so disk_bmp at 4 pairs with slot 13.
constexpr const char* kMainMenuKeys[MAIN_MENU_BITMAPS] = {
    "manualrecord_bmp", "recordsearch_bmp", "eventsearch_bmp", "manualalarm_bmp", "disk_bmp",
    "sysconfig_bmp", "maintenance_bmp", "mainhelp_bmp", "shutdown_bmp",
    "manualrecord_sel_bmp", "recordsearch_sel_bmp", "eventsearch_sel_bmp", "manualalarm_sel_bmp",
    "disk_sel_bmp", "sysconfig_sel_bmp", "maintenance_sel_bmp", "mainhelp_sel_bmp",
    "shutdown_sel_bmp", "help_bmp"};
// Ten pictures, then their _sel variants in the same order, at i + 10.
constexpr const char* kSystemMenuKeys[SYSTEM_MENU_BITMAPS] = {
    "displayconfig_bmp", "imageconfig_bmp", "recordconfig_bmp", "networkconfig_bmp",
    "alarmConfig_bmp", "PTZconfig_bmp", "232config_bmp", "previewconfig_bmp", "exception_bmp",
    "userconfig_bmp", "displayconfig_sel_bmp", "imageconfig_sel_bmp", "recordconfig_sel_bmp",
    "networkconfig_sel_bmp", "alarmConfig_sel_bmp", "PTZconfig_sel_bmp", "232config_sel_bmp",
    "previewconfig_sel_bmp", "exception_sel_bmp", "userconfig_sel_bmp"};
// Three pictures, then their _sel variants at i + 3. shutdown_bmp and shutdown_sel_bmp are also in
// kMainMenuKeys under the same section, so they are looked up once for each table.
constexpr const char* kShutdownKeys[SHUTDOWN_BITMAPS] = {
    "lock_bmp", "shutdown_bmp", "reboot_bmp", "lock_sel_bmp", "shutdown_sel_bmp", "reboot_sel_bmp"};
constexpr const char* kResultPlayKeys[RESULT_PLAY_BITMAPS] = {"result_play_even_bmp",
                                                              "result_play_odd_bmp"};

enum Stage { STAGE_HEAD, STAGE_POPUPS, STAGE_MENUS, STAGE_CVBS };

// An array of one, so that the single picture fits the span a Group takes.
constexpr const char* kMenuHeadKey[] = {"menu_head_bmp"};

// One group of pictures: the keys of a section, loaded for one output into
// their table at one stage of the window's creation.
struct Group {
    Stage stage;
    const char* section;
    std::span<const char* const> keys;
    bool cvbs;
    // A view of slots in g_previewBitmaps, not owned; writing through it fills the global.
    std::span<Bitmap> out;
};

// The groups in the order the window loads them.
std::span<const Group> Groups() {
    PreviewBitmaps& b = g_previewBitmaps;
    // Built on the first call. The spans stay valid because they point into a global, not into the
    // local reference.
    static const Group groups[] = {
        {STAGE_HEAD, "popupmenu", kMenuHeadKey, false, std::span<Bitmap>(&b.menuHead, 1)},
        {STAGE_POPUPS, "playback", kResultPlayKeys, false, b.resultPlay},
        {STAGE_POPUPS, "startmenu", kLiveKeys, false, b.livePopupMain},
        {STAGE_POPUPS, "startmenu", kLayoutKeys, false, b.layoutPopupMain},
        {STAGE_POPUPS, "startmenu", kPtzKeys, false, b.ptzPopupMain},
        {STAGE_POPUPS, "startmenu", kPlaybackKeys, false, b.playbackPopupMain},
        {STAGE_POPUPS, "pictureset", kMaskKeys, false, b.maskPopup},
        {STAGE_POPUPS, "pictureset", kMotionKeys, false, b.motionPopup},
        {STAGE_POPUPS, "startmenu", kOsdKeys, false, b.osdPopup},
        {STAGE_MENUS, "mainmenu", kMainMenuKeys, false, b.mainMenu},
        {STAGE_MENUS, "systemmenu", kSystemMenuKeys, false, b.systemMenu},
        {STAGE_MENUS, "mainmenu", kShutdownKeys, false, b.shutdown},
        {STAGE_CVBS, "startmenu", kLiveCvbsKeys, true, b.livePopupCvbs},
        {STAGE_CVBS, "startmenu", kLayoutKeys, true, b.layoutPopupCvbs},
        {STAGE_CVBS, "startmenu", kPtzKeys, true, b.ptzPopupCvbs},
        {STAGE_CVBS, "startmenu", kPlaybackKeys, true, b.playbackPopupCvbs},
    };
    return groups;
}

void LoadStage(Stage stage) {
    for (const Group& group : Groups()) {
        if (group.stage != stage) continue;
        for (size_t i = 0; i < group.keys.size() && i < group.out.size(); ++i) {
            // Emptied first, so a lookup that writes nothing cannot leave the picture of an
            // earlier load.
            group.out[i] = Bitmap{};
            if (group.cvbs) GetCvbsBmpInfo(group.section, group.keys[i], &group.out[i]);
            else GetBmpInfo(group.section, group.keys[i], &group.out[i]);
        }
    }
}

}  // namespace

void LoadPreviewMenuHead() { LoadStage(STAGE_HEAD); }

void LoadPreviewPopupBitmaps() {
    LoadStage(STAGE_POPUPS);
    // Handed over only after its stage has run, so the receiver is given filled slots.
    SetResultPlayBitmaps(g_previewBitmaps.resultPlay);
}

void LoadPreviewMenuBitmaps() {
    LoadStage(STAGE_MENUS);
    SetMainMenuBitmaps(g_previewBitmaps.mainMenu);
    SetSystemMenuBitmaps(g_previewBitmaps.systemMenu);
    SetShutdownBitmaps(g_previewBitmaps.shutdown);
}

void LoadPreviewCvbsBitmaps() { LoadStage(STAGE_CVBS); }

int GetPreviewBitmapNames(const PreviewBitmapName** names) {
    // Built once, on the first call, and unchanged afterwards, so the returned pointer stays good
    // and the caller frees nothing. Names shared by several groups are listed once for each, such
    // as menu_channelsel_bmp of startmenu.
    static const std::vector<PreviewBitmapName>& all = NeverDestroyed<const std::vector<PreviewBitmapName>>([] {
        std::vector<PreviewBitmapName> list;
        for (const Group& g : Groups())
            for (const char* key : g.keys) list.push_back({g.section, key, g.cvbs});
        return list;
    }());
    // Null is accepted from a caller that wants the count alone.
    if (names) *names = all.data();
    return static_cast<int>(all.size());
}
