#include "common/main/main_bootscreens.h"

#include <iterator>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>

#include "common/main/loadingthread.h"
#include "common/overlay/dataplatformnotice.h"
#include "common/main/main_lighting.h"
#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/graphics/kzbuiltineffects.h"
#include "kzlibrary/graphics/kzdebugtext.h"
#include "kzlibrary/graphics/kzdisplaylist.h"
#include "kzlibrary/graphics/kzdisplaylistpool.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/graphics/kzscreenqueries.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/graphics/kzwindow.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/input/kzcontroller.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "kzlibrary/png/kzpng.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzsceneresourcehandler.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/zip/kzembeddedpackage.h"

MAIN_BOOTSTATE& Main_GetBootState() {
    static MAIN_BOOTSTATE state;
    return state;
}

// ---------------------------------------------------------------------------
// The boot screen sequence

namespace {

// States 1, 3 and 5 show a screen for 5 s; 2 and 4 are the 0.5 s
// transitions; 0 and 6 stay.
float StateDuration(int state) {
    switch (state) {
        case 1:
        case 3:
        case 5:
            return 5.0f;
        case 2:
        case 4:
            return 0.5f;
        default:
            return 0.0f;
    }
}

KZSTATICCONTEXT* g_bootscreens_context = nullptr;

KZTEXTURE* FindBootTexture(uint32_t name) {
    return static_cast<KZTEXTURE*>(KZResource_GetGlobal()->FindResource(
        KZRESOURCE_SECTION::DRAM, MAIN_BOOTSCREENS_CONTEXT, name, KZRESOURCE_TYPE_TEXTURE, nullptr, nullptr));
}

}  // namespace

void Main_StartBootScreens(int has_first_screen) {
    MAIN_BOOTSTATE& state = Main_GetBootState();
    state.bootScreenTimer = 0.0f;
    state.bootScreenState = has_first_screen ? 1 : 3;
}

void Main_LoadBootScreens() {
    if (!g_bootscreens_context) g_bootscreens_context = new (std::nothrow) KZSTATICCONTEXT;
    LOADING_THREAD* loader = LoadingThread_Get();
    // Lookups find the screens through the global directory by context name.
    if (g_bootscreens_context) KZResource_LinkContextFront(&KZResource_GetGlobal()->contexts, g_bootscreens_context);
    if (g_bootscreens_context && g_bootscreens_context->IsEmpty() &&
        loader->LoadContext(g_bootscreens_context, MAIN_BOOTSCREENS_CONTEXT, MAIN_BOOTSCREENS_FILE, nullptr, nullptr,
                            nullptr, 0, nullptr, KZFileHash(__FILE__), __LINE__)) {
        // The first state depends on what the package holds.
        if (loader->IsRunning()) {
            loader->WaitUntilDone();
        } else {
            while (!loader->IsIdle()) loader->Pump();
        }
    }
    Main_StartBootScreens(FindBootTexture(MAIN_BOOTSCREEN_FIRST_LOGO) != nullptr);
}

void Main_UnloadBootScreens() {
    if (!g_bootscreens_context) return;
    LoadingThread_Get()->UnloadAndWait(g_bootscreens_context);
    delete g_bootscreens_context;
    g_bootscreens_context = nullptr;
}

int Main_UpdateBootScreens(float dt) {
    MAIN_BOOTSTATE& state = Main_GetBootState();
    int current = state.bootScreenState;
    if (current == 0) return 0;
    state.bootScreenTimer += dt;
    // A long step may pass through more than one state.
    for (float duration = StateDuration(current); duration > 0.0f && state.bootScreenTimer >= duration;
         duration = StateDuration(current)) {
        state.bootScreenTimer -= duration;
        state.bootScreenState = ++current;
    }
    return 1;
}

