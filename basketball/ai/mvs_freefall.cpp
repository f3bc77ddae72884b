#include "basketball/ai/mvs_freefall.h"

#include <cmath>
#include <limits>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/anim_nodes.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_contact_services.h"
#include "basketball/ai/mvs_foot_flags.h"
#include "basketball/ai/mvs_root_motion.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/world_start.h"
#include "common/ai/anm_animation.h"
#include "common/ai/anm_sample.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

struct FallRowSlot {
    FALL_ENTRY* entries = nullptr;
    int32_t count = 0;
    int32_t installed_count = 0;
};
FallRowSlot g_fall_rows[FALL_ROW_COUNT];
int32_t g_fall_style_override = 0;

constexpr float kFallMinTime = 0.15f;
constexpr float kFallContactMinTime = 0.22f;
constexpr float kFallMovingSpeed = 152.4f;
constexpr float kFallSpeedCap = 365.76f;
constexpr float kFallMaxBlend = 0.25f;
constexpr float kAirContactDistanceSquared = 5806.4395f;
constexpr int32_t kFallLockOutAfterRow = 1004;

float FallTokenTime(const ANM_ANIMATION* animation, int32_t type) {
    if (!animation) return -std::numeric_limits<float>::max();
    return Anm_GetTokenTime(animation, type);
}

bool FallHasToken(const ANM_ANIMATION* animation, int32_t type) {
    return animation && Anm_FindToken(animation, type) != nullptr;
}

// The landing time of a clip: token 34, or its length without one.
float FallLandingTime(const ANM_ANIMATION* animation) {
    return FallHasToken(animation, FALL_LANDING_TOKEN) ? FallTokenTime(animation, FALL_LANDING_TOKEN)
                                                       : animation->duration;
}

uint32_t FallRandom() { return static_cast<uint32_t>(KZRandom_Next(AI_GetRandom())); }

// Fills the pointers, the earliest start and the whole-clip turn of an entry.
void FallResolveEntry(FALL_ENTRY* entry) {
    entry->resolved = entry->animation_id ? Anm_ResolveAnimationRef(entry->animation_id) : nullptr;
    entry->animation = entry->resolved;
    entry->mirror = entry->animation ? Anm_GetCompanion(entry->animation) : nullptr;
    entry->earliest_start = 0.0f;
    entry->turn = 0;
    if (!entry->animation) return;
    if (FallHasToken(entry->animation, FALL_EARLIEST_START_TOKEN))
        entry->earliest_start = FallTokenTime(entry->animation, FALL_EARLIEST_START_TOKEN);
    else if (FallHasToken(entry->animation, MVS_BALL_TOKEN_TYPE))
        entry->earliest_start = FallTokenTime(entry->animation, MVS_BALL_TOKEN_TYPE);
    KZVECTOR4 position{};
    int32_t direction = 0;
    Anm_GetRootPoseAt(entry->animation, 0.0f, entry->animation->duration, KZVECTOR4{0, 0, 0, 1}, 0, 1.0f, &position,
                      &direction, false);
    entry->turn = static_cast<int16_t>(direction & 0xffff);
}

bool FallRowIsSound(const FallRowSlot& slot) {
    if (slot.installed_count < 0) return false;
    for (int32_t i = 0; i < slot.installed_count; ++i)
        if (slot.entries[i].flags & ~FALL_FLAGS_KNOWN) return false;
    return true;
}

const ANM_ANIMATION* FallVariantAnimation(const FALL_ENTRY* entry, int32_t mirrored) {
    return mirrored ? entry->mirror : entry->animation;
}

KZVECTOR4 FallVelocityWithVerticalSpeed(const KZVECTOR4& velocity, float vertical) {
    return KZVECTOR4{velocity.x, vertical, velocity.z, 0.0f};
}

}  // namespace

void Mvs_SetFallRow(int32_t row, FALL_ENTRY* entries, int32_t count) {
    if (row < 0 || row >= FALL_ROW_COUNT) return;
    g_fall_rows[row].entries = entries;
    g_fall_rows[row].installed_count = entries ? count : 0;
    g_fall_rows[row].count = entries ? count : 0;
}

const FALL_ENTRY* Mvs_GetFallRow(int32_t row, int32_t* count) {
    if (row < 0 || row >= FALL_ROW_COUNT) {
        if (count) *count = 0;
        return nullptr;
    }
    if (count) *count = g_fall_rows[row].count;
    return g_fall_rows[row].entries;
}

