#include "basketball/ai/bhv_endgame.h"

#include <cmath>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_bench.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_generic.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameclock.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/roster/ratings.h"

namespace {

constexpr int32_t kEndGameTitleStage = 3;
constexpr float kEndGameRushChance[3] = {0.2f, 0.5f, 1.0f};
constexpr uint16_t kEndGameStillClass = 254;
constexpr float kEndGameRingRadius = 609.6f;
constexpr float kEndGameRingSpread = 152.4f;
constexpr float kEndGameRingEnd = 457.2f;
constexpr float kEndGameRingStand = 30.0f;
constexpr float kEndGameRushSpread = 609.6f;

// (min, max) seconds by stage level and whether the actor's team is ahead.
struct EndGameRange {
    float min, max;
};
constexpr EndGameRange kEndGameCourt[3][2] = {{{2, 6}, {2, 4}}, {{12, 18}, {2, 4}}, {{20, 30}, {4, 6}}};
constexpr EndGameRange kEndGameBench[3][2] = {{{10, 16}, {1, 2}}, {{10, 16}, {1, 3}}, {{50, 60}, {4, 6}}};
constexpr EndGameRange kEndGameStaff[3][2] = {{{5, 10}, {2, 3}}, {{8, 16}, {2, 4}}, {{20, 30}, {4, 5}}};

struct EndGameHandshake {
    int32_t registered = 0;
    int32_t slot = -1;
};
EndGameHandshake g_endgame_handshake;

float EndGameDraw() { return KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())); }
float EndGameNow() { return Bhv_GetGameTime(); }

int32_t EndGameTeamIndex(const AI_TEAM* team) { return team && team->away ? 1 : 0; }

bool EndGameIsAhead(const AI_QBL_ACTOR* actor) {
    return actor->team && GameStats_GetScoreMargin(EndGameTeamIndex(actor->team)) >= 1;
}

float EndGameDraw(const EndGameRange (&table)[3][2], const AI_QBL_ACTOR* actor) {
    const EndGameRange& range = table[Game_GetStageLevel()][EndGameIsAhead(actor) ? 0 : 1];
    return range.min + EndGameDraw() * (range.max - range.min);
}

bool EndGameIsTitleWithCareerTeam() {
    return GameSetup_GetStageWord() == kEndGameTitleStage &&
           (Career_IsCareerTeam(AI_GetTeam(0)) || Career_IsCareerTeam(AI_GetTeam(1)));
}

float EndGameRating(const AI_QBL_ACTOR* actor) {
    const PLAYERDATA* data = AI_GetActorPlayerData(actor);
    return data ? Player_GetOverallRatingValue(data) : 0.0f;
}

template <class VISIT>
void EndGameForEachTeamActor(const AI_TEAM* team, VISIT visit) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->team == team) visit(actor);
}

bool EndGameIsPlayer(const AI_QBL_ACTOR* actor) {
    return actor->kind == AI_KIND_COURT_PLAYER || actor->kind == AI_KIND_BENCH_PLAYER;
}

bool EndGameIsHeldBySequence(AI_QBL_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    return motion && (motion->qbl_flags & MVS_QBL_IN_SEQUENCE);
}

void EndGameHoldStill(AI_QBL_ACTOR* actor) {
    if (actor->collision) actor->collision->push_priorities[1] = kEndGameStillClass;
    if (actor->controller) {
        actor->controller->input.inputFlags &= ~0x1u;
        actor->controller->input.stickSpeed = 0.0f;
    }
}

// Busy: in the air, holding the ball or held by a sequence.
bool EndGameIsBusy(AI_QBL_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    return AI_ActorHasBall(actor) || EndGameIsHeldBySequence(actor) ||
           (motion && (motion->qbl_flags & MVS_QBL_AIRBORNE));
}

int32_t EndGameStubUpdate(const char* name) {
    AiTrace_Record(name);
    return 0;
}

}  // namespace

// ---- timings and choices ----

int32_t Game_GetStageLevel() {
    const int32_t word = GameSetup_GetStageWord();
    if (word == 0) return 0;
    if (word != kEndGameTitleStage) return 1;
    return Career_IsCareerTeam(AI_GetTeam(0)) || Career_IsCareerTeam(AI_GetTeam(1)) ? 2 : 1;
}

