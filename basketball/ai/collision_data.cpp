#include "basketball/ai/collision_data.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/gameflow/gameflow_state.h"
#include "qbl/roster/player.h"
#include "common/ai/ai_report.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

uint16_t GroupMaskFor(int32_t kind) {
    switch (kind) {
        case 0:
            return 0;
        case AI_KIND_BENCH_PLAYER:
        case AI_KIND_COACH:
        case AI_KIND_ASSISTANT_COACH:
            return 0xb8;
        case AI_KIND_CHEERLEADER:
        case AI_KIND_MASCOT:
        case AI_KIND_CAMERAMAN:
        case AI_KIND_MOPBOY:
        case AI_KIND_BALLBOY:
        case AI_KIND_SIDEREP:
            return 0xa6;
        default:
            return 0xfe;
    }
}

uint32_t ClassBitsFor(int32_t kind) {
    if (kind == AI_KIND_COURT_PLAYER || kind == AI_KIND_BENCH_PLAYER) return 0;
    if (kind == AI_KIND_MASCOT || kind == AI_KIND_MOPBOY || kind == AI_KIND_ANNOUNCER) {
        return COL_FLAG_CLASS_A | COL_FLAG_CLASS_B;
    }
    return COL_FLAG_CLASS_A;
}

// Cameramen stand in the way of nobody; in practice neither does the bench.
bool IsCollidable(int32_t kind) {
    if (kind == AI_KIND_CAMERAMAN) return false;
    if (kind == AI_KIND_BENCH_PLAYER && GameMode_GetSetupMode() == 4) return false;
    return true;
}

// The large mascot costume is variant 2; no mascot variant is chosen yet.
constexpr int32_t kMascotVariant = 0;

// The live-play state in which defenders widen to wall off their man.
constexpr int32_t kLivePlayState = 10;
constexpr float kPlayerDiameter = 60.96f;
constexpr float kDefenderWidening = 21.336f;
constexpr int32_t kDefenderWideningAttribute = 25;
// The motion flag of an actor driving with the ball.
constexpr uint32_t kDrivingMotionFlag = 0x40u;
constexpr int32_t kChainSteps = 10;
constexpr int32_t kChainMassAttribute = 34;
constexpr float kChainMassPerAttribute = 303.0303f;
constexpr float kChainMassWithoutRecord = 250.0f;

COL_COLLISION_LOCK g_lock;

bool IsCourtPlayer(const AI_QBL_ACTOR* actor) { return actor && actor->kind == AI_KIND_COURT_PLAYER; }

bool IsDefending(const AI_QBL_ACTOR* actor) {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    return flow && actor->team && actor->team == flow->defense;
}

float PlayerDiameter(AI_QBL_ACTOR* actor) {
    if (GameType_GetGameState() != kLivePlayState || !IsDefending(actor)) return kPlayerDiameter;
    const float attribute = AI_GetActorAttribute(actor, kDefenderWideningAttribute);
    const float widening = (attribute - 0.25f) * kDefenderWidening * 1.3513514f;
    return kPlayerDiameter + std::clamp(widening, 0.0f, kDefenderWidening);
}

float Override(const AI_QBL_ACTOR* actor, int32_t n) { return actor->collision ? actor->collision->overrides[n] : -1.0f; }
bool IsSet(float value) { return value != -1.0f; }

// Holding the ball and driving with it.
bool PassesDriveTest(AI_QBL_ACTOR* actor) {
    if (!AI_GetActorBall(actor) || !actor->motion_data) return false;
    return (actor->motion_data->flags & kDrivingMotionFlag) != 0;
}

// A ball carrier near the basket gives way more than one far out.
float CarrierFactorByDistance(AI_QBL_ACTOR* actor) {
    const float distance = Actor_GetDistanceTo(actor, AI_GetOffenseBasketPosition());
    return std::clamp((distance - 457.2f) * 0.5f / 213.36f + 0.1f, 0.1f, 0.6f);
}

// No game option softens the defender's give yet.
float DefenderFactor() { return 0.9f; }

