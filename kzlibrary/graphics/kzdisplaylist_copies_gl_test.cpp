// Copies that go through the built-in effects, recorded into a display list,
// executed on the OpenGL device (headless, software) and read back.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzbuiltineffects.h"
#include "kzlibrary/graphics/kzdevicestate.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_copies.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kzdisplaylistexec.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/texture/kzblockcompress.h"
#include "platform/rhi/plat_rhi_gl_test_fixture.h"

namespace rhi = plat::rhi;

namespace {

using Rgba = std::array<uint8_t, 4>;
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr uint32_t kRedWord = 0xFF0000FFu, kGreenWord = 0xFF00FF00u;  // as the clear takes them

class CopiesOnGl : public rhi::GlDeviceTest {
protected:
    void SetUp() override {
        // Rasterising on the test's own thread: the process ends with no
        // driver threads for the leak checker to stop.
        setenv("LP_NUM_THREADS", "0", 0);
        GlDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        KZGraphics_SetDevice(device_.get());
        // The engine's link without the module's shared constant buffers:
        // the effects here read none of them.
        link_ = KZDisplayList_EngineTextureLink;
        link_.note_use = nullptr;
        link_.constant_buffer = [](KZTEXTURE*, const void*, int32_t, uint32_t* byte_size, int* upload) -> void* {
            *byte_size = 0;
            *upload = 0;
            return nullptr;
        };
        KZDisplayList_SetTextureLink(&link_);
        KZDeviceState_Clear();
        KZDisplayList_GetExecState()->stored_pass_mask = 0xFFFFFFFFu;
        DrawPrim_Init();
        KZBuiltinEffects_InitAll();
        KZEffect_CreateDeviceObjects();
        display_ = KZScreen_GetDisplay();
        saved_level_ = display_->feature_level;
        display_->feature_level = 0xb000;  // the compute effects' passes need 11.0
    }
    void TearDown() override {
        if (display_) display_->feature_level = saved_level_;
        for (KZTEXTURE* texture : made_) texture->Destroy();
        KZDisplayList_SetTextureLink(nullptr);
        KZGraphics_SetDevice(nullptr);
        GlDeviceTest::TearDown();
    }

    KZTEXTURE* Make(uint32_t format, uint32_t size, uint32_t mips, int32_t samples = 1, const void* data = nullptr,
                    bool writable = false, uint32_t slices = 1) {
        KZTEXTURE* texture = &textures_[made_.size()];
        KZTEXTURE_PARAMETERS parameters;
        parameters.sample_count = samples;
        parameters.ask_unordered_access = writable ? 1 : 0;
        EXPECT_EQ(KZTexture_Create(texture, format, size, size, 1, slices, mips, data, 5,
                                   KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED, &parameters, 0x4321, 0, __LINE__),
                  1);
        made_.push_back(texture);
        return texture;
    }
    // Records with the test thread as the render thread, then runs the list here.
    template <class Record>
    void Run(Record record) {
        kztest::ScopedPool scoped(1, 1, 512 * 1024);
        KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
        ASSERT_NE(list, nullptr);
        record(list);
        KZDisplayListPool_Submit(list, 0);
        KZDISPLAYLIST* taken = KZDisplayListPool_TakeNext();
        ASSERT_EQ(taken, list);
        KZEvent_Wait(&taken->jobs_done_event, KZ_WAIT_FOREVER);
        KZDisplayList_ExecuteList(taken);
        taken->MarkExecuted();
        KZDisplayListPool_Release(taken);
    }
    static void Clear(KZDISPLAYLIST* list, KZTEXTURE* target, uint32_t colour) {
        list->SetSingleTexture(target, nullptr, 0, 0, 0);
        list->ClearColorDepth(1.0f, 0, 0, 0, colour, 1);
    }
    // The texels of one level of a 4-byte format, row by row.
    std::vector<Rgba> Level(KZTEXTURE* texture, uint32_t mip) {
        const std::vector<uint8_t> bytes = ReadBack(static_cast<rhi::Resource>(texture->device_object), mip);
        const uint32_t size = std::max(1u, uint32_t(texture->width) >> mip);
        if (bytes.size() < size_t(size) * size * 4) return {};
        const size_t pitch = bytes.size() / size;
        std::vector<Rgba> texels(size_t(size) * size);
        for (uint32_t y = 0; y < size; ++y) std::memcpy(&texels[y * size], &bytes[y * pitch], size * 4u);
        return texels;
    }

