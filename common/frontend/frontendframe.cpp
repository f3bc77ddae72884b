#include "common/frontend/frontendframe.h"

#include <algorithm>
#include <cstring>

#include "common/conversation/gameend.h"
#include "common/gameloader/gameloader.h"
#include "common/input/pcinputdevices.h"
#include "common/loadsavebug/loadsavebug.h"
#include "common/main/main.h"
#include "common/main/main_frame.h"
#include "common/main/main_lighting.h"
#include "common/media/kztimer.h"
#include "common/media/screeneffects.h"
#include "common/screen/screentransition.h"
#include "common/media/virtualkeyboard.h"
#include "common/menus/dialog.h"
#include "common/menus/menustack.h"
#include "common/online/online.h"
#include "common/online/onlineactions.h"
#include "common/online/textverify.h"
#include "common/datastore/settingscontainers.h"
#include "common/settings/settingsdata.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/graphics/kzscreen.h"
#include "kzlibrary/graphics/kzscreenframe.h"
#include "kzlibrary/module/kzlibrary_module.h"
#include "kzlibrary/scene/kzsceneview.h"
#include "kzlibrary/system/kzframepacing.h"
#include "kzlibrary/text/kzglyphsets.h"
#include "kzlibrary/thread/kzticks.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// --- the reduced frame ---

constexpr float kLoadingFrameInterval = 0.016666668f;
constexpr float kLongestFrame = 0.06666667f;
uint64_t g_last_loading_frame = 0;
bool g_loading_frame_seen = false;
int64_t g_loading_frames = 0;
float g_loading_frame_time = 0.0f;

float SecondsBetween(uint64_t from, uint64_t to) {
    return static_cast<float>(to - from) * KZSystem_GetSecondsPerTick();
}

void UpdateLoadingFrameModules(MENUKIT_MENU_STACK* menu_context, float dt) {
    Main_UpdateLockstepInput(dt);
    GameText_UpdateGlyphSets(dt);
    LoadSaveBug_UpdateModule(dt);
    ScreenTransition_Update(dt);
    if (menu_context) Menu_UpdateStack(menu_context->id, dt);
}

void RenderLoadingFrame(MENUKIT_MENU_STACK* menu_context) {
    if (!KZScreen_BeginFrame(1, 1, MAIN_WAIT_UNLIMITED)) return;
    KZScreen_ClearBackBuffer(0, 1.0f, 0);
    KZScreen_SetSceneView(ScreenView_Get());
    if (menu_context) Menu_DrawStack(menu_context);
    KZScreen_EndFrame(1);
}

// --- the two-dimensional view ---

constexpr float kHalfWidth = 320.0f;
constexpr float kHalfHeight = 224.0f;
constexpr float kWideHalfWidth = kHalfHeight * 16.0f / 9.0f;
KZSCENEVIEW g_screen_view{};
bool g_widescreen = false;
float g_layout_scale = 1.0f;

// --- slider bars ---

constexpr float kSliderLead = 3.0f;
constexpr float kSliderSpacer = 30.0f;
constexpr float kSliderTrackExtra = 150.0f;
constexpr uint32_t kSliderGrey = 0xFFC0C0C0u;
struct SLIDER_COLOURS {
    uint32_t fill, inner, remainder;
};
constexpr SLIDER_COLOURS kHighlighted = {0xFF00BD0Eu, 0xFF2AFC54u, 0xFF484848u};
constexpr SLIDER_COLOURS kPlain = {0xFF006D0Bu, 0xFF02A235u, 0xFF2B2B2Bu};
constexpr const char* kSliderPieceNames[SLIDER_PIECE_COUNT] = {"slider_left", "slider_spacer", "slider_middle",
                                                               "slider_right", "slider_knob"};
TEXTURE_CELL g_slider_pieces[SLIDER_PIECE_COUNT]{};

float PieceWidth(int32_t piece) { return TextureCell_GetWidth(&g_slider_pieces[piece]); }

// --- controller sides ---

CONTROLLER_SIDE_RECORD g_sides[CONTROLLER_SIDE_SLOTS] = {};
int32_t g_side_mode = 0;

