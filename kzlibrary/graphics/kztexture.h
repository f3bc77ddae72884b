// KZTEXTURE: every block of GPU memory the engine owns (textures of all
// shapes, render and depth targets, constant, vertex and structured buffers)
// with its description, an optional CPU copy of all sub-resources, the device
// object, the caches of views made from it and the default sampler settings.
//
// The game thread creates, fills and destroys textures; the render thread uses
// them. Everything that frees a device object or memory first waits until the
// render thread has passed the last fence that could still use it.
#pragma once

#include <atomic>
#include <cstdint>

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/graphics/kzstaterecords.h"

class KZHEAPINTERFACE;
struct KZSTATECACHE;
struct KZCRITICALSECTION;
struct KZEFFECT_SAMPLER_SLOT;

namespace plat::rhi {
struct ShaderResourceViewDesc;
struct RenderTargetViewDesc;
struct UnorderedAccessViewDesc;
struct DepthStencilViewDesc;
}  // namespace plat::rhi

// State bits.
enum : uint32_t
{
    KZTEXTURE_STATE_COLOR_CLASS_MASK = 0x7,
    KZTEXTURE_STATE_CPU_READ_WRITE = 1u << 5,
    KZTEXTURE_STATE_DIRTY = 1u << 7,
    KZTEXTURE_STATE_CREATED = 1u << 8,
    KZTEXTURE_STATE_MIPS_SHIFT = 9,           // 4 bits: mip count 1-15
    KZTEXTURE_STATE_SAMPLES_SHIFT = 13,       // 5 bits: sample count - 1
    KZTEXTURE_STATE_ROLE_SHIFT = 18,          // 3 bits
    KZTEXTURE_STATE_KIND_SHIFT = 21,          // 4 bits
    KZTEXTURE_STATE_BUFFER_VIEW_SHIFT = 25,   // 3 bits: 1 raw, 2 append, 4 counter
    KZTEXTURE_STATE_ACCESS_SHIFT = 28,        // 3 bits
    KZTEXTURE_STATE_KEEPS_COPY = 1u << 31,
};

// Flags.
enum : uint32_t
{
    KZTEXTURE_FLAG_CPU_WRITE = 0x1,           // the device's CPU access bits >> 16
    KZTEXTURE_FLAG_CPU_READ = 0x2,
    KZTEXTURE_FLAG_ALIGNMENT_SHIFT = 2,       // 5 bits: log2 of the memory alignment
    KZTEXTURE_FLAG_LAYOUT_SHIFT = 9,          // 5 bits: 31 (or 8) = linear rows
    KZTEXTURE_FLAG_DEFERRED = 0x80000,
    KZTEXTURE_FLAG_LENT_MEMORY = 0x100000,    // DYNAMIC with a copy: memory is never the texture's own
    KZTEXTURE_FLAG_INVALID = 0x200000,
    // The device refused the object: it is not asked again until the texture
    // is re-created or its memory changes.
    KZTEXTURE_FLAG_DEVICE_FAILED = 0x400000,
    // Set by Destroy: the texture counts as none wherever it is still named.
    KZTEXTURE_FLAG_DESTROYED = 0x800000,
};

// Roles.
enum : uint32_t
{
    KZTEXTURE_ROLE_SAMPLED = 0,
    KZTEXTURE_ROLE_GPU_WRITTEN = 1,
    KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED = 2,
    KZTEXTURE_ROLE_SOFTWARE = 3,
};

// CPU access classes.
enum : uint32_t
{
    KZTEXTURE_ACCESS_READ_BACK = 0,
    KZTEXTURE_ACCESS_WRITE_OFTEN = 1,
    KZTEXTURE_ACCESS_READ_WRITE = 2,
    KZTEXTURE_ACCESS_WRITE_ONCE = 3,
};

