// Immediate primitives drawn over the OpenGL device (headless, software): the
// test's thread holds the context and plays the render thread, recording a
// list over a square target cleared to a colour, running it and reading the
// target back.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzbuiltineffects.h"
#include "kzlibrary/graphics/kzdevicestate.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylist_test_helpers.h"
#include "kzlibrary/graphics/kzdisplaylistexec.h"
#include "kzlibrary/graphics/kzdisplaylistpool.h"
#include "kzlibrary/graphics/kzdrawprim.h"
#include "kzlibrary/graphics/kzgraphics_gl_test_fixture.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/thread/kzevent.h"

class KZDrawPrimOnGlTest : public KZGraphicsOnGlTest {
protected:
    using Rgba = std::array<uint8_t, 4>;

    void SetUp() override {
        // Compiling needs no driver threads; none are left for the leak
        // checker to stop when the process ends.
        setenv("LP_NUM_THREADS", "0", 0);
        KZGraphicsOnGlTest::SetUp();
        if (HasFatalFailure()) return;
        KZDeviceState_Clear();
        KZDisplayList_GetExecState()->stored_pass_mask = 0xFFFFFFFFu;
        DrawPrim_Init();
        KZBuiltinEffects_InitAll();
        KZEffect_CreateDeviceObjects();
    }
    void TearDown() override {
        if (target_.device_object) target_.Destroy();
        // The effects were built for this case's device: the next case's
        // device builds its own.
        KZEffect_ShutdownModule();
        KZGraphicsOnGlTest::TearDown();
    }

    // Records a clear of the target to the packed colour (alpha in the top
    // byte), then what record writes; runs the list and reads the target.
    template <class Record>
    std::vector<Rgba> DrawOver(uint32_t clear_colour, Record record) {
        return DrawOverTarget(kSize, kSize, clear_colour, record);
    }
    // The same over a target of the size (made on first use).
    template <class Record>
    std::vector<Rgba> DrawOverTarget(uint32_t width, uint32_t height, uint32_t clear_colour, Record record) {
        if (!target_.device_object &&
            KZTexture_Create(&target_, 28, width, height, 1, 1, 1, nullptr, 5, KZTEXTURE_ROLE_GPU_WRITTEN_SAMPLED,
                             nullptr, 0x5678, 0, __LINE__) != 1)
            return {};
        {
            kztest::ScopedPool scoped(1, 1, 256 * 1024);
            KZDISPLAYLIST* list = KZDisplayListPool_Acquire(1, 0.0f);
            if (!list) return {};
            list->SetSingleTexture(&target_, nullptr, 0, 0, 0);
            list->ClearColorDepth(1.0f, 0, 0, 0, clear_colour, 1);
            record(list);
            KZDisplayListPool_Submit(list, 0);
            KZDISPLAYLIST* next = KZDisplayListPool_TakeNext();
            if (next != list) return {};
            KZEvent_Wait(&list->jobs_done_event, KZ_WAIT_FOREVER);
            KZDisplayList_ExecuteList(list);
            list->MarkExecuted();
            KZDisplayListPool_Release(list);
        }
        return ReadPixels(&target_);
    }
    std::vector<Rgba> ReadPixels(KZTEXTURE* texture) {
        const auto resource = static_cast<plat::rhi::Resource>(texture->device_object);
        plat::rhi::Context& context = device_->GetImmediateContext();
        plat::rhi::MappedSubresource mapped;
        std::vector<Rgba> pixels(size_t(texture->width) * texture->height);
        if (context.Map(resource, 0, plat::rhi::kMapRead, 0, &mapped) != plat::rhi::Status::kOk) return {};
        for (uint32_t y = 0; y < texture->height; ++y)
            std::memcpy(&pixels[y * texture->width], static_cast<const uint8_t*>(mapped.data) + y * mapped.row_pitch,
                        texture->width * 4u);
        context.Unmap(resource, 0);
        return pixels;
    }

    // A quad over the whole target in clip space, two triangles, white
    // vertices; texture coordinates 0-1 from the top left.
    struct VERTEX {
        float x, y, z;
        uint8_t colour[4];
        float u, v;
    };
    static void FullTargetQuad(VERTEX out[6]) {
        const VERTEX corners[4] = {{-1, 1, 0.5f, {255, 255, 255, 255}, 0, 0},
                                   {1, 1, 0.5f, {255, 255, 255, 255}, 1, 0},
                                   {-1, -1, 0.5f, {255, 255, 255, 255}, 0, 1},
                                   {1, -1, 0.5f, {255, 255, 255, 255}, 1, 1}};
        const int order[6] = {0, 1, 2, 2, 1, 3};
        for (int i = 0; i < 6; ++i) out[i] = corners[order[i]];
    }
    // Draws the quad as an immediate batch through the binding.
    static void DrawQuad(KZEFFECT_BINDING* binding) {
        VERTEX quad[6];
        FullTargetQuad(quad);
        uint8_t* memory = DrawPrim_Begin(4, DrawPrim_GetColouredTexturedDeclaration(), binding, nullptr);
        if (!memory) return;
        std::memcpy(memory, quad, sizeof quad);
        DrawPrim_End(6);
    }

    static constexpr uint32_t kSize = 16;
    KZTEXTURE target_;
};
