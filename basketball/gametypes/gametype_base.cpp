#include "basketball/gametypes/gametype_base.h"

#include <cstring>

#include "basketball/ai/ai_world.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/world_resets.h"
#include "basketball/gametypes/gametype_normal.h"
#include "common/ai/ai_calltrace.h"
#include "common/settings/settingsaccess.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

alignas(16) unsigned char g_GameTypeStorage[GAMETYPE_STORAGE_SIZE];
GAMETYPE_BASE* g_CurrentGameType = nullptr;
int32_t g_GameTypeActive = 0;

// The snapshot: kind word, then the serialised base fields; the rest of the
// block keeps whatever it held.
struct GAMETYPE_SNAPSHOT_BLOCK {
    int32_t kind;
    uint8_t buffer[GAMETYPE_SNAPSHOT_SIZE - 4];
};
static_assert(sizeof(GAMETYPE_SNAPSHOT_BLOCK) == GAMETYPE_SNAPSHOT_SIZE);
GAMETYPE_SNAPSHOT_BLOCK g_Snapshot{};

uint32_t g_MenuOptions[MENU_OPTIONS_WORDS] = {};

COPY_STREAM GameTypeSnapshotStream(int32_t direction) {
    return {g_Snapshot.buffer, g_Snapshot.buffer, direction, sizeof(g_Snapshot.buffer)};
}

AI_CLOCK* GameTypeGameClock() { return AI_GetGameClock(); }

}  // namespace

void CopyStream_Transfer(COPY_STREAM* stream, void* field, uint32_t byte_count) {
    const auto used = static_cast<uint32_t>(stream->cursor - stream->begin);
    if (byte_count > stream->capacity - used) return;
    if (stream->direction == 0) std::memcpy(stream->cursor, field, byte_count);
    if (stream->direction == 1) std::memcpy(field, stream->cursor, byte_count);
    stream->cursor += byte_count;
}

GAMETYPE_BASE::GAMETYPE_BASE(const GAMETYPE_DESCRIPTION& desc)
    : description(desc), history{{0, 0.0f, 0}, {1, 0.0f, 0}}, current_index(1), previous_index(0), running(0) {}

void GAMETYPE_BASE::Start() {
    running = 1;
    history[0] = {GAME_STATE_NONE, 0.0f, 0};
    history[1] = {GAME_STATE_STARTING, 0.0f, 0};
    current_index = 1;
    previous_index = 0;
}

void GAMETYPE_BASE::Stop() { running = 0; }

void GAMETYPE_BASE::Update() {
    const AI_CLOCK* clock = GameTypeGameClock();
    if (clock) history[current_index].time += clock->last_step;
    UpdateGameState(history[current_index].state);
}

void GAMETYPE_BASE::OnPresentationClock() { GameFlow_UpdatePresentationClock(); }

void GAMETYPE_BASE::SetGameState(int32_t new_state) {
    const int32_t old_state = history[current_index].state;
    OnGameStateChange(new_state, old_state);
    GameState_NotifyChange(old_state, new_state);
    const int32_t left = current_index;
    previous_index = current_index;
    current_index = (current_index + 1) % 2;
    history[current_index] = {new_state, 0.0f, 0};
    const AI_CLOCK* clock = GameTypeGameClock();
    history[left].left_at = clock ? static_cast<uint32_t>(clock->step_count) : 0u;
}

// Restoring writes through the current and previous indices, which stay.
void GAMETYPE_BASE::Serialize(COPY_STREAM* stream) {
    CopyStream_Transfer(stream, &description, sizeof(description));
    CopyStream_Transfer(stream, &history[current_index], sizeof(GAMETYPE_STATE_ENTRY));
    CopyStream_Transfer(stream, &history[previous_index], sizeof(GAMETYPE_STATE_ENTRY));
}

void* GameType_GetStorage(size_t /*size*/) { return g_GameTypeStorage; }
void GameType_SetCurrent(GAMETYPE_BASE* game_type) { g_CurrentGameType = game_type; }
GAMETYPE_BASE* GameType_GetCurrent() { return g_CurrentGameType; }