float BaseFactor(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* other, bool use_overrides) {
    const bool has_ball = AI_GetActorBall(actor) != nullptr;
    if (actor->team && actor->team == other->team) return has_ball ? 0.95f : 1.0f;
    if (has_ball) {
        if (use_overrides && IsSet(Override(actor, 0))) return Override(actor, 0);
        if (use_overrides && IsSet(Override(other, 2)) && PassesDriveTest(actor)) return Override(other, 2);
        return CarrierFactorByDistance(actor);
    }
    if (!use_overrides) return DefenderFactor();
    if (IsSet(Override(actor, 3)) && PassesDriveTest(other)) return Override(actor, 3);
    if (IsSet(Override(actor, 1))) return Override(actor, 1);
    return DefenderFactor();
}

// How hard the actor's stick pushes along the floor direction (x, z).
float StickPush(const AI_QBL_ACTOR* actor, float x, float z) {
    if (!actor->controller) return 0.0f;
    const CON_INPUT& input = actor->controller->input;
    const float angle = static_cast<float>(input.stickDirection & 0xffffu) * 6.2831853f / 65536.0f;
    return (x * std::sin(angle) + z * std::cos(angle)) * input.stickSpeed;
}

}  // namespace

float Col_GetActorRadius(AI_QBL_ACTOR* actor) {
    const float width = actor->body[COL_BODY_WIDTH];
    if (AI_GetActorBall(actor)) return COL_BALL_CARRIER_RADIUS * width;
    if (actor->kind == AI_KIND_MASCOT) {
        return (kMascotVariant == 2 ? COL_LARGE_MASCOT_RADIUS : COL_PLAYER_RADIUS) * width;
    }
    if (actor->kind != AI_KIND_COURT_PLAYER) return COL_SIDELINE_RADIUS * width;
    return PlayerDiameter(actor) * 0.5f * width;
}

void Col_RefreshActorRadius(AI_QBL_ACTOR* actor) {
    if (!actor || !actor->collision) return;
    const float radius = Col_GetActorRadius(actor);
    actor->collision->radius = radius;
    actor->collision->capped_radius = std::min(radius, COL_PLAYER_RADIUS * actor->body[COL_BODY_WIDTH]);
}

void Col_CreateActorCollisionData(AI_QBL_ACTOR* actor) {
    delete actor->collision;
    actor->collision = new COL_ACTOR_DATA;
    actor->collision->group_mask = GroupMaskFor(actor->kind);
    actor->collision->flags = ClassBitsFor(actor->kind) | (IsCollidable(actor->kind) ? COL_FLAG_COLLIDABLE : 0u);
    // Until the pose update places them, the spheres stand as the template
    // gives them, so each knows its body part.
    const COL_SPHERE_SET* sphere_template = Col_GetDefaultSphereTemplate();
    actor->collision->sphere_template = sphere_template;
    std::copy(sphere_template->spheres, sphere_template->spheres + COL_SPHERE_COUNT, actor->collision->placed);
    Col_RefreshActorRadius(actor);
    // A court player may touch a free ball from the start; carried balls
    // need the motion states' say.
    if (actor->kind == AI_KIND_COURT_PLAYER) actor->collision->ball_contact.flags |= BALL_CONTACT_FLAG_FREE_BALL;
}

void Col_DestroyActorCollisionData() {
    for (int32_t list = 0; list < AI_LIST_COUNT; ++list) {
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list); actor; actor = AI_NextInList(actor)) {
            delete actor->collision;
            actor->collision = nullptr;
        }
    }
}

void AI_SetActorBodyScale(AI_QBL_ACTOR* actor, float height, float build) {
    std::fill(std::begin(actor->body), std::end(actor->body), 1.0f);
    actor->body[COL_BODY_HEIGHT] = height;
    actor->body[COL_BODY_BUILD] = build;
    Col_RefreshActorRadius(actor);
}

float Col_GetPushFactor(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* other, bool use_overrides) {
    if (!IsCourtPlayer(actor) || !IsCourtPlayer(other)) return 1.0f;
    const float a = BaseFactor(actor, other, use_overrides);
    float x = other->position.x - actor->position.x;
    float z = other->position.z - actor->position.z;
    const float length = std::sqrt(x * x + z * z);
    if (length > 0.0f) {
        x /= length;
        z /= length;
    }
    const float push = std::clamp(StickPush(actor, x, z) - StickPush(other, x, z), 0.0f, 1.0f);
    return (a - 1.0f) * push + 1.0f;
}

