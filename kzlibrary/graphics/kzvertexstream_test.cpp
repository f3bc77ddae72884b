#include "kzlibrary/graphics/kzvertexstream.h"

#include <gtest/gtest.h>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/heap/kzheap.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

#include <cstring>
#include <memory>

namespace {

TEST(VertexDeclaration, OffsetsFollowAlignmentAndTheStrideCoversTheLargest) {
    uint8_t elements[4][KZVERTEXELEMENT_SIZE];
    KZVertexElement_Init(elements[0], KZStringCrcConst("POSITION0"), 1, 0, 3, 32);  // 12 bytes
    KZVertexElement_Init(elements[1], KZStringCrcConst("COLOR0"), 1, 0, 4, 8);      // 4 bytes
    KZVertexElement_Init(elements[2], KZStringCrcConst("TEXCOORD0"), 1, 0, 2, 32);  // 8 bytes
    KZVertexElement_Init(elements[3], KZStringCrcConst("TEXCOORD1"), 2, 1, 1, 16);  // second stream
    KZVERTEXDECLARATION declaration;
    KZVertexDeclaration_Init(&declaration, &elements[0][0], 4, 1);
    EXPECT_EQ(KZVertexElement_GetOffset(elements[0]), 0u);
    EXPECT_EQ(KZVertexElement_GetOffset(elements[1]), 12u);
    EXPECT_EQ(KZVertexElement_GetOffset(elements[2]), 16u);
    EXPECT_EQ(KZVertexElement_GetOffset(elements[3]), 0u);
    EXPECT_EQ(declaration.stride, 24u);
    EXPECT_EQ(declaration.stream_count, 2u);
    EXPECT_EQ(KZVertexElement_GetAlignment(elements[1]), 1u);
    EXPECT_EQ(KZVertexElement_GetAlignment(elements[3]), 2u);
}

TEST(VertexDeclaration, TheHashCoversKindOneElementsAndTheirCount) {
    uint8_t elements[2][KZVERTEXELEMENT_SIZE];
    KZVertexElement_Init(elements[0], KZStringCrcConst("POSITION0"), 1, 0, 3, 32);
    KZVertexElement_Init(elements[1], KZStringCrcConst("NORMAL0"), 2, 0, 3, 32);
    KZVERTEXDECLARATION declaration;
    KZVertexDeclaration_Init(&declaration, &elements[0][0], 2, 1);
    const uint32_t one = 1;
    const uint32_t expected = KZCrc32_Continue(KZCrc32_Continue(0, elements[0], 16), &one, 4);
    EXPECT_EQ(declaration.hash, expected);
    KZVertexElement_Init(elements[1], KZStringCrcConst("NORMAL0"), 1, 0, 3, 32);
    EXPECT_NE(KZVertexDeclaration_Hash(&declaration), expected);
}

TEST(VertexStreamSet, PerInstanceStreamsAreSizedByTheInstanceCount) {
    uint8_t elements[2][KZVERTEXELEMENT_SIZE];
    KZVertexElement_Init(elements[0], KZStringCrcConst("POSITION0"), 1, 0, 3, 32);
    KZVertexElement_Init(elements[1], KZStringCrcConst("TEXCOORD4"), 1, 1, 4, 32);
    KZVERTEXDECLARATION declaration;
    KZVertexDeclaration_Init(&declaration, &elements[0][0], 2, 1);
    KZVERTEXSTREAMSET set;
    ASSERT_TRUE(KZVertexStreamSet_Init(&set, &declaration, nullptr));
    ASSERT_EQ(set.stream_count, 2u);
    EXPECT_EQ(set.streams[0].stride, 12u);
    EXPECT_EQ(set.streams[1].stride, 16u);
    EXPECT_TRUE(set.streams[0].flags & KZVERTEXSTREAM_OWNS_MEMORY);
    set.streams[1].flags |= KZVERTEXSTREAM_PER_INSTANCE;
    ASSERT_TRUE(KZVertexStreamSet_Allocate(&set, 100, 3, nullptr, nullptr));
    EXPECT_EQ(set.streams[0].size, 1200u);
    EXPECT_EQ(set.streams[1].size, 48u);
    ASSERT_NE(set.streams[1].data, nullptr);
    EXPECT_EQ(set.streams[1].data[47], 0);  // zero-filled
    KZVertexStreamSet_Release(&set);
    EXPECT_EQ(set.streams, nullptr);
}

}  // namespace

