#include "basketball/ai/mvs_scoring_state.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "basketball/ai/shot_helpers.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anim_nodes.h"
#include "basketball/ai/anm_shot_tokens.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/injurytypes.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/shot_services.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr uint32_t kScoringSentinelBits = 0x4e4e4e4eu;
// A defender contests from within 91.44 cm (3 ft) of the shooter.
constexpr float kContestRadiusSquared = 8361.2744f;
// Within this angle off the line to the basket a defender counts fully;
// from there his weight falls linearly to nothing at the outer limit.
constexpr int32_t kContestFullAngle = 10923;
constexpr int32_t kContestOuterAngle = 20025;
// Height weight per cm the defender's highest hand or head stands above
// the shooter's bone 3.
constexpr float kContestHeightSlope = 0.02296588f;
constexpr int32_t kShooterHeightBone = 3;
constexpr int32_t kDefenderReachBones[3] = {17, 13, 3};
constexpr float kLoseBallWindowFraction = 0.85f;
constexpr int32_t kAlleyOopFinishKind = 40;
// Stick mode 2: the stick was pushed past this at the start of the move.
constexpr float kStrongStick = 0.9f;
// A drive is crowded from this far out by opponents within this radius.
constexpr float kCrowdedDriveMinDistance = 280.416f;
constexpr float kCrowdedDriveRadius = 152.4f;
constexpr int32_t kCrowdedDriveAngle = 10924;

MVS_QBL_ACTOR_DATA* ScoringQblData(AI_ACTOR* actor) { return actor ? Mvs_GetQblData(actor) : nullptr; }

AI_PLAYER* ScoringPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl ? qbl->AsPlayer() : nullptr;
}

float ScoringBoneHeight(AI_ACTOR* actor, int32_t bone) {
    return AnimActor_GetNodeWorldPoint(actor, bone, KZVECTOR4{0, 0, 0, 1}).y;
}

}  // namespace

void ShotRecord_Init(MVS_SHOT_RECORD* record) { *record = MVS_SHOT_RECORD{}; }

KZCLASSID* MVS_SCORING_STATE::GetClassId(KZCLASSID* out) const {
    *out = ClassId;
    return out;
}

KZBASECLASS* MVS_SCORING_STATE::IsKindOf(KZCLASSID id) {
    if (id == ClassId) return static_cast<AI_REFERENCE_COUNTED_OBJECT*>(this);
    return MVS_QBL_STATE::IsKindOf(id);
}

MVS_SCORING_STATE::MVS_SCORING_STATE(AI_ACTOR* state_owner) : MVS_QBL_STATE(state_owner) {
    // The spare values are never read; the sentinel shows it in a dump.
    float sentinel;
    static_assert(sizeof(sentinel) == sizeof(kScoringSentinelBits));
    __builtin_memcpy(&sentinel, &kScoringSentinelBits, sizeof(sentinel));
    spare_values[0] = spare_values[1] = sentinel;
    ShotRecord_Init(&shot);
    shot.start_time = static_cast<float>(Shot_ClockNow());
    CON_CONTROLLER* controller = state_owner ? state_owner->controller : nullptr;
    if (controller) {
        shot.start_request = controller->input.request;
        shot.start_argument = controller->input.requestArgument;
    }
    const MVS_ACTOR_DATA* data = state_owner ? state_owner->motion_data : nullptr;
    const uint32_t handling_bits = data ? (data->state_flags & 0xc0u) : 0u;
    shot.flags |= MVS_SHOT_BUILT | MVS_SHOT_BUILT_TOO;
    if (handling_bits == 0) shot.flags |= MVS_SHOT_NO_HANDLING_MODE;
    if (state_owner) {
        shot.start_position = state_owner->position;
        shot.ball = AI_GetActorBall(state_owner);
    }
    shot.spare_handle = -1;
    if (Shot_IsUserDriven(state_owner)) {
        shot.stick_magnitude = Pad_ReadInput(controller->slot, PAD_SHOT_STICK_INPUT);
        shot.stick_direction = static_cast<int32_t>(Pad_ReadDirection(controller->slot, PAD_SHOT_STICK_INPUT));
        shot.stick_mode = shot.stick_magnitude > kStrongStick ? 2 : 1;
    }
    shot.move_flags |= 1u;
    shot.package_flags = 0;
}

void MVS_SCORING_STATE::End() {
    if (MVS_QBL_ACTOR_DATA* data = ScoringQblData(owner)) {
        data->qbl_flags &= ~(MVS_QBL_AIRBORNE | MVS_QBL_MODE_MARK);
        data->airborne_time = std::numeric_limits<float>::max();
    }
    MVS_QBL_STATE::End();
}

float Mvs_GetDefenderContest(int32_t angle_off_line, float defender_height, float shooter_height) {
    const int32_t angle = std::abs(angle_off_line);
    if (angle >= kContestOuterAngle) return 0.0f;
    float angular = 1.0f;
    if (angle >= kContestFullAngle)
        angular = static_cast<float>(kContestOuterAngle - angle) / static_cast<float>(kContestOuterAngle - kContestFullAngle);
    const float height_weight = (defender_height - shooter_height) * kContestHeightSlope + 1.0f;
    const float contest = angular * height_weight;
    return contest > 0.0f ? contest : 0.0f;
}

