// The serial port dialog: baud rate, data bits, stop bits, parity, flow
// control and work mode of the recorder's RS-232 port, stored through the
// engine on OK. A new work mode takes effect after a restart, which the
// dialog offers. GUI thread only.
#pragma once

#include <cstdint>

#include "common.h"
#include "gui_engine.h"

enum Rs232Control : int {
    IDC_RS232_BAUD = 5744,
    IDC_RS232_DATA = 5745,
    IDC_RS232_STOP = 5746,
    IDC_RS232_PARITY = 5747,
    IDC_RS232_FLOW = 5748,
    IDC_RS232_MODE = 5749,
    IDC_RS232_DEFAULT = 4206,
};

// Runs the dialog over owner; what DialogBoxIndirectParam returns.
int OpenRs232SetDialog(HWND owner);
LRESULT Rs232SetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Reads the port from the engine into the dialog's copy and shows it. 0.
int LoadSerialConfig(HWND dialog);
// Puts the record's six bytes into the six boxes; -1 without a record. A
// value a box does not offer leaves that box without a selection.
int ShowSerialConfig(HWND dialog, const SerialConfig* config);
// Reads the boxes (a box without a selection keeps its byte) and stores the
// record: the engine's result of EngineSetSerialConfig.
int StoreSerialConfig(HWND dialog);

// The work mode last applied: 0 at program start, then the stored mode the
// dialog first opens with; and back to the start (tests).
uint8_t GetAppliedSerialWorkMode();
void ResetSerialDialogState();
