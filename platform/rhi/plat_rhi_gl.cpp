#include "platform/rhi/plat_rhi_gl.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/plat_gl.h"
#include "platform/rhi/plat_rhi_format.h"
#include "platform/rhi/plat_rhi_gl_copies.h"
#include "platform/rhi/plat_rhi_gl_threads.h"
#include "platform/rhi/plat_rhi_glsl.h"
#include "platform/rhi/plat_rhi_glstate.h"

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
    X(PFNGLDISPATCHCOMPUTEINDIRECTPROC, glDispatchComputeIndirect)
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
    // sampler. The last three are made on first use on the context's thread.
    GLuint name = 0;
    GLuint framebuffer = 0;  // target views
    TextureDesc desc;        // resources (buffers: dimension buffer, byte width in width)
    uint32_t resource = 0;   // views: the resource
    uint32_t level = 0;      // views: the level
    std::vector<uint8_t> mapped;
    std::vector<uint8_t> shadow;  // buffers: their contents, as only this device writes them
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
    // Unordered views and stream output are not offered by this backend.
    void CSSetUnorderedAccessViews(uint32_t, uint32_t, const UnorderedAccessView*, const uint32_t*) override {}
    void SOSetTargets(uint32_t, const Resource*, const uint32_t*) override {}
    void RSSetState(RasterizerState state) override;
    void RSSetViewports(uint32_t count, const Viewport* viewports) override;
    void RSSetScissorRects(uint32_t count, const Rect* rects) override;
    void OMSetRenderTargets(uint32_t count, const RenderTargetView* views, DepthStencilView depth) override;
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
    void DrawAuto() override {}  // needs stream output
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
    void ClearUnorderedAccessViewUint(UnorderedAccessView, const uint32_t[4]) override {}
    void ClearUnorderedAccessViewFloat(UnorderedAccessView, const float[4]) override {}
    void ClearState() override;
    void Flush() override;
    void Begin(Query) override {}
    void End(Query) override {}
    Status GetData(Query, void*, uint32_t, uint32_t) override { return Status::kUnsupported; }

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

    // Creations, views of textures and releases work from any thread (see
    // plat_rhi_gl_threads.h); the immediate context stays on the drawing one.
    Status CreateBuffer(const BufferDesc& desc, const SubresourceData* initial, Resource* out) override {
        *out = Resource::kNull;
        return OnAnyThread([&] { return CreateBufferHere(desc, initial, out); });
    }
    Status CreateTexture(const TextureDesc& desc, const SubresourceData* initial, Resource* out) override {
        *out = Resource::kNull;
        return OnAnyThread([&] { return CreateTextureHere(desc, initial, out); });
    }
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
    Status CreateSamplerState(const SamplerDesc& desc, SamplerState* out) override;
    Status CreateBlendState(const BlendDesc& desc, BlendState* out) override;
    Status CreateDepthStencilState(const DepthStencilDesc& desc, DepthStencilState* out) override;
    Status CreateRasterizerState(const RasterizerDesc& desc, RasterizerState* out) override;
    Status CreateShader(Stage stage, const void* code, size_t size, Shader* out) override;
    Status CreateInputLayout(const InputElementDesc* elements, uint32_t count, const void* vertex_code,
                             size_t vertex_code_size, InputLayout* out) override;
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
    // The texture and level of a view of the kind; false for anything else.
    bool ViewTexture(uint32_t view, Kind kind, GLuint* texture, uint32_t* level, bool* stencil);
    // Binding points the GL context offers.
    GLint uniform_bindings = 0;
    GLint texture_units = 0;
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
    Status CreateBufferHere(const BufferDesc& desc, const SubresourceData* initial, Resource* out);
    Status CreateTextureHere(const TextureDesc& desc, const SubresourceData* initial, Resource* out);
    Status MakeView(Resource resource, Kind kind, uint32_t level, uint32_t* out) {
        *out = 0;
        // Framebuffers belong to the one context that made them: target views
        // are made on the drawing thread's.
        if (kind == Kind::kShaderResource) return OnAnyThread([&] { return MakeViewHere(resource, kind, level, out); });
        Status status = Status::kUnsupported;
        threads_.RunOnOwner([&] { status = MakeViewHere(resource, kind, level, out); });
        return status;
    }
    Status MakeViewHere(Resource resource, Kind kind, uint32_t level, uint32_t* out);
    Status SampleLevelsHere(uint32_t format, uint32_t sample_count, uint32_t* levels);
    void ReleaseHere(uint32_t object);
    void Destroy(Object& object) {
        if (object.framebuffer && !threads_.OnOwnerThread()) threads_.DeleteFramebufferLater(object.framebuffer);
        else if (object.framebuffer) api_.glDeleteFramebuffers(1, &object.framebuffer);
        if (object.kind == Kind::kTexture && object.name) api_.glDeleteTextures(1, &object.name);
        if (object.kind == Kind::kBuffer && object.name) api_.glDeleteBuffers(1, &object.name);
        if (object.kind == Kind::kShader && object.name) api_.glDeleteProgram(object.name);
        if (object.kind == Kind::kInputLayout && object.name) {
            if (threads_.OnOwnerThread()) api_.glDeleteVertexArrays(1, &object.name);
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

Status GlDevice::MakeViewHere(Resource resource, Kind kind, uint32_t level, uint32_t* out) {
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
        // Only this device writes buffers, so their copy is exact: no read-back.
        if (reads) o->mapped = o->shadow;
        else o->mapped.assign(o->desc.width, 0);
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
        if (right <= left) return;
        api.glNamedBufferSubData(o->name, left, right - left, data);
        std::memcpy(o->shadow.data() + left, data, right - left);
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

bool GlDevice::ViewTexture(uint32_t view, Kind kind, GLuint* texture, uint32_t* level, bool* stencil) {
    std::lock_guard<std::mutex> hold(lock_);
    Object* v = FindKind(view, kind);
    Object* resource = v ? FindKind(v->resource, Kind::kTexture) : nullptr;
    if (!resource) return false;
    GlFormat gl;
    *texture = resource->name;
    *level = v->level;
    *stencil = GlFormatOf(resource->desc.format, &gl) &&
               (gl.internal_format == GL_DEPTH24_STENCIL8 || gl.internal_format == GL_DEPTH32F_STENCIL8);
    return true;
}

// ---------------------------------------------------------------- context: state

void GlContext::Start() {
    const GlApi& api = device_->Api();
    // Rows are kept top-down as the engine writes them and depth runs 0 to 1:
    // with the origin at the upper left, clip space +y lands on row 0.
    api.glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    api.glCreateProgramPipelines(1, &pipeline_);
    api.glBindProgramPipeline(pipeline_);
    api.glCreateVertexArrays(1, &empty_vertex_array_);
    api.glCreateFramebuffers(1, &target_framebuffer_);
    api.glGetIntegerv(GL_MAX_UNIFORM_BUFFER_BINDINGS, &device_->uniform_bindings);
    api.glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &device_->texture_units);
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
        GLuint texture = 0;
        uint32_t level = 0;
        bool stencil = false;
        device_->ViewTexture(HandleValue(views[i]), Kind::kShaderResource, &texture, &level, &stencil);
        device_->Api().glBindTextureUnit(unit, texture);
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

void GlContext::OMSetRenderTargets(uint32_t count, const RenderTargetView* views, DepthStencilView depth) {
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
        GLuint texture = 0;
        uint32_t level = 0;
        bool stencil = false;
        const bool bound = device_->ViewTexture(colour_views_[i], Kind::kRenderTarget, &texture, &level, &stencil);
        api.glNamedFramebufferTexture(target_framebuffer_, GL_COLOR_ATTACHMENT0 + i, bound ? texture : 0,
                                      GLint(level));
        buffers[i] = bound ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        any = any || bound;
    }
    api.glNamedFramebufferDrawBuffers(target_framebuffer_, kRenderTargetSlots, buffers);
    GLuint texture = 0;
    uint32_t level = 0;
    bool stencil = false;
    const bool depth = device_->ViewTexture(depth_view_, Kind::kDepthStencil, &texture, &level, &stencil);
    api.glNamedFramebufferTexture(target_framebuffer_, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
    if (depth) {
        api.glNamedFramebufferTexture(target_framebuffer_, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                      texture, GLint(level));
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

void GlContext::DrawInstanced(uint32_t vertex_count, uint32_t instance_count, uint32_t start_vertex,
                              uint32_t start_instance) {
    GLenum mode = 0;
    if (!vertex_count || !instance_count || !PrepareDraw(&mode)) return;
    device_->Api().glDrawArraysInstancedBaseInstance(mode, GLint(start_vertex), GLsizei(vertex_count),
                                                     GLsizei(instance_count), start_instance);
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
}

// The argument records of indirect draws have the same words in GL.
void GlContext::DrawInstancedIndirect(Resource args, uint32_t offset) {
    GLenum mode = 0;
    const GLuint buffer = device_->BufferName(HandleValue(args));
    if (!buffer || !PrepareDraw(&mode)) return;
    device_->Api().glBindBuffer(GL_DRAW_INDIRECT_BUFFER, buffer);
    device_->Api().glDrawArraysIndirect(mode, reinterpret_cast<const void*>(uintptr_t(offset)));
    device_->Api().glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
}

void GlContext::DrawIndexedInstancedIndirect(Resource args, uint32_t offset) {
    GLenum mode = 0, type = 0;
    uint32_t bytes = 0;
    const GLuint buffer = device_->BufferName(HandleValue(args));
    if (!buffer || !IndexType(&type, &bytes) || !PrepareDraw(&mode)) return;
    device_->Api().glBindBuffer(GL_DRAW_INDIRECT_BUFFER, buffer);
    device_->Api().glDrawElementsIndirect(mode, type, reinterpret_cast<const void*>(uintptr_t(offset)));
    device_->Api().glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
}

void GlContext::Dispatch(uint32_t x, uint32_t y, uint32_t z) {
    if (!x || !y || !z || !device_->Current()) return;
    device_->Api().glDispatchCompute(x, y, z);
}

void GlContext::DispatchIndirect(Resource args, uint32_t offset) {
    const GLuint buffer = device_->BufferName(HandleValue(args));
    if (!buffer || !device_->Current()) return;
    device_->Api().glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, buffer);
    device_->Api().glDispatchComputeIndirect(GLintptr(offset));
    device_->Api().glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, 0);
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
