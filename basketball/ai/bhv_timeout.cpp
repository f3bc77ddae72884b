#include "basketball/ai/bhv_timeout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "common/lockstep/lockstep.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kTimeoutSyncPoint = 16;
constexpr int32_t kTimeoutFacial = 83;
constexpr int32_t kTimeoutOfficialFacial = 128;
constexpr int32_t kTimeoutChairCount = 5;
constexpr int32_t kTimeoutBenchCount = 8;
constexpr float kTimeoutCentreRadius = 60.96f;
constexpr float kTimeoutTableFiveShift = -213.36f;
constexpr int32_t kTimeoutStoppageState = 10;

// ---- idle lists: the names come from the game's clips ----

template <int32_t N>
struct TimeoutIdleList {
    TIMEOUT_ANIM_ENTRY entries[N];
    TimeoutIdleList(std::initializer_list<string_crc> names) {
        int32_t i = 0;
        for (TIMEOUT_ANIM_ENTRY& entry : entries) entry.name = names.begin()[i++ % names.size()];
    }
};

const string_crc kTimeoutCoachClips[] = {KZStringCrcConst("timeout_coach_talk"), KZStringCrcConst("timeout_coach_point")};
TimeoutIdleList<4> g_timeout_coach_list{kTimeoutCoachClips[0], kTimeoutCoachClips[1]};
TimeoutIdleList<26> g_timeout_bench_list_a{KZStringCrcConst("timeout_bench_stand"), KZStringCrcConst("timeout_bench_clap"),
                                           KZStringCrcConst("timeout_bench_lean")};
TimeoutIdleList<24> g_timeout_bench_list_b{KZStringCrcConst("timeout_bench_lean"), KZStringCrcConst("timeout_bench_stand")};
TimeoutIdleList<18> g_timeout_chair_list_a{KZStringCrcConst("timeout_chair_sit"), KZStringCrcConst("timeout_chair_drink"),
                                           KZStringCrcConst("timeout_chair_towel")};
TimeoutIdleList<22> g_timeout_chair_list_b{KZStringCrcConst("timeout_chair_towel"), KZStringCrcConst("timeout_chair_sit")};
TimeoutIdleList<6> g_timeout_official_list{KZStringCrcConst("timeout_official_stand"),
                                           KZStringCrcConst("timeout_official_stretch")};

constexpr string_crc kTimeoutAssistantClip = KZStringCrcConst("timeout_assistant_stand");
constexpr string_crc kTimeoutCheerLine = KZStringCrcConst("cheer_routine_line");
constexpr string_crc kTimeoutCheerSpread = KZStringCrcConst("cheer_routine_spread");

struct TimeoutXZ {
    float x, z;
};

TIMEOUT_LOCATION TimeoutSpot(int32_t kind, int32_t side, TimeoutXZ at, int32_t facing, int32_t facial) {
    TIMEOUT_LOCATION spot;
    spot.position = {at.x, 0.0f, at.z, 1.0f};
    spot.actor_kind = kind;
    spot.side = side;
    spot.facing = facing;
    spot.facial_state = facial;
    return spot;
}

TIMEOUT_LOCATION TimeoutIdleSpot(int32_t kind, int32_t side, TimeoutXZ at, int32_t facing, int32_t facial,
                                 TIMEOUT_ANIM_ENTRY* list, int32_t count) {
    TIMEOUT_LOCATION spot = TimeoutSpot(kind, side, at, facing, facial);
    spot.idle_list = list;
    spot.idle_count = count;
    return spot;
}

struct TimeoutHuddleSide {
    TimeoutXZ assistant;
    TimeoutXZ bench[kTimeoutBenchCount];
    TimeoutXZ chairs[kTimeoutChairCount];
};

// One team's fifteen spots of a huddle layout, in table order.
template <int32_t BENCH_N, int32_t CHAIR_N>
void TimeoutFillHuddleSide(TIMEOUT_LOCATION* out, int32_t side, const TimeoutHuddleSide& layout,
                           TimeoutIdleList<BENCH_N>* bench, TimeoutIdleList<CHAIR_N>* chairs) {
    int32_t n = 0;
    out[n] = TimeoutIdleSpot(4, side, {550, -900}, 0xC000, kTimeoutFacial, g_timeout_coach_list.entries, 4);
    out[n++].start_condition = Timeout_CoachMayStartHuddle;
    out[n] = TimeoutSpot(5, side, layout.assistant, 0, kTimeoutFacial);
    out[n++].animation_name = kTimeoutAssistantClip;
    for (int32_t i = 0; i < kTimeoutBenchCount; ++i)
        out[n++] = TimeoutIdleSpot(2, side, layout.bench[i], 0, i == 1 ? 0 : kTimeoutFacial, bench->entries, BENCH_N);
    for (int32_t i = 0; i < kTimeoutChairCount; ++i)
        out[n++] = TimeoutIdleSpot(1, side, layout.chairs[i], 0, kTimeoutFacial, chairs->entries, CHAIR_N);
}

const TimeoutHuddleSide kTimeoutLayout0[2] = {
    {{630, -600},
     {{550, -630}, {600, -730}, {630, -820}, {650, -900}, {650, -1005}, {600, -1080}, {540, -1130}, {500, -1175}},
     {{410, -900}, {460, -1100}, {430, -800}, {430, -1000}, {460, -700}}},
    {{630, -600},
     {{570, -630}, {600, -750}, {640, -820}, {650, -900}, {650, -1005}, {610, -1085}, {550, -1135}, {500, -1175}},
     {{430, -1000}, {460, -1100}, {430, -800}, {410, -900}, {460, -700}}},
};
const TimeoutHuddleSide kTimeoutLayout1[2] = {
    {{630, -600},
     {{550, -680}, {600, -780}, {630, -870}, {650, -950}, {650, -1005}, {600, -1080}, {540, -1130}, {500, -1175}},
     {{410, -900}, {460, -1100}, {460, -700}, {430, -1000}, {430, -800}}},
    {{600, -600},
     {{570, -680}, {600, -780}, {640, -870}, {650, -950}, {650, -1005}, {610, -1085}, {550, -1135}, {500, -1175}},
     {{430, -1000}, {460, -1100}, {460, -700}, {410, -900}, {430, -800}}},
};

