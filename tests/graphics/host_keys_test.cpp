// The recorder keys that stand on PC keys: their codes, and that they never
// collide with each other or with the PC codes the window system reads.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "graphics/host_window.h"

namespace {

// Checks how a host key becomes the high half of a key word: a recorder code where the key has
// one, else its PC scan word. The first tests compare the plain and shifted tables with the words
// built from them. HostKeyWordHigh also remembers the code a key went down with, so the order of
// presses and releases matters here. The last test walks the whole scancode range for clashes.
TEST(RecorderKeys, StandOnTheCursorBlockFunctionKeysAndKeypad) {
    struct Case {
        SDL_Scancode host;
        int code;
    } cases[] = {
        {SDL_SCANCODE_HOME, 102},     {SDL_SCANCODE_UP, 103},       {SDL_SCANCODE_PAGEUP, 104},
        {SDL_SCANCODE_LEFT, 105},     {SDL_SCANCODE_RIGHT, 106},    {SDL_SCANCODE_END, 107},
        {SDL_SCANCODE_DOWN, 108},     {SDL_SCANCODE_PAGEDOWN, 109}, {SDL_SCANCODE_INSERT, 110},
        {SDL_SCANCODE_DELETE, 111},   {SDL_SCANCODE_F12, 120},      {SDL_SCANCODE_F1, 127},
        {SDL_SCANCODE_KP_PLUS, 128},  {SDL_SCANCODE_KP_1, 131},     {SDL_SCANCODE_KP_9, 139},
        {SDL_SCANCODE_KP_0, 140},     {SDL_SCANCODE_KP_PERIOD, 147}, {SDL_SCANCODE_F2, 150},
        {SDL_SCANCODE_F3, 151},       {SDL_SCANCODE_F4, 152},       {SDL_SCANCODE_F5, 153},
        {SDL_SCANCODE_F6, 154},       {SDL_SCANCODE_F7, 155},       {SDL_SCANCODE_F8, 156},
        {SDL_SCANCODE_F9, 157},       {SDL_SCANCODE_KP_ENTER, 180}, {SDL_SCANCODE_KP_MINUS, 181},
        {SDL_SCANCODE_F11, 184},      {SDL_SCANCODE_KP_MULTIPLY, 189},
        // PC keys keep their own codes.
        {SDL_SCANCODE_A, 0},          {SDL_SCANCODE_RETURN, 0},     {SDL_SCANCODE_ESCAPE, 0},
        {SDL_SCANCODE_F10, 0},        {SDL_SCANCODE_LSHIFT, 0},     {SDL_SCANCODE_KP_DIVIDE, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostPanelKeyCode(c.host), c.code) << SDL_GetScancodeName(c.host);
        // A code of 0 means the key has no recorder code, so its word must equal the plain scan
        // word. F12 gives 120, while F10 falls back to HostScanWordHigh.
        const uint16_t expected = c.code ? static_cast<uint16_t>(c.code)
                                         : HostScanWordHigh(c.host, false, false);
        EXPECT_EQ(HostKeyWordHigh(c.host, false, false), expected) << SDL_GetScancodeName(c.host);
    }
    // Values just outside SDL's scancode range, on either side, must give 0 instead of indexing
    // past a table.
    EXPECT_EQ(HostPanelKeyCode(-1), 0);
    EXPECT_EQ(HostPanelKeyCode(SDL_NUM_SCANCODES), 0);
}

TEST(RecorderKeys, CarryTheKeyStateBitsOfTheKeyWord) {
    // The low bits hold the code, 120 being 0x78. A repeat adds 0x4000, and a release adds 0xC000.
    EXPECT_EQ(HostKeyWordHigh(SDL_SCANCODE_F12, false, false), 0x0078);
    EXPECT_EQ(HostKeyWordHigh(SDL_SCANCODE_F12, false, true), 0x4078);
    EXPECT_EQ(HostKeyWordHigh(SDL_SCANCODE_F12, true, false), 0xC078);
    // A key without a recorder code gets the same state bits on its scan code, 0x1E.
    EXPECT_EQ(HostKeyWordHigh(SDL_SCANCODE_A, true, false), 0xC01E);
}

TEST(RecorderKeys, ThePlaybackSpeedsAndFrameStepsStandOnTheShiftedKeypad) {
    struct Case {
        SDL_Scancode host;
        int code;
    } cases[] = {
        {SDL_SCANCODE_KP_0, 163}, {SDL_SCANCODE_KP_1, 164}, {SDL_SCANCODE_KP_2, 166},
        {SDL_SCANCODE_KP_3, 168}, {SDL_SCANCODE_KP_4, 169}, {SDL_SCANCODE_KP_5, 171},
        {SDL_SCANCODE_KP_6, 173}, {SDL_SCANCODE_KP_7, 175}, {SDL_SCANCODE_KP_8, 177},
        {SDL_SCANCODE_KP_9, 162}, {SDL_SCANCODE_KP_PLUS, 178}, {SDL_SCANCODE_KP_MINUS, 179},
        {SDL_SCANCODE_A, 0},      {SDL_SCANCODE_F1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostShiftedPanelKeyCode(c.host), c.code) << SDL_GetScancodeName(c.host);
        const uint16_t down = HostKeyWordHigh(c.host, false, false, true);
        // A second press without Shift takes a fresh code even though no release came between.
        // Keys without a shifted code must give the same word both times.
        const uint16_t unshifted = HostKeyWordHigh(c.host, false, false, false);
        if (c.code) EXPECT_EQ(down, c.code) << SDL_GetScancodeName(c.host);
        else EXPECT_EQ(down, unshifted) << SDL_GetScancodeName(c.host);
        // Lets the key go, so that no remembered press is carried into a later case or test.
        HostKeyWordHigh(c.host, true, false, false);
    }
    EXPECT_EQ(HostShiftedPanelKeyCode(-1), 0);
    EXPECT_EQ(HostShiftedPanelKeyCode(SDL_NUM_SCANCODES), 0);
}

// Shift let go before the key: the key still comes up as the key that went
// down, so the input engine never keeps a key pressed.
TEST(RecorderKeys, AShiftedKeyComesUpWithTheCodeItWentDownWith) {
    EXPECT_EQ(HostKeyWordHigh(SDL_SCANCODE_KP_1, false, false, true), 164);
    // The repeat and the release have Shift up, yet both keep 164 from the press.
    EXPECT_EQ(HostKeyWordHigh(SDL_SCANCODE_KP_1, false, true, false), 0x4000 | 164);
    EXPECT_EQ(HostKeyWordHigh(SDL_SCANCODE_KP_1, true, false, false), 0xC000 | 164);
    EXPECT_EQ(HostKeyWordHigh(SDL_SCANCODE_KP_1, false, false, false), 131);
    // The reverse case: pressed plain as 131, the key is released as 131 although Shift is now
    // down.
    EXPECT_EQ(HostKeyWordHigh(SDL_SCANCODE_KP_1, true, false, true), 0xC000 | 131);
}

TEST(RecorderKeys, NoTwoKeysShareACodeAndNoneTakesAPcCode) {
    std::set<int> panel;
    std::set<int> pc;
    // Starts at 1 because scancode 0 is SDL_SCANCODE_UNKNOWN.
    for (int key = 1; key < SDL_NUM_SCANCODES; ++key) {
        if (int code = HostPanelKeyCode(key)) {
            EXPECT_TRUE(panel.insert(code).second) << "code " << code << " twice";
        } else if (uint16_t high = HostScanWordHigh(key, false, false)) {
            // The mask drops the extended bit, so 0x011D goes in as 0x1D. Repeats among PC codes
            // are accepted, so the insert's result is not checked.
            pc.insert(high & 0xFF);  // the window system reads bits 16..23 only
        }
    }
    // Uses the same set as the plain codes, so a shifted code may not repeat one of those either:
    // keypad 1 adds 164 beside its 131.
    for (int key = 1; key < SDL_NUM_SCANCODES; ++key)
        if (int code = HostShiftedPanelKeyCode(key)) EXPECT_TRUE(panel.insert(code).second) << "code " << code << " twice";
    for (int code : panel) EXPECT_EQ(pc.count(code), 0u) << code;
}

}  // namespace
