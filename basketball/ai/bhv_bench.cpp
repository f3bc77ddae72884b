#include "basketball/ai/bhv_bench.h"

#include <cmath>
#include <cstdlib>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_timestamp.h"
#include "basketball/ai/bench_services.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/courtzones.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_normalgame.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr float kBenchStartOffsets[BENCH_START_OFFSET_COUNT] = {0.15f, 0.0f,  0.35f, 0.15f, 0.05f, 0.20f,
                                                                0.45f, 0.15f, 0.35f, 0.10f, 0.25f};
constexpr uint16_t kBenchCollisionClassByKind[16] = {0,   254, 184, 254, 184, 184, 166, 166,
                                                     166, 166, 166, 166, 254, 254, 254, 254};
constexpr int32_t kBenchStateFreeThrows = 14;
constexpr int32_t kBenchStateLive = 10;
constexpr int32_t kBenchStatePostGame = 17;
constexpr int32_t kBenchNearBallMemoryWord = 13;
constexpr float kBenchNearBallInterval = 30.0f;

SCORER_TABLE_QUEUE bench_queue;
KZVECTOR4 bench_queue_spots[5] = {{975.36f, 0, 182.88f, 1},
                                  {975.36f, 0, 243.84f, 1},
                                  {975.36f, 0, 304.8f, 1},
                                  {975.36f, 0, 365.76f, 1},
                                  {975.36f, 0, 426.72f, 1}};

float BenchNow() { return Bhv_GetGameTime(); }
float BenchRandom() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }
const COURT_GEOMETRY* BenchCourt() { return CourtGeometry_Get(); }

int32_t BenchPosture(AI_QBL_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    return motion ? motion->motion_mode_type : 0;
}

int32_t BenchMood(AI_QBL_ACTOR* actor) {
    return actor->kind == AI_KIND_BENCH_PLAYER ? Team_GetBenchMood(actor->team) : 1;
}

bool BenchInsideCourt(const KZVECTOR4& point) {
    return std::fabs(point.x) <= BenchCourt()->HalfWidth && std::fabs(point.z) <= BenchCourt()->HalfLength;
}

int32_t BenchHeadingTo(const KZVECTOR4& from, const KZVECTOR4& to) {
    return static_cast<int32_t>(AI_HeadingOf(to.x - from.x, to.z - from.z) & 0xffffu);
}

int32_t BenchAngleGap(int32_t a, int32_t b) { return std::abs(static_cast<int16_t>(static_cast<uint16_t>(a - b))); }

void BenchRequest(AI_QBL_ACTOR* actor, int32_t kind, int32_t argument) {
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) Mvs_SetActionRequest(motion, kind, argument);
}

void BenchStop(AI_QBL_ACTOR* actor) {
    if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
}

// The push that first pops a top of the same class (unless the top is locked).
template <class BEHAVIOUR>
BEHAVIOUR* BenchFindTop(AI_QBL_ACTOR* actor) {
    return static_cast<BEHAVIOUR*>(Bhv_FindActorBehaviour(actor, Bhv_IsClass<BEHAVIOUR>).Get());
}

void BenchPushTimedOneShot(AI_QBL_ACTOR* actor, float spread, int32_t likely, int32_t other) {
    const float start = BenchNow() + spread * Bench_NextStartOffset();
    Bench_PushOneShot(actor, start, BenchRandom() >= 0.4f ? likely : other);
}

// ---- the bench event table ----

enum BENCH_CELL_KIND : int32_t {
    BENCH_CELL_NONE,
    BENCH_CELL_HALF,     // a code at now + 0.5 x the next offset
    BENCH_CELL_DOUBLE,   // at now + 2 x the next offset
    BENCH_CELL_NOW,      // at once
    BENCH_CELL_HANDLER,  // a handler of its own
};

using BENCH_HANDLER = void (*)(AI_QBL_ACTOR*, int32_t);

struct BENCH_CELL {
    BENCH_CELL_KIND kind;
    int32_t code;
    BENCH_HANDLER handler;
};

constexpr BENCH_CELL BenchH(int32_t code) { return {BENCH_CELL_HALF, code, nullptr}; }
constexpr BENCH_CELL BenchD(int32_t code) { return {BENCH_CELL_DOUBLE, code, nullptr}; }
constexpr BENCH_CELL BenchN(int32_t code) { return {BENCH_CELL_NOW, code, nullptr}; }
constexpr BENCH_CELL BenchF(BENCH_HANDLER handler) { return {BENCH_CELL_HANDLER, 0, handler}; }
constexpr BENCH_CELL kBenchNone{BENCH_CELL_NONE, 0, nullptr};

