#include "platform/rhi/plat_rhi_gl.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/plat_gl.h"
#include "platform/rhi/plat_rhi_format.h"
#include "platform/rhi/plat_rhi_gl_copies.h"
#include "platform/rhi/plat_rhi_gl_threads.h"
#include "platform/rhi/plat_rhi_glformat.h"
#include "platform/rhi/plat_rhi_glsl.h"
#include "platform/rhi/plat_rhi_glstate.h"

namespace plat::rhi {
namespace {

// The entry points this backend uses, found through the current context.
struct GlApi {
#define KZ_GL_FUNCTIONS(X)                                                                                 \
    X(PFNGLCREATETEXTURESPROC, glCreateTextures)                                                           \
    X(PFNGLTEXTURESTORAGE2DPROC, glTextureStorage2D)                                                       \
    X(PFNGLTEXTURESTORAGE2DMULTISAMPLEPROC, glTextureStorage2DMultisample)                                 \
    X(PFNGLTEXTURESUBIMAGE2DPROC, glTextureSubImage2D)                                                     \
    X(PFNGLGETTEXTURESUBIMAGEPROC, glGetTextureSubImage)                                                   \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                           \
    X(PFNGLCREATEBUFFERSPROC, glCreateBuffers)                                                             \
    X(PFNGLNAMEDBUFFERSTORAGEPROC, glNamedBufferStorage)                                                   \
    X(PFNGLNAMEDBUFFERSUBDATAPROC, glNamedBufferSubData)                                                   \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                             \
    X(PFNGLCREATEFRAMEBUFFERSPROC, glCreateFramebuffers)                                                   \
    X(PFNGLNAMEDFRAMEBUFFERTEXTUREPROC, glNamedFramebufferTexture)                                         \
    X(PFNGLCHECKNAMEDFRAMEBUFFERSTATUSPROC, glCheckNamedFramebufferStatus)                                 \
    X(PFNGLCLEARNAMEDFRAMEBUFFERFVPROC, glClearNamedFramebufferfv)                                         \
    X(PFNGLCLEARNAMEDFRAMEBUFFERFIPROC, glClearNamedFramebufferfi)                                         \
    X(PFNGLCLEARNAMEDFRAMEBUFFERIVPROC, glClearNamedFramebufferiv)                                         \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                                   \
    X(PFNGLBLITNAMEDFRAMEBUFFERPROC, glBlitNamedFramebuffer)                                               \
    X(PFNGLCOPYIMAGESUBDATAPROC, glCopyImageSubData)                                                       \
    X(PFNGLGETINTERNALFORMATIVPROC, glGetInternalformativ)                                                 \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                 \
    X(PFNGLFLUSHPROC, glFlush)                                                                             \
    X(PFNGLFINISHPROC, glFinish)                                                                           \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                                                 \
    X(PFNGLCREATESHADERPROGRAMVPROC, glCreateShaderProgramv)                                               \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                               \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                     \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                             \
    X(PFNGLCREATEPROGRAMPIPELINESPROC, glCreateProgramPipelines)                                           \
    X(PFNGLDELETEPROGRAMPIPELINESPROC, glDeleteProgramPipelines)                                           \
    X(PFNGLUSEPROGRAMSTAGESPROC, glUseProgramStages)                                                       \
    X(PFNGLBINDPROGRAMPIPELINEPROC, glBindProgramPipeline)                                                 \
    X(PFNGLCREATEVERTEXARRAYSPROC, glCreateVertexArrays)                                                   \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                                   \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                         \
    X(PFNGLENABLEVERTEXARRAYATTRIBPROC, glEnableVertexArrayAttrib)                                         \
    X(PFNGLVERTEXARRAYATTRIBFORMATPROC, glVertexArrayAttribFormat)                                         \
    X(PFNGLVERTEXARRAYATTRIBIFORMATPROC, glVertexArrayAttribIFormat)                                       \
    X(PFNGLVERTEXARRAYATTRIBBINDINGPROC, glVertexArrayAttribBinding)                                       \
    X(PFNGLVERTEXARRAYBINDINGDIVISORPROC, glVertexArrayBindingDivisor)                                     \
    X(PFNGLVERTEXARRAYVERTEXBUFFERPROC, glVertexArrayVertexBuffer)                                         \
    X(PFNGLVERTEXARRAYELEMENTBUFFERPROC, glVertexArrayElementBuffer)                                       \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                                   \
    X(PFNGLBINDBUFFERBASEPROC, glBindBufferBase)                                                           \
    X(PFNGLBINDTEXTUREUNITPROC, glBindTextureUnit)                                                         \
    X(PFNGLCREATESAMPLERSPROC, glCreateSamplers)                                                           \
    X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers)                                                           \
    X(PFNGLBINDSAMPLERPROC, glBindSampler)                                                                 \
    X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri)                                                     \
    X(PFNGLSAMPLERPARAMETERFPROC, glSamplerParameterf)                                                     \
    X(PFNGLSAMPLERPARAMETERFVPROC, glSamplerParameterfv)                                                   \
    X(PFNGLENABLEPROC, glEnable)                                                                           \
    X(PFNGLDISABLEPROC, glDisable)                                                                         \
    X(PFNGLENABLEIPROC, glEnablei)                                                                         \
    X(PFNGLDISABLEIPROC, glDisablei)                                                                       \
    X(PFNGLBLENDFUNCSEPARATEIPROC, glBlendFuncSeparatei)                                                   \
    X(PFNGLBLENDEQUATIONSEPARATEIPROC, glBlendEquationSeparatei)                                           \
    X(PFNGLCOLORMASKIPROC, glColorMaski)                                                                   \
    X(PFNGLBLENDCOLORPROC, glBlendColor)                                                                   \
    X(PFNGLSAMPLEMASKIPROC, glSampleMaski)                                                                 \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                                                     \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                                     \
    X(PFNGLSTENCILFUNCSEPARATEPROC, glStencilFuncSeparate)                                                 \
    X(PFNGLSTENCILOPSEPARATEPROC, glStencilOpSeparate)                                                     \
    X(PFNGLSTENCILMASKSEPARATEPROC, glStencilMaskSeparate)                                                 \
    X(PFNGLPOLYGONMODEPROC, glPolygonMode)                                                                 \
    X(PFNGLCULLFACEPROC, glCullFace)                                                                       \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                                                     \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                                             \
    X(PFNGLVIEWPORTINDEXEDFPROC, glViewportIndexedf)                                                       \
    X(PFNGLDEPTHRANGEINDEXEDPROC, glDepthRangeIndexed)                                                     \
    X(PFNGLSCISSORINDEXEDPROC, glScissorIndexed)                                                           \
    X(PFNGLCLIPCONTROLPROC, glClipControl)                                                                 \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                         \
    X(PFNGLNAMEDFRAMEBUFFERDRAWBUFFERSPROC, glNamedFramebufferDrawBuffers)                                 \
    X(PFNGLPATCHPARAMETERIPROC, glPatchParameteri)                                                         \
    X(PFNGLDRAWARRAYSINSTANCEDBASEINSTANCEPROC, glDrawArraysInstancedBaseInstance)                         \
    X(PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXBASEINSTANCEPROC, glDrawElementsInstancedBaseVertexBaseInstance) \
    X(PFNGLDRAWARRAYSINDIRECTPROC, glDrawArraysIndirect)                                                   \
    X(PFNGLDRAWELEMENTSINDIRECTPROC, glDrawElementsIndirect)                                               \
    X(PFNGLDISPATCHCOMPUTEPROC, glDispatchCompute)                                                         \
    X(PFNGLDISPATCHCOMPUTEINDIRECTPROC, glDispatchComputeIndirect)                                         \
    X(PFNGLTEXTURESTORAGE1DPROC, glTextureStorage1D)                                                       \
    X(PFNGLTEXTURESTORAGE3DPROC, glTextureStorage3D)                                                       \
    X(PFNGLTEXTURESTORAGE3DMULTISAMPLEPROC, glTextureStorage3DMultisample)                                 \
    X(PFNGLTEXTURESUBIMAGE1DPROC, glTextureSubImage1D)                                                     \
    X(PFNGLTEXTURESUBIMAGE3DPROC, glTextureSubImage3D)                                                     \
    X(PFNGLCOMPRESSEDTEXTURESUBIMAGE1DPROC, glCompressedTextureSubImage1D)                                 \
    X(PFNGLCOMPRESSEDTEXTURESUBIMAGE2DPROC, glCompressedTextureSubImage2D)                                 \
    X(PFNGLCOMPRESSEDTEXTURESUBIMAGE3DPROC, glCompressedTextureSubImage3D)                                 \
    X(PFNGLGETCOMPRESSEDTEXTURESUBIMAGEPROC, glGetCompressedTextureSubImage)                               \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                                 \
    X(PFNGLTEXTUREVIEWPROC, glTextureView)                                                                 \
    X(PFNGLTEXTUREPARAMETERIPROC, glTextureParameteri)                                                     \
    X(PFNGLTEXTUREBUFFERRANGEPROC, glTextureBufferRange)                                                   \
    X(PFNGLGETERRORPROC, glGetError)                                                                       \
    X(PFNGLGETFLOATVPROC, glGetFloatv)                                                                     \
    X(PFNGLNAMEDFRAMEBUFFERTEXTURELAYERPROC, glNamedFramebufferTextureLayer)                               \
    X(PFNGLCREATEQUERIESPROC, glCreateQueries)                                                             \
    X(PFNGLDELETEQUERIESPROC, glDeleteQueries)                                                             \
    X(PFNGLQUERYCOUNTERPROC, glQueryCounter)                                                               \
    X(PFNGLBEGINQUERYPROC, glBeginQuery)                                                                   \
    X(PFNGLENDQUERYPROC, glEndQuery)                                                                       \
    X(PFNGLGETQUERYOBJECTUI64VPROC, glGetQueryObjectui64v)                                                 \
    X(PFNGLFENCESYNCPROC, glFenceSync)                                                                     \
    X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                                                           \
    X(PFNGLDELETESYNCPROC, glDeleteSync)                                                                   \
    X(PFNGLBINDIMAGETEXTUREPROC, glBindImageTexture)                                                       \
    X(PFNGLBINDBUFFERRANGEPROC, glBindBufferRange)                                                         \
    X(PFNGLMEMORYBARRIERPROC, glMemoryBarrier)                                                             \
    X(PFNGLCLEARTEXSUBIMAGEPROC, glClearTexSubImage)                                                       \
    X(PFNGLCLEARNAMEDBUFFERSUBDATAPROC, glClearNamedBufferSubData)                                         \
    X(PFNGLGETNAMEDBUFFERSUBDATAPROC, glGetNamedBufferSubData)                                             \
    X(PFNGLCOPYNAMEDBUFFERSUBDATAPROC, glCopyNamedBufferSubData)                                           \
    X(PFNGLBINDBUFFERSBASEPROC, glBindBuffersBase)
#define KZ_GL_MEMBER(TYPE, NAME) TYPE NAME = nullptr;
    KZ_GL_FUNCTIONS(KZ_GL_MEMBER)
#undef KZ_GL_MEMBER

