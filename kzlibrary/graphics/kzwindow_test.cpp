#include "kzlibrary/graphics/kzwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/graphics/kzdisplaysettings.h"
#include "kzlibrary/png/kzpng.h"
#include "platform/input/plat_input.h"
#include "platform/window/plat_window.h"

#include <SDL2/SDL.h>

namespace {

using plat::window::Event;
using plat::window::EventKind;

TEST(WindowProgramName, BaseNameOfTheFirstToken) {
    struct Case {
        const char* command_line;
        const char* name;
    } cases[] = {
        {"\"C:\\Games\\Nested Folder\\Game.exe\" -windowed", "Game"},
        {"/usr/local/bin/qbl --x", "qbl"},
        {"  a/b/c.d.e", "c.d"},
        {"", "test"},
        {"/folder/.hidden", "test"},
        {nullptr, "test"},
    };
    for (const Case& c : cases) {
        char name[256];
        KZScreen_ProgramNameFromCommandLine(c.command_line, name);
        EXPECT_STREQ(name, c.name) << (c.command_line ? c.command_line : "(null)");
    }
    std::string long_name(300, 'n');
    char name[256];
    KZScreen_ProgramNameFromCommandLine(long_name.c_str(), name);
    EXPECT_EQ(std::strlen(name), 255u);
    EXPECT_STRNE(KZScreen_GetProgramName(), "");
}

TEST(WindowTitle, ProgramNameUntilSetAndBackAfterNull) {
    EXPECT_STREQ(KZScreen_GetWindowTitle(), KZScreen_GetProgramName());
    KZScreen_SetWindowTitle("Game Title");
    EXPECT_STREQ(KZScreen_GetWindowTitle(), "Game Title");
    // A caption longer than the buffer is cut, never written past it.
    const std::string long_title(400, 't');
    KZScreen_SetWindowTitle(long_title.c_str());
    EXPECT_EQ(std::strlen(KZScreen_GetWindowTitle()), 255u);
    KZScreen_SetWindowTitle(nullptr);
    EXPECT_STREQ(KZScreen_GetWindowTitle(), KZScreen_GetProgramName());
}

TEST(WindowRequirementText, ChosenByRendererAndLimited) {
    char text[257];
    KZScreen_FormatRequirementText(text, "RegisterClass() failed", true);
    EXPECT_STREQ(text,
                 "RegisterClass() failed\nThis application requires OpenGL 3.3\nrunning a GPU with Direct3D 10.0 "
                 "feature set or greater,\nand a CPU with SSE3 or greater.\n");
    KZScreen_FormatRequirementText(text, "x", false);
    EXPECT_STREQ(text,
                 "x\nThis application requires Direct3D 11 installed,\nrunning a GPU with Direct3D 10.0 feature set "
                 "or greater,\nand a CPU with SSE3 or greater.\n");
    std::string long_message(400, 'm');
    KZScreen_FormatRequirementText(text, long_message.c_str(), false);
    EXPECT_EQ(std::strlen(text), 256u);
}

TEST(WindowStyles, ModeWordsReplaceTheOtherModes) {
    KZScreen_ResetWindowState();
    const KZSCREEN_WINDOW_STATE& s = *KZScreen_GetWindowState();
    EXPECT_EQ(KZScreen_StyleForMode(s, 0, 1, false), 0x06ca0000u);
    EXPECT_EQ(KZScreen_StyleForMode(s, 0, 1, true), 0x00040100u);
    EXPECT_EQ(KZScreen_StyleForMode(s, 0x06ca0000u | 0x1u, 0, false), 0x86080000u | 0x1u);
    EXPECT_EQ(KZScreen_StyleForMode(s, 0x00040100u, 2, true), 0x00040008u);
}

struct EventLog {
    std::vector<int> events;
    std::vector<uint64_t> device_words;
    int paints = 0;
    std::vector<bool> keyboard_windowed;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("KZPLAT_MESSAGEBOX", "stderr", 1);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        std::string error;
        ASSERT_TRUE(plat::window::VideoInit(&error)) << error;
        KZScreen_ResetDisplay();
        KZScreen_ResetWindowState();
        KZSCREEN_WINDOW_SERVICES services{};
        services.send_event = [](int event, const void* argument, void* c) {
            auto* log = static_cast<EventLog*>(c);
            log->events.push_back(event);
            if (event == KZSCREEN_EVENT_DEVICE_CHANGE) {
                log->device_words.push_back(static_cast<const uint64_t*>(argument)[0]);
            }
        };
        services.paint = [](void* c) { ++static_cast<EventLog*>(c)->paints; };
        services.keyboard_windowed = [](bool windowed, void* c) {
            static_cast<EventLog*>(c)->keyboard_windowed.push_back(windowed);
        };
        services.context = &log_;
        KZScreen_SetWindowServices(&services);
        KZBoot_GetGlobalModuleData()->quit.store(0);
    }
    void TearDown() override {
        KZScreen_DestroyWindow();
        KZScreen_ResetWindowIcon();
        KZScreen_SetStartupImageSource(nullptr);
        KZScreen_SetWindowServices(nullptr);
        KZScreen_ResetWindowState();
        KZScreen_ResetDisplay();
        // Video stays up: the window carried a GL drawable, and stopping video
        // would unload the GL driver.
    }
    void Create(uint32_t mode, int32_t width = 320, int32_t height = 200) {
        KZScreen_GetDisplay()->settings.window_mode = mode;
        KZScreen_CreateWindow(width, height, KZSCREEN_NO_POSITION, KZSCREEN_NO_POSITION, mode, nullptr);
        ASSERT_NE(KZScreen_GetWindow(), nullptr);
    }
    static void Send(EventKind kind, int32_t a = 0, int32_t b = 0) { KZScreen_HandleWindowEvent(Event{kind, a, b}); }
    EventLog log_;
};

