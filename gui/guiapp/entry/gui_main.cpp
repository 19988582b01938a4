// The program's entry.
#include "gui_app.h"

int main() { return AppMain(); }