float Col_GetChainMass(AI_QBL_ACTOR* actor) {
    float mass = 0.0f;
    AI_QBL_ACTOR* current = actor;
    for (int32_t step = 0; step < kChainSteps && current; ++step) {
        AI_PLAYER* player = current->AsPlayer();
        if (player && player->roster_record) {
            mass += AI_GetActorAttribute(current, kChainMassAttribute) * kChainMassPerAttribute +
                    player->roster_record->Weight;
        } else {
            mass += kChainMassWithoutRecord;
        }
        current = current->collision ? current->collision->next_in_chain : nullptr;
        if (current == actor) break;
    }
    return mass;
}

void Col_SetCollisionLock(AI_QBL_ACTOR* actor, const KZVECTOR4& position, float seconds, uint32_t word1,
                          uint32_t word2, uint32_t word3) {
    const AI_CLOCK* clock = AI_GetGameClock();
    g_lock.position = position;
    g_lock.actor = actor;
    g_lock.second_actor = nullptr;
    g_lock.end_time = static_cast<float>(clock ? clock->time : 0.0) + seconds;
    g_lock.words[0] = word1;
    g_lock.words[1] = word2;
    g_lock.words[2] = word3;
}

COL_COLLISION_LOCK* Col_GetCollisionLock() { return &g_lock; }

// ---------------------------------------------------------------------------
// Group mask, collision ring, grace and contact history.

namespace {

float CollisionData_GameClockNow() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock ? static_cast<float>(clock->time) : 0.0f;
}

COL_ACTOR_DATA* CollisionData_RecordOf(const AI_QBL_ACTOR* actor) { return actor ? actor->collision : nullptr; }

COL_SIDELINE_BAND g_sideline_band{0.0f, 0.0f};
constexpr float kSidelineBandMargin = 60.96f;

}  // namespace

void Col_ResetGroupMask(AI_QBL_ACTOR* actor) {
    if (actor && actor->collision) actor->collision->group_mask = GroupMaskFor(actor->kind);
}

void Col_LinkGroup(AI_QBL_ACTOR* const* actors, int32_t count) {
    if (!actors || count <= 0 || count > COL_RING_LIMIT) return;
    for (int32_t i = 0; i < count; ++i) {
        const COL_ACTOR_DATA* record = CollisionData_RecordOf(actors[i]);
        if (!record || record->ring_next) return;
        for (int32_t j = i + 1; j < count; ++j) {
            if (actors[j] == actors[i]) return;
        }
    }
    for (int32_t i = 0; i < count; ++i) actors[i]->collision->ring_next = actors[(i + 1) % count];
}

int32_t Col_UnlinkGroup(COL_ACTOR_DATA* record) {
    const COL_ACTOR_DATA* start = record;
    int32_t steps = 0;
    while (record && steps <= COL_RING_LIMIT) {
        AI_QBL_ACTOR* next = record->ring_next;
        record->ring_next = nullptr;
        if (!next) break;
        record = next->collision;
        if (record == start) break;
        ++steps;
    }
    return steps;
}

bool Col_IsInGroup(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* other) {
    const COL_ACTOR_DATA* record = CollisionData_RecordOf(actor);
    const AI_QBL_ACTOR* member = record ? record->ring_next : nullptr;
    for (int32_t step = 0; member && step <= COL_RING_LIMIT; ++step) {
        if (member == other) return true;
        if (member == actor || !member->collision) return false;
        member = member->collision->ring_next;
    }
    return false;
}

void Col_StartGrace(COL_ACTOR_DATA* record, uint32_t value) {
    if (!record) return;
    record->grace_frames = COL_GRACE_FRAMES;
    record->grace_value = value;
    record->grace_end_time = CollisionData_GameClockNow() + COL_GRACE_SECONDS;
}

void Col_SetSuppressEndTime(COL_ACTOR_DATA* record, float seconds) {
    if (record) record->suppress_end_time = CollisionData_GameClockNow() + seconds;
}

