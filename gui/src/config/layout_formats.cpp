// Captions that screens pass to printf as formats. A caption comes from a
// file that translators edit, so each one used as a format is listed here
// with the conversions its caller passes and checked whenever captions are
// loaded; a caption that does not match is never used as a format (its
// caller shows it as plain text), so a stray "%s" cannot read an argument
// that was never passed. Written on the GUI thread with the layout tables;
// no lock.
#include <cstdio>
#include <cstring>
#include <vector>

#include "config/layout_internal.h"
#include "process_end.h"

namespace {

// Screens add their format captions here, with one letter per argument they
// pass ('i' int, 's' string, 'f' double).
constexpr layout::CaptionFormat kBuiltInFormats[] = {
    {"displayset", "resolution_restore", "i"},  // seconds left before the old resolution returns
    {"preview", "errorip", "iii"},              // a numeric field's value out of its range: value, minimum, maximum
    {"netset", "errormulticastip", "iii"},      // the multicast address's first number, minimum, maximum
    {"netset", "email_test_failed", "i"},       // the engine's answer to the test mail
    // The application's hints (gui/guiapp/core/hint_formats.cpp).
    {"useroperation", "name_hint", "s"},        // the name of the field
    {"useroperation", "validwanted", "s"},      // the name of the field
    {"preview", "exceed_range_hint", "sss"},    // the field, its minimum and maximum
    {"searchrecord", "recordoverload", "ss"},   // the number of records found, twice
    {"searchlog", "logoverload", "ss"},         // the number of log entries found, twice
    {"playback", "nosourcehint", "i"},          // the channel without a source
    {"playback", "nosourcehint2", "i"},         // the channel (0)
    {"ipcameraset", "nosourcehint", "s"},       // the camera
    // The live-view keys (gui/guiapp/liveview/preview_keys.cpp).
    {"preview", "channelhint", "s"},            // the name of the disabled channel
    // Playback (gui/guiapp/playback/): its errors, questions and notices.
    {"playback", "playback_error_skip", "s"},    // the channel without a record at that time
    {"playback", "playback_error_exceed", "i"},  // the engine's limit
    {"playback", "playback_error_noright", "s"}, // the refused channels' names
    {"playback", "maxchan_backplay", "i"},       // the channel limit of backward play
    {"playback", "saveclip", "i"},               // the clips cut
    {"playback", "permissionhint", "iss"},       // clips cut, refused and permitted channels
    {"playback", "maxclip", "i"},                // the most clips at once
    {"playback", "chan_none", "i"},              // a channel key's channel the device lacks
    {"playback", "chan_notplayed", "i"},         // a channel key's channel the playback does not play
    // The event search progress: the events found, twice.
    {"searchevent", "eventoverload", "ii"},
    // A log entry's compression parameters (gui/guiapp/record/compress_param_text.cpp):
    // stream type, resolution, bit rate, quality and frame rate.
    {"searchlog", "log_compressionpara", "sssss"},
    {"searchlog", "log_compressionpara_local", "sssss"},
    // The PTZ menu's cruise page: the route, from 1.
    {"ptzmenu", "clearhint2", "i"},
    {"ptzmenu", "stopcruisehint", "i"},
    // The record search's limits (gui/guiapp/search/record_search_state.cpp).
    {"searchrecord", "searchrec_exceed_play", "ii"},    // the files that can be played, the files found
    {"searchrecord", "searchrec_detail_maxchan", "i"},  // the most channels of the one-day bar
    // The channel chooser of the rights (gui/guiapp/system/right_set_dialog.cpp):
    // the right it chooses channels for.
    {"rightset", "chantitle", "s"},
};

std::span<const layout::CaptionFormat> g_table = kBuiltInFormats;
std::vector<char>& g_checked = NeverDestroyed<std::vector<char>>();  // per row: the caption passed its check

// The letter of one conversion at text[at] (just after its '%'), with at
// moved past it; 0 for a conversion no caption may carry.
char ConversionClass(std::string_view text, size_t& at) {
    while (at < text.size() && std::strchr("-+ #0'", text[at]) != nullptr) ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    }
    if (at >= text.size()) return 0;
    const char c = text[at++];
    if (std::strchr("diouxXc", c) != nullptr) return 'i';
    if (c == 's') return 's';
    if (std::strchr("eEfFgGaA", c) != nullptr) return 'f';
    return 0;  // length modifiers, '*', '$', %n, %p and the rest
}

const CtrlInfo* FindRecord(const char* window, const char* control) {
    const layout::Database& db = layout::Db();
    const int w = layout::FindWindow(window);
    if (w < 0) return nullptr;
    const int first = db.ctrlFirst[w];
    for (int r = 0; r < db.winInfos[w].controlnumber; ++r) {
        const CtrlInfo& rec = db.ctrlInfos[first + r];
        if (std::strcmp(rec.name, control) == 0) return &rec;
    }
    return nullptr;
}

}  // namespace

namespace layout {

bool CaptionMatchesFormat(std::string_view caption, std::string_view conversions) {
    std::string found;
    for (size_t at = 0; at < caption.size(); ++at) {
        if (caption[at] != '%') continue;
        ++at;
        if (at < caption.size() && caption[at] == '%') continue;
        const char kind = ConversionClass(caption, at);
        if (kind == 0) return false;
        found += kind;
        --at;  // the loop steps past the conversion
    }
    return found == conversions;
}

void CheckCaptionFormats() {
    g_checked.assign(g_table.size(), 0);
    for (size_t i = 0; i < g_table.size(); ++i) {
        const CaptionFormat& row = g_table[i];
        const CtrlInfo* rec = FindRecord(row.window, row.control);
        if (rec == nullptr || rec->caption == nullptr) continue;  // its lookup reports it
        g_checked[i] = CaptionMatchesFormat(rec->caption, row.conversions) ? 1 : 0;
        if (!g_checked[i])
            std::fprintf(stderr,
                         "Caption \"%s\" of \"%s\" in window \"%s\" does not take the arguments "
                         "\"%s\": shown as plain text!\n",
                         rec->caption, row.control, row.window, row.conversions);
    }
}

void ClearCaptionFormats() { g_checked.clear(); }

void SetCaptionFormatTable(std::span<const CaptionFormat> table) {
    g_table = table.empty() ? std::span<const CaptionFormat>(kBuiltInFormats) : table;
    g_checked.clear();
}

}  // namespace layout

const char* GetCtrlFormat(const char* window, const char* control) {
    if (window == nullptr || control == nullptr) return nullptr;
    for (size_t i = 0; i < g_table.size() && i < g_checked.size(); ++i) {
        const layout::CaptionFormat& row = g_table[i];
        if (!g_checked[i] || std::strcmp(row.window, window) != 0 ||
            std::strcmp(row.control, control) != 0)
            continue;
        const CtrlInfo* rec = FindRecord(window, control);
        return rec != nullptr ? rec->caption : nullptr;
    }
    return nullptr;
}
