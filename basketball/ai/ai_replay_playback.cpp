// Playing the actor and ball packets back: the four packets around the
// replay time are read (each checked: a tape is a file), matched record by
// record and run through the replay spline; the queries ask the same
// playback where the ball or a player was.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_replay.h"
#include "common/media/replaytape.h"
#include "kzlibrary/math/kzquat.h"

namespace {

constexpr int32_t kEarlierPacket = 1;
constexpr int32_t kLaterPacket = 2;
constexpr uint32_t kBallHiddenBit = 1u << 1;
constexpr uint32_t kGameBallBit = 1u << 4;

// The earlier and the later packet must be there; an outer one that is
// missing stands in as its inner neighbour (the spline then leans on nothing).
bool ReadActors(const AIREPLAY_WINDOW& window, std::vector<AIREPLAY_ACTOR_RECORD> (&packets)[4]) {
    for (int32_t i : {kEarlierPacket, kLaterPacket, 0, 3}) {
        const std::vector<uint8_t>& bytes = window.packets[i];
        if (bytes.empty() && (i == 0 || i == 3)) {
            packets[i] = packets[i == 0 ? kEarlierPacket : kLaterPacket];
            continue;
        }
        if (!AiReplay_ReadActorPacket(bytes.data(), static_cast<uint32_t>(bytes.size()), &packets[i])) return false;
    }
    return true;
}

bool ReadBalls(const AIREPLAY_WINDOW& window, std::vector<AIREPLAY_BALL_RECORD> (&packets)[4]) {
    for (int32_t i = 0; i < 4; ++i) {
        const std::vector<uint8_t>& bytes = window.packets[i];
        // A missing neighbour is an empty packet: no balls, not damage.
        if (bytes.empty()) continue;
        if (!AiReplay_ReadBallPacket(bytes.data(), static_cast<uint32_t>(bytes.size()), &packets[i])) return false;
    }
    return true;
}

// The records of one category of a packet, in packet order.
std::vector<const AIREPLAY_ACTOR_RECORD*> OfCategory(const std::vector<AIREPLAY_ACTOR_RECORD>& packet,
                                                     int32_t category) {
    std::vector<const AIREPLAY_ACTOR_RECORD*> records;
    for (const AIREPLAY_ACTOR_RECORD& record : packet) {
        if (record.category == category) records.push_back(&record);
    }
    return records;
}

bool SameActor(const AIREPLAY_ACTOR_RECORD& a, const AIREPLAY_ACTOR_RECORD& b) { return a.id == b.id; }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The court player's tail: the cloth restarts when any packet asked; the
// event comes from the packet whose settle time runs on.
void BlendTail(const AIREPLAY_ACTOR_RECORD* r[4], float blend, AIREPLAY_ACTOR_RECORD* out) {
    out->cloth_reset = r[0]->cloth_reset || r[1]->cloth_reset || r[2]->cloth_reset || r[3]->cloth_reset;
    const AIREPLAY_ACTOR_RECORD& a = *r[kEarlierPacket];
    const AIREPLAY_ACTOR_RECORD& b = *r[kLaterPacket];
    const bool settling_on = b.settle_time >= a.settle_time;
    const AIREPLAY_ACTOR_RECORD& source = settling_on ? a : b;
    out->event_flag = source.event_flag;
    out->event_position = source.event_position;
    out->event_velocity = source.event_velocity;
    out->settle_time = settling_on ? Lerp(a.settle_time, b.settle_time, blend) : a.settle_time;
}

AIREPLAY_ACTOR_RECORD PlayRecord(const AIREPLAY_ACTOR_RECORD* r[4], const AIREPLAY_WINDOW& window) {
    float span_a = window.span_a;
    float span_c = window.span_c;
    float blend = window.blend;
    // A neighbour that shows another actor gives the spline nothing to lean on.
    if (!SameActor(*r[0], *r[1])) r[0] = r[1], span_a = 0.0f;
    if (!SameActor(*r[3], *r[2])) r[3] = r[2], span_c = 0.0f;
    if (!SameActor(*r[1], *r[2])) blend = 1.0f;
    AIREPLAY_ACTOR_RECORD out = *r[kLaterPacket];
    out.position = AiReplay_Hermite(r[0]->position, r[1]->position, r[2]->position, r[3]->position, span_a,
                                    window.span_b, span_c, blend);
    out.velocity = AiReplay_Hermite(r[0]->velocity, r[1]->velocity, r[2]->velocity, r[3]->velocity, span_a,
                                    window.span_b, span_c, blend);
    if (out.category == 0) BlendTail(r, blend, &out);
    return out;
}

// One knot of a ball's spline: a sample and its time from the start of the
// earlier packet's frame.
struct KNOT {
    const AIREPLAY_BALL_SAMPLE* sample;
    float time;
};

const AIREPLAY_BALL_RECORD* FindBall(const std::vector<AIREPLAY_BALL_RECORD>& packet, int32_t id) {
    for (const AIREPLAY_BALL_RECORD& ball : packet) {
        if (ball.id == id && !(ball.header & kBallHiddenBit) && !ball.samples.empty()) return &ball;
    }
    return nullptr;
}

// The four knots around the blend and the spline's t; false when the ball
// is not shown this frame.
bool BallKnots(const AIREPLAY_BALL_RECORD* balls[4], const AIREPLAY_WINDOW& window, KNOT knots[4], float* t) {
    const std::vector<AIREPLAY_BALL_SAMPLE>& s1 = balls[kEarlierPacket]->samples;
    const auto last = static_cast<int32_t>(s1.size()) - 1;
    const float span_b = window.span_b;
    int32_t m = 0;
    while (m < last && !(window.blend < s1[m + 1].fraction)) ++m;
    const AIREPLAY_BALL_RECORD* p0 = balls[0];
    const AIREPLAY_BALL_RECORD* p2 = balls[kLaterPacket];
    const AIREPLAY_BALL_RECORD* p3 = balls[3];
    auto at = [&](int32_t k) { return KNOT{&s1[k], s1[k].fraction * span_b}; };

    if (m > 0) {
        knots[0] = at(m - 1);
    } else if (p0) {
        knots[0] = {&p0->samples.back(), -(1.0f - p0->samples.back().fraction) * window.span_a};
    } else {
        knots[0] = at(0);
    }
    knots[1] = at(m);
    float end_fraction = 1.0f;
    if (m < last) {
        knots[2] = at(m + 1);
        end_fraction = s1[m + 1].fraction;
    } else if (p2) {
        knots[2] = {&p2->samples[0], span_b};
    } else {
        return false;
    }
    if (m + 2 <= last) {
        knots[3] = at(m + 2);
    } else if (m + 1 == last) {
        knots[3] = p2 ? KNOT{&p2->samples[0], span_b} : knots[2];
    } else if (p2->samples.size() > 1) {
        knots[3] = {&p2->samples[1], span_b + p2->samples[1].fraction * window.span_c};
    } else if (p3) {
        knots[3] = {&p3->samples[0], span_b + window.span_c};
    } else {
        knots[3] = knots[2];
    }
    const float width = end_fraction - s1[m].fraction;
    *t = width > 0.0f ? std::clamp((window.blend - s1[m].fraction) / width, 0.0f, 1.0f) : 0.0f;
    return true;
}

AIREPLAY_BALL_STATE PlayBall(const AIREPLAY_BALL_RECORD& ball, const KNOT knots[4], float t) {
    const float span_a = knots[1].time - knots[0].time;
    const float span_b = knots[2].time - knots[1].time;
    const float span_c = knots[3].time - knots[2].time;
    AIREPLAY_BALL_STATE state{};
    state.id = ball.id;
    state.header = ball.header;
    state.position = AiReplay_Hermite(knots[0].sample->position, knots[1].sample->position,
                                      knots[2].sample->position, knots[3].sample->position, span_a, span_b, span_c, t);
    state.velocity = AiReplay_Hermite(knots[0].sample->velocity, knots[1].sample->velocity,
                                      knots[2].sample->velocity, knots[3].sample->velocity, span_a, span_b, span_c, t);
    const KZVECTOR4& a = knots[1].sample->orientation;
    const KZVECTOR4& b = knots[2].sample->orientation;
    const KZQUAT q = KZQuat_Slerp({a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}, t);
    state.orientation = {q.x, q.y, q.z, q.w};
    return state;
}

}  // namespace