// Resource kinds.
enum : uint32_t
{
    KZTEXTURE_KIND_BUFFER = 0,
    KZTEXTURE_KIND_CONSTANT_BUFFER = 1,
    KZTEXTURE_KIND_1D = 2,
    KZTEXTURE_KIND_1D_ARRAY = 3,
    KZTEXTURE_KIND_2D = 4,
    KZTEXTURE_KIND_2D_ARRAY = 5,
    KZTEXTURE_KIND_2D_MS = 6,
    KZTEXTURE_KIND_2D_MS_ARRAY = 7,
    KZTEXTURE_KIND_3D = 8,
    KZTEXTURE_KIND_CUBE = 9,
    KZTEXTURE_KIND_CUBE_ARRAY = 10,
    KZTEXTURE_KIND_VERTEX_BUFFER = 11,
    KZTEXTURE_KIND_STRUCTURED = 12,
    KZTEXTURE_KIND_STRUCTURED_APPEND = 13,
    KZTEXTURE_KIND_STRUCTURED_UNORDERED = 14,
    KZTEXTURE_KIND_MEMORY = 15,
};
constexpr uint32_t KZTEXTURE_DEFAULT_KINDS = 15;

// Description flag: texel reads and writes decode and encode sRGB.
constexpr uint32_t KZTEXTURE_DESCRIPTION_SRGB = 0x20;

struct KZTEXTURE_DESCRIPTION
{
    uint64_t leading;
    uint32_t flags;
    int32_t format;
    float offset[4];
    float scale[4];
    float extra[4];
};

// Creation parameters; the defaults are the fixed set used when none is given.
struct KZTEXTURE_PARAMETERS
{
    int32_t reserved[2] = {2, -1};
    uint32_t kind = 0;                      // 0 = choose from the shape
    uint8_t ask_unordered_access = 0;
    uint8_t ask_constant_buffer = 0;
    uint8_t ask_mip_generation = 0;
    uint8_t initial_bind_flags = 0;
    uint32_t buffer_view_flags = 0;
    uint32_t initial_misc_flags = 0;
    int32_t sample_count = 1;
    int32_t sample_quality = 0;
    uint8_t ask_cpu_read_write = 0;
    uint32_t access_class = KZTEXTURE_ACCESS_WRITE_ONCE;
    uint8_t keep_cpu_copy = 1;
    uint8_t create_targets_lazily = 1;
    int32_t passed_through = -1;
    int32_t structure_stride = 0;
    uint8_t deferred = 0;
    uint8_t source_holds_one_level = 0;
    uint32_t existing_resource = 0;         // a device resource to adopt (raw handle), or 0
    KZHEAPINTERFACE* heap = nullptr;
    uint32_t heap_flags = 0;
};

// A sampler binding that references a texture: it takes the texture's
// defaults for every setting its override flags leave to the texture, and
// its owner records the fence of its last use.
struct KZTEXTURE_BINDING
{
    KZTEXTURE_BINDING* previous;
    KZTEXTURE_BINDING* next;
    KZBINDING_RECORD record;
    uint16_t override_flags;                // set bit = the binding's own value wins
    uint8_t changed;
    std::atomic<int32_t> owner_fence;
};

// Sampler override flags.
enum : uint16_t
{
    KZSAMPLER_OVERRIDE_ADDRESS_U = 0x0001,
    KZSAMPLER_OVERRIDE_ADDRESS_V = 0x0002,
    KZSAMPLER_OVERRIDE_ADDRESS_W = 0x0004,
    KZSAMPLER_OVERRIDE_BORDER = 0x0008,
    KZSAMPLER_OVERRIDE_MAG_FILTER = 0x0010,
    KZSAMPLER_OVERRIDE_MIN_FILTER = 0x0020,
    KZSAMPLER_OVERRIDE_MIP_FILTER = 0x0040,
    KZSAMPLER_OVERRIDE_ANISOTROPY = 0x1000,
    KZSAMPLER_OVERRIDE_COMPARISON = 0x2000,
    KZSAMPLER_OVERRIDE_SRGB = 0x4000,
    KZSAMPLER_OVERRIDE_FIRST_SLICE = 0x8000,
};

class KZTEXTURE : public KZBASECLASS {
    KZ_CLASS("KZTEXTURE", KZBASECLASS)

    KZTEXTURE();
    ~KZTEXTURE() override;
    KZTEXTURE(const KZTEXTURE&) = delete;
    KZTEXTURE& operator=(const KZTEXTURE&) = delete;

    string_crc* GetNameHash(string_crc* out) const override;

