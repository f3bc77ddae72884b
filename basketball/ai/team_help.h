// The defending team's per-frame help decisions: who helps on the player
// with the ball (and who rotates behind him), and who steps in front of a
// dangerous driver whose own defender is beaten.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_TEAM;

// Help roles of a defensive slot.
constexpr int32_t TEAM_HELP_ROLE_NONE = 0;
constexpr int32_t TEAM_HELP_ROLE_HELPER = 1;
constexpr int32_t TEAM_HELP_ROLE_SECOND = 2;
constexpr int32_t TEAM_HELP_ROLE_ROTATOR = 3;

// The team-AI help gate word: bit 0x400 enables team help, bits 0x40 and
// 0x4 disable it.
constexpr uint32_t TEAM_HELP_GATE_ENABLE = 0x400u;

struct TEAM_HELP_SLOT {
    int32_t role;
    AI_ACTOR* helped;
    int32_t zone;
    int32_t asked_zone;
    KZVECTOR4 help_point;
    int32_t behind;
    int32_t trap_flag;
    float need;
    int32_t rank;
};

// The defence AI record of one team: the helper H1 and second helper H2
// with the times they were last confirmed, the help-started flag and the
// per-slot table (slots 1..5 as entries 0..4).
struct TEAM_HELP_RECORD {
    AI_ACTOR* helper;
    float helper_time;
    AI_ACTOR* second_helper;
    float second_time;
    int32_t help_started;
    TEAM_HELP_SLOT slots[5];
};

// The values the help steps keep between frames for the whole game.
struct TEAM_HELP_SHARED {
    AI_ACTOR* last_possessor;
    AI_ACTOR* started_possessor;
    float threat;
    int32_t help_class;
    uint32_t zone_mask;
    AI_ACTOR* planned_helper;
    float replan_time;
    float stop_ball_times[5];
};

void TeamAi_UpdateHelpDefense(AI_TEAM* team);
void TeamAi_UpdateStopBall(AI_TEAM* team);

TEAM_HELP_RECORD* TeamHelp_GetRecord(const AI_TEAM* team);
TEAM_HELP_SHARED* TeamHelp_GetShared();
// Forgets every record and shared value (a new game).
void TeamHelp_Reset();

// Team tuning the help steps read: the help slider (0..1, 0.5 unless set),
// the star player (the team AI's focus) and the team AI record's stop-ball
// flags (0x20000 an extra helper, 0x40000/0x80000 restrictions).
float TeamHelp_GetHelpSlider(const AI_TEAM* team);
void TeamHelp_SetHelpSlider(const AI_TEAM* team, float slider);
AI_ACTOR* TeamHelp_GetStar(const AI_TEAM* team);
void TeamHelp_SetStar(const AI_TEAM* team, AI_ACTOR* star);
uint32_t TeamHelp_GetFlags(const AI_TEAM* team);
void TeamHelp_SetFlags(const AI_TEAM* team, uint32_t flags);
uint32_t TeamHelp_GetGateWord();
void TeamHelp_SetGateWord(uint32_t word);