int32_t Mvs_LoadFallTables() {
    g_fall_style_override = 0;
    int32_t dropped = 0;
    for (FallRowSlot& slot : g_fall_rows) {
        if (!FallRowIsSound(slot)) {
            slot.count = 0;
            ++dropped;
            continue;
        }
        slot.count = slot.installed_count;
        for (int32_t i = 0; i < slot.count; ++i) FallResolveEntry(&slot.entries[i]);
    }
    return dropped;
}

void Mvs_RefreshSignatureFallRow() {
    FallRowSlot& slot = g_fall_rows[5];
    for (int32_t i = 0; i < slot.count; ++i) {
        FALL_ENTRY& entry = slot.entries[i];
        entry.animation = entry.animation_id ? Anm_ResolveAnimationRef(entry.animation_id) : nullptr;
        entry.mirror = entry.animation ? Anm_GetCompanion(entry.animation) : nullptr;
    }
}

void Mvs_SetFallStyleOverride(int32_t index) { g_fall_style_override = index; }

uint32_t Fall_MirrorFlags(uint32_t flags) {
    return (flags & ~(0x489u | 0x912u)) | ((flags & 0x489u) << 1) | ((flags & 0x912u) >> 1);
}

int32_t Fall_HandsClassFromHeights(float reference, float hand_17, float hand_13) {
    constexpr float kApart = 60.96f;
    if (hand_17 > reference && hand_17 - hand_13 > kApart) return 1;
    if (hand_13 > reference) {
        if (hand_13 - hand_17 > kApart) return 2;
        return hand_17 > reference ? 4 : 0;
    }
    return 0;
}

int32_t Mvs_GetFallHandsClass(AI_ACTOR* actor) {
    const KZVECTOR4 origin{0, 0, 0, 1};
    return Fall_HandsClassFromHeights(AnimActor_GetNodeWorldPoint(actor, 3, origin).y,
                                      AnimActor_GetNodeWorldPoint(actor, 17, origin).y,
                                      AnimActor_GetNodeWorldPoint(actor, 13, origin).y);
}

float Mvs_GetActorRootHeight(AI_ACTOR* actor) {
    return actor->world_matrices != nullptr ? actor->world_matrices[0].m[3][1] : actor->position.y;
}

float Mvs_GetFallVerticalSpeed(AI_ACTOR* actor) {
    static const RANGE_MAP kCap{91.44f, 243.84f, 182.88f, 60.96f};
    return std::fmin(actor->velocity.y, RangeMap_Evaluate(kCap, Mvs_GetActorRootHeight(actor)));
}

float Mvs_GetFallTime(AI_ACTOR* actor, const ANM_ANIMATION* animation, float vertical_velocity, float gravity) {
    if (!actor || !FallHasToken(animation, FALL_LANDING_TOKEN)) return 0.0f;
    ANM_POSE_SLOT root[1];
    Anm_SampleAnimation(animation, FallTokenTime(animation, FALL_LANDING_TOKEN), 1.0f, 1u, Anm_GetIdentityChannelMap(),
                        root, nullptr);
    const float landing_height = root[0].translation.y * actor->stride_scale;
    const float drop = Mvs_GetActorRootHeight(actor) - landing_height;
    if (!(vertical_velocity > 0.0f) && drop < 0.0f) return 0.0f;
    float roots[2] = {0.0f, 0.0f};
    const int32_t count = Math_SolveQuadratic(0.5f * gravity, vertical_velocity, drop, roots);
    if (count <= 0) return 0.0f;
    const float time = count == 1 ? roots[0] : std::fmax(roots[0], roots[1]);
    return time > 0.0f ? time : 0.0f;
}

