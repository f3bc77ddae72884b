// The trace device: every call is written down with its arguments, objects
// are numbered in creation order, and resources keep their contents in CPU
// memory so that uploads, copies and read-backs round-trip without a GPU.
#include "platform/rhi/plat_rhi_trace.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <unordered_map>

#include "platform/rhi/plat_rhi_format.h"
#include "platform/sync/plat_sync.h"

namespace plat::rhi {

namespace {

// Resource memory above this is refused as out of memory: a description from
// bad input must not make the test device allocate without limit.
constexpr uint64_t kMaxResourceBytes = 1ull << 30;
constexpr uint32_t kMaxTextureSize = 16384;
constexpr uint32_t kMax3DTextureSize = 2048;
constexpr uint32_t kMaxArraySize = 2048;

int64_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

enum class Kind : uint8_t {
    kResource,
    kShaderResourceView,
    kRenderTargetView,
    kDepthStencilView,
    kUnorderedAccessView,
    kSampler,
    kBlend,
    kDepthStencil,
    kRasterizer,
    kShader,
    kInputLayout,
    kQuery,
};

struct Subresource {
    size_t offset = 0;
    uint32_t row_pitch = 0;
    uint32_t depth_pitch = 0;
    uint32_t width = 0, height = 0, depth = 0;  // in texels
};

struct TraceObject {
    Kind kind = Kind::kResource;
    uint32_t references = 1;
    uint32_t thread = 0;
    // Resources.
    TextureDesc desc;
    std::vector<uint8_t> memory;
    std::vector<Subresource> subresources;
    // Views: the viewed resource and the view's own numbers.
    uint32_t resource = 0;
    uint32_t view_format = 0;
    uint32_t view_dimension = 0;
    uint32_t view_args[4] = {};
    // Queries.
    uint32_t query_type = 0;
    bool query_ended = false;
    uint64_t query_value = 0;
};

// Bit n of a supported-count mask stands for n samples (n below 32).
bool SupportsSampleCount(uint32_t mask, uint32_t count) { return count < 32 && ((mask >> count) & 1); }

uint32_t FullMipCount(uint32_t width, uint32_t height, uint32_t depth) {
    uint32_t largest = std::max({width, height, depth, 1u});
    return std::bit_width(largest);
}

// The engine's argument list for one call.
class ArgList {
public:
    ArgList(std::initializer_list<int64_t> values) : values_(values) {}
    template <class T>
    ArgList& Array(uint32_t count, const T* items) {
        if (!items) return *this;
        for (uint32_t i = 0; i < count; ++i) values_.push_back(static_cast<int64_t>(items[i]));
        return *this;
    }
    ArgList& Floats(uint32_t count, const float* items) {
        if (!items) return *this;
        for (uint32_t i = 0; i < count; ++i) values_.push_back(Bits(items[i]));
        return *this;
    }
    std::vector<int64_t> Take() { return std::move(values_); }

private:
    std::vector<int64_t> values_;
};

class TraceDeviceImpl;

class TraceSwapChain final : public SwapChain {
public:
    TraceSwapChain(TraceDeviceImpl* device, const SwapChainDesc& desc, Resource buffer)
        : device_(device), desc_(desc), buffer_(buffer) {}
    ~TraceSwapChain() override;
    Status GetBuffer(uint32_t index, Resource* buffer) override;
    Status Present(uint32_t sync_interval, uint32_t flags) override;
    Status ResizeBuffers(uint32_t buffer_count, uint32_t width, uint32_t height, uint32_t format,
                         uint32_t flags) override;
    Status SetFullscreenState(bool fullscreen) override;
    bool GetFullscreenState() const override { return fullscreen_; }
    SwapChainDesc GetDesc() const override { return desc_; }

private:
    TraceDeviceImpl* device_;
    SwapChainDesc desc_;
    Resource buffer_;
    bool fullscreen_ = false;
};

class TraceContext final : public Context {
public:
    explicit TraceContext(TraceDeviceImpl* device) : device_(device) {}

    void IASetInputLayout(InputLayout layout) override;
    void IASetVertexBuffers(uint32_t start_slot, uint32_t count, const Resource* buffers, const uint32_t* strides,
                            const uint32_t* offsets) override;
    void IASetIndexBuffer(Resource buffer, uint32_t format, uint32_t offset) override;
    void IASetPrimitiveTopology(uint32_t topology) override;
    void SetShader(Stage stage, Shader shader) override;
    void SetConstantBuffers(Stage stage, uint32_t start_slot, uint32_t count, const Resource* buffers) override;
    void SetSamplers(Stage stage, uint32_t start_slot, uint32_t count, const SamplerState* samplers) override;
    void SetShaderResources(Stage stage, uint32_t start_slot, uint32_t count,
                            const ShaderResourceView* views) override;
    void CSSetUnorderedAccessViews(uint32_t start_slot, uint32_t count, const UnorderedAccessView* views,
                                   const uint32_t* initial_counts) override;
    void SOSetTargets(uint32_t count, const Resource* buffers, const uint32_t* offsets) override;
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
    void Draw(uint32_t vertex_count, uint32_t start_vertex) override;
    void DrawIndexed(uint32_t index_count, uint32_t start_index, int32_t base_vertex) override;
    void DrawInstanced(uint32_t vertex_count, uint32_t instance_count, uint32_t start_vertex,
                       uint32_t start_instance) override;
    void DrawIndexedInstanced(uint32_t index_count, uint32_t instance_count, uint32_t start_index,
                              int32_t base_vertex, uint32_t start_instance) override;
    void DrawInstancedIndirect(Resource args, uint32_t offset) override;
    void DrawIndexedInstancedIndirect(Resource args, uint32_t offset) override;
    void DrawAuto() override;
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
    void ClearUnorderedAccessViewUint(UnorderedAccessView view, const uint32_t values[4]) override;
    void ClearUnorderedAccessViewFloat(UnorderedAccessView view, const float values[4]) override;
    void ClearState() override;
    void Flush() override;
    void Begin(Query query) override;
    void End(Query query) override;
    Status GetData(Query query, void* data, uint32_t size, uint32_t flags) override;

private:
    TraceDeviceImpl* device_;
};

class TraceDeviceImpl final : public TraceDevice {
public:
    explicit TraceDeviceImpl(const DeviceOptions& options) : options_(options), context_(this) {}

    Status CreateBuffer(const BufferDesc& desc, const SubresourceData* initial, Resource* out) override;
    Status CreateTexture(const TextureDesc& desc, const SubresourceData* initial, Resource* out) override;
    Status CreateShaderResourceView(Resource resource, const ShaderResourceViewDesc* desc,
                                    ShaderResourceView* out) override;
    Status CreateRenderTargetView(Resource resource, const RenderTargetViewDesc* desc,
                                  RenderTargetView* out) override;
    Status CreateDepthStencilView(Resource resource, const DepthStencilViewDesc* desc,
                                  DepthStencilView* out) override;
    Status CreateUnorderedAccessView(Resource resource, const UnorderedAccessViewDesc* desc,
                                     UnorderedAccessView* out) override;
    Status CreateSamplerState(const SamplerDesc& desc, SamplerState* out) override;
    Status CreateBlendState(const BlendDesc& desc, BlendState* out) override;
    Status CreateDepthStencilState(const DepthStencilDesc& desc, DepthStencilState* out) override;
    Status CreateRasterizerState(const RasterizerDesc& desc, RasterizerState* out) override;
    Status CreateShader(Stage stage, const void* code, size_t size, Shader* out) override;
    Status CreateInputLayout(const InputElementDesc* elements, uint32_t count, const void* vertex_code,
                             size_t vertex_code_size, InputLayout* out) override;
    Status CreateQuery(const QueryDesc& desc, Query* out) override;
    Status CreateSwapChain(const SwapChainDesc& desc, std::unique_ptr<SwapChain>* out) override;
    void AddRef(uint32_t object) override;
    void Release(uint32_t object) override;
    using Device::AddRef;
    using Device::Release;
    Status CheckMultisampleQualityLevels(uint32_t format, uint32_t sample_count, uint32_t* levels) override;
    uint32_t GetFeatureLevel() const override { return options_.feature_level; }
    Caps GetCaps() const override;
    bool GetResourceDesc(Resource resource, TextureDesc* desc) const override;
    Context& GetImmediateContext() override { return context_; }

