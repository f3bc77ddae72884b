// Set-play steps: a called play's step (move along a route, pass, hand off,
// set a screen, run off a screen) pushes one of these behaviours with the
// routes, receivers and screen data the step hands over; its end gives the
// player back to the play runner. With them the set-up behaviours that
// bring the ball to the point guard, the checks that time a run off a
// screen and the set-up spots.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "basketball/ai/bhv_freelance.h"
#include "basketball/ai/bhv_receive.h"
#include "basketball/ai/playsteps.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

constexpr int32_t PLAY_MAX_RECEIVERS = 4;
constexpr int32_t PLAY_MAX_ROUTES = 2;
constexpr int32_t PLAY_MAX_RUNOFF_ENTRIES = 2;
// Stack flag of a receiver a pass step may throw a lob to (kind 3).
constexpr uint32_t BHV_STACK_PLAY_LOB_RECEIVER = 0x40;
constexpr int32_t PLAY_PASS_KIND_LOB = 3;

// A route of packed points (x in bits 8-19, z in bits 20-31, both signed)
// with its mirror factors.
struct PLAY_ROUTE {
    const uint32_t* points = nullptr;
    int32_t point_count = 0;
    float mirror_x = 1.0f;
    float mirror_z = 1.0f;
    int32_t values[2] = {0, 0};
};

struct PLAY_PASS_TARGET {
    KZVECTOR4 point_a{0, 0, 0, 1};
    KZVECTOR4 point_b{0, 0, 0, 1};
    AI_QBL_ACTOR* receiver = nullptr;
    int32_t kind = 0;
    float values[2] = {0, 0};
};

struct PLAY_SCREEN_STEP {
    KZVECTOR4 points[2] = {{0, 0, 0, 1}, {0, 0, 0, 1}};
    PLAY_ROUTE route{};
    int32_t value_a = 0;
    int32_t value_b = 0;
    int32_t facing = 0;
    int32_t kind = 0;
};

struct PLAY_RUNOFF_ENTRY {
    KZVECTOR4 aim_point{0, 0, 0, 1};
    PLAY_ROUTE route{};
    AI_QBL_ACTOR* screener = nullptr;
    int32_t wait_flag = 0;
};

class BHV_PLAYMOVE : public BHV_BASE {
    KZ_CLASS("BHV_PLAYMOVE", BHV_BASE)

    BHV_PLAYMOVE(const PLAY_ROUTE* move_routes, int32_t count, int32_t a, int32_t b);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 target{0, 0, 0, 1};
    PLAY_ROUTE routes[PLAY_MAX_ROUTES]{};
    int32_t route_count = 0;
    // 0 with one route; -1 with more, chosen by the update.
    int32_t chosen_route = 0;
    // The face-point flag and the end-check flag.
    int32_t option_a = 0;
    int32_t option_b = 0;
    // Where the player stands on the chosen path (set up on the first update).
    PLAY_PATH_FOLLOWER path{};
    int32_t path_ready = 0;
};

class BHV_PLAYPASS : public BHV_BASE {
    KZ_CLASS("BHV_PLAYPASS", BHV_BASE)

    BHV_PLAYPASS(const PLAY_PASS_TARGET* targets, int32_t count, const PLAY_ROUTE* pass_routes, int32_t routes,
                 int32_t a, float b);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 points_a[PLAY_MAX_RECEIVERS]{};
    KZVECTOR4 points_b[PLAY_MAX_RECEIVERS]{};
    int32_t kinds[PLAY_MAX_RECEIVERS] = {};
    AI_QBL_ACTOR* receivers[PLAY_MAX_RECEIVERS] = {};
    PLAY_ROUTE routes[PLAY_MAX_ROUTES]{};
    BALL_HANDLER_ROUTINE routine{};
    int32_t receiver_count = 0;
    int32_t route_count = 0;
    float best_value_1 = 3.4028235e38f;
    float best_value_2 = 3.4028235e38f;
    float start_time = 0.0f;
    float value_b = 0.0f;
    int32_t value_a = 0;
};