int32_t Mvs_PickFallEntry(AI_ACTOR* actor, const FALL_ENTRY** out_entry, int32_t* out_mirrored,
                          const FALL_ENTRY* first, int32_t count, uint32_t mask, uint32_t value,
                          FALL_SCORE_FUNCTION score, void* user) {
    (void)actor;
    const uint32_t mirrored_mask = Fall_MirrorFlags(mask);
    const uint32_t mirrored_value = Fall_MirrorFlags(value);
    const FALL_ENTRY* best = nullptr;
    int32_t best_mirrored = 0;
    float best_score = -std::numeric_limits<float>::max();
    uint32_t ties = 0;
    for (int32_t i = 0; first && i < count; ++i) {
        const FALL_ENTRY* entry = &first[i];
        for (int32_t mirrored = 0; mirrored < 2; ++mirrored) {
            // A variant whose clip did not resolve is never chosen.
            if (!FallVariantAnimation(entry, mirrored)) continue;
            const bool fits = mirrored ? (mirrored_mask & entry->flags) == mirrored_value
                                       : (mask & entry->flags) == value;
            if (!fits) continue;
            const float s = score ? score(entry, mirrored, user) : 1.0f;
            if (s > best_score) {
                best_score = s;
                ties = 1;
            } else if (s == best_score) {
                ++ties;
                if (FallRandom() % ties != 0) continue;
            } else {
                continue;
            }
            best = entry;
            best_mirrored = mirrored;
        }
    }
    if (!best) return 0;
    *out_entry = best;
    *out_mirrored = best_mirrored;
    return 1;
}

void Mvs_AddMovementExclusions(uint32_t* mask, AI_ACTOR* actor) {
    const KZVECTOR4& v = actor->velocity;
    if (std::sqrt(v.x * v.x + v.z * v.z) <= kFallMovingSpeed) return;
    *mask |= 0x200u;
    const int32_t difference = AI_AngleDifference(AI_HeadingOf(v.x, v.z), Mvs_GetActorDirection(actor));
    *mask |= std::abs(difference) <= 0x3fff ? 0x20u : 0x40u;
    *mask |= difference > 0 ? 0x100u : 0x80u;
}

int32_t Fall_TimeContactFall(float landing_time, float earliest_start, float fall_time, float* start, float* rate) {
    if (!(fall_time > kFallContactMinTime)) return 0;
    *start = std::fmax(earliest_start, landing_time - 0.65f * fall_time);
    *rate = (landing_time - *start) / fall_time;
    return *rate >= 0.3f && *rate <= 1.0f;
}

int32_t Fall_TimeRowFall(float landing_time, float earliest_start, float fall_time, float low, float high,
                         float* start, float* rate) {
    if (!(fall_time > kFallMinTime)) return 0;
    *start = std::fmax(earliest_start, landing_time - fall_time);
    *rate = (landing_time - *start) / fall_time;
    return *rate >= low && *rate <= high;
}

