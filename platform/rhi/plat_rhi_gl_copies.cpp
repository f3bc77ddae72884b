#include "platform/rhi/plat_rhi_gl_copies.h"

#include <GL/glcorearb.h>

#include "platform/gl/plat_gl.h"

namespace plat::rhi {
namespace {

struct CopyApi {
    PFNGLCREATEFRAMEBUFFERSPROC glCreateFramebuffers = nullptr;
    PFNGLNAMEDFRAMEBUFFERTEXTUREPROC glNamedFramebufferTexture = nullptr;
    PFNGLBLITNAMEDFRAMEBUFFERPROC glBlitNamedFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers = nullptr;
    PFNGLGENERATETEXTUREMIPMAPPROC glGenerateTextureMipmap = nullptr;

    bool Load() {
        gl::ProcAddressFn loader = gl::CurrentLoader();
        if (!loader) return false;
        glCreateFramebuffers = reinterpret_cast<PFNGLCREATEFRAMEBUFFERSPROC>(loader("glCreateFramebuffers"));
        glNamedFramebufferTexture = reinterpret_cast<PFNGLNAMEDFRAMEBUFFERTEXTUREPROC>(loader("glNamedFramebufferTexture"));
        glBlitNamedFramebuffer = reinterpret_cast<PFNGLBLITNAMEDFRAMEBUFFERPROC>(loader("glBlitNamedFramebuffer"));
        glDeleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(loader("glDeleteFramebuffers"));
        glGenerateTextureMipmap = reinterpret_cast<PFNGLGENERATETEXTUREMIPMAPPROC>(loader("glGenerateTextureMipmap"));
        return glCreateFramebuffers && glNamedFramebufferTexture && glBlitNamedFramebuffer && glDeleteFramebuffers &&
               glGenerateTextureMipmap;
    }
};

uint32_t LevelSize(uint32_t size, uint32_t level) { return size >> level ? size >> level : 1u; }

}  // namespace

void GlResolveSubresource(Device& device, Resource dest, uint32_t dest_subresource, Resource source,
                          uint32_t source_subresource) {
    GlTextureInfo to, from;
    if (!GlTextureOf(device, HandleValue(dest), &to) || !GlTextureOf(device, HandleValue(source), &from)) return;
    // A multisampled texture has one level and one slice here.
    if (from.desc.sample_count <= 1 || to.desc.sample_count > 1 || source_subresource != 0) return;
    if (dest_subresource >= to.desc.mip_levels) return;
    const uint32_t width = from.desc.width, height = from.desc.height;
    if (LevelSize(to.desc.width, dest_subresource) != width || LevelSize(to.desc.height, dest_subresource) != height)
        return;
    CopyApi api;
    if (!api.Load()) return;
    GLuint framebuffers[2] = {};
    api.glCreateFramebuffers(2, framebuffers);
    api.glNamedFramebufferTexture(framebuffers[0], GL_COLOR_ATTACHMENT0, from.name, 0);
    api.glNamedFramebufferTexture(framebuffers[1], GL_COLOR_ATTACHMENT0, to.name, GLint(dest_subresource));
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
