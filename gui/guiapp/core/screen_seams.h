// Stand-ins for screens that are not built yet, used by the shared screen
// helpers. Each keeps the name and the contract of the real function and is
// replaced (removed from screen_seams.cpp) when its screen lands:
//   - the record search's channel list (GetRecordSearchChannels), kept
//     here until the playback state holds it;
//   - the screens the main, maintenance and settings menus open (each runs
//     nothing and answers 0);
//   - the start-up wizard: OpenStartGuideDialog (the wizard's stand-in does what the wizard does
//     by its end: the input-method and soft-keyboard windows started, the
//     GUI-ready flag raised, the current output back in live view).
// The menus' screens and the wizard record their call (TakeSeamCalls).
#pragma once

#include <string>
#include <vector>

#include "common.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "playback_bar.h"
#include "playback_bar_buttons.h"
#include "playback_panel.h"
#include "playback_state.h"

// The record search's channels: 48 entries (channel numbers from 1), the
// first GetRecordSearchChannelCount() used (record_search_state.h).
enum { RECORD_SEARCH_CHANNELS = 48 };
int* GetRecordSearchChannels();


// Screens the menus open, modal over owner; each answers 0.
#define SCREEN_SEAM_OPENERS(X) \
    X(OpenNetSetDialog)        \
    X(OpenEmailSetDialog)
#define SCREEN_SEAM_DECLARE(Name) int Name(HWND owner);
SCREEN_SEAM_OPENERS(SCREEN_SEAM_DECLARE)
#undef SCREEN_SEAM_DECLARE

// The start-up wizard, modal; 0.
int OpenStartGuideDialog(HWND owner);

// A stand-in's call, by its name (any thread).
void RecordSeamCall(const char* name);
// The stand-ins called so far, by name, oldest first; clears the list.
std::vector<std::string> TakeSeamCalls();

// Back to the start values (tests).
void ResetScreenSeams();