void BenchStandUp(AI_QBL_ACTOR* actor, int32_t argument) { Bench_StandUpForScorerTable(actor, argument); }

#define BENCH_ALL(cell) \
    { cell, cell, cell, cell }
const BENCH_CELL kBenchEventTable[BENCH_EVENT_COUNT][4] = {
    {kBenchNone, kBenchNone, kBenchNone, kBenchNone},
    BENCH_ALL(BenchH(164)),
    BENCH_ALL(BenchF(Bench_OneShotHalfSpread)),
    {BenchD(162), BenchH(163), BenchH(184), BenchH(163)},
    {BenchF(Bench_OneShotDoubleSpread), BenchF(Bench_OneShotDoubleSpread), BenchF(Bench_OneShotHalfSpread),
     BenchF(Bench_OneShotDoubleSpread)},
    BENCH_ALL(BenchD(162)),
    {BenchF(Bench_OneShotDoubleSpreadB), BenchF(Bench_OneShotDoubleSpreadB), BenchH(187),
     BenchF(Bench_OneShotDoubleSpreadB)},
    BENCH_ALL(BenchD(162)),
    BENCH_ALL(BenchF(Bench_OneShotDoubleSpreadB)),
    {BenchD(162), BenchH(163), BenchN(186), BenchH(164)},
    {BenchF(Bench_OneShotDoubleSpreadB), BenchF(Bench_OneShotDoubleSpread), BenchF(Bench_OneShotDoubleSpread),
     BenchF(Bench_OneShotDoubleSpread)},
    {BenchN(186), BenchN(186), BenchN(186), BenchH(164)},
    BENCH_ALL(BenchF(Bench_OneShotHalfSpread)),
    BENCH_ALL(BenchD(162)),
    {BenchH(188), BenchH(188), BenchH(188), BenchF(Bench_OneShotDoubleSpreadB)},
    {BenchD(162), BenchH(163), BenchH(164), BenchD(162)},
    BENCH_ALL(BenchD(162)),
    BENCH_ALL(BenchF(Bench_OneShotDoubleSpreadB)),
    {BenchD(162), BenchN(167), BenchN(166), BenchN(166)},
    {BenchF(Bench_OneShotDoubleSpread), BenchF(Bench_OneShotDoubleSpread), BenchF(Bench_OneShotHalfSpread),
     BenchF(Bench_OneShotDoubleSpread)},
    BENCH_ALL(BenchF(Bench_OneShotNearBall)),
    BENCH_ALL(BenchF(Bench_OneShotCareerCheer)),
    {BenchH(183), BenchH(183), BenchH(183), BenchH(163)},
    {BenchH(185), BenchH(185), BenchH(185), BenchH(163)},
    {kBenchNone, BenchH(189), BenchH(189), BenchH(189)},
    BENCH_ALL(BenchF(Bench_ObserveFromSeat)),
    BENCH_ALL(BenchF(BenchStandUp)),
    BENCH_ALL(BenchF(Bench_ReturnFromCourt)),
    BENCH_ALL(BenchF(Bench_WalkToQueueSpot)),
    BENCH_ALL(BenchF(Bench_SitDownAndObserve)),
};
#undef BENCH_ALL

// A table code's own one-shot: its readiness test first (189 only on the bench).
void BenchRunCode(AI_QBL_ACTOR* actor, const BENCH_CELL& cell) {
    if (cell.code == 189 && actor->kind != AI_KIND_BENCH_PLAYER) return;
    if (!Bench_IsOneShotReady(actor, cell.code)) return;
    float start = 0.0f;
    if (cell.kind == BENCH_CELL_HALF) start = BenchNow() + 0.5f * Bench_NextStartOffset();
    if (cell.kind == BENCH_CELL_DOUBLE) start = BenchNow() + 2.0f * Bench_NextStartOffset();
    Bench_PushOneShot(actor, start, cell.code);
}

