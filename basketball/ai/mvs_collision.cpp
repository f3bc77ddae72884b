#include "basketball/ai/mvs_collision.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_resources.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_collision_state.h"
#include "basketball/ai/mvs_contact_services.h"
#include "basketball/ai/mvs_frame_update.h"
#include "basketball/ai/mvs_motion_resource.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_clock.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

constexpr int32_t kColLivePlay = 10;
constexpr int32_t kColInboundState = 8;
constexpr float kColMinImpact = 91.44f;
constexpr float kColImpactSpread = 0.707f;
constexpr float kColHardImpact = 304.8f;
constexpr float kColMediumImpact = 182.88f;
constexpr float kColPushableCap = 182.88f;
constexpr float kColClosingFloor = 182.88f;
constexpr float kColSlowOther = 182.88f;
constexpr float kColEffortPushing = 0.3f;
constexpr float kColEffortCloser = 0.2f;
constexpr float kColChargeEffort = 0.4f;
constexpr float kColMassLow = 0.8f;
constexpr float kColMassHigh = 1.2f;
constexpr uint32_t kColReactorMask = ~0x33240u;
constexpr uint32_t kColWinnerMask = ~0x22240u;
// Overlap factor by how many of the reactor's eight part masks touch.
constexpr float kColOverlapFactor[9] = {1.0f, 1.0f, 1.1f, 1.2f, 1.5f, 2.0f, 2.0f, 2.0f, 2.0f};

struct COL_MODEL_SET {
    const MVS_MOTION_HEADER* header = nullptr;
    const MVS_MOTION_MODEL_ENTRY* models = nullptr;
    int32_t count = 0;
};
COL_MODEL_SET g_col_models;

AI_QBL_ACTOR* ColQbl(AI_ACTOR* actor) { return actor ? actor->AsQblActor() : nullptr; }

int32_t ColKind(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = ColQbl(actor);
    return qbl ? qbl->kind : 0;
}

bool ColIsPlayer(AI_ACTOR* actor) { return ColKind(actor) == AI_KIND_COURT_PLAYER; }

AI_TEAM* ColTeam(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = ColQbl(actor);
    return qbl ? qbl->team : nullptr;
}

bool ColOpponents(AI_ACTOR* a, AI_ACTOR* b) { return ColTeam(a) && ColTeam(b) && ColTeam(a) != ColTeam(b); }

bool ColOnOffense(AI_ACTOR* actor) {
    AI_TEAM* team = ColTeam(actor);
    return team && AiTeam_GetAttackDirection(team) == (AI_GetOffenseDirection() < 0 ? -1 : 1);
}

bool ColAirborne(AI_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data && (data->qbl_flags & MVS_QBL_AIRBORNE);
}

bool ColBusy(AI_ACTOR* actor) { return actor->motion_data && (actor->motion_data->flags & MVS_FLAG_REQUEST_LOCK); }

float ColDot(const KZVECTOR4& a, const KZVECTOR4& b) { return a.x * b.x + a.z * b.z; }

