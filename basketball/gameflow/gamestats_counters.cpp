#include "basketball/gameflow/gamestats_counters.h"

#include <algorithm>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/ai_team.h"
#include "basketball/gameflow/gameflow_boxscore.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/presentation/shotcontext_detectors.h"
#include "common/history/history.h"
#include "common/history/historysearch.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

GAME_TEAM_COUNTERS g_TeamCounters[2]{};

// The shot words of the play in progress.
struct COUNTERS_SHOT_WORDS {
    int32_t made_kind_flags[2];
    int32_t can_count;
    int32_t assist_user;
};
COUNTERS_SHOT_WORDS g_ShotWords{{0, 0}, 0, -1};

void CountersResetDetectorsAndContext() {
    for (int32_t i = 0; i < SHOT_CONTEXT_DETECTOR_COUNT; ++i) {
        const SHOT_CONTEXT_DETECTOR* detector = ShotContextDetectors_Get(i);
        if (detector && detector->play_reset) detector->play_reset(0);
    }
    *GameStats_GetShotContext() = GAME_SHOT_CONTEXT{};
}

void CountersNoteShotKinds(const AI_ACTOR* shooter) {
    const AI_QBL_ACTOR* actor = shooter ? const_cast<AI_ACTOR*>(shooter)->AsQblActor() : nullptr;
    g_ShotWords.made_kind_flags[0] = AI_IsShootingShotKind2(actor) ? 1 : 0;
    g_ShotWords.made_kind_flags[1] = AI_IsShootingShotKind1(actor) ? 1 : 0;
}

constexpr int32_t kCountersHistoryPossessionStart = 54;
constexpr int32_t kCountersHistoryRestart = 37;
constexpr int32_t kCountersHistoryBasket = 3;
constexpr int32_t kCountersHistoryInbound = 25;
constexpr int32_t kCountersHistoryEmptyEnd = 6;
constexpr int32_t kCountersFlaggedTypes[3] = {27, 28, 29};
constexpr float kCountersTimeMargin = 0.01f;
constexpr float kCountersEmptyAfter = 2.0f;
constexpr int32_t kCountersNoPossessionClockMode = 6;

int32_t CountersSideOf(const AI_TEAM* team) {
    if (!team) return -1;
    if (team == AI_GetTeam(0)) return 0;
    return team == AI_GetTeam(1) ? 1 : -1;
}

GAME_TEAM_STAT_BLOCK* CountersBlockOf(const AI_TEAM* team) {
    const int32_t side = CountersSideOf(team);
    return side < 0 ? nullptr : GameStats_GetTeamBlock(side);
}

int32_t CountersLine() { return std::clamp(GameFlow_GetState()->current_period, 0, GAME_STAT_OVERTIME_RECORD); }

float CountersTimeOf(const HISTORY_EVENT* event) { return event ? event->time : -1.0f; }

// The start of the possession: the newest possession start, or a newer
// restart (after a basket that followed an older restart, the inbound that
// followed the newest one).
float CountersPossessionStart() {
    float start = CountersTimeOf(History_FindLastEventOfType(kCountersHistoryPossessionStart));
    const HISTORY_EVENT* restart = History_FindLastEventOfType(kCountersHistoryRestart);
    if (restart && restart->time > start) {
        const HISTORY_EVENT* older = History_FindPrevEventOfType(restart, kCountersHistoryRestart);
        const HISTORY_EVENT* basket = History_FindPrevEventOfType(restart, kCountersHistoryBasket);
        if (older && basket && basket->time > older->time) {
            const HISTORY_EVENT* inbound = History_FindNextEventOfType(restart, kCountersHistoryInbound);
            start = inbound ? inbound->time : restart->time;
        } else {
            start = restart->time;
        }
    }
    return std::max(start, 0.0f);
}

bool CountersFlaggedSince(float start) {
    for (int32_t type : kCountersFlaggedTypes) {
        const HISTORY_EVENT* event = History_FindLastEventOfType(type);
        if (!event || event->time < start) return false;
        for (; event && event->time > start + kCountersTimeMargin; event = History_FindPrevEventOfType(event, type)) {
            const auto* words = static_cast<const int32_t*>(event->data);
            if (words && words[1] != 0) return true;
        }
    }
    return false;
}

}  // namespace

