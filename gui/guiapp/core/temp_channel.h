// A channel shown for a while on an output in live view, over its layout
// (the engine's temporary channel), under the application mutex. Nothing
// in the interface calls these today; they stay for the engine's alarm
// video, which shows a channel this way.
#pragma once

// The application mutex; AppMain initialises it once, before the window
// system starts.
void InitAppMutex();
// When the display is in live view, idle return or the guide and the
// channel (from 1) is in row 1 of its layout: marks a temporary channel in
// its sequence state (+10) and shows the channel. 0.
int AddTempPreviewChannel(int dispId, int channel);
// Ends it: the engine told in those screen modes, the mark taken off in any.
int RemoveTempPreviewChannel(int dispId);
