#include "basketball/ai/ai_court_placement.h"

#include <cmath>
#include <initializer_list>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_actor_data.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_freethrow.h"
#include "basketball/ai/bhv_jumpball.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_referee_position.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_placement_services.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/free_throw_services.h"
#include "basketball/ai/gameflow_restart_services.h"
#include "basketball/ai/inbound_flow_services.h"
#include "basketball/ai/inbound_setup.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_jumpball.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/officiating_services.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/sideline_staging.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "qbl/roster/bodymeasures.h"

namespace {

constexpr int32_t kPlacementStateInbound = 8;
constexpr int32_t kPlacementStateLive = 10;
constexpr float kPlacementOfficialStandOff = 365.76f;
constexpr float kPlacementDefenderMargin = -91.44f;
constexpr float kPlacementIdleJumperWait = 4.0f;
constexpr uint32_t kPlacementStackHistory = 0x20;

struct PlacementModule {
    int32_t officials_mode = 2;
    int32_t backcourt_defender = 0;
    int32_t toss_count = 0;
    int32_t retoss_requested = 0;
    int32_t scheme_placement = 0;
};
PlacementModule g_placement;

// ---- the set-up table ----

// Both teams' sideline line-up along +x (modes 0-3, 5-7, 9-11, 13).
const AI_SETUP_SPOT kSetupLineAway[5] = {{792.48f, 609.6f, 0x4000, 1, 0},
                                         {792.48f, 762.0f, 0x4000, 1, 0},
                                         {792.48f, 914.4f, 0x4000, 1, 0},
                                         {792.48f, 1066.8f, 0x4000, 1, 0},
                                         {792.48f, 1219.2f, 0x4000, 1, 0}};
const AI_SETUP_SPOT kSetupLineHome[5] = {{792.48f, -609.6f, 0x4000, 1, 0},
                                         {792.48f, -762.0f, 0x4000, 1, 0},
                                         {792.48f, -914.4f, 0x4000, 1, 0},
                                         {792.48f, -1066.8f, 0x4000, 1, 0},
                                         {792.48f, -1219.2f, 0x4000, 1, 0}};
// Practice (mode 4): the away team along +x, the home team along -x with
// the ball for its first player.
const AI_SETUP_SPOT kSetupPracticeAway[5] = {{822.96f, -609.6f, 0xC000, 3, 0},
                                             {822.96f, -304.8f, 0xC000, 3, 0},
                                             {822.96f, 0.0f, 0xC000, 3, 0},
                                             {822.96f, 304.8f, 0xC000, 3, 0},
                                             {822.96f, 609.6f, 0xC000, 3, 0}};
const AI_SETUP_SPOT kSetupPracticeHome[5] = {{-822.96f, -609.6f, 0x4000, 2, 1},
                                             {-822.96f, -304.8f, 0x4000, 1, 0},
                                             {-822.96f, 0.0f, 0x4000, 1, 0},
                                             {-822.96f, 304.8f, 0x4000, 1, 0},
                                             {-822.96f, 609.6f, 0x4000, 1, 0}};
// Mode 8: both teams share six spots.
const AI_SETUP_SPOT kSetupSharedSix[6] = {{792.48f, 609.6f, 0x4000, 1, 0},  {792.48f, 762.0f, 0x4000, 1, 0},
                                          {792.48f, 914.4f, 0x4000, 1, 0},  {792.48f, 1066.8f, 0x4000, 1, 0},
                                          {792.48f, 1219.2f, 0x4000, 1, 0}, {792.48f, 1371.6f, 0x4000, 1, 0}};
// Mode 12: the park line-ups along -x.
const AI_SETUP_SPOT kSetupParkAway[5] = {{-762.0f, -304.8f, 0x4000, 1, 0},
                                         {-762.0f, -426.72f, 0x4000, 1, 0},
                                         {-762.0f, -548.64f, 0x4000, 1, 0},
                                         {-762.0f, -670.56f, 0x4000, 1, 0},
                                         {-762.0f, -792.48f, 0x4000, 1, 0}};
const AI_SETUP_SPOT kSetupParkHome[5] = {{-762.0f, 304.8f, 0x4000, 1, 0},
                                         {-762.0f, 426.72f, 0x4000, 1, 0},
                                         {-762.0f, 548.64f, 0x4000, 1, 0},
                                         {-762.0f, 670.56f, 0x4000, 1, 0},
                                         {-762.0f, 792.48f, 0x4000, 1, 0}};
const AI_SETUP_SPOT kSetupOfficials[3] = {
    {-459.8f, -826.6f, 0, 0, 0}, {-729.8f, -713.6f, 0x4000, 0, 0}, {-504.8f, -933.6f, 0xC000, 0, 1}};
const AI_SETUP_SPOT kSetupOfficialsMirrored[3] = {
    {459.8f, -826.6f, 0, 0, 0}, {-729.8f, -713.6f, 0x4000, 0, 0}, {-504.8f, -933.6f, 0xC000, 0, 1}};

const AI_SETUP_ROW kSetupLine{kSetupLineAway, 5, kSetupLineHome, 5, kSetupOfficials, 3, 1, 1, 0};
const AI_SETUP_ROW kSetupRows[AI_SETUP_MODE_COUNT] = {
    kSetupLine,
    kSetupLine,
    kSetupLine,
    kSetupLine,
    {kSetupPracticeAway, 5, kSetupPracticeHome, 5, kSetupOfficials, 3, 1, 0, 0},
    {kSetupLineAway, 5, kSetupLineHome, 5, kSetupOfficials, 3, 1, 0, 0},
    {kSetupLineAway, 5, kSetupLineHome, 5, kSetupOfficials, 3, 0, 0, 0},
    {kSetupLineAway, 5, kSetupLineHome, 5, kSetupOfficials, 3, 0, 0, 0},
    {kSetupSharedSix, 6, kSetupSharedSix, 6, kSetupOfficials, 3, 0, 0, 0},
    kSetupLine,
    kSetupLine,
    kSetupLine,
    {kSetupParkAway, 5, kSetupParkHome, 5, kSetupOfficials, 3, 0, 0, 0},
    {kSetupLineAway, 5, kSetupLineHome, 5, kSetupOfficialsMirrored, 3, 1, 1, 0},
};

float PlacementSign(float value) { return value < 0.0f ? -1.0f : 1.0f; }

int32_t PlacementHeadingOf(float x, float z) { return static_cast<int32_t>(AI_HeadingOf(x, z) & 0xffffu); }

void PlacementTurn(AI_QBL_ACTOR* actor, int32_t heading) {
    Mvs_SetActorDirection(actor, static_cast<uint32_t>(heading) & 0xffffu);
}

template <class VISIT>
void PlacementForEachOfficial(VISIT visit) {
    AI_QBL_ACTOR* official = AI_GetOfficialGroups()[0].next->actor;
    while (official) {
        AI_QBL_ACTOR* next = AI_NextInGroup(official);
        visit(official);
        official = next;
    }
}

AI_QBL_ACTOR* PlacementOfficialNumbered(int32_t number) {
    AI_QBL_ACTOR* found = nullptr;
    PlacementForEachOfficial([&](AI_QBL_ACTOR* official) {
        if (!found && Ref_GetPositionIndex(official) == number) found = official;
    });
    return found;
}

template <class VISIT>
void PlacementForEachCourtPlayer(VISIT visit) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->kind == AI_KIND_COURT_PLAYER) visit(actor);
}

