#include "kzlibrary/graphics/kztexture.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzdisplaylistpool.h"
#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzrenderstate.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/graphics/kzstatecache.h"
#include "kzlibrary/graphics/kztextureresource.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"
#include "kzlibrary/thread/kzcriticalsection.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

constexpr uint32_t kMaxMips = 15;
constexpr uint32_t kLinearLayout = 31;

// The three process-wide locks, ready before any texture exists.
struct Locks {
    Locks()
    {
        KZCriticalSection_Init(&creation);
        KZCriticalSection_Init(&bindings);
        KZCriticalSection_Init(&views);
    }
    KZCRITICALSECTION creation;  // device objects and CPU copies
    KZCRITICALSECTION bindings;  // binding lists, last-use fences, defaults
    KZCRITICALSECTION views;     // all four view caches: views are made on the recording and render threads
};
Locks& TextureLocks()
{
    static Locks locks;
    return locks;
}

uint32_t BlockWidth(uint32_t format)
{
    return KZFormat_IsBlockCompressed(format) ? 4 : KZFormat_IsPackedPair(format) ? 2 : 1;
}
uint32_t BlockHeight(uint32_t format)
{
    return KZFormat_IsBlockCompressed(format) ? 4 : 1;
}
uint32_t CeilDiv(uint32_t value, uint32_t divisor)
{
    return (value + divisor - 1) / divisor;
}

bool TextureIsBufferKind(uint32_t kind)
{
    return kind == KZTEXTURE_KIND_BUFFER || kind == KZTEXTURE_KIND_CONSTANT_BUFFER || kind >= 11;
}

// The sampler settings a texture starts with: linear filtering, wrapping,
// no comparison, the whole mip range.
KZBINDING_RECORD DefaultSamplerRecord()
{
    KZBINDING_RECORD record{};
    record.sampler = 2u << KZSAMPLER_MIP_FILTER_SHIFT | 2u << KZSAMPLER_MIN_FILTER_SHIFT |
                     2u << KZSAMPLER_MAG_FILTER_SHIFT | 1u << KZSAMPLER_ADDRESS_U_SHIFT |
                     1u << KZSAMPLER_ADDRESS_V_SHIFT | 1u << KZSAMPLER_ADDRESS_W_SHIFT |
                     1u << KZSAMPLER_ANISOTROPY_SHIFT | 8u << KZSAMPLER_COMPARISON_SHIFT;
    record.range = 0xFFu << KZSAMPLER_LAST_MIP_SHIFT;
    record.min_lod = -3.402823466e+38f;
    record.max_lod = 3.402823466e+38f;
    return record;
}

const KZTEXTURE_PARAMETERS kDefaultParameters{};

uint32_t KindFromShape(uint32_t width, uint32_t height, uint32_t depth, uint32_t array_size, uint32_t samples,
                       uint32_t quality)
{
    if (samples > 1 || quality > 0) return array_size < 2 ? KZTEXTURE_KIND_2D_MS : KZTEXTURE_KIND_2D_MS_ARRAY;
    if (depth >= 2) return KZTEXTURE_KIND_3D;
    if (width != height || array_size % 6 != 0) return array_size < 2 ? KZTEXTURE_KIND_2D : KZTEXTURE_KIND_2D_ARRAY;
    return array_size < 7 ? KZTEXTURE_KIND_CUBE : KZTEXTURE_KIND_CUBE_ARRAY;
}

void ReleaseDeviceObject(uint64_t object, void*)
{
    if (rhi::Device* device = KZGraphics_GetDevice()) device->Release(uint32_t(object));
}

bool StampIsLater(int32_t candidate, int32_t current)
{
    return int32_t(uint32_t(candidate) - uint32_t(current)) > 0;
}

void WaitForFence(int32_t stamp)
{
    KZScreen_WaitForFence(stamp);
}

// The device views of a texture, one cache per kind of view.
enum ViewCache : uint32_t { kShaderResourceCache, kRenderTargetCache, kUnorderedAccessCache, kDepthStencilCache };

}  // namespace

// ---------------------------------------------------------------- record

KZTEXTURE::KZTEXTURE()
{
    Reset();
}

KZTEXTURE::~KZTEXTURE()
{
    DropEffectSlots();
}

// Effect slots still naming the texture lose it: they never point at a
// texture that is gone.
void KZTEXTURE::DropEffectSlots()
{
    // Slots are bound and unbound on the game thread, which also ends textures.
    if (!effect_slots) return;
    {
        KZSCOPEDLOCK lock(&TextureLocks().bindings);
        while (effect_slots) KZEffectBindingNode_DropTexture(effect_slots, this);
    }
    // Dropping moved the last use up to the frames that drew those bindings.
    WaitForFence(GetLastUseFence());
}

KZCRITICALSECTION* KZTexture_GetBindingLock()
{
    return &TextureLocks().bindings;
}

string_crc* KZTEXTURE::GetNameHash(string_crc* out) const
{
    *out = name_hash;
    return out;
}

void KZTEXTURE::Reset()
{
    name = nullptr;
    name_hash = 0;
    format = 0;
    description = KZTEXTURE_DESCRIPTION{};
    bindings[0] = bindings[1] = nullptr;
    sampler_defaults = KZBINDING_RECORD{};
    device_object = 0;
    fence.store(0, std::memory_order_relaxed);
    state = 0;
    structure_stride = 0;
    total_size = 0;
    width = height = 0;
    depth = usage = array_size = sample_quality = 0;
    bind_misc = 0;
    flags = 0;
    memory = nullptr;
    std::fill(std::begin(view_caches), std::end(view_caches), nullptr);
}

uint32_t KZTexture_GetFullMipCount(uint32_t format, uint32_t width, uint32_t height, uint32_t depth, uint32_t role)
{
    uint32_t largest = std::max(width, height);
    if ((role == KZTEXTURE_ROLE_GPU_WRITTEN || role == KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED) &&
        KZFormat_IsBlockCompressed(format))
        largest = std::max((width + 3) >> 2, (height + 3) >> 2);
    uint32_t span = std::max(depth, largest);
    return std::min<uint32_t>(span ? std::bit_width(span) : 1, kMaxMips);
}

