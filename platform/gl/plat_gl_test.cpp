#include "platform/gl/plat_gl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/plat_window.h"

namespace plat::gl {
namespace {

// GL numbers the read-back test needs (no GL headers: the table is by name).
constexpr unsigned kFramebuffer = 0x8D40;
constexpr unsigned kColorAttachment0 = 0x8CE0;
constexpr unsigned kTexture2D = 0x0DE1;
constexpr unsigned kRgba8 = 0x8058;
constexpr unsigned kRgba = 0x1908;
constexpr unsigned kUnsignedByte = 0x1401;
constexpr unsigned kColorBufferBit = 0x4000;
constexpr unsigned kFramebufferComplete = 0x8CD5;

void UseSoftwareDrivers() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

std::unique_ptr<Context> Headless() {
    UseSoftwareDrivers();
    Outcome outcome;
    auto context = Context::CreateHeadless(ContextRequest{}, &outcome);
    EXPECT_TRUE(context) << outcome.message;
    return context;
}

TEST(GlContext, HeadlessContextIsCoreAtLeast33AndCurrentNowhere) {
    auto context = Headless();
    ASSERT_TRUE(context);
    EXPECT_TRUE(context->IsHeadless());
    EXPECT_TRUE(VersionAtLeast(context->Major(), context->Minor(), 3, 3))
        << context->Major() << "." << context->Minor();
    EXPECT_FALSE(context->IsCurrentOnThisThread());
    EXPECT_TRUE(context->SwapBuffers());
}

TEST(GlContext, OnlyTheHolderUsesAndReleasesTheContext) {
    auto context = Headless();
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->MakeCurrent().ok());
    EXPECT_TRUE(context->MakeCurrent().ok()) << "the holder may ask again";
    Status other_make = Status::Ok, other_release = Status::Ok;
    std::thread([&] {
        other_make = context->MakeCurrent().status;
        other_release = context->ReleaseCurrent().status;
    }).join();
    EXPECT_EQ(other_make, Status::WrongThread);
    EXPECT_EQ(other_release, Status::WrongThread);
    ASSERT_TRUE(context->ReleaseCurrent().ok());
    EXPECT_EQ(context->ReleaseCurrent().status, Status::WrongThread);

    Status handed_over = Status::WrongThread;
    std::thread([&] {
        handed_over = context->MakeCurrent().status;
        context->ReleaseCurrent();
    }).join();
    EXPECT_EQ(handed_over, Status::Ok);
}

// Clears an offscreen target through entry points found by name and reads
// it back: the path the engine's headless pixel tests stand on.
TEST(GlContext, CurrentContextFollowsMakeAndReleaseOnItsThreadOnly) {
    auto context = Headless();
    ASSERT_TRUE(context);
    EXPECT_EQ(CurrentContext(), nullptr);
    ASSERT_TRUE(context->MakeCurrent().ok());
    EXPECT_EQ(CurrentContext(), context.get());
    Context* seen_elsewhere = context.get();
    std::thread([&] { seen_elsewhere = CurrentContext(); }).join();
    EXPECT_EQ(seen_elsewhere, nullptr);
    ASSERT_TRUE(context->ReleaseCurrent().ok());
    EXPECT_EQ(CurrentContext(), nullptr);
    EXPECT_EQ(CurrentLoader(), nullptr);
}

TEST(GlContext, SharedContextIsOfTheSameVersionAndCurrentOnAnotherThreadAtOnce) {
    auto context = Headless();
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->MakeCurrent().ok());
    Outcome outcome;
    std::unique_ptr<Context> shared;
    bool current = false;
    std::thread([&] {
        shared = context->CreateShared(&outcome);
        if (shared) current = shared->MakeCurrent().ok() && CurrentContext() == shared.get();
        if (shared) shared->ReleaseCurrent();
    }).join();
    ASSERT_TRUE(shared) << outcome.message;
    EXPECT_TRUE(current);
    EXPECT_EQ(shared->Major(), context->Major());
    EXPECT_EQ(shared->Minor(), context->Minor());
    EXPECT_TRUE(context->IsCurrentOnThisThread());
    shared.reset();
    EXPECT_EQ(CurrentContext(), context.get()) << "destroying another context leaves this one";
    ASSERT_TRUE(context->ReleaseCurrent().ok());
}

