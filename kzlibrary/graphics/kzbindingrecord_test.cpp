#include "kzlibrary/graphics/kzbindingrecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzstaterecords.h"
#include "kzlibrary/graphics/kztexture.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace rhi = plat::rhi;

namespace {

constexpr uint32_t kDefaultWord = 0x80B6EAu;  // linear everywhere, clamp, no comparison
constexpr uint32_t kFilterBits = 0x3F;

KZBINDING_RECORD Record(uint32_t word) {
    KZBINDING_RECORD record{};
    record.sampler = word;
    record.range = 255;
    record.min_lod = -3.4028235e38f;
    record.max_lod = 3.4028235e38f;
    return record;
}

struct FilterCase {
    const char* what;
    uint32_t word;
    uint32_t filter;
};

TEST(BindingRecordSampler, FilterFollowsTheWord) {
    const FilterCase cases[] = {
        {"all linear", kDefaultWord, 0x15},
        {"all point", kDefaultWord & ~kFilterBits, 0x00},
        {"linear magnification only", (kDefaultWord & ~kFilterBits) | 2u << 4, 0x04},
        {"comparison, point", (kDefaultWord & ~(kFilterBits | 0xFu << 20)) | 4u << 20, 0x80},
        {"anisotropic", kDefaultWord | 4u << 15, 0x55},
        {"anisotropic comparison", (kDefaultWord & ~(0xFu << 20)) | 4u << 15 | 2u << 20, 0xD5},
    };
    for (const FilterCase& c : cases) {
        const KZBINDING_RECORD record = Record(c.word);
        rhi::SamplerDesc desc;
        KZBindingRecord_BuildSamplerDesc(&record, nullptr, &desc);
        EXPECT_EQ(desc.filter, c.filter) << c.what;
        EXPECT_EQ(desc.address_u, 3u) << c.what;
        EXPECT_EQ(desc.address_w, 3u) << c.what;
    }
}

// An 8 x 8 texture whose own record biases by 0.25 and keeps to levels 1-6.
bool MakeBiasedTexture(KZTEXTURE* texture) {
    if (KZTexture_Create(texture, 28, 8, 8, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_SAMPLED, nullptr, 1, 0, __LINE__) != 1)
        return false;
    texture->sampler_defaults.lod_bias = 0.25f;
    texture->sampler_defaults.min_lod = 1.0f;
    texture->sampler_defaults.max_lod = 6.0f;
    return true;
}

TEST(BindingRecordSampler, TextureAddsItsBiasAndNarrowsTheDetailRange) {
    KZTEXTURE texture;
    ASSERT_TRUE(MakeBiasedTexture(&texture));
    KZBINDING_RECORD record = Record(kDefaultWord | 31u << 15);
    record.lod_bias = 0.5f;
    record.min_lod = 0.0f;
    record.max_lod = 3.0f;
    record.border_color[0] = 0.5f;
    record.border_color[3] = 1.0f;
    rhi::SamplerDesc desc;
    KZBindingRecord_BuildSamplerDesc(&record, &texture, &desc);
    EXPECT_FLOAT_EQ(desc.mip_lod_bias, 0.75f);
    EXPECT_FLOAT_EQ(desc.min_lod, 1.0f);
    EXPECT_FLOAT_EQ(desc.max_lod, 3.0f);
    EXPECT_FLOAT_EQ(desc.border_color[0], 0.5f);
    EXPECT_FLOAT_EQ(desc.border_color[3], 0.0f) << "the border's alpha is not sent";
    EXPECT_LE(desc.max_anisotropy, 16u) << "31 is beyond any device";
    // The texture's own record does not add its bias twice.
    KZBindingRecord_BuildSamplerDesc(&texture.sampler_defaults, &texture, &desc);
    EXPECT_FLOAT_EQ(desc.mip_lod_bias, 0.25f);
    texture.Destroy();
}

// What the recorder copies of a texture into Sampler and Texture commands
// samples as the texture's own record does: its bias counted once.
TEST(BindingRecordSampler, CopiesOfATexturesOwnRecordAddItsBiasOnce) {
    KZTEXTURE texture;
    ASSERT_TRUE(MakeBiasedTexture(&texture));
    rhi::SamplerDesc own;
    KZBindingRecord_BuildSamplerDesc(&texture.sampler_defaults, &texture, &own);
    ASSERT_FLOAT_EQ(own.mip_lod_bias, 0.25f);

    const KZDISPLAYLIST_TEXTURE_LINK& link = KZDisplayList_EngineTextureLink;
    alignas(8) uint8_t sampler_command_record[sizeof(KZBINDING_RECORD)] = {};
    alignas(8) uint8_t texture_command_record[sizeof(KZBINDING_RECORD)] = {};
    link.sampler_record(&texture, sampler_command_record);
    int upload = 0;
    link.texture_record(&texture, nullptr, 0, texture_command_record, &upload);
    for (const uint8_t* bytes : {sampler_command_record, texture_command_record}) {
        KZBINDING_RECORD copy;
        std::memcpy(&copy, bytes, sizeof copy);
        EXPECT_EQ(copy.texture, &texture);
        EXPECT_EQ(copy.sampler, texture.sampler_defaults.sampler);
        rhi::SamplerDesc desc;
        KZBindingRecord_BuildSamplerDesc(&copy, copy.texture, &desc);
        EXPECT_FLOAT_EQ(desc.mip_lod_bias, own.mip_lod_bias) << "the texture's bias counted once";
        EXPECT_FLOAT_EQ(desc.min_lod, own.min_lod);
        EXPECT_FLOAT_EQ(desc.max_lod, own.max_lod);
    }
    texture.Destroy();
}

TEST(BindingRecordSampler, EqualDescriptionsShareOneDeviceState) {
    std::unique_ptr<rhi::Device> device;
    ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kTrace, rhi::DeviceOptions{}, &device), rhi::Status::kOk);
    KZGraphics_SetDevice(device.get());
    KZBINDING_RECORD first = Record(kDefaultWord), second = Record(kDefaultWord), point = Record(0x80B6C0u);
    const uint32_t state = KZBindingRecord_GetSampler(&first);
    EXPECT_NE(state, 0u);
    EXPECT_EQ(first.cached_sampler, state);
    EXPECT_EQ(KZBindingRecord_GetSampler(&second), state);
    EXPECT_NE(KZBindingRecord_GetSampler(&point), state);
    EXPECT_EQ(rhi::AsTraceDevice(device.get())->CallsNamed("CreateSamplerState").size(), 2u);
    KZGraphics_SetDevice(nullptr);
    KZDevice_ForgetSamplerStates();
}