int Main_GetBootLogoAlpha(int state, float timer) {
    long alpha = 0;
    switch (state) {
        case 1:
        case 5:
        case 6:
            alpha = 255;
            break;
        case 2:
            alpha = std::lround((0.5f - timer) * 510.0f);
            break;
        case 4:
            alpha = std::lround(timer * 510.0f);
            break;
        default:
            return 0;
    }
    return alpha < 0 ? 0 : alpha > 255 ? 255 : static_cast<int>(alpha);
}

namespace {

const MAIN_SPLASH_SCREEN& Screen();

void DrawFullScreen(KZTEXTURE* texture, int alpha) {
    if (!texture) return;
    const float diffuse[4] = {1.0f, 1.0f, 1.0f, static_cast<float>(alpha) / 255.0f};
    Draw_FullScreenTexture(texture, diffuse);
}

// A text of the middle screen: its scale and its box in fractions of the display.
struct MIDDLE_TEXT {
    uint32_t id;
    float scale;
    float left, top, right, bottom;
};

constexpr MIDDLE_TEXT kMiddleTexts[] = {
    {MAIN_BOOTSCREEN_TITLE_TEXT, 0.425f, 0.0f, 0.25f, 1.0f, 0.4f},
    {MAIN_BOOTSCREEN_BODY_TEXT, 0.6f, 0.1f, 0.45f, 0.9f, 0.85f},
};
// With the notice the screen's texts move up to make room for the notice's own.
constexpr MIDDLE_TEXT kNoticeTexts[] = {
    {MAIN_BOOTSCREEN_TITLE_TEXT, 0.425f, 0.0f, 0.08f, 1.0f, 0.18f},
    {MAIN_BOOTSCREEN_BODY_TEXT, 0.6f, 0.1f, 0.2f, 0.9f, 0.48f},
    {MAIN_BOOTSCREEN_NOTICE_TITLE_TEXT, 0.425f, 0.0f, 0.54f, 1.0f, 0.64f},
    {MAIN_BOOTSCREEN_NOTICE_BODY_TEXT, 0.6f, 0.1f, 0.66f, 0.9f, 0.92f},
};

void DrawMiddleScreen() {
    const bool notice = DataPlatform_IsNoticeRequested();
    DrawFullScreen(FindBootTexture(notice ? MAIN_BOOTSCREEN_NOTICE_BACKGROUND : MAIN_BOOTSCREEN_BACKGROUND), 255);
    int32_t width = 0, height = 0;
    Display_GetSize(&width, &height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (!Screen().draw_text) return;
    const MIDDLE_TEXT* begin = notice ? std::begin(kNoticeTexts) : std::begin(kMiddleTexts);
    const MIDDLE_TEXT* end = notice ? std::end(kNoticeTexts) : std::end(kMiddleTexts);
    for (const MIDDLE_TEXT* text = begin; text != end; ++text)
        Screen().draw_text(text->id, text->scale, w * text->left, h * text->top, w * text->right, h * text->bottom, 1);
}

}  // namespace

void Main_DrawBootScreens() {
    MAIN_BOOTSTATE& state = Main_GetBootState();
    const int current = state.bootScreenState;
    const float timer = state.bootScreenTimer;
    if (current >= 2 && current <= 4) DrawMiddleScreen();
    if (current == 1 || current == 2)
        DrawFullScreen(FindBootTexture(MAIN_BOOTSCREEN_FIRST_LOGO), Main_GetBootLogoAlpha(current, timer));
    if (current >= 4)
        DrawFullScreen(FindBootTexture(MAIN_BOOTSCREEN_SECOND_LOGO), Main_GetBootLogoAlpha(current, timer));
}

// ---------------------------------------------------------------------------
// The splash picture

void Main_DecodeSplashImage(const void* png, std::size_t size, std::vector<uint8_t>* rgba, uint32_t* width,
                            uint32_t* height) {
    KZPNG_IMAGE image;
    KZMEMORYSTREAM stream;
    bool header_read = false;
    if (png && size > 0) {
        stream.Attach(const_cast<void*>(png), size, 0, false, true, 1, false);
        // A lenient read keeps the header of a file whose pixels are damaged.
        image.Read(&stream, true);
        header_read = image.GetHeader() != nullptr && image.GetWidth() > 0 && image.GetHeight() > 0;
    }
    if (!header_read) {
        *width = *height = 1;
        rgba->assign(4, 0);
        return;
    }
    *width = image.GetWidth();
    *height = image.GetHeight();
    rgba->assign(static_cast<size_t>(*width) * *height * 4, 0);
    if (!image.scanlines || !image.DecodeRgba8(rgba->data(), uint64_t{*width} * 4))
        std::fill(rgba->begin(), rgba->end(), uint8_t{0});
}

namespace {

// The program's start-up picture, read (and checked) once; the decoder is
// kept so the pixels can be decoded when they are wanted.
KZPNG_IMAGE* ReadStartupImage() {
    const KZEMBEDDED_PACKAGE* embedded = KZEmbeddedPackage_Find(MAIN_STARTUP_IMAGE_PACKAGE);
    if (!embedded) return nullptr;
    auto* image = new (std::nothrow) KZPNG_IMAGE;
    if (!image) return nullptr;
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<unsigned char*>(embedded->data), embedded->size, 0, false, true, 1, false);
    if (!image->Read(&stream, false) || !image->GetHeader() || image->GetWidth() == 0 || image->GetHeight() == 0) {
        delete image;
        return nullptr;
    }
    return image;
}

}  // namespace