    // Builds the record over whatever was there; 1 on success, 0 on failure
    // (the texture is then flagged invalid).
    int Init(const KZTEXTURE_DESCRIPTION* description, uint32_t width, uint32_t height, uint32_t depth,
             uint32_t array_size, uint32_t mips, const void* data, uint32_t color_class, uint32_t role,
             const KZTEXTURE_PARAMETERS* parameters, string_crc name_hash, string_crc source_file_hash,
             int source_line);
    // Creates the CPU copy and the device object when missing; 1 or 0.
    int CreateDeviceObjects(const void* data, bool source_holds_one_level, KZHEAPINTERFACE* heap,
                            uint32_t heap_flags, int32_t ignored, string_crc source_file_hash, int source_line);
    // Attaches caller memory as the texture's memory.
    void SetMemory(void* memory);

    // Uploads and read-backs run on the render thread; the fence they answer
    // becomes the texture's fence.
    void Upload();
    void UploadIfDirty();
    void UploadAndWait();
    void RequestReadBack();
    void ReadBack();

    // Layout arithmetic.
    uint32_t GetBitsPerBlock() const;
    uint32_t GetRowPitch(uint32_t mip) const;
    uint32_t GetSlicePitch(uint32_t mip) const;
    uint32_t GetMipSize(uint32_t mip) const;
    uint64_t GetSubresourceOffset(uint32_t slice, uint32_t mip, uint32_t mip_count, uint32_t slice_gap) const;
    uint64_t GetSubresourceOffset(uint32_t slice, uint32_t mip) const;

    // Default sampler settings (settings numbered as the sampler properties).
    void SetAddressMode(uint32_t axis, uint32_t mode);
    void SetBorderColor(uint32_t rgba8);
    void SetMinFilter(uint32_t value);
    void SetMagFilter(uint32_t value);
    void SetMipFilter(uint32_t value);
    void SetMaxAnisotropy(uint32_t value);
    void SetSamplerSetting(uint32_t setting, uint32_t value, bool notify);
    uint32_t GetBorderColor() const;

    // Release.
    void Destroy();
    void ReleaseDeviceObjects();
    int32_t GetLastUseFence() const;

    // CPU texel work on the memory (kztexture_texels.cpp). Box copies count
    // block-compressed formats in 4x4 blocks; everything else counts texels.
    // Boxes must lie inside the level; rectangles are cut to it.
    void ReadBox(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                 uint32_t box_height, uint32_t box_depth, void* destination, uint32_t bit_offset, uint64_t row_pitch,
                 uint64_t slice_pitch);
    void WriteBox(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                  uint32_t box_height, uint32_t box_depth, const void* source, uint32_t bit_offset,
                  uint64_t row_pitch, uint64_t slice_pitch);
    void ReadBoxSynced(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                       uint32_t box_height, uint32_t box_depth, void* destination, uint32_t bit_offset,
                       uint64_t row_pitch, uint64_t slice_pitch);
    void WriteBoxSynced(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                        uint32_t box_height, uint32_t box_depth, const void* source, uint32_t bit_offset,
                        uint64_t row_pitch, uint64_t slice_pitch);
    // The box's first byte, the bit offset of x within it and the level's
    // pitches; null without memory or outside the texture.
    uint8_t* GetBoxAddress(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t* bit_offset,
                           uint64_t* row_pitch, uint64_t* slice_pitch);
    void ReadTexel(float* destination, uint32_t x, uint32_t y, uint32_t z, uint32_t mip, uint32_t slice);
    void ReadColors(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                    uint32_t box_height, uint32_t box_depth, void* destination, uint64_t row_pitch,
                    uint64_t slice_pitch);
    void ReadVectors(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                     uint32_t box_height, uint32_t box_depth, void* destination, uint64_t row_pitch,
                     uint64_t slice_pitch);
    void WriteColors(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                     uint32_t box_height, uint32_t box_depth, const void* source, uint64_t row_pitch,
                     uint64_t slice_pitch);
    void WriteVectors(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, uint32_t box_width,
                      uint32_t box_height, uint32_t box_depth, const void* source, uint64_t row_pitch,
                      uint64_t slice_pitch);
    // Bilinear, coordinates 0-1.
    void Sample(float* destination, float u, float v, float w, uint32_t slice, uint32_t mip, bool wrap_u,
                bool wrap_v, bool wrap_w);
    void SampleCube(float* destination, const float* direction, uint32_t mip);
    // Blend modes: 0 replace (with conversion), 1 by source alpha, 2 add, 3
    // alpha test. unused is read by nothing; buffer null: one of buffer_size
    // bytes (0x8000 when 0) is made for the call.
    void CopyRegion(uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z, KZTEXTURE* source,
                    uint32_t source_slice, uint32_t source_mip, uint32_t source_x, uint32_t source_y,
                    uint32_t source_z, uint32_t region_width, uint32_t region_height, uint32_t region_depth,
                    uint32_t blend_mode, float blend_factor, uint32_t unused, uint32_t buffer_size, void* buffer);

