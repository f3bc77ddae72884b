#include "kzlibrary/featurecode/kzfeaturecode.h"

#include <cstring>
#include <limits>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/report/kzdebugmessage.h"

namespace {

constexpr uint64_t kHeapBytes = 0x40000;
constexpr const char* kDashes = "-------------------------------------------------------------------------------\n";
constexpr string_crc kFeatureCodesChannel = KZStringCrcConst("KZFEATURECODES");

KZHEAPINTERFACE* BuildFeatureCodeHeap() {
    // Never destroyed: the values live until the process's last moment.
    alignas(16) static unsigned char block[kHeapBytes];
    alignas(KZHEAP) static unsigned char storage[sizeof(KZHEAP)];
    return KZHeap_ConstructFixed(storage, block, sizeof block, u"KZFeatureCodes_Preinit_GetHeap");
}

}  // namespace

KZHEAPINTERFACE* KZFeatureCodes_GetHeap() {
    static KZHEAPINTERFACE* const heap = KZHeap_FindOrShare(KZFEATURECODES_HEAP_KEY, BuildFeatureCodeHeap);
    return heap;
}

KZFEATURECODES* KZFeatureCode_GetList() {
    // Built by the first feature code's constructor during static
    // initialisation; a function-local static is safe against two first calls.
    static KZFEATURECODES codes;
    return &codes;
}

bool KZFeatureCode_IsOn(string_crc name) { return KZFeatureCode_GetList()->GetBool(name) != 0; }

// ---------------------------------------------------------------------------
// Instances

KZFEATURECODE_INSTANCE::KZFEATURECODE_INSTANCE() : previous(this), next(this) {}

// Static instances are destroyed before the global object: they leave the ring.
KZFEATURECODE_INSTANCE::~KZFEATURECODE_INSTANCE() { Unlink(); }

void KZFEATURECODE_INSTANCE::OnValueChanged() {}

void KZFEATURECODE_INSTANCE::Unlink() {
    previous->next = next;
    next->previous = previous;
    previous = next = this;
}

template <class SETTER>
void KZFEATURECODE_INSTANCE::Register(string_crc name, SETTER set_default) {
    previous = next = this;
    KZFEATURECODES* codes = KZFeatureCode_GetList();
    if (codes->FindItem(name)) return;  // the first default wins
    KZRESULT result;
    set_default(codes, &result);
    if (!codes->registration_open) return;
    KZFEATURECODE_INSTANCE* head = &codes->ring;
    previous = head->previous;
    next = head;
    head->previous->next = this;
    head->previous = this;
}

void KZFEATURECODE_INSTANCE::ConstructBool(string_crc name, int32_t value) {
    Register(name, [&](KZFEATURECODES* codes, KZRESULT* result) { codes->SetBool(result, name, value != 0); });
}

void KZFEATURECODE_INSTANCE::ConstructFloat(string_crc name, float value) {
    Register(name, [&](KZFEATURECODES* codes, KZRESULT* result) { codes->SetFloat(result, name, value); });
}

void KZFEATURECODE_INSTANCE::ConstructInt32(string_crc name, uint32_t value) {
    Register(name, [&](KZFEATURECODES* codes, KZRESULT* result) { codes->SetInt32(result, name, value); });
}

void KZFEATURECODE_INSTANCE::ConstructInt64(string_crc name, uint64_t value) {
    Register(name, [&](KZFEATURECODES* codes, KZRESULT* result) { codes->SetInt64(result, name, value); });
}

void KZFEATURECODE_INSTANCE::ConstructSignedInt64(string_crc name, int64_t value) {
    Register(name, [&](KZFEATURECODES* codes, KZRESULT* result) { codes->SetS64(result, name, value); });
}

void KZFEATURECODE_INSTANCE::ConstructDateTime(string_crc name, const int64_t* value) {
    Register(name, [&](KZFEATURECODES* codes, KZRESULT* result) { codes->SetDateTime(result, name, value ? *value : 0); });
}

void KZFEATURECODE_INSTANCE::ConstructString(string_crc name, const char* value) {
    Register(name, [&](KZFEATURECODES* codes, KZRESULT* result) { codes->SetString(result, name, value); });
}

// ---------------------------------------------------------------------------
// The global object

