#include "platform/process/plat_singleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace plat {
namespace {

constexpr char kRaiseMessage[] = "RAISE";

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return runtime;
    const char* tmp = std::getenv("TMPDIR");
    return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

}  // namespace

// Named after the lock file, so that copies that lock different files (other
// users, other runtime folders) never meet.
std::string RaiseSocketName(const std::string& lock_path) {
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
    for (unsigned char c : lock_path) hash = (hash ^ c) * 0x100000001b3ull;
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%u.%016llx", static_cast<unsigned>(getuid()),
                  static_cast<unsigned long long>(hash));
    size_t slash = lock_path.find_last_of('/');
    return lock_path.substr(slash == std::string::npos ? 0 : slash + 1) + suffix;
}

namespace {

// An abstract socket address (leading zero byte): nothing on disk to clean up,
// and it dies with the process.
socklen_t SocketAddress(const std::string& lock_path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::string abstract = RaiseSocketName(lock_path);
    size_t length = std::min(abstract.size(), sizeof address->sun_path - 2);
    std::memcpy(address->sun_path + 1, abstract.data(), length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

int OpenListener(const std::string& lock_path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un address;
    socklen_t length = SocketAddress(lock_path, &address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

SingleInstance::SingleInstance(const char* name) : name_(name) {
    std::string file_name = name_;
    for (char& c : file_name)
        if (c == '/') c = '_';
    lock_path_ = RuntimeFolder() + "/" + file_name + ".lock";
}

SingleInstance::~SingleInstance() { Release(); }

SingleInstanceStatus SingleInstance::Acquire() {
    if (lock_fd_ >= 0) return SingleInstanceStatus::Acquired;
    int fd = open(lock_path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return SingleInstanceStatus::Failed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        close(fd);
        return error == EWOULDBLOCK ? SingleInstanceStatus::AlreadyRunning : SingleInstanceStatus::Failed;
    }
    lock_fd_ = fd;
    listen_fd_ = OpenListener(lock_path_);
    return SingleInstanceStatus::Acquired;
}

bool SingleInstance::SendRaise() {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address;
    socklen_t length = SocketAddress(lock_path_, &address);
    bool sent = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                send(fd, kRaiseMessage, sizeof kRaiseMessage - 1, MSG_NOSIGNAL) == sizeof kRaiseMessage - 1;
    close(fd);
    return sent;
}

bool SingleInstance::TakeRaiseRequest() {
    if (listen_fd_ < 0) return false;
    bool raise = false;
    for (;;) {
        int client = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) break;
        // Only another copy of this user speaks here; anything but the one
        // word is ignored. A short timeout keeps a silent peer from stalling.
        timeval timeout = {0, 100000};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        char buffer[sizeof kRaiseMessage] = {};
        ssize_t got = recv(client, buffer, sizeof kRaiseMessage - 1, MSG_WAITALL);
        if (got == sizeof kRaiseMessage - 1 && std::memcmp(buffer, kRaiseMessage, got) == 0) raise = true;
        close(client);
    }
    return raise;
}

void SingleInstance::Release() {
    if (listen_fd_ >= 0) close(listen_fd_);
    if (lock_fd_ >= 0) close(lock_fd_);  // closing drops the lock
    listen_fd_ = lock_fd_ = -1;
}

}  // namespace plat