bool AiReplay_GetTapeWindow(uint32_t handler, float time, float frame_step, AIREPLAY_WINDOW* window) {
    const int32_t frames = ReplayTape_GetFrameCount();
    if (frames <= 0 || !(frame_step > 0.0f) || time < 0.0f) return false;
    const auto earlier = static_cast<int32_t>(std::floor(time / frame_step));
    if (earlier >= frames) return false;
    const int32_t later = std::min(earlier + 1, frames - 1);
    const int32_t indices[4] = {std::max(earlier - 1, 0), earlier, later, std::min(later + 1, frames - 1)};
    *window = {};
    for (int32_t i = 0; i < 4; ++i) window->packets[i] = ReplayTape_GetPacket(indices[i], handler);
    window->span_a = static_cast<float>(indices[1] - indices[0]) * frame_step;
    window->span_b = static_cast<float>(indices[2] - indices[1]) * frame_step;
    window->span_c = static_cast<float>(indices[3] - indices[2]) * frame_step;
    window->blend = later == earlier ? 0.0f : std::clamp(time / frame_step - static_cast<float>(earlier), 0.0f, 1.0f);
    return true;
}

bool AiReplay_PlayActorPacket(const AIREPLAY_WINDOW& window, std::vector<AIREPLAY_ACTOR_RECORD>* played) {
    std::vector<AIREPLAY_ACTOR_RECORD> packets[4];
    if (!ReadActors(window, packets)) return false;
    std::vector<AIREPLAY_ACTOR_RECORD> out;
    for (int32_t category = 0; category < AIREPLAY_CATEGORY_COUNT; ++category) {
        if (category == AIREPLAY_CROWD_CATEGORY) continue;
        std::vector<const AIREPLAY_ACTOR_RECORD*> lists[4];
        for (int32_t i = 0; i < 4; ++i) lists[i] = OfCategory(packets[i], category);
        // The earlier packet's count leads; a neighbour with fewer records
        // cannot be matched past its end.
        size_t count = lists[0].size();
        for (const auto& list : lists) count = std::min(count, list.size());
        for (size_t k = 0; k < count; ++k) {
            const AIREPLAY_ACTOR_RECORD* records[4] = {lists[0][k], lists[1][k], lists[2][k], lists[3][k]};
            out.push_back(PlayRecord(records, window));
        }
    }
    if (played) *played = std::move(out);
    return true;
}

