#include "basketball/ai/ai_replay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_replay_appliers.h"
#include "basketball/ai/camera_props.h"
#include "basketball/arena/arena_hooks.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "common/media/replaytape.h"
#include "kzlibrary/math/kzquat.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterrecords.h"

namespace {

struct REPLAY_DATA {
    uint32_t cloth_reset_queue = 0;
    int32_t cloth_reset_pending = 0;
    std::vector<std::pair<const PLAYERDATA*, int32_t>> ids;
    TEAMDATA* teams[2] = {};
    int32_t first_away_id = 1;
    AIREPLAY_BALL_SAMPLE samples[AIREPLAY_MAX_BALLS][AIREPLAY_BALL_SAMPLES] = {};
    int32_t sample_counts[AIREPLAY_MAX_BALLS] = {};
};
REPLAY_DATA* g_replay = nullptr;

constexpr int32_t kNoCategory = -1;
constexpr uint32_t kHandlers[] = {AIREPLAY_ACTOR_HANDLER, AIREPLAY_BALL_HANDLER, AIREPLAY_PROP_HANDLER,
                                  AIREPLAY_FINALS_HANDLER, AIREPLAY_CLOTH_HANDLER};

// The packet's category of an actor kind (ball boys are not recorded).
int32_t CategoryOf(int32_t kind) {
    switch (kind) {
        case AI_KIND_COURT_PLAYER: return 0;
        case AI_KIND_BENCH_PLAYER: return 1;
        case AI_KIND_COACH: return 2;
        case AI_KIND_ASSISTANT_COACH: return 3;
        case AI_KIND_OFFICIAL: return 4;
        case AI_KIND_CHEERLEADER: return 5;
        case AI_KIND_MASCOT: return 6;
        case AI_KIND_ANNOUNCER: return 7;
        case AI_KIND_CAMERAMAN: return 8;
        case AI_KIND_MOPBOY: return 9;
        case AI_KIND_EXTRA: return 10;
        case AI_KIND_CROWD_DUDE: return AIREPLAY_CROWD_CATEGORY;
        case AI_KIND_SIDEREP: return 12;
        default: return kNoCategory;
    }
}

// Bytes after the header: a facial block for players, coaches and
// announcers, and the player tail for court players. No pose channels are
// packed until the animation system describes the channel sets.
uint32_t ExtraBytes(int32_t category) {
    if (category == 0) return 40;
    if (category == 2 || category == 7) return 20;
    return 0;
}

class WRITER {
public:
    WRITER(uint8_t* bytes, uint32_t size) : bytes_(bytes), size_(size) {}
    template <class T>
    void Put(T value) {
        if (at_ + sizeof(T) > size_) return;
        std::memcpy(bytes_ + at_, &value, sizeof(T));
        at_ += sizeof(T);
    }
    void Skip(uint32_t count) { at_ = std::min(at_ + count, size_); }
    uint32_t At() const { return at_; }
    uint8_t* Bytes() { return bytes_; }

private:
    uint8_t* bytes_;
    uint32_t size_;
    uint32_t at_ = 0;
};

// Reads within the payload only; any read past its end fails the reader.
class READER {
public:
    READER(const uint8_t* bytes, uint32_t size) : bytes_(bytes), size_(size) {}
    template <class T>
    bool Get(T* value) {
        if (size_ - at_ < sizeof(T)) return false;
        std::memcpy(value, bytes_ + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool Skip(uint32_t count) {
        if (size_ - at_ < count) return false;
        at_ += count;
        return true;
    }
    uint32_t At() const { return at_; }
    uint32_t Left() const { return size_ - at_; }

private:
    const uint8_t* bytes_;
    uint32_t size_;
    uint32_t at_ = 0;
};

template <class F>
void ForEachRecordedActor(int32_t category, F&& visit) {
    for (int32_t list = 0; list < AI_LIST_COUNT; ++list) {
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list); actor; actor = AI_NextInList(actor)) {
            if (CategoryOf(actor->kind) == category) visit(actor);
        }
    }
}

// The facial block (not kept) and the tail of a court player's record.
bool ReadPlayerExtras(READER& in, AIREPLAY_ACTOR_RECORD* record) {
    uint32_t tail = 0;
    int16_t packed[6] = {};
    if (!in.Skip(20) || !in.Get(&tail) || !in.Get(&record->settle_time)) return false;
    for (int16_t& value : packed) {
        if (!in.Get(&value)) return false;
    }
    record->event_flag = tail & (1u << 31);
    record->cloth_reset = tail & (1u << 30);
    record->event_position = {packed[0] * 0.125f, packed[1] * 0.125f, packed[2] * 0.125f, 1.0f};
    record->event_velocity = {packed[3] * 0.125f, packed[4] * 0.125f, packed[5] * 0.125f, 0.0f};
    return true;
}

uint32_t CountRecorded(int32_t category) {
    if (category == AIREPLAY_CROWD_CATEGORY) return 0;
    uint32_t count = 0;
    ForEachRecordedActor(category, [&count](AI_QBL_ACTOR*) { ++count; });
    return count;
}

uint32_t ActorPacketSize() {
    uint32_t size = 0;
    for (int32_t category = 0; category < AIREPLAY_CATEGORY_COUNT; ++category) {
        size += 4 + CountRecorded(category) * (AIREPLAY_HEADER_SIZE + ExtraBytes(category));
    }
    return size;
}

uint32_t RecordId(AI_QBL_ACTOR* actor, uint32_t index_in_category) {
    if (AI_PLAYER* player = actor->AsPlayer()) {
        const int32_t id = AiReplay_FindPlayerId(player->roster_record);
        return id > 0 ? static_cast<uint32_t>(id) : 0u;
    }
    return index_in_category;
}

void WriteRecord(WRITER& out, AI_QBL_ACTOR* actor, int32_t category, uint32_t index) {
    out.Put<uint32_t>(RecordId(actor, index));
    out.Put(AiReplay_PackEighths(actor->position.x));
    out.Put(AiReplay_PackEighths(actor->position.y));
    out.Put(AiReplay_PackEighths(actor->position.z));
    out.Put(AiReplay_PackEighths(actor->velocity.x));
    out.Put<int16_t>(0);
    out.Put(AiReplay_PackEighths(actor->velocity.z));
    const bool hidden = !actor->IsActive() || (actor->flags & (1u << 2));
    const AI_PLAYER* player = actor->AsPlayer();
    const uint32_t move_lock = player ? (player->state_flags & 7u) : 0u;
    const auto word = static_cast<uint16_t>((hidden ? 1u : 0u) | (move_lock << 1) |
                                            ((static_cast<uint32_t>(actor->kind) & 31u) << 4));
    out.Put(word);
    out.Put<uint16_t>(AIREPLAY_HEADER_SIZE);
    if (category == 0 || category == 2 || category == 7) out.Skip(20);  // facial block: no facial states yet
    if (category == 0) {
        const uint32_t tail = (player && player->event_flag ? 1u << 31 : 0u) |
                              (g_replay->cloth_reset_pending ? 1u << 30 : 0u);
        out.Put(tail);
        out.Put(player ? player->settle_time : 0.0f);
        for (float value : {player->event_position.x, player->event_position.y, player->event_position.z,
                            player->event_velocity.x, player->event_velocity.y, player->event_velocity.z}) {
            out.Put(AiReplay_PackEighths(value));
        }
    }
}

void WriteActorPacket(WRITER& out) {
    for (int32_t category = 0; category < AIREPLAY_CATEGORY_COUNT; ++category) {
        out.Put<uint32_t>(CountRecorded(category));
        if (category == AIREPLAY_CROWD_CATEGORY) continue;
        uint32_t index = 0;
        ForEachRecordedActor(category, [&](AI_QBL_ACTOR* actor) { WriteRecord(out, actor, category, index++); });
    }
}

int32_t BallIndex(const AI_BALL* ball) {
    for (int32_t i = 0; i < std::min(AI_GetBallCount(), AIREPLAY_MAX_BALLS); ++i) {
        if (AI_GetBall(i) == ball) return i;
    }
    return -1;
}

int16_t PackUnit(float value) {
    return static_cast<int16_t>(std::clamp(std::lround(value * 32768.0f), -32768L, 32767L));
}

}  // namespace