int KZTEXTURE::Init(const KZTEXTURE_DESCRIPTION* desc, uint32_t in_width, uint32_t in_height, uint32_t in_depth,
                    uint32_t in_array_size, uint32_t mips, const void* data, uint32_t color_class, uint32_t role,
                    const KZTEXTURE_PARAMETERS* parameters, string_crc in_name_hash, string_crc source_file_hash,
                    int source_line)
{
    const KZTEXTURE_PARAMETERS& p = parameters ? *parameters : kDefaultParameters;
    uint32_t in_format = desc ? uint32_t(desc->format) : 0;
    Reset();
    // The record's fields are narrow: a shape that does not fit is refused
    // rather than cut to a different texture.
    bool fits = desc && KZFormat_GetInfo(in_format) && in_width >= 1 && in_width <= 0xFFFF && in_height >= 1 &&
                in_height <= 0xFFFF && in_depth >= 1 && in_depth <= 0xFF && in_array_size >= 1 &&
                in_array_size <= 0xFF && p.kind <= KZTEXTURE_KIND_MEMORY && color_class <= 7 && role <= 3 &&
                p.access_class <= 3;
    if (!fits) {
        flags = KZTEXTURE_FLAG_INVALID;
        return 0;
    }

    uint32_t full = KZTexture_GetFullMipCount(in_format, in_width, in_height, in_depth, role);
    uint32_t mip_count = mips > 0 && mips <= full ? mips : full;

    format = int32_t(in_format);
    name_hash = in_name_hash;
    description = *desc;

    uint32_t samples = uint32_t(std::clamp(p.sample_count, 1, 32));
    uint32_t quality = uint32_t(std::clamp(p.sample_quality, 0, 255));
    uint32_t access = p.ask_cpu_read_write ? KZTEXTURE_ACCESS_READ_WRITE : p.access_class;
    uint32_t kind = p.kind;
    state = color_class | role << KZTEXTURE_STATE_ROLE_SHIFT | access << KZTEXTURE_STATE_ACCESS_SHIFT |
            KZTEXTURE_STATE_CREATED | (p.ask_cpu_read_write ? uint32_t(KZTEXTURE_STATE_CPU_READ_WRITE) : 0u) |
            (samples - 1) << KZTEXTURE_STATE_SAMPLES_SHIFT | mip_count << KZTEXTURE_STATE_MIPS_SHIFT |
            (p.buffer_view_flags & 7) << KZTEXTURE_STATE_BUFFER_VIEW_SHIFT |
            (p.keep_cpu_copy ? uint32_t(KZTEXTURE_STATE_KEEPS_COPY) : 0u);
    sample_quality = uint8_t(quality);
    width = uint16_t(in_width);
    height = uint16_t(in_height);
    depth = uint8_t(in_depth);
    array_size = uint8_t(in_array_size);
    structure_stride = p.structure_stride;
    bind_misc = p.initial_bind_flags | p.initial_misc_flags << 8;
    flags = kLinearLayout << KZTEXTURE_FLAG_LAYOUT_SHIFT | (p.deferred ? uint32_t(KZTEXTURE_FLAG_DEFERRED) : 0u);

    sampler_defaults = DefaultSamplerRecord();
    if (color_class <= 1) sampler_defaults.sampler |= 1u << KZSAMPLER_SRGB_SHIFT;
    sampler_defaults.texture = this;

    if (p.ask_unordered_access) bind_misc |= rhi::kBindUnorderedAccess;
    if (p.ask_mip_generation) bind_misc |= rhi::kMiscGenerateMips << 8;
    if (p.ask_constant_buffer && kind == KZTEXTURE_KIND_CONSTANT_BUFFER) bind_misc |= rhi::kBindConstantBuffer;
    if (kind == 0) kind = KindFromShape(in_width, in_height, in_depth, in_array_size, samples, quality);
    state |= kind << KZTEXTURE_STATE_KIND_SHIFT;

    ChooseUsageAndFlags(data);

    if (TextureIsBufferKind(kind) && structure_stride == 0) structure_stride = int32_t(GetRowPitch(0));
    flags |= 2u << KZTEXTURE_FLAG_ALIGNMENT_SHIFT;
    uint64_t total = GetSubresourceOffset(array_size - 1u, mip_count);
    if (total > uint64_t(INT32_MAX)) {
        Reset();
        flags = KZTEXTURE_FLAG_INVALID;
        return 0;
    }
    total_size = int32_t(total);

    int result = 1;
    if (p.existing_resource) {
        state &= ~KZTEXTURE_STATE_KEEPS_COPY;
        flags &= ~KZTEXTURE_FLAG_DEFERRED;
        if (rhi::Device* device = KZGraphics_GetDevice()) {
            device->AddRef(p.existing_resource);
            device_object = p.existing_resource;
        }
        result = CreateDeviceObjects(nullptr, false, p.heap, p.heap_flags, p.passed_through, source_file_hash,
                                     source_line);
    } else if (state & KZTEXTURE_STATE_KEEPS_COPY) {
        bool lazy_target = p.create_targets_lazily && !data && access == KZTEXTURE_ACCESS_WRITE_ONCE &&
                           (role == KZTEXTURE_ROLE_GPU_WRITTEN || role == KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED);
        if (!lazy_target)
            result = CreateDeviceObjects(data, p.source_holds_one_level, p.heap, p.heap_flags, p.passed_through,
                                         source_file_hash, source_line);
    } else if (data) {
        SetMemory(const_cast<void*>(data));
        result = (flags & KZTEXTURE_FLAG_INVALID) ? 0 : 1;
    }
    if (!result) flags |= KZTEXTURE_FLAG_INVALID;
    return result;
}

