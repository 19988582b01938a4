// Alarm numbers and their texts (see alarm_numbers.h).
#include "alarm_numbers.h"

#include <algorithm>
#include <cstring>

#include "control.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

// Turns the device's local alarm counts and the per-camera counts of its IP channels into one flat
// series of alarm numbers, and turns such numbers back into display texts. The channel mask
// decides which cameras take part, and the clamped camera count keeps each camera inside its own
// block of 256 numbers. The combo box helpers store the number as the item's value, so pages work
// with alarm numbers and not with box positions.
uint32_t AlarmIpChannelMask() {
    uint32_t mask = 0;
    EngineGetIpChannelMask(&mask);
    return mask;
}

int IpCameraAlarmCount(int ipChannel, int kind) {
    int inputs = 0;
    int outputs = 0;
    EngineGetIpChannelAlarmCount(ipChannel, &inputs, &outputs);
    // The clamp protects the numbering: channel 1 ends at 256 + 255 = 511, while an input 256
    // would become 512 and read as channel 2. Negative counts become 0.
    return std::clamp(kind == ALARM_INPUTS ? inputs : outputs, 0, ALARM_PER_CAMERA_MAX);
}

// With 4 local outputs and 3 on channel 2 the result is 1, 2, 3, 4, 513, 514, 515. The order is
// fixed for the same counts and mask, which lets a caller match list rows to numbers by position.
std::vector<int> ListAlarmNumbers(int kind, int perCameraMax) {
    std::vector<int> numbers;
    const DeviceAbility* ability = GetDeviceAbility();
    const int local = kind == ALARM_INPUTS ? ability->alarmInCount : ability->alarmOutCount;
    for (int n = 1; n <= local; ++n) numbers.push_back(n);
    const uint32_t mask = AlarmIpChannelMask();
    for (int k = 1; k <= ALARM_IP_CHANNELS; ++k) {
        if (!(mask & (1u << (k - 1)))) continue;
        const int count = std::min(IpCameraAlarmCount(k, kind), perCameraMax);
        for (int n = 1; n <= count; ++n) numbers.push_back(k * ALARM_IP_STEP + n);
    }
    return numbers;
}

void FormatAlarmText(int kind, int number, char* out, size_t size) {
    // Number 515 splits into channel 515 / 256 = 2 and output 515 % 256 = 3; a local number gives
    // channel 0 and takes the "A" form.
    const int k = AlarmIpChannel(number);
    const int n = number % ALARM_IP_STEP;
    if (kind == ALARM_INPUTS)
        k ? FormatTextCut(out, size, "D%d<-%d", k, n) : FormatTextCut(out, size, "A<-%d", n);
    else
        k ? FormatTextCut(out, size, "D%d->%d", k, n) : FormatTextCut(out, size, "A->%d", n);
}

void FormatAlarmAddress(int number, char* out, size_t size) {
    if (!out || size == 0) return;
    const int k = AlarmIpChannel(number);
    if (k == 0) {
        const CtrlInfo* local = FindMainRecord("ipcameraset", "local");
        CopyTextCut(out, size, local ? local->caption : "");
        return;
    }
    // The zeroed record makes the address come out empty when the engine fills in nothing.
    IpChannelConfig config;
    std::memset(&config, 0, sizeof config);  // the engine may write nothing
    int state = 0;
    EngineGetIpChannelConfig(k, &config, &state);
    CopyFieldText(out, size, config.address, sizeof config.address);
}

void AddAlarmNumberItems(HWND dialog, int id, int kind) {
    for (const int number : ListAlarmNumbers(kind)) {
        char text[ALARM_TEXT_LEN];
        FormatAlarmText(kind, number, text, sizeof text);
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, static_cast<WPARAM>(number), reinterpret_cast<LPARAM>(text));
    }
}

// Value 0 cannot clash with an alarm number, since those start at 1; the copy code takes it to
// mean every alarm.
void AddAllItem(HWND dialog, int id) {
    const CtrlInfo* all = FindMainRecord("manualrecord", "all_static");
    SendDlgItemMessage(dialog, id, CB_ADDALLITEM, 0, reinterpret_cast<LPARAM>(all && all->caption ? all->caption : ""));
}
