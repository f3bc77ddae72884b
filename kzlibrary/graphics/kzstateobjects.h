// Immutable device state objects: one object per distinct description for the
// life of a device, found again by the description's bytes. Samplers and
// views are also made on recording threads, so each kind's cache has its own
// lock. Objects of an older device are forgotten (never released: they went
// with their device).
#pragma once

#include <cstdint>

#include "kzlibrary/graphics/kzstaterecords.h"

namespace plat::rhi {
struct BlendDesc;
struct DepthStencilDesc;
struct RasterizerDesc;
}  // namespace plat::rhi

// The blend state of a packed blend record; its first 52 bytes (flags,
// targets, factor) are the key. 0 without a device or when it is refused.
uint32_t KZDevice_GetBlendState(const KZBLEND_RECORD* record);
uint32_t KZDevice_GetDepthStencilState(const plat::rhi::DepthStencilDesc* description);
uint32_t KZDevice_GetRasterizerState(const plat::rhi::RasterizerDesc* description);

// Device descriptions of the packed records. The blend description decodes
// target 0 only unless independent blend is set; without separate alpha the
// alpha factors follow the colour factors through their alpha forms.
void KZDevice_BuildBlendDesc(const KZBLEND_RECORD* record, plat::rhi::BlendDesc* out);
void KZDevice_BuildDepthStencilDesc(const KZDEPTHSTENCIL_RECORD* record, plat::rhi::DepthStencilDesc* out);
void KZDevice_BuildRasterizerDesc(const KZRASTERIZER_RECORD* record, bool multisampled,
                                  plat::rhi::RasterizerDesc* out);

// The state objects of a pass's records, resolved once and kept beside them.
struct KZRENDERSTATE_OBJECTS
{
    uint32_t blend;
    uint32_t depth_stencil;
    uint32_t rasterizer[2];  // for single-sampled and multisampled targets
};
// Fills the objects of the records (through the caches above).
void KZStateRecords_MakeObjects(const KZSTATE_RECORDS* records, KZRENDERSTATE_OBJECTS* out);

// Forgets every cached object of every kind (tests; device teardown).
void KZDevice_ForgetStateObjects();