void KZTEXTURE::ChooseUsageAndFlags(const void* data)
{
    uint32_t role = GetRole();
    uint32_t access = GetAccessClass();
    uint32_t kind = GetKind();
    if (role == KZTEXTURE_ROLE_SOFTWARE) {
        if (access == KZTEXTURE_ACCESS_WRITE_ONCE) {
            state &= ~(7u << KZTEXTURE_STATE_ACCESS_SHIFT);
            state |= KZTEXTURE_ACCESS_READ_WRITE << KZTEXTURE_STATE_ACCESS_SHIFT;
        }
        return;
    }
    usage = rhi::kUsageDefault;
    uint32_t cpu = 0;
    if (access == KZTEXTURE_ACCESS_WRITE_OFTEN && role == KZTEXTURE_ROLE_SAMPLED) {
        usage = rhi::kUsageDynamic;
        cpu = rhi::kCpuAccessWrite;
    } else if (access == KZTEXTURE_ACCESS_WRITE_ONCE && role == KZTEXTURE_ROLE_SAMPLED && data &&
               (GetBindFlags() & ~0x0Fu) == 0) {
        usage = rhi::kUsageImmutable;
    } else if (role == KZTEXTURE_ROLE_GPU_WRITTEN && access == KZTEXTURE_ACCESS_READ_BACK) {
        usage = rhi::kUsageStaging;
        cpu = rhi::kCpuAccessRead;
    } else if (role == KZTEXTURE_ROLE_GPU_WRITTEN && access == KZTEXTURE_ACCESS_READ_WRITE) {
        usage = rhi::kUsageStaging;
        cpu = rhi::kCpuAccessRead | rhi::kCpuAccessWrite;
    }
    flags |= cpu >> 16;

    uint32_t bind = 0;
    bool constant_buffer = GetBindFlags() & rhi::kBindConstantBuffer;
    if (!constant_buffer && usage != rhi::kUsageStaging &&
        (role == KZTEXTURE_ROLE_SAMPLED || role == KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED))
        bind |= rhi::kBindShaderResource;
    if (usage == rhi::kUsageDefault && !KZFormat_IsBlockCompressed(uint32_t(format))) {
        if (KZFormat_IsDepth(uint32_t(format))) {
            bind |= rhi::kBindDepthStencil;
        } else if (role == KZTEXTURE_ROLE_GPU_WRITTEN || role == KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED) {
            if (kind < 11 && kind != KZTEXTURE_KIND_CONSTANT_BUFFER) bind |= rhi::kBindRenderTarget;
            if (GetSampleCount() == 1 && sample_quality == 0) bind |= rhi::kBindUnorderedAccess;
        }
    }
    uint32_t misc = 0;
    if (kind == KZTEXTURE_KIND_CUBE || kind == KZTEXTURE_KIND_CUBE_ARRAY) misc |= rhi::kMiscTextureCube;
    if (kind == KZTEXTURE_KIND_STRUCTURED_APPEND || kind == KZTEXTURE_KIND_STRUCTURED_UNORDERED)
        bind |= rhi::kBindUnorderedAccess;
    if (kind == KZTEXTURE_KIND_STRUCTURED_APPEND) state |= 2u << KZTEXTURE_STATE_BUFFER_VIEW_SHIFT;
    if (kind >= KZTEXTURE_KIND_STRUCTURED && kind <= KZTEXTURE_KIND_STRUCTURED_UNORDERED)
        misc |= rhi::kMiscBufferStructured;
    bind_misc |= bind | misc << 8;

    if (usage == rhi::kUsageDynamic && (state & KZTEXTURE_STATE_KEEPS_COPY)) flags |= KZTEXTURE_FLAG_LENT_MEMORY;

    if (GetSampleCount() > 1 || sample_quality > 0) {
        uint32_t quality = 0;
        uint32_t count = KZTexture_CheckMultisample(uint32_t(format), GetSampleCount(), sample_quality, &quality);
        state = (state & ~(0x1Fu << KZTEXTURE_STATE_SAMPLES_SHIFT)) | (count - 1) << KZTEXTURE_STATE_SAMPLES_SHIFT;
        sample_quality = uint8_t(quality);
    }
}

// ---------------------------------------------------------------- layout

uint32_t KZTEXTURE::GetBitsPerBlock() const
{
    uint32_t f = uint32_t(format);
    return KZFormat_GetBitsPerTexel(f) * BlockWidth(f) * BlockHeight(f);
}

uint32_t KZTEXTURE::GetRowPitch(uint32_t mip) const
{
    uint32_t blocks = std::max(1u, CeilDiv(mip < 32 ? uint32_t(width) >> mip : 0, BlockWidth(uint32_t(format))));
    return (GetBitsPerBlock() * blocks + 7) >> 3;
}

uint32_t KZTEXTURE::GetSlicePitch(uint32_t mip) const
{
    uint32_t rows = std::max(1u, CeilDiv(mip < 32 ? uint32_t(height) >> mip : 0, BlockHeight(uint32_t(format))));
    return GetRowPitch(mip) * rows;
}

uint32_t KZTEXTURE::GetMipSize(uint32_t mip) const
{
    return GetSlicePitch(mip) * std::max(1u, mip < 32 ? uint32_t(depth) >> mip : 0);
}

uint64_t KZTEXTURE::GetSubresourceOffset(uint32_t slice, uint32_t mip, uint32_t mip_count, uint32_t slice_gap) const
{
    uint64_t slice_size = 0;
    for (uint32_t level = 0; level < mip_count; ++level) slice_size += GetMipSize(level);
    if (mip >= mip_count) {
        ++slice;
        mip = 0;
    }
    uint32_t slices = std::max<uint32_t>(array_size, 1);
    if (slice >= slices) return uint64_t(slices - 1) * (slice_gap + slice_size) + slice_size;
    uint64_t offset = uint64_t(slice) * (slice_gap + slice_size);
    for (uint32_t level = 0; level < mip; ++level) offset += GetMipSize(level);
    return offset;
}

uint64_t KZTEXTURE::GetSubresourceOffset(uint32_t slice, uint32_t mip) const
{
    return GetSubresourceOffset(slice, mip, GetMipCount(), 0);
}

uint32_t KZTexture_GetMipByteSize(const KZTEXTURE* texture, uint32_t mip)
{
    if (!texture || texture->array_size == 0) return 0;
    uint32_t last = texture->array_size - 1u;
    return uint32_t(texture->GetSubresourceOffset(last, mip + 1) - texture->GetSubresourceOffset(last, mip));
}

void* KZTexture_GetMipData(KZTEXTURE* texture, uint32_t slice, uint32_t mip)
{
    if (!texture || !texture->memory) return nullptr;
    // Clamped offsets point at the end of the memory: nothing may be written
    // there, so a level or slice the texture does not have gives null.
    if (slice >= texture->array_size || mip >= texture->GetMipCount()) return nullptr;
    return static_cast<uint8_t*>(texture->memory) + texture->GetSubresourceOffset(slice, mip);
}

uint64_t KZTEXTURE::SourceOffset(uint32_t slice, uint32_t mip, bool source_holds_one_level) const
{
    if (!source_holds_one_level) return GetSubresourceOffset(slice, mip);
    return uint64_t(slice) * GetMipSize(0);
}

// ---------------------------------------------------------------- device objects

