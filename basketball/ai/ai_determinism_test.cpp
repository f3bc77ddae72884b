// Lockstep play needs bit-identical worlds on every machine: the same scene
// from the same seed must hash the same, frame by frame, in this process
// after a full tear-down and in a fresh process.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "basketball/ai/ai_test_scene.h"

extern char** environ;

namespace {

constexpr int kFrames = 3000;
constexpr const char* kOutputVariable = "KZ_AI_DETERMINISM_OUT";

std::vector<uint64_t> RunScene() {
    AI_TEST_SCENE scene(10, 1234);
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
    const char* path = std::getenv(kOutputVariable);
    if (!path) GTEST_SKIP() << "run by SameSeedSameHashesInAChildProcess";
    const std::vector<uint64_t> hashes = RunScene();
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(hashes.data(), sizeof(uint64_t), hashes.size(), file);
    std::fclose(file);
}

TEST(WorldDeterminism, SameSeedSameHashesInAChildProcess) {
    const std::vector<uint64_t> here = RunScene();
    char executable[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
    ASSERT_GT(length, 0);
    const std::string output = ::testing::TempDir() + "ai_determinism_" + std::to_string(getpid()) + ".bin";
    const std::string variable = std::string(kOutputVariable) + "=" + output;
    std::vector<std::string> environment_text;
    // The child runs its one case whole: under CTest's sharding the inherited
    // shard variables could leave that case to another shard and run nothing.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("GTEST_SHARD_INDEX=", 0) == 0 || text.rfind("GTEST_TOTAL_SHARDS=", 0) == 0 ||
            text.rfind("GTEST_SHARD_STATUS_FILE=", 0) == 0) {
            continue;
        }
        environment_text.push_back(text);
    }
    environment_text.push_back(variable);
    std::vector<char*> environment;
    for (std::string& text : environment_text) environment.push_back(text.data());
    environment.push_back(nullptr);
    std::string filter = "--gtest_filter=WorldDeterminism.ChildProcessScene";
    char* arguments[] = {executable, filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, executable, nullptr, nullptr, arguments, environment.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<uint64_t> there(kFrames);
    FILE* file = std::fopen(output.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    const size_t read = std::fread(there.data(), sizeof(uint64_t), there.size(), file);
    std::fclose(file);
    std::remove(output.c_str());
    ASSERT_EQ(read, static_cast<size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) ASSERT_EQ(here[i], there[i]) << "frame " << i;
}

}  // namespace
