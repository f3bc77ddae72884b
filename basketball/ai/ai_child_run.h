// Runs one test case of this executable in a fresh child process and reads
// back the 64-bit values it wrote: a determinism check compares them with
// the same run made here. The child finds the output file in an environment
// variable; without it, the child case has nothing to do.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

// The output file the parent named, or null in a normal run.
inline const char* AiChildRun_GetOutputPath(const char* variable) { return std::getenv(variable); }

inline bool AiChildRun_WriteValues(const char* path, const std::vector<uint64_t>& values) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const size_t written = std::fwrite(values.data(), sizeof(uint64_t), values.size(), file);
    std::fclose(file);
    return written == values.size();
}

// Runs the named case (Suite.Case) in a child; answers what it wrote, empty
// when the child failed or wrote nothing.
inline std::vector<uint64_t> AiChildRun_Run(const std::string& test_case, const char* variable, const std::string& dir) {
    char executable[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
    if (length <= 0) return {};
    const std::string output = dir + "ai_child_" + std::to_string(getpid()) + ".bin";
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
    environment_text.push_back(std::string(variable) + "=" + output);
    std::vector<char*> environment;
    for (std::string& text : environment_text) environment.push_back(text.data());
    environment.push_back(nullptr);
    std::string filter = "--gtest_filter=" + test_case;
    char* arguments[] = {executable, filter.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, executable, nullptr, nullptr, arguments, environment.data()) != 0) return {};
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::vector<uint64_t> values;
    if (FILE* file = std::fopen(output.c_str(), "rb")) {
        uint64_t value = 0;
        while (std::fread(&value, sizeof(value), 1, file) == 1) values.push_back(value);
        std::fclose(file);
    }
    std::remove(output.c_str());
    return values;
}
