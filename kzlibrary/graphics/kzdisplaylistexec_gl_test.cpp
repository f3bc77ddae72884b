// The executor over the OpenGL device: a recorded list reaches real pixels.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/effect/kzeffect_testing.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzbuiltineffect.h"
#include "kzlibrary/graphics/kzdevicestate.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_commands.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kzdisplaylistexec.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kzgraphicsdevice.h"
#include "kzlibrary/graphics/kzscreenbars.h"
#include "kzlibrary/graphics/kzscreentimingbars.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kzvertexstream.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "platform/gl/plat_gl.h"
#include "platform/rhi/plat_rhi.h"

namespace rhi = plat::rhi;

namespace {

// A vertex of the coloured-textured declaration.
struct PrimitiveVertex {
    float x, y, z;
    uint8_t colour[4];
    float u, v;
};
static_assert(sizeof(PrimitiveVertex) == 24);

using Rgba = std::array<uint8_t, 4>;

class ExecutorOnGl : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        plat::gl::Outcome outcome;
        context_ = plat::gl::Context::CreateHeadless(plat::gl::ContextRequest{}, &outcome);
        ASSERT_TRUE(context_) << outcome.message;
        ASSERT_TRUE(context_->MakeCurrent().ok());
        ASSERT_EQ(rhi::CreateDevice(rhi::Backend::kOpenGL, rhi::DeviceOptions{}, &device_), rhi::Status::kOk);
        KZGraphics_SetDevice(device_.get());
        // The engine's link, except that the module's shared constant buffers
        // (made once per process, possibly by another test with stand-ins)
        // are neither noted nor bound: the draws here read none of them.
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
    }
    void TearDown() override {
        KZDisplayList_SetTextureLink(nullptr);
        KZGraphics_SetDevice(nullptr);
        device_.reset();
        if (context_) context_->ReleaseCurrent();
    }

    // The test thread holds the GL context, so it plays the render thread:
    // it takes the submitted list off the queue and executes it.
    void ExecuteSubmitted(KZDISPLAYLIST* submitted) {
        KZDISPLAYLIST* list = KZDisplayListPool_TakeNext();
        ASSERT_EQ(list, submitted);
        KZEvent_Wait(&list->jobs_done_event, KZ_WAIT_FOREVER);
        KZDisplayList_ExecuteList(list);
        list->MarkExecuted();
        KZDisplayListPool_Release(list);
    }
    std::vector<Rgba> ReadPixels(KZTEXTURE* texture) {
        const auto resource = static_cast<rhi::Resource>(texture->device_object);
        rhi::Context& context = device_->GetImmediateContext();
        rhi::MappedSubresource mapped;
        std::vector<Rgba> pixels(size_t(texture->width) * texture->height);
        if (context.Map(resource, 0, rhi::kMapRead, 0, &mapped) != rhi::Status::kOk) return {};
        for (uint32_t y = 0; y < texture->height; ++y)
            std::memcpy(&pixels[y * texture->width], static_cast<const uint8_t*>(mapped.data) + y * mapped.row_pitch,
                        texture->width * 4u);
        context.Unmap(resource, 0);
        return pixels;
    }

    // A 16 x 16 target cleared red, then what draw records with the
    // vertex-colour effect and identity matrices, executed and read back.
    template <class Draw>
    std::vector<Rgba> DrawOverRed(Draw draw) {
        KZTEXTURE colour;
        if (KZTexture_Create(&colour, 28, kSize, kSize, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED,
                             nullptr, 0x5678, 0, __LINE__) != 1)
            return {};
        {
            kztest::ScopedPool scoped(1, 1, 256 * 1024);
            KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
            if (list) {
                list->SetSingleTexture(&colour, nullptr, 0, 0, 0);
                list->ClearColorDepth(1.0f, 0, 0, 0, 0xFF0000FFu, 1);  // red
                list->AddCall(KZBuiltinEffect_ApplyCall,
                              reinterpret_cast<void*>(uintptr_t{KZBUILTIN_EFFECT_VERTEX_COLOUR}), 0);
                list->SetMatrices(list->UploadMatrices3x4(nullptr, 1));
                draw(list);
                KZDisplayListPool_Submit(list, 0);
                ExecuteSubmitted(list);
            }
        }
        std::vector<Rgba> pixels = colour.device_object ? ReadPixels(&colour) : std::vector<Rgba>{};
        colour.Destroy();
        return pixels;
    }

    static constexpr uint32_t kSize = 16;
    static constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};

    // A square colour target; its list records a red clear, then what
    // record writes, and runs here.
    static void MakeTarget(KZTEXTURE* target, uint32_t size) {
        ASSERT_EQ(KZTexture_Create(target, 28, size, size, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED,
                                   nullptr, 0x5678, 0, __LINE__),
                  1);
    }
    template <class Record>
    void DrawOverRed(KZTEXTURE* target, Record record) {
        kztest::ScopedPool scoped(1, 1, 256 * 1024);
        KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
        ASSERT_NE(list, nullptr);
        list->SetSingleTexture(target, nullptr, 0, 0, 0);
        list->ClearColorDepth(1.0f, 0, 0, 0, 0xFF0000FFu, 1);  // red
        record(list);
        KZDisplayListPool_Submit(list, 0);
        ExecuteSubmitted(list);
    }

    std::unique_ptr<plat::gl::Context> context_;
    std::unique_ptr<rhi::Device> device_;
    KZDISPLAYLIST_TEXTURE_LINK link_{};
};

