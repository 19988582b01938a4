// Windows family: windows, messages, dialogs, menus, input and the start and
// stop of the window system. Each part has a header of its own; this one
// brings them all.
#pragma once

#include <pthread.h>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <ctime>

#include "common.h"
#include "gdi.h"

#include "window_records.h"
#include "window_input.h"
#include "window_messages.h"
#include "window_paint.h"
#include "window_desktop.h"
#include "window_geometry.h"
#include "window_menus.h"
#include "window_dialogs.h"