int KZTEXTURE::CreateDeviceObjects(const void* data, bool source_holds_one_level, KZHEAPINTERFACE* heap,
                                   uint32_t heap_flags, int32_t, string_crc source_file_hash, int source_line)
{
    KZSCOPEDLOCK lock(&TextureLocks().creation);
    if (device_object) return 1;
    if (flags & KZTEXTURE_FLAG_DEVICE_FAILED) return 0;
    rhi::Device* device = KZGraphics_GetDevice();
    if (device) {
        uint32_t level = device->GetFeatureLevel();
        if (level <= rhi::kFeatureLevel10_1) bind_misc &= ~uint32_t(rhi::kBindUnorderedAccess);
        if (level <= rhi::kFeatureLevel10_0 && GetSampleCount() > 1 && (GetBindFlags() & rhi::kBindDepthStencil))
            bind_misc &= ~uint32_t(rhi::kBindShaderResource);
    }

    int result = 1;
    bool keeps_copy = state & KZTEXTURE_STATE_KEEPS_COPY;
    bool wants_copy = GetAccessClass() != KZTEXTURE_ACCESS_WRITE_ONCE || (flags & KZTEXTURE_FLAG_DEFERRED);
    if (!memory && !(flags & KZTEXTURE_FLAG_LENT_MEMORY) && keeps_copy && wants_copy && total_size > 0) {
        uint32_t alignment = 1u << ((flags >> KZTEXTURE_FLAG_ALIGNMENT_SHIFT) & 0x1F);
        memory = KZHeap_AllocateFrom(uint64_t(total_size), heap ? heap : KZHeap_GetGlobalHeap(), heap_flags,
                                     source_file_hash, source_line, alignment, 0);
        if (memory) std::memset(memory, 0, size_t(total_size));
        else result = 0;
    }

    if (GetRole() == KZTEXTURE_ROLE_SOFTWARE) {
        if (data && memory) CopySoftwareData(data, source_holds_one_level);
        return result;
    }
    if (!device) return result;  // without a device only the CPU copy exists

    if (!CreateDeviceResource(data, source_holds_one_level)) {
        // Asked again on every use, a refused description would fail the same
        // way each time: it is marked once instead.
        flags |= KZTEXTURE_FLAG_DEVICE_FAILED | KZTEXTURE_FLAG_INVALID;
        return 0;
    }
    if (GetAccessClass() == KZTEXTURE_ACCESS_WRITE_ONCE && !keeps_copy) memory = nullptr;
    if (!(flags & KZTEXTURE_FLAG_DEFERRED)) {
        state &= ~KZTEXTURE_STATE_DIRTY;
        return result;
    }
    // Memory-only textures stay deferred: their data goes through the copy.
    if (data && memory && data != memory) {
        for (uint32_t slice = 0; slice < array_size; ++slice)
            for (uint32_t mip = 0; mip < GetMipCount(); ++mip)
                std::memcpy(KZTexture_GetMipData(this, slice, mip),
                            static_cast<const uint8_t*>(data) + SourceOffset(slice, source_holds_one_level ? 0 : mip,
                                                                             source_holds_one_level),
                            KZTexture_GetMipByteSize(this, mip));
    }
    // Marked dirty for the upload; an upload of a texture that is still
    // deferred does nothing, so none is asked for.
    state |= KZTEXTURE_STATE_DIRTY;
    return result;
}

void KZTEXTURE::CopySoftwareData(const void* data, bool source_holds_one_level)
{
    uint32_t levels = source_holds_one_level ? 1 : GetMipCount();
    for (uint32_t slice = 0; slice < array_size; ++slice)
        for (uint32_t mip = 0; mip < levels; ++mip)
            std::memcpy(KZTexture_GetMipData(this, slice, mip),
                        static_cast<const uint8_t*>(data) + SourceOffset(slice, mip, source_holds_one_level),
                        KZTexture_GetMipByteSize(this, mip));
}

bool KZTEXTURE::CreateDeviceResource(const void* data, bool source_holds_one_level)
{
    rhi::Device* device = KZGraphics_GetDevice();
    uint32_t kind = GetKind();
    if (kind == KZTEXTURE_KIND_MEMORY) return true;
    bool with_data = data && !(flags & KZTEXTURE_FLAG_DEFERRED) && GetSampleCount() == 1 && sample_quality == 0;
    flags &= ~KZTEXTURE_FLAG_DEFERRED;

    uint32_t mips = GetMipCount();
    std::vector<rhi::SubresourceData> initial(with_data ? size_t(mips) * array_size : 0);
    for (uint32_t slice = 0; with_data && slice < array_size; ++slice) {
        for (uint32_t mip = 0; mip < mips; ++mip) {
            uint32_t source_mip = source_holds_one_level ? 0 : mip;
            initial[slice * mips + mip] = {
                static_cast<const uint8_t*>(data) + SourceOffset(slice, source_mip, source_holds_one_level),
                GetRowPitch(source_mip), GetSlicePitch(source_mip)};
        }
    }
    const rhi::SubresourceData* init = with_data ? initial.data() : nullptr;

    rhi::Resource resource = rhi::Resource::kNull;
    rhi::Status status;
    if (TextureIsBufferKind(kind)) {
        rhi::BufferDesc desc;
        desc.byte_width = uint32_t(total_size);
        desc.usage = usage;
        desc.bind_flags = GetBindFlags();
        desc.cpu_access_flags = GetCpuAccessFlags();
        desc.misc_flags = GetMiscFlags();
        desc.structure_byte_stride = (desc.misc_flags & rhi::kMiscBufferStructured) ? uint32_t(structure_stride) : 0;
        status = device->CreateBuffer(desc, init, &resource);
    } else {
        bool block = KZFormat_IsBlockCompressed(uint32_t(format));
        rhi::TextureDesc desc;
        desc.dimension = kind == KZTEXTURE_KIND_1D || kind == KZTEXTURE_KIND_1D_ARRAY ? rhi::kDimensionTexture1D
                         : kind == KZTEXTURE_KIND_3D                                  ? rhi::kDimensionTexture3D
                                                                                      : rhi::kDimensionTexture2D;
        desc.width = block ? (width + 3u) & ~3u : width;
        desc.height = desc.dimension == rhi::kDimensionTexture1D ? 1 : block ? (height + 3u) & ~3u : height;
        desc.depth = desc.dimension == rhi::kDimensionTexture3D ? depth : 1;
        desc.array_size = desc.dimension == rhi::kDimensionTexture3D ? 1 : array_size;
        desc.mip_levels = mips;
        desc.format = KZFormat_GetTypeless(uint32_t(format));
        desc.sample_count = GetSampleCount();
        desc.sample_quality = sample_quality;
        desc.usage = usage;
        desc.bind_flags = GetBindFlags();
        desc.cpu_access_flags = GetCpuAccessFlags();
        desc.misc_flags = GetMiscFlags();
        status = device->CreateTexture(desc, init, &resource);
    }
    if (status != rhi::Status::kOk) return false;
    device_object = rhi::HandleValue(resource);
    return true;
}

