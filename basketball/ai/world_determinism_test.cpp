// A started game world must run bit-identically from one engine seed: the
// same actor ids, the same AI generator stream and the same world, frame by
// frame, after a full end and start, and in a fresh process. Reading the
// players' attributes between frames, as a menu does, must not disturb it.
#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_child_run.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

constexpr int kFrames = 600;
constexpr uint32_t kEngineSeed = 4321;
constexpr const char* kOutputVariable = "KZ_AI_WORLD_START_DETERMINISM_OUT";

class HASHER {
public:
    template <class T>
    void Add(const T& value) {
        hash_ = KZCrc64_Continue(hash_, &value, sizeof(value));
    }
    uint64_t Get() const { return hash_; }

private:
    uint64_t hash_ = 0;
};

uint64_t HashActorIds() {
    HASHER hasher;
    for (int32_t list = 0; list < AI_LIST_COUNT; ++list) {
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list); actor; actor = AI_NextInList(actor)) {
            hasher.Add(actor->actor_id);
            hasher.Add(actor->kind);
        }
    }
    return hasher.Get();
}

uint64_t HashWorld(const AI_WORLD_FULL* world) {
    HASHER hasher;
    hasher.Add(world->game_clock.time);
    hasher.Add(world->total_time);
    hasher.Add(GameFlow_GetState()->period_clock.time);
    hasher.Add(GameFlow_GetState()->shot_clock.time);
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        hasher.Add(actor->position);
        hasher.Add(actor->direction);
        hasher.Add(actor->group_index);
    }
    // The attribute caches are the game's: only the update may fill them.
    for (int32_t i = 0; i < AI_GetPlayerPoolCount(); ++i) {
        const AI_PLAYER* player = AI_GetPoolPlayer(i);
        if (!player) continue;
        for (float value : player->attribute_cache) hasher.Add(value);
        for (float value : player->base_attribute_cache) hasher.Add(value);
    }
    hasher.Add(AI_GetRandom()->last);
    hasher.Add(AiTrace_GetHash());
    return hasher.Get();
}

// Sticks and requests for the court players, drawn from the AI's stream.
void ScriptInputs() {
    for (int32_t i = 0; i < AI_GetPlayerPoolCount(); ++i) {
        AI_PLAYER* player = AI_GetPoolPlayer(i);
        if (!player || player->kind != AI_KIND_COURT_PLAYER) continue;
        const uint64_t draw = KZRandom_Next(AI_GetRandom());
        player->controller->input.stickSpeed = static_cast<float>(draw & 255u) / 255.0f;
        player->controller->input.stickDirection = static_cast<uint32_t>(draw >> 8) & 0xffffu;
    }
}

// What a menu does between frames: read every attribute of every player.
void ReadEveryAttribute() {
    for (int32_t i = 0; i < AI_GetPlayerPoolCount(); ++i) {
        AI_PLAYER* player = AI_GetPoolPlayer(i);
        if (!player) continue;
        for (int attribute = 0; attribute < 136; ++attribute) {
            (void)AI_GetPlayerAttribute(player, attribute);
            if (player->roster_record) (void)Player_GetRating(player->roster_record, attribute);
        }
    }
}

// Start, 600 frames and end of the default match; the values are the ids'
// hash, then one hash per frame.
std::vector<uint64_t> RunMatch(bool read_attributes) {
    RosterImageBuilder builder;
    Roster_Bind(RosterGen_BuildLeague(&builder, 7));
    GameMode_InitSetup();
    GameMode_ApplyStartupDefaults();
    GameType_ResetFacts();
    AiTrace_Clear();
    KZRandom_Seed(kEngineSeed);
    AI_StartGameWorld(0);
    std::vector<uint64_t> values;
    AI_WORLD_FULL* world = AI_GetGameWorld();
    if (world) {
        values.push_back(HashActorIds());
        for (int frame = 0; frame < kFrames; ++frame) {
            ScriptInputs();
            world->Update(1.0f / 60.0f);
            values.push_back(HashWorld(world));
            if (read_attributes) ReadEveryAttribute();
        }
    }
    AI_EndGameWorld();
    AiTrace_Clear();
    GameMode_InitSetup();
    Roster_Bind(nullptr);
    return values;
}

TEST(GameWorldDeterminism, SameEngineSeedSameIdsStreamAndWorldAfterAnEnd) {
    const std::vector<uint64_t> first = RunMatch(false);
    const std::vector<uint64_t> second = RunMatch(false);
    ASSERT_EQ(first.size(), static_cast<size_t>(kFrames + 1));
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "value " << i;
    // The players move: the world does not stand still.
    EXPECT_NE(first[1], first.back());
}

TEST(GameWorldDeterminism, ReadingEveryAttributeBetweenFramesChangesNothing) {
    const std::vector<uint64_t> plain = RunMatch(false);
    const std::vector<uint64_t> read = RunMatch(true);
    ASSERT_EQ(plain.size(), read.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i], read[i]) << "value " << i;
}

TEST(GameWorldDeterminism, ChildProcessMatch) {
    const char* path = AiChildRun_GetOutputPath(kOutputVariable);
    if (!path) GTEST_SKIP() << "run by SameEngineSeedSameWorldInAChildProcess";
    ASSERT_TRUE(AiChildRun_WriteValues(path, RunMatch(false)));
}

TEST(GameWorldDeterminism, SameEngineSeedSameWorldInAChildProcess) {
    const std::vector<uint64_t> here = RunMatch(false);
    const std::vector<uint64_t> there =
        AiChildRun_Run("GameWorldDeterminism.ChildProcessMatch", kOutputVariable, ::testing::TempDir());
    ASSERT_EQ(here.size(), there.size());
    for (size_t i = 0; i < here.size(); ++i) ASSERT_EQ(here[i], there[i]) << "value " << i;
}

}  // namespace
