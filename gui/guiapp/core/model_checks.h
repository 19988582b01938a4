// Questions the screens ask about the recorder model, its channels and
// disks and the outputs, and the front-panel flags
// that change the meaning of some keys. Pure queries of the engine and the
// shared state: nothing here shows anything.
#pragma once

#include "common.h"

// 1 when the engine's device-type code is a URL-camera model (0x40A0..0x40AF,
// 0x40C0..0x40CF, 0x40E0..0x412F): the camera source page offers URL editing
// and IP channels do not count in the rights checks.
int IsUrlCameraModel();

// Front-panel flags (0 until DecodePanelType runs, which nothing does in
// this system): the shuttle, doubled digit keys, F1/F2 keys.
int GetPanelShuttle();
int GetPanelDoubledDigit();
int GetPanelF1F2();
// Sets the three flags from the engine's panel type code, prints them on the
// standard output and returns 1.
int DecodePanelType();
// The flags back to 0, as at start (tests).
void ResetPanelFlags();

// 1 when the device configuration's video standard is standard (1 NTSC).
int IsVideoStandard(int standard);
// Channels up to the engine's analog channel count are analog, the others IP.
int IsAnalogChan(int channel);
int IsIpChan(int channel);
// 1 when some channel can be used: without IP channels an enabled analog
// channel, else an IP channel in use (and online for kind 1).
int HasUsableChannel(int kind);
// The disk list: 0 when a disk is writable, -1 when every disk is read-only,
// -2 when there is no disk.
int FindUsableDisk();
// 1 while the output shows PTZ control, an area editor, playback or zoom.
int IsDispInEditMode(int dispId);
