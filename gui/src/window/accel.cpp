// Accelerator tables: keys with modifier masks mapped to command messages of
// one window. Tables and entries come from two record heaps with mutexes of
// their own; a table itself is used by its window's thread only.
#include "window/menu_internal.h"

struct AccelEntry {
    int32_t key;  // scancode | ACCEL_KEYDOWN, or a character 0..255
    uint32_t mask;
    WPARAM wParam;
    LPARAM lParam;
    AccelEntry* next;
};

struct AccelTable {
    uint16_t category;  // ACCEL_CATEGORY; FREED_CATEGORY once freed
    HWND hwnd;
    AccelEntry* first;
};

namespace {

BlockDataHeap g_accelTableHeap;
BlockDataHeap g_accelEntryHeap;
bool g_accelHeapsReady;

constexpr uint32_t kPairs[] = {KS_SHIFT, KS_ALT, KS_CTRL};

// An entry's mask against a key status: a pair given on both sides takes
// either key; otherwise the pair must be down exactly as the mask says.
bool MaskMatches(uint32_t mask, uint32_t status) {
    for (uint32_t pair : kPairs) {
        if ((mask & pair) == pair) {
            if (!(status & pair)) return false;
        } else if ((status & pair) != (mask & pair)) {
            return false;
        }
    }
    return true;
}

AccelEntry* FindEntry(AccelTable* t, int key, uint32_t status) {
    for (AccelEntry* e = t->first; e; e = e->next)
        if (e->key == key && MaskMatches(e->mask, status)) return e;
    return nullptr;
}

bool IsTable(HACCEL t) { return IsHandleOfCategory(t, ACCEL_CATEGORY); }

void FreeEntries(AccelTable* t) {
    for (AccelEntry* e = t->first; e;) {
        AccelEntry* next = e->next;
        BlockDataFree(&g_accelEntryHeap, e);
        e = next;
    }
    t->first = nullptr;
}

}  // namespace

int InitAccel() {
    if (!g_accelHeapsReady) {
        InitBlockDataHeap(&g_accelTableHeap, sizeof(AccelTable), 64);
        InitBlockDataHeap(&g_accelEntryHeap, sizeof(AccelEntry), 512);
        g_accelHeapsReady = true;
    }
    return 1;
}

void TerminateAccel() {
    if (!g_accelHeapsReady) return;
    DestroyBlockDataHeap(&g_accelTableHeap);
    DestroyBlockDataHeap(&g_accelEntryHeap);
    g_accelHeapsReady = false;
}

HACCEL CreateAcceleratorTable(HWND hwnd) {
    auto* t = static_cast<AccelTable*>(BlockDataAlloc(&g_accelTableHeap));
    if (!t) return nullptr;
    *t = AccelTable{ACCEL_CATEGORY, hwnd, nullptr};
    RegisterMenuHandle(t);
    return t;
}

int DestroyAcceleratorTable(HACCEL table) {
    if (!IsTable(table)) return ACCEL_ERR_NOT_TABLE;
    FreeEntries(table);
    table->category = FREED_CATEGORY;
    UnregisterMenuHandle(table);
    BlockDataFree(&g_accelTableHeap, table);
    return 0;
}

int AddAccelerators(HACCEL table, int key, uint32_t mask, WPARAM wParam, LPARAM lParam) {
    if (!IsTable(table)) return ACCEL_ERR_NOT_TABLE;
    if (FindEntry(table, key, mask)) return ACCEL_ERR_DUPLICATE;
    auto* e = static_cast<AccelEntry*>(BlockDataAlloc(&g_accelEntryHeap));
    if (!e) return ACCEL_ERR_NO_MEMORY;
    *e = AccelEntry{key, mask, wParam, lParam, table->first};
    table->first = e;
    return 0;
}

int DeleteAccelerators(HACCEL table, int key, uint32_t mask) {
    if (!IsTable(table)) return ACCEL_ERR_NOT_TABLE;
    for (AccelEntry** link = &table->first; *link; link = &(*link)->next) {
        AccelEntry* e = *link;
        if (e->key == key && MaskMatches(e->mask, mask)) {
            *link = e->next;
            BlockDataFree(&g_accelEntryHeap, e);
            return 0;
        }
    }
    return ACCEL_ERR_NO_MATCH;
}

HACCEL CopyAcceleratorTable(HACCEL table) {
    if (!IsTable(table)) return nullptr;
    HACCEL copy = CreateAcceleratorTable(table->hwnd);
    if (!copy) return nullptr;
    // Each add goes to the front, so the entries are added from the last to
    // the first: the copy keeps the order, and with it which entry wins.
    int n = 0;
    for (AccelEntry* e = table->first; e; e = e->next) ++n;
    for (int i = n - 1; i >= 0; --i) {
        AccelEntry* e = table->first;
        for (int k = 0; k < i; ++k) e = e->next;
        if (AddAccelerators(copy, e->key, e->mask, e->wParam, e->lParam) != 0) {
            DestroyAcceleratorTable(copy);
            return nullptr;
        }
    }
    return copy;
}

int TranslateAccelerator(HACCEL table, const Message* msg) {
    if (!IsTable(table) || !msg) return ACCEL_ERR_NOT_TABLE;
    if (msg->hwnd != table->hwnd) return ACCEL_ERR_WRONG_WINDOW;
    int key;
    switch (msg->message) {
    case MSG_KEYDOWN:
    case MSG_SYSKEYDOWN: key = static_cast<int>(msg->wParam) | ACCEL_KEYDOWN; break;
    case MSG_CHAR:
    case MSG_SYSCHAR: key = static_cast<int>(msg->wParam & 0xFF); break;
    default: return ACCEL_ERR_NO_MATCH;
    }
    AccelEntry* e = FindEntry(table, key, static_cast<uint32_t>(msg->lParam));
    if (!e) return ACCEL_ERR_NO_MATCH;
    const bool sys = msg->message == MSG_SYSKEYDOWN || msg->message == MSG_SYSCHAR;
    return SendNotifyMessage(msg->hwnd, sys ? MSG_SYSCOMMAND : MSG_COMMAND, e->wParam, e->lParam);
}
