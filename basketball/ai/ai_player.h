// Players and officials. A player is a court actor on the court or on the
// bench: his group follows activation through a table by request and kind,
// his place in his team's lists follows his group, and he carries his
// fatigue state. An official is the referee, with a role.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/mood.h"

struct PLAYERDATA;

constexpr int32_t AI_PLAYER_GROUP_COURT_ACTIVE = 0;
constexpr int32_t AI_PLAYER_GROUP_COURT_INACTIVE = 1;
constexpr int32_t AI_PLAYER_GROUP_BENCH_ACTIVE = 2;
constexpr int32_t AI_PLAYER_GROUP_BENCH_INACTIVE = 3;

constexpr int32_t AI_PLAYER_ATTRIBUTE_SLOTS = 137;

class AI_PLAYER : public AI_QBL_ACTOR {
    KZ_CLASS("AI_PLAYER", AI_QBL_ACTOR)

    // Made with the kind set for new players (court or bench); joins group 0
    // through the player table, so a bench player lands in group 2.
    explicit AI_PLAYER(AI_WORLD_FULL* world);
    ~AI_PLAYER() override;

    AI_PLAYER* AsPlayer() override { return this; }
    void SetTeam(AI_TEAM* new_team) override;
    int32_t HasFacialAnimation() override { return 1; }
    int32_t GetMotionInterfaceKind() override { return kind == AI_KIND_COURT_PLAYER ? 1 : 2; }
    // Whether the player gives up the locomotion for a move request now: his
    // interface no longer keeps him in it and his game state lets him take it.
    int32_t CanTakeMoveRequest() override;
    void SetRangeValue(float value) override { range_value = value; }
    float GetRangeValue() override { return range_value; }
    void JoinGroup(int32_t request) override;
    void LeaveGroup() override;

    // Losses below 0.67 energy are halved; energy stays within 0..1.
    float AddEnergy(float delta);
    // Energy changes by the rate the side's fatigue slider maps to, times the step.
    float ChangeEnergy(float step);
    // The court index (0..15) given by the court spawner.
    int32_t GetCourtIndex() const { return static_cast<int32_t>((state_flags >> 19) & 15u); }

    PLAYERDATA* roster_record = nullptr;
    // The hot or cold spell of three rhythm channels: levels 0 (ice cold) to
    // 4 (on fire), 2 neutral, and their values (-100..100).
    int32_t rhythm_levels[3] = {2, 2, 2};
    float rhythm_values[3] = {0.0f, 0.0f, 0.0f};
    AI_PLAYER* next_teammate = nullptr;
    int32_t position_slot = 0;
    float settle_time = 4.0f;
    float velocity_timer_a = 0.0f;
    float velocity_timer_b = 0.0f;
    KZVECTOR4 event_position{};
    KZVECTOR4 event_velocity{0, 0, 0, 1};
    int32_t event_flag = 0;
    float lowest_energy = 1.0f;
    // Values animation tokens set for the player's behaviours to read.
    float token_values[2] = {0.0f, 0.0f};
    float energy = 1.0f;
    float exertion = 0.0f;
    float condition = 1.0f;
    float playing_time_target = 0.0f;
    // The rotation value and its on-court timer the roster binding gives the
    // player for the energy update (seconds of the game he is meant to play).
    float rotation_value = 0.0f;
    float rotation_timer = 0.0f;
    float range_value = 365.76f;
    uint32_t state_flags = 0x62;
    // The other form of every class group: in the team's list for the group.
    int32_t in_team_list = 0;
    // In-game attributes 0-136 as fractions, with and without the difficulty,
    // team-effect and badge terms; -1 where not computed yet.
    float attribute_cache[AI_PLAYER_ATTRIBUTE_SLOTS];
    float base_attribute_cache[AI_PLAYER_ATTRIBUTE_SLOTS];
    // The injury recorded for the game: type in bits 11-18; 0, 1 and 9 mark a
    // player who is out, 7 and 8 one who plays hurt.
    uint32_t injury_word = 0;
    // Evaluation after an in-game injury (2 off, 3 cleared, 4 out) and the
    // elapsed game time at which he may return.
    int32_t evaluation_state = 0;
    float return_time = 0.0f;
    PLAYER_MOOD mood{};
};

class AI_OFFICIAL : public AI_QBL_ACTOR {
    KZ_CLASS("AI_OFFICIAL", AI_QBL_ACTOR)

    explicit AI_OFFICIAL(AI_WORLD_FULL* world);
    AI_OFFICIAL* AsOfficial() override { return this; }
    // This official's reaction to a call kind: a signal, a pair of signals,
    // observing, the jump-ball toss, the inbound or the review.
    void HandleCall(int32_t call_kind);

    int32_t role = 0;
};

// The kind given to the players made next (1 court, 2 bench).
void AI_SetNewPlayerKind(int32_t kind);
// The heads of the player groups and of the officials' groups.
AI_ACTOR_LINK* AI_GetPlayerGroups();
AI_ACTOR_LINK* AI_GetOfficialGroups();
AI_PLAYER* AI_GetFirstActorOfList(int32_t group);
AI_OFFICIAL* AI_GetFirstActorOfGroup(int32_t group);
// The first active official with the role; the lead official has role 1.
AI_OFFICIAL* AI_GetFirstOfficialWithRole(int32_t role);
AI_OFFICIAL* AI_GetLeadOfficial();
// The group a player joins for a request (0..3) and his kind (0..15).
int32_t AI_GetPlayerGroupFor(int32_t request, int32_t kind);

// Fatigue tuning (88 entries) and the in-game penalty of a rating.
const float* AI_GetFatigueTuning(const AI_PLAYER* player);
float AI_GetFatiguePenalty(AI_PLAYER* player, int32_t attribute, float energy, float rating);
bool AI_IsPlayerTired(const AI_PLAYER* player);
bool AI_IsPlayerVeryTired(const AI_PLAYER* player);

// Energy recovery of every active court and bench player (kind 0..3).
void AI_RecoverPlayersEnergy(int32_t kind);

// Frame steps of the full world.
void AI_BalanceInactivePlayers();
void AI_AccumulateActorActiveTime(float step);
// Records a settle event when a watched player's velocity jumps.
void AI_TrackPlayerVelocities(float step);
// Forgets the tracked positions and velocities of the court slots.
void AI_ResetTrackedVelocities();
