// Menu records and their operations: menu bars, popup heads and items, the
// three record heaps (bars, items, tracking records), the table of live menu
// records and the shared mark bitmap.
//
// Records are not locked: the thread that owns the menu's window builds and
// changes them, the desktop thread reads them while a popup is tracked. The
// heaps and the live-record table have mutexes of their own, taken alone.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "process_end.h"
#include "window/menu_internal.h"

// Keeps menus as linked records: a bar or popup head points to its first item, items chain through
// next, and subMenu leads one level down. BuildRecord makes heads and items, LinkItem and
// UnlinkItem edit a list through the address of its head pointer, and DestroyMenuItem frees a
// record with everything below it. Calls that take a menu handle look it up among the live records
// before they read through it, then find an item by id or position. InitMenuSystem has to run
// first, because it prepares the heaps that records come from and the bitmap that marks are
// painted into.
Bitmap g_menuMarkBitmap;

namespace {

// A block goes back to the heap it came from: bars use the first heap, popup heads and items share
// the second, and tracking records use the third.
BlockDataHeap g_menuBarHeap;
BlockDataHeap g_menuItemHeap;
BlockDataHeap g_trackMenuHeap;
// Lets InitMenuSystem run again without setting up heaps that still hold records, and keeps
// TerminateMenuSystem from destroying heaps that were never set up.
bool g_menuHeapsReady;

std::mutex g_liveMenuLock;
// The set is created on the first call, so it does not depend on the order of static initialisers.
// No lock is taken here; the caller must hold g_liveMenuLock.
std::unordered_set<const void*>& LiveMenus() {
    static std::unordered_set<const void*>& set = NeverDestroyed<std::unordered_set<const void*>>();
    return set;
}

// ---- Records ----

MenuItem* NewItem(uint16_t cls) {
    auto* m = static_cast<MenuItem*>(BlockDataAlloc(&g_menuItemHeap));
    if (!m) return nullptr;
    *m = MenuItem{};
    m->category = MENU_CATEGORY;
    m->cls = cls;
    // Registered last, when category and class are filled in: whoever finds the record live goes
    // on to read its category.
    RegisterMenuHandle(m);
    return m;
}

// Releases the record alone. Text, sub menu and the links of neighbours are the caller's business
// and must be dealt with before this call.
void FreeRecord(BlockDataHeap* heap, MenuRecord* rec) {
    // Marking and unregistering come before the free. Afterwards the heap may hand the same block
    // out again, and a late mark or erase would hit the new record.
    rec->category = FREED_CATEGORY;
    UnregisterMenuHandle(rec);
    BlockDataFree(heap, rec);
}

void FreeText(MenuItem* m) {
    // The type decides who owns typeData, so this must run while m->type still describes the
    // current data. Bitmaps and caller pointers are only forgotten, not freed.
    if (MenuOwnsText(m->type)) FreeFixStr(static_cast<char*>(m->typeData));
    m->typeData = nullptr;
}

// The record and its whole sub menu; not the records after it.
void DestroyMenuItem(MenuItem* m) {
    for (MenuItem* s = m->subMenu; s;) {
        // The link is read before the call, because s is freed inside it.
        MenuItem* next = s->next;
        DestroyMenuItem(s);
        s = next;
    }
    FreeText(m);
    FreeRecord(&g_menuItemHeap, m);
}

void DestroyList(MenuItem* m) {
    while (m) {
        MenuItem* next = m->next;
        DestroyMenuItem(m);
        m = next;
    }
}

// Plain and scroll-popup texts need a string, and a bitmap-and-text item needs a picture as well;
// other kinds pass even with null data. The system bits are masked off first, so a radio text item
// is held to the same rule as a plain one.
bool InfoIsValid(const MenuItemInfo* info) {
    if (!info) return false;
    const uint32_t k = MenuTextKind(info->type);
    if ((k == MENU_TYPE_TEXT || k == MENU_TYPE_SCROLLPOPUP) && !info->typeData) return false;
    if (k == MENU_TYPE_BMPTEXT && (!info->typeData || !info->uncheckedBmp)) return false;
    return true;
}

// Fills in missing pictures only; those already set stay. For a bitmap item the order matters:
// unchecked falls back to the item's own bitmap first, then checked falls back to unchecked, so
// one picture can serve both states.
void ApplyBitmapDefaults(MenuItem* m) {
    if (m->type & MENU_TYPE_BITMAP) {
        if (!m->uncheckedBmp) m->uncheckedBmp = static_cast<Bitmap*>(m->typeData);
        if (!m->checkedBmp) m->checkedBmp = m->uncheckedBmp;
    } else if (MenuTextKind(m->type) == MENU_TYPE_BMPTEXT && !m->checkedBmp) {
        m->checkedBmp = m->uncheckedBmp;
    }
}

// The type data a record keeps for a type: a copy of a text, or the
// caller's pointer. False when the copy cannot be made.
bool TypeDataFor(uint32_t type, void* data, void** out) {
    if (!MenuOwnsText(type)) {
        *out = data;
        return true;
    }
    *out = FixStrDup(static_cast<const char*>(data));
    return *out != nullptr;
}

// Expects an info that has passed InfoIsValid. The record comes back registered but unlinked, or
// null when memory runs out.
MenuItem* BuildRecord(const MenuItemInfo* info, uint16_t cls) {
    MenuItem* m = NewItem(cls);
    if (!m) return nullptr;
    m->type = info->type;
    m->state = info->state;
    m->id = info->id;
    m->uncheckedBmp = info->uncheckedBmp;
    m->checkedBmp = info->checkedBmp;
    m->itemData = info->itemData;
    // A head starts with an empty list, which InsertMenuItem fills later, and a separator leads
    // nowhere, so only other items take over the given sub menu.
    if (cls == MENU_CLASS_ITEM && !(info->type & MENU_TYPE_SEPARATOR))
        m->subMenu = AsItem(info->subMenu);
    if (!TypeDataFor(info->type, info->typeData, &m->typeData)) {
        // FreeRecord rather than DestroyMenuItem: the sub menu is already attached, and after a
        // failed call it must still exist for the caller.
        FreeRecord(&g_menuItemHeap, m);
        return nullptr;
    }
    // Runs after typeData is stored, because a bitmap item's default picture is taken from there.
    ApplyBitmapDefaults(m);
    return m;
}

// ---- Lists ----

bool IsMenuRecord(HMENU menu) { return IsHandleOfCategory(menu, MENU_CATEGORY); }

// The head pointer of a bar's or a popup head's item list; NULL for an item.
MenuItem** ListOf(HMENU menu) {
    // The address of the pointer is returned, not its value, so that LinkItem and UnlinkItem can
    // replace the first item.
    if (menu->cls == MENU_CLASS_BAR) return &AsBar(menu)->first;
    if (menu->cls == MENU_CLASS_POPUP) return &AsItem(menu)->subMenu;
    return nullptr;
}

// The list an item-level call works on: a bar's or head's items, or the list
// starting at an item.
MenuItem* ItemsOf(HMENU menu) {
    MenuItem** list = ListOf(menu);
    return list ? *list : AsItem(menu);
}

// Counts from 0. A negative position, an empty list or a position past the end gives null.
MenuItem* ItemAt(MenuItem* m, int position) {
    if (position < 0) return nullptr;
    for (; m && position > 0; --position) m = m->next;
    return m;
}

// Searches one level only and does not enter sub menus. When several items share an id, the first
// in the list wins.
MenuItem* FindInList(MenuItem* m, int item, bool byPosition) {
    if (byPosition) return ItemAt(m, item);
    for (; m; m = m->next)
        if (m->id == item) return m;
    return nullptr;
}

MenuItem* FindMenuItem(HMENU menu, int item, bool byPosition) {
    if (!IsMenuRecord(menu)) return nullptr;
    return FindInList(ItemsOf(menu), item, byPosition);
}

// Puts the item before the one named by where. A position past the end or an unknown id appends
// it.
void LinkItem(MenuItem** list, MenuItem* item, int where, bool byPosition) {
    MenuItem* first = *list;
    // An empty list or an insertion before the first item is handled apart, since here the list's
    // head pointer itself changes.
    if (!first || (byPosition ? where <= 0 : first->id == where)) {
        item->next = first;
        *list = item;
        return;
    }
    MenuItem* prev = first;
    if (byPosition) {
        // Stops at the item that will precede the new one. For where = 2 in A, B, C the loop runs
        // once and leaves prev at B, so the new item gets index 2; for where = 9 it stops at C.
        for (int i = 1; i < where && prev->next; ++i) prev = prev->next;
    } else {
        while (prev->next && prev->next->id != where) prev = prev->next;
    }
    item->next = prev->next;
    prev->next = item;
}

MenuItem* UnlinkItem(MenuItem** list, int item, bool byPosition) {
    int index = 0;
    // link points at whichever pointer leads to the current item, the list head or a predecessor's
    // next, so removing the first item needs no special case.
    for (MenuItem** link = list; *link; link = &(*link)->next, ++index) {
        MenuItem* m = *link;
        if (byPosition ? index == item : m->id == item) {
            *link = m->next;
            // The removed item must not lead back into the list it has left.
            m->next = nullptr;
            return m;
        }
    }
    return nullptr;
}

// -3 not a menu record, -4 neither a bar nor a popup head, else 0 with the
// list in *list.
int BarOrHeadList(HMENU menu, MenuItem*** list) {
    if (!IsMenuRecord(menu)) return MENU_ERR_NOT_MENU;
    *list = ListOf(menu);
    return *list ? 0 : MENU_ERR_NO_ITEM;
}

bool IsMainWindowHandle(HWND hwnd) {
    return hwnd && hwnd != HWND_INVALID && hwnd != __gui_hwnd_desktop && IsMainWindow(hwnd);
}

}  // namespace