namespace {

// The matchup rule that opens one side for kinds 1 and 2 when the actor's
// man holds the ball.
void FallOpenMatchupSide(AI_ACTOR* actor, uint32_t* mask) {
    AI_QBL_ACTOR* qbl = actor->AsQblActor();
    if (!qbl || !qbl->AsPlayer()) return;
    AI_ACTOR* opponent = AI_GetMatchupOpponent(actor);
    if (!opponent || !AI_ActorHasBall(opponent)) return;
    const float d = AI_GetDistanceToBasket(opponent) - AI_GetDistanceToBasket(actor);
    const int32_t h = AI_AngleDifference(AI_GetHeadingToBasket(opponent), Actor_GetHeadingTo(opponent, actor->position));
    if (d < 0.0f || (std::abs(h) > 5461 && d < 121.92f)) *mask &= ~(h < 0 ? 0x400u : 0x800u);
}

// Kind 1 between two players: the rating difference opens a side.
void FallOpenRatingSide(AI_ACTOR* actor, AI_ACTOR* other, uint32_t* mask) {
    AI_QBL_ACTOR* a = actor->AsQblActor();
    AI_QBL_ACTOR* b = other ? other->AsQblActor() : nullptr;
    AI_PLAYER* pa = a ? a->AsPlayer() : nullptr;
    AI_PLAYER* pb = b ? b->AsPlayer() : nullptr;
    if (!pa || !pb) return;
    const MVS_SHOT_DATA* shot = Mvs_GetCurrentShotData(pb);
    const int32_t attribute = shot && shot->shotType == 2 ? 30 : 1;
    const float g = AI_GetPlayerAttribute(pb, attribute) - AI_GetPlayerAttribute(pa, 21);
    if (g > 0.3f) *mask &= ~0x10000u;
    if (g < -0.3f) *mask &= ~0x20000u;
}

int32_t FallTryFromContact(int32_t kind, AI_ACTOR* actor, AI_ACTOR* other) {
    int32_t count = 0;
    const FALL_ENTRY* row = Mvs_GetFallRow(kind, &count);
    const int32_t value = Mvs_GetFallHandsClass(actor);
    uint32_t mask = 7u;
    Mvs_AddMovementExclusions(&mask, actor);
    mask |= 0xc00u;
    FallOpenMatchupSide(actor, &mask);
    if (kind == 1) {
        mask |= 0x30000u;
        FallOpenRatingSide(actor, other, &mask);
    }
    if (other) {
        const int32_t toward = AI_AngleDifference(Actor_GetHeadingTo(actor, other->position), Mvs_GetActorDirection(actor));
        mask |= toward < 1 ? 8u : 16u;
    }
    const FALL_ENTRY* entry = nullptr;
    int32_t mirrored = 0;
    if (!Mvs_PickFallEntry(actor, &entry, &mirrored, row, count, mask, static_cast<uint32_t>(value), nullptr)) return 0;
    const ANM_ANIMATION* animation = FallVariantAnimation(entry, mirrored);
    if (!animation) return 0;
    const float vertical = Mvs_GetFallVerticalSpeed(actor);
    const float fall_time = Mvs_GetFallTime(actor, animation, vertical, FALL_GRAVITY);
    float start = 0.0f, rate = 0.0f;
    if (!Fall_TimeContactFall(FallLandingTime(animation), entry->earliest_start, fall_time, &start, &rate)) return 0;
    const KZVECTOR4 base = other ? KZVECTOR4{other->velocity.x * 0.8f, 0, other->velocity.z * 0.8f, 0} : actor->velocity;
    Mvs_StartFreefall(kind, actor, entry, mirrored, start, rate, static_cast<int32_t>(Mvs_GetActorDirection(actor)),
                      FallVelocityWithVerticalSpeed(base, vertical), 0);
    return 1;
}

// The common timing of kinds 3-10 for one variant; fills start and rate.
int32_t FallTimeVariant(AI_ACTOR* actor, const FALL_ENTRY* entry, int32_t mirrored, float low, float high,
                        float* start, float* rate) {
    const ANM_ANIMATION* animation = FallVariantAnimation(entry, mirrored);
    if (!animation || !entry->animation) return 0;
    const float fall_time = Mvs_GetFallTime(actor, animation, Mvs_GetFallVerticalSpeed(actor), FALL_GRAVITY);
    return Fall_TimeRowFall(FallTokenTime(entry->animation, FALL_LANDING_TOKEN), entry->earliest_start, fall_time, low,
                            high, start, rate);
}

void FallStartWithOwnVelocity(int32_t kind, AI_ACTOR* actor, const FALL_ENTRY* entry, int32_t mirrored, float start,
                              float rate, int32_t direction, int32_t start_flag) {
    Mvs_StartFreefall(kind, actor, entry, mirrored, start, rate, direction,
                      FallVelocityWithVerticalSpeed(actor->velocity, Mvs_GetFallVerticalSpeed(actor)), start_flag);
}

int32_t FallStyleIndex(AI_ACTOR* actor) {
    if (g_fall_style_override != 0) return g_fall_style_override;
    // The player's style word (bits 16-21) is not carried yet: no style.
    (void)actor;
    return 0;
}

int32_t FallTryFromRow(int32_t kind, AI_ACTOR* actor) {
    int32_t count = 0;
    const FALL_ENTRY* row = Mvs_GetFallRow(kind, &count);
    if (!row || count <= 0) return 0;
    int32_t index = static_cast<int32_t>(FallRandom() % static_cast<uint32_t>(count));
    if (kind == 5) {
        index = FallStyleIndex(actor);
        if (index < 1 || index > 28 || index >= count) return 0;
    }
    const FALL_ENTRY* entry = &row[index];
    // Only a player known to be right-handed plays the mirrored fall.
    const int32_t mirrored = 0;
    float start = 0.0f, rate = 0.0f;
    if (!FallTimeVariant(actor, entry, mirrored, 0.75f, 1.2f, &start, &rate)) return 0;
    uint32_t direction = Mvs_GetActorDirection(actor);
    if (kind == 6) {
        AI_QBL_ACTOR* qbl = actor->AsQblActor();
        const uint32_t to_basket = qbl ? Actor_GetHeadingTo(actor, AI_GetTeamBasketPosition(qbl)) : direction;
        const int32_t difference = AI_AngleDifference(to_basket, direction);
        direction = std::abs(difference) < 4552 ? to_basket : direction + static_cast<uint32_t>(difference > 0 ? 4551 : -4551);
    }
    FallStartWithOwnVelocity(kind, actor, entry, mirrored, start, rate, static_cast<int32_t>(direction & 0xffffu), 0);
    return 1;
}

int32_t FallFootClass(AI_ACTOR* actor) {
    // Without the planted-foot query every actor counts as on neither foot.
    (void)actor;
    return 3;
}

int32_t FallTryByFoot(int32_t kind, AI_ACTOR* actor) {
    int32_t count = 0;
    const FALL_ENTRY* row = Mvs_GetFallRow(8, &count);
    uint32_t mask = 7u;
    Mvs_AddMovementExclusions(&mask, actor);
    const FALL_ENTRY* entry = nullptr;
    int32_t mirrored = 0;
    if (!Mvs_PickFallEntry(actor, &entry, &mirrored, row, count, mask, static_cast<uint32_t>(FallFootClass(actor)),
                           nullptr))
        return 0;
    const float low = kind == 9 ? 0.5f : 0.75f;
    const float high = kind == 9 ? 1.5f : 1.2f;
    float start = 0.0f, rate = 0.0f;
    if (!FallTimeVariant(actor, entry, mirrored, low, high, &start, &rate)) return 0;
    FallStartWithOwnVelocity(kind, actor, entry, mirrored, start, rate,
                             static_cast<int32_t>(Mvs_GetActorDirection(actor)), kind == 8 ? 1 : 0);
    return 1;
}

int32_t FallTryByHands(AI_ACTOR* actor) {
    int32_t count = 0;
    const FALL_ENTRY* row = Mvs_GetFallRow(10, &count);
    const uint32_t hands = static_cast<uint32_t>(Mvs_GetFallHandsClass(actor));
    const FALL_ENTRY* chosen = nullptr;
    int32_t chosen_mirrored = 0;
    float chosen_start = 0.0f, chosen_rate = 0.0f;
    uint32_t candidates = 0;
    for (int32_t i = 0; row && i < count; ++i) {
        for (int32_t mirrored = 0; mirrored < 2; ++mirrored) {
            const uint32_t flags = mirrored ? Fall_MirrorFlags(row[i].flags) : row[i].flags;
            const ANM_ANIMATION* animation = FallVariantAnimation(&row[i], mirrored);
            if ((flags & 7u) != hands || !animation) continue;
            const float fall_time =
                Mvs_GetFallTime(actor, animation, Mvs_GetFallVerticalSpeed(actor), FALL_GRAVITY);
            const float start = FallHasToken(animation, 16) ? FallTokenTime(animation, 16) : 0.0f;
            if (!(fall_time > kFallMinTime)) continue;
            const float rate = (FallTokenTime(animation, FALL_LANDING_TOKEN) - start) / fall_time;
            if (rate < 0.75f || rate > 1.2f) continue;
            ++candidates;
            if (FallRandom() % candidates != 0) continue;
            chosen = &row[i];
            chosen_mirrored = mirrored;
            chosen_start = start;
            chosen_rate = rate;
        }
    }
    if (!chosen) return 0;
    FallStartWithOwnVelocity(10, actor, chosen, chosen_mirrored, chosen_start, chosen_rate,
                             static_cast<int32_t>(Mvs_GetActorDirection(actor)), 0);
    return 1;
}

}  // namespace

