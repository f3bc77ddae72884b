#include "platform/rhi/plat_rhi_gl.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/gl/plat_gl.h"
#include "platform/rhi/plat_rhi_format.h"
#include "platform/rhi/plat_rhi_gl_copies.h"

namespace plat::rhi {
namespace {

// The entry points this backend uses, found through the current context.
struct GlApi {
#define KZ_GL_FUNCTIONS(X)                                                                                   \
    X(PFNGLCREATETEXTURESPROC, glCreateTextures)                                                           \
    X(PFNGLTEXTURESTORAGE2DPROC, glTextureStorage2D)                                                       \
    X(PFNGLTEXTURESTORAGE2DMULTISAMPLEPROC, glTextureStorage2DMultisample)                                 \
    X(PFNGLTEXTURESUBIMAGE2DPROC, glTextureSubImage2D)                                                     \
    X(PFNGLGETTEXTURESUBIMAGEPROC, glGetTextureSubImage)                                                   \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                           \
    X(PFNGLCREATEBUFFERSPROC, glCreateBuffers)                                                             \
    X(PFNGLNAMEDBUFFERSTORAGEPROC, glNamedBufferStorage)                                                   \
    X(PFNGLNAMEDBUFFERSUBDATAPROC, glNamedBufferSubData)                                                   \
    X(PFNGLGETNAMEDBUFFERSUBDATAPROC, glGetNamedBufferSubData)                                             \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                             \
    X(PFNGLCREATEFRAMEBUFFERSPROC, glCreateFramebuffers)                                                   \
    X(PFNGLNAMEDFRAMEBUFFERTEXTUREPROC, glNamedFramebufferTexture)                                         \
    X(PFNGLCHECKNAMEDFRAMEBUFFERSTATUSPROC, glCheckNamedFramebufferStatus)                                 \
    X(PFNGLCLEARNAMEDFRAMEBUFFERFVPROC, glClearNamedFramebufferfv)                                         \
    X(PFNGLCLEARNAMEDFRAMEBUFFERFIPROC, glClearNamedFramebufferfi)                                         \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                                   \
    X(PFNGLBLITNAMEDFRAMEBUFFERPROC, glBlitNamedFramebuffer)                                               \
    X(PFNGLCOPYIMAGESUBDATAPROC, glCopyImageSubData)                                                       \
    X(PFNGLGETINTERNALFORMATIVPROC, glGetInternalformativ)                                                 \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                 \
    X(PFNGLFLUSHPROC, glFlush)                                                                             \
    X(PFNGLFINISHPROC, glFinish)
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

enum class Kind : uint8_t { kBuffer, kTexture, kRenderTarget, kDepthStencil, kShaderResource, kSampler };

struct Object {
    Kind kind = Kind::kTexture;
    uint32_t references = 1;
    GLuint name = 0;         // texture or buffer
    GLuint framebuffer = 0;  // target views
    TextureDesc desc;        // resources (buffers: dimension buffer, byte width in width)
    uint32_t resource = 0;   // views: the resource
    uint32_t level = 0;      // views: the level
    std::vector<uint8_t> mapped;
    MapType map_type = kMapRead;
    uint32_t map_subresource = 0;
};

uint32_t FullChain(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    for (uint32_t size = std::max(width, height); size > 1; size >>= 1) ++levels;
    return levels;
}

uint32_t LevelSize(uint32_t size, uint32_t level) { return std::max(1u, size >> level); }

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

class GlContext final : public Context {
public:
    explicit GlContext(GlDevice* device) : device_(device) {}
    // Pipeline state and work need shaders, which this backend does not make
    // yet: they are accepted and do nothing.
    void IASetInputLayout(InputLayout) override {}
    void IASetVertexBuffers(uint32_t, uint32_t, const Resource*, const uint32_t*, const uint32_t*) override {}
    void IASetIndexBuffer(Resource, uint32_t, uint32_t) override {}
    void IASetPrimitiveTopology(uint32_t) override {}
    void SetShader(Stage, Shader) override {}
    void SetConstantBuffers(Stage, uint32_t, uint32_t, const Resource*) override {}
    void SetSamplers(Stage, uint32_t, uint32_t, const SamplerState*) override {}
    void SetShaderResources(Stage, uint32_t, uint32_t, const ShaderResourceView*) override {}
    void CSSetUnorderedAccessViews(uint32_t, uint32_t, const UnorderedAccessView*, const uint32_t*) override {}
    void SOSetTargets(uint32_t, const Resource*, const uint32_t*) override {}
    void RSSetState(RasterizerState) override {}
    void RSSetViewports(uint32_t, const Viewport*) override {}
    void RSSetScissorRects(uint32_t, const Rect*) override {}
    void OMSetRenderTargets(uint32_t, const RenderTargetView*, DepthStencilView) override {}
    void OMSetBlendState(BlendState, const float*, uint32_t) override {}
    void OMSetDepthStencilState(DepthStencilState, uint32_t) override {}
    void Draw(uint32_t, uint32_t) override {}
    void DrawIndexed(uint32_t, uint32_t, int32_t) override {}
    void DrawInstanced(uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void DrawIndexedInstanced(uint32_t, uint32_t, uint32_t, int32_t, uint32_t) override {}
    void DrawInstancedIndirect(Resource, uint32_t) override {}
    void DrawIndexedInstancedIndirect(Resource, uint32_t) override {}
    void DrawAuto() override {}
    void Dispatch(uint32_t, uint32_t, uint32_t) override {}
    void DispatchIndirect(Resource, uint32_t) override {}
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
    void ClearUnorderedAccessViewUint(UnorderedAccessView, const uint32_t[4]) override {}
    void ClearUnorderedAccessViewFloat(UnorderedAccessView, const float[4]) override {}
    void ClearState() override {}
    void Flush() override;
    void Begin(Query) override {}
    void End(Query) override {}
    Status GetData(Query, void*, uint32_t, uint32_t) override { return Status::kUnsupported; }

private:
    GlDevice* device_;
};

class GlDevice final : public Device {
public:
    GlDevice(const DeviceOptions& options, const GlApi& api) : options_(options), api_(api), context_(this) {}
    ~GlDevice() override {
        // Without the context the objects went with it.
        if (!Current()) return;
        for (auto& [handle, object] : objects_) Destroy(object);
    }

