// The graphics device: a device that creates GPU objects, its immediate
// context that records state and work, and a swap chain that presents.
//
// The engine's tables, command formats and state records speak in the numbers
// of the usual desktop GPU interface (format numbers 0-120, usage, bind, CPU
// access and misc bits, comparison and blend enumerations, view dimensions),
// so every number here is that number unchanged: an engine value passes
// through without translation. Backends turn them into their own terms.
//
// Objects are small integer handles (0 is null), owned by the device that made
// them and counted: Create* answers a handle holding one reference, AddRef and
// Release move the count, and the object goes when it reaches 0.
//
// Backends are chosen at run time (CreateDevice): Trace records every call
// and keeps resource memory on the CPU (no GPU needed); further backends slot
// in behind the same classes without changes to callers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat::rhi {

// ---------------------------------------------------------------- outcomes

enum class Status : uint8_t {
    kOk,
    kNotReady,          // a query's data is not there yet (try again later)
    kWasStillDrawing,   // a DO_NOT_WAIT map found the resource busy
    kInvalidArgument,   // a description or call the device refuses
    kOutOfMemory,
    kUnsupported,       // valid, but this backend cannot do it
    kDeviceRemoved,
};
const char* StatusName(Status status);

// ---------------------------------------------------------------- handles

enum class Resource : uint32_t { kNull = 0 };  // buffer or texture
enum class ShaderResourceView : uint32_t { kNull = 0 };
enum class RenderTargetView : uint32_t { kNull = 0 };
enum class DepthStencilView : uint32_t { kNull = 0 };
enum class UnorderedAccessView : uint32_t { kNull = 0 };
enum class SamplerState : uint32_t { kNull = 0 };
enum class BlendState : uint32_t { kNull = 0 };
enum class DepthStencilState : uint32_t { kNull = 0 };
enum class RasterizerState : uint32_t { kNull = 0 };
enum class Shader : uint32_t { kNull = 0 };
enum class InputLayout : uint32_t { kNull = 0 };
enum class Query : uint32_t { kNull = 0 };

// The raw number of any handle (for tables and traces).
template <class Handle>
constexpr uint32_t HandleValue(Handle handle) {
    return static_cast<uint32_t>(handle);
}

// ---------------------------------------------------------------- numbers

enum Usage : uint32_t { kUsageDefault = 0, kUsageImmutable = 1, kUsageDynamic = 2, kUsageStaging = 3 };

enum BindFlags : uint32_t {
    kBindVertexBuffer = 0x1,
    kBindIndexBuffer = 0x2,
    kBindConstantBuffer = 0x4,
    kBindShaderResource = 0x8,
    kBindStreamOutput = 0x10,
    kBindRenderTarget = 0x20,
    kBindDepthStencil = 0x40,
    kBindUnorderedAccess = 0x80,
};

enum CpuAccessFlags : uint32_t { kCpuAccessWrite = 0x10000, kCpuAccessRead = 0x20000 };

enum MiscFlags : uint32_t {
    kMiscGenerateMips = 0x1,
    kMiscShared = 0x2,
    kMiscTextureCube = 0x4,
    kMiscDrawIndirectArgs = 0x10,
    kMiscBufferAllowRawViews = 0x20,
    kMiscBufferStructured = 0x40,
};

enum ResourceDimension : uint32_t {
    kDimensionUnknown = 0,
    kDimensionBuffer = 1,
    kDimensionTexture1D = 2,
    kDimensionTexture2D = 3,
    kDimensionTexture3D = 4,
};

// Feature levels as the device reports them.
enum FeatureLevel : uint32_t { kFeatureLevel10_0 = 0xA000, kFeatureLevel10_1 = 0xA100, kFeatureLevel11_0 = 0xB000 };

enum Stage : uint32_t { kStageVertex = 0, kStageHull, kStageDomain, kStageGeometry, kStagePixel, kStageCompute };
constexpr uint32_t kStageCount = 6;

// Per-stage slot counts.
constexpr uint32_t kConstantBufferSlots = 14;
constexpr uint32_t kSamplerSlots = 16;
constexpr uint32_t kShaderResourceSlots = 128;
constexpr uint32_t kUnorderedAccessSlots = 8;
constexpr uint32_t kRenderTargetSlots = 8;
constexpr uint32_t kVertexBufferSlots = 32;
constexpr uint32_t kViewportSlots = 16;

enum MapType : uint32_t {
    kMapRead = 1,
    kMapWrite = 2,
    kMapReadWrite = 3,
    kMapWriteDiscard = 4,
    kMapWriteNoOverwrite = 5,
};
constexpr uint32_t kMapFlagDoNotWait = 0x100000;