struct ViewCase {
    const char* what;
    uint32_t format, slices, role;
    uint32_t word, range;
    rhi::ShaderResourceViewDesc want;
};

TEST(BindingRecordView, DescriptionFollowsRecordAndTexture) {
    constexpr uint32_t kAll = 0xFFFFFFFFu;
    const ViewCase cases[] = {
        {"2-D, all levels", 28, 1, KZTEXTURE_ROLE_SAMPLED, kDefaultWord, 255, {28, 4, {0, kAll, 0, 0}}},
        {"read as sRGB", 28, 1, KZTEXTURE_ROLE_SAMPLED, kDefaultWord | 1u << 24, 255, {29, 4, {0, kAll, 0, 0}}},
        {"no mip filter: one level", 28, 1, KZTEXTURE_ROLE_SAMPLED, kDefaultWord & ~3u, 255, {28, 4, {0, 1, 0, 0}}},
        {"levels 1-2", 28, 1, KZTEXTURE_ROLE_SAMPLED, kDefaultWord | 1u << 25, 2, {28, 4, {1, 2, 0, 0}}},
        {"depth read as depth", 20, 1, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED, kDefaultWord, 255, {21, 4, {0, kAll, 0, 0}}},
        {"array from slice 1", 28, 4, KZTEXTURE_ROLE_SAMPLED, kDefaultWord, 255 | 1u << 8, {28, 5, {0, kAll, 1, 3}}},
    };
    for (const ViewCase& c : cases) {
        KZTEXTURE texture;
        ASSERT_EQ(KZTexture_Create(&texture, c.format, 8, 8, 1, c.slices, 0, nullptr, 5, c.role, nullptr, 1, 0,
                                   __LINE__),
                  1)
            << c.what;
        KZBINDING_RECORD record = Record(c.word);
        record.range = c.range;
        rhi::ShaderResourceViewDesc desc;
        ASSERT_TRUE(KZBindingRecord_BuildShaderResourceViewDesc(&record, &texture, false, &desc)) << c.what;
        EXPECT_EQ(desc.format, c.want.format) << c.what;
        EXPECT_EQ(desc.view_dimension, c.want.view_dimension) << c.what;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(desc.args[i], c.want.args[i]) << c.what << " word " << i;
        texture.Destroy();
    }
    EXPECT_FALSE(KZBindingRecord_BuildShaderResourceViewDesc(nullptr, nullptr, false, nullptr));
}

TEST(BindingRecordView, UnorderedDescriptionTakesTheRecordsMipAndSlices) {
    struct Case {
        const char* what;
        uint32_t slices;
        uint32_t range;
        rhi::UnorderedAccessViewDesc want;
    };
    const Case cases[] = {
        {"2-D at mip 2", 1, 0, {28, 4, {2, 0, 0}}},
        {"array from slice 1", 4, 1u << 8, {28, 5, {2, 1, 3}}},
    };
    for (const Case& c : cases) {
        KZTEXTURE texture;
        ASSERT_EQ(KZTexture_Create(&texture, 28, 8, 8, 1, c.slices, 0, nullptr, 5, KZTEXTURE_ROLE_SAMPLED, nullptr, 1,
                                   0, __LINE__),
                  1)
            << c.what;
        KZBINDING_RECORD record = Record(kDefaultWord | 2u << 25);
        record.range = c.range;
        rhi::UnorderedAccessViewDesc desc;
        ASSERT_TRUE(KZBindingRecord_BuildUnorderedViewDesc(&record, &texture, &desc)) << c.what;
        EXPECT_EQ(desc.format, c.want.format) << c.what;
        EXPECT_EQ(desc.view_dimension, c.want.view_dimension) << c.what;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(desc.args[i], c.want.args[i]) << c.what << " word " << i;
        texture.Destroy();
    }
}

}  // namespace
