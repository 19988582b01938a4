// The rights of one account (the row SetEditUser names): a local page and a
// remote page of right boxes and a channel page whose buttons open the
// channel chooser of each of the eight channel-bound rights. Every change
// stays in the cached user table; the add/edit dialog's OK writes it and its
// cancel drops it. GUI thread only.
#pragma once

#include <cstdint>

#include "common.h"

enum RightSetControl : int {
    IDC_RIGHTS_SHEET = 4143,
    IDC_RIGHTS_OK = 4101,
    IDC_RIGHTS_APPLY = 4185,
    IDC_RIGHTS_LOCAL_FIRST = 5776,
    IDC_RIGHTS_REMOTE_FIRST = 5792,
    IDC_RIGHTS_CHANNEL_FIRST = 10496,
};

int OpenRightSetDialog(HWND owner);
int OpenChanRightDialog(HWND owner);
LRESULT RightSetDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT LocalRightsPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT RemoteRightsPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT ChannelRightsPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT ChanRightDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Tick state to the edited row's rights word. 0.
int StoreLocalRights(HWND page);
int StoreRemoteRights(HWND page);
// The chooser's boxes to the edited row's mask of the right's kind. 0, -1
// without a row or for a bit that has no mask.
int StoreChanRightMask(HWND dialog, uint32_t rightBit);
int SaveChanRightSelection(HWND dialog);
