#include "basketball/ai/game_start.h"

#include <algorithm>
#include <array>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_injury_game.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_snapshot_stream.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/defense_help_graph.h"
#include "basketball/ai/defense_slot.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/game_start_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/motion_interface.h"
#include "basketball/ai/population.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/teamai_states.h"
#include "basketball/ai/user_switch.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/specialevent_hooks.h"
#include "common/lockstep/lockstep.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/teamroster.h"

namespace {

// Game rule under which everyone guards the opponent of his own slot.
constexpr int32_t kGameStartSlotMatchupRule = 10;
constexpr int32_t kGameStartCareerKind = 2;
constexpr uint32_t kGameStartRhythmStateFlag = 0x10;
// The game setting that picks the opening timer of a restart near centre.
constexpr int32_t kGameStartTimerSetting = 43;
constexpr float kGameStartDeepOpening = 30.48f;
constexpr uint32_t kGameStartPresentationBit = 1u << 2;

std::array<AI_PLAYER*, AI_ACTOR_TABLE_SIZE> g_game_start_actor_table{};
int32_t g_game_start_cache_cursor = 0;
int32_t g_game_start_injuries[2] = {0, 0};
float g_game_start_fatigue_scale = 1.0f;
int32_t g_game_start_pending = 0;

int32_t GameStartMatchupIndex(const AI_PLAYER* player) { return std::clamp(player->position_slot - 1, 0, 4); }

void GameStartPairBySlot(AI_TEAM* team, AI_TEAM* opponent, AI_TEAM_AI_RECORD* record) {
    for (AI_PLAYER* player = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; player; player = player->next_teammate)
        record->default_matchup[GameStartMatchupIndex(player)] = AiTeam_GetSlotEntry(opponent, player->position_slot);
}

int32_t GameStartCountList(const AI_TEAM* team, int32_t group) {
    int32_t count = 0;
    for (const AI_PLAYER* player = team->player_lists[group]; player; player = player->next_teammate) ++count;
    return count;
}

// The roster pairing names, for each opposing slot, the own roster player
// who faces it; returns whether it named anybody.
bool GameStartPairByRosterOrder(AI_TEAM* team, AI_TEAM* opponent, AI_TEAM_AI_RECORD* record) {
    PLAYERDATA* order[TEAM_ROSTER_SLOTS] = {};
    Team_GetMatchupRosterOrder(order, opponent->roster_team, team->roster_team);
    const int32_t count = std::min(std::max(GameStartCountList(team, AI_PLAYER_GROUP_COURT_ACTIVE),
                                            GameStartCountList(opponent, AI_PLAYER_GROUP_COURT_ACTIVE)),
                                   TEAM_ROSTER_SLOTS);
    bool named = false;
    for (int32_t i = 1; i <= count; ++i) {
        PLAYERDATA* entry = order[i - 1];
        auto* actor = entry ? static_cast<AI_PLAYER*>(entry->Actor) : nullptr;
        if (!actor || actor->team != team) continue;
        named = true;
        record->default_matchup[GameStartMatchupIndex(actor)] = AiTeam_GetSlotEntry(opponent, i);
    }
    return named;
}

// The roster slot of the player in the team's game roster, -1 when absent.
int32_t GameStartRosterIndex(const AI_PLAYER* actor, const PLAYERDATA* player) {
    const TEAMDATA* roster = actor->team ? actor->team->roster_team : nullptr;
    if (!roster) return -1;
    for (int32_t i = 0; i < roster->RosterCount && i < TEAM_ROSTER_SLOTS; ++i)
        if (roster->Roster[i] == player) return i;
    return -1;
}

// Binds the team's roster, in roster order, to its court actors and then
// its bench actors; extra players stay unbound.
void GameStartBindTeam(AI_TEAM* team) {
    if (!team || !team->roster_team) return;
    const TEAMDATA* roster = team->roster_team;
    AI_PLAYER* actor = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE];
    bool on_court = true;
    for (int32_t i = 0; i < roster->RosterCount && i < TEAM_ROSTER_SLOTS; ++i) {
        PLAYERDATA* player = roster->Roster[i];
        if (!player) continue;
        if (!actor && on_court) {
            actor = team->player_lists[AI_PLAYER_GROUP_BENCH_ACTIVE];
            on_court = false;
        }
        if (!actor) return;
        AI_BindPlayerRecord(player, actor);
        if (on_court) {
            actor->state_flags |= AIPLAYER_STATE_ON_COURT;
            if (!AI_IsActorClockRunning(actor)) AI_ResumeActorClock(actor);
        }
        actor = actor->next_teammate;
    }
}