TEST_F(ExecutorOnGl, ClearAndBuiltinPrimitiveEffectDrawReachThePixels) {
    KZTEXTURE colour;
    MakeTarget(&colour, kSize);
    DrawOverRed(&colour, [](KZDISPLAYLIST* list) {
        list->AddCall(KZBuiltinEffect_ApplyCall, reinterpret_cast<void*>(uintptr_t{KZBUILTIN_EFFECT_VERTEX_COLOUR}), 0);
        list->SetMatrices(list->UploadMatrices3x4(nullptr, 1));
        // The upper-left half of the target in green, clockwise on screen.
        const PrimitiveVertex triangle[] = {{-1, 1, 0, {0, 255, 0, 255}, 0, 0},
                                            {1, 1, 0, {0, 255, 0, 255}, 1, 0},
                                            {-1, -1, 0, {0, 255, 0, 255}, 0, 1}};
        KZDisplayList_DrawUserPrimitives(list, 4, 3, triangle, sizeof(PrimitiveVertex), 0, 1);
    });
    ASSERT_NE(colour.device_object, 0u);
    const std::vector<Rgba> pixels = ReadPixels(&colour);
    ASSERT_EQ(pixels.size(), size_t(kSize) * kSize);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            if (x + y == kSize - 1) continue;  // centres on the diagonal edge
            ASSERT_EQ(pixels[y * kSize + x], x + y < kSize - 1 ? kGreen : kRed) << x << "," << y;
        }
    }
}

TEST_F(ExecutorOnGl, FansAndQuadsDrawTheirTrianglesThroughTheSharedIndexBuffers) {
    KZDisplayList_SetSharedIndexBuffers(KZDevice_GetFanIndexBuffer(), KZDevice_GetQuadIndexBuffer());
    auto vertex = [](float x, float y) { return PrimitiveVertex{x, y, 0, {0, 255, 0, 255}, 0, 0}; };
    // A fan of 5 around the centre: the top, right and bottom wedges; the
    // left one would need a sixth vertex.
    const PrimitiveVertex fan[] = {vertex(0, 0), vertex(-1, 1), vertex(1, 1), vertex(1, -1), vertex(-1, -1)};
    std::vector<Rgba> pixels = DrawOverRed([&](KZDISPLAYLIST* list) {
        KZDisplayList_DrawUserPrimitives(list, 6, 5, fan, sizeof(PrimitiveVertex), 0, 1);
    });
    ASSERT_EQ(pixels.size(), size_t(kSize) * kSize);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            if (x == y || x + y == kSize - 1) continue;  // centres on a wedge edge
            const bool left_wedge = x < y && x + y < kSize - 1;
            ASSERT_EQ(pixels[y * kSize + x], left_wedge ? kRed : kGreen) << "fan " << x << "," << y;
        }
    }

    // Two quads of 4: the upper-left and the lower-right quarter.
    const PrimitiveVertex quads[] = {vertex(-1, 1), vertex(0, 1), vertex(0, 0), vertex(-1, 0),
                                     vertex(0, 0),  vertex(1, 0), vertex(1, -1), vertex(0, -1)};
    pixels = DrawOverRed([&](KZDISPLAYLIST* list) {
        KZDisplayList_DrawUserPrimitives(list, 19, 8, quads, sizeof(PrimitiveVertex), 0, 1);
    });
    ASSERT_EQ(pixels.size(), size_t(kSize) * kSize);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const bool covered = (x < kSize / 2) == (y < kSize / 2);
            ASSERT_EQ(pixels[y * kSize + x], covered ? kGreen : kRed) << "quads " << x << "," << y;
        }
    }
    KZDisplayList_SetSharedIndexBuffers(0, 0);
}

