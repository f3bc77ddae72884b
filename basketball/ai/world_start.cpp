#include "basketball/ai/world_start.h"

#include "basketball/ai/actionsupport_users.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_injury_game.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_replay.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_timestamp.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/bhv_worldstart.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/collision_registry.h"
#include "basketball/ai/courtzones.h"
#include "basketball/ai/crowd_intensity.h"
#include "basketball/ai/defense_help_graph.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/game_start.h"
#include "basketball/ai/generic_props.h"
#include "basketball/ai/layup_table.h"
#include "basketball/ai/mvs_fall_content.h"
#include "basketball/ai/mood.h"
#include "basketball/ai/mvs_frame_update.h"
#include "basketball/ai/mvs_motion_resource.h"
#include "basketball/ai/population.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/ai/stats_module.h"
#include "basketball/ai/team_play.h"
#include "basketball/ai/userplaystats.h"
#include "basketball/ai/world_resets.h"
#include "basketball/gameflow/gameflow_record.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/situation_clock.h"
#include "basketball/specialevents/census.h"
#include "basketball/specialevents/specialevent_hooks.h"
#include "common/history/history.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/coaching/coach_difficulty.h"

namespace {

KZRANDOM g_ai_random{};
int32_t g_start_count = 0;
int32_t g_parameter = 0;

// The spawn chain: each spawner takes the next free id and answers the next.
int32_t SpawnPopulation(const ACTOR_CENSUS& census, AI_WORLD_FULL* world) {
    const int32_t* c = census.Counts;
    int32_t id = AI_CreatePlayerPool(c[CENSUS_HOME_COURT] + c[CENSUS_AWAY_COURT], 0, world);
    id = AI_SpawnBenchPlayers(c[CENSUS_HOME_BENCH] + c[CENSUS_AWAY_BENCH], id, world);
    AI_CreateTeams();
    id = AI_SpawnCoaches(c[CENSUS_COACHES], id, world);
    id = AI_SpawnAssistantCoaches(c[CENSUS_ASSISTANT_COACHES], id, world);
    id = AI_SpawnOfficials(c[CENSUS_OFFICIALS], id, world);
    id = AI_SpawnCheerleaders(c[CENSUS_CHEERLEADERS], id, world);
    id = AI_SpawnMascots(c[CENSUS_MASCOTS], id, world);
    id = AI_SpawnCameramen(c[CENSUS_CAMERAMEN], id, world);
    id = AI_SpawnMopBoys(c[CENSUS_MOP_BOYS], id, world);
    id = AI_SpawnBallBoys(c[CENSUS_BALL_BOYS], id, world);
    id = AI_SpawnSideRep(c[CENSUS_SIDELINE_REPORTERS], id, world);
    id = AI_SpawnAnnouncers(c[CENSUS_ANNOUNCERS], id, world);
    id = AI_CreateExtraPool(c[CENSUS_EXTRAS], id, world, nullptr);
    return AI_SpawnCrowdMembers(c[CENSUS_CROWD], id, world);
}

void DestroyPopulation() {
    AI_DestroyTeams();
    CrowdMembers_Destroy();
    Extras_Destroy();
    AI_DestroyAnnouncers();
    AI_DestroySideRep();
    MopBoys_Destroy();
    AI_DestroyBallBoys();
    Cameramen_Destroy();
    Mascot_Destroy();
    Cheerleaders_Destroy();
    AI_DestroyOfficials();
    AI_DestroyCourtPlayers();
    AI_DestroyBenchPlayers();
    AI_DestroyAssistantCoachData();
    Coaches_Destroy();
}

// The game subsystems' per-game state back to a fresh game, in the order
// the later ones rely on the earlier.
void ResetGameSubsystems() {
    GameFlow_ResetForGame();
    ActionSupport_ResetUsers();
    BallFuture_Reset();
    Mvs_ResetForGame();
    ActionSupport_ResetPositions();
    Bhv_ResetForGame();
    Coach_ResetRecords();
    TeamAi_ResetForGame();
    ActionSupport_ResetPlayerRecords();
    Locomotion_ResetGameStats();
    TeamAi_InitClocks();
    TeamAi_ResetDefense();
}

// What the rules, the contests, the career and the coaching start per game.
void StartGameHooks() {
    GameType_SaveStartState();
    AI_CreateInputFeedbackData();
    SpecialEvent_StartContest();
    Tutorial_ClearDrillManager();
    Situation_InitClock();
    GameFlow_ResetPresentationActions();
    GameFlow_ResetGameStats();
    Mood_Init();
    Bhv_ResetDelayTimers();
    CareerStretch_StartGame();
    Coach_InitTeamAdjustments();
    TeamPlay_StartGame();
    AccoladeTracker_Create();
    Coach_ResetSubstitutionState();
    GameFlow_ResetGameRecord();
    Coach_InitDifficulty();
    AI_ResetPlayCalls();
    AI_ResetUserPlayStats();
    Tutorial_CreateVisualCues();
    Rhythm_ResetTimer();
    Badge_InitCourtPlayers();
}

}  // namespace