    bool Load(gl::ProcAddressFn loader) {
        bool all = true;
#define KZ_GL_LOAD(TYPE, NAME)                                      \
    NAME = reinterpret_cast<TYPE>(loader(#NAME));                   \
    all = all && NAME != nullptr;
        KZ_GL_FUNCTIONS(KZ_GL_LOAD)
#undef KZ_GL_LOAD
        return all;
    }
#undef KZ_GL_FUNCTIONS
};

enum class Kind : uint8_t {
    kBuffer,
    kTexture,
    kRenderTarget,
    kDepthStencil,
    kShaderResource,
    kSampler,
    kBlend,
    kDepthStencilState,
    kRasterizer,
    kShader,
    kInputLayout,
    kUnorderedAccess,
    kQuery,
};

// One vertex input of an input layout.
struct Attribute {
    uint32_t location;
    uint32_t slot;
    uint32_t offset;
    uint32_t divisor;  // 0 per vertex, else instances per step
    GlVertexFormat format;
};

struct Object {
    Kind kind = Kind::kTexture;
    uint32_t references = 1;
    // Texture or buffer; program (shaders); vertex array (input layouts);
    // sampler; query. Programs, vertex arrays and samplers are made on first
    // use on the context's thread.
    GLuint name = 0;
    GLuint framebuffer = 0;  // target views
    TextureDesc desc;        // resources (buffers: dimension buffer, byte width in width)
    GLenum target = 0;       // textures: the GL kind of texture
    GlFormat gl{};           // textures: how the texels are stored
    uint32_t layers = 1;     // textures: array slices (cube faces count), 1 for volumes
    uint32_t stride = 0;     // buffers: the structure stride
    uint32_t resource = 0;   // views: the resource
    uint32_t level = 0;      // views: the level in the resource
    // Views: the GL texture they read or write (the resource's own, or a
    // texture view of it that the view owns), the level and the layer in it
    // (-1 = every layer of a layered texture).
    GLuint view_name = 0;
    GLenum view_target = 0;
    bool owns_view = false;
    uint32_t view_level = 0;
    uint32_t view_layers = 1;  // the layers of that texture (depth layers of volumes not counted)
    int32_t layer = -1;
    uint32_t view_format = 0;  // unordered views: the format they read and write
    // Unordered views: the image format of texture and typed-buffer views;
    // the byte range of buffer views; a 4-byte counter of append and counter
    // views.
    GLenum image_format = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
    GLuint counter = 0;
    // Queries: the type, the fence of events and disjoint intervals, and
    // whether it was issued since its last Begin.
    uint32_t query_type = 0;
    GLsync fence = nullptr;
    bool query_ended = false;
    std::vector<uint8_t> mapped;
    std::vector<uint8_t> shadow;  // buffers: their contents as this side last wrote or read them
    bool device_written = false;  // buffers the GPU writes (unordered views, copies): read back to map
    MapType map_type = kMapRead;
    uint32_t map_subresource = 0;
    // State objects keep their description and are applied when set.
    SamplerDesc sampler;
    BlendDesc blend;
    DepthStencilDesc depth_stencil;
    RasterizerDesc rasterizer;
    // Shaders: the stage and the text to compile; failed once compiling did not work.
    Stage stage = kStageVertex;
    std::string source;
    bool failed = false;
    std::vector<Attribute> attributes;  // input layouts
};

uint32_t LevelSize(uint32_t size, uint32_t level) { return std::max(1u, size >> level); }

constexpr uint32_t kEverything = 0xFFFFFFFFu;  // a view count meaning "all from the first on"

// The GL kind of texture a description makes; 0 for descriptions of no texture.
GLenum TextureTarget(const TextureDesc& d) {
    const bool array = d.array_size > 1;
    switch (d.dimension) {
        case kDimensionTexture1D:
            return array ? GL_TEXTURE_1D_ARRAY : GL_TEXTURE_1D;
        case kDimensionTexture3D:
            return GL_TEXTURE_3D;
        case kDimensionTexture2D:
            if (d.sample_count > 1) return array ? GL_TEXTURE_2D_MULTISAMPLE_ARRAY : GL_TEXTURE_2D_MULTISAMPLE;
            if (d.misc_flags & kMiscTextureCube)
                return d.array_size > 6 ? GL_TEXTURE_CUBE_MAP_ARRAY : GL_TEXTURE_CUBE_MAP;
            return array ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
        default:
            return 0;
    }
}

// Kinds whose slices (or depth layers) a target view picks one of.
bool Layered(GLenum target) {
    return target != GL_TEXTURE_1D && target != GL_TEXTURE_2D && target != GL_TEXTURE_2D_MULTISAMPLE &&
           target != GL_TEXTURE_BUFFER;
}

// The shapes the device takes: sizes within the device's limits, heights of
// 1-D textures 1, one slice for volumes, whole square cubes, no levels or
// volumes with several samples.
bool ValidShape(const TextureDesc& d, GLenum target) {
    constexpr uint32_t kMaxSize = 16384, kMaxVolume = 2048, kMaxSlices = 2048;
    if (!target || !d.width || !d.height || !d.depth || !d.array_size || d.array_size > kMaxSlices) return false;
    if (d.width > kMaxSize || d.height > kMaxSize) return false;
    if (d.dimension == kDimensionTexture1D && (d.height != 1 || d.depth != 1 || d.sample_count > 1)) return false;
    if (d.dimension == kDimensionTexture2D && d.depth != 1) return false;
    if (d.dimension == kDimensionTexture3D &&
        (d.array_size != 1 || d.sample_count > 1 || std::max({d.width, d.height, d.depth}) > kMaxVolume))
        return false;
    if (d.misc_flags & kMiscTextureCube) {
        if (d.dimension != kDimensionTexture2D || d.array_size % 6 != 0 || d.width != d.height || d.sample_count > 1)
            return false;
    }
    // One quality level per supported count, as the device reports them.
    return d.sample_count >= 1 && d.sample_quality == 0;
}

uint32_t FullChain(const TextureDesc& d) {
    uint32_t largest = std::max(d.width, d.dimension == kDimensionTexture1D ? 1u : d.height);
    if (d.dimension == kDimensionTexture3D) largest = std::max(largest, d.depth);
    uint32_t levels = 1;
    for (; largest > 1; largest >>= 1) ++levels;
    return levels;
}

// A part of one sub-resource in GL's coordinates: slices of arrays and cube
// faces are z, slices of 1-D arrays y, as GL's texture calls take them.
struct Region {
    GLint level = 0, x = 0, y = 0, z = 0;
    GLsizei width = 0, height = 0, depth = 0;
};

// The part of a sub-resource (level + slice x levels) a box covers, clipped
// to it; false when there is no such sub-resource or nothing is left.
bool SubresourceRegion(const Object& t, uint32_t subresource, const Box* box, Region* out) {
    const uint32_t levels = t.desc.mip_levels;
    const uint32_t level = subresource % levels, slice = subresource / levels;
    if (slice >= t.layers) return false;
    const uint32_t w = LevelSize(t.desc.width, level);
    const uint32_t h = t.desc.dimension == kDimensionTexture1D ? 1 : LevelSize(t.desc.height, level);
    const uint32_t d = t.desc.dimension == kDimensionTexture3D ? LevelSize(t.desc.depth, level) : 1;
    const uint32_t left = box ? box->left : 0, top = box ? box->top : 0, front = box ? box->front : 0;
    const uint32_t right = box ? std::min(box->right, w) : w, bottom = box ? std::min(box->bottom, h) : h;
    const uint32_t back = box ? std::min(box->back, d) : d;
    if (right <= left || bottom <= top || back <= front) return false;
    Region r;
    r.level = GLint(level);
    r.x = GLint(left);
    r.y = GLint(top);
    r.z = GLint(front);
    r.width = GLsizei(right - left);
    r.height = GLsizei(bottom - top);
    r.depth = GLsizei(back - front);
    if (t.target == GL_TEXTURE_1D_ARRAY) {
        r.y = GLint(slice);
    } else if (t.target != GL_TEXTURE_3D && Layered(t.target)) {
        r.z = GLint(slice);
    }
    *out = r;
    return true;
}

// Bytes of a region's texels packed without gaps, and of one of its rows.
uint32_t RegionRowPitch(const Object& t, const Region& r) { return FormatRowPitch(t.desc.format, uint32_t(r.width)); }
size_t RegionBytes(const Object& t, const Region& r) {
    return size_t(RegionRowPitch(t, r)) * FormatRowCount(t.desc.format, uint32_t(r.height)) * uint32_t(r.depth);
}

// A 1-D texture's calls take x only, 2-D ones (and 1-D arrays) x and y.
int RegionCallDimensions(GLenum target) {
    if (target == GL_TEXTURE_1D) return 1;
    if (target == GL_TEXTURE_1D_ARRAY || target == GL_TEXTURE_2D || target == GL_TEXTURE_2D_MULTISAMPLE) return 2;
    return 3;
}

// Whole rows of compressed blocks, packed: the compressed calls take no row length.
std::vector<uint8_t> PackedBlocks(const Object& t, const Region& r, const void* data, uint32_t row_pitch,
                                  uint32_t depth_pitch) {
    const uint32_t packed_pitch = RegionRowPitch(t, r), rows = FormatRowCount(t.desc.format, uint32_t(r.height));
    const uint32_t source_pitch = row_pitch ? row_pitch : packed_pitch;
    const size_t source_image = depth_pitch ? depth_pitch : size_t(source_pitch) * rows;
    std::vector<uint8_t> packed(RegionBytes(t, r));
    const auto* source = static_cast<const uint8_t*>(data);
    for (uint32_t image = 0; image < uint32_t(r.depth); ++image)
        for (uint32_t row = 0; row < rows; ++row)
            std::memcpy(&packed[(size_t(image) * rows + row) * packed_pitch],
                        source + image * source_image + size_t(row) * source_pitch, packed_pitch);
    return packed;
}

void UploadRegion(const GlApi& api, const Object& t, const Region& r, const void* data, uint32_t row_pitch,
                  uint32_t depth_pitch) {
    const int dimensions = RegionCallDimensions(t.target);
    if (t.gl.compressed) {
        const std::vector<uint8_t> packed = PackedBlocks(t, r, data, row_pitch, depth_pitch);
        const auto size = GLsizei(packed.size());
        if (dimensions == 1) {
            api.glCompressedTextureSubImage1D(t.name, r.level, r.x, r.width, t.gl.internal_format, size, packed.data());
        } else if (dimensions == 2) {
            api.glCompressedTextureSubImage2D(t.name, r.level, r.x, r.y, r.width, r.height, t.gl.internal_format, size,
                                              packed.data());
        } else {
            api.glCompressedTextureSubImage3D(t.name, r.level, r.x, r.y, r.z, r.width, r.height, r.depth,
                                              t.gl.internal_format, size, packed.data());
        }
        return;
    }
    const uint32_t texel_bytes = std::max(1u, FormatRowPitch(t.desc.format, 1));
    api.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    api.glPixelStorei(GL_UNPACK_ROW_LENGTH, row_pitch ? GLint(row_pitch / texel_bytes) : 0);
    api.glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, row_pitch && depth_pitch ? GLint(depth_pitch / row_pitch) : 0);
    if (dimensions == 1) {
        api.glTextureSubImage1D(t.name, r.level, r.x, r.width, t.gl.format, t.gl.type, data);
    } else if (dimensions == 2) {
        api.glTextureSubImage2D(t.name, r.level, r.x, r.y, r.width, r.height, t.gl.format, t.gl.type, data);
    } else {
        api.glTextureSubImage3D(t.name, r.level, r.x, r.y, r.z, r.width, r.height, r.depth, t.gl.format, t.gl.type,
                                data);
    }
    api.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    api.glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, 0);
}

void ReadRegion(const GlApi& api, const Object& t, const Region& r, std::vector<uint8_t>* bytes) {
    bytes->assign(RegionBytes(t, r), 0);
    const auto size = GLsizei(bytes->size());
    if (t.gl.compressed) {
        api.glGetCompressedTextureSubImage(t.name, r.level, r.x, r.y, r.z, r.width, r.height, r.depth, size,
                                           bytes->data());
        return;
    }
    api.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    api.glGetTextureSubImage(t.name, r.level, r.x, r.y, r.z, r.width, r.height, r.depth, t.gl.format, t.gl.type, size,
                             bytes->data());
}

bool IntegerInternalFormat(GLenum format) {
    return (format >= GL_RGBA32UI && format <= GL_RGB8I) || (format >= GL_R8I && format <= GL_RG32UI) ||
           format == GL_RGB10_A2UI;
}