constexpr TimeoutXZ kTimeoutOfficials[3] = {{700, -100}, {520, -270}, {520, 20}};
constexpr int32_t kTimeoutOfficialFacings[3] = {0xC000, 0x2000, 0x6000};
constexpr float kTimeoutLineZ[5] = {76.2f, 137.16f, 198.12f, 259.08f, 320.04f};
constexpr TimeoutXZ kTimeoutSpreadFront[5] = {
    {213.36f, 457.2f}, {-30.48f, 304.8f}, {152.4f, 304.8f}, {60.96f, 457.2f}, {365.76f, 396.24f}};
constexpr TimeoutXZ kTimeoutSpreadBack[5] = {
    {213.36f, -762.0f}, {213.36f, 609.6f}, {60.96f, -701.04f}, {304.8f, -609.6f}, {365.76f, -762.0f}};
constexpr TimeoutXZ kTimeoutPresentFront[5] = {
    {548.64f, 335.28f}, {304.8f, 182.88f}, {487.68f, 182.88f}, {396.24f, 335.28f}, {701.04f, 274.32f}};
constexpr TimeoutXZ kTimeoutPresentBack[5] = {
    {548.64f, -640.08f}, {548.64f, 487.68f}, {396.24f, -579.12f}, {640.08f, -487.68f}, {701.04f, -640.08f}};

TIMEOUT_LOCATION TimeoutCheerSpot(TimeoutXZ at, int32_t facing, string_crc group, float start_time) {
    TIMEOUT_LOCATION spot = TimeoutSpot(6, TIMEOUT_SIDE_NONE, at, facing, 0);
    spot.reference_kind = TIMEOUT_REF_CHEER_GROUP;
    spot.animation_name = group;
    spot.group_start_time = start_time;
    spot.start_condition = Timeout_CanStartRoutine;
    return spot;
}

// Three officials, the mascot, then ten cheerleaders: a line (routine 0)
// or spread over the floor (routine 1).
void TimeoutFillRoutine(TIMEOUT_LOCATION* out, bool spread, float mascot_z, const TimeoutXZ* front,
                        const TimeoutXZ* back, float start_time) {
    int32_t n = 0;
    for (int32_t i = 0; i < 3; ++i)
        out[n++] = TimeoutIdleSpot(3, TIMEOUT_SIDE_NONE, kTimeoutOfficials[i], kTimeoutOfficialFacings[i],
                                   kTimeoutOfficialFacial, g_timeout_official_list.entries, 6);
    out[n++] = TimeoutSpot(7, TIMEOUT_SIDE_NONE, {-304.8f, mascot_z}, 0xC000, 0);
    for (int32_t i = 0; i < 5; ++i) {
        if (spread) {
            out[n++] = TimeoutCheerSpot(front[i], 0x8000, kTimeoutCheerSpread, start_time);
            out[n++] = TimeoutCheerSpot(back[i], 0, kTimeoutCheerSpread, start_time);
        } else {
            out[n++] = TimeoutCheerSpot({-457.2f, kTimeoutLineZ[i]}, 0xC000, kTimeoutCheerLine, start_time);
            out[n++] = TimeoutCheerSpot({-457.2f, -kTimeoutLineZ[i]}, 0xC000, kTimeoutCheerLine, start_time);
        }
    }
}

struct TimeoutTables {
    TIMEOUT_LOCATION huddle[2][30];
    TIMEOUT_LOCATION routine[6][14];
    TIMEOUT_LOCATION_TABLE tables[TIMEOUT_TABLE_COUNT];

    TimeoutTables() {
        for (int32_t side = 0; side < 2; ++side) {
            TimeoutFillHuddleSide(&huddle[0][15 * side], side, kTimeoutLayout0[side], &g_timeout_bench_list_a,
                                  &g_timeout_chair_list_a);
            TimeoutFillHuddleSide(&huddle[1][15 * side], side, kTimeoutLayout1[side], &g_timeout_bench_list_b,
                                  &g_timeout_chair_list_b);
        }
        TimeoutFillRoutine(routine[0], false, 975.36f, nullptr, nullptr, 0.0f);
        TimeoutFillRoutine(routine[1], true, -975.36f, kTimeoutSpreadFront, kTimeoutSpreadBack, 0.0f);
        std::copy(routine[0], routine[0] + 14, routine[2]);
        std::copy(routine[1], routine[1] + 14, routine[3]);
        for (TIMEOUT_LOCATION& spot : routine[3])
            if (spot.actor_kind == 6) spot.position.x += kTimeoutTableFiveShift;
        TimeoutFillRoutine(routine[4], false, 975.36f, nullptr, nullptr, 24.5f);
        TimeoutFillRoutine(routine[5], true, -975.36f, kTimeoutPresentFront, kTimeoutPresentBack, 36.6f);
        tables[0] = {huddle[0], 30};
        tables[1] = {huddle[1], 30};
        for (int32_t i = 0; i < 4; ++i) tables[2 + i] = {routine[i], 14};
        tables[6] = {nullptr, 0};
        tables[7] = {routine[4], 14};
        tables[8] = {routine[5], 14};
    }
};

TimeoutTables& TimeoutGetTables() {
    static TimeoutTables tables;
    return tables;
}

// ---- the time-out state ----

struct TimeoutAssignment {
    const AI_QBL_ACTOR* actor;
    TIMEOUT_LOCATION* location;
};

