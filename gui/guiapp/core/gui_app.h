// The application entry and start-up.
#pragma once

// Runs the interface; 0 when it ended normally, else the failed stage 1..3.
int AppMain();

// Reads the device records and logs the administrator in on both outputs;
// 0 on success.
int AppStartup();