float ColLength(const KZVECTOR4& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

KZVECTOR4 ColUnitFromTo(AI_ACTOR* from, AI_ACTOR* to) {
    KZVECTOR4 n{to->position.x - from->position.x, 0.0f, to->position.z - from->position.z, 0.0f};
    const float length = ColLength(n);
    return length > 0.0f ? KZVECTOR4{n.x / length, 0.0f, n.z / length, 0.0f} : KZVECTOR4{0, 0, 0, 0};
}

int32_t ColPriority(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = ColQbl(actor);
    return qbl && qbl->collision ? Col_GetEffectivePushPriority(qbl->collision) : 0;
}

bool ColInCatchState(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state && MvsState_IsCatchBallState(AI_REF_PTR<MVS_STATE>(state));
}

int32_t ColStateType(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state ? state->GetStateType() : -1;
}

bool ColInFinishMove(AI_ACTOR* actor) {
    const int32_t type = ColStateType(actor);
    return (type == 36 || type == 10 || type == 11) && !ColAirborne(actor);
}

// A context key with 0x40 whose side bits say "not my man's side" reads as
// the other actor being nobody's assignment.
uint64_t ColFinishKey(uint64_t key) {
    if ((key & 0x40u) && ((key & 0x12u) == 0x12u || (key & 0x21u) == 0x21u)) key = (key & ~0x40ull) | 0x80u;
    return key;
}

bool ColNotLive(int32_t state) {
    // State 8 counts as live only while the inbound is not ready (handled
    // by the caller); 18 after 10 is a stoppage the game flow owns.
    return state != kColLivePlay;
}

// The sector (0..3) of a heading against a reference: ahead, left, behind,
// right by quarter turns centred on each.
uint64_t ColSector(int32_t heading, int32_t reference) {
    const int32_t h = static_cast<int32_t>(static_cast<uint16_t>(heading - reference + 8192));
    return static_cast<uint64_t>(std::min(3, h / 16384));
}

int32_t ColHeadingOfVelocity(const KZVECTOR4& v) { return static_cast<int32_t>(AI_HeadingOf(v.x, v.z)); }

const MVS_MOTION_NODE* ColFindEntry(const MVS_MOTION_MODEL_ENTRY* model, uint32_t entry_key, float stick) {
    for (const MVS_MOTION_NODE* node = Mvs_Model_FirstNode(model); node; ++node) {
        const uint32_t mask = node->flags & ~MVS_NODE_LAST;
        if ((mask & entry_key) == entry_key && stick >= node->minSpeed && stick <= node->maxSpeed) return node;
        if (node->flags & MVS_NODE_LAST) break;
    }
    return nullptr;
}

const MVS_MOTION_CANDIDATE* ColGroupTarget(const MVS_MOTION_CANDIDATE* group) {
    const MVS_MOTION_HEADER* h = Mvs_Candidate_Header(group);
    const int32_t target = *reinterpret_cast<const int32_t*>(static_cast<uintptr_t>(h->refTargets) + group->refIndex * 4u);
    return reinterpret_cast<const MVS_MOTION_CANDIDATE*>(static_cast<uintptr_t>(h->candidates)) + target;
}

// A reaction fits when it names no impact class or names the situation's.
bool ColReactionFits(const MVS_MOTION_CANDIDATE* c, uint64_t descriptor) {
    const uint64_t impacts = c->flags & 0xf00u;
    return !impacts || (impacts & descriptor);
}

// The first fitting reaction of a candidate list (groups entered, at most
// four deep; a closer ends the list).
const MVS_MOTION_CANDIDATE* ColFirstFitting(const MVS_MOTION_CANDIDATE* c, uint64_t descriptor, int32_t depth) {
    for (; c && c->kind != MVS_KIND_END_GROUP; ++c) {
        if (c->kind == MVS_KIND_GROUP) {
            if (depth >= MVS_MOTION_MAX_NESTING) continue;
            if (const MVS_MOTION_CANDIDATE* found = ColFirstFitting(ColGroupTarget(c), descriptor, depth + 1))
                return found;
            continue;
        }
        if (ColReactionFits(c, descriptor)) return c;
    }
    return nullptr;
}

// The reaction of an entry for the situation: the first reaction whose
// impact bits (when it has any) include the descriptor's impact class.
const MVS_MOTION_CANDIDATE* ColChooseReaction(const MVS_MOTION_NODE* entry, uint64_t descriptor) {
    const MVS_MOTION_CANDIDATE* root = Mvs_Node_Tree(entry, 0);
    if (root && root->kind == MVS_KIND_GROUP) return ColFirstFitting(ColGroupTarget(root), descriptor, 1);
    return ColFirstFitting(root, descriptor, 0);
}

void ColResolveAnimations(const MVS_MOTION_HEADER* header) {
    auto* candidates = reinterpret_cast<MVS_MOTION_CANDIDATE*>(static_cast<uintptr_t>(header->candidates));
    for (int32_t i = 0; i < header->candidateCount; ++i) {
        const MVS_MOTION_CANDIDATE* c = &candidates[i];
        if (c->kind == MVS_KIND_GROUP || c->kind == MVS_KIND_END_GROUP) continue;
        auto* record = const_cast<MVS_MOTION_NODE_RECORD*>(Mvs_Candidate_Record(c));
        if (record && record->animation && !(record->animation >> 32)) {
            const ANM_ANIMATION* animation = Anm_ResolveAnimationRef(static_cast<string_crc>(record->animation));
            // A clip the game does not have stays a name: no animation.
            if (animation) record->animation = reinterpret_cast<uintptr_t>(animation);
        }
    }
}

}  // namespace

int32_t Col_GetUpKindOf(uint64_t node_flags) {
    switch (node_flags & COL_GETUP_KIND_MASK) {
        case 0x1000000: return 2;
        case 0x2000000: return 4;
        case 0x3000000: return 1;
        case 0x4000000: return 5;
        case 0x5000000: return 3;
        default: return 0;
    }
}