struct TimeoutState {
    int32_t active = 0;
    float resume_time = -std::numeric_limits<float>::infinity();
    TIMEOUT_LOCATION_TABLE* huddle = nullptr;
    TIMEOUT_LOCATION_TABLE* routine = nullptr;
    int32_t layout_index = 0;
    int32_t routine_index = 0;
    TIMEOUT_ROUTINE_LOADER loader;
    TimeoutAssignment assignment[TIMEOUT_MAX_ACTORS] = {};
    AI_QBL_ACTOR* foul_pairs[2][2] = {};
};
TimeoutState g_timeout;

float TimeoutNow() { return Bhv_GetGameTime(); }

int32_t TimeoutActorSide(const AI_QBL_ACTOR* actor) {
    return actor->team ? (actor->team->away ? 1 : 0) : TIMEOUT_SIDE_NONE;
}

bool TimeoutIsBenchSwapKind(int32_t kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 5; }

// The spot's z as an actor of the given side and kind sees it.
float TimeoutMirroredZ(const TIMEOUT_LOCATION& spot, int32_t actor_side, int32_t kind) {
    float z = spot.position.z;
    if ((actor_side == 1 || actor_side == TIMEOUT_SIDE_NONE) && spot.side == 1) z = -z;
    if (Arena_HasMirroredBenches() && TimeoutIsBenchSwapKind(kind)) z = -z;
    return z;
}

template <class VISIT>
void TimeoutForEachActor(VISIT visit) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) visit(actor);
}

int32_t TimeoutCollectTeam(AI_TEAM* team, int32_t kind, AI_QBL_ACTOR** out, int32_t capacity) {
    int32_t count = 0;
    TimeoutForEachActor([&](AI_QBL_ACTOR* actor) {
        if (actor->team == team && actor->kind == kind && count < capacity) out[count++] = actor;
    });
    return count;
}

TIMEOUT_LOCATION** TimeoutAssignmentSlot(const AI_QBL_ACTOR* actor, bool create) {
    TimeoutAssignment* free_entry = nullptr;
    for (TimeoutAssignment& entry : g_timeout.assignment) {
        if (entry.actor == actor) return &entry.location;
        if (!entry.actor && !free_entry) free_entry = &entry;
    }
    if (!create || !free_entry) return nullptr;
    free_entry->actor = actor;
    return &free_entry->location;
}

int32_t TimeoutCheerleaderIndex(const AI_QBL_ACTOR* cheerleader) {
    int32_t index = 0;
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor && actor != cheerleader; actor = AI_NextInList(actor))
        index += actor->kind == AI_KIND_CHEERLEADER ? 1 : 0;
    return index;
}

TIMEOUT_LOCATION* TimeoutSearchSpot(const AI_QBL_ACTOR* actor, int32_t side, TIMEOUT_LOCATION* table, int32_t count) {
    if (actor->kind == AI_KIND_CHEERLEADER) {
        int32_t wanted = TimeoutCheerleaderIndex(actor);
        for (int32_t i = 0; i < count; ++i)
            if (table[i].actor_kind == AI_KIND_CHEERLEADER && wanted-- == 0) return &table[i];
        return nullptr;
    }
    for (int32_t i = 0; i < count; ++i) {
        TIMEOUT_LOCATION& spot = table[i];
        if (spot.actor_kind == actor->kind && (side == TIMEOUT_SIDE_NONE || spot.side == side) && !spot.taken)
            return &spot;
    }
    return nullptr;
}

// Spot and actor orders of the assignment: spots nearest the centre line
// first; players ordered along the court from their bench side.
void TimeoutAssignKind(TIMEOUT_LOCATION* table, int32_t count, int32_t kind, int32_t capacity) {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (!team) continue;
        TIMEOUT_LOCATION* spots[kTimeoutBenchCount];
        int32_t spot_count = 0;
        for (int32_t i = 0; i < count && spot_count < capacity; ++i)
            if (table[i].actor_kind == kind && table[i].side == (team->away ? 1 : 0))
                spots[spot_count++] = &table[i];
        std::stable_sort(spots, spots + spot_count, [](const TIMEOUT_LOCATION* a, const TIMEOUT_LOCATION* b) {
            return std::fabs(a->position.z) < std::fabs(b->position.z);
        });
        AI_QBL_ACTOR* actors[kTimeoutBenchCount];
        const int32_t actor_count = TimeoutCollectTeam(team, kind, actors, capacity);
        if (kind == AI_KIND_BENCH_PLAYER) {
            std::stable_sort(actors, actors + actor_count, [](const AI_QBL_ACTOR* a, const AI_QBL_ACTOR* b) {
                return std::fabs(a->position.z) < std::fabs(b->position.z);
            });
        } else {
            const bool ascending = Timeout_GetBenchSideSign(team) > 0;
            std::stable_sort(actors, actors + actor_count, [ascending](const AI_QBL_ACTOR* a, const AI_QBL_ACTOR* b) {
                return ascending ? a->position.z < b->position.z : a->position.z > b->position.z;
            });
        }
        for (int32_t i = 0; i < std::min(spot_count, actor_count); ++i)
            if (TIMEOUT_LOCATION** slot = TimeoutAssignmentSlot(actors[i], true)) *slot = spots[i];
    }
}

bool TimeoutIsOffCourt(const KZVECTOR4& point, float* margin) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    *margin = std::min(court->HalfWidth - std::fabs(point.x), court->HalfLength - std::fabs(point.z));
    return *margin < 0.0f;
}

void TimeoutWriteFloatMemory(BHV_ACTOR_DATA* data, int32_t word, float value) {
    std::memcpy(&data->memory[word], &value, sizeof(value));
}

bool TimeoutIsCheerRoutineRunning(AI_QBL_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state && state->GetStateNameHash() == KZStringCrcConst("MVS_MULTI_CHEERLEADER");
}

