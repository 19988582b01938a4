// The live view's sequence: while an output's sequence runs (its sequence
// state 1) and its stored layout record has a dwell time, the live-view
// window shows that output's next screen every dwell time, as the next
// screen key does: the next page of a multi-tile layout's row, round to the
// first, or the next camera of the single layout. Each output has a timer
// of its own on the live-view window (TIMER_SEQUENCE for the main output,
// TIMER_SEQUENCE + 1 for the second), set, reset or killed whenever its
// sequence state or its dwell time changes; a sequence that runs without a
// dwell time (the second output's Enter may start one) steps nothing.
//
// GUI thread only.
#pragma once

// The dwell time of a stored dwell code in the timers' 100 ms beats: 5, 10,
// 20, 60, 120 and 300 seconds for 1 to 6; 0 (no sequence) for 0 and any
// other code.
unsigned SequenceDwellBeats(int dwellCode);
// The id of an output's sequence timer; 0 for an output without one (the
// auxiliary output).
int GetSequenceTimerId(int output);
// The output's sequence timer made to match its sequence state and its
// stored dwell time: set (or its count started again) with the dwell time
// while the sequence runs with one, killed otherwise.
void SyncLiveSequence(int output);
// Starts (on) or stops the output's sequence, as Start / Stop Sequence and
// Enter do: the live-view menu's item, the output's state and its timer.
void SwitchLiveSequence(int output, bool on);
// Every output's sequence stopped and its timer killed, as at the
// program's start (the live-view window's creation).
void StopLiveSequences();
// A timer of the live-view window fired: a sequence timer shows its
// output's next screen (a timer whose sequence has stopped is killed);
// false for any other id.
bool OnSequenceTimer(int id);