// Without a current game type there is nothing to activate or update.
void GameType_Activate() {
    if (!g_CurrentGameType) return;
    g_GameTypeActive = 1;
    g_CurrentGameType->GetKind();
    if (GameMode_IsResumingGame()) GameType_RestoreSnapshot();
}

// Recorded in the frame trace so the world's row order stays checkable.
void GameType_CallUpdate() {
    AiTrace_Record("GameType_CallUpdate");
    if (g_CurrentGameType) g_CurrentGameType->Update();
}

// The storage needs no release: only the destructor runs.
void GameType_DestroyCurrent() {
    if (g_CurrentGameType) g_CurrentGameType->~GAMETYPE_BASE();
    g_GameTypeActive = 0;
    g_CurrentGameType = nullptr;
}

uint32_t* GameType_GetPostGameFlags() {
    return g_CurrentGameType ? &g_CurrentGameType->description.post_game_flags : nullptr;
}

bool GameType_IsActive() { return g_GameTypeActive != 0; }
void GameType_SetActive(bool active) { g_GameTypeActive = active ? 1 : 0; }

int32_t GameType_GetGameState() { return g_CurrentGameType ? g_CurrentGameType->GetGameState() : GAME_STATE_NONE; }

void GameType_SetGameState(int32_t state) {
    if (g_CurrentGameType) g_CurrentGameType->SetGameState(state);
}

void GameType_SaveSnapshot() {
    if (!g_CurrentGameType) return;
    g_Snapshot.kind = g_CurrentGameType->GetKind();
    COPY_STREAM stream = GameTypeSnapshotStream(0);
    g_CurrentGameType->Serialize(&stream);
}

void GameType_RestoreSnapshot() {
    if (!g_CurrentGameType || !GameMode_IsResumingGame()) return;
    COPY_STREAM stream = GameTypeSnapshotStream(1);
    g_CurrentGameType->Serialize(&stream);
}

void GameType_CopySnapshot(void* buffer) { std::memcpy(buffer, &g_Snapshot, GAMETYPE_SNAPSHOT_SIZE); }

// The block comes from a save file: exactly its size is copied, and only a
// kind the game knows how to rebuild is constructed.
void GameType_RestoreSnapshotFrom(const void* buffer) {
    std::memcpy(&g_Snapshot, buffer, GAMETYPE_SNAPSHOT_SIZE);
    GameMode_SetResumingGame(true);
    if (g_Snapshot.kind != GAMETYPE_KIND_COURT_GAME) return;
    GAMETYPE_DESCRIPTION description{};
    GameType_InitDescription(&description);
    GameType_SetCurrent(GameType_Construct<GAMETYPE_NORMAL>(description));
}

uint32_t GameType_GetSnapshotSize() { return GAMETYPE_SNAPSHOT_SIZE; }
uint32_t GameType_GetSnapshotId() { return GAMETYPE_SNAPSHOT_ID; }
int32_t GameType_GetSnapshotKind() { return g_Snapshot.kind; }

void GameType_InitDescription(GAMETYPE_DESCRIPTION* description) {
    *description = {0, 0, GAMETYPE_DEFAULT_FLAGS, 0};
}

namespace {
bool GameTypeIsBit(int32_t bit) { return bit >= 0 && bit < 32; }
void GameTypeSetBit(uint32_t* word, int32_t bit, int32_t on) {
    if (!GameTypeIsBit(bit)) return;
    *word = on ? (*word | (1u << bit)) : (*word & ~(1u << bit));
}
}  // namespace

bool GameType_TestFlag(const GAMETYPE_DESCRIPTION* description, int32_t bit) {
    return GameTypeIsBit(bit) && ((description->flags >> bit) & 1u);
}
void GameType_SetFlag(GAMETYPE_DESCRIPTION* description, int32_t bit, int32_t on) {
    GameTypeSetBit(&description->flags, bit, on);
}
bool GameType_TestPostGameFlag(const GAMETYPE_DESCRIPTION* description, int32_t bit) {
    return GameTypeIsBit(bit) && ((description->post_game_flags >> bit) & 1u);
}
void GameType_SetPostGameFlag(GAMETYPE_DESCRIPTION* description, int32_t bit, int32_t on) {
    GameTypeSetBit(&description->post_game_flags, bit, on);
}