    // The raw bytes of rows of a level (a block-compressed level has a row per block row).
    std::vector<uint8_t> Rows(KZTEXTURE* texture, uint32_t mip, uint32_t rows) {
        rhi::MappedSubresource mapped;
        const auto resource = static_cast<rhi::Resource>(texture->device_object);
        if (Ctx().Map(resource, mip, rhi::kMapRead, 0, &mapped) != rhi::Status::kOk) return {};
        const auto* data = static_cast<const uint8_t*>(mapped.data);
        std::vector<uint8_t> bytes(data, data + size_t(mapped.row_pitch) * rows);
        Ctx().Unmap(resource, mip);
        return bytes;
    }

    KZSCREEN_DISPLAY* display_ = nullptr;
    uint32_t saved_level_ = 0;
    KZDISPLAYLIST_TEXTURE_LINK link_{};
    KZTEXTURE textures_[4];
    std::vector<KZTEXTURE*> made_;
};

TEST_F(CopiesOnGl, APartialResolveLandsAtTheDestinationBoxOnly) {
    constexpr uint32_t kSize = 16;
    KZTEXTURE* source = Make(28, kSize, 1, 4);
    KZTEXTURE* destination = Make(28, kSize, 1);
    Run([&](KZDISPLAYLIST* list) {
        Clear(list, destination, kRedWord);
        Clear(list, source, kGreenWord);
        KZCOPY_DESCRIPTOR copy{};
        copy.source = source;
        copy.source_box = {2, 2, 0, 8, 8, 1};
        copy.source_box_given = 1;
        copy.destination = destination;
        copy.destination_box = {4, 6, 0, 8, 8, 1};
        copy.destination_box_given = 1;
        list->CopyRegion(&copy);
    });
    const std::vector<Rgba> texels = Level(destination, 0);
    ASSERT_EQ(texels.size(), size_t(kSize) * kSize);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x) {
            const bool inside = x >= 4 && x < 12 && y >= 6 && y < 14;
            ASSERT_EQ(texels[y * kSize + x], inside ? kGreen : kRed) << x << "," << y;
        }
}

TEST_F(CopiesOnGl, AMipChainDrawnLevelByLevelAveragesEachBlock) {
    // Level 0: four 4x4 quarters of one colour each, so every mean is exact.
    constexpr uint32_t kSize = 8;
    std::vector<Rgba> chain(kSize * kSize + 16 + 4 + 1);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
            chain[y * kSize + x] = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
    KZTEXTURE* texture = Make(28, kSize, 4, 1, chain.data());
    Run([&](KZDISPLAYLIST* list) {
        KZDisplayList_BuildMipChain(list, texture, KZBuiltinEffects_GetDisplayListBinding(KZBUILTIN_MIP_CHAIN_DRAW),
                                    0, -1, 0, -1);
    });
    const std::vector<Rgba> level1 = Level(texture, 1);
    ASSERT_EQ(level1.size(), 16u);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(level1[y * 4 + x], y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite)) << x << "," << y;
    EXPECT_EQ(Level(texture, 2), (std::vector<Rgba>{kRed, kGreen, kBlue, kWhite}));
}

// Level 0 of an 8x8 texture in four 4x4 quarters of one colour each.
std::vector<Rgba> Quarters(uint32_t extra_texels) {
    std::vector<Rgba> texels(64 + extra_texels);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) texels[y * 8 + x] = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
    return texels;
}