class BHV_PLAYHANDOFF : public BHV_PLAYPASS {
    KZ_CLASS("BHV_PLAYHANDOFF", BHV_PLAYPASS)

    BHV_PLAYHANDOFF(const PLAY_PASS_TARGET& target, const PLAY_ROUTE& route, int32_t a);
};

class BHV_PLAYSCREEN : public BHV_BASE {
    KZ_CLASS("BHV_PLAYSCREEN", BHV_BASE)

    BHV_PLAYSCREEN(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* user, const PLAY_SCREEN_STEP& step);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 screen_spot{0, 0, 0, 1};
    KZVECTOR4 point_1{0, 0, 0, 0};
    KZVECTOR4 point_2{0, 0, 0, 1};
    PLAY_ROUTE route{};
    AI_QBL_ACTOR* screen_user = nullptr;
    AI_QBL_ACTOR* second_actor = nullptr;
    int32_t state = 0;
    int32_t value_a = 0;
    int32_t kind = 0;
    int32_t value_b = 0;
    int32_t facing = 0;
    float start_time = 0.0f;
    int32_t spare = 0;
    int32_t done = 0;
    int32_t further_flag = 0;
    // `state` is the phase 0..4 (approach, set, find the man, screen,
    // release), `value_a` the screen mode, `value_b` the variant (its hold
    // time), `facing` the screen angle, `start_time` the phase's start,
    // `second_actor` the defender to screen, `point_1` the reference point
    // (zero for kinds 0, 1 and 6), `further_flag` the hold flag and `done` a
    // request to finish.
    PLAY_PATH_FOLLOWER approach{};
    int32_t approach_ready = 0;
    int32_t behind = 0;
    int32_t arrived = 0;
    int32_t contact = 0;

    void End(AI_QBL_ACTOR* actor) override;
    bool IsScreenDone(AI_QBL_ACTOR* actor);
    bool IsReadyToScreen(AI_QBL_ACTOR* actor);
    KZVECTOR4 ReferencePoint(AI_QBL_ACTOR* actor) const;
};

// The opponent to screen for the team-mate: his own defender, else the
// opponent nearest him other than the screener's own man.
AI_QBL_ACTOR* Bhv_FindDefenderToScreen(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* teammate);
// Where the screener stands against the defender.
KZVECTOR4 Bhv_ComputeScreenSpot(const BHV_PLAYSCREEN* screen, const KZVECTOR4& reference,
                                const AI_QBL_ACTOR* defender);

class BHV_PLAYRUNOFFSCREEN : public BHV_BASE {
    KZ_CLASS("BHV_PLAYRUNOFFSCREEN", BHV_BASE)

    BHV_PLAYRUNOFFSCREEN(const PLAY_RUNOFF_ENTRY* step_entries, int32_t count, int32_t contact_wait);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    BALL_HANDLER_ROUTINE routine{};
    PLAY_RUNOFF_ENTRY entries[PLAY_MAX_RUNOFF_ENTRIES]{};
    int32_t entry_count = 0;
    int32_t chosen_entry = -1;
    float contact_time = 0.0f;
    int32_t entries_passed = 0;
    int32_t contact_wait = 0;
    int32_t contact = 0;
    // `entries_passed` is the chosen flag, `contact` the screen-reached mark
    // and `contact_time` when it was reached.
    PLAY_PATH_FOLLOWER path{};
    int32_t path_ready = 0;

    int32_t Step(AI_QBL_ACTOR* actor);
};

// Runs the cutter off the screen away from his defender; 1 without one.
int32_t Bhv_RunOffScreen(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* defender);

class BHV_SETUPPLAYGETBALLTOPG : public BHV_BASE {
    KZ_CLASS("BHV_SETUPPLAYGETBALLTOPG", BHV_BASE)

