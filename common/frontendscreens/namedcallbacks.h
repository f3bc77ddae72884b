// The front end's tables of named functions: navigation data names its
// behaviour (availability, selection, ...) by name hash, and the screens
// provide the functions under those names, one table per role.
#pragma once

#include "kzlibrary/core/kztypes.h"

enum FRONTEND_CALLBACK_ROLE : int32_t {
    FRONTEND_CALLBACK_AVAILABILITY,
    FRONTEND_CALLBACK_DISMISS,
    FRONTEND_CALLBACK_START,
    FRONTEND_CALLBACK_BACK,
    FRONTEND_CALLBACK_PRE_SELECT,
    FRONTEND_CALLBACK_LIST_AVAILABILITY,
    FRONTEND_CALLBACK_SELECT,
    FRONTEND_CALLBACK_TARGET,
    FRONTEND_CALLBACK_DYNAMIC_LABEL,
    FRONTEND_CALLBACK_ENTER,
    FRONTEND_CALLBACK_LEAVE,
    FRONTEND_CALLBACK_ROLES,
};

// Called with its own name, two values and the data entry that named it.
using FRONTEND_NAMED_FUNCTION = int32_t (*)(string_crc name, uint32_t first, uint32_t second, const void* entry);

// The function of that name in the role's table; null for name 0, a name
// without a row or a row without a function. has_row (optional) tells
// whether the table has a row of that name.
FRONTEND_NAMED_FUNCTION FrontEnd_FindNamedCallback(FRONTEND_CALLBACK_ROLE role, string_crc name, bool* has_row);
// Adds or replaces a row; false when the role's table is full.
bool FrontEnd_RegisterNamedCallback(FRONTEND_CALLBACK_ROLE role, string_crc name, FRONTEND_NAMED_FUNCTION function);
void FrontEnd_ClearNamedCallbacks();
// Calls the named function of the role with its own name; the fallback
// when there is none.
inline int32_t FrontEnd_CallNamed(FRONTEND_CALLBACK_ROLE role, string_crc name, uint32_t first, uint32_t second,
                                  const void* entry, int32_t fallback) {
    FRONTEND_NAMED_FUNCTION function = FrontEnd_FindNamedCallback(role, name, nullptr);
    return function ? function(name, first, second, entry) : fallback;
}

// The front end's menu-list data by name (the second HUD's item lists).
struct MENUHUD2_LIST_DATA;
const MENUHUD2_LIST_DATA* FrontEnd_FindMenuListData(string_crc name);
bool FrontEnd_RegisterMenuListData(string_crc name, const MENUHUD2_LIST_DATA* data);