// How the standing count changes after a cell ran.
int32_t BenchStandingChange(const BENCH_CELL& cell) {
    if (cell.kind == BENCH_CELL_HANDLER)
        return cell.handler == Bench_OneShotHalfSpread || cell.handler == Bench_OneShotDoubleSpread ? -1 : 0;
    if (cell.kind == BENCH_CELL_NONE) return 0;
    if (cell.code == 164) return 2;
    return cell.code == 166 || cell.code == 167 ? 1 : 0;
}

int32_t BenchTeamHalf(AI_QBL_ACTOR* actor) { return actor->team && actor->team == AI_GetTeam(1) ? 5 : 0; }

}  // namespace

// ---- queue and offsets ----

SCORER_TABLE_QUEUE* Bench_GetScorerTableQueue() { return &bench_queue; }
void Bench_ResetScorerTableQueue() { bench_queue = SCORER_TABLE_QUEUE{}; }

float Bench_NextStartOffset() {
    bench_queue.offset_index = (bench_queue.offset_index + 1) % BENCH_START_OFFSET_COUNT;
    return kBenchStartOffsets[bench_queue.offset_index];
}

void Bench_SetQueueSpots(const KZVECTOR4 spots[5]) {
    for (int32_t i = 0; i < 5; ++i) bench_queue_spots[i] = spots[i];
}

KZVECTOR4 Bench_GetQueueSlotSpot(int32_t slot, const KZVECTOR4& bench_spot) {
    KZVECTOR4 spot = bench_queue_spots[slot % 5];
    spot.x = std::copysign(std::fabs(spot.x), bench_spot.x);
    spot.z = std::copysign(std::fabs(spot.z), bench_spot.z);
    return spot;
}

int32_t Bench_JoinScorerTableQueue(AI_QBL_ACTOR* actor) {
    const int32_t first = BenchTeamHalf(actor);
    for (int32_t slot = first; slot < first + 5; ++slot) {
        if (bench_queue.slots[slot]) continue;
        bench_queue.slots[slot] = actor;
        return slot;
    }
    return -1;
}

void Bench_LeaveScorerTableQueue(AI_QBL_ACTOR* actor) {
    if (actor->kind != AI_KIND_BENCH_PLAYER) return;
    const int32_t first = BenchTeamHalf(actor);
    for (int32_t slot = first; slot < first + 5; ++slot)
        if (bench_queue.slots[slot] == actor) bench_queue.slots[slot] = nullptr;
}

// ---- classes ----

BHV_BENCHPAUSE::BHV_BENCHPAUSE(float seconds) {
    if (seconds <= 0.0f) return;
    uint32_t duration = 0;
    AI_MakeDurationStamp(&duration, seconds);
    AI_AddTimeStamps(AI_GetTimeStamp(), &deadline, duration);
}

int32_t BHV_BENCHPAUSE::Update(AI_QBL_ACTOR* actor) {
    BenchStop(actor);
    BenchRequest(actor, 3, 0);
    if (deadline != 0 && AI_IsTimeStampBefore(AI_GetTimeStamp(), deadline)) return 0;
    return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
}

BHV_BENCHPLAYONESHOT::BHV_BENCHPLAYONESHOT(AI_QBL_ACTOR* actor, float start, int32_t code)
    : start_time(start), command_code(code), mood(BenchMood(actor)) {}

BHV_BENCHOBSERVEGAME::BHV_BENCHOBSERVEGAME(AI_QBL_ACTOR* actor)
    : one_shot_countdown(3.0f + 4.0f * BenchRandom()),
      created_time(BenchNow()),
      patience(1.0f + 9.0f * BenchRandom()),
      mood(BenchMood(actor)) {}

int32_t BHV_BENCHBACKUPTOSEAT::Update(AI_QBL_ACTOR* actor) {
    int32_t heading = 0;
    const KZVECTOR4 seat = Bench_GetSeat(actor, &heading);
    const KZVECTOR4 line = AI_GetBenchLinePoint(actor, seat, 2);
    if (std::fabs(actor->position.x) - std::fabs(line.x) > 45.72f) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    if (BenchAngleGap(BenchHeadingTo(actor->position, line), actor->direction) <= 17293)
        return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    if (Mvs_IsChangingPosture(actor)) return 0;
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->input.inputFlags &= ~(controller->slot == -1 ? 0x2914u : 0x2114u);
        controller->input.stickSpeed = 0.0f;
        controller->input.stickDirection = static_cast<uint32_t>(actor->direction) & 0xffffu;
    }
    time_budget -= AI_GetWorldClockLastStep();
    return Bench_IsAtSeatLine(actor, 1) || time_budget < 0.0f ? BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN : 0;
}

