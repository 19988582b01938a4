// The engine's operations by service group, as X(result, name, parameters,
// arguments) lists. gui_engine.h joins them, with the window system's
// ENGINE_PORT_OPS, into ENGINE_LOGGED_OPS; each operation is then declared as
// Engine<name>, served by Sim<name> (in gui_engine_<group>.cpp) and reached
// through g_engineOps.<name>.
//
// Conventions: output ids are display ids (1 second output, 3 main output,
// 2 the auxiliary output); channels count from 1; setters take the current
// output's login id first; commands on disks, alarm outputs, manual recording
// and IP channels end with an argument that is always 1; channel sets travel
// as a 64-bit mask in two words, low word first. 0 means success.
#pragma once

#include <cstdint>

#include "gui_engine_records.h"

// The playback position callback. The engine calls it with six values: the
// second is the playback position (in the unit of EnginePlaybackGetTotalTime)
// and the sixth the output id; the others carry nothing.
typedef void (*EnginePlaybackPosCallback)(int arg1, int position, int arg3, int arg4, int arg5,
                                          int outputId);

// The motion-test callback: the grid rows (bit c = column c) in which the live
// motion test of a channel saw motion.
typedef void (*EngineMotionTestCallback)(int channel, const uint32_t* rows);

// The second output's frame. What the window system itself asks of the
// engine (repaint notices, the areas over the video, cursor, logos, delays,
// the event channel, the device configuration, the live view's start) is
// listed once, in the window system's ENGINE_PORT_OPS (engine_port.h).
#define ENGINE_DISPLAY_OPS(X)                                                                   \
    X(void, SyncFrameBuffer, (const void* start, int byteCount, int one), (start, byteCount, one))

// Live view: layouts, pages, single channels, zoom and the area editors.
#define ENGINE_PREVIEW_OPS(X)                                                                   \
    X(int, SetPreviewConfig, (int loginId, int outputId, const PreviewConfig* config),          \
      (loginId, outputId, config))                                                              \
    X(int, GetEventOutputConfig, (int outputId, EventOutputConfig* config), (outputId, config)) \
    X(int, SetEventOutputConfig, (int loginId, int outputId, const EventOutputConfig* config),  \
      (loginId, outputId, config))                                                              \
    X(int, StopPreview, (int outputId), (outputId))                                             \
    X(int, PreviewNextPage, (int outputId, int one), (outputId, one))                           \
    X(int, PreviewPrevPage, (int outputId, int one), (outputId, one))                           \
    X(int, ShowSingleChannel, (int outputId, int channel), (outputId, channel))                 \
    X(int, ShowSingleIpChannel, (int outputId, int ipChannel), (outputId, ipChannel))           \
    X(int, PreviewSingleMode, (int channel, int one), (channel, one))                           \
    X(int, SetPreviewWindows, (int outputId, int windowCount, int one, int zero),               \
      (outputId, windowCount, one, zero))                                                       \
    X(int, AddPreviewChannel, (int outputId, int channel), (outputId, channel))                 \
    X(int, RemovePreviewChannel, (int outputId), (outputId))                                    \
    X(int, RemoveChannelFromOutput, (int ipChannel, int outputId), (ipChannel, outputId))       \
    X(int, ApplyLayoutPages, (int outputId, const PreviewConfig* config), (outputId, config))    \
    X(int, GetLayoutType, (int tileCount), (tileCount))                                         \
    X(int, PreviewMoveZoom, (int zoom, int x, int y, int start), (zoom, x, y, start))           \
    X(void, PreviewZoomOff, (int zoom), (zoom))                                                 \
    X(int, PreviewSelectChannel, (int channel), (channel))                                      \
    X(int, ResumeLiveView, (int one, int loginId, int arg3, int arg4, int arg5),                \
      (one, loginId, arg3, arg4, arg5))                                                         \
    X(int, GetPreviewBitrateLimit, (int channel), (channel))                                    \
    X(int, GetPreviewChannelLimit, (int channel), (channel))                                    \
    X(int, GetIpCameraType, (int ipIndex), (ipIndex))                                           \
    X(int, SetMotionTestCallback, (EngineMotionTestCallback callback), (callback))              \
    X(int, StartMotionTest, (int channel, int sensitivity, void* result), (channel, sensitivity, result))

