#include "common/datastore/facecapture.h"
#include <cstring>

namespace {
uint8_t* g_FaceCaptureBlock = nullptr;
}

uint8_t* GameDataStore_GetFaceCaptureBlock() { return g_FaceCaptureBlock; }
void GameDataStore_SetFaceCaptureBlock(uint8_t* block) { g_FaceCaptureBlock = block; }

uint8_t* FaceCapture_GetData() {
    uint8_t* block = GameDataStore_GetFaceCaptureBlock();
    return block ? block + FACECAPTURE_PAYLOAD_AT : nullptr;
}

uint32_t FaceCapture_GetDataSize() {
    const uint8_t* block = GameDataStore_GetFaceCaptureBlock();
    if (!block) return 0;
    uint32_t size;
    std::memcpy(&size, block + FACECAPTURE_SIZE_AT, sizeof size);
    return size;
}
