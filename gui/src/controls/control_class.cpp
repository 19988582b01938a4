// The control-class registry: 26 chains of class records by the first letter
// of the upper-cased name, the start-up registration of the built-in classes
// and the reference-counted extension classes of the application.
//
// No lock: the table is filled before the desktop thread starts and emptied
// after it ends; in between every access is a desktop message, so it runs on
// the desktop thread. The extension count is the GUI thread's.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control.h"
#include "window.h"
#include "controls/control_classes.h"
#include "controls/skin_strip.h"

namespace {

constexpr int kChains = 26;
ControlClassInfo* g_controlClassTable[kChains];
int g_extendedControlCount;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

enum class NameCheck { Ok, Bad, TooLong };

// The upper-cased name in out (MAXLEN_CLASSNAME + 1 bytes). A name longer
// than the record holds is refused rather than cut, so that it can never
// find a class whose name is only its beginning.
NameCheck NormaliseName(const char* name, char* out) {
    if (!name || !IsAsciiLetter(name[0])) return NameCheck::Bad;
    int i = 0;
    for (; name[i]; ++i) {
        if (i == MAXLEN_CLASSNAME) return NameCheck::TooLong;
        out[i] = Upper(name[i]);
    }
    out[i] = '\0';
    return NameCheck::Ok;
}

ControlClassInfo** ChainOf(const char* upper) { return &g_controlClassTable[upper[0] - 'A']; }

ControlClassInfo* FindInChain(const char* upper) {
    for (ControlClassInfo* c = *ChainOf(upper); c; c = c->next)
        if (std::strcmp(c->name, upper) == 0) return c;
    return nullptr;
}

}  // namespace

int AddNewControlClass(const ControlClassDesc* desc) {
    char upper[MAXLEN_CLASSNAME + 1];
    switch (NormaliseName(desc ? desc->name : nullptr, upper)) {
    case NameCheck::Bad: return ERR_CLASS_NAME;
    case NameCheck::TooLong: return ERR_CLASS_NAME_LONG;
    case NameCheck::Ok: break;
    }
    if (FindInChain(upper)) return ERR_CLASS_NAME;
    auto* rec = static_cast<ControlClassInfo*>(std::calloc(1, sizeof(ControlClassInfo)));
    if (!rec) return ERR_CLASS_NO_MEMORY;
    std::memcpy(rec->name, upper, sizeof upper);
    rec->style = desc->style;
    rec->exStyle = desc->exStyle;
    rec->cursor = desc->cursor;
    rec->bkColor = desc->bkColor;
    rec->proc = desc->proc;
    rec->addData = desc->addData;
    ControlClassInfo** link = ChainOf(upper);
    while (*link) link = &(*link)->next;
    *link = rec;
    return 0;
}

int DeleteControlClass(const char* name) {
    char upper[MAXLEN_CLASSNAME + 1];
    if (NormaliseName(name, upper) != NameCheck::Ok) return ERR_CLASS_NAME;
    for (ControlClassInfo** link = ChainOf(upper); *link; link = &(*link)->next) {
        ControlClassInfo* c = *link;
        if (std::strcmp(c->name, upper) != 0) continue;
        if (c->useCount != 0) return ERR_CLASS_NAME;
        *link = c->next;
        std::free(c);
        return 0;
    }
    return ERR_CLASS_NAME;
}

ControlClassInfo* FindControlClass(const char* name) {
    char upper[MAXLEN_CLASSNAME + 1];
    if (NormaliseName(name, upper) != NameCheck::Ok) return nullptr;
    return FindInChain(upper);
}

int CopyControlClassInfo(ControlClassDesc* desc, int op) {
    ControlClassInfo* c = desc ? FindControlClass(desc->name) : nullptr;
    if (!c) return ERR_CLASS_NAME;
    const bool toDesc = op == CCI_GET;
    const uint32_t mask = desc->mask;
    auto copy = [toDesc](auto& inDesc, auto& inRec) {
        if (toDesc)
            inDesc = inRec;
        else
            inRec = inDesc;
    };
    if (mask & CCI_MASK_STYLE) {
        copy(desc->style, c->style);
        copy(desc->exStyle, c->exStyle);
    }
    if (mask & CCI_MASK_CURSOR) copy(desc->cursor, c->cursor);
    if (mask & CCI_MASK_BKCOLOR) copy(desc->bkColor, c->bkColor);
    if (mask & CCI_MASK_PROC) copy(desc->proc, c->proc);
    if (mask & CCI_MASK_ADDDATA) copy(desc->addData, c->addData);
    return 0;
}

int GetClassAdditionalDataByName(const char* name, DWORD_PTR* out) {
    ControlClassInfo* c = FindControlClass(name);
    if (!c) return ERR_CLASS_NAME;
    if (out) *out = c->addData;
    return 0;
}

int SetClassAdditionalDataByName(const char* name, DWORD_PTR value) {
    ControlClassInfo* c = FindControlClass(name);
    if (!c) return ERR_CLASS_NAME;
    c->addData = value;
    return 0;
}

void DumpControlClasses() {
    for (int i = 0; i < kChains; ++i) {
        std::printf("CCI Table Element: %d\n", i);
        for (const ControlClassInfo* c = g_controlClassTable[i]; c; c = c->next) {
            std::printf("\tClass Name:             %s\n", c->name);
            std::printf("\tClass Cursor:           %x\n",
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(c->cursor)));
            std::printf("\tClass Background color: %d\n", static_cast<int>(c->bkColor));
            std::printf("\tClass Control Proc:     %p\n", reinterpret_cast<void*>(c->proc));
            std::printf("\tClass Use Count:        %d\n", c->useCount);
        }
    }
}

// ---- Start and stop ----

int InitControlClasses() {
    for (ControlClassInfo*& head : g_controlClassTable) head = nullptr;
    // The order is part of the start: a failure stops it, and what was
    // registered before stays.
    static int (*const kBuiltIn[])() = {
        RegisterStaticControl,     RegisterButtonControl,      RegisterEditControl,
        RegisterSleditClass,       RegisterProgressBarControl, RegisterListboxControl,
        RegisterToolbarControl,    RegisterNewToolbarControl,  RegisterMenuButtonControl,
        RegisterTrackBarControl,   RegisterComboboxControl,    RegisterIpeditClass,
        RegisterCombineControl,    RegisterPropSheetControl,   RegisterScrollViewControl,
        RegisterScrollWndControl,
    };
    for (int (*reg)() : kBuiltIn)
        if (!reg()) return 0;
    return 1;
}

void TerminateControlClasses() {
    FreeSkinStrips();
    for (ControlClassInfo*& head : g_controlClassTable) {
        while (head) {
            ControlClassInfo* next = head->next;
            std::free(head);
            head = next;
        }
    }
}

int InitExtendedControls() {
    if (g_extendedControlCount <= 0) {
        if (!RegisterMonthCalendarClass()) return 0;
        if (!RegisterListViewControl()) return 0;
    }
    ++g_extendedControlCount;
    return 1;
}

void TerminateExtendedControls() {
    if (g_extendedControlCount == 0) return;
    if (--g_extendedControlCount == 0) {
        UnregisterWindowClass("MonthCalendar");
        UnregisterWindowClass("ListView");
    }
}
