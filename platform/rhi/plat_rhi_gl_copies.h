// The GL backend's resolves and mip generation, kept apart from its object
// table: they reach GL names through GlTextureOf.
#pragma once

#include <cstdint>

#include "platform/rhi/plat_rhi.h"

namespace plat::rhi {

// The GL texture behind a resource or a view of one (with the view's level).
struct GlTextureInfo {
    uint32_t name = 0;
    TextureDesc desc;
    uint32_t level = 0;
};
// False for handles the GL device does not know. The device must be the GL backend's.
bool GlTextureOf(Device& device, uint32_t handle, GlTextureInfo* out);

// Resolves a multisampled texture's slice (its sub-resource) into a
// single-sampled level and slice of the same size (sRGB formats convert as
// the blit does); nothing for other pairs.
void GlResolveSubresource(Device& device, Resource dest, uint32_t dest_subresource, Resource source,
                          uint32_t source_subresource);
// Fills every level below the view's texture's level 0 from level 0.
void GlGenerateMips(Device& device, ShaderResourceView view);

}  // namespace plat::rhi