// ---- Live records ----

void RegisterMenuHandle(const void* record) {
    std::lock_guard<std::mutex> lock(g_liveMenuLock);
    LiveMenus().insert(record);
}

void UnregisterMenuHandle(const void* record) {
    std::lock_guard<std::mutex> lock(g_liveMenuLock);
    LiveMenus().erase(record);
}

bool IsLiveMenuHandle(const void* record) {
    if (!record) return false;
    std::lock_guard<std::mutex> lock(g_liveMenuLock);
    // Compares addresses without reading through them, so a pointer to a record already freed can
    // be asked about.
    return LiveMenus().count(record) != 0;
}

bool IsHandleOfCategory(const void* record, uint16_t category) {
    // The live test comes first; the category is read only when it succeeds.
    return IsLiveMenuHandle(record) && static_cast<const MenuRecord*>(record)->category == category;
}

TrackingMenu* AllocTrackingMenu() {
    auto* t = static_cast<TrackingMenu*>(BlockDataAlloc(&g_trackMenuHeap));
    if (!t) return nullptr;
    *t = TrackingMenu{};
    // An emptied record holds 0 in both fields, so -1 has to be set explicitly.
    t->barIndex = -1;
    t->slot = -1;
    return t;
}

void FreeTrackingMenu(TrackingMenu* record) { BlockDataFree(&g_trackMenuHeap, record); }