    Status CreateBuffer(const BufferDesc& desc, const SubresourceData* initial, Resource* out) override;
    Status CreateTexture(const TextureDesc& desc, const SubresourceData* initial, Resource* out) override;
    Status CreateShaderResourceView(Resource resource, const ShaderResourceViewDesc*,
                                    ShaderResourceView* out) override {
        return MakeView(resource, Kind::kShaderResource, 0, reinterpret_cast<uint32_t*>(out));
    }
    Status CreateRenderTargetView(Resource resource, const RenderTargetViewDesc* desc, RenderTargetView* out) override {
        return MakeView(resource, Kind::kRenderTarget, desc ? desc->args[0] : 0, reinterpret_cast<uint32_t*>(out));
    }
    Status CreateDepthStencilView(Resource resource, const DepthStencilViewDesc* desc, DepthStencilView* out) override {
        return MakeView(resource, Kind::kDepthStencil, desc ? desc->args[0] : 0, reinterpret_cast<uint32_t*>(out));
    }
    Status CreateUnorderedAccessView(Resource, const UnorderedAccessViewDesc*, UnorderedAccessView* out) override {
        *out = UnorderedAccessView::kNull;
        return Status::kUnsupported;
    }
    Status CreateSamplerState(const SamplerDesc&, SamplerState* out) override {
        *out = SamplerState::kNull;
        return Status::kUnsupported;
    }
    Status CreateBlendState(const BlendDesc&, BlendState* out) override {
        *out = BlendState::kNull;
        return Status::kUnsupported;
    }
    Status CreateDepthStencilState(const DepthStencilDesc&, DepthStencilState* out) override {
        *out = DepthStencilState::kNull;
        return Status::kUnsupported;
    }
    Status CreateRasterizerState(const RasterizerDesc&, RasterizerState* out) override {
        *out = RasterizerState::kNull;
        return Status::kUnsupported;
    }
    Status CreateShader(Stage, const void*, size_t, Shader* out) override {
        *out = Shader::kNull;
        return Status::kUnsupported;
    }
    Status CreateInputLayout(const InputElementDesc*, uint32_t, const void*, size_t, InputLayout* out) override {
        *out = InputLayout::kNull;
        return Status::kUnsupported;
    }
    Status CreateQuery(const QueryDesc&, Query* out) override {
        *out = Query::kNull;
        return Status::kUnsupported;
    }
    Status CreateSwapChain(const SwapChainDesc& desc, std::unique_ptr<SwapChain>* out) override;
    using Device::AddRef;
    using Device::Release;
    void AddRef(uint32_t object) override {
        std::lock_guard<std::mutex> hold(lock_);
        if (Object* o = Find(object)) ++o->references;
    }
    void Release(uint32_t object) override;
    Status CheckMultisampleQualityLevels(uint32_t format, uint32_t sample_count, uint32_t* levels) override;
    uint32_t GetFeatureLevel() const override { return options_.feature_level; }
    Caps GetCaps() const override {
        Caps caps;
        caps.max_samples = 4;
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
    bool Current() const { return gl::CurrentLoader() != nullptr; }
    Object* Find(uint32_t handle) {
        auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : &it->second;
    }
    std::mutex& Lock() { return lock_; }

private:
    uint32_t Insert(Object object) {
        uint32_t handle = next_handle_++;
        objects_.emplace(handle, std::move(object));
        return handle;
    }
    Status MakeView(Resource resource, Kind kind, uint32_t level, uint32_t* out);
    void Destroy(Object& object) {
        if (object.framebuffer) api_.glDeleteFramebuffers(1, &object.framebuffer);
        if (object.kind == Kind::kTexture && object.name) api_.glDeleteTextures(1, &object.name);
        if (object.kind == Kind::kBuffer && object.name) api_.glDeleteBuffers(1, &object.name);
    }

    DeviceOptions options_;
    GlApi api_;
    GlContext context_;
    mutable std::mutex lock_;
    std::unordered_map<uint32_t, Object> objects_;
    uint32_t next_handle_ = 1;
};

// ---------------------------------------------------------------------------

Status GlDevice::CreateBuffer(const BufferDesc& desc, const SubresourceData* initial, Resource* out) {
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
    api_.glCreateBuffers(1, &o.name);
    api_.glNamedBufferStorage(o.name, desc.byte_width, initial ? initial->data : nullptr, GL_DYNAMIC_STORAGE_BIT);
    std::lock_guard<std::mutex> hold(lock_);
    *out = static_cast<Resource>(Insert(std::move(o)));
    return Status::kOk;
}

Status GlDevice::CreateTexture(const TextureDesc& desc, const SubresourceData* initial, Resource* out) {
    *out = Resource::kNull;
    if (!Current()) return Status::kUnsupported;
    GlFormat gl;
    // Only single 2-D textures so far; arrays, cubes and volumes come with the
    // rest of the backend.
    if (desc.dimension != kDimensionTexture2D || desc.array_size != 1 || !GlFormatOf(desc.format, &gl)) {
        return Status::kUnsupported;
    }
    if (desc.width == 0 || desc.height == 0) return Status::kInvalidArgument;
    Object o;
    o.desc = desc;
    const uint32_t chain = FullChain(desc.width, desc.height);
    o.desc.mip_levels = desc.mip_levels == 0 || desc.mip_levels > chain ? chain : desc.mip_levels;
    if (desc.sample_count > 1) {
        api_.glCreateTextures(GL_TEXTURE_2D_MULTISAMPLE, 1, &o.name);
        api_.glTextureStorage2DMultisample(o.name, desc.sample_count, gl.internal_format, desc.width, desc.height,
                                           GL_TRUE);
        o.desc.mip_levels = 1;
    } else {
        api_.glCreateTextures(GL_TEXTURE_2D, 1, &o.name);
        api_.glTextureStorage2D(o.name, o.desc.mip_levels, gl.internal_format, desc.width, desc.height);
    }
    const uint32_t levels = o.desc.mip_levels;
    {
        std::lock_guard<std::mutex> hold(lock_);
        *out = static_cast<Resource>(Insert(std::move(o)));
    }
    if (initial && desc.sample_count <= 1) {
        for (uint32_t level = 0; level < levels; ++level) {
            const SubresourceData& data = initial[level];
            if (data.data) context_.UpdateSubresource(*out, level, nullptr, data.data, data.row_pitch, data.slice_pitch);
        }
    }
    return Status::kOk;
}

Status GlDevice::MakeView(Resource resource, Kind kind, uint32_t level, uint32_t* out) {
    *out = 0;
    if (!Current()) return Status::kUnsupported;
    std::lock_guard<std::mutex> hold(lock_);
    Object* target = Find(HandleValue(resource));
    GlFormat gl;
    if (!target || target->kind != Kind::kTexture || !GlFormatOf(target->desc.format, &gl)) {
        return Status::kInvalidArgument;
    }
    if (level >= target->desc.mip_levels) return Status::kInvalidArgument;
    Object view;
    view.kind = kind;
    view.resource = HandleValue(resource);
    view.level = level;
    if (kind == Kind::kRenderTarget || kind == Kind::kDepthStencil) {
        const bool stencil = gl.internal_format == GL_DEPTH24_STENCIL8 || gl.internal_format == GL_DEPTH32F_STENCIL8;
        const GLenum attachment = kind == Kind::kRenderTarget ? GL_COLOR_ATTACHMENT0
                                  : stencil                   ? GL_DEPTH_STENCIL_ATTACHMENT
                                                              : GL_DEPTH_ATTACHMENT;
        if ((kind == Kind::kDepthStencil) != gl.depth) return Status::kInvalidArgument;
        api_.glCreateFramebuffers(1, &view.framebuffer);
        api_.glNamedFramebufferTexture(view.framebuffer, attachment, target->name, GLint(level));
        if (api_.glCheckNamedFramebufferStatus(view.framebuffer, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            api_.glDeleteFramebuffers(1, &view.framebuffer);
            return Status::kUnsupported;
        }
    }
    ++target->references;  // a view keeps its resource
    *out = Insert(std::move(view));
    return Status::kOk;
}

void GlDevice::Release(uint32_t handle) {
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

Status GlDevice::CheckMultisampleQualityLevels(uint32_t format, uint32_t sample_count, uint32_t* levels) {
    *levels = 0;
    GlFormat gl;
    if (!GlFormatOf(format, &gl)) return Status::kInvalidArgument;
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
    device_->Api().glBlitNamedFramebuffer(source, 0, 0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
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
    const bool reads = type == kMapRead || type == kMapReadWrite;
    if (o->kind == Kind::kBuffer) {
        o->mapped.assign(o->desc.width, 0);
        if (reads) api.glGetNamedBufferSubData(o->name, 0, o->desc.width, o->mapped.data());
        mapped->row_pitch = mapped->depth_pitch = o->desc.width;
    } else {
        GlFormat gl;
        if (subresource >= o->desc.mip_levels || o->desc.sample_count > 1 || !GlFormatOf(o->desc.format, &gl)) {
            return Status::kInvalidArgument;
        }
        const uint32_t w = LevelSize(o->desc.width, subresource), h = LevelSize(o->desc.height, subresource);
        const uint32_t pitch = FormatRowPitch(o->desc.format, w);
        o->mapped.assign(size_t(pitch) * h, 0);
        if (reads) {
            api.glPixelStorei(GL_PACK_ALIGNMENT, 1);
            api.glGetTextureSubImage(o->name, GLint(subresource), 0, 0, 0, GLsizei(w), GLsizei(h), 1, gl.format,
                                     gl.type, GLsizei(o->mapped.size()), o->mapped.data());
        }
        mapped->row_pitch = pitch;
        mapped->depth_pitch = pitch * h;
    }
    o->map_type = type;
    o->map_subresource = subresource;
    mapped->data = o->mapped.data();
    return Status::kOk;
}

void GlContext::Unmap(Resource resource, uint32_t subresource) {
    if (!device_->Current()) return;
    std::vector<uint8_t> bytes;
    uint32_t pitch = 0;
    {
        std::lock_guard<std::mutex> hold(device_->Lock());
        Object* o = device_->Find(HandleValue(resource));
        if (!o || o->mapped.empty() || o->map_subresource != subresource) return;
        bytes.swap(o->mapped);
        if (o->map_type == kMapRead) return;
        if (o->kind == Kind::kBuffer) {
            device_->Api().glNamedBufferSubData(o->name, 0, GLsizeiptr(bytes.size()), bytes.data());
            return;
        }
        pitch = FormatRowPitch(o->desc.format, LevelSize(o->desc.width, subresource));
    }
    UpdateSubresource(resource, subresource, nullptr, bytes.data(), pitch, 0);
}

void GlContext::UpdateSubresource(Resource resource, uint32_t subresource, const Box* box, const void* data,
                                  uint32_t row_pitch, uint32_t) {
    if (!device_->Current() || !data) return;
    const GlApi& api = device_->Api();
    std::lock_guard<std::mutex> hold(device_->Lock());
    Object* o = device_->Find(HandleValue(resource));
    if (!o) return;
    if (o->kind == Kind::kBuffer) {
        const uint32_t left = box ? box->left : 0;
        const uint32_t right = box ? std::min(box->right, o->desc.width) : o->desc.width;
        if (right > left) api.glNamedBufferSubData(o->name, left, right - left, data);
        return;
    }
    GlFormat gl;
    if (o->kind != Kind::kTexture || subresource >= o->desc.mip_levels || !GlFormatOf(o->desc.format, &gl)) return;
    const uint32_t w = LevelSize(o->desc.width, subresource), h = LevelSize(o->desc.height, subresource);
    const uint32_t x = box ? box->left : 0, y = box ? box->top : 0;
    const uint32_t right = box ? std::min(box->right, w) : w, bottom = box ? std::min(box->bottom, h) : h;
    if (right <= x || bottom <= y) return;
    const uint32_t texel_bytes = std::max(1u, FormatRowPitch(o->desc.format, 1));
    api.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    api.glPixelStorei(GL_UNPACK_ROW_LENGTH, row_pitch ? GLint(row_pitch / texel_bytes) : 0);
    api.glTextureSubImage2D(o->name, GLint(subresource), GLint(x), GLint(y), GLsizei(right - x), GLsizei(bottom - y),
                            gl.format, gl.type, data);
    api.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void GlContext::CopySubresourceRegion(Resource dest, uint32_t dest_subresource, uint32_t x, uint32_t y, uint32_t,
                                      Resource source, uint32_t source_subresource, const Box* box) {
    if (!device_->Current()) return;
    std::lock_guard<std::mutex> hold(device_->Lock());
    Object* d = device_->Find(HandleValue(dest));
    Object* s = device_->Find(HandleValue(source));
    if (!d || !s || d->kind != Kind::kTexture || s->kind != Kind::kTexture) return;
    if (dest_subresource >= d->desc.mip_levels || source_subresource >= s->desc.mip_levels) return;
    const uint32_t sw = LevelSize(s->desc.width, source_subresource), sh = LevelSize(s->desc.height, source_subresource);
    const uint32_t dw = LevelSize(d->desc.width, dest_subresource), dh = LevelSize(d->desc.height, dest_subresource);
    const uint32_t left = box ? box->left : 0, top = box ? box->top : 0;
    const uint32_t right = std::min(box ? box->right : sw, sw), bottom = std::min(box ? box->bottom : sh, sh);
    if (right <= left || bottom <= top || x >= dw || y >= dh) return;
    const uint32_t width = std::min(right - left, dw - x), height = std::min(bottom - top, dh - y);
    const GLenum source_target = s->desc.sample_count > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
    const GLenum dest_target = d->desc.sample_count > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
    device_->Api().glCopyImageSubData(s->name, source_target, GLint(source_subresource), GLint(left), GLint(top), 0,
                                      d->name, dest_target, GLint(dest_subresource), GLint(x), GLint(y), 0,
                                      GLsizei(width), GLsizei(height), 1);
}

void GlContext::ResolveSubresource(Resource dest, uint32_t dest_subresource, Resource source,
                                   uint32_t source_subresource, uint32_t) {
    if (device_->Current()) GlResolveSubresource(*device_, dest, dest_subresource, source, source_subresource);
}

void GlContext::GenerateMips(ShaderResourceView view) {
    if (device_->Current()) GlGenerateMips(*device_, view);
}

void GlContext::CopyResource(Resource dest, Resource source) {
    TextureDesc d, s;
    if (!device_->GetResourceDesc(dest, &d) || !device_->GetResourceDesc(source, &s)) return;
    for (uint32_t level = 0; level < std::min(d.mip_levels, s.mip_levels); ++level) {
        CopySubresourceRegion(dest, level, 0, 0, 0, source, level, nullptr);
    }
}

void GlContext::ClearRenderTargetView(RenderTargetView view, const float color[4]) {
    if (!device_->Current()) return;
    std::lock_guard<std::mutex> hold(device_->Lock());
    Object* v = device_->Find(HandleValue(view));
    if (v && v->kind == Kind::kRenderTarget) device_->Api().glClearNamedFramebufferfv(v->framebuffer, GL_COLOR, 0, color);
}

void GlContext::ClearDepthStencilView(DepthStencilView view, uint32_t flags, float depth, uint8_t stencil) {
    if (!device_->Current()) return;
    std::lock_guard<std::mutex> hold(device_->Lock());
    Object* v = device_->Find(HandleValue(view));
    if (!v || v->kind != Kind::kDepthStencil) return;
    const GlApi& api = device_->Api();
    if ((flags & kClearDepth) && (flags & kClearStencil)) {
        api.glClearNamedFramebufferfi(v->framebuffer, GL_DEPTH_STENCIL, 0, depth, stencil);
    } else if (flags & kClearDepth) {
        api.glClearNamedFramebufferfv(v->framebuffer, GL_DEPTH, 0, &depth);
    } else if (flags & kClearStencil) {
        const GLint value = stencil;
        api.glClearNamedFramebufferfi(v->framebuffer, GL_STENCIL, 0, 0.0f, value);
    }
}

void GlContext::Flush() {
    if (device_->Current()) device_->Api().glFlush();
}

}  // namespace

bool GlFormatOf(uint32_t format, GlFormat* gl) {
    struct Entry {
        uint32_t format;
        GlFormat gl;
    };
    static const Entry kTable[] = {
        {2, {GL_RGBA32F, GL_RGBA, GL_FLOAT, false}},
        {10, {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, false}},
        {24, {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, false}},
        {27, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false}},
        {28, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false}},
        {29, {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, false}},
        {41, {GL_R32F, GL_RED, GL_FLOAT, false}},
        {49, {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, false}},
        {61, {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false}},
        {87, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false}},
        {91, {GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE, false}},
        {20, {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, true}},
        {40, {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, true}},
        {45, {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true}},
        {55, {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, true}},
    };
    for (const Entry& e : kTable) {
        if (e.format == format) {
            *gl = e.gl;
            return true;
        }
    }
    return false;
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
    *out = std::make_unique<GlDevice>(options, api);
    return Status::kOk;
}

}  // namespace plat::rhi
