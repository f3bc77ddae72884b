// Lockstep play needs bit-identical worlds on every machine: the same scene
// from the same seed must hash the same, frame by frame, in this process
// after a full tear-down and in a fresh process.
#include <gtest/gtest.h>

#include <vector>

#include "basketball/ai/ai_child_run.h"
#include "basketball/ai/ai_test_scene.h"

namespace {

constexpr int kFrames = 3000;
constexpr const char* kOutputVariable = "KZ_AI_DETERMINISM_OUT";

std::vector<uint64_t> RunScene() {
    AI_TEST_SCENE scene(10, 1234);
    // The offence's direction outlives scenes; fixing it here makes the run
    // the same whatever ran before it in this process.
    AI_SetOffenseDirection(1);
    scene.DropBall(0, 400, 1272.54f);
    std::vector<uint64_t> hashes;
    hashes.reserve(kFrames);
    for (int frame = 0; frame < kFrames; ++frame) {
        scene.Frame(1.0f / 60.0f);
        hashes.push_back(scene.Hash());
    }
    return hashes;
}

TEST(WorldDeterminism, SameSeedSameHashesAfterATearDown) {
    const std::vector<uint64_t> first = RunScene();
    const std::vector<uint64_t> second = RunScene();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    // The scene is not standing still: the hashes change from frame to frame.
    EXPECT_NE(first.front(), first.back());
}

// Run by the test below in a child process: writes the hashes to the file
// named by the environment; does nothing in a normal run.
TEST(WorldDeterminism, ChildProcessScene) {
    const char* path = AiChildRun_GetOutputPath(kOutputVariable);
    if (!path) GTEST_SKIP() << "run by SameSeedSameHashesInAChildProcess";
    ASSERT_TRUE(AiChildRun_WriteValues(path, RunScene()));
}

TEST(WorldDeterminism, SameSeedSameHashesInAChildProcess) {
    const std::vector<uint64_t> here = RunScene();
    const std::vector<uint64_t> there =
        AiChildRun_Run("WorldDeterminism.ChildProcessScene", kOutputVariable, ::testing::TempDir());
    ASSERT_EQ(there.size(), static_cast<size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) ASSERT_EQ(here[i], there[i]) << "frame " << i;
}

}  // namespace
