// The e-mail settings: a sheet of two pages, the basic page (SMTP server and
// authentication, sender, three receivers) and the advanced page (picture
// attachment and its interval, SMTP port, SSL). Opened from the network
// settings and from the alarm handling and exception screens. GUI thread only.
#pragma once

#include <cstddef>

#include "common.h"

enum EmailSetControl : int {
    IDC_EMAIL_AUTH = 5077,
    IDC_EMAIL_USER = 5078,
    IDC_EMAIL_PASSWORD = 5079,
    IDC_EMAIL_SERVER = 5080,
    IDC_EMAIL_SENDER_NAME = 5081,
    IDC_EMAIL_SENDER_ADDR = 5082,
    IDC_EMAIL_RECEIVER_SEL = 5083,
    IDC_EMAIL_RECEIVER_NAME = 5084,
    IDC_EMAIL_RECEIVER_ADDR = 5085,
    IDC_EMAIL_ATTACH = 5088,
    IDC_EMAIL_INTERVAL = 5089,
    IDC_EMAIL_PORT = 5090,
    IDC_EMAIL_SSL = 5091,
    IDC_EMAIL_TEST = 4201,
};

// The well-known SMTP server whose mail goes over SSL on port 465.
inline constexpr char SSL_SMTP_SERVER[] = "smtp.gmail.com";

// The sheet, modal over host; 0 whenever it is closed by its buttons.
int OpenEmailSetDialog(HWND host);
LRESULT EmailSetDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT EmailBasePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT EmailAdvancePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);

// mode 0 checks and stores, mode 1 only checks (the test button): 0, or -2
// after a refused field or a failed write.
int ApplyEmailBasePage(HWND page, int mode);
// 0, or -2 after a refused port or a failed write.
int ApplyEmailAdvancePage(HWND page);
// 1 for an empty text or name@host of letters, digits, "_", "-" and "."; else 0.
int IsValidEmailAddress(const char* text);
// Lower-cases text (at most size bytes) in place; 1 when it is the SSL
// server, else 0 (also for an empty text).
int IsSslSmtpServer(char* text, size_t size);
// Port 465 and SSL on (flag 1) or 25 and off (0), in the edit copy and on
// the advanced page when it is open.
void SetSmtpPortDefaults(int flag);
// The edit copy both pages share, and the advanced page's window while it
// exists (HWND_INVALID otherwise), for SetSmtpPortDefaults.
struct EmailConfig;
EmailConfig& EmailEditCopy();
void SetEmailAdvancePage(HWND page);

// The shown receiver fields into receiver r of the working copy: 0, or -2
// when the address is refused.
int StoreEmailReceiver(HWND page, int r);
