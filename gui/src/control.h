// Controls family: control classes and the controls themselves. Each kind
// has a header of its own; this one brings them all.
#pragma once

#include <cstddef>
#include <ctime>

#include "common.h"

#include "control_class.h"
#include "control_scrolled.h"
#include "control_list.h"
#include "control_button.h"
#include "control_edit.h"
#include "control_bar.h"
#include "control_propsheet.h"
#include "control_listview.h"
