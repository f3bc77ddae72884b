// What the device needs of a binding record: its sampler state and the views
// of its texture. Sampler states come from one process-wide cache keyed by the
// description bytes, so equal descriptions share one device object.
#pragma once

#include <cstdint>

struct KZBINDING_RECORD;
class KZTEXTURE;
namespace plat::rhi {
struct SamplerDesc;
struct ShaderResourceViewDesc;
struct UnorderedAccessViewDesc;
}  // namespace plat::rhi

// The device sampler state of a description (raw handle; 0 without a device
// or when the device refuses it). Objects belong to the device they were made
// on: a new device starts an empty cache.
uint32_t KZDevice_GetSamplerState(const plat::rhi::SamplerDesc* description);

// The sampler description of a record; texture (may be null) adds its own
// bias and level-of-detail limits.
void KZBindingRecord_BuildSamplerDesc(const KZBINDING_RECORD* record, const KZTEXTURE* texture,
                                      plat::rhi::SamplerDesc* out);
// The record's cached sampler state, else the cache's one for its description
// (then remembered in the record).
uint32_t KZBindingRecord_GetSampler(KZBINDING_RECORD* record);

// The view description of the record's texture; false for a texture no view
// can be made of.
bool KZBindingRecord_BuildShaderResourceViewDesc(const KZBINDING_RECORD* record, const KZTEXTURE* texture,
                                                 bool stencil, plat::rhi::ShaderResourceViewDesc* out);
// The record's cached view, else the texture's view for the record (then
// remembered in the record); 0 without one.
uint32_t KZBindingRecord_GetShaderResourceView(KZBINDING_RECORD* record, KZTEXTURE* texture);
bool KZBindingRecord_BuildUnorderedViewDesc(const KZBINDING_RECORD* record, const KZTEXTURE* texture,
                                            plat::rhi::UnorderedAccessViewDesc* out);

// Frees the sampler cache (its device objects went with their device).
void KZDevice_ForgetSamplerStates();