    const float* GetOffset() const { return description.offset; }
    const float* GetScale() const { return description.scale; }

    // Field accessors of the packed words.
    uint32_t GetMipCount() const { return (state >> KZTEXTURE_STATE_MIPS_SHIFT) & 0xF; }
    uint32_t GetSampleCount() const { return ((state >> KZTEXTURE_STATE_SAMPLES_SHIFT) & 0x1F) + 1; }
    uint32_t GetRole() const { return (state >> KZTEXTURE_STATE_ROLE_SHIFT) & 0x7; }
    uint32_t GetKind() const { return (state >> KZTEXTURE_STATE_KIND_SHIFT) & 0xF; }
    uint32_t GetAccessClass() const { return (state >> KZTEXTURE_STATE_ACCESS_SHIFT) & 0x7; }
    uint32_t GetColorClass() const { return state & KZTEXTURE_STATE_COLOR_CLASS_MASK; }
    uint32_t GetBindFlags() const { return bind_misc & 0xFF; }
    uint32_t GetMiscFlags() const { return bind_misc >> 8; }
    uint32_t GetCpuAccessFlags() const { return (flags & 0x3) << 16; }
    bool IsInvalid() const { return (flags & KZTEXTURE_FLAG_INVALID) != 0; }

    const kzwchar* name;
    string_crc name_hash;
    int32_t format;
    KZTEXTURE_DESCRIPTION description;
    KZTEXTURE_BINDING* bindings[2];        // sentinel and first node of the circular list
    KZBINDING_RECORD sampler_defaults;
    uint64_t device_object;                // raw handle of the device resource, 0 = none
    std::atomic<int32_t> fence;
    uint32_t state;
    int32_t structure_stride;
    int32_t total_size;
    uint16_t width, height;
    uint8_t depth;
    uint8_t usage;
    uint8_t array_size;
    uint8_t sample_quality;
    uint32_t bind_misc;
    uint32_t flags;
    void* memory;
    KZSTATECACHE* view_caches[4];          // shader-resource, render-target, unordered-access, depth-stencil
    // Effect sampler slots bound to the texture (a ring; null when none),
    // guarded by the texture-binding lock.
    KZEFFECT_SAMPLER_SLOT* effect_slots = nullptr;

private:
    void Reset();
    void ChooseUsageAndFlags(const void* data);
    bool CreateDeviceResource(const void* data, bool source_holds_one_level);
    void CopySoftwareData(const void* data, bool source_holds_one_level);
    uint64_t SourceOffset(uint32_t slice, uint32_t mip, bool source_holds_one_level) const;
    void QueueRenderThreadWork(void (*work)(void*));
    void FreeViewCaches();
    void DropEffectSlots();
};

// Fills a description and initialises the texture; 1 or 0.
int KZTexture_Create(KZTEXTURE* texture, uint32_t format, uint32_t width, uint32_t height, uint32_t depth,
                     uint32_t array_size, uint32_t mips, const void* data, uint32_t color_class, uint32_t role,
                     const KZTEXTURE_PARAMETERS* parameters, string_crc name_hash, string_crc source_file_hash,
                     int source_line);

// The total size and memory alignment a description needs, measured on a
// temporary texture; always 1 (size 0 for a shape no texture can take).
int KZTexture_GetMemoryRequirements(uint32_t format, uint32_t width, uint32_t height, uint32_t depth,
                                    uint32_t array_size, uint32_t mips, uint32_t* out_size, uint32_t* out_alignment,
                                    uint32_t role, const KZTEXTURE_PARAMETERS* parameters);

