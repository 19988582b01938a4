// The live view's popup menus: ids, texts and icons of every menu on both
// outputs, the sub-menus by channel count, selection and playback origin,
// the PTZ preset, cruise and track sub-menus and what the engine's refusals
// make of channel names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "area_edit_state.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_view_fixture.h"
#include "playback_panel.h"
#include "playback_state.h"
#include "preview_bitmaps.h"
#include "preview_popups.h"
#include "preview_window.h"
#include "record_search_state.h"
#include "ptz_tables.h"
#include "shared_screen_state.h"
#include "user_rights.h"
#include "window/window_internal.h"
#include "edit_handover.h"
#include "picture_set_state.h"

namespace {

// One item of a menu as the window system keeps it.
struct Item {
    // IdsOf replaces this with -1 for a separator, so the id stored for a separator never reaches
    // a comparison of id lists.
    int id;
    std::string text;
    // Taken from the item's unchecked bitmap. The tests compare the address with an entry of
    // g_previewBitmaps, not the picture itself.
    const Bitmap* icon;
    HMENU sub;
    bool separator;
};

// Reads the menu back by position, so the result keeps the order on screen and separators take up
// an index of their own.
std::vector<Item> ItemsOf(HMENU menu) {
    std::vector<Item> items;
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        // Declared inside the loop so that each item starts with an empty buffer and no text
        // carries over from the item before.
        char text[128] = {};
        MenuItemInfo info{};
        info.mask = MENU_INFO_ID | MENU_INFO_TYPE | MENU_INFO_BITMAPS | MENU_INFO_SUBMENU;
        info.typeData = text;
        info.cch = sizeof text;
        // TRUE makes i a position rather than a command id. A failed read is reported but doesn't
        // stop the loop, so the item is still added and later indexes stay aligned.
        EXPECT_EQ(GetMenuItemInfo(menu, i, TRUE, &info), 0);
        const bool separator = (info.type & MENU_TYPE_SEPARATOR) != 0;
        // A text item's text is copied into the buffer; an icon-and-text
        // item hands back its own text.
        const char* got = static_cast<const char*>(info.typeData);
        // The text is copied into a std::string because the buffer ends with this pass. The null
        // check matters because a std::string must not be built from a null pointer.
        items.push_back({info.id, separator || !got ? "" : got, info.uncheckedBmp, info.subMenu, separator});
    }
    return items;
}

// Puts -1 where a separator stands, so one expected list checks the ids, their order and the place
// of the separators.
std::vector<int> IdsOf(HMENU menu) {
    std::vector<int> ids;
    for (const Item& i : ItemsOf(menu)) ids.push_back(i.separator ? -1 : i.id);
    return ids;
}

std::vector<std::string> TextsOf(HMENU menu) {
    std::vector<std::string> texts;
    for (const Item& i : ItemsOf(menu)) texts.push_back(i.text);
    return texts;
}

// Owns a menu a test builds.
struct MenuHolder {
    HMENU menu;
    explicit MenuHolder(HMENU m) : menu(m) {}
    ~MenuHolder() {
        // A builder may return nullptr, as the cruise and preset builders do for channel 0, so an
        // empty holder destroys nothing.
        if (menu) DestroyMenu(menu);
    }
    // A copy would hold the same handle, and the menu would be destroyed twice.
    MenuHolder(const MenuHolder&) = delete;
    MenuHolder& operator=(const MenuHolder&) = delete;
};

class PopupMenuTest : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        ResetAreaEditState();
    }
    void TearDown() override {
        // A test that ends with a popup still tracked would leave it to the next one, so tracking
        // ends before the base fixture is torn down.
        if (g_trackedPopupMenu) EndTrackPopupMenu();
        ResetAreaEditState();
        LiveViewTest::TearDown();
    }
    // The user logged in (row 0, the administrator) may use every channel.
    static void GiveAllChannels(int kind) { GetUserConfig()->rows[0].chanMask[kind] = ~uint64_t{0}; }
};

// ---- Live view ----

