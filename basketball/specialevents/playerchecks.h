// Questions the simulation asks about one player: is he in foul trouble, may
// he dunk, may he finish at the rim and with how much room.
#pragma once

class AI_ACTOR;

// Attributes read here (ratings 25..99).
constexpr int ATTRIBUTE_STANDING_DUNK = 29;
constexpr int ATTRIBUTE_DRIVING_DUNK = 30;
// State types of a finish in progress.
constexpr int MVS_STATE_TYPE_DUNK = 21;
constexpr int MVS_STATE_TYPE_LAYUP = 22;

constexpr float DUNK_MIN_RATING = 26.0f;
constexpr float DUNK_MIN_MOVING_HEIGHT = 190.51f;
constexpr float DUNK_MIN_STANDING_RATING = 40.0f;
// Farthest from the attacked basket a finish at the rim starts.
constexpr float FINISH_MAX_DISTANCE = 365.76f;

struct FOUL_TROUBLE_QUERY {
    int Fouls;
    int FoulOutLimit;
    int Period;  // 1-4 regulation, 5 and above overtime
    float PeriodTimeLeft;
    float PeriodLength;
    bool IsStarter;   // among his team's first five roster records
    bool TeamTrails;  // his team is behind on the score
};

// In trouble from (limit - 5 + min(period, 5)) fouls on: 2 of 6 in the first
// period, 5 in the fourth, 6 in overtime. A trailing team's starter in the
// fourth period or later with less than half the period left is not: his
// team needs him more than his fouls matter.
bool FoulTrouble_Test(const FOUL_TROUBLE_QUERY& query);
// The test for a court player in the current game; false without a player
// record. Played and simulated games use the same rule.
bool AI_IsInFoulTrouble(const AI_ACTOR* actor);
bool Player_IsInFoulTrouble(const AI_ACTOR* actor);

// Whether the player may dunk: his dunk rating (attribute 30 moving, 29
// standing) at least 26; when a side has more than one player, no teammate
// in a dunk or a layup; moving: the team's dunk setting, a height of at least
// 190.51 cm, or a driving dunk above 0.5 with a dunk tendency above 0.1;
// standing: attribute 29 at least 40.
bool Mvs_CanDunk(const AI_ACTOR* player, bool moving);
// The player's dunk tendency 0..1.
float Player_GetDunkTendency(const AI_ACTOR* player);

// Whether the actor qualifies for a finish at the rim: a court player within
// FINISH_MAX_DISTANCE of the basket his team attacks.
bool Finish_IsEligible(const AI_ACTOR* actor, bool running);

struct FINISH_RUNNING_ROOM {
    float Distance;  // cm
    float Fraction;
};
// 76.2 cm and 0.4 in the small-side modes (fewer than five a side), else
// 91.44 cm and 0.5.
FINISH_RUNNING_ROOM Finish_GetRunningRoom(const AI_ACTOR* actor);