TEST_F(ExecutorOnGl, ATimingBarIsDrawnAtItsPixelsInItsColours) {
    DrawPrim_Init();
    KZDisplayList_SetSharedIndexBuffers(KZDevice_GetFanIndexBuffer(), KZDevice_GetQuadIndexBuffer());
    // One tick a millisecond at one pixel a millisecond: a bar of 12 pixels
    // from x 2, 10 high with its bottom 2 above the target's, green for its
    // first 6 ticks and blue after.
    KZTIMINGBAR_GRAPH graph{};
    graph.enable = 1;
    graph.x = 2.0f;
    graph.y = 2.0f;
    graph.scale = 1.0f;
    KZTIMINGBAR* bar = KZTimingBars_Add(&graph, "Main", 0xff0000ffu, 1e-3);
    ASSERT_NE(bar, nullptr);
    KZTimingBar_AddSegment(bar, 0xff00ff00u, 6);
    bar->total = 12;
    const std::vector<Rgba> pixels =
        DrawOverRed([&](KZDISPLAYLIST*) { KZTimingBars_Draw(graph, float(kSize), float(kSize)); });
    ASSERT_EQ(pixels.size(), size_t(kSize) * kSize);
    const Rgba blue{0, 0, 255, 255};
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const bool in_row = y >= 4 && y < 14;
            const Rgba expected = !in_row || x < 2 || x >= 14 ? kRed : x < 8 ? kGreen : blue;
            ASSERT_EQ(pixels[y * kSize + x], expected) << x << "," << y;
        }
    }
    KZDisplayList_SetSharedIndexBuffers(0, 0);
}

TEST_F(ExecutorOnGl, InlineVerticesAreBoundAtTheirCopyInTheRing) {
    KZPASS_SLOTS none{};
    KZDeviceState_SetPass(&none, 0, 0);
    rhi::Context& context = device_->GetImmediateContext();
    const uint8_t first[48] = {1}, second[48] = {2};
    KZDeviceState_SetInlineVertices(context, 0, first, sizeof first, 24);
    const KZDEVICE_STATE_CACHE* cache = KZDeviceState_Get();
    const uint32_t ring = cache->vertex_buffers[0];
    ASSERT_NE(ring, 0u);
    EXPECT_EQ(cache->vertex_offsets[0], 0u);
    // The same source again: nothing new is copied.
    KZDeviceState_SetInlineVertices(context, 0, first, sizeof first, 24);
    EXPECT_EQ(cache->vertex_offsets[0], 0u);
    KZDeviceState_SetInlineVertices(context, 0, second, sizeof second, 24);
    EXPECT_EQ(cache->vertex_buffers[0], ring);
    EXPECT_EQ(cache->vertex_offsets[0], 48u);
    // The first copy is still there after the second (no-overwrite).
    rhi::MappedSubresource mapped;
    ASSERT_EQ(context.Map(static_cast<rhi::Resource>(ring), 0, rhi::kMapRead, 0, &mapped), rhi::Status::kOk);
    EXPECT_EQ(static_cast<const uint8_t*>(mapped.data)[0], 1);
    EXPECT_EQ(static_cast<const uint8_t*>(mapped.data)[48], 2);
    context.Unmap(static_cast<rhi::Resource>(ring), 0);
}

