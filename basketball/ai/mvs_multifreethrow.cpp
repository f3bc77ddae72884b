#include "basketball/ai/mvs_multifreethrow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_cbdt.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/bhv_freethrow.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/multi_anim_util.h"
#include "basketball/ai/mvs_free_throw.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_animation.h"
#include "common/director/director_events.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamemode.h"

namespace {

constexpr int32_t kFtlShooterRole = MULTI_ACTOR_FIRST_FIXED_SLOT;
constexpr float kFtlShooterFirstChance = 0.4f;
constexpr int32_t kFtlStartTimeSteps = 6;
constexpr float kFtlStartTimeStep = 0.5f;
constexpr int32_t kFtlCareerGameKind = 2;
constexpr float kFtlCareerStageLimit = 40.0f;
// cm from the basket's centre back to the free-throw line.
constexpr float kFtlLineAnchor = 419.1f;
constexpr int32_t kFtlMaxMatches = 300;

// ---- the shipped catalogue ----

constexpr MULTI_ACTOR_PARTICIPANT kFtlShooter{kFtlShooterRole, 0};
constexpr MULTI_ACTOR_PARTICIPANT kFtlNamedShooter{kFtlShooterRole, MULTI_ACTOR_FLAG_SHOOTER};
constexpr MULTI_ACTOR_PARTICIPANT FtlSlot(int32_t slot) { return {slot, 0}; }

FREE_THROW_LINEUP g_ftl_walk_in[] = {
    {KZStringCrcConst("ft_lineup_walk_in"), nullptr,
     {FtlSlot(26), FtlSlot(27), FtlSlot(28), FtlSlot(29), kFtlNamedShooter}, kFtlLineAnchor, 0},
    {}};
FREE_THROW_LINEUP g_ftl_jog_in[] = {
    {KZStringCrcConst("ft_lineup_jog_in"), nullptr,
     {FtlSlot(26), FtlSlot(27), FtlSlot(28), FtlSlot(29), kFtlShooter}, kFtlLineAnchor, 0},
    {}};
FREE_THROW_LINEUP g_ftl_encourage[] = {
    {KZStringCrcConst("ft_after_shots_encourage"), nullptr, {kFtlShooter, FtlSlot(26)}, kFtlLineAnchor, 0}, {}};
FREE_THROW_LINEUP g_ftl_high_five[] = {
    {KZStringCrcConst("ft_after_shots_high_five"), nullptr, {kFtlShooter, FtlSlot(27)}, kFtlLineAnchor, 0}, {}};
FREE_THROW_LINEUP g_ftl_low_five[] = {
    {KZStringCrcConst("ft_after_shots_low_five"), nullptr, {kFtlShooter, FtlSlot(26), FtlSlot(28)}, kFtlLineAnchor,
     0},
    {}};
FREE_THROW_LINEUP g_ftl_point_up[] = {
    {KZStringCrcConst("ft_after_shots_point_up"), nullptr, {kFtlShooter, FtlSlot(26)}, kFtlLineAnchor, 0}, {}};
FREE_THROW_LINEUP g_ftl_nod_along[] = {
    {KZStringCrcConst("ft_after_shots_nod_along"), nullptr, {kFtlShooter, FtlSlot(27)}, kFtlLineAnchor, 0}, {}};
FREE_THROW_LINEUP g_ftl_baseline[] = {
    {KZStringCrcConst("ft_after_shots_baseline"), nullptr, {kFtlShooter, FtlSlot(28)}, kFtlLineAnchor, 0}, {}};

FREE_THROW_LINEUP_ENTRY g_ftl_shipped[] = {
    {0, 1, FREE_THROW_SIDE_EITHER, 1.0f, g_ftl_walk_in, -1.0},
    {0, 2, FREE_THROW_SIDE_EITHER, 1.0f, g_ftl_jog_in, -1.0},
    {1, 0, FREE_THROW_SIDE_EITHER, 1.0f, g_ftl_encourage, -1.0},
    {1, 1, FREE_THROW_SIDE_EITHER, 1.0f, g_ftl_high_five, -1.0},
    {1, 1, FREE_THROW_SIDE_EITHER, 1.0f, g_ftl_low_five, -1.0},
    {1, 2, FREE_THROW_SIDE_EITHER, 1.0f, g_ftl_point_up, -1.0},
    {1, 3, FREE_THROW_SIDE_EITHER, 1.0f, g_ftl_nod_along, -1.0},
    {1, 3, 0, 1.0f, g_ftl_baseline, -1.0},
};

// ---- module values ----

struct FtlModule {
    FREE_THROW_LINEUP_ENTRY* catalogue = g_ftl_shipped;
    int32_t catalogue_count = static_cast<int32_t>(sizeof(g_ftl_shipped) / sizeof(g_ftl_shipped[0]));
    int32_t request = FREE_THROW_REQUEST_IDLE;
    double request_time = 0.0;
    FREE_THROW_LINEUP* chosen_group = nullptr;
    int32_t has_shooter_participant = 0;
    int32_t running = 0;
    int32_t no_lineup_trip = 0;
};
FtlModule g_ftl;

float FtlDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }
double FtlNow() { return AI_GetGameClock() ? AI_GetGameClock()->time : 0.0; }
AI_QBL_ACTOR* FtlShooter() { return FreeThrowTrip_Get()->shooter; }