enum ClearFlags : uint32_t { kClearDepth = 0x1, kClearStencil = 0x2 };

enum QueryType : uint32_t {
    kQueryEvent = 0,
    kQueryOcclusion = 1,
    kQueryTimestamp = 2,
    kQueryTimestampDisjoint = 3,
};
constexpr uint32_t kGetDataDoNotFlush = 0x1;

// ---------------------------------------------------------------- descriptions

struct SubresourceData {
    const void* data = nullptr;
    uint32_t row_pitch = 0;
    uint32_t slice_pitch = 0;
};

struct BufferDesc {
    uint32_t byte_width = 0;
    uint32_t usage = kUsageDefault;
    uint32_t bind_flags = 0;
    uint32_t cpu_access_flags = 0;
    uint32_t misc_flags = 0;
    uint32_t structure_byte_stride = 0;
};

// One description for all texture shapes. For 1D textures height is 1, for
// 3D textures array_size is 1 and depth counts layers; otherwise depth is 1.
// Initial data: one record per sub-resource, slice-major (slice 0 levels
// 0..n-1, slice 1 levels ...), as the usual interface orders them.
struct TextureDesc {
    uint32_t dimension = kDimensionTexture2D;
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t depth = 1;
    uint32_t mip_levels = 1;  // 0 = the full chain
    uint32_t array_size = 1;
    uint32_t format = 0;
    uint32_t sample_count = 1;
    uint32_t sample_quality = 0;
    uint32_t usage = kUsageDefault;
    uint32_t bind_flags = 0;
    uint32_t cpu_access_flags = 0;
    uint32_t misc_flags = 0;
};

// View descriptions keep the usual byte layout (format, dimension, then the
// dimension's own words), so engine records can be hashed and passed as is.
//   shader-resource dimension: 1 buffer {first element, element count},
//     2 1D / 4 2D / 8 3D / 9 cube {most detailed mip, mip count},
//     3 1D array / 5 2D array / 10 cube array {most detailed mip, mip count,
//     first slice (first cube for 10), slice count (cube count)},
//     6 2D MS {}, 7 2D MS array {first slice, count},
//     11 extended buffer {first element, count, flags (1 raw)}.
struct ShaderResourceViewDesc {
    uint32_t format = 0;
    uint32_t view_dimension = 0;
    uint32_t args[4] = {};
};
//   render-target dimension: 1 buffer {first element, count}, 2 1D / 4 2D
//     {mip}, 3 1D array / 5 2D array {mip, first slice, count}, 6 2D MS {},
//     7 2D MS array {first slice, count}, 8 3D {mip, first layer, count}.
struct RenderTargetViewDesc {
    uint32_t format = 0;
    uint32_t view_dimension = 0;
    uint32_t args[3] = {};
};
//   depth-stencil dimension: 1 1D / 3 2D {mip}, 2 1D array / 4 2D array
//     {mip, first slice, count}, 5 2D MS {}, 6 2D MS array {first, count};
//   flags: 1 read-only depth, 2 read-only stencil.
struct DepthStencilViewDesc {
    uint32_t format = 0;
    uint32_t view_dimension = 0;
    uint32_t flags = 0;
    uint32_t args[3] = {};
};
//   unordered-access dimension: 1 buffer {first element, count, flags (1 raw,
//     2 append, 4 counter)}, 2 1D / 4 2D {mip}, 3 1D array / 5 2D array {mip,
//     first slice, count}, 8 3D {mip, first layer, count}.
struct UnorderedAccessViewDesc {
    uint32_t format = 0;
    uint32_t view_dimension = 0;
    uint32_t args[3] = {};
};
static_assert(sizeof(ShaderResourceViewDesc) == 24 && sizeof(RenderTargetViewDesc) == 20 &&
              sizeof(DepthStencilViewDesc) == 24 && sizeof(UnorderedAccessViewDesc) == 20);

struct SamplerDesc {
    uint32_t filter = 0x15;  // min/mag/mip linear
    uint32_t address_u = 1, address_v = 1, address_w = 1;  // 1 wrap .. 5 mirror once
    float mip_lod_bias = 0.0f;
    uint32_t max_anisotropy = 1;
    uint32_t comparison_func = 1;  // 1 never .. 8 always
    float border_color[4] = {};
    float min_lod = -3.402823466e+38f;
    float max_lod = 3.402823466e+38f;
};
static_assert(sizeof(SamplerDesc) == 52);