TEST_F(PopupMenuTest, TheMainLiveMenuHasItsItemsTextsAndIconsInOrder) {
    MenuHolder m(BuildLivePopupVga(0));
    const auto items = ItemsOf(m.menu);
    // Fatal on purpose: the loop below indexes keys and icons by item, and both hold nine entries.
    ASSERT_EQ(items.size(), 9u);
    const char* keys[] = {"single", "multi", "nextscreen", "playback", "ptzcontrol",
                          "zoomin", "mainmenu", "startturn", "viceout"};
    // The first seven icons follow the item position. The last two are picked by name, because the
    // sequence item has one icon for starting and another for stopping.
    const int icons[] = {0, 1, 2, 3, 4, 5, 6, LIVE_ICON_START_SEQUENCE, LIVE_ICON_OTHER_OUTPUT};
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        // The ids run without a gap from 4352 for the first item to 4360 for the last.
        EXPECT_EQ(items[i].id, 4352 + static_cast<int>(i));
        EXPECT_EQ(items[i].text, Caption("preview", keys[i]));
        // The comparison above would also pass if both lookups came back empty, so the text is
        // checked to be there at all.
        EXPECT_FALSE(items[i].text.empty());
        EXPECT_EQ(items[i].icon, &g_previewBitmaps.livePopupMain[icons[i]]);
    }
    EXPECT_NE(items[0].sub, nullptr);  // channels
    EXPECT_NE(items[1].sub, nullptr);  // layouts
}

TEST_F(PopupMenuTest, WithTheSequenceRunningTheItemReadsStop) {
    // Set before the menu is built, since the caption and icon are checked on the finished menu.
    // The last line of the test resets it for the tests that follow.
    SetSequenceStateEx(1, GetCurDispDev());
    MenuHolder m(BuildLivePopupVga(0));
    const auto items = ItemsOf(m.menu);
    ASSERT_EQ(items.size(), 9u);
    // The id is the same as for the start item, 4352 + 7. Just the text and icon tell the two
    // states apart.
    EXPECT_EQ(items[7].id, 4359);
    EXPECT_EQ(items[7].text, Caption("preview", "stopturn"));
    EXPECT_EQ(items[7].icon, &g_previewBitmaps.livePopupMain[LIVE_ICON_STOP_SEQUENCE]);
    SetSequenceStateEx(0, GetCurDispDev());
}

TEST_F(PopupMenuTest, TheSecondOutputsLiveMenuEndsWithTheMainOutputItem) {
    MenuHolder m(BuildLivePopupCvbs());
    // The ids jump from 4356 to 4360: zoom, main menu and sequence are left out, and the last item
    // shares its id with the output switch of the main menu.
    EXPECT_EQ(IdsOf(m.menu), (std::vector<int>{4352, 4353, 4354, 4355, 4356, 4360}));
    const auto items = ItemsOf(m.menu);
    EXPECT_EQ(items.back().text, Caption("preview", "mainout"));
    EXPECT_EQ(items.back().icon, &g_previewBitmaps.livePopupCvbs[LIVE_ICON_CVBS_OUTPUT]);
    EXPECT_EQ(items[0].icon, &g_previewBitmaps.livePopupCvbs[0]);
}

TEST_F(PopupMenuTest, TheLayoutSubmenuAlwaysHoldsAllFiveLayoutsWithTheOutputsIcons) {
    for (int output : {GetMainDispDev(), GetCvbsDispDev()}) {
        SCOPED_TRACE(output);
        MenuHolder m(BuildLayoutSubmenu(output));
        // The ids skip 4369, so the position of a layout can't be worked out from its id. The
        // icons below go by position: 4370 has icon 4.
        EXPECT_EQ(IdsOf(m.menu), (std::vector<int>{4365, 4366, 4367, 4368, 4370}));
        const auto items = ItemsOf(m.menu);
        ASSERT_EQ(items.size(), 5u);
        const bool main = output == GetMainDispDev();
        Bitmap* icons = main ? g_previewBitmaps.layoutPopupMain : g_previewBitmaps.layoutPopupCvbs;
        const char* keys[] = {"mode_screen4", "mode_screen6", "mode_screen8", "mode_screen9", "mode_screen16"};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(items[i].text, Caption("previewset", keys[i]));
            EXPECT_EQ(items[i].icon, &icons[i]);
        }
    }
}