// Picture, OSD and image values of a channel.
#define ENGINE_PICTURE_OPS(X)                                                                   \
    X(int, GetPictureConfig, (int channel, PictureConfig* config), (channel, config))           \
    X(int, SetPictureConfig, (int loginId, int channel, const PictureConfig* config),           \
      (loginId, channel, config))                                                               \
    X(int, GetDefaultVideoEffect, (int one, PictureConfig* config), (one, config))              \
    X(int, SetVideoEffect, (int channel, const VideoEffect* values), (channel, values))

// Streams, schedules and manual recording.
#define ENGINE_RECORD_OPS(X)                                                                    \
    X(int, GetRecordCompress, (int channel, CompressConfig* config), (channel, config))         \
    X(int, SetRecordCompress, (int loginId, int channel, const CompressConfig* config),         \
      (loginId, channel, config))                                                               \
    X(int, GetEventCompress, (int channel, CompressConfig* config), (channel, config))          \
    X(int, SetEventCompress, (int loginId, int channel, const CompressConfig* config),          \
      (loginId, channel, config))                                                               \
    X(int, GetSubStreamCompress, (int channel, CompressConfig* config), (channel, config))      \
    X(int, SetSubStreamCompress, (int loginId, int channel, const CompressConfig* config),      \
      (loginId, channel, config))                                                               \
    X(int, GetRecordSchedule, (int channel, RecordSchedule* schedule), (channel, schedule))     \
    X(int, SetRecordSchedule, (int loginId, int channel, const RecordSchedule* schedule),       \
      (loginId, channel, schedule))                                                             \
    X(void, StartManualRecord, (int loginId, uint32_t maskLow, uint32_t maskHigh, int one),    \
      (loginId, maskLow, maskHigh, one))                                                        \
    X(void, StopManualRecord, (int loginId, uint32_t maskLow, uint32_t maskHigh, int one),     \
      (loginId, maskLow, maskHigh, one))                                                        \
    X(uint64_t, GetManualRecordMask, (), ())

