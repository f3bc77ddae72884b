// Who guards whom: each team's default and current matchup per on-court
// position with the time the current one has lasted, the global per-position
// spots, and the small court and state tests defensive behaviours ask.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_TEAM;

constexpr int32_t AI_MATCHUP_POSITIONS = 5;

// The plan record of one position: its first word is the plan object.
struct AI_POSITION_PLAN {
    void* plan_object = nullptr;
    int32_t words[3] = {};
};

// The part of a team's AI record the matchups keep.
struct AI_TEAM_AI_RECORD {
    AI_POSITION_PLAN plans[AI_MATCHUP_POSITIONS];
    int32_t cleared_words[4] = {};
    AI_ACTOR* default_matchup[AI_MATCHUP_POSITIONS] = {};
    AI_ACTOR* current_matchup[AI_MATCHUP_POSITIONS] = {};
    AI_ACTOR* pair_a = nullptr;
    AI_ACTOR* pair_b = nullptr;
    float matchup_time[AI_MATCHUP_POSITIONS] = {};
    int32_t matchup_words[AI_MATCHUP_POSITIONS] = {};
    int32_t state = 0;
    // The defender the team AI holds while its state is 20.
    AI_ACTOR* special_defender = nullptr;
    int32_t plan_word = 2;
    int32_t plan_word_next = 0;
    // The live-play step's words: the team-AI flag word (bit 0x4 a
    // transition start after a turnover), the offence phase (0 possession
    // begins, 1 transition, 2 set offence) and when it last changed, the
    // live time, the defensive scheme (0..22) with its two words, the
    // switched flag per position and the continuous time on offence.
    int32_t flag_word = 0;
    int32_t phase = 0;
    float phase_time = 0.0f;
    float live_time = 0.0f;
    int32_t scheme = 0;
    int32_t scheme_words[2] = {};
    int32_t switched[AI_MATCHUP_POSITIONS] = {};
    float possession_time = 0.0f;
    // The offence's phase word as the transition plan's step reads it: 2
    // the break is over, 3 set offence, 4 to 7 further phases (6
    // freelance); the per-phase word and the seconds spent in phase 5.
    int32_t phase_word = 0;
    float phase_clock = 0.0f;
    // The team's wish to run (0..1) before the fourth period.
    float transition_value = 0.5f;
    int32_t transition_permitted = 1;
    // Set: phases 2, 3, 4 and 7 run without waiting for the play-call check.
    int32_t play_call_switch = 0;
    // The team-AI state machine: the last state left that is remembered, the
    // state the user called, when the state last changed, the defence value
    // kept while a state holds it, and the back-court flag with its actor.
    int32_t remembered_state = 0;
    int32_t requested_state = 0;
    float state_time = 0.0f;
    int32_t saved_defence_value = 0;
    int32_t backcourt_flag = 0;
    AI_ACTOR* backcourt_actor = nullptr;
};

// A global per-position record: a spot, the actor on it, a second actor, the
// taken flag and when the position was last taken, the spot's time and the
// word the collision lock reads.
struct AI_POSITION_RECORD {
    KZVECTOR4 spot{0, 0, 0, 1};
    AI_ACTOR* actor = nullptr;
    AI_ACTOR* second_actor = nullptr;
    int32_t taken = 0;
    double taken_time = 0.0;
    float spot_time = 0.0f;
    int32_t lock_word = 0;
};

// The court position slot minus 1 (slots 0 and 1 both 0), at most 4; -1 for
// an actor that is not a player.
int32_t AI_GetMatchupPositionIndex(const AI_ACTOR* actor);
// The team's AI record; null for a team that is not one of the game's two.
AI_TEAM_AI_RECORD* AiTeam_GetAiRecord(const AI_TEAM* team);
// Clears both sides' records: they name players of the game that owned them.
void AiTeam_ResetAiRecords();

AI_ACTOR* AI_GetAssignedMatchup(const AI_ACTOR* actor);
void AI_SetMatchup(AI_ACTOR* actor, AI_ACTOR* opponent);
AI_ACTOR* AI_GetMatchupOpponent(const AI_ACTOR* actor);
float AI_GetMatchupTime(const AI_ACTOR* actor);
AI_ACTOR* AI_GetPlayerMatchedAgainst(const AI_ACTOR* actor);
void AI_TakeMatchup(AI_ACTOR* actor, AI_ACTOR* opponent);
void AiTeam_MatchAllTo(AI_TEAM* team, AI_ACTOR* target);
void AiTeam_ResetMatchups(AI_TEAM* team);
void AiTeam_ValidateMatchups(AI_TEAM* team);
void AiTeam_ResetAiRecord(AI_TEAM* team);

