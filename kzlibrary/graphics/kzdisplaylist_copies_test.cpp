#include "kzlibrary/graphics/kzdisplaylist_copies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kztexture.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace rhi = plat::rhi;

namespace {

TEST(MemoryCopy2D, CopiesTheShorterRowsBetweenPitches) {
    const uint8_t source[] = {1, 2, 3, 9, 4, 5, 6, 9};  // 2 rows of 3 bytes, pitch 4
    uint8_t destination[10];
    std::memset(destination, 0xEE, sizeof destination);
    KZMemory_Copy2D(destination, 5, 10, source, 4, 8, 2, 1);
    const uint8_t expected[] = {1, 2, 3, 9, 0xEE, 4, 5, 6, 9, 0xEE};
    EXPECT_EQ(std::memcmp(destination, expected, sizeof expected), 0);

    uint8_t whole[8] = {};
    KZMemory_Copy2D(whole, 4, 8, source, 4, 8, 2, 1);
    EXPECT_EQ(std::memcmp(whole, source, sizeof whole), 0);
}

TEST(LevelExtent, BlockFormatsCountBlocks) {
    EXPECT_EQ(KZTexture_GetLevelExtent(71, 5, 0), 2u);   // BC1, 5 texels: 2 blocks
    EXPECT_EQ(KZTexture_GetLevelExtent(71, 5, 1), 1u);
    EXPECT_EQ(KZTexture_GetLevelExtent(28, 256, 3), 32u);
    EXPECT_EQ(KZTexture_GetLevelExtent(28, 1, 5), 1u);
    EXPECT_EQ(KZTexture_GetLevelExtent(28, 256, 40), 1u) << "a shift past the width stays defined";
}

TEST(Compression, TechniqueFollowsTheDestinationFormat) {
    EXPECT_STREQ(KZTexture_GetCompressionTechnique(71, true), "BC1_HQ");
    EXPECT_STREQ(KZTexture_GetCompressionTechnique(71, false), "BC1");
    EXPECT_STREQ(KZTexture_GetCompressionTechnique(77, true), "BC3_HQ");
    EXPECT_STREQ(KZTexture_GetCompressionTechnique(80, true), "BC4");
    EXPECT_STREQ(KZTexture_GetCompressionTechnique(83, false), "BC5");
    EXPECT_EQ(KZTexture_GetCompressionTechnique(2, true), nullptr);
}

// A copy of level 0 of slice 0, no boxes.
KZCOPY_DESCRIPTOR Whole(KZTEXTURE* source, KZTEXTURE* destination) {
    KZCOPY_DESCRIPTOR copy{};
    copy.source = source;
    copy.destination = destination;
    return copy;
}

class CopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &device_), rhi::Status::kOk);
        trace_ = rhi::AsTraceDevice(device_.get());
        KZGraphics_SetDevice(device_.get());
        list_ = KZDisplayListPool_Acquire(1, 0.0f);
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override {
        if (list_) KZDisplayListPool_Submit(list_, 0);
        for (KZTEXTURE& texture : textures_) texture.Destroy();
        KZGraphics_SetDevice(nullptr);
    }
    KZTEXTURE* Make(uint32_t format, uint32_t width, uint32_t height, uint32_t mips, int32_t samples = 1) {
        KZTEXTURE* texture = &textures_[used_++];
        KZTEXTURE_PARAMETERS parameters;
        parameters.sample_count = samples;
        parameters.keep_cpu_copy = 0;
        parameters.create_targets_lazily = 0;
        EXPECT_EQ(KZTexture_Create(texture, format, width, height, 1, 1, mips, nullptr, 2,
                                   KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED, &parameters, 0x1234, 0, __LINE__),
                  1);
        return texture;
    }
    std::vector<kztest::RecordedCommand> Commands(uint8_t opcode) {
        std::vector<kztest::RecordedCommand> found;
        for (const kztest::RecordedCommand& c : kztest::ReadCommands(list_))
            if (c.opcode == opcode) found.push_back(c);
        return found;
    }

    kztest::ScopedPool pool_;
    // Textures wait for the lists that used them: something must run those.
    kztest::FakeRenderThread render_thread_;
    std::unique_ptr<rhi::Device> device_;
    rhi::TraceDevice* trace_ = nullptr;
    KZDISPLAYLIST* list_ = nullptr;
    KZTEXTURE textures_[4];
    int used_ = 0;
};

TEST_F(CopyTest, ADescriptorOnTheStackIsCopiedIntoTheList) {
    KZTEXTURE* source = Make(28, 16, 16, 1);
    KZTEXTURE* destination = Make(28, 16, 16, 1);
    KZCOPY_DESCRIPTOR copy = Whole(source, destination);
    list_->CopyRegion(&copy);
    const auto copies = Commands(KZDL_OP_COPY_REGION);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].size, 16);
    const auto* recorded = KZDisplayList_GetPointer<const KZCOPY_DESCRIPTOR>(copies[0].bytes, 8);
    EXPECT_NE(recorded, &copy);
    EXPECT_GE(reinterpret_cast<const uint8_t*>(recorded), list_->top);
    EXPECT_LT(reinterpret_cast<const uint8_t*>(recorded), list_->buffer_end);
    EXPECT_EQ(std::memcmp(recorded, &copy, sizeof copy), 0);
    EXPECT_EQ(source->GetLastUseFence(), list_->stamp);
    EXPECT_EQ(destination->GetLastUseFence(), list_->stamp);
}

