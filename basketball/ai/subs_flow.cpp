#include "basketball/ai/subs_flow.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_injury_game.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/gameflow_restart.h"
#include "basketball/ai/gameflow_restart_services.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/subs_services.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/injuries.h"

namespace {

constexpr int32_t kSubsStateInbound = 8;
constexpr int32_t kSubsStateFreeThrows = 14;
constexpr int32_t kSubsStateInjury = 16;
constexpr int32_t kSubsStateTimeout = 17;
constexpr int32_t kSubsStateDeadBall = 18;
constexpr float kSubsWindowLimit = 30.0f;
constexpr uint32_t kSubsAcceptMask = 4;
constexpr int32_t kSubsControllerSlots = 10;
constexpr int32_t kSubsInjuredMotionType = 74;

TEAM_AI_RECORD g_subs_records[2];

struct SUBS_WINDOW {
    int32_t open = 0;
    float time = 0.0f;
};
SUBS_WINDOW g_subs_window;

struct INJURY_STOPPAGE_CLOCK {
    int32_t running = 0;
    float start = 0.0f;
    int32_t pressed = 0;
};
INJURY_STOPPAGE_CLOCK g_injury_clock;

bool SubsAreImpossible() {
    const int32_t mode = GameMode_GetSetupMode();
    return mode == 5 || mode == 6 || mode == 12;
}

bool SubsIsCourtPlayerOf(const AI_QBL_ACTOR* actor, const AI_TEAM* team) {
    return actor && actor->team == team && actor->kind == AI_KIND_COURT_PLAYER;
}

template <class VISIT>
void SubsForEachTeamActor(const AI_TEAM* team, int32_t kind, VISIT visit) {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next())
        if (actor->team == team && actor->kind == kind) visit(actor);
}

bool SubsIsPlanned(const TEAM_AI_RECORD& record, const AI_QBL_ACTOR* actor) {
    return std::find(std::begin(record.planned), std::end(record.planned), actor) != std::end(record.planned);
}

// The player stays on court for his free throws, unless he is the one hurt.
bool SubsMustKeep(const AI_QBL_ACTOR* actor, int32_t keep_shooter) {
    return keep_shooter && FreeThrow_GetRemaining() > 0 && actor == FreeThrow_GetShooter() &&
           actor != AI_GetInjuredActor();
}

float SubsElapsed() { return GameClock_GetElapsedGameTime(); }

void SubsCollectAndExecute(TEAM_AI_RECORD* record, int32_t keep_shooter) {
    record->CollectPending(keep_shooter);
    record->pending = 0;
    record->ready = 0;
    if (record->pending_count == 0) return;
    record->substitution_done = 0;
    record->ExecuteSubstitutions();
}

AI_PLAYER* SubsPlayer(AI_QBL_ACTOR* actor) { return actor ? actor->AsPlayer() : nullptr; }

SUBS_PLAYER_TIMES g_subs_player_times[100];

// The court players of a team in list order.
struct SUBS_LINEUP {
    AI_QBL_ACTOR* actors[SUBS_MAX_PENDING * 2] = {};
    int32_t count = 0;
    bool Holds(const AI_QBL_ACTOR* actor) const { return std::find(actors, actors + count, actor) != actors + count; }
};

SUBS_LINEUP SubsSnapshot(const AI_TEAM* team) {
    SUBS_LINEUP lineup;
    SubsForEachTeamActor(team, AI_KIND_COURT_PLAYER, [&](AI_QBL_ACTOR* actor) {
        if (lineup.count < SUBS_MAX_PENDING * 2) lineup.actors[lineup.count++] = actor;
    });
    return lineup;
}

bool SubsIsOffCourt(const AI_QBL_ACTOR* actor) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    return std::fabs(actor->position.x) > court->HalfWidth || std::fabs(actor->position.z) > court->HalfLength;
}

void SubsCarryOut(AI_QBL_ACTOR* outgoing, AI_QBL_ACTOR* incoming, int32_t state, float elapsed, float clock) {
    if (incoming->kind == AI_KIND_COURT_PLAYER) {
        AI_SwapCourtPlayers(outgoing, incoming);
        return;
    }
    AI_ReplaceCourtActor(outgoing, incoming);
    if (SUBS_PLAYER_TIMES* times = Subs_GetPlayerTimes(outgoing)) {
        times->changed_court = elapsed;
        times->last_substitution_clock = clock;
    }
    if (SUBS_PLAYER_TIMES* times = Subs_GetPlayerTimes(incoming)) times->last_substitution_clock = clock;
    if (!GameFlow_GetState()->game_over) Bench_StartDepartureWalk(outgoing, 0);
    if (state == kSubsStateInbound && incoming->controller && incoming->team != AI_GetOffenseTeam()) {
        incoming->controller->flags |= 0x2u;
        incoming->controller->input.stickSpeed = 0.0f;
        incoming->controller->input.request = 0;
    }
    if (FreeThrow_GetShooter() == outgoing) FreeThrow_SetShooter(incoming);
}

