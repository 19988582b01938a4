// The record pages' channel lists (see record_channel_list.h).
#include "record_channel_list.h"

#include "config.h"
#include "control.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

// Collects channel numbers in display order and turns them into combo box items. The analog range
// is walked first, then the IP mask, so IP channels follow the analog ones. AddRecordChannelItems
// passes skip 0, which leaves nothing out because listed numbers start at 1.
RecordChannelList ListRecordChannels(int analog, int ip, int skip) {
    RecordChannelList list{};
    const DeviceAbility* ability = GetDeviceAbility();
    auto add = [&](int channel) {
        if (channel != skip && list.count < RECORD_CHANNELS_MAX) list.channels[list.count++] = channel;
    };
    if (analog)
        for (int n = ability->firstChannel; n <= ability->analogChanCount; ++n)
            if (n >= 1 && EngineIsAnalogChannelEnabled(n) != 0) add(n);
    if (!ip) return list;
    uint32_t mask = 0;
    EngineGetIpChannelMask(&mask);
    // Bit k - 1 stands for IP channel k: with 16 analog channels, mask 5 gives channels 17 and 19.
    for (int k = 1; k <= 32; ++k)
        if (mask & (1u << (k - 1))) add(ability->analogChanCount + k);
    return list;
}

void AddRecordChannelItems(HWND window, int id, int analog, int ip) {
    const int analogCount = GetDeviceAbility()->analogChanCount;
    const CtrlInfo* chan = FindMainRecord("manualrecord", "channo_static");
    const CtrlInfo* ipCam = FindMainRecord("searchrecord", "ipcamera");
    const RecordChannelList list = ListRecordChannels(analog, ip, 0);
    for (int i = 0; i < list.count; ++i) {
        const int n = list.channels[i];
        const bool isIp = n > analogCount;
        const CtrlInfo* cap = isIp ? ipCam : chan;
        char text[64];
        // The item's value stays the full channel number: channel 19 after 16 analog ones reads 3.
        FormatTextCut(text, sizeof text, "%s %d", cap && cap->caption ? cap->caption : "", isIp ? n - analogCount : n);
        SendDlgItemMessage(window, id, CB_ADDSTRING, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(text));
    }
}