TEST_F(CopyTest, WholeLevelsCopyWithoutABoxAndPartsWithOne) {
    KZTEXTURE* source = Make(28, 16, 16, 1);
    KZTEXTURE* destination = Make(28, 32, 32, 1);
    KZCOPY_DESCRIPTOR copy = Whole(source, destination);
    KZDisplayList_ExecCopyRegion(&copy);
    copy.source_box = {2, 4, 0, 8, 6, 1};
    copy.source_box_given = 1;
    copy.destination_box = {10, 12, 0, 8, 6, 1};
    copy.destination_box_given = 1;
    KZDisplayList_ExecCopyRegion(&copy);
    const auto calls = trace_->CallsNamed("CopySubresourceRegion");
    ASSERT_EQ(calls.size(), 2u);
    // dest, dest sub, x, y, z, source, source sub, box given [, box]
    EXPECT_EQ(calls[0].args[2], 0);
    EXPECT_EQ(calls[0].args[7], 0) << "the whole source level needs no box";
    EXPECT_EQ(calls[1].args[2], 10);
    EXPECT_EQ(calls[1].args[3], 12);
    ASSERT_EQ(calls[1].args.size(), 14u);
    EXPECT_EQ(std::vector<int64_t>(calls[1].args.begin() + 8, calls[1].args.end()),
              (std::vector<int64_t>{2, 4, 0, 10, 10, 1}));
}

TEST_F(CopyTest, AMultisampledSourceIsResolved) {
    KZTEXTURE* source = Make(28, 16, 16, 1, 4);
    KZTEXTURE* destination = Make(28, 16, 16, 1);
    KZCOPY_DESCRIPTOR copy = Whole(source, destination);
    list_->CopyRegion(&copy);
    ASSERT_EQ(Commands(KZDL_OP_COPY_REGION).size(), 1u) << "a whole-level resolve";
    KZDisplayList_ExecCopyRegion(&copy);
    EXPECT_EQ(trace_->CallsNamed("ResolveSubresource").size(), 1u);
    EXPECT_TRUE(trace_->CallsNamed("CopySubresourceRegion").empty());

    // A partial resolve needs the resolve effect, which is not there: nothing.
    copy.source_box = {0, 0, 0, 8, 8, 1};
    copy.source_box_given = 1;
    list_->CopyRegion(&copy);
    EXPECT_EQ(Commands(KZDL_OP_COPY_REGION).size(), 1u);
}

TEST_F(CopyTest, CopyOfATargetSlotClipsToBothSizes) {
    KZTEXTURE* target = Make(28, 64, 32, 1);
    KZTEXTURE* destination = Make(28, 16, 16, 1);
    list_->SetSingleTexture(target, nullptr, 0, 0, 0);
    list_->SetRenderTarget(0, destination, 0, 0, nullptr, nullptr);
    const auto copies = Commands(KZDL_OP_COPY_REGION);
    ASSERT_EQ(copies.size(), 1u);
    const auto* d = KZDisplayList_GetPointer<const KZCOPY_DESCRIPTOR>(copies[0].bytes, 8);
    EXPECT_EQ(d->source, target);
    EXPECT_EQ(d->destination, destination);
    EXPECT_EQ(d->source_box.width, 16u);
    EXPECT_EQ(d->source_box.height, 16u);
    EXPECT_EQ(d->destination_box.width, 16u);
    EXPECT_EQ(d->destination_box.depth, 1u);
    EXPECT_TRUE(d->source_box_given && d->destination_box_given);
}

TEST_F(CopyTest, MipChainsAreBuiltOnlyForTexturesWithLevels) {
    KZTEXTURE* single = Make(28, 256, 256, 1);
    const size_t before = Commands(KZDL_OP_CALL).size();
    KZDisplayList_BuildMipChain(list_, single, nullptr, 0, -1, 0, -1);
    EXPECT_EQ(Commands(KZDL_OP_CALL).size(), before);
    KZTEXTURE* chain = Make(28, 256, 256, 9);
    KZDisplayList_BuildMipChain(list_, chain, nullptr, 0, -1, 0, -1);
    ASSERT_EQ(Commands(KZDL_OP_CALL).size(), before + 1);
    kztest::RunCalls(list_);
    EXPECT_EQ(trace_->CallsNamed("GenerateMips").size(), 1u);
}

TEST_F(CopyTest, CompressionIntoAPlainFormatCopiesInstead) {
    KZTEXTURE* source = Make(2, 16, 16, 1);
    KZTEXTURE* destination = Make(2, 16, 16, 1);
    EXPECT_FALSE(KZDisplayList_CompressTexture(list_, destination, source, nullptr, true, 0, -1, 0, -1));
    EXPECT_EQ(Commands(KZDL_OP_COPY_REGION).size(), 1u);
    EXPECT_FALSE(KZDisplayList_CompressTexture(list_, destination, source, nullptr, true, 1, 0, 0, -1))
        << "an empty range";
    EXPECT_EQ(Commands(KZDL_OP_COPY_REGION).size(), 1u);
}

}  // namespace
