// What the three files of the hint family share (hints.cpp, hint_texts.cpp,
// hint_formats.cpp); screens use hints.h.
#pragma once

#include "common.h"
#include "hints.h"

namespace hints {

// Fills HintCaptionBuffer from "searchlog" / "attention"; false when that
// caption is missing (the buffer keeps what it held).
bool FillCaption();
// The caption of (section, key); NULL when it is missing.
const char* LookUp(const char* section, const char* key);
// Shows text under the playback rule: the modal box's answer, or the
// non-blocking box's window over playback.
LRESULT ShowUnderPlaybackRule(HWND parent, const char* text, const char* caption, DWORD style);
// Closes the current output's open non-blocking box and opens a new one,
// whatever the screen mode; its window (HWND_INVALID when it did not open).
HWND ReplaceNonBlockingBox(HWND parent, const char* text, const char* caption, DWORD style);
// The screens' functions InstallHintScreenOps took.
const HintScreenOps& ScreenOps();
// A modal OK box of (section, key) with the attention caption; the box's
// answer, or 0 when the text is missing.
int ShowModalOk(HWND parent, const char* section, const char* key);

}  // namespace hints