bool TimeoutSpotNeedsCheerAnimation(const TIMEOUT_LOCATION& spot) {
    return (spot.reference_kind == TIMEOUT_REF_CHEER_SINGLE || spot.reference_kind == TIMEOUT_REF_CHEER_GROUP) &&
           spot.animation_name != 0;
}

int32_t TimeoutCheerStatus(const TIMEOUT_LOCATION& spot) {
    return CheerAnimations_GetStatus(spot.animation_name, spot.reference_kind == TIMEOUT_REF_CHEER_GROUP ? 1 : 0);
}

const ANM_ANIMATION* TimeoutResolveName(string_crc name) {
    if (!name || name == TIMEOUT_NULL_ANIMATION) return nullptr;
    return Anm_ResolveAnimationRef(name);
}

void TimeoutResolveList(TIMEOUT_ANIM_ENTRY* list, int32_t count) {
    for (int32_t i = 0; list && i < count; ++i)
        list[i].animation = TimeoutResolveName(list[i].name);
}

}  // namespace

TIMEOUT_LOCATION_TABLE* Timeout_GetTable(int32_t index) {
    return index >= 0 && index < TIMEOUT_TABLE_COUNT ? &TimeoutGetTables().tables[index] : nullptr;
}

// ---- BHV_GAMESTOPPAGE ----

int32_t BHV_GAMESTOPPAGE::Update(AI_QBL_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("BHV_GAMESTOPPAGE::Update");
    return 0;
}

// ---- BHV_KEEPPRESSING ----

BHV_KEEPPRESSING::BHV_KEEPPRESSING(AI_QBL_ACTOR* actor, float minimum_time, float maximum_time, int32_t go_to)
    : go_to_location(go_to) {
    const float top_speed = Motion_GetTopRunningSpeed(actor);
    start_throttle = top_speed > 0.0f ? std::clamp(actor->speed / top_speed, 0.0f, 1.0f) : 0.0f;
    direction = static_cast<int32_t>(Mvs_GetActorDirection(actor) & 0xffffu);
    decay_start = TimeoutNow() + minimum_time;
    const float spread = (maximum_time - minimum_time) * KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
    decay_end = decay_start + std::max(0.01f, spread);
    end_throttle = 0.75f * start_throttle;
    // A run that would drop below the run threshold keeps just above it.
    if (start_throttle > 0.4f && !(end_throttle > 0.4f)) end_throttle = 0.401f;
}

float BHV_KEEPPRESSING::ThrottleAt(float time) const {
    if (time <= decay_start) return start_throttle;
    const float span = decay_end - decay_start;
    const float w = span > 0.0f ? std::clamp((time - decay_start) / span, 0.0f, 1.0f) : 1.0f;
    return start_throttle + (end_throttle - start_throttle) * w;
}

int32_t BHV_KEEPPRESSING::Update(AI_QBL_ACTOR* actor) {
    const float now = TimeoutNow();
    const float throttle = ThrottleAt(now);
    float margin = 0.0f;
    const bool off_court = TimeoutIsOffCourt(actor->position, &margin);
    if (actor->controller) {
        actor->controller->input.stickSpeed = throttle;
        actor->controller->input.inputFlags &= ~0x11u;
        actor->controller->input.stickDirection = direction;
    }
    if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor))
        Mvs_SetActionRequest(motion, throttle > 0.4f ? motion->action_request_kind : 3, 0);
    const float remaining = off_court ? 0.0f : decay_end - now;
    if (remaining > 0.0f) return 0;
    if (!go_to_location) return BHV_RESULT_FINISHED;
    const int32_t started = SlowDown_Start(actor, Timeout_GetFoulReactionSide(actor), actor->position);
    if (started) go_to_location = 0;
    const int32_t type = Mvs_GetActorStateType(actor);
    return started || (type != 48 && type != 33) ? BHV_RESULT_FINISHED : 0;
}

void Bhv_PushKeepPressing(AI_QBL_ACTOR* actor, float minimum, float maximum, int32_t go_to_location) {
    if (!actor) return;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_KEEPPRESSING>(actor, minimum, maximum, go_to_location));
}

int32_t Bhv_PushPostWhistleKeepPressing(AI_QBL_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* motion = actor ? Mvs_GetQblData(actor) : nullptr;
    if (!motion || motion->motion_mode_type != 0) return 0;
    if (GameType_GetGameState() == kTimeoutStoppageState)
        Bhv_PushKeepPressing(actor, 0.15f, 0.4f, 1);
    else
        Bhv_PushKeepPressing(actor, 0.25f, 0.65f, 1);
    return 1;
}

// ---- BHV_DONOTHING ----

BHV_DONOTHING::BHV_DONOTHING(AI_QBL_ACTOR* actor)
    : BHV_BASE(BHV_FLAG_ACTOR_MARK), held_state(Mvs_GetCurrentState(actor)) {}

BHV_DONOTHING::~BHV_DONOTHING() = default;

int32_t BHV_DONOTHING::Update(AI_QBL_ACTOR* actor) {
    if (CON_CONTROLLER* controller = actor->controller) {
        controller->input.request = 0;
        controller->input.stickSpeed = 0.0f;
        if (!Bhv_IsUserDriven(actor) || controller->controlMode != 0)
            controller->input.inputFlags &= ~CON_COMMAND_IDLE_CLEARED;
    }
    if (Mvs_GetCurrentState(actor) == held_state.Get()) return 0;
    Bhv_ClearStackFlags(Bhv_GetStack(actor), BHV_STACK_TOP_LOCKED);
    return BHV_RESULT_FINISHED;
}

void Bhv_PushDoNothingLocked(AI_QBL_ACTOR* actor) {
    if (!actor || Bhv_IsTopDoNothing(actor)) return;
    BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
    if (Bhv_PushBehaviour(stack, AI_New<BHV_DONOTHING>(actor))) Bhv_SetStackFlags(stack, BHV_STACK_TOP_LOCKED);
}