float MVS_SCORING_STATE::GetContestLevel() {
    AI_TEAM* opponents = Shot_GetOpposingTeam(owner);
    AI_QBL_ACTOR* shooter = owner ? owner->AsQblActor() : nullptr;
    if (!opponents || !shooter) return 0.0f;
    const float shooter_height = ScoringBoneHeight(owner, kShooterHeightBone);
    const uint32_t to_basket = Actor_GetHeadingTo(owner, AI_GetTeamBasketPosition(shooter));
    float sum = 0.0f;
    for (AI_PLAYER* defender = opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; defender;
         defender = defender->next_teammate) {
        if (Shot_FloorDistanceSquared(defender->position, owner->position) >= kContestRadiusSquared) continue;
        const int32_t off_line = AI_AngleDifference(Actor_GetHeadingTo(owner, defender->position), to_basket);
        float reach = -std::numeric_limits<float>::max();
        for (int32_t bone : kDefenderReachBones) reach = std::fmax(reach, ScoringBoneHeight(defender, bone));
        sum += Mvs_GetDefenderContest(off_line, reach, shooter_height);
    }
    return sum;
}

bool MVS_SCORING_STATE::ShouldLoseBallToContest() {
    if (shot.shot_class != MVS_SHOT_CLASS_DUNK || !owner || !owner->animator) return false;
    const ANIMATION_LAYER& layer = owner->animator->primary;
    if (!layer.animation) return false;
    const float dt = static_cast<float>(Mvs_GetFrameStep());
    const float rate = layer.rate != 0.0f ? layer.rate : 1.0f;
    const float release = Anm_GetReleaseTime(layer.animation);
    // A move without a release token never loses the ball this way.
    if (!std::isfinite(release)) return false;
    const float ball_time = Anm_GetFirstBallTokenTime(layer.animation) - dt / rate;
    if (!(layer.time > release + kLoseBallWindowFraction * (ball_time - release))) return false;

    float chance = 0.0f;
    if (!shot.contact_defender) {
        const float contest = GetContestLevel();
        const float without_rating = RangeMap2_Evaluate(RANGE_MAP2{0.1f, 0.0f, 0.6f, 0.1f, 1.5f, 0.4f}, contest);
        const float with_rating = RangeMap2_Evaluate(RANGE_MAP2{0.3f, 0.0f, 0.6f, 0.0f, 1.5f, 0.2f}, contest);
        AI_PLAYER* player = ScoringPlayer(owner);
        const int32_t attribute = (shot.flags & MVS_SHOT_MOVING_INTO) ? 30 : 29;
        const float rating = player ? AI_GetPlayerAttribute(player, attribute) : 0.0f;
        const float blend = std::fmin(std::fmax((rating - 0.7f) / 0.29f, 0.0f), 1.0f);
        chance = without_rating + (with_rating - without_rating) * blend;
    }
    const float left = ball_time - layer.time;
    chance = chance * dt / std::fmax(dt, left);
    if (shot.move_kind == kAlleyOopFinishKind) chance *= 1.5f;
    return Shot_RandomUnit() < chance;
}

MVS_SHOT_RECORD* Mvs_GetShotRecord(AI_ACTOR* actor) {
    MVS_STATE* state = actor ? Mvs_GetCurrentState(actor) : nullptr;
    if (!state || !state->IsKindOf(MVS_SCORING_STATE::ClassId)) return nullptr;
    return &static_cast<MVS_SCORING_STATE*>(state)->shot;
}

int32_t Mvs_GetShotSubKind(AI_ACTOR* actor) {
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    return record ? record->sub_kind : 0;
}

bool Mvs_IsTimedShot(AI_ACTOR* actor) {
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    return record && record->timing_mode != 0;
}

bool Mvs_IsShotSubKind4Or5(AI_ACTOR* actor) {
    const int32_t sub_kind = Mvs_GetShotSubKind(actor);
    return sub_kind == 4 || sub_kind == 5;
}

bool Mvs_IsShotSubKind7Or8(AI_ACTOR* actor) {
    const int32_t sub_kind = Mvs_GetShotSubKind(actor);
    return sub_kind == 7 || sub_kind == 8;
}

int32_t Mvs_CountShotContact(AI_ACTOR* self, AI_ACTOR* other) {
    AI_QBL_ACTOR* a = self ? self->AsQblActor() : nullptr;
    AI_QBL_ACTOR* b = other ? other->AsQblActor() : nullptr;
    MVS_SHOT_RECORD* record = Mvs_GetShotRecord(self);
    if (a && b && record && a->team != b->team) ++record->contact_count;
    return 0;
}

void Mvs_GetPostShotReleasePoint(KZVECTOR4* out, AI_ACTOR* actor) {
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    if (!record || !out) return;
    if (Mvs_GetCurrentState(actor)->GetStateType() == 37) *out = record->release_point;
}