// A 2x2 texture (red, green / blue, white) stretched over a 16x16 target
// through the built-in textured effect; the texels arrive with the Texture
// command, not with the texture.
class TexturedDrawOnGl : public ExecutorOnGl {
protected:
    static constexpr uint32_t kSize = 16;
    static constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
        kWhite{255, 255, 255, 255};

    std::vector<Rgba> DrawStretched(uint32_t filter) {
        KZTEXTURE source, target;
        EXPECT_EQ(KZTexture_Create(&source, 28, 2, 2, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED,
                                   nullptr, 0x1111, 0, __LINE__),
                  1);
        EXPECT_EQ(KZTexture_Create(&target, 28, kSize, kSize, 1, 1, 1, nullptr, 5,
                                   KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED, nullptr, 0x2222, 0, __LINE__),
                  1);
        source.SetMinFilter(filter);
        source.SetMagFilter(filter);
        source.SetAddressMode(0, 3);
        source.SetAddressMode(1, 3);
        const Rgba texels[4] = {kRed, kGreen, kBlue, kWhite};
        {
            kztest::ScopedPool scoped(1, 1, 256 * 1024);
            KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
            EXPECT_NE(list, nullptr);
            if (list) {
                constexpr uint32_t kPixel = 1u << rhi::kStagePixel;
                list->SetSingleTexture(&target, nullptr, 0, 0, 0);
                list->ClearColorDepth(1.0f, 0, 0, 0, 0xFF000000u, 1);
                list->BindSampler(&source, 0, kPixel);
                list->BindTexture(&source, 0, kPixel, texels);
                list->AddCall(KZBuiltinEffect_ApplyCall, reinterpret_cast<void*>(uintptr_t{KZBUILTIN_EFFECT_TEXTURED}),
                              0);
                list->SetMatrices(list->UploadMatrices3x4(nullptr, 1));
                // One triangle past the target's corners: texture coordinates
                // 0-1 span exactly the target.
                const PrimitiveVertex triangle[] = {{-1, 1, 0, {255, 255, 255, 255}, 0, 0},
                                                    {3, 1, 0, {255, 255, 255, 255}, 2, 0},
                                                    {-1, -3, 0, {255, 255, 255, 255}, 0, 2}};
                KZDisplayList_DrawUserPrimitives(list, 4, 3, triangle, sizeof(PrimitiveVertex), 0, 1);
                KZDisplayListPool_Submit(list, 0);
                ExecuteSubmitted(list);
            }
        }
        std::vector<Rgba> pixels = ReadPixels(&target);
        source.Destroy();
        target.Destroy();
        return pixels;
    }
};

TEST_F(TexturedDrawOnGl, APointSamplerGivesEachQuarterItsTexel) {
    const std::vector<Rgba> pixels = DrawStretched(1);
    ASSERT_EQ(pixels.size(), size_t(kSize) * kSize);
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            const Rgba& want = y < kSize / 2 ? (x < kSize / 2 ? kRed : kGreen) : (x < kSize / 2 ? kBlue : kWhite);
            ASSERT_EQ(pixels[y * kSize + x], want) << x << "," << y;
        }
    }
}

TEST_F(TexturedDrawOnGl, ALinearSamplerBlendsNeighboursAndClampsAtTheEdges) {
    const std::vector<Rgba> pixels = DrawStretched(2);
    ASSERT_EQ(pixels.size(), size_t(kSize) * kSize);
    // Corners lie within a quarter texel of the border: clamped, pure.
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[kSize - 1], kGreen);
    EXPECT_EQ(pixels[(kSize - 1) * kSize], kBlue);
    EXPECT_EQ(pixels[kSize * kSize - 1], kWhite);
    // Pixel (7, 0) samples at u = 7.5 / 16: 0.4375 of the way from the red
    // texel's centre to the green one's.
    const Rgba mixed = pixels[7];
    EXPECT_NEAR(mixed[0], 143, 2);
    EXPECT_NEAR(mixed[1], 112, 2);
    EXPECT_EQ(mixed[2], 0);
}