namespace {

// The family of each mode number a set-up records.
int32_t GameTypeFamilyOfMode(int32_t mode) {
    if (mode == 4 || mode == 34 || (mode >= 18 && mode <= 20) || mode == 32) return 1;
    if (mode == 41 || mode == 42 || mode == 44 || mode == 45 || mode == 46 || mode == 64 || mode == 65) return 1;
    if (mode >= 55 && mode <= 61) return mode == 58 || mode == 60 ? 2 : 1;
    if (mode == 6) return 6;
    if (mode == 7 || (mode >= 8 && mode <= 15)) return 5;
    if (mode == 33) return 7;
    if ((mode >= 36 && mode <= 40) || (mode >= 50 && mode <= 54)) return 2;
    if (mode == 62) return 3;
    if (mode == 63) return 4;
    return 0;
}

GAMETYPE_DESCRIPTION* GameTypeBeginSetUp(GAMETYPE_DESCRIPTION* description, int32_t mode) {
    GameMode_SetGameTypeId(mode);
    GameType_InitDescription(description);
    description->family = GameTypeFamilyOfMode(mode);
    if (mode == 32 || mode == 33) GameType_SetFlag(description, 6, 1);
    return description;
}

void GameTypeApplyOnlineBase(GAMETYPE_DESCRIPTION* description) {
    description->family = 1;
    GameType_SetFlag(description, 1, 0);
    GameType_SetFlag(description, 0, 1);
    GameType_SetPostGameFlag(description, 2, 1);
    GameType_SetPostGameFlag(description, 3, 1);
}

void GameTypeApplyOnlineStreetBase(GAMETYPE_DESCRIPTION* description) {
    GameTypeApplyOnlineBase(description);
    GameType_SetFlag(description, 2, 1);
    GameType_SetFlag(description, 3, 1);
    GameType_SetPostGameFlag(description, 0, 1);
    GameType_SetFlag(description, 5, 0);
    description->family = 2;
    GameType_SetFlag(description, 4, 1);
    GameType_SetFlag(description, 6, 1);
    GameType_SetFlag(description, 3, 0);
}

// Training situations with a mode number of their own (the others take 7).
struct GAMETYPE_SITUATION_MODE {
    int32_t situation;
    int32_t mode;
};
constexpr GAMETYPE_SITUATION_MODE kGameTypeSituationModes[] = {
    {2, 16},  {3, 17},  {5, 22},  {17, 7},  {19, 7},  {46, 7},  {23, 26}, {24, 27}, {25, 28}, {26, 29},
    {27, 30}, {47, 21}, {48, 24}, {49, 25}, {50, 23}, {51, 31}, {44, 8},  {0, 9},   {1, 10},  {41, 11},
    {42, 12}, {43, 13}, {7, 14},  {45, 15}, {36, 18}, {34, 19}, {35, 20}, {52, 32}, {53, 33},
};

}  // namespace

GAMETYPE_DESCRIPTION* GameType_SetUpMode(GAMETYPE_DESCRIPTION* description, int32_t mode) {
    return GameTypeBeginSetUp(description, mode);
}

GAMETYPE_DESCRIPTION* GameType_SetUpTrainingSituation(GAMETYPE_DESCRIPTION* description, int32_t situation) {
    for (const GAMETYPE_SITUATION_MODE& row : kGameTypeSituationModes) {
        if (row.situation != situation) continue;
        GameTypeBeginSetUp(description, row.mode);
        // Situations 17, 19 and 46 share mode 7 with the ordinary family.
        if (row.mode == 7) description->family = 0;
        return description;
    }
    return GameTypeBeginSetUp(description, 7);
}

GAMETYPE_DESCRIPTION* GameType_SetUpParkStart(GAMETYPE_DESCRIPTION* description) {
    GameTypeBeginSetUp(description, 65);
    GameType_SetFlag(description, 0, 1);
    GameType_SetFlag(description, 8, 0);
    return description;
}

GAMETYPE_DESCRIPTION* GameType_SetUpOnlinePublicTeamUp(GAMETYPE_DESCRIPTION* description, int32_t argument) {
    GameTypeBeginSetUp(description, 55);
    GameTypeApplyOnlineBase(description);
    GameType_SetFlag(description, 2, 1);
    GameType_SetFlag(description, 3, 1);
    GameType_SetPostGameFlag(description, 0, 1);
    GameType_SetFlag(description, 5, 0);
    GameType_SetPostGameFlag(description, 1, argument == 0);
    return description;
}

