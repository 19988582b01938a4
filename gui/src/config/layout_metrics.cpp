// The layout constants and the soft-keyboard key boxes of the layout
// database: [global_defines] and the [chskb_metrics] / [nuskb_metrics] key
// boxes of both outputs. Written by InitWinInfo on the thread that starts the
// window system, read afterwards without a lock.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/layout_internal.h"

SkbKeyPos g_chSkb_Pos[SKB_MAX_KEYS];
SkbKeyPos g_cvbs_chSkb_Pos[SKB_MAX_KEYS];
SkbKeyPos g_nuSkb_Pos[SKB_MAX_KEYS];
SkbKeyPos g_cvbs_nuSkb_Pos[SKB_MAX_KEYS];
int g_chSkb_num = 0;
int g_chSkb_charh = 0;
int g_cvbs_chSkb_charh = 0;
int g_nuSkb_num = 0;
int g_nuSkb_charh = 0;
int g_cvbs_nuSkb_charh = 0;

namespace {

constexpr int kChSkbKeys = 42;
constexpr int kNuSkbKeys = 15;

constexpr const char* kChSkbNames[kChSkbKeys] = {
    "char_escape", "char_1", "char_2", "char_3", "char_4", "char_5", "char_6",
    "char_7",      "char_8", "char_9", "char_0", "char_q", "char_w", "char_e",
    "char_r",      "char_t", "char_y", "char_u", "char_i", "char_o", "char_p",
    "char_punc",   "char_a", "char_s", "char_d", "char_f", "char_g", "char_h",
    "char_j",      "char_k", "char_l", "char_caps", "char_z", "char_x", "char_c",
    "char_v",      "char_b", "char_n", "char_m", "char_remove", "char_space", "char_enter",
};

constexpr const char* kNuSkbNames[kNuSkbKeys] = {
    "char_1", "char_2", "char_3", "char_4",     "char_5",     "char_6",     "char_7",    "char_8",
    "char_9", "char_escape", "char_0", "char_comma", "char_remove", "char_space", "char_enter",
};

constexpr const char* kGlobalDefineNames[layout::kGlobalDefineKeys] = {
    "cv_edit_len",
    "cv_checkbox_len",
    "cv_checkbox_height",
    "cv_allline_yinterval",
    "cv_manualrecord_xinterval",
    "cv_manualrecord_yinterval",
    "cv_manualrecord_allandfirst",
    "cv_recordset_timeyinterval",
    "cv_recordset_timelen",
    "cv_recordset_typelen",
    "cv_recordset_typepos",
    "cv_recordset_paramlen",
    "cv_recordset_parampos",
    "cv_recordset_typestatic",
    "cv_recordset_paramstatic",
    "cv_diskmanager_checkbox",
    "cv_diskmanager_checkboxy",
    "cv_diskmanager_checkboxnexty",
    "cv_backupset_year",
    "cv_backupset_month",
    "cv_backupset_day",
    "cv_backupset_interval",
    "cv_playback_controlbutton",
    "cv_playback_trackbarlen",
    "cv_playback_sound",
    "cv_select_width",
    "cv_ptzcontrol_interval",
    "cv_ptzcontrol_lightx",
    "cv_onoff_height",
    "cv_manualrecord_ytxinterval",
};

int g_globalDefines[LAYOUT_GLOBAL_DEFINES];

using IntReader = int (*)(const char* section, const char* key, int* value);

// Reads into *out only what reads whole, so a key that is missing or out of
// range leaves the field as it was.
bool ReadInt(IntReader read, const char* section, const char* key, int* out) {
    int v = 0;
    if (read(section, key, &v) != ETC_OK) return false;
    *out = v;
    return true;
}

// The key boxes are some 350 lookups in two sections: with a loaded copy the
// section is found once and its keys looked up in it, which answers as a
// lookup by section and key would (a missing section fails every key).
class SectionReader {
public:
    SectionReader(const layout::Source& src, const char* section)
        : src_(src), section_(section),
          sec_(src.loaded != nullptr ? FindSectionInEtc(src.loaded, section, FALSE) : nullptr) {}

