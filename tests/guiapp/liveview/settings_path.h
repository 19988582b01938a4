// The way from the live view to a settings screen, as a user goes: the menu
// key, Settings, the screen's button; steps run on the screen and close it,
// and Esc closes the menus behind. For the live view's screen tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "main_menu.h"
#include "system_menu.h"
#include "window.h"
#include "window_dialogs.h"

template <class Base>
class SettingsPathTest : public Base {
protected:
    void InSettingsScreen(int button, const std::function<void(HWND)>& steps) {
        this->OnNextDialog([&](HWND menu) {
            this->OnNextDialog([&](HWND settings) {
                this->OnNextDialog(steps);
                this->ClickControl(settings, button);
                this->PressKey(KEY_ESC);
            });
            this->ClickControl(menu, IDC_MAIN_CONFIG);
            this->PressKey(KEY_ESC);
        });
        this->PressKey(127);  // the menu key
        EXPECT_EQ(GetMainMenuWindow(), HWND_INVALID) << "the menus did not close";
    }
};
