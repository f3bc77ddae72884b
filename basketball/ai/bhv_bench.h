// The benches: the players who are not on the floor sit, stand up, squat at
// the scorer's table, walk beside the bench, turn towards the play and play
// short reactions when something happens in the game. Game flow makes a
// whole bench react through the bench event table; a substitute queues at
// the scorer's table in his team's half of the queue.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

struct ANM_ANIMATION;
class AI_QBL_ACTOR;
class AI_TEAM;

// Purposes of the bench walks (rows of the bench event table).
constexpr int32_t BENCH_EVENT_TO_SCORER_TABLE = 26;
constexpr int32_t BENCH_EVENT_FROM_COURT = 27;
constexpr int32_t BENCH_EVENT_TO_QUEUE_SPOT = 28;
constexpr int32_t BENCH_EVENT_TO_SEAT = 29;
constexpr int32_t BENCH_EVENT_COUNT = 30;
constexpr int32_t BENCH_START_OFFSET_COUNT = 11;
constexpr int32_t BENCH_QUEUE_SLOTS = 10;
// Posture words of the motion mode.
constexpr int32_t BENCH_POSTURE_STANDING = 0;
constexpr int32_t BENCH_POSTURE_SEATED = 1;
constexpr int32_t BENCH_POSTURE_STANDING_UP = 7;
constexpr int32_t BENCH_POSTURE_SITTING_DOWN = 8;

class BHV_BENCHPAUSE : public BHV_BASE {
    KZ_CLASS("BHV_BENCHPAUSE", BHV_BASE)

    explicit BHV_BENCHPAUSE(float seconds);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    // Unset (reached at once) for a pause of 0 s or less.
    uint32_t deadline = 0;
};

class BHV_BENCHPLAYONESHOT : public BHV_BASE {
    KZ_CLASS("BHV_BENCHPLAYONESHOT", BHV_BASE)

    BHV_BENCHPLAYONESHOT(AI_QBL_ACTOR* actor, float start, int32_t code);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float start_time = 0.0f;
    int32_t command_code = 0;
    int32_t mood = 1;
    int32_t first_update = 1;
    int32_t started = 0;
};

class BHV_BENCHOBSERVEGAME : public BHV_BASE {
    KZ_CLASS("BHV_BENCHOBSERVEGAME", BHV_BASE)

    explicit BHV_BENCHOBSERVEGAME(AI_QBL_ACTOR* actor);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float minimum_glance = 0.2f;
    float maximum_glance = 0.35f;
    float one_shot_countdown = 0.0f;
    float created_time = 0.0f;
    float patience = 0.0f;
    float next_glance_time = 0.0f;
    int32_t mood = 1;
    int32_t reaction = 0;
    int32_t waiting = 0;
    int32_t first_update = 1;
};

class BHV_BENCHBACKUPTOSEAT : public BHV_BASE {
    KZ_CLASS("BHV_BENCHBACKUPTOSEAT", BHV_BASE)

    BHV_BENCHBACKUPTOSEAT() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float time_budget = 6.0f;
};

class BHV_BENCHFACEAWAYFROMSEAT : public BHV_BASE {
    KZ_CLASS("BHV_BENCHFACEAWAYFROMSEAT", BHV_BASE)

    BHV_BENCHFACEAWAYFROMSEAT() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_BENCHFINISHSITORSTAND : public BHV_BASE {
    KZ_CLASS("BHV_BENCHFINISHSITORSTAND", BHV_BASE)

    BHV_BENCHFINISHSITORSTAND() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;
    // Gives the actor back the collision class of its kind.
    void End(AI_QBL_ACTOR* actor) override;
};

// The walks and waits beside the bench, as the stack queries find them.
class BHV_BENCHMOVETO_BASE : public BHV_BASE {
    KZ_CLASS("BHV_BENCHMOVETO_BASE", BHV_BASE)
};

class BHV_BENCHMOVETOPOINT : public BHV_BENCHMOVETO_BASE {
    KZ_CLASS("BHV_BENCHMOVETOPOINT", BHV_BENCHMOVETO_BASE)

    BHV_BENCHMOVETOPOINT(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t purpose, int32_t face_court);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 target{0, 0, 0, 1};
    int32_t purpose = 0;
    KZVECTOR4 start_position{0, 0, 0, 1};
    int32_t arrival_heading = 0;
    int32_t waited = 0;
    int32_t arrived = 0;
    int32_t face_court = 0;
};

class BHV_BENCHSTANDANDWAIT : public BHV_BENCHMOVETO_BASE {
    KZ_CLASS("BHV_BENCHSTANDANDWAIT", BHV_BENCHMOVETO_BASE)

    BHV_BENCHSTANDANDWAIT(const KZVECTOR4& look, int32_t purpose, int32_t finish_when_facing);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 look_point{0, 0, 0, 1};
    int32_t purpose = 0;
    uint32_t next_glance = 0;
    int32_t finish_when_facing = 0;
};

class BHV_BENCHSQUATANDWAIT : public BHV_BENCHMOVETO_BASE {
    KZ_CLASS("BHV_BENCHSQUATANDWAIT", BHV_BENCHMOVETO_BASE)

    // Writes the point where the squat must start so that it ends on the spot.
    BHV_BENCHSQUATANDWAIT(AI_QBL_ACTOR* actor, int32_t purpose, const KZVECTOR4& spot, int32_t squat_code,
                          KZVECTOR4* start_point);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 spot{0, 0, 0, 1};
    int32_t purpose = 0;
    const ANM_ANIMATION* squat_animation = nullptr;
    int32_t squat_heading = 0xC000;
    int32_t started = 0;
    int32_t squat_code = 181;
};

class BHV_BENCHGOTOSEAT : public BHV_BASE {
    KZ_CLASS("BHV_BENCHGOTOSEAT", BHV_BASE)

