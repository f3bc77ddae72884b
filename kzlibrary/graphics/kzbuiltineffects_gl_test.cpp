// The built-in effects' shaders on the OpenGL device (headless, software).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzbuiltineffects.h"
#include "platform/rhi/plat_rhi.h"
#include "platform/rhi/plat_rhi_gl.h"
#include "platform/rhi/plat_rhi_gl_testing.h"

namespace rhi = plat::rhi;

namespace {

class BuiltinEffectsOnGl : public rhi::HeadlessGlDeviceTest {
protected:
    void SetUp() override {
        // Compiling needs no driver threads; none are left for the leak
        // checker to stop when the process ends.
        setenv("LP_NUM_THREADS", "0", 0);
        HeadlessGlDeviceTest::SetUp();
        KZBuiltinEffects_InitAll();
        KZEffect_CreateDeviceObjects();
    }
    // Compiles every stage of every pass; the failures, one line each.
    std::string CompileAll(const char* name, const KZEFFECT_BINDING* binding) {
        std::string failures;
        if (!binding) return std::string(name) + ": not built\n";
        for (int32_t p = 0; p < binding->effect->pass_count; ++p) {
            const KZEFFECT_PASS& pass = binding->effect->passes[p];
            for (uint32_t stage = 0; stage < KZEFFECT_STAGE_COUNT; ++stage) {
                if (!(pass.stage_mask & (1u << stage))) continue;
                const KZEFFECT_SHADER& shader = pass.stages[stage];
                rhi::Shader made = rhi::Shader::kNull;
                if (device_->CreateShader(static_cast<rhi::Stage>(stage), shader.code, shader.code_size, &made) !=
                    rhi::Status::kOk) {
                    failures += std::string(name) + " pass " + std::to_string(p) + " stage " + std::to_string(stage) +
                                ": " + rhi::GlShaderLog(device_.get()) + "\n";
                    continue;
                }
                device_->Release(made);
            }
        }
        return failures;
    }
};

TEST_F(BuiltinEffectsOnGl, EveryStageOfEveryEffectCompiles) {
    for (int32_t i = 0; i < KZBUILTIN_DISPLAYLIST_EFFECT_COUNT; ++i)
        EXPECT_EQ(CompileAll(KZBuiltinEffects_GetDisplayListName(i), KZBuiltinEffects_GetDisplayListBinding(i)), "");
    for (int32_t i = 0; i < KZBUILTIN_PRIM_EFFECT_COUNT; ++i)
        EXPECT_EQ(CompileAll(KZBuiltinEffects_GetPrimName(i), KZBuiltinEffects_GetPrimBinding(i)), "");
}

}  // namespace
