#include "kzlibrary/graphics/kzbindingrecord.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzformattable.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzstatecache.h"
#include "kzlibrary/graphics/kzstaterecords.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/thread/kzcriticalsection.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

constexpr uint32_t kLinear = 2;
constexpr uint32_t kNoComparison = 8;
constexpr uint32_t kFilterComparison = 0x80;
constexpr uint32_t kFilterAnisotropic = 0x55;
constexpr uint32_t kFormatForcingFilter = 66;
constexpr uint32_t kAllRemainingMips = 0xFFFFFFFFu;

uint32_t Field(uint32_t word, uint32_t shift, uint32_t bits) { return (word >> shift) & ((1u << bits) - 1); }

// The device's own limit from the display settings (1-16; unset means no limit).
uint32_t AnisotropyLimit()
{
    const uint32_t setting = KZScreen_GetDisplay()->settings.max_anisotropy;
    return setting ? std::clamp<uint32_t>(setting, 1, 16) : 16;
}

// Depth formats read through their readable forms.
uint32_t ReadableFormat(uint32_t format, bool stencil)
{
    switch (format) {
    case 40: return 41;
    case 55: return 56;
    case 20: return stencil ? 22 : 21;
    case 45: return stencil ? 47 : 46;
    case 118: return stencil ? 120 : 119;
    default: return format;
    }
}

uint32_t ViewFormat(const KZBINDING_RECORD* record, const KZTEXTURE* texture, bool stencil)
{
    const uint32_t format = uint32_t(texture->format);
    if (KZFormat_IsDepth(format)) return ReadableFormat(format, stencil);
    if (Field(record->sampler, KZSAMPLER_SRGB_SHIFT, 1)) return KZFormat_GetSrgb(format);
    return format;
}

uint32_t FirstSlice(const KZBINDING_RECORD* record) { return Field(record->range, KZSAMPLER_FIRST_SLICE_SHIFT, 20); }
uint32_t Slices(const KZTEXTURE* texture) { return std::max<uint32_t>(texture->array_size, 1); }
uint32_t SlicesFrom(const KZTEXTURE* texture, uint32_t first) { return first < Slices(texture) ? Slices(texture) - first : 1; }
uint32_t Elements(const KZTEXTURE* texture) { return std::max<uint32_t>(texture->width, 1); }

bool IsBufferKind(uint32_t kind)
{
    return kind < KZTEXTURE_KIND_1D || kind > KZTEXTURE_KIND_CUBE_ARRAY;
}

}  // namespace

void KZBindingRecord_BuildSamplerDesc(const KZBINDING_RECORD* record, const KZTEXTURE* texture,
                                      rhi::SamplerDesc* out)
{
    const uint32_t word = record->sampler;
    rhi::SamplerDesc desc;
    const uint32_t comparison = Field(word, KZSAMPLER_COMPARISON_SHIFT, 4);
    const uint32_t anisotropy = std::max<uint32_t>(1, Field(word, KZSAMPLER_ANISOTROPY_SHIFT, 5));
    const uint32_t compare_bit = comparison != kNoComparison ? kFilterComparison : 0;
    if (anisotropy > 1) {
        desc.filter = kFilterAnisotropic | compare_bit;
    } else {
        desc.filter = compare_bit;
        if (Field(word, KZSAMPLER_MAG_FILTER_SHIFT, 2) == kLinear) desc.filter += 0x04;
        if (Field(word, KZSAMPLER_MIN_FILTER_SHIFT, 2) == kLinear) desc.filter += 0x10;
        if (Field(word, KZSAMPLER_MIP_FILTER_SHIFT, 2) == kLinear) desc.filter += 0x01;
    }
    if (texture && uint32_t(texture->format) == kFormatForcingFilter) desc.filter = 0x80000000u;
    desc.address_u = Field(word, KZSAMPLER_ADDRESS_U_SHIFT, 3);
    desc.address_v = Field(word, KZSAMPLER_ADDRESS_V_SHIFT, 3);
    desc.address_w = Field(word, KZSAMPLER_ADDRESS_W_SHIFT, 3);
    desc.max_anisotropy = std::min(anisotropy, AnisotropyLimit());
    desc.comparison_func = comparison;
    std::memcpy(desc.border_color, record->border_color, 3 * sizeof(float));
    desc.border_color[3] = 0.0f;
    desc.mip_lod_bias = record->lod_bias;
    desc.min_lod = record->min_lod;
    desc.max_lod = record->max_lod;
    if (texture) {
        const KZBINDING_RECORD& own = texture->sampler_defaults;
        if (record != &own) desc.mip_lod_bias += own.lod_bias;
        desc.min_lod = std::max(desc.min_lod, own.min_lod);
        desc.max_lod = std::min(desc.max_lod, own.max_lod);
    }
    *out = desc;
}