int16_t AiReplay_PackEighths(float value) {
    const long eighths = std::lround(std::clamp(value * 8.0f, -32768.0f, 32767.0f));
    return static_cast<int16_t>(eighths);
}

KZVECTOR4 AiReplay_Hermite(const KZVECTOR4& p0, const KZVECTOR4& p1, const KZVECTOR4& p2, const KZVECTOR4& p3,
                           float span_a, float span_b, float span_c, float t) {
    const float s = (3.0f - 2.0f * t) * t * t;
    const float h1 = t * (1.0f - t) * (1.0f - t);
    const float h2 = t * t * (t - 1.0f);
    const float in_weight = span_a + span_b > 0.0f ? span_b / (span_a + span_b) : 0.0f;
    const float out_weight = span_b + span_c > 0.0f ? span_b / (span_b + span_c) : 0.0f;
    auto lane = [&](float a0, float a1, float a2, float a3) {
        return a1 + s * (a2 - a1) + h1 * (a2 - a0) * in_weight + h2 * (a3 - a1) * out_weight;
    };
    return {lane(p0.x, p1.x, p2.x, p3.x), lane(p0.y, p1.y, p2.y, p3.y), lane(p0.z, p1.z, p2.z, p3.z), 1.0f};
}

void AiReplay_Create() {
    AiReplay_Destroy();
    g_replay = new REPLAY_DATA;
    g_replay->teams[0] = GameMode_GetHomeTeam();
    g_replay->teams[1] = GameMode_GetAwayTeam();
    int32_t next_id = 1;
    for (int32_t side = 0; side < 2; ++side) {
        if (side == 1) g_replay->first_away_id = next_id;
        const TEAMDATA* team = g_replay->teams[side];
        if (!team) continue;
        for (int32_t i = 0; i < std::min<int32_t>(team->RosterCount, TEAM_ROSTER_SLOTS); ++i) {
            if (team->Roster[i]) g_replay->ids.push_back({team->Roster[i], next_id++});
        }
    }
    std::sort(g_replay->ids.begin(), g_replay->ids.end(),
              [](const auto& a, const auto& b) { return std::less<const PLAYERDATA*>()(a.first, b.first); });
    for (uint32_t handler : kHandlers) {
        ReplayTape_RegisterPacketHandler(handler, 0);
    }
    AiReplay_BuildPlayerSlots();
}

