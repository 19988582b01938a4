// Restoring the defaults (see factory_defaults.h).
#include "factory_defaults.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "config.h"
#include "gui_engine.h"
#include "gui_state.h"

namespace {

constexpr char kFactoryDir[] = "factory/";
constexpr int kValueLen = 256;
// The outputs with a live-view layout besides the auxiliary one: 1 (second),
// 2 and 3 (VGA), as the live-view output settings offer them.
constexpr int kLayoutOutputs = 3;

// The values of the main configuration file that the interface writes: the
// language (the language page, the display settings, and a language change
// that failed and put the previous one back). Every other value of the file
// is only read.
struct EtcKey {
    const char* section;
    const char* key;
};
constexpr EtcKey kWrittenKeys[] = {{"menuinfo", "language"}};

}  // namespace

bool FactoryEtcFilePath(const char* path, char* out, size_t size) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    if (!path) return false;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    if (name[0] == '\0') return false;
    const int dirLen = static_cast<int>(name - path);
    const int n = std::snprintf(out, size, "%.*s%s%s", dirLen, path, kFactoryDir, name);
    if (n < 0 || static_cast<size_t>(n) >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

int RestoreEngineRecords() {
    // The records are large (the user table is 4.5 KB): off the stack.
    const auto device = std::make_unique<DeviceConfig>();
    const auto users = std::make_unique<UserConfig>();
    const auto picture = std::make_unique<PictureConfig>();
    const PreviewConfig layout{};
    const int login = GetCurLoginId();
    if (const int result = EngineSetDeviceConfig(login, device.get()); result != 0) return result;
    if (const int result = EngineSetUserConfig(login, users.get()); result != 0) return result;
    int result = 0;
    auto keep = [&result](int r) {
        if (result == 0) result = r;
    };
    if (EngineGetAuxOutputCount() != 0) keep(EngineSetPreviewConfig(login, 0, &layout));
    for (int output = 1; output <= kLayoutOutputs; ++output) keep(EngineSetPreviewConfig(login, output, &layout));
    const int channels = GetDeviceAbility()->analogChanCount + IP_CHANNEL_MAX;
    for (int channel = 1; channel <= channels; ++channel) keep(EngineSetPictureConfig(login, channel, picture.get()));
    EngineSaveParams();
    return result;
}

int RestoreEtcFileValues() {
    char factory[ETC_PATH_LEN];
    if (!FactoryEtcFilePath(ETCFILEPATH, factory, sizeof factory)) {
        std::fprintf(stderr, "DEFAULTS: No shipped copy of %s!\n", ETCFILEPATH);
        return -1;
    }
    int result = 0;
    for (const EtcKey& k : kWrittenKeys) {
        char value[kValueLen];
        if (GetValueFromEtcFile(factory, k.section, k.key, value, sizeof value) != ETC_OK) {
            std::fprintf(stderr, "DEFAULTS: Can not read %s of [%s] in %s!\n", k.key, k.section, factory);
            result = -1;
            continue;
        }
        if (SetValueToEtcFile(ETCFILEPATH, k.section, k.key, value) != ETC_OK) {
            std::fprintf(stderr, "DEFAULTS: Can not write %s of [%s] in %s!\n", k.key, k.section, ETCFILEPATH);
            result = -1;
        }
    }
    return result;
}
