#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "basketball/ai/ai_replay.h"

namespace {

class BYTES {
public:
    template <class T>
    BYTES& Put(T value) {
        const auto* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
        return *this;
    }
    BYTES& Zeros(size_t count) {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

struct PLAYER_RECORD {
    uint32_t id;
    float x;
    float z;
    float settle_time = 0.0f;
    bool cloth = false;
};

// An actor packet with court players only (every other category empty).
std::vector<uint8_t> ActorPacket(const std::vector<PLAYER_RECORD>& players) {
    BYTES out;
    out.Put(static_cast<uint32_t>(players.size()));
    for (const PLAYER_RECORD& p : players) {
        out.Put(p.id).Put(AiReplay_PackEighths(p.x)).Put<int16_t>(0).Put(AiReplay_PackEighths(p.z));
        out.Put<int16_t>(0).Put<int16_t>(0).Put<int16_t>(0);
        out.Put<uint16_t>(1u << 4).Put<uint16_t>(AIREPLAY_HEADER_SIZE);
        out.Zeros(20);  // facial block
        out.Put<uint32_t>(p.cloth ? 1u << 30 : 0u).Put(p.settle_time).Zeros(12);
    }
    for (int category = 1; category < AIREPLAY_CATEGORY_COUNT; ++category) out.Put<uint32_t>(0);
    return out.bytes;
}

struct SAMPLE {
    float x;
    float fraction;
};

// A ball packet; each ball an id, its header bits and its samples (x only).
std::vector<uint8_t> BallPacket(const std::vector<std::tuple<int, uint32_t, std::vector<SAMPLE>>>& balls) {
    BYTES out;
    out.Put(static_cast<uint32_t>(balls.size()));
    for (const auto& [id, bits, samples] : balls) {
        out.Put(bits | (static_cast<uint32_t>(samples.size() - 1) << 5) | (static_cast<uint32_t>(id) << 8));
        for (const SAMPLE& s : samples) {
            out.Put(s.x).Put(100.0f).Put(0.0f).Zeros(12).Zeros(6);
            out.Put(static_cast<uint16_t>(std::lround(s.fraction * 65535.0f)));
        }
    }
    return out.bytes;
}

AIREPLAY_WINDOW Window(std::vector<uint8_t> p0, std::vector<uint8_t> p1, std::vector<uint8_t> p2,
                       std::vector<uint8_t> p3, float blend) {
    AIREPLAY_WINDOW window;
    window.packets[0] = std::move(p0);
    window.packets[1] = std::move(p1);
    window.packets[2] = std::move(p2);
    window.packets[3] = std::move(p3);
    window.span_a = window.span_b = window.span_c = 1.0f / 60.0f;
    window.blend = blend;
    return window;
}

TEST(ReplayActorPlayback, PositionsRunThroughTheSplineAndAChangedActorShowsTheLaterRecord) {
    auto frame = [](float x, uint32_t second_id) { return ActorPacket({{1, x, 0}, {second_id, 100 + x, 50}}); };
    std::vector<AIREPLAY_ACTOR_RECORD> played;
    for (const auto& [blend, expected] : {std::pair{0.0f, 10.0f}, std::pair{1.0f, 20.0f}, std::pair{0.5f, 15.0f}}) {
        ASSERT_TRUE(AiReplay_PlayActorPacket(Window(frame(0, 2), frame(10, 2), frame(20, 3), frame(30, 3), blend),
                                             &played));
        ASSERT_EQ(played.size(), 2u);
        EXPECT_NEAR(played[0].position.x, expected, 1e-3f) << blend;
        EXPECT_EQ(played[0].kind, 1);
        // The second record is another player from the later packet on: no blend.
        EXPECT_FLOAT_EQ(played[1].position.x, 120.0f) << blend;
        EXPECT_EQ(played[1].id, 3u);
    }
}

TEST(ReplayActorPlayback, TheCourtPlayersTailBlendsAndAnyClothResetCarriesThrough) {
    std::vector<AIREPLAY_ACTOR_RECORD> played;
    const AIREPLAY_WINDOW window = Window(ActorPacket({{1, 0, 0, 0.0f, true}}), ActorPacket({{1, 0, 0, 1.0f}}),
                                          ActorPacket({{1, 0, 0, 3.0f}}), ActorPacket({{1, 0, 0, 4.0f}}), 0.5f);
    ASSERT_TRUE(AiReplay_PlayActorPacket(window, &played));
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0].cloth_reset);
    EXPECT_FLOAT_EQ(played[0].settle_time, 2.0f);
}

TEST(ReplayActorPlayback, DamagedOrMissingInnerPacketsPlayNothing) {
    std::vector<uint8_t> cut = ActorPacket({{1, 0, 0}});
    cut.resize(cut.size() - 30);
    std::vector<AIREPLAY_ACTOR_RECORD> played(1);
    EXPECT_FALSE(AiReplay_PlayActorPacket(Window({}, ActorPacket({{1, 0, 0}}), cut, {}, 0.5f), &played));
    EXPECT_FALSE(AiReplay_PlayActorPacket(Window({}, {}, ActorPacket({{1, 0, 0}}), {}, 0.5f), &played));
    EXPECT_EQ(played.size(), 1u);  // untouched
    // Missing outer neighbours are not damage.
    EXPECT_TRUE(AiReplay_PlayActorPacket(Window({}, ActorPacket({{1, 0, 0}}), ActorPacket({{1, 8, 0}}), {}, 0.5f),
                                         &played));
    EXPECT_NEAR(played[0].position.x, 4.0f, 1e-3f);
}

TEST(ReplayBallPlayback, TheSplinePassesThroughEverySampleAtItsTime) {
    // Three bounces in the earlier frame: four samples.
    const auto earlier = BallPacket({{3, 0, {{0, 0.0f}, {10, 0.25f}, {30, 0.5f}, {60, 0.75f}}}});
    const auto later = BallPacket({{3, 0, {{100, 0.0f}}}});
    std::vector<AIREPLAY_BALL_STATE> played;
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.25f, 10.0f}, {0.5f, 30.0f}, {0.75f, 60.0f},
                                             {1.0f, 100.0f}};
    for (const auto& [blend, x] : cases) {
        ASSERT_TRUE(AiReplay_PlayBallPacket(Window({}, earlier, later, {}, blend), &played));
        ASSERT_EQ(played.size(), 1u);
        EXPECT_NEAR(played[0].position.x, x, 1e-3f) << blend;
        EXPECT_EQ(played[0].id, 3);
    }
    // Between samples the ball lies between them.
    ASSERT_TRUE(AiReplay_PlayBallPacket(Window({}, earlier, later, {}, 0.375f), &played));
    EXPECT_GT(played[0].position.x, 10.0f);
    EXPECT_LT(played[0].position.x, 30.0f);
}