void Bhv_ReleaseDoNothing(AI_QBL_ACTOR* actor) {
    if (!actor || !Bhv_IsTopDoNothing(actor)) return;
    Bhv_ClearStackFlags(Bhv_GetStack(actor), BHV_STACK_TOP_LOCKED);
    Bhv_PopTopBehaviour(actor);
}

// ---- post-play behaviours ----

void Bhv_PushPostPlayAmbientStand(AI_QBL_ACTOR* actor, int32_t mode) {
    if (!actor || !GameType_HasFlagBit(8)) return;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_POSTPLAYAMBIENTSTAND>(mode));
}

void Bhv_PushGetToPostPlayLocation(AI_QBL_ACTOR* actor, const KZVECTOR4& target, int32_t argument, int32_t walk) {
    if (!actor) return;
    if (GameType_GetRuleFlag(10) || !GameType_HasFlagBit(8)) walk = 0;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_GETTOPOSTPLAYLOCATION>(target, argument, TimeoutNow(), walk));
}

// ---- predicates ----

bool Bhv_IsGameStoppage(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_GAMESTOPPAGE::ClassId); }
bool Bhv_IsGetToPostPlayLocation(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsOfClass(behaviour, BHV_GETTOPOSTPLAYLOCATION::ClassId);
}
BHV_GETTOPOSTPLAYLOCATION* Bhv_AsGetToPostPlayLocation(AI_REF_PTR<BHV_BASE> behaviour) {
    return Bhv_IsGetToPostPlayLocation(behaviour) ? static_cast<BHV_GETTOPOSTPLAYLOCATION*>(behaviour.Get()) : nullptr;
}
bool Bhv_IsDoNothing(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_DONOTHING::ClassId); }
bool Bhv_HasGameStoppage(AI_QBL_ACTOR* actor) {
    return static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsGameStoppage));
}
bool Bhv_IsTopDoNothing(AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsDoNothing); }

int32_t Bhv_GetPostPlayLocationTarget(AI_QBL_ACTOR* actor, KZVECTOR4* out) {
    BHV_GETTOPOSTPLAYLOCATION* found = Bhv_AsGetToPostPlayLocation(Bhv_FindActorBehaviour(actor, Bhv_IsGetToPostPlayLocation));
    if (!found || !out) return 0;
    *out = found->target;
    return 1;
}

BHV_GAMESTOPPAGE* Bhv_FindGameStoppage(AI_QBL_ACTOR* actor) {
    AI_REF_PTR<BHV_BASE> found = Bhv_FindActorBehaviour(actor, Bhv_IsGameStoppage);
    return found ? static_cast<BHV_GAMESTOPPAGE*>(found.Get()) : nullptr;
}

// ---- spots ----

void Timeout_SelectLocationTables(TIMEOUT_LOCATION_TABLE** huddle, TIMEOUT_LOCATION_TABLE** routine) {
    *huddle = *routine = nullptr;
    g_timeout.layout_index = g_timeout.routine_index = 0;
    const int32_t layout = Director_GetHuddleLayout();
    if (layout == 0 || layout == 1) {
        *huddle = Timeout_GetTable(layout);
        g_timeout.layout_index = layout;
    }
    const int32_t state = GameType_GetGameState();
    if (state == GAME_STATE_INTRO || GameFlow_IsBreak()) {
        *huddle = Timeout_GetTable(TIMEOUT_TABLE_HUDDLE_1);
    } else if (state == 11 && GameClock_GetPeriod() == 2) {
        const int32_t r = static_cast<int32_t>(KZRandom_Next(KZRandom_GetGlobal()) & 1u);
        *routine = Timeout_GetTable(TIMEOUT_TABLE_ROUTINE_0 + r);
        g_timeout.routine_index = r;
    } else {
        const int32_t r = Director_GetRoutine();
        if (r == 0 || r == 1) {
            *routine = Timeout_GetTable(TIMEOUT_TABLE_ROUTINE_0 + r);
            g_timeout.routine_index = r;
        }
    }
    g_timeout.huddle = *huddle;
    g_timeout.routine = *routine;
}

int32_t Timeout_FindLocation(int32_t kind, int32_t side, TIMEOUT_LOCATION* table, int32_t count, KZVECTOR4* out) {
    for (int32_t i = 0; table && i < count; ++i) {
        const TIMEOUT_LOCATION& spot = table[i];
        if (spot.actor_kind != kind || spot.side != side) continue;
        *out = spot.position;
        out->z = TimeoutMirroredZ(spot, side, kind);
        return 1;
    }
    return 0;
}

int32_t Timeout_GetActorLocation(AI_QBL_ACTOR* actor, TIMEOUT_LOCATION* out, KZVECTOR4* centre,
                                 TIMEOUT_LOCATION* table, int32_t count) {
    if (!actor || !table) return 0;
    const int32_t side = TimeoutActorSide(actor);
    const int32_t kind = actor->kind;
    const bool has_centre = Timeout_FindLocation(AI_KIND_COACH, side, table, count, centre) != 0;
    if (!has_centre) *centre = {0, 0, 0, 1};
    TIMEOUT_LOCATION* spot = nullptr;
    if (TIMEOUT_LOCATION** assigned = TimeoutAssignmentSlot(actor, false))
        if (*assigned && !(*assigned)->taken) spot = *assigned;
    if (!spot) spot = TimeoutSearchSpot(actor, side, table, count);
    if (!spot) return 0;
    *out = *spot;
    out->position.z = TimeoutMirroredZ(*spot, side, kind);
    if (has_centre && (kind == 1 || kind == 2 || kind == 5)) {
        const float heading = KZMath_Atan2Angle16(centre->x - out->position.x, centre->z - out->position.z);
        out->facing = (static_cast<int32_t>(std::lround(heading)) + spot->facing) & 0xffff;
    }
    spot->taken = 1;
    return 1;
}