// Integer texels and stencil are read only unfiltered: with GL's default
// filters such a texture is incomplete and reads as zero when no sampler
// says otherwise, where the usual device reads it (loads take no sampler).
void ReadUnfiltered(const GlApi& api, GLuint texture) {
    api.glTextureParameteri(texture, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    api.glTextureParameteri(texture, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Errors left by earlier calls, so the next check sees only its own.
void ForgetErrors(const GlApi& api) {
    for (int i = 0; i < 16 && api.glGetError() != GL_NO_ERROR; ++i) {
    }
}

// What the context binds for a view.
struct ViewBinding {
    GLuint name = 0;  // the texture (or buffer texture) it shows
    GLenum target = 0;
    uint32_t level = 0;
    int32_t layer = -1;  // -1: every layer
    GLenum image_format = 0;
    GLuint buffer = 0;  // buffer views: the buffer and the byte range
    uint32_t offset = 0, size = 0;
    GLuint counter = 0;
    bool stencil = false;  // depth views: the texture holds stencil too
    uint32_t format = 0;   // unordered views: the format they read and write
    Region region;         // texture views: the part of the texture at their level
};

void AttachView(const GlApi& api, GLuint framebuffer, GLenum attachment, GLuint name, uint32_t level, int32_t layer) {
    if (layer < 0) {
        api.glNamedFramebufferTexture(framebuffer, attachment, name, GLint(level));
    } else {
        api.glNamedFramebufferTextureLayer(framebuffer, attachment, name, GLint(level), layer);
    }
}

// The part of a view's texture at its level, in the coordinates of the
// texture the view binds: every layer, or the one it picks.
Region ViewRegion(const Object& view, const Object& resource) {
    const TextureDesc& d = resource.desc;
    Region r;
    if (resource.kind != Kind::kTexture) return r;
    r.level = GLint(view.view_level);
    r.width = GLsizei(LevelSize(d.width, view.level));
    r.height = d.dimension == kDimensionTexture1D ? 1 : GLsizei(LevelSize(d.height, view.level));
    r.depth = d.dimension == kDimensionTexture3D ? GLsizei(LevelSize(d.depth, view.level)) : GLsizei(view.view_layers);
    GLint* layer_at = &r.z;
    GLsizei* layers = &r.depth;
    if (view.view_target == GL_TEXTURE_1D_ARRAY) {  // slices are rows
        r.height = r.depth;
        r.depth = 1;
        layer_at = &r.y;
        layers = &r.height;
    }
    if (view.layer >= 0) {
        *layer_at = view.layer;
        *layers = 1;
    }
    return r;
}

// What a view shows of its texture: the GL kind, the internal format, levels
// and layers, and whether it reads stencil.
struct ViewRequest {
    GLenum target = 0;
    GLenum internal_format = 0;
    uint32_t first_level = 0, levels = 1;
    uint32_t first_layer = 0, layers = 1;
    bool stencil = false;
};

ViewRequest WholeTexture(const Object& t) {
    return {t.target, t.gl.internal_format, 0, t.desc.mip_levels, 0, t.layers, false};
}

bool SameView(const ViewRequest& a, const ViewRequest& b) {
    return a.target == b.target && a.internal_format == b.internal_format && a.first_level == b.first_level &&
           a.levels == b.levels && a.first_layer == b.first_layer && a.layers == b.layers && a.stencil == b.stencil;
}

// A count of all ones runs to the end; false for ranges outside the total.
bool ResolveRange(uint32_t first, uint32_t* count, uint32_t total) {
    if (first >= total) return false;
    if (*count == kEverything) *count = total - first;
    return *count >= 1 && *count <= total - first;
}

// The internal format a view in the given format needs (0 = the texture's
// own). Depth storage read in a colour format of its size (R32_FLOAT of a
// 32-bit depth, R16_UNORM of a 16-bit one) stays depth: GL samples depth
// textures into their first channel, as those reads expect.
bool ViewInternalFormat(const Object& t, uint32_t format, GLenum* out) {
    GLFormat gl;
    if (!format || format == t.desc.format) {
        *out = t.gl.internal_format;
        return true;
    }
    if (!GLFormatFor(format, &gl)) return false;
    const bool colour_read_of_depth = t.gl.depth && gl.pixel_format != GL_DEPTH_COMPONENT &&
                                      gl.pixel_format != GL_DEPTH_STENCIL &&
                                      FormatRowPitch(format, 1) == FormatRowPitch(t.desc.format, 1);
    *out = colour_read_of_depth ? t.gl.internal_format : gl.internal_format;
    return true;
}

// Buffer 0 of a swap chain: a target the game's image is copied into and
// that copies and effects may read.
TextureDesc SwapChainTexture(const SwapChainDesc& chain) {
    TextureDesc texture;
    texture.width = chain.width;
    texture.height = chain.height;
    texture.format = chain.format;
    texture.bind_flags = kBindRenderTarget | kBindShaderResource;
    return texture;
}

class GlDevice;

class GlSwapChain final : public SwapChain {
public:
    GlSwapChain(GlDevice* device, const SwapChainDesc& desc, Resource buffer)
        : device_(device), desc_(desc), buffer_(buffer) {}
    ~GlSwapChain() override;
    Status GetBuffer(uint32_t index, Resource* buffer) override;
    Status Present(uint32_t sync_interval, uint32_t flags) override;
    Status ResizeBuffers(uint32_t buffer_count, uint32_t width, uint32_t height, uint32_t format,
                         uint32_t flags) override;
    Status SetFullscreenState(bool fullscreen) override {
        desc_.windowed = fullscreen ? 0 : 1;
        return Status::kOk;
    }
    bool GetFullscreenState() const override { return desc_.windowed == 0; }
    SwapChainDesc GetDesc() const override { return desc_; }

private:
    GlDevice* device_;
    SwapChainDesc desc_;
    Resource buffer_;
};

struct VertexBinding {
    uint32_t buffer = 0;
    uint32_t stride = 0;
    uint32_t offset = 0;
};

class GlContext final : public Context {
public:
    explicit GlContext(GlDevice* device) : device_(device) {}
    // Makes the context's own GL objects and puts the device's default states
    // on the GL context (GL starts from different ones).
    void Start();
    void Stop();

    void IASetInputLayout(InputLayout layout) override { layout_ = HandleValue(layout); }
    void IASetVertexBuffers(uint32_t start_slot, uint32_t count, const Resource* buffers, const uint32_t* strides,
                            const uint32_t* offsets) override;
    void IASetIndexBuffer(Resource buffer, uint32_t format, uint32_t offset) override {
        index_ = {HandleValue(buffer), format, offset};
    }
    void IASetPrimitiveTopology(uint32_t topology) override { topology_ = topology; }
    void SetShader(Stage stage, Shader shader) override;
    void SetConstantBuffers(Stage stage, uint32_t start_slot, uint32_t count, const Resource* buffers) override;
    void SetSamplers(Stage stage, uint32_t start_slot, uint32_t count, const SamplerState* samplers) override;
    void SetShaderResources(Stage stage, uint32_t start_slot, uint32_t count,
                            const ShaderResourceView* views) override;
    void CSSetUnorderedAccessViews(uint32_t start_slot, uint32_t count, const UnorderedAccessView* views,
                                   const uint32_t* initial_counts) override {
        BindUnorderedViews(kGlslComputeUnorderedBase, start_slot, count, views, initial_counts);
    }
    // Stream output has no writer in the engine and no form here: told once, then ignored.
    void SOSetTargets(uint32_t count, const Resource*, const uint32_t*) override {
        if (count) WarnStreamOutput();
    }
    void RSSetState(RasterizerState state) override;
    void RSSetViewports(uint32_t count, const Viewport* viewports) override;
    void RSSetScissorRects(uint32_t count, const Rect* rects) override;
    void OMSetRenderTargets(uint32_t count, const RenderTargetView* views, DepthStencilView depth) override;
    void OMSetRenderTargetsAndUnorderedAccessViews(uint32_t count, const RenderTargetView* views,
                                                   DepthStencilView depth, uint32_t first_view, uint32_t view_count,
                                                   const UnorderedAccessView* unordered,
                                                   const uint32_t* initial_counts) override;
    void OMSetBlendState(BlendState state, const float* blend_factor, uint32_t sample_mask) override;
    void OMSetDepthStencilState(DepthStencilState state, uint32_t stencil_ref) override;
    void Draw(uint32_t vertex_count, uint32_t start_vertex) override {
        DrawInstanced(vertex_count, 1, start_vertex, 0);
    }
    void DrawIndexed(uint32_t index_count, uint32_t start_index, int32_t base_vertex) override {
        DrawIndexedInstanced(index_count, 1, start_index, base_vertex, 0);
    }
    void DrawInstanced(uint32_t vertex_count, uint32_t instance_count, uint32_t start_vertex,
                       uint32_t start_instance) override;
    void DrawIndexedInstanced(uint32_t index_count, uint32_t instance_count, uint32_t start_index, int32_t base_vertex,
                              uint32_t start_instance) override;
    void DrawInstancedIndirect(Resource args, uint32_t offset) override;
    void DrawIndexedInstancedIndirect(Resource args, uint32_t offset) override;
    void DrawAuto() override { WarnStreamOutput(); }
    void Dispatch(uint32_t x, uint32_t y, uint32_t z) override;
    void DispatchIndirect(Resource args, uint32_t offset) override;
    Status Map(Resource resource, uint32_t subresource, MapType type, uint32_t flags,
               MappedSubresource* mapped) override;
    void Unmap(Resource resource, uint32_t subresource) override;
    void UpdateSubresource(Resource resource, uint32_t subresource, const Box* box, const void* data,
                           uint32_t row_pitch, uint32_t depth_pitch) override;
    void CopySubresourceRegion(Resource dest, uint32_t dest_subresource, uint32_t x, uint32_t y, uint32_t z,
                               Resource source, uint32_t source_subresource, const Box* box) override;
    void CopyResource(Resource dest, Resource source) override;
    void ResolveSubresource(Resource dest, uint32_t dest_subresource, Resource source, uint32_t source_subresource,
                            uint32_t format) override;
    void GenerateMips(ShaderResourceView view) override;
    void ClearRenderTargetView(RenderTargetView view, const float color[4]) override;
    void ClearDepthStencilView(DepthStencilView view, uint32_t flags, float depth, uint8_t stencil) override;
    void ClearUnorderedAccessViewUint(UnorderedAccessView view, const uint32_t values[4]) override {
        ClearUnorderedView(view, values, false);
    }
    void ClearUnorderedAccessViewFloat(UnorderedAccessView view, const float values[4]) override {
        ClearUnorderedView(view, values, true);
    }
    void ClearState() override;
    void Flush() override;
    void Begin(Query query) override;
    void End(Query query) override;
    Status GetData(Query query, void* data, uint32_t size, uint32_t flags) override;

    // Runs work that must ignore the scissor and every write mask (clears,
    // the present's copy), then puts the current states back.
    template <class Work>
    void WithoutMasks(Work work);

private:
    struct IndexBinding {
        uint32_t buffer = 0;
        uint32_t format = 0;
        uint32_t offset = 0;
    };
    // Everything a draw needs on the GL context; false when it cannot draw
    // (no context, or a topology GL does not have).
    bool PrepareDraw(GLenum* mode);
    bool IndexType(GLenum* type, uint32_t* bytes) const;
    // Writes of the draw stages through unordered views are seen by what
    // follows, as compute's are.
    void AfterDraw();
    void BindUnorderedViews(uint32_t base, uint32_t start_slot, uint32_t count, const UnorderedAccessView* views,
                            const uint32_t* initial_counts);
    void ClearUnorderedView(UnorderedAccessView view, const void* values, bool floats);
    void WarnStreamOutput();
    void BindReadBlock(Stage stage, uint32_t slot, const ViewBinding& view);
    bool CopyBufferRegion(uint32_t dest, uint32_t x, uint32_t source, const Box* box);
    void ApplyBlend();
    void ApplyDepthStencil();
    void ApplyRasterizer();
    void BindTargets();

    GlDevice* device_;
    GLuint pipeline_ = 0;
    GLuint empty_vertex_array_ = 0;
    GLuint target_framebuffer_ = 0;
    uint32_t layout_ = 0;
    VertexBinding vertices_[kVertexBufferSlots];
    IndexBinding index_;
    uint32_t topology_ = 0;
    uint32_t blend_ = 0;
    float blend_factor_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t sample_mask_ = 0xFFFFFFFFu;
    uint32_t depth_stencil_ = 0;
    uint32_t stencil_ref_ = 0;
    uint32_t rasterizer_ = 0;
    uint32_t colour_views_[kRenderTargetSlots] = {};
    uint32_t colour_count_ = 0;
    uint32_t depth_view_ = 0;
    bool warned_stream_output_ = false;
    bool draws_write_views_ = false;  // the draw stages have unordered views bound
};

class GlDevice final : public Device {
public:
    GlDevice(const DeviceOptions& options, const GlApi& api, gl::Context* owner)
        : options_(options), api_(api), context_(this), threads_(owner) {}
    ~GlDevice() override {
        // Without the context the objects went with it.
        if (!Current()) return;
        context_.Stop();
        for (auto& [handle, object] : objects_) Destroy(object);
    }

    // Creations, views and releases work from any thread (see
    // plat_rhi_gl_threads.h); the immediate context stays on the drawing one.
    Status CreateBuffer(const BufferDesc& desc, const SubresourceData* initial, Resource* out) override {
        *out = Resource::kNull;
        return OnAnyThread([&] { return CreateBufferHere(desc, initial, out); });
    }
    Status CreateTexture(const TextureDesc& desc, const SubresourceData* initial, Resource* out) override {
        *out = Resource::kNull;
        return OnAnyThread([&] { return CreateTextureHere(desc, initial, out); });
    }
    Status CreateShaderResourceView(Resource resource, const ShaderResourceViewDesc* desc,
                                    ShaderResourceView* out) override {
        *out = ShaderResourceView::kNull;
        return OnAnyThread([&] { return ShaderResourceViewHere(resource, desc, out); });
    }
    // Framebuffers belong to the one context that made them: target views
    // are made on the drawing thread's.
    Status CreateRenderTargetView(Resource resource, const RenderTargetViewDesc* desc, RenderTargetView* out) override {
        *out = RenderTargetView::kNull;
        return OnOwner([&] { return RenderTargetViewHere(resource, desc, out); });
    }
    Status CreateDepthStencilView(Resource resource, const DepthStencilViewDesc* desc, DepthStencilView* out) override {
        *out = DepthStencilView::kNull;
        return OnOwner([&] { return DepthStencilViewHere(resource, desc, out); });
    }
    Status CreateUnorderedAccessView(Resource resource, const UnorderedAccessViewDesc* desc,
                                     UnorderedAccessView* out) override {
        *out = UnorderedAccessView::kNull;
        return OnAnyThread([&] { return UnorderedAccessViewHere(resource, desc, out); });
    }
    Status CreateSamplerState(const SamplerDesc& desc, SamplerState* out) override;
    Status CreateBlendState(const BlendDesc& desc, BlendState* out) override;
    Status CreateDepthStencilState(const DepthStencilDesc& desc, DepthStencilState* out) override;
    Status CreateRasterizerState(const RasterizerDesc& desc, RasterizerState* out) override;
    Status CreateShader(Stage stage, const void* code, size_t size, Shader* out) override;
    Status CreateInputLayout(const InputElementDesc* elements, uint32_t count, const void* vertex_code,
                             size_t vertex_code_size, InputLayout* out) override;
    Status CreateQuery(const QueryDesc& desc, Query* out) override;
    Status CreateSwapChain(const SwapChainDesc& desc, std::unique_ptr<SwapChain>* out) override;
    using Device::AddRef;
    using Device::Release;
    void AddRef(uint32_t object) override {
        std::lock_guard<std::mutex> hold(lock_);
        if (Object* o = Find(object)) ++o->references;
    }
    void Release(uint32_t object) override {
        // Without any context the bookkeeping still goes.
        if (!threads_.Run([&] { ReleaseHere(object); })) ReleaseHere(object);
    }
    Status CheckMultisampleQualityLevels(uint32_t format, uint32_t sample_count, uint32_t* levels) override {
        *levels = 0;
        // Single samples need no context to answer.
        if (sample_count <= 1) return SampleLevelsHere(format, sample_count, levels);
        return OnAnyThread([&] { return SampleLevelsHere(format, sample_count, levels); });
    }
    uint32_t GetFeatureLevel() const override { return options_.feature_level; }
    Caps GetCaps() const override {
        Caps caps;
        caps.max_samples = 4;
        caps.max_anisotropy = max_anisotropy;
        return caps;
    }
    bool GetResourceDesc(Resource resource, TextureDesc* desc) const override {
        std::lock_guard<std::mutex> hold(lock_);
        auto it = objects_.find(HandleValue(resource));
        if (it == objects_.end() || (it->second.kind != Kind::kTexture && it->second.kind != Kind::kBuffer)) {
            return false;
        }
        *desc = it->second.desc;
        return true;
    }
    Context& GetImmediateContext() override { return context_; }

    // For the context and the swap chain.
    const GlApi& Api() const { return api_; }
    // True with a context current; on the drawing thread it first takes in
    // what other threads made (never call it holding Lock()).
    bool Current() const {
        if (!gl::CurrentLoader()) return false;
        threads_.Drain();
        return true;
    }
    GlThreads& Threads() { return threads_; }
    Object* Find(uint32_t handle) {
        auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : &it->second;
    }
    std::mutex& Lock() { return lock_; }
    GlContext& Immediate() { return context_; }
    // The object of a handle when it is of the kind, else null (caller holds the lock).
    Object* FindKind(uint32_t handle, Kind kind) {
        Object* o = Find(handle);
        return o && o->kind == kind ? o : nullptr;
    }
    // GL names for binding; 0 for null or unknown handles. Programs, samplers
    // and vertex arrays are made here on first use.
    GLuint BufferName(uint32_t handle);
    GLuint ProgramName(uint32_t handle);
    GLuint SamplerName(uint32_t handle);
    GLuint VertexArrayName(uint32_t handle);
    // A copy of a state object's description, or false for null or unknown handles.
    template <class Desc>
    bool StateDesc(uint32_t handle, Kind kind, Desc Object::*member, Desc* out) {
        std::lock_guard<std::mutex> hold(lock_);
        Object* o = FindKind(handle, kind);
        if (o) *out = o->*member;
        return o != nullptr;
    }
    // What binding a view of the kind needs; false for anything else.
    bool FindView(uint32_t view, Kind kind, ViewBinding* out) {
        std::lock_guard<std::mutex> hold(lock_);
        const Object* v = FindKind(view, kind);
        const Object* resource = v ? Find(v->resource) : nullptr;
        if (!resource) return false;
        *out = {
            v->view_name,
            v->view_target,
            v->view_level,
            v->layer,
            v->image_format,
            resource->kind == Kind::kBuffer ? resource->name : 0u,
            v->offset,
            v->size,
            v->counter,
            resource->gl.internal_format == GL_DEPTH24_STENCIL8 || resource->gl.internal_format == GL_DEPTH32F_STENCIL8,
            v->view_format,
            ViewRegion(*v, *resource)};
        return true;
    }
    // Binding points the GL context offers.
    GLint uniform_bindings = 0;
    GLint texture_units = 0;
    GLint storage_bindings = 0;
    // The largest anisotropy the driver filters with (1 without anisotropic filtering).
    uint32_t max_anisotropy = 1;
    std::string shader_log;

private:
    uint32_t Insert(Object object) {
        uint32_t handle = next_handle_++;
        objects_.emplace(handle, std::move(object));
        return handle;
    }
    template <class Work>
    Status OnAnyThread(Work work) {
        Status status = Status::kUnsupported;
        threads_.Run([&] { status = work(); });
        return status;
    }
    template <class Work>
    Status OnOwner(Work work) {
        Status status = Status::kUnsupported;
        threads_.RunOnOwner([&] { status = work(); });
        return status;
    }
    Status CreateBufferHere(const BufferDesc& desc, const SubresourceData* initial, Resource* out);
    Status CreateTextureHere(const TextureDesc& desc, const SubresourceData* initial, Resource* out);
    Status ShaderResourceViewHere(Resource resource, const ShaderResourceViewDesc* desc, ShaderResourceView* out);
    Status RenderTargetViewHere(Resource resource, const RenderTargetViewDesc* desc, RenderTargetView* out);
    Status DepthStencilViewHere(Resource resource, const DepthStencilViewDesc* desc, DepthStencilView* out);
    Status UnorderedAccessViewHere(Resource resource, const UnorderedAccessViewDesc* desc, UnorderedAccessView* out);
    Status SampleLevelsHere(uint32_t format, uint32_t sample_count, uint32_t* levels);
    void ReleaseHere(uint32_t object);
    // The texture of a view, checked for the bind flag the view kind needs (caller holds the lock).
    Object* ViewedTexture(Resource resource, uint32_t bind_flag) {
        Object* t = FindKind(HandleValue(resource), Kind::kTexture);
        return t && (t->desc.bind_flags & bind_flag) && t->desc.usage != kUsageStaging ? t : nullptr;
    }
    // Gives the view the GL texture showing the request: the texture's own
    // when the request is the whole of it (or when only a single level and
    // layer are picked, as targets do), else a texture view.
    Status AttachTexture(const Object& t, const ViewRequest& request, bool whole_needed, Object* view);
    Status TargetView(Resource resource, Kind kind, uint32_t format, uint32_t dimension, const uint32_t* args,
                      uint32_t* out);
    Status BufferView(Resource resource, Kind kind, uint32_t format, uint32_t first, uint32_t count, uint32_t flags,
                      uint32_t* out);
    uint32_t AddView(Resource resource, Object view) {
        view.resource = HandleValue(resource);
        ++Find(view.resource)->references;  // a view keeps its resource
        return Insert(std::move(view));
    }
    // Framebuffers, vertex arrays and queries live in the drawing thread's
    // context only: elsewhere they are handed back to it. Textures (views
    // too), buffers and fences are shared and go at once.
    void Destroy(Object& object) {
        const bool owner = threads_.OnOwnerThread();
        if (object.framebuffer && owner) api_.glDeleteFramebuffers(1, &object.framebuffer);
        else if (object.framebuffer) threads_.DeleteFramebufferLater(object.framebuffer);
        if (object.owns_view && object.view_name) api_.glDeleteTextures(1, &object.view_name);
        if (object.counter) api_.glDeleteBuffers(1, &object.counter);
        if (object.kind == Kind::kQuery && object.name) {
            if (owner) api_.glDeleteQueries(1, &object.name);
            else threads_.DeleteQueryLater(object.name);
        }
        if (object.fence) api_.glDeleteSync(object.fence);
        if (object.kind == Kind::kTexture && object.name) api_.glDeleteTextures(1, &object.name);
        if (object.kind == Kind::kBuffer && object.name) api_.glDeleteBuffers(1, &object.name);
        if (object.kind == Kind::kShader && object.name) api_.glDeleteProgram(object.name);
        if (object.kind == Kind::kInputLayout && object.name) {
            if (owner) api_.glDeleteVertexArrays(1, &object.name);
            else threads_.DeleteVertexArrayLater(object.name);
        }
        if (object.kind == Kind::kSampler && object.name) api_.glDeleteSamplers(1, &object.name);
    }
    GLuint Compile(Object& shader);
    Status AddState(Object object, uint32_t* out) {
        std::lock_guard<std::mutex> hold(lock_);
        *out = Insert(std::move(object));
        return Status::kOk;
    }

    DeviceOptions options_;
    GlApi api_;
    GlContext context_;
    mutable std::mutex lock_;
    std::unordered_map<uint32_t, Object> objects_;
    uint32_t next_handle_ = 1;
    mutable GlThreads threads_;
};

// ---------------------------------------------------------------------------

Status GlDevice::CreateBufferHere(const BufferDesc& desc, const SubresourceData* initial, Resource* out) {
    *out = Resource::kNull;
    if (!Current()) return Status::kUnsupported;
    if (desc.byte_width == 0) return Status::kInvalidArgument;
    Object o;
    o.kind = Kind::kBuffer;
    o.desc.dimension = kDimensionBuffer;
    o.desc.width = desc.byte_width;
    o.desc.usage = desc.usage;
    o.desc.bind_flags = desc.bind_flags;
    o.desc.cpu_access_flags = desc.cpu_access_flags;
    o.desc.misc_flags = desc.misc_flags;
    o.stride = desc.structure_byte_stride;
    api_.glCreateBuffers(1, &o.name);
    api_.glNamedBufferStorage(o.name, desc.byte_width, initial ? initial->data : nullptr, GL_DYNAMIC_STORAGE_BIT);
    o.shadow.assign(desc.byte_width, 0);
    if (initial && initial->data) std::memcpy(o.shadow.data(), initial->data, desc.byte_width);
    std::lock_guard<std::mutex> hold(lock_);
    *out = static_cast<Resource>(Insert(std::move(o)));
    return Status::kOk;
}

Status GlDevice::CreateTextureHere(const TextureDesc& desc, const SubresourceData* initial, Resource* out) {
    *out = Resource::kNull;
    if (!Current()) return Status::kUnsupported;
    Object o;
    o.desc = desc;
    o.target = TextureTarget(desc);
    if (!ValidShape(desc, o.target)) return Status::kInvalidArgument;
    GLFormat storage;
    if (!GLStorageFor(desc.format, desc.bind_flags, &storage)) return Status::kUnsupported;
    o.gl = {storage.internal_format, storage.pixel_format, storage.pixel_type,
            storage.pixel_format == GL_DEPTH_COMPONENT || storage.pixel_format == GL_DEPTH_STENCIL, storage.compressed};
    if (desc.sample_count > 1) {
        uint32_t levels = 0;
        SampleLevelsHere(desc.format, desc.sample_count, &levels);
        if (!levels || desc.mip_levels > 1) return Status::kInvalidArgument;
    }
    const uint32_t chain = FullChain(desc);
    o.desc.mip_levels = desc.sample_count > 1                             ? 1
                        : desc.mip_levels == 0 || desc.mip_levels > chain ? chain
                                                                          : desc.mip_levels;
    o.layers = desc.dimension == kDimensionTexture3D ? 1 : desc.array_size;
    const GLsizei levels = GLsizei(o.desc.mip_levels), w = GLsizei(desc.width), h = GLsizei(desc.height);
    const GLenum format = o.gl.internal_format;
    api_.glCreateTextures(o.target, 1, &o.name);
    switch (o.target) {
        case GL_TEXTURE_1D:
            api_.glTextureStorage1D(o.name, levels, format, w);
            break;
        case GL_TEXTURE_1D_ARRAY:
            api_.glTextureStorage2D(o.name, levels, format, w, GLsizei(o.layers));
            break;
        case GL_TEXTURE_2D:
        case GL_TEXTURE_CUBE_MAP:
            api_.glTextureStorage2D(o.name, levels, format, w, h);
            break;
        case GL_TEXTURE_3D:
            api_.glTextureStorage3D(o.name, levels, format, w, h, GLsizei(desc.depth));
            break;
        case GL_TEXTURE_2D_MULTISAMPLE:
            api_.glTextureStorage2DMultisample(o.name, GLsizei(desc.sample_count), format, w, h, GL_TRUE);
            break;
        case GL_TEXTURE_2D_MULTISAMPLE_ARRAY:
            api_.glTextureStorage3DMultisample(o.name, GLsizei(desc.sample_count), format, w, h, GLsizei(o.layers),
                                               GL_TRUE);
            break;
        default:
            api_.glTextureStorage3D(o.name, levels, format, w, h, GLsizei(o.layers));
            break;
    }
    if (IntegerInternalFormat(format) && desc.sample_count <= 1) ReadUnfiltered(api_, o.name);
    const uint32_t subresources = o.desc.mip_levels * o.layers;
    {
        std::lock_guard<std::mutex> hold(lock_);
        *out = static_cast<Resource>(Insert(std::move(o)));
    }
    if (initial && desc.sample_count <= 1) {
        for (uint32_t sub = 0; sub < subresources; ++sub) {
            const SubresourceData& data = initial[sub];
            if (data.data) context_.UpdateSubresource(*out, sub, nullptr, data.data, data.row_pitch, data.slice_pitch);
        }
    }
    return Status::kOk;
}

Status GlDevice::AttachTexture(const Object& t, const ViewRequest& request, bool whole_needed, Object* view) {
    const bool same_storage = request.internal_format == t.gl.internal_format && !request.stencil;
    const bool own = whole_needed ? SameView(request, WholeTexture(t))
                                  : same_storage && (request.layers == 1 || request.layers == t.layers);
    if (own) {
        view->view_name = t.name;
        view->view_target = t.target;
        view->view_level = request.first_level;
        view->view_layers = t.layers;
        view->layer = !whole_needed && Layered(t.target) && request.layers == 1 ? int32_t(request.first_layer) : -1;
        return Status::kOk;
    }
    GLuint name = 0;
    api_.glGenTextures(1, &name);
    ForgetErrors(api_);
    api_.glTextureView(name, request.target, t.name, request.internal_format, request.first_level, request.levels,
                       request.first_layer, request.layers);
    if (api_.glGetError() != GL_NO_ERROR) {
        api_.glDeleteTextures(1, &name);
        return Status::kInvalidArgument;
    }
    if (request.stencil) api_.glTextureParameteri(name, GL_DEPTH_STENCIL_TEXTURE_MODE, GL_STENCIL_INDEX);
    if (request.stencil || IntegerInternalFormat(request.internal_format)) ReadUnfiltered(api_, name);
    view->view_name = name;
    view->view_target = request.target;
    view->owns_view = true;
    view->view_level = 0;
    view->view_layers = t.target == GL_TEXTURE_3D ? 1 : request.layers;
    view->layer = !whole_needed && Layered(request.target) && request.layers == 1 ? 0 : -1;
    return Status::kOk;
}

// Shader-resource dimensions: the GL kind, and where the level and slice
// words sit (-1: none).
struct ShaderResourceShape {
    GLenum target;
    int levels_at;
    int slices_at;
};
bool ShaderResourceShapeOf(uint32_t dimension, ShaderResourceShape* out) {
    static const ShaderResourceShape kShapes[] = {
        {0, -1, -1},
        {GL_TEXTURE_BUFFER, -1, -1},
        {GL_TEXTURE_1D, 0, -1},
        {GL_TEXTURE_1D_ARRAY, 0, 2},
        {GL_TEXTURE_2D, 0, -1},
        {GL_TEXTURE_2D_ARRAY, 0, 2},
        {GL_TEXTURE_2D_MULTISAMPLE, -1, -1},
        {GL_TEXTURE_2D_MULTISAMPLE_ARRAY, -1, 0},
        {GL_TEXTURE_3D, 0, -1},
        {GL_TEXTURE_CUBE_MAP, 0, -1},
        {GL_TEXTURE_CUBE_MAP_ARRAY, 0, 2},
        {GL_TEXTURE_BUFFER, -1, -1},
    };
    if (dimension == 0 || dimension >= std::size(kShapes)) return false;
    *out = kShapes[dimension];
    return true;
}

bool StencilViewFormat(uint32_t format) { return format == 22 || format == 47 || format == 120; }

Status GlDevice::ShaderResourceViewHere(Resource resource, const ShaderResourceViewDesc* desc, ShaderResourceView* out) {
    if (!Current()) return Status::kUnsupported;
    std::lock_guard<std::mutex> hold(lock_);
    if (Object* buffer = FindKind(HandleValue(resource), Kind::kBuffer)) {
        if (!desc || !(buffer->desc.bind_flags & kBindShaderResource)) return Status::kInvalidArgument;
        if (desc->view_dimension != 1 && desc->view_dimension != 11) return Status::kInvalidArgument;
        return BufferView(resource, Kind::kShaderResource, desc->format, desc->args[0], desc->args[1],
                          desc->view_dimension == 11 ? desc->args[2] : 0, reinterpret_cast<uint32_t*>(out));
    }
    const Object* t = ViewedTexture(resource, kBindShaderResource);
    if (!t) return Status::kInvalidArgument;
    ViewRequest request = WholeTexture(*t);
    if (desc) {
        ShaderResourceShape shape;
        if (!ShaderResourceShapeOf(desc->view_dimension, &shape) || shape.target == GL_TEXTURE_BUFFER ||
            !ViewInternalFormat(*t, desc->format, &request.internal_format))
            return Status::kInvalidArgument;
        request.target = shape.target;
        request.stencil = StencilViewFormat(desc->format);
        request.first_level = 0;
        request.levels = 1;
        if (shape.levels_at >= 0) {
            request.first_level = desc->args[shape.levels_at];
            request.levels = desc->args[shape.levels_at + 1];
        }
        request.first_layer = 0;
        request.layers = shape.target == GL_TEXTURE_CUBE_MAP ? 6 : 1;
        if (shape.slices_at >= 0) {
            request.first_layer = desc->args[shape.slices_at];
            request.layers = desc->args[shape.slices_at + 1];
        }
        if (shape.target == GL_TEXTURE_CUBE_MAP_ARRAY) {  // counted in whole cubes
            request.first_layer *= 6;
            if (request.layers != kEverything) request.layers *= 6;
        }
        if (!ResolveRange(request.first_level, &request.levels, t->desc.mip_levels) ||
            !ResolveRange(request.first_layer, &request.layers, t->layers))
            return Status::kInvalidArgument;
    }
    Object view;
    view.kind = Kind::kShaderResource;
    view.level = request.first_level;
    if (Status status = AttachTexture(*t, request, true, &view); status != Status::kOk) return status;
    *out = static_cast<ShaderResourceView>(AddView(resource, std::move(view)));
    return Status::kOk;
}

Status GlDevice::RenderTargetViewHere(Resource resource, const RenderTargetViewDesc* desc, RenderTargetView* out) {
    return desc ? TargetView(resource, Kind::kRenderTarget, desc->format, desc->view_dimension, desc->args,
                             reinterpret_cast<uint32_t*>(out))
                : TargetView(resource, Kind::kRenderTarget, 0, 0, nullptr, reinterpret_cast<uint32_t*>(out));
}

Status GlDevice::DepthStencilViewHere(Resource resource, const DepthStencilViewDesc* desc, DepthStencilView* out) {
    if (!desc) return TargetView(resource, Kind::kDepthStencil, 0, 0, nullptr, reinterpret_cast<uint32_t*>(out));
    // Depth dimensions count from 1 where the others count from 2 (no buffers).
    static const uint32_t kAsRenderTarget[] = {0, 2, 3, 4, 5, 6, 7};
    if (desc->view_dimension == 0 || desc->view_dimension >= std::size(kAsRenderTarget))
        return Status::kInvalidArgument;
    return TargetView(resource, Kind::kDepthStencil, desc->format, kAsRenderTarget[desc->view_dimension], desc->args,
                      reinterpret_cast<uint32_t*>(out));
}

Status GlDevice::UnorderedAccessViewHere(Resource resource, const UnorderedAccessViewDesc* desc,
                                         UnorderedAccessView* out) {
    if (!Current()) return Status::kUnsupported;
    if (desc && desc->view_dimension == 1) {
        std::lock_guard<std::mutex> hold(lock_);
        Object* buffer = FindKind(HandleValue(resource), Kind::kBuffer);
        if (!buffer || !(buffer->desc.bind_flags & kBindUnorderedAccess)) return Status::kInvalidArgument;
        return BufferView(resource, Kind::kUnorderedAccess, desc->format, desc->args[0], desc->args[1], desc->args[2],
                          reinterpret_cast<uint32_t*>(out));
    }
    if (desc && (desc->view_dimension == 6 || desc->view_dimension == 7)) return Status::kInvalidArgument;
    return desc ? TargetView(resource, Kind::kUnorderedAccess, desc->format, desc->view_dimension, desc->args,
                             reinterpret_cast<uint32_t*>(out))
                : TargetView(resource, Kind::kUnorderedAccess, 0, 0, nullptr, reinterpret_cast<uint32_t*>(out));
}

// Render-target, depth-stencil and unordered views of textures, in the
// render-target numbering of dimensions (2 1-D, 3 1-D array, 4 2-D, 5 2-D
// array, 6 multisampled, 7 multisampled array, 8 volume; 0 = the whole
// texture): one level, and one slice or a run of them.
Status GlDevice::TargetView(Resource resource, Kind kind, uint32_t format, uint32_t dimension, const uint32_t* args,
                            uint32_t* out) {
    *out = 0;
    if (!Current()) return Status::kUnsupported;
    static const uint32_t kBindFor[] = {kBindRenderTarget, kBindDepthStencil, kBindUnorderedAccess};
    const uint32_t bind = kBindFor[kind == Kind::kRenderTarget ? 0 : kind == Kind::kDepthStencil ? 1 : 2];
    std::lock_guard<std::mutex> hold(lock_);
    const Object* t = ViewedTexture(resource, bind);
    if (!t || dimension == 1 || dimension > 8) return Status::kInvalidArgument;
    if ((kind == Kind::kDepthStencil) != t->gl.depth) return Status::kInvalidArgument;
    ViewRequest request = WholeTexture(*t);
    if (!ViewInternalFormat(*t, format, &request.internal_format)) return Status::kInvalidArgument;
    uint32_t level = 0, first = 0, count = kEverything;
    if (dimension == 2 || dimension == 4) {
        level = args[0];
        count = 1;
    } else if (dimension == 3 || dimension == 5 || dimension == 8) {
        level = args[0];
        first = args[1];
        count = args[2];
    } else if (dimension == 6) {
        count = 1;
    } else if (dimension == 7) {
        first = args[0];
        count = args[1];
    }
    const uint32_t layers =
        t->target == GL_TEXTURE_3D && level < t->desc.mip_levels ? LevelSize(t->desc.depth, level) : t->layers;
    if (level >= t->desc.mip_levels || !ResolveRange(first, &count, layers)) return Status::kInvalidArgument;
    // Volumes can be drawn into one depth layer or all of them.
    if (t->target == GL_TEXTURE_3D && count > 1 && count != layers) return Status::kUnsupported;
    request.first_level = level;
    request.levels = 1;
    request.first_layer = t->target == GL_TEXTURE_3D ? 0 : first;
    request.layers = t->target == GL_TEXTURE_3D ? 1 : count;
    // Cube faces are drawn into as the slices of an array.
    if (t->target == GL_TEXTURE_CUBE_MAP || t->target == GL_TEXTURE_CUBE_MAP_ARRAY)
        request.target = GL_TEXTURE_2D_ARRAY;
    // Image units convert between formats of one size themselves: unordered
    // views keep the texture's storage and carry their format apart.
    GLenum image_format = request.internal_format;
    if (kind == Kind::kUnorderedAccess) request.internal_format = t->gl.internal_format;
    Object view;
    view.kind = kind;
    view.level = level;
    view.image_format = image_format;
    view.view_format = format ? format : t->desc.format;
    const bool whole = first == 0 && count == layers;
    if (Status status = AttachTexture(*t, request, false, &view); status != Status::kOk) return status;
    if (t->target == GL_TEXTURE_3D) view.layer = whole ? -1 : int32_t(first);
    if (kind != Kind::kUnorderedAccess) {
        const bool stencil =
            t->gl.internal_format == GL_DEPTH24_STENCIL8 || t->gl.internal_format == GL_DEPTH32F_STENCIL8;
        const GLenum attachment = kind == Kind::kRenderTarget ? GL_COLOR_ATTACHMENT0
                                  : stencil                   ? GL_DEPTH_STENCIL_ATTACHMENT
                                                              : GL_DEPTH_ATTACHMENT;
        api_.glCreateFramebuffers(1, &view.framebuffer);
        AttachView(api_, view.framebuffer, attachment, view.view_name, view.view_level, view.layer);
        if (api_.glCheckNamedFramebufferStatus(view.framebuffer, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Destroy(view);
            return Status::kUnsupported;
        }
    }
    *out = AddView(resource, std::move(view));
    return Status::kOk;
}

// Buffer views: typed ones read (or write) a texture over the bytes; raw and
// structured ones are storage blocks over the byte range.
Status GlDevice::BufferView(Resource resource, Kind kind, uint32_t format, uint32_t first, uint32_t count,
                            uint32_t flags, uint32_t* out) {
    constexpr uint32_t kRaw = 1, kAppend = 2, kCounter = 4;
    Object* buffer = Find(HandleValue(resource));
    const bool raw = (flags & kRaw) != 0;
    const uint32_t element = raw ? 4 : format ? FormatRowPitch(format, 1) : buffer->stride;
    GLFormat gl;
    if (!element || (format && !raw && !GLFormatFor(format, &gl))) return Status::kInvalidArgument;
    const uint64_t offset = uint64_t(first) * element, size = uint64_t(count) * element;
    if (!count || offset + size > buffer->desc.width) return Status::kInvalidArgument;
    // Storage blocks and buffer textures start on the driver's alignment (16 bytes here).
    if (offset % 16 != 0) return Status::kUnsupported;
    Object view;
    view.kind = kind;
    view.offset = uint32_t(offset);
    view.size = uint32_t(size);
    if (format && !raw) {
        api_.glCreateTextures(GL_TEXTURE_BUFFER, 1, &view.view_name);
        api_.glTextureBufferRange(view.view_name, gl.internal_format, buffer->name, GLintptr(offset), GLsizeiptr(size));
        view.owns_view = true;
        view.image_format = gl.internal_format;
        view.view_format = format;
    }
    view.view_target = GL_TEXTURE_BUFFER;
    if (kind == Kind::kUnorderedAccess) buffer->device_written = true;
    if (kind == Kind::kUnorderedAccess && (flags & (kAppend | kCounter))) {
        const uint32_t zero = 0;
        api_.glCreateBuffers(1, &view.counter);
        api_.glNamedBufferStorage(view.counter, 4, &zero, GL_DYNAMIC_STORAGE_BIT);
    }
    *out = AddView(resource, std::move(view));
    return Status::kOk;
}

void GlDevice::ReleaseHere(uint32_t handle) {
    uint32_t resource = 0;
    {
        std::lock_guard<std::mutex> hold(lock_);
        Object* o = Find(handle);
        if (!o || --o->references != 0) return;
        resource = o->resource;
        Destroy(*o);
        objects_.erase(handle);
    }
    if (resource) Release(resource);
}

Status GlDevice::SampleLevelsHere(uint32_t format, uint32_t sample_count, uint32_t* levels) {
    *levels = 0;
    GlFormat gl;
    if (!GlFormatOf(format, &gl) || gl.compressed) return Status::kInvalidArgument;
    if (sample_count <= 1) {
        *levels = 1;
        return Status::kOk;
    }
    if (!Current()) return Status::kUnsupported;
    GLint count = 0;
    api_.glGetInternalformativ(GL_TEXTURE_2D_MULTISAMPLE, gl.internal_format, GL_NUM_SAMPLE_COUNTS, 1, &count);
    std::vector<GLint> samples(std::max(count, 0));
    if (count > 0) {
        api_.glGetInternalformativ(GL_TEXTURE_2D_MULTISAMPLE, gl.internal_format, GL_SAMPLES, count, samples.data());
    }
    for (GLint s : samples) {
        if (uint32_t(s) == sample_count) *levels = 1;
    }
    return Status::kOk;
}

Status GlDevice::CreateSwapChain(const SwapChainDesc& desc, std::unique_ptr<SwapChain>* out) {
    out->reset();
    Resource buffer;
    Status status = CreateTexture(SwapChainTexture(desc), nullptr, &buffer);
    if (status != Status::kOk) return status;
    *out = std::make_unique<GlSwapChain>(this, desc, buffer);
    return Status::kOk;
}

// ---------------------------------------------------------------------------

GlSwapChain::~GlSwapChain() { device_->Release(buffer_); }

Status GlSwapChain::GetBuffer(uint32_t index, Resource* buffer) {
    *buffer = Resource::kNull;
    if (index != 0) return Status::kInvalidArgument;
    device_->AddRef(buffer_);
    *buffer = buffer_;
    return Status::kOk;
}

// With a window (the GL context passed as the chain's window) buffer 0 is
// shown flipped, since GL's window origin is the bottom row; off screen there
// is nothing to show.
Status GlSwapChain::Present(uint32_t sync_interval, uint32_t) {
    auto* window = static_cast<gl::Context*>(desc_.window);
    if (!window) return Status::kOk;
    if (!window->IsCurrentOnThisThread()) return Status::kInvalidArgument;
    GLuint source = 0;
    {
        std::lock_guard<std::mutex> hold(device_->Lock());
        Object* texture = device_->Find(HandleValue(buffer_));
        if (!texture) return Status::kInvalidArgument;
        device_->Api().glCreateFramebuffers(1, &source);
        device_->Api().glNamedFramebufferTexture(source, GL_COLOR_ATTACHMENT0, texture->name, 0);
    }
    const GLint w = GLint(desc_.width), h = GLint(desc_.height);
    device_->Immediate().WithoutMasks([&] {
        device_->Api().glBlitNamedFramebuffer(source, 0, 0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    });
    device_->Api().glDeleteFramebuffers(1, &source);
    window->SetSwapInterval(sync_interval ? 1 : 0);
    return window->SwapBuffers() ? Status::kOk : Status::kDeviceRemoved;
}

Status GlSwapChain::ResizeBuffers(uint32_t buffer_count, uint32_t width, uint32_t height, uint32_t format, uint32_t) {
    SwapChainDesc resized = desc_;
    if (buffer_count) resized.buffer_count = buffer_count;
    if (width) resized.width = width;
    if (height) resized.height = height;
    if (format) resized.format = format;
    Resource buffer;
    Status status = device_->CreateTexture(SwapChainTexture(resized), nullptr, &buffer);
    if (status != Status::kOk) return status;
    device_->Release(buffer_);
    buffer_ = buffer;
    desc_ = resized;
    return Status::kOk;
}

// ---------------------------------------------------------------------------

Status GlContext::Map(Resource resource, uint32_t subresource, MapType type, uint32_t, MappedSubresource* mapped) {
    *mapped = MappedSubresource{};
    if (!device_->Current()) return Status::kUnsupported;
    if (type < kMapRead || type > kMapWriteNoOverwrite) return Status::kInvalidArgument;
    const GlApi& api = device_->Api();
    std::lock_guard<std::mutex> hold(device_->Lock());
    Object* o = device_->Find(HandleValue(resource));
    if (!o || (o->kind != Kind::kBuffer && o->kind != Kind::kTexture)) return Status::kInvalidArgument;
    // Only a discarding map starts from nothing; other writes keep what the
    // mapping does not touch.
    const bool reads = type != kMapWriteDiscard;
    if (o->kind == Kind::kBuffer) {
        // Buffers only this side writes keep an exact copy: no read-back.
        if (reads && o->device_written) {
            api.glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
            api.glGetNamedBufferSubData(o->name, 0, GLsizeiptr(o->desc.width), o->shadow.data());
        }
        if (reads) o->mapped = o->shadow;
        else o->mapped.assign(o->desc.width, 0);
        mapped->row_pitch = mapped->depth_pitch = o->desc.width;
    } else {
        Region whole;
        if (o->desc.sample_count > 1 || !SubresourceRegion(*o, subresource, nullptr, &whole))
            return Status::kInvalidArgument;
        if (reads)
            ReadRegion(api, *o, whole, &o->mapped);
        else
            o->mapped.assign(RegionBytes(*o, whole), 0);
        mapped->row_pitch = RegionRowPitch(*o, whole);
        mapped->depth_pitch = mapped->row_pitch * FormatRowCount(o->desc.format, uint32_t(whole.height));
    }
    o->map_type = type;
    o->map_subresource = subresource;
    mapped->data = o->mapped.data();
    return Status::kOk;
}

void GlContext::Unmap(Resource resource, uint32_t subresource) {
    if (!device_->Current()) return;
    std::lock_guard<std::mutex> hold(device_->Lock());
    Object* o = device_->Find(HandleValue(resource));
    if (!o || o->mapped.empty() || o->map_subresource != subresource) return;
    std::vector<uint8_t> bytes;
    bytes.swap(o->mapped);
    if (o->map_type == kMapRead) return;
    if (o->kind == Kind::kBuffer) {
        // Only the bytes that changed go up: a ring mapped for one small
        // copy sends that copy, not the whole ring.
        const auto [first, unused] = std::mismatch(bytes.begin(), bytes.end(), o->shadow.begin());
        if (first == bytes.end()) return;
        const auto last = std::mismatch(bytes.rbegin(), bytes.rend(), o->shadow.rbegin()).first.base();
        const size_t at = size_t(first - bytes.begin());
        device_->Api().glNamedBufferSubData(o->name, GLintptr(at), GLsizeiptr(last - first), &bytes[at]);
        o->shadow.swap(bytes);
        return;
    }
    Region whole;
    if (SubresourceRegion(*o, subresource, nullptr, &whole))
        UploadRegion(device_->Api(), *o, whole, bytes.data(), 0, 0);
}

void GlContext::UpdateSubresource(Resource resource, uint32_t subresource, const Box* box, const void* data,
                                  uint32_t row_pitch, uint32_t depth_pitch) {
    if (!device_->Current() || !data) return;
    const GlApi& api = device_->Api();
    std::lock_guard<std::mutex> hold(device_->Lock());
    Object* o = device_->Find(HandleValue(resource));
    if (!o) return;
    if (o->kind == Kind::kBuffer) {
        const uint32_t left = box ? box->left : 0;
        const uint32_t right = box ? std::min(box->right, o->desc.width) : o->desc.width;
        if (right <= left) return;
        api.glNamedBufferSubData(o->name, left, right - left, data);
        std::memcpy(o->shadow.data() + left, data, right - left);
        return;
    }
    Region region;
    if (o->kind != Kind::kTexture || o->desc.sample_count > 1 || !SubresourceRegion(*o, subresource, box, &region))
        return;
    UploadRegion(api, *o, region, data, row_pitch, depth_pitch);
}

void GlContext::CopySubresourceRegion(Resource dest, uint32_t dest_subresource, uint32_t x, uint32_t y, uint32_t z,
                                      Resource source, uint32_t source_subresource, const Box* box) {
    if (!device_->Current()) return;
    std::lock_guard<std::mutex> hold(device_->Lock());
    if (CopyBufferRegion(HandleValue(dest), x, HandleValue(source), box)) return;
    Object* d = device_->FindKind(HandleValue(dest), Kind::kTexture);
    Object* s = device_->FindKind(HandleValue(source), Kind::kTexture);
    Region from, to;
    if (!d || !s || !SubresourceRegion(*s, source_subresource, box, &from)) return;
    // Between block-compressed and plain texels of the block's size, one
    // texel of the plain side is one block of the other: extents scale by
    // the block (texels across and down of the destination per source texel).
    const FormatLayout source_layout = GetFormatLayout(s->desc.format), dest_layout = GetFormatLayout(d->desc.format);
    const auto to_dest = [&](GLsizei extent, uint32_t dest_block, uint32_t source_block) {
        return uint32_t(extent) * dest_block / source_block;
    };
    const auto to_source = [&](GLsizei extent, uint32_t dest_block, uint32_t source_block) {
        return GLsizei(uint64_t(extent) * source_block / dest_block);
    };
    const uint32_t bw = dest_layout.block_width, bh = dest_layout.block_height;
    const uint32_t sw = source_layout.block_width, sh = source_layout.block_height;
    // The region's extents are the box's own: slices are one deep (or high) either way.
    const Box at{x, y, z, x + to_dest(from.width, bw, sw), y + to_dest(from.height, bh, sh), z + uint32_t(from.depth)};
    if (!SubresourceRegion(*d, dest_subresource, &at, &to)) return;
    device_->Api().glCopyImageSubData(s->name, s->target, from.level, from.x, from.y, from.z, d->name, d->target,
                                      to.level, to.x, to.y, to.z, std::min(from.width, to_source(to.width, bw, sw)),
                                      std::min(from.height, to_source(to.height, bh, sh)),
                                      std::min(from.depth, to.depth));
}

void GlContext::ResolveSubresource(Resource dest, uint32_t dest_subresource, Resource source,
                                   uint32_t source_subresource, uint32_t) {
    if (device_->Current()) GlResolveSubresource(*device_, dest, dest_subresource, source, source_subresource);
}

void GlContext::GenerateMips(ShaderResourceView view) {
    if (device_->Current()) GlGenerateMips(*device_, view);
}

// Bytes between buffers (the caller holds the lock); false when either is no buffer.
bool GlContext::CopyBufferRegion(uint32_t dest, uint32_t x, uint32_t source, const Box* box) {
    Object* d = device_->FindKind(dest, Kind::kBuffer);
    Object* s = device_->FindKind(source, Kind::kBuffer);
    if (!d || !s) return false;
    const uint32_t left = box ? box->left : 0, right = std::min(box ? box->right : s->desc.width, s->desc.width);
    if (right <= left || x >= d->desc.width) return true;
    const uint32_t bytes = std::min(right - left, d->desc.width - x);
    device_->Api().glCopyNamedBufferSubData(s->name, d->name, GLintptr(left), GLintptr(x), GLsizeiptr(bytes));
    d->device_written = true;
    return true;
}

void GlContext::CopyResource(Resource dest, Resource source) {
    TextureDesc d, s;
    if (!device_->GetResourceDesc(dest, &d) || !device_->GetResourceDesc(source, &s)) return;
    if (d.dimension == kDimensionBuffer || s.dimension == kDimensionBuffer) {
        if (d.dimension == s.dimension) CopySubresourceRegion(dest, 0, 0, 0, 0, source, 0, nullptr);
        return;
    }
    const uint32_t levels = std::min(d.mip_levels, s.mip_levels);
    const uint32_t slices = d.dimension == kDimensionTexture3D ? 1 : std::min(d.array_size, s.array_size);
    for (uint32_t slice = 0; slice < slices; ++slice)
        for (uint32_t level = 0; level < levels; ++level)
            CopySubresourceRegion(dest, level + slice * d.mip_levels, 0, 0, 0, source, level + slice * s.mip_levels,
                                  nullptr);
}

// The framebuffer of a target view of the kind, or 0.
GLuint ViewFramebuffer(GlDevice* device, uint32_t view, Kind kind) {
    std::lock_guard<std::mutex> hold(device->Lock());
    Object* v = device->FindKind(view, kind);
    return v ? v->framebuffer : 0;
}

void GlContext::ClearRenderTargetView(RenderTargetView view, const float color[4]) {
    if (!device_->Current()) return;
    const GLuint framebuffer = ViewFramebuffer(device_, HandleValue(view), Kind::kRenderTarget);
    if (!framebuffer) return;
    // GL clears honour the scissor and the write masks; the device's do not.
    WithoutMasks([&] { device_->Api().glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, color); });
}

void GlContext::ClearDepthStencilView(DepthStencilView view, uint32_t flags, float depth, uint8_t stencil) {
    if (!device_->Current()) return;
    const GLuint framebuffer = ViewFramebuffer(device_, HandleValue(view), Kind::kDepthStencil);
    if (!framebuffer) return;
    const GlApi& api = device_->Api();
    WithoutMasks([&] {
        if ((flags & kClearDepth) && (flags & kClearStencil)) {
            api.glClearNamedFramebufferfi(framebuffer, GL_DEPTH_STENCIL, 0, depth, stencil);
        } else if (flags & kClearDepth) {
            api.glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &depth);
        } else if (flags & kClearStencil) {
            const GLint value = stencil;
            api.glClearNamedFramebufferiv(framebuffer, GL_STENCIL, 0, &value);
        }
    });
}

void GlContext::Flush() {
    if (device_->Current()) device_->Api().glFlush();
}

// ---------------------------------------------------------------- pipeline objects

GLenum StageShaderType(Stage stage) {
    static const GLenum kTypes[kStageCount] = {GL_VERTEX_SHADER,   GL_TESS_CONTROL_SHADER, GL_TESS_EVALUATION_SHADER,
                                               GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER,     GL_COMPUTE_SHADER};
    return kTypes[stage];
}

GLbitfield StageBit(Stage stage) {
    static const GLbitfield kBits[kStageCount] = {GL_VERTEX_SHADER_BIT,   GL_TESS_CONTROL_SHADER_BIT,
                                                  GL_TESS_EVALUATION_SHADER_BIT, GL_GEOMETRY_SHADER_BIT,
                                                  GL_FRAGMENT_SHADER_BIT, GL_COMPUTE_SHADER_BIT};
    return kBits[stage];
}

bool ValidBlendTarget(const RenderTargetBlendDesc& t) {
    const uint32_t values[] = {GlBlendFactor(t.src_blend),       GlBlendFactor(t.dest_blend),
                               GlBlendOperation(t.blend_op),     GlBlendFactor(t.src_blend_alpha),
                               GlBlendFactor(t.dest_blend_alpha), GlBlendOperation(t.blend_op_alpha)};
    return std::find(std::begin(values), std::end(values), kGlUndefined) == std::end(values);
}

bool ValidStencilFace(const StencilOpDesc& face) {
    const uint32_t values[] = {GlStencilOperation(face.fail_op), GlStencilOperation(face.depth_fail_op),
                               GlStencilOperation(face.pass_op), GlComparison(face.func)};
    return std::find(std::begin(values), std::end(values), kGlUndefined) == std::end(values);
}

bool SameSemantic(const std::string& input, const InputElementDesc& element) {
    const std::string name = std::string(element.semantic_name) + std::to_string(element.semantic_index);
    if (name.size() != input.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(name[i])) != std::toupper(static_cast<unsigned char>(input[i])))
            return false;
    }
    return true;
}

Status GlDevice::CreateSamplerState(const SamplerDesc& desc, SamplerState* out) {
    *out = SamplerState::kNull;
    const uint32_t values[] = {GlAddressMode(desc.address_u), GlAddressMode(desc.address_v),
                               GlAddressMode(desc.address_w), GlComparison(desc.comparison_func)};
    if (std::find(std::begin(values), std::end(values), kGlUndefined) != std::end(values) ||
        desc.max_anisotropy > 16) {
        return Status::kInvalidArgument;
    }
    Object o;
    o.kind = Kind::kSampler;
    o.sampler = desc;
    return AddState(std::move(o), reinterpret_cast<uint32_t*>(out));
}

Status GlDevice::CreateBlendState(const BlendDesc& desc, BlendState* out) {
    *out = BlendState::kNull;
    const uint32_t targets = desc.independent_blend_enable ? kRenderTargetSlots : 1;
    for (uint32_t i = 0; i < targets; ++i) {
        if (!ValidBlendTarget(desc.render_target[i])) return Status::kInvalidArgument;
    }
    Object o;
    o.kind = Kind::kBlend;
    o.blend = desc;
    return AddState(std::move(o), reinterpret_cast<uint32_t*>(out));
}

Status GlDevice::CreateDepthStencilState(const DepthStencilDesc& desc, DepthStencilState* out) {
    *out = DepthStencilState::kNull;
    if (GlComparison(desc.depth_func) == kGlUndefined || desc.depth_write_mask > 1 || !ValidStencilFace(desc.front_face) ||
        !ValidStencilFace(desc.back_face)) {
        return Status::kInvalidArgument;
    }
    Object o;
    o.kind = Kind::kDepthStencilState;
    o.depth_stencil = desc;
    return AddState(std::move(o), reinterpret_cast<uint32_t*>(out));
}

Status GlDevice::CreateRasterizerState(const RasterizerDesc& desc, RasterizerState* out) {
    *out = RasterizerState::kNull;
    if (desc.fill_mode < 2 || desc.fill_mode > 3 || desc.cull_mode < 1 || desc.cull_mode > 3) {
        return Status::kInvalidArgument;
    }
    Object o;
    o.kind = Kind::kRasterizer;
    o.rasterizer = desc;
    return AddState(std::move(o), reinterpret_cast<uint32_t*>(out));
}

Status GlDevice::CreateShader(Stage stage, const void* code, size_t size, Shader* out) {
    *out = Shader::kNull;
    GlslShader shader;
    if (stage >= kStageCount || !ParseGlslShaderCode(code, size, &shader) || shader.stage != stage) {
        return Status::kInvalidArgument;
    }
    Object o;
    o.kind = Kind::kShader;
    o.stage = stage;
    o.source = GlslSourceWithBindings(shader);
    if (o.source.empty()) return Status::kInvalidArgument;
    // With the context at hand the text is compiled now, so a fault is told
    // to the caller; otherwise at the first use on the render thread.
    if (Current()) {
        std::lock_guard<std::mutex> hold(lock_);
        if (!Compile(o)) return Status::kInvalidArgument;
        *out = static_cast<Shader>(Insert(std::move(o)));
        return Status::kOk;
    }
    return AddState(std::move(o), reinterpret_cast<uint32_t*>(out));
}

GLuint GlDevice::Compile(Object& shader) {
    // Called holding Lock(): no taking in of other threads' work here.
    if (shader.name || shader.failed || !gl::CurrentLoader()) return shader.name;
    const char* text = shader.source.c_str();
    GLuint program = api_.glCreateShaderProgramv(StageShaderType(shader.stage), 1, &text);
    GLint linked = 0;
    if (program) api_.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        GLint length = 0;
        if (program) api_.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        shader_log.assign(size_t(std::max(length, 1)), '\0');
        if (program) api_.glGetProgramInfoLog(program, length, nullptr, shader_log.data());
        if (program) api_.glDeleteProgram(program);
        shader.failed = true;
        return 0;
    }
    shader.name = program;
    return program;
}

