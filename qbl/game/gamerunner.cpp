#include "qbl/game/gamerunner.h"

#include <cstdio>
#include <string>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_gameevents.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gameflow/gameflow_boxscore.h"
#include "basketball/gameflow/gameflow_shots.h"
#include "basketball/gameflow/gameflow_stoppages.h"
#include "basketball/gameflow/gamestatblock.h"
#include "common/ai/ai_clock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/gametypes/gametype_normal.h"
#include "common/conversation/gamestate.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/menus/menustack.h"
#include "qbl/game/game.h"
#include "qbl/game/gameframe.h"
#include "qbl/game/gamerunner_boxscore.h"
#include "qbl/game/gametrace.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// A game that never ends (a tie is played on) is stopped after this many
// periods' worth of frames.
constexpr int32_t GAMERUNNER_PERIOD_LIMIT = 12;

class GAMERUNNER_FLOW_WATCH : public AI_GAME_FLOW_EVENT_SUBSCRIBER {
public:
    void QuarterEnded(int32_t period) override {
        ++quarters;
        GameTrace_Step("QuarterEnded", period);
    }
    void GameEnded(int32_t period) override {
        ended = 1;
        GameTrace_Step("GameEnded", period);
    }
    int32_t quarters = 0;
    int32_t ended = 0;
};

void GameRunner_SetUpMatch(int32_t quarter_minutes) {
    GameMode_SetDefaultTeams();
    GameMode_SetSetupMode(1);
    for (GAMEMODE_USER_SLOT& slot : GameMode_GetSetup()->Slots) slot.Side = GAMEMODE_SIDE_NONE;
    if (quarter_minutes > 0) GameRules_SetQuarterMinutes(quarter_minutes);
    // The launcher makes the exhibition's game type current; the game menu
    // activates it and the world's start starts it.
    GameType_DestroyCurrent();
    GAMETYPE_DESCRIPTION description{};
    GameType_SetUpMode(&description, 1);
    GameType_SetCurrent(GameType_Construct<GAMETYPE_NORMAL>(description));
    LoadingAnimationManager_InitModule(1);
    LoadingAnimationManager_SelectContext(GAMERUNNER_CONTEXT);
    LoadingAnimationManager_LoadScreenResources();
}

// No behaviours move players yet: whatever the game flow waits on (the tip,
// an inbound, the restart of a period) completes at once, and play goes
// live with the period clock running.
// Answers whether play went live.
bool GameRunner_CompleteWaitingBehaviours() {
    GAME_FLOW_STATE* state = GameFlow_GetState();
    if (state->game_over || GameFlow_IsStoppagePending()) return false;
    const int32_t game_state = GameType_GetGameState();
    if (game_state == GAME_STATE_LIVE || game_state == GAME_STATE_PERIOD_END || game_state == 11) return false;
    if (game_state == GAME_STATE_NONE) return false;
    GameType_SetGameState(GAME_STATE_LIVE);
    if (state->period_clock.flags & AICLOCK_FLAG_IN_USE) AiClock_Resume(&state->period_clock);
    return true;
}

// Nobody shoots yet, so every game would stay tied and play overtime for
// ever: half a minute before the end of the fourth period the home side's
// first court player is credited a made two through the made-shot sequence
// and the box score, as a real basket would be.
constexpr double GAMERUNNER_CREDIT_TIME = 30.0;
constexpr int32_t GAMERUNNER_LAST_PERIOD = 4;

bool GameRunner_CreditHomeTwo() {
    AI_TEAM* home = AI_GetTeam(0);
    AI_BALL* ball = AI_GetGameBall();
    AI_PLAYER* scorer = nullptr;
    for (int32_t slot = 0; home && !scorer && slot < AITEAM_SLOT_COUNT; ++slot) scorer = home->slots[slot];
    if (!scorer || !ball) return false;
    ball->flags = 0;
    GameFlow_OnShotReleased(scorer, ball);
    ball->flags &= ~BOXSCORE_BALL_THREE_POINT_FLAG;
    GAME_SHOT_RECORD shot{};
    shot.shooter = scorer;
    shot.ball = ball;
    GameStats_RecordMadeShot(scorer, &shot);
    GameTrace_Note("made two by home slot 0");
    return true;
}

// The box score keeps no blocks of its own yet: the runner hands in one per
// court player and one per side for the game.
GAME_PLAYER_STAT_BLOCK g_runner_player_blocks[2][AITEAM_SLOT_COUNT];
GAME_TEAM_STAT_BLOCK g_runner_team_blocks[2];