void AiReplay_Destroy() {
    if (!g_replay) return;
    for (uint32_t handler : kHandlers) {
        ReplayTape_UnregisterPacketHandler(handler);
    }
    AiReplay_ClearPlayerSlots();
    delete g_replay;
    g_replay = nullptr;
}

bool AiReplay_Exists() { return g_replay != nullptr; }

int32_t AiReplay_FindPlayerId(const PLAYERDATA* record) {
    if (!g_replay || !record) return -1;
    auto found = std::lower_bound(
        g_replay->ids.begin(), g_replay->ids.end(), record,
        [](const auto& entry, const PLAYERDATA* key) { return std::less<const PLAYERDATA*>()(entry.first, key); });
    return found != g_replay->ids.end() && found->first == record ? found->second : -1;
}

PLAYERDATA* AiReplay_GetPlayerById(int32_t id) {
    if (!g_replay || id <= 0) return nullptr;
    const bool away = id >= g_replay->first_away_id;
    const int32_t index = std::max(away ? id - g_replay->first_away_id : id - 1, 0);
    const TEAMDATA* team = g_replay->teams[away ? 1 : 0];
    if (!team || index >= TEAM_ROSTER_SLOTS) return nullptr;
    return team->Roster[index];
}

void AiReplay_RequestClothReset(int32_t steps) {
    if (g_replay && steps >= 0 && steps < 32) g_replay->cloth_reset_queue |= 1u << steps;
}

