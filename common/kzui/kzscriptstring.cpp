#include "common/kzui/kzscriptstring.h"

#include <angelscript.h>

#include <cstring>
#include <new>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/report/kzdebugmessage.h"

namespace {

constexpr uint32_t kSizeMask = 0x3FFFFFFFu;
constexpr uint32_t kEdgeFlag = 0x40000000u;  // first (previous word) or last (size word)
constexpr uint32_t kHeader = sizeof(SCRIPT_STRING_CHUNK);
constexpr uint32_t kMinimumFree = 24;

KZHEAPINTERFACE* g_string_heap = nullptr;
SCRIPT_STRING_BLOCK g_sentinel = {nullptr, nullptr, &g_sentinel, &g_sentinel, 0, 0, 0, 0};

KZHEAPINTERFACE* Heap() { return g_string_heap ? g_string_heap : KZHeap_GetGlobalHeap(); }

uint32_t SizeOf(const SCRIPT_STRING_CHUNK* c) { return c->size & kSizeMask; }
bool IsLast(const SCRIPT_STRING_CHUNK* c) { return (c->size & kEdgeFlag) != 0; }
bool IsFirst(const SCRIPT_STRING_CHUNK* c) { return (c->previous & kEdgeFlag) != 0; }
void SetSize(SCRIPT_STRING_CHUNK* c, uint32_t size) { c->size = (c->size & ~kSizeMask) | size; }
void SetLast(SCRIPT_STRING_CHUNK* c, bool last) { c->size = last ? c->size | kEdgeFlag : c->size & ~kEdgeFlag; }
void SetPreviousSize(SCRIPT_STRING_CHUNK* c, uint32_t size) { c->previous = (c->previous & ~kSizeMask) | size; }
SCRIPT_STRING_CHUNK* Next(SCRIPT_STRING_CHUNK* c) {
    return reinterpret_cast<SCRIPT_STRING_CHUNK*>(reinterpret_cast<char*>(c) + SizeOf(c));
}
SCRIPT_STRING_CHUNK* Previous(SCRIPT_STRING_CHUNK* c) {
    return reinterpret_cast<SCRIPT_STRING_CHUNK*>(reinterpret_cast<char*>(c) - (c->previous & kSizeMask));
}
char* Area(SCRIPT_STRING_BLOCK* block) { return reinterpret_cast<char*>(block + 1); }

SCRIPT_STRING_BLOCK* NewBlock() {
    void* memory = Heap()->Allocate(sizeof(SCRIPT_STRING_BLOCK) + SCRIPT_STRING_BLOCK_SIZE, 8, 0, KZ_FILE_HASH, __LINE__);
    if (!memory) return nullptr;
    auto* block = static_cast<SCRIPT_STRING_BLOCK*>(memory);
    auto* chunk = reinterpret_cast<SCRIPT_STRING_CHUNK*>(Area(block));
    *chunk = {nullptr, kEdgeFlag, SCRIPT_STRING_BLOCK_SIZE | kEdgeFlag};
    *block = {chunk, chunk, &g_sentinel, g_sentinel.next, SCRIPT_STRING_BLOCK_SIZE, SCRIPT_STRING_BLOCK_SIZE,
              SCRIPT_STRING_BLOCK_SIZE, 0};
    g_sentinel.next->previous = block;
    g_sentinel.next = block;
    return block;
}

char* Carve(SCRIPT_STRING_BLOCK* block, uint32_t need, SCRIPT_STRING* owner) {
    SCRIPT_STRING_CHUNK* chunk = block->tail;
    const uint32_t size = SizeOf(chunk);
    if (size > need + kMinimumFree - 1) {
        SetSize(chunk, need);
        SetLast(chunk, false);
        SCRIPT_STRING_CHUNK* rest = Next(chunk);
        *rest = {nullptr, need, (size - need) | kEdgeFlag};
        block->tail = rest;
    }
    chunk->owner = owner;
    block->free -= SizeOf(chunk);
    block->tail_free -= SizeOf(chunk);
    return reinterpret_cast<char*>(chunk + 1);
}

// Joins chunk b into a (a directly before b, both free).
void Merge(SCRIPT_STRING_BLOCK* block, SCRIPT_STRING_CHUNK* a, SCRIPT_STRING_CHUNK* b) {
    const bool last = IsLast(b);
    SetSize(a, SizeOf(a) + SizeOf(b));
    SetLast(a, last);
    if (last)
        block->tail = a;
    else
        SetPreviousSize(Next(a), SizeOf(a));
}

SCRIPT_STRING_BLOCK* BlockHolding(const char* text) {
    for (SCRIPT_STRING_BLOCK* b = g_sentinel.next; b != &g_sentinel; b = b->next)
        if (text >= Area(b) && text < Area(b) + b->total) return b;
    return nullptr;
}

}  // namespace