// Channel names: 3 refused, 5 a full 32-byte name without its terminator.
int NamedChannels(int channel, PictureConfig* c) {
    if (channel == 3) return -1;
    // Fills the whole field, so a reader that looks for a terminator instead of stopping at the
    // field's size would run into the bytes behind it.
    if (channel == 5) std::memset(c->name, 'N', sizeof c->name);
    else std::snprintf(c->name, sizeof c->name, "Gate %d", channel);
    return 0;
}

TEST_F(PopupMenuTest, TheSingleChannelSubmenuNamesEachChannelShownInTheLayout) {
    EngineOverride names(&EngineOps::GetPictureConfig, &NamedChannels);
    // The plus sign turns the lambda into a plain function pointer, which works only as long as it
    // captures nothing.
    EngineOverride disabled(&EngineOps::IsAnalogChannelEnabled, +[](int c) { return c == 2 ? 0 : 1; });
    MenuHolder m(BuildSingleChannelSubmenu(GetMainDispDev()));
    const auto items = ItemsOf(m.menu);
    ASSERT_GE(items.size(), 4u);
    // The id is 12562 plus the channel number, so it names the channel and not the position. With
    // channel 2 left out, the second item is 12565 for channel 3.
    EXPECT_EQ(items[0].id, 12563);
    EXPECT_EQ(items[0].text, "Gate 1");
    EXPECT_EQ(items[1].id, 12565);  // channel 2 disabled
    // The engine refuses the name of channel 3, yet the channel keeps its item and gets a name
    // made from its number.
    EXPECT_EQ(items[1].text, "Camera 3");
    EXPECT_EQ(items[3].id, 12567);
    EXPECT_EQ(items[3].text, std::string(32, 'N'));
    for (const Item& i : items) EXPECT_EQ(i.icon, nullptr);
}

TEST_F(PopupMenuTest, TheSingleChannelSubmenuNamesIpChannelsByTheirNumberWhenRefused) {
    // Static, because the lambda below must capture nothing to become a function pointer and can
    // still reach a static local.
    static uint32_t s_ipMask;
    EngineOverride mask(&EngineOps::GetIpChannelMask, +[](uint32_t* m) {
        *m = s_ipMask;
        return 0;
    });
    EngineOverride names(&EngineOps::GetPictureConfig, +[](int, PictureConfig*) { return -1; });
    EngineOverride rows(&EngineOps::GetPreviewConfig, +[](int, PreviewConfig* c) {
        // Every tile is emptied first, so the single one set below is the sole source of items and
        // the count of one can be exact.
        std::memset(c->rows, PREVIEW_TILE_EMPTY, sizeof c->rows);
        c->rows[1][0] = 16;  // channel 17 in the layout
        return 0;
    });
    EngineOverride analog(&EngineOps::IsAnalogChannel, +[](int c) { return c <= 16 ? 1 : 0; });
    s_ipMask = 0x1;  // IP channel 1 = channel 17
    MenuHolder m(BuildSingleChannelSubmenu(GetMainDispDev()));
    const auto items = ItemsOf(m.menu);
    ASSERT_EQ(items.size(), 1u);
    // Channel 17 gives 12562 + 17 = 12579. The text counts within the IP channels instead, so 17
    // becomes 1 when 16 analog channels come first.
    EXPECT_EQ(items.back().id, 12563 + 16);
    EXPECT_EQ(items.back().text, "IPCamera 1");
}

// ---- PTZ ----

TEST_F(PopupMenuTest, ThePtzMenusOfBothOutputsHaveTenItemsAndTheMainTexts) {
    for (bool main : {true, false}) {
        SCOPED_TRACE(main);
        MenuHolder m(main ? BuildPtzPopupVga() : BuildPtzPopupCvbs());
        // Ten commands and one separator make eleven entries. From the separator on, position and
        // icon index differ by one, which is why item 10 has icon 9 below.
        EXPECT_EQ(IdsOf(m.menu), (std::vector<int>{4416, 4417, 4418, 4419, 4420, 4421, 4422, 4423, 4424, -1, 4425}));
        const auto items = ItemsOf(m.menu);
        Bitmap* icons = main ? g_previewBitmaps.ptzPopupMain : g_previewBitmaps.ptzPopupCvbs;
        EXPECT_EQ(items[0].text, Caption("preview", "channelsel"));
        EXPECT_EQ(items[10].text, Caption("preview", "exit"));
        EXPECT_EQ(items[0].icon, &icons[0]);
        EXPECT_EQ(items[10].icon, &icons[9]);
    }
}

