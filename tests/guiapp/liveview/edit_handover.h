// The picture settings hand the live view's editors a record and the channel
// their pages show: the editors read the channel from the pages.
#pragma once

#include "gui_state.h"
#include "picture_set_state.h"

inline void HandOverEdit(int channel, void* record) {
    SetPicEditTarget(channel, record);
    SetPictureSetChannel(channel);
    SetAreaSetupChannel(channel);
}