int32_t FtlParticipantCount(const FREE_THROW_LINEUP& lineup) {
    int32_t count = 0;
    while (count < FREE_THROW_LINEUP_MAX_PARTICIPANTS && lineup.participants[count].role) ++count;
    return count;
}

ANM_MULTI_ANIMATION* FtlResolve(FREE_THROW_LINEUP* lineup) {
    if (!lineup->animation && lineup->animation_name)
        lineup->animation = MultiAnimUtil_FindAnimationByName(lineup->animation_name);
    return lineup->animation;
}

// The participants the line-up actually places: its list, cut to the
// animation's own count.
int32_t FtlPlayableCount(FREE_THROW_LINEUP* lineup) {
    ANM_MULTI_ANIMATION* multi = FtlResolve(lineup);
    if (!multi) return 0;
    return std::min(FtlParticipantCount(*lineup), static_cast<int32_t>(multi->participant_count));
}

int32_t FtlFindShooterParticipant(const FREE_THROW_LINEUP& lineup) {
    for (int32_t i = 0; i < FtlParticipantCount(lineup); ++i)
        if (lineup.participants[i].role == kFtlShooterRole) return i;
    return -1;
}

// The first line-up of the group with a shooter participant.
FREE_THROW_LINEUP* FtlShooterLineUp(FREE_THROW_LINEUP* group, int32_t* participant) {
    for (FREE_THROW_LINEUP* lineup = group; lineup && lineup->animation_name; ++lineup) {
        const int32_t index = FtlFindShooterParticipant(*lineup);
        if (index >= 0) {
            *participant = index;
            return lineup;
        }
    }
    return nullptr;
}

bool FtlGroupHasFlag(const FREE_THROW_LINEUP* group, uint32_t flag) {
    for (const FREE_THROW_LINEUP* lineup = group; lineup && lineup->animation_name; ++lineup)
        for (int32_t i = 0; i < FtlParticipantCount(*lineup); ++i)
            if (lineup->participants[i].flags & flag) return true;
    return false;
}

// A flag-0x20 participant must stand in the slot that holds the shooter.
bool FtlShooterSlotsHold(const FREE_THROW_LINEUP* group) {
    for (const FREE_THROW_LINEUP* lineup = group; lineup && lineup->animation_name; ++lineup)
        for (int32_t i = 0; i < FtlParticipantCount(*lineup); ++i) {
            const MULTI_ACTOR_PARTICIPANT& participant = lineup->participants[i];
            if ((participant.flags & MULTI_ACTOR_FLAG_SHOOTER) &&
                (!FtlShooter() || MultiActor_GetFixedSlotActor(participant.role) != FtlShooter()))
                return false;
        }
    return true;
}

