// What the PTZ panel asks of the key handler's values (ptz_keys.cpp).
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
// Timer 9473: the doubled-digit panel's entry ends by time ("0" alone is 10).
void RunPtzPresetTimeout(int ch);
// Timer 9474: a jog step ends.
void RunPtzJogTimeout(int ch);
// The moving flag, cleared.
int TakePtzMovingFlag();
void ResetPtzKeys();