void ScriptStringHeap_SetHeap(KZHEAPINTERFACE* heap) { g_string_heap = heap; }

char* ScriptStringHeap_Allocate(uint32_t bytes, SCRIPT_STRING* owner) {
    const uint32_t need = ((bytes + 7) & ~7u) + kHeader;
    // A text larger than a block has no place: the caller gets none rather
    // than a chunk that runs past its block.
    if (bytes == 0 || need > SCRIPT_STRING_BLOCK_SIZE) return nullptr;
    SCRIPT_STRING_BLOCK* block = g_sentinel.next;
    while (block != &g_sentinel && block->free < need) block = block->next;
    if (block != &g_sentinel && block->tail_free < need) ScriptStringHeap_CompactBlock(block);
    if (block == &g_sentinel || block->tail_free < need) block = NewBlock();
    return block ? Carve(block, need, owner) : nullptr;
}

bool ScriptStringHeap_Free(char* text) {
    if (!text) return false;
    SCRIPT_STRING_BLOCK* block = BlockHolding(text);
    if (!block) return false;
    SCRIPT_STRING_CHUNK* chunk = reinterpret_cast<SCRIPT_STRING_CHUNK*>(text) - 1;
    block->free += SizeOf(chunk);
    chunk->owner = nullptr;
    if (!IsFirst(chunk) && !Previous(chunk)->owner) {
        SCRIPT_STRING_CHUNK* before = Previous(chunk);
        Merge(block, before, chunk);
        chunk = before;
    }
    if (!IsLast(chunk) && !Next(chunk)->owner) Merge(block, chunk, Next(chunk));
    if (IsLast(chunk)) {
        block->tail = chunk;
        block->tail_free = SizeOf(chunk);
    }
    if (block->free == block->total) {
        block->previous->next = block->next;
        block->next->previous = block->previous;
        Heap()->Free(block, KZ_FILE_HASH, __LINE__);
    }
    return true;
}

void ScriptStringHeap_CompactBlock(SCRIPT_STRING_BLOCK* block) {
    if (block->free == block->tail_free) return;
    char* write = Area(block);
    uint32_t kept = 0, last_kept = 0;
    auto* chunk = reinterpret_cast<SCRIPT_STRING_CHUNK*>(Area(block));
    for (;;) {
        const uint32_t size = SizeOf(chunk);
        const bool last = IsLast(chunk);
        SCRIPT_STRING_CHUNK* following = last ? nullptr : Next(chunk);
        if (chunk->owner) {
            auto* target = reinterpret_cast<SCRIPT_STRING_CHUNK*>(write);
            SCRIPT_STRING* owner = chunk->owner;
            if (target != chunk) {
                std::memmove(target + 1, chunk + 1, static_cast<size_t>(owner->length) + 1);
                target->owner = owner;
                target->size = size;
                owner->text = reinterpret_cast<char*>(target + 1);
            }
            target->previous = kept == 0 ? kEdgeFlag : last_kept;
            target->size = size;
            last_kept = size;
            kept += size;
            write += size;
        }
        if (last) break;
        chunk = following;
    }
    if (kept == block->total) {
        // Everything is in use: the last kept chunk closes the block.
        auto* closing = reinterpret_cast<SCRIPT_STRING_CHUNK*>(write - last_kept);
        SetLast(closing, true);
        block->tail = closing;
        block->tail_free = 0;
        return;
    }
    auto* rest = reinterpret_cast<SCRIPT_STRING_CHUNK*>(write);
    *rest = {nullptr, kept == 0 ? kEdgeFlag : last_kept, (block->total - kept) | kEdgeFlag};
    block->tail = rest;
    block->tail_free = block->total - kept;
}

void ScriptStringHeap_CompactAll() {
    for (SCRIPT_STRING_BLOCK* b = g_sentinel.next; b != &g_sentinel; b = b->next) ScriptStringHeap_CompactBlock(b);
}

SCRIPT_STRING_BLOCK* ScriptStringHeap_FirstBlock() { return g_sentinel.next != &g_sentinel ? g_sentinel.next : nullptr; }

