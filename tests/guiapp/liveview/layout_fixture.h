// Layout rows of the live view's tests: a PreviewConfig per output that the
// engine answers with (EngineGetPreviewConfig), written by the test, on top
// of the engine fixture's clean state. The fixture resets the engine's
// operations at SetUp: a derived fixture installs its own overrides there
// too, after LayoutRowsTest::SetUp.
#pragma once

#include <cstring>
#include <initializer_list>
#include <optional>

#include "engine_fixture.h"
#include "gui_state.h"
#include "gui_engine.h"
#include "live_layout_state.h"
#include "live_restart.h"

class LayoutRowsTest : public EngineStateTest {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        Reset();
        // The engine's own rows first; the test changes them.
        for (int output = 0; output < 4; ++output) {
            Config(output) = PreviewConfig{};
            EngineGetPreviewConfig(output, &Config(output));
        }
        configs_.emplace(&EngineOps::GetPreviewConfig, Answer);
        EngineGetAbility(GetDeviceAbility());  // 16 analog channels: IP from 17
    }
    void TearDown() override {
        configs_.reset();
        Reset();
        EngineStateTest::TearDown();
    }
    static void Reset() {
        ResetLiveLayoutState();
        ResetLiveRestartState();
    }

    // The record the engine gives for an output id 0..3.
    static PreviewConfig& Config(int output) {
        static PreviewConfig configs[4];
        return configs[output & 3];
    }
    // Every tile of a row empty, then the given channels (from 1) from tile 0.
    static void SetRow(int output, int row, std::initializer_list<int> channels) {
        std::memset(Config(output).rows[row], PREVIEW_TILE_EMPTY, PREVIEW_ROW_TILES);
        int tile = 0;
        for (int c : channels) Config(output).rows[row][tile++] = static_cast<uint8_t>(c - 1);
    }
    static int Answer(int output, PreviewConfig* config) {
        if (output < 0 || output > 3) return -1;
        *config = Config(output);
        return 0;
    }

    std::optional<EngineOverride<decltype(EngineOps::GetPreviewConfig)>> configs_;
};