int32_t Mvs_TryFreefall(int32_t kind, AI_ACTOR* actor, AI_ACTOR* other) {
    if (!actor || !actor->motion_data) return 0;
    switch (kind) {
        case 1:
        case 2:
            return FallTryFromContact(kind, actor, other);
        case 3:
        case 4:
        case 5:
        case 6:
            return FallTryFromRow(kind, actor);
        case 8:
        case 9:
            return FallTryByFoot(kind, actor);
        case 10:
            return FallTryByHands(actor);
        default:
            // Kind 7 turns toward a target facing no caller sets yet.
            return 0;
    }
}

bool Mvs_TryFreefallMove(int32_t kind, AI_ACTOR* actor, AI_ACTOR* other) {
    return Mvs_TryFreefall(kind, actor, other) != 0;
}

void Mvs_StartFreefall(int32_t kind, AI_ACTOR* actor, const FALL_ENTRY* entry, int32_t mirrored, float start_time,
                       float rate, int32_t direction, const KZVECTOR4& velocity, int32_t start_flag) {
    MVS_ACTOR_DATA* data = actor->motion_data;
    const ANM_ANIMATION* animation = FallVariantAnimation(entry, mirrored);
    if (!data || !animation) return;
    data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    MVS_FREEFALL_STATE* state = AI_New<MVS_FREEFALL_STATE>(actor);
    if (!state) return;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 1);
    AI_SetTimedFlag(data);
    data->flags |= MVS_FLAG_REQUEST_LOCK;
    if (MVS_QBL_ACTOR_DATA* qbl = Mvs_GetQblData(actor)) qbl->qbl_flags |= 1ull << 32;
    state->start_flag = start_flag;
    state->kind = kind;
    const float landing = FallLandingTime(entry->animation ? entry->animation : animation);
    const float blend = std::fmin((landing - start_time) / rate, kFallMaxBlend);
    const int32_t turn = AI_AngleDifference(static_cast<uint32_t>(direction), Mvs_GetActorDirection(actor));
    AnimActor_PlayAnimation(actor, animation, start_time, blend, rate, turn, true, 0, nullptr);
    Actor_SetBallisticMotion(actor, velocity, FALL_GRAVITY);
}