bool HasDevice(int32_t slot) {
    const int32_t controller = GameMode_GetUserSlotController(slot);
    return controller >= 0 && controller < PCINPUT_DEVICE_COUNT;
}

uint32_t NewlyPressed(int32_t slot) {
    const PCINPUT_DEVICE* device = PCInputDevices_Get(GameMode_GetUserSlotController(slot));
    return device ? device->buttons & ~device->previousButtons : 0;
}

bool SideTakenByADevice(int32_t side) {
    for (int32_t slot = 0; slot < CONTROLLER_SIDE_SLOTS; ++slot)
        if (HasDevice(slot) && g_sides[slot].side == side) return true;
    return false;
}

void SetSide(int32_t slot, int32_t side) {
    g_sides[slot].side = side;
    GameMode_SetUserSlotSide(slot, side);
}

// --- profile players ---

struct PROFILE_PLAYER {
    int32_t profile;  // -1: free
    PLAYERDATA* player;
    int32_t word;
};
PROFILE_PLAYER g_profile_players[PROFILE_PLAYER_ENTRIES] = {};
PLAYERDATA g_profile_player_records[PROFILE_PLAYER_ENTRIES] = {};
bool g_profile_players_cleared = false;

void EnsureProfilePlayersCleared() {
    if (!g_profile_players_cleared) ProfilePlayer_ClearAll();
}

// --- game end ---

int32_t g_game_end_state = 0;
int32_t g_game_end_value = 0;

bool IsBlank(const kzwchar* text) {
    for (; *text; ++text)
        if (*text != u' ') return false;
    return true;
}

size_t Length(const kzwchar* text) {
    size_t length = 0;
    while (text[length]) ++length;
    return length;
}

}  // namespace

void LoadingFrame_Run(MENUKIT_MENU_STACK* menu_context) {
    if (!Main_IsMainThread()) return;
    const uint64_t now = KZSystem_GetTicks();
    if (g_loading_frame_seen && SecondsBetween(g_last_loading_frame, now) < kLoadingFrameInterval) return;
    KZLibrary_Update();
    const float measured = g_loading_frame_seen ? SecondsBetween(g_last_loading_frame, now) : kLoadingFrameInterval;
    g_last_loading_frame = now;
    g_loading_frame_seen = true;
    g_loading_frame_time = Main_IsFixedStep() ? Main_GetFixedFrameTime() : std::min(measured, kLongestFrame);
    ++g_loading_frames;
    UpdateLoadingFrameModules(menu_context, g_loading_frame_time);
    RenderLoadingFrame(menu_context);
}

int64_t LoadingFrame_GetRunCount() { return g_loading_frames; }
float LoadingFrame_GetLastFrameTime() { return g_loading_frame_time; }
void LoadingFrame_Reset() { g_loading_frame_seen = false; }

void FrontEnd_StartModules() {
    if (GameMode_GetOnlineRulesFlag() == 0) GameDataStore_GetSavedItems()->Difficulty = 1;
    ProfilePlayer_ClearAll();
}

void FrontEnd_UpdateModules(float frame_time) {
    GameLoader_Update();
    KZTimer_UpdateQueue(KZTIMER_QUEUE_REALTIME, frame_time);
}

void ScreenView_Init2D() {
    KZSceneView_Init2D(&g_screen_view, nullptr);
    g_widescreen = Display_IsWideLayout() != 0;
    const float half_width = g_widescreen ? kWideHalfWidth : kHalfWidth;
    g_screen_view.SetViewportRect({-half_width, kHalfHeight, -1.0f, 0.0f}, {half_width, -kHalfHeight, -1000.0f, 0.0f});
    // Screen y grows downward: the camera's up is -y.
    g_screen_view.SetCameraFrame({kHalfWidth, kHalfHeight, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f},
                                 {0.0f, -1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f});
}

