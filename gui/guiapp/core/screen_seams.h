// Stand-ins for screens that are not built yet, used by the shared screen
// helpers. Each keeps the name and the contract of the real function and is
// replaced (removed from screen_seams.cpp) when its screen lands:
//   - the record search's channel list (GetRecordSearchChannels), kept
//     here until the playback state holds it.
// A stand-in records its call (TakeSeamCalls).
#pragma once

#include <string>
#include <vector>

#include "common.h"
// Openers that were stand-ins here, for the screens still calling them
// through this header.
#include "camera_source_dialog.h"
#include "email_set_dialog.h"
#include "net_set_dialog.h"
#include "preview_set_dialog.h"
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


// A stand-in's call, by its name (any thread).
void RecordSeamCall(const char* name);
// The stand-ins called so far, by name, oldest first; clears the list.
std::vector<std::string> TakeSeamCalls();

// Back to the start values (tests).
void ResetScreenSeams();