// A team's court players in team-list order.
template <class VISIT>
void PlacementForEachTeamPlayer(AI_TEAM* team, VISIT visit) {
    for (AI_PLAYER* player = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; player;
         player = player->next_teammate)
        visit(player);
}

int32_t PlacementTeamSize(AI_TEAM* team) {
    int32_t count = 0;
    PlacementForEachTeamPlayer(team, [&](AI_PLAYER*) { ++count; });
    return count;
}

// Lets go of the game ball wherever it is: dead, with its current motion.
void PlacementReleaseBallDead() {
    AI_BALL* ball = AI_GetGameBall();
    if (ball && ball->holder) ball->SetStateWithMotion(AIBALL_STATE_DEAD_BALL);
}

void PlacementStopController(AI_QBL_ACTOR* actor) {
    if (!actor->controller) return;
    actor->controller->input.stickSpeed = 0.0f;
    actor->controller->input.inputFlags = 0;
}

// Places the defending team around its men, facing the inbound spot.
void PlacementPlaceDefenders(AI_TEAM* defense, const KZVECTOR4& spot, float d) {
    g_placement.backcourt_defender = 0;
    if (!defense) return;
    AiTeam_UpdateDefensiveScheme(defense);
    AI_SetSchemePlacementFlag(1);
    PlacementForEachTeamPlayer(defense, [&](AI_PLAYER* defender) {
        AI_ACTOR* man = AI_GetMatchupOpponent(defender);
        KZVECTOR4 place = defender->position;
        if (!AiTeam_GetSchemeDefenderSpot(defense, defender, man, &place))
            Court_ClampPointToBounds(&place, kPlacementDefenderMargin);
        if (BHV_ACTOR_DATA* stack = Bhv_GetStack(defender)) stack->stack_flags &= ~kPlacementStackHistory;
        AI_ResetActorForWarp(defender);
        AI_WarpActorTo(defender, place.x, place.z);
        PlacementTurn(defender, PlacementHeadingOf(spot.x - defender->position.x, spot.z - defender->position.z));
        if (BHV_ACTOR_DATA* stack = Bhv_GetStack(defender)) {
            stack->saved_command.stickSpeed = 0.0f;
            stack->saved_command.stickDirection = Mvs_GetActorDirection(defender) & 0xffffu;
        }
        if (place.z * d < 0.0f) g_placement.backcourt_defender = 1;
    });
}

