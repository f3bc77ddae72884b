#include "platform/window/plat_window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace plat::window {
namespace {

// SDL's offscreen driver needs no display server, so these run on machines
// without X; a driver named in the environment (x11 under Xvfb) wins.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        // Video an earlier case left running (as the game does) stays running:
        // stopping it would unload the GL driver under what SDL still holds
        // of that case's windows.
        video_was_running_ = !VideoDriverName().empty();
        std::string error;
        ASSERT_TRUE(VideoInit(&error)) << error;
    }
    void TearDown() override {
        SetInputSink(nullptr, nullptr);
        window_.Destroy();
        if (!video_was_running_) VideoQuit();
    }
    void Open(int32_t width = 800, int32_t height = 600) {
        WindowDesc desc;
        desc.title = "window test";
        desc.width = width;
        desc.height = height;
        desc.opengl = false;
        std::string error;
        ASSERT_TRUE(window_.Create(desc, &error)) << error;
    }
    Window window_;
    bool video_was_running_ = false;
};

struct Recorded {
    std::vector<Event> events;
    std::vector<uint32_t> windows;
    std::vector<uint32_t> input_types;
};

void Record(const Event& event, uint32_t window_id, void* context) {
    auto* r = static_cast<Recorded*>(context);
    r->events.push_back(event);
    r->windows.push_back(window_id);
}

void RecordInput(const SDL_Event& event, void* context) {
    static_cast<Recorded*>(context)->input_types.push_back(event.type);
}