void KZTEXTURE::SetMemory(void* new_memory)
{
    bool changed = new_memory != memory;
    if (changed) {
        ReleaseDeviceObjects();
        flags &= ~KZTEXTURE_FLAG_DEVICE_FAILED;
        state |= KZTEXTURE_STATE_DIRTY;
        // The caller's memory is never the texture's to free: a texture that
        // kept its own copy gives that up with it.
        if (new_memory) state &= ~KZTEXTURE_STATE_KEEPS_COPY;
    }
    memory = new_memory;
    if (!memory || (device_object && !changed)) return;
    bool no_data = GetAccessClass() == KZTEXTURE_ACCESS_READ_BACK || (flags & KZTEXTURE_FLAG_DEFERRED);
    if (CreateDeviceObjects(no_data ? nullptr : memory, false, nullptr, 0, -1, 0, 0))
        flags &= ~KZTEXTURE_FLAG_INVALID;
    else
        flags |= KZTEXTURE_FLAG_INVALID;
}

// ---------------------------------------------------------------- uploads

namespace {

// One sub-resource of a texture as the render-thread work sees it.
struct Subresource {
    uint32_t index;
    uint8_t* memory;
    uint32_t row_pitch, slice_pitch, rows, layers;
};

// Runs the work for every sub-resource of a texture that has a device object
// and memory, on the render thread.
template <class Work>
void ForEachSubresource(KZTEXTURE* texture, Work work)
{
    rhi::Device* device = KZGraphics_GetDevice();
    if (!device || !texture->device_object || !texture->memory) return;
    rhi::Context& context = device->GetImmediateContext();
    rhi::Resource resource = static_cast<rhi::Resource>(texture->device_object);
    uint32_t mips = texture->GetMipCount();
    for (uint32_t slice = 0; slice < texture->array_size; ++slice) {
        for (uint32_t mip = 0; mip < mips; ++mip) {
            Subresource sub;
            sub.index = slice * mips + mip;
            sub.memory = static_cast<uint8_t*>(KZTexture_GetMipData(texture, slice, mip));
            sub.row_pitch = texture->GetRowPitch(mip);
            sub.slice_pitch = texture->GetSlicePitch(mip);
            sub.rows = sub.slice_pitch / std::max(1u, sub.row_pitch);
            sub.layers = std::max(1u, uint32_t(texture->depth) >> mip);
            work(context, resource, sub);
        }
    }
}

// Rows between the texture's packed memory and a mapped sub-resource.
void CopyRows(const Subresource& sub, const rhi::MappedSubresource& mapped, bool to_memory)
{
    for (uint32_t z = 0; z < sub.layers; ++z) {
        for (uint32_t y = 0; y < sub.rows; ++y) {
            uint8_t* packed = sub.memory + size_t(z) * sub.slice_pitch + size_t(y) * sub.row_pitch;
            uint8_t* device = static_cast<uint8_t*>(mapped.data) + size_t(z) * mapped.depth_pitch +
                              size_t(y) * mapped.row_pitch;
            if (to_memory) std::memcpy(packed, device, sub.row_pitch);
            else std::memcpy(device, packed, sub.row_pitch);
        }
    }
}

// Render thread: the texture's memory into its device object.
void UploadOnRenderThread(void* argument)
{
    auto* texture = static_cast<KZTEXTURE*>(argument);
    ForEachSubresource(texture, [&](rhi::Context& context, rhi::Resource resource, const Subresource& sub) {
        if (texture->usage == rhi::kUsageDefault) {
            context.UpdateSubresource(resource, sub.index, nullptr, sub.memory, sub.row_pitch, sub.slice_pitch);
            return;
        }
        rhi::MappedSubresource mapped;
        if (context.Map(resource, sub.index, rhi::kMapWriteDiscard, 0, &mapped) != rhi::Status::kOk) return;
        CopyRows(sub, mapped, false);
        context.Unmap(resource, sub.index);
    });
}

// Render thread: the device object's contents into the texture's memory.
void TextureReadBackOnRenderThread(void* argument)
{
    ForEachSubresource(static_cast<KZTEXTURE*>(argument),
                       [&](rhi::Context& context, rhi::Resource resource, const Subresource& sub) {
                           rhi::MappedSubresource mapped;
                           if (context.Map(resource, sub.index, rhi::kMapRead, 0, &mapped) != rhi::Status::kOk)
                               return;
                           CopyRows(sub, mapped, true);
                           context.Unmap(resource, sub.index);
                       });
}

}  // namespace

void KZTEXTURE::QueueRenderThreadWork(void (*work)(void*))
{
    // Without a display-list pool no render thread runs: the work is done
    // here, rather than queued where nothing would ever run it.
    if (!KZDisplayListPool_GetActive()) {
        work(this);
        return;
    }
    int32_t stamp = KZDisplayListPool_RunOnRenderThread(work, this);
    fence.store(stamp, std::memory_order_release);
}

void KZTEXTURE::Upload()
{
    CreateDeviceObjects(nullptr, false, nullptr, 0, -1, 0, 0);
    if (usage != rhi::kUsageDefault && usage != rhi::kUsageDynamic) return;
    if (!device_object || !memory || (flags & KZTEXTURE_FLAG_DEFERRED)) return;
    state &= ~KZTEXTURE_STATE_DIRTY;
    QueueRenderThreadWork(UploadOnRenderThread);
}

void KZTEXTURE::UploadIfDirty()
{
    if (state & KZTEXTURE_STATE_DIRTY) Upload();
}

void KZTexture_UploadIfDirty(void* texture)
{
    if (texture) static_cast<KZTEXTURE*>(texture)->UploadIfDirty();
}

void KZTEXTURE::UploadAndWait()
{
    Upload();
    WaitForFence(GetLastUseFence());
}

void KZTEXTURE::RequestReadBack()
{
    if (usage != rhi::kUsageStaging || !device_object || !memory || (flags & KZTEXTURE_FLAG_DEFERRED)) return;
    QueueRenderThreadWork(TextureReadBackOnRenderThread);
    state |= KZTEXTURE_STATE_DIRTY;
}

void KZTEXTURE::ReadBack()
{
    RequestReadBack();
    WaitForFence(GetLastUseFence());
}