// From beyond the end line behind the offence, with nobody back on
// defence, the second receiver waits just past mid-court.
void PlacementArrangeBackcourtInbound(const KZVECTOR4& spot, float d, int32_t flag) {
    INBOUND_RECORD* record = Inbound_GetRecord();
    const float l = CourtGeometry_Get()->HalfLength;
    if (spot.z * d >= -l || g_placement.backcourt_defender || flag || !record->participants[2]) return;
    if (record->spots[1].x * spot.x < 0.0f) {
        const KZVECTOR4 first = record->spots[1];
        record->spots[1] = record->spots[2];
        record->spots[2] = first;
        if (AI_PLAYER* receiver = record->participants[1])
            AI_WarpActorTo(receiver, record->spots[1].x, record->spots[1].z);
    }
    record->spots[2].z = 152.4f * d;
    AI_WarpActorTo(record->participants[2], record->spots[2].x, 152.4f * d);
}

void PlacementHandBallToOfficial(AI_QBL_ACTOR* official, const KZVECTOR4& spot, int32_t facing) {
    const KZVECTOR4 stand = AI_GetInboundOfficialSpot(spot);
    AI_WarpActorTo(official, stand.x, stand.z);
    PlacementTurn(official, facing);
    if (official->controller) {
        official->controller->input.stickSpeed = 0.0f;
        official->controller->input.stickDirection = static_cast<uint32_t>(facing) & 0xffffu;
    }
    PlacementReleaseBallDead();
    if (AI_BALL* ball = AI_GetGameBall()) ball->AttachToOfficial(official);
    if (official->motion_data) official->motion_data->flags &= ~1u;
    Bhv_PopBehaviour(official);
    Bhv_PushRefereeObserveGame(official, 0);
    Ref_PushOfficiateInbound(official);
}

}  // namespace

const AI_SETUP_ROW& AI_GetSetupRow(int32_t mode) {
    return kSetupRows[mode >= 0 && mode < AI_SETUP_MODE_COUNT ? mode : 0];
}

int32_t AI_GetInboundFacing(const KZVECTOR4& spot) {
    if (std::fabs(spot.z) > CourtGeometry_Get()->HalfLength) return PlacementHeadingOf(0.0f, -spot.z);
    return PlacementHeadingOf(-spot.x, 0.0f);
}

KZVECTOR4 AI_GetInboundOfficialSpot(const KZVECTOR4& spot) {
    KZVECTOR4 stand{spot.x, 0.0f, spot.z, 1.0f};
    if (std::fabs(spot.x) > CourtGeometry_Get()->HalfWidth) {
        stand.z -= PlacementSign(spot.z) * kPlacementOfficialStandOff;
    } else {
        stand.x -= PlacementSign(spot.x) * kPlacementOfficialStandOff;
    }
    return stand;
}