struct RenderTargetBlendDesc {
    uint32_t blend_enable = 0;
    uint32_t src_blend = 2, dest_blend = 1, blend_op = 1;  // one, zero, add
    uint32_t src_blend_alpha = 2, dest_blend_alpha = 1, blend_op_alpha = 1;
    uint8_t write_mask = 0x0F;
};
struct BlendDesc {
    uint32_t alpha_to_coverage_enable = 0;
    uint32_t independent_blend_enable = 0;
    RenderTargetBlendDesc render_target[kRenderTargetSlots];
};

struct StencilOpDesc {
    uint32_t fail_op = 1, depth_fail_op = 1, pass_op = 1;  // 1 keep .. 8 decrement
    uint32_t func = 8;                                     // always
};
struct DepthStencilDesc {
    uint32_t depth_enable = 1;
    uint32_t depth_write_mask = 1;  // 0 none, 1 all
    uint32_t depth_func = 2;        // less
    uint32_t stencil_enable = 0;
    uint8_t stencil_read_mask = 0xFF;
    uint8_t stencil_write_mask = 0xFF;
    StencilOpDesc front_face;
    StencilOpDesc back_face;
};

struct RasterizerDesc {
    uint32_t fill_mode = 3;  // 2 wireframe, 3 solid
    uint32_t cull_mode = 3;  // 1 none, 2 front, 3 back
    uint32_t front_counter_clockwise = 0;
    int32_t depth_bias = 0;
    float depth_bias_clamp = 0.0f;
    float slope_scaled_depth_bias = 0.0f;
    uint32_t depth_clip_enable = 1;
    uint32_t scissor_enable = 0;
    uint32_t multisample_enable = 0;
    uint32_t antialiased_line_enable = 0;
};
static_assert(sizeof(RasterizerDesc) == 40);

struct InputElementDesc {
    const char* semantic_name = nullptr;
    uint32_t semantic_index = 0;
    uint32_t format = 0;
    uint32_t input_slot = 0;
    uint32_t aligned_byte_offset = 0;
    uint32_t input_slot_class = 0;  // 0 per vertex, 1 per instance
    uint32_t instance_data_step_rate = 0;
};

struct QueryDesc {
    uint32_t query = kQueryEvent;
    uint32_t misc_flags = 0;
};
struct TimestampDisjointData {
    uint64_t frequency;
    uint32_t disjoint;
};

struct Viewport {
    float top_left_x, top_left_y, width, height, min_depth, max_depth;
};
struct Rect {
    int32_t left, top, right, bottom;
};
struct Box {
    uint32_t left, top, front, right, bottom, back;
};
struct MappedSubresource {
    void* data = nullptr;
    uint32_t row_pitch = 0;
    uint32_t depth_pitch = 0;
};

// What a backend can do, for callers that pick between paths.
struct Caps {
    bool compute = true;
    bool texture_views = true;
    bool copy_raw_blocks = true;  // copies into block-compressed textures
    bool timer_queries = true;
    uint32_t max_samples = 8;
    uint32_t max_anisotropy = 16;
    uint32_t max_texture_size = 16384;
};

struct SwapChainDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 28;  // R8G8B8A8_UNORM
    uint32_t refresh_numerator = 60;
    uint32_t refresh_denominator = 1;
    uint32_t buffer_count = 3;
    uint32_t windowed = 1;
    uint32_t flags = 0;
    void* window = nullptr;  // the platform window to present into; null = off screen
};

// ---------------------------------------------------------------- context

// The immediate context: owned by the device; used from one thread at a time
// (the render thread).
class Context {
public:
    virtual ~Context() = default;

    // Input assembler.
    virtual void IASetInputLayout(InputLayout layout) = 0;
    virtual void IASetVertexBuffers(uint32_t start_slot, uint32_t count, const Resource* buffers,
                                    const uint32_t* strides, const uint32_t* offsets) = 0;
    virtual void IASetIndexBuffer(Resource buffer, uint32_t format, uint32_t offset) = 0;
    virtual void IASetPrimitiveTopology(uint32_t topology) = 0;

    // Shader stages (the six stages share one form).
    virtual void SetShader(Stage stage, Shader shader) = 0;
    virtual void SetConstantBuffers(Stage stage, uint32_t start_slot, uint32_t count, const Resource* buffers) = 0;
    virtual void SetSamplers(Stage stage, uint32_t start_slot, uint32_t count, const SamplerState* samplers) = 0;
    virtual void SetShaderResources(Stage stage, uint32_t start_slot, uint32_t count,
                                    const ShaderResourceView* views) = 0;
    // initial_counts may be null; an entry of UINT32_MAX keeps the counter.
    virtual void CSSetUnorderedAccessViews(uint32_t start_slot, uint32_t count, const UnorderedAccessView* views,
                                           const uint32_t* initial_counts) = 0;

