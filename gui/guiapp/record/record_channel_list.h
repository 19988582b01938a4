// The channels the record pages list and copy to: the enabled analog
// channels from the device's first channel number, then every IP channel
// in use (channel = analog count + its number), each shown as
// "<channel caption> <n>" (the IP channels with their own number).
#pragma once

#include "common.h"

inline constexpr int RECORD_CHANNELS_MAX = 64;

struct RecordChannelList {
    int count;
    int channels[RECORD_CHANNELS_MAX];
};

// The listed channels, analog ones only when analog is non-zero, IP ones
// only when ip is non-zero, leaving out skip.
RecordChannelList ListRecordChannels(int analog, int ip, int skip);
// Adds them to combo box id of window, each with its channel as value.
void AddRecordChannelItems(HWND window, int id, int analog, int ip);