void AI_PlaceForInboundRestart(int32_t flag) {
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    const KZVECTOR4 spot = flow ? flow->restart_spot : KZVECTOR4{0, 0, 0, 1};
    const int32_t facing = AI_GetInboundFacing(spot);
    const float d = AI_GetOffenseDirection() < 0 ? -1.0f : 1.0f;
    for (int32_t slot = 0; slot < 5; ++slot) Inbound_PlaceParticipant(slot, flag != 0);
    PlacementPlaceDefenders(flow ? flow->defense : nullptr, spot, d);
    PlacementArrangeBackcourtInbound(spot, d, flag);
    AI_SetSchemePlacementFlag(0);
    Bench_ResetBenchAndCoaches();
    g_placement.officials_mode = 2;
    PlacementForEachOfficial([](AI_QBL_ACTOR* official) {
        Bhv_PopBehaviour(official);
        Bhv_PushRefereeObserveGame(official, 1);
    });
    INBOUND_RECORD* record = Inbound_GetRecord();
    if (AI_QBL_ACTOR* official = GameFlow_GetAdministeringOfficial()) {
        PlacementHandBallToOfficial(official, spot, facing);
    } else {
        PlacementReleaseBallDead();
        AI_BALL* ball = AI_GetGameBall();
        AI_PLAYER* starter = record->participants[INBOUND_INBOUNDER];
        if (ball && starter && GameType_GetGameState() != kPlacementStateLive) ball->AttachToPlayer(starter);
    }
    AI_PlaceSidelineActors();
}

void AI_RefreshInboundPlacement() {
    if (GameType_GetGameState() == kPlacementStateInbound && Inbound_GetRecord()->valid) AI_PlaceForInboundRestart(0);
}

namespace {

// The balls in list order: the game ball first, then the others.
struct PlacementBallQueue {
    int32_t next_index = 0;
    AI_BALL* Take() {
        AI_BALL* game_ball = AI_GetGameBall();
        while (next_index <= AI_GetBallCount()) {
            const int32_t index = next_index++;
            if (index == 0) {
                if (game_ball) return game_ball;
                continue;
            }
            AI_BALL* ball = AI_GetBall(index - 1);
            if (ball && ball != game_ball) return ball;
        }
        return nullptr;
    }
};

// Places a team on the row's spots in team-list order, handing out balls.
void PlacementPlaceTeam(AI_TEAM* team, const AI_SETUP_SPOT* spots, int32_t count, PlacementBallQueue* balls) {
    int32_t index = 0;
    PlacementForEachTeamPlayer(team, [&](AI_PLAYER* player) {
        if (index >= count) return;
        const AI_SETUP_SPOT& spot = spots[index++];
        AI_WarpActorTo(player, spot.x, spot.z);
        PlacementTurn(player, spot.heading);
        if (spot.give_ball) {
            if (AI_BALL* ball = balls->Take()) ball->AttachToPlayer(player);
        }
        if (player->controller) {
            player->controller->controlMode = spot.controller_mode;
            player->controller->input.request = 0;
        }
    });
}

}  // namespace

void AI_PlaceActorsForSetup() {
    const int32_t mode = GameSetup_GetMode();
    const AI_SETUP_ROW& row = AI_GetSetupRow(mode);
    PlacementBallQueue balls;
    PlacementPlaceTeam(AI_GetTeam(0), row.home_spots, row.home_count, &balls);
    PlacementPlaceTeam(AI_GetTeam(1), row.away_spots, row.away_count, &balls);
    if (row.assistant_coaches) AI_PlaceCoachesOnSpots();
    if (row.ambient) AI_PlaceSidelineActors();
    int32_t index = 0;
    const bool keeps_ball = mode == 5 || mode == 6 || mode == 12;
    PlacementForEachOfficial([&](AI_QBL_ACTOR* official) {
        if (index >= row.official_count) return;
        const AI_SETUP_SPOT& spot = row.official_spots[index++];
        AI_ResetActorForWarp(official);
        AI_WarpActorTo(official, spot.x, spot.z);
        PlacementTurn(official, spot.heading);
        if (spot.give_ball && !keeps_ball) {
            if (AI_BALL* ball = balls.Take()) ball->AttachToOfficial(official);
        }
        if (official->controller) {
            official->controller->controlMode = spot.controller_mode;
            official->controller->input.request = 0;
        }
    });
    AI_RackFreeBalls();
    // The users keep the players they drive: their slots are handed out
    // again only where the user-slot records say so, which is not done here.
    if (mode != 4) return;
    // Practice: the users line up in rows of five facing the attacked basket.
    static const float kRowX[5] = {0.0f, -274.32f, 274.32f, -548.64f, 548.64f};
    const float basket_z = (AI_GetOffenseDirection() < 0 ? -1.0f : 1.0f) * CourtGeometry_Get()->BasketZ;
    int32_t placed = 0;
    PlacementForEachCourtPlayer([&](AI_QBL_ACTOR* player) {
        if (!player->controller || player->controller->slot < 0) return;
        const float x = kRowX[placed % 5];
        const float z = 274.32f * static_cast<float>(placed / 5);
        ++placed;
        AI_WarpActorTo(player, x, z);
        PlacementTurn(player, PlacementHeadingOf(-x, basket_z - z));
    });
}

