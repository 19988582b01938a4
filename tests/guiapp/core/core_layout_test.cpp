// Every caption the shared screen helpers look up is in both configuration
// files, in every language we offer.
#include "screen_harness.h"

namespace {

TEST(SharedHelperLayout, EveryLookupIsAnswered) {
    ExpectLayoutLookups({
        // The box caption and the general and formatted hints.
        {"searchlog", "attention"},
        {"searchlog", "logoverload"},
        {"useroperation", "name_hint"},
        {"useroperation", "validwanted"},
        {"preview", "exceed_range_hint"},
        {"searchrecord", "recordoverload"},
        {"playback", "nosourcehint"},
        {"playback", "nosourcehint2"},
        {"ipcameraset", "nosourcehint"},
        // The hints with a fixed text.
        {"displayset", "reboothint"},
        {"alarmset", "ipcreboot"},
        {"alarmset", "lay"},
        {"recordset", "ipcamerahint"},
        {"recordset", "setparamerror"},
        {"recordset", "settimeerr2"},
        {"startguide", "guideexit"},
        {"shutdown", "shutdownhint"},
        {"userset", "permission"},
        {"preview", "switchchannel"},
        {"playback", "720prechint"},
        {"ptzcontrol", "ptzerror"},
        {"playback", "previewpbfailed"},
        {"playback", "playbackfailed"},
        {"searchrecord", "nochan_hint"},
        {"playback", "norecordhint"},
        {"searchresult", "nodeviceerrorhint"},
        {"searchresult", "errinvalidarg"},
        {"manualrecord", "hddreadonly"},
        {"manualrecord", "hddempty"},
        {"diskmanager", "selectdisk"},
        {"mainmenu", "addipc_hint"},
        {"mainmenu", "noavailablechan"},
        {"preview", "output_switch"},
        // The channel grids.
        {"searchrecord", "all_static"},
        {"searchrecord", "state_static"},
        {"searchrecord", "channo_static"},
        {"searchrecord", "ipcamera"},
        {"searchrecord", "nvr_state_static"},
        {"searchrecord", "nvr_ipcamera"},
        // The device file list and its buttons.
        {"searchresult", "filename"},
        {"searchresult", "filesize"},
        {"searchresult", "filetype"},
        {"searchresult", "modify"},
        {"searchresult", "format"},
        {"searchresult", "erase"},
        // The address checks.
        {"netset", "host_err_255"},
        {"netset", "host_err_0"},
        {"netset", "ip_err_127"},
        {"netset", "ip"},
    });
}

}  // namespace