Status GlDevice::CreateInputLayout(const InputElementDesc* elements, uint32_t count, const void* vertex_code,
                                   size_t vertex_code_size, InputLayout* out) {
    *out = InputLayout::kNull;
    GlslShader shader;
    if ((count && !elements) || !ParseGlslShaderCode(vertex_code, vertex_code_size, &shader) ||
        shader.stage != kStageVertex) {
        return Status::kInvalidArgument;
    }
    Object o;
    o.kind = Kind::kInputLayout;
    uint32_t next_offset[kVertexBufferSlots] = {};
    std::vector<bool> supplied(shader.inputs.size(), false);
    for (uint32_t i = 0; i < count; ++i) {
        const InputElementDesc& e = elements[i];
        GlVertexFormat format;
        if (!e.semantic_name || e.input_slot >= kVertexBufferSlots || e.input_slot_class > 1 ||
            !GlVertexFormatOf(e.format, &format)) {
            return Status::kInvalidArgument;
        }
        // An offset of all ones follows the slot's previous element.
        const uint32_t offset = e.aligned_byte_offset == 0xFFFFFFFFu ? next_offset[e.input_slot] : e.aligned_byte_offset;
        if (offset > 2047) return Status::kInvalidArgument;  // the least every GL context takes
        next_offset[e.input_slot] = offset + format.bytes;
        // Elements the shader does not read are allowed, as on other devices.
        for (size_t location = 0; location < shader.inputs.size(); ++location) {
            if (!SameSemantic(shader.inputs[location], e)) continue;
            supplied[location] = true;
            o.attributes.push_back({uint32_t(location), e.input_slot, offset,
                                    e.input_slot_class ? std::max(1u, e.instance_data_step_rate) : 0u, format});
        }
    }
    if (std::find(supplied.begin(), supplied.end(), false) != supplied.end()) return Status::kInvalidArgument;
    return AddState(std::move(o), reinterpret_cast<uint32_t*>(out));
}

