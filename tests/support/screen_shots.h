// Screenshots of modal screens on a real X server: Shot opens a screen, lets
// `before` act on it, compares the host window with the frame buffer
// (ExpectWindowShowsFrame, window_shot.h) and closes the screen. Mixed into
// a screen test fixture: class MenusOnX : public ModalShots<ScreenTest>.
#pragma once

#include <functional>
#include <string>

#include "screen_harness.h"
#include "window_shot.h"

template <class Fixture>
class ModalShots : public Fixture {
protected:
    void Shot(const std::function<int()>& open, const std::string& name,
              const std::function<void(HWND)>& before = {}) {
        this->RunModal(open, [&](HWND dialog) {
            if (before) before(dialog);
            this->Pump();
            ExpectWindowShowsFrame(name);
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
};