GAMETYPE_DESCRIPTION* GameType_SetUpOnlinePrivateTeamUp(GAMETYPE_DESCRIPTION* description) {
    GameTypeBeginSetUp(description, 57);
    GameTypeApplyOnlineBase(description);
    GameType_SetFlag(description, 2, 1);
    GameType_SetFlag(description, 3, 1);
    GameType_SetFlag(description, 5, 1);
    GameType_SetPostGameFlag(description, 0, 1);
    return description;
}

GAMETYPE_DESCRIPTION* GameType_SetUpOnlineRanked(GAMETYPE_DESCRIPTION* description) {
    GameTypeBeginSetUp(description, 61);
    GameTypeApplyOnlineBase(description);
    GameType_SetFlag(description, 7, 1);
    return description;
}

GAMETYPE_DESCRIPTION* GameType_SetUpOnlineCardTeam(GAMETYPE_DESCRIPTION* description) {
    GameTypeBeginSetUp(description, 44);
    GameTypeApplyOnlineBase(description);
    return description;
}

GAMETYPE_DESCRIPTION* GameType_SetUpOnlinePublicCrew(GAMETYPE_DESCRIPTION* description, int32_t argument) {
    GameTypeBeginSetUp(description, 58);
    GameTypeApplyOnlineStreetBase(description);
    GameType_SetPostGameFlag(description, 1, argument == 0);
    return description;
}

GAMETYPE_DESCRIPTION* GameType_SetUpOnlinePrivateStreet(GAMETYPE_DESCRIPTION* description, int32_t option) {
    GameTypeBeginSetUp(description, 60);
    GameTypeApplyOnlineStreetBase(description);
    GameType_SetFlag(description, 6, option != 0);
    return description;
}

namespace {
int32_t GameTypeParkMode(int32_t first_mode, int32_t park_type) {
    return park_type >= 1 && park_type <= 4 ? first_mode + park_type - 1 : first_mode + 4;
}
}  // namespace

GAMETYPE_DESCRIPTION* GameType_SetUpOfflinePark(GAMETYPE_DESCRIPTION* description, int32_t park_type) {
    GameTypeBeginSetUp(description, GameTypeParkMode(50, park_type));
    GameType_SetFlag(description, 6, park_type < 4);
    return description;
}

GAMETYPE_DESCRIPTION* GameType_SetUpOnlinePark(GAMETYPE_DESCRIPTION* description, int32_t park_type) {
    GameTypeBeginSetUp(description, GameTypeParkMode(36, park_type));
    GameTypeApplyOnlineStreetBase(description);
    GameType_SetFlag(description, 6, park_type < 3);
    return description;
}

uint32_t* MenuOptions_GetRecord() { return g_MenuOptions; }

void MenuOptions_InitRecord() {
    constexpr int kHalf = MENU_OPTIONS_WORDS / 2;
    uint32_t* defaults = g_MenuOptions + kHalf;
    for (int word = 0; word < kHalf; ++word) defaults[word] = 0;
    defaults[0] = 1;
    defaults[4] = 1;
    defaults[9] = 0xFFFFFFFFu;
    defaults[12] = 2;
    std::memcpy(g_MenuOptions, defaults, kHalf * sizeof(uint32_t));
}

GAMETYPE_BASE* GameType_StartNormalGame() {
    GameType_DestroyCurrent();
    GAMETYPE_DESCRIPTION description{};
    GameType_SetUpMode(&description, 1);
    GAMETYPE_BASE* game_type = GameType_Construct<GAMETYPE_NORMAL>(description);
    GameType_SetCurrent(game_type);
    GameType_Activate();
    game_type->Start();
    return game_type;
}

// The world's start runs the current game type's Start, then restores the
// suspended game's snapshot when one is being resumed.
void GameType_SaveStartState() {
    AiTrace_Record("GameType_SaveStartState");
    if (!g_CurrentGameType) return;
    g_CurrentGameType->Start();
    GameType_RestoreSnapshot();
}
