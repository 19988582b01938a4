// Per-window overrides of the window-element metrics and colours: a circular
// doubly linked list around a sentinel that carries no item, allocated with
// the first override. Indexes are checked against the tables on both sides,
// so a negative index never reaches them.
#include <cstdlib>

#include "config.h"
#include "window.h"
#include "window/window_internal.h"

namespace {

bool IsDesktopOrNull(HWND hwnd) { return !hwnd || hwnd == __gui_hwnd_desktop; }

WindowElementAttr* NewAttr() {
    return static_cast<WindowElementAttr*>(std::calloc(1, sizeof(WindowElementAttr)));
}

// A window whose overrides may be read or written: a live record that is
// not the desktop. Anything else falls back to the system tables.
bool HasOverrides(HWND hwnd) { return !IsDesktopOrNull(hwnd) && IsLiveWindowHandle(hwnd); }

}  // namespace

int FindElementAttr(HWND hwnd, uint16_t item, uint16_t index, uint32_t* value) {
    if (!hwnd) return -1;
    WindowElementAttr* head = hwnd->ElementAttrs;
    if (!head) return -2;
    for (WindowElementAttr* a = head->next; a != head; a = a->next) {
        if (a->item == item && a->index == index) {
            *value = a->value;
            return 0;
        }
    }
    return -3;
}

int SetElementAttr(HWND hwnd, uint16_t item, uint16_t index, uint32_t value, uint32_t* old) {
    if (!hwnd) return -1;
    WindowElementAttr* head = hwnd->ElementAttrs;
    if (!head) {
        head = NewAttr();
        if (!head) return -4;
        head->next = head->prev = head;
        hwnd->ElementAttrs = head;
    }
    for (WindowElementAttr* a = head->next; a != head; a = a->next) {
        if (a->item != item || a->index != index) continue;
        *old = a->value;
        if (a->value == value) return 2;
        a->value = value;
        return 0;
    }
    WindowElementAttr* node = NewAttr();
    if (!node) return -4;
    node->item = item;
    node->index = index;
    node->value = value;
    node->prev = head->prev;
    node->next = head;
    head->prev->next = node;
    head->prev = node;
    return 1;
}

int FreeElementAttrs(HWND hwnd) {
    if (!hwnd) return -1;
    WindowElementAttr* head = hwnd->ElementAttrs;
    if (!head) return 0;
    for (WindowElementAttr* a = head->next; a != head;) {
        WindowElementAttr* next = a->next;
        std::free(a);
        a = next;
    }
    std::free(head);
    hwnd->ElementAttrs = nullptr;
    return 0;
}

int GetWindowElementMetricsEx(HWND hwnd, int index) {
    if (index < 0 || index >= WE_METRICS_COUNT) return -1;
    uint32_t value;
    if (HasOverrides(hwnd) &&
        FindElementAttr(hwnd, WE_ITEM_METRICS, static_cast<uint16_t>(index), &value) == 0)
        return static_cast<int>(value);
    return WinMainMetrics[index];
}

int SetWindowElementMetricsEx(HWND hwnd, int index, int value) {
    if (index < 0 || index >= WE_METRICS_COUNT) return -1;
    if (IsDesktopOrNull(hwnd)) {
        int old = WinMainMetrics[index];
        WinMainMetrics[index] = value;
        return old;
    }
    // A dead handle is refused rather than written through.
    if (!IsLiveWindowHandle(hwnd)) return -1;
    uint32_t old = static_cast<uint32_t>(WinMainMetrics[index]);
    int r = SetElementAttr(hwnd, WE_ITEM_METRICS, static_cast<uint16_t>(index),
                           static_cast<uint32_t>(value), &old);
    return r < 0 ? -1 : static_cast<int>(old);
}

Pixel GetWindowElementColorEx(HWND hwnd, int index) {
    if (index < 0 || index >= WE_COLORS_COUNT) return 0;
    uint32_t value;
    if (HasOverrides(hwnd) &&
        FindElementAttr(hwnd, WE_ITEM_COLOR, static_cast<uint16_t>(index), &value) == 0)
        return value;
    return WinElementColors[index];
}

Pixel SetWindowElementColorEx(HWND hwnd, int index, Pixel value) {
    if (index < 0 || index >= WE_COLORS_COUNT) return 0;
    if (IsDesktopOrNull(hwnd)) {
        Pixel old = WinElementColors[index];
        WinElementColors[index] = value;
        return old;
    }
    if (!IsLiveWindowHandle(hwnd)) return 0;
    uint32_t old = WinElementColors[index];
    int r = SetElementAttr(hwnd, WE_ITEM_COLOR, static_cast<uint16_t>(index), value, &old);
    return r < 0 ? 0 : old;
}