// ---- jump ball ----

void JumpBall_ChooseJumpers(AI_QBL_ACTOR** home, AI_QBL_ACTOR** away) {
    AI_TEAM* teams[2] = {AI_GetTeam(0), AI_GetTeam(1)};
    AI_QBL_ACTOR** out[2] = {home, away};
    const bool full_teams = PlacementTeamSize(teams[0]) == 5 && PlacementTeamSize(teams[1]) == 5;
    for (int32_t side = 0; side < 2; ++side) {
        *out[side] = nullptr;
        if (full_teams) {
            PlacementForEachTeamPlayer(teams[side], [&](AI_PLAYER* player) {
                if (!*out[side] && player->position_slot == 5) *out[side] = player;
            });
            if (*out[side]) continue;
        }
        float tallest = 0.0f;
        PlacementForEachTeamPlayer(teams[side], [&](AI_PLAYER* player) {
            if (!*out[side] || player->body_scales[5] > tallest) {
                *out[side] = player;
                tallest = player->body_scales[5];
            }
        });
    }
}

int32_t JumpBall_GetTossCount() { return g_placement.toss_count; }
void JumpBall_ResetTossCount() { g_placement.toss_count = 0; }
void JumpBall_RequestRetoss() { g_placement.retoss_requested = 1; }

int32_t Officials_GetMode() { return g_placement.officials_mode; }

void Officials_SetMode(int32_t mode) {
    g_placement.officials_mode = mode;
    PlacementForEachOfficial([mode](AI_QBL_ACTOR* official) {
        Bhv_PopBehaviour(official);
        Bhv_PushRefereeObserveGame(official, 0);
        if (mode == 3 && Ref_GetPositionIndex(official) == 1) Ref_PushTossJumpBall(official);
    });
}

int32_t AI_IsBackcourtDefenderMarked() { return g_placement.backcourt_defender; }

namespace {

// Sets the tip-off up: jumpers to their tip, the others to watch, official 1
// with the ball.
void PlacementSetUpToss(AI_QBL_ACTOR* home, AI_QBL_ACTOR* away) {
    g_placement.retoss_requested = 0;
    ++g_placement.toss_count;
    PlacementForEachCourtPlayer([](AI_QBL_ACTOR* player) {
        if (g_placement.toss_count > 1 && Mvs_IsInJumpBall(player)) Mvs_LeaveJumpBallInState10(player);
        if (player->motion_data) player->motion_data->flags &= ~0x2000u;
        Bhv_PopTopBehaviour(player);
    });
    JumpBall_SetJumpers(home, away);
    PlacementForEachCourtPlayer([&](AI_QBL_ACTOR* player) {
        if (player == home || player == away)
            JumpBall_StartJumper(player);
        else
            JumpBall_StartWatcher(player);
    });
    CoachSatisfaction_ForEachActor(0);
    CoachSatisfaction_ForEachActor(1);
    PlacementForEachCourtPlayer([](AI_QBL_ACTOR* player) {
        if (!player->controller) return;
        player->controller->aiOverride |= 0x1u;
        PlacementStopController(player);
    });
    AI_QBL_ACTOR* official = PlacementOfficialNumbered(1);
    AI_BALL* ball = AI_GetGameBall();
    if (official && ball) {
        if (ball->holder && ball->holder != official) ball->SetStateWithMotion(AIBALL_STATE_LOOSE);
        ball->AttachToOfficial(official);
    }
    Officials_SetMode(3);
    for (int32_t side = 0; side < 2; ++side) TeamAi_RestartCurrentMode(AI_GetTeam(side));
    Bench_ResetBenchAndCoaches();
    if (GameClock_GetPeriod() > 4) AI_PlaceSidelineActors();
}

}  // namespace