TEST_F(PopupMenuTest, PresetItemsCountItemsNotPresetNumbersAndStopAtFifty) {
    // The bit tables have one row per channel counted from zero, so channel 2 is row 1 in the
    // lambda below.
    SetCurPtzChannel(2);
    std::memset(g_ptzPresetSetBits, 0, sizeof g_ptzPresetSetBits);
    // Presets count from 1 and bits from 0. Preset 9 is byte 1, bit 0; preset 200 is byte 24, bit
    // 7.
    auto set = [](int preset) { g_ptzPresetSetBits[1][(preset - 1) / 8] |= 1 << ((preset - 1) % 8); };
    for (int p : {3, 9, 200}) set(p);
    const std::string preset = Caption("ptzset", "preset");
    {
        MenuHolder m(BuildPtzPresetSubmenu());
        // The ids follow the place in the menu: preset 200 is third and gets 4428. The preset
        // number shows in the text, so an id alone doesn't tell which preset was meant.
        EXPECT_EQ(IdsOf(m.menu), (std::vector<int>{4426, 4427, 4428}));
        EXPECT_EQ(TextsOf(m.menu), (std::vector<std::string>{preset + " 3", preset + " 9", preset + " 200"}));
    }
    // Sets far more presets than the menu takes, filling 33 bytes of the row. The menu must stop
    // at item 50, with id 4475.
    for (int p = 1; p <= 264; ++p) set(p);
    MenuHolder m(BuildPtzPresetSubmenu());
    const auto ids = IdsOf(m.menu);
    ASSERT_EQ(ids.size(), 50u);
    EXPECT_EQ(ids.back(), 4426 + 49);
    EXPECT_EQ(ItemsOf(m.menu).back().text, preset + " 50");
    // The table is global, so it is cleared for the tests that come after.
    std::memset(g_ptzPresetSetBits, 0, sizeof g_ptzPresetSetBits);
}

TEST_F(PopupMenuTest, CruiseAndTrackItemsAreNumberedFromOne) {
    SetCurPtzChannel(1);
    g_ptzRouteSetBits[0][0] = 0x1;
    g_ptzRouteSetBits[0][3] = 0x80;  // route 31
    // 0x84 has bits 2 and 7 set, which are tracks 3 and 8. Their ids, 4754 and 4759, are 4752 plus
    // the bit number.
    g_ptzTrackRecordedBits[0][0] = 0x84;
    g_ptzTrackRecordedBits[0][1] = 0xFF;  // tracks 9..16: not in the menu
    MenuHolder cruises(BuildPtzCruiseSubmenu());
    // Unlike the preset ids, these carry the bit number: route 31 gets 4713 + 31 = 4744 and reads
    // as cruise 32, although it is the second item.
    EXPECT_EQ(IdsOf(cruises.menu), (std::vector<int>{4713, 4713 + 31}));
    const std::string cruise = Caption("ptzset", "cruise"), track = Caption("ptzset", "track");
    EXPECT_EQ(TextsOf(cruises.menu), (std::vector<std::string>{cruise + " 1", cruise + " 32"}));
    MenuHolder tracks(BuildPtzTrackSubmenu());
    EXPECT_EQ(IdsOf(tracks.menu), (std::vector<int>{4754, 4759}));
    EXPECT_EQ(TextsOf(tracks.menu), (std::vector<std::string>{track + " 3", track + " 8"}));
    // A channel outside 1..32 has no table row: empty sub-menus.
    SetCurPtzChannel(0);
    EXPECT_EQ(BuildPtzCruiseSubmenu(), nullptr);
    EXPECT_EQ(BuildPtzPresetSubmenu(), nullptr);
}

