// Menu records and operations: building lists by position and by id, the
// result codes, removing against deleting, radio groups, enabling, item
// information, the live-record check and the dump text.
#include <cstring>

#include "capture.h"
#include "menu_fixture.h"

namespace {

// Inserting into a list of ids {1, 2, 3}: (item, by position) -> the ids
// after inserting id 9.
TEST_F(MenuTest, InsertPlacesTheItemByPositionOrById) {
    struct Case {
        int item;
        BOOL byPosition;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {0, TRUE, {9, 1, 2, 3}},  {1, TRUE, {1, 9, 2, 3}}, {3, TRUE, {1, 2, 3, 9}},
        {7, TRUE, {1, 2, 3, 9}},  {1, FALSE, {9, 1, 2, 3}}, {3, FALSE, {1, 2, 9, 3}},
        {42, FALSE, {1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        HMENU popup = Popup(3);
        MenuItemInfo nine = Text("nine", 9);
        ASSERT_EQ(InsertMenuItem(popup, c.item, c.byPosition, &nine), 0);
        EXPECT_EQ(Ids(popup), c.ids) << c.item << (c.byPosition ? " by position" : " by id");
        EXPECT_EQ(DestroyMenu(popup), 0);
    }
}

TEST_F(MenuTest, CallsRefuseBadHandlesAndInvalidInfo) {
    HMENU bar = CreateMenu();
    HMENU popup = Popup(2);
    MenuItemInfo ok = Text("x", 5);
    MenuItemInfo noText = Text(nullptr, 5);
    MenuItemInfo bmpTextNoBitmap = Text("x", 5, MENU_TYPE_BMPTEXT);
    MenuItemInfo scrollNoText = Text(nullptr, 5, MENU_TYPE_SCROLLPOPUP);
    int notAMenu[8] = {};

    EXPECT_EQ(InsertMenuItem(bar, 0, TRUE, nullptr), MENU_ERR_INVALID_INFO);
    EXPECT_EQ(InsertMenuItem(bar, 0, TRUE, &noText), MENU_ERR_INVALID_INFO);
    EXPECT_EQ(InsertMenuItem(bar, 0, TRUE, &bmpTextNoBitmap), MENU_ERR_INVALID_INFO);
    EXPECT_EQ(InsertMenuItem(bar, 0, TRUE, &scrollNoText), MENU_ERR_INVALID_INFO);
    EXPECT_EQ(CreatePopupMenu(&noText), nullptr);
    EXPECT_EQ(InsertMenuItem(nullptr, 0, TRUE, &ok), MENU_ERR_NO_ITEM);
    EXPECT_EQ(InsertMenuItem(reinterpret_cast<HMENU>(notAMenu), 0, TRUE, &ok), MENU_ERR_NOT_MENU);
    // An item is a menu record but holds no list to insert into.
    EXPECT_EQ(InsertMenuItem(GetPopupSubMenu(popup), 0, TRUE, &ok), MENU_ERR_NO_ITEM);
    EXPECT_EQ(RemoveMenu(reinterpret_cast<HMENU>(notAMenu), 0, 0), MENU_ERR_NOT_MENU);
    EXPECT_EQ(DeleteMenu(GetPopupSubMenu(popup), 0, 0), MENU_ERR_NO_ITEM);
    EXPECT_EQ(DestroyMenu(nullptr), 0);
    EXPECT_EQ(DestroyMenu(reinterpret_cast<HMENU>(notAMenu)), MENU_ERR_NOT_MENU);
    EXPECT_EQ(GetMenuItemCount(reinterpret_cast<HMENU>(notAMenu)), MENU_ERR_NOT_MENU);
    EXPECT_EQ(GetMenuItemID(popup, 2), MENU_ERR_POSITION);
    EXPECT_EQ(GetMenuItemID(popup, -1), MENU_ERR_POSITION);
    EXPECT_EQ(GetMenuItemID(popup, 1), 2);
    MenuItemInfo info{};
    EXPECT_EQ(GetMenuItemInfo(popup, 99, FALSE, &info), MENU_ERR_NO_ITEM);
    EXPECT_EQ(SetMenuItemInfo(popup, 99, FALSE, &info), MENU_ERR_NO_ITEM);
    EXPECT_EQ(EnableMenuItem(popup, 99, 0), -1);
    EXPECT_EQ(CheckMenuRadioItem(popup, 99, 100, 99, 0), MENU_ERR_NO_ITEM);
    EXPECT_EQ(SetMenuItemBitmaps(popup, 99, 0, nullptr, nullptr), MENU_ERR_NO_ITEM);
    EXPECT_EQ(GetSubMenu(GetPopupSubMenu(popup), 0), nullptr);
    EXPECT_EQ(StripPopupHead(bar), nullptr);
    DestroyMenu(popup);
    DestroyMenu(bar);
}

TEST_F(MenuTest, CountsIdsAndSubMenusOfBarsHeadsAndItemLists) {
    HMENU popup = Popup(5);
    EXPECT_EQ(GetMenuItemCount(popup), 5);
    HMENU list = GetPopupSubMenu(popup);
    EXPECT_EQ(IsMenu(popup), MENU_CLASS_POPUP);
    EXPECT_EQ(IsMenu(list), MENU_CLASS_ITEM);
    // The third item of five: the list from it holds three.
    HMENU third = reinterpret_cast<HMENU>(AsItem(list)->next->next);
    EXPECT_EQ(GetMenuItemCount(third), 3);
    EXPECT_EQ(GetMenuItemID(third, 0), 3);
    HMENU empty = Popup(0);
    EXPECT_EQ(GetMenuItemCount(empty), 0);
    DestroyMenu(empty);

    HMENU bar = CreateMenu();
    MenuItemInfo file = Text("File", 100);
    file.subMenu = StripPopupHead(popup);
    EXPECT_EQ(IsMenu(popup), 0);  // the head is gone (until its slot is reused)
    ASSERT_EQ(InsertMenuItem(bar, 0, TRUE, &file), 0);
    EXPECT_EQ(GetSubMenu(bar, 0), list);
    EXPECT_EQ(GetSubMenu(bar, 1), nullptr);
    EXPECT_EQ(IsMenu(bar), MENU_CLASS_BAR);
    DestroyMenu(bar);
    EXPECT_EQ(IsMenu(list), 0);
}

// RemoveMenu only unlinks an item that has a sub menu, so the sub menu the
// application holds stays usable; DeleteMenu destroys it.
TEST_F(MenuTest, RemoveKeepsASubMenuThatDeleteDestroys) {
    for (bool del : {false, true}) {
        HMENU bar = CreateMenu();
        HMENU sub = StripPopupHead(Popup(2));
        MenuItemInfo file = Text("File", 100);
        file.subMenu = sub;
        ASSERT_EQ(InsertMenuItem(bar, 0, TRUE, &file), 0);
        MenuItemInfo edit = Text("Edit", 101);
        ASSERT_EQ(InsertMenuItem(bar, 1, TRUE, &edit), 0);
        HMENU fileItem = reinterpret_cast<HMENU>(AsBar(bar)->first);
        g_wmSeen.clear();
        if (del)
            ASSERT_EQ(DeleteMenu(bar, 100, 0), 0);
        else
            ASSERT_EQ(RemoveMenu(bar, 100, 0), 0);
        EXPECT_EQ(Ids(bar), std::vector<int>{101});
        EXPECT_EQ(IsMenu(sub), del ? 0 : MENU_CLASS_ITEM);
        // A deleted bar item has the desktop repaint every screen.
        EXPECT_EQ(Saw(__gui_hwnd_desktop, MSG_PAINT, false), del);
        if (!del) EXPECT_EQ(GetMenuItemCount(sub), 2);
        // No match changes nothing.
        EXPECT_EQ(RemoveMenu(bar, 5, MENU_BY_POSITION), 0);
        EXPECT_EQ(Ids(bar), std::vector<int>{101});
        DestroyMenu(bar);
        if (!del) {
            // The removed item and its sub menu are still the caller's.
            EXPECT_EQ(IsMenu(fileItem), MENU_CLASS_ITEM);
            EXPECT_EQ(IsMenu(sub), MENU_CLASS_ITEM);
            DestroyMenu(fileItem);
            EXPECT_EQ(IsMenu(sub), 0);
        }
    }
}

// Destroying the first item of a stripped list takes it and its sub menu
// only; the items after it stay.
TEST_F(MenuTest, DestroyingAListItemLeavesTheFollowingItems) {
    HMENU list = StripPopupHead(Popup(3));
    HMENU sub = StripPopupHead(Popup(2));
    AsItem(list)->subMenu = AsItem(sub);
    HMENU second = reinterpret_cast<HMENU>(AsItem(list)->next);
    EXPECT_EQ(DestroyMenu(list), 0);
    EXPECT_EQ(IsMenu(list), 0);
    EXPECT_EQ(IsMenu(sub), 0);
    EXPECT_EQ(IsMenu(second), MENU_CLASS_ITEM);
    EXPECT_EQ(GetMenuItemCount(second), 2);
    // second and third remain a list of their own.
    HMENU third = reinterpret_cast<HMENU>(AsItem(second)->next);
    DestroyMenu(second);
    EXPECT_EQ(IsMenu(third), MENU_CLASS_ITEM);
    DestroyMenu(third);
}

TEST_F(MenuTest, AFreedRecordIsNoLongerAMenu) {
    HMENU popup = Popup(1);
    ASSERT_EQ(DestroyMenu(popup), 0);
    EXPECT_EQ(IsMenu(popup), 0);
    EXPECT_EQ(GetMenuItemCount(popup), MENU_ERR_NOT_MENU);
    EXPECT_EQ(DestroyMenu(popup), MENU_ERR_NOT_MENU);
}

TEST_F(MenuTest, SeparatorsKeepNoSubMenuAndBitmapItemsDefaultTheirBitmaps) {
    HMENU popup = Popup(0);
    HMENU sub = StripPopupHead(Popup(1));
    MenuItemInfo sep{};
    sep.type = MENU_TYPE_SEPARATOR;
    sep.subMenu = sub;
    sep.id = 1;
    ASSERT_EQ(InsertMenuItem(popup, 0, TRUE, &sep), 0);
    Bitmap picture{};
    MenuItemInfo bmp{};
    bmp.type = MENU_TYPE_BITMAP;
    bmp.id = 2;
    bmp.typeData = &picture;
    ASSERT_EQ(InsertMenuItem(popup, 1, TRUE, &bmp), 0);
    Bitmap other{};
    MenuItemInfo bmpText = Text("pic", 3, MENU_TYPE_BMPTEXT);
    bmpText.uncheckedBmp = &other;
    ASSERT_EQ(InsertMenuItem(popup, 2, TRUE, &bmpText), 0);

    MenuItemInfo info{};
    info.mask = MENU_INFO_SUBMENU | MENU_INFO_BITMAPS;
    ASSERT_EQ(GetMenuItemInfo(popup, 1, FALSE, &info), 0);
    EXPECT_EQ(info.subMenu, nullptr);
    ASSERT_EQ(GetMenuItemInfo(popup, 2, FALSE, &info), 0);
    EXPECT_EQ(info.uncheckedBmp, &picture);
    EXPECT_EQ(info.checkedBmp, &picture);
    ASSERT_EQ(GetMenuItemInfo(popup, 3, FALSE, &info), 0);
    EXPECT_EQ(info.checkedBmp, &other);
    EXPECT_EQ(SetMenuItemBitmaps(popup, 3, 0, nullptr, &picture), MENU_ERR_INVALID_INFO);
    EXPECT_EQ(SetMenuItemBitmaps(popup, 2, MENU_BY_POSITION, &other, nullptr), 0);
    ASSERT_EQ(GetMenuItemInfo(popup, 3, FALSE, &info), 0);
    EXPECT_EQ(info.checkedBmp, &other);
    DestroyMenu(popup);
    DestroyMenu(sub);
}

// A text item's text is copied into the caller's buffer, also once the
// system marked it as a radio item or laid it out in columns; the copy is
// bounded by the buffer and terminated within it. The record's own string
// goes with the record whatever those bits say (the sanitizer's leak check
// sees a leak otherwise).
TEST_F(MenuTest, ItemTextStaysOwnedWhateverBitsTheSystemSets) {
    for (uint32_t bits : {0u, MENU_TYPE_RADIO, MENU_TYPE_TWOCOLUMNS, MENU_TYPE_THREECOLUMNS}) {
        HMENU popup = Popup(3);
        ASSERT_EQ(CheckMenuRadioItem(popup, 0, 2, 1, MENU_BY_POSITION), 0);
        for (MenuItem* m = AsItem(GetPopupSubMenu(popup)); m; m = m->next) m->type |= bits;
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        MenuItemInfo info{};
        info.mask = MENU_INFO_TYPE;
        info.typeData = buffer;
        info.cch = sizeof buffer;
        ASSERT_EQ(GetMenuItemInfo(popup, 2, FALSE, &info), 0);
        EXPECT_EQ(info.typeData, buffer);
        EXPECT_STREQ(buffer, "item2");
        info.cch = 3;
        ASSERT_EQ(GetMenuItemInfo(popup, 2, FALSE, &info), 0);
        EXPECT_STREQ(buffer, "it");
        // Replacing the text frees the old copy.
        MenuItemInfo set = Text("renamed", 0, MENU_TYPE_TEXT | bits);
        set.mask = MENU_INFO_TYPE;
        ASSERT_EQ(SetMenuItemInfo(popup, 2, FALSE, &set), 0);
        EXPECT_STREQ(static_cast<const char*>(AsItem(GetPopupSubMenu(popup))->next->typeData),
                     "renamed");
        DestroyMenu(popup);
    }
}

TEST_F(MenuTest, ItemInfoOfBitmapAndTextItemsAndRefusedChanges) {
    HMENU popup = Popup(1);
    Bitmap b{};
    MenuItemInfo bmpText = Text("pic", 7, MENU_TYPE_BMPTEXT);
    bmpText.uncheckedBmp = &b;
    ASSERT_EQ(InsertMenuItem(popup, 1, TRUE, &bmpText), 0);
    MenuItemInfo info{};
    info.mask = MENU_INFO_TYPE;
    ASSERT_EQ(GetMenuItemInfo(popup, 7, FALSE, &info), 0);
    EXPECT_STREQ(static_cast<const char*>(info.typeData), "pic");
    EXPECT_NE(info.typeData, bmpText.typeData);  // the item's own copy

    // A text type without text is refused; the old text stays, and the
    // fields applied before the type stay applied.
    MenuItemInfo bad{};
    bad.mask = MENU_INFO_TYPE | MENU_INFO_ID;
    bad.id = 8;
    ASSERT_EQ(SetMenuItemInfo(popup, 1, FALSE, &bad), MENU_ERR_INVALID_INFO);
    EXPECT_EQ(GetMenuItemID(popup, 0), 8);
    EXPECT_STREQ(static_cast<const char*>(AsItem(GetPopupSubMenu(popup))->typeData), "item1");
    MenuItemInfo noBitmap{};
    noBitmap.mask = MENU_INFO_BITMAPS | MENU_INFO_ID;
    noBitmap.id = 70;
    ASSERT_EQ(SetMenuItemInfo(popup, 7, FALSE, &noBitmap), MENU_ERR_INVALID_INFO);
    EXPECT_EQ(GetMenuItemID(popup, 1), 7);
    DestroyMenu(popup);
}

TEST_F(MenuTest, EnableAndRadioRewriteTheLowStateBits) {
    HMENU popup = Popup(5);
    HMENU list = GetPopupSubMenu(popup);
    AsItem(list)->state = MENU_STATE_CHECKED;
    AsItem(list)->next->state = 0x40 | MENU_STATE_CHECKED;
    EXPECT_EQ(EnableMenuItem(popup, 1, MENU_BY_POSITION | MENU_STATE_DISABLED), 0x8);
    EXPECT_EQ(AsItem(list)->next->state, 0x40u | 0x400u | MENU_STATE_DISABLED);

    for (MenuItem* m = AsItem(list); m; m = m->next) m->state = MENU_STATE_CHECKED | 0x40;
    ASSERT_EQ(CheckMenuRadioItem(popup, 1, 3, 2, MENU_BY_POSITION), 0);
    const uint32_t want[5] = {0x48, 0x40, 0x48, 0x40, 0x48};
    const bool radio[5] = {false, true, true, true, false};
    int i = 0;
    for (MenuItem* m = AsItem(list); m; m = m->next, ++i) {
        EXPECT_EQ(m->state, want[i]) << i;
        EXPECT_EQ((m->type & MENU_TYPE_RADIO) != 0, radio[i]) << i;
    }
    // By id: the walk stops after the item whose id is last.
    ASSERT_EQ(CheckMenuRadioItem(popup, 4, 5, 5, 0), 0);
    EXPECT_EQ(AsItem(list)->next->next->next->state & 0xF, 0u);
    EXPECT_EQ(AsItem(list)->next->next->next->next->state & 0xF, MENU_STATE_CHECKED);
    DestroyMenu(popup);
}

TEST_F(MenuTest, SetMenuTakesBarsOfMainWindowsOnly) {
    HWND w = Create({100, 100, 400, 300});
    HMENU bar = CreateMenu();
    HMENU popup = Popup(1);
    EXPECT_EQ(SetMenu(w, popup), nullptr);  // not a bar
    EXPECT_EQ(GetMenu(w), nullptr);
    EXPECT_EQ(SetMenu(w, bar), nullptr);
    EXPECT_EQ(GetMenu(w), bar);
    EXPECT_EQ(AsBar(bar)->owner, w);
    EXPECT_EQ(SetMenu(w, nullptr), bar);
    EXPECT_EQ(SetMenu(__gui_hwnd_desktop, bar), nullptr);
    EXPECT_EQ(GetSystemMenu(w), nullptr);
    DestroyMenu(bar);
    DestroyMenu(popup);
}

TEST_F(MenuTest, DumpTextIsExact) {
    MenuItemInfo headInfo = Text("Top", 1);
    HMENU head = CreatePopupMenu(&headInfo);
    MenuItemInfo open = Text("Open", 2);
    open.itemData = 77;
    ASSERT_EQ(InsertMenuItem(head, 0, TRUE, &open), 0);
    MenuItem* item = AsItem(GetPopupSubMenu(head));
    char a[32], b[32];
    std::snprintf(a, sizeof a, "%p", static_cast<void*>(head));
    std::snprintf(b, sizeof b, "%p", static_cast<void*>(item));
    const std::string headHex = a, itemHex = b;
    OutputCapture out;
    DumpMenu(head);
    const std::string text = out.Out();
    const std::string want =
        "hmnu is a popup menu.\n"
        "Menu Item (0x" + headHex + ") Information:\n"
        "\tdata category:      2\n"
        "\tdata type:       34\n"
        "\tmenu type:       0\n"
        "\tmenu state:      0\n"
        "\tmenu id:         1\n"
        "\tchecked bitmap:  0x(nil)\n"
        "\tunchecked bitmap: 0x(nil)\n"
        "\titem data:       0\n"
        "\tstring:         Top\n"
        "\tnext item:       0x(nil)\n"
        "Menu Item (0x" + itemHex + ") Information:\n"
        "\tdata category:      2\n"
        "\tdata type:       35\n"
        "\tmenu type:       0\n"
        "\tmenu state:      0\n"
        "\tmenu id:         2\n"
        "\tchecked bitmap:  0x(nil)\n"
        "\tunchecked bitmap: 0x(nil)\n"
        "\titem data:       77\n"
        "\tstring:         Open\n"
        "\tnext item:       0x(nil)\n"
        "End of Info of Menu Item: 0x" + itemHex + "\n"
        "End of Info of Menu Item: 0x" + headHex + "\n";
    EXPECT_EQ(text, want);
    DestroyMenu(head);
    OutputCapture out2;
    DumpMenu(head);
    EXPECT_EQ(out2.Out(), "hmnu is not a valid menu handle.\n");
}

}  // namespace