// New players drop what they were doing; during free throws the whole team
// takes the lane again; an arrival from off the court walks on or is
// brought to the court edge.
void SubsResettleChangedPlayers(const SUBS_LINEUP& before, const SUBS_LINEUP& after, int32_t state) {
    const float nearest_shot = after.count ? GameFlow_GetNearestShotEventZ(after.actors[0]->team) : 0.0f;
    const float m = std::isfinite(nearest_shot) ? std::floor(nearest_shot) : nearest_shot;
    AI_QBL_ACTOR* furthest = nullptr;
    for (int32_t i = 0; i < after.count; ++i) {
        AI_QBL_ACTOR* actor = after.actors[i];
        if (before.Holds(actor)) continue;
        if (!furthest || std::fabs(actor->position.z) > std::fabs(furthest->position.z)) furthest = actor;
    }
    for (int32_t i = 0; i < after.count; ++i) {
        AI_QBL_ACTOR* actor = after.actors[i];
        const bool changed = !before.Holds(actor);
        if (state == kSubsStateFreeThrows || changed) Bhv_PopTopBehaviour(actor);
        if (state == kSubsStateFreeThrows || (changed && state == kSubsStateDeadBall && FreeThrow_GetRemaining() > 0))
            FreeThrow_PlaceOnLane(actor);
        if (!changed || !SubsIsOffCourt(actor)) continue;
        if (std::fabs(actor->position.z) >= m)
            Bhv_StartWalkOn(actor, actor == furthest ? 1 : 0);
        else
            Bhv_BringToCourtEdge(actor);
    }
}

// Each player who left is paired with the next arrival; a leaver who was
// hurt on court but may still play is marked as able to return.
int32_t SubsPairLeaversWithArrivals(const SUBS_LINEUP& before, const SUBS_LINEUP& after, float elapsed, float clock) {
    int32_t count = 0;
    int32_t next_arrival = 0;
    for (int32_t i = 0; i < before.count; ++i) {
        AI_QBL_ACTOR* leaver = before.actors[i];
        if (after.Holds(leaver)) continue;
        while (next_arrival < after.count && before.Holds(after.actors[next_arrival])) ++next_arrival;
        if (next_arrival >= after.count) break;
        AI_QBL_ACTOR* arrival = after.actors[next_arrival++];
        if (SUBS_PLAYER_TIMES* times = Subs_GetPlayerTimes(arrival)) {
            times->changed_court = elapsed;
            times->last_substitution_clock = clock;
        }
        if (SUBS_PLAYER_TIMES* times = Subs_GetPlayerTimes(leaver)) times->last_substitution_clock = clock;
        AI_PLAYER* player = SubsPlayer(leaver);
        if (player && player->evaluation_state == 1 &&
            Player_GetAvailability(player->roster_record, 0) != AVAILABILITY_OUT)
            player->evaluation_state = AI_INJURY_EVALUATION_CLEARED;
        ++count;
    }
    return count;
}

}  // namespace

// ---- the team record ----

SUBS_PLAYER_TIMES* Subs_GetPlayerTimes(const AI_QBL_ACTOR* actor) {
    if (!actor || actor->actor_id < 0 || actor->actor_id >= 100) return nullptr;
    return &g_subs_player_times[actor->actor_id];
}

TEAM_AI_RECORD* TeamAi_GetSubstitutionRecord(const AI_TEAM* team) {
    for (int32_t side = 0; side < 2; ++side) {
        if (!team || AI_GetTeam(side) != team) continue;
        g_subs_records[side].team = AI_GetTeam(side);
        return &g_subs_records[side];
    }
    return nullptr;
}

void Subs_ResetRecords() {
    for (TEAM_AI_RECORD& record : g_subs_records) record = TEAM_AI_RECORD{};
    g_subs_window = SUBS_WINDOW{};
    g_injury_clock = INJURY_STOPPAGE_CLOCK{};
    for (SUBS_PLAYER_TIMES& times : g_subs_player_times) times = SUBS_PLAYER_TIMES{};
}