bool FtlSideFits(int32_t side) {
    if (side == FREE_THROW_SIDE_EITHER) return true;
    const bool attacks_plus_z = AI_GetOffenseDirection() > 0;
    return side == 0 ? attacks_plus_z : !attacks_plus_z;
}

// Where the participant's part of the animation stands at time t in the
// animation's shared frame.
void FtlParticipantOffset(ANM_MULTI_ANIMATION* multi, int32_t participant, float t, KZVECTOR4* offset,
                          int32_t* angle) {
    const ANM_MULTI_PARTICIPANT& entry = multi->Participants()[participant];
    const ANM_ANIMATION* own = Anm_GetParticipantAnimation(multi, participant);
    KZVECTOR4 moved{0, 0, 0, 0};
    int32_t turn = 0;
    if (own) {
        const float clamped = std::min(t, own->duration);
        moved = Anm_GetParticipantDisplacement(multi, participant, 0.0f, clamped);
        ANM_ROOT_MOTION root;
        Anm_GetRootStateAtTime(&root, own, clamped);
        turn = root.turn;
    }
    *offset = {entry.x + moved.x, 0.0f, entry.z + moved.z, 0.0f};
    *angle = static_cast<int32_t>(entry.direction) + turn;
}

float FtlShortestLength(FREE_THROW_LINEUP* lineup) {
    ANM_MULTI_ANIMATION* multi = FtlResolve(lineup);
    float shortest = std::numeric_limits<float>::infinity();
    for (int32_t i = 0; multi && i < FtlPlayableCount(lineup); ++i)
        if (const ANM_ANIMATION* own = Anm_GetParticipantAnimation(multi, i)) shortest = std::min(shortest, own->duration);
    return std::isinf(shortest) ? 0.0f : shortest;
}

// Phase 1 around the game-event step that sends the players to their spots.
void FtlRunSpotStep() {
    AI_SetAllActorsPhase(1);
    GameFlow_RunEventStep(4);
    AI_SetAllActorsPhase(0);
}

// The ball goes to the official who hands it to the shooter.
void FtlGiveBallToOfficial() {
    AI_QBL_ACTOR* official = Ref_FindFreeThrowOfficial();
    AI_BALL* ball = AI_GetGameBall();
    if (!official || !ball) return;
    if (ball->owner == official) return;
    if (ball->owner) {
        if (Mvs_StateKeepsBall(ball->owner)) return;
        ball->DetachPropFromActor();
    }
    ball->AttachPropToActor(official);
    ball->holder = official;
}

// The uniform choice among the collected entries, skipping the one used
// last when there is another.
FREE_THROW_LINEUP_ENTRY* FtlChooseAfterShots(FREE_THROW_LINEUP_ENTRY** entries, int32_t count) {
    if (count <= 0) return nullptr;
    int32_t index = std::min(static_cast<int32_t>(FtlDraw() * static_cast<float>(count)), count - 1);
    if (count >= 2) {
        int32_t latest = -1;
        for (int32_t i = 0; i < count; ++i)
            if (entries[i]->last_used >= 0.0 && (latest < 0 || entries[i]->last_used > entries[latest]->last_used))
                latest = i;
        if (index == latest) index = (index + 1) % count;
    }
    return entries[index];
}

int32_t FtlPlayAfterShots(FREE_THROW_LINEUP_ENTRY* entry) {
    if (!entry) {
        g_ftl.request = FREE_THROW_REQUEST_IDLE;
        return 0;
    }
    entry->last_used = FtlNow();
    MultiActor_ResetParticipantMemory(nullptr);
    for (FREE_THROW_LINEUP* lineup = entry->group; lineup && lineup->animation_name; ++lineup)
        FreeThrow_StartGroupLineUp(lineup, 0.0f);
    FtlRunSpotStep();
    Bench_KeepWalkersSeated();
    g_ftl.running = 1;
    Camera_RequestCut();
    return 1;
}