TEST_F(WindowTest, CreationRaisesTheSizeAndTellsTheListeners) {
    Create(KZSCREEN_WINDOWMODE_WINDOWED);
    plat::window::Rect r = KZScreen_GetWindow()->ClientRect();
    EXPECT_EQ(r.width, 640);
    EXPECT_EQ(r.height, 480);
    ASSERT_FALSE(log_.events.empty());
    EXPECT_EQ(log_.events.back(), KZSCREEN_EVENT_WINDOW_CREATED);
    ASSERT_FALSE(log_.keyboard_windowed.empty());
    EXPECT_TRUE(log_.keyboard_windowed.front());
    const KZSCREEN_WINDOW_STATE* s = KZScreen_GetWindowState();
    EXPECT_EQ(s->style, 0x06ca0000u);
    EXPECT_EQ(s->client_size, (480u << 16) | 640u);
}

TEST_F(WindowTest, AnIconSetBeforeTheWindowIsGivenToItWhenMade) {
    const std::vector<uint8_t> icon(64 * 64 * 4, 0x80);
    EXPECT_TRUE(KZScreen_SetWindowIcon(icon.data(), 64, 64));
    EXPECT_FALSE(KZScreen_IsWindowIconShown());
    Create(KZSCREEN_WINDOWMODE_WINDOWED);
    EXPECT_TRUE(KZScreen_IsWindowIconShown());
}

TEST_F(WindowTest, AnIconSetLaterChangesTheOpenWindow) {
    Create(KZSCREEN_WINDOWMODE_WINDOWED);
    EXPECT_FALSE(KZScreen_IsWindowIconShown());
    const std::vector<uint8_t> icon(32 * 16 * 4, 0x40);
    EXPECT_TRUE(KZScreen_SetWindowIcon(icon.data(), 32, 16));
    EXPECT_TRUE(KZScreen_IsWindowIconShown());
}

TEST_F(WindowTest, AnUnusableIconLeavesTheDefault) {
    const std::vector<uint8_t> icon(size_t{KZSCREEN_LARGEST_ICON + 1} * 4, 0xFF);
    struct CASE {
        const uint8_t* rgba;
        int32_t width, height;
    };
    for (const CASE& c : {CASE{nullptr, 16, 16}, CASE{icon.data(), 0, 16}, CASE{icon.data(), 16, -1},
                          CASE{icon.data(), KZSCREEN_LARGEST_ICON + 1, 1}, CASE{icon.data(), 1, KZSCREEN_LARGEST_ICON + 1}})
        EXPECT_FALSE(KZScreen_SetWindowIcon(c.rgba, c.width, c.height)) << c.width << " x " << c.height;
    Create(KZSCREEN_WINDOWMODE_WINDOWED);
    EXPECT_FALSE(KZScreen_IsWindowIconShown());
}

// A start-up picture source that counts how often the screen asks.
int g_startup_requests = 0;
KZPNG_IMAGE* g_startup_picture = nullptr;
KZPNG_IMAGE* CountedStartupPicture() {
    ++g_startup_requests;
    return g_startup_picture;
}

