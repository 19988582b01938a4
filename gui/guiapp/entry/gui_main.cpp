// The program's entry.
#include "desktop_services.h"
#include "gui_app.h"
#include "start_heap.h"

// Settles the environment and heap before AppMain can start threads, then returns its exit code.
int main() {
    SpareUnusedDesktopServices();
    PrepareStartHeap();
    return AppMain();
}
