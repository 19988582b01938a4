// The OSD position editor's two boxes (0 the channel name, 1 the date and
// time): the text each will show on the video, and the box's size on the
// output. The recorder draws OSD text in cells of 16 x 32 reference pixels,
// one cell a byte (a double-byte character takes two), so a box is as many
// cells wide as its text has bytes; never narrower than the text drawn in
// the interface's own font (the box carries it as its label), never wider
// or higher than the output. The date box is as wide as its widest day:
// the week's names differ in length.
//
// Built when the editor loads; the live-view paint and the arrows read it.
// GUI thread only.
#pragma once

#include "common.h"
#include "picture_set_state.h"

inline constexpr int OSD_BOX_TEXT_LEN = 64;

// The two texts and sizes for a look (a channel's name and formats), with
// the device's date and time of now; channel names the box when the look's
// name is empty.
void BuildOsdBoxes(const OsdBoxLook& look, int channel);
// The text box shows ("" for another box).
const char* GetOsdBoxText(int box);
// The size of box on the current output; 0 for another box.
int GetOsdBoxSize(int box, int* width, int* height);
// The date-time text of a look's formats for one moment: the date in format
// 0..5 (YYYY-MM-DD, MM-DD-YYYY, DD-MM-YYYY, then the same with "/"), the
// time in 24 or 12 hours, and the day's name when the week is shown.
void FormatOsdTimeText(const OsdBoxLook& look, const SystemTimeRecord& time, char (&out)[OSD_BOX_TEXT_LEN]);
