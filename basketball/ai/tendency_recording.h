// A recording team's per-game counters: what the game events feed into its
// recording block while it plays, the shot-distance classes, the copy into
// its tendency profile at the end of the game with the profile's game
// records, and the summary values read back from a profile.
#pragma once

#include <cstddef>
#include <cstdint>

class AI_ACTOR;
class AI_PLAYER;
class AI_QBL_ACTOR;
class AI_TEAM;
struct TEAM_TENDENCY_PROFILE;

constexpr int32_t TENDENCY_GAME_SLOTS = 20;
constexpr int32_t TENDENCY_EVENT_KINDS = 59;
constexpr int32_t TENDENCY_TEAM_TABLE_ENTRIES = 70;
constexpr int32_t TENDENCY_FOUL_INDEXES = 16;

#pragma pack(push, 1)
// A record performance with the team that set it.
struct TENDENCY_RECORD_PERFORMANCE {
    uint16_t value;
    char16_t name1[16];
    char16_t name2[16];
    uint16_t team_id;
};
struct TENDENCY_DATED_RECORD {
    TENDENCY_RECORD_PERFORMANCE performance;
    uint32_t date;
};
struct TENDENCY_TIMED_RECORD {
    TENDENCY_RECORD_PERFORMANCE performance;
    uint8_t pad[4];
    uint64_t time_stamp;
    int32_t difficulty;
    int32_t second_setting;
};
struct TENDENCY_TEAM_ENTRY {
    int32_t team_id;  // -1 free
    uint8_t games;
    uint8_t unused;
    uint16_t wins;
    uint16_t other_games;
    uint8_t unused2[2];
};
struct TENDENCY_LEADER {
    int32_t value;
    char16_t last_name[64];
};
// One team's half of the game header: label, points per period (5 holds
// every overtime, capped at 255) and the leaders in points, rebounds and
// assists.
struct TENDENCY_TEAM_SUMMARY {
    char16_t label[64];
    uint8_t period_scores[5];
    uint8_t pad[3];
    TENDENCY_LEADER leaders[3];
};
// The summary of the last game: the opponent profile's name, the quarter
// length, a rules value, bit 0 overtime and bit 1 home team, four team
// statistic sums, then this team's and the other team's summaries.
struct TENDENCY_GAME_HEADER {
    char16_t opponent_name[64];
    float quarter_length;
    int32_t rules_value;
    uint32_t flags;
    int32_t sums[4];
    TENDENCY_TEAM_SUMMARY teams[2];
};
struct TENDENCY_SHOT_COUNTS {
    uint16_t made;
    uint16_t missed;
};

// The recording block; at the end of a game it is copied as one piece into
// the profile (its recorded block, from byte 26416).
struct TENDENCY_RECORDING_BLOCK {
    int32_t wins;
    int32_t other_games;
    int32_t season_wins;
    float average_period_length;
    float average_difficulty;
    TENDENCY_GAME_HEADER header;
    uint8_t pad1240[808];
    TENDENCY_DATED_RECORD most_points;
    uint8_t pad_a[16];
    TENDENCY_TIMED_RECORD most_period_points;
    TENDENCY_TIMED_RECORD most_half_points;
    TENDENCY_DATED_RECORD fewest_allowed;
    uint8_t pad_d[16];
    TENDENCY_DATED_RECORD largest_margin;
    uint8_t pad_e[16];
    float event_values[TENDENCY_EVENT_KINDS][TENDENCY_GAME_SLOTS];
    uint32_t slot_words[TENDENCY_GAME_SLOTS];
    uint16_t slot_counts_a[TENDENCY_GAME_SLOTS][10];
    uint16_t slot_counts_b[TENDENCY_GAME_SLOTS][12];
    uint16_t slot_counts_c[TENDENCY_GAME_SLOTS][23];
    uint16_t slot_counts_d[TENDENCY_GAME_SLOTS][23];
    uint16_t slot_counts_e[TENDENCY_GAME_SLOTS][5];
    uint16_t mark_counts[TENDENCY_GAME_SLOTS];
    uint16_t follow_up_counts[TENDENCY_GAME_SLOTS];
    uint16_t foul_counts[TENDENCY_FOUL_INDEXES];
    uint8_t pad10320[304];
    uint16_t triple_threat_counts[7][5];
    uint8_t pad10694[210];
    TENDENCY_TEAM_ENTRY team_table[TENDENCY_TEAM_TABLE_ENTRIES];
    TENDENCY_SHOT_COUNTS zone_shots[TENDENCY_GAME_SLOTS][15];
    float event4_total;
    float event3_total;
    float event48_total;
    uint8_t pad12956[1972];
};
#pragma pack(pop)