bool GameStartIsStarter(const AI_TEAM* team, const PLAYERDATA* player) {
    const TEAMDATA* roster = team ? team->roster_team : nullptr;
    if (!roster || !player) return false;
    for (int32_t i = 0; i < 5 && i < roster->RosterCount; ++i)
        if (roster->Roster[i] == player) return true;
    return false;
}

// The per-game values of an actor the snapshot carries.
struct GAME_START_ACTOR_BLOCK {
    uint32_t injury_word;
    int32_t evaluation_state;
    float return_time;
    float energy;
    float exertion;
    float condition;
    float lowest_energy;
    float rotation_value;
    float rotation_timer;
    uint32_t state_flags;
};

GAME_START_ACTOR_BLOCK GameStartBlockOf(const AI_PLAYER* actor) {
    return {actor->injury_word, actor->evaluation_state, actor->return_time,    actor->energy,
            actor->exertion,    actor->condition,        actor->lowest_energy,  actor->rotation_value,
            actor->rotation_timer, actor->state_flags};
}

void GameStartApplyBlock(AI_PLAYER* actor, const GAME_START_ACTOR_BLOCK& block) {
    actor->injury_word = block.injury_word;
    actor->evaluation_state = block.evaluation_state;
    actor->return_time = block.return_time;
    actor->energy = block.energy;
    actor->exertion = block.exertion;
    actor->condition = block.condition;
    actor->lowest_energy = block.lowest_energy;
    actor->rotation_value = block.rotation_value;
    actor->rotation_timer = block.rotation_timer;
}

template <class VISIT>
void GameStartForTeamPlayers(AI_TEAM* team, VISIT visit) {
    if (!team) return;
    for (int32_t group = 0; group < 4; ++group) {
        // Collected first: putting a player on the court or bench may move
        // him between the lists being walked.
        std::array<AI_PLAYER*, AI_ACTOR_TABLE_SIZE> players{};
        int32_t count = 0;
        for (AI_PLAYER* player = team->player_lists[group]; player && count < AI_ACTOR_TABLE_SIZE;
             player = player->next_teammate)
            players[count++] = player;
        for (int32_t i = 0; i < count; ++i) visit(players[i]);
    }
}

}  // namespace

void Team_SetDefaultMatchups(AI_TEAM* team) {
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    if (!record) return;
    std::fill(std::begin(record->default_matchup), std::end(record->default_matchup), nullptr);
    AI_TEAM* opponent = team->opponent;
    if (!opponent) return;
    if (GameType_GetRuleFlag(kGameStartSlotMatchupRule)) {
        GameStartPairBySlot(team, opponent, record);
        return;
    }
    // Without a roster pairing (no game rosters, or nobody named) the slots
    // pair up as under the rule.
    if (!GameStartPairByRosterOrder(team, opponent, record)) GameStartPairBySlot(team, opponent, record);
}

void Team_CopyDefaultMatchups(AI_TEAM* team) { AiTeam_ResetMatchups(team); }

void Team_ResetDefenceForGame() {
    DefenseHelp_LoadGraph();
    AI_TEAM* home = AI_GetTeam(0);
    AI_TEAM* away = AI_GetTeam(1);
    for (AI_TEAM* team : {home, away})
        if (AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team)) *record = AI_TEAM_AI_RECORD{};
    if (home) Team_SetDefaultMatchups(home);
    if (away) Team_SetDefaultMatchups(away);
    Defense_ClearSlotStates();
    if (home) {
        for (int32_t state = 0; state < TEAMAI_STATE_COUNT; ++state) {
            const bool keeps_rhythm = (TeamAi_GetStateFlags(state) & kGameStartRhythmStateFlag) != 0;
            TeamAi_EnterStateForReset(home, state);
            if (keeps_rhythm) Rhythm_ClearTeamValue(home);
            TeamAi_ExitStateForReset(home, state);
            if (keeps_rhythm) Rhythm_StoreTeamValue(home);
        }
    }
    if (home) Team_CopyDefaultMatchups(home);
    if (away) Team_CopyDefaultMatchups(away);
}

