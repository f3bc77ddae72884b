#include "basketball/ai/ai_replay.h"

#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/ai/world_start.h"
#include "basketball/gametypes/gametype.h"
#include "common/media/replaytape.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// A started default match with the tape recording.
class ReplayPackets : public testing::Test {
protected:
    ReplayPackets() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameType_ResetFacts();
        AI_StartGameWorld(0);
        ReplayTape_SetRecording(true);
    }
    ~ReplayPackets() override {
        ReplayTape_SetRecording(false);
        AI_EndGameWorld();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }

    RosterImageBuilder builder_;
};

TEST_F(ReplayPackets, PlayersGetIdsOverTheHomeRosterThenTheAwayRoster) {
    const TEAMDATA* home = GameMode_GetHomeTeam();
    const TEAMDATA* away = GameMode_GetAwayTeam();
    EXPECT_EQ(AiReplay_FindPlayerId(home->Roster[0]), 1);
    const int first_away = home->RosterCount + 1;
    EXPECT_EQ(AiReplay_FindPlayerId(home->Roster[12]), 13);
    EXPECT_EQ(AiReplay_FindPlayerId(away->Roster[0]), first_away);
    EXPECT_EQ(AiReplay_FindPlayerId(away->Roster[4]), first_away + 4);
    EXPECT_EQ(AiReplay_GetPlayerById(first_away), away->Roster[0]);
    EXPECT_EQ(AiReplay_GetPlayerById(3), home->Roster[2]);
    EXPECT_EQ(AiReplay_GetPlayerById(0), nullptr);
    EXPECT_EQ(AiReplay_GetPlayerById(first_away + 20), nullptr);
    PLAYERDATA stranger{};
    EXPECT_EQ(AiReplay_FindPlayerId(&stranger), -1);
}

TEST_F(ReplayPackets, TheActorPacketReadsBackWithSaturatedPositionsAndNoCrowd) {
    AI_PLAYER* player = AI_GetPoolPlayer(0);
    player->position = {5000.0f, 100.0f, -4100.0f, 1.0f};
    AiReplay_RecordActorFrame();
    const std::vector<uint8_t> packet = ReplayTape_GetPacket(0, AIREPLAY_ACTOR_HANDLER);
    ASSERT_FALSE(packet.empty());
    std::vector<AIREPLAY_ACTOR_RECORD> records;
    ASSERT_TRUE(AiReplay_ReadActorPacket(packet.data(), static_cast<uint32_t>(packet.size()), &records));
    // Every actor but the 20 crowd members and the 2 ball boys.
    EXPECT_EQ(records.size(), 78u - 20u - 2u);
    const AIREPLAY_ACTOR_RECORD* found = nullptr;
    for (const AIREPLAY_ACTOR_RECORD& record : records) {
        if (record.category == 0 && record.id == static_cast<uint32_t>(AiReplay_FindPlayerId(player->roster_record))) {
            found = &record;
        }
        EXPECT_NE(record.kind, AI_KIND_CROWD_DUDE);
    }
    ASSERT_NE(found, nullptr);
    EXPECT_FLOAT_EQ(found->position.x, 32767 * 0.125f);
    EXPECT_FLOAT_EQ(found->position.y, 100.0f);
    EXPECT_FLOAT_EQ(found->position.z, -32768 * 0.125f);
    EXPECT_EQ(found->kind, AI_KIND_COURT_PLAYER);
}

TEST_F(ReplayPackets, EveryFrameRecordsTheFinalsPropAsNotPlacedAndTheHandlersLiveWithTheReplay) {
    EXPECT_TRUE(ReplayTape_IsHandlerRegistered(AIREPLAY_FINALS_HANDLER));
    AiReplay_RecordActorFrame();
    const std::vector<uint8_t> packet = ReplayTape_GetPacket(0, AIREPLAY_FINALS_HANDLER);
    ASSERT_EQ(packet.size(), 4u);
    uint32_t word = 0;
    std::memcpy(&word, packet.data(), sizeof(word));
    EXPECT_EQ(word & AIREPLAY_FINALS_NOT_PLACED, AIREPLAY_FINALS_NOT_PLACED);
    AiReplay_Destroy();
    for (uint32_t handler : {AIREPLAY_ACTOR_HANDLER, AIREPLAY_BALL_HANDLER, AIREPLAY_PROP_HANDLER,
                             AIREPLAY_FINALS_HANDLER, AIREPLAY_CLOTH_HANDLER}) {
        EXPECT_FALSE(ReplayTape_IsHandlerRegistered(handler)) << handler;
    }
}