// Playback of an output.
#define ENGINE_PLAYBACK_OPS(X)                                                                  \
    X(int, PlaybackInit, (int outputId), (outputId))                                            \
    X(int, PlaybackStartByFile,                                                                 \
      (int loginId, int fileIndex, const int32_t* channels, int channelCount, int outputId,     \
       int* handle, int forward),                                                               \
      (loginId, fileIndex, channels, channelCount, outputId, handle, forward))                  \
    X(int, PlaybackStartByTime,                                                                 \
      (int loginId, const int32_t* channels, int channelCount, int start, int end, int outputId, \
       int* handle),                                                                            \
      (loginId, channels, channelCount, start, end, outputId, handle))                          \
    X(int, PlaybackStartLocalFile, (const char* path, int outputId, int* handle),               \
      (path, outputId, handle))                                                                 \
    X(int, PlaybackSetPosCallback, (EnginePlaybackPosCallback callback, int outputId),          \
      (callback, outputId))                                                                     \
    X(int, PlaybackStop, (int outputId), (outputId))                                            \
    X(int, PlaybackPause, (int outputId), (outputId))                                           \
    X(int, PlaybackFaster, (int outputId), (outputId))                                          \
    X(int, PlaybackSlower, (int outputId), (outputId))                                          \
    X(int, PlaybackSetSpeed, (int speed, int outputId), (speed, outputId))                      \
    X(int, PlaybackGetSpeed, (int outputId), (outputId))                                        \
    X(int, PlaybackSetReverse, (int backward, int outputId), (backward, outputId))              \
    X(int, PlaybackSeekTime, (int time, int outputId), (time, outputId))                        \
    X(int, PlaybackStepForward, (int outputId), (outputId))                                     \
    X(int, PlaybackStepBackward, (int outputId), (outputId))                                    \
    X(int, PlaybackSetAudio, (int on, int outputId), (on, outputId))                            \
    X(int, PlaybackGetTotalTime, (int outputId), (outputId))                                    \
    X(int, PlaybackGetCurrentTime, (int outputId), (outputId))                                  \
    X(int, PlaybackGetPosition, (int* position, int* end, int outputId), (position, end, outputId)) \
    X(int, PlaybackGetFileCount, (int outputId), (outputId))                                    \
    X(int, PlaybackGetFileInfo, (PlaybackFileInfo * info, int index, int outputId),             \
      (info, index, outputId))                                                                  \
    X(int, PlaybackCheckRecord, (int channel, int start, int end, int time, int outputId),      \
      (channel, start, end, time, outputId))                                                    \
    X(int, PlaybackGetWindowChannel, (int window, int outputId), (window, outputId))            \
    X(int, PlaybackShowSingleWindow, (int* tile, int one, int outputId), (tile, one, outputId)) \
    X(int, PlaybackShowAllWindows, (int outputId), (outputId))                                  \
    X(int, PlaybackStartClip, (int window, int outputId), (window, outputId))                   \
    X(int, PlaybackStopClip, (int outputId), (outputId))                                        \
    X(int, PlaybackIsClipFull, (int outputId), (outputId))                                      \
    X(int, PlaybackGetClipCount, (int outputId), (outputId))                                    \
    X(uint64_t, PlaybackGetClipSize, (int outputId), (outputId))                                \
    X(int, PlaybackClearClips, (int outputId), (outputId))                                      \
    X(int, PlaybackZoomOff, (int zoomWindow, int outputId), (zoomWindow, outputId))             \
    X(int, PlaybackMoveZoom, (int zoom, int x, int y, int start), (zoom, x, y, start))          \
    X(int, PlaybackSetChannels, (const PlaybackRequest* request, int outputId, int* tooMany),   \
      (request, outputId, tooMany))                                                             \
    X(int, PlaybackPrepare, (int channel), (channel))                                           \
    X(int, PlaybackGetSourceLimit, (), ())                                                      \
    X(int, PlaybackGetValue, (int outputId), (outputId))                                        \
    X(int, PlaybackSetValue, (int value, int zero, int outputId), (value, zero, outputId))      \
    X(int, EnterPlaybackMode, (int outputId), (outputId))                                       \
    X(int, GetPlaybackFileIndex, (int first, int outputId, int* index, int* count),             \
      (first, outputId, index, count))

// Record files, event and log searches.
#define ENGINE_SEARCH_OPS(X)                                                                    \
    X(int, FindRecordFiles, (int channel, int recordType, int start, int end, void* handle),    \
      (channel, recordType, start, end, handle))                                                \
    X(int, GetRecordFile, (int outputId, int index, RecordFileInfo* file), (outputId, index, file)) \
    X(int, GetRecordFileInfo, (void* handle, RecordFileInfo* file), (handle, file))             \
    X(int, FindRecordInTime, (int32_t * results, int* channel, int one, int start, int end),    \
      (results, channel, one, start, end))                                                      \
    X(int, LockRecordFile, (int loginId, int lock, int index, int outputId),                    \
      (loginId, lock, index, outputId))                                                         \
    X(int, IsRecordFileLocked, (int index, int outputId), (index, outputId))                    \
    X(int, SetEventSearchCondition, (int loginId, const EventSearchCondition* condition),       \
      (loginId, condition))                                                                     \
    X(void, SetEventSearchState, (int loginId, int stop), (loginId, stop))                      \
    X(int, GetEventSearchProgress, (int loginId), (loginId))                                    \
    X(int, GetSearchResultCount, (int zero, int search), (zero, search))                        \
    X(int, GetSearchResult, (int search, int index, EventSearchResult* result),                 \
      (search, index, result))                                                                  \
    X(void, SearchLog, (LogEntry * entry, const LogSearchResult* result, int index, int zero),  \
      (entry, result, index, zero))                                                             \
    X(void, GetLogSearchResult, (LogSearchResult * result), (result))                           \
    X(int, ExportLog, (int device, int partition, const char* folder, const LogSearchResult* result), \
      (device, partition, folder, result))

