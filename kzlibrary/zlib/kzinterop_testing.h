// Helpers of the tests that check the codecs against independent
// implementations run as small Python scripts from tools/.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kztest {

// A script of tools/: found through the test runner's source directory, else
// above the test program (a build directory sits inside the tree), so the
// program also runs on its own, from any directory.
inline std::string InteropScript(const std::string& name) {
    const std::string relative = "/tools/" + name;
    if (const char* source = std::getenv("KZ_SOURCE_DIR")) return std::string(source) + relative;
    std::error_code error;
    std::filesystem::path directory = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    for (; !error && directory.has_relative_path(); directory = directory.parent_path())
        if (std::filesystem::exists(directory.string() + relative, error)) return directory.string() + relative;
    return "." + relative;
}

// The script's standard output, or "<failed> ..." when it did not succeed.
inline std::string RunInterop(const std::string& script, const std::string& arguments) {
    std::string command = "python3 " + InteropScript(script) + " " + arguments;
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "<no python>";
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe)) output += buffer;
    int status = pclose(pipe);
    return status == 0 ? output : "<failed> " + output;
}

inline std::string TempDirectory(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back(0);
    const char* made = mkdtemp(text.data());
    return made ? made : "/tmp";
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kztest
