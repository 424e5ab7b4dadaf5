/*
 * Opens, reads, writes and closes the TCP connection that carries DXP messages, with a deadline on
 * each wait for the socket. A connected descriptor comes from AcceptOne, called on a listener that
 * Open made, or from ConnectTo; the caller then owns it, and a DxpLink built on it takes over
 * closing it. Both sources hand out non-blocking sockets, which DxpLink relies on: its calls
 * return at once and WaitFor does the waiting. In a link, receive gathers bytes in a buffer that
 * outlives the call and cuts messages out of it at each NUL, while send adds that NUL.
 */
#include "cli/DxpLink.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "cli/DxpMessage.h"

namespace CheckersCli {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a closing connection is drained of what the peer still sends, so that closing
// with unread bytes does not reset the connection before the peer has read our last words.
constexpr milliseconds kDrainOnClose{500};

// Reads errno, so it has to run before any other system call, such as a close, can overwrite the
// reason.
std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Waits for `events` on `fd` until `deadline`: 1 ready, 0 timed out, -1 failed.
int WaitFor(int fd, short events, Clock::time_point deadline) {
    // The time left is worked out again on each round, so a signal that interrupts poll does not
    // lengthen the wait.
    while (true) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        // A negative timeout would make poll wait for ever, so a deadline already past becomes 0:
        // one look that still reports a socket that is ready. The upper bound keeps the value
        // within an int.
        const int ms =
            left.count() < 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, ms);
        // Errors and hang-ups count as ready too; the caller's next call on the socket brings them
        // to light.
        if (ready > 0) return 1;
        if (ready == 0) return 0;
        if (errno != EINTR) return -1;
    }
}

bool MakeNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    // The flags are read first and O_NONBLOCK added to them, so that those already set survive.
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Small messages go out at once rather than waiting to be joined with the next.
void SendAtOnce(int fd) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

std::string AddressText(const sockaddr* address) {
    char host[INET6_ADDRSTRLEN] = "?";
    int port = 0;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        ::inet_ntop(AF_INET, &v4->sin_addr, host, sizeof host);
        port = ntohs(v4->sin_port);
        return std::string(host) + ":" + std::to_string(port);
    }
    // A family other than these two falls through and gives "[?]:0".
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, host, sizeof host);
        port = ntohs(v6->sin6_port);
    }
    // The brackets keep the colons of an IPv6 address apart from the one before the port, as in
    // "[::1]:27531".
    return "[" + std::string(host) + "]:" + std::to_string(port);
}

// Owns the list getaddrinfo allocates, so that every return of Open and ConnectTo frees it. A copy
// would free the same list twice, hence no copying.
struct AddressList {
    addrinfo* first = nullptr;
    AddressList() = default;
    AddressList(const AddressList&) = delete;
    AddressList& operator=(const AddressList&) = delete;
    ~AddressList() {
        if (first != nullptr) ::freeaddrinfo(first);
    }
};

}  // namespace

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
DxpListener::DxpListener(DxpListener&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), where_(std::move(other.where_)) {}

DxpListener& DxpListener::operator=(DxpListener&& other) noexcept {
    if (this != &other) {
        // The socket held so far is closed first, or its descriptor would leak; the
        // self-assignment test keeps this from closing the very one to be kept.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        where_ = std::move(other.where_);
    }
    return *this;
}

DxpListener::~DxpListener() {
    if (fd_ >= 0) ::close(fd_);
}

checkers::Result<DxpListener> DxpListener::Open(const std::string& address, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_NUMERICHOST keeps a host name from being looked up: anything but a numeric address fails
    // here.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
    AddressList found;
    const std::string service = std::to_string(port);
    const int lookup = ::getaddrinfo(address.c_str(), service.c_str(), &hints, &found.first);
    if (lookup != 0 || found.first == nullptr)
        return checkers::fail("--bind: '" + address +
                              "' is not a numeric IPv4 or IPv6 address (127.0.0.1, ::1)");
    const addrinfo* at = found.first;
    DxpListener listener;
    // From here on the listener owns the socket, so each failed return below closes it through the
    // destructor.
    listener.fd_ = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
    if (listener.fd_ < 0) return checkers::fail(SystemError("cannot make a socket"));
    const int on = 1;
    ::setsockopt(listener.fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(listener.fd_, at->ai_addr, at->ai_addrlen) != 0)
        return checkers::fail(SystemError("cannot listen on " + AddressText(at->ai_addr)));
    if (::listen(listener.fd_, 1) != 0 || !MakeNonBlocking(listener.fd_))
        return checkers::fail(SystemError("cannot listen on " + AddressText(at->ai_addr)));
    // With port 0 the system picks the port at bind, so the address is read back from the socket
    // rather than taken from the arguments.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(listener.fd_, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return checkers::fail(SystemError("cannot tell the port listened on"));
    listener.where_ = AddressText(reinterpret_cast<const sockaddr*>(&bound));
    return listener;
}

// The deadline is fixed once, so connections that vanish before they are taken do not extend the
// wait. On failure the listening socket stays open; on success fd_ becomes -1 and no second call
// can succeed.
checkers::Result<int> DxpListener::AcceptOne(milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    while (true) {
        const int ready = WaitFor(fd_, POLLIN, deadline);
        if (ready == 0)
            return checkers::fail("no one connected to " + where_ + " within " +
                                  std::to_string(wait.count() / 1000) + " s");
        if (ready < 0) return checkers::fail(SystemError("cannot wait for a connection"));
        // The accepted socket does not inherit the listener's flags on Linux, so both are asked
        // for again.
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            SendAtOnce(fd);
            ::close(fd_);
            fd_ = -1;
            return fd;
        }
        // A connection that went away before it was taken: wait for the next.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED || errno == EINTR)
            continue;
        return checkers::fail(SystemError("cannot take a connection"));
    }
}

