// The recorder's view of the engine's textures.
#include <cstring>

#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzstaterecords.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

constexpr uint32_t kFormatFloat4 = 2;
constexpr uint32_t kPlainData = 5;

void* AsPointer(uint64_t handle) { return reinterpret_cast<void*>(static_cast<uintptr_t>(handle)); }

void CopyRecord(KZTEXTURE* texture, uint8_t* record) {
    KZBINDING_RECORD copy = texture->sampler_defaults;
    copy.texture = texture;
    // A sampler made from any record but the texture's own adds the texture's
    // bias to the record's; in a copy of the texture's own record that bias
    // is already there and would count twice.
    copy.lod_bias = 0.0f;
    std::memcpy(record, &copy, sizeof copy);
}

}  // namespace

extern const KZDISPLAYLIST_TEXTURE_LINK KZDisplayList_EngineTextureLink = {
    // get_size
    [](const KZTEXTURE* texture, uint32_t* width, uint32_t* height) {
        *width = texture->width;
        *height = texture->height;
    },
    // note_use
    [](KZTEXTURE* texture, int32_t stamp) { texture->fence.store(stamp); },
    // constant_buffer
    [](KZTEXTURE* texture, const void*, int32_t, uint32_t* byte_size, int* upload) -> void* {
        *byte_size = static_cast<uint32_t>(texture->total_size);
        *upload = 1;
        return AsPointer(texture->device_object);
    },
    // sampler_record
    [](KZTEXTURE* texture, uint8_t* record) { CopyRecord(texture, record); },
    // texture_record
    [](KZTEXTURE* texture, const void*, int32_t, uint8_t* record, int* upload) {
        CopyRecord(texture, record);
        *upload = 1;
    },
    // create_constant_buffer
    [](uint32_t elements) -> KZTEXTURE* {
        auto* texture = KZ_NEW(KZTEXTURE)();
        KZTEXTURE_PARAMETERS constant;
        constant.kind = KZTEXTURE_KIND_CONSTANT_BUFFER;
        constant.ask_constant_buffer = 1;
        KZTexture_Create(texture, kFormatFloat4, elements, 1, 1, 1, 1, nullptr, kPlainData, KZTEXTURE_ROLE_SAMPLED,
                         &constant, 0, KZ_FILE_HASH, __LINE__);
        return texture;
    },
    // destroy_constant_buffer
    [](KZTEXTURE* texture) {
        texture->~KZTEXTURE();
        KZHeap_Free(texture);
    },
};
