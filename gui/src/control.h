// Controls family: control classes and the controls themselves.
#pragma once

#include "common.h"

// The handle itself when it is a control (window type 18), else NULL.
HWND GetControlFromHandle(HWND hwnd);
