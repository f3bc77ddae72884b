// Set-play steps as the players run them: following a play path sample by
// sample (skipping samples a team-mate stands on, cutting where the path
// turns), choosing among a step's path alternatives, and the set-up steps
// that get a player open for the ball or wait for a tutorial cue.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_locomotion.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_receive.h"
#include "basketball/ai/bhv_setplay.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_target.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/playstep_format.h"
#include "basketball/ai/setplay_step_services.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kStepLive = 10;
constexpr float kStepReachedSq = 11449.0f;  // 107 cm
constexpr float kStepStopSq = 90000.0f;     // 300 cm
constexpr float kStepOccupied = 100.0f;
constexpr int32_t kStepSharpReading = 6918;
constexpr int32_t kStepSharp = 12288;
constexpr float kStepTurnFacing = 365.76f;
constexpr int32_t kStepSubSteps = 10;
constexpr uint32_t kStepMoveFlags = 0x11b;
constexpr uint32_t kStepCommandCleared = 0x2114;
constexpr int32_t kStepLeavePostRequest = 71;
constexpr int32_t kStepCatchingType = 16;
constexpr float kStepCatchRadius = 150.0f;
constexpr float kStepBallRadius = 243.84f;
constexpr float kStepCrowdDistance = 182.88f;
constexpr float kStepTowardBasket = 304.8f;
constexpr float kStepBasketMargin = 60.96f;
constexpr int32_t kStepPlayMoveMask = 512;
constexpr uint32_t kStepLiveHandlerMark = 1u << 5;
constexpr float kStepReadingRating = 0.399f;

constexpr int32_t kStepMotionModes[4] = {14, 1, 4, 0};
constexpr float kStepSpeeds[4] = {0.41f, 0.91f, 1.0f, 1.0f};
constexpr float kStepRadii[4] = {50.0f, 75.0f, 100.0f, 125.0f};
// Cut moves by a random pick 0..3 and the turning side (left, right).
constexpr int32_t kStepCutMoves[4][2] = {{19, 19}, {20, 20}, {21, 22}, {18, 18}};
constexpr int32_t kStepSharpCutMove = 23;

float StepFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(b.x - a.x, b.z - a.z); }

uint32_t StepHeading(float x, float z) { return Defense_HeadingOf(x, z); }

void StepSample(const PLAY_PATH_FOLLOWER* path, KZVECTOR4* point, KZVECTOR4* tangent) {
    PlayPath_Evaluate(point, tangent, path, path->Segment, 0.1f * static_cast<float>(path->Sample));
}

uint32_t StepPointWord(const PLAY_PATH_FOLLOWER* path, int32_t index) {
    if (path->PointCount <= 0) return 0;
    return path->Points[std::clamp(index, 0, path->PointCount - 1)];
}

bool StepAtEnd(const PLAY_PATH_FOLLOWER* path) {
    return path->Segment >= path->PointCount - 1 && path->Sample > kStepSubSteps - 1;
}

bool StepCourtActorNear(const AI_QBL_ACTOR* self, const KZVECTOR4& point) {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        for (AI_PLAYER* player = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; player;
             player = player->next_teammate)
            if (player != self && StepFloorDistance(player->position, point) < kStepOccupied) return true;
    }
    return false;
}

// A cut where the player turns the way the path turns.
void StepStartCut(AI_QBL_ACTOR* actor, int32_t cut_kind, const KZVECTOR4& previous_tangent, const KZVECTOR4& sample) {
    if (cut_kind == 0) return;
    const float to_x = sample.x - actor->position.x, to_z = sample.z - actor->position.z;
    const float path_turn = previous_tangent.x * to_z - previous_tangent.z * to_x;
    const int32_t player_turn = AI_AngleDifference(StepHeading(to_x, to_z), Mvs_GetActorDirection(actor));
    if ((path_turn > 0.0f) != (player_turn > 0) || player_turn == 0) return;
    const int32_t side = player_turn > 0 ? 1 : 0;
    const int32_t strength = player_turn > 0 ? 5 : 3;
    if (std::abs(cut_kind) == 2) {
        Mvs_StartCutMove(actor, kStepSharpCutMove, strength);
        return;
    }
    const uint32_t pick = static_cast<uint32_t>(KZRandom_Next(KZRandom_GetGlobal()) % 4u);
    Mvs_StartCutMove(actor, kStepCutMoves[pick][side], strength);
}

bool StepIsLiveHandler(AI_QBL_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    return AI_GetActorBall(actor) && motion && (motion->qbl_flags & kStepLiveHandlerMark) &&
           GameType_GetGameState() == kStepLive;
}

}  // namespace