// Removable devices, backup and configuration files.
#define ENGINE_BACKUP_OPS(X)                                                                    \
    X(int, GetBackupDeviceCount, (), ())                                                        \
    X(int, GetBackupDeviceInfo, (int device, BackupDeviceInfo* info), (device, info))           \
    X(int, GetBackupPartitionInfo, (int device, int partition, BackupPartitionInfo* info),      \
      (device, partition, info))                                                                \
    X(int, GetBackupDeviceKind, (int device, char* kindText), (device, kindText))               \
    X(int, CheckBackupDevice, (int device), (device))                                           \
    X(int, ReleaseBackupDevice, (int device, int partition), (device, partition))               \
    X(int, FormatBackupDevice, (int device), (device))                                          \
    X(int, FormatBackupPartition, (int device, int partition), (device, partition))             \
    X(int, GetBackupFormatProgress, (int* done, int* total), (done, total))                     \
    X(int, RescanBackupDevice, (int device, int partition), (device, partition))                \
    X(int, CloseBackupDevices, (), ())                                                          \
    X(int, EndBackupSession, (int outputId), (outputId))                                        \
    X(int, GetBackupProgress, (int* done, int* total, int outputId), (done, total, outputId))   \
    X(uint64_t, GetBackupExtraSize, (), ())                                                     \
    X(int, ExportConfig, (int loginId, const char* devicePath, const char* folder),             \
      (loginId, devicePath, folder))                                                            \
    X(int, ImportConfig, (int loginId, const char* path), (loginId, path))

// Disks, disk groups, network disks, eSATA and S.M.A.R.T.
#define ENGINE_STORAGE_OPS(X)                                                                   \
    X(int, GetHddList, (HddInfo * rows), (rows))                                                \
    X(int, FormatHdd, (int loginId, int zero, int disk, int zero2), (loginId, zero, disk, zero2)) \
    X(int, GetHddFormatProgress, (int disk, int zero), (disk, zero))                            \
    X(int, SetHddReadWrite, (int loginId, int disk, int zero, int one), (loginId, disk, zero, one)) \
    X(int, SetHddReadOnly, (int loginId, int disk, int zero, int one), (loginId, disk, zero, one)) \
    X(int, SetHddRedundant, (int loginId, int disk, int zero, int one), (loginId, disk, zero, one)) \
    X(int, SetHddGroup, (int loginId, int disk, int zero, int group, int one),                  \
      (loginId, disk, zero, group, one))                                                        \
    X(int, SetHddGroupChannels,                                                                 \
      (int loginId, int group, uint32_t maskLow, uint32_t maskHigh, int one),                   \
      (loginId, group, maskLow, maskHigh, one))                                                 \
    X(int, GetHddGroupChannels, (int group, uint64_t* channels), (group, channels))             \
    X(int, GetHddGroupMask, (uint32_t * groups), (groups))                                      \
    X(void, BeginHddChange, (), ())                                                             \
    X(void, ApplyHddChange, (uint32_t diskMaskLow, uint32_t diskMaskHigh), (diskMaskLow, diskMaskHigh)) \
    X(int, UpdateGroupChannels, (uint32_t maskLow, uint32_t maskHigh), (maskLow, maskHigh))     \
    X(int, GetNetHddMask, (), ())                                                               \
    X(int, AddNetHdd, (int loginId, int entryIndex, const NetHddEntry* entry, int one),         \
      (loginId, entryIndex, entry, one))                                                        \
    X(int, RemoveNetHdd, (int loginId, int entryIndex, const NetHddEntry* entry, int one),      \
      (loginId, entryIndex, entry, one))                                                        \
    X(int, ModifyNetHdd, (int loginId, int entryIndex, const NetHddEntry* entry, int one),      \
      (loginId, entryIndex, entry, one))                                                        \
    X(int, IscsiSearch, (const char* server, int port), (server, port))                         \
    X(int, GetIscsiTarget, (int index, char* name), (index, name))                              \
    X(int, EndIscsiSearch, (), ())                                                              \
    X(int, GetNetHddConfig, (NetHddConfig * config), (config))                                  \
    X(int, SetNetHddConfig, (int loginId, const NetHddConfig* config), (loginId, config))       \
    X(int, GetEsataConfig, (EsataConfig * config), (config))                                    \
    X(int, SetEsataConfig, (int loginId, const EsataConfig* config), (loginId, config))         \
    X(int, GetSmartConfig, (SmartConfig * config), (config))                                    \
    X(int, SetSmartConfig, (int loginId, const SmartConfig* config), (loginId, config))