TEST_F(WindowTest, TheStartupPictureIsAskedForOnceWhenTheWindowOpens) {
    KZPNG_IMAGE picture;
    KZPNG_HEADER header{};
    header.width[3] = 2;
    header.height[3] = 1;
    header.bit_depth = 8;
    header.colour_type = 6;
    ASSERT_TRUE(picture.SetHeader(header));
    const uint8_t rgba[] = {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF};
    ASSERT_TRUE(picture.EncodeRgba8(rgba, 8));
    struct CASE {
        KZPNG_IMAGE* picture;
        bool painted;
    };
    for (const CASE& c : {CASE{nullptr, false}, CASE{&picture, true}}) {
        g_startup_requests = 0;
        g_startup_picture = c.picture;
        KZScreen_SetStartupImageSource(&CountedStartupPicture);
        Create(KZSCREEN_WINDOWMODE_WINDOWED);
        EXPECT_EQ(g_startup_requests, 1);
        EXPECT_EQ(KZScreen_PaintStartupImage(), c.painted);
        KZScreen_DestroyWindow();
    }
    // No window: the source is not even asked.
    g_startup_requests = 0;
    EXPECT_FALSE(KZScreen_PaintStartupImage());
    EXPECT_EQ(g_startup_requests, 0);
    g_startup_picture = nullptr;
}

TEST(WindowStartupPicture, StretchTakesThePixelUnderEachCentre) {
    // Source pixels are numbered 1, 2, ... in their first byte.
    struct CASE {
        uint32_t source_width, source_height, target_width, target_height;
        std::vector<uint8_t> expected;  // first byte of each target pixel
    };
    const CASE cases[] = {
        {2, 1, 4, 2, {1, 1, 2, 2, 1, 1, 2, 2}},  // enlarged
        {4, 1, 2, 1, {2, 4}},                    // halved: the right pixel of each pair lies under the centre
        {3, 3, 1, 1, {5}},                       // the middle one
        {3, 2, 3, 2, {1, 2, 3, 4, 5, 6}},        // same size: unchanged
        {1920, 1080, 3, 1, {}},                  // large source, only checked for bounds
    };
    for (const CASE& c : cases) {
        std::vector<uint8_t> source(size_t{c.source_width} * c.source_height * 4);
        for (size_t i = 0; i < source.size() / 4; ++i) source[i * 4] = uint8_t(i + 1);
        std::vector<uint8_t> target(size_t{c.target_width} * c.target_height * 4, 0xEE);
        KZScreen_StretchPicture(source.data(), c.source_width, c.source_height, target.data(), c.target_width,
                                c.target_height);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(target[i * 4], c.expected[i]) << c.source_width << "x" << c.source_height << " pixel " << i;
        EXPECT_EQ(std::count(target.begin(), target.end(), uint8_t{0xEE}), 0);
    }
}

TEST_F(WindowTest, FocusLossMinimisesOutsideWindowedModeAndFocusRestores) {
    Create(KZSCREEN_WINDOWMODE_BORDERLESS, 800, 600);
    const KZSCREEN_WINDOW_STATE* s = KZScreen_GetWindowState();
    Send(EventKind::FocusGained);
    EXPECT_EQ(s->application_active, 1);
    Send(EventKind::FocusLost);
    EXPECT_EQ(s->application_active, 0);
    EXPECT_EQ(s->minimised, 1);
    Send(EventKind::FocusGained);
    EXPECT_EQ(s->minimised, 0);
    EXPECT_FALSE(KZScreen_IsWindowStateGuarded());
}

TEST_F(WindowTest, WindowedModeKeepsTheWindowOnFocusLoss) {
    Create(KZSCREEN_WINDOWMODE_WINDOWED);
    Send(EventKind::FocusLost);
    EXPECT_EQ(KZScreen_GetWindowState()->minimised, 0);
}

TEST_F(WindowTest, DraggingPausesTheRenderThreadUntilTheMoveEnds) {
    Create(KZSCREEN_WINDOWMODE_WINDOWED);
    const KZSCREEN_WINDOW_STATE* s = KZScreen_GetWindowState();
    Send(EventKind::EnterSizeMove);
    EXPECT_EQ(s->in_size_move, 1);
    EXPECT_EQ(s->minimised, 1) << "no frame is presented while dragging";
    Send(EventKind::ExitSizeMove);
    EXPECT_EQ(s->minimised, 0);
}

TEST_F(WindowTest, MinimiseAndRestoreMessages) {
    Create(KZSCREEN_WINDOWMODE_BORDERLESS, 800, 600);
    const KZSCREEN_WINDOW_STATE* s = KZScreen_GetWindowState();
    Send(EventKind::Maximised);
    EXPECT_EQ(s->maximised, 1);
    Send(EventKind::Minimised);
    EXPECT_EQ(s->maximised, 0);
    EXPECT_EQ(s->last_size_request, 1);
    EXPECT_EQ(s->minimised, 1);
    Send(EventKind::Restored);
    EXPECT_EQ(s->last_size_request, 0);
    EXPECT_EQ(s->minimised, 0);
    Send(EventKind::SizeChanged, 1024, 700);
    EXPECT_EQ(s->client_size, (700u << 16) | 1024u);
}

