#include "kzlibrary/graphics/kzdisplaylist_copies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzbuiltineffects.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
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
    KZTEXTURE* Make(uint32_t format, uint32_t width, uint32_t height, uint32_t mips, int32_t samples = 1,
                    uint32_t depth = 1, uint32_t slices = 1, uint32_t colour_class = 2) {
        KZTEXTURE* texture = &textures_[used_++];
        KZTEXTURE_PARAMETERS parameters;
        parameters.sample_count = samples;
        parameters.keep_cpu_copy = 0;
        parameters.create_targets_lazily = 0;
        EXPECT_EQ(KZTexture_Create(texture, format, width, height, depth, slices, mips, nullptr, colour_class,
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
    KZTEXTURE textures_[6];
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

TEST_F(CopyTest, TheRenderThreadResolvesAMultisampledSourceWithTheDevice) {
    KZTEXTURE* source = Make(28, 16, 16, 1, 4);
    KZTEXTURE* destination = Make(28, 16, 16, 1);
    KZCOPY_DESCRIPTOR copy = Whole(source, destination);
    KZDisplayList_ExecCopyRegion(&copy);
    EXPECT_EQ(trace_->CallsNamed("ResolveSubresource").size(), 1u);
    EXPECT_TRUE(trace_->CallsNamed("CopySubresourceRegion").empty());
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

TEST_F(CopyTest, CompressionIntoAPlainFormatCopiesInstead) {
    KZTEXTURE* source = Make(2, 16, 16, 1);
    KZTEXTURE* destination = Make(2, 16, 16, 1);
    EXPECT_FALSE(KZDisplayList_CompressTexture(list_, destination, source, nullptr, true, 0, -1, 0, -1));
    EXPECT_EQ(Commands(KZDL_OP_COPY_REGION).size(), 1u);
    EXPECT_FALSE(KZDisplayList_CompressTexture(list_, destination, source, nullptr, true, 1, 0, 0, -1))
        << "an empty range";
    EXPECT_EQ(Commands(KZDL_OP_COPY_REGION).size(), 1u);
}

// The copies that draw or dispatch the built-in effects, recorded into the
// frame's current list on a device of feature level 11.
class EffectCopyTest : public CopyTest {
protected:
    static void SetUpTestSuite() {
        KZBuiltinEffects_InitAll();
        KZEffect_CreateDeviceObjects();
    }
    void SetUp() override {
        CopyTest::SetUp();
        display_ = KZScreen_GetDisplay();
        ASSERT_NE(display_, nullptr);
        saved_level_ = display_->feature_level;
        display_->feature_level = 0xb000;
        ASSERT_EQ(KZScreen_GetDisplayList(), list_) << "the acquired list is the one effects record into";
    }
    void TearDown() override {
        display_->feature_level = saved_level_;
        CopyTest::TearDown();
    }
    static KZEFFECT_BINDING* Binding(int32_t effect) { return KZBuiltinEffects_GetDisplayListBinding(effect); }
    // The binding of each effect command, in order.
    std::vector<const KZEFFECT_BINDING*> EffectBindings() {
        std::vector<const KZEFFECT_BINDING*> bindings;
        for (const kztest::RecordedCommand& c : Commands(KZDL_OP_EFFECT_PASS))
            bindings.push_back(KZDisplayList_GetPointer<const KZEFFECT_BINDING>(c.bytes, 8));
        return bindings;
    }
    struct Groups {
        uint32_t x, y, z;
        bool operator==(const Groups&) const = default;
    };
    std::vector<Groups> Dispatches() {
        std::vector<Groups> groups;
        for (const kztest::RecordedCommand& c : Commands(KZDL_OP_DISPATCH))
            groups.push_back({KZDisplayList_Get<uint32_t>(c.bytes, 4), KZDisplayList_Get<uint32_t>(c.bytes, 8),
                              KZDisplayList_Get<uint32_t>(c.bytes, 12)});
        return groups;
    }
    size_t Draws() {
        size_t draws = 0;
        for (const kztest::RecordedCommand& c : kztest::ReadCommands(list_))
            draws += c.opcode >= KZDL_OP_DRAW && c.opcode <= KZDL_OP_DRAW_AUTO;
        return draws;
    }
    // Element `component` of an int parameter as the last effect command recorded it.
    int32_t RecordedInt(const char* name, int component = 0) {
        const auto effects = Commands(KZDL_OP_EFFECT_PASS);
        if (effects.empty()) return INT32_MIN;
        const auto* binding = KZDisplayList_GetPointer<KZEFFECT_BINDING>(effects.back().bytes, 8);
        const auto* data = KZDisplayList_GetPointer<const uint8_t>(effects.back().bytes, 24);
        const KZEFFECT_HANDLE parameter =
            KZEffectBinding_GetParameterHandle(const_cast<KZEFFECT_BINDING*>(binding), KZStringCrcConst(name));
        if (!parameter.entry || !data) return INT32_MIN;
        int32_t value;
        std::memcpy(&value, data + parameter.Parameter()->offset + 4 * component, sizeof value);
        return value;
    }
    static uint32_t SamplerState(KZEFFECT_BINDING* binding, const char* sampler, uint32_t state) {
        KZEFFECT_HANDLE handle;
        if (!KZEffectBinding_FindSampler(binding, KZStringCrcConst(sampler), &handle)) return UINT32_MAX;
        return KZEffectSamplerHandle_GetState(&handle, state);
    }

    KZSCREEN_DISPLAY* display_ = nullptr;
    uint32_t saved_level_ = 0;
};

constexpr uint32_t kFirstMip = 8, kFirstSlice = 15;

TEST_F(EffectCopyTest, EveryCopyEffectIsBuilt) {
    for (int32_t effect : {KZBUILTIN_RESOLVE_4, KZBUILTIN_COMPUTE_COPY_2D, KZBUILTIN_COMPUTE_COPY_MULTISAMPLED,
                           KZBUILTIN_COMPUTE_COPY_INTEGER_2D, KZBUILTIN_MIP_CHAIN_2D, KZBUILTIN_MIP_CHAIN_DRAW,
                           KZBUILTIN_COMPRESS})
        EXPECT_NE(Binding(effect), nullptr) << effect;
}

TEST_F(EffectCopyTest, AWholeResolveWithinTheFamilyDrawsTheResolveEffect) {
    KZTEXTURE* source = Make(28, 16, 16, 1, 4);
    KZTEXTURE* destination = Make(29, 16, 16, 1);
    KZCOPY_DESCRIPTOR copy = Whole(source, destination);
    list_->CopyRegion(&copy);
    EXPECT_TRUE(Commands(KZDL_OP_COPY_REGION).empty());
    EXPECT_EQ(EffectBindings(), (std::vector<const KZEFFECT_BINDING*>{Binding(KZBUILTIN_RESOLVE_4)}));
    EXPECT_EQ(Draws(), 1u);
    KZEFFECT_HANDLE pass = KZEffectBinding_GetPassHandleForDisplayList(Binding(KZBUILTIN_RESOLVE_4), list_);
    EXPECT_EQ(KZEffectPassHandle_GetState(&pass, 89, nullptr), 1u) << "an sRGB destination of a linear source";
    EXPECT_EQ(source->GetLastUseFence(), list_->stamp);
    EXPECT_EQ(destination->GetLastUseFence(), list_->stamp);
}

TEST_F(EffectCopyTest, APartialResolveDrawsFromTheSourceCorner) {
    KZTEXTURE* source = Make(28, 32, 32, 1, 2);
    KZTEXTURE* destination = Make(28, 16, 16, 2);
    KZCOPY_DESCRIPTOR copy = Whole(source, destination);
    copy.source_box = {4, 6, 0, 12, 12, 1};
    copy.source_box_given = 1;
    copy.destination_mip = 1;  // 8x8: the draw is clipped to it
    list_->CopyRegion(&copy);
    KZEFFECT_BINDING* resolve = Binding(KZBUILTIN_RESOLVE_2);
    ASSERT_EQ(EffectBindings(), (std::vector<const KZEFFECT_BINDING*>{resolve}));
    float offset[4] = {};
    const KZEFFECT_HANDLE parameter = KZEffectBinding_GetParameterHandle(resolve, KZStringCrcConst("Offset"));
    KZEffectHandle_GetValues(&parameter, 0, 1, offset, 4);
    EXPECT_EQ(offset[0], 4.0f);
    EXPECT_EQ(offset[1], 6.0f);
    EXPECT_EQ(SamplerState(resolve, "SourceTexture", kFirstMip), 0u);
    KZEFFECT_HANDLE pass = KZEffectBinding_GetPassHandleForDisplayList(resolve, list_);
    EXPECT_EQ(KZEffectPassHandle_GetState(&pass, 89, nullptr), 0u);
}

TEST_F(EffectCopyTest, ACopyBetweenFamiliesDispatchesTheConvertingCopy) {
    struct Case {
        uint32_t source_format, destination_format;
        int32_t samples;
        int32_t effect;
        int32_t is_srgb;  // -1: the integer copies take none
    } cases[] = {
        {28, 2, 1, KZBUILTIN_COMPUTE_COPY_2D, 0},
        {2, 29, 1, KZBUILTIN_COMPUTE_COPY_2D, 1},
        {28, 2, 4, KZBUILTIN_COMPUTE_COPY_MULTISAMPLED, 0},
        {28, 42, 1, KZBUILTIN_COMPUTE_COPY_INTEGER_2D, -1},  // to unsigned integers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        used_ = 0;
        KZTEXTURE* source = Make(c.source_format, 20, 12, 1, c.samples);
        // A multisampled source of another size would be a partial resolve.
        KZTEXTURE* destination = Make(c.destination_format, c.samples > 1 ? 20 : 40, c.samples > 1 ? 12 : 40, 1);
        const uint8_t* mark = list_->cursor;
        KZCOPY_DESCRIPTOR copy = Whole(source, destination);
        list_->CopyRegion(&copy);
        const auto commands = kztest::CommandsSince(list_, mark);
        ASSERT_FALSE(Commands(KZDL_OP_EFFECT_PASS).empty());
        EXPECT_EQ(KZDisplayList_GetPointer<const KZEFFECT_BINDING>(Commands(KZDL_OP_EFFECT_PASS).back().bytes, 8),
                  Binding(c.effect));
        // The whole common area, 20x12: 3 by 2 groups of 8.
        EXPECT_EQ(Dispatches().back(), (Groups{3, 2, 1}));
        if (c.is_srgb >= 0) {
            EXPECT_EQ(RecordedInt("IsSrgb"), c.is_srgb);
        }
        EXPECT_EQ(RecordedInt("SourceOffset"), 0);
        if (c.samples > 1) {
            EXPECT_EQ(RecordedInt("NumSamples"), 4);
        }
        EXPECT_EQ(SamplerState(Binding(c.effect), "DestTexture", kFirstMip), 0u);
        for (const kztest::RecordedCommand& command : commands) EXPECT_NE(command.opcode, KZDL_OP_COPY_REGION);
        for (KZTEXTURE& texture : textures_) texture.Destroy();
    }
}

TEST_F(EffectCopyTest, AConvertingCopyTakesItsBoxesOffsetsLevelsAndSlices) {
    KZTEXTURE* source = Make(28, 64, 64, 3, 1, 1, 4);
    KZTEXTURE* destination = Make(2, 64, 64, 2);
    KZCOPY_DESCRIPTOR copy = Whole(source, destination);
    copy.source_slice = 2;
    copy.source_mip = 1;
    copy.source_box = {3, 5, 0, 17, 9, 1};
    copy.source_box_given = 1;
    copy.destination_mip = 1;
    copy.destination_box = {7, 1, 0, 17, 9, 1};
    copy.destination_box_given = 1;
    list_->CopyRegion(&copy);
    EXPECT_EQ(Dispatches(), (std::vector<Groups>{{3, 2, 1}}));
    EXPECT_EQ(RecordedInt("SourceOffset", 0), 3);
    EXPECT_EQ(RecordedInt("SourceOffset", 1), 5);
    EXPECT_EQ(RecordedInt("DestOffset", 0), 7);
    EXPECT_EQ(RecordedInt("DestOffset", 1), 1);
    KZEFFECT_BINDING* binding = Binding(KZBUILTIN_COMPUTE_COPY_2D);
    EXPECT_EQ(SamplerState(binding, "SourceTexture", kFirstMip), 1u);
    EXPECT_EQ(SamplerState(binding, "SourceTexture", kFirstSlice), 2u);
    EXPECT_EQ(SamplerState(binding, "DestTexture", kFirstMip), 1u);
    EXPECT_EQ(SamplerState(binding, "DestTexture", kFirstSlice), 0u);
}

TEST_F(EffectCopyTest, CopiesIntoTheSameFamilyOrBlocksStayPlainCopies) {
    KZTEXTURE* source = Make(28, 16, 16, 1);
    KZTEXTURE* same_family = Make(29, 16, 16, 1);
    KZTEXTURE* blocks = Make(71, 16, 16, 1);
    KZCOPY_DESCRIPTOR copy = Whole(source, same_family);
    list_->CopyRegion(&copy);
    copy = Whole(source, blocks);
    list_->CopyRegion(&copy);
    EXPECT_EQ(Commands(KZDL_OP_COPY_REGION).size(), 2u);
    EXPECT_TRUE(Dispatches().empty());
}

TEST_F(EffectCopyTest, MipChainOfA2DTextureDispatchesEveryLevelFromItsPredecessor) {
    KZTEXTURE* single = Make(28, 256, 256, 1);
    KZDisplayList_BuildMipChain(list_, single, nullptr, 0, -1, 0, -1);
    EXPECT_TRUE(Dispatches().empty()) << "one level: nothing to build";

    KZTEXTURE* chain = Make(28, 256, 256, 9);
    KZDisplayList_BuildMipChain(list_, chain, nullptr, 0, -1, 0, -1);
    const std::vector<Groups> expected = {{16, 16, 1}, {8, 8, 1}, {4, 4, 1}, {2, 2, 1},
                                          {1, 1, 1},   {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    EXPECT_EQ(Dispatches(), expected);
    KZEFFECT_BINDING* mip = Binding(KZBUILTIN_MIP_CHAIN_2D);
    EXPECT_EQ(EffectBindings().size(), 8u);
    EXPECT_EQ(SamplerState(mip, "SourceTexture", kFirstMip), 7u) << "the last level reads the one above";
    EXPECT_EQ(SamplerState(mip, "DestTexture", kFirstMip), 8u);
    EXPECT_EQ(RecordedInt("IsSrgb"), 0) << "a linear colour class";
    EXPECT_EQ(chain->GetLastUseFence(), list_->stamp);
}

TEST_F(EffectCopyTest, MipChainRangesAreDefaultedAndClamped) {
    struct Case {
        int32_t first_slice, last_slice, first_level, last_level;
        std::vector<Groups> expected;
        uint32_t first_slice_bound;
    } cases[] = {
        {-3, 99, 0, 99, {{4, 4, 6}, {2, 2, 6}, {1, 1, 6}}, 0},  // everything: slices 0-5, levels 1-3
        {2, 3, 2, 2, {{2, 2, 2}}, 2},
        {4, 1, 1, 3, {}, 0},                                    // an empty slice range
        {0, -1, 3, 1, {}, 0},                                   // an empty level range
    };
    KZTEXTURE* array = Make(28, 64, 64, 4, 1, 1, 6);
    for (const Case& c : cases) {
        const size_t before = Dispatches().size();
        KZDisplayList_BuildMipChain(list_, array, nullptr, c.first_slice, c.last_slice, c.first_level, c.last_level);
        const std::vector<Groups> all = Dispatches();
        EXPECT_EQ(std::vector<Groups>(all.begin() + before, all.end()), c.expected) << c.first_slice;
        if (!c.expected.empty()) {
            EXPECT_EQ(SamplerState(Binding(KZBUILTIN_MIP_CHAIN_2D), "DestTexture", kFirstSlice), c.first_slice_bound);
        }
    }
}

TEST_F(EffectCopyTest, MipChainOfAGammaTextureEncodesAndVolumesHalveTheirDepth) {
    KZTEXTURE* gamma = Make(29, 32, 32, 2, 1, 1, 1, 0);
    KZDisplayList_BuildMipChain(list_, gamma, nullptr, 0, -1, 0, -1);
    EXPECT_EQ(RecordedInt("IsSrgb"), 1);

    KZTEXTURE* volume = Make(28, 32, 32, 3, 1, 8);
    ASSERT_EQ(volume->GetKind(), KZTEXTURE_KIND_3D);
    const size_t before = Dispatches().size();
    KZDisplayList_BuildMipChain(list_, volume, nullptr, 0, -1, 0, -1);
    const std::vector<Groups> all = Dispatches();
    EXPECT_EQ(std::vector<Groups>(all.begin() + before, all.end()), (std::vector<Groups>{{2, 2, 4}, {1, 1, 2}}));
    EXPECT_EQ(EffectBindings().back(), Binding(KZBUILTIN_MIP_CHAIN_VOLUME));
}

TEST_F(EffectCopyTest, MipChainThroughADrawingEffectDrawsEachLevelOfEachSlice) {
    KZTEXTURE* array = Make(29, 16, 16, 3, 1, 1, 2, 0);
    KZEFFECT_BINDING* draw = Binding(KZBUILTIN_MIP_CHAIN_DRAW);
    KZDisplayList_BuildMipChain(list_, array, draw, 0, -1, 0, -1);
    EXPECT_TRUE(Dispatches().empty());
    EXPECT_EQ(Draws(), 4u) << "levels 1 and 2 of slices 0 and 1";
    EXPECT_EQ(SamplerState(draw, "SourceTexture", kFirstMip), 1u);
    EXPECT_EQ(SamplerState(draw, "SourceTexture", kFirstSlice), 1u);
    KZEFFECT_HANDLE pass = KZEffectBinding_GetPassHandleForDisplayList(draw, list_);
    EXPECT_EQ(KZEffectPassHandle_GetState(&pass, 89, nullptr), 1u) << "an sRGB format writes encoded";
}

TEST_F(EffectCopyTest, CompressionDispatchesBlocksAndCopiesFromTheIntermediate) {
    KZTEXTURE* source = Make(28, 40, 24, 2);
    KZTEXTURE* destination = Make(71, 40, 24, 2);
    KZTEXTURE* intermediate = Make(17, 10, 6, 1);
    EXPECT_TRUE(KZDisplayList_CompressTexture(list_, destination, source, intermediate, true, 0, -1, 0, -1));
    KZEFFECT_BINDING* compress = Binding(KZBUILTIN_COMPRESS);
    EXPECT_EQ(KZEffectBinding_GetCurrentTechniqueHandle(compress).entry,
              [&] {
                  KZEFFECT_HANDLE technique{};
                  KZEffectBinding_FindTechnique(compress, KZStringCrcConst("BC1_HQ"), &technique);
                  return technique.entry;
              }());
    // 10x6 blocks, then 5x3: one group each.
    EXPECT_EQ(Dispatches(), (std::vector<Groups>{{2, 1, 1}, {1, 1, 1}}));
    EXPECT_EQ(SamplerState(compress, "DestTexture", kFirstMip), 0u) << "the intermediate's only level";
    EXPECT_EQ(SamplerState(compress, "SourceTexture", kFirstMip), 1u);
    const auto copies = Commands(KZDL_OP_COPY_REGION);
    ASSERT_EQ(copies.size(), 2u);
    const auto* second = KZDisplayList_GetPointer<const KZCOPY_DESCRIPTOR>(copies[1].bytes, 8);
    EXPECT_EQ(second->source, intermediate);
    EXPECT_EQ(second->destination, destination);
    EXPECT_EQ(second->destination_mip, 1);
    EXPECT_EQ(second->source_box.width, 5u);
    EXPECT_EQ(second->source_box.height, 3u);
    EXPECT_EQ(intermediate->GetLastUseFence(), list_->stamp);
}

TEST_F(EffectCopyTest, CompressionIsRefusedWithAWrongIntermediateOrAVolumeSource) {
    KZTEXTURE* source = Make(28, 16, 16, 1);
    KZTEXTURE* bc3 = Make(77, 16, 16, 1);
    KZTEXTURE* eight_byte = Make(17, 4, 4, 1);
    EXPECT_FALSE(KZDisplayList_CompressTexture(list_, bc3, source, eight_byte, false, 0, -1, 0, -1))
        << "16-byte blocks need format 3";
    KZTEXTURE* volume = Make(28, 16, 16, 1, 1, 4);
    EXPECT_FALSE(KZDisplayList_CompressTexture(list_, bc3, volume, nullptr, false, 0, -1, 0, -1));
    EXPECT_TRUE(Dispatches().empty());
    KZTEXTURE* sixteen_byte = Make(3, 4, 4, 1);
    EXPECT_TRUE(KZDisplayList_CompressTexture(list_, bc3, source, sixteen_byte, false, 0, -1, 0, -1));
    EXPECT_EQ(Dispatches(), (std::vector<Groups>{{1, 1, 1}}));
}

TEST_F(EffectCopyTest, CompressionWithoutAnIntermediateWritesTheDestination) {
    KZTEXTURE* source = Make(28, 16, 16, 1, 1, 1, 3);
    KZTEXTURE* destination = Make(80, 16, 16, 1, 1, 1, 3);
    EXPECT_TRUE(KZDisplayList_CompressTexture(list_, destination, source, nullptr, false, 0, -1, 1, -1));
    EXPECT_EQ(Dispatches(), (std::vector<Groups>{{1, 1, 2}})) << "slices 1 and 2";
    EXPECT_EQ(SamplerState(Binding(KZBUILTIN_COMPRESS), "DestTexture", kFirstSlice), 1u);
    EXPECT_TRUE(Commands(KZDL_OP_COPY_REGION).empty());
}

TEST_F(EffectCopyTest, CompressionKeepsToLevelsSlicesAndBlocksThatExist) {
    KZTEXTURE* source = Make(28, 32, 32, 2, 1, 1, 2);
    KZTEXTURE* destination = Make(71, 32, 32, 2, 1, 1, 2);
    KZTEXTURE* one_slice = Make(17, 8, 8, 1);
    EXPECT_FALSE(KZDisplayList_CompressTexture(list_, destination, source, one_slice, false, 0, -1, 0, -1))
        << "slice 1 would be copied from a slice the intermediate lacks";
    KZTEXTURE* too_small = Make(17, 4, 8, 1, 1, 1, 2);
    EXPECT_FALSE(KZDisplayList_CompressTexture(list_, destination, source, too_small, false, 0, -1, 0, -1))
        << "8 blocks across do not fit 4 texels";
    EXPECT_TRUE(Dispatches().empty());
    EXPECT_TRUE(Commands(KZDL_OP_COPY_REGION).empty());
    // Levels and slices past both textures' are left out, not bound.
    EXPECT_TRUE(KZDisplayList_CompressTexture(list_, destination, source, nullptr, false, 0, 40, 0, 9));
    EXPECT_EQ(Dispatches(), (std::vector<Groups>{{1, 1, 2}, {1, 1, 2}}));
}

}  // namespace
