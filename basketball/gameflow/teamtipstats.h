// The per-team statistics of the game in progress that the team AI, the game
// tips, the commentary and the conversation engine read: possession and event
// lists, shot-zone tables, play lists and tallies. The record collects only
// while its active word is 1. Beside it each side keeps a tally record of
// float tallies, event counts and frequency lists.
#pragma once

#include <cstdint>

constexpr int32_t TIPSTATS_POSSESSIONS = 250;
constexpr int32_t TIPSTATS_POSSESSION_BYTES = 60;
constexpr int32_t TIPSTATS_POSSESSION_ACTIONS = 5;
constexpr int32_t TIPSTATS_EVENTS = 151;
constexpr int32_t TIPSTATS_EVENT_BYTES = 12;
constexpr int32_t TIPSTATS_ZONES = 15;
constexpr int32_t TIPSTATS_TALLY_KINDS = 22;
constexpr int32_t TIPSTATS_PLAY_LIST = 10;

struct TIPSTATS_PERIOD_TRIPLE {
    int32_t first, second, third;
};

struct TIPSTATS_PLAY_ENTRY {
    int32_t play;
    int32_t count;
};

struct TIPSTATS_SLOT_ENTRY {
    int32_t words[4];  // the first (S) and the fourth (S') are read
};

struct TEAM_TIP_STATS {
    int32_t active;
    float time_a, time_b;
    int32_t lineup_samples;
    int32_t lineup[7];  // L0-L6
    TIPSTATS_PERIOD_TRIPLE periods[4];
    // Possession entries: five 8-byte action slots from byte 20; the first
    // word holds three slot flags in bits 0-2 and the word at byte 16 one
    // slot-kind byte per slot.
    uint8_t possessions[TIPSTATS_POSSESSIONS][TIPSTATS_POSSESSION_BYTES];
    int32_t possession_index;  // the current possession, 0-249
    // Event entries: the 16-bit word at byte 6 holds the time value in bits
    // 10-14 (0 = free entry), byte 9 the kind (bits 0-4), byte 10 the shot
    // sub-kind (bits 0-2), the low byte of the word at byte 4 a quality in
    // hundredths; the first two 16-bit words are the court position.
    uint8_t events[TIPSTATS_EVENTS][TIPSTATS_EVENT_BYTES];
    uint16_t zone_d[2][10][TIPSTATS_ZONES][2];  // {first, second} counts
    uint16_t zone_a[2][10][10];
    uint16_t zone_b[2][10][12];
    uint16_t zone_c[2][20][23];
    uint16_t zone_f[20][5];
    float zone_e[20][20];
    uint16_t seven_counts[7];
    uint8_t first_bytes[7][8];
    uint8_t second_bytes[14][12];
    int32_t attempt_pair[2];
    TIPSTATS_PLAY_ENTRY called_plays[TIPSTATS_PLAY_LIST];
    TIPSTATS_PLAY_ENTRY run_plays[TIPSTATS_PLAY_LIST];
    // Packed shots of the team from the history: bits 9-15 depth toward the
    // attacked basket in feet, bits 1-8 lateral feet (low 8 bits), bit 0 made;
    // bits 16-31 are the caller's.
    uint32_t shot_chart[70];
    uint8_t shot_chart_count;
    float measure0, measure1;
    float tallies_h[TIPSTATS_TALLY_KINDS];
    int32_t possession_words[2];  // P is their sum
    int32_t post_counter;
    // The counts the game tips read.
    int32_t tallies_t[30];
    float measures_m[9];
    uint32_t u0, u1;
    uint32_t v[7], w[7];
    int32_t x[7];
    TIPSTATS_SLOT_ENTRY slot_table[7];
    int32_t period_tally;    // the period-tally word (tips read it times four)
    uint8_t shown_tips[77];  // 1 for each tip row already shown to the team
    int32_t last_tip_period;
};

struct TEAM_TALLY_LIST_ENTRY {
    int32_t value;
    uint8_t count;
};

struct TEAM_TALLY_RECORD {
    float tallies[TIPSTATS_TALLY_KINDS];
    float events[8];  // E0-E7
    uint32_t zone_frequencies[8][2];  // per zone: first table, second table
    TEAM_TALLY_LIST_ENTRY recent_plays[2][TIPSTATS_PLAY_LIST];
};

// The records of side 0 (home) and 1 (away); null for another side.
TEAM_TIP_STATS* GameStats_GetTipStats(int32_t side);
TEAM_TALLY_RECORD* GameStats_GetTallyRecord(int32_t side);
// Clears both sides' records; `active` becomes their active word.
void GameStats_ResetTipStats(int32_t active);
