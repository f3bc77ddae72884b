#include "basketball/ai/subs_flow.h"

#include <algorithm>
#include <iterator>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_injury_game.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/gameflow_restart.h"
#include "basketball/ai/gameflow_restart_services.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/ai/subs_services.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/ai/ai_actor_iterator.h"
#include "kzlibrary/system/kzrandom.h"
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
    const int32_t mode = GameSetup_GetMode();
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

}  // namespace

// ---- the team record ----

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
    int32_t changed = 0;
    for (int32_t i = 0; i < pending_count; ++i) {
        const SUBS_PENDING_ENTRY& entry = entries[i];
        if (entry.slot != 0 || !SubsIsCourtPlayerOf(entry.player, team) || !entry.incoming) continue;
        AI_QBL_ACTOR* outgoing = entry.player;
        AI_QBL_ACTOR* incoming = entry.incoming;
        AI_ReplaceCourtActor(outgoing, incoming);
        if (AI_PLAYER* out_player = SubsPlayer(outgoing)) out_player->return_time = std::max(out_player->return_time, 0.0f);
        if (!GameFlow_GetState()->game_over) Bench_StartDepartureWalk(outgoing, 0);
        if (state == kSubsStateInbound && incoming->controller && incoming->team != AI_GetOffenseTeam()) {
            incoming->controller->flags |= 0x2u;
            incoming->controller->input.stickSpeed = 0.0f;
            incoming->controller->input.request = 0;
        }
        if (FreeThrow_GetShooter() == outgoing) FreeThrow_SetShooter(incoming);
        // The one who left hurt but may still play is marked so.
        if (AI_PLAYER* out_player = SubsPlayer(outgoing))
            if (out_player->evaluation_state == 1 && Player_IsAvailable(out_player->roster_record))
                out_player->evaluation_state = AI_INJURY_EVALUATION_CLEARED;
        ++changed;
    }
    for (int32_t i = 0; i < pending_count; ++i) {
        const SUBS_PENDING_ENTRY& entry = entries[i];
        AI_PLAYER* player = SubsPlayer(entry.player);
        if (entry.slot < 1 || entry.slot > 5 || !player || !team) continue;
        player->position_slot = entry.slot;
        team->slots[entry.slot] = player;
    }
    if (state == kSubsStateFreeThrows)
        SubsForEachTeamActor(team, AI_KIND_COURT_PLAYER, [](AI_QBL_ACTOR* actor) {
            Bhv_PopTopBehaviour(actor);
            FreeThrow_PlaceOnLane(actor);
        });
    substitution_done = 1;
    pending_count = 0;
    last_substitution_time = elapsed;
    if (stint_flag) last_stint_change = elapsed;
    stint_flag = 0;
    last_substitution_clock = Bhv_GetGameTime();
    return changed;
}

// ---- the window ----

bool Subs_IsWindowOpen() { return g_subs_window.open != 0; }
float Subs_GetWindowTime() { return g_subs_window.time; }

void Subs_UpdateStep(float dt) {
    if (SubsAreImpossible()) return;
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
    if (!GameFlow_GetState()->game_over) Bench_StartDepartureWalk(actor, 1);
}

// ---- the injury stoppage ----

float Injury_GetStoppageTime() {
    return g_injury_clock.running ? Bhv_GetGameTime() - g_injury_clock.start : 0.0f;
}

void Injury_UpdateStoppage() {
    if (GameType_GetGameState() != kSubsStateInjury) {
        g_injury_clock = INJURY_STOPPAGE_CLOCK{};
        return;
    }
    if (!g_injury_clock.running) g_injury_clock = INJURY_STOPPAGE_CLOCK{1, Bhv_GetGameTime(), 0};
    const float t = Injury_GetStoppageTime();
    AI_QBL_ACTOR* injured = AI_GetInjuredActor();
    const bool ready = t > 5.0f && (!injured || !Mvs_IsInjuryMotionRunning(injured));
    bool pressed = false;
    for (int32_t slot = 0; slot < kSubsControllerSlots; ++slot)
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