TEST_F(WindowTest, GuardedChangesDoNotStartAnother) {
    Create(KZSCREEN_WINDOWMODE_BORDERLESS, 800, 600);
    KZScreen_SetMinimised(true);
    EXPECT_EQ(KZScreen_GetWindowState()->minimised, 1);
    KZScreen_SetMinimised(true);  // already minimised: nothing
    EXPECT_EQ(KZScreen_GetWindowState()->minimised, 1);
    KZScreen_SetMinimised(false);
    EXPECT_EQ(KZScreen_GetWindowState()->minimised, 0);
}

TEST_F(WindowTest, PaintOnlyWithADeviceAndOutsideModeChanges) {
    Create(KZSCREEN_WINDOWMODE_WINDOWED);
    Send(EventKind::Exposed);
    EXPECT_EQ(log_.paints, 0);
    KZScreen_GetDisplay()->startup_count = 1;
    Send(EventKind::Exposed);
    EXPECT_EQ(log_.paints, 1);
    KZScreen_GetDisplay()->mode_change = 1;
    Send(EventKind::Exposed);
    EXPECT_EQ(log_.paints, 1);
}

TEST_F(WindowTest, DeviceChangesBecomeDisplayEventZero) {
    Create(KZSCREEN_WINDOWMODE_WINDOWED);
    Send(EventKind::DeviceAdded, 2);
    Send(EventKind::DeviceRemoved, 7);
    ASSERT_EQ(log_.device_words.size(), 2u);
    EXPECT_EQ(log_.device_words[0], 0x8000u);
    EXPECT_EQ(log_.device_words[1], 0x8004u);
}

TEST_F(WindowTest, PumpReportsAndRunsOnlyOnTheWindowThread) {
    Create(KZSCREEN_WINDOWMODE_WINDOWED);
    log_.events.clear();
    std::thread([] { KZScreen_PumpMessages(); }).join();
    EXPECT_TRUE(log_.events.empty());
    KZScreen_PumpMessages();
    ASSERT_FALSE(log_.events.empty());
    EXPECT_EQ(log_.events.back(), KZSCREEN_EVENT_MESSAGES_PUMPED);
}

TEST_F(WindowTest, PumpedKeysReachTheInputDevices) {
    Create(KZSCREEN_WINDOWMODE_WINDOWED);
    plat::Input_ResetEvents();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = KZScreen_GetWindow()->Id();
    key.key.keysym.scancode = SDL_SCANCODE_A;
    ASSERT_TRUE(plat::window::PushEvent(key));
    KZScreen_PumpMessages();
    plat::KeyEvent events[4];
    bool overflowed = false;
    ASSERT_EQ(plat::Input_ReadKeyEvents(events, 4, &overflowed), 1u);
    EXPECT_EQ(plat::Input_ScanCodeFromSdl(SDL_SCANCODE_A), 30u);
}

TEST_F(WindowTest, CloseSetsTheQuitFlagWithoutExitWhenAsked) {
    Create(KZSCREEN_WINDOWMODE_WINDOWED);
    KZScreen_GetWindowState()->exit_on_quit = 0;
    Send(EventKind::Close);
    KZScreen_PumpMessages();
    EXPECT_EQ(KZBoot_GetGlobalModuleData()->quit.load(), 1);
    KZBoot_GetGlobalModuleData()->quit.store(0);
}

TEST_F(WindowTest, CloseEndsTheProcessWithExitOnQuit) {
    Create(KZSCREEN_WINDOWMODE_WINDOWED);
    EXPECT_EXIT(
        {
            Send(EventKind::Close);
            KZScreen_PumpMessages();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowTest, FatalErrorShowsTheRequirementTextAndEnds) {
    Create(KZSCREEN_WINDOWMODE_WINDOWED);
    EXPECT_EXIT(KZScreen_FatalError("CreateSwapChain() failed\nwith error code 0x%lx", 0x887a0001ul),
                ::testing::ExitedWithCode(1),
                "CreateSwapChain\\(\\) failed\nwith error code 0x887a0001\nThis application requires Direct3D 11");
    KZScreen_GetDisplay()->settings.allow_opengl = 1;
    KZScreen_GetDisplay()->settings.use_d3d11 = 0;
    EXPECT_EXIT(KZScreen_FatalError("boom"), ::testing::ExitedWithCode(1), "boom\nThis application requires OpenGL");
}

}  // namespace