bool Main_SetWindowIconFromPng(const void* png, std::size_t size) {
    if (!png || size == 0) return false;
    KZPNG_IMAGE image;
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<void*>(png), size, 0, false, true, 1, false);
    if (!image.Read(&stream, false) || !image.GetHeader()) return false;
    const uint32_t width = image.GetWidth(), height = image.GetHeight();
    if (width == 0 || height == 0 || width > KZSCREEN_LARGEST_ICON || height > KZSCREEN_LARGEST_ICON) return false;
    std::vector<uint8_t> rgba(size_t{width} * height * 4);
    if (!image.scanlines || !image.DecodeRgba8(rgba.data(), uint64_t{width} * 4)) return false;
    return KZScreen_SetWindowIcon(rgba.data(), int32_t(width), int32_t(height));
}

bool Main_LoadWindowIcon() {
    const KZEMBEDDED_PACKAGE* embedded = KZEmbeddedPackage_Find(MAIN_WINDOW_ICON_PACKAGE);
    return embedded && Main_SetWindowIconFromPng(embedded->data, embedded->size);
}

KZPNG_IMAGE* Main_GetStartupImage() {
    static KZPNG_IMAGE* const image = ReadStartupImage();
    return image;
}

namespace {

// The splash material lives until the effect module shuts down, which frees
// its effect: it is released then and made again when next asked for.
std::mutex g_prim_material_lock;
KZEFFECT_BINDING* g_prim_material = nullptr;

void ReleasePrimMaterial() {
    std::lock_guard<std::mutex> hold(g_prim_material_lock);
    if (!g_prim_material) return;
    KZEffectBinding_Release(g_prim_material);
    delete g_prim_material;
    g_prim_material = nullptr;
}

}  // namespace

KZEFFECT_BINDING* Main_GetPrimMaterial() {
    std::lock_guard<std::mutex> hold(g_prim_material_lock);
    if (!g_prim_material) {
        g_prim_material = KZBuiltinEffects_InitEmbedded(MAIN_PRIM_MATERIAL_PACKAGE);
        if (g_prim_material) KZEffect_AddShutdownHook(ReleasePrimMaterial);
    }
    return g_prim_material;
}

// ---------------------------------------------------------------------------
// The splash thread