void Timeout_AssignOnCourtPlayerLocations(TIMEOUT_LOCATION* table, int32_t count) {
    TimeoutAssignKind(table, count, AI_KIND_COURT_PLAYER, kTimeoutChairCount);
}

void Timeout_AssignBenchPlayerLocations(TIMEOUT_LOCATION* table, int32_t count) {
    TimeoutAssignKind(table, count, AI_KIND_BENCH_PLAYER, kTimeoutBenchCount);
}

TIMEOUT_LOCATION* Timeout_GetAssignedLocation(const AI_QBL_ACTOR* actor) {
    TIMEOUT_LOCATION** slot = TimeoutAssignmentSlot(actor, false);
    return slot ? *slot : nullptr;
}

void Timeout_ClearAssignment() {
    for (TimeoutAssignment& entry : g_timeout.assignment) entry = {};
}

void Timeout_ClearTakenFlags(TIMEOUT_LOCATION* table, int32_t count) {
    for (int32_t i = 0; table && i < count; ++i) table[i].taken = 0;
}

int32_t Timeout_GetBenchSideSign(AI_TEAM* team) {
    AI_QBL_ACTOR* bench[1];
    if (!team || TimeoutCollectTeam(team, AI_KIND_BENCH_PLAYER, bench, 1) == 0)
        return team && team->away ? 1 : -1;
    KZVECTOR4 point = bench[0]->position;
    if (std::sqrt(point.x * point.x + point.z * point.z) <= kTimeoutCentreRadius)
        point = {CourtGeometry_Get()->HalfWidth + kTimeoutCentreRadius, 0.0f, 0.0f, 1.0f};
    return point.z > 0.0f ? 1 : -1;
}

void Timeout_OrderBenchPlayers(int32_t* ranks, AI_TEAM* team, int32_t order_kind) {
    std::fill(ranks, ranks + TIMEOUT_MAX_ACTORS, 0);
    AI_QBL_ACTOR* bench[kTimeoutBenchCount];
    const int32_t count = TimeoutCollectTeam(team, AI_KIND_BENCH_PLAYER, bench, kTimeoutBenchCount);
    if (count == 0) return;
    const KZVECTOR4 first_seat = bench[0]->position;
    auto key = [order_kind, first_seat](const AI_QBL_ACTOR* actor) {
        if (order_kind == 2) {
            const float dx = actor->position.x - first_seat.x;
            const float dz = actor->position.z - first_seat.z;
            return dx * dx + dz * dz;
        }
        const float depth = std::fabs(actor->position.z);
        return order_kind == 1 ? -depth : depth;
    };
    std::stable_sort(bench, bench + count, [&key](const AI_QBL_ACTOR* a, const AI_QBL_ACTOR* b) { return key(a) < key(b); });
    for (int32_t rank = 0; rank < count; ++rank)
        if (bench[rank]->actor_id >= 0 && bench[rank]->actor_id < TIMEOUT_MAX_ACTORS) ranks[bench[rank]->actor_id] = rank;
}

// ---- warps and resets ----

int32_t Bhv_WarpTimeoutActorOnToCourt(AI_QBL_ACTOR* actor) {
    if (!actor || !Bhv_FindGameStoppage(actor)) return 0;
    if (Bhv_IsActorTopBehaviour(actor, Bhv_IsGameStoppage)) {
        MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
        if (actor->kind == AI_KIND_CHEERLEADER && motion && (motion->qbl_flags & MVS_QBL_IN_SEQUENCE)) return 1;
    } else {
        BHV_ACTOR_DATA* stack = Bhv_GetStack(actor);
        Bhv_ClearStackFlags(stack, BHV_STACK_TOP_LOCKED);
        for (int32_t tries = 0; tries < 20 && !Bhv_IsActorTopBehaviour(actor, Bhv_IsGameStoppage); ++tries)
            if (!(stack->stack_flags & BHV_STACK_TOP_LOCKED)) Bhv_PopBehavioursTo(actor, stack->depth - 1);
    }
    AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(Bhv_GetStack(actor));
    if (!Bhv_IsGameStoppage(top)) return 0;
    BHV_GAMESTOPPAGE* stoppage = static_cast<BHV_GAMESTOPPAGE*>(top.Get());
    stoppage->next_animation_time = 0.0f;
    const TIMEOUT_LOCATION& spot = stoppage->location;
    if (spot.reference_kind == TIMEOUT_REF_CHEER_GROUP && actor->kind == AI_KIND_CHEERLEADER &&
        !TimeoutIsCheerRoutineRunning(actor) && (!spot.start_condition || spot.start_condition(actor))) {
        AiTrace_Record("Mvs_StartCheerleaderGroupAtSpot", spot.position.x, spot.position.z);
        return 1;
    }
    AnimActor_PlaceAt(actor, spot.position, spot.facing);
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_QBL_NULL_STATE>(actor)), 0);
    if (actor->controller) {
        actor->controller->input.request = 0;
        actor->controller->input.stickSpeed = 0.0f;
    }
    return 0;
}

void Timeout_WarpEntertainersOnToCourt() {
    AI_QBL_ACTOR* cheerleaders[32];
    int32_t count = 0;
    TimeoutForEachActor([&](AI_QBL_ACTOR* actor) {
        if (actor->kind == AI_KIND_CHEERLEADER && count < 32) cheerleaders[count++] = actor;
    });
    if (count > 0 && !TimeoutIsCheerRoutineRunning(cheerleaders[0])) {
        if (!Bhv_WarpTimeoutActorOnToCourt(cheerleaders[count - 1]))
            for (int32_t i = 0; i < count && !Bhv_WarpTimeoutActorOnToCourt(cheerleaders[i]); ++i) {
            }
    }
    if (count == 0) return;
    TimeoutForEachActor([](AI_QBL_ACTOR* actor) {
        if (actor->kind == AI_KIND_MASCOT) Bhv_WarpTimeoutActorOnToCourt(actor);
    });
}

