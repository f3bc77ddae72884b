#include "basketball/ai/bench_reactions.h"

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bench_react_services.h"
#include "basketball/ai/bench_services.h"
#include "basketball/ai/bhv_bench.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/world_start.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/system/kzrandom.h"
#include "common/ai/ai_calltrace.h"

namespace {

struct BENCH_REACTION_STATE {
    int32_t stagger = 0;
    int32_t weight = 0;
    int32_t lock = 0;
    int32_t team_levels[2] = {1, 1};
};
BENCH_REACTION_STATE g_bench_reactions;

constexpr float kBenchStagger[BENCH_STAGGER_COUNT] = {0.15f, 0.0f, 0.35f, 0.15f, 0.05f, 0.2f,
                                                      0.45f, 0.15f, 0.35f, 0.1f,  0.25f};
constexpr float kBenchDejectedChance = 0.6f;

float BenchDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandom())); }

// Starts a one-shot when the actor may react; answers the weight, which
// counts whether or not it started.
int32_t BenchOneShot(AI_QBL_ACTOR* actor, int32_t id, float stagger_factor, int32_t weight) {
    if (!Bench_CanReact(actor)) return 0;
    const float start = Bhv_GetGameTime() + (stagger_factor > 0.0f ? Bench_NextStaggerDelay(stagger_factor) : 0.0f);
    Bench_PushOneShot(actor, start, id);
    return weight;
}

using BENCH_REACTION = int32_t (*)(AI_QBL_ACTOR* actor, int32_t argument);

int32_t BenchCheer(AI_QBL_ACTOR* actor, int32_t) { return BenchOneShot(actor, 166, 0.0f, 1); }
int32_t BenchBigCheer(AI_QBL_ACTOR* actor, int32_t) { return BenchOneShot(actor, 164, 0.5f, 2); }
int32_t BenchApplaud(AI_QBL_ACTOR* actor, int32_t) { return BenchOneShot(actor, 167, 0.0f, 1); }
int32_t Bench163(AI_QBL_ACTOR* actor, int32_t) { return BenchOneShot(actor, 163, 0.5f, 0); }
int32_t Bench162(AI_QBL_ACTOR* actor, int32_t) { return BenchOneShot(actor, 162, 2.0f, 0); }
int32_t Bench183(AI_QBL_ACTOR* actor, int32_t) { return BenchOneShot(actor, 183, 0.5f, 0); }
int32_t Bench187(AI_QBL_ACTOR* actor, int32_t) { return BenchOneShot(actor, 187, 0.5f, 0); }
int32_t Bench184(AI_QBL_ACTOR* actor, int32_t) { return BenchOneShot(actor, 184, 0.5f, 0); }
int32_t Bench185(AI_QBL_ACTOR* actor, int32_t) { return BenchOneShot(actor, 185, 0.5f, 0); }
int32_t Bench188(AI_QBL_ACTOR* actor, int32_t) { return BenchOneShot(actor, 188, 0.5f, 0); }
int32_t Bench186(AI_QBL_ACTOR* actor, int32_t) { return BenchOneShot(actor, 186, 0.0f, 0); }
int32_t BenchCoachOnly(AI_QBL_ACTOR* actor, int32_t) {
    return actor->kind == AI_KIND_BENCH_PLAYER ? BenchOneShot(actor, 189, 0.5f, 0) : 0;
}
int32_t BenchDejected(AI_QBL_ACTOR* actor, int32_t) {
    return BenchOneShot(actor, BenchDraw() < kBenchDejectedChance ? 173 : 168, 0.5f, -1);
}
int32_t BenchDejectedLate(AI_QBL_ACTOR* actor, int32_t) {
    return BenchOneShot(actor, BenchDraw() < kBenchDejectedChance ? 173 : 169, 2.0f, -1);
}
int32_t BenchMurmur(AI_QBL_ACTOR* actor, int32_t) {
    return BenchOneShot(actor, BenchDraw() < kBenchDejectedChance ? 172 : 170, 2.0f, 0);
}
// The reactions that live with other behaviours (the ball watch, the
// scorer's table, the world start and the celebrations).
int32_t BenchOther20(AI_QBL_ACTOR* actor, int32_t argument) { return Bench_ReactOther(actor, 20, argument), 0; }
int32_t BenchOther21(AI_QBL_ACTOR* actor, int32_t argument) { return Bench_ReactOther(actor, 21, argument), 0; }
int32_t BenchOther25(AI_QBL_ACTOR* actor, int32_t argument) { return Bench_ReactOther(actor, 25, argument), 0; }
int32_t BenchReactionStandUp(AI_QBL_ACTOR* actor, int32_t argument) { return Bench_StandUpForScorerTable(actor, argument), 0; }
int32_t BenchOther27(AI_QBL_ACTOR* actor, int32_t argument) { return Bench_ReactOther(actor, 27, argument), 0; }
int32_t BenchOther28(AI_QBL_ACTOR* actor, int32_t argument) { return Bench_ReactOther(actor, 28, argument), 0; }
int32_t BenchOther29(AI_QBL_ACTOR* actor, int32_t argument) { return Bench_ReactOther(actor, 29, argument), 0; }