// PTZ: capabilities, movement, presets, cruises, tracks and the decoder.
#define ENGINE_PTZ_OPS(X)                                                                       \
    X(int, GetPtzPresetCount, (int channel), (channel))                                         \
    X(int, GetPtzCruiseCount, (int channel), (channel))                                         \
    X(int, GetPtzTrackCount, (int channel), (channel))                                          \
    X(int, GetPtzKeyPointCount, (int channel), (channel))                                       \
    X(int, GetPtzCruiseTimeMin, (int channel), (channel))                                       \
    X(int, GetPtzCruiseTimeMax, (int channel), (channel))                                       \
    X(int, GetPtzCruiseSpeedMin, (int channel), (channel))                                      \
    X(int, GetPtzCruiseSpeedMax, (int channel), (channel))                                      \
    X(uint8_t, GetPtzAddressMin, (int protocol), (protocol))                                    \
    X(uint8_t, GetPtzAddressMax, (int protocol), (protocol))                                    \
    X(int, PtzPresetHoldsTime, (int channel), (channel))                                        \
    X(int, PtzPresetHoldsSpeed, (int channel), (channel))                                       \
    X(int, PtzNeedsCruiseEdit, (int channel), (channel))                                        \
    X(int, PtzCanClearCruise, (int channel), (channel))                                         \
    X(int, PtzCanDeleteKeyPoint, (int channel), (channel))                                      \
    X(int, PtzCanRunCruise, (int channel), (channel))                                           \
    X(int, PtzCanClearPreset, (int channel), (channel))                                         \
    X(int, PtzCanRecordTrack, (int channel), (channel))                                         \
    X(int, PtzHasKeyPointSpeed, (int channel), (channel))                                       \
    X(int, PtzHasKeyPointTime, (int channel), (channel))                                        \
    X(int, PtzUp, (int channel, int speed, int start), (channel, speed, start))                 \
    X(int, PtzDown, (int channel, int speed, int start), (channel, speed, start))               \
    X(int, PtzLeft, (int channel, int speed, int start), (channel, speed, start))               \
    X(int, PtzRight, (int channel, int speed, int start), (channel, speed, start))              \
    X(int, PtzLeftUp, (int channel, int speed, int start), (channel, speed, start))             \
    X(int, PtzRightUp, (int channel, int speed, int start), (channel, speed, start))            \
    X(int, PtzLeftDown, (int channel, int speed, int start), (channel, speed, start))           \
    X(int, PtzRightDown, (int channel, int speed, int start), (channel, speed, start))          \
    X(int, PtzZoomIn, (int channel, int start), (channel, start))                               \
    X(int, PtzZoomOut, (int channel, int start), (channel, start))                              \
    X(int, PtzFocusNear, (int channel, int start), (channel, start))                            \
    X(int, PtzFocusFar, (int channel, int start), (channel, start))                             \
    X(int, PtzIrisOpen, (int channel, int start), (channel, start))                             \
    X(int, PtzIrisClose, (int channel, int start), (channel, start))                            \
    X(int, PtzStop, (int channel), (channel))                                                   \
    X(int, PtzSetAuto, (int channel, int speed, int on), (channel, speed, on))                  \
    X(int, PtzSetLight, (int channel, int on), (channel, on))                                   \
    X(int, PtzSetWiper, (int channel, int on), (channel, on))                                   \
    X(int, PtzGotoPreset, (int channel, int preset), (channel, preset))                         \
    X(int, PtzSetKeyPoint,                                                                      \
      (int channel, int keyPoint, int route, int preset, int speed, int dwell),                 \
      (channel, keyPoint, route, preset, speed, dwell))                                         \
    X(int, PtzSetKeyPointSpeed, (int channel, int keyPoint, int route, int preset, int speed),  \
      (channel, keyPoint, route, preset, speed))                                                \
    X(int, PtzSetKeyPointTime, (int channel, int keyPoint, int route, int preset, int dwell),   \
      (channel, keyPoint, route, preset, dwell))                                                \
    X(int, PtzDeleteKeyPoint, (int channel, int preset, int route, int keyPoint),               \
      (channel, preset, route, keyPoint))                                                       \
    X(int, PtzClearCruise, (int channel, int route), (channel, route))                          \
    X(void, PtzBeginCruiseEdit, (int channel, int route), (channel, route))                     \
    X(void, PtzEndCruiseEdit, (int channel, int route), (channel, route))                       \
    X(int, PtzStartCruise, (int channel, int route), (channel, route))                          \
    X(int, PtzStopCruise, (int channel, int route), (channel, route))                           \
    X(int, PtzStartTrackRecord, (int channel, int track), (channel, track))                     \
    X(int, PtzStopTrackRecord, (int channel, int track), (channel, track))                      \
    X(int, PtzRunTrack, (int channel, int track), (channel, track))                             \
    X(int, PtzCenterOnPoint, (int ptz, int x, int y), (ptz, x, y))                              \
    X(int, PtzZoomToRect, (int ptz, int x0, int y0, int x1, int y1), (ptz, x0, y0, x1, y1))     \
    X(void, PtzEndControl, (int outputId), (outputId))                                          \
    X(int, PtzGetDirection, (int x0, int y0, int x1, int y1), (x0, y0, x1, y1))                 \
    X(int, GetPtzDecoderConfig, (int channel, PtzDecoderConfig* config), (channel, config))     \
    X(int, SetPtzDecoderConfig, (int loginId, int channel, const PtzDecoderConfig* config),     \
      (loginId, channel, config))                                                               \
    X(int, GetPtzCopyConfig, (PtzDecoderConfig * config), (config))                             \
    X(void, ApplyPtzProtocol, (int channel, int protocol), (channel, protocol))

