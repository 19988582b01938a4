// Seam: the menu-slot tables of the two outputs, which output switching
// owns (with the marks of slots taken by full-screen windows' areas). Until
// that module lands the tables live here, empty at start; popups take and
// give back their slots through them. Desktop thread only.
#include "gui_engine.h"
#include "gui_state.h"
#include "window/menu_internal.h"

namespace {
MenuSlotTable g_slotTables[2];
bool g_slotOwned[2][MENU_SLOT_COUNT];
int Index(int dispId) { return dispId == GetMainDispDev() ? 0 : 1; }
}  // namespace

MenuSlotTable* MenuSlotsOf(int dispId) { return &g_slotTables[Index(dispId)]; }

bool IsMenuSlotOwned(int dispId, int slot) {
    return slot >= 0 && slot < MENU_SLOT_COUNT && g_slotOwned[Index(dispId)][slot];
}

void SetMenuSlotOwned(int dispId, int slot, bool owned) {
    if (slot >= 0 && slot < MENU_SLOT_COUNT) g_slotOwned[Index(dispId)][slot] = owned;
}