namespace {

float DefaultFrameStep() {
    const int32_t interval = KZScreen_GetPresentInterval();
    return (1.0f / 60.0f) * static_cast<float>(interval > 0 ? interval : 1);
}

bool DefaultBeginFrame() {
    if (!KZScreen_BeginFrame(1, 1, 3.4028235e38f)) return false;
    if (KZDISPLAYLIST* list = KZScreen_GetDisplayList()) list->ClearColorDepth(1.0f, 1, 0, 0, 0, 1);
    Main_RebuildDefaultSceneView();
    return true;
}

void DefaultEndFrame() { KZScreen_EndFrame(1); }

// The splash's texture, made and let go where the device can.
struct SPLASH_TEXTURE_JOB {
    KZTEXTURE* texture;
    const uint8_t* rgba;
    uint32_t width, height;
    int made;
};

void MakeSplashTexture(void* argument) {
    auto* job = static_cast<SPLASH_TEXTURE_JOB*>(argument);
    job->made = KZTexture_Create(job->texture, 28, job->width, job->height, 1, 1, 1, job->rgba, 0, 0, nullptr, 0,
                                 KZFileHash(__FILE__), __LINE__);
}

void ReleaseSplashTexture(void* texture) { static_cast<KZTEXTURE*>(texture)->Destroy(); }

KZTEXTURE* DefaultCreateTexture(const uint8_t* rgba, uint32_t width, uint32_t height) {
    auto* texture = new (std::nothrow) KZTEXTURE;
    if (!texture) return nullptr;
    SPLASH_TEXTURE_JOB job{texture, rgba, width, height, 0};
    KZDisplayListPool_RunDeviceWork(MakeSplashTexture, &job);
    if (!job.made) {
        delete texture;
        return nullptr;
    }
    return texture;
}

void DefaultDestroyTexture(KZTEXTURE* texture) {
    KZDisplayListPool_RunDeviceWork(ReleaseSplashTexture, texture);
    delete texture;
}

// The built-in debug font as a white picture whose alpha is the glyphs'
// coverage, so its cells draw through the primitive material like any picture.
KZTEXTURE* MakeBootFont() {
    std::vector<uint8_t> coverage(size_t{KZDEBUGTEXT_FONT_WIDTH} * KZDEBUGTEXT_FONT_HEIGHT);
    if (!KZDebugText_DecodeFont(coverage.data())) return nullptr;
    std::vector<uint8_t> rgba(coverage.size() * 4, 0xFF);
    for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
    return DefaultCreateTexture(rgba.data(), KZDEBUGTEXT_FONT_WIDTH, KZDEBUGTEXT_FONT_HEIGHT);
}

// Boot texts are drawn with the built-in debug font: the game's fonts are not
// loaded yet while the splash runs. Glyph cells are 8 x 12 texels, 16 a row,
// a character's low byte choosing its cell.
void DefaultDrawText(uint32_t text_id, float scale, float left, float top, float right, float bottom,
                     int alignment) {
    const kzwchar* text = KZLocalize_Get()->FindText(text_id);
    if (!text || !*text) return;
    static KZTEXTURE* const font = MakeBootFont();
    if (!font) return;
    uint32_t count = 0;
    while (text[count]) ++count;
    const uint32_t lines = KZDebugText_Measure(text, 2, count, 0).lines;
    const float cell_width = static_cast<float>(KZDEBUGTEXT_CELL_WIDTH) * scale;
    const float line_height = static_cast<float>(KZDEBUGTEXT_LINE_HEIGHT) * scale;
    float y = Main_PlaceBootText(0, lines, scale, left, top, right, bottom, alignment).y;
    for (const kzwchar* line = text; *line;) {
        uint32_t length = 0;
        while (line[length] && line[length] != u'\n') ++length;
        float x = Main_PlaceBootText(length, 1, scale, left, top, right, bottom, alignment).x;
        for (uint32_t i = 0; i < length; ++i, x += cell_width) {
            const int32_t code = line[i] & 0xFF;
            TEXTURE_CELL cell{};
            cell.left = 8 * (code & 15);
            cell.top = 12 * (code >> 4);
            cell.right = cell.left + 8;
            cell.bottom = cell.top + 12;
            TextureCell_ResolveWith(&cell, font, KZDEBUGTEXT_FONT_WIDTH, KZDEBUGTEXT_FONT_HEIGHT);
            Draw_TextureCell(x, y, 0.0f, cell_width, 12.0f * scale, &cell, 0xFFFFFFFFu);
        }
        line += length;
        if (*line) ++line;
        y += line_height;
    }
}

void DefaultUpdatePass() { KZLibrary_RunUpdateFunctions(KZLibrary_GetRecord()); }

const MAIN_SPLASH_SCREEN kDefaultScreen = {DefaultFrameStep,      DefaultBeginFrame, DefaultEndFrame,
                                           DefaultCreateTexture, DefaultDestroyTexture, DefaultDrawText,
                                           DefaultUpdatePass,    KZController_GetPressed};
const MAIN_SPLASH_SCREEN* g_screen = &kDefaultScreen;

const MAIN_SPLASH_SCREEN& Screen() { return *g_screen; }

// The sign-in dialog's completion: a user that signed in starts the boot.
class MAIN_USER_DIALOG_DONE : public KZUSERS_DIALOG_DONE {
public:
    void Done(KZRESULT result) override {
        if (result == KZRESULT_SUCCESS) Main_GetBootState().startFlag = 1;
    }
};
MAIN_USER_DIALOG_DONE g_user_dialog_done;

// Controller button bit that starts the boot.
constexpr uint32_t StartButtonBit = 4;

void PollForStart(MAIN_SPLASH_RUN* run, float step) {
    MAIN_BOOTSTATE& state = Main_GetBootState();
    if (Screen().run_update_pass) Screen().run_update_pass();
    for (int32_t slot = 0; slot < KZUSERS_MAX_SLOTS; ++slot) {
        if (!Screen().pressed_buttons || !(Screen().pressed_buttons(slot) & StartButtonBit)) continue;
        if (KZUsers_HasUserRecord(slot)) {
            KZUsers_MakeActive(slot);
            state.startFlag = 1;
        } else {
            KZUsers_RequestSignIn(slot, &g_user_dialog_done);
        }
    }
    if (Main_UpdateBootScreens(0.0f)) {
        run->prompt_timer -= step;
        if (run->prompt_timer < 0.0f) run->prompt_timer += 2.0f;
    }
}

// The splash material once its effect is built; before that (no device yet)
// the splash is drawn as any other textured quad.
KZEFFECT_BINDING* SplashMaterial() {
    KZEFFECT_BINDING* material = Main_GetPrimMaterial();
    return material && material->effect && material->data ? material : nullptr;
}

}  // namespace

