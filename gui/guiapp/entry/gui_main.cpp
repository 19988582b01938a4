// The program's entry.
#include "gui_app.h"
#include "start_heap.h"

int main() {
    PrepareStartHeap();
    return AppMain();
}
