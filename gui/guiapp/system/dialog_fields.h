// The text fields of the account dialogs: read into a zeroed buffer, emptied
// after a refusal, and focused for the user to mend. A missing field reads
// as "" and is otherwise left alone. GUI thread only.
#pragma once

#include "common.h"

// The field's text into out (size bytes, zeroed first; at most size - 1
// characters).
void ReadFieldText(HWND dialog, int id, char* out, int size);
void EmptyField(HWND dialog, int id);
void FocusField(HWND dialog, int id);