TEST_F(PopupMenuTest, ThePtzChannelSubmenuNamesARefusedChannelAsCameraAndReadsAtMost32Bytes) {
    EngineOverride names(&EngineOps::GetPictureConfig, &NamedChannels);
    static uint64_t s_ptzMask;
    EngineOverride users(&EngineOps::GetUserConfig, +[](UserConfig* u) {
        // Row 0 is the logged-in user, and the mask is read from the static so that the test can
        // change the rights between two builds.
        u->rows[0].chanMask[CHAN_RIGHT_LOCAL_PTZ] = s_ptzMask;
        return 0;
    });
    s_ptzMask = 0x1F;  // channels 1..5
    MenuHolder m(BuildPtzChannelSubmenu());
    EXPECT_EQ(IdsOf(m.menu), (std::vector<int>{12563, 12564, 12565, 12566, 12567}));
    EXPECT_EQ(TextsOf(m.menu), (std::vector<std::string>{"Gate 1", "Gate 2", "Camera 3", "Gate 4",
                                                         std::string(32, 'N')}));
    s_ptzMask = 0;
    // With no channel permitted the builder returns no menu instead of an empty one. The changed
    // mask must already count for this second build.
    EXPECT_EQ(BuildPtzChannelSubmenu(), nullptr);
}

TEST_F(PopupMenuTest, RefreshingReplacesOnlyItsOwnSubmenu) {
    SetCurPtzChannel(1);
    MenuHolder m(BuildPtzPopupVga());
    EXPECT_EQ(GetSubMenu(m.menu, 1), nullptr);  // no preset set yet
    // The handle is kept to be compared after the preset refresh. An unchanged handle shows that
    // the channel sub-menu was left in place.
    const HMENU channels = GetSubMenu(m.menu, 0);
    // Bit 1 is preset 2 of channel 1. It is the first item in the list, so its id is still 4426.
    g_ptzPresetSetBits[0][0] = 0x2;
    RefreshPtzPresetSubmenu(m.menu);
    const HMENU presets = GetSubMenu(m.menu, 1);
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(IdsOf(presets), (std::vector<int>{4426}));
    EXPECT_EQ(GetSubMenu(m.menu, 0), channels);
    RefreshPtzChannelSubmenu(m.menu);
    RefreshPtzCruiseSubmenu(m.menu);
    RefreshPtzTrackSubmenu(m.menu);
    RefreshPtzTrackSubmenu(nullptr);  // no menu: nothing, nothing leaked
    // Refreshing swaps sub-menus under existing items, so the count stays at ten commands and a
    // separator.
    EXPECT_EQ(IdsOf(m.menu).size(), 11u);
}

// ---- Area editors and zoom ----