void AiReplay_RecordActorFrame() {
    // The frame's call trace keeps the order of the world's update steps.
    AiTrace_Record("AiReplay_RecordActorFrame");
    if (!g_replay) return;
    const bool due = g_replay->cloth_reset_queue & 1u;
    g_replay->cloth_reset_queue >>= 1;
    if (due || g_replay->cloth_reset_pending) {
        g_replay->cloth_reset_pending = 1;
        ReplayTape_TriggerEvent(0, AIREPLAY_CLOTH_HANDLER, nullptr, 0);
    }
    const uint32_t size = ActorPacketSize();
    if (uint8_t* payload = ReplayTape_BeginPacket(0, AIREPLAY_ACTOR_HANDLER, size)) {
        WRITER out(payload, size);
        WriteActorPacket(out);
        ReplayTape_EndPacket(out.At());
        g_replay->cloth_reset_pending = 0;
    }
    if (uint8_t* props = ReplayTape_BeginPacket(0, AIREPLAY_PROP_HANDLER, AIREPLAY_PROP_PACKET_SIZE)) {
        ReplayTape_EndPacket(AiReplay_WriteGenericProps(props, AIREPLAY_PROP_PACKET_SIZE));
    }
    if (ReplayTape_IsHandlerRegistered(AIREPLAY_CAMERA_HANDLER)) AI_RecordCameraProps();
    // The game world never shows the finals prop in a replay of its own.
    if (uint8_t* finals = ReplayTape_BeginPacket(0, AIREPLAY_FINALS_HANDLER, sizeof(uint32_t))) {
        std::memcpy(finals, &AIREPLAY_FINALS_NOT_PLACED, sizeof(uint32_t));
        ReplayTape_EndPacket(sizeof(uint32_t));
    }
    std::fill(std::begin(g_replay->sample_counts), std::end(g_replay->sample_counts), 0);
    for (int32_t i = 0; i < std::min(AI_GetBallCount(), AIREPLAY_MAX_BALLS); ++i) {
        AI_BALL* ball = AI_GetBall(i);
        const KZQUAT& q = ball->body.orientation;
        AiReplay_RecordBallSample(ball, ball->body.position, {q.x, q.y, q.z, q.w}, 0.0f);
    }
}

void AiReplay_RecordBallSample(AI_BALL* ball, const KZVECTOR4& position, const KZVECTOR4& orientation,
                               float fraction) {
    if (!g_replay) return;
    const int32_t index = BallIndex(ball);
    if (index < 0) return;
    const int32_t slot = std::clamp(g_replay->sample_counts[index], 0, AIREPLAY_BALL_SAMPLES - 1);
    g_replay->sample_counts[index] = slot + 1;
    g_replay->samples[index][slot] = {position, ball->body.linear_velocity, orientation, fraction};
}

int32_t AiReplay_GetBallSampleCount(int32_t ball_index) {
    if (!g_replay || ball_index < 0 || ball_index >= AIREPLAY_MAX_BALLS) return 0;
    return g_replay->sample_counts[ball_index];
}

void AiReplay_RecordBallFrame() {
    AiTrace_Record("AiReplay_RecordBallFrame");
    if (!g_replay) return;
    const int32_t count = std::min(AI_GetBallCount(), AIREPLAY_MAX_BALLS);
    uint32_t size = 4;
    for (int32_t i = 0; i < count; ++i) {
        size += 4 + AIREPLAY_BALL_SAMPLE_SIZE * static_cast<uint32_t>(std::max(g_replay->sample_counts[i], 1));
    }
    uint8_t* payload = ReplayTape_BeginPacket(0, AIREPLAY_BALL_HANDLER, size);
    if (!payload) return;
    WRITER out(payload, size);
    out.Put<uint32_t>(static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        AI_BALL* ball = AI_GetBall(i);
        const int32_t samples = std::max(g_replay->sample_counts[i], 1);
        const bool game_ball = ball == AI_GetGameBall() && !Game_IsDunkContest();
        const uint32_t header = (1u << 2) | (game_ball ? 1u << 4 : 0u) | (static_cast<uint32_t>(samples - 1) << 5) |
                                ((static_cast<uint32_t>(ball->ball_id) & 31u) << 8);
        out.Put(header);
        for (int32_t k = 0; k < samples; ++k) {
            const AIREPLAY_BALL_SAMPLE& sample = g_replay->samples[i][k];
            for (float value : {sample.position.x, sample.position.y, sample.position.z, sample.velocity.x,
                                sample.velocity.y, sample.velocity.z}) {
                out.Put(value);
            }
            // A quaternion and its negation are one rotation: keep w >= 0 so
            // that w can be rebuilt from the other three.
            const float sign = sample.orientation.w < 0.0f ? -1.0f : 1.0f;
            out.Put(PackUnit(sign * sample.orientation.x));
            out.Put(PackUnit(sign * sample.orientation.y));
            out.Put(PackUnit(sign * sample.orientation.z));
            out.Put(static_cast<uint16_t>(std::lround(std::clamp(sample.fraction, 0.0f, 1.0f) * 65535.0f)));
        }
    }
    ReplayTape_EndPacket(out.At());
}

