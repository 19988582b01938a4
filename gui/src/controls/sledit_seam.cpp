// Seam: the modal message box that the range check of numeric edits opens.
// The message boxes are a module of their own that is not built yet; this
// stand-in goes when it lands. It shows nothing and answers as if OK had
// been chosen, so the edit's replacement of the value and its focus handling
// run as they will with the real box.
#include "controls/sledit_internal.h"

int MessageBox(HWND, const char*, const char*, DWORD) { return 1; }
