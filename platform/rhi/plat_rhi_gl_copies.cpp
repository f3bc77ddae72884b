#include "platform/rhi/plat_rhi_gl_copies.h"

#include <GL/glcorearb.h>

#include "platform/gl/plat_gl.h"

namespace plat::rhi {
namespace {

struct CopyApi {
    PFNGLCREATEFRAMEBUFFERSPROC glCreateFramebuffers = nullptr;
    PFNGLNAMEDFRAMEBUFFERTEXTUREPROC glNamedFramebufferTexture = nullptr;
    PFNGLNAMEDFRAMEBUFFERTEXTURELAYERPROC glNamedFramebufferTextureLayer = nullptr;
    PFNGLBLITNAMEDFRAMEBUFFERPROC glBlitNamedFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers = nullptr;
    PFNGLGENERATETEXTUREMIPMAPPROC glGenerateTextureMipmap = nullptr;

    bool Load() {
        gl::ProcAddressFn loader = gl::CurrentLoader();
        if (!loader) return false;
        glCreateFramebuffers = reinterpret_cast<PFNGLCREATEFRAMEBUFFERSPROC>(loader("glCreateFramebuffers"));
        glNamedFramebufferTexture = reinterpret_cast<PFNGLNAMEDFRAMEBUFFERTEXTUREPROC>(loader("glNamedFramebufferTexture"));
        glNamedFramebufferTextureLayer =
            reinterpret_cast<PFNGLNAMEDFRAMEBUFFERTEXTURELAYERPROC>(loader("glNamedFramebufferTextureLayer"));
        glBlitNamedFramebuffer = reinterpret_cast<PFNGLBLITNAMEDFRAMEBUFFERPROC>(loader("glBlitNamedFramebuffer"));
        glDeleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(loader("glDeleteFramebuffers"));
        glGenerateTextureMipmap = reinterpret_cast<PFNGLGENERATETEXTUREMIPMAPPROC>(loader("glGenerateTextureMipmap"));
        return glCreateFramebuffers && glNamedFramebufferTexture && glNamedFramebufferTextureLayer &&
               glBlitNamedFramebuffer && glDeleteFramebuffers && glGenerateTextureMipmap;
    }
};

uint32_t CopyLevelSize(uint32_t size, uint32_t level) { return size >> level ? size >> level : 1u; }

// One slice of one level as the framebuffer's colour: arrays and cubes by layer.
void AttachSlice(const CopyApi& api, GLuint framebuffer, const GlTextureInfo& texture, uint32_t level, uint32_t slice) {
    const bool layered = texture.desc.array_size > 1 || (texture.desc.misc_flags & kMiscTextureCube);
    if (layered) {
        api.glNamedFramebufferTextureLayer(framebuffer, GL_COLOR_ATTACHMENT0, texture.name, GLint(level), GLint(slice));
    } else {
        api.glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, texture.name, GLint(level));
    }
}

}  // namespace

void GlResolveSubresource(Device& device, Resource dest, uint32_t dest_subresource, Resource source,
                          uint32_t source_subresource) {
    GlTextureInfo to, from;
    if (!GlTextureOf(device, HandleValue(dest), &to) || !GlTextureOf(device, HandleValue(source), &from)) return;
    // A multisampled texture has one level: its sub-resources are its slices.
    if (from.desc.sample_count <= 1 || to.desc.sample_count > 1 || source_subresource >= from.desc.array_size) return;
    const uint32_t level = dest_subresource % to.desc.mip_levels, slice = dest_subresource / to.desc.mip_levels;
    if (slice >= to.desc.array_size || to.desc.dimension != kDimensionTexture2D) return;
    const uint32_t width = from.desc.width, height = from.desc.height;
    if (CopyLevelSize(to.desc.width, level) != width || CopyLevelSize(to.desc.height, level) != height) return;
    CopyApi api;
    if (!api.Load()) return;
    GLuint framebuffers[2] = {};
    api.glCreateFramebuffers(2, framebuffers);
    AttachSlice(api, framebuffers[0], from, 0, source_subresource);
    AttachSlice(api, framebuffers[1], to, level, slice);
    api.glBlitNamedFramebuffer(framebuffers[0], framebuffers[1], 0, 0, GLint(width), GLint(height), 0, 0,
                               GLint(width), GLint(height), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    api.glDeleteFramebuffers(2, framebuffers);
}

void GlGenerateMips(Device& device, ShaderResourceView view) {
    GlTextureInfo texture;
    if (!GlTextureOf(device, HandleValue(view), &texture) || texture.desc.mip_levels <= 1 ||
        texture.desc.sample_count > 1)
        return;
    CopyApi api;
    if (api.Load()) api.glGenerateTextureMipmap(texture.name);
}

}  // namespace plat::rhi