void Game_SetUpOpeningPossession() {
    GAME_FLOW_STATE* flow = GameFlow_GetState();
    flow->game_opening = 1;
    GameFlow_ResumeClock();
    GameFlow_ClearCallback();
    const int32_t start_type = Game_GetStartType();
    if (start_type >= 0 && start_type <= 5) {
        const KZVECTOR4 spot = GameFlow_GetOpeningSpot(start_type, flow->offense);
        GameFlow_SetRestartSpot(flow->offense, spot);
        GameType_SetGameState(8);
        if (static_cast<float>(AI_GetOffenseDirection()) * spot.z > kGameStartDeepOpening) {
            flow->game_opening = 0;
        } else {
            GameFlow_SetTimerFromSettings(kGameStartTimerSetting);
        }
        g_game_start_pending = 1;
        AI_SetAllActorsPhase(0);
        PtSubject_RefreshGame();
    }
    Poe_RefreshAll();
    TeamAi_ResetTeam(flow->offense);
    CameraGame_SetCourtEnd(AI_GetOffenseDirection());
    GameFlow_CheckScores();
    Game_NotifyResumedFromSimulator();
    History_SetGameTime(GameClock_GetElapsedGameTime());
    Replay_ResetCapture();
    Crowd_ResetReaction(0);
    if (StoryScene_IsActive()) StoryScene_Reset(0);
    Presentation_SetStateBit(kGameStartPresentationBit);
}

bool Game_IsOpeningPending() { return g_game_start_pending != 0; }
void Game_ClearOpeningPending() { g_game_start_pending = 0; }

void AI_RefreshActorTables() {
    g_game_start_actor_table.fill(nullptr);
    int32_t count = 0;
    for (int32_t list = 0; list < 2; ++list) {
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list); actor && count < AI_ACTOR_TABLE_SIZE;
             actor = AI_NextInList(actor)) {
            if (AI_PLAYER* player = actor->AsPlayer()) g_game_start_actor_table[count++] = player;
        }
    }
}

AI_PLAYER* AI_GetActorTableEntry(int32_t index) {
    return index >= 0 && index < AI_ACTOR_TABLE_SIZE ? g_game_start_actor_table[index] : nullptr;
}

void AI_BindRosters() {
    PLAYERDATA* career = GameMode_GetKind() == kGameStartCareerKind ? CareerMode_GetPlayerData() : nullptr;
    AI_RefreshActorTables();
    g_game_start_cache_cursor = 0;
    g_game_start_injuries[0] = g_game_start_injuries[1] = 0;
    AI_TEAM* home = AI_GetTeam(0);
    AI_TEAM* away = AI_GetTeam(1);
    GameStartBindTeam(home);
    GameStartBindTeam(away);
    const bool starter = GameStartIsStarter(home, career) || GameStartIsStarter(away, career);
    if (home) AiTeam_FinishPlayerSetup(home, career, starter);
    if (away) AiTeam_FinishPlayerSetup(away, career, starter);
    g_game_start_fatigue_scale = AI_ComputeFatigueTimeScale(GameClock_GetPeriodLength());
}

float AI_ComputeFatigueTimeScale(float quarter_seconds) {
    static const MATH_POINT kScale[] = {{360.0f, 1.0f}, {720.0f, 0.5f}};
    return Math_LookupPiecewiseLinear(quarter_seconds, kScale, 2);
}

float AI_GetFatigueTimeScale() { return g_game_start_fatigue_scale; }

float AI_GetBaseRotationValue(int32_t minutes, int32_t roster_slot) {
    const float m = static_cast<float>(minutes) / 48.0f;
    float value = std::clamp(0.6f + (m - 0.3f) * 0.75f, 0.6f, 0.9f);
    if (roster_slot < 7) {
        value += 0.07f;
    } else {
        value -= 0.05f * static_cast<float>(roster_slot - 6);
    }
    return value;
}

