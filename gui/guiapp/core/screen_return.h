// The keys given back to the screens a mode of the live view was entered
// from: playback started from a search, its results or the log, an area
// editor started from the picture settings. While the mode runs, those
// screens are hidden and the live view, lent out by the modal screen over
// it (the main menu), takes the keys; at the mode's end they come back.
//
// GUI thread.
#pragma once

#include <initializer_list>

#include "common.h"

// The screens (bottom first; closed ones are skipped) shown again and the
// last one still open made active. The live view `live` is disabled again
// only while a modal screen it hosts is open (the main menu, or a screen
// opened straight over it), whose close enables it again; with none left
// (the power key, a language change or a close in another order closed it
// while the mode ran) it stays enabled, and active when no screen is left
// either, so that something always takes the keys. True when it was
// disabled.
bool ReturnKeysToScreens(HWND live, std::initializer_list<HWND> screens);