checkers::Result<int> ConnectTo(const std::string& host, int port, milliseconds wait) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    AddressList found;
    const std::string service = std::to_string(port);
    const int lookup = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found.first);
    if (lookup != 0 || found.first == nullptr)
        return checkers::fail("--connect: cannot find the host '" + host +
                              "': " + ::gai_strerror(lookup));
    // One deadline, started after the lookup, covers all the addresses together: two addresses do
    // not double the wait.
    const auto deadline = Clock::now() + wait;
    std::string problem;
    // A name such as "localhost" may stand for both ::1 and 127.0.0.1. Each is tried in turn until
    // one connects; if none does, the reason reported is that of the last one tried.
    for (const addrinfo* at = found.first; at != nullptr; at = at->ai_next) {
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                                at->ai_protocol);
        if (fd < 0) {
            problem = SystemError("cannot make a socket");
            continue;
        }
        const std::string where = AddressText(at->ai_addr);
        int result = ::connect(fd, at->ai_addr, at->ai_addrlen);
        if (result != 0 && errno == EINPROGRESS) {
            // The socket becomes writable when the attempt ends, whether it worked or not, so
            // SO_ERROR has to tell which.
            const int ready = WaitFor(fd, POLLOUT, deadline);
            int error = 0;
            socklen_t length = sizeof error;
            if (ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                error == 0) {
                result = 0;
            } else if (ready == 0) {
                // Neither a timeout nor SO_ERROR sets errno, so it is set by hand for SystemError
                // below to name the cause.
                errno = ETIMEDOUT;
            } else if (ready == 1) {
                errno = error;
            }
        }
        if (result == 0) {
            SendAtOnce(fd);
            return fd;
        }
        // The text is made before the close, which could change errno.
        problem = SystemError("cannot connect to " + where);
        ::close(fd);
    }
    return checkers::fail(problem);
}

DxpLink::~DxpLink() {
    close();
}

// Hands out one message a call. Bytes after its NUL stay in buffer_, so when two messages arrive
// together the second is returned by the next call without touching the socket. Failed does not
// close the link; that is left to close().
DxpLink::Got DxpLink::receive(std::string& message, milliseconds wait, std::string& problem) {
    const auto deadline = Clock::now() + wait;
    while (true) {
        const std::size_t end = buffer_.find('\0');
        if (end != std::string::npos) {
            message = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return Got::Message;
        }
        // Reached only when the buffer holds no NUL. Exactly kLongestMessage bytes are still fine,
        // since the NUL may come next; one more cannot become a valid message. This also bounds
        // the buffer to kLongestMessage plus one chunk.
        if (buffer_.size() > Dxp::kLongestMessage) {
            problem = "more than " + std::to_string(Dxp::kLongestMessage) +
                      " characters without the NUL that ends a message";
            return Got::Failed;
        }
        if (fd_ < 0) {
            problem = "the connection is closed";
            return Got::Failed;
        }
        const int ready = WaitFor(fd_, POLLIN, deadline);
        if (ready == 0) return Got::TimedOut;
        if (ready < 0) {
            problem = SystemError("cannot wait for the peer");
            return Got::Failed;
        }
        char chunk[512];
        const ssize_t count = ::recv(fd_, chunk, sizeof chunk, 0);
        // Zero bytes means the peer has ended its side: orderly between messages, a failure when
        // part of one is waiting in the buffer.
        if (count == 0) {
            if (buffer_.empty()) return Got::Closed;
            problem = "the peer closed the connection in the middle of a message";
            return Got::Failed;
        }
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            problem = SystemError("the connection broke");
            return Got::Failed;
        }
        buffer_.append(chunk, static_cast<std::size_t>(count));
    }
}

// A failure may come after part of the message has gone out, so the peer could then take the start
// of another message for the rest of this one. The text must hold no NUL itself, or the peer would
// see two messages.
checkers::Result<void> DxpLink::send(const std::string& message, milliseconds wait) {
    if (fd_ < 0) return checkers::fail("the connection is closed");
    std::string bytes = message;
    bytes.push_back('\0');
    const auto deadline = Clock::now() + wait;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // One call may take only some of the bytes, so the loop goes on from `sent`. MSG_NOSIGNAL
        // turns a write to a closed connection into an error return instead of SIGPIPE.
        const ssize_t count = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The deadline matters only here, when the system's send buffer is full. If the wait
            // itself fails, control drops to the general error below, with errno from poll.
            const int ready = WaitFor(fd_, POLLOUT, deadline);
            if (ready == 1) continue;
            if (ready == 0) return checkers::fail("the peer took nothing for too long");
        }
        return checkers::fail(SystemError("cannot send to the peer"));
    }
    return {};
}

std::string DxpLink::peer() const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return "?";
    return AddressText(reinterpret_cast<const sockaddr*>(&address));
}

// May be called more than once: after the first call fd_ is -1 and the rest is skipped, so the
// destructor can call it too. It can block for up to kDrainOnClose while the peer keeps its side
// open, and it throws away whatever arrives as well as messages still in buffer_.
void DxpLink::close() {
    if (fd_ < 0) return;
    ::shutdown(fd_, SHUT_WR);
    const auto deadline = Clock::now() + kDrainOnClose;
    char chunk[512];
    while (WaitFor(fd_, POLLIN, deadline) == 1) {
        const ssize_t count = ::recv(fd_, chunk, sizeof chunk, 0);
        // The peer has closed as well, so there is nothing left to wait for.
        if (count == 0) break;
        if (count < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) break;
    }
    ::close(fd_);
    fd_ = -1;
    buffer_.clear();
}

}  // namespace CheckersCli