TEST_F(ReplayPackets, DamagedActorPacketsAreRefused) {
    AiReplay_RecordActorFrame();
    std::vector<uint8_t> packet = ReplayTape_GetPacket(0, AIREPLAY_ACTOR_HANDLER);
    ASSERT_GT(packet.size(), 100u);
    std::vector<AIREPLAY_ACTOR_RECORD> records(1);
    // Cut short.
    EXPECT_FALSE(AiReplay_ReadActorPacket(packet.data(), static_cast<uint32_t>(packet.size() - 3), &records));
    EXPECT_EQ(records.size(), 1u);  // nothing kept from a refused packet
    // A count no bytes can hold.
    std::vector<uint8_t> huge = packet;
    huge[0] = huge[1] = huge[2] = 0xff;
    EXPECT_FALSE(AiReplay_ReadActorPacket(huge.data(), static_cast<uint32_t>(huge.size()), &records));
    // A record length shorter than its header.
    std::vector<uint8_t> short_record = packet;
    short_record[4 + 18] = 4;
    short_record[4 + 19] = 0;
    EXPECT_FALSE(AiReplay_ReadActorPacket(short_record.data(), static_cast<uint32_t>(short_record.size()), &records));
    EXPECT_FALSE(AiReplay_ReadActorPacket(nullptr, 100, &records));
}