// ---- Module ----

int InitMenuSystem() {
    if (!g_menuHeapsReady) {
        InitBlockDataHeap(&g_menuBarHeap, sizeof(MenuBar), 64);
        InitBlockDataHeap(&g_menuItemHeap, sizeof(MenuItem), 512);
        InitBlockDataHeap(&g_trackMenuHeap, sizeof(TrackingMenu), 16);
        g_menuHeapsReady = true;
    }
    // On a repeated call the earlier bitmap is unloaded before its description is cleared,
    // otherwise its pixels could no longer be reached.
    if (g_menuMarkBitmap.bits) UnloadBitmap(&g_menuMarkBitmap);
    g_menuMarkBitmap = Bitmap{};
    return InitBitmap(HDC_SCREEN, 16, 12, 0, nullptr, &g_menuMarkBitmap) ? 1 : 0;
}

void TerminateMenuSystem() {
    if (g_menuHeapsReady) {
        DestroyBlockDataHeap(&g_menuBarHeap);
        DestroyBlockDataHeap(&g_menuItemHeap);
        DestroyBlockDataHeap(&g_trackMenuHeap);
        g_menuHeapsReady = false;
    }
    {
        std::lock_guard<std::mutex> lock(g_liveMenuLock);
        // Destroying the heaps bypasses FreeRecord, so the table still lists the old records.
        // Without clearing it, their handles would go on passing as live.
        LiveMenus().clear();
    }
    UnloadBitmap(&g_menuMarkBitmap);
}