// Alarm inputs and outputs, exceptions, and the engine's result lists.
#define ENGINE_ALARM_OPS(X)                                                                     \
    X(int, GetAlarmInConfig, (int index, AlarmInConfig* config), (index, config))               \
    X(int, SetAlarmInConfig, (int loginId, int index, const AlarmInConfig* config),             \
      (loginId, index, config))                                                                 \
    X(int, ApplyAlarmInConfig, (int index, const AlarmInConfig* config), (index, config))       \
    X(int, GetAlarmOutConfig, (int index, AlarmOutConfig* config), (index, config))             \
    X(int, SetAlarmOutConfig, (int loginId, int index, const AlarmOutConfig* config),           \
      (loginId, index, config))                                                                 \
    X(int, GetExceptionConfig, (ExceptionConfig * config), (config))                            \
    X(int, SetExceptionConfig, (int loginId, const ExceptionConfig* config), (loginId, config)) \
    X(void, TriggerAlarmOut, (int loginId, int output, int one), (loginId, output, one))        \
    X(void, ClearAlarmOut, (int loginId, int output, int one), (loginId, output, one))          \
    X(int, TriggerAllAlarmOut, (int loginId), (loginId))                                        \
    X(int, ClearAllAlarmOut, (int loginId), (loginId))                                          \
    X(int, SetIpAlarmOutState, (int loginId, int ipChannel, int output, int on, int one),       \
      (loginId, ipChannel, output, on, one))                                                    \
    X(int, GetAlarmOutState, (), ())                                                            \
    X(int, GetIpAlarmOutState, (int ipChannel), (ipChannel))                                    \
    X(const void*, GetListItem, (const void* list, int index), (list, index))