void AI_AdjustStaffCounts(ACTOR_CENSUS* census) {
    if (!Game_IsDunkContest() && !GameType_IsThreePointShootout()) return;
    census->Counts[CENSUS_COACHES] = 0;
    census->Counts[CENSUS_ASSISTANT_COACHES] = 0;
    census->Counts[CENSUS_OFFICIALS] = 0;
}

void AI_WORLD_FULL::StartWorld() {
    if (!populate) return;
    Signature_ResetState();
    AI_StartTimeStamp();
    AI_InitTimerPool();
    ActionSupport_ResetRatingCacheCursor();
    Mvs_Motion_ResetResource();
    Mvs_LoadModule();
    ACTOR_CENSUS census;
    census.Fill();
    AI_AdjustStaffCounts(&census);
    SpawnPopulation(census, this);
    const int32_t* c = census.Counts;
    AI_PlacePlayersForStart(c[CENSUS_HOME_COURT], c[CENSUS_HOME_BENCH], c[CENSUS_AWAY_COURT], c[CENSUS_AWAY_BENCH]);
    AI_BindRosters();
    AI_InitBalls(c[CENSUS_BALLS]);
    AI_CreateGenericProps();
    AI_InitCourtTuning();
    AI_InitCourtZones();
    GameFlow_Start();
    ResetGameSubsystems();
    Stats_StartGame();
    Col_StartGameCollision();
    History_StartGame();
    CrowdIntensity_Init();
    AiReplay_Create();
    ActionSupport_ResetActorMoveData();
    AI_CreateInjuryGameData();
    Bhv_FindBehaviourResources();
    Bhv_PlaceActorsForStart();
    Bhv_StartWorldBehaviours();
    ActionSupport_BuildCollisionPrimitives();
    Mvs_ResetDribbleRecords();
    Mvs_ResetShotRecords();
    // The layup states read the table's prepared entries from the first frame.
    LayupTable_Load();
    // Falls, get-ups and airborne moves resolve their clips once per world.
    Mvs_InitFallContent();
    Mvs_InitSidelineStates();
    Coach_InitPlayerRoles();
    StartGameHooks();
    // Every crowd member waits off stage until the crowd takes it.
    while (AI_CROWD_DUDE* member = AI_GetFirstCrowdMember(0)) AI_ReleaseCrowdMember(member);
}

void AI_WORLD_FULL::EndWorld() {
    if (!populate) return;
    Stats_EndGame();
    Tutorial_DestroyVisualCues();
    Coach_SetDifficulty(COACH_DEFAULT_DIFFICULTY);
    flags &= ~AI_WORLD_FLAG_TEAM_STATE;
    GameFlow_EndGameRecord();
    AccoladeTracker_Destroy();
    Coach_ClearTeamAdjustments();
    CareerStretch_EndGame();
    Bhv_ClearDelayFlag();
    GameFlow_RunEndHooks();
    AI_DestroyInjuryGameData();
    AiReplay_Destroy();
    History_EndGame();
    TeamAi_ClearAssignments();
    TeamAi_ReleaseClocks();
    GameFlow_ReleaseClocks();
    Bhv_ClearRecords();
    Col_DestroyActorCollisionData();
    Col_EndGameCollision();
    Mvs_EndGame();
    Mvs_ResetModule();
    LayupTable_Unload();
    Mvs_ReleaseFallContent();
    ActionSupport_EndUsers();
    DefenseHelp_ReleaseGraph();
    AI_SetGameBall(nullptr);
    AI_DestroyGenericProps();
    AI_DestroyBalls();
    DestroyPopulation();
    AI_ReleaseTimerPool();
    AI_StopTimeStamp();
    AI_DestroyInputFeedbackData();
    SpecialEvent_EndContest();
    Situation_ReleaseClock();
    CareerStretch_FreeBuffers();
}

void AI_StartGameWorld(int32_t parameter) {
    g_parameter = parameter;
    KZRandom_Seed(&g_ai_random, static_cast<uint32_t>(KZRandom_Next(KZRandom_GetGlobal())));
    AI_WORLD_FULL* world = AI_CreateFullWorld(AI_GetWorldSet(), AI_GAME_WORLD_ID);
    if (!world) return;
    AI_SetGameWorld(world);
    world->Start();
    ++g_start_count;
}

void AI_EndGameWorld() {
    AI_WORLD_FULL* world = AI_GetGameWorld();
    if (!world) return;
    world->Destroy();
    AI_SetGameWorld(nullptr);
}

int32_t AI_GetGameWorldStartCount() { return g_start_count; }
int32_t AI_GetGameWorldParameter() { return g_parameter; }
KZRANDOM* AI_GetRandom() { return &g_ai_random; }
