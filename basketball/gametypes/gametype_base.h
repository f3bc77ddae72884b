// The current game type: the one object that runs the rules of the game on
// court (a full game, a street game, a drill, a contest, a replay). It keeps
// the game's description and a two-entry history of game states; the whole
// simulation reads the current state through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "kzlibrary/core/kzbaseclass.h"

class AI_QBL_ACTOR;

// The game-state numbers the simulation compares directly.
enum GAME_STATE : int32_t {
    GAME_STATE_NONE = 0,
    GAME_STATE_STARTING = 1,
    GAME_STATE_PREGAME = 2,
    GAME_STATE_INTRO = 3,
    GAME_STATE_OPENING = 4,
    GAME_STATE_GAME_OVER = 5,
    GAME_STATE_JUMP_BALL = 7,
    GAME_STATE_NEW_POSSESSION = 8,
    GAME_STATE_LIVE = 10,
    GAME_STATE_PERIOD_END = 12,
    GAME_STATE_FREE_THROWS = 14,
    GAME_STATE_DEAD_BALL = 18,
};

// The kinds GAMETYPE_BASE::GetKind answers.
enum GAMETYPE_KIND : int32_t {
    GAMETYPE_KIND_DUNK_CONTEST = 1,
    GAMETYPE_KIND_COURT_GAME = 3,
    GAMETYPE_KIND_REPLAY = 4,
    GAMETYPE_KIND_THREE_POINT_SHOOTOUT = 5,
};

struct GAMETYPE_DESCRIPTION {
    uint32_t reserved;
    int32_t family;
    uint32_t flags;
    uint32_t post_game_flags;
};
static_assert(sizeof(GAMETYPE_DESCRIPTION) == 16);

constexpr uint32_t GAMETYPE_DEFAULT_FLAGS = 0x102;

struct GAMETYPE_STATE_ENTRY {
    int32_t state;
    float time;       // seconds spent in the state
    uint32_t left_at;  // game-clock step count when the state was left
};
static_assert(sizeof(GAMETYPE_STATE_ENTRY) == 12);

// A byte stream that copies fields to or from a buffer. Direction 0 copies
// the object into the buffer, 1 the buffer into the object; any other
// direction only advances. A transfer that would pass the capacity copies
// nothing (the stream never writes or reads past its buffer).
struct COPY_STREAM {
    uint8_t* begin;
    uint8_t* cursor;
    int32_t direction;
    uint32_t capacity;
};
void CopyStream_Transfer(COPY_STREAM* stream, void* field, uint32_t byte_count);

class GAMETYPE_NORMAL;
class GAMETYPE_REPLAY;

class GAMETYPE_BASE : public KZBASECLASS {
    KZ_CLASS("GAMETYPE_BASE", KZBASECLASS)

public:
    explicit GAMETYPE_BASE(const GAMETYPE_DESCRIPTION& description);

    virtual int32_t GetKind() const = 0;
    virtual void Start();
    virtual void Stop();
    virtual void Update();
    virtual void OnDrawPass() {}
    virtual void OnDrawAfterScene() {}
    virtual void OnRenderCapture() {}
    virtual void OnDrawBegin() {}
    virtual int32_t IsHalfCourt() const { return 0; }
    virtual void OnPresentationClock();
    virtual int32_t OnBallEvent() { return 0; }
    virtual int32_t OnGameFlowEvent() { return 0; }
    virtual int32_t OnGameEvent() { return 0; }
    virtual int32_t OnGameEventPost() { return 0; }
    virtual int32_t OnShotReleased(AI_QBL_ACTOR* /*shooter*/, void* /*shot*/) { return 0; }
    virtual int32_t OnShotMade(AI_QBL_ACTOR* /*shooter*/, void* /*shot*/) { return 0; }
    virtual int32_t OnShotMissed(AI_QBL_ACTOR* /*shooter*/, void* /*shot*/) { return 0; }
    virtual int32_t OnGameFlowNotice() { return 0; }
    virtual int32_t OnBallHandlerChange() { return 0; }
    virtual float AdjustValue(AI_QBL_ACTOR* /*actor*/, int32_t /*value*/, float x) { return x; }
    virtual void Serialize(COPY_STREAM* stream);
    virtual GAMETYPE_NORMAL* AsNormal() { return nullptr; }
    virtual GAMETYPE_REPLAY* AsReplay() { return nullptr; }
    virtual void UpdateGameState(int32_t /*state*/) {}
    virtual void OnGameStateChange(int32_t /*new_state*/, int32_t /*old_state*/) {}