void AI_BindPlayerRecord(PLAYERDATA* player, AI_PLAYER* actor) {
    if (!player || !actor) return;
    if (actor->roster_record != player) {
        auto* other = static_cast<AI_PLAYER*>(player->Actor);
        if (other && other != actor) {
            // The two actors exchange players: no player is left on two actors.
            PLAYERDATA* old = actor->roster_record;
            other->roster_record = old;
            if (old) old->Actor = other;
        }
        actor->roster_record = player;
    }
    player->Actor = actor;
    Injury_RecordOnActor(actor, player);
    const int32_t minutes = Player_GetMinutesPerGame(player);
    const float m = static_cast<float>(minutes) / 48.0f;
    actor->rotation_timer = GameClock_GetPeriodLength() * m * 4.0f;
    const float u = KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandom()));
    actor->rotation_value =
        AI_GetBaseRotationValue(minutes, GameStartRosterIndex(actor, player)) + (2.0f * u - 1.0f) * 0.1f;
    AI_RefreshPlayerValues(actor);
    AI_RefreshAttributeCache(actor);
}

void AI_RefreshAttributeCache(AI_PLAYER* actor) {
    if (!actor || !actor->roster_record) return;
    AI_RecomputePlayerAttributes(actor);
}

void AI_CycleAttributeCache() {
    AI_PLAYER* actor = AI_GetActorTableEntry(g_game_start_cache_cursor);
    if (actor) {
        AI_InvalidatePlayerAttributes(actor);
        if (Lockstep_IsOnline() && actor->roster_record) AI_RecomputePlayerAttributes(actor);
    }
    ++g_game_start_cache_cursor;
    if (g_game_start_cache_cursor >= AI_ACTOR_TABLE_SIZE || !AI_GetActorTableEntry(g_game_start_cache_cursor))
        g_game_start_cache_cursor = 0;
}

int32_t AI_GetAttributeCacheCursor() { return g_game_start_cache_cursor; }

int32_t AI_GetGameInjuryCount(int32_t side) { return side == 0 || side == 1 ? g_game_start_injuries[side] : 0; }
void AI_AddGameInjury(int32_t side) {
    if (side == 0 || side == 1) ++g_game_start_injuries[side];
}

void Actor_WriteSnapshot(AI_PLAYER* actor, AI_SNAPSHOT_STREAM* stream) {
    if (!actor || !stream) return;
    PLAYERDATA* player = actor->roster_record;
    Snapshot_StreamPlayerRef(stream, &player);
    Rhythm_StreamActor(stream, actor);
    int32_t slot = actor->position_slot;
    stream->Value(&slot);
    GAME_START_ACTOR_BLOCK block = GameStartBlockOf(actor);
    stream->Value(&block);
    int32_t kind = actor->kind;
    stream->Value(&kind);
    if (stream->Mode() == AI_SNAPSHOT_STREAM::READ && !stream->Failed()) {
        actor->roster_record = player;
        actor->position_slot = slot;
        GameStartApplyBlock(actor, block);
        if (slot >= 1 && slot <= 5 && actor->team) actor->team->slots[slot] = actor;
        if (kind == AI_KIND_COURT_PLAYER) {
            AI_PutPlayerOnCourt(actor, player);
        } else {
            AI_PutPlayerOnBench(actor, player);
        }
    }
    AI_InitMotionInterface(actor);
}

void Actors_WriteSnapshot(AI_SNAPSHOT_STREAM* stream) {
    if (!stream) return;
    const AI_SWAP_EVENT reconcile{1};
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        GameStartForTeamPlayers(team, [stream](AI_PLAYER* actor) { Actor_WriteSnapshot(actor, stream); });
        GameStartForTeamPlayers(team, [&reconcile](AI_PLAYER* actor) { AI_SwapOnCourtAndBench(actor, &reconcile); });
    }
    Switch_RefreshTeams(AI_GetTeam(0));
    Switch_RefreshTeams(AI_GetTeam(1));
}