void GameRunner_BindBoxScore() {
    GameStats_ResetStandIn();
    for (int32_t side = 0; side < 2; ++side) {
        g_runner_team_blocks[side] = GAME_TEAM_STAT_BLOCK{};
        GameStats_SetTeamBlock(side, &g_runner_team_blocks[side]);
        const AI_TEAM* team = AI_GetTeam(side);
        for (int32_t slot = 0; team && slot < AITEAM_SLOT_COUNT; ++slot) {
            if (!team->slots[slot]) continue;
            g_runner_player_blocks[side][slot] = GAME_PLAYER_STAT_BLOCK{};
            GameStats_AddSidePlayer(side, team->slots[slot]);
            GameStats_SetPeriodStats(team->slots[slot], &g_runner_player_blocks[side][slot]);
        }
    }
}

bool GameRunner_IsCreditDue() {
    const GAME_FLOW_STATE* state = GameFlow_GetState();
    return state->current_period == GAMERUNNER_LAST_PERIOD && GameType_GetGameState() == GAME_STATE_LIVE &&
           state->period_clock.time <= GAMERUNNER_CREDIT_TIME;
}

}  // namespace

GAMERUNNER_RESULT GameRunner_PlayGame(MENUKIT_MENU_STACK* stack, int32_t quarter_minutes) {
    GAMERUNNER_RESULT result{};
    GameRunner_SetUpMatch(quarter_minutes);
    stack->frame_time = GAMERUNNER_STEP;
    stack->Push(Game_GetMenu());
    result.set_up = Game_IsActive() ? 1 : 0;
    GAMERUNNER_FLOW_WATCH watch;
    AI_WORLD_FULL* world = AI_GetGameWorld();
    AI_GAME_FLOW_EVENT_MANAGER* events = world ? world->GetGameFlowEventManager() : nullptr;
    if (events) events->Subscribe(&watch);
    const int64_t frame_limit =
        static_cast<int64_t>(GameRules_GetQuarterMinutes()) * 60 * 60 * GAMERUNNER_PERIOD_LIMIT;
    if (result.set_up) GameRunner_BindBoxScore();
    bool credited = false;
    bool tipped = false;
    while (result.set_up && !watch.ended && result.frames < frame_limit) {
        stack->frame_time = GAMERUNNER_STEP;
        if (GameRunner_CompleteWaitingBehaviours() && !tipped) {
            GameTrace_Note("tip-off");
            tipped = true;
        }
        if (!credited && GameRunner_IsCreditDue()) credited = GameRunner_CreditHomeTwo();
        Game_UpdateFrame(stack);
        Game_DrawFrame();
        ++result.frames;
    }
    if (events) events->RemoveSubscriber(&watch);
    if (result.set_up) {
        GAMERUNNER_BOX_SCORE box;
        GameRunner_TakeBoxScore(&box, GameClock_GetElapsedGameTime());
    }
    result.ended = watch.ended;
    result.quarters_ended = watch.quarters;
    result.home_score = GameStats_GetHomeScore();
    result.away_score = GameStats_GetAwayScore();
    if (const TEAMDATA* home = Game_GetHomeTeam()) result.home_team_id = home->TeamId;
    if (const TEAMDATA* away = Game_GetAwayTeam()) result.away_team_id = away->TeamId;
    stack->Pop();
    GameStats_ResetStandIn();
    return result;
}

void GameRunner_Describe(const GAMERUNNER_RESULT& result, int32_t number, char* text, int32_t size) {
    std::snprintf(text, static_cast<size_t>(size), "game %d: %d v %d %s and %s %d-%d", number, result.home_team_id,
                  result.away_team_id, result.set_up ? "set up" : "not set up",
                  result.ended ? "ended" : "stopped unfinished", result.home_score, result.away_score);
}

namespace {
std::string g_runner_summary;
}  // namespace

void GameRunner_PlayOptionGames(MENUKIT_MENU_STACK* stack, int32_t games, int32_t quarter_minutes,
                                void (*write_line)(const char* text)) {
    g_runner_summary = "games played: " + std::to_string(games) + " (";
    for (int32_t number = 1; number <= games && stack; ++number) {
        const GAMERUNNER_RESULT result = GameRunner_PlayGame(stack, quarter_minutes);
        char text[160];
        GameRunner_Describe(result, number, text, sizeof text);
        g_runner_summary += (number > 1 ? ", " : "") + std::string(text);
        if (write_line) write_line((std::string("qbl: ") + text).c_str());
    }
    g_runner_summary += ")";
}

const char* GameRunner_GetSummary() { return g_runner_summary.c_str(); }
