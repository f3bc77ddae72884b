// The types screen scripts see: the string types, "void_ptr", the UI value
// held by value, handles to UI databases, elements, spreadsheets and their
// pages, and the roster records. Every method is a thin native over the UI
// operations; null handles never fault.
#pragma once

#include <cstdint>

class asIScriptEngine;

// Registers the strings, "void_ptr" with "int GetRandomNumber( int, int )",
// the UI types with their four globals and the roster record types.
void ScriptTypes_Register(asIScriptEngine* engine);

// "GetRandomNumber": lo + (r mod (hi - lo + 1)) in unsigned arithmetic; a
// range of size 0 (hi one below lo) answers lo instead of dividing by 0.
int32_t Script_GetRandomNumber(int32_t lo, int32_t hi);