int32_t TEAM_AI_RECORD::CollectPending(int32_t keep_shooter) {
    pending_count = 0;
    AI_QBL_ACTOR* leaving[SUBS_MAX_PENDING] = {};
    int32_t leaving_count = 0;
    SubsForEachTeamActor(team, AI_KIND_COURT_PLAYER, [&](AI_QBL_ACTOR* actor) {
        if (!SubsIsPlanned(*this, actor) && !SubsMustKeep(actor, keep_shooter) && leaving_count < SUBS_MAX_PENDING)
            leaving[leaving_count++] = actor;
    });
    int32_t next_leaving = 0;
    for (AI_QBL_ACTOR* incoming : planned) {
        if (!incoming || incoming->team != team || incoming->kind == AI_KIND_COURT_PLAYER) continue;
        if (next_leaving >= leaving_count) break;
        entries[pending_count++] = SUBS_PENDING_ENTRY{0, leaving[next_leaving++], incoming};
    }
    return pending_count;
}

int32_t TEAM_AI_RECORD::ExecuteSubstitutions() {
    const int32_t state = GameType_GetGameState();
    const float elapsed = SubsElapsed();
    const float coaching_clock = Bhv_GetGameTime();
    SUBS_LINEUP before = SubsSnapshot(team);
    for (int32_t i = 0; i < pending_count; ++i) {
        const SUBS_PENDING_ENTRY& entry = entries[i];
        if (entry.slot != 0 || !SubsIsCourtPlayerOf(entry.player, team) || !entry.incoming) continue;
        SubsCarryOut(entry.player, entry.incoming, state, elapsed, coaching_clock);
    }
    for (int32_t i = 0; i < pending_count; ++i) {
        const SUBS_PENDING_ENTRY& entry = entries[i];
        AI_PLAYER* player = SubsPlayer(entry.player);
        if (entry.slot < 1 || entry.slot > 5 || !player || !team) continue;
        player->position_slot = entry.slot;
        team->slots[entry.slot] = player;
    }
    const SUBS_LINEUP after = SubsSnapshot(team);
    SubsResettleChangedPlayers(before, after, state);
    const int32_t count = SubsPairLeaversWithArrivals(before, after, elapsed, coaching_clock);
    if (count > 0) Subs_AnnounceCount(team, count);
    substitution_done = 1;
    pending_count = 0;
    last_substitution_time = elapsed;
    if (stint_flag) last_stint_change = elapsed;
    stint_flag = 0;
    last_substitution_clock = coaching_clock;
    return count;
}

// ---- the window ----

bool Subs_IsWindowOpen() { return g_subs_window.open != 0; }
float Subs_GetWindowTime() { return g_subs_window.time; }

void Subs_UpdateStep(float dt) {
    if (SubsAreImpossible()) return;
    const uint32_t sub_mode = GameMode_GetSubMode();
    if (GameMode_GetSetupMode() == 4 && (sub_mode == 2 || sub_mode == 3 || sub_mode == 5)) {
        const bool changed = Team_ApplyPendingLineupChanges();
        if (sub_mode == 5 && changed) Practice_RestartPlay();
        return;
    }
    Subs_UpdateWindow(dt);
}

// The game flow's name for the per-frame step.
void Substitution_UpdateFrame(float dt) { Subs_UpdateStep(dt); }

void Subs_UpdateWindow(float dt) {
    const int32_t state = GameType_GetGameState();
    if (state == kSubsStateTimeout || !g_subs_window.open) {
        g_subs_window.time = 0.0f;
    } else {
        g_subs_window.time += dt;
        if (g_subs_window.time > kSubsWindowLimit) g_subs_window.open = 0;
    }
    TEAM_AI_RECORD* records[2] = {TeamAi_GetSubstitutionRecord(AI_GetTeam(0)),
                                  TeamAi_GetSubstitutionRecord(AI_GetTeam(1))};
    if (!records[0] || !records[1]) return;
    if (GameFlow_AreSubstitutionsAllowed() && !Subs_IsUserScreenUp()) {
        for (TEAM_AI_RECORD* record : records) {
            if (!record->plan_made) {
                Coach_MakeSubstitutionPlan(record->team);
                record->plan_made = 1;
            } else {
                record->pending = 1;
                record->ready = 0;
            }
        }
        const int32_t mode = GameMode_GetSetupMode();
        if (mode != 6 && mode != 12 && state == kSubsStateInbound && GameFlow_IsPossessionSetUpPending()) {
            GameFlow_ClearRestartRecord();
            AI_TEAM_BeginPossessionSetup(GameFlow_GetState()->restart_team, 0);
        }
        GameFlow_RefreshSubstitutionMarks();
    }
    const bool both_ready = records[0]->ready && records[1]->ready;
    if (!both_ready && AI_DoesCourtActorBlockSubstitutions()) return;
    if (!records[0]->pending && !records[1]->pending) {
        g_subs_window.open = 0;
        return;
    }
    const bool go = state == 11 || (!Official_IsLeadMakingCall() && state != kSubsStateInjury &&
                                    (state != kSubsStateTimeout || GameFlow_TimeoutAllowsSubstitutions()));
    if (go && !both_ready) {
        for (TEAM_AI_RECORD* record : records) {
            Coach_RunSubstitutionAdjustments(record->team);
            record->ready = 1;
        }
        g_subs_window.open = 1;
        return;
    }
    if (go) Subs_ExecuteBothTeams(1);
    g_subs_window.open = 0;
}

