// The recorder engine as the window system sees it: the records the two
// exchange and EnginePort, the table of the engine operations the window
// system calls (repaint notices, the areas over the video, the mouse cursor
// and logos, delays, the event channel, the device configuration, the live
// view's start).
//
// The window system knows no engine of its own. The application installs its
// engine with InstallEnginePort before InitGUI; until then stand-ins answer
// every operation as an engine without a recorder does: 0, nothing filled,
// no delay. The records are the wire contract with the engine: fixed
// layouts, little-endian, checked with static_assert.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// The device configuration.

// Video standards of a display block.
enum { VIDEO_STANDARD_NTSC = 1, VIDEO_STANDARD_PAL = 2 };

// Per-output display block of DeviceConfig (32 bytes).
struct DisplayBlock {
    uint8_t videoStandard;     // read from the block of output 1: 1 NTSC, 2 PAL
    uint8_t menuTransparency;  // 0, 1, 2 or 7
    uint16_t lockTime;         // 1..6, 65535 never (0 shown as never)
    uint8_t reserved0[2];
    uint16_t brightness;
    uint8_t reserved1;
    uint8_t outputEnabled;
    uint8_t reserved2[22];
};
static_assert(sizeof(DisplayBlock) == 32);
static_assert(offsetof(DisplayBlock, lockTime) == 2);
static_assert(offsetof(DisplayBlock, brightness) == 6);
static_assert(offsetof(DisplayBlock, outputEnabled) == 9);

// Per-output row of DeviceConfig (16 bytes): byte 0 is the output mode.
struct OutputRow {
    uint8_t mode;
    uint8_t reserved[15];
};
static_assert(sizeof(OutputRow) == 16);

// A daylight-saving switch point.
struct DstPoint {
    uint8_t month;    // 1..12
    uint8_t week;     // 1..5, 5 the last
    uint8_t weekday;  // 1 Monday .. 7 Sunday (0 counts as 7)
    uint8_t hour;     // 0..23
};
static_assert(sizeof(DstPoint) == 4);

// Output ids that own a display block (0..3) and an output row (1..5).
enum { DISPLAY_BLOCK_COUNT = 4, OUTPUT_ROW_COUNT = 5 };

// The device configuration (284 bytes).
struct DeviceConfig {
    uint32_t opPassword;   // non-zero: every output has a login of its own
    uint32_t language;     // language code; 0: never filled
    char deviceName[32];
    uint32_t deviceNo;
    DisplayBlock display[DISPLAY_BLOCK_COUNT];  // index = output id 0..3
    OutputRow output[OUTPUT_ROW_COUNT];         // index = output id - 1
    uint32_t dstBias;      // minutes: 30, 60, 90 or 120
    uint8_t dstEnabled;
    uint8_t reserved0[3];
    DstPoint dstStart;
    uint8_t reserved1[4];
    DstPoint dstEnd;
    uint8_t reserved2[4];
    uint16_t mouseScale;      // 1, 3, 4 or 6
    uint16_t mouseThreshold;  // 0, 5, 7 or 10
    uint8_t dateFormat;       // 0 y-m-d, 1 m-d-y, 2 d-m-y
    uint8_t eventHint;
    uint8_t reserved3;
    uint8_t outputHint;
};
static_assert(sizeof(DeviceConfig) == 284);
static_assert(offsetof(DeviceConfig, language) == 4);
static_assert(offsetof(DeviceConfig, deviceName) == 8);
static_assert(offsetof(DeviceConfig, deviceNo) == 40);
static_assert(offsetof(DeviceConfig, display) == 44);
static_assert(offsetof(DeviceConfig, output) == 172);
static_assert(offsetof(DeviceConfig, dstBias) == 252);
static_assert(offsetof(DeviceConfig, dstEnabled) == 256);
static_assert(offsetof(DeviceConfig, dstStart) == 260);
static_assert(offsetof(DeviceConfig, dstEnd) == 268);
static_assert(offsetof(DeviceConfig, mouseScale) == 276);
static_assert(offsetof(DeviceConfig, mouseThreshold) == 278);
static_assert(offsetof(DeviceConfig, dateFormat) == 280);
static_assert(offsetof(DeviceConfig, eventHint) == 281);
static_assert(offsetof(DeviceConfig, outputHint) == 283);

// The output row of an output id (1..5), or none.
inline OutputRow* DeviceConfigOutputRow(DeviceConfig* config, int outputId) {
    if (!config || outputId < 1 || outputId > OUTPUT_ROW_COUNT) return nullptr;
    return &config->output[outputId - 1];
}

// ---------------------------------------------------------------------------
// The live-view layout.

// Layout codes of PreviewConfig.
enum {
    PREVIEW_LAYOUT_1 = 1,
    PREVIEW_LAYOUT_4 = 2,
    PREVIEW_LAYOUT_6 = 3,
    PREVIEW_LAYOUT_8 = 4,
    PREVIEW_LAYOUT_9 = 5,
    PREVIEW_LAYOUT_16 = 6,
};
enum { PREVIEW_ROW_COUNT = 8, PREVIEW_ROW_TILES = 32, PREVIEW_TILE_EMPTY = 255 };