void Timeout_ReleasePlayerInput(uint32_t control_flags) {
    TimeoutForEachActor([control_flags](AI_QBL_ACTOR* actor) {
        if ((actor->kind != AI_KIND_COURT_PLAYER && actor->kind != AI_KIND_BENCH_PLAYER) || !actor->controller) return;
        actor->controller->input.stickSpeed = 0.0f;
        actor->controller->input.inputFlags = 0;
        actor->controller->flags |= control_flags;
    });
}

void Timeout_ResetStackMarkers() {
    TimeoutForEachActor([](AI_QBL_ACTOR* actor) {
        if (BHV_ACTOR_DATA* data = actor->behaviour_data) {
            TimeoutWriteFloatMemory(data, 8, -100.0f);
            TimeoutWriteFloatMemory(data, 9, -100.0f);
        }
        if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) motion->qbl_flags &= ~(1ull << 60);
    });
}

// ---- delays and start conditions ----

float Timeout_GetStartDelay(AI_QBL_ACTOR* actor, int32_t rank, int32_t alternate) {
    static const float kBench[7] = {0.5f, 2.0f, 2.5f, 1.0f, 3.0f, 1.5f, 2.0f};
    static const float kBenchAlternate[7] = {0.0f, 0.5f, 2.0f, 1.0f, 2.2f, 3.0f, 2.5f};
    static const float kCheer[5] = {0.0f, 0.4f, 0.8f, 1.2f, 1.6f};
    if (!actor) return 0.0f;
    switch (actor->kind) {
        case AI_KIND_BENCH_PLAYER: {
            const int32_t index = std::clamp(rank, 0, 6);
            return alternate ? kBenchAlternate[index] : kBench[index];
        }
        case AI_KIND_ASSISTANT_COACH:
            return 3.0f;
        case AI_KIND_CHEERLEADER: {
            float delay = rank >= 0 && rank <= 4 ? kCheer[rank] : 0.0f;
            const COURT_GEOMETRY* court = CourtGeometry_Get();
            const float outside = std::max(std::fabs(actor->position.x) - court->HalfWidth,
                                           std::fabs(actor->position.z) - court->HalfLength);
            const float walk_speed = MotionInterface_GetSpeedForThrottle(actor, 0.41f);
            if (outside > 0.0f && walk_speed > 0.0f) delay += std::max(0.0f, 10.0f - outside / walk_speed);
            return delay;
        }
        default:
            return 0.0f;
    }
}

float Timeout_GetBenchReactionDelay(AI_QBL_ACTOR* actor, int32_t rank) {
    static const float kBench[8] = {0.0f, 2.0f, 0.0f, 3.0f, 1.0f, 1.0f, 3.0f, 1.5f};
    if (!actor) return 0.0f;
    if (actor->kind == AI_KIND_BENCH_PLAYER) return rank >= 0 && rank <= 7 ? kBench[rank] : 0.0f;
    return actor->kind == AI_KIND_COACH ? 2.8f : 0.0f;
}

int32_t Timeout_CoachMayStartHuddle(AI_QBL_ACTOR* actor) {
    if (!actor || !actor->team) return 1;
    int32_t arrived = 0;
    int32_t walking = 0;
    int32_t players = 0;
    TimeoutForEachActor([&](AI_QBL_ACTOR* player) {
        if (player->team != actor->team || player->kind != AI_KIND_COURT_PLAYER) return;
        ++players;
        if (BHV_GAMESTOPPAGE* stoppage = Bhv_FindGameStoppage(player)) ++(stoppage->arrived ? arrived : walking);
    });
    if (players == 0) return 0;
    return arrived > 3 || walking < arrived ? 1 : 0;
}

int32_t Timeout_CanStartRoutine(AI_QBL_ACTOR* actor) {
    (void)actor;
    TimeoutLoader_Update();
    int32_t running = 0;
    TimeoutForEachActor([&](AI_QBL_ACTOR* cheerleader) {
        if (cheerleader->kind == AI_KIND_CHEERLEADER && TimeoutIsCheerRoutineRunning(cheerleader)) running = 1;
    });
    return running ? 0 : g_timeout.loader.done;
}

// ---- the routine loader ----

TIMEOUT_ROUTINE_LOADER* Timeout_GetLoader() { return &g_timeout.loader; }

void TimeoutLoader_Start(TIMEOUT_ROUTINE_LOADER* loader, TIMEOUT_LOCATION_TABLE* table) {
    *loader = TIMEOUT_ROUTINE_LOADER{};
    Lockstep_MarkSyncPointReached(kTimeoutSyncPoint);
    bool needs_animations = false;
    for (int32_t i = 0; table && i < table->count; ++i) {
        const TIMEOUT_LOCATION& spot = table->records[i];
        if (!TimeoutSpotNeedsCheerAnimation(spot)) continue;
        needs_animations = true;
        CheerAnimations_Request(spot.animation_name, spot.reference_kind == TIMEOUT_REF_CHEER_GROUP ? 1 : 0);
    }
    if (needs_animations) {
        loader->table = table;
        return;
    }
    loader->loaded = loader->done = 1;
}

void TimeoutLoader_Update() {
    TIMEOUT_ROUTINE_LOADER& loader = g_timeout.loader;
    if (loader.done || !loader.table) return;
    const uint32_t frame = static_cast<uint32_t>(AI_GetGameClock()->step_count);
    if (frame == loader.last_frame) return;
    loader.last_frame = frame;
    if (!loader.loaded) {
        for (int32_t i = 0; i < loader.table->count; ++i) {
            const TIMEOUT_LOCATION& spot = loader.table->records[i];
            if (TimeoutSpotNeedsCheerAnimation(spot) && TimeoutCheerStatus(spot) != CHEER_ANIMATION_LOADED) return;
        }
        loader.loaded = 1;
    }
    if (loader.waiting_for_sync) {
        if (Lockstep_IsSyncPointReached(kTimeoutSyncPoint)) {
            loader.done = 1;
            loader.waiting_for_sync = 0;
        }
    } else if (Lockstep_IsSyncPointReached(kTimeoutSyncPoint)) {
        Lockstep_StartSyncPoint(kTimeoutSyncPoint);
        loader.waiting_for_sync = 1;
    }
}

