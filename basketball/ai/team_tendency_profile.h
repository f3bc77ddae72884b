// A team's saved tendency profile: how one team plays, recorded while a
// game is played by a team in recording mode and played back by a team in
// playing mode. Here are the record's layout (little-endian, 67,040 bytes,
// saved with the game data) and the recorders of possessions, passes,
// inbound spots, catches and defence time.
#pragma once

#include <cstddef>
#include <cstdint>

class AI_PLAYER;
class AI_QBL_ACTOR;
class AI_TEAM;

constexpr uint32_t TENDENCY_PROFILE_SIZE = 67040;
constexpr int32_t TENDENCY_MODE_RECORDING = 1;
constexpr int32_t TENDENCY_MODE_PLAYING = 2;
constexpr int32_t TENDENCY_POSSESSIONS = 250;
constexpr int32_t TENDENCY_ACTIONS = 5;
constexpr int32_t TENDENCY_SPOT_ENTRIES = 20;
constexpr int32_t TENDENCY_PASS_RECORDS = 50;
constexpr int32_t TENDENCY_LIST_RECORDS = 150;

#pragma pack(push, 1)
struct TENDENCY_POINT {
    int16_t x;
    int16_t z;
};
struct TENDENCY_ACTION {
    uint8_t start_time;
    uint8_t recorded_time;
    uint8_t kind_and_position;
    uint8_t flags;
    TENDENCY_POINT spot;
};
struct TENDENCY_POSSESSION {
    uint32_t bucket_and_margin;
    uint8_t class_a_passes[4];
    uint8_t class_c_passes[4];
    uint8_t class_b_passes[4];
    uint8_t play_kinds[3];
    uint8_t pad;
    TENDENCY_ACTION actions[TENDENCY_ACTIONS];
};
struct TENDENCY_SPOT_ENTRY {
    TENDENCY_POINT first;
    TENDENCY_POINT second;
    uint32_t flags;
};
struct TENDENCY_SPOT_LIST {
    int32_t ring;
    TENDENCY_SPOT_ENTRY entries[TENDENCY_SPOT_ENTRIES];
};
struct TENDENCY_PASS_RECORD {
    TENDENCY_POINT first;
    TENDENCY_POINT second;
    uint32_t word1;
    uint32_t word2;
};
struct TENDENCY_PASS_LIST {
    int32_t counts[7];
    int32_t ring;
    TENDENCY_PASS_RECORD records[TENDENCY_PASS_RECORDS];
};
struct TENDENCY_LIST12 {
    TENDENCY_POINT start;
    TENDENCY_POINT end;
    uint32_t flags;
};
struct TENDENCY_LIST8 {
    TENDENCY_POINT start;
    uint32_t flags;
};
struct TENDENCY_TIME_COUNT {
    float time;
    int32_t count;
};
struct TENDENCY_COUNT_SUM {
    int32_t count;
    int32_t sum;
};

struct TEAM_TENDENCY_PROFILE {
    uint32_t size;
    char16_t name[16];
    int32_t mode;
    uint8_t watch_divisor;
    uint8_t watch_dividend;
    uint8_t pad42[2];
    float defence_time;
    float on_ball_time;
    float on_ball_time_flagged;
    float off_ball_time[6];
    float off_ball_time_flagged[6];
    uint8_t pad104[32];
    TENDENCY_TIME_COUNT matchups[16];
    int32_t receptions[4][3];
    uint8_t pad312[8];
    int32_t possession_index;
    TENDENCY_POSSESSION possessions[TENDENCY_POSSESSIONS];
    TENDENCY_SPOT_LIST frontcourt_inbounds;
    TENDENCY_SPOT_LIST backcourt_inbounds;
    TENDENCY_SPOT_LIST drives;
    int32_t counters[4];
    TENDENCY_PASS_LIST passes[3];  // classes A, B, C
    uint8_t pad18568[144];
    TENDENCY_LIST12 list_k0[TENDENCY_LIST_RECORDS];
    int32_t k1_counts[7];
    int32_t k1_quick_counts[7];
    int32_t k1_ring;
    TENDENCY_LIST12 list_k1[TENDENCY_LIST_RECORDS];
    int32_t k2_counts[7];
    int32_t k2_ring;
    TENDENCY_LIST8 list_k2[TENDENCY_LIST_RECORDS];
    int32_t k3_counts[7];
    int32_t k3_ring;
    TENDENCY_LIST8 list_k3[TENDENCY_LIST_RECORDS];
    uint8_t pad24836[28];
    int32_t k5_ring;
    TENDENCY_LIST8 list_k5[TENDENCY_LIST_RECORDS];
    int32_t event13_counters[2];
    uint8_t pad26076[224];
    uint16_t facing_watch[7][3];
    uint8_t pad26342[2];
    TENDENCY_COUNT_SUM attacker_grades[4];
    // Inbound receivers by rating band, nine byte counters each. They start
    // at byte 26376, past the grade table: the table's last byte is its own.
    uint8_t inbound_receivers[3][9];
    uint8_t pad26403[13];
    uint8_t recorded_block[14928];
    uint8_t season_block[25496];
    int32_t user_event_a;
    int32_t user_events_by_type[3];
    int32_t pad66856;
    int32_t counter_66860;
    int32_t user_event_b;
    uint8_t pad66868[92];
    // Game counters that fall by one at the end of every game (set elsewhere).
    uint8_t game_counters[77];
    uint8_t pad67037[3];
};
#pragma pack(pop)

static_assert(sizeof(TEAM_TENDENCY_PROFILE) == TENDENCY_PROFILE_SIZE);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, possessions) == 324);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, frontcourt_inbounds) == 15324);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, passes) == 16072);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, list_k0) == 18712);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, list_k1) == 20572);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, list_k2) == 22404);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, list_k3) == 23636);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, list_k5) == 24868);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, event13_counters) == 26068);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, facing_watch) == 26300);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, attacker_grades) == 26344);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, inbound_receivers) == 26376);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, recorded_block) == 26416);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, season_block) == 41344);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, user_event_a) == 66840);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, counter_66860) == 66860);
static_assert(offsetof(TEAM_TENDENCY_PROFILE, game_counters) == 66960);

// A profile whose size word differs is zeroed but for its name and mode,
// and gets the size word (the game start's check).
void TendencyProfile_CheckAtGameStart(TEAM_TENDENCY_PROFILE* profile);
// The team's profile when it records (mode 1), else null.
TEAM_TENDENCY_PROFILE* TendencyRec_GetRecordingProfile(const AI_TEAM* team);

// Recorders.
void TendencyRec_StartPossession(AI_TEAM* team);
bool TendencyRec_AddAction(AI_PLAYER* player, int32_t kind, uint32_t flags);
void TendencyRec_RecordPass(AI_PLAYER* passer, AI_PLAYER* receiver, bool class_b, bool bit0, bool lead, bool bit25,
                            float target_x, float target_z);
void TendencyRec_RecordInboundSpot(AI_TEAM* team, AI_PLAYER* receiver);
void TendencyRec_RecordCatch(AI_PLAYER* receiver, float pass_value, bool in_paint, bool pass_kind_test);
void TendencyRec_AccumulateDefence(AI_TEAM* defense, float frame_time);
// A point in the attack frame of the team on offense (cm, rounded).
TENDENCY_POINT TendencyRec_ToAttackFrame(float x, float z);