int32_t MVS_COLLISION_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    const int32_t kind = plan.node ? Col_GetUpKindOf(plan.node->flags) : 0;
    if (kind == 0) return MVS_QBL_STATE::AnimOver(event, request);
    if (owner->motion_data) owner->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    Mvs_StartGetUp(owner, kind);
    return 1;
}

void MVS_BLOCK_COLLISION_BASE_STATE::End() {
    if (AI_QBL_ACTOR* qbl = ColQbl(owner); qbl && qbl->collision) {
        Col_UnlinkGroup(qbl->collision);
        qbl->collision->push_priorities[0] = 0;
        qbl->collision->push_priorities[MVS_CONTACT_PRIORITY_SLOT] = 0;
    }
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(owner)) data->qbl_flags &= ~MVS_QBL_AIRBORNE;
    MVS_QBL_STATE::End();
}

int32_t MVS_COLLISION_STATE::AcceptRequest(MVS_REQUEST_ID request, int32_t) {
    AI_REF_PTR<MVS_STATE> made = Mvs_CreateStateById(owner, request);
    return made && !made->IsKindOf(MVS_QBL_NULL_STATE::ClassId) ? 1 : 0;
}

bool Col_UseCollisionModels(const void* header) {
    const auto* motion = static_cast<const MVS_MOTION_HEADER*>(header);
    g_col_models = COL_MODEL_SET{};
    if (!motion || motion->modelCount <= 0) return false;
    g_col_models.header = motion;
    g_col_models.models = reinterpret_cast<const MVS_MOTION_MODEL_ENTRY*>(static_cast<uintptr_t>(motion->models));
    g_col_models.count = motion->modelCount;
    ColResolveAnimations(motion);
    return true;
}

void Col_ReleaseCollisionModels() { g_col_models = COL_MODEL_SET{}; }

bool Col_LoadCollisionModels() {
    const void* item = KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, MVS_MOTION_CONTEXT, COL_MODELS_NAME,
                                                            MVS_MOTION_TYPE, nullptr, nullptr);
    if (!item) {
        Col_ReleaseCollisionModels();
        return false;
    }
    return item == g_col_models.header || Col_UseCollisionModels(item);
}

uint64_t Col_GetContextKey(AI_ACTOR* reactor, AI_ACTOR* other, int32_t mode) {
    if (mode == 1) return COL_PICK_KEY;
    uint64_t key = AI_GetAssignedActor(reactor) == other ? 0x40u : 0x80u;
    const int32_t state = GameType_GetGameState();
    const bool live = state == kColLivePlay;
    switch (ColKind(reactor)) {
        case AI_KIND_COURT_PLAYER:
            break;
        case AI_KIND_BENCH_PLAYER:
            return key | 0x20001u | (live ? 0u : 0x4000u);
        case AI_KIND_OFFICIAL:
            return key | 0x10002u | (AI_ActorHasBall(reactor) ? 0x4u : 0x8u);
        case AI_KIND_COACH:
        case AI_KIND_ASSISTANT_COACH:
            return key | 0x10001u;
        case AI_KIND_CHEERLEADER:
            return key | 0x40002u;
        default:
            return 0;
    }
    if (state == kColInboundState && !Mvs_IsInboundReady()) return key | 0x2000u;
    if (ColNotLive(state)) {
        key |= 0x4000u;
        if (state < 7 || (state >= 11 && state <= 13) || state > 18) key |= 0x8000u;
        return ColFinishKey(key);
    }
    if (ColAirborne(reactor)) key |= 0x200u;
    const bool holds = AI_ActorHasBall(reactor) != 0;
    key |= holds ? 0x4u : 0x8u;
    AI_ACTOR* assigned = AI_GetAssignedActor(reactor);
    const bool reference_team = ColIsPlayer(assigned) ? ColTeam(assigned) == ColTeam(reactor) : ColOnOffense(reactor);
    key |= holds || reference_team ? 0x1u : 0x2u;
    const bool opponent_player = ColIsPlayer(other) && ColOpponents(reactor, other);
    key |= opponent_player ? 0x20u : 0x10u;
    if (opponent_player && AI_GetMatchupOpponent(reactor) == other) {
        // Against his own man the ball side follows the assignment bit.
        key = (key & ~0xcull) | 0x100u | ((key & 0x40u) ? 0x4u : 0x8u);
    }
    // The other, holding the ball, runs into the reactor: a charge.
    if (ColIsPlayer(other) && Col_IsCharging(reactor, other, false)) return (key | 0x1002u) & ~0xdull;
    return ColFinishKey(key);
}