void GameFlow_UpdateJumpBall() {
    AI_QBL_ACTOR* official = PlacementOfficialNumbered(1);
    if (!official) {
        // Without the official who tosses, an inbound replaces the jump ball.
        GameFlow_ReplaceJumpBallWithInbound();
        GameType_SetGameState(kPlacementStateInbound);
        return;
    }
    AI_QBL_ACTOR* home = JumpBall_GetJumper(0);
    AI_QBL_ACTOR* away = JumpBall_GetJumper(1);
    if (!home || !away) JumpBall_ChooseJumpers(&home, &away);
    AI_BALL* ball = AI_GetGameBall();
    if (ball && ball->holder && ball->holder != official) ball->SetStateWithMotion(AIBALL_STATE_DEAD_BALL);
    const int32_t state = ball ? ball->state : AIBALL_STATE_AT_REST;
    if (g_placement.retoss_requested || state == AIBALL_STATE_AT_REST || state == AIBALL_STATE_ROLLING ||
        state == AIBALL_STATE_DEAD_BALL)
        PlacementSetUpToss(home, away);
    if (ball && ball->state == AIBALL_STATE_HELD) {
        if (!Bhv_FindActorBehaviour(official, Bhv_IsTossJumpBall)) {
            if (!AI_GetActorBall(official)) ball->AttachToOfficial(official);
            Officials_SetMode(3);
        }
        // An official who has held the ball a while wakes an idle jumper.
        if (Bhv_GetGameTime() - ball->attach_time > kPlacementIdleJumperWait) {
            for (AI_QBL_ACTOR* jumper : {home, away})
                if (jumper && Bhv_GetStack(jumper) && Bhv_GetStack(jumper)->depth == 0) JumpBall_StartJumper(jumper);
        }
    }
    TeamAi_RefreshPlayCalls();
}

void AI_SetSchemePlacementFlag(int32_t on) { g_placement.scheme_placement = on; }
int32_t AI_GetSchemePlacementFlag() { return g_placement.scheme_placement; }

void Bench_ResetBenchAndCoaches() {
    Bench_ResetBenchPlayers();
    Bench_ResetBenchReactions();
}

// ---- free-throw practice ----

namespace {

constexpr int32_t kPlacementStateFreeThrows = 14;

float PlacementHeightOf(AI_QBL_ACTOR* actor) {
    AI_PLAYER* player = actor->AsPlayer();
    if (player && player->roster_record) return Player_GetHeight(player->roster_record);
    return actor->body_scales[5];
}

AI_QBL_ACTOR* PlacementFirstCourtPlayer(bool (*accept)(AI_QBL_ACTOR*, int32_t), int32_t slot) {
    AI_QBL_ACTOR* found = nullptr;
    PlacementForEachCourtPlayer([&](AI_QBL_ACTOR* player) {
        if (!found && accept(player, slot)) found = player;
    });
    return found;
}

}  // namespace

void Practice_BeginFreeThrowPractice(int32_t slot) {
    GameType_SetGameState(kPlacementStateFreeThrows);
    Practice_ChooseFreeThrowPair(slot);
    Highlight_SuspendCapture(0);
    AI_BALL* ball = AI_GetGameBall();
    AI_QBL_ACTOR* holder = ball && ball->holder ? ball->holder->AsQblActor() : nullptr;
    if (holder && holder->AsPlayer()) AI_ClearTrackingRecord(holder);
}

