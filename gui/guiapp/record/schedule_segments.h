// The eight time segments of one schedule day as the schedule dialogs show
// them: four spin boxes a segment (start hour, start minute, stop hour, stop
// minute) from id 5217 on. Shared by the record schedule and the alarm and
// linkage schedules. GUI thread only.
#pragma once

#include "common.h"
#include "gui_engine.h"

inline constexpr int IDC_SEGMENT_FIRST_SPIN = 5217;

// Reads count segments (at most 8) into out and checks them: 0, -3 when a
// segment that is not empty does not end after its start, -2 when two
// segments overlap (touching is not overlapping).
int ReadScheduleSegments(HWND dialog, ScheduleSegment* out, int count);
// The box of a check code: "settimeerr2" for -3, "settimeerr" for -2
// (section "recordset"), then the focus on the start hour of the segment
// refused; nothing for other codes.
void ShowScheduleSegmentError(HWND dialog, int code);
// The x at which a separator text between two boxes of a segment row (the
// ":" between hour and minute, the "--" between start and stop) stands
// centred in the gap from leftEnd (the left box's right edge) to rightStart
// (the right box's left edge), clear of both boxes' arrows.
int SegmentSeparatorX(const char* text, int leftEnd, int rightStart);