bool FtlHoldsCareerPlayerOnly(const FREE_THROW_LINEUP* group, int32_t slot) {
    for (const FREE_THROW_LINEUP* lineup = group; lineup && lineup->animation_name; ++lineup)
        for (int32_t i = 0; i < FtlParticipantCount(*lineup); ++i)
            if (lineup->participants[i].flags == MULTI_ACTOR_FLAG_CAREER_PLAYER && lineup->participants[i].role != slot)
                return false;
    return true;
}


}  // namespace

// ---- catalogue ----

FREE_THROW_LINEUP_ENTRY* FreeThrow_GetCatalogue(int32_t* count) {
    if (count) *count = g_ftl.catalogue_count;
    return g_ftl.catalogue;
}

void FreeThrow_UseCatalogue(FREE_THROW_LINEUP_ENTRY* entries, int32_t count) {
    if (entries && count > 0) {
        g_ftl.catalogue = entries;
        g_ftl.catalogue_count = count;
    } else {
        g_ftl.catalogue = g_ftl_shipped;
        g_ftl.catalogue_count = static_cast<int32_t>(sizeof(g_ftl_shipped) / sizeof(g_ftl_shipped[0]));
    }
    for (int32_t i = 0; i < g_ftl.catalogue_count; ++i) g_ftl.catalogue[i].last_used = -1.0;
}

int32_t FreeThrow_GetCatalogueAnimationNames(string_crc* out, int32_t capacity) {
    int32_t count = 0;
    for (const FREE_THROW_LINEUP_ENTRY& entry : g_ftl_shipped)
        for (const FREE_THROW_LINEUP* lineup = entry.group; lineup->animation_name; ++lineup)
            if (count < capacity) out[count++] = lineup->animation_name;
    return count;
}

// ---- the line-up frame ----

int32_t FreeThrow_GetLineUpSpot(FREE_THROW_LINEUP* lineup, int32_t participant, float start_time,
                                FREE_THROW_LINEUP_SPOT* out) {
    ANM_MULTI_ANIMATION* multi = lineup ? FtlResolve(lineup) : nullptr;
    const int32_t count = lineup ? FtlPlayableCount(lineup) : 0;
    if (!multi || participant < 0 || participant >= count) return 0;
    const bool attacks_plus_z = AI_GetOffenseDirection() > 0;
    const int32_t facing = attacks_plus_z ? 32768 : 0;
    const float sign = attacks_plus_z ? 1.0f : -1.0f;
    const KZVECTOR4 anchor{0.0f, 0.0f, sign * (CourtGeometry_Get()->BasketZ - lineup->anchor_offset), 1.0f};
    // The last participant stands on the anchor facing down the court.
    KZVECTOR4 last_offset;
    int32_t last_angle = 0;
    FtlParticipantOffset(multi, count - 1, start_time, &last_offset, &last_angle);
    const int32_t frame_angle = facing - last_angle;
    const KZVECTOR4 last_turned = Anm_TurnXZ(last_offset, frame_angle);
    const KZVECTOR4 origin{anchor.x - FREE_THROW_LINEUP_RATE * last_turned.x, 0.0f,
                           anchor.z - FREE_THROW_LINEUP_RATE * last_turned.z, 1.0f};
    KZVECTOR4 offset;
    int32_t angle = 0;
    FtlParticipantOffset(multi, participant, start_time, &offset, &angle);
    const KZVECTOR4 turned = Anm_TurnXZ(offset, frame_angle);
    out->point = {origin.x + FREE_THROW_LINEUP_RATE * turned.x, 0.0f, origin.z + FREE_THROW_LINEUP_RATE * turned.z,
                  1.0f};
    out->facing = (frame_angle + angle) & 0xffff;
    return 1;
}

