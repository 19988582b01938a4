// The layer check's fixture: a core file that reaches a screen's header by
// a path, which the compiler takes whatever the include folders are.
#include "../menus/menu_screen.h"

int CoreMeasuresTheScreen() { return static_cast<int>(sizeof(MenuScreenRecord)); }
