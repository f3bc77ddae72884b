#include "kzlibrary/graphics/kzglstartup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "kzlibrary/graphics/kzglentrypoints.h"
#include "platform/gl/plat_gl.h"

namespace {

// Headless contexts on Mesa's software rasteriser: no display, no GPU needed.
class GLStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        setenv("KZPLAT_MESSAGEBOX", "stderr", 1);
        // The driver runs threads of its own: a forked child could inherit a
        // held lock.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        KZScreen_DestroyGLContext();
        KZScreen_SetGLLoaderOverride(nullptr);
    }
    void TearDown() override {
        KZScreen_SetGLLoaderOverride(nullptr);
        KZScreen_DestroyGLContext();
    }
};

void* WithoutBlendColor(const char* name, KZSCREEN_GL_LOADER driver) {
    return std::strcmp(name, "glBlendColor") == 0 ? nullptr : driver(name);
}

void* Version32(const char* name, KZSCREEN_GL_LOADER driver) {
    if (std::strcmp(name, "glGetIntegerv") != 0) return driver(name);
    return reinterpret_cast<void*>(+[](unsigned what, int* value) { *value = what == 0x821B ? 3 : 2; });
}

TEST_F(GLStartupTest, TableRunsFromTheRegistryOrder) {
    EXPECT_STREQ(KZGL_ENTRY_POINTS[0].name, "glBlendColor");
    EXPECT_STREQ(KZGL_ENTRY_POINTS[1].name, "glBlendEquation");
    EXPECT_STREQ(KZGL_ENTRY_POINTS[2].name, "glDrawRangeElements");
    EXPECT_STREQ(KZGL_ENTRY_POINTS[KZGL_ENTRY_COUNT - 1].name, "glTextureStorage3DMultisampleEXT");
    int arb = 0, ext = 0;
    for (uint32_t i = 0; i < KZGL_ENTRY_COUNT; ++i) {
        const KZGL_ENTRY_POINT_INFO& e = KZGL_ENTRY_POINTS[i];
        if (i > 0) {
            const KZGL_ENTRY_POINT_INFO& p = KZGL_ENTRY_POINTS[i - 1];
            EXPECT_LE(p.major * 10 + p.minor, e.major * 10 + e.minor) << e.name;
        }
        arb += std::strlen(e.extension) > 0 && std::strstr(e.extension, "_ARB_") != nullptr;
        ext += std::strlen(e.extension) > 0 && std::strstr(e.extension, "_EXT_") != nullptr;
    }
    EXPECT_EQ(arb, 24);
    EXPECT_EQ(ext, 16);
}

TEST_F(GLStartupTest, HeadlessStartBindsEveryEntryPointAndReleasesTheContext) {
    ASSERT_EQ(KZScreen_CreateGLContext(1, 0), 1);
    plat::gl::Context* context = KZScreen_GetGLContext();
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(context->IsCurrentOnThisThread()) << "current on no thread between frames";
    for (uint32_t i = 0; i < KZGL_ENTRY_COUNT; ++i) ASSERT_NE(KZGL_ENTRY_ADDRESSES[i], nullptr) << i;
    EXPECT_NE(KZGL_ENTRY_ADDRESSES[KZGL_glClearBufferfv], reinterpret_cast<void*>(&KZScreen_GLUnresolved));
    EXPECT_EQ(KZScreen_CreateGLContext(1, 0), 1) << "there is no re-creation";
    EXPECT_EQ(KZScreen_GetGLContext(), context);

    ASSERT_TRUE(KZScreen_GLMakeCurrent());
    bool other = true;
    std::thread([&] { other = KZScreen_GLMakeCurrent(); }).join();
    EXPECT_FALSE(other) << "only the lock holder's thread may use the context";
    KZScreen_GLReleaseCurrent();
}

TEST_F(GLStartupTest, MissingEntryPointStartsAndFailsOnlyWhenCalled) {
    KZScreen_SetGLLoaderOverride(&WithoutBlendColor);
    ASSERT_EQ(KZScreen_CreateGLContext(1, 0), 1);
    void* stub = reinterpret_cast<void*>(&KZScreen_GLUnresolved);
    EXPECT_EQ(KZGL_ENTRY_ADDRESSES[KZGL_glBlendColor], stub);
    EXPECT_NE(KZGL_ENTRY_ADDRESSES[KZGL_glBlendEquation], stub);
    auto blend_color = reinterpret_cast<void (*)(float, float, float, float)>(KZGL_ENTRY_ADDRESSES[KZGL_glBlendColor]);
    EXPECT_EXIT(blend_color(0, 0, 0, 0), ::testing::ExitedWithCode(1),
                "Unresolved OpenGL function\nThis application requires OpenGL 3.3\n");
}

TEST_F(GLStartupTest, OldDriverIsRefusedWithBothVersions) {
    KZScreen_SetGLLoaderOverride(&Version32);
    EXPECT_EQ(KZScreen_CreateGLContext(0, 0), 0);
    EXPECT_EQ(KZScreen_GetGLContext(), nullptr) << "a failed version check leaves no context";
    EXPECT_EXIT(KZScreen_CreateGLContext(1, 0), ::testing::ExitedWithCode(1),
                "Expected OpenGL version 3.3 or later: got version 3.2\nThis application requires OpenGL 3.3");
}

}  // namespace