// The live-view layout of one output (260 bytes).
struct PreviewConfig {
    uint8_t layout;     // PREVIEW_LAYOUT_*
    uint8_t audio;      // audio preview on
    uint16_t dwellTime;  // 0 no sequence, 1..6 for 5, 10, 20, 60, 120, 300 s
    // Tile order of the layouts: row r serves layout code r (row 0 no
    // layout); a byte is the channel number - 1, or PREVIEW_TILE_EMPTY.
    // EngineGetLayoutType names the row of a layout by its tile count.
    uint8_t rows[PREVIEW_ROW_COUNT][PREVIEW_ROW_TILES];
};
static_assert(sizeof(PreviewConfig) == 260);
static_assert(offsetof(PreviewConfig, audio) == 1);
static_assert(offsetof(PreviewConfig, dwellTime) == 2);
static_assert(offsetof(PreviewConfig, rows) == 4);

// ---------------------------------------------------------------------------
// Repaint notices, logos, the areas over the video and the event channel.

// A repainted rectangle, in screen coordinates of the output (20 bytes).
struct RefreshRect {
    int32_t zero;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(RefreshRect) == 20);

// Where a logo sits (36 bytes).
struct LogoRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t reserved[4];
    int32_t one;
};
static_assert(sizeof(LogoRect) == 36);

// The up to three areas where the interface covers an output's video. The
// window manager keeps one table per output and hands it to the engine
// unchanged (80 bytes).
enum { MENU_SLOT_COUNT = 3 };
struct MenuSlotTable {
    int32_t changed;
    int32_t full;
    int32_t shown[MENU_SLOT_COUNT];
    int32_t alpha[MENU_SLOT_COUNT];
    int32_t x[MENU_SLOT_COUNT];
    int32_t y[MENU_SLOT_COUNT];
    int32_t w[MENU_SLOT_COUNT];
    int32_t h[MENU_SLOT_COUNT];
};
static_assert(sizeof(MenuSlotTable) == 80);
static_assert(offsetof(MenuSlotTable, alpha) == 20);
static_assert(offsetof(MenuSlotTable, h) == 68);

// A record of the engine's event channel; only the engine reads it.
struct EngineEvent {
    uint8_t bytes[32];
};
static_assert(sizeof(EngineEvent) == 32);

// ---------------------------------------------------------------------------
// The operations, as X(result, name, parameters, arguments). The application's
// engine serves each as Engine<name>, with the same signature.
#define ENGINE_PORT_OPS(X)                                                                      \
    X(int, RefreshDisplayRect, (int outputId, const RefreshRect* rect), (outputId, rect))       \
    X(int, NotifyWindowChange, (int outputId, const MenuSlotTable* table), (outputId, table))   \
    X(int, ShowMouseCursor, (int outputId, int show), (outputId, show))                         \
    X(void, DelayUs, (int microseconds), (microseconds))                                        \
    X(int, SetLogo, (int logo, const LogoRect* rect, int zero, int type), (logo, rect, zero, type)) \
    X(int, SetOutputLogo, (int outputId, const LogoRect* rect, int logo, int layer),            \
      (outputId, rect, logo, layer))                                                            \
    X(int, ShowOutputLogo, (int outputId, int zero, int layer), (outputId, zero, layer))        \
    X(int, HideOutputLogo, (int outputId, int zero, int layer), (outputId, zero, layer))        \
    X(int, FetchEvent, (EngineEvent * event), (event))                                          \
    X(int, ProcessEvent, (const EngineEvent* event), (event))                                   \
    X(int, IsUpgrading, (), ())                                                                 \
    X(int, IsFormatting, (), ())                                                                \
    X(int, IsWarmStart, (), ())                                                                 \
    X(int, ShowOutputHint, (int outputId, const char* text, int show), (outputId, text, show))  \
    X(int, ShowOutputText, (int outputId, const char* text, int show), (outputId, text, show))  \
    X(int, GetAlarmStatusList, (int outputId, const void** list), (outputId, list))             \
    X(int, GetDeviceConfig, (DeviceConfig * config), (config))                                  \
    X(int, SetDeviceConfig, (int loginId, const DeviceConfig* config), (loginId, config))       \
    X(int, SaveParams, (), ())                                                                  \
    X(int, GetPreviewConfig, (int outputId, PreviewConfig* config), (outputId, config))         \
    X(int, PreviewEmptyLayout, (int windowCount, int outputId, int ptzChannel),                 \
      (windowCount, outputId, ptzChannel))                                                      \
    X(int, StartPreview, (int outputId, int layout, int first), (outputId, layout, first))      \
    X(void, ZoomOff, (int zoomWindow, int outputId), (zoomWindow, outputId))

struct EnginePort {
#define ENGINE_PORT_SLOT(ret, name, params, args) ret(*name) params;
    ENGINE_PORT_OPS(ENGINE_PORT_SLOT)
#undef ENGINE_PORT_SLOT
};

// The installed engine. Every thread of the window system calls through it;
// only InstallEnginePort writes it, before InitGUI or after TerminateGUI.
extern EnginePort g_enginePort;

// Installs port (copied); nullptr puts the stand-ins back, and so does an
// empty slot for its own operation.
void InstallEnginePort(const EnginePort* port);
