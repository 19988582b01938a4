// The layer check's fixture: a screen, which may use the core below it.
#include "menu_screen.h"

#include "core_helper.h"

int MenuScreen() { return CoreHelper() + 1; }
