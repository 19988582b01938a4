// The PTZ settings dialog: per channel the serial line to the PTZ decoder,
// the protocol and the decoder address, with a copy to one or all channels.
// Choosing a protocol switches the engine to it at once; "cancel" switches
// every channel back to its stored protocol; "apply" and "ok" write every
// edited channel. GUI thread only.
#pragma once

#include "common.h"
#include "gui_engine.h"
#include "window_messages.h"

enum {
    IDC_PTZSET_CHANNEL = 4864,
    IDC_PTZSET_BAUD = 4865,
    IDC_PTZSET_DATA = 4866,
    IDC_PTZSET_STOP = 4867,
    IDC_PTZSET_PARITY = 4868,
    IDC_PTZSET_FLOW = 4869,
    IDC_PTZSET_PROTOCOL = 4870,
    IDC_PTZSET_ADDRESS = 4871,
    IDC_PTZSET_COPYTO = 4872,
    IDC_PTZSET_DEFAULT = 4206,
    IDC_PTZSET_APPLY = 4185,
    IDC_PTZSET_OK = 4101,
    PTZSET_CHANNELS = 48,
};

// The channel shown (0 none), the one shown before the last change, and
// the first channel of the channel list.
extern int g_ptzSetChannel;
extern int g_ptzSetPrevChannel;
extern int g_ptzSetFirstChannel;

int OpenPtzSetDialog(HWND owner);
LRESULT PtzSetDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// Reads the fields into a record: -2 on a refused address (hint shown,
// focus on the field), else 0. Mode 1 keeps it as the shown channel's edit
// copy; mode 0 writes every edited channel to the engine.
int SavePtzSettings(HWND dialog, int mode);
void LoadPtzSetChannel(HWND dialog, int channel);
int CopyPtzSettings(HWND dialog, int from, int target);
void ShowPtzCommonSettings(HWND dialog);
void EnablePtzSerialFields(HWND dialog, int channel);
void MergePtzDecoderConfig(int from, int to, const PtzDecoderConfig* source, PtzDecoderConfig* target);

// The edit copy of channel 1..48 and whether it is flagged; NULL outside.
const PtzDecoderConfig* GetPtzSetEditCopy(int channel, int* edited);