float EndGame_GetCourtStandDuration(AI_QBL_ACTOR* actor) {
    if (!actor) return 0.0f;
    int32_t facts[3];
    EndGame_GetBuzzerFacts(actor, facts);
    float hero = facts[0] && facts[2] ? 1.0f : 0.0f;
    if (EndGameIsTitleWithCareerTeam()) {
        AI_QBL_ACTOR* best = Team_GetBestPlayerExcept(actor->team, nullptr);
        if (actor == best)
            hero = 4.0f;
        else if (actor == Team_GetBestPlayerExcept(actor->team, best))
            hero = 2.0f;
    }
    return hero + EndGameDraw(kEndGameCourt, actor);
}

float EndGame_GetBenchStandDuration(AI_QBL_ACTOR* actor) { return actor ? EndGameDraw(kEndGameBench, actor) : 0.0f; }
float EndGame_GetStaffStandDuration(AI_QBL_ACTOR* actor) { return actor ? EndGameDraw(kEndGameStaff, actor) : 0.0f; }

int32_t EndGame_IsTeamStar(AI_QBL_ACTOR* actor) {
    if (!actor || !EndGameIsPlayer(actor) || !EndGameIsTitleWithCareerTeam()) return 0;
    return Team_GetBestPlayerExcept(actor->team, nullptr) == actor ? 1 : 0;
}

int32_t EndGame_ShouldRushCourt(AI_QBL_ACTOR* actor) {
    if (!actor || actor->kind != AI_KIND_BENCH_PLAYER) return 0;
    return EndGameDraw() < kEndGameRushChance[Game_GetStageLevel()] ? 1 : 0;
}

float EndGame_GetRushSpeed(int32_t prefer_fast) {
    const int32_t level = Game_GetStageLevel();
    const int32_t speed_class = prefer_fast ? (level == 0 ? 1 : 2) : level;
    const float r = EndGameDraw();
    if (speed_class == 0) return 0.41f + 0.215f * r;
    if (speed_class == 1) return 0.635f + 0.265f * r;
    return 0.91f + 0.09f * r;
}

AI_QBL_ACTOR* Team_GetBestPlayerExcept(AI_TEAM* team, const AI_QBL_ACTOR* actor) {
    AI_QBL_ACTOR* best = nullptr;
    float best_rating = 0.0f;
    EndGameForEachTeamActor(team, [&](AI_QBL_ACTOR* candidate) {
        if (!EndGameIsPlayer(candidate) || candidate == actor) return;
        const float rating = EndGameRating(candidate);
        if (!best || rating > best_rating) {
            best = candidate;
            best_rating = rating;
        }
    });
    return best;
}

AI_QBL_ACTOR* EndGame_FindHero(AI_TEAM* team) {
    if (!team || !GameMode_IsEndGameHeroOn()) return nullptr;
    AI_QBL_ACTOR* hero = nullptr;
    bool stopped = false;
    EndGameForEachTeamActor(team, [&](AI_QBL_ACTOR* actor) {
        if (stopped || hero || !EndGameIsPlayer(actor)) return;
        int32_t facts[3];
        EndGame_GetBuzzerFacts(actor, facts);
        if (!facts[0] || !facts[2]) {
            stopped = true;
            return;
        }
        if (facts[1]) hero = actor;
    });
    return hero;
}

void EndGame_StageWinnersRing() {
    AI_TEAM* home = AI_GetTeam(0);
    AI_TEAM* away = AI_GetTeam(1);
    AI_TEAM* winners = GameStats_GetScoreMargin(0) < 0 ? away : home;
    AI_TEAM* losers = winners == home ? away : home;
    int32_t bench = 0;
    int32_t court = 0;
    EndGameForEachTeamActor(winners, [&](AI_QBL_ACTOR* actor) {
        bench += actor->kind == AI_KIND_BENCH_PLAYER ? 1 : 0;
        court += actor->kind == AI_KIND_COURT_PLAYER ? 1 : 0;
    });
    Bhv_PlaceTeamListInRing(winners, AI_KIND_BENCH_PLAYER, 0, bench + court);
    Bhv_PlaceTeamListInRing(winners, AI_KIND_COURT_PLAYER, bench, bench + court);
    EndGameForEachTeamActor(losers, [](AI_QBL_ACTOR* actor) {
        if (!EndGameIsHeldBySequence(actor)) Bhv_WarpToLockerRoom(actor);
    });
}

// ---- the classes ----

int32_t BHV_ONCOURTAMBIENTSTAND::Update(AI_QBL_ACTOR* actor) {
    if (EndGameIsBusy(actor)) {
        wait_for_ambient = 1;
        return 0;
    }
    if (EndGameNow() > end_time &&
        (!Bhv_FindActorBehaviour(actor, Bhv_IsPlayToCrowd) || g_endgame_handshake.slot == -1))
        return BHV_RESULT_FINISHED;
    if (wait_for_ambient && MultiAmbient_TryStart(actor)) {
        ambient_started = 1;
        wait_for_ambient = 0;
        return 0;
    }
    EndGameHoldStill(actor);
    return 0;
}