    explicit BHV_SETUPPLAYGETBALLTOPG(const KZVECTOR4& zone_centre) : target(zone_centre) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t flag = 0;
    KZVECTOR4 target{0, 0, 0, 1};
};

class BHV_SETUPPLAYRECEIVEBALL : public BHV_BASE {
    KZ_CLASS("BHV_SETUPPLAYRECEIVEBALL", BHV_BASE)

    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t state_words[8] = {0, 0, 0, 0, 0, 1, 0, 0};
    BHV_RECEIVE_RECORD receive{};
};

// A tutorial step's wait for a visual cue: bit 0 the cue state it waits
// for, bit 1 match the identifier, bits 2.. the cue identifier.
class BHV_VISUALCUE : public BHV_BASE {
    KZ_CLASS("BHV_VISUALCUE", BHV_BASE)

    explicit BHV_VISUALCUE(uint32_t cue) : cue_word(cue) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    uint32_t cue_word = 0;
};

// A scripted control sequence for the ball handler: each step word holds
// its duration (bits 0..6, 0.05 s units; 0 until the motion reports the
// action done; 0x7f marks the last step), its speed (bits 7..11, 31ths), a
// signed heading offset (bits 14..19, 6 degree units; bits 18..19 equal to 1
// also ask for action 70) and its action id (bits 20..29; 204 ends the
// script).
struct CONTROL_SCRIPT {
    int32_t kind = 0;
    // 0 the ball handler's end-of-script step; 1 and 3 end moves; 2 a shot.
    int32_t end_action = 0;
    const uint32_t* steps = nullptr;
    int32_t step_count = 0;
};

class BHV_EXECUTECONTROLSCRIPT : public BHV_BASE {
    KZ_CLASS("BHV_EXECUTECONTROLSCRIPT", BHV_BASE)

    BHV_EXECUTECONTROLSCRIPT(const CONTROL_SCRIPT* control_script, int32_t mirrored)
        : script(control_script), mirror(mirrored) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
    // Starts the next step; 0 while the script goes on, 2 or 3 when it ended.
    int32_t NextStep(AI_QBL_ACTOR* actor);

    const CONTROL_SCRIPT* script = nullptr;
    float step_time = 0.0f;
    int32_t step_index = 0;
    int32_t end_marker = 0;
    int32_t last_action = 0;
    int32_t mirror = 0;
    int32_t in_state_46 = 0;
};

// Path sample verdicts.
constexpr int32_t PLAY_SAMPLE_STOP = 0;
constexpr int32_t PLAY_SAMPLE_REACHED = 1;
constexpr int32_t PLAY_SAMPLE_TOO_SHARP = 2;
constexpr int32_t PLAY_SAMPLE_OCCUPIED = 3;

// Follows a play path one frame; 1 once its end is reached.
int32_t Bhv_FollowPlayPath(AI_QBL_ACTOR* actor, PLAY_PATH_FOLLOWER* path, int32_t fast);
// The path alternative the player takes (0 when none is allowed).
int32_t Bhv_ChoosePlayPath(AI_QBL_ACTOR* actor, const PLAY_ROUTE* alternatives, int32_t count);
int32_t Bhv_TestPathSample(AI_QBL_ACTOR* actor, const KZVECTOR4& sample, const KZVECTOR4& tangent);
// The follower of a route, starting where the player stands.
void Play_InitRouteFollower(PLAY_PATH_FOLLOWER* out, const PLAY_ROUTE& route, const AI_QBL_ACTOR* actor);
// Two or more opponents within 182.88 cm.
bool AI_IsCrowdedByOpponents(AI_QBL_ACTOR* actor);
// The point up to 304.8 cm from the player toward the attacked basket,
// stopping 60.96 cm short of it; false when he is nearer than that.
bool AI_GetSpotTowardBasket(AI_QBL_ACTOR* actor, KZVECTOR4* spot);

