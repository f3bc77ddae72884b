// The people around the court who are not part of the game: cameramen,
// cheerleaders, the mascot and the mop boys. Each keeps to its spot and
// watches, plays short one-shots and takes a few walks; game flow makes all
// actors of a kind react at once through the kind's event table.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

constexpr int32_t SIDELINE_MASCOT_SPOT_COUNT = 5;
// Command codes of the sideline ambient animations.
constexpr int32_t SIDELINE_CAMERAMAN_REACTION = 191;
constexpr int32_t SIDELINE_CAMERAMAN_CHEER = 192;
constexpr int32_t SIDELINE_CAMERAMAN_STAND_UP = 194;
constexpr int32_t SIDELINE_MASCOT_CHEER = 195;
constexpr int32_t SIDELINE_MOPBOY_CLEAN = 197;

class BHV_CAMERAMANONESHOT : public BHV_BASE {
    KZ_CLASS("BHV_CAMERAMANONESHOT", BHV_BASE)

    BHV_CAMERAMANONESHOT(float start, int32_t code) : start_time(start), command_code(code) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
    uint32_t GetParameterChecksum() const override;

    float start_time = 0.0f;
    int32_t command_code = 0;
};

class BHV_CAMERAMANOBSERVEGAME : public BHV_BASE {
    KZ_CLASS("BHV_CAMERAMANOBSERVEGAME", BHV_BASE)

    BHV_CAMERAMANOBSERVEGAME();
    int32_t Update(AI_QBL_ACTOR* actor) override;
    uint32_t GetParameterChecksum() const override;

    float next_reaction_time = 0.0f;
};

