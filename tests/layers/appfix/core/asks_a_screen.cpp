// The layer check's fixture: a core file that includes and calls a screen's
// function, which the check must name twice (an include and a link edge).
#include "core_helper.h"
#include "menu_screen.h"

int CoreAsksTheScreen() { return MenuScreen() + CoreHelper(); }