SDL_Event WindowEvent(uint32_t window_id, uint8_t which, int32_t a = 0, int32_t b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window_id;
    e.window.event = which;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

TEST_F(WindowTest, VideoBelongsToTheThreadThatStartedIt) {
    std::string again;
    EXPECT_TRUE(VideoInit(&again));
    EXPECT_TRUE(IsVideoThread());
    Open();
    bool other_init = true, other_is_video = true;
    int other_pumped = -1;
    Window other_window;
    bool other_created = true;
    std::thread([&] {
        std::string error;
        other_init = VideoInit(&error);
        other_is_video = IsVideoThread();
        other_pumped = PumpEvents(nullptr, nullptr);
        other_created = other_window.Create(WindowDesc{}, &error);
    }).join();
    EXPECT_FALSE(other_init);
    EXPECT_FALSE(other_is_video);
    EXPECT_EQ(other_pumped, 0);
    EXPECT_FALSE(other_created);
}

TEST_F(WindowTest, PumpOffTheVideoThreadLeavesTheQueueAlone) {
    Open();
    ASSERT_TRUE(PushEvent(WindowEvent(window_.Id(), SDL_WINDOWEVENT_CLOSE)));
    std::thread([] { EXPECT_EQ(PumpEvents(nullptr, nullptr), 0); }).join();
    Recorded r;
    PumpEvents(&Record, &r);
    bool closed = false;
    for (const Event& e : r.events) closed |= e.kind == EventKind::Close;
    EXPECT_TRUE(closed);
}

TEST_F(WindowTest, ClientSizeIsRaisedToTheMinimum) {
    Open(320, 200);
    Rect r = window_.ClientRect();
    EXPECT_EQ(r.width, kMinClientWidth);
    EXPECT_EQ(r.height, kMinClientHeight);
    ASSERT_TRUE(window_.SetClientSize(1000, 100));
    r = window_.ClientRect();
    EXPECT_EQ(r.width, 1000);
    EXPECT_EQ(r.height, kMinClientHeight);
}

TEST_F(WindowTest, WindowEventsAreTranslated) {
    Open();
    const uint32_t id = window_.Id();
    struct Case {
        uint8_t sdl;
        EventKind kind;
    } cases[] = {
        {SDL_WINDOWEVENT_CLOSE, EventKind::Close},
        {SDL_WINDOWEVENT_FOCUS_GAINED, EventKind::FocusGained},
        {SDL_WINDOWEVENT_FOCUS_LOST, EventKind::FocusLost},
        {SDL_WINDOWEVENT_MINIMIZED, EventKind::Minimised},
        {SDL_WINDOWEVENT_MAXIMIZED, EventKind::Maximised},
        {SDL_WINDOWEVENT_RESTORED, EventKind::Restored},
        {SDL_WINDOWEVENT_EXPOSED, EventKind::Exposed},
        {SDL_WINDOWEVENT_ENTER, EventKind::MouseEnter},
        {SDL_WINDOWEVENT_LEAVE, EventKind::MouseLeave},
    };
    for (const Case& c : cases) {
        Event out;
        uint32_t window_id = 0;
        ASSERT_TRUE(TranslateEvent(WindowEvent(id, c.sdl), &out, &window_id)) << int(c.sdl);
        EXPECT_EQ(out.kind, c.kind) << int(c.sdl);
        EXPECT_EQ(window_id, id);
    }
    Event out;
    uint32_t window_id = 0;
    ASSERT_TRUE(TranslateEvent(WindowEvent(id, SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720), &out, &window_id));
    EXPECT_EQ(out.kind, EventKind::SizeChanged);
    EXPECT_EQ(out.a, 1280);
    EXPECT_EQ(out.b, 720);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_TRUE(TranslateEvent(quit, &out, &window_id));
    EXPECT_EQ(out.kind, EventKind::Quit);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(TranslateEvent(key, &out, &window_id));
    EXPECT_TRUE(IsInputEvent(key));
    EXPECT_FALSE(IsInputEvent(quit));
    EXPECT_TRUE(IsInputEvent(WindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_FALSE(IsInputEvent(WindowEvent(id, SDL_WINDOWEVENT_CLOSE)));
}

TEST_F(WindowTest, InputEventsGoToTheSinkAndDeviceChangesAreCounted) {
    Open();
    Recorded r;
    SetInputSink(&RecordInput, &r);
    const uint32_t before = DeviceChangeCount();

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = window_.Id();
    key.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    SDL_Event added{};
    added.type = SDL_JOYDEVICEADDED;
    added.jdevice.which = 3;
    ASSERT_TRUE(PushEvent(key));
    ASSERT_TRUE(PushEvent(wheel));
    ASSERT_TRUE(PushEvent(added));
    PumpEvents(&Record, &r);

    std::vector<uint32_t> wanted = {SDL_KEYDOWN, SDL_MOUSEWHEEL, SDL_JOYDEVICEADDED};
    std::vector<uint32_t> seen;
    for (uint32_t t : r.input_types) {
        if (t == SDL_KEYDOWN || t == SDL_MOUSEWHEEL || t == SDL_JOYDEVICEADDED) seen.push_back(t);
    }
    EXPECT_EQ(seen, wanted);
    bool device_event = false;
    for (const Event& e : r.events) device_event |= e.kind == EventKind::DeviceAdded && e.a == 3;
    EXPECT_TRUE(device_event);
    EXPECT_EQ(DeviceChangeCount(), (before + 1) | 1u);
    EXPECT_NE(DeviceChangeCount(), 0u);
}

TEST_F(WindowTest, DisplaysAreListed) {
    ASSERT_GE(DisplayCount(), 1);
    Rect bounds;
    ASSERT_TRUE(DisplayBounds(0, &bounds));
    EXPECT_GT(bounds.width, 0);
    EXPECT_GT(bounds.height, 0);
    DisplayMode desktop;
    EXPECT_TRUE(DesktopMode(0, &desktop));
    EXPECT_EQ(desktop.width, bounds.width);
    EXPECT_FALSE(DisplayBounds(99, &bounds));
}

// The colour-depth check asks before any window thread exists, and again
// from the video thread; another thread cannot ask while video runs.
// Stops video to ask before it starts: after an earlier case made a GL window
// video cannot be stopped cleanly (the GL driver unloads under what SDL
// keeps), so CTest runs this case in a process of its own.
class WindowDepthAlone : public WindowTest {};

TEST_F(WindowDepthAlone, TheDesktopDepthIsReadOnTheVideoThreadAndBeforeVideoStarts) {
    DisplayMode desktop;
    ASSERT_TRUE(DesktopMode(0, &desktop));
    uint32_t bits = 0;
    ASSERT_TRUE(DesktopBitsPerPixel(0, &bits));
    EXPECT_EQ(bits, desktop.bits_per_pixel);
    EXPECT_GE(bits, 16u);
    bool answered = true;
    std::thread([&] { answered = DesktopBitsPerPixel(0, &bits); }).join();
    EXPECT_FALSE(answered);

    if (video_was_running_) GTEST_SKIP() << "video was left running by an earlier case in this process";
    VideoQuit();
    bits = 0;
    EXPECT_TRUE(DesktopBitsPerPixel(0, &bits));
    EXPECT_EQ(bits, desktop.bits_per_pixel);
    std::string error;
    ASSERT_TRUE(VideoInit(&error)) << error;  // the video system starts again after the question
}

TEST_F(WindowTest, BorderlessCoversItsDisplayAndWindowedGetsDecorationsBack) {
    Open();
    Rect bounds;
    ASSERT_TRUE(DisplayBounds(0, &bounds));
    ASSERT_TRUE(window_.ApplyMode(Mode::Borderless, 800, 600, 0));
    // The offscreen driver keeps no decorations to take away.
    const bool has_borders = VideoDriverName() != "offscreen";
    if (has_borders) {
        EXPECT_TRUE(window_.IsBorderless());
    }
    Rect r = window_.ClientRect();
    EXPECT_EQ(r.width, bounds.width);
    EXPECT_EQ(r.height, bounds.height);
    EXPECT_EQ(window_.CurrentMode(), Mode::Borderless);
    ASSERT_TRUE(window_.ApplyMode(Mode::Windowed, 700, 500, 0));
    EXPECT_FALSE(window_.IsBorderless());
    r = window_.ClientRect();
    EXPECT_EQ(r.width, 700);
    EXPECT_EQ(r.height, 500);
}

TEST_F(WindowTest, IconNeedsPixels) {
    Open();
    std::vector<uint8_t> pixels(16 * 16 * 4, 0xFF);
    EXPECT_TRUE(window_.SetIcon(pixels.data(), 16, 16));
    EXPECT_FALSE(window_.SetIcon(nullptr, 16, 16));
    EXPECT_FALSE(window_.SetIcon(pixels.data(), 0, 16));
}

TEST_F(WindowTest, PaintedPictureFillsTheClientArea) {
    Open();
    ASSERT_TRUE(window_.SetClientSize(64, 32));
    // Two columns, red then blue, stretched across the area.
    const uint8_t picture[] = {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF};
    ASSERT_TRUE(window_.PaintClient(picture, 2, 1));
    SDL_Surface* surface = SDL_GetWindowSurface(window_.Native());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(SDL_LockSurface(surface), 0);
    auto colour_at = [&](int x, int y) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    };
    EXPECT_EQ(colour_at(0, 0), 0xFF0000u);
    EXPECT_EQ(colour_at(surface->w / 2 - 1, surface->h - 1), 0xFF0000u);
    EXPECT_EQ(colour_at(surface->w - 1, surface->h / 2), 0x0000FFu);
    SDL_UnlockSurface(surface);
    EXPECT_FALSE(window_.PaintClient(nullptr, 2, 1));
    EXPECT_FALSE(window_.PaintClient(picture, 0, 1));
}

}  // namespace
}  // namespace plat::window
