#include "common/kzui/kzscripthost.h"

#include <angelscript.h>

#include <cstdint>
#include <cstring>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/core/kzstring.h"
#include <string>

namespace {
asIScriptEngine* g_engine = nullptr;
KZHEAPINTERFACE* g_heap = nullptr;

void* ScriptAllocate(size_t size) { return g_heap->Allocate(size, 16, 0, KZ_FILE_HASH, __LINE__); }
void ScriptFree(void* block) {
    if (block) g_heap->Free(block, KZ_FILE_HASH, __LINE__);
}
}  // namespace

bool ScriptHost_Start(KZHEAPINTERFACE* heap) {
    if (g_engine) return true;
    if (!heap) return false;
    // The engine's memory hooks are process-wide: set them before the engine
    // exists and keep them until it is gone.
    g_heap = heap;
    asSetGlobalMemoryFunctions(ScriptAllocate, ScriptFree);
    g_engine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    if (!g_engine) {
        asResetGlobalMemoryFunctions();
        g_heap = nullptr;
        return false;
    }
    return true;
}

asIScriptEngine* ScriptHost_GetEngine() { return g_engine; }
KZHEAPINTERFACE* ScriptHost_GetHeap() { return g_heap; }

// The script library is built without this program's type information, so
// the sanitizer cannot check the dynamic type of its engine.
__attribute__((no_sanitize("vptr"))) void ScriptHost_Stop() {
    if (!g_engine) return;
    g_engine->ShutDownAndRelease();
    g_engine = nullptr;
    asResetGlobalMemoryFunctions();
    g_heap = nullptr;
}

bool ScriptHost_ResolveLinks(void* data, unsigned long long size) {
    constexpr unsigned long long kHeader = 2 * sizeof(uint64_t);
    if (!data || size < kHeader) return false;
    auto* base = static_cast<unsigned char*>(data);
    uint64_t links[2];
    std::memcpy(links, base, sizeof links);
    uint64_t resolved[2];
    for (int i = 0; i < 2; ++i) {
        const uint64_t position = static_cast<uint64_t>(i) * sizeof(uint64_t);
        if (links[i] == 0) {
            resolved[i] = 0;
            continue;
        }
        // The stored value is offset + 1 from the link itself; it must land inside the data.
        const uint64_t offset = links[i] - 1;
        if (offset >= size - position) return false;
        resolved[i] = reinterpret_cast<uint64_t>(base + position + offset);
    }
    std::memcpy(base, resolved, sizeof resolved);
    return true;
}

namespace {
// Script names are plain ASCII; anything else cannot name a module or a function.
std::string Narrow(const kzwchar* text) {
    std::string out;
    for (; text && *text && out.size() < 1024; ++text) out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return out;
}
}  // namespace

__attribute__((no_sanitize("vptr"))) bool KZUI_CallScriptFunction(KZUI*, const kzwchar* module_name,
                                                                   const kzwchar* declaration) {
    if (!g_engine || !module_name || !declaration) return false;
    asIScriptModule* module = g_engine->GetModule(Narrow(module_name).c_str(), asGM_ONLY_IF_EXISTS);
    if (!module) return false;
    asIScriptFunction* function = module->GetFunctionByDecl(Narrow(declaration).c_str());
    if (!function) return false;
    asIScriptContext* context = g_engine->RequestContext();
    if (!context) return false;
    bool finished = context->Prepare(function) >= 0 && context->Execute() == asEXECUTION_FINISHED;
    g_engine->ReturnContext(context);
    return finished;
}