// An effect built from its description with GLSL stages, and one binding.
struct DescribedEffect {
    DescribedEffect(const char* json, const char* vertex_code, const char* pixel_code) {
        files.files["vs"] = vertex_code;
        files.files["ps"] = pixel_code;
        JsonNode_Init(&node);
        KZEFFECT* effects[1] = {&effect};
        const JSON_VALUE_NODE* nodes[1] = {&node};
        const KZEFFECT_LIST list{effects, 1, nodes};
        ready = JSON_VALUE_NODE::Parse(&node, json, nullptr, 1) && effect.Create(&node, &files, nullptr, nullptr) == 1 &&
                KZEffectBinding_InitFromDescription(&binding, &node, nullptr, &list) == 1;
    }
    ~DescribedEffect() {
        KZEffectBinding_Release(&binding);
        effect.Destroy();
        node.Release(0);
    }
    DescribedEffect(const DescribedEffect&) = delete;
    DescribedEffect& operator=(const DescribedEffect&) = delete;

    kzeffect_testing::FILES files;
    JSON_VALUE_NODE node;
    KZEFFECT effect;
    KZEFFECT_BINDING binding{};
    bool ready = false;
};

// An effect built from its description, with GLSL stages: its constants
// colour the triangle and its pass states blend it over the clear.
constexpr char kBlendEffect[] = R"("fx": {
    "Parameter": {"Colour": {"Type": "float4"}},
    "Technique": {"Main": {"Pass": {"P0": {
        "VS": {"Binary": "vs", "Profile": "vs_5_0", "Input": {"POSITION": {"Type": "float3"}}},
        "PS": {"Binary": "ps", "Profile": "ps_5_0", "Output": {"SV_Target0": {}}},
        "ALPHABLENDENABLE": true, "SRCBLEND": "SRCALPHA", "DESTBLEND": "INVSRCALPHA",
        "ZENABLE": false, "CULLMODE": "NONE"
    }}}}})";
constexpr char kBlendVertexCode[] = R"(//kzglsl vertex POSITION0
#version 450
layout(location = 0) in vec3 position;
out gl_PerVertex { vec4 gl_Position; };
void main() { gl_Position = vec4(position, 1.0); }
)";
constexpr char kBlendPixelCode[] = R"(//kzglsl pixel
#version 450
layout(std140, binding = KZ_CBUFFER(12)) uniform Effect { vec4 colour; };
layout(location = 0) out vec4 target;
void main() { target = colour; }
)";

TEST_F(ExecutorOnGl, EffectFromItsDescriptionBlendsItsColourOverTheClear) {
    DescribedEffect described(kBlendEffect, kBlendVertexCode, kBlendPixelCode);
    ASSERT_TRUE(described.ready);
    KZEFFECT& effect = described.effect;
    KZEFFECT_BINDING& binding = described.binding;
    const float colour[4] = {0, 0, 1, 0.5f};
    std::memcpy(binding.data + effect.FindParameter(KZStringCrcConst("Colour"))->offset, colour, sizeof colour);
    uint8_t elements[1][KZVERTEXELEMENT_SIZE];
    KZVertexElement_Init(elements[0], KZStringCrcConst("POSITION"), 1, 0, 3, 32);
    KZVERTEXDECLARATION declaration;
    KZVertexDeclaration_Init(&declaration, elements[0], 1, 1);

    constexpr uint32_t kSize = 16;
    KZTEXTURE target;
    MakeTarget(&target, kSize);
    DrawOverRed(&target, [&](KZDISPLAYLIST* list) {
        list->SetDeclaration(&declaration);
        list->SetEffectBinding(&binding, &effect.passes[0]);
        // The upper-left half of the target.
        const float triangle[3][3] = {{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}};
        KZDisplayList_DrawUserPrimitives(list, 4, 3, triangle, sizeof triangle[0], 0, 1);
    });
    const std::vector<Rgba> pixels = ReadPixels(&target);
    ASSERT_EQ(pixels.size(), size_t(kSize) * kSize);
    const Rgba red{255, 0, 0, 255};
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            if (x + y == kSize - 1) continue;  // centres on the diagonal edge
            const Rgba pixel = pixels[y * kSize + x];
            if (x + y > kSize - 1) {
                ASSERT_EQ(pixel, red) << x << "," << y;
                continue;
            }
            // Half the blue over half the red; the alpha adds up to one.
            EXPECT_NEAR(pixel[0], 128, 1) << x << "," << y;
            EXPECT_EQ(pixel[1], 0) << x << "," << y;
            EXPECT_NEAR(pixel[2], 128, 1) << x << "," << y;
            ASSERT_EQ(pixel[3], 255) << x << "," << y;
        }
    }
    target.Destroy();
}