class BHV_CAMERAMANMOVEONCOURT : public BHV_BASE {
    KZ_CLASS("BHV_CAMERAMANMOVEONCOURT", BHV_BASE)
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_CAMERAMANFOLLOWSIDEREP : public BHV_BASE {
    KZ_CLASS("BHV_CAMERAMANFOLLOWSIDEREP", BHV_BASE)
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_CAMERAMANINTERVIEWREADY : public BHV_BASE {
    KZ_CLASS("BHV_CAMERAMANINTERVIEWREADY", BHV_BASE)
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_CHEERLEADERFACECOURT : public BHV_BASE {
    KZ_CLASS("BHV_CHEERLEADERFACECOURT", BHV_BASE)
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_CHEERLEADEROBSERVEGAME : public BHV_BASE {
    KZ_CLASS("BHV_CHEERLEADEROBSERVEGAME", BHV_BASE)
    int32_t Update(AI_QBL_ACTOR* actor) override;
    // She collides again once she stops watching.
    void End(AI_QBL_ACTOR* actor) override;
};

class BHV_MASCOTFACECOURT : public BHV_BASE {
    KZ_CLASS("BHV_MASCOTFACECOURT", BHV_BASE)

    BHV_MASCOTFACECOURT(int32_t facing, int32_t face_court_flag) : heading(facing), face_court(face_court_flag) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t heading = 0;
    int32_t face_court = 0;
};

class BHV_MASCOTMOVETOPOINT : public BHV_BASE {
    KZ_CLASS("BHV_MASCOTMOVETOPOINT", BHV_BASE)

    BHV_MASCOTMOVETOPOINT(const KZVECTOR4& point, int32_t heading, float walk_speed, int32_t option1, int32_t option2,
                          int32_t option3, int32_t last)
        : target(point),
          arrival_heading(heading),
          speed(walk_speed),
          options{option1, option2, option3},
          last_option(last) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 target{0, 0, 0, 1};
    int32_t arrival_heading = 0;
    float speed = 1.0f;
    int32_t options[3] = {};
    int32_t last_option = 0;
    int32_t active = 1;
};

class BHV_MASCOTONESHOT : public BHV_BASE {
    KZ_CLASS("BHV_MASCOTONESHOT", BHV_BASE)

    BHV_MASCOTONESHOT(int32_t code, int32_t facing) : command_code(code), heading(facing) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float start_word = 0.0f;
    int32_t command_code = 0;
    int32_t heading = 0;
};

class BHV_MASCOTOBSERVEGAME : public BHV_BASE {
    KZ_CLASS("BHV_MASCOTOBSERVEGAME", BHV_BASE)

    BHV_MASCOTOBSERVEGAME(AI_QBL_ACTOR* mascot, int32_t observe_mode);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float next_reaction_time = 0.0f;
    int32_t mode = 0;
    KZVECTOR4 home_point{0, 0, 0, 1};
    int32_t home_heading = 0;
    int32_t has_home = 0;
};

class BHV_MOPBOYOBSERVEGAME : public BHV_BASE {
    KZ_CLASS("BHV_MOPBOYOBSERVEGAME", BHV_BASE)

    BHV_MOPBOYOBSERVEGAME();
    int32_t Update(AI_QBL_ACTOR* actor) override;

    float next_reaction_time = 0.0f;
};

class BHV_CLEANFT : public BHV_BASE {
    KZ_CLASS("BHV_CLEANFT", BHV_BASE)
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

class BHV_MOPSTANDANDWAIT : public BHV_BASE {
    KZ_CLASS("BHV_MOPSTANDANDWAIT", BHV_BASE)

    BHV_MOPSTANDANDWAIT();
    int32_t Update(AI_QBL_ACTOR* actor) override;

    uint32_t deadline = 0;
};

// Dispatchers: entry n of the kind's table for every actor of the kind.
void Cameraman_DispatchEvent(int32_t n);
void Cheerleader_DispatchEvent(int32_t n);
void Mascot_DispatchEvent(int32_t n);
void MopBoy_DispatchEvent(int32_t n);
// Entry 2 for each cameraman with a chance of one in three.
void Cameraman_MaybeReact();

// Cameramen.
void Cameraman_PushOneShot(AI_QBL_ACTOR* cameraman, float start_time, int32_t code);
void Cameraman_Observe(AI_QBL_ACTOR* cameraman);
void Cameraman_ObserveAndOneShot(AI_QBL_ACTOR* cameraman);
void Cameraman_MoveOnCourt(AI_QBL_ACTOR* cameraman);
void Cameraman_FollowSiderep(AI_QBL_ACTOR* cameraman);
void Cameraman_InterviewReady(AI_QBL_ACTOR* cameraman);

// Cheerleaders.
void Cheerleader_Observe(AI_QBL_ACTOR* cheerleader);
void Cheerleader_ObserveAndGoHome(AI_QBL_ACTOR* cheerleader);
void Cheerleader_PushFaceCourt(AI_QBL_ACTOR* cheerleader);

// The mascot.
void Mascot_PushFaceCourt(AI_QBL_ACTOR* mascot);
void Mascot_PushFaceHeading(AI_QBL_ACTOR* mascot, int32_t heading);
void Mascot_PushMoveToPoint(AI_QBL_ACTOR* mascot, const KZVECTOR4& point, float speed, int32_t option1, int32_t option2,
                            int32_t option3);
void Mascot_PushOneShot(AI_QBL_ACTOR* mascot, int32_t code);
void Mascot_GoHome(AI_QBL_ACTOR* mascot);
void Mascot_GoToLastSpot(AI_QBL_ACTOR* mascot);
void Mascot_WalkRoute(AI_QBL_ACTOR* mascot);
void Mascot_WalkRouteBack(AI_QBL_ACTOR* mascot);
bool Mascot_IsNearEndSpot(AI_QBL_ACTOR* mascot);
void Mascot_ObserveAndGoHome(AI_QBL_ACTOR* mascot);
void Mascot_ObserveAndGoToLastSpot(AI_QBL_ACTOR* mascot);
void Mascot_CheerThenReturn(AI_QBL_ACTOR* mascot);
void Mascot_RunOntoCourtRoute(AI_QBL_ACTOR* mascot);
// Spot 0-4 of the mascot's route with its adjustments; false without it.
bool Mascot_GetAdjustedSpot(int32_t index, KZVECTOR4* spot);
// The heading the mascot faces the court with from where he stands.
int32_t Mascot_GetFaceCourtHeading(const AI_QBL_ACTOR* mascot);

// Mop boys.
void MopBoy_Observe(AI_QBL_ACTOR* mop_boy);
void MopBoy_MaybeClean(AI_QBL_ACTOR* mop_boy);

bool Bhv_IsCameramanOneShot(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsMascotOneShot(AI_REF_PTR<BHV_BASE> behaviour);