GLuint GlDevice::BufferName(uint32_t handle) {
    std::lock_guard<std::mutex> hold(lock_);
    Object* o = FindKind(handle, Kind::kBuffer);
    return o ? o->name : 0;
}

GLuint GlDevice::ProgramName(uint32_t handle) {
    std::lock_guard<std::mutex> hold(lock_);
    Object* o = FindKind(handle, Kind::kShader);
    return o ? Compile(*o) : 0;
}

GLuint GlDevice::SamplerName(uint32_t handle) {
    std::lock_guard<std::mutex> hold(lock_);
    Object* o = FindKind(handle, Kind::kSampler);
    if (!o || o->name) return o ? o->name : 0;
    const SamplerDesc& d = o->sampler;
    GLuint sampler = 0;
    api_.glCreateSamplers(1, &sampler);
    GLenum minification = 0, magnification = 0;
    GlSamplerFilters(d.filter, &minification, &magnification);
    api_.glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(minification));
    api_.glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GLint(magnification));
    api_.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(GlAddressMode(d.address_u)));
    api_.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(GlAddressMode(d.address_v)));
    api_.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLint(GlAddressMode(d.address_w)));
    api_.glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, d.mip_lod_bias);
    api_.glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, d.min_lod);
    api_.glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, d.max_lod);
    api_.glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, d.border_color);
    // Anisotropic filters carry bit 0x40; the driver's own limit caps the amount.
    if (d.filter & 0x40) {
        const uint32_t amount = std::clamp(d.max_anisotropy, 1u, max_anisotropy);
        api_.glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY, float(amount));
    }
    if (d.filter & 0x80) {
        api_.glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        api_.glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GLint(GlComparison(d.comparison_func)));
    }
    o->name = sampler;
    return sampler;
}