int32_t BHV_BENCHFACEAWAYFROMSEAT::Update(AI_QBL_ACTOR* actor) {
    int32_t heading = 0;
    const KZVECTOR4 seat = Bench_GetSeat(actor, &heading);
    float z = actor->position.z;
    z = z < seat.z - 30.48f ? seat.z - 30.48f : (z > seat.z + 30.48f ? seat.z + 30.48f : z);
    const int32_t h = BenchHeadingTo(KZVECTOR4{seat.x, 0, z, 1}, actor->position);
    BenchStop(actor);
    if (BenchAngleGap(h, actor->direction) <= 1820) return BHV_RESULT_FINISHED | BHV_RESULT_RUN_AGAIN;
    BenchRequest(actor, 13, h);
    return 0;
}

int32_t BHV_BENCHFINISHSITORSTAND::Update(AI_QBL_ACTOR* actor) {
    return Mvs_IsChangingPosture(actor) ? 0 : BHV_RESULT_FINISHED;
}

void BHV_BENCHFINISHSITORSTAND::End(AI_QBL_ACTOR* actor) {
    if (actor->motion_data) actor->motion_data->second_flags &= ~1u;
    if (COL_ACTOR_DATA* collision = actor->collision) {
        collision->group_mask = kBenchCollisionClassByKind[actor->kind & 15];
        collision->flags |= COL_FLAG_COLLIDABLE;
    }
}

BHV_BENCHMOVETOPOINT::BHV_BENCHMOVETOPOINT(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t walk_purpose,
                                           int32_t facing_court)
    : target(point), purpose(walk_purpose), start_position(actor->position), face_court(facing_court) {
    arrival_heading = facing_court ? (point.x > 0.0f ? -0x4000 : 0x4000) : BenchHeadingTo(actor->position, point);
}

BHV_BENCHSTANDANDWAIT::BHV_BENCHSTANDANDWAIT(const KZVECTOR4& look, int32_t wait_purpose, int32_t finish)
    : look_point(look), purpose(wait_purpose), finish_when_facing(finish) {
    uint32_t duration = 0;
    AI_MakeDurationStamp(&duration, 3.0f + 4.0f * BenchRandom());
    AI_AddTimeStamps(AI_GetTimeStamp(), &next_glance, duration);
}

BHV_BENCHSQUATANDWAIT::BHV_BENCHSQUATANDWAIT(AI_QBL_ACTOR* actor, int32_t wait_purpose, const KZVECTOR4& squat_spot,
                                             int32_t code, KZVECTOR4* start_point)
    : spot(squat_spot), purpose(wait_purpose), squat_code(code) {
    (void)actor;
    // No squat group is authored yet: the squat starts where it ends.
    if (start_point) *start_point = squat_spot;
}

void BHV_BENCHSQUATANDWAIT::End(AI_QBL_ACTOR* actor) {
    if (actor->collision) actor->collision->flags |= COL_FLAG_COLLIDABLE | 0x20u;
}

BHV_BENCHGOTOSEAT::BHV_BENCHGOTOSEAT(AI_QBL_ACTOR* actor, float limit)
    : start_point(actor->position),
      start_position(actor->position),
      start_heading(actor->direction & 0xffff),
      speed_limit(limit) {}

void BHV_BENCHGOTOSEAT::End(AI_QBL_ACTOR* actor) {
    if (actor->motion_data) actor->motion_data->second_flags &= ~1u;
    if (COL_ACTOR_DATA* collision = actor->collision) {
        collision->flags |= COL_FLAG_COLLIDABLE;
        collision->push_priorities[0] = 0;
    }
}

// ---- pushes ----

void Bench_PushPause(AI_QBL_ACTOR* actor, float seconds) {
    if (!actor) return;
    if (BHV_BENCHPAUSE* pause = AI_New<BHV_BENCHPAUSE>(seconds)) Bhv_PushActorBehaviour(actor, pause);
}

void Bench_PushOneShot(AI_QBL_ACTOR* actor, float start_time, int32_t code) {
    if (!actor || Mvs_IsInBenchMultiOneShot(actor)) return;
    if (BenchInsideCourt(actor->position)) return;
    Bhv_PushReplacingTop(actor, AI_New<BHV_BENCHPLAYONESHOT>(actor, start_time, code),
                         Bhv_IsClass<BHV_BENCHPLAYONESHOT>);
}