bool AiReplay_ReadActorPacket(const uint8_t* payload, uint32_t size, std::vector<AIREPLAY_ACTOR_RECORD>* records) {
    std::vector<AIREPLAY_ACTOR_RECORD> read;
    READER in(payload, payload ? size : 0);
    for (int32_t category = 0; category < AIREPLAY_CATEGORY_COUNT; ++category) {
        uint32_t count = 0;
        if (!in.Get(&count)) return false;
        // Every record needs at least its header: a count the bytes cannot
        // hold is damage, not a reason to read on.
        if (count > in.Left() / AIREPLAY_HEADER_SIZE) return false;
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t start = in.At();
            AIREPLAY_ACTOR_RECORD record{};
            record.category = category;
            int16_t packed[6] = {};
            uint16_t word = 0;
            uint16_t length = 0;
            if (!in.Get(&record.id)) return false;
            for (int16_t& value : packed) {
                if (!in.Get(&value)) return false;
            }
            if (!in.Get(&word) || !in.Get(&length)) return false;
            if (length < AIREPLAY_HEADER_SIZE) return false;
            if (!in.Skip(length - AIREPLAY_HEADER_SIZE)) return false;
            if (category == 0 ? !ReadPlayerExtras(in, &record) : !in.Skip(ExtraBytes(category))) return false;
            (void)start;
            record.position = {packed[0] * 0.125f, packed[1] * 0.125f, packed[2] * 0.125f, 1.0f};
            record.velocity = {packed[3] * 0.125f, packed[4] * 0.125f, packed[5] * 0.125f, 1.0f};
            record.hidden = word & 1u;
            record.move_lock = (word >> 1) & 7;
            record.kind = (word >> 4) & 31;
            if (category != AIREPLAY_CROWD_CATEGORY) read.push_back(record);
        }
    }
    if (records) *records = std::move(read);
    return true;
}

bool AiReplay_ReadBallPacket(const uint8_t* payload, uint32_t size, std::vector<AIREPLAY_BALL_RECORD>* balls) {
    std::vector<AIREPLAY_BALL_RECORD> read;
    READER in(payload, payload ? size : 0);
    uint32_t count = 0;
    if (!in.Get(&count) || count > static_cast<uint32_t>(AIREPLAY_MAX_BALLS)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        AIREPLAY_BALL_RECORD ball{};
        if (!in.Get(&ball.header)) return false;
        ball.id = static_cast<int32_t>((ball.header >> 8) & 31u);
        ball.is_game_ball = ball.header & (1u << 4);
        const uint32_t samples = ((ball.header >> 5) & 7u) + 1;
        for (uint32_t k = 0; k < samples; ++k) {
            float values[6] = {};
            int16_t q[3] = {};
            uint16_t fraction = 0;
            for (float& value : values) {
                if (!in.Get(&value)) return false;
            }
            for (int16_t& value : q) {
                if (!in.Get(&value)) return false;
            }
            if (!in.Get(&fraction)) return false;
            AIREPLAY_BALL_SAMPLE sample{};
            sample.position = {values[0], values[1], values[2], 1.0f};
            sample.velocity = {values[3], values[4], values[5], 0.0f};
            const float x = q[0] / 32768.0f, y = q[1] / 32768.0f, z = q[2] / 32768.0f;
            sample.orientation = {x, y, z, std::sqrt(std::max(0.0f, 1.0f - x * x - y * y - z * z))};
            sample.fraction = fraction / 65535.0f;
            ball.samples.push_back(sample);
        }
        read.push_back(std::move(ball));
    }
    if (balls) *balls = std::move(read);
    return true;
}

