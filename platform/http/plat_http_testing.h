// Test support: the loopback HTTPS range server of tools/https_range_server.py,
// started in a fresh temporary folder with throwaway certificates, and stopped
// (and the folder removed) when the object goes. The server's log lines are
// collected so that a test can wait for the server to have seen a request.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

extern char** environ;

namespace plat::http::testing {

// Bytes whose value tells their position.
inline std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class HTTPS_TEST_SERVER {
public:
    HTTPS_TEST_SERVER() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kzhttps_XXXXXX";
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        std::filesystem::create_directories(folder_ + "/certs");
        std::filesystem::create_directories(folder_ + "/root");
        if (!Spawn()) return;
        std::string line;
        if (!WaitForLine("PORT ", &line, std::chrono::seconds(30))) return;
        port = std::atoi(line.c_str() + 5);
        wrong_name_port = std::atoi(line.c_str() + line.find(' ', 5) + 1);
        base_url = "https://127.0.0.1:" + std::to_string(port) + "/";
        ca_file = folder_ + "/certs/ca.pem";
        other_ca_file = folder_ + "/certs/other_ca.pem";
    }

    ~HTTPS_TEST_SERVER() {
        if (to_server_ >= 0) close(to_server_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable()) reader_.join();
        if (from_server_ >= 0) close(from_server_);
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    HTTPS_TEST_SERVER(const HTTPS_TEST_SERVER&) = delete;
    HTTPS_TEST_SERVER& operator=(const HTTPS_TEST_SERVER&) = delete;

    bool Ready() const { return port > 0; }

    // A file the server serves under every behaviour folder ("files/<relative>" ...).
    void Put(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path path = folder_ + "/root/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // What the server kept of a file below its root ("posted/<name>" holds a POST's body).
    std::string Read(const std::string& relative) const {
        std::ifstream in(folder_ + "/root/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Waits (bounded) for the next log line starting with the prefix; earlier
    // lines are passed over and dropped.
    bool WaitForLine(const std::string& prefix, std::string* line,
                     std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> hold(mutex_);
        auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            while (!lines_.empty()) {
                std::string next = std::move(lines_.front());
                lines_.pop_front();
                if (next.compare(0, prefix.size(), prefix) == 0) {
                    if (line) *line = next;
                    return true;
                }
            }
            if (ended_ || changed_.wait_until(hold, deadline) == std::cv_status::timeout) {
                if (lines_.empty()) return false;
            }
        }
    }

    // Drops the log collected so far.
    void ForgetLines() {
        std::lock_guard<std::mutex> hold(mutex_);
        lines_.clear();
    }

    int port = 0;
    int wrong_name_port = 0;
    std::string base_url;
    std::string ca_file;
    std::string other_ca_file;

private:
    static std::string ScriptPath() {
        const char* source = std::getenv("KZ_SOURCE_DIR");
        if (source && *source) return std::string(source) + "/tools/https_range_server.py";
        // Run by hand: the repository holding this header (reached through links).
        std::error_code ignored;
        std::filesystem::path header = std::filesystem::canonical(__FILE__, ignored);
        return (header.parent_path().parent_path().parent_path() / "tools/https_range_server.py").string();
    }

    bool Spawn() {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return false;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::string script = ScriptPath();
        std::string certs = folder_ + "/certs";
        std::string root = folder_ + "/root";
        const char* argv[] = {"python3", script.c_str(), "--dir", certs.c_str(), "--root", root.c_str(), nullptr};
        int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        to_server_ = in[1];
        from_server_ = out[0];
        if (spawned != 0) {
            pid_ = 0;
            return false;
        }
        reader_ = std::thread([this] { ReadLines(); });
        return true;
    }

    void ReadLines() {
        std::string pending;
        char buffer[512];
        for (;;) {
            ssize_t got = read(from_server_, buffer, sizeof buffer);
            if (got <= 0) break;
            pending.append(buffer, static_cast<size_t>(got));
            size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                std::lock_guard<std::mutex> hold(mutex_);
                lines_.push_back(pending.substr(0, end));
                pending.erase(0, end + 1);
                changed_.notify_all();
            }
        }
        std::lock_guard<std::mutex> hold(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    std::string folder_;
    pid_t pid_ = 0;
    int to_server_ = -1;
    int from_server_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> lines_;
    bool ended_ = false;
};

}  // namespace plat::http::testing