int32_t Bench_PushMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t purpose) {
    if (actor->collision) actor->collision->flags |= COL_FLAG_COLLIDABLE;
    BHV_BENCHMOVETOPOINT* walk = AI_New<BHV_BENCHMOVETOPOINT>(actor, point, purpose, 0);
    return walk ? Bhv_PushActorBehaviour(actor, walk) : 0;
}

int32_t Bench_PushMoveToPointFacingCourt(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t purpose) {
    if (actor->collision) actor->collision->flags |= COL_FLAG_COLLIDABLE;
    BHV_BENCHMOVETOPOINT* walk = AI_New<BHV_BENCHMOVETOPOINT>(actor, point, purpose, 1);
    return walk ? Bhv_PushActorBehaviour(actor, walk) : 0;
}

void Bench_PushGoToSeat(AI_QBL_ACTOR* actor, float speed_limit) {
    Bhv_PushReplacingTop(actor, AI_New<BHV_BENCHGOTOSEAT>(actor, speed_limit), Bhv_IsClass<BHV_BENCHGOTOSEAT>);
    if (COL_ACTOR_DATA* collision = actor->collision) {
        collision->group_mask |= 0xC;
        collision->push_priorities[0] = 1000;
        collision->flags |= COL_FLAG_COLLIDABLE;
    }
}

void Bench_PushBackUpToSeat(AI_QBL_ACTOR* actor) {
    if (BHV_BENCHBACKUPTOSEAT* back = AI_New<BHV_BENCHBACKUPTOSEAT>()) Bhv_PushActorBehaviour(actor, back);
}

void Bench_PushFaceAwayFromSeat(AI_QBL_ACTOR* actor) {
    if (BHV_BENCHFACEAWAYFROMSEAT* face = AI_New<BHV_BENCHFACEAWAYFROMSEAT>()) Bhv_PushActorBehaviour(actor, face);
}

int32_t Bench_PushObserveGame(AI_QBL_ACTOR* actor) {
    Bhv_PopBehaviour(actor);
    BHV_BENCHOBSERVEGAME* observe = AI_New<BHV_BENCHOBSERVEGAME>(actor);
    return observe ? Bhv_PushActorBehaviour(actor, observe) : 0;
}

void Bench_PushFinishSitOrStand(AI_QBL_ACTOR* actor) {
    BHV_BENCHFINISHSITORSTAND* finish = AI_New<BHV_BENCHFINISHSITORSTAND>();
    if (!finish || !Bhv_PushActorBehaviour(actor, finish)) return;
    if (actor->motion_data) actor->motion_data->second_flags |= 1u;
    if (BenchPosture(actor) == BENCH_POSTURE_SITTING_DOWN && actor->collision) {
        actor->collision->group_mask &= static_cast<uint16_t>(~0xCu);
        actor->collision->flags &= ~COL_FLAG_COLLIDABLE;
    }
}

// ---- events ----

void Bench_DispatchEvent(AI_QBL_ACTOR* actor, int32_t event, int32_t argument) {
    if (!actor || event < 0 || event >= BENCH_EVENT_COUNT) return;
    if (GameFlow_IsGameOver()) return;
    if (Bhv_FindActorBehaviour(actor, Bhv_IsClassId<KZStringCrcConst("BHV_SHAGGER_WAIT")>)) return;
    const bool own_rows = event == 0 || event >= BENCH_EVENT_TO_SCORER_TABLE;
    KZVECTOR4 spot{};
    if (!own_rows && Bench_GetSubstituteSpot(actor, &spot)) return;
    Bench_LeaveScorerTableQueue(actor);
    const BENCH_CELL& cell = kBenchEventTable[event][BenchMood(actor) & 3];
    if (cell.kind == BENCH_CELL_HANDLER)
        cell.handler(actor, argument);
    else if (cell.kind != BENCH_CELL_NONE)
        BenchRunCode(actor, cell);
    bench_queue.standing_count += BenchStandingChange(cell);
}

void Bench_OneShotHalfSpread(AI_QBL_ACTOR* actor, int32_t) { BenchPushTimedOneShot(actor, 0.5f, 173, 168); }
void Bench_OneShotDoubleSpread(AI_QBL_ACTOR* actor, int32_t) { BenchPushTimedOneShot(actor, 2.0f, 173, 169); }
void Bench_OneShotDoubleSpreadB(AI_QBL_ACTOR* actor, int32_t) { BenchPushTimedOneShot(actor, 2.0f, 172, 170); }

