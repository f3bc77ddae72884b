// A presentation subject source: a moment of the game's history or a replay
// clip that the presentation may show. It is valid while either of its two
// handle words is set.
#pragma once

#include <cstdint>

class AI_ACTOR;
struct TEAMDATA;

constexpr int SUBJECT_KIND_INVALID = -1;

class PRESENTATION_SUBJECT_SOURCE {
public:
    virtual ~PRESENTATION_SUBJECT_SOURCE() = default;
    bool IsValid() const { return Handle[0] != 0 || Handle[1] != 0; }
    virtual float GetTime() const = 0;
    virtual float GetScore(int type) const = 0;
    virtual const AI_ACTOR* GetPlayer(int role) const = 0;
    virtual TEAMDATA* GetTeam() const = 0;
    virtual void GetVector(float out[3]) const = 0;

    uint32_t Handle[2] = {0, 0};
    int32_t Kind = 0;
};