bool AiReplay_PlayBallPacket(const AIREPLAY_WINDOW& window, std::vector<AIREPLAY_BALL_STATE>* played) {
    std::vector<AIREPLAY_BALL_RECORD> packets[4];
    if (!ReadBalls(window, packets)) return false;
    std::vector<AIREPLAY_BALL_STATE> out;
    for (const AIREPLAY_BALL_RECORD& ball : packets[kEarlierPacket]) {
        if ((ball.header & kBallHiddenBit) || ball.samples.empty()) continue;
        const AIREPLAY_BALL_RECORD* balls[4] = {FindBall(packets[0], ball.id), &ball,
                                                FindBall(packets[kLaterPacket], ball.id), FindBall(packets[3], ball.id)};
        KNOT knots[4];
        float t = 0.0f;
        if (BallKnots(balls, window, knots, &t)) out.push_back(PlayBall(ball, knots, t));
    }
    if (played) *played = std::move(out);
    return true;
}

int32_t AiReplay_GetGameBallState(const AIREPLAY_WINDOW& balls, KZVECTOR4* position, KZMATRIX* matrix,
                                  int32_t* index) {
    std::vector<AIREPLAY_BALL_STATE> played;
    if (!AiReplay_PlayBallPacket(balls, &played)) return 0;
    for (size_t i = 0; i < played.size(); ++i) {
        const AIREPLAY_BALL_STATE& ball = played[i];
        if (!(ball.header & kGameBallBit)) continue;
        if (position) *position = ball.position;
        if (matrix) {
            KZQuat_ToMatrix({ball.orientation.x, ball.orientation.y, ball.orientation.z, ball.orientation.w}, matrix);
            matrix->m[3][0] = ball.position.x;
            matrix->m[3][1] = ball.position.y;
            matrix->m[3][2] = ball.position.z;
            matrix->m[3][3] = 1.0f;
        }
        if (index) *index = static_cast<int32_t>(i);
        return 1;
    }
    return 0;
}

int32_t AiReplay_GetPlayerRecord(const AIREPLAY_WINDOW& actors, const PLAYERDATA* player,
                                 AIREPLAY_ACTOR_RECORD* out) {
    const int32_t id = AiReplay_FindPlayerId(player);
    if (id <= 0) return 0;
    std::vector<AIREPLAY_ACTOR_RECORD> played;
    if (!AiReplay_PlayActorPacket(actors, &played)) return 0;
    // Only a record that is the player in the earlier and the later packet
    // tells where he was; otherwise the query has no answer.
    std::vector<AIREPLAY_ACTOR_RECORD> packets[4];
    if (!ReadActors(actors, packets)) return 0;
    const std::vector<const AIREPLAY_ACTOR_RECORD*> earlier = OfCategory(packets[kEarlierPacket], 0);
    const std::vector<const AIREPLAY_ACTOR_RECORD*> later = OfCategory(packets[kLaterPacket], 0);
    for (size_t k = 0; k < played.size() && k < earlier.size() && k < later.size(); ++k) {
        if (played[k].category != 0) break;
        if (earlier[k]->id != static_cast<uint32_t>(id) || later[k]->id != static_cast<uint32_t>(id)) continue;
        if (out) *out = played[k];
        return 1;
    }
    return 0;
}

int32_t AiReplay_CollectPoints(const AIREPLAY_WINDOW& balls, const AIREPLAY_WINDOW& actors,
                               std::vector<KZVECTOR4>* points) {
    std::vector<AIREPLAY_BALL_STATE> played_balls;
    std::vector<AIREPLAY_ACTOR_RECORD> played_actors;
    const size_t before = points->size();
    if (AiReplay_PlayBallPacket(balls, &played_balls)) {
        for (const AIREPLAY_BALL_STATE& ball : played_balls) points->push_back(ball.position);
    }
    if (AiReplay_PlayActorPacket(actors, &played_actors)) {
        for (const AIREPLAY_ACTOR_RECORD& actor : played_actors) points->push_back(actor.position);
    }
    return static_cast<int32_t>(points->size() - before);
}