KZFEATURECODES::KZFEATURECODES() : KZFIELDLIST(KZFeatureCodes_GetHeap()) {
    KZLibrary_RegisterInitFunction(KZLibrary_GetRecord(), &init, -2);
    KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), &update, 0);
}

KZFEATURECODES::~KZFEATURECODES() {
    // Instances of other modules may outlive the object in odd exit orders:
    // leave them a ring of their own.
    while (ring.next != &ring) ring.next->Unlink();
}

void KZFEATURECODES::NotifyAll() {
    for (KZFEATURECODE_INSTANCE* instance = ring.next; instance != &ring; instance = instance->next) {
        instance->OnValueChanged();
    }
}

void KZFEATURECODES::ApplyOverrides(const KZFIELDLIST_READ_ONLY* overrides) {
    for (int32_t position = 0; overrides && position < overrides->GetCount(); ++position) {
        const KZFIELDLIST_ITEM* item = overrides->GetItemAt(position);
        const KZFIELDLIST_ITEM* code = FindItem(item->name);
        if (!code) {
            KZReport_Printf(KZREPORT_CHANNEL_DEBUG, u"unknown feature code\n");
            continue;
        }
        const KZFIELDLIST_TYPE type = item->Type();
        if (code->Type() != type || item->Count() < 1) continue;
        if (type == KZFIELDLIST_TYPE_VECTOR4 || type == KZFIELDLIST_TYPE_BINARY || type == KZFIELDLIST_TYPE_FIELDLIST) {
            continue;
        }
        KZRESULT result;
        CopyElement(&result, item, 0, 0);
    }
    NotifyAll();
}

// ---------------------------------------------------------------------------
// The debug file

namespace {

bool IsTokenByte(char c) { return static_cast<unsigned char>(c) > 0x20; }

// Walks the text of the debug file token by token.
class TOKENS {
public:
    TOKENS(const char* text, int32_t length) : at_(text), end_(text + length) {
        // A zero byte ends the text.
        const void* zero = std::memchr(text, 0, static_cast<size_t>(length));
        if (zero) end_ = static_cast<const char*>(zero);
    }

    void SkipBlanks() {
        while (at_ < end_ && !IsTokenByte(*at_)) ++at_;
    }
    // The next token, terminated in the window; false at the end.
    bool Next(char* token) {
        SkipBlanks();
        const char* start = at_;
        while (at_ < end_ && IsTokenByte(*at_)) ++at_;
        const size_t length = static_cast<size_t>(at_ - start);
        std::memcpy(token, start, length);
        token[length] = 0;
        return length > 0;
    }
    // A "," standing after blanks continues the value list.
    bool TakeSeparator() {
        SkipBlanks();
        if (at_ >= end_ || *at_ != ',') return false;
        ++at_;
        return true;
    }

private:
    const char* at_;
    const char* end_;
};

}  // namespace

void KZFEATURECODES::ApplyDebugText(const char* text, int32_t length) {
    if (!text || length < 0) return;
    if (length > KZFEATURECODES_DEBUG_FILE_LIMIT) length = KZFEATURECODES_DEBUG_FILE_LIMIT;
    TOKENS tokens(text, length);
    char token[KZFEATURECODES_DEBUG_FILE_LIMIT + 1];
    while (tokens.Next(token)) {
        const string_crc name = KZString_CrcNarrow(token, KZSTRING_WHOLE_TEXT);
        const KZFIELDLIST_ITEM* code = FindItem(name);
        if (!code) continue;  // the next token is taken as a name
        const KZFIELDLIST_TYPE type = code->Type();
        int32_t index = 0;
        do {
            if (!tokens.Next(token)) return;
            KZRESULT result;
            const int64_t number = KZFeatureCode_ParseInteger(token);
            switch (type) {
                case KZFIELDLIST_TYPE_U8: SetU8(&result, name, static_cast<uint8_t>(number), index); break;
                case KZFIELDLIST_TYPE_S8: SetS8(&result, name, static_cast<int8_t>(number), index); break;
                case KZFIELDLIST_TYPE_U16: SetU16(&result, name, static_cast<uint16_t>(number), index); break;
                case KZFIELDLIST_TYPE_S16: SetS16(&result, name, static_cast<int16_t>(number), index); break;
                case KZFIELDLIST_TYPE_U32: SetU32(&result, name, static_cast<uint32_t>(number), index); break;
                case KZFIELDLIST_TYPE_S32: SetS32(&result, name, static_cast<int32_t>(number), index); break;
                case KZFIELDLIST_TYPE_U64: SetInt64(&result, name, static_cast<uint64_t>(number), index); break;
                case KZFIELDLIST_TYPE_S64: SetS64(&result, name, number, index); break;
                case KZFIELDLIST_TYPE_STRINGCRC: SetInt32(&result, name, static_cast<uint32_t>(number), index); break;
                case KZFIELDLIST_TYPE_BOOL:
                    SetBool(&result, name, KZString_NarrowEqualNoCase(token, "true") ? 1 : 0, index);
                    break;
                case KZFIELDLIST_TYPE_F32: SetFloat(&result, name, KZFeatureCode_ParseFloat(token), index); break;
                case KZFIELDLIST_TYPE_ADDRESS: SetAddress(&result, name, KZFeatureCode_ParseAddress(token), index); break;
                case KZFIELDLIST_TYPE_STRING: SetString(&result, name, token, index); break;
                default: break;  // other kinds cannot be written as text; the index still advances
            }
            ++index;
        } while (tokens.TakeSeparator());
    }
}

