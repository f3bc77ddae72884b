#include "common/kzui/kzscripthost.h"

#include <angelscript.h>

#include <cstring>
#include <map>

#include "common/kzui/kzangelscriptresourcehandler.h"
#include "common/kzui/kzscriptnatives.h"
#include "common/kzui/kzscriptstring.h"
#include "common/kzui/kzscripttypes.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/report/kzdebugmessage.h"

// The script library is built without this program's type information, so
// the sanitizer cannot check the dynamic type of its objects: every function
// that calls into the engine is marked.
#define KZ_SCRIPT_CALLS __attribute__((no_sanitize("vptr")))

namespace {

KZANGELSCRIPT_HOST g_host;
KZHEAPINTERFACE* g_heap = nullptr;
// Users of each live module.
std::map<std::string, uint32_t> g_load_counts;

constexpr string_crc kScriptChannel = KZStringCrcConst("AS");

void* ScriptAllocate(size_t size) { return g_heap->Allocate(size, 16, 0, KZ_FILE_HASH, __LINE__); }
void ScriptFree(void* block) {
    if (block) g_heap->Free(block, KZ_FILE_HASH, __LINE__);
}

// Reads a module's byte code in place; a read past its end fails the load
// instead of reading beyond the package.
class KZANGELSCRIPT_STREAM final : public asIBinaryStream {
public:
    KZANGELSCRIPT_STREAM(const unsigned char* data, uint32_t capacity) : data_(data), capacity_(capacity) {}
    int Read(void* ptr, asUINT size) override {
        if (size > capacity_ - position_) {
            std::memset(ptr, 0, size);
            return -1;
        }
        std::memcpy(ptr, data_ + position_, size);
        position_ += size;
        return 0;
    }
    // The program never saves byte code (the compiler tool has its own stream).
    int Write(const void*, asUINT) override { return -1; }

private:
    const unsigned char* data_;
    uint32_t capacity_;
    uint32_t position_ = 0;
};

std::string Narrow(const kzwchar* text) {
    std::string out;
    for (; text && *text && out.size() < static_cast<size_t>(KZANGELSCRIPT_NAME_LIMIT - 1); ++text)
        out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return out;
}

void ReleaseContext(KZANGELSCRIPT_HOST* host, asIScriptContext* context) KZ_SCRIPT_CALLS;
void ReleaseContext(KZANGELSCRIPT_HOST* host, asIScriptContext* context) {
    context->Unprepare();
    --host->next_context;
}

}  // namespace

KZANGELSCRIPT_HOST* KZAngelScript_GetHost() { return &g_host; }

std::string KZAngelScript_FormatMessage(const asSMessageInfo& message) {
    const char* kind = message.type == asMSGTYPE_ERROR ? "Error" : message.type == asMSGTYPE_WARNING ? "Warning" : "Info";
    return std::string(message.section ? message.section : "") + ":" + std::to_string(message.row) + ":" +
           std::to_string(message.col) + "  " + kind + ": " + (message.message ? message.message : "") + "\n";
}

void KZAngelScript_MessageCallback(const asSMessageInfo* message, void*) {
    const char* section = message->section ? message->section : "";
    const char* text = message->message ? message->message : "";
    if (message->type == asMSGTYPE_ERROR)
        KZReport_Printf(kScriptChannel, u"{0}:{1}:{2}  Error: {3}\n", section, message->row, message->col, text);
    else if (message->type == asMSGTYPE_WARNING)
        KZReport_Printf(kScriptChannel, u"{0}:{1}:{2}  Warning: {3}\n", section, message->row, message->col, text);
    else
        KZReport_Printf(kScriptChannel, u"{0}:{1}:{2}  Info: {3}\n", section, message->row, message->col, text);
}

KZ_SCRIPT_CALLS bool KZAngelScript_Init(KZANGELSCRIPT_HOST* host, KZHEAPINTERFACE* heap) {
    if (host->engine) return true;
    // The engine's memory hooks are process-wide: set them before the engine
    // exists and keep them until it is gone.
    g_heap = heap ? heap : KZHeap_GetGlobalHeap();
    if (!g_heap) return false;
    asSetGlobalMemoryFunctions(ScriptAllocate, ScriptFree);
    // Made with the library's own version: the program links the system's
    // script library and compiles its scripts with the same one.
    host->engine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    if (!host->engine) {
        asResetGlobalMemoryFunctions();
        g_heap = nullptr;
        return false;
    }
    host->engine->SetMessageCallback(asFUNCTION(KZAngelScript_MessageCallback), nullptr, asCALL_CDECL);
    for (asIScriptContext*& context : host->contexts) context = host->engine->CreateContext();
    host->next_context = 0;
    ScriptStringHeap_SetHeap(g_heap);
    ScriptTypes_Register(host->engine);
    return true;
}