void ScreenView_Refresh() {
    ScreenView_Init2D();
    for (int32_t piece = 0; piece < SLIDER_PIECE_COUNT; ++piece) {
        g_slider_pieces[piece] = TEXTURE_CELL{};
        g_slider_pieces[piece].texture_hash = KZStringCrcConst(kSliderPieceNames[piece]);
    }
    TextureCell_ResolveAll(g_slider_pieces, SLIDER_PIECE_COUNT);
    int32_t width = 0, height = 0;
    Display_GetSize(&width, &height);
    const float ratio = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 16.0f / 9.0f;
    g_layout_scale = (g_widescreen ? 1.9042857f : 1.4285715f) / ratio;
}

KZSCENEVIEW* ScreenView_Get() { return &g_screen_view; }
bool ScreenView_IsWidescreen() { return g_widescreen; }
float ScreenView_GetLayoutScale() { return g_layout_scale; }

TEXTURE_CELL* SliderBar_GetPiece(int32_t piece) {
    return piece >= 0 && piece < SLIDER_PIECE_COUNT ? &g_slider_pieces[piece] : nullptr;
}

void SliderBar_Draw(float x, float y, float depth, float value, uint32_t fill_colour, bool highlighted) {
    value = std::clamp(value, 0.0f, 1.0f);
    SLIDER_COLOURS colours = highlighted ? kHighlighted : kPlain;
    // A caller's colour other than 0 and white replaces the fill's.
    if (fill_colour != 0 && fill_colour != 0xFFFFFFFFu) colours.fill = fill_colour;
    const float start = x + PieceWidth(SLIDER_LEFT_CAP);
    const float end = start + 4.0f * PieceWidth(SLIDER_MIDDLE) + kSliderTrackExtra;
    const float edge = start + (end - start) * value;
    Draw_ColoredQuad(start - kSliderLead, y + 3.0f, depth, edge - start + kSliderLead, 10.0f, colours.fill);
    Draw_ColoredQuad(start - kSliderLead, y + 5.0f, depth, edge - start + kSliderLead, 6.0f, colours.inner);
    Draw_ColoredQuad(edge, y + 3.0f, depth, end + kSliderLead - edge, 10.0f, colours.remainder);
    float cursor = x;
    Draw_TextureCellAt(cursor, y, depth, &g_slider_pieces[SLIDER_LEFT_CAP], kSliderGrey);
    cursor += PieceWidth(SLIDER_LEFT_CAP);
    Draw_TextureCell(cursor, y, depth, kSliderSpacer, TextureCell_GetHeight(&g_slider_pieces[SLIDER_SPACER]),
                     &g_slider_pieces[SLIDER_SPACER], kSliderGrey);
    cursor += kSliderSpacer;
    for (int i = 0; i < 4; ++i, cursor += PieceWidth(SLIDER_MIDDLE))
        Draw_TextureCellAt(cursor, y, depth, &g_slider_pieces[SLIDER_MIDDLE], kSliderGrey);
    Draw_TextureCell(cursor, y, depth, kSliderSpacer, TextureCell_GetHeight(&g_slider_pieces[SLIDER_SPACER]),
                     &g_slider_pieces[SLIDER_SPACER], kSliderGrey);
    cursor += kSliderSpacer;
    Draw_TextureCellAt(cursor, y, depth, &g_slider_pieces[SLIDER_RIGHT_CAP], kSliderGrey);
    Draw_TextureCellAt(edge - kSliderLead, y + 3.0f, depth, &g_slider_pieces[SLIDER_KNOB], kSliderGrey);
}

void SliderBar_DrawDefault(float x, float y, float depth, float value, bool highlighted) {
    SliderBar_Draw(x, y, depth, value, 0xFFFFFFFFu, highlighted);
}

CONTROLLER_SIDE_RECORD* ControllerSides_Get(int32_t slot) {
    return slot >= 0 && slot < CONTROLLER_SIDE_SLOTS ? &g_sides[slot] : nullptr;
}
void ControllerSides_SetMode(int32_t mode) { g_side_mode = mode; }
void ControllerSides_Reset() {
    for (CONTROLLER_SIDE_RECORD& record : g_sides) record = {0, -1};
}