uint32_t KZBindingRecord_GetSampler(KZBINDING_RECORD* record)
{
    if (!record) return 0;
    std::atomic_ref<uint64_t> cached(record->cached_sampler);
    if (const uint64_t state = cached.load()) return uint32_t(state);
    rhi::SamplerDesc desc;
    KZBindingRecord_BuildSamplerDesc(record, record->texture, &desc);
    const uint32_t state = KZDevice_GetSamplerState(&desc);
    // Racing builders get the same object from the cache: the first one stays.
    uint64_t empty = 0;
    if (state) cached.compare_exchange_strong(empty, state);
    return state;
}

bool KZBindingRecord_BuildShaderResourceViewDesc(const KZBINDING_RECORD* record, const KZTEXTURE* texture,
                                                 bool stencil, rhi::ShaderResourceViewDesc* out)
{
    if (!record || !texture) return false;
    rhi::ShaderResourceViewDesc desc{};
    desc.format = ViewFormat(record, texture, stencil);
    const uint32_t kind = texture->GetKind();
    const uint32_t first = FirstSlice(record);
    if (IsBufferKind(kind)) {
        desc.view_dimension = 1;
        desc.args[0] = first;
        desc.args[1] = first < Elements(texture) ? Elements(texture) - first : 0;
        *out = desc;
        return true;
    }
    desc.view_dimension = kind;
    const uint32_t mips = std::max<uint32_t>(texture->GetMipCount(), 1);
    const uint32_t most_detailed = std::max(Field(record->sampler, KZSAMPLER_FIRST_MIP_SHIFT, 7),
                                            Field(texture->sampler_defaults.sampler, KZSAMPLER_FIRST_MIP_SHIFT, 7));
    const uint32_t last = std::min(Field(record->range, KZSAMPLER_LAST_MIP_SHIFT, 8),
                                   Field(texture->sampler_defaults.range, KZSAMPLER_LAST_MIP_SHIFT, 8));
    uint32_t count = 1;
    if (Field(record->sampler, KZSAMPLER_MIP_FILTER_SHIFT, 2) != 0 && last >= most_detailed)
        count = last - most_detailed + 1;
    if (count >= mips + most_detailed) count = kAllRemainingMips;
    desc.args[0] = most_detailed;
    desc.args[1] = count;
    switch (kind) {
    case KZTEXTURE_KIND_1D_ARRAY:
    case KZTEXTURE_KIND_2D_ARRAY: desc.args[2] = first; desc.args[3] = SlicesFrom(texture, first); break;
    case KZTEXTURE_KIND_CUBE_ARRAY: desc.args[2] = first / 6; desc.args[3] = SlicesFrom(texture, first) / 6; break;
    case KZTEXTURE_KIND_2D_MS: desc.args[0] = desc.args[1] = 0; break;
    case KZTEXTURE_KIND_2D_MS_ARRAY: desc.args[0] = first; desc.args[1] = SlicesFrom(texture, first); break;
    default: break;
    }
    *out = desc;
    return true;
}

uint32_t KZBindingRecord_GetShaderResourceView(KZBINDING_RECORD* record, KZTEXTURE* texture)
{
    if (!record || !texture) return 0;
    std::atomic_ref<uint64_t> cached(record->cached_view);
    if (const uint64_t view = cached.load()) return uint32_t(view);
    rhi::ShaderResourceViewDesc desc;
    if (!KZBindingRecord_BuildShaderResourceViewDesc(record, texture, false, &desc)) return 0;
    const uint32_t view = KZTexture_GetShaderResourceView(texture, &desc);
    uint64_t empty = 0;
    if (view) cached.compare_exchange_strong(empty, view);
    return view;
}

bool KZBindingRecord_BuildUnorderedViewDesc(const KZBINDING_RECORD* record, const KZTEXTURE* texture,
                                            rhi::UnorderedAccessViewDesc* out)
{
    if (!record || !texture) return false;
    rhi::UnorderedAccessViewDesc desc{};
    desc.format = ViewFormat(record, texture, false);
    const uint32_t mip = Field(record->sampler, KZSAMPLER_FIRST_MIP_SHIFT, 7);
    const uint32_t first = FirstSlice(record);
    const uint32_t kind = texture->GetKind();
    if (IsBufferKind(kind)) {
        desc.view_dimension = 1;
        desc.args[0] = first;
        desc.args[1] = first < Elements(texture) ? Elements(texture) - first : 0;
        desc.args[2] = Field(texture->state, KZTEXTURE_STATE_BUFFER_VIEW_SHIFT, 3);
    } else if (kind == KZTEXTURE_KIND_1D || kind == KZTEXTURE_KIND_2D || kind == KZTEXTURE_KIND_2D_MS) {
        desc.view_dimension = kind == KZTEXTURE_KIND_1D ? 2 : 4;
        desc.args[0] = mip;
    } else if (kind == KZTEXTURE_KIND_3D) {
        desc.view_dimension = 8;
        desc.args[0] = mip;
        desc.args[2] = std::max<uint32_t>(texture->depth, 1);
    } else {
        desc.view_dimension = kind == KZTEXTURE_KIND_1D_ARRAY ? 3 : 5;
        desc.args[0] = mip;
        desc.args[1] = first;
        desc.args[2] = SlicesFrom(texture, first);
    }
    *out = desc;
    return true;
}