void Subs_ExecuteBothTeams(int32_t keep_shooter) {
    Coach_PrepareSubstitutionRecords();
    for (int32_t side = 0; side < 2; ++side)
        if (TEAM_AI_RECORD* record = TeamAi_GetSubstitutionRecord(AI_GetTeam(side)))
            SubsCollectAndExecute(record, keep_shooter);
    Coach_ReportPeriodFraction();
}

void FreeThrow_SubstituteAndPrepareLineup() {
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        AI_PLAYER* player = actor->kind == AI_KIND_COURT_PLAYER ? actor->AsPlayer() : nullptr;
        if (!player) continue;
        // Hurt on court, sent off for a while or out: he must leave before the shots.
        const int32_t status = player->evaluation_state;
        if (status == 0 || status == AI_INJURY_EVALUATION_CLEARED) continue;
        TEAM_AI_RECORD* record = TeamAi_GetSubstitutionRecord(actor->team);
        if (!record) break;
        Coach_MakeSubstitutionPlan(record->team);
        SubsCollectAndExecute(record, 1);
        break;
    }
    FreeThrow_PrepareLineup(0);
}

void FreeThrow_PrepareLineup(int32_t camera_cut) {
    (void)camera_cut;
    TEAM_AI_RECORD* records[2] = {TeamAi_GetSubstitutionRecord(AI_GetTeam(0)),
                                  TeamAi_GetSubstitutionRecord(AI_GetTeam(1))};
    for (TEAM_AI_RECORD* record : records) {
        if (!record || record->plan_made) continue;
        Coach_MakeSubstitutionPlan(record->team);
        record->plan_made = 1;
    }
    if (FreeThrow_IsPlacementPhase() && GameFlow_AreSubstitutionsAllowed()) {
        Subs_ExecuteBothTeams(1);
        for (TEAM_AI_RECORD* record : records)
            if (record) record->plan_made = 0;
        GameFlow_RefreshSubstitutionMarks();
    }
    GameFlow_EndStoppageMarks();
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        if (actor->controller) actor->controller->flags |= 0x8u;
        if (actor->kind != AI_KIND_COURT_PLAYER) continue;
        if (actor->behaviour_data) Bhv_ClearStackFlags(actor->behaviour_data, 0x21u);
        Bhv_PopTopBehaviour(actor);
        FreeThrow_PlaceOnLane(actor);
    }
    if (FreeThrow_IsPlacementPhase()) FreeThrow_StartOfficialsPlacement();
}

void GameFlow_PrepareTipOff() {
    GameType_SetGameState(0);
    if (AI_BALL* ball = AI_GetGameBall()) ball->flags &= ~0x20u;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next())
        if (actor->kind == AI_KIND_COURT_PLAYER || actor->kind == AI_KIND_BENCH_PLAYER) Bhv_PopTopBehaviour(actor);
    for (int32_t side = 0; side < 2; ++side) Team_PrepareTipOff(AI_GetTeam(side));
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    flow->offense = AI_GetTeam(GameFlow_TipOffGivesAwayOffense() ? 1 : 0);
    flow->defense = flow->offense ? flow->offense->opponent : nullptr;
    Coach_PrepareSubstitutionRecords();
    for (int32_t side = 0; side < 2; ++side)
        if (TEAM_AI_RECORD* record = TeamAi_GetSubstitutionRecord(AI_GetTeam(side))) SubsCollectAndExecute(record, 0);
    Coach_ReportPeriodFraction();
    g_subs_window = SUBS_WINDOW{};
    GameFlow_RefreshSubstitutionMarks();
    Coach_NotifyGameStart();
}

