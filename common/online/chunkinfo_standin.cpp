#include "common/online/chunkinfo.h"

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfiledevice.h"
#include "kzlibrary/heap/kzheap.h"

// The content-delivery service is not built: the record's bytes are kept as
// read, for the service to interpret once it exists.
namespace {
void* g_data = nullptr;
uint64_t g_size = 0;
}  // namespace

bool ChunkInfo_Read(const char* path) {
    KZRESULT result;
    KZFILE_INFO info;
    if (!path || *KZFile_Get()->GetFileInfoSimple(&result, &info, path) != KZRESULT_SUCCESS) return false;
    if (info.size > CHUNKINFO_MAX_BYTES) return false;
    void* data = nullptr;
    uint64_t size = 0;
    if (*KZFile_Get()->ReadWholeFileSimple(&result, path, KZHeap_GetGlobalHeap(), &data, &size, 0) !=
        KZRESULT_SUCCESS)
        return false;
    ChunkInfo_Reset();
    g_data = data;
    g_size = size;
    return true;
}

bool ChunkInfo_IsLoaded() { return g_data != nullptr; }
uint64_t ChunkInfo_GetSize() { return g_size; }
const void* ChunkInfo_GetData() { return g_data; }

void ChunkInfo_Reset() {
    KZHeap_Free(g_data);
    g_data = nullptr;
    g_size = 0;
}
