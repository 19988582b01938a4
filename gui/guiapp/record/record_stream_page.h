// The stream and compression page ("baseset") of the record settings: per
// channel and stream kind the stream type, resolution, bit-rate type,
// quality, frame rate and bit rate (from the list or typed), the record
// options dialog, and copying to other channels.
//
// Edits of several channels are staged (one entry per channel 1..48) and
// written together by Apply or OK; Cancel drops them. Every write of the
// options reads the channel's schedule from the engine first, so a stored
// schedule is never overwritten from here. GUI thread only.
#pragma once

#include "common.h"
#include "gui_engine.h"

enum : int {
    IDC_STREAM_CHANNEL = 5104,
    IDC_STREAM_KIND = 5105,
    IDC_STREAM_TYPE = 5106,
    IDC_STREAM_RESOLUTION = 5107,
    IDC_STREAM_RATE_TYPE = 5108,
    IDC_STREAM_QUALITY = 5109,
    IDC_STREAM_FRAME_RATE = 5110,
    IDC_STREAM_BITRATE = 5111,
    IDC_STREAM_OPTIONS = 5112,
    IDC_STREAM_COPY_TO = 5113,
    IDC_STREAM_CUSTOM_RATE = 5119,
    IDC_STREAM_RATE_SWITCH = 4190,
    IDC_SETTINGS_OK = 4101,
    IDC_SETTINGS_APPLY = 4185,
};

inline constexpr int STREAM_STAGED_CHANNELS = 48;
// Room of the list of channels whose write failed.
inline constexpr size_t STREAM_FAILURE_TEXT_LEN = 128;

LRESULT RecordStreamPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);

// 0, or -1 after the "ipcamerahint" box when a record cannot be read.
int LoadStreamChannel(HWND page, int channel);
// stage 1: stages the current channel; 0: writes everything. -2 when a
// control holds a value it refuses (its hint shown), else 0.
int ApplyStreamPage(HWND page, int stage);
// 0, or -1 (same channel, or a refused control).
int CopyStreamToChannels(HWND page, int source, int target);
// 0, or -2 when the shown kind's controls hold a refused value.
int SwitchStreamKind(HWND page, int kind);
int ReadStreamControls(HWND page);

// The current channel's record options (bytes 480..499 of its schedule
// record, the rest as read) that the record options dialog edits.
RecordSchedule* GetRecordOptionsCopy();
// Whether the options dialog offers audio (the stream type is video and
// audio); 1 until the dialog is first opened.
int IsAudioRecordOffered();

// Appends "A%d " (analog) or "D%d " (IP number) for channel to the failure
// text (size bytes): only whole names are written; 1 when it fitted.
int AppendFailedChannel(char* text, size_t size, int channel);
// The first row of the frame-rate table an analog channel offers, from the
// engine's answer: within 0..16, else 0.
int AnalogFrameRateStart(int engineRow);