// ---- Creating and destroying ----

HMENU CreateMenu() {
    auto* bar = static_cast<MenuBar*>(BlockDataAlloc(&g_menuBarHeap));
    if (!bar) return nullptr;
    *bar = MenuBar{};
    bar->category = MENU_CATEGORY;
    bar->cls = MENU_CLASS_BAR;
    // Item 0 is a real item, so "none" needs a value of its own.
    bar->hilite = -1;
    RegisterMenuHandle(bar);
    return bar;
}

HMENU CreatePopupMenu(const MenuItemInfo* info) {
    if (!InfoIsValid(info)) return nullptr;
    return BuildRecord(info, MENU_CLASS_POPUP);
}

int InsertMenuItem(HMENU menu, int item, BOOL byPosition, const MenuItemInfo* info) {
    if (!InfoIsValid(info)) return MENU_ERR_INVALID_INFO;
    // Tested apart from other bad handles: null gives MENU_ERR_NO_ITEM here, while BarOrHeadList
    // would answer MENU_ERR_NOT_MENU.
    if (!menu) return MENU_ERR_NO_ITEM;
    MenuItem** list;
    if (int rc = BarOrHeadList(menu, &list)) return rc;
    // Built in full before it is linked, so a failure leaves the menu unchanged.
    MenuItem* m = BuildRecord(info, MENU_CLASS_ITEM);
    if (!m) return MENU_ERR_NO_MEMORY;
    LinkItem(list, m, item, byPosition != 0);
    return 0;
}

int RemoveMenu(HMENU menu, int item, uint32_t flags) {
    MenuItem** list;
    if (int rc = BarOrHeadList(menu, &list)) return rc;
    MenuItem* m = UnlinkItem(list, item, flags & MENU_BY_POSITION);
    // An item with a sub menu is only unlinked: the application may still
    // hold the sub menu.
    if (m && !m->subMenu) DestroyMenuItem(m);
    return 0;
}

// Unlike RemoveMenu, takes the item's whole sub menu with it. An item that is not found counts as
// success and causes no repaint.
int DeleteMenu(HMENU menu, int item, uint32_t flags) {
    MenuItem** list;
    if (int rc = BarOrHeadList(menu, &list)) return rc;
    MenuItem* m = UnlinkItem(list, item, flags & MENU_BY_POSITION);
    if (!m) return 0;
    DestroyMenuItem(m);
    if (menu->cls == MENU_CLASS_BAR) SendMessage(__gui_hwnd_desktop, MSG_PAINT, 0, 0);
    return 0;
}

int DestroyMenu(HMENU menu) {
    if (!menu) return 0;
    if (!IsMenuRecord(menu)) return MENU_ERR_NOT_MENU;
    if (menu->cls == MENU_CLASS_BAR) {
        DestroyList(AsBar(menu)->first);
        FreeRecord(&g_menuBarHeap, menu);
    } else {
        DestroyMenuItem(AsItem(menu));
    }
    return 0;
}

HMENU StripPopupHead(HMENU popup) {
    if (!IsMenuRecord(popup) || popup->cls != MENU_CLASS_POPUP) return nullptr;
    MenuItem* head = AsItem(popup);
    // Saved before the head is freed. The items survive as a list without a head, whose first item
    // serves as the handle, and they now belong to the caller.
    MenuItem* list = head->subMenu;
    FreeText(head);
    FreeRecord(&g_menuItemHeap, head);
    return list;
}

// ---- Queries ----

int IsMenu(HMENU menu) { return IsMenuRecord(menu) ? menu->cls : 0; }

int GetMenuItemCount(HMENU menu) {
    if (!IsMenuRecord(menu)) return MENU_ERR_NOT_MENU;
    int n = 0;
    // For a bar or head this counts its items; for an item handle it counts from that item to the
    // end of its list.
    for (MenuItem* m = ItemsOf(menu); m; m = m->next) ++n;
    return n;
}

int GetMenuItemID(HMENU menu, int position) {
    if (!IsMenuRecord(menu)) return MENU_ERR_NOT_MENU;
    MenuItem* m = ItemAt(ItemsOf(menu), position);
    return m ? m->id : MENU_ERR_POSITION;
}

