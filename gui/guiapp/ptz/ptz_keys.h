// What the PTZ panel asks of the key handler's values (ptz_keys.cpp). The
// values of a key's own output are the current output's; a panel's timers
// and its closing name the panel's output.
#pragma once

// Clears the channel's auto-pan state without telling the engine.
void ClearPtzAuto(int ch);
// Reads the speed box of the panel unless a direction key is held.
void RereadPtzSpeed();
// Reads the panel's speed box, held key or not (every panel command does).
void ReadPtzSpeedBox();
// The speed the direction operations get.
int GetPtzSpeed();
// Ends a running preset entry without moving.
void CancelPtzPresetEntry();
// Doubled-digit panel: a key outside the digits ends the entry on the
// number keyed so far.
void FinishPtzPresetEntry(int ch);
// Timer 9473 of the output's panel: the doubled-digit panel's entry ends by
// time ("0" alone is 10), for the output's PTZ channel.
void RunPtzPresetTimeout(int output);
// Timer 9474 of the output's panel: a jog step ends.
void RunPtzJogTimeout(int output);
// The output's moving flag, cleared.
int TakePtzMovingFlag(int output);
void ResetPtzKeys();
