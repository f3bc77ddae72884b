// Replay recording of the AI world: each frame, a packet with a compact
// record of every recorded actor (where it stands, how it moves, whether it
// is hidden) and a packet with up to eight samples of every ball. Packets
// are read back with their counts and lengths checked: a tape is a file and
// may be cut short or damaged.
#pragma once

#include <cstdint>
#include <vector>

#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;
class AI_QBL_ACTOR;
struct PLAYERDATA;

constexpr uint32_t AIREPLAY_ACTOR_HANDLER = 0x41435452u;  // "ACTR"
constexpr uint32_t AIREPLAY_BALL_HANDLER = 0x42414c4cu;   // "BALL"
constexpr uint32_t AIREPLAY_CLOTH_HANDLER = 0x434c4f54u;  // "CLOT"
constexpr uint32_t AIREPLAY_PROP_HANDLER = 0x50524f50u;   // "PROP"
// One u32 a frame; bit 0 set: the finals prop is not placed.
constexpr uint32_t AIREPLAY_FINALS_HANDLER = 0x46494e4cu;  // "FINL"
constexpr uint32_t AIREPLAY_FINALS_NOT_PLACED = 1u;
constexpr uint32_t AIREPLAY_PROP_PACKET_SIZE = 8 + 53 * 12;
constexpr int32_t AIREPLAY_MICROPHONE_SLOT = 39;
constexpr int32_t AIREPLAY_CATEGORY_COUNT = 13;
constexpr int32_t AIREPLAY_CROWD_CATEGORY = 11;
constexpr int32_t AIREPLAY_MAX_BALLS = 25;
constexpr int32_t AIREPLAY_BALL_SAMPLES = 8;
constexpr uint32_t AIREPLAY_HEADER_SIZE = 20;
constexpr uint32_t AIREPLAY_BALL_SAMPLE_SIZE = 32;

struct AIREPLAY_ACTOR_RECORD {
    int32_t category;
    uint32_t id;
    KZVECTOR4 position;
    KZVECTOR4 velocity;
    bool hidden;
    int32_t move_lock;
    int32_t kind;
    // The court players' tail: the player's event, and whether his cloth
    // must restart.
    bool cloth_reset = false;
    bool event_flag = false;
    float settle_time = 0.0f;
    KZVECTOR4 event_position{};
    KZVECTOR4 event_velocity{};
};

struct AIREPLAY_BALL_SAMPLE {
    KZVECTOR4 position;
    KZVECTOR4 velocity;
    KZVECTOR4 orientation;
    float fraction;
};

struct AIREPLAY_BALL_RECORD {
    uint32_t header;
    int32_t id;
    bool is_game_ball;
    std::vector<AIREPLAY_BALL_SAMPLE> samples;
};

// Creates the recording state (ids from the two rosters) and registers the
// packet handlers; the destroy undoes both.
void AiReplay_Create();
void AiReplay_Destroy();
bool AiReplay_Exists();
// Id 1.. over the home roster, then the away roster; -1 for a record
// without one. Id 0 stands for no player.
int32_t AiReplay_FindPlayerId(const PLAYERDATA* record);
PLAYERDATA* AiReplay_GetPlayerById(int32_t id);
void AiReplay_RequestClothReset(int32_t steps);

void AiReplay_RecordActorFrame();
void AiReplay_RecordBallFrame();
// A ball's sample at a fraction of the frame; balls beyond the 25th of the
// list are not recorded and a ninth sample replaces the eighth.
void AiReplay_RecordBallSample(AI_BALL* ball, const KZVECTOR4& position, const KZVECTOR4& orientation,
                               float fraction);
int32_t AiReplay_GetBallSampleCount(int32_t ball_index);

// Reads a packet back; false (and nothing kept) for a packet whose counts
// or lengths do not fit its bytes.
bool AiReplay_ReadActorPacket(const uint8_t* payload, uint32_t size, std::vector<AIREPLAY_ACTOR_RECORD>* records);
bool AiReplay_ReadBallPacket(const uint8_t* payload, uint32_t size, std::vector<AIREPLAY_BALL_RECORD>* balls);

// The four packets of one handler around a replay time, as the tape hands
// them out: before the earlier neighbour, the earlier, the later and the
// one after; span_a..span_c the times between them, blend the way from the
// earlier to the later. A missing packet is empty.
struct AIREPLAY_WINDOW {
    std::vector<uint8_t> packets[4];
    float span_a = 0.0f;
    float span_b = 0.0f;
    float span_c = 0.0f;
    float blend = 0.0f;
};

// The window of a handler around a time on the tape, whose frames lie
// frame_step apart from time 0; false when the tape holds no frame there.
bool AiReplay_GetTapeWindow(uint32_t handler, float time, float frame_step, AIREPLAY_WINDOW* window);

// Actor playback: every record of the window's earlier packet, matched with
// the three others by category and position, its position and velocity run
// through the replay spline, its id, hidden bit, kind and move-lock kind
// from the later packet. A record whose actor changed between the earlier
// and the later packet shows the later one exactly. False, with nothing
// played, for a damaged packet.
bool AiReplay_PlayActorPacket(const AIREPLAY_WINDOW& window, std::vector<AIREPLAY_ACTOR_RECORD>* played);

struct AIREPLAY_BALL_STATE {
    int32_t id;
    uint32_t header;
    KZVECTOR4 position;
    KZVECTOR4 velocity;
    KZVECTOR4 orientation;
};
// Ball playback: each ball of the earlier packet that is not marked hidden,
// splined through the samples around the blend; a ball missing from the
// later packet is not shown once its earlier samples run out.
bool AiReplay_PlayBallPacket(const AIREPLAY_WINDOW& window, std::vector<AIREPLAY_BALL_STATE>* played);

// Replay queries over the windows of the ball and actor handlers.
// The game ball at the replay time: 1 with its position, orientation matrix
// (position in the last row) and its place in the packet's ball list.
int32_t AiReplay_GetGameBallState(const AIREPLAY_WINDOW& balls, KZVECTOR4* position, KZMATRIX* matrix,
                                  int32_t* index);
// The court player's record at the replay time; 0, out unwritten, when the
// player has no id or one of the packets lacks him.
int32_t AiReplay_GetPlayerRecord(const AIREPLAY_WINDOW& actors, const PLAYERDATA* player,
                                 AIREPLAY_ACTOR_RECORD* out);
// Appends the position of every shown ball, then of every played actor (the
// crowd is never recorded); answers the count appended.
int32_t AiReplay_CollectPoints(const AIREPLAY_WINDOW& balls, const AIREPLAY_WINDOW& actors,
                               std::vector<KZVECTOR4>* points);

// The generic-prop packet: a mask of the recorded arena slots, then one
// packed transform per set bit. Answers the bytes written.
uint32_t AiReplay_WriteGenericProps(uint8_t* packet, uint32_t size);
// Places the props recorded in both packets (the microphone excepted),
// interpolated by blend; false, placing nothing, for a damaged packet.
bool AiReplay_PlayGenericProps(const uint8_t* earlier, uint32_t earlier_size, const uint8_t* later,
                               uint32_t later_size, float blend);

// Centimetres to the tape's 1/8 cm in 16 bits, saturated.
int16_t AiReplay_PackEighths(float value);
// The cubic Hermite step of the replay splines between p1 and p2.
KZVECTOR4 AiReplay_Hermite(const KZVECTOR4& p0, const KZVECTOR4& p1, const KZVECTOR4& p2, const KZVECTOR4& p3,
                           float span_a, float span_b, float span_c, float t);