void Actor_SetBallisticMotion(AI_ACTOR* actor, const KZVECTOR4& velocity, float gravity) {
    MVS_QBL_ACTOR_DATA* qbl = Mvs_GetQblData(actor);
    if (!qbl) return;
    MVS_QBL_ACTOR_DATA::BALLISTIC& b = qbl->ballistic;
    b.gravity = gravity;
    b.end_time = std::numeric_limits<float>::infinity();
    b.elapsed = 0.0f;
    b.start_height = Mvs_GetActorRootHeight(actor);
    b.y_velocity = velocity.y;
    float x = velocity.x, z = velocity.z;
    const float length = std::sqrt(x * x + z * z);
    if (length > kFallSpeedCap) {
        x *= kFallSpeedCap / length;
        z *= kFallSpeedCap / length;
    }
    b.x_velocity = x;
    b.z_velocity = z;
    b.x_start = 0.0f;
    b.z_start = 0.0f;
}

namespace {
int32_t FallStateTypeOf(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state ? state->GetStateType() : -1;
}
}  // namespace

int32_t Fall_AirContactGeometryFits(AI_ACTOR* actor, AI_ACTOR* other) {
    const float dx = other->position.x - actor->position.x;
    const float dz = other->position.z - actor->position.z;
    if (dx * dx + dz * dz > kAirContactDistanceSquared) return 0;
    const int32_t off_line =
        AI_AngleDifference(Actor_GetHeadingTo(actor, other->position), AI_GetHeadingToBasket(actor));
    return std::abs(off_line) <= 0x4000;
}

int32_t Mvs_CanFallFromAirContact(AI_ACTOR* actor, AI_ACTOR* other) {
    if (!actor || !other) return 0;
    if (FallStateTypeOf(other) == 80) return 0;
    AI_QBL_ACTOR* shooter = actor->AsQblActor();
    if (!shooter || (!AI_IsShootingShotKind1(shooter) && !AI_IsShootingShotKind2(shooter))) return 0;
    if (!AI_IsTimedFlagActive(actor->motion_data) || !AI_IsTimedFlagActive(other->motion_data)) return 0;
    if (!Fall_AirContactGeometryFits(actor, other)) return 0;
    if (AI_ActorHasBall(actor) || AI_ActorHasBall(other)) return 0;
    if (FallStateTypeOf(other) == 73) return 0;
    AI_QBL_ACTOR* a = actor->AsQblActor();
    AI_QBL_ACTOR* b = other->AsQblActor();
    AI_PLAYER* pa = a ? a->AsPlayer() : nullptr;
    AI_PLAYER* pb = b ? b->AsPlayer() : nullptr;
    if (pa && pb) {
        if (std::floor(pb->body[5]) - std::floor(pa->body[5]) > 10.0f) return 0;
        if (AI_GetPlayerAttribute(pb, 21) > 0.68f) return 0;
    }
    return 1;
}

int32_t Ball_IsLooseOrFalling() {
    AI_BALL* ball = AI_GetGameBall();
    if (!ball) return 0;
    if (ball->state == AIBALL_STATE_MISSED || ball->state == AIBALL_STATE_IN_NET) return 1;
    if (ball->state != AIBALL_STATE_SHOT) return 0;
    if (ball->flags & (AIBALL_FLAG_RIM_TOUCHED | AIBALL_FLAG_BACKBOARD_TOUCHED)) return 1;
    return !(ball->body.linear_velocity.y > 0.0f);
}