uint64_t Col_GetImpactClass(AI_ACTOR* reactor, AI_ACTOR* other, float mass_ratio, const KZVECTOR4& reactor_velocity,
                            const KZVECTOR4& other_velocity, bool forced, bool with_other) {
    const KZVECTOR4 n = ColUnitFromTo(reactor, other);
    const float w = ColDot(reactor_velocity, n);
    float u = 0.0f;
    KZVECTOR4 other_v = other_velocity;
    if (with_other) {
        // A pushable or pushing other counts at most at a run.
        const float other_speed = ColLength(other_v);
        if (Mvs_GetEffort(other) > 0.0f && other_speed > kColPushableCap) {
            const float cap = kColPushableCap / other_speed;
            other_v = {other_v.x * cap, 0.0f, other_v.z * cap, 0.0f};
        }
        u = ColDot(other_v, n);
    }
    const int32_t overlapping = Col_PartsOverlap(reactor, other, ~0u, ~0u) ? 1 : 0;
    const float f = kColOverlapFactor[overlapping];
    const float m = mass_ratio > 0.0f ? mass_ratio : 1.0f;
    const float a = (w * m - u / m) * f;
    const float b = (w - u) * f;
    const float v = std::max(kColMinImpact, kColImpactSpread * std::max(ColLength(reactor_velocity), ColLength(other_v)));
    if (!forced && std::max(a, b) < v) return COL_IMPACT_LIGHT;
    if (a >= kColHardImpact) return COL_IMPACT_HARD;
    if (a >= kColMediumImpact || forced) return COL_IMPACT_MEDIUM;
    return COL_IMPACT_SOFT;
}

bool Col_IsMainCloser(AI_ACTOR* x, AI_ACTOR* y, const KZVECTOR4& vx, const KZVECTOR4& vy) {
    const KZVECTOR4 n = ColUnitFromTo(x, y);
    const float h = ColDot(vx, n);
    const float l = h - ColDot(vy, n);
    return l == 0.0f || h / l >= 0.5f;
}

float Col_GetClosingSpeed(AI_ACTOR* x, AI_ACTOR* y, const KZVECTOR4& velocity) {
    const float speed = ColLength(velocity);
    if (speed < kColClosingFloor) return 0.0f;
    const KZVECTOR4 n = ColUnitFromTo(x, y);
    return std::max(0.0f, (velocity.x * n.x + velocity.z * n.z) / speed - 0.5f);
}

bool Col_IsCharging(AI_ACTOR* x, AI_ACTOR* holder, bool forced) {
    if (!ColOpponents(x, holder)) return false;
    if (!AI_ActorHasBall(holder) || Mvs_GetEffort(x) < kColChargeEffort) return false;
    (void)forced;
    // The holder's speed along the line toward the charger.
    const KZVECTOR4 n = ColUnitFromTo(holder, x);
    const float toward = ColDot(holder->velocity, n);
    const bool shooting = ColQbl(holder) && Mvs_IsInShotState(ColQbl(holder));
    return toward > (shooting ? kColMediumImpact : kColHardImpact);
}

uint64_t Col_BuildDescriptor(AI_ACTOR* reactor, AI_ACTOR* other, float mass_ratio, int32_t heading_to_other,
                             int32_t heading_to_reactor, const KZVECTOR4& reactor_velocity,
                             const KZVECTOR4& other_velocity, bool closing, int32_t mode, uint64_t* reset_mask) {
    if (mode == 1) return 0x10100800ull;
    uint64_t d = 0;
    if (closing) {
        if (Col_IsMainCloser(reactor, other, reactor_velocity, other_velocity)) d |= 0x20u;
        mass_ratio = std::max(mass_ratio, 1.0f);
    } else {
        d |= 0x10u;
    }
    if (ColAirborne(reactor)) d |= 0x40u;
    d |= Col_GetImpactClass(reactor, other, mass_ratio, reactor_velocity, other_velocity, false, true);
    if (ColLength(reactor_velocity) > 0.0f) {
        // Where the other stands against the way the reactor moves.
        const int32_t side = static_cast<int16_t>(static_cast<uint16_t>(
            heading_to_other + static_cast<int32_t>(reactor->direction) - ColHeadingOfVelocity(reactor_velocity)));
        d |= std::abs(side) >= 0x6000 ? 0x4000u : (side >= 0 ? 0x1000u : 0x2000u);
    } else if (reset_mask) {
        *reset_mask &= ~0x7000ull;
    }
    if (GameType_GetGameState() == kColLivePlay && Mvs_GetEffort(reactor) > kColEffortPushing) d |= 0x10000u;
    d |= AI_ActorHasBall(other) ? 0x100000u : 0x800000u;
    if (ColLength(other_velocity) < kColSlowOther) d |= 1ull << 31;
    d |= ColSector(ColHeadingOfVelocity(other_velocity), static_cast<int32_t>(reactor->direction)) << 32;
    d |= ColSector(heading_to_reactor, 0) << 36;
    return d;
}