void Mvs_BeginShot(AI_ACTOR* actor) {
    MVS_SHOT_RECORD* record = Mvs_GetShotRecord(actor);
    if (!record) return;
    for (int32_t& counter : record->counters) counter = 0;
    const double now = Shot_ClockNow();
    if (MVS_QBL_ACTOR_DATA* data = ScoringQblData(actor)) {
        data->qbl_flags |= MVS_QBL_AIRBORNE;
        data->airborne_time = static_cast<float>(now);
    }
    record->start_time = static_cast<float>(now);
    if (record->phase == 0) record->phase = 1;
    if (ScoringPlayer(actor) && AI_GetActorBall(actor)) {
        GameFlow_NoteShotAttempt(record, actor);
        record->flags |= MVS_SHOT_ATTEMPT_NOTED;
    }
}

namespace {

struct BANK_ZONE {
    int32_t min_angle, max_angle;
    float min_distance, mid_distance, max_distance;
    float near_chance, far_chance;
};

constexpr BANK_ZONE kBankJumpShot{7282, 13653, 76.2f, 198.12f, 579.12f, 1.0f, 0.5f};
constexpr BANK_ZONE kBankStrongStick{3641, 15474, 76.2f, 198.12f, 670.56f, 0.0f, 0.0f};
constexpr BANK_ZONE kBankKind1{5097, 20025, 0.0f, 0.0f, 548.64f, 1.0f, 1.0f};
constexpr BANK_ZONE kBankKind2{9648, 20025, 0.0f, 0.0f, 548.64f, 1.0f, 1.0f};
// Half the backboard's depth behind the basket's centre: a ball farther
// back than this is behind the board.
constexpr float kBankBehindBoard = -26.174519f;
constexpr int32_t kBankStickAimWindow = 10923;

}  // namespace

bool Mvs_DecideBankShotFrom(const KZVECTOR4& v, int32_t attack_direction, int32_t kind, int32_t stick_mode,
                            int32_t stick_aim, float bank_rating, float draw) {
    const bool strong_stick = kind == 0 && stick_mode == 2;
    const BANK_ZONE& zone = kind == 1 ? kBankKind1 : kind == 2 ? kBankKind2 : strong_stick ? kBankStrongStick : kBankJumpShot;
    const float depth = v.z * static_cast<float>(attack_direction);
    if (depth < kBankBehindBoard) return false;
    const float distance = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const int32_t angle = std::abs(AI_AngleDifference(AI_HeadingOf(v.x, depth), 0));
    if (distance < zone.min_distance || distance > zone.max_distance) return false;
    if (angle < zone.min_angle || angle > zone.max_angle) return false;
    if (strong_stick) return std::abs(stick_aim) < kBankStickAimWindow;
    // Jump shots and kinds 1 and 2 take their zone's near or far chance;
    // any other kind shares the jump shot's zone but banks by the rating.
    float chance = distance < zone.mid_distance ? zone.near_chance : zone.far_chance;
    if (kind < 0 || kind > 2) chance = RangeMap2_Evaluate(RANGE_MAP2{0.0f, 0.0f, 50.0f, 0.2f, 99.0f, 0.55f}, bank_rating);
    return draw < chance;
}

bool Mvs_DecideBankShot(AI_ACTOR* shooter, AI_BALL* ball, int32_t kind) {
    AI_QBL_ACTOR* qbl = shooter ? shooter->AsQblActor() : nullptr;
    if (!qbl || !ball) return false;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(qbl);
    const KZVECTOR4 v{basket.x - ball->body.position.x, 0.0f, basket.z - ball->body.position.z, 0.0f};
    const MVS_SHOT_RECORD* record = Mvs_GetShotRecord(shooter);
    AI_PLAYER* player = qbl->AsPlayer();
    const float rating = player ? AI_GetPlayerAttribute(player, 85) * 100.0f : 50.0f;
    return Mvs_DecideBankShotFrom(v, AI_GetActorAttackDirection(qbl), kind, record ? record->stick_mode : 1,
                                  record ? record->stick_aim : 0, rating, Shot_RandomUnit());
}

bool Mvs_IsDriveCrowded(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    AI_TEAM* opponents = Shot_GetOpposingTeam(actor);
    if (!qbl || !opponents) return false;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(qbl);
    if (Actor_GetDistanceTo(actor, basket) < kCrowdedDriveMinDistance) return false;
    const uint32_t to_basket = Actor_GetHeadingTo(actor, basket);
    int32_t count = 0;
    for (AI_PLAYER* other = opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; other; other = other->next_teammate) {
        if (Shot_FloorDistanceSquared(other->position, actor->position) >= kCrowdedDriveRadius * kCrowdedDriveRadius)
            continue;
        if (std::abs(AI_AngleDifference(Actor_GetHeadingTo(actor, other->position), to_basket)) < kCrowdedDriveAngle)
            ++count;
    }
    return count > 1;
}