GLuint GlDevice::VertexArrayName(uint32_t handle) {
    std::lock_guard<std::mutex> hold(lock_);
    Object* o = FindKind(handle, Kind::kInputLayout);
    if (!o || o->name) return o ? o->name : 0;
    GLuint array = 0;
    api_.glCreateVertexArrays(1, &array);
    for (const Attribute& a : o->attributes) {
        api_.glEnableVertexArrayAttrib(array, a.location);
        if (a.format.integer) {
            api_.glVertexArrayAttribIFormat(array, a.location, GLint(a.format.components), a.format.type, a.offset);
        } else {
            api_.glVertexArrayAttribFormat(array, a.location, GLint(a.format.components), a.format.type,
                                           a.format.normalized ? GL_TRUE : GL_FALSE, a.offset);
        }
        api_.glVertexArrayAttribBinding(array, a.location, a.slot);
        api_.glVertexArrayBindingDivisor(array, a.slot, a.divisor);
    }
    o->name = array;
    return array;
}

// ---------------------------------------------------------------- context: state

void GlContext::Start() {
    const GlApi& api = device_->Api();
    // Rows are kept top-down as the engine writes them and depth runs 0 to 1:
    // with the origin at the upper left, clip space +y lands on row 0.
    api.glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // Targets in sRGB formats encode what is written to them, as the usual
    // device's do; GL does so only when asked.
    api.glEnable(GL_FRAMEBUFFER_SRGB);
    api.glCreateProgramPipelines(1, &pipeline_);
    api.glBindProgramPipeline(pipeline_);
    api.glCreateVertexArrays(1, &empty_vertex_array_);
    api.glCreateFramebuffers(1, &target_framebuffer_);
    api.glGetIntegerv(GL_MAX_UNIFORM_BUFFER_BINDINGS, &device_->uniform_bindings);
    api.glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &device_->texture_units);
    api.glGetIntegerv(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS, &device_->storage_bindings);
    // Anisotropic filtering is core from GL 4.6 and an extension before; a
    // driver without it refuses the query and filters with 1.
    ForgetErrors(api);
    GLfloat anisotropy = 1.0f;
    api.glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &anisotropy);
    if (api.glGetError() == GL_NO_ERROR && anisotropy >= 1.0f)
        device_->max_anisotropy = std::min(16u, uint32_t(anisotropy));
    ClearState();
}

void GlContext::Stop() {
    const GlApi& api = device_->Api();
    api.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    api.glBindProgramPipeline(0);
    api.glBindVertexArray(0);
    api.glDeleteProgramPipelines(1, &pipeline_);
    api.glDeleteVertexArrays(1, &empty_vertex_array_);
    api.glDeleteFramebuffers(1, &target_framebuffer_);
    pipeline_ = empty_vertex_array_ = target_framebuffer_ = 0;
}

void GlContext::IASetVertexBuffers(uint32_t start_slot, uint32_t count, const Resource* buffers,
                                   const uint32_t* strides, const uint32_t* offsets) {
    for (uint32_t i = 0; i < count && start_slot + i < kVertexBufferSlots; ++i) {
        vertices_[start_slot + i] = {buffers ? HandleValue(buffers[i]) : 0, strides ? strides[i] : 0,
                                     offsets ? offsets[i] : 0};
    }
}

