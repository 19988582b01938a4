// The account table (see user_table.h).
#include "user_table.h"

#include <cstring>

#include "gui_state.h"
#include "output_state.h"
#include "text_helpers.h"

// Finds and removes rows of the user table, where an empty name marks a free row. Callers change
// the cached table in memory, and SaveUserConfig then passes all of it to the engine under the
// current login, storing the parameters only if the engine returns 0.
int SaveUserConfig(HWND /*dialog*/) {
    const int result = EngineSetUserConfig(GetCurLoginId(), GetUserConfig());
    if (result == 0) EngineSaveParams();
    return result;
}

UserRow* UserRowAt(int index) {
    if (index < 0 || index >= USER_COUNT) return nullptr;
    return &GetUserConfig()->rows[index];
}

int IsUsedUserRow(const UserRow& row) { return row.name[0] != '\0'; }

int FindFreeUserRow(const UserConfig& users) {
    for (int i = 0; i < USER_COUNT; ++i)
        if (!IsUsedUserRow(users.rows[i])) return i;
    return -1;
}

int FindUserByName(const UserConfig& users, const char* name, int except) {
    if (!name) return -1;
    char wanted[USER_NAME_LEN + 1] = {};
    std::strncpy(wanted, name, USER_NAME_LEN);
    for (int i = 0; i < USER_COUNT; ++i) {
        if (i == except || !IsUsedUserRow(users.rows[i])) continue;
        // A stored name may fill its field with no terminator, so it is compared as a terminated
        // copy.
        char stored[USER_NAME_LEN + 1] = {};
        std::memcpy(stored, users.rows[i].name, USER_NAME_LEN);
        if (std::strcmp(stored, wanted) == 0) return i;
    }
    return -1;
}

int RemoveUserRow(UserConfig& users, int row) {
    if (row <= 0 || row >= USER_COUNT) return -1;
    // Later rows move up so that used rows stay together: removing row 2 puts row 3 in its place.
    for (int i = row; i + 1 < USER_COUNT; ++i) users.rows[i] = users.rows[i + 1];
    users.rows[USER_COUNT - 1] = UserRow{};
    return 0;
}

void CopyUserName(char* out, size_t size, const UserRow& row) {
    CopyFieldText(out, size, row.name, sizeof row.name);
}