bool Col_CanBeDisplaced(AI_ACTOR* actor, AI_ACTOR* other) {
    (void)other;
    if (!actor || ColAirborne(actor)) return false;
    // A busy actor holds his move; the motion families that let one be
    // bumped anyway say so through their own contact handlers.
    return !ColBusy(actor);
}

AI_ACTOR* Mvs_ChooseCollisionWinner(AI_ACTOR* a, AI_ACTOR* b, float mass_ratio, int32_t* reset_value,
                                    int32_t* tie, int32_t* second_reset_value) {
    *tie = 0;
    *reset_value = 0;
    *second_reset_value = 0;
    const double now = AI_GetGameClock() ? AI_GetGameClock()->time : 0.0;
    const bool da = now >= Mvs_GetBumpProtectionEnd(a) && Col_CanBeDisplaced(a, b);
    const bool db = now >= Mvs_GetBumpProtectionEnd(b) && Col_CanBeDisplaced(b, a);
    auto wins = [&](AI_ACTOR* winner) {
        *reset_value = Mvs_CanReactTo(winner == a ? b : a, winner, 0);
        return winner;
    };
    if (AI_ActorHasBall(a)) return db && !AI_ActorHasBall(b) ? wins(a) : nullptr;
    if (AI_ActorHasBall(b)) return da ? wins(b) : nullptr;
    if (da != db) return wins(da ? b : a);
    if (!da) return nullptr;
    if (ColInFinishMove(a) != ColInFinishMove(b)) return wins(ColInFinishMove(a) ? b : a);
    const int32_t pa = ColPriority(a), pb = ColPriority(b);
    if ((pa < 2) != (pb < 2)) return wins(pa < 2 ? b : a);
    if (ColInCatchState(a) != ColInCatchState(b)) return wins(ColInCatchState(a) ? a : b);
    if (ColBusy(a) != ColBusy(b)) return wins(ColBusy(a) ? a : b);
    *tie = 1;
    if (!ColIsPlayer(a) || !ColIsPlayer(b)) {
        *reset_value = *second_reset_value = 1;
        return ColIsPlayer(b) && !ColIsPlayer(a) ? b : a;
    }
    const int32_t a_reacts = Mvs_CanReactTo(a, b, 0), b_reacts = Mvs_CanReactTo(b, a, 0);
    if ((a_reacts != 0) != (b_reacts != 0)) {
        *second_reset_value = 1;
        return a_reacts ? b : a;
    }
    if (mass_ratio < kColMassLow) return wins(b);
    if (mass_ratio > kColMassHigh) return wins(a);
    // A defender whose man has the ball holds his ground.
    AI_ACTOR* a_man = AI_GetMatchupOpponent(a);
    AI_ACTOR* b_man = AI_GetMatchupOpponent(b);
    const bool a_guards_ball = a_man && AI_ActorHasBall(a_man);
    const bool b_guards_ball = b_man && AI_ActorHasBall(b_man);
    if (a_guards_ball != b_guards_ball) return wins(a_guards_ball ? a : b);
    const bool live = GameType_GetGameState() == kColLivePlay;
    const float ca = Mvs_GetEffort(a) > kColEffortCloser ? Col_GetClosingSpeed(a, b, a->velocity) : 0.0f;
    const float cb = Mvs_GetEffort(b) > kColEffortCloser ? Col_GetClosingSpeed(b, a, b->velocity) : 0.0f;
    AI_ACTOR* winner = nullptr;
    if (!live || ca != cb)
        winner = ca > cb ? a : b;
    else if (!ColOpponents(a, b))
        winner = mass_ratio > 1.0f ? a : b;
    else
        winner = ColOnOffense(a) ? b : a;
    *reset_value = std::max(ca, cb) > 0.0f ? Mvs_CanReactTo(winner == a ? b : a, winner, 0) : 0;
    return winner;
}