void GlContext::SetShader(Stage stage, Shader shader) {
    if (stage >= kStageCount || !device_->Current()) return;
    device_->Api().glUseProgramStages(pipeline_, StageBit(stage), device_->ProgramName(HandleValue(shader)));
}

void GlContext::SetConstantBuffers(Stage stage, uint32_t start_slot, uint32_t count, const Resource* buffers) {
    if (stage >= kStageCount || !buffers || !device_->Current()) return;
    for (uint32_t i = 0; i < count && start_slot + i < kGlslConstantSlotsPerStage; ++i) {
        const GLuint binding = stage * kGlslConstantSlotsPerStage + start_slot + i;
        if (GLint(binding) >= device_->uniform_bindings) break;
        device_->Api().glBindBufferBase(GL_UNIFORM_BUFFER, binding, device_->BufferName(HandleValue(buffers[i])));
    }
}

void GlContext::SetSamplers(Stage stage, uint32_t start_slot, uint32_t count, const SamplerState* samplers) {
    if (stage >= kStageCount || !samplers || !device_->Current()) return;
    for (uint32_t i = 0; i < count && start_slot + i < kGlslTextureSlotsPerStage; ++i) {
        const GLuint unit = stage * kGlslTextureSlotsPerStage + start_slot + i;
        if (GLint(unit) >= device_->texture_units) break;
        device_->Api().glBindSampler(unit, device_->SamplerName(HandleValue(samplers[i])));
    }
}

void GlContext::SetShaderResources(Stage stage, uint32_t start_slot, uint32_t count,
                                   const ShaderResourceView* views) {
    if (stage >= kStageCount || !views || !device_->Current()) return;
    for (uint32_t i = 0; i < count && start_slot + i < kGlslTextureSlotsPerStage; ++i) {
        const GLuint unit = stage * kGlslTextureSlotsPerStage + start_slot + i;
        if (GLint(unit) >= device_->texture_units) break;
        ViewBinding view;
        device_->FindView(HandleValue(views[i]), Kind::kShaderResource, &view);
        device_->Api().glBindTextureUnit(unit, view.name);
        BindReadBlock(stage, start_slot + i, view);
    }
}

void GlContext::RSSetState(RasterizerState state) {
    rasterizer_ = HandleValue(state);
    ApplyRasterizer();
}

void GlContext::RSSetViewports(uint32_t count, const Viewport* viewports) {
    if (!viewports || !device_->Current()) return;
    const GlApi& api = device_->Api();
    for (uint32_t i = 0; i < count && i < kViewportSlots; ++i) {
        const Viewport& v = viewports[i];
        api.glViewportIndexedf(i, v.top_left_x, v.top_left_y, v.width, v.height);
        api.glDepthRangeIndexed(i, v.min_depth, v.max_depth);
    }
}

void GlContext::RSSetScissorRects(uint32_t count, const Rect* rects) {
    if (!rects || !device_->Current()) return;
    for (uint32_t i = 0; i < count && i < kViewportSlots; ++i) {
        const Rect& r = rects[i];
        // Rows count from the top, as the viewport's do (see Start).
        device_->Api().glScissorIndexed(i, r.left, r.top, std::max(0, r.right - r.left),
                                        std::max(0, r.bottom - r.top));
    }
}

// Targets and unordered views share the output slots: setting targets alone
// leaves no unordered view to the draw stages.
void GlContext::OMSetRenderTargetsAndUnorderedAccessViews(uint32_t count, const RenderTargetView* views,
                                                          DepthStencilView depth, uint32_t first_view,
                                                          uint32_t view_count, const UnorderedAccessView* unordered,
                                                          const uint32_t* initial_counts) {
    OMSetRenderTargets(count, views, depth);
    if (first_view >= kUnorderedAccessSlots || !unordered) return;
    view_count = std::min(view_count, kUnorderedAccessSlots - first_view);
    BindUnorderedViews(0, first_view, view_count, unordered, initial_counts);
    draws_write_views_ = view_count > 0;
}

void GlContext::OMSetRenderTargets(uint32_t count, const RenderTargetView* views, DepthStencilView depth) {
    if (draws_write_views_) {
        const UnorderedAccessView none[kUnorderedAccessSlots] = {};
        BindUnorderedViews(0, 0, kUnorderedAccessSlots, none, nullptr);
        draws_write_views_ = false;
    }
    colour_count_ = std::min(count, kRenderTargetSlots);
    for (uint32_t i = 0; i < kRenderTargetSlots; ++i) {
        colour_views_[i] = views && i < colour_count_ ? HandleValue(views[i]) : 0;
    }
    depth_view_ = HandleValue(depth);
    BindTargets();
}

void GlContext::BindTargets() {
    if (!device_->Current()) return;
    const GlApi& api = device_->Api();
    GLenum buffers[kRenderTargetSlots];
    bool any = false;
    for (uint32_t i = 0; i < kRenderTargetSlots; ++i) {
        ViewBinding view;
        const bool bound = device_->FindView(colour_views_[i], Kind::kRenderTarget, &view);
        AttachView(api, target_framebuffer_, GL_COLOR_ATTACHMENT0 + i, view.name, view.level, view.layer);
        buffers[i] = bound ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        any = any || bound;
    }
    api.glNamedFramebufferDrawBuffers(target_framebuffer_, kRenderTargetSlots, buffers);
    ViewBinding view;
    const bool depth = device_->FindView(depth_view_, Kind::kDepthStencil, &view);
    api.glNamedFramebufferTexture(target_framebuffer_, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
    if (depth) {
        AttachView(api, target_framebuffer_, view.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                   view.name, view.level, view.layer);
    }
    api.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, any || depth ? target_framebuffer_ : 0);
}

void GlContext::OMSetBlendState(BlendState state, const float* blend_factor, uint32_t sample_mask) {
    blend_ = HandleValue(state);
    for (int i = 0; i < 4; ++i) blend_factor_[i] = blend_factor ? blend_factor[i] : 1.0f;
    sample_mask_ = sample_mask;
    ApplyBlend();
}

void GlContext::OMSetDepthStencilState(DepthStencilState state, uint32_t stencil_ref) {
    depth_stencil_ = HandleValue(state);
    stencil_ref_ = stencil_ref;
    ApplyDepthStencil();
}

// A null or unknown state object means the device's default state.
void GlContext::ApplyBlend() {
    if (!device_->Current()) return;
    BlendDesc d;
    device_->StateDesc(blend_, Kind::kBlend, &Object::blend, &d);
    const GlApi& api = device_->Api();
    d.alpha_to_coverage_enable ? api.glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE) : api.glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    for (uint32_t i = 0; i < kRenderTargetSlots; ++i) {
        const RenderTargetBlendDesc& t = d.render_target[d.independent_blend_enable ? i : 0];
        t.blend_enable ? api.glEnablei(GL_BLEND, i) : api.glDisablei(GL_BLEND, i);
        api.glBlendFuncSeparatei(i, GlBlendFactor(t.src_blend), GlBlendFactor(t.dest_blend),
                                 GlBlendFactor(t.src_blend_alpha), GlBlendFactor(t.dest_blend_alpha));
        api.glBlendEquationSeparatei(i, GlBlendOperation(t.blend_op), GlBlendOperation(t.blend_op_alpha));
        api.glColorMaski(i, t.write_mask & 1, (t.write_mask >> 1) & 1, (t.write_mask >> 2) & 1,
                         (t.write_mask >> 3) & 1);
    }
    api.glBlendColor(blend_factor_[0], blend_factor_[1], blend_factor_[2], blend_factor_[3]);
    if (sample_mask_ == 0xFFFFFFFFu) {
        api.glDisable(GL_SAMPLE_MASK);
    } else {
        api.glEnable(GL_SAMPLE_MASK);
        api.glSampleMaski(0, sample_mask_);
    }
}

void GlContext::ApplyDepthStencil() {
    if (!device_->Current()) return;
    DepthStencilDesc d;
    device_->StateDesc(depth_stencil_, Kind::kDepthStencilState, &Object::depth_stencil, &d);
    const GlApi& api = device_->Api();
    // Without the depth test GL writes no depth either, as the device expects.
    d.depth_enable ? api.glEnable(GL_DEPTH_TEST) : api.glDisable(GL_DEPTH_TEST);
    api.glDepthMask(d.depth_write_mask ? GL_TRUE : GL_FALSE);
    api.glDepthFunc(GlComparison(d.depth_func));
    d.stencil_enable ? api.glEnable(GL_STENCIL_TEST) : api.glDisable(GL_STENCIL_TEST);
    const struct {
        GLenum face;
        const StencilOpDesc& ops;
    } faces[] = {{GL_FRONT, d.front_face}, {GL_BACK, d.back_face}};
    for (const auto& f : faces) {
        api.glStencilFuncSeparate(f.face, GlComparison(f.ops.func), GLint(stencil_ref_ & 0xFF), d.stencil_read_mask);
        api.glStencilOpSeparate(f.face, GlStencilOperation(f.ops.fail_op), GlStencilOperation(f.ops.depth_fail_op),
                                GlStencilOperation(f.ops.pass_op));
        api.glStencilMaskSeparate(f.face, d.stencil_write_mask);
    }
}

void GlContext::ApplyRasterizer() {
    if (!device_->Current()) return;
    RasterizerDesc d;
    device_->StateDesc(rasterizer_, Kind::kRasterizer, &Object::rasterizer, &d);
    const GlApi& api = device_->Api();
    api.glPolygonMode(GL_FRONT_AND_BACK, d.fill_mode == 2 ? GL_LINE : GL_FILL);
    if (d.cull_mode == 1) {
        api.glDisable(GL_CULL_FACE);
    } else {
        api.glEnable(GL_CULL_FACE);
        api.glCullFace(d.cull_mode == 2 ? GL_FRONT : GL_BACK);
    }
    // With rows counted from the top (see Start) GL sees the winding the
    // device's screen shows, so clockwise stays clockwise.
    api.glFrontFace(d.front_counter_clockwise ? GL_CCW : GL_CW);
    const bool offset = d.depth_bias != 0 || d.slope_scaled_depth_bias != 0.0f;
    offset ? api.glEnable(GL_POLYGON_OFFSET_FILL) : api.glDisable(GL_POLYGON_OFFSET_FILL);
    api.glPolygonOffset(d.slope_scaled_depth_bias, float(d.depth_bias));
    d.depth_clip_enable ? api.glDisable(GL_DEPTH_CLAMP) : api.glEnable(GL_DEPTH_CLAMP);
    d.scissor_enable ? api.glEnable(GL_SCISSOR_TEST) : api.glDisable(GL_SCISSOR_TEST);
    d.multisample_enable ? api.glEnable(GL_MULTISAMPLE) : api.glDisable(GL_MULTISAMPLE);
    d.antialiased_line_enable ? api.glEnable(GL_LINE_SMOOTH) : api.glDisable(GL_LINE_SMOOTH);
}

template <class Work>
void GlContext::WithoutMasks(Work work) {
    const GlApi& api = device_->Api();
    api.glDisable(GL_SCISSOR_TEST);
    for (uint32_t i = 0; i < kRenderTargetSlots; ++i) api.glColorMaski(i, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    api.glDepthMask(GL_TRUE);
    api.glStencilMaskSeparate(GL_FRONT_AND_BACK, 0xFF);
    work();
    ApplyBlend();
    ApplyDepthStencil();
    ApplyRasterizer();
}

void GlContext::ClearState() {
    if (!device_->Current()) return;
    const GlApi& api = device_->Api();
    api.glUseProgramStages(pipeline_, GL_ALL_SHADER_BITS, 0);
    for (GLint binding = 0; binding < device_->uniform_bindings; ++binding) {
        api.glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(binding), 0);
    }
    for (GLint unit = 0; unit < device_->texture_units; ++unit) {
        api.glBindTextureUnit(GLuint(unit), 0);
        api.glBindSampler(GLuint(unit), 0);
    }
    const GLsizei read_blocks = std::max(
        0, std::min(device_->storage_bindings - GLint(kGlslReadBlockBase), GLint(kStageCount * kGlslReadBlockSlotsPerStage)));
    if (read_blocks) api.glBindBuffersBase(GL_SHADER_STORAGE_BUFFER, kGlslReadBlockBase, read_blocks, nullptr);
    const UnorderedAccessView none[kUnorderedAccessSlots] = {};
    BindUnorderedViews(0, 0, kUnorderedAccessSlots, none, nullptr);
    BindUnorderedViews(kGlslComputeUnorderedBase, 0, kUnorderedAccessSlots, none, nullptr);
    layout_ = 0;
    std::fill(std::begin(vertices_), std::end(vertices_), VertexBinding{});
    index_ = IndexBinding{};
    topology_ = 0;
    blend_ = depth_stencil_ = rasterizer_ = 0;
    std::fill(std::begin(blend_factor_), std::end(blend_factor_), 1.0f);
    sample_mask_ = 0xFFFFFFFFu;
    stencil_ref_ = 0;
    ApplyBlend();
    ApplyDepthStencil();
    ApplyRasterizer();
    OMSetRenderTargets(0, nullptr, DepthStencilView::kNull);
}

// ---------------------------------------------------------------- context: work

bool GlContext::PrepareDraw(GLenum* mode) {
    uint32_t patch_vertices = 0;
    if (!device_->Current() || !GlTopology(topology_, mode, &patch_vertices)) return false;
    const GlApi& api = device_->Api();
    if (patch_vertices) api.glPatchParameteri(GL_PATCH_VERTICES, GLint(patch_vertices));
    GLuint array = device_->VertexArrayName(layout_);
    if (!array) array = empty_vertex_array_;
    // Buffers are vertex-array state in GL: the array gets the current ones.
    for (uint32_t slot = 0; slot < kVertexBufferSlots && array != empty_vertex_array_; ++slot) {
        const VertexBinding& v = vertices_[slot];
        api.glVertexArrayVertexBuffer(array, slot, device_->BufferName(v.buffer), GLintptr(v.offset),
                                      GLsizei(v.stride));
    }
    api.glVertexArrayElementBuffer(array, device_->BufferName(index_.buffer));
    api.glBindVertexArray(array);
    return true;
}

bool GlContext::IndexType(GLenum* type, uint32_t* bytes) const {
    if (index_.format == 57) {
        *type = GL_UNSIGNED_SHORT;
        *bytes = 2;
        return true;
    }
    if (index_.format == 42) {
        *type = GL_UNSIGNED_INT;
        *bytes = 4;
        return true;
    }
    return false;
}

void GlContext::AfterDraw() {
    if (draws_write_views_) device_->Api().glMemoryBarrier(GL_ALL_BARRIER_BITS);
}

void GlContext::DrawInstanced(uint32_t vertex_count, uint32_t instance_count, uint32_t start_vertex,
                              uint32_t start_instance) {
    GLenum mode = 0;
    if (!vertex_count || !instance_count || !PrepareDraw(&mode)) return;
    device_->Api().glDrawArraysInstancedBaseInstance(mode, GLint(start_vertex), GLsizei(vertex_count),
                                                     GLsizei(instance_count), start_instance);
    AfterDraw();
}