void Bench_OneShotCareerCheer(AI_QBL_ACTOR* actor, int32_t) {
    if (Bench_IsCareerTeammate(actor)) return;
    if (BenchRandom() < 0.6f) Bench_PushOneShot(actor, BenchNow() + 2.0f * Bench_NextStartOffset(), 178);
}

void Bench_OneShotNearBall(AI_QBL_ACTOR* actor, int32_t) {
    const AI_BALL* ball = AI_GetGameBall();
    BHV_ACTOR_DATA* stack = actor->behaviour_data;
    if (!ball || !stack || std::fabs(ball->body.position.z - actor->position.z) > 152.4f) return;
    const float now = BenchNow();
    float& last = *reinterpret_cast<float*>(&stack->memory[kBenchNearBallMemoryWord]);
    if (last != 0.0f && now - last < kBenchNearBallInterval) return;
    last = now;
    Bench_PushOneShot(actor, 0.0f, 176);
}

void Bench_ObserveFromSeat(AI_QBL_ACTOR* actor, int32_t place) {
    if (place) Bench_PlaceAtSeatStanding(actor);
    Bench_PushObserveGame(actor);
}

void Bench_SitDownAndObserve(AI_QBL_ACTOR* actor, int32_t at_once) {
    Bench_PushObserveGame(actor);
    if (at_once) {
        Bench_PlaceAtSeatStanding(actor);
        Mvs_SetMotionModeType(actor->motion_data, BENCH_POSTURE_SEATED);
        return;
    }
    const bool post_game = GameType_GetGameState() == kBenchStatePostGame;
    Bench_PushGoToSeat(actor, post_game ? 0.5f : 0.68f);
}

void Bench_WalkToQueueSpot(AI_QBL_ACTOR* actor, int32_t) {
    // No roster record pairs players with actors yet: the entry is the actor.
    (void)actor;
}

void Bench_ReturnFromCourt(AI_QBL_ACTOR* actor, int32_t argument) {
    (void)argument;
    int32_t heading = 0;
    const KZVECTOR4 bench = Bench_GetSeat(actor, &heading);
    const float toward_court = bench.x >= 0.0f ? -1.0f : 1.0f;
    const KZVECTOR4 near{bench.x + toward_court * 91.44f, bench.y, bench.z, 1.0f};
    const KZVECTOR4 corner{std::copysign(BenchCourt()->HalfWidth + 91.44f, bench.x), 0.0f,
                           std::copysign(BenchCourt()->HalfLength, bench.z), 1.0f};
    const float toward_half = bench.z >= 0.0f ? -1.0f : 1.0f;
    const KZVECTOR4 mid{corner.x, bench.y, bench.z + toward_half * 91.44f, 1.0f};
    Bench_PushObserveGame(actor);
    const int32_t state = GameType_GetGameState();
    if (actor->kind != AI_KIND_BENCH_PLAYER) {
        Bench_PushMoveToPoint(actor, near, BENCH_EVENT_FROM_COURT);
        Bench_PushMoveToPoint(actor, mid, BENCH_EVENT_FROM_COURT);
        Bench_PushMoveToPoint(actor, corner, BENCH_EVENT_FROM_COURT);
        if (BHV_BENCHSTANDANDWAIT* wait = AI_New<BHV_BENCHSTANDANDWAIT>(near, BENCH_EVENT_FROM_COURT, 1))
            Bhv_PushActorBehaviour(actor, wait);
        if (state == kBenchStateLive) Bench_PushPause(actor, 0.25f + BenchRandom());
        return;
    }
    const float scale = actor->body_scales[0] * actor->body_scales[5];
    float limit = std::fmax(0.5f / (scale > 0.0f ? scale : 1.0f), 0.41f);
    if (state != kBenchStatePostGame && state != kBenchStateLive) limit = 0.68f;
    Bench_PushGoToSeat(actor, limit);
    if (state != kBenchStateLive) return;
    int32_t farther = 0;
    for (int32_t slot = 0; slot < 5; ++slot)
        if (std::fabs(Bench_GetQueueSlotSpot(slot, bench).z) > std::fabs(actor->position.z)) ++farther;
    const float delay = 1.3f * static_cast<float>(farther);
    Bench_PushPause(actor, delay + 0.25f * BenchRandom() + (BenchPosture(actor) != 0 ? 0.0f : 1.25f));
}

