// The global natives screen scripts call by declaration. The declaration
// texts are the contract with the compiled scripts: a module that names a
// declaration that is not registered does not load. Natives whose owner is
// built call it; the others answer their neutral value (0, false, null) or
// do nothing until their owners exist.
#pragma once

#include <cstdint>

class asIScriptEngine;

constexpr int32_t SCRIPT_NATIVE_COUNT = 771;
extern const char* const SCRIPT_NATIVE_DECLARATIONS[SCRIPT_NATIVE_COUNT];

// Registers every declaration in order; false (and the rest unregistered)
// at the first one the engine refuses.
bool Script_RegisterGlobalFunctions(asIScriptEngine* engine);

// Bodies of the test natives.
int32_t Script_CallNative(int32_t a, int32_t b);