void GlContext::DrawIndexedInstanced(uint32_t index_count, uint32_t instance_count, uint32_t start_index,
                                     int32_t base_vertex, uint32_t start_instance) {
    GLenum mode = 0, type = 0;
    uint32_t bytes = 0;
    if (!index_count || !instance_count || !IndexType(&type, &bytes) || !PrepareDraw(&mode)) return;
    const uintptr_t offset = index_.offset + uintptr_t(start_index) * bytes;
    device_->Api().glDrawElementsInstancedBaseVertexBaseInstance(
        mode, GLsizei(index_count), type, reinterpret_cast<const void*>(offset), GLsizei(instance_count), base_vertex,
        start_instance);
    AfterDraw();
}

// The argument records of indirect draws have the same words in GL.
void GlContext::DrawInstancedIndirect(Resource args, uint32_t offset) {
    GLenum mode = 0;
    const GLuint buffer = device_->BufferName(HandleValue(args));
    if (!buffer || !PrepareDraw(&mode)) return;
    device_->Api().glBindBuffer(GL_DRAW_INDIRECT_BUFFER, buffer);
    device_->Api().glDrawArraysIndirect(mode, reinterpret_cast<const void*>(uintptr_t(offset)));
    device_->Api().glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
    AfterDraw();
}

void GlContext::DrawIndexedInstancedIndirect(Resource args, uint32_t offset) {
    GLenum mode = 0, type = 0;
    uint32_t bytes = 0;
    const GLuint buffer = device_->BufferName(HandleValue(args));
    if (!buffer || !IndexType(&type, &bytes) || !PrepareDraw(&mode)) return;
    device_->Api().glBindBuffer(GL_DRAW_INDIRECT_BUFFER, buffer);
    device_->Api().glDrawElementsIndirect(mode, type, reinterpret_cast<const void*>(uintptr_t(offset)));
    device_->Api().glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
    AfterDraw();
}

// What compute writes through unordered views is seen by every later use, as
// on the usual device: GL asks for that by a barrier.
void GlContext::Dispatch(uint32_t x, uint32_t y, uint32_t z) {
    if (!x || !y || !z || !device_->Current()) return;
    device_->Api().glDispatchCompute(x, y, z);
    device_->Api().glMemoryBarrier(GL_ALL_BARRIER_BITS);
}

void GlContext::DispatchIndirect(Resource args, uint32_t offset) {
    const GLuint buffer = device_->BufferName(HandleValue(args));
    if (!buffer || !device_->Current()) return;
    device_->Api().glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, buffer);
    device_->Api().glDispatchComputeIndirect(GLintptr(offset));
    device_->Api().glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, 0);
    device_->Api().glMemoryBarrier(GL_ALL_BARRIER_BITS);
}

// ---------------------------------------------------------------- context: unordered views

// Each slot is an image unit, a storage block and a counter binding of one
// number; a view takes the ones its kind uses and the others are emptied, so
// nothing of an earlier view stays bound.
void GlContext::BindUnorderedViews(uint32_t base, uint32_t start_slot, uint32_t count, const UnorderedAccessView* views,
                                   const uint32_t* initial_counts) {
    if (!device_->Current()) return;
    const GlApi& api = device_->Api();
    for (uint32_t i = 0; i < count && start_slot + i < kUnorderedAccessSlots; ++i) {
        const GLuint binding = base + start_slot + i;
        ViewBinding view;
        const bool bound = views && device_->FindView(HandleValue(views[i]), Kind::kUnorderedAccess, &view);
        if (bound && view.name) {
            const bool layered = view.layer < 0 && Layered(view.target) && view.target != GL_TEXTURE_BUFFER;
            api.glBindImageTexture(binding, view.name, GLint(view.level), layered ? GL_TRUE : GL_FALSE,
                                   std::max(view.layer, 0), GL_READ_WRITE, view.image_format);
        } else {
            api.glBindImageTexture(binding, 0, 0, GL_FALSE, 0, GL_READ_WRITE, GL_R32UI);
        }
        if (bound && view.buffer && !view.name) {
            api.glBindBufferRange(GL_SHADER_STORAGE_BUFFER, binding, view.buffer, GLintptr(view.offset),
                                  GLsizeiptr(view.size));
        } else {
            api.glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, 0);
        }
        api.glBindBufferBase(GL_ATOMIC_COUNTER_BUFFER, binding, bound ? view.counter : 0);
        // A count of all ones keeps the counter where it is.
        if (bound && view.counter && initial_counts && initial_counts[i] != 0xFFFFFFFFu)
            api.glNamedBufferSubData(view.counter, 0, 4, &initial_counts[i]);
    }
}

namespace {

// One texel of a clear value: each channel takes the low bits of its value
// (integer clears) or the value itself converted by GL (float clears).
bool ClearTexel(const GlFormat& gl, const void* values, bool floats, GLenum* format, GLenum* type,
                std::vector<uint8_t>* texel) {
    const auto* words = static_cast<const uint32_t*>(values);
    if (floats) {
        texel->resize(16);
        std::memcpy(texel->data(), values, 16);
        *format = GL_RGBA;
        *type = GL_FLOAT;
        return !gl.depth;
    }
    uint32_t channels = 0;
    switch (gl.format) {
        case GL_RED:
        case GL_RED_INTEGER:
            channels = 1;
            break;
        case GL_RG:
        case GL_RG_INTEGER:
            channels = 2;
            break;
        case GL_RGB:
        case GL_RGB_INTEGER:
            channels = 3;
            break;
        case GL_RGBA:
        case GL_RGBA_INTEGER:
        case GL_BGRA:
            channels = 4;
            break;
        default:
            return false;
    }
    uint32_t bytes = 0;
    switch (gl.type) {
        case GL_UNSIGNED_BYTE:
        case GL_BYTE:
            bytes = 1;
            break;
        case GL_UNSIGNED_SHORT:
        case GL_SHORT:
        case GL_HALF_FLOAT:
            bytes = 2;
            break;
        case GL_UNSIGNED_INT:
        case GL_INT:
        case GL_FLOAT:
            bytes = 4;
            break;
        default:
            return false;  // packed channels
    }
    texel->assign(size_t(channels) * bytes, 0);
    for (uint32_t c = 0; c < channels; ++c) std::memcpy(&(*texel)[c * bytes], &words[c], bytes);  // little end first
    *format = gl.format;
    *type = gl.type;
    return true;
}

}  // namespace

void GlContext::ClearUnorderedView(UnorderedAccessView handle, const void* values, bool floats) {
    if (!device_->Current() || !values) return;
    const GlApi& api = device_->Api();
    ViewBinding view;
    if (!device_->FindView(HandleValue(handle), Kind::kUnorderedAccess, &view)) return;
    if (view.buffer && !view.name) {
        // Raw and structured views fill every 32-bit word with the first value.
        if (floats) return;
        api.glClearNamedBufferSubData(view.buffer, GL_R32UI, GLintptr(view.offset), GLsizeiptr(view.size),
                                      GL_RED_INTEGER, GL_UNSIGNED_INT, values);
        return;
    }
    GlFormat gl;
    GLenum format = 0, type = 0;
    std::vector<uint8_t> texel;
    if (!GlFormatOf(view.format, &gl) || !ClearTexel(gl, values, floats, &format, &type, &texel)) return;
    if (view.target == GL_TEXTURE_BUFFER) {  // typed buffer views: their elements
        api.glClearNamedBufferSubData(view.buffer, view.image_format, GLintptr(view.offset), GLsizeiptr(view.size),
                                      format, type, texel.data());
        return;
    }
    const Region& r = view.region;
    api.glClearTexSubImage(view.name, r.level, r.x, r.y, r.z, r.width, r.height, r.depth, format, type, texel.data());
}

// Raw and structured buffers are read as storage blocks: the stage's first
// slots have a block binding each, after the unordered ones.
void GlContext::BindReadBlock(Stage stage, uint32_t slot, const ViewBinding& view) {
    if (slot >= kGlslReadBlockSlotsPerStage) return;
    const GLuint binding = kGlslReadBlockBase + stage * kGlslReadBlockSlotsPerStage + slot;
    if (GLint(binding) >= device_->storage_bindings) return;
    if (view.buffer && !view.name) {
        device_->Api().glBindBufferRange(GL_SHADER_STORAGE_BUFFER, binding, view.buffer, GLintptr(view.offset),
                                         GLsizeiptr(view.size));
    } else {
        device_->Api().glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, 0);
    }
}

void GlContext::WarnStreamOutput() {
    if (warned_stream_output_) return;
    warned_stream_output_ = true;
    std::fprintf(stderr, "OpenGL device: stream output is not offered; its targets and DrawAuto are ignored\n");
}

// ---------------------------------------------------------------- queries

// Timestamps are GL timer queries in nanoseconds, so the disjoint query
// reports 1 GHz and never a disjoint interval; it and events complete with a
// fence placed at their End. GL query objects belong to one context, so any
// thread may create a query and its GL name is made where it is first used:
// on the drawing thread.
Status GlDevice::CreateQuery(const QueryDesc& desc, Query* out) {
    *out = Query::kNull;
    if (desc.query > kQueryTimestampDisjoint) return Status::kUnsupported;
    Object o;
    o.kind = Kind::kQuery;
    o.query_type = desc.query;
    return AddState(std::move(o), reinterpret_cast<uint32_t*>(out));
}

GLuint QueryName(const GlApi& api, Object& query) {
    if (query.name) return query.name;
    if (query.query_type == kQueryTimestamp) api.glCreateQueries(GL_TIMESTAMP, 1, &query.name);
    if (query.query_type == kQueryOcclusion) api.glCreateQueries(GL_SAMPLES_PASSED, 1, &query.name);
    return query.name;
}

void GlContext::Begin(Query query) {
    if (!device_->Current()) return;
    std::lock_guard<std::mutex> hold(device_->Lock());
    Object* q = device_->FindKind(HandleValue(query), Kind::kQuery);
    if (!q || q->query_type == kQueryTimestamp || q->query_type == kQueryEvent) return;  // these only end
    q->query_ended = false;
    if (q->query_type == kQueryOcclusion) device_->Api().glBeginQuery(GL_SAMPLES_PASSED, QueryName(device_->Api(), *q));
}

void GlContext::End(Query query) {
    if (!device_->Current()) return;
    const GlApi& api = device_->Api();
    std::lock_guard<std::mutex> hold(device_->Lock());
    Object* q = device_->FindKind(HandleValue(query), Kind::kQuery);
    if (!q) return;
    if (q->query_type == kQueryTimestamp) {
        api.glQueryCounter(QueryName(api, *q), GL_TIMESTAMP);
    } else if (q->query_type == kQueryOcclusion) {
        QueryName(api, *q);  // ended without a begin: still a name to ask
        api.glEndQuery(GL_SAMPLES_PASSED);
    } else {
        if (q->fence) api.glDeleteSync(q->fence);
        q->fence = api.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    q->query_ended = true;
}

Status GlContext::GetData(Query query, void* data, uint32_t size, uint32_t flags) {
    if (!device_->Current()) return Status::kUnsupported;
    const GlApi& api = device_->Api();
    std::lock_guard<std::mutex> hold(device_->Lock());
    Object* q = device_->FindKind(HandleValue(query), Kind::kQuery);
    if (!q) return Status::kInvalidArgument;
    const uint32_t expected = q->query_type == kQueryEvent               ? 4u
                              : q->query_type == kQueryTimestampDisjoint ? uint32_t(sizeof(TimestampDisjointData))
                                                                         : 8u;
    if (data && size != expected) return Status::kInvalidArgument;
    if (!q->query_ended) return Status::kNotReady;
    const bool flush = !(flags & kGetDataDoNotFlush);
    bool done = false;
    if (q->name) {
        GLuint64 available = 0;
        if (flush) api.glFlush();
        api.glGetQueryObjectui64v(q->name, GL_QUERY_RESULT_AVAILABLE, &available);
        done = available != 0;
    } else {
        const GLenum state = api.glClientWaitSync(q->fence, flush ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0);
        done = state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
    }
    if (!done) return Status::kNotReady;
    if (!data) return Status::kOk;
    if (q->query_type == kQueryEvent) {
        const uint32_t signalled = 1;
        std::memcpy(data, &signalled, 4);
    } else if (q->query_type == kQueryTimestampDisjoint) {
        const TimestampDisjointData result{1000000000ull, 0};
        std::memcpy(data, &result, sizeof result);
    } else {
        GLuint64 value = 0;
        api.glGetQueryObjectui64v(q->name, GL_QUERY_RESULT, &value);
        std::memcpy(data, &value, 8);
    }
    return Status::kOk;
}

}  // namespace

bool GlFormatOf(uint32_t format, GlFormat* gl) {
    GLFormat row;
    if (!GLFormatFor(format, &row)) return false;
    *gl = {row.internal_format, row.pixel_format, row.pixel_type,
           row.pixel_format == GL_DEPTH_COMPONENT || row.pixel_format == GL_DEPTH_STENCIL, row.compressed};
    return true;
}

std::string GlShaderLog(Device* device) {
    auto* gl = dynamic_cast<GlDevice*>(device);
    if (!gl) return {};
    std::lock_guard<std::mutex> hold(gl->Lock());
    return gl->shader_log;
}

void GlAllowSharedContexts(Device* device, bool allow) {
    if (auto* gl = dynamic_cast<GlDevice*>(device)) gl->Threads().AllowSharedContexts(allow);
}

bool GlCreatesOnThisThread(Device* device) {
    auto* gl = dynamic_cast<GlDevice*>(device);
    return !gl || gl->Threads().WorksWithoutOwner();
}

size_t GlSharedContextCount(Device* device) {
    auto* gl = dynamic_cast<GlDevice*>(device);
    return gl ? gl->Threads().SharedContextCount() : 0;
}

bool GlTextureOf(Device& device, uint32_t handle, GlTextureInfo* out) {
    auto& gl = static_cast<GlDevice&>(device);
    std::lock_guard<std::mutex> hold(gl.Lock());
    const Object* object = gl.Find(handle);
    if (!object) return false;
    uint32_t level = 0;
    if (object->kind != Kind::kTexture) {
        if (object->kind == Kind::kBuffer) return false;
        level = object->level;
        object = gl.Find(object->resource);
        if (!object || object->kind != Kind::kTexture) return false;
    }
    out->name = object->name;
    out->desc = object->desc;
    out->level = level;
    return true;
}

uint32_t GlObjectName(Device& device, uint32_t handle) {
    auto& gl = static_cast<GlDevice&>(device);
    {
        std::lock_guard<std::mutex> hold(gl.Lock());
        const Object* object = gl.Find(handle);
        if (!object) return 0;
        if (object->kind != Kind::kSampler) return object->view_name ? object->view_name : object->name;
    }
    return gl.SamplerName(handle);
}

Status CreateGlDevice(const DeviceOptions& options, std::unique_ptr<Device>* out) {
    out->reset();
    gl::ProcAddressFn loader = gl::CurrentLoader();
    if (!loader) return Status::kUnsupported;
    int major = 0, minor = 0;
    if (!gl::ReadContextVersion(loader, &major, &minor) || !gl::VersionAtLeast(major, minor, 4, 5)) {
        return Status::kUnsupported;
    }
    GlApi api;
    if (!api.Load(loader)) return Status::kUnsupported;
    auto device = std::make_unique<GlDevice>(options, api, gl::CurrentContext());
    device->Immediate().Start();
    *out = std::move(device);
    return Status::kOk;
}

}  // namespace plat::rhi