int32_t ScriptStringHeap_BlockCount() {
    int32_t count = 0;
    for (SCRIPT_STRING_BLOCK* b = g_sentinel.next; b != &g_sentinel; b = b->next) ++count;
    return count;
}

void ScriptString_Release(SCRIPT_STRING* string) {
    if (string->text) ScriptStringHeap_Free(string->text);
    string->text = nullptr;
    string->length = 0;
}

void ScriptString_Assign(SCRIPT_STRING* string, const char* characters, int32_t length) {
    ScriptString_Release(string);
    if (length < 0 || length > SCRIPT_STRING_MAX_LENGTH) return;
    char* text = ScriptStringHeap_Allocate(static_cast<uint32_t>(length) + 1, string);
    if (!text) return;
    int32_t i = 0;
    for (; i < length && characters && characters[i]; ++i) text[i] = characters[i];
    text[i] = 0;
    string->text = text;
    string->length = length;
}

namespace {

// Script-facing operations.
void Construct(SCRIPT_STRING* self) { *self = {nullptr, 0, 0}; }
void CopyConstruct(const SCRIPT_STRING& source, SCRIPT_STRING* self) {
    *self = {nullptr, 0, 0};
    if (source.length) ScriptString_Assign(self, source.text, source.length);
}
void Destruct(SCRIPT_STRING* self) { ScriptString_Release(self); }
SCRIPT_STRING& Assign(SCRIPT_STRING* self, const SCRIPT_STRING& other) {
    if (self == &other) return *self;
    ScriptString_Release(self);
    if (other.length) ScriptString_Assign(self, other.text, other.length);
    return *self;
}

// Both texts into one new chunk, each up to its length or first zero.
void Concatenate(const SCRIPT_STRING& a, const SCRIPT_STRING& b, SCRIPT_STRING* out) {
    const int32_t total = a.length + b.length;
    *out = {nullptr, 0, 0};
    if (total > SCRIPT_STRING_MAX_LENGTH) return;
    char* text = ScriptStringHeap_Allocate(static_cast<uint32_t>(total) + 1, out);
    if (!text) return;
    char* at = text;
    for (int32_t i = 0; i < a.length && a.text && a.text[i]; ++i) *at++ = a.text[i];
    for (int32_t i = 0; i < b.length && b.text && b.text[i]; ++i) *at++ = b.text[i];
    *at = 0;
    out->text = text;
    out->length = total;
}

SCRIPT_STRING& AddAssign(SCRIPT_STRING* self, const SCRIPT_STRING& other) {
    SCRIPT_STRING joined;
    Concatenate(*self, other, &joined);
    ScriptString_Release(self);
    // The joined text's chunk names the temporary as owner: hand it over.
    if (joined.text) reinterpret_cast<SCRIPT_STRING_CHUNK*>(joined.text)[-1].owner = self;
    *self = joined;
    return *self;
}

void AddGeneric(asIScriptGeneric* generic) {
    auto* self = static_cast<SCRIPT_STRING*>(generic->GetObject());
    auto* other = static_cast<SCRIPT_STRING*>(generic->GetArgObject(0));
    auto* out = static_cast<SCRIPT_STRING*>(generic->GetAddressOfReturnLocation());
    Concatenate(*self, *other, out);
}

bool Equals(const SCRIPT_STRING& self, const SCRIPT_STRING& other) {
    if (&self == &other) return true;
    if (self.length != other.length) return false;
    if (self.length == 0) return true;
    return self.text && other.text && std::strcmp(self.text, other.text) == 0;
}

int Compare(const SCRIPT_STRING& self, const SCRIPT_STRING& other) {
    if (!self.text) return other.text && other.text[0] ? -1 : 0;
    if (!other.text) return self.text[0] ? 1 : 0;
    const int32_t n = self.length < other.length ? self.length : other.length;
    for (int32_t i = 0; i <= n; ++i) {
        const auto a = static_cast<unsigned char>(self.text[i]);
        const auto b = static_cast<unsigned char>(other.text[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

uint32_t Length(const SCRIPT_STRING& self) { return static_cast<uint32_t>(self.length); }

uint32_t HashOf(const SCRIPT_STRING& s) { return s.text && s.length ? KZString_CrcNarrow(s.text, s.length) : 0; }
uint32_t ToCrc(const SCRIPT_STRING& self) { return HashOf(self); }
void CrcFromString(uint32_t* self, const SCRIPT_STRING& s) { *self = HashOf(s); }
void CrcFromInt(uint32_t* self, int value) { *self = static_cast<uint32_t>(value); }
uint32_t& CrcAssignInt(uint32_t* self, int value) { return *self = static_cast<uint32_t>(value); }
uint32_t& CrcAssignString(uint32_t* self, SCRIPT_STRING& s) { return *self = HashOf(s); }
bool CrcEquals(const uint32_t* self, const uint32_t& other) { return *self == other; }

constexpr string_crc kStringScriptChannel = KZStringCrcConst("AS");

void Print(SCRIPT_STRING& s) { KZReport_Printf(kStringScriptChannel, u"{0}", s.text ? s.text : ""); }

// String constants of compiled modules live as long as their module.
class STRING_FACTORY final : public asIStringFactory {
public:
    const void* GetStringConstant(const char* data, asUINT length) override {
        auto* s = new (std::nothrow) SCRIPT_STRING{nullptr, 0, 0};
        if (s) ScriptString_Assign(s, data, static_cast<int32_t>(length));
        return s;
    }
    int ReleaseStringConstant(const void* str) override {
        auto* s = static_cast<SCRIPT_STRING*>(const_cast<void*>(str));
        ScriptString_Release(s);
        delete s;
        return 0;
    }
    int GetRawStringData(const void* str, char* data, asUINT* length) const override {
        const auto* s = static_cast<const SCRIPT_STRING*>(str);
        if (length) *length = static_cast<asUINT>(s->length);
        if (data && s->text) std::memcpy(data, s->text, static_cast<size_t>(s->length));
        return 0;
    }
};

STRING_FACTORY g_factory;

}  // namespace

__attribute__((no_sanitize("vptr"))) void ScriptString_Register(asIScriptEngine* engine) {
    engine->RegisterObjectType("string", sizeof(SCRIPT_STRING), asOBJ_VALUE | asOBJ_APP_CLASS_CDAK | asOBJ_APP_CLASS_ALIGN8);
    engine->RegisterObjectType("string_crc", sizeof(uint32_t), asOBJ_VALUE | asOBJ_POD | asOBJ_APP_PRIMITIVE);
    engine->RegisterStringFactory("string", &g_factory);
    engine->RegisterObjectBehaviour("string", asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(Construct),
                                    asCALL_CDECL_OBJLAST);
    engine->RegisterObjectBehaviour("string", asBEHAVE_CONSTRUCT, "void f(const string &in)",
                                    asFUNCTION(CopyConstruct), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectBehaviour("string", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(Destruct),
                                    asCALL_CDECL_OBJLAST);
    engine->RegisterObjectMethod("string", "string &opAssign(const string &in)", asFUNCTION(Assign),
                                 asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("string", "string &opAddAssign(const string &in)", asFUNCTION(AddAssign),
                                 asCALL_CDECL_OBJFIRST);
    // The result is built in the engine's return location so that the
    // chunk's owner is the string the script will hold.
    engine->RegisterObjectMethod("string", "string opAdd(const string &in) const", asFUNCTION(AddGeneric),
                                 asCALL_GENERIC);
    engine->RegisterObjectMethod("string", "bool opEquals(const string &in) const", asFUNCTION(Equals),
                                 asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("string", "int opCmp(const string &in) const", asFUNCTION(Compare),
                                 asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("string", "uint length() const", asFUNCTION(Length), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("string", "string_crc opImplConv() const", asFUNCTION(ToCrc), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectBehaviour("string_crc", asBEHAVE_CONSTRUCT, "void f(const string &in)",
                                    asFUNCTION(CrcFromString), asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectBehaviour("string_crc", asBEHAVE_CONSTRUCT, "void f(int)", asFUNCTION(CrcFromInt),
                                    asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("string_crc", "string_crc &opAssign(int)", asFUNCTION(CrcAssignInt),
                                 asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("string_crc", "string_crc &opAssign(string &in)", asFUNCTION(CrcAssignString),
                                 asCALL_CDECL_OBJFIRST);
    engine->RegisterObjectMethod("string_crc", "bool opEquals(const string_crc &in) const", asFUNCTION(CrcEquals),
                                 asCALL_CDECL_OBJFIRST);
    engine->RegisterGlobalFunction("void Print(string &in)", asFUNCTION(Print), asCALL_CDECL);
    engine->RegisterGlobalFunction("void CompactStrings()", asFUNCTION(ScriptStringHeap_CompactAll), asCALL_CDECL);
}