// The quad's corners arrive in clip space, so the material places them with
// an identity "WorldViewProjection".
void Main_BindSplashTexture(KZTEXTURE* texture) {
    KZEFFECT_BINDING* material = SplashMaterial();
    if (!material) return;
    constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    KZEffectBinding_SetParameterMatricesByName(material, KZStringCrcConst("WorldViewProjection"), 0, 1, kIdentity);
    KZEffectBinding_SetTextureByName(material, KZStringCrcConst("AlbedoTexture"), texture);
}

namespace {

void DrawSplash(const MAIN_SPLASH_RUN* run) {
    MAIN_BOOTSTATE& state = Main_GetBootState();
    if (run->fade < 1.0f) Main_DrawBootScreens();
    if (run->fade > 0.0f) {
        const float diffuse[4] = {1.0f, 1.0f, 1.0f, run->fade};
        Draw_FullScreenEffect(run->texture ? SplashMaterial() : nullptr, run->texture, diffuse);
        if (!state.startFlag && run->prompt_timer > 1.0f && Screen().draw_text) {
            int32_t width = 0, height = 0;
            Display_GetSize(&width, &height);
            const float w = static_cast<float>(width), h = static_cast<float>(height);
            Screen().draw_text(MAIN_PROMPT_TEXT_ID, 0.75f, 0.0f, -h / 30.0f, w / 3.0f, h * 14.0f / 15.0f, 2);
        }
    }
}

}  // namespace