void Subs_ReplaceInjuredPlayer(AI_QBL_ACTOR* actor) {
    TEAM_AI_RECORD* record = actor ? TeamAi_GetSubstitutionRecord(actor->team) : nullptr;
    if (!record) return;
    if (!record->plan_made || SubsIsPlanned(*record, actor)) {
        Coach_MakeSubstitutionPlan(record->team);
        record->plan_made = 1;
    }
    Coach_PrepareSubstitutionRecords();
    SubsCollectAndExecute(record, 1);
    Coach_ReportPeriodFraction();
    if (actor->kind != AI_KIND_BENCH_PLAYER || actor->team != record->team) return;
    // Team-mates in a special stance step aside for the walk-off.
    SubsForEachTeamActor(record->team, AI_KIND_COURT_PLAYER, [](AI_QBL_ACTOR* mate) {
        if (Mvs_LeaveSpecialStance(mate)) mate->position.x -= 152.4f;
    });
    if (!GameFlow_GetState()->game_over) Bench_StartDepartureWalk(actor, 1);
}

// ---- the injury stoppage ----

float Injury_GetStoppageTime() { return g_injury_clock.running ? Bhv_GetGameTime() - g_injury_clock.start : 0.0f; }

void Injury_UpdateStoppage() {
    if (GameType_GetGameState() != kSubsStateInjury) {
        g_injury_clock = INJURY_STOPPAGE_CLOCK{};
        return;
    }
    if (!g_injury_clock.running) g_injury_clock = INJURY_STOPPAGE_CLOCK{1, Bhv_GetGameTime(), 0};
    const float t = Injury_GetStoppageTime();
    AI_QBL_ACTOR* injured = AI_GetInjuredActor();
    const bool ready =
        t > 5.0f &&
        (!injured || (Mvs_GetActorStateType(injured) != kSubsInjuredMotionType && !Mvs_IsInjuryMotionRunning(injured)));
    bool pressed = false;
    for (int32_t slot = 0; slot < kSubsControllerSlots && !Injury_IsSkipBlocked(); ++slot)
        if (Input_TakeNewPress(slot, kSubsAcceptMask)) pressed = true;
    if (pressed) g_injury_clock.pressed = 1;
    // A press counts only once the stoppage has lasted 1.5 s; earlier ones are swallowed.
    const bool skipped = pressed && t > 1.5f;
    if (ready || Director_IsInjurySceneDone() || skipped || t > 120.0f) Injury_EndStoppage();
}

void Injury_EndStoppage() {
    AI_INJURY_GAME_DATA* data = AI_GetInjuryGameData();
    AI_QBL_ACTOR* injured = data ? data->injured_actor : nullptr;
    AI_PLAYER* player = SubsPlayer(injured);
    const int32_t kind = player ? static_cast<int32_t>((player->injury_word >> 11) & 0xffu) : 0;
    const int32_t saved_state = data ? data->saved_game_state : 0;
    GameFlow_AllowSubstitutionsAgain();
    Coach_CloseInjuryPanels(injured ? (injured->team && injured->team->away ? 1 : 0) : -1);
    if (data) {
        data->active = 0;
        data->injured_actor = nullptr;
        data->injured_player = nullptr;
        data->event_value = 0;
    }
    if (player) {
        float hold = -1.0f;
        if (!Player_IsAvailable(player->roster_record))
            hold = 60.0f + static_cast<float>(KZRandom_Next(KZRandom_GetGlobal()) % 121u);
        else if (kind == 44 || kind == 69)
            hold = 30.0f + static_cast<float>(KZRandom_Next(KZRandom_GetGlobal()) % 31u);
        if (hold >= 0.0f) {
            Subs_ReplaceInjuredPlayer(injured);
            player->evaluation_state = AI_INJURY_EVALUATION_OFF;
            player->return_time = SubsElapsed() + hold;
        }
    }
    g_injury_clock = INJURY_STOPPAGE_CLOCK{};
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    if (saved_state == kSubsStateTimeout) {
        GameType_SetGameState(kSubsStateTimeout);
    } else if (saved_state == kSubsStateDeadBall && flow->stoppage_action) {
        flow->stoppage_action();
    } else if (AI_TEAM* offense = AI_GetOffenseTeam()) {
        const AI_BALL* ball = AI_GetGameBall();
        const KZVECTOR4 at = ball ? ball->body.position : KZVECTOR4{0, 0, 0, 1};
        Team_SetUpInboundAt(offense, KZVECTOR4{at.x, 0.0f, at.z, 1.0f});
        AI_TEAM_BeginPossessionSetup(offense, 0);
        GameType_SetGameState(kSubsStateInbound);
    } else {
        GameType_SetGameState(kSubsStateInbound);
    }
    Presentation_EndInjury();
}
