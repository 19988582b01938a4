// The result lists' slices (see list_slices.h).
#include "list_slices.h"

#include <algorithm>
#include <climits>

#include "control.h"
#include "control_listview.h"
#include "window.h"

void PaintWhatWaits(HWND dialog) {
    Message msg{};
    for (int n = 0; n < 64 && PeekMessage(&msg, dialog, MSG_PAINT, MSG_PAINT, PM_REMOVE) == 1; ++n)
        DispatchMessage(&msg);
}

bool SlicesRemain(const ListSlices& slices) { return slices.next <= slices.count; }

void AddSliceRows(HWND list, ListSlices* slices, int last) {
    last = std::min(last, slices->count);
    if (slices->add && slices->next <= last) {
        SendMessage(list, LVM_DISABLEFLUSH, 0, 0);  // the rows reach the screen once, when all are in
        // Frozen, the list sets its height and scroll bar once at the end
        // instead of redrawing the scroll bar for each row.
        SendMessage(list, MSG_FREEZECTRL, TRUE, 0);
        for (int& row = slices->next; row <= last; ++row) slices->add(list, row);
        SendMessage(list, MSG_FREEZECTRL, FALSE, 0);
        SendMessage(list, LVM_ENABLEFLUSH, 0, 0);
    }
    slices->next = std::max(slices->next, last + 1);
    if (slices->afterRows) slices->afterRows(list);
    if (SlicesRemain(*slices)) PostMessage(slices->dialog, slices->message, 0, 0);
}

void StartSlices(HWND list, ListSlices* slices, int rows) {
    slices->next = 1;
    AddSliceRows(list, slices, rows);
}

void NextSlice(HWND list, ListSlices* slices) {
    if (!SlicesRemain(*slices)) return;
    PaintWhatWaits(slices->dialog);
    const int last = slices->perSlice >= INT_MAX - slices->next ? INT_MAX : slices->next + slices->perSlice - 1;
    AddSliceRows(list, slices, last);
}