float FreeThrow_DistanceOfParticipant(FREE_THROW_LINEUP* lineup, int32_t participant, float start_time) {
    AI_QBL_ACTOR* shooter = FtlShooter();
    FREE_THROW_LINEUP_SPOT spot;
    if (!shooter || !FreeThrow_GetLineUpSpot(lineup, participant, start_time, &spot))
        return std::numeric_limits<float>::infinity();
    const float dx = spot.point.x - shooter->position.x;
    const float dz = spot.point.z - shooter->position.z;
    return std::sqrt(dx * dx + dz * dz);
}

// ---- choice ----

int32_t FreeThrow_CollectLineUpEntries(FREE_THROW_LINEUP_ENTRY** out, int32_t capacity, int32_t category,
                                       int32_t sub_kind, int32_t shooter_only) {
    int32_t count = 0;
    for (int32_t i = 0; i < g_ftl.catalogue_count && count < capacity; ++i) {
        FREE_THROW_LINEUP_ENTRY& entry = g_ftl.catalogue[i];
        if (entry.category != category || entry.sub_kind != sub_kind || !FtlSideFits(entry.side)) continue;
        if (!(FtlDraw() < entry.probability)) continue;
        const bool names_shooter = FtlGroupHasFlag(entry.group, MULTI_ACTOR_FLAG_SHOOTER);
        if (shooter_only && !names_shooter) continue;
        if (names_shooter && !FtlShooterSlotsHold(entry.group)) continue;
        out[count++] = &entry;
    }
    return count;
}

int32_t FreeThrow_PrepareLineUp() {
    if (FreeThrowTrip_Get()->kind == FREE_THROW_TRIP_KIND_NO_LINEUP) {
        g_ftl.no_lineup_trip = 1;
        return 1;
    }
    g_ftl.request = FREE_THROW_REQUEST_LINEUP;
    g_ftl.request_time = FtlNow();
    const int32_t variant = FreeThrow_ChooseVariant(0);
    FreeThrow_SelectLineUp(variant == 0 ? 1 : 2);
    return 0;
}

void FreeThrow_SelectLineUp(int32_t sub_kind) {
    FREE_THROW_LINEUP_ENTRY* matches[kFtlMaxMatches];
    int32_t count = 0;
    if (FtlDraw() < kFtlShooterFirstChance)
        count = FreeThrow_CollectLineUpEntries(matches, kFtlMaxMatches, FREE_THROW_CATEGORY_LINEUP, sub_kind, 1);
    if (count == 0)
        count = FreeThrow_CollectLineUpEntries(matches, kFtlMaxMatches, FREE_THROW_CATEGORY_LINEUP, sub_kind, 0);
    FREE_THROW_LINEUP* best = nullptr;
    float best_distance = std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < count; ++i) {
        int32_t participant = 0;
        FREE_THROW_LINEUP* lineup = FtlShooterLineUp(matches[i]->group, &participant);
        if (!lineup) continue;
        const float distance = FreeThrow_DistanceOfParticipant(lineup, participant, 0.0f);
        if (!best || distance < best_distance) {
            best = matches[i]->group;
            best_distance = distance;
        }
    }
    g_ftl.chosen_group = best;
    g_ftl.has_shooter_participant = best && FtlGroupHasFlag(best, MULTI_ACTOR_FLAG_SHOOTER) ? 1 : 0;
}

// ---- starting ----

void FreeThrow_StartGroupLineUp(FREE_THROW_LINEUP* lineup, float start_time) {
    ANM_MULTI_ANIMATION* multi = FtlResolve(lineup);
    if (!multi) return;
    for (int32_t i = 0; i < FtlPlayableCount(lineup); ++i) {
        AI_QBL_ACTOR* actor = MultiActor_ResolveParticipant(lineup->participants[i], nullptr, 0);
        FREE_THROW_LINEUP_SPOT spot;
        if (!actor || !FreeThrow_GetLineUpSpot(lineup, i, start_time, &spot)) continue;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_MULTI_FREE_THROW_STATE>(actor)), 0);
        if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) {
            motion->qbl_flags |= MVS_QBL_IN_SEQUENCE;
            motion->motion_mode_type = 0;
            motion->pending_animation = 0;
        }
        AI_WarpActorTo(actor, spot.point.x, spot.point.z);
        Mvs_SetActorDirection(actor, static_cast<uint32_t>(spot.facing));
        // Line-ups play at their own rate; the spots above are scaled with it.
        if (const ANM_ANIMATION* part = Anm_GetParticipantAnimation(multi, i))
            AnimActor_SetAnimation(actor, part, start_time, FREE_THROW_LINEUP_RATE);
        if (actor->collision) actor->collision->flags &= ~1u;
        AiTrace_Record("FreeThrow_PlaceParticipant", static_cast<float>(lineup->participants[i].role), start_time);
    }
}