// ---------------------------------------------------------------- views

namespace {

template <class Desc, class Handle>
uint32_t CachedView(KZTEXTURE* texture, ViewCache cache_index, const Desc* desc,
                    rhi::Status (rhi::Device::*create)(rhi::Resource, const Desc*, Handle*))
{
    rhi::Device* device = KZGraphics_GetDevice();
    if (!texture || !desc || !device) return 0;
    texture->CreateDeviceObjects(nullptr, false, nullptr, 0, -1, 0, 0);
    if (!texture->device_object) return 0;
    KZSCOPEDLOCK lock(&TextureLocks().views);
    KZSTATECACHE*& cache = texture->view_caches[cache_index];
    if (!cache) {
        cache = static_cast<KZSTATECACHE*>(KZ_ALLOCATE_ALIGNED(sizeof(KZSTATECACHE), alignof(KZSTATECACHE)));
        if (!cache) return 0;
        cache->root = nullptr;
    }
    KZSTATECACHE_NODE* node = KZStateCache_Find(cache, desc, sizeof(Desc), true);
    if (!node) return 0;
    if (!node->device_object) {
        Handle view = Handle::kNull;
        (device->*create)(static_cast<rhi::Resource>(texture->device_object), desc, &view);
        node->device_object = rhi::HandleValue(view);
    }
    return uint32_t(node->device_object);
}

}  // namespace

uint32_t KZTexture_GetShaderResourceView(KZTEXTURE* texture, const rhi::ShaderResourceViewDesc* description)
{
    return CachedView(texture, kShaderResourceCache, description, &rhi::Device::CreateShaderResourceView);
}

uint32_t KZTexture_GetRenderTargetView(KZTEXTURE* texture, const rhi::RenderTargetViewDesc* description)
{
    return CachedView(texture, kRenderTargetCache, description, &rhi::Device::CreateRenderTargetView);
}

uint32_t KZTexture_GetUnorderedAccessView(KZTEXTURE* texture, const rhi::UnorderedAccessViewDesc* description)
{
    return CachedView(texture, kUnorderedAccessCache, description, &rhi::Device::CreateUnorderedAccessView);
}

uint32_t KZTexture_GetDepthStencilView(KZTEXTURE* texture, const rhi::DepthStencilViewDesc* description)
{
    return CachedView(texture, kDepthStencilCache, description, &rhi::Device::CreateDepthStencilView);
}

void KZTEXTURE::FreeViewCaches()
{
    KZSCOPEDLOCK lock(&TextureLocks().views);
    for (KZSTATECACHE*& cache : view_caches) {
        if (!cache) continue;
        KZStateCache_Free(cache, ReleaseDeviceObject, nullptr);
        KZHeap_Free(cache);
        cache = nullptr;
    }
}

// ---------------------------------------------------------------- sampler defaults and bindings

void KZTEXTURE::SetSamplerSetting(uint32_t setting, uint32_t value, bool notify)
{
    KZSCOPEDLOCK lock(&TextureLocks().bindings);
    KZBINDING_RECORD* defaults = &sampler_defaults;
    if (!KZBindingRecord_SetProperty(defaults, setting, value) || !notify) return;
    if (KZEFFECT_SAMPLER_SLOT* first = effect_slots) {
        KZEFFECT_SAMPLER_SLOT* slot = first;
        do {
            KZEffectBindingNode_MarkChanged(slot);
            slot = KZEffectBindingNode_Next(slot);
        } while (slot != first);
    }
    KZTEXTURE_BINDING* sentinel = bindings[0];
    if (!sentinel) return;
    for (KZTEXTURE_BINDING* binding = sentinel->next; binding != sentinel; binding = binding->next)
        KZTextureBinding_TakeDefaults(binding);
}

void KZTEXTURE::SetAddressMode(uint32_t axis, uint32_t mode)
{
    if (axis <= 2) SetSamplerSetting(axis, mode, true);
}
void KZTEXTURE::SetBorderColor(uint32_t rgba8)
{
    SetSamplerSetting(3, rgba8, true);
}
void KZTEXTURE::SetMagFilter(uint32_t value)
{
    SetSamplerSetting(4, value, true);
}
void KZTEXTURE::SetMinFilter(uint32_t value)
{
    SetSamplerSetting(5, value, true);
}
void KZTEXTURE::SetMipFilter(uint32_t value)
{
    SetSamplerSetting(6, value, true);
}
void KZTEXTURE::SetMaxAnisotropy(uint32_t value)
{
    SetSamplerSetting(12, value, true);
}
uint32_t KZTEXTURE::GetBorderColor() const
{
    return KZBindingRecord_GetProperty(&sampler_defaults, 3);
}

namespace {

// The sampler-word bits each override flag protects.
struct OverrideBits {
    uint16_t flag;
    uint32_t sampler_mask;
};
constexpr OverrideBits kOverrideBits[] = {
    {KZSAMPLER_OVERRIDE_ADDRESS_U, 7u << KZSAMPLER_ADDRESS_U_SHIFT},
    {KZSAMPLER_OVERRIDE_ADDRESS_V, 7u << KZSAMPLER_ADDRESS_V_SHIFT},
    {KZSAMPLER_OVERRIDE_ADDRESS_W, 7u << KZSAMPLER_ADDRESS_W_SHIFT},
    {KZSAMPLER_OVERRIDE_MAG_FILTER, 3u << KZSAMPLER_MAG_FILTER_SHIFT},
    {KZSAMPLER_OVERRIDE_MIN_FILTER, 3u << KZSAMPLER_MIN_FILTER_SHIFT},
    {KZSAMPLER_OVERRIDE_MIP_FILTER, 3u << KZSAMPLER_MIP_FILTER_SHIFT},
    {KZSAMPLER_OVERRIDE_ANISOTROPY, 0x1Fu << KZSAMPLER_ANISOTROPY_SHIFT},
    {KZSAMPLER_OVERRIDE_COMPARISON, 0xFu << KZSAMPLER_COMPARISON_SHIFT},
    {KZSAMPLER_OVERRIDE_SRGB, 1u << KZSAMPLER_SRGB_SHIFT},
};
constexpr uint32_t kFirstSliceMask = 0xFFFFFu << KZSAMPLER_FIRST_SLICE_SHIFT;

}  // namespace