    BHV_BENCHGOTOSEAT(AI_QBL_ACTOR* actor, float speed_limit);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    int32_t started = 0;
    int32_t turning = 0;
    int32_t path_state = 0;
    KZVECTOR4 start_point{0, 0, 0, 1};
    KZVECTOR4 start_position{0, 0, 0, 1};
    int32_t start_heading = 0;
    const ANM_ANIMATION* sit_down_animation = nullptr;
    float speed_limit = 0.0f;
};

// The scorer's-table queue of the world: slots 0-4 home, 5-9 away.
struct SCORER_TABLE_QUEUE {
    AI_QBL_ACTOR* slots[BENCH_QUEUE_SLOTS] = {};
    int32_t offset_index = 0;
    int32_t standing_count = 0;
};
SCORER_TABLE_QUEUE* Bench_GetScorerTableQueue();
// Empties the queue and starts the offsets over (a new world).
void Bench_ResetScorerTableQueue();
// The next of the rotating start offsets, seconds.
float Bench_NextStartOffset();
// The spot of a queue slot for a player on the bench at the given point.
KZVECTOR4 Bench_GetQueueSlotSpot(int32_t slot, const KZVECTOR4& bench_spot);
void Bench_SetQueueSpots(const KZVECTOR4 spots[5]);

// Pushes.
void Bench_PushPause(AI_QBL_ACTOR* actor, float seconds);
void Bench_PushOneShot(AI_QBL_ACTOR* actor, float start_time, int32_t code);
int32_t Bench_PushMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t purpose);
int32_t Bench_PushMoveToPointFacingCourt(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t purpose);
void Bench_PushGoToSeat(AI_QBL_ACTOR* actor, float speed_limit);
void Bench_PushBackUpToSeat(AI_QBL_ACTOR* actor);
void Bench_PushFaceAwayFromSeat(AI_QBL_ACTOR* actor);
int32_t Bench_PushObserveGame(AI_QBL_ACTOR* actor);
void Bench_PushFinishSitOrStand(AI_QBL_ACTOR* actor);

// The bench event table: row e, column by bench mood.
void Bench_DispatchEvent(AI_QBL_ACTOR* actor, int32_t event, int32_t argument);
void Bench_OneShotHalfSpread(AI_QBL_ACTOR* actor, int32_t argument);
void Bench_OneShotDoubleSpread(AI_QBL_ACTOR* actor, int32_t argument);
void Bench_OneShotDoubleSpreadB(AI_QBL_ACTOR* actor, int32_t argument);
void Bench_OneShotCareerCheer(AI_QBL_ACTOR* actor, int32_t argument);
void Bench_OneShotNearBall(AI_QBL_ACTOR* actor, int32_t argument);
void Bench_ObserveFromSeat(AI_QBL_ACTOR* actor, int32_t place);
void Bench_SitDownAndObserve(AI_QBL_ACTOR* actor, int32_t at_once);
void Bench_WalkToQueueSpot(AI_QBL_ACTOR* actor, int32_t argument);
void Bench_ReturnFromCourt(AI_QBL_ACTOR* actor, int32_t argument);

// Other operations.
void Bench_WalkToSpotAndWait(AI_QBL_ACTOR* actor, KZVECTOR4* spot, int32_t at_once);
void Bench_PlaceAtSeatStanding(AI_QBL_ACTOR* actor);
void Bench_FaceThePlay(AI_QBL_ACTOR* actor, float z_offset);
bool Bench_IsLateCloseGame(AI_QBL_ACTOR* actor);
bool Bench_IsCareerTeammate(AI_QBL_ACTOR* actor);
// The actor's seat: its home spot, else the team's bench point, else a point
// beside the court.
KZVECTOR4 Bench_GetSeat(AI_QBL_ACTOR* actor, int32_t* heading);
bool Bench_IsAtSeatLine(AI_QBL_ACTOR* actor, int32_t tight);
bool Bench_IsSpotCrowded(AI_QBL_ACTOR* actor, const KZVECTOR4& spot);
bool Bench_IsObservingGame(AI_QBL_ACTOR* actor);
bool Bench_IsGoingToSeat(AI_QBL_ACTOR* actor);
bool Bench_IsWalkingToScorerTable(AI_QBL_ACTOR* actor);
bool Bench_IsTopWalkPurpose27(AI_QBL_ACTOR* actor);
bool Bench_IsTopWalkPurpose28(AI_QBL_ACTOR* actor);
bool Bench_GetSubstituteSpot(AI_QBL_ACTOR* actor, KZVECTOR4* spot);
void Bench_LeaveScorerTableQueue(AI_QBL_ACTOR* actor);
// Joins the first free slot of the team's half; its index, or -1 when full.
int32_t Bench_JoinScorerTableQueue(AI_QBL_ACTOR* actor);
bool Bench_IsAnyBenchPlayerOnCourt();
// Whether the actor's posture changes (standing up or sitting down).
bool Mvs_IsChangingPosture(AI_QBL_ACTOR* actor);
// The seated-like postures 1, 2, 3 and 8.
bool Mvs_IsInMovingMotionMode(AI_QBL_ACTOR* actor);

bool Bhv_IsBenchPlayOneShot(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsBenchBackUpToSeat(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsBenchObserveGame(AI_REF_PTR<BHV_BASE> behaviour);