void ControllerSides_Update(MENUKIT_MENU_STACK*) {
    for (int32_t slot = 0; slot < CONTROLLER_SIDE_SLOTS; ++slot) {
        CONTROLLER_SIDE_RECORD& record = g_sides[slot];
        if (!HasDevice(slot)) {
            SetSide(slot, GAMEMODE_SIDE_NONE);
            record.locked = 0;
            continue;
        }
        if (record.side == -1) {
            record = {0, GAMEMODE_SIDE_NONE};
            if ((g_side_mode == 1 || g_side_mode == 2) && !SideTakenByADevice(g_side_mode)) {
                SetSide(slot, g_side_mode);
                record.locked = 1;
            }
        }
        if (record.locked) continue;
        const uint32_t pressed = NewlyPressed(slot);
        if (!(pressed & CONTROLLER_SIDE_ADVANCE_BUTTON)) continue;
        // Held together with the hold button, a side the quick game locked stays.
        if ((pressed & CONTROLLER_SIDE_HOLD_BUTTON) && GameMode_GetQuickGameLockFlag()) continue;
        SetSide(slot, (record.side + 1) % 3);
    }
}

int32_t TextEntry_RunValidated(MENUKIT_MENU_STACK*, kzwchar* text, int32_t capacity, uint32_t,
                               uint32_t short_text_message, int32_t keyboard_option) {
    for (;;) {
        if (!VirtualKeyboard_RunModal(text, capacity, keyboard_option) || Online_IsConnectionInterrupted()) return 0;
        if (Length(text) <= 2) {
            Dialog_ShowMessage(short_text_message);
            continue;
        }
        if (IsBlank(text)) {
            Dialog_ShowMessage(0x32492CF3u);
            continue;
        }
        if (UserAccount_GetState() == 2 && OnlineText_IsAvailable() && !OnlineText_Verify(text)) {
            Dialog_ShowMessage(0x858381E5u);
            continue;
        }
        return 1;
    }
}

bool Player_VerifyNames(MENUKIT_MENU_STACK*, const PLAYERDATA* player) {
    if (!player) return false;
    if (!OnlineText_IsAvailable()) return true;
    const bool passes = (!player->FirstName || OnlineText_Verify(player->FirstName)) &&
                        (!player->LastName || OnlineText_Verify(player->LastName));
    if (!passes) Dialog_ShowMessage(0x28B6C81Cu);
    return passes;
}

PLAYERDATA* ProfilePlayer_Build(int32_t profile, int32_t a, int32_t) {
    EnsureProfilePlayersCleared();
    if (profile < 0) return nullptr;
    for (PROFILE_PLAYER& entry : g_profile_players)
        if (entry.profile == profile) entry = {-1, nullptr, 0};
    for (int32_t i = 0; i < PROFILE_PLAYER_ENTRIES; ++i) {
        PROFILE_PLAYER& entry = g_profile_players[i];
        if (entry.profile != -1) continue;
        g_profile_player_records[i] = PLAYERDATA{};
        entry = {profile, &g_profile_player_records[i], a};
        return entry.player;
    }
    return nullptr;
}

PLAYERDATA* ProfilePlayer_BuildForPrimaryUser(int32_t a, int32_t b) {
    const int32_t primary = UserProfile_GetPrimaryIndex();
    return primary >= 0 ? ProfilePlayer_Build(primary, a, b) : nullptr;
}

void ProfilePlayer_ClearAll() {
    for (PROFILE_PLAYER& entry : g_profile_players) entry = {-1, nullptr, 0};
    g_profile_players_cleared = true;
}

void GameEnd_Request(int32_t state, int32_t value) {
    g_game_end_state = state;
    g_game_end_value = value;
}

void GameEnd_Process(MENUKIT_MENU_STACK*) {
    switch (g_game_end_state) {
        case 1:
            Game_SetState(3);
            Game_LeaveThroughContext();
            g_game_end_state = 0;
            break;
        case 2: Game_ForwardValue(g_game_end_value); break;
        case 3:
        case 4: g_game_end_state = 0; break;
        default: break;
    }
}

int32_t GameEnd_GetState() { return g_game_end_state; }

void StorageMessage_Show() { Dialog_ShowMessage(0x73C97173u); }