void KZFEATURECODES::ReadDebugFile() {
    // Only the development device: a file elsewhere never changes the values.
    KZFILEHANDLE handle;
    KZRESULT result;
    if (*KZFile_Get()->OpenSimple(&result, &handle, KZFEATURECODES_DEBUG_FILE, KZFILE_READ, KZFILE_NO_WRITE,
                                  KZFILE_NO_CREATE) != KZRESULT_SUCCESS) {
        return;
    }
    char text[KZFEATURECODES_DEBUG_FILE_LIMIT];
    const uint64_t size = handle.GetSize();
    const bool readable = size <= sizeof text && (size == 0 || *handle.ReadAt(&result, text, 0, size) == KZRESULT_SUCCESS);
    KZRESULT closed;
    handle.Close(&closed);
    if (!readable) return;
    ApplyDebugText(text, static_cast<int32_t>(size));
    NotifyAll();
}

void KZFEATURECODES::INIT::Init() {
    KZFEATURECODES* codes = KZFeatureCode_GetList();
    codes->flags = 1;
    codes->CloseRegistration();
    codes->ReadDebugFile();
    KZDEBUGMESSAGE_PIPE pipe(kFeatureCodesChannel);
    pipe.AppendNarrowString(kDashes);
    pipe.AppendNarrowString("KZFEATURECODES\n");
    KZFIELDLIST names;
    codes->WriteText(&pipe, &names);
    pipe.AppendNarrowString(" //KZFEATURECODES\n");
    pipe.AppendNarrowString(kDashes);
    pipe.Flush();
}

void KZFEATURECODES::UPDATE::Update() {
    KZFEATURECODES* codes = KZFeatureCode_GetList();
    if (!codes->reload_requested) return;
    codes->reload_requested = false;
    codes->ReadDebugFile();
}

// ---------------------------------------------------------------------------
// The override cache

KZRESULT* KZFeatureCodes_ApplyCachedOverrides(KZRESULT* result, const char* path) {
    void* bytes = nullptr;
    uint64_t size = 0;
    KZHEAPINTERFACE* heap = KZFeatureCodes_GetHeap();
    if (*KZFile_Get()->ReadWholeFileSimple(result, path, heap, &bytes, &size, 0) != KZRESULT_SUCCESS) return result;
    KZFIELDLIST overrides(heap);
    overrides.ReadWire(result, bytes, size);
    KZHeap_Free(bytes);
    if (*result == KZRESULT_SUCCESS) KZFeatureCode_GetList()->ApplyOverrides(&overrides);
    return result;
}

KZRESULT* KZFeatureCodes_WriteCachedOverrides(KZRESULT* result, const KZFIELDLIST* overrides, const char* path) {
    void* bytes = nullptr;
    uint64_t size = 0;
    if (*overrides->WriteWire(result, &bytes, &size) != KZRESULT_SUCCESS) return result;
    KZFile_Get()->WriteFileSimple(result, path, bytes, 0, size);
    KZHeap_Free(bytes);
    return result;
}
