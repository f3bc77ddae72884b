#include "common/frontendscreens/namedcallbacks.h"

namespace {

// The screens that fill these tables are not built yet: the tables hold
// what tests and early screens register.
constexpr int32_t kNamedCallbackRows = 64;
struct NAMED_CALLBACK_ROW {
    string_crc name;
    FRONTEND_NAMED_FUNCTION function;
};
NAMED_CALLBACK_ROW g_named_callbacks[FRONTEND_CALLBACK_ROLES][kNamedCallbackRows] = {};

constexpr int32_t kMenuListDataRows = 32;
struct MENULIST_DATA_ROW {
    string_crc name;
    const MENUHUD2_LIST_DATA* data;
};
MENULIST_DATA_ROW g_menu_list_data[kMenuListDataRows] = {};

bool NamedCallbacks_ValidRole(FRONTEND_CALLBACK_ROLE role) { return role >= 0 && role < FRONTEND_CALLBACK_ROLES; }

}  // namespace

FRONTEND_NAMED_FUNCTION FrontEnd_FindNamedCallback(FRONTEND_CALLBACK_ROLE role, string_crc name, bool* has_row) {
    if (has_row) *has_row = false;
    if (!name || !NamedCallbacks_ValidRole(role)) return nullptr;
    for (const NAMED_CALLBACK_ROW& row : g_named_callbacks[role]) {
        if (row.name != name) continue;
        if (has_row) *has_row = true;
        return row.function;
    }
    return nullptr;
}

bool FrontEnd_RegisterNamedCallback(FRONTEND_CALLBACK_ROLE role, string_crc name, FRONTEND_NAMED_FUNCTION function) {
    if (!name || !NamedCallbacks_ValidRole(role)) return false;
    NAMED_CALLBACK_ROW* free_row = nullptr;
    for (NAMED_CALLBACK_ROW& row : g_named_callbacks[role]) {
        if (row.name == name) {
            row.function = function;
            return true;
        }
        if (!row.name && !free_row) free_row = &row;
    }
    if (!free_row) return false;
    *free_row = {name, function};
    return true;
}

void FrontEnd_ClearNamedCallbacks() {
    for (auto& table : g_named_callbacks)
        for (NAMED_CALLBACK_ROW& row : table) row = {};
    for (MENULIST_DATA_ROW& row : g_menu_list_data) row = {};
}

const MENUHUD2_LIST_DATA* FrontEnd_FindMenuListData(string_crc name) {
    for (const MENULIST_DATA_ROW& row : g_menu_list_data)
        if (name && row.name == name) return row.data;
    return nullptr;
}

bool FrontEnd_RegisterMenuListData(string_crc name, const MENUHUD2_LIST_DATA* data) {
    if (!name) return false;
    for (MENULIST_DATA_ROW& row : g_menu_list_data) {
        if (row.name != name && row.name) continue;
        row = {name, data};
        return true;
    }
    return false;
}