GAME_TEAM_COUNTERS* GameStats_GetTeamCounters(const AI_TEAM* team) {
    const int32_t side = CountersSideOf(team);
    return side < 0 ? nullptr : &g_TeamCounters[side];
}

void GameStats_ResetTeamCounters() {
    g_TeamCounters[0] = GAME_TEAM_COUNTERS{};
    g_TeamCounters[1] = GAME_TEAM_COUNTERS{};
    g_ShotWords = COUNTERS_SHOT_WORDS{{0, 0}, 0, -1};
}

void GameStats_RunPlayReset() {
    BOXSCORE_PLAY_STATE* play = GameStats_GetPlayState();
    const int32_t kept = play->pending_after_turnover;
    CountersResetDetectorsAndContext();
    play->pending_after_turnover = kept;
}

void GameStats_RunPlayResetWithBallCheck() {
    // Asking for the holder reports a world without a game ball.
    AI_GetGameBallHandler();
    GameStats_RunPlayReset();
}

void GameStats_RunPlayResetForPossession(AI_TEAM* team) {
    if (!team) return;
    CountersResetDetectorsAndContext();
    GameStats_GetPlayState()->pending_after_turnover = 1;
}

void GameStats_StartShotContextDetectors() {
    for (int32_t i = 0; i < SHOT_CONTEXT_DETECTOR_COUNT; ++i) {
        const SHOT_CONTEXT_DETECTOR* detector = ShotContextDetectors_Get(i);
        if (detector && detector->start) detector->start();
    }
}

void GameStats_PassToThirdDetector(int32_t argument) {
    const SHOT_CONTEXT_DETECTOR* detector = ShotContextDetectors_Get(2);
    if (detector && detector->event) detector->event(argument);
}

void GameStats_NoteShotKindAtRelease(const AI_ACTOR* shooter) {
    GameStats_GetPlayState()->shooting_foul = 0;
    CountersNoteShotKinds(shooter);
}

void GameStats_NoteShotKind(const AI_ACTOR* shooter) { CountersNoteShotKinds(shooter); }

int32_t GameStats_GetMadeShotKindFlag(int32_t which) {
    return which == 0 || which == 1 ? g_ShotWords.made_kind_flags[which] : 0;
}

void GameStats_SetCanCountWord(int32_t value) { g_ShotWords.can_count = value; }

bool GameStats_CanPendingShotCount() {
    const BOXSCORE_PLAY_STATE* play = GameStats_GetPlayState();
    return g_ShotWords.can_count != 0 && !play->shooting_foul && !play->offensive_foul && !play->third_foul_flag;
}

int32_t GameStats_GetAssistUserIndex() { return g_ShotWords.assist_user; }
void GameStats_SetAssistUserIndex(int32_t user) { g_ShotWords.assist_user = user; }

bool GameStats_IsCountingOn() { return GameStats_IsCounting(); }

void GameStats_CreditTeamRebound(AI_TEAM* team) {
    if (!team) return;
    BOXSCORE_PLAY_STATE* play = GameStats_GetPlayState();
    play->rebound_candidate = nullptr;
    play->pending_after_turnover = 0;
    GAME_TEAM_COUNTERS* counters = GameStats_GetTeamCounters(team);
    if (!GameStats_IsCountingOn() || !counters) return;
    counters->team_rebounds[CountersLine()] += 1;
    if (CountersLine() != 0) counters->team_rebounds[0] += 1;
}

void GameStats_OnPossessionGained(AI_TEAM* team, AI_TEAM* other) {
    if (!GameStats_IsCountingOn()) return;
    if (GAME_TEAM_STAT_BLOCK* gained = CountersBlockOf(team)) {
        gained->possession_clock_running = 1;
        gained->possessions[CountersLine()] += 1;
        if (CountersLine() != 0) gained->possessions[0] += 1;
    }
    if (GAME_TEAM_STAT_BLOCK* lost = CountersBlockOf(other)) lost->possession_clock_running = 0;
}