// ---- other operations ----

void Bench_WalkToSpotAndWait(AI_QBL_ACTOR* actor, KZVECTOR4* spot, int32_t at_once) {
    KZVECTOR4 moved = *spot;
    moved.x += moved.x <= 0.0f ? 45.72f : -45.72f;
    if (BHV_BENCHSTANDANDWAIT* wait =
            AI_New<BHV_BENCHSTANDANDWAIT>(KZVECTOR4{0, 0, 0, 1}, BENCH_EVENT_TO_SCORER_TABLE, 0))
        Bhv_PushBehaviourOrdered(actor, wait);
    if (at_once) {
        if (BenchInsideCourt(moved)) moved.x = std::copysign(BenchCourt()->HalfWidth + 30.48f, moved.x);
        AI_WarpActorTo(actor, moved.x, moved.z);
        Mvs_SetActorDirection(actor, AI_HeadingOf(-moved.x, 0.0f) & 0xffffu);
    } else {
        Bench_PushMoveToPointFacingCourt(actor, moved, BENCH_EVENT_TO_SCORER_TABLE);
    }
    *spot = moved;
}

KZVECTOR4 Bench_GetSeat(AI_QBL_ACTOR* actor, int32_t* heading) {
    KZVECTOR4 seat{};
    int32_t direction = 0;
    if (AI_GetActorHomeSpot(actor, &seat, &direction)) {
        *heading = direction;
        return seat;
    }
    *heading = 0xC000;
    if (actor->team && (actor->team->sideline_point.x != 0.0f || actor->team->sideline_point.z != 0.0f))
        return actor->team->sideline_point;
    return KZVECTOR4{BenchCourt()->HalfWidth + 60.96f, 0.0f, 0.0f, 1.0f};
}

void Bench_PlaceAtSeatStanding(AI_QBL_ACTOR* actor) {
    int32_t heading = 0;
    const KZVECTOR4 seat = Bench_GetSeat(actor, &heading);
    const KZVECTOR4 point = AI_GetBenchLinePoint(actor, seat, 0);
    AI_WarpActorTo(actor, point.x, point.z);
    Mvs_SetActorDirection(actor, static_cast<uint32_t>(heading) & 0xffffu);
    BenchStop(actor);
    Mvs_SetMotionModeType(actor->motion_data, BENCH_POSTURE_STANDING);
}

void Bench_FaceThePlay(AI_QBL_ACTOR* actor, float z_offset) {
    const AI_BALL* ball = AI_GetGameBall();
    const float ball_z = (ball ? ball->body.position.z : 0.0f) + z_offset;
    if (ball_z * actor->position.z >= 0.0f) {
        BenchRequest(actor, 13, -0x4000);
        return;
    }
    const int32_t h = BenchHeadingTo(actor->position, KZVECTOR4{ball ? ball->body.position.x : 0.0f, 0, ball_z, 1});
    BenchRequest(actor, 13, ((h - 0x4000) & 0x8000) ? -5461 : -27307);
}

bool Bench_IsLateCloseGame(AI_QBL_ACTOR* actor) {
    AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    if (!player || !actor->team) return false;
    if (GameClock_GetPeriod() < 4 || GameClock_GetPeriodTimeLeft() > 15.0f) return false;
    const int32_t side = actor->team == AI_GetTeam(1) ? 1 : 0;
    const int32_t margin = GameStats_GetScoreMargin(side);
    const bool free_throws = GameType_GetGameState() == kBenchStateFreeThrows;
    if (Season_GetGameStakesLevel() == 3) return margin >= (free_throws ? -1 : -3);
    const bool offense = AI_GetOffenseTeam() == actor->team;
    if (!free_throws) return offense ? margin >= -3 && margin <= 0 : margin >= 0 && margin <= 3;
    return offense && margin < 1 && margin + FreeThrowTrip_GetRemaining() >= 0;
}

bool Bench_IsCareerTeammate(AI_QBL_ACTOR* actor) {
    AI_QBL_ACTOR* career = Career_GetPlayerActor();
    return career && career->kind != AI_KIND_COURT_PLAYER && career->team == actor->team;
}

