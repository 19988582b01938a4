// The live view's placeholder picture: where the recorder's engine would
// draw the camera video, the live-view window shows this picture, written by
// tools/gen_live_picture as "video.jpg" into the program's working folder.
#pragma once

#include "icon_files.h"

namespace iconart {

// A calm picture of a whole output (w x h): a dark gradient with a camera
// and the words "LIVE VIDEO" in its middle, every pixel covered.
Picture LiveViewPlaceholder(int w, int h);

}  // namespace iconart
