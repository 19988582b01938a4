// The live-view window's input: what a right-button press (the popup menu
// of the current screen mode), a key-down (the key handler of the screen
// mode), the desktop's power-key message, a popup command and a mouse move
// do. PreviewWindowProc calls one handler per message.
//
// GUI thread only.
#pragma once

#include "common.h"

// A left press on the live view: false while a box over PTZ control or
// playback keeps the keys (the press gives them back to it and does nothing
// more), else true: the message goes on to the default procedure.
bool HandlePreviewLButtonDown();
// lParam: y << 16 | x on the screen. true when the message goes on to the
// default procedure (not while a box over playback or PTZ control keeps the
// focus).
bool HandlePreviewRButtonDown(HWND hwnd, LPARAM lParam);
// wParam: the scancode. true when the key goes on to the default procedure
// (keys before the GUI is ready do not).
bool HandlePreviewKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam);
// The power key: login, the shutdown right and the shutdown question. The
// desktop has raised the power-key flag; every way out of here that does not
// shut down lowers it.
void HandlePreviewPowerKey(HWND hwnd);
// A command of the popup menus (the id).
void HandlePreviewCommand(HWND hwnd, int id);
// 1 after the first digit of a two-digit channel number was keyed; the PTZ
// panel clears it when another key comes.
extern int g_chanDigitPending;
// Every mouse move over the window; flag 1.
int HandlePreviewMouseMove(HWND hwnd, int message, WPARAM wParam, LPARAM lParam, int flag);
