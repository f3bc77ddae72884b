#include "kzlibrary/resource/kzscenebinary.h"

#include <cstring>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzasynccontext.h"
#include "kzlibrary/resource/kzresourcedata.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"

namespace {

KZHEAPINTERFACE* HeapOf(KZHEAPINTERFACE* heap) { return heap ? heap : KZHeap_GetGlobalHeap(); }

}  // namespace

KZSCENE_BINARY::KZSCENE_BINARY() { JsonNode_Init(&metadata_); }

KZSCENE_BINARY::~KZSCENE_BINARY() { Release(); }

void KZSCENE_BINARY::Release() {
    metadata_.Release(0);
    archive_.Clear();
}

int KZSCENE_BINARY::Open(const void* data, uint64_t size, KZHEAPINTERFACE* heap) {
    Release();
    archive_.heap = heap;
    metadata_.heap = heap;
    if (!data || !size) return 0;
    stream_.Attach(const_cast<void*>(data), size, 0, false, true, 1, false);
    KZRESULT result = KZRESULT_SUCCESS;
    archive_.Read(&result, &stream_, 0);
    if (result != KZRESULT_SUCCESS) return 0;
    uint64_t text_size = 0;
    const void* text = GetFile(KZSCENE_BINARY_METADATA_NAME, &text_size);
    if (!text) return 0;
    // The entry's text has no terminator: the parser reads a copy that has one.
    auto* terminated = static_cast<char*>(HeapOf(heap)->Allocate(text_size + 1, 1, 0, KZ_FILE_HASH, __LINE__));
    if (!terminated) return 0;
    std::memcpy(terminated, text, text_size);
    terminated[text_size] = 0;
    JSON_VALUE_NODE::Parse(&metadata_, terminated, heap, 1);
    HeapOf(heap)->Free(terminated, KZ_FILE_HASH, __LINE__);
    return metadata_.GetType() != JSON_VALUE_NODE::NONE || metadata_.key || metadata_.key_hash ? 1 : 0;
}

const void* KZSCENE_BINARY::GetFile(string_crc name_hash, uint64_t* size) {
    if (size) *size = 0;
    KZZIPENTRY* entry = archive_.FindEntryByHash(name_hash);
    if (!entry) return nullptr;
    KZRESULT result = KZRESULT_SUCCESS;
    entry->Decode(&result, 0);
    if (result != KZRESULT_SUCCESS) return nullptr;
    void* bytes = entry->GetData(0);
    uint64_t length = entry->uncompressed_size;
    if (bytes && KZResourceData_IsEncoded(bytes, length)) {
        // The decoder works on the entry's bytes without owning them, so a
        // failed decode leaves the entry's raw bytes as they were.
        void* decoded = bytes;
        uint64_t decoded_length = length;
        uint8_t owned = 0;
        if (KZResourceData_Decode(&decoded, &decoded_length, archive_.GetHeap(), &owned, -1, 0)) {
            // Kept decoded and stored: the next call finds the bytes ready.
            if (decoded != bytes) entry->SetUncompressedData(decoded, decoded_length, owned != 0);
            bytes = entry->GetData(0);
            length = entry->uncompressed_size;
        } else if (owned && decoded != bytes) {
            HeapOf(archive_.GetHeap())->Free(decoded, KZ_FILE_HASH, __LINE__);
        }
    }
    if (bytes && size) *size = length;
    return bytes;
}

const void* KZResourceBinary_FindTempData(KZRESOURCECONTEXT* context, KZSTATICCONTEXT_RESOURCE* record,
                                          uint64_t* size) {
    *size = 0;
    KZSTATICCONTEXT_FILE* package = context ? context->package : nullptr;
    if (!package || !record || !record->slots_are_addresses) return nullptr;
    const int32_t index = package->IndexOf(record);
    for (int32_t s = 0; s < record->slot_count && s < package->GetSectionCount(); ++s) {
        if (package->GetSection(s)->lookup_hash != KZRESOURCE_SECTION::TEMP || !record->Slots()[s]) continue;
        if (auto* loading = KZ_Cast<KZSTATICCONTEXT>(context)) {
            const uint64_t* slice = loading->GetSliceSize(index, s);
            *size = slice ? *slice : 0;
        } else if (auto* streaming = KZ_Cast<KZASYNCCONTEXT>(context)) {
            *size = streaming->GetTemporarySize(record, s);
        }
        return reinterpret_cast<const void*>(record->Slots()[s]);
    }
    return nullptr;
}

int KZRESOURCE_BINARY::Open(KZSTATICCONTEXT_RESOURCE* record, KZRESOURCECONTEXT* owner, KZHEAPINTERFACE* heap) {
    context = owner;
    uint64_t size = 0;
    const void* data = KZResourceBinary_FindTempData(owner, record, &size);
    return KZSCENE_BINARY::Open(data, size, heap);
}

const void* KZRESOURCE_BINARY::GetFile(string_crc name_hash, uint64_t* size) {
    if (const void* found = KZSCENE_BINARY::GetFile(name_hash, size)) return found;
    if (!context) return nullptr;
    KZRESOURCECONTEXT* holder = nullptr;
    int32_t index = -1;
    KZSTATICCONTEXT_RESOURCE* record = context->FindResource(name_hash, 0, &holder, &index);
    if (!record || !holder) return nullptr;
    uint64_t length = 0;
    const void* data = KZResourceBinary_FindTempData(holder, record, &length);
    // Data whose length nobody knows is not handed out.
    if (!data || !length) return nullptr;
    if (size) *size = length;
    return data;
}