    bool Read(const char* key, int* out) const {
        int v = 0;
        const int rc = src_.loaded != nullptr ? GetIntValueFromEtcSec(sec_, key, &v)
                                              : GetIntValueFromEtcFile(src_.path, section_, key, &v);
        if (rc != ETC_OK) return false;
        *out = v;
        return true;
    }

private:
    layout::Source src_;
    const char* section_;
    EtcSection* sec_;
};

// name followed by suffix in out (room for kKeyNameLen bytes); the names
// are this file's own, all far shorter.
constexpr size_t kKeyNameLen = 48;
void JoinKeyName(const char* name, const char* suffix, char (&out)[kKeyNameLen]) {
    const size_t n = std::min(std::strlen(name), kKeyNameLen - 3);
    std::memcpy(out, name, n);
    std::memcpy(out + n, suffix, 3);  // two letters and the terminator
}

// x, y and w of every key in table order; errorLine names the key line that
// could not be read.
void ReadKeyBoxes(const layout::Source& src, const char* section, const char* const* names, int count,
                  SkbKeyPos* boxes, const char* errorLine) {
    static constexpr const char* kSuffixes[] = {"_x", "_y", "_w"};
    const SectionReader reader(src, section);
    for (int k = 0; k < count; ++k) {
        int32_t* fields[] = {&boxes[k].x, &boxes[k].y, &boxes[k].w};
        for (int f = 0; f < 3; ++f) {
            char key[kKeyNameLen];
            JoinKeyName(names[k], kSuffixes[f], key);
            if (!reader.Read(key, fields[f])) std::fprintf(stderr, errorLine, key);
        }
    }
}

layout::Source MainSource() { return {hGuiEtc, ETCFILEPATH}; }
layout::Source CvbsSource() { return {hCvbsGuiEtc, CVBSETCFILEPATH}; }

void ClearBoxes(SkbKeyPos* boxes) {
    for (int k = 0; k < SKB_MAX_KEYS; ++k) boxes[k] = {-1, -1, -1};
}

}  // namespace

namespace layout {

void LoadSkbMetrics() {
    ReadInt(GetGuiEtcIntValue, "chskb_metrics", "char_number", &g_chSkb_num);
    ReadInt(GetGuiEtcIntValue, "chskb_metrics", "char_h", &g_chSkb_charh);
    ClearBoxes(g_chSkb_Pos);
    if (g_chSkb_num == kChSkbKeys)
        ReadKeyBoxes(MainSource(), "chskb_metrics", kChSkbNames, kChSkbKeys, g_chSkb_Pos,
                     "Get chskb char \"%s\" 's position is error!\n");
    else
        std::fprintf(stderr, "Error number of chskb chars!\n");

    // The second output's boxes follow the main output's key count.
    ReadInt(GetCvbsGuiEtcIntValue, "chskb_metrics", "char_h", &g_cvbs_chSkb_charh);
    ClearBoxes(g_cvbs_chSkb_Pos);
    if (g_chSkb_num == kChSkbKeys)
        ReadKeyBoxes(CvbsSource(), "chskb_metrics", kChSkbNames, kChSkbKeys,
                     g_cvbs_chSkb_Pos, "Get CVBS chskb char \"%s\" 's position is error!\n");
    else
        std::fprintf(stderr, "Error number of chskb chars!\n");

    ReadInt(GetGuiEtcIntValue, "nuskb_metrics", "char_number", &g_nuSkb_num);
    ReadInt(GetGuiEtcIntValue, "nuskb_metrics", "char_h", &g_nuSkb_charh);
    ClearBoxes(g_nuSkb_Pos);
    if (g_nuSkb_num == kNuSkbKeys)
        ReadKeyBoxes(MainSource(), "nuskb_metrics", kNuSkbNames, kNuSkbKeys, g_nuSkb_Pos,
                     "Get nuskb char \"%s\" 's position is error!\n");
    else
        std::fprintf(stderr, "Error number of nuskb chars!\n");

    ReadInt(GetCvbsGuiEtcIntValue, "nuskb_metrics", "char_h", &g_cvbs_nuSkb_charh);
    ClearBoxes(g_cvbs_nuSkb_Pos);
    if (g_nuSkb_num == kNuSkbKeys)
        ReadKeyBoxes(CvbsSource(), "nuskb_metrics", kNuSkbNames, kNuSkbKeys,
                     g_cvbs_nuSkb_Pos, "Get CVBS nuskb char \"%s\" 's position is error!\n");
}

void LoadGlobalDefines() {
    const SectionReader reader(MainSource(), "global_defines");
    for (int i = 0; i < kGlobalDefineKeys; ++i) {
        if (!reader.Read(kGlobalDefineNames[i], &g_globalDefines[i])) {
            std::fprintf(stderr, "Load global defines \"%s\" failed! Set it to be 0!\n",
                         kGlobalDefineNames[i]);
            g_globalDefines[i] = 0;
        }
    }
}

}  // namespace layout

int GetGlobalDefine(int index) {
    if (index < 0 || index >= LAYOUT_GLOBAL_DEFINES) {
        std::fprintf(stderr, "Error index of global value defines!\n");
        return 0;
    }
    return g_globalDefines[index];
}
