// The hints whose text is a layout caption used as a printf format (see
// hints.h). A format caption is only used as one when the load found exactly
// the conversions passed here (GetCtrlFormat; the rows are listed in the
// window system's caption-format table); any other caption is shown as it
// stands. Every text is cut on a whole character at its limit.
#include <cstdio>

#include "config.h"
#include "gui_state.h"
#include "hints.h"
#include "caption_format.h"
#include "hints_internal.h"
#include "text_helpers.h"
#include "window.h"

namespace {

// The caption of (section, key) as an argument, "" when it is missing.
const char* CaptionArg(const char* section, const char* key) {
    const char* caption = hints::LookUp(section, key);
    return caption ? caption : "";
}

int ShowOverload(HWND parent, const char* section, const char* key, int64_t count) {
    char number[SIZE_TEXT_LEN];
    FormatSizeText(number, count, "");
    char text[128];
    if (FormatLayoutCaption(text, sizeof text, section, key, number, number)) ShowHintText(parent, text);
    return 0;
}

}  // namespace

int ShowNameHint(HWND parent, const char* section, const char* key) {
    char name[64];
    CopyTextCut(name, sizeof name, CaptionArg(section, key));
    char text[256];
    if (FormatLayoutCaption(text, sizeof text, "useroperation", "name_hint", name)) ShowHintText(parent, text);
    return 0;
}

int ShowValidWantedHint(HWND parent, const char* section, const char* key) {
    char text[128];
    if (FormatLayoutCaption(text, sizeof text, "useroperation", "validwanted", CaptionArg(section, key)))
        ShowHintText(parent, text);
    return 0;
}

int ShowRangeHint(HWND parent, const char* section, const char* key, const char* minText,
                  const char* maxText) {
    char text[128];
    if (FormatLayoutCaption(text, sizeof text, "preview", "exceed_range_hint", CaptionArg(section, key),
                      minText ? minText : "", maxText ? maxText : ""))
        ShowHintText(parent, text);
    return 0;
}

int ShowIntRangeHint(HWND parent, const char* section, const char* key, int min, int max) {
    if (max < min) return -1;
    char minText[64], maxText[64];
    std::snprintf(minText, sizeof minText, "%d", min);
    std::snprintf(maxText, sizeof maxText, "%d", max);
    ShowRangeHint(parent, section, key, minText, maxText);
    return 0;
}

int ShowValueRangeHint(HWND parent, int value, int min, int max) {
    char text[128];
    if (FormatLayoutCaption(text, sizeof text, "preview", "errorip", value, min, max)) ShowHintText(parent, text);
    return 0;
}

int ShowRecordOverloadHint(HWND parent, int64_t count) {
    return ShowOverload(parent, "searchrecord", "recordoverload", count);
}

int ShowLogOverloadHint(HWND parent, int64_t count) {
    return ShowOverload(parent, "searchlog", "logoverload", count);
}

LRESULT ShowNoSourceHint(HWND parent, int channel) {
    const char* key = channel == 0 ? "nosourcehint2" : "nosourcehint";
    if (!FormatLayoutCaption(HintCaptionBuffer, sizeof HintCaptionBuffer, "playback", key, channel)) return 0;
    return hints::ShowUnderPlaybackRule(parent, HintCaptionBuffer, hints::LookUp("searchlog", "attention"),
                                        MB_OK);
}

int ShowIpcNoSourceHint(HWND parent, const char* name) {
    char text[256];
    if (!FormatLayoutCaption(text, sizeof text, "ipcameraset", "nosourcehint", name ? name : "")) return 0;
    hints::FillCaption();
    MessageBox(parent, text, HintCaptionBuffer, MB_OK);
    return 0;
}