class BHV_SETUPPLAYPASSOUT : public BHV_BASE {
    KZ_CLASS("BHV_SETUPPLAYPASSOUT", BHV_BASE)

    BHV_SETUPPLAYPASSOUT() : routine(BallHandlerRoutine_Make(1)) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    BALL_HANDLER_ROUTINE routine{};
    int32_t word = 0;
};

int32_t Play_PushMove(AI_QBL_ACTOR* actor, const PLAY_ROUTE* routes, int32_t route_count, int32_t option_a,
                      int32_t option_b);
// A move straight to a point (no routes): the target is the point.
int32_t Play_PushMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point);
int32_t Play_PushPass(AI_QBL_ACTOR* actor, const PLAY_PASS_TARGET* targets, int32_t receiver_count,
                      const PLAY_ROUTE* routes, int32_t route_count, int32_t value_a, float value_b);
int32_t Play_PushHandOff(AI_QBL_ACTOR* actor, const PLAY_PASS_TARGET& target, const PLAY_ROUTE& route,
                         int32_t value_a);
int32_t Play_PushScreen(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* user, const PLAY_SCREEN_STEP& step);
int32_t Play_PushRunOffScreen(AI_QBL_ACTOR* actor, const PLAY_RUNOFF_ENTRY* entries, int32_t entry_count,
                              int32_t contact_wait);
int32_t Play_PushSetUpGetBallToPointGuard(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* point_guard);
int32_t Play_PushSetUpReceiveBall(AI_QBL_ACTOR* actor);
int32_t Play_PushSetUpPassOut(AI_QBL_ACTOR* actor);

// The decoded last point of the route (the origin point for an empty one).
void Play_GetRouteEndPoint(KZVECTOR4* out, const PLAY_ROUTE& route);
int32_t Bhv_GetPlayMoveTarget(KZVECTOR4* out, const AI_QBL_ACTOR* actor);
void Bhv_SetPlayScreenKind(const AI_QBL_ACTOR* actor, int32_t kind);
void Bhv_SetRunOffScreenChoice(const AI_QBL_ACTOR* actor, int32_t entry);
int32_t Bhv_IsPlayScreenDone(const AI_QBL_ACTOR* actor);
bool Bhv_IsPlayScreenUser(const AI_QBL_ACTOR* actor, const AI_QBL_ACTOR* other);
int32_t Play_IsScreenStillNeeded(const BHV_PLAYSCREEN* screen, const AI_QBL_ACTOR* actor);
int32_t Play_MayRunOffScreen(const BHV_PLAYRUNOFFSCREEN* behaviour, AI_QBL_ACTOR* runner, int32_t entry);
void Play_GetSetUpGridPoint(KZVECTOR4* out, const KZVECTOR4& base, int32_t cell, int32_t grid_kind);
bool Play_IsSetUpGridPointValid(const KZVECTOR4& point, int32_t grid_kind);
void Play_GetGridPoint(KZVECTOR4* out, int32_t column, int32_t row, float x_step, float z_step);
bool Play_RollScoreChance(AI_QBL_ACTOR* actor);
// Who may receive the ball while a play is set up: the runner's current
// player, else a guard (positions 1 and 2) or a ball-handling rating above
// 68, and in a late-game offense other than kinds 0 and 1 only in his
// backcourt.
bool Play_IsSetUpReceiver(AI_QBL_ACTOR* actor);
// Whether the actor stands at his set-play spot: within 243.84 cm away from
// the basket (an AI actor only looking busy counts too), within 185 cm of a
// spot near the basket.
bool Play_IsAtSpot(AI_QBL_ACTOR* actor);

bool Bhv_IsPlayMove(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsPlayPass(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsPlayScreen(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsPlayRunOffScreen(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsSetUpPlayReceiveBall(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsSetUpPlayPassOut(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsTopPlayPass(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopPlayScreen(const AI_QBL_ACTOR* actor);
bool Bhv_IsTopPlayRunOffScreen(const AI_QBL_ACTOR* actor);
