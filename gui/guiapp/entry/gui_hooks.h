// The application's side of the window system's two interfaces: its engine
// behind the engine port and its screens behind the screen services; and
// what the shared hints need of the screens above them (HintScreenOps).
#pragma once

// Installs them all; called before InitGUI (AppMain, and
// the test programs before their first test).
void InstallAppHooks();
// Puts back every flag behind the application's answers to the window
// system, each with the state of the family that keeps it, so that a test
// starts from the program's start.
void ResetAppServices();
