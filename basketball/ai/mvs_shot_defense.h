// Shot, foul and help-defence pieces: the team's foul budget and the
// chance of a shooting foul, the contest a defender's height gives, the
// contact defence's cue to contest, the remapping of a shot request near
// the basket and the dribble's play rate.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_TEAM;

// How much foul room a team has left, 0..1: full while its fouls stay at
// the low mark for the minutes played, none at the high mark. The marks
// grow with the shooting-foul tuning (0..1) and the game minutes.
float Foul_ComputeTeamFoulBudget(float tuning, float minutes_played, int32_t team_fouls);
float Foul_GetTeamFoulBudget(AI_TEAM* team);
// The chance that a contact with these flags is called a shooting foul.
float Foul_GetShootingFoulChance(AI_ACTOR* defender, uint32_t contact_flags);

// A shooter taller than his contester is contested less: 1 up to equal
// heights, 0.8 at 20.32 cm taller.
float Shot_GetContestHeightScale(float shooter_height, float contester_height);
// Whether the ball lies 91.44 cm or more from the basket the actor's team
// attacks.
bool Ball_IsAwayFromTeamBasket(AI_ACTOR* actor, const float ball_position[3]);

// The contact defence asks for the contest (move 125) only once the
// shooter is within 0.15 s of his release.
bool ContactDefense_ShouldRequestContest(bool port_bound, bool command_pending, bool contest_asked,
                                         uint32_t shot_flags, float time_to_release);

// What a shot request near the basket becomes.
struct SHOT_REMAP_FACTS {
    bool button_flag = false;     // bit 0 of the controller's flag word
    bool kind_in_2_to_4 = false;  // the input kind
    float distance = 0.0f;        // to the basket
    bool dunk_approach = false;
    bool after_post_up_near = false;  // previous state a post-up and within 304.8 cm
    bool flag_argument = false;
    bool ai_dunk_choice = false;   // kind 32: the AI's dunk-tendency draw came true
    bool open_lane_dunk = false;   // kinds 37, 38: nobody near the lane
};
int32_t Mvs_RemapShotKindFor(int32_t kind, const SHOT_REMAP_FACTS& facts);

// The dribble's play rate from the handling rating (attribute 31), the
// player's size times scale and the speed slider (0.5 neutral): within
// 0.87..1.07, 1 for a node flagged 0x800000.
float Dribble_ComputePlayRate(float handling, float size, float speed_slider, bool fixed_rate_node);