void FreeThrow_StartLineUp() {
    MultiActor_ResetParticipantMemory(nullptr);
    FREE_THROW_LINEUP* group = g_ftl.chosen_group;
    int32_t shooter_index = 0;
    FREE_THROW_LINEUP* shooter_lineup = group ? FtlShooterLineUp(group, &shooter_index) : nullptr;
    if (shooter_lineup) {
        float best_time = 0.0f;
        float best_distance = std::numeric_limits<float>::infinity();
        for (int32_t step = 0; step < kFtlStartTimeSteps; ++step) {
            const float t = kFtlStartTimeStep * static_cast<float>(step);
            const float distance = FreeThrow_DistanceOfParticipant(shooter_lineup, shooter_index, t);
            if (step == 0 || distance < best_distance) {
                best_distance = distance;
                best_time = t;
            }
        }
        ANM_MULTI_ANIMATION* multi = FtlResolve(shooter_lineup);
        const ANM_ANIMATION* lead = multi ? Anm_GetParticipantAnimation(multi, 0) : nullptr;
        const float remaining = (lead ? lead->duration : 0.0f) - best_time;
        FreeThrow_StartGroupLineUp(shooter_lineup, best_time);
        // The other line-ups start so that the whole group ends together.
        for (FREE_THROW_LINEUP* lineup = group; lineup->animation_name; ++lineup)
            if (lineup != shooter_lineup)
                FreeThrow_StartGroupLineUp(lineup, std::max(0.0f, FtlShortestLength(lineup) - remaining));
    }
    FtlGiveBallToOfficial();
    FtlRunSpotStep();
    g_ftl.running = 1;
    PA_FireEvent(1);
    g_ftl.chosen_group = nullptr;
}

int32_t FreeThrow_StartAfterShots(int32_t sub_kind) {
    FREE_THROW_LINEUP_ENTRY* matches[kFtlMaxMatches];
    const int32_t count =
        FreeThrow_CollectLineUpEntries(matches, kFtlMaxMatches, FREE_THROW_CATEGORY_AFTER_SHOTS, sub_kind, 0);
    return FtlPlayAfterShots(FtlChooseAfterShots(matches, count));
}

int32_t FreeThrow_StartCareerAfterShots() {
    if (GameMode_GetKind() != kFtlCareerGameKind) return 0;
    const float stage = std::clamp(Career_GetFreeThrowStageValue(), 0.0f, 100.0f);
    if (stage > kFtlCareerStageLimit || !(FtlDraw() < Career_GetFreeThrowAfterShotsChance(stage))) return 0;
    AI_QBL_ACTOR* career_player = Career_GetCareerPlayerActor();
    int32_t slot = 0;
    for (int32_t s = MULTI_ACTOR_FIRST_FIXED_SLOT; s <= MULTI_ACTOR_LAST_FIXED_SLOT && !slot; ++s)
        if (career_player && MultiActor_GetFixedSlotActor(s) == career_player) slot = s;
    if (!slot) return 0;
    FREE_THROW_LINEUP_ENTRY* matches[kFtlMaxMatches];
    int32_t count = 0;
    for (int32_t i = 0; i < g_ftl.catalogue_count && count < kFtlMaxMatches; ++i) {
        FREE_THROW_LINEUP_ENTRY& entry = g_ftl.catalogue[i];
        if (entry.category == FREE_THROW_CATEGORY_AFTER_SHOTS && entry.sub_kind == 0 &&
            FtlHoldsCareerPlayerOnly(entry.group, slot))
            matches[count++] = &entry;
    }
    return FtlPlayAfterShots(FtlChooseAfterShots(matches, count));
}

