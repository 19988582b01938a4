// Every layout record the camera screens look up is in both configuration
// files and every language.
#include "screen_harness.h"

namespace {

// Gathers pairs of section and key and checks them in one call at the end. The list is kept by
// hand: when a picture screen starts to look up another text, its pair has to be added here to be
// covered.
TEST(CameraLayout, EveryKeyThePictureScreensLookUpExists) {
    std::vector<LayoutLookup> lookups;
    for (const char* key :
         {"osdset",     "advanceset", "channelsel",  "channelname", "displayname", "displaydate", "displayweek",
          "datetype",   "hourtype",   "osdattrib",   "channelpos",  "osdcopy",     "set",         "copy",
          "record",     "samechan",   "osdype0",     "osdype1",     "osdype2",     "osdype3",     "osdype4",
          "osdype5",    "hour_type0", "hour_type1",  "osdattrib1",  "osdattrib2",  "osdattrib3",  "osdattrib4",
          "videoturn",  "shelter",    "shelteralarm", "movealarm",  "lossalarm",   "locationset", "handletype"})
        lookups.push_back({"pictureset", key});
    // Here videoturn is a section, while above it is a key of pictureset; a lookup is the pair, so
    // both entries are needed.
    for (const char* key : {"brightness", "contrast", "saturation", "chroma", "default", "ok", "exit"})
        lookups.push_back({"videoturn", key});
    // The sensitivity names come in two sets, seven levels for motion and three for the mask
    // alarm, and each is a lookup of its own.
    for (const char* key : {"sensity", "ok", "cancel", "sensity_motion_highest", "sensity_motion_higher",
                            "sensity_motion_middle", "sensity_motion_low", "sensity_motion_lower",
                            "sensity_motion_lowest", "sensity_motion_off", "sensity_maskalarm_high",
                            "sensity_maskalarm_middle", "sensity_maskalarm_low"})
        lookups.push_back({"sensityset", key});
    for (const char* key : {"ok", "cancel", "apply"}) lookups.push_back({"commons", key});
    // Single texts the picture screens take from sections that mainly belong to other screens.
    // Renaming a key there would affect these screens too, which is why they are listed here.
    lookups.push_back({"manualrecord", "hint"});
    lookups.push_back({"manualrecord", "channo_static"});
    lookups.push_back({"manualrecord", "all_static"});
    lookups.push_back({"searchrecord", "ipcamera"});
    lookups.push_back({"recordset", "ipcamerahint"});
    lookups.push_back({"recordset", "setparamerror"});
    lookups.push_back({"useroperation", "name_hint"});
    ExpectLayoutLookups(lookups);
}

// The choices of modes, dwell times and switch times are written out one by one, not built from
// numbers, because their values have gaps: the modes go 1, 4, 6, 8, 9, 16 and the dwell times jump
// from 20 to 60.
TEST(CameraLayout, EveryKeyTheOutputSettingsAndTheSequenceLookUpExists) {
    std::vector<LayoutLookup> lookups;
    for (const char* key :
         {"outchannel",     "previewmode",    "turntime",      "channelseq",    "audiopreview",  "alarmout",
          "delay",          "channelno",      "output_auxoutput", "output_mainout", "output_viceout", "output_vga",
          "mode_screen1",   "mode_screen4",   "mode_screen6",  "mode_screen8",  "mode_screen9",  "mode_screen16",
          "dwelltime_no",   "dwelltime_5",    "dwelltime_10",  "dwelltime_20",  "dwelltime_60",  "dwelltime_120",
          "dwelltime_300",  "switchtime_1",   "switchtime_2",  "switchtime_3",  "switchtime_4",  "switchtime_5",
          "switchtime_6",   "switchtime_7",   "switchtime_8",  "switchtime_9",  "switchtime_10"})
        lookups.push_back({"previewset", key});
    // These three are listed again although the picture test has them, so each test covers its
    // screens completely and can fail or be run alone.
    for (const char* key : {"ok", "cancel", "apply"}) lookups.push_back({"commons", key});
    lookups.push_back({"pictureset", "set"});
    lookups.push_back({"diskmanager", "hint"});
    lookups.push_back({"recordset", "setparamerror"});
    ExpectLayoutLookups(lookups);
}

// Covers the camera list and the IP camera screens together, since most of their texts share the
// ipcameraset section. Keys must match the configuration files letter for letter, so they are
// listed exactly as the files spell them.
TEST(CameraLayout, EveryKeyTheCameraListAndTheIpCameraScreensLookUpExists) {
    std::vector<LayoutLookup> lookups;
    for (const char* key :
         {"ipchannel", "ipaddr", "manageport", "channelport", "title_factory", "title_username", "password",
          "refresh", "ipc_selvantor", "ipc_axis", "ipc_bosch", "ipc_panasonic", "ipc_sanyo", "ipc_sony", "channum",
          "devtype", "factory", "ipchannel_menu", "macaddr_menu", "ipaddr_menu", "maskaddr_menu", "manageport_menu",
          "password_menu", "ok_menu", "cancel_menu", "sucess_menu", "passwdfail_menu", "netfail_menu",
          "notsupport_menu", "fail_menu", "sethint", "ipcadd_conflict", "beadded_hint", "noipc_hint", "channelno",
          "channelname", "ipport", "connect", "local", "ipconnect", "ipdisconnect", "status_connect",
          "status_disconnect", "cameradisable_hint", "deletehint", "analog_status", "delete", "setipchannel",
          "addurl", "editurl", "camerastatus_static"})
        lookups.push_back({"ipcameraset", key});
    for (const char* key : {"state_static", "setgroup_default"}) lookups.push_back({"setgroup", key});
    // The words ok and cancel are looked up in formatdisk as well as in commons; finding them in
    // one section says nothing about the other.
    for (const char* key : {"ok", "cancel", "hint"}) lookups.push_back({"formatdisk", key});
    for (const char* key : {"ok", "cancel", "cancel_ok"}) lookups.push_back({"commons", key});
    // The key sequence is needed in both userset and systeminform, so neither of these two entries
    // is a duplicate.
    lookups.push_back({"userset", "sequence"});
    lookups.push_back({"systeminform", "sequence"});
    lookups.push_back({"systeminform", "mainversion"});
    lookups.push_back({"pictureset", "camerasource"});
    lookups.push_back({"diskmanager", "hint"});
    lookups.push_back({"netset", "hint"});
    lookups.push_back({"alarmset", "itemselect"});
    lookups.push_back({"useroperation", "validwanted"});
    // The check comes after the last entry, since pairs added later would not be in the list it
    // receives.
    ExpectLayoutLookups(lookups);
}

}  // namespace
