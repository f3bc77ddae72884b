// The script host: owns the one script engine of the process, five execution
// contexts used as a stack (so natives may call scripts five levels deep),
// the loading and discarding of compiled modules by use count, and the
// routing of the engine's messages into the "AS" report channel. All of the
// engine's memory comes from the script heap it is given.
#pragma once

#include <cstdint>
#include <string>

#include "kzlibrary/core/kztypes.h"

class KZHEAPINTERFACE;
class KZSTRINGBUFFER;
class KZUI;
class asIScriptEngine;
class asIScriptContext;
struct asSMessageInfo;
struct KZANGELSCRIPT_RESOURCE;

constexpr int32_t KZANGELSCRIPT_CONTEXTS = 5;
constexpr uint64_t KZANGELSCRIPT_HEAP_BYTES = 0x2800000;
// Module names and declarations handed over from UI texts are cut here.
constexpr int32_t KZANGELSCRIPT_NAME_LIMIT = 256;

struct KZANGELSCRIPT_HOST {
    asIScriptEngine* engine = nullptr;
    asIScriptContext* contexts[KZANGELSCRIPT_CONTEXTS] = {};
    int32_t next_context = 0;
};

KZANGELSCRIPT_HOST* KZAngelScript_GetHost();
// Starts the engine over the heap (the global heap when null) and registers
// every script type; true when the engine runs.
bool KZAngelScript_Init(KZANGELSCRIPT_HOST* host, KZHEAPINTERFACE* heap);
// True when the module is live afterwards (a second load only counts up).
bool KZAngelScript_LoadModule(KZANGELSCRIPT_HOST* host, const KZANGELSCRIPT_RESOURCE* resource);
// True when the module is still in use or was discarded; false for one that is not loaded.
bool KZAngelScript_UnloadModule(KZANGELSCRIPT_HOST* host, const KZANGELSCRIPT_RESOURCE* resource);
// The loads counted for the module (0 when it is not live).
uint32_t KZAngelScript_GetLoadCount(const char* module_name);
// Runs the function of that declaration in the module: false when either
// is missing, five calls are nested already, or the script threw (its text
// then goes to error_text).
bool KZAngelScript_CallFunction(KZANGELSCRIPT_HOST* host, const char* module_name, const char* declaration,
                                uint64_t* result, std::string* error_text);
void KZAngelScript_MessageCallback(const asSMessageInfo* message, void* unused);
// The engine's message line for a message: "section:row:col  Error: text\n".
std::string KZAngelScript_FormatMessage(const asSMessageInfo& message);
// Releases the engine and the contexts (tests); the heap stays the caller's.
void KZAngelScript_Shutdown(KZANGELSCRIPT_HOST* host);

// The boot's start over its script heap: the engine, the types and every
// native declaration; false when the engine does not run or a native
// declaration was refused.
bool ScriptHost_Start(KZHEAPINTERFACE* heap);
asIScriptEngine* ScriptHost_GetEngine();
KZHEAPINTERFACE* ScriptHost_GetHeap();
void ScriptHost_Stop();

// A compiled script package's first two words are links biased by 1
// (self-relative offsets + 1, 0 for none); turns them into addresses in place.
// False when a link points outside the size bytes of the data.
bool ScriptHost_ResolveLinks(void* data, unsigned long long size);

// The UI's form: wide module name and declaration, each cut at 256
// characters, no result and no error text.
bool KZUI_CallScriptFunction(KZUI* ui, const kzwchar* module_name, const kzwchar* declaration);