namespace {

struct PACKED_TRANSFORM {
    KZQUAT orientation;
    KZVECTOR4 position;
};

// The transform of the k-th set bit of a prop packet.
bool ReadPropTransform(const uint8_t* packet, uint32_t size, uint64_t mask, int32_t slot, PACKED_TRANSFORM* out) {
    const uint64_t below = slot == 0 ? 0 : mask & ((uint64_t{1} << slot) - 1);
    const auto index = static_cast<uint32_t>(__builtin_popcountll(below));
    READER in(packet, size);
    int16_t values[6] = {};
    if (!in.Skip(8 + index * 12)) return false;
    for (int16_t& value : values) {
        if (!in.Get(&value)) return false;
    }
    const float x = values[0] / 32768.0f, y = values[1] / 32768.0f, z = values[2] / 32768.0f;
    out->orientation = {x, y, z, std::sqrt(std::max(0.0f, 1.0f - x * x - y * y - z * z))};
    out->position = {values[3] / 8.0f, values[4] / 8.0f, values[5] / 8.0f, 1.0f};
    return true;
}

bool ReadPropMask(const uint8_t* packet, uint32_t size, uint64_t* mask) {
    READER in(packet, packet ? size : 0);
    if (!in.Get(mask)) return false;
    // Bits beyond the 53 slots are damage; so are fewer transforms than bits.
    if (*mask >> ARENA_GENERIC_PROP_SLOTS) return false;
    return static_cast<uint64_t>(__builtin_popcountll(*mask)) * 12u <= in.Left();
}

}  // namespace

uint32_t AiReplay_WriteGenericProps(uint8_t* packet, uint32_t size) {
    WRITER out(packet, size);
    uint64_t mask = 0;
    out.Put(mask);
    for (int32_t slot = 0; slot < ARENA_GENERIC_PROP_SLOTS; ++slot) {
        const ARENA_PROP_SLOT* entry = Arena_GetPropSlot(slot);
        if (!entry || !entry->active || entry->not_recorded || out.At() + 12 > size) continue;
        const float sign = entry->orientation[3] < 0.0f ? -1.0f : 1.0f;
        for (int i = 0; i < 3; ++i) out.Put(PackUnit(sign * entry->orientation[i]));
        for (int i = 0; i < 3; ++i) out.Put(AiReplay_PackEighths(entry->position[i]));
        mask |= uint64_t{1} << slot;
    }
    std::memcpy(out.Bytes(), &mask, sizeof(mask));
    return out.At();
}

bool AiReplay_PlayGenericProps(const uint8_t* earlier, uint32_t earlier_size, const uint8_t* later,
                               uint32_t later_size, float blend) {
    uint64_t earlier_mask = 0;
    uint64_t later_mask = 0;
    if (!ReadPropMask(earlier, earlier_size, &earlier_mask) || !ReadPropMask(later, later_size, &later_mask)) {
        return false;
    }
    // A prop that appears between the two frames has no earlier transform
    // to start from: it is not placed.
    const uint64_t both = earlier_mask & later_mask;
    for (int32_t slot = 0; slot < ARENA_GENERIC_PROP_SLOTS; ++slot) {
        if (!(both & (uint64_t{1} << slot)) || slot == AIREPLAY_MICROPHONE_SLOT) continue;
        PACKED_TRANSFORM a{};
        PACKED_TRANSFORM b{};
        if (!ReadPropTransform(earlier, earlier_size, earlier_mask, slot, &a) ||
            !ReadPropTransform(later, later_size, later_mask, slot, &b)) {
            return false;
        }
        const KZQUAT q = KZQuat_Slerp(a.orientation, b.orientation, blend);
        const float position[3] = {a.position.x + (b.position.x - a.position.x) * blend,
                                   a.position.y + (b.position.y - a.position.y) * blend,
                                   a.position.z + (b.position.z - a.position.z) * blend};
        const float orientation[4] = {q.x, q.y, q.z, q.w};
        Arena_SetPropTransform(slot, position, orientation);
    }
    return true;
}
