#include "platform/net/plat_net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace plat::net {

namespace {

Outcome Error(int error) { return Outcome{Status::Failed, error}; }

// Fills a socket address from numeric text; false for anything else.
bool ParseAddress(const char* address, uint16_t port, sockaddr_storage* out, socklen_t* length) {
    std::memset(out, 0, sizeof *out);
    auto* v4 = reinterpret_cast<sockaddr_in*>(out);
    if (address && inet_pton(AF_INET, address, &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        *length = sizeof *v4;
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(out);
    if (address && inet_pton(AF_INET6, address, &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        *length = sizeof *v6;
        return true;
    }
    return false;
}

// Waits until the descriptor is ready for the events or the time is up.
Outcome Wait(int fd, short events, int timeout_ms) {
    pollfd item{fd, events, 0};
    for (;;) {
        int ready = poll(&item, 1, timeout_ms);
        if (ready > 0) return Outcome{};
        if (ready == 0) return Outcome{Status::TimedOut, ETIMEDOUT};
        if (errno != EINTR) return Error(errno);
    }
}

}  // namespace

void TcpStream::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

Outcome TcpStream::Connect(const char* address, uint16_t port, int timeout_ms) {
    Close();
    sockaddr_storage peer;
    socklen_t length = 0;
    if (!ParseAddress(address, port, &peer, &length)) return Outcome{Status::BadAddress, EINVAL};
    int fd = socket(peer.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Error(errno);
    Outcome outcome;
    if (connect(fd, reinterpret_cast<sockaddr*>(&peer), length) != 0) {
        if (errno != EINPROGRESS) {
            outcome = Error(errno);
        } else if ((outcome = Wait(fd, POLLOUT, timeout_ms)).ok()) {
            int error = 0;
            socklen_t size = sizeof error;
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
            if (error != 0) outcome = Error(error);
        }
    }
    if (!outcome.ok()) {
        close(fd);
        return outcome;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fd_ = fd;
    return outcome;
}

Outcome TcpStream::SendAll(const void* data, size_t count, int timeout_ms) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t done = 0; done < count;) {
        if (fd_ < 0) return Error(EBADF);
        ssize_t sent = send(fd_, bytes + done, count - done, MSG_NOSIGNAL);
        if (sent > 0) {
            done += static_cast<size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            Outcome ready = Wait(fd_, POLLOUT, timeout_ms);
            if (!ready.ok()) return ready;
            continue;
        }
        return Error(sent < 0 ? errno : EPIPE);
    }
    return Outcome{};
}

Outcome TcpStream::ReceiveExact(void* buffer, size_t count, int timeout_ms) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (size_t done = 0; done < count;) {
        if (fd_ < 0) return Error(EBADF);
        ssize_t got = recv(fd_, bytes + done, count - done, 0);
        if (got > 0) {
            done += static_cast<size_t>(got);
            continue;
        }
        if (got == 0) return Outcome{Status::Closed, 0};
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            Outcome ready = Wait(fd_, POLLIN, timeout_ms);
            if (!ready.ok()) return ready;
            continue;
        }
        return Error(errno);
    }
    return Outcome{};
}

void TcpListener::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

Outcome TcpListener::Listen(const char* address, uint16_t* port) {
    Close();
    sockaddr_storage local;
    socklen_t length = 0;
    if (!ParseAddress(address, *port, &local, &length)) return Outcome{Status::BadAddress, EINVAL};
    int fd = socket(local.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Error(errno);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), length) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        Outcome failure = Error(errno);
        close(fd);
        return failure;
    }
    *port = ntohs(local.ss_family == AF_INET ? reinterpret_cast<sockaddr_in*>(&local)->sin_port
                                             : reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
    fd_ = fd;
    return Outcome{};
}

Outcome TcpListener::Accept(TcpStream* stream, int timeout_ms) {
    stream->Close();
    Outcome ready = Wait(fd_, POLLIN, timeout_ms);
    if (!ready.ok()) return ready;
    int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return Error(errno);
    stream->fd_ = fd;
    return Outcome{};
}

}  // namespace plat::net