// Analog and IP channels, IP-camera search and the video outputs.
#define ENGINE_IPC_OPS(X)                                                                       \
    X(int, IsAnalogChannelEnabled, (int channel), (channel))                                    \
    X(int, IsAnalogChannel, (int channel), (channel))                                           \
    X(int, EnableAnalogChannel, (int loginId, int channel), (loginId, channel))                 \
    X(int, DisableAnalogChannel, (int loginId, int channel), (loginId, channel))                \
    X(int, HasIpChannels, (), ())                                                               \
    X(int, GetIpChannelCount, (), ())                                                           \
    X(int, GetIpChannelMask, (uint32_t * mask), (mask))                                         \
    X(int, IsIpChannelOnline, (int ipChannel), (ipChannel))                                     \
    X(int, GetIpChannelAlarmCount, (int ipChannel, int* inputs, int* outputs),                  \
      (ipChannel, inputs, outputs))                                                             \
    X(int, AddIpChannel, (int loginId, int ipChannel, const IpChannelConfig* config, int one),  \
      (loginId, ipChannel, config, one))                                                        \
    X(int, DeleteIpChannel, (int loginId, int ipChannel, int one), (loginId, ipChannel, one))   \
    X(int, SearchIpcs, (IpcSearchResult * result), (result))                                    \
    X(int, ClearIpcSearch, (IpcSearchResult * result), (result))                                \
    X(int, GetIpChannelConfig, (int ipChannel, IpChannelConfig* config, int* state),            \
      (ipChannel, config, state))                                                               \
    X(int, SetIpChannelConfig, (int loginId, int ipChannel, const IpChannelConfig* config, int one), \
      (loginId, ipChannel, config, one))                                                        \
    X(int, GetIpChannelCompressAbility, (int ipChannel, IpcCompressAbility* ability),           \
      (ipChannel, ability))                                                                     \
    X(int, HasAuxOutput, (), ())                                                                \
    X(int, GetAuxOutputCount, (), ())                                                           \
    X(int, SetVideoOutputMode, (int output, int mode), (output, mode))

// Serial port, network services, e-mail and the device clock.
#define ENGINE_SERVICE_OPS(X)                                                                   \
    X(int, GetSerialConfig, (SerialConfig * config), (config))                                  \
    X(int, SetSerialConfig, (int loginId, const SerialConfig* config), (loginId, config))       \
    X(int, GetNetServiceConfig, (NetServiceConfig * config), (config))                          \
    X(int, SetNetServiceConfig, (int loginId, const NetServiceConfig* config), (loginId, config)) \
    X(int, GetEmailConfig, (EmailConfig * config), (config))                                    \
    X(int, SetEmailConfig, (int loginId, const EmailConfig* config), (loginId, config))         \
    X(int, SendTestEmail, (int loginId, const EmailConfig* config), (loginId, config))          \
    X(int, GetSystemTime, (SystemTimeRecord * time), (time))                                    \
    X(int, SetSystemTime, (int loginId, const SystemTimeRecord* time), (loginId, time))

// Questions about the device: panel, upgrade, resolutions, rates, network state.
#define ENGINE_QUERY_OPS(X)                                                                     \
    X(int, GetPanelType, (), ())                                                                \
    X(int, GetHelpPanelKind, (), ())                                                            \
    X(int, GetUpgradeProgress, (), ())                                                          \
    X(int, SupportsHighResolution, (), ())                                                      \
    X(int, GetChannelMaxResolution, (int channel), (channel))                                   \
    X(int, GetChannelResolution, (int resolution), (resolution))                                \
    X(int, GetFrameRateList, (void* list, int resolutionClass), (list, resolutionClass))        \
    X(int, GetMaxBitrate, (int channel, int one), (channel, one))                               \
    X(int, GetDhcpState, (), ())                                                                \
    X(int, GetPppoeState, (), ())                                                               \
    X(uint32_t, GetPppoeIp, (), ())                                                             \
    X(uint32_t, GetGateway, (), ())                                                             \
    X(uint32_t, GetDhcpNetmask, (), ())                                                         \
    X(uint32_t, GetPppoeNetmask, (), ())