void KZTextureBinding_TakeDefaults(KZTEXTURE_BINDING* binding)
{
    KZTEXTURE* texture = binding ? binding->record.texture : nullptr;
    if (!texture) return;
    const KZBINDING_RECORD& defaults = texture->sampler_defaults;
    KZBINDING_RECORD& record = binding->record;
    for (const OverrideBits& bits : kOverrideBits)
        if (!(binding->override_flags & bits.flag))
            record.sampler = (record.sampler & ~bits.sampler_mask) | (defaults.sampler & bits.sampler_mask);
    if (!(binding->override_flags & KZSAMPLER_OVERRIDE_FIRST_SLICE))
        record.range = (record.range & ~kFirstSliceMask) | (defaults.range & kFirstSliceMask);
    if (!(binding->override_flags & KZSAMPLER_OVERRIDE_BORDER)) {
        std::memcpy(record.border_color, defaults.border_color, sizeof record.border_color);
        std::memcpy(record.reserved, defaults.reserved, sizeof record.reserved);
    }
    record.cached_sampler = 0;
    record.cached_view = 0;
    binding->changed = 1;
}

void KZTextureBinding_Attach(KZTEXTURE_BINDING* binding, KZTEXTURE* texture)
{
    KZTextureBinding_Detach(binding);
    if (!binding || !texture) return;
    KZSCOPEDLOCK lock(&TextureLocks().bindings);
    if (!texture->bindings[0]) {
        // The sentinel lives with the first binding list the texture needs.
        auto* sentinel = static_cast<KZTEXTURE_BINDING*>(
            KZ_ALLOCATE_ALIGNED(sizeof(KZTEXTURE_BINDING), alignof(KZTEXTURE_BINDING)));
        if (!sentinel) return;
        new (sentinel) KZTEXTURE_BINDING{};
        sentinel->previous = sentinel->next = sentinel;
        texture->bindings[0] = sentinel;
    }
    KZTEXTURE_BINDING* sentinel = texture->bindings[0];
    binding->next = sentinel->next;
    binding->previous = sentinel;
    sentinel->next->previous = binding;
    sentinel->next = binding;
    texture->bindings[1] = sentinel->next;
    binding->record.texture = texture;
    KZTextureBinding_TakeDefaults(binding);
}

void KZTextureBinding_Detach(KZTEXTURE_BINDING* binding)
{
    if (!binding) return;
    KZSCOPEDLOCK lock(&TextureLocks().bindings);
    KZTEXTURE* texture = binding->record.texture;
    if (binding->next && binding->previous) {
        binding->previous->next = binding->next;
        binding->next->previous = binding->previous;
        if (texture && texture->bindings[0]) texture->bindings[1] = texture->bindings[0]->next;
    }
    binding->next = binding->previous = nullptr;
    binding->record.texture = nullptr;
}

// ---------------------------------------------------------------- release

int32_t KZTEXTURE::GetLastUseFence() const
{
    KZSCOPEDLOCK lock(&TextureLocks().bindings);
    int32_t last = fence.load(std::memory_order_acquire);
    KZTEXTURE_BINDING* sentinel = bindings[0];
    if (!sentinel) return last;
    for (KZTEXTURE_BINDING* binding = sentinel->next; binding != sentinel; binding = binding->next) {
        int32_t owner = binding->owner_fence.load(std::memory_order_acquire);
        if (StampIsLater(owner, last)) last = owner;
    }
    return last;
}

bool KZTexture_IsInUse(const KZTEXTURE* texture)
{
    return texture && KZScreen_IsFencePending(texture->GetLastUseFence());
}

void KZTEXTURE::ReleaseDeviceObjects()
{
    WaitForFence(GetLastUseFence());
    FreeViewCaches();
    KZSCOPEDLOCK lock(&TextureLocks().creation);
    if (device_object) {
        ReleaseDeviceObject(device_object, nullptr);
        device_object = 0;
    }
    if ((state & KZTEXTURE_STATE_KEEPS_COPY) && !(flags & KZTEXTURE_FLAG_LENT_MEMORY) && memory) {
        KZHeap_Free(memory);
        memory = nullptr;
    }
}

void KZTEXTURE::Destroy()
{
    DropEffectSlots();
    WaitForFence(GetLastUseFence());
    {
        KZSCOPEDLOCK lock(&TextureLocks().bindings);
        if (KZTEXTURE_BINDING* sentinel = bindings[0]) {
            while (sentinel->next != sentinel) {
                KZTEXTURE_BINDING* binding = sentinel->next;
                sentinel->next = binding->next;
                binding->next->previous = sentinel;
                binding->next = binding->previous = nullptr;
                binding->record.texture = nullptr;
            }
            KZHeap_Free(sentinel);
        }
        bindings[0] = bindings[1] = nullptr;
    }
    DropEffectSlots();
    ReleaseDeviceObjects();
    Reset();
    flags = KZTEXTURE_FLAG_INVALID | KZTEXTURE_FLAG_DESTROYED;
}

// ---------------------------------------------------------------- creation

int KZTexture_Create(KZTEXTURE* texture, uint32_t format, uint32_t width, uint32_t height, uint32_t depth,
                     uint32_t array_size, uint32_t mips, const void* data, uint32_t color_class, uint32_t role,
                     const KZTEXTURE_PARAMETERS* parameters, string_crc name_hash, string_crc source_file_hash,
                     int source_line)
{
    if (!texture) return 0;
    KZTEXTURE_DESCRIPTION desc{};
    const KZTEXEL_DXGI_PROPERTIES* info = KZFormat_GetInfo(format);
    if (color_class <= 1 && info && info->channel_bits[0] <= 8) desc.flags |= KZTEXTURE_DESCRIPTION_SRGB;
    desc.format = int32_t(format);
    for (int i = 0; i < 4; ++i) desc.scale[i] = desc.extra[i] = 1.0f;
    return texture->Init(&desc, width, height, depth, array_size, mips, data, color_class, role, parameters,
                         name_hash, source_file_hash, source_line);
}

int KZTexture_GetMemoryRequirements(uint32_t format, uint32_t width, uint32_t height, uint32_t depth,
                                    uint32_t array_size, uint32_t mips, uint32_t* out_size, uint32_t* out_alignment,
                                    uint32_t role, const KZTEXTURE_PARAMETERS* parameters)
{
    KZTEXTURE temporary;
    KZTexture_Create(&temporary, format, width, height, depth, array_size, mips, nullptr, 0, role, parameters, 0, 0,
                     0);
    if (out_size) *out_size = uint32_t(temporary.total_size);
    if (out_alignment) *out_alignment = 1u << ((temporary.flags >> KZTEXTURE_FLAG_ALIGNMENT_SHIFT) & 0x1F);
    temporary.Destroy();
    return 1;
}

