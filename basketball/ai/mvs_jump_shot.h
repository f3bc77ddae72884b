// The jump shot: the shooter jumps straight up and lets the ball go at his
// animation's ball token on a launch toward his team's basket.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_scoring_state.h"

class MVS_JUMPSHOT_BASE_STATE : public MVS_SCORING_STATE {
    MVS_STATE_IDENTITY(MVS_JUMPSHOT_BASE_STATE, MVS_SCORING_STATE)
};

class MVS_JUMPSHOT_STATE : public MVS_JUMPSHOT_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_JUMPSHOT_STATE, MVS_JUMPSHOT_BASE_STATE)
    uint32_t GetStateNameHash() const override { return 0xe5c4f0f3u; }
    int32_t GetStateType() const override { return 37; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_JUMPSHOT_STATE>(actor); }
    // Times the release layer while it plays, lets the ball go at the
    // release and ends the move once it is over.
    void Update() override;
    // Reports a user-timed launch that never came as a very late release.
    void End() override;
};

// Launches the held ball of the actor's shot toward his team's basket,
// with the record's release quality and bank flag; the ball goes up as a
// shot (state 3). False when he holds no ball or has no shot record.
bool Mvs_LaunchJumpShot(AI_ACTOR* actor);
// Sets the shot record's release style from the package style 0..4.
int32_t Mvs_ReleaseStyleForPackage(int32_t package_style);