void Col_RecordContactFrame(COL_ACTOR_DATA* record, const COL_CONTACT_SET& contacts) {
    if (!record) return;
    for (int32_t frame = COL_CONTACT_FRAMES - 1; frame > 0; --frame) record->contacts[frame] = record->contacts[frame - 1];
    record->contacts[0] = contacts;
}

bool Col_CountContactFrames(const AI_QBL_ACTOR* actor, const COL_CONTACT_SET& mask, int32_t n) {
    const COL_ACTOR_DATA* record = CollisionData_RecordOf(actor);
    if (!record) return n <= 0;
    int32_t count = 0;
    for (const COL_CONTACT_SET& frame : record->contacts) {
        if ((frame.words[0] & mask.words[0]) || (frame.words[1] & mask.words[1])) ++count;
    }
    return count >= n;
}

bool Col_CountContactFramesWithPlayers(const AI_QBL_ACTOR* actor, int32_t n) {
    constexpr COL_CONTACT_SET kCourtPlayers{{0x3ffu, 0u}};
    return Col_CountContactFrames(actor, kCourtPlayers, n);
}

void Col_ClearContactHistory(COL_ACTOR_DATA* record) {
    if (!record) return;
    for (COL_CONTACT_SET& frame : record->contacts) frame = {};
    for (COL_CONTACT_SET& frame : record->pass_contacts) frame = {};
}

uint16_t Col_GetEffectivePushPriority(const COL_ACTOR_DATA* record) {
    if (record->flags & COL_FLAG_CLASS_B) return COL_CLASS_B_PRIORITY;
    return std::max({record->push_priorities[0], record->push_priorities[1], record->push_priorities[2]});
}

int32_t Col_ComparePriority(const COL_ACTOR_DATA* record, const COL_ACTOR_DATA* other) {
    const uint16_t mine = Col_GetEffectivePushPriority(record);
    const uint16_t theirs = Col_GetEffectivePushPriority(other);
    if (mine != theirs) return mine > theirs ? 1 : -1;
    const bool my_class_a = record->flags & COL_FLAG_CLASS_A;
    const bool their_class_a = other->flags & COL_FLAG_CLASS_A;
    if (my_class_a == their_class_a) return 0;
    return my_class_a ? -1 : 1;
}

COL_SIDELINE_BAND Col_ComputeSidelineBand(const KZVECTOR4* first, int32_t first_count, const KZVECTOR4* second,
                                          int32_t second_count) {
    COL_SIDELINE_BAND band{0.0f, 0.0f};
    auto widen = [&band](const KZVECTOR4* spots, int32_t count) {
        for (int32_t i = 0; spots && i < count; ++i) {
            band.minimum = std::min(band.minimum, spots[i].z);
            band.maximum = std::max(band.maximum, spots[i].z);
        }
    };
    widen(first, first_count);
    widen(second, second_count);
    band.minimum -= kSidelineBandMargin;
    band.maximum += kSidelineBandMargin;
    return band;
}

const COL_SIDELINE_BAND* Col_GetSidelineBand() { return &g_sideline_band; }

void Col_InitSidelineBand() {
    constexpr int32_t kMarkerLimit = 14;
    KZVECTOR4 first[kMarkerLimit];
    KZVECTOR4 second[kMarkerLimit];
    int32_t first_count = 0;
    for (int32_t i = 0; i < std::min(Cheerleaders_GetCount(), kMarkerLimit); ++i) {
        if (Cheerleaders_GetPosition(i, &first[first_count])) ++first_count;
    }
    const bool one_team = GameMode_GetHomeTeam() && GameMode_GetHomeTeam() == GameMode_GetAwayTeam();
    int32_t second_count = 0;
    if (one_team) {
        std::copy(first, first + first_count, second);
        second_count = first_count;
    } else {
        for (int32_t i = 0; i < std::min(Cheerleaders_GetSecondGroupCount(), kMarkerLimit); ++i) {
            if (Cheerleaders_GetSecondGroupPosition(i, &second[second_count])) ++second_count;
        }
    }
    g_sideline_band = Col_ComputeSidelineBand(first, first_count, second, second_count);
}