// The effect samples its sampler slot's texture through the parameter's
// register; the slot's own states (point filtering) win over the texture's.
constexpr char kSampleEffect[] = R"("fx": {
    "Sampler": {"Source": {"MAGFILTER": "POINT", "MINFILTER": "POINT", "MIPFILTER": "POINT",
                           "ADDRESSU": "CLAMP", "ADDRESSV": "CLAMP"}},
    "Technique": {"Main": {"Pass": {"P0": {
        "VS": {"Binary": "vs", "Profile": "vs_5_0"},
        "PS": {"Binary": "ps", "Profile": "ps_5_0", "Output": {"SV_Target0": {}},
               "Texture": [[0, 3]], "Sampler": [[0, 3]]},
        "ZENABLE": false, "CULLMODE": "NONE"
    }}}}})";
constexpr char kSampleVertexCode[] = R"(//kzglsl vertex
#version 450
layout(location = 0) out vec2 uv;
out gl_PerVertex { vec4 gl_Position; };
void main() {
    // One triangle past the corners: texture coordinates 0-1 span the target.
    vec2 corner = vec2(float((gl_VertexID & 1) * 2), float((gl_VertexID >> 1) * 2));
    uv = corner;
    gl_Position = vec4(corner.x * 2.0 - 1.0, 1.0 - corner.y * 2.0, 0.0, 1.0);
}
)";
constexpr char kSamplePixelCode[] = R"(//kzglsl pixel
#version 450
layout(binding = KZ_TEXTURE(3)) uniform sampler2D source;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 target;
void main() { target = texture(source, uv); }
)";

TEST_F(ExecutorOnGl, EffectSamplesItsSlotsTextureAtTheParametersRegister) {
    DescribedEffect described(kSampleEffect, kSampleVertexCode, kSamplePixelCode);
    ASSERT_TRUE(described.ready);
    KZEFFECT& effect = described.effect;
    KZEFFECT_BINDING& binding = described.binding;
    // Red, green / blue, white; the texture itself asks for linear filtering.
    const Rgba texels[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    KZTEXTURE source;
    ASSERT_EQ(KZTexture_Create(&source, 28, 2, 2, 1, 1, 1, texels, 5, KZTEXTURE_ROLE_SAMPLED, nullptr, 0x1111, 0,
                               __LINE__),
              1);
    source.SetMinFilter(2);
    source.SetMagFilter(2);
    ASSERT_NE(KZEffectBinding_SetTextureByName(&binding, KZStringCrcConst("Source"), &source), 0);

    constexpr uint32_t kSize = 16;
    KZTEXTURE target;
    MakeTarget(&target, kSize);
    DrawOverRed(&target, [&](KZDISPLAYLIST* list) {
        list->SetEffectBinding(&binding, &effect.passes[0]);
        list->Draw(4, 3, 0, 1, 0);
    });
    const std::vector<Rgba> pixels = ReadPixels(&target);
    ASSERT_EQ(pixels.size(), size_t(kSize) * kSize);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
            ASSERT_EQ(pixels[y * kSize + x], texels[(y >= kSize / 2) * 2 + (x >= kSize / 2)]) << x << "," << y;
    KZEffectBinding_SetTextureByName(&binding, KZStringCrcConst("Source"), nullptr);
    source.Destroy();
    target.Destroy();
}

}  // namespace