TEST_F(ReplayPackets, ANinthBallSampleReplacesTheEighth) {
    AiReplay_RecordActorFrame();  // the frame-start sample of every ball
    AI_BALL* ball = AI_GetBall(0);
    ASSERT_NE(ball, nullptr);
    for (int k = 1; k <= 8; ++k) {
        AiReplay_RecordBallSample(ball, {static_cast<float>(k), 0, 0, 1}, {0, 0, 0, 1}, k / 10.0f);
    }
    EXPECT_EQ(AiReplay_GetBallSampleCount(0), 8);
    AiReplay_RecordBallFrame();
    const std::vector<uint8_t> packet = ReplayTape_GetPacket(0, AIREPLAY_BALL_HANDLER);
    std::vector<AIREPLAY_BALL_RECORD> balls;
    ASSERT_TRUE(AiReplay_ReadBallPacket(packet.data(), static_cast<uint32_t>(packet.size()), &balls));
    ASSERT_EQ(balls.size(), 20u);
    ASSERT_EQ(balls[0].samples.size(), 8u);
    EXPECT_FLOAT_EQ(balls[0].samples[7].position.x, 8.0f);  // the 9th call's sample
    EXPECT_NEAR(balls[0].samples[7].fraction, 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(balls[0].samples[0].fraction, 0.0f);
    EXPECT_EQ(balls[1].samples.size(), 1u);
    int game_balls = 0;
    for (const AIREPLAY_BALL_RECORD& record : balls) game_balls += record.is_game_ball ? 1 : 0;
    EXPECT_EQ(game_balls, 1);
    // Cut short, the packet is refused.
    EXPECT_FALSE(AiReplay_ReadBallPacket(packet.data(), static_cast<uint32_t>(packet.size() - 1), &balls));
}

TEST_F(ReplayPackets, TheTwentySixthBallIsNeverRecorded) {
    std::vector<AI_BALL*> extra;
    for (int i = AI_GetBallCount(); i < 26; ++i) {
        auto* ball = new AI_BALL;
        ball->ball_id = i;
        if (!AI_RegisterBall(ball)) {
            // The world's list holds 25: the 26th never gets a place to be recorded from.
            delete ball;
            break;
        }
        extra.push_back(ball);
    }
    AI_BALL outsider;
    AiReplay_RecordActorFrame();
    AiReplay_RecordBallSample(&outsider, {1, 1, 1, 1}, {0, 0, 0, 1}, 0.5f);
    AiReplay_RecordBallFrame();
    const std::vector<uint8_t> packet = ReplayTape_GetPacket(0, AIREPLAY_BALL_HANDLER);
    std::vector<AIREPLAY_BALL_RECORD> balls;
    ASSERT_TRUE(AiReplay_ReadBallPacket(packet.data(), static_cast<uint32_t>(packet.size()), &balls));
    EXPECT_EQ(balls.size(), 25u);
    for (AI_BALL* ball : extra) delete ball;
}

TEST_F(ReplayPackets, WhileTheTapeDoesNotRecordAClothResetStaysPending) {
    ReplayTape_SetRecording(false);
    AiReplay_RequestClothReset(0);
    AiReplay_RecordActorFrame();
    EXPECT_TRUE(ReplayTape_GetPacket(0, AIREPLAY_ACTOR_HANDLER).empty());
    ReplayTape_SetRecording(true);
    AiReplay_RecordActorFrame();
    const std::vector<uint8_t> packet = ReplayTape_GetPacket(0, AIREPLAY_ACTOR_HANDLER);
    ASSERT_GE(packet.size(), 4u + 20u + 40u);
    uint32_t tail = 0;
    std::memcpy(&tail, packet.data() + 4 + 20 + 20, sizeof(tail));
    EXPECT_TRUE(tail & (1u << 30));
    EXPECT_EQ(ReplayTape_CountEvents(AIREPLAY_CLOTH_HANDLER), 1);
    ReplayTape_EndFrame();
    AiReplay_RecordActorFrame();
    const std::vector<uint8_t> next = ReplayTape_GetPacket(1, AIREPLAY_ACTOR_HANDLER);
    std::memcpy(&tail, next.data() + 4 + 20 + 20, sizeof(tail));
    EXPECT_FALSE(tail & (1u << 30));
}

TEST_F(ReplayPackets, APlayerRecordedFrameByFrameIsFoundBetweenFrames) {
    AI_PLAYER* player = AI_GetPoolPlayer(0);
    ASSERT_NE(player, nullptr);
    for (int frame = 0; frame < 4; ++frame) {
        player->position = {100.0f * static_cast<float>(frame), 0, 40, 1};
        AiReplay_RecordActorFrame();
        AiReplay_RecordBallFrame();
        ReplayTape_EndFrame();
    }
    constexpr float kStep = 1.0f / 60.0f;
    AIREPLAY_WINDOW actors;
    ASSERT_TRUE(AiReplay_GetTapeWindow(AIREPLAY_ACTOR_HANDLER, 1.5f * kStep, kStep, &actors));
    AIREPLAY_ACTOR_RECORD record{};
    ASSERT_EQ(AiReplay_GetPlayerRecord(actors, player->roster_record, &record), 1);
    EXPECT_NEAR(record.position.x, 150.0f, 0.2f);
    EXPECT_FLOAT_EQ(record.position.z, 40.0f);
    // A player who was never recorded has no answer.
    PLAYERDATA stranger{};
    EXPECT_EQ(AiReplay_GetPlayerRecord(actors, &stranger, &record), 0);
    // The points: every ball, then every recorded actor.
    AIREPLAY_WINDOW balls;
    ASSERT_TRUE(AiReplay_GetTapeWindow(AIREPLAY_BALL_HANDLER, 1.5f * kStep, kStep, &balls));
    std::vector<KZVECTOR4> points;
    std::vector<AIREPLAY_BALL_STATE> played_balls;
    std::vector<AIREPLAY_ACTOR_RECORD> played_actors;
    ASSERT_TRUE(AiReplay_PlayBallPacket(balls, &played_balls));
    ASSERT_TRUE(AiReplay_PlayActorPacket(actors, &played_actors));
    EXPECT_EQ(AiReplay_CollectPoints(balls, actors, &points),
              static_cast<int32_t>(played_balls.size() + played_actors.size()));
    EXPECT_FALSE(played_balls.empty());
    // Beyond the tape there is no window.
    EXPECT_FALSE(AiReplay_GetTapeWindow(AIREPLAY_ACTOR_HANDLER, 10.0f, kStep, &actors));
}

TEST(ReplaySpline, HermiteRunsFromTheSecondKnotToTheThird) {
    const KZVECTOR4 p0{0, 0, 0, 1}, p1{10, 0, 0, 1}, p2{20, 0, 0, 1}, p3{30, 0, 0, 1};
    EXPECT_FLOAT_EQ(AiReplay_Hermite(p0, p1, p2, p3, 1, 1, 1, 0.0f).x, 10.0f);
    EXPECT_FLOAT_EQ(AiReplay_Hermite(p0, p1, p2, p3, 1, 1, 1, 1.0f).x, 20.0f);
    EXPECT_FLOAT_EQ(AiReplay_Hermite(p0, p1, p2, p3, 1, 1, 1, 0.5f).x, 15.0f);
    EXPECT_EQ(AiReplay_PackEighths(4096.0f), 32767);
    EXPECT_EQ(AiReplay_PackEighths(-4096.0f), -32768);
    EXPECT_EQ(AiReplay_PackEighths(1.0f), 8);
}

}  // namespace