void GameStats_ScorePossession(AI_TEAM* team, int32_t flag) {
    GAME_TEAM_STAT_BLOCK* block = CountersBlockOf(team);
    if (!block || !GameStats_IsCountingOn()) return;
    const float start = CountersPossessionStart();
    const bool scored = CountersTimeOf(History_FindLastEventOfType(kCountersHistoryBasket)) >= start + kCountersTimeMargin ||
                        (flag && CountersFlaggedSince(start));
    int32_t* streaks = block->possession_streaks;
    if (scored) {
        streaks[GAME_TEAM_SCORING_POSSESSIONS_IN_ROW] += 1;
        streaks[GAME_TEAM_EMPTY_POSSESSIONS_IN_ROW] = 0;
    } else if (History_GetTime() >= start + kCountersEmptyAfter ||
               CountersTimeOf(History_FindLastEventOfType(kCountersHistoryEmptyEnd)) >= start + kCountersTimeMargin) {
        streaks[GAME_TEAM_EMPTY_POSSESSIONS_IN_ROW] += 1;
        streaks[GAME_TEAM_SCORING_POSSESSIONS_IN_ROW] = 0;
    }
}

void GameStats_CountTimeout(AI_TEAM* team) {
    if (GAME_TEAM_STAT_BLOCK* block = CountersBlockOf(team)) block->timeouts_called += 1;
}

void GameStats_CountEjection(const AI_ACTOR* player) {
    AI_QBL_ACTOR* actor = player ? const_cast<AI_ACTOR*>(player)->AsQblActor() : nullptr;
    if (GAME_TEAM_COUNTERS* counters = GameStats_GetTeamCounters(actor ? actor->team : nullptr)) counters->ejections += 1;
}

void GameStats_StartQuickPlayStamp(AI_TEAM* team) {
    if (GAME_TEAM_STAT_BLOCK* block = CountersBlockOf(team)) block->quick_play_stamp = History_GetWorldTime();
}

void GameStats_ClearQuickPlayStamp(AI_TEAM* team) {
    if (GAME_TEAM_STAT_BLOCK* block = CountersBlockOf(team)) block->quick_play_stamp = 0.0f;
}

void GameStats_SetTeamFouls(int32_t side, int32_t line, int32_t value) {
    GAME_TEAM_STAT_BLOCK* block = GameStats_GetTeamBlock(side == 1 ? 1 : 0);
    if (!block || line < 0 || line >= GAME_STAT_PERIODS) return;
    block->team_fouls[0] = value;
    block->team_fouls[line] = value;
}

float GameStats_GetPossessionSeconds(const GAME_TEAM_STAT_BLOCK* record) {
    if (!record || GameMode_GetSetupMode() == kCountersNoPossessionClockMode) return 0.0f;
    return static_cast<float>(record->possession_seconds);
}

void BoxScore_Clear(GAME_PLAYER_STAT_BLOCK* block) {
    if (block) *block = GAME_PLAYER_STAT_BLOCK{};
}

void BoxScore_TakeBackSteal(GAME_PLAYER_STAT_BLOCK* block, int32_t period) {
    if (!block) return;
    const int32_t line = std::clamp(period, 0, GAME_STAT_OVERTIME_RECORD);
    if (block->play[line].steals == 0) return;
    block->play[line].steals -= 1;
    if (line != 0 && block->play[0].steals > 0) block->play[0].steals -= 1;
}

void GameStats_SetPendingStealPair(const AI_ACTOR* thief, const AI_ACTOR* victim) {
    GameStats_GetPlayState()->pending_thief = thief;
    GameStats_GetPlayState()->pending_victim = victim;
}

void GameStats_NoteToucherOfCatcher(const AI_ACTOR* toucher, const AI_ACTOR* holder) {
    BOXSCORE_PLAY_STATE* play = GameStats_GetPlayState();
    if (!holder || holder != play->last_catcher) return;
    AI_QBL_ACTOR* actor = toucher ? const_cast<AI_ACTOR*>(toucher)->AsQblActor() : nullptr;
    if (actor && actor->team && actor->team == GameFlow_GetState()->defense) play->first_defensive_toucher = toucher;
}
