// Tab titles of the sheets (see sheet_tab_title.h).
#include "sheet_tab_title.h"

#include "text_helpers.h"

size_t FormatSheetTabTitle(const char* caption, char* out, size_t size) {
    return FormatTextCut(out, size, " %s ", caption ? caption : "");
}