// Copies a box of texel units of one level of the texture's CPU copy into the
// buffer at the given pitches: units are 4 x 4 blocks for block formats,
// texel pairs for the two packed pair formats (DXGI 68, 69) and texels
// otherwise. false without a copy or for a box outside the level.
bool KZTexture_ReadRegion(KZTEXTURE* texture, uint32_t slice, uint32_t mip, uint32_t x, uint32_t y, uint32_t z,
                          uint32_t width, uint32_t height, uint32_t depth, void* buffer, uint32_t bit_offset,
                          uint64_t row_pitch, uint64_t slice_pitch);
// The texel's address in memory (for block formats its block's); null
// without memory or outside the texture.
void* KZTexture_GetTexelAddress(KZTEXTURE* texture, uint32_t x, uint32_t y, uint32_t z, uint32_t mip,
                                uint32_t slice);
// The cube face 0-5 a direction points at, with its coordinates there.
uint32_t KZTexture_CubeFaceFromDirection(const float* direction, float* u, float* v);

// The render thread's halves of KZTEXTURE::Upload and KZTEXTURE::ReadBack:
// every sub-resource between the texture's memory and its device object.
void KZTexture_UploadOnRenderThread(void* texture);
void KZTexture_ReadBackOnRenderThread(void* texture);
// KZTEXTURE::UploadIfDirty as a plain callback (null is ignored).
void KZTexture_UploadIfDirty(void* texture);

// The full mip chain of a shape (1-15).
uint32_t KZTexture_GetFullMipCount(uint32_t format, uint32_t width, uint32_t height, uint32_t depth, uint32_t role);
uint32_t KZTexture_GetMipByteSize(const KZTEXTURE* texture, uint32_t mip);
// A pointer into the memory; null without memory or for a slice or level the
// texture does not have.
void* KZTexture_GetMipData(KZTEXTURE* texture, uint32_t slice, uint32_t mip);

// Device views for a view description (raw handles, 0 without a device or a
// texture, or when the device object cannot be made).
uint32_t KZTexture_GetShaderResourceView(KZTEXTURE* texture, const plat::rhi::ShaderResourceViewDesc* description);
uint32_t KZTexture_GetRenderTargetView(KZTEXTURE* texture, const plat::rhi::RenderTargetViewDesc* description);
uint32_t KZTexture_GetUnorderedAccessView(KZTEXTURE* texture, const plat::rhi::UnorderedAccessViewDesc* description);
uint32_t KZTexture_GetDepthStencilView(KZTEXTURE* texture, const plat::rhi::DepthStencilViewDesc* description);

// The one lock guarding the lists of a texture's users (binding records and
// effect sampler slots) and its last-use fence; made on first use.
KZCRITICALSECTION* KZTexture_GetBindingLock();
// Whether the texture was destroyed.
inline bool KZTexture_IsDestroyed(const KZTEXTURE* texture) {
    return texture && (texture->flags & KZTEXTURE_FLAG_DESTROYED) != 0;
}

// Whether the render thread has not yet passed the texture's last-use fence.
bool KZTexture_IsInUse(const KZTEXTURE* texture);

// Sampler bindings that reference a texture (null texture: detach only).
void KZTextureBinding_Attach(KZTEXTURE_BINDING* binding, KZTEXTURE* texture);
void KZTextureBinding_Detach(KZTEXTURE_BINDING* binding);
// Re-takes the texture's defaults for every setting the binding leaves to it.
void KZTextureBinding_TakeDefaults(KZTEXTURE_BINDING* binding);

// The supported sample count for a request, and its quality in out_quality.
uint32_t KZTexture_CheckMultisample(uint32_t format, uint32_t requested_count, uint32_t requested_quality,
                                    uint32_t* out_quality);

// The module: default textures shared by the process (reference counted).
void KZTexture_InitModule();
void KZTexture_ShutdownModule();
KZTEXTURE* KZTexture_GetDefault(uint32_t kind);
KZTEXTURE* KZTexture_GetDefaultByIndex(uint32_t index);
KZTEXTURE* KZTexture_GetDefault2D();
KZTEXTURE* KZTexture_GetDefaultCube();
float KZTexture_GetDefaultsValue();

// The name hash of the default textures.
constexpr string_crc KZTEXTURE_DEFAULT_NAME_HASH = 0xFC1A29DBu;