TEST_F(CopiesOnGl, AConvertingCopyWritesTheOtherFamilysLayout) {
    const std::vector<Rgba> texels = Quarters(0);
    KZTEXTURE* source = Make(28, 8, 1, 1, texels.data());
    KZTEXTURE* destination = Make(87, 8, 1, 1, nullptr, true);  // blue, green, red, alpha
    Run([&](KZDISPLAYLIST* list) {
        KZCOPY_DESCRIPTOR copy{};
        copy.source = source;
        copy.destination = destination;
        list->CopyRegion(&copy);
    });
    const std::vector<Rgba> written = Level(destination, 0);
    ASSERT_EQ(written.size(), 64u);
    for (uint32_t i = 0; i < 64; ++i)
        ASSERT_EQ(written[i], (Rgba{texels[i][2], texels[i][1], texels[i][0], texels[i][3]})) << i;
}

// The compute mip and compression effects read and write texture arrays: the
// textures here have two slices, so that their views are arrays too.
TEST_F(CopiesOnGl, AMipChainByComputeAveragesEachBlock) {
    std::vector<Rgba> chain = Quarters(16 + 4 + 1);
    chain.insert(chain.end(), chain.begin(), chain.end());
    KZTEXTURE* texture = Make(28, 8, 4, 1, chain.data(), true, 2);
    Run([&](KZDISPLAYLIST* list) { KZDisplayList_BuildMipChain(list, texture, nullptr, 0, -1, 0, -1); });
    EXPECT_EQ(Level(texture, 2), (std::vector<Rgba>{kRed, kGreen, kBlue, kWhite}));
    const std::vector<Rgba> level1 = Level(texture, 1);
    ASSERT_EQ(level1.size(), 16u);
    EXPECT_EQ(level1[0], kRed);
    EXPECT_EQ(level1[15], kWhite);
}

TEST_F(CopiesOnGl, ABc1CompressionDecodesToTheSourceColours) {
    std::vector<Rgba> texels = Quarters(0);
    texels.insert(texels.end(), texels.begin(), texels.end());
    KZTEXTURE* source = Make(28, 8, 1, 1, texels.data(), false, 2);
    KZTEXTURE* destination = Make(71, 8, 1, 1, nullptr, false, 2);
    KZTEXTURE* intermediate = Make(17, 2, 1, 1, nullptr, true, 2);
    bool compressed = false;
    Run([&](KZDISPLAYLIST* list) {
        compressed = KZDisplayList_CompressTexture(list, destination, source, intermediate, false, 0, -1, 0, -1);
    });
    EXPECT_TRUE(compressed);
    const std::vector<uint8_t> blocks = Rows(destination, 0, 2);
    ASSERT_EQ(blocks.size() % 2, 0u);
    const size_t pitch = blocks.size() / 2;
    ASSERT_GE(pitch, 16u);
    KZBC_SELECTION bc1;
    ASSERT_EQ(KZBlockCompress_Select(71, 0, &bc1), 1);
    const uint32_t expected[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};  // red, green, blue, white
    for (uint32_t block = 0; block < 4; ++block) {
        uint32_t colours[16];
        KZBlockCompress_DecodeColors(bc1.kind, &blocks[(block / 2) * pitch + (block % 2) * 8], colours);
        for (uint32_t colour : colours) EXPECT_EQ(colour, expected[block]) << block;
    }
}

TEST_F(CopiesOnGl, APlain2DTextureGetsItsMipsFromTheArrayEffect) {
    const std::vector<Rgba> chain = Quarters(16 + 4 + 1);
    KZTEXTURE* texture = Make(28, 8, 4, 1, chain.data(), true);
    ASSERT_EQ(texture->GetKind(), KZTEXTURE_KIND_2D);
    Run([&](KZDISPLAYLIST* list) { KZDisplayList_BuildMipChain(list, texture, nullptr, 0, -1, 0, -1); });
    EXPECT_EQ(Level(texture, 2), (std::vector<Rgba>{kRed, kGreen, kBlue, kWhite}));
}

}  // namespace