void Play_InitRouteFollower(PLAY_PATH_FOLLOWER* out, const PLAY_ROUTE& route, const AI_QBL_ACTOR* actor) {
    *out = PLAY_PATH_FOLLOWER{};
    out->Points = route.points;
    out->PointCount = route.points ? route.point_count : 0;
    out->ScaleX = route.mirror_x;
    out->ScaleZ = route.mirror_z;
    out->StartX = static_cast<int32_t>(actor->position.x * route.mirror_x);
    out->StartZ = static_cast<int32_t>(actor->position.z * route.mirror_z);
}

int32_t Bhv_TestPathSample(AI_QBL_ACTOR* actor, const KZVECTOR4& sample, const KZVECTOR4& tangent) {
    const float dx = sample.x - actor->position.x, dz = sample.z - actor->position.z;
    const float squared = dx * dx + dz * dz;
    if (squared < kStepReachedSq) return PLAY_SAMPLE_REACHED;
    const int32_t limit = AiTeam_GetPlayStyle(actor->team) == 2 ? kStepSharpReading : kStepSharp;
    if (std::abs(AI_AngleDifference(StepHeading(dx, dz), StepHeading(tangent.x, tangent.z))) > limit)
        return PLAY_SAMPLE_TOO_SHARP;
    if (squared >= kStepStopSq) return PLAY_SAMPLE_STOP;
    return StepCourtActorNear(actor, sample) ? PLAY_SAMPLE_OCCUPIED : PLAY_SAMPLE_STOP;
}

int32_t Bhv_FollowPlayPath(AI_QBL_ACTOR* actor, PLAY_PATH_FOLLOWER* path, int32_t fast) {
    CON_COMMAND* command = actor->controller ? &actor->controller->input : nullptr;
    if (command && !Bhv_IsUserDriven(actor)) {
        command->inputFlags &= ~kStepMoveFlags;
        command->stickSpeed = 0.0f;
    }
    if (StepIsLiveHandler(actor)) {
        AI_EndTeamPlayForAction(actor);
        return 1;
    }
    KZVECTOR4 sample, tangent;
    StepSample(path, &sample, &tangent);
    if (path->Segment == 0 && path->Sample == 0 && command) {
        KZVECTOR4 end;
        PlayPath_DecodePoint(&end, StepPointWord(path, path->PointCount - 1), path->ScaleX, path->ScaleZ);
        if (StepFloorDistance(actor->position, end) > kStepTurnFacing)
            command->stickDirection = StepHeading(sample.x - actor->position.x, sample.z - actor->position.z);
    }
    const int32_t last = std::max(path->PointCount - 1, 0);
    int32_t cut_kind = 0;
    KZVECTOR4 previous_tangent = tangent;
    while (path->Segment < last || path->Sample < kStepSubSteps) {
        const int32_t verdict = Bhv_TestPathSample(actor, sample, tangent);
        if (verdict == PLAY_SAMPLE_STOP) break;
        if (verdict != PLAY_SAMPLE_OCCUPIED && path->Sample == 0)
            cut_kind = PlayWord_GetSigned(StepPointWord(path, path->Segment - 1), PLAY_POINT_CUT);
        ++path->Sample;
        if (path->Sample > kStepSubSteps - 1 && path->Segment < last) {
            ++path->Segment;
            path->Sample = 0;
        }
        previous_tangent = tangent;
        StepSample(path, &sample, &tangent);
    }
    StepStartCut(actor, cut_kind, previous_tangent, sample);

    const uint32_t word = StepPointWord(path, path->Segment);
    const int32_t speed_index = static_cast<int32_t>(PlayWord_Get(word, PLAY_POINT_SPEED));
    Mvs_SetMotionMode(actor, kStepMotionModes[PlayWord_Get(word, PLAY_POINT_MOTION)], 0);
    const float speed = kStepSpeeds[speed_index];
    if (StepAtEnd(path)) {
        float radius = kStepRadii[speed_index];
        if (Mvs_GetActorStateType(actor) == kStepCatchingType) radius = kStepCatchRadius;
        if (AI_GetActorBall(actor)) radius = kStepBallRadius;
        if (Bhv_FloorDistanceTo(actor, sample) <= radius) {
            if (command) {
                command->request = 0;
                command->stickSpeed = 0.0f;
            }
            return 1;
        }
    }
    BHV_MOVE_REQUEST request;
    const int32_t kind = fast ? 7 : (Bhv_IsFastLaneSample(sample) ? 2 : 1);
    Bhv_SteerTowardPoint(&request, actor, sample, speed, kind, BHV_AVOID_EVERYONE);
    if (command) {
        command->stickSpeed = request.speed;
        command->stickDirection = static_cast<uint32_t>(request.heading) & 0xFFFFu;
        command->inputFlags &= ~kStepCommandCleared;
        if (request.sprint_wanted || (speed_index == 3 && speed >= 1.0f)) command->inputFlags |= CON_COMMAND_SPRINT;
        if (command->request == 0) command->request = kStepLeavePostRequest;
    }
    return 0;
}