uint32_t KZTexture_CheckMultisample(uint32_t format, uint32_t requested_count, uint32_t requested_quality,
                                    uint32_t* out_quality)
{
    uint32_t quality = 0;
    uint32_t count = 1;
    rhi::Device* device = KZGraphics_GetDevice();
    bool packed = (format >= 67 && format <= 84) || (format >= 94 && format <= 114);
    if (!packed && device) {
        uint32_t n = std::min(std::max(requested_count, 1u), 32u);
        if (n != 1 || requested_quality != 0) {
            uint32_t levels = 0;
            device->CheckMultisampleQualityLevels(format, n, &levels);
            while (levels == 0 && n >= 2) {
                --n;
                device->CheckMultisampleQualityLevels(format, n, &levels);
            }
            if (levels > 0) {
                count = n;
                quality = std::min(requested_quality, levels - 1);
            }
        }
    }
    if (out_quality) *out_quality = quality;
    return count;
}

// ---------------------------------------------------------------- default textures

namespace {

struct KZTEXTURE_DEFAULTS {
    int32_t references;
    float value;
    KZTEXTURE constant_buffer;
    KZTEXTURE white_2d;
    KZTEXTURE white_3d;
    KZTEXTURE white_cube;
    KZTEXTURE* by_kind[KZTEXTURE_DEFAULT_KINDS];
};

KZTEXTURE_DEFAULTS* SharedDefaults(bool create)
{
    static KZCRITICALSECTION* lock = [] {
        static KZCRITICALSECTION section;
        KZCriticalSection_Init(&section);
        return &section;
    }();
    KZSCOPEDLOCK hold(lock);
    constexpr string_crc key = KZTEXTURE::ClassId;
    auto* shared = static_cast<KZTEXTURE_DEFAULTS*>(KZBoot_FindModuleEntry(key));
    if (shared || !create) return shared;
    static KZTEXTURE_DEFAULTS own{};
    KZBoot_AddModuleEntry(key, &own);
    return &own;
}

void CreateDefaults(KZTEXTURE_DEFAULTS* shared)
{
    static const uint32_t white[6 * 16] = {
#define KZ_WHITE16 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, \
                   0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF
        KZ_WHITE16, KZ_WHITE16, KZ_WHITE16, KZ_WHITE16, KZ_WHITE16, KZ_WHITE16,
#undef KZ_WHITE16
    };
    static const uint8_t zeros[16] = {};
    constexpr uint32_t kPlainData = 5;
    KZTexture_Create(&shared->white_2d, 28, 4, 4, 1, 1, 1, white, kPlainData, KZTEXTURE_ROLE_SAMPLED, nullptr,
                     KZTEXTURE_DEFAULT_NAME_HASH, 0, 0);
    KZTexture_Create(&shared->white_3d, 28, 4, 4, 2, 1, 1, white, kPlainData, KZTEXTURE_ROLE_SAMPLED, nullptr,
                     KZTEXTURE_DEFAULT_NAME_HASH, 0, 0);
    KZTexture_Create(&shared->white_cube, 28, 4, 4, 1, 6, 1, white, kPlainData, KZTEXTURE_ROLE_SAMPLED, nullptr,
                     KZTEXTURE_DEFAULT_NAME_HASH, 0, 0);
    KZTEXTURE_PARAMETERS constant;
    constant.kind = KZTEXTURE_KIND_CONSTANT_BUFFER;
    constant.ask_constant_buffer = 1;
    KZTexture_Create(&shared->constant_buffer, 2, 1, 1, 1, 1, 1, zeros, kPlainData, KZTEXTURE_ROLE_SAMPLED, &constant,
                     KZTEXTURE_DEFAULT_NAME_HASH, 0, 0);
    for (uint32_t kind = 0; kind < KZTEXTURE_DEFAULT_KINDS; ++kind) {
        KZTEXTURE* texture = &shared->white_2d;
        if (kind == KZTEXTURE_KIND_CONSTANT_BUFFER || kind >= KZTEXTURE_KIND_VERTEX_BUFFER)
            texture = &shared->constant_buffer;
        else if (kind == KZTEXTURE_KIND_3D)
            texture = &shared->white_3d;
        else if (kind == KZTEXTURE_KIND_CUBE || kind == KZTEXTURE_KIND_CUBE_ARRAY)
            texture = &shared->white_cube;
        shared->by_kind[kind] = texture;
    }
}

}  // namespace

void KZTexture_InitModule()
{
    // Packaged textures load once the module runs.
    KZResourceHandlers_SetTextureFactory(KZTextureResource_GetFactory());
    KZTEXTURE_DEFAULTS* shared = SharedDefaults(true);
    if (shared->references++ == 0) CreateDefaults(shared);
}

void KZTexture_ShutdownModule()
{
    KZTEXTURE_DEFAULTS* shared = SharedDefaults(false);
    if (!shared || shared->references <= 0 || --shared->references != 0) return;
    for (KZTEXTURE* texture : {&shared->constant_buffer, &shared->white_2d, &shared->white_3d, &shared->white_cube})
        texture->Destroy();
    std::fill(std::begin(shared->by_kind), std::end(shared->by_kind), nullptr);
}

KZTEXTURE* KZTexture_GetDefault(uint32_t kind)
{
    KZTEXTURE_DEFAULTS* shared = SharedDefaults(false);
    return shared && kind < KZTEXTURE_DEFAULT_KINDS ? shared->by_kind[kind] : nullptr;
}

KZTEXTURE* KZTexture_GetDefaultByIndex(uint32_t index)
{
    return KZTexture_GetDefault(index);
}

KZTEXTURE* KZTexture_GetDefault2D()
{
    return KZTexture_GetDefault(KZTEXTURE_KIND_2D);
}

KZTEXTURE* KZTexture_GetDefaultCube()
{
    return KZTexture_GetDefault(KZTEXTURE_KIND_CUBE);
}

float KZTexture_GetDefaultsValue()
{
    KZTEXTURE_DEFAULTS* shared = SharedDefaults(false);
    return shared && shared->references > 0 ? shared->value : 0.0f;
}

void KZTexture_UploadOnRenderThread(void* texture) {
    if (texture) UploadOnRenderThread(texture);
}

void KZTexture_ReadBackOnRenderThread(void* texture) {
    if (texture) TextureReadBackOnRenderThread(texture);
}