namespace {

namespace rhi = plat::rhi;

class VertexBuffers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &device), rhi::Status::kOk);
        trace = rhi::AsTraceDevice(device.get());
        KZGraphics_SetDevice(device.get());
    }
    void TearDown() override { KZGraphics_SetDevice(nullptr); }
    std::unique_ptr<rhi::Device> device;
    rhi::TraceDevice* trace = nullptr;
};

TEST_F(VertexBuffers, StreamsThatStillChangeWaitForTheirFirstDraw) {
    uint8_t memory[48] = {1, 2, 3};
    KZVERTEXSTREAM changing{KZVERTEXSTREAM_CHANGED, 0, 12, 48, memory, nullptr};
    KZVertexStream_CreateBuffer(&changing, 0);
    EXPECT_EQ(changing.device_buffer, nullptr);
    EXPECT_TRUE(changing.flags & KZVERTEXSTREAM_DEFERRED);
    KZVertexStream_CreateBuffer(&changing, 1);
    ASSERT_NE(changing.device_buffer, nullptr);
    EXPECT_FALSE(changing.flags & (KZVERTEXSTREAM_DEFERRED | KZVERTEXSTREAM_CHANGED));
    const uint32_t live = trace->LiveObjectCount();
    KZDevice_ReleaseBuffer(&changing);
    EXPECT_EQ(changing.device_buffer, nullptr);
    EXPECT_EQ(trace->LiveObjectCount(), live - 1);

    KZVERTEXSTREAM disabled{KZVERTEXSTREAM_DISABLED | KZVERTEXSTREAM_OWNS_MEMORY, 0, 12, 48, memory, nullptr};
    KZVertexStream_CreateBuffer(&disabled, 1);
    EXPECT_EQ(disabled.device_buffer, nullptr);
}

TEST_F(VertexBuffers, StaticImmutableStreamsGiveUpTheirMemory) {
    auto* memory = static_cast<uint8_t*>(KZ_ALLOCATE(64));
    std::memset(memory, 7, 64);
    KZVERTEXSTREAM stream{KZVERTEXSTREAM_STATIC | KZVERTEXSTREAM_IMMUTABLE | KZVERTEXSTREAM_OWNS_MEMORY, 0, 16, 64,
                          memory, nullptr};
    KZVertexStream_CreateBuffer(&stream, 0);
    ASSERT_NE(stream.device_buffer, nullptr);
    EXPECT_EQ(stream.data, nullptr);
    const rhi::Resource buffer{static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stream.device_buffer))};
    const rhi::MappedSubresource bytes = trace->SubresourceMemory(buffer, 0);
    ASSERT_NE(bytes.data, nullptr);
    EXPECT_EQ(static_cast<const uint8_t*>(bytes.data)[63], 7);
    KZDevice_ReleaseBuffer(&stream);
}

TEST_F(VertexBuffers, IndexBuffersAreImmutableAndSizedByTheirIndexWidth) {
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    KZINDEXBUFFER index_buffer;
    KZIndexBuffer_Init(&index_buffer, 16, 6, indices);
    ASSERT_NE(index_buffer.device_buffer, nullptr);
    rhi::TextureDesc desc;
    ASSERT_TRUE(device->GetResourceDesc(
        rhi::Resource{static_cast<uint32_t>(reinterpret_cast<uintptr_t>(index_buffer.device_buffer))}, &desc));
    EXPECT_EQ(desc.width, 12u);
    KZDevice_ReleaseBuffer(&index_buffer);

    KZIndexBuffer_Init(&index_buffer, 16, 6, nullptr);  // nothing to upload
    EXPECT_EQ(index_buffer.device_buffer, nullptr);
}

}  // namespace