HMENU GetPopupSubMenu(HMENU popup) {
    if (!IsMenuRecord(popup) || popup->cls != MENU_CLASS_POPUP) return nullptr;
    return AsItem(popup)->subMenu;
}

HMENU GetSubMenu(HMENU menu, int position) {
    // ListOf is null for an item handle, so only bars and popup heads are accepted here.
    if (!IsMenuRecord(menu) || !ListOf(menu)) return nullptr;
    MenuItem* m = ItemAt(*ListOf(menu), position);
    return m ? m->subMenu : nullptr;
}

HMENU GetMenu(HWND hwnd) { return IsMainWindowHandle(hwnd) ? hwnd->Menu : nullptr; }

HMENU GetSystemMenu(HWND hwnd) { return IsMainWindowHandle(hwnd) ? hwnd->SysMenu : nullptr; }

int GetMenuItemInfo(HMENU menu, int item, BOOL byPosition, MenuItemInfo* info) {
    MenuItem* m = FindMenuItem(menu, item, byPosition != 0);
    if (!m || !info) return MENU_ERR_NO_ITEM;
    const uint32_t mask = info->mask;
    if (mask & MENU_INFO_BITMAPS) {
        info->uncheckedBmp = m->uncheckedBmp;
        info->checkedBmp = m->checkedBmp;
    }
    if (mask & MENU_INFO_DATA) info->itemData = m->itemData;
    if (mask & MENU_INFO_ID) info->id = m->id;
    if (mask & MENU_INFO_STATE) info->state = m->state;
    if (mask & MENU_INFO_SUBMENU) info->subMenu = m->subMenu;
    if (mask & MENU_INFO_TYPE) {
        info->type = m->type;
        if (MenuTextKind(m->type) == MENU_TYPE_TEXT) {
            // Copied into the caller's buffer, never handed out: the caller
            // could free or overwrite the record's own string.
            char* out = static_cast<char*>(info->typeData);
            if (out && info->cch > 0) {
                const char* text = static_cast<const char*>(m->typeData);
                // One byte is kept for the terminator: with cch = 8 the text "Settings" is
                // returned as "Setting". A null text gives an empty string.
                const size_t n = text ? strnlen(text, info->cch - 1) : 0;
                if (n) std::memcpy(out, text, n);
                out[n] = '\0';
            }
        } else {
            info->typeData = m->typeData;
        }
    }
    return 0;
}

int SetMenuItemInfo(HMENU menu, int item, BOOL byPosition, const MenuItemInfo* info) {
    MenuItem* m = FindMenuItem(menu, item, byPosition != 0);
    if (!m || !info) return MENU_ERR_NO_ITEM;
    const uint32_t mask = info->mask;
    if (mask & MENU_INFO_BITMAPS) {
        if (MenuTextKind(m->type) == MENU_TYPE_BMPTEXT && !info->uncheckedBmp)
            return MENU_ERR_INVALID_INFO;
        m->uncheckedBmp = info->uncheckedBmp;
        m->checkedBmp = info->checkedBmp;
    }
    if (mask & MENU_INFO_DATA) m->itemData = info->itemData;
    if (mask & MENU_INFO_ID) m->id = info->id;
    if (mask & MENU_INFO_STATE) m->state = info->state;
    if (mask & MENU_INFO_SUBMENU) m->subMenu = AsItem(info->subMenu);
    if (mask & MENU_INFO_TYPE) {
        if (MenuOwnsText(info->type) && !info->typeData) return MENU_ERR_INVALID_INFO;
        void* data;
        // The copy is made before the old text is released. If it fails the old text stays, and
        // the new text may even be the record's own string.
        if (!TypeDataFor(info->type, info->typeData, &data)) return MENU_ERR_NO_MEMORY;
        // Must come before m->type changes, since ownership of the old data is judged by the old
        // type.
        FreeText(m);
        m->type = info->type;
        m->typeData = data;
    }
    ApplyBitmapDefaults(m);
    return 0;
}

int EnableMenuItem(HMENU menu, int item, uint32_t flags) {
    MenuItem* m = FindMenuItem(menu, item, flags & MENU_BY_POSITION);
    if (!m) return -1;
    // The return value is the previous low four state bits; -1 is kept for an item that was not
    // found.
    const int old = static_cast<int>(m->state & 0xF);
    m->state = (m->state & ~0xFu) | flags;
    return old;
}