int32_t BHV_BENCHAMBIENTSTAND::Update(AI_QBL_ACTOR* actor) {
    MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
    const int32_t posture = motion ? motion->motion_mode_type : 0;
    CON_CONTROLLER* controller = actor->controller;
    if (posture == 1 || posture == 2 || posture == 3 || posture == 8) {
        if (controller) controller->input.request = 178;
        return 0;
    }
    if (EndGameNow() > end_time) return BHV_RESULT_FINISHED;
    if (controller) {
        controller->input.stickSpeed = 0.0f;
        controller->input.inputFlags &= ~0x1u;
        const bool ahead = EndGameIsAhead(actor);
        controller->input.request = EndGameIsPlayer(actor) ? (ahead ? 165 : 171) : (ahead ? 162 : 170);
    }
    return 0;
}

int32_t BHV_SHAKEHANDSWITHOPPOSINGCOACH::Update(AI_QBL_ACTOR* actor) {
    (void)actor;
    return EndGameStubUpdate("BHV_SHAKEHANDSWITHOPPOSINGCOACH::Update");
}

void BHV_SHAKEHANDSWITHOPPOSINGCOACH::End(AI_QBL_ACTOR* actor) {
    if (g_endgame_handshake.registered) EndGame_ResetHandshake();
    if (actor->collision) actor->collision->push_priorities[1] |= 0x80u;
}

int32_t BHV_CONGRATULATEBUZZERSHOOTER::Update(AI_QBL_ACTOR* actor) {
    (void)actor;
    return EndGameStubUpdate("BHV_CONGRATULATEBUZZERSHOOTER::Update");
}

int32_t BHV_BUZZERSHOOTERCELEBRATE::Update(AI_QBL_ACTOR* actor) {
    if (EndGameIsBusy(actor)) {
        wait_for_ambient = 1;
        return 0;
    }
    if (EndGameNow() > end_time) return BHV_RESULT_FINISHED;
    if (wait_for_ambient && MultiAmbient_TryStart(actor)) {
        wait_for_ambient = 0;
        return 0;
    }
    EndGameHoldStill(actor);
    return 0;
}

int32_t BHV_PLAYTOCROWD::Update(AI_QBL_ACTOR* actor) {
    (void)actor;
    return EndGameStubUpdate("BHV_PLAYTOCROWD::Update");
}

BHV_RUSHCOURTFROMBENCH::BHV_RUSHCOURTFROMBENCH(AI_QBL_ACTOR* actor, int32_t prefer_hero) {
    AI_QBL_ACTOR* chosen = prefer_hero ? EndGame_FindHero(actor->team) : nullptr;
    if (!chosen) {
        int32_t seen = 0;
        EndGameForEachTeamActor(actor->team, [&](AI_QBL_ACTOR* candidate) {
            if (!EndGameIsPlayer(candidate)) return;
            ++seen;
            if (EndGameDraw() * static_cast<float>(seen) < 1.0f) chosen = candidate;
        });
    }
    if (chosen) {
        const float u = EndGameDraw();
        const float v = EndGameDraw();
        target = {chosen->position.x + u * kEndGameRushSpread - kEndGameRushSpread / 2.0f, 0.0f,
                  chosen->position.z + v * kEndGameRushSpread - kEndGameRushSpread / 2.0f, 1.0f};
    }
    run_speed = EndGame_GetRushSpeed(prefer_hero);
}

int32_t BHV_RUSHCOURTFROMBENCH::Update(AI_QBL_ACTOR* actor) {
    (void)actor;
    return EndGameStubUpdate("BHV_RUSHCOURTFROMBENCH::Update");
}

// ---- pushes ----

void Bhv_PushPlayToCrowd(AI_QBL_ACTOR* actor) {
    if (actor) Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_PLAYTOCROWD>());
}

void Bhv_PushOnCourtAmbientStand(AI_QBL_ACTOR* actor, float duration) {
    if (!actor || duration == 0.0f || std::isnan(duration)) return;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_ONCOURTAMBIENTSTAND>(EndGameNow() + duration, 1));
}

void Bhv_PushBenchAmbientStand(AI_QBL_ACTOR* actor, float duration) {
    if (!actor || duration == 0.0f || std::isnan(duration)) return;
    Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_BENCHAMBIENTSTAND>(EndGameNow() + duration));
}