bool Mvs_FindCollisionReaction(AI_ACTOR* reactor, AI_ACTOR* other, float mass_ratio, const KZVECTOR4& reactor_velocity,
                               const KZVECTOR4& other_velocity, bool closing, int32_t mode, COL_REACTION_PLAN* plan) {
    *plan = COL_REACTION_PLAN{};
    if (!g_col_models.count) return false;
    const uint64_t key = Col_GetContextKey(reactor, other, mode);
    if (!key) return false;
    const uint64_t kind_mask = ColIsPlayer(reactor) ? COL_PLAYER_KIND_MASK : COL_OTHER_KIND_MASK;
    const MVS_MOTION_MODEL_ENTRY* model =
        Mvs_Motion_FindModel(g_col_models.models, g_col_models.count, key, COL_MODEL_RELAXABLE, kind_mask & ~key);
    if (!model) return false;
    const float stick = reactor->controller ? reactor->controller->input.stickSpeed : 0.0f;
    const MVS_MOTION_NODE* entry = ColFindEntry(model, 0, stick);
    if (!entry) return false;
    const int32_t turn = (entry->flags & 1u) ? 0
                                             : static_cast<int16_t>(static_cast<uint16_t>(
                                                   ColHeadingOfVelocity(reactor_velocity) - static_cast<int32_t>(reactor->direction)));
    const int32_t to_other = static_cast<int32_t>(Actor_GetHeadingTo(reactor, other->position));
    const int32_t to_reactor = static_cast<int32_t>(Actor_GetHeadingTo(other, reactor->position));
    uint64_t reset = ~0ull;
    const uint64_t descriptor = Col_BuildDescriptor(
        reactor, other, mass_ratio, to_other - static_cast<int32_t>(reactor->direction),
        to_reactor - static_cast<int32_t>(other->direction) - 0x8000, reactor_velocity, other_velocity, closing, mode,
        &reset);
    const MVS_MOTION_CANDIDATE* node = ColChooseReaction(entry, descriptor);
    if (!node) return false;
    *plan = {model, entry, node, key, descriptor, turn};
    return true;
}

bool Mvs_TryStartCollision(AI_ACTOR* a, AI_ACTOR* b, int mode) {
    if (!a || !b || !a->motion_data || !b->motion_data) return false;
    if (mode && !Mvs_CanReactTo(a, b, mode)) return false;
    float m = Mvs_GetMassRatio(a, b);
    int32_t reset = 0, tie = 0, second_reset = 0;
    AI_ACTOR* winner = mode == 0 ? Mvs_ChooseCollisionWinner(a, b, m, &reset, &tie, &second_reset) : b;
    if (!winner) return false;
    AI_ACTOR* reactor = winner == a ? b : a;
    if (reactor == b) m = 1.0f / m;
    if (mode == 0 && ColIsPlayer(reactor) && !Col_PartsOverlap(reactor, winner, kColReactorMask, kColWinnerMask))
        return false;
    COL_REACTION_PLAN plan;
    if (!Mvs_FindCollisionReaction(reactor, winner, m, reactor->velocity, winner->velocity, true, mode, &plan)) {
        if (!(tie && mode == 0)) return false;
        std::swap(reactor, winner);
        m = 1.0f / m;
        if (!Col_PartsOverlap(reactor, winner, kColReactorMask, kColWinnerMask)) return false;
        if (!Mvs_FindCollisionReaction(reactor, winner, m, reactor->velocity, winner->velocity, true, mode, &plan))
            return false;
    }
    const ANM_ANIMATION* reaction = Mvs_Candidate_Animation(plan.node);
    const ANM_ANIMATION* playing = reactor->animator ? reactor->animator->primary.animation : nullptr;
    if (reaction && reaction == playing) return false;
    return Mvs_StartCollisionState(reactor, winner, plan);
}

int32_t Col_OnActorsCollide(AI_ACTOR* a, AI_ACTOR* b) {
    // The ambient two-actor bumps of the stoppages have no table of their
    // own yet: every contact goes to the collision reactions.
    Mvs_TryStartCollision(a, b, 0);
    return 0;
}