int CheckMenuRadioItem(HMENU menu, int first, int last, int checkItem, uint32_t flags) {
    const bool byPosition = flags & MENU_BY_POSITION;
    MenuItem* m = FindMenuItem(menu, first, byPosition);
    if (!m) return MENU_ERR_NO_ITEM;
    // With first = 2, last = 4 and checkItem = 3 by position, items 2 to 4 become radio items and
    // only 3 ends up checked. If last is never met, the loop runs to the end of the list.
    for (int index = first; m; m = m->next, ++index) {
        const int key = byPosition ? index : m->id;
        m->type |= MENU_TYPE_RADIO;
        m->state = (m->state & ~0xFu) | (key == checkItem ? MENU_STATE_CHECKED : 0);
        if (key == last) break;
    }
    return 0;
}

int SetMenuItemBitmaps(HMENU menu, int item, uint32_t flags, Bitmap* unchecked, Bitmap* checked) {
    MenuItem* m = FindMenuItem(menu, item, flags & MENU_BY_POSITION);
    if (!m) return MENU_ERR_NO_ITEM;
    if (MenuTextKind(m->type) == MENU_TYPE_BMPTEXT && !unchecked) return MENU_ERR_INVALID_INFO;
    m->uncheckedBmp = unchecked;
    m->checkedBmp = checked;
    // A null checked picture is replaced by the unchecked one here, and a bitmap item can fall
    // back to its own bitmap for both.
    ApplyBitmapDefaults(m);
    return 0;
}

void DrawMenuBar(HWND hwnd);

// Returns the previous bar without destroying it, so it passes to the caller. Null means either a
// refused call or a window that had no bar. A null bar takes the menu off and draws nothing.
HMENU SetMenu(HWND hwnd, HMENU bar) {
    if (!IsMainWindowHandle(hwnd)) return nullptr;
    if (bar && (!IsMenuRecord(bar) || bar->cls != MENU_CLASS_BAR)) return nullptr;
    HMENU old = hwnd->Menu;
    hwnd->Menu = bar;
    if (bar) {
        AsBar(bar)->owner = hwnd;
        DrawMenuBar(hwnd);
    }
    return old;
}

// ---- Diagnostics ----

void DumpMenuItem(HMENU item) {
    if (!IsMenuRecord(item)) return;
    MenuItem* m = AsItem(item);
    void* self = m;
    std::printf("Menu Item (0x%p) Information:\n", self);
    std::printf("\tdata category:      %d\n", m->category);
    std::printf("\tdata type:       %d\n", m->cls);
    std::printf("\tmenu type:       %#x\n", m->type);
    std::printf("\tmenu state:      %#x\n", m->state);
    std::printf("\tmenu id:         %d\n", m->id);
    std::printf("\tchecked bitmap:  0x%p\n", static_cast<void*>(m->checkedBmp));
    std::printf("\tunchecked bitmap: 0x%p\n", static_cast<void*>(m->uncheckedBmp));
    std::printf("\titem data:       %lu\n", static_cast<unsigned long>(m->itemData));
    if (m->type == MENU_TYPE_TEXT)
        std::printf("\tstring:         %s\n", static_cast<const char*>(m->typeData));
    else
        std::printf("\ttype data:      %lu\n", reinterpret_cast<unsigned long>(m->typeData));
    std::printf("\tnext item:       0x%p\n", static_cast<void*>(m->next));
    // Recursion goes down one level at a time; the item's own siblings are left to the caller's
    // loop.
    for (MenuItem* s = m->subMenu; s; s = s->next) DumpMenuItem(s);
    std::printf("End of Info of Menu Item: 0x%p\n", self);
}

void DumpMenu(HMENU menu) {
    if (!IsMenuRecord(menu)) {
        std::printf("hmnu is not a valid menu handle.\n");
        return;
    }
    if (menu->cls == MENU_CLASS_BAR) {
        std::printf("hmnu is a menu bar.\n");
        for (MenuItem* m = AsBar(menu)->first; m; m = m->next) DumpMenuItem(m);
        return;
    }
    std::printf(menu->cls == MENU_CLASS_POPUP ? "hmnu is a popup menu.\n"
                                              : "hmnu is a normal menu item.\n");
    DumpMenuItem(menu);
}
