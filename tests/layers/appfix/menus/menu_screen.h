// The layer check's fixture: a screen family's header.
#pragma once

struct MenuScreenRecord {
    int items;
};

int MenuScreen();