    // Stream output.
    virtual void SOSetTargets(uint32_t count, const Resource* buffers, const uint32_t* offsets) = 0;

    // Rasterizer.
    virtual void RSSetState(RasterizerState state) = 0;
    virtual void RSSetViewports(uint32_t count, const Viewport* viewports) = 0;
    virtual void RSSetScissorRects(uint32_t count, const Rect* rects) = 0;

    // Output merger. blend_factor may be null (all ones).
    virtual void OMSetRenderTargets(uint32_t count, const RenderTargetView* views, DepthStencilView depth) = 0;
    // Targets and the unordered views the draw stages write, in the output
    // slots after the targets (first_view >= count); initial_counts as for
    // compute. Output slots outside the range hold no unordered view after it.
    virtual void OMSetRenderTargetsAndUnorderedAccessViews(uint32_t count, const RenderTargetView* views,
                                                           DepthStencilView depth, uint32_t first_view,
                                                           uint32_t view_count, const UnorderedAccessView* unordered,
                                                           const uint32_t* initial_counts) = 0;
    virtual void OMSetBlendState(BlendState state, const float* blend_factor, uint32_t sample_mask) = 0;
    virtual void OMSetDepthStencilState(DepthStencilState state, uint32_t stencil_ref) = 0;

    // Work.
    virtual void Draw(uint32_t vertex_count, uint32_t start_vertex) = 0;
    virtual void DrawIndexed(uint32_t index_count, uint32_t start_index, int32_t base_vertex) = 0;
    virtual void DrawInstanced(uint32_t vertex_count, uint32_t instance_count, uint32_t start_vertex,
                               uint32_t start_instance) = 0;
    virtual void DrawIndexedInstanced(uint32_t index_count, uint32_t instance_count, uint32_t start_index,
                                      int32_t base_vertex, uint32_t start_instance) = 0;
    virtual void DrawInstancedIndirect(Resource args, uint32_t offset) = 0;
    virtual void DrawIndexedInstancedIndirect(Resource args, uint32_t offset) = 0;
    virtual void DrawAuto() = 0;
    virtual void Dispatch(uint32_t x, uint32_t y, uint32_t z) = 0;
    virtual void DispatchIndirect(Resource args, uint32_t offset) = 0;

    // Resource access. Map answers kWasStillDrawing only with kMapFlagDoNotWait.
    virtual Status Map(Resource resource, uint32_t subresource, MapType type, uint32_t flags,
                       MappedSubresource* mapped) = 0;
    virtual void Unmap(Resource resource, uint32_t subresource) = 0;
    // box null = the whole sub-resource.
    virtual void UpdateSubresource(Resource resource, uint32_t subresource, const Box* box, const void* data,
                                   uint32_t row_pitch, uint32_t depth_pitch) = 0;
    virtual void CopySubresourceRegion(Resource dest, uint32_t dest_subresource, uint32_t x, uint32_t y, uint32_t z,
                                       Resource source, uint32_t source_subresource, const Box* box) = 0;
    virtual void CopyResource(Resource dest, Resource source) = 0;
    virtual void ResolveSubresource(Resource dest, uint32_t dest_subresource, Resource source,
                                    uint32_t source_subresource, uint32_t format) = 0;
    virtual void GenerateMips(ShaderResourceView view) = 0;

    // Clears.
    virtual void ClearRenderTargetView(RenderTargetView view, const float color[4]) = 0;
    virtual void ClearDepthStencilView(DepthStencilView view, uint32_t flags, float depth, uint8_t stencil) = 0;
    virtual void ClearUnorderedAccessViewUint(UnorderedAccessView view, const uint32_t values[4]) = 0;
    virtual void ClearUnorderedAccessViewFloat(UnorderedAccessView view, const float values[4]) = 0;

    // Unbinds everything and restores every default state.
    virtual void ClearState() = 0;
    virtual void Flush() = 0;

    // Queries. GetData answers kNotReady until the result exists; size must
    // match the query's result (4 bytes for events, 8 for timestamps and
    // occlusion counts, sizeof(TimestampDisjointData) for disjoint queries).
    virtual void Begin(Query query) = 0;
    virtual void End(Query query) = 0;
    virtual Status GetData(Query query, void* data, uint32_t size, uint32_t flags) = 0;
};

// ---------------------------------------------------------------- swap chain