#define BENCH_ALL(OP) {OP, OP, OP, OP}
const BENCH_REACTION kBenchTable[BENCH_EVENT_COUNT][BENCH_REACTION_COLUMNS] = {
    {nullptr, nullptr, nullptr, nullptr},
    BENCH_ALL(BenchBigCheer),
    BENCH_ALL(BenchDejected),
    {Bench162, Bench163, Bench184, Bench163},
    {BenchDejectedLate, BenchDejectedLate, BenchDejected, BenchDejectedLate},
    BENCH_ALL(Bench162),
    {BenchMurmur, BenchMurmur, Bench187, BenchMurmur},
    BENCH_ALL(Bench162),
    BENCH_ALL(BenchMurmur),
    {Bench162, Bench163, Bench186, BenchBigCheer},
    {BenchMurmur, BenchDejectedLate, BenchDejectedLate, BenchDejectedLate},
    {Bench186, Bench186, Bench186, BenchBigCheer},
    BENCH_ALL(BenchDejected),
    BENCH_ALL(Bench162),
    {Bench188, Bench188, Bench188, BenchMurmur},
    {Bench162, Bench163, BenchBigCheer, Bench162},
    BENCH_ALL(Bench162),
    BENCH_ALL(BenchMurmur),
    {Bench162, BenchApplaud, BenchCheer, BenchCheer},
    {BenchDejectedLate, BenchDejectedLate, BenchDejected, BenchDejectedLate},
    BENCH_ALL(BenchOther20),
    BENCH_ALL(BenchOther21),
    {Bench183, Bench183, Bench183, Bench163},
    {Bench185, Bench185, Bench185, Bench163},
    {nullptr, BenchCoachOnly, BenchCoachOnly, BenchCoachOnly},
    BENCH_ALL(BenchOther25),
    BENCH_ALL(BenchReactionStandUp),
    BENCH_ALL(BenchOther27),
    BENCH_ALL(BenchOther28),
    BENCH_ALL(BenchOther29),
};
#undef BENCH_ALL

bool BenchIgnoresBusy(int32_t event) { return event == 0 || (event >= 26 && event <= 29); }

}  // namespace

float Bench_NextStaggerDelay(float factor) {
    g_bench_reactions.stagger = (g_bench_reactions.stagger + 1) % BENCH_STAGGER_COUNT;
    return factor * kBenchStagger[g_bench_reactions.stagger];
}

int32_t Bench_GetStaggerCounter() { return g_bench_reactions.stagger; }

void Bench_SetReactionLock(int32_t lock) { g_bench_reactions.lock = lock; }

void Bench_ResetReactionState() {
    g_bench_reactions.stagger = 0;
    g_bench_reactions.weight = 0;
    g_bench_reactions.team_levels[0] = g_bench_reactions.team_levels[1] = 1;
}

int32_t Bench_GetTeamReactionLevel(int32_t side) {
    return side == 0 || side == 1 ? g_bench_reactions.team_levels[side] : 1;
}