int32_t AiTeam_GetTeamAiState(const AI_TEAM* team);
AI_POSITION_PLAN* AiTeam_GetPositionPlan(const AI_ACTOR* actor);
void* AiTeam_GetPositionPlanObject(const AI_ACTOR* actor);
AI_ACTOR* AiTeam_GetPairActorA(const AI_TEAM* team);
AI_ACTOR* AiTeam_GetPairActorB(const AI_TEAM* team);
int32_t AiTeam_GetPlanWord(const AI_TEAM* team);
AI_POSITION_RECORD* AiTeam_GetPositionRecord(const AI_ACTOR* actor);
AI_POSITION_RECORD* AiTeam_GetPositionExtra(const AI_ACTOR* actor);
void AiTeam_SetPositionActor(const AI_ACTOR* actor, AI_ACTOR* other);
void AiTeam_SetPositionSpot(const AI_ACTOR* actor, const KZVECTOR4& spot);
void AiTeam_SetSharedWord(int32_t value);
int32_t AiTeam_GetSharedWord();
// The stagger distances by position slot (entries 0-9).
float AiTeam_GetStagger(int32_t entry);

// The defender the defending team's AI holds in its state 20, else null.
AI_ACTOR* AI_GetSpecialDefender();
// Whether the actor stands in one of the spacing areas (the lane only in a
// post-up state).
bool AI_IsInSpacingArea(const AI_ACTOR* actor);
bool AI_IsOutsideDefensiveRange(const AI_ACTOR* actor);
// 2 s while the actor's motion flags hold bit 6 or 7, else -1.
float AI_GetHelpDelay(AI_ACTOR* actor);
// During a shot, keeps the target's z (in the offense direction) the margin
// short of the opponent guarding the actor; 1 when there was one.
int32_t Actor_ClampSpacingToMatchup(AI_ACTOR* actor, KZVECTOR4* target, float margin);

// A team defence mode: its name and second hash, five callbacks (start,
// update, reset, clear, spot), a word and flags (bits 2, 4 and 8 read here).
using DEFENSE_MODE_CALLBACK = void (*)(AI_TEAM* team);
struct DEFENSE_MODE_DESCRIPTOR {
    uint32_t name_hash;
    uint32_t second_hash;
    DEFENSE_MODE_CALLBACK callbacks[5];
    int32_t word;
    uint32_t flags;
};
constexpr int32_t DEFENSE_MODE_COUNT = 10;
// The table of the ten modes; an entry may be null.
const DEFENSE_MODE_DESCRIPTOR* const* DefenseMode_GetTable();
DEFENSE_MODE_CALLBACK DefenseMode_GetFourthCallback(int32_t mode);
uint32_t DefenseMode_GetSecondHash(int32_t mode);
bool DefenseMode_HasBit2(int32_t mode);
bool DefenseMode_HasBit4(int32_t mode);
bool DefenseMode_HasBit8(int32_t mode);

// The mode in which everyone guards the ball holder: the start clears every
// matchup, the stagger and the remembered holder first; the update only
// re-points the team at the holder.
void DefenseMode_StartGuardHolder(AI_TEAM* team);
void DefenseMode_UpdateGuardHolder(AI_TEAM* team);
// The reset: the matchups are validated.
void DefenseMode_ResetMatchups(AI_TEAM* team);
// The spot callback: the actor's position kept 91.44 cm inside the court.
void DefenseMode_SpotAtActor(const AI_ACTOR* actor, KZVECTOR4* spot);

// A global word of the team AI.
int32_t AiTeam_GetGlobalWord();
void AiTeam_SetGlobalWord(int32_t value);

// The kind of a double team: a kind 0 becomes 1 in game state 8 with the
// ball past 182.88 cm short of centre court toward the attacked basket;
// 3 while the actor's motion flags hold bit 27 or the partner plays a
// blocking move.
int32_t AI_GetDoubleTeamKind(AI_ACTOR* actor, AI_ACTOR* partner, int32_t kind);

// What a closeout asks: the closing actor, the measured value and the factor.
struct AI_CLOSEOUT_RECORD {
    AI_ACTOR* actor;
    float value;
    float factor;
};
// How far (0..91.44 cm, times the factor) the closeout may stop short; 0
// while the actor blocks or holds motion flag bit 7.
float AI_GetCloseoutScale(const AI_CLOSEOUT_RECORD* record);

// False when a teammate of the other actor on the actor's side of the court
// is in motion state 71, or holds its lane value while deep and inside
// 426.72 cm of the centre line.
bool AI_IsLaneClearOfTeammates(const AI_ACTOR* actor, const AI_ACTOR* other);

// Whether the actor plays a blocking move; the lane value the motion states
// keep for it.
bool Mvs_IsInBlockingMove(const AI_ACTOR* actor);
float Mvs_GetLaneHoldValue(const AI_ACTOR* actor);