KZ_SCRIPT_CALLS bool KZAngelScript_LoadModule(KZANGELSCRIPT_HOST* host, const KZANGELSCRIPT_RESOURCE* resource) {
    if (!host->engine || !resource || !resource->name) return false;
    const auto* name = reinterpret_cast<const char*>(resource->name);
    auto counted = g_load_counts.find(name);
    if (counted != g_load_counts.end() && host->engine->GetModule(name, asGM_ONLY_IF_EXISTS)) {
        ++counted->second;
        return true;
    }
    asIScriptModule* module = host->engine->GetModule(name, asGM_ALWAYS_CREATE);
    if (!module) return false;
    g_load_counts[name] = 1;
    KZANGELSCRIPT_STREAM stream(reinterpret_cast<const unsigned char*>(resource->code), resource->size);
    return resource->code && module->LoadByteCode(&stream) >= 0;
}

KZ_SCRIPT_CALLS bool KZAngelScript_UnloadModule(KZANGELSCRIPT_HOST* host, const KZANGELSCRIPT_RESOURCE* resource) {
    if (!host->engine || !resource || !resource->name) return false;
    const auto* name = reinterpret_cast<const char*>(resource->name);
    auto counted = g_load_counts.find(name);
    if (counted == g_load_counts.end() || !host->engine->GetModule(name, asGM_ONLY_IF_EXISTS)) return false;
    if (--counted->second > 0) return true;
    g_load_counts.erase(counted);
    return host->engine->DiscardModule(name) >= 0;
}

uint32_t KZAngelScript_GetLoadCount(const char* module_name) {
    auto counted = g_load_counts.find(module_name ? module_name : "");
    return counted == g_load_counts.end() ? 0 : counted->second;
}

KZ_SCRIPT_CALLS bool KZAngelScript_CallFunction(KZANGELSCRIPT_HOST* host, const char* module_name,
                                                const char* declaration, uint64_t* result, std::string* error_text) {
    if (!host->engine || !module_name || !declaration) return false;
    asIScriptModule* module = host->engine->GetModule(module_name, asGM_ONLY_IF_EXISTS);
    if (!module) return false;
    asIScriptFunction* function = module->GetFunctionByDecl(declaration);
    if (!function) return false;
    if (host->next_context >= KZANGELSCRIPT_CONTEXTS) return false;
    asIScriptContext* context = host->contexts[host->next_context++];
    if (!context || context->Prepare(function) < 0) {
        --host->next_context;
        return false;
    }
    const int executed = context->Execute();
    bool answer = true;
    if (executed < 0) {
        answer = false;
    } else if (executed == asEXECUTION_FINISHED) {
        if (result) *result = context->GetReturnDWord();
    } else if (executed == asEXECUTION_EXCEPTION) {
        if (error_text && context->GetExceptionString()) error_text->append(context->GetExceptionString());
        answer = false;
    }
    ReleaseContext(host, context);
    return answer;
}

KZ_SCRIPT_CALLS void KZAngelScript_Shutdown(KZANGELSCRIPT_HOST* host) {
    if (!host->engine) return;
    for (asIScriptContext*& context : host->contexts) {
        if (context) context->Release();
        context = nullptr;
    }
    host->engine->ShutDownAndRelease();
    host->engine = nullptr;
    host->next_context = 0;
    g_load_counts.clear();
    ScriptStringHeap_SetHeap(nullptr);
    asResetGlobalMemoryFunctions();
    g_heap = nullptr;
}

bool ScriptHost_Start(KZHEAPINTERFACE* heap) {
    if (g_host.engine) return true;
    if (!heap || !KZAngelScript_Init(&g_host, heap)) return false;
    return Script_RegisterGlobalFunctions(g_host.engine);
}

asIScriptEngine* ScriptHost_GetEngine() { return g_host.engine; }
KZHEAPINTERFACE* ScriptHost_GetHeap() { return g_host.engine ? g_heap : nullptr; }
void ScriptHost_Stop() { KZAngelScript_Shutdown(&g_host); }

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

bool KZUI_CallScriptFunction(KZUI*, const kzwchar* module_name, const kzwchar* declaration) {
    if (!module_name || !declaration) return false;
    return KZAngelScript_CallFunction(&g_host, Narrow(module_name).c_str(), Narrow(declaration).c_str(), nullptr,
                                      nullptr);
}