    std::vector<TraceCall> Calls() const override {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void ClearCalls() override {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    MappedSubresource SubresourceMemory(Resource resource, uint32_t subresource) const override;
    uint32_t CreatingThread(uint32_t object) const override;
    uint32_t ReferenceCount(uint32_t object) const override;
    uint32_t LiveObjectCount() const override {
        std::lock_guard lock(mutex_);
        return static_cast<uint32_t>(objects_.size());
    }
    Resource ViewResource(uint32_t view) const override;
    void FailCreations(Status status) override {
        std::lock_guard lock(mutex_);
        failing_ = status;
    }

    // For the context and the swap chain.
    void Record(const char* name, ArgList args) {
        std::lock_guard lock(mutex_);
        RecordLocked(name, std::move(args));
    }
    void RecordLocked(const char* name, ArgList args) {
        calls_.push_back(TraceCall{name, args.Take(), CurrentThreadToken()});
    }
    std::mutex& Mutex() const { return mutex_; }
    TraceObject* FindLocked(uint32_t handle, Kind kind) {
        auto found = objects_.find(handle);
        return found != objects_.end() && found->second.kind == kind ? &found->second : nullptr;
    }
    const TraceObject* FindLocked(uint32_t handle, Kind kind) const {
        auto found = objects_.find(handle);
        return found != objects_.end() && found->second.kind == kind ? &found->second : nullptr;
    }
    uint64_t NextTick() { return ++ticks_ * 1000; }

private:
    // Adds an object and answers its handle; the mutex is held.
    uint32_t AddLocked(TraceObject object) {
        object.thread = CurrentThreadToken();
        uint32_t handle = next_handle_++;
        objects_.emplace(handle, std::move(object));
        return handle;
    }
    Status CheckCreation() const { return failing_; }
    Status MakeResource(const TextureDesc& desc, const SubresourceData* initial, Resource* out);
    Status MakeView(Kind kind, Resource resource, uint32_t format, uint32_t dimension, const uint32_t* args,
                    uint32_t arg_count, uint32_t* out);
    template <class Handle, class Desc>
    Status CreateView(const char* name, Kind kind, uint32_t bind_flag, Resource resource, const Desc* desc,
                      Handle* out);
    template <class Handle>
    Status MakeState(Kind kind, const char* name, ArgList args, Handle* out) {
        std::lock_guard lock(mutex_);
        RecordLocked(name, std::move(args));
        *out = Handle::kNull;
        if (Status status = CheckCreation(); status != Status::kOk) return status;
        TraceObject object;
        object.kind = kind;
        *out = static_cast<Handle>(AddLocked(std::move(object)));
        return Status::kOk;
    }
    void ReleaseLocked(uint32_t handle);

    DeviceOptions options_;
    TraceContext context_;
    mutable std::mutex mutex_;
    std::unordered_map<uint32_t, TraceObject> objects_;
    std::vector<TraceCall> calls_;
    uint32_t next_handle_ = 1;
    uint64_t ticks_ = 0;
    Status failing_ = Status::kOk;
};

// ---------------------------------------------------------------- layout

Status ValidateTexture(const TextureDesc& desc, const DeviceOptions& options) {
    if (desc.dimension < kDimensionTexture1D || desc.dimension > kDimensionTexture3D) return Status::kInvalidArgument;
    if (GetFormatLayout(desc.format).element_bits == 0) return Status::kInvalidArgument;
    uint32_t limit = desc.dimension == kDimensionTexture3D ? kMax3DTextureSize : kMaxTextureSize;
    if (desc.width == 0 || desc.width > limit || desc.height == 0 || desc.height > limit) return Status::kInvalidArgument;
    if (desc.depth == 0 || desc.depth > kMax3DTextureSize) return Status::kInvalidArgument;
    if (desc.array_size == 0 || desc.array_size > kMaxArraySize) return Status::kInvalidArgument;
    if (desc.dimension == kDimensionTexture1D && desc.height != 1) return Status::kInvalidArgument;
    if (desc.dimension != kDimensionTexture3D && desc.depth != 1) return Status::kInvalidArgument;
    if (desc.dimension == kDimensionTexture3D && desc.array_size != 1) return Status::kInvalidArgument;
    if (desc.mip_levels > FullMipCount(desc.width, desc.height, desc.depth)) return Status::kInvalidArgument;
    if ((desc.misc_flags & kMiscTextureCube) && desc.array_size % 6 != 0) return Status::kInvalidArgument;
    if (desc.sample_count == 0 || desc.sample_count > 32) return Status::kInvalidArgument;
    if (desc.sample_count > 1) {
        if (desc.dimension != kDimensionTexture2D || desc.mip_levels > 1) return Status::kInvalidArgument;
        if (!SupportsSampleCount(options.supported_sample_counts, desc.sample_count)) return Status::kInvalidArgument;
        if (desc.sample_quality > 0) return Status::kInvalidArgument;
    }
    if (desc.usage > kUsageStaging) return Status::kInvalidArgument;
    if (desc.usage == kUsageStaging && desc.bind_flags != 0) return Status::kInvalidArgument;
    return Status::kOk;
}

// Lays out every sub-resource slice-major; false when the total is too big.
bool LayOut(const TextureDesc& desc, std::vector<Subresource>* subresources, uint64_t* total) {
    uint64_t offset = 0;
    for (uint32_t slice = 0; slice < desc.array_size; ++slice) {
        for (uint32_t mip = 0; mip < desc.mip_levels; ++mip) {
            Subresource sub;
            sub.width = std::max(1u, desc.width >> mip);
            sub.height = std::max(1u, desc.height >> mip);
            sub.depth = std::max(1u, desc.depth >> mip);
            sub.row_pitch = desc.dimension == kDimensionBuffer ? desc.width : FormatRowPitch(desc.format, sub.width);
            sub.depth_pitch = desc.dimension == kDimensionBuffer ? desc.width
                                                                  : sub.row_pitch * FormatRowCount(desc.format, sub.height);
            sub.offset = offset;
            offset += uint64_t(sub.depth_pitch) * sub.depth;
            if (offset > kMaxResourceBytes) return false;
            subresources->push_back(sub);
        }
    }
    *total = offset;
    return true;
}

FormatLayout LayoutOf(const TraceObject& resource) {
    if (resource.desc.dimension == kDimensionBuffer) return {1, 1, 8};
    return GetFormatLayout(resource.desc.format);
}

// Copies a box of texels (element-aligned) between two row layouts.
void CopyRows(uint8_t* dest, uint32_t dest_row_pitch, uint32_t dest_depth_pitch, const uint8_t* source,
              uint32_t source_row_pitch, uint32_t source_depth_pitch, uint32_t row_bytes, uint32_t rows,
              uint32_t layers) {
    for (uint32_t z = 0; z < layers; ++z)
        for (uint32_t y = 0; y < rows; ++y)
            std::memcpy(dest + size_t(z) * dest_depth_pitch + size_t(y) * dest_row_pitch,
                        source + size_t(z) * source_depth_pitch + size_t(y) * source_row_pitch, row_bytes);
}

// A box in elements inside a sub-resource; false when it does not fit.
struct ElementBox {
    uint32_t x, y, z, width, height, depth;
};
bool ToElements(const TraceObject& resource, const Subresource& sub, const Box& box, ElementBox* out) {
    if (box.right <= box.left || box.bottom <= box.top || box.back <= box.front) return false;
    if (box.right > sub.width || box.bottom > sub.height || box.back > sub.depth) {
        // Block formats may name the whole last block of a small level.
        FormatLayout layout = LayoutOf(resource);
        uint32_t padded_width = (sub.width + layout.block_width - 1) / layout.block_width * layout.block_width;
        uint32_t padded_height = (sub.height + layout.block_height - 1) / layout.block_height * layout.block_height;
        if (box.right > padded_width || box.bottom > padded_height || box.back > sub.depth) return false;
    }
    FormatLayout layout = LayoutOf(resource);
    out->x = box.left / layout.block_width;
    out->y = box.top / layout.block_height;
    out->z = box.front;
    out->width = (box.right - box.left + layout.block_width - 1) / layout.block_width;
    out->height = (box.bottom - box.top + layout.block_height - 1) / layout.block_height;
    out->depth = box.back - box.front;
    return true;
}

uint32_t ElementBytes(const TraceObject& resource) { return std::max(1u, LayoutOf(resource).element_bits / 8); }

Box WholeBox(const Subresource& sub) { return Box{0, 0, 0, sub.width, sub.height, sub.depth}; }

uint8_t* ElementAddress(TraceObject& resource, const Subresource& sub, uint32_t x, uint32_t y, uint32_t z) {
    return resource.memory.data() + sub.offset + size_t(z) * sub.depth_pitch + size_t(y) * sub.row_pitch +
           size_t(x) * ElementBytes(resource);
}

uint8_t UnormByte(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<uint8_t>(value * 255.0f + 0.5f);
}
float SrgbEncode(float value) {
    if (!(value > 0.0f)) return 0.0f;
    if (value >= 1.0f) return 1.0f;
    return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

// The bytes of one texel of a colour clear; 0 for formats the device does
// not encode (the clear is then only recorded).
uint32_t EncodeColor(uint32_t format, const float color[4], uint8_t out[16]) {
    switch (format) {
        case 2: std::memcpy(out, color, 16); return 16;
        case 16: std::memcpy(out, color, 8); return 8;
        case 41: std::memcpy(out, color, 4); return 4;
        case 27: case 28: case 29: case 87: case 90: case 91: {
            bool srgb = format == 29 || format == 91;
            for (int i = 0; i < 4; ++i) out[i] = UnormByte(srgb && i < 3 ? SrgbEncode(color[i]) : color[i]);
            if (format >= 87) std::swap(out[0], out[2]);
            return 4;
        }
        default: return 0;
    }
}

// The sub-resources a render-target, depth or access view covers.
std::vector<uint32_t> ViewSubresources(const TraceObject& view, const TraceObject& resource) {
    uint32_t mips = resource.desc.mip_levels;
    uint32_t mip = 0, first = 0, count = resource.desc.array_size;
    bool depth_view = view.kind == Kind::kDepthStencilView;
    uint32_t dim = view.view_dimension;
    bool single = depth_view ? (dim == 1 || dim == 3) : (dim == 2 || dim == 4 || dim == 8);
    bool array = depth_view ? (dim == 2 || dim == 4) : (dim == 3 || dim == 5);
    if (single) {
        mip = view.view_args[0];
        count = 1;
    } else if (array) {
        mip = view.view_args[0];
        first = view.view_args[1];
        count = view.view_args[2];
    } else {
        count = 1;
    }
    std::vector<uint32_t> list;
    for (uint32_t slice = first; slice < first + count && slice < resource.desc.array_size; ++slice)
        if (mip < mips) list.push_back(mip + slice * mips);
    return list;
}

void FillSubresource(TraceObject& resource, uint32_t index, const uint8_t* texel, uint32_t bytes) {
    const Subresource& sub = resource.subresources[index];
    if (bytes == 0 || sub.height == 0 || sub.depth == 0) return;
    // One row is written texel by texel, every other row is a copy of it: a
    // clear of a full-screen target stays cheap enough to run every frame.
    const uint32_t elements = sub.row_pitch / bytes;
    uint8_t* first_row = ElementAddress(resource, sub, 0, 0, 0);
    for (uint32_t x = 0; x < elements; ++x) std::memcpy(first_row + size_t(x) * bytes, texel, bytes);
    const size_t row_bytes = size_t(elements) * bytes;
    for (uint32_t z = 0; z < sub.depth; ++z)
        for (uint32_t y = 0; y < sub.height; ++y) {
            uint8_t* row = ElementAddress(resource, sub, 0, y, z);
            if (row != first_row) std::memcpy(row, first_row, row_bytes);
        }
}

// ---------------------------------------------------------------- device

Status TraceDeviceImpl::MakeResource(const TextureDesc& desc, const SubresourceData* initial, Resource* out) {
    *out = Resource::kNull;
    if (Status status = CheckCreation(); status != Status::kOk) return status;
    TraceObject object;
    object.kind = Kind::kResource;
    object.desc = desc;
    if (desc.dimension != kDimensionBuffer && object.desc.mip_levels == 0)
        object.desc.mip_levels = FullMipCount(desc.width, desc.height, desc.depth);
    uint64_t total = 0;
    if (!LayOut(object.desc, &object.subresources, &total)) return Status::kOutOfMemory;
    if (desc.usage == kUsageImmutable && !initial) return Status::kInvalidArgument;
    object.memory.assign(total, 0);
    if (initial) {
        for (size_t i = 0; i < object.subresources.size(); ++i) {
            const Subresource& sub = object.subresources[i];
            if (!initial[i].data) return Status::kInvalidArgument;
            uint32_t row_bytes = sub.row_pitch;
            uint32_t rows = sub.depth_pitch / std::max(1u, sub.row_pitch);
            uint32_t row_pitch = initial[i].row_pitch ? initial[i].row_pitch : row_bytes;
            uint32_t slice_pitch = initial[i].slice_pitch ? initial[i].slice_pitch : row_pitch * rows;
            CopyRows(object.memory.data() + sub.offset, sub.row_pitch, sub.depth_pitch,
                     static_cast<const uint8_t*>(initial[i].data), row_pitch, slice_pitch, row_bytes, rows, sub.depth);
        }
    }
    *out = static_cast<Resource>(AddLocked(std::move(object)));
    return Status::kOk;
}

Status TraceDeviceImpl::CreateBuffer(const BufferDesc& desc, const SubresourceData* initial, Resource* out) {
    std::lock_guard lock(mutex_);
    RecordLocked("CreateBuffer", {desc.byte_width, desc.usage, desc.bind_flags, desc.cpu_access_flags, desc.misc_flags,
                                  desc.structure_byte_stride, initial != nullptr});
    *out = Resource::kNull;
    if (desc.byte_width == 0 || desc.byte_width > kMaxResourceBytes || desc.usage > kUsageStaging)
        return Status::kInvalidArgument;
    if ((desc.bind_flags & kBindConstantBuffer) && desc.byte_width % 16 != 0) return Status::kInvalidArgument;
    if ((desc.misc_flags & kMiscBufferStructured) &&
        (desc.structure_byte_stride == 0 || desc.byte_width % desc.structure_byte_stride != 0))
        return Status::kInvalidArgument;
    TextureDesc layout;
    layout.dimension = kDimensionBuffer;
    layout.width = desc.byte_width;
    layout.usage = desc.usage;
    layout.bind_flags = desc.bind_flags;
    layout.cpu_access_flags = desc.cpu_access_flags;
    layout.misc_flags = desc.misc_flags;
    return MakeResource(layout, initial, out);
}

Status TraceDeviceImpl::CreateTexture(const TextureDesc& desc, const SubresourceData* initial, Resource* out) {
    std::lock_guard lock(mutex_);
    RecordLocked("CreateTexture", {desc.dimension, desc.width, desc.height, desc.depth, desc.mip_levels,
                                   desc.array_size, desc.format, desc.sample_count, desc.sample_quality, desc.usage,
                                   desc.bind_flags, desc.cpu_access_flags, desc.misc_flags, initial != nullptr});
    *out = Resource::kNull;
    if (Status status = ValidateTexture(desc, options_); status != Status::kOk) return status;
    return MakeResource(desc, initial, out);
}

Status TraceDeviceImpl::MakeView(Kind kind, Resource resource, uint32_t format, uint32_t dimension,
                                 const uint32_t* args, uint32_t arg_count, uint32_t* out) {
    *out = 0;
    if (Status status = CheckCreation(); status != Status::kOk) return status;
    TraceObject* target = FindLocked(HandleValue(resource), Kind::kResource);
    if (!target) return Status::kInvalidArgument;
    if (target->desc.usage == kUsageStaging) return Status::kInvalidArgument;
    TraceObject view;
    view.kind = kind;
    view.resource = HandleValue(resource);
    view.view_format = format ? format : target->desc.format;
    view.view_dimension = dimension;
    std::copy(args, args + arg_count, view.view_args);
    ++target->references;
    *out = AddLocked(std::move(view));
    return Status::kOk;
}

// The view dimension that shows a whole resource (for views made without a
// description).
uint32_t WholeViewDimension(const TextureDesc& desc, Kind kind) {
    bool array = desc.array_size > 1;
    bool multisampled = desc.sample_count > 1;
    if (kind == Kind::kDepthStencilView) {
        if (desc.dimension == kDimensionTexture1D) return array ? 2 : 1;
        if (multisampled) return array ? 6 : 5;
        return array ? 4 : 3;
    }
    switch (desc.dimension) {
        case kDimensionBuffer: return 1;
        case kDimensionTexture1D: return array ? 3 : 2;
        case kDimensionTexture3D: return 8;
        default: break;
    }
    if (kind == Kind::kShaderResourceView && (desc.misc_flags & kMiscTextureCube))
        return desc.array_size > 6 ? 10 : 9;
    if (multisampled) return array ? 7 : 6;
    return array ? 5 : 4;
}

template <class Desc>
Desc WholeView(const TraceObject* resource, Kind kind) {
    Desc desc{};
    if (!resource) return desc;
    const TextureDesc& texture = resource->desc;
    desc.format = texture.format;
    desc.view_dimension = WholeViewDimension(texture, kind);
    uint32_t dim = desc.view_dimension;
    if (kind == Kind::kShaderResourceView) {
        if (dim == 1) return desc;
        desc.args[1] = UINT32_MAX;  // every level
        if (dim == 3 || dim == 5) desc.args[3] = texture.array_size;
        if (dim == 10) desc.args[3] = texture.array_size / 6;
        if (dim == 7) desc.args[1] = texture.array_size;
        return desc;
    }
    bool array = kind == Kind::kDepthStencilView ? (dim == 2 || dim == 4) : (dim == 3 || dim == 5);
    if (array) desc.args[2] = texture.array_size;
    return desc;
}

template <class Handle, class Desc>
Status TraceDeviceImpl::CreateView(const char* name, Kind kind, uint32_t bind_flag, Resource resource,
                                   const Desc* desc, Handle* out) {
    std::lock_guard lock(mutex_);
    const TraceObject* target = FindLocked(HandleValue(resource), Kind::kResource);
    Desc d = desc ? *desc : WholeView<Desc>(target, kind);
    ArgList args{HandleValue(resource), d.format, d.view_dimension};
    if constexpr (requires { d.flags; }) args.Array(1, &d.flags);
    constexpr uint32_t kArgCount = sizeof(d.args) / sizeof(d.args[0]);
    RecordLocked(name, std::move(args.Array(kArgCount, d.args)));
    uint32_t handle = 0;
    Status status = Status::kInvalidArgument;
    if (!target || (target->desc.bind_flags & bind_flag))
        status = MakeView(kind, resource, d.format, d.view_dimension, d.args, kArgCount, &handle);
    *out = static_cast<Handle>(handle);
    return status;
}

Status TraceDeviceImpl::CreateShaderResourceView(Resource resource, const ShaderResourceViewDesc* desc,
                                                 ShaderResourceView* out) {
    return CreateView("CreateShaderResourceView", Kind::kShaderResourceView, kBindShaderResource, resource, desc, out);
}

Status TraceDeviceImpl::CreateRenderTargetView(Resource resource, const RenderTargetViewDesc* desc,
                                               RenderTargetView* out) {
    return CreateView("CreateRenderTargetView", Kind::kRenderTargetView, kBindRenderTarget, resource, desc, out);
}

Status TraceDeviceImpl::CreateDepthStencilView(Resource resource, const DepthStencilViewDesc* desc,
                                               DepthStencilView* out) {
    return CreateView("CreateDepthStencilView", Kind::kDepthStencilView, kBindDepthStencil, resource, desc, out);
}

Status TraceDeviceImpl::CreateUnorderedAccessView(Resource resource, const UnorderedAccessViewDesc* desc,
                                                  UnorderedAccessView* out) {
    return CreateView("CreateUnorderedAccessView", Kind::kUnorderedAccessView, kBindUnorderedAccess, resource, desc,
                      out);
}

Status TraceDeviceImpl::CreateSamplerState(const SamplerDesc& d, SamplerState* out) {
    return MakeState(Kind::kSampler, "CreateSamplerState",
                     ArgList{d.filter, d.address_u, d.address_v, d.address_w, Bits(d.mip_lod_bias), d.max_anisotropy,
                             d.comparison_func}
                         .Floats(4, d.border_color)
                         .Floats(1, &d.min_lod)
                         .Floats(1, &d.max_lod),
                     out);
}

Status TraceDeviceImpl::CreateBlendState(const BlendDesc& d, BlendState* out) {
    ArgList args{d.alpha_to_coverage_enable, d.independent_blend_enable};
    for (const RenderTargetBlendDesc& rt : d.render_target) {
        uint32_t row[8] = {rt.blend_enable, rt.src_blend, rt.dest_blend, rt.blend_op, rt.src_blend_alpha,
                           rt.dest_blend_alpha, rt.blend_op_alpha, rt.write_mask};
        args.Array(8, row);
    }
    return MakeState(Kind::kBlend, "CreateBlendState", std::move(args), out);
}

Status TraceDeviceImpl::CreateDepthStencilState(const DepthStencilDesc& d, DepthStencilState* out) {
    const StencilOpDesc& f = d.front_face;
    const StencilOpDesc& b = d.back_face;
    return MakeState(Kind::kDepthStencil, "CreateDepthStencilState",
                     ArgList{d.depth_enable, d.depth_write_mask, d.depth_func, d.stencil_enable, d.stencil_read_mask,
                             d.stencil_write_mask, f.fail_op, f.depth_fail_op, f.pass_op, f.func, b.fail_op,
                             b.depth_fail_op, b.pass_op, b.func},
                     out);
}

Status TraceDeviceImpl::CreateRasterizerState(const RasterizerDesc& d, RasterizerState* out) {
    return MakeState(Kind::kRasterizer, "CreateRasterizerState",
                     ArgList{d.fill_mode, d.cull_mode, d.front_counter_clockwise, d.depth_bias,
                             Bits(d.depth_bias_clamp), Bits(d.slope_scaled_depth_bias), d.depth_clip_enable,
                             d.scissor_enable, d.multisample_enable, d.antialiased_line_enable},
                     out);
}

Status TraceDeviceImpl::CreateShader(Stage stage, const void* code, size_t size, Shader* out) {
    if (!code || size == 0 || stage >= kStageCount) {
        Record("CreateShader", {stage, static_cast<int64_t>(size)});
        *out = Shader::kNull;
        return Status::kInvalidArgument;
    }
    return MakeState(Kind::kShader, "CreateShader", ArgList{stage, static_cast<int64_t>(size)}, out);
}

Status TraceDeviceImpl::CreateInputLayout(const InputElementDesc* elements, uint32_t count, const void* vertex_code,
                                          size_t vertex_code_size, InputLayout* out) {
    ArgList args{count};
    for (uint32_t i = 0; elements && i < count; ++i) {
        const InputElementDesc& e = elements[i];
        uint32_t row[6] = {e.semantic_index, e.format, e.input_slot, e.aligned_byte_offset, e.input_slot_class,
                           e.instance_data_step_rate};
        args.Array(6, row);
    }
    if ((count && !elements) || count > 32) {
        Record("CreateInputLayout", std::move(args));
        *out = InputLayout::kNull;
        return Status::kInvalidArgument;
    }
    return MakeState(Kind::kInputLayout, "CreateInputLayout", std::move(args), out);
}

Status TraceDeviceImpl::CreateQuery(const QueryDesc& desc, Query* out) {
    std::lock_guard lock(mutex_);
    RecordLocked("CreateQuery", {desc.query, desc.misc_flags});
    *out = Query::kNull;
    if (desc.query > kQueryTimestampDisjoint) return Status::kUnsupported;
    if (Status status = CheckCreation(); status != Status::kOk) return status;
    TraceObject object;
    object.kind = Kind::kQuery;
    object.query_type = desc.query;
    *out = static_cast<Query>(AddLocked(std::move(object)));
    return Status::kOk;
}

Status TraceDeviceImpl::CreateSwapChain(const SwapChainDesc& desc, std::unique_ptr<SwapChain>* out) {
    Record("CreateSwapChain", {desc.width, desc.height, desc.format, desc.refresh_numerator, desc.refresh_denominator,
                               desc.buffer_count, desc.windowed, desc.flags});
    out->reset();
    if (desc.buffer_count == 0 || desc.buffer_count > 16) return Status::kInvalidArgument;
    TextureDesc texture;
    texture.width = desc.width;
    texture.height = desc.height;
    texture.format = desc.format;
    texture.bind_flags = kBindRenderTarget | kBindShaderResource;
    Resource buffer;
    if (Status status = CreateTexture(texture, nullptr, &buffer); status != Status::kOk) return status;
    *out = std::make_unique<TraceSwapChain>(this, desc, buffer);
    return Status::kOk;
}

void TraceDeviceImpl::AddRef(uint32_t object) {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(object);
    if (found != objects_.end()) ++found->second.references;
}

void TraceDeviceImpl::ReleaseLocked(uint32_t handle) {
    auto found = objects_.find(handle);
    if (found == objects_.end()) return;
    if (--found->second.references != 0) return;
    uint32_t viewed = found->second.kind != Kind::kResource ? found->second.resource : 0;
    objects_.erase(found);
    if (viewed) ReleaseLocked(viewed);
}

void TraceDeviceImpl::Release(uint32_t object) {
    std::lock_guard lock(mutex_);
    ReleaseLocked(object);
}

Status TraceDeviceImpl::CheckMultisampleQualityLevels(uint32_t format, uint32_t sample_count, uint32_t* levels) {
    Record("CheckMultisampleQualityLevels", {format, sample_count});
    *levels = 0;
    if (sample_count == 0 || sample_count > 32) return Status::kInvalidArgument;
    FormatLayout layout = GetFormatLayout(format);
    bool renderable = layout.element_bits != 0 && layout.block_width == 1;
    if (renderable && (sample_count == 1 || SupportsSampleCount(options_.supported_sample_counts, sample_count))) *levels = 1;
    return Status::kOk;
}

Caps TraceDeviceImpl::GetCaps() const {
    Caps caps;
    caps.max_samples = 1;
    for (uint32_t count = 1; count < 32; ++count)
        if (SupportsSampleCount(options_.supported_sample_counts, count)) caps.max_samples = count;
    caps.compute = options_.feature_level >= kFeatureLevel11_0;
    return caps;
}

bool TraceDeviceImpl::GetResourceDesc(Resource resource, TextureDesc* desc) const {
    std::lock_guard lock(mutex_);
    const TraceObject* object = FindLocked(HandleValue(resource), Kind::kResource);
    if (!object) return false;
    *desc = object->desc;
    return true;
}

MappedSubresource TraceDeviceImpl::SubresourceMemory(Resource resource, uint32_t subresource) const {
    std::lock_guard lock(mutex_);
    const TraceObject* object = FindLocked(HandleValue(resource), Kind::kResource);
    if (!object || subresource >= object->subresources.size()) return {};
    const Subresource& sub = object->subresources[subresource];
    return {const_cast<uint8_t*>(object->memory.data()) + sub.offset, sub.row_pitch, sub.depth_pitch};
}

uint32_t TraceDeviceImpl::CreatingThread(uint32_t object) const {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(object);
    return found == objects_.end() ? 0 : found->second.thread;
}

uint32_t TraceDeviceImpl::ReferenceCount(uint32_t object) const {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(object);
    return found == objects_.end() ? 0 : found->second.references;
}

Resource TraceDeviceImpl::ViewResource(uint32_t view) const {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(view);
    if (found == objects_.end() || found->second.kind == Kind::kResource) return Resource::kNull;
    return static_cast<Resource>(found->second.resource);
}

// ---------------------------------------------------------------- swap chain

TraceSwapChain::~TraceSwapChain() { device_->Release(buffer_); }

Status TraceSwapChain::GetBuffer(uint32_t index, Resource* buffer) {
    device_->Record("SwapChain::GetBuffer", {index});
    *buffer = Resource::kNull;
    if (index != 0) return Status::kInvalidArgument;  // only the current back buffer is reachable
    device_->AddRef(buffer_);
    *buffer = buffer_;
    return Status::kOk;
}

Status TraceSwapChain::Present(uint32_t sync_interval, uint32_t flags) {
    device_->Record("SwapChain::Present", {sync_interval, flags});
    return sync_interval > 4 ? Status::kInvalidArgument : Status::kOk;
}

Status TraceSwapChain::ResizeBuffers(uint32_t buffer_count, uint32_t width, uint32_t height, uint32_t format,
                                     uint32_t flags) {
    device_->Record("SwapChain::ResizeBuffers", {buffer_count, width, height, format, flags});
    if (buffer_count > 16) return Status::kInvalidArgument;
    // The back buffer may not be held elsewhere while it is replaced.
    if (device_->ReferenceCount(HandleValue(buffer_)) > 1) return Status::kInvalidArgument;
    SwapChainDesc next = desc_;
    if (buffer_count) next.buffer_count = buffer_count;
    if (width) next.width = width;
    if (height) next.height = height;
    if (format) next.format = format;
    next.flags = flags;
    TextureDesc texture;
    texture.width = next.width;
    texture.height = next.height;
    texture.format = next.format;
    texture.bind_flags = kBindRenderTarget | kBindShaderResource;
    Resource buffer;
    if (Status status = device_->CreateTexture(texture, nullptr, &buffer); status != Status::kOk) return status;
    device_->Release(buffer_);
    buffer_ = buffer;
    desc_ = next;
    return Status::kOk;
}

Status TraceSwapChain::SetFullscreenState(bool fullscreen) {
    device_->Record("SwapChain::SetFullscreenState", {fullscreen});
    fullscreen_ = fullscreen;
    return Status::kOk;
}

// ---------------------------------------------------------------- context

void TraceContext::IASetInputLayout(InputLayout layout) { device_->Record("IASetInputLayout", {HandleValue(layout)}); }

void TraceContext::IASetVertexBuffers(uint32_t start_slot, uint32_t count, const Resource* buffers,
                                      const uint32_t* strides, const uint32_t* offsets) {
    ArgList args{start_slot, count};
    for (uint32_t i = 0; buffers && i < count; ++i) args.Array(1, &buffers[i]);
    device_->Record("IASetVertexBuffers", std::move(args.Array(count, strides).Array(count, offsets)));
}

void TraceContext::IASetIndexBuffer(Resource buffer, uint32_t format, uint32_t offset) {
    device_->Record("IASetIndexBuffer", {HandleValue(buffer), format, offset});
}

void TraceContext::IASetPrimitiveTopology(uint32_t topology) {
    device_->Record("IASetPrimitiveTopology", {topology});
}

void TraceContext::SetShader(Stage stage, Shader shader) { device_->Record("SetShader", {stage, HandleValue(shader)}); }

void TraceContext::SetConstantBuffers(Stage stage, uint32_t start_slot, uint32_t count, const Resource* buffers) {
    device_->Record("SetConstantBuffers", std::move(ArgList{stage, start_slot, count}.Array(count, buffers)));
}

void TraceContext::SetSamplers(Stage stage, uint32_t start_slot, uint32_t count, const SamplerState* samplers) {
    device_->Record("SetSamplers", std::move(ArgList{stage, start_slot, count}.Array(count, samplers)));
}

void TraceContext::SetShaderResources(Stage stage, uint32_t start_slot, uint32_t count,
                                      const ShaderResourceView* views) {
    device_->Record("SetShaderResources", std::move(ArgList{stage, start_slot, count}.Array(count, views)));
}

void TraceContext::CSSetUnorderedAccessViews(uint32_t start_slot, uint32_t count, const UnorderedAccessView* views,
                                             const uint32_t* initial_counts) {
    device_->Record("CSSetUnorderedAccessViews",
                    std::move(ArgList{start_slot, count}.Array(count, views).Array(count, initial_counts)));
}

void TraceContext::SOSetTargets(uint32_t count, const Resource* buffers, const uint32_t* offsets) {
    device_->Record("SOSetTargets", std::move(ArgList{count}.Array(count, buffers).Array(count, offsets)));
}

void TraceContext::RSSetState(RasterizerState state) { device_->Record("RSSetState", {HandleValue(state)}); }

void TraceContext::RSSetViewports(uint32_t count, const Viewport* viewports) {
    ArgList args{count};
    for (uint32_t i = 0; viewports && i < count; ++i) {
        const Viewport& v = viewports[i];
        float row[6] = {v.top_left_x, v.top_left_y, v.width, v.height, v.min_depth, v.max_depth};
        args.Floats(6, row);
    }
    device_->Record("RSSetViewports", std::move(args));
}

void TraceContext::RSSetScissorRects(uint32_t count, const Rect* rects) {
    ArgList args{count};
    for (uint32_t i = 0; rects && i < count; ++i) {
        int32_t row[4] = {rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
        args.Array(4, row);
    }
    device_->Record("RSSetScissorRects", std::move(args));
}

void TraceContext::OMSetRenderTargets(uint32_t count, const RenderTargetView* views, DepthStencilView depth) {
    device_->Record("OMSetRenderTargets", std::move(ArgList{count}.Array(count, views).Array(1, &depth)));
}

void TraceContext::OMSetRenderTargetsAndUnorderedAccessViews(uint32_t count, const RenderTargetView* views,
                                                             DepthStencilView depth, uint32_t first_view,
                                                             uint32_t view_count, const UnorderedAccessView* unordered,
                                                             const uint32_t* initial_counts) {
    device_->Record("OMSetRenderTargetsAndUnorderedAccessViews",
                    std::move(ArgList{count}
                                  .Array(count, views)
                                  .Array(1, &depth)
                                  .Array(1, &first_view)
                                  .Array(1, &view_count)
                                  .Array(view_count, unordered)
                                  .Array(view_count, initial_counts)));
}

void TraceContext::OMSetBlendState(BlendState state, const float* blend_factor, uint32_t sample_mask) {
    static const float kOnes[4] = {1, 1, 1, 1};
    device_->Record("OMSetBlendState", std::move(ArgList{HandleValue(state)}
                                                     .Floats(4, blend_factor ? blend_factor : kOnes)
                                                     .Array(1, &sample_mask)));
}

void TraceContext::OMSetDepthStencilState(DepthStencilState state, uint32_t stencil_ref) {
    device_->Record("OMSetDepthStencilState", {HandleValue(state), stencil_ref});
}

void TraceContext::Draw(uint32_t vertex_count, uint32_t start_vertex) {
    device_->Record("Draw", {vertex_count, start_vertex});
}

void TraceContext::DrawIndexed(uint32_t index_count, uint32_t start_index, int32_t base_vertex) {
    device_->Record("DrawIndexed", {index_count, start_index, base_vertex});
}

void TraceContext::DrawInstanced(uint32_t vertex_count, uint32_t instance_count, uint32_t start_vertex,
                                 uint32_t start_instance) {
    device_->Record("DrawInstanced", {vertex_count, instance_count, start_vertex, start_instance});
}

void TraceContext::DrawIndexedInstanced(uint32_t index_count, uint32_t instance_count, uint32_t start_index,
                                        int32_t base_vertex, uint32_t start_instance) {
    device_->Record("DrawIndexedInstanced", {index_count, instance_count, start_index, base_vertex, start_instance});
}

void TraceContext::DrawInstancedIndirect(Resource args, uint32_t offset) {
    device_->Record("DrawInstancedIndirect", {HandleValue(args), offset});
}

void TraceContext::DrawIndexedInstancedIndirect(Resource args, uint32_t offset) {
    device_->Record("DrawIndexedInstancedIndirect", {HandleValue(args), offset});
}

void TraceContext::DrawAuto() { device_->Record("DrawAuto", {}); }

void TraceContext::Dispatch(uint32_t x, uint32_t y, uint32_t z) { device_->Record("Dispatch", {x, y, z}); }

void TraceContext::DispatchIndirect(Resource args, uint32_t offset) {
    device_->Record("DispatchIndirect", {HandleValue(args), offset});
}

Status TraceContext::Map(Resource resource, uint32_t subresource, MapType type, uint32_t flags,
                         MappedSubresource* mapped) {
    std::lock_guard lock(device_->Mutex());
    device_->RecordLocked("Map", {HandleValue(resource), subresource, type, flags});
    *mapped = {};
    TraceObject* object = device_->FindLocked(HandleValue(resource), Kind::kResource);
    if (!object || subresource >= object->subresources.size()) return Status::kInvalidArgument;
    uint32_t access = object->desc.cpu_access_flags;
    bool reads = type == kMapRead || type == kMapReadWrite;
    bool writes = type != kMapRead;
    if (type < kMapRead || type > kMapWriteNoOverwrite) return Status::kInvalidArgument;
    if ((reads && !(access & kCpuAccessRead)) || (writes && !(access & kCpuAccessWrite)))
        return Status::kInvalidArgument;
    if ((type == kMapWriteDiscard || type == kMapWriteNoOverwrite) && object->desc.usage != kUsageDynamic)
        return Status::kInvalidArgument;
    const Subresource& sub = object->subresources[subresource];
    *mapped = {object->memory.data() + sub.offset, sub.row_pitch, sub.depth_pitch};
    return Status::kOk;
}

void TraceContext::Unmap(Resource resource, uint32_t subresource) {
    device_->Record("Unmap", {HandleValue(resource), subresource});
}

void TraceContext::UpdateSubresource(Resource resource, uint32_t subresource, const Box* box, const void* data,
                                     uint32_t row_pitch, uint32_t depth_pitch) {
    std::lock_guard lock(device_->Mutex());
    ArgList args{HandleValue(resource), subresource, box != nullptr};
    if (box) {
        uint32_t row[6] = {box->left, box->top, box->front, box->right, box->bottom, box->back};
        args.Array(6, row);
    }
    device_->RecordLocked("UpdateSubresource", std::move(args.Array(1, &row_pitch).Array(1, &depth_pitch)));
    TraceObject* object = device_->FindLocked(HandleValue(resource), Kind::kResource);
    if (!object || !data || subresource >= object->subresources.size()) return;
    if (object->desc.usage != kUsageDefault || object->desc.sample_count > 1) return;
    const Subresource& sub = object->subresources[subresource];
    ElementBox target;
    if (!ToElements(*object, sub, box ? *box : WholeBox(sub), &target)) return;
    uint32_t row_bytes = target.width * ElementBytes(*object);
    uint32_t source_row_pitch = row_pitch ? row_pitch : row_bytes;
    uint32_t source_depth_pitch = depth_pitch ? depth_pitch : source_row_pitch * target.height;
    CopyRows(ElementAddress(*object, sub, target.x, target.y, target.z), sub.row_pitch, sub.depth_pitch,
             static_cast<const uint8_t*>(data), source_row_pitch, source_depth_pitch, row_bytes, target.height,
             target.depth);
}

void TraceContext::CopySubresourceRegion(Resource dest, uint32_t dest_subresource, uint32_t x, uint32_t y, uint32_t z,
                                         Resource source, uint32_t source_subresource, const Box* box) {
    std::lock_guard lock(device_->Mutex());
    ArgList args{HandleValue(dest), dest_subresource, x, y, z, HandleValue(source), source_subresource,
                 box != nullptr};
    if (box) {
        uint32_t row[6] = {box->left, box->top, box->front, box->right, box->bottom, box->back};
        args.Array(6, row);
    }
    device_->RecordLocked("CopySubresourceRegion", std::move(args));
    TraceObject* to = device_->FindLocked(HandleValue(dest), Kind::kResource);
    TraceObject* from = device_->FindLocked(HandleValue(source), Kind::kResource);
    if (!to || !from || to == from) return;
    if (dest_subresource >= to->subresources.size() || source_subresource >= from->subresources.size()) return;
    if (ElementBytes(*to) != ElementBytes(*from) || to->desc.usage == kUsageImmutable) return;
    const Subresource& to_sub = to->subresources[dest_subresource];
    const Subresource& from_sub = from->subresources[source_subresource];
    ElementBox read;
    if (!ToElements(*from, from_sub, box ? *box : WholeBox(from_sub), &read)) return;
    FormatLayout layout = LayoutOf(*to);
    Box write_box{x, y, z, x + read.width * layout.block_width, y + read.height * layout.block_height,
                  z + read.depth};
    ElementBox write;
    if (!ToElements(*to, to_sub, write_box, &write)) return;
    CopyRows(ElementAddress(*to, to_sub, write.x, write.y, write.z), to_sub.row_pitch, to_sub.depth_pitch,
             ElementAddress(*from, from_sub, read.x, read.y, read.z), from_sub.row_pitch, from_sub.depth_pitch,
             read.width * ElementBytes(*from), read.height, read.depth);
}

void TraceContext::CopyResource(Resource dest, Resource source) {
    std::lock_guard lock(device_->Mutex());
    device_->RecordLocked("CopyResource", {HandleValue(dest), HandleValue(source)});
    TraceObject* to = device_->FindLocked(HandleValue(dest), Kind::kResource);
    TraceObject* from = device_->FindLocked(HandleValue(source), Kind::kResource);
    if (!to || !from || to == from || to->memory.size() != from->memory.size()) return;
    if (to->desc.usage == kUsageImmutable) return;
    to->memory = from->memory;
}

void TraceContext::ResolveSubresource(Resource dest, uint32_t dest_subresource, Resource source,
                                      uint32_t source_subresource, uint32_t format) {
    std::lock_guard lock(device_->Mutex());
    device_->RecordLocked("ResolveSubresource",
                          {HandleValue(dest), dest_subresource, HandleValue(source), source_subresource, format});
    // Samples are kept as one value each, so resolving is a copy.
    TraceObject* to = device_->FindLocked(HandleValue(dest), Kind::kResource);
    TraceObject* from = device_->FindLocked(HandleValue(source), Kind::kResource);
    if (!to || !from || to == from) return;
    if (dest_subresource >= to->subresources.size() || source_subresource >= from->subresources.size()) return;
    const Subresource& to_sub = to->subresources[dest_subresource];
    const Subresource& from_sub = from->subresources[source_subresource];
    if (to_sub.depth_pitch != from_sub.depth_pitch || to_sub.depth != from_sub.depth) return;
    std::memcpy(to->memory.data() + to_sub.offset, from->memory.data() + from_sub.offset,
                size_t(to_sub.depth_pitch) * to_sub.depth);
}

namespace {

// Formats whose mips the trace device averages: every channel an 8-bit
// linear value.
bool AveragesBytes(uint32_t format) {
    switch (format) {
        case 27: case 28: case 49: case 61: case 65: case 87: case 88: case 90: case 92: return true;
        default: return false;
    }
}

// One level from the level above it: each texel the rounded mean of the (up
// to) four texels it covers.
void AverageLevel(TraceObject& resource, const Subresource& above, const Subresource& level) {
    uint32_t bytes = ElementBytes(resource);
    for (uint32_t y = 0; y < level.height; ++y) {
        for (uint32_t x = 0; x < level.width; ++x) {
            uint32_t x0 = std::min(2 * x, above.width - 1), x1 = std::min(2 * x + 1, above.width - 1);
            uint32_t y0 = std::min(2 * y, above.height - 1), y1 = std::min(2 * y + 1, above.height - 1);
            uint8_t* out = ElementAddress(resource, level, x, y, 0);
            for (uint32_t channel = 0; channel < bytes; ++channel) {
                uint32_t sum = ElementAddress(resource, above, x0, y0, 0)[channel] +
                               ElementAddress(resource, above, x1, y0, 0)[channel] +
                               ElementAddress(resource, above, x0, y1, 0)[channel] +
                               ElementAddress(resource, above, x1, y1, 0)[channel];
                out[channel] = uint8_t((sum + 2) / 4);
            }
        }
    }
}

}  // namespace

void TraceContext::GenerateMips(ShaderResourceView view) {
    std::lock_guard lock(device_->Mutex());
    device_->RecordLocked("GenerateMips", {HandleValue(view)});
    TraceObject* source = device_->FindLocked(HandleValue(view), Kind::kShaderResourceView);
    TraceObject* resource = source ? device_->FindLocked(source->resource, Kind::kResource) : nullptr;
    if (!resource || !(resource->desc.misc_flags & kMiscGenerateMips)) return;
    if (resource->desc.dimension != kDimensionTexture2D || !AveragesBytes(resource->desc.format)) return;
    uint32_t mips = resource->desc.mip_levels;
    for (uint32_t slice = 0; slice < resource->desc.array_size; ++slice)
        for (uint32_t mip = 1; mip < mips; ++mip)
            AverageLevel(*resource, resource->subresources[slice * mips + mip - 1],
                         resource->subresources[slice * mips + mip]);
}

void TraceContext::ClearRenderTargetView(RenderTargetView view, const float color[4]) {
    std::lock_guard lock(device_->Mutex());
    device_->RecordLocked("ClearRenderTargetView", std::move(ArgList{HandleValue(view)}.Floats(4, color)));
    TraceObject* target = device_->FindLocked(HandleValue(view), Kind::kRenderTargetView);
    TraceObject* resource = target ? device_->FindLocked(target->resource, Kind::kResource) : nullptr;
    if (!resource || !color) return;
    uint8_t texel[16];
    uint32_t bytes = EncodeColor(target->view_format, color, texel);
    if (bytes == 0 || bytes != ElementBytes(*resource)) return;
    for (uint32_t index : ViewSubresources(*target, *resource)) FillSubresource(*resource, index, texel, bytes);
}

void TraceContext::ClearDepthStencilView(DepthStencilView view, uint32_t flags, float depth, uint8_t stencil) {
    std::lock_guard lock(device_->Mutex());
    device_->RecordLocked("ClearDepthStencilView", {HandleValue(view), flags, Bits(depth), stencil});
    TraceObject* target = device_->FindLocked(HandleValue(view), Kind::kDepthStencilView);
    TraceObject* resource = target ? device_->FindLocked(target->resource, Kind::kResource) : nullptr;
    if (!resource) return;
    for (uint32_t index : ViewSubresources(*target, *resource)) {
        const Subresource& sub = resource->subresources[index];
        uint8_t* base = resource->memory.data() + sub.offset;
        size_t texels = size_t(sub.width) * sub.height;
        for (size_t i = 0; i < texels; ++i) {
            switch (target->view_format) {
                case 40:
                    if (flags & kClearDepth) std::memcpy(base + i * 4, &depth, 4);
                    break;
                case 45: {
                    uint32_t word;
                    std::memcpy(&word, base + i * 4, 4);
                    if (flags & kClearDepth) word = (word & 0xFF000000u) | uint32_t(std::clamp(double(depth), 0.0, 1.0) * 16777215.0 + 0.5);
                    if (flags & kClearStencil) word = (word & 0x00FFFFFFu) | uint32_t(stencil) << 24;
                    std::memcpy(base + i * 4, &word, 4);
                    break;
                }
                case 55:
                    if (flags & kClearDepth) {
                        uint16_t value = uint16_t(std::clamp(double(depth), 0.0, 1.0) * 65535.0 + 0.5);
                        std::memcpy(base + i * 2, &value, 2);
                    }
                    break;
                case 20:
                    if (flags & kClearDepth) std::memcpy(base + i * 8, &depth, 4);
                    if (flags & kClearStencil) base[i * 8 + 4] = stencil;
                    break;
                default: return;
            }
        }
    }
}

void TraceContext::ClearUnorderedAccessViewUint(UnorderedAccessView view, const uint32_t values[4]) {
    device_->Record("ClearUnorderedAccessViewUint", std::move(ArgList{HandleValue(view)}.Array(4, values)));
}

void TraceContext::ClearUnorderedAccessViewFloat(UnorderedAccessView view, const float values[4]) {
    device_->Record("ClearUnorderedAccessViewFloat", std::move(ArgList{HandleValue(view)}.Floats(4, values)));
}

void TraceContext::ClearState() { device_->Record("ClearState", {}); }

void TraceContext::Flush() { device_->Record("Flush", {}); }

void TraceContext::Begin(Query query) {
    std::lock_guard lock(device_->Mutex());
    device_->RecordLocked("Begin", {HandleValue(query)});
    if (TraceObject* object = device_->FindLocked(HandleValue(query), Kind::kQuery)) object->query_ended = false;
}

void TraceContext::End(Query query) {
    std::lock_guard lock(device_->Mutex());
    device_->RecordLocked("End", {HandleValue(query)});
    if (TraceObject* object = device_->FindLocked(HandleValue(query), Kind::kQuery)) {
        object->query_ended = true;
        object->query_value = device_->NextTick();
    }
}

Status TraceContext::GetData(Query query, void* data, uint32_t size, uint32_t flags) {
    std::lock_guard lock(device_->Mutex());
    device_->RecordLocked("GetData", {HandleValue(query), size, flags});
    TraceObject* object = device_->FindLocked(HandleValue(query), Kind::kQuery);
    if (!object) return Status::kInvalidArgument;
    if (!object->query_ended) return Status::kNotReady;
    if (!data) return Status::kOk;
    switch (object->query_type) {
        case kQueryEvent: {
            if (size != 4) return Status::kInvalidArgument;
            uint32_t done = 1;
            std::memcpy(data, &done, 4);
            return Status::kOk;
        }
        case kQueryTimestampDisjoint: {
            if (size != sizeof(TimestampDisjointData)) return Status::kInvalidArgument;
            TimestampDisjointData result{1000000000ull, 0};
            std::memcpy(data, &result, sizeof result);
            return Status::kOk;
        }
        default: {
            if (size != 8) return Status::kInvalidArgument;
            uint64_t value = object->query_type == kQueryTimestamp ? object->query_value : 0;
            std::memcpy(data, &value, 8);
            return Status::kOk;
        }
    }
}

}  // namespace

std::unique_ptr<TraceDevice> CreateTraceDevice(const DeviceOptions& options) {
    return std::make_unique<TraceDeviceImpl>(options);
}

}  // namespace plat::rhi
