// The live view hands the menus their pictures; until it draws its own, the
// maintenance pictures stand in, so that the picture buttons of the main
// menu, the settings menu and the shutdown dialog show their full size in
// screenshots. Load() hands them over; the destructor takes them back.
#pragma once

#include "config.h"
#include "gdi.h"
#include "main_menu.h"
#include "shutdown_dialog.h"
#include "system_menu.h"

struct StandInMenuPictures {
    Bitmap mainMenu[19]{};
    Bitmap systemMenu[20]{};
    Bitmap shutdown[6]{};

    void Load() {
        const char* keys[] = {"update_bmp", "log_bmp", "default_bmp", "configuration_bmp", "info_bmp"};
        const char* selected[] = {"update_sel_bmp", "log_sel_bmp", "default_sel_bmp", "configuration_sel_bmp",
                                  "info_sel_bmp"};
        auto fill = [&](Bitmap* table, int count, int half) {
            for (int i = 0; i < count; ++i)
                GetBmpInfo("mainmenu", i < half ? keys[i % 5] : selected[(i - half) % 5], &table[i]);
        };
        fill(mainMenu, 18, 9);
        GetBmpInfo("setpasswd", "setpasswd_clue_bmp", &mainMenu[18]);
        fill(systemMenu, 20, 10);
        fill(shutdown, 6, 3);
        SetMainMenuBitmaps(mainMenu);
        SetSystemMenuBitmaps(systemMenu);
        SetShutdownBitmaps(shutdown);
    }
    static void Unload() {
        SetMainMenuBitmaps(nullptr);
        SetSystemMenuBitmaps(nullptr);
        SetShutdownBitmaps(nullptr);
    }
    ~StandInMenuPictures() { Unload(); }
};
