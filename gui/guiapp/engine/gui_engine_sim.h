// The simulated engine's implementations, one Sim<name> for every Engine<name>,
// and what its files share. Only the engine's own files and the operation
// table use these names.
#pragma once

#include <cstddef>
#include <cstring>

#include "gui_engine.h"

#define ENGINE_DECLARE_SIM(ret, name, params, args) ret Sim##name params;
ENGINE_ALL_OPS(ENGINE_DECLARE_SIM)
#undef ENGINE_DECLARE_SIM

// The recorder the simulated engine stands for: 16 analog channels, 16 alarm
// inputs, 4 alarm outputs, 8 local disks, no IP channel connected.
inline constexpr int kSimAnalogChannels = 16;
inline constexpr int kSimAlarmInputs = 16;
inline constexpr int kSimAlarmOutputs = 4;
inline constexpr int kSimDiskCount = 8;
inline constexpr uint32_t kSimDiskCapacity = 0x10000000;
// The VGA output's id and the mode it runs at: 1024 x 768 at 60 Hz.
inline constexpr int kSimVgaOutput = 3;
inline constexpr uint8_t kSimVgaMode = 3;

// Every alarm output off again, as at program start.
void ResetSimAlarmOutputs();
// Every output's playback speed normal again, as at program start.
void ResetSimPlaybackSpeeds();
// No output's layout record and no channel's name kept, as at program start.
void ResetSimPreviewConfigs();
void ResetSimPictureNames();

// Writes a protocol name into a row of the engine's PTZ protocol list.
void SimStoreProtocolName(int row, const char* name);

// Copies a text into a fixed field, truncated and zero-padded.
template <size_t N>
void SimCopyText(char (&dst)[N], const char* src) {
    std::memset(dst, 0, N);
    std::memcpy(dst, src, strnlen(src, N - 1));
}

// Clears an out record the caller gave, if any.
template <class T>
void SimZero(T* record) {
    if (record) std::memset(static_cast<void*>(record), 0, sizeof(T));
}
