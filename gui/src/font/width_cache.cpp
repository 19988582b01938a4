// The character-width caches of both outputs. Until the system fonts are
// built, there is nothing to measure: both builders succeed without work.
#include "text.h"

int InitTextBitmapBuffer() { return 1; }

int InitTTFFontWidth(int /*all*/) { return 1; }

void FreeTextBitmapBuffer() {}