// ---- the per-frame module ----

void FreeThrow_UpdateModule() {
    const int32_t request = g_ftl.request;
    if (GameType_GetGameState() == GAME_STATE_FREE_THROWS && !AI_AnyActorHasMotionFlag39() && !FreeThrow_IsHoldSet()) {
        if (request == FREE_THROW_REQUEST_LINEUP) {
            const bool timeout_pending = GameFlow_IsTimeoutPending(0) || GameFlow_IsTimeoutPending(1);
            if (!(timeout_pending && AI_IsPauseCheckSet())) FreeThrow_StartLineUp();
        } else if (request == FREE_THROW_REQUEST_AFTER_SHOTS) {
            if (!FreeThrow_StartCareerAfterShots()) {
                const int32_t variant = FreeThrow_ChooseVariant(GameFlow_GetBallFlag() ? 0 : 2);
                FreeThrow_StartAfterShots(variant + 1);
            }
        } else if (request == FREE_THROW_REQUEST_REACTION) {
            if (AI_QBL_ACTOR* shooter = FtlShooter())
                Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_FREE_THROW_REACTION_STATE>(shooter)), 0);
        }
    }
    g_ftl.request = FREE_THROW_REQUEST_IDLE;
}

void FreeThrow_RequestLineUpStep(int32_t request) {
    g_ftl.request = request;
    g_ftl.request_time = FtlNow();
}
int32_t FreeThrow_GetLineUpRequest() { return g_ftl.request; }
FREE_THROW_LINEUP* FreeThrow_GetChosenGroup() { return g_ftl.chosen_group; }
int32_t FreeThrow_HasShooterParticipant() { return g_ftl.has_shooter_participant; }
int32_t FreeThrow_IsLineUpRunning() { return g_ftl.running; }
int32_t FreeThrow_IsNoLineUpTrip() { return g_ftl.no_lineup_trip; }

void FreeThrowLineUp_Reset() {
    FREE_THROW_LINEUP_ENTRY* catalogue = g_ftl.catalogue;
    const int32_t count = g_ftl.catalogue_count;
    g_ftl = FtlModule{};
    g_ftl.catalogue = catalogue;
    g_ftl.catalogue_count = count;
    // The shipped line-ups resolve again on use: the clips of an earlier
    // world may be gone.
    for (FREE_THROW_LINEUP_ENTRY& entry : g_ftl_shipped)
        for (FREE_THROW_LINEUP* lineup = entry.group; lineup->animation_name; ++lineup) lineup->animation = nullptr;
}

// ---- the line-up state ----

int32_t MVS_MULTI_FREE_THROW_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    int32_t answer = 1;
    AI_QBL_ACTOR* actor = owner ? owner->AsQblActor() : nullptr;
    if (GameType_GetGameState() == GAME_STATE_FREE_THROWS) {
        if (actor && actor == FtlShooter()) {
            FreeThrow_StartShooterSet(actor);
        } else {
            if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(owner)) motion->pending_animation = 0;
            answer = MVS_STATE::AnimOver(event, request);
        }
    }
    if (g_ftl.running) {
        Director_QueueEvent(FREE_THROW_LINEUP_END_EVENT);
        g_ftl.running = 0;
    }
    return answer;
}

void MVS_MULTI_FREE_THROW_STATE::End() {
    g_ftl.has_shooter_participant = 0;
    if (AI_QBL_ACTOR* actor = owner ? owner->AsQblActor() : nullptr)
        if (actor->collision) actor->collision->flags |= 1u;
    MVS_QBL_STATE::End();
}

int32_t FreeThrow_StartShooterSet(AI_QBL_ACTOR* actor) { return FreeThrow_StartRoutine(actor); }

bool AI_AnyActorHasMotionFlag39() { return Mvs_AnyActorHasFlag39(); }
