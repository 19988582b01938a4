// How the alarm screens name alarm inputs and outputs, and the lists of
// them they offer.
//
// Alarm number: local input or output n (1..the DeviceAbility count) is n;
// input or output n of IP channel k (1..32) is k * 256 + n. The engine
// index is the alarm number - 1. Texts: "A<-%d" / "D%d<-%d" for inputs,
// "A->%d" / "D%d->%d" for outputs.
//
// The engine reports each IP channel's input and output counts; a count is
// taken only within 0..255 (a larger one would reach the next channel's
// numbers), and the alarm-output chooser lists at most 8 outputs of a
// camera (its masks keep one byte a camera). GUI thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "common.h"

enum AlarmKind : int { ALARM_INPUTS = 0, ALARM_OUTPUTS = 1 };

inline constexpr int ALARM_IP_STEP = 256;
inline constexpr int ALARM_IP_CHANNELS = 32;
inline constexpr int ALARM_PER_CAMERA_MAX = 255;
inline constexpr size_t ALARM_TEXT_LEN = 16;
inline constexpr size_t ALARM_NAME_LEN = 33;  // a 32-byte field and its end
inline constexpr size_t ALARM_ADDRESS_LEN = 65;

// The IP channel of an alarm number, 0 for a local one.
inline constexpr int AlarmIpChannel(int number) { return number / ALARM_IP_STEP; }

// The IP channels in use (EngineGetIpChannelMask), bit k - 1 for channel k.
uint32_t AlarmIpChannelMask();
// The inputs or outputs of IP channel k, within 0..255 (0 when the engine
// writes nothing).
int IpCameraAlarmCount(int ipChannel, int kind);
// Every alarm number of the kind: local ones first, then each IP channel's
// in channel order, at most perCameraMax of a camera.
std::vector<int> ListAlarmNumbers(int kind, int perCameraMax = ALARM_PER_CAMERA_MAX);
// "A<-1", "D2->3", ... into out (size bytes).
void FormatAlarmText(int kind, int number, char* out, size_t size);
// The address a list shows for an alarm: the "ipcameraset"/"local" caption,
// or the address of the IP channel's connection record.
void FormatAlarmAddress(int number, char* out, size_t size);
// Adds the alarm numbers of the kind to combo box id, each with its number
// as value.
void AddAlarmNumberItems(HWND dialog, int id, int kind);
// The "all" entry of a copy-target box (value 0).
void AddAllItem(HWND dialog, int id);