class SwapChain {
public:
    virtual ~SwapChain() = default;
    // The back buffer (a texture of the chain's format); the caller receives a
    // reference and releases it.
    virtual Status GetBuffer(uint32_t index, Resource* buffer) = 0;
    virtual Status Present(uint32_t sync_interval, uint32_t flags) = 0;
    virtual Status ResizeBuffers(uint32_t buffer_count, uint32_t width, uint32_t height, uint32_t format,
                                 uint32_t flags) = 0;
    virtual Status SetFullscreenState(bool fullscreen) = 0;
    virtual bool GetFullscreenState() const = 0;
    virtual SwapChainDesc GetDesc() const = 0;
};

// ---------------------------------------------------------------- device

// Creation calls may come from any thread (a backend that needs one thread
// for its objects defers the work to that thread itself).
class Device {
public:
    virtual ~Device() = default;

    virtual Status CreateBuffer(const BufferDesc& desc, const SubresourceData* initial, Resource* out) = 0;
    // initial: null, or one record per sub-resource (slice-major).
    virtual Status CreateTexture(const TextureDesc& desc, const SubresourceData* initial, Resource* out) = 0;

    // desc null = a view of the whole resource in its own format.
    virtual Status CreateShaderResourceView(Resource resource, const ShaderResourceViewDesc* desc,
                                            ShaderResourceView* out) = 0;
    virtual Status CreateRenderTargetView(Resource resource, const RenderTargetViewDesc* desc,
                                          RenderTargetView* out) = 0;
    virtual Status CreateDepthStencilView(Resource resource, const DepthStencilViewDesc* desc,
                                          DepthStencilView* out) = 0;
    virtual Status CreateUnorderedAccessView(Resource resource, const UnorderedAccessViewDesc* desc,
                                             UnorderedAccessView* out) = 0;

    virtual Status CreateSamplerState(const SamplerDesc& desc, SamplerState* out) = 0;
    virtual Status CreateBlendState(const BlendDesc& desc, BlendState* out) = 0;
    virtual Status CreateDepthStencilState(const DepthStencilDesc& desc, DepthStencilState* out) = 0;
    virtual Status CreateRasterizerState(const RasterizerDesc& desc, RasterizerState* out) = 0;

    // code: the stage's program as the backend understands it.
    virtual Status CreateShader(Stage stage, const void* code, size_t size, Shader* out) = 0;
    virtual Status CreateInputLayout(const InputElementDesc* elements, uint32_t count, const void* vertex_code,
                                     size_t vertex_code_size, InputLayout* out) = 0;
    virtual Status CreateQuery(const QueryDesc& desc, Query* out) = 0;

    virtual Status CreateSwapChain(const SwapChainDesc& desc, std::unique_ptr<SwapChain>* out) = 0;

    // Counting for every handle kind (the raw number of the handle).
    virtual void AddRef(uint32_t object) = 0;
    virtual void Release(uint32_t object) = 0;
    template <class Handle>
    void AddRef(Handle handle) {
        AddRef(HandleValue(handle));
    }
    template <class Handle>
    void Release(Handle handle) {
        Release(HandleValue(handle));
    }

    // Quality levels for a sample count: 0 when the count is not supported.
    virtual Status CheckMultisampleQualityLevels(uint32_t format, uint32_t sample_count, uint32_t* levels) = 0;
    virtual uint32_t GetFeatureLevel() const = 0;
    virtual Caps GetCaps() const = 0;
    // The description a resource was created with (dimension kDimensionBuffer
    // for buffers, their byte width in width); false for an unknown handle.
    virtual bool GetResourceDesc(Resource resource, TextureDesc* desc) const = 0;

    virtual Context& GetImmediateContext() = 0;
};

// ---------------------------------------------------------------- backends

enum class Backend : uint8_t {
    kTrace,   // records calls, keeps memory on the CPU; no GPU
    kOpenGL,  // desktop OpenGL 4.5 core (needs a current context)
};

struct DeviceOptions {
    uint32_t feature_level = kFeatureLevel11_0;
    // Sample counts the device supports for every renderable format (bit n =
    // count n); the trace device answers quality levels from it.
    uint32_t supported_sample_counts = (1u << 1) | (1u << 2) | (1u << 4) | (1u << 8);
    // For the OpenGL backend: the loader of entry points of the context that
    // is current on the render thread (the trace backend ignores both).
    void* (*gl_get_proc_address)(const char* name) = nullptr;
    void* gl_context = nullptr;
};

// Makes a device of the asked backend; kUnsupported when that backend is not
// built into this program or cannot start here.
Status CreateDevice(Backend backend, const DeviceOptions& options, std::unique_ptr<Device>* out);

// The backend named by the environment (KZPLAT_RHI = "trace" or "gl"), else
// the given default.
Backend BackendFromEnvironment(Backend fallback);

}  // namespace plat::rhi