static_assert(sizeof(TENDENCY_RECORDING_BLOCK) == 14928);
static_assert(offsetof(TENDENCY_RECORDING_BLOCK, most_points) == 28464 - 26416);
static_assert(offsetof(TENDENCY_RECORDING_BLOCK, most_period_points) == 28552 - 26416);
static_assert(offsetof(TENDENCY_RECORDING_BLOCK, largest_margin) == 28816 - 26416);
static_assert(offsetof(TENDENCY_RECORDING_BLOCK, triple_threat_counts) == 37040 - 26416);
static_assert(offsetof(TENDENCY_RECORDING_BLOCK, team_table) == 37320 - 26416);

// The team's recording block (home 0, other 1); null without a team.
TENDENCY_RECORDING_BLOCK* TendencyRec_GetRecordingBlock(const AI_TEAM* team);
// The block and the profile's recorded block, as whole copies.
void TendencyRec_ReadRecordedBlock(const TEAM_TENDENCY_PROFILE* profile, TENDENCY_RECORDING_BLOCK* out);
void TendencyRec_WriteRecordedBlock(TEAM_TENDENCY_PROFILE* profile, const TENDENCY_RECORDING_BLOCK& block);
// Game start: a recording team's block continues from its profile (its
// game counters and so its slot), every other block is cleared.
void TendencyRec_LoadRecordingBlock(AI_TEAM* team);
// The game slot of a recording team: its games so far modulo 20.
int32_t TendencyRec_GetCurrentSlot(const AI_TEAM* team);

// Event k of the actor's slot += 1 (the actor not excluded).
void TendencyRec_CountEvent(AI_QBL_ACTOR* actor, int32_t event);
void TendencyRec_AddEventValue(AI_QBL_ACTOR* player, int32_t kind, float value);
void TendencyRec_CountFoul(AI_QBL_ACTOR* first, AI_QBL_ACTOR* second, int32_t foul_index);
void TendencyRec_CountEvent3(AI_QBL_ACTOR* player);
void TendencyRec_CountEvent4(AI_QBL_ACTOR* player);
void TendencyRec_CountEvent48(AI_QBL_ACTOR* player);
void TendencyRec_CountTypeA(AI_TEAM* team, AI_QBL_ACTOR* player, int32_t type);
void TendencyRec_CountTypeB(AI_TEAM* team, AI_QBL_ACTOR* player, int32_t type);
void TendencyRec_CountPairEvent(AI_TEAM* team, int32_t index, AI_QBL_ACTOR* player);
void TendencyRec_MarkEvent(AI_TEAM* team, AI_QBL_ACTOR* player);
void TendencyRec_CountSlotEvent(AI_TEAM* team, AI_QBL_ACTOR* player);
void TendencyRec_CountActionKind(AI_TEAM* team, AI_QBL_ACTOR* player, int32_t action);
void TendencyRec_CountSlotKind(AI_TEAM* team, AI_QBL_ACTOR* player, int32_t index);
void TendencyRec_StartSlot(AI_TEAM* team);

// Shot classes 22-25 by the shooter's floor distance to the attacked
// basket: 4 ft, 9 ft, 23 ft and beyond.
int32_t TendencyRec_ShotClassForDistance(float distance);
void TendencyRec_SetShotClass(AI_ACTOR* shooter, bool armed);
void TendencyRec_OnShotMade(AI_QBL_ACTOR* shooter);
void TendencyRec_OnShotMissed(AI_QBL_ACTOR* shooter);

// End of the game: copy the blocks, update the profiles' team tables and
// game records, count down the profiles' game counters.
void TendencyRec_FinishGame();
// The header of a recording team's profile, and one team's half of it.
void TendencyRec_WriteHeader(AI_TEAM* team);
void TendencyRec_WriteTeamSummary(AI_TEAM* team, TENDENCY_GAME_HEADER* header, int32_t half);
// The label of a team: "'%2d - '%2d %s" with the season years for a special
// team that has them, else the name; at most 63 characters and the end.
void TendencyRec_FormatTeamLabel(bool special, int32_t first_year, int32_t second_year, const char16_t* name,
                                 char16_t out[64]);

float TendencyProfile_GetLaneRate(const TEAM_TENDENCY_PROFILE* profile);
float TendencyProfile_GetPairRate(const TEAM_TENDENCY_PROFILE* profile);
float TendencyProfile_GetClassAShare(const TEAM_TENDENCY_PROFILE* profile);
float TendencyProfile_GetClassAAverage(const TEAM_TENDENCY_PROFILE* profile);