MAIN_TEXT_PLACE Main_PlaceBootText(uint32_t cells, uint32_t lines, float scale, float left, float top, float right,
                                   float bottom, int alignment) {
    const float width = static_cast<float>(cells) * static_cast<float>(KZDEBUGTEXT_CELL_WIDTH) * scale;
    const float height = static_cast<float>(lines) * static_cast<float>(KZDEBUGTEXT_LINE_HEIGHT) * scale;
    const float x = alignment == 2 ? (left + right - width) * 0.5f : alignment == 1 ? right - width : left;
    return {x, (top + bottom - height) * 0.5f};
}

void Main_SetSplashScreen(const MAIN_SPLASH_SCREEN* screen) { g_screen = screen ? screen : &kDefaultScreen; }

bool Main_SplashPass(MAIN_SPLASH_RUN* run, double seconds_since_start) {
    MAIN_BOOTSTATE& state = Main_GetBootState();
    if (state.stopFlag && state.secondsToStopSeen < 0.0f)
        state.secondsToStopSeen = static_cast<float>(seconds_since_start);
    if (state.bootScreenState == 6 && state.secondsToLastScreen < 0.0f)
        state.secondsToLastScreen = static_cast<float>(seconds_since_start);
    if (state.stopFlag && state.bootScreenState == 6) return false;
    // A quit request ends the splash once the global load is over, even when
    // nobody pressed a button and the boot screens never ran.
    if (state.stopFlag && KZBoot_GetGlobalModuleData()->quit.load()) return false;

    const float step = Screen().frame_step ? Screen().frame_step() : 1.0f / 60.0f;
    if (!state.startFlag && KZUsers_IsUserActive()) state.startFlag = 1;
    if (!state.startFlag) {
        PollForStart(run, step);
    } else if (Main_UpdateBootScreens(run->fade > 0.0f ? 0.0f : step)) {
        run->fade -= step;
    }

    if (Screen().begin_frame && Screen().begin_frame()) {
        DrawSplash(run);
        if (Screen().end_frame) Screen().end_frame();
    }
    return true;
}

int Main_RunSplashThread(const void* image, std::size_t size) {
    // Without a platform sign-in the login's own name is every controller's
    // user, so a button press on any of them starts the game.
    const char* login = std::getenv("USER");
    KZUsers_OfferLocalIdentity(login && *login ? login : "player");
    // On the screen itself the quads go into its frames (a test's recording
    // screen keeps its own).
    if (g_screen == &kDefaultScreen) Draw_UseScreenQuads();
    const auto started = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    std::vector<uint8_t> rgba;
    uint32_t width = 0, height = 0;
    Main_DecodeSplashImage(image, size, &rgba, &width, &height);
    MAIN_SPLASH_RUN run;
    if (Screen().create_texture) run.texture = Screen().create_texture(rgba.data(), width, height);
    rgba = std::vector<uint8_t>();
    Main_BindSplashTexture(run.texture);
    while (Main_SplashPass(&run, seconds())) {
    }
    MAIN_BOOTSTATE& state = Main_GetBootState();
    if (state.secondsToStopSeen < 0.0f) state.secondsToStopSeen = static_cast<float>(seconds());
    if (state.secondsToLastScreen < 0.0f) state.secondsToLastScreen = static_cast<float>(seconds());
    Main_BindSplashTexture(nullptr);
    if (run.texture && Screen().destroy_texture) Screen().destroy_texture(run.texture);
    return 0;
}
