#pragma once

#include <chrono>
#include <string>

#include "base/Result.h"

namespace CheckersCli {

// A listening TCP socket, for the side of a DXP game that waits for the other to connect.
class DxpListener {
public:
    DxpListener() = default;
    DxpListener(DxpListener&& other) noexcept;
    DxpListener& operator=(DxpListener&& other) noexcept;
    DxpListener(const DxpListener&) = delete;
    DxpListener& operator=(const DxpListener&) = delete;
    ~DxpListener();

    // Listens on the numeric IPv4 or IPv6 address `address` ("127.0.0.1", "::1", "0.0.0.0")
    // and `port` (0: a free port the system picks).
    static checkers::Result<DxpListener> Open(const std::string& address, int port);

    // "127.0.0.1:27531", "[::1]:27531": where it listens, with the port it got.
    const std::string& where() const { return where_; }

    // Takes the first connection to arrive within `wait`; the descriptor of the connected
    // socket. The listening socket is closed afterwards: one game partner at a time.
    checkers::Result<int> AcceptOne(std::chrono::milliseconds wait);

private:
    int fd_ = -1;
    std::string where_;
};

// Connects to `host` ("127.0.0.1", "localhost", "::1") on `port` within `wait`; the
// descriptor of the connected socket.
checkers::Result<int> ConnectTo(const std::string& host, int port, std::chrono::milliseconds wait);

// The NUL-ended messages of a connected DXP socket. Both directions are bounded: a message
// longer than the protocol allows is refused before it is read whole, and every wait has a
// limit. Writing to a socket the peer has closed is an error, never a signal.
class DxpLink {
public:
    explicit DxpLink(int fd) : fd_(fd) {}
    DxpLink(const DxpLink&) = delete;
    DxpLink& operator=(const DxpLink&) = delete;
    ~DxpLink();

    // What a wait for the next message found.
    enum class Got {
        Message,  // `message` holds it, without its NUL
        Closed,   // the peer closed the connection (nothing of a message left unread)
        TimedOut,
        Failed,  // a broken connection, or more bytes than a message may have before a NUL
    };
    Got receive(std::string& message, std::chrono::milliseconds wait, std::string& problem);

    // Sends `message` and its NUL within `wait`.
    checkers::Result<void> send(const std::string& message, std::chrono::milliseconds wait);

    // "127.0.0.1:51234": the other end.
    std::string peer() const;

    // Says no more will be sent, then closes.
    void close();

private:
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace CheckersCli
