// How loud and excited the arena crowd is: a level that follows the
// closeness of the game, the time played in the period and the ball's
// nearness to the attacked basket, separate levels for home and away
// possessions, eight outputs the crowd audio and animation read, timed
// boosts that directors add, the noise swell after a crowd event and the
// override of presentation moments.
#pragma once

#include <cstdint>

constexpr int32_t INTENSITY_OUTPUT_COUNT = 8;
constexpr int32_t INTENSITY_BOOST_COUNT = 10;
constexpr int32_t INTENSITY_BOOST_POINTS = 5;

enum CROWD_STATE : int32_t {
    CROWD_STATE_NORMAL = 0,
    CROWD_STATE_SPECIAL_EVENT = 1,
    CROWD_STATE_HOME_OFFENSE = 2,
    CROWD_STATE_AWAY_OFFENSE = 3,
    CROWD_STATE_NO_PROXIMITY = 4,
    CROWD_STATE_FINALS = 5,
    CROWD_STATE_PRESENTATION = 6,
    CROWD_STATE_HOME_LOST = 7,
};

struct INTENSITY_BOOST {
    int32_t point_count;
    float x[INTENSITY_BOOST_POINTS];
    float y[INTENSITY_BOOST_POINTS];
    int32_t active;
    float elapsed;
    int32_t mode;
};

struct CROWD_INTENSITY_STATE {
    float base_setting;
    int32_t halve_base;
    float level;
    float peak_level;
    float away_level;
    float home_level;
    float outputs[INTENSITY_OUTPUT_COUNT];
    float proximity;
    float external_factor;
    int32_t crowd_state;
    int32_t situation;
    float situation_time;
    int32_t reaction;
    float reaction_time;
    int32_t reaction_level;
    int32_t reaction_trend;
    int32_t previous_game_state;
    float previous_home_level;
    float since_event;
    float noise_bias;
    float special_event_time;
    // Presentation-moment override.
    int32_t override_on;
    int32_t override_second;
    float override_level;
    float override_start_level;
    float override_countdown;
    float override_second_countdown;
    float override_total;
    int32_t swell_override;
    float swell_override_value;
    float clock;
    INTENSITY_BOOST boosts[INTENSITY_BOOST_COUNT];
};

CROWD_INTENSITY_STATE* CrowdIntensity_GetState();
// The base level of the arena's crowd setting (0..1, 0.5 until the arena
// settings exist).
void CrowdIntensity_SetBaseSetting(float base);
void CrowdIntensity_Init();
void CrowdIntensity_Update(float dt);
void CrowdIntensity_SetSpecialEvent();
const float* CrowdIntensity_GetOutputs();

// What the crowd knows of the player behind the latest play.
struct CROWD_HOT_PLAYER_FACTS {
    int32_t period = 1;
    float played_fraction = 0.0f;  // of the current period
    float game_points = 0.0f;
    int32_t mode_kind = 0;
    float season_points = 0.0f;
    float season_seconds = 0.0f;  // the season's playing time
    float period_length = 720.0f;
};
// How much a player on a scoring run lifts his side's crowd: 1 .. 1.5, from
// the second half (three quarters into the second period) and above 10
// points. Franchise and career modes measure the run against the player's
// season rate; a player without season minutes has no rate and lifts nothing.
float CrowdIntensity_GetHotPlayerFactor(const CROWD_HOT_PLAYER_FACTS& facts);

// 0 for a tied game .. 6 for a blow-out, finer as the fourth period runs out.
int32_t GameStats_GetCloseGameLevel();
float Intensity_GetSlot(int32_t index);
float Intensity_GetOverall();
// Outputs above 0.5 compressed toward 1.
float Intensity_GetCompressedSlot(int32_t index);
// Times in tenths of a second, values in hundredths; dropped when all ten
// boosts are running.
void Intensity_AddBoost(int16_t t1, int16_t y1, int16_t t2, int16_t y2, int16_t t3, int16_t y3, int16_t t4,
                        int32_t mode);
void Intensity_UpdateBoosts(float dt);
int32_t Intensity_CountActiveBoosts();
void Intensity_StartPresentationMoment();
void Intensity_UpdateOverride(float dt);
bool Intensity_IsOverrideOn();
float Intensity_GetPeriodProgress();
float Intensity_GetSwellLevel();
void Intensity_StartSwell(float lead);
