// The end of a game on court: how long each actor stands about, who the
// hero is, which bench players rush the floor and how fast, the behaviours
// that make the end look alive (stands, the coaches' handshake, the buzzer
// shooter's celebration, playing to the crowd, rushing the court), the team
// dispatch that hands them out, and the winners' ring around a basket end.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_TEAM;

class BHV_ONCOURTAMBIENTSTAND : public BHV_BASE {
    KZ_CLASS("BHV_ONCOURTAMBIENTSTAND", BHV_BASE)
    BHV_ONCOURTAMBIENTSTAND(float end, int32_t look_around) : end_time(end), look_around_allowed(look_around) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float end_time = 0.0f;
    int32_t look_around_allowed = 1;
    int32_t ambient_started = 0;
    int32_t wait_for_ambient = 1;
};

class BHV_BENCHAMBIENTSTAND : public BHV_BASE {
    KZ_CLASS("BHV_BENCHAMBIENTSTAND", BHV_BASE)
    explicit BHV_BENCHAMBIENTSTAND(float end) : end_time(end) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float end_time = 0.0f;
};

class BHV_SHAKEHANDSWITHOPPOSINGCOACH : public BHV_BASE {
    KZ_CLASS("BHV_SHAKEHANDSWITHOPPOSINGCOACH", BHV_BASE)
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    int32_t done = 0;
};

class BHV_CONGRATULATEBUZZERSHOOTER : public BHV_BASE {
    KZ_CLASS("BHV_CONGRATULATEBUZZERSHOOTER", BHV_BASE)
    BHV_CONGRATULATEBUZZERSHOOTER(AI_QBL_ACTOR* shooter, float start) : target(shooter), start_time(start) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    AI_QBL_ACTOR* target = nullptr;
    float start_time = 0.0f;
    float speed = 1.0f;
    int32_t turn_target = 0;
    int32_t arrived = 0;
    int32_t turning = 0;
};

class BHV_BUZZERSHOOTERCELEBRATE : public BHV_BASE {
    KZ_CLASS("BHV_BUZZERSHOOTERCELEBRATE", BHV_BASE)
    explicit BHV_BUZZERSHOOTERCELEBRATE(float end) : end_time(end) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float end_time = 0.0f;
    int32_t wait_for_ambient = 1;
};

class BHV_PLAYTOCROWD : public BHV_BASE {
    KZ_CLASS("BHV_PLAYTOCROWD", BHV_BASE)
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 crowd_point{0, 0, 0, 0};
    int32_t facing = 0;
};

class BHV_RUSHCOURTFROMBENCH : public BHV_BASE {
    KZ_CLASS("BHV_RUSHCOURTFROMBENCH", BHV_BASE)
    BHV_RUSHCOURTFROMBENCH(AI_QBL_ACTOR* actor, int32_t prefer_hero);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 target{0, 0, 0, 1};
    float run_speed = 0.0f;
    int32_t started = 0;
    int32_t standing = 1;
};

// ---- timings and choices ----

// How much the game matters: 0 an ordinary game, 1 a series game, 2 a
// title game of the user's career team.
int32_t Game_GetStageLevel();
float EndGame_GetCourtStandDuration(AI_QBL_ACTOR* actor);
float EndGame_GetBenchStandDuration(AI_QBL_ACTOR* actor);
float EndGame_GetStaffStandDuration(AI_QBL_ACTOR* actor);
int32_t EndGame_IsTeamStar(AI_QBL_ACTOR* actor);
int32_t EndGame_ShouldRushCourt(AI_QBL_ACTOR* actor);
float EndGame_GetRushSpeed(int32_t prefer_fast);
AI_QBL_ACTOR* Team_GetBestPlayerExcept(AI_TEAM* team, const AI_QBL_ACTOR* actor);
AI_QBL_ACTOR* EndGame_FindHero(AI_TEAM* team);
void EndGame_StageWinnersRing();

// ---- pushes, dispatch and ring ----

void Bhv_PushPlayToCrowd(AI_QBL_ACTOR* actor);
void Bhv_PushOnCourtAmbientStand(AI_QBL_ACTOR* actor, float duration);
void Bhv_PushBenchAmbientStand(AI_QBL_ACTOR* actor, float duration);
void Bhv_PushRushCourtFromBench(AI_QBL_ACTOR* actor, int32_t prefer_hero);
void Bhv_PushShakeHandsWithOpposingCoach(AI_QBL_ACTOR* actor);
void Bhv_PushCongratulateBuzzerShooter(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* shooter, float delay);
void Bhv_PushBuzzerShooterCelebrate(AI_QBL_ACTOR* actor, float duration);
void Bhv_DispatchTeamEndOfGame(AI_TEAM* team);
// Places the team's actors of a kind (1 court, 2 bench) at ring slots
// first_slot.. of slot_count around a basket end.
void Bhv_PlaceTeamListInRing(AI_TEAM* team, int32_t actor_kind, int32_t first_slot, int32_t slot_count);

bool Bhv_IsPlayToCrowd(AI_REF_PTR<BHV_BASE> behaviour);
int32_t Bhv_HasPlayToCrowd(AI_QBL_ACTOR* actor);
int32_t Bhv_IsTopFlag80(AI_QBL_ACTOR* actor);

// The coaches' handshake: its slot index (-1 none) and registration.
void EndGame_RegisterHandshake(int32_t slot);
int32_t EndGame_GetHandshakeSlot();
void EndGame_ResetHandshake();
