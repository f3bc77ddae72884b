#include "qbl/menus/uiarena.h"

#include "common/kzui/kzui.h"
#include "common/menus/layoutmenu.h"
#include "common/menus/menukitmenu.h"
#include "qbl/menus/elementhandler.h"

namespace {

constexpr float kArenaTeaserInitialSeconds = 5.0f;
constexpr float kArenaDefaultFieldOfView = 35.0f;
constexpr float kArenaDefaultLensValue = 30.0f;
constexpr string_crc kArenaVisibleKey = KZStringCrcConst("Visible");
constexpr uint8_t kArenaElementFlag = 4;

UIARENA_STATE g_arena;

void ArenaSetIdentityPose() {
    for (int32_t i = 0; i < 16; ++i) g_arena.cameraTransform[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    g_arena.fieldOfView = kArenaDefaultFieldOfView;
    g_arena.lensValue = kArenaDefaultLensValue;
}

// A camera event: the arena's scenes hear it and the pose is marked moved.
void ArenaCameraEvent(string_crc event) {
    if (g_arena.arenaElement) KZUI_Get()->SendEventToChildren(g_arena.arenaElement, event);
    g_arena.cameraMoved = 1;
}

class UIARENA_GAMEEVENT_HANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("UIARENA_GAMEEVENT_HANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& command, const KZUIVALUE& value,
                        KZUIELEMENT*) override {
        if (event.GetStringCrc() != UIARENA_GAME_EVENT) return 0;
        return UIArena_Command(command.GetStringCrc(), value.GetInt());
    }
};
UIARENA_GAMEEVENT_HANDLER g_arena_game_events;

// The values the arena's scenes read: the camera's orbit and fixed scales.
class UIARENA_DB final : public KZUIDATABASE {
    KZ_CLASS("UIARENA_DB", KZUIDATABASE)
    int GetValue(string_crc key, KZUIVALUE* out) override {
        switch (key) {
            case 0xb3781558u: *out = KZUIVALUE::Float(0.0f); return 1;
            case 0x1a56a0eeu: *out = KZUIVALUE::Float(-0.0f); return 1;
            case 0x65bfec02u: *out = KZUIVALUE::Float(1.0f); return 1;
            case 0x899fcd0fu:
            case 0x1e2d4aa0u: *out = KZUIVALUE::Float(2.5f); return 1;
            default: return 0;
        }
    }
};
UIARENA_DB g_arena_database;

class UIARENA_HANDLER final : public ELEMENT_HANDLER {
    KZ_CLASS("UIARENA_HANDLER", ELEMENT_HANDLER)
    bool HandlesElement(string_crc, string_crc alias) override { return alias == UIARENA_LAYOUT; }
    void Init(KZUIELEMENT* element) override {
        UIArena_Register(element);
        g_arena.arenaElement = element;
        if (element->values) element->values->SetValue(kArenaVisibleKey, KZUIVALUE::Int(1));
        g_arena.teaserTimer = kArenaTeaserInitialSeconds;
    }
    void Deinit(KZUIELEMENT* element) override {
        UIArena_Unregister(element);
        g_arena.arenaElement = nullptr;
        g_arena.attractMode = 0;
    }
};
UIARENA_HANDLER g_arena_handler;

}  // namespace

UIARENA_STATE* UIArena_GetState() { return &g_arena; }

void UIArena_ResetState() {
    KZUI::RemoveHandler(&g_arena_game_events);
    g_arena = UIARENA_STATE{};
}

void UIArena_Register(KZUIELEMENT* element) {
    if (g_arena.arenaRegistrations++ > 0) return;
    KZUI_Get()->PrependGameEventHandler(&g_arena_game_events);
    if (KZUIDATABASE* global = KZUI_GetGlobalDatabase())
        global->SetValue(UIARENA_DATABASE_NAME, KZUIVALUE::Database(&g_arena_database));
    if (element) element->SetFlags(kArenaElementFlag, 1);
}

void UIArena_Unregister(KZUIELEMENT* element) {
    if (g_arena.arenaRegistrations <= 0 || --g_arena.arenaRegistrations > 0) return;
    if (element) element->SetFlags(kArenaElementFlag, 0);
    if (KZUIDATABASE* global = KZUI_GetGlobalDatabase()) global->RemoveValue(UIARENA_DATABASE_NAME);
    KZUI::RemoveHandler(&g_arena_game_events);
}

void UIArena_Show() {
    if (g_arena.arenaElement) return;
    Menu_PushBackground(Menu_GetInterface(), UIARENA_LAYOUT);
    UIArena_Command(KZStringCrcConst("INIT"), 0);
}

bool UIArena_IsShown() { return g_arena.arenaElement != nullptr; }

void UIArena_Hide() {
    if (g_arena.arenaElement) Menu_PopBackground(Menu_GetInterface());
}

void UIArena_StopAttract() { g_arena.attractMode = 0; }
void UIArena_SetAttractRequested(int32_t requested) { g_arena.attractRequested = requested; }
void UIArena_SetSelectedTile(string_crc tile) { g_arena.selectedTile = tile; }

void UIArena_SendCommand(string_crc command, int32_t value) {
    // Two commands travel under other names.
    if (command == 0x98e7a23cu) command = 0x24687107u;
    if (command == 0xa6d4ef25u) command = 0xc943a7d8u;
    KZUI_Get()->SendGameEvent(KZUIVALUE::StringCrc(UIARENA_GAME_EVENT), KZUIVALUE::StringCrc(command),
                              KZUIVALUE::Int(value), g_arena.arenaElement);
}

int UIArena_Command(string_crc command, int32_t) {
    switch (command) {
        case KZStringCrcConst("INIT"):
            // No arena camera scene is loaded on this platform: the pose
            // starts from the identity with the default lens.
            ArenaSetIdentityPose();
            g_arena.cameraMoved = 1;
            g_arena.cameraActive[0] = 1;
            g_arena.tilePressed = 0;
            g_arena.arenaIntroDone = 1;
            return 1;
        case 0x0894801fu: g_arena.tilePressed = 1; return 1;
        case 0x1003307au:
            ArenaCameraEvent(0x45252f13u);
            g_arena.cameraActive[0] = 1;
            g_arena.arenaIntroDone = 1;
            return 1;
        case 0x29ef79a0u:
            ArenaCameraEvent(0x688e3289u);
            g_arena.cameraActive[0] = 1;
            g_arena.arenaIntroDone = 1;
            return 1;
        case 0x2e657bf2u:
            ArenaCameraEvent(0xc900c1b9u);
            g_arena.cameraMoveDone = 1;
            return 1;
        case 0x3550a554u: ArenaCameraEvent(0x8e986c76u); return 1;
        case 0x8830f370u: ArenaCameraEvent(0xa25f3af8u); return 1;
        case 0x8ed2122du:
            ArenaCameraEvent(0xcc18d480u);
            g_arena.cameraActive[0] = 1;
            g_arena.arenaIntroDone = 1;
            return 1;
        case 0xb2959c9fu:
            ArenaCameraEvent(0x10e83d30u);
            g_arena.attractMode = 0;
            return 1;
        case 0xb7c9f941u:
            g_arena.cameraActive[0] = 1;
            g_arena.arenaIntroDone = 0;
            g_arena.cameraMoveDone = 0;
            return 1;
        case 0x24687107u:
        case 0xc943a7d8u: return 1;  // the mode-select mirror is not shown on this platform
        default: return 0;
    }
}
