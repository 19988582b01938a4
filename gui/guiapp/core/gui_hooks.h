// The application's side of the window system's two interfaces: its engine
// behind the engine port and its screens behind the screen services.
#pragma once

// Installs both in the window system; called before InitGUI (AppMain, and
// the test programs before their first test).
void InstallAppHooks();
