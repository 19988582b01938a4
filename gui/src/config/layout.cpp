// The layout database. For now it holds the menu areas of the two outputs;
// the window sections arrive with the layout loader.
#include "config.h"

MenuInfo SystemInfo{};
MenuInfo CVBS_SysInfo{};