int32_t TimeoutLoader_IsDone() { return g_timeout.loader.done; }

void TimeoutLoader_Clear() {
    g_timeout.loader = TIMEOUT_ROUTINE_LOADER{};
    Lockstep_MarkSyncPointReached(kTimeoutSyncPoint);
}

const ANM_ANIMATION* Timeout_ResolveAnimationRef(const TIMEOUT_LOCATION* spot) {
    if (!spot) return nullptr;
    if (spot->reference_kind == TIMEOUT_REF_ANIMATION) return spot->animation;
    if (!TimeoutSpotNeedsCheerAnimation(*spot)) return nullptr;
    // The wait of an online game ends on either answer of the loader: a
    // routine animation whose load failed leaves the spot without one
    // instead of holding the frame for ever.
    for (;;) {
        const int32_t status = TimeoutCheerStatus(*spot);
        if (status == CHEER_ANIMATION_LOADED) break;
        if (status == CHEER_ANIMATION_FAILED || !Lockstep_IsOnline()) return nullptr;
        AiTrace_Record("Timeout_WaitForRoutineAnimation");
    }
    return Anm_ResolveAnimationRef(spot->animation_name);
}

void Timeout_ResolveAnimations() {
    for (int32_t layout = 0; layout < 2; ++layout) {
        TIMEOUT_LOCATION_TABLE* table = Timeout_GetTable(layout);
        for (int32_t i = 0; i < table->count; ++i) {
            TIMEOUT_LOCATION& spot = table->records[i];
            // Resolved again at every world start: the clips of an earlier
            // world may have been unloaded since.
            if (spot.reference_kind == TIMEOUT_REF_ANIMATION) spot.animation = TimeoutResolveName(spot.animation_name);
            TimeoutResolveList(spot.idle_list, spot.idle_count);
        }
    }
    TimeoutResolveList(g_timeout_official_list.entries, 6);
}

void Timeout_StartRoutineLoad(int32_t kind) {
    TIMEOUT_LOCATION_TABLE* table = kind == 1   ? Timeout_GetTable(TIMEOUT_TABLE_PRESENTATION_1)
                                    : kind == 2 ? Timeout_GetTable(TIMEOUT_TABLE_PRESENTATION_2)
                                                : nullptr;
    TimeoutLoader_Start(&g_timeout.loader, table);
    if (table) Timeout_ClearTakenFlags(table->records, table->count);
    Timeout_ClearAssignment();
}

void Timeout_EndRoutine() {
    TimeoutForEachActor([](AI_QBL_ACTOR* actor) {
        if (actor->kind == AI_KIND_CHEERLEADER || actor->kind == AI_KIND_MASCOT)
            AiTrace_Record("Timeout_EndRoutine.SendHome", static_cast<float>(actor->kind));
    });
    TimeoutLoader_Clear();
}

// ---- the time-out state ----

void Timeout_ResetState() {
    g_timeout = TimeoutState{};
    for (int32_t i = 0; i < TIMEOUT_TABLE_COUNT; ++i)
        Timeout_ClearTakenFlags(Timeout_GetTable(i)->records, Timeout_GetTable(i)->count);
    Timeout_ResolveAnimations();
    Coach_ResetTimeoutRecord();
}

void Timeout_SetActive(int32_t active) { g_timeout.active = active; }
int32_t Timeout_IsActive() { return g_timeout.active; }
void Timeout_MarkResumed() { g_timeout.resume_time = TimeoutNow(); }

int32_t Timeout_IsRecentResume() {
    const float window = GameType_GetGameState() == GAME_STATE_LIVE ? 2.0f : 5.0f;
    return TimeoutNow() - g_timeout.resume_time < window ? 1 : 0;
}

int32_t Timeout_GetRoutineIndex() { return g_timeout.routine_index; }
int32_t Timeout_GetLayoutIndex() { return g_timeout.layout_index; }

namespace {

void TimeoutSetFoulPair(int32_t pair, AI_QBL_ACTOR* actor) {
    g_timeout.foul_pairs[pair][0] = actor;
    g_timeout.foul_pairs[pair][1] = nullptr;
    if (!actor || !actor->team) return;
    AI_QBL_ACTOR* first = nullptr;
    bool after = false;
    TimeoutForEachActor([&](AI_QBL_ACTOR* other) {
        if (other->team != actor->team || other->kind != AI_KIND_COURT_PLAYER) return;
        if (!first) first = other;
        if (after && !g_timeout.foul_pairs[pair][1]) g_timeout.foul_pairs[pair][1] = other;
        if (other == actor) after = true;
    });
    if (!g_timeout.foul_pairs[pair][1]) g_timeout.foul_pairs[pair][1] = first;
}

}  // namespace

void Timeout_SetFirstFoulPair(AI_QBL_ACTOR* actor) { TimeoutSetFoulPair(0, actor); }
void Timeout_SetSecondFoulPair(AI_QBL_ACTOR* actor) { TimeoutSetFoulPair(1, actor); }

int32_t Timeout_GetFoulReactionSide(AI_QBL_ACTOR* actor) {
    if (!actor || actor->kind != AI_KIND_COURT_PLAYER || !actor->team) return 0;
    if (GameStats_GetScoreMargin(actor->team->away) < -15) return 0;
    for (int32_t pair = 0; pair < 2; ++pair)
        for (AI_QBL_ACTOR* member : g_timeout.foul_pairs[pair])
            if (member == actor) return pair == 0 ? -1 : 1;
    return 0;
}