TEST(GlContext, HeadlessClearReadsBackExactly) {
    auto context = Headless();
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->MakeCurrent().ok());
    auto gen_textures = reinterpret_cast<void (*)(int, unsigned*)>(context->ProcAddress("glGenTextures"));
    auto bind_texture = reinterpret_cast<void (*)(unsigned, unsigned)>(context->ProcAddress("glBindTexture"));
    auto tex_storage = reinterpret_cast<void (*)(unsigned, int, unsigned, int, int)>(
        context->ProcAddress("glTexStorage2D"));
    auto gen_framebuffers = reinterpret_cast<void (*)(int, unsigned*)>(context->ProcAddress("glGenFramebuffers"));
    auto bind_framebuffer = reinterpret_cast<void (*)(unsigned, unsigned)>(context->ProcAddress("glBindFramebuffer"));
    auto attach = reinterpret_cast<void (*)(unsigned, unsigned, unsigned, unsigned, int)>(
        context->ProcAddress("glFramebufferTexture2D"));
    auto status = reinterpret_cast<unsigned (*)(unsigned)>(context->ProcAddress("glCheckFramebufferStatus"));
    auto viewport = reinterpret_cast<void (*)(int, int, int, int)>(context->ProcAddress("glViewport"));
    auto clear_color = reinterpret_cast<void (*)(float, float, float, float)>(context->ProcAddress("glClearColor"));
    auto clear = reinterpret_cast<void (*)(unsigned)>(context->ProcAddress("glClear"));
    auto read_pixels = reinterpret_cast<void (*)(int, int, int, int, unsigned, unsigned, void*)>(
        context->ProcAddress("glReadPixels"));
    ASSERT_TRUE(gen_textures && bind_texture && tex_storage && gen_framebuffers && bind_framebuffer && attach &&
                status && viewport && clear_color && clear && read_pixels);

    unsigned texture = 0, framebuffer = 0;
    gen_textures(1, &texture);
    bind_texture(kTexture2D, texture);
    tex_storage(kTexture2D, 1, kRgba8, 8, 4);
    gen_framebuffers(1, &framebuffer);
    bind_framebuffer(kFramebuffer, framebuffer);
    attach(kFramebuffer, kColorAttachment0, kTexture2D, texture, 0);
    ASSERT_EQ(status(kFramebuffer), kFramebufferComplete);
    viewport(0, 0, 8, 4);
    clear_color(1.0f, 0.0f, 0.0f, 1.0f);
    clear(kColorBufferBit);
    std::vector<uint8_t> pixels(8 * 4 * 4, 0x55);
    read_pixels(0, 0, 8, 4, kRgba, kUnsignedByte, pixels.data());
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i + 0], 255) << i;
        ASSERT_EQ(pixels[i + 1], 0) << i;
        ASSERT_EQ(pixels[i + 2], 0) << i;
        ASSERT_EQ(pixels[i + 3], 255) << i;
    }
    context->ReleaseCurrent();
}

TEST(GlContext, MissingEntryPointIsNull) {
    auto context = Headless();
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->MakeCurrent().ok());
    // Mesa answers any gl-prefixed name with a dispatch stub, so only a name
    // outside the GL namespace shows the loader's null.
    EXPECT_EQ(context->ProcAddress("notAnEntryPoint"), nullptr);
    context->ReleaseCurrent();
}

// A driver whose glGetIntegerv answers version 3.2.
void* OldDriver(const char* name) {
    if (std::string(name) != "glGetIntegerv") return nullptr;
    return reinterpret_cast<void*>(+[](unsigned what, int* value) { *value = what == 0x821B ? 3 : 2; });
}
void* EmptyDriver(const char*) { return nullptr; }

TEST(GlVersion, VersionIsReadThroughTheLoaderAndGated) {
    int major = -1, minor = -1;
    ASSERT_TRUE(ReadContextVersion(&OldDriver, &major, &minor));
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 2);
    EXPECT_FALSE(VersionAtLeast(major, minor, 3, 3));
    EXPECT_FALSE(ReadContextVersion(&EmptyDriver, &major, &minor));
    EXPECT_EQ(major, 0);
    struct Case {
        int major, minor;
        bool ok;
    } cases[] = {{3, 3, true}, {3, 2, false}, {2, 9, false}, {4, 0, true}, {4, 5, true}};
    for (const Case& c : cases) EXPECT_EQ(VersionAtLeast(c.major, c.minor, 3, 3), c.ok) << c.major << c.minor;
}

TEST(GlContext, WindowContextOnTheVideoThread) {
    UseSoftwareDrivers();
    std::string error;
    ASSERT_TRUE(window::VideoInit(&error)) << error;
    Outcome outcome;
    ASSERT_TRUE(PrepareWindowPixelFormat(PixelFormat{}, &outcome)) << outcome.message;
    window::Window window;
    window::WindowDesc desc;
    desc.title = "gl";
    desc.hidden = true;
    ASSERT_TRUE(window.Create(desc, &error)) << error;
    {
        auto context = Context::CreateForWindow(window, ContextRequest{}, &outcome);
        ASSERT_TRUE(context) << outcome.message;
        EXPECT_FALSE(context->IsHeadless());
        EXPECT_TRUE(VersionAtLeast(context->Major(), context->Minor(), 3, 3));
        ASSERT_TRUE(context->MakeCurrent().ok());
        EXPECT_TRUE(context->SwapBuffers());
        EXPECT_TRUE(context->ReleaseCurrent().ok());
    }
    window.Destroy();
    // Video stays up as in the game: stopping it unloads the GL driver, and
    // Mesa's drivers do not free everything when unloaded.
}

TEST(GlContext, WindowContextNeedsAWindow) {
    window::Window closed;
    Outcome outcome;
    EXPECT_FALSE(Context::CreateForWindow(closed, ContextRequest{}, &outcome));
    EXPECT_EQ(outcome.status, Status::NoDisplay);
}

}  // namespace
}  // namespace plat::gl
