// The script natives of the UI data pages (dialogs and spreadsheets), kept
// apart from the general table so each page group lists its own bodies.
#pragma once

#include <cstdint>

#include <angelscript.h>

struct SCRIPT_NATIVE_BINDING {
    const char* declaration;
    asSFuncPtr function;
};

// The bound natives of the data pages and their count.
const SCRIPT_NATIVE_BINDING* UIPages_GetScriptNatives(int32_t* count);