void Bhv_PushRushCourtFromBench(AI_QBL_ACTOR* actor, int32_t prefer_hero) {
    if (actor) Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_RUSHCOURTFROMBENCH>(actor, prefer_hero));
}

void Bhv_PushShakeHandsWithOpposingCoach(AI_QBL_ACTOR* actor) {
    if (actor) Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_SHAKEHANDSWITHOPPOSINGCOACH>());
}

void Bhv_PushCongratulateBuzzerShooter(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* shooter, float delay) {
    if (actor)
        Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_CONGRATULATEBUZZERSHOOTER>(shooter, EndGameNow() + delay));
}

void Bhv_PushBuzzerShooterCelebrate(AI_QBL_ACTOR* actor, float duration) {
    if (actor) Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_BUZZERSHOOTERCELEBRATE>(EndGameNow() + duration));
}

void Bhv_DispatchTeamEndOfGame(AI_TEAM* team) {
    AiTrace_Record("EndGame_ClearInterviewWait");
    EndGameForEachTeamActor(team, [](AI_QBL_ACTOR* actor) {
        if (!actor->IsActive()) return;
        if (actor->kind == AI_KIND_COURT_PLAYER) {
            Bhv_PushOnCourtAmbientStand(actor, EndGame_GetCourtStandDuration(actor));
        } else if (actor->kind == AI_KIND_BENCH_PLAYER) {
            KZVECTOR4 substitute_spot;
            if (!Bench_GetSubstituteSpot(actor, &substitute_spot)) Bhv_PushBenchAmbientStand(actor, EndGame_GetBenchStandDuration(actor));
            Bench_PushPause(actor, 1.0f + 2.5f * EndGameDraw());
            MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
            if (motion && (motion->motion_mode_type == 7 || motion->motion_mode_type == 8))
                Bench_PushFinishSitOrStand(actor);
        } else if (actor->kind == AI_KIND_COACH) {
            Bhv_PushBenchAmbientStand(actor, EndGame_GetStaffStandDuration(actor));
        }
    });
}

void Bhv_PlaceTeamListInRing(AI_TEAM* team, int32_t actor_kind, int32_t first_slot, int32_t slot_count) {
    if (slot_count <= 0) return;
    int32_t k = 0;
    EndGameForEachTeamActor(team, [&](AI_QBL_ACTOR* actor) {
        if (actor->kind != actor_kind) return;
        const int32_t slot = first_slot + k++;
        if (EndGameIsHeldBySequence(actor)) return;
        if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) motion->motion_mode_type = 0;
        if (actor->controller) actor->controller->input.stickSpeed = 0.0f;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_QBL_NULL_STATE>(actor)), 0);
        const int32_t angle = static_cast<int32_t>(static_cast<int64_t>(slot) * 65536 / slot_count) & 0xffff;
        const float radians = static_cast<float>(angle) * 6.28318530718f / 65536.0f;
        const float radius = kEndGameRingRadius + kEndGameRingSpread * EndGameDraw();
        const float s = std::sin(radians);
        const float c = std::cos(radians);
        const float sign = std::fabs(c) > 1e-6f ? (c > 0.0f ? 1.0f : -1.0f) : (s >= 0.0f ? 1.0f : -1.0f);
        AnimActor_PlaceAt(actor, {s * radius, 0.0f, kEndGameRingEnd * sign + c * radius, 1.0f}, (angle + 32768) & 0xffff);
        Bhv_PushBehaviour(Bhv_GetStack(actor), AI_New<BHV_ONCOURTAMBIENTSTAND>(EndGameNow() + kEndGameRingStand, 0));
    });
}

bool Bhv_IsPlayToCrowd(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_PLAYTOCROWD::ClassId); }
int32_t Bhv_HasPlayToCrowd(AI_QBL_ACTOR* actor) { return Bhv_IsActorTopBehaviour(actor, Bhv_IsPlayToCrowd) ? 1 : 0; }
int32_t Bhv_IsTopFlag80(AI_QBL_ACTOR* actor) {
    AI_REF_PTR<BHV_BASE> top = Bhv_GetTopBehaviour(Bhv_GetStack(actor));
    return top && (top->flags & 0x80u) ? 1 : 0;
}

void EndGame_RegisterHandshake(int32_t slot) { g_endgame_handshake = {1, slot}; }
int32_t EndGame_GetHandshakeSlot() { return g_endgame_handshake.slot; }
void EndGame_ResetHandshake() { g_endgame_handshake = EndGameHandshake{}; }
