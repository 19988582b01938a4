// The chosen row of a list view kept across a refill (see list_choice.h).
#include "list_choice.h"

#include "control_listview.h"

namespace {

bool Exists(HWND h) { return h && h != HWND_INVALID; }

}  // namespace

ListChoice TakeListChoice(HWND list) {
    ListChoice choice;
    if (!Exists(list)) return choice;
    int value = -1;
    // The row's number is kept, not its position or handle, because neither has to survive the
    // refill. A zero answer leaves the choice at -1.
    if (SendMessage(list, LVM_GETCURRENTITEM, 0, reinterpret_cast<LPARAM>(&value)) != 0) choice.value = value;
    return choice;
}

bool RestoreListChoice(HWND list, ListChoice choice) {
    if (!Exists(list) || choice.value < 0) return false;
    const LRESULT rows = SendMessage(list, LVM_GETITEMCOUNT, 0, 0);
    for (LRESULT position = 0; position < rows; ++position) {
        const LRESULT row = SendMessage(list, LVM_GETITEMBYINDEX, static_cast<WPARAM>(position), 0);
        // Rows are compared by number, so a row that moved is still found. If several share the
        // number, the first one wins.
        if (row == 0 || reinterpret_cast<const ListViewItem*>(row)->index != choice.value) continue;
        SendMessage(list, LVM_SELECTANDSHOWITEM, 0, row);
        return true;
    }
    return false;
}
