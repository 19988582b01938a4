// The scan codes the control tests press (the host key table's): one set
// for every fixture and test of this folder.
#pragma once

enum : int {
    K_ESC = 1,
    K_BACKSPACE = 14,
    K_ENTER = 28,
    K_A = 30,
    K_HOME = 102,
    K_UP = 103,
    K_PGUP = 104,
    K_LEFT = 105,
    K_RIGHT = 106,
    K_END = 107,
    K_DOWN = 108,
    K_PGDN = 109,
    K_INSERT = 110,
    K_DELETE = 111,
    K_PANEL = 180,
};
