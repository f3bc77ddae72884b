// TCP streams over BSD sockets, for the development links.
//
// Addresses are numeric (no name lookups); every call has a deadline in
// milliseconds, so no peer can hold a caller forever. Plain types only: each
// call answers a Status with the native errno beside it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::net {

enum class Status {
    Ok,
    TimedOut,    // the deadline passed
    Closed,      // the peer closed the connection before the count was reached
    BadAddress,  // not a numeric IPv4 or IPv6 address
    Failed,      // every other error
};

struct Outcome {
    Status status = Status::Ok;
    int native_error = 0;
    bool ok() const { return status == Status::Ok; }
};

class TcpStream {
public:
    TcpStream() = default;
    ~TcpStream() { Close(); }
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    Outcome Connect(const char* address, uint16_t port, int timeout_ms);
    // Sends every byte or fails; never raises SIGPIPE.
    Outcome SendAll(const void* data, size_t count, int timeout_ms);
    // Receives exactly count bytes or fails.
    Outcome ReceiveExact(void* buffer, size_t count, int timeout_ms);
    bool is_open() const { return fd_ >= 0; }
    void Close();

private:
    friend class TcpListener;
    int fd_ = -1;
};

// A listening socket (tests' fake servers).
class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener() { Close(); }
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Port 0 takes a free port, written back.
    Outcome Listen(const char* address, uint16_t* port);
    Outcome Accept(TcpStream* stream, int timeout_ms);
    void Close();

private:
    int fd_ = -1;
};

}  // namespace plat::net
