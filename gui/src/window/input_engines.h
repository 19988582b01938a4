// The input engines' init operations, for the engine table of the low-level
// events. Each fills the record's operation slots.
#pragma once

#include "window.h"

// The host window's mouse and keyboard ("Win").
int InitWinInputEngine(InputEngine* engine, const char* device, const char* mouseType);
// No input at all ("dummy").
int InitDummyInputEngine(InputEngine* engine, const char* device, const char* mouseType);