bool Bench_CanReact(AI_QBL_ACTOR* actor) {
    if (!actor || Injury_IsTeamPlayerOut(actor)) return false;
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    const int32_t mode = data ? data->motion_mode_type : 0;
    // A player busy moving reacts only now and then.
    return !(BenchDraw() >= 0.6f && mode != 0 && mode != 7);
}

void Bench_React(AI_QBL_ACTOR* actor, int32_t event, int32_t argument) {
    if (!actor || g_bench_reactions.lock || Bhv_HasShaggerWait(actor)) return;
    if (event < 0 || event >= BENCH_EVENT_COUNT) return;
    if (!BenchIgnoresBusy(event) && Bench_IsActorBusy(actor)) return;
    int32_t column = 1;
    if (actor->kind == AI_KIND_BENCH_PLAYER) {
        Sub_RemoveFromTable(actor);
        if (actor->team) column = actor->team->bench_reaction_column;
    }
    if (column < 0 || column >= BENCH_REACTION_COLUMNS) return;
    if (const BENCH_REACTION reaction = kBenchTable[event][column])
        g_bench_reactions.weight += reaction(actor, argument);
}

int32_t Bench_ReactTeam(AI_TEAM* team, int32_t event, int32_t argument) {
    AiTrace_Record("Bench_ReactTeam", static_cast<float>(event));
    g_bench_reactions.weight = 0;
    if (!team) return 1;
    for (AI_PLAYER* player = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; player; player = player->next_teammate)
        Bench_React(player, event, argument);
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(1); actor; actor = AI_NextInList(actor))
        if (actor->team && actor->team->away == team->away) Bench_React(actor, event, argument);
    const int32_t sum = g_bench_reactions.weight;
    const int32_t level = sum < -1 ? 0 : sum > 1 ? 2 : 1;
    g_bench_reactions.team_levels[team->away ? 1 : 0] = level;
    return level;
}

void Bench_ReturnToSeat(AI_QBL_ACTOR* actor) {
    if (!actor || Bhv_FindActorBehaviour(actor, Bhv_IsClass<BHV_BENCHBACKUPTOSEAT>)) return;
    Bench_PushBackUpToSeat(actor);
    Bench_PushFaceAwayFromSeat(actor);
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    const int32_t mode = data ? data->motion_mode_type : 0;
    if (mode == 7 || mode == 8)
        Bench_PushFinishSitOrStand(actor);
    else
        Bench_PushPause(actor, 0.2f * BenchDraw());
}

uint32_t Bench_GetReactionClip(int32_t reaction_id) {
    struct BENCH_CLIP {
        int32_t id;
        uint32_t clip;
    };
    static const BENCH_CLIP kClips[] = {
        {162, KZStringCrcConst("bench_react_watch")},     {163, KZStringCrcConst("bench_react_nod")},
        {164, KZStringCrcConst("bench_react_big_cheer")}, {166, KZStringCrcConst("bench_react_cheer")},
        {167, KZStringCrcConst("bench_react_applaud")},   {168, KZStringCrcConst("bench_react_head_down")},
        {169, KZStringCrcConst("bench_react_slump")},     {170, KZStringCrcConst("bench_react_murmur")},
        {172, KZStringCrcConst("bench_react_turn_away")}, {173, KZStringCrcConst("bench_react_hands_on_head")},
        {176, KZStringCrcConst("bench_react_dodge_ball")}, {178, KZStringCrcConst("bench_react_stand_up")},
        {183, KZStringCrcConst("bench_react_point")},     {184, KZStringCrcConst("bench_react_fist")},
        {185, KZStringCrcConst("bench_react_wave_off")},  {186, KZStringCrcConst("bench_react_jump")},
        {187, KZStringCrcConst("bench_react_shrug")},     {188, KZStringCrcConst("bench_react_towel")},
        {189, KZStringCrcConst("bench_react_call_over")},
    };
    for (const BENCH_CLIP& entry : kClips)
        if (entry.id == reaction_id) return entry.clip;
    return 0;
}