int32_t Bhv_ChoosePlayPath(AI_QBL_ACTOR* actor, const PLAY_ROUTE* alternatives, int32_t count) {
    AI_PLAYER* player = actor->AsPlayer();
    if (AiTeam_GetPlayStyle(actor->team) == 2 && player) {
        const float reading = std::max(AI_GetPlayerAttribute(player, 79), AI_GetPlayerAttribute(player, 76));
        for (int32_t i = 0; i < count; ++i) {
            KZVECTOR4 first{0, 0, 0, 1};
            if (alternatives[i].points && alternatives[i].point_count > 0)
                PlayPath_DecodePoint(&first, alternatives[i].points[0], alternatives[i].mirror_x,
                                     alternatives[i].mirror_z);
            const bool clear = !StepCourtActorNear(actor, first);
            if (clear == (reading <= kStepReadingRating)) return i;
        }
        return 0;
    }
    int32_t choice = 0, allowed = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!PlayRun_IsPathAllowed(actor, i)) continue;
        ++allowed;
        const float draw = KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal()));
        if (draw * static_cast<float>(allowed) < 1.0f) choice = i;
    }
    return choice;
}

int32_t BHV_PLAYMOVE::Update(AI_QBL_ACTOR* actor) {
    if (chosen_route < 0) {
        chosen_route = std::max(Bhv_ChoosePlayPath(actor, routes, route_count), 0);
        Play_GetRouteEndPoint(&target, routes[chosen_route]);
        PlayRun_RecordPathChoice(actor, chosen_route);
    }
    if (!path_ready && route_count > 0) {
        Play_InitRouteFollower(&path, routes[chosen_route], actor);
        path_ready = 1;
    }
    if (Bhv_RunOffenseDecision(actor, kStepPlayMoveMask) == 2) return 2;
    const int32_t result = path_ready ? Bhv_FollowPlayPath(actor, &path, 0) : 1;
    if (option_a && actor->controller)
        actor->controller->input.stickDirection = StepHeading(target.x - actor->position.x, target.z - actor->position.z);
    if (option_b && Play_IsEndConditionMet(actor)) {
        AI_EndTeamPlayForAction(actor);
        return BHV_RESULT_FINISHED;
    }
    return result;
}

int32_t BHV_SETUPPLAYRECEIVEBALL::Update(AI_QBL_ACTOR* actor) {
    AI_PLAYER* holder = AI_GetGameBallHoldingPlayer();
    if (AI_GetActorBall(actor) || !PlayRun_WantsPlayer(actor) || !holder) return BHV_RESULT_FINISHED;
    Bhv_MoveToReceivePass(actor, holder, &receive);
    return 0;
}

int32_t BHV_VISUALCUE::Update(AI_QBL_ACTOR* actor) {
    if (AI_GetActorBall(actor)) return BHV_RESULT_FINISHED;
    uint32_t identifier = 0;
    int32_t active = 0;
    if (!Tutorial_GetCueState(&identifier, &active)) return BHV_RESULT_FINISHED;
    if ((cue_word & 1u) != static_cast<uint32_t>(active != 0)) return BHV_RESULT_FINISHED;
    if ((cue_word & 2u) && (cue_word >> 2) != identifier) return BHV_RESULT_FINISHED;
    if (Bhv_RunOffenseDecision(actor, 0) == 2) return 2;
    if (!Bhv_IsUserDriven(actor) && actor->controller) {
        actor->controller->input.inputFlags &= ~kStepMoveFlags;
        actor->controller->input.stickSpeed = 0.0f;
    }
    return 0;
}

bool AI_IsCrowdedByOpponents(AI_QBL_ACTOR* actor) {
    int32_t near = 0;
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (!team || team == actor->team) continue;
        for (AI_PLAYER* player = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; player; player = player->next_teammate)
            if (StepFloorDistance(player->position, actor->position) <= kStepCrowdDistance) ++near;
    }
    return near >= 2;
}

bool AI_GetSpotTowardBasket(AI_QBL_ACTOR* actor, KZVECTOR4* spot) {
    const float attack = AiTeam_GetAttackDirection(actor->team) < 0 ? -1.0f : 1.0f;
    const KZVECTOR4 basket{0.0f, 0.0f, attack * CourtGeometry_Get()->BasketZ, 1.0f};
    const float distance = StepFloorDistance(actor->position, basket);
    const float step = std::min(distance - kStepBasketMargin, kStepTowardBasket);
    if (step < kStepBasketMargin) return false;
    *spot = KZVECTOR4{actor->position.x + (basket.x - actor->position.x) / distance * step, 0.0f,
                      actor->position.z + (basket.z - actor->position.z) / distance * step, 1.0f};
    return true;
}
