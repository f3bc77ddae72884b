// The script host: owns the script engine that runs the UI scripts, with all
// of the engine's memory taken from the script heap it is given.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;
class KZUI;
class asIScriptEngine;

// Creates the script engine over the heap; true when it runs (also when it
// ran already). No game bindings are registered yet.
bool ScriptHost_Start(KZHEAPINTERFACE* heap);
asIScriptEngine* ScriptHost_GetEngine();
KZHEAPINTERFACE* ScriptHost_GetHeap();
// Releases the engine (tests); the heap stays the caller's.
void ScriptHost_Stop();

// A compiled script package's first two words are links biased by 1
// (self-relative offsets + 1, 0 for none); turns them into addresses in place.
// False when a link points outside the size bytes of the data.
bool ScriptHost_ResolveLinks(void* data, unsigned long long size);

// Runs the function of that declaration in the named module with no
// arguments; false when the engine, module or function is missing or the
// call did not finish.
bool KZUI_CallScriptFunction(KZUI* ui, const kzwchar* module_name, const kzwchar* declaration);
