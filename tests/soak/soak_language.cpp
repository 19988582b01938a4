// The languages the soak switches between, and the main configuration
// file's [menuinfo] language, which the language page writes before the
// interface takes a new language and which the start reads. The paths are
// the program's own, relative to the directory it runs from.
#include <unistd.h>

#include <cstdio>

#include "config.h"
#include "soak.h"

namespace {

constexpr char kMainFile[] = "../res/conf/1024x768.cfg";

}  // namespace

std::vector<int> SoakLanguageCodes() {
    std::vector<int> codes = {LangIndexToCode(0), LangIndexToCode(1)};
    for (int index = 2; index < LANG_COUNT; ++index) {
        char path[64];
        std::snprintf(path, sizeof path, "../res/string/gui_value%d.cfg", index);
        if (access(path, R_OK) == 0) codes.push_back(LangIndexToCode(index));
    }
    return codes;
}

int SoakFileLanguage() {
    int code = 0;
    if (GetIntValueFromEtcFile(kMainFile, "menuinfo", "language", &code) != ETC_OK) return 0;
    return code;
}

bool SoakWriteLanguage(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", code);
    return SetValueToEtcFile(kMainFile, "menuinfo", "language", text) == ETC_OK &&
           SoakFileLanguage() == code;
}