bool Bench_IsAtSeatLine(AI_QBL_ACTOR* actor, int32_t tight) {
    int32_t heading = 0;
    const KZVECTOR4 seat = Bench_GetSeat(actor, &heading);
    const KZVECTOR4 line = AI_GetBenchLinePoint(actor, seat, 2);
    const float line_distance = Actor_GetDistanceTo(actor, seat) - 0.0f;
    const float margin = tight ? 15.24f : 30.48f;
    const float dx = line.x - seat.x;
    const float dz = line.z - seat.z;
    return line_distance < std::sqrt(dx * dx + dz * dz) + margin;
}

bool Bench_IsSpotCrowded(AI_QBL_ACTOR* actor, const KZVECTOR4& spot) {
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other)) {
        if (other == actor || !other->collision || !(other->collision->flags & COL_FLAG_COLLIDABLE)) continue;
        if (other->GetMotionInterfaceKind() > 2) continue;
        if (Actor_GetDistanceTo(other, spot) < other->collision->radius + 30.48f) return true;
    }
    return false;
}

bool Bench_IsObservingGame(AI_QBL_ACTOR* actor) {
    return actor && static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsBenchObserveGame));
}
bool Bench_IsGoingToSeat(AI_QBL_ACTOR* actor) {
    return actor && static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsClass<BHV_BENCHGOTOSEAT>));
}
bool Bench_IsWalkingToScorerTable(AI_QBL_ACTOR* actor) {
    const BHV_BENCHMOVETOPOINT* walk = BenchFindTop<BHV_BENCHMOVETOPOINT>(actor);
    return walk && walk->purpose == BENCH_EVENT_TO_SCORER_TABLE;
}

namespace {
bool BenchTopWalkPurpose(AI_QBL_ACTOR* actor, int32_t purpose) {
    AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(actor->behaviour_data);
    return Bhv_IsClass<BHV_BENCHMOVETOPOINT>(top) && static_cast<BHV_BENCHMOVETOPOINT*>(top.Get())->purpose == purpose;
}
}  // namespace

bool Bench_IsTopWalkPurpose27(AI_QBL_ACTOR* actor) { return BenchTopWalkPurpose(actor, BENCH_EVENT_FROM_COURT); }
bool Bench_IsTopWalkPurpose28(AI_QBL_ACTOR* actor) { return BenchTopWalkPurpose(actor, BENCH_EVENT_TO_QUEUE_SPOT); }

bool Bench_GetSubstituteSpot(AI_QBL_ACTOR* actor, KZVECTOR4* spot) {
    if (actor->kind == AI_KIND_BENCH_PLAYER) {
        for (int32_t slot = 0; slot < BENCH_QUEUE_SLOTS; ++slot) {
            if (bench_queue.slots[slot] != actor) continue;
            int32_t heading = 0;
            *spot = Bench_GetQueueSlotSpot(slot, Bench_GetSeat(actor, &heading));
            return true;
        }
    }
    if (const BHV_BENCHSQUATANDWAIT* squat = BenchFindTop<BHV_BENCHSQUATANDWAIT>(actor)) {
        *spot = squat->spot;
        return true;
    }
    const BHV_BENCHSTANDANDWAIT* stand = BenchFindTop<BHV_BENCHSTANDANDWAIT>(actor);
    if (!stand || stand->purpose != BENCH_EVENT_TO_SCORER_TABLE) return false;
    *spot = stand->look_point;
    return true;
}

bool Bench_IsAnyBenchPlayerOnCourt() {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->kind == AI_KIND_BENCH_PLAYER && BenchInsideCourt(actor->position)) return true;
    return false;
}

bool Mvs_IsChangingPosture(AI_QBL_ACTOR* actor) {
    const int32_t posture = BenchPosture(actor);
    return posture == BENCH_POSTURE_STANDING_UP || posture == BENCH_POSTURE_SITTING_DOWN;
}

bool Mvs_IsInMovingMotionMode(AI_QBL_ACTOR* actor) {
    const int32_t posture = BenchPosture(actor);
    return posture == 1 || posture == 2 || posture == 3 || posture == 8;
}

bool Bhv_IsBenchPlayOneShot(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_BENCHPLAYONESHOT::ClassId);
}
bool Bhv_IsBenchBackUpToSeat(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_BENCHBACKUPTOSEAT::ClassId);
}
bool Bhv_IsBenchObserveGame(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_BENCHOBSERVEGAME::ClassId);
}
