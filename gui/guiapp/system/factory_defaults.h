// What restoring the defaults puts back: the records the engine keeps (the
// device and the user configuration, each output's live-view layout, each
// channel's picture record with its name) at the values the engine starts with,
// and the values of the main configuration file that the interface writes
// at the values the program ships with. The shipped values are read from
// the copy of the file as it ships, which the build puts into "factory/"
// beside the file the program writes (never written by the program).
// GUI thread only.
#pragma once

#include <cstddef>

// The shipped copy of a configuration file: "<dir>/factory/<name>" for
// "<dir>/<name>" ("factory/<name>" for a bare name). False, and out empty,
// for a path without a file name or a result over size bytes.
bool FactoryEtcFilePath(const char* path, char* out, size_t size);

// The device and the user configuration, the live-view layout of each
// output and the picture record of each channel (analog, then the 32 IP
// channels) written through the engine's setters as the engine holds them
// at its start (every byte 0: the engine answers its defaults for them, the
// default administrator, the shipped layouts and the channels' own names
// included), then EngineSaveParams. 0, or the result of the first setter
// that refused: a refused device or user record ends it there, a refused
// layout or picture record leaves the others still written.
int RestoreEngineRecords();

// Every value of the main configuration file (ETCFILEPATH) that the
// interface writes, set back to the value of its shipped copy. 0; -1 when
// the shipped copy or one of its values cannot be read, or a value cannot be
// written (a line says which; what could not be restored stays as it was).
int RestoreEtcFileValues();
