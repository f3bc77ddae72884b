// Court players' moods and the teams' momentum. Game events raise two mood
// levels and a feeling toward each other player of the team's roster; the
// values decay by 5 % a minute. Each team's momentum factor scales how
// strongly moods rise (column A) and how strongly they sour (columns B, C).
#pragma once

#include <cstdint>

class AI_PLAYER;

constexpr int32_t MOOD_FEELING_COUNT = 13;
constexpr int32_t MOOD_EVENT_TYPES = 26;
constexpr int32_t MOOD_HISTORY_NODES = 21;

struct PLAYER_MOOD {
    int32_t team_index;
    float mood_a;
    float mood_b;
    float feeling[MOOD_FEELING_COUNT];
    float scale_a, scale_b, scale_c;
    float state_ten_time;
    float denied_time;
    int32_t had_ball;
    AI_PLAYER* denier;
};

struct MOOD_SCORE_NODE {
    int32_t points;
    int32_t side;
    MOOD_SCORE_NODE* next;
    MOOD_SCORE_NODE* previous;
};

void Mood_Init();
void Mood_UpdatePlayerScales(AI_PLAYER* player);
void Mood_Update(float dt);
void Mood_ApplyEvent(AI_PLAYER* player, int32_t type, AI_PLAYER* other);
// Kind 0 the first level, 1 the second, 2 the feeling toward other.
float Mood_GetValue(const AI_PLAYER* player, int32_t kind, const AI_PLAYER* other);
void Mood_RecordScore(int32_t points, AI_PLAYER* scorer);
void Mood_CheckDenials(int32_t first_team, int32_t second_team);
void Mood_OnGameEvent(int32_t event, uint32_t flags, AI_PLAYER* actor);
// Home (0) or away (1) momentum factor.
float Mood_GetTeamFactor(int32_t side);

// The game set-up's momentum level 0..4 (0 until set).
int32_t GameSetup_GetMomentumLevel();
void GameSetup_SetMomentumLevel(int32_t level);