void Practice_ChooseFreeThrowPair(int32_t slot) {
    AI_QBL_ACTOR* shooter = PlacementFirstCourtPlayer(
        [](AI_QBL_ACTOR* player, int32_t wanted) { return player->controller && player->controller->slot == wanted; },
        slot);
    if (!shooter)
        shooter = PlacementFirstCourtPlayer(
            [](AI_QBL_ACTOR* player, int32_t) { return player->controller && player->controller->slot >= 0; }, 0);
    if (!shooter) shooter = PlacementFirstCourtPlayer([](AI_QBL_ACTOR*, int32_t) { return true; }, 0);
    if (!shooter) return;
    AI_QBL_ACTOR* partner = nullptr;
    if (Situation_IsRunning()) {
        // A training situation keeps only the pair on the court.
        AI_QBL_ACTOR* others[16] = {};
        int32_t count = 0;
        PlacementForEachCourtPlayer([&](AI_QBL_ACTOR* player) {
            if (player == shooter) return;
            if (!partner) {
                partner = player;
            } else if (count < 16) {
                others[count++] = player;
            }
        });
        for (int32_t i = 0; i < count; ++i) AI_DeactivateActor(others[i]);
    } else {
        float tallest = 0.0f;
        PlacementForEachCourtPlayer([&](AI_QBL_ACTOR* player) {
            if (player == shooter || player->team != shooter->team) return;
            const float height = PlacementHeightOf(player);
            if (!partner || height > tallest) {
                partner = player;
                tallest = height;
            }
        });
    }
    Practice_SetUpFreeThrowPair(shooter, partner);
}

void Practice_SetUpFreeThrowPair(AI_QBL_ACTOR* shooter, AI_QBL_ACTOR* partner) {
    if (!shooter) return;
    PlacementForEachCourtPlayer([](AI_QBL_ACTOR* player) {
        if (!player->controller) return;
        player->controller->aiOverride |= 0x8u;
        PlacementStopController(player);
    });
    Bhv_PopBehaviour(shooter);
    const KZVECTOR4 spot = FreeThrow_GetShooterSpot(shooter);
    AI_WarpActorTo(shooter, spot.x, spot.z);
    Bhv_PushFreeThrowShooter(shooter);
    FreeThrowTrip_Begin(shooter, 2);
    if (FREE_THROW_TRIP* trip = FreeThrowTrip_Get()) trip->kind = 1;
    if (GAME_FLOW_STATE* flow = GameFlow_GetState(); flow && shooter->team) {
        flow->offense = shooter->team;
        flow->defense = shooter->team->opponent;
    }
    if (partner && !Bhv_FindActorBehaviour(partner, Bhv_IsFTPracticeGopher)) {
        Bhv_PopBehaviour(partner);
        FreeThrow_PushPracticeGopher(partner);
    }
    const float basket_z = (AI_GetOffenseDirection() < 0 ? -1.0f : 1.0f) * CourtGeometry_Get()->BasketZ;
    PlacementForEachCourtPlayer([&](AI_QBL_ACTOR* player) {
        if (player == shooter || player == partner) return;
        Bhv_PopBehaviour(player);
        const KZVECTOR4 watch = FreeThrow_GetStandingSpot(player);
        FreeThrow_PushWatchBehind(player, watch, PlacementHeadingOf(-watch.x, basket_z - watch.z));
    });
    AI_BALL* ball = AI_GetGameBall();
    if (!ball) return;
    AI_QBL_ACTOR* holder = ball->holder ? ball->holder->AsQblActor() : nullptr;
    if (holder == shooter) return;
    if (!holder) {
        ball->AttachToPlayer(shooter);
        return;
    }
    if (!Bhv_FindActorBehaviour(holder, Bhv_IsClassId<KZStringCrcConst("BHV_THROWBALLTOACTOR")>)) {
        AI_ThrowBallToActor(holder, shooter, 0);
        return;
    }
    ball->SetStateWithMotion(AIBALL_STATE_LOOSE);
    ball->AttachToPlayer(shooter);
}

// ---- scene reset ----

void AI_ResetCourtActors() {
    AI_ResetBallsAndRack();
    AI_RemoveSidelineActorsWithoutSpot();
    AI_ResetSidelineActorsForScene();
    g_placement.officials_mode = 2;
    PlacementForEachOfficial([](AI_QBL_ACTOR* official) {
        Bhv_PopBehaviour(official);
        Bhv_PushRefereeObserveGame(official, 1);
    });
    PlacementForEachCourtPlayer([](AI_QBL_ACTOR* player) {
        if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(player)) motion->motion_mode_type = 0;
        AI_ResetActorForWarp(player);
        if (BHV_ACTOR_DATA* stack = Bhv_GetStack(player)) {
            stack->stack_flags &= ~(0x1u | kPlacementStackHistory);
            stack->saved_command.inputFlags = 0;
            stack->saved_command.request = 0;
        }
        Bhv_PopTopBehaviour(player);
    });
}