TEST(ReplayBallPlayback, HiddenBallsAndBallsThatLeaveTheTapeAreNotShown) {
    const auto earlier = BallPacket({{1, 1u << 1, {{0, 0.0f}}}, {2, 0, {{0, 0.0f}, {5, 0.5f}}}});
    const auto later = BallPacket({});
    std::vector<AIREPLAY_BALL_STATE> played;
    // Before its last sample the second ball plays; after it, without the later packet, it is gone.
    ASSERT_TRUE(AiReplay_PlayBallPacket(Window({}, earlier, later, {}, 0.25f), &played));
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].id, 2);
    ASSERT_TRUE(AiReplay_PlayBallPacket(Window({}, earlier, later, {}, 0.75f), &played));
    EXPECT_TRUE(played.empty());
    // A damaged packet plays nothing.
    std::vector<uint8_t> cut = earlier;
    cut.resize(cut.size() - 1);
    EXPECT_FALSE(AiReplay_PlayBallPacket(Window({}, cut, later, {}, 0.25f), &played));
}

TEST(ReplayBallPlayback, TheGameBallQueryAnswersPositionMatrixAndIndex) {
    const auto frame = [](float x) {
        return BallPacket({{1, 0, {{x, 0.0f}}}, {2, 1u << 4, {{x + 50, 0.0f}}}});
    };
    KZVECTOR4 position{};
    KZMATRIX matrix{};
    int32_t index = -1;
    ASSERT_EQ(AiReplay_GetGameBallState(Window(frame(0), frame(0), frame(10), frame(20), 0.0f), &position, &matrix,
                                        &index),
              1);
    EXPECT_FLOAT_EQ(position.x, 50.0f);
    EXPECT_FLOAT_EQ(matrix.m[3][0], 50.0f);
    EXPECT_FLOAT_EQ(matrix.m[0][0], 1.0f);  // no rotation recorded
    EXPECT_EQ(index, 1);
    EXPECT_EQ(AiReplay_GetGameBallState(Window({}, BallPacket({{1, 0, {{0, 0}}}}), {}, {}, 0.0f), &position, &matrix,
                                        &index),
              0);
}

}  // namespace