TEST_F(PopupMenuTest, TheEditorMenusCarryTheirCommands) {
    struct Case {
        const char* name;
        HMENU (*build)();
        std::vector<int> ids;
    } cases[] = {
        {"OSD", BuildOsdPopup, {5168, 5169, -1, 5170}},
        {"mask", BuildMaskPopup, {5313, 5315, -1, 5317}},
        {"tamper", BuildTamperPopup, {5313, 5316, -1, 5317}},
        {"zoom", BuildZoomPopup, {10240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuHolder m(c.build());
        EXPECT_EQ(IdsOf(m.menu), c.ids);
    }
    MenuHolder osd(BuildOsdPopup());
    // The empty text in third place is the separator, for which ItemsOf gives no text.
    EXPECT_EQ(TextsOf(osd.menu), (std::vector<std::string>{Caption("preview", "channelpos"),
                                                           Caption("preview", "timepos"), "",
                                                           Caption("preview", "exit")}));
    EXPECT_EQ(ItemsOf(osd.menu)[1].icon, &g_previewBitmaps.osdPopup[1]);
    MenuHolder tamper(BuildTamperPopup());
    EXPECT_EQ(ItemsOf(tamper.menu)[1].text, Caption("pictureset", "sensity"));
    // The tamper menu draws on the mask menu's icon array, so a change to that array's order shows
    // up here too.
    EXPECT_EQ(ItemsOf(tamper.menu)[1].icon, &g_previewBitmaps.maskPopup[4]);
    MenuHolder zoom(BuildZoomPopup());
    EXPECT_EQ(ItemsOf(zoom.menu)[0].text, Caption("playback", "exit"));
    EXPECT_EQ(ItemsOf(zoom.menu)[0].icon, &g_previewBitmaps.playbackPopupMain[3]);
}

TEST_F(PopupMenuTest, TheMotionMenusDetectionItemFollowsTheToggleAndTheChannel) {
    PictureConfig record{};
    struct Case {
        int channel;
        int testOn;
        std::vector<int> ids;
    } cases[] = {
        {2, 0, {5328, 5329, 5330, 5332, -1, 5333}},
        {2, 1, {5328, 5329, 5331, 5332, -1, 5333}},
        {17, 0, {5328, 5329, 5332, -1, 5333}},  // an IP channel: no detection item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel * 10 + c.testOn);
        // Channel and toggle are both set before the build, because the menu takes its detection
        // item from them.
        HandOverEdit(c.channel, &record);
        g_motionTestOn = c.testOn;
        MenuHolder m(BuildMotionPopup());
        EXPECT_EQ(IdsOf(m.menu), c.ids);
        // Without a detection item the sensitivity item moves up to index 2, so the expected text
        // depends on the channel first and on the toggle second.
        EXPECT_EQ(ItemsOf(m.menu)[2].text,
                  c.channel > 16 ? Caption("pictureset", "sensity")
                                 : Caption("pictureset", c.testOn ? "motiondetectoff" : "motiondetecton"));
    }
    // The record is a local of this test, so the handover is cleared before it goes out of scope.
    HandOverEdit(0, nullptr);
}

// ---- Playback ----

TEST_F(PopupMenuTest, ThePlaybackMenuHasNoZoomOnTheSecondOutput) {
    SetPlaybackState(PLAYBACK_PLAYING);
    // The old selection is cleared first, then the entry is written and the count set to match it.
    ClearSelectedPlaybackChannels();
    GetSelectedPlaybackChannels()[0] = 1;
    SetSelectedPlaybackChannelCount(1);
    g_popupPoint = {10, 10};
    MenuHolder main(BuildPlaybackPopupVga());
    MenuHolder cvbs(BuildPlaybackPopupCvbs());
    EXPECT_EQ(IdsOf(main.menu), (std::vector<int>{5888, 5889, 5890, -1, 5891}));
    // The main menu's 5889, the zoom item, is missing here, while the other ids stay the same and
    // don't close the gap.
    EXPECT_EQ(IdsOf(cvbs.menu), (std::vector<int>{5888, 5890, -1, 5891}));
    EXPECT_EQ(ItemsOf(cvbs.menu)[0].icon, &g_previewBitmaps.playbackPopupMain[0]);  // the main icons
    SetPlaybackState(PLAYBACK_STOPPED);  // stopped: neither channel switching nor zoom
    MenuHolder stopped(BuildPlaybackPopupVga());
    EXPECT_EQ(IdsOf(stopped.menu), (std::vector<int>{5890, -1, 5891}));
}

TEST_F(PopupMenuTest, ThePlaybackChannelSubmenuFollowsSelectionAndOrigin) {
    EngineOverride names(&EngineOps::GetPictureConfig, &NamedChannels);
    GiveAllChannels(CHAN_RIGHT_LOCAL_PLAYBACK);
    ClearSelectedPlaybackChannels();
    int* selected = GetSelectedPlaybackChannels();
    selected[0] = 4;
    selected[1] = 2;
    SetSelectedPlaybackChannelCount(2);
    {
        MenuHolder m(BuildPlaybackChannelSubmenu());
        // The items keep the order of the selection, 4 before 2, and are not sorted by channel.
        EXPECT_EQ(IdsOf(m.menu), (std::vector<int>{12562 + 4, 12562 + 2}));
        EXPECT_EQ(TextsOf(m.menu), (std::vector<std::string>{"Gate 4", "Gate 2"}));
    }
    // One channel, entered from the live view: every analog channel the
    // user may play back.
    SetSelectedPlaybackChannelCount(1);
    // 0x5 has bits 0 and 2 set, which are channels 1 and 3. The selection still holds 4 and 2, so
    // the result shows that it no longer decides.
    GetUserConfig()->rows[0].chanMask[CHAN_RIGHT_LOCAL_PLAYBACK] = 0x5;
    SetPlaybackOrigin(PLAYBACK_FROM_LIVE, HWND_INVALID, HWND_INVALID);
    {
        MenuHolder m(BuildPlaybackChannelSubmenu());
        EXPECT_EQ(IdsOf(m.menu), (std::vector<int>{12563, 12565}));
        EXPECT_EQ(TextsOf(m.menu), (std::vector<std::string>{"Gate 1", "Camera 3"}));
    }
    // From a search result: the record search's channels.
    SetPlaybackOrigin(PLAYBACK_FROM_SEARCH_RESULT, HWND_INVALID, HWND_INVALID);
    GetRecordSearchChannels()[0] = 3;
    GetRecordSearchChannels()[1] = 2;
    SetRecordSearchChannelCount(2);
    {
        MenuHolder m(BuildPlaybackChannelSubmenu());
        // The rights mask is still 0x5, so of the search channels 3 and 2 just channel 3 is left.
        EXPECT_EQ(IdsOf(m.menu), (std::vector<int>{12562 + 3}));  // channel 2 not allowed
    }
    // Origin and search channels outlive the test, so both are put back here.
    SetPlaybackOrigin(PLAYBACK_FROM_LIVE, HWND_INVALID, HWND_INVALID);
    ResetRecordSearchState();
}

TEST_F(PopupMenuTest, ARefusedIpChannelInThePlaybackSubmenuTakesTheIpCaption) {
    static uint32_t s_ipMask;
    EngineOverride mask(&EngineOps::GetIpChannelMask, +[](uint32_t* m) {
        *m = s_ipMask;
        return 0;
    });
    EngineOverride hasIp(&EngineOps::HasIpChannels, +[]() { return 1; });
    EngineOverride names(&EngineOps::GetPictureConfig, +[](int, PictureConfig*) { return -1; });
    GiveAllChannels(CHAN_RIGHT_LOCAL_PLAYBACK);
    ClearSelectedPlaybackChannels();
    SetPlaybackOrigin(PLAYBACK_FROM_EVENT, HWND_INVALID, HWND_INVALID);
    // All 32 bits of the first mask are set, so it is the single bit in s_ipMask that narrows the
    // menu to one item.
    SetPlaybackChannelMask(0xFFFFFFFFu, 0);
    s_ipMask = 0x2;  // IP channel 2 = channel 18, entry 17
    MenuHolder m(BuildPlaybackChannelSubmenu());
    // Channel 18 gives 12562 + 18 = 12580, while its caption counts within the IP channels and
    // reads 2.
    EXPECT_EQ(IdsOf(m.menu), (std::vector<int>{12563 + 17}));
    EXPECT_EQ(TextsOf(m.menu), (std::vector<std::string>{Caption("preview", "chan_ipc") + " 2"}));
    SetPlaybackChannelMask(0, 0);
    SetPlaybackOrigin(PLAYBACK_FROM_LIVE, HWND_INVALID, HWND_INVALID);
}

TEST_F(PopupMenuTest, ARightClickInPlaybackFirstHidesTheSelectionPanel) {
    const int output = GetMainDispDev();
    const HWND panel = CreatePlaybackSelectPanel(View());
    ASSERT_NE(panel, HWND_INVALID);
    // The shown flag is set by hand so that the popup call finds a panel to hide. The flag and the
    // window's visibility are then checked separately.
    SetPbSelectShownEx(output, 1);
    g_popupPoint = {100, 100};
    ShowPlaybackPopup(output, View());
    EXPECT_EQ(GetPbSelectShownEx(output), 0);
    EXPECT_FALSE(IsWindowVisible(panel));
    EXPECT_NE(IsMenu(g_previewMenus.playbackMain), 0);
    // Tracking goes on after ShowPlaybackPopup has returned, so the test has to end it itself
    // before closing the panel.
    EXPECT_NE(g_trackedPopupMenu, nullptr);
    EndTrackPopupMenu();
    SendMessage(panel, MSG_CLOSE, 0, 0);
}

TEST_F(PopupMenuTest, ALanguageChangeRebuildsEveryKeptMenu) {
    RebuildPreviewPopups();
    const PreviewMenus& m = g_previewMenus;
    // A valid handle is asked of each of these nine menus; the contents are checked for the zoom
    // menu alone, as a sample.
    for (HMENU menu : {m.ptzMain, m.ptzCvbs, m.osd, m.mask, m.tamper, m.motion, m.playbackMain, m.playbackCvbs,
                       m.zoom})
        EXPECT_NE(IsMenu(menu), 0);
    EXPECT_EQ(IdsOf(m.zoom), (std::vector<int>{10240}));
}

// The captions the menus look up are checked with the window's own, at the
// end of preview_window_test.cpp: the check restarts the window system, so
// it runs after every test of the live-view window.

}  // namespace