    void SetGameState(int32_t new_state);
    // The state every consumer reads: the current entry's while running, else 0.
    int32_t GetGameState() const { return running ? history[current_index].state : GAME_STATE_NONE; }
    const GAMETYPE_STATE_ENTRY& CurrentEntry() const { return history[current_index]; }
    const GAMETYPE_STATE_ENTRY& PreviousEntry() const { return history[previous_index]; }
    // Seconds spent in the current state.
    float GetStateTime() const { return history[current_index].time; }

    GAMETYPE_DESCRIPTION description;
    GAMETYPE_STATE_ENTRY history[2];
    int32_t current_index;
    int32_t previous_index;
    int32_t running;
};

// Storage and lifetime of the one current game type.
constexpr size_t GAMETYPE_STORAGE_SIZE = 1024;
void* GameType_GetStorage(size_t size);
// Constructs a game type in the storage; a class too large for it does not
// compile. The caller then makes it current.
template <class T, class... ARGS>
T* GameType_Construct(ARGS&&... args) {
    static_assert(sizeof(T) <= GAMETYPE_STORAGE_SIZE, "game type too large for its storage");
    static_assert(alignof(T) <= 16, "game type needs a stronger alignment than its storage");
    return new (GameType_GetStorage(sizeof(T))) T(static_cast<ARGS&&>(args)...);
}
void GameType_SetCurrent(GAMETYPE_BASE* game_type);
GAMETYPE_BASE* GameType_GetCurrent();
void GameType_Activate();
void GameType_CallUpdate();
void GameType_DestroyCurrent();
uint32_t* GameType_GetPostGameFlags();

// The snapshot of the current game type kept with a suspended game.
constexpr uint32_t GAMETYPE_SNAPSHOT_SIZE = 516;
constexpr uint32_t GAMETYPE_SNAPSHOT_ID = 0xE20C6E4C;
void GameType_SaveSnapshot();
void GameType_RestoreSnapshot();
void GameType_CopySnapshot(void* buffer);
// Takes exactly the snapshot's size from the buffer; when the saved kind is a
// court game, builds a normal game from a default description to restore into.
void GameType_RestoreSnapshotFrom(const void* buffer);
uint32_t GameType_GetSnapshotSize();
uint32_t GameType_GetSnapshotId();
int32_t GameType_GetSnapshotKind();

// Description set-up.
void GameType_InitDescription(GAMETYPE_DESCRIPTION* description);
bool GameType_TestFlag(const GAMETYPE_DESCRIPTION* description, int32_t bit);
void GameType_SetFlag(GAMETYPE_DESCRIPTION* description, int32_t bit, int32_t on);
bool GameType_TestPostGameFlag(const GAMETYPE_DESCRIPTION* description, int32_t bit);
void GameType_SetPostGameFlag(GAMETYPE_DESCRIPTION* description, int32_t bit, int32_t on);
// Records the mode number, initialises the description and sets the family
// and flags the mode's row names; answers the description.
GAMETYPE_DESCRIPTION* GameType_SetUpMode(GAMETYPE_DESCRIPTION* description, int32_t mode);
// The park start-up (mode 65) and the online set-ups with their arguments.
GAMETYPE_DESCRIPTION* GameType_SetUpParkStart(GAMETYPE_DESCRIPTION* description);
GAMETYPE_DESCRIPTION* GameType_SetUpTrainingSituation(GAMETYPE_DESCRIPTION* description, int32_t situation);
GAMETYPE_DESCRIPTION* GameType_SetUpOnlinePublicTeamUp(GAMETYPE_DESCRIPTION* description, int32_t argument);
GAMETYPE_DESCRIPTION* GameType_SetUpOnlinePrivateTeamUp(GAMETYPE_DESCRIPTION* description);
GAMETYPE_DESCRIPTION* GameType_SetUpOnlineRanked(GAMETYPE_DESCRIPTION* description);
GAMETYPE_DESCRIPTION* GameType_SetUpOnlineCardTeam(GAMETYPE_DESCRIPTION* description);
GAMETYPE_DESCRIPTION* GameType_SetUpOnlinePublicCrew(GAMETYPE_DESCRIPTION* description, int32_t argument);
GAMETYPE_DESCRIPTION* GameType_SetUpOnlinePrivateStreet(GAMETYPE_DESCRIPTION* description, int32_t option);
GAMETYPE_DESCRIPTION* GameType_SetUpOfflinePark(GAMETYPE_DESCRIPTION* description, int32_t park_type);
GAMETYPE_DESCRIPTION* GameType_SetUpOnlinePark(GAMETYPE_DESCRIPTION* description, int32_t park_type);

// The front-end menu options: 16 current words and their 16 defaults.
constexpr int MENU_OPTIONS_WORDS = 32;
uint32_t* MenuOptions_GetRecord();
void MenuOptions_InitRecord();

// Starts an ordinary five-on-five game type: mode 1's description, a normal
// game built in the storage, made current, activated and started.
GAMETYPE_BASE* GameType_StartNormalGame();
